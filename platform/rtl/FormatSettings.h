#pragma once
// Locale format settings in the letters the program formats with (d m y h n s, AM/PM, ...).

#include "platform/rtl/RtlTypes.h"

#include <array>

namespace hv {

struct TFormatSettings {
  String CurrencyString;
  uint8_t CurrencyFormat = 0;
  uint8_t NegCurrFormat = 0;
  uint8_t CurrencyDecimals = 2;
  Char ThousandSeparator = u',';
  Char DecimalSeparator = u'.';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  String ShortDateFormat;
  String LongDateFormat;
  String TimeAMString;
  String TimePMString;
  String ShortTimeFormat;
  String LongTimeFormat;
  std::array<String, 12> ShortMonthNames;  // January first
  std::array<String, 12> LongMonthNames;
  std::array<String, 7> ShortDayNames;  // Sunday first
  std::array<String, 7> LongDayNames;
  uint16_t TwoDigitYearCenturyWindow = 50;
};

}  // namespace hv

namespace hv {

// A US-like and a German-like set, for tests and as the fallback when the locale gives nothing.
TFormatSettings UsFormatSettings();
TFormatSettings GermanFormatSettings();

// The process-wide settings that platform routines use when they are given none. Built once from
// the process locale on first use; tests replace it.
const TFormatSettings& DefaultFormatSettings();
void SetDefaultFormatSettings(const TFormatSettings& fs);

}  // namespace hv
