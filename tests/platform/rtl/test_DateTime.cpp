/*
 * Tests the date and time routines on serial values, where whole days count from 1899-12-30 and
 * the fraction is the time of day. They cover encoding and decoding, weekdays and ISO weeks,
 * stepping along the calendar, formatting under US and German settings, and parsing texts back.
 * Decode gathers the seven decoded fields into a Stamp, so one assertion compares a whole value
 * and PrintTo shows it readably on failure. The parsing tests run in the DateTimeTest fixture:
 * SetUp installs a fixed clock before each test and TearDown puts the previous clock back
 * afterwards, because a text without a year takes the clock's year.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hv {
namespace {

// The seven fields in the order DecodeDateTime fills them; the defaulted == compares every field,
// so a single EXPECT_EQ checks a whole decoded value.
struct Stamp {
  Word y, m, d, h, n, s, ms;
  bool operator==(const Stamp&) const = default;
};

// Zero-initialising the Stamp means any field that DecodeDateTime does not write reads as 0 rather
// than as an indeterminate value.
Stamp Decode(TDateTime v) {
  Stamp st{};
  DecodeDateTime(v, st.y, st.m, st.d, st.h, st.n, st.s, st.ms);
  return st;
}

// googletest finds this overload by argument-dependent lookup, since it lives in the same
// namespace as Stamp. It then prints Stamps as y-m-d h:n:s.ms in failure messages and in
// PrintToString.
void PrintTo(const Stamp& s, std::ostream* os) {
  *os << s.y << "-" << s.m << "-" << s.d << " " << s.h << ":" << s.n << ":" << s.s << "." << s.ms;
}

// Parsing asks the clock service for the current year: the fixed clock a test installs there is
// the one the parsers read.
class DateTimeTest : public ::testing::Test {
 protected:
  // The clock is fixed at 2025-06-15 23:59. This makes "5/6" parse as 2025 and centres the
  // two-digit year window on 2025. SetClock hands back the clock that was installed before, and
  // FPrevious keeps it.
  void SetUp() override {
    FPrevious = SetClock(std::make_unique<TFakeClock>(EncodeDateTime(2025, 6, 15, 23, 59, 0, 0)));
  }
  // Restoring the earlier clock keeps the fixed year from leaking into tests that run later in the
  // same process.
  void TearDown() override { SetClock(std::move(FPrevious)); }

 private:
  // Owns the clock that was active before SetUp until TearDown hands it back to SetClock.
  std::unique_ptr<IClock> FPrevious;
};

TEST(DateTime, EncodeAndDecodeAcrossTheRange) {
  struct Case {
    Stamp stamp;
    double serial;
  };
  // Worked example for a negative serial: -1.25 is day -1 (1899-12-29), and its time is 0.25 × 24
  // h = 06:00. It is not day -2 at 18:00. MaxDateTime is the last millisecond of 9999-12-31.
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},    {{1899, 12, 30, 18, 0, 0, 0}, 0.75},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before day 0 the time is the magnitude of the fraction
      {{2014, 5, 6, 12, 0, 0, 0}, 41765.5}, {{2000, 2, 29, 0, 0, 0, 0}, 36585.0},
      {{1, 1, 1, 0, 0, 0, 0}, -693593.0},   {{9999, 12, 31, 23, 59, 59, 999}, MaxDateTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    const Stamp& s = c.stamp;
    // EXPECT_DOUBLE_EQ allows a few units in the last place, because fractions such as 0.75 come
    // out of a division.
    const TDateTime v = EncodeDateTime(s.y, s.m, s.d, s.h, s.n, s.s, s.ms);
    EXPECT_DOUBLE_EQ(v, c.serial);
    // Decoding the expected serial rather than v checks the decoding direction on its own,
    // independent of the encoder.
    EXPECT_EQ(Decode(c.serial), s);
  }
  // Out of range values decode to zeros instead of garbage.
  EXPECT_EQ(Decode(MaxDateTime + 1), (Stamp{0, 0, 0, 0, 0, 0, 0}));
  // NaN is treated like any other value outside the range.
  EXPECT_EQ(Decode(std::nan("")), (Stamp{0, 0, 0, 0, 0, 0, 0}));
}

// 1900 is no leap year because a century year must be divisible by 400. Years 0 and 10000 lie
// outside 1..9999, and each remaining case pushes exactly one field one step past its limit.
TEST(DateTime, InvalidFieldsAreRejected) {
  const Stamp bad[] = {
      {2001, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},   {0, 1, 1, 0, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0, 0}, {2000, 13, 1, 0, 0, 0, 0},   {2000, 4, 31, 0, 0, 0, 0},
      {2000, 1, 0, 0, 0, 0, 0},  {2000, 1, 1, 24, 0, 0, 0},   {2000, 1, 1, 0, 60, 0, 0},
      {2000, 1, 1, 0, 0, 60, 0}, {2000, 1, 1, 0, 0, 0, 1000},
  };
  for (const Stamp& s : bad) {
    SCOPED_TRACE(::testing::PrintToString(s));
    // Seeding the output with 123 proves that a failed TryEncodeDateTime leaves it unwritten.
    TDateTime v = 123;
    EXPECT_FALSE(TryEncodeDateTime(s.y, s.m, s.d, s.h, s.n, s.s, s.ms, v));
    EXPECT_EQ(v, 123);
    EXPECT_THROW(EncodeDateTime(s.y, s.m, s.d, s.h, s.n, s.s, s.ms), EConvertError);
  }
  // DaysInAMonth takes a year and a month, while DaysInMonth takes a serial value and looks at its
  // month.
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
}

TEST(DateTime, ValuesAreRoundedToTheMillisecondBeforeTheyAreSplit) {
  const TDateTime day = EncodeDate(2014, 5, 6);
  const TDateTime almostMidnight = day + EncodeTime(23, 59, 59, 999);
  EXPECT_EQ(Decode(almostMidnight), (Stamp{2014, 5, 6, 23, 59, 59, 999}));
  EXPECT_EQ(DateOf(almostMidnight), day);
  // Half a millisecond before midnight is midnight of the next day.
  EXPECT_EQ(Decode(day + 1 - 0.4 / MSecsPerDay), (Stamp{2014, 5, 7, 0, 0, 0, 0}));
  // A sum of parts that lands a hair below the second still shows that second.
  const TDateTime justBelow = day + (10 * 3600 + 20 * 60 + 30) / 86400.0 - 1e-11;
  EXPECT_EQ(Decode(justBelow), (Stamp{2014, 5, 6, 10, 20, 30, 0}));
  // SecondOf, FormatDateTime and TimeOf must all round the same way as DecodeDateTime, or they
  // would disagree on this value.
  EXPECT_EQ(SecondOf(justBelow), 30);
  EXPECT_EQ(FormatDateTime(u"hh:nn:ss", justBelow, UsFormatSettings()), u"10:20:30");
  EXPECT_DOUBLE_EQ(TimeOf(justBelow), EncodeTime(10, 20, 30, 0));
  // TimeOf of a negative serial is the magnitude of its fraction: -1.25 gives 0.25, which is
  // 06:00.
  EXPECT_DOUBLE_EQ(TimeOf(-1.25), 0.25);
}

TEST(DateTime, DaysOfTheWeek) {
  struct Case {
    TDateTime value;
    // sundayFirst counts 1 = Sunday to 7 = Saturday, and iso counts 1 = Monday to 7 = Sunday, as
    // the labelled cases show.
    Word sundayFirst, iso;
  };
  const Case cases[] = {
      {41765.7, 3, 2},    // 2014-05-06, a Tuesday
      {0.0, 7, 6},        // 1899-12-30, a Saturday
      {-1.5, 6, 5},       // 1899-12-29, a Friday
      {44927.0, 1, 7},    // 2023-01-01, a Sunday
      {-693593.0, 2, 1},  // 0001-01-01, a Monday
  };
  // -1.5 is still day -1, a Friday: a negative fraction does not push the date one more day into
  // the past.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DayOfWeek(c.value), c.sundayFirst);
    EXPECT_EQ(DayOfTheWeek(c.value), c.iso);
  }
}

// ISO weeks belong to the year that holds their Thursday, so the year reported can differ from the
// calendar year at either end of the year.
TEST(DateTime, IsoWeekOfTheYear) {
  struct Case {
    const char* label;
    TDateTime value;
    Word week, year;
  };
  const Case cases[] = {
      {"Monday of week 1 in the old year", EncodeDateTime(2024, 12, 30, 23, 59, 59, 999), 1, 2025},
      {"Sunday in week 53 of the year before", EncodeDate(2021, 1, 3), 53, 2020},
      {"Monday after it starts week 1", EncodeDate(2021, 1, 4), 1, 2021},
      {"a Monday in June", EncodeDate(2026, 6, 15), 25, 2026},
      {"the Sunday closing that week", EncodeDate(2026, 6, 21) + 0.5, 25, 2026},
      {"Thursday 1 January starts week 1", EncodeDate(2026, 1, 1), 1, 2026},
      {"Friday 1 January is in the last week before", EncodeDate(2027, 1, 1), 53, 2026},
      {"a leap year's 31 December, a Thursday", EncodeDate(2032, 12, 31), 53, 2032},
      {"the day before the epoch", -1.25, 52, 1899},
      {"the first valid day", MinDateTime, 1, 1},
      {"the last valid day", MaxDateTime, 52, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Word year = 0;
    EXPECT_EQ(WeekOfTheYear(c.value, year), c.week);
    EXPECT_EQ(year, c.year);
    // The overload without a year reference must agree on the week number.
    EXPECT_EQ(WeekOfTheYear(c.value), c.week);
  }
  // The year is seeded with 7 to show that an out-of-range value still overwrites it, with 0.
  Word year = 7;
  EXPECT_EQ(WeekOfTheYear(MaxDateTime + 1, year), 0);
  EXPECT_EQ(year, 0);
}

TEST(DateTime, StepsFollowTheWallClockTimeLine) {
  const auto at = [](Word y, Word m, Word d, Word h = 0, Word n = 0) {
    return EncodeDateTime(y, m, d, h, n, 0, 0);
  };
  struct Case {
    TDateTime got, want;
  };
  // IncMonth keeps the time and clamps the day to the target month's length. 31 January goes to 28
  // February, or to 29 February in 2016. Thirteen months back from 2014-03-31 lands on 2013-02-28.
  const Case cases[] = {
      {IncMonth(at(2014, 1, 31, 9, 30)), at(2014, 2, 28, 9, 30)},
      {IncMonth(at(2016, 1, 31), 1), at(2016, 2, 29)},
      {IncMonth(at(2014, 3, 31), -13), at(2013, 2, 28)},
      {IncMonth(at(2014, 11, 15), 14), at(2016, 1, 15)},
      {IncDay(at(1899, 12, 30, 6), -1), at(1899, 12, 29, 6)},  // crosses day 0
      {IncDay(at(1899, 12, 29, 6), 2), at(1899, 12, 31, 6)},
      {IncHour(at(1899, 12, 29, 23), 2), at(1899, 12, 30, 1)},
      {IncMinute(at(2014, 3, 30, 1, 0), 180), at(2014, 3, 30, 4, 0)},  // no daylight saving
      {IncSecond(at(2014, 12, 31, 23, 59), 60), at(2015, 1, 1)},
      {IncMilliSecond(at(2014, 1, 1), -1), EncodeDateTime(2013, 12, 31, 23, 59, 59, 999)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Comparing decoded stamps rather than serials lets -0.25 and 0.25 count as equal, since both
    // mean 06:00 on day 0.
    EXPECT_EQ(Decode(cases[i].got), Decode(cases[i].want));
  }
  // Stepping past 9999-12-31 or before 0001-01-01 throws, and so does a millisecond count too
  // large for the arithmetic.
  EXPECT_THROW(IncDay(MaxDateTime), EConvertError);
  EXPECT_THROW(IncMonth(at(1, 1, 1), -1), EConvertError);
  EXPECT_THROW(IncMilliSecond(0, INT64_MAX), EConvertError);
}

TEST(DateTime, FormatDateTimeSpecifiers) {
  const TFormatSettings us = UsFormatSettings();
  const TFormatSettings de = GermanFormatSettings();
  const TDateTime v = EncodeDateTime(2014, 5, 6, 14, 5, 9, 7);  // a Tuesday afternoon
  struct Case {
    const char16_t* format;
    const char16_t* us;
    const char16_t* de;
  };
  // Marker forms decide where the text comes from. am/pm, AM/PM and a/p print the letters exactly
  // as written under both settings. ampm prints the settings' TimePMString, which is empty in the
  // German settings, hence the leading blank in " 2:05". Any marker turns h into a 12-hour field.
  // c is the short date followed by the long time.
  const Case cases[] = {
      {u"yyyy-mm-dd hh:nn:ss.zzz", u"2014-05-06 14:05:09.007", u"2014-05-06 14:05:09.007"},
      {u"d/m/yy", u"6/5/14", u"6.5.14"},
      {u"y", u"14", u"14"},
      {u"ddd, dddd; mmm, mmmm", u"Tue, Tuesday; May, May", u"Di, Dienstag; Mai, Mai"},
      {u"ddddd", u"5/6/2014", u"06.05.2014"},
      {u"dddddd", u"Tuesday, May 6, 2014", u"Dienstag, 6. Mai 2014"},
      {u"t", u"2:05 PM", u"14:05"},
      {u"tt", u"2:05:09 PM", u"14:05:09"},
      {u"c", u"5/6/2014 2:05:09 PM", u"06.05.2014 14:05:09"},
      {u"hh:mm am/pm", u"02:05 pm", u"02:05 pm"},
      {u"H:MM AM/PM", u"2:05 PM", u"2:05 PM"},
      {u"h a/p", u"2 p", u"2 p"},
      {u"ampm h:mm", u"PM 2:05", u" 2:05"},  // a marker before the hour also means 12 hours
      {u"hh:mm", u"14:05", u"14:05"},        // minutes after an hour, even across the separator
      {u"mm hh", u"05 14", u"05 14"},        // a month before the hour
      {u"h:m:s z", u"14:5:9 7", u"14:5:9 7"},
      {u"'d' d \"mm\" mm", u"d 6 mm 05", u"d 6 mm 05"},
      {u"'h' dd a x", u"h 06 a x", u"h 06 a x"},  // a quoted "h" and a lone "a" are text
      {u"hh:nn 'am/pm'", u"14:05 am/pm", u"14:05 am/pm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.format));
    EXPECT_EQ(FormatDateTime(c.format, v, us), c.us);
    EXPECT_EQ(FormatDateTime(c.format, v, de), c.de);
  }
  struct Clock12 {
    Word h, n;
    const char16_t* text;
  };
  // The 12-hour boundaries: hour 0 shows as 12 AM and hour 12 as 12 PM.
  for (const Clock12& c : {Clock12{0, 30, u"12:30 AM"}, Clock12{11, 59, u"11:59 AM"},
                           Clock12{12, 0, u"12:00 PM"}, Clock12{23, 1, u"11:01 PM"}}) {
    EXPECT_EQ(FormatDateTime(u"t", EncodeTime(c.h, c.n, 0, 0), us), c.text);
  }
  EXPECT_EQ(DateTimeToStr(EncodeDate(2014, 5, 6), us), u"5/6/2014");  // midnight shows no time
  TFormatSettings selfNamed = us;
  selfNamed.ShortDateFormat = u"ddddd";  // must not recurse forever
  // The nested ddddd expands to nothing, so the whole date text is empty.
  EXPECT_EQ(DateToStr(v, selfNamed), u"");
  // Formatting throws on an out-of-range value, whereas Decode answers zeros for the same value.
  EXPECT_THROW(FormatDateTime(u"yyyy", MaxDateTime + 1, us), EConvertError);
}

TEST_F(DateTimeTest, TextsRoundTripUnderBothSettings) {
  // The 1850 value exercises negative serials, and the 2024-02-29 value has no time, so
  // DateTimeToStr prints only its date.
  const TDateTime values[] = {
      EncodeDateTime(2014, 5, 6, 14, 5, 9, 0), EncodeDateTime(1999, 12, 31, 23, 59, 59, 0),
      EncodeDateTime(2014, 1, 2, 0, 0, 1, 0),  EncodeDateTime(2030, 7, 1, 12, 0, 0, 0),
      EncodeDateTime(1850, 3, 4, 6, 30, 0, 0), EncodeDate(2024, 2, 29),
  };
  for (const TFormatSettings& fs : {UsFormatSettings(), GermanFormatSettings()}) {
    for (TDateTime v : values) {
      SCOPED_TRACE(Utf16ToUtf8(DateTimeToStr(v, fs)));
      // Each value must survive three round trips: the full text, the date text alone and the time
      // text alone.
      EXPECT_EQ(Decode(StrToDateTime(DateTimeToStr(v, fs), fs)), Decode(v));
      EXPECT_EQ(Decode(StrToDate(DateToStr(v, fs), fs)), Decode(DateOf(v)));
      EXPECT_EQ(Decode(StrToTime(TimeToStr(v, fs), fs)), Decode(TimeOf(v)));
      // Milliseconds follow the decimal separator of the settings.
      const String withMs =
          FormatDateTime(u"ddddd hh:nn:ss" + String(1, fs.DecimalSeparator) + u"zzz", v + 0.123 / 86400, fs);
      // 0.123 / 86400 of a day is 123 ms. With US settings the text reads ".123" and with German
      // settings ",123".
      EXPECT_EQ(Decode(StrToDateTime(withMs, fs)), Decode(v + 0.123 / 86400)) << Utf16ToUtf8(withMs);
    }
  }
}

TEST_F(DateTimeTest, ParsingTable) {
  const TFormatSettings us = UsFormatSettings();
  const TFormatSettings de = GermanFormatSettings();
  // The stored settings are the US settings with year-first dashed dates. window0 sets the century
  // window to 0, so two-digit years fall in the current century: 99 becomes 2099. The marked
  // settings replace the AM and PM strings.
  TFormatSettings stored = us;  // the locale-free form files use
  stored.DateSeparator = u'-';
  stored.ShortDateFormat = u"yyyy-mm-dd";
  TFormatSettings window0 = us;
  window0.TwoDigitYearCenturyWindow = 0;
  TFormatSettings marked = us;
  marked.TimeAMString = u"vorm.";
  marked.TimePMString = u"nachm.";
  struct Case {
    const TFormatSettings* fs;
    const char16_t* text;
    Stamp want;
  };
  // The cases show the accepted forms. Leading, trailing and inner blanks are tolerated. A marker
  // may come before the time. The German date may end in its separator. The fractional seconds
  // follow DecimalSeparator, so ",25" is 250 ms. Marker strings match without regard to case, and
  // a plain "am" is still understood when the settings use other strings.
  const Case cases[] = {
      {&us, u"5/6/2014", {2014, 5, 6, 0, 0, 0, 0}},
      {&us, u"  5/6/2014   2:05 pm ", {2014, 5, 6, 14, 5, 0, 0}},
      {&us, u"05/06/2014 14:05:09", {2014, 5, 6, 14, 5, 9, 0}},
      {&us, u"12/31/2014 12:00 AM", {2014, 12, 31, 0, 0, 0, 0}},
      {&us, u"12/31/2014 12:00 PM", {2014, 12, 31, 12, 0, 0, 0}},
      {&us, u"1/2/2014 PM 3:04", {2014, 1, 2, 15, 4, 0, 0}},
      {&us, u"1/2/2014 10:20:30.5", {2014, 1, 2, 10, 20, 30, 500}},
      {&us, u"10:20", {1899, 12, 30, 10, 20, 0, 0}},  // a time alone is a time on day 0
      {&us, u"7 pm", {1899, 12, 30, 19, 0, 0, 0}},
      {&us, u"5/6", {2025, 5, 6, 0, 0, 0, 0}},  // the current year
      // Two-digit years: within 50 years before 2025 or less than 50 after it.
      {&us, u"1/1/74", {2074, 1, 1, 0, 0, 0, 0}},
      {&us, u"1/1/75", {1975, 1, 1, 0, 0, 0, 0}},
      {&us, u"1/1/0074", {74, 1, 1, 0, 0, 0, 0}},
      {&window0, u"1/1/99", {2099, 1, 1, 0, 0, 0, 0}},
      {&de, u"06.05.2014 14:05:09", {2014, 5, 6, 14, 5, 9, 0}},
      {&de, u"6.5.14", {2014, 5, 6, 0, 0, 0, 0}},
      {&de, u"06.05.2014. 08:00", {2014, 5, 6, 8, 0, 0, 0}},
      {&de, u"1.2.2014 10:20:30,25", {2014, 2, 1, 10, 20, 30, 250}},
      {&stored, u"2014-05-06 10:20:30", {2014, 5, 6, 10, 20, 30, 0}},
      {&stored, u"2014-5-6", {2014, 5, 6, 0, 0, 0, 0}},
      {&marked, u"1/2/2014 3:04 NACHM.", {2014, 1, 2, 15, 4, 0, 0}},
      {&marked, u"1/2/2014 3:04 am", {2014, 1, 2, 3, 4, 0, 0}},
      // No-break spaces, as locale libraries write them before AM/PM and spreadsheets around values.
      {&us, u"12/1/2026 9:00\u202FAM", {2026, 12, 1, 9, 0, 0, 0}},
      {&us, u"\u00A012/1/2026\u00A09:00 PM\u202F", {2026, 12, 1, 21, 0, 0, 0}},
      {&de, u"01.12.2026\u00A014:05", {2026, 12, 1, 14, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    TDateTime v = 0;
    // ASSERT stops the loop at the first refusal, before v is decoded as if it were a result.
    ASSERT_TRUE(TryStrToDateTime(c.text, v, *c.fs));
    EXPECT_EQ(Decode(v), c.want);
  }
}

TEST_F(DateTimeTest, RejectedTextsRaiseEConvertError) {
  const TFormatSettings us = UsFormatSettings();
  TFormatSettings stored = us;
  stored.DateSeparator = u'-';
  stored.ShortDateFormat = u"yyyy-mm-dd";
  struct Case {
    const TFormatSettings* fs;
    const char16_t* text;
  };
  // The cases cover month 13, 30 February, the wrong separator, hour 25, 13 with a marker, 0 with
  // a marker, trailing junk, minute 60, four fractional digits and a five-digit year. The stored
  // settings also refuse zone suffixes and the ISO "T" between date and time.
  const Case cases[] = {
      {&us, u""},
      {&us, u"   "},
      {&us, u"13/1/2014"},
      {&us, u"2/30/2014"},
      {&us, u"5-6-2014"},
      {&us, u"5/6/2014 25:00"},
      {&us, u"5/6/2014 13:00 PM"},
      {&us, u"0:30 AM"},
      {&us, u"5/6/2014 x"},
      {&us, u"10:60"},
      {&us, u"1:02:03.1234"},
      {&us, u"5/6/20145"},
      {&stored, u"2014-05-06 10:20:30Z"},
      {&stored, u"2014-05-06 10:20:30-02:00"},
      {&stored, u"2014-05-06T10:20:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    // Seeding with 42 checks that a refusal leaves the output untouched. The Def variant returns
    // its default, and StrToDateTime throws.
    TDateTime v = 42;
    EXPECT_FALSE(TryStrToDateTime(c.text, v, *c.fs));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(StrToDateTimeDef(c.text, 7, *c.fs), 7);
    EXPECT_THROW(StrToDateTime(c.text, *c.fs), EConvertError);
  }
  // The strict parsers of one kind refuse the other kinds.
  EXPECT_THROW(StrToDate(u"5/6/2014 10:00", us), EConvertError);
  EXPECT_THROW(StrToTime(u"5/6/2014", us), EConvertError);
  // Each Def variant answers its default where the strict parser of the same kind would throw.
  EXPECT_EQ(StrToDateDef(u"10:00", -1, us), -1);
  EXPECT_EQ(StrToTimeDef(u"x", -1, us), -1);
  try {
    StrToDate(u"31/12/2014", us);
    FAIL();
  } catch (const EConvertError& e) {
    // The message quotes the rejected text. Under US settings, 31 is the month field, which is
    // what makes this text invalid.
    EXPECT_EQ(e.Message(), u"'31/12/2014' is not a valid date");
  }
}

}  // namespace
}  // namespace hv
