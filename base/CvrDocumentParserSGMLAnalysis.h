#pragma once
// Analyses of HTML documents: the weights that the keyword density gives text by where it
// stands (TvrSgmlDocUtilities::AnalyzeHTML_KeywordDensity and AnalyzeHTML_TextContentCharsLen,
// declared with the other document utilities), and TvrDocCustomSearch, which collects one group
// of a regular expression, or the results of any search routine, over a document.

#include "base/CvrDocumentParserSGMLUtils.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysStrRegex.h"
#include "base/UvrSysStrXPALTables.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace hv {

// The weight of each kind of text in the keyword density.
struct TvrHtml_SearchInDoc_TextValues {
  float Val_Title = 0;
  float Val_TextNormal = 0;
  float Val_TextHeaders = 0;  // an h1 heading; lower levels step down towards Val_TextNormal
  float Val_TextAnchors = 0;
  float Val_MetaDescription = 0;
  float Val_MetaKeywords = 0;
  float Val_ImgAlt = 0;
  float Val_ComAttrTitle = 0;  // title attributes of images, links and other tags
  float Val_URLKeywords = 0;
  float Val_AnchorKeywords = 0;
  Integer Val_MaxResultsPerKind = 0;  // phrases kept per word count, 1 to 9998; 9999 keeps all
  Integer Val_PhrasesMinWords = 0;
  Integer Val_PhrasesMaxWords = 0;
  TvrxStopWordsMode Val_StopWordsMode = TvrxStopWordsMode::swm__PhraseEndMarker;
};
using PvrHtml_SearchInDoc_TextValues = TvrHtml_SearchInDoc_TextValues*;

enum class TvrDocCustomSearchMode : uint8_t { sidcAsText };

class TvrDocCustomSearchModeSet {
 public:
  constexpr TvrDocCustomSearchModeSet() = default;
  constexpr TvrDocCustomSearchModeSet(std::initializer_list<TvrDocCustomSearchMode> AModes) {
    for (auto m : AModes) FBits = uint8_t(FBits | (1u << unsigned(m)));
  }
  constexpr bool Contains(TvrDocCustomSearchMode AMode) const { return (FBits >> unsigned(AMode)) & 1u; }

 private:
  uint8_t FBits = 0;
};

class TvrDocCustomSearch : public TObject {
 public:
  // Greedy, dot matching line breaks, and case-insensitive unless ACaseSenstive.
  explicit TvrDocCustomSearch(bool ACaseSenstive);
  TvrDocCustomSearch(const TvrDocCustomSearch&) = delete;
  TvrDocCustomSearch& operator=(const TvrDocCustomSearch&) = delete;
  ~TvrDocCustomSearch() override;

  // The expression and the group whose text is collected.
  void ConfigRegex(const String& ARegexStr, Integer ARegexMatchID);
  // Hands the document to the expression; the next step searches from the start again.
  void RestartRegex();
  // One search step: on a match the group's text becomes LastSearchSuccessStrRes and the next
  // step starts right after the group (further on when that would not move the search forward).
  void SearchRegex(TObject* Sender);
  // Runs ASearchMethod until a step fails and joins the non-empty texts it found, each followed by
  // a blank with sidcAsText unless it ends with one or a control character. Counts them.
  String SearchCustom(const TNotifyEvent& ASearchMethod, TvrDocCustomSearchModeSet ABehavior);

  TvrRegex_PerlRegEx& Custom_Regex() const { return *F_Custom_Regex; }
  const String& DocContent() const { return FDocContent; }
  void SetDocContent(const String& AValue) { FDocContent = AValue; }
  const String& LastSearchSuccessStrRes() const { return FLastSearchSuccessStrRes; }
  bool LastSearchSuccessResult() const { return FLastSearchSuccessResult; }
  Integer LastSearchSuccessCount() const { return FLastSearchSuccessCount; }

 protected:
  // A search routine of a descendant sets the last result fields as SearchRegex does.
  bool SearchRegexStep();

  Integer F_Custom_Regex_MatchID = 0;
  std::unique_ptr<TvrRegex_PerlRegEx> F_Custom_Regex;
  bool F_Custom_FirstExec = true;
  Integer F_Custom_Offset = -1;  // 1-based UTF-8 byte position of the next search; -1 none
  String FDocContent;
  String FLastSearchSuccessStrRes;
  bool FLastSearchSuccessResult = false;
  Integer FLastSearchSuccessCount = 0;
};

using TvrDocCustomSearchArray = std::vector<std::unique_ptr<TvrDocCustomSearch>>;

}  // namespace hv
