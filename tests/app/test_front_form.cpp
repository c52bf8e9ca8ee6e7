// The program as it runs: the module builds the main window, the delayed start-up opens a new
// project, and a sheet typed, calculated, saved, closed and reopened from the recent list comes
// back the same. The files it writes are compared with golden files, and the main window with the
// project loaded is written to a picture under the build folder.

#include "app/front_form.h"

#include "app/frame_timesheet.h"
#include "app/shared_module.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "app/timesheet_file.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/controls/UvrControls.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/IdleNotifier.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/TabControl.h"
#include "tests/support/MouseInput.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QStatusTipEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fstream>

namespace hv {
namespace {

using test::ScratchDir;

const String kGolden = AsciiToString(HV_FIXTURES_DIR "/front/");

// The sheet as the user sees it: captions and every cell, row by row.
std::vector<std::vector<String>> CellsOf(TvrStringGrid& AGrid) {
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < AGrid.RowCount(); ++r) {
    rows.emplace_back();
    for (Integer c = 0; c < AGrid.ColCount(); ++c) rows.back().push_back(AGrid.Cells(c, r));
  }
  return rows;
}

// Compares a written file with its golden file; on a difference the written file is kept under
// the build folder for a look.
void ExpectGolden(const String& AWritten, const char* AGoldenName) {
  const std::string actual = ScratchDir::Read(AWritten);
  const std::string expected = ScratchDir::Read(kGolden + Utf8ToUtf16(AGoldenName));
  if (actual == expected) return;
  std::ofstream(std::string(HV_BUILD_DIR "/") + AGoldenName, std::ios::binary) << actual;
  ADD_FAILURE() << AGoldenName << " differs from its golden file; written to the build folder";
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    auto folders = std::make_unique<TFakeAppFolders>();
    folders->ExeName = dir / u"program/hourvane";
    folders->Documents = dir / u"docs";
    ForceFolders(dir / u"program");
    ForceFolders(dir / u"docs");
    previousFolders = SetAppFolders(std::move(folders));
    auto clock = std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75);
    fakeClock = clock.get();
    previousClock = SetClock(std::move(clock));
    auto launcher = std::make_unique<TFakeLauncher>();
    fakeLauncher = launcher.get();
    previousLauncher = SetLauncher(std::move(launcher));
  }
  ~ProgramTest() override {
    SetLauncher(std::move(previousLauncher));
    SetClock(std::move(previousClock));
    SetAppFolders(std::move(previousFolders));
    Application_ResetTerminated();
  }

  ScratchDir dir;
  std::unique_ptr<IAppFolders> previousFolders;
  std::unique_ptr<IClock> previousClock;
  std::unique_ptr<ILauncher> previousLauncher;
  TFakeClock* fakeClock = nullptr;
  TFakeLauncher* fakeLauncher = nullptr;
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
};

TEST_F(ProgramTest, ASheetSavedWithItsProjectComesBackWhenReopenedFromTheRecentList) {
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->FFormFront);
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  TFrontFlows& flows = front->Flows();
  ASSERT_EQ(flows.Tabs().Count(), 2);
  EXPECT_TRUE(front->windowTitle().endsWith(QStringLiteral(" - new project")));
  // No X11 display here: the hot key cannot be registered and the program goes on without it.
  EXPECT_EQ(front->ApplicationHotKey().HotKey(), TextToShortCut(u"Shift+Ctrl+T"));
  EXPECT_FALSE(front->ApplicationHotKey().Registered());

  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const TTimeSheetCore& core = sheet.Core();
  const struct {
    const char16_t* start;
    const char16_t* end;
    const char16_t* task;
  } periods[] = {{u"3/4/2024 8:00:00 AM", u"3/4/2024 12:15:00 PM", u"Design"},
                 {u"3/4/2024 1:00:00 PM", u"3/4/2024 5:30:00 PM", u"Review"},
                 {u"3/5/2024 9:00:00 AM", u"3/5/2024 11:00:00 AM", u"Design"}};
  grid.SetRowCount(4);
  for (Integer r = 1; r <= 3; ++r) {
    grid.SetCells(core.F_WS_Col_Start, r, periods[r - 1].start);
    grid.SetCells(core.F_WS_Col_End, r, periods[r - 1].end);
    grid.SetCells(core.F_WS_Col_Task, r, periods[r - 1].task);
  }
  grid.VRX_GridChanged = true;
  ASSERT_TRUE(CalculateData(sheet.Core(), true, true));
  const auto rows = CellsOf(grid);
  const double hours = sheet.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime;
  EXPECT_DOUBLE_EQ(hours, 10.75);

  const String project = dir / u"docs/work.hvp";
  dialogs.Fake().QueueChoose(project);
  dialogs.Fake().QueueChoose(dir / u"docs/work/march.gtx");
  ASSERT_TRUE(flows.SaveProject());
  EXPECT_TRUE(front->windowTitle().endsWith(QStringLiteral(" - work.hvp")));
  ExpectGolden(project, "work.hvp");
  ExpectGolden(dir / u"docs/work/march.gtx", "march.gtx");

  const QString shotFolder = QStringLiteral(HV_BUILD_DIR "/screenshots");
  QDir().mkpath(shotFolder);
  EXPECT_TRUE(front->grab().toImage().save(shotFolder + QStringLiteral("/main-window.png")));

  ASSERT_TRUE(flows.AskSaveProjectChanges());
  ASSERT_TRUE(flows.CloseProject());
  flows.LoadProject({}, true);
  ASSERT_EQ(flows.MI_File_Reopen().Count(), 1);
  flows.MI_File_Reopen().Items(0)->Click();
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  ASSERT_EQ(flows.Tabs().Count(), 2);
  auto& reopened = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
  EXPECT_EQ(CellsOf(*reopened.sgTimeSheet()), rows);
  EXPECT_DOUBLE_EQ(reopened.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, hours);
  EXPECT_FALSE(reopened.sgTimeSheet()->VRX_GridChanged);

  module->FFormFront = nullptr;
  FreeForm(front);
  module.reset();
  // The recent list and the open project went into the settings file.
  const std::string options = ScratchDir::Read(dir / u"docs/Vantrel/Hourvane/config/options.ini");
  EXPECT_NE(options.find("[ReopenList]\r\n1=" + Utf16ToUtf8(project)), std::string::npos) << options;
  EXPECT_NE(options.find("CurrentProject=" + Utf16ToUtf8(project)), std::string::npos);
}

// The program with a tray, a hot key and a clock of its own: the tray icon, the hot key and the
// 10-second timer are fakes; the window is the real one.
class FrontWindowTest : public ProgramTest {
 protected:
  FrontWindowTest() {
    module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
    front = dynamic_cast<TFormFront*>(module->FFormFront);
    Application_ProcessMessages();
  }
  ~FrontWindowTest() override {
    if (front) {
      module->FFormFront = nullptr;
      FreeForm(front);
    }
    module.reset();
  }

  TProgramOptions& Options() { return module->ProgramOptions(); }
  TFrontFlows& Flows() { return front->Flows(); }
  void MarkSheetChanged() {
    Flows().SelectTab(1);
    dynamic_cast<TFrameTimeSheet&>(*Flows().ActiveContentFrame()).sgTimeSheet()->VRX_GridChanged = true;
  }
  // The project saved as work.hvp with its sheet march.gtx.
  String SaveProject() {
    const String project = dir / u"docs/work.hvp";
    dialogs.Fake().QueueChoose(project);
    dialogs.Fake().QueueChoose(dir / u"docs/work/march.gtx");
    EXPECT_TRUE(Flows().SaveProject());
    return project;
  }
  std::vector<String> BoxTexts() {
    std::vector<String> texts;
    for (const TMessageBox& box : boxes.Fake().Shown()) texts.push_back(box.Text);
    return texts;
  }
  bool SheetChanged() {
    return dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(1)).sgTimeSheet()->VRX_GridChanged;
  }

  TFakeTrayIconService* tray = new TFakeTrayIconService;
  test::ServiceSwap<ITrayIconService, SetTrayIconService> traySwap{std::unique_ptr<ITrayIconService>(tray)};
  TFakeTimerService* time = new TFakeTimerService;
  test::ServiceSwap<ITimerService, SetTimerService> timeSwap{std::unique_ptr<ITimerService>(time)};
  TFakeGlobalHotKeyService* keys = new TFakeGlobalHotKeyService;
  test::ServiceSwap<IGlobalHotKeyService, SetGlobalHotKeyService> keySwap{
      std::unique_ptr<IGlobalHotKeyService>(keys)};
  std::unique_ptr<TModuleShared> module;
  TFormFront* front = nullptr;
};

TEST_F(FrontWindowTest, ClosingHidesToTheTrayAndExitAsksWithCancelKeepingWindowAndIcon) {
  ASSERT_TRUE(front->isVisible());
  ASSERT_TRUE(Options().CloseToTray());
  EXPECT_TRUE(front->TrayIconVisible());
  EXPECT_FALSE(front->Tray().TimerDelayed().Enabled());  // the icon is up: the timer is done
  const String project = SaveProject();

  // Closing hides the window to the tray, after a quiet save when asked for.
  Options().SetCloseToTraySave(true);
  MarkSheetChanged();
  EXPECT_FALSE(front->close());
  EXPECT_FALSE(front->isVisible());
  EXPECT_FALSE(SheetChanged());
  EXPECT_TRUE(front->TrayIconVisible());
  EXPECT_TRUE(BoxTexts().empty());

  // Exit asks; Cancel keeps the window open and puts the icon back.
  front->show();
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->Exit());
  EXPECT_TRUE(front->isVisible());
  EXPECT_TRUE(front->TrayIconVisible());
  EXPECT_EQ(BoxTexts(), std::vector<String>{u"Save project \"" + project + u"\" changes?"});
  EXPECT_FALSE(Application_Terminated());

  // Exit from the menu; Yes saves and the program ends.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  EXPECT_TRUE(front->Exit());
  EXPECT_EQ(BoxTexts().size(), 2u);
  EXPECT_FALSE(front->isVisible());
  EXPECT_TRUE(Application_Terminated());
}

TEST_F(FrontWindowTest, TheSessionEndingClosesAsExitWithItsQuestionInsteadOfHidingToTheTray) {
  ASSERT_TRUE(front->TrayIconVisible());
  const String project = SaveProject();
  MarkSheetChanged();
  // Cancel keeps the program, and with it the session.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->SessionEnding(true));
  EXPECT_TRUE(front->isVisible());
  EXPECT_TRUE(front->TrayIconVisible());
  // Without leave to ask, nothing is asked and the project with a file is saved.
  EXPECT_TRUE(front->SessionEnding(false));
  EXPECT_FALSE(SheetChanged());
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_TRUE(front->SessionEnding(true));
  EXPECT_EQ(BoxTexts(), std::vector<String>(2, u"Save project \"" + project + u"\" changes?"));
  EXPECT_FALSE(front->isVisible());
  EXPECT_TRUE(Application_Terminated());
}

TEST_F(FrontWindowTest, WithCloseToTrayOffClosingAsksAndCancelShowsNoIcon) {
  Options().SetCloseToTray(false);
  Options().RefreshDependent();
  EXPECT_FALSE(front->TrayIconVisible());
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->close());
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(front->TrayIconVisible());  // Cancel shows no icon when CloseToTray is off
  EXPECT_EQ(BoxTexts(), std::vector<String>{u"Save project changes?"});
}

TEST_F(FrontWindowTest, WithoutASystemTrayClosingNeverHidesTheWindow) {
  tray->Available = false;
  Options().RefreshDependent();
  EXPECT_FALSE(front->TrayIconVisible());
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  MarkSheetChanged();
  EXPECT_TRUE(front->close());
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(Application_Terminated());
}

TEST_F(FrontWindowTest, TheHotKeyMinimisesThenPopsTheTrayMenuOrBringsTheWindowBack) {
  const TShortCut key = TextToShortCut(u"Shift+Ctrl+T");
  EXPECT_EQ(keys->Registered(), std::vector<TShortCut>{key});
  ASSERT_TRUE(keys->Press(key));
  EXPECT_TRUE(front->isMinimized());

  ASSERT_TRUE(keys->Press(key));
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  const QList<QAction*> items = qobject_cast<QMenu*>(popup)->actions();
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.back()->text(), QStringLiteral("Exit"));
  popup->close();

  front->SetTrayIconVisible(false);
  ASSERT_TRUE(keys->Press(key));
  EXPECT_FALSE(front->isMinimized());
  EXPECT_TRUE(front->isVisible());

  // The options dialog's shortcut field takes the key while it has the focus; a text that gives no
  // shortcut registers nothing.
  front->SetHotKeyActive(false);
  EXPECT_TRUE(keys->Registered().empty());
  front->SetHotKeyActive(true);
  Options().SetProgramPopupShortCut(u"Ctrl+NoSuchKey");
  Options().RefreshDependent();
  EXPECT_TRUE(keys->Registered().empty());
}

TEST_F(FrontWindowTest, ATrayClickPopsTheTrayMenuAndADoubleClickBringsTheWindowBack) {
  EXPECT_FALSE(front->close());  // to the tray
  ASSERT_FALSE(front->isVisible());
  ASSERT_TRUE(tray->Last()->OnClick && tray->Last()->OnDblClick);
  tray->Last()->OnClick();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, front->TrayMenu());
  QStringList captions;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Bring up"), QStringLiteral("Time Sheets"),
                                   QStringLiteral("Start clock"), QStringLiteral("Stop clock"),
                                   QStringLiteral("Save"), QStringLiteral("Exit")}));
  menu->close();
  tray->Last()->OnDblClick();
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(front->isMinimized());
}

TEST_F(FrontWindowTest, DraggingTab3OntoTab1MakesItsPageTheFirstFilePage) {
  Flows().NewTimeSheet();
  Flows().NewNotes();
  TTabControl& tabs = *front->tcMain();
  ASSERT_EQ(tabs.count(), 4);
  TFrameAncestor* notes = Flows().Tabs().Page(3);
  test::MouseDrag(&tabs, tabs.tabRect(3).center(), tabs.tabRect(1).center());
  EXPECT_EQ(Flows().Tabs().Page(1), notes);
  EXPECT_EQ(test::StringsOf(Options().CurrentProject().FilesOpen()),
            (std::vector<String>{u".nrt", u".gtx", u".gtx"}));
  for (int i = 0; i < tabs.count(); ++i)
    EXPECT_EQ(FromQ(tabs.tabData(i).toString()), Flows().Tabs().Caption(i));
  EXPECT_FALSE(Options().CurrentProject().ProjectOpenFilesChanged);

  test::MouseDrag(&tabs, tabs.tabRect(2).center(), tabs.tabRect(0).center());
  test::MouseDrag(&tabs, tabs.tabRect(0).center(), tabs.tabRect(2).center());
  EXPECT_EQ(Flows().Tabs().Page(1), notes);
}

TEST_F(FrontWindowTest, TheStatusBarHoldsThePagePanelsThenTheHintPanel) {
  Flows().SelectTab(1);
  TvrStatusBar pageOnly;
  Flows().ActiveContentFrame()->UpdateStatusBarPart(pageOnly);
  const TvrStatusBar& bar = *front->stbInfo();
  ASSERT_EQ(bar.PanelCount(), pageOnly.PanelCount() + 1);
  EXPECT_EQ(bar.AutoHintPanelIndex(), bar.PanelCount() - 1);
  EXPECT_TRUE(bar.AutoHint());
  EXPECT_TRUE(bar.AutoHintPanelSizeMax());

  // A status tip of the window shows in the hint panel and stays there.
  QStatusTipEvent tip(QStringLiteral("Opens a project"));
  QApplication::sendEvent(front, &tip);
  EXPECT_EQ(bar.Panels(bar.PanelCount() - 1).Text, u"Opens a project");
  time->Advance(60000);
  EXPECT_EQ(bar.Panels(bar.PanelCount() - 1).Text, u"Opens a project");
  for (Integer i = 0; i + 1 < bar.PanelCount(); ++i) EXPECT_NE(bar.Panels(i).Text, u"Opens a project");
}

TEST_F(FrontWindowTest, TheLinguaMenuSwitchesTheProgramToGermanAndMarksIt) {
  ScratchDir::Write(dir / u"program/trans/de/UTF8_program.ini",
                    "\xEF\xBB\xBF[StrsRes__MessageText__FrontMain]\r\n"
                    "SaveChangesProject__Value=Projekt\xC3\x84"
                    "nderungen speichern?\r\n");
  ForceFolders(dir / u"program/trans/en-us");
  Flows().UpdateLanguageMenu();
  TMenuItem& lingua = Flows().M_MI_Lingua();
  ASSERT_EQ(lingua.Count(), 3);
  ASSERT_EQ(lingua.Items(2)->Caption(), u"de");
  lingua.Items(2)->Click();
  Application_ProcessMessages();
  ASSERT_EQ(lingua.Count(), 3);
  EXPECT_EQ(lingua.Items(0)->Caption(), u"de");
  EXPECT_TRUE(lingua.Items(0)->Checked());
  EXPECT_EQ(Options().LanguageCulture(), u"de");

  Options().SetCloseToTray(false);
  Options().RefreshDependent();
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->close());
  EXPECT_EQ(BoxTexts(), std::vector<String>{u"Projekt\u00c4nderungen speichern?"});
}

// Rows of a sheet file with a start and an end.
Integer PeriodsInFile(const String& APath) {
  TFakePageHost host;
  TTimeSheetCore sheet(host);
  GtxLoadFile(sheet, APath);
  Integer periods = 0;
  for (Integer r = sheet.Grid().FixedRows(); r < sheet.Grid().RowCount(); ++r)
    if (!sheet.Grid().Cells(sheet.F_WS_Col_Start, r).empty() &&
        !sheet.Grid().Cells(sheet.F_WS_Col_End, r).empty())
      ++periods;
  return periods;
}

// The program as main() runs it, every step an action executed from the event loop, ended by Exit.
TEST_F(ProgramTest, ARunThroughTheActionsFromNewProjectToExitSavesOnePeriod) {
  int code = -1;
  const String project = dir / u"docs/run.hvp";
  const String worked = dir / u"docs/run/worked.gtx";
  {
    TModuleShared module(nullptr, dir / u"run/");
    QPointer<TFormFront> front = dynamic_cast<TFormFront*>(module.FFormFront);
    ASSERT_TRUE(front);
    dialogs.Fake().QueueChoose(project);
    dialogs.Fake().QueueChoose(dir / u"docs/run/first.gtx");
    dialogs.Fake().QueueChoose(worked);
    std::vector<std::string> refused;
    auto run = [&](TFrontAction AId) {
      if (!front || !front->Actions().Action(AId).Execute())
        refused.push_back(Utf16ToUtf8(String(FrontActionRow(AId).Name)));
    };
    QTimer::singleShot(0, [&] {
      run(faFile_New_Project);
      run(faFile_New_TimeSheet);
      run(faData_StartClock);
      fakeClock->Advance(90 * 60 * 1000);
      run(faData_StopClock);
      run(faData_CalculateData);
      run(faFile_SaveProject);
      run(faFile_Exit);
    });
    code = Application_Run();
    EXPECT_TRUE(refused.empty()) << refused.front();
    TvrFormGenericStruct* left = module.FFormFront;
    module.FFormFront = nullptr;
    FreeForm(left);
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  EXPECT_EQ(dialogs.Fake().Shown().size(), 3u);
  EXPECT_EQ(PeriodsInFile(worked), 1);
  EXPECT_EQ(PeriodsInFile(dir / u"docs/run/first.gtx"), 0);
}

TEST_F(ProgramTest, TheProgramLogIsOfferedWhenItExistedAsTheWindowWasMade) {
  ForceFolders(dir / u"docs/Vantrel/Hourvane/logs/misc");
  ScratchDir::Write(dir / u"docs/Vantrel/Hourvane/logs/misc/program.log", "--Info--\r\n\r\n");
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->FFormFront);
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(front->Actions().Action(faHelp_Log).Visible());
  EXPECT_TRUE(front->Actions().Action(faHelp_Log).Execute());
  EXPECT_EQ(fakeLauncher->Opened, std::vector<String>{dir / u"docs/Vantrel/Hourvane/logs/misc/program.log"});
  module->FFormFront = nullptr;
  FreeForm(front);
  module.reset();
}

// The window's actions follow its state: the idle pass, a page change, the Help and Tools menus.
TEST_F(ProgramTest, TheWindowsActionsFollowThePageAndOpenTheHelpAddresses) {
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->FFormFront);
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  TFrontFlows& flows = front->Flows();
  ASSERT_EQ(flows.Tabs().Count(), 2);
  TFrontActions& actions = front->Actions();
  // No log existed when the window was made.
  EXPECT_FALSE(actions.Action(faHelp_Log).Visible());

  // A sheet is active: the table commands are there, in the menu bar's items too.
  flows.SelectTab(1);
  EXPECT_TRUE(actions.Action(faTable_AddRow).Enabled());
  QAction* addRow = front->menuBar()->findChild<QAction*>(QStringLiteral("MI_Table_AddRow"));
  ASSERT_NE(addRow, nullptr);
  EXPECT_TRUE(addRow->isEnabled());
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
  const Integer rows = sheet.sgTimeSheet()->RowCount();
  addRow->trigger();
  EXPECT_EQ(sheet.sgTimeSheet()->RowCount(), rows + 1);

  // The overview: the idle pass takes them away.
  flows.SelectTab(0);
  IdleNotifier().RunIdlePass();
  EXPECT_FALSE(actions.Action(faTable_AddRow).Enabled());
  EXPECT_FALSE(addRow->isEnabled());
  EXPECT_TRUE(actions.Action(faFile_Print).Enabled());

  // The Help commands hand their addresses to the desktop.
  for (TFrontAction id : {faHelp_Help, faHelpSendFeedback, faHelp_VisitWebsite, faHelp_VisitSocial,
                          faHelp_VisitWebsite_Product, faHelp_VisitWebsite_Forums})
    EXPECT_TRUE(actions.Action(id).Execute());
  const std::vector<String> expected = {
      u"https://www.vantrel.com/products/timesheets/help/",
      u"https://www.vantrel.com/home/feedback.php?product=HV&vers=2.3.3&origin=appmenu",
      u"https://www.vantrel.com/",
      u"https://www.vantrel.com/share-timesheets",
      u"https://www.vantrel.com/products/timesheets/",
      u"https://www.vantrel.com/forums/"};
  EXPECT_EQ(fakeLauncher->Opened, expected);
  // About opens its window; windows not built yet open nothing.
  EXPECT_TRUE(actions.Action(faHelp_About).Execute());
  ASSERT_NE(module->FFormAbout, nullptr);
  FreeForm(module->FFormAbout);
  EXPECT_EQ(module->FFormAbout, nullptr);
  EXPECT_TRUE(actions.Action(faTools_ProgramOptions).Execute());
  EXPECT_EQ(module->FFormProgramOptions, nullptr);

  // The sheet's context menu and the tray menu show the same actions.
  flows.SelectTab(1);
  front->PopupSheetMenu(QPoint(10, 10));
  QAction* popupStart = nullptr;
  for (QMenu* menu : front->findChildren<QMenu*>())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("PM_Data_StartClock"))) popupStart = a;
  ASSERT_NE(popupStart, nullptr);
  EXPECT_EQ(popupStart->isEnabled(), actions.Action(faData_StartClock).Enabled());
  EXPECT_NE(front->TrayMenu()->findChild<QAction*>(QStringLiteral("MI_Tray_BringUp")), nullptr);

  // The View menu shows the flows' list of the data folder; its items open their page.
  const String project = dir / u"docs/views.hvp";
  flows.NewNotes();
  dialogs.Fake().QueueChoose(project);
  dialogs.Fake().QueueChoose(dir / u"docs/views/a.gtx");
  dialogs.Fake().QueueChoose(dir / u"docs/views/n.nrt");
  ASSERT_TRUE(actions.Action(faFile_SaveProject).Execute());
  ASSERT_EQ(flows.Tabs().Count(), 3);
  ASSERT_TRUE(flows.CloseFilePages(false));
  ASSERT_EQ(flows.Tabs().Count(), 2);
  Application_ProcessMessages();
  TMenuItem& notes = front->Menus().MI_View_Notes();
  ASSERT_EQ(notes.Count(), 1);
  EXPECT_EQ(notes.Items(0)->Caption(), u"n.nrt");
  EXPECT_TRUE(front->Menus().MI_View_TimeSheets().Enabled());
  notes.Items(0)->Click();
  ASSERT_EQ(flows.Tabs().Count(), 3);
  EXPECT_EQ(flows.ActiveContentFrame()->ProjectFileData().Name, u"n.nrt");

  module->FFormFront = nullptr;
  FreeForm(front);
  module.reset();
}

}  // namespace
}  // namespace hv
