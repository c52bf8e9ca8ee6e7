#pragma once
// Date and time texts that the program stores (locale-independent), file-name stamps, durations
// of work as hours, minutes and seconds, and small day computations.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>

namespace hv {

// Kinds of the stored and stamp texts.
inline constexpr uint8_t dtkDateTime = 0;
inline constexpr uint8_t dtkDate = 1;
inline constexpr uint8_t dtkTime = 2;

// Splits a millisecond count. Without AWrap every part is a total (AHours = all the hours);
// with AWrap each part is the remainder within the next larger unit (AHours 0..23), and AYears
// takes what is left. Remainders take the sign of the count. The whole 64-bit range is kept.
void MSecsToTimeParts(Int64 AMSecs, Int64& AYears, Int64& ADays, Int64& AHours, Int64& AMinutes,
                      Int64& ASeconds, Int64& AMilliseconds, bool AWrap);
// Total hours (at least two digits), minutes and seconds (two digits each), each followed by its
// unit word, the singular one for 0 and 1; trailing blanks and control characters dropped. With
// ":" for the hour and minute words and no second words: "07:05:09", "700:00:00".
String MSecsToDurationStr(Int64 AMSecs, const String& AHour, const String& AHours, const String& AMinute,
                          const String& AMinutes, const String& ASecond, const String& ASeconds);
// The span in milliseconds, rounded to the nearest, a tie to the even one.
Int64 DateTimeToMSecs(TDateTime ASpan);

// "yyyy-mm-dd hh:mm:ss", "yyyy-mm-dd" or "hh:mm:ss" whatever the locale; empty for another kind
// or a value that cannot be shown.
String DateTimeToStr_Invariant(uint8_t AKind, TDateTime ADateTime);
// "yyyymmddhhmmsszzz", "yyyymmdd" or "hhmmsszzz"; empty for another kind. Raises EConvertError
// for a value outside the date range.
String DateTimeToStr_FileStamp(uint8_t AKind, TDateTime ADateTime);
// Reads the stored texts back; for a date and time also the ISO form with "T" and a "+" offset
// (the offset is ignored). A date and time is read only when the whole text has that form
// ("yyyy-mm-dd hh:mm:ss", two digits to each part but the year's four). An empty or unreadable
// text gives 0.
TDateTime StrToDateTime_Invariant(const String& AText, uint8_t AKind);
// Reads the stored date and time only as it stands, "yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd hh:mm",
// with a blank or, as ISO 8601 writes it, a "T" between date and time (as people type it and other
// programs write it); 0 for any other text, one with an offset included.
TDateTime StrToDateTime_StoredExact(StringView AText);

TDateTime DateTime_GetDatePart(TDateTime ADateTime);  // whole days, toward zero
TDateTime DateTime_GetTimePart(TDateTime ADateTime);  // the fraction
Int64 DateTime_TruncDays(TDateTime ADateTime);
TDateTime DateTime_SubtractDays(Integer ADays, TDateTime ADateTime);
// The distance of the two whole-day numbers (each truncated toward zero first).
Integer DaysBetweenDates(TDateTime ADate1, TDateTime ADate2);
double DaysToHours(TDateTime ADays);

// The time sheet's date format: "ddddd" (the locale's short date), or "yyyy/mm/dd" when the
// short date shows a day or month name ("ddd" or "mmm" in any letter case).
String GetDateFormat_Numeric();
String GetTimeFormat_Numeric();      // "tt"
String GetDateTimeFormat_Numeric();  // the date format, a blank, "tt"

}  // namespace hv
