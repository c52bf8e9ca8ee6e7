#pragma once
// Passing the program's UTF-16 text to Qt and back (both are UTF-16: nothing is converted).

#include "platform/rtl/RtlTypes.h"

#include <QString>

namespace hv {

inline QString ToQ(StringView s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
inline String FromQ(const QString& s) { return s.toStdU16String(); }

}  // namespace hv
