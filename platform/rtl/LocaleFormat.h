#pragma once
// Format settings taken from a locale's own data (patterns, names, separators, currency).

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

#include <string>

namespace hv {

// A blank as a person sees one: the space, and the no-break spaces that locale patterns (and the
// spreadsheets that follow them) write where a space would break a value apart.
bool IsBlankChar(Char c);
// Whether a text holds nothing a person reads: blanks and control characters alone (line breaks,
// TAB), or nothing at all.
bool IsBlankText(StringView text);

// The settings of an ICU locale id such as "de_DE" or "en_US". Date and time patterns are turned
// into the program's format letters; the short date always shows four-digit years, so that dates
// written with it read back unchanged.
TFormatSettings FormatSettingsFromLocale(const std::string& localeId);

// The ICU id of the process locale (the date-and-time category, or the environment when the
// process never chose one), without encoding or modifier; empty for the C and POSIX locales.
std::string ProcessLocaleId();

// FormatSettingsFromLocale(ProcessLocaleId()), or the US-like set for the C and POSIX locales.
TFormatSettings ProcessFormatSettings();

// Turns an ICU date/time pattern into format letters (d m y h n s z, ddd/dddd names, AMPM).
// Literal text stays as it is, quoted where the formatter would read it as letters; a "/" or ":"
// stays unquoted only when it is the locale's own date or time separator, which it then stands
// for. No-break blanks become blanks. Fields the program cannot show (era, time zone, quarter,
// week) are left out with the text that joins them. `fourDigitYear` widens "yy" to "yyyy".
String IcuPatternToFormat(StringView pattern, Char dateSeparator, Char timeSeparator, bool fourDigitYear);

}  // namespace hv
