/*
 * Checks a tokenizer that walks a UTF-16 markup document one token at a time, and a word scanner
 * over plain text, both reached through static members of TvrSgmlDocReader. Each token search
 * starts from a character pointer and fills a TvrElementExCore, whose TagCharPtr is where the next
 * search begins, so callers loop until TagPosStart comes back negative. InitOnceInDocStr, or
 * InitOnceInTextStr for words, prepares the record before the first search. Token positions are
 * byte offsets, twice the character index: PosEnd is on the last character's first byte and
 * PosAfter is just past the part. Describe flattens a token into one comparable line, so most
 * expectations compare whole token sequences.
 */
#include "base/CvrDocumentParserSGML.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace hv {
namespace {

using R = TvrSgmlDocReader;

// One line per token: kind, TagPosStart, TagPosEnd, TagPosAfter, then the name (or the body of a
// text, comment or CDATA token in quotes), the attributes, a declaration's rest, the closer
// (">" or "/>", "?" when none) and "L" with the line the token starts on.
std::string Describe(const Char* doc, const TvrElementExCore& t) {
  // Indexed by TagResult_Kind, so this order must follow the kind enumeration; odkDocType prints
  // as "decl".
  static const char* kinds[] = {"tag", "end", "decl", "cdata", "pi", "text", "comment", "null"};
  auto q = [](const String& s) { return "'" + Utf16ToUtf8(s) + "'"; };
  auto span = [&](Integer from, Integer after) {
    // Offsets are in bytes, so halving gives the character index and the count; a span of 8..10 is
    // the single character at index 4.
    return q(String(doc + from / 2, size_t(after - from) / 2));
  };
  // The three numbers let a case check where a token starts, where its last character sits and
  // where the next search may begin.
  std::string s = std::string(kinds[t.TagResult_Kind]) + " " + std::to_string(t.TagPosStart) + "," +
                  std::to_string(t.TagPosEnd) + "," + std::to_string(t.TagPosAfter);
  const auto& com = t.ElementExCommentData;
  switch (t.TagResult_Kind) {
    case odkText:
      s += " " + q(R::ExtractStrInTag_Text(doc, t.ElementExTextData));
      break;
    case odkComment:
    case odkCData:
      // A body that was not found prints "-", which keeps it apart from an empty body printed as
      // ''.
      s += " " + (com.ComResult ? span(com.ComPosStart, com.ComPosAfter) : std::string("-"));
      break;
    default:
      s += " " + Utf16ToUtf8(R::ExtractStrInTag_Name(doc, t.ElementExNameData));
  }
  for (const auto& a : t.ElementExAttrData.ResultItemArray) {
    s += " " + Utf16ToUtf8(R::ExtractStrInAtt_Key(doc, a));
    // AttSigPosStart is -1 when no "=" followed the key, so a bare attribute such as y in "<a x=1
    // y>" prints without a value.
    if (a.AttSigPosStart >= 0) s += "=" + q(R::ExtractStrInAtt_Val(doc, a));
  }
  const auto& dt = t.ElementExDocTypeData;
  // DtResult false, as for "<!DOCTYPE>", prints "-" instead of the rest of the declaration.
  if (t.TagResult_Kind == odkDocType) s += " " + (dt.DtResult ? span(dt.DtPosStart, dt.DtPosAfter) : "-");
  if (t.TagResult_Kind != odkText)
    s += t.TagResult_Close ? (t.ElementExCloseData.CloKind == cdkTagEnd ? " />" : " >") : " ?";
  // This is the line the token's opener started on, counted from 1, and it keeps rising across
  // tokens.
  return s + " L" + std::to_string(t.ElementExOpenData.OpeNewLineStartedCount);
}

// Gathers every token of the document; ignore is passed unchanged to each search.
std::vector<TvrElementExCore> Tokens(const String& doc, TvrElementExOpenDataKinds ignore = {}) {
  std::vector<TvrElementExCore> out;
  TvrElementExCore t;
  R::InitOnceInDocStr(doc.c_str(), t);
  // Each search resumes at the previous token's TagCharPtr and reuses the same record t.
  for (const Char* p = doc.c_str();; p = t.TagCharPtr) {
    R::SearchInDocStr_ForElementEx__Any(doc.c_str(), p, t, ignore);
    // A negative TagPosStart is the only end signal; trailing whitespace alone also gives it.
    if (t.TagPosStart < 0) break;
    out.push_back(t);
  }
  return out;
}

std::vector<std::string> Describe(const String& doc) {
  std::vector<std::string> out;
  for (const auto& t : Tokens(doc)) out.push_back(Describe(doc.c_str(), t));
  return out;
}

TEST(SgmlTokenizer, TokenSequencesAndPositions) {
  struct Case {
    String doc;
    std::vector<std::string> tokens;
  };
  // For the first case, "<a href='x'>" starts at byte 0 and its ">" is character 11, so it prints
  // 0,22,24; "t" is character 12, so it prints 24,25,26. In the second case the leading blanks are
  // skipped, while the text keeps its trailing ones.
  const Case cases[] = {
      {u"<a href='x'>t</a>", {"tag 0,22,24 a href='x' > L1", "text 24,25,26 't' L1", "end 26,32,34 a > L1"}},
      {u"  <a>  t u  </a>  ", {"tag 4,8,10 a > L1", "text 14,23,24 't u  ' L1", "end 24,30,32 a > L1"}},
      {u"<br/>", {"tag 0,8,10 br /> L1"}},
      {u"<a/ >", {"tag 0,8,10 a /> L1"}},
      {u"<!-- x -->", {"comment 0,18,20 ' x ' > L1"}},
      {u"<!-- a -- b -->", {"comment 0,28,30 ' a -- b ' > L1"}},
      {u"<!---->", {"comment 0,12,14 '' > L1"}},
      {u"<!-- x", {"comment 0,12,12 ' x' ? L1"}},
      {u"<![CDATA[a]]>", {"cdata 0,24,26 'a' > L1"}},
      {u"<![CDATA[a]]&gt;", {"cdata 0,30,32 'a' > L1"}},
      {u"<![CDATA[x]y]]>", {"cdata 0,28,30 'x]y' > L1"}},
      {u"<?xml version=\"1.0\" encoding=\"utf-8\"?>", {"pi 0,74,76 xml version='1.0' encoding='utf-8' > L1"}},
      {u"<!DOCTYPE html>", {"decl 0,28,30 DOCTYPE ' html' > L1"}},
      {u"<!DOCTYPE>", {"decl 0,18,20 DOCTYPE - > L1"}},
      // Attributes: unquoted, without value, stray signs, blanks around "=", typographic quotes.
      {u"<a x=1 y>", {"tag 0,16,18 a x='1' y > L1"}},
      {u"<a / x>", {"tag 0,12,14 a x > L1"}},
      {u"<a =x>", {"tag 0,10,12 a x > L1"}},
      {u"<a x = 'y' >", {"tag 0,22,24 a x='y' > L1"}},
      {u"<a v=\u201Cq r\u201D>", {"tag 0,20,22 a v='q r' > L1"}},
      {u"<p class=a<b>", {"tag 0,19,20 p class='a' > L1", "tag 20,24,26 b > L1"}},
      // A quoted value stops at ">" unless a "<" came first.
      {u"<a href=\"x>y\">z", {"tag 0,20,22 a href='x' > L1", "text 22,29,30 'y\">z' L1"}},
      {u"<a t=\"<b>\">", {"tag 0,20,22 a t='<b>' > L1"}},
      // Implicit closers and unclosed tags.
      {u"<a <b>", {"tag 0,5,6 a > L1", "tag 6,10,12 b > L1"}},
      {u"<a", {"tag 0,4,4 a ? L1"}},
      {u"a<", {"text 0,1,2 'a' L1", "tag 2,4,4  ? L1"}},
      {u"</a -\n<c>", {"end 0,8,6 a ? L1", "text 8,11,12 '-\n' L1", "tag 12,16,18 c > L2"}},
      // Line numbers of tokens after breaks in attribute values, before closers and in comments.
      {u"<a\n  x=\"1\n2\"\n>\n<b>", {"tag 0,26,28 a x='1\n2' > L1", "tag 30,34,36 b > L5"}},
      {u"<?xml a='1'\n?>\n<b\n>\n<!-- x --\n>\n<c>",
       {"pi 0,26,28 xml a='1' > L1", "tag 30,36,38 b > L3", "comment 40,60,62 ' x ' > L5",
        "tag 64,68,70 c > L7"}},
  };
  // The document is printed with any failing case.
  for (const Case& c : cases) EXPECT_EQ(Describe(c.doc), c.tokens) << Utf16ToUtf8(c.doc);
}

// For "<a href='x'>" each part has its own start, last-character and after offsets: "<" 0..2, "a"
// 2..4, "href" 6..14, "=" 14..16, and the value x at 18..20 without its quotes.
TEST(SgmlTokenizer, PartPositions) {
  const String doc = u"<a href='x'>t</a>";
  const auto t = Tokens(doc);
  ASSERT_EQ(t.size(), 3u);
  const auto& a = t[0];
  EXPECT_EQ(a.ElementExOpenData.OpePosStart, 0);
  EXPECT_EQ(a.ElementExOpenData.OpePosEnd, 0);
  EXPECT_EQ(a.ElementExOpenData.OpePosAfter, 2);
  EXPECT_EQ(a.ElementExNameData.NamPosStart, 2);
  EXPECT_EQ(a.ElementExNameData.NamPosEnd, 2);
  EXPECT_EQ(a.ElementExNameData.NamPosAfter, 4);
  const auto& href = a.ElementExAttrData.ResultItemArray.at(0);
  EXPECT_EQ((std::vector<Integer>{href.AttKeyPosStart, href.AttKeyPosEnd, href.AttKeyPosAfter,
                                  href.AttSigPosStart, href.AttSigPosAfter, href.AttValPosStart,
                                  href.AttValPosEnd, href.AttValPosAfter}),
            (std::vector<Integer>{6, 12, 14, 14, 16, 18, 18, 20}));
  EXPECT_EQ(a.ElementExCloseData.CloPosStart, 22);
  EXPECT_EQ(a.TagPosAfter, 24);
  // TagCharPtr is a character pointer, so byte offset 24 becomes doc + 12.
  EXPECT_EQ(a.TagCharPtr, doc.c_str() + 12);
  EXPECT_EQ(t[1].ElementExCloseData.CloKind, cdkText);
  EXPECT_EQ(t[2].ElementExOpenData.OpePosEnd, 28);  // the "/"

  // With no ">" before "<b", the closer is implicit; it sits at odd byte 5, inside the blank, and
  // marks no character of its own.
  const String implicit = u"<a <b>";
  const auto implicitTokens = Tokens(implicit);
  const auto& close = implicitTokens[0].ElementExCloseData;
  EXPECT_TRUE(close.CloResult);
  EXPECT_EQ(close.CloPosStart, 5);
  EXPECT_EQ(close.CloPosEnd, 5);

  const String noValue = u"<a x=1 y>";
  const auto noValueTokens = Tokens(noValue);
  const auto& y = noValueTokens[0].ElementExAttrData.ResultItemArray.at(1);
  // Both the sign and value positions are -1 for an attribute without "=", and extracting its
  // value yields an empty string.
  EXPECT_EQ(y.AttSigPosStart, -1);
  EXPECT_EQ(y.AttValPosStart, -1);
  EXPECT_EQ(R::ExtractStrInAtt_Val(noValue.c_str(), y), u"");
}

TEST(SgmlTokenizer, LineCounting) {
  const String doc = u"a\r\nb\nc";
  TvrElementExCore t;
  R::InitOnceInDocStr(doc.c_str(), t);
  R::SearchInDocStr_ForElementEx__Any(doc.c_str(), doc.c_str(), t, {});
  EXPECT_EQ(t.CurNewLineStartedCount, 3u);
  EXPECT_EQ(t.CurNewLineStartedPtr, doc.c_str() + 5);
  EXPECT_EQ(R::CalcInAnyStr_ColInLine(t.CurNewLineStartedPtr, doc.c_str() + 6), 1);

  // CR LF, LF and CR are one break each; LF CR is two.
  for (auto [text, lines] : std::vector<std::pair<String, Cardinal>>{
           {u"\r\n", 2}, {u"\n", 2}, {u"\r", 2}, {u"\n\r", 3}, {u" \t ", 1}, {u"\r\n\r\n", 3}}) {
    const Char* p = text.c_str();
    // Counting starts at 1 for the first line, each break adds one, and every text is skipped up
    // to its terminator.
    Cardinal count = 1;
    const Char* lineStart = nullptr;
    R::SkipAll_InAnyStr_WhiteSpace__Any(p, count, lineStart);
    EXPECT_EQ(count, lines);
    EXPECT_EQ(*p, 0);
  }
  const Char* p = u"x";
  Cardinal count = 1;
  const Char* lineStart = nullptr;
  // A character that is not whitespace makes the single-step skip report false.
  EXPECT_FALSE(R::SkipOnce_InAnyStr_WhiteSpace__Any(p, count, lineStart));
}

TEST(SgmlTokenizer, NothingLeftGivesNoToken) {
  // After "<a>" only blanks and a break remain, so a search from index 3 finds no token and leaves
  // the kind at odkNull; a null start pointer and the terminator give the same result.
  const String doc = u"<a>  \n ";
  TvrElementExCore t;
  R::InitOnceInDocStr(doc.c_str(), t);
  R::SearchInDocStr_ForElementEx__Any(doc.c_str(), doc.c_str() + 3, t, {});
  EXPECT_EQ(t.TagPosStart, -1);
  EXPECT_FALSE(t.TagResult_Open);
  EXPECT_EQ(t.TagResult_Kind, odkNull);
  R::SearchInDocStr_ForElementEx__Any(doc.c_str(), nullptr, t, {});
  EXPECT_EQ(t.TagPosStart, -1);
  R::SearchInDocStr_ForElementEx__Any(doc.c_str(), doc.c_str() + doc.size(), t, {});
  EXPECT_EQ(t.TagPosStart, -1);
}

TEST(SgmlTokenizer, MalformedInputAlwaysMakesProgress) {
  // The fixed seed keeps the 2000 random documents the same on every run.
  std::mt19937 rng(7);
  // Holds markup symbols, both quote styles, line breaks and an emoji; indexing the view by code
  // unit can pick a lone half of the emoji's surrogate pair.
  const StringView alphabet = u"<>/!-[]?='\"\u201C\u201D a\n\r&;CDAT\U0001F600";
  for (int round = 0; round < 2000; ++round) {
    String doc;
    const int len = int(rng() % 24);
    for (int i = 0; i < len; ++i) doc += alphabet[rng() % alphabet.size()];
    TvrElementExCore t;
    R::InitOnceInDocStr(doc.c_str(), t);
    Integer lastAfter = 0;
    int tokens = 0;
    for (const Char* p = doc.c_str();; p = t.TagCharPtr) {
      R::SearchInDocStr_ForElementEx__Any(doc.c_str(), p, t, {});
      if (t.TagPosStart < 0) break;
      // Tokens must not overlap, each must advance, and all must stay within the document's 2 *
      // size bytes. The cap on the count stops a loop that keeps yielding tokens without moving
      // on.
      ASSERT_GE(t.TagPosStart, lastAfter) << Utf16ToUtf8(doc);
      ASSERT_GT(t.TagPosAfter, t.TagPosStart) << Utf16ToUtf8(doc);
      ASSERT_LE(t.TagPosAfter, Integer(doc.size() * 2)) << Utf16ToUtf8(doc);
      lastAfter = t.TagPosAfter;
      ASSERT_LE(++tokens, len);
    }
  }
}

TEST(SgmlTokenizer, IgnoredCommentBodiesCloseRightAfterTheOpener) {
  const String doc = u"<!-- a <b> -->";
  // By default the whole comment is one token.
  EXPECT_EQ(Tokens(doc).size(), 1u);
  // With odkComment ignored, the comment ends implicitly at byte 14, which is character 7 where
  // "<b>" starts, and the tag inside becomes a token of its own.
  const auto t = Tokens(doc, {odkComment});
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].TagResult_Kind, odkComment);
  EXPECT_EQ(t[0].TagPosAfter, 14);  // ends implicitly before "<b>"
  EXPECT_EQ(t[1].TagResult_Kind, odkTagStart);
}

TEST(SgmlTokenizer, SearchForNamedTags) {
  const String doc = u"<html><Body class=x>hi</BODY><body></html>";
  const Char* d = doc.c_str();
  // Matching ignores case, so "BODY" finds "<Body class=x>" at character 6, byte 12.
  auto body = R::SearchInDocStr_ForElementEx_TagStart(d, d, u"BODY");
  EXPECT_EQ(body.TagResult_Kind, odkTagStart);
  EXPECT_EQ(body.TagPosStart, 12);
  // Starting at the first match's TagCharPtr skips it, and the next "<body>" is at character 29.
  auto second = R::SearchInDocStr_ForElementEx_TagStart(d, body.TagCharPtr, u"body");
  EXPECT_EQ(second.TagPosStart, 58);
  EXPECT_LT(R::SearchInDocStr_ForElementEx_TagStart(d, d, u"head").TagPosStart, 0);
  // A name is matched whole; a prefix of it finds nothing.
  EXPECT_LT(R::SearchInDocStr_ForElementEx_TagStart(d, d, u"bod").TagPosStart, 0);

  // Finds "</BODY>"; both extraction calls then return the characters between the start tag's end
  // and the end tag's start.
  auto end = R::SearchInDocStr_ForElementEx_PairTagEnd(d, body.TagCharPtr, u"body");
  EXPECT_EQ(end.TagResult_Kind, odkTagEnd);
  EXPECT_EQ(R::ExtractStrBetweenTags_Val(d, body, end), u"hi");
  EXPECT_EQ(R::ExtractStrInDoc_TagsBetween(d, body, end), u"hi");
  EXPECT_LT(R::SearchInDocStr_ForElementEx_PairTagEnd(d, d, u"head").TagPosStart, 0);
}

TEST(SgmlTokenizer, ScriptEndTagHiddenInACommentIsFound) {
  // A comment that swallows the end tag: found by reading the comment as plain tokens.
  const String hidden = u"<script><!-- document.write('</script>') -->";
  const Char* h = hidden.c_str();
  // Searching from just after "<script>" (h + 8) still reaches "</script>", though it lies inside
  // the comment; the offset is twice the character index.
  auto end = R::SearchInDocStr_ForElementEx_PairTagEnd(h, h + 8, u"script");
  EXPECT_EQ(end.TagResult_Kind, odkTagEnd);
  EXPECT_EQ(end.TagPosStart, 2 * Integer(hidden.find(u"</script>")));

  // A real end tag after a comment is taken first; other tags never count.
  const String real = u"<script><!-- a --> if (a<b) x();</script><p>";
  const Char* r = real.c_str();
  end = R::SearchInDocStr_ForElementEx_PairTagEnd(r, r + 8, u"script");
  EXPECT_EQ(end.TagPosStart, 2 * Integer(real.find(u"</script>")));
  // The only end tag in the document is "</script>", so asking for "style" finds nothing.
  EXPECT_LT(R::SearchInDocStr_ForElementEx_PairTagEnd(r, r + 8, u"style").TagPosStart, 0);
}

TEST(SgmlTokenizer, Extraction) {
  // The document yields four tokens: the meta tag, "<a " closed implicitly, "<b>" and the text
  // "tail".
  const String doc = u"<meta CHARSET=\"utf-8\" http-equiv=x><a <b>tail";
  const Char* d = doc.c_str();
  const auto t = Tokens(doc);
  ASSERT_EQ(t.size(), 4u);
  const auto& attrs = t[0].ElementExAttrData.ResultItemArray;
  bool found = false;
  // The key lookup ignores case and reports through found; AttIdx gives the index in the attribute
  // array, or -1 when there is none.
  EXPECT_EQ(R::ExtractStrInTag_AttVal(d, attrs, u"charset", found), u"utf-8");
  EXPECT_TRUE(found);
  EXPECT_EQ(R::ExtractStrInTag_AttIdx(d, attrs, u"CHARSET"), 0);
  EXPECT_EQ(R::ExtractStrInTag_AttIdx(d, attrs, u"http-equiv"), 1);
  EXPECT_EQ(R::ExtractStrInTag_AttVal(d, attrs, u"content", found), u"");
  EXPECT_FALSE(found);
  EXPECT_EQ(R::ExtractStrInTag_AttIdx(d, {}, u"charset"), -1);
  EXPECT_EQ(R::ExtractStrInDoc_Tag(d, t[0]), u"<meta CHARSET=\"utf-8\" http-equiv=x>");

  // After an implicit closer the text between starts at the next whole character.
  EXPECT_EQ(R::ExtractStrInDoc_Tag(d, t[1]), u"<a ");
  // Returns what lies after the first token and before the second: from "<a " to "tail" that is
  // "<b>", and adjacent tokens give "".
  EXPECT_EQ(R::ExtractStrInDoc_TagsBetween(d, t[1], t[3]), u"<b>");
  EXPECT_EQ(R::ExtractStrInDoc_TagsBetween(d, t[1], t[2]), u"");
  EXPECT_EQ(R::ExtractStrInDoc_TagsBetween(d, t[0], t[2]), u"<a ");
  // With the tokens in reverse order nothing lies between them.
  EXPECT_EQ(R::ExtractStrBetweenTags_Val(d, t[3], t[0]), u"");

  // Cuts the token's own text out of the document; an empty document stays empty.
  EXPECT_EQ(R::RemoveStrTag(doc, t[1]), u"<meta CHARSET=\"utf-8\" http-equiv=x><b>tail");
  EXPECT_EQ(R::RemoveStrTag(u"", t[1]), u"");
}

TEST(SgmlWordScanner, Words) {
  struct Case {
    String text;
    bool sgml, urls;
    std::vector<String> words;
  };
  // sgml turns on reading character references, and urls keeps a URL with its scheme as one word.
  // Trailing punctuation such as the final "." is dropped, while inner hyphens and dots stay in
  // the word.
  const Case cases[] = {
      {u"See http://www.example.com/a?b=1. Next",
       false,
       true,
       {u"See", u"http://www.example.com/a?b=1", u"Next"}},
      {u"See http://www.example.com/a?b=1. Next",
       false,
       false,
       {u"See", u"http", u"www.example.com", u"a", u"b=1", u"Next"}},
      {u"HTTPS://X.org, y", false, true, {u"HTTPS://X.org", u"y"}},
      {u"go to http://a.b<br>", false, true, {u"go", u"to", u"http://a.b", u"<br>"}},
      {u"--word--", false, false, {u"word"}},
      {u"e.g. a..b x-ray co-op. (\"q\")", false, false, {u"e.g", u"a", u"b", u"x-ray", u"co-op", u"q"}},
      {u"a<b c=d \u00E9t\u00E9 \U0001F600x",
       false,
       false,
       {u"a<b", u"c=d", u"\u00E9t\u00E9", u"\U0001F600x"}},
      // Known references are skipped between words and kept inside them; unknown ones are text.
      {u"caf&eacute; &amp; &Dagger; &dagger; &nbsp;x&#233;y &#4567; &#x41; &bogus;",
       true,
       false,
       {u"caf&eacute;", u"x&#233;y", u"#4567", u"#x41", u"bogus"}},
      {u"caf&eacute;", false, false, {u"caf&eacute"}},
      {u"", false, false, {}},
      {u" .,;!? ", true, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<String> words;
    TvrTextExCore w;
    R::InitOnceInTextStr(c.text.c_str(), w);
    // Each search resumes at the previous word's WrdPosAfterPtr, and a null WrdPosStartPtr ends
    // the loop; the size check stops a scan that never advances.
    for (const Char* p = c.text.c_str();; p = w.WrdPosAfterPtr) {
      R::SearchInTextStr_ForElementEx_Word(p, w, TvrxCharset::csUtf8, c.sgml, c.urls);
      if (w.WrdPosStartPtr == nullptr) break;
      words.push_back(R::ExtractStrInText_Word(c.text.c_str(), w));
      ASSERT_LE(words.size(), c.text.size());
    }
    EXPECT_EQ(words, c.words) << Utf16ToUtf8(c.text);
  }
}

TEST(SgmlWordScanner, AsciiReferencesDependOnTheCharacterSet) {
  const String text = u"&amp; &#65; &lt;x";
  // Only the first word is read. With the two single-byte Western sets the three ASCII references
  // are skipped and "x" comes first; with Shift_JIS "&amp;" is not skipped, so "amp" is the first
  // word.
  for (auto [charset, first] :
       std::vector<std::pair<TvrxCharset, String>>{{TvrxCharset::csWindows1252, u"x"},
                                                   {TvrxCharset::csIso8859_15, u"x"},
                                                   {TvrxCharset::csShift_jis, u"amp"}}) {
    TvrTextExCore w;
    R::SearchInTextStr_ForElementEx_Word(text.c_str(), w, charset, true, false);
    EXPECT_EQ(R::ExtractStrInText_Word(text.c_str(), w), first);
  }
}

TEST(SgmlWordScanner, LinesAndWordPlusOne) {
  const String text = u"one\ntwo,\r\nthree";
  TvrTextExCore w;
  R::InitOnceInTextStr(text.c_str(), w);
  const Char* p = text.c_str();
  std::vector<String> plusOne;
  for (;; p = w.WrdPosAfterPtr) {
    R::SearchInTextStr_ForElementEx_Word(p, w, TvrxCharset::csUtf8, false, false);
    if (w.WrdPosStartPtr == nullptr) break;
    // The character after each word is added, so "one" takes its LF and "two" its comma; "three"
    // ends the text and gets nothing.
    plusOne.push_back(R::ExtractStrInText_WordPlusOne(text.c_str(), w));
  }
  EXPECT_EQ(plusOne, (std::vector<String>{u"one\n", u"two,", u"three"}));
  EXPECT_EQ(w.CurNewLineStartedCount, 3u);
  EXPECT_EQ(w.CurNewLineStartedPtr, text.c_str() + 10);
}

}  // namespace
}  // namespace hv
