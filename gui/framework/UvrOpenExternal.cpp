#include "gui/framework/UvrOpenExternal.h"

#include "base/UvrShellExec.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include <iterator>

namespace hv {

namespace {

constexpr StringView kSection = u"__MessageText__Module";
constexpr StringView kTargetVar = u"dynDirFilePathName";
constexpr StringView kReasonVar = u"dynOpenFailureReason";

struct TOpenText {
  StringView Key;
  StringView English;
};

constexpr TOpenText kMessage = {u"OpenExternalFailed",
                                u"Could not open \"{dynDirFilePathName}\":\r\n{dynOpenFailureReason}"};

// One reason per failure, indexed by TLaunchFailure.
constexpr TOpenText kReasons[] = {
    {u"OpenFailedUnknown", u"The reason is not known."},
    {u"OpenFailedRefused",
     u"Only web addresses (http, https, ftp), mail addresses and local files are opened."},
    {u"OpenFailedNotFound", u"It does not exist."},
    {u"OpenFailedNoOpener", u"No program on this computer is set up to open it."},
    {u"OpenFailedOpenerError", u"The program that opens it reported an error."},
    {u"OpenFailedStartError", u"The program could not be started."},
};
static_assert(std::size(kReasons) == size_t(TLaunchFailure::StartFailed) + 1);

String Text(TvrlgLanguageController* AController, const TOpenText& AText) {
  const String native(AText.English);
  if (!AController) return native;
  const String text =
      AController->Get_TransResStr(kTransID_Shared, String(kSection), String(AText.Key), native, true);
  return text.empty() ? native : text;
}

}  // namespace

String OpenFailure_Text(const String& ATarget, TLaunchFailure AWhy) {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  const String reason = Text(controller, kReasons[size_t(AWhy) < std::size(kReasons) ? size_t(AWhy) : 0]);
  if (!controller) {
    // The target goes in last: a target that looks like a variable stays as it is.
    const String text =
        ReplaceInStr(String(kMessage.English), u"{" + String(kReasonVar) + u"}", reason, rfReplaceAll);
    return ReplaceInStr(text, u"{" + String(kTargetVar) + u"}", ATarget, rfReplaceAll);
  }
  controller->AddTemplateVar(String(kTargetVar), ATarget, nullptr, true);
  controller->AddTemplateVar(String(kReasonVar), reason, nullptr, true);
  return Text(controller, kMessage);
}

TLaunchResult OpenFailure_Tell(const String& ATarget, TLaunchResult AResult) {
  if (!AResult) MessageDlgTrans(OpenFailure_Text(ATarget, AResult.Failure), mtError, mbsOK, 0);
  return AResult;
}

TLaunchResult OpenExternalURL_Told(const String& AURL) {
  return OpenFailure_Tell(AURL, OpenExternalURL(AURL));
}

TLaunchResult OpenExternalDocument_Told(const String& AFileName) {
  return OpenFailure_Tell(AFileName, OpenExternalDocument(AFileName));
}

void SetNativeTexts_OpenFailure(TvrlgLanguageController* AController) {
  if (!AController) return;
  AController->Set_TransResStr_Native(kTransID_Shared, String(kSection), String(kMessage.Key),
                                      String(kMessage.English), u"__curly");
  for (const TOpenText& reason : kReasons)
    AController->Set_TransResStr_Native(kTransID_Shared, String(kSection), String(reason.Key),
                                        String(reason.English), {});
}

}  // namespace hv
