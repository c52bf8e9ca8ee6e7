// Word and phrase statistics.

#include "base/UvrSysStrPhrases.h"

#include "base/UvrStrLists.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace hv {

namespace {

// Appended to a word that punctuation followed, to hold a phrase boundary. '!' is itself a word
// separator, so no word can end in one of its own.
constexpr Char kPhraseEndMark = u'!';

bool IsOneOf(Char c, StringView set) { return set.find(c) != StringView::npos; }

// Blanks and control characters end a word without ending a phrase; NUL is none of them.
bool IsBlankSep(Char c) { return c >= 0x01 && c <= 0x20; }

// The apostrophe is not listed, so "don't" stays one word.
bool IsWordSep(Char c) { return IsBlankSep(c) || IsOneOf(c, u"\"!,-.:;?#()+/=@[\\]_{|}~"); }

// Dashes, closing quotes and ellipses that may stand between words but never start one.
bool IsSkippedBeforeWord(Char c) { return IsWordSep(c) || c == 0x2013 || c == 0x2019 || c == 0x2026; }

// Separators that stay inside a number: 1,5 and 12:30 and 3.14 are one word each.
bool IsNumberJoiner(Char c) { return IsOneOf(c, u",-.:/*+="); }

bool IsAsciiDigit(Char c) { return c >= u'0' && c <= u'9'; }

bool HasMark(const String& word) { return !word.empty() && word.back() == kPhraseEndMark; }

String WithoutMark(const String& word) { return HasMark(word) ? word.substr(0, word.size() - 1) : word; }

// The words of the text in order, those followed by punctuation carrying the phrase-end mark.
TvrDynStringArray CutIntoWords(const String& text) {
  // For example, "Hi, 1,5 ok." gives "Hi!", "1,5" and "ok!". The comma after "Hi" is followed by a
  // blank, so it ends the word and marks it. The comma in "1,5" is followed by a digit and stays
  // inside the word.
  TvrDynStringArray words;
  const size_t n = text.size();
  size_t i = 0;
  for (;;) {
    while (i < n && IsSkippedBeforeWord(text[i])) ++i;
    if (i >= n) break;
    const size_t start = i;
    while (i < n) {
      const Char c = text[i];
      // A joiner is kept when a digit follows it, whatever precedes it, so "a-1" is one word too.
      if (!IsWordSep(c) || (IsNumberJoiner(c) && i + 1 < n && IsAsciiDigit(text[i + 1]))) {
        ++i;
        continue;
      }
      break;
    }
    String word = text.substr(start, i - start);
    // Only the one separator that ended the word is consumed here; any further separators are
    // skipped at the top of the loop. A word ended by the end of the text gets no mark.
    if (i < n && !IsBlankSep(text[i])) {
      word += kPhraseEndMark;
      ++i;
    }
    words.push_back(std::move(word));
  }
  return words;
}

TvrSplitIntoWordsPhrases* StatsAt(const TStrings& list, Integer index) {
  return static_cast<TvrSplitIntoWordsPhrases*>(list.GetObject(index));
}

// The statistics object of APhrase in the sorted list, added with zero counts when new.
TvrSplitIntoWordsPhrases* FindOrAddPhrase(TStringList& list, const String& APhrase) {
  // Find gives the insertion point when the phrase is absent, so inserting there keeps the sorted
  // list in order. The list takes the new object.
  Integer index = 0;
  if (list.Find(APhrase, index)) return StatsAt(list, index);
  auto* stats = new TvrSplitIntoWordsPhrases;
  list.InsertItem(index, APhrase, stats);
  return stats;
}

std::unique_ptr<TvrSplitIntoWordsPhrases_Type> MakeType(TvrSplitIntoWordsPhrases_All* AParent,
                                                        Integer AWordCount) {
  auto type = std::make_unique<TvrSplitIntoWordsPhrases_Type>();
  type->Parent = AParent;
  type->PhraseWordCount = AWordCount;
  return type;
}

// The order every report and limit uses: highest weighted count first, ties alphabetical.
void SortedForReport(const TvrSplitIntoWordsPhrases_Type& AType, TStringList& AList) {
  // Arguments ask for high to low, by count, weighted, with ties in ascending alphabetical order.
  AType.GetPhrasesCountSorted(true, true, true, false, AList);
}

}  // namespace

// ---- TvrSplitIntoWordsPhrases_Type ----

TvrSplitIntoWordsPhrases_Type::TvrSplitIntoWordsPhrases_Type()
    : Phrases(std::make_unique<TStringList>(true)) {
  // Case-sensitive, so "Word" and "word" are counted as separate phrases.
  Phrases->SetCaseSensitive(true);
  Phrases->SetDuplicates(dupIgnore);
  Phrases->SetSorted(true);
  Init();
}

TvrSplitIntoWordsPhrases_Type::~TvrSplitIntoWordsPhrases_Type() = default;

// Resets only the owner and the totals; the phrase list is untouched.
void TvrSplitIntoWordsPhrases_Type::Init() {
  Parent = nullptr;
  PhraseWordCount = 0;
  PhraseCountTotal = 0;
  PhraseCountTotalWeighted = 0;
  PhraseCountUnique = 0;
}

// Empties the phrases only. The totals keep their values until CalcStats_SumCounts runs again.
void TvrSplitIntoWordsPhrases_Type::Clear() { Phrases->Clear(); }

// Adds Count and CountWeighted into phrases already held. A new phrase takes the input's object
// when AFreeInputPhrases is set, and otherwise gets a copy. Totals and percentages are not merged;
// CalcStats_SumCounts must run again afterwards.
void TvrSplitIntoWordsPhrases_Type::MergeData(TvrSplitIntoWordsPhrases_Type& AInput, bool AFreeInputPhrases) {
  if (&AInput == this) {
    Debug_ReportError(EvrParamsMisMatchError::StaticClass());
    return;
  }
  TStringList& input = *AInput.Phrases;
  for (Integer i = 0; i < input.Count(); ++i) {
    const String phrase = input.Get(i);
    auto* from = StatsAt(input, i);
    Integer index = 0;
    if (Phrases->Find(phrase, index)) {
      auto* into = StatsAt(*Phrases, index);
      into->Count += from->Count;
      into->CountWeighted += from->CountWeighted;
    } else if (AFreeInputPhrases) {
      input.PutObject(i, nullptr);  // handed over: the input list must not free it
      Phrases->InsertItem(index, phrase, from);
    } else {
      Phrases->InsertItem(index, phrase, new TvrSplitIntoWordsPhrases(*from));
    }
  }
  // Objects that were handed over are null by now, so clearing frees only the ones whose counts
  // were added.
  if (AFreeInputPhrases) input.Clear();
}

// Must run after splitting or merging and before CalcStats_GetPercentages, which reads these
// totals.
void TvrSplitIntoWordsPhrases_Type::CalcStats_SumCounts() {
  PhraseCountTotal = 0;
  PhraseCountTotalWeighted = 0;
  for (Integer i = 0; i < Phrases->Count(); ++i) {
    const auto* stats = StatsAt(*Phrases, i);
    PhraseCountTotal += stats->Count;
    PhraseCountTotalWeighted += stats->CountWeighted;
  }
  PhraseCountUnique = Phrases->Count();
}

void TvrSplitIntoWordsPhrases_Type::CalcStats_GetPercentages() {
  for (Integer i = 0; i < Phrases->Count(); ++i) {
    auto* stats = StatsAt(*Phrases, i);
    // For example, Count 3 of a total of 12 gives 25. A zero total gives 0 rather than a division
    // by zero.
    stats->Percentage = PhraseCountTotal > 0 ? double(stats->Count) / PhraseCountTotal * 100 : 0;
    stats->PercentageWeighted =
        PhraseCountTotalWeighted > 0 ? stats->CountWeighted / PhraseCountTotalWeighted * 100 : 0;
  }
}

// Flags choose the value: count or percentage, each plain or weighted. Phrases are ordered by that
// value, then alphabetically by locale within a group of equal values, and AHighToLowAlpha
// reverses each group. The objects added are this list's own statistics objects.
void TvrSplitIntoWordsPhrases_Type::GetPhrasesCountSorted(bool AGroupHighToLow, bool AGroupByCount,
                                                          bool AGroupByWeight, bool AHighToLowAlpha,
                                                          TStrings& AIntoStrListRef) const {
  AIntoStrListRef.Clear();
  // A sorted target would reorder the entries as they are added.
  if (auto* list = dynamic_cast<TStringList*>(&AIntoStrListRef)) list->SetSorted(false);

  // Values count to four decimals, as the fixed-width text keys of the stored form did: phrases
  // whose values agree there form one group.
  const TFormatSettings& fs = LibFormatSettings();
  struct Entry {
    double value;
    Integer index;
  };
  std::vector<Entry> entries;
  entries.reserve(size_t(Phrases->Count()));
  for (Integer i = 0; i < Phrases->Count(); ++i) {
    const auto* stats = StatsAt(*Phrases, i);
    const double raw = AGroupByCount ? (AGroupByWeight ? stats->CountWeighted : double(stats->Count))
                                     : (AGroupByWeight ? stats->PercentageWeighted : stats->Percentage);
    // For example, 1.23456 becomes 1.2346, while 1.00001 and 1.00004 both become 1.0000 and share
    // a group. If the text does not parse back, the raw value is kept.
    entries.push_back({StrToFloatDef(FormatFloat(u"0.0000", raw, fs), raw, fs), i});
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return AGroupHighToLow ? a.value > b.value : a.value < b.value;
  });

  for (size_t first = 0; first < entries.size();) {
    size_t last = first + 1;  // a value that is no number equals nothing, not even itself
    while (last < entries.size() && entries[last].value == entries[first].value) ++last;
    std::vector<Integer> group;
    for (size_t k = first; k < last; ++k) group.push_back(entries[k].index);
    std::stable_sort(group.begin(), group.end(), [&](Integer a, Integer b) {
      return CompareTextLocale(Phrases->Get(a), Phrases->Get(b)) < 0;
    });
    if (AHighToLowAlpha) std::reverse(group.begin(), group.end());
    for (Integer index : group) AIntoStrListRef.AddObject(Phrases->Get(index), Phrases->GetObject(index));
    first = last;
  }
}

// Keeps the first AValue phrases in report order and deletes the rest; a negative AValue is
// reported and counts as 0. The totals are left as they were.
void TvrSplitIntoWordsPhrases_Type::LimitResultsMax(Integer AValue) {
  if (AValue < 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    AValue = 0;
  }
  if (Phrases->Count() <= AValue) return;
  TStringList sorted;
  SortedForReport(*this, sorted);
  std::unordered_set<const TObject*> kept;
  // Each phrase has its own statistics object, so the pointer identifies the phrase.
  for (Integer i = 0; i < AValue; ++i) kept.insert(sorted.GetObject(i));
  Phrases->BeginUpdate();
  for (Integer i = Phrases->Count() - 1; i >= 0; --i)
    if (!kept.count(Phrases->GetObject(i))) Phrases->Delete(i);
  Phrases->EndUpdate();
}

// Splits the phrases, in report order, into words and removes duplicates. The cap counts only the
// words kept, and a minimum of 0 or 1 filters nothing.
TvrDynStringArray TvrSplitIntoWordsPhrases_Type::GetUniqueKeywordsAsArr(
    Integer AMinCharsCountZeroIfNoMin, Integer AMaxKeywordsCountZeroIfNoMax) const {
  TStringList sorted;
  SortedForReport(*this, sorted);
  TStringList words;
  for (Integer i = 0; i < sorted.Count(); ++i)
    for (const String& word : SplitStrToDynStrArr(sorted.Get(i), u" ", false))
      if (!word.empty()) words.Add(word);
  RemoveDuplicatesInStrList(words);

  TvrDynStringArray result;
  for (Integer i = 0; i < words.Count(); ++i) {
    if (AMaxKeywordsCountZeroIfNoMax > 0 && Integer(result.size()) >= AMaxKeywordsCountZeroIfNoMax) break;
    String word = words.Get(i);
    if (AMinCharsCountZeroIfNoMin > 1 && GetStrLenChars(word) < AMinCharsCountZeroIfNoMin) continue;
    result.push_back(std::move(word));
  }
  return result;
}

String TvrSplitIntoWordsPhrases_Type::GetUniqueKeywordsAsStr(const String& ASep,
                                                             Integer AMinCharsCountZeroIfNoMin,
                                                             Integer AMaxKeywordsCountZeroIfNoMax) const {
  return JoinDynStrArr(GetUniqueKeywordsAsArr(AMinCharsCountZeroIfNoMin, AMaxKeywordsCountZeroIfNoMax), ASep,
                       false);
}

// ---- TvrSplitIntoWordsPhrases_All ----

TvrSplitIntoWordsPhrases_All::TvrSplitIntoWordsPhrases_All() { Init(); }

TvrSplitIntoWordsPhrases_All::~TvrSplitIntoWordsPhrases_All() { ClearTotal(); }

// A weight of 1.0 makes CountWeighted equal Count unless the caller changes it.
void TvrSplitIntoWordsPhrases_All::Init() {
  MinWordCount = 0;
  MaxWordCount = 0;
  PhraseTypes.clear();
  PhraseBuffers.clear();
  PhraseWeight = 1.0;
  WordCountTotal = 0;
  WordCountTotalWeighted = 0;
  StopWordsMode = TvrxStopWordsMode::swm__PhraseEndMarker;
}

// The word-count range stays, but with no types TypeOfWordCount answers nullptr for any count.
void TvrSplitIntoWordsPhrases_All::ClearTotal() { PhraseTypes.clear(); }

// Makes one type, and one buffer of k strings, for each word count k from min to max. For example,
// 2..4 gives three types at indices 0, 1 and 2. Bad bounds are reported and clamped.
void TvrSplitIntoWordsPhrases_All::InitTypes(Integer AMinWordCount, Integer AMaxWordCount,
                                             TvrxStopWordsMode AStopWordsMode) {
  if (AMinWordCount <= 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    AMinWordCount = 1;
  }
  if (AMaxWordCount <= 0) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    AMaxWordCount = 1;
  }
  if (AMaxWordCount < AMinWordCount) {
    Debug_ReportError(EvrParamsOutOfValidRangeError::StaticClass());
    AMaxWordCount = AMinWordCount;
  }
  MinWordCount = AMinWordCount;
  MaxWordCount = AMaxWordCount;
  PhraseTypes.clear();
  PhraseBuffers.clear();
  for (Integer k = MinWordCount; k <= MaxWordCount; ++k) {
    PhraseTypes.push_back(MakeType(this, k));
    PhraseBuffers.emplace_back(size_t(k));
  }
  StopWordsMode = AStopWordsMode;
}

// Types are stored at AWordCount - MinWordCount; with a minimum of 2, a count of 3 is at index 1.
TvrSplitIntoWordsPhrases_Type* TvrSplitIntoWordsPhrases_All::TypeOfWordCount(Integer AWordCount) const {
  if (PhraseTypes.empty() || AWordCount < MinWordCount || AWordCount > MaxWordCount) return nullptr;
  return PhraseTypes[size_t(AWordCount - MinWordCount)].get();
}

void TvrSplitIntoWordsPhrases_All::CalcStats_SumCounts() {
  for (auto& type : PhraseTypes) type->CalcStats_SumCounts();
}

void TvrSplitIntoWordsPhrases_All::CalcStats_GetPercentages() {
  for (auto& type : PhraseTypes) type->CalcStats_GetPercentages();
}

// Widens this object's range to cover the input's, then merges each input type into the type of
// the same word count. For example, 2..3 merged with 1..4 becomes 1..4, with the types for 2 and 3
// moved across.
void TvrSplitIntoWordsPhrases_All::MergeData(TvrSplitIntoWordsPhrases_All& AInput, bool AFreeInputPhrases) {
  if (&AInput == this) {
    Debug_ReportError(EvrParamsMisMatchError::StaticClass());
    return;
  }
  if (!AInput.PhraseTypes.empty()) {
    const Integer newMin =
        PhraseTypes.empty() ? AInput.MinWordCount : std::min(MinWordCount, AInput.MinWordCount);
    const Integer newMax =
        PhraseTypes.empty() ? AInput.MaxWordCount : std::max(MaxWordCount, AInput.MaxWordCount);
    if (PhraseTypes.empty() || newMin != MinWordCount || newMax != MaxWordCount) {
      std::vector<std::unique_ptr<TvrSplitIntoWordsPhrases_Type>> types;
      TvrDynTypeStringStringArray buffers;
      for (Integer k = newMin; k <= newMax; ++k) {
        // TypeOfWordCount and the index still use the old range here. MinWordCount and
        // MaxWordCount change only after the loop.
        if (TypeOfWordCount(k) != nullptr) {
          types.push_back(std::move(PhraseTypes[size_t(k - MinWordCount)]));
          buffers.push_back(std::move(PhraseBuffers[size_t(k - MinWordCount)]));
        } else {
          types.push_back(MakeType(this, k));
          buffers.emplace_back(size_t(k));
        }
      }
      PhraseTypes = std::move(types);
      PhraseBuffers = std::move(buffers);
      MinWordCount = newMin;
      MaxWordCount = newMax;
    }
    for (auto& type : AInput.PhraseTypes)
      TypeOfWordCount(type->PhraseWordCount)->MergeData(*type, AFreeInputPhrases);
  }
  // Word totals are added even when the input holds no types.
  WordCountTotal += AInput.WordCountTotal;
  WordCountTotalWeighted += AInput.WordCountTotalWeighted;
}

// Splits APhrase into a probe that has this object's range, then sums the stored weights of the
// probe's phrases. The sum is divided by the weighted totals of the lengths the probe produced;
// for example, weight 2 out of a total of 10 gives 20. This needs CalcStats_SumCounts to have run.
// Each distinct phrase counts once, however often it repeats.
TvrCalcScoreForPhrase TvrSplitIntoWordsPhrases_All::CalcScoreForPhrase(
    const String& APhrase, const TvrDynStringArray& AStopWords) const {
  TvrSplitIntoWordsPhrases_All probe;
  probe.InitTypes(MinWordCount, MaxWordCount, TvrxStopWordsMode::swm__PhraseEndMarker);
  SplitTextIntoWordsPhrases(TrimStr(APhrase), AStopWords, probe);

  TvrCalcScoreForPhrase score;
  double total = 0;
  for (const auto& probeType : probe.PhraseTypes) {
    const TvrSplitIntoWordsPhrases_Type* own = TypeOfWordCount(probeType->PhraseWordCount);
    if (own == nullptr) continue;
    const TStringList& phrases = *probeType->Phrases;
    for (Integer i = 0; i < phrases.Count(); ++i) {
      Integer index = 0;
      if (own->Phrases->Find(phrases.Get(i), index))
        score.MergedWeight += StatsAt(*own->Phrases, index)->CountWeighted;
    }
    if (phrases.Count() > 0) total += own->PhraseCountTotalWeighted;
  }
  // When no phrase is found, or the totals are zero, the answer is a default score.
  if (score.MergedWeight <= 0 || total <= 0) return {};
  score.MergedPercentage = score.MergedWeight / total * 100;
  return score;
}

// Phrases appear in the list's case-sensitive sorted order, not in report order, and types without
// phrases are left out.
String TvrSplitIntoWordsPhrases_All::GetPhrasesRawAsStr(const String& ASepBetweenPhrase,
                                                        const String& ASepBetweenGroup) const {
  TvrDynStringArray groups;
  for (const auto& type : PhraseTypes) {
    if (type->Phrases->Count() == 0) continue;
    String group;
    for (Integer i = 0; i < type->Phrases->Count(); ++i) {
      if (i > 0) group += ASepBetweenPhrase;
      group += type->Phrases->Get(i);
    }
    groups.push_back(std::move(group));
  }
  String result;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) result += ASepBetweenGroup;
    result += groups[g];
  }
  return TrimStr(result);
}

// Up to AResultCountFromEachGroup phrases of each type in report order, each optionally followed
// by its weighted count in brackets. A group separator follows each type except the last,
// including empty ones, and the trim drops those at the ends.
String TvrSplitIntoWordsPhrases_All::GetPhrasesExtAsStr(const String& AExtDataCapWeight,
                                                        const String& ASepBetweenPhrase,
                                                        const String& ASepBetweenGroup,
                                                        const String& AFormatStr,
                                                        Integer AResultCountFromEachGroup) const {
  const TFormatSettings& fs = LibFormatSettings();
  String result;
  for (size_t t = 0; t < PhraseTypes.size(); ++t) {
    TStringList sorted;
    SortedForReport(*PhraseTypes[t], sorted);
    Integer count = sorted.Count();
    if (AResultCountFromEachGroup > 0) count = std::min(count, AResultCountFromEachGroup);
    for (Integer i = 0; i < count; ++i) {
      if (i > 0) result += ASepBetweenPhrase;
      result += TrimStr(sorted.Get(i));
      if (!AExtDataCapWeight.empty())
        result += u" [" + AExtDataCapWeight + u"=" +
                  FormatFloat(AFormatStr, StatsAt(sorted, i)->CountWeighted, fs) + u"]";
    }
    if (t + 1 < PhraseTypes.size()) result += ASepBetweenGroup;
  }
  return TrimStr(result);
}

// Uses only the type with the fewest words. Each character of a phrase is repeated as often as its
// rounded weight, with a surrogate pair kept whole, so "ab" with weight 2 gives "aabb". A negative
// or too large AIterEnd takes all phrases.
String TvrSplitIntoWordsPhrases_All::GetPhrasesExtAsVisual(Integer AIterEnd, bool AIncludeSeps) const {
  if (PhraseTypes.empty()) return {};
  TStringList sorted;
  SortedForReport(*PhraseTypes.front(), sorted);
  const Integer last = (AIterEnd < 0 || AIterEnd >= sorted.Count()) ? sorted.Count() - 1 : AIterEnd;
  const String breaks = u"\n\n\n";
  String result;
  for (Integer i = 0; i <= last; ++i) {
    // Three line breaks come before the first phrase, and breaks, six blanks and breaks come
    // between phrases.
    if (AIncludeSeps) result += i == 0 ? breaks : breaks + u"      " + breaks;
    const double weight = StatsAt(sorted, i)->CountWeighted;
    const Int64 repeat = weight > 0 ? Round(weight) : 0;
    const String phrase = sorted.Get(i);
    for (size_t p = 0; p < phrase.size();) {
      const size_t len =
          (IsHighSurrogate(phrase[p]) && p + 1 < phrase.size() && IsLowSurrogate(phrase[p + 1])) ? 2 : 1;
      for (Int64 r = 0; r < repeat; ++r) result.append(phrase, p, len);
      p += len;
    }
  }
  if (AIncludeSeps && last >= 0) result += breaks;
  return result;
}

// ---- The tokenizer ----

void SplitTextIntoWordsPhrases(const String& AText, const TvrDynStringArray& AStopWords,
                               TvrSplitIntoWordsPhrases_All& AStats) {
  // The word is lower-cased before the lookup and the set is not, so only stop words given in
  // lower case can ever match.
  const std::unordered_set<String> stopWords(AStopWords.begin(), AStopWords.end());
  const bool haveStopWords = !stopWords.empty();
  auto isStopWord = [&](const String& bareWord) { return stopWords.count(LowerCaseStr(bareWord)) > 0; };

  TvrDynStringArray words;
  // In swm__Removed mode a stop word is dropped, and its phrase-end mark moves to the word before.
  // For example, "big the. dogs" keeps "big!" and "dogs", so "big dogs" is never formed.
  for (String& word : CutIntoWords(AText)) {
    if (haveStopWords && AStats.StopWordsMode == TvrxStopWordsMode::swm__Removed &&
        isStopWord(WithoutMark(word))) {
      if (HasMark(word) && !words.empty() && !HasMark(words.back())) words.back() += kPhraseEndMark;
      continue;
    }
    words.push_back(std::move(word));
  }
  if (words.empty()) return;

  const size_t n = words.size();
  std::vector<uint8_t> marked(n), stop(n);
  for (size_t i = 0; i < n; ++i) {
    marked[i] = HasMark(words[i]);
    if (marked[i]) words[i].pop_back();
    stop[i] = haveStopWords && isStopWord(words[i]);
  }
  // In swm__PhraseEndMarker mode stop words stay among the words, but no phrase that holds one is
  // counted.
  const bool phrasesSkipStopWords =
      haveStopWords && AStats.StopWordsMode == TvrxStopWordsMode::swm__PhraseEndMarker;

  // Each word in turn ends phrases of every length in range, from the last word backwards. A mark
  // is allowed only on the final word, so with "a b! c", "a b" is counted but "b c" is not.
  for (size_t i = n; i-- > 0;) {
    for (Integer k = std::max(AStats.MinWordCount, 1); k <= AStats.MaxWordCount; ++k) {
      TvrSplitIntoWordsPhrases_Type* type = AStats.TypeOfWordCount(k);
      // Too few words before this one for a phrase of k words.
      if (type == nullptr || size_t(k) > i + 1) continue;
      const size_t first = i + 1 - size_t(k);
      bool ok = true;
      for (size_t j = first; j <= i && ok; ++j) {
        if (j < i && marked[j]) ok = false;
        if (phrasesSkipStopWords && stop[j]) ok = false;
      }
      if (!ok) continue;
      // The buffer of k strings is reused for each phrase, so no new array is made per phrase.
      TvrDynStringArray& buffer = AStats.PhraseBuffers[size_t(k - AStats.MinWordCount)];
      buffer.assign(words.begin() + ptrdiff_t(first), words.begin() + ptrdiff_t(i) + 1);
      String phrase = buffer.front();
      for (size_t j = 1; j < buffer.size(); ++j) phrase += u' ' + buffer[j];
      auto* stats = FindOrAddPhrase(*type->Phrases, phrase);
      stats->Count += 1;
      stats->CountWeighted += AStats.PhraseWeight;
    }
  }

  // These totals are set from this text alone, while phrase counts add to what the lists already
  // hold. An empty text returns earlier and leaves them as they were.
  const Integer counted = Integer(std::count(stop.begin(), stop.end(), uint8_t(0)));
  AStats.WordCountTotal = counted;
  AStats.WordCountTotalWeighted = counted * AStats.PhraseWeight;
}

}  // namespace hv
