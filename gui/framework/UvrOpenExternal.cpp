#include "gui/framework/UvrOpenExternal.h"

#include "base/UvrShellExec.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace hv {

namespace {

constexpr StringView kSection = u"__MessageText__Module";
constexpr StringView kTargetVar = u"dynDirFilePathName";
constexpr StringView kReasonVar = u"dynOpenFailureReason";
constexpr StringView kProgramVar = u"dynProgramPathName";

struct TOpenText {
  StringView Key;
  StringView English;
};

constexpr TOpenText kMessage = {u"OpenExternalFailed",
                                u"Could not open \"{dynDirFilePathName}\":\r\n{dynOpenFailureReason}"};
constexpr TOpenText kBrowserMessage = {
    u"StartBrowserFailed",
    u"Could not start the browser \"{dynProgramPathName}\" to show \"{dynDirFilePathName}\":\r\n"
    u"{dynOpenFailureReason}"};

// One reason per failure, indexed by TLaunchFailure.
constexpr TOpenText kReasons[] = {
    {u"OpenFailedUnknown", u"The reason is not known."},
    {u"OpenFailedRefused",
     u"Only web addresses (http, https, ftp), mail addresses and local files are opened."},
    {u"OpenFailedNotFound", u"It does not exist."},
    {u"OpenFailedNoOpener", u"No program on this computer is set up to open it."},
    {u"OpenFailedOpenerError", u"The program that opens it reported an error."},
    {u"OpenFailedStartError", u"The program could not be started."},
    {u"OpenFailedProgramNotFound", u"The program to open it with was not found."},
};
static_assert(std::size(kReasons) == size_t(TLaunchFailure::ProgramNotFound) + 1);

String Text(TvrlgLanguageController* AController, const TOpenText& AText) {
  const String native(AText.English);
  if (!AController) return native;
  const String text =
      AController->Get_TransResStr(kTransID_Shared, String(kSection), String(AText.Key), native, true);
  return text.empty() ? native : text;
}

struct TVar {
  StringView Name;
  StringView Value;
};

// AText with each "{name}" of AVars replaced from left to right in one pass, as the language
// layer's templates are: a path that looks like a variable stays as it is.
String ExpandOnce(StringView AText, const std::vector<TVar>& AVars) {
  String text;
  size_t at = 0;
  while (at < AText.size()) {
    const size_t open = AText.find(u'{', at);
    const size_t close = open == StringView::npos ? open : AText.find(u'}', open);
    if (close == StringView::npos) break;
    const StringView name = AText.substr(open + 1, close - open - 1);
    const auto var =
        std::find_if(AVars.begin(), AVars.end(), [name](const TVar& V) { return V.Name == name; });
    text += AText.substr(at, open - at);
    if (var != AVars.end())
      text += var->Value;
    else
      text += AText.substr(open, close - open + 1);
    at = close + 1;
  }
  if (at < AText.size()) text += AText.substr(at);
  return text;
}

// AMessage in the current language with the reason for AWhy and AVars filled in.
String FailureText(const TOpenText& AMessage, TLaunchFailure AWhy, std::initializer_list<TVar> AVars) {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  const String reason = Text(controller, kReasons[size_t(AWhy) < std::size(kReasons) ? size_t(AWhy) : 0]);
  std::vector<TVar> vars(AVars);
  vars.push_back({kReasonVar, reason});
  if (!controller) return ExpandOnce(AMessage.English, vars);
  for (const TVar& var : vars) controller->AddTemplateVar(String(var.Name), String(var.Value), nullptr, true);
  return Text(controller, AMessage);
}

}  // namespace

String OpenFailure_Text(const String& ATarget, TLaunchFailure AWhy) {
  return FailureText(kMessage, AWhy, {{kTargetVar, ATarget}});
}

String StartBrowserFailure_Text(const String& ABrowser, const String& ATarget, TLaunchFailure AWhy) {
  return FailureText(kBrowserMessage, AWhy, {{kProgramVar, ABrowser}, {kTargetVar, ATarget}});
}

TLaunchResult OpenFailure_Tell(const String& ATarget, TLaunchResult AResult) {
  if (!AResult) MessageDlgTrans(OpenFailure_Text(ATarget, AResult.Failure), mtError, mbsOK, 0);
  return AResult;
}

TLaunchResult StartBrowserFailure_Tell(const String& ABrowser, const String& ATarget, TLaunchResult AResult) {
  if (!AResult)
    MessageDlgTrans(StartBrowserFailure_Text(ABrowser, ATarget, AResult.Failure), mtError, mbsOK, 0);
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
  for (const TOpenText* message : {&kMessage, &kBrowserMessage})
    AController->Set_TransResStr_Native(kTransID_Shared, String(kSection), String(message->Key),
                                        String(message->English), u"__curly");
  for (const TOpenText& reason : kReasons)
    AController->Set_TransResStr_Native(kTransID_Shared, String(kSection), String(reason.Key),
                                        String(reason.English), {});
}

}  // namespace hv
