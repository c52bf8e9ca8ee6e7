// Replacing, editing, line breaks and extraction between markers of UvrSysStr.h.

#include "base/UvrSysStr.h"

#include "base/UvrMath.h"
#include "base/UvrStringBuilder.h"
#include "base/UvrSysExceptions.h"

#include <algorithm>

namespace hv {

namespace {

Integer Len(const String& s) { return static_cast<Integer>(s.size()); }

bool Contains(const String& text, Char unit) { return text.find(unit) != String::npos; }

}  // namespace

// Case-insensitive replacing is added to rfReplaceAll only when ignoreCase is set, so every
// occurrence is replaced either way.
String ReplaceAllInStr(const String& text, const String& oldStr, const String& newStr, bool ignoreCase) {
  return ReplaceInStr(text, oldStr, newStr, TReplaceFlags(rfReplaceAll | (ignoreCase ? rfIgnoreCase : 0)));
}

// Replacements run one after another on the growing result, so a later old string also matches
// text that an earlier replacement produced. For example, olds {"a","b"} with news {"b","c"} turn
// "a" into "c".
String ReplaceMultiInStr(const String& text, const TvrDynStringArray& olds, const TvrDynStringArray& news,
                         TReplaceFlags flags) {
  String out = text;
  // A single new string replaces every old string. An empty olds list with it is reported and
  // leaves the text as it was.
  if (news.size() == 1) {
    if (olds.empty()) {
      Debug_ReportError(EvrParamsMisMatchError::StaticClass());
      return out;
    }
    for (const String& o : olds) out = ReplaceInStr(out, o, news[0], flags);
    return out;
  }
  // Otherwise olds and news pair up by index, and the extra entries of the longer list are
  // ignored.
  const size_t n = std::min(olds.size(), news.size());
  for (size_t i = 0; i < n; ++i) out = ReplaceInStr(out, olds[i], news[i], flags);
  return out;
}

// Repeats whole replacing passes until a pass changes nothing, so that runs which one pass only
// shortens are reduced completely.
String ReplaceInStrUntilStable(const String& text, const String& oldStr, const String& newStr,
                               TReplaceFlags flags) {
  // An empty oldStr matches nothing to replace, and an identical newStr changes nothing, so the
  // text comes back unchanged.
  if (oldStr.empty() || oldStr == newStr) return text;
  // Asked of the replacing itself, so that ignoring case both match alike (a dotless i is found
  // by "I" there, though not by a lower-cased search).
  const bool newHoldsOld =
      ReplaceInStr(newStr, oldStr, String(), TReplaceFlags(flags & rfIgnoreCase)) != newStr;
  if (newHoldsOld) {
    // Every pass would make a new occurrence: the loop could never end.
    Debug_ReportError(EvrParamsMisMatchError::StaticClass());
    return text;
  }
  String cur = text;
  for (;;) {
    String next = ReplaceInStr(cur, oldStr, newStr, flags);
    // The loop ends on the first pass that leaves the text as it was. The check above makes sure
    // such a pass comes.
    if (next == cur) return cur;
    cur = std::move(next);
  }
}

// Searches in a lower-cased copy when case is ignored, but copies the kept parts from the original
// text. For example, "aXbX" with "X"→"--" gives hits at 2 and 4, appends "a--" then "b--", and
// leaves from at 5, past the end.
String ReplaceInStr_ByBuilder(const String& text, const String& oldStr, const String& newStr,
                              TReplaceFlags flags) {
  if (oldStr.empty()) return text;
  // Simple case mapping keeps positions, so the copied parts come from the original text.
  const bool ignoreCase = (flags & rfIgnoreCase) != 0;
  const String folded = ignoreCase ? LowerCaseStr(text) : String();
  const String& src = ignoreCase ? folded : text;
  const String sub = ignoreCase ? LowerCaseStr(oldStr) : oldStr;
  Integer hit = PosExInStr(sub, src, 1, 0);
  // Without a hit the text comes back as it is, and no builder is made.
  if (hit == 0) return text;
  TvrStringBuilder sb;
  Integer from = 1;
  while (hit > 0) {
    sb.AppendStrEx(text, from, hit - 1, newStr);
    // The next search starts behind the match, so matches never overlap. It also searches the
    // source, so text inserted from newStr is never searched again.
    from = hit + Len(sub);
    if ((flags & rfReplaceAll) == 0) break;
    hit = PosExInStr(sub, src, from, 0);
  }
  // The tail after the last match. It is skipped when the last match ended the text.
  if (from <= Len(text)) sb.AppendStrEx(text, from, Len(text), String());
  return sb.GetFullStr(false);
}

void RemoveCharsFromStr(String& text, const String& chars) {
  std::erase_if(text, [&](Char c) { return Contains(chars, c); });
}

String KeepOnlyCharsInStr(const String& text, const String& allowed) {
  String out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out),
               [&](Char c) { return Contains(allowed, c); });
  return out;
}

// pos is 1-based. pos = length + 1 inserts at the end. A count reaching past the end replaces up
// to the end, as std::basic_string::replace clamps it.
void ReplaceRangeInStr(String& text, const String& insert, Integer pos, Integer count) {
  if (pos < 1 || pos > Len(text) + 1 || count < 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return;
  }
  text.replace(static_cast<size_t>(pos - 1), static_cast<size_t>(count), insert);
}

// Removes the range from text and answers it. The rules for pos and count match ReplaceRangeInStr,
// and an out-of-range call answers an empty string and leaves text as it was.
String CutStrRange(String& text, Integer pos, Integer count) {
  if (pos < 1 || pos > Len(text) + 1 || count < 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return String();
  }
  String cut = text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count));
  text.erase(static_cast<size_t>(pos - 1), static_cast<size_t>(count));
  return cut;
}

// U+00A0 becomes a blank only for Latin-1 or Windows-1252 text, or for unknown or Unicode text on
// a western system code page. After that, runs of blanks collapse to one.
String NormalizeSpacesInStr_ByCharset(const String& text, TvrxCharset charset) {
  using enum TvrxCharset;
  const bool western =
      charset == csIso8859_1 || charset == csWindows1252 ||
      ((charset == cs__Unknown || charset == csUtf8 || charset == csUtf16) && IsSysCodePageWestern());
  String s = western ? ReplaceCharInStr(text, u'\u00A0', u' ') : text;
  return ReplaceInStrUntilStable(s, u"  ", u" ", rfReplaceAll);
}

// Each CR, LF or CR LF becomes lineBreak, and CR LF counts as one break while LF CR counts as two.
// For example, "a\rb\r\nc\n" with CR LF gives "a\r\nb\r\nc\r\n".
String AdjustLineBreaksInStr(const String& text, const String& lineBreak) {
  const size_t first = text.find_first_of(u"\r\n");
  if (first == String::npos) return text;
  TvrStringBuilder sb;
  size_t from = 0;
  for (size_t i = first; i < text.size(); ++i) {
    const Char c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    // AppendStrEx takes 1-based bounds: from + 1 through i copies the characters at from to i - 1
    // and then the new break.
    sb.AppendStrEx(text, Integer(from + 1), Integer(i), lineBreak);
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    from = i + 1;
  }
  // Only text after the last break remains. Nothing remains when a break ends the text.
  if (from < text.size()) sb.AppendStrEx(text, Integer(from + 1), Len(text), String());
  return sb.GetFullStr(false);
}

// Only the first break decides the answer. A text without any break answers an empty string.
String DetectLineBreakInStr(const String& text) {
  const size_t i = text.find_first_of(u"\r\n");
  if (i == String::npos) return String();
  if (text[i] == u'\n') return u"\n";
  return (i + 1 < text.size() && text[i + 1] == u'\n') ? String(u"\r\n") : String(u"\r");
}

String ReverseStr(const String& text) { return String(text.rbegin(), text.rend()); }

void AppendStr(String& text, const String& addition) { text += addition; }

// Compares like memcmp over UTF-16LE bytes, not by code units. For example, U+0100 against U+0001
// compares the low bytes 0x00 and 0x01 first, so the result is negative although the first unit is
// larger. A null pointer sorts before any string.
Integer CompareCharPtrBytes(const Char* a, const Char* b) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  const size_t la = std::char_traits<Char>::length(a) * 2;
  const size_t lb = std::char_traits<Char>::length(b) * 2;
  const size_t n = std::min(la, lb);
  for (size_t i = 0; i < n; ++i) {
    // Memory order of UTF-16LE: the low byte of each unit comes first.
    const Integer ba = (i % 2 == 0) ? (a[i / 2] & 0xFF) : (a[i / 2] >> 8);
    const Integer bb = (i % 2 == 0) ? (b[i / 2] & 0xFF) : (b[i / 2] >> 8);
    if (ba != bb) return ba - bb;
  }
  // Equal up to the shorter string, the answer is the difference of the byte lengths, so a prefix
  // sorts first.
  return static_cast<Integer>(la) - static_cast<Integer>(lb);
}

Cardinal HashStrMod(const String& text, Cardinal n) { return XorFoldHash(text, n); }

// Markers are searched in the folded copy, and every output is cut from the original text. For
// example, with "x<a>mid</a>y" and markers "<a>" and "</a>", startTag is "<a>", between is "mid",
// endTag is "</a>" and rest is "y".
void ExtractStrInBetweenEx(const String& startMarker, const String& startMarker2, const String& endMarker,
                           const String& endMarker2, const String& text, bool ignoreCase,
                           bool searchEndBackward, String& startTag, String& endTag, String& between,
                           String& rest, bool& success) {
  startTag.clear();
  endTag.clear();
  between.clear();
  rest.clear();
  success = false;
  auto fold = [&](const String& s) { return ignoreCase ? LowerCaseStr(s) : s; };
  const String src = fold(text);
  // On failure every output is empty except rest, which holds the whole text.
  auto fail = [&] {
    startTag.clear();
    endTag.clear();
    between.clear();
    rest = text;
  };
  auto findForward = [&](const String& marker, Integer from) { return PosExInStr(marker, src, from, 0); };
  auto findEnd = [&](const String& marker, Integer from) {
    return searchEndBackward ? PosBackwardInStr(marker, src, kPosFromEnd, from) : findForward(marker, from);
  };
  // Finds a marker (and the second marker after it, when given); answers the marker's start and
  // sets tagEnd behind the tag, or answers 0.
  auto findTag = [&](const String& marker, const String& marker2, Integer from, auto find, Integer& tagEnd) {
    const String m = fold(marker);
    const Integer p = find(m, from);
    if (p == 0) return 0;
    tagEnd = p + Len(m);
    if (marker2.empty()) return p;
    const String m2 = fold(marker2);
    const Integer p2 = find(m2, tagEnd);
    if (p2 == 0) return 0;
    tagEnd = p2 + Len(m2);
    return p;
  };

  // Without a start marker, between begins at the first character.
  Integer betweenStart = 1;
  if (!startMarker.empty()) {
    Integer tagEnd = 0;
    const Integer p = findTag(startMarker, startMarker2, 1, findForward, tagEnd);
    if (p == 0) return fail();
    startTag = text.substr(static_cast<size_t>(p - 1), static_cast<size_t>(tagEnd - p));
    betweenStart = tagEnd;
  }

  // Without an end marker, between stays empty and rest holds everything after the start tag.
  if (endMarker.empty()) {
    rest = text.substr(std::min(text.size(), static_cast<size_t>(betweenStart - 1)));
    success = true;
    return;
  }
  Integer tagEnd = 0;
  // The end tag is searched only from behind the start tag. With searchEndBackward it goes through
  // PosBackwardInStr instead.
  const Integer e = findTag(endMarker, endMarker2, betweenStart, findEnd, tagEnd);
  if (e == 0) return fail();
  endTag = text.substr(static_cast<size_t>(e - 1), static_cast<size_t>(tagEnd - e));
  between = text.substr(static_cast<size_t>(betweenStart - 1), static_cast<size_t>(e - betweenStart));
  // tagEnd is the 1-based position behind the end tag, so tagEnd - 1 is its 0-based offset.
  rest = text.substr(static_cast<size_t>(tagEnd - 1));
  success = true;
}

// Searches for the end marker forward and drops the tags; the answer is the success flag.
bool ExtractStrInBetween(const String& startMarker, const String& startMarker2, const String& endMarker,
                         const String& endMarker2, const String& text, bool ignoreCase, String& between,
                         String& rest) {
  String startTag, endTag;
  bool success = false;
  ExtractStrInBetweenEx(startMarker, startMarker2, endMarker, endMarker2, text, ignoreCase, false, startTag,
                        endTag, between, rest, success);
  return success;
}

}  // namespace hv
