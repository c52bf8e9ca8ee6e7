// The grid on screen: its editor, the choice of the current cell, automatic sizes and painting.

#include "gui/controls/CvrStringGrid.h"

#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGridInternal.h"
#include "gui/controls/UvrGraphics.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace hv {

namespace {

// Texts are drawn and measured with bare line feeds.
QString ForLayout(const String& s) {
  QString q = ToQStr(s);
  // The pair "\r\n" is replaced before a lone "\r", so "a\r\nb" becomes "a\nb" with one line
  // break, not two.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar(u'\r'), QChar(u'\n'));
  return q;
}

// A cell's text as the printing copy lays it out, AWidth pixels wide: broken into lines at word
// boundaries, inside a word only where the word is wider than a line, each line aligned as AHorz
// says; the lines follow each other down from y = 0. Sizing a row and drawing its cells both go
// through here, so that the row holds every line it prints. Answers the lines' height.
qreal LayOutWrapped(QTextLayout& ALayout, qreal AWidth, Qt::Alignment AHorz) {
  QString text = ALayout.text();
  // QTextLayout starts a new line at QChar::LineSeparator, so each line feed from ForLayout
  // becomes one, and an empty line between two breaks still takes a line's height.
  text.replace(QChar(u'\n'), QChar::LineSeparator);
  ALayout.setText(text);
  QTextOption option(AHorz);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  ALayout.setTextOption(option);
  ALayout.beginLayout();
  qreal y = 0;
  for (QTextLine line = ALayout.createLine(); line.isValid(); line = ALayout.createLine()) {
    // A width of zero or less still gives each line one pixel, so a text in a collapsed cell
    // yields lines and a height instead of an empty layout.
    line.setLineWidth(std::max<qreal>(1, AWidth));
    line.setPosition(QPointF(0, y));
    // Lines are stacked with no gap, so after the last line y is the total height that is
    // returned.
    y += line.height();
  }
  ALayout.endLayout();
  return y;
}

// The number at the front of a width rule; anything that is not a number counts as 0.
Integer RuleNumber(const String& ARule, size_t ALen) {
  // ALen counts the characters read from the front, for example "30%" with ALen 2 reads "30" and
  // gives 30, "abc+" with ALen 3 gives 0.
  return StrToIntDef(StringView(ARule).substr(0, ALen), 0);
}

}  // namespace

// --- editor ----------------------------------------------------------------------------------

TvrGridInplaceEdit::TvrGridInplaceEdit(TvrStringGrid* AGrid) : TInplaceEdit(AGrid), FVrGrid(AGrid) {}

Qt::Alignment TvrGridInplaceEdit::TextAlignment() const { return Alignment_ToQt(Alignment); }

void TvrGridInplaceEdit::UpdateContents() {
  // The base fills the editor first; with no edited column (EditCol() below 0) nothing of the
  // column applies.
  TInplaceEdit::UpdateContents();
  if (EditCol() < 0) return;
  TvrCollectionGridColumn& col = FVrGrid->Column(EditCol());
  if (EditStyle() == TEditStyle::esPickList) {
    QStringList items;
    // The pick list is the column's value list split at its own separator character, each part one
    // item.
    for (const String& s : SplitStrToDynStrArr(col.ValueCommaSepList, String(1, col.ValueCommaSepChar), true))
      items << ToQStr(s);
    SetPickListItems(items);
  } else if (EditStyle() == TEditStyle::esEllipsis) {
    // For an ellipsis editor the button runs the column's handler, the same one whose presence
    // made GetEditStyle choose the ellipsis.
    OnEditButtonClick = col.OnButtonClick;
  }
}

void TvrGridInplaceEdit::DropDown() {
  const TvrStringGrid& g = *FVrGrid;
  // Room below the caption rows: for client height 300, caption extent 21 (row plus its line plus
  // the closing line) and line width 1, room is 300 - 21 - 2 = 277, and items 18 high give 15
  // rows; at least one row is always asked for.
  const Integer room = g.ClientHeight() - g.VRX_GetRowsExtent(0, g.FixedRows() - 1) - 2 * g.GridLineWidth();
  SetDropDownRows(std::max(1, room / ItemHeight()));
  TInplaceEdit::DropDown();
}

TInplaceEdit* TvrStringGrid::CreateEditor() {
  // The editor is kept so that CanEditShow, SetEditText and DrawCell can reach it.
  FVRX_CellEditControlRef = new TvrGridInplaceEdit(this);
  return FVRX_CellEditControlRef;
}

TEditStyle TvrStringGrid::GetEditStyle(int ACol, int ARow) {
  TEditStyle style = TStringGrid::GetEditStyle(ACol, ARow);
  // A handler, when set, decides alone, starting from the base's style; the column's list and
  // button are then not looked at.
  if (VRX_OnGetEditStyle) {
    VRX_OnGetEditStyle(this, ACol, ARow, style);
    return style;
  }
  TvrCollectionGridColumn& col = Column(ACol);
  // A value list outranks a button handler, so a column with both gets a pick list.
  if (!col.ValueCommaSepList.empty()) return TEditStyle::esPickList;
  if (col.OnButtonClick) return TEditStyle::esEllipsis;
  return style;
}

bool TvrStringGrid::CanEditShow() {
  const bool result = TStringGrid::CanEditShow();
  TvrGridInplaceEdit* ed = FVRX_CellEditControlRef;
  if (!ed) return result;
  // When the base refuses the editor, its text is emptied so no stale value shows next time.
  if (!result) {
    ed->SetText(String());
    return result;
  }
  const String& text = Cells(Col(), Row());
  // The column's settings are copied only once the editor already holds this cell's text, so the
  // text it shows is not replaced here.
  if (ed->Text() != text) return result;
  TvrCollectionGridColumn& col = Column(Col());
  // Multi-line text with a button is edited through the button's dialog only.
  const bool readOnly = col.IsReadOnly || (col.MultiLine && col.OnButtonClick);
  const bool differs = ed->ReadOnly() != readOnly || ed->Alignment != col.ValueAlignmentHorz ||
                       ed->MultiLine != col.MultiLine || ed->PasswordChar() != col.ValuePasswordChar;
  ed->SetReadOnly(readOnly);
  ed->Alignment = col.ValueAlignmentHorz;
  ed->MultiLine = col.MultiLine;
  ed->SetPasswordChar(col.ValuePasswordChar);
  // A change of read-only, alignment, multi-line or password character recreates the editor; the
  // text is then set again and, when not empty, all selected.
  if (differs) {
    ed->RecreateWnd();
    ed->SetText(text);
    if (!text.empty()) ed->SelectAll();
  }
  return result;
}

void TvrStringGrid::SetEditText(int ACol, int ARow, const String& AValue) {
  // Compared before the base stores the value, because afterwards the cell already equals AValue
  // and the change would never be seen.
  const bool differs = Cells(ACol, ARow) != AValue;
  TStringGrid::SetEditText(ACol, ARow, AValue);
  if (!differs) return;
  VRX_GridChanged = true;
  // The row takes the lines of a text as it is typed, and the editor the row's new height: a
  // comment wrapped in a narrow column shows whole while it is written, and when the edit ends.
  if (FVRX_AutoResizeRows) {
    ResizeRowsUnbracketed(ARow);
    // Only the current cell's editor is moved and sized to the row's new height; other rows just
    // change height.
    if (ACol == Col() && ARow == Row()) UpdateEdit();
  }
}

// The changed flag as it stood before typing, which EditCancelled puts back, since SetEditText
// sets the flag on every keystroke that changes the text.
void TvrStringGrid::EditBegun() { FVRX_ChangedBeforeEdit = VRX_GridChanged; }

void TvrStringGrid::EditCancelled() { VRX_GridChanged = FVRX_ChangedBeforeEdit; }

// --- selection and keys ----------------------------------------------------------------------

bool TvrStringGrid::VRX_IsCellShown(Integer ACol, Integer ARow) const {
  // A hidden column has width -GridLineWidth() (see ResizeColsUnbracketed), so any width or height
  // below 1 counts as not shown.
  return ColWidths(ACol) >= 1 && RowHeights(ARow) >= 1;
}

bool TvrStringGrid::SelectCell(int ACol, int ARow) { return VRX_SelectCellEx(ACol, ARow); }

bool TvrStringGrid::IsTabStop(int ACol, int ARow) {
  // Tab passes over hidden cells as it does over cells that are not tab stops.
  return VRX_IsCellShown(ACol, ARow) && TStringGrid::IsTabStop(ACol, ARow);
}

bool TvrStringGrid::VRX_SelectCellEx(Integer ACol, Integer ARow) {
  TvrGrid_SelectCell_Info& info = FSelectCellInfo;
  // While this method sets Col and Row itself, the nested requests those setters raise are allowed
  // without a second search.
  if (info.AreaGuarded) return true;
  if (HasOption(goRangeSelect)) return TStringGrid::SelectCell(ACol, ARow);

  // Only the outermost call records the cell first asked for; nested calls that reach it again
  // stop, so a row with no shown cell ends instead of looping.
  const bool outermost = !info.Active;
  if (outermost) {
    info.Col = ACol;
    info.Row = ARow;
    info.Active = true;
  } else if (ACol == info.Col && ARow == info.Row) {
    return false;  // the search came back to where it started
  }
  TScopeExit endRequest{[&info, outermost] {
    if (outermost) info.Active = false;
  }};

  const bool rtl = UseRightToLeftAlignment();
  Integer c = ACol, r = ARow;
  // Walks from a hidden cell to the next candidate until a shown cell (or none) is found.
  for (;;) {
    if (VRX_IsCellShown(c, r)) {
      // Fixed cells are never selected, even when the search reaches them.
      if (c < FixedCols() || r < FixedRows()) return false;
      bool can = TStringGrid::SelectCell(c, r);
      if (can) {
        {
          info.AreaGuarded = true;
          TScopeExit unguard{[&info] { info.AreaGuarded = false; }};
          // Col and Row are set under the guard so the nested SelectCell calls they cause return
          // true at once.
          if (Col() != c) SetCol(c);
          if (Row() != r) SetRow(r);
        }
        if (OnAfterSelectCell) OnAfterSelectCell(this);
      }
      // The search flags are reset at every shown cell, whether or not the base allowed it.
      info.FailedBecauseHidden = false;
      info.IsFindingCellRecursively = false;
      // A cell found by the search is selected here; the hidden cell asked for is refused.
      return (c == ACol && r == ARow) ? can : false;
    }
    // A hidden cell reached during a key press starts a directed search; without a key (mouse or
    // code) the plain scan below is used.
    if (!info.IsFindingCellRecursively && FKeyDownInfo.Active) {
      info.FailedBecauseHidden = true;
      info.IsFindingCellRecursively = true;
    }
    Integer nc = c, nr = r;
    if (info.IsFindingCellRecursively) {
      // Backtab, or Tab with Shift, steps backwards; in right-to-left layout both directions swap
      // so Tab still follows the reading order.
      const bool tab = FKeyDownInfo.Key == Qt::Key_Tab || FKeyDownInfo.Key == Qt::Key_Backtab;
      int dir = 0;
      if (tab) {
        const bool back = FKeyDownInfo.Key == Qt::Key_Backtab || (FKeyDownInfo.Shift & Qt::ShiftModifier);
        dir = back ? -1 : 1;
        if (rtl) dir = -dir;
      } else if (FKeyDownInfo.Key == Qt::Key_Home || FKeyDownInfo.Key == Qt::Key_End) {
        // Home and End (with Ctrl in the first or last row) ask for the first or last column:
        // when that one is hidden, the nearest shown column inward is the edge.
        dir = FKeyDownInfo.Key == Qt::Key_Home ? 1 : -1;
      } else if (r != Row()) {
        dir = r > Row() ? 1 : -1;
      } else if (c != Col()) {
        dir = c > Col() ? 1 : -1;
      }
      bool found = false;
      if (dir > 0) {
        // Only Tab wraps past the last column: from column 4 in row 9 of a 10-row grid with 5
        // columns, one fixed column and one fixed row, it goes to column 1 of row 1.
        if (c + 1 < ColCount()) {
          nc = c + 1;
          found = true;
        } else if (tab) {
          nc = FixedCols();
          nr = r + 1 < RowCount() ? r + 1 : FixedRows();
          found = true;
        }
      } else if (dir < 0) {
        if (c - 1 >= FixedCols()) {
          nc = c - 1;
          found = true;
        } else if (tab) {
          nc = ColCount() - 1;
          // Backwards, Tab wraps to the last column of the previous data row, or of the last row
          // when already in the first data row.
          nr = r - 1 >= FixedRows() ? r - 1 : RowCount() - 1;
          found = true;
        }
      }
      if (!found) {
        info.IsFindingCellRecursively = false;
        return false;
      }
    } else if (!rtl) {
      // Without a key the scan moves along the same row in reading order, wrapping to its first
      // non-fixed column, never to another row.
      nc = c + 1 < ColCount() ? c + 1 : FixedCols();
    } else {
      nc = c - 1 >= FixedCols() ? c - 1 : ColCount() - 1;
    }
    // Coming back to the first cell asked for means every candidate is hidden, so the request is
    // refused.
    if (nc == info.Col && nr == info.Row) {
      info.IsFindingCellRecursively = false;
      return false;
    }
    c = nc;
    r = nr;
  }
}

void TvrStringGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The key is copied because the base may change or zero Key.
  const int key = Key;
  const Integer startRow = Row();
  // The key is known before the base moves the cell, so that the search for a shown cell can
  // take its direction from it.
  {
    FKeyDownInfo.Active = true;
    FKeyDownInfo.Key = key;
    FKeyDownInfo.Shift = Shift;
    // The scope exit clears Active however the base's KeyDown returns, so later selections without
    // a key use the plain scan.
    TScopeExit inactive{[this] { FKeyDownInfo.Active = false; }};
    TStringGrid::KeyDown(Key, Shift);
  }
  // A search that failed during this key must not mark the next request.
  FSelectCellInfo.FailedBecauseHidden = false;
  // A new row is added only when Down is pressed in the last row, that row is a data row and the
  // current row holds some text, so repeated Down presses on an empty last row add no rows.
  if (key == Qt::Key_Down && VRX_AutoAddRows && startRow == RowCount() - 1 && startRow >= FixedRows() &&
      !VRX_IsRowEmpty(Row(), true, TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmpty)) {
    AddRowUnbracketed();
    const Integer c = Col(), r = startRow + 1;
    // With range selection the answer only permits the move; the grid then makes it itself.
    if (VRX_SelectCellEx(c, r) && (Col() != c || Row() != r)) FocusCell(c, r, true);
    // The key is consumed so nothing else acts on this Down press.
    Key = 0;
  }
}

void TvrStringGrid::DoEnter() {
  // Focus entering the grid is handed on to the given widget, and the grid's own enter handling is
  // skipped.
  if (VRX_AlwaysPassFocusTo) {
    VRX_AlwaysPassFocusTo->setFocus();
    return;
  }
  TStringGrid::DoEnter();
}

void TvrStringGrid::SetVRX_ReadOnlyCellsGUI(bool AValue) {
  FVRX_ReadOnlyCellsGUI = AValue;
  // Read-only cells get a selection rectangle outside every cell; editable ones start at the first
  // data cell.
  if (AValue)
    SetSelection(TGridRect{-1, -1, -1, -1});
  else
    SetSelection(TGridRect{FixedCols(), FixedRows(), FixedCols(), FixedRows()});
}

// --- sizes -----------------------------------------------------------------------------------

void TvrStringGrid::Resize() {
  TStringGrid::Resize();
  if (FPrintLayout) return;  // laid out once for its page
  // Columns are sized before rows, because row heights measure text in the columns' widths.
  ResizeColsUnbracketed();
  ResizeRowsUnbracketed(-1);
}

void TvrStringGrid::showEvent(QShowEvent* event) {
  TStringGrid::showEvent(event);
  // A grid shown at the size it had sizes its rows here; a new size has sized them already.
  if (FRowsDueOnShow) ResizeRowsUnbracketed(-1);
}

void TvrStringGrid::SetVRX_AutoResizeRows(bool AValue) {
  FVRX_AutoResizeRows = AValue;
  // Turning the option off leaves the row heights as they are.
  if (AValue) VRX_ResizeRowsWhenShown();
}

void TvrStringGrid::VRX_ResizeCols() {
  // The VRX_ entry points wrap the work in a TDoSpecBracket; Resize, showEvent and SetEditText
  // call the unbracketed forms directly.
  TDoSpecBracket bracket(*this);
  ResizeColsUnbracketed();
}

void TvrStringGrid::VRX_ResizeRows(Integer ARowIdx) {
  TDoSpecBracket bracket(*this);
  ResizeRowsUnbracketed(ARowIdx);
}

void TvrStringGrid::VRX_ResizeRowsWhenShown() {
  if (isVisible())
    VRX_ResizeRows(-1);
  else
    FRowsDueOnShow = true;
}

Integer TvrStringGrid::VRX_GetWidestStrDrawCol(Integer ACol, const std::vector<String>& AExtraChecks) {
  // The extra texts are measured with the same cached font as the column, and an out-of-range
  // column counts only those texts.
  PrepareTextExtents();
  int widest = 0;
  for (const String& s : AExtraChecks)
    if (!s.empty()) widest = std::max(widest, TextWidth(s));
  if (ACol >= 0 && ACol < ColCount()) widest = std::max(widest, ColumnWidest(ACol));
  return widest + kColumnTextAllowance;
}

int TvrStringGrid::FixedRowsWidest(Integer ACol) {
  // Only the caption rows are measured here, and unlike ColumnWidest the result is not cached.
  PrepareTextExtents();
  int widest = 0;
  for (Integer r = 0; r < FixedRows(); ++r) {
    const String& s = Cells(ACol, r);
    if (!s.empty()) widest = std::max(widest, TextWidth(s));
  }
  return widest;
}

int TvrStringGrid::ColumnWidest(Integer ACol) {
  // The cache grows to the column count; an entry is reused only while Widest is non-negative and
  // the cells' generation has not moved since it was filled.
  if (FColumnWidest.size() < size_t(ColCount())) FColumnWidest.resize(size_t(ColCount()));
  TColumnWidest& known = FColumnWidest[size_t(ACol)];
  if (known.Widest >= 0 && known.Cells == CellsGeneration()) return known.Widest;
  int widest = 0;
  for (Integer r = 0; r < RowCount(); ++r) {
    const String& s = Cells(ACol, r);
    if (!s.empty()) widest = std::max(widest, TextWidth(s));
  }
  // Counts full column scans; the cache above exists to keep it low.
  ++FColumnScans;
  known = {CellsGeneration(), widest};
  return widest;
}

void TvrStringGrid::PrepareTextExtents() {
  const size_t cells = size_t(RowCount()) * size_t(ColCount());
  // The cache survives until the font changes or it holds more than twice the cell count plus 1024
  // texts, for example 2024 entries for 100 rows by 5 columns; column maxima go with it, being
  // measured in the same font.
  if (FTextExtentsFont == font() && FTextExtents.size() <= 2 * cells + 1024) return;
  FTextExtents.clear();
  FColumnWidest.clear();
  FTextExtentsFont = font();
}

// An unknown text gets a fresh default entry, which the callers take as not yet measured.
TvrStringGrid::TTextExtent& TvrStringGrid::TextExtent(const String& AText) { return FTextExtents[AText]; }

int TvrStringGrid::TextWidth(const String& AText) {
  TTextExtent& e = TextExtent(AText);
  // A negative width marks a text not measured yet.
  if (e.Width < 0) {
    e.Width = QFontMetrics(FTextExtentsFont).horizontalAdvance(ToQStr(AText));
    ++FTextsMeasured;
  }
  return e.Width;
}

int TvrStringGrid::TextWrappedHeight(const String& AText, int AWidth) {
  TTextExtent& e = TextExtent(AText);
  // Each text keeps one wrapped height, for the last width asked; measuring it at another width
  // replaces it.
  if (e.WrapWidth != AWidth) {
    if (FPrintLayout) {
      QTextLayout layout(ForLayout(AText), FTextExtentsFont);
      // On paper the height comes from the same layout DrawCell uses, so a row holds exactly the
      // lines printed; alignment does not change the height, so left is used.
      e.WrapHeight = int(std::ceil(LayOutWrapped(layout, AWidth, Qt::AlignLeft)));
    } else {
      // On screen the bound is a very tall box so the measured height is never cut off.
      e.WrapHeight = QFontMetrics(FTextExtentsFont)
                         .boundingRect(QRect(0, 0, std::max(1, AWidth), INT_MAX / 4), int(Qt::TextWordWrap),
                                       ForLayout(AText))
                         .height();
    }
    e.WrapWidth = AWidth;
    ++FTextsMeasured;
  }
  return e.WrapHeight;
}

std::vector<Integer> ShareOutRoom(Integer AFree, const std::vector<Integer>& AWeights) {
  std::vector<Integer> parts(AWeights.size(), 0);
  Integer total = 0;
  for (Integer w : AWeights) total += std::max<Integer>(0, w);
  // No room, or no positive weight, gives every part 0.
  if (AFree <= 0 || total <= 0) return parts;
  Integer sum = 0;
  size_t last = 0;
  for (size_t i = 0; i < AWeights.size(); ++i) {
    if (AWeights[i] <= 0) continue;
    // Each positive weight gets its rounded share; with 200 free pixels and three weights of 1
    // each gets 67, the sum 201 is one too many, and the last weighted part drops to 66.
    parts[i] = std::max<Integer>(0, Integer(Round(Extended(AWeights[i]) / Extended(total) * Extended(AFree))));
    sum += parts[i];
    last = i;
  }
  // Rounding down can leave a few pixels unused, while rounding up is taken back from the last
  // weighted part alone.
  if (sum > AFree) parts[last] = std::max<Integer>(0, parts[last] - (sum - AFree));
  return parts;
}

TvrStringGrid::TWidthRule TvrStringGrid::ColumnWidthRule(Integer ACol) {
  TvrCollectionGridColumn& col = Column(ACol);
  // The handler's answer is stored into AutoWidth, so it replaces the rule the column had.
  if (col.OnGetAutoWidth) col.AutoWidth = col.OnGetAutoWidth(ACol);
  if (!col.Visible) return {TWidthRule::Hidden, 0};
  const String rule = TrimStr(col.AutoWidth);
  // An empty rule keeps the current width: "25%" shares room with weight 25, "80+" fits the text
  // but is at least 80, "120" is fixed at 120, and "abc" is fixed at 0.
  if (rule.empty()) return {TWidthRule::Fixed, std::max<Integer>(0, ColWidths(ACol))};
  if (rule.back() == u'%') return {TWidthRule::Share, std::max<Integer>(0, RuleNumber(rule, rule.size() - 1))};
  if (rule.back() == u'+') return {TWidthRule::Auto, RuleNumber(rule, rule.size() - 1)};
  return {TWidthRule::Fixed, RuleNumber(rule, rule.size())};
}

void TvrStringGrid::ResizeColsUnbracketed() {
  const Integer count = ColCount(), lw = GridLineWidth();
  const Integer ruled = std::min(count, FVRX_Columns->Count());
  // A column without an item in the collection gets no width.
  std::vector<Integer> widths(static_cast<size_t>(count), 0), weights(static_cast<size_t>(count), 0);
  std::vector<Integer> least(static_cast<size_t>(count), 0);  // a share column's narrowest width
  std::vector<bool> share(static_cast<size_t>(count), false);
  // hidden counts columns without a grid line, used the pixels already taken by fixed and fitted
  // columns.
  Integer hidden = 0, used = 0;
  for (Integer i = 0; i < ruled; ++i) {
    const TWidthRule rule = ColumnWidthRule(i);
    switch (rule.Kind) {
      case TWidthRule::Hidden:
        // Together with its line: a width of -lw makes the column take no room at all.
        widths[size_t(i)] = -lw;  // the column and its line disappear
        ++hidden;
        continue;
      case TWidthRule::Share:
        share[size_t(i)] = true;
        weights[size_t(i)] = rule.Number;
        if (Column(i).KeepsCaptionWidth) least[size_t(i)] = FixedRowsWidest(i) + kColumnTextAllowance;
        continue;
      case TWidthRule::Auto:
        widths[size_t(i)] = std::max(rule.Number, VRX_GetWidestStrDrawCol(i, {}));
        break;
      case TWidthRule::Fixed:
        widths[size_t(i)] = rule.Number;
        break;
    }
    // A width of 0 or less takes no pixels from the room.
    if (widths[size_t(i)] >= 1) used += widths[size_t(i)];
  }
  const std::vector<Integer> parts = ShareOutRoom(ClientWidth() - lw * (count - hidden + 1) - used, weights);
  for (Integer i = 0; i < ruled; ++i)
    if (share[size_t(i)]) widths[size_t(i)] = std::max(parts[size_t(i)], least[size_t(i)]);
  for (Integer i = 0; i < count; ++i)
    if (ColWidths(i) != widths[size_t(i)]) SetColWidths(i, widths[size_t(i)]);
}

Integer TvrStringGrid::MeasureRowHeight(Integer ARow, Integer ADefault) {
  const int lineHeight = QFontMetrics(font()).height();
  const Integer lw = GridLineWidth();
  const bool fixedRow = ARow < FixedRows();
  Integer need = ADefault;
  // A row is at least ADefault high, and each non-empty cell can only raise that.
  for (Integer c = 0; c < ColCount(); ++c) {
    const StringView trimmed = TrimView(Cells(c, ARow));
    if (trimmed.empty()) continue;
    // On paper every cell's text is wrapped, caption or data, multi-line or not, as DrawCell
    // prints it.
    if (FPrintLayout) {
      // As wide as a cell's text is drawn.
      if (ColWidths(c) >= 1)
        need = std::max(need, TextWrappedHeight(String(trimmed), CellTextWidth(ColWidths(c))) + RowTextAllowance(lw));
      continue;
    }
    if (ColWidths(c) < 1) continue;  // a hidden column makes no row taller
    // Measured in the width the cell draws its text in, so the row holds every line drawn.
    const int width = CellTextWidth(ColWidths(c));
    int h = lineHeight;
    // On screen only data cells of multi-line columns wrap, and only when the text has a line
    // break or is wider than the cell; all others take one line.
    if (!fixedRow && Column(c).MultiLine) {
      const String text(trimmed);
      if (text.find_first_of(u"\r\n") != String::npos || TextWidth(text) > width)
        h = TextWrappedHeight(text, width);
    }
    need = std::max(need, h + RowTextAllowance(lw));
  }
  return need;
}

TvrStringGrid::TRowsSized TvrStringGrid::RowsSizedNow() {
  // Everything a full row pass reads: cell contents, sizes, font and each column's multi-line
  // flag; when all match the last pass, the pass is skipped.
  TRowsSized now{CellsGeneration(), SizesGeneration(), font(), {}};
  now.MultiLine.reserve(size_t(ColCount()));
  for (Integer c = 0; c < ColCount(); ++c) now.MultiLine.push_back(Column(c).MultiLine);
  return now;
}

void TvrStringGrid::ResizeRowsUnbracketed(Integer ARowIdx) {
  PrepareTextExtents();
  const Integer h = Font_HeightAbs(font());
  // The default height is 1.6 times the font height but at least two pixels more: a 13 pixel font
  // gives 21, a 1 pixel font gives 3.
  const Integer d = std::max(Integer(Round(1.6 * h)), h + 2);
  if (ARowIdx < 0) {
    // A full pass covers the pass owed for when the grid is shown.
    FRowsDueOnShow = false;
    if (FRowsSized && *FRowsSized == RowsSizedNow()) return;
    ++FRowPasses;
    if (DefaultRowHeight() != d) SetDefaultRowHeight(d);
    // On paper captions may take several lines; on screen they keep one.
    for (Integer r = 0; r < FixedRows(); ++r) {
      const Integer need = FPrintLayout ? MeasureRowHeight(r, d) : d;
      if (RowHeights(r) != need) SetRowHeights(r, need);
    }
    for (Integer r = FixedRows(); r < RowCount(); ++r) {
      const Integer need = MeasureRowHeight(r, d);
      if (RowHeights(r) != need) SetRowHeights(r, need);
    }
    // The snapshot is taken after the heights are set, so it describes the state this pass leaves;
    // a single-row pass keeps the old snapshot.
    FRowsSized = RowsSizedNow();
  } else if (ARowIdx < RowCount()) {
    const Integer need = MeasureRowHeight(ARowIdx, d);
    if (RowHeights(ARowIdx) != need) SetRowHeights(ARowIdx, need);
  }
}

Integer TvrStringGrid::VRX_GetColsExtent(Integer AFrom, Integer ATo) const {
  Integer ext = 0;
  // Negative starts are clamped to 0 and ends past the last column stop at it; a column of width 0
  // or less adds neither width nor line.
  for (Integer c = std::max(0, AFrom); c <= ATo && c < ColCount(); ++c) {
    const Integer w = ColWidths(c);
    if (w > 0) ext += w;
    if (w >= 1) ext += GridLineWidth();
  }
  return ext;
}

Integer TvrStringGrid::VRX_GetRowsExtent(Integer AFrom, Integer ATo) const {
  Integer ext = 0;
  for (Integer r = std::max(0, AFrom); r <= ATo && r < RowCount(); ++r) {
    const Integer h = RowHeights(r);
    if (h > 0) ext += h;
    if (h >= 1) ext += GridLineWidth();
  }
  return ext + GridLineWidth();
}

// --- painting --------------------------------------------------------------------------------

void TvrStringGrid::VRX_SetCellColors_Basic(TGridDrawState AState, QColor& ABack, QColor& AText,
                                            QColor& AReadOnlyText) const {
  const QPalette& pal = palette();
  const bool focusSelected = HasOption(goDrawFocusSelected);
  if (AState & gdFixed) {
    ABack = SysColor(TSysColor::clBtnFace, pal);
    AText = SysColor(TSysColor::clBtnText, pal);
    AReadOnlyText = AText;
  } else if ((AState & gdFocused) && focusSelected) {
    ABack = SysColor(TSysColor::clHighlight, pal);
    AText = SysColor(TSysColor::clHighlightText, pal);
    AReadOnlyText = SysColor(TSysColor::clCaptionText, pal);
  } else if ((AState & gdSelected) && focusSelected) {
    ABack = SysColor(TSysColor::clInactiveCaption, pal);
    AText = SysColor(TSysColor::clInactiveCaptionText, pal);
    AReadOnlyText = AText;
  } else {
    ABack = SysColor(TSysColor::clWindow, pal);
    AText = SysColor(TSysColor::clWindowText, pal);
    // On plain data cells read-only text is drawn in the button shadow grey.
    AReadOnlyText = SysColor(TSysColor::clBtnShadow, pal);
  }
}

void TvrStringGrid::VRX_SetCellColors_Grid(TGridDrawState AState, Integer ARow, QColor& ABack, QColor& AText,
                                           QColor& AReadOnlyText) const {
  VRX_SetCellColors_Basic(AState, ABack, AText, AReadOnlyText);
  const bool plainData =
      !(AState & gdFixed) && !(HasOption(goDrawFocusSelected) && (AState & (gdFocused | gdSelected)));
  // Plain data rows are striped counting from the first data row: with one fixed row, rows 2, 4
  // and so on take the info colours, while read-only text keeps its grey.
  if (plainData && (ARow - FixedRows()) % 2 != 0) {
    ABack = SysColor(TSysColor::clInfoBk, palette());
    AText = SysColor(TSysColor::clInfoText, palette());
  }
}

void TvrStringGrid::DrawCell(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect,
                             TGridDrawState AState) {
  if (UseRightToLeftAlignment() || !DefaultDrawing()) {
    // Right-to-left layout and custom drawing are left entirely to the base.
    TStringGrid::DrawCell(ACanvas, ACol, ARow, ARect, AState);
    return;
  }
  QColor back, text, readOnlyText;
  if (VRX_DrawMode == TvrGridDrawMode::gdmGrid)
    VRX_SetCellColors_Grid(AState, ARow, back, text, readOnlyText);
  else
    VRX_SetCellColors_Basic(AState, back, text, readOnlyText);
  const bool fixed = AState & gdFixed;
  TvrCollectionGridColumn& col = Column(ACol);
  QString shown = ForLayout(Cells(ACol, ARow));
  const bool masked = !fixed && col.ValuePasswordChar != 0;
  if (masked) {
    const String raw = Cells(ACol, ARow);
    // One mask character per character of the raw text, so its length shows but nothing else.
    shown = QString(qsizetype(GetStrLenChars(raw)), QChar(col.ValuePasswordChar));
  }
  // The background is filled before the editor check, so under a visible editor the cell keeps its
  // colour while the editor shows the text.
  ACanvas.fillRect(ARect, back);
  const QRect textRect = ARect.adjusted(kCellTextInsetX, kCellTextInsetY, -kCellTextInsetX, -kCellTextInsetY);
  const Qt::Alignment horz = Alignment_ToQt(fixed ? col.FixedAlignmentHorz : col.ValueAlignmentHorz);
  const bool wrap = !fixed && col.MultiLine;

  if (FVRX_CellEditControlRef && ACol == Col() && ARow == Row() && FVRX_CellEditControlRef->isVisible())
    return;
  // With Ctl3D a fixed cell is drawn as a style header with its text shortened to fit, ignoring
  // the paper layout.
  if (fixed && Ctl3D()) {
    QStyleOptionHeader opt;
    opt.initFrom(this);
    opt.rect = ARect;
    opt.text = ACanvas.fontMetrics().elidedText(shown, Qt::ElideRight, textRect.width());
    opt.textAlignment = horz | Qt::AlignVCenter;
    style()->drawControl(QStyle::CE_Header, &opt, &ACanvas, this);
    return;
  }
  // The grey that tells on the screen that a value cannot be edited would only print faint: on
  // paper a read-only value is as much the page's content as any other.
  ACanvas.setPen(!fixed && col.IsReadOnly && !FPrintLayout ? readOnlyText : text);
  if (FPrintLayout && !masked) {
    // Every line whole, the lines together centred in the cell as a single line is on screen.
    QTextLayout layout(ForLayout(String(TrimView(Cells(ACol, ARow)))), font());
    const qreal h = LayOutWrapped(layout, textRect.width(), horz);
    layout.draw(&ACanvas,
                QPointF(textRect.left(), textRect.top() + std::max<qreal>(0, (textRect.height() - h) / 2)));
  } else if (wrap) {
    // Multi-line text on screen starts at the top and wraps; lines beyond the cell are cut off by
    // the cell's rectangle.
    ACanvas.drawText(textRect, int(horz | Qt::AlignTop | Qt::TextWordWrap), shown);
  } else {
    // Single-line text is shortened with an ellipsis, but masked text is not, so its mask is never
    // cut.
    if (!masked) shown = ACanvas.fontMetrics().elidedText(shown, Qt::ElideRight, textRect.width());
    ACanvas.drawText(textRect, int(horz | Qt::AlignVCenter | Qt::TextSingleLine), shown);
  }
}

}  // namespace hv
