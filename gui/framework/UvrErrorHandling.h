#pragma once
// Reporting errors to the user: the text of the error box and the address of the maker's support
// page that the box offers to open. Every value in the address is percent-encoded, so no message
// can add or change query parameters.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

class QObject;

namespace hv {

class TvrLogging;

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

// ARootURL_Slashed + "home/support.php?pn=...&pv=...&ec=...&em=...", each value encoded.
String SupportPageURL(const String& ARootURL_Slashed, const TvrSupportQuery& AQuery);

// The English texts of the reports, under their keys in section "__MessageText__Module" of
// "UTF8_shared.ini": "ErrorOccuredDetails", "OpenBrowserMoreInfo" and "ProblemViewDetails". Empty
// for any other key.
String ErrorReport_NativeText(const String& AKey);

// The report's text of AKey in the user's language: through the default translation controller
// when there is one, else (and when it has no text) the English one.
String ErrorReport_Text(const String& AKey);

// What the reports need from the application module.
struct TvrErrorReportSite {
  TvrLogging* Log = nullptr;  // the program log; nothing is logged without one
  // The maker's web root and its older one; an "http://" root is taken as "https://".
  String RootURL_Slashed;
  String LegacyRootURL_Slashed;
};

// Logs the exception and, on the main thread, offers in an error box to open the support page
// for it, which hears of the product, its version, the exception's class and its cleaned message (not for the
// date-time picker's harmless calendar read error). Opening the address is best effort; nothing here raises a
// library exception.
void HandleErrorException(const TvrErrorReportSite& ASite, const QObject* ASenderObj, const Exception& E);
// Asks whether to view details of the named problem and opens the support page for it.
void HandleErrorGeneral(const TvrErrorReportSite& ASite, const String& AName);

}  // namespace hv
