/*
 * Checks the code-page layer: picking an ANSI code page from a locale name, resolving placeholder
 * code pages, and converting between UTF-16 text and bytes in single-byte, multi-byte, UTF-8 and
 * UTF-16 pages. Conversions come in three forms: lenient forms that substitute, measuring forms
 * that fill a caller's buffer, and a strict decoder that reports the offset of the first bad byte.
 * Large texts must convert exactly as a one-shot conversion would.
 */
#include "platform/os/CodePages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace hv {
namespace {

TEST(CodePages, AnsiCodePageFollowsTheLocaleLanguage) {
  const struct {
    const char* locale;
    uint32_t codePage;
  } cases[] = {
      {"de_DE.UTF-8", 1252},
      {"en_US", 1252},
      {"fr", 1252},
      {"pl_PL.UTF-8", 1250},
      {"cs_CZ", 1250},
      {"ru_RU.UTF-8", 1251},
      {"uk_UA", 1251},
      {"el_GR", 1253},
      {"tr_TR", 1254},
      {"he_IL", 1255},
      {"ar_EG.UTF-8", 1256},
      {"lt_LT", 1257},
      {"vi_VN", 1258},
      {"th_TH", 874},
      {"ja_JP.UTF-8", 932},
      {"zh_CN.UTF-8", 936},
      {"zh_TW.UTF-8", 950},
      {"zh-Hant-HK", 950},
      {"zh-Hans", 936},
      {"ko_KR.UTF-8", 949},
      {"sr_RS", 1251},
      {"sr_RS@latin", 1250},
      {"sr-Latn-RS", 1250},
      {"DE_de", 1252},
      // Unknown or Unicode-only languages and the C locale fall back to 1252, never UTF-8.
      {"hi_IN.UTF-8", 1252},
      {"C.UTF-8", 1252},
      {"POSIX", 1252},
      {"", 1252},
  };
  // Only the language part decides, and case is ignored, as DE_de shows. Chinese is the exception
  // and splits by region or script (TW and Hant give 950, CN and Hans give 936). Serbian switches
  // to 1250 for a Latn script or an @latin modifier.
  for (const auto& c : cases) EXPECT_EQ(AnsiCodePageOfLocale(c.locale), c.codePage) << c.locale;
}

TEST(CodePages, PlaceholdersResolveToTheSystemCodePage) {
  // CP_ACP and CP_NONE both stand for the current system ANSI page, while a real number such as
  // 1251 comes back unchanged.
  EXPECT_EQ(ResolveCodePage(CP_ACP), GetSysAnsiCodePage());
  EXPECT_EQ(ResolveCodePage(CP_NONE), GetSysAnsiCodePage());
  EXPECT_EQ(ResolveCodePage(1251u), 1251u);
  // UTF-8 is refused as the ANSI code page.
  const uint32_t before = GetSysAnsiCodePage();
  SetSysAnsiCodePage(CP_UTF8);
  EXPECT_EQ(GetSysAnsiCodePage(), before);
}

TEST(CodePages, TextRoundTripsThroughEveryKindOfCodePage) {
  const struct {
    uint32_t codePage;
    std::u16string text;
    std::string bytes;  // the expected encoding, where it is short enough to state
  } cases[] = {
      {1252, u"Zeit \u00E9t\u00E9 \u20AC", "Zeit \xE9t\xE9 \x80"},
      {1250, u"\u0141\u00F3d\u017A",
       "\xA3\xF3"
       "d\x9F"},
      {1251, u"\u041F\u0440\u0438", "\xCF\xF0\xE8"},
      {932, u"\u65E5\u672C", "\x93\xFA\x96\x7B"},
      {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
      {949, u"\uD55C", "\xC7\xD1"},
      {950, u"\u4E2D", "\xA4\xA4"},
      {65001, u"a\U0001F600", "a\xF0\x9F\x98\x80"},
      {1200, u"A\U0001F600", std::string("A\0\x3D\xD8\x00\xDE", 6)},
      {28605, u"\u20AC", "\xA4"},
      {20866, u"\u0416", "\xF6"},
  };
  // Each case encodes, compares with the stated bytes and decodes back. The 1200 row's bytes are
  // built with an explicit length of 6 because they hold a zero byte that would end a plain
  // literal.
  for (const auto& c : cases) {
    std::string bytes;
    ASSERT_TRUE(EncodeCodePage(c.codePage, c.text, bytes)) << c.codePage;
    EXPECT_EQ(bytes, c.bytes) << c.codePage;
    String back;
    ASSERT_TRUE(DecodeCodePage(c.codePage, bytes, back)) << c.codePage;
    EXPECT_EQ(back, c.text) << c.codePage;
  }
}

TEST(CodePages, LenientConversionsSubstitute) {
  std::string bytes;
  // Unmappable characters become one '?' per code point, so the surrogate pair yields a single
  // '?'. Three Cyrillic letters, a space and the emoji therefore give five bytes.
  EncodeCodePage(1252, u"\u041F\u0440\u0438 \U0001F600", bytes);
  EXPECT_EQ(bytes, "??? ?");
  EncodeCodePage(932, u"\U0001F600x", bytes);
  EXPECT_EQ(bytes, "?x");
  String text;
  // Decoding puts U+FFFD in place of an invalid byte, and also in place of a sequence cut off by
  // the end.
  DecodeCodePage(65001,
                 "a\xFF"
                 "b",
                 text);
  EXPECT_EQ(text, u"a\uFFFDb");
  DecodeCodePage(932, "\x93", text);  // a lead byte cut off by the end
  EXPECT_EQ(text, u"\uFFFD");
}

TEST(CodePages, MeasureThenConvertIntoOwnBuffer) {
  const std::string sjis =
      "\x93\xFA\x96\x7B"
      "abc";
  // A null buffer of size 0 only measures: 5 UTF-16 units here, two double-byte characters plus
  // abc, and 7 bytes on the way back.
  const int64_t units = DecodeCodePageInto(932, sjis, nullptr, 0);
  ASSERT_EQ(units, 5);
  String text(size_t(units), u'\0');
  EXPECT_EQ(DecodeCodePageInto(932, sjis, text.data(), text.size()), units);
  EXPECT_EQ(text, u"\u65E5\u672Cabc");

  const int64_t bytes = EncodeCodePageInto(932, text, nullptr, 0);
  ASSERT_EQ(bytes, 7);
  std::string out(size_t(bytes), '\0');
  EXPECT_EQ(EncodeCodePageInto(932, text, out.data(), out.size()), bytes);
  EXPECT_EQ(out, sjis);
}

// Large texts stream through a buffer; the result must be byte for byte the one-shot conversion,
// whatever character lies across the buffer's end.
TEST(CodePages, LargeTextsConvertAsInOneGo) {
  const String pair = u"\U0001F600";
  const struct {
    uint32_t codePage;
    String text;
  } cases[] = {
      {1252, String(16383, u'x') + pair + u"\u20AC\u041F" + String(16383, u'y') + u"\xD800z"},
      {1252, String(40000, u'\u00E9') + String(1, u'\xDC00')},
      {932, String(16383, u'x') + u"\u65E5\u672C" + pair + String(20000, u'\u8A9E')},
      {65001, String(5461, u'x') + String(30000, u'\u65E5') + pair + String(1, u'\xD83D')},
      {1251, u""},
  };
  // The rows put a surrogate pair at units 16383 and 16384, end on lone surrogates and include an
  // empty text. This covers split characters and bad units at the very end.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " of " + std::to_string(c.text.size()) + " units");
    std::string expected(size_t(EncodeCodePageInto(c.codePage, c.text, nullptr, 0)), '\0');
    ASSERT_EQ(EncodeCodePageInto(c.codePage, c.text, expected.data(), expected.size()), int64_t(expected.size()));
    // The outputs start non-empty, so the calls must replace their contents rather than append to
    // them.
    std::string bytes = "left over";
    ASSERT_TRUE(EncodeCodePage(c.codePage, c.text, bytes));
    EXPECT_EQ(bytes, expected);

    const std::string damaged = bytes + "\x81";  // a lead byte (or nothing) cut off by the end
    // The lenient decode must equal the measured-and-filled decode, including how the trailing
    // byte is treated.
    String units(size_t(DecodeCodePageInto(c.codePage, damaged, nullptr, 0)), u'\0');
    ASSERT_EQ(DecodeCodePageInto(c.codePage, damaged, units.data(), units.size()), int64_t(units.size()));
    String text = u"left over";
    ASSERT_TRUE(DecodeCodePage(c.codePage, damaged, text));
    EXPECT_EQ(text, units);
  }
  // The strict decoder reports an invalid byte far past its first buffer where it lies.
  size_t bad = 0;
  EXPECT_FALSE(DecodeCodePageStrict(65001, std::string(70000, 'x') + "\xC3\xA9\xFF", &bad));
  // 70002 is the 70000 plain bytes plus the valid two-byte sequence, so the offset counts from the
  // start of the whole input, not from a buffer.
  EXPECT_EQ(bad, 70002u);
  EXPECT_EQ(DecodeCodePageStrict(932, std::string(20000, 'x') + "\x93\xFA"), String(20000, u'x') + u"\u65E5");
}

TEST(CodePages, StrictDecodingStopsAtTheFirstInvalidSequence) {
  const struct {
    uint32_t codePage;
    std::string bytes;
    size_t badOffset;
  } failing[] = {
      {65001,
       "ab\xC3\xA9"
       "c\xFFxyz\xFF",
       5},                           // the first of two bad bytes
      {65001, "abc\xE2\x82", 3},     // cut off by the end
      {65001, "a\xED\xA0\x80z", 1},  // an encoded surrogate
      {65001, "a\xC0\xAF", 1},       // an overlong form
      {932,
       "\x93\xFA"
       "a\x80",
       3},
      {1253, "\xE1\xD2", 1},  // a byte the Greek page leaves undefined
  };
  for (const auto& c : failing) {
    // 999 is preset so that the check proves the decoder writes the offset.
    size_t bad = 999;
    EXPECT_FALSE(DecodeCodePageStrict(c.codePage, c.bytes, &bad).has_value()) << c.bytes;
    EXPECT_EQ(bad, c.badOffset) << c.bytes;
  }
  EXPECT_EQ(DecodeCodePageStrict(65001, "plain \xC3\xA9 \xF0\x9F\x98\x80"),
            std::optional<String>(u"plain \u00E9 \U0001F600"));
  EXPECT_EQ(DecodeCodePageStrict(1251, "\xCF\xF0\xE8"), std::optional<String>(u"\u041F\u0440\u0438"));
  EXPECT_EQ(DecodeCodePageStrict(65001, ""), std::optional<String>(u""));
}

TEST(CodePages, UnknownCodePageFailsCleanly) {
  EXPECT_FALSE(IsCodePageSupported(4242));
  EXPECT_TRUE(IsCodePageSupported(1252));
  String text = u"keep";
  // A failed decode still clears the output, which started as "keep".
  EXPECT_FALSE(DecodeCodePage(4242, "abc", text));
  EXPECT_TRUE(text.empty());
  std::string bytes;
  EXPECT_FALSE(EncodeCodePage(4242, u"abc", bytes));
  // The measuring form signals an unknown page with -1 instead of a length.
  EXPECT_EQ(DecodeCodePageInto(4242, "abc", nullptr, 0), -1);
  EXPECT_FALSE(DecodeCodePageStrict(4242, "abc").has_value());
}

}  // namespace
}  // namespace hv
