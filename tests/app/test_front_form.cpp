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
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/IdleNotifier.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScratchDir.h"

#include <QDir>
#include <QImage>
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
  // Windows not built yet open nothing.
  EXPECT_TRUE(actions.Action(faHelp_About).Execute());
  EXPECT_TRUE(actions.Action(faTools_ProgramOptions).Execute());
  EXPECT_EQ(module->FFormAbout, nullptr);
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
