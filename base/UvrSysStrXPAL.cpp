/*
 * Implements the library's UTF-16 string helpers: length-preserving case mapping, trimming and
 * replacing, 1-based copies and searches that never report a hit splitting a surrogate pair,
 * conversions among code pages, UTF-8 and UTF-16, decoders that fill memory streams with UTF-16LE,
 * byte-order-mark handling, and a marker-based parser. Positions are 1-based units, and 0 means
 * not found. Code-page conversions go through Decode and Encode, which call ReportBadCodePage when
 * the platform converter fails. UTF-8 output is produced piece by piece with ICU, and
 * AppendStrAsUtf8 falls back to Utf16ToUtf8 when a piece fails. The parser keeps its state in
 * TvrxStrParseData: StrParse_PushHalt stacks limits, and StrParse_ExtractBetween stops its
 * start-marker search at the current one.
 */
#include "base/UvrSysStrXPAL.h"

#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/Utf.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace hv {

namespace {

// True when index i falls between the two units of a surrogate pair.
inline bool SplitsPair(StringView t, size_t i) {
  // Index 0 and index size() always give false, so the ends of the text never count as splitting a
  // pair; for t = {high, low}, only i = 1 does.
  return i > 0 && i < t.size() && IsHighSurrogate(t[i - 1]) && IsLowSurrogate(t[i]);
}

// Gives 2 only for a high surrogate followed by a low one, and 1 for a lone surrogate; i must be
// below t.size().
inline size_t CharLenAt(StringView t, size_t i) {
  return (IsHighSurrogate(t[i]) && i + 1 < t.size() && IsLowSurrogate(t[i + 1])) ? 2 : 1;
}

// Applies a simple (one code point to one code point) case mapping. A mapping that would
// change the number of units is not applied, so lengths and positions stay put.
template <class Map>
String MapCase(StringView text, Map map) {
  // The copy is rewritten in place, unit by unit, so the result always has the same number of
  // units as text.
  String r(text);
  const size_t n = r.size();
  for (size_t i = 0; i < n;) {
    const Char c = r[i];
    // ASCII takes the fast path; ToUpper and ToLower answer ASCII for ASCII input, so the cast
    // loses nothing.
    if (c < 0x80) {
      r[i] = Char(map(c));
      ++i;
    } else if (CharLenAt(r, i) == 2) {
      const UChar32 m = map(U16_GET_SUPPLEMENTARY(c, r[i + 1]));
      // A pair is replaced only by another pair; a mapping into the BMP would drop a unit, so it
      // is skipped.
      if (m > 0xFFFF) {
        r[i] = U16_LEAD(m);
        r[i + 1] = U16_TRAIL(m);
      }
      i += 2;
    } else {
      // Lone surrogates are left as they are.
      if (!IsSurrogate(c)) {
        const UChar32 m = map(c);
        // The mapped value must fit one unit and must not itself be a surrogate, otherwise the
        // original unit stays.
        if (m <= 0xFFFF && !IsSurrogate(Char(m))) r[i] = Char(m);
      }
      ++i;
    }
  }
  return r;
}

// ASCII is mapped by arithmetic ('a' 0x61 becomes 0x41); anything else goes to ICU's simple
// one-to-one mapping.
UChar32 ToUpper(UChar32 c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  return u_toupper(c);
}

UChar32 ToLower(UChar32 c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return u_tolower(c);
}

// Decode and Encode call this when the platform reports that the code page could not convert the
// input.
void ReportBadCodePage() { Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass()); }

String Decode(uint32_t codePage, std::string_view bytes) {
  String out;
  if (!DecodeCodePage(codePage, bytes, out)) ReportBadCodePage();
  return out;
}

std::string Encode(uint32_t codePage, StringView text) {
  std::string out;
  if (!EncodeCodePage(codePage, text, out)) ReportBadCodePage();
  return out;
}

// Where a piece of UTF-8 may end so that it decodes, invalid bytes included, exactly as it would
// within the whole: before a byte that is no continuation byte, or else at `at` itself when the
// three bytes before it are continuation bytes too, since no sequence reaches over four bytes.
size_t Utf8PieceEnd(std::string_view utf8, size_t at) {
  // For at = 16384, a lead or ASCII byte there returns 16384; if bytes 16384 and 16383 are
  // continuation bytes and 16382 is a lead byte, it returns 16382. Callers pass only an at below
  // utf8.size().
  for (size_t back = 0; back < 4 && back < at; ++back)
    if ((static_cast<unsigned char>(utf8[at - back]) & 0xC0) != 0x80) return at - back;
  return at;
}

// The standard UTF-8 decoder of the platform; false when it reports an error.
// It decodes piece by piece into a small buffer appended to the output: sizing the output first
// would zero-fill as many units as there are bytes, which for a large file costs about as much
// as the decoding itself.
bool DecodeUtf8(std::string_view utf8, String& out) {
  // ICU takes int32_t lengths, so larger input is refused.
  if (utf8.size() > size_t(INT32_MAX)) return false;
  out.clear();
  out.reserve(utf8.size());  // never more units than bytes
  constexpr size_t kPiece = 16384;
  UChar units[kPiece];
  while (!utf8.empty()) {
    // Only the final piece may be cut at the very end; earlier pieces stop at a sequence boundary
    // so that no sequence is split.
    const size_t n = utf8.size() <= kPiece ? utf8.size() : Utf8PieceEnd(utf8, kPiece);
    int32_t len = 0;
    UErrorCode err = U_ZERO_ERROR;
    // n bytes never yield more than n units, so a piece always fits in units; malformed sequences
    // become U+FFFD.
    u_strFromUTF8WithSub(units, int32_t(kPiece), &len, utf8.data(), int32_t(n), 0xFFFD, nullptr, &err);
    if (U_FAILURE(err)) return false;
    out.append(reinterpret_cast<const Char*>(units), size_t(len));
    utf8.remove_prefix(n);
  }
  return true;
}

}  // namespace

// --- Case, trimming, replacing --------------------------------------------------------------

String UpperCaseStr(StringView text) { return MapCase(text, ToUpper); }
String LowerCaseStr(StringView text) { return MapCase(text, ToLower); }
// Same mapping as LowerCaseStr.
String LowerCaseFileNameStr(StringView text) { return MapCase(text, ToLower); }

ByteStr UpperCaseAnsiStr(const ByteStr& s) {
  // An all-ASCII string is uppercased byte by byte, with no decoding.
  if (IsAnsiStrAscii(s)) {
    ByteStr r = s;
    for (char& c : r.bytes)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    return r;
  }
  // Only a string that its code page fully defines can be re-encoded without losing bytes.
  const std::optional<String> decoded = DecodeCodePageStrict(s.codePage, s.bytes);
  // A string that does not decode strictly is returned unchanged.
  if (!decoded) return s;
  String text = *decoded;
  // The cache keeps the answer for each code point, so every distinct code point is round-tripped
  // through the code page at most once.
  std::unordered_map<UChar32, bool> encodable;
  auto canHold = [&](UChar32 cp) {
    auto it = encodable.find(cp);
    if (it != encodable.end()) return it->second;
    String one;
    if (cp > 0xFFFF) {
      one.push_back(U16_LEAD(cp));
      one.push_back(U16_TRAIL(cp));
    } else {
      one.push_back(Char(cp));
    }
    std::string bytes;
    String back;
    // A code point counts as encodable only if it encodes, decodes again and comes back identical.
    const bool ok =
        EncodeCodePage(s.codePage, one, bytes) && DecodeCodePage(s.codePage, bytes, back) && back == one;
    encodable.emplace(cp, ok);
    return ok;
  };
  String upper = MapCase(text, [&](UChar32 c) {
    const UChar32 u = ToUpper(c);
    // A letter whose uppercase the code page cannot hold keeps its original form, so re-encoding
    // loses no byte.
    return (u == c || canHold(u)) ? u : c;
  });
  return ByteStr(Encode(s.codePage, upper), s.codePage);
}

// The position is 1-based. Out of range, the text is returned as it is; on the low half of a pair,
// CharLenAt gives 1 and MapCase leaves that lone surrogate unchanged.
String UpperCaseCharAtPos(StringView text, Integer position) {
  if (position < 1 || size_t(position) > text.size()) return String(text);
  const size_t i = size_t(position) - 1;
  String r(text);
  const String mapped = UpperCaseStr(text.substr(i, CharLenAt(text, i)));
  // MapCase keeps lengths, so the mapped units overwrite exactly the units they came from; "ab" at
  // position 2 gives "aB".
  std::copy(mapped.begin(), mapped.end(), r.begin() + ptrdiff_t(i));
  return r;
}

// Order follows the locale collation; the sign of the result tells which string sorts first.
Integer CompareStrs(StringView a, StringView b) { return CompareStrLocale(a, b); }

String TrimStr(StringView text) { return String(TrimView(text)); }

// Every unit up to 0x20 (space and control characters) is trimmed at both ends; a text made only
// of these gives an empty view.
StringView TrimView(StringView text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] <= 0x20) ++b;
  while (e > b && text[e - 1] <= 0x20) --e;
  return text.substr(b, e - b);
}

String TrimStrRight(StringView text) {
  size_t e = text.size();
  while (e > 0 && text[e - 1] <= 0x20) --e;
  return String(text.substr(0, e));
}

String ReplaceInStr(StringView text, StringView oldPart, StringView newPart, TReplaceFlags flags) {
  // An empty oldPart would match everywhere, and identical parts would change nothing, so both
  // give a plain copy.
  if (oldPart.empty() || oldPart == newPart) return String(text);
  // Case mapping keeps lengths, so positions found in the mapped text hold in the original.
  String foldedText, foldedOld;
  StringView hay = text, needle = oldPart;
  // Both sides are uppercased for rfIgnoreCase; because UpperCaseStr keeps lengths, p and
  // oldPart.size() stay valid in text.
  if (flags & rfIgnoreCase) {
    foldedText = UpperCaseStr(text);
    foldedOld = UpperCaseStr(oldPart);
    hay = foldedText;
    needle = foldedOld;
  }
  String r;
  size_t from = 0;
  for (;;) {
    const size_t p = hay.find(needle, from);
    if (p == StringView::npos) break;
    // Memory is reserved once, on the first hit, with a quarter extra when the replacement is
    // longer.
    if (r.empty()) r.reserve(text.size() + (newPart.size() > oldPart.size() ? text.size() / 4 : 0));
    r.append(text.substr(from, p - from));
    r.append(newPart);
    // The search resumes after the replaced part, so overlaps are not replaced: "aaa" with "aa" to
    // "b" gives "ba".
    from = p + oldPart.size();
    if (!(flags & rfReplaceAll)) break;
  }
  // from stays 0 only when there was no hit, since a hit always moves it past a non-empty oldPart.
  if (from == 0) return String(text);
  r.append(text.substr(from));
  return r;
}

// Every occurrence of the unit is replaced, surrogate halves included.
String ReplaceCharInStr(StringView text, Char oldUnit, Char newUnit) {
  String r(text);
  std::replace(r.begin(), r.end(), oldUnit, newUnit);
  return r;
}

String ReplaceCharPairInStr(StringView text, Char u1, Char u2, Char n1, Char n2) {
  String r(text);
  // After a replacement the scan moves one unit on, so n2 is tested as the first unit of the next
  // pair.
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    if (r[i] == u1 && r[i + 1] == u2) {
      r[i] = n1;
      r[i + 1] = n2;
    }
  }
  return r;
}

// --- Lengths ----------------------------------------------------------------------------------

Integer GetStrLenChars(StringView text) {
  Integer count = 0;
  // A surrogate pair counts as one character; "a" followed by a pair gives 2.
  for (size_t i = 0; i < text.size(); i += CharLenAt(text, i)) ++count;
  return count;
}

// A negative length is clamped to 0; growing pads with zero units.
void SetStrLen(String& text, Integer units) { text.resize(size_t(std::max(units, 0))); }

// The code page is set to CP_ACP whatever the string held before; SetUtf8StrLen does the same with
// CP_UTF8.
void SetAnsiStrLen(ByteStr& s, Integer bytes) {
  s.bytes.resize(size_t(std::max(bytes, 0)));
  s.codePage = CP_ACP;
}

void SetUtf8StrLen(ByteStr& s, Integer bytes) {
  s.bytes.resize(size_t(std::max(bytes, 0)));
  s.codePage = CP_UTF8;
}

// --- Copies and positions -------------------------------------------------------------------

String CopyStr(StringView text, Integer position, Integer count) {
  // A position below 1 starts at the first unit without shortening the count: CopyStr("hello", 0,
  // 2) gives "he".
  const size_t start = position < 1 ? 0 : size_t(position) - 1;
  if (count < 1 || start >= text.size()) return String();
  // substr clamps the count to the rest of the text.
  return String(text.substr(start, size_t(count)));
}

String CopyStrFrom(StringView text, Integer position) { return CopyStr(text, position, INT32_MAX); }

// Both ends are 1-based and inclusive, and the 64-bit arithmetic keeps to - from + 1 from
// overflowing; from 2 to 4 copies 3 units.
String CopyStrFromTo(StringView text, Integer from, Integer to) {
  if (from < 1) from = 1;
  if (to < from) return String();
  return CopyStr(text, from, Integer(int64_t(to) - from + 1));
}

// Positions count bytes, and the result keeps the source code page.
ByteStr CopyAnsiStr(const ByteStr& s, Integer position, Integer count) {
  const size_t start = position < 1 ? 0 : size_t(position) - 1;
  if (count < 1 || start >= s.size()) return ByteStr(std::string(), s.codePage);
  return ByteStr(s.bytes.substr(start, size_t(count)), s.codePage);
}

ByteStr CopyAnsiStrFrom(const ByteStr& s, Integer position) { return CopyAnsiStr(s, position, INT32_MAX); }

// An out-of-range position or a count below 1 leaves the text untouched; erase clamps the count to
// the rest.
void DeleteInStr(String& text, Integer position, Integer count) {
  if (position < 1 || size_t(position) > text.size() || count < 1) return;
  text.erase(size_t(position) - 1, size_t(count));
}

// The inclusive range is clipped to 1..size, so out-of-range bounds fill only the overlap, or
// nothing.
void FillCharsInStr(String& text, Integer from, Integer to, Char unit) {
  const int64_t b = std::max<int64_t>(from, 1);
  const int64_t e = std::min<int64_t>(to, int64_t(text.size()));
  for (int64_t i = b; i <= e; ++i) text[size_t(i - 1)] = unit;
}

const Char* GetLastCharPtrOfStr(const String& text) {
  if (text.empty()) return nullptr;
  const size_t n = text.size();
  // If the text ends with a pair, the pointer is at its high half; an empty text gives null.
  return text.data() + (SplitsPair(text, n - 1) ? n - 2 : n - 1);
}

Char GetLastCharOfStr(StringView text) {
  if (text.empty()) return u'\0';
  const size_t n = text.size();
  return text[SplitsPair(text, n - 1) ? n - 2 : n - 1];
}

Integer GetCharPtrRangeBytes(const void* after, const void* start) {
  const auto d = static_cast<const char*>(after) - static_cast<const char*>(start);
  // Clears the lowest bit, so the byte distance covers whole two-byte units: 7 gives 6.
  return Integer(d & ~ptrdiff_t(1));
}

// --- Units and characters behind pointers ---------------------------------------------------

Integer GetCharLenAtPtr(const Char* p) { return (IsHighSurrogate(p[0]) && IsLowSurrogate(p[1])) ? 2 : 1; }

// Answers 1 for a high surrogate, 2 for a low one and 0 for any other unit.
Integer GetCharByteTypeAt(const Char* p, Integer index) {
  const Char c = p[index];
  return IsHighSurrogate(c) ? 1 : IsLowSurrogate(c) ? 2 : 0;
}

bool SameCharAtPtrs(const Char* a, const Char* b) {
  // The second unit is compared only when the first one starts a pair.
  return a[0] == b[0] && (!IsHighSurrogate(a[0]) || a[1] == b[1]);
}

// --- Zero-terminated buffers ----------------------------------------------------------------

TCharBuf NewCharBufFromStr(StringView text) {
  // An empty text gives null, not a buffer holding only the terminator.
  if (text.empty()) return nullptr;
  TCharBuf buf(new Char[text.size() + 1]);
  std::copy(text.begin(), text.end(), buf.get());
  buf[text.size()] = u'\0';
  return buf;
}

String MakeStrFromCharPtr(const Char* buf) { return buf ? String(buf) : String(); }

// The position is 1-based and clamped to 1; a position past the terminator gives an empty string.
String MakeStrFromCharPtr_FromPos(const Char* buf, Integer position) {
  if (!buf) return String();
  const size_t len = std::char_traits<Char>::length(buf);
  const size_t start = position < 1 ? 0 : size_t(position) - 1;
  return start >= len ? String() : String(buf + start, len - start);
}

String MakeStrFromCharPtr_Len(const Char* p, Integer units) {
  return (p && units > 0) ? String(p, size_t(units)) : String();
}

String MakeStrFromCharPtrRange(const Char* first, const Char* last) {
  // last is inclusive, so first == last copies one unit.
  return (first && last >= first) ? String(first, last + 1) : String();
}

ByteStr MakeAnsiStrFromCharPtr(const char* buf) {
  // The bytes are labelled CP_NONE, unlike MakeUtf8StrFromCharPtr, which labels them CP_UTF8.
  return ByteStr(buf ? std::string(buf) : std::string(), CP_NONE);
}

ByteStr MakeUtf8StrFromCharPtr(const char* buf) {
  return ByteStr(buf ? std::string(buf) : std::string(), CP_UTF8);
}

const Char* ScanCharPtrForChar(const Char* buf, Char unit) {
  if (!buf) return nullptr;
  for (const Char* p = buf;; ++p) {
    // The unit is tested before the terminator, so searching for u'\0' answers the terminator's
    // address.
    if (*p == unit) return p;
    if (*p == u'\0') return nullptr;
  }
}

bool StepCharPtrNext(const Char*& p) {
  // At null or at the terminator it returns false and leaves p where it is.
  if (!p || *p == u'\0') return false;
  p += GetCharLenAtPtr(p);
  return true;
}

Integer StepCharPtrUnits(const Char*& p) {
  const Integer n = GetCharLenAtPtr(p);
  p += n;
  return n;
}

Integer StepCharPtrBytes(const Char*& p) { return StepCharPtrUnits(p) * 2; }

// --- Search -----------------------------------------------------------------------------------

Integer PosInStr(StringView sub, StringView text) { return PosExInStr(sub, text, 1, 0); }

// Answers the 1-based position or 0. A limit of 1 or more confines the whole match to the first
// limit units; an offset below 1 starts at the beginning.
Integer PosExInStr(StringView sub, StringView text, Integer offset, Integer limit) {
  if (sub.empty()) return 0;
  const size_t n = (limit >= 1 && size_t(limit) < text.size()) ? size_t(limit) : text.size();
  if (sub.size() > n) return 0;
  const StringView area = text.substr(0, n);
  size_t from = offset < 1 ? 0 : size_t(offset) - 1;
  for (;;) {
    const size_t p = area.find(sub, from);
    if (p == StringView::npos) return 0;
    // A hit that begins or ends inside a pair is skipped and the search goes on one unit later;
    // sub {low} in text {high, low} gives 0.
    if (!SplitsPair(text, p) && !SplitsPair(text, p + sub.size())) return Integer(p + 1);
    from = p + 1;
  }
}

// from is the 1-based last unit a match may cover, and lowest is the 1-based earliest start
// allowed.
Integer PosBackwardInStr(StringView sub, StringView text, Integer from, Integer lowest) {
  if (sub.empty() || from < 1) return 0;
  // A `from` past the end searches from the end rather than reading beyond the text.
  const size_t end = size_t(from) > text.size() ? text.size() : size_t(from);
  const size_t low = lowest < 1 ? 0 : size_t(lowest) - 1;
  if (sub.size() > end) return 0;
  const StringView area = text.substr(0, end);
  // This is the latest start that still ends by end. For "abcabc", "bc" and from 5, the area is
  // "abcab" and rfind from 3 finds index 1, which gives 2.
  size_t latest = end - sub.size();
  for (;;) {
    const size_t p = area.rfind(sub, latest);
    if (p == StringView::npos || p < low) return 0;
    if (!SplitsPair(text, p) && !SplitsPair(text, p + sub.size())) return Integer(p + 1);
    // Stops at index 0, since p - 1 would wrap around.
    if (p == 0) return 0;
    latest = p - 1;
  }
}

bool IsStrBeginningWith(StringView prefix, StringView text) {
  // An empty prefix never matches, and a prefix that ends on the high half of a pair is rejected.
  return !prefix.empty() && text.starts_with(prefix) && !SplitsPair(text, prefix.size());
}

Integer PosAtStartOfStr(StringView prefix, StringView text) {
  return IsStrBeginningWith(prefix, text) ? 1 : 0;
}

// end is 1-based and inclusive; 0, a negative value or anything past the size means the whole
// text. The unit itself is matched with no check for surrogate pairs.
Integer FindCharInStrRange(Char unit, StringView text, Integer start, Integer end) {
  const size_t last = (end <= 0 || size_t(end) > text.size()) ? text.size() : size_t(end);
  const size_t first = start < 1 ? 0 : size_t(start) - 1;
  if (first >= last) return 0;
  const size_t p = text.substr(0, last).find(unit, first);
  return p == StringView::npos ? 0 : Integer(p + 1);
}

// --- Character classes ------------------------------------------------------------------------

bool IsAnsiStrAscii(const ByteStr& s) {
  // An empty string counts as ASCII.
  return std::all_of(s.bytes.begin(), s.bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

bool IsSysCodePageWestern() {
  const uint32_t cp = GetSysAnsiCodePage();
  // Only these three code pages count as western.
  return cp == 850 || cp == 858 || cp == 1252;
}

// --- Conversions ------------------------------------------------------------------------------

ByteStr ConvertStrToAnsiStr(StringView text) { return ByteStr(Encode(CP_ACP, text), CP_ACP); }

ByteStr ConvertStrToUtf8Str(StringView text) {
  ByteStr r(std::string(), CP_UTF8);
  AppendStrAsUtf8(r.bytes, text);
  return r;
}

namespace {

// The exact length of the UTF-8 form of `text`, lone surrogates counted as U+FFFD.
size_t Utf8Length(StringView text) {
  size_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // A valid pair takes 4 bytes and its low unit is skipped.
      bytes += 4;
      ++i;
    } else {
      bytes += 3;  // lone surrogates become U+FFFD, also 3 bytes
    }
  }
  return bytes;
}

}  // namespace

bool EncodeUtf8Pieces(StringView text, const std::function<bool(std::string_view)>& take) {
  // A piece never ends between the two halves of a pair, so the pieces convert as the whole does.
  constexpr size_t kPiece = 16384;
  char buffer[3 * kPiece];  // no unit takes more than three bytes
  for (StringView rest = text; !rest.empty();) {
    size_t n = std::min(rest.size(), kPiece);
    // When more text follows and the piece would end on a high surrogate, it is shortened by one
    // unit so that the pair goes whole into the next piece.
    if (n < rest.size() && U16_IS_LEAD(rest[n - 1])) --n;
    const StringView piece = rest.substr(0, n);
    int32_t len = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strToUTF8WithSub(buffer, int32_t(sizeof buffer), &len, piece.data(), int32_t(n), 0xFFFD, nullptr, &err);
    // Only the platform's standard form is handed on; the caller falls back to the own encoder.
    if (U_FAILURE(err) || size_t(len) != Utf8Length(piece)) return false;
    // A take callback that answers false stops the run, and the function returns false.
    if (!take(std::string_view(buffer, size_t(len)))) return false;
    rest.remove_prefix(n);
  }
  return true;
}

void AppendStrAsUtf8(std::string& out, StringView text) {
  if (text.empty()) return;
  // Reserved at the exact size, not sized: sizing for the worst case (3 bytes a unit), or sizing
  // at all, would fill memory with zeros only to overwrite it, which for a large file costs more
  // than the conversion.
  const size_t at = out.size();
  // Utf8Length gives the exact final size, so a single reservation is enough.
  out.reserve(at + Utf8Length(text));
  const bool ok = EncodeUtf8Pieces(text, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (!ok) {
    // Any partial output from the failed pieces is cut off before the whole text goes through
    // Utf16ToUtf8.
    out.resize(at);
    out += Utf16ToUtf8(text);
  }
}

ByteStr ConvertWideStrToAnsiStr(StringView text) { return ConvertStrToAnsiStr(text); }

ByteStr ConvertWideStrToAnsiStr_CodePage(StringView text, uint32_t codePage) {
  return ByteStr(Encode(codePage, text), codePage);
}

ByteStr ConvertWideStrToUtf8Str(StringView text) { return ConvertStrToUtf8Str(text); }

// Decodes with the code page the string carries.
String ConvertAnsiStrToStr(const ByteStr& s) { return Decode(s.codePage, s.bytes); }

WideString ConvertAnsiStrToWideStr_CodePage(std::string_view bytes, uint32_t codePage) {
  return Decode(codePage, bytes);
}

ByteStr ConvertAnsiStrToUtf8Str(const ByteStr& s) { return ConvertStrToUtf8Str(ConvertAnsiStrToStr(s)); }

ByteStr ConvertAnsiStrToUtf8Str_CodePage(std::string_view bytes, uint32_t codePage) {
  return ConvertStrToUtf8Str(Decode(codePage, bytes));
}

// Each run of bytes at 128 or above becomes one replacement byte: 'a', two high bytes, 'b' with
// '?' give "a?b".
ByteStr ReplaceNonAsciiRunsInAnsiStr(const ByteStr& s, uint8_t replacement) {
  ByteStr r(std::string(), s.codePage);
  r.bytes.reserve(s.size());
  bool inRun = false;
  for (const char c : s.bytes) {
    const bool high = static_cast<unsigned char>(c) >= 128;
    if (!high)
      r.bytes.push_back(c);
    else if (!inRun)
      r.bytes.push_back(char(replacement));
    // inRun is true after a high byte, so further high bytes in the same run add nothing.
    inRun = high;
  }
  return r;
}

ByteStr ConvertAnsiStrToUtf8Str_AsciiOnly(const ByteStr& s, uint8_t replacement) {
  ByteStr r = ReplaceNonAsciiRunsInAnsiStr(s, replacement);
  // Only relabels the code page; no byte is converted.
  r.codePage = CP_UTF8;
  return r;
}

String ConvertUtf8StrToStr(std::string_view utf8) {
  String text;
  ConvertUtf8StrToStr(utf8, text);
  return text;
}

void ConvertUtf8StrToStr(std::string_view utf8, String& out) {
  out.clear();
  // Successful decoding that gives a non-empty result finishes here; failure, or an empty result
  // from non-empty input, falls back to the system ANSI code page.
  if (utf8.empty() || (DecodeUtf8(utf8, out) && !out.empty())) return;
  // If that decoding fails too, the result is empty.
  if (!DecodeCodePage(CP_ACP, utf8, out)) out.clear();
}

ByteStr ConvertUtf8StrToAnsiStr(std::string_view utf8) {
  return ConvertStrToAnsiStr(ConvertUtf8StrToWideStr(utf8));
}

ByteStr ConvertUtf8StrToAnsiStr_CodePage(std::string_view utf8, uint32_t codePage) {
  return ConvertWideStrToAnsiStr_CodePage(ConvertUtf8StrToWideStr(utf8), codePage);
}

String ConvertAnsiCharToStr(uint8_t b) { return ConvertAnsiCharToStr_CodePage(b, CP_ACP); }

String ConvertAnsiCharToStr_CodePage(uint8_t b, uint32_t codePage) {
  const char c = char(b);
  return Decode(codePage, std::string_view(&c, 1));
}

Char ConvertAnsiCharToWideChar(uint8_t b) {
  const String s = ConvertAnsiCharToStr(b);
  // A byte that decodes to anything other than exactly one unit gives u'\0'.
  return s.size() == 1 ? s[0] : u'\0';
}

// --- Streams of bytes to UTF-16LE -------------------------------------------------------------

static_assert(std::endian::native == std::endian::little,
              "stream decoders write UTF-16LE straight from memory");

namespace {

std::string_view StreamBytes(TMemoryStream& s) {
  // An empty stream, or one without memory, gives an empty view.
  if (s.Size() <= 0 || !s.Memory()) return {};
  return std::string_view(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

Char* StreamUnits(TMemoryStream& s) { return static_cast<Char*>(s.Memory()); }

// Writes one code point: as one unit up to U+FFFF (surrogate values included), as a pair up to
// U+10FFFF, as U+FFFD beyond.
inline size_t PutCodePoint(Char* out, uint32_t value) {
  // Values up to U+FFFF are written as one unit, lone surrogate values included.
  if (value <= 0xFFFF) {
    out[0] = Char(value);
    return 1;
  }
  if (value > 0x10FFFF) {
    out[0] = 0xFFFD;
    return 1;
  }
  // Above U+FFFF the value is split into a high and a low surrogate.
  value -= 0x10000;
  out[0] = Char((value >> 10) + 0xD800);
  out[1] = Char((value & 0x3FF) + 0xDC00);
  return 2;
}

// Decodes into `out`, which holds at least one unit per byte; answers the units written.
// Following bytes are not checked to be continuation bytes, and a sum below the offset of its
// sequence length drops the sequence, as in the reference converter.
size_t DecodeUtf8Lenient(std::string_view bytes, Char* out) {
  static constexpr uint32_t kOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                           0x03C82080u, 0xFA082080u, 0x82082080u};
  // Tells how many bytes follow a lead byte, judged only by that first byte.
  auto following = [](uint8_t b) -> size_t {
    if (b < 0xC0) return 0;  // ASCII, and a stray continuation byte taken on its own
    if (b < 0xE0) return 1;
    if (b < 0xF0) return 2;
    if (b < 0xF8) return 3;
    if (b < 0xFC) return 4;
    return 5;
  };
  const size_t n = bytes.size();
  size_t written = 0;
  for (size_t i = 0; i < n;) {
    const size_t extra = following(uint8_t(bytes[i]));
    // A sequence that needs more bytes than remain is dropped and decoding stops.
    if (extra >= n - i) break;  // cut off by the end: dropped
    uint32_t value = 0;
    for (size_t k = 0; k <= extra; ++k) {
      // Bytes are summed with a shift of 6 between them; the offset for the sequence length is
      // taken off afterwards.
      value += uint8_t(bytes[i + k]);
      if (k < extra) value <<= 6;
    }
    i += extra + 1;
    if (value < kOffsets[extra]) continue;
    written += PutCodePoint(out + written, value - kOffsets[extra]);
  }
  return written;
}

}  // namespace

void CopyStreamFromStart(TMemoryStream& from, TMemoryStream& to) {
  // For a stream copied onto itself no bytes move; both positions are still reset to 0.
  if (&from != &to) {
    const Int64 size = from.Size();
    to.SetSize(size);
    if (size > 0) std::memcpy(to.Memory(), from.Memory(), size_t(size));
  }
  from.SetPosition(0);
  to.SetPosition(0);
}

void ConvertAnsiStreamToUnicode(TMemoryStream& source, TMemoryStream& target) {
  ConvertCodePageStreamToUnicode(source, target, CP_ACP);
}

void ConvertCodePageStreamToUnicode(TMemoryStream& source, TMemoryStream& target, uint32_t codePage) {
  const std::string_view bytes = StreamBytes(source);
  // A first pass with no buffer measures the output in units; a negative answer reports the code
  // page and leaves the target empty.
  const int64_t units = DecodeCodePageInto(codePage, bytes, nullptr, 0);
  if (units < 0) ReportBadCodePage();
  target.SetSize(std::max<int64_t>(units, 0) * 2);
  // The second pass decodes straight into the target's memory, sized at two bytes a unit.
  if (units > 0) DecodeCodePageInto(codePage, bytes, StreamUnits(target), size_t(units));
  target.SetPosition(0);
}

void ConvertUtf8StreamToUnicode(TMemoryStream& source, TMemoryStream& work, TMemoryStream& target) {
  const std::string_view bytes = StreamBytes(source);
  // work is sized for one unit per byte, the most the lenient decoder can write, and is then
  // shrunk to the units actually written.
  work.SetSize(Int64(bytes.size()) * 2);
  const size_t units = bytes.empty() ? 0 : DecodeUtf8Lenient(bytes, StreamUnits(work));
  work.SetSize(Int64(units) * 2);
  CopyStreamFromStart(work, target);
}

void ConvertUtf16StreamToUnicode(TMemoryStream& source, TMemoryStream& work, TMemoryStream& target) {
  // UTF-16 bytes are copied to target unchanged, and both streams are rewound.
  CopyStreamFromStart(source, target);
}

void ConvertUtf32StreamToUnicode(TMemoryStream& source, TMemoryStream& work, TMemoryStream& target) {
  const std::string_view bytes = StreamBytes(source);
  // Each group of four bytes is read most significant byte first; input under four bytes gives an
  // empty target.
  const size_t groups = bytes.size() >= 4 ? bytes.size() / 4 : 0;
  const bool tail = bytes.size() >= 4 && bytes.size() % 4 != 0;
  work.SetSize(Int64(groups * 2 + (tail ? 1 : 0)) * 2);
  size_t written = 0;
  if (groups > 0) {
    Char* out = StreamUnits(work);
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t g = 0; g < groups; ++g, b += 4)
      written += PutCodePoint(
          out + written, uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]));
    // Trailing bytes that do not fill a group become one U+FFFD.
    if (tail) out[written++] = 0xFFFD;
  }
  work.SetSize(Int64(written) * 2);
  CopyStreamFromStart(work, target);
}

// --- Byte-order marks -------------------------------------------------------------------------

Integer DetectBOMInBytes(const void* buffer, Integer length) {
  // Input shorter than four bytes is padded with zeros before the tests.
  uint8_t b[4] = {0, 0, 0, 0};
  if (buffer && length > 0) std::memcpy(b, buffer, size_t(std::min(length, 4)));
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return bomUtf8;
  // UTF-32LE is tested before UTF-16LE because both begin with FF FE.
  if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return bomUtf32LE;
  if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return bomUtf32BE;
  if (b[0] == 0xFF && b[1] == 0xFE) return bomUtf16LE;
  if (b[0] == 0xFE && b[1] == 0xFF) return bomUtf16BE;
  return bomNone;
}

namespace {
constexpr std::string_view kUtf8BOM = "\xEF\xBB\xBF";
}

ByteStr RemoveUtf8BOM(const ByteStr& s) {
  // A copy without the mark keeps the code page of the source.
  if (!s.bytes.starts_with(kUtf8BOM)) return s;
  return ByteStr(s.bytes.substr(kUtf8BOM.size()), s.codePage);
}

ByteStr EnsureUtf8BOM(const ByteStr& s) {
  if (s.bytes.starts_with(kUtf8BOM)) return s;
  // Adding the mark also labels the result CP_UTF8, while a string that already has the mark keeps
  // its code page.
  return ByteStr(std::string(kUtf8BOM) + s.bytes, CP_UTF8);
}

// --- Parse callbacks ----------------------------------------------------------------------------

namespace {

constexpr Char kParseWhitespace[] = {u' ', u'\t', u'\n', u'\r'};

Integer CurrentHalt(const TvrxStrParseData& d) {
  // An index outside Halts gives 0, which PosExInStr takes as no limit.
  if (d.HaltIndex < 0 || size_t(d.HaltIndex) >= d.Halts.size()) return 0;
  return d.Halts[size_t(d.HaltIndex)].CharPos;
}

// With the whole-word flag a hit must end the text or be followed by the first unit of the
// second start marker or by whitespace.
bool EndsWord(const TvrxStrParseData& d, Integer after, StringView secondStartMarker) {
  // after is the 1-based position just past the hit; past the end of the text counts as a word
  // end.
  if (size_t(after) > d.SearchText.size()) return true;
  const Char next = d.SearchText[size_t(after) - 1];
  if (!secondStartMarker.empty() && next == secondStartMarker.front()) return true;
  return !IsSurrogate(next) && std::find(std::begin(kParseWhitespace), std::end(kParseWhitespace), next) !=
                                   std::end(kParseWhitespace);
}

}  // namespace

// Answers 1 on success and 0 otherwise; on failure the outputs stay cleared and CurPos equals
// StartPos.
Integer StrParse_ExtractBetween(StringView startMarker, StringView secondStartMarker, StringView endMarker,
                                TvrxStrParseData& data, StringView secondEndMarker) {
  data.Between.clear();
  data.Rest.clear();
  data.StartTag.clear();
  data.EndTag.clear();
  data.CurPos = data.StartPos;
  if (startMarker.empty()) return 0;
  const String& text = data.SearchText;
  const Integer halt = CurrentHalt(data);

  // Only the start marker is limited by the current halt; the other markers are searched to the
  // end of the text.
  Integer hit = PosExInStr(startMarker, text, data.CurPos, halt);
  if (data.WholeWord) {
    while (hit > 0 && !EndsWord(data, hit + Integer(startMarker.size()), secondStartMarker))
      hit = PosExInStr(startMarker, text, hit + GetCharLenAtPtr(text.data() + hit - 1), halt);
  }
  if (hit == 0) return 0;
  Integer betweenStart = hit + Integer(startMarker.size());
  if (!secondStartMarker.empty()) {
    const Integer second = PosExInStr(secondStartMarker, text, betweenStart, 0);
    if (second == 0) return 0;
    betweenStart = second + Integer(secondStartMarker.size());
  }
  Integer pos = betweenStart;
  Integer betweenEnd = Integer(text.size()) + 1;  // without an end marker: to the end
  Integer endTagStart = 0;
  if (!endMarker.empty()) {
    endTagStart = PosExInStr(endMarker, text, pos, 0);
    if (endTagStart == 0) return 0;
    betweenEnd = endTagStart;
    pos = endTagStart + Integer(endMarker.size());
    if (!secondEndMarker.empty()) {
      const Integer second = PosExInStr(secondEndMarker, text, pos, 0);
      if (second == 0) return 0;
      pos = second + Integer(secondEndMarker.size());
    }
  }

  const String& src = data.CopyText;
  // Positions found in SearchText are applied to CopyText, so the two must line up unit for unit.
  // For "<b>x</b>" with "<b>" and "</b>", hit is 1, betweenStart 4 and endTagStart 5, so Between
  // is "x" and CurPos becomes 9.
  if (data.CopyStartTag) data.StartTag = CopyStrFromTo(src, hit, betweenStart - 1);
  if (data.CopyEndTag && endTagStart > 0) data.EndTag = CopyStrFromTo(src, endTagStart, pos - 1);
  data.CurPos = pos;
  // With Advance, the next call searches from just after the end markers.
  if (data.Advance) data.StartPos = data.CurPos;
  if (data.CopyRest) data.Rest = CopyStrFrom(src, data.CurPos);
  if (data.CopyBetween) data.Between = CopyStrFromTo(src, betweenStart, betweenEnd - 1);
  return 1;
}

Integer StrParse_PushHalt(TvrxStrParseData& data, StringView marker) {
  // Makes sure slot 0 exists before the first halt is pushed.
  if (data.Halts.empty()) data.Halts.resize(1);
  if (data.HaltIndex < 0) data.HaltIndex = 0;
  const Integer previous = CurrentHalt(data);
  while (size_t(data.HaltIndex) + 1 >= data.Halts.size()) data.Halts.resize(data.Halts.size() * 2);
  // The marker is searched from StartPos within the previous limit; if it is not found, the new
  // halt repeats that limit. The new index is returned.
  const Integer found = PosExInStr(marker, data.SearchText, data.StartPos, previous);
  ++data.HaltIndex;
  data.Halts[size_t(data.HaltIndex)].CharPos = found > 0 ? found : previous;
  return data.HaltIndex;
}

// Exposes both parse routines through the declared function-pointer types.
const TvrxStrParseExtractBetweenFunc vrxStrParseExtractBetween = &StrParse_ExtractBetween;
const TvrxStrParsePushHaltFunc vrxStrParsePushHalt = &StrParse_PushHalt;

}  // namespace hv
