/*
 * Splits a NUL-terminated UTF-16 text of SGML-style markup into tokens, one at a time: start and
 * end tags, text, comments, CDATA sections, declarations and processing instructions. Each
 * position is kept as a byte offset, two per character, next to a running line count and the
 * address where the current line starts. SearchInDocStr_ForElementEx__Any fills one
 * TvrElementExCore. The open scan decides the kind, the part scans for that kind each run from
 * where the one before stopped, and the close scan finds the end; TagCharPtr is where the next
 * token starts. The two searches loop over tokens for a named start or end tag, and the Extract
 * functions cut strings out by the byte offsets.
 */
#include "base/CvrDocumentParserSGML.h"

#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"

#include <algorithm>
#include <climits>

namespace hv {

namespace {

using Reader = TvrSgmlDocReader;

// Byte offset of P from the buffer start.
Integer Pos(const Char* AStrPtr, const Char* P) {
  // E.g. P two characters past the start gives 4; texts past INT_MAX bytes are clamped there.
  const ptrdiff_t bytes = (P - AStrPtr) * 2;
  return bytes > INT_MAX ? INT_MAX : Integer(bytes);
}

// The line counter of a token record at one moment.
struct TLineState {
  // Taken before a scan and restored after it, so line breaks met in a scan that found nothing are
  // not counted twice.
  explicit TLineState(const TvrElementExCore& R)
      : Count(R.CurNewLineStartedCount), Ptr(R.CurNewLineStartedPtr) {}
  void RestoreTo(TvrElementExCore& R) const {
    R.CurNewLineStartedCount = Count;
    R.CurNewLineStartedPtr = Ptr;
  }
  Cardinal Count;
  const Char* Ptr;
};

void SkipWs(const Char*& P, TvrElementExCore& R) {
  Reader::SkipAll_InAnyStr_WhiteSpace__Any(P, R.CurNewLineStartedCount, R.CurNewLineStartedPtr);
}

// The string of the bytes AStart up to AAfter. An odd start is taken to the next whole character.
String ExtractBytes(const Char* AStrPtr, Integer AStart, Integer AAfter) {
  if (AStrPtr == nullptr || AStart < 0) return String();
  // E.g. AStart 5 and AAfter 10: first is character 3, units (10 - 6) / 2 = 2, giving characters 3
  // and 4; AAfter is exclusive.
  const Integer first = (AStart + 1) / 2;
  const Integer units = (AAfter - first * 2) / 2;
  if (units <= 0) return String();
  return String(AStrPtr + first, size_t(units));
}

// True when the name part of R equals ALowerName, the name lower-cased. Names hold ASCII only.
bool NameEquals(const Char* AStrPtr, const TvrElementExNameData& AName, StringView ALowerName) {
  // Unset or reversed name positions never match.
  if (AName.NamPosStart < 0 || AName.NamPosAfter < AName.NamPosStart) return false;
  const size_t len = size_t(AName.NamPosAfter - AName.NamPosStart) / 2;
  if (len != ALowerName.size()) return false;
  const Char* p = AStrPtr + AName.NamPosStart / 2;
  for (size_t i = 0; i < len; ++i)
    if (LowerCaseAsciiChar(p[i]) != ALowerName[i]) return false;
  return true;
}

// Steps over "&", "g"/"G", "t"/"T", each only when the one before was there; true when all three were.
bool StepEscapedGt(const Char*& P) {
  // P stays after whatever part matched, so callers test the character it stops at, e.g. the ";"
  // of "]]&gt;".
  if (*P != u'&') return false;
  P = NextCharPtr(P);
  if (*P != u'g' && *P != u'G') return false;
  P = NextCharPtr(P);
  if (*P != u't' && *P != u'T') return false;
  P = NextCharPtr(P);
  return true;
}

// Scans a comment or CDATA body that ends at a run of ACloseChar; see the two callers.
void ScanBody(const Char* AStrPtr, const Char* P, TvrElementExCore& R, Char ACloseChar) {
  TvrElementExCommentData& c = R.ElementExCommentData;
  c = TvrElementExCommentData{};
  if (P == nullptr) return;
  // The body begins right after the opening; ComPosEnd ends at its last character before the
  // closers, a run of white space counting as its first character.
  c.ComPosStart = Pos(AStrPtr, P);
  SkipWs(P, R);
  // "<!-->" leaves an empty body: the open scan took the dashes, and ">" follows at once.
  if (ACloseChar == u'-' && *P == u'>') {
    c.ComPosAfter = Pos(AStrPtr, P);
    c.ComCharPtr = P;
    c.ComResult = true;
    return;
  }
  for (;;) {
    while (*P != 0 && *P != ACloseChar) {
      c.ComPosEnd = Pos(AStrPtr, P);
      SkipWs(P, R);
      if (*P == 0 || *P == ACloseChar) break;
      c.ComPosEnd = Pos(AStrPtr, P);
      P = NextCharPtr(P);
    }
    // ComCharPtr stays at the closers so the close scan reads them again.
    c.ComCharPtr = P;
    c.ComPosAfter = Pos(AStrPtr, P);
    if (*P == 0) break;
    // A run of closing characters: the end of the body only when the closer follows. The close
    // scan goes over the run again from ComCharPtr, so line breaks met here are counted there.
    const Cardinal lines = R.CurNewLineStartedCount;
    const Char* lineStart = R.CurNewLineStartedPtr;
    while (*P == ACloseChar) P = NextCharPtr(P);
    bool ends;
    if (ACloseChar == u'-') {
      SkipWs(P, R);
      if (*P == u'!') P = NextCharPtr(P);
      SkipWs(P, R);
      // A comment ends at "-->", at "--!>", with white space allowed between, or at the text's
      // end; other dashes are body.
      ends = *P == u'>' || *P == 0;
    } else {
      StepEscapedGt(P);
      // A CDATA section ends at "]]>", at "]]&gt;" by its ";", or at the text's end; e.g. "a]]b"
      // goes on.
      ends = *P == u'>' || *P == u';' || *P == 0;
    }
    if (ends) {
      R.CurNewLineStartedCount = lines;
      R.CurNewLineStartedPtr = lineStart;
      break;
    }
  }
  c.ComResult = c.ComPosAfter >= 0;
}

// Scans the rest of a declaration or processing instruction up to ">" (or the end).
template <class TPart>
void ScanRest(const Char* AStrPtr, const Char* P, TvrElementExCore& R, TPart& APart,
              Integer TPart::*APosStart, Integer TPart::*APosEnd, Integer TPart::*APosAfter,
              bool TPart::*AResult, const Char* TPart::*ACharPtr) {
  // The part is reset first, so a call with a null address leaves it empty.
  APart = TPart{};
  if (P == nullptr) return;
  APart.*APosStart = Pos(AStrPtr, P);
  const Char* last = nullptr;
  while (*P != 0 && *P != u'>') {
    last = P;
    SkipWs(P, R);
    if (*P == 0 || *P == u'>') break;
    last = P;
    P = NextCharPtr(P);
  }
  // Nothing before ">", as in "<?>", leaves the end unset and the result false.
  if (last == nullptr) return;
  APart.*APosEnd = Pos(AStrPtr, last);
  APart.*APosAfter = Pos(AStrPtr, P);
  APart.*AResult = true;
  // P is left at ">" (or the end) for the close scan.
  APart.*ACharPtr = P;
}

}  // namespace

// --- whitespace ---

bool TvrSgmlDocReader::SkipOnce_InAnyStr_WhiteSpace__Any(const Char*& ACharPtr,
                                                         Cardinal& ANewLineStartedCount,
                                                         const Char*& ANewLineStartedPtr) {
  const Char c = *ACharPtr;
  if (!IsCharSpaceOrControl(c)) return false;
  ++ACharPtr;
  if (c == u'\n' || c == u'\r') {
    // A CR LF pair is stepped over as one break and counts once; the line then starts after it.
    if (c == u'\r' && *ACharPtr == u'\n') ++ACharPtr;
    ++ANewLineStartedCount;
    ANewLineStartedPtr = ACharPtr;
  }
  return true;
}

void TvrSgmlDocReader::SkipAll_InAnyStr_WhiteSpace__Any(const Char*& ACharPtr, Cardinal& ANewLineStartedCount,
                                                        const Char*& ANewLineStartedPtr) {
  while (SkipOnce_InAnyStr_WhiteSpace__Any(ACharPtr, ANewLineStartedCount, ANewLineStartedPtr)) {
  }
}

Integer TvrSgmlDocReader::CalcInAnyStr_ColInLine(const Char* ALinePtr, const Char* ACharPtr) {
  // Counted in characters from the line's start, the first column being 0.
  return Integer(ACharPtr - ALinePtr);
}

// --- tokens ---

void TvrSgmlDocReader::InitOnceInDocStr(const Char* AStrPtr, TvrElementExCore& AResult) {
  AResult = TvrElementExCore{};
  // Lines are counted from 1 here.
  AResult.CurNewLineStartedCount = 1;
  AResult.CurNewLineStartedPtr = AStrPtr;
}

void TvrSgmlDocReader::SearchInDocStr_ForElementEx__Any(
    const Char* AStrPtr, const Char* ACharPtr, TvrElementExCore& AResult,
    TvrElementExOpenDataKinds AIgnoreElementExOpenDataKinds) {
  TvrElementExCore& r = AResult;
  // Every part starts empty, so nothing of the previous token shows through in this one.
  r.ElementExAttrData.ResultItemArray.clear();
  r.ElementExAttrData.ResultItemCur = TvrElementExAttrDataItem{};
  r.ElementExCloseData = TvrElementExCloseData{};
  r.ElementExNameData = TvrElementExNameData{};
  r.ElementExTextData = TvrElementExTextData{};
  r.ElementExCommentData = TvrElementExCommentData{};
  r.ElementExDocTypeData = TvrElementExDocTypeData{};
  r.ElementExDocCharData = TvrElementExDocCharData{};
  r.TagLenBefore = 0;
  r.TagPosStart = r.TagPosEnd = r.TagPosAfter = -1;
  r.TagResult_Open = r.TagResult_Close = false;
  r.TagResult_Kind = odkNull;
  r.TagCharPtr = nullptr;

  // At the end of the text every part stays reset.
  if (ACharPtr == nullptr || *ACharPtr == 0) {
    Debug_Checkpoint();
    return;
  }

  SearchInTagStr_ForElementEx_Open(AStrPtr, ACharPtr, r);
  const TvrElementExOpenData& open = r.ElementExOpenData;
  const Char* p = ACharPtr;
  if (open.OpeResult) {
    p = open.OpeCharPtr;
    const TvrElementExOpenDataKind kind = open.OpeKind;
    // Line breaks count once, at the address reading goes on from: a part that is not found
    // leaves the address where it was, so the breaks its scan met are taken back and counted by
    // the part that reads them next.
    TLineState lines(r);
    const auto moveIf = [&](bool found, const Char* partEnd) {
      if (found) {
        p = partEnd;
        lines = TLineState(r);
      } else {
        lines.RestoreTo(r);
      }
    };
    if (kind == odkText) {
      SearchInTagStr_ForElementEx_Text(AStrPtr, p, r);
      moveIf(r.ElementExTextData.TexResult, r.ElementExTextData.TexCharPtr);
    }
    // An ignored comment or CDATA kind gets no body scan, so the close scan ends it at the first
    // ">" and what follows is read as tokens.
    if ((kind == odkComment || kind == odkCData) && !AIgnoreElementExOpenDataKinds.Contains(kind)) {
      if (kind == odkComment)
        SearchInTagStr_ForElementEx_Comment(AStrPtr, p, r);
      else
        SearchInTagStr_ForElementEx_CData(AStrPtr, p, r);
      moveIf(r.ElementExCommentData.ComResult, r.ElementExCommentData.ComCharPtr);
    }
    if (kind == odkTagStart || kind == odkTagEnd || kind == odkDocType || kind == odkDocChar) {
      // The name scan always succeeds, with an empty name too, so reading goes on past it.
      SearchInTagStr_ForElementEx_Name(AStrPtr, p, r);
      moveIf(r.ElementExNameData.NamResult, r.ElementExNameData.NamCharPtr);
    }
    if (kind == odkDocType) {
      SearchInTagStr_ForElementEx_DocType(AStrPtr, p, r);
      moveIf(r.ElementExDocTypeData.DtResult, r.ElementExDocTypeData.DtCharPtr);
    }
    // A processing instruction's rest is scanned first to find where it ends, then the line state
    // is rewound so the attribute loop reads those characters again.
    TLineState afterDocChar(r);
    if (kind == odkDocChar) {
      // The attributes are read over the same characters afterwards.
      SearchInTagStr_ForElementEx_DocChar(AStrPtr, p, r);
      afterDocChar = TLineState(r);
      lines.RestoreTo(r);
    }
    if (kind == odkTagStart || kind == odkDocChar) {
      TvrElementExAttrData& attrs = r.ElementExAttrData;
      for (;;) {
        // Each found attribute is appended; the loop stops when the scan finds none, at ">", "<"
        // or the end.
        SearchInTagStr_ForElementEx_Attr(AStrPtr, p, r);
        moveIf(attrs.ResultItemCur.AttResult, attrs.ResultItemCur.AttCharPtr);
        if (!attrs.ResultItemCur.AttResult) break;
        attrs.ResultItemArray.push_back(attrs.ResultItemCur);
      }
    }
    // Reading then goes on from where the instruction's rest ended, not from the last attribute.
    if (kind == odkDocChar && r.ElementExDocCharData.DcResult) {
      p = r.ElementExDocCharData.DcCharPtr;
      lines = afterDocChar;
      lines.RestoreTo(r);
    }

    TvrElementExCloseData& close = r.ElementExCloseData;
    if (kind != odkText) {
      SearchInTagStr_ForElementEx_Close(AStrPtr, p, r);
      moveIf(close.CloResult, close.CloCharPtr);
    } else {
      // Text has no closing sign: its close is its end, with CloPosEnd on the odd byte before it,
      // e.g. text at bytes 0 to 3 gives CloPosAfter 4 and CloPosEnd 3.
      close.CloKind = cdkText;
      close.CloPosAfter = Pos(AStrPtr, p);
      close.CloPosEnd = close.CloPosAfter - 1;
      close.CloResult = close.CloPosEnd >= 0;
      close.CloCharPtr = p;
    }
    const TvrElementExCloseData& c = r.ElementExCloseData;
    // The end is the ">" when one was found, else where an implicit close was set; with neither,
    // where reading stopped.
    r.TagPosEnd = std::max(c.CloPosStart, c.CloPosEnd);
    if (r.TagPosEnd < 0) r.TagPosEnd = Pos(AStrPtr, p);
  }
  r.TagPosStart = open.OpePosStart;
  r.TagPosAfter = Pos(AStrPtr, p);
  r.TagResult_Open = open.OpeResult;
  r.TagResult_Close = r.ElementExCloseData.CloResult;
  r.TagResult_Kind = open.OpeKind;
  r.TagCharPtr = p;
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_Open(const Char* AStrPtr, const Char* ACharPtr,
                                                        TvrElementExCore& AResult) {
  TvrElementExOpenData& o = AResult.ElementExOpenData;
  o = TvrElementExOpenData{};
  if (ACharPtr == nullptr) return;
  const Char* p = ACharPtr;
  SkipWs(p, AResult);
  // The line state is taken at the token's first character after white space, the count clamped to
  // fit an Integer.
  o.OpeNewLineStartedCount = Integer(std::min<Cardinal>(AResult.CurNewLineStartedCount, INT_MAX));
  o.OpeNewLineStartedPtr = AResult.CurNewLineStartedPtr;
  if (*p == u'<') {
    o.OpePosStart = Pos(AStrPtr, p);
    p = NextCharPtr(p);
    if (*p == u'/') {
      o.OpeKind = odkTagEnd;
      o.OpePosEnd = Pos(AStrPtr, p);
      // "</" is an end tag; the name follows.
      p = NextCharPtr(p);
    } else if (*p == u'!') {
      o.OpePosEnd = Pos(AStrPtr, p);
      p = NextCharPtr(p);
      if (*p == u'-') {
        o.OpeKind = odkComment;
        // OpePosEnd ends on the last dash of the opening.
        while (*p == u'-') {
          o.OpePosEnd = Pos(AStrPtr, p);
          p = NextCharPtr(p);
        }
      } else if (*p == u'[') {
        o.OpeKind = odkCData;
        p = NextCharPtr(p);
        // Each letter of "CDATA[" is stepped over only where it matches; the literal's terminator
        // is skipped by the check.
        for (Char expected : u"CDATA[") {
          if (expected != 0 && *p == expected) p = NextCharPtr(p);
        }
      } else {
        o.OpeKind = odkDocType;
        // P stays after "!", so the name scan reads the declaration's keyword.
        o.OpePosEnd = o.OpePosStart;
      }
    } else if (*p == u'?') {
      p = NextCharPtr(p);
      o.OpePosEnd = Pos(AStrPtr, p);
      o.OpeKind = odkDocChar;
    } else {
      o.OpeKind = odkTagStart;
      o.OpePosEnd = o.OpePosStart;
    }
  } else if (*p != 0) {
    // Any other character begins text; a NUL leaves no kind and OpeResult false.
    o.OpeKind = odkText;
    o.OpePosStart = o.OpePosEnd = Pos(AStrPtr, p);
  }
  o.OpePosAfter = Pos(AStrPtr, p);
  o.OpeResult = o.OpePosAfter >= 0 && o.OpeKind != odkNull;
  o.OpeCharPtr = p;
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_Name(const Char* AStrPtr, const Char* ACharPtr,
                                                        TvrElementExCore& AResult) {
  TvrElementExNameData& n = AResult.ElementExNameData;
  n = TvrElementExNameData{};
  if (ACharPtr == nullptr) return;
  const Char* p = ACharPtr;
  SkipWs(p, AResult);
  n.NamPosStart = Pos(AStrPtr, p);
  // Names take ASCII letters and digits, ".", "-", "_" and ":"; NamPosEnd ends on the last of
  // them.
  while (IsCharAsciiLetterOrDigit(*p) || *p == u'.' || *p == u'-' || *p == u'_' || *p == u':') {
    n.NamPosEnd = Pos(AStrPtr, p);
    p = NextCharPtr(p);
  }
  n.NamPosAfter = Pos(AStrPtr, p);
  n.NamResult = true;
  n.NamCharPtr = p;
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_Text(const Char* AStrPtr, const Char* ACharPtr,
                                                        TvrElementExCore& AResult) {
  TvrElementExTextData& t = AResult.ElementExTextData;
  t = TvrElementExTextData{};
  if (ACharPtr == nullptr) return;
  const Char* p = ACharPtr;
  t.TexPosStart = Pos(AStrPtr, p);
  // TexPosEnd ends on the last character before "<" or the end, a run of white space counting as
  // its first character.
  while (*p != 0 && *p != u'<') {
    t.TexPosEnd = Pos(AStrPtr, p);
    SkipWs(p, AResult);
    if (*p == 0 || *p == u'<') break;
    t.TexPosEnd = Pos(AStrPtr, p);
    p = NextCharPtr(p);
  }
  t.TexPosAfter = Pos(AStrPtr, p);
  t.TexResult = true;
  t.TexCharPtr = p;
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_Comment(const Char* AStrPtr, const Char* ACharPtr,
                                                           TvrElementExCore& AResult) {
  ScanBody(AStrPtr, ACharPtr, AResult, u'-');
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_CData(const Char* AStrPtr, const Char* ACharPtr,
                                                         TvrElementExCore& AResult) {
  ScanBody(AStrPtr, ACharPtr, AResult, u']');
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_DocType(const Char* AStrPtr, const Char* ACharPtr,
                                                           TvrElementExCore& AResult) {
  using T = TvrElementExDocTypeData;
  ScanRest(AStrPtr, ACharPtr, AResult, AResult.ElementExDocTypeData, &T::DtPosStart, &T::DtPosEnd,
           &T::DtPosAfter, &T::DtResult, &T::DtCharPtr);
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_DocChar(const Char* AStrPtr, const Char* ACharPtr,
                                                           TvrElementExCore& AResult) {
  using T = TvrElementExDocCharData;
  ScanRest(AStrPtr, ACharPtr, AResult, AResult.ElementExDocCharData, &T::DcPosStart, &T::DcPosEnd,
           &T::DcPosAfter, &T::DcResult, &T::DcCharPtr);
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_Attr(const Char* AStrPtr, const Char* ACharPtr,
                                                        TvrElementExCore& AResult) {
  TvrElementExAttrDataItem& a = AResult.ElementExAttrData.ResultItemCur;
  a = TvrElementExAttrDataItem{};
  if (ACharPtr == nullptr) return;
  const Char* p = ACharPtr;
  for (;;) {
    a = TvrElementExAttrDataItem{};
    SkipWs(p, AResult);
    // Quotes, "/" and stray signs before a key are stepped over; ">", "<" or the end leave no
    // attribute.
    if (IsCharAsciiLetterOrDigit(*p) || *p == u'-') break;
    if (*p == 0 || *p == u'>' || *p == u'<') {
      a.AttCharPtr = p;
      return;
    }
    p = NextCharPtr(p);  // a stray sign, a quote, "/"
  }
  a.AttKeyPosStart = a.AttKeyPosEnd = Pos(AStrPtr, p);
  p = NextCharPtr(p);
  while (IsCharAsciiLetterOrDigit(*p) || *p == u'-' || *p == u':') {
    a.AttKeyPosEnd = Pos(AStrPtr, p);
    p = NextCharPtr(p);
  }
  a.AttKeyPosAfter = Pos(AStrPtr, p);
  SkipWs(p, AResult);
  // A key without "=", e.g. "checked", is an attribute without a value, whose value positions stay
  // unset.
  if (*p != u'=') {
    a.AttCharPtr = p;
    a.AttResult = true;
    return;
  }
  a.AttSigPosStart = a.AttSigPosEnd = Pos(AStrPtr, p);
  p = NextCharPtr(p);
  a.AttSigPosAfter = Pos(AStrPtr, p);
  SkipWs(p, AResult);
  Char closeQuote = 0;
  if (*p == u'\'' || *p == u'"') {
    closeQuote = *p;
    p = NextCharPtr(p);
  } else if (*p == u'\u201C') {
    closeQuote = u'\u201D';
    p = NextCharPtr(p);
  }
  // For a quoted value the positions start after the quote, and the loop below stops before the
  // closing one, so only the value between quotes is kept.
  a.AttValPosStart = a.AttValPosEnd = a.AttValPosAfter = Pos(AStrPtr, p);
  bool ltInside = false;
  while (*p != 0) {
    if (closeQuote != 0) {
      if (*p == closeQuote) {
        while (*p == closeQuote) p = NextCharPtr(p);
        break;
      }
      // An unclosed quote ends at ">", unless a "<" came earlier in the value, e.g. title="<b>"
      // keeps its "<b>".
      if (*p == u'>' && !ltInside) break;
      if (*p == u'<') ltInside = true;
    } else {
      if (IsCharSpaceOrControl(*p)) {
        // An unquoted value ends at white space, which is stepped over and counted as a line break
        // where it is one.
        SkipOnce_InAnyStr_WhiteSpace__Any(p, AResult.CurNewLineStartedCount, AResult.CurNewLineStartedPtr);
        break;
      }
      if (*p == u'>' || *p == u'<') break;
    }
    a.AttValPosEnd = Pos(AStrPtr, p);
    // A line break inside a quoted value still counts as one.
    if (*p == u'\r' || *p == u'\n')
      SkipOnce_InAnyStr_WhiteSpace__Any(p, AResult.CurNewLineStartedCount, AResult.CurNewLineStartedPtr);
    else
      p = NextCharPtr(p);
    a.AttValPosAfter = Pos(AStrPtr, p);
  }
  a.AttResult = true;
  a.AttCharPtr = p;
}

void TvrSgmlDocReader::SearchInTagStr_ForElementEx_Close(const Char* AStrPtr, const Char* ACharPtr,
                                                         TvrElementExCore& AResult) {
  TvrElementExCloseData& c = AResult.ElementExCloseData;
  c = TvrElementExCloseData{};
  if (ACharPtr == nullptr) return;
  const Char* p = ACharPtr;
  for (;;) {
    SkipWs(p, AResult);
    if (*p == u'<') {
      // A new token begins before this one was closed: it ends just before the "<".
      c.CloPosStart = c.CloPosEnd = Pos(AStrPtr, p) - 1;
      break;
    }
    bool escaped = false;
    if (*p == u'/') {
      // "/" before ">" closes an empty tag such as "<br/>".
      c.CloKind = cdkTagEnd;
      c.CloPosStart = Pos(AStrPtr, p);
      p = NextCharPtr(p);
    } else if (*p == u'-') {
      c.CloPosStart = Pos(AStrPtr, p);
      while (*p == u'-') p = NextCharPtr(p);
    } else if (*p == u']') {
      c.CloPosStart = Pos(AStrPtr, p);
      while (*p == u']') p = NextCharPtr(p);
      escaped = StepEscapedGt(p);
    }
    SkipWs(p, AResult);
    if (*p == u'>' || (escaped && *p == u';')) {
      c.CloPosEnd = Pos(AStrPtr, p);
      if (c.CloPosStart < 0) c.CloPosStart = c.CloPosEnd;
      p = NextCharPtr(p);
    }
    // Other characters before ">" are stepped over one at a time; once a closing sign was seen, or
    // at the end, the scan stops even without ">", leaving CloResult false.
    if (c.CloPosStart >= 0 || *p == 0) break;
    p = NextCharPtr(p);
  }
  c.CloResult = c.CloPosEnd >= 0;
  c.CloPosAfter = Pos(AStrPtr, p);
  c.CloCharPtr = p;
}

TvrElementExCore TvrSgmlDocReader::SearchInDocStr_ForElementEx_TagStart(const Char* AStrPtr,
                                                                        const Char* ACharPtr,
                                                                        StringView AName) {
  TvrElementExCore r;
  InitOnceInDocStr(AStrPtr, r);
  // The line counter starts at 0 here, so it counts the breaks met from ACharPtr on.
  r.CurNewLineStartedCount = 0;
  const String name = LowerCaseStr(AName);
  const Char* p = ACharPtr;
  for (;;) {
    SearchInDocStr_ForElementEx__Any(AStrPtr, p, r, {});
    // At the end of the text the last record is returned, and callers tell it by its unset
    // positions.
    if (r.TagPosStart < 0 || r.TagPosEnd < 0) return r;
    // The document's name is lower-cased in NameEquals, so the match ignores case.
    if (r.TagResult_Kind == odkTagStart && NameEquals(AStrPtr, r.ElementExNameData, name)) return r;
    p = r.TagCharPtr;
  }
}

TvrElementExCore TvrSgmlDocReader::SearchInDocStr_ForElementEx_PairTagEnd(const Char* AStrPtr,
                                                                          const Char* ACharPtr,
                                                                          StringView AName) {
  TvrElementExCore r;
  InitOnceInDocStr(AStrPtr, r);
  r.CurNewLineStartedCount = 0;
  const bool script = AName == u"script";
  Cardinal savedLine = 1;
  const Char* commentPtr = nullptr;
  const Char* p = ACharPtr;
  for (;;) {
    SearchInDocStr_ForElementEx__Any(AStrPtr, p, r, {});
    if (r.TagPosStart < 0) break;
    const TvrElementExOpenDataKind kind = r.TagResult_Kind;
    // For a script, the start of the last comment or CDATA section is kept in case its end tag is
    // hidden there.
    if ((kind == odkComment || kind == odkCData) && script) commentPtr = AStrPtr + r.TagPosStart / 2;
    savedLine = r.CurNewLineStartedCount;
    if (kind == odkTagEnd && NameEquals(AStrPtr, r.ElementExNameData, AName)) return r;
    p = r.TagCharPtr;
  }
  // Reread from there with comment and CDATA bodies ignored, so a "</script>" inside "<!-- -->" is
  // found as a token.
  if (script && commentPtr != nullptr && *commentPtr != 0) {
    // A script may hide its end tag in a comment or CDATA section: read those as plain tokens.
    r.CurNewLineStartedCount = savedLine;
    p = commentPtr;
    for (;;) {
      SearchInDocStr_ForElementEx__Any(AStrPtr, p, r, {odkComment, odkCData});
      if (r.TagPosStart < 0) break;
      if (NameEquals(AStrPtr, r.ElementExNameData, AName)) break;
      p = r.TagCharPtr;
    }
  }
  // A tag not found comes back with TagPosStart unset.
  return r;
}

// --- extraction ---

String TvrSgmlDocReader::ExtractStrInTag_Text(const Char* AStrPtr, const TvrElementExTextData& AData) {
  return ExtractBytes(AStrPtr, AData.TexPosStart, AData.TexPosAfter);
}

String TvrSgmlDocReader::ExtractStrInDoc_TagsBetween(const Char* AStrPtr, const TvrElementExCore& ATagStart,
                                                     const TvrElementExCore& ATagEnd) {
  // A start tag with no close gives nothing between.
  if (ATagStart.TagPosEnd < 0) return String();
  // An implicit closer ends a token on the odd byte inside its last character; the next
  // character starts right after that character, not two bytes on.
  return ExtractBytes(AStrPtr, (ATagStart.TagPosEnd & ~1) + 2, ATagEnd.TagPosStart);
}

String TvrSgmlDocReader::ExtractStrInDoc_Tag(const Char* AStrPtr, const TvrElementExCore& AData) {
  // The whole token, from its "<" up to where reading went on.
  return ExtractBytes(AStrPtr, AData.TagPosStart, AData.TagPosAfter);
}

String TvrSgmlDocReader::ExtractStrInTag_Name(const Char* AStrPtr, const TvrElementExNameData& AData) {
  return ExtractBytes(AStrPtr, AData.NamPosStart, AData.NamPosAfter);
}

Integer TvrSgmlDocReader::ExtractStrInTag_AttIdx(const Char* AStrPtr,
                                                 const TvrElementExAttrDataItemArray& AData,
                                                 StringView AAttrKey) {
  // An exact key wins; the second pass compares lower-cased keys against AAttrKey, and the first
  // match in order is returned when keys repeat.
  for (size_t i = 0; i < AData.size(); ++i)
    if (ExtractStrInAtt_Key(AStrPtr, AData[i]) == AAttrKey) return Integer(i);
  for (size_t i = 0; i < AData.size(); ++i)
    if (LowerCaseStr(ExtractStrInAtt_Key(AStrPtr, AData[i])) == AAttrKey) return Integer(i);
  return -1;
}

String TvrSgmlDocReader::ExtractStrInTag_AttVal(const Char* AStrPtr,
                                                const TvrElementExAttrDataItemArray& AData,
                                                StringView AAttrKey, bool& AFound) {
  const Integer idx = ExtractStrInTag_AttIdx(AStrPtr, AData, AAttrKey);
  // AFound tells a missing attribute apart from an empty value.
  AFound = idx >= 0;
  return AFound ? ExtractStrInAtt_Val(AStrPtr, AData[size_t(idx)]) : String();
}

String TvrSgmlDocReader::ExtractStrInAtt_Key(const Char* AStrPtr, const TvrElementExAttrDataItem& AData) {
  return ExtractBytes(AStrPtr, AData.AttKeyPosStart, AData.AttKeyPosAfter);
}

String TvrSgmlDocReader::ExtractStrInAtt_Val(const Char* AStrPtr, const TvrElementExAttrDataItem& AData) {
  // A key without a value gives an empty string.
  if (AData.AttValPosStart < 0 || AData.AttValPosAfter < 0) return String();
  return ExtractBytes(AStrPtr, AData.AttValPosStart, AData.AttValPosAfter);
}

String TvrSgmlDocReader::ExtractStrBetweenTags_Val(const Char* AStrPtr, const TvrElementExCore& AData1,
                                                   const TvrElementExCore& AData2) {
  // The text from the end of the first token up to the start of the second.
  return ExtractBytes(AStrPtr, AData1.TagPosAfter, AData2.TagPosStart);
}

String TvrSgmlDocReader::RemoveStrTag(const String& AStr, const TvrElementExCore& AData) {
  if (AStr.empty()) {
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
    return String();
  }
  if (AData.TagPosStart < 0 || AData.TagPosAfter <= AData.TagPosStart) return AStr;
  // Byte positions become character indexes, clamped to the string, e.g. "a<b>c" without bytes 2
  // to 8 gives "ac".
  const size_t from = std::min(size_t(AData.TagPosStart / 2), AStr.size());
  const size_t to = std::min(size_t(AData.TagPosAfter / 2), AStr.size());
  return AStr.substr(0, from) + AStr.substr(to);
}

}  // namespace hv
