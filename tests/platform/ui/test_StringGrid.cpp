#include "platform/ui/StringGrid.h"

#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace hv {
namespace {

void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
}

// A grid whose cell (c, r) holds "c,r".
void Fill(TStringGrid& g) {
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c)
      g.SetCells(c, r, QString("%1,%2").arg(c).arg(r).toStdU16String());
}

TEST(StringGrid, StartsWithTheDefaults) {
  TStringGrid g;
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.FixedCols(), 1);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.GridLineWidth(), 1);
  EXPECT_EQ(g.DefaultColWidth(), 64);
  EXPECT_EQ(g.DefaultRowHeight(), 24);
  EXPECT_EQ(g.ColWidths(4), 64);
  EXPECT_EQ(g.RowHeights(4), 24);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 1);
}

TEST(StringGrid, CountsKeepFixedPartsAndCellsConsistent) {
  TStringGrid g;
  Fill(g);
  EXPECT_EQ(g.Cells(9, 9), u"");   // outside reads empty
  g.SetCells(9, 9, u"x");          // and ignores writes
  g.SetColCount(3);
  g.SetColCount(5);
  EXPECT_EQ(g.Cells(2, 2), u"2,2");
  EXPECT_EQ(g.Cells(3, 2), u"");  // dropped with the column
  EXPECT_EQ(g.ColWidths(4), 64);
  EXPECT_THROW(g.SetFixedRows(5), EInvalidGridOperation);
  g.SetRowCount(1);  // no room for the fixed row any more
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_EQ(g.Cells(1, 0), u"1,0");
  g.SetRowCount(3);
  EXPECT_EQ(g.Cells(1, 1), u"");
  EXPECT_EQ(g.RowHeights(2), 24);
}

TEST(StringGrid, RowMovesCarryCellsAndHeightsAndTheCurrentRowFollows) {
  TStringGrid g;
  g.SetRowCount(6);
  Fill(g);
  g.SetRowHeights(1, 40);
  g.SetRow(3);
  g.MoveRow(1, 4);
  EXPECT_EQ(g.Cells(0, 4), u"0,1");
  EXPECT_EQ(g.RowHeights(4), 40);
  EXPECT_EQ(g.Cells(0, 1), u"0,2");
  EXPECT_EQ(g.Row(), 2);  // row 3 moved up one place
  g.MoveRow(2, 1);        // the current row itself
  EXPECT_EQ(g.Row(), 1);
  EXPECT_THROW(g.MoveRow(0, 6), EInvalidGridOperation);
}

TEST(StringGrid, DeleteAndInsertRows) {
  TStringGrid g;
  g.SetRowCount(6);
  Fill(g);
  g.SetRow(2);
  g.DeleteRow(2);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.Cells(0, 2), u"0,3");
  EXPECT_EQ(g.Row(), 4);  // went to the end with the deleted row
  g.SetRow(1);
  g.DeleteRow(4);
  EXPECT_EQ(g.Row(), 1);

  TStringGrid one;
  one.SetFixedRows(0);
  one.SetRowCount(1);
  one.SetCells(0, 0, u"a");
  one.DeleteRow(0);  // the last row is emptied, never removed
  EXPECT_EQ(one.RowCount(), 1);
  EXPECT_EQ(one.Cells(0, 0), u"");
}

TEST(StringGrid, ColumnMovesCarryCellsAndWidths) {
  TStringGrid g;
  Fill(g);
  g.SetColWidths(1, 100);
  g.SetCol(3);
  g.MoveColumn(1, 3);
  EXPECT_EQ(g.ColWidths(3), 100);
  EXPECT_EQ(g.Cells(3, 2), u"1,2");
  EXPECT_EQ(g.Cells(1, 2), u"2,2");
  EXPECT_EQ(g.Col(), 2);
}

TEST(StringGrid, HiddenColumnsTakeNoPlace) {
  TStringGrid g;
  g.resize(400, 200);
  g.SetColWidths(2, -g.GridLineWidth());
  EXPECT_TRUE(g.CellRect(2, 1).isEmpty());
  const QRect r3 = g.CellRect(3, 1);
  EXPECT_EQ(r3.x(), 2 * (64 + 1));
  EXPECT_EQ(g.MouseCoord(r3.x() + 1, r3.y() + 1), QPoint(3, 1));
  EXPECT_EQ(g.MouseCoord(r3.x() - 2, r3.y() + 1), QPoint(1, 1));
}

TEST(StringGrid, KeyboardMovesTheCurrentCell) {
  TStringGrid g;
  g.resize(600, 300);
  g.SetOptions(g.Options() | goTabs);
  g.SetCol(4);
  Key(&g, Qt::Key_Tab);  // past the last column: first data column of the next row
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 2);
  Key(&g, Qt::Key_Backtab);
  EXPECT_EQ(g.Col(), 4);
  EXPECT_EQ(g.Row(), 1);
  Key(&g, Qt::Key_Down, Qt::ShiftModifier);
  Key(&g, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g.Selection(), (TGridRect{4, 1, 4, 3}));
  Key(&g, Qt::Key_Down);
  Key(&g, Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.Selection(), (TGridRect{4, 4, 4, 4}));

  int asked = 0;
  g.OnSelectCell = [&](TStringGrid*, int, int r, bool& can) {
    ++asked;
    can = r != 3;
  };
  Key(&g, Qt::Key_Up);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g.Row(), 4);  // refused
}

// Scrolled to the far corner, the grid must come back as soon as everything fits again, whether
// the view grew or the rows and columns shrank: no blank band where cells could show.
TEST(StringGrid, ScrollPositionFollowsTheViewAndTheSizes) {
  QWidget top;
  TStringGrid g(&top);
  g.SetColCount(8);
  g.SetRowCount(20);
  g.resize(300, 150);
  top.show();
  g.setFocus();
  Key(&g, Qt::Key_End, Qt::ControlModifier);
  Key(&g, Qt::Key_End);
  ASSERT_GT(g.LeftCol(), 1);
  ASSERT_GT(g.TopRow(), 10);
  const int top10 = g.TopRow();

  // Columns narrowed until all fit: the columns scroll back, the rows stay.
  for (int c = 0; c < g.ColCount(); ++c) g.SetColWidths(c, 30);
  QApplication::processEvents();
  EXPECT_EQ(g.LeftCol(), 1);
  EXPECT_EQ(g.TopRow(), top10);
  EXPECT_FALSE(g.CellRect(1, g.Row()).isEmpty());

  // A taller view shows every row from the first.
  g.resize(300, 600);
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_FALSE(g.CellRect(1, 1).isEmpty());
  EXPECT_FALSE(g.CellRect(7, 19).isEmpty());

  // Wider again, scrolled to the right, then a wider view.
  for (int c = 0; c < g.ColCount(); ++c) g.SetColWidths(c, 80);
  QApplication::processEvents();
  Key(&g, Qt::Key_Home);
  Key(&g, Qt::Key_End);
  ASSERT_GT(g.LeftCol(), 1);
  g.resize(900, 600);
  EXPECT_EQ(g.LeftCol(), 1);
  EXPECT_EQ(g.Col(), 7);
}

TEST(StringGrid, TypingEditsTheCellAndEscapeRevertsIt) {
  QWidget top;
  TStringGrid g(&top);
  g.resize(400, 200);
  g.SetOptions(g.Options() | goEditing);
  g.SetCells(1, 1, u"old");
  top.show();
  g.setFocus();
  Key(&g, Qt::Key_X, Qt::NoModifier, "x");
  ASSERT_NE(g.InplaceEditor(), nullptr);
  EXPECT_TRUE(g.InplaceEditor()->isVisible());
  EXPECT_EQ(g.Cells(1, 1), u"x");
  Key(g.InplaceEditor()->focusProxy(), Qt::Key_Escape);
  EXPECT_EQ(g.Cells(1, 1), u"old");
  EXPECT_FALSE(g.EditorMode());
  EXPECT_FALSE(g.InplaceEditor()->isVisible());

  Key(&g, Qt::Key_F2);
  EXPECT_TRUE(g.InplaceEditor()->isVisible());
  EXPECT_EQ(g.InplaceEditor()->Text(), u"old");
  Key(g.InplaceEditor()->focusProxy(), Qt::Key_Down);  // leaves the cell, the editor follows
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.InplaceEditor()->EditRow(), 2);
}

TEST(StringGrid, TypingIntoACurrentCellScrolledAwayBringsItBack) {
  QWidget top;
  TStringGrid g(&top);
  g.SetColCount(10);
  g.SetRowCount(40);
  g.resize(300, 150);
  g.SetOptions(g.Options() | goEditing);
  top.show();
  g.setFocus();
  // The view scrolled away from the current cell (1, 1) by the scroll bars, not by the keys.
  g.SetLeftCol(6);
  g.SetTopRow(30);
  ASSERT_TRUE(g.CellRect(1, 1).isEmpty());
  Key(&g, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_FALSE(g.CellRect(1, 1).isEmpty());
  ASSERT_NE(g.InplaceEditor(), nullptr);
  EXPECT_TRUE(g.InplaceEditor()->isVisible());
  EXPECT_EQ(g.Cells(1, 1), u"x");
}

}  // namespace
}  // namespace hv
