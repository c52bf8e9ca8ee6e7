#pragma once
// The calculation of a time sheet: it checks the start and end cells, closes the running period
// at the current time for the length of the run, cuts periods at midnight, sorts the rows by
// start, adds and removes the placeholder rows of always-work days without periods, fills the
// computed columns (date, time used, units, money and the day totals) and the totals of the
// sheet and of each task, reports overlapping and reversed periods and adds new tasks to the
// project.
//
// The cells are the data: every run reads the texts back, so what a cell shows is what counts
// (start and end at the precision of the locale's long time format; money as its two-decimal
// text, so that money totals add the rows as shown). The hours of every total, a day's units
// included, are the periods' exact hours, rounded only where they are shown, so that they agree
// with the used time beside them. "Now" comes from the clock service and every message goes
// through the message-box service.

#include "platform/rtl/RtlTypes.h"

#include <vector>

namespace hv {

class TTimeSheetCore;
class TvrStringGrid;

// The redraw bracket of the grid and its cell writes for work that rewrites many rows: the grid
// is disabled once and repainted once, however many rows change inside.
class TTimeSheetRowsBracket {
 public:
  explicit TTimeSheetRowsBracket(TvrStringGrid& AGrid);
  ~TTimeSheetRowsBracket();
  TTimeSheetRowsBracket(const TTimeSheetRowsBracket&) = delete;
  TTimeSheetRowsBracket& operator=(const TTimeSheetRowsBracket&) = delete;

 private:
  TvrStringGrid& FGrid;
};

// AFixTimes: check the cells, close the running period, cut at midnight, sort, keep the
// placeholders and report overlaps and reversed periods; without it only the computed columns
// and the totals are renewed and no row is added, removed or moved. AExplicitUserCall: the
// grid's changed mark stays as the run leaves it; without it the mark is set back to its value
// before the run. False when a start or end cell is invalid or the sort failed (the totals then
// stay cleared), and when the user does not want a period cut into more than a week of day rows
// (the sheet and its totals then stay as they were). A units or money text that cannot be read
// back raises EConvertError.
bool CalculateData(TTimeSheetCore& ASheet, bool AFixTimes, bool AExplicitUserCall);
// The calculation without time fixing and without the changed mark, every error dropped.
void CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(TTimeSheetCore& ASheet);
// The calculation of rows just read from a file: each period that crosses midnight is first cut
// into its days as Calculate cuts it, so that each day's totals count the work done on it, then the
// quiet calculation runs. Nothing is asked or told: a period over more than a week of days stays
// whole for Calculate to ask about, and an unreadable cell is left for Calculate to name; so is
// each data row i for which AWhole[i] holds (a line the import told, whose texts stay as read).
// Answers, for each data row read, the row its period begins on once the earlier ones are cut.
std::vector<Integer> CalculateData_ImportedRows(TTimeSheetCore& ASheet, const std::vector<bool>& AWhole = {});
// The clock's starts kept for the sheet (TTimeSheetClockStarts) that no running row of it holds any
// more (the row deleted, its start changed or its end typed) are forgotten. Every calculation
// calls it, and the program calculates a sheet after each change of its cells.
void TimeSheet_ForgetClockStartsNotRunning(const TTimeSheetCore& ASheet);
// Adds every row's task text, trimmed, that the project does not know yet to the project's
// tasks, and offers the project's tasks in the task column.
void CalculateData__Tasks(TTimeSheetCore& ASheet);

// Cuts the row's period at each midnight into one row per day, the later parts in new rows
// below it with the period's task (the comment stays on the first part); answers the row of the
// last part (ARow when nothing was cut). A reversed period stays as it is.
Integer CheckAndManageRowDateTimeSpan(TTimeSheetCore& ASheet, Integer ARow);
// A period is cut into up to this many day rows without a question.
inline constexpr Int64 kTimeSheetDayRowsUnasked = 7;
// Before the period of ARow, from AStart to AEnd (shown as AEndText), is cut into more day rows
// than that (a year typed wrong makes thousands), the row's end cell is selected and the user is
// asked, naming the row, its start and end and the days; true when the period may be cut.
bool TimeSheet_ConfirmDayRows(TTimeSheetCore& ASheet, Integer ARow, TDateTime AStart, TDateTime AEnd,
                              const String& AEndText);
// The money of one period inside the project's time frames, unrounded.
Extended CheckAndManagePhaseMoney(const TTimeSheetCore& ASheet, TDateTime ADateTimeStart, TDateTime ADateTimeEnd);
// Checks a start, end or date cell (any other column is valid): it must hold a date-time with a
// date in 1900 or later (which also rules out day 0, 1899-12-30, that a time typed alone reads
// as). When it does not, AMoveToErrorCell selects the cell and AShowErrors shows why.
bool IsValidInputCell(TTimeSheetCore& ASheet, Integer ACol, Integer ARow, bool AShowErrors, bool AMoveToErrorCell);
// The sheet's row order for the grid's sort: by ascending start (unreadable = 0).
Integer sgTimeSheetSortRowsCompare(const TTimeSheetCore& ASheet, TvrStringGrid* Sender, Integer ALine1,
                                   Integer ALine2, bool& AStopSort);

// The cells' text forms: a length as total hours, minutes and seconds with the locale's time
// separator ("12:30:00", "2000:00:00"); units and money in "0.#0" with the locale's decimal
// separator, rounded as the decimal the value stands for (0.075 shows 0.08); start and end, the
// date, and reading a start or end back: in the locale's form, else in the stored form
// "yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd hh:mm", either with "24:00" or "24:00:00" after a date read
// so as the midnight that ends the day, when the sheet can hold the next day (no-break spaces count
// as blanks, inside and around; an unreadable text, and a date-time on day 0 such as a time without
// a date, reads as 0).
String TimeSheet_DurationText(Int64 AMSecs);
String TimeSheet_HoursText(Extended AValue);
// The hours of a length in whole milliseconds, in one division: a total's milliseconds are added
// first and turned into hours here once.
double TimeSheet_MsHours(Int64 AMSecs);
String TimeSheet_DateTimeText(TDateTime AValue);
String TimeSheet_DateText(TDateTime AValue);
TDateTime TimeSheet_ReadDateTime(const String& AText);
// A start or end as the calculation takes it: read as above, and 0 as well for a date before 1900.
// Before 1899-12-30 a date-time counts its time of day away from zero, so there a later time is a
// smaller value and every comparison, length and cut at midnight would come out reversed.
TDateTime TimeSheet_ReadPeriodDateTime(const String& AText);
// Whether a start or end is a date without a time of day, in the locale's form or in the stored
// form ("yyyy-mm-dd"): read as that day's midnight above, though no one wrote a time.
bool TimeSheet_ReadsAsDateAlone(const String& AText);
// The time of day, in milliseconds after midnight, at which a start or end cell shows (and reads
// back) the last moment of a day: 23:59:59 with whole seconds.
Int64 TimeSheet_DayLastShownMs();
// Selects one cell of the sheet without asking the grid's selection events, and scrolls its row
// into view.
void TimeSheet_SelectCell(TvrStringGrid& AGrid, Integer ACol, Integer ARow);

}  // namespace hv
