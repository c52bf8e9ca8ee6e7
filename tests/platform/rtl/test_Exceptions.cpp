/*
 * Checks the runtime class references of the exception hierarchy. InheritsFrom follows ancestry
 * upward and answers false for a null class. RaiseClass throws the named class with its message,
 * with what() giving that message as UTF-8. The UTF converters round-trip valid text and put
 * U+FFFD in place of invalid input.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(Exceptions, ClassReferencesKnowTheirAncestryAndRaiseTheirOwnClass) {
  EXPECT_TRUE(InheritsFrom(EReadError::StaticClass(), EStreamError::StaticClass()));
  EXPECT_TRUE(InheritsFrom(EReadError::StaticClass(), Exception::StaticClass()));
  EXPECT_FALSE(InheritsFrom(EStreamError::StaticClass(), EReadError::StaticClass()));
  EXPECT_FALSE(InheritsFrom(nullptr, Exception::StaticClass()));
  try {
    RaiseClass(EReadError::StaticClass(), u"bad \u00E4");
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.ClassName(), u"EReadError");
    EXPECT_EQ(e.Message(), u"bad \u00E4");
    EXPECT_STREQ(e.what(), "bad \xC3\xA4");
  }
  // A descriptor whose raise returns cannot make RaiseClass return.
  static const ExceptClassInfo quiet{u"EQuiet", Exception::StaticClass(), [](const String&) {}};
  // EXPECT_THROW with the base Exception accepts whatever class the fallback throw has.
  EXPECT_THROW(RaiseClass(&quiet, u"x"), Exception);
}

TEST(Utf, RoundTripsAndReplacesInvalidInput) {
  // The string covers one-, two-, three- and four-byte UTF-8 sequences, the last of them a
  // surrogate pair in UTF-16.
  const String s = u"a\u00E9\u4E2D\U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  // Each byte of an invalid sequence gets its own replacement character, as the counts of U+FFFD
  // show.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), String(u"\uFFFD\uFFFD"));  // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), String(u"\uFFFD\uFFFD\uFFFD"));  // encoded surrogate
  EXPECT_EQ(Utf16ToUtf8(String(1, Char(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

}  // namespace
}  // namespace hv
