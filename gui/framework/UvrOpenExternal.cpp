/*
 * Builds the texts that tell the user why an address, a document or a browser could not be opened,
 * and shows them in an error box. Each message and each reason is a key paired with its English
 * text. Text looks the key up in the shared translation through the default language controller
 * and falls back to the English. FailureText adds the reason's text as the variable
 * dynOpenFailureReason to the caller's variables, so the _Tell functions only pass on the failure
 * from a TLaunchResult. SetNativeTexts_OpenFailure registers the same keys and English texts with
 * a controller.
 */
#include "gui/framework/UvrOpenExternal.h"

#include "base/UvrShellExec.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

namespace hv {

namespace {

// Every key lives in this one section, both when Text reads it and when it is registered as a
// native text.
constexpr StringView kSection = u"__MessageText__Module";
// These names must match the {…} placeholders in the English texts below and in every translation
// of them.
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
// Order matters: entry n is the reason for the failure whose value is n, and the table ends at
// ProgramNotFound. A new failure therefore needs its entry added at the matching place.
static_assert(std::size(kReasons) == size_t(TLaunchFailure::ProgramNotFound) + 1);

String Text(TvrlgLanguageController* AController, const TOpenText& AText,
            std::span<const TvrlgTextVar> AVars = {}) {
  return TransResText(AController, kTransID_Shared, String(kSection), String(AText.Key), String(AText.English),
                      AVars);
}

// AMessage in the current language with the reason for AWhy and AVars filled in.
String FailureText(const TOpenText& AMessage, TLaunchFailure AWhy, std::initializer_list<TvrlgTextVar> AVars) {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  std::vector<TvrlgTextVar> vars(AVars);
  // A failure beyond the table falls back to entry 0, "The reason is not known.", instead of
  // reading past the end.
  vars.push_back({kReasonVar, Text(controller, kReasons[size_t(AWhy) < std::size(kReasons) ? size_t(AWhy) : 0])});
  return Text(controller, AMessage, vars);
}

}  // namespace

String OpenFailure_Text(const String& ATarget, TLaunchFailure AWhy) {
  return FailureText(kMessage, AWhy, {{kTargetVar, ATarget}});
}

String StartBrowserFailure_Text(const String& ABrowser, const String& ATarget, TLaunchFailure AWhy) {
  return FailureText(kBrowserMessage, AWhy, {{kProgramVar, ABrowser}, {kTargetVar, ATarget}});
}

TLaunchResult OpenFailure_Tell(const String& ATarget, TLaunchResult AResult) {
  // Only a failure shows the box. AResult comes back unchanged, so the caller can still test it.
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
  // The messages carry placeholders and are registered with u"__curly". The reasons have none and
  // get an empty last argument.
  for (const TOpenText* message : {&kMessage, &kBrowserMessage})
    AController->Set_TransResStr_Native(kTransID_Shared, String(kSection), String(message->Key),
                                        String(message->English), u"__curly");
  for (const TOpenText& reason : kReasons)
    AController->Set_TransResStr_Native(kTransID_Shared, String(kSection), String(reason.Key),
                                        String(reason.English), {});
}

}  // namespace hv
