/*
 * Shapes a grid into the eleven-column time sheet and keeps the per-task totals. Setup builds the
 * columns from kColumns and binds the grid's save, load and sort hooks to this core. The
 * F_WS_Col_* index fields are looked up again by NameID after any column move, and every cell
 * access goes through them. The row helpers find where the clock starts or stops. The
 * quiet-calculation bookkeeping stores what the last run read, so the sheet can tell whether
 * running it again would change anything.
 */
#include "app/timesheet_core.h"

#include "app/page_host.h"
#include "app/sheet_import_plan.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_clock_starts.h"
#include "app/timesheet_file.h"
#include "base/UvrStrLists.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"

namespace hv {

// --- totals ----------------------------------------------------------------------------------

TSumTotalsSheet::TSumTotalsSheet() {
  // Case-sensitive, so "Task" and "task" get separate totals.
  FByTaskList.SetCaseSensitive(true);
  // Sorted with duplicates ignored: GetSumTotalsByTask looks a task up before adding it, so each
  // text has one line.
  FByTaskList.SetDuplicates(dupIgnore);
  FByTaskList.SetSorted(true);
}

TSumTotalsSheet::~TSumTotalsSheet() = default;

TSumTotals& TSumTotalsSheet::GetSumTotalsByTask(const String& ATask) {
  Integer i = IndexOfInStrList(FByTaskList, ATask);
  // The new line's object is reached through its pointer, so the returned reference still holds
  // after later additions re-sort the list.
  if (i < 0) i = FByTaskList.AddObject(ATask, new TSumTotals());
  return *static_cast<TSumTotals*>(FByTaskList.Objects(i));
}

void TSumTotalsSheet::ClearAll() {
  // Clears the sheet totals and drops every task line; references returned earlier by
  // GetSumTotalsByTask must not be used after this.
  FSumTotals.Clear();
  FByTaskList.Clear();
}

// --- the sheet -------------------------------------------------------------------------------

namespace {

// One entry per column, in the tscDate..tscComment order; Setup reads it by position and
// ImportColumns by NameID.
struct TColumnSetup {
  StringView NameID;
  StringView Caption;
  bool ReadOnly;
  StringView AutoWidth;
  TAlignment Alignment;
  Integer Width;
  // What the calculation writes into the column, which an import must not put a text of another
  // kind into.
  TSheetImportCalculated Calculated;
};

using C = TSheetImportCalculated;

// In default order.
constexpr TColumnSetup kColumns[kTimeSheetColCount] = {
    {kTSColDate, u"Date", true, u"65", taLeftJustify, 65, C::Date},
    {kTSColStart, u"Start", false, u"125", taLeftJustify, 125, C::No},
    {kTSColEnd, u"End", false, u"125", taLeftJustify, 125, C::No},
    {kTSColUsed, u"Time", true, u"70+", taRightJustify, 70, C::Duration},
    {kTSColDayUsed, u"Time @ Day", true, u"70+", taRightJustify, 70, C::Duration},
    {kTSColTime, u"Units", true, u"70+", taRightJustify, 70, C::Number},
    {kTSColDayTime, u"Units @ Day", true, u"70+", taRightJustify, 70, C::Number},
    {kTSColMoney, u"Money", false, u"50+", taRightJustify, 50, C::Number},
    {kTSColDayMoney, u"Money @ Day", true, u"70+", taRightJustify, 75, C::Number},
    {kTSColTask, u"Task / Group", false, u"70+", taLeftJustify, 70, C::No},
    {kTSColComment, u"Comment", false, u"50%", taLeftJustify, 81, C::No},
};

}  // namespace

// What a quiet run reads: the cells' state and the settings the run uses.
struct TTimeSheetCore::TQuietCalculation {
  // The grid's CellsGeneration when the run ended, so writes by the run itself count as seen.
  uint64_t Cells = 0;
  TvrDynStringArray Frames, DayOptions, Tasks;
  TFormatSettings Formats;
};

TTimeSheetCore::TTimeSheetCore(IPageHost& AHost, TvrStringGrid& AGrid) : FHost(AHost), FGrid(AGrid) {
  Setup();
}

TTimeSheetCore::TTimeSheetCore(IPageHost& AHost)
    : FHost(AHost), FOwnGrid(std::make_unique<TvrStringGrid>()), FGrid(*FOwnGrid) {
  Setup();
}

TTimeSheetCore::~TTimeSheetCore() {
  // Drops the starts this sheet's address holds before the address can be reused.
  TimeSheet_ClockStarts().SheetClosed(*this);
  // The hooks capture this; a grid passed in may outlive the core, and later calls must not reach
  // a destroyed sheet.
  FGrid.OnSaveCell = nullptr;
  FGrid.OnLoadCell = nullptr;
  FGrid.VRX_OnSortRowsCompare = nullptr;
}

TProjectOptions& TTimeSheetCore::ProjectOptions() const { return FHost.ProjectOptions(); }

void TTimeSheetCore::Setup() {
  TvrStringGrid& g = FGrid;
  g.VRX_GridBeginUpdate();
  g.SetColCount(kTimeSheetColCount);
  g.SetFixedCols(0);
  // Two rows with one fixed: the caption row and one empty data row.
  g.SetRowCount(2);
  g.SetFixedRows(1);
  g.SetDefaultRowHeight(18);
  g.SetDefaultColWidth(21);
  // Sideways too: at narrow widths the fixed columns alone overflow, and the comment column keeps
  // its caption's width.
  g.SetScrollBars(TScrollStyle::ssBoth);
  g.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected |
               goColSizing | goEditing);
  g.VRX_FileType = TvrGridFileType::gftXML;
  g.VRX_FileOptions = 0;
  g.VRX_RowEmptyDefaultLevel = TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmpty;
  g.SetVRX_AutoResizeRows(true);
  for (Integer c = 0; c < kTimeSheetColCount; ++c) {
    const TColumnSetup& s = kColumns[c];
    TvrCollectionGridColumn& col = *g.VRX_Columns().GetItem(c);
    col.SetNameID(String(s.NameID));
    col.ColCaption = String(s.Caption);
    col.IsReadOnly = s.ReadOnly;
    // The computed columns do not make a row count as filled.
    col.IsColEmptyLike = s.ReadOnly;
    col.AutoWidth = String(s.AutoWidth);
    col.FixedAlignmentHorz = taCenter;
    col.ValueAlignmentHorz = s.Alignment;
    // The task column separates values with '|', so a comma in a task text stays part of the text.
    col.ValueCommaSepChar = c == tscTask ? kTSTaskValueSep : u',';
    col.MultiLine = c == tscComment;
    col.KeepsCaptionWidth = c == tscComment;
    g.SetColWidths(c, s.Width);
  }
  g.VRX_UpdateColCaptionsToCells();
  // Typing into a new sheet fills the first period's start.
  g.SetCol(tscStart);
  g.VRX_GridEndUpdate();
  // Setup itself must not leave a new sheet marked as changed.
  g.VRX_GridChanged = false;
  g.OnSaveCell = [this](TvrStringGrid*, Integer ACol, Integer ARow, TvrMemoryStream& AData, String& AValue) {
    GtxSaveCell(*this, ACol, ARow, AData, AValue);
  };
  // The rules follow the version of the last file loaded; worked out again only when it changed.
  g.OnLoadCell = [this, version = String(), rules = TGtxReadRules()](TvrStringGrid*, Integer& ACol, Integer&,
                                                                     const String&, TvrMemoryStream&,
                                                                     String& AValue) mutable {
    // F_GD_VersionSaved is set by the file loader; the lambda's own copy detects a change and
    // rebuilds the rules only then.
    if (version != F_GD_VersionSaved) {
      version = F_GD_VersionSaved;
      rules = GtxReadRules(version);
    }
    GtxLoadCell(*this, rules, ACol, AValue);
  };
  g.VRX_OnSortRowsCompare = [this](TvrStringGrid* ASender, Integer ALine1, Integer ALine2, bool& AStopSort) {
    return sgTimeSheetSortRowsCompare(*this, ASender, ALine1, ALine2, AStopSort);
  };
  // Without this the index fields would keep their defaults even if the grid's NameIDs were placed
  // otherwise.
  UpdateColumnsIndices();
}

Integer& TTimeSheetCore::ColIndexField(TTimeSheetDefaultCol ACol) {
  // The order must match TTimeSheetDefaultCol; an ACol outside 0..10 indexes past the array.
  Integer* fields[kTimeSheetColCount] = {
      &F_WS_Col_Date__Calc,     &F_WS_Col_Start,          &F_WS_Col_End,
      &F_WS_Col_Used,           &F_WS_Col_UsedDailyTotal, &F_WS_Col_Time,
      &F_WS_Col_TimeDailyTotal, &F_WS_Col_Money,          &F_WS_Col_MoneyDailyTotal,
      &F_WS_Col_Task,           &F_WS_Col_Comment};
  return *fields[ACol];
}

void TTimeSheetCore::UpdateColumnsIndices() {
  // The lookup is by NameID, so after VRX_MoveColumn each field points to its column's new
  // position.
  for (Integer c = 0; c < kTimeSheetColCount; ++c)
    ColIndexField(TTimeSheetDefaultCol(c)) =
        FGrid.VRX_Columns().GetItemIdxByNameID(String(kTimeSheetColNameIDs[c]));
}

// --- rows ------------------------------------------------------------------------------------

Integer TTimeSheetCore::GetLastWorkSheetRowWhereTimeStartedButNotStopped() const {
  // Scans from the bottom up, stopping at the first fixed row; trimming makes cells holding only
  // spaces count as empty.
  for (Integer r = FGrid.RowCount() - 1; r >= FGrid.FixedRows(); --r)
    if (!TrimStr(FGrid.Cells(F_WS_Col_Start, r)).empty() && TrimStr(FGrid.Cells(F_WS_Col_End, r)).empty())
      return r;
  return -1;
}

Integer TTimeSheetCore::GetLastWorkSheetActiveRowAndTrimAllCells() {
  Integer last = -1;
  // Every row is tested, so that every cell gets its trimmed text.
  for (Integer r = FGrid.FixedRows(); r < FGrid.RowCount(); ++r)
    if (!FGrid.VRX_IsRowEmpty(r, true, TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmptyWhenTrimmed)) last = r;
  return last;
}

Integer TTimeSheetCore::GetNewWorkSheetRowAfterLastActiveRowWhereTimeNotStarted() {
  const Integer last = GetLastWorkSheetActiveRowAndTrimAllCells();
  // For example, with rows 1..4 holding data and RowCount 5, last is 4 and row is 5; 5 ≥ 5, so row
  // 4 is selected, a row is inserted after it, and row 5 is selected. With no data row, row is
  // FixedRows().
  const Integer row = last < 0 ? FGrid.FixedRows() : last + 1;
  if (row >= FGrid.RowCount()) {
    FGrid.VRX_SelectCellEx(FGrid.Col(), row - 1);
    AddRowAfterActiveSelectedRow();
    FGrid.VRX_SelectCellEx(FGrid.Col(), row);
  }
  return row;
}

void TTimeSheetCore::AddRowAfterActiveSelectedRow() { FGrid.VRX_InsertRow(FGrid.Row() + 1, true); }

bool TTimeSheetCore::CanStartClockOnRow() const {
  const Integer r = FGrid.Row();
  // A clock can start only on a row with neither a start nor an end.
  return TrimStr(FGrid.Cells(F_WS_Col_Start, r)).empty() && TrimStr(FGrid.Cells(F_WS_Col_End, r)).empty();
}

bool TTimeSheetCore::CanStopClockOnRow() const {
  const Integer r = FGrid.Row();
  // A clock can stop only on a row that has a start and no end.
  return !TrimStr(FGrid.Cells(F_WS_Col_Start, r)).empty() && TrimStr(FGrid.Cells(F_WS_Col_End, r)).empty();
}

bool TTimeSheetCore::CanOpenCelEditor() const { return FGrid.Col() == F_WS_Col_Comment; }

// --- columns from the project ----------------------------------------------------------------

void TTimeSheetCore::ApplyProjectColumns() {
  const TProjectOptions& project = ProjectOptions();
  // The project's positions run from 1; position i is grid index i - 1. Targets are filled left to
  // right, so a column moved into place is not moved again by a later i.
  for (Integer i = 1; i <= kTimeSheetColCount; ++i) {
    Integer wanted = -1;
    // The first column whose user index equals i wins; a position that no column claims is
    // skipped.
    for (Integer c = 0; c < kTimeSheetColCount && wanted < 0; ++c)
      if (project.Sheets_UserColIdx(TProjectSheetColumn(c)) == i) wanted = c;
    if (wanted < 0) continue;
    const Integer at = FGrid.VRX_Columns().GetItemIdxByNameID(String(kTimeSheetColNameIDs[wanted]));
    // at < 0 means no column has that NameID; at == i - 1 means the column is already there.
    if (at < 0 || at == i - 1) continue;
    // VRX_MoveColumn may mark the grid changed, and a column layout is not an edit of the sheet,
    // so the flag is put back.
    const bool changed = FGrid.VRX_GridChanged;
    FGrid.VRX_MoveColumn(at, i - 1);
    FGrid.VRX_GridChanged = changed;
  }
  for (Integer c = 0; c < kTimeSheetColCount; ++c) {
    TvrCollectionGridColumn* col = FGrid.VRX_Columns().GetItemByNameID(String(kTimeSheetColNameIDs[c]));
    // A NameID the grid does not hold gives a null column, which is skipped.
    if (col) col->Visible = project.Sheets_ColVisi(TProjectSheetColumn(c));
  }
  // The index fields are renewed first, so captions and widths are applied to the columns at their
  // new places.
  UpdateColumnsIndices();
  FGrid.VRX_UpdateColCaptionsToCells();
  FGrid.VRX_ResizeCols();
  FGrid.VRX_ResizeRowsWhenShown();
  // The current cell moves off a column just hidden, to the next shown one.
  if (!FGrid.VRX_Columns().GetItem(FGrid.Col())->Visible) FGrid.VRX_SelectCellEx(FGrid.Col(), FGrid.Row());
}

TSheetImportSheet TTimeSheetCore::ImportColumns() const {
  TSheetImportSheet sheet;
  for (Integer c = 0; c < FGrid.ColCount(); ++c) {
    const TvrCollectionGridColumn& col = *FGrid.VRX_Columns().GetItem(c);
    TSheetImportColumn& item = sheet.Columns.emplace_back();
    // The caption comes from the grid's caption row (row 0), in grid order, not in default order.
    item.Caption = FGrid.Cells(c, 0);
    item.Shown = col.Visible;
    for (const TColumnSetup& s : kColumns) {
      // Matched by NameID, so a moved column still gets its English caption and calculated kind; a
      // column with an unknown NameID keeps the defaults.
      if (s.NameID != col.NameID()) continue;
      item.EnglishCaption = String(s.Caption);
      item.Calculated = s.Calculated;
    }
  }
  // Current grid indices, so the import places fields by the order shown.
  sheet.Start = F_WS_Col_Start;
  sheet.End = F_WS_Col_End;
  sheet.Task = F_WS_Col_Task;
  sheet.Comment = F_WS_Col_Comment;
  return sheet;
}

// --- the quiet calculation -------------------------------------------------------------------

namespace {

// The locale forms the sheet's texts are written and read in.
bool SameSheetFormats(const TFormatSettings& A, const TFormatSettings& B) {
  // A difference in any of these forms means the stored computed texts would be written
  // differently now, so the calculation is no longer current.
  return A.ShortDateFormat == B.ShortDateFormat && A.LongTimeFormat == B.LongTimeFormat &&
         A.DateSeparator == B.DateSeparator && A.TimeSeparator == B.TimeSeparator &&
         A.DecimalSeparator == B.DecimalSeparator && A.ThousandSeparator == B.ThousandSeparator &&
         A.TimeAMString == B.TimeAMString && A.TimePMString == B.TimePMString &&
         A.ShortMonthNames == B.ShortMonthNames && A.LongMonthNames == B.LongMonthNames &&
         A.TwoDigitYearCenturyWindow == B.TwoDigitYearCenturyWindow;
}

}  // namespace

TTimeSheetCore::TQuietCalculation TTimeSheetCore::QuietCalculationInputs() const {
  const TProjectOptions& project = ProjectOptions();
  // The order follows TQuietCalculation's fields: Cells, Frames (the work-day time zones),
  // DayOptions, Tasks, Formats.
  return {FGrid.CellsGeneration(), StrListToDynStrArr(project.WorkDayTimeZones()),
          StrListToDynStrArr(project.DayOptions()), StrListToDynStrArr(project.Tasks()), LibFormatSettings()};
}

bool TTimeSheetCore::QuietCalculationCurrent() const {
  // No snapshot means no quiet run has ended since the last start of a calculation.
  if (!FQuietCalculation) return false;
  const TQuietCalculation& done = *FQuietCalculation;
  const TProjectOptions& project = ProjectOptions();
  // Every input must equal the snapshot; any cell write moves CellsGeneration past done.Cells.
  return done.Cells == FGrid.CellsGeneration() &&
         done.Frames == StrListToDynStrArr(project.WorkDayTimeZones()) &&
         done.DayOptions == StrListToDynStrArr(project.DayOptions()) &&
         done.Tasks == StrListToDynStrArr(project.Tasks()) &&
         SameSheetFormats(done.Formats, LibFormatSettings());
}

void TTimeSheetCore::CalculationStarted() {
  // Dropped at the start, so a run that never reports its end leaves the sheet not current.
  FQuietCalculation.reset();
  ++FCalculationsRun;
}

void TTimeSheetCore::QuietCalculationEnded() {
  // The snapshot is taken after the run, so the computed cells it wrote are part of the stored
  // generation.
  FQuietCalculation = std::make_unique<TQuietCalculation>(QuietCalculationInputs());
}

void TTimeSheetCore::CalculationEnded() { FCellsCalculated = FGrid.CellsGeneration(); }

bool TTimeSheetCore::CellsChangedSinceCalculation() const {
  // Before any run FCellsCalculated is empty and never equals a generation, so this answers true.
  return FCellsCalculated != FGrid.CellsGeneration();
}

}  // namespace hv
