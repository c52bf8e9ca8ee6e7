#include "app/frame_timesheet.h"

#include "base/UvrStrLists.h"
#include "gui/controls/CvrStrEditorDialog.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrRichEdit.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/IdleNotifier.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/TabControl.h"

#include "app/status_panels.h"
#include "app/timesheet_calc.h"
#include "tests/app/program_fixture.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace hv {
namespace {

class TimeSheetPageTest : public ::testing::Test {
 protected:
  TimeSheetPageTest() { previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 5))); }
  ~TimeSheetPageTest() override { SetClock(std::move(previousClock)); }

  TvrStringGrid& Grid() { return *page.sgTimeSheet(); }
  void FillRows(Integer ACount) {
    Grid().SetRowCount(1 + ACount);
    for (Integer r = 1; r <= ACount; ++r) {
      const TTimeSheetCore& s = page.Core();
      Grid().SetCells(s.F_WS_Col_Date__Calc, r, u"3/" + IntToStr(r) + u"/2024");
      Grid().SetCells(s.F_WS_Col_Start, r, u"3/" + IntToStr(r) + u"/2024 8:00:00 AM");
      Grid().SetCells(s.F_WS_Col_End, r, u"3/" + IntToStr(r) + u"/2024 12:30:00 PM");
      Grid().SetCells(s.F_WS_Col_Used, r, u"04:30:00");
      Grid().SetCells(s.F_WS_Col_Time, r, u"4.50");
      Grid().SetCells(s.F_WS_Col_Money, r, u"45.00");
      Grid().SetCells(s.F_WS_Col_Task, r, r % 3 ? u"Design" : u"Review");
      Grid().SetCells(s.F_WS_Col_Comment, r, r == 4 ? u"two\r\nlines" : u"row " + IntToStr(r));
    }
  }

  std::unique_ptr<IClock> previousClock;
  TFakePageHost host;
  TFrameTimeSheet page{host, nullptr};
};

TEST_F(TimeSheetPageTest, UpdateShowPlacesColumnsByTheProjectWithoutMarkingTheSheetChanged) {
  TProjectOptions& project = host.ProjectOptions();
  // The defaults (1 to 11 in the default order) move nothing.
  page.UpdateShow();
  EXPECT_EQ(page.Core().F_WS_Col_Money, tscMoney);
  EXPECT_FALSE(Grid().VRX_GridChanged);

  project.SetSheets_UserColIdx_Money(1);
  project.SetSheets_UserColIdx_Date(8);
  project.SetSheets_ColVisi_Comments(false);
  page.UpdateShow();
  const TTimeSheetCore& s = page.Core();
  EXPECT_EQ(s.F_WS_Col_Money, 0);
  EXPECT_EQ(Grid().Cells(0, 0), u"Money");
  EXPECT_EQ(s.F_WS_Col_Date__Calc, 7);
  EXPECT_FALSE(Grid().VRX_Columns().GetItem(s.F_WS_Col_Comment)->Visible);
  EXPECT_LT(Grid().ColWidths(s.F_WS_Col_Comment), 1);
  EXPECT_FALSE(Grid().VRX_GridChanged);

  // Two columns asking for the same place: the first in column order wins.
  TFrameTimeSheet other(host, nullptr);
  for (Integer c = 0; c < kTimeSheetColCount; ++c)
    project.SetSheets_UserColIdx(TProjectSheetColumn(c), c + 1);
  project.SetSheets_UserColIdx_Task(1);
  other.sgTimeSheet()->VRX_GridChanged = true;
  other.UpdateShow();
  EXPECT_EQ(other.Core().F_WS_Col_Date__Calc, 0);
  EXPECT_EQ(other.Core().F_WS_Col_Task, tscTask);
  EXPECT_TRUE(other.sgTimeSheet()->VRX_GridChanged);
  // Draw mode follows the program option.
  host.RecColorSys = u"OneColor";
  other.UpdateShow();
  EXPECT_EQ(other.sgTimeSheet()->VRX_DrawMode, TvrGridDrawMode::gdmBasic);
}

TEST_F(TimeSheetPageTest, ProjectLoadedSelectsTheFirstShownCell) {
  FillRows(3);
  page.UpdateShow();  // the date column is hidden by default
  Grid().VRX_SelectCellEx(4, 3);
  page.show();
  page.UpdateProjectLoaded();
  EXPECT_EQ(Grid().Row(), 1);
  EXPECT_EQ(Grid().Col(), page.Core().F_WS_Col_Start);
}

TEST_F(TimeSheetPageTest, RightClickSelectsTheDataCellAndOpensTheSheetMenu) {
  FillRows(3);
  Grid().resize(800, 300);
  Grid().VRX_SelectCellEx(1, 1);
  const QRect cell = Grid().CellRect(2, 3);
  page.sgTimeSheetMouseDown(Qt::RightButton, cell.center(), QPoint(500, 400));
  EXPECT_EQ(Grid().Col(), 2);
  EXPECT_EQ(Grid().Row(), 3);
  ASSERT_EQ(host.Popups.size(), 1u);
  EXPECT_EQ(host.Popups[0], QPoint(500, 400));
  // On the caption row the selection stays.
  page.sgTimeSheetMouseDown(Qt::RightButton, Grid().CellRect(1, 0).center(), QPoint(1, 2));
  EXPECT_EQ(Grid().Row(), 3);
  EXPECT_EQ(host.Popups.size(), 2u);
  page.sgTimeSheetMouseDown(Qt::LeftButton, cell.center(), QPoint(1, 2));
  EXPECT_EQ(host.Popups.size(), 2u);
}

TEST_F(TimeSheetPageTest, SelectingACellRefreshesTheFrontWindow) {
  FillRows(2);
  const Integer before = host.ConfigActionsCalls;
  Grid().VRX_SelectCellEx(page.Core().F_WS_Col_Comment, 2);
  EXPECT_EQ(host.ConfigActionsCalls, before + 1);
  EXPECT_GE(host.StatusBarUpdates, 1);
  EXPECT_TRUE(page.CanOpenCelEditor());
  Grid().VRX_SelectCellEx(page.Core().F_WS_Col_Task, 2);
  EXPECT_FALSE(page.CanOpenCelEditor());
}

TEST_F(TimeSheetPageTest, LeavingANewTaskAddsItToTheProjectAndTheValueList) {
  FillRows(2);
  TStringList& tasks = host.ProjectOptions().Tasks();
  tasks.Clear();
  tasks.Add(u"Design");
  tasks.Add(u"Review");
  const Integer task = page.Core().F_WS_Col_Task;
  Grid().VRX_SelectCellEx(task, 1);
  Grid().SetCells(task, 1, u"Testing");
  Grid().VRX_SelectCellEx(task, 2);
  EXPECT_GE(IndexOfInStrList(tasks, u"Testing"), 0);
  const String list = Grid().VRX_Columns().GetItem(task)->ValueCommaSepList;
  EXPECT_NE(list.find(u"Testing"), String::npos);
  EXPECT_NE(list.find(u"|"), String::npos);
  // Leaving a known task changes nothing.
  const Integer count = tasks.Count();
  Grid().VRX_SelectCellEx(task, 1);
  EXPECT_EQ(tasks.Count(), count);
}

TEST_F(TimeSheetPageTest, CommentEditorOkStoresTheTextAndCancelKeepsIt) {
  FillRows(1);
  const Integer col = page.Core().F_WS_Col_Comment;
  Grid().VRX_SelectCellEx(col, 1);
  Grid().VRX_GridChanged = false;
  auto answer = [](bool AOk, const QString& AText) {
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<TvrStrEditorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Cell"));
      dialog->memEditor()->setPlainText(AText);
      if (AOk)
        dialog->accept();
      else
        dialog->reject();
    });
  };
  answer(false, QStringLiteral("ignored"));
  page.OpenCellEditor();
  EXPECT_EQ(Grid().Cells(col, 1), u"row 1");
  EXPECT_FALSE(Grid().VRX_GridChanged);
  answer(true, QStringLiteral("first\nsecond"));
  page.OpenCellEditor();
  EXPECT_EQ(Grid().Cells(col, 1), u"first\r\nsecond");
  EXPECT_TRUE(Grid().VRX_GridChanged);
  EXPECT_GT(Grid().RowHeights(1), Grid().DefaultRowHeight());
}

TEST_F(TimeSheetPageTest, DateAndTimeColumnsFitTodaysTexts) {
  // Empty columns are as wide as today's texts: a date, and an afternoon time with its PM.
  const Integer date =
      StrToInt(page.sgTimeSheetColumnsDateGetAutoWidth(page.Core().F_WS_Col_Date__Calc).substr(0, 2));
  const String start = page.sgTimeSheetColumnsStartEndOnGetAutoWidth(page.Core().F_WS_Col_Start);
  EXPECT_EQ(start.back(), u'+');
  EXPECT_GT(StrToInt(start.substr(0, start.size() - 1)), date);
  const Integer width = StrToInt(start.substr(0, start.size() - 1));
  for (StringView text : {u"3/5/2024 4:48:00 AM", u"3/5/2024 7:12:00 PM"})
    EXPECT_GE(width, Grid().VRX_GetWidestStrDrawCol(page.Core().F_WS_Col_Start, {String(text)}));
}

// A week read from a file counts each day as Calculate counts it at once: the evening period that
// runs past midnight is cut there, so that Wednesday holds its 4:30 and Thursday its night hours.
TEST_F(TimeSheetPageTest, AnImportGivesTheDayTotalsOfCalculate) {
  test::ScratchDir dir;
  test::ScratchDir::Write(dir / u"week.csv",
                          "Start,End,Task / Group\r\n"
                          "12/1/2026 9:00 AM,12/1/2026 5:00 PM,Build\r\n"
                          "12/2/2026 7:00 AM,12/2/2026 9:30 AM,Build\r\n"
                          "12/2/2026 10:00 PM,12/3/2026 1:30 AM,Support\r\n"
                          "12/3/2026 9:00 AM,12/3/2026 12:00 PM,Build\r\n");
  TFakeFileDialogScope dialogs;
  TFakeMessageBoxScope boxes;
  dialogs.Fake().QueueChoose(dir / u"week.csv");
  ASSERT_TRUE(page.ImportFrameContentData());
  const TTimeSheetCore& core = page.Core();
  const auto column = [&](Integer ACol) {
    std::vector<String> texts;
    for (Integer r = Grid().FixedRows(); r < Grid().RowCount(); ++r) texts.push_back(Grid().Cells(ACol, r));
    return texts;
  };
  const std::vector<Integer> computed = {
      core.F_WS_Col_Date__Calc,     core.F_WS_Col_Used,  core.F_WS_Col_UsedDailyTotal,  core.F_WS_Col_Time,
      core.F_WS_Col_TimeDailyTotal, core.F_WS_Col_Money, core.F_WS_Col_MoneyDailyTotal, core.F_WS_Col_Task};
  std::vector<std::vector<String>> imported;
  for (Integer c : computed) imported.push_back(column(c));
  EXPECT_EQ(column(core.F_WS_Col_UsedDailyTotal),
            (std::vector<String>{u"08:00:00", u"", u"04:30:00", u"", u"04:30:00"}));
  EXPECT_EQ(column(core.F_WS_Col_Task),
            (std::vector<String>{u"Build", u"Build", u"Support", u"Support", u"Build"}));
  EXPECT_DOUBLE_EQ(page.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalDays, 3);
  EXPECT_TRUE(boxes.Fake().Shown().empty());

  ASSERT_TRUE(CalculateData(page.Core(), true, true));
  for (size_t i = 0; i < computed.size(); ++i) EXPECT_EQ(column(computed[i]), imported[i]) << computed[i];
}

TEST_F(TimeSheetPageTest, ColumnCaptionsAreTranslated) {
  test::ScratchDir dir;
  test::ScratchDir::Write(
      dir / u"trans/de/UTF8_program.ini",
      "\xEF\xBB\xBF[StrsGui__FrontMain_TimeSheet]\r\nsgTimeSheet.Columns[\"money\"]=Betrag\r\n");
  TvrlgLanguageController controller;
  controller.Config_WorkRoot(dir.Slashed() + u"trans");
  controller.Config_ControllerAsGlobalDefault();
  page.LanguageCulture_SetNativeOnce_GUI();
  TMemIniFile& native =
      controller.TranslationDoc(controller.EnsureCacheTrans(u"en-us|UTF8_program.ini", lgotGet));
  EXPECT_EQ(native.ReadString(u"StrsGui__FrontMain_TimeSheet", u"sgTimeSheet.Columns[\"task\"]", u""),
            u"Task / Group");
  controller.Config_Language_Primary(u"de", false);
  page.LanguageCulture_LoadCurrent_GUI();
  EXPECT_EQ(Grid().Cells(page.Core().F_WS_Col_Money, 0), u"Betrag");
  EXPECT_EQ(Grid().Cells(page.Core().F_WS_Col_Task, 0), u"Task / Group");
}

TEST_F(TimeSheetPageTest, Screenshot) {
  FillRows(12);
  page.resize(1000, 330);
  page.UpdateShow();
  page.show();
  const QImage shot = page.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QStringLiteral(HV_BUILD_DIR "/timesheet-page.png")));
}

// A time sheet in a window between a tab bar and another control, used with keys and clicks as a
// person would: whatever is typed must be in the cells, the file and the sheet loaded again.
class TimeSheetTypingTest : public ::testing::Test {
 protected:
  TimeSheetTypingTest() {
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 5)));
    host.ProjectOptions().SetProjectPathName(dir / u"proj.hvp");
    std::filesystem::create_directory(ToPath(dir / u"proj"));
    auto* layout = new QVBoxLayout(&window);
    tabs = new TTabControl(&window);
    tabs->addTab(QStringLiteral("Sheet"));
    tabs->addTab(QStringLiteral("Notes"));
    tabs->OnChange = [this](QObject*) { page->setVisible(tabs->TabIndex() == 0); };
    page = new TFrameTimeSheet(host, &window);
    page->ProjectFileData().Name = u"t.gtx";
    other = new QLineEdit(&window);
    layout->addWidget(tabs);
    layout->addWidget(page, 1);
    layout->addWidget(other);
    window.resize(1200, 400);
    page->UpdateShow();
    page->show();
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    page->UpdateProjectLoaded();
  }
  ~TimeSheetTypingTest() override { SetClock(std::move(previousClock)); }

  TvrStringGrid& Grid() { return *page->sgTimeSheet(); }
  const TTimeSheetCore& Sheet() { return page->Core(); }
  TInplaceEdit* Editor() { return Grid().InplaceEditor(); }
  bool EditorOpen() { return Editor() && !Editor()->isHidden(); }
  // Each key goes to whatever has the focus, as on a keyboard.
  void Type(const QString& AText) {
    for (QChar ch : AText) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  }
  void Press(Qt::Key AKey, Integer ATimes = 1) {
    for (Integer i = 0; i < ATimes; ++i) QTest::keyClick(QApplication::focusWidget(), AKey);
  }
  void ClickCell(Integer ACol, Integer ARow) {
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(ACol, ARow).center());
  }
  void ClickTab(int AIndex) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(AIndex).center()); }
  std::vector<String> Typed(TvrStringGrid& AGrid, Integer ARow) {
    const TTimeSheetCore& s = Sheet();
    return {AGrid.Cells(s.F_WS_Col_Start, ARow), AGrid.Cells(s.F_WS_Col_End, ARow),
            AGrid.Cells(s.F_WS_Col_Task, ARow), AGrid.Cells(s.F_WS_Col_Comment, ARow)};
  }

  std::unique_ptr<IClock> previousClock;
  test::ScratchDir dir;
  TFakePageHost host;
  QWidget window;
  TTabControl* tabs;
  TFrameTimeSheet* page;
  QLineEdit* other;
};

TEST_F(TimeSheetTypingTest, RowsTypedWithKeysAreKeptInTheCellsAndTheFile) {
  ASSERT_TRUE(Grid().hasFocus());
  ASSERT_EQ(Grid().Col(), Sheet().F_WS_Col_Start);
  Type(QStringLiteral("3/5/2024 8:00:00 AM"));
  Press(Qt::Key_Right);  // at the end of the text the arrow goes to the next cell
  Type(QStringLiteral("3/5/2024 12:30:00 PM"));
  Press(Qt::Key_Right, Sheet().F_WS_Col_Task - Sheet().F_WS_Col_End);
  ASSERT_EQ(Grid().Col(), Sheet().F_WS_Col_Task);
  Type(QStringLiteral("Design"));
  Press(Qt::Key_Right);
  Type(QStringLiteral("Hello"));
  EXPECT_TRUE(window.grab().save(QStringLiteral(HV_BUILD_DIR "/timesheet-typing.png")));
  EXPECT_EQ(Typed(Grid(), 1),
            (std::vector<String>{u"3/5/2024 8:00:00 AM", u"3/5/2024 12:30:00 PM", u"Design", u"Hello"}));

  // Down on the last row that holds text appends a row and goes on editing there.
  Press(Qt::Key_Down);
  EXPECT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_EQ(Grid().Col(), Sheet().F_WS_Col_Comment);
  Type(QStringLiteral("Second"));
  EXPECT_TRUE(EditorOpen());
  // Enter closes the editor and stays in the cell.
  Press(Qt::Key_Return);
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(Grid().Row(), 2);
  // Home goes back to Start, the first column shown: the date column before it is hidden.
  ASSERT_FALSE(Grid().VRX_Columns().GetItem(Sheet().F_WS_Col_Date__Calc)->Visible);
  Press(Qt::Key_Home);
  ASSERT_EQ(Grid().Col(), Sheet().F_WS_Col_Start);
  Type(QStringLiteral("3/5/2024 1:00:00 PM"));
  Press(Qt::Key_Right);
  Type(QStringLiteral("3/5/2024 2:15:00 PM"));
  // Tab goes on to the task; the editor closes and the cell keeps the text.
  Press(Qt::Key_Tab);
  EXPECT_TRUE(Grid().hasFocus());
  EXPECT_EQ(Grid().Col(), Sheet().F_WS_Col_Task);
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(Grid().Cells(Sheet().F_WS_Col_End, 2), u"3/5/2024 2:15:00 PM");
  // Down on an empty last row adds nothing.
  ClickCell(Sheet().F_WS_Col_Task, 2);
  Type(QStringLiteral("Review"));
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  EXPECT_EQ(Grid().RowCount(), 4);
  EXPECT_EQ(Grid().Row(), 3);
  EXPECT_TRUE(Grid().VRX_GridChanged);

  ASSERT_TRUE(page->SaveFrameContentData());
  TFrameTimeSheet again(host, nullptr);
  again.ProjectFileData().Name = u"t.gtx";
  again.LoadFrameContentData();
  for (Integer r = 1; r <= 2; ++r) EXPECT_EQ(Typed(*again.sgTimeSheet(), r), Typed(Grid(), r)) << r;
  EXPECT_EQ(Typed(*again.sgTimeSheet(), 2),
            (std::vector<String>{u"3/5/2024 1:00:00 PM", u"3/5/2024 2:15:00 PM", u"Review", u"Second"}));
}

TEST_F(TimeSheetTypingTest, LeavingTheCellBeingEditedKeepsTheTextAndClosesTheEditor) {
  const Integer comment = Sheet().F_WS_Col_Comment, task = Sheet().F_WS_Col_Task;
  // A click on another control.
  ClickCell(comment, 1);
  Type(QStringLiteral("Hello"));
  ASSERT_TRUE(EditorOpen());
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(Grid().Cells(comment, 1), u"Hello");

  // A click on another tab hides the page; coming back shows no stale editor.
  ClickCell(task, 1);
  Type(QStringLiteral("Design"));
  ASSERT_TRUE(EditorOpen());
  ClickTab(1);
  ASSERT_FALSE(page->isVisible());
  ClickTab(0);
  ASSERT_TRUE(page->isVisible());
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(Grid().Cells(task, 1), u"Design");

  // Back in the grid, a key starts a new edit of the current cell.
  Grid().setFocus();
  Type(QStringLiteral("Build"));
  EXPECT_EQ(Grid().Cells(task, 1), u"Build");

  // Closing the page while a cell is being edited saves what was typed.
  ClickCell(comment, 1);
  Type(QStringLiteral("Bye"));
  ASSERT_TRUE(EditorOpen());
  ASSERT_TRUE(page->SaveFrameContentData());
  delete page;
  TFrameTimeSheet again(host, nullptr);
  again.ProjectFileData().Name = u"t.gtx";
  again.LoadFrameContentData();
  EXPECT_EQ(again.sgTimeSheet()->Cells(comment, 1), u"Bye");
  EXPECT_EQ(again.sgTimeSheet()->Cells(task, 1), u"Build");
}

// Escape takes back what was typed into a cell, and with it the change: a sheet that was saved
// stays so, and one changed before keeps that change.
TEST_F(TimeSheetTypingTest, EscapeInACellTakesBackTheChangeWithTheText) {
  const Integer task = Sheet().F_WS_Col_Task;
  ClickCell(task, 1);
  Type(QStringLiteral("Design"));
  Press(Qt::Key_Return);
  ASSERT_TRUE(page->SaveFrameContentData());
  page->UpdateFrameMetaData();
  ASSERT_FALSE(page->ProjectFileData().ContentChanged);
  for (const bool changedBefore : {false, true}) {
    SCOPED_TRACE(changedBefore ? "changed before" : "saved");
    Grid().VRX_GridChanged = changedBefore;
    Press(Qt::Key_F2);
    ASSERT_TRUE(EditorOpen());
    Type(QStringLiteral("zz"));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(Grid().Cells(task, 1), u"Design");
    page->UpdateFrameMetaData();
    EXPECT_EQ(page->ProjectFileData().ContentChanged, changedBefore);
  }
}

// Tab and Shift+Tab go to the next and previous cell that takes typing, row by row, whether a cell
// is being edited or not; the calculated columns between them are passed over. Before the first
// such cell and after the last one they leave the sheet.
TEST_F(TimeSheetTypingTest, TabGoesFromTypedCellToTypedCellRowByRow) {
  const TTimeSheetCore& s = Sheet();
  for (const Integer c : {s.F_WS_Col_Used, s.F_WS_Col_Money})
    ASSERT_TRUE(Grid().VRX_Columns().GetItem(c)->Visible);
  ASSERT_EQ(Grid().Col(), s.F_WS_Col_Start);
  Type(QStringLiteral("3/5/2024 8:00:00 AM"));
  Press(Qt::Key_Tab);
  Type(QStringLiteral("3/5/2024 12:30:00 PM"));
  Press(Qt::Key_Tab);
  Type(QStringLiteral("abc"));
  Press(Qt::Key_Tab);
  Type(QStringLiteral("def"));
  EXPECT_EQ(Typed(Grid(), 1),
            (std::vector<String>{u"3/5/2024 8:00:00 AM", u"3/5/2024 12:30:00 PM", u"abc", u"def"}));
  // From the last typed cell of a row to the first of the next.
  Press(Qt::Key_Return);
  Press(Qt::Key_Down);
  Press(Qt::Key_Up);
  ASSERT_EQ(Grid().RowCount(), 3);
  Press(Qt::Key_Tab);
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_EQ(Grid().Col(), s.F_WS_Col_Start);
  Type(QStringLiteral("3/5/2024 1:00:00 PM"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Grid().Row(), 1);
  EXPECT_EQ(Grid().Col(), s.F_WS_Col_Comment);
  EXPECT_EQ(Grid().Cells(s.F_WS_Col_Start, 2), u"3/5/2024 1:00:00 PM");
  const struct {
    Qt::Key Key;
    Integer Row, Col;
  } steps[] = {{Qt::Key_Backtab, 1, s.F_WS_Col_Task},
               {Qt::Key_Backtab, 1, s.F_WS_Col_End},
               {Qt::Key_Backtab, 1, s.F_WS_Col_Start},
               {Qt::Key_Tab, 1, s.F_WS_Col_End},
               {Qt::Key_Tab, 1, s.F_WS_Col_Task}};
  for (const auto& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.Key,
                    step.Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(Grid().Row(), step.Row);
    EXPECT_EQ(Grid().Col(), step.Col);
    EXPECT_TRUE(Grid().hasFocus());
  }

  // The ends leave the sheet, as Tab leaves other controls.
  ClickCell(s.F_WS_Col_Start, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(Grid().isAncestorOf(QApplication::focusWidget()) || Grid().hasFocus());
  ClickCell(s.F_WS_Col_Comment, 2);
  Type(QStringLiteral("last"));
  ASSERT_TRUE(EditorOpen());
  Press(Qt::Key_Tab);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(Grid().Cells(s.F_WS_Col_Comment, 2), u"last");
  EXPECT_EQ(Grid().RowCount(), 3);
}

// A comment longer than its column is wrapped: its row takes the lines as they are typed, the editor
// as tall as the row, and keeps them when Return ends the edit in the cell.
TEST_F(TimeSheetTypingTest, ACommentRowGrowsToItsLinesAsTheyAreTyped) {
  const Integer comment = Sheet().F_WS_Col_Comment;
  window.resize(700, 400);
  QApplication::processEvents();
  const QString text = QStringLiteral("Call with the client about the budget of the second phase");
  ASSERT_GT(Grid().fontMetrics().horizontalAdvance(text), 2 * Grid().ColWidths(comment))
      << "three lines at least";
  const int threeLines = 3 * Grid().fontMetrics().lineSpacing();
  Press(Qt::Key_End);  // the comment column lies beyond the window's width
  ASSERT_EQ(Grid().Col(), comment);
  Type(text);
  ASSERT_TRUE(EditorOpen());
  EXPECT_GE(Grid().RowHeights(1), threeLines);
  EXPECT_EQ(Editor()->geometry(), Grid().CellRect(comment, 1));
  auto* field = Editor()->findChild<QPlainTextEdit*>();
  ASSERT_TRUE(field);
  EXPECT_EQ(field->verticalScrollBar()->value(), 0) << "the first line shows";

  Press(Qt::Key_Return);
  EXPECT_FALSE(EditorOpen());
  EXPECT_EQ(Grid().Cells(comment, 1), text.toStdU16String());
  EXPECT_EQ((std::pair{Grid().Col(), Grid().Row()}), (std::pair{comment, 1}));
  EXPECT_GE(Grid().RowHeights(1), threeLines);
  // A text typed over it takes one line; Escape gives the comment back with its lines.
  Type(QStringLiteral("x"));
  EXPECT_LT(Grid().RowHeights(1), 2 * Grid().fontMetrics().lineSpacing());
  Press(Qt::Key_Escape);
  EXPECT_EQ(Grid().Cells(comment, 1), text.toStdU16String());
  EXPECT_GE(Grid().RowHeights(1), threeLines);
}

// Scrolled sideways and down in a small window, the sheet comes back whole when the window grows.
TEST_F(TimeSheetTypingTest, GrowingTheWindowBringsBackWhatWasScrolledAway) {
  const Integer start = Sheet().F_WS_Col_Start;
  Grid().SetRowCount(25);
  window.resize(500, 400);
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(Grid().Col(), Sheet().F_WS_Col_Comment);
  ASSERT_EQ(Grid().Row(), 24);
  ASSERT_TRUE(Grid().CellRect(start, 24).isEmpty());
  ASSERT_GT(Grid().TopRow(), 1);

  window.resize(1400, 800);
  QApplication::processEvents();
  EXPECT_EQ(Grid().LeftCol(), 0);
  EXPECT_EQ(Grid().TopRow(), 1);
  EXPECT_FALSE(Grid().CellRect(start, 1).isEmpty());
  // The columns fill the width: the comment column ends at the right edge, its line and one more.
  const QRect comment = Grid().CellRect(Sheet().F_WS_Col_Comment, 1);
  EXPECT_EQ(comment.right() + 1 + 2 * Grid().GridLineWidth(), Grid().ClientWidth());
  EXPECT_TRUE(window.grab().save(QStringLiteral(HV_BUILD_DIR "/timesheet-grown.png")));
}

// At the main window's smallest width the columns do not fit: the comment column keeps its caption
// and the sheet scrolls sideways, with the keys and with the scroll bar.
TEST_F(TimeSheetTypingTest, AtTheSmallestWidthTheCommentCellIsReachedAndShown) {
  const Integer start = Sheet().F_WS_Col_Start, comment = Sheet().F_WS_Col_Comment;
  window.resize(500, 400);
  QApplication::processEvents();
  const int caption = QFontMetrics(Grid().font()).horizontalAdvance(QStringLiteral("Comment"));
  EXPECT_GT(Grid().ColWidths(comment), caption);
  QScrollBar* bar = Grid().horizontalScrollBar();
  EXPECT_TRUE(bar->isVisible());

  Press(Qt::Key_Right, comment - start);
  ASSERT_EQ(Grid().Col(), comment);
  const QRect cell = Grid().CellRect(comment, 1);
  ASSERT_FALSE(cell.isEmpty());
  EXPECT_GE(cell.left(), 0);
  EXPECT_LE(cell.right(), Grid().ClientWidth() - 1);
  QApplication::processEvents();  // the bar follows from the event loop
  EXPECT_EQ(bar->value(), Grid().LeftCol());
  Type(QStringLiteral("Late"));
  EXPECT_EQ(Grid().Cells(comment, 1), u"Late");
  EXPECT_TRUE(window.grab().save(QStringLiteral(HV_BUILD_DIR "/timesheet-narrow.png")));

  // The bar's left arrow scrolls back to Start.
  for (int i = 0; i < kTimeSheetColCount && bar->value() > bar->minimum(); ++i)
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(4, bar->height() / 2));
  EXPECT_EQ(Grid().LeftCol(), bar->minimum());
  EXPECT_FALSE(Grid().CellRect(start, 1).isEmpty());
}

// A sheet added to a running project, as File > New does it: shown without a project load.
TEST_F(TimeSheetTypingTest, ASheetShownForTheFirstTimeTakesTypingInTheFirstStartCell) {
  page->hide();
  auto* added = new TFrameTimeSheet(host, &window);
  window.layout()->addWidget(added);
  added->UpdateShow();
  added->show();
  QApplication::processEvents();
  TvrStringGrid& g = *added->sgTimeSheet();
  const TTimeSheetCore& s = added->Core();
  EXPECT_EQ(g.Col(), s.F_WS_Col_Start);
  EXPECT_EQ(g.Row(), 1);
  Type(QStringLiteral("3/5/2024 8:00:00 AM"));
  EXPECT_EQ(g.Cells(s.F_WS_Col_Start, 1), u"3/5/2024 8:00:00 AM");
  Press(Qt::Key_Return);

  // A column hidden under the current cell takes it to the next shown one.
  host.ProjectOptions().SetSheets_ColVisi_Start(false);
  added->UpdateShow();
  EXPECT_EQ(g.Col(), s.F_WS_Col_End);
  host.ProjectOptions().SetSheets_ColVisi_Start(true);
  added->UpdateShow();
}

// Ctrl+Home and Ctrl+End go to the sheet's first and last shown cells: the date column before
// Start is hidden.
TEST_F(TimeSheetTypingTest, CtrlHomeAndCtrlEndReachTheFirstAndLastShownCells) {
  ASSERT_FALSE(Grid().VRX_Columns().GetItem(Sheet().F_WS_Col_Date__Calc)->Visible);
  Grid().SetRowCount(6);
  ClickCell(Sheet().F_WS_Col_Task, 3);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Grid().Col(), Sheet().F_WS_Col_Start);
  EXPECT_EQ(Grid().Row(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Grid().Col(), Sheet().F_WS_Col_Comment);
  EXPECT_EQ(Grid().Row(), 5);
  // The comment column last: Ctrl+End stops at Task, the last one shown.
  host.ProjectOptions().SetSheets_ColVisi_Comments(false);
  page->UpdateShow();
  ClickCell(Sheet().F_WS_Col_End, 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Grid().Col(), Sheet().F_WS_Col_Task);
  EXPECT_EQ(Grid().Row(), 5);
}

// The menu key and Shift+F10 open the sheet menu at the current cell, as does the request the
// system sends for the menu key; in the cell editor they are the editor's.
TEST_F(TimeSheetTypingTest, MenuKeysOpenTheSheetMenuAtTheCurrentCell) {
  Grid().SetRowCount(40);
  ClickCell(Sheet().F_WS_Col_Task, 2);
  host.Popups.clear();
  const auto atCell = [this] {
    const QRect cell = Grid().CellRect(Grid().Col(), Grid().Row());
    EXPECT_FALSE(cell.isEmpty());
    return Grid().viewport()->mapToGlobal(cell.center());
  };
  const auto keyboardRequest = [] {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(QApplication::focusWidget(), &request);
  };
  const auto menuKey = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu); };
  const auto shiftF10 = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier); };
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"menu key", menuKey}, {"Shift+F10", shiftF10}, {"keyboard request", keyboardRequest}};
  for (const auto& [name, open] : ways) {
    SCOPED_TRACE(name);
    host.Popups.clear();
    open();
    ASSERT_EQ(host.Popups.size(), 1u);
    EXPECT_EQ(host.Popups[0], atCell());
  }

  // A current cell scrolled out of view is brought back first.
  Grid().SetTopRow(30);
  ASSERT_TRUE(Grid().CellRect(Grid().Col(), 2).isEmpty());
  host.Popups.clear();
  shiftF10();
  ASSERT_EQ(host.Popups.size(), 1u);
  EXPECT_EQ(host.Popups[0], atCell());
  EXPECT_EQ(Grid().Row(), 2);

  // F10 alone, and the keys in the open cell editor, open nothing.
  host.Popups.clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  Type(QStringLiteral("Design"));
  ASSERT_TRUE(EditorOpen());
  shiftF10();
  menuKey();
  EXPECT_TRUE(host.Popups.empty());
  EXPECT_TRUE(EditorOpen());
}

// The running program with the real message box, answered with Enter as soon as it shows.
class SheetInProgramTest : public RunningProgramTest {
 protected:
  SheetInProgramTest() {
    previousBoxes = SetMessageBoxPresenter(std::make_unique<TQtMessageBoxPresenter>());
    front->show();
    front->activateWindow();
    Application_ProcessMessages();
    front->Flows().SelectTab(1);
    Application_ProcessMessages();
  }
  ~SheetInProgramTest() override { SetMessageBoxPresenter(std::move(previousBoxes)); }

  TFrameTimeSheet& Sheet() { return dynamic_cast<TFrameTimeSheet&>(*front->Flows().ActiveContentFrame()); }
  TvrStringGrid& Grid() { return *Sheet().sgTimeSheet(); }
  // Keys go to whatever has the focus; nothing having it loses them, as on a screen. A character
  // beyond ASCII arrives as a keyboard layout or input method hands it over: a key with its text.
  bool Type(const QString& AText) {
    for (QChar ch : AText) {
      if (!QApplication::focusWidget()) return false;
      if (ch.unicode() < 0x80)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), {});
    }
    return true;
  }
  // Types a start into the current cell and an end into the cell right of it, each closed with
  // Return; the end's cell stays current.
  bool TypePeriod(const char* AStart, const char* AEnd) {
    return TypePeriod(QString::fromLatin1(AStart), QString::fromLatin1(AEnd));
  }
  bool TypePeriod(const QString& AStart, const QString& AEnd) {
    if (!Type(AStart)) return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    if (!Type(AEnd)) return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return true;
  }
  // Alt+D opens the Data menu; Down goes to the item named AName, Return chooses it.
  static bool ChooseFromDataMenu(const QString& AName) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    for (int i = 0; i < 10 && !(menu->activeAction() && menu->activeAction()->objectName() == AName); ++i)
      QTest::keyClick(menu, Qt::Key_Down);
    if (!menu->activeAction() || menu->activeAction()->objectName() != AName) return false;
    QTest::keyClick(menu, Qt::Key_Return);
    Application_ProcessMessages();
    return true;
  }
  static void EnterOnNextBox() {
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
  }

  std::unique_ptr<IMessageBoxPresenter> previousBoxes;
};

TEST_F(SheetInProgramTest, TypingRightAfterTheErrorBoxOfCalculateCorrectsTheCell) {
  const Integer start = Sheet().Core().F_WS_Col_Start;
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  ASSERT_TRUE(Type(QStringLiteral("abc")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EnterOnNextBox();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  EXPECT_EQ(Grid().Selection(), (TGridRect{start, 1, start, 1}));
  EXPECT_TRUE(Type(QStringLiteral("3/8/2024 9:00:00 AM")));
  EXPECT_EQ(Grid().Cells(start, 1), u"3/8/2024 9:00:00 AM");

  // The bad cell is another one than the cell being edited: the keys go to the bad cell.
  const Integer end = Sheet().Core().F_WS_Col_End, comment = Sheet().Core().F_WS_Col_Comment;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  ASSERT_TRUE(Type(QStringLiteral("3/8/2024 11:00:00 AM")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  ASSERT_EQ(Grid().Row(), 2);
  ASSERT_TRUE(Type(QStringLiteral("xyz")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The comment column may lie beyond the window's width: the keys take the grid there.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  for (Integer i = 0; i < 20 && Grid().Col() != comment; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  ASSERT_EQ(Grid().Col(), comment);
  ASSERT_TRUE(Type(QStringLiteral("note")));
  EnterOnNextBox();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  EXPECT_EQ(Grid().Selection(), (TGridRect{start, 2, start, 2}));
  EXPECT_FALSE(Grid().CellRect(start, 2).isEmpty()) << "the bad cell is scrolled into sight";
  EXPECT_TRUE(Type(QStringLiteral("3/8/2024 1:00:00 PM")));
  EXPECT_EQ(Grid().Cells(start, 2), u"3/8/2024 1:00:00 PM");
  EXPECT_EQ(Grid().Cells(end, 1), u"3/8/2024 11:00:00 AM");
  EXPECT_EQ(Grid().Cells(comment, 1), u"note");
}

// An end typed that does not read is no running clock: the box names it as any unreadable cell,
// the end keeps its text while the box is up and after, and the correction typed next lands in it.
TEST_F(SheetInProgramTest, AnUnreadableEndIsNamedAndTheCorrectionLandsInIt) {
  const Integer start = Sheet().Core().F_WS_Col_Start, end = Sheet().Core().F_WS_Col_End;
  fakeClock->Set(EncodeDateTime(2024, 3, 8, 9, 19, 0, 0));  // before the start: no reversed period either
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  ASSERT_TRUE(Type(QStringLiteral("3/8/2024 11:00:00 AM")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  ASSERT_TRUE(Type(QStringLiteral("xyz")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  String endWhileShown;
  QStringList boxTexts;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    endWhileShown = Grid().Cells(end, 1);
    for (const QLabel* label : box->findChildren<QLabel*>()) boxTexts << label->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  // The end's place among the shown columns, as the box counts them.
  const QString named =
      QStringLiteral("Error occurred on row/col: 1/%1 with error: Value in cell is invalid.")
          .arg(Grid().VRX_GetVisibleIdxFromColIdx(end) + 1);
  EXPECT_TRUE(boxTexts.contains(named)) << boxTexts.join(u'\n').toStdString();
  EXPECT_EQ(endWhileShown, u"xyz");
  EXPECT_EQ(Grid().Cells(end, 1), u"xyz");
  EXPECT_EQ(Grid().Selection(), (TGridRect{end, 1, end, 1}));
  EXPECT_TRUE(Type(QStringLiteral("3/8/2024 12:30:00 PM")));
  EXPECT_EQ(Grid().Cells(end, 1), u"3/8/2024 12:30:00 PM");
  EXPECT_EQ(Grid().Cells(start, 1), u"3/8/2024 11:00:00 AM");
}

// What a box shows and which key answers it, from inside its own event loop.
struct BoxAnswer {
  QStringList texts;
  void Answer(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    QTimer::singleShot(0, [this, AKey, AModifiers] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      for (const QLabel* label : box->findChildren<QLabel*>()) texts << label->text();
      QTest::keyClick(box, AKey, AModifiers);
    });
  }
};

// Typing a year before 1900 gets the message that says so, not one about a reversed period.
TEST_F(SheetInProgramTest, APeriodIn1899IsToldAsADateBefore1900) {
  const Integer start = Sheet().Core().F_WS_Col_Start;
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  ASSERT_TRUE(TypePeriod("1/5/1899 9:00 AM", "1/5/1899 10:00 AM"));

  BoxAnswer box;
  box.Answer(Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  const QString told =
      QStringLiteral("Error occurred on row/col: 1/%1 with error: Dates before 1900 cannot be used.")
          .arg(Grid().VRX_GetVisibleIdxFromColIdx(start) + 1);
  EXPECT_EQ(box.texts.filter(QStringLiteral("Error occurred")), QStringList{told});
  EXPECT_EQ(Grid().Selection(), (TGridRect{start, 1, start, 1}));
}

// An end a century late: Calculate asks before it cuts the period into a row per day; No, and
// the habitual Return and Escape, leave the sheet as typed with the end cell selected.
TEST_F(SheetInProgramTest, CalculateAsksBeforeCuttingACenturyIntoDaysAndNoChangesNothing) {
  const Integer start = Sheet().Core().F_WS_Col_Start, end = Sheet().Core().F_WS_Col_End;
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  ASSERT_TRUE(TypePeriod("1/5/2026 10:00 AM", "1/5/2126 10:00 AM"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  TvrStatusBar& bar = *front->stbInfo();
  const String hours = bar.Panels(tspHours).Text;

  for (Qt::Key key : {Qt::Key_N, Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    BoxAnswer box;
    box.Answer(key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    Application_ProcessMessages();
    EXPECT_EQ(
        box.texts.filter(QStringLiteral("The period")),
        QStringList{QStringLiteral("The period on row 1, from 1/5/2026 10:00 AM to 1/5/2126 10:00 AM, covers "
                                   "36525 days. Split it into one row for each day?")});
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Grid().Cells(start, 1), u"1/5/2026 10:00 AM");
    EXPECT_EQ(Grid().Cells(end, 1), u"1/5/2126 10:00 AM");
    EXPECT_EQ(Grid().Selection(), (TGridRect{end, 1, end, 1}));
    EXPECT_EQ(bar.Panels(tspHours).Text, hours);
  }
  // The correction typed next lands in the end.
  EXPECT_TRUE(Type(QStringLiteral("1/5/2026 11:00 AM")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Grid().Cells(end, 1), u"1/5/2026 11:00 AM");
}

// Data > Merge chosen with the keys: the day's periods of two tasks are merged only after the
// question naming the task dropped; No (and Return and Escape) leaves the sheet as it was, Yes
// merges the day into the mergeable frames with its comments on rows tall enough to show them.
TEST_F(SheetInProgramTest, MergeChosenWithTheKeysAsksBeforeDroppingTasks) {
  TProjectOptions& project = Options().CurrentProject();
  project.WorkDayTimeZones().Add(u"5@08:00:00@12:00:00@10@True@");  // Fridays
  const TTimeSheetCore& core = Sheet().Core();
  TvrStringGrid& g = Grid();
  g.SetRowCount(3);
  g.SetCells(core.F_WS_Col_Start, 1, u"3/8/2024 9:00:00 AM");
  g.SetCells(core.F_WS_Col_End, 1, u"3/8/2024 10:00:00 AM");
  g.SetCells(core.F_WS_Col_Task, 1, u"Design");
  g.SetCells(core.F_WS_Col_Comment, 1, u"sketches");
  g.SetCells(core.F_WS_Col_Start, 2, u"3/8/2024 1:00:00 PM");
  g.SetCells(core.F_WS_Col_End, 2, u"3/8/2024 2:30:00 PM");
  g.SetCells(core.F_WS_Col_Task, 2, u"Review");
  g.SetCells(core.F_WS_Col_Comment, 2, u"notes");
  Sheet().UpdateShow();  // calculated quietly, as a sheet shows
  g.VRX_GridChanged = false;
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(core.F_WS_Col_Start, 1).center());
  const auto cells = [&g] {
    std::vector<String> all;
    for (Integer r = 0; r < g.RowCount(); ++r)
      for (Integer c = 0; c < g.ColCount(); ++c) all.push_back(g.Cells(c, r));
    return all;
  };
  const std::vector<String> before = cells();
  const auto chooseMerge = [] { return ChooseFromDataMenu(QStringLiteral("MI_Data_MergeEntries")); };
  const QStringList asked = {
      QStringLiteral("Some days have periods of different tasks; their merged rows will have no task. Tasks "
                     "dropped: \"Design\", \"Review\". Merge anyway?")};

  for (Qt::Key key : {Qt::Key_N, Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    BoxAnswer no;
    no.Answer(key);
    ASSERT_TRUE(chooseMerge());
    EXPECT_EQ(no.texts.filter(QStringLiteral("Tasks dropped")), asked);
    EXPECT_EQ(cells(), before);
    EXPECT_FALSE(g.VRX_GridChanged);
  }

  BoxAnswer yes;
  yes.Answer(Qt::Key_Y);
  ASSERT_TRUE(chooseMerge());
  EXPECT_EQ(yes.texts.filter(QStringLiteral("Tasks dropped")), asked);
  ASSERT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cells(core.F_WS_Col_Start, 1), u"3/8/2024 8:00:00 AM");
  EXPECT_EQ(g.Cells(core.F_WS_Col_End, 1), u"3/8/2024 10:30:00 AM");
  EXPECT_EQ(g.Cells(core.F_WS_Col_Task, 1), u"");
  EXPECT_EQ(g.Cells(core.F_WS_Col_Comment, 1), u"sketches\r\nnotes");
  EXPECT_TRUE(g.VRX_GridChanged);
  // Both lines of the comment show.
  EXPECT_GE(g.RowHeights(1), 2 * g.fontMetrics().lineSpacing());
}

// Calculate sorts whole rows and Repeat comments writes comments in: each row is then as tall as
// its own comment, both lines of a two-line comment show and a row of one line is not left tall.
TEST_F(SheetInProgramTest, RowsStayAsTallAsTheirCommentsAfterCalculateAndRepeatComments) {
  const TTimeSheetCore& core = Sheet().Core();
  TvrStringGrid& g = Grid();
  const char16_t* periods[][3] = {{u"3/8/2024 1:00:00 PM", u"3/8/2024 2:00:00 PM", u"two\r\nlines"},
                                  {u"3/8/2024 9:00:00 AM", u"3/8/2024 10:00:00 AM", u"one"},
                                  {u"3/8/2024 3:00:00 PM", u"3/8/2024 4:00:00 PM", u""}};
  g.SetRowCount(4);
  for (Integer r = 1; r <= 3; ++r) {
    g.SetCells(core.F_WS_Col_Start, r, periods[r - 1][0]);
    g.SetCells(core.F_WS_Col_End, r, periods[r - 1][1]);
    g.SetCells(core.F_WS_Col_Comment, r, periods[r - 1][2]);
  }
  g.VRX_ResizeRows(-1);
  const int twoLines = 2 * g.fontMetrics().lineSpacing();
  ASSERT_GE(g.RowHeights(1), twoLines);
  ASSERT_LT(g.RowHeights(2), twoLines);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(core.F_WS_Col_Start, 1).center());

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  ASSERT_EQ(g.Cells(core.F_WS_Col_Comment, 1), u"one") << "sorted";
  EXPECT_LT(g.RowHeights(1), twoLines);
  EXPECT_GE(g.RowHeights(2), twoLines);

  ASSERT_TRUE(ChooseFromDataMenu(QStringLiteral("MI_Data_FillComments")));
  ASSERT_EQ(g.Cells(core.F_WS_Col_Comment, 3), u"two\r\nlines");
  EXPECT_GE(g.RowHeights(3), twoLines);
}

// Rows typed out of order: the status bar shows after a tab switch, which recalculates quietly, the
// same totals as after Calculate, which sorts them first.
TEST_F(SheetInProgramTest, TheStatusBarShowsCalculatesTotalsForRowsOutOfOrder) {
  const Integer start = Sheet().Core().F_WS_Col_Start;
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  const char* periods[][2] = {{"3/2/2024 9:00 AM", "3/2/2024 11:00 AM"},
                              {"3/3/2024 9:00 AM", "3/3/2024 10:00 AM"},
                              {"3/3/2024 1:00 PM", "3/3/2024 4:00 PM"},
                              {"3/2/2024 1:00 PM", "3/2/2024 2:00 PM"}};
  for (const auto& period : periods) {
    ASSERT_TRUE(TypePeriod(period[0], period[1]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  }
  // The row below the last period, which the keys added, goes again.
  Grid().SetRowCount(5);
  TTabControl& tabs = *front->tcMain();
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
  ASSERT_EQ(front->Flows().Tabs().TabIndex(), 1);
  TvrStatusBar& bar = *front->stbInfo();
  EXPECT_EQ(bar.Panels(tspDays).Text, u" Total Days: 2 ");
  const std::vector<String> quiet = {bar.Panels(tspDays).Text, bar.Panels(tspHours).Text,
                                     bar.Panels(tspAverage).Text, bar.Panels(tspMoney).Text};

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  ASSERT_EQ(Grid().Cells(start, 2), u"3/2/2024 1:00:00 PM") << "sorted";
  EXPECT_EQ((std::vector<String>{bar.Panels(tspDays).Text, bar.Panels(tspHours).Text,
                                 bar.Panels(tspAverage).Text, bar.Panels(tspMoney).Text}),
            quiet);
}

// Periods typed with the keys count in the status bar as soon as each is complete, with the totals
// Calculate gives for them: one ended with Return, one whose end is left with a click. A start
// without an end counts nothing yet, and the keys typed after it still land in the cells.
TEST_F(SheetInProgramTest, TheStatusBarCountsEachPeriodAsSoonAsItIsTyped) {
  const Integer start = Sheet().Core().F_WS_Col_Start, end = Sheet().Core().F_WS_Col_End;
  TvrStatusBar& bar = *front->stbInfo();
  const auto totals = [&bar] {
    return std::vector<String>{bar.Panels(tspDays).Text, bar.Panels(tspHours).Text,
                               bar.Panels(tspAverage).Text, bar.Panels(tspMoney).Text};
  };
  const auto press = [](Qt::Key AKey) { QTest::keyClick(QApplication::focusWidget(), AKey); };
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  ASSERT_TRUE(TypePeriod("1/5/2026 9:00 AM", "1/5/2026 10:00 AM"));
  EXPECT_EQ(bar.Panels(tspDays).Text, u" Total Days: 1 ");
  EXPECT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 01:00:00 (1.00) ");

  press(Qt::Key_Down);
  press(Qt::Key_Left);
  ASSERT_TRUE(Type(QStringLiteral("1/6/2026 1:00 PM")));
  press(Qt::Key_Right);  // at the end of the text the arrow goes on to the end cell
  EXPECT_EQ(bar.Panels(tspDays).Text, u" Total Days: 1 ");
  ASSERT_TRUE(Type(QStringLiteral("1/6/2026 2:30 PM")));
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  EXPECT_EQ(Grid().Cells(start, 2), u"1/6/2026 1:00 PM");
  EXPECT_EQ(Grid().Cells(end, 2), u"1/6/2026 2:30 PM");
  EXPECT_EQ(bar.Panels(tspDays).Text, u" Total Days: 2 ");
  EXPECT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 02:30:00 (2.50) ");
  const std::vector<String> typed = totals();

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  EXPECT_EQ(totals(), typed);

  // Calculate counts a running period up to now; moving about keeps that count.
  fakeClock->Set(EncodeDateTime(2026, 1, 7, 10, 0, 0, 0));
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(end, 2).center());
  press(Qt::Key_Down);
  press(Qt::Key_Left);
  ASSERT_TRUE(Type(QStringLiteral("1/7/2026 9:00 AM")));
  press(Qt::Key_Return);
  EXPECT_EQ(totals(), typed);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  ASSERT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 03:30:00 (3.50) ");
  press(Qt::Key_Up);
  EXPECT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 03:30:00 (3.50) ");
}

// At the narrowest widths of the window the totals in the status bar stay whole: no panel's text is
// cut, and the money is there.
TEST_F(SheetInProgramTest, NarrowWindowsShowTheTotalsWhole) {
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                    Grid().CellRect(Sheet().Core().F_WS_Col_Start, 1).center());
  ASSERT_TRUE(TypePeriod("1/5/2026 9:00 AM", "1/5/2026 11:45 PM"));
  TvrStatusBar& bar = *front->stbInfo();
  for (const int width : {700, 500}) {
    SCOPED_TRACE(width);
    front->resize(width, 500);
    Application_ProcessMessages();
    ASSERT_EQ(front->width(), width);
    EXPECT_TRUE(bar.grab().save(QStringLiteral(HV_BUILD_DIR "/statusbar-%1.png").arg(width)));
    const QFontMetrics metrics = bar.fontMetrics();
    for (Integer p = 0; p < kTimeSheetStatusPanelCount; ++p) {
      const String& text = bar.Panels(p).Text;
      SCOPED_TRACE(ToQ(text).toStdString());
      if (text.empty()) continue;
      const QRect r = bar.GetPanelRect(p);
      EXPECT_GE(r.width(), metrics.horizontalAdvance(ToQ(text)) + 6);
      EXPECT_LE(r.right(), bar.width() - 1);
    }
    EXPECT_NE(bar.Panels(tspMoney).Text.find(u"$"), String::npos);
    EXPECT_NE(bar.Panels(tspHours).Text.find(u"14:45:00"), String::npos);
  }
}

// Table > Add row makes the new row's first cell that takes typing current (Start, also with the
// computed date column shown before it): what is typed next lands there, the row above keeps its
// cells, whether its cell was being edited or not.
TEST_F(SheetInProgramTest, AddRowTakesWhatIsTypedNextIntoTheNewRow) {
  Options().CurrentProject().SetSheets_ColVisi_Date(true);
  Sheet().UpdateShow();
  const TTimeSheetCore& core = Sheet().Core();
  const Integer start = core.F_WS_Col_Start, end = core.F_WS_Col_End, task = core.F_WS_Col_Task;
  const auto addRow = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    Application_ProcessMessages();
  };
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
  ASSERT_TRUE(TypePeriod("1/5/2026 9:00 AM", "1/5/2026 10:00 AM"));
  addRow();
  ASSERT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ((std::pair{Grid().Col(), Grid().Row()}), (std::pair{start, 2}));
  ASSERT_TRUE(TypePeriod("1/5/2026 11:00 AM", "1/5/2026 12:00 PM"));
  EXPECT_EQ(Grid().Cells(end, 1), u"1/5/2026 10:00 AM");
  EXPECT_EQ(Grid().Cells(start, 2), u"1/5/2026 11:00 AM");
  EXPECT_EQ(Grid().Cells(end, 2), u"1/5/2026 12:00 PM");

  // Added below the first row while its task is being typed.
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(task, 1).center());
  ASSERT_TRUE(Type(QStringLiteral("Design")));
  addRow();
  ASSERT_EQ(Grid().RowCount(), 4);
  EXPECT_EQ((std::pair{Grid().Col(), Grid().Row()}), (std::pair{start, 2}));
  ASSERT_TRUE(Type(QStringLiteral("1/5/2026 10:00 AM")));
  EXPECT_EQ(Grid().Cells(task, 1), u"Design");
  EXPECT_EQ(Grid().Cells(start, 2), u"1/5/2026 10:00 AM");
  EXPECT_EQ(Grid().Cells(start, 3), u"1/5/2026 11:00 AM");
}

// At a 1000-pixel window in the 12-hour form every start and end shows whole: a two-digit hour
// typed before any calculation, and every date, start and end the calculation writes, the part
// of a period after midnight included.
TEST_F(SheetInProgramTest, AtA1000PixelWindowEveryStartAndEndShowsWhole) {
  ASSERT_NE(LibFormatSettings().LongTimeFormat.find(u"AMPM"), String::npos) << "a 12-hour form";
  Options().CurrentProject().SetSheets_ColVisi_Date(true);
  Sheet().UpdateShow();
  front->resize(1000, 700);
  Application_ProcessMessages();
  TvrStringGrid& g = Grid();
  const Integer date = Sheet().Core().F_WS_Col_Date__Calc;
  const Integer start = Sheet().Core().F_WS_Col_Start, end = Sheet().Core().F_WS_Col_End;
  // The grid draws a text 2 pixels in from either side of its cell.
  const auto expectWhole = [&g](Integer ACol, Integer ARow) {
    const int need = g.fontMetrics().horizontalAdvance(ToQ(g.Cells(ACol, ARow)));
    EXPECT_LE(need, g.ColWidths(ACol) - 4)
        << "cell " << ACol << "/" << ARow << ": " << Utf16ToUtf8(g.Cells(ACol, ARow));
  };
  const auto press = [](Qt::Key AKey) { QTest::keyClick(QApplication::focusWidget(), AKey); };
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(start, 1).center());
  ASSERT_TRUE(Type(QStringLiteral("12/14/2026 9:00 AM")));
  press(Qt::Key_Return);
  press(Qt::Key_Right);
  ASSERT_TRUE(Type(QStringLiteral("12/14/2026 10:30:00 AM")));
  press(Qt::Key_Return);
  expectWhole(end, 1);
  press(Qt::Key_Down);
  press(Qt::Key_Left);
  ASSERT_TRUE(Type(QStringLiteral("12/14/2026 10:00 PM")));
  press(Qt::Key_Return);
  press(Qt::Key_Right);
  ASSERT_TRUE(Type(QStringLiteral("12/15/2026 1:30 AM")));
  press(Qt::Key_Return);

  EnterOnNextBox();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  ASSERT_EQ(g.RowCount(), 4);
  ASSERT_EQ(g.Cells(start, 3), u"12/15/2026 12:00:00 AM");
  for (Integer r = 1; r < g.RowCount(); ++r)
    for (Integer col : {date, start, end}) expectWhole(col, r);
}

// Starts and ends typed with the keys and calculated with Ctrl+Alt+C: an end without a time of day
// and 24:00 without a date are told in the import's words; no-break spaces, as locale libraries
// write them before AM/PM, are blanks; 24:00 after a date is the next day's midnight.
TEST_F(SheetInProgramTest, TypedEndsAreReadOrToldAsTheImportReadsThem) {
  fakeClock->Set(EncodeDateTime(2026, 12, 8, 18, 0, 0, 0));
  const Integer start = Sheet().Core().F_WS_Col_Start, end = Sheet().Core().F_WS_Col_End;
  const Integer used = Sheet().Core().F_WS_Col_Used;
  const struct {
    const char* label;
    const char16_t *start, *end;
    const char16_t* reason;  // Calculate's, nullptr: none
    const char16_t* shown;   // the end after Calculate, when it has no reason to tell
    const char16_t* used;
  } cases[] = {
      {"a date alone", u"12/1/2026 9:00 AM", u"12/1/2026", u"the end has no time of day", nullptr, nullptr},
      {"24:00 without a date", u"12/1/2026 9:00 AM", u"24:00", u"The date is missing", nullptr, nullptr},
      {"no-break spaces before AM and after the date", u"12/1/2026 9:00\u202FAM",
       u"\u00A012/1/2026\u00A011:30\u202FAM", nullptr, u"12/1/2026 11:30:00 AM", u"02:30:00"},
      {"the stored form between no-break spaces", u"12/1/2026 9:00 AM", u"\u00A02026-12-01\u00A011:30\u00A0",
       nullptr, u"12/1/2026 11:30:00 AM", u"02:30:00"},
      {"24:00 after a date", u"12/1/2026 9:00 AM", u"12/1/2026 24:00", nullptr, u"12/2/2026 12:00:00 AM",
       u"15:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(start, 1).center());
    ASSERT_TRUE(TypePeriod(QString::fromUtf16(c.start), QString::fromUtf16(c.end)));
    ASSERT_EQ(Grid().Cells(end, 1), c.end);
    BoxAnswer box;
    box.Answer(Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    Application_ProcessMessages();
    QStringList told;
    if (c.reason)
      told << QStringLiteral("Error occurred on row/col: 1/%1 with error: %2.")
                  .arg(Grid().VRX_GetVisibleIdxFromColIdx(end) + 1)
                  .arg(QString::fromUtf16(c.reason));
    EXPECT_EQ(box.texts.filter(QStringLiteral("Error occurred")), told);
    EXPECT_EQ(Grid().RowCount(), 2);
    if (c.reason) {
      EXPECT_EQ(Grid().Cells(end, 1), c.end) << "the told end keeps its text";
      EXPECT_EQ(Grid().Selection(), (TGridRect{end, 1, end, 1}));
    } else {
      EXPECT_EQ(Grid().Cells(start, 1), u"12/1/2026 9:00:00 AM");
      EXPECT_EQ(Grid().Cells(end, 1), c.shown);
      EXPECT_EQ(Grid().Cells(used, 1), c.used);
    }
  }
}

// Ctrl+V of rows with lines between them that hold no text, into a new sheet whose only row is
// empty: the pasted rows take that row's place, no line makes an empty row, and Calculate has
// nothing to tell.
TEST_F(SheetInProgramTest, CtrlVPutsRowsInPlaceOfTheOnlyEmptyRowAndBlankLinesMakeNone) {
  auto* clipboard = new TFakeClipboard;
  const test::ServiceSwap<IClipboard, SetClipboard> clipSwap{std::unique_ptr<IClipboard>(clipboard)};
  const TTimeSheetCore& core = Sheet().Core();
  const Integer end = core.F_WS_Col_End, used = core.F_WS_Col_Used;
  ASSERT_EQ(Grid().RowCount(), 2);
  const auto column = [&](Integer ACol) {
    std::vector<String> texts;
    for (Integer r = 1; r < Grid().RowCount(); ++r) texts.push_back(Grid().Cells(ACol, r));
    return texts;
  };
  clipboard->SetText(
      u"12/1/2026 9:00 AM,12/1/2026 11:00 AM\r\n\r\n \t\u00A0\r\n,,,\r\n"
      u"12/2/2026 9:00 AM,12/2/2026 10:30 AM\r\n\r\n");
  // A click on a cell other than the current one selects it without opening its editor, which
  // would take Ctrl+V for its own text.
  ASSERT_NE(Grid().Col(), end);
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(end, 1).center());
  ASSERT_EQ(QApplication::focusWidget(), &Grid());
  IdleNotifier().RunIdlePass();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  Application_ProcessMessages();
  EXPECT_EQ(column(end), (std::vector<String>{u"12/1/2026 11:00 AM", u"12/2/2026 10:30 AM"}));

  BoxAnswer box;
  box.Answer(Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  Application_ProcessMessages();
  EXPECT_EQ(box.texts.filter(QStringLiteral("Error occurred")), QStringList{});
  EXPECT_EQ(column(used), (std::vector<String>{u"02:00:00", u"01:30:00"}));
}

}  // namespace
}  // namespace hv
