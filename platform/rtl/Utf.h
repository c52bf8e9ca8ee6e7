#pragma once
// Lossless UTF-8 <-> UTF-16 conversions for talking to the file system, ICU and Qt.
// Invalid input is replaced by U+FFFD; use the strict routines of the string layer where
// invalid input must be detected.

#include "platform/rtl/RtlTypes.h"

#include <filesystem>
#include <string>

namespace hv {

std::string Utf16ToUtf8(StringView s);
String Utf8ToUtf16(std::string_view s);

// ASCII-only helper for literals and diagnostics.
String AsciiToString(std::string_view s);

std::filesystem::path ToPath(StringView s);
String FromPath(const std::filesystem::path& p);

}  // namespace hv
