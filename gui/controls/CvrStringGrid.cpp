/*
 * Implements the column model and the grid's core operations. The column collection grows on
 * demand, so any column index the grid asks for has an item. Cell, row and column edits mostly set
 * VRX_GridChanged, and many run inside a TDoSpecBracket. The redraw bracket nests through
 * FNestingCount. The outermost VRX_InitDoSpec records whether the grid had the focus, disables the
 * grid and invalidates it. Only the matching last VRX_FinitDoSpec updates the grid, enables it
 * again and gives back the focus. Loading from design-time settings restores the changed flag, so
 * it never reads as an edit.
 */
#include "gui/controls/CvrStringGrid.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGridInternal.h"
#include "platform/rtl/ScopeExit.h"

#include <algorithm>

namespace hv {

// --- column --------------------------------------------------------------------------------

void TvrCollectionGridColumn::Assign(const TObject* Source) {
  // The base part is always copied. A source that is not a grid column stops there, leaving every
  // grid field as it was.
  TvrCollectionItemEx::Assign(Source);
  const auto* s = dynamic_cast<const TvrCollectionGridColumn*>(Source);
  if (!s) return;
  UserFlags = s->UserFlags;
  Visible = s->Visible;
  ColCaption = s->ColCaption;
  IsReadOnly = s->IsReadOnly;
  MultiLine = s->MultiLine;
  IsColEmptyLike = s->IsColEmptyLike;
  AutoWidth = s->AutoWidth;
  KeepsCaptionWidth = s->KeepsCaptionWidth;
  FixedAlignmentHorz = s->FixedAlignmentHorz;
  ValueAlignmentHorz = s->ValueAlignmentHorz;
  ValueDefault = s->ValueDefault;
  ValuePasswordChar = s->ValuePasswordChar;
  ValueCommaSepChar = s->ValueCommaSepChar;
  ValueCommaSepList = s->ValueCommaSepList;
  OnGetAutoWidth = s->OnGetAutoWidth;
  OnButtonClick = s->OnButtonClick;
}

// The factory makes TvrCollectionGridColumn items, which is what the static casts in Add and
// GetItem rely on.
TvrCollectionGridColumns::TvrCollectionGridColumns()
    : TvrCollection(TCollection::FactoryOf<TvrCollectionGridColumn>()) {}

TvrCollectionGridColumn* TvrCollectionGridColumns::Add() {
  return static_cast<TvrCollectionGridColumn*>(TvrCollection::Add());
}

TvrCollectionGridColumn* TvrCollectionGridColumns::GetItemByNameID(const String& ANameID) const {
  return static_cast<TvrCollectionGridColumn*>(TvrCollection::GetItemByNameID(ANameID));
}

Integer TvrCollectionGridColumns::GetItemIdxByNameID(const String& ANameID) const {
  const TvrCollectionGridColumn* item = GetItemByNameID(ANameID);
  // A name that matches no column gives -1.
  return item ? item->Index() : -1;
}

TvrCollectionGridColumn* TvrCollectionGridColumns::GetItem(Integer Index) {
  while (Index >= 0 && Count() < Index + 1) Add();
  return static_cast<TvrCollectionGridColumn*>(TCollection::GetItem(Index));
}

void TvrCollectionGridColumns::SetItem(Integer Index, const TvrCollectionGridColumn* Value) {
  // Grows the collection first, so writing past the end creates the target item.
  GetItem(Index)->Assign(Value);
}

// --- grid: creation ------------------------------------------------------------------------

TvrStringGrid::TvrStringGrid(QWidget* parent)
    : TStringGrid(parent),
      FVRX_Columns(std::make_unique<TvrCollectionGridColumns>()),
      FVRX_InitRowCellsStrList(std::make_unique<TStringList>()) {}

TvrStringGrid::~TvrStringGrid() = default;

void TvrStringGrid::Loaded() {
  TStringGrid::Loaded();
  // Row heights are set before the bracket opens.
  if (FVRX_AutoResizeRows) ResizeRowsUnbracketed(-1);
  TDoSpecBracket bracket(*this);
  // The flag is saved so that filling captions, defaults and the initial list while loading does
  // not leave the grid marked as changed.
  const bool changed = VRX_GridChanged;
  // Makes one item per column without reading captions from the cells. The next call then writes
  // the items' captions into the caption row.
  VRX_MaintainColumnsFromColCount(false, true, ColCount());
  VRX_UpdateColCaptionsToCells();
  VRX_LoadInitColDefaultValues(-1);
  VRX_InitRowCellsFromList(VRX_InitRowCellsAppendMode);
  VRX_GridChanged = changed;
}

void TvrStringGrid::SetVRX_Columns(const TvrCollectionGridColumns* AValue) {
  if (AValue == FVRX_Columns.get()) return;
  if (!AValue)
    FVRX_Columns->Clear();
  else
    FVRX_Columns->Assign(AValue);
}

void TvrStringGrid::SetVRX_InitRowCellsStrList(const TStrings& AValue) {
  // Assigning the grid's own list skips the copy but still fills the cells again.
  if (&AValue != FVRX_InitRowCellsStrList.get()) FVRX_InitRowCellsStrList->Assign(AValue);
  TDoSpecBracket bracket(*this);
  VRX_InitRowCellsFromList(VRX_InitRowCellsAppendMode);
}

void TvrStringGrid::VRX_InitRowCellsFromList(bool AAppend) {
  const TStringList& list = *FVRX_InitRowCellsStrList;
  const Integer n = list.Count();
  if (n == 0) return;
  String text;
  // Lines are joined after right-trimming with no separator between them. A line must therefore
  // end with the separator to keep its last cell apart: "a,b" and "c,d" give "a,bc,d", that is
  // three cells.
  for (Integer i = 0; i < n; ++i) text += TrimStrRight(list[i]);
  Integer first;
  if (AAppend) {
    const Integer r = RowCount();
    SetRowCount(r + n);
    // Cell indices here count fixed cells too. For example, appending to 3 rows of 4 columns
    // starts at cell 12, which is column 0 of the first new row.
    first = r * ColCount();
  } else {
    VRX_CleanFixedRows(false);
    VRX_CleanEditRows(false);
    if (RowCount() < n) SetRowCount(n);
    // After clearing, writing starts at the top-left cell, so a fixed caption row is filled first.
    first = 0;
  }
  const TvrDynStringArray pieces = SplitStrToDynStrArr(text, VRX_InitRowCellsStrSep, true);
  // A list with more cells than the grid has room for stops at the last cell.
  const Integer cells = VRX_GetCellCount(false);
  for (size_t k = 0; k < pieces.size() && first + Integer(k) < cells; ++k)
    VRX_SetCellValue(first + Integer(k), pieces[k], false);
}

void TvrStringGrid::Assign(TvrStringGrid& Source) {
  TvrMemoryStream stream;
  {
    const TvrGridFileOptions sourceOptions = Source.VRX_FileOptions;
    Source.VRX_FileOptions = gfoSaveFixedCells;
    TScopeExit restore{[&] { Source.VRX_FileOptions = sourceOptions; }};
    // The source is saved with its fixed cells and loaded here with them. Both grids' file options
    // come back through TScopeExit even when saving or loading raises.
    Source.VRX_SaveToStream(stream);
  }
  const TvrGridFileOptions ownOptions = VRX_FileOptions;
  VRX_FileOptions = gfoLoadFixedCells;
  TScopeExit restore{[&] { VRX_FileOptions = ownOptions; }};
  VRX_LoadFromStream(stream);
}

// --- columns and cells ---------------------------------------------------------------------

void TvrStringGrid::SetColCount(int AValue) {
  if (IsFormLoading()) {
    // While the form loads, the column items are left for Loaded to make.
    TStringGrid::SetColCount(AValue);
    return;
  }
  if (AValue == ColCount()) return;
  TStringGrid::SetColCount(AValue);
  // Reads the column count back after setting it, rather than reusing AValue.
  VRX_MaintainColumnsFromColCount(false, true, ColCount());
}

void TvrStringGrid::VRX_MaintainColumnsFromColCount(bool ACaptionsFromCells, bool AResize, Integer ACount) {
  // A nested call returns at once. TScopeExit clears the flag even when a step raises.
  if (FInsideMaintainColumns) return;
  FInsideMaintainColumns = true;
  TScopeExit leave{[this] { FInsideMaintainColumns = false; }};
  while (FVRX_Columns->Count() < ACount) FVRX_Columns->Add();
  if (FixedRows() == 1 && ACaptionsFromCells)
    for (Integer i = 0; i < ACount; ++i) Column(i).ColCaption = Cells(i, 0);
  if (AResize && parentWidget()) ResizeColsUnbracketed();
}

void TvrStringGrid::VRX_UpdateColCaptionsToCells() {
  // Only with a single caption row and exactly one item per column.
  if (FixedRows() != 1 || ColCount() != FVRX_Columns->Count()) return;
  // Only the captions that differ are written: an unchanged caption row leaves the cells as
  // they were, and what was worked out from them stays current.
  for (Integer i = 0; i < ColCount(); ++i)
    if (Cells(i, 0) != Column(i).ColCaption) SetCells(i, 0, Column(i).ColCaption);
}

void TvrStringGrid::VRX_LoadInitColDefaultValues(Integer ARow) {
  std::vector<String> defaults(static_cast<size_t>(ColCount()));
  // Defaults are gathered once, before any cell is written.
  for (Integer c = 0; c < ColCount(); ++c) defaults[size_t(c)] = Column(c).ValueDefault;
  const Integer from = ARow < 0 ? FixedRows() : ARow;
  // A negative ARow covers rows FixedRows through RowCount-1. For example, 1 fixed row and 5 rows
  // give rows 1 to 4, with every column filled, fixed columns included. A grid with no data rows
  // gets nothing.
  const Integer to = ARow < 0 ? RowCount() - 1 : ARow;
  BeginCellUpdate();
  for (Integer r = from; r <= to; ++r)
    for (Integer c = 0; c < ColCount(); ++c) SetCells(c, r, defaults[size_t(c)]);
  EndCellUpdate();
}

void TvrStringGrid::VRX_SetCellValueExAtIndices(Integer ACol, Integer ARow, const String& AValue) {
  // Compared before writing, since the write replaces the old text.
  const bool differs = Cells(ACol, ARow) != AValue;
  SetCells(ACol, ARow, AValue);
  if (differs) VRX_GridChanged = true;
}

Integer TvrStringGrid::VRX_GetColIdxFromVisibleIdx(Integer AVisibleIdx) {
  Integer visible = -1;
  // Every column of the grid has an item (made on demand), beyond them the items that remain.
  const Integer items = std::max(FVRX_Columns->Count(), ColCount());
  for (Integer i = 0; i < items; ++i)
    if (Column(i).Visible && ++visible == AVisibleIdx) return i;
  return -1;
}

Integer TvrStringGrid::VRX_GetVisibleIdxFromColIdx(Integer AColIdx) {
  Integer visible = 0;
  // Counts the visible columns up to and including AColIdx. A hidden column therefore answers the
  // index of the visible column before it. For example, F,T,F gives 0 for both column 1 and column
  // 2, and -1 when none is visible.
  for (Integer i = 0; i <= AColIdx; ++i)
    if (Column(i).Visible) ++visible;
  return visible - 1;
}

Integer TvrStringGrid::VRX_CountRowsWithValueTrimmedInCol(Integer ACol) const {
  Integer n = 0;
  for (Integer r = FixedRows(); r < RowCount(); ++r)
    if (!TrimStr(Cells(ACol, r)).empty()) ++n;
  return n;
}

void TvrStringGrid::VRX_ReturnIndices(Integer ACellIndex, Integer& ACol, Integer& ARow, bool ACountFixed) const {
  if (ACountFixed) {
    // The width is kept at least 1, so a grid without data columns does not divide by zero. For
    // example, 5 columns, 1 fixed column and 1 fixed row turn cell 6 into column 3, row 2; without
    // counting fixed cells, cell 6 becomes column 1, row 1.
    const Integer w = std::max(1, ColCount() - FixedCols());
    ACol = FixedCols() + ACellIndex % w;
    ARow = FixedRows() + ACellIndex / w;
  } else {
    const Integer w = std::max(1, ColCount());
    ACol = ACellIndex % w;
    ARow = ACellIndex / w;
  }
}

String TvrStringGrid::VRX_GetCellValue(Integer ACellIndex, bool ACountFixed) const {
  Integer c, r;
  VRX_ReturnIndices(ACellIndex, c, r, ACountFixed);
  return Cells(c, r);
}

void TvrStringGrid::VRX_SetCellValue(Integer ACellIndex, const String& AValue, bool ACountFixed) {
  Integer c, r;
  VRX_ReturnIndices(ACellIndex, c, r, ACountFixed);
  SetCells(c, r, AValue);
}

void TvrStringGrid::VRX_SetSelectedCell(Integer ACellIndex, bool AIgnoreFixed) {
  Integer c, r;
  VRX_ReturnIndices(ACellIndex, c, r, AIgnoreFixed);
  // A negative index, or one past the grid, reports an error and leaves the selection as it was.
  if (ACellIndex < 0 || c >= ColCount() || r >= RowCount()) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return;
  }
  SetCol(c);
  SetRow(r);
}

Integer TvrStringGrid::VRX_GetCellCount(bool AIgnoreFixed) const {
  // For example, 5x4 with 1 fixed column and 1 fixed row has 12 data cells out of 20.
  return AIgnoreFixed ? (ColCount() - FixedCols()) * (RowCount() - FixedRows()) : ColCount() * RowCount();
}

void TvrStringGrid::VRX_GridBeginUpdate() { BeginCellUpdate(); }
void TvrStringGrid::VRX_GridEndUpdate() { EndCellUpdate(); }

// --- rows ----------------------------------------------------------------------------------

void TvrStringGrid::VRX_CleanRow(Integer ARow) {
  TDoSpecBracket bracket(*this);
  // Clears every column of the row, fixed columns included.
  for (Integer c = 0; c < ColCount(); ++c) SetCells(c, ARow, String());
}

void TvrStringGrid::AddRowUnbracketed() {
  SetRowCount(RowCount() + 1);
  // Only the new row receives the column defaults.
  VRX_LoadInitColDefaultValues(RowCount() - 1);
  VRX_GridChanged = true;
}

void TvrStringGrid::VRX_AddRow() {
  TDoSpecBracket bracket(*this);
  AddRowUnbracketed();
}

void TvrStringGrid::VRX_AddRowEx(const std::vector<String>& ACellsContent, Integer AMakeRowIndex) {
  TDoSpecBracket bracket(*this);
  Integer target = AMakeRowIndex;
  // An index outside the rows appends a new row with defaults. Contents past the last column are
  // dropped; missing ones leave the defaults in place.
  if (AMakeRowIndex < 0 || AMakeRowIndex >= RowCount()) {
    AddRowUnbracketed();
    target = RowCount() - 1;
  }
  const Integer n = std::min<Integer>(Integer(ACellsContent.size()), ColCount());
  for (Integer c = 0; c < n; ++c) SetCells(c, target, ACellsContent[size_t(c)]);
}

void TvrStringGrid::VRX_InsertRow(Integer AToIndex, bool AMaintainSelected) {
  TDoSpecBracket bracket(*this);
  const Integer current = Row();
  const Integer oldCount = RowCount();
  // For example, with row 3 current, inserting at 2 with AMaintainSelected makes row 4 current,
  // which is the same data row as before.
  const Integer newCurrent = AMaintainSelected && AToIndex <= current ? current + 1 : current;
  // The new row lands at AToIndex whenever that is a place before the new last row.
  const Integer at = AToIndex >= 0 && AToIndex < oldCount ? AToIndex : oldCount;
  InsertRows(at, 1);
  VRX_LoadInitColDefaultValues(at);
  VRX_GridChanged = true;
  // The selection is moved only when the grid had a current row and the insert shifted it.
  if (current >= 0 && newCurrent != Row() && newCurrent < RowCount()) SetRow(newCurrent);
}

void TvrStringGrid::VRX_CleanFixedRows(bool ADeleteRows) {
  TDoSpecBracket bracket(*this);
  const Integer fixed = FixedRows();
  BeginCellUpdate();
  for (Integer r = 0; r < fixed; ++r)
    for (Integer c = 0; c < ColCount(); ++c) SetCells(c, r, String());
  EndCellUpdate();
  if (ADeleteRows && fixed > 0) {
    // The former fixed rows themselves go; the data rows all stay.
    SetFixedRows(0);
    for (Integer r = 0; r < fixed; ++r) TStringGrid::DeleteRow(0);
  }
  VRX_GridChanged = true;
}

void TvrStringGrid::VRX_CleanEditRows(bool ADeleteRows) {
  TDoSpecBracket bracket(*this);
  BeginCellUpdate();
  for (Integer r = FixedRows(); r < RowCount(); ++r)
    for (Integer c = FixedCols(); c < ColCount(); ++c) SetCells(c, r, String());
  EndCellUpdate();
  // Deleting leaves exactly one empty data row.
  if (ADeleteRows) SetRowCount(FixedRows() + 1);
  VRX_GridChanged = true;
}

void TvrStringGrid::VRX_MoveRow(Integer FromIndex, Integer ToIndex) {
  TStringGrid::MoveRow(FromIndex, ToIndex);
  VRX_GridChanged = true;
}

void TvrStringGrid::VRX_MoveColumn(Integer FromIndex, Integer ToIndex) {
  TStringGrid::MoveColumn(FromIndex, ToIndex);
  VRX_GridChanged = true;
}

// The base operations are routed through the VRX_ versions, so moves and deletes started by the
// grid itself also set the changed flag.
void TvrStringGrid::MoveRow(int FromIndex, int ToIndex) { VRX_MoveRow(FromIndex, ToIndex); }
void TvrStringGrid::MoveColumn(int FromIndex, int ToIndex) { VRX_MoveColumn(FromIndex, ToIndex); }
void TvrStringGrid::DeleteRow(int ARow) { VRX_DeleteRow(ARow); }

void TvrStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  Column(std::max(FromIndex, ToIndex));  // both items exist before the move
  // Moving the item keeps each column's settings with its column after the move.
  Column(FromIndex).SetIndex(ToIndex);
  TStringGrid::ColumnMoved(FromIndex, ToIndex);
}

void TvrStringGrid::VRX_DeleteRow(Integer ARow) {
  const Integer current = Row();
  // The only data row is cleaned but never deleted, so the grid keeps one data row.
  if (ARow == FixedRows() && RowCount() == FixedRows() + 1) {
    VRX_CleanRow(ARow);
  } else {
    VRX_CleanRow(ARow);
    TStringGrid::DeleteRow(ARow);
    // When the deleted row was current and a row still follows it, that row is selected.
    if (ARow == current && ARow >= FixedRows() && ARow < RowCount() - 1) SetRow(ARow);
  }
  VRX_GridChanged = true;
}

void TvrStringGrid::VRX_RemoveLastRowIfEmpty() {
  const Integer last = RowCount() - 1;
  // The last row goes only when it is empty at the grid's default level and CanDeleteRow allows it
  // with cleaning accepted.
  if (VRX_IsRowEmpty(last, false, VRX_RowEmptyDefaultLevel) && VRX_CanDeleteRow(last, true, true)) DeleteRow(last);
}

bool TvrStringGrid::VRX_IsRowEmpty(Integer ARow, bool AIgnoreFixedCells, TvrGridCheckRowEmptyLevel ALevel) {
  using L = TvrGridCheckRowEmptyLevel;
  if (AIgnoreFixedCells && ARow < FixedRows())
    RaiseErrorClassWithMsg(EvrParamsMisMatchError::StaticClass(), u"A fixed row has no data cells to examine");
  const Integer start = AIgnoreFixedCells ? FixedCols() : 0;
  if (start >= ColCount()) return false;
  // Trimmed levels write trimmed text back into the cells, so asking can change the grid.
  const bool trimmed = ALevel == L::gcrelAllRowCellsEmptyWhenTrimmed || ALevel == L::gcrelRowHasEmptyCellsWhenTrimmed;
  const bool allEmptyLevel = ALevel == L::gcrelAllRowCellsEmpty || ALevel == L::gcrelAllRowCellsEmptyWhenTrimmed;
  for (Integer c = start; c < ColCount(); ++c) {
    if (Column(c).IsColEmptyLike) continue;
    String text = Cells(c, ARow);
    if (trimmed) {
      String t = TrimStr(text);
      if (t.size() != text.size()) SetCells(c, ARow, t);
      text = std::move(t);
    }
    if (allEmptyLevel && !text.empty()) return false;
    if (!allEmptyLevel && text.empty()) return true;
  }
  // The "all empty" levels fail at the first non-empty cell; the "has empty cells" levels succeed
  // at the first empty one. When every column is empty-like, the all-empty levels answer true and
  // the others false.
  return allEmptyLevel;
}

bool TvrStringGrid::VRX_CanInsertRow(Integer ToIndex, bool AObeyFixed) const {
  // The only refusal is a place inside the fixed rows when fixed rows are obeyed.
  return !(AObeyFixed && ToIndex < FixedRows());
}

bool TvrStringGrid::VRX_CanMoveRow(Integer FromIndex, Integer ToIndex, bool AObeyFixed) const {
  const Integer low = AObeyFixed ? FixedRows() : 0;
  return FromIndex >= low && ToIndex >= low && FromIndex < RowCount() && ToIndex < RowCount();
}

bool TvrStringGrid::VRX_CanDeleteRow(Integer ARow, bool AObeyFixed, bool ACleanOK) {
  const Integer fixed = AObeyFixed ? FixedRows() : 0;
  // For example, with 1 fixed row and 3 rows, rows 1 and 2 may go.
  if (ARow >= fixed && ARow < RowCount() && fixed + 1 < RowCount()) return true;
  // The single remaining data row counts as deletable only when cleaning is accepted and the row
  // holds some text, because deleting it then just cleans it.
  return ARow == fixed && RowCount() == fixed + 1 && ACleanOK &&
         !VRX_IsRowEmpty(ARow, false, TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmpty);
}

// --- redraw bracket ------------------------------------------------------------------------

bool TvrStringGrid::GridHasFocus() const {
  // The window's focus counts while another window is active (a message box): it comes back
  // there, unless disabling the grid passed it on for good.
  const QWidget* focus = window()->focusWidget();
  // Counts the focus being on an editor or other child widget inside the grid.
  return focus && (focus == this || isAncestorOf(focus));
}

void TvrStringGrid::VRX_InitDoSpec() {
  // Only the outermost call records the focus, disables the grid and invalidates it.
  if (FNestingCount == 0) {
    FHadFocus = GridHasFocus();
    setEnabled(false);
    Invalidate();
  }
  ++FNestingCount;
}

void TvrStringGrid::VRX_FinitDoSpec() {
  // An unmatched finish reports an error and changes nothing.
  if (FNestingCount == 0) {
    Debug_ReportError(EvrOperationNotPossible::StaticClass());
    return;
  }
  // For example, after two InitDoSpec calls the first finish only lowers the count from 2 to 1.
  if (--FNestingCount > 0) return;
  UpdateNow();
  setEnabled(true);
  if (FHadFocus) setFocus();
}

}  // namespace hv
