/*
 * Checks the keyword-density and visible-text-length analyses of TvrSgmlDocUtilities over HTML,
 * and TvrDocCustomSearch, which runs a regular expression over a document and collects one capture
 * group. Density fills a TvrSplitIntoWordsPhrases_All, and Weights reads one of its per-word-count
 * phrase lists back as a map from phrase to weighted count. Weights come from a
 * TvrHtml_SearchInDoc_TextValues that sets one value per kind of text, or from a single value for
 * everything when no options are given. Collect restarts the search, then lets SearchCustom drive
 * SearchRegex through a callback.
 */
#include "base/CvrDocumentParserSGMLAnalysis.h"

#include "base/UvrSysStrPhrases.h"

#include <gtest/gtest.h>

#include <map>

namespace hv {
namespace {

using enum TvrxCharset;

// Weighted count of every phrase of one word count.
std::map<String, double> Weights(const TvrSplitIntoWordsPhrases_All& all, Integer words = 1) {
  std::map<String, double> out;
  // TypeOfWordCount gives null when no phrases of that length were gathered, and the map then
  // stays empty.
  const TvrSplitIntoWordsPhrases_Type* type = all.TypeOfWordCount(words);
  for (Integer i = 0; type != nullptr && i < type->Phrases->Count(); ++i)
    out[type->Phrases->Get(i)] =
        static_cast<TvrSplitIntoWordsPhrases*>(type->Phrases->GetObject(i))->CountWeighted;
  return out;
}

void Density(const String& doc, const TvrHtml_SearchInDoc_TextValues* options,
             TvrSplitIntoWordsPhrases_All& result, Integer minWords = 1, Integer maxWords = 1,
             bool reset = true, float value = 0) {
  // reset false adds to what result already holds instead of starting over.
  TvrSgmlDocUtilities::AnalyzeHTML_KeywordDensity(doc, csUtf8, {}, options, value, minWords, maxWords,
                                                  TvrxStopWordsMode::swm__PhraseEndMarker, result, reset);
}

TEST(KeywordDensity, HeadingLevelsStepDownToNormalText) {
  TvrHtml_SearchInDoc_TextValues o;
  o.Val_TextNormal = 1;
  o.Val_TextHeaders = 4;
  o.Val_MaxResultsPerKind = 9999;
  TvrSplitIntoWordsPhrases_All result;
  // With headers at 4 and normal text at 1, each heading level down loses 0.5: h1 4, h2 3.5, h3 3,
  // h6 1.5. delta lies inside the open h3 and keeps 3 rather than h6's 1.5, and zeta, after all
  // headings, weighs 1.
  Density(u"<h1>alpha</h1><h2>beta</h2><h3>gamma <h6>delta</h6></h3><h6>epsilon</h6>zeta", &o, result);
  const std::map<String, double> want = {{u"alpha", 4}, {u"beta", 3.5},    {u"gamma", 3},
                                         {u"delta", 3}, {u"epsilon", 1.5}, {u"zeta", 1}};
  EXPECT_EQ(Weights(result), want);

  o.Val_TextHeaders = 0;  // headings left out entirely
  Density(u"<h1>alpha</h1>zeta", &o, result);
  EXPECT_EQ(Weights(result), (std::map<String, double>{{u"zeta", 1}}));
}

TEST(KeywordDensity, EachKindOfTextWithItsWeight) {
  TvrHtml_SearchInDoc_TextValues o;
  o.Val_Title = 2;
  o.Val_TextNormal = 1;
  o.Val_TextAnchors = 3;
  o.Val_MetaDescription = 5;
  o.Val_MetaKeywords = 7;
  o.Val_ImgAlt = 11;
  o.Val_ComAttrTitle = 13;
  o.Val_MaxResultsPerKind = 9999;
  const String doc =
      u"<html><head><title>Tea <b>time</b></title>\r\n"
      u"<meta name=\"Description\" content=\" desc words \">\r\n"
      u"<meta name=\"keywords\" content=\"kw\">\r\n"
      u"<script>var hidden = \"<p>scripted</p>\";</script>\r\n"
      u"<style>.styled { color: red }</style>\r\n"
      u"</head><body>\r\n"
      u"<meta name=\"description\" content=\"bodymeta\">\r\n"
      u"<p title=\"tipped\">Plain &lt;script&gt;escaped&lt;/script&gt; text</p><i title=\"--\"></i>\r\n"
      u"<a href=\"x\" title=\"linktitle\">anchor</a> after\r\n"
      u"<img src=\"i.png\" alt=\"picture\" title=\"imgtitle\"><h2>head2</h2>\r\n"
      u"</body></html>";
  TvrSplitIntoWordsPhrases_All result;
  Density(doc, &o, result);
  // Escaped markup in text stays text: it is decoded only after the tokens are read.
  const std::map<String, double> want = {
      {u"tea", 2},     {u"time", 2},     {u"desc", 5},       {u"words", 5},
      {u"kw", 7},      {u"tipped", 13},  {u"plain", 1},      {u"<script>escaped<", 1},
      {u"script>", 1}, {u"text", 1},     {u"linktitle", 13}, {u"anchor", 3},
      {u"after", 1},   {u"picture", 11}, {u"imgtitle", 13}};
  // Left out are the script and style contents, the description meta inside body, and head2, whose
  // heading weight is not set in these options.
  EXPECT_EQ(Weights(result), want);
  EXPECT_EQ(result.WordCountTotal, 15);  // a piece without words adds none
  // The weights sum to 79, where the 4 stands for the four normal-text words of the paragraph;
  // tea's share is therefore 2 / 79 * 100.
  EXPECT_DOUBLE_EQ(result.PhraseTypes[0]->PhraseCountTotalWeighted,
                   2 + 2 + 5 + 5 + 7 + 13 + 4 + 13 + 3 + 1 + 11 + 13);
  const auto* tea = static_cast<TvrSplitIntoWordsPhrases*>(
      result.PhraseTypes[0]->Phrases->GetObject(result.PhraseTypes[0]->Phrases->IndexOf(u"tea")));
  EXPECT_DOUBLE_EQ(tea->PercentageWeighted, 2.0 / 79 * 100);
}

TEST(KeywordDensity, OneWeightWithoutOptionsAndAddingUp) {
  TvrSplitIntoWordsPhrases_All result;
  // Without options every kind weighs 0.5. red occurs in the paragraph and in the alt text, so it
  // reaches 1.0, and maxWords 2 also yields the phrase "red apple".
  Density(u"<title>x</title><p>red apple</p><img alt='red'>", nullptr, result, 1, 2, true, 0.5f);
  EXPECT_EQ(Weights(result), (std::map<String, double>{{u"apple", 0.5}, {u"red", 1.0}, {u"x", 0.5}}));
  EXPECT_EQ(Weights(result, 2), (std::map<String, double>{{u"red apple", 0.5}}));
  // reset false adds 2 to red's 1.0.
  Density(u"red", nullptr, result, 1, 2, false, 2);
  EXPECT_DOUBLE_EQ(Weights(result)[u"red"], 3.0);
  Density(u"red", nullptr, result, 1, 1, true, 0);  // zero weight: nothing counts
  EXPECT_TRUE(Weights(result).empty());
  // Follows the maxWords of the last call, which is 1.
  EXPECT_EQ(result.MaxWordCount, 1);
  // Titles without an end tag are read as text, every one of them.
  Density(u"<head><title>a<title>b<title>a", nullptr, result, 1, 1, true, 1);
  EXPECT_EQ(Weights(result), (std::map<String, double>{{u"a", 2}, {u"b", 1}}));
}

TEST(KeywordDensity, ResultsPerKindLimit) {
  TvrHtml_SearchInDoc_TextValues o;
  o.Val_TextNormal = 1;
  // Periods end phrases, so there are 7 one-word phrases (a, b, c, x, y, p, q) and 6 two-word ones
  // (a b, b c, c a, b a, x y, p q).
  const String doc = u"<p>a b c a b a. x y. x y. p q</p>";
  struct Case {
    Integer limit;
    size_t oneWord, twoWords;
  } cases[] = {{2, 2, 2}, {9999, 7, 6}, {0, 7, 6}, {10000, 7, 6}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    o.Val_MaxResultsPerKind = c.limit;
    TvrSplitIntoWordsPhrases_All result;
    Density(doc, &o, result, 1, 2);
    EXPECT_EQ(Weights(result, 1).size(), c.oneWord);
    EXPECT_EQ(Weights(result, 2).size(), c.twoWords);
  }
  o.Val_MaxResultsPerKind = 1;
  TvrSplitIntoWordsPhrases_All result;
  Density(doc, &o, result, 1, 2);
  // With a limit of 1 the kept phrase is the most weighted one: "a" occurs 3 times and "a b"
  // twice.
  EXPECT_EQ(Weights(result, 1), (std::map<String, double>{{u"a", 3}}));
  EXPECT_EQ(Weights(result, 2), (std::map<String, double>{{u"a b", 2}}));
}

TEST(TextContentCharsLen, CountsVisibleAndDescriptiveText) {
  const String doc =
      u"<head><title title=\"q\">Ab</title><meta name=\"description\" content=\" xyz \"></head>"
      u"<body><script>hidden</script><style>p{}</style><!-- remark --><meta name=\"description\" "
      u"content=\"kk\">"
      u"<p title=\"t\">A&amp;B\U0001F600</p><img alt=\"pic\" title=\"tt\"><a title='ab'>c</a></body>";
  // q, Ab, xyz, kk, t, A&B + one emoji, pic, tt, ab, c
  EXPECT_EQ(TvrSgmlDocUtilities::AnalyzeHTML_TextContentCharsLen(doc, csUtf8),
            1 + 2 + 3 + 2 + 1 + 4 + 3 + 2 + 2 + 1);
  // The decoded "&amp;" above counts as one character and the emoji as one, though it is two code
  // units; an empty document gives 0.
  EXPECT_EQ(TvrSgmlDocUtilities::AnalyzeHTML_TextContentCharsLen(u"", csUtf8), 0);
  EXPECT_EQ(TvrSgmlDocUtilities::AnalyzeHTML_TextContentCharsLen(u"plain", csUtf8), 5);
  // An unclosed script hides what follows it.
  EXPECT_EQ(TvrSgmlDocUtilities::AnalyzeHTML_TextContentCharsLen(u"ab<script>cd", csUtf8), 2);
  // Titles without end tags are all counted: ab, c and d make 4.
  EXPECT_EQ(TvrSgmlDocUtilities::AnalyzeHTML_TextContentCharsLen(u"<title>ab<title>c</p><title>d", csUtf8),
            4);
}

String Collect(TvrDocCustomSearch& search,
               TvrDocCustomSearchModeSet mode = {TvrDocCustomSearchMode::sidcAsText}) {
  // Restarting first makes each collection begin at the start of the document.
  search.RestartRegex();
  // sidcAsText appends a blank after each captured value, while an empty mode joins the values
  // directly.
  return search.SearchCustom([&](TObject* sender) { search.SearchRegex(sender); }, mode);
}

TEST(DocCustomSearch, CollectsOneGroupOverTheDocument) {
  // false makes matching ignore case, so "X=b" also counts.
  TvrDocCustomSearch search(false);
  search.SetDocContent(u"x=a; X=b; y=c");
  search.ConfigRegex(u"x=(\\w)", 1);
  EXPECT_EQ(Collect(search), u"a b ");
  EXPECT_EQ(search.LastSearchSuccessCount(), 2);
  EXPECT_TRUE(search.LastSearchSuccessResult());
  EXPECT_EQ(Collect(search, {}), u"ab");

  TvrDocCustomSearch sensitive(true);
  sensitive.SetDocContent(u"\u00e9x=a \u00e9X=b \u00e9x=c");  // byte positions after two-byte characters
  sensitive.ConfigRegex(u"x=(\\w)", 1);
  // Case-sensitive matching takes only the lowercase x entries, and the two-byte characters before
  // them do not shift the captured values.
  EXPECT_EQ(Collect(sensitive), u"a c ");

  search.ConfigRegex(u"(\\w+ ?)", 1);  // a text ending in a blank gets no second one
  search.SetDocContent(u"ab cd");
  EXPECT_EQ(Collect(search), u"ab cd ");

  search.ConfigRegex(u"z(\\d)", 1);
  // No match gives an empty result, a count of 0 and a false result flag.
  EXPECT_EQ(Collect(search), u"");
  EXPECT_EQ(search.LastSearchSuccessCount(), 0);
  EXPECT_FALSE(search.LastSearchSuccessResult());
  // Without a callback nothing is collected.
  EXPECT_EQ(search.SearchCustom(nullptr, {}), u"");
}

TEST(DocCustomSearch, EmptyGroupsMoveOn) {
  TvrDocCustomSearch search(false);
  struct Case {
    const char* label;
    String regex;
    Integer group;
    String doc, want;
    Integer count;
  } cases[] = {
      {"always empty", u"(x*)", 1, u"abc", u"", 0},
      {"empty between words", u"(\\w*)", 1, u"ab cd", u"ab cd ", 2},
      {"empty group after each match", u"a()", 1, u"aaa", u"", 0},
      {"group not taking part", u"(q)?a", 1, u"aa", u"", 0},
      {"group before the search start", u"(?<=(a))b", 1, u"abab", u"a a ", 2},
      {"group before an empty match", u"(?<=(a))", 1, u"xaxa", u"a a ", 2},
      {"group beyond the pattern's", u"a", 3, u"aa", u"", 0},
  };
  // Empty captures are neither collected nor counted, yet the search moves past each empty match
  // instead of stopping. A lookbehind group that lies before the match start is still collected.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    search.SetDocContent(c.doc);
    search.ConfigRegex(c.regex, c.group);
    EXPECT_EQ(Collect(search), c.want);
    EXPECT_EQ(search.LastSearchSuccessCount(), c.count);
  }
}

TEST(DocCustomSearch, StepsAndRestart) {
  TvrDocCustomSearch search(false);
  search.SetDocContent(u"k1 k2");
  search.SearchRegex(nullptr);  // no expression
  EXPECT_FALSE(search.LastSearchSuccessResult());
  search.ConfigRegex(u"k(\\d)", 1);
  search.RestartRegex();
  // Each call gives the next match; after the last one the result is false and the string empty.
  search.SearchRegex(nullptr);
  EXPECT_EQ(search.LastSearchSuccessStrRes(), u"1");
  search.SearchRegex(nullptr);
  EXPECT_EQ(search.LastSearchSuccessStrRes(), u"2");
  search.SearchRegex(nullptr);
  EXPECT_FALSE(search.LastSearchSuccessResult());
  EXPECT_EQ(search.LastSearchSuccessStrRes(), u"");
  // Restarting begins again from the first match.
  search.RestartRegex();
  search.SearchRegex(nullptr);
  EXPECT_EQ(search.LastSearchSuccessStrRes(), u"1");
}

}  // namespace
}  // namespace hv
