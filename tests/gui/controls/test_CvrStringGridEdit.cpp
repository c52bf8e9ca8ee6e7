#include "gui/controls/CvrStringGrid.h"

#include "gui/controls/CvrStringGridInternal.h"
#include "tests/gui/controls/GridTestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace hv {
namespace {

using test::PressKey;
using test::SetUpGrid;

QFont TestFont(int px) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(px);
  return f;
}

// A grid inside a parent (widths follow the parent's grid) with a known client width.
struct TSizedGrid {
  QWidget parent;
  TvrStringGrid* g = new TvrStringGrid(&parent);
  explicit TSizedGrid(int width = 800) {
    g->SetScrollBars(TScrollStyle::ssNone);
    g->setFont(TestFont(12));
    g->resize(width, 300);
  }
};

TEST(GridWidths, RulesShareTheClientWidth) {
  TSizedGrid s;
  TvrStringGrid& g = *s.g;
  SetUpGrid(g, {u"date", u"start", u"end", u"used", u"hidden", u"comment", u"junk", u"keep"}, 2);
  const char16_t* rules[] = {u"65", u"125", u" 125 ", u"70+", u"40", u"50%", u"x", u""};
  for (int c = 0; c < 8; ++c) g.VRX_Columns().GetItem(c)->AutoWidth = rules[c];
  g.VRX_Columns().GetItem(4)->Visible = false;
  g.SetColWidths(7, 33);
  g.VRX_ResizeCols();
  const int lw = g.GridLineWidth();
  EXPECT_EQ(g.ColWidths(0), 65);
  EXPECT_EQ(g.ColWidths(2), 125);
  EXPECT_EQ(g.ColWidths(3), 70);  // every text is narrower than 62 pixels
  EXPECT_EQ(g.ColWidths(4), -lw);
  EXPECT_EQ(g.ColWidths(6), 0);   // not a number
  EXPECT_EQ(g.ColWidths(7), 33);  // no rule: kept
  // The share column takes exactly what the others and the lines of the shown columns leave.
  const int others = 65 + 125 + 125 + 70 + 0 + 33;
  EXPECT_EQ(g.ColWidths(5), g.ClientWidth() - others - lw * (8 - 1 + 1));

  // A "+" rule grows with the widest text of the column, measured in the grid's font; also last.
  g.VRX_Columns().GetItem(7)->AutoWidth = u"70+";
  const String wide = u"a rather long comment text that is wide";
  g.SetCells(7, 2, wide);
  g.VRX_ResizeCols();
  EXPECT_EQ(g.ColWidths(7), QFontMetrics(g.font()).horizontalAdvance(QString::fromStdU16String(wide)) + 8);
  EXPECT_GT(g.ColWidths(7), 70);
}

TEST(GridWidths, SharesSplitInProportionAndTheAskedRuleIsUsed) {
  TSizedGrid s(400);
  TvrStringGrid& g = *s.g;
  SetUpGrid(g, {u"a", u"b", u"c"}, 1);
  g.VRX_Columns().GetItem(0)->AutoWidth = u"50%";
  g.VRX_Columns().GetItem(1)->AutoWidth = u"25%";
  int asked = -1;
  g.VRX_Columns().GetItem(2)->OnGetAutoWidth = [&](Integer idx) {
    asked = idx;
    return String(u"100");
  };
  g.VRX_ResizeCols();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(g.VRX_Columns().GetItem(2)->AutoWidth, u"100");
  const int free = g.ClientWidth() - 4 * g.GridLineWidth() - 100;
  EXPECT_NEAR(g.ColWidths(0), free * 2 / 3.0, 1);
  EXPECT_NEAR(g.ColWidths(1), free / 3.0, 1);
  EXPECT_LE(g.ColWidths(0) + g.ColWidths(1), free);
}

// A share column that keeps its caption: the share while it is wider, the caption's width when
// the others leave less or nothing (each client width a case); a plain share column gets nothing.
TEST(GridWidths, AShareKeepingItsCaptionNeverGetsNarrowerThanIt) {
  struct Case {
    int width;
    bool keeps;
    bool byShare;
  };
  for (const Case& c :
       {Case{800, true, true}, Case{300, true, false}, Case{200, true, false}, Case{200, false, false}}) {
    TSizedGrid s(c.width);
    TvrStringGrid& g = *s.g;
    SetUpGrid(g, {u"fixed", u"Comment"}, 1);
    g.VRX_Columns().GetItem(0)->AutoWidth = u"250";
    g.VRX_Columns().GetItem(1)->AutoWidth = u"50%";
    g.VRX_Columns().GetItem(1)->KeepsCaptionWidth = c.keeps;
    g.SetCells(1, 1, u"a comment much wider than the caption of its column");
    g.VRX_ResizeCols();
    const int share = g.ClientWidth() - 250 - 3 * g.GridLineWidth();
    const int caption = QFontMetrics(g.font()).horizontalAdvance(QStringLiteral("Comment")) + 8;
    const int expected = c.byShare ? share : c.keeps ? caption : 0;
    EXPECT_EQ(g.ColWidths(1), expected) << c.width;
  }
  // A copy of the columns keeps the rule.
  TvrCollectionGridColumn from, to;
  from.KeepsCaptionWidth = true;
  to.Assign(&from);
  EXPECT_TRUE(to.KeepsCaptionWidth);
}

TEST(GridHeights, FollowTheFontAndTheTexts) {
  TvrStringGrid g;
  g.setFont(TestFont(11));
  SetUpGrid(g, {u"a", u"memo", u"pin"}, 3);
  for (int c = 0; c < 3; ++c) g.SetColWidths(c, 60);
  g.VRX_Columns().GetItem(1)->MultiLine = true;
  g.VRX_Columns().GetItem(2)->ValuePasswordChar = u'*';
  g.SetCells(1, 2, u"several words that wrap inside a narrow column");
  g.VRX_ResizeRows(-1);
  EXPECT_EQ(g.DefaultRowHeight(), 18);  // round(1.6 x 11) beats 11 + 2
  EXPECT_EQ(g.RowHeights(0), 18);
  const QFontMetrics fm(g.font());
  const int oneLine = std::max(18, fm.height() + 2 * g.GridLineWidth() + 2);
  EXPECT_EQ(g.RowHeights(1), oneLine);
  EXPECT_GT(g.RowHeights(2), oneLine + fm.height());  // at least three lines

  // The masked column is measured on its real text; a hidden column makes no row taller.
  g.SetCells(2, 3, u"line one\r\nline two");
  g.VRX_Columns().GetItem(2)->MultiLine = true;
  g.VRX_ResizeRows(3);
  EXPECT_GT(g.RowHeights(3), oneLine);
  g.SetColWidths(2, -g.GridLineWidth());
  g.VRX_ResizeRows(3);
  EXPECT_EQ(g.RowHeights(3), oneLine);
}

// A long comment in a narrow column: whatever the width, the row is tall enough for every line the
// cell draws, which wraps the text inside the cell's margins.
TEST(GridHeights, AWrappedCellShowsEveryLineItDraws) {
  TvrStringGrid g;
  g.setFont(TestFont(12));
  SetUpGrid(g, {u"comment"}, 1);
  g.VRX_Columns().GetItem(0)->MultiLine = true;
  const String text =
      u"Long comment: reviewed the whole import path with the customer, agreed on the CSV columns, "
      u"wrote down the open questions about rates on weekends, holidays and night work, and promised "
      u"a new estimate by Friday morning at the latest.";
  g.SetCells(0, 1, text);
  const QFontMetrics fm(g.font());
  int cut = 0;
  for (int width = 50; width <= 160; ++width) {
    g.SetColWidths(0, width);
    g.VRX_ResizeRows(1);
    const QRect drawnIn(0, 0, CellTextWidth(width), INT_MAX / 4);
    const int drawn = fm.boundingRect(drawnIn, int(Qt::TextWordWrap), ToQStr(text)).height();
    if (g.RowHeights(1) - 2 * kCellTextInsetY < drawn) ++cut;
  }
  EXPECT_EQ(cut, 0);
}

TEST(GridSizes, EachDistinctTextIsMeasuredOncePerFont) {
  TSizedGrid s(400);
  TvrStringGrid& g = *s.g;
  g.setFont(TestFont(11));
  SetUpGrid(g, {u"day", u"note"}, 6);
  g.VRX_Columns().GetItem(0)->AutoWidth = u"20+";
  g.VRX_Columns().GetItem(1)->AutoWidth = u"60";
  g.VRX_Columns().GetItem(1)->MultiLine = true;
  // Two distinct days, and two distinct notes of which one wraps in the 60 pixels.
  for (Integer r = 1; r <= 6; ++r) {
    g.SetCells(0, r, r % 2 ? u"Monday" : u"Tuesday");
    g.SetCells(1, r, r % 3 ? u"ok" : u"several words that wrap inside a narrow column");
  }
  // Sized three times, as when a page is shown: by its tab, by its first size and by options.
  const auto sizeAll = [&g] {
    g.VRX_ResizeCols();
    g.VRX_ResizeRows(-1);
  };
  sizeAll();
  const Integer once = g.VRX_TextsMeasured();
  const int wrapped = g.RowHeights(3);
  // The caption "day" and both days for the width; both notes, and the wrapping one once more.
  EXPECT_EQ(once, 6);
  sizeAll();
  sizeAll();
  EXPECT_EQ(g.VRX_TextsMeasured(), once);
  EXPECT_EQ(g.RowHeights(3), wrapped);
  EXPECT_GT(wrapped, g.RowHeights(1));

  // A new text is measured by itself; a new font measures again what is sized in it.
  g.SetCells(0, 2, u"Wednesday");
  sizeAll();
  EXPECT_EQ(g.VRX_TextsMeasured(), once + 1);
  g.setFont(TestFont(14));
  sizeAll();
  EXPECT_EQ(g.VRX_TextsMeasured(), once + 1 + 7);
  EXPECT_GT(g.ColWidths(0), QFontMetrics(TestFont(11)).horizontalAdvance(QStringLiteral("Wednesday")) + 8);
}

TEST(GridSizes, RowsWaitForTheShownWidthAndSizingAgainReadsOnlyWhatChanged) {
  QWidget parent;
  auto* g = new TvrStringGrid(&parent);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->setFont(TestFont(11));
  g->resize(300, 200);
  SetUpGrid(*g, {u"day", u"note"}, 4);
  g->VRX_Columns().GetItem(0)->AutoWidth = u"20+";
  g->VRX_Columns().GetItem(1)->AutoWidth = u"100%";
  g->VRX_Columns().GetItem(1)->MultiLine = true;
  const String note = u"several words that wrap inside a narrow column but not in a wide one";
  g->SetCells(1, 2, note);
  const auto sizeAll = [g] {
    g->VRX_ResizeCols();
    g->VRX_ResizeRowsWhenShown();
  };

  // Hidden, the grid is only as wide as it was made: its rows wait for the width it shows with.
  sizeAll();
  EXPECT_EQ(g->VRX_ColumnScans(), 1);
  EXPECT_EQ(g->VRX_RowPasses(), 0);
  parent.resize(700, 200);
  auto* layout = new QVBoxLayout(&parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(g);
  parent.show();
  EXPECT_EQ(g->VRX_RowPasses(), 1);
  const int oneLine = g->RowHeights(1);
  EXPECT_EQ(g->RowHeights(2), oneLine);  // the note fits the shown width on one line
  sizeAll();
  g->VRX_ResizeRows(-1);
  EXPECT_EQ(g->VRX_ColumnScans(), 1);
  EXPECT_EQ(g->VRX_RowPasses(), 1);

  // A changed cell is read again; a narrower column breaks the note into lines.
  g->SetCells(0, 3, u"Wednesday");
  sizeAll();
  EXPECT_EQ(g->VRX_ColumnScans(), 2);
  EXPECT_EQ(g->VRX_RowPasses(), 2);
  parent.resize(200, 200);
  EXPECT_EQ(g->VRX_RowPasses(), 3);
  EXPECT_GT(g->RowHeights(2), oneLine);
  EXPECT_EQ(g->VRX_ColumnScans(), 2);

  // Hidden and shown again at the same size: the rows due are sized as the grid shows.
  parent.hide();
  g->SetCells(1, 1, note);
  sizeAll();
  EXPECT_EQ(g->VRX_RowPasses(), 3);
  parent.show();
  EXPECT_EQ(g->VRX_RowPasses(), 4);
  EXPECT_EQ(g->RowHeights(1), g->RowHeights(2));
  // A new font sizes everything again.
  g->setFont(TestFont(14));
  sizeAll();
  EXPECT_EQ(g->VRX_ColumnScans(), 4);
  EXPECT_EQ(g->VRX_RowPasses(), 5);
}

TEST(GridSelection, HiddenCellsAreSkippedByKeysMouseAndProgram) {
  TSizedGrid s;
  TvrStringGrid& g = *s.g;
  SetUpGrid(g, {u"a", u"b", u"c", u"d"}, 3);
  g.SetOptions((g.Options() & ~TGridOptions(goRangeSelect)) | goTabs);
  g.SetColWidths(1, -1);
  g.SetColWidths(3, -1);
  g.SetCol(0);
  g.SetRow(1);
  int after = 0;
  g.OnAfterSelectCell = [&](QObject*) { ++after; };

  PressKey(&g, Qt::Key_Right);  // over the hidden column
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(after, 1);
  PressKey(&g, Qt::Key_Right);  // only hidden cells to the right: stays
  EXPECT_EQ(g.Col(), 2);
  PressKey(&g, Qt::Key_Tab);  // wraps to the next row
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.Row(), 2);
  PressKey(&g, Qt::Key_Backtab);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Row(), 1);
  PressKey(&g, Qt::Key_Left);
  EXPECT_EQ(g.Col(), 0);

  // Home and End reach the first and last shown columns, hidden edge columns or not.
  g.SetColWidths(1, 40);
  g.SetColWidths(0, -1);
  g.SetCol(2);
  PressKey(&g, Qt::Key_Home);
  EXPECT_EQ(g.Col(), 1);
  g.SetColWidths(3, 40);
  g.SetColWidths(2, -1);
  PressKey(&g, Qt::Key_End);
  EXPECT_EQ(g.Col(), 3);
  g.SetColWidths(3, -1);
  g.SetColWidths(2, 40);
  g.SetCol(1);
  PressKey(&g, Qt::Key_End);
  EXPECT_EQ(g.Col(), 2);
  g.SetColWidths(0, 40);
  g.SetColWidths(1, -1);
  g.SetCol(0);

  // A program or mouse request for a hidden cell takes the next shown one to the right.
  EXPECT_FALSE(g.VRX_SelectCellEx(3, 2));
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_FALSE(g.VRX_SelectCellEx(1, 3));
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Row(), 3);
  EXPECT_FALSE(g.VRX_SelectCellEx(0, 0));  // fixed
  EXPECT_FALSE(g.SelectCellInfo().Active);
}

// Home and End go to the edges of the row, with Ctrl to the first and the last cell of the grid;
// a hidden column at the edge leaves the nearest shown column as the edge.
TEST(GridSelection, HomeAndEndReachTheShownEdgesWithAndWithoutCtrl) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int col, row;  // where the key is pressed
    int wantRow;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Case cases[] = {
      {"Home", Qt::Key_Home, {}, 3, 2, 2},        {"End", Qt::Key_End, {}, 2, 2, 2},
      {"Ctrl+Home", Qt::Key_Home, ctrl, 3, 3, 1}, {"Ctrl+Home in the first row", Qt::Key_Home, ctrl, 3, 1, 1},
      {"Ctrl+End", Qt::Key_End, ctrl, 1, 1, 4},   {"Ctrl+End in the last row", Qt::Key_End, ctrl, 2, 4, 4},
  };
  for (const bool edgesHidden : {true, false}) {
    const int first = edgesHidden ? 1 : 0, last = edgesHidden ? 3 : 4;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (edgesHidden ? ", edge columns hidden" : ", every column shown"));
      TSizedGrid s;
      TvrStringGrid& g = *s.g;
      SetUpGrid(g, {u"a", u"b", u"c", u"d", u"e"}, 4);
      g.SetOptions(g.Options() & ~TGridOptions(goRangeSelect));
      if (edgesHidden) {
        g.SetColWidths(0, -1);
        g.SetColWidths(4, -1);
      }
      g.SetCol(c.col);
      g.SetRow(c.row);
      PressKey(&g, c.key, c.mods);
      EXPECT_EQ(g.Col(), c.key == Qt::Key_Home ? first : last);
      EXPECT_EQ(g.Row(), c.wantRow);
      EXPECT_FALSE(g.SelectCellInfo().Active);
    }
  }
}

TEST(GridSelection, DownOnTheLastUsedRowAddsARow) {
  TSizedGrid s;
  TvrStringGrid& g = *s.g;
  SetUpGrid(g, {u"a", u"b"}, 2);
  g.VRX_Columns().GetItem(1)->ValueDefault = u"d";
  g.VRX_Columns().GetItem(1)->IsColEmptyLike = true;
  g.VRX_AutoAddRows = true;
  g.SetRow(2);
  PressKey(&g, Qt::Key_Down);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Row(), 3);
  EXPECT_EQ(g.Cells(1, 3), u"d");
  EXPECT_TRUE(g.VRX_GridChanged);
  PressKey(&g, Qt::Key_Down);  // the new row holds text only in an empty-like column
  EXPECT_EQ(g.RowCount(), 4);
}

TEST(GridSelection, ReadOnlyLookAndPassingTheFocusOn) {
  QWidget top;
  TvrStringGrid* g = new TvrStringGrid(&top);
  QLineEdit* other = new QLineEdit(&top);
  g->SetVRX_ReadOnlyCellsGUI(true);
  EXPECT_EQ(g->Selection(), (TGridRect{-1, -1, -1, -1}));
  g->SetVRX_ReadOnlyCellsGUI(false);
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 1, 1}));
  g->VRX_AlwaysPassFocusTo = other;
  top.show();
  QApplication::setActiveWindow(&top);
  g->setFocus();
  EXPECT_TRUE(other->hasFocus());
}

TEST(GridEditor, FollowsTheColumn) {
  QWidget top;
  TvrStringGrid* g = new TvrStringGrid(&top);
  g->resize(500, 200);
  SetUpGrid(*g, {u"plain", u"pick", u"note"}, 2);
  g->SetOptions(g->Options() | goEditing);
  TvrCollectionGridColumn& pick = *g->VRX_Columns().GetItem(1);
  pick.ValueCommaSepList = u"a,b,,c";
  pick.ValueAlignmentHorz = taRightJustify;
  TvrCollectionGridColumn& note = *g->VRX_Columns().GetItem(2);
  note.MultiLine = true;
  int clicks = 0;
  note.OnButtonClick = [&](QObject*) { ++clicks; };
  g->VRX_Columns().GetItem(0)->IsReadOnly = true;
  top.show();

  g->SetCol(0);
  g->ShowEditor();
  TvrGridInplaceEdit* ed = g->VRX_CellEditControlRef();
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(ed->ReadOnly());
  EXPECT_EQ(ed->EditStyle(), TEditStyle::esSimple);

  g->SetCol(1);
  EXPECT_EQ(ed->EditStyle(), TEditStyle::esPickList);
  EXPECT_EQ(ed->PickListItems(), (QStringList{"a", "b", "", "c"}));
  EXPECT_FALSE(ed->ReadOnly());
  EXPECT_EQ(ed->Alignment, taRightJustify);
  EXPECT_FALSE(ed->MultiLine);
  EXPECT_EQ(ed->Text(), u"pick1");

  g->SetCol(2);
  EXPECT_EQ(ed->EditStyle(), TEditStyle::esEllipsis);
  EXPECT_TRUE(ed->MultiLine);
  EXPECT_TRUE(ed->ReadOnly());  // multi-line text with a button goes through the button only
  ed->ClickButton();
  EXPECT_EQ(clicks, 1);

  // Typing changes the cell and marks the grid changed; the owner may choose the style.
  g->SetCol(1);
  g->VRX_GridChanged = false;
  ed->SetText(u"typed");
  PressKey(ed->focusProxy(), Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(g->Cells(1, 1), ed->Text());
  EXPECT_TRUE(g->VRX_GridChanged);
  g->VRX_OnGetEditStyle = [](TvrStringGrid*, Integer, Integer, TEditStyle& st) { st = TEditStyle::esSimple; };
  g->SetRow(2);
  EXPECT_EQ(ed->EditStyle(), TEditStyle::esSimple);
}

// Types into the widget that has the focus, one key after the other, as a keyboard does.
void Type(const QString& AText) {
  for (QChar ch : AText) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

TEST(GridEditor, TypedTextLandsInOrderInEveryKindOfEditor) {
  QWidget top;
  auto* layout = new QVBoxLayout(&top);
  QLineEdit* before = new QLineEdit(&top);
  TvrStringGrid* g = new TvrStringGrid(&top);
  QLineEdit* after = new QLineEdit(&top);
  layout->addWidget(before);
  layout->addWidget(g);
  layout->addWidget(after);
  g->setMinimumSize(500, 200);
  SetUpGrid(*g, {u"fixed", u"plain", u"pick", u"note", u"shown"}, 2);
  g->SetOptions(g->Options() | goEditing);
  g->VRX_Columns().GetItem(0)->IsReadOnly = true;
  g->VRX_Columns().GetItem(2)->ValueCommaSepList = u"a,b";
  g->VRX_Columns().GetItem(3)->MultiLine = true;
  top.show();
  QApplication::setActiveWindow(&top);
  QApplication::processEvents();
  g->setFocus();

  // The editor kinds (one line, pick list, multi-line), each started by the first key. The move
  // from the empty read-only cell into an empty editable one rebuilds the editor, which keeps the
  // focus.
  for (Integer c = 0; c < g->ColCount(); ++c) g->SetCells(c, 1, String());
  g->SetCol(0);
  QTest::keyClick(g, Qt::Key_F2);
  for (Integer col : {1, 2, 3}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // at the end of the text
    ASSERT_EQ(g->Col(), col);
    ASSERT_TRUE(g->isAncestorOf(QApplication::focusWidget())) << col;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // ends the edit
    Type(QStringLiteral("Hello"));
    EXPECT_EQ(g->Cells(col, 1), u"Hello") << col;
  }
  // A cell entered with its whole text selected is left by the arrow at once.
  g->SetCol(1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(g->Col(), 2);

  // Tab and Shift+Tab leave the grid from the editor; the editor closes, the cell keeps the text.
  TvrGridInplaceEdit* ed = g->VRX_CellEditControlRef();
  struct Case {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    QLineEdit* Next;
  };
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  for (const Case& c :
       {Case{Qt::Key_Tab, Qt::NoModifier, after}, Case{Qt::Key_Backtab, Qt::ShiftModifier, before}}) {
    g->setFocus();
    Type(QStringLiteral("Tab"));
    ASSERT_FALSE(ed->isHidden());
    QTest::keyClick(QApplication::focusWidget(), c.Key, c.Mods);
    EXPECT_TRUE(c.Next->hasFocus());
    EXPECT_TRUE(ed->isHidden());
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(g->Cells(2, 1), u"Tab");
  }
}

// Renders the grid and answers the colour in the middle left of a cell, clear of its text.
QColor CellColor(TvrStringGrid& g, const QImage& img, int col, int row) {
  const QRect r = g.CellRect(col, row);
  return img.pixelColor(g.viewport()->mapTo(&g, QPoint(r.left() + 1, r.center().y())));
}

TEST(GridDrawing, GridModeAlternatesRowColoursAndMasksPasswords) {
  TSizedGrid s(400);
  TvrStringGrid& g = *s.g;
  SetUpGrid(g, {u"a", u"pin"}, 4);
  g.SetCtl3D(false);
  g.VRX_DrawMode = TvrGridDrawMode::gdmGrid;
  s.parent.show();
  const QImage img = g.grab().toImage();
  const QPalette& pal = g.palette();
  EXPECT_EQ(CellColor(g, img, 0, 0), SysColor(TSysColor::clBtnFace, pal));
  EXPECT_EQ(CellColor(g, img, 1, 1), SysColor(TSysColor::clWindow, pal));
  EXPECT_EQ(CellColor(g, img, 1, 2), SysColor(TSysColor::clInfoBk, pal));
  EXPECT_EQ(CellColor(g, img, 1, 3), SysColor(TSysColor::clWindow, pal));
  g.VRX_DrawMode = TvrGridDrawMode::gdmBasic;
  const QImage basic = g.grab().toImage();
  EXPECT_EQ(CellColor(g, basic, 1, 2), SysColor(TSysColor::clWindow, pal));

  // A masked cell of six characters looks like a plain cell of six asterisks.
  auto cellImage = [&](int row) {
    return g.grab(g.CellRect(1, row).translated(g.viewport()->pos())).toImage();
  };
  g.SetCells(1, 1, u"******");
  g.SetCells(1, 3, u"secret");
  const QImage plain = cellImage(1);
  g.VRX_Columns().GetItem(1)->ValuePasswordChar = u'*';
  g.VRX_DrawMode = TvrGridDrawMode::gdmBasic;
  EXPECT_EQ(cellImage(3), plain);
  g.SetCells(1, 3, u"secre");
  EXPECT_NE(cellImage(3), plain);
}

}  // namespace
}  // namespace hv
