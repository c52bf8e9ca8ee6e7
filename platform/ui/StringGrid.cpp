/*
 * A scrollable grid of text cells, each able to carry an object pointer. Rows store their cells
 * and objects lazily, growing to the column count only when written. Fixed rows and columns stay
 * in place while FTopRow and FLeftCol scroll the rest, and the selection is the rectangle between
 * an anchor and the current cell. Changes to cells or sizes bump generation counters and repaint,
 * while the scroll bars are recomputed once per batch through a queued call. An in-place editor is
 * created on first need; UpdateEdit places it over the current cell and HideEdit closes it, with
 * keys and focus handed between grid and editor.
 */
#include "platform/ui/StringGrid.h"

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>

#include <algorithm>

namespace hv {

// Raised through RaiseGridError for out-of-range moves and bad fixed counts, whereas the cell and
// size setters silently ignore bad indices.
HV_DEFINE_EXCEPTION(EInvalidGridOperation, Exception)

namespace {

// Gives Cells a reference it can return for cells outside the grid and for cells never written.
const String& EmptyText() {
  static const String empty;
  return empty;
}

[[noreturn]] void RaiseGridError(const char16_t* msg) { throw EInvalidGridOperation(msg); }

QString ToQ(const String& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// Keeps a cell position in step with a row or column that moves from `from` to `to`.
void MoveAdjust(int& pos, int from, int to) {
  // Example: a row moved from 2 to 5 takes position 2 to 5 and shifts positions 3 to 5 back to 2
  // to 4; a move from 5 to 2 shifts 2 to 4 on to 3 to 5. Any other position stays.
  if (pos == from)
    pos = to;
  else if (from < pos && pos <= to)
    --pos;
  else if (to <= pos && pos < from)
    ++pos;
}


// Lines of cells (rows or columns) laid out one after the other, each taking its size plus one
// grid line. `size(i)` gives the size of line i.

// How many lines from `first` on fit completely into `avail`.
template <typename Size>
int CountFitting(int first, int count, int lineWidth, int avail, Size size) {
  int used = 0, n = 0;
  for (int i = first; i < count; ++i) {
    used += size(i) + lineWidth;
    if (used > avail) break;
    ++n;
  }
  return n;
}

// The lowest start (not below `minStart`) from which line `last` still fits completely.
template <typename Size>
int LowestStartShowing(int last, int minStart, int lineWidth, int avail, Size size) {
  // Walks back from `last` while the line before it still fits, never below minStart. `last` is
  // counted even when it alone exceeds avail, in which case the result is `last` itself.
  int start = last, used = size(last) + lineWidth;
  while (start > minStart && used + size(start - 1) + lineWidth <= avail) {
    --start;
    used += size(start) + lineWidth;
  }
  return start;
}

}  // namespace

// Maps the grid's color roles onto the widget palette's active group. The inactive-caption roles
// use the inactive group instead, with the background taken from the inactive highlight and
// lightened by factor 130.
QColor SysColor(TSysColor role, const QPalette& p) {
  switch (role) {
    case TSysColor::clBtnFace: return p.color(QPalette::Active, QPalette::Button);
    case TSysColor::clBtnText: return p.color(QPalette::Active, QPalette::ButtonText);
    case TSysColor::clBtnShadow: return p.color(QPalette::Active, QPalette::Dark);
    case TSysColor::clHighlight: return p.color(QPalette::Active, QPalette::Highlight);
    case TSysColor::clHighlightText: return p.color(QPalette::Active, QPalette::HighlightedText);
    case TSysColor::clCaptionText: return p.color(QPalette::Active, QPalette::HighlightedText);
    case TSysColor::clInactiveCaption: return p.color(QPalette::Inactive, QPalette::Highlight).lighter(130);
    case TSysColor::clInactiveCaptionText: return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case TSysColor::clWindow: return p.color(QPalette::Active, QPalette::Base);
    case TSysColor::clWindowText: return p.color(QPalette::Active, QPalette::Text);
    case TSysColor::clInfoBk: return p.color(QPalette::Active, QPalette::ToolTipBase);
    case TSysColor::clInfoText: return p.color(QPalette::Active, QPalette::ToolTipText);
    case TSysColor::clGridLine: return p.color(QPalette::Active, QPalette::Mid);
  }
  // Reached only for a value outside the enumeration, which gives an invalid color.
  return {};
}

// ---------------------------------------------------------------------------------------------

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  // Starts with 5 columns and 5 rows at the default sizes. Both bars stay off until SyncScrollBars
  // turns them on as needed.
  FColCount = 5;
  FColWidths.assign(5, FDefaultColWidth);
  FRows.resize(5, [this] {
    TRowData r;
    r.height = FDefaultRowHeight;
    return r;
  });
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setMouseTracking(true);
  SetBorderStyle(TBorderStyle::bsSingle);
}

TStringGrid::~TStringGrid() = default;

// --- cells -----------------------------------------------------------------------------------

const String& TStringGrid::Cells(int ACol, int ARow) const {
  // Outside the grid, or past the cells a row has grown to, the shared empty string is answered: a
  // row that was never written keeps no cells at all.
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= RowCount()) return EmptyText();
  const TRowData& r = FRows[size_t(ARow)];
  return size_t(ACol) < r.cells.size() ? r.cells[size_t(ACol)] : EmptyText();
}

// On first write, grows the row to the full column count. The indices are not checked here, so
// callers must have checked them.
String& TStringGrid::CellRef(int ACol, int ARow) {
  TRowData& r = FRows[size_t(ARow)];
  if (r.cells.size() < size_t(FColCount)) r.cells.resize(size_t(FColCount));
  return r.cells[size_t(ACol)];
}

void TStringGrid::SetCells(int ACol, int ARow, const String& AValue) {
  // Indices outside the grid are ignored silently, unlike MoveCurrent and the moves, which throw.
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= RowCount()) return;
  TRowData& r = FRows[size_t(ARow)];
  // A row that grows moves its cells, AValue perhaps among them: then it is copied first.
  if (r.cells.size() < size_t(FColCount)) return SetCells(ACol, ARow, String(AValue));
  // Copied into the cell's own room, which a text no longer than the last one fits without a new
  // allocation.
  r.cells[size_t(ACol)].assign(AValue);
  CellWritten(ACol, ARow);
}

void TStringGrid::SetCells(int ACol, int ARow, String&& AValue) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= RowCount()) return;
  // Writing empty text to a cell the row never grew to does nothing: there is no allocation, no
  // generation bump and no repaint.
  if (AValue.empty()) {
    TRowData& r = FRows[size_t(ARow)];
    if (size_t(ACol) >= r.cells.size()) return;  // already empty
  }
  CellRef(ACol, ARow) = std::move(AValue);
  CellWritten(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= RowCount()) return nullptr;
  const TRowData& r = FRows[size_t(ARow)];
  return size_t(ACol) < r.objects.size() ? r.objects[size_t(ACol)] : nullptr;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* AObject) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= RowCount()) return;
  TRowData& r = FRows[size_t(ARow)];
  // The objects vector grows only for a non-null pointer, so clearing an object in a row that has
  // none leaves the row without objects.
  if (r.objects.size() < size_t(FColCount)) {
    if (!AObject) return;
    r.objects.resize(size_t(FColCount), nullptr);
  }
  r.objects[size_t(ACol)] = AObject;
}

// Always answers FColCount texts, with empty ones for unwritten cells.
std::vector<String> TStringGrid::Rows(int ARow) const {
  std::vector<String> out(static_cast<size_t>(FColCount));
  for (int c = 0; c < FColCount; ++c) out[size_t(c)] = Cells(c, ARow);
  return out;
}

// Texts missing from ATexts clear the remaining cells. The bracket turns the per-cell repaints
// into one full repaint.
void TStringGrid::SetRows(int ARow, const std::vector<String>& ATexts) {
  BeginCellUpdate();
  for (int c = 0; c < FColCount; ++c) SetCells(c, ARow, size_t(c) < ATexts.size() ? ATexts[size_t(c)] : String());
  EndCellUpdate();
}

// Also answers a change through FCellsGeneration. An open editor on the same cell is updated only
// when its text differs, so writing the editor's own text back does not reset it.
void TStringGrid::CellWritten(int ACol, int ARow) {
  ++FCellsGeneration;
  if (EditorShown() && ACol == FInplaceCol && ARow == FInplaceRow &&
      FInplaceEdit->Text() != Cells(ACol, ARow))
    FInplaceEdit->SetText(Cells(ACol, ARow));
  // Inside a BeginCellUpdate/EndCellUpdate bracket only a flag is set; outside one, only this cell
  // is repainted.
  if (FCellUpdateCount > 0)
    FCellUpdatePending = true;
  else
    InvalidateCell(ACol, ARow);
}

void TStringGrid::EndCellUpdate() {
  // Only the outermost end repaints, and only when a cell was written inside the bracket. An
  // unmatched end at zero does nothing.
  if (FCellUpdateCount > 0 && --FCellUpdateCount == 0 && FCellUpdatePending) {
    FCellUpdatePending = false;
    Invalidate();
  }
}

// --- dimensions ------------------------------------------------------------------------------

void TStringGrid::SetColCount(int AValue) {
  // Fewer than 1 column becomes 1.
  if (AValue < 1) AValue = 1;
  if (AValue == FColCount) return;
  ++FCellsGeneration;
  ++FSizesGeneration;
  // Fixed columns are cut so that at least one scrolling column remains: 3 fixed columns with a
  // new count of 3 leave 2 fixed.
  if (AValue <= FFixedCols) FFixedCols = AValue - 1;
  // Cells and objects past the new count are dropped, so a later grow brings back empty cells, not
  // the old ones.
  if (AValue < FColCount) {
    for (size_t r = 0; r < FRows.size(); ++r) {
      TRowData& row = FRows[r];
      if (row.cells.size() > size_t(AValue)) row.cells.resize(size_t(AValue));
      if (row.objects.size() > size_t(AValue)) row.objects.resize(size_t(AValue));
    }
  }
  FColWidths.resize(size_t(AValue), FDefaultColWidth);
  FColCount = AValue;
  // The current cell and the anchor are pulled onto the last column, and the left column is kept
  // between the fixed columns and the last one.
  if (FCurrent.x() >= AValue) FCurrent.setX(AValue - 1);
  if (FAnchor.x() >= AValue) FAnchor.setX(AValue - 1);
  FLeftCol = std::clamp(FLeftCol, FFixedCols, AValue - 1);
  // An editor on a removed column is closed.
  if (FInplaceCol >= AValue) HideEdit();
  UpdateScrollBars();
  Invalidate();
}

void TStringGrid::SetRowCount(int AValue) {
  if (AValue < 1) AValue = 1;
  if (AValue == RowCount()) return;
  ++FCellsGeneration;
  ++FSizesGeneration;
  // Fixed rows are cut so that at least one scrolling row remains; added rows get the default
  // height and no cells.
  if (AValue <= FFixedRows) FFixedRows = AValue - 1;
  FRows.resize(size_t(AValue), [this] {
    TRowData r;
    r.height = FDefaultRowHeight;
    return r;
  });
  if (FCurrent.y() >= AValue) FCurrent.setY(AValue - 1);
  if (FAnchor.y() >= AValue) FAnchor.setY(AValue - 1);
  // The top row is kept within the scrolling rows of the new count.
  FTopRow = std::clamp(FTopRow, FFixedRows, AValue - 1);
  if (FInplaceRow >= AValue) HideEdit();
  UpdateScrollBars();
  Invalidate();
}

// Unlike the count setters, this throws on a bad value. It scrolls back to the first data column
// and, when a current cell exists, puts both it and the anchor there, collapsing any range.
void TStringGrid::SetFixedCols(int AValue) {
  if (AValue < 0) RaiseGridError(u"Fixed column count must not be negative");
  if (AValue >= FColCount) RaiseGridError(u"Fixed column count must be less than column count");
  if (AValue == FFixedCols) return;
  ++FCellsGeneration;
  FFixedCols = AValue;
  FLeftCol = AValue;
  // The row is raised past the fixed rows if needed.
  if (FCurrent.x() >= 0) FCurrent = FAnchor = QPoint(FFixedCols, std::max(FCurrent.y(), FFixedRows));
  HideEdit();
  UpdateScrollBars();
  Invalidate();
}

// Mirrors SetFixedCols for rows: it throws on a bad count, scrolls to the first data row and
// collapses the selection onto it.
void TStringGrid::SetFixedRows(int AValue) {
  if (AValue < 0) RaiseGridError(u"Fixed row count must not be negative");
  if (AValue >= RowCount()) RaiseGridError(u"Fixed row count must be less than row count");
  if (AValue == FFixedRows) return;
  ++FCellsGeneration;
  FFixedRows = AValue;
  FTopRow = AValue;
  if (FCurrent.y() >= 0) FCurrent = FAnchor = QPoint(std::max(FCurrent.x(), FFixedCols), FFixedRows);
  HideEdit();
  UpdateScrollBars();
  Invalidate();
}

// Answers 0 for columns outside the grid.
int TStringGrid::ColWidths(int ACol) const {
  return ACol >= 0 && ACol < FColCount ? FColWidths[size_t(ACol)] : 0;
}

// An unchanged width neither bumps the size generation nor repaints. A width of 0 leaves only the
// column's grid line, and hit tests never land on it.
void TStringGrid::SetColWidths(int ACol, int AWidth) {
  if (ACol < 0 || ACol >= FColCount || FColWidths[size_t(ACol)] == AWidth) return;
  FColWidths[size_t(ACol)] = AWidth;
  ++FSizesGeneration;
  UpdateScrollBars();
  Invalidate();
}

int TStringGrid::RowHeights(int ARow) const {
  return ARow >= 0 && ARow < RowCount() ? FRows[size_t(ARow)].height : 0;
}

void TStringGrid::SetRowHeights(int ARow, int AHeight) {
  if (ARow < 0 || ARow >= RowCount() || FRows[size_t(ARow)].height == AHeight) return;
  FRows[size_t(ARow)].height = AHeight;
  ++FSizesGeneration;
  UpdateScrollBars();
  Invalidate();
}

// Overwrites every column's width, custom ones included, and is also the width given to columns
// added later.
void TStringGrid::SetDefaultColWidth(int AValue) {
  FDefaultColWidth = AValue;
  ++FSizesGeneration;
  std::fill(FColWidths.begin(), FColWidths.end(), AValue);
  UpdateScrollBars();
  Invalidate();
}

// Overwrites every row's height, custom ones included; rows added later get this height too.
void TStringGrid::SetDefaultRowHeight(int AValue) {
  FDefaultRowHeight = AValue;
  ++FSizesGeneration;
  for (size_t r = 0; r < FRows.size(); ++r) FRows[r].height = AValue;
  UpdateScrollBars();
  Invalidate();
}

// Negative widths become 0, which turns grid lines off in DrawLines.
void TStringGrid::SetGridLineWidth(int AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FGridLineWidth) return;
  FGridLineWidth = AValue;
  ++FSizesGeneration;
  UpdateScrollBars();
  Invalidate();
}

// --- current cell and selection --------------------------------------------------------------

void TStringGrid::SetCol(int AValue) {
  // The anchor moves too, so setting Col collapses a range. OnSelectCell can refuse the move,
  // leaving Col as it was.
  if (AValue != Col()) FocusCell(AValue, Row(), true);
}

void TStringGrid::SetRow(int AValue) {
  if (AValue != Row()) FocusCell(Col(), AValue, true);
}

TGridRect TStringGrid::Selection() const {
  // Normalised so that Left ≤ Right and Top ≤ Bottom, whichever way the range was made.
  TGridRect r{std::min(FAnchor.x(), FCurrent.x()), std::min(FAnchor.y(), FCurrent.y()),
              std::max(FAnchor.x(), FCurrent.x()), std::max(FAnchor.y(), FCurrent.y())};
  // Row select widens the rectangle to every data column. A negative Left, meaning no current
  // cell, is passed through unchanged.
  if (HasOption(goRowSelect) && r.Left >= 0) {
    r.Left = FFixedCols;
    r.Right = FColCount - 1;
  }
  return r;
}

void TStringGrid::SetSelection(const TGridRect& ARect) {
  // An edit ends where the program sets the selection: the next key edits the new current cell.
  if (EditorShown()) HideEditor();
  // The top-left becomes the anchor and the bottom-right the current cell. Neither is checked
  // against the grid, OnSelectCell is not asked and nothing scrolls.
  FAnchor = QPoint(ARect.Left, ARect.Top);
  FCurrent = QPoint(ARect.Right, ARect.Bottom);
  Invalidate();
}

// Updating the editor after the move keeps it on the new current cell.
void TStringGrid::FocusCell(int ACol, int ARow, bool AMoveAnchor) {
  MoveCurrent(ACol, ARow, AMoveAnchor, true);
  UpdateEdit();
}

void TStringGrid::MoveCurrent(int ACol, int ARow, bool AMoveAnchor, bool AShow) {
  // Throws before OnSelectCell is asked. A refusal leaves the current cell, the anchor and the
  // scroll position untouched.
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= RowCount()) RaiseGridError(u"Grid index out of range");
  if (!SelectCell(ACol, ARow)) return;
  FCurrent = QPoint(ACol, ARow);
  // Without range select the anchor always follows, so the selection is the single current cell.
  if (AMoveAnchor || !HasOption(goRangeSelect)) FAnchor = FCurrent;
  if (AShow) ScrollIntoView(ACol, ARow);
  Invalidate();
}

bool TStringGrid::SelectCell(int ACol, int ARow) {
  bool can = true;
  // `can` starts true, so without a handler every cell can be selected.
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TStringGrid::SetTopRow(int AValue) {
  // Clamped only into the scrolling rows. It may still lie past MaxTopRow until the queued
  // SyncScrollBars pulls it back.
  AValue = std::clamp(AValue, FFixedRows, RowCount() - 1);
  if (AValue == FTopRow) return;
  FTopRow = AValue;
  UpdateScrollBars();
  UpdateEdit();
  Invalidate();
}

void TStringGrid::SetLeftCol(int AValue) {
  AValue = std::clamp(AValue, FFixedCols, FColCount - 1);
  if (AValue == FLeftCol) return;
  FLeftCol = AValue;
  UpdateScrollBars();
  UpdateEdit();
  Invalidate();
}

// The sum of the fixed rows' heights, each with its grid line; FixedColsWidth below does the same
// for columns.
int TStringGrid::FixedRowsHeight() const {
  int h = 0;
  for (int r = 0; r < FFixedRows; ++r) h += RowHeights(r) + FGridLineWidth;
  return h;
}

int TStringGrid::FixedColsWidth() const {
  int w = 0;
  for (int c = 0; c < FFixedCols; ++c) w += ColWidths(c) + FGridLineWidth;
  return w;
}

// Counts only rows shown whole from FTopRow on; a partly shown last row is left out.
int TStringGrid::VisibleRowCount() const {
  return CountFitting(FTopRow, RowCount(), FGridLineWidth, ClientHeight() - FixedRowsHeight(),
                      [this](int r) { return RowHeights(r); });
}

int TStringGrid::VisibleColCount() const {
  return CountFitting(FLeftCol, FColCount, FGridLineWidth, ClientWidth() - FixedColsWidth(),
                      [this](int c) { return ColWidths(c); });
}

// Fixed rows and columns are always in view, so they are skipped. Scrolling back goes straight to
// the target; scrolling forward goes just far enough to show it as the last whole line.
void TStringGrid::ScrollIntoView(int ACol, int ARow) {
  if (ARow >= FFixedRows) {
    if (ARow < FTopRow) {
      SetTopRow(ARow);
    } else {
      const int top = LowestStartShowing(ARow, FTopRow, FGridLineWidth, ClientHeight() - FixedRowsHeight(),
                                         [this](int r) { return RowHeights(r); });
      // The result is never above FTopRow, so a target already in view leaves the top row alone.
      if (top > FTopRow) SetTopRow(top);
    }
  }
  if (ACol >= FFixedCols) {
    if (ACol < FLeftCol) {
      SetLeftCol(ACol);
    } else {
      const int left = LowestStartShowing(ACol, FLeftCol, FGridLineWidth, ClientWidth() - FixedColsWidth(),
                                          [this](int c) { return ColWidths(c); });
      if (left > FLeftCol) SetLeftCol(left);
    }
  }
}

// --- moves -----------------------------------------------------------------------------------

void TStringGrid::MoveRow(int FromIndex, int ToIndex) {
  // Throws for indices outside the grid. The row keeps its height and cells, and the current cell
  // and anchor follow the shifted rows through MoveAdjust.
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= RowCount() || ToIndex >= RowCount())
    RaiseGridError(u"Grid index out of range");
  if (FromIndex == ToIndex) return;
  HideEdit();
  ++FCellsGeneration;
  ++FSizesGeneration;
  FRows.move(size_t(FromIndex), size_t(ToIndex));
  int y = FCurrent.y();
  MoveAdjust(y, FromIndex, ToIndex);
  FCurrent.setY(y);
  y = FAnchor.y();
  MoveAdjust(y, FromIndex, ToIndex);
  FAnchor.setY(y);
  Invalidate();
}

void TStringGrid::MoveColumn(int FromIndex, int ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount)
    RaiseGridError(u"Grid index out of range");
  if (FromIndex == ToIndex) return;
  HideEdit();
  ++FCellsGeneration;
  ++FSizesGeneration;
  // Widths are moved here; the cells and objects of every row are moved in ColumnMoved.
  const int w = FColWidths[size_t(FromIndex)];
  FColWidths.erase(FColWidths.begin() + FromIndex);
  FColWidths.insert(FColWidths.begin() + ToIndex, w);
  int x = FCurrent.x();
  MoveAdjust(x, FromIndex, ToIndex);
  FCurrent.setX(x);
  x = FAnchor.x();
  MoveAdjust(x, FromIndex, ToIndex);
  FAnchor.setX(x);
  ColumnMoved(FromIndex, ToIndex);
  Invalidate();
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  auto moveIn = [&](auto& v, auto fill) {
    // A row that holds no cells or objects stays empty. A row too short for either index is first
    // padded to the full column count, so the erase and insert indices exist.
    if (v.size() <= size_t(std::max(FromIndex, ToIndex))) {
      if (v.empty()) return;
      v.resize(size_t(FColCount), fill);
    }
    auto item = std::move(v[size_t(FromIndex)]);
    v.erase(v.begin() + FromIndex);
    v.insert(v.begin() + ToIndex, std::move(item));
  };
  for (size_t r = 0; r < FRows.size(); ++r) {
    moveIn(FRows[r].cells, String());
    moveIn(FRows[r].objects, static_cast<TObject*>(nullptr));
  }
}

void TStringGrid::DeleteRow(int ARow) {
  if (ARow < 0 || ARow >= RowCount()) RaiseGridError(u"Grid index out of range");
  HideEdit();
  ++FCellsGeneration;
  ++FSizesGeneration;
  const int last = RowCount() - 1;
  // The current cell follows the deleted row to the end, as a move to the last row would take it.
  int y = FCurrent.y();
  MoveAdjust(y, ARow, last);
  FCurrent.setY(y);
  y = FAnchor.y();
  MoveAdjust(y, ARow, last);
  FAnchor.setY(y);
  // The last remaining row is emptied but keeps its height, since the grid never has fewer than
  // one row.
  if (RowCount() == 1) {
    FRows[0] = TRowData{{}, {}, FRows[0].height};
  } else {
    // Keeps one scrolling row after the erase: 3 rows with 2 fixed leave 2 rows with 1 fixed.
    if (FFixedRows >= RowCount() - 1) FFixedRows = RowCount() - 2;
    FRows.erase(size_t(ARow));
  }
  // Example: 5 rows with the current row 2, and row 2 deleted. MoveAdjust sends it to 4, and with
  // 4 rows left it is clamped to 3, the new last row.
  const int n = RowCount();
  if (FCurrent.y() >= n) FCurrent.setY(n - 1);
  if (FAnchor.y() >= n) FAnchor.setY(n - 1);
  FTopRow = std::clamp(FTopRow, FFixedRows, n - 1);
  UpdateScrollBars();
  Invalidate();
}

// Row AFirstRow+i receives the cells and objects that row ASourceRows[i] held from column AFromCol
// on; columns before AFromCol stay with their own rows. ASourceRows must be a permutation of
// AFirstRow to AFirstRow+n-1, and nothing here checks it. Heights are untouched.
void TStringGrid::PermuteRowCells(int AFirstRow, const std::vector<int>& ASourceRows, int AFromCol) {
  const size_t n = ASourceRows.size();
  if (n == 0) return;
  HideEdit();
  ++FCellsGeneration;
  const size_t from = size_t(std::max(0, AFromCol));
  // Moves a row's entries from `from` on out of the row, shortening it. A row no longer than
  // `from` gives nothing.
  auto tail = [from](auto& v) {
    using V = std::decay_t<decltype(v)>;
    V out;
    if (v.size() > from) {
      out.assign(std::make_move_iterator(v.begin() + long(from)), std::make_move_iterator(v.end()));
      v.resize(from);
    }
    return out;
  };
  std::vector<std::vector<String>> cells(n);
  std::vector<std::vector<TObject*>> objects(n);
  // Every tail is taken out before any is put back, so a row can receive the tail of a row after
  // it.
  for (size_t i = 0; i < n; ++i) {
    TRowData& row = FRows[size_t(AFirstRow) + i];
    cells[i] = tail(row.cells);
    objects[i] = tail(row.objects);
  }
  for (size_t i = 0; i < n; ++i) {
    TRowData& row = FRows[size_t(AFirstRow) + i];
    const size_t src = size_t(ASourceRows[i] - AFirstRow);
    // A row that receives nothing stays short, and its cells read as empty. A row that receives
    // entries is first padded to `from`, so they land in their own columns.
    auto put = [from](auto& dst, auto&& part, auto fill) {
      if (part.empty()) return;
      if (dst.size() < from) dst.resize(from, fill);
      dst.insert(dst.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    };
    put(row.cells, std::move(cells[src]), String());
    put(row.objects, std::move(objects[src]), static_cast<TObject*>(nullptr));
  }
  Invalidate();
}

void TStringGrid::InsertRows(int AAt, int ACount) {
  if (ACount <= 0) return;
  // Clamped, so an index past the end appends.
  AAt = std::clamp(AAt, 0, RowCount());
  HideEdit();
  ++FCellsGeneration;
  ++FSizesGeneration;
  FRows.InsertMade(size_t(AAt), size_t(ACount), [this] {
    TRowData r;
    r.height = FDefaultRowHeight;
    return r;
  });
  // The current cell and the anchor at or below AAt shift down by ACount; the top row does not
  // move.
  if (FCurrent.y() >= AAt) FCurrent.setY(FCurrent.y() + ACount);
  if (FAnchor.y() >= AAt) FAnchor.setY(FAnchor.y() + ACount);
  UpdateScrollBars();
  Invalidate();
}

// --- appearance ------------------------------------------------------------------------------

void TStringGrid::SetOptions(TGridOptions AValue) {
  if (AValue == FOptions) return;
  FOptions = AValue;
  // Only editor mode is set here. The editor itself opens the next time UpdateEdit runs with
  // editing allowed.
  if (HasOption(goAlwaysShowEditor) && HasOption(goEditing)) FEditorMode = true;
  // Turning editing off closes any open editor.
  if (!HasOption(goEditing)) HideEditor();
  Invalidate();
}

void TStringGrid::SetScrollBars(TScrollStyle AValue) {
  FScrollBars = AValue;
  UpdateScrollBars();
}

void TStringGrid::SetBorderStyle(TBorderStyle AValue) {
  FBorderStyle = AValue;
  // The frame changes the contents rect, so the bars are recomputed.
  if (AValue == TBorderStyle::bsNone) {
    setFrameStyle(QFrame::NoFrame);
  } else if (FCtl3D) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  } else {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
  UpdateScrollBars();
}

void TStringGrid::SetCtl3D(bool AValue) {
  FCtl3D = AValue;
  SetBorderStyle(FBorderStyle);
  Invalidate();
}

bool TStringGrid::UseRightToLeftAlignment() const { return layoutDirection() == Qt::RightToLeft; }

// --- client area and scroll bars -------------------------------------------------------------

bool TStringGrid::NeedVertBar(int AClientHeight) const {
  // A bar is needed when, counting from row 0 with the fixed rows included, not every row fits
  // whole into the height.
  if (FScrollBars != TScrollStyle::ssVertical && FScrollBars != TScrollStyle::ssBoth) return false;
  return CountFitting(0, RowCount(), FGridLineWidth, AClientHeight, [this](int r) { return RowHeights(r); }) <
         RowCount();
}

bool TStringGrid::NeedHorzBar(int AClientWidth) const {
  if (FScrollBars != TScrollStyle::ssHorizontal && FScrollBars != TScrollStyle::ssBoth) return false;
  return CountFitting(0, FColCount, FGridLineWidth, AClientWidth, [this](int c) { return ColWidths(c); }) < FColCount;
}

// The bars depend on each other. A vertical bar narrows the width, which can call for a horizontal
// bar; that shortens the height, which can then call for the vertical bar after all.
int TStringGrid::ClientWidth() const {
  const QRect cr = contentsRect();
  const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bool v = NeedVertBar(cr.height());
  const bool h = NeedHorzBar(cr.width() - (v ? ext : 0));
  // For example, rows that just fit the full height need the vertical bar only once the horizontal
  // bar takes ext pixels.
  if (h && !v) v = NeedVertBar(cr.height() - ext);
  return std::max(0, cr.width() - (v ? ext : 0));
}

// The counterpart of ClientWidth: the contents height, less the horizontal bar when one is needed.
int TStringGrid::ClientHeight() const {
  const QRect cr = contentsRect();
  const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const bool v = NeedVertBar(cr.height());
  bool h = NeedHorzBar(cr.width() - (v ? ext : 0));
  if (!h && !v && NeedVertBar(cr.height())) h = NeedHorzBar(cr.width() - ext);
  return std::max(0, cr.height() - (h ? ext : 0));
}

// The top row at which the last row just fits whole, never above the first scrolling row.
int TStringGrid::MaxTopRow(int AClientHeight) const {
  const int top = LowestStartShowing(RowCount() - 1, FFixedRows, FGridLineWidth, AClientHeight - FixedRowsHeight(),
                                     [this](int r) { return RowHeights(r); });
  return std::max(top, FFixedRows);
}

int TStringGrid::MaxLeftCol(int AClientWidth) const {
  const int left = LowestStartShowing(FColCount - 1, FFixedCols, FGridLineWidth, AClientWidth - FixedColsWidth(),
                                      [this](int c) { return ColWidths(c); });
  return std::max(left, FFixedCols);
}

void TStringGrid::UpdateScrollBars() {
  // Many sizes change in one go during bulk work; the bars follow once, from the event loop.
  if (!isVisible() || FScrollSyncQueued) return;
  FScrollSyncQueued = true;
  QMetaObject::invokeMethod(this, [this] { SyncScrollBars(); }, Qt::QueuedConnection);
}

void TStringGrid::SyncScrollBars() {
  FScrollSyncQueued = false;
  // Guards against a nested call made while the bar policies change.
  if (FUpdatingScrollBars || !isVisible()) return;
  FUpdatingScrollBars = true;
  const int cw = ClientWidth(), ch = ClientHeight();
  const QRect cr = contentsRect();
  // The policies come from the client size computed here, so the bars shown match what ClientWidth
  // and ClientHeight assumed.
  setVerticalScrollBarPolicy(cw < cr.width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(ch < cr.height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // A view that grew, or rows and columns that shrank, leave no blank band where cells could show.
  const int maxTop = MaxTopRow(ch), maxLeft = MaxLeftCol(cw);
  if (FTopRow > maxTop || FLeftCol > maxLeft) {
    FTopRow = std::min(FTopRow, maxTop);
    FLeftCol = std::min(FLeftCol, maxLeft);
    UpdateEdit();
    viewport()->update();
  }
  QScrollBar* vb = verticalScrollBar();
  // Signals are blocked so that setting the range and value does not call back into
  // scrollContentsBy.
  vb->blockSignals(true);
  // Bar values are row and column indices, not pixels, running from the first scrolling line to
  // the last top or left that still fills the view.
  vb->setRange(FFixedRows, maxTop);
  vb->setPageStep(std::max(1, VisibleRowCount()));
  vb->setValue(FTopRow);
  vb->blockSignals(false);
  QScrollBar* hb = horizontalScrollBar();
  hb->blockSignals(true);
  hb->setRange(FFixedCols, maxLeft);
  hb->setPageStep(std::max(1, VisibleColCount()));
  hb->setValue(FLeftCol);
  hb->blockSignals(false);
  FUpdatingScrollBars = false;
}

void TStringGrid::scrollContentsBy(int, int) {
  // Ignores Qt's pixel deltas and reads the indices straight from the bars.
  const int top = verticalScrollBar()->value(), left = horizontalScrollBar()->value();
  if (top != FTopRow || left != FLeftCol) {
    FTopRow = std::clamp(top, FFixedRows, RowCount() - 1);
    FLeftCol = std::clamp(left, FFixedCols, FColCount - 1);
    UpdateEdit();
    viewport()->update();
  }
}

QRect TStringGrid::CellRect(int ACol, int ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= RowCount()) return {};
  // Cells scrolled off before the top row or left column have no rectangle.
  if ((ACol >= FFixedCols && ACol < FLeftCol) || (ARow >= FFixedRows && ARow < FTopRow)) return {};
  const int cw = ClientWidth(), ch = ClientHeight();
  int x = 0;
  if (ACol < FFixedCols) {
    for (int c = 0; c < ACol; ++c) x += ColWidths(c) + FGridLineWidth;
  } else {
    x = FixedColsWidth();
    // The loops stop once they are past the client edge, so far-off cells cost little.
    for (int c = FLeftCol; c < ACol && x < cw; ++c) x += ColWidths(c) + FGridLineWidth;
  }
  int y = 0;
  if (ARow < FFixedRows) {
    for (int r = 0; r < ARow; ++r) y += RowHeights(r) + FGridLineWidth;
  } else {
    y = FixedRowsHeight();
    for (int r = FTopRow; r < ARow && y < ch; ++r) y += RowHeights(r) + FGridLineWidth;
  }
  // A cell that starts in view is answered whole even if it runs past the edge; one that starts at
  // or past the edge is empty. In right-to-left layout x is mirrored within the client width.
  if (x >= cw || y >= ch) return {};
  const QRect r(x, y, std::max(0, ColWidths(ACol)), std::max(0, RowHeights(ARow)));
  return UseRightToLeftAlignment() ? QRect(cw - r.right() - 1, r.y(), r.width(), r.height()) : r;
}

QPoint TStringGrid::MouseCoord(int X, int Y) const {
  // Right-to-left positions are mirrored first, so the search always runs left to right.
  if (UseRightToLeftAlignment()) X = ClientWidth() - 1 - X;
  auto find = [&](int pos, int fixed, int first, int count, auto size) {
    int p = 0;
    for (int i = 0; i < fixed; ++i) {
      const int next = p + size(i) + FGridLineWidth;
      // A point on a line's own grid line belongs to that line. Hidden lines of size 0 or less are
      // passed over.
      if (pos < next && size(i) > 0) return i;
      p = next;
    }
    for (int i = first; i < count; ++i) {
      const int next = p + size(i) + FGridLineWidth;
      if (pos < next && size(i) > 0) return i;
      p = next;
    }
    return -1;
  };
  const int c = find(X, FFixedCols, FLeftCol, FColCount, [&](int i) { return ColWidths(i); });
  const int r = find(Y, FFixedRows, FTopRow, RowCount(), [&](int i) { return RowHeights(i); });
  // The answer is -1,-1 when either axis misses, for example below the last row.
  return c < 0 || r < 0 ? QPoint(-1, -1) : QPoint(c, r);
}

// --- painting --------------------------------------------------------------------------------

void TStringGrid::Invalidate() { viewport()->update(); }

void TStringGrid::UpdateNow() {
  // Repaints at once, not through the event queue, and only while the grid is visible.
  if (isVisible()) viewport()->repaint();
}

void TStringGrid::InvalidateCell(int ACol, int ARow) {
  if (!isVisible()) return;
  const QRect r = CellRect(ACol, ARow);
  if (!r.isEmpty()) viewport()->update(r);
}

void TStringGrid::InvalidateRow(int ARow) {
  if (!isVisible()) return;
  // Takes the row's y and height from its first shown cell, then repaints across the whole client
  // width. A row out of view repaints nothing.
  const QRect r = CellRect(FFixedCols > 0 ? 0 : FLeftCol, ARow);
  if (!r.isEmpty()) viewport()->update(QRect(0, r.y(), ClientWidth(), r.height()));
}

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.setFont(font());
  PaintCells(p, viewport()->rect(), -1);
}

// Paints the grid onto another painter at X,Y. The frame is drawn as solid window-text bands
// instead of the style's frame, and ALastRow stops the rows early (-1 for all rows).
void TStringGrid::PaintTo(QPainter& APainter, int X, int Y, int ALastRow) {
  APainter.save();
  APainter.translate(X, Y);
  const int fw = frameWidth();
  if (fw > 0) {
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(SysColor(TSysColor::clWindowText, palette()));
    const int w = width(), h = height();
    APainter.drawRect(0, 0, w, fw);
    APainter.drawRect(0, h - fw, w, fw);
    APainter.drawRect(0, 0, fw, h);
    APainter.drawRect(w - fw, 0, fw, h);
  }
  // Sized for the screen, so that a device of another resolution scales it with the rest.
  APainter.setFont(QFont(font(), this));
  PaintCells(APainter, QRect(fw, fw, ClientWidth(), ClientHeight()), ALastRow);
  APainter.restore();
}

void TStringGrid::PaintCells(QPainter& APainter, const QRect& AClient, int ALastRow) {
  APainter.save();
  APainter.setClipRect(AClient);
  // The window color fills the whole client first, so any space past the last line stays blank.
  APainter.fillRect(AClient, SysColor(TSysColor::clWindow, palette()));
  APainter.translate(AClient.topLeft());
  const int cw = AClient.width(), ch = AClient.height();
  const bool rtl = UseRightToLeftAlignment();
  const TGridRect sel = Selection();
  const bool focused = hasFocus() || (FInplaceEdit && FInplaceEdit->isAncestorOf(QApplication::focusWidget()));
  const int lw = FGridLineWidth;

  // The columns shown are the fixed ones, then the scrolling ones from FLeftCol until the client
  // width is reached; rows are gathered the same way further down.
  std::vector<int> cols;
  for (int c = 0; c < FFixedCols; ++c) cols.push_back(c);
  std::vector<int> colX;
  int x = 0;
  for (int c : cols) {
    colX.push_back(x);
    x += ColWidths(c) + lw;
  }
  for (int c = FLeftCol; c < FColCount && x < cw; ++c) {
    cols.push_back(c);
    colX.push_back(x);
    x += ColWidths(c) + lw;
  }

  auto paintRow = [&](int r, int y) {
    const int h = RowHeights(r);
    if (h + lw <= 0) return;
    for (size_t i = 0; i < cols.size(); ++i) {
      const int c = cols[i];
      const int w = ColWidths(c);
      if (w + lw <= 0) continue;
      // A cell is fixed when its row or its column is, and fixed cells are never drawn selected or
      // focused.
      const bool fixed = c < FFixedCols || r < FFixedRows;
      QRect cell(colX[i], y, std::max(0, w), std::max(0, h));
      if (rtl) cell.moveLeft(cw - cell.x() - cell.width());
      if (w > 0 && h > 0) {
        TGridDrawState st = 0;
        if (fixed) {
          st |= gdFixed;
        } else {
          const bool inSel = sel.Left >= 0 && c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom;
          const bool current = c == FCurrent.x() && r == FCurrent.y();
          if (current && focused) st |= gdFocused;
          // With focus, the current cell is drawn focused rather than selected unless
          // goDrawFocusSelected is set; without focus it shows as selected, like the rest of the
          // range.
          if (inSel && (!current || HasOption(goDrawFocusSelected) || !focused)) st |= gdSelected;
        }
        APainter.save();
        // The clip keeps DrawCell and OnDrawCell from painting over neighbouring cells.
        APainter.setClipRect(cell, Qt::IntersectClip);
        DrawCell(APainter, c, r, cell, st);
        APainter.restore();
      }
      const bool vert = HasOption(fixed ? goFixedVertLine : goVertLine);
      const bool horz = HasOption(fixed ? goFixedHorzLine : goHorzLine);
      // Lines are drawn even for cells of size 0, so a hidden column still leaves its line.
      DrawLines(APainter, cell, fixed, vert, horz);
    }
  };

  int y = 0;
  for (int r = 0; r < FFixedRows && y < ch; ++r) {
    paintRow(r, y);
    y += RowHeights(r) + lw;
  }
  // Only the scrolling rows are cut by ALastRow; the fixed rows are always painted.
  const int lastRow = ALastRow < 0 ? RowCount() - 1 : std::min(ALastRow, RowCount() - 1);
  for (int r = FTopRow; r <= lastRow && y < ch; ++r) {
    paintRow(r, y);
    y += RowHeights(r) + lw;
  }
  APainter.restore();
}

// Each cell draws its own right and bottom lines, or its left line in right-to-left layout, each
// lw thick. Both lines extend by lw, so the corner between cells is filled.
void TStringGrid::DrawLines(QPainter& APainter, const QRect& ACell, bool AFixed, bool AVert, bool AHorz) {
  const int lw = FGridLineWidth;
  if (lw <= 0) return;
  // In the flat look, fixed cells get window-text lines, which set them apart from the data lines.
  const QColor color = AFixed && !FCtl3D ? SysColor(TSysColor::clWindowText, palette())
                                          : SysColor(TSysColor::clGridLine, palette());
  const bool rtl = UseRightToLeftAlignment();
  if (AVert) {
    const int lx = rtl ? ACell.x() - lw : ACell.x() + ACell.width();
    APainter.fillRect(QRect(lx, ACell.y(), lw, ACell.height() + lw), color);
  }
  if (AHorz) {
    const int lx = rtl ? ACell.x() - lw : ACell.x();
    APainter.fillRect(QRect(lx, ACell.y() + ACell.height(), ACell.width() + lw, lw), color);
  }
}

void TStringGrid::DrawCell(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) {
  // Default drawing runs first, so OnDrawCell paints over it. With default drawing off, the
  // handler paints alone on the window color.
  if (FDefaultDrawing) DrawCellDefault(ACanvas, ACol, ARow, ARect, AState);
  if (OnDrawCell) OnDrawCell(this, ACanvas, ACol, ARow, ARect, AState);
}

void TStringGrid::DrawCellDefault(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) {
  const QPalette& pal = palette();
  QColor text;
  // In the 3D look a fixed cell is drawn as a style header carrying the text, and nothing more.
  if (AState & gdFixed) {
    if (FCtl3D) {
      QStyleOptionHeader opt;
      opt.initFrom(this);
      opt.rect = ARect;
      opt.state |= QStyle::State_Raised;
      opt.text = ToQ(Cells(ACol, ARow));
      opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
      style()->drawControl(QStyle::CE_Header, &opt, &ACanvas, this);
      return;
    }
    ACanvas.fillRect(ARect, SysColor(TSysColor::clBtnFace, pal));
    text = SysColor(TSysColor::clBtnText, pal);
  } else if (AState & gdSelected) {
    ACanvas.fillRect(ARect, SysColor(TSysColor::clHighlight, pal));
    text = SysColor(TSysColor::clHighlightText, pal);
  } else {
    ACanvas.fillRect(ARect, SysColor(TSysColor::clWindow, pal));
    text = SysColor(TSysColor::clWindowText, pal);
  }
  ACanvas.setPen(text);
  // The text is inset 2 pixels on each side, kept to one line and elided on the right.
  const QRect tr = ARect.adjusted(2, 0, -2, 0);
  ACanvas.drawText(tr, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                   ACanvas.fontMetrics().elidedText(ToQ(Cells(ACol, ARow)), Qt::ElideRight, tr.width()));
  // The focus rectangle appears only on a focused cell that is not drawn selected.
  if ((AState & gdFocused) && !(AState & gdSelected)) {
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = ARect;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &ACanvas, this);
  }
}

// --- editor ----------------------------------------------------------------------------------

void TStringGrid::SetEditorMode(bool AValue) {
  if (AValue)
    ShowEditor();
  else
    HideEditor();
}

void TStringGrid::ShowEditor() {
  // Editor mode stays on even when CanEditShow refuses, so the editor opens as soon as the current
  // cell allows it.
  FEditorMode = true;
  // An editor opens only over a cell in sight: typed keys would go nowhere otherwise.
  if (CanEditShow()) ScrollIntoView(Col(), Row());
  UpdateEdit();
}

void TStringGrid::HideEditor() {
  FEditorMode = false;
  HideEdit();
}

bool TStringGrid::CanEditShow() {
  // Never over fixed cells or with row select, and only in editor mode with editing on.
  return HasOption(goEditing) && !HasOption(goRowSelect) && FEditorMode && Col() >= FFixedCols &&
         Row() >= FFixedRows && Col() < FColCount && Row() < RowCount();
}

TInplaceEdit* TStringGrid::CreateEditor() { return new TInplaceEdit(this); }

void TStringGrid::UpdateEdit() {
  // Creates the editor on first need, hidden. When the current cell differs from the one the
  // editor holds, the old edit is closed and the editor reloads the new cell's text, all of it
  // selected, before EditBegun is called.
  if (!CanEditShow()) return;
  auto updateEditor = [this] {
    FInplaceCol = Col();
    FInplaceRow = Row();
    FInplaceEdit->UpdateContents();
    FInplaceEdit->SelectAll();
    EditBegun();
  };
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->hide();
    updateEditor();
  } else if (Col() != FInplaceCol || Row() != FInplaceRow) {
    HideEdit();
    updateEditor();
  }
  // Checked again, because the reload ran UpdateContents and EditBegun, which can change what
  // CanEditShow reads.
  if (!CanEditShow()) return;
  const QRect r = CellRect(Col(), Row());
  // While the current cell is out of view the editor is hidden but not closed, and it comes back
  // once the cell is scrolled into view.
  if (r.isEmpty()) {
    FInplaceEdit->hide();
    return;
  }
  FInplaceEdit->setGeometry(r);
  if (!EditorShown()) {
    const bool hadFocus = hasFocus();
    FInplaceEdit->show();
    // A newly shown editor takes the focus only when the grid had it or the editor is always
    // shown.
    if (hadFocus || HasOption(goAlwaysShowEditor)) FInplaceEdit->setFocus();
  }
}

void TStringGrid::HideEdit() {
  if (!FInplaceEdit) return;
  // Forgets which cell the editor holds, so the next UpdateEdit reloads it even on the same cell.
  FInplaceCol = -1;
  FInplaceRow = -1;
  // Hidden with its page, the editor would come back with it.
  if (!EditorShown()) return;
  FInplaceEdit->CloseUp(false);
  // The grid takes the focus before the editor hides: Qt would pass it on to the next widget.
  if (FInplaceEdit->isAncestorOf(QApplication::focusWidget())) {
    FTakingFocusFromEditor = true;
    // While the flag is set, focusInEvent does not hand the focus straight back to the editor. The
    // scope guard clears it however setFocus ends.
    TScopeExit taken{[this] { FTakingFocusFromEditor = false; }};
    setFocus();
  }
  FInplaceEdit->hide();
  // Repaints the cell the editor covered.
  InvalidateCell(Col(), Row());
}

bool TStringGrid::EditorShown() const { return FInplaceEdit && !FInplaceEdit->isHidden(); }

// By default the editor edits the cell's own text, and what it writes back goes through SetCells.
String TStringGrid::GetEditText(int ACol, int ARow) { return Cells(ACol, ARow); }

void TStringGrid::SetEditText(int ACol, int ARow, const String& AValue) { SetCells(ACol, ARow, AValue); }

TEditStyle TStringGrid::GetEditStyle(int, int) { return TEditStyle::esSimple; }

void TStringGrid::EditorKeyPressed(QKeyEvent* AEvent) {
  const int key = AEvent->key();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Tab ends the edit as Return does: the cell keeps the text, and the next key starts a new
    // edit where Tab went. Without cell tabbing it leaves the grid, from the editor as from the
    // grid itself.
    const bool tabs = HasOption(goTabs);
    // With both cell tabbing and always-show-editor, the editor stays open and follows Tab to the
    // next cell.
    if (!tabs || !HasOption(goAlwaysShowEditor)) HideEditor();
    if (OnEditorDone) OnEditorDone(this);
    if (!tabs) {
      focusNextPrevChild(key == Qt::Key_Tab && !(AEvent->modifiers() & Qt::ShiftModifier));
      return;
    }
  }
  // Other keys, and Tab with cell tabbing, go on to the grid's own key handling.
  keyPressEvent(AEvent);
}

void TStringGrid::EditorCancelled() {
  EditCancelled();
  HideEditor();
  setFocus();
}

// --- keys, mouse, focus ----------------------------------------------------------------------

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  // Unless the editor is always shown, Return toggles editing: the first press opens the editor,
  // and the second closes it and reports OnEditorDone.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && HasOption(goEditing) &&
      !HasOption(goAlwaysShowEditor)) {
    if (!FEditorMode) {
      ShowEditor();
      return;
    }
    HideEditor();
    if (OnEditorDone) OnEditorDone(this);
    return;
  }
  if (key == Qt::Key_Escape && FEditorMode) {
    if (EditorShown()) return;  // the editor reverts itself
    HideEditor();
    return;
  }
  const QString text = event->text();
  // A printable key typed without Ctrl or Alt opens the editor with that character as the new
  // text, written to the cell at once: typing "7" on a cell holding "12" leaves "7".
  if (HasOption(goEditing) && !text.isEmpty() && text.at(0).isPrint() &&
      !(mods & (Qt::ControlModifier | Qt::AltModifier)) && !EditorShown()) {
    ShowEditor();
    if (EditorShown() && !FInplaceEdit->ReadOnly()) {
      FInplaceEdit->SetText(text.toStdU16String());
      SetEditText(Col(), Row(), FInplaceEdit->Text());
    }
    return;
  }
  // Keys KeyDown leaves unused are ignored, so they pass on to the parent widget.
  int k = key;
  KeyDown(k, mods);
  if (k == 0) return;
  event->ignore();
}

// Moves are clamped into the data cells, so Up on the first data row stays put, moves nothing and
// still uses the key. Shift extends the range when range select is on. Key is set to 0 once the
// key was used.
void TStringGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  if (Col() < 0 || Row() < 0) return;
  QPoint cur = FCurrent;
  const bool ctrl = Shift & Qt::ControlModifier;
  switch (Key) {
    case Qt::Key_Up: cur.ry() -= 1; break;
    case Qt::Key_Down: cur.ry() += 1; break;
    case Qt::Key_Left: cur.rx() += UseRightToLeftAlignment() ? 1 : -1; break;
    case Qt::Key_Right: cur.rx() += UseRightToLeftAlignment() ? -1 : 1; break;
    // A page is the number of rows shown whole, at least 1.
    case Qt::Key_PageUp: cur.ry() -= std::max(1, VisibleRowCount()); break;
    case Qt::Key_PageDown: cur.ry() += std::max(1, VisibleRowCount()); break;
    // Home and End go to the row's first or last cell; with Ctrl to the grid's first or last one.
    case Qt::Key_Home:
      cur.setX(FFixedCols);
      if (ctrl) cur.setY(FFixedRows);
      break;
    case Qt::Key_End:
      cur.setX(FColCount - 1);
      if (ctrl) cur.setY(RowCount() - 1);
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // Without cell tabbing, Key is left as it is.
      if (!HasOption(goTabs)) return;
      const bool forward = !(Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier));
      Key = 0;
      const QPoint next = NextTabStop(forward);
      if (next.x() >= 0) {
        FocusCell(next.x(), next.y(), true);
      } else if (FTabsLeaveAtEnds) {
        HideEditor();
        QAbstractScrollArea::focusNextPrevChild(forward);
      }
      return;
    }
    case Qt::Key_F2: ShowEditor(); Key = 0; return;
    default: return;
  }
  cur.setX(std::clamp(cur.x(), FFixedCols, FColCount - 1));
  cur.setY(std::clamp(cur.y(), FFixedRows, RowCount() - 1));
  const bool extend = (Shift & Qt::ShiftModifier) && HasOption(goRangeSelect);
  if (cur != FCurrent) FocusCell(cur.x(), cur.y(), !extend);
  Key = 0;
}

bool TStringGrid::IsTabStop(int ACol, int ARow) { return !OnTabStop || OnTabStop(this, ACol, ARow); }

QPoint TStringGrid::NextTabStop(bool AForward) {
  // Data cells are numbered row by row from 0. With 3 data columns, data row 1 column 2 is number
  // 5, and forward tries 6, which is data row 2 column 0.
  const int cols = FColCount - FFixedCols, rows = RowCount() - FFixedRows;
  if (cols <= 0 || rows <= 0) return {-1, -1};
  // Data cells numbered row by row; going round stops where it started.
  const int64_t count = int64_t(cols) * rows;
  const int64_t from = int64_t(FCurrent.y() - FFixedRows) * cols + (FCurrent.x() - FFixedCols);
  // The search wraps at either end unless FTabsLeaveAtEnds is set. It stops after every other cell
  // was tried, answering -1,-1, and int64_t keeps cols × rows from overflowing.
  for (int64_t i = from + (AForward ? 1 : -1), seen = 1; seen < count; i += AForward ? 1 : -1, ++seen) {
    if (i < 0 || i >= count) {
      if (FTabsLeaveAtEnds) break;
      i = i < 0 ? count - 1 : 0;
    }
    const int c = FFixedCols + int(i % cols), r = FFixedRows + int(i / cols);
    if (IsTabStop(c, r)) return {c, r};
  }
  return {-1, -1};
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus();
  const QPoint pos = event->position().toPoint();
  if (HasOption(goColSizing) && pos.y() < FixedRowsHeight()) {
    // A press on a column's right line in the header starts sizing that column.
    int x = 0;
    auto hit = [&](int c) {
      x += ColWidths(c) + FGridLineWidth;
      // A hit is within 3 pixels of where the column's line ends; hidden columns are excluded, and
      // scrolled-off columns are skipped without adding their width.
      return std::abs(pos.x() - x) <= 3 && ColWidths(c) > 0;
    };
    for (int c = 0; c < FColCount; ++c) {
      if (c >= FFixedCols && c < FLeftCol) continue;
      if (hit(c)) {
        FSizingCol = c;
        FSizingStartX = pos.x();
        FSizingStartWidth = ColWidths(c);
        return;
      }
    }
  }
  const QPoint cell = MouseCoord(pos.x(), pos.y());
  // A press on a fixed cell, or outside every cell, only takes the focus.
  if (cell.x() < FFixedCols || cell.y() < FFixedRows) return;
  // A second press on the current cell opens the editor instead of selecting again.
  if (cell == FCurrent && HasOption(goEditing) && !FEditorMode) {
    ShowEditor();
    return;
  }
  const bool extend = (event->modifiers() & Qt::ShiftModifier) && HasOption(goRangeSelect);
  FocusCell(cell.x(), cell.y(), !extend);
  // Drag selection is armed only with range select and ends in mouseReleaseEvent.
  FSelecting = HasOption(goRangeSelect);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (FSizingCol >= 0) {
    // The width follows the drag from where it started and never goes below 0.
    SetColWidths(FSizingCol, std::max(0, FSizingStartWidth + pos.x() - FSizingStartX));
    return;
  }
  if (FSelecting && (event->buttons() & Qt::LeftButton)) {
    const QPoint cell = MouseCoord(pos.x(), pos.y());
    // Dragging moves only the current cell while the anchor stays, so the range grows from the
    // pressed cell.
    if (cell.x() >= FFixedCols && cell.y() >= FFixedRows && cell != FCurrent) MoveCurrent(cell.x(), cell.y(), false, true);
  }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent*) {
  FSizingCol = -1;
  FSelecting = false;
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QPoint cell = MouseCoord(pos.x(), pos.y());
  // A double click on the current cell opens the editor even when the first press already did.
  if (cell == FCurrent && HasOption(goEditing)) ShowEditor();
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  DoEnter();
  // An open editor takes the focus given to the grid (after a redraw bracket, for one).
  if (EditorShown() && hasFocus() && !FTakingFocusFromEditor) FInplaceEdit->setFocus();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  FocusLeft();
}

void TStringGrid::FocusLeft() {
  // A disabled grid (a redraw bracket) takes the focus back when it is enabled again; a focus that
  // went nowhere (another program's window, a widget being deleted) comes back to where it was.
  const QWidget* now = QApplication::focusWidget();
  // Focus that went to another widget of this program ends editing.
  if (!isEnabled() || !now || now == this || isAncestorOf(now)) return;
  HideEditor();
}

void TStringGrid::DoEnter() {
  // With an always-shown editor, entering the grid opens it over the current cell.
  if (OnEnter) OnEnter(this);
  if (HasOption(goAlwaysShowEditor) && HasOption(goEditing)) ShowEditor();
  Invalidate();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Descendants size their columns to the new width first; the bars and the scroll position follow.
  Resize();
  // Synced at once rather than queued, so the scroll position is right before UpdateEdit places
  // the editor.
  SyncScrollBars();
  UpdateEdit();
}

// An empty hook for descendants, run on every resize before the bars are synced.
void TStringGrid::Resize() {}

void TStringGrid::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  // The bars were not synced while the grid was hidden, since UpdateScrollBars skips hidden grids,
  // so they are brought up to date here.
  SyncScrollBars();
}

bool TStringGrid::focusNextPrevChild(bool next) {
  // Returning false lets Tab reach keyPressEvent instead of moving the focus, so the grid uses Tab
  // between its cells.
  if (HasOption(goTabs)) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TStringGrid::Loaded() {
  FFormLoading = false;
  // As SetOptions does, puts the grid in editor mode when the editor is always shown and editing
  // is on.
  if (HasOption(goAlwaysShowEditor) && HasOption(goEditing)) FEditorMode = true;
}

}  // namespace hv
