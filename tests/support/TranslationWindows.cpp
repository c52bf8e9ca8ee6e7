/*
 * Drives the program offscreen so each window registers its English texts, then compares
 * registered documents with shipped files. TTranslationRun installs fake folders, launcher,
 * message boxes, file dialogs and optionally a clock, starts the shared module and, if asked,
 * builds each entry of kWindows in table order, pumping events after each. Its destructor frees
 * the main window and module, then restores the previous services in the reverse of the order they
 * were installed. NativeDocuments, AsReadFromFile and ReadTranslationFile produce documents in
 * registered or file-read form, and TranslationDrift lists their differences key by key.
 */
#include "tests/support/TranslationWindows.h"

#include "app/form_project_options.h"
#include "app/front_commands.h"
#include "app/front_flows.h"
#include "app/front_form.h"
#include "app/frame_overview.h"
#include "app/shared_module.h"
#include "base/UvrIniFiles.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <stdexcept>

namespace hv {

namespace {

// The start-up leaves the overview and one time sheet; notes are a page kind of their own.
void BuildPages(TModuleShared&, TFormFront& AFront) {
  AFront.Flows().NewTimeSheet();
  AFront.Flows().NewNotes();
}

// The overview builds a sub-page when its tab is first shown.
void BuildOverviewSubPages(TModuleShared&, TFormFront& AFront) {
  TFrontFlows& flows = AFront.Flows();
  flows.SelectTab(0);
  auto* overview = dynamic_cast<TFrameOverview*>(flows.ActiveContentFrame());
  if (!overview) throw std::runtime_error("the first page is not the overview");
  // Each numeric value from otProjectData to otBillingSheets is cast to a tab, so every tab
  // between them in the enum is visited; processing events after each switch lets the overview
  // build that sub-page.
  for (uint8_t tab = otProjectData; tab <= otBillingSheets; ++tab) {
    overview->SetActiveTab(TOverviewTab(tab));
    Application_ProcessMessages();
  }
}

// A registered window, opened without blocking.
template <const StringView& AName>
void BuildRegistered(TModuleShared& AModule, TFormFront&) {
  // The name is a reference template parameter, so each registered form name gives its own
  // function matching the Build pointer type; the name must therefore have static storage.
  AModule.CreateFormNormal(AName, true, false);
}

void BuildSearchDialogs(TModuleShared&, TFormFront& AFront) {
  AFront.Commands().FindDialog();
  AFront.Commands().ReplaceDialog();
}

// The main window with its actions, menus and first pages is built by the start-up itself.
const TTranslationWindow kWindows[] = {
    {"time sheet and notes pages", BuildPages},
    {"overview sub-pages", BuildOverviewSubPages},
    {"project options", BuildRegistered<kFormProjectOptions>},
    {"program options", BuildRegistered<kFormProgramOptions>},
    {"tip of the day", BuildRegistered<kFormTipOfDay>},
    {"updates", BuildRegistered<kFormCheckUpdates>},
    {"help viewer", BuildRegistered<kFormCheckHelp>},
    {"find and replace", BuildSearchDialogs},
};

constexpr StringView kMetaData = u"MetaData";
constexpr StringView kUpdateDate = u"Document_LastUpdateDate";

std::vector<String> SectionsOf(const TMemIniFile& AIni) {
  TStringList names;
  AIni.ReadSections(names);
  std::vector<String> result;
  // Copied into a vector so callers can range over the names with a plain for loop.
  for (Integer i = 0; i < names.Count(); ++i) result.push_back(names[i]);
  return result;
}

std::vector<String> KeysOf(const TMemIniFile& AIni, const String& ASection) {
  TStringList keys;
  AIni.ReadSection(ASection, keys);
  std::vector<String> result;
  for (Integer i = 0; i < keys.Count(); ++i) result.push_back(keys[i]);
  return result;
}

bool IsUpdateDate(const String& ASection, const String& AKey) {
  // Both sides are lower-cased, so the section and key match whatever their case in the document.
  return LowerCaseStr(ASection) == LowerCaseStr(kMetaData) && LowerCaseStr(AKey) == LowerCaseStr(kUpdateDate);
}

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const TTranslationWindow> TranslationWindows() { return kWindows; }

TTranslationRun::TTranslationRun(const String& AScratch, bool ABuildEveryWindow,
                                 std::unique_ptr<IClock> AClock) {
  auto folders = std::make_unique<TFakeAppFolders>();
  folders->ExeName = AScratch + u"program/hourvane";
  folders->Documents = AScratch + u"docs";
  ForceFolders(AScratch + u"program");
  ForceFolders(AScratch + u"docs");
  FTransFolder = AScratch + u"program/trans/";
  FPreviousFolders = SetAppFolders(std::move(folders));
  // Only a given clock is installed; otherwise FPreviousClock stays empty, and the destructor
  // restores a clock only when it holds one.
  if (AClock) FPreviousClock = SetClock(std::move(AClock));
  FPreviousLauncher = SetLauncher(std::make_unique<TFakeLauncher>());
  FBoxes = std::make_unique<TFakeMessageBoxScope>();
  FDialogs = std::make_unique<TFakeFileDialogScope>();
  // The module is created last, once every fake is in place, so its start-up reads the fake
  // folders and never reaches a real dialog or launcher.
  FModule = std::make_unique<TModuleShared>(nullptr, AScratch + u"run/");
  // The update window asks the web root for its page: a closed loopback port answers at once.
  FModule->SetRootURL(u"http://127.0.0.1:9");
  // Lets queued start-up work run before any window is built or the controller is read.
  Application_ProcessMessages();
  if (!ABuildEveryWindow) return;
  // Every Build function needs the main window, so a start-up without it fails the run instead of
  // building nothing.
  auto* front = dynamic_cast<TFormFront*>(FModule->Form(kFormFront));
  if (!front) throw std::runtime_error("the program started without its main window");
  for (const TTranslationWindow& window : TranslationWindows()) {
    window.Build(*FModule, *front);
    Application_ProcessMessages();
  }
}

TTranslationRun::~TTranslationRun() {
  if (FModule) {
    // The main window is freed while the module that registered it still exists.
    FreeForm(FModule->Form(kFormFront));
  }
  FModule.reset();
  FDialogs.reset();
  FBoxes.reset();
  SetLauncher(std::move(FPreviousLauncher));
  if (FPreviousClock) SetClock(std::move(FPreviousClock));
  SetAppFolders(std::move(FPreviousFolders));
  Application_ResetTerminated();
}

TvrlgLanguageController& TTranslationRun::Controller() const { return *FModule->LanguageController(); }

std::unique_ptr<TMemIniFile> AsReadFromFile(const TMemIniFile& ADoc) {
  auto doc = std::make_unique<TMemIniFile>();
  // Round trip through the document's text, so blanks a file cannot keep are lost just as on disk.
  MemIniFile_SetText(*doc, MemIniFile_GetText(ADoc));
  return doc;
}

namespace {

// The values exactly as registered: a blank at either end that a file cannot keep shows as drift.
std::unique_ptr<TMemIniFile> ExactCopy(const TMemIniFile& ADoc) {
  // Values are written one by one with WriteString, keeping blanks at either end that
  // AsReadFromFile would drop.
  auto doc = std::make_unique<TMemIniFile>();
  for (const String& section : SectionsOf(ADoc))
    for (const String& key : KeysOf(ADoc, section))
      doc->WriteString(section, key, ADoc.ReadString(section, key, {}));
  return doc;
}

}  // namespace

std::map<String, std::unique_ptr<TMemIniFile>> NativeDocuments(const TvrlgLanguageController& AController) {
  const String prefix = AController.LanID_Native_CompiledConcept() + u"|";
  std::map<String, std::unique_ptr<TMemIniFile>> docs;
  for (Integer i = 0; i < AController.TranslationCount(); ++i) {
    const String& key = AController.TranslationKey(i);
    // A key made of the native language id, a bar and a file name is stored under the file name
    // alone; keys of other languages are skipped, and a repeated file name keeps the last
    // document.
    if (LowerCaseStr(key.substr(0, prefix.size())) != prefix) continue;
    docs[key.substr(prefix.size())] = ExactCopy(AController.TranslationDoc(i));
  }
  return docs;
}

std::unique_ptr<TMemIniFile> ReadTranslationFile(const String& AFileName) {
  auto doc = std::make_unique<TMemIniFile>();
  // The file is loaded as UTF-8 and converted to the program's string type before parsing.
  MemIniFile_SetText(*doc, ConvertUtf8StrToStr(LoadFileAsUtf8Str(AFileName).bytes));
  return doc;
}

// Registered keys are checked first, then shipped ones; with registered [A] k=1 and shipped [A]
// k=2, [A] j=3 the result is "[A] k: differs" then "[A] j: not registered".
std::vector<String> TranslationDrift(const TMemIniFile& ARegistered, const TMemIniFile& AShipped) {
  std::vector<String> drift;
  for (const String& section : SectionsOf(ARegistered))
    for (const String& key : KeysOf(ARegistered, section)) {
      if (IsUpdateDate(section, key)) continue;
      const String where = u"[" + section + u"] " + key;
      if (!AShipped.ValueExists(section, key))
        drift.push_back(where + u": missing");
      else if (AShipped.ReadString(section, key, {}) != ARegistered.ReadString(section, key, {}))
        drift.push_back(where + u": differs");
    }
  for (const String& section : SectionsOf(AShipped))
    for (const String& key : KeysOf(AShipped, section))
      if (!ARegistered.ValueExists(section, key))
        drift.push_back(u"[" + section + u"] " + key + u": not registered");
  return drift;
}

}  // namespace hv
