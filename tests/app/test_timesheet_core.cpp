/*
 * Tests the time-sheet core against a fake page host, one fresh sheet per test. The tests cover
 * the eleven-column layout of a new sheet, the column index fields after a column is moved, and
 * task totals keyed by case-sensitive task names. They also cover how the running row, the last
 * active row and the next free row are found. Fill lays rows out below the caption row and writes
 * only start, end, task and comment.
 */
#include "app/timesheet_core.h"

#include "app/page_host.h"
#include "gui/controls/CvrStringGrid.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// A scratch sheet with its rows given as (start, end, task, comment); the other cells empty.
struct SheetRow {
  StringView Start, End, Task, Comment;
};

class TimeSheetCoreTest : public ::testing::Test {
 protected:
  // Row 0 stays the caption row and data rows start at 1, so the row count is one more than the
  // rows given; Fill with one row after four leaves two rows.
  void Fill(std::initializer_list<SheetRow> rows) {
    TvrStringGrid& g = sheet.Grid();
    g.SetRowCount(1 + Integer(rows.size()));
    Integer r = 1;
    for (const SheetRow& row : rows) {
      g.SetCells(sheet.F_WS_Col_Start, r, String(row.Start));
      g.SetCells(sheet.F_WS_Col_End, r, String(row.End));
      g.SetCells(sheet.F_WS_Col_Task, r, String(row.Task));
      g.SetCells(sheet.F_WS_Col_Comment, r, String(row.Comment));
      ++r;
    }
  }

  TFakePageHost host;
  TTimeSheetCore sheet{host};
};

TEST_F(TimeSheetCoreTest, NewSheetHasElevenNamedColumnsOneEmptyRowAndIsUnchanged) {
  TvrStringGrid& g = sheet.Grid();
  EXPECT_EQ(g.ColCount(), 11);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_FALSE(g.VRX_GridChanged);
  // Each column's name ID and its index field must follow the default column order.
  for (Integer c = 0; c < kTimeSheetColCount; ++c) {
    EXPECT_EQ(g.VRX_Columns().GetItem(c)->NameID(), String(kTimeSheetColNameIDs[c]));
    EXPECT_EQ(sheet.ColIndexField(TTimeSheetDefaultCol(c)), c);
  }
  EXPECT_EQ(g.Cells(sheet.F_WS_Col_Task, 0), u"Task / Group");
  EXPECT_EQ(g.VRX_Columns().GetItem(tscTask)->ValueCommaSepChar, u'|');
  // A row counts as empty whatever its computed cells hold.
  g.SetCells(sheet.F_WS_Col_Used, 1, u"01:00:00");
  EXPECT_TRUE(g.VRX_IsRowEmpty(1, true, TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmpty));
}

TEST_F(TimeSheetCoreTest, IndexFieldsFollowMovedColumns) {
  // The index fields are read again after the move: Money is at 0, Date__Calc is pushed to 1, and
  // MoneyDailyTotal keeps its default place.
  sheet.Grid().VRX_MoveColumn(tscMoney, 0);
  sheet.UpdateColumnsIndices();
  EXPECT_EQ(sheet.F_WS_Col_Money, 0);
  EXPECT_EQ(sheet.F_WS_Col_Date__Calc, 1);
  EXPECT_EQ(sheet.F_WS_Col_MoneyDailyTotal, tscDayMoney);
  EXPECT_EQ(sheet.Grid().Cells(0, 0), u"Money");
}

TEST_F(TimeSheetCoreTest, TaskTotalsAreToldApartByLetterCase) {
  TSumTotalsSheet& totals = sheet.WS_SumTotalsSheet();
  // The lookup adds an entry on first use and gives back the same entry on later calls, so the
  // count is two after three lookups.
  TSumTotals& lower = totals.GetSumTotalsByTask(u"design");
  lower.F_WS_TotalTime = 2;
  TSumTotals& upper = totals.GetSumTotalsByTask(u"Design");
  EXPECT_NE(&lower, &upper);
  EXPECT_EQ(upper.F_WS_TotalTime, 0);
  EXPECT_EQ(&totals.GetSumTotalsByTask(u"design"), &lower);
  EXPECT_EQ(totals.FByTaskList.Count(), 2);
  totals.GetSumTotalsBySheet().F_WS_TotalMoney = 5;
  totals.ClearAll();
  EXPECT_EQ(totals.FByTaskList.Count(), 0);
  EXPECT_EQ(totals.GetSumTotalsBySheet().F_WS_TotalMoney, 0);
}

TEST_F(TimeSheetCoreTest, RunningRowIsTheLastWithStartAndNoEnd) {
  // Row 3's start is padded and its end is blank, so it counts as running. Being later than row 1,
  // it is the row reported.
  Fill({{u"1/2/2024 08:00:00", u"", u"", u""},
        {u"1/2/2024 09:00:00", u"1/2/2024 10:00:00", u"", u""},
        {u" 1/2/2024 11:00:00 ", u"  ", u"", u""},
        {u"", u"", u"", u""}});
  EXPECT_EQ(sheet.GetLastWorkSheetRowWhereTimeStartedButNotStopped(), 3);
  sheet.Grid().SetRow(3);
  EXPECT_TRUE(sheet.CanStopClockOnRow());
  EXPECT_FALSE(sheet.CanStartClockOnRow());
  sheet.Grid().SetRow(4);
  EXPECT_TRUE(sheet.CanStartClockOnRow());
  EXPECT_FALSE(sheet.CanStopClockOnRow());
  // An end without a start is not a running row, so the answer is -1.
  Fill({{u"", u"1/2/2024 10:00:00", u"", u""}});
  EXPECT_EQ(sheet.GetLastWorkSheetRowWhereTimeStartedButNotStopped(), -1);
}

TEST_F(TimeSheetCoreTest, LastActiveRowSkipsBlankRowsAndTrimsThem) {
  // Row 2 holds only whitespace; it is trimmed to empty cells and skipped, leaving row 1.
  Fill({{u"1/2/2024 08:00:00", u"", u"", u""}, {u"", u"  ", u" ", u"\t"}});
  EXPECT_EQ(sheet.GetLastWorkSheetActiveRowAndTrimAllCells(), 1);
  EXPECT_EQ(sheet.Grid().Cells(sheet.F_WS_Col_End, 2), u"");
  EXPECT_EQ(sheet.Grid().Cells(sheet.F_WS_Col_Comment, 2), u"");
  Fill({{u"", u"", u"", u""}});
  EXPECT_EQ(sheet.GetLastWorkSheetActiveRowAndTrimAllCells(), -1);
}

TEST_F(TimeSheetCoreTest, NewRowAfterLastActiveRow) {
  // The only data row is empty: that row.
  EXPECT_EQ(sheet.GetNewWorkSheetRowAfterLastActiveRowWhereTimeNotStarted(), 1);
  EXPECT_EQ(sheet.Grid().RowCount(), 2);
  // The last row holds data: a row is added after it and selected.
  Fill({{u"", u"", u"x", u""}, {u"1/2/2024 08:00:00", u"", u"", u""}});
  EXPECT_EQ(sheet.GetNewWorkSheetRowAfterLastActiveRowWhereTimeNotStarted(), 3);
  EXPECT_EQ(sheet.Grid().RowCount(), 4);
  EXPECT_EQ(sheet.Grid().Row(), 3);
  EXPECT_EQ(sheet.Grid().Cells(sheet.F_WS_Col_Start, 2), u"1/2/2024 08:00:00");
}

}  // namespace
}  // namespace hv
