// The program as it runs: the module builds the main window, the delayed start-up opens a new
// project, and a sheet typed, calculated, saved, closed and reopened from the recent list comes
// back the same. The files it writes are compared with golden files, and the main window with the
// project loaded is written to a picture under the build folder.

#include "app/front_form.h"

#include "app/frame_timesheet.h"
#include "app/shared_module.h"
#include "app/timesheet_calc.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UKvrProjectsList.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScratchDir.h"

#include <QDir>
#include <QImage>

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
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75));
  }
  ~ProgramTest() override {
    SetClock(std::move(previousClock));
    SetAppFolders(std::move(previousFolders));
    Application_ResetTerminated();
  }

  ScratchDir dir;
  std::unique_ptr<IAppFolders> previousFolders;
  std::unique_ptr<IClock> previousClock;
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

}  // namespace
}  // namespace hv
