/*
 * Tests the string layer over UTF-16 String and code-page-tagged ByteStr. Lengths, pointer
 * stepping and searches treat a surrogate pair as one character and a lone half as a character of
 * its own. Positions passed and returned are one-based unit indexes, and 0 means nothing found.
 * Further tests cover case mapping and collation, trimming and replacing, copies and deletes
 * clipped to the text, and zero-terminated buffers. Byte order marks, conversions between UTF-16,
 * UTF-8 and code pages, and stream decoders follow, with the system code page assumed to be 1252.
 * Last come the StrParse helpers, which walk a text between markers.
 */
#include "base/UvrSysStrXPAL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace hv {
namespace {

// U+1F600 as a pair, and its halves on their own.
const String kPair = u"\U0001F600";
const String kHigh = u"\xD83D";
const String kLow = u"\xDE00";

// GetStrLen counts units and GetStrLenChars counts characters. A high unit joins the next unit
// only when that unit is a low surrogate, so "a" plus a pair is 3 units and 2 characters, while
// each lone half counts as one character.
TEST(StrLayerLengths, SurrogatePairsCountAsOneCharacterLoneHalvesAsOne) {
  const struct {
    String text;
    Integer units, chars;
  } cases[] = {
      {u"", 0, 0},
      {u"abc", 3, 3},
      {u"a" + kPair, 3, 2},
      {u"a" + kHigh, 2, 2},         // a lone high surrogate at the end
      {kHigh + u"a", 2, 2},         // a lone high surrogate does not swallow the next unit
      {kLow + u"a" + kPair, 4, 3},  // nor does a lone low one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetStrLen(c.text), c.units);
    EXPECT_EQ(GetStrLenChars(c.text), c.chars);
  }
}

// StepCharPtrNext moves to the next character and returns false once p already stands on the
// terminator, or when p is null. Over "a", the pair and a lone high it stops at offsets 1, 3 and
// 4.
TEST(StrLayerLengths, SteppingStopsAtTheTerminator) {
  const String text = u"a" + kPair + kHigh;  // ends with a lone high surrogate
  const TCharBuf buf = NewCharBufFromStr(text);
  const Char* p = buf.get();
  std::vector<ptrdiff_t> offsets;
  while (StepCharPtrNext(p)) offsets.push_back(p - buf.get());
  EXPECT_EQ(offsets, (std::vector<ptrdiff_t>{1, 3, 4}));
  EXPECT_EQ(*p, u'\0');
  const Char* none = nullptr;
  EXPECT_FALSE(StepCharPtrNext(none));

  // q starts on the pair: GetCharLenAtPtr gives 2 units, and StepCharPtrBytes steps over it and
  // returns its 4 bytes. That leaves q on the lone high unit, which is one unit because the
  // terminator follows.
  const Char* q = buf.get() + 1;
  EXPECT_EQ(GetCharLenAtPtr(q), 2);
  EXPECT_EQ(StepCharPtrBytes(q), 4);
  EXPECT_EQ(GetCharLenAtPtr(q), 1);  // the lone high surrogate before the terminator

  // GetLastCharOfStr returns the high unit of a trailing pair, a trailing lone low as it is, and
  // u'\0' for an empty string. GetLastCharPtrOfStr points at that same unit and is null for an
  // empty string.
  EXPECT_EQ(GetLastCharOfStr(u"x" + kPair), kPair[0]);
  EXPECT_EQ(GetLastCharOfStr(u"x" + kLow), kLow[0]);
  EXPECT_EQ(GetLastCharOfStr(u""), u'\0');
  const String withPair = u"x" + kPair;
  EXPECT_EQ(GetLastCharPtrOfStr(withPair), withPair.data() + 1);
  EXPECT_EQ(GetLastCharPtrOfStr(String()), nullptr);
}

// PosExInStr(sub, text, offset, limit) returns the one-based start of sub at or after offset, or
// 0. A match may neither start on a pair's low unit nor end between its units, so either half is
// never found inside a pair. A lone low surrogate is found as a character.
TEST(StrLayerSearch, ForwardSearchRespectsSurrogatePairs) {
  const struct {
    String sub, text;
    Integer offset, limit, pos;
  } cases[] = {
      {kPair, u"a" + kPair + u"b", 1, 0, 2},
      {u"b" + kPair, u"ab" + kPair, 1, 0, 2},  // the last character is a pair
      {kLow, u"a" + kPair, 1, 0, 0},           // never starts on the second unit of a pair
      {kLow, u"a" + kPair, 3, 0, 0},           // not even when the offset points there
      {kHigh, u"a" + kPair, 1, 0, 0},          // never ends between the two units
      {kLow, u"a" + kLow, 1, 0, 2},            // a lone low surrogate is a character
      {u"a", kLow + u"a", 1, 0, 2},
      {u"ab", u"abab", 2, 0, 3},
      {u"ab", u"abab", -5, 0, 1},
      {u"ab", u"abab", 2, 3, 0},  // the match would pass the limit
      {u"ab", u"abab", 2, 4, 3},
      {u"ab", u"abab", 2, 99, 3},  // a limit beyond the text means the whole text
      {u"a" + kHigh, u"a" + kPair, 1, 2, 0},
      {u"", u"abc", 1, 0, 0},
      {u"abcd", u"abc", 1, 0, 0},
      {u"c", u"abc", 4, 0, 0},
  };
  // An offset below 1 searches from the start, and a limit of 0 or past the text covers the whole
  // text. Otherwise the match must end by the limit: "ab" found at 3 ends at unit 4, so limit 3
  // rejects it and limit 4 accepts it. An empty or too long sub, or an offset past the end, gives
  // 0.
  for (const auto& c : cases)
    EXPECT_EQ(PosExInStr(c.sub, c.text, c.offset, c.limit), c.pos)
        << "offset " << c.offset << " limit " << c.limit << " text size " << c.text.size();
  EXPECT_EQ(PosInStr(u"b", u"abcb"), 2);
}

// An empty prefix never counts as a beginning, and a prefix ending on the pair's high unit is
// rejected as in the search. PosExInStr with the prefix length as limit agrees with both prefix
// tests.
TEST(StrLayerSearch, PrefixTestsAgreeWithTheSearch) {
  const String text = u"a" + kPair + u"b";
  const struct {
    String prefix;
    bool begins;
  } cases[] = {{u"", false}, {u"a", true},  {u"a" + kHigh, false}, {u"a" + kPair, true},
               {text, true}, {u"b", false}, {text + u"c", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsStrBeginningWith(c.prefix, text), c.begins);
    EXPECT_EQ(PosAtStartOfStr(c.prefix, text), c.begins ? 1 : 0);
    EXPECT_EQ(PosExInStr(c.prefix, text, 1, Integer(c.prefix.size())) == 1, c.begins);
  }
}

// PosBackwardInStr(sub, text, from, lowest) returns the start of the last occurrence that ends at
// or before unit from and starts at or after lowest, else 0. A from of 0 finds nothing, and a
// lowest below 1 allows the whole text. For example, "b." spans units 3–4, so from 4 finds it but
// from 3 does not. Halves inside a pair are never found.
TEST(StrLayerSearch, BackwardSearch) {
  const struct {
    String sub, text;
    Integer from, lowest, pos;
  } cases[] = {
      {u".", u"a.b.c", kPosFromEnd, 1, 4},
      {u".", u"a.b.c", 3, 1, 2},
      {u".", u"a.b.c", 3, 3, 0},
      {u".", u"a.b.c", 100, 1, 4},  // past the end: searched from the end
      {u".", u"a.b.c", 0, 1, 0},
      {u".", u"a.b.c", 5, -3, 4},
      {u"b.", u"a.b.c", 4, 1, 3},  // ends exactly at `from`
      {u"b.", u"a.b.c", 3, 1, 0},
      {kPair, kPair + u"x" + kPair, kPosFromEnd, 1, 4},
      {kPair, u"x" + kPair + u"y", 2, 1, 0},  // `from` on the high half: no room for the pair
      {kPair, u"x" + kPair + u"y", 3, 1, 2},
      {kLow, u"x" + kPair, kPosFromEnd, 1, 0},
      {kHigh, u"x" + kPair, kPosFromEnd, 1, 0},
      {u"", u"abc", kPosFromEnd, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PosBackwardInStr(c.sub, c.text, c.from, c.lowest), c.pos)
        << "from " << c.from << " lowest " << c.lowest << " text size " << c.text.size();
}

// FindCharInStrRange(c, text, start, limit) returns the first unit index of c from start up to
// limit, or 0. A limit of 0 or past the end means the rest of the text. A c at 6 with limit 5 is
// missed, and a limit below start finds nothing.
TEST(StrLayerSearch, FindCharInRange) {
  EXPECT_EQ(FindCharInStrRange(u'c', u"abcabc", 1, 0), 3);
  EXPECT_EQ(FindCharInStrRange(u'c', u"abcabc", 4, 0), 6);
  EXPECT_EQ(FindCharInStrRange(u'c', u"abcabc", 4, 5), 0);
  EXPECT_EQ(FindCharInStrRange(u'c', u"abcabc", 3, 2), 0);
  EXPECT_EQ(FindCharInStrRange(u'c', u"abcabc", 4, 99), 6);
}

// Mapping never changes lengths. É stays É in upper case, Cyrillic maps letter by letter, and
// supplementary-plane letters are mapped as whole pairs. Lone surrogates pass through untouched
// while the letters beside them still change. LowerCaseFileNameStr agrees with LowerCaseStr on all
// these inputs.
TEST(StrLayerCase, SimpleLanguageNeutralMappingKeepsLengths) {
  const struct {
    String text, upper, lower;
  } cases[] = {
      {u"Zeit Stra\u00DFe", u"ZEIT STRA\u00DFE", u"zeit stra\u00DFe"},  // no ß -> SS
      {u"\u00C9cole", u"\u00C9COLE", u"\u00E9cole"},
      {u"II\u0130", u"II\u0130", u"iii"},  // dotted I maps simply; no Turkish rules
      {u"\u041F\u0440\u0438", u"\u041F\u0420\u0418", u"\u043F\u0440\u0438"},
      {u"\U00010428\U00010400", u"\U00010400\U00010400", u"\U00010428\U00010428"},
      {u"x" + kHigh + u"y" + kLow, u"X" + kHigh + u"Y" + kLow, u"x" + kHigh + u"y" + kLow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCaseStr(c.text), c.upper);
    EXPECT_EQ(LowerCaseStr(c.text), c.lower);
    EXPECT_EQ(LowerCaseFileNameStr(c.text), c.lower);
  }
  // UpperCaseCharAtPos raises only the character at the one-based position, a pair as a whole.
  // Position 0 or past the end leaves the text as it was.
  EXPECT_EQ(UpperCaseCharAtPos(u"abc", 2), u"aBc");
  EXPECT_EQ(UpperCaseCharAtPos(u"a\U00010428b", 2), u"a\U00010400b");
  EXPECT_EQ(UpperCaseCharAtPos(u"abc", 0), u"abc");
  EXPECT_EQ(UpperCaseCharAtPos(u"abc", 4), u"abc");
}

// "apfel" sorts before "Birne" although 'a' has the higher code unit, and "été" sorts before "f"
// although é's unit exceeds f's. Upper and lower case still compare unequal.
TEST(StrLayerCase, CompareFollowsTheCollatorNotTheCodeUnits) {
  EXPECT_LT(CompareStrs(u"apfel", u"Birne"), 0);
  EXPECT_LT(CompareStrs(u"\u00E9t\u00E9", u"f"), 0);
  EXPECT_GT(CompareStrs(u"\u00E9t\u00E9", u"ete"), 0);
  EXPECT_NE(CompareStrs(u"a", u"A"), 0);
  EXPECT_EQ(CompareStrs(u"Zeit", u"Zeit"), 0);
}

// Every expected output keeps the input's code-page tag, and only letters with a capital in that
// same page change.
TEST(StrLayerCase, UpperCaseOfByteStringsStaysInItsCodePage) {
  const struct {
    ByteStr in, out;
  } cases[] = {
      {ByteStr("caf\xE9 \xFF", 1252), ByteStr("CAF\xC9 \x9F", 1252)},
      {ByteStr("\xB5m", 1252), ByteStr("\xB5M", 1252)},  // capital mu is not in 1252
      {ByteStr("\xEF\xF0\xE8", 1251), ByteStr("\xCF\xD0\xC8", 1251)},
      {ByteStr("abc", CP_ACP), ByteStr("ABC", CP_ACP)},
      // Shift-JIS trail bytes can look like ASCII letters; they must survive.
      {ByteStr("\x83\x61x", 932), ByteStr("\x83\x61X", 932)},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCaseAnsiStr(c.in), c.out) << c.in.bytes;
}

// TrimStr strips control units such as \x01 along with spaces, tabs and line breaks. TrimStrRight
// keeps the leading space.
TEST(StrLayerEdit, TrimAndReplace) {
  EXPECT_EQ(TrimStr(u" \t\r\n a b \x01"), u"a b");
  EXPECT_EQ(TrimStrRight(u" a \n"), u" a");
  EXPECT_EQ(TrimStr(u"\u00A0a\u00A0"), u"\u00A0a\u00A0");  // only units up to U+0020

  // An empty old part changes nothing, and without rfReplaceAll only the first match is replaced.
  // Matches do not overlap, so "aa" in "aaa" gives "ba". rfIgnoreCase also matches non-ASCII
  // letters of either case, while without it "B" does not match "b".
  const struct {
    String text, oldPart, newPart;
    TReplaceFlags flags;
    String result;
  } cases[] = {
      {u"abcabc", u"", u"x", rfReplaceAll, u"abcabc"},
      {u"abcabc", u"b", u"b", rfReplaceAll, u"abcabc"},
      {u"abcabc", u"b", u"xy", 0, u"axycabc"},
      {u"abcabc", u"b", u"", rfReplaceAll, u"acac"},
      {u"aaa", u"aa", u"b", rfReplaceAll, u"ba"},
      {u"aBcAbc", u"ab", u"-", rfIgnoreCase, u"-cAbc"},
      {u"\u00C4rger \u00E4rger", u"\u00E4R", u"x", rfIgnoreCase | rfReplaceAll, u"xger xger"},
      {u"abc", u"B", u"x", rfReplaceAll, u"abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceInStr(c.text, c.oldPart, c.newPart, c.flags), c.result) << int(c.flags);

  // Builds 500 lines "Zeile x\r\n" with x cycling through a to z, and expects every CR LF in the
  // long text to become a single LF.
  String longText, expected;
  for (int i = 0; i < 500; ++i) {
    longText += u"Zeile " + String(1, Char(u'a' + i % 26)) + u"\r\n";
    expected += u"Zeile " + String(1, Char(u'a' + i % 26)) + u"\n";
  }
  EXPECT_EQ(ReplaceInStr(longText, u"\r\n", u"\n", rfReplaceAll), expected);

  EXPECT_EQ(ReplaceCharInStr(u"a.b.c", u'.', u'/'), u"a/b/c");
  // The second unit of a replaced pair may start the next pair.
  EXPECT_EQ(ReplaceCharPairInStr(u"aaab", u'a', u'a', u'x', u'a'), u"xxab");
  EXPECT_EQ(ReplaceCharPairInStr(u"\r\n\r\n", u'\r', u'\n', u' ', u' '), u"    ");
}

// CopyStr(text, index, count) is one-based and clipped: index 0 acts like 1, and a count past the
// end stops at the end. An index past the end or a negative count gives "". CopyStrFromTo includes
// both bounds and is empty when they are reversed. CopyAnsiStr keeps the code page.
TEST(StrLayerEdit, CopiesAndDeletesStayInsideTheText) {
  EXPECT_EQ(CopyStr(u"abcdef", 2, 3), u"bcd");
  EXPECT_EQ(CopyStr(u"abcdef", 0, 2), u"ab");
  EXPECT_EQ(CopyStr(u"abcdef", 5, 99), u"ef");
  EXPECT_EQ(CopyStr(u"abcdef", 7, 1), u"");
  EXPECT_EQ(CopyStr(u"abcdef", 2, -1), u"");
  EXPECT_EQ(CopyStrFrom(u"abcdef", 4), u"def");
  EXPECT_EQ(CopyStrFromTo(u"abcdef", 2, 4), u"bcd");
  EXPECT_EQ(CopyStrFromTo(u"abcdef", 4, 3), u"");
  EXPECT_EQ(CopyAnsiStr(ByteStr("abc", 1251), 2, 5), ByteStr("bc", 1251));

  // Deleting at index 0 or past the end changes nothing, and a count past the end deletes to the
  // end. FillCharsInStr with 3 and 99 fills to the end, while the call with 2 and 1 leaves the
  // text as "ab--".
  String s = u"abcdef";
  DeleteInStr(s, 0, 2);
  DeleteInStr(s, 7, 1);
  EXPECT_EQ(s, u"abcdef");
  DeleteInStr(s, 5, 99);
  EXPECT_EQ(s, u"abcd");
  FillCharsInStr(s, 3, 99, u'-');
  FillCharsInStr(s, 2, 1, u'!');
  EXPECT_EQ(s, u"ab--");

  // SetStrLenBytes takes bytes, so 12 bytes give 6 UTF-16 units.
  SetStrLenBytes(s, 12);
  EXPECT_EQ(GetStrLen(s), 6);
  ByteStr b("xyz", CP_UTF8);
  SetAnsiStrLen(b, 2);
  EXPECT_EQ(b, ByteStr("xy", CP_ACP));
}

TEST(StrLayerBuffers, ZeroTerminatedBuffers) {
  // The buffer is zero-terminated, so unit 5 of the five-unit text is u'\0'. An empty string gives
  // no buffer at all.
  TCharBuf buf = NewCharBufFromStr(u"h\u00E9llo");
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(buf[5], u'\0');
  EXPECT_EQ(MakeStrFromCharPtr(buf.get()), u"h\u00E9llo");
  // Positions here are one-based: from 4 gives "lo", and 6, the terminator, gives "". The range
  // includes both ends and is empty when reversed. ScanCharPtrForChar finds the terminator itself
  // when asked for u'\0' and returns null when the character is absent.
  EXPECT_EQ(MakeStrFromCharPtr_FromPos(buf.get(), 4), u"lo");
  EXPECT_EQ(MakeStrFromCharPtr_FromPos(buf.get(), 6), u"");
  EXPECT_EQ(MakeStrFromCharPtr_Len(buf.get() + 1, 2), u"\u00E9l");
  EXPECT_EQ(MakeStrFromCharPtrRange(buf.get() + 1, buf.get() + 3), u"\u00E9ll");
  EXPECT_EQ(MakeStrFromCharPtrRange(buf.get() + 3, buf.get() + 1), u"");
  EXPECT_EQ(ScanCharPtrForChar(buf.get(), u'l'), buf.get() + 2);
  EXPECT_EQ(ScanCharPtrForChar(buf.get(), u'\0'), buf.get() + 5);
  EXPECT_EQ(ScanCharPtrForChar(buf.get(), u'x'), nullptr);
  // DisposeCharBuf frees the buffer and sets the handle to null.
  DisposeCharBuf(buf);
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(NewCharBufFromStr(u""), nullptr);
  EXPECT_EQ(MakeStrFromCharPtr(nullptr), u"");
  // MakeAnsiStrFromCharPtr tags its result CP_NONE, and MakeUtf8StrFromCharPtr tags its result
  // CP_UTF8.
  EXPECT_EQ(MakeAnsiStrFromCharPtr("ab"), ByteStr("ab", CP_NONE));
  EXPECT_EQ(MakeUtf8StrFromCharPtr("ab"), ByteStr("ab", CP_UTF8));

  // Raw pointers of an empty string are none, never the address of an empty buffer.
  String empty, text = u"ab";
  EXPECT_EQ(GetCharPtr(empty), nullptr);
  EXPECT_EQ(GetStrBufPtr(empty), nullptr);
  EXPECT_EQ(GetAnsiStrPtr(ByteStr()), nullptr);
  EXPECT_EQ(GetCharPtr(text), text.data());
}

// The four-byte UTF-32 LE mark wins over its own UTF-16 LE prefix when bytes 3 and 4 are zero,
// while "\xFF\xFE" followed by "A\0" stays UTF-16 LE. A mark cut short, plain text, no bytes or a
// null pointer give bomNone.
TEST(StrLayerBOM, DetectsEveryMarkInOrder) {
  const struct {
    std::string bytes;
    Integer length;
    Integer kind;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "a",
       4, bomUtf8},
      {std::string("\xFF\xFE\0\0", 4), 4, bomUtf32LE},
      {std::string("\0\0\xFE\xFF", 4), 4, bomUtf32BE},
      {std::string("\xFF\xFE"
                   "A\0",
                   4),
       4, bomUtf16LE},
      {"\xFE\xFF", 2, bomUtf16BE},
      {"\xFF\xFE", 2, bomUtf32LE},  // missing bytes read as 0
      {"\xEF\xBB", 2, bomNone},
      {"abcd", 4, bomNone},
      {"", 0, bomNone},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectBOMInBytes(c.bytes.data(), c.length), c.kind);
  EXPECT_EQ(DetectBOMInBytes(nullptr, 4), bomNone);
}

// RemoveUtf8BOM strips the mark only when all three bytes begin the text. EnsureUtf8BOM prepends
// it and tags the result CP_UTF8, but returns a text already starting with the mark unchanged,
// even when tagged CP_NONE.
TEST(StrLayerBOM, RemoveAndEnsureUtf8Mark) {
  EXPECT_EQ(RemoveUtf8BOM(ByteStr("\xEF\xBB\xBFx", CP_UTF8)), ByteStr("x", CP_UTF8));
  EXPECT_EQ(RemoveUtf8BOM(ByteStr("\xEF\xBB", CP_UTF8)), ByteStr("\xEF\xBB", CP_UTF8));
  EXPECT_EQ(RemoveUtf8BOM(ByteStr("x\xEF\xBB\xBF", CP_UTF8)), ByteStr("x\xEF\xBB\xBF", CP_UTF8));
  EXPECT_EQ(EnsureUtf8BOM(ByteStr()), ByteStr("\xEF\xBB\xBF", CP_UTF8));
  EXPECT_EQ(EnsureUtf8BOM(ByteStr("x", CP_NONE)), ByteStr("\xEF\xBB\xBFx", CP_UTF8));
  const ByteStr marked("\xEF\xBB\xBFx", CP_NONE);
  EXPECT_EQ(EnsureUtf8BOM(marked), marked);
}

TEST(StrLayerConvert, Utf8RoundTrips) {
  const struct {
    String text;
    std::string utf8;
  } cases[] = {
      {u"plain ASCII", "plain ASCII"},
      {u"caf\u00E9 \u00FC", "caf\xC3\xA9 \xC3\xBC"},
      {u"\u041F\u0440\u0438", "\xD0\x9F\xD1\x80\xD0\xB8"},
      {u"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {u"a\U0001F600", "a\xF0\x9F\x98\x80"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertStrToUtf8Str(c.text), ByteStr(c.utf8, CP_UTF8));
    EXPECT_EQ(ConvertUtf8StrToStr(c.utf8), c.text);
  }
  // An unpaired surrogate anywhere, the end included, becomes the three bytes of U+FFFD. In the
  // third text the stray low unit is replaced, and the high unit then pairs with the low unit
  // after it to form one four-byte sequence.
  EXPECT_EQ(ConvertStrToUtf8Str(u"a" + kHigh + u"b").bytes,
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(ConvertStrToUtf8Str(u"a" + kHigh).bytes, "a\xEF\xBF\xBD");
  EXPECT_EQ(ConvertStrToUtf8Str(String(u"a") + Char(0xDC00) + kHigh + Char(0xDC00)).bytes,
            "a\xEF\xBF\xBD\xF0\x9F\x90\x80");
  // An invalid byte and a sequence cut off by the end each decode to one U+FFFD, and the text
  // around them is kept.
  EXPECT_EQ(ConvertUtf8StrToStr("a\xFF"
                                "b\xE2\x82"),
            u"a\uFFFDb\uFFFD");
}

// Large texts are converted in pieces. Whatever sequence lies across a piece's end, valid or not,
// must convert as it does on its own: an ASCII run before it converts unit for byte, so the whole
// must be that run followed by the sequence's own short conversion.
TEST(StrLayerConvert, SequencesAcrossPieceEndsConvertAsOnTheirOwn) {
  const struct {
    const char* what;
    std::string utf8;
  } decoded[] = {
      {"two bytes", "\xC3\xA9z"},
      {"three bytes", "\xE2\x82\xACz"},
      {"four bytes", "\xF0\x9F\x98\x80z"},
      {"three bytes cut short", "\xE2\x82z"},
      {"four bytes cut short", "\xF0\x9F\x98z"},
      {"five stray continuation bytes", "\x80\x80\x80\x80\x80z"},
      {"four bytes and a stray one", "\xF0\x9F\x98\x80\x80z"},
      {"encoded surrogate", "\xED\xA0\x80z"},
      {"overlong", "\xC0\xAFz"},
      {"five-byte form", "\xF8\x88\x80\x80\x80z"},
      {"never a UTF-8 byte", "\xFFz"},
      {"cut short by the end", "\xF0\x9F\x98"},
  };
  // For each run length, every sequence must convert to the run followed by the sequence's own
  // conversion.
  for (const size_t run : {16376u, 16379u, 16380u, 16381u, 16382u, 16383u, 16384u, 16385u, 32766u}) {
    const std::string ascii(run, 'x');
    for (const auto& c : decoded) {
      SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(run));
      EXPECT_EQ(ConvertUtf8StrToStr(ascii + c.utf8), String(run, u'x') + ConvertUtf8StrToStr(c.utf8));
    }
  }

  // The encoding direction repeats the check with surrogate pairs, lone halves and multi-byte
  // characters placed after ASCII runs.
  const struct {
    const char* what;
    String text;
  } encoded[] = {
      {"pair", kPair + u"z"},
      {"lone high", kHigh + u"z"},
      {"lone low", kLow + u"z"},
      {"high, then a pair", kHigh + kPair},
      {"low, then high at the end", kLow + kHigh},
      {"two and three bytes", u"\u00E9\u20AC"},
  };
  for (const size_t run : {16382u, 16383u, 16384u, 16385u}) {
    const String ascii(run, u'x');
    for (const auto& c : encoded) {
      SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(run));
      EXPECT_EQ(ConvertStrToUtf8Str(ascii + c.text).bytes, std::string(run, 'x') + ConvertStrToUtf8Str(c.text).bytes);
      std::string appended = "ab";
      // AppendStrAsUtf8 must add its bytes after the existing "ab", not overwrite it.
      AppendStrAsUtf8(appended, ascii + c.text);
      EXPECT_EQ(appended, "ab" + std::string(run, 'x') + ConvertStrToUtf8Str(c.text).bytes);
    }
  }
  // Wide characters only, so that no piece fits the bytes of another.
  EXPECT_EQ(ConvertUtf8StrToStr(ConvertStrToUtf8Str(String(50000, u'\u65E5') + kPair).bytes),
            String(50000, u'\u65E5') + kPair);
}

TEST(StrLayerConvert, AnsiAndCodePageConversions) {
  // The pinned system code page is 1252.
  EXPECT_TRUE(IsSysCodePageWestern());
  // Characters with no byte in the system page become '?', one per character, the pair included.
  // ConvertAnsiStrToStr decodes by the tag of the ByteStr it gets, so 1251 and CP_UTF8 texts come
  // out right.
  EXPECT_EQ(ConvertStrToAnsiStr(u"caf\u00E9 \u20AC"), ByteStr("caf\xE9 \x80", CP_ACP));
  EXPECT_EQ(ConvertStrToAnsiStr(u"\u041F\u65E5\U0001F600"), ByteStr("???", CP_ACP));
  EXPECT_EQ(ConvertAnsiStrToStr(ByteStr("caf\xE9", CP_NONE)), u"caf\u00E9");
  EXPECT_EQ(ConvertAnsiStrToStr(ByteStr("\xCF\xF0\xE8", 1251)), u"\u041F\u0440\u0438");
  EXPECT_EQ(ConvertAnsiStrToStr(ByteStr("\xC3\xA9", CP_UTF8)), u"\u00E9");

  const struct {
    uint32_t codePage;
    String text;
  } pages[] = {{1252, u"Gr\u00FC\u00DFe"},
               {1251, u"\u041F\u0440\u0438"},
               {932, u"\u65E5\u672C\u8A9E"},
               {936, u"\u4E2D\u6587"},
               {65001, u"a\U0001F600"}};
  // Each text makes a full round trip through its code page and UTF-8, and the bytes come back
  // tagged with the requested page.
  for (const auto& p : pages) {
    const ByteStr bytes = ConvertWideStrToAnsiStr_CodePage(p.text, p.codePage);
    EXPECT_EQ(bytes.codePage, p.codePage);
    EXPECT_EQ(ConvertAnsiStrToWideStr_CodePage(bytes.bytes, p.codePage), p.text);
    EXPECT_EQ(ConvertAnsiStrToStr(bytes), p.text);
    const ByteStr utf8 = ConvertAnsiStrToUtf8Str_CodePage(bytes.bytes, p.codePage);
    EXPECT_EQ(utf8, ConvertStrToUtf8Str(p.text));
    EXPECT_EQ(ConvertUtf8StrToAnsiStr_CodePage(utf8.bytes, p.codePage), bytes);
  }
  EXPECT_EQ(ConvertAnsiStrToUtf8Str(ByteStr("\xE9", CP_ACP)), ByteStr("\xC3\xA9", CP_UTF8));
  EXPECT_EQ(ConvertUtf8StrToAnsiStr("\xC3\xA9"), ByteStr("\xE9", CP_ACP));

  EXPECT_EQ(ConvertAnsiCharToStr(0x80), u"\u20AC");
  EXPECT_EQ(ConvertAnsiCharToStr_CodePage(0xCF, 1251), u"\u041F");
  EXPECT_EQ(ConvertAnsiCharToWideChar(0xE9), u'\u00E9');
  EXPECT_EQ(ConvertCharToAnsiChar(u'\u20AC'), 255);
  EXPECT_EQ(ConvertCharToAnsiChar(u'A'), 'A');
  EXPECT_EQ(ConvertAnsiStrToWideStr_CodePage("abc", 4242), u"");  // unknown code page
}

// Each run of consecutive bytes above 0x7F becomes one replacement byte, so the two bytes of é and
// the three of € each turn into a single '?'. The UTF-8 variant yields the same bytes tagged
// CP_UTF8.
TEST(StrLayerConvert, NonAsciiRunsBecomeOneByteEach) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\xC3\xA9"
       "b\xE2\x82\xAC"
       "c",
       "a?b?c"},
      {"\xC3\xA9", "?"},
      {"\xE9"
       "x\xE9",
       "?x?"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceNonAsciiRunsInAnsiStr(ByteStr(c.in, 1252), '?'), ByteStr(c.out, 1252));
    EXPECT_EQ(ConvertAnsiStrToUtf8Str_AsciiOnly(ByteStr(c.in, 1252), '?'), ByteStr(c.out, CP_UTF8));
  }
}

// A source stream left at its end, to show that decoders read the whole of it.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& bytes) {
  auto s = std::make_unique<TMemoryStream>();
  s->WriteBuffer(bytes.data(), Int64(bytes.size()));
  return s;
}

// Reads the target's raw memory as UTF-16 units, after checking that the converter rewound the
// target to 0 and wrote an even number of bytes.
String UnitsOf(TMemoryStream& s) {
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Size() % 2, 0);
  String r(size_t(s.Size() / 2), u'\0');
  if (!r.empty()) std::memcpy(r.data(), s.Memory(), size_t(s.Size()));
  return r;
}

TEST(StrLayerStreams, OwnUtf8DecoderIsLenient) {
  const struct {
    std::string bytes;
    String text;
  } cases[] = {
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xA9", u"\u00A9"},  // a stray continuation byte
      {"\xF0\x9F\x98\x80", kPair},
      {"a\xE2\x82", u"a"},  // a sequence cut off by the end is dropped
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xED\xA0\x80", u"\xD800"},          // surrogate values pass as one unit
      {"\xF8\x88\x80\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
      {"x\xC0\x01y", u"xy"},                // a sum below its offset is dropped
      {"", u""},
  };
  TMemoryStream work, target;
  for (const auto& c : cases) {
    // The target is filled with stale bytes first, so each case also shows that the decoder
    // replaces earlier content rather than appending to it.
    target.Clear();
    target.WriteBuffer("stale content", 13);
    auto source = StreamOf(c.bytes);
    ConvertUtf8StreamToUnicode(*source, work, target);
    EXPECT_EQ(UnitsOf(target), c.text) << c.bytes;
    EXPECT_EQ(work.Position(), 0);
  }
}

// UTF-32 input is read as big-endian groups of four bytes: 0x41 in the last byte yields "A", and a
// code point above U+FFFF becomes a pair. The UTF-16 stream is read little-endian, with the pair
// kept as its two units.
TEST(StrLayerStreams, Utf32AndUtf16Streams) {
  const struct {
    std::string bytes;
    String text;
  } cases[] = {
      {std::string("\0\0\0\x41\0\x01\xF6\0", 8), u"A" + kPair},
      {std::string("\0\0\0\x41\0\0\x42", 7), u"A\uFFFD"},  // a 3-byte tail
      {std::string("\0\x11\0\0", 4), u"\uFFFD"},           // beyond U+10FFFF
      {std::string("\0\0\x41", 3), u""},                   // shorter than one group
  };
  TMemoryStream work, target;
  for (const auto& c : cases) {
    auto source = StreamOf(c.bytes);
    ConvertUtf32StreamToUnicode(*source, work, target);
    EXPECT_EQ(UnitsOf(target), c.text);
  }
  auto utf16 = StreamOf(std::string("A\0\x3D\xD8\x00\xDE", 6));
  ConvertUtf16StreamToUnicode(*utf16, work, target);
  EXPECT_EQ(UnitsOf(target), u"A" + kPair);
}

// ConvertCodePageStreamToUnicode decodes by the page it is given, the double-byte page 932
// included, and an unknown page leaves the target empty. ConvertAnsiStreamToUnicode uses the
// system page.
TEST(StrLayerStreams, CodePageStreams) {
  TMemoryStream target;
  auto cyrillic = StreamOf("\xCF\xF0\xE8");
  ConvertCodePageStreamToUnicode(*cyrillic, target, 1251);
  EXPECT_EQ(UnitsOf(target), u"\u041F\u0440\u0438");
  auto sjis = StreamOf("\x93\xFA\x96\x7B");
  ConvertCodePageStreamToUnicode(*sjis, target, 932);
  EXPECT_EQ(UnitsOf(target), u"\u65E5\u672C");
  auto ansi = StreamOf("\x80 caf\xE9");
  ConvertAnsiStreamToUnicode(*ansi, target);
  EXPECT_EQ(UnitsOf(target), u"\u20AC caf\u00E9");
  ConvertCodePageStreamToUnicode(*ansi, target, 4242);
  EXPECT_EQ(UnitsOf(target), u"");
}

// Markers are searched in SearchText and parts are copied from CopyText, which here hold the same
// text. Advance makes each call resume after the previous match.
TvrxStrParseData ParseState(const String& text) {
  TvrxStrParseData d;
  d.SearchText = text;
  d.CopyText = text;
  d.CopyBetween = true;
  d.Advance = true;
  return d;
}

// The first call finds "<b", runs to the next ">" to close the start tag, and copies up to "</b"
// as Between. The end tag is then taken through its ">", so "</b >" keeps its space. After the
// second match StartPos is one past the text's last unit, so the third call returns 0 and empties
// Between.
TEST(StrLayerParse, ExtractBetweenWalksThroughTheText) {
  const String text = u"<b class=x>one</b > and <b>two</b>";
  TvrxStrParseData d = ParseState(text);
  d.CopyStartTag = d.CopyEndTag = d.CopyRest = true;
  ASSERT_EQ(StrParse_ExtractBetween(u"<b", u">", u"</b", d, u">"), 1);
  EXPECT_EQ(d.Between, u"one");
  EXPECT_EQ(d.StartTag, u"<b class=x>");
  EXPECT_EQ(d.EndTag, u"</b >");
  EXPECT_EQ(d.Rest, u" and <b>two</b>");
  ASSERT_EQ(StrParse_ExtractBetween(u"<b", u">", u"</b", d, u">"), 1);
  EXPECT_EQ(d.Between, u"two");
  EXPECT_EQ(d.StartPos, Integer(text.size()) + 1);
  EXPECT_EQ(StrParse_ExtractBetween(u"<b", u">", u"</b", d, u">"), 0);
  EXPECT_EQ(d.Between, u"");

  // Parts are copied from the copy text, so a search in upper case keeps the original letters.
  TvrxStrParseData upper = ParseState(UpperCaseStr(u"Name: Zeit; rest"));
  upper.CopyText = u"Name: Zeit; rest";
  ASSERT_EQ(StrParse_ExtractBetween(u"NAME:", u"", u";", upper, u""), 1);
  EXPECT_EQ(upper.Between, u" Zeit");

  // An element without its end marker and a call with only empty markers both return 0.
  TvrxStrParseData missing = ParseState(u"<b>open");
  EXPECT_EQ(StrParse_ExtractBetween(u"<b", u">", u"</b", missing, u">"), 0);
  EXPECT_EQ(StrParse_ExtractBetween(u"", u"", u"", missing, u""), 0);
}

// With WholeWord, "<a" must not run on into a longer word. "<abbr>" is skipped, while "<a" before
// a tab or before ">" is accepted.
TEST(StrLayerParse, WholeWordSkipsLongerWords) {
  TvrxStrParseData d = ParseState(u"<abbr>x</abbr><a\thref=1>y</a><a>z</a>");
  d.WholeWord = true;
  ASSERT_EQ(StrParse_ExtractBetween(u"<a", u">", u"</a", d, u">"), 1);
  EXPECT_EQ(d.Between, u"y");
  ASSERT_EQ(StrParse_ExtractBetween(u"<a", u">", u"</a", d, u">"), 1);  // followed by ">"
  EXPECT_EQ(d.Between, u"z");
}

// PushHalt stores the one-based unit position of "</td>" (13, after "<td><i>a</i>") in the next
// Halts slot and returns that slot's index. The start marker search then stops at the halt.
TEST(StrLayerParse, HaltsLimitTheStartMarkerSearch) {
  TvrxStrParseData d = ParseState(u"<td><i>a</i></td><td><i>b</i></td>");
  EXPECT_EQ(StrParse_PushHalt(d, u"</td>"), 1);
  EXPECT_EQ(d.Halts[1].CharPos, 13);
  ASSERT_EQ(StrParse_ExtractBetween(u"<i>", u"", u"</i>", d, u""), 1);
  EXPECT_EQ(d.Between, u"a");
  // The next <i> lies behind the halt.
  EXPECT_EQ(StrParse_ExtractBetween(u"<i>", u"", u"</i>", d, u""), 0);
  // A marker that is not found repeats the previous halt; the array grows as needed.
  EXPECT_EQ(StrParse_PushHalt(d, u"<none>"), 2);
  EXPECT_EQ(StrParse_PushHalt(d, u"<none>"), 3);
  EXPECT_EQ(d.Halts[3].CharPos, 13);
  EXPECT_GE(d.Halts.size(), 4u);
  // Setting HaltIndex back to 0 lifts the limit, and the search resumes after the first cell's
  // match to find "b".
  d.HaltIndex = 0;
  ASSERT_EQ(StrParse_ExtractBetween(u"<i>", u"", u"</i>", d, u""), 1);
  EXPECT_EQ(d.Between, u"b");
}

}  // namespace
}  // namespace hv
