/*
 * Drives a TGapVector and a std::vector through the same 20000 random edits from a fixed seed, so
 * any failure reproduces. Size is checked after every step and every element at the end. The edits
 * are inserts at any index, erases of one to three elements, moves of one element, and batch
 * inserts through InsertMade.
 */
#include "platform/rtl/GapVector.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace hv {
namespace {

// Random inserts, erases and moves against std::vector as the reference.
TEST(GapVector, BehavesLikeAVectorUnderRandomEdits) {
  std::mt19937 rng(7);
  TGapVector<int> g;
  std::vector<int> ref;
  int next = 0;
  for (int step = 0; step < 20000; ++step) {
    const size_t n = ref.size();
    // Cases 0 and 1 both insert, which makes inserts twice as likely as any other edit and keeps
    // the list growing.
    switch (rng() % 5) {
      case 0:
      case 1: {
        const size_t at = rng() % (n + 1);
        g.insert(at, next);
        ref.insert(ref.begin() + long(at), next);
        ++next;
        break;
      }
      case 2:
        if (n > 0) {
          const size_t at = rng() % n, cnt = std::min<size_t>(n - at, rng() % 3 + 1);
          g.erase(at, cnt);
          ref.erase(ref.begin() + long(at), ref.begin() + long(at + cnt));
        }
        break;
      case 3:
        if (n > 0) {
          const size_t from = rng() % n, to = rng() % n;
          // The reference treats "to" as an index after the element has been removed. It is always
          // below n, so it stays valid for the shortened vector.
          g.move(from, to);
          const int v = ref[from];
          ref.erase(ref.begin() + long(from));
          ref.insert(ref.begin() + long(to), v);
        }
        break;
      case 4: {
        const size_t at = rng() % (n + 1), cnt = rng() % 4;
        // InsertMade calls the factory once per new element, and cnt may be 0.
        g.InsertMade(at, cnt, [&] { return -1; });
        ref.insert(ref.begin() + long(at), cnt, -1);
        break;
      }
    }
    ASSERT_EQ(g.size(), ref.size());
  }
  for (size_t i = 0; i < ref.size(); ++i) ASSERT_EQ(g[i], ref[i]) << i;
  // Resizing down to 3 keeps the leading elements, as the comparison at index 2 shows.
  g.resize(3, [] { return 0; });
  EXPECT_EQ(g.size(), 3u);
  EXPECT_EQ(g[2], ref[2]);
}

}  // namespace
}  // namespace hv
