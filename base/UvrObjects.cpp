/*
 * Builds the object-reference array from a brace list.
 */
#include "base/UvrObjects.h"

namespace hv {

TvrDynObjectArray MakeDynObjectArray(std::initializer_list<TObject*> objects) {
  return TvrDynObjectArray(objects);
}

}  // namespace hv
