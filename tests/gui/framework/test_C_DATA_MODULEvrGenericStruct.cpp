/*
 * Tests the generic data module: its command-line and update-due rules, its web addresses and
 * about texts, and its registry of named windows, which it creates, reuses, frees, shows modally
 * and survives failing. They also cover style and language switching, the start-up sequence run in
 * this process, and a minimal program run as child processes. Test windows append to a shared log
 * through Note while gLog points at a fixture's Log, and assertions read that log to see which
 * hooks ran and in what order. ModuleTest installs fake folders and a fixed clock before building
 * the module, and restores them only after the module is gone.
 */
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysFiles.h"
#include "gui/controls/UvrComponents.h"
#include "gui/framework/C_FORMvrFrontBase.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/AppFolders.h"
#include "platform/rtl/Clock.h"
#include "platform/os/Files.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScratchDir.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

// Set in ModuleTest::SetUp and cleared in TearDown; while it is null, Note drops entries, so
// windows built outside a fixture log nothing.
std::vector<std::string>* gLog = nullptr;
void Note(const std::string& AWhat) {
  if (gLog) gLog->push_back(AWhat);
}

// Logs its visual, language and first-show hooks tagged with its object name; UpdateVisuals still
// runs the base after logging.
class TStdWindow : public TvrFormGenericStructEx {
 public:
  explicit TStdWindow(const QString& AName) : TvrFormGenericStructEx(AName) {}
  void UpdateVisuals() override {
    Note("UpdateVisuals " + objectName().toStdString());
    TvrFormGenericStructEx::UpdateVisuals();
  }
  void LanguageCulture_LoadCurrent_GUI() override { Note("LoadCurrent_GUI " + objectName().toStdString()); }
  void OwnCreateAfterFirstShow() override { Note("AfterFirstShow " + objectName().toStdString()); }
};
// The three standard windows differ only by object name, which tags their log entries and names
// their section in the options file (see [vrFormAbout] below).
struct TAbout : TStdWindow {
  TAbout() : TStdWindow(QStringLiteral("vrFormAbout")) {}
};
struct TTips : TStdWindow {
  TTips() : TStdWindow(QStringLiteral("vrFormTipOfDay")) {}
};
struct TUpdates : TStdWindow {
  TUpdates() : TStdWindow(QStringLiteral("vrFormCheckUpdates")) {}
};
// Logs whether GenericInitData was set during FormCreate, and logs after the base delayed step, so
// tests can tell when the delayed step has run.
class TFront : public TvrFormFrontBase {
 public:
  TFront() : TvrFormFrontBase(QStringLiteral("FormFront")) {}
  void FormCreate() override {
    Note(std::string("front created, data ") + (GenericInitData() ? "set" : "none"));
  }
  void OwnCreatePostDelayed() override {
    TvrFormFrontBase::OwnCreatePostDelayed();
    Note("front delayed");
  }
};
// Fails once the module already holds it in its main-window variable.
struct TFailingFront : TFront {
  // Throws from FormCreate so a test can check that the module leaves the slot and the creation
  // state empty after a failed creation.
  void FormCreate() override { throw EvrOperationNotPossible(u"no front"); }
};
struct TFailingAbout : TAbout {
  void FormCreate() override { throw EvrOperationNotPossible(u"no about"); }
};

// Installs itself as ModuleGlobal, then registers five named slots; only the About slot gets a
// TvrFormAbout_InitData value, which tests read back through FormInitData.
class TTestModule : public TvrDataModuleGenericStruct {
 public:
  TTestModule() {
    ModuleGlobal = this;
    RegisterForm<TFront>(kFormFront);
    RegisterForm<TAbout>(kFormAbout, TvrFormAbout_InitData{});
    RegisterForm<TTips>(kFormTipOfDay);
    RegisterForm<TUpdates>(kFormCheckUpdates);
    RegisterForm<TAbout>(kDialog);
    SetProgramOptionsRef(&Options);
  }
  ~TTestModule() override {
    // Frees in reverse order of registration, so the main window goes last.
    for (StringView name : {kDialog, kFormCheckUpdates, kFormTipOfDay, kFormAbout, kFormFront})
      FreeForm(Form(name));
  }
  void ModuleCreatePostDelayed() override {
    TvrDataModuleGenericStruct::ModuleCreatePostDelayed();
    Note("module delayed");
  }

  TvrFormGenericStruct* Front() const { return Form(kFormFront); }
  TvrFormGenericStruct* About() const { return Form(kFormAbout); }
  TvrFormGenericStruct* Tips() const { return Form(kFormTipOfDay); }
  TvrFormGenericStruct* Updates() const { return Form(kFormCheckUpdates); }
  TvrFormGenericStruct* Dialog() const { return Form(kDialog); }
  // A second slot of class TAbout, so a window opened through it logs under the name vrFormAbout.
  static constexpr StringView kDialog = u"FormDialog";
  // Given to the module by pointer in the constructor, so tests change the window style and the
  // save-placement switch on it directly.
  TvrSharedProgramOptions Options;
};

// A module on scratch folders with a standing clock; no message box reaches a person.
class ModuleTest : public ::testing::Test {
 protected:
  // Folders and clock are swapped in before DataFolders_SetProgramDefaults and DataFolders_Setup
  // run, so the data folders are set up under the scratch directory; the module is built last, on
  // top of them.
  void SetUp() override {
    gLog = &Log;
    auto folders = std::make_unique<TFakeAppFolders>();
    folders->ExeName = Dir / u"program/hourvane";
    folders->Documents = Dir.Slashed() + u"docs";
    ForceFolders(Dir / u"program/");
    PrevFolders = SetAppFolders(std::move(folders));
    // A fixed clock, so every date the module computes is the same on each run.
    PrevClock = SetClock(std::make_unique<TFakeClock>(46000.25));
    DataFolders_SetProgramDefaults();
    DataFolders_Setup();
    Module = std::make_unique<TTestModule>();
  }
  // The module is destroyed first, while the fakes are still installed; then the previous folders
  // and clock return, and the global ini path and log pointer are cleared so the next test starts
  // empty.
  void TearDown() override {
    Module.reset();
    Application_ResetTerminated();
    SetAppFolders(std::move(PrevFolders));
    SetClock(std::move(PrevClock));
    OptionsIniPath.clear();
    gLog = nullptr;
  }
  bool Has(const std::string& AEntry) const { return std::find(Log.begin(), Log.end(), AEntry) != Log.end(); }

  ScratchDir Dir;
  std::vector<std::string> Log;
  // Lives for the whole test so message boxes go to the fake; tests queue answers on it and read
  // back what was shown.
  TFakeMessageBoxScope Boxes;
  std::unique_ptr<IAppFolders> PrevFolders;
  std::unique_ptr<IClock> PrevClock;
  std::unique_ptr<TTestModule> Module;
};

// Per the table, a switch counts only with a single dash, in any letter case, with surrounding
// spaces allowed; other prefixes, a bare word, an empty argument or a longer word set nothing.
// Every argument is looked at, so -exit x -hide sets both flags.
TEST(ModuleRules, CommandLineSwitches) {
  const struct {
    std::vector<String> Args;
    bool Hide, Exit;
  } cases[] = {
      {{u" -HIDE "}, true, false}, {{u"-Exit"}, false, true},    {{u"--hide"}, false, false},
      {{u"/hide"}, false, false},  {{u"hide"}, false, false},    {{u"-exit", u"x", u"-hide"}, true, true},
      {{u""}, false, false},       {{u"-hidden"}, false, false},
  };
  for (const auto& c : cases) {
    bool hide = false, exit = false;
    Module_ParseCommandLineArgs(c.Args, hide, exit);
    // Only the first argument labels a failure, which is enough to tell the rows apart.
    EXPECT_EQ(hide, c.Hide) << Utf16ToUtf8(c.Args[0]);
    EXPECT_EQ(exit, c.Exit) << Utf16ToUtf8(c.Args[0]);
  }
}

// Whole days count: 45910.9 to 46000.75 is 90 days by date, so an interval of 90 is met, while
// 45911.1 gives 89 days by date although about 89.65 days pass. With interval 0 a check that is
// later on the same day is still due; a negative interval, a recorded critical error or a last
// check in the future each make it not due.
TEST(ModuleRules, UpdateCheckDue) {
  const TDateTime today = 46000.75;
  const struct {
    const char* Label;
    TDateTime Last;
    Integer Interval;
    bool CritErr, Due;
  } cases[] = {
      {"interval reached", 45910.9, 90, false, true},
      {"one day short; the time of day does not count", 45911.1, 90, false, false},
      {"interval 0: every start", 46000.99, 0, false, true},
      {"negative interval: never", 40000.0, -1, false, false},
      {"critical update error recorded", 40000.0, 90, true, false},
      {"last check in the future", 46010.0, 90, false, false},
      {"future check, negative interval", 46010.0, -20, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Module_UpdateCheckDue(today, c.Last, c.Interval, c.CritErr), c.Due) << c.Label;
}

TEST_F(ModuleTest, WebAddressesAndTexts) {
  // A global that the feedback address carries as its vers parameter, so it is set before asking.
  ProgramVersionStr = u"2.3.3";
  EXPECT_EQ(Module->GetHelpURL(), u"https://www.vantrel.com/products/timesheets/help/");
  EXPECT_EQ(Module->GetFeedbackURL(),
            u"https://www.vantrel.com/home/feedback.php?product=HV&vers=2.3.3&origin=appmenu");
  EXPECT_EQ(Module->GetRootURL_Slashed(), Module->GetRootURL_NoSlash() + u"/");
  const String credits = Module->GetAppDocText(madtCredits);
  EXPECT_EQ(credits.substr(0, 13), u"Created by:\r\n");
  // The credits text must end with the root address without its slash, and the portions text must
  // end with a blank line.
  EXPECT_EQ(credits.substr(credits.size() - Module->GetRootURL_NoSlash().size()),
            Module->GetRootURL_NoSlash());
  const String portions = Module->GetAppDocText(madtPortions);
  EXPECT_EQ(portions.substr(0, 11), u"Portions:\r\n");
  EXPECT_EQ(portions.substr(portions.size() - 4), u"\r\n\r\n");
  // The charts library is under the GPL alone, and that is why the program is under it as a whole.
  EXPECT_NE(portions.find(u"\r\nQt Charts\r\nAvailable from: https://www.qt.io/\r\n"
                          u"Licensed under the GNU General Public License v3\r\n"
                          u"https://www.gnu.org/licenses/gpl-3.0.html\r\n"
                          u"This program uses it, and is therefore licensed as a whole under the GNU General "
                          u"Public License v3 (see the License tab).\r\n\r\n"),
            String::npos)
      << Utf16ToUtf8(portions);
}

// The second call finds the existing window: the same pointer is shown again, its geometry is
// kept, and OwnCreateAfterFirstShow runs only once. FormCreateInitData is null again once creation
// is over.
TEST_F(ModuleTest, CreatingAWindowTwiceKeepsOneAndShowsItAgain) {
  Module->CreateFormAbout_AfterAppRun();
  TvrFormGenericStruct* about = Module->About();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->InitData<TvrFormAbout_InitData>(),
            &Module->FormInitData<TvrFormAbout_InitData>(kFormAbout));
  EXPECT_EQ(Module->FormCreateInitData(), nullptr);
  about->setGeometry(50, 60, 700, 500);
  about->hide();
  Module->CreateFormAbout_AfterAppRun();
  EXPECT_EQ(Module->About(), about);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->geometry(), QRect(50, 60, 700, 500));
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "AfterFirstShow vrFormAbout"), 1);
}

// A slot registered at run time takes its own creation data, which can be changed before the
// window exists; FormCreate then reads Page 2 through InitData. Registering a name twice, opening
// an unknown name, or asking for creation data of the wrong type each throw EvrParamWrong.
TEST_F(ModuleTest, ARegisteredWindowOpensByNameWithItsOwnCreationData) {
  struct TPageData : TvrFormInitData {
    Integer Page = 0;
  };
  struct TPaged : TStdWindow {
    TPaged() : TStdWindow(QStringLiteral("FormPaged")) {}
    void FormCreate() override { Note("page " + std::to_string(InitData<TPageData>()->Page)); }
  };
  Module->RegisterForm<TPaged>(u"FormPaged", TPageData{});
  Module->FormInitData<TPageData>(u"FormPaged").Page = 2;
  EXPECT_EQ(Module->Form(u"FormPaged"), nullptr);
  Module->CreateFormNormal(u"FormPaged", true, false);
  TvrFormGenericStruct* paged = Module->Form(u"FormPaged");
  ASSERT_NE(paged, nullptr);
  EXPECT_TRUE(paged->isVisible());
  EXPECT_TRUE(Has("page 2"));
  // A slot registered later is appended, so its variable comes last in the list the module walks
  // over all forms.
  EXPECT_EQ(Module->GetAllFormsVarRefs().back(), &Module->FormSlot(u"FormPaged")->Form);
  Module->CreateFormNormal(u"FormPaged", true, false);
  EXPECT_EQ(Module->Form(u"FormPaged"), paged);
  // FreeForm alone empties the slot, without any call on the module.
  FreeForm(paged);
  EXPECT_EQ(Module->Form(u"FormPaged"), nullptr);

  EXPECT_THROW(Module->RegisterForm<TPaged>(u"FormPaged"), EvrParamWrong);
  EXPECT_THROW(Module->CreateFormNormal(u"FormMissing", true, false), EvrParamWrong);
  EXPECT_THROW(Module->FormInitData<TvrFormAbout_InitData>(u"FormPaged"), EvrParamWrong);
}

// Freeing a window other than the main one empties only its own slot. Freeing the main window
// marks the main window as closing, hides the remaining windows and clears the application's main
// form.
TEST_F(ModuleTest, FreedWindowsAreForgotten) {
  Module->CreateFormFront();
  Module->CreateFormAbout_AfterAppRun();
  Module->CreateFormTipOfDay_AfterAppRun();
  Module->CreateFormNormal(TTestModule::kDialog, true, false);
  ASSERT_TRUE(Module->Front() && Module->About() && Module->Tips() && Module->Dialog());
  // CreateFormFront makes the front window the application's main form.
  EXPECT_EQ(Application_MainForm(), Module->Front());
  EXPECT_TRUE(Module->Front()->IsMainForm());

  FreeForm(Module->About());
  EXPECT_EQ(Module->About(), nullptr);
  EXPECT_NE(Module->Tips(), nullptr);
  EXPECT_NE(Module->Front(), nullptr);
  EXPECT_FALSE(Module->IsClosingMainForm());

  FreeForm(Module->Front());
  EXPECT_TRUE(Module->IsClosingMainForm());
  EXPECT_EQ(Module->Front(), nullptr);
  EXPECT_FALSE(Module->Tips()->isVisible());
  EXPECT_FALSE(Module->Dialog()->isVisible());
  EXPECT_EQ(Application_MainForm(), nullptr);
}

// AllFormsCreateAndClose makes each standard window that is missing, keeps an existing one, leaves
// them all hidden and frees the main window; the main window's placement reaches the options file.
TEST_F(ModuleTest, CreateAllThenCloseLeavesTheStandardWindowsClosedAndFreesTheMainWindow) {
  Module->CreateFormAbout_AfterAppRun();
  TvrFormGenericStruct* about = Module->About();
  Module->AllFormsCreateAndClose();
  EXPECT_EQ(Module->Front(), nullptr);
  EXPECT_EQ(Module->About(), about);  // an existing window is not made again
  for (TvrFormGenericStruct* form : {Module->About(), Module->Tips(), Module->Updates()}) {
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
  }
  EXPECT_NE(ScratchDir::Read(OptionsIniPath).find("[FormFront]"), std::string::npos);
}

// With WA_DeleteOnClose, close only schedules the deletion. Sending the deferred-delete events
// runs it now, and the check then sees an empty slot and the placement written as WindowState,
// Top, Height, Left.
TEST_F(ModuleTest, ClosingAWindowThatDeletesItselfSavesItsPlacementAndEmptiesItsVariable) {
  Module->CreateFormAbout_AfterAppRun();
  Module->About()->setAttribute(Qt::WA_DeleteOnClose);
  Module->About()->setGeometry(30, 40, 640, 480);
  Module->About()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Module->About(), nullptr);
  EXPECT_NE(ScratchDir::Read(OptionsIniPath)
                .find("[vrFormAbout]\r\nWindowState=0\r\nTop=40\r\nHeight=480\r\nLeft=30"),
            std::string::npos);

  // Without SaveWindowsSetup the placement is left alone.
  Module->Options.SetSaveWindowsSetup(false);
  Module->CreateFormAbout_AfterAppRun();
  Module->About()->setGeometry(31, 41, 640, 480);
  FreeForm(Module->About());
  // Left=31 appears nowhere because the first save wrote Left=30 and this free saved nothing.
  EXPECT_EQ(ScratchDir::Read(OptionsIniPath).find("Left=31"), std::string::npos);
}

TEST_F(ModuleTest, AThrowingWindowLeavesItsVariableAndTheCreationStateEmpty) {
  // Swapping FormClass on the registered slot changes which class the next creation builds.
  Module->FormSlot(kFormAbout)->FormClass = FormClassOf<TFailingAbout>();
  EXPECT_THROW(Module->CreateFormAbout_AfterAppRun(), EvrOperationNotPossible);
  EXPECT_EQ(Module->About(), nullptr);
  EXPECT_EQ(Module->FormCreateInitData(), nullptr);

  Module->FormSlot(kFormFront)->FormClass = FormClassOf<TFailingFront>();
  EXPECT_THROW(Module->CreateFormFront(), EvrOperationNotPossible);
  EXPECT_EQ(Module->Front(), nullptr);
  EXPECT_EQ(Module->FormCreateInitData(), nullptr);
  // CreatingMainForm and the application's main form are reset too, so a failed main window leaves
  // no half-set global state.
  EXPECT_FALSE(CreatingMainForm);
  EXPECT_EQ(Application_MainForm(), nullptr);

  // The next window reads its own creation data.
  Module->FormSlot(kFormFront)->FormClass = FormClassOf<TFront>();
  // After both failures, a working class is given its creation data, so nothing was left stale.
  Module->CreateFormFront();
  EXPECT_TRUE(Has("front created, data set"));
}

// The zero-delay timer fires inside the modal loop that CreateFormNormal enters, so the result set
// there is the value it returns.
TEST_F(ModuleTest, ModalShowingAnswersTheWindowsModalResult) {
  QTimer::singleShot(0, [&] {
    ASSERT_NE(Module->Dialog(), nullptr);
    Module->Dialog()->SetModalResult(mrYes);
  });
  EXPECT_EQ(Module->CreateFormNormal(TTestModule::kDialog, true, true), mrYes);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "AfterFirstShow vrFormAbout"), 2);
  // A hidden existing window is shown modally again.
  QTimer::singleShot(0, [&] { Module->Dialog()->SetModalResult(mrNo); });
  EXPECT_EQ(Module->CreateFormNormal(TTestModule::kDialog, true, true), mrNo);
}

TEST_F(ModuleTest, StyleSwitch) {
  Module->CreateFormAbout_AfterAppRun();
  Log.clear();
  // Plain look asked while the plain look is set: nothing to do.
  Module->Options.SetWindowStyle(u"Windows");
  // The return value is true only when the application style actually changed.
  EXPECT_FALSE(Module->AllProgramUpdateStyle({}));
  EXPECT_TRUE(Log.empty());

  Module->Options.SetWindowStyle({});
  // An unknown style changes nothing and returns false, yet the stored option is reset to empty
  // and open windows still refresh their visuals.
  EXPECT_FALSE(Module->AllProgramUpdateStyle(u"NoSuchStyle"));
  EXPECT_EQ(Module->Options.WindowStyle(), u"");
  EXPECT_TRUE(Has("UpdateVisuals vrFormAbout"));

  // Taken before switching, so the return to an empty style can be compared with the style the
  // application started with.
  const String startup = Application_StartupStyleName();
  EXPECT_TRUE(Module->AllProgramUpdateStyle(u"Fusion"));
  EXPECT_EQ(Module->Options.WindowStyle(), u"Fusion");
  EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
  EXPECT_TRUE(Module->AllProgramUpdateStyle({}));
  EXPECT_EQ(Module->Options.WindowStyle(), u"");
  EXPECT_EQ(QApplication::style()->name().toStdU16String(), startup);
}

// Only es-us exists under trans, so asking for ES settles on it and stores it in the options. Each
// open window reloads its texts and then updates its visuals, About's pair before Tips'.
TEST_F(ModuleTest, LanguageSwitchTakesTheNearestLanguageAndReloadsEveryWindow) {
  ForceFolders(Dir / u"trans/es-us/");
  TvrlgLanguageCompositeAllEx composite;
  composite.Core().Config_WorkRoot(Dir / u"trans/");
  Module->SetLanguageCompositeRef(&composite);
  Module->CreateFormAbout_AfterAppRun();
  Module->CreateFormTipOfDay_AfterAppRun();
  Log.clear();
  Module->LanguageCulture_ChooseNew(u"ES", false);
  EXPECT_EQ(Module->Options.LanguageCulture(), u"es-us");
  EXPECT_EQ(composite.Core().LanID_Primary(), u"es-us");
  const std::vector<std::string> expected{"LoadCurrent_GUI vrFormAbout", "UpdateVisuals vrFormAbout",
                                          "LoadCurrent_GUI vrFormTipOfDay", "UpdateVisuals vrFormTipOfDay"};
  EXPECT_EQ(Log, expected);

  // A right-to-left language lays the application out from the right, and back.
  ScratchDir::Write(Dir / u"trans/he/UTF8_shared.ini",
                    "[StrsGui____Application__Module]\r\nApplication.BiDiMode=RightToLeft\r\n");
  Module->LanguageCulture_ChooseNew(u"he", false);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
  Module->LanguageCulture_ChooseNew(u"en-us", false);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  // Detached before the local composite is destroyed, so the module keeps no pointer to it.
  Module->SetLanguageCompositeRef(nullptr);
}

// The program's own order, on scratch folders, in this process.
class StartupTest : public ModuleTest {
 protected:
  void StartUp() {
    Module->SetInstanceRuntimeFolder(Dir / u"run/");
    Module->SetApplicationIdentifier(u"hv-startup-test");
    Module->ModuleCreateInit();
    Module->SetLanguageCompositeRef(&Composite);
    Module->LoadProgramOptions();
    Module->ModuleCreateStartGUI();
    Module->ModuleCreateFinit();
  }
  void TearDown() override {
    Module->ModuleDestroyCleanup();
    Module->SetLanguageCompositeRef(nullptr);
    ModuleTest::TearDown();
  }
  TvrlgLanguageCompositeAllEx Composite;
};

TEST_F(StartupTest, StartsInOrderAndRunsTheDelayedStepOnTheFirstLoopPass) {
  ScratchDir::Write(
      Dir / u"docs/Vantrel/Hourvane/config/options.ini",
      "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesLast=2025-12-09 10:00:00\r\nStartupShowTips=1\r\n");
  // Turned off first, so the checks below show that start-up itself turns hints on, with a 7500 ms
  // hide pause.
  Application_SetShowHint(false);
  Application_SetHintHidePause(0);
  StartUp();
  EXPECT_TRUE(Application_ShowHint());
  EXPECT_EQ(Application_HintHidePause(), 7500);
  EXPECT_EQ(ProgramVersionStr, u"2.3.3");
  EXPECT_DOUBLE_EQ(ProgramVersionNum, 2.33);
  EXPECT_EQ(OptionsIniPath, Dir / u"docs/Vantrel/Hourvane/config/options.ini");
  EXPECT_EQ(Module->vrLoggingProgram()->LogFile(), Dir / u"docs/Vantrel/Hourvane/logs/misc/program.log");
  ASSERT_NE(Module->Front(), nullptr);
  EXPECT_TRUE(Module->Front()->isVisible());
  EXPECT_EQ(Application_Title(), u"Hourvane Timesheets");
  EXPECT_FALSE(Module->IsInsideCreateInitFinit());
  // Template variables and the module's English texts are in place.
  TvrlgLanguageController& lan = Composite.Core();
  EXPECT_EQ(GetLanguageControllerDefault(), &lan);
  EXPECT_EQ(lan.UseTemplateOnStr(u"__curly", u"{AppDataPath}|{LogFilePath}"),
            UserDirShortcuts + u"|" + Module->vrLoggingProgram()->LogFile());
  EXPECT_EQ(
      lan.Get_TransResStr(kTransID_Shared, u"__MixedText__Module", u"OpenExternalBrowserWindow", {}, false),
      u"This will open an external browser window.");
  EXPECT_EQ(lan.Get_TransMetaData(u"en-us", kTransID_Program).Document_LastUpdateVersion, u"2.3.3");

  // The delayed steps of the front window and the module are posted, so they run only once the
  // event loop passes.
  EXPECT_FALSE(Has("front delayed"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Has("front delayed"));
  EXPECT_TRUE(Has("module delayed"));
  EXPECT_TRUE(Module->Front()->IsCreatedFully());
  // Same day as the last check: no update window; so the tip of the day comes.
  EXPECT_EQ(Module->Updates(), nullptr);
  EXPECT_NE(Module->Tips(), nullptr);
  EXPECT_FALSE(Application_Terminated());
}

// An old last check makes the update window open, and the tip of the day then stays closed.
TEST_F(StartupTest, DueUpdateCheckOpensTheUpdateWindowInsteadOfTheTips) {
  ScratchDir::Write(Dir / u"docs/Vantrel/Hourvane/config/options.ini",
                    "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesLast=2024-01-01 10:00:00\r\n");
  StartUp();
  QCoreApplication::processEvents();
  EXPECT_NE(Module->Updates(), nullptr);
  EXPECT_EQ(Module->Tips(), nullptr);
}

// With ShowWindowOnStartup=0 the front window is created hidden; a later CreateFormFront shows it.
TEST_F(StartupTest, MainWindowStaysHiddenOnlyDuringStartUp) {
  ScratchDir::Write(Dir / u"docs/Vantrel/Hourvane/config/options.ini",
                    "[ProgramOptions.Visuals]\r\nShowWindowOnStartup=0\r\n");
  StartUp();
  ASSERT_NE(Module->Front(), nullptr);
  EXPECT_FALSE(Module->Front()->isVisible());
  Module->CreateFormFront();
  EXPECT_TRUE(Module->Front()->isVisible());
}

// Only ModuleCreateInit runs, so no language is loaded and the error box text is English.
// Application_GuardedCall returns false when the call throws, and the exception's class name goes
// to the program log.
TEST_F(StartupTest, ExceptionsReachTheErrorReportInEnglishBeforeAnyTranslation) {
  Module->SetInstanceRuntimeFolder(Dir / u"run/");
  Module->SetApplicationIdentifier(u"hv-startup-test");
  Module->ModuleCreateInit();
  // Answers the box's question with No when it is shown.
  Boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  QObject target;
  EXPECT_FALSE(Application_GuardedCall(&target, [] { throw EvrOperationNotPossible(u"broken"); }));
  ASSERT_EQ(Boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(Boxes.Fake().Shown()[0].Text,
            u"Error occurred: \"broken\"\r\n\r\nOpen browser to view more information?");
  const std::string log = ScratchDir::Read(Module->vrLoggingProgram()->LogFile());
  EXPECT_NE(log.find("EvrOperationNotPossible"), std::string::npos);

  // A queued call is guarded too.
  Boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  // Posted calls run on the next event pass and are guarded too, a standard exception included.
  Application_PostGuarded(&target, [] { throw std::runtime_error("queued"); });
  QCoreApplication::processEvents();
  ASSERT_EQ(Boxes.Fake().Shown().size(), 2u);
  EXPECT_NE(Boxes.Fake().Shown()[1].Text.find(u"queued"), String::npos);
}

// The minimal program on the module, run as a process on a scratch root.
class MinimalProgram : public ::testing::Test {
 protected:
  void SetUp() override { ForceFolders(Root / u"program/"); }
  QProcess* Start(const QStringList& AArgs) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // chopped(1) drops the trailing slash that Slashed() adds.
    env.insert(QStringLiteral("HV_TEST_ROOT"), QString::fromStdU16String(Root.Slashed()).chopped(1));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QStringLiteral(HV_MINIMAL_PROGRAM), AArgs);
    // Owned by the fixture, so each process object is destroyed when the test ends, even after an
    // assertion returns early.
    Processes.emplace_back(p);
    return p;
  }
  // Waits up to 30 s, expects a normal exit and splits standard output into lines, skipping empty
  // ones.
  static QStringList Finish(QProcess* AProcess) {
    EXPECT_TRUE(AProcess->waitForFinished(30000));
    EXPECT_EQ(AProcess->exitStatus(), QProcess::NormalExit);
    return QString::fromUtf8(AProcess->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  String OptionsIni() const { return Root / u"docs/Vantrel/Hourvane/config/options.ini"; }

  ScratchDir Root;
  std::vector<std::unique_ptr<QProcess>> Processes;
};

// With -exit the program runs the whole start-up, including both delayed steps, leaves its loop,
// saves the settings and exits 0.
TEST_F(MinimalProgram, ExitSwitchRunsTheStartUpAndEnds) {
  QProcess* p = Start({QStringLiteral("-exit")});
  const QStringList lines = Finish(p);
  EXPECT_EQ(p->exitCode(), 0);
  const QStringList expected{QStringLiteral("init allowed"),
                             QStringLiteral("options none interval=90"),
                             QStringLiteral("front-created Hourvane Timesheets 2.3.3 - Update #4"),
                             QStringLiteral("front-shown"),
                             QStringLiteral("start-gui"),
                             QStringLiteral("finit"),
                             QStringLiteral("delayed-front"),
                             QStringLiteral("delayed-module"),
                             QStringLiteral("loop-done"),
                             QStringLiteral("saved yes"),
                             QStringLiteral("exit 0")};
  EXPECT_EQ(lines, expected);
  const std::string ini = ScratchDir::Read(OptionsIni());
  EXPECT_NE(ini.find("[FormFront]\r\nWindowState=0"), std::string::npos);
  EXPECT_NE(ini.find("[ProgramOptions.General]\r\nLanguageCulture=en-us"), std::string::npos);
}

// With the hide switch the front window is never shown, yet the delayed module step still runs and
// the program ends normally.
TEST_F(MinimalProgram, HideSwitchShowsNothingAndEnds) {
  QProcess* p = Start({QStringLiteral(" -HIDE ")});
  const QStringList lines = Finish(p);
  EXPECT_EQ(p->exitCode(), 0);
  EXPECT_FALSE(lines.contains(QStringLiteral("front-shown")));
  EXPECT_TRUE(lines.contains(QStringLiteral("delayed-module")));
  EXPECT_EQ(lines.last(), QStringLiteral("exit 0"));
}

TEST_F(MinimalProgram, SecondCopyIsRefusedShowsNothingAndStillKeepsTheSettingsFile) {
  QProcess* first = Start({});
  ASSERT_TRUE(first->waitForStarted(10000));
  QString out;
  // Reads in chunks until the line arrives, or until 30 s pass with no output.
  while (!out.contains(QStringLiteral("delayed-module")) && first->waitForReadyRead(30000))
    out += QString::fromUtf8(first->readAllStandardOutput());
  ASSERT_TRUE(out.contains(QStringLiteral("delayed-module"))) << out.toStdString();

  // The settings the second copy finds and writes back.
  ScratchDir::Write(OptionsIni(), "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesInterval=77\r\n");
  QProcess* second = Start({QStringLiteral("-exit")});
  const QStringList lines = Finish(second);
  EXPECT_EQ(second->exitCode(), 0);
  const QStringList expected{QStringLiteral("init refused"), QStringLiteral("options read interval=77"),
                             QStringLiteral("start-gui"),    QStringLiteral("finit"),
                             QStringLiteral("loop-done"),    QStringLiteral("saved yes"),
                             QStringLiteral("exit 0")};
  // "saved yes": the refused copy wrote the settings file back.
  EXPECT_EQ(lines, expected);

  // The refused copy asked the first one to come forward; this one ends on that request.
  const QStringList firstLines = (out + QString::fromUtf8([&] {
                                    first->waitForFinished(30000);
                                    return first->readAllStandardOutput();
                                  }()))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_TRUE(firstLines.contains(QStringLiteral("restore-requested")));
  EXPECT_EQ(first->exitCode(), 0);
  // Both copies rewrite the file whole as it is on disk, so it stays complete whichever wrote last.
  const std::string ini = ScratchDir::Read(OptionsIni());
  EXPECT_NE(ini.find("[ProgramOptions.General]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[FormFront]"), std::string::npos) << ini;
}

}  // namespace
}  // namespace hv
