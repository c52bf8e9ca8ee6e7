#include "app/timesheet_calc.h"

#include "app/timesheet_core.h"
#include "app/program_texts.h"
#include "app/timesheet_clock_starts.h"
#include "app/timesheet_messages.h"
#include "app/timesheet_periods.h"
#include "base/UvrDateTime.h"
#include "base/UvrStrLists.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/LocaleFormat.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hv {

namespace {

constexpr StringView kHoursFormat = u"0.#0";
constexpr int kHoursDecimals = 2;

// AValue rounded to ADecimals places as the decimal it stands for (the shortest text that reads
// back as it), halves away from zero. 4:30 is 0.075 hours, whose nearest double lies just below
// the half: rounded as stored it would show 0.07 beside 00:04:30, where 1:07:30 shows 1.13.
double RoundedAsDecimal(double AValue, int ADecimals) {
  if (!std::isfinite(AValue)) return AValue;
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(AValue), std::chars_format::fixed);
  std::string digits(buf, r.ptr);
  const size_t dot = digits.find('.');
  if (dot == std::string::npos || digits.size() - dot - 1 <= size_t(ADecimals)) return AValue;
  const bool up = digits[dot + 1 + size_t(ADecimals)] >= '5';
  digits.resize(dot + 1 + size_t(ADecimals));
  if (up) {
    size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  double rounded = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), rounded, std::chars_format::fixed);
  return AValue < 0 ? -rounded : rounded;
}
// The start and end of a placeholder row, and how near to it a time of day counts as that.
constexpr TDateTime kPlaceholderTime = 86399.0 / 86400.0;
constexpr TDateTime kPlaceholderTolerance = 0.000001;
// 1900-01-01, the first day a start or end may lie on.
constexpr TDateTime kFirstPeriodDay = 2;

// The sheet's date and date-time formats, made again only when the locale's short date changes.
struct TSheetFormats {
  String ShortDate;
  String Date;
  String DateTime;
};

const TSheetFormats& SheetFormats() {
  thread_local TSheetFormats formats;
  const String& shortDate = LibFormatSettings().ShortDateFormat;
  if (formats.Date.empty() || formats.ShortDate != shortDate) {
    formats.ShortDate = shortDate;
    formats.Date = GetDateFormat_Numeric();
    formats.DateTime = GetDateTimeFormat_Numeric();
  }
  return formats;
}

// A day's last moment as the start and end cells show it, made again only when the locale's
// date and time forms change.
struct TDayLastShown {
  String ShortDate;
  String LongTime;
  Int64 Ms = -1;
};

// The texts of one run: a sheet repeats the same lengths, amounts and days over and over, so
// each is formatted (and read back) once.
class TTextCache {
 public:
  struct TNumber {
    String Text;
    Extended Value = 0;  // the text read back
  };

  const String& Duration(Int64 AMSecs) {
    auto [it, fresh] = FDurations.try_emplace(AMSecs);
    if (fresh) it->second = TimeSheet_DurationText(AMSecs);
    return it->second;
  }
  // A units or money amount in "0.#0"; raises EConvertError when its text does not read back.
  const TNumber& Hours(Extended AValue) {
    auto [it, fresh] = FHours.try_emplace(AValue);
    if (fresh) {
      it->second.Text = TimeSheet_HoursText(AValue);
      it->second.Value = StrToFloat(it->second.Text, LibFormatSettings());
    }
    return it->second;
  }
  const String& Date(TDateTime AValue) {
    if (FDateText.empty() || AValue != FDateValue) {
      FDateValue = AValue;
      FDateText = TimeSheet_DateText(AValue);
    }
    return FDateText;
  }

 private:
  std::unordered_map<Int64, String> FDurations;
  std::unordered_map<Extended, TNumber> FHours;
  TDateTime FDateValue = 0;
  String FDateText;
};

bool IsPlaceholderTime(TDateTime AValue) {
  return std::fabs(TimeOf(AValue) - kPlaceholderTime) <= kPlaceholderTolerance;
}

// Whether each ISO weekday (index 1..7) always counts as a work day.
std::array<bool, 8> AlwaysWorkDays(const TProjectOptions& AProject) {
  std::array<bool, 8> days{};
  const TStringList& options = AProject.DayOptions();
  for (Integer d = 1; d <= 7 && d <= options.Count(); ++d)
    days[size_t(d)] = GetColumnTextInSepStr(options.Get(d - 1), 0, u"@", u"0") == u"1";
  return days;
}

// Writes the text only when the cell holds another (the grid then counts as changed).
void SetCellText(TvrStringGrid& AGrid, Integer ACol, Integer ARow, const String& AText) {
  if (AGrid.Cells(ACol, ARow) != AText) AGrid.VRX_SetCellValueExAtIndices(ACol, ARow, AText);
}

// The cell's date-time, 0 when empty, unreadable or before 1900: a start or end is valid exactly
// when this is not 0.
TDateTime CellValue(const TvrStringGrid& AGrid, Integer ACol, Integer ARow) {
  return TimeSheet_ReadPeriodDateTime(AGrid.Cells(ACol, ARow));
}

// The text as a start or end is read: its no-break spaces, which locale libraries write before
// AM/PM and spreadsheets around values, are the blanks they look like, and none stand around it.
String PlainBlanks(StringView AText) {
  String text(AText);
  for (Char& c : text)
    if (IsBlankChar(c)) c = u' ';
  return TrimStr(text);
}

// "24:00" or "24:00:00", with the locale's time separator or ":".
bool IsDayEndTime(StringView AText) {
  for (const Char sep : {LibFormatSettings().TimeSeparator, u':'}) {
    const String minutes = u"24" + String(1, sep) + u"00";
    if (AText == minutes || AText == minutes + String(1, sep) + u"00") return true;
  }
  return false;
}

// A time of day typed without the day it belongs to, the midnight that ends a day among them.
bool ReadsAsTimeAlone(const String& AText) {
  TDateTime time = 0;
  return TryStrToTime(AText, time, LibFormatSettings()) || IsDayEndTime(AText);
}

// A date-time with a time of day below 24:00, in the locale's form or, when that does not read it,
// in the form the program stores start and end in, which other programs write too: the locale goes
// first, so nothing it reads changes meaning. 0 when neither reads it.
TDateTime ReadClockDateTime(const String& AText) {
  const TDateTime value = StrToDateTimeDef(AText, 0, LibFormatSettings());
  return DateTime_TruncDays(value) != 0 ? value : StrToDateTime_StoredExact(AText);
}

// A date followed by "24:00" or "24:00:00" (a blank or, in the stored form, a "T" between): the
// midnight that ends that day, as people write the end of a period that runs to the end of its day;
// 0 for any other text. The date must be one the sheet reads before any other time of day, and the
// day after it one the sheet can hold.
TDateTime ReadDayEndMidnight(StringView AText) {
  size_t gap = AText.rfind(u' ');
  const bool isoGap = gap == StringView::npos && AText.size() > 10 && AText[10] == u'T';
  if (isoGap) gap = 10;
  if (gap == StringView::npos) return 0;
  if (!IsDayEndTime(AText.substr(gap + 1))) return 0;
  const String dayStart = TrimStr(AText.substr(0, gap)) + u" 00:00";
  const TDateTime day = isoGap ? StrToDateTime_StoredExact(dayStart) : ReadClockDateTime(dayStart);
  if (DateTime_TruncDays(day) == 0 || DateOf(day) >= DateOf(MaxDateTime)) return 0;
  return DateOf(day) + 1;
}

// Cuts the period AStart to AEnd of ARow at each midnight (CheckAndManageRowDateTimeSpan).
Integer SplitRow(TTimeSheetCore& ASheet, Integer ARow, TDateTime AStart, TDateTime AEnd) {
  TvrStringGrid& g = ASheet.Grid();
  if (AStart > AEnd) return ARow;
  // The start in the form every end and every later part is written in, however it was typed or
  // imported, so that the column reads alike.
  SetCellText(g, ASheet.F_WS_Col_Start, ARow, TimeSheet_DateTimeText(AStart));
  const TDateTime endDay = TimeSheet_PeriodEndDay(AStart, AEnd);
  if (DateOf(AStart) == endDay) {
    // The end in the same form, also one at the midnight closing its day however it was typed
    // ("24:00", the stored form).
    SetCellText(g, ASheet.F_WS_Col_End, ARow, TimeSheet_DateTimeText(AEnd));
    return ARow;
  }
  const std::vector<TTimeSheetDayPart> parts = TimeSheet_SplitAtMidnight(AStart, AEnd);
  // Every part is work on the period's task, so that the totals by task count all of it; what was
  // done is said once, in the first part's comment.
  const String task = g.Cells(ASheet.F_WS_Col_Task, ARow);
  Integer row = ARow;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      g.VRX_InsertRow(++row, true);
      g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Start, row, TimeSheet_DateTimeText(parts[i].Start));
      g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Task, row, task);
    }
    g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_End, row, TimeSheet_DateTimeText(parts[i].End));
  }
  return row;
}

// One run of the calculation. FOpenRow is the running row, whose end holds for this run where the
// clock would end it now; it is followed through every step that moves rows, so that exactly its
// end is emptied again at the end.
class TCalcRun {
 public:
  explicit TCalcRun(TTimeSheetCore& ASheet) : S(ASheet), G(ASheet.Grid()) {}

  bool CheckRows();
  bool ConfirmDayRows();
  void SplitRows();
  bool SortRows();
  void KeepPlaceholders();
  void ComputeRows();
  void ReportOrderProblems();
  void ReopenRunningRow() {
    if (FOpenRow >= 0) G.SetCells(S.F_WS_Col_End, FOpenRow, String());
  }

 private:
  // The day's units are its exact hours, rounded once as they are written, so that they agree with
  // its used time; its money adds the rows' money as they show it.
  void WriteDayTotals(Integer ARow) {
    G.SetCells(S.F_WS_Col_UsedDailyTotal, ARow, FTexts.Duration(FDayUsedMs));
    G.SetCells(S.F_WS_Col_TimeDailyTotal, ARow, FTexts.Hours(TimeSheet_MsHours(FDayUsedMs)).Text);
    G.SetCells(S.F_WS_Col_MoneyDailyTotal, ARow, FTexts.Hours(FDayMoney).Text);
  }
  void RowsInserted(Integer AAt, Integer ACount) {
    if (FOpenRow >= AAt) FOpenRow += ACount;
  }
  void RowDeleted(Integer AAt) {
    if (FOpenRow > AAt)
      --FOpenRow;
    else if (FOpenRow == AAt)
      FOpenRow = -1;
  }

  TTimeSheetCore& S;
  TvrStringGrid& G;
  Integer FOpenRow = -1;
  // The last row with data and the start and end values of the rows up to it as computed (0:
  // empty or unreadable); before the rows are cut at midnight, those of every row.
  Integer FLastActive = -1;
  std::vector<TDateTime> FStarts, FEnds;
  Int64 FDayUsedMs = 0;
  Extended FDayMoney = 0;
  TTextCache FTexts;
};

bool TCalcRun::CheckRows() {
  const Integer last = G.RowCount() - 1;
  for (Integer r = G.FixedRows(); r <= last; ++r) {
    // Only an empty end is the running period: an end that holds text which does not read is a
    // mistake, named below like any other cell, and its text stays for the user to correct.
    if (r == last && TrimView(G.Cells(S.F_WS_Col_End, r)).empty() &&
        IsValidInputCell(S, S.F_WS_Col_Start, r, false, false)) {
      TimeSheet_SelectCell(G, S.F_WS_Col_End, r);
      // The running period counts as long as the time that passed, as when the clock stops it.
      G.SetCells(S.F_WS_Col_End, r,
                 TimeSheet_DateTimeText(TimeSheet_SheetClockEnd(S, CellValue(G, S.F_WS_Col_Start, r)).End));
      FOpenRow = r;
    }
    if (FOpenRow < 0 && (!IsValidInputCell(S, S.F_WS_Col_Start, r, true, true) ||
                         !IsValidInputCell(S, S.F_WS_Col_End, r, true, true)))
      return false;
  }
  return true;
}

bool TCalcRun::ConfirmDayRows() {
  FStarts.assign(size_t(G.RowCount()), 0);
  FEnds.assign(size_t(G.RowCount()), 0);
  for (Integer r = G.FixedRows(); r < G.RowCount(); ++r) {
    const TDateTime s = CellValue(G, S.F_WS_Col_Start, r), e = CellValue(G, S.F_WS_Col_End, r);
    FStarts[size_t(r)] = s;
    FEnds[size_t(r)] = e;
    if (s != 0 && e != 0 && !TimeSheet_ConfirmDayRows(S, r, s, e, TrimStr(G.Cells(S.F_WS_Col_End, r))))
      return false;
  }
  return true;
}

void TCalcRun::SplitRows() {
  // Upwards: cutting a row adds rows below it only, so the values read for the rows above hold.
  for (Integer r = G.RowCount() - 1; r >= G.FixedRows(); --r) {
    const Integer lastPart = SplitRow(S, r, FStarts[size_t(r)], FEnds[size_t(r)]);
    if (FOpenRow == r)
      FOpenRow = lastPart;
    else
      RowsInserted(r + 1, lastPart - r);
  }
}

bool TCalcRun::SortRows() {
  // Each start is read once; the grid's sort then compares the values, in the order
  // sgTimeSheetSortRowsCompare gives.
  std::vector<TDateTime> keys(size_t(G.RowCount()), 0);
  for (Integer r = G.FixedRows(); r < G.RowCount(); ++r) keys[size_t(r)] = CellValue(G, S.F_WS_Col_Start, r);
  // Rows already in order stay as they are: the stable sort would not move one of them.
  if (std::is_sorted(keys.begin() + G.FixedRows(), keys.end())) return true;
  const TvrGridSortEditCellsCompareFunc bound = G.VRX_OnSortRowsCompare;
  G.VRX_OnSortRowsCompare = [&keys](TvrStringGrid*, Integer ALine1, Integer ALine2, bool&) {
    return TimeSheet_CompareStarts(keys[size_t(ALine1)], keys[size_t(ALine2)]);
  };
  bool sorted = false;
  try {
    sorted = G.VRX_SortEditCells(TvrGridSortBasedOn::gsboRows);
  } catch (const std::exception&) {
    sorted = false;
  }
  G.VRX_OnSortRowsCompare = bound;
  if (!sorted) return false;
  if (FOpenRow >= 0) {
    // The sort is stable: the running row lands after every row that starts earlier and after
    // the rows with its start that stood above it.
    const TDateTime key = keys[size_t(FOpenRow)];
    Integer at = G.FixedRows();
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
      if (keys[size_t(r)] < key || (keys[size_t(r)] == key && r < FOpenRow)) ++at;
    FOpenRow = at;
  }
  return true;
}

void TCalcRun::KeepPlaceholders() {
  const std::array<bool, 8> workDays = AlwaysWorkDays(S.ProjectOptions());
  const bool anyWorkDay = std::find(workDays.begin(), workDays.end(), true) != workDays.end();
  const Integer first = G.FixedRows();
  // The row above is read again as the next row examined; rows change only from r down.
  Integer cachedRow = -1;
  TDateTime cachedStart = 0, cachedEnd = 0;
  auto readRow = [&](Integer ARow, TDateTime& AStart, TDateTime& AEnd) {
    if (ARow != cachedRow) {
      cachedRow = ARow;
      cachedStart = CellValue(G, S.F_WS_Col_Start, ARow);
      cachedEnd = cachedStart != 0 ? CellValue(G, S.F_WS_Col_End, ARow) : 0;
    }
    AStart = cachedStart;
    AEnd = cachedEnd;
    return AStart != 0 && AEnd != 0;
  };

  Integer r = G.RowCount() - 1;
  while (r >= first) {
    TDateTime s, e;
    if (!readRow(r, s, e)) {
      --r;
      continue;
    }
    const TDateTime dS = DateOf(s), dE = TimeSheet_PeriodEndDay(s, e);
    bool candidate = true;
    TDateTime ps, pe;
    if (anyWorkDay && r - 1 >= first && readRow(r - 1, ps, pe)) {
      const TDateTime pS = DateOf(ps), pE = TimeSheet_PeriodEndDay(ps, pe);
      if (pS <= pE && dS <= dE && pE <= dS) {
        for (TDateTime d = dS - 1; d > pE; d -= 1) {
          if (!workDays[DayOfTheWeek(d)]) continue;
          G.VRX_InsertRow(r, true);
          RowsInserted(r, 1);
          const String text = TimeSheet_DateTimeText(d + kPlaceholderTime);
          G.VRX_SetCellValueExAtIndices(S.F_WS_Col_Start, r, text);
          G.VRX_SetCellValueExAtIndices(S.F_WS_Col_End, r, text);
          candidate = false;
        }
      }
    }
    if (candidate && IsPlaceholderTime(s) && IsPlaceholderTime(e) && !workDays[DayOfTheWeek(dS)]) {
      G.VRX_DeleteRow(r);
      RowDeleted(r);
      if (cachedRow >= r) cachedRow = -1;
      // The row that moved up into r is examined again; after the last row, the one above.
      if (r < G.RowCount()) continue;
    }
    --r;
  }
}

void TCalcRun::ComputeRows() {
  const Integer first = G.FixedRows();
  const Integer t = S.GetLastWorkSheetActiveRowAndTrimAllCells();
  FLastActive = t;
  TSumTotalsSheet& totals = S.WS_SumTotalsSheet();
  TSumTotals& sheet = totals.GetSumTotalsBySheet();
  const Int64 dayLastMs = TimeSheet_DayLastShownMs();
  const TTimeSheetFrames frames(S.ProjectOptions(), dayLastMs);
  const TFormatSettings& fs = LibFormatSettings();

  struct TTaskSums {
    TSumTotals* Totals = nullptr;
    Int64 UsedMs = 0;
  };
  std::unordered_map<String, TTaskSums> tasks;
  Int64 sheetUsedMs = 0;
  bool haveDay = false;
  TDateTime day = 0;  // the calendar day of the current day's periods
  bool countedDays = false;
  TDateTime lastCountedDay = 0;  // the latest day counted as worked
  Integer lastComputed = -1;
  auto clearCells = [this](Integer ARow, std::initializer_list<Integer> ACols) {
    for (Integer c : ACols)
      if (!G.Cells(c, ARow).empty()) G.SetCells(c, ARow, String());
  };

  // The periods that have a start; the end is empty for the running one.
  struct TPeriodRow {
    Integer Row;
    bool NoEnd;
  };
  std::vector<TPeriodRow> periods;
  FStarts.assign(size_t(std::max(t + 1, 0)), 0);
  FEnds.assign(size_t(std::max(t + 1, 0)), 0);
  for (Integer v = first; v <= t; ++v) {
    // Read before the row is written to: a write may move the row's texts.
    const String& startText = G.Cells(S.F_WS_Col_Start, v);
    const String& endText = G.Cells(S.F_WS_Col_End, v);
    const bool noStart = startText.empty();
    const bool noEnd = endText.empty();
    const TDateTime p = noStart ? 0 : TimeSheet_ReadPeriodDateTime(startText);
    FEnds[size_t(v)] = noEnd ? 0 : TimeSheet_ReadPeriodDateTime(endText);
    if (noStart) continue;
    // A start or end that is no date-time (only the quiet run meets one) makes no period: the
    // row counts nothing, and shows nothing computed that the next valid text would not renew.
    if (p == 0 || (!noEnd && FEnds[size_t(v)] == 0)) {
      clearCells(v, {S.F_WS_Col_Used, S.F_WS_Col_Time, S.F_WS_Col_Money, S.F_WS_Col_UsedDailyTotal,
                     S.F_WS_Col_TimeDailyTotal, S.F_WS_Col_MoneyDailyTotal});
      if (p == 0) {
        clearCells(v, {S.F_WS_Col_Date__Calc});
        continue;
      }
    }
    FStarts[size_t(v)] = p;
    periods.push_back({v, noEnd});
  }
  // Days and their totals are one pass over the periods in order of start, the order the explicit
  // run sorts the rows into: rows the quiet run finds out of order (it moves none) count the same
  // days and totals as after that sort. Periods with the same start keep their order, as the sort
  // keeps it.
  const auto byStart = [this](const TPeriodRow& A, const TPeriodRow& B) {
    return FStarts[size_t(A.Row)] < FStarts[size_t(B.Row)];
  };
  if (!std::is_sorted(periods.begin(), periods.end(), byStart))
    std::stable_sort(periods.begin(), periods.end(), byStart);

  for (size_t i = 0; i < periods.size(); ++i) {
    const TPeriodRow& period = periods[i];
    const Integer v = period.Row;
    const TDateTime p = FStarts[size_t(v)];
    const TDateTime next = i + 1 < periods.size() ? FStarts[size_t(periods[i + 1].Row)] : 0;
    const TDateTime r =
        FEnds[size_t(v)] == 0 ? 0 : TimeSheet_CountedEnd(p, FEnds[size_t(v)], next, dayLastMs);
    G.SetCells(S.F_WS_Col_Date__Calc, v, FTexts.Date(DateOf(p)));
    // The sheet spans the rows that have a date, whatever rows without one stand around them.
    if (sheet.F_WS_DateStart == 0) sheet.F_WS_DateStart = p;
    sheet.F_WS_DateEnd = p;
    if (period.NoEnd || r == 0) continue;
    clearCells(v, {S.F_WS_Col_UsedDailyTotal, S.F_WS_Col_TimeDailyTotal, S.F_WS_Col_MoneyDailyTotal});
    if (p > r) continue;

    const String taskText = G.Cells(S.F_WS_Col_Task, v);
    TTaskSums& task = tasks[taskText];
    if (!task.Totals) task.Totals = &totals.GetSumTotalsByTask(taskText);

    // Days are told apart as the locale shows them; the text is made only where the days differ.
    const TDateTime periodDay = TimeSheet_PeriodEndDay(p, r);
    const bool sameDay = haveDay && (periodDay == day || FormatDateTime(u"ddddd", periodDay, fs) ==
                                                             FormatDateTime(u"ddddd", day, fs));
    if (!sameDay || v == FOpenRow) {
      if (haveDay) WriteDayTotals(lastComputed);
      if (!sameDay) {
        haveDay = true;
        day = periodDay;
        FDayUsedMs = 0;
        FDayMoney = 0;
      }
    }
    // A period counts every calendar day it touches, as the rows Calculate cuts it into at
    // midnight do: a sheet saved without that cut has the same worked days and average per day.
    const TDateTime firstNewDay = countedDays ? std::max(DateOf(p), lastCountedDay + 1) : DateOf(p);
    if (periodDay >= firstNewDay) {
      const double added = periodDay - firstNewDay + 1;
      sheet.F_WS_TotalDays += added;
      task.Totals->F_WS_TotalDays += added;
      lastCountedDay = periodDay;
      countedDays = true;
    }

    const Int64 usedMs = TimeSheet_WallMs(r) - TimeSheet_WallMs(p);
    const TTextCache::TNumber& moneyCell = FTexts.Hours(frames.PeriodMoney(p, r));
    SetCellText(G, S.F_WS_Col_Used, v, FTexts.Duration(usedMs));
    SetCellText(G, S.F_WS_Col_Time, v, FTexts.Hours(TimeSheet_MsHours(usedMs)).Text);
    SetCellText(G, S.F_WS_Col_Money, v, moneyCell.Text);
    // The hours of every total are the periods' exact hours (counted below from the lengths), not
    // a sum of the rows' rounded units, whose error would grow with the rows. Money adds the rows'
    // money as the cells show it, as the lines of an invoice add up.
    FDayUsedMs += usedMs;
    sheetUsedMs += usedMs;
    task.UsedMs += usedMs;
    const Extended money = moneyCell.Value;
    FDayMoney += money;
    sheet.F_WS_TotalMoney += money;
    task.Totals->F_WS_TotalMoney += money;
    lastComputed = v;
  }
  if (haveDay) WriteDayTotals(lastComputed);

  const auto lengths = [](TSumTotals& ATotals, Int64 AUsedMs) {
    ATotals.F_WS_TotalMs = AUsedMs;
    ATotals.F_WS_TotalUsed = double(AUsedMs) / double(MSecsPerDay);
    ATotals.F_WS_TotalTime = TimeSheet_MsHours(AUsedMs);
  };
  lengths(sheet, sheetUsedMs);
  for (auto& [text, task] : tasks) lengths(*task.Totals, task.UsedMs);
  auto averages = [](TSumTotals& ATotals) {
    const bool worked = ATotals.F_WS_TotalDays > 0;
    ATotals.F_WS_AverageUsedPerDayWorked = worked ? ATotals.F_WS_TotalUsed / ATotals.F_WS_TotalDays : 0;
    ATotals.F_WS_AverageTimePerDayWorked = worked ? ATotals.F_WS_TotalTime / ATotals.F_WS_TotalDays : 0;
  };
  averages(sheet);
  for (Integer i = 0; i < totals.FByTaskList.Count(); ++i)
    averages(*static_cast<TSumTotals*>(totals.FByTaskList.Objects(i)));
}

void TCalcRun::ReportOrderProblems() {
  const Integer first = G.FixedRows();
  const Integer t = FLastActive;
  for (Integer v = first; v < t; ++v) {
    const TDateTime end = FEnds[size_t(v)];
    if (end == 0 || FEnds[size_t(v + 1)] == 0) continue;
    if (end > FStarts[size_t(v + 1)]) {
      TimeSheet_SelectCell(G, S.F_WS_Col_Start, v + 1);
      TimeSheetMsgShow(
          ProgramText(u"TimeCollisionDetected") + u" " + IntToStr(v) + u"/" + IntToStr(v + 1) + u".",
          mtError);
      return;
    }
  }
  for (Integer v = first; v <= t; ++v) {
    const TDateTime end = FEnds[size_t(v)];
    if (end == 0 || !(FStarts[size_t(v)] > end)) continue;
    TimeSheet_SelectCell(G, S.F_WS_Col_Start, v);
    TimeSheetMsgShow(ProgramText(u"EndTimeLesserDetected", {{u"dynSheetRow", IntToStr(v)}}), mtError);
    return;
  }
}

// Sets the grid's changed mark back when the run leaves, however it leaves.
class TChangedMarkKeeper {
 public:
  TChangedMarkKeeper(TvrStringGrid& AGrid, bool AKeep)
      : FGrid(AGrid), FMark(AGrid.VRX_GridChanged), FKeep(AKeep) {}
  ~TChangedMarkKeeper() {
    if (FKeep) FGrid.VRX_GridChanged = FMark;
  }
  TChangedMarkKeeper(const TChangedMarkKeeper&) = delete;
  TChangedMarkKeeper& operator=(const TChangedMarkKeeper&) = delete;

 private:
  TvrStringGrid& FGrid;
  const bool FMark;
  const bool FKeep;
};

}  // namespace

String TimeSheet_DurationText(Int64 AMSecs) {
  const String sep(1, LibFormatSettings().TimeSeparator);
  return MSecsToDurationStr(AMSecs, sep, sep, sep, sep, String(), String());
}

String TimeSheet_HoursText(Extended AValue) {
  return FormatFloat(kHoursFormat, RoundedAsDecimal(AValue, kHoursDecimals), LibFormatSettings());
}

double TimeSheet_MsHours(Int64 AMSecs) { return double(AMSecs) / double(MSecsPerHour); }

TTimeSheetRowsBracket::TTimeSheetRowsBracket(TvrStringGrid& AGrid) : FGrid(AGrid) {
  FGrid.VRX_InitDoSpec();
  FGrid.BeginCellUpdate();
}

TTimeSheetRowsBracket::~TTimeSheetRowsBracket() {
  FGrid.EndCellUpdate();
  FGrid.VRX_FinitDoSpec();
}

String TimeSheet_DateTimeText(TDateTime AValue) {
  return FormatDateTime(SheetFormats().DateTime, AValue, LibFormatSettings());
}

String TimeSheet_DateText(TDateTime AValue) {
  return FormatDateTime(SheetFormats().Date, AValue, LibFormatSettings());
}

TDateTime TimeSheet_ReadDateTime(const String& AText) {
  const String text = PlainBlanks(AText);
  TDateTime value = ReadClockDateTime(text);
  if (DateTime_TruncDays(value) == 0) value = ReadDayEndMidnight(text);
  // A time typed without a date reads as that time on 1899-12-30, which no period of work is on.
  return DateTime_TruncDays(value) == 0 ? 0 : value;
}

Int64 TimeSheet_DayLastShownMs() {
  thread_local TDayLastShown shown;
  const TFormatSettings& fs = LibFormatSettings();
  if (shown.Ms < 0 || shown.ShortDate != fs.ShortDateFormat || shown.LongTime != fs.LongTimeFormat) {
    shown.ShortDate = fs.ShortDateFormat;
    shown.LongTime = fs.LongTimeFormat;
    // Any day will do; one whose text the locale surely reads back.
    const TDateTime day = EncodeDate(2000, 1, 1);
    shown.Ms = TimeSheet_WallMs(TimeSheet_ReadDateTime(TimeSheet_DateTimeText(day + TimeSheet_DayLastMs))) -
               TimeSheet_WallMs(day);
  }
  return shown.Ms;
}

TDateTime TimeSheet_ReadPeriodDateTime(const String& AText) {
  const TDateTime value = TimeSheet_ReadDateTime(AText);
  return value >= kFirstPeriodDay ? value : 0;
}

bool TimeSheet_ReadsAsDateAlone(const String& AText) {
  const String text = PlainBlanks(AText);
  TDateTime day = 0;
  return (TryStrToDate(text, day, LibFormatSettings()) && DateTime_TruncDays(day) != 0) ||
         StrToDateTime_StoredExact(text + u" 00:00") != 0;
}

void TimeSheet_SelectCell(TvrStringGrid& AGrid, Integer ACol, Integer ARow) {
  AGrid.SetSelection(TGridRect{ACol, ARow, ACol, ARow});
  // The cell that a message names must be in sight, however far down a long sheet it lies.
  if (ARow < AGrid.TopRow() || ARow >= AGrid.TopRow() + std::max(1, AGrid.VisibleRowCount()))
    AGrid.SetTopRow(ARow);
  // And however far sideways: a narrow window scrolls the columns.
  if (ACol < AGrid.LeftCol() || ACol >= AGrid.LeftCol() + std::max(1, AGrid.VisibleColCount()))
    AGrid.SetLeftCol(ACol);
}

bool IsValidInputCell(TTimeSheetCore& ASheet, Integer ACol, Integer ARow, bool AShowErrors,
                      bool AMoveToErrorCell) {
  if (ACol != ASheet.F_WS_Col_Start && ACol != ASheet.F_WS_Col_End && ACol != ASheet.F_WS_Col_Date__Calc)
    return true;
  TvrStringGrid& g = ASheet.Grid();
  const String text = PlainBlanks(g.Cells(ACol, ARow));
  StringView reason;
  if (text.empty()) reason = u"ErrorOccuredEmptyCell";
  // A start typed as a date alone counts from that day's midnight; an end so typed would end the
  // period at the wrong midnight as often as at the right one, and the import tells it too.
  else if (ACol == ASheet.F_WS_Col_End && TimeSheet_ReadsAsDateAlone(text))
    reason = u"ErrorOccuredEndWithoutTime";
  else if (const TDateTime value = TimeSheet_ReadDateTime(text); value == 0)
    reason = ReadsAsTimeAlone(text) ? u"ErrorOccuredDateMissing" : u"ErrorOccuredInvalidCell";
  else if (value < kFirstPeriodDay)
    reason = u"ErrorOccuredDateBefore1900";
  else
    return true;
  if (AMoveToErrorCell) TimeSheet_SelectCell(g, ACol, ARow);
  if (AShowErrors) {
    const String head = ProgramText(u"ErrorOccuredReport") + u" " + IntToStr(ARow) + u"/" +
                        IntToStr(g.VRX_GetVisibleIdxFromColIdx(ACol) + 1);
    TimeSheetMsgShow(head + u" " + ProgramText(u"ErrorOccuredWithError") + u" " + ProgramText(reason) + u".",
                     mtError);
  }
  return false;
}

Integer sgTimeSheetSortRowsCompare(const TTimeSheetCore& ASheet, TvrStringGrid*, Integer ALine1,
                                   Integer ALine2, bool&) {
  const TvrStringGrid& g = ASheet.Grid();
  return TimeSheet_CompareStarts(CellValue(g, ASheet.F_WS_Col_Start, ALine1),
                                 CellValue(g, ASheet.F_WS_Col_Start, ALine2));
}

Integer CheckAndManageRowDateTimeSpan(TTimeSheetCore& ASheet, Integer ARow) {
  const TvrStringGrid& g = ASheet.Grid();
  return SplitRow(ASheet, ARow, CellValue(g, ASheet.F_WS_Col_Start, ARow),
                  CellValue(g, ASheet.F_WS_Col_End, ARow));
}

bool TimeSheet_ConfirmDayRows(TTimeSheetCore& ASheet, Integer ARow, TDateTime AStart, TDateTime AEnd,
                              const String& AEndText) {
  const Int64 days = TimeSheet_DayCount(AStart, AEnd);
  if (days <= kTimeSheetDayRowsUnasked) return true;
  TvrStringGrid& g = ASheet.Grid();
  TimeSheet_SelectCell(g, ASheet.F_WS_Col_End, ARow);
  return TimeSheetMsgAsk(ProgramText(u"SplitPeriodIntoDayRows",
                                     {{u"dynSheetRow", IntToStr(ARow)},
                                      {u"dynPeriodStart", TrimStr(g.Cells(ASheet.F_WS_Col_Start, ARow))},
                                      {u"dynPeriodEnd", AEndText},
                                      {u"dynPeriodDays", IntToStr(days)}}));
}

Extended CheckAndManagePhaseMoney(const TTimeSheetCore& ASheet, TDateTime ADateTimeStart,
                                  TDateTime ADateTimeEnd) {
  return TTimeSheetFrames(ASheet.ProjectOptions(), TimeSheet_DayLastShownMs())
      .PeriodMoney(ADateTimeStart, ADateTimeEnd);
}

void CalculateData__Tasks(TTimeSheetCore& ASheet) {
  TvrStringGrid& g = ASheet.Grid();
  TStringList& tasks = ASheet.ProjectOptions().Tasks();
  // The list ignores a text it holds in any letter case; each text is offered to it once.
  std::unordered_set<String> seen;
  for (Integer r = g.FixedRows(); r < g.RowCount(); ++r) {
    String task = TrimStr(g.Cells(ASheet.F_WS_Col_Task, r));
    if (!task.empty() && seen.insert(task).second) tasks.Add(task);
  }
  TvrCollectionGridColumn* column = g.VRX_Columns().GetItemByNameID(String(kTSColTask));
  if (!column) return;
  column->ValueCommaSepList = JoinDynStrArr(GetStrListAsDynStrArr(tasks, gsaTrim | gsaSkipEmpty, 0, -1),
                                            String(1, column->ValueCommaSepChar), false);
}

void TimeSheet_ForgetClockStartsNotRunning(const TTimeSheetCore& ASheet) {
  TTimeSheetClockStarts& kept = TimeSheet_ClockStarts();
  if (!kept.HoldsAny(ASheet)) return;
  const TvrStringGrid& g = ASheet.Grid();
  std::unordered_set<Int64> running;
  for (Integer r = g.FixedRows(); r < g.RowCount(); ++r) {
    if (!TrimView(g.Cells(ASheet.F_WS_Col_End, r)).empty()) continue;
    const TDateTime start = TimeSheet_ReadPeriodDateTime(g.Cells(ASheet.F_WS_Col_Start, r));
    if (start != 0) running.insert(TimeSheet_WallMs(start));
  }
  kept.KeepOnly(ASheet, running);
}

bool CalculateData(TTimeSheetCore& ASheet, bool AFixTimes, bool AExplicitUserCall) {
  TvrStringGrid& g = ASheet.Grid();
  TimeSheet_ForgetClockStartsNotRunning(ASheet);
  ASheet.CalculationStarted();
  // Left last, however the run ends: after the running period is open again.
  const TScopeExit ended{[&ASheet] { ASheet.CalculationEnded(); }};
  TCalcRun run(ASheet);
  TSumTotalsSheet& totals = ASheet.WS_SumTotalsSheet();
  const TChangedMarkKeeper mark(g, !AExplicitUserCall);
  // The columns take the widths of the texts the run wrote (the dates, the parts after
  // midnight), once the running period is open again; a sheet off the screen gets them as it is
  // shown.
  const TScopeExit fit{[&g] {
    if (g.isVisible()) g.VRX_ResizeCols();
  }};
  // The running period stays open however the run ends, a failed or raising one included.
  const TScopeExit reopen{[&run] { run.ReopenRunningRow(); }};

  if (AFixTimes) {
    if (!run.CheckRows()) {
      totals.ClearAll();
      return false;
    }
    // A period the user does not want cut stops the run before it changed anything: the sheet
    // and its totals stay as they were.
    if (!run.ConfirmDayRows()) return false;
  }
  totals.ClearAll();
  {
    const TTimeSheetRowsBracket bracket(g);
    if (AFixTimes) {
      run.SplitRows();
      if (!run.SortRows()) return false;
      run.KeepPlaceholders();
    }
    run.ComputeRows();
  }
  if (AFixTimes) run.ReportOrderProblems();
  CalculateData__Tasks(ASheet);
  return true;
}

std::vector<Integer> CalculateData_ImportedRows(TTimeSheetCore& ASheet, const std::vector<bool>& AWhole) {
  TvrStringGrid& g = ASheet.Grid();
  const Integer fixed = g.FixedRows();
  std::vector<Integer> added(size_t(std::max(g.RowCount() - fixed, 0)), 0);
  {
    const TTimeSheetRowsBracket bracket(g);
    // Upwards: cutting a row adds rows below it only.
    for (Integer r = g.RowCount() - 1; r >= fixed; --r) {
      if (size_t(r - fixed) < AWhole.size() && AWhole[size_t(r - fixed)]) continue;
      const TDateTime start = CellValue(g, ASheet.F_WS_Col_Start, r);
      const TDateTime end = start != 0 ? CellValue(g, ASheet.F_WS_Col_End, r) : 0;
      const Int64 days = end != 0 ? TimeSheet_DayCount(start, end) : 0;
      if (days > 1 && days <= kTimeSheetDayRowsUnasked)
        added[size_t(r - fixed)] = SplitRow(ASheet, r, start, end) - r;
    }
  }
  std::vector<Integer> rows(added.size());
  for (size_t i = 0, below = size_t(fixed); i < added.size(); below += size_t(added[i]) + 1, ++i)
    rows[i] = Integer(below);
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(ASheet);
  return rows;
}

void CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(TTimeSheetCore& ASheet) {
  // Opening a page shows it more than once (its tab, the program's options); a sheet whose cells
  // and settings are as the last quiet run left them would come out the same.
  if (ASheet.QuietCalculationCurrent()) return;
  try {
    CalculateData(ASheet, false, false);
    ASheet.QuietCalculationEnded();
  } catch (...) {  // the quiet run never interrupts what the user is doing
  }
}

}  // namespace hv
