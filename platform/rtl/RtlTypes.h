#pragma once
// The basic value types every layer speaks.

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

using Char = char16_t;
using String = std::u16string;
using StringView = std::u16string_view;

using Integer = int32_t;
using Int64 = int64_t;
using Cardinal = uint32_t;
using Extended = double;

// Days since 1899-12-30; the fraction is the time of day. A wall-clock value without a time zone.
using TDateTime = double;

// Code pages that byte strings carry.
inline constexpr uint32_t CP_NONE = 0xFFFF;   // raw bytes, no text meaning
inline constexpr uint32_t CP_ACP = 0;         // the system ANSI code page, resolved on use
inline constexpr uint32_t CP_UTF8 = 65001;
inline constexpr uint32_t CP_UTF16LE = 1200;
inline constexpr uint32_t CP_UTF16BE = 1201;

// Bytes plus the code page they are in.
struct ByteStr {
  std::string bytes;
  uint32_t codePage = CP_ACP;

  ByteStr() = default;
  ByteStr(std::string b, uint32_t cp = CP_ACP) : bytes(std::move(b)), codePage(cp) {}
  bool empty() const { return bytes.empty(); }
  size_t size() const { return bytes.size(); }
  bool operator==(const ByteStr& o) const = default;
};

// Plain object root, used where values are passed around as untyped object references.
class TObject {
 public:
  virtual ~TObject() = default;
};

}  // namespace hv
