#include "platform/rtl/SortOrder.h"

#include <algorithm>
#include <numeric>

namespace hv {

namespace {

using TLess = std::function<bool(Integer, Integer)>;

// Runs this short are put in order by insertion rather than merged further down.
constexpr size_t kInsertionRun = 16;

// Puts the positions of [ALo, AHi) in order into AInto, reading them from AFrom; on entry both hold
// the same positions there. Each step only moves positions inside [ALo, AHi), so whatever the
// comparison answers, the range ends as a permutation of what it held.
void SortRun(std::vector<Integer>& AInto, std::vector<Integer>& AFrom, size_t ALo, size_t AHi,
             const TLess& ALess) {
  if (AHi - ALo <= kInsertionRun) {
    for (size_t i = ALo + 1; i < AHi; ++i) {
      const Integer item = AInto[i];
      size_t j = i;
      for (; j > ALo && ALess(item, AInto[j - 1]); --j) AInto[j] = AInto[j - 1];
      AInto[j] = item;
    }
    return;
  }
  // Halves first, depth first: a half is finished while its items are still in the cache.
  const size_t mid = ALo + (AHi - ALo) / 2;
  SortRun(AFrom, AInto, ALo, mid, ALess);
  SortRun(AFrom, AInto, mid, AHi, ALess);
  if (!ALess(AFrom[mid], AFrom[mid - 1])) {  // the halves are already in order
    std::copy(AFrom.begin() + ALo, AFrom.begin() + AHi, AInto.begin() + ALo);
    return;
  }
  size_t i = ALo, j = mid, k = ALo;
  while (i < mid && j < AHi) AInto[k++] = ALess(AFrom[j], AFrom[i]) ? AFrom[j++] : AFrom[i++];
  while (i < mid) AInto[k++] = AFrom[i++];
  while (j < AHi) AInto[k++] = AFrom[j++];
}

}  // namespace

std::vector<Integer> StableSortOrder(Integer AFirst, Integer ACount, const TLess& ALess) {
  // A merge sort of positions: every step takes from one of two ranges whose bounds the comparison
  // cannot move, so an inconsistent answer makes a wrong order, never a lost or doubled position.
  const size_t n = size_t(std::max<Integer>(0, ACount));
  std::vector<Integer> order(n);
  std::iota(order.begin(), order.end(), AFirst);
  std::vector<Integer> scratch(order);
  if (n > 1) SortRun(order, scratch, 0, n, ALess);
  return order;
}

}  // namespace hv
