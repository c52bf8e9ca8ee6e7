#include "platform/os/TextDetect.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

std::string Utf16LE(StringView s) {
  std::string out;
  for (const Char c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TEST(TextDetect, TellsUtf16FromEightBitAndUtf8Text) {
  struct Case {
    const char* what;
    std::string bytes;
    bool utf16;
  } cases[] = {
      {"ASCII in UTF-16", Utf16LE(u"Hello, world\r\n"), true},
      {"accented in UTF-16", Utf16LE(u"Gr\u00FC\u00DFe"), true},
      {"Cyrillic without blanks", Utf16LE(u"\u041F\u0440\u0438\u0432\u0435\u0442"), true},
      {"Chinese", Utf16LE(u"\u4E2D\u6587"), true},
      {"Japanese", Utf16LE(u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3002"), true},
      {"emoji", Utf16LE(u"\U0001F600\U0001F389"), true},
      {"signature alone", "\xFF\xFE", true},
      {"Cyrillic in UTF-8, even length", Utf16ToUtf8(u"\u041F\u0440\u0438\u0432\u0435\u0442"), false},
      {"Chinese in UTF-8, even length", Utf16ToUtf8(u"\u4E2D\u6587"), false},
      {"emoji in UTF-8", Utf16ToUtf8(u"\U0001F600"), false},
      {"ASCII, even length", "ab", false},
      {"DOS end-of-file mark", "abcd\x1A ", false},
      {"DOS end-of-file mark, odd place", "abc\x1A", false},
      {"Windows-1252 with blanks", "caf\xE9 au lait", false},
      {"Windows-1252 without blanks", "na\xEFve!", false},
      {"Windows-1252 umlauts", "Gr\xFC\xDF", false},
      // Short 8-bit texts whose byte pairs are all East Asian code points.
      {"Windows-1252 quoted word", "\x93quoted\x94", false},
      {"Windows-1252 euro signs", "\x80\x80", false},
      {"Windows-1252 accented pair", "\xE9\x61", false},
      {"Windows-1252 capital umlaut word", "\xC4nderungen", false},
      {"Chinese sentence", Utf16LE(u"\u8FD9\u662F\u4E2D\u6587\u6587\u672C\u3002"), true},
      {"Korean", Utf16LE(u"\uD55C\uAD6D\uC5B4"), true},
      {"odd length", Utf16LE(u"abc") + "x", false},
      {"NUL character", Utf16LE(u"a") + std::string(2, '\0'), false},
      {"lone high surrogate", Utf16LE(u"a\xD800"), false},
      {"lone low surrogate",
       Utf16LE(u"\xDC00"
               "a"),
       false},
      {"control character", Utf16LE(u"a\x0001"), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeUtf16LE(c.bytes), c.utf16) << c.what;
}

// Tabs and line breaks stand anywhere in plain text, so a high byte that is one of them is no sign
// of UTF-16 where the bytes read as 8-bit text: pairs of one character and a tab or a line break
// read as Devanagari, Gurmukhi or Malayalam when taken two bytes at a time.
TEST(TextDetect, TabsAndLineBreaksInEightBitTextAreNoSignOfUtf16) {
  struct Case {
    const char* what;
    std::string bytes;
    bool utf16;
  } cases[] = {
      {"two fields and a line feed", "1\t2\n", false},
      {"table of one-character fields", "1\t2\t3\n4\t5\t6\n", false},
      {"text followed by line feeds", "Total: 12 hours" + std::string(17, '\n'), false},
      {"text followed by a CR and line feeds", "Sum: 8h" + std::string(1, '\r') + std::string(10, '\n'),
       false},
      {"text followed by CR LF pairs", "Sum: 8h\r\n\r\n\r\n\r\n\r\n.", false},
      {"Windows-1252 table of accented letters", "\xE9\t\xFC\n\xE8\t\xE9\n", false},
      // 8-bit text carries other control bytes here and there: an end-of-file mark, an escape.
      {"DOS end-of-file mark after CR LF pairs", "Total\r\n\r\n\x1A", false},
      {"a leading byte, then the same, odd length", "\x01Total\r\n\r\n\x1A", false},
      {"two end-of-file marks, odd length", "Total\r\n\r\n\x1A\x1A", false},
      {"end-of-file mark after line feeds", "Sum: 8h\n\n\n\n\n\n\x1A", false},
      {"end-of-file marks after a table", "1\t2\n3\t5\n\x1A\x1A", false},
      {"escape sequence before CR LF pairs", "Total\x1B[0m\r\n\r\n\r\n\r\n.", false},
      {"Windows-1252 with an escape sequence", "K\xF6ln\x1B[m\r\n\r\n\r\n\r\n\r\n.", false},
      // Real UTF-16 with such high bytes holds bytes that 8-bit text does not.
      {"Devanagari word", Utf16LE(u"\u0915\u093F\u0924\u093E\u092C"), true},
      {"Malayalam with a control low byte", Utf16LE(u"\u0D15\u0D3E\u0D32\u0D02"), true},
      {"Telugu word", Utf16LE(u"\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41"), true},
      {"Devanagari with a blank", Utf16LE(u"\u0928\u092E\u0938\u094D\u0924\u0947 \u091C\u0940"), true},
      {"Greek", Utf16LE(u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"), true},
      {"Hebrew", Utf16LE(u"\u05E9\u05DC\u05D5\u05DD"), true},
      {"Arabic", Utf16LE(u"\u0645\u0631\u062D\u0628\u0627"), true},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeUtf16LE(c.bytes), c.utf16) << c.what;
}

}  // namespace
}  // namespace hv
