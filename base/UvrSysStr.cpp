/*
 * Implements the general string routines declared in the header: searches that report 1-based
 * UTF-16 positions, splitting and field access on separated texts, helpers for the dynamic string
 * arrays, comparison of separated numbers and versions, and padding. The searches go through
 * PosInStr, PosExInStr and PosBackwardInStr, whose 1-based results treat a non-positive value as
 * no hit, so each caller subtracts 1 before indexing the 0-based String. Bad arguments are mostly
 * passed to Debug_ReportError and answered with an empty, default or unchanged result;
 * MakeNumberStrArr_ZeroPadded calls RaiseErrorClassWithMsg instead. TvrStrSearch carries a
 * repeated search between calls: StrSearch_Init fills it, and each successful FindNext or
 * FindPrior moves CurCharPos onto the hit.
 */
#include "base/UvrSysStr.h"

#include "base/UvrMath.h"
#include "base/UvrSysExceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace hv {

namespace {

Integer Len(const String& s) { return static_cast<Integer>(s.size()); }

// Length of the character that starts at index i (0-based): a high surrogate with a following
// unit makes a pair; a lone surrogate at the end counts as one.
size_t CharLenAt(const String& s, size_t i) {
  // The i + 1 check stops a high surrogate in the last unit from claiming a partner that lies past
  // the end.
  return (i + 1 < s.size() && GetCharLenAtPtr(s.data() + i) == 2) ? 2 : 1;
}

}  // namespace

// ---- Search ----

void StrSearch_Init(const String& searchStr, const String& sourceStr, Integer startPos, TvrStrSearch& state) {
  state.SearchStr = searchStr;
  state.SourceStr = sourceStr;
  // No check is made here; a startPos below 1 makes the next FindPrior fail at once.
  state.CurCharPos = startPos;
}

bool StrSearch_FindNext(TvrStrSearch& state) {
  const Integer p = PosExInStr(state.SearchStr, state.SourceStr, state.CurCharPos, 0);
  // A miss leaves CurCharPos unchanged. Because a hit is not stepped over, calling again without
  // moving CurCharPos returns the same hit.
  if (p <= 0) return false;
  state.CurCharPos = p;
  return true;
}

bool StrSearch_FindPrior(TvrStrSearch& state) {
  if (state.CurCharPos < 1) return false;
  // CurCharPos can lie past the text after forward searches, so the bound is clamped to the text
  // length.
  const Integer bound = std::min(state.CurCharPos, Len(state.SourceStr));
  const Integer p = PosBackwardInStr(state.SearchStr, state.SourceStr, bound, 1);
  if (p <= 0) return false;
  state.CurCharPos = p;
  return true;
}

void SearchFirstOfSeveralArr(const String& text, Integer startPos, const TvrDynStringArray& searchTexts,
                             Integer step, bool ignoreCase, TvrSearchResEx& res) {
  // The result is reset first, so an early return still leaves the no-hit defaults, with
  // CurrentPos set to startPos.
  res = TvrSearchResEx{};
  res.CurrentPos = startPos;
  if (step < 1) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return;
  }
  // Simple case mapping keeps every unit in place, so positions found in the folded copy are
  // positions in the original.
  const String folded = ignoreCase ? LowerCaseStr(text) : String();
  const String& src = ignoreCase ? folded : text;
  Integer best = 0;
  Integer bestIdx = -1;
  String bestStr;
  // Only every step-th entry is searched; with step 2, entries 0, 2, 4 and so on are searched.
  for (size_t i = 0; i < searchTexts.size(); i += static_cast<size_t>(step)) {
    String sub = ignoreCase ? LowerCaseStr(searchTexts[i]) : searchTexts[i];
    if (sub.empty()) continue;
    Integer limit = 0;
    if (best > 0) {
      // Only a hit that starts strictly before the best one can win now.
      limit = best + Len(sub) - 2;
      // limit drops below 1 only when best is 1 and sub has one unit; nothing can start before
      // position 1, so that text is skipped.
      if (limit < 1) continue;
    }
    const Integer p = PosExInStr(sub, src, startPos, limit);
    // The strict p < best keeps an earlier index when two texts hit at the same position.
    if (p > 0 && (best == 0 || p < best)) {
      best = p;
      bestIdx = static_cast<Integer>(i);
      bestStr = std::move(sub);
    }
  }
  if (best == 0) return;
  const Integer after = best + Len(bestStr);
  res.CurrentPos = best;
  res.FoundStartPos = best;
  // Example: text of 10 units, hit at 8 with 3 units gives after = 11, past the end, so
  // FoundAfterPos is -1.
  res.FoundAfterPos = after > Len(text) ? -1 : after;
  res.WasSuccess = true;
  // best - 1 units are the units in front of the hit, taken from the unfolded text.
  res.ExtractedSubPart = text.substr(0, static_cast<size_t>(best - 1));
  res.SuccessValue = best;
  res.ExtraResult = bestIdx;
  res.ExtraResultStr = std::move(bestStr);
}

void SearchFirstOfSeveral(const String& text, Integer startPos, std::initializer_list<String> searchTexts,
                          Integer step, bool ignoreCase, TvrSearchResEx& res) {
  SearchFirstOfSeveralArr(text, startPos, TvrDynStringArray(searchTexts), step, ignoreCase, res);
}

Integer CountSubStrInStr(const String& text, const String& sub) {
  if (sub.empty()) return 0;
  Integer count = 0;
  Integer pos = 1;
  // Each new search starts after the previous hit, so "aa" counts twice in "aaaaa", not four
  // times.
  while ((pos = PosExInStr(sub, text, pos, 0)) > 0) {
    ++count;
    pos += Len(sub);
  }
  return count;
}

Integer CountSubStrInStr_IgnoreCase(const String& text, const String& sub) {
  // Both sides are folded, so the hits are counted in lower case.
  return CountSubStrInStr(LowerCaseStr(text), LowerCaseStr(sub));
}

Integer CountCharInStr(const String& text, Char unit) {
  // Counts single UTF-16 units; a character outside the BMP cannot be given as unit.
  return static_cast<Integer>(std::count(text.begin(), text.end(), unit));
}

Integer CountDigitsInStr(const String& text) {
  // Only ASCII digits 0 to 9 are counted, according to IsCharAsciiDigit.
  return static_cast<Integer>(std::count_if(text.begin(), text.end(), IsCharAsciiDigit));
}

bool IsWholeWordAtPos(const String& text, Integer pos, Integer len) {
  const Integer before = pos - 1;   // 1-based position of the unit in front
  const Integer after = pos + len;  // 1-based position of the unit behind
  // Units at or below U+0020 (blanks and control units) count as word borders, as does the edge of
  // the text.
  if (before >= 1 && before <= Len(text) && text[before - 1] > u' ') return false;
  if (after >= 1 && after <= Len(text) && text[after - 1] > u' ') return false;
  return true;
}

Integer FindFirstCharNotInSet(const String& text, const String& allowed) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = CharLenAt(text, i);
    // A surrogate pair is looked up in allowed as a two-unit text, so both units must appear next
    // to each other there. The result is the 1-based position of the first unit.
    if (PosInStr(text.substr(i, n), allowed) == 0) return static_cast<Integer>(i + 1);
    i += n;
  }
  return 0;
}

bool AllCharsInSet(const String& text, const String& allowed) {
  return FindFirstCharNotInSet(text, allowed) == 0;
}

Integer IndexOfInStrings_CopySorted(const String& text, const TStrings& strings, bool sorted) {
  // A fresh list compares without regard to case, whatever the rule of the given one.
  TStringList copy;
  copy.Assign(strings);
  copy.SetSorted(false);
  copy.SetCaseSensitive(false);
  // The unsorted path is a linear IndexOf; the sorted path sorts the copy and uses Find.
  if (!sorted) return copy.IndexOf(text);
  // Sorting is switched on only after the case rule is set, so the order Find relies on follows
  // the case-insensitive rule.
  copy.SetSorted(true);
  Integer index = -1;
  return copy.Find(text, index) ? index : -1;
}

// ---- Splitting, joining, fields ----

TvrDynStringArray SplitStrToDynStrArr(const String& text, const String& separator, bool addEmptyTail) {
  TvrDynStringArray parts;
  if (text.empty()) return parts;
  // The whole text is returned as a single part.
  if (separator.empty()) return {text};
  const size_t sepLen = separator.size();
  std::vector<size_t> hits;  // 0-based starts of the separators
  // A one-unit separator is found by a plain scan; longer ones through PosExInStr, stepping past
  // each hit so hits never overlap.
  if (sepLen == 1) {
    const Char sep = separator[0];
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == sep) hits.push_back(i);
  } else {
    Integer pos = 1;
    while ((pos = PosExInStr(separator, text, pos, 0)) > 0) {
      hits.push_back(static_cast<size_t>(pos - 1));
      pos += Len(separator);
    }
  }
  // hits + 1 is the most parts possible; made counts the parts actually filled, and the resize
  // cuts the rest. Example: "a,,b," with "," gives hits 1, 2, 4 (0-based) and parts "a", "", "b";
  // from equals the size, so a fourth, empty part comes only with addEmptyTail.
  parts.resize(hits.size() + 1);
  size_t made = 0;
  size_t from = 0;
  for (size_t h : hits) {
    parts[made++] = text.substr(from, h - from);
    from = h + sepLen;
  }
  if (from < text.size() || addEmptyTail) parts[made++] = text.substr(from);
  parts.resize(made);
  return parts;
}

String JoinDynStrArr(const TvrDynStringArray& arr, const String& separator, bool includeEmpty) {
  String out;
  for (size_t i = 0; i < arr.size(); ++i) {
    if (arr[i].empty() && !includeEmpty) continue;
    out += arr[i];
    // The separator depends on the item's index, not on whether a later item is kept: ["a", "",
    // ""] joined with "," and includeEmpty false gives "a,".
    if (i + 1 < arr.size()) out += separator;
  }
  return TrimStrRight(out);
}

String ExtractStrPartAtSep(bool fromEnd, String& text, bool keepSep, bool removePart, bool restoreEdgeSep,
                           const String& separator) {
  const size_t sepLen = separator.size();
  bool edgeRemoved = false;
  // One separator at the edge being read from is removed first, so a trailing "/" in "a/b/" does
  // not give an empty last part.
  if (!text.empty() && sepLen > 0 && text.size() >= sepLen) {
    if (!fromEnd && text.compare(0, sepLen, separator) == 0) {
      text.erase(0, sepLen);
      edgeRemoved = true;
    } else if (fromEnd && text.compare(text.size() - sepLen, sepLen, separator) == 0) {
      text.erase(text.size() - sepLen);
      edgeRemoved = true;
    }
  }
  String part;
  const Integer p = fromEnd ? PosBackwardInStr(separator, text, kPosFromEnd, 1) : PosInStr(separator, text);
  // Without any separator the part is the whole text.
  if (p == 0)
    part = text;
  else if (fromEnd)
    part = text.substr(static_cast<size_t>(p - 1) + sepLen);
  else
    part = text.substr(0, static_cast<size_t>(p - 1));
  // An empty part changes nothing: text is not cut and keepSep adds no separator.
  if (!part.empty()) {
    if (removePart) {
      if (p == 0)
        text.clear();
      else if (fromEnd)
        text.erase(static_cast<size_t>(p - 1));
      else
        text.erase(0, static_cast<size_t>(p - 1) + sepLen);
    }
    if (keepSep) part = fromEnd ? separator + part : part + separator;
  }
  if (restoreEdgeSep && edgeRemoved) text = fromEnd ? text + separator : separator + text;
  return part;
}

String CutStrHeadBeforeSep(const String& separator, String& text) {
  const Integer p = PosInStr(separator, text);
  // Without a separator the text stays unchanged and the head is "".
  if (p == 0) return String();
  String head = text.substr(0, static_cast<size_t>(p - 1));
  text.erase(0, static_cast<size_t>(p - 1) + separator.size());
  return head;
}

String GetStrHeadBeforeSep(const String& separator, const String& text, bool wholeIfMissing) {
  const Integer p = PosInStr(separator, text);
  if (p == 0) return wholeIfMissing ? text : String();
  return text.substr(0, static_cast<size_t>(p - 1));
}

String GetStrBeforeNthSep(const String& separator, Integer n, const String& text) {
  if (n == 0) return text;
  if (n < 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return String();
  }
  Integer pos = 1;
  Integer hit = 0;
  // Each search restarts after the previous separator. Example: "a.b.c" with "." and n 2 finds 2,
  // then 4, and gives "a.b".
  for (Integer k = 0; k < n; ++k) {
    hit = PosExInStr(separator, text, pos, 0);
    if (hit == 0) return String();
    pos = hit + Len(separator);
  }
  return text.substr(0, static_cast<size_t>(hit - 1));
}

String InsertSepAtPositions(const String& text, const String& separator,
                            const TvrDynIntegerArray& positions) {
  String out;
  out.reserve(text.size() + positions.size() * separator.size());
  Integer copied = 0;  // units of text already copied
  for (Integer pos : positions) {
    // A position must not lie before the part already copied, so out-of-order positions are
    // reported and skipped. An equal position inserts the separator twice, and Len + 1 appends it
    // at the end.
    if (pos < copied + 1 || pos > Len(text) + 1) {
      Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
      continue;
    }
    // Example: "abcd" with "-" at {2, 4} copies "a", adds "-", copies "bc", adds "-", then the
    // tail "d", giving "a-bc-d".
    out.append(text, static_cast<size_t>(copied), static_cast<size_t>(pos - 1 - copied));
    out += separator;
    copied = pos - 1;
  }
  out.append(text, static_cast<size_t>(copied));
  return out;
}

String GetNameOfNameValueStr(const String& line) {
  // Both name and value split at the first '='; a line without '=' gives "" for each.
  const size_t p = line.find(u'=');
  return p == String::npos ? String() : line.substr(0, p);
}

String GetValueOfNameValueStr(const String& line) {
  const size_t p = line.find(u'=');
  return p == String::npos ? String() : line.substr(p + 1);
}

namespace {

// Start (1-based) and end (exclusive, 1-based) of field `column`, or of the last field when the
// text has fewer; `reached` tells whether field `column` itself exists.
void LocateField(const String& text, Integer column, const String& separator, Integer& start, Integer& end,
                 bool& reached) {
  start = 1;
  reached = true;
  for (Integer k = 0; k < column; ++k) {
    // With an empty separator the text has a single field, so any column above 0 is not reached.
    const Integer p = separator.empty() ? 0 : PosExInStr(separator, text, start, 0);
    if (p == 0) {
      reached = false;
      break;
    }
    start = p + Len(separator);
  }
  end = separator.empty() ? 0 : PosExInStr(separator, text, start, 0);
  // The last field has no closing separator, so its end is one past the text.
  if (end == 0) end = Len(text) + 1;
}

}  // namespace

String GetColumnTextInSepStr(const String& text, Integer column, const String& separator, const String& def) {
  if (column < 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return def;
  }
  Integer start, end;
  bool reached;
  LocateField(text, column, separator, start, end, reached);
  if (!reached) return def;
  // Example: "a;b;c", column 1, ";" gives start 3, end 4, so "b".
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start));
}

String SetColumnTextInSepStr(const String& text, Integer column, const String& separator,
                             const String& value) {
  if (column < 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return text;
  }
  Integer start, end;
  bool reached;
  LocateField(text, column, separator, start, end, reached);
  // Example: "a;b", column 5, value "x" does not reach the column, so the last field "b" is
  // replaced, giving "a;x".
  String out = text.substr(0, static_cast<size_t>(start - 1));
  out += value;
  out.append(text, static_cast<size_t>(end - 1));
  return out;
}

// ---- Dynamic string arrays ----

TvrDynStringArray MakeDynStringArray(std::initializer_list<String> texts) { return TvrDynStringArray(texts); }

TvrDynStringArray StrListToDynStrArr(const TStrings& list) {
  TvrDynStringArray out;
  out.reserve(static_cast<size_t>(list.Count()));
  for (Integer i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

void AddDynStrArrToStrings(TStrings& strings, const TvrDynStringArray& arr) {
  // The additions are bracketed by BeginUpdate and EndUpdate as one batch.
  strings.BeginUpdate();
  for (const String& s : arr) strings.Add(s);
  strings.EndUpdate();
}

Integer GetMaxStrLenInDynStrArr(const TvrDynStringArray& arr) {
  // -1 tells an empty array apart from one that holds only empty texts, which gives 0.
  if (arr.empty()) return -1;
  size_t longest = 0;
  for (const String& s : arr) longest = std::max(longest, s.size());
  return static_cast<Integer>(longest);
}

Integer IndexOfInDynStrArr(const TvrDynStringArray& arr, const String& text) {
  // The first exact, case-sensitive match wins.
  const auto it = std::find(arr.begin(), arr.end(), text);
  return it == arr.end() ? -1 : static_cast<Integer>(it - arr.begin());
}

void InsertFirstInDynStrArr(TvrDynStringArray& arr, const String& text) { arr.insert(arr.begin(), text); }

void AddToDynStrArr(TvrDynStringArray& arr, const String& text) { arr.push_back(text); }

void AddToDynStrArrBuffer(TvrDynStringArray& arr, const String& text) {
  if (text.empty()) {
    // Empty items mark free slots, so an empty text cannot be stored.
    Debug_ReportError(EvrParamWrong::StaticClass());
    return;
  }
  // Empty items in front of the last non-empty one are not reused; the slot is always just after
  // it.
  const size_t slot = static_cast<size_t>(GetLastNonEmptyIndexInDynStrArr(arr) + 1);
  // Growing to 2n + 1 gives 1 from an empty array and 7 from a full array of 3.
  if (slot >= arr.size()) arr.resize(2 * arr.size() + 1);
  arr[slot] = text;
}

Integer GetLastNonEmptyIndexInDynStrArr(const TvrDynStringArray& arr) {
  for (size_t i = arr.size(); i > 0; --i)
    if (!arr[i - 1].empty()) return static_cast<Integer>(i - 1);
  return -1;
}

void DeleteInDynStrArr(TvrDynStringArray& arr, Integer index) {
  // On an empty array -1 maps to -1 as well and is reported as out of range.
  if (index == -1) index = static_cast<Integer>(arr.size()) - 1;
  if (index < 0 || index >= static_cast<Integer>(arr.size())) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return;
  }
  arr.erase(arr.begin() + index);
}

void RemoveTrailingEmptyInDynStrArr(TvrDynStringArray& arr) {
  const Integer last = GetLastNonEmptyIndexInDynStrArr(arr);
  // An array holding only empty texts is left as it is.
  if (last >= 0) arr.resize(static_cast<size_t>(last + 1));
}

String GetDynStrArrItemDef(const TvrDynStringArray& arr, Integer index, const String& def) {
  if (index == -1) index = static_cast<Integer>(arr.size()) - 1;
  if (index < 0 || index >= static_cast<Integer>(arr.size())) return def;
  return arr[static_cast<size_t>(index)];
}

void TrimAllInDynStrArr(TvrDynStringArray& arr) {
  for (String& s : arr) s = TrimStr(s);
}

void LowerCaseAllInDynStrArr(TvrDynStringArray& arr) {
  for (String& s : arr) s = LowerCaseStr(s);
}

void PadLeftAllInDynStrArr(TvrDynStringArray& arr, Integer width, Char ch) {
  for (String& s : arr) s = PadStrLeft(s, width, ch);
}

void PadRightAllInDynStrArr(TvrDynStringArray& arr, Integer width, Char ch) {
  for (String& s : arr) s = PadStrRight(s, width, ch);
}

void PadCenterAllInDynStrArr(TvrDynStringArray& arr, Integer width, Char ch) {
  for (String& s : arr) s = PadStrCenter(s, width, ch);
}

TvrDynStringArray MakeNumberStrArr_ZeroPadded(Integer start, Integer count) {
  if (start < 0 || count < 0)
    RaiseErrorClassWithMsg(EvrParamOutOfValidRangeError::StaticClass(),
                           u"MakeNumberStrArr_ZeroPadded: start and count must not be negative");
  // The width is the digit count of count: start 0 and count 10 give "00" to "09".
  const Integer digits = Len(IntToStr(count));
  TvrDynStringArray out;
  out.reserve(static_cast<size_t>(count));
  // start is widened to Int64 before adding, so the sum cannot overflow Integer.
  for (Integer i = 0; i < count; ++i) out.push_back(PadStrLeft(IntToStr(Int64(start) + i), digits, u'0'));
  return out;
}

// ---- Versions ----

namespace {

// Takes the next segment off the front of `rest`; an exhausted text gives "".
String NextSegment(String& rest, const String& separator) {
  const Integer p = separator.empty() ? 0 : PosInStr(separator, rest);
  String seg;
  if (p == 0) {
    seg = std::move(rest);
    // The moved-from rest is cleared explicitly, since its state after the move is not fixed.
    rest.clear();
  } else {
    seg = rest.substr(0, static_cast<size_t>(p - 1));
    rest.erase(0, static_cast<size_t>(p - 1) + separator.size());
  }
  return seg;
}

// Any non-digit counts as 0, the same value as the '0' padding.
Integer DigitValue(Char c) { return IsCharAsciiDigit(c) ? c - u'0' : 0; }

}  // namespace

Integer CompareSepNumberStr(const String& a, const String& b, const String& separator, Integer def) {
  String ra = a, rb = b;
  const Integer na = StrToIntDef(NextSegment(ra, separator), def);
  const Integer nb = StrToIntDef(NextSegment(rb, separator), def);
  // Only the first segment is read as an integer, with def where it is none.
  if (na != nb) return na < nb ? -1 : 1;
  // Later segments compare as decimal fractions: "10" against "9" is "10" against "90".
  while (!ra.empty() || !rb.empty()) {
    String sa = NextSegment(ra, separator);
    String sb = NextSegment(rb, separator);
    const size_t width = std::max(sa.size(), sb.size());
    // Padding on the right makes "10" against "9" compare as "10" against "90": the first digit
    // decides, 1 < 9, so the result is -1.
    sa.resize(width, u'0');
    sb.resize(width, u'0');
    for (size_t i = 0; i < width; ++i) {
      const Integer da = DigitValue(sa[i]), db = DigitValue(sb[i]);
      if (da != db) return da < db ? -1 : 1;
    }
  }
  return 0;
}

String GetHigherSepNumberStr(const String& a, const String& b, const String& separator, Integer def) {
  // On equality a is returned.
  return CompareSepNumberStr(a, b, separator, def) == -1 ? b : a;
}

namespace {

String NormalizeVersionStr(const String& v) {
  String s = UpperCaseStr(v);
  std::replace(s.begin(), s.end(), u',', u'.');
  // After commas become dots, double dots are replaced by single ones.
  return ReplaceInStr(s, u"..", u".", rfReplaceAll);
}

}  // namespace

Integer CompareVersionStr(const String& a, const String& b) {
  // def -1 makes a non-numeric first part lower than any non-negative number; the + 1 maps -1, 0
  // and 1 onto 0, 1 and 2.
  return CompareSepNumberStr(NormalizeVersionStr(a), NormalizeVersionStr(b), u".", -1) + 1;
}

// Only when a is lower (0) is b returned; equal versions give a.
String GetHigherVersionStr(const String& a, const String& b) { return CompareVersionStr(a, b) == 0 ? b : a; }

// ---- Padding and making texts ----

String PadStrLeft(const String& text, Integer width, Char ch) {
  if (Len(text) >= width) return text;
  return String(static_cast<size_t>(width - Len(text)), ch) + text;
}

String PadStrRight(const String& text, Integer width, Char ch) {
  if (Len(text) >= width) return text;
  return text + String(static_cast<size_t>(width - Len(text)), ch);
}

String PadStrCenter(const String& text, Integer width, Char ch) {
  if (Len(text) >= width) return text;
  const Integer missing = width - Len(text);
  const Integer front = missing / 2;
  // Example: 5 missing units give 2 in front and 3 behind.
  return String(static_cast<size_t>(front), ch) + text + String(static_cast<size_t>(missing - front), ch);
}

String MakeStrOfChar(Integer count, Char ch) {
  return count < 1 ? String() : String(static_cast<size_t>(count), ch);
}

String MakeRandomStr(Integer count, const String& alphabet, bool forceReseed) {
  // Reseeding happens even when no text is made.
  EnsureRandomized(forceReseed);
  if (count < 1) return String();
  if (alphabet.empty()) {
    Debug_ReportError(EvrParamWrong::StaticClass());
    return String();
  }
  String out(static_cast<size_t>(count), u'\0');
  const Integer last = Len(alphabet) - 1;
  // Indexes run from 0 to last, each unit of alphabet being one choice; a duplicated unit is drawn
  // more often.
  for (Char& c : out) c = alphabet[static_cast<size_t>(RandomInRange(0, last))];
  return out;
}

String ZeroPadNumberStr(Integer number, Integer digits) {
  // The sign takes one of the digits places: -7 with 3 gives "-07". Negating as Int64 keeps the
  // lowest Integer value from overflowing.
  if (number < 0) return u"-" + PadStrLeft(IntToStr(-Int64(number)), digits - 1, u'0');
  return PadStrLeft(IntToStr(number), digits, u'0');
}

}  // namespace hv
