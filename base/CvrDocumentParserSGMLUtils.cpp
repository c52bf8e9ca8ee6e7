#include "base/CvrDocumentParserSGMLUtils.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrRegex.h"
#include "platform/rtl/Utf.h"

#include <algorithm>
#include <array>
#include <functional>

namespace hv {

namespace {

// ---- entity tables ----------------------------------------------------------------------------

struct PreDefinedEntities {
  TvrDynStringArray Chars, Names, Codes;
};
PreDefinedEntities& PreDefined() {
  static PreDefinedEntities e;
  return e;
}

// HTML 4 Latin-1 names for the codes 160 to 255, in code order, in their own letter case.
constexpr std::array<const char16_t*, 96> kLatin1Names = {
    u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",   u"uml",    u"copy",
    u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",   u"deg",    u"plusmn", u"sup2",   u"sup3",
    u"acute",  u"micro",  u"para",   u"middot", u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12",
    u"frac34", u"iquest", u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",   u"ETH",    u"Ntilde",
    u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",  u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",
    u"Uuml",   u"Yacute", u"THORN",  u"szlig",  u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",
    u"aelig",  u"ccedil", u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
    u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide", u"oslash", u"ugrave",
    u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml"};

struct NamedCode {
  const char16_t* name;
  Integer code;
};
constexpr NamedCode kTypographicNames[] = {
    {u"ndash", 8211},  {u"mdash", 8212},  {u"lsquo", 8216}, {u"rsquo", 8217}, {u"sbquo", 8218},
    {u"ldquo", 8220},  {u"rdquo", 8221},  {u"bdquo", 8222}, {u"dagger", 8224}, {u"Dagger", 8225},
    {u"bull", 8226},   {u"hellip", 8230}, {u"prime", 8242}, {u"Prime", 8243}, {u"euro", 8364},
    {u"trade", 8482},  {u"asymp", 8776},  {u"ne", 8800},    {u"le", 8804},     {u"ge", 8805}};

constexpr NamedCode kCoreNames[] = {{u"amp", 38}, {u"lt", 60}, {u"gt", 62}, {u"quot", 34}, {u"apos", 39}};

bool IsCoreCode(Integer c) { return c == 34 || c == 38 || c == 39 || c == 60 || c == 62; }

// Charsets in which the codes below 128 are ASCII as written.
bool CharsetKeepsAscii(TvrxCharset cs) {
  using C = TvrxCharset;
  if (cs == C::csUtf7 || cs == C::csUtf8 || cs == C::csIso646 || cs == C::csIso8859) return true;
  if (cs >= C::csIso8859_1 && cs <= C::csIso8859_15) return true;
  return cs >= C::csWindows1250 && cs <= C::csWindows1258;
}

// The code of a Latin-1 or typographic name: the name in its own case first, the lower-cased
// Latin-1 table only when that fails; -1 when unknown.
Integer ExtendedNameCode(const String& name) {
  for (size_t i = 0; i < kLatin1Names.size(); ++i)
    if (name == kLatin1Names[i]) return Integer(160 + i);
  // Every typographic name and every miscased one comes this way: lower the table as it is read
  // rather than copying it per entity.
  const String lower = LowerCaseAsciiStr(name);
  for (size_t i = 0; i < kLatin1Names.size(); ++i) {
    const std::u16string_view entry = kLatin1Names[i];
    if (std::equal(lower.begin(), lower.end(), entry.begin(), entry.end(),
                   [](Char l, Char e) { return l == LowerCaseAsciiChar(e); }))
      return Integer(160 + i);
  }
  for (const auto& t : kTypographicNames)
    if (name == t.name) return t.code;
  return -1;
}

// Skips leading whitespace, the scheme (letters without case), whitespace and requires ":".
// Answers the position after the colon (0-based), or npos.
size_t MatchScheme(const String& link, std::u16string_view scheme) {
  size_t i = 0;
  while (i < link.size() && IsCharSpaceOrControl(link[i])) ++i;
  if (link.size() - i < scheme.size()) return String::npos;
  for (size_t k = 0; k < scheme.size(); ++k)
    if (LowerCaseAsciiChar(link[i + k]) != scheme[k]) return String::npos;
  i += scheme.size();
  while (i < link.size() && IsCharSpaceOrControl(link[i])) ++i;
  if (i >= link.size() || link[i] != u':') return String::npos;
  return i + 1;
}

bool IsBlankText(const String& s) { return TrimStr(s).empty(); }

String CollapseBlankRuns(const String& s) {
  String out;
  out.reserve(s.size());
  for (Char c : s) {
    if (c == u' ' && !out.empty() && out.back() == u' ') continue;
    out.push_back(c);
  }
  return out;
}

// The 0-based UTF-16 index of a 1-based regex byte position in `text`.
size_t RegexPosToIndex(const String& text, Integer bytePos) {
  return size_t(Utf8BytePosToStrPos(text, bytePos) - 1);
}

// The end (0-based, exclusive) of group AIdx of the current match, as a UTF-16 index.
size_t GroupEndIndex(TvrRegex_Base& r, const String& text, Integer AIdx) {
  return RegexPosToIndex(text, r.GetMatchPos(AIdx) + r.GetMatchLen(AIdx));
}

// Applies one replacing step of a "gis" expression again and again while it replaces and text is
// left; a blank text gives "" and an expression the engine refuses gives the input back.
String RepeatRegexSteps(const String& AText, const String& AExpr,
                        const std::function<String(TvrRegex_PerlRegEx&, const String&)>& AStep) {
  if (IsBlankText(AText)) return {};
  TvrRegex_PerlRegEx re;
  re.SetModifierStr(u"gis");
  re.SetExpression(AExpr);
  if (re.RegexErrorTest()) return AText;
  String text = AText;
  do {
    text = AStep(re, text);
  } while (re.OpResultReplace() && !text.empty());
  return text;
}

// The ReplaceEx loop of the comment cleaner in one pass. Each step searches the text as the
// steps before left it, two bytes after the first byte of the last replaced match. The callback
// either keeps a match as it stands (a style or script block: nothing changes, the next search
// starts inside it) or removes it (a comment: the text after it follows directly, and the next
// search starts two bytes into that text). The expression looks neither behind nor at anchors, so
// both searches can run on the original text; only a replacement of any other kind rebuilds the
// text. Calling ReplaceEx itself would copy and compare the whole text once per comment.
String RepeatedRegexReplaceEx(const String& AText, const String& AExpr) {
  if (IsBlankText(AText)) return {};
  TvrRegex_PerlRegEx re;
  re.SetModifierStr(u"gis");
  re.SetExpression(AExpr);
  if (re.RegexErrorTest()) return AText;
  TvrSgmlDocCallbacks callbacks;
  std::string src = Utf16ToUtf8(AText);
  std::string out;    // the text before `copied`, as the steps left it
  size_t copied = 0;  // bytes of src already moved to out
  re.SetInputString(AText);
  Integer from = 1;  // 1-based byte position of the next search in src
  while (re.ExecPos(from)) {
    const size_t start = size_t(re.GetMatchPos(0) - 1), len = size_t(re.GetMatchLen(0));
    const std::string replacement = Utf16ToUtf8(callbacks.Sgml_RemoveInText_Ignorable_Comments(re));
    if (replacement.compare(0, std::string::npos, src, start, len) == 0) {
      from = Integer(start) + 3;
      continue;
    }
    out.append(src, copied, start - copied);
    if (replacement.empty()) {
      copied = start + len;
      from = Integer(copied) + 3;
      continue;
    }
    // Any other replacement: the search resumes inside it, so the text is rebuilt.
    const size_t resume = out.size() + 2;  // 0-based
    out += replacement;
    out.append(src, start + len, std::string::npos);
    src = std::move(out);
    out.clear();
    copied = 0;
    re.SetInputString(Utf8ToUtf16(src));
    from = Integer(resume) + 1;
  }
  out.append(src, copied, std::string::npos);
  return Utf8ToUtf16(out);
}

String RepeatedRegexRemove(const String& AText, const String& AExpr) {
  return RepeatRegexSteps(AText, AExpr,
                          [](TvrRegex_PerlRegEx& re, const String& text) { return re.Replace(text, u"", false); });
}

}  // namespace

// ---- predefined entities ----------------------------------------------------------------------

void TvrSgmlDocUtilities::PatchInText_PreDefinedEntities_CacheCharsNamesCodes() {
  auto& e = PreDefined();
  if (!e.Chars.empty()) return;
  e.Chars = {u"&", u"<", u">", u"\"", u"'"};
  e.Names = {u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"&apos;"};
  e.Codes = {u"&#38;", u"&#60;", u"&#62;", u"&#34;", u"&#39;"};
}

String TvrSgmlDocUtilities::PatchInText_PreDefinedEntity_FromCharToName(Char AChar) {
  PatchInText_PreDefinedEntities_CacheCharsNamesCodes();
  const auto& e = PreDefined();
  for (size_t i = 0; i < e.Chars.size(); ++i)
    if (e.Chars[i][0] == AChar) return e.Names[i];
  Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
  return {};
}

namespace {
String ReplaceTable(const String& AInput, const TvrDynStringArray& from, const TvrDynStringArray& to) {
  String s = AInput;
  for (size_t i = 0; i < from.size(); ++i) s = ReplaceAllInStr(s, from[i], to[i], false);
  return s;
}
}  // namespace

String TvrSgmlDocUtilities::PatchInText_PreDefinedEntities_FromCharsToNames(const String& AInput) {
  PatchInText_PreDefinedEntities_CacheCharsNamesCodes();
  return ReplaceTable(AInput, PreDefined().Chars, PreDefined().Names);
}

String TvrSgmlDocUtilities::PatchInText_PreDefinedEntities_FromNamesToChars(const String& AInput) {
  PatchInText_PreDefinedEntities_CacheCharsNamesCodes();
  return ReplaceTable(AInput, PreDefined().Names, PreDefined().Chars);
}

String TvrSgmlDocUtilities::PatchInText_PreDefinedEntities_FromCodesToChars(const String& AInput) {
  PatchInText_PreDefinedEntities_CacheCharsNamesCodes();
  return ReplaceTable(AInput, PreDefined().Codes, PreDefined().Chars);
}

String TvrSgmlDocUtilities::PatchInText_PreDefinedEntities_FromCharsToNames_SimpleVerify(const String& AInput) {
  return PatchInText_PreDefinedEntities_FromCharsToNames(PatchInText_PreDefinedEntities_FromNamesToChars(AInput));
}

String TvrSgmlDocUtilities::PatchInText_PreDefinedEntities_FromCodesToNames(const String& AInput, TvrxCharset) {
  PatchInText_PreDefinedEntities_CacheCharsNamesCodes();
  String out;
  size_t i = 0;
  while (i < AInput.size()) {
    if (AInput[i] == u'&' && i + 1 < AInput.size() && AInput[i + 1] == u'#') {
      size_t j = i + 2;
      Integer code = 0;
      while (j < AInput.size() && j - (i + 2) < 3 && IsCharAsciiDigit(AInput[j])) code = code * 10 + (AInput[j++] - u'0');
      if (j > i + 2 && j < AInput.size() && AInput[j] == u';' && IsCoreCode(code)) {
        out += PatchInText_PreDefinedEntity_FromCharToName(Char(code));
        i = j + 1;
        continue;
      }
    }
    out.push_back(AInput[i++]);
  }
  return out;
}

String TvrSgmlDocUtilities::PatchInText_HTML__Convert__ToChars(const String& AInput, TvrxCharset ACharSetOrg,
                                                                bool AIncludeNamesCore, bool AIncludeNamesExtended,
                                                                bool AIncludeCodesAscii, bool AIncludeCodesCore,
                                                                bool AIncludeCodesExtended) {
  if (AInput.find(u'&') == String::npos) return AInput;
  String out;
  out.reserve(AInput.size());
  size_t i = 0;
  while (i < AInput.size()) {
    if (AInput[i] != u'&') {
      out.push_back(AInput[i++]);
      continue;
    }
    Integer code = -1;
    size_t after = i + 1;  // just after the reference when it is decided
    if (i + 1 < AInput.size() && AInput[i + 1] == u'#') {
      size_t j = i + 2;
      Integer value = 0;
      while (j < AInput.size() && j - (i + 2) < 3 && IsCharAsciiDigit(AInput[j])) value = value * 10 + (AInput[j++] - u'0');
      if (j > i + 2 && j < AInput.size() && AInput[j] == u';') {
        after = j + 1;
        if (value >= 32 && value <= 127) {
          if (AIncludeCodesAscii || (AIncludeCodesCore && IsCoreCode(value))) code = value;
        } else if (value >= 160 && value <= 255) {
          if (AIncludeCodesExtended) code = value;
        } else if (value >= 256 && value <= 999) {
          code = value;
        }
      }
    } else if (i + 1 < AInput.size() && IsCharAsciiLetter(AInput[i + 1])) {
      size_t j = i + 1;
      while (j < AInput.size() && j - (i + 1) < 6 && IsCharAsciiLetterOrDigit(AInput[j])) ++j;
      if (j < AInput.size() && AInput[j] == u';') {
        after = j + 1;
        String name = AInput.substr(i + 1, j - i - 1);
        if (AIncludeNamesCore) {
          String lower = LowerCaseAsciiStr(name);
          for (const auto& c : kCoreNames)
            if (lower == c.name) code = c.code;
        }
        if (code < 0 && AIncludeNamesExtended) code = ExtendedNameCode(name);
      }
    }
    if (code >= 32 && code <= 127 && !CharsetKeepsAscii(ACharSetOrg)) code = -1;
    if (code < 0) {
      out.push_back(AInput[i++]);
      continue;
    }
    out.push_back(Char(code));
    i = after;
  }
  return out;
}

String TvrSgmlDocUtilities::PatchInText_HTML__Convert__ToChars__All__ThenEnsureEntitiesForUTF8XML(
    const String& AInput, TvrxCharset ACharSetOrg) {
  return PatchInText_PreDefinedEntities_FromCharsToNames(
      PatchInText_HTML__Convert__ToChars(AInput, ACharSetOrg, true, true, true, true, true));
}

String TvrSgmlDocUtilities::PatchInText__Strip__InvalidXMLChars(const String& AInput) {
  auto invalid = [](Char c) { return c <= 0x08 || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F); };
  String out;
  out.reserve(AInput.size());
  for (Char c : AInput)
    if (!invalid(c)) out.push_back(c);
  return out;
}

// ---- link schemes -------------------------------------------------------------------------------

String TvrSgmlDocUtilities::CheckIsMailtoEmailAndExtract(const String& ALink, bool& AIsMailto) {
  size_t after = MatchScheme(ALink, u"mailto");
  AIsMailto = after != String::npos;
  if (!AIsMailto) return {};
  while (after < ALink.size() && IsCharSpaceOrControl(ALink[after])) ++after;
  return TrimStrRight(StringView(ALink).substr(after));
}

bool TvrSgmlDocUtilities::CheckIsMailtoEmail(const String& ALink) {
  bool is = false;
  CheckIsMailtoEmailAndExtract(ALink, is);
  return is;
}
bool TvrSgmlDocUtilities::CheckIsUsenet(const String& ALink) { return MatchScheme(ALink, u"news") != String::npos; }
bool TvrSgmlDocUtilities::CheckIsFTP(const String& ALink) {
  return MatchScheme(ALink, u"ftp") != String::npos || MatchScheme(ALink, u"ftps") != String::npos;
}
bool TvrSgmlDocUtilities::CheckIsTelnet(const String& ALink) { return MatchScheme(ALink, u"telnet") != String::npos; }
bool TvrSgmlDocUtilities::CheckIsTel(const String& ALink) { return MatchScheme(ALink, u"tel") != String::npos; }
bool TvrSgmlDocUtilities::CheckIsSMS(const String& ALink) { return MatchScheme(ALink, u"sms") != String::npos; }
bool TvrSgmlDocUtilities::CheckIsCallTo(const String& ALink) { return MatchScheme(ALink, u"callto") != String::npos; }
bool TvrSgmlDocUtilities::CheckIsGEO(const String& ALink) { return MatchScheme(ALink, u"geo") != String::npos; }
bool TvrSgmlDocUtilities::CheckIsMarket(const String& ALink) { return MatchScheme(ALink, u"market") != String::npos; }

// ---- cleaners -------------------------------------------------------------------------------------

String TvrSgmlDocUtilities::Sgml_RemoveInTextPure_Ignorable_WhiteSpaces(const String& AText) {
  String s = AdjustLineBreaksInStr(AText, u"\r\n");
  s = ReplaceCharInStr(s, u'\t', u' ');
  s = ReplaceAllInStr(s, u"\r\n", u"  ", false);
  return CollapseBlankRuns(s);
}

String TvrSgmlDocUtilities::Sgml_RemoveInText_Ignorable_WhiteSpaces(const String& AText) {
  String s = AdjustLineBreaksInStr(AText, u"\r\n");
  s = ReplaceAllInStr(s, u"\r\n", u" ", false);
  s = ReplaceCharInStr(s, u'\t', u' ');
  s = CollapseBlankRuns(s);
  s = ReplaceAllInStr(s, u"< ", u"<", false);
  return ReplaceAllInStr(s, u" >", u">", false);
}

String TvrSgmlDocUtilities::Sgml_RemoveInText_Duplicate_WhiteSpacesEx(const String& AText) {
  String s = AdjustLineBreaksInStr(AText, u"\n");
  s = ReplaceCharInStr(s, u'\t', u' ');
  for (;;) {
    String before = s;
    s = ReplaceAllInStr(s, u"  ", u" ", false);
    s = ReplaceAllInStr(s, u"\n ", u"\n", false);
    s = ReplaceAllInStr(s, u"\n\n", u"\n", false);
    s = ReplaceAllInStr(s, u"< ", u"<", false);
    s = ReplaceAllInStr(s, u" >", u">", false);
    if (s == before) break;
  }
  return AdjustLineBreaksInStr(s, u"\r\n");
}

String TvrSgmlDocUtilities::Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(const String& AText) {
  return RepeatedRegexReplaceEx(
      AText,
      u"((<[\\s]*style(>|\\s[^>]*>).*?<[\\s]*/style[\\s]*>)|(<[\\s]*script(>|\\s[^>]*>).*?<[\\s]*/script[\\s]*>)|"
      u"(<[\\s]*![\\s]*[-]{2}([\\s]*[-]*[\\s]*>|.*?[-]+[\\s]*>|.*?[-]{2}>)))");
}

String TvrSgmlDocUtilities::Sgml_RemoveInText_Ignorable_Comments_Light_CompleteButBuggy(const String& AText) {
  return RepeatedRegexRemove(AText, u"(<[\\s]*![\\s]*[-]{2}([\\s]*[-]*[\\s]*>|.*?[-]+[\\s]*>))");
}

String TvrSgmlDocUtilities::Sgml_RemoveInText_Ignorable_Comments_Light(const String& AText) {
  if (IsBlankText(AText)) return AText;
  const Char* doc = AText.c_str();
  TvrElementExCore t;
  TvrSgmlDocReader::InitOnceInDocStr(doc, t);
  TvrElementExCoreArray comments;
  for (const Char* p = doc;; p = t.TagCharPtr) {
    TvrSgmlDocReader::SearchInDocStr_ForElementEx__Any(doc, p, t, {});
    if (t.TagPosStart < 0) break;
    if (t.TagResult_Kind == odkComment && t.TagResult_Close) comments.push_back(t);
  }
  // The comments come in document order; the text is copied once around them (removing them one
  // by one would copy the whole text per comment).
  String s;
  s.reserve(AText.size());
  size_t copied = 0;
  for (const auto& c : comments) {
    if (c.TagPosStart < 0 || c.TagPosAfter <= c.TagPosStart) continue;
    const size_t from = std::min(size_t(c.TagPosStart / 2), AText.size());
    const size_t to = std::min(size_t(c.TagPosAfter / 2), AText.size());
    if (from > copied) s.append(AText, copied, from - copied);
    copied = std::max(copied, to);
  }
  s.append(AText, std::min(copied, AText.size()), String::npos);
  return s;
}

String TvrSgmlDocUtilities::Sgml_RemoveInText_Tags(const String& AText) {
  if (AText.empty()) return {};
  String s = AText;
  size_t from = 0;
  for (;;) {
    size_t open = s.find(u'<', from);
    size_t close = s.find(u'>', from);
    if (open == String::npos || close == String::npos || close < open) break;
    for (size_t k = open; k <= close; ++k) s[k] = u'\x01';
    from = close + 1;
  }
  String out;
  out.reserve(s.size());
  for (Char c : s)
    if (c != u'\x01') out.push_back(c);
  return out;
}

// ---- tags and attributes -------------------------------------------------------------------------

bool TvrSgmlDocUtilities::TestTextContains_HTML(const String& AInput) {
  if (AInput.empty()) return false;
  const Char* doc = AInput.c_str();
  TvrElementExCore t;
  TvrSgmlDocReader::InitOnceInDocStr(doc, t);
  const TvrElementExOpenDataKinds markup{odkTagStart, odkTagEnd, odkDocType, odkCData, odkDocChar, odkComment};
  for (const Char* p = doc;; p = t.TagCharPtr) {
    TvrSgmlDocReader::SearchInDocStr_ForElementEx__Any(doc, p, t, {});
    if (t.TagPosStart < 0) return false;
    if (markup.Contains(t.TagResult_Kind)) return true;
  }
}

TvrDynStringArray TvrSgmlDocUtilities::SearchInTag_ForAttributes_ExtractNames(const String& ATag,
                                                                              bool ACaseSensitive) {
  TvrDynStringArray names;
  TvrRegex_PerlRegEx re;
  re.SetModifierStr(ACaseSensitive ? u"gs" : u"gis");
  // Only group 1 is read, and everything the expression allows after the "=" may also be empty:
  // leaving it out names the same attributes without reading to the end of the tag once per name.
  re.SetExpression(u"([a-zA-Z0-9]+)[\\s]*=");
  re.SetInputString(ATag);
  bool found = re.Exec();
  while (found) {
    names.push_back(re.GetMatch(1));
    found = re.ExecPos(re.GetMatchPos(1) + re.GetMatchLen(1));
  }
  return names;
}

String TvrSgmlDocUtilities::CleanAttributeValue(const String& AAttrVal) { return TrimStr(AAttrVal); }

bool TvrSgmlDocUtilities::Sgml_ChangeInText_FindTag_CheckAddTagInside(const String& ATagFind,
                                                                       const String& ACheckTag, String& AText,
                                                                       const String& AAddTag) {
  TvrRegex_PerlRegEx re;
  re.SetModifierStr(u"gis");
  re.SetExpression(u"<[\\s]*" + ATagFind + u"[^>]*>");
  if (!re.ExecStr(AText)) return false;
  Integer afterTagByte = re.GetMatchPos(0) + re.GetMatchLen(0);
  size_t insertAt = GroupEndIndex(re, AText, 0);
  // A tag named ACheckTag: the name must not run on into a longer one.
  re.SetExpression(u"<[\\s]*" + ACheckTag + u"(?![\\w:-])[^>]*>");
  if (re.ExecPos(afterTagByte)) return false;
  AText.insert(insertAt, AAddTag);
  return true;
}

String TvrSgmlDocUtilities::Sgml_GetInText_FindTag_FindAttrVal(const String& ATagFind, const String& AAttrFind,
                                                                String& AText, bool AInsertEmptyAttrIfNone) {
  TvrRegex_PerlRegEx re;
  re.SetModifierStr(u"gis");
  re.SetExpression(u"<[\\s]*(" + ATagFind + u")[^>]*>");
  if (!re.ExecStr(AText)) return {};
  Integer nameEndByte = re.GetMatchPos(1) + re.GetMatchLen(1);
  size_t nameEnd = GroupEndIndex(re, AText, 1);

  re.SetExpression(u"[\\s]*" + AAttrFind + u"[\\s]*=([\"'a-zA-Z0-9])");
  if (!re.ExecPos(nameEndByte)) {
    if (AInsertEmptyAttrIfNone) AText.insert(nameEnd, u" " + AAttrFind + u"=\"\"");
    return {};
  }
  size_t opener = RegexPosToIndex(AText, re.GetMatchPos(1));
  Char open = AText[opener];
  size_t start = opener + 1;
  if (open == u'"' || open == u'\'') {
    size_t close = AText.find(open, start);
    if (close == String::npos) return {};
    return AText.substr(start, close - start);
  }
  // Unquoted: up to the first whitespace or ">", whichever comes first.
  size_t end = start;
  while (end < AText.size() && !IsCharSpaceOrControl(AText[end]) && AText[end] != u'>') ++end;
  if (end >= AText.size()) return {};
  return AText.substr(opener, end - opener);
}

String TvrSgmlDocUtilities::Sgml_GetInText_FindTag_RemoveAll_ButBuggy(const String& ATagFind, const String& AText) {
  return RepeatedRegexRemove(AText, u"<[\\s]*(" + ATagFind + u")[^>]*>");
}

String TvrSgmlDocCallbacks::Sgml_RemoveInText_Ignorable_Comments(TvrRegex_Base& ARegex) {
  String style = ARegex.GetMatch(2);
  if (!style.empty()) return style;
  if (ARegex.MatchCount() >= 5) {
    String script = ARegex.GetMatch(4);
    if (!script.empty()) return script;
  }
  return {};
}

}  // namespace hv
