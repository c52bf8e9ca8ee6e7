/*
 * Tests StableSortOrder(first, count, less), which returns the positions first .. first+count-1
 * ordered by less, with ties kept in position order. Whatever less answers, even inconsistently,
 * the result must be a permutation of those positions and less must only ever be asked about them.
 */
#include "platform/rtl/SortOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace hv {
namespace {

TEST(SortOrder, StableByTheComparisonAndAPermutationWhateverItAnswers) {
  const std::vector<int> keys{3, 1, 2, 1, 3, 0};  // positions 10 .. 15
  const auto byKey = [&](Integer a, Integer b) { return keys[size_t(a - 10)] < keys[size_t(b - 10)]; };
  // Worked example: keys 3,1,2,1,3,0 sit at positions 10..15. Key 0 is at 15, then the 1s at 11
  // and 13 in position order, then the 2 at 12, then the 3s at 10 and 14.
  EXPECT_EQ(StableSortOrder(10, 6, byKey), (std::vector<Integer>{15, 11, 13, 12, 10, 14}));
  EXPECT_TRUE(StableSortOrder(5, 0, byKey).empty());

  // Long enough to merge runs: equal keys keep their order, as a stable sort of the same keys does.
  for (const Integer count : {17, 33, 1000}) {
    std::vector<int> many(static_cast<size_t>(count));
    // (i × 7919) mod 13 gives only 13 distinct keys, so there are many ties. std::stable_sort on
    // the indexes gives the reference order.
    for (size_t i = 0; i < many.size(); ++i) many[i] = int((i * 7919) % 13);
    std::vector<Integer> expected(many.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](Integer a, Integer b) { return many[size_t(a)] < many[size_t(b)]; });
    EXPECT_EQ(
        StableSortOrder(0, count, [&](Integer a, Integer b) { return many[size_t(a)] < many[size_t(b)]; }),
        expected)
        << count;
  }

  // "Less" both ways and answers that flip between calls.
  unsigned calls = 0;
  // The first "less" answers true both ways, and the second changes its answer with each call.
  // Only the range of the arguments and the set of returned positions are checked.
  for (const auto& less :
       {std::function<bool(Integer, Integer)>([](Integer, Integer) { return true; }),
        std::function<bool(Integer, Integer)>([&](Integer, Integer) { return ++calls % 3 == 0; })}) {
    std::vector<Integer> order = StableSortOrder(1, 97, [&](Integer a, Integer b) {
      EXPECT_TRUE(a >= 1 && a <= 97 && b >= 1 && b <= 97);
      return less(a, b);
    });
    std::sort(order.begin(), order.end());
    std::vector<Integer> all(97);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(order, all);
  }
}

}  // namespace
}  // namespace hv
