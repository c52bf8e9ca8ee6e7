/*
 * Runs the program's start-up and shut-down and keeps a registry of named windows. It also routes
 * errors to the shared error handler with the program's log, gives the language controller its
 * native texts and template values, and hands the settings file to the program options. Start-up
 * is ModuleCreateInit, then ModuleCreateStartGUI, then ModuleCreateFinit; Finit posts the tail
 * (FrontFormCreatePostDelayed, ModuleCreatePostDelayed) to the event loop when it can. Each slot
 * in FFormSlots owns a name, a class and init data, and its Form pointer is cleared again when
 * that window goes. FFormCreateInitData points at a slot's init data only while a window is being
 * built.
 */
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"

#include "base/UvrDateTime.h"
#include "base/UvrStreams.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrComponents.h"
#include "gui/framework/C_FORMvrFrontBase.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/framework/CvrWinFormInstanceControl.h"
#include "gui/framework/UvrErrorHandling.h"
#include "gui/framework/UvrOpenExternal.h"
#include "gui/language/UvrSysLanApplication.h"
#include "gui/language/UvrSysLanCom.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Texts.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "platform/os/AppFolders.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <span>
#include <utility>

namespace hv {

namespace {

// The root the module starts with. It has no trailing slash, so GetRootURL_Slashed adds exactly
// one until SetRootURL replaces it.
constexpr StringView kRootURL = u"https://www.vantrel.com";
// The maker's older web root, which still takes problem reports.
constexpr StringView kLegacyRootURL_Slashed = u"http://www.vantrel.net/";
constexpr StringView kSupportEmail = u"support@vantrel.com";
constexpr StringView kAuthorName = u"Vantrel Software";
constexpr StringView kCompanyNameLong = u"Vantrel Software Ltd.";
constexpr StringView kCopyrightTime = u"(c) 2006-2026";
// The name that stands for the plain style. TrySwitchStyle passes an empty name for it, and the
// settings store it as an empty string.
constexpr StringView kPlainStyle = u"Windows";
// Section names under the shared translation id: one for the message texts, one for short mixed
// texts.
constexpr StringView kModuleMessages = u"__MessageText__Module";
constexpr StringView kModuleMixed = u"__MixedText__Module";
// How long a hint stays shown, in milliseconds (7.5 seconds).
constexpr Integer kHintHidePauseMs = 7500;
// Placeholder names that match the {…} fields in the messages below. They are filled from the
// TvrlgTextVar arrays built where a message is shown.
constexpr StringView kPathVar = u"dynDirFilePathName";
constexpr StringView kCopyPathVar = u"dynBackupFilePathName";

// A message known by its key, whose English text is also registered as the native text in
// LanguageCulture_SetNativeOnce_Module.
struct TModuleMessage {
  StringView Key;
  StringView English;
};

// A settings file found cut short: told at start, and asked about before it is replaced.
constexpr TModuleMessage kOptionsIniIncomplete = {
    u"SettingsFileIncomplete",
    u"The settings file \"{dynDirFilePathName}\" is incomplete: it was cut short or damaged, and some of "
    u"the program's settings may be missing. The missing settings have their default values. The file "
    u"will not be replaced without asking you."};
// The question MayReplaceCutOptionsIni asks before a cut settings file is overwritten.
constexpr TModuleMessage kOptionsIniIncompleteReplace = {
    u"SettingsFileIncompleteReplace",
    u"The settings file \"{dynDirFilePathName}\" is incomplete. Replace it with the settings as they are "
    u"now? The incomplete file will be kept as \"{dynBackupFilePathName}\". If you answer No, the file stays "
    u"as it is and the settings of this session are not saved."};

// Looks up AMessage under the module messages section of the shared translation, passing its
// English text and the values for its placeholders along.
String MessageText(TvrlgLanguageController* AController, const TModuleMessage& AMessage,
                   std::span<const TvrlgTextVar> AVars) {
  return TransResText(AController, kTransID_Shared, String(kModuleMessages), String(AMessage.Key),
                      String(AMessage.English), AVars);
}

// True only when the slot reference exists and its window exists. Every loop over slot references
// checks this before touching the window.
bool Holds(PvrFormGenericStruct ARef) { return ARef && *ARef; }

// The five framework windows. Every other registered slot counts as one of the program's own
// windows in GetCustomAppFormsVarRefs and AllFormsCreateAndClose.
bool IsFrameworkForm(StringView AName) {
  return AName == kFormFront || AName == kFormAbout || AName == kFormTipOfDay || AName == kFormCheckUpdates ||
         AName == kFormCheckHelp;
}

// One library in the portions text of GetAppDocText.
struct TPortionWork {
  StringView Name;
  StringView Source;
  StringView Licence;
  StringView LicenceURL;
  StringView Note = {};  // a line of its own after the licence, when not empty
};

// The libraries this program is built with. The charts library is under the GPL alone, which is
// why the program is too.
constexpr TPortionWork kPortions[] = {
    {u"Qt toolkit (Core, GUI, Widgets, Print Support)", u"https://www.qt.io/",
     u"GNU Lesser General Public License v3", u"https://www.gnu.org/licenses/lgpl-3.0.html"},
    {u"Qt Charts", u"https://www.qt.io/", u"GNU General Public License v3",
     u"https://www.gnu.org/licenses/gpl-3.0.html",
     u"This program uses it, and is therefore licensed as a whole under the GNU General Public License v3 "
     u"(see the License tab)."},
    {u"ICU - International Components for Unicode", u"https://icu.unicode.org/", u"Unicode License",
     u"https://www.unicode.org/license.txt"},
    {u"PCRE2 - Perl Compatible Regular Expressions", u"https://github.com/PCRE2Project/pcre2", u"BSD License",
     u"https://www.pcre.org/licence.txt"},
    {u"libcurl", u"https://curl.se/", u"curl License", u"https://curl.se/docs/copyright.html"},
};

}  // namespace

// Counts whole calendar days, because trunc drops the time of day. A last check at day 100.9 and
// now at day 101.1 give 1 day, which is due for an interval of 1. An interval of 0 is due on the
// same day. A negative interval, or a critical error from the last check, is never due, and a
// clock that went back gives negative days, which are not due either.
bool Module_UpdateCheckDue(TDateTime ANow, TDateTime ALast, Integer AInterval, bool ACritErr) {
  const double days = std::trunc(ANow) - std::trunc(ALast);
  return days >= double(AInterval) && !ACritErr && AInterval >= 0;
}

// Only arguments that begin with "-" after trimming count, and their names are compared in lower
// case, so " -HIDE " sets AHideAppGUI. Other arguments are ignored. The flags are only ever set,
// never cleared, so they must be reset first, as ModuleCreateInit does.
void Module_ParseCommandLineArgs(const std::vector<String>& AArgs, bool& AHideAppGUI,
                                 bool& AExitAppWhenDone) {
  for (const String& arg : AArgs) {
    const String trimmed = TrimStr(arg);
    if (trimmed.empty() || trimmed[0] != u'-') continue;
    const String name = LowerCaseStr(StringView(trimmed).substr(1));
    if (name == u"hide")
      AHideAppGUI = true;
    else if (name == u"exit")
      AExitAppWhenDone = true;
  }
}

// Installs this module as the settings file's cut guard, so that a cut file is replaced only after
// MayReplaceCutOptionsIni agrees. The guard that was there before is kept so that the destructor
// can put it back.
TvrDataModuleGenericStruct::TvrDataModuleGenericStruct(QObject* AOwner)
    : QObject(AOwner), FRootURL(kRootURL) {
  setObjectName(QStringLiteral("vrDataModuleGenericStruct"));
  FLoggingProgram = new TvrLogging(this);
  FLoggingProgram->setObjectName(QStringLiteral("vrLoggingProgram"));
  FPreviousCutGuard = OptionsIni_SetCutGuard([this](const String& AFileName, const String& ACopyName) {
    return MayReplaceCutOptionsIni(AFileName, ACopyName);
  });
}

// Puts back the previous cut guard and removes the exception handler, because both lambdas capture
// this. The global pointer is cleared only if it still names this module.
TvrDataModuleGenericStruct::~TvrDataModuleGenericStruct() {
  OptionsIni_SetCutGuard(std::move(FPreviousCutGuard));
  Application_SetExceptionHandler(nullptr);
  if (ModuleGlobal == this) ModuleGlobal = nullptr;
}

// Null while no language composite is assigned, so every caller checks before using it.
TvrlgLanguageController* TvrDataModuleGenericStruct::LanguageController() const {
  return FLanguageCompositeRef ? &FLanguageCompositeRef->Core() : nullptr;
}

// Trailing slashes are removed, so "x//" is stored as "x". The getters then always give either no
// slash or exactly one.
void TvrDataModuleGenericStruct::SetRootURL(const String& AURL) {
  FRootURL = AURL;
  while (!FRootURL.empty() && FRootURL.back() == u'/') FRootURL.pop_back();
}

String TvrDataModuleGenericStruct::GetRootURL_NoSlash() const { return FRootURL; }

String TvrDataModuleGenericStruct::GetRootURL_Slashed() const { return GetRootURL_NoSlash() + u"/"; }

String TvrDataModuleGenericStruct::GetHelpURL() const {
  return GetRootURL_Slashed() + u"products/timesheets/help/";
}

// Carries ProgramVersionStr, which ModuleCreateInit sets from the build's version constant.
String TvrDataModuleGenericStruct::GetFeedbackURL() const {
  return GetRootURL_Slashed() + u"home/feedback.php?product=HV&vers=" + ProgramVersionStr +
         u"&origin=appmenu";
}

// madtCredits gives the author block. Any other selection gives the portions list, where each
// library's lines end in CR LF and are followed by a blank line, and a note line is added only
// when the note is not empty.
String TvrDataModuleGenericStruct::GetAppDocText(T_Module_AppDocText ASelect) const {
  if (ASelect == madtCredits)
    return u"Created by:\r\n" + String(kAuthorName) + u"\r\n" + GetRootURL_NoSlash();
  String text = u"Portions:\r\n";
  for (const TPortionWork& w : kPortions) {
    text += String(w.Name) + u"\r\n";
    text += u"Available from: " + String(w.Source) + u"\r\n";
    text += u"Licensed under the " + String(w.Licence) + u"\r\n";
    text += String(w.LicenceURL) + u"\r\n";
    if (!w.Note.empty()) text += String(w.Note) + u"\r\n";
    text += u"\r\n";
  }
  return text;
}

// False until ModuleCreateInit has made the instance control.
bool TvrDataModuleGenericStruct::IsRefusedInstance() const {
  return FWinFormInstanceControl && !FWinFormInstanceControl->IsAllowedInstance();
}

// Does nothing when no front window slot is registered.
void TvrDataModuleGenericStruct::AssignFormFront(TvrFormGenericStruct* AForm) {
  if (TvrFormSlot* slot = FormSlot(kFormFront)) slot->Form = AForm;
}

// --- The window registry ----------------------------------------------------------------------

TvrFormSlot& TvrDataModuleGenericStruct::RegisterFormSlot(StringView AName, TvrFormGenericStructClass AClass,
                                                          std::unique_ptr<TvrFormInitData> AInitData) {
  // Rejects an empty name, an empty class and a name already taken. Slots are held through
  // unique_ptr, so the returned reference stays valid when later registrations grow the vector.
  if (AName.empty() || !AClass || FormSlot(AName)) throw EvrParamWrong(u"Window \"" + String(AName) + u"\"");
  auto slot = std::make_unique<TvrFormSlot>();
  slot->Name = String(AName);
  slot->FormClass = std::move(AClass);
  slot->InitData = std::move(AInitData);
  FFormSlots.push_back(std::move(slot));
  return *FFormSlots.back();
}

std::vector<String> TvrDataModuleGenericStruct::FormNames() const {
  std::vector<String> names;
  for (const auto& slot : FFormSlots) names.push_back(slot->Name);
  return names;
}

// Finds the slot by exact name, first match, searching in registration order.
TvrFormSlot* TvrDataModuleGenericStruct::FormSlot(StringView AName) const {
  for (const auto& slot : FFormSlots)
    if (slot->Name == AName) return slot.get();
  return nullptr;
}

TvrFormGenericStruct* TvrDataModuleGenericStruct::Form(StringView AName) const {
  const TvrFormSlot* slot = FormSlot(AName);
  return slot ? slot->Form : nullptr;
}

// Returns a pointer to the slot's Form field itself, so whatever is written through it, as
// CreateFormNormal does, fills the slot.
PvrFormGenericStruct TvrDataModuleGenericStruct::FormVarRef(StringView AName) const {
  TvrFormSlot* slot = FormSlot(AName);
  return slot ? &slot->Form : nullptr;
}

void TvrDataModuleGenericStruct::RaiseUnknownForm(StringView AName) {
  throw EvrParamWrong(u"Window \"" + String(AName) + u"\"");
}

// --- Errors ---------------------------------------------------------------------------------------

void TvrDataModuleGenericStruct::OwnExceptionHandler(QObject* ASender, const Exception& E) {
  // Reached through the application exception handler installed in ModuleCreateInit.
  HandleErrorException(ASender, E);
}

void TvrDataModuleGenericStruct::HandleErrorException(QObject* ASenderObj, const Exception& E) {
  // Both error paths pass the program log, the current root with its slash and the older root to
  // the shared handlers.
  hv::HandleErrorException({FLoggingProgram, GetRootURL_Slashed(), String(kLegacyRootURL_Slashed)},
                           ASenderObj, E);
}

void TvrDataModuleGenericStruct::HandleErrorGeneral(const String& AName) {
  hv::HandleErrorGeneral({FLoggingProgram, GetRootURL_Slashed(), String(kLegacyRootURL_Slashed)}, AName);
}

// --- Start-up and shut-down ---------------------------------------------------------------------

void TvrDataModuleGenericStruct::ModuleCreateInit() {
  // The version string must parse as a number. -1 is the default when parsing fails, and a result
  // that rounds to -1 stops the start-up with EvrValueOutOfValidRangeError.
  ProgramVersionStr = String(ProgramVersionConst);
  ProgramVersionNum = -1;
  ProgramVersionNum = VersionStrToFloatDef(ProgramVersionStr, -1);
  if (std::lround(ProgramVersionNum) == -1) throw EvrValueOutOfValidRangeError();
  Application_SetShowHint(true);
  Application_SetHintHidePause(kHintHidePauseMs);

  // The copy that installs or removes the program sees this lock while the program runs; a copy
  // that cannot have it runs all the same.
  InstallMutex_Acquire(FApplicationIdentifier, FInstanceRuntimeFolder);
  // The instance control decides whether this copy is allowed to run, which IsRefusedInstance
  // reports. When another instance asks this one to close, OnCloseInstance terminates the
  // application and processes messages so the termination takes effect. StartSearch begins that
  // check.
  FWinFormInstanceControl =
      new TvrWinFormInstanceControl(this, FApplicationIdentifier, false, FInstanceRuntimeFolder);
  FWinFormInstanceControl->SetExePathName(AppFolders().ExeFileName());
  FWinFormInstanceControl->OnCloseInstance = [](TvrWinFormInstanceControl*) {
    Application_Terminate();
    Application_ProcessMessages();
  };
  FWinFormInstanceControl->StartSearch();

  // The object the start-up tail is posted against in ModuleCreateFinit. It is deleted in
  // ModuleDestroyCleanup.
  FModuleWindow = new QObject(this);
  FModuleWindow->setObjectName(QStringLiteral("ModuleWindow"));
  // From now on, exceptions the application catches go to HandleErrorException.
  Application_SetExceptionHandler(
      [this](QObject* ASender, const Exception& E) { OwnExceptionHandler(ASender, E); });

  LogicActiveFormRef = nullptr;
  LogicActiveControlRef = nullptr;
  LogicActiveWinControlRef = nullptr;
  // Stays true until ModuleCreateStartGUI ends. While it is true, PrepareAndShowForm can keep the
  // main window hidden when the settings say not to show it on start-up.
  FIsInsideCreateInitFinit = true;
  FModalFormDefault = false;
  FIsClosingMainForm = false;
  FFormCreateInitData = nullptr;
  FAppParam_HideAppGUI = false;
  FAppParam_ExitAppWhenDone = false;

  // The data folders are set up before the log file name is asked for and assigned.
  DataFolders_SetProgramDefaults();
  DataFolders_Setup();
  FLoggingProgram->SetLogFile(ProgramLogFileName());
}

void TvrDataModuleGenericStruct::ModuleCreateStartGUI() {
  if (Application_Terminated()) return;
  // The culture comes from the settings, or "en-us" without them. It is matched against what the
  // controller offers, and the match is written back so the settings hold the language actually
  // used.
  if (TvrlgLanguageController* lan = LanguageController()) {
    lan->Config_WorkRoot(AppDirTrans);
    const String wanted = FProgramOptionsRef ? FProgramOptionsRef->LanguageCulture() : String(u"en-us");
    const String match = lan->Get_Language_Match(wanted);
    if (FProgramOptionsRef) FProgramOptionsRef->SetLanguageCulture(match);
    lan->Config_Language_Primary(match, false);
    lan->Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
    lan->Config_ControllerAsGlobalDefault();
    // The "__curly" template and the variables below fill the {Name} fields of texts registered
    // with that template, such as ProblemPersists.
    lan->ConfTemplateDef_Push(u"__curly");
    const std::pair<StringView, String> vars[] = {
        {u"ProgramNameShort", String(ProgramTitleConst)},
        {u"ProgramNameShortCommon", String(ProgramTitleConst)},
        {u"CompanyUrlFull", GetRootURL_NoSlash()},
        {u"CompanyProductSupportEmail", String(kSupportEmail)},
        {u"CompanyNameShort", String(UserDirCompanyName)},
        {u"CompanyNameLong", String(kCompanyNameLong)},
        {u"CopyrightTime", String(kCopyrightTime)},
        {u"CopyrightHolders", String(kCompanyNameLong)},
        {u"LogFilePath", FLoggingProgram->LogFile()},
        {u"AppDataPath", UserDirShortcuts},
    };
    for (const auto& [name, value] : vars) lan->AddTemplateVar(String(name), value, nullptr, true);
    LanguageCulture_SetNativeOnce_Module();
    LanguageCulture_SetNativeOnce_BiDiMode();
    LanguageCulture_LoadCurrent_BiDiMode();
  }
  // The command line is parsed before the front window is made, so that -hide already keeps it
  // hidden in PrepareAndShowForm.
  ParseCommandLine();
  Application_ProcessMessages();
  // The saved style is applied before the first window appears.
  if (FProgramOptionsRef) AllProgramUpdateStyle(FProgramOptionsRef->WindowStyle());
  // A copy told to close during start-up makes no front window.
  if (!Application_Terminated()) CreateFormFront();
  FIsInsideCreateInitFinit = false;
}

void TvrDataModuleGenericStruct::ModuleCreateFinit() {
  if (Application_Terminated()) return;
  Application_SetTitle(String(ProgramTitleConst));
  // std::exchange reads the flag and clears it, so the warning about a cut settings file is shown
  // once. LoadProgramOptions sets the flag.
  if (std::exchange(FOptionsIniCutAtStart, false)) {
    const TvrlgTextVar vars[] = {{kPathVar, OptionsIniPath}};
    MessageDlgTrans(MessageText(LanguageController(), kOptionsIniIncomplete, vars), mtWarning, mbsOK, 0);
  }
  // The rest of the start-up runs once the event loop handles its first events.
  if (FModuleWindow) {
    Application_PostGuarded(FModuleWindow, [this] {
      FrontFormCreatePostDelayed();
      ModuleCreatePostDelayed();
    });
    return;
  }
  FrontFormCreatePostDelayed();
  // The optional start-up windows must not stop a start-up that runs them at once.
  try {
    ModuleCreatePostDelayed();
  } catch (...) {
  }
}

void TvrDataModuleGenericStruct::FrontFormCreatePostDelayed() {
  if (TvrFormGenericStruct* front = Form(kFormFront)) front->OwnCreatePostDelayed();
}

void TvrDataModuleGenericStruct::ModuleCreatePostDelayed() {
  // Each step first checks for termination and processes pending messages, so a close request
  // between steps stops the rest. With UpdatesOverrideUseBrowser set, a due check opens no window
  // here but still counts as due, which skips the tip of the day so two windows never open at
  // start-up. Last, -hide or -exit end the program.
  auto* front = dynamic_cast<TvrFormFrontBase*>(Form(kFormFront));
  bool updateDue = false;
  if (!Application_Terminated()) {
    Application_ProcessMessages();
    if (front && FProgramOptionsRef &&
        Module_UpdateCheckDue(Now(), FProgramOptionsRef->CheckUpdatesLast(),
                              FProgramOptionsRef->CheckUpdatesInterval(),
                              FProgramOptionsRef->CheckUpdatesCritErrRes())) {
      if (!UpdatesOverrideUseBrowser) CreateFormCheckUpdates_BeforeAppRun();
      updateDue = true;
    }
  }
  if (!Application_Terminated()) {
    Application_ProcessMessages();
    if (FProgramOptionsRef) FProgramOptionsRef->RefreshDependent();
  }
  if (!Application_Terminated()) {
    Application_ProcessMessages();
    if (front && FProgramOptionsRef && FProgramOptionsRef->StartupShowTips() && !updateDue)
      CreateFormTipOfDay_BeforeAppRun();
  }
  if (!Application_Terminated()) {
    Application_ProcessMessages();
    AppParams_TerminateIfRequested();
  }
}

void TvrDataModuleGenericStruct::ParseCommandLine() {
  std::vector<String> args;
  const QStringList list = QCoreApplication::arguments();
  // Skips argument 0, the program itself.
  for (qsizetype i = 1; i < list.size(); ++i) args.push_back(list[i].toStdU16String());
  Module_ParseCommandLineArgs(args, FAppParam_HideAppGUI, FAppParam_ExitAppWhenDone);
}

void TvrDataModuleGenericStruct::AppParams_TerminateIfRequested() {
  if (FAppParam_HideAppGUI || FAppParam_ExitAppWhenDone) Application_Terminate();
}

void TvrDataModuleGenericStruct::ModuleDestroyCleanup() {
  // A refused copy returns right after deleting the module object and leaves the active references
  // as they are.
  delete FModuleWindow.data();
  if (IsRefusedInstance()) return;
  LogicActiveFormRef = nullptr;
  LogicActiveControlRef = nullptr;
  LogicActiveWinControlRef = nullptr;
}

// --- Texts ----------------------------------------------------------------------------------------

void TvrDataModuleGenericStruct::LanguageCulture_SetNativeOnce_Module() {
  TvrlgLanguageController* lan = LanguageController();
  if (!lan) return;
  SetNativeTexts_DialogsVcl(lan, kTransID_General);
  SetNativeTexts_DialogsTexts(lan, kTransID_General);
  SetNativeTexts_FileTypes(lan, kTransID_General, 512);
  SetNativeTexts_ManageFiles(lan, kTransID_General);

  // The metadata given to the native texts of all three translation ids. Its update date is the
  // time of this run.
  TvrlgTransMetaData meta;
  meta.Lingua_ID = u"en-us";
  meta.Lingua_Desc = u"English (US)";
  meta.Author_Name = String(kAuthorName);
  meta.Author_Email = String(kSupportEmail);
  meta.Author_WebUrl = GetRootURL_NoSlash();
  meta.Author_Comments = u"Please email suggestions and/or corrections.";
  meta.Document_LastUpdateDate = DateTimeToStr_Invariant(dtkDateTime, Now());
  meta.Document_LastUpdateProgram = String(ProgramTitleConst);
  meta.Document_LastUpdateVersion = String(ProgramVersionConst);
  for (const Char* trans : {kTransID_General, kTransID_Shared, kTransID_Program})
    lan->Set_TransMetaData_Native(trans, meta);

  // Registered with the "__curly" template, so its {…} fields take the values added in
  // ModuleCreateStartGUI.
  lan->Set_TransResStr_Native(kTransID_Shared, String(kModuleMessages), u"ProblemPersists",
                              u"If the problem persists try visit {CompanyUrlFull} and check for updates "
                              u"and/or workarounds for already known "
                              u"commonly encountered issues.\r\n\r\nAs an alternative please email "
                              u"\"{LogFilePath}\" and a reproducible "
                              u"description of what you were doing at the time the error ocurred to "
                              u"{CompanyProductSupportEmail} and we will "
                              u"do our best to resolve the problem.",
                              u"__curly");
  // The settings-file messages get the same template so that their path placeholders are filled
  // from the vars passed by MessageText.
  for (const TModuleMessage* message : {&kOptionsIniIncomplete, &kOptionsIniIncompleteReplace})
    lan->Set_TransResStr_Native(kTransID_Shared, String(kModuleMessages), String(message->Key),
                                String(message->English), u"__curly");
  // Plain texts with no template. Each entry is a section, a key and its English text.
  const std::tuple<StringView, StringView, StringView> texts[] = {
      {kModuleMixed, u"Update", u"Update"},
      {kModuleMessages, u"NoErrorMessageText", u"No message"},
      {kModuleMixed, u"SelectOutputDir", u"Select output directory"},
      {kModuleMixed, u"NoHelpAvailableTopic", u"No help available for this topic."},
      {kModuleMixed, u"OpenExternalBrowserWindow", u"This will open an external browser window."},
      // A printout that failed, followed by what it was to print.
      {kModuleMixed, u"PrintPagesFailed", u"These pages could not be printed:"},
  };
  for (const auto& [section, key, text] : texts)
    lan->Set_TransResStr_Native(kTransID_Shared, String(section), String(key), String(text), {});
  // The error report's own texts, which it also shows before any translation is there.
  for (const Char* key : {u"ErrorOccuredDetails", u"OpenBrowserMoreInfo", u"ProblemViewDetails"})
    lan->Set_TransResStr_Native(kTransID_Shared, String(kModuleMessages), key, ErrorReport_NativeText(key),
                                {});
  SetNativeTexts_OpenFailure(lan);
}

void TvrDataModuleGenericStruct::LanguageCulture_SetNativeOnce_BiDiMode() {
  if (FLanguageCompositeRef)
    FLanguageCompositeRef->Application().Save_Trans_BiDiMode(kTransID_Shared, u"__Module");
}

void TvrDataModuleGenericStruct::LanguageCulture_LoadCurrent_BiDiMode() {
  if (FLanguageCompositeRef)
    FLanguageCompositeRef->Application().Load_Trans_BiDiMode(kTransID_Shared, u"__Module");
}

// --- Settings file --------------------------------------------------------------------------------

void TvrDataModuleGenericStruct::ProgramOptions_WriteIni(TMemIniFile& AIni) {
  // The settings read and write only through the program options; without them nothing happens.
  if (FProgramOptionsRef) FProgramOptionsRef->WriteIni(AIni);
}

void TvrDataModuleGenericStruct::ProgramOptions_ReadIni(const TMemIniFile& AIni) {
  if (FProgramOptionsRef) FProgramOptionsRef->ReadIni(AIni);
}

// Returns false without program options or a settings path. Otherwise it returns what SaveFile
// reports, and SaveFile calls back into ProgramOptions_WriteIni.
bool TvrDataModuleGenericStruct::SaveProgramOptions() {
  if (!FProgramOptionsRef || OptionsIniPath.empty()) return false;
  return FProgramOptionsRef->SaveFile(OptionsIniPath, PathPlaceholderPairs,
                                      [this](TMemIniFile& AIni) { ProgramOptions_WriteIni(AIni); });
}

bool TvrDataModuleGenericStruct::LoadProgramOptions() {
  if (!FProgramOptionsRef || OptionsIniPath.empty()) return false;
  // Whether the file was cut is noted before loading, so that ModuleCreateFinit can warn about it.
  FOptionsIniCutAtStart = OptionsIni_IsCut(OptionsIniPath);
  return FProgramOptionsRef->LoadFile(OptionsIniPath, PathPlaceholderPairs,
                                      [this](const TMemIniFile& AIni) { ProgramOptions_ReadIni(AIni); });
}

// The settings layer calls this before replacing a cut file. A file the user has already declined
// is remembered in FOptionsIniKept, so later saves in the session leave it without asking again.
// The question defaults to No.
bool TvrDataModuleGenericStruct::MayReplaceCutOptionsIni(const String& AFileName, const String& ACopyName) {
  // A copy refused by the single-instance check leaves the file to the copy that runs.
  if (AFileName == FOptionsIniKept || IsRefusedInstance()) return false;
  const TvrlgTextVar vars[] = {{kPathVar, AFileName}, {kCopyPathVar, ACopyName}};
  // A habitual Enter answers No.
  if (MessageDlgTrans(MessageText(LanguageController(), kOptionsIniIncompleteReplace, vars), mtConfirmation,
                      mbsYesNo, 0, mbNo) == mrYes)
    return true;
  FOptionsIniKept = AFileName;
  return false;
}

void TvrDataModuleGenericStruct::TryLoadFormStates(TvrFormGenericStruct* AForm) {
  // Loading needs only a settings path. Saving, below, also depends on the settings' switches for
  // windows and other GUI state.
  if (OptionsIniPath.empty()) return;
  FormPlacement_LoadFromIni(OptionsIniPath, AForm->objectName().toStdU16String(), AForm);
}

void TvrDataModuleGenericStruct::TryLoadMiscGUI(TvrFormGenericStruct* AForm) {
  if (OptionsIniPath.empty()) return;
  AForm->LoadMiscGUI(OptionsIniPath);
}

void TvrDataModuleGenericStruct::TrySaveFormStates(TvrFormGenericStruct* AForm) {
  if (!FProgramOptionsRef || !FProgramOptionsRef->SaveWindowsSetup()) return;
  FormPlacement_SaveToIni(OptionsIniPath, AForm->objectName().toStdU16String(), AForm);
}

void TvrDataModuleGenericStruct::TrySaveMiscGUI(TvrFormGenericStruct* AForm) {
  if (!FProgramOptionsRef || !FProgramOptionsRef->SaveMiscSetup()) return;
  // A window's own settings are worth less than closing it.
  try {
    AForm->SaveMiscGUI(OptionsIniPath);
  } catch (...) {
  }
}

// --- Window services ------------------------------------------------------------------------------

std::vector<PvrFormGenericStruct> TvrDataModuleGenericStruct::StandardFormsVarRefs(
    std::initializer_list<StringView> ANames) const {
  // Names without a slot are left out, so the result may be shorter than ANames.
  std::vector<PvrFormGenericStruct> refs;
  for (StringView name : ANames)
    if (PvrFormGenericStruct ref = FormVarRef(name)) refs.push_back(ref);
  return refs;
}

std::vector<PvrFormGenericStruct> TvrDataModuleGenericStruct::GetAllFormsVarRefs() {
  // The framework windows come first, then the program's own in registration order.
  std::vector<PvrFormGenericStruct> refs =
      StandardFormsVarRefs({kFormFront, kFormAbout, kFormTipOfDay, kFormCheckUpdates, kFormCheckHelp});
  for (PvrFormGenericStruct ref : GetCustomAppFormsVarRefs()) refs.push_back(ref);
  return refs;
}

std::vector<PvrFormGenericStruct> TvrDataModuleGenericStruct::GetCustomAppFormsVarRefs() const {
  std::vector<PvrFormGenericStruct> refs;
  for (const auto& slot : FFormSlots)
    if (!IsFrameworkForm(slot->Name)) refs.push_back(&slot->Form);
  return refs;
}

Integer TvrDataModuleGenericStruct::CreateFormNormal(PvrFormGenericStruct AForm,
                                                     const TvrFormGenericStructClass& AFormClass,
                                                     TvrFormInitData* AGenericInitData, bool AShow,
                                                     bool AModal) {
  // If the slot is empty, the window is built with FFormCreateInitData pointing at
  // AGenericInitData; the old value comes back even when building throws. A new window is then
  // hidden, given its saved state and shown. A window that already exists is brought to the front
  // when not modal, even if AShow is false. It runs modal only when it is hidden and AShow is set,
  // and gives mrNone in every other case.
  if (!AForm) throw EvrPointerRefNotAssigned();
  if (!*AForm) {
    if (!AFormClass) throw EvrPointerRefNotAssigned();
    {
      TScopeExit restoreData(
          [this, old = std::exchange(FFormCreateInitData, AGenericInitData)] { FFormCreateInitData = old; });
      *AForm = BuildForm(AFormClass);
    }
    return PrepareAndShowForm(*AForm, true, AModal, AShow);
  }
  TvrFormGenericStruct* form = *AForm;
  if (!AModal) {
    form->show();
    form->raise();
    form->activateWindow();
  } else if (!form->isVisible() && AShow) {
    return form->ShowModal();
  }
  return mrNone;
}

Integer TvrDataModuleGenericStruct::CreateFormNormal(StringView AName, bool AShow, bool AModal) {
  TvrFormSlot* slot = FormSlot(AName);
  // An unknown name raises EvrParamWrong.
  if (!slot) RaiseUnknownForm(AName);
  return CreateFormNormal(&slot->Form, slot->FormClass, slot->InitData.get(), AShow, AModal);
}

// A factory that returns nothing is an error. If init throws, every slot that already names the
// half-built window is cleared before the unique_ptr deletes it. On success, ownership passes to
// the caller.
TvrFormGenericStruct* TvrDataModuleGenericStruct::BuildForm(const TvrFormGenericStructClass& AClass) {
  std::unique_ptr<TvrFormGenericStruct> form = AClass();
  if (!form) RaiseClass(EvrReturnValueOutOfValidRangeError::StaticClass(), {});
  try {
    form->init();
  } catch (...) {
    // A window may have announced itself while it was built (the main window does).
    for (const auto& slot : FFormSlots)
      if (slot->Form == form.get()) slot->Form = nullptr;
    throw;
  }
  return form.release();
}

// The order is: hide if asked, load the placement, load the other GUI state, update the visuals,
// then decide whether to show. Without program options nothing is shown. In the modal case
// OwnCreateAfterFirstShow runs before ShowModal and again afterwards, but only if the window still
// exists; the QPointer tells whether the modal loop deleted it.
Integer TvrDataModuleGenericStruct::PrepareAndShowForm(TvrFormGenericStruct* AForm, bool AHideFirst,
                                                       bool AModal, bool AShow) {
  if (AForm->isVisible() && AHideFirst) AForm->hide();
  TryLoadFormStates(AForm);
  TryLoadMiscGUI(AForm);
  AForm->UpdateVisuals();
  if (!FProgramOptionsRef) return mrNone;
  if (!FProgramOptionsRef->ShowWindowOnStartup() && AForm == Application_MainForm() &&
      FIsInsideCreateInitFinit)
    return mrNone;
  if (FAppParam_HideAppGUI || !AShow) return mrNone;
  if (!AModal) {
    AForm->show();
    AForm->OwnCreateAfterFirstShow();
    return mrNone;
  }
  QPointer<TvrFormGenericStruct> form(AForm);
  AForm->OwnCreateAfterFirstShow();
  const Integer result = AForm->ShowModal();
  if (form) form->OwnCreateAfterFirstShow();
  return result;
}

// Windows without a registered slot are skipped without error.
void TvrDataModuleGenericStruct::CreateStandardForm(StringView AName, bool AShow, bool AModal) {
  if (FormSlot(AName)) CreateFormNormal(AName, AShow, AModal);
}

void TvrDataModuleGenericStruct::CreateFormAbout_AfterAppRun() {
  CreateStandardForm(kFormAbout, true, FModalFormDefault);
}

void TvrDataModuleGenericStruct::CreateFormTipOfDay_AfterAppRun() {
  CreateStandardForm(kFormTipOfDay, true, FModalFormDefault);
}

void TvrDataModuleGenericStruct::CreateFormCheckUpdates_AfterAppRun() {
  CreateStandardForm(kFormCheckUpdates, true, FModalFormDefault);
}

void TvrDataModuleGenericStruct::CreateFormCheckHelp_AfterAppRun() {
  CreateStandardForm(kFormCheckHelp, true, FModalFormDefault);
}

void TvrDataModuleGenericStruct::CreateFormAbout_BeforeAppRun() {
  CreateStandardForm(kFormAbout, true, false);
}

void TvrDataModuleGenericStruct::CreateFormTipOfDay_BeforeAppRun() {
  CreateStandardForm(kFormTipOfDay, true, false);
}

void TvrDataModuleGenericStruct::CreateFormCheckUpdates_BeforeAppRun() {
  CreateStandardForm(kFormCheckUpdates, true, false);
}

void TvrDataModuleGenericStruct::CreateFormCheckUpdates_Hidden() {
  CreateStandardForm(kFormCheckUpdates, false, false);
}

// When the application already has a main window, the front window is made as an ordinary one.
// Otherwise it becomes the main window.
void TvrDataModuleGenericStruct::CreateFormFront() {
  if (Application_MainForm()) {
    CreateStandardForm(kFormFront, true, FModalFormDefault);
    return;
  }
  CreateFormFront_AsMainForm();
}

void TvrDataModuleGenericStruct::CreateFormFront_AsMainForm() {
  TvrFormSlot* slot = FormSlot(kFormFront);
  if (!slot) return;
  if (!slot->Form) {
    // CreatingMainForm and the init data are set only while the window is built, and are restored
    // even when BuildForm throws.
    TScopeExit restore([this, oldCreating = std::exchange(CreatingMainForm, true),
                        oldData = std::exchange(FFormCreateInitData, slot->InitData.get())] {
      CreatingMainForm = oldCreating;
      FFormCreateInitData = oldData;
    });
    slot->Form = BuildForm(slot->FormClass);
    Application_SetMainForm(slot->Form);
  }
  if (slot->Form) PrepareAndShowForm(slot->Form, true, false, true);
}

// Makes every missing framework window, closes them all, then frees the front window after
// clearing its slot. The message passes let the closes finish before the next step.
void TvrDataModuleGenericStruct::AllFormsCreateAndClose() {
  for (StringView name : {kFormFront, kFormTipOfDay, kFormAbout, kFormCheckUpdates, kFormCheckHelp})
    if (FormSlot(name) && !Form(name)) CreateFormNormal(name, true, FModalFormDefault);
  for (PvrFormGenericStruct ref :
       StandardFormsVarRefs({kFormCheckUpdates, kFormCheckHelp, kFormTipOfDay, kFormAbout, kFormFront}))
    if (Holds(ref)) (*ref)->close();
  Application_ProcessMessages();
  if (TvrFormGenericStruct* front = Form(kFormFront)) {
    FormSlot(kFormFront)->Form = nullptr;
    FreeForm(front);
  }
  Application_ProcessMessages();
  // Then the program's own windows, made and shown.
  for (const auto& slot : FFormSlots)
    if (!IsFrameworkForm(slot->Name) && !slot->Form) CreateFormNormal(slot->Name, true, false);
}

// When the main window goes, the module marks that it is closing, clears the front slot and closes
// every other live window one at a time, processing messages after each. Any other window only has
// the slots that name it cleared, so no pointer to it is left behind.
void TvrDataModuleGenericStruct::FormBeingFreed(TvrFormGenericStruct* AForm) {
  if (!AForm) return;
  if (AForm->IsMainForm() || AForm == Application_MainForm()) {
    FIsClosingMainForm = true;
    if (Form(kFormFront) == AForm) FormSlot(kFormFront)->Form = nullptr;
    std::vector<PvrFormGenericStruct> others =
        StandardFormsVarRefs({kFormTipOfDay, kFormCheckUpdates, kFormCheckHelp, kFormAbout});
    for (PvrFormGenericStruct ref : GetCustomAppFormsVarRefs()) others.push_back(ref);
    for (PvrFormGenericStruct ref : others) {
      if (!Holds(ref)) continue;
      (*ref)->close();
      Application_ProcessMessages();
    }
    return;
  }
  for (const auto& slot : FFormSlots)
    if (slot->Form == AForm) slot->Form = nullptr;
}

// Only windows that exist, framework windows and the program's own, get their titles renewed.
void TvrDataModuleGenericStruct::AllFormsUpdateVisuals_Sub_WindowTitle() {
  for (PvrFormGenericStruct ref : GetAllFormsVarRefs())
    if (Holds(ref)) (*ref)->UpdateWindowTitle();
}

void TvrDataModuleGenericStruct::AllFormsUpdateVisuals() {
  for (PvrFormGenericStruct ref : GetAllFormsVarRefs())
    if (Holds(ref)) (*ref)->UpdateVisuals();
}

// The plain style is passed as an empty name. FActiveStyle changes only when the switch succeeds.
bool TvrDataModuleGenericStruct::TrySwitchStyle(const String& AStyle) {
  if (!Application_SetStyle(AStyle == kPlainStyle ? String() : AStyle)) return false;
  FActiveStyle = AStyle;
  return true;
}

// Returns false without refreshing anything when both the saved and the new style are plain; an
// empty new name means plain. A style already active is not switched again, so the result stays
// false. A failed switch to a named style falls back to the plain one. The settings are written
// only after a successful switch, with plain stored as empty. For example, saved "Fusion", active
// "Fusion" and new "Fusion" give false, and the windows are still refreshed.
bool TvrDataModuleGenericStruct::AllProgramUpdateStyle(const String& ATryNewStyle) {
  auto plain = [](const String& AStyle) { return AStyle.empty() || AStyle == kPlainStyle; };
  const String current = FProgramOptionsRef ? FProgramOptionsRef->WindowStyle() : String();
  if (plain(current) && plain(ATryNewStyle)) return false;
  String style = ATryNewStyle.empty() ? String(kPlainStyle) : ATryNewStyle;
  bool result = false;
  if (FActiveStyle != style) {
    result = TrySwitchStyle(style);
    if (!result && style != kPlainStyle) {
      style = String(kPlainStyle);
      TrySwitchStyle(style);
    }
  }
  if (result && FProgramOptionsRef)
    FProgramOptionsRef->SetWindowStyle(style == kPlainStyle ? String() : style);
  AllFormsUpdateVisuals();
  return result;
}

// The matched culture becomes the primary language, and its reading direction is loaded before the
// windows reload their texts. The settings keep the match rather than ANew.
void TvrDataModuleGenericStruct::LanguageCulture_ChooseNew(const String& ANew, bool AForceClearCache) {
  TvrlgLanguageController* lan = LanguageController();
  if (!lan) return;
  const String match = lan->Get_Language_Match(ANew);
  lan->Config_Language_Primary(match, AForceClearCache);
  LanguageCulture_LoadCurrent_BiDiMode();
  if (FProgramOptionsRef) FProgramOptionsRef->SetLanguageCulture(match);
  for (PvrFormGenericStruct ref : GetAllFormsVarRefs()) {
    if (!Holds(ref)) continue;
    (*ref)->LanguageCulture_LoadCurrent_GUI();
    (*ref)->UpdateVisuals();
  }
}

}  // namespace hv
