#include "app/timesheet_clock.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf.h"
#include "tests/app/timesheet_fixture.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ZoneRules.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hv {
namespace {

using test::Jan;
using test::PeriodRow;
using test::TimeSheetFixture;

using Texts = std::vector<String>;

class TimeSheetClock : public TimeSheetFixture {
 protected:
  String Text(TDateTime AValue) { return TimeSheet_DateTimeText(AValue); }
  void Select(Integer ARow) {
    Grid().SetSelection(TGridRect{sheet.F_WS_Col_Comment, ARow, sheet.F_WS_Col_Comment, ARow});
  }
};

TEST_F(TimeSheetClock, StartTakesTheFreeSelectedRowOnlyWhileTheWindowIsShown) {
  struct Case {
    const char* label;
    bool minimized;
    std::vector<PeriodRow> rows;
    Integer selected;
    Integer stamped;
    Integer rowCount;
  };
  const PeriodRow done{Jan(5, 9), Jan(5, 10)};
  const Case cases[] = {
      {"free selected row above periods", false, {{}, done}, 1, 1, 3},
      {"selected row holds a period: a new row", false, {done, {}}, 1, 2, 3},
      {"selected row holds a period: the sheet grows", false, {done, done}, 1, 3, 4},
      {"minimised: always after the last period", true, {{}, done}, 1, 3, 4},
  };
  for (const Case& c : cases) {
    host.Minimized = c.minimized;
    Rows(c.rows);
    Select(c.selected);
    Clock().Set(Jan(6, 8, 15, 30));
    StartClock(sheet);
    EXPECT_EQ(Grid().RowCount(), c.rowCount) << c.label;
    EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_Start, c.stamped), Text(Jan(6, 8, 15, 30))) << c.label;
    EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_Date__Calc, c.stamped), u"1/6/2026") << c.label;
    EXPECT_EQ(Grid().Row(), c.stamped) << c.label;
    EXPECT_TRUE(Grid().VRX_GridChanged) << c.label;
  }
}

TEST_F(TimeSheetClock, StopTakesTheLastRunningRowUnlessMinimisedOnARunningRow) {
  struct Case {
    const char* label;
    bool minimized;
    Integer selected;
    Integer stopped;
  };
  const Case cases[] = {
      {"shown, running row 2 selected", false, 2, 5},
      {"minimised, running row 2 selected", true, 2, 2},
      {"minimised, a finished row selected", true, 1, 5},
  };
  for (const Case& c : cases) {
    host.Minimized = c.minimized;
    Rows({{Jan(5, 8), Jan(5, 9)},
          {Jan(5, 9)},
          {Jan(5, 10), Jan(5, 11)},
          {Jan(5, 11), Jan(5, 11, 30)},
          {Jan(5, 11, 45)}});
    Select(c.selected);
    StopClock(sheet);
    for (Integer r : {2, 5})
      EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_End, r), r == c.stopped ? Text(Jan(5, 12)) : u"") << c.label;
    EXPECT_EQ(Grid().Row(), c.stopped) << c.label;
    EXPECT_EQ(Grid().RowCount(), 6) << c.label;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TimeSheetClock, StopOverMidnightGivesARowPerDayAndSelectsTheLast) {
  struct LocaleCase {
    TFormatSettings (*settings)();
    Texts starts, ends;
  };
  const LocaleCase locales[] = {
      {UsFormatSettings,
       {u"1/5/2026 11:00:00 PM", u"1/6/2026 12:00:00 AM"},
       {u"1/5/2026 11:59:59 PM", u"1/6/2026 1:30:00 AM"}},
      {GermanFormatSettings,
       {u"05.01.2026 23:00:00", u"06.01.2026 00:00:00"},
       {u"05.01.2026 23:59:59", u"06.01.2026 01:30:00"}},
  };
  for (const LocaleCase& l : locales) {
    SetLibFormatSettings(l.settings());
    Clock().Set(Jan(6, 1, 30) + 0.4 / 86400);
    Rows({{Jan(5, 23)}});
    StopClock(sheet);
    EXPECT_EQ(Col(sheet.F_WS_Col_Start), l.starts);
    EXPECT_EQ(Col(sheet.F_WS_Col_End), l.ends);
    EXPECT_EQ(Grid().Row(), 2);
  }
}

// Stopping a clock whose start lies more than a week back would cut the period into a row per
// day: it asks first; No leaves the clock running with the end cell selected.
TEST_F(TimeSheetClock, StopAfterMoreThanAWeekAsksBeforeCuttingThePeriod) {
  struct Case {
    const char* label;
    TDateTime start;
    std::vector<TMessageBoxAnswer> answers;
    const char16_t* asked;  // nullptr: no question
    Integer rowCount;       // afterwards; the running row is row 2
  };
  const Case cases[] = {
      {"seven days: no question", Jan(5, 9) - 6, {}, nullptr, 9},
      {"started 280 days ago, No",
       Jan(5, 9) - 280,
       {TMessageBoxAnswer::PressButton(mbNo)},
       u"The period on row 2, from 3/31/2025 9:00:00 AM to 1/5/2026 12:00:00 PM, covers 281 days. Split it "
       u"into one row for each day?",
       3},
      {"started 280 days ago, Yes", Jan(5, 9) - 280, {TMessageBoxAnswer::PressButton(mbYes)}, u"*", 283},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows({{c.start - 1, c.start - 1 + 1.0 / 24}, {c.start}});
    Select(1);
    TFakeMessageBoxScope boxes;
    for (const TMessageBoxAnswer& a : c.answers) boxes.Fake().Queue(a);
    StopClock(sheet);
    ASSERT_EQ(boxes.Fake().Shown().size(), c.asked ? 1u : 0u);
    if (c.asked && String(c.asked) != u"*") {
      EXPECT_EQ(boxes.Fake().Shown()[0].Text, c.asked);
    }
    EXPECT_EQ(Grid().RowCount(), c.rowCount);
    const bool running = c.rowCount == 3;
    EXPECT_EQ(sheet.GetLastWorkSheetRowWhereTimeStartedButNotStopped(), running ? 2 : -1);
    if (running) {
      EXPECT_EQ(Grid().Selection(), (TGridRect{sheet.F_WS_Col_End, 2, sheet.F_WS_Col_End, 2}));
      EXPECT_FALSE(Grid().VRX_GridChanged);
    } else {
      EXPECT_EQ(Grid().Row(), c.rowCount - 1);
      EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_End, c.rowCount - 1), Text(Jan(5, 12)));
    }
  }
}

TEST_F(TimeSheetClock, StopWithoutARunningRowOrWithAnInvalidStartStampsNothing) {
  Rows({{Jan(5, 8), Jan(5, 9)}});
  StopClock(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(5, 9))}));
  EXPECT_TRUE(Shown().empty());

  Rows({{Jan(5, 8), Jan(5, 9)}, {}});
  Grid().SetCells(sheet.F_WS_Col_Start, 2, u"soon");
  StopClock(sheet);
  EXPECT_EQ(Grid().Cells(sheet.F_WS_Col_End, 2), u"");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].Text, u"Error occurred on row/col: 2/2 with error: Value in cell is invalid.");
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_EQ(Grid().Col(), sheet.F_WS_Col_Start);
}

// A period the clock ends is as long as the time that passed, also when the clocks went forward
// or back meanwhile (central European zone, 2026): its end is its start plus that time, and the
// stop says why the end is not what the clocks read. So is a running period while it runs. A
// running row read from a file (the program restarted meanwhile) counts from its start's offset,
// the earlier reading where the clocks show it twice.
TEST_F(TimeSheetClock, AClockAcrossAChangeOfTheClocksCountsTheTimeThatPassed) {
  struct Case {
    const char* label;
    TDateTime start;  // as the clocks read it
    bool restarted;   // the running row read from a file, not started in this run
    Int64 runMs;
    const char16_t* end;
    const char16_t* used;
    const char16_t* clocksRead;  // nullptr: nothing to tell
  };
  const auto at = [](Word AMonth, Word ADay, Word AHour, Word AMinute, Word ASecond) {
    return EncodeDateTime(2026, AMonth, ADay, AHour, AMinute, ASecond, 0);
  };
  const Case cases[] = {
      {"forward", at(3, 29, 1, 56, 52), false, 232000, u"3/29/2026 2:00:44 AM", u"00:03:52",
       u"3/29/2026 3:00:44 AM"},
      {"back", at(10, 25, 2, 59, 0), false, 112000, u"10/25/2026 3:00:52 AM", u"00:01:52",
       u"10/25/2026 2:00:52 AM"},
      {"no change", at(6, 10, 9, 0, 0), false, 9000000, u"6/10/2026 11:30:00 AM", u"02:30:00", nullptr},
      {"restarted, forward", at(3, 29, 1, 30, 0), true, 2700000, u"3/29/2026 2:15:00 AM", u"00:45:00",
       u"3/29/2026 3:15:00 AM"},
      {"restarted, started in the repeated hour", at(10, 25, 2, 30, 0), true, 6000000,
       u"10/25/2026 4:10:00 AM", u"01:40:00", u"10/25/2026 3:10:00 AM"},
  };
  Clock().SetOffsetRule(test::CentralEuropeanOffsetSec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TFakeMessageBoxScope boxes;
    const std::vector<TMessageBox>& shown = boxes.Fake().Shown();
    Clock().Set(c.start);
    if (c.restarted) {
      Rows({{c.start}});
    } else {
      Rows({{}});
      StartClock(sheet);
    }
    Clock().Advance(c.runMs);
    ASSERT_TRUE(CalculateData(sheet, true, false));
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{c.used}));
    EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{u""}));

    StopClock(sheet);
    CalculateData(sheet, false, false);
    EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{c.end}));
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{c.used}));
    if (!c.clocksRead) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text,
              u"The clocks changed (daylight saving time) while the clock ran. The period from " +
                  Text(c.start) + u" lasted " + c.used + u", so its end is written as " + c.end +
                  u", not as the clocks read now (" + c.clocksRead + u").");
    EXPECT_EQ(shown[0].Kind, mtInformation);
  }
}

// While the program runs the clock keeps the moment it started: started in the hour the clocks
// repeat after they went back, it counts the time that passed and has nothing to tell, also when
// its row moved and the sheet was read again meanwhile; a run across the change still tells it.
// A start read from its cell alone (a clock resumed after a restart) takes the earlier reading.
TEST_F(TimeSheetClock, AClockStartedInTheRepeatedHourCountsTheTimeThatPassed) {
  const auto step = [](TDateTime AChangeUtc, Integer ABefore, Integer AAfter) -> TFakeClock::TOffsetRule {
    return [=](TDateTime AUtc) { return AUtc < AChangeUtc ? ABefore : AAfter; };
  };
  // Sydney, 5 April 2026: 03:00 daylight time becomes 02:00 standard time. Moscow, 26 October
  // 2014: 02:00 becomes 01:00 for good.
  const TFakeClock::TOffsetRule sydney = step(EncodeDateTime(2026, 4, 4, 16, 0, 0, 0), 39600, 36000);
  const TFakeClock::TOffsetRule moscow = step(EncodeDateTime(2014, 10, 25, 22, 0, 0, 0), 14400, 10800);
  const auto at = [](Word AYear, Word AMonth, Word ADay, Word AHour, Word AMinute) {
    return EncodeDateTime(AYear, AMonth, ADay, AHour, AMinute, 0, 0);
  };
  enum class TRun { Started, StartedMovedAndReread, Resumed };
  struct Case {
    const char* label;
    TFakeClock::TOffsetRule rule;
    TDateTime start;  // as the clocks read it
    bool secondPass;  // the start read after the clocks went back
    TRun run;
    Int64 runMs;
    const char16_t* end;
    const char16_t* used;
    bool told;
  };
  const Int64 minute = 60000;
  const Case cases[] = {
      {"Berlin, second 2:17 AM", test::CentralEuropeanOffsetSec, at(2026, 10, 25, 2, 17), true, TRun::Started,
       15 * minute, u"10/25/2026 2:32:00 AM", u"00:15:00", false},
      {"Sydney, second 2:40 AM", sydney, at(2026, 4, 5, 2, 40), true, TRun::Started, 30 * minute,
       u"4/5/2026 3:10:00 AM", u"00:30:00", false},
      {"Moscow, second 1:30 AM", moscow, at(2014, 10, 26, 1, 30), true, TRun::Started, 20 * minute,
       u"10/26/2014 1:50:00 AM", u"00:20:00", false},
      {"Berlin, second 2:17 AM, moved and read again", test::CentralEuropeanOffsetSec,
       at(2026, 10, 25, 2, 17), true, TRun::StartedMovedAndReread, 15 * minute, u"10/25/2026 2:32:00 AM",
       u"00:15:00", false},
      {"Sydney, across the change", sydney, at(2026, 4, 5, 2, 50), false, TRun::Started, 20 * minute,
       u"4/5/2026 3:10:00 AM", u"00:20:00", true},
      {"Moscow, resumed in the second 1:30 AM", moscow, at(2014, 10, 26, 1, 30), true, TRun::Resumed,
       20 * minute, u"10/26/2014 2:50:00 AM", u"01:20:00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TFakeMessageBoxScope boxes;
    Clock().SetOffsetRule(c.rule);
    Clock().Set(c.start);
    if (c.secondPass) Clock().Advance(3600000);
    if (c.run == TRun::Resumed) {
      Rows({{c.start}});
    } else {
      Rows({{}});
      StartClock(sheet);
    }
    if (c.run == TRun::StartedMovedAndReread) {
      const String start = Grid().Cells(sheet.F_WS_Col_Start, 1);
      Rows({{c.start - 1.0 / 24, c.start - 0.5 / 24}, {}});
      Grid().SetCells(sheet.F_WS_Col_Start, 2, start);
    }
    Clock().Advance(c.runMs);
    ASSERT_TRUE(CalculateData(sheet, true, false));
    EXPECT_EQ(Col(sheet.F_WS_Col_Used).back(), c.used);

    StopClock(sheet);
    CalculateData(sheet, false, false);
    EXPECT_EQ(Col(sheet.F_WS_Col_End).back(), c.end);
    EXPECT_EQ(Col(sheet.F_WS_Col_Used).back(), c.used);
    EXPECT_EQ(boxes.Fake().Shown().size(), c.told ? 1u : 0u);
  }
}

// Berlin, 25 October 2026: the clocks read 2:00 to 3:00 twice. A start the clock wrote belongs to
// the sheet it wrote it into: sheet A started at 2:17 in the first pass and sheet B at 2:17 in
// the second each count the time that passed for them, stopped in either order. A ran across the
// change, so its stop says why its end is not what the clocks read.
TEST_F(TimeSheetClock, TwoSheetsStartedAtTheSameRepeatedTimeEachCountTheirOwnTime) {
  const TDateTime firstPass = EncodeDateTime(2026, 10, 25, 2, 17, 0, 0);
  for (const bool aStopsFirst : {true, false}) {
    SCOPED_TRACE(aStopsFirst ? "A stopped first" : "B stopped first");
    TFakeMessageBoxScope boxes;
    Clock().SetOffsetRule(test::CentralEuropeanOffsetSec);
    Clock().Set(firstPass);
    Rows({{}});
    TTimeSheetCore& a = sheet;
    StartClock(a);
    TTimeSheetCore b{host};
    Clock().Advance(3600000);
    StartClock(b);
    ASSERT_EQ(b.Grid().Cells(b.F_WS_Col_Start, 1), a.Grid().Cells(a.F_WS_Col_Start, 1));
    Clock().Advance(5 * 60000);
    for (TTimeSheetCore* s : aStopsFirst ? std::vector{&a, &b} : std::vector{&b, &a}) {
      StopClock(*s);
      CalculateData(*s, false, false);
    }
    EXPECT_EQ(a.Grid().Cells(a.F_WS_Col_End, 1), u"10/25/2026 3:22:00 AM");
    EXPECT_EQ(a.Grid().Cells(a.F_WS_Col_Used, 1), u"01:05:00");
    EXPECT_EQ(b.Grid().Cells(b.F_WS_Col_End, 1), u"10/25/2026 2:22:00 AM");
    EXPECT_EQ(b.Grid().Cells(b.F_WS_Col_Used, 1), u"00:05:00");
    ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
    EXPECT_NE(boxes.Fake().Shown()[0].Text.find(u"The period from 10/25/2026 2:17:00 AM lasted 01:05:00"),
              String::npos)
        << Utf16ToUtf8(boxes.Fake().Shown()[0].Text);
  }
}

// A start the clock kept in the second 2:17 is forgotten with its row and its sheet: once the row
// is deleted, its end typed or the sheet closed unsaved, the same start typed or read from the
// sheet's file again takes the earlier reading, as any start the clock did not write (an hour more,
// and the stop says why). The file the sheet was written to keeps it for the sheet that reads it.
TEST_F(TimeSheetClock, AKeptStartIsForgottenWithItsRowAndItsSheet) {
  enum class TThen { Nothing, RowDeleted, EndTyped, ClosedUnsaved, ClosedSaved };
  struct Case {
    const char* label;
    TThen then;
    const char16_t* used;
    bool told;
  };
  const Case cases[] = {
      {"nothing", TThen::Nothing, u"00:05:00", false},
      {"the row deleted and the start typed again", TThen::RowDeleted, u"01:05:00", true},
      {"the end typed and emptied again", TThen::EndTyped, u"01:05:00", true},
      {"the sheet closed unsaved and opened again", TThen::ClosedUnsaved, u"01:05:00", true},
      {"the sheet closed saved and opened again", TThen::ClosedSaved, u"00:05:00", false},
  };
  const test::ScratchDir dir;
  const String file = dir / u"week44.gtx";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TFakeMessageBoxScope boxes;
    Clock().SetOffsetRule(test::CentralEuropeanOffsetSec);
    Clock().Set(EncodeDateTime(2026, 10, 25, 2, 17, 0, 0));
    Clock().Advance(3600000);  // the second 2:17
    auto opened = std::make_unique<TTimeSheetCore>(host);
    opened->FDiskPath = file;
    TvrStringGrid* g = &opened->Grid();
    g->SetCells(opened->F_WS_Col_Start, 1, Text(EncodeDateTime(2026, 10, 24, 9, 0, 0, 0)));
    g->SetCells(opened->F_WS_Col_End, 1, Text(EncodeDateTime(2026, 10, 24, 10, 0, 0, 0)));
    StartClock(*opened);
    ASSERT_EQ(g->RowCount(), 3);
    const String start = g->Cells(opened->F_WS_Col_Start, 2);
    // The program calculates the sheet after each change of its cells.
    const auto changed = [&] { CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(*opened); };
    switch (c.then) {
      case TThen::Nothing:
        changed();
        break;
      case TThen::RowDeleted:
        g->VRX_DeleteRow(2);
        changed();
        g->SetRowCount(3);
        g->SetCells(opened->F_WS_Col_Start, 2, start);
        changed();
        break;
      case TThen::EndTyped:
        g->SetCells(opened->F_WS_Col_End, 2, u"10/25/2026 2:20:00 AM");
        changed();
        g->SetCells(opened->F_WS_Col_End, 2, u"");
        changed();
        break;
      case TThen::ClosedUnsaved:
        opened = std::make_unique<TTimeSheetCore>(host);
        opened->FDiskPath = file;
        g = &opened->Grid();
        g->SetRowCount(3);
        g->SetCells(opened->F_WS_Col_Start, 2, start);
        break;
      case TThen::ClosedSaved:
        ASSERT_TRUE(GtxSaveFile(*opened, file));
        opened = std::make_unique<TTimeSheetCore>(host);
        g = &opened->Grid();
        GtxLoadFile(*opened, file);
        ASSERT_EQ(g->Cells(opened->F_WS_Col_Start, 2), start);
        break;
    }
    Clock().Advance(5 * 60000);
    StopClock(*opened);
    CalculateData(*opened, false, false);
    EXPECT_EQ(g->Cells(opened->F_WS_Col_Used, 2), c.used);
    EXPECT_EQ(boxes.Fake().Shown().size(), c.told ? 1u : 0u);
  }
}

TEST_F(TimeSheetClock, FillCommentsRepeatsTheNearestCommentAbove) {
  const PeriodRow p{Jan(5, 8), Jan(5, 9)};
  Rows({{p.Start, p.End, u"", u" A "}, p, {}, p, {p.Start, p.End, u"", u"B"}, p});
  FillComments(sheet);
  // The empty row neither receives a comment nor stops the repetition.
  EXPECT_EQ(Col(sheet.F_WS_Col_Comment), (Texts{u" A ", u"A", u"", u"A", u"B", u"B"}));
}

class TimeSheetMerge : public TimeSheetClock {
 protected:
  void Frames(std::initializer_list<const char16_t*> items) {
    for (const char16_t* i : items) host.ProjectOptions().WorkDayTimeZones().Add(i);
  }
};

TEST_F(TimeSheetMerge, DaysArePackedIntoTheirFramesWithTheirComments) {
  Frames({u"1@08:00:00@12:00:00@10@True@", u"1@13:00:00@17:00:00@10@True@", u"1@18:00:00@19:00:00@10@False@",
          u"2@08:00:00@12:00:00@10@True@"});
  Rows({{Jan(5, 9), Jan(5, 11), u"T", u"X"},
        {Jan(5, 14), Jan(5, 17, 30), u"T", u"Y"},
        {Jan(6, 9), Jan(6, 10), u"T", u"Z"},
        {Jan(6, 10), Jan(6, 11), u"T", u"Z"}});
  MergeEntries(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 8)), Text(Jan(5, 13)), Text(Jan(6, 8))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(5, 12)), Text(Jan(5, 14, 30)), Text(Jan(6, 10))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Comment), (Texts{u"X\r\nY", u"X\r\nY", u"Z"}));
  // Each day's work was done on one task, which its merged rows keep.
  EXPECT_EQ(Col(sheet.F_WS_Col_Task), (Texts{u"T", u"T", u"T"}));
  // The final calculation filled the new rows.
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"04:00:00", u"01:30:00", u"02:00:00"}));
  EXPECT_TRUE(Shown().empty());
}

// A day whose periods were done on different tasks merges into rows without a task only after a
// question naming the tasks dropped; days of one task keep it, days that do not fit are not asked
// about. No leaves the sheet as it was before the merge, unsorted rows included.
TEST_F(TimeSheetMerge, MergingDaysOfDifferentTasksAsksFirstAndNamesTheTasksDropped) {
  Frames({u"1@08:00:00@12:00:00@10@True@", u"1@13:00:00@17:00:00@10@True@", u"2@08:00:00@12:00:00@10@True@"});
  const std::vector<PeriodRow> typed = {
      {Jan(6, 9), Jan(6, 10), u"B", u"Z"},     {Jan(5, 9), Jan(5, 11), u"A", u"X"},
      {Jan(5, 14), Jan(5, 17, 30), u"", u"Y"}, {Jan(6, 10), Jan(6, 11), u"B", u""},
      {Jan(7, 9), Jan(7, 10), u"C", u""},      {Jan(7, 10), Jan(7, 11), u"D", u""}};
  const String asked =
      u"Some days have periods of different tasks; their merged rows will have no task. Tasks dropped: "
      u"\"A\". "
      u"Merge anyway?";
  const String noFrames = u"Did not find any \"mergeable\" time for: 1/7/2026.";
  struct Case {
    const char* label;
    TMessageBoxAnswer answer;
    bool merged;
  };
  const Case cases[] = {
      {"Yes", TMessageBoxAnswer::PressButton(mbYes), true},
      {"No", TMessageBoxAnswer::PressButton(mbNo), false},
      {"Escape", TMessageBoxAnswer::PressEscape(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rows(typed);
    std::vector<Texts> before;
    for (Integer col = 0; col < Grid().ColCount(); ++col) before.push_back(Col(col));
    TFakeMessageBoxScope boxes;
    boxes.Fake().Queue(c.answer);
    MergeEntries(sheet);
    ASSERT_GE(boxes.Fake().Shown().size(), 1u);
    EXPECT_EQ(boxes.Fake().Shown()[0].Text, asked);
    EXPECT_EQ(boxes.Fake().Shown()[0].Kind, mtConfirmation);
    if (c.merged) {
      ASSERT_EQ(boxes.Fake().Shown().size(), 2u);
      EXPECT_EQ(boxes.Fake().Shown()[1].Text, noFrames);
      EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 8)), Text(Jan(5, 13)), Text(Jan(6, 8)),
                                                  Text(Jan(7, 9)), Text(Jan(7, 10))}));
      EXPECT_EQ(Col(sheet.F_WS_Col_Task), (Texts{u"", u"", u"B", u"C", u"D"}));
      EXPECT_EQ(Col(sheet.F_WS_Col_Comment), (Texts{u"X\r\nY", u"X\r\nY", u"Z", u"", u""}));
      // The merged comment of two lines shows whole.
      EXPECT_GT(Grid().RowHeights(1), Grid().RowHeights(3));
      EXPECT_EQ(Grid().RowHeights(2), Grid().RowHeights(1));
    } else {
      EXPECT_EQ(boxes.Fake().Shown().size(), 1u);
      for (Integer col = 0; col < Grid().ColCount(); ++col) EXPECT_EQ(Col(col), before[size_t(col)]) << col;
      EXPECT_FALSE(Grid().VRX_GridChanged);
    }
  }

  // The days of different tasks that do not fit ask nothing.
  Rows({{Jan(6, 9), Jan(6, 10), u"B"}, {Jan(7, 9), Jan(7, 10), u"C"}, {Jan(7, 10), Jan(7, 11), u"D"}});
  TFakeMessageBoxScope boxes;
  MergeEntries(sheet);
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, noFrames);
  EXPECT_EQ(Col(sheet.F_WS_Col_Task), (Texts{u"B", u"C", u"D"}));
}

// Counts the grid's changes between enabled and disabled: each update bracket makes two.
class TEnabledChanges : public QObject {
 public:
  explicit TEnabledChanges(QWidget& AWidget) { AWidget.installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::EnabledChange) ++Count;
    return false;
  }
};

TEST_F(TimeSheetMerge, AMergeDisablesTheGridOnceHoweverManyRowsItRewrites) {
  Frames({u"1@08:00:00@12:00:00@10@True@", u"1@13:00:00@17:00:00@10@True@", u"2@08:00:00@12:00:00@10@True@"});
  Rows({{Jan(5, 9), Jan(5, 10)},
        {Jan(5, 11), Jan(5, 12)},
        {Jan(5, 14), Jan(5, 17)},
        {Jan(6, 9), Jan(6, 10)},
        {Jan(6, 10), Jan(6, 11)}});
  const TEnabledChanges changes(Grid());
  MergeEntries(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 8)), Text(Jan(5, 13)), Text(Jan(6, 8))}));
  EXPECT_EQ(changes.Count, 2);
  EXPECT_TRUE(Grid().isEnabled());
}

TEST_F(TimeSheetMerge, WorkThatFillsTheFramesExactlyFitsWithoutAnEmptyRow) {
  Frames({u"1@08:00:00@12:00:00@10@True@", u"1@13:00:00@17:00:00@10@True@"});
  Rows({{Jan(5, 9), Jan(5, 11, 40)}, {Jan(5, 12), Jan(5, 14, 40)}, {Jan(5, 15), Jan(5, 17, 40)}});
  MergeEntries(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 8)), Text(Jan(5, 13))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(5, 12)), Text(Jan(5, 17))}));
  EXPECT_TRUE(Shown().empty());
}

// The days that do not fit stay as they were and are named in one message, a line for each reason.
TEST_F(TimeSheetMerge, DaysThatDoNotFitStayAndAreNamedInOneMessage) {
  struct LocaleCase {
    TFormatSettings (*settings)();
    const char16_t* notEnough;
    const char16_t* noFrames;
  };
  const LocaleCase locales[] = {
      {UsFormatSettings, u"Did not find enough \"mergeable\" time for: 1/5/2026.",
       u"Did not find any \"mergeable\" time for: 1/7/2026, 1/8/2026."},
      {GermanFormatSettings, u"Did not find enough \"mergeable\" time for: 05.01.2026.",
       u"Did not find any \"mergeable\" time for: 07.01.2026, 08.01.2026."},
  };
  Frames({u"1@08:00:00@12:00:00@10@True@", u"1@13:00:00@17:00:00@10@True@", u"2@08:00:00@12:00:00@10@True@"});
  for (const LocaleCase& l : locales) {
    SetLibFormatSettings(l.settings());
    TFakeMessageBoxScope boxes;
    // Monday: 9 hours; Tuesday fits; Wednesday and Thursday have no frames.
    Rows(
        {{Jan(5, 8), Jan(5, 17)}, {Jan(6, 9), Jan(6, 10)}, {Jan(7, 9), Jan(7, 10)}, {Jan(8, 9), Jan(8, 10)}});
    const Texts starts = Col(sheet.F_WS_Col_Start);
    MergeEntries(sheet);
    EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{starts[0], Text(Jan(6, 8)), starts[2], starts[3]}));
    ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
    EXPECT_EQ(boxes.Fake().Shown()[0].Text, String(l.noFrames) + u"\r\n" + l.notEnough);
    EXPECT_EQ(boxes.Fake().Shown()[0].Kind, mtInformation);
  }
}

TEST_F(TimeSheetMerge, NothingMergesWithoutAMergeableFrameOrWithAnInvalidRow) {
  Frames({u"1@08:00:00@12:00:00@10@False@"});
  Rows({{Jan(5, 9), Jan(5, 10)}});
  MergeEntries(sheet);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].Text,
            u"For merging to work, see options in \"Tools -> Project options\", page \"Time and money\": "
            u"tick \"Favour this time frame if/when combining time entries in a timesheet\" for the time "
            u"frames to merge into.");
  // Nothing failed: the message points the way as information.
  EXPECT_EQ(Shown()[0].Kind, mtInformation);
  EXPECT_EQ(Shown()[0].Caption, u"Information");
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 9))}));

  Frames({u"1@08:00:00@12:00:00@10@True@"});
  Rows({{Jan(5, 9)}, {Jan(5, 10), Jan(5, 11)}});
  MergeEntries(sheet);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1].Text, u"Error occurred on row/col: 1/3 with error: You cannot leave this cell empty.");
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 9)), Text(Jan(5, 10))}));
}

TEST_F(TimeSheetMerge, APlaceholderDayBecomesAnEmptyPeriodAtItsFirstFrame) {
  host.ProjectOptions().DayOptions().Put(5, u"1");  // Saturday
  Frames({u"5@08:00:00@12:00:00@10@True@", u"6@10:00:00@12:00:00@10@True@", u"1@08:00:00@12:00:00@10@True@"});
  Rows({{Jan(9, 9), Jan(9, 10)}, {Jan(12, 9), Jan(12, 10)}});
  MergeEntries(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(9, 8)), Text(Jan(10, 10)), Text(Jan(12, 8))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(9, 9)), Text(Jan(10, 10)), Text(Jan(12, 9))}));
}

// A day whose work ends in a period cut at midnight merges as much work as the period held there.
TEST_F(TimeSheetMerge, ThePartOfACutPeriodBeforeMidnightMergesToTheFullLength) {
  Frames({u"1@08:00:00@12:00:00@10@True@", u"2@08:00:00@12:00:00@10@True@"});
  Rows({{Jan(5, 22), Jan(6, 1, 30), u"T"}});
  MergeEntries(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 8)), Text(Jan(6, 8))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(5, 10)), Text(Jan(6, 9, 30))}));
}

// A frame up to 23:59:59 runs to midnight: the evening's two hours fill it, and a whole day's frame
// holds a day of work.
TEST_F(TimeSheetMerge, AFrameUpToTheDaysLastMomentHoldsTheHoursToMidnight) {
  Frames({u"1@22:00:00@23:59:59@10@True@", u"3@00:00:00@23:59:59@10@True@"});
  Rows({{Jan(5, 19), Jan(5, 21), u"T"}, {Jan(7, 0), Jan(7, 12), u"T"}, {Jan(7, 12), Jan(8, 0), u"T"}});
  MergeEntries(sheet);
  EXPECT_EQ(Col(sheet.F_WS_Col_Start), (Texts{Text(Jan(5, 22)), Text(Jan(7, 0))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_End), (Texts{Text(Jan(6, 0)), Text(Jan(8, 0))}));
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"02:00:00", u"24:00:00"}));
  EXPECT_TRUE(Shown().empty());
}

// A period from Monday evening into Tuesday is cut at midnight, its Monday part ending at 23:59:59,
// which counts to midnight while Tuesday's part starts there. Whichever of the two days merges and
// whichever is left for want of frames, every day and the sheet keep their time to the second.
TEST_F(TimeSheetMerge, EveryDayKeepsItsTimeWhetherItOrItsNeighbourMerges) {
  const auto dec = [](Word ADay, Word AHour, Word AMinute = 0, Word ASecond = 0) {
    return EncodeDateTime(2026, 12, ADay, AHour, AMinute, ASecond, 0);
  };
  const String notEnoughMonday = u"Did not find enough \"mergeable\" time for: 12/14/2026.";
  const String noneTuesday = u"Did not find any \"mergeable\" time for: 12/15/2026.";
  struct Case {
    const char* label;
    std::vector<const char16_t*> frames;
    Texts starts, ends;
    std::vector<String> told;
  };
  const Case cases[] = {
      {"Monday left, Tuesday merged",
       {u"1@08:00:00@12:00:00@10@True@", u"2@09:00:00@17:00:00@10@True@"},
       {Text(dec(14, 19)), Text(dec(15, 9))},
       {Text(dec(15, 0)), Text(dec(15, 10, 30))},
       {notEnoughMonday}},
      {"Monday merged, Tuesday left",
       {u"1@08:00:00@18:00:00@10@True@", u"2@09:00:00@17:00:00@10@False@"},
       {Text(dec(14, 8)), Text(dec(15, 0))},
       {Text(dec(14, 13)), Text(dec(15, 1, 30))},
       {noneTuesday}},
      {"both merged",
       {u"1@08:00:00@18:00:00@10@True@", u"2@09:00:00@17:00:00@10@True@"},
       {Text(dec(14, 8)), Text(dec(15, 9))},
       {Text(dec(14, 13)), Text(dec(15, 10, 30))},
       {}},
      {"both left",
       {u"1@08:00:00@12:00:00@10@True@", u"2@09:00:00@17:00:00@10@False@"},
       {Text(dec(14, 19)), Text(dec(15, 0))},
       {Text(dec(14, 23, 59, 59)), Text(dec(15, 1, 30))},
       {noneTuesday + u"\r\n" + notEnoughMonday}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TFakeMessageBoxScope boxes;
    host.ProjectOptions().WorkDayTimeZones().Clear();
    for (const char16_t* frame : c.frames) Frames({frame});
    Rows({{dec(14, 19), dec(15, 1, 30), u"T"}});
    MergeEntries(sheet);
    EXPECT_EQ(Col(sheet.F_WS_Col_Start), c.starts);
    EXPECT_EQ(Col(sheet.F_WS_Col_End), c.ends);
    EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"05:00:00", u"01:30:00"}));
    EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"05:00:00", u"01:30:00"}));
    EXPECT_EQ(SheetTotals().F_WS_TotalTime, 6.5);
    std::vector<String> told;
    for (const TMessageBox& box : boxes.Fake().Shown()) told.push_back(box.Text);
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
}  // namespace hv
