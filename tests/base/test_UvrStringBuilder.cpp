/*
 * Tests TvrStringBuilder, which keeps appended pieces in a chain of blocks of slots and joins them
 * into one cached string when asked. BlockSizes walks the chain with Items_LoopForward_Iter, opens
 * a new count whenever the iterator's Block changes, and checks that the walk ends with Block null
 * and Item -1. The tests show that the joined text is cached and only changes after
 * GetFullStr(true) or ClearStr_All, that block sizes grow with the number of blocks, and how the
 * character and byte counts are kept.
 */
#include "base/UvrStringBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// The slot count of every block, in chain order.
std::vector<size_t> BlockSizes(const TvrStringBuilder& b) {
  std::vector<size_t> sizes;
  TvrStringBuilderIteratorBase it;
  PvrStringBuilderBlock current = nullptr;
  while (b.Items_LoopForward_Iter(it)) {
    if (it.Block != current) {
      current = it.Block;
      sizes.push_back(0);
    }
    ++sizes.back();
  }
  EXPECT_EQ(it.Block, nullptr);
  EXPECT_EQ(it.Item, -1);
  return sizes;
}

TEST(UvrStringBuilder, CachedTextStaysUntilForcedOrCleared) {
  TvrStringBuilder b;
  EXPECT_EQ(b.GetFullStr(), u"");
  EXPECT_FALSE(b.ServiceConsumerState_ContentModified());
  b.AppendStr(u"a");
  b.AppendStr(u"b");
  b.AppendStr(u"");
  EXPECT_TRUE(b.ServiceConsumerState_ContentModified());
  // The flag stays set after the read; the caller resets it itself.
  EXPECT_EQ(b.GetFullStr(), u"ab");
  b.SetServiceConsumerState_ContentModified(false);

  b.AppendStr(u"c");
  EXPECT_TRUE(b.ServiceConsumerState_ContentModified());
  // Two bytes per UTF-16 unit: a, b and c give 6.
  EXPECT_EQ(b.CombinedBytesLengthCur(), 6);
  EXPECT_EQ(b.GetFullStr(), u"ab");  // the earlier text is still the answer
  EXPECT_EQ(b.GetFullStr(true), u"abc");
  EXPECT_EQ(b.GetFullStr(), u"abc");

  b.ClearStr_All();
  EXPECT_EQ(b.GetFullStr(), u"");
  EXPECT_EQ(b.CombinedBytesLengthCur(), 0);
  b.AppendStr(u"d");
  EXPECT_EQ(b.GetFullStr(), u"d");
}

TEST(UvrStringBuilder, BlocksGrowWithTheirCountAcrossClears) {
  struct Case {
    int appends;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {0, {}},      {1, {8}},          {8, {8}},
      {9, {8, 10}}, {19, {8, 10, 16}}, {1400, {8, 10, 16, 26, 40, 58, 80, 106, 136, 170, 208, 250, 256, 256}},
  };
  for (const Case& c : cases) {
    TvrStringBuilder b;
    String expected;
    for (int i = 0; i < c.appends; ++i) {
      // Pieces of one to three letters, so the joined text also checks the order across block
      // borders.
      String piece(1 + i % 3, Char(u'a' + i % 26));
      b.AppendStr(piece);
      expected += piece;
    }
    EXPECT_EQ(BlockSizes(b), c.sizes) << c.appends;
    EXPECT_EQ(b.GetFullStr(), expected);
  }
  // The block count is not reset by clearing: the next first block is the third size.
  TvrStringBuilder b;
  for (int i = 0; i < 9; ++i) b.AppendStr(u"x");
  b.ClearStr_All();
  EXPECT_EQ(BlockSizes(b), std::vector<size_t>{});
  b.AppendStr(u"y");
  EXPECT_EQ(BlockSizes(b), std::vector<size_t>{16});
}

TEST(UvrStringBuilder, ClearLastEmptiesOnlyTheNewestPiece) {
  TvrStringBuilder b;
  b.ClearStr_Last();  // nothing yet
  EXPECT_EQ(b.CombinedBytesLengthCur(), 0);
  b.AppendStr(u"a");
  b.AppendStr(u"bb");
  EXPECT_EQ(b.GetFullStr(), u"abb");
  b.SetServiceConsumerState_ContentModified(false);
  b.ClearStr_Last();
  // The newest slot is emptied but still used, so a second call empties that same slot again.
  b.ClearStr_Last();  // the slot stays in use: "a" is not touched
  EXPECT_TRUE(b.ServiceConsumerState_ContentModified());
  // The character count is 1 and the byte count 2, both for the remaining a.
  EXPECT_EQ(b.CombinedRealCharsLengthCur(), 1);
  EXPECT_EQ(b.CombinedBytesLengthCur(), 2);
  EXPECT_EQ(b.GetFullStr(), u"abb");  // cache kept
  EXPECT_EQ(b.GetFullStr(true), u"a");
  b.AppendStr(u"c");
  EXPECT_EQ(b.GetFullStr(true), u"ac");
}

TEST(UvrStringBuilder, AppendStrExAndCounts) {
  struct Case {
    const char16_t* str;
    Integer from, to;
    const char16_t* add;
    const char16_t* piece;
  };
  const Case cases[] = {
      {u"hello", 2, 4, u"!", u"ell!"}, {u"", 1, 3, u"x", u"x"},   {u"abc", 0, 99, u"", u"abc"},
      {u"abc", 3, 2, u"-", u"-"},      {u"abc", 2, 2, u"", u"b"}, {u"", 1, 1, u"", u""},
  };
  for (const Case& c : cases) {
    TvrStringBuilder b;
    // Takes str from the 1-based index from to index to, clamped to the string, then adds add;
    // when from is after to nothing is taken.
    b.AppendStrEx(c.str, c.from, c.to, c.add);
    EXPECT_EQ(b.GetFullStr(), c.piece);
    EXPECT_EQ(b.CombinedBytesLengthCur(), Integer(String(c.piece).size() * 2));
  }
  TvrStringBuilder b;
  b.AppendStr(u"\U0001F600x");
  EXPECT_EQ(b.CombinedRealCharsLengthCur(), 2);  // the pair counts once...
  EXPECT_EQ(b.CombinedBytesLengthCur(), 6);      // ...its bytes twice
}

}  // namespace
}  // namespace hv
