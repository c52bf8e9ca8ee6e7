#pragma once
// The string layer: the one place where the library touches the representation of text.
//
// Text is UTF-16 (`String`); positions are 1-based unit counts unless a routine says otherwise.
// A character is one unit, or a high surrogate together with the low surrogate after it; a lone
// surrogate is a character of its own, so stepping never swallows the unit that follows it and
// never passes the end of a text or the terminator of a buffer.
//
// Byte strings (`ByteStr`) carry their code page; CP_ACP and CP_NONE both read as the system
// ANSI code page. Conversions never raise: what a code page cannot hold becomes "?", bytes it
// does not define become U+FFFD.

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// The platform's second UTF-16 string type; identical in content to String.
using WideString = String;

// --- Case, trimming, replacing --------------------------------------------------------------
// Case mapping is per code point and language-neutral, so lengths never change.

String UpperCaseStr(StringView text);
String LowerCaseStr(StringView text);
String LowerCaseFileNameStr(StringView text);
// Upper case of an 8-bit string in its own code page; letters whose upper case the code page
// cannot hold stay as they are.
ByteStr UpperCaseAnsiStr(const ByteStr& s);
// The text with the character at `position` upper-cased; unchanged outside 1..length.
String UpperCaseCharAtPos(StringView text, Integer position);

// Locale-aware, case-sensitive order for people: negative, 0 (identical texts only) or positive.
Integer CompareStrs(StringView a, StringView b);

// Without leading and trailing (only trailing) units up to U+0020.
String TrimStr(StringView text);
// The part of `text` that TrimStr keeps, without a copy.
StringView TrimView(StringView text);
String TrimStrRight(StringView text);

enum TReplaceFlag : uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = uint8_t;

// Replaces the first (or every, with rfReplaceAll) occurrence of `oldPart`; with rfIgnoreCase
// occurrences are found under simple case mapping. Unchanged when `oldPart` is empty or equals
// `newPart`. One pass over the text.
String ReplaceInStr(StringView text, StringView oldPart, StringView newPart, TReplaceFlags flags);
String ReplaceCharInStr(StringView text, Char oldUnit, Char newUnit);
// Every adjacent pair (u1, u2) becomes (n1, n2); the scan goes on at the second unit of a
// replaced pair, which may start the next pair.
String ReplaceCharPairInStr(StringView text, Char u1, Char u2, Char n1, Char n2);

// --- Lengths ----------------------------------------------------------------------------------

inline Integer GetStrLen(StringView text) { return Integer(text.size()); }
// Number of characters (a surrogate pair counts once).
Integer GetStrLenChars(StringView text);
inline Integer GetStrLenChars2(StringView text) { return GetStrLenChars(text); }
inline Integer GetStrLenBytes(StringView text) { return Integer(text.size() * 2); }
// Setters: new units (or bytes) are zero.
void SetStrLen(String& text, Integer units);
inline void SetStrLen2(String& text, Integer units) { SetStrLen(text, units); }
inline void SetStrLenBytes(String& text, Integer bytes) { SetStrLen(text, bytes / 2); }
inline void SetStrLenBytes2(String& text, Integer bytes) { SetStrLen(text, bytes / 2); }
inline Integer GetWideStrLenBytes(const WideString& text) { return Integer(text.size() * 2); }
inline void SetWideStrLenBytes(WideString& text, Integer bytes) { SetStrLen(text, bytes / 2); }
inline void SetWideStrLenBytes2(WideString& text, Integer bytes) { SetStrLen(text, bytes / 2); }

inline Integer GetAnsiStrLen(const ByteStr& s) { return Integer(s.size()); }
inline Integer GetAnsiStrLen2(const ByteStr& s) { return Integer(s.size()); }
inline Integer GetAnsiStrLen3(const ByteStr& s) { return Integer(s.size()); }
inline Integer GetUtf8StrLen(const ByteStr& s) { return Integer(s.size()); }
// Set the length in bytes and mark the string ANSI (resp. UTF-8).
void SetAnsiStrLen(ByteStr& s, Integer bytes);
inline void SetAnsiStrLen2(ByteStr& s, Integer bytes) { SetAnsiStrLen(s, bytes); }
void SetUtf8StrLen(ByteStr& s, Integer bytes);
inline void SetUtf8StrLen2(ByteStr& s, Integer bytes) { SetUtf8StrLen(s, bytes); }

// --- Copies and positions -------------------------------------------------------------------
// Positions below 1 read as 1; counts and ranges are clipped to the text.

String CopyStr(StringView text, Integer position, Integer count);
String CopyStrFrom(StringView text, Integer position);
String CopyStrFromTo(StringView text, Integer from, Integer to);  // from..to inclusive
ByteStr CopyAnsiStr(const ByteStr& s, Integer position, Integer count);
ByteStr CopyAnsiStrFrom(const ByteStr& s, Integer position);
// Nothing happens for a position outside the text or a count below 1.
void DeleteInStr(String& text, Integer position, Integer count);
// Units from..to (inclusive, clipped to the text) set to `unit`.
void FillCharsInStr(String& text, Integer from, Integer to, Char unit);

inline Char GetFirstCharOfStr(StringView text) { return text.empty() ? u'\0' : text.front(); }
// The first unit of the last character (the high surrogate when the text ends with a pair);
// nullptr / U+0000 for an empty text.
const Char* GetLastCharPtrOfStr(const String& text);
Char GetLastCharOfStr(StringView text);

// Raw pointers to the first unit or byte; nullptr for an empty string.
inline const Char* GetStrCharPtr(const String& text) { return text.empty() ? nullptr : text.data(); }
inline Char* GetStrBufPtr(String& text) { return text.empty() ? nullptr : text.data(); }
inline const char* GetAnsiStrPtr(const ByteStr& s) { return s.empty() ? nullptr : s.bytes.data(); }
inline const Char* GetCharPtr(const String& text) { return GetStrCharPtr(text); }

// 1-based unit position of `p` inside `text`.
inline Integer GetStrPosOfCharPtr(const String& text, const Char* p) { return Integer(p - text.data()) + 1; }
inline Integer GetCharPtrOffsetBytes(const Char* start, const Char* p) { return Integer(p - start) * 2; }
inline Integer GetCharPtrOffsetChars(const Char* start, const Char* p) { return Integer(p - start); }
// Byte distance between two addresses, rounded down to whole units.
Integer GetCharPtrRangeBytes(const void* after, const void* start);

// --- Units and characters behind pointers ---------------------------------------------------

inline bool IsHighSurrogate(Char c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(Char c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool IsSurrogate(Char c) { return c >= 0xD800 && c <= 0xDFFF; }

// 2 where a high surrogate is followed by a low one, else 1.
Integer GetCharLenAtPtr(const Char* p);
// The next character of a zero-terminated text (a surrogate pair is one); never past the zero.
inline const Char* NextCharPtr(const Char* p) {
  if (*p == 0) return p;
  return p + ((IsHighSurrogate(p[0]) && IsLowSurrogate(p[1])) ? 2 : 1);
}
// 1 for a high surrogate, 2 for a low surrogate, 0 for any other unit at p[index].
Integer GetCharByteTypeAt(const Char* p, Integer index);
// 1 when the unit is in D800..DFFF, else 0.
inline Integer IsSurrogateUnit(const Char* p) { return IsSurrogate(*p) ? 1 : 0; }
// Equal units and, where that unit is a high surrogate, equal following units too.
bool SameCharAtPtrs(const Char* a, const Char* b);

// --- Zero-terminated buffers ----------------------------------------------------------------

using TCharBuf = std::unique_ptr<Char[]>;
using TAnsiCharBuf = std::unique_ptr<char[]>;

// The text's units and a terminating U+0000; nullptr for an empty text.
TCharBuf NewCharBufFromStr(StringView text);
inline void DisposeCharBuf(TCharBuf& buf) { buf.reset(); }
inline void FreeAnsiCharBuf(TAnsiCharBuf& buf) { buf.reset(); }

String MakeStrFromCharPtr(const Char* buf);
// From the 1-based unit position to the terminator; empty when the buffer is shorter.
String MakeStrFromCharPtr_FromPos(const Char* buf, Integer position);
String MakeStrFromCharPtr_Len(const Char* p, Integer units);
// Units first..last inclusive; empty when first is nullptr or last < first.
String MakeStrFromCharPtrRange(const Char* first, const Char* last);
// Marked with no code page (read as ANSI) / UTF-8.
ByteStr MakeAnsiStrFromCharPtr(const char* buf);
ByteStr MakeUtf8StrFromCharPtr(const char* buf);

// The first occurrence of `unit` (the terminator for U+0000); nullptr when absent.
const Char* ScanCharPtrForChar(const Char* buf, Char unit);
// False, without moving, for nullptr or at the terminator; else steps one character.
bool StepCharPtrNext(const Char*& p);
// Steps one character without looking for the terminator first; answers units (bytes) stepped.
Integer StepCharPtrUnits(const Char*& p);
Integer StepCharPtrBytes(const Char*& p);

// --- Search -----------------------------------------------------------------------------------
// Case-sensitive and unit-exact; an empty searched-for text is never found. A match never starts
// or ends between the two units of a surrogate pair.

Integer PosInStr(StringView sub, StringView text);
// First occurrence starting at or after `offset` (below 1: 1) lying wholly within the first
// `limit` units (below 1 or beyond the text: the whole text).
Integer PosExInStr(StringView sub, StringView text, Integer offset = 1, Integer limit = 0);
inline constexpr Integer kPosFromEnd = 2147483647;
// Start of the last occurrence ending at or before unit `from` and starting at or after
// `lowest` (below 1: 1). `from` = kPosFromEnd, or any value beyond the text, searches from the
// end; 0 when none or when from < 1.
Integer PosBackwardInStr(StringView sub, StringView text, Integer from = kPosFromEnd, Integer lowest = 1);
bool IsStrBeginningWith(StringView prefix, StringView text);
Integer PosAtStartOfStr(StringView prefix, StringView text);
// First occurrence of `unit` among units start..end (end <= 0: the last unit); 0 when none.
Integer FindCharInStrRange(Char unit, StringView text, Integer start, Integer end);

// --- Character classes (a unit of 128 or more belongs to none) -------------------------------

inline bool IsAnsiCharSpaceOrControl(uint8_t b) { return b >= 1 && b <= 32; }
inline bool IsCharSpaceOrControl(Char c) { return c >= 1 && c <= 32; }
inline bool IsCharAsciiDigit(Char c) { return c >= u'0' && c <= u'9'; }
inline bool IsCharAsciiLower(Char c) { return c >= u'a' && c <= u'z'; }
inline bool IsCharAsciiLetter(Char c) { return IsCharAsciiLower(c) || (c >= u'A' && c <= u'Z'); }
inline bool IsCharAsciiLetterOrDigit(Char c) { return IsCharAsciiLetter(c) || IsCharAsciiDigit(c); }
// A..Z to a..z; every other unit as it is (no locale rule ever applies).
inline Char LowerCaseAsciiChar(Char c) { return (c >= u'A' && c <= u'Z') ? Char(c + (u'a' - u'A')) : c; }
// Stores the low byte; true when the unit is below 128.
inline bool TryCharToAsciiChar(Char c, uint8_t& out) {
  out = uint8_t(c & 0xFF);
  return c < 128;
}
bool IsAnsiStrAscii(const ByteStr& s);
// True when the system ANSI code page is 850, 858 or 1252.
bool IsSysCodePageWestern();
inline bool IsSysCodePageWestern2() { return IsSysCodePageWestern(); }

// --- Conversions ------------------------------------------------------------------------------

ByteStr ConvertStrToAnsiStr(StringView text);
inline ByteStr ConvertStrToAnsiStr2(StringView text) { return ConvertStrToAnsiStr(text); }
// Standard UTF-8; a lone surrogate becomes U+FFFD.
ByteStr ConvertStrToUtf8Str(StringView text);
// Appends the UTF-8 form of text to out, growing it once to the exact size.
void AppendStrAsUtf8(std::string& out, StringView text);
// Hands the UTF-8 form that ConvertStrToUtf8Str gives to `take` piece by piece, characters whole,
// rather than building it at once. False when `take` answers false, or when the platform's
// converter fails (the pieces handed on so far are then to be discarded).
bool EncodeUtf8Pieces(StringView text, const std::function<bool(std::string_view)>& take);
inline WideString ConvertStrToWideStr(StringView text) { return WideString(text); }
inline String ConvertWideStrToStr(StringView text) { return String(text); }
ByteStr ConvertWideStrToAnsiStr(StringView text);
ByteStr ConvertWideStrToAnsiStr_CodePage(StringView text, uint32_t codePage);
ByteStr ConvertWideStrToUtf8Str(StringView text);
// Decoded with the string's own code page.
String ConvertAnsiStrToStr(const ByteStr& s);
inline String ConvertAnsiStrToStr2(const ByteStr& s) { return ConvertAnsiStrToStr(s); }
WideString ConvertAnsiStrToWideStr_CodePage(std::string_view bytes, uint32_t codePage);
ByteStr ConvertAnsiStrToUtf8Str(const ByteStr& s);
ByteStr ConvertAnsiStrToUtf8Str_CodePage(std::string_view bytes, uint32_t codePage);
// Every maximal run of bytes of 128 or more becomes one `replacement` byte.
ByteStr ReplaceNonAsciiRunsInAnsiStr(const ByteStr& s, uint8_t replacement);
ByteStr ConvertAnsiStrToUtf8Str_AsciiOnly(const ByteStr& s, uint8_t replacement);
// Ill-formed sequences become U+FFFD; when decoding fails or gives nothing, the bytes are read
// in the system ANSI code page instead.
String ConvertUtf8StrToStr(std::string_view utf8);
// The same into `out`, whose room is used again.
void ConvertUtf8StrToStr(std::string_view utf8, String& out);
inline WideString ConvertUtf8StrToWideStr(std::string_view utf8) { return ConvertUtf8StrToStr(utf8); }
ByteStr ConvertUtf8StrToAnsiStr(std::string_view utf8);
ByteStr ConvertUtf8StrToAnsiStr_CodePage(std::string_view utf8, uint32_t codePage);

inline Char ConvertAnsiCharToChar(uint8_t b) { return Char(b); }
// The unit's number clamped to 0..255.
inline uint8_t ConvertCharToAnsiChar(Char c) { return c > 255 ? 255 : uint8_t(c); }
String ConvertAnsiCharToStr(uint8_t b);
String ConvertAnsiCharToStr_CodePage(uint8_t b, uint32_t codePage);
// The one unit that ConvertAnsiCharToStr gives; U+0000 when it gives more or fewer.
Char ConvertAnsiCharToWideChar(uint8_t b);
inline Char ConvertCharToWideChar(Char c) { return c; }
inline Char ConvertWideCharToChar(Char c) { return c; }
inline ByteStr CopyAnsiStrRaw(const ByteStr& s) { return s; }
inline ByteStr CopyAnsiStr2(const ByteStr& s) { return s; }

// --- Streams of bytes to UTF-16LE -------------------------------------------------------------
// Each reads the whole source, whatever its position, and leaves the target at position 0 holding
// exactly the decoded units. `work` is scratch space that the caller may reuse between calls.

void ConvertAnsiStreamToUnicode(TMemoryStream& source, TMemoryStream& target);
// An unsupported code page leaves the target empty.
void ConvertCodePageStreamToUnicode(TMemoryStream& source, TMemoryStream& target, uint32_t codePage);
// Lenient UTF-8: a stray continuation byte stands for the character of the same number, a
// sequence cut off by the end is dropped, values past U+10FFFF become U+FFFD.
void ConvertUtf8StreamToUnicode(TMemoryStream& source, TMemoryStream& work, TMemoryStream& target);
// UTF-16LE taken as it is.
void ConvertUtf16StreamToUnicode(TMemoryStream& source, TMemoryStream& work, TMemoryStream& target);
// Big-endian UTF-32 without a byte-order mark; a last group of 1 to 3 bytes becomes U+FFFD.
void ConvertUtf32StreamToUnicode(TMemoryStream& source, TMemoryStream& work, TMemoryStream& target);
// The whole of `from` written into `to` at position 0 (`to` gets its size); both end at 0.
void CopyStreamFromStart(TMemoryStream& from, TMemoryStream& to);

// --- Byte-order marks -------------------------------------------------------------------------

enum TvrxBOMKind : Integer {
  bomNone = 0,
  bomUtf8 = 1,
  bomUtf16BE = 2,
  bomUtf16LE = 3,
  bomUtf32BE = 4,
  bomUtf32LE = 5,
};

// Reads the first four bytes (bytes beyond `length` read as 0): EF BB BF, FF FE 00 00,
// 00 00 FE FF, FF FE, FE FF in this order.
Integer DetectBOMInBytes(const void* buffer, Integer length);
ByteStr RemoveUtf8BOM(const ByteStr& s);
// EF BB BF in front unless it is there already; marked UTF-8.
ByteStr EnsureUtf8BOM(const ByteStr& s);

// --- Parse callbacks ----------------------------------------------------------------------------

struct TvrxStrParseDataHalt {
  Integer CharPos = 0;  // 0: no halt, the whole text
};

// State of a marker-driven walk over a text. Markers are searched in SearchText, parts are
// copied from CopyText (the same text, or e.g. its original when SearchText is upper-cased).
struct TvrxStrParseData {
  String SearchText;
  String CopyText;
  bool CopyBetween = false;
  bool CopyRest = false;
  bool CopyStartTag = false;
  bool CopyEndTag = false;
  String Between;
  String Rest;
  String StartTag;
  String EndTag;
  Integer CurPos = 1;
  bool Advance = false;
  Integer StartPos = 1;
  bool WholeWord = false;
  std::vector<TvrxStrParseDataHalt> Halts;
  Integer HaltIndex = 0;
};

// Finds startMarker (then secondStartMarker) from StartPos within the current halt, then
// endMarker (then secondEndMarker); fills the parts asked for and answers 1, or 0 when a marker
// is missing. Empty optional markers are skipped; an empty startMarker finds nothing.
Integer StrParse_ExtractBetween(StringView startMarker, StringView secondStartMarker, StringView endMarker,
                                TvrxStrParseData& data, StringView secondEndMarker);
// Pushes a halt at the next `marker` from StartPos (within the current halt); answers the new
// halt index.
Integer StrParse_PushHalt(TvrxStrParseData& data, StringView marker);

using TvrxStrParseExtractBetweenFunc = Integer (*)(StringView, StringView, StringView, TvrxStrParseData&,
                                                   StringView);
using TvrxStrParsePushHaltFunc = Integer (*)(TvrxStrParseData&, StringView);
// The routine slots through which the parsers of the library reach the two callbacks.
extern const TvrxStrParseExtractBetweenFunc vrxStrParseExtractBetween;
extern const TvrxStrParsePushHaltFunc vrxStrParsePushHalt;

}  // namespace hv
