#include "app/timesheet_calc.h"

#include "app/status_panels.h"
#include "app/timesheet_clock.h"
#include "app/timesheet_file.h"
#include "app/timesheet_periods.h"
#include "base/UvrStreams.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/app/timesheet_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <ostream>
#include <vector>

namespace hv {
namespace {

using test::Jan;
using test::PeriodRow;
using test::TimeSheetFixture;

using Texts = std::vector<String>;

class TimeSheetCalc : public TimeSheetFixture {
 protected:
  void Frames(std::initializer_list<const char16_t*> items) {
    for (const char16_t* i : items) host.ProjectOptions().WorkDayTimeZones().Add(i);
  }
  // ISO weekday 1..7.
  void AlwaysWork(Integer AWeekday, bool AOn) {
    host.ProjectOptions().DayOptions().Put(AWeekday - 1, AOn ? u"1" : u"0");
  }
  String Text(TDateTime AValue) { return TimeSheet_DateTimeText(AValue); }
};

TEST_F(TimeSheetCalc, InvalidCellsStopTheExplicitRunWithOneMessage) {
  struct Case {
    const char* label;
    std::vector<PeriodRow> rows;
    Integer badRow;
    const char16_t* badEnd;  // typed into the end of badRow instead
    const char16_t* message;
  };
  const Case cases[] = {
      {"a new sheet's empty row", {{}}, 1, nullptr,
       u"Error occurred on row/col: 1/2 with error: You cannot leave this cell empty."},
      {"no end above the last row", {{Jan(5, 9)}, {Jan(5, 10), Jan(5, 11)}}, 1, nullptr,
       u"Error occurred on row/col: 1/3 with error: You cannot leave this cell empty."},
      {"an unreadable end", {{Jan(5, 9), Jan(5, 10)}, {Jan(5, 10), Jan(5, 11)}}, 1, u"soon",
       u"Error occurred on row/col: 1/3 with error: Value in cell is invalid."},
      {"the zero date-time", {{Jan(5, 9), Jan(5, 10)}, {Jan(5, 10), Jan(5, 11)}}, 1, u"12/30/1899 12:00:00 AM",
       u"Error occurred on row/col: 1/3 with error: Value in cell is invalid."},
  };
  for (const Case& c : cases) {
    TFakeMessageBoxScope boxes;
    Rows(c.rows);
    if (c.badEnd) Grid().SetCells(sheet.F_WS_Col_End, c.badRow, c.badEnd);
    const Texts before = Col(sheet.F_WS_Col_End);

    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_TRUE(boxes.Fake().Shown().empty()) << c.label;

    EXPECT_FALSE(CalculateData(sheet, true, true)) << c.label;
    ASSERT_EQ(boxes.Fake().Shown().size(), 1u) << c.label;
    EXPECT_EQ(boxes.Fake().Shown()[0].Text, c.message) << c.label;
    EXPECT_EQ(boxes.Fake().Shown()[0].Kind, mtError) << c.label;
    EXPECT_EQ(Grid().Row(), c.badRow) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_End), before) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_TotalTime, 0) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_TotalDays, 0) << c.label;
  }
}

TEST_F(TimeSheetCalc, TheCellAMessageNamesIsScrolledIntoView) {
  struct Case {
    const char* label;
    Integer badRow;
    bool overlap;  // else an empty end
  };
  const Case cases[] = {{"invalid end far down", 150, false}, {"overlap far down", 150, true}, {"back up", 3, false}};
  Grid().resize(400, 300);
  for (const Case& c : cases) {
    std::vector<PeriodRow> rows;
    for (Integer i = 0; i < 200; ++i) rows.push_back({Jan(5, 0) + i / 288.0, Jan(5, 0) + (i + 0.5) / 288.0});
    Rows(rows);
    if (c.overlap)
      Grid().SetCells(sheet.F_WS_Col_Start, c.badRow, Grid().Cells(sheet.F_WS_Col_Start, c.badRow - 1));
    else
      Grid().SetCells(sheet.F_WS_Col_End, c.badRow, String());
    if (c.badRow < 10) Grid().SetTopRow(120);
    TFakeMessageBoxScope boxes;
    CalculateData(sheet, true, true);
    ASSERT_EQ(boxes.Fake().Shown().size(), 1u) << c.label;
    EXPECT_EQ(Grid().Row(), c.badRow) << c.label;
    EXPECT_LE(Grid().TopRow(), c.badRow) << c.label;
    EXPECT_LT(c.badRow, Grid().TopRow() + Grid().VisibleRowCount()) << c.label;
  }
}

TEST_F(TimeSheetCalc, PlaceholdersFollowTheAlwaysWorkDays) {
  // Friday 9th and Tuesday 13th; Saturday and Monday always count as work days, Sunday not.
  AlwaysWork(6, true);
  AlwaysWork(7, false);
  AlwaysWork(1, true);
  Rows({{Jan(9, 9), Jan(9, 17)}, {Jan(13, 9), Jan(13, 17)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  const String sat = Text(Jan(10, 23, 59, 59)), mon = Text(Jan(12, 23, 59, 59));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(9, 9)), sat, mon, Text(Jan(13, 9))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(9, 17)), sat, mon, Text(Jan(13, 17))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"08:00:00", u"00:00:00", u"00:00:00", u"08:00:00"}));
  // A second run finds them in place.
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Grid().RowCount(), 5);

  // Monday no longer: only its placeholder goes.
  AlwaysWork(1, false);
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(9, 9)), sat, Text(Jan(13, 9))}));

  // A placeholder in the last row goes as well.
  AlwaysWork(6, false);
  Rows({{Jan(9, 9), Jan(9, 17)}, {Jan(10, 23, 59, 59), Jan(10, 23, 59, 59)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(9, 9))}));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TimeSheetCalc, OverlapsAndReversedPeriodsAreReportedOnceAndTotalsStillComputed) {
  struct Case {
    const char* label;
    std::vector<PeriodRow> rows;
    const char16_t* message;  // nullptr: none
    Integer selectedRow;
    double hours;
  };
  const Case cases[] = {
      {"overlap",
       {{Jan(5, 9), Jan(5, 12)}, {Jan(5, 11, 30), Jan(5, 13)}},
       u"Time collision/overlap detected on row/col: 1/2.",
       2,
       4.5},
      {"touching periods", {{Jan(5, 9), Jan(5, 10)}, {Jan(5, 10), Jan(5, 11)}}, nullptr, 0, 2},
      {"reversed",
       {{Jan(5, 8), Jan(5, 9)}, {Jan(5, 12), Jan(5, 11)}},
       u"The end of row 2 is before its start.",
       2,
       1},
      {"an overlap is reported before a reversed period",
       {{Jan(5, 8), Jan(5, 10)}, {Jan(5, 9), Jan(5, 9, 30)}, {Jan(5, 12), Jan(5, 11)}},
       u"Time collision/overlap detected on row/col: 1/2.",
       2,
       2.5},
  };
  for (const Case& c : cases) {
    TFakeMessageBoxScope boxes;
    Rows(c.rows);
    Grid().SetSelection(TGridRect{0, 1, 0, 1});
    EXPECT_TRUE(CalculateData(sheet, true, true)) << c.label;
    if (c.message) {
      ASSERT_EQ(boxes.Fake().Shown().size(), 1u) << c.label;
      EXPECT_EQ(boxes.Fake().Shown()[0].Text, c.message) << c.label;
      EXPECT_EQ(Grid().Row(), c.selectedRow) << c.label;
      EXPECT_EQ(Grid().Col(), sheet.F_WS_Col_Start) << c.label;
    } else {
      EXPECT_TRUE(boxes.Fake().Shown().empty()) << c.label;
    }
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, c.hours) << c.label;
    // The quiet run reports nothing.
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_EQ(boxes.Fake().Shown().size(), c.message ? 1u : 0u) << c.label;
  }
}

TEST_F(TimeSheetCalc, TheRunningPeriodCountsUpToNowAndStaysOpen) {
  // Started yesterday at 23:00; now is 10:00:00.7, which the end cell shows as 10:00:00.
  Clock().Set(Jan(6, 10) + 0.7 / 86400);
  Rows({{Jan(5, 9), Jan(5, 10)}, {Jan(5, 23)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 9)), Text(Jan(5, 23)), Text(Jan(6, 0))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(5, 10)), Text(Jan(5, 23, 59, 59)), u""}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:00:00", u"01:00:00", u"10:00:00"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"", u"02:00:00", u"10:00:00"}));
  EXPECT_EQ(sheet.GetLastWorkSheetRowWhereTimeStartedButNotStopped(), 3);

  // The running row's own day: the day's totals stand on the row before it without it, and
  // on it with it.
  Clock().Set(Jan(6, 12));
  Rows({{Jan(6, 8), Jan(6, 9)}, {Jan(6, 10)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"01:00:00", u"03:00:00"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(6, 9)), u""}));
}

TEST_F(TimeSheetCalc, TheRunningPeriodStaysOpenWhenTheRunFails) {
  // A rate so large that the money text does not read back: the run raises.
  Frames({u"1@08:00:00@12:00:00@1e308@False@"});
  Clock().Set(Jan(5, 12));
  Rows({{Jan(5, 8), Jan(5, 10)}, {Jan(5, 10)}});
  EXPECT_ANY_THROW(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(5, 10)), u""}));
  EXPECT_EQ(sheet.GetLastWorkSheetRowWhereTimeStartedButNotStopped(), 2);
}

TEST_F(TimeSheetCalc, TheQuietRunCountsNothingForAStartOrEndThatIsNoDateTime) {
  struct Case {
    const char* label;
    Integer col;
    const char16_t* typed;
    const char16_t* date;  // the bad row's date cell afterwards
  };
  const Case cases[] = {
      {"start", sheet.F_WS_Col_Start, u"tomorrow 9am", u""},
      {"end", sheet.F_WS_Col_End, u"later", u"1/6/2026"},
  };
  for (const Case& c : cases) {
    Rows({{Jan(5, 9), Jan(5, 10)}, {Jan(6, 8), Jan(6, 10)}, {Jan(6, 9), Jan(6, 11)}});
    Grid().SetCells(c.col, 2, c.typed);
    // What an earlier run left on the row goes: it no longer describes the row.
    for (Integer col :
         {sheet.F_WS_Col_Date__Calc, sheet.F_WS_Col_Used, sheet.F_WS_Col_Time, sheet.F_WS_Col_Money,
          sheet.F_WS_Col_UsedDailyTotal, sheet.F_WS_Col_TimeDailyTotal, sheet.F_WS_Col_MoneyDailyTotal})
      Grid().SetCells(col, 2, u"99");
    Grid().VRX_GridChanged = false;

    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_EQ(Grid().Cells(c.col, 2), c.typed) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Date__Calc), (Texts{u"1/5/2026", c.date, u"1/6/2026"})) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:00:00", u"", u"02:00:00"})) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Time), (Texts{u"1.00", u"", u"2.00"})) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Money), (Texts{u"0.00", u"", u"0.00"})) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"01:00:00", u"", u"02:00:00"})) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_TimeDailyTotal), (Texts{u"1.00", u"", u"2.00"})) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_TotalDays, 2) << c.label;
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, 3) << c.label;
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalUsed * 24, 3) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_DateEnd, Jan(6, 9)) << c.label;
    EXPECT_FALSE(Grid().VRX_GridChanged) << c.label;
    EXPECT_TRUE(Shown().empty()) << c.label;
  }
}

// A start or end that holds no date reads as a time on 1899-12-30, no day of work: the explicit
// run says that the date of a time typed alone is missing and names the zero day as invalid; the
// quiet one counts nothing for its row.
TEST_F(TimeSheetCalc, AStartOrEndWithoutADateIsInvalid) {
  struct Case {
    const char* label;
    String start, end;  // of row 2
    const char16_t* message;
    const char16_t* date;  // row 2's date cell after the quiet run
  };
  const Case cases[] = {
      {"start and end times", u"9:00", u"10:30",
       u"Error occurred on row/col: 2/2 with error: The date is missing.", u""},
      {"a start time", u"9:00 AM", Text(Jan(6, 10)),
       u"Error occurred on row/col: 2/2 with error: The date is missing.", u""},
      {"an end time", Text(Jan(6, 8)), u"10:30:00 AM",
       u"Error occurred on row/col: 2/3 with error: The date is missing.", u"1/6/2026"},
      {"the day of the zero date", u"12/30/1899 9:00:00 AM", u"12/30/1899 10:30:00 AM",
       u"Error occurred on row/col: 2/2 with error: Value in cell is invalid.", u""},
  };
  for (const Case& c : cases) {
    Rows({{Jan(5, 9), Jan(5, 10), u"", u""}, {}, {Jan(6, 9), Jan(6, 11), u"", u""}});
    Grid().SetCells(sheet.F_WS_Col_Start, 2, c.start);
    Grid().SetCells(sheet.F_WS_Col_End, 2, c.end);
    const Texts starts = Col(sheet.F_WS_Col_Start);

    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_TRUE(Shown().empty()) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Date__Calc), (Texts{u"1/5/2026", c.date, u"1/6/2026"})) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:00:00", u"", u"02:00:00"})) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"01:00:00", u"", u"02:00:00"})) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_TotalDays, 2) << c.label;
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, 3) << c.label;
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_AverageTimePerDayWorked, 1.5) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_DateStart, Jan(5, 9)) << c.label;

    TFakeMessageBoxScope boxes;
    EXPECT_FALSE(CalculateData(sheet, true, true)) << c.label;
    ASSERT_EQ(boxes.Fake().Shown().size(), 1u) << c.label;
    EXPECT_EQ(boxes.Fake().Shown()[0].Text, c.message) << c.label;
    EXPECT_EQ(Grid().Row(), 2) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Start), starts) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_TotalDays, 0) << c.label;
  }
}

// Before 1899-12-30 a date-time counts its time of day away from zero, so that 10:00 is a smaller
// value than 9:00 the same day. Such a start or end is refused by name, never taken for a reversed
// or overlapping period; from 1900-01-01 on every date is taken.
TEST_F(TimeSheetCalc, ADateBefore1900IsRefusedAsSuchNotAsAReversedPeriod) {
  struct Case {
    const char* label;
    const char16_t* start;
    const char16_t* end;
    const char16_t* message;  // nullptr: calculated
  };
  const Case cases[] = {
      {"a period in 1899", u"1/5/1899 9:00 AM", u"1/5/1899 10:00 AM",
       u"Error occurred on row/col: 2/2 with error: Dates before 1900 cannot be used."},
      {"the stored form", u"1899-01-05 09:00:00", u"1899-01-05 10:00:00",
       u"Error occurred on row/col: 2/2 with error: Dates before 1900 cannot be used."},
      {"the last day of 1899", u"12/31/1899 11:00 PM", u"1/1/1900 1:00 AM",
       u"Error occurred on row/col: 2/2 with error: Dates before 1900 cannot be used."},
      {"an end in 1899", u"1/5/2026 9:00 AM", u"1/5/1899 10:00 AM",
       u"Error occurred on row/col: 2/3 with error: Dates before 1900 cannot be used."},
      {"the first day of 1900", u"1/1/1900 9:00 AM", u"1/1/1900 10:30 AM", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows({{Jan(5, 9), Jan(5, 10)}, {}, {Jan(6, 9), Jan(6, 11)}});
    Grid().SetCells(sheet.F_WS_Col_Start, 2, c.start);
    Grid().SetCells(sheet.F_WS_Col_End, 2, c.end);

    // The quiet run counts the row only when it is taken, and says nothing either way.
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_Used, 2), c.message ? u"" : u"01:30:00");
    EXPECT_EQ(SheetTotals().F_WS_TotalDays, c.message ? 2 : 3);

    TFakeMessageBoxScope boxes;
    const bool ok = CalculateData(sheet, true, true);
    EXPECT_EQ(ok, c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
      EXPECT_EQ(boxes.Fake().Shown()[0].Text, c.message);
      EXPECT_EQ(Grid().Row(), 2);
      EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_Start, 2), c.start);
    } else {
      EXPECT_TRUE(boxes.Fake().Shown().empty());
      EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:30:00", u"01:00:00", u"02:00:00"}));
      EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, 4.5);
    }
  }
}

TEST_F(TimeSheetCalc, APeriodEndingAtMidnightStaysOneRowOnItsOwnDay) {
  struct Case {
    const char* label;
    TDateTime start, end;
    const char16_t* typedEnd;  // typed instead of the end's display form
    bool clock;                // the end is stamped by stopping the clock at it
    Texts starts, ends, used;
    Integer days;
  };
  const Case cases[] = {
      {"ends 00:00:00 next day",
       Jan(5, 22),
       Jan(6, 0),
       u"1/6/2026 12:00 AM",
       false,
       {u"1/5/2026 10:00:00 PM"},
       {u"1/6/2026 12:00:00 AM"},
       {u"02:00:00"},
       1},
      {"ends 00:00:01 next day: cut",
       Jan(5, 22),
       Jan(6, 0, 0, 1),
       nullptr,
       false,
       {u"1/5/2026 10:00:00 PM", u"1/6/2026 12:00:00 AM"},
       {u"1/5/2026 11:59:59 PM", u"1/6/2026 12:00:01 AM"},
       {u"02:00:00", u"00:00:01"},
       2},
      {"over two midnights ending at midnight",
       Jan(5, 22),
       Jan(7, 0),
       nullptr,
       false,
       {u"1/5/2026 10:00:00 PM", u"1/6/2026 12:00:00 AM"},
       {u"1/5/2026 11:59:59 PM", u"1/7/2026 12:00:00 AM"},
       {u"02:00:00", u"24:00:00"},
       2},
      {"a running clock stopped at exactly midnight",
       Jan(5, 22),
       Jan(6, 0),
       nullptr,
       true,
       {u"1/5/2026 10:00:00 PM"},
       {u"1/6/2026 12:00:00 AM"},
       {u"02:00:00"},
       1},
  };
  for (const Case& c : cases) {
    if (c.clock) {
      Rows({{c.start}});
      Clock().Set(c.end);
      StopClock(sheet);
      // As the "Stop clock" command calculates after stopping.
      ASSERT_TRUE(CalculateData(sheet, false, false)) << c.label;
    } else {
      Rows({{c.start, c.end}});
      if (c.typedEnd) Grid().SetCells(sheet.F_WS_Col_End, 1, c.typedEnd);
      ASSERT_TRUE(CalculateData(sheet, true, true)) << c.label;
    }
    EXPECT_EQ(Col(sheet.F_WS_Col_Start), c.starts) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_End), c.ends) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), c.used) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), c.used) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_TotalDays, c.days) << c.label;
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_AverageUsedPerDayWorked * c.days, SheetTotals().F_WS_TotalUsed)
        << c.label;
    EXPECT_TRUE(Shown().empty()) << c.label;
    // A second run, explicit or quiet, finds nothing more to cut and counts the same days.
    ASSERT_TRUE(CalculateData(sheet, true, true)) << c.label;
    EXPECT_EQ(Col(sheet.F_WS_Col_End), c.ends) << c.label;
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_EQ(SheetTotals().F_WS_TotalDays, c.days) << c.label;
  }

  // While the clock runs and now is exactly midnight, the running period is not cut either.
  Clock().Set(Jan(6, 0));
  Rows({{Jan(5, 22)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{u""}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"02:00:00"}));
  EXPECT_EQ(SheetTotals().F_WS_TotalDays, 1);

  // The day after such a period is a day without work: an always-work day gets its placeholder.
  AlwaysWork(2, true);
  Rows({{Jan(5, 22), Jan(6, 0)}, {Jan(7, 9), Jan(7, 10)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 22)), Text(Jan(6, 23, 59, 59)), Text(Jan(7, 9))}));
}

// A period over more than a week of days (a year typed wrong makes thousands of day rows) is cut
// only after a question naming it; No stops the run with its end selected and nothing changed,
// the totals of the last run included. The quiet run neither asks nor cuts.
TEST_F(TimeSheetCalc, APeriodOverMoreThanAWeekIsCutOnlyAfterAQuestion) {
  const TDateTime lastYear = EncodeDateTime(2025, 1, 5, 9, 0, 0, 0);
  struct Case {
    const char* label;
    std::vector<PeriodRow> rows;
    std::vector<TMessageBoxAnswer> answers;
    std::vector<String> asked;
    bool cut;  // else the run stops
    Integer rowCount, selectedRow;
  };
  const Case cases[] = {
      {"seven days: no question", {{Jan(5, 9), Jan(11, 17)}}, {}, {}, true, 8, 1},
      {"eight days, Yes",
       {{Jan(5, 9), Jan(12, 17)}},
       {TMessageBoxAnswer::PressButton(mbYes)},
       {u"The period on row 1, from 1/5/2026 9:00:00 AM to 1/12/2026 5:00:00 PM, covers 8 days. Split it "
        u"into one row for each day?"},
       true,
       9,
       1},
      {"a century, No",
       {{Jan(1, 9), Jan(1, 10)}, {Jan(5, 10), EncodeDateTime(2126, 1, 5, 10, 0, 0, 0)}},
       {TMessageBoxAnswer::PressButton(mbNo)},
       {u"The period on row 2, from 1/5/2026 10:00:00 AM to 1/5/2126 10:00:00 AM, covers 36525 days. Split "
        u"it "
        u"into one row for each day?"},
       false,
       3,
       2},
      {"Escape is No", {{Jan(5, 10), Jan(20, 10)}}, {TMessageBoxAnswer::PressEscape()}, {u"*"}, false, 2, 1},
      {"the second of two, No: the first is not cut either",
       {{Jan(1, 9), Jan(12, 17)}, {Jan(13, 9), Jan(31, 17)}},
       {TMessageBoxAnswer::PressButton(mbYes), TMessageBoxAnswer::PressButton(mbNo)},
       {u"*", u"*"},
       false,
       3,
       2},
      {"a clock started a year ago, No",
       {{Jan(1, 9), Jan(1, 10)}, {lastYear}},
       {TMessageBoxAnswer::PressButton(mbNo)},
       {u"The period on row 2, from 1/5/2025 9:00:00 AM to 1/5/2026 12:00:00 PM, covers 366 days. Split it "
        u"into one row for each day?"},
       false,
       3,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows(c.rows);
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    const double hoursBefore = SheetTotals().F_WS_TotalTime;
    ASSERT_GT(hoursBefore, 0);
    Grid().SetSelection(TGridRect{0, 1, 0, 1});
    std::vector<Texts> before;
    for (Integer col = 0; col < Grid().ColCount(); ++col) before.push_back(Col(col));

    TFakeMessageBoxScope boxes;
    for (const TMessageBoxAnswer& a : c.answers) boxes.Fake().Queue(a);
    EXPECT_EQ(CalculateData(sheet, true, true), c.cut);
    ASSERT_EQ(boxes.Fake().Shown().size(), c.asked.size());
    for (size_t i = 0; i < c.asked.size(); ++i) {
      const TMessageBox& box = boxes.Fake().Shown()[i];
      if (c.asked[i] != u"*") {
        EXPECT_EQ(box.Text, c.asked[i]);
      }
      EXPECT_EQ(box.Kind, mtConfirmation);
      ASSERT_EQ(box.Buttons.size(), 2u);
      EXPECT_EQ(box.Buttons[0].Kind, mbYes);
      EXPECT_EQ(box.Buttons[1].Kind, mbNo);
    }
    EXPECT_EQ(Grid().RowCount(), c.rowCount);
    if (!c.cut) {
      EXPECT_EQ(Grid().Selection(),
                (TGridRect{sheet.F_WS_Col_End, c.selectedRow, sheet.F_WS_Col_End, c.selectedRow}));
      for (Integer col = 0; col < Grid().ColCount(); ++col) EXPECT_EQ(Col(col), before[size_t(col)]) << col;
      EXPECT_FALSE(Grid().VRX_GridChanged);
      EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, hoursBefore);
    }

    // The quiet run takes the rows as they stand.
    const Integer rows = Grid().RowCount();
    TFakeMessageBoxScope quiet;
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_TRUE(quiet.Fake().Shown().empty());
    EXPECT_EQ(Grid().RowCount(), rows);
  }
}

TEST_F(TimeSheetCalc, AFinishedPeriodSortedBelowTheRunningOneKeepsItsEnd) {
  Clock().Set(Jan(6, 10));
  Rows({{Jan(6, 14), Jan(6, 15)}, {Jan(6, 9)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(6, 9)), Text(Jan(6, 14))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{u"", Text(Jan(6, 15))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:00:00", u"01:00:00"}));
}

TEST_F(TimeSheetCalc, ARowSortedElsewhereKeepsTheHeightOfItsComment) {
  Rows({{Jan(6, 9), Jan(6, 10), u"", u"first\r\nsecond\r\nthird"}, {Jan(5, 9), Jan(5, 10), u"", u"one"}});
  TvrStringGrid& g = Grid();
  g.VRX_ResizeRows(-1);
  const Integer tall = g.RowHeights(1), plain = g.RowHeights(2);
  ASSERT_GE(tall, 3 * g.fontMetrics().lineSpacing());
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Comment), (Texts{u"one", u"first\r\nsecond\r\nthird"}));
  EXPECT_EQ(g.RowHeights(1), plain);
  EXPECT_EQ(g.RowHeights(2), tall);
}

TEST_F(TimeSheetCalc, WithoutTimeFixingNothingMovesAndTheChangedMarkStays) {
  Frames({u"1@22:00:00@23:00:00@10@False@", u"2@00:00:00@01:00:00@20@False@"});
  Rows({{Jan(7, 9), Jan(7, 10)}, {Jan(5, 22), Jan(6, 2)}});
  const Texts starts = Col(sheet.F_WS_Col_Start);
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), starts);
  EXPECT_FALSE(Grid().VRX_GridChanged);
  // A period over midnight earns on each day inside that day's frames.
  EXPECT_EQ(Col(sheet.F_WS_Col_Money), (Texts{u"0.00", u"30.00"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:00:00", u"04:00:00"}));

  // Time fixing without the explicit call keeps the mark too; the explicit run leaves it set.
  ASSERT_TRUE(CalculateData(sheet, true, false));
  EXPECT_EQ(Grid().RowCount(), 4);
  EXPECT_FALSE(Grid().VRX_GridChanged);
  Rows({{Jan(7, 9), Jan(7, 10)}, {Jan(5, 22), Jan(6, 2)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_TRUE(Grid().VRX_GridChanged);
}

// The quiet run moves no row, yet its days and totals are those of the explicit run, which sorts
// the rows by start first: pasted out of order, two days stay two days.
TEST_F(TimeSheetCalc, TheQuietRunCountsRowsOutOfOrderAsTheSortedSheet) {
  Frames({u"1@08:00:00@18:00:00@10@False@", u"2@08:00:00@18:00:00@20@False@"});
  const std::vector<PeriodRow> pasted = {{Jan(5, 10), Jan(5, 12), u"A"},
                                         {Jan(6, 9), Jan(6, 10), u"B"},
                                         {Jan(6, 11), Jan(6, 14), u"A"},
                                         {Jan(5, 8), Jan(5, 9), u"B"}};
  Rows(pasted);
  const Texts starts = Col(sheet.F_WS_Col_Start);
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), starts);
  // Each day's totals stand on its latest period, where the sorted sheet shows them.
  EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"03:00:00", u"", u"04:00:00", u""}));
  EXPECT_EQ(Col(sheet.F_WS_Col_MoneyDailyTotal), (Texts{u"30.00", u"", u"80.00", u""}));
  const TSumTotals quiet = SheetTotals();
  const double quietDaysA = sheet.WS_SumTotalsSheet().GetSumTotalsByTask(u"A").F_WS_TotalDays;
  const double quietDaysB = sheet.WS_SumTotalsSheet().GetSumTotalsByTask(u"B").F_WS_TotalDays;
  EXPECT_EQ(quiet.F_WS_TotalDays, 2);

  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_NE(Col(sheet.F_WS_Col_Start), starts);
  const TSumTotals& calc = SheetTotals();
  EXPECT_EQ(quiet.F_WS_DateStart, calc.F_WS_DateStart);
  EXPECT_EQ(quiet.F_WS_DateEnd, calc.F_WS_DateEnd);
  EXPECT_EQ(quiet.F_WS_TotalDays, calc.F_WS_TotalDays);
  EXPECT_DOUBLE_EQ(quiet.F_WS_TotalUsed, calc.F_WS_TotalUsed);
  EXPECT_DOUBLE_EQ(quiet.F_WS_TotalTime, calc.F_WS_TotalTime);
  EXPECT_DOUBLE_EQ(quiet.F_WS_TotalMoney, calc.F_WS_TotalMoney);
  EXPECT_DOUBLE_EQ(quiet.F_WS_AverageUsedPerDayWorked, calc.F_WS_AverageUsedPerDayWorked);
  EXPECT_DOUBLE_EQ(quiet.F_WS_AverageTimePerDayWorked, calc.F_WS_AverageTimePerDayWorked);
  // B opens both days.
  EXPECT_EQ(quietDaysA, sheet.WS_SumTotalsSheet().GetSumTotalsByTask(u"A").F_WS_TotalDays);
  EXPECT_EQ(quietDaysB, 2);
  EXPECT_EQ(sheet.WS_SumTotalsSheet().GetSumTotalsByTask(u"B").F_WS_TotalDays, 2);
}

TEST_F(TimeSheetCalc, TaskTotalsCountTheDaysTheyOpen) {
  Rows({{Jan(5, 9), Jan(5, 10), u"A"}, {Jan(6, 9), Jan(6, 10), u"B"}, {Jan(6, 11), Jan(6, 13), u"A"}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  TSumTotalsSheet& totals = sheet.WS_SumTotalsSheet();
  EXPECT_EQ(totals.GetSumTotalsByTask(u"A").F_WS_TotalDays, 1);
  EXPECT_DOUBLE_EQ(totals.GetSumTotalsByTask(u"A").F_WS_TotalTime, 3);
  EXPECT_DOUBLE_EQ(totals.GetSumTotalsByTask(u"A").F_WS_AverageTimePerDayWorked, 3);
  EXPECT_DOUBLE_EQ(totals.GetSumTotalsByTask(u"A").F_WS_TotalUsed * 24, 3);
  EXPECT_EQ(totals.GetSumTotalsByTask(u"B").F_WS_TotalDays, 1);
  EXPECT_EQ(SheetTotals().F_WS_TotalDays, 2);
  EXPECT_EQ(SheetTotals().F_WS_DateStart, Jan(5, 9));
  EXPECT_EQ(SheetTotals().F_WS_DateEnd, Jan(6, 11));
  EXPECT_EQ(Col(sheet.F_WS_Col_Date__Calc), (Texts{u"1/5/2026", u"1/6/2026", u"1/6/2026"}));
}

// Frames that touch, the second starting where the first ends: a period across the joint earns
// each part at its own frame's rate, and nothing is counted twice.
TEST_F(TimeSheetCalc, TouchingFramesPayEachPartOfAPeriodOnce) {
  Frames({u"1@09:00:00@17:00:00@50@False@", u"1@17:00:00@20:00:00@75@False@"});
  // Three Mondays, one period each.
  Rows({{Jan(5, 16), Jan(5, 18, 30)}, {Jan(12, 16), Jan(12, 17)}, {Jan(19, 17), Jan(19, 20)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Money), (Texts{u"162.50", u"50.00", u"225.00"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_MoneyDailyTotal), (Texts{u"162.50", u"50.00", u"225.00"}));
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalMoney, 437.5);
  EXPECT_TRUE(Shown().empty());
}

// Frames up to 23:59:59 and from midnight: the part of a period before midnight earns as many
// hours as it counts, whether Calculate cut the period or the quiet run counts it whole.
TEST_F(TimeSheetCalc, MoneyUpToMidnightFollowsTheHours) {
  Frames({u"1@22:00:00@23:59:59@20@False@", u"2@00:00:00@01:00:00@20.50@False@"});
  Rows({{Jan(5, 22, 30), Jan(6, 1, 15)}});
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Money), (Texts{u"50.50"}));
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Time), (Texts{u"1.50", u"1.25"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Money), (Texts{u"30.00", u"20.50"}));
  EXPECT_EQ(TimeSheet_HoursText(SheetTotals().F_WS_TotalMoney), u"50.50");
}

// Starts typed or imported in another form than the locale's are written as the ends and the parts
// after midnight are, so that the column reads alike.
TEST_F(TimeSheetCalc, CalculateWritesStartsInTheFormOfTheEnds) {
  Rows({{}, {}, {}});
  const std::pair<const char16_t*, const char16_t*> typed[] = {{u"2026-01-05 09:00", u"2026-01-05 10:30:00"},
                                                               {u"1/5/2026 1:00 PM", u"1/5/2026 2:00 PM"},
                                                               {u"2026-01-05T22:00:00", u"2026-01-06 01:00"}};
  for (Integer r = 1; r <= 3; ++r) {
    Grid().SetCells(sheet.F_WS_Col_Start, r, typed[r - 1].first);
    Grid().SetCells(sheet.F_WS_Col_End, r, typed[r - 1].second);
  }
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{u"1/5/2026 9:00:00 AM", u"1/5/2026 1:00:00 PM",
                                              u"1/5/2026 10:00:00 PM", u"1/6/2026 12:00:00 AM"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{u"1/5/2026 10:30:00 AM", u"1/5/2026 2:00:00 PM",
                                            u"1/5/2026 11:59:59 PM", u"1/6/2026 1:00:00 AM"}));
}

TEST_F(TimeSheetCalc, NewTasksJoinTheProjectAndTheTaskColumn) {
  host.ProjectOptions().Tasks().Add(u"admin");
  Rows({{Jan(5, 9), Jan(5, 10), u" Design "}, {Jan(5, 10), Jan(5, 11), u"design"}, {Jan(5, 11), Jan(5, 12), u"Build"}});
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
  const TStringList& tasks = host.ProjectOptions().Tasks();
  ASSERT_EQ(tasks.Count(), 3);
  EXPECT_EQ(tasks[0], u"admin");
  EXPECT_EQ(tasks[1], u"Build");
  EXPECT_EQ(tasks[2], u"Design");
  EXPECT_EQ(Grid().VRX_Columns().GetItem(sheet.F_WS_Col_Task)->ValueCommaSepList, u"admin|Build|Design");
}

// Showing a sheet asks for the quiet run more than once; it runs again exactly when something it
// reads changed, so the totals shown are never those of cells or settings that are gone.
TEST_F(TimeSheetCalc, TheQuietRunRepeatsOnlyAfterWhatItReadsChanged) {
  const struct {
    const char* label;
    std::function<void()> change;
    Integer runs;  // calculations the change and the next quiet run make
    double hours, money;
  } cases[] = {
      {"nothing", [] {}, 0, 3, 30},
      {"a cell written", [&] { Grid().SetCells(sheet.F_WS_Col_End, 1, Text(Jan(5, 11))); }, 1, 4, 40},
      {"a row deleted", [&] { Grid().VRX_DeleteRow(2); }, 1, 1, 10},
      {"a row inserted", [&] { Grid().VRX_InsertRow(1, false); }, 1, 3, 30},
      {"a row moved", [&] { Grid().VRX_MoveRow(1, 2); }, 1, 3, 30},
      {"the rows cut", [&] { Grid().SetRowCount(2); }, 1, 1, 10},
      {"a frame's rate",
       [&] {
         host.ProjectOptions().WorkDayTimeZones().Clear();
         Frames({u"1@08:00:00@18:00:00@20@False@"});
       },
       1, 3, 60},
      {"the work days", [&] { AlwaysWork(3, true); }, 1, 3, 30},
      {"the project's tasks", [&] { host.ProjectOptions().Tasks().Clear(); }, 1, 3, 30},
      {"an explicit run", [&] { CalculateData(sheet, true, true); }, 2, 3, 30},
      {"the locale's formats", [] { SetLibFormatSettings(GermanFormatSettings()); }, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetLibFormatSettings(UsFormatSettings());
    host.ProjectOptions().WorkDayTimeZones().Clear();
    for (Integer d = 1; d <= 7; ++d) AlwaysWork(d, false);
    Frames({u"1@08:00:00@18:00:00@10@False@"});
    Rows({{Jan(5, 9), Jan(5, 10), u"A"}, {Jan(5, 11), Jan(5, 13), u"B"}});
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    const Integer runs = sheet.CalculationsRun();
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    ASSERT_EQ(sheet.CalculationsRun(), runs);

    c.change();
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_EQ(sheet.CalculationsRun(), runs + c.runs);
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, c.hours);
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalMoney, c.money);
    EXPECT_EQ(host.ProjectOptions().Tasks().Count(), 2);
  }
}

// Every part of a period cut at midnight is work on the same task: the per-task totals and the
// billing by task count the whole period. The comment says what was done once, on the first part.
TEST_F(TimeSheetCalc, ThePartsOfACutPeriodKeepTheirTask) {
  struct Case {
    const char* label;
    TDateTime end;  // 0: the clock runs
    std::function<void()> cut;
    Texts starts;
    double hours;
  };
  const Case cases[] = {
      {"typed, one midnight",
       Jan(6, 1, 30),
       [&] { ASSERT_TRUE(CalculateData(sheet, true, true)); },
       {Text(Jan(5, 22)), Text(Jan(6, 0))},
       3.5},
      {"typed, two midnights",
       Jan(7, 1, 30),
       [&] { ASSERT_TRUE(CalculateData(sheet, true, true)); },
       {Text(Jan(5, 22)), Text(Jan(6, 0)), Text(Jan(7, 0))},
       27.5},
      {"the clock stopped after midnight",
       0,
       [&] {
         StopClock(sheet);
         ASSERT_TRUE(CalculateData(sheet, false, false));
       },
       {Text(Jan(5, 22)), Text(Jan(6, 0))},
       3.5},
      {"the running period calculated after midnight",
       0,
       [&] { ASSERT_TRUE(CalculateData(sheet, true, true)); },
       {Text(Jan(5, 22)), Text(Jan(6, 0))},
       3.5},
  };
  for (const Case& c : cases) {
    Clock().Set(Jan(6, 1, 30));
    Rows({{Jan(5, 9), Jan(5, 10), u"Admin", u"mail"}, {Jan(5, 22), c.end, u"Ops", u"night shift"}});
    c.cut();
    const size_t parts = c.starts.size();
    Texts starts = Col(sheet.F_WS_Col_Start), tasks = Col(sheet.F_WS_Col_Task),
          comments = Col(sheet.F_WS_Col_Comment);
    EXPECT_EQ(Texts(starts.begin() + 1, starts.end()), c.starts) << c.label;
    Texts opsTasks(parts, u"Ops"), opsComments(parts, u"");
    opsComments[0] = u"night shift";
    EXPECT_EQ(Texts(tasks.begin() + 1, tasks.end()), opsTasks) << c.label;
    EXPECT_EQ(Texts(comments.begin() + 1, comments.end()), opsComments) << c.label;
    EXPECT_EQ(tasks[0], u"Admin") << c.label;
    EXPECT_EQ(comments[0], u"mail") << c.label;

    TSumTotalsSheet& totals = sheet.WS_SumTotalsSheet();
    EXPECT_EQ(totals.FByTaskList.Count(), 2) << c.label;  // Admin and Ops, no blank task
    EXPECT_NEAR(totals.GetSumTotalsByTask(u"Ops").F_WS_TotalTime, c.hours, 0.0051 * double(parts)) << c.label;
    EXPECT_EQ(totals.GetSumTotalsByTask(u"Ops").F_WS_TotalDays, Integer(parts) - 1) << c.label;
    EXPECT_TRUE(Shown().empty()) << c.label;
  }
}

// A period cut at midnight shows its day's part ending at 23:59:59, yet every day's part counts
// to midnight: the parts add up to the whole period in the rows, the day totals, the sheet and
// its money. Sheets cut before read the same; an end at 23:59:59 that no period continues at
// midnight, and a placeholder before one that does, count as they read.
TEST_F(TimeSheetCalc, ThePartsOfAPeriodCutAtMidnightAddUpToTheWholePeriod) {
  // 2026-12-07 is a Monday.
  const auto dec = [](Word ADay, Word AHour, Word AMinute = 0, Word ASecond = 0) {
    return EncodeDateTime(2026, 12, ADay, AHour, AMinute, ASecond, 0);
  };
  struct Case {
    const char* label;
    std::vector<PeriodRow> rows;
    TDateTime clockFrom, clockTo;  // a clock run instead of typed rows when not 0
    Texts used, dayUsed;
    Int64 sheetSeconds;
    const char16_t* money;  // the sheet's money; nullptr: not looked at
    const char16_t* firstEnd = nullptr;
  };
  const Case cases[] = {
      {"10:00 PM to 1:30 AM",
       {{dec(7, 22), dec(8, 1, 30)}},
       0,
       0,
       {u"02:00:00", u"01:30:00"},
       {u"02:00:00", u"01:30:00"},
       12600,
       u"15.00",
       u"12/7/2026 11:59:59 PM"},
      {"a week of two days",
       {{dec(7, 9), dec(7, 17)}, {dec(7, 22), dec(8, 1, 30)}, {dec(8, 9), dec(8, 13, 30)}},
       0,
       0,
       {u"08:00:00", u"02:00:00", u"01:30:00", u"04:30:00"},
       {u"", u"10:00:00", u"", u"06:00:00"},
       16 * 3600,
       nullptr},
      {"a clock run over midnight",
       {{}},
       dec(7, 23, 53, 3),
       dec(8, 0, 6, 37),
       {u"00:06:57", u"00:06:37"},
       {u"00:06:57", u"00:06:37"},
       814,
       nullptr},
      {"over two midnights",
       {{dec(7, 22), dec(9, 2)}},
       0,
       0,
       {u"02:00:00", u"24:00:00", u"02:00:00"},
       {u"02:00:00", u"24:00:00", u"02:00:00"},
       28 * 3600,
       nullptr},
      {"saved as cut before",
       {{dec(7, 22), dec(7, 23, 59, 59)}, {dec(8, 0), dec(8, 1, 30)}},
       0,
       0,
       {u"02:00:00", u"01:30:00"},
       {u"02:00:00", u"01:30:00"},
       12600,
       u"15.00"},
      {"no period at the midnight after",
       {{dec(7, 22), dec(7, 23, 59, 59)}, {dec(8, 0, 0, 1), dec(8, 1)}},
       0,
       0,
       {u"01:59:59", u"00:59:59"},
       {u"01:59:59", u"00:59:59"},
       7199 + 3599,
       nullptr},
      {"a placeholder before a period at midnight",
       {{dec(4, 9), dec(4, 17)}, {dec(5, 23, 59, 59), dec(5, 23, 59, 59)}, {dec(6, 0), dec(6, 1)}},
       0,
       0,
       {u"08:00:00", u"00:00:00", u"01:00:00"},
       {u"08:00:00", u"00:00:00", u"01:00:00"},
       9 * 3600,
       nullptr},
  };
  // Tuesday's first hours pay 10 an hour; Monday's evening earns nothing.
  Frames({u"2@00:00:00@08:00:00@10@False@"});
  AlwaysWork(6, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows(c.rows);
    if (c.clockFrom != 0) {
      Clock().Set(c.clockFrom);
      StartClock(sheet);
      Clock().Set(c.clockTo);
      StopClock(sheet);
    }
    for (const bool fixTimes : {true, false}) {
      ASSERT_TRUE(CalculateData(sheet, fixTimes, true));
      EXPECT_EQ(Col(sheet.F_WS_Col_Used), c.used);
      EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), c.dayUsed);
      EXPECT_EQ(std::llround(SheetTotals().F_WS_TotalUsed * 86400), c.sheetSeconds);
      EXPECT_NEAR(SheetTotals().F_WS_TotalTime, double(c.sheetSeconds) / 3600,
                  0.0051 * double(c.used.size()));
      if (c.money) {
        EXPECT_EQ(TimeSheet_HoursText(SheetTotals().F_WS_TotalMoney), c.money);
      }
    }
    // The cut part still shows the last second of its day.
    if (c.firstEnd) {
      EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_End, 1), c.firstEnd);
    }
    EXPECT_TRUE(Shown().empty());
  }
}

// Only an empty end is the running period. An end that holds text which does not read is a
// mistake like any other unreadable cell: named, selected, and left as typed, whatever the time.
TEST_F(TimeSheetCalc, AnUnreadableEndOfTheLastRowIsInvalidNotRunning) {
  struct Case {
    const char* label;
    const char16_t* end;
    TDateTime now;
    const char16_t* message;  // nullptr: the row runs up to now
  };
  const Case cases[] = {
      {"text, before the start", u"xyz", Jan(6, 9, 19),
       u"Error occurred on row/col: 2/3 with error: Value in cell is invalid."},
      {"text, later in the day", u"xyz", Jan(6, 17),
       u"Error occurred on row/col: 2/3 with error: Value in cell is invalid."},
      {"a time without a date", u"12:30 PM", Jan(6, 17),
       u"Error occurred on row/col: 2/3 with error: The date is missing."},
      {"empty", u"", Jan(6, 13), nullptr},
      {"blanks only", u"   ", Jan(6, 13), nullptr},
  };
  for (const Case& c : cases) {
    TFakeMessageBoxScope boxes;
    Clock().Set(c.now);
    Rows({{Jan(6, 8), Jan(6, 9)}, {Jan(6, 11)}});
    Grid().SetCells(sheet.F_WS_Col_End, 2, c.end);
    Grid().SetSelection(TGridRect{0, 1, 0, 1});
    const bool ok = CalculateData(sheet, true, true);
    if (c.message) {
      EXPECT_FALSE(ok) << c.label;
      ASSERT_EQ(boxes.Fake().Shown().size(), 1u) << c.label;
      EXPECT_EQ(boxes.Fake().Shown()[0].Text, c.message) << c.label;
      EXPECT_EQ(Grid().Selection(), (TGridRect{sheet.F_WS_Col_End, 2, sheet.F_WS_Col_End, 2})) << c.label;
      EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_End, 2), c.end) << c.label;
      EXPECT_EQ(SheetTotals().F_WS_TotalTime, 0) << c.label;
      // The quiet run counts the finished row only, and leaves the text too.
      CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
      EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, 1) << c.label;
      EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_End, 2), c.end) << c.label;
    } else {
      EXPECT_TRUE(ok) << c.label;
      EXPECT_TRUE(boxes.Fake().Shown().empty()) << c.label;
      EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:00:00", u"02:00:00"})) << c.label;
      EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(6, 9)), u""})) << c.label;
    }
  }
}

// A typed end of 24:00 after a date the sheet reads is the midnight that ends that day: counted,
// written in the locale's form as every end at that midnight is, and stored as the next day's 00:00.
// No-break spaces inside and around are blanks. Any other end the sheet cannot read is named, in
// the words the import uses for a date alone and Calculate for a time alone, and one before its
// start is told as such.
TEST_F(TimeSheetCalc, ATypedEndIsCountedOrNamedAsItReads) {
  struct Case {
    const char* label;
    const char16_t* end;      // of row 2, which starts at 1/5/2026 10:00 PM
    const char16_t* used;     // row 2's used time after the quiet run and after Calculate
    const char16_t* message;  // Calculate's, nullptr: none
    bool ok;
    const char16_t* shown;  // the end after Calculate, nullptr: as typed
  };
  constexpr const char16_t* kMidnight = u"1/6/2026 12:00:00 AM";
  constexpr const char16_t* kInvalid =
      u"Error occurred on row/col: 2/3 with error: Value in cell is invalid.";
  constexpr const char16_t* kDateMissing = u"Error occurred on row/col: 2/3 with error: The date is missing.";
  constexpr const char16_t* kNoTimeOfDay =
      u"Error occurred on row/col: 2/3 with error: the end has no time of day.";
  const Case cases[] = {
      {"24:00", u"1/5/2026 24:00", u"02:00:00", nullptr, true, kMidnight},
      {"24:00:00", u"1/5/2026 24:00:00", u"02:00:00", nullptr, true, kMidnight},
      {"24:00 in the stored form", u"2026-01-05 24:00", u"02:00:00", nullptr, true, kMidnight},
      {"24:00 in the stored form with a T", u"2026-01-05T24:00", u"02:00:00", nullptr, true, kMidnight},
      {"24:00 between no-break spaces", u"\u00A01/5/2026\u00A024:00\u202F", u"02:00:00", nullptr, true,
       kMidnight},
      {"a no-break space before AM", u"1/6/2026 12:00\u202FAM", u"02:00:00", nullptr, true, kMidnight},
      {"a no-break space in the stored form", u"2026-01-06\u00A000:00", u"02:00:00", nullptr, true,
       kMidnight},
      {"25:00", u"1/5/2026 25:00", u"", kInvalid, false, nullptr},
      {"a word", u"later", u"", kInvalid, false, nullptr},
      {"24:00 after a date no other time is read with", u"2026-1-5 24:00", u"", kInvalid, false, nullptr},
      {"24:00 after a month and day with dashes", u"1-5 24:00", u"", kInvalid, false, nullptr},
      {"24:00 after a T in the locale's form", u"01/05/2026T24:00", u"", kInvalid, false, nullptr},
      {"a midnight past the last day", u"12/31/9999 24:00", u"", kInvalid, false, nullptr},
      {"24:00 without a date", u"24:00", u"", kDateMissing, false, nullptr},
      {"a time without a date", u"11:00\u202FPM", u"", kDateMissing, false, nullptr},
      {"a date alone", u"1/5/2026", u"", kNoTimeOfDay, false, nullptr},
      {"a date alone in the stored form", u"2026-01-05", u"", kNoTimeOfDay, false, nullptr},
      {"before the start", u"1/5/2026 9:00 PM", u"", u"The end of row 2 is before its start.", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows({{Jan(5, 9), Jan(5, 10)}, {Jan(5, 22)}, {Jan(6, 9), Jan(6, 11)}});
    Grid().SetCells(sheet.F_WS_Col_End, 2, c.end);

    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_Used, 2), c.used);

    TFakeMessageBoxScope boxes;
    EXPECT_EQ(CalculateData(sheet, true, true), c.ok);
    ASSERT_EQ(boxes.Fake().Shown().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Fake().Shown()[0].Text, c.message);
    }
    EXPECT_EQ(Grid().RowCount(), 4);
    EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_End, 2), c.shown ? c.shown : c.end);
    if (c.message) continue;
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:00:00", u"02:00:00", u"02:00:00"}));
    EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"", u"03:00:00", u"02:00:00"}));
    EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, 5);
    TvrMemoryStream data;
    String stored = Grid().Cells(sheet.F_WS_Col_End, 2);
    GtxSaveCell(sheet, sheet.F_WS_Col_End, 2, data, stored);
    EXPECT_EQ(stored, u"2026-01-06 00:00:00");
  }
}

// The sheet's dates are the starts of the first and the last row the calculation counts, whatever
// rows without a readable start stand before or after them; a sheet without one has none.
TEST_F(TimeSheetCalc, TheSheetsDatesComeFromItsFirstAndLastComputedRows) {
  struct Case {
    const char* label;
    std::vector<PeriodRow> rows;
    const char16_t* lastStart;  // typed into the last row's start, when given
    TDateTime first, last;
  };
  const Case cases[] = {
      {"periods only", {{Jan(5, 9), Jan(5, 10)}, {Jan(6, 9), Jan(6, 11)}}, nullptr, Jan(5, 9), Jan(6, 9)},
      {"an empty row first",
       {{}, {Jan(5, 9), Jan(5, 10)}, {Jan(6, 9), Jan(6, 11)}},
       nullptr,
       Jan(5, 9),
       Jan(6, 9)},
      {"an empty row between",
       {{Jan(5, 9), Jan(5, 10)}, {}, {Jan(6, 9), Jan(6, 11)}},
       nullptr,
       Jan(5, 9),
       Jan(6, 9)},
      {"a time as the last start",
       {{Jan(5, 9), Jan(5, 10)}, {Jan(6, 9), Jan(6, 11)}, {0, Jan(7, 10)}},
       u"9:00",
       Jan(5, 9),
       Jan(6, 9)},
      {"a length as the last start",
       {{Jan(5, 9), Jan(5, 10)}, {Jan(6, 9), Jan(6, 11)}, {0, 0, u"x"}},
       u"10+ hours",
       Jan(5, 9),
       Jan(6, 9)},
      {"a running period last", {{Jan(5, 9), Jan(5, 10)}, {Jan(6, 9)}}, nullptr, Jan(5, 9), Jan(6, 9)},
      {"a new sheet's empty row", {{}}, nullptr, 0, 0},
      {"no start that reads", {{0, Jan(5, 10), u"x"}}, u"tomorrow", 0, 0},
  };
  for (const Case& c : cases) {
    Rows(c.rows);
    if (c.lastStart) Grid().SetCells(sheet.F_WS_Col_Start, Grid().RowCount() - 1, c.lastStart);
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_EQ(SheetTotals().F_WS_DateStart, c.first) << c.label;
    EXPECT_EQ(SheetTotals().F_WS_DateEnd, c.last) << c.label;
  }
}

// The text the program stores a start or end as is read in a cell as well, in any locale, when
// the locale's own form does not read it; what the locale reads keeps its meaning.
TEST_F(TimeSheetCalc, TheStoredDateTimeFormIsReadInEveryLocale) {
  struct Case {
    const char* label;
    const char16_t* text;
    TDateTime value;  // 0: invalid
  };
  const Case shared[] = {
      {"stored form", u"2026-01-05 09:00:00", Jan(5, 9)},
      {"without seconds", u"2026-01-05 17:30", Jan(5, 17, 30)},
      {"blanks around", u"  2026-01-05 09:00:00 ", Jan(5, 9)},
      {"seconds", u"2026-01-05 21:15:07", Jan(5, 21, 15, 7)},
      {"no such month", u"2026-13-05 09:00:00", 0},
      {"no such hour", u"2026-01-05 25:00:00", 0},
      {"one-digit parts", u"2026-1-5 9:00:00", 0},
      {"date only", u"2026-01-05", 0},
      {"ISO with T", u"2026-01-05T09:00:00", Jan(5, 9)},
      {"ISO with T, without seconds", u"2026-01-05T17:30", Jan(5, 17, 30)},
      {"with an offset", u"2026-01-05 09:00:00+01:00", 0},
      {"milliseconds", u"2026-01-05 09:00:00.000", 0},
      {"the zero day", u"1899-12-30 09:00:00", 0},
  };
  struct Locale {
    const char* name;
    TFormatSettings (*settings)();
    Case own;  // the locale's own form, read as before
  };
  const Locale locales[] = {
      {"US", UsFormatSettings, {"own form", u"1/5/2026 9:00 AM", Jan(5, 9)}},
      {"German", GermanFormatSettings, {"own form", u"05.01.2026 09:00", Jan(5, 9)}},
  };
  for (const Locale& l : locales) {
    SetLibFormatSettings(l.settings());
    std::vector<Case> cases(std::begin(shared), std::end(shared));
    cases.push_back(l.own);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(l.name) + ": " + c.label);
      EXPECT_EQ(TimeSheet_ReadDateTime(c.text), c.value);

      // Typed into a sheet: calculated as that period, or named as invalid.
      TFakeMessageBoxScope boxes;
      Rows({{Jan(5, 8), Jan(5, 8, 30)}, {0, Jan(5, 23, 59, 59)}});
      Grid().SetCells(sheet.F_WS_Col_Start, 2, c.text);
      const bool ok = CalculateData(sheet, true, true);
      if (c.value != 0) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(boxes.Fake().Shown().empty());
        EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_Used, 2),
                  TimeSheet_DurationText(TimeSheet_WallMs(Jan(5, 23, 59, 59)) - TimeSheet_WallMs(c.value)));
        EXPECT_EQ(SheetTotals().F_WS_DateEnd, c.value);
      } else {
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
        EXPECT_EQ(boxes.Fake().Shown()[0].Text,
                  u"Error occurred on row/col: 2/2 with error: Value in cell is invalid.");
      }
    }
  }
}

// Every total of decimal hours (a day's, the sheet's, a task's, the average, the status bar's) is
// the periods' exact hours rounded once where it shows, so that it agrees with the hours, minutes
// and seconds beside it however many rows round their own units. Money adds the rows' money as
// the rows show it, as an invoice's lines add up.
TEST_F(TimeSheetCalc, HourTotalsAreTheExactHoursAndMoneyTotalsAddTheRowsAsShown) {
  // n periods of AMinutes each, one every hour from 08:00 on Monday.
  const auto periods = [](Integer ACount, Word AMinutes) {
    std::vector<PeriodRow> rows;
    for (Integer i = 0; i < ACount; ++i)
      rows.push_back({Jan(5, Word(8 + i)), Jan(5, Word(8 + i), AMinutes), u"A"});
    return rows;
  };
  // 400 short periods, 25 hours in all: on each of five days 40 of 3:30 (0.06 shown) and 40 of
  // 4:00 (0.07 shown), one every five minutes from 08:00.
  std::vector<PeriodRow> week;
  for (Word day = 5; day <= 9; ++day)
    for (Integer i = 0; i < 80; ++i) {
      const TDateTime start = Jan(day, 8) + i * 5.0 / 1440;
      week.push_back({start, start + (i % 2 == 0 ? 210.0 : 240.0) / 86400, u"A"});
    }
  struct Case {
    const char* label;
    std::vector<PeriodRow> rows;
    Texts dayUnits;  // the day totals that stand in the units column
    const char16_t* used;
    const char16_t* units;
    const char16_t* averageUsed;
    const char16_t* averageUnits;
    const char16_t* money;
  };
  const Case cases[] = {
      {"three periods of 20 minutes",
       periods(3, 20),
       {u"1.00"},
       u"01:00:00",
       u"1.00",
       u"01:00:00",
       u"1.00",
       u"39.99"},
      {"400 short periods of 25 hours in all", week, Texts(5, u"5.00"), u"25:00:00", u"25.00", u"05:00:00",
       u"5.00", u"200.00"},
      {"three periods of 40 minutes",
       periods(3, 40),
       {u"2.00"},
       u"02:00:00",
       u"2.00",
       u"02:00:00",
       u"2.00",
       u"80.01"},
  };
  // 40 an hour: 20 minutes earn 13.33, 40 minutes 26.67; the rest of the week earns nothing.
  Frames({u"1@00:00:00@23:59:59@40@False@"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows(c.rows);
    for (const bool fixTimes : {true, false}) {
      ASSERT_TRUE(CalculateData(sheet, fixTimes, true));
      Texts dayUnits;
      for (const String& cell : Col(sheet.F_WS_Col_TimeDailyTotal))
        if (!cell.empty()) dayUnits.push_back(cell);
      EXPECT_EQ(dayUnits, c.dayUnits);
      const TTimeSheetStatusTexts panels = TimeSheet_StatusPanelTexts(SheetTotals(), TTimeSheetStatusView{});
      EXPECT_EQ(panels[tspHours], String(u" Total Hours: ") + c.used + u" (" + c.units + u") ");
      EXPECT_EQ(panels[tspAverage],
                String(u" Average Hours / Day: ") + c.averageUsed + u" (" + c.averageUnits + u") ");
      EXPECT_EQ(TimeSheet_HoursText(sheet.WS_SumTotalsSheet().GetSumTotalsByTask(u"A").F_WS_TotalTime),
                c.units);
      EXPECT_EQ(TimeSheet_HoursText(SheetTotals().F_WS_TotalMoney), c.money);
    }
    EXPECT_TRUE(Shown().empty());
  }
}

// A period counts every calendar day it touches, whether Calculate has cut it at midnight yet or
// not (a sheet saved without Calculate is totalled so by the status bar, the charts and the
// billing): the worked days, and so the average per worked day, are one figure.
TEST_F(TimeSheetCalc, APeriodCountsTheDaysItTouchesBeforeAndAfterItIsCutAtMidnight) {
  struct Case {
    const char* label;
    std::vector<PeriodRow> rows;
    const char16_t* days;
    const char16_t* average;  // the status bar's average per worked day, used time and units
  };
  const Case cases[] = {
      {"over midnight, then a day of its own",
       {{Jan(8, 23, 30), Jan(9, 1, 15)}, {Jan(10, 9), Jan(10, 12, 30)}},
       u"3",
       u"01:45:00 (1.75)"},
      {"over midnight, then more on the day it ends",
       {{Jan(8, 23, 30), Jan(9, 1, 15)}, {Jan(9, 8), Jan(9, 10)}},
       u"2",
       u"01:52:30 (1.88)"},
      {"over two midnights", {{Jan(8, 23), Jan(10, 1)}}, u"3", u"08:40:00 (8.67)"},
      {"up to the midnight closing its day",
       {{Jan(8, 22), Jan(9, 0)}, {Jan(10, 9), Jan(10, 11)}},
       u"2",
       u"02:00:00 (2.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows(c.rows);
    const Integer rowsSaved = Grid().RowCount();
    const auto expectTotals = [&](const char* AWhen) {
      SCOPED_TRACE(AWhen);
      const TTimeSheetStatusTexts panels = TimeSheet_StatusPanelTexts(SheetTotals(), TTimeSheetStatusView{});
      EXPECT_EQ(panels[tspDays], String(u" Total Days: ") + c.days + u" ");
      EXPECT_EQ(panels[tspAverage], String(u" Average Hours / Day: ") + c.average + u" ");
    };
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet);
    EXPECT_EQ(Grid().RowCount(), rowsSaved);
    expectTotals("as saved");
    ASSERT_TRUE(CalculateData(sheet, true, true));
    expectTotals("after Calculate");
  }
  EXPECT_TRUE(Shown().empty());
}

// Units and money round as the decimals they stand for: 4:30 is 0.075 hours, shown 0.08 as 1:07:30
// (1.125 hours) shows 1.13, though the nearest double of 0.075 lies just below the half.
TEST_F(TimeSheetCalc, HoursOnAHalfHundredthRoundUpLikeEveryOtherHalf) {
  struct Case {
    const char* label;
    Integer seconds;
    const char16_t* used;
    const char16_t* units;  // the row's, the day's, the sheet's, and the money at 1 an hour
  };
  const Case cases[] = {
      {"4:30 is 0.075 hours", 270, u"00:04:30", u"0.08"},
      {"1:30 is 0.025 hours", 90, u"00:01:30", u"0.03"},
      {"1:07:30 is 1.125 hours", 4050, u"01:07:30", u"1.13"},
      {"4:29 stays below the half", 269, u"00:04:29", u"0.07"},
      {"10:02:42 is 10.045 hours", 36162, u"10:02:42", u"10.05"},
  };
  Frames({u"1@00:00:00@23:59:59@1@False@"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows({{Jan(5, 8), Jan(5, 8) + double(c.seconds) / 86400, u"A"}});
    ASSERT_TRUE(CalculateData(sheet, true, true));
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), Texts{c.used});
    EXPECT_EQ(Col(sheet.F_WS_Col_Time), Texts{c.units});
    EXPECT_EQ(Col(sheet.F_WS_Col_TimeDailyTotal), Texts{c.units});
    EXPECT_EQ(Col(sheet.F_WS_Col_Money), Texts{c.units});
    const TTimeSheetStatusTexts panels = TimeSheet_StatusPanelTexts(SheetTotals(), TTimeSheetStatusView{});
    EXPECT_EQ(panels[tspHours], String(u" Total Hours: ") + c.used + u" (" + c.units + u") ");
    EXPECT_EQ(TimeSheet_HoursText(SheetTotals().F_WS_TotalMoney), c.units);
    EXPECT_TRUE(Shown().empty());
  }
}

// The texts that differ between the locales.
struct LocaleCase {
  const char* name;
  TFormatSettings (*settings)();
  std::array<const char16_t*, 3> splitStarts, splitEnds;
  const char16_t* units017;
  const char16_t* units033;
  const char16_t* units013;
  const char16_t* money70;
};

void PrintTo(const LocaleCase& ACase, std::ostream* AOut) { *AOut << ACase.name; }

class TimeSheetCalcLocale : public TimeSheetCalc, public ::testing::WithParamInterface<LocaleCase> {
 protected:
  void SetUp() override { SetLibFormatSettings(GetParam().settings()); }
};

TEST_P(TimeSheetCalcLocale, PeriodsOverMidnightBecomeOneRowPerDay) {
  const LocaleCase& l = GetParam();
  Rows({{Jan(5, 22), Jan(7, 2)}});
  EXPECT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), Texts(l.splitStarts.begin(), l.splitStarts.end()));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), Texts(l.splitEnds.begin(), l.splitEnds.end()));
  // Each part but the last shows 23:59:59 and counts to midnight.
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"02:00:00", u"24:00:00", u"02:00:00"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"02:00:00", u"24:00:00", u"02:00:00"}));
  EXPECT_EQ(SheetTotals().F_WS_TotalDays, 3);
  EXPECT_TRUE(Shown().empty());
}

TEST_P(TimeSheetCalcLocale, UnitsRoundPerRowAndTheirDayTotalsAreTheExactHours) {
  const LocaleCase& l = GetParam();
  Frames({u"1@08:00:00@12:00:00@10@False@", u"1@12:00:00@17:00:00@20@False@"});
  Rows({{Jan(5, 7), Jan(5, 13, 30)},
        {Jan(6, 9), Jan(6, 9, 10)},
        {Jan(6, 9, 20), Jan(6, 9, 30)},
        {Jan(7, 9), Jan(7, 9, 7, 30)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Money)[0], l.money70);
  EXPECT_EQ(Col(sheet.F_WS_Col_Time)[1], l.units017);
  EXPECT_EQ(Col(sheet.F_WS_Col_Time)[2], l.units017);
  EXPECT_EQ(Col(sheet.F_WS_Col_Time)[3], l.units013);  // 0.125 hours: a half goes up
  EXPECT_EQ(Col(sheet.F_WS_Col_Used)[1], u"00:10:00");
  // The day totals stand on each day's last row only.
  EXPECT_EQ(Col(sheet.F_WS_Col_TimeDailyTotal), (Texts{Col(sheet.F_WS_Col_Time)[0], u"", l.units033, l.units013}));
  EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"06:30:00", u"", u"00:20:00", u"00:07:30"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_MoneyDailyTotal)[0], l.money70);
  EXPECT_EQ(Col(sheet.F_WS_Col_MoneyDailyTotal)[1], u"");
  // 835 half minutes, exactly, however the rows round their units (6.5 + 0.17 + 0.17 + 0.13).
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, 835.0 / 120);
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalUsed * 2880, 835);
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalMoney, 70);
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_AverageTimePerDayWorked, 835.0 / 120 / 3);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TimeSheetCalcLocale,
    ::testing::Values(
        LocaleCase{"US",
                   UsFormatSettings,
                   {u"1/5/2026 10:00:00 PM", u"1/6/2026 12:00:00 AM", u"1/7/2026 12:00:00 AM"},
                   {u"1/5/2026 11:59:59 PM", u"1/6/2026 11:59:59 PM", u"1/7/2026 2:00:00 AM"},
                   u"0.17",
                   u"0.33",
                   u"0.13",
                   u"70.00"},
        LocaleCase{"German",
                   GermanFormatSettings,
                   {u"05.01.2026 22:00:00", u"06.01.2026 00:00:00", u"07.01.2026 00:00:00"},
                   {u"05.01.2026 23:59:59", u"06.01.2026 23:59:59", u"07.01.2026 02:00:00"},
                   u"0,17",
                   u"0,33",
                   u"0,13",
                   u"70,00"}),
    [](const ::testing::TestParamInfo<LocaleCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hv
