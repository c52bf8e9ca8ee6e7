#include "platform/rtl/SortOrder.h"

#include <algorithm>
#include <numeric>

namespace hv {

std::vector<Integer> StableSortOrder(Integer AFirst, Integer ACount, const std::function<bool(Integer, Integer)>& ALess) {
  // A bottom-up merge: every step takes from one of two ranges whose bounds the comparison cannot
  // move, so an inconsistent answer makes a wrong order, never a lost or doubled position.
  const size_t n = size_t(std::max<Integer>(0, ACount));
  std::vector<Integer> order(n), merged(n);
  std::iota(order.begin(), order.end(), AFirst);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) merged[k++] = ALess(order[j], order[i]) ? order[j++] : order[i++];
      while (i < mid) merged[k++] = order[i++];
      while (j < hi) merged[k++] = order[j++];
    }
    order.swap(merged);
  }
  return order;
}

}  // namespace hv
