/*
 * Turns ICU locale data into TFormatSettings. ProcessLocaleId picks a locale id from LC_TIME or
 * the environment. FormatSettingsFromLocale starts from the US-like set and lets TakeNames,
 * TakeNumbers and TakeDatesAndTimes overwrite each value ICU supplies. Date and time patterns pass
 * through three steps. Tokenize splits a pattern into literal text and fields converted to the
 * program's letters. RemoveDroppedFields removes fields with no counterpart together with their
 * joining text. AppendLiteral quotes literal characters the formatter would read as letters. ICU
 * handles sit in unique_ptrs with closers, so every exit releases them.
 */
#include "platform/rtl/LocaleFormat.h"

#include <unicode/uchar.h>
#include <unicode/udat.h>
#include <unicode/unum.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <vector>

namespace hv {

// The ordinary space, U+00A0 no-break space and U+202F narrow no-break space.
bool IsBlankChar(Char c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F'; }

bool IsBlankText(StringView text) {
  // Control characters count as blank too; an empty text is blank, since all_of holds on no
  // elements.
  return std::all_of(text.begin(), text.end(), [](Char c) { return c < u' ' || IsBlankChar(c); });
}

namespace {

// ---- pattern conversion ----

struct PatternToken {
  bool field = false;
  // Set for a field with no counterpart, and by RemoveDroppedFields for the literal that goes with
  // it; every token so marked is erased.
  bool dropped = false;
  Char letter = 0;  // the ICU letter of a field
  String text;      // literal text, or the converted field
};

bool IsAsciiLetter(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsHourLetter(Char c) { return c == u'h' || c == u'H' || c == u'k' || c == u'K'; }

// The program's letters for one ICU field, or nothing for a field it cannot show.
String ConvertField(Char letter, size_t count, bool afterHour, bool fourDigitYear) {
  auto repeat = [](Char c, size_t n) { return String(n, c); };
  switch (letter) {
    case u'y':
    case u'Y':
    case u'u':
    case u'r':
      // Only exactly two letters with fourDigitYear off give yy; "y", "yyy" and "yyyy" all give
      // yyyy.
      return count == 2 && !fourDigitYear ? u"yy" : u"yyyy";
    case u'M':
    case u'L':
      // Up to four letters keep their count ("MM" -> MM, "MMMM" -> MMMM); five, the narrow form,
      // falls back to MMM.
      return repeat(u'M', count >= 5 ? 3 : std::min<size_t>(count, 4));
    case u'd':
      return repeat(u'd', std::min<size_t>(count, 2));
    case u'E':
      // Only exactly four letters give the long name dddd; one to three, five and six all give
      // ddd.
      return count == 4 ? u"dddd" : u"ddd";
    case u'c':
    case u'e':
      // One or two letters are the weekday as a number, which has no format letter.
      return count <= 2 ? String() : (count == 4 ? u"dddd" : u"ddd");
    case u'a':
    case u'b':
    case u'B':
      // Every day-period form becomes the one AMPM marker, which shows the settings' texts.
      return u"AMPM";
    case u'h':
    case u'H':
    case u'k':
    case u'K':
      // All four hour letters become h or hh, so the clock kind is lost here; in the format, the
      // hour is 12-hour only when an AMPM marker follows it.
      return repeat(u'h', std::min<size_t>(count, 2));
    case u'm':
      // The formatter reads m as minutes only right after an hour, so elsewhere the minutes become
      // n: "HH:mm" gives hh:mm, while "mm:ss" gives nn:ss.
      return repeat(afterHour ? u'm' : u'n', std::min<size_t>(count, 2));
    case u's':
      return repeat(u's', std::min<size_t>(count, 2));
    case u'S':
      // Fractional seconds of any length become milliseconds.
      return u"zzz";
    default:  // era, time zones, quarters, weeks, day of year, ...
      return String();
  }
}

std::vector<PatternToken> Tokenize(StringView pattern, bool fourDigitYear) {
  std::vector<PatternToken> tokens;
  // Consecutive literal characters collect in one token; a field starts a new token, so literal
  // tokens are never empty.
  auto literal = [&](Char c) {
    if (tokens.empty() || tokens.back().field) tokens.push_back({});
    tokens.back().text += c;
  };
  bool afterHour = false;
  for (size_t i = 0; i < pattern.size();) {
    const Char c = pattern[i];
    if (c == u'\'') {
      // Two quotes outside a quoted run stand for one literal quote.
      if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
        literal(u'\'');
        i += 2;
        continue;
      }
      // Inside quotes, a doubled quote is a literal quote and a single one ends the run; a run
      // without a closing quote reads to the end of the pattern.
      for (++i; i < pattern.size(); ++i) {
        if (pattern[i] == u'\'') {
          if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
            literal(u'\'');
            ++i;
          } else {
            break;
          }
        } else {
          literal(pattern[i]);
        }
      }
      // Steps over the closing quote, or past the end when there was none, which also ends the
      // outer loop.
      ++i;
    } else if (IsAsciiLetter(c)) {
      size_t count = 1;
      while (i + count < pattern.size() && pattern[i + count] == c) ++count;
      PatternToken t;
      t.field = true;
      t.letter = c;
      t.text = ConvertField(c, count, afterHour, fourDigitYear);
      t.dropped = t.text.empty();
      // Dropped fields leave afterHour as it was, so it tells whether the last kept field was an
      // hour.
      if (!t.dropped) afterHour = IsHourLetter(c);
      tokens.push_back(std::move(t));
      i += count;
    } else {
      literal(c);
      ++i;
    }
  }
  return tokens;
}

// A dropped field takes the text that joined it to its neighbour with it.
void RemoveDroppedFields(std::vector<PatternToken>& tokens) {
  // Drops the literal before a field that is last or followed by another field, otherwise the
  // literal after it. In "d MMM y G", the blank before the era goes, giving "d MMM yyyy"; in "QQQ,
  // d", the ", " after the quarter goes. A marked literal has only fields or ends as neighbours,
  // so the marking never spreads further.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].dropped) continue;
    const bool literalBefore = i > 0 && !tokens[i - 1].field;
    const bool literalAfter = i + 1 < tokens.size() && !tokens[i + 1].field;
    const bool last = i + 1 == tokens.size();
    if (literalBefore && (last || !literalAfter))
      tokens[i - 1].dropped = true;
    else if (literalAfter)
      tokens[i + 1].dropped = true;
  }
  std::erase_if(tokens, [](const PatternToken& t) { return t.dropped; });
}

// Characters the formatter would take for letters, separators or quotes.
bool NeedsQuoting(Char c) { return IsAsciiLetter(c) || c == u'/' || c == u':' || c == u'"' || c == u'\''; }

void AppendLiteral(String& out, StringView text, Char dateSeparator, Char timeSeparator) {
  String quoted;
  auto flush = [&] {
    if (quoted.empty()) return;
    // Double quotes, unless the run itself holds one, in which case single quotes are used.
    const Char q = quoted.find(u'"') == String::npos ? u'"' : u'\'';
    out += q;
    out += quoted;
    out += q;
    quoted.clear();
  };
  for (Char c : text) {
    if (IsBlankChar(c)) c = u' ';  // no-break blanks read back as blanks
    // A "/" or ":" stays bare only when it equals the settings' separator, since the formatter
    // shows the separator there. Any other, such as "/" when the date separator is ".", is quoted
    // to keep it as written.
    if ((c == u'/' && dateSeparator == u'/') || (c == u':' && timeSeparator == u':')) {
      flush();
      out += c;  // the separator placeholder, which shows the same character
    } else if (NeedsQuoting(c)) {
      quoted += c;
    } else {
      flush();
      out += c;
    }
  }
  flush();
}

bool IsDateNumberLetter(Char c) { return c == u'd' || c == u'M' || c == u'L' || c == u'y' || c == u'u'; }

// The first visible character of the text that follows the first field `isField` accepts and
// leads to another field: the separator the pattern uses between such fields.
Char SeparatorAfter(StringView pattern, bool (*isField)(Char), Char fallback) {
  // Year width does not matter here, only which tokens are fields and which are text.
  const std::vector<PatternToken> tokens = Tokenize(pattern, true);
  for (size_t i = 1; i + 1 < tokens.size(); ++i) {
    // Considers only a literal that lies between an accepted field and a following field; the
    // bounds of i exclude literals at either end.
    if (tokens[i].field || !tokens[i - 1].field || !isField(tokens[i - 1].letter)) continue;
    for (Char c : tokens[i].text) {
      if (IsBlankChar(c)) continue;
      // In "d 'de' MMMM", the first visible character after d is a letter, so the fallback is
      // kept.
      return u_isalpha(c) ? fallback : c;  // words between the fields are no separator
    }
    // A literal of only blanks makes the separator a plain space.
    return tokens[i].text.empty() ? fallback : u' ';
  }
  return fallback;
}

// ---- ICU access ----

struct DateFormatCloser {
  void operator()(UDateFormat* f) const { udat_close(f); }
};
struct NumberFormatCloser {
  void operator()(UNumberFormat* f) const { unum_close(f); }
};
using DateFormatPtr = std::unique_ptr<UDateFormat, DateFormatCloser>;
using NumberFormatPtr = std::unique_ptr<UNumberFormat, NumberFormatCloser>;

DateFormatPtr OpenDateFormat(const char* locale, UDateFormatStyle timeStyle, UDateFormatStyle dateStyle) {
  UErrorCode status = U_ZERO_ERROR;
  // A fixed zone keeps ICU from looking at the machine's.
  static const UChar kUtc[] = u"UTC";
  // The time style comes first in udat_open; UDAT_NONE for one style leaves that part out, and a
  // null pattern asks for the locale's own one.
  UDateFormat* f = udat_open(timeStyle, dateStyle, locale, kUtc, -1, nullptr, 0, &status);
  if (U_FAILURE(status)) {
    // Any object returned together with a failure status is closed before returning null.
    if (f) udat_close(f);
    return nullptr;
  }
  return DateFormatPtr(f);
}

// Reads an ICU text through a call that takes (buffer, capacity, status).
template <typename Fn>
bool ReadIcuText(Fn fn, String& out) {
  UChar buf[256];
  UErrorCode status = U_ZERO_ERROR;
  // Most texts fit the stack buffer. On U_BUFFER_OVERFLOW_ERROR ICU returns the length it needs,
  // so one retry with len + 1 units follows.
  int32_t len = fn(buf, int32_t(std::size(buf)), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    std::vector<UChar> big(size_t(len) + 1);
    status = U_ZERO_ERROR;
    len = fn(big.data(), int32_t(big.size()), &status);
    if (U_FAILURE(status)) return false;
    out.assign(big.data(), size_t(len));
    return true;
  }
  // A text of exactly 256 units comes back with a not-terminated warning, which is no failure, so
  // it is still read by its length.
  if (U_FAILURE(status)) return false;
  out.assign(buf, size_t(len));
  return true;
}

bool Pattern(const char* locale, UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, String& out) {
  const DateFormatPtr f = OpenDateFormat(locale, timeStyle, dateStyle);
  // false asks for the pattern in ICU's standard letters, which Tokenize and ConvertField expect.
  return f && ReadIcuText(
                  [&](UChar* b, int32_t n, UErrorCode* s) { return udat_toPattern(f.get(), false, b, n, s); },
                  out);
}

bool Symbol(const UDateFormat* f, UDateFormatSymbolType type, int32_t index, String& out) {
  // An empty symbol counts as missing, so callers keep their previous value.
  return ReadIcuText(
             [&](UChar* b, int32_t n, UErrorCode* s) { return udat_getSymbols(f, type, index, b, n, s); },
             out) &&
         !out.empty();
}

bool NumberSymbol(const UNumberFormat* f, UNumberFormatSymbol symbol, String& out) {
  return ReadIcuText([&](UChar* b, int32_t n, UErrorCode* s) { return unum_getSymbol(f, symbol, b, n, s); },
                     out) &&
         !out.empty();
}

NumberFormatPtr OpenNumberFormat(const char* locale, UNumberFormatStyle style) {
  UErrorCode status = U_ZERO_ERROR;
  // A null pattern of length 0 takes the locale's own pattern for the style.
  UNumberFormat* f = unum_open(style, nullptr, 0, locale, nullptr, &status);
  if (U_FAILURE(status)) {
    if (f) unum_close(f);
    return nullptr;
  }
  return NumberFormatPtr(f);
}

bool IsDigitPlaceholder(Char c) { return c == u'#' || c == u'0' || (c >= u'1' && c <= u'9'); }

// Where the currency symbol, the blank and the minus sign stand around the number, as the
// numbered layouts of the currency settings know them.
void CurrencyLayouts(StringView pattern, uint8_t& positive, uint8_t& negative) {
  // Only the part before ";" sets the positive layout. With the symbol before the first digit it
  // is 0, or 2 with a blank between; after the digits it is 1, or 3. For "#,##0.00 ¤" that gives
  // 3.
  const size_t semicolon = pattern.find(u';');
  const StringView pos = pattern.substr(0, semicolon);
  const size_t symbol = pos.find(u'\u00A4');
  size_t firstDigit = StringView::npos;
  for (size_t i = 0; i < pos.size() && firstDigit == StringView::npos; ++i)
    if (IsDigitPlaceholder(pos[i])) firstDigit = i;
  // Without a symbol or a digit placeholder, both layouts keep their previous values.
  if (symbol == StringView::npos || firstDigit == StringView::npos) return;
  const bool before = symbol < firstDigit;
  const bool blank = before ? (symbol + 1 < pos.size() && IsBlankChar(pos[symbol + 1]))
                            : (symbol > 0 && IsBlankChar(pos[symbol - 1]));
  positive = uint8_t(before ? (blank ? 2 : 0) : (blank ? 3 : 1));

  // The negative form: an explicit one, or the positive one with a leading minus sign.
  String neg = semicolon == StringView::npos ? u"-" + String(pos) : String(pattern.substr(semicolon + 1));
  const size_t nSymbol = neg.find(u'\u00A4');
  const size_t minus = neg.find(u'-');
  const bool parens = neg.find(u'(') != String::npos;
  size_t nFirst = String::npos, nLast = String::npos;
  for (size_t i = 0; i < neg.size(); ++i) {
    if (IsDigitPlaceholder(neg[i])) {
      if (nFirst == String::npos) nFirst = i;
      nLast = i;
    }
  }
  if (nSymbol == String::npos || nFirst == String::npos) return;
  enum { kFront, kMiddle, kBack } where = kFront;
  // With parentheses the minus position is ignored; without a minus sign, where stays kFront. For
  // "#,##0.00 ¤", the negative form is "-#,##0.00 ¤": the minus at 0 lies before min(symbol 10,
  // first digit 1), so kFront, column 1, kLayouts[0][1][1] = 8.
  if (!parens && minus != String::npos) {
    const size_t lo = std::min(nSymbol, nFirst);
    const size_t hi = std::max(nSymbol, nLast);
    where = minus < lo ? kFront : (minus > hi ? kBack : kMiddle);
  }
  // Index: [symbol before][blank][parens, minus front, minus middle, minus back]
  static constexpr uint8_t kLayouts[2][2][4] = {
      {{4, 5, 6, 7}, {15, 8, 13, 10}},  // symbol after the number
      {{0, 1, 2, 3}, {14, 9, 12, 11}},  // symbol before the number
  };
  const int column = parens ? 0 : 1 + int(where);
  negative = kLayouts[before ? 1 : 0][blank ? 1 : 0][column];
}

void TakeNames(const char* locale, TFormatSettings& fs) {
  const DateFormatPtr f = OpenDateFormat(locale, UDAT_SHORT, UDAT_SHORT);
  if (!f) return;
  String s;
  for (int i = 0; i < 12; ++i) {
    // A name ICU cannot give leaves the US-like one in place.
    if (Symbol(f.get(), UDAT_STANDALONE_SHORT_MONTHS, i, s)) fs.ShortMonthNames[size_t(i)] = s;
    if (Symbol(f.get(), UDAT_STANDALONE_MONTHS, i, s)) fs.LongMonthNames[size_t(i)] = s;
  }
  // ICU counts weekdays from 1 = Sunday, as the settings do from index 0.
  for (int i = 0; i < 7; ++i) {
    if (Symbol(f.get(), UDAT_STANDALONE_SHORT_WEEKDAYS, i + 1, s)) fs.ShortDayNames[size_t(i)] = s;
    if (Symbol(f.get(), UDAT_STANDALONE_WEEKDAYS, i + 1, s)) fs.LongDayNames[size_t(i)] = s;
  }
  if (Symbol(f.get(), UDAT_AM_PMS, 0, s)) fs.TimeAMString = s;
  if (Symbol(f.get(), UDAT_AM_PMS, 1, s)) fs.TimePMString = s;
}

void TakeNumbers(const char* locale, TFormatSettings& fs) {
  String s;
  if (const NumberFormatPtr f = OpenNumberFormat(locale, UNUM_DECIMAL)) {
    // Only the first UTF-16 unit of each symbol is kept, as the settings hold one Char per
    // separator.
    if (NumberSymbol(f.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL, s)) fs.DecimalSeparator = s[0];
    if (NumberSymbol(f.get(), UNUM_GROUPING_SEPARATOR_SYMBOL, s)) fs.ThousandSeparator = s[0];
  }
  // Not read from ICU: ";" when the decimal separator is a comma, otherwise ",", so the two never
  // clash.
  fs.ListSeparator = fs.DecimalSeparator == u',' ? u';' : u',';
  if (const NumberFormatPtr f = OpenNumberFormat(locale, UNUM_CURRENCY)) {
    if (NumberSymbol(f.get(), UNUM_CURRENCY_SYMBOL, s)) fs.CurrencyString = s;
    const int32_t decimals = unum_getAttribute(f.get(), UNUM_MAX_FRACTION_DIGITS);
    // A fraction digit count outside 0..18 is ignored, and the previous value stays.
    if (decimals >= 0 && decimals <= 18) fs.CurrencyDecimals = uint8_t(decimals);
    if (ReadIcuText(
            [&](UChar* b, int32_t n, UErrorCode* st) { return unum_toPattern(f.get(), false, b, n, st); }, s))
      CurrencyLayouts(s, fs.CurrencyFormat, fs.NegCurrFormat);
  }
}

void TakeDatesAndTimes(const char* locale, TFormatSettings& fs) {
  String shortDate, longDate, shortTime, longTime;
  if (Pattern(locale, UDAT_NONE, UDAT_SHORT, shortDate)) {
    // The separators are fixed before any pattern is converted, because AppendLiteral compares "/"
    // and ":" in the patterns with them.
    fs.DateSeparator = SeparatorAfter(shortDate, IsDateNumberLetter, fs.DateSeparator);
  }
  if (Pattern(locale, UDAT_SHORT, UDAT_NONE, shortTime))
    fs.TimeSeparator = SeparatorAfter(shortTime, IsHourLetter, fs.TimeSeparator);
  const Char ds = fs.DateSeparator;
  const Char ts = fs.TimeSeparator;
  // fourDigitYear is true throughout, so even a two-letter year becomes yyyy in every format.
  if (!shortDate.empty()) fs.ShortDateFormat = IcuPatternToFormat(shortDate, ds, ts, true);
  if (Pattern(locale, UDAT_NONE, UDAT_FULL, longDate))
    fs.LongDateFormat = IcuPatternToFormat(longDate, ds, ts, true);
  if (!shortTime.empty()) fs.ShortTimeFormat = IcuPatternToFormat(shortTime, ds, ts, true);
  // The medium time style serves as the long time format.
  if (Pattern(locale, UDAT_MEDIUM, UDAT_NONE, longTime))
    fs.LongTimeFormat = IcuPatternToFormat(longTime, ds, ts, true);
}

bool IsCLocale(const std::string& id) {
  // Empty, C, POSIX, and any "C." or "C@" prefix count as the C locale; rfind(x, 0) == 0 is a
  // prefix test.
  return id.empty() || id == "C" || id == "POSIX" || id.rfind("C.", 0) == 0 || id.rfind("C@", 0) == 0;
}

}  // namespace

String IcuPatternToFormat(StringView pattern, Char dateSeparator, Char timeSeparator, bool fourDigitYear) {
  std::vector<PatternToken> tokens = Tokenize(pattern, fourDigitYear);
  RemoveDroppedFields(tokens);
  String out;
  for (const PatternToken& t : tokens) {
    if (t.field)
      out += t.text;
    else
      AppendLiteral(out, t.text, dateSeparator, timeSeparator);
  }
  // Strips blanks left at either end, such as those of a trailing literal; a pattern with nothing
  // left gives an empty format.
  const size_t first = out.find_first_not_of(u' ');
  if (first == String::npos) return String();
  return out.substr(first, out.find_last_not_of(u' ') - first + 1);
}

TFormatSettings FormatSettingsFromLocale(const std::string& localeId) {
  // Whatever ICU cannot say keeps the US-like value.
  TFormatSettings fs = UsFormatSettings();
  const char* locale = localeId.c_str();
  TakeNames(locale, fs);
  TakeNumbers(locale, fs);
  TakeDatesAndTimes(locale, fs);
  // The window is 50 whatever the locale, as ICU is not asked for one.
  fs.TwoDigitYearCenturyWindow = 50;
  return fs;
}

std::string ProcessLocaleId() {
  // A null locale argument only queries the current LC_TIME setting without changing it.
  const char* current = std::setlocale(LC_TIME, nullptr);
  std::string id = current ? current : "";
  if (IsCLocale(id)) {
    // A process that never chose its locale still runs in the one its environment names.
    id.clear();
    // The first of LC_ALL, LC_TIME and LANG that is set and non-empty names the locale.
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
      const char* value = std::getenv(var);
      if (value && *value) {
        id = value;
        break;
      }
    }
  }
  // Cuts off codeset and modifier: "de_DE.UTF-8" becomes "de_DE", the form passed to ICU.
  id = id.substr(0, id.find_first_of(".@"));
  // A value that is C only after cutting, as "C.UTF-8" becomes "C", still counts as no locale.
  return IsCLocale(id) ? std::string() : id;
}

TFormatSettings ProcessFormatSettings() {
  const std::string id = ProcessLocaleId();
  // With no locale, the US-like set is used without asking ICU.
  return id.empty() ? UsFormatSettings() : FormatSettingsFromLocale(id);
}

}  // namespace hv
