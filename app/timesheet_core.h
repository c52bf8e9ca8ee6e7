#pragma once
// The time sheet without its widget: the grid of work periods with its eleven columns addressed
// by NameID through index fields, the sheet's totals, the file state, and the row helpers the
// clock uses. The page shows the grid; the statistics and billing pages read sheets into a
// scratch core whose grid is never shown. The calculation, the clock, merging and comment
// filling work on this core.

#include "app/LCvrProjectOptions.h"
#include "app/timesheet_file.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace hv {

class IPageHost;
class TvrStringGrid;
struct TSheetImportSheet;

// The NameIDs of the sheet's columns and their indices in the default order.
inline constexpr StringView kTSColDate = u"date";
inline constexpr StringView kTSColStart = u"start";
inline constexpr StringView kTSColEnd = u"end";
inline constexpr StringView kTSColUsed = u"used";
inline constexpr StringView kTSColDayUsed = u"dayused";
inline constexpr StringView kTSColTime = u"time";
inline constexpr StringView kTSColDayTime = u"daytime";
inline constexpr StringView kTSColMoney = u"money";
inline constexpr StringView kTSColDayMoney = u"daymoney";
inline constexpr StringView kTSColTask = u"task";
inline constexpr StringView kTSColComment = u"comment";

enum TTimeSheetDefaultCol : Integer {
  tscDate,
  tscStart,
  tscEnd,
  tscUsed,
  tscDayUsed,
  tscTime,
  tscDayTime,
  tscMoney,
  tscDayMoney,
  tscTask,
  tscComment
};
inline constexpr Integer kTimeSheetColCount = 11;
// In default order; the same order as the project's column settings (TProjectSheetColumn).
inline constexpr std::array<StringView, kTimeSheetColCount> kTimeSheetColNameIDs = {
    kTSColDate,    kTSColStart, kTSColEnd,      kTSColUsed, kTSColDayUsed, kTSColTime,
    kTSColDayTime, kTSColMoney, kTSColDayMoney, kTSColTask, kTSColComment};
// The task column's value separator; the other columns use ",".
inline constexpr Char kTSTaskValueSep = u'|';

// The totals of a sheet or of one task.
class TSumTotals : public TObject {
 public:
  // The starts of the first and last rows the calculation gave a date; 0 when it gave none.
  TDateTime F_WS_DateStart = 0;
  TDateTime F_WS_DateEnd = 0;
  double F_WS_TotalDays = 0;  // the calendar days the periods touch
  // The total length in whole milliseconds: a total over several sheets or tasks adds these and
  // turns them into hours once, so that it is the exact time of their periods; hours added as
  // doubles would drift off a half hundredth.
  Int64 F_WS_TotalMs = 0;
  double F_WS_TotalUsed = 0;                // total length, in days
  double F_WS_TotalTime = 0;                // the exact hours of the total length
  double F_WS_TotalMoney = 0;               // summed from the rounded money cells
  double F_WS_AverageUsedPerDayWorked = 0;  // days
  double F_WS_AverageTimePerDayWorked = 0;  // hours

  void Clear() { *this = TSumTotals(); }  // every field to 0
};

// A sheet's totals with one TSumTotals per task text (the empty text is a task too). Tasks are
// told apart with letter case.
class TSumTotalsSheet {
 public:
  TSumTotalsSheet();
  ~TSumTotalsSheet();
  TSumTotalsSheet(const TSumTotalsSheet&) = delete;
  TSumTotalsSheet& operator=(const TSumTotalsSheet&) = delete;

  // The task's totals; a cleared one is added for a task not seen yet.
  TSumTotals& GetSumTotalsByTask(const String& ATask);
  TSumTotals& GetSumTotalsBySheet() { return FSumTotals; }
  const TSumTotals& GetSumTotalsBySheet() const { return FSumTotals; }
  void ClearAll();

  // Sorted, case-sensitive, duplicates ignored; each line owns its TSumTotals.
  TStringList FByTaskList{true};

 private:
  TSumTotals FSumTotals;
};

class TTimeSheetCore {
 public:
  // Shapes AGrid as a time sheet (columns, captions, settings, one empty data row) and binds its
  // cell hooks to the sheet's file format. The grid and the host outlive the core.
  TTimeSheetCore(IPageHost& AHost, TvrStringGrid& AGrid);
  // A scratch sheet over a grid of its own that is never shown.
  explicit TTimeSheetCore(IPageHost& AHost);
  ~TTimeSheetCore();
  TTimeSheetCore(const TTimeSheetCore&) = delete;
  TTimeSheetCore& operator=(const TTimeSheetCore&) = delete;

  IPageHost& Host() const { return FHost; }
  TProjectOptions& ProjectOptions() const;
  TvrStringGrid& Grid() const { return FGrid; }
  TSumTotalsSheet& WS_SumTotalsSheet() { return FSumTotalsSheet; }
  const TSumTotalsSheet& WS_SumTotalsSheet() const { return FSumTotalsSheet; }

  // The current grid index of each column; every operation addresses cells through them.
  Integer F_WS_Col_Date__Calc = tscDate;
  Integer F_WS_Col_Start = tscStart;
  Integer F_WS_Col_End = tscEnd;
  Integer F_WS_Col_Used = tscUsed;
  Integer F_WS_Col_UsedDailyTotal = tscDayUsed;
  Integer F_WS_Col_Time = tscTime;
  Integer F_WS_Col_TimeDailyTotal = tscDayTime;
  Integer F_WS_Col_Money = tscMoney;
  Integer F_WS_Col_MoneyDailyTotal = tscDayMoney;
  Integer F_WS_Col_Task = tscTask;
  Integer F_WS_Col_Comment = tscComment;
  // The index field of a column in default order (tscDate .. tscComment).
  Integer& ColIndexField(TTimeSheetDefaultCol ACol);
  void UpdateColumnsIndices();

  // The file as last read from or written to disk, and which file that was: the stamp tells whether
  // that file was changed by another since, and says nothing about any other file.
  TGtxDiskStamp FDiskStamp;
  String FDiskPath;
  // The format version of the file being loaded; empty on a sheet that never loaded one.
  String F_GD_VersionSaved;
  // The last save wrote the main file but not its twin: the next save writes both again even
  // though the main file already holds the text.
  bool FTwinWriteFailed = false;

  // --- rows --------------------------------------------------------------------------------
  // The last data row with a start and no end (trimmed); -1 when none.
  Integer GetLastWorkSheetRowWhereTimeStartedButNotStopped() const;
  // The last data row not empty when trimmed (the test writes the trimmed texts back); -1 when
  // every data row is empty.
  Integer GetLastWorkSheetActiveRowAndTrimAllCells();
  // The row after the last non-empty row, added (and selected) when it does not exist yet.
  Integer GetNewWorkSheetRowAfterLastActiveRowWhereTimeNotStarted();
  // Inserts a row with the column defaults right below the selected row.
  void AddRowAfterActiveSelectedRow();
  bool CanStartClockOnRow() const;
  bool CanStopClockOnRow() const;
  bool CanOpenCelEditor() const;

  // Column order and visibility from the project's column settings; the sheet's changed mark
  // stays as it was. Then the index fields, captions and widths are renewed, and the row
  // heights once the grid is shown.
  void ApplyProjectColumns();
  // The columns as an import places fields in them: captions shown and English, shown or not,
  // filled by the calculation or typed.
  TSheetImportSheet ImportColumns() const;

  // --- the quiet calculation ---------------------------------------------------------------
  // The computed cells and the totals are what the quiet calculation gives for the cells, the
  // project's frames, work days and tasks and the locale's formats as they are now: running it
  // again would change nothing. Every cell write, row change and settings change ends that.
  bool QuietCalculationCurrent() const;
  // The calculation reports its runs: any run makes the computed state unknown, a quiet run that
  // ended makes it current.
  void CalculationStarted();
  void QuietCalculationEnded();
  // Any run that ended, the running period open again: the totals are those of the cells as it
  // left them.
  void CalculationEnded();
  // A cell was written or a row added or removed since the last run of either kind ended, or none
  // ran: the totals may say nothing of what the cells hold now.
  bool CellsChangedSinceCalculation() const;
  // How many calculations of either kind ran on this sheet.
  Integer CalculationsRun() const { return FCalculationsRun; }

 private:
  struct TQuietCalculation;
  void Setup();
  TQuietCalculation QuietCalculationInputs() const;

  IPageHost& FHost;
  std::unique_ptr<TvrStringGrid> FOwnGrid;
  TvrStringGrid& FGrid;
  TSumTotalsSheet FSumTotalsSheet;
  std::unique_ptr<TQuietCalculation> FQuietCalculation;
  Integer FCalculationsRun = 0;
  std::optional<uint64_t> FCellsCalculated;
};

}  // namespace hv
