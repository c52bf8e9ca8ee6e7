/*
 * Feeds literal UTF-16 strings to the static helpers of TvrSgmlDocUtilities and compares what they
 * return or edit in place. The helpers covered are entity escaping and unescaping,
 * character-reference decoding filtered by group flags, code range and charset, control-character
 * stripping, link-scheme checks, whitespace and comment cleaners, tag removal, and tag and
 * attribute lookup and insertion. The helpers share no state, so the tests can run in any order.
 * Several inputs put é before the markup, so an edit that counted positions in anything but
 * characters would land in the wrong place and show up.
 */
#include "base/CvrDocumentParserSGMLUtils.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using U = TvrSgmlDocUtilities;
using CS = TvrxCharset;

TEST(SgmlUtilities, PredefinedEntitiesRunInTableOrder) {
  // The ampersand is replaced before "<", so the "&" of a fresh "&lt;" is never doubled: "a<b&c"
  // becomes "a<b&amp;c" and then "a&lt;b&amp;c".
  EXPECT_EQ(U::PatchInText_PreDefinedEntities_FromCharsToNames(u"a<b&c"), u"a&lt;b&amp;c");
  EXPECT_EQ(U::PatchInText_PreDefinedEntities_FromCharsToNames(u"\"'>"), u"&quot;&apos;&gt;");
  // Names to characters walks the table in the same order, each entity over the previous pass's
  // output: "&amp;lt;" becomes "&lt;" and then "<".
  EXPECT_EQ(U::PatchInText_PreDefinedEntities_FromNamesToChars(u"&amp;lt;"), u"<");
  EXPECT_EQ(U::PatchInText_PreDefinedEntities_FromCodesToChars(u"&#60;x&#38;"), u"<x&");
  // An existing "&lt;" is kept as it is; only the bare "<" is escaped.
  EXPECT_EQ(U::PatchInText_PreDefinedEntities_FromCharsToNames_SimpleVerify(u"&lt;a<"), u"&lt;a&lt;");
  // Only 60 written as "&#60;" or "&#060;" becomes "&lt;". "&#61;" has no predefined name, the
  // four-digit "&#0060;" stays, and "&#34" has no semicolon, so it stays too.
  EXPECT_EQ(U::PatchInText_PreDefinedEntities_FromCodesToNames(u"&#60;&#060;&#61;&#0060;&#34", CS::cs__Unknown),
            u"&lt;&lt;&#61;&#0060;&#34");
  EXPECT_EQ(U::PatchInText_PreDefinedEntity_FromCharToName(u'\''), u"&apos;");
  // A character with no predefined entity gives an empty string, not the character.
  EXPECT_EQ(U::PatchInText_PreDefinedEntity_FromCharToName(u'x'), u"");
}

TEST(SgmlUtilities, CharacterReferencesDecodeByGroupRangeAndCharset) {
  // Turns on all five group flags; the charset defaults to UTF-8 unless a case passes another.
  auto all = [](const String& s, CS cs = CS::csUtf8) {
    return U::PatchInText_HTML__Convert__ToChars(s, cs, true, true, true, true, true);
  };
  // Each row shows one rule: hexadecimal and four-digit codes stay, 128–159 stay, 256–999 decode,
  // and names of seven letters or more stay.
  struct Case {
    const char* label;
    String in, out;
  } cases[] = {
      {"decimal Latin-1", u"&#233;", u"\u00E9"},
      {"hexadecimal stays", u"&#x41;", u"&#x41;"},
      {"four digits stay", u"&#1234;", u"&#1234;"},
      {"256-999 always", u"&#937;", u"\u03A9"},
      {"C1 range never", u"&#150;", u"&#150;"},
      {"typographic", u"&hellip;&ge;&Dagger;&dagger;", u"\u2026\u2265\u2021\u2020"},
      {"Latin-1 name with digits", u"&sup2;", u"\u00B2"},
      {"small and capital letters differ", u"&eacute;&Eacute;&eth;&ETH;", u"\u00E9\u00C9\u00F0\u00D0"},
      {"odd case falls back to the lower-case table", u"&EACUTE;", u"\u00C9"},
      {"core names, any case", u"&amp;&LT;&quot;", u"&<\""},
      {"unknown and unterminated stay", u"&bogus; & &amp", u"&bogus; & &amp"},
      {"seven-letter name stays", u"&abcdefg;", u"&abcdefg;"},
      {"text around kept", u"a&#65;b&copy;c", u"aAb\u00A9c"},
  };
  for (const auto& c : cases) EXPECT_EQ(all(c.in), c.out) << c.label;

  // Codes below 128 only for charsets that keep ASCII as written.
  EXPECT_EQ(all(u"&amp;&copy;&#65;", CS::cs__Unknown), u"&amp;\u00A9&#65;");
  // With cs__Unknown above, "&amp;" and "&#65;" stay while "&copy;" decodes. Windows-1252 counts
  // as keeping ASCII, so "&amp;" decodes here.
  EXPECT_EQ(all(u"&amp;", CS::csWindows1252), u"&");
  // Shift_JIS does not count as keeping ASCII, so the same "&amp;" is left.
  EXPECT_EQ(all(u"&amp;", CS::csShift_jis), u"&amp;");

  // Groups switched off.
  EXPECT_EQ(U::PatchInText_HTML__Convert__ToChars(u"&amp;&#65;&#60;&#233;&copy;", CS::csUtf8, false, false, false,
                                                  true, false),
            u"&amp;&#65;<&#233;&copy;");
  // Everything decodes first and the predefined entities are then re-escaped, so "&#60;" ends as
  // "&lt;" while é stays a character.
  EXPECT_EQ(U::PatchInText_HTML__Convert__ToChars__All__ThenEnsureEntitiesForUTF8XML(u"&#60;&eacute;", CS::csUtf8),
            u"&lt;\u00E9");
}

TEST(SgmlUtilities, StripInvalidXmlCharsKeepsTabLfCr) {
  // Char(0) is appended separately because a NUL inside a u"" literal would end the string at the
  // conversion to String.
  String in = String(u"a\u0001b") + Char(0) + u"c\t\n\r\u000B\u001F\u0020";
  // Vertical tab, U+0001, U+001F and NUL are dropped; tab, LF, CR and space survive.
  EXPECT_EQ(U::PatchInText__Strip__InvalidXMLChars(in), u"abc\t\n\r ");
}

TEST(SgmlUtilities, LinkSchemeTests) {
  bool isMail = false;
  // Leading blanks, "Mailto" in mixed case and blanks on both sides of the colon are tolerated;
  // the address comes back trimmed.
  EXPECT_EQ(U::CheckIsMailtoEmailAndExtract(u"  Mailto :  a@b.c  ", isMail), u"a@b.c");
  EXPECT_TRUE(isMail);
  // A non-mailto link gives an empty string and resets the flag to false.
  EXPECT_EQ(U::CheckIsMailtoEmailAndExtract(u"http://x", isMail), u"");
  EXPECT_FALSE(isMail);
  // "telnet:" must not match the shorter "tel" scheme.
  EXPECT_FALSE(U::CheckIsTel(u"telnet:x"));
  EXPECT_TRUE(U::CheckIsTel(u"TEL:+1"));
  EXPECT_TRUE(U::CheckIsTelnet(u"  TELNET :x"));
  EXPECT_TRUE(U::CheckIsFTP(u"ftps:x"));
  EXPECT_TRUE(U::CheckIsFTP(u"FTP:x"));
  // "ftps" is accepted but any other letter after "ftp" is not.
  EXPECT_FALSE(U::CheckIsFTP(u"ftpx:y"));
  EXPECT_TRUE(U::CheckIsUsenet(u"news:a.b"));
  EXPECT_FALSE(U::CheckIsUsenet(u"nntp:a.b"));
  EXPECT_TRUE(U::CheckIsSMS(u"sms:1"));
  EXPECT_TRUE(U::CheckIsCallTo(u"callto:x"));
  EXPECT_TRUE(U::CheckIsGEO(u"geo:1,2"));
  EXPECT_TRUE(U::CheckIsMarket(u"market://x"));
  // The bare scheme with no colon and no address is rejected.
  EXPECT_FALSE(U::CheckIsMailtoEmail(u"mailto"));
}

TEST(SgmlUtilities, WhitespaceCleaners) {
  // Each run of CR, LF, tab and space collapses to a single space.
  EXPECT_EQ(U::Sgml_RemoveInTextPure_Ignorable_WhiteSpaces(u"a\r\n\tb     c\nd\re"), u"a b c d e");
  // Blanks inside angle brackets go entirely; the blank run in text becomes one space.
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_WhiteSpaces(u"<  p  >x\n\ny< /p >"), u"<p>x y</p>");
  // Repeated line breaks collapse to one CRLF and drop the blanks after it, the tabs become one
  // space, and a lone LF becomes CRLF.
  EXPECT_EQ(U::Sgml_RemoveInText_Duplicate_WhiteSpacesEx(u"a  b\r\n\r\n   c\t\t< x >\n"), u"a b\r\nc <x>\r\n");
}

TEST(SgmlUtilities, CommentCleaners) {
  // Mixes a plain comment, one inside a style block, a script block and the empty comment
  // "<!---->".
  String doc = u"a<!-- one -->b<style>x{}<!-- s --></style>c<script>if(1)</script>d<!---->e";
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_Light_CompleteButBuggy(doc),
            u"ab<style>x{}</style>c<script>if(1)</script>de");
  // The complete cleaner keeps style and script blocks; its walk resumes inside the kept block,
  // so a comment inside the style block goes as well.
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(doc),
            u"ab<style>x{}</style>c<script>if(1)</script>de");
  // After a removal the walk resumes two bytes into the text that followed, so a comment right
  // behind a removed one stays; one a character later goes.
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(u"<!--a--><!--b-->"), u"<!--b-->");
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(u"<!--a-->xy<!--b-->"), u"xy");
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(u"\u00E9<!--a-->\u00E9<!--b-->\u00E9"),
            u"\u00E9\u00E9\u00E9");
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_Light(u"\u00E9<!--x-->y<!--z-->"), u"\u00E9y");
  // Unlike the complete cleaner, Light removes back-to-back comments.
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_Light(u"<!--a--><!--b-->c<!--d-->"), u"c");
  // An unterminated comment is left in place.
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_Light(u"a<!-- open"), u"a<!-- open");
  // On whitespace-only input the complete cleaner returns empty text while Light returns the input
  // unchanged.
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(u"  \n"), u"");
  EXPECT_EQ(U::Sgml_RemoveInText_Ignorable_Comments_Light(u"  \n"), u"  \n");
}

// A ">" met while no "<" is open stops tag removal, and the rest is kept as written, as the
// "a>b<c>" and "a<b>c>d<e>" rows show.
TEST(SgmlUtilities, TagRemover) {
  struct Case {
    String in, out;
  } cases[] = {
      {u"a<b>c</b>d", u"acd"},
      {u"a>b<c>", u"a>b<c>"},
      {u"<x>", u""},
      {u"a<b", u"a<b"},
      {u"a<b>c>d<e>", u"ac>d<e>"},
      {u"x\u0001<i>y", u"xy"},
  };
  for (const auto& c : cases) EXPECT_EQ(U::Sgml_RemoveInText_Tags(c.in), c.out) << Utf16ToUtf8(c.in);
}

TEST(SgmlUtilities, TagAndAttributeFinders) {
  // A comment alone counts as HTML; a bare ampersand does not.
  EXPECT_TRUE(U::TestTextContains_HTML(u"x <!-- c --> y"));
  EXPECT_TRUE(U::TestTextContains_HTML(u"a</b>"));
  EXPECT_FALSE(U::TestTextContains_HTML(u"just text & more"));

  // Names come in tag order whatever the quoting or the blanks around "=".
  EXPECT_EQ(U::SearchInTag_ForAttributes_ExtractNames(u"<a href=\"x\" title = 'y' data2=z>", false),
            (TvrDynStringArray{u"href", u"title", u"data2"}));

  // Non-ASCII text before the tag must not shift the edit.
  String text = u"\u00E9\u00E9<head><title>t</title></head>";
  // The tag goes right after "<head>" and true is returned.
  EXPECT_TRUE(U::Sgml_ChangeInText_FindTag_CheckAddTagInside(u"head", u"meta", text, u"<meta x>"));
  EXPECT_EQ(text, u"\u00E9\u00E9<head><meta x><title>t</title></head>");
  // A meta tag already inside head makes the call refuse and leave the text alone.
  EXPECT_FALSE(U::Sgml_ChangeInText_FindTag_CheckAddTagInside(u"head", u"meta", text, u"<meta y>"));
  String noHead = u"<body>";
  EXPECT_FALSE(U::Sgml_ChangeInText_FindTag_CheckAddTagInside(u"head", u"meta", noHead, u"<m>"));

  struct Case {
    const char* label;
    String text, attr, value;
  } cases[] = {
      {"double quotes", u"\u00E9<meta name=\"d\u00E9\" content=\"v\">", u"name", u"d\u00E9"},
      {"apostrophes", u"<meta content='a b'>", u"content", u"a b"},
      {"unquoted ends at a blank", u"<meta content=abc id=1>", u"content", u"abc"},
      {"unquoted ends at >", u"<meta content=abc>", u"content", u"abc"},
      {"unquoted ends at > before a later blank", u"<meta content=abc><p x>", u"content", u"abc"},
      {"unclosed quote", u"<meta content=\"abc", u"content", u""},
  };
  // With the last argument false the call only reads; an unclosed quote yields an empty value.
  for (auto& c : cases) EXPECT_EQ(U::Sgml_GetInText_FindTag_FindAttrVal(u"meta", c.attr, c.text, false), c.value)
      << c.label;

  String missing = u"\u00E9<meta name=x>";
  // With true, a missing attribute is inserted as content="" right after the tag name, and the
  // empty value is returned.
  EXPECT_EQ(U::Sgml_GetInText_FindTag_FindAttrVal(u"meta", u"content", missing, true), u"");
  EXPECT_EQ(missing, u"\u00E9<meta content=\"\" name=x>");

  // Every tag opening with "<meta" in any case goes, "<metax/>" included, while the closing
  // "</meta>" stays.
  EXPECT_EQ(U::Sgml_GetInText_FindTag_RemoveAll_ButBuggy(u"meta", u"a<meta x><META><metax/>b</meta>"), u"ab</meta>");
  EXPECT_EQ(U::Sgml_GetInText_FindTag_RemoveAll_ButBuggy(u"meta", u"  "), u"");
  EXPECT_EQ(U::Sgml_GetInText_FindTag_RemoveAll_ButBuggy(u"(", u"a<(>"), u"a<(>") << "a broken name gives the input";
  // Blanks and tabs are trimmed from both ends.
  EXPECT_EQ(U::CleanAttributeValue(u"  v \t"), u"v");
}

}  // namespace
}  // namespace hv
