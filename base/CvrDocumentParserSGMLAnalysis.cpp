// Keyword density and text length of HTML documents, and the custom document search.

#include "base/CvrDocumentParserSGMLAnalysis.h"

#include "base/CvrDocumentParserSGML.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrPhrases.h"
#include "base/UvrSysStrXPAL.h"

#include <algorithm>
#include <unordered_set>

namespace hv {

namespace {

// Reads a document token by token. Script and style contents are passed over, so their text
// never counts as the page's.
class TTokenWalk {
 public:
  // The document is wrapped in "<>" so that text at its very start and end stands between tags.
  explicit TTokenWalk(const String& ADocument) : FDoc(u"<>" + ADocument + u"<>") {
    TvrSgmlDocReader::InitOnceInDocStr(FDoc.c_str(), T);
    FPos = FDoc.c_str();
  }

  // The next token that has its closer; false at the end.
  bool Next() {
    for (;;) {
      if (FPos == nullptr || *FPos == 0) return false;
      TvrSgmlDocReader::SearchInDocStr_ForElementEx__Any(FDoc.c_str(), FPos, T, {});
      if (T.TagPosStart < 0 || T.TagCharPtr == nullptr) return false;
      FPos = T.TagCharPtr;
      if (!T.TagResult_Close) continue;
      if (IsStart() && !SelfClosed() && (Name() == u"script" || Name() == u"style")) {
        // An unclosed script hides the rest of the document, as it does in a browser.
        if (!SkipPastEnd(Name(), nullptr)) FPos = nullptr;
        continue;
      }
      return true;
    }
  }

  bool IsText() const { return T.TagResult_Kind == odkText; }
  bool IsStart() const { return T.TagResult_Kind == odkTagStart; }
  bool IsEnd() const { return T.TagResult_Kind == odkTagEnd; }
  bool SelfClosed() const { return T.ElementExCloseData.CloKind == cdkTagEnd; }
  // Lower-cased.
  String Name() const {
    return LowerCaseStr(TvrSgmlDocReader::ExtractStrInTag_Name(FDoc.c_str(), T.ElementExNameData));
  }
  String Text() const { return TvrSgmlDocReader::ExtractStrInTag_Text(FDoc.c_str(), T.ElementExTextData); }
  // AKey in lower case; "" when the tag has no such attribute.
  String Attr(StringView AKey) const {
    bool found = false;
    return TvrSgmlDocReader::ExtractStrInTag_AttVal(FDoc.c_str(), T.ElementExAttrData.ResultItemArray, AKey,
                                                    found);
  }

  // Reading goes on after the end tag that pairs with the current start tag; ABetween gets what
  // stands between them. False, and nothing changes, when there is no such end tag.
  bool SkipPastEnd(StringView AName, String* ABetween) {
    // The search reads the same tokens as the walk, to the end of the document: once it finds no
    // end tag, none lies further on either, and searching again for every later start tag would
    // make a document of many unclosed ones quadratic.
    const String name(AName);
    if (FNoEndTagFurtherOn.count(name) > 0) return false;
    const TvrElementExCore end =
        TvrSgmlDocReader::SearchInDocStr_ForElementEx_PairTagEnd(FDoc.c_str(), FPos, AName);
    if (end.TagPosStart < 0 || end.TagResult_Kind != odkTagEnd || end.TagCharPtr == nullptr) {
      FNoEndTagFurtherOn.insert(name);
      return false;
    }
    if (ABetween != nullptr) *ABetween = TvrSgmlDocReader::ExtractStrInDoc_TagsBetween(FDoc.c_str(), T, end);
    FPos = end.TagCharPtr;
    return true;
  }

  TvrElementExCore T;

 private:
  const String FDoc;
  const Char* FPos = nullptr;
  std::unordered_set<String> FNoEndTagFurtherOn;
};

bool IsImageTag(const String& AName) { return AName == u"img" || AName == u"image"; }

// Character references are decoded piece by piece, after tokenizing, so that escaped markup in
// text ("&lt;script&gt;") stays text.
String DecodeRefs(const String& AText, TvrxCharset ACharset) {
  return TvrSgmlDocUtilities::PatchInText_HTML__Convert__ToChars(AText, ACharset, true, true, true, true,
                                                                 true);
}

enum class TTextKind : uint8_t {
  Title,
  Normal,
  Anchor,
  Heading,
  ImgAlt,
  AttrTitle,
  MetaKeywords,
  MetaDescription
};

constexpr double kWeightMin = 0.000001;

class TDensity {
 public:
  TDensity(TvrxCharset ACharset, const TvrDynStringArray& AStopWords,
           const TvrHtml_SearchInDoc_TextValues* AOptions, float AValue,
           TvrSplitIntoWordsPhrases_All& AWorking, TvrSplitIntoWordsPhrases_All& AResult)
      : FCharset(ACharset),
        FStopWords(AStopWords),
        FOptions(AOptions),
        FValue(AValue),
        FWorking(AWorking),
        FResult(AResult) {}

  void Add(const String& AText, TTextKind AKind, Integer AHeadingLevel = 0) {
    const String text =
        LowerCaseStr(TrimStr(NormalizeSpacesInStr_ByCharset(DecodeRefs(AText, FCharset), FCharset)));
    if (text.empty()) return;
    double weight = 0;
    if (!WeightOf(AKind, AHeadingLevel, weight)) return;
    FWorking.PhraseWeight = weight;
    // The word totals describe one piece; a piece without words must not hand on the last one's.
    FWorking.WordCountTotal = 0;
    FWorking.WordCountTotalWeighted = 0;
    SplitTextIntoWordsPhrases(text, FStopWords, FWorking);
    FResult.MergeData(FWorking, true);
  }

 private:
  bool WeightOf(TTextKind AKind, Integer AHeadingLevel, double& AWeight) const {
    if (FOptions == nullptr) {
      AWeight = FValue;
      return AWeight >= kWeightMin;
    }
    const TvrHtml_SearchInDoc_TextValues& o = *FOptions;
    switch (AKind) {
      case TTextKind::Title:
        AWeight = o.Val_Title;
        break;
      case TTextKind::Normal:
        AWeight = o.Val_TextNormal;
        break;
      case TTextKind::Anchor:
        AWeight = o.Val_TextAnchors;
        break;
      case TTextKind::ImgAlt:
        AWeight = o.Val_ImgAlt;
        break;
      case TTextKind::AttrTitle:
        AWeight = o.Val_ComAttrTitle;
        break;
      case TTextKind::MetaKeywords:
        AWeight = o.Val_MetaKeywords;
        break;
      case TTextKind::MetaDescription:
        AWeight = o.Val_MetaDescription;
        break;
      case TTextKind::Heading: {
        // h1 weighs Val_TextHeaders, each level below a sixth of the step to normal text less.
        if (o.Val_TextHeaders < kWeightMin) return false;
        const double step = double(o.Val_TextHeaders) - o.Val_TextNormal;
        AWeight = o.Val_TextNormal + step - (AHeadingLevel - 1) * step / 6;
        return true;
      }
    }
    return AWeight >= kWeightMin;
  }

  TvrxCharset FCharset;
  const TvrDynStringArray& FStopWords;
  const TvrHtml_SearchInDoc_TextValues* FOptions;
  float FValue;
  TvrSplitIntoWordsPhrases_All& FWorking;
  TvrSplitIntoWordsPhrases_All& FResult;
};

}  // namespace

void TvrSgmlDocUtilities::AnalyzeHTML_KeywordDensity(const String& ADocument, TvrxCharset ACharset,
                                                     const TvrDynStringArray& AStopWords,
                                                     const TvrHtml_SearchInDoc_TextValues* AOptions_ValuesPtr,
                                                     float AOptions_Value, Integer AMinWords,
                                                     Integer AMaxWords, TvrxStopWordsMode AStopWordsMode,
                                                     TvrSplitIntoWordsPhrases_All& AResult,
                                                     bool AResultReset) {
  if (AResultReset) {
    AResult.ClearTotal();
    AResult.Init();
    AResult.InitTypes(AMinWords, AMaxWords, AStopWordsMode);
  }
  TvrSplitIntoWordsPhrases_All working;
  working.InitTypes(AMinWords, AMaxWords, AStopWordsMode);
  TDensity density(ACharset, AStopWords, AOptions_ValuesPtr, AOptions_Value, working, AResult);

  bool inHead = false;
  bool inLink = false;
  bool heading[7] = {};  // levels 1 to 6
  TTokenWalk walk(ADocument);
  while (walk.Next()) {
    if (walk.IsText()) {
      const Integer level = Integer(std::find(heading + 1, heading + 7, true) - heading);
      if (inLink)
        density.Add(walk.Text(), TTextKind::Anchor);
      else if (level <= 6)
        density.Add(walk.Text(), TTextKind::Heading, level);
      else
        density.Add(walk.Text(), TTextKind::Normal);
      continue;
    }
    if (!walk.IsStart() && !walk.IsEnd()) continue;
    const String name = walk.Name();
    const bool start = walk.IsStart();
    if (inHead && start && name == u"meta") {
      const String metaName = LowerCaseStr(walk.Attr(u"name"));
      if (metaName == u"description")
        density.Add(TrimStr(walk.Attr(u"content")), TTextKind::MetaDescription);
      else if (metaName == u"keywords")
        density.Add(walk.Attr(u"content"), TTextKind::MetaKeywords);
      continue;
    }
    if (inHead && start && name == u"title") {
      String between;
      if (walk.SkipPastEnd(u"title", &between))
        density.Add(Sgml_RemoveInText_Tags(between), TTextKind::Title);
      continue;
    }
    const Integer headingLevel =
        (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') ? name[1] - u'0' : 0;
    if ((start && name == u"body") || (!start && name == u"head")) {
      inHead = false;
    } else if (start && name == u"head") {
      inHead = true;
    } else if (headingLevel > 0) {
      heading[headingLevel] = start;
    } else if (name == u"a") {
      inLink = start;
      if (start) density.Add(walk.Attr(u"title"), TTextKind::AttrTitle);
    } else if (start && IsImageTag(name)) {
      density.Add(walk.Attr(u"alt"), TTextKind::ImgAlt);
      density.Add(walk.Attr(u"title"), TTextKind::AttrTitle);
    } else if (start) {
      density.Add(walk.Attr(u"title"), TTextKind::AttrTitle);
    }
  }

  AResult.CalcStats_SumCounts();
  AResult.CalcStats_GetPercentages();
  if (AOptions_ValuesPtr == nullptr) return;
  const Integer limit = AOptions_ValuesPtr->Val_MaxResultsPerKind;
  if (limit >= 1 && limit <= 9998) {
    for (Integer k = AMinWords; k <= AMaxWords; ++k)
      if (TvrSplitIntoWordsPhrases_Type* type = AResult.TypeOfWordCount(k)) type->LimitResultsMax(limit);
  } else if (limit != 9999) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
  }
}

Integer TvrSgmlDocUtilities::AnalyzeHTML_TextContentCharsLen(const String& ADocument, TvrxCharset ACharset) {
  Integer count = 0;
  const auto add = [&](const String& AText) { count += GetStrLenChars(DecodeRefs(AText, ACharset)); };
  TTokenWalk walk(ADocument);
  while (walk.Next()) {
    if (walk.IsText()) {
      add(walk.Text());
      continue;
    }
    if (!walk.IsStart()) continue;
    const String name = walk.Name();
    if (name == u"meta") {
      const String metaName = LowerCaseStr(walk.Attr(u"name"));
      if (metaName == u"description" || metaName == u"keywords") add(TrimStr(walk.Attr(u"content")));
    } else if (name == u"title") {
      add(walk.Attr(u"title"));
      String between;
      if (walk.SkipPastEnd(u"title", &between)) add(Sgml_RemoveInText_Tags(between));
      continue;
    } else if (IsImageTag(name)) {
      add(walk.Attr(u"alt"));
    }
    add(walk.Attr(u"title"));
  }
  return count;
}

// ---- TvrDocCustomSearch ----

TvrDocCustomSearch::TvrDocCustomSearch(bool ACaseSenstive)
    : F_Custom_Regex(std::make_unique<TvrRegex_PerlRegEx>()) {
  F_Custom_Regex->SetModifierStr(ACaseSenstive ? u"gs" : u"gis");
}

TvrDocCustomSearch::~TvrDocCustomSearch() = default;

void TvrDocCustomSearch::ConfigRegex(const String& ARegexStr, Integer ARegexMatchID) {
  F_Custom_Regex->SetExpression(ARegexStr);
  F_Custom_Regex_MatchID = ARegexMatchID;
}

void TvrDocCustomSearch::RestartRegex() {
  F_Custom_Regex->SetInputString(FDocContent);
  F_Custom_FirstExec = true;
  F_Custom_Offset = -1;
}

void TvrDocCustomSearch::SearchRegex(TObject* Sender) {
  (void)Sender;
  FLastSearchSuccessResult = SearchRegexStep();
}

bool TvrDocCustomSearch::SearchRegexStep() {
  FLastSearchSuccessStrRes.clear();
  TvrRegex_PerlRegEx& regex = *F_Custom_Regex;
  if (regex.Expression().empty()) return false;

  Integer from = 1;
  bool found = false;
  if (F_Custom_FirstExec) {
    F_Custom_FirstExec = false;
    found = regex.ExecStr(FDocContent);
  } else {
    if (F_Custom_Offset < 0) {
      Debug_Checkpoint();
      return false;
    }
    from = F_Custom_Offset;
    found = regex.ExecPos(from);
  }
  if (!found) return false;

  // The next search starts after the collected group. Where that would find this match again
  // (an empty or unset group at its start, a group before it) or not move on, it starts after
  // the match, or one character past its start when the match is empty.
  const Integer matchStart = regex.GetMatchPos(0);
  const auto moveOn = [&](Integer AAfterGroup) {
    if (AAfterGroup > std::max(from, matchStart)) return AAfterGroup;
    const Integer matchLen = regex.GetMatchLen(0);
    // A byte inside a character moves to its end.
    return matchLen > 0 ? matchStart + matchLen : std::max(matchStart, from) + 1;
  };
  String text;
  try {
    text = regex.GetMatch(F_Custom_Regex_MatchID);
  } catch (const Exception&) {
    // The match counts as found; the search moves past it so that it is not found forever.
    F_Custom_Offset = moveOn(0);
    return true;
  }
  try {
    F_Custom_Offset =
        moveOn(regex.GetMatchPos(F_Custom_Regex_MatchID) + regex.GetMatchLen(F_Custom_Regex_MatchID));
  } catch (const Exception&) {
    return false;
  }
  FLastSearchSuccessStrRes = std::move(text);
  return true;
}

String TvrDocCustomSearch::SearchCustom(const TNotifyEvent& ASearchMethod,
                                        TvrDocCustomSearchModeSet ABehavior) {
  String result;
  if (!ASearchMethod) return result;
  FLastSearchSuccessCount = 0;
  for (;;) {
    ASearchMethod(this);
    if (!FLastSearchSuccessResult) break;
    const String& text = FLastSearchSuccessStrRes;
    if (text.empty()) continue;
    ++FLastSearchSuccessCount;
    result += text;
    if (ABehavior.Contains(TvrDocCustomSearchMode::sidcAsText) && text.back() > u' ') result += u' ';
  }
  FLastSearchSuccessResult = FLastSearchSuccessCount > 0;
  return result;
}

}  // namespace hv
