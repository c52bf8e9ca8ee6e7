#pragma once
// Date arithmetic and date/time texts on TDateTime.
//
// A TDateTime counts days since 1899-12-30; the fraction is the time of day. Before a value is
// split into fields it is rounded to the nearest millisecond, so 23:59:59.999 stays on its day and
// 10:20:30 never shows as 10:20:29. Before 1899-12-30 the time of day is the fraction's absolute
// value (-1.25 is 1899-12-29 06:00). The valid range is 0001-01-01 to 9999-12-31 23:59:59.999.
// All arithmetic is on wall-clock values; no time zone or daylight saving is involved.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

namespace hv {

using Word = uint16_t;

inline constexpr Int64 MSecsPerHour = 3600000;
inline constexpr Int64 MSecsPerDay = 86400000;
inline constexpr TDateTime MinDateTime = -693593.0;                            // 0001-01-01
inline constexpr TDateTime MaxDateTime = 2958465.0 + 86399999.0 / 86400000.0;  // 9999-12-31 23:59:59.999

bool IsLeapYear(Word year);
// Days of `month` in `year`; 0 for a month outside 1..12.
Word DaysInAMonth(Word year, Word month);
Word DaysInMonth(TDateTime value);

// Years 1..9999, hours 0..23, minutes and seconds 0..59, milliseconds 0..999. The Encode forms
// raise EConvertError where the Try forms answer false.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeTime(Word hour, Word minute, Word second, Word msec, TDateTime& time);
TDateTime EncodeTime(Word hour, Word minute, Word second, Word msec);
bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word minute, Word second, Word msec,
                       TDateTime& value);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word minute, Word second, Word msec);

// A value outside the valid range (or NaN) decodes to a zero date; its time fields are zero too.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime value, Word& hour, Word& minute, Word& second, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& minute,
                    Word& second, Word& msec);

Word DayOfWeek(TDateTime value);     // 1 = Sunday .. 7 = Saturday
Word DayOfTheWeek(TDateTime value);  // ISO: 1 = Monday .. 7 = Sunday
// The ISO 8601 week (1..53): weeks start on Monday and belong to the year that holds their
// Thursday, so the first days of January may lie in the last week of the year before and the
// last days of December in week 1 of the next. AYear receives that year. 0 (and year 0) for a
// value outside the valid range.
Word WeekOfTheYear(TDateTime value);
Word WeekOfTheYear(TDateTime value, Word& year);

// The whole days and the time of day (0 <= time < 1) of the value, both after rounding to the
// millisecond.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
Word YearOf(TDateTime value);
Word MonthOf(TDateTime value);
Word DayOf(TDateTime value);
Word HourOf(TDateTime value);
Word MinuteOf(TDateTime value);
Word SecondOf(TDateTime value);
Word MilliSecondOf(TDateTime value);

// Moves along the wall-clock time line (also across 1899-12-30, where the encoding changes sign).
// IncMonth keeps the time and clamps the day to the length of the target month. A result outside
// the valid range raises EConvertError.
TDateTime IncDay(TDateTime value, Integer days = 1);
TDateTime IncMonth(TDateTime value, Integer months = 1);
TDateTime IncHour(TDateTime value, Int64 hours = 1);
TDateTime IncMinute(TDateTime value, Int64 minutes = 1);
TDateTime IncSecond(TDateTime value, Int64 seconds = 1);
TDateTime IncMilliSecond(TDateTime value, Int64 msecs = 1);

// Format letters (case ignored): d dd (day) ddd dddd (day name) ddddd (short date) dddddd (long
// date); m mm (month) mmm mmmm (month name), minutes when the last letter before was h; yy yyyy;
// h hh (12-hour when an am/pm, a/p or ampm marker follows it, or stands between the previous
// hour and it); n nn; s ss; z zzz; t (short
// time) tt (long time); c (short date, and the long time when it is not midnight); am/pm and a/p
// (copied in the format's case); ampm (the settings' AM/PM texts); "/" and ":" the settings'
// separators; '...' and "..." literal text. Raises EConvertError for a value outside the range.
String FormatDateTime(StringView format, TDateTime value);
String FormatDateTime(StringView format, TDateTime value, const TFormatSettings& fs);
String DateToStr(TDateTime value);  // "ddddd"
String DateToStr(TDateTime value, const TFormatSettings& fs);
String TimeToStr(TDateTime value);  // "tt"
String TimeToStr(TDateTime value, const TFormatSettings& fs);
String DateTimeToStr(TDateTime value);  // "c"
String DateTimeToStr(TDateTime value, const TFormatSettings& fs);

// Dates: two or three numbers with the date separator between them, in the order of the short
// date format (day-month-year, month-day-year or year-month-day); two numbers take the current
// year. A year of one or two digits lies within TwoDigitYearCenturyWindow years before the current
// year or less than 100 - window years after it (a window of 0 takes the current century).
// Times: hours, then optionally ":" minutes, ":" seconds and a decimal separator with up to three
// digits of a second; an AM/PM marker (the settings' texts or "AM"/"PM", case ignored) before or
// after turns hours 1..12 into a 12-hour clock. Date-times: a date, then optionally blanks and a
// time; a text that is only a time gives that time on day 0. Blanks around are ignored.
bool TryStrToDate(StringView s, TDateTime& value);
bool TryStrToDate(StringView s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToTime(StringView s, TDateTime& value);
bool TryStrToTime(StringView s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDateTime(StringView s, TDateTime& value);
bool TryStrToDateTime(StringView s, TDateTime& value, const TFormatSettings& fs);
// Raise EConvertError naming the text.
TDateTime StrToDate(StringView s);
TDateTime StrToDate(StringView s, const TFormatSettings& fs);
TDateTime StrToTime(StringView s);
TDateTime StrToTime(StringView s, const TFormatSettings& fs);
TDateTime StrToDateTime(StringView s);
TDateTime StrToDateTime(StringView s, const TFormatSettings& fs);
TDateTime StrToDateDef(StringView s, TDateTime defaultValue);
TDateTime StrToDateDef(StringView s, TDateTime defaultValue, const TFormatSettings& fs);
TDateTime StrToTimeDef(StringView s, TDateTime defaultValue);
TDateTime StrToTimeDef(StringView s, TDateTime defaultValue, const TFormatSettings& fs);
TDateTime StrToDateTimeDef(StringView s, TDateTime defaultValue);
TDateTime StrToDateTimeDef(StringView s, TDateTime defaultValue, const TFormatSettings& fs);

}  // namespace hv
