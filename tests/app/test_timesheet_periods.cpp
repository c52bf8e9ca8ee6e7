#include "app/timesheet_periods.h"

#include "app/LCvrProjectOptions.h"
#include "base/UvrSysDeclars.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace hv {
namespace {

// 2026-01-05 is a Monday.
TDateTime Mon(Word h, Word n = 0, Word s = 0) { return EncodeDateTime(2026, 1, 5, h, n, s, 0); }
TDateTime At(Word day, Word h, Word n = 0, Word s = 0) { return EncodeDateTime(2026, 1, day, h, n, s, 0); }

String Money2(Extended v) { return FormatFloat(u"0.#0", v, LibFormatSettings()); }

// 23:59:59: the day's last moment as a start or end cell with whole seconds shows it.
constexpr Int64 kDayLastShownMs = 86399000;

std::vector<String> Texts(const std::vector<TTimeSheetDayPart>& parts) {
  std::vector<String> out;
  for (const TTimeSheetDayPart& p : parts)
    out.push_back(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", p.Start) + u" " +
                  FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", p.End));
  return out;
}

TEST(TimeSheetPeriods, SplitAtMidnight) {
  struct Case {
    const char* label;
    TDateTime start, end;
    std::vector<String> parts;
  };
  const Case cases[] = {
      {"Monday night to Wednesday",
       Mon(22),
       At(7, 2),
       {u"2026-01-05 22:00:00.000 2026-01-05 23:59:59.999", u"2026-01-06 00:00:00.000 2026-01-06 23:59:59.999",
        u"2026-01-07 00:00:00.000 2026-01-07 02:00:00.000"}},
      {"one day", Mon(9), Mon(17, 30), {u"2026-01-05 09:00:00.000 2026-01-05 17:30:00.000"}},
      // The midnight that closes a day is not cut off as a part of the next.
      {"to the next midnight", Mon(22), At(6, 0), {u"2026-01-05 22:00:00.000 2026-01-06 00:00:00.000"}},
      {"an end a hair before midnight is that midnight once rounded",
       Mon(23),
       At(6, 0) - 0.0000000001,
       {u"2026-01-05 23:00:00.000 2026-01-06 00:00:00.000"}},
      {"a second past midnight",
       Mon(22),
       At(6, 0, 0, 1),
       {u"2026-01-05 22:00:00.000 2026-01-05 23:59:59.999",
        u"2026-01-06 00:00:00.000 2026-01-06 00:00:01.000"}},
      {"over two midnights to the third",
       Mon(22),
       At(7, 0),
       {u"2026-01-05 22:00:00.000 2026-01-05 23:59:59.999",
        u"2026-01-06 00:00:00.000 2026-01-07 00:00:00.000"}},
      {"midnight to midnight", At(6, 0), At(7, 0), {u"2026-01-06 00:00:00.000 2026-01-07 00:00:00.000"}},
      {"an empty period at midnight",
       At(6, 0),
       At(6, 0),
       {u"2026-01-06 00:00:00.000 2026-01-06 00:00:00.000"}},
      {"reversed", Mon(12), Mon(11), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(TimeSheet_SplitAtMidnight(c.start, c.end)), c.parts) << c.label;
    // The day count that decides whether to ask before cutting is the number of parts.
    EXPECT_EQ(TimeSheet_DayCount(c.start, c.end), Int64(c.parts.size())) << c.label;
  }
}

TEST(TimeSheetPeriods, WallMillisecondsAreLinearAcrossTheEncodingsSignFlip) {
  EXPECT_EQ(TimeSheet_WallMs(Mon(0, 0, 1)) - TimeSheet_WallMs(Mon(0)), 1000);
  // -1.25 is 1899-12-29 06:00, six hours after the start of the day before day 0.
  EXPECT_EQ(TimeSheet_WallMs(-1.25), -MSecsPerDay + 6 * 3600000);
  EXPECT_EQ(TimeSheet_WallMs(0.25) - TimeSheet_WallMs(-1.25), MSecsPerDay);
}

class TimeSheetMoney : public ::testing::Test {
 protected:
  void Frames(std::initializer_list<const char16_t*> items) {
    for (const char16_t* i : items) FOptions.WorkDayTimeZones().Add(i);
  }
  String Money(TDateTime s, TDateTime e, Int64 ADayLastMs = kDayLastShownMs) {
    return Money2(TTimeSheetFrames(FOptions, ADayLastMs).PeriodMoney(s, e));
  }

  TProjectOptions FOptions;
};

TEST_F(TimeSheetMoney, OnlyTimeInsideTheFramesOfTheWeekdayEarns) {
  Frames({u"1@08:00:00@12:00:00@10@False@", u"1@12:00:00@17:00:00@20@False@", u"2@09:00:00@10:00:00@50@False@",
          u"3@08:00:00@12:00:00@10@False@", u"3@10:00:00@14:00:00@20@False@", u"x@00:00:00@12:00:00@99@False@"});
  EXPECT_EQ(Money(Mon(7), Mon(13, 30)), u"70.00");  // 40 in the first frame, just under 30 in the second
  EXPECT_EQ(Money(Mon(8), Mon(12)), u"40.00");
  EXPECT_EQ(Money(Mon(5), Mon(7)), u"0.00");          // before every frame
  EXPECT_EQ(Money(At(6, 8), At(6, 12)), u"50.00");    // Tuesday: only 09-10
  EXPECT_EQ(Money(At(10, 8), At(10, 12)), u"0.00");  // Saturday: no frame
  // Overlapping Wednesday frames: 08-12 counts 4 hours, 10-14 only from just after 12:00.
  EXPECT_EQ(Money(At(7, 8), At(7, 14)), u"80.00");
  EXPECT_EQ(Money(Mon(13), Mon(11)), u"0.00");  // reversed
}

TEST_F(TimeSheetMoney, AnExactHalfCentRoundsUpLikeTheUnits) {
  Frames({u"1@00:00:00@23:59:59@1@False@", u"2@08:00:00@17:00:00@10@False@"});
  struct Case {
    const char* label;
    TDateTime start, end;
    const char16_t* money;
  };
  const Case cases[] = {
      {"7.5 minutes at 1", Mon(8, 7), Mon(8, 14, 30), u"0.13"},
      {"52.5 minutes at 1", Mon(8, 7), Mon(8, 59, 30), u"0.88"},
      {"3 hours 7.5 minutes at 1", Mon(8, 28), Mon(11, 35, 30), u"3.13"},
      {"45 seconds at 10", At(6, 9, 14), At(6, 9, 14, 45), u"0.13"},
  };
  for (const Case& c : cases) EXPECT_EQ(Money(c.start, c.end), c.money) << c.label;
}

TEST_F(TimeSheetMoney, PeriodsOverMidnightEarnOnEachDayInsideThatDaysFrames) {
  Frames({u"1@22:00:00@23:00:00@10@False@", u"2@00:00:00@01:00:00@20@False@", u"6@10:00:00@11:00:00@5@False@"});
  // Monday 22:00 to Tuesday 02:00: an hour at 10, then an hour at 20 (counted on Monday's frames
  // alone, the Tuesday end would make it negative).
  EXPECT_EQ(Money(Mon(22), At(6, 2)), u"30.00");
  // Two weeks from Monday 00:00: 2 Monday evenings, 2 Tuesday nights, 2 Saturday hours; the
  // last Monday's evening only when the period reaches it.
  EXPECT_EQ(Money(Mon(0), At(19, 0)), u"70.00");
  EXPECT_EQ(Money(Mon(0), At(19, 23)), u"80.00");
}

// A frame up to the day's last moment as a cell shows it runs to midnight: the hour before
// midnight earns a whole hour, a whole day's frame 24 hours, and the money follows the hours of a
// period cut at midnight, whose part before it counts to that midnight.
TEST_F(TimeSheetMoney, AFrameToTheDaysLastMomentCountsToMidnight) {
  Frames({u"1@22:00:00@23:59:59@20@False@", u"2@00:00:00@01:00:00@20.50@False@",
          u"3@00:00:00@23:59:59@10@False@", u"4@23:00:00@23:59:58@36@False@",
          u"5@22:00:00@23:59:00@60@False@"});
  struct Case {
    const char* label;
    TDateTime start, end;
    Int64 dayLastMs;
    const char16_t* money;
  };
  const Case cases[] = {
      {"10:30 PM to 1:15 AM", Mon(22, 30), At(6, 1, 15), kDayLastShownMs, u"50.50"},
      {"its part before midnight", Mon(22, 30), At(6, 0), kDayLastShownMs, u"30.00"},
      {"its part after midnight", At(6, 0), At(6, 1, 15), kDayLastShownMs, u"20.50"},
      {"the last second of the day", Mon(23, 59, 59), At(6, 0), kDayLastShownMs, u"0.01"},
      {"a whole day's frame", At(7, 0), At(8, 0), kDayLastShownMs, u"240.00"},
      {"a whole day's frame, the day and the next", At(7, 0), At(8, 12), kDayLastShownMs, u"240.00"},
      {"a frame that ends a second earlier keeps its end", At(8, 23), At(9, 0), kDayLastShownMs, u"35.98"},
      {"an end to the minute where cells show minutes", At(9, 23), At(10, 0), 86340000, u"60.00"},
      {"the same frame where cells show seconds", At(9, 23), At(10, 0), kDayLastShownMs, u"59.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Money(c.start, c.end, c.dayLastMs), c.money) << c.label;
  EXPECT_EQ(TimeSheet_FrameEndMs(EncodeTime(23, 59, 59, 0), kDayLastShownMs), MSecsPerDay);
  EXPECT_EQ(TimeSheet_FrameEndMs(EncodeTime(12, 0, 0, 0), kDayLastShownMs), 12 * 3600000);
}

TEST_F(TimeSheetMoney, RatesAndTimesAreReadWithTheLocaleSettings) {
  const TFormatSettings saved = LibFormatSettings();
  SetLibFormatSettings(GermanFormatSettings());
  Frames({u"1@08:00:00@09:00:00@12,5@False@"});
  EXPECT_EQ(Money(Mon(8), Mon(9)), u"12,50");
  SetLibFormatSettings(saved);
}

TEST(TimeSheetPeriods, PackIntoFrames) {
  constexpr Int64 H = 3600000;
  const std::vector<TTimeSheetDaySpan> frames{{8 * H, 12 * H}, {13 * H, 17 * H}};
  struct Case {
    const char* label;
    Int64 work;
    std::vector<TTimeSheetDaySpan> frames;
    TTimeSheetMergeFit fit;
    std::vector<std::pair<Int64, Int64>> periods;
  };
  const Case cases[] = {
      {"five and a half hours", 5 * H + H / 2, frames, TTimeSheetMergeFit::Fits, {{8 * H, 12 * H}, {13 * H, 14 * H + H / 2}}},
      {"exactly the frames", 8 * H, frames, TTimeSheetMergeFit::Fits, {{8 * H, 12 * H}, {13 * H, 17 * H}}},
      {"one millisecond too much", 8 * H + 1, frames, TTimeSheetMergeFit::NotEnough, {}},
      {"no frames", H, {}, TTimeSheetMergeFit::NoFrames, {}},
      {"no work keeps one empty period", 0, frames, TTimeSheetMergeFit::Fits, {{8 * H, 8 * H}}},
      {"a reversed frame holds nothing",
       3 * H,
       {{10 * H, 9 * H}, {13 * H, 17 * H}},
       TTimeSheetMergeFit::Fits,
       {{13 * H, 16 * H}}},
  };
  for (const Case& c : cases) {
    std::vector<TTimeSheetDaySpan> out;
    EXPECT_EQ(TimeSheet_PackIntoFrames(c.work, c.frames, out), c.fit) << c.label;
    std::vector<std::pair<Int64, Int64>> got;
    for (const TTimeSheetDaySpan& p : out) got.emplace_back(p.StartMs, p.EndMs);
    EXPECT_EQ(got, c.periods) << c.label;
  }
}

}  // namespace
}  // namespace hv
