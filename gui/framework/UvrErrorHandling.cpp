#include "gui/framework/UvrErrorHandling.h"

#include "base/UvrShellExec.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrComponents.h"
#include "platform/os/MainThreadQueue.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/MessageBox.h"

namespace hv {

namespace {

String ModuleText(const TvrErrorReportSite& ASite, const String& AKey) {
  return ASite.ModuleText ? ASite.ModuleText(AKey) : ErrorReport_NativeText(AKey);
}

// An error box with Yes and No; true when the user answers Yes.
bool AskErrorYesNo(const String& AText) {
  return MessageBoxPresenter().Show(CreateMessageBox(AText, mtError, mbsYesNo, 0)) == mrYes;
}

// Support addresses carry what went wrong: never over plain http.
String SecureRoot(const String& ARootURL_Slashed) {
  constexpr StringView kPlain = u"http://";
  if (LowerCaseStr(StringView(ARootURL_Slashed).substr(0, kPlain.size())) == kPlain)
    return u"https://" + ARootURL_Slashed.substr(kPlain.size());
  return ARootURL_Slashed;
}

void OpenSupportPage(const String& ARootURL_Slashed, const TvrSupportQuery& AQuery) {
  try {
    OpenExternalURL(SupportPageURL(SecureRoot(ARootURL_Slashed), AQuery));
  } catch (const Exception&) {
    // No browser is no reason for a further error.
  }
}

// Setting a date the control refuses raises this when a window's state is read back; the user
// has nothing to act on.
bool IsCalendarReadError(const QObject* ASenderObj, const Exception& E) {
  return ASenderObj && E.InheritsFrom(EReadError::StaticClass()) &&
         LogSenderClassName(ASenderObj).find(u"DateTimePicker") != String::npos &&
         E.Message().find(u"Failed to set calendar date or time") != String::npos;
}

}  // namespace

String ErrorMessage_CleanForSupport(const String& AMessage) {
  String text = ReplaceInStr(AMessage, u"\r\n", u" ", rfReplaceAll);
  text = ReplaceInStr(text, u"  ", u" ", rfReplaceAll);
  text = ReplaceInStr(text, u"?", u"[Question]", rfReplaceAll);
  return ReplaceInStr(text, u"&", u"[And]", rfReplaceAll);
}

String ErrorBox_Text(const String& AErrorOccured, const String& AMessage,
                     const String& AOpenBrowserQuestion) {
  String text = AErrorOccured;
  if (!AMessage.empty()) text += u": \"" + AMessage + u"\"";
  return text + u"\r\n\r\n" + AOpenBrowserQuestion;
}

String UrlEncode_QueryValue(const String& AValue) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  String encoded;
  for (const unsigned char byte : Utf16ToUtf8(AValue)) {
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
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
  return ARootURL_Slashed + u"home/support.php?pn=" + UrlEncode_QueryValue(AQuery.ProductName) + u"&pv=" +
         UrlEncode_QueryValue(AQuery.ProductVersion) + u"&ec=" + UrlEncode_QueryValue(AQuery.ErrorClass) +
         u"&em=" + UrlEncode_QueryValue(AQuery.ErrorMessage);
}

String ErrorReport_NativeText(const String& AKey) {
  if (AKey == u"ErrorOccuredDetails") return u"Error occured";
  if (AKey == u"OpenBrowserMoreInfo") return u"Open browser to view more information?";
  if (AKey == u"ProblemViewDetails") return u"Problem occured. View details?";
  return {};
}

void HandleErrorException(const TvrErrorReportSite& ASite, const QObject* ASenderObj, const Exception& E) {
  if (ASite.Log) ASite.Log->Log(ASenderObj, &E, {}, {});
  if (!IsMainThread() || IsCalendarReadError(ASenderObj, E)) return;
  const String text = ErrorBox_Text(ModuleText(ASite, u"ErrorOccuredDetails"), E.Message(),
                                    ModuleText(ASite, u"OpenBrowserMoreInfo"));
  if (!AskErrorYesNo(text)) return;
  OpenSupportPage(ASite.RootURL_Slashed, {ASite.ProductName, ASite.ProductVersion, E.ClassName(),
                                          ErrorMessage_CleanForSupport(E.Message())});
}

void HandleErrorGeneral(const TvrErrorReportSite& ASite, const String& AName) {
  if (!AskErrorYesNo(ModuleText(ASite, u"ProblemViewDetails"))) return;
  OpenSupportPage(ASite.LegacyRootURL_Slashed, {ASite.ProductName, ASite.ProductVersion, AName, {}});
}

}  // namespace hv
