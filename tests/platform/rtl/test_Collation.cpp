/*
 * Tests locale-aware comparison. CompareStrLocale orders with case, while CompareTextLocale and
 * SameTextLocale ignore it. SetCollationLocale picks the rules, and an empty locale falls back to
 * ICU's default locale. The chosen locale is shared state, so the fixture resets it to empty after
 * each test.
 */
#include "platform/rtl/Collation.h"

#include <unicode/uloc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

class CollationTest : public ::testing::Test {
 protected:
  void TearDown() override { SetCollationLocale(""); }
};

// Comparers may return any magnitude, so only the sign is compared.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST_F(CollationTest, FollowsTheLocaleRules) {
  struct Case {
    const char* locale;
    const char16_t* a;
    const char16_t* b;
    int withCase;
    int withoutCase;
  };
  const Case cases[] = {
      {"en", u"a", u"A", -1, 0},   // small before capital, equal without case
      {"en", u"A", u"b", -1, -1},  // letters, not code units
      {"en", u"Zeit", u"zeit", 1, 0},
      {"en", u"\u00E4rger", u"Arm", -1, -1},  // the accent counts after the letters
      {"de", u"\u00E4", u"b", -1, -1},
      {"sv", u"\u00E4", u"z", 1, 1},  // Swedish sorts a-umlaut after z
      {"en", u"", u"a", -1, -1},
      {"en", u"abc", u"abc", 0, 0},
  };
  for (const Case& c : cases) {
    SetCollationLocale(c.locale);
    SCOPED_TRACE(std::string(c.locale));
    EXPECT_EQ(Sign(CompareStrLocale(c.a, c.b)), c.withCase);
    // Swapping the arguments must flip the sign.
    EXPECT_EQ(Sign(CompareStrLocale(c.b, c.a)), -c.withCase);
    EXPECT_EQ(Sign(CompareTextLocale(c.a, c.b)), c.withoutCase);
    EXPECT_EQ(Sign(CompareTextLocale(c.b, c.a)), -c.withoutCase);
    EXPECT_EQ(SameTextLocale(c.a, c.b), c.withoutCase == 0);
  }
}

TEST_F(CollationTest, TextsThatDifferBeyondCaseNeverCompareEqual) {
  // With the alternate-shifted option the collator ignores punctuation and blanks entirely.
  SetCollationLocale("en@colAlternate=shifted");
  // Every pair differs by more than case: a hyphen, a blank, a soft hyphen, a fullwidth letter or
  // a trailing NUL. Neither comparison may call them equal, even under shifted rules.
  const std::vector<String> texts = {
      u"ab", u"a-b", u"a b", u"A-B", u"a\u00ADb", u"\uFF41b", String(u"ab\0", 3)};
  for (const String& a : texts)
    for (const String& b : texts) {
      if (a == b) continue;
      EXPECT_NE(CompareStrLocale(a, b), 0);
      EXPECT_EQ(CompareTextLocale(a, b) == 0, SameTextLocale(a, b));
    }
  EXPECT_NE(CompareTextLocale(u"ab", u"a-b"), 0);
  // Case alone is still ignored when punctuation is shifted.
  EXPECT_EQ(CompareTextLocale(u"a-b", u"A-B"), 0);
}

TEST_F(CollationTest, BothOrdersAreConsistentForSorting) {
  const std::vector<String> texts = {u"a", u"A",      u"\u00E4", u"\u00C4", u"ab",         u"a-b",   u"AB",
                                     u"b", u"\u00DF", u"ss",     u"SS",     u"\U0001D400", u"",      u"10",
                                     u"9", u"\u03C2", u"\u03C3", u"i",      u"I",          u"\u0131"};
  // Antisymmetry and transitivity over every pair and triple, which a sort needs. The list adds
  // sharp s, final sigma, a letter outside the BMP and, for tr, dotted and dotless i.
  for (const char* locale : {"en", "tr", "en@colAlternate=shifted"}) {
    SetCollationLocale(locale);
    for (auto cmp : {&CompareStrLocale, &CompareTextLocale})
      for (const String& a : texts)
        for (const String& b : texts) {
          int ab = Sign(cmp(a, b));
          ASSERT_EQ(ab, -Sign(cmp(b, a))) << locale;
          for (const String& c : texts) {
            int bc = Sign(cmp(b, c));
            if (ab <= 0 && bc <= 0) {
              ASSERT_LE(cmp(a, c), 0) << locale;
            }
          }
        }
  }
}

TEST_F(CollationTest, PosixUserLocaleMeansNeutralRules) {
  const std::string saved = uloc_getDefault();
  UErrorCode err = U_ZERO_ERROR;
  // With en_US_POSIX as ICU's default, the empty locale reports "" and neutral ordering. A real
  // default such as de_DE is reported as it is.
  uloc_setDefault("en_US_POSIX", &err);
  SetCollationLocale("");
  EXPECT_EQ(CollationLocale(), "");
  EXPECT_LT(CompareStrLocale(u"a", u"B"), 0);  // the POSIX rules would put every capital first
  uloc_setDefault("de_DE", &err);
  SetCollationLocale("");
  EXPECT_EQ(CollationLocale(), "de_DE");
  uloc_setDefault(saved.c_str(), &err);
}

}  // namespace
}  // namespace hv
