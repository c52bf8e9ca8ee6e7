#include "base/UvrDateTime.h"

#include "base/UvrSysDeclars.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace hv {

namespace {

TFormatSettings WithFormats(Char dateSep, const char16_t* shortDate, Char timeSep,
                            const char16_t* shortTime) {
  TFormatSettings fs = LibFormatSettings();
  fs.DateSeparator = dateSep;
  fs.ShortDateFormat = shortDate;
  fs.TimeSeparator = timeSep;
  fs.ShortTimeFormat = shortTime;
  return fs;
}

// Built on first use from the start-up settings, which never change afterwards.
const TFormatSettings& StoredTextSettings() {
  static const TFormatSettings fs = WithFormats(u'-', u"yyyy-mm-dd", u':', u"hh:mm:ss");
  return fs;
}

const TFormatSettings& StampSettings() {
  static const TFormatSettings fs = WithFormats(u'-', u"yyyymmdd", u'_', u"hhmmsszzz");
  return fs;
}

// "yyyy-mm-dd hh:mm:ss", a "0" standing for any digit; and where the blank between date and time
// stands.
constexpr StringView kStoredDateTimePattern = u"0000-00-00 00:00:00";
constexpr size_t kStoredDateTimeGap = 10;
constexpr size_t kStoredDateTimeNoSeconds = 16;  // "yyyy-mm-dd hh:mm"

bool MatchesPattern(StringView s, StringView pattern) {
  if (s.size() != pattern.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (pattern[i] == u'0' ? s[i] < u'0' || s[i] > u'9' : s[i] != pattern[i]) return false;
  return true;
}

// The date and time of a text in the stored form, or in its ISO 8601 form ("T" between date and
// time, a positive offset of hours, hours and minutes, or hours, ":" and minutes, which is
// dropped), with a blank between them; false for a text of any other form.
bool StoredDateTimePart(StringView s, String& ADateTime) {
  const size_t length = kStoredDateTimePattern.size();
  if (s.size() < length) return false;
  const StringView offset = s.substr(length);
  if (!offset.empty() && !MatchesPattern(offset, u"+00") && !MatchesPattern(offset, u"+0000") &&
      !MatchesPattern(offset, u"+00:00"))
    return false;
  ADateTime.assign(s.substr(0, length));
  if (ADateTime[kStoredDateTimeGap] == u'T') ADateTime[kStoredDateTimeGap] = u' ';
  return MatchesPattern(ADateTime, kStoredDateTimePattern);
}

String ZeroPadded(Int64 value, size_t width) {
  String s = IntToStr(value);
  if (s.size() < width) s.insert(0, width - s.size(), u'0');
  return s;
}

}  // namespace

void MSecsToTimeParts(Int64 AMSecs, Int64& AYears, Int64& ADays, Int64& AHours, Int64& AMinutes,
                      Int64& ASeconds, Int64& AMilliseconds, bool AWrap) {
  const Int64 s = AMSecs / 1000, m = s / 60, h = m / 60, d = h / 24, y = d / 365;
  if (AWrap) {
    AMilliseconds = AMSecs % 1000;
    ASeconds = s % 60;
    AMinutes = m % 60;
    AHours = h % 24;
    ADays = d % 365;
  } else {
    AMilliseconds = AMSecs;
    ASeconds = s;
    AMinutes = m;
    AHours = h;
    ADays = d;
  }
  AYears = y;
}

String MSecsToDurationStr(Int64 AMSecs, const String& AHour, const String& AHours, const String& AMinute,
                          const String& AMinutes, const String& ASecond, const String& ASeconds) {
  Int64 years, days, hours, minutes, seconds, msecs;
  MSecsToTimeParts(AMSecs, years, days, hours, minutes, seconds, msecs, true);
  const Int64 totalHours = years * 8760 + days * 24 + hours;
  String s = ZeroPadded(totalHours, 2) + (totalHours <= 1 ? AHour : AHours);
  s += FormatFloat(u"00", double(minutes)) + (minutes <= 1 ? AMinute : AMinutes);
  s += FormatFloat(u"00", double(seconds)) + (seconds <= 1 ? ASecond : ASeconds);
  return TrimStrRight(s);
}

Int64 DateTimeToMSecs(TDateTime ASpan) { return Round(ASpan * 24 * 60 * 60 * 1000); }

String DateTimeToStr_Invariant(uint8_t AKind, TDateTime ADateTime) {
  const char16_t* format = AKind == dtkDateTime ? u"ddddd t"
                           : AKind == dtkDate   ? u"ddddd"
                           : AKind == dtkTime   ? u"t"
                                                : nullptr;
  if (!format) return {};
  try {
    return FormatDateTime(format, ADateTime, StoredTextSettings());
  } catch (const Exception&) {
    return {};
  }
}

String DateTimeToStr_FileStamp(uint8_t AKind, TDateTime ADateTime) {
  const char16_t* format = AKind == dtkDateTime ? u"dddddt"
                           : AKind == dtkDate   ? u"ddddd"
                           : AKind == dtkTime   ? u"t"
                                                : nullptr;
  return format ? FormatDateTime(format, ADateTime, StampSettings()) : String();
}

TDateTime StrToDateTime_Invariant(const String& AText, uint8_t AKind) {
  if (AText.empty()) return 0;
  TDateTime value = 0;
  bool ok;
  if (AKind == dtkDate) {
    ok = TryStrToDate(AText, value, StoredTextSettings());
  } else if (AKind == dtkTime) {
    ok = TryStrToTime(AText, value, StoredTextSettings());
  } else {
    // Only the whole stored form is read: a text that merely begins like one ("10+ hours", a
    // date without its time) is some other text, and reading its first part would turn it into
    // a date-time it never was.
    String text;
    ok = StoredDateTimePart(AText, text) && TryStrToDateTime(text, value, StoredTextSettings());
  }
  return ok ? value : 0;
}

TDateTime StrToDateTime_StoredExact(StringView AText) {
  String text(AText);
  // ISO 8601 puts a "T" where the stored form has its blank.
  if (text.size() > kStoredDateTimeGap && text[kStoredDateTimeGap] == u'T') text[kStoredDateTimeGap] = u' ';
  TDateTime value = 0;
  const bool shaped = MatchesPattern(text, kStoredDateTimePattern) ||
                      MatchesPattern(text, kStoredDateTimePattern.substr(0, kStoredDateTimeNoSeconds));
  return shaped && TryStrToDateTime(text, value, StoredTextSettings()) ? value : 0;
}

TDateTime DateTime_GetDatePart(TDateTime ADateTime) { return std::trunc(ADateTime); }
TDateTime DateTime_GetTimePart(TDateTime ADateTime) { return Frac(ADateTime); }
Int64 DateTime_TruncDays(TDateTime ADateTime) { return Trunc(ADateTime); }
TDateTime DateTime_SubtractDays(Integer ADays, TDateTime ADateTime) { return ADateTime - ADays; }

Integer DaysBetweenDates(TDateTime ADate1, TDateTime ADate2) {
  const Int64 d = DateTime_TruncDays(ADate1) - DateTime_TruncDays(ADate2);
  return static_cast<Integer>(d < 0 ? -d : d);
}

double DaysToHours(TDateTime ADays) { return ADays * 24; }

String GetDateFormat_Numeric() {
  const String shortDate = LowerCaseStr(LibFormatSettings().ShortDateFormat);
  if (shortDate.find(u"ddd") != String::npos || shortDate.find(u"mmm") != String::npos) return u"yyyy/mm/dd";
  return u"ddddd";
}

String GetTimeFormat_Numeric() { return u"tt"; }

String GetDateTimeFormat_Numeric() { return GetDateFormat_Numeric() + u" " + GetTimeFormat_Numeric(); }

}  // namespace hv
