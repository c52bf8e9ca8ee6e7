// The word scanner of the SGML reader, and its test of whether "&...;" is a known entity.

#include "base/CvrDocumentParserSGML.h"

#include "base/UvrSysStrXPAL.h"

#include <algorithm>
#include <array>

namespace hv {

namespace {

bool IsOneOf(Char C, StringView ASet) { return C != 0 && ASet.find(C) != StringView::npos; }

// The HTML Latin-1 entity names of the codes 160 to 255, lower-cased.
constexpr std::array<StringView, 96> kLatin1Names = {
    u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",   u"uml",
    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",   u"deg",    u"plusmn",
    u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot", u"cedil",  u"sup1",   u"ordm",
    u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest", u"agrave", u"aacute", u"acirc",  u"atilde",
    u"auml",   u"aring",  u"aelig",  u"ccedil", u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave",
    u"iacute", u"icirc",  u"iuml",   u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde",
    u"ouml",   u"times",  u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",
    u"szlig",  u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
    u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",   u"eth",
    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide", u"oslash", u"ugrave",
    u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml"};

// Typographic names, matched as written.
constexpr std::array<StringView, 20> kTypographicNames = {
    u"ndash", u"mdash",  u"lsquo", u"rsquo", u"sbquo", u"ldquo", u"rdquo", u"bdquo", u"dagger", u"Dagger",
    u"bull",  u"hellip", u"prime", u"Prime", u"euro",  u"trade", u"asymp", u"ne",    u"le",     u"ge"};

constexpr std::array<StringView, 5> kCoreNames = {u"amp", u"lt", u"gt", u"quot", u"apos"};

// Character sets in which a reference to an ASCII character is decoded.
bool DecodesAscii(TvrxCharset ACharSet) {
  using enum TvrxCharset;
  return ACharSet == csUtf7 || ACharSet == csUtf8 || ACharSet == csIso646 || ACharSet == csIso8859 ||
         (ACharSet >= csIso8859_1 && ACharSet <= csIso8859_15) ||
         (ACharSet >= csWindows1250 && ACharSet <= csWindows1258);
}

// True when the reference ARef ("&" up to ";") decodes to a character in ACharSet, with every
// kind of reference accepted: decimal codes of one to three digits (ASCII only in the sets that
// decode it, 160 to 999 always) and the core, Latin-1 and typographic names.
bool IsKnownEntity(StringView ARef, TvrxCharset ACharSet) {
  if (ARef.size() < 3 || ARef.front() != u'&' || ARef.back() != u';') return false;
  const StringView body = ARef.substr(1, ARef.size() - 2);
  if (body.front() == u'#') {
    const StringView digits = body.substr(1);
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), IsCharAsciiDigit))
      return false;
    int code = 0;
    for (Char d : digits) code = code * 10 + (d - u'0');
    if (code >= 32 && code <= 127) return DecodesAscii(ACharSet);
    return code >= 160;
  }
  if (body.size() > 6 || !IsCharAsciiLetter(body.front()) ||
      !std::all_of(body.begin(), body.end(), [](Char c) { return IsCharAsciiLetter(c) || IsCharAsciiDigit(c); }))
    return false;
  Char buffer[6];
  std::transform(body.begin(), body.end(), buffer, LowerCaseAsciiChar);
  const StringView lower(buffer, body.size());
  if (std::find(kCoreNames.begin(), kCoreNames.end(), lower) != kCoreNames.end())
    return DecodesAscii(ACharSet);
  if (std::find(kLatin1Names.begin(), kLatin1Names.end(), lower) != kLatin1Names.end()) return true;
  return std::find(kTypographicNames.begin(), kTypographicNames.end(), body) != kTypographicNames.end();
}

// At "&": the address after the ";" of a known reference with at most ten characters between the
// two; nullptr when there is none.
const Char* KnownEntityEnd(const Char* P, TvrxCharset ACharSet) {
  const Char* q = P + 1;
  for (int between = 0; *q != 0 && *q != u';'; ++q)
    if (++between > 10) return nullptr;
  if (*q != u';') return nullptr;
  return IsKnownEntity(StringView(P, size_t(q - P + 1)), ACharSet) ? q + 1 : nullptr;
}

// At the character after a word's leading "h": "ttp", an optional "s", then "://" in either case.
// Answers the address after "//", or nullptr.
const Char* WebAddressBody(const Char* P) {
  for (Char expected : StringView(u"ttp")) {
    if (LowerCaseAsciiChar(*P) != expected) return nullptr;
    ++P;
  }
  if (LowerCaseAsciiChar(*P) == u's') ++P;
  for (Char expected : StringView(u"://")) {
    if (*P != expected) return nullptr;
    ++P;
  }
  return P;
}

}  // namespace

void TvrSgmlDocReader::InitOnceInTextStr(const Char* AStrPtr, TvrTextExCore& AResult) {
  AResult.CurNewLineStartedCount = 1;
  AResult.CurNewLineStartedPtr = AStrPtr;
}

void TvrSgmlDocReader::SearchInTextStr_ForElementEx_Word(const Char* ACharPtr, TvrTextExCore& AResult,
                                                         TvrxCharset ACharSet, bool AHandleSGML,
                                                         bool AHandleURLsAsWord) {
  AResult.WrdPosStartPtr = nullptr;
  AResult.WrdPosAfterPtr = nullptr;
  if (ACharPtr == nullptr) return;
  const Char* p = ACharPtr;

  // Up to the word: whitespace, known references and separating signs are skipped.
  while (*p != 0) {
    SkipAll_InAnyStr_WhiteSpace__Any(p, AResult.CurNewLineStartedCount, AResult.CurNewLineStartedPtr);
    if (*p == 0) break;
    if (AHandleSGML && *p == u'&') {
      if (const Char* after = KnownEntityEnd(p, ACharSet)) {
        p = after;
        continue;
      }
    }
    if (IsOneOf(*p, u"!\"&(),-./:;?\\|")) {
      p = NextCharPtr(p);
      continue;
    }
    break;
  }
  if (*p == 0) return;

  const Char* start = p;
  AResult.WrdPosStartPtr = start;
  p = NextCharPtr(p);
  const Char* last = nullptr;  // the remembered last character
  while (*p != 0) {
    if (AHandleSGML && *p == u'&') {
      if (const Char* after = KnownEntityEnd(p, ACharSet)) {
        p = after;
        last = nullptr;
        continue;
      }
    }
    if (AHandleURLsAsWord && (*start == u'h' || *start == u'H')) {
      if (const Char* q = WebAddressBody(p)) {
        const Char* end = q;
        for (;;) {
          if (*q == 0) break;
          if (*q == u'.' || *q == u',') {
            end = q;
            q = NextCharPtr(q);
          }
          if (*q == 0 || *q == u'<' || IsCharSpaceOrControl(*q)) break;
          q = NextCharPtr(q);
          end = q;
        }
        AResult.WrdPosAfterPtr = end;
        return;
      }
    }
    if (IsCharSpaceOrControl(*p) || IsOneOf(*p, u"\"()/\\?!,:;")) break;
    if ((*p == u'.' || *p == u'-') && last != nullptr && (*last == u'.' || *last == u'-')) break;
    last = p;
    p = NextCharPtr(p);
  }
  AResult.WrdPosAfterPtr = (last != nullptr && (*last == u'.' || *last == u'-')) ? last : p;
}

String TvrSgmlDocReader::ExtractStrInText_Word(const Char* AStrPtr, const TvrTextExCore& AData) {
  if (AData.WrdPosStartPtr == nullptr || AData.WrdPosAfterPtr <= AData.WrdPosStartPtr) return String();
  return String(AData.WrdPosStartPtr, size_t(AData.WrdPosAfterPtr - AData.WrdPosStartPtr));
}

String TvrSgmlDocReader::ExtractStrInText_WordPlusOne(const Char* AStrPtr, const TvrTextExCore& AData) {
  if (AData.WrdPosStartPtr == nullptr || AData.WrdPosAfterPtr <= AData.WrdPosStartPtr) return String();
  return String(AData.WrdPosStartPtr, size_t(NextCharPtr(AData.WrdPosAfterPtr) - AData.WrdPosStartPtr));
}

}  // namespace hv
