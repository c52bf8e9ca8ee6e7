#include "gui/framework/UvrErrorHandling.h"

#include "base/UvrSysStrXPAL.h"
#include "platform/rtl/Utf.h"

namespace hv {

String ErrorMessage_CleanForSupport(const String& AMessage) {
  String text = ReplaceInStr(AMessage, u"\r\n", u" ", rfReplaceAll);
  text = ReplaceInStr(text, u"  ", u" ", rfReplaceAll);
  text = ReplaceInStr(text, u"?", u"[Question]", rfReplaceAll);
  return ReplaceInStr(text, u"&", u"[And]", rfReplaceAll);
}

String ErrorBox_Text(const String& AErrorOccured, const String& AMessage, const String& AOpenBrowserQuestion) {
  String text = AErrorOccured;
  if (!AMessage.empty()) text += u": \"" + AMessage + u"\"";
  return text + u"\r\n\r\n" + AOpenBrowserQuestion;
}

String UrlEncode_QueryValue(const String& AValue) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  String encoded;
  for (const unsigned char byte : Utf16ToUtf8(AValue)) {
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) {
      encoded += Char(byte);
    } else {
      encoded += u'%';
      encoded += Char(kHex[byte >> 4]);
      encoded += Char(kHex[byte & 0x0F]);
    }
  }
  return encoded;
}

String SupportPageURL(const String& ARootURL_Slashed, const TvrSupportQuery& AQuery) {
  return ARootURL_Slashed + u"home/support.php?pn=" + UrlEncode_QueryValue(AQuery.ProductName) +
         u"&pv=" + UrlEncode_QueryValue(AQuery.ProductVersion) + u"&ec=" + UrlEncode_QueryValue(AQuery.ErrorClass) +
         u"&em=" + UrlEncode_QueryValue(AQuery.ErrorMessage);
}

}  // namespace hv
