/*
 * Tests for splitting text into word phrases. `InitTypes` builds one phrase type per word count
 * from the lower to the upper bound. `SplitTextIntoWordsPhrases` adds each text's phrases to those
 * types, and each occurrence counts with the `PhraseWeight` set before that call. The tests call
 * `CalcStats_SumCounts` before `CalcStats_GetPercentages`, and both before reading totals,
 * percentages, scores or limits. The helpers turn the phrase lists and the sorted outputs into
 * plain string arrays, so whole results can be compared in one check.
 */
#include "base/UvrSysStrPhrases.h"

#include "base/UvrSysStr.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace hv {
namespace {

using Arr = TvrDynStringArray;

// "phrase=count" for every phrase of the type, in list order.
Arr Listed(const TvrSplitIntoWordsPhrases_Type& type) {
  Arr out;
  for (Integer i = 0; i < type.Phrases->Count(); ++i) {
    // Each list entry carries a `TvrSplitIntoWordsPhrases` object, and its `Count` is the
    // unweighted number of occurrences.
    const auto* s = static_cast<const TvrSplitIntoWordsPhrases*>(type.Phrases->GetObject(i));
    out.push_back(type.Phrases->Get(i) + u"=" + IntToStr(s->Count));
  }
  return out;
}

// Copies only the strings and drops the attached objects, so a sorted output compares as an array
// in its own order.
Arr Lines(const TStrings& list) {
  Arr out;
  for (Integer i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

// The phrases of each word count of `text`, joined "|" per word count.
Arr PhrasesOf(const String& text, Integer minWords, Integer maxWords, const Arr& stopWords = {},
              TvrxStopWordsMode mode = TvrxStopWordsMode::swm__PhraseEndMarker) {
  TvrSplitIntoWordsPhrases_All all;
  all.InitTypes(minWords, maxWords, mode);
  SplitTextIntoWordsPhrases(text, stopWords, all);
  Arr out;
  // There is one entry per phrase type, starting at `minWords`. A type with no phrases joins to
  // "", so a case expecting no two-word phrases compares against an empty string.
  for (const auto& type : all.PhraseTypes) out.push_back(JoinDynStrArr(Listed(*type), u"|", false));
  return out;
}

TEST(WordPhrases, RedApplesOverOneAndTwoWords) {
  TvrSplitIntoWordsPhrases_All all;
  all.InitTypes(1, 2, TvrxStopWordsMode::swm__PhraseEndMarker);
  SplitTextIntoWordsPhrases(u"Red apples, red apples.", {}, all);
  ASSERT_EQ(all.PhraseTypes.size(), 2u);
  // Case-sensitive sorted lists: lower case before upper case of the same letter.
  EXPECT_EQ(Listed(*all.PhraseTypes[0]), (Arr{u"apples=2", u"red=1", u"Red=1"}));
  // The comma ends a phrase: no "apples red".
  EXPECT_EQ(Listed(*all.PhraseTypes[1]), (Arr{u"red apples=1", u"Red apples=1"}));
  // With the default weight each word adds 1, so the weighted total equals the plain count of 4.
  EXPECT_EQ(all.WordCountTotal, 4);
  EXPECT_DOUBLE_EQ(all.WordCountTotalWeighted, 4.0);
}

TEST(WordPhrases, WordBoundariesAndPhraseEnds) {
  // Two-word phrases show where a phrase-end mark fell.
  struct Case {
    const char* label;
    String text;
    Arr oneWord;
    String twoWords;
  } cases[] = {
      {"number with dot", u"3.14", {u"3.14=1"}, u""},
      {"numbers with comma, colon, slash",
       u"1,5 at 12:30 on 1/2",
       {},
       u"1,5 at=1|12:30 on=1|at 12:30=1|on 1/2=1"},
      {"mark before blank", u"a; b", {u"a=1", u"b=1"}, u""},
      {"blank before punctuation", u"a ; b", {u"a=1", u"b=1"}, u"a b=1"},
      {"hyphen before a letter splits", u"x-ray", {u"ray=1", u"x=1"}, u""},
      {"dash and ellipsis skipped before words", u"\u2013a \u2026b", {u"a=1", u"b=1"}, u"a b=1"},
      {"dash and apostrophe inside words",
       u"a\u2013b don't",
       {u"a\u2013b=1", u"don't=1"},
       u"a\u2013b don't=1"},
      {"tab and line break do not end phrases", u"a\tb\r\nc", {}, u"a b=1|b c=1"},
      {"punctuation runs", u"a!?) (b", {u"a=1", u"b=1"}, u""},
      {"no words", u" ,.;- ", {}, u""},
      {"a NUL character is no separator",
       String(u"a\0b c", 5),
       {String(u"a\0b=1", 5), u"c=1"},
       String(u"a\0b c=1", 7)},
  };
  // An empty `oneWord` leaves the one-word list unchecked; the numbers case has its full list
  // checked after the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Arr got = PhrasesOf(c.text, 1, 2);
    if (!c.oneWord.empty()) {
      EXPECT_EQ(got[0], JoinDynStrArr(c.oneWord, u"|", false));
    }
    EXPECT_EQ(got[1], c.twoWords);
  }
  // The sort follows character codes: "1,5" comes before "1/2" and "12:30" because ',' (0x2C) <
  // '/' (0x2F) < '2' (0x32), and all digits come before letters.
  EXPECT_EQ(PhrasesOf(u"1,5 at 12:30 on 1/2", 1, 1)[0], u"1,5=1|1/2=1|12:30=1|at=1|on=1");
}

TEST(WordPhrases, StopWords) {
  const Arr stop = {u"the", u"of"};
  // Marker mode: stop words are counted nowhere and break phrases, but do not move marks.
  TvrSplitIntoWordsPhrases_All marker;
  marker.InitTypes(1, 2, TvrxStopWordsMode::swm__PhraseEndMarker);
  // "The" is dropped although the stop list holds "the", so matching stop words ignores case. "of"
  // leaves "cat" and "Rome" with no two-word phrase between them.
  SplitTextIntoWordsPhrases(u"The cat of Rome", stop, marker);
  EXPECT_EQ(Listed(*marker.PhraseTypes[0]), (Arr{u"cat=1", u"Rome=1"}));
  EXPECT_TRUE(Listed(*marker.PhraseTypes[1]).empty());
  EXPECT_EQ(marker.WordCountTotal, 2);

  // Removed mode: stop words vanish and the words around them join ...
  EXPECT_EQ(PhrasesOf(u"cat of dog", 2, 2, stop, TvrxStopWordsMode::swm__Removed), (Arr{u"cat dog=1"}));
  // ... but a removed word's mark passes to the word before it.
  EXPECT_EQ(PhrasesOf(u"cat of the. dog", 2, 2, stop, TvrxStopWordsMode::swm__Removed), (Arr{u""}));
  // A mark with no kept word before it is dropped.
  EXPECT_EQ(PhrasesOf(u"The. cat dog", 2, 2, stop, TvrxStopWordsMode::swm__Removed), (Arr{u"cat dog=1"}));
}

TEST(WordPhrases, InitTypesLimits) {
  struct Case {
    Integer min, max, wantMin, wantMax;
  } cases[] = {{0, 0, 1, 1}, {3, 2, 3, 3}, {-5, 2, 1, 2}, {2, 4, 2, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    TvrSplitIntoWordsPhrases_All all;
    all.InitTypes(c.min, c.max, TvrxStopWordsMode::swm__Removed);
    EXPECT_EQ(all.MinWordCount, c.wantMin);
    EXPECT_EQ(all.MaxWordCount, c.wantMax);
    ASSERT_EQ(Integer(all.PhraseTypes.size()), c.wantMax - c.wantMin + 1);
    for (Integer k = c.wantMin; k <= c.wantMax; ++k) {
      EXPECT_EQ(all.PhraseTypes[size_t(k - c.wantMin)]->PhraseWordCount, k);
      EXPECT_EQ(all.PhraseTypes[size_t(k - c.wantMin)]->Parent, &all);
      // Each type's buffer holds one slot per word of its phrase.
      EXPECT_EQ(Integer(all.PhraseBuffers[size_t(k - c.wantMin)].size()), k);
    }
    EXPECT_EQ(all.StopWordsMode, TvrxStopWordsMode::swm__Removed);
  }
}

TEST(WordPhrases, WeightsTotalsAndPercentages) {
  TvrSplitIntoWordsPhrases_All all;
  all.InitTypes(1, 1, TvrxStopWordsMode::swm__PhraseEndMarker);
  all.CalcStats_SumCounts();
  // Both calls on an empty type leave the totals at zero.
  all.CalcStats_GetPercentages();  // nothing counted: nothing to divide
  EXPECT_EQ(all.PhraseTypes[0]->PhraseCountTotal, 0);

  // "a" counts 2×2.5 = 5 and "b" counts 2.5 + 1 = 3.5, so the weighted total is 8.5 over 4
  // occurrences.
  all.PhraseWeight = 2.5;
  SplitTextIntoWordsPhrases(u"a a b", {}, all);
  all.PhraseWeight = 1;
  SplitTextIntoWordsPhrases(u"b", {}, all);
  all.CalcStats_SumCounts();
  all.CalcStats_GetPercentages();
  const auto& type = *all.PhraseTypes[0];
  EXPECT_EQ(type.PhraseCountTotal, 4);
  EXPECT_DOUBLE_EQ(type.PhraseCountTotalWeighted, 8.5);
  EXPECT_EQ(type.PhraseCountUnique, 2);
  // Index 0 is "a" because the list is sorted.
  const auto* a = static_cast<TvrSplitIntoWordsPhrases*>(type.Phrases->GetObject(0));
  EXPECT_DOUBLE_EQ(a->CountWeighted, 5.0);
  EXPECT_DOUBLE_EQ(a->Percentage, 50.0);
  EXPECT_DOUBLE_EQ(a->PercentageWeighted, 5.0 / 8.5 * 100);
  // Word totals describe the last text only.
  EXPECT_EQ(all.WordCountTotal, 1);
  EXPECT_DOUBLE_EQ(all.WordCountTotalWeighted, 1.0);

  // Zero-weight occurrences still count, but leave weighted percentages at 0.
  TvrSplitIntoWordsPhrases_All zero;
  zero.InitTypes(1, 1, TvrxStopWordsMode::swm__PhraseEndMarker);
  zero.PhraseWeight = 0;
  SplitTextIntoWordsPhrases(u"x", {}, zero);
  zero.CalcStats_SumCounts();
  zero.CalcStats_GetPercentages();
  const auto* x = static_cast<TvrSplitIntoWordsPhrases*>(zero.PhraseTypes[0]->Phrases->GetObject(0));
  EXPECT_DOUBLE_EQ(x->Percentage, 100.0);
  EXPECT_DOUBLE_EQ(x->PercentageWeighted, 0.0);

  // A weight that is no number orders nothing, but every phrase is still listed once.
  TvrSplitIntoWordsPhrases_All nan;
  nan.InitTypes(1, 1, TvrxStopWordsMode::swm__PhraseEndMarker);
  nan.PhraseWeight = std::numeric_limits<double>::quiet_NaN();
  SplitTextIntoWordsPhrases(u"x y y", {}, nan);
  TStringList out;
  nan.PhraseTypes[0]->GetPhrasesCountSorted(true, true, true, false, out);
  EXPECT_EQ(out.Count(), 2);
  nan.PhraseTypes[0]->LimitResultsMax(1);
  EXPECT_EQ(nan.PhraseTypes[0]->Phrases->Count(), 1);
}

// One type holding: pear 3 (weight 3), apple 2 (weight 4), Fig 2 (weight 4), kiwi 1 (weight 1).
struct Fruit : testing::Test {
  // The weight of 2 is set after the first text, so only apple and Fig are doubled; the stats are
  // computed so that percentage orderings and reports have their numbers.
  void SetUp() override {
    all.InitTypes(1, 1, TvrxStopWordsMode::swm__PhraseEndMarker);
    SplitTextIntoWordsPhrases(u"pear pear pear kiwi", {}, all);
    all.PhraseWeight = 2;
    SplitTextIntoWordsPhrases(u"apple Fig apple Fig", {}, all);
    all.CalcStats_SumCounts();
    all.CalcStats_GetPercentages();
  }
  TvrSplitIntoWordsPhrases_Type& type() { return *all.PhraseTypes[0]; }
  TvrSplitIntoWordsPhrases_All all;
};

TEST_F(Fruit, SortedByCountOrWeightInGroups) {
  TStringList out;
  // The call resets the sorted flag of `out` so that the order it builds is kept.
  out.SetSorted(true);  // made unsorted by the call
  // By count, highest first: pear 3, then apple and Fig at 2 in list order, then kiwi 1.
  type().GetPhrasesCountSorted(true, true, false, false, out);
  EXPECT_EQ(Lines(out), (Arr{u"pear", u"apple", u"Fig", u"kiwi"}));
  // The output entries point at the type's own phrase objects, not at copies.
  EXPECT_EQ(out.GetObject(0), type().Phrases->GetObject(type().Phrases->IndexOf(u"pear")));
  // By weight, apple and Fig at 4 come before pear at 3.
  type().GetPhrasesCountSorted(true, true, true, false, out);
  EXPECT_EQ(Lines(out), (Arr{u"apple", u"Fig", u"pear", u"kiwi"}));
  // With the fourth flag set, the tie between apple and Fig comes out in reverse list order.
  type().GetPhrasesCountSorted(true, true, true, true, out);
  EXPECT_EQ(Lines(out), (Arr{u"Fig", u"apple", u"pear", u"kiwi"}));
  type().GetPhrasesCountSorted(false, false, true, false, out);  // weighted percentages, low first
  EXPECT_EQ(Lines(out), (Arr{u"kiwi", u"pear", u"apple", u"Fig"}));
}

TEST_F(Fruit, LimitKeepsTheHeaviestTiesAlphabetically) {
  // apple and Fig tie at the top weight of 4; apple comes first alphabetically and is kept.
  type().LimitResultsMax(1);
  EXPECT_EQ(Listed(type()), (Arr{u"apple=2"}));
  type().LimitResultsMax(5);
  // Raising the limit afterwards brings back none of the removed phrases.
  EXPECT_EQ(type().Phrases->Count(), 1);
}

TEST_F(Fruit, Reports) {
  // Raw output keeps list order and uses the first separator between phrases.
  EXPECT_EQ(all.GetPhrasesRawAsStr(u",", u";"), u"apple,Fig,kiwi,pear");
  // The label and the "0.0" format give each phrase its weight in brackets; the limit of 2 keeps
  // the two heaviest.
  EXPECT_EQ(all.GetPhrasesExtAsStr(u"w", u", ", u" / ", u"0.0", 2), u"apple [w=4.0], Fig [w=4.0]");
  // An empty label writes no brackets, and a limit of 0 lists every phrase, heaviest first.
  EXPECT_EQ(all.GetPhrasesExtAsStr(u"", u",", u";", u"", 0), u"apple,Fig,pear,kiwi");
  // Every character is repeated by the phrase's weight, rounded: apple at 4 gives "aaaa", then
  // eight "p", and so on.
  EXPECT_EQ(all.GetPhrasesExtAsVisual(1, false), u"aaaapppppppplllleeeeFFFFiiiigggg");
  EXPECT_EQ(all.GetPhrasesExtAsVisual(1, true),
            u"\n\n\naaaapppppppplllleeee\n\n\n      \n\n\nFFFFiiiigggg\n\n\n");
  EXPECT_EQ(all.GetPhrasesExtAsVisual(-1, false), all.GetPhrasesExtAsVisual(99, false));
  EXPECT_EQ(type().GetUniqueKeywordsAsStr(u" ", 4, 2), u"apple pear");
  EXPECT_EQ(type().GetUniqueKeywordsAsArr(0, 0), (Arr{u"apple", u"Fig", u"pear", u"kiwi"}));

  TvrSplitIntoWordsPhrases_All half;  // 2.5 rounds to the even 2
  half.InitTypes(1, 1, TvrxStopWordsMode::swm__PhraseEndMarker);
  half.PhraseWeight = 2.5;
  SplitTextIntoWordsPhrases(u"ab", {}, half);
  EXPECT_EQ(half.GetPhrasesExtAsVisual(-1, false), u"aabb");

  // The format settings are shared state, so they are saved and restored to keep the German
  // decimal comma ("4,0") out of later tests.
  const TFormatSettings saved = LibFormatSettings();
  SetLibFormatSettings(GermanFormatSettings());
  EXPECT_EQ(all.GetPhrasesExtAsStr(u"w", u",", u";", u"0.0", 1), u"apple [w=4,0]");
  SetLibFormatSettings(saved);
}

TEST(WordPhrases, UniqueKeywordsDropLaterDuplicatesIgnoringCase) {
  TvrSplitIntoWordsPhrases_All all;
  all.InitTypes(2, 2, TvrxStopWordsMode::swm__PhraseEndMarker);
  // The list compares without case first, so "Big cat" precedes "big dog". "big" then repeats
  // "Big" ignoring case and is dropped, leaving Big, cat, dog.
  SplitTextIntoWordsPhrases(u"big dog, Big cat", {}, all);
  EXPECT_EQ(all.PhraseTypes[0]->GetUniqueKeywordsAsArr(0, 0), (Arr{u"Big", u"cat", u"dog"}));
}

TEST(WordPhrases, MergeWidensTheRangeAndSumsCounts) {
  TvrSplitIntoWordsPhrases_All into;
  into.InitTypes(2, 2, TvrxStopWordsMode::swm__PhraseEndMarker);
  SplitTextIntoWordsPhrases(u"a b c", {}, into);
  TvrSplitIntoWordsPhrases_All input;
  input.InitTypes(1, 3, TvrxStopWordsMode::swm__PhraseEndMarker);
  input.PhraseWeight = 2;
  SplitTextIntoWordsPhrases(u"b c d", {}, input);

  // The range widens from 2..2 to the input's 1..3. Word totals add up: 3 + 3 = 6 words and 3 +
  // 3×2 = 9 weighted.
  into.MergeData(input, false);  // copies: the input keeps its phrases
  ASSERT_EQ(into.MinWordCount, 1);
  ASSERT_EQ(into.MaxWordCount, 3);
  ASSERT_EQ(into.PhraseTypes.size(), 3u);
  ASSERT_EQ(into.PhraseBuffers.size(), 3u);
  EXPECT_EQ(Listed(*into.PhraseTypes[0]), (Arr{u"b=1", u"c=1", u"d=1"}));
  EXPECT_EQ(Listed(*into.PhraseTypes[1]), (Arr{u"a b=1", u"b c=2", u"c d=1"}));
  EXPECT_EQ(Listed(*into.PhraseTypes[2]), (Arr{u"b c d=1"}));
  for (Integer k = 1; k <= 3; ++k) {
    EXPECT_EQ(into.TypeOfWordCount(k)->PhraseWordCount, k);
    EXPECT_EQ(into.TypeOfWordCount(k)->Parent, &into);
  }
  EXPECT_EQ(into.WordCountTotal, 6);
  EXPECT_DOUBLE_EQ(into.WordCountTotalWeighted, 9.0);
  EXPECT_EQ(input.PhraseTypes[0]->Phrases->Count(), 3);
  // Clearing the merged type leaves the input's list untouched, which shows the merge copied the
  // phrases.
  into.PhraseTypes[0]->Clear();  // the copies are separate objects
  EXPECT_EQ(Listed(*input.PhraseTypes[0]), (Arr{u"b=1", u"c=1", u"d=1"}));

  into.MergeData(input, true);  // hand-over: the input ends empty, the counts add up
  // "b c" becomes 1 + 1 + 1 = 3 occurrences, weighted 1 + 2 + 2 = 5.
  EXPECT_EQ(Listed(*into.PhraseTypes[1]), (Arr{u"a b=1", u"b c=3", u"c d=2"}));
  const auto* bc = static_cast<TvrSplitIntoWordsPhrases*>(into.PhraseTypes[1]->Phrases->GetObject(1));
  EXPECT_DOUBLE_EQ(bc->CountWeighted, 5.0);
  for (const auto& type : input.PhraseTypes) EXPECT_EQ(type->Phrases->Count(), 0);

  // A text gives the phrase buffers of the widened range their lengths back.
  SplitTextIntoWordsPhrases(u"x y z", {}, into);
  EXPECT_EQ(Listed(*into.PhraseTypes[2]), (Arr{u"b c d=2", u"x y z=1"}));
}

TEST(WordPhrases, ScoreOfAPhrase) {
  TvrSplitIntoWordsPhrases_All all;
  all.InitTypes(1, 2, TvrxStopWordsMode::swm__PhraseEndMarker);
  SplitTextIntoWordsPhrases(u"red apple red pear", {}, all);
  all.CalcStats_SumCounts();
  // 1 word: red 2 + apple 1 of 4; 2 words: "red apple" 1 of 3.
  const TvrCalcScoreForPhrase score = all.CalcScoreForPhrase(u"  red apple ", {});
  EXPECT_DOUBLE_EQ(score.MergedWeight, 4.0);
  EXPECT_DOUBLE_EQ(score.MergedPercentage, 4.0 / 7.0 * 100);
  // A phrase found in no type scores 0 for both weight and percentage.
  const TvrCalcScoreForPhrase none = all.CalcScoreForPhrase(u"plum", {});
  EXPECT_EQ(none.MergedWeight, 0.0);
  EXPECT_EQ(none.MergedPercentage, 0.0);
}

}  // namespace
}  // namespace hv
