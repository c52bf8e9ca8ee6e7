/*
 * Builds the two fixed settings sets and keeps the process-wide default. Current holds a
 * function-local static filled once from ProcessFormatSettings. DefaultFormatSettings hands out a
 * reference to that object, and SetDefaultFormatSettings overwrites it in place, so references
 * taken earlier see the new values.
 */
#include "platform/rtl/FormatSettings.h"

#include "platform/rtl/LocaleFormat.h"

namespace hv {

namespace {

void SetEnglishNames(TFormatSettings& fs) {
  // Month arrays run from January and day arrays from Sunday, matching the index order that
  // TFormatSettings documents for its name arrays.
  fs.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  fs.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
  fs.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  fs.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
}

// Taken from the process locale on first use; the US-like set stands in for C and POSIX.
TFormatSettings& Current() {
  // Initialised on the first call only, so a later change of the process locale does not reach it;
  // only SetDefaultFormatSettings changes it.
  static TFormatSettings fs = ProcessFormatSettings();
  return fs;
}

}  // namespace

TFormatSettings UsFormatSettings() {
  TFormatSettings fs;
  fs.CurrencyString = u"$";
  fs.CurrencyFormat = 0;
  fs.NegCurrFormat = 0;
  fs.CurrencyDecimals = 2;
  fs.ThousandSeparator = u',';
  fs.DecimalSeparator = u'.';
  fs.DateSeparator = u'/';
  fs.TimeSeparator = u':';
  fs.ListSeparator = u',';
  fs.ShortDateFormat = u"M/d/yyyy";
  fs.LongDateFormat = u"dddd, MMMM d, yyyy";
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  // The AMPM marker after the hour makes these 12-hour formats that show TimeAMString or
  // TimePMString.
  fs.ShortTimeFormat = u"h:mm AMPM";
  fs.LongTimeFormat = u"h:mm:ss AMPM";
  SetEnglishNames(fs);
  fs.TwoDigitYearCenturyWindow = 50;
  return fs;
}

TFormatSettings GermanFormatSettings() {
  TFormatSettings fs;
  fs.CurrencyString = u"\u20AC";
  fs.CurrencyFormat = 3;
  fs.NegCurrFormat = 8;
  fs.CurrencyDecimals = 2;
  fs.ThousandSeparator = u'.';
  fs.DecimalSeparator = u',';
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u':';
  fs.ListSeparator = u';';
  fs.ShortDateFormat = u"dd.MM.yyyy";
  fs.LongDateFormat = u"dddd, d. MMMM yyyy";
  // Empty AM/PM texts go with the 24-hour hh formats below.
  fs.TimeAMString = u"";
  fs.TimePMString = u"";
  fs.ShortTimeFormat = u"hh:mm";
  fs.LongTimeFormat = u"hh:mm:ss";
  fs.ShortMonthNames = {u"Jan", u"Feb", u"M\u00E4r", u"Apr", u"Mai", u"Jun",
                        u"Jul", u"Aug", u"Sep",      u"Okt", u"Nov", u"Dez"};
  fs.LongMonthNames = {u"Januar", u"Februar", u"M\u00E4rz",  u"April",   u"Mai",      u"Juni",
                       u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
  fs.ShortDayNames = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
  fs.LongDayNames = {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"};
  fs.TwoDigitYearCenturyWindow = 50;
  return fs;
}

const TFormatSettings& DefaultFormatSettings() { return Current(); }

// Assigns into the existing static instead of replacing it, so the reference from
// DefaultFormatSettings stays valid.
void SetDefaultFormatSettings(const TFormatSettings& fs) { Current() = fs; }

}  // namespace hv
