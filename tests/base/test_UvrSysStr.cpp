/*
 * Checks the text helpers: an incremental search state, a search for the earliest of several texts
 * that fills a result record, counts and character classes, split and join, separated fields,
 * dynamic string arrays, version comparison, replacing, line breaks, padding and extraction
 * between markers. Positions given to and returned by these helpers are 1-based and count UTF-16
 * units. Most failures show up as -1, an empty text or an unchanged input, and the tests pin those
 * edges case by case.
 */
#include "base/UvrSysStr.h"

#include "base/UvrSysExceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using Arr = TvrDynStringArray;

// ---- Search ----

TEST(StrSearch, WalksForwardAndBackward) {
  TvrStrSearch s;
  // The arguments are the pattern, the text and the start position.
  StrSearch_Init(u"ab", u"abcabcab", 1, s);
  std::vector<Integer> hits;
  // FindNext searches from CurCharPos and moves it to the hit, so the loop steps past the two
  // units of "ab" to avoid finding the same hit again. After the hit at 7 it sets 9.
  while (StrSearch_FindNext(s)) {
    hits.push_back(s.CurCharPos);
    s.CurCharPos += 2;
  }
  EXPECT_EQ(hits, (std::vector<Integer>{1, 4, 7}));
  EXPECT_EQ(s.CurCharPos, 9);  // unchanged by the failed search

  // FindPrior accepts only a hit that ends within the first CurCharPos units. From 8 the hit
  // spanning 7 to 8 fits, from 7 it does not and 4 to 5 is found, and from 1 nothing fits.
  s.CurCharPos = 8;
  ASSERT_TRUE(StrSearch_FindPrior(s));
  EXPECT_EQ(s.CurCharPos, 7);
  s.CurCharPos = 7;  // the hit at 7 does not lie within the first 7 units
  ASSERT_TRUE(StrSearch_FindPrior(s));
  EXPECT_EQ(s.CurCharPos, 4);
  s.CurCharPos = 1;
  EXPECT_FALSE(StrSearch_FindPrior(s));
  EXPECT_EQ(s.CurCharPos, 1);
}

TEST(SearchFirstOfSeveral, EarliestHitAndResultFields) {
  TvrSearchResEx r;
  // The comma at 2 beats the semicolon at 4. FoundAfterPos is 2 + 1 = 3, ExtractedSubPart runs
  // from the start position to just before the hit, and ExtraResult is the winning entry's index
  // with its text in ExtraResultStr.
  SearchFirstOfSeveral(u"x,y;z", 1, {u";", u",", u"\t"}, 1, false, r);
  EXPECT_TRUE(r.WasSuccess);
  EXPECT_EQ(r.CurrentPos, 2);
  EXPECT_EQ(r.FoundStartPos, 2);
  EXPECT_EQ(r.FoundAfterPos, 3);
  EXPECT_EQ(r.SuccessValue, 2);
  EXPECT_EQ(r.ExtractedSubPart, u"x");
  EXPECT_EQ(r.ExtraResult, 1);
  EXPECT_EQ(r.ExtraResultStr, u",");

  // Equal positions: the lower index wins, whichever text is longer.
  SearchFirstOfSeveral(u"zab", 1, {u"ab", u"a"}, 1, false, r);
  EXPECT_EQ(r.ExtraResult, 0);
  SearchFirstOfSeveral(u"zab", 1, {u"a", u"ab"}, 1, false, r);
  EXPECT_EQ(r.ExtraResult, 0);
  // Here "a" at index 0 wins, so the after position is 2 + 1 = 3.
  EXPECT_EQ(r.FoundAfterPos, 3);
  // A hit that ends the text has no position after it.
  SearchFirstOfSeveral(u"zab", 1, {u"b"}, 1, false, r);
  // The "b" at 3 is the last unit, and the position after it would lie past the text.
  EXPECT_EQ(r.FoundAfterPos, -1);
  // With step 2 only the even entries are searched for (pairs of search and replacement).
  SearchFirstOfSeveralArr(u"ab", 1, {u"b", u"a", u"a", u"x"}, 2, false, r);
  EXPECT_EQ(r.ExtraResult, 2);
  EXPECT_EQ(r.FoundStartPos, 1);
  // The search starts at the start position.
  SearchFirstOfSeveral(u"abab", 2, {u"a"}, 1, false, r);
  // The "a" at 1 lies before start 2 and is skipped.
  EXPECT_EQ(r.FoundStartPos, 3);

  // An empty search text never matches. On failure CurrentPos keeps the start position and the
  // other fields take their empty values.
  SearchFirstOfSeveral(u"abc", 2, {u"x", u""}, 1, false, r);
  EXPECT_FALSE(r.WasSuccess);
  EXPECT_EQ(r.CurrentPos, 2);
  EXPECT_EQ(r.FoundStartPos, -1);
  EXPECT_EQ(r.FoundAfterPos, -1);
  EXPECT_EQ(r.SuccessValue, 0);
  EXPECT_EQ(r.ExtraResult, -1);
  EXPECT_EQ(r.ExtractedSubPart, u"");
}

TEST(SearchFirstOfSeveral, IgnoreCaseCopiesFromTheOriginal) {
  TvrSearchResEx r;
  // The six units of "Ärger " put the hit at 7. The extracted part copies the text as written,
  // with its capital Ä, and ExtraResultStr gives the entry's own spelling.
  SearchFirstOfSeveral(u"\u00C4rger \u00DCBER Welt", 1, {u"WELT", u"\u00FCber"}, 1, true, r);
  ASSERT_TRUE(r.WasSuccess);
  EXPECT_EQ(r.FoundStartPos, 7);
  EXPECT_EQ(r.ExtractedSubPart, u"\u00C4rger ");
  EXPECT_EQ(r.ExtraResult, 1);
  EXPECT_EQ(r.ExtraResultStr, u"\u00FCber");
}

TEST(StrSearch, CountsAndClasses) {
  // Counting is non-overlapping: "aa" in "aaaa" gives 2, not 3. An empty pattern counts 0.
  EXPECT_EQ(CountSubStrInStr(u"aaaa", u"aa"), 2);
  EXPECT_EQ(CountSubStrInStr(u"aaaa", u""), 0);
  // Ignoring case, "AÄ" and "aä" both match, which gives 2.
  EXPECT_EQ(CountSubStrInStr_IgnoreCase(u"A\u00C4a\u00E4", u"a\u00E4"), 2);
  EXPECT_EQ(CountCharInStr(u"a;b;;", u';'), 3);
  EXPECT_EQ(CountDigitsInStr(u"v1.20-\u0661"), 3);  // only ASCII digits

  const struct {
    const char16_t* text;
    Integer pos, len;
    bool whole;
  } words[] = {{u"cat", 1, 3, true},
               {u"a cat b", 3, 3, true},
               {u"a cats", 3, 3, false},
               {u"scat b", 2, 3, false},
               {u"a\tcat\n", 3, 3, true}};
  // Each row gives a 1-based position and a length. Letters just before or after the range (the
  // "s" in "cats" or "scat") break the word, while tabs and line feeds do not.
  for (const auto& w : words)
    EXPECT_EQ(IsWholeWordAtPos(w.text, w.pos, w.len), w.whole) << Utf16ToUtf8(w.text);

  // A surrogate pair is one character: its high half alone does not make it allowed.
  const String allowed = u"ab\U0001F600";
  // 0 means every character is allowed. Otherwise the result is the 1-based position of the first
  // character that is not: U+1F601 shares its high surrogate with U+1F600 but is still rejected at
  // 2.
  EXPECT_EQ(FindFirstCharNotInSet(u"ab\U0001F600a", allowed), 0);
  EXPECT_EQ(FindFirstCharNotInSet(u"a\U0001F601", allowed), 2);
  EXPECT_EQ(FindFirstCharNotInSet(u"abc", allowed), 3);
  EXPECT_TRUE(AllCharsInSet(u"", allowed));
  EXPECT_FALSE(AllCharsInSet(u"abc", allowed));
}

// ---- Splitting, joining, fields ----

TEST(SplitJoin, PartsAndSeparators) {
  const struct {
    const char16_t *text, *sep;
    Arr withoutTail, withTail;
  } cases[] = {
      {u"a,,b", u",", {u"a", u"", u"b"}, {u"a", u"", u"b"}},
      {u"a,b,", u",", {u"a", u"b"}, {u"a", u"b", u""}},
      {u",", u",", {u""}, {u"", u""}},
      {u"", u",", {}, {}},
      {u"abc", u",", {u"abc"}, {u"abc"}},
      {u"a,b", u"", {u"a,b"}, {u"a,b"}},
      {u"a::b:::c::", u"::", {u"a", u"b", u":c"}, {u"a", u"b", u":c", u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(SplitStrToDynStrArr(c.text, c.sep, false), c.withoutTail);
    EXPECT_EQ(SplitStrToDynStrArr(c.text, c.sep, true), c.withTail);
  }

  // With false, empty items and their separators are skipped, except for a trailing empty item.
  EXPECT_EQ(JoinDynStrArr({u"a", u"", u"b"}, u",", false), u"a,b");
  EXPECT_EQ(JoinDynStrArr({u"a", u"", u"b"}, u",", true), u"a,,b");
  EXPECT_EQ(JoinDynStrArr({u"a", u"b", u""}, u",", false),
            u"a,b,");  // the left-out tail leaves its separator
  EXPECT_EQ(JoinDynStrArr({u"a", u"b"}, u", ", false), u"a, b");
  // A trailing separator made of spaces is trimmed away.
  EXPECT_EQ(JoinDynStrArr({u"a", u""}, u" ", false), u"a");  // right-trimmed
  EXPECT_EQ(JoinDynStrArr({}, u",", true), u"");
}

TEST(SepFields, ColumnsOfSeparatedText) {
  EXPECT_EQ(GetColumnTextInSepStr(u"a;b;c", 0, u";", u"-"), u"a");
  EXPECT_EQ(GetColumnTextInSepStr(u"a;b;c", 1, u";", u"-"), u"b");
  EXPECT_EQ(GetColumnTextInSepStr(u"a;b;c", 2, u";", u"-"), u"c");
  EXPECT_EQ(GetColumnTextInSepStr(u"a;b;c", 3, u";", u"-"), u"-");
  // An empty column gives "" and not the default. Only a column past the end gives "-".
  EXPECT_EQ(GetColumnTextInSepStr(u"a;;c", 1, u";", u"-"), u"");
  EXPECT_EQ(GetColumnTextInSepStr(u"a<>b<>c", 1, u"<>", u"-"), u"b");

  EXPECT_EQ(SetColumnTextInSepStr(u"a;b;c", 1, u";", u"X"), u"a;X;c");
  EXPECT_EQ(SetColumnTextInSepStr(u"a;b;c", 2, u";", u"X"), u"a;b;X");
  // Column 5 is past the end of "a;b", and the last column is the one replaced.
  EXPECT_EQ(SetColumnTextInSepStr(u"a;b", 5, u";", u"X"), u"a;X");
  EXPECT_EQ(SetColumnTextInSepStr(u"", 0, u";", u"X"), u"X");

  // Name and value split at the first "=", so the value keeps any later "=".
  EXPECT_EQ(GetNameOfNameValueStr(u"k=v=w"), u"k");
  EXPECT_EQ(GetValueOfNameValueStr(u"k=v=w"), u"v=w");
  EXPECT_EQ(GetValueOfNameValueStr(u"kv"), u"");
}

TEST(SepFields, HeadsAndParts) {
  String t = u"a/b/c";
  // The head is returned, and the head plus its separator are removed from t. Without a separator
  // the result is "" and t stays as it was.
  EXPECT_EQ(CutStrHeadBeforeSep(u"/", t), u"a");
  EXPECT_EQ(t, u"b/c");
  t = u"abc";
  EXPECT_EQ(CutStrHeadBeforeSep(u"/", t), u"");
  EXPECT_EQ(t, u"abc");
  // The flag decides whether a text with no separator counts as one whole head.
  EXPECT_EQ(GetStrHeadBeforeSep(u"/", u"abc", true), u"abc");
  EXPECT_EQ(GetStrHeadBeforeSep(u"/", u"abc", false), u"");
  // Returns what lies before the second "." as "1.2". Zero returns the whole text, and too few
  // separators return "".
  EXPECT_EQ(GetStrBeforeNthSep(u".", 2, u"1.2.3.4"), u"1.2");
  EXPECT_EQ(GetStrBeforeNthSep(u".", 0, u"1.2"), u"1.2");
  EXPECT_EQ(GetStrBeforeNthSep(u".", 2, u"1.2"), u"");
  // Each position names the 1-based unit the separator goes in front of. Position 1 prefixes and
  // length + 1 appends.
  EXPECT_EQ(InsertSepAtPositions(u"abcdef", u"-", {3, 5}), u"ab-cd-ef");
  EXPECT_EQ(InsertSepAtPositions(u"ab", u"-", {1, 3}), u"-ab-");

  // fromEnd, keepSep, removePart, restoreEdgeSep
  const struct {
    const char16_t* text;
    bool fromEnd, keepSep, removePart, restore;
    const char16_t *part, *rest;
  } cases[] = {
      {u"a/b/c", false, false, true, false, u"a", u"b/c"},
      {u"a/b/c", true, false, true, false, u"c", u"a/b"},
      {u"a/b/c", true, true, false, false, u"/c", u"a/b/c"},
      {u"/a/b", false, true, true, true, u"a/", u"/b"},
      {u"a/b/", true, false, true, true, u"b", u"a/"},
      {u"a/b/", true, false, false, false, u"b", u"a/b"},
      {u"abc", false, false, true, false, u"abc", u""},
      {u"", false, true, true, true, u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    String text = c.text;
    EXPECT_EQ(ExtractStrPartAtSep(c.fromEnd, text, c.keepSep, c.removePart, c.restore, u"/"), c.part);
    EXPECT_EQ(text, c.rest);
  }
}

// ---- Dynamic string arrays ----

TEST(DynStrArr, BufferSlotsAndEdits) {
  Arr buf;
  // The buffer grows to 2n + 1 slots (1, 3, 7) and fills empty slots first. That is why "c" lands
  // in the slot made for it and "d" triggers growth to 7.
  AddToDynStrArrBuffer(buf, u"a");
  EXPECT_EQ(buf, (Arr{u"a"}));
  AddToDynStrArrBuffer(buf, u"b");
  EXPECT_EQ(buf, (Arr{u"a", u"b", u""}));
  AddToDynStrArrBuffer(buf, u"");  // refused
  AddToDynStrArrBuffer(buf, u"c");
  EXPECT_EQ(buf, (Arr{u"a", u"b", u"c"}));
  AddToDynStrArrBuffer(buf, u"d");
  EXPECT_EQ(buf.size(), 7u);
  EXPECT_EQ(GetLastNonEmptyIndexInDynStrArr(buf), 3);
  RemoveTrailingEmptyInDynStrArr(buf);
  EXPECT_EQ(buf, (Arr{u"a", u"b", u"c", u"d"}));

  // -1 deletes the last item, 0 the first. An index past the end is ignored.
  DeleteInDynStrArr(buf, -1);
  DeleteInDynStrArr(buf, 0);
  DeleteInDynStrArr(buf, 5);  // refused
  EXPECT_EQ(buf, (Arr{u"b", u"c"}));
  InsertFirstInDynStrArr(buf, u"z");
  AddToDynStrArr(buf, u"long");
  EXPECT_EQ(buf, (Arr{u"z", u"b", u"c", u"long"}));
  EXPECT_EQ(IndexOfInDynStrArr(buf, u"c"), 2);
  EXPECT_EQ(IndexOfInDynStrArr(buf, u"C"), -1);
  EXPECT_EQ(GetMaxStrLenInDynStrArr(buf), 4);
  EXPECT_EQ(GetMaxStrLenInDynStrArr({}), -1);
  // -1 reads the last item. Any index out of range, or an empty array, gives the default.
  EXPECT_EQ(GetDynStrArrItemDef(buf, -1, u"-"), u"long");
  EXPECT_EQ(GetDynStrArrItemDef(buf, 4, u"-"), u"-");
  EXPECT_EQ(GetDynStrArrItemDef({}, -1, u"-"), u"-");

  Arr empties{u"", u""};
  RemoveTrailingEmptyInDynStrArr(empties);
  // With no non-empty item at all, nothing is trimmed.
  EXPECT_EQ(empties.size(), 2u);

  Arr words{u" Ab ", u"C\u00C4"};
  TrimAllInDynStrArr(words);
  LowerCaseAllInDynStrArr(words);
  EXPECT_EQ(words, (Arr{u"ab", u"c\u00E4"}));
  // For width 5 the odd unit of padding goes to the right: one star before, two after.
  PadCenterAllInDynStrArr(words, 5, u'*');
  EXPECT_EQ(words, (Arr{u"*ab**", u"*c\u00E4**"}));
}

TEST(DynStrArr, ZeroPaddedNumbers) {
  EXPECT_EQ(MakeNumberStrArr_ZeroPadded(1, 10),
            (Arr{u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"10"}));
  // Padded to the digits of the count, not of the largest number.
  EXPECT_EQ(MakeNumberStrArr_ZeroPadded(8, 3), (Arr{u"8", u"9", u"10"}));
  // A count of 12 has two digits, so 98 needs no padding.
  EXPECT_EQ(MakeNumberStrArr_ZeroPadded(98, 12).front(), u"98");
  EXPECT_EQ(MakeNumberStrArr_ZeroPadded(0, 0), Arr{});
  // A negative start or count raises a range error instead of giving an empty array.
  EXPECT_THROW(MakeNumberStrArr_ZeroPadded(-1, 3), EvrParamOutOfValidRangeError);
  EXPECT_THROW(MakeNumberStrArr_ZeroPadded(1, -3), EvrParamOutOfValidRangeError);
}

TEST(DynStrArr, StringListsAndRandomTexts) {
  TStringList list;
  // Appends in array order. The round trip back gives the same order.
  AddDynStrArrToStrings(list, {u"b", u"C", u"a"});
  EXPECT_EQ(StrListToDynStrArr(list), (Arr{u"b", u"C", u"a"}));
  // The index is that of the (sorted) copy; case never matters.
  EXPECT_EQ(IndexOfInStrings_CopySorted(u"c", list, false), 1);
  EXPECT_EQ(IndexOfInStrings_CopySorted(u"c", list, true), 2);
  EXPECT_EQ(IndexOfInStrings_CopySorted(u"d", list, true), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(IndexOfInStrings_CopySorted(u"A", list, false), 2);
  // Both searches left the caller's list order untouched.
  EXPECT_EQ(StrListToDynStrArr(list), (Arr{u"b", u"C", u"a"}));

  const String r = MakeRandomStr(200, u"ab", false);
  EXPECT_EQ(r.size(), 200u);
  // Every character comes from the given set. With 200 draws, both letters are expected to appear.
  EXPECT_EQ(CountCharInStr(r, u'a') + CountCharInStr(r, u'b'), 200);
  EXPECT_GT(CountCharInStr(r, u'a'), 0);
  EXPECT_GT(CountCharInStr(r, u'b'), 0);
  // An empty character set yields an empty text regardless of length.
  EXPECT_EQ(MakeRandomStr(5, u"", true), u"");
  EXPECT_EQ(MakeRandomStr(0, u"ab", false), u"");
}

// ---- Versions ----

TEST(Versions, CompareVersionStr) {
  const struct {
    const char16_t *a, *b;
    Integer result;  // 0 lower, 1 equal, 2 higher
  } cases[] = {
      {u"1.10", u"1.9", 0},   {u"1.9", u"1.10", 2},   {u"1.0", u"1.00", 1},    {u"1.07", u"1.15", 0},
      {u"1.15", u"2.3.3", 0}, {u"2.3.3", u"1.07", 2}, {u"2.3.3", u"2.3.3", 1}, {u"1.2", u"1.2.0", 1},
      {u"1.2.3", u"1.2", 2},  {u"2,1", u"2.1", 1},    {u"2..1", u"2.1", 1},    {u"10.0", u"9.9", 2},
      {u"", u"0", 0},         {u"x.5", u"0.1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareVersionStr(c.a, c.b), c.result) << Utf16ToUtf8(c.a) << " vs " << Utf16ToUtf8(c.b);
  // Either order yields "1.9". When the versions are equal, the first argument comes back.
  EXPECT_EQ(GetHigherVersionStr(u"1.9", u"1.10"), u"1.9");
  EXPECT_EQ(GetHigherVersionStr(u"1.10", u"1.9"), u"1.9");
  EXPECT_EQ(GetHigherVersionStr(u"1.0", u"1.00"), u"1.0");
}

TEST(Versions, CompareSepNumberStr) {
  // Results here are -1, 0 and 1, unlike the 0, 1 and 2 of CompareVersionStr. A part that is not a
  // number takes the last argument's value, so "a" equals "0" with 0 but is higher with 7.
  EXPECT_EQ(CompareSepNumberStr(u"3-5", u"3-41", u"-", 0), 1);
  EXPECT_EQ(CompareSepNumberStr(u"a-1", u"0-1", u"-", 0), 0);  // "a" counts as the default
  EXPECT_EQ(CompareSepNumberStr(u"a-1", u"0-1", u"-", 7), 1);
  EXPECT_EQ(CompareSepNumberStr(u"1-2", u"1-2-0-1", u"-", 0), -1);
  EXPECT_EQ(GetHigherSepNumberStr(u"2", u"10", u"-", 0), u"10");
}

// ---- Replacing and editing ----

TEST(Replacing, MultiStableAndBuilder) {
  // The last argument turns case-insensitive matching on.
  EXPECT_EQ(ReplaceAllInStr(u"aAa", u"a", u"b", true), u"bbb");
  EXPECT_EQ(ReplaceAllInStr(u"aAa", u"a", u"b", false), u"bAb");

  // Search and replacement texts pair up by index. Extra replacements are ignored, and with fewer
  // replacements the last one is reused for the remaining searches.
  EXPECT_EQ(ReplaceMultiInStr(u"a-b-c", {u"a", u"b"}, {u"1", u"2", u"3"}, rfReplaceAll), u"1-2-c");
  EXPECT_EQ(ReplaceMultiInStr(u"a-b-c", {u"a", u"c"}, {u"_"}, rfReplaceAll), u"_-b-_");
  EXPECT_EQ(ReplaceMultiInStr(u"a-b", {}, {u"_"}, rfReplaceAll), u"a-b");
  // In order: the second pair sees the first pair's result.
  EXPECT_EQ(ReplaceMultiInStr(u"ab", {u"a", u"xb"}, {u"x", u"y"}, rfReplaceAll), u"y");

  EXPECT_EQ(ReplaceInStrUntilStable(u"a     b  c", u"  ", u" ", rfReplaceAll), u"a b c");
  // Flags 0 replaces one hit per pass, so "aaaab" shrinks one "a" at a time until it reaches "b".
  EXPECT_EQ(ReplaceInStrUntilStable(u"aaaab", u"ab", u"b", 0), u"b");
  // A new text that holds the old one would never settle: refused, the text stays.
  EXPECT_EQ(ReplaceInStrUntilStable(u"ab", u"ab", u"aab", rfReplaceAll), u"ab");
  // "xA" holds "a" when case is ignored, so the change is refused.
  EXPECT_EQ(ReplaceInStrUntilStable(u"a", u"a", u"xA", rfReplaceAll | rfIgnoreCase), u"a");
  // Ignoring case, the refusal matches as the replacing does: a dotless i upper-cases to "I", so a
  // new text holding one would grow on every pass.
  EXPECT_EQ(ReplaceInStrUntilStable(u"I", u"I", u"x\u0131", rfReplaceAll | rfIgnoreCase), u"I");

  EXPECT_EQ(ReplaceInStr_ByBuilder(u"Hello hello HELLO", u"hello", u"bye", rfReplaceAll | rfIgnoreCase),
            u"bye bye bye");
  // Without rfReplaceAll only the first hit is replaced. The match ignores case, so "X" at 2 is
  // the one that changes.
  EXPECT_EQ(ReplaceInStr_ByBuilder(u"aXbxc", u"x", u"--", rfIgnoreCase), u"a--bxc");
  EXPECT_EQ(ReplaceInStr_ByBuilder(u"\u00C4pfel \u00E4pfel", u"\u00E4", u"ae", rfReplaceAll | rfIgnoreCase),
            u"aepfel aepfel");
  // Flags 0 means case matters, so "CASE" does not match "Case".
  EXPECT_EQ(ReplaceInStr_ByBuilder(u"keep Case", u"CASE", u"x", 0), u"keep Case");
  // An empty search text changes nothing, while an empty replacement deletes every hit.
  EXPECT_EQ(ReplaceInStr_ByBuilder(u"abc", u"", u"x", rfReplaceAll), u"abc");
  EXPECT_EQ(ReplaceInStr_ByBuilder(u"abab", u"ab", u"", rfReplaceAll), u"");
}

TEST(Replacing, NormalizeSpaces) {
  using enum TvrxCharset;
  const String nbsp = u"a\u00A0\u00A0 b   c";
  // Western charsets treat U+00A0 as a space, so each run of spaces and NBSPs collapses to one
  // space.
  EXPECT_EQ(NormalizeSpacesInStr_ByCharset(nbsp, csWindows1252), u"a b c");
  EXPECT_EQ(NormalizeSpacesInStr_ByCharset(nbsp, csIso8859_1), u"a b c");
  // KOI8-R keeps the NBSPs but still collapses the run of ordinary spaces between b and c.
  EXPECT_EQ(NormalizeSpacesInStr_ByCharset(nbsp, csKoi8_r), u"a\u00A0\u00A0 b c");
  // Test runs pin the system ANSI code page to 1252, a western one.
  EXPECT_EQ(NormalizeSpacesInStr_ByCharset(nbsp, csUtf8), u"a b c");
}

TEST(Editing, LineBreaks) {
  const struct {
    const char16_t* text;
    const char16_t *lf, *crlf, *detected;
  } cases[] = {
      {u"a\rb\nc\r\nd", u"a\nb\nc\nd", u"a\r\nb\r\nc\r\nd", u"\r"},
      {u"\r\n\r\n", u"\n\n", u"\r\n\r\n", u"\r\n"},
      {u"x\n\ry", u"x\n\ny", u"x\r\n\r\ny", u"\n"},
      {u"\U0001F600\r\U0001F601", u"\U0001F600\n\U0001F601", u"\U0001F600\r\n\U0001F601", u"\r"},
      {u"end\r", u"end\n", u"end\r\n", u"\r"},
      {u"none", u"none", u"none", u""},
      {u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(AdjustLineBreaksInStr(c.text, u"\n"), c.lf);
    EXPECT_EQ(AdjustLineBreaksInStr(c.text, u"\r\n"), c.crlf);
    EXPECT_EQ(DetectLineBreakInStr(c.text), c.detected);
  }
}

TEST(Editing, CharsRangesAndBytes) {
  String t = u"a-b_c-";
  RemoveCharsFromStr(t, u"-_");
  EXPECT_EQ(t, u"abc");
  EXPECT_EQ(KeepOnlyCharsInStr(u"0171-55 (x)", u"0123456789"), u"017155");

  t = u"abcdef";
  // The arguments are the replacement, a 1-based start and a count: units 2 to 4, "bcd", become
  // "XY".
  ReplaceRangeInStr(t, u"XY", 2, 3);
  EXPECT_EQ(t, u"aXYef");
  // A start one past the end with count 0 appends. Any start beyond that is refused.
  ReplaceRangeInStr(t, u"!", 6, 0);
  EXPECT_EQ(t, u"aXYef!");
  ReplaceRangeInStr(t, u"?", 9, 1);  // refused
  EXPECT_EQ(t, u"aXYef!");
  EXPECT_EQ(CutStrRange(t, 2, 2), u"XY");
  EXPECT_EQ(t, u"aef!");
  // The count is clipped at the end of the text, so only "f!" is cut.
  EXPECT_EQ(CutStrRange(t, 3, 10), u"f!");
  EXPECT_EQ(t, u"ae");

  EXPECT_EQ(ReverseStr(u"abc"), u"cba");
  AppendStr(t, u"z");
  EXPECT_EQ(t, u"aez");

  // Memory order: the low byte first, so U+0100 sorts before U+0001 ("\0\1" < "\1\0").
  EXPECT_LT(CompareCharPtrBytes(u"\u0100", u"\u0001"), 0);
  EXPECT_EQ(CompareCharPtrBytes(u"ab", u"ab"), 0);
  // Only the sign of the result is meant to be read, not its size.
  EXPECT_EQ(CompareCharPtrBytes(u"ab", u"abc"), -2);
  EXPECT_EQ(CompareCharPtrBytes(u"b", u"a"), 1);
  // Null sorts before an empty text, and two nulls compare equal.
  EXPECT_LT(CompareCharPtrBytes(nullptr, u""), 0);
  EXPECT_EQ(CompareCharPtrBytes(nullptr, nullptr), 0);
}

TEST(Padding, PadAndMake) {
  const struct {
    const char16_t* text;
    Integer width;
    const char16_t *left, *right, *center;
  } cases[] = {
      {u"ab", 5, u"...ab", u"ab...", u".ab.."},
      {u"ab", 6, u"....ab", u"ab....", u"..ab.."},
      {u"abc", 2, u"abc", u"abc", u"abc"},
      {u"", 1, u".", u".", u"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(PadStrLeft(c.text, c.width, u'.'), c.left);
    EXPECT_EQ(PadStrRight(c.text, c.width, u'.'), c.right);
    EXPECT_EQ(PadStrCenter(c.text, c.width, u'.'), c.center);
  }
  EXPECT_EQ(MakeStrOfChar(3, u'x'), u"xxx");
  EXPECT_EQ(MakeStrOfChar(0, u'x'), u"");
  EXPECT_EQ(MakeStrOfChar(-2, u'x'), u"");
  EXPECT_EQ(ZeroPadNumberStr(7, 3), u"007");
  EXPECT_EQ(ZeroPadNumberStr(1234, 3), u"1234");
  // The minus sign counts toward the width, so -7 becomes "-07". Wider numbers are never cut.
  EXPECT_EQ(ZeroPadNumberStr(-7, 3), u"-07");
}

// ---- Extraction between markers ----

TEST(ExtractBetween, MarkersDirectionsAndFailure) {
  const struct {
    const char* what;
    const char16_t *s1, *s2, *e1, *e2, *text;
    bool ignoreCase, backward, success;
    const char16_t *startTag, *endTag, *between, *rest;
  } cases[] = {
      {"plain", u"<b>", u"", u"</b>", u"", u"x<b>bold</b>y</b>", false, false, true, u"<b>", u"</b>", u"bold",
       u"y</b>"},
      {"end searched backward", u"<b>", u"", u"</b>", u"", u"x<b>bold</b>y</b>", false, true, true, u"<b>",
       u"</b>", u"bold</b>y", u""},
      {"second markers", u"<a", u">", u"</", u"a>", u"<a href=x>link</a>!", false, false, true, u"<a href=x>",
       u"</a>", u"link", u"!"},
      {"ignore case copies the original", u"<B>", u"", u"</B>", u"", u"<b>Bold</b>rest", true, false, true,
       u"<b>", u"</b>", u"Bold", u"rest"},
      {"case matters by default", u"<B>", u"", u"</B>", u"", u"<b>Bold</b>rest", false, false, false, u"",
       u"", u"", u"<b>Bold</b>rest"},
      {"no start marker", u"", u"", u";", u"", u"key;value", false, false, true, u"", u";", u"key", u"value"},
      {"no end marker", u"=", u"", u"", u"", u"key=value", false, false, true, u"=", u"", u"", u"value"},
      {"end before start is not found", u"[", u"", u"]", u"", u"]x[", false, false, false, u"", u"", u"",
       u"]x["},
      {"missing second end marker", u"(", u"", u")", u"!", u"(a)b", false, false, false, u"", u"", u"",
       u"(a)b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The outputs start as "?" and ok starts opposite to the expected value, so each assertion
    // shows the function actually wrote that output.
    String startTag = u"?", endTag = u"?", between = u"?", rest = u"?";
    bool ok = !c.success;
    ExtractStrInBetweenEx(c.s1, c.s2, c.e1, c.e2, c.text, c.ignoreCase, c.backward, startTag, endTag, between,
                          rest, ok);
    EXPECT_EQ(ok, c.success);
    EXPECT_EQ(startTag, c.startTag);
    EXPECT_EQ(endTag, c.endTag);
    EXPECT_EQ(between, c.between);
    EXPECT_EQ(rest, c.rest);
  }
  String between, rest;
  // The short form uses the first marker pair and leaves everything after the first ")" as the
  // rest.
  EXPECT_TRUE(ExtractStrInBetween(u"(", u"", u")", u"", u"f(x)(y)", false, between, rest));
  EXPECT_EQ(between, u"x");
  EXPECT_EQ(rest, u"(y)");
}

}  // namespace
}  // namespace hv
