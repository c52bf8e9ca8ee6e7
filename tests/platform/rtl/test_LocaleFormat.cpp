/*
 * Tests building TFormatSettings from locale identifiers. FormatSettingsFromLocale must match the
 * hand-built US and German settings, and the settings of many locales must read back the texts
 * they write. IcuPatternToFormat turns ICU date patterns into this library's format strings.
 * ProcessLocaleId takes the locale from the environment, and ProcessFormatSettings falls back to
 * US settings for C and POSIX.
 */
#include "platform/rtl/LocaleFormat.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace hv {
namespace {

TEST(LocaleFormat, UsAndGermanLocalesGiveTheFamiliarSettings) {
  struct Case {
    const char* locale;
    TFormatSettings expected;
    // The currency layout codes are checked against literal numbers for each locale, not against
    // the expected settings.
    uint8_t currencyFormat, negCurrFormat;
  };
  const Case cases[] = {{"en_US", UsFormatSettings(), 0, 1}, {"de_DE", GermanFormatSettings(), 3, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const TFormatSettings fs = FormatSettingsFromLocale(c.locale);
    const TFormatSettings& e = c.expected;
    EXPECT_EQ(fs.ShortDateFormat, e.ShortDateFormat);
    EXPECT_EQ(fs.LongDateFormat, e.LongDateFormat);
    EXPECT_EQ(fs.ShortTimeFormat, e.ShortTimeFormat);
    EXPECT_EQ(fs.LongTimeFormat, e.LongTimeFormat);
    EXPECT_EQ(fs.DateSeparator, e.DateSeparator);
    EXPECT_EQ(fs.TimeSeparator, e.TimeSeparator);
    EXPECT_EQ(fs.DecimalSeparator, e.DecimalSeparator);
    EXPECT_EQ(fs.ThousandSeparator, e.ThousandSeparator);
    EXPECT_EQ(fs.ListSeparator, e.ListSeparator);
    EXPECT_EQ(fs.CurrencyString, e.CurrencyString);
    EXPECT_EQ(fs.CurrencyDecimals, 2);
    EXPECT_EQ(fs.CurrencyFormat, c.currencyFormat);
    EXPECT_EQ(fs.NegCurrFormat, c.negCurrFormat);
    EXPECT_EQ(fs.LongMonthNames, e.LongMonthNames);
    EXPECT_EQ(fs.ShortMonthNames, e.ShortMonthNames);
    EXPECT_EQ(fs.LongDayNames, e.LongDayNames);
    EXPECT_EQ(fs.ShortDayNames, e.ShortDayNames);
    EXPECT_EQ(fs.TwoDigitYearCenturyWindow, 50);
  }
  const TFormatSettings us = FormatSettingsFromLocale("en_US");
  EXPECT_EQ(us.TimeAMString, u"AM");
  EXPECT_EQ(us.TimePMString, u"PM");
}

// Whatever a locale looks like, the texts its settings write must read back.
TEST(LocaleFormat, EveryLocalesTextsReadBack) {
  const TDateTime values[] = {EncodeDateTime(2014, 5, 6, 14, 5, 9, 0),
                              EncodeDateTime(1999, 12, 31, 0, 30, 0, 0),
                              EncodeDateTime(2030, 1, 2, 12, 0, 1, 0)};
  // The locales differ in their date order, separators and name tables. Each must produce texts
  // that its own settings parse back.
  for (const char* locale : {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "nl_NL", "fi_FI", "hu_HU", "ja_JP",
                             "ko_KR", "zh_CN", "pt_BR", "ru_RU", "pl_PL", "sv_SE"}) {
    const TFormatSettings fs = FormatSettingsFromLocale(locale);
    for (TDateTime v : values) {
      const String text = DateTimeToStr(v, fs);
      SCOPED_TRACE(std::string(locale) + " " + Utf16ToUtf8(text));
      TDateTime back = 0;
      ASSERT_TRUE(TryStrToDateTime(text, back, fs));
      // Exact equality holds because the values have whole seconds and no milliseconds.
      EXPECT_EQ(back, v);
    }
    // FloatToStr and StrToFloat must use the same decimal and thousand separators, so that -1234.5
    // comes back exactly.
    const String number = FloatToStr(-1234.5, fs);
    EXPECT_EQ(StrToFloat(number, fs), -1234.5) << locale;
  }
}

TEST(LocaleFormat, PatternConversion) {
  struct Case {
    const char16_t* pattern;
    Char dateSep, timeSep;
    bool fourDigitYear;
    const char16_t* format;
  };
  // fourDigitYear widens y and yy to yyyy. EEEE, EEE and the standalone LLL become day and month
  // names, a becomes AMPM, HH becomes hh and SSS becomes zzz. Quoted ICU text becomes
  // double-quoted, and a doubled apostrophe becomes one. A "/" that is not the date separator is
  // quoted, because an unquoted "/" would print the separator.
  const Case cases[] = {
      {u"M/d/yy", u'/', u':', true, u"M/d/yyyy"},
      {u"M/d/yy", u'/', u':', false, u"M/d/yy"},
      {u"dd.MM.y", u'.', u':', true, u"dd.MM.yyyy"},
      {u"EEEE, d. MMMM y", u'.', u':', true, u"dddd, d. MMMM yyyy"},
      {u"EEE d LLL", u'.', u':', true, u"ddd d MMM"},
      {u"h:mm:ss\u202Fa zzzz", u'/', u':', true, u"h:mm:ss AMPM"},  // the zone and its blank go
      {u"G y-MM-dd", u'-', u':', true, u"yyyy-MM-dd"},              // so does a leading era
      {u"HH:mm:ss.SSS", u'/', u':', true, u"hh:mm:ss.zzz"},
      {u"mm:ss", u'/', u':', true, u"nn:ss"},  // minutes without an hour before them
      {u"d 'de' MMMM 'de' y", u'/', u':', true, u"d \"de\" MMMM \"de\" yyyy"},
      {u"HH 'h' mm", u'/', u':', true, u"hh \"h\" mm"},
      {u"h 'o''clock' a", u'/', u':', true, u"h \"o'clock\" AMPM"},
      {u"dd/MM/yy", u'.', u':', true, u"dd\"/\"MM\"/\"yyyy"},  // a "/" that is not the separator
      {u"y\u5E74M\u6708d\u65E5", u'/', u':', true, u"yyyy\u5E74M\u6708d\u65E5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.pattern));
    EXPECT_EQ(IcuPatternToFormat(c.pattern, c.dateSep, c.timeSep, c.fourDigitYear), c.format);
  }
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a std::string before setenv can replace it. A null value unsets
  // the variable. FName is only pointed to, so the name must outlive the object; string literals
  // do.
  ScopedEnv(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Restores the saved value, or unsets the variable if it had none. Nested objects for one
  // variable therefore undo in reverse order of construction.
  ~ScopedEnv() {
    if (FOld)
      setenv(FName, FOld->c_str(), 1);
    else
      unsetenv(FName);
  }

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

TEST(LocaleFormat, ProcessLocaleFallsBackToUsForCAndPosix) {
  // The test program never calls setlocale, so the environment names the locale.
  ScopedEnv time("LC_TIME", nullptr);
  ScopedEnv lang("LANG", nullptr);
  struct Case {
    const char* lcAll;
    const char* id;
  };
  // The codeset after "." and the modifier after "@" are stripped. C, C.UTF-8 and POSIX give an
  // empty id.
  for (const Case& c : {Case{"de_DE.UTF-8", "de_DE"}, Case{"sr_RS@latin", "sr_RS"}, Case{"C.UTF-8", ""},
                        Case{"POSIX", ""}, Case{"C", ""}}) {
    ScopedEnv all("LC_ALL", c.lcAll);
    EXPECT_EQ(ProcessLocaleId(), c.id) << c.lcAll;
  }
  ScopedEnv all("LC_ALL", "C.UTF-8");
  EXPECT_EQ(ProcessFormatSettings().ShortDateFormat, UsFormatSettings().ShortDateFormat);
  // This object shadows the one above for LC_ALL. Its destructor runs first and restores C.UTF-8,
  // then the outer one restores the original value.
  ScopedEnv german("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(ProcessFormatSettings().ShortDateFormat, u"dd.MM.yyyy");
}

}  // namespace
}  // namespace hv
