#pragma once
// The order of a run of positions under a caller's comparison, for sorts whose comparison comes
// from outside (an owner's handler, a script) and may not be a strict order.

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <vector>

namespace hv {

// The positions AFirst .. AFirst + ACount - 1, stably ordered by `ALess`. Whatever `ALess` answers
// (the same pair differently on two calls, "less" both ways), the result is a permutation of the
// positions and `ALess` only ever sees positions of the run. Nothing is moved, so the comparison can
// read the items at their places and a failing one leaves them as they were.
std::vector<Integer> StableSortOrder(Integer AFirst, Integer ACount, const std::function<bool(Integer, Integer)>& ALess);

}  // namespace hv
