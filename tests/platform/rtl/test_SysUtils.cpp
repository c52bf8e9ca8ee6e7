/*
 * Tests the number conversions. On the integer side it covers decimal and the $, 0x and x
 * hexadecimal forms in 32 and 64 bits. On the float side it covers text at fifteen significant
 * digits, FormatFloat patterns with sections and exponents, and strict float parsing against the
 * decimal separator of US or German settings, plus Round, Trunc and Frac. Each table case checks
 * that the Try, Def and throwing forms agree, and that a failed Try leaves its output as it was.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hv {
namespace {

TEST(SysUtils, IntegerTextsInDecimalAndHexadecimal) {
  struct Case {
    const char16_t* text;
    bool ok;
    Integer value;
  };
  // Hex text is read as 32 bits, so $FFFFFFFF wraps to -1 while $100000000 does not fit. A decimal
  // outside the Integer range fails instead of wrapping, and blanks are allowed only before the
  // number.
  const Case cases[] = {
      {u"0", true, 0},
      {u" -12", true, -12},
      {u"+7", true, 7},
      {u"$1F", true, 31},
      {u"0x1f", true, 31},
      {u"0X1F", true, 31},
      {u"x1f", true, 31},
      {u"-$10", true, -16},
      {u"$FFFFFFFF", true, -1},
      {u"2147483647", true, 2147483647},
      {u"-2147483648", true, std::numeric_limits<Integer>::min()},
      {u"2147483648", false, 0},
      {u"$100000000", false, 0},
      {u"", false, 0},
      {u"  ", false, 0},
      {u"12 ", false, 0},
      {u"1.5", false, 0},
      {u"$", false, 0},
      {u"0x", false, 0},
      {u"-", false, 0},
      {u"1e3", false, 0},
      {u"$G", false, 0},
      {u"--1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    // 99 is a marker that shows whether a failed parse wrote to v.
    Integer v = 99;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_EQ(v, 99);  // untouched on failure
      EXPECT_EQ(StrToIntDef(c.text, -5), -5);
      EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
  }
}

TEST(SysUtils, Int64TextsUseTheFullRange) {
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<Int64>::min());
  // The same rules hold at 64 bits: $FFFFFFFFFFFFFFFF is -1, and one past the largest decimal
  // falls back to the default.
  EXPECT_EQ(StrToInt64(u"$7FFFFFFFFFFFFFFF"), std::numeric_limits<Int64>::max());
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64Def(u"9223372036854775808", 3), 3);
  EXPECT_EQ(StrToInt64(u"99999999999"), 99999999999LL);
  EXPECT_THROW(StrToInt64(u"abc"), EConvertError);
  try {
    StrToInt(u"abc");
  } catch (const EConvertError& e) {
    // The message quotes the rejected text.
    EXPECT_EQ(e.Message(), u"'abc' is not a valid integer value");
  }
  EXPECT_EQ(IntToStr(Integer(-2147483647 - 1)), u"-2147483648");
  EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), u"-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  // The width is a minimum: -1 prints all 16 hex digits of its 64-bit form.
  EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFFFFFFFFFF");
}

TEST(SysUtils, FloatToStrShowsFifteenSignificantDigits) {
  const TFormatSettings us = UsFormatSettings();
  const TFormatSettings de = GermanFormatSettings();
  struct Case {
    double value;
    const char16_t* us;
  };
  // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3. Exponent form starts
  // at 1E15, which needs a sixteenth digit, and below 0.0001, as 1E-5 shows.
  const Case cases[] = {
      {0.0, u"0"},
      {-0.0, u"0"},
      {1.5, u"1.5"},
      {-2.25, u"-2.25"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3.0, u"0.333333333333333"},
      {100.0, u"100"},
      {123456789012345.0, u"123456789012345"},
      {1e15, u"1E15"},
      {1.5e20, u"1.5E20"},
      {0.0001, u"0.0001"},
      {0.00001, u"1E-5"},
      {-1.25e-7, u"-1.25E-7"},
      {std::numeric_limits<double>::infinity(), u"INF"},
      {std::nan(""), u"NAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.us));
    EXPECT_EQ(FloatToStr(c.value, us), c.us);
  }
  // German settings use a comma as the decimal separator.
  EXPECT_EQ(FloatToStr(-2.25, de), u"-2,25");
}

TEST(SysUtils, FormatFloatRoundsTheStoredValueHalvesAwayFromZero) {
  const TFormatSettings us = UsFormatSettings();
  struct Case {
    const char16_t* format;
    double value;
    const char16_t* text;
  };
  // Sections split by semicolons cover positive, negative and zero values. A negative that rounds
  // to zero takes the zero section, and an empty negative section falls back to the first with a
  // minus sign. Quoted text is literal, E+ always shows the exponent's sign, while E- shows only a
  // minus.
  const Case cases[] = {
      // "0.#0": at least one integer digit and exactly two decimals.
      {u"0.#0", 0.125, u"0.13"},  // exactly half: away from zero
      {u"0.#0", -0.125, u"-0.13"},
      {u"0.#0", 1.995, u"2.00"},  // stored just above the half
      {u"0.#0", 2.675, u"2.67"},  // stored just below the half
      {u"0.#0", 1.005, u"1.00"},
      {u"0.#0", 0.1, u"0.10"},
      {u"0.#0", 0.0, u"0.00"},
      {u"0.#0", -0.001, u"0.00"},  // rounds to zero: no sign
      {u"0.#0", 1234.5, u"1234.50"},
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"0.##", 1.0, u"1"},
      {u"0.##", 1.5, u"1.5"},
      {u"#.##", 0.5, u".5"},
      {u"000", 7.0, u"007"},
      {u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"#,##0", 999.5, u"1,000"},
      {u"#,##0", 12.0, u"12"},
      {u"0.00 h", 1.5, u"1.50 h"},
      {u"'Total: '0.0", 3.0, u"Total: 3.0"},
      {u"\"#\"0", 4.0, u"#4"},
      {u"$#,##0.00", -5.0, u"-$5.00"},
      {u"0.00;(0.00);zero", -5.0, u"(5.00)"},
      {u"0.00;(0.00);zero", 0.0, u"zero"},
      {u"0.00;(0.00);zero", -0.001, u"zero"},
      {u"0.00;;zero", -5.0, u"-5.00"},
      {u"0.00E+00", 12345.0, u"1.23E+04"},
      {u"0.00E+00", 0.000125, u"1.25E-04"},
      {u"00.0E-0", 12345.0, u"12.3E3"},
      {u"0.0E+00", 9.96, u"1.0E+01"},
      {u"", 1.5, u"1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.format) + " " + std::to_string(c.value));
    EXPECT_EQ(FormatFloat(c.format, c.value, us), c.text);
  }
  const TFormatSettings de = GermanFormatSettings();
  // German settings swap the separators, so dots group thousands and a comma marks the decimals;
  // the exact half .125 rounds up to 13.
  EXPECT_EQ(FormatFloat(u"#,##0.#0", 1234567.125, de), u"1.234.567,13");
}

TEST(SysUtils, FloatTextsRoundTripUnderBothSettings) {
  for (const TFormatSettings& fs : {UsFormatSettings(), GermanFormatSettings()}) {
    // Values with at most 15 significant digits come back exactly.
    for (double v : {0.0, 0.1, 1.5, -2.25, 123456.789, 1e-10, 6.02e23, -0.5, 99999999999999.9}) {
      SCOPED_TRACE(v);
      // The tested values need at most 15 significant digits, which FloatToStr keeps, so the text
      // parses back to the same double.
      EXPECT_EQ(StrToFloat(FloatToStr(v, fs), fs), v);
    }
    // FormatFloat turns 2.675 into 2.67 and -1.995 into -2.00, and StrToFloat must read those
    // texts back under either settings.
    EXPECT_EQ(StrToFloat(FormatFloat(u"0.#0", 2.675, fs), fs), 2.67);
    EXPECT_EQ(StrToFloat(FormatFloat(u"0.#0", -1.995, fs), fs), -2.0);
  }
}

TEST(SysUtils, StrToFloatAcceptsOnlyTheSettingsDecimalSeparator) {
  const TFormatSettings us = UsFormatSettings();
  const TFormatSettings de = GermanFormatSettings();
  struct Case {
    const char16_t* text;
    const TFormatSettings* fs;
    bool ok;
    double value;
  };
  // Only the decimal separator of the given settings is accepted, with no thousands separators. An
  // exponent needs digits, and one beyond the double range fails.
  const Case cases[] = {
      {u"1.5", &us, true, 1.5},    {u" -1.5 ", &us, true, -1.5}, {u"+.5", &us, true, 0.5},
      {u"5.", &us, true, 5.0},     {u"1e3", &us, true, 1000.0},  {u"1.5E-2", &us, true, 0.015},
      {u"1,5", &de, true, 1.5},    {u"1,5", &us, false, 0},      {u"1.5", &de, false, 0},
      {u"1,000.5", &us, false, 0}, {u"", &us, false, 0},         {u".", &us, false, 0},
      {u"1e", &us, false, 0},      {u"1.2.3", &us, false, 0},    {u"1e999", &us, false, 0},
      {u"abc", &us, false, 0},     {u"1 5", &us, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    double v = -7;
    EXPECT_EQ(TryStrToFloat(c.text, v, *c.fs), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
    } else {
      EXPECT_EQ(v, -7);
      EXPECT_EQ(StrToFloatDef(c.text, 42, *c.fs), 42);
      EXPECT_THROW(StrToFloat(c.text, *c.fs), EConvertError);
    }
  }
}

TEST(SysUtils, RoundTiesToEvenTruncAndFrac) {
  struct Case {
    double value;
    Int64 round;
    Int64 trunc;
  };
  // Round takes a tie to the even integer, 2.5 to 2 and 3.5 to 4, while Trunc cuts toward zero. At
  // 1e15 + 0.5 the half is still stored exactly and rounds to the even 1e15.
  const Case cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 3},
      {-2.5, -2, -2},
      {-3.5, -4, -3},
      {2.4999, 2, 2},
      {-0.6, -1, 0},
      {1e15 + 0.5, 1000000000000000LL, 1000000000000000LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Round(c.value), c.round);
    EXPECT_EQ(Trunc(c.value), c.trunc);
  }
  EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
  // NaN and values beyond the Int64 range raise EInvalidOp; 2^63 is one past the largest Int64.
  EXPECT_THROW(Round(std::nan("")), EInvalidOp);
  EXPECT_THROW(Trunc(1e19), EInvalidOp);
  EXPECT_THROW(Round(9223372036854775808.0), EInvalidOp);
}

}  // namespace
}  // namespace hv
