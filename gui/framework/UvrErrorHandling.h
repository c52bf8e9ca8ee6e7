#pragma once
// Reporting errors to the user: the text of the error box and the address of the maker's support
// page that the box offers to open. Every value in the address is percent-encoded, so no message
// can add or change query parameters.

#include "platform/rtl/RtlTypes.h"

namespace hv {

// The texts a report puts in the support address.
struct TvrSupportQuery {
  String ProductName;     // "pn"
  String ProductVersion;  // "pv"
  String ErrorClass;      // "ec"
  String ErrorMessage;    // "em", already cleaned
};

// The message as the support page receives it: each CR LF becomes a blank, then pairs of blanks
// become one (a single pass from the left, so three blanks leave two), "?" becomes "[Question]"
// and "&" becomes "[And]".
String ErrorMessage_CleanForSupport(const String& AMessage);

// The error box's text: AErrorOccured, then ": " and the message in double quotes when there is
// one, then an empty line and AOpenBrowserQuestion.
String ErrorBox_Text(const String& AErrorOccured, const String& AMessage, const String& AOpenBrowserQuestion);

// A query value percent-encoded as UTF-8: only letters, digits and "-._~" stay as they are.
String UrlEncode_QueryValue(const String& AValue);

// ARootURL_Slashed + "home/support.php?pn=...&pv=...&ec=...&em=...", each value encoded.
String SupportPageURL(const String& ARootURL_Slashed, const TvrSupportQuery& AQuery);

}  // namespace hv
