#pragma once
// Plain windows made at run time (a host for controls that are only printed, for example).

#include "platform/rtl/RtlTypes.h"

#include <QWidget>

#include <memory>

namespace hv {

// A top-level window of that size and position, shown or not; the caller owns it.
std::unique_ptr<QWidget> Form_CreatePlain(Integer AWidth, Integer AHeight, Integer ALeft, Integer ATop, bool AVisible);

}  // namespace hv
