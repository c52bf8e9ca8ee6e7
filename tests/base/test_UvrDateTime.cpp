/*
 * Checks the date and time helpers: invariant and file-stamp texts and how they are read back,
 * exact reading of the stored form, duration texts, splitting of millisecond counts, whole-day
 * arithmetic, and the numeric date format picked from the short date setting. The parameterised
 * fixture swaps the library's format settings in SetUp and restores the saved copy in TearDown.
 * The text tests therefore run once under US and once under German settings, which shows that
 * stored texts do not depend on them. The last test changes the settings itself and puts them back
 * at its end.
 */
#include "base/UvrDateTime.h"

#include "base/UvrSysDeclars.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Runs the test body once with US-like and once with German-like start-up settings.
class UvrDateTimeLocales : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Saved before the swap so TearDown can put the process-wide settings back for the tests that
    // follow.
    FSaved = LibFormatSettings();
    SetLibFormatSettings(GetParam() ? GermanFormatSettings() : UsFormatSettings());
  }
  void TearDown() override { SetLibFormatSettings(FSaved); }
  TFormatSettings FSaved;
};

TEST_P(UvrDateTimeLocales, StoredTextsIgnoreTheLocale) {
  // TDateTime counts days, so fractions of a day carry the time of day; 0 is also what the readers
  // below return for a rejected text.
  const TDateTime t = EncodeDateTime(2014, 5, 6, 10, 20, 30, 0);
  EXPECT_EQ(DateTimeToStr_Invariant(dtkDateTime, t), u"2014-05-06 10:20:30");
  EXPECT_EQ(DateTimeToStr_Invariant(dtkDate, t), u"2014-05-06");
  EXPECT_EQ(DateTimeToStr_Invariant(dtkTime, t), u"10:20:30");
  // A kind other than date, time or both yields an empty text rather than an error.
  EXPECT_EQ(DateTimeToStr_Invariant(5, t), u"");
  EXPECT_EQ(DateTimeToStr_Invariant(dtkDate, 1e9), u"");  // beyond the date range
  // 0.007 / 86400 of a day is 7 ms, which appears as the last three digits "007" of the 17-digit
  // stamp.
  EXPECT_EQ(DateTimeToStr_FileStamp(dtkDateTime, t + 0.007 / 86400), u"20140506102030007");
  EXPECT_EQ(DateTimeToStr_FileStamp(dtkDate, t), u"20140506");
  EXPECT_EQ(DateTimeToStr_FileStamp(dtkTime, t), u"102030000");
  EXPECT_EQ(DateTimeToStr_FileStamp(9, t), u"");
  // Unlike the invariant form, the file stamp throws for a value outside the date range.
  EXPECT_THROW(DateTimeToStr_FileStamp(dtkDate, 1e9), EConvertError);

  // Each case names the text, the kind to read and the expected value, where 0 marks a text that
  // must be rejected; positive offsets in either form are accepted and dropped, while Z and
  // negative offsets are rejected.
  struct Case {
    const char16_t* text;
    uint8_t kind;
    TDateTime want;
  } cases[] = {
      {u"2014-05-06 10:20:30", dtkDateTime, t},
      {u"2014-05-06T10:20:30+02:00", dtkDateTime, t},  // the offset is ignored
      {u"2014-05-06T10:20:30+0200", dtkDateTime, t},
      {u"2014-05-06 10:20:30+02", dtkDateTime, t},
      {u"2014-05-06T10:20:30Z", dtkDateTime, 0},
      {u"2014-05-06T10:20:30-02:00", dtkDateTime, 0},
      // A date and time is read only from a whole text of the stored form.
      {u"10+ hours", dtkDateTime, 0},
      {u"10:20:30", dtkDateTime, 0},
      {u"2014-05-06", dtkDateTime, 0},
      {u"2014-05-06+02:00", dtkDateTime, 0},
      {u"2014-05-06 10:20", dtkDateTime, 0},
      {u"2014-5-6 10:20:30", dtkDateTime, 0},
      {u"2014-05-06 10:20:30 and more", dtkDateTime, 0},
      {u"2014-05-06 10:20:30+later", dtkDateTime, 0},
      {u" 2014-05-06 10:20:30", dtkDateTime, 0},
      {u"2014-13-06 10:20:30", dtkDateTime, 0},
      {u"2014-05-06", dtkDate, EncodeDate(2014, 5, 6)},
      {u"06.05.2014", dtkDate, 0},
      {u"10:20:30", dtkTime, EncodeTime(10, 20, 30, 0)},
      {u"", dtkDateTime, 0},
      {u"garbage", dtkDateTime, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(StrToDateTime_Invariant(c.text, c.kind), c.want) << Utf16ToUtf8(c.text);
}

// The stored date and time as it stands, with or without seconds, with a blank or ISO's "T"
// between date and time; nothing around it, no offset.
TEST_P(UvrDateTimeLocales, StoredDateTimeReadExactly) {
  // Unlike StrToDateTime_Invariant, this reader accepts a time without seconds; any offset,
  // fractional seconds, leading blank, date-only text or impossible value such as February 30,
  // hour 24 or minute 60 gives 0.
  const struct {
    const char16_t* text;
    TDateTime want;
  } cases[] = {
      {u"2014-05-06 10:20:30", EncodeDateTime(2014, 5, 6, 10, 20, 30, 0)},
      {u"2014-05-06 10:20", EncodeDateTime(2014, 5, 6, 10, 20, 0, 0)},
      {u"2014-05-06T10:20:30", EncodeDateTime(2014, 5, 6, 10, 20, 30, 0)},
      {u"2014-05-06T10:20", EncodeDateTime(2014, 5, 6, 10, 20, 0, 0)},
      {u"2014-05-06T10:20:30+02:00", 0},
      {u"2014-05-06T10:20:30Z", 0},
      {u"2014-05-06X10:20", 0},
      {u"2014-05-06 10:20:30+02:00", 0},
      {u"2014-05-06 10:20:30.000", 0},
      {u" 2014-05-06 10:20", 0},
      {u"2014-05-06 10", 0},
      {u"2014-05-06", 0},
      {u"2014-5-6 10:20", 0},
      {u"2014-02-30 10:20", 0},
      {u"2014-05-06 24:00", 0},
      {u"2014-05-06 10:60:00", 0},
      {u"", 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(StrToDateTime_StoredExact(c.text), c.want) << Utf16ToUtf8(c.text);
}

TEST_P(UvrDateTimeLocales, DurationTextsUseTheGivenWords) {
  // The expected texts show that both settings in use give ':' here; the separator is passed for
  // all four hour and minute words.
  const String sep(1, LibFormatSettings().TimeSeparator);
  // The two second words are empty, so nothing follows the seconds.
  auto time = [&](Int64 ms) { return MSecsToDurationStr(ms, sep, sep, sep, sep, u"", u""); };
  EXPECT_EQ(time(3723000), u"01:02:03");
  EXPECT_EQ(time(0), u"00:00:00");
  // Hours do not wrap at a day: 86400000 ms is 24:00:00.
  EXPECT_EQ(time(86400000), u"24:00:00");
  EXPECT_EQ(time(25509000), u"07:05:09");
  EXPECT_EQ(time(Int64(700) * 3600000), u"700:00:00");  // no wrap at 32 bits (596:31:23)
  // 3000000000 ms is 3000000 s, which is 833 hours with 1200 s, or 20 minutes, left over.
  EXPECT_EQ(time(Int64(3000000000)), u"833:20:00");
  // The 999 ms left over are dropped, not rounded up to 31 seconds.
  EXPECT_EQ(time(Int64(123) * 3600000 + 30999), u"123:00:30");

  auto words = [](Int64 ms) { return MSecsToDurationStr(ms, u"h ", u"h ", u"m ", u"m ", u"s", u"s"); };
  EXPECT_EQ(words(3661000), u"01h 01m 01s");
  auto plural = [](Int64 ms) {
    // The singular words appear for 0 and the plural ones for 2, and the blank after the last
    // second word is not kept in the result.
    return MSecsToDurationStr(ms, u" hour ", u" hours ", u" min ", u" mins ", u" sec ", u" secs ");
  };
  EXPECT_EQ(plural(0), u"00 hour 00 min 00 sec");
  EXPECT_EQ(plural(2 * 3600000 + 2 * 60000 + 2000), u"02 hours 02 mins 02 secs");
}

// false runs the US settings and true the German ones, and the lambda names each instance to
// match.
INSTANTIATE_TEST_SUITE_P(UsAndGerman, UvrDateTimeLocales, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "German" : "US"; });

TEST(UvrDateTime, TimePartsKeepSixtyFourBits) {
  Int64 y, d, h, m, s, ms;
  const Int64 big =
      Int64(400) * 365 * 86400000 + Int64(3) * 86400000 + 3723004;  // 400 years, 3 days, 01:02:03.004
  // With true each part is what remains after the larger units, with a year counted as 365 days.
  MSecsToTimeParts(big, y, d, h, m, s, ms, true);
  EXPECT_EQ((std::vector<Int64>{y, d, h, m, s, ms}), (std::vector<Int64>{400, 3, 1, 2, 3, 4}));
  // A negative count gives negative parts rather than borrowing from the larger units.
  MSecsToTimeParts(-3723004, y, d, h, m, s, ms, true);
  EXPECT_EQ((std::vector<Int64>{y, d, h, m, s, ms}), (std::vector<Int64>{0, 0, -1, -2, -3, -4}));
  // With false each part is the whole count in its own unit: 90061001 ms is 1 day, 25 hours, 1501
  // minutes or 90061 seconds.
  MSecsToTimeParts(90061001, y, d, h, m, s, ms, false);
  EXPECT_EQ((std::vector<Int64>{y, d, h, m, s, ms}), (std::vector<Int64>{0, 1, 25, 1501, 90061, 90061001}));
}

TEST(UvrDateTime, DayHelpers) {
  // Both ends are truncated to whole days before subtracting, giving 3 - 1, and the order of the
  // arguments does not matter.
  EXPECT_EQ(DaysBetweenDates(1.9, 3.1), 2);
  EXPECT_EQ(DaysBetweenDates(3.1, 1.9), 2);
  EXPECT_EQ(DaysBetweenDates(-1.5, 0.5), 1);  // both truncated toward zero
  // The date part truncates toward zero, so -1.25 gives -1.0, not -2.0.
  EXPECT_DOUBLE_EQ(DateTime_GetDatePart(-1.25), -1.0);
  EXPECT_DOUBLE_EQ(DateTime_GetTimePart(2.75), 0.75);
  EXPECT_EQ(DateTime_TruncDays(41765.99), 41765);
  EXPECT_DOUBLE_EQ(DateTime_SubtractDays(3, 10.5), 7.5);
  EXPECT_DOUBLE_EQ(DaysToHours(1.5), 36.0);
  EXPECT_EQ(DateTimeToMSecs(1.0 / 24), 3600000);
  // 1.4 ms before day zero comes out as -1 ms.
  EXPECT_EQ(DateTimeToMSecs(-1.0 / 86400000 * 1.4), -1);
}

TEST(UvrDateTime, TimeSheetDateFormatFollowsTheShortDate) {
  // This test changes the process-wide settings itself, so it saves them first and restores them
  // after the loop.
  const TFormatSettings saved = LibFormatSettings();
  TFormatSettings fs = GermanFormatSettings();
  // Short date forms made only of numbers keep the short date format "ddddd"; forms with a month
  // name or a weekday (MMM, mmmm, ddd) give the fixed "yyyy/mm/dd".
  struct Case {
    const char16_t* shortDate;
    const char16_t* format;
  } cases[] = {{u"dd.MM.yyyy", u"ddddd"},
               {u"M/d/yyyy", u"ddddd"},
               {u"dd-MMM-yyyy", u"yyyy/mm/dd"},
               {u"ddd d.m.yy", u"yyyy/mm/dd"},
               {u"d mmmm yyyy", u"yyyy/mm/dd"}};
  for (const auto& c : cases) {
    fs.ShortDateFormat = c.shortDate;
    SetLibFormatSettings(fs);
    EXPECT_EQ(GetDateFormat_Numeric(), c.format);
    // The date and time format is the date format followed by " tt".
    EXPECT_EQ(GetDateTimeFormat_Numeric(), String(c.format) + u" tt");
  }
  SetLibFormatSettings(saved);
}

}  // namespace
}  // namespace hv
