/*
 * Checks the string grid's column model, its row operations, its linear cell indices, its initial
 * cell lists and its bracketed redraw. SetUpGrid fills row 0 with the column names and each data
 * row r with name plus r, so "a3" marks the old row 3. VRX_GridChanged is expected to be set only
 * when rows, columns or cell texts really change. The cell list and default values given before
 * Loaded are applied by that call. Nested VRX_InitDoSpec and VRX_FinitDoSpec pairs must disable
 * the grid once and repaint it once.
 */
#include "gui/controls/CvrStringGrid.h"

#include "base/UvrSysExceptions.h"
#include "tests/gui/controls/GridTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::RowTexts;
using test::SetUpGrid;
using L = TvrGridCheckRowEmptyLevel;

TEST(GridColumns, GrowOnDemandWithDefaultsAndAreFoundByNameID) {
  TvrStringGrid g;
  g.SetColCount(3);
  g.VRX_Columns().GetItem(1)->SetNameID(u"Start");
  // Asking for index 7 of a three-column model creates items 3 to 7, so the count becomes 8, and
  // each new item carries the defaults checked next.
  TvrCollectionGridColumn* c7 = g.VRX_Columns().GetItem(7);
  EXPECT_EQ(g.VRX_Columns().Count(), 8);
  EXPECT_TRUE(c7->Visible);
  EXPECT_EQ(c7->AutoWidth, u"100%");
  EXPECT_EQ(c7->FixedAlignmentHorz, taCenter);
  EXPECT_EQ(c7->ValueAlignmentHorz, taLeftJustify);
  EXPECT_EQ(c7->ValueCommaSepChar, u',');
  // The lookup ignores case and surrounding whitespace, so "  start\t" finds the item named
  // "Start".
  EXPECT_EQ(g.VRX_Columns().GetItemIdxByNameID(u"  start\t"), 1);
  EXPECT_EQ(g.VRX_Columns().GetItemByNameID(u"end"), nullptr);
  EXPECT_EQ(g.VRX_Columns().GetItemIdxByNameID(u"end"), -1);

  g.SetColCount(11);
  g.SetColCount(5);
  EXPECT_EQ(g.VRX_Columns().Count(), 11);  // items are never dropped
  g.SetColCount(11);
  EXPECT_EQ(g.VRX_Columns().Count(), 11);

  int calls = 0;
  TvrCollectionGridColumn& src = *g.VRX_Columns().GetItem(2);
  src.SetNameID(u"task");
  src.ValueCommaSepList = u"a,b";
  src.OnButtonClick = [&](QObject*) { ++calls; };
  TvrStringGrid other;
  // The copy takes over the name, the list and the handler; calling the copied handler increments
  // the same counter.
  other.SetVRX_Columns(&g.VRX_Columns());
  TvrCollectionGridColumn& copy = *other.VRX_Columns().GetItem(2);
  EXPECT_EQ(copy.NameID(), u"task");
  EXPECT_EQ(copy.ValueCommaSepList, u"a,b");
  copy.OnButtonClick(nullptr);
  EXPECT_EQ(calls, 1);
}

TEST(GridColumns, VisibleIndicesSkipHiddenColumns) {
  TvrStringGrid g;
  g.SetColCount(5);
  g.VRX_Columns().GetItem(1)->Visible = false;
  g.VRX_Columns().GetItem(2)->Visible = false;
  // Columns 0, 3 and 4 are visible, so visible indices 0, 1 and 2 map to them, and visible index 3
  // is past the end and gives -1.
  EXPECT_EQ(g.VRX_GetColIdxFromVisibleIdx(0), 0);
  EXPECT_EQ(g.VRX_GetColIdxFromVisibleIdx(1), 3);
  EXPECT_EQ(g.VRX_GetColIdxFromVisibleIdx(3), -1);
  EXPECT_EQ(g.VRX_GetVisibleIdxFromColIdx(2), 0);  // a hidden column maps to the visible one before it
  EXPECT_EQ(g.VRX_GetVisibleIdxFromColIdx(4), 2);
}

TEST(GridRows, AddAndInsertFillColumnDefaultsAndMarkTheGridChanged) {
  TvrStringGrid g;
  // Rows 0 to 9: the caption row plus nine data rows named a1..a9 and b1..b9.
  SetUpGrid(g, {u"a", u"b"}, 9);  // rows 0..9
  g.VRX_Columns().GetItem(1)->ValueDefault = u"dflt";
  g.SetRow(5);

  // Inserting at 3 moves the old row 3 down to row 4 and raises the count from 10 to 11; the
  // current row follows it from 5 to 6.
  g.VRX_InsertRow(3, true);
  EXPECT_EQ(g.RowCount(), 11);
  EXPECT_EQ(RowTexts(g, 3), (std::vector<String>{u"", u"dflt"}));
  EXPECT_EQ(g.Cells(0, 4), u"a3");
  EXPECT_EQ(g.Row(), 6);  // still on the row that was current
  EXPECT_TRUE(g.VRX_GridChanged);

  g.VRX_InsertRow(-1, false);  // outside: appended
  EXPECT_EQ(g.Cells(1, 11), u"dflt");
  const int last = g.RowCount() - 1;
  // After the append the count is 12, so last is 11: the new row takes index 11, the appended row
  // moves to 12 and row 10 still holds a9.
  g.VRX_InsertRow(last, false);  // lands at that index, before the old last row
  EXPECT_EQ(g.Cells(1, last), u"dflt");
  EXPECT_EQ(g.Cells(1, last + 1), u"dflt");
  EXPECT_EQ(g.Cells(0, last - 1), u"a9");

  g.VRX_GridChanged = false;
  // Writing into row 1 only replaces its texts; the third value has no column and is dropped.
  g.VRX_AddRowEx({u"x", u"y", u"dropped"}, 1);  // into an existing row: not a change of rows
  EXPECT_EQ(RowTexts(g, 1), (std::vector<String>{u"x", u"y"}));
  EXPECT_FALSE(g.VRX_GridChanged);
  const int before = g.RowCount();
  // Appending with -1 adds a row, and any cell without a given value gets its column default.
  g.VRX_AddRowEx({u"z"}, -1);
  EXPECT_EQ(g.RowCount(), before + 1);
  EXPECT_EQ(RowTexts(g, before), (std::vector<String>{u"z", u"dflt"}));
  EXPECT_TRUE(g.VRX_GridChanged);
}

TEST(GridRows, DeletingKeepsTheCurrentRowInPlaceAndTheLastDataRowIsOnlyCleaned) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a"}, 4);
  g.SetRow(2);
  g.VRX_DeleteRow(2);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Cells(0, 2), u"a3");
  EXPECT_EQ(g.Row(), 2);  // the row that moved up into its place
  EXPECT_TRUE(g.VRX_GridChanged);

  TvrStringGrid one;
  SetUpGrid(one, {u"a", u"b"}, 1);
  // One data row: deleting it is allowed only when the third argument is true, and then it is
  // emptied instead of removed.
  EXPECT_TRUE(one.VRX_CanDeleteRow(1, true, true));
  EXPECT_FALSE(one.VRX_CanDeleteRow(1, true, false));
  one.VRX_DeleteRow(1);
  EXPECT_EQ(one.RowCount(), 2);
  EXPECT_EQ(RowTexts(one, 1), (std::vector<String>{u"", u""}));
  EXPECT_FALSE(one.VRX_CanDeleteRow(1, true, true));  // nothing left to clean
  EXPECT_FALSE(one.VRX_CanDeleteRow(0, true, true));
  EXPECT_TRUE(one.VRX_CanDeleteRow(0, false, true));

  // After the deletion g has rows 0 to 3, so target row 4 is out of range; fixed row 0 is refused
  // only when the third argument is true.
  EXPECT_FALSE(g.VRX_CanMoveRow(0, 2, true));
  EXPECT_TRUE(g.VRX_CanMoveRow(0, 2, false));
  EXPECT_FALSE(g.VRX_CanMoveRow(1, 4, false));
  EXPECT_FALSE(g.VRX_CanInsertRow(0, true));
  EXPECT_TRUE(g.VRX_CanInsertRow(0, false));
}

TEST(GridRows, RemovingTheLastRowOnlyWhenEmpty) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 2);
  // Row 2 still holds a2 and b2, so nothing is removed until the row is cleaned.
  g.VRX_RemoveLastRowIfEmpty();
  EXPECT_EQ(g.RowCount(), 3);
  g.VRX_CleanRow(2);
  g.VRX_RemoveLastRowIfEmpty();
  EXPECT_EQ(g.RowCount(), 2);
}

TEST(GridRows, CleaningFixedAndDataRows) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 3);
  // Four rows become three: caption row 0 is removed and data row 1 becomes row 0.
  g.VRX_CleanFixedRows(true);  // the caption row goes, every data row stays
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"a1", u"b1"}));
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"a3", u"b3"}));

  TvrStringGrid h;
  SetUpGrid(h, {u"a", u"b"}, 3);
  h.SetFixedCols(1);
  // With false, only the non-fixed cells of the data rows are emptied; with true, the rows are
  // removed down to the caption and one data row.
  h.VRX_CleanEditRows(false);
  EXPECT_EQ(RowTexts(h, 2), (std::vector<String>{u"a2", u""}));  // fixed column untouched
  EXPECT_EQ(h.Cells(1, 0), u"b");
  h.VRX_CleanEditRows(true);
  EXPECT_EQ(h.RowCount(), 2);
}

TEST(GridRows, MovesTakeTheColumnModelAlong) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b", u"c"}, 2);
  // Moving the cells of column 0 to index 2 also moves the column item named "a".
  g.VRX_MoveColumn(0, 2);
  EXPECT_EQ(g.VRX_Columns().GetItemIdxByNameID(u"a"), 2);
  EXPECT_EQ(g.Cells(2, 1), u"a1");
  EXPECT_TRUE(g.VRX_GridChanged);
  g.VRX_GridChanged = false;
  g.MoveRow(1, 2);
  EXPECT_EQ(g.Cells(0, 2), u"b1");
  EXPECT_TRUE(g.VRX_GridChanged);
}

TEST(GridRows, ChangedFlagFollowsRealChangesOnly) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 2);
  // Writing the text the cell already holds leaves the flag alone, and the comparison is
  // case-sensitive.
  g.VRX_SetCellValueExAtIndices(0, 1, u"a1");
  EXPECT_FALSE(g.VRX_GridChanged);
  g.VRX_SetCellValueExAtIndices(0, 1, u"A1");  // case counts
  EXPECT_TRUE(g.VRX_GridChanged);
  g.VRX_GridChanged = false;
  // None of these three calls is expected to set the flag.
  g.VRX_SetCellValue(0, u"plain", true);
  g.VRX_LoadInitColDefaultValues(-1);
  g.VRX_CleanRow(1);
  EXPECT_FALSE(g.VRX_GridChanged);
}

TEST(GridRows, EmptinessLevels) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b", u"c"}, 1);
  const std::vector<String> blank{u"", u"", u""};
  struct Case {
    std::vector<String> cells;
    L level;
    bool empty;
  };
  const Case cases[] = {
      {blank, L::gcrelAllRowCellsEmpty, true},
      {{u"", u" ", u""}, L::gcrelAllRowCellsEmpty, false},
      {{u"", u" ", u""}, L::gcrelAllRowCellsEmptyWhenTrimmed, true},
      {{u"x", u"y", u"z"}, L::gcrelRowHasEmptyCells, false},
      {{u"x", u"", u"z"}, L::gcrelRowHasEmptyCells, true},
      {{u"x", u"\t", u"z"}, L::gcrelRowHasEmptyCells, false},
      {{u"x", u"\t", u"z"}, L::gcrelRowHasEmptyCellsWhenTrimmed, true},
      {blank, L::gcrelRowHasEmptyCells, true},
  };
  for (const Case& k : cases) {
    for (int c = 0; c < 3; ++c) g.SetCells(c, 1, k.cells[size_t(c)]);
    // The level is streamed as a number so that a failing case can be told apart from the others.
    EXPECT_EQ(g.VRX_IsRowEmpty(1, true, k.level), k.empty) << int(k.level);
  }
  // Trimming writes back; the plain level leaves the text alone.
  g.SetCells(1, 1, u"  x ");
  EXPECT_FALSE(g.VRX_IsRowEmpty(1, true, L::gcrelAllRowCellsEmpty));
  EXPECT_EQ(g.Cells(1, 1), u"  x ");
  EXPECT_FALSE(g.VRX_IsRowEmpty(1, true, L::gcrelAllRowCellsEmptyWhenTrimmed));
  EXPECT_EQ(g.Cells(1, 1), u"x");
  // Columns marked empty-like do not count, not even when every column is.
  for (int c = 0; c < 3; ++c) g.VRX_Columns().GetItem(c)->IsColEmptyLike = true;
  EXPECT_TRUE(g.VRX_IsRowEmpty(1, true, L::gcrelAllRowCellsEmpty));
  EXPECT_FALSE(g.VRX_IsRowEmpty(1, true, L::gcrelRowHasEmptyCells));
  // Row 0 is the caption row; asking whether it is empty throws.
  EXPECT_THROW(g.VRX_IsRowEmpty(0, true, L::gcrelAllRowCellsEmpty), EvrParamsMisMatchError);
}

TEST(GridCells, LinearIndicesWithAndWithoutTheFixedPart) {
  TvrStringGrid g;
  g.SetColCount(4);
  g.SetRowCount(5);
  int c = -1, r = -1;
  // A 4 x 5 grid with one fixed column and one fixed row: counting only the 3 x 4 editable cells,
  // 7 = 2 x 3 + 1 gives column 2, row 3; counting all cells, 7 = 1 x 4 + 3 gives column 3, row 1.
  g.VRX_ReturnIndices(7, c, r, true);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 3);
  g.VRX_ReturnIndices(7, c, r, false);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(r, 1);
  g.VRX_SetCellValue(7, u"seven", true);
  EXPECT_EQ(g.Cells(2, 3), u"seven");
  // Over all cells, 14 = 3 x 4 + 2 reaches the same cell; the counts are 4 x 5 = 20 and 3 x 4 =
  // 12.
  EXPECT_EQ(g.VRX_GetCellValue(14, false), u"seven");
  EXPECT_EQ(g.VRX_GetCellCount(false), 20);
  EXPECT_EQ(g.VRX_GetCellCount(true), 12);
  g.VRX_SetSelectedCell(7, true);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Row(), 3);
}

TEST(GridCells, InitialCellListFillsRowByRowAndNeverWritesPastTheGrid) {
  TvrStringGrid g;
  g.SetColCount(2);
  g.SetFixedCols(0);
  g.SetRowCount(2);
  g.VRX_InitRowCellsAppendMode = true;
  TStringList lines;
  lines.Add(u"a,b,  ");
  lines.Add(u"c,d");
  // In append mode each line becomes a new row after the existing two; only the first two values
  // of "a,b,  " land, one per column.
  g.SetVRX_InitRowCellsStrList(lines);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(RowTexts(g, 3), (std::vector<String>{u"c", u"d"}));

  // Five cells for a 2 x 2 grid: the fifth has no place and is dropped.
  TvrStringGrid h;
  h.SetColCount(2);
  h.SetFixedCols(0);
  h.SetRowCount(3);
  SetUpGrid(h, {u"x", u"y"}, 2);
  h.VRX_InitRowCellsAppendMode = false;
  TStringList two;
  two.Add(u"A,B,C,D,");
  two.Add(u"E");
  // Without append mode no rows are added and filling starts at row 0, overwriting the captions;
  // cells run on row by row across lines.
  h.SetVRX_InitRowCellsStrList(two);
  EXPECT_EQ(h.RowCount(), 3);
  EXPECT_EQ(RowTexts(h, 0), (std::vector<String>{u"A", u"B"}));
  EXPECT_EQ(RowTexts(h, 1), (std::vector<String>{u"C", u"D"}));
  EXPECT_EQ(RowTexts(h, 2), (std::vector<String>{u"E", u""}));
}

TEST(GridCreation, LoadedBringsCaptionsDefaultsAndInitialCellsWithoutCountingAsAChange) {
  TvrStringGrid g;
  g.BeginFormLoad();
  g.SetColCount(3);
  g.SetRowCount(3);
  g.SetFixedCols(0);
  for (int c = 0; c < 3; ++c) {
    g.VRX_Columns().GetItem(c)->ColCaption = u"cap" + IntToStr(c);
    g.VRX_Columns().GetItem(c)->ValueDefault = u"d";
  }
  g.VRX_InitRowCellsAppendMode = true;
  g.VRX_InitRowCellsStrList().Add(u"p,q,r");
  // Loaded is expected to write the captions into row 0, the defaults into the data rows and the
  // listed line as an appended row, while leaving the flag unset.
  g.Loaded();
  EXPECT_FALSE(g.IsFormLoading());
  EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"cap0", u"cap1", u"cap2"}));
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"d", u"d", u"d"}));
  EXPECT_EQ(RowTexts(g, 3), (std::vector<String>{u"p", u"q", u"r"}));
  EXPECT_FALSE(g.VRX_GridChanged);
}

TEST(GridRedraw, NestedBracketsDisableAndRepaintOnce) {
  QWidget top;
  test::TCountingGrid g;
  g.setParent(&top);
  top.show();
  QApplication::setActiveWindow(&top);
  g.setFocus();
  ASSERT_TRUE(g.hasFocus());
  // Three nested opens disable the grid and take its focus away; the nesting count records the
  // depth.
  for (int i = 0; i < 3; ++i) g.VRX_InitDoSpec();
  EXPECT_FALSE(g.isEnabled());
  EXPECT_FALSE(g.hasFocus());
  EXPECT_EQ(g.NestingCount(), 3u);
  // Only the outermost close enables the grid again, repaints it and gives the focus back, so each
  // counter stays at one.
  for (int i = 0; i < 3; ++i) g.VRX_FinitDoSpec();
  EXPECT_EQ(g.Disables, 1);
  EXPECT_EQ(g.Repaints, 1);
  EXPECT_TRUE(g.isEnabled());
  EXPECT_TRUE(g.hasFocus());  // given back after the outermost close

  // Bracketed bulk work repaints once for all its row insertions.
  g.Repaints = 0;
  g.VRX_InitDoSpec();
  // Fifty insertions inside one bracket cause one repaint in all, and the bracket itself adds a
  // second disable.
  for (int i = 0; i < 50; ++i) g.VRX_InsertRow(g.FixedRows(), false);
  g.VRX_FinitDoSpec();
  EXPECT_EQ(g.Repaints, 1);
  EXPECT_EQ(g.Disables, 2);
}

}  // namespace
}  // namespace hv
