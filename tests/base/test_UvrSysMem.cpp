/*
 * Checks the memory helpers: filling strings and bytes, copying bytes with reversed order or bits,
 * pointer offsets, byte pattern search with an alignment step, in-place pattern replacement and
 * the gzip header check. Each test works on small local buffers, so every expected byte can be
 * read off directly.
 */
#include "base/UvrSysMem.h"

#include "base/UvrSysExceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace hv {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(UvrSysMem, FillsAndRuns) {
  String s = u"keep";
  // The old content is dropped, and a negative count gives an empty string.
  SetStrOfChar(s, 3, u'-');
  EXPECT_EQ(s, u"---");
  SetStrOfChar(s, -1, u'-');
  EXPECT_EQ(s, u"");

  Bytes b = {1, 2, 3, 4};
  ZeroFillMem(b.data() + 1, 2);
  EXPECT_EQ(b, (Bytes{1, 0, 0, 4}));
  // A null pointer is accepted when the length is 0 but raises when bytes would be written.
  ZeroFillMem(nullptr, 0);
  EXPECT_THROW(ZeroFillMem(nullptr, 2), EvrPointerRefNotAssigned);
}

TEST(UvrSysMem, CopyBytesReversed) {
  struct Case {
    bool order, bits;
    Bytes expected;
  };
  // 0x80 has only its top bit set and 0x01 only its bottom one, so bit reversal is visible: 0x02
  // becomes 0x40 and 0x03 becomes 0xC0.
  const Bytes src = {0x01, 0x02, 0x03, 0x80};
  const Case cases[] = {
      {false, false, {0x01, 0x02, 0x03, 0x80}},
      {true, false, {0x80, 0x03, 0x02, 0x01}},
      {false, true, {0x80, 0x40, 0xC0, 0x01}},
      {true, true, {0x01, 0xC0, 0x40, 0x80}},
  };
  for (const Case& c : cases) {
    Bytes dst(4);
    CopyBytesReversed(src.data(), dst.data(), 4, c.order, c.bits);
    EXPECT_EQ(dst, c.expected) << c.order << c.bits;
  }
  // In place and overlapping.
  Bytes same = {1, 2, 3, 4};
  CopyBytesReversed(same.data(), same.data(), 4, true, false);
  EXPECT_EQ(same, (Bytes{4, 3, 2, 1}));
  Bytes shifted = {1, 2, 3, 4, 5};
  // The target starts one byte after the source, and the result shows every byte was read before
  // it was overwritten.
  CopyBytesReversed(shifted.data(), shifted.data() + 1, 4, false, false);
  EXPECT_EQ(shifted, (Bytes{1, 1, 2, 3, 4}));
  EXPECT_THROW(CopyBytesReversed(src.data(), same.data(), -1, true, false), EvrParamOutOfValidRangeError);
  EXPECT_THROW(CopyBytesReversed(nullptr, same.data(), 2, true, false), EvrPointerRefNotAssigned);
}

TEST(UvrSysMem, PtrAddOffset64) {
  alignas(8) uint8_t buf[16] = {};
  // The offset may be negative; the result is the address as a 64-bit integer.
  EXPECT_EQ(PtrAddOffset64(buf + 8, -8), Int64(reinterpret_cast<uintptr_t>(buf)));
  EXPECT_EQ(PtrAddOffset64(buf, 5), Int64(reinterpret_cast<uintptr_t>(buf + 5)));
}

TEST(UvrSysMem, SearchBytesInMem) {
  // Overlapping candidates: the pattern starts inside a failed partial match.
  const Bytes text = {'a', 'a', 'a', 'b', 'x', 'a', 'a', 'b'};
  const uint8_t* start = text.data();
  const uint8_t* last = start + text.size() - 1;
  // The candidate at 0 fails on its third byte, and the match starting at 1 inside it is still
  // found.
  EXPECT_EQ(SearchBytesInMem(start, last, {'a', 'a', 'b'}, 1), start + 1);
  EXPECT_EQ(SearchBytesInMem(start + 2, last, {'a', 'a', 'b'}, 1), start + 5);
  // The match at 5 ends at 7, one byte past last-1, so it is not found.
  EXPECT_EQ(SearchBytesInMem(start + 5, last - 1, {'a', 'a', 'b'}, 1), nullptr);  // must end by ALast
  // An empty pattern or a start past the last byte finds nothing, and a step of 0 raises.
  EXPECT_EQ(SearchBytesInMem(start, last, {}, 1), nullptr);
  EXPECT_EQ(SearchBytesInMem(last, start, {'a'}, 1), nullptr);
  EXPECT_THROW(SearchBytesInMem(start, last, {'a'}, 0), EvrParamOutOfValidRangeError);

  // In UTF-16 text a match between two units is no match: U+0141 U+0200 U+4100 hold 01 00 02 00
  // at an odd address, the U+0001 U+0002 after them hold it aligned.
  const String units = u"\u0141\u0200\u4100\u0001\u0002";
  const auto* u = reinterpret_cast<const uint8_t*>(units.data());
  // With step 2 only even offsets are tried, so the unaligned hit at 1 is skipped and the match at
  // 6 is found.
  EXPECT_EQ(SearchBytesInMem(u, u + 9, {0x01, 0x00, 0x02, 0x00}, 2), u + 6);
  EXPECT_EQ(SearchBytesInMem(u, u + 9, {0x01, 0x00, 0x02, 0x00}, 1), u + 1);
}

TEST(UvrSysMem, PatchInMemReplacesZeroCharactersOfText) {
  String text(u"a\0b\0\0c", 6);
  const auto* last = reinterpret_cast<const uint8_t*>(text.data()) + text.size() * 2 - 1;
  // The aligned zero characters at byte offsets 2, 6 and 8 become spaces; the result is true when
  // anything was replaced.
  EXPECT_TRUE(PatchInMem_ReplaceAllBytes(text.data(), last, {0, 0}, {0x20, 0}, 2));
  EXPECT_EQ(text, u"a b  c");

  // The zero bytes of U+0001 U+0100 (01 00 | 00 01) do not form an aligned zero character.
  String clean = u"\u0001\u0100x";
  const String before = clean;
  last = reinterpret_cast<const uint8_t*>(clean.data()) + clean.size() * 2 - 1;
  // Bytes 1 and 2 are zero but start at an odd offset, so step 2 finds no match and the text stays
  // as it was.
  EXPECT_FALSE(PatchInMem_ReplaceAllBytes(clean.data(), last, {0, 0}, {0x20, 0}, 2));
  EXPECT_EQ(clean, before);
  // Patterns of different lengths change nothing.
  EXPECT_FALSE(PatchInMem_ReplaceAllBytes(clean.data(), last, {0x01}, {0x20, 0}, 1));
  EXPECT_EQ(clean, before);
}

TEST(UvrSysMem, CheckIsGZipData) {
  const uint8_t gz[] = {0x1F, 0x8B, 0x08};
  EXPECT_TRUE(CheckIsGZipData(gz, 3));
  // Only the first two bytes are checked; fewer than two bytes, a wrong start or a null pointer
  // give false.
  EXPECT_TRUE(CheckIsGZipData(gz, 2));
  EXPECT_FALSE(CheckIsGZipData(gz, 1));
  EXPECT_FALSE(CheckIsGZipData(gz + 1, 2));
  EXPECT_FALSE(CheckIsGZipData(nullptr, 2));
}

}  // namespace
}  // namespace hv
