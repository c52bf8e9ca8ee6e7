#include "gui/framework/UvrErrorHandling.h"

#include "base/UvrSysNet.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrComponents.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/UvrOpenExternal.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "platform/os/MainThreadQueue.h"
#include "platform/rtl/Utf.h"

namespace hv {

namespace {

TvrSupportQuery SupportQuery(const String& AErrorClass, const String& AErrorMessage) {
  return {String(ProgramTitleConst), String(ProgramVersionConst), AErrorClass, AErrorMessage};
}

// An error box with Yes and No; true when the user answers Yes. No is the default: a Return
// pressed right after a failure must not start a browser.
bool AskErrorYesNo(const String& AText) {
  return MessageDlgTrans(AText, mtError, mbsYesNo, 0, mbNo) == mrYes;
}

// Support addresses carry what went wrong: never over plain http.
String SecureRoot(const String& ARootURL_Slashed) {
  constexpr StringView kPlain = u"http://";
  if (LowerCaseStr(StringView(ARootURL_Slashed).substr(0, kPlain.size())) == kPlain)
    return u"https://" + ARootURL_Slashed.substr(kPlain.size());
  return ARootURL_Slashed;
}

// The user asked for the page: a page that does not open is told, never raised as a further error.
void OpenSupportPage(const String& ARootURL_Slashed, const TvrSupportQuery& AQuery) {
  try {
    OpenExternalURL_Told(SupportPageURL(SecureRoot(ARootURL_Slashed), AQuery));
  } catch (const Exception&) {
    // An address that cannot even be made is no reason for a further error box.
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

String SupportPageURL(const String& ARootURL_Slashed, const TvrSupportQuery& AQuery) {
  return ARootURL_Slashed + u"home/support.php?pn=" + UrlEncode_QueryValue(AQuery.ProductName) + u"&pv=" +
         UrlEncode_QueryValue(AQuery.ProductVersion) + u"&ec=" + UrlEncode_QueryValue(AQuery.ErrorClass) +
         u"&em=" + UrlEncode_QueryValue(AQuery.ErrorMessage);
}

String ErrorReport_NativeText(const String& AKey) {
  if (AKey == u"ErrorOccuredDetails") return u"Error occurred";
  if (AKey == u"OpenBrowserMoreInfo") return u"Open browser to view more information?";
  if (AKey == u"ProblemViewDetails") return u"Problem occurred. View details?";
  return {};
}

String ErrorReport_Text(const String& AKey) {
  const String native = ErrorReport_NativeText(AKey);
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return native;
  try {
    String text =
        controller->Get_TransResStr(u"UTF8_shared.ini", u"__MessageText__Module", AKey, native, true);
    return text.empty() ? native : text;
  } catch (const Exception&) {
    return native;
  }
}

void HandleErrorException(const TvrErrorReportSite& ASite, const QObject* ASenderObj, const Exception& E) {
  if (ASite.Log) ASite.Log->Log(ASenderObj, &E, {}, {});
  if (!IsMainThread() || IsCalendarReadError(ASenderObj, E)) return;
  const String text = ErrorBox_Text(ErrorReport_Text(u"ErrorOccuredDetails"), E.Message(),
                                    ErrorReport_Text(u"OpenBrowserMoreInfo"));
  if (!AskErrorYesNo(text)) return;
  OpenSupportPage(ASite.RootURL_Slashed,
                  SupportQuery(E.ClassName(), ErrorMessage_CleanForSupport(E.Message())));
}

void HandleErrorGeneral(const TvrErrorReportSite& ASite, const String& AName) {
  if (!AskErrorYesNo(ErrorReport_Text(u"ProblemViewDetails"))) return;
  OpenSupportPage(ASite.LegacyRootURL_Slashed, SupportQuery(AName, {}));
}

}  // namespace hv
