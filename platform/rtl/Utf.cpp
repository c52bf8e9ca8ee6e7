/*
 * Converts between the UTF-16 String and UTF-8 std::string one code point at a time, and the path
 * helpers pass file-system paths through UTF-8. Malformed input is never rejected; each bad unit
 * or byte becomes U+FFFD and the scan goes on.
 */
#include "platform/rtl/Utf.h"

namespace hv {

// Each UTF-16 unit, or valid surrogate pair, becomes one code point, written as 1 to 4 bytes. A
// high surrogate without a low one, or a lone low surrogate, gives U+FFFD. Example: D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written as four bytes.
std::string Utf16ToUtf8(StringView s) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// The lead byte decides the length. 0xC0, 0xC1, 0xF5 to 0xFF and stray continuation bytes fit no
// range. On failure only the lead byte is consumed, so the next bytes are tried again as leads: a
// truncated "E2 82" at the end yields two U+FFFD.
String Utf8ToUtf16(std::string_view s) {
  String out;
  out.reserve(s.size());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (b0 < 0x80) {
      cp = b0;
      len = 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      cp = b0 & 0x1F;
      len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      cp = b0 & 0x0F;
      len = 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      cp = b0 & 0x07;
      len = 4;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Guards against reading past the end for a sequence cut short.
    bool ok = i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (b & 0x3F);
    }
    if (ok) {
      // Reject overlong forms, surrogates and values past U+10FFFF.
      if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
          (cp >= 0xD800 && cp <= 0xDFFF))
        ok = false;
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Code points above U+FFFF need a surrogate pair. Example: 0x1F600 - 0x10000 = 0xF600, giving
    // high 0xD800 + 0x3D and low 0xDC00 + 0x200.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<Char>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<Char>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<Char>(cp));
    }
    i += len;
  }
  return out;
}

// Each byte is widened to one unit with no decoding.
String AsciiToString(std::string_view s) { return String(s.begin(), s.end()); }

std::filesystem::path ToPath(StringView s) { return std::filesystem::path(Utf16ToUtf8(s)); }

String FromPath(const std::filesystem::path& p) { return Utf8ToUtf16(p.string()); }

}  // namespace hv
