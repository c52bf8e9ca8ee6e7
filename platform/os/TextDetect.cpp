#include "platform/os/TextDetect.h"

#include "platform/os/CodePages.h"

#include <cstdint>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace hv {

namespace {

bool IsAllowedControl(uint32_t cp) {
  return cp == 0x09 || cp == 0x0A || cp == 0x0B || cp == 0x0C || cp == 0x0D;
}

bool IsEastAsian(uint32_t cp) {
  if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
  UErrorCode err = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(cp), &err);
  if (U_FAILURE(err)) return false;
  return script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA ||
         script == USCRIPT_HANGUL || script == USCRIPT_BOPOMOFO;
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsControlByte(unsigned char u) { return u < 0x20 || u == 0x7F; }

// Whether the tabs and line breaks among the bytes can be those of 8-bit text: the bytes decode as
// UTF-8 or in the system code page, and no control byte besides tabs and line and page breaks
// stands directly before one of those at the start of a unit. 8-bit text carries an end-of-file
// mark, an escape or a backspace here and there, but hardly ever right before a tab or a line
// break; in UTF-16 that pair is a letter of U+0900..U+0DFF whose low byte is a control value, and
// those scripts are full of them.
bool BreaksCanBeEightBitText(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (IsControlByte(b[i]) && !IsAllowedControl(b[i]) && IsAllowedControl(b[i + 1])) return false;
  return DecodeCodePageStrict(CP_UTF8, bytes) || DecodeCodePageStrict(GetSysAnsiCodePage(), bytes);
}

}  // namespace

bool LooksLikeUtf16LE(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  std::vector<uint32_t> codePoints;
  codePoints.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    uint32_t cp = b[2 * i] | (uint32_t(b[2 * i + 1]) << 8);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate without its high one
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= units) return false;
      const uint32_t low = b[2 * i + 2] | (uint32_t(b[2 * i + 3]) << 8);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    }
    if (cp == 0 || (cp < 0x20 && !IsAllowedControl(cp)) || (cp >= 0x7F && cp <= 0x9F)) return false;
    if ((cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF)) return false;
    if (!u_isdefined(static_cast<UChar32>(cp))) return false;
    codePoints.push_back(cp);
  }
  if (b[0] == 0xFF && b[1] == 0xFE) return true;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (b[i] == 0) return true;
  // Without zero bytes every character lies at U+0100 or above. Where most high bytes are control
  // values, the text is Greek, Cyrillic, Hebrew, Arabic or another script of U+0100..U+1FFF;
  // 8-bit text holds control bytes only here and there (a DOS end-of-file mark, an escape). Tabs
  // and line breaks, though, it holds anywhere: "1<TAB>2<LF>" has one as every second byte. So a
  // high byte that is a tab or a line break tells only when the bytes are no 8-bit text. Where
  // they are, a word of U+0900..U+0DFF (high bytes 09..0D) reads the same and is taken for 8-bit
  // text.
  size_t lowScriptUnits = 0, breakUnits = 0;
  for (size_t i = 1; i < bytes.size(); i += 2) {
    if (b[i] >= 0x20) continue;
    ++lowScriptUnits;
    if (IsAllowedControl(b[i])) ++breakUnits;
  }
  if (lowScriptUnits * 2 > units) {
    const size_t signs = BreaksCanBeEightBitText(bytes) ? lowScriptUnits - breakUnits : lowScriptUnits;
    if (signs * 2 > units) return true;
  }
  if (DecodeCodePageStrict(CP_UTF8, bytes)) return false;
  for (const uint32_t cp : codePoints)
    if (!IsEastAsian(cp)) return false;
  // Lower-case ASCII letters and most 8-bit punctuation fall into the CJK block when two bytes are
  // read as one unit, so short 8-bit words pass the test above ("\x93quoted\x94" gives four
  // ideographs). A single character is no evidence either way, and in 8-bit text most units are two
  // ASCII letters, which only a small share of East Asian units are.
  if (codePoints.size() < 2) return false;
  size_t letterPairs = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (IsAsciiLetter(b[i]) && IsAsciiLetter(b[i + 1])) ++letterPairs;
  return letterPairs * 4 <= units;
}

}  // namespace hv
