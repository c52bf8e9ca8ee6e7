#include "app/timesheet_calc.h"

#include "platform/rtl/FormatSettings.h"
#include "tests/app/timesheet_fixture.h"

#include <gtest/gtest.h>

#include <array>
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
       u"Error occured on row/col: 1/2 with error: You can not have en empty cell here."},
      {"no end above the last row", {{Jan(5, 9)}, {Jan(5, 10), Jan(5, 11)}}, 1, nullptr,
       u"Error occured on row/col: 1/3 with error: You can not have en empty cell here."},
      {"an unreadable end", {{Jan(5, 9), Jan(5, 10)}, {Jan(5, 10), Jan(5, 11)}}, 1, u"soon",
       u"Error occured on row/col: 1/3 with error: Value in cell is invalid."},
      {"the zero date-time", {{Jan(5, 9), Jan(5, 10)}, {Jan(5, 10), Jan(5, 11)}}, 1, u"12/30/1899 12:00:00 AM",
       u"Error occured on row/col: 1/3 with error: Value in cell is invalid."},
  };
  for (const Case& c : cases) {
    TFakeMessageBoxScope boxes;
    Grid().SetRowCount(1 + Integer(c.rows.size()));
    for (Integer r = 1; r < Grid().RowCount(); ++r) {
      const PeriodRow& p = c.rows[size_t(r - 1)];
      Grid().SetCells(sheet.F_WS_Col_Start, r, p.Start != 0 ? Text(p.Start) : String());
      Grid().SetCells(sheet.F_WS_Col_End, r, p.End != 0 ? Text(p.End) : String());
    }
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

// The texts that differ between the locales.
struct LocaleCase {
  const char* name;
  TFormatSettings (*settings)();
  std::array<const char16_t*, 3> splitStarts, splitEnds;
  const char16_t* units017;
  const char16_t* units034;
  const char16_t* money70;
};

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
  // Each part counts as its cells show it: to 23:59:59, not to midnight.
  EXPECT_EQ(Col(sheet.F_WS_Col_Used), (Texts{u"01:59:59", u"23:59:59", u"02:00:00"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"01:59:59", u"23:59:59", u"02:00:00"}));
  EXPECT_EQ(SheetTotals().F_WS_TotalDays, 3);
  EXPECT_TRUE(Shown().empty());
}

TEST_P(TimeSheetCalcLocale, UnitsAndMoneyTotalsAddTheRoundedCells) {
  const LocaleCase& l = GetParam();
  Frames({u"1@08:00:00@12:00:00@10@False@", u"1@12:00:00@17:00:00@20@False@"});
  Rows({{Jan(5, 7), Jan(5, 13, 30)}, {Jan(6, 9), Jan(6, 9, 10)}, {Jan(6, 9, 20), Jan(6, 9, 30)}});
  ASSERT_TRUE(CalculateData(sheet, true, true));
  EXPECT_EQ(Col(sheet.F_WS_Col_Money)[0], l.money70);
  EXPECT_EQ(Col(sheet.F_WS_Col_Time)[1], l.units017);
  EXPECT_EQ(Col(sheet.F_WS_Col_Time)[2], l.units017);
  EXPECT_EQ(Col(sheet.F_WS_Col_Used)[1], u"00:10:00");
  // The day totals stand on each day's last row only.
  EXPECT_EQ(Col(sheet.F_WS_Col_TimeDailyTotal), (Texts{Col(sheet.F_WS_Col_Time)[0], u"", l.units034}));
  EXPECT_EQ(Col(sheet.F_WS_Col_UsedDailyTotal), (Texts{u"06:30:00", u"", u"00:20:00"}));
  EXPECT_EQ(Col(sheet.F_WS_Col_MoneyDailyTotal), (Texts{l.money70, u"", Col(sheet.F_WS_Col_Money)[2]}));
  // 6.5 + 0.17 + 0.17 hours as the cells show them; the used time exactly.
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalTime, 6.84);
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalUsed * 1440, 410);
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_TotalMoney, 70);
  EXPECT_DOUBLE_EQ(SheetTotals().F_WS_AverageTimePerDayWorked, 3.42);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TimeSheetCalcLocale,
    ::testing::Values(
        LocaleCase{"US",
                   UsFormatSettings,
                   {u"1/5/2026 10:00:00 PM", u"1/6/2026 12:00:00 AM", u"1/7/2026 12:00:00 AM"},
                   {u"1/5/2026 11:59:59 PM", u"1/6/2026 11:59:59 PM", u"1/7/2026 2:00:00 AM"},
                   u"0.17",
                   u"0.34",
                   u"70.00"},
        LocaleCase{"German",
                   GermanFormatSettings,
                   {u"05.01.2026 22:00:00", u"06.01.2026 00:00:00", u"07.01.2026 00:00:00"},
                   {u"05.01.2026 23:59:59", u"06.01.2026 23:59:59", u"07.01.2026 02:00:00"},
                   u"0,17",
                   u"0,34",
                   u"70,00"}),
    [](const ::testing::TestParamInfo<LocaleCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hv
