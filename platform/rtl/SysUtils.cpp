/*
 * Converts between numbers and text: integers parsed in decimal or hexadecimal with range checks,
 * floats parsed with a chosen decimal separator, FloatToStr with up to 15 significant digits, and
 * FormatFloat for picture formats of up to three sections (positive, negative, zero). FormatFloat
 * splits the format into sections, scans the chosen one into a SectionLayout, rounds the value
 * exactly to the digits that layout shows, halves away from zero, and RenderSection then walks the
 * section text again, placing digits, separators and literal text. Round and Trunc convert to
 * Int64 and raise EInvalidOp for non-finite or out-of-range values; failed parses raise
 * EConvertError or give the default.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace hv {

namespace {

// Each byte becomes one Char; the callers pass ASCII output of to_chars.
String Widen(const char* first, const char* last) { return String(first, last); }

// Only space and tab count, not CR or LF.
bool IsBlank(Char c) { return c == u' ' || c == u'\t'; }

String Quoted(StringView s) { return u"'" + String(s) + u"'"; }

// Accepts leading blanks, one sign, then '$', "0x" or 'x' (any case) for hex, then digits to the
// very end; trailing blanks or any other character fail. value is written only on success.
template <typename T>
bool ParseInteger(StringView s, T& value) {
  using U = std::make_unsigned_t<T>;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  bool hex = false;
  if (i < n && s[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  } else if (i < n && (s[i] == u'x' || s[i] == u'X')) {
    hex = true;
    ++i;
  }
  // Fails for empty text, a bare sign or a bare prefix such as "$".
  if (i == n) return false;
  U acc = 0;
  if (hex) {
    for (; i < n; ++i) {
      const Char c = s[i];
      unsigned d;
      if (c >= u'0' && c <= u'9')
        d = c - u'0';
      else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
      else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
      else
        return false;
      // Hex is checked only against the unsigned range and the sign applies afterwards: for a
      // 32-bit T, "$FFFFFFFF" reads as -1 and "-$10" as -16.
      if (acc > (std::numeric_limits<U>::max() >> 4)) return false;
      acc = U(acc << 4) | U(d);
    }
  } else {
    // Decimal magnitude may reach T's maximum, one more when negative: for a 32-bit T
    // "-2147483648" fits and "2147483648" fails. acc > (limit - d) / 10 rejects exactly the digits
    // that would take acc past limit, without overflowing U.
    const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
    for (; i < n; ++i) {
      const Char c = s[i];
      if (c < u'0' || c > u'9') return false;
      const unsigned d = c - u'0';
      if (acc > (limit - d) / 10) return false;
      acc = U(acc * 10 + d);
    }
  }
  // Two's complement wrap, well defined on unsigned values.
  value = static_cast<T>(negative ? U(U(0) - acc) : acc);
  return true;
}

[[noreturn]] void RaiseNotInteger(StringView s) {
  throw EConvertError(Quoted(s) + u" is not a valid integer value");
}

[[noreturn]] void RaiseNotFloat(StringView s) {
  throw EConvertError(Quoted(s) + u" is not a valid floating point value");
}

// ---- exact decimal rounding ----

// |value| with exactly `decimals` fraction digits, the exact binary value rounded, halves away
// from zero. Result: digits of the integer part (at least one) and of the fraction.
struct FixedDigits {
  std::string integer;
  std::string fraction;
};

// Carries leftwards past a '.': "9.99" becomes "10.00"; all nines grow a leading 1.
void IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// True when |value| * 10^decimals lies exactly halfway between two integers.
bool IsExactDecimalTie(double value, int decimals) {
  // frexp gives a mantissa in [0.5, 1); scaled by 2^53 it is an exact integer m, with value = m *
  // 2^(exponent - 53). Zero is never a tie.
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);
  uint64_t m = static_cast<uint64_t>(std::ldexp(mantissa, 53));
  int e = exponent - 53;
  if (m == 0) return false;
  while ((m & 1) == 0) {
    m >>= 1;
    ++e;
  }
  // value = m * 2^e with m odd, so value * 10^d = m * 5^d * 2^(e+d): it is an odd number of
  // halves exactly when e + d = -1.
  return e + decimals == -1;
}

FixedDigits RoundFixed(double value, int decimals) {
  const double a = std::fabs(value);
  // to_chars with a precision rounds like printf, which need not take exact ties away from zero,
  // so only ties get the extra digit. 0.125 with 2 decimals (1 * 2^-3, e + d = -1) prints "0.125",
  // loses the 5 and becomes "0.13".
  const bool tie = IsExactDecimalTie(a, decimals);
  std::string buf(330 + size_t(decimals) + 2, '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed,
                               tie ? decimals + 1 : decimals);
  buf.resize(size_t(r.ptr - buf.data()));
  if (tie) {
    // The exact value ends in a 5 one place further: round it away from zero.
    buf.pop_back();
    // With 0 decimals a tie prints as ".5"; once the 5 goes the bare point goes too, so 2.5
    // becomes "3".
    if (!buf.empty() && buf.back() == '.') buf.pop_back();
    IncrementDigits(buf);
  }
  FixedDigits out;
  // Without a point (0 decimals) fraction stays empty.
  const size_t dot = buf.find('.');
  out.integer = buf.substr(0, dot);
  if (dot != std::string::npos) out.fraction = buf.substr(dot + 1);
  return out;
}

// Significant digits of |value| rounded to `count` digits, halves away from zero, and the
// decimal exponent of the first digit.
struct ScientificDigits {
  std::string digits;
  int exponent = 0;
};

ScientificDigits RoundScientific(double value, int count) {
  ScientificDigits out;
  const double a = std::fabs(value);
  if (a == 0) {
    out.digits.assign(size_t(count), '0');
    return out;
  }
  // 767 significant digits hold any double exactly, so rounding the text is exact.
  char buf[800];
  // Precision 780 gives 781 significant digits, so all[count] is the first digit dropped, and 5 or
  // more rounds up.
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 780);
  const std::string_view text(buf, size_t(r.ptr - buf));
  const size_t epos = text.find('e');
  std::string all;
  for (char c : text.substr(0, epos))
    if (c != '.') all += c;
  int exponent = 0;
  const std::string_view exp = text.substr(epos + 1);
  // The '+' is skipped because from_chars accepts none; 0.00123 gives exponent -3.
  std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
  out.digits = all.substr(0, size_t(count));
  if (all[size_t(count)] >= '5') {
    IncrementDigits(out.digits);
    // A carry out of the first digit adds one: for 9.9996 with count 3, "999" becomes "1000", then
    // "100" with the exponent raised from 0 to 1.
    if (out.digits.size() > size_t(count)) {
      out.digits.pop_back();
      ++exponent;
    }
  }
  out.exponent = exponent;
  return out;
}

// ---- picture formats ----

std::vector<StringView> SplitSections(StringView format) {
  // Splits at ';' outside single or double quotes; an unclosed quote runs to the end, and a
  // trailing ';' yields an empty last section.
  std::vector<StringView> sections;
  size_t start = 0;
  Char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const Char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

struct SectionLayout {
  int intPlaceholders = 0;
  int minIntDigits = 0;
  int fracPlaceholders = 0;
  int minFracDigits = 0;
  bool hasPoint = false;
  bool thousands = false;
  bool scientific = false;
  size_t expPos = 0;  // where "E+" starts
  size_t expEnd = 0;  // first character after the exponent's zeros
  bool expAlwaysSign = false;
  int expDigits = 1;
};

// minIntDigits counts integer placeholders from the first '0' on; minFracDigits is the place of
// the last fraction '0'. "#,##0.0#" gives 4 integer placeholders with minimum 1 and 2 fraction
// placeholders with minimum 1. A ',' anywhere turns grouping on.
SectionLayout ScanSection(StringView s) {
  SectionLayout l;
  int firstIntZero = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    const Char c = s[i];
    if (c == u'\'' || c == u'"') {
      const size_t close = s.find(c, i + 1);
      i = close == StringView::npos ? s.size() : close;
    } else if (c == u'0' || c == u'#') {
      if (l.hasPoint) {
        ++l.fracPlaceholders;
        if (c == u'0') l.minFracDigits = l.fracPlaceholders;
      } else {
        if (c == u'0' && firstIntZero < 0) firstIntZero = l.intPlaceholders;
        ++l.intPlaceholders;
      }
    } else if (c == u'.' && !l.hasPoint) {
      l.hasPoint = true;
    } else if (c == u',') {
      l.thousands = true;
    } else if ((c == u'E' || c == u'e') && !l.scientific && i + 1 < s.size() &&
               (s[i + 1] == u'+' || s[i + 1] == u'-')) {
      // Only E or e directly followed by + or - starts an exponent; "E+00" sets expDigits to 2 and
      // expEnd past the zeros.
      l.scientific = true;
      l.expPos = i;
      l.expAlwaysSign = s[i + 1] == u'+';
      size_t j = i + 2;
      int zeros = 0;
      while (j < s.size() && s[j] == u'0') {
        ++zeros;
        ++j;
      }
      l.expDigits = zeros > 0 ? zeros : 1;
      l.expEnd = j;
      break;  // the rest of the section is literal text
    }
  }
  l.minIntDigits = firstIntZero < 0 ? 0 : l.intPlaceholders - firstIntZero;
  return l;
}

// Writes one section with the integer and fraction digits already decided.
String RenderSection(StringView s, const SectionLayout& l, const std::string& intDigits,
                     const std::string& fracDigits, const String& exponentText, bool negative,
                     const TFormatSettings& fs) {
  // The first integer placeholder also writes all digits beyond the placeholder count: 12345 in
  // "00" writes "1234" there and "5" at the second. Surplus placeholders write nothing, since
  // digits arrive already padded to minIntDigits: 7 in "##0" is written at the last.
  String out;
  if (negative) out += u'-';
  const int nInt = int(intDigits.size());
  auto emitIntDigit = [&](int index) {
    out += Char(intDigits[size_t(index)]);
    const int remaining = nInt - 1 - index;
    // A separator follows each digit with a nonzero multiple of three digits after it: 1234567
    // gives 1,234,567.
    if (l.thousands && remaining > 0 && remaining % 3 == 0) out += fs.ThousandSeparator;
  };
  auto emitAllLeading = [&](int upTo) {
    for (int j = 0; j < upTo; ++j) emitIntDigit(j);
  };
  int intSeen = 0;
  int fracSeen = 0;
  bool pointSeen = false;
  // Only a section without integer placeholders starts with intDone false; its point then writes
  // all integer digits before itself.
  bool intDone = l.intPlaceholders > 0;
  const size_t end = l.scientific ? l.expPos : s.size();
  for (size_t i = 0; i < s.size(); ++i) {
    if (l.scientific && i == end) {
      out += exponentText;
      // The exponent pattern, E through its zeros, becomes exponentText; the loop's ++i resumes at
      // expEnd.
      i = l.expEnd - 1;
      continue;
    }
    const Char c = s[i];
    if (c == u'\'' || c == u'"') {
      const size_t close = s.find(c, i + 1);
      const size_t stop = close == StringView::npos ? s.size() : close;
      out.append(s.substr(i + 1, stop - i - 1));
      i = stop;
    } else if ((c == u'0' || c == u'#') && !pointSeen && i < end) {
      if (intSeen == 0) emitAllLeading(std::max(0, nInt - l.intPlaceholders));
      const int index = intSeen - (l.intPlaceholders - nInt);
      if (index >= 0) emitIntDigit(index);
      ++intSeen;
    } else if ((c == u'0' || c == u'#') && i < end) {
      if (fracSeen < int(fracDigits.size())) out += Char(fracDigits[size_t(fracSeen)]);
      ++fracSeen;
    } else if (c == u'.' && !pointSeen && i < end) {
      pointSeen = true;
      if (!intDone) {
        emitAllLeading(nInt);  // no integer placeholders: the digits go before the point
        intDone = true;
      }
      // The separator appears only when a fraction digit survives trimming, so 5 in "0.##" prints
      // "5".
      if (!fracDigits.empty()) out += fs.DecimalSeparator;
    } else if (c == u',' && i < end) {
      // grouping marker only
    } else {
      out += c;
    }
  }
  return out;
}

String FormatSectionValue(StringView section, double value, bool showMinus, const TFormatSettings& fs,
                          bool* roundedToZero) {
  const SectionLayout l = ScanSection(section);
  std::string intDigits;
  std::string fracDigits;
  String exponentText;
  bool zero = true;
  if (l.scientific) {
    // At least one integer digit shows, and the exponent shifts by intCount - 1: 12345 in
    // "0.00E+00" rounds to "123", exponent 4, giving 1.23E+04, and in "00.0E+0" gives 12.3E+3.
    const int intCount = std::max(l.intPlaceholders, 1);
    const ScientificDigits sd = RoundScientific(value, intCount + l.fracPlaceholders);
    zero = sd.digits.find_first_not_of('0') == std::string::npos;
    const int shownExp = zero ? 0 : sd.exponent - (intCount - 1);
    intDigits = sd.digits.substr(0, size_t(intCount));
    fracDigits = sd.digits.substr(size_t(intCount));
    if (zero) intDigits = std::string(size_t(std::max(l.minIntDigits, 1)), '0');
    // The E keeps its case from the format; '-' shows for negative exponents, '+' only with E+.
    exponentText += section[l.expPos];
    if (shownExp < 0)
      exponentText += u'-';
    else if (l.expAlwaysSign)
      exponentText += u'+';
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::abs(shownExp));
    String digits = Widen(buf, r.ptr);
    if (int(digits.size()) < l.expDigits) digits.insert(0, size_t(l.expDigits) - digits.size(), u'0');
    exponentText += digits;
  } else {
    // Leading zeros are stripped and padding to minIntDigits restored: 0.5 prints ".50" in "#.00"
    // and "0.50" in "0.00".
    const FixedDigits fd = RoundFixed(value, l.fracPlaceholders);
    zero = fd.integer.find_first_not_of('0') == std::string::npos &&
           fd.fraction.find_first_not_of('0') == std::string::npos;
    const size_t firstSignificant = fd.integer.find_first_not_of('0');
    intDigits = firstSignificant == std::string::npos ? std::string() : fd.integer.substr(firstSignificant);
    fracDigits = fd.fraction;
    if (int(intDigits.size()) < l.minIntDigits)
      intDigits.insert(0, size_t(l.minIntDigits) - intDigits.size(), '0');
  }
  while (int(fracDigits.size()) > l.minFracDigits && fracDigits.back() == '0') fracDigits.pop_back();
  if (roundedToZero) *roundedToZero = zero;
  // A value whose shown digits are all zero gets no minus.
  return RenderSection(section, l, intDigits, fracDigits, exponentText, showMinus && !zero, fs);
}

// An empty format, NaN or infinity falls back to FloatToStr. The second section formats negatives
// without a minus, the third exact or rounded zeros; an empty or absent one means the first
// section is used.
String FormatFloatImpl(StringView format, double value, const TFormatSettings& fs) {
  if (format.empty() || !std::isfinite(value)) return FloatToStr(value, fs);
  const std::vector<StringView> sections = SplitSections(format);
  auto sectionOr0 = [&](size_t i) -> StringView {
    return i < sections.size() && !sections[i].empty() ? sections[i] : sections[0];
  };
  const bool hasZeroSection = sections.size() > 2 && !sections[2].empty();
  const bool hasNegSection = sections.size() > 1 && !sections[1].empty();
  if (value == 0) return FormatSectionValue(sectionOr0(2), 0.0, false, fs, nullptr);
  const bool negative = value < 0;
  StringView section = negative ? sectionOr0(1) : sections[0];
  bool roundedToZero = false;
  // The minus is added only when the first section formats a negative value; a negative section
  // writes its own text.
  String text = FormatSectionValue(section, value, negative && !hasNegSection, fs, &roundedToZero);
  if (!roundedToZero) return text;
  // A value that shows as zero is a zero: it takes the zero section, or the first one, unsigned.
  if (hasZeroSection) return FormatSectionValue(sections[2], 0.0, false, fs, nullptr);
  // A negative value that rounded to zero in the negative section is rendered again with the first
  // section, unsigned.
  if (section.data() != sections[0].data()) return FormatSectionValue(sections[0], value, false, fs, nullptr);
  return text;
}

// Trims blanks at both ends, then takes one sign, digits with at most one decimalSeparator and an
// optional exponent with at least one digit; anything left fails. With ',' as separator "1,5"
// gives 1.5 and "1.5" fails.
bool ParseFloat(StringView s, double& value, Char decimalSeparator) {
  size_t i = 0;
  size_t n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  while (n > i && IsBlank(s[n - 1])) --n;
  std::string buf;
  buf.reserve(n - i + 1);
  bool negative = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  int mantissaDigits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const Char c = s[i];
    if (c >= u'0' && c <= u'9') {
      buf += char(c);
      ++mantissaDigits;
    } else if (c == decimalSeparator && !point) {
      buf += '.';
      point = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    buf += 'e';
    ++i;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) buf += char(s[i++]);
    int expDigits = 0;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i, ++expDigits) buf += char(s[i]);
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  double v = 0;
  // The sign was taken off because from_chars accepts no '+'; an out-of-range or infinite result
  // fails.
  const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != buf.data() + buf.size() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

[[noreturn]] void RaiseInvalidOp() { throw EInvalidOp(u"Invalid floating point operation"); }

Int64 CheckedToInt64(double whole) {
  // 2^63 is exact in double; the range is [-2^63, 2^63).
  if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)) RaiseInvalidOp();
  return static_cast<Int64>(whole);
}

}  // namespace

String IntToStr(Integer value) { return IntToStr(Int64(value)); }

String IntToStr(Int64 value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return Widen(buf, r.ptr);
}

// Negative values print as 64-bit two's complement, so -1 gives sixteen F. digits pads with zeros
// and never cuts: 255 with 4 gives "00FF".
String IntToHex(Int64 value, Integer digits) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(value), 16);
  String s;
  for (const char* p = buf; p != r.ptr; ++p) s += Char(*p >= 'a' ? *p - 'a' + 'A' : *p);
  if (Integer(s.size()) < digits) s.insert(0, size_t(digits) - s.size(), u'0');
  return s;
}

// value is left unchanged when parsing fails.
bool TryStrToInt(StringView s, Integer& value) { return ParseInteger(s, value); }

Integer StrToInt(StringView s) {
  Integer v = 0;
  if (!ParseInteger(s, v)) RaiseNotInteger(s);
  return v;
}

Integer StrToIntDef(StringView s, Integer defaultValue) {
  Integer v = 0;
  return ParseInteger(s, v) ? v : defaultValue;
}

bool TryStrToInt64(StringView s, Int64& value) { return ParseInteger(s, value); }

Int64 StrToInt64(StringView s) {
  Int64 v = 0;
  if (!ParseInteger(s, v)) RaiseNotInteger(s);
  return v;
}

Int64 StrToInt64Def(StringView s, Int64 defaultValue) {
  Int64 v = 0;
  return ParseInteger(s, v) ? v : defaultValue;
}

String FloatToStr(Extended value) { return FloatToStr(value, DefaultFormatSettings()); }

String FloatToStr(Extended value, const TFormatSettings& fs) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  if (value == 0) return u"0";
  char buf[40];
  // Precision 14 in scientific form gives 15 significant digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view text(buf, size_t(r.ptr - buf));
  const size_t epos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, epos))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exp10 = 0;
  const std::string_view exp = text.substr(epos + 1);
  std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exp10);

  String out;
  if (value < 0) out += u'-';
  const int n = int(digits.size());
  // Plain decimal for exponents -4 through 14, otherwise d.dddE followed by the exponent: 123.45
  // gives "123.45", 0.00012 gives "0.00012", 0.000012 gives "1.2E-5", 1e15 gives "1E15".
  if (exp10 + 1 > 15 || exp10 + 1 < -3) {
    out += Char(digits[0]);
    if (n > 1) {
      out += fs.DecimalSeparator;
      for (int i = 1; i < n; ++i) out += Char(digits[size_t(i)]);
    }
    out += u'E';
    out += IntToStr(Integer(exp10));
  } else if (exp10 >= 0) {
    // Places beyond the significant digits become zeros, so 1e14 prints 1 and fourteen zeros.
    for (int i = 0; i <= exp10; ++i) out += i < n ? Char(digits[size_t(i)]) : u'0';
    if (n > exp10 + 1) {
      out += fs.DecimalSeparator;
      for (int i = exp10 + 1; i < n; ++i) out += Char(digits[size_t(i)]);
    }
  } else {
    out += u'0';
    out += fs.DecimalSeparator;
    out.append(size_t(-exp10 - 1), u'0');
    for (char c : digits) out += Char(c);
  }
  return out;
}

String FormatFloat(StringView format, Extended value) {
  return FormatFloatImpl(format, value, DefaultFormatSettings());
}

String FormatFloat(StringView format, Extended value, const TFormatSettings& fs) {
  return FormatFloatImpl(format, value, fs);
}

bool TryStrToFloat(StringView s, Extended& value) {
  return ParseFloat(s, value, DefaultFormatSettings().DecimalSeparator);
}

bool TryStrToFloat(StringView s, Extended& value, const TFormatSettings& fs) {
  return ParseFloat(s, value, fs.DecimalSeparator);
}

Extended StrToFloat(StringView s) { return StrToFloat(s, DefaultFormatSettings()); }

Extended StrToFloat(StringView s, const TFormatSettings& fs) {
  double v = 0;
  if (!ParseFloat(s, v, fs.DecimalSeparator)) RaiseNotFloat(s);
  return v;
}

Extended StrToFloatDef(StringView s, Extended defaultValue) {
  return StrToFloatDef(s, defaultValue, DefaultFormatSettings());
}

Extended StrToFloatDef(StringView s, Extended defaultValue, const TFormatSettings& fs) {
  double v = 0;
  return ParseFloat(s, v, fs.DecimalSeparator) ? v : defaultValue;
}

Int64 Round(Extended value) {
  if (!std::isfinite(value)) RaiseInvalidOp();
  double whole = std::floor(value);
  const double diff = value - whole;  // exact: both lie in the same binade or diff is tiny
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, diff 0.5, -3
  // odd) gives -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return CheckedToInt64(whole);
}

Int64 Trunc(Extended value) {
  if (!std::isfinite(value)) RaiseInvalidOp();
  return CheckedToInt64(std::trunc(value));
}

// Keeps the sign: -1.25 gives -0.25.
Extended Frac(Extended value) { return value - std::trunc(value); }

}  // namespace hv
