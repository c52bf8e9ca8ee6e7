/*
 * Converts between TDateTime values and calendar fields, text and shifted values. A value counts
 * days from 1899-12-30, and its fraction is the time of day. For days before that date the
 * fraction is subtracted, so the sign covers the whole value. SplitValue turns a value into a day
 * number and milliseconds, and FieldsOf turns those into calendar and clock fields. AppendFormat
 * writes fields through a format string, Scanner reads dates and times back, and the Inc functions
 * move along a straight millisecond line. Decoders and getters yield zero fields for an invalid
 * value; formatting, shifting and the StrTo functions raise EConvertError instead.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LocaleFormat.h"

#include <charconv>
#include <cmath>

namespace hv {

namespace {

// ---- day numbers ----

constexpr Int64 kMinDay = -693593;    // 0001-01-01
constexpr Int64 kMaxDay = 2958465;    // 9999-12-31
constexpr Int64 kEpochShift = 25569;  // 1970-01-01 as a day number since 1899-12-30

// Division that rounds toward negative infinity for any signs. For example, FloorDiv(-7, 2) gives
// -3 from the truncating division, and the remainder -1 with mixed signs takes one more off,
// giving -4.
Int64 FloorDiv(Int64 a, Int64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Proleptic Gregorian civil date <-> days since 1970-01-01 (era-based, exact for every year).
Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the end of its year.
  y -= m <= 2;
  // Each 400-year era has 146097 days. Subtracting 399 first makes the division floor for negative
  // years.
  const Int64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Day of the year counted from March 1. (153 * mp + 2) / 5 is the number of days in the months
  // before month mp: 0 for March, 31 for April, 306 for January.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + Int64(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same March-based year and 400-year eras.
void CivilFromDays(Int64 z, Int64& y, unsigned& m, unsigned& d) {
  z += 719468;
  const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Year of the era. The corrections remove the leap days that have already passed, so that the
  // last day of a leap year does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // Months 10 and 11 of the March-based year are January and February. The year after them is one
  // higher on the next line.
  m = mp < 10 ? mp + 3 : mp - 9;
  y = Int64(yoe) + era * 400 + (m <= 2);
}

// A value split into its day number and the milliseconds of its time of day.
struct Split {
  // Days since 1899-12-30. For negative values it is truncated toward zero.
  Int64 day = 0;
  // Always 0 .. MSecsPerDay-1, whatever the sign of the value.
  Int64 msOfDay = 0;
  // False for NaN, infinities and days outside kMinDay .. kMaxDay. Callers then use zero fields or
  // raise an error.
  bool valid = false;
};

Split SplitValue(TDateTime value) {
  Split s;
  // The magnitude test runs before the cast, so that the conversion to Int64 cannot overflow. The
  // limit lies just above kMaxDay.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return s;
  // Rounding to whole milliseconds keeps binary fractions such as 0.1 day from decoding one
  // millisecond short.
  const Int64 total = static_cast<Int64>(std::round(value * double(MSecsPerDay)));
  s.day = total / MSecsPerDay;  // toward zero: the encoding is sign-magnitude around day 0
  // Example: -1.25 gives total -108000000, day -1 and msOfDay 21600000, which is 06:00 on the day
  // before day 0. A value between -1 and 0 splits the same way as its positive counterpart.
  s.msOfDay = (total < 0 ? -total : total) % MSecsPerDay;
  s.valid = s.day >= kMinDay && s.day <= kMaxDay;
  return s;
}

// The inverse of SplitValue. A negative day subtracts the time, so Combine(-1, 21600000) gives
// -1.25.
TDateTime Combine(Int64 day, Int64 msOfDay) {
  const double time = double(msOfDay) / double(MSecsPerDay);
  return day >= 0 ? double(day) + time : double(day) - time;
}

// Milliseconds on a straight time line, where the encoding's sign flip is undone.
Int64 ToTimeLine(const Split& s) { return s.day * MSecsPerDay + s.msOfDay; }

// Takes a millisecond line position back to the encoding. Floor division picks the calendar day:
// -64800000 gives day -1 at 06:00, the same point that -1.25 split into.
TDateTime FromTimeLine(Int64 t) {
  const Int64 day = FloorDiv(t, MSecsPerDay);
  if (day < kMinDay || day > kMaxDay) throw EConvertError(u"Date-time value out of range");
  return Combine(day, t - day * MSecsPerDay);
}

Split CheckedSplit(TDateTime value) {
  const Split s = SplitValue(value);
  if (!s.valid) throw EConvertError(u"Invalid date-time value");
  return s;
}

// Adds count * unitMs milliseconds on the straight time line. An overflow in either the product or
// the sum is reported as out of range, just like a result outside the valid days.
TDateTime Shift(TDateTime value, Int64 count, Int64 unitMs) {
  const Split s = CheckedSplit(value);
  Int64 delta = 0;
  Int64 t = 0;
  if (__builtin_mul_overflow(count, unitMs, &delta) || __builtin_add_overflow(ToTimeLine(s), delta, &t))
    throw EConvertError(u"Date-time value out of range");
  return FromTimeLine(t);
}

struct Fields {
  // All fields stay 0 when the split value was invalid.
  Word year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  Word dayOfWeek = 0;  // 1 = Sunday
};

// Day 0 (1899-12-30) was a Saturday.
Word DayOfWeekOfDay(Int64 day) { return Word(day + 6 - FloorDiv(day + 6, 7) * 7 + 1); }

Fields FieldsOf(const Split& s) {
  Fields f;
  if (s.valid) {
    Int64 y;
    unsigned m, d;
    // CivilFromDays counts from 1970-01-01, so the 1899-based day is shifted first.
    CivilFromDays(s.day - kEpochShift, y, m, d);
    f.year = Word(y);
    f.month = Word(m);
    f.day = Word(d);
    f.dayOfWeek = DayOfWeekOfDay(s.day);
    Int64 ms = s.msOfDay;
    f.msec = Word(ms % 1000);
    ms /= 1000;
    f.second = Word(ms % 60);
    ms /= 60;
    f.minute = Word(ms % 60);
    f.hour = Word(ms / 60);
  }
  return f;
}

// ---- formatting ----

Char AsciiUpper(Char c) { return c >= u'a' && c <= u'z' ? Char(c - 32) : c; }

// Requires pos <= s.size(), otherwise the unsigned subtraction wraps. Letters are compared in
// ASCII upper case only.
bool StartsWithNoCase(StringView s, size_t pos, std::u16string_view what) {
  if (s.size() - pos < what.size()) return false;
  for (size_t i = 0; i < what.size(); ++i)
    if (AsciiUpper(s[pos + i]) != AsciiUpper(what[i])) return false;
  return true;
}

// Writes the decimal digits, with leading zeros up to minDigits. For example, 7 with minDigits 2
// gives "07", and 2024 with 2 gives "2024" unchanged.
void AppendNumber(String& out, unsigned value, int minDigits) {
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  for (int n = int(r.ptr - buf); n < minDigits; ++n) out += u'0';
  out.append(buf, r.ptr);
}

// True when an hour at `pos` is followed by a 12-hour marker before the next hour.
bool UsesTwelveHourClock(StringView format, size_t pos) {
  // Text inside quotes is skipped, so that a quoted "am" does not switch the hour to 12-hour form.
  Char quote = 0;
  for (size_t i = pos; i < format.size(); ++i) {
    const Char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'a' || c == u'A') {
      return StartsWithNoCase(format, i, u"am/pm") || StartsWithNoCase(format, i, u"a/p") ||
             StartsWithNoCase(format, i, u"ampm");
    } else if (c == u'h' || c == u'H') {
      // The next hour token ends the search, so a marker belongs only to the hour before it.
      return false;
    }
  }
  return false;
}

// Nested formats (ddddd, c, t, tt inside the settings' own formats) stop here, so that settings
// naming themselves cannot recurse forever.
constexpr int kMaxNesting = 2;

void AppendFormat(String& out, StringView format, const Fields& f, bool hasTime, const TFormatSettings& fs,
                  int level) {
  // Beyond the nesting limit the nested format writes nothing.
  if (level > kMaxNesting) return;
  Char lastToken = 0;
  bool markerSinceHour = false;  // some locales put the AM/PM marker before the hour
  size_t i = 0;
  while (i < format.size()) {
    const Char c = format[i];
    // Letters are compared in upper case, and each run of one letter is read as one token whose
    // length is count.
    Char token = AsciiUpper(c);
    size_t count = 1;
    if (token >= u'A' && token <= u'Z') {
      while (i + count < format.size() && AsciiUpper(format[i + count]) == token) ++count;
      // A run of M right after an hour token means minutes. lastToken changes only on letters, so
      // in "hh:mm" the colon does not break the link and "mm" becomes minutes.
      if (token == u'M' && lastToken == u'H') token = u'N';
      lastToken = token;
    }
    switch (token) {
      case u'Y':
        // One or two Y write the last two digits of the year; three or more write at least four
        // digits.
        if (count <= 2)
          AppendNumber(out, f.year % 100, 2);
        else
          AppendNumber(out, f.year, 4);
        break;
      case u'M':
        // M and MM write the month number, padded to 1 or 2 digits. MMM writes the short month
        // name, and four or more write the long one.
        if (count <= 2)
          AppendNumber(out, f.month, int(count));
        else if (count == 3)
          out += fs.ShortMonthNames[f.month - 1u];
        else
          out += fs.LongMonthNames[f.month - 1u];
        break;
      case u'D':
        // Three or four D write day names, indexed by dayOfWeek with 1 = Sunday. ddddd and dddddd
        // expand the settings' short and long date formats.
        if (count <= 2)
          AppendNumber(out, f.day, int(count));
        else if (count == 3)
          out += fs.ShortDayNames[f.dayOfWeek - 1u];
        else if (count == 4)
          out += fs.LongDayNames[f.dayOfWeek - 1u];
        else if (count == 5)
          AppendFormat(out, fs.ShortDateFormat, f, hasTime, fs, level + 1);
        else
          AppendFormat(out, fs.LongDateFormat, f, hasTime, fs, level + 1);
        break;
      case u'H': {
        unsigned h = f.hour;
        // The hour is in 12-hour form when a marker came since the previous hour or comes before
        // the next one. 0 becomes 12 and 13 .. 23 become 1 .. 11.
        if (markerSinceHour || UsesTwelveHourClock(format, i + count))
          h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        markerSinceHour = false;
        AppendNumber(out, h, count >= 2 ? 2 : 1);
        break;
      }
      case u'N':
        AppendNumber(out, f.minute, count >= 2 ? 2 : 1);
        break;
      case u'S':
        AppendNumber(out, f.second, count >= 2 ? 2 : 1);
        break;
      case u'Z':
        // One or two Z pad to that many digits, and three or more pad to 3, so 5 ms prints as "5",
        // "05" or "005".
        AppendNumber(out, f.msec, count >= 3 ? 3 : int(count));
        break;
      case u'T':
        // A single T expands the short time format; longer runs expand the long time format.
        AppendFormat(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, f, hasTime, fs, level + 1);
        break;
      case u'C':
        AppendFormat(out, fs.ShortDateFormat, f, hasTime, fs, level + 1);
        // The time part of c is left out when the time is exactly midnight, as decided by
        // FormatValue.
        if (hasTime) {
          out += u' ';
          AppendFormat(out, fs.LongTimeFormat, f, hasTime, fs, level + 1);
        }
        break;
      case u'A': {
        const bool pm = f.hour >= 12;
        if (StartsWithNoCase(format, i, u"am/pm")) {
          // Copies "am" or "pm" from the format itself, so the format's letter case is kept. For a
          // PM hour it skips the three characters "am/".
          out.append(format.substr(pm ? i + 3 : i, 2));
          count = 5;
          markerSinceHour = true;
        } else if (StartsWithNoCase(format, i, u"a/p")) {
          // Writes the format's own 'a' or 'p' character.
          out += format[pm ? i + 2 : i];
          count = 3;
          markerSinceHour = true;
        } else if (StartsWithNoCase(format, i, u"ampm")) {
          out += pm ? fs.TimePMString : fs.TimeAMString;
          count = 4;
          markerSinceHour = true;
        } else {
          // An A that starts no marker is written as a literal letter, and only that one character
          // is consumed.
          out += c;
          count = 1;
        }
        break;
      }
      case u'/':
        out += fs.DateSeparator;
        break;
      case u':':
        out += fs.TimeSeparator;
        break;
      case u'\'':
      case u'"': {
        // Quoted text is copied without its quotes. An unclosed quote runs to the end of the
        // format, and then count takes i past the end, which ends the loop.
        const size_t close = format.find(c, i + 1);
        const size_t stop = close == StringView::npos ? format.size() : close;
        out.append(format.substr(i + 1, stop - i - 1));
        count = stop - i + 1;
        break;
      }
      default:
        // Any other letter run or single character is copied as it is.
        out.append(format.substr(i, count));
        break;
    }
    i += count;
  }
}

String FormatValue(StringView format, TDateTime value, const TFormatSettings& fs) {
  const Split s = CheckedSplit(value);
  String out;
  // An empty format means "c". hasTime is false only at exactly midnight.
  AppendFormat(out, format.empty() ? StringView(u"c") : format, FieldsOf(s), s.msOfDay != 0, fs, 0);
  return out;
}

// ---- parsing ----

int CurrentYear() {
  // Falls back to 2000 when the clock gives a value that decodes to year 0.
  const int year = YearOf(Clock().Now());
  return year > 0 ? year : 2000;
}

enum class DateOrder { DMY, MDY, YMD };

// The first D, M or Y letter of the short date format decides the field order. A format without
// any of them reads as month-first.
DateOrder OrderOf(StringView shortDateFormat) {
  for (Char c : shortDateFormat) {
    switch (AsciiUpper(c)) {
      case u'D':
        return DateOrder::DMY;
      case u'M':
        return DateOrder::MDY;
      case u'Y':
        return DateOrder::YMD;
      default:
        break;
    }
  }
  return DateOrder::MDY;
}

class Scanner {
 public:
  Scanner(StringView s, const TFormatSettings& fs) : FText(s), FSettings(fs) {}

  bool AtEnd() {
    SkipBlanks();
    return FPos == FText.size();
  }
  size_t Pos() const { return FPos; }
  void SetPos(size_t pos) { FPos = pos; }

  // Locale libraries write no-break spaces between a time and its AM/PM marker and people paste
  // them between date and time: they read as the blanks they look like.
  void SkipBlanks() {
    while (FPos < FText.size() && (IsBlankChar(FText[FPos]) || FText[FPos] == u'\t')) ++FPos;
  }

  // One to four digits; `digits` tells how many were read. A longer run is no field at all.
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9') {
      // On failure the digits already read stay consumed. Date and Time restore their start
      // position themselves.
      if (++digits > 4) return false;
      value = value * 10 + (FText[FPos++] - u'0');
    }
    return digits > 0;
  }

  bool Separator(Char sep) {
    const size_t start = FPos;
    SkipBlanks();
    // A blank separator matches any run of one or more blanks or tabs.
    if (sep == u' ') return FPos > start;
    if (FPos < FText.size() && FText[FPos] == sep) {
      ++FPos;
      return true;
    }
    // A failed separator gives back the blanks it skipped, so that the next reader starts where
    // this one began.
    FPos = start;
    return false;
  }

  bool Text(StringView word) {
    SkipBlanks();
    // An empty word never matches; otherwise an empty AM or PM setting would match everywhere.
    if (word.empty() || !StartsWithNoCase(FText, FPos, word)) return false;
    FPos += word.size();
    return true;
  }

  // 0 for an AM marker, 12 for a PM marker, -1 for none.
  int AmPm() {
    const String& am = FSettings.TimeAMString;
    const String& pm = FSettings.TimePMString;
    // The longer text first, so that a marker that starts another is not taken for it.
    if (am.size() >= pm.size()) {
      if (Text(am)) return 0;
      if (Text(pm)) return 12;
    } else {
      if (Text(pm)) return 12;
      if (Text(am)) return 0;
    }
    // The English markers are accepted as well, in any letter case, after the locale's own.
    if (Text(u"AM")) return 0;
    if (Text(u"PM")) return 12;
    return -1;
  }

  bool Date(TDateTime& value) {
    const size_t start = FPos;
    int n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    int parts = 0;
    // At least "number separator number" must be present; otherwise nothing is consumed.
    if (!Number(n[0], len[0]) || !Separator(FSettings.DateSeparator) || !Number(n[1], len[1])) {
      FPos = start;
      return false;
    }
    parts = 2;
    const size_t afterTwo = FPos;
    if (Separator(FSettings.DateSeparator)) {
      if (Number(n[2], len[2])) {
        parts = 3;
        Separator(FSettings.DateSeparator);  // "2014. 05. 06." style trailing separator
      } else {
        // A separator with no number after it is left unread, so AtEnd or Time can deal with it.
        FPos = afterTwo;
      }
    }
    int year = 0, month = 0, day = 0, yearDigits = 4;
    const DateOrder order = OrderOf(FSettings.ShortDateFormat);
    // With only two numbers the year is the current one. YMD formats are read month-first here,
    // just like MDY.
    if (parts == 2) {
      year = CurrentYear();
      if (order == DateOrder::DMY) {
        day = n[0];
        month = n[1];
      } else {
        month = n[0];
        day = n[1];
      }
    } else {
      switch (order) {
        case DateOrder::DMY:
          day = n[0];
          month = n[1];
          year = n[2];
          yearDigits = len[2];
          break;
        case DateOrder::MDY:
          month = n[0];
          day = n[1];
          year = n[2];
          yearDigits = len[2];
          break;
        case DateOrder::YMD:
          year = n[0];
          month = n[1];
          day = n[2];
          yearDigits = len[0];
          break;
      }
      // A one- or two-digit year is expanded through the century window; three or four digits are
      // taken as the year itself.
      if (yearDigits <= 2) year = ExpandTwoDigitYear(year);
    }
    if (!TryEncodeDate(Word(year), Word(month), Word(day), value)) {
      FPos = start;
      return false;
    }
    return true;
  }

  bool Time(TDateTime& value) {
    const size_t start = FPos;
    // The AM/PM marker may come before the hour, as some locales write it, or after the last
    // number.
    int base = AmPm();
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    bool ok = Number(hour, digits);
    if (ok && Separator(FSettings.TimeSeparator)) {
      ok = Number(minute, digits);
      if (ok && Separator(FSettings.TimeSeparator)) {
        ok = Number(second, digits);
        // The decimal separator must directly follow the seconds, with no blank before it.
        if (ok && FPos < FText.size() && FText[FPos] == FSettings.DecimalSeparator) {
          ++FPos;
          ok = Fraction(msec);
        }
      }
    }
    if (ok && base < 0) base = AmPm();
    if (ok && base >= 0) {
      // With a marker the hour must be 1 .. 12, and 12 stands for 0. So "12:30 AM" gives 00:30,
      // "12 PM" gives 12:00 and "1 PM" gives 13:00.
      if (hour == 0 || hour > 12)
        ok = false;
      else
        hour = (hour == 12 ? 0 : hour) + base;
    }
    if (!ok || !TryEncodeTime(Word(hour), Word(minute), Word(second), Word(msec), value)) {
      FPos = start;
      return false;
    }
    return true;
  }

 private:
  // Digits after the decimal separator of the seconds, as a fraction of a second.
  bool Fraction(int& msec) {
    int digits = 0;
    msec = 0;
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9') {
      if (++digits > 3) return false;
      msec = msec * 10 + (FText[FPos++] - u'0');
    }
    // Scales one to three digits to milliseconds: "5" gives 500 and "25" gives 250. Four or more
    // digits fail.
    for (int d = digits; d < 3; ++d) msec *= 10;
    return digits > 0;
  }

  // Example: in 2024 with a window of 50 the pivot is 1974, so 30 becomes 2030 and 80 becomes
  // 1980. With a window of 0, every year is put in the pivot's own century, 20xx.
  int ExpandTwoDigitYear(int year) const {
    const int window = FSettings.TwoDigitYearCenturyWindow;
    const int pivot = CurrentYear() - window;
    int century = pivot / 100 * 100;
    if (window > 0 && year < pivot % 100) century += 100;
    return century + year;
  }

  StringView FText;
  const TFormatSettings& FSettings;
  size_t FPos = 0;
};

bool ParseDate(StringView s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc(s, fs);
  TDateTime v = 0;
  // value is written only on full success, and trailing blanks are allowed.
  if (!sc.Date(v) || !sc.AtEnd()) return false;
  value = v;
  return true;
}

bool ParseTime(StringView s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc(s, fs);
  TDateTime v = 0;
  if (!sc.Time(v) || !sc.AtEnd()) return false;
  value = v;
  return true;
}

bool ParseDateTime(StringView s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc(s, fs);
  TDateTime date = 0;
  if (sc.Date(date)) {
    if (sc.AtEnd()) {
      value = date;
      return true;
    }
    TDateTime time = 0;
    if (sc.Time(time) && sc.AtEnd()) {
      // The date's sign decides whether the time is added or subtracted, the same way as in
      // TryEncodeDateTime.
      value = date >= 0 ? date + time : date - time;
      return true;
    }
  }
  // Falls back to a time with no date, such as "14:30".
  return ParseTime(s, value, fs);
}

[[noreturn]] void RaiseNot(StringView s, std::u16string_view what) {
  throw EConvertError(u"'" + String(s) + u"' is not a valid " + String(what));
}

}  // namespace

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  static constexpr Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An invalid month gives 0, so TryEncodeDate rejects any day.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// An invalid value decodes to month 0 and so gives 0.
Word DaysInMonth(TDateTime value) {
  Word y, m, d;
  DecodeDate(value, y, m, d);
  return DaysInAMonth(y, m);
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  // Example: 1970-01-01 gives 0 days since 1970, plus 25569, so the value is 25569.0.
  date = double(DaysFromCivil(year, month, day) + kEpochShift);
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError(u"Invalid argument to date encode");
  return d;
}

bool TryEncodeTime(Word hour, Word minute, Word second, Word msec, TDateTime& time) {
  if (hour > 23 || minute > 59 || second > 59 || msec > 999) return false;
  // The time as a fraction of a day; for example, 12:00:00.000 gives 0.5.
  time = double(((Int64(hour) * 60 + minute) * 60 + second) * 1000 + msec) / double(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(Word hour, Word minute, Word second, Word msec) {
  TDateTime t = 0;
  if (!TryEncodeTime(hour, minute, second, msec, t)) throw EConvertError(u"Invalid argument to time encode");
  return t;
}

bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word minute, Word second, Word msec,
                       TDateTime& value) {
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time))
    return false;
  // Before 1899-12-30 the time is subtracted: 1899-12-29 06:00 gives -1 - 0.25 = -1.25.
  value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word minute, Word second, Word msec) {
  TDateTime v = 0;
  if (!TryEncodeDateTime(year, month, day, hour, minute, second, msec, v))
    throw EConvertError(u"Invalid argument to date-time encode");
  return v;
}

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day) {
  // An invalid value gives zeros rather than raising an error.
  const Fields f = FieldsOf(SplitValue(value));
  year = f.year;
  month = f.month;
  day = f.day;
}

void DecodeTime(TDateTime value, Word& hour, Word& minute, Word& second, Word& msec) {
  const Fields f = FieldsOf(SplitValue(value));
  hour = f.hour;
  minute = f.minute;
  second = f.second;
  msec = f.msec;
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& minute,
                    Word& second, Word& msec) {
  const Fields f = FieldsOf(SplitValue(value));
  year = f.year;
  month = f.month;
  day = f.day;
  hour = f.hour;
  minute = f.minute;
  second = f.second;
  msec = f.msec;
}

Word DayOfWeek(TDateTime value) { return FieldsOf(SplitValue(value)).dayOfWeek; }

Word DayOfTheWeek(TDateTime value) {
  const Word d = DayOfWeek(value);
  // Turns 1 = Sunday into ISO numbering with 1 = Monday and 7 = Sunday; 0 stays 0 for an invalid
  // value.
  return d == 0 ? 0 : (d == 1 ? 7 : d - 1);
}

Word WeekOfTheYear(TDateTime value) {
  Word year = 0;
  return WeekOfTheYear(value, year);
}

// The ISO week, and in year the ISO week-year, which can differ from the calendar year near
// January 1.
Word WeekOfTheYear(TDateTime value, Word& year) {
  year = 0;
  const Split s = SplitValue(value);
  if (!s.valid) return 0;
  // The Thursday of the value's week; it lies inside the valid range even at both of its ends
  // (0001-01-01 is a Monday, 9999-12-31 a Friday).
  const Word sundayFirst = DayOfWeekOfDay(s.day);
  const Int64 iso = sundayFirst == 1 ? 7 : sundayFirst - 1;
  const Int64 thursday = s.day - iso + 4;
  Int64 y;
  unsigned m, d;
  CivilFromDays(thursday - kEpochShift, y, m, d);
  year = Word(y);
  // Example: 2021-01-01 is a Friday, so its Thursday is 2020-12-31, which is day 365 counted from
  // 0. Week 365 / 7 + 1 = 53 of 2020.
  const Int64 dayOfYear = thursday - kEpochShift - DaysFromCivil(y, 1, 1);
  return Word(dayOfYear / 7 + 1);
}

TDateTime DateOf(TDateTime value) {
  const Split s = SplitValue(value);
  // The day is truncated toward zero, so -1.25 gives -1.0, and TimeOf gives the 0.25 that goes
  // with it.
  return s.valid ? double(s.day) : 0.0;
}

TDateTime TimeOf(TDateTime value) {
  const Split s = SplitValue(value);
  return s.valid ? double(s.msOfDay) / double(MSecsPerDay) : 0.0;
}

Word YearOf(TDateTime value) { return FieldsOf(SplitValue(value)).year; }
Word MonthOf(TDateTime value) { return FieldsOf(SplitValue(value)).month; }
Word DayOf(TDateTime value) { return FieldsOf(SplitValue(value)).day; }
Word HourOf(TDateTime value) { return FieldsOf(SplitValue(value)).hour; }
Word MinuteOf(TDateTime value) { return FieldsOf(SplitValue(value)).minute; }
Word SecondOf(TDateTime value) { return FieldsOf(SplitValue(value)).second; }
Word MilliSecondOf(TDateTime value) { return FieldsOf(SplitValue(value)).msec; }

TDateTime IncDay(TDateTime value, Integer days) { return Shift(value, days, MSecsPerDay); }
TDateTime IncHour(TDateTime value, Int64 hours) { return Shift(value, hours, 3600000); }
TDateTime IncMinute(TDateTime value, Int64 minutes) { return Shift(value, minutes, 60000); }
TDateTime IncSecond(TDateTime value, Int64 seconds) { return Shift(value, seconds, 1000); }
TDateTime IncMilliSecond(TDateTime value, Int64 msecs) { return Shift(value, msecs, 1); }

TDateTime IncMonth(TDateTime value, Integer months) {
  const Split s = CheckedSplit(value);
  const Fields f = FieldsOf(s);
  // Months counted from year 0. FloorDiv carries negative steps across years correctly: January
  // 2024 minus one month gives December 2023.
  const Int64 monthIndex = Int64(f.year) * 12 + (f.month - 1) + months;
  const Int64 year = FloorDiv(monthIndex, 12);
  const Word month = Word(monthIndex - year * 12 + 1);
  if (year < 1 || year > 9999) throw EConvertError(u"Date-time value out of range");
  // The day is clamped to the target month: 2024-01-31 plus one month gives 2024-02-29. The time
  // of day is kept.
  const Word day = std::min<Word>(f.day, DaysInAMonth(Word(year), month));
  return Combine(DaysFromCivil(year, month, day) + kEpochShift, s.msOfDay);
}

String FormatDateTime(StringView format, TDateTime value) {
  return FormatValue(format, value, DefaultFormatSettings());
}
String FormatDateTime(StringView format, TDateTime value, const TFormatSettings& fs) {
  return FormatValue(format, value, fs);
}
// ddddd is the short date format, tt the long time format, and c the short date plus the long time
// unless the time is midnight.
String DateToStr(TDateTime value) { return FormatValue(u"ddddd", value, DefaultFormatSettings()); }
String DateToStr(TDateTime value, const TFormatSettings& fs) { return FormatValue(u"ddddd", value, fs); }
String TimeToStr(TDateTime value) { return FormatValue(u"tt", value, DefaultFormatSettings()); }
String TimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatValue(u"tt", value, fs); }
String DateTimeToStr(TDateTime value) { return FormatValue(u"c", value, DefaultFormatSettings()); }
String DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatValue(u"c", value, fs); }

bool TryStrToDate(StringView s, TDateTime& value) { return ParseDate(s, value, DefaultFormatSettings()); }
bool TryStrToDate(StringView s, TDateTime& value, const TFormatSettings& fs) {
  return ParseDate(s, value, fs);
}
bool TryStrToTime(StringView s, TDateTime& value) { return ParseTime(s, value, DefaultFormatSettings()); }
bool TryStrToTime(StringView s, TDateTime& value, const TFormatSettings& fs) {
  return ParseTime(s, value, fs);
}
bool TryStrToDateTime(StringView s, TDateTime& value) {
  return ParseDateTime(s, value, DefaultFormatSettings());
}
bool TryStrToDateTime(StringView s, TDateTime& value, const TFormatSettings& fs) {
  return ParseDateTime(s, value, fs);
}

TDateTime StrToDate(StringView s) { return StrToDate(s, DefaultFormatSettings()); }
TDateTime StrToDate(StringView s, const TFormatSettings& fs) {
  TDateTime v = 0;
  // Raises EConvertError with the text quoted in the message.
  if (!ParseDate(s, v, fs)) RaiseNot(s, u"date");
  return v;
}
TDateTime StrToTime(StringView s) { return StrToTime(s, DefaultFormatSettings()); }
TDateTime StrToTime(StringView s, const TFormatSettings& fs) {
  TDateTime v = 0;
  if (!ParseTime(s, v, fs)) RaiseNot(s, u"time");
  return v;
}
TDateTime StrToDateTime(StringView s) { return StrToDateTime(s, DefaultFormatSettings()); }
TDateTime StrToDateTime(StringView s, const TFormatSettings& fs) {
  TDateTime v = 0;
  if (!ParseDateTime(s, v, fs)) RaiseNot(s, u"date and time");
  return v;
}

TDateTime StrToDateDef(StringView s, TDateTime defaultValue) {
  return StrToDateDef(s, defaultValue, DefaultFormatSettings());
}
TDateTime StrToDateDef(StringView s, TDateTime defaultValue, const TFormatSettings& fs) {
  TDateTime v = 0;
  // Any parse failure, including trailing text, returns defaultValue.
  return ParseDate(s, v, fs) ? v : defaultValue;
}
TDateTime StrToTimeDef(StringView s, TDateTime defaultValue) {
  return StrToTimeDef(s, defaultValue, DefaultFormatSettings());
}
TDateTime StrToTimeDef(StringView s, TDateTime defaultValue, const TFormatSettings& fs) {
  TDateTime v = 0;
  return ParseTime(s, v, fs) ? v : defaultValue;
}
TDateTime StrToDateTimeDef(StringView s, TDateTime defaultValue) {
  return StrToDateTimeDef(s, defaultValue, DefaultFormatSettings());
}
TDateTime StrToDateTimeDef(StringView s, TDateTime defaultValue, const TFormatSettings& fs) {
  TDateTime v = 0;
  return ParseDateTime(s, v, fs) ? v : defaultValue;
}

}  // namespace hv
