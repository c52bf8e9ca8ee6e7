#pragma once
// Percent-encoding of bytes for addresses and freedesktop info files.

#include <string>
#include <string_view>

namespace hv {

// Every byte except ASCII letters, digits, "-._~" and those listed in `keep` becomes "%XX"
// (upper-case hexadecimal).
std::string PercentEncodeBytes(std::string_view bytes, std::string_view keep = {});

}  // namespace hv
