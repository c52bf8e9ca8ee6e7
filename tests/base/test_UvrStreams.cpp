/*
 * Tests the stream utilities: the block-keeping TvrMemoryStream, little-endian value writers and
 * readers with length-prefixed strings, hexadecimal and bit texts of bytes, null-terminator
 * helpers, stream comparison and copying, lenient text-to-number and boolean conversions, clamping
 * integer conversions, pointer-array helpers and HTML alignment words. TStringSourceStream is a
 * read-only stream that is not a memory stream, for code that must copy before it works.
 * WithLibSettings replaces the library-wide format settings for one scope and restores them in its
 * destructor, so a test that changes them does not affect the tests after it.
 */
#include "base/UvrStreams.h"

#include "base/UvrSysDeclars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace hv {
namespace {

std::string Content(TMemoryStream& m) {
  // Uses Size, not Capacity, so bytes left in a reserved but unused tail are never shown.
  return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

std::unique_ptr<TvrMemoryStream> StreamOf(const std::string& bytes) {
  // The position is left after the written bytes; callers that read set it back themselves.
  auto m = std::make_unique<TvrMemoryStream>();
  m->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  return m;
}

// A stream that is not a memory stream, for the paths that must copy first.
class TStringSourceStream : public TStream {
 public:
  explicit TStringSourceStream(std::string data) : FData(std::move(data)) {}
  Int64 Read(void* Buffer, Int64 Count) override {
    // At or past the end n is zero or negative, and nothing is copied.
    const Int64 n = std::min<Int64>(Count, static_cast<Int64>(FData.size()) - FPos);
    if (n <= 0) return 0;
    std::memcpy(Buffer, FData.data() + FPos, static_cast<size_t>(n));
    FPos += n;
    return n;
  }
  // Writes are ignored and report zero bytes, so the stream only reads.
  Int64 Write(const void*, Int64) override { return 0; }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    // The new position is origin plus offset with no bounds check; Read copes with a position
    // beyond the end.
    FPos = (Origin == soBeginning ? 0
            : Origin == soCurrent ? FPos
                                  : static_cast<Int64>(FData.size())) +
           Offset;
    return FPos;
  }
  void SetSize(Int64) override {}

 private:
  std::string FData;
  Int64 FPos = 0;
};

// Runs a block with other format settings for the library and puts the test ones back.
class WithLibSettings {
 public:
  // The current settings are saved before they are replaced, so the destructor can put them back
  // even when a failed assertion ends the test early.
  explicit WithLibSettings(const TFormatSettings& fs) : FSaved(LibFormatSettings()) {
    SetLibFormatSettings(fs);
  }
  ~WithLibSettings() { SetLibFormatSettings(FSaved); }

 private:
  TFormatSettings FSaved;
};

TEST(TvrMemoryStream, ShrinkingKeepsTheBlockForRefilling) {
  TvrMemoryStream m;
  m.WriteBuffer(std::string(100000, 'x').data(), 100000);
  const void* block = m.Memory();
  const Int64 capacity = m.Capacity();

  // SetSize(0) keeps the block and its capacity, so the refill below lands at the same address.
  m.SetSize(0);
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
  EXPECT_EQ(m.Capacity(), capacity);
  m.WriteBuffer("0123456789", 10);
  EXPECT_EQ(m.Memory(), block);
  EXPECT_EQ(m.Capacity(), capacity);
  EXPECT_EQ(Content(m), "0123456789");

  // A position inside the new size stays; one beyond it moves to the new end.
  m.SetPosition(4);
  m.SetSize(8);
  EXPECT_EQ(m.Position(), 4);
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);

  // Growing past the capacity still works; Clear gives the memory back.
  m.SetSize(capacity + 1);
  EXPECT_GE(m.Capacity(), capacity + 1);
  m.Clear();
  EXPECT_EQ(m.Memory(), nullptr);
}

TEST(StreamValues, WriteLittleEndianAndReadBack) {
  TvrMemoryStream m;
  StreamWrite_Byte(m, 0xAB);
  StreamWrite_Word(m, 0x1234);
  StreamWrite_Integer(m, -2);
  StreamWrite_Cardinal(m, 0xFFFFFFFEu);
  StreamWrite_Double(m, 1.0);
  const uint8_t arr[] = {9, 8};
  StreamWrite_ByteArray(m, arr);
  StreamWrite_RawBytes(m, ByteStr("raw"));
  StreamWrite_RawBytes(m, ByteStr(""));
  StreamWrite_SizedStr(m, ByteStr("h\xC3\xA9", CP_UTF8));
  StreamWrite_SizedStr(m, ByteStr(""));
  StreamWrite_Integer(m, std::numeric_limits<Integer>::min());

  // Every value is stored least significant byte first: 0x1234 as 34 12, -2 as FE FF FF FF, 1.0 as
  // the bytes of its double. Raw bytes carry no length, while a sized string has a four-byte count
  // first, and an empty one is only the zero count.
  const std::string expected = std::string("\xAB\x34\x12\xFE\xFF\xFF\xFF\xFE\xFF\xFF\xFF", 11) +
                               std::string("\0\0\0\0\0\0\xF0\x3F", 8) + "\x09\x08raw" +
                               std::string("\x03\0\0\0h\xC3\xA9", 7) + std::string("\0\0\0\0", 4) +
                               std::string("\0\0\0\x80", 4);
  EXPECT_EQ(Content(m), expected);

  // Offset 3 skips the one-byte and the two-byte values.
  m.SetPosition(3);
  EXPECT_EQ(StreamRead_Integer(m), -2);
  // Offset 24 = 1 + 2 + 4 + 4 + 8 + 2 + 3, the start of the first sized string.
  m.SetPosition(24);
  ByteStr s;
  StreamRead_SizedStr(m, s, CP_UTF8);
  EXPECT_EQ(s, ByteStr("h\xC3\xA9", CP_UTF8));
  StreamRead_SizedStr(m, s, CP_ACP);
  EXPECT_EQ(s, ByteStr("", CP_ACP));
  EXPECT_EQ(StreamRead_Integer(m), std::numeric_limits<Integer>::min());
  // Only the four bytes of the last Integer were left, so one more read raises EReadError instead
  // of returning part of a value.
  EXPECT_THROW(StreamRead_Integer(m), EReadError);
}

TEST(StreamValues, DamagedSizedStringsRaiseReadErrors) {
  // A count far beyond the stream must fail before any allocation, a short tail likewise.
  for (const std::string& bytes :
       {std::string("\xF0\xFF\xFF\xFF") + "abc", std::string("\x04\0\0\0abc", 7), std::string("\x01\0", 2)}) {
    auto m = StreamOf(bytes);
    m->SetPosition(0);
    ByteStr s("keep");
    EXPECT_THROW(StreamRead_SizedStr(*m, s, CP_ACP), EReadError);
  }
}

TEST(HexText, LastByteFirstAndBack) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The last byte comes first in the text, so bytes 01 to 08 read 0807060504030201, the
  // hexadecimal of a little-endian number.
  EXPECT_EQ(BytesToHexStr(bytes, 8), u"0807060504030201");
  // HexStrToMemStream reverses the order back and leaves the position at 0.
  auto m = HexStrToMemStream(u"0807060504030201");
  EXPECT_EQ(m->Position(), 0);
  EXPECT_EQ(Content(*m), std::string("\1\2\3\4\5\6\7\x8", 8));

  // A date-time stored little-endian reads as the big-endian hexadecimal of its bits.
  TvrMemoryStream d;
  StreamWrite_Double(d, 45000.5);
  EXPECT_EQ(MemStreamToHexStr(d), u"40E5F91000000000");
  // Lower-case digits are accepted as well.
  EXPECT_EQ(Content(*HexStrToMemStream(u"40e5f91000000000")), Content(d));

  TStringSourceStream other(std::string("\x00\xFF\x10", 3));
  // A stream that is not a memory stream works too: the bytes 00 FF 10 give 10FF00.
  EXPECT_EQ(StreamToHexStr(other), u"10FF00");
  EXPECT_EQ(BytesToHexStr(bytes, 0), u"");
  EXPECT_EQ(Content(*HexStrToMemStream(u"")), "");
}

TEST(HexText, WritesAtThePositionAndRejectsBadTextWhole) {
  auto m = StreamOf("abcdef");
  m->SetPosition(2);
  // The text is reversed into bytes, so 5958 writes X then Y at position 2; true restores the
  // position, while false leaves it after the written bytes, as 5A at 2 moves it to 3.
  HexStrToStream(u"5958", *m, true);
  EXPECT_EQ(m->Position(), 2);
  EXPECT_EQ(Content(*m), "abXYef");
  HexStrToStream(u"5A", *m, false);
  EXPECT_EQ(m->Position(), 3);

  // A bad digit, a space, an odd digit count and a sign are each refused before any byte is
  // written.
  for (const String bad : {u"5G58", u"58 5", u"595", u"-1"}) {
    SCOPED_TRACE(std::string(bad.begin(), bad.end()));
    EXPECT_THROW(HexStrToStream(bad, *m, false), EConvertError);
    EXPECT_EQ(Content(*m), "abZYef");  // nothing written
  }
}

TEST(HexText, CharacterSizedForm) {
  // The characters appear last first in hexadecimal, followed by a four-digit character size: Ab
  // gives 62 41 and then 0001 for one byte per character.
  EXPECT_EQ(AnsiStrToHexStr_CharSized(ByteStr("Ab")), u"62410001");
  EXPECT_EQ(HexStrToStr_CharSized(u"62410001"), u"Ab");
  EXPECT_EQ(HexStrToStr_CharSized(AnsiStrToHexStr_CharSized(ByteStr("caf\xE9"))), u"caf\u00E9");
  EXPECT_EQ(HexStrToStr_CharSized(AnsiStrToHexStr_CharSized(ByteStr(""))), u"");
  // Size 2: UTF-16LE units "é€" after the size word.
  EXPECT_EQ(HexStrToStr_CharSized(u"20AC00E90002"), u"\u00E9\u20AC");
  EXPECT_EQ(HexStrToStr_CharSized(u""), u"");
  EXPECT_EQ(HexStrToStr_CharSized(u"41410003"), u"");  // unknown character size
  // Bad digits raise EConvertError, while an unknown size only gives an empty string.
  EXPECT_THROW(HexStrToStr_CharSized(u"XX0001"), EConvertError);
}

TEST(BitText, MostSignificantBitFirstLastByteFirst) {
  const uint8_t bytes[] = {0x01, 0x80, 0xA5};
  // Each byte is written most significant bit first, and the bytes last first: A5 gives 10100101,
  // then 80, then 01.
  EXPECT_EQ(BytesToBitStr(bytes, 3), u"101001011000000000000001");
  EXPECT_EQ(Content(*BitStrToMemStream(u"101001011000000000000001")), "\x01\x80\xA5");
  EXPECT_EQ(Content(*BitStrToMemStream(u"")), "");
  // The bit count must be a multiple of eight, and only 0 and 1 are accepted.
  EXPECT_THROW(BitStrToMemStream(u"1010101"), EConvertError);
  EXPECT_THROW(BitStrToMemStream(u"10101012"), EConvertError);
}

TEST(MemStreamServices, NullTerminators) {
  struct Case {
    std::string content;
    Int64 position;
    std::string afterNullChar;
    Int64 positionAfter;
  };
  // The content is taken as UTF-16: an odd length is first padded with one zero byte, a two-byte
  // zero is added unless the last whole character is already U+0000, and the position goes to 0
  // whenever bytes were added and stays otherwise.
  const std::vector<Case> cases = {
      {"abc", 1, std::string("abc\0\0\0", 6), 0},                  // odd: padded, then terminated
      {std::string("ab\0\0", 4), 3, std::string("ab\0\0", 4), 3},  // already ends in U+0000
      {std::string("a\0", 2), 1, std::string("a\0\0\0", 4), 0},    // "a" is one character, no terminator
      {"", 0, std::string("\0\0", 2), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.size());
    auto m = StreamOf(c.content);
    m->SetPosition(c.position);
    MemStream_EnsureNullCharEnd(*m);
    EXPECT_EQ(Content(*m), c.afterNullChar);
    EXPECT_EQ(m->Position(), c.positionAfter);
  }

  auto odd = StreamOf("abc");  // no padding here: the two bytes go straight after
  MemStream_EnsureWideNullEnd(*odd);
  EXPECT_EQ(Content(*odd), std::string("abc\0\0", 5));
  EXPECT_EQ(odd->Position(), 0);
  // The two zero bytes now at the end are seen, and nothing more is added.
  MemStream_EnsureWideNullEnd(*odd);
  EXPECT_EQ(odd->Size(), 5);

  TvrMemoryStream none;  // no memory block: left alone
  MemStream_EnsureWideNullEnd(none);
  EXPECT_EQ(none.Size(), 0);
  none.WriteBuffer("xy", 2);
  none.SetSize(0);  // empty but with a block
  MemStream_EnsureWideNullEnd(none);
  EXPECT_EQ(Content(none), std::string("\0\0", 2));
}

TEST(MemStreamServices, EqualityAndCopies) {
  auto a = StreamOf("same bytes");
  TvrMemoryStream b;
  b.WriteBuffer(std::string(50000, 'z').data(), 50000);
  b.SetSize(0);
  b.WriteBuffer("same bytes", 10);
  // b keeps its larger block, yet the streams are equal, so only the bytes up to Size are
  // compared.
  EXPECT_NE(a->Capacity(), b.Capacity());
  EXPECT_TRUE(MemStreamsAreEqual(*a, b));
  b.SetPosition(9);
  b.WriteBuffer("S", 1);
  // One changed byte, or a smaller size, makes them unequal.
  EXPECT_FALSE(MemStreamsAreEqual(*a, b));
  b.SetSize(9);
  EXPECT_FALSE(MemStreamsAreEqual(*a, b));
  TMemoryStream e1;
  TvrMemoryStream e2;
  // Two empty streams of different classes are equal.
  EXPECT_TRUE(MemStreamsAreEqual(e1, e2));

  TStringSourceStream src("streamed");
  src.Seek(3, soBeginning);
  // The whole source is copied even though its position was 3, and the copy starts at position 0.
  auto copy = CopyToNewMemStream(src);
  EXPECT_EQ(Content(*copy), "streamed");
  EXPECT_EQ(copy->Position(), 0);
}

TEST(LenientConversions, Booleans) {
  // The text is trimmed first; a number counts as true only when it is positive, and an unknown
  // word such as abc is false.
  const std::vector<std::pair<String, bool>> cases = {
      {u"", false},    {u"   ", false}, {u" yes ", true}, {u"No", false},  {u"2", true},  {u"-3", false},
      {u"abc", false}, {u"0", false},   {u"1", true},     {u"true", true}, {u"F", false}, {u"\t1\t", true},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(StrToBool_Lenient(text), expected) << std::string(text.begin(), text.end());
  EXPECT_EQ(BoolToStr_TrueFalse(1), u"True");
  EXPECT_EQ(BoolToStr_TrueFalse(0), u"False");
  // Only exactly 1 gives True; 2 gives False.
  EXPECT_EQ(BoolToStr_TrueFalse(2), u"False");
}

struct LenientCase {
  String text;
  // Passed as the third argument, with its negation as AUpdateStr, so a case either cleans or
  // writes the text back, never both; with it set, text after the number such as " kg" is ignored.
  bool clean;
  double expected;
  bool usedDefault;
  String updated;  // the text written back with AUpdateStr
};

void CheckLenient(const std::vector<LenientCase>& cases) {
  constexpr double kDefault = -77;
  for (const LenientCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    String s = c.text;
    // Starts true, so the check shows that a successful conversion sets it to false.
    bool usedDefault = true;
    EXPECT_DOUBLE_EQ(StrToFloatDef_LenientEx(s, !c.clean, c.clean, usedDefault, kDefault), c.expected);
    EXPECT_EQ(usedDefault, c.usedDefault);
    EXPECT_EQ(s, c.clean ? c.text : c.updated);  // without AUpdateStr the text is left alone
  }
}

TEST(LenientConversions, NumbersWithUsSeparators) {
  // Under US settings the last separator is the decimal one, and a comma with three digits after
  // it is a thousands separator, while 1,5 is 1.5; after the first dot further dots are dropped,
  // so 1.2.3 is 1.23; an inner space or a double sign gives the default.
  CheckLenient({
      {u"1,234.5", false, 1234.5, false, u"1234.5"},
      {u"1.234,5", false, 1234.5, false, u"1234.5"},
      {u"1,5", false, 1.5, false, u"1.5"},
      {u"1,234,567", false, 1234567, false, u"1234567"},
      {u"1,234,567.25", false, 1234567.25, false, u"1234567.25"},
      {u"1.2.3", false, 1.23, false, u"1.23"},
      {u"12 kg", false, -77, true, u"12 kg"},
      {u"12 kg", true, 12, false, u""},
      {u"5-", false, 5, false, u"5"},
      {u"-5", false, -5, false, u"-5"},
      {u" +3.25 ", false, 3.25, false, u"+3.25"},
      {u".5", false, 0.5, false, u".5"},
      {u"", false, -77, true, u""},
      {u" - ", false, -77, true, u"-"},
      {u"--5", false, -77, true, u"--5"},
      {u"1 234", false, -77, true, u"1 234"},
      {u"abc", true, -77, true, u""},
      {u"99999999999", false, 99999999999.0, false, u"99999999999"},
      {u"123456789012345678901234", false, 1.23456789012345678901234e23, false, u"123456789012345678901234"},
  });
}

TEST(LenientConversions, NumbersWithGermanSeparators) {
  WithLibSettings german(GermanFormatSettings());
  // With German settings the comma is the decimal separator, and the text written back uses it:
  // 1.5 still gives 1.5 and becomes 1,5.
  CheckLenient({
      {u"1.234,5", false, 1234.5, false, u"1234,5"},
      {u"1,234.5", false, 1234.5, false, u"1234,5"},
      {u"1.5", false, 1.5, false, u"1,5"},
      {u"1.234.567", false, 1234567, false, u"1234567"},
      {u"2,75", false, 2.75, false, u"2,75"},
  });
}

TEST(LenientConversions, IntegersRoundHalfToEvenAndSaturate) {
  // Halves round to even: 2.5 gives 2, 3.5 gives 4; values beyond Integer are clamped to its
  // limits, also when the text is too large even for Int64; bad text takes the default 7.5, which
  // rounds to 8.
  const std::vector<std::pair<String, Integer>> cases = {
      {u"2.5", 2},
      {u"3.5", 4},
      {u"-2.5", -2},
      {u"2.49", 2},
      {u"99999999999", 2147483647},
      {u"-99999999999", -2147483647 - 1},
      {u"123456789012345678901234567890", 2147483647},  // beyond Int64 first
      {u"x", 8},                                        // the default, rounded
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(StrToIntDef_Lenient(text, 7.5), expected) << std::string(text.begin(), text.end());
  EXPECT_EQ(StrToIntDef_Lenient(u"", 1e300), 2147483647);
  // A NaN default becomes 0, and a huge default is clamped.
  EXPECT_EQ(StrToIntDef_Lenient(u"", std::nan("")), 0);
}

TEST(LenientConversions, VersionTexts) {
  // After the first dot further dots are dropped, so 2.3.3 gives 2.33, and a leading v is skipped;
  // empty parts or a dot at the end give the default.
  const std::vector<std::pair<String, double>> cases = {
      {u"2.3.3", 2.33}, {u"v2.3", 2.3}, {u"2.10", 3.0}, {u"2..3", -1}, {u"", -1}, {u"3", 3}, {u"1.2.", -1},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_DOUBLE_EQ(VersionStrToFloatDef(text, -1), expected) << std::string(text.begin(), text.end());
  WithLibSettings german(GermanFormatSettings());
  // The result does not depend on the library's decimal separator.
  EXPECT_DOUBLE_EQ(VersionStrToFloatDef(u"2.3.3", -1), 2.33);
}

TEST(LenientConversions, AnsiStrToIntRaisesOnBadText) {
  EXPECT_EQ(AnsiStrToInt(ByteStr("123")), 123);
  EXPECT_EQ(AnsiStrToInt(ByteStr("-45")), -45);
  EXPECT_THROW(AnsiStrToInt(ByteStr("12a")), EConvertError);
  EXPECT_THROW(AnsiStrToInt(ByteStr("")), EConvertError);
}

TEST(SaturatingConversions, AtTheLimits) {
  constexpr Integer kIntMax = std::numeric_limits<Integer>::max();
  constexpr Integer kIntMin = std::numeric_limits<Integer>::min();
  // Each conversion clamps to the target range instead of wrapping; the _Neg1 form gives -1 for
  // anything above Integer's maximum.
  EXPECT_EQ(SafeConv_CardinalToInteger(2147483647u), kIntMax);
  EXPECT_EQ(SafeConv_CardinalToInteger(2147483648u), kIntMax);
  EXPECT_EQ(SafeConv_CardinalToInteger_Neg1(4294967295u), -1);
  EXPECT_EQ(SafeConv_CardinalToInteger_Neg1(2147483648u), -1);
  EXPECT_EQ(SafeConv_CardinalToInteger_Neg1(5), 5);
  EXPECT_EQ(SafeConv_IntegerToCardinal(-1), 0u);
  EXPECT_EQ(SafeConv_IntegerToCardinal(kIntMax), 2147483647u);
  EXPECT_EQ(SafeConv_Int64ToInteger(2147483648LL), kIntMax);
  EXPECT_EQ(SafeConv_Int64ToInteger(-2147483649LL), kIntMin);
  EXPECT_EQ(SafeConv_Int64ToInteger(-2147483648LL), kIntMin);
  EXPECT_EQ(SafeConv_IntegerToWord(-1), 0);
  EXPECT_EQ(SafeConv_IntegerToWord(65536), 65535);
  EXPECT_EQ(SafeConv_IntegerToWord(65535), 65535);
  EXPECT_EQ(SafeConv_Int64ToWord(std::numeric_limits<Int64>::min()), 0);
  EXPECT_EQ(SafeConv_Int64ToWord(4294967296LL), 65535);
  EXPECT_EQ(SafeConv_IntegerToByte(-1), 0);
  EXPECT_EQ(SafeConv_IntegerToByte(256), 255);
  EXPECT_EQ(SafeConv_CardinalToByte(4294967295u), 255);
  EXPECT_EQ(SafeConv_CardinalToByte(255), 255);
}

TEST(PointerArrays, SkipNilAndConcat) {
  int a = 0, b = 0, c = 0;
  TvrDynPointerArray first{&c};
  // The output's earlier content (c) is replaced, and the nulls are dropped.
  MakeDynPointerArray_SkipNil({&a, nullptr, &b, nullptr}, first);
  EXPECT_EQ(first, (TvrDynPointerArray{&a, &b}));
  ConcatDynPointerArrays(first, TvrDynPointerArray{&c}, first);  // the result may be an input
  EXPECT_EQ(first, (TvrDynPointerArray{&a, &b, &c}));
}

TEST(HtmlAlignment, Words) {
  EXPECT_EQ(AlignmentToHtmlAlignStr(taLeftJustify), u"left");
  EXPECT_EQ(AlignmentToHtmlAlignStr(taRightJustify), u"right");
  EXPECT_EQ(AlignmentToHtmlAlignStr(taCenter), u"center");
  // A value outside the three known alignments gives an empty string.
  EXPECT_EQ(AlignmentToHtmlAlignStr(static_cast<TAlignment>(7)), u"");
}

}  // namespace
}  // namespace hv
