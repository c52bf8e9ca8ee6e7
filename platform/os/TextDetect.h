#pragma once
// Whether bytes without a byte-order mark are UTF-16LE text.

#include <string_view>

namespace hv {

// True when the bytes read as well-formed UTF-16LE text (even length, pairs intact, no NUL, no
// control characters besides the line and tab ones, no noncharacters or unassigned code points)
// and one of these holds: the bytes start with FF FE; a zero byte occurs (ASCII and Latin text in
// UTF-16 has them, 8-bit text never); most units have a control value as their high byte (Greek,
// Cyrillic, Hebrew, Arabic, ...), a tab or a line break counting only where the bytes are no 8-bit
// text (which has those anywhere, and an end-of-file mark or an escape here and there); or the
// bytes are not UTF-8 and every character is East Asian (CJK ideographs, kana, hangul, their
// punctuation), there are at least two characters and at most a quarter of the units are two
// ASCII letters. So 8-bit text, which is almost always ASCII-heavy, short 8-bit words and UTF-8 of
// any even length are not taken for UTF-16.
bool LooksLikeUtf16LE(std::string_view bytes);

}  // namespace hv
