#pragma once

#include "platform/rtl/RtlTypes.h"

#include <initializer_list>
#include <vector>

namespace hv {

using TvrDynObjectArray = std::vector<TObject*>;

// A new array holding the given references in order, null references included.
TvrDynObjectArray MakeDynObjectArray(std::initializer_list<TObject*> objects);

}  // namespace hv
