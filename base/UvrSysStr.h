#pragma once
// General string routines: repeated and multi-target search, splitting and joining, fields of
// separated texts, the library's dynamic string arrays, version comparison, replacing, padding,
// line breaks and extraction between markers. Positions are 1-based UTF-16 units; searches are
// exact and case-sensitive unless an ignore-case option is named. The delimited-text reader and
// writer (UvrSysStrCSV.h) and the word and phrase statistics (UvrSysStrPhrases.h) are included here.

#include "base/UvrSysDeclars.h"
#include "base/UvrSysStrCSV.h"
#include "base/UvrSysStrPhrases.h"
#include "base/UvrSysStrXPAL.h"
#include "base/UvrSysStrXPALTables.h"

#include <initializer_list>

namespace hv {

class TStrings;

// ---- Search ----

// A repeated search of SearchStr in SourceStr. CurCharPos is where the next forward search starts
// and the bound of the next backward one.
struct TvrStrSearch {
  String SearchStr;
  String SourceStr;
  Integer CurCharPos = 0;
};

// The result of SearchFirstOfSeveral; the "no hit" values are the defaults.
struct TvrSearchResEx {
  Integer CurrentPos = 0;
  Integer FoundStartPos = -1;
  Integer FoundAfterPos = -1;  // also -1 when the hit ends the text
  bool WasSuccess = false;
  String ExtractedSubPart;  // the original text before the hit
  Integer SuccessValue = 0;
  Integer ExtraResult = -1;  // index of the found text among the searched ones
  String ExtraResultStr;     // the found text, lower-cased when case was ignored
};

void StrSearch_Init(const String& searchStr, const String& sourceStr, Integer startPos, TvrStrSearch& state);
// Moves CurCharPos onto the next hit at or after it; the caller steps past the hit itself.
bool StrSearch_FindNext(TvrStrSearch& state);
// Moves CurCharPos onto the last hit lying wholly within the first CurCharPos units.
bool StrSearch_FindPrior(TvrStrSearch& state);

// The earliest hit from startPos on among searchTexts[0], [step], [2*step], ...; equal positions
// go to the lower index. Ignoring case, positions still refer to the original text.
void SearchFirstOfSeveral(const String& text, Integer startPos, std::initializer_list<String> searchTexts,
                          Integer step, bool ignoreCase, TvrSearchResEx& res);
void SearchFirstOfSeveralArr(const String& text, Integer startPos, const TvrDynStringArray& searchTexts,
                             Integer step, bool ignoreCase, TvrSearchResEx& res);

// Non-overlapping occurrences from the start; 0 for an empty sub.
Integer CountSubStrInStr(const String& text, const String& sub);
Integer CountSubStrInStr_IgnoreCase(const String& text, const String& sub);
Integer CountCharInStr(const String& text, Char unit);
Integer CountDigitsInStr(const String& text);
// True when the units around text[pos, pos+len) are missing or at most U+0020.
bool IsWholeWordAtPos(const String& text, Integer pos, Integer len);
// Index of text in a copy of the list, compared without regard to case; -1 when absent.
Integer IndexOfInStrings_CopySorted(const String& text, const TStrings& strings, bool sorted);
// Position of the first character (a surrogate pair counts as one) that allowed does not hold.
Integer FindFirstCharNotInSet(const String& text, const String& allowed);
bool AllCharsInSet(const String& text, const String& allowed);

// ---- Splitting, joining, fields ----

// Empty parts between separators are kept; a trailing separator adds an empty part only with
// addEmptyTail; "" gives no parts; an empty separator gives the whole text.
TvrDynStringArray SplitStrToDynStrArr(const String& text, const String& separator, bool addEmptyTail);
// Left-out empty items at the end leave their separator behind; the result is right-trimmed.
String JoinDynStrArr(const TvrDynStringArray& arr, const String& separator, bool includeEmpty);

String ExtractStrPartAtSep(bool fromEnd, String& text, bool keepSep, bool removePart, bool restoreEdgeSep,
                           const String& separator);
// The head before the first separator, cut from the text together with it; "" when absent.
String CutStrHeadBeforeSep(const String& separator, String& text);
String GetStrHeadBeforeSep(const String& separator, const String& text, bool wholeIfMissing);
// The text before the n-th separator; the whole text for n = 0; "" when there are fewer.
String GetStrBeforeNthSep(const String& separator, Integer n, const String& text);
// Inserts the separator before each of the ascending positions (of the original text).
String InsertSepAtPositions(const String& text, const String& separator, const TvrDynIntegerArray& positions);
String GetNameOfNameValueStr(const String& line);
String GetValueOfNameValueStr(const String& line);
// Field `column` (0-based); the last field runs to the end of the text.
String GetColumnTextInSepStr(const String& text, Integer column, const String& separator, const String& def);
// With fewer fields than column + 1 the last field is replaced; no separators are added.
String SetColumnTextInSepStr(const String& text, Integer column, const String& separator,
                             const String& value);

// ---- Dynamic string arrays (index -1 means the last item where noted) ----

TvrDynStringArray MakeDynStringArray(std::initializer_list<String> texts);
TvrDynStringArray StrListToDynStrArr(const TStrings& list);
void AddDynStrArrToStrings(TStrings& strings, const TvrDynStringArray& arr);
Integer GetMaxStrLenInDynStrArr(const TvrDynStringArray& arr);  // -1 for an empty array
Integer IndexOfInDynStrArr(const TvrDynStringArray& arr, const String& text);
void InsertFirstInDynStrArr(TvrDynStringArray& arr, const String& text);
void AddToDynStrArr(TvrDynStringArray& arr, const String& text);
// Uses empty items as free slots: stores after the last non-empty item, growing to 2n+1 when full.
void AddToDynStrArrBuffer(TvrDynStringArray& arr, const String& text);
Integer GetLastNonEmptyIndexInDynStrArr(const TvrDynStringArray& arr);
void DeleteInDynStrArr(TvrDynStringArray& arr, Integer index);  // -1 = last
void RemoveTrailingEmptyInDynStrArr(TvrDynStringArray& arr);
String GetDynStrArrItemDef(const TvrDynStringArray& arr, Integer index, const String& def);  // -1 = last
void TrimAllInDynStrArr(TvrDynStringArray& arr);
void LowerCaseAllInDynStrArr(TvrDynStringArray& arr);
void PadLeftAllInDynStrArr(TvrDynStringArray& arr, Integer width, Char ch);
void PadRightAllInDynStrArr(TvrDynStringArray& arr, Integer width, Char ch);
void PadCenterAllInDynStrArr(TvrDynStringArray& arr, Integer width, Char ch);
// start, start+1, ... zero-padded to the digit count of `count`; raises
// EvrParamOutOfValidRangeError for a negative start or count.
TvrDynStringArray MakeNumberStrArr_ZeroPadded(Integer start, Integer count);

// ---- Versions ----

// 0 when a is lower, 1 when equal, 2 when a is higher. After the first number the parts compare
// as decimal fractions, so 1.10 is lower than 1.9 and 1.0 equals 1.00.
Integer CompareVersionStr(const String& a, const String& b);
String GetHigherVersionStr(const String& a, const String& b);
// -1, 0 or 1; a first part that is no integer counts as def.
Integer CompareSepNumberStr(const String& a, const String& b, const String& separator, Integer def);
String GetHigherSepNumberStr(const String& a, const String& b, const String& separator, Integer def);

// ---- Replacing and editing ----

String ReplaceAllInStr(const String& text, const String& oldStr, const String& newStr, bool ignoreCase);
// olds[i] -> news[i]; a single item in news replaces every olds[i].
String ReplaceMultiInStr(const String& text, const TvrDynStringArray& olds, const TvrDynStringArray& news,
                         TReplaceFlags flags);
// Replaces until nothing changes. A new text that holds the old one would never settle: it is
// refused (check hook) and the text is returned as it was.
String ReplaceInStrUntilStable(const String& text, const String& oldStr, const String& newStr,
                               TReplaceFlags flags);
String ReplaceInStr_ByBuilder(const String& text, const String& oldStr, const String& newStr,
                              TReplaceFlags flags);
void RemoveCharsFromStr(String& text, const String& chars);
String KeepOnlyCharsInStr(const String& text, const String& allowed);
void ReplaceRangeInStr(String& text, const String& insert, Integer pos, Integer count);
String CutStrRange(String& text, Integer pos, Integer count);
// No-break spaces become blanks for western charsets, then runs of blanks become one.
String NormalizeSpacesInStr_ByCharset(const String& text, TvrxCharset charset);
// Every CR LF, lone CR and lone LF becomes lineBreak.
String AdjustLineBreaksInStr(const String& text, const String& lineBreak);
// The first break of the text ("\n", "\r\n" or "\r"); "" when there is none.
String DetectLineBreakInStr(const String& text);
String ReverseStr(const String& text);
void AppendStr(String& text, const String& addition);
// Byte-wise comparison of two zero-terminated UTF-16 texts in memory order; null sorts first.
Integer CompareCharPtrBytes(const Char* a, const Char* b);
// The exclusive-or fold of the text's UTF-16LE bytes, mod n.
Cardinal HashStrMod(const String& text, Cardinal n);

// ---- Padding and making texts ----

String PadStrLeft(const String& text, Integer width, Char ch);
String PadStrRight(const String& text, Integer width, Char ch);
// The smaller half of the missing count in front, the rest behind.
String PadStrCenter(const String& text, Integer width, Char ch);
String MakeStrOfChar(Integer count, Char ch);
// A negative number keeps its sign in front of the zeros.
String ZeroPadNumberStr(Integer number, Integer digits);
// count units drawn uniformly from the units of alphabet; "" for an empty alphabet.
String MakeRandomStr(Integer count, const String& alphabet, bool forceReseed);

// ---- Extraction between markers ----

// Searches startMarker (then startMarker2 after it), and endMarker (then endMarker2 after it) from
// the part between on, forward or, with searchEndBackward, from the end. Empty markers are not
// searched. Outputs are copied from the text as given, also when case is ignored. On failure
// between is empty and rest is the whole text.
void ExtractStrInBetweenEx(const String& startMarker, const String& startMarker2, const String& endMarker,
                           const String& endMarker2, const String& text, bool ignoreCase,
                           bool searchEndBackward, String& startTag, String& endTag, String& between,
                           String& rest, bool& success);
bool ExtractStrInBetween(const String& startMarker, const String& startMarker2, const String& endMarker,
                         const String& endMarker2, const String& text, bool ignoreCase, String& between,
                         String& rest);

}  // namespace hv
