#pragma once
// Word and phrase statistics: a text is cut into words, runs of 1 to n consecutive words
// ("phrases") are counted per word count with a weight per occurrence, turned into percentages,
// merged across texts, sorted and printed. Part of the string unit (included by UvrSysStr.h).
//
// Inside the word list a word followed by punctuation carries a trailing "!" (the phrase-end
// mark): no phrase runs across it, and it never appears in a counted phrase.

#include "base/UvrSysDeclars.h"
#include "base/UvrSysStrXPALTables.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

namespace hv {

class TvrSplitIntoWordsPhrases_All;

// The statistics of one phrase.
class TvrSplitIntoWordsPhrases : public TObject {
 public:
  Integer Count = 0;
  double CountWeighted = 0;
  double Percentage = 0;
  double PercentageWeighted = 0;
};

// The phrases of one word count. `Phrases` is sorted, case-sensitive, without duplicates; each
// line's object is its `TvrSplitIntoWordsPhrases`, owned by the list.
class TvrSplitIntoWordsPhrases_Type : public TObject {
 public:
  TvrSplitIntoWordsPhrases_Type();
  TvrSplitIntoWordsPhrases_Type(const TvrSplitIntoWordsPhrases_Type&) = delete;
  TvrSplitIntoWordsPhrases_Type& operator=(const TvrSplitIntoWordsPhrases_Type&) = delete;
  ~TvrSplitIntoWordsPhrases_Type() override;

  void Init();
  void Clear();

  // Adds AInput's phrases: counts of known phrases are summed, new ones are inserted at their
  // sorted place. With AFreeInputPhrases the new ones take over AInput's objects and AInput ends
  // empty; without, they get copies and AInput stays as it was.
  void MergeData(TvrSplitIntoWordsPhrases_Type& AInput, bool AFreeInputPhrases);

  void CalcStats_SumCounts();
  // Percentages of the totals that CalcStats_SumCounts left; 0 where a total is 0 or less.
  void CalcStats_GetPercentages();

  // Fills AIntoStrListRef (emptied, made unsorted) with the phrases and their objects: grouped
  // by CountWeighted / Count (AGroupByCount) or PercentageWeighted / Percentage, by weight or not
  // (AGroupByWeight), values to four decimals from high to low (AGroupHighToLow) or low to high;
  // each group alphabetical, reversed with AHighToLowAlpha. The objects stay owned by `Phrases`.
  void GetPhrasesCountSorted(bool AGroupHighToLow, bool AGroupByCount, bool AGroupByWeight,
                             bool AHighToLowAlpha, TStrings& AIntoStrListRef) const;
  // Keeps the AValue phrases with the highest weighted counts (ties alphabetically).
  void LimitResultsMax(Integer AValue);
  // The words of the phrases in that order, each once (letter case ignored); limits of 0 mean none.
  TvrDynStringArray GetUniqueKeywordsAsArr(Integer AMinCharsCountZeroIfNoMin,
                                           Integer AMaxKeywordsCountZeroIfNoMax) const;
  String GetUniqueKeywordsAsStr(const String& ASep, Integer AMinCharsCountZeroIfNoMin,
                                Integer AMaxKeywordsCountZeroIfNoMax) const;

  TvrSplitIntoWordsPhrases_All* Parent = nullptr;
  Integer PhraseWordCount = 0;
  Integer PhraseCountTotal = 0;
  double PhraseCountTotalWeighted = 0;
  Integer PhraseCountUnique = 0;
  std::unique_ptr<TStringList> Phrases;
};

struct TvrCalcScoreForPhrase {
  double MergedWeight = 0;
  double MergedPercentage = 0;
};

// The statistics of one or more texts: one phrase type per word count MinWordCount..MaxWordCount.
class TvrSplitIntoWordsPhrases_All : public TObject {
 public:
  TvrSplitIntoWordsPhrases_All();
  TvrSplitIntoWordsPhrases_All(const TvrSplitIntoWordsPhrases_All&) = delete;
  TvrSplitIntoWordsPhrases_All& operator=(const TvrSplitIntoWordsPhrases_All&) = delete;
  ~TvrSplitIntoWordsPhrases_All() override;

  // Range 0..0 without phrase types, weight 1, totals 0, swm__PhraseEndMarker.
  void Init();
  void ClearTotal();
  // Counts of 0 or less are reported and taken as 1; a maximum below the minimum is reported and
  // taken as the minimum.
  void InitTypes(Integer AMinWordCount, Integer AMaxWordCount, TvrxStopWordsMode AStopWordsMode);

  void CalcStats_SumCounts();
  void CalcStats_GetPercentages();
  // Widens the range to cover AInput's, merges each phrase type into the one of the same word
  // count and adds the word totals.
  void MergeData(TvrSplitIntoWordsPhrases_All& AInput, bool AFreeInputPhrases);
  // How strongly APhrase (split as a text) is represented in these statistics.
  TvrCalcScoreForPhrase CalcScoreForPhrase(const String& APhrase, const TvrDynStringArray& AStopWords) const;

  // The phrase type of AWordCount words; nullptr outside the range.
  TvrSplitIntoWordsPhrases_Type* TypeOfWordCount(Integer AWordCount) const;

  String GetPhrasesRawAsStr(const String& ASepBetweenPhrase, const String& ASepBetweenGroup) const;
  // Per phrase type the best phrases (at most AResultCountFromEachGroup when above 0), each with
  // " [cap=weight]" when AExtDataCapWeight is given, the weight formatted by AFormatStr.
  String GetPhrasesExtAsStr(const String& AExtDataCapWeight, const String& ASepBetweenPhrase,
                            const String& ASepBetweenGroup, const String& AFormatStr,
                            Integer AResultCountFromEachGroup) const;
  // The first phrase type's phrases up to index AIterEnd, each character repeated as often as
  // the rounded weighted count: a text whose shape shows the weights.
  String GetPhrasesExtAsVisual(Integer AIterEnd, bool AIncludeSeps) const;

  Integer MinWordCount = 0;
  Integer MaxWordCount = 0;
  TvrDynTypeStringStringArray PhraseBuffers;
  std::vector<std::unique_ptr<TvrSplitIntoWordsPhrases_Type>> PhraseTypes;
  double PhraseWeight = 1.0;
  Integer WordCountTotal = 0;
  double WordCountTotalWeighted = 0;
  TvrxStopWordsMode StopWordsMode = TvrxStopWordsMode::swm__PhraseEndMarker;
};

// Adds the words and phrases of AText to AStats, each occurrence weighing AStats.PhraseWeight.
// AStopWords are given lower-case; empty means none.
void SplitTextIntoWordsPhrases(const String& AText, const TvrDynStringArray& AStopWords,
                               TvrSplitIntoWordsPhrases_All& AStats);

}  // namespace hv
