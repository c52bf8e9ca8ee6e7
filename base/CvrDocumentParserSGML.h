#pragma once
// A tokenizer for SGML, HTML and XML text that works in place.
//
// The caller keeps the document as one zero-terminated UTF-16 buffer. Each call reads one token
// (a tag, an end tag, text, a comment, a CDATA section, a declaration or a processing
// instruction) into a reused record of byte offsets from the buffer's start (a character's
// offset is twice its index; -1 means not found), counting line breaks on the way. Nothing is
// copied until a caller extracts a part as a string. Malformed input never stops the scan: every
// token consumes at least one character.
//
// The usual loop:
//   TvrElementExCore t;
//   TvrSgmlDocReader::InitOnceInDocStr(doc, t);
//   for (const Char* p = doc;; p = t.TagCharPtr) {
//     TvrSgmlDocReader::SearchInDocStr_ForElementEx__Any(doc, p, t, {});
//     if (t.TagPosStart < 0) break;
//     ...
//   }
//
// Records stay valid only while the buffer is unchanged, and extraction trusts that they were
// filled from the buffer it is given.

#include "base/UvrSysStrXPALTables.h"
#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace hv {

enum TvrElementExOpenDataKind : uint8_t {
  odkTagStart,  // <name ...>
  odkTagEnd,    // </name>
  odkDocType,   // <!NAME ...>
  odkCData,     // <![CDATA[ ... ]]>
  odkDocChar,   // <?name ...?>
  odkText,      // text between tags
  odkComment,   // <!-- ... -->
  odkNull       // nothing
};

// A set of token kinds.
class TvrElementExOpenDataKinds {
 public:
  constexpr TvrElementExOpenDataKinds() = default;
  constexpr TvrElementExOpenDataKinds(std::initializer_list<TvrElementExOpenDataKind> AKinds) {
    for (auto k : AKinds) FBits = uint8_t(FBits | (1u << k));
  }
  constexpr bool Contains(TvrElementExOpenDataKind AKind) const { return (FBits >> AKind) & 1u; }

 private:
  uint8_t FBits = 0;
};

enum TvrElementExCloseDataKind : uint8_t {
  cdkTagNormal,  // ">" or a closer found by the implicit rule
  cdkTagEnd,     // "/>"
  cdkText        // the end of a text token
};

struct TvrElementExOpenData {
  Integer OpePosStart = -1;
  Integer OpePosEnd = -1;
  Integer OpePosAfter = -1;
  bool OpeResult = false;
  const Char* OpeCharPtr = nullptr;
  TvrElementExOpenDataKind OpeKind = odkNull;
  Integer OpeNewLineStartedCount = 0;  // line number at the token's start
  const Char* OpeNewLineStartedPtr = nullptr;
};

struct TvrElementExCloseData {
  Integer CloPosStart = -1;
  Integer CloPosEnd = -1;
  Integer CloPosAfter = -1;
  bool CloResult = false;
  const Char* CloCharPtr = nullptr;
  TvrElementExCloseDataKind CloKind = cdkTagNormal;
};

struct TvrElementExNameData {
  Integer NamPosStart = -1;
  Integer NamPosEnd = -1;
  Integer NamPosAfter = -1;
  bool NamResult = false;
  const Char* NamCharPtr = nullptr;
};

struct TvrElementExTextData {
  Integer TexPosStart = -1;
  Integer TexPosEnd = -1;
  Integer TexPosAfter = -1;
  bool TexResult = false;
  const Char* TexCharPtr = nullptr;
};

// A comment's body, also a CDATA section's.
struct TvrElementExCommentData {
  Integer ComPosStart = -1;
  Integer ComPosEnd = -1;
  Integer ComPosAfter = -1;
  bool ComResult = false;
  const Char* ComCharPtr = nullptr;
};

// The rest of a declaration after its name.
struct TvrElementExDocTypeData {
  Integer DtPosStart = -1;
  Integer DtPosEnd = -1;
  Integer DtPosAfter = -1;
  bool DtResult = false;
  const Char* DtCharPtr = nullptr;
};

// The rest of a processing instruction after its name.
struct TvrElementExDocCharData {
  Integer DcPosStart = -1;
  Integer DcPosEnd = -1;
  Integer DcPosAfter = -1;
  bool DcResult = false;
  const Char* DcCharPtr = nullptr;
};

struct TvrElementExAttrDataItem {
  Integer AttKeyPosStart = -1;
  Integer AttKeyPosEnd = -1;
  Integer AttKeyPosAfter = -1;
  Integer AttSigPosStart = -1;  // the "=" sign
  Integer AttSigPosEnd = -1;
  Integer AttSigPosAfter = -1;
  Integer AttValPosStart = -1;  // the value without its quotes
  Integer AttValPosEnd = -1;
  Integer AttValPosAfter = -1;
  bool AttResult = false;
  const Char* AttCharPtr = nullptr;
};
using TvrElementExAttrDataItemArray = std::vector<TvrElementExAttrDataItem>;

struct TvrElementExAttrData {
  TvrElementExAttrDataItem ResultItemCur;         // the attribute being scanned
  TvrElementExAttrDataItemArray ResultItemArray;  // every attribute of the token, in order
};

// One token.
struct TvrElementExCore {
  TvrElementExOpenData ElementExOpenData;
  TvrElementExCloseData ElementExCloseData;
  TvrElementExNameData ElementExNameData;
  TvrElementExTextData ElementExTextData;
  TvrElementExCommentData ElementExCommentData;
  TvrElementExDocTypeData ElementExDocTypeData;
  TvrElementExDocCharData ElementExDocCharData;
  TvrElementExAttrData ElementExAttrData;
  Integer TagLenBefore = 0;
  Integer TagPosStart = -1;  // the token's first byte; -1 when no token was found
  Integer TagPosEnd = -1;    // the token's last byte
  Integer TagPosAfter = -1;  // where the next token starts
  bool TagResult_Open = false;
  bool TagResult_Close = false;
  TvrElementExOpenDataKind TagResult_Kind = odkNull;
  const Char* TagCharPtr = nullptr;            // where the next token starts
  Cardinal CurNewLineStartedCount = 1;         // 1 plus the line breaks met so far
  const Char* CurNewLineStartedPtr = nullptr;  // first character of the current line
};
using TvrElementExCoreArray = std::vector<TvrElementExCore>;

// State of the word scanner: addresses, not offsets.
struct TvrTextExCore {
  const Char* WrdPosStartPtr = nullptr;  // the word's first character; nullptr when none
  const Char* WrdPosAfterPtr = nullptr;  // after its last character
  Cardinal CurNewLineStartedCount = 1;
  const Char* CurNewLineStartedPtr = nullptr;
};

class TvrSgmlDocReader {
 public:
  TvrSgmlDocReader() = delete;

  // Skips one whitespace character (code 1 to 32); CR LF, a lone LF and a lone CR each count as
  // one line break. True when it skipped.
  static bool SkipOnce_InAnyStr_WhiteSpace__Any(const Char*& ACharPtr, Cardinal& ANewLineStartedCount,
                                                const Char*& ANewLineStartedPtr);
  static void SkipAll_InAnyStr_WhiteSpace__Any(const Char*& ACharPtr, Cardinal& ANewLineStartedCount,
                                               const Char*& ANewLineStartedPtr);
  // The 0-based column of ACharPtr in UTF-16 units from the line start ALinePtr.
  static Integer CalcInAnyStr_ColInLine(const Char* ALinePtr, const Char* ACharPtr);

  // Empties the record, line counter 1 at AStrPtr. Once per document.
  static void InitOnceInDocStr(const Char* AStrPtr, TvrElementExCore& AResult);
  // Reads the token at ACharPtr. For the kinds in AIgnore (comments and CDATA sections only) the
  // body is not scanned: the closer is looked for right after the opener.
  static void SearchInDocStr_ForElementEx__Any(const Char* AStrPtr, const Char* ACharPtr,
                                               TvrElementExCore& AResult,
                                               TvrElementExOpenDataKinds AIgnoreElementExOpenDataKinds);
  // The first opening tag named AName (letter case ignored) from ACharPtr on; when there is none,
  // the record of the last search (TagPosStart or TagPosEnd below 0).
  static TvrElementExCore SearchInDocStr_ForElementEx_TagStart(const Char* AStrPtr, const Char* ACharPtr,
                                                               StringView AName);
  // The first end tag named AName (given in lower case) from ACharPtr on. For "script", an end tag
  // written inside a comment or CDATA section of the script is found too.
  static TvrElementExCore SearchInDocStr_ForElementEx_PairTagEnd(const Char* AStrPtr, const Char* ACharPtr,
                                                                 StringView AName);

  // The part scans that SearchInDocStr_ForElementEx__Any runs; each fills its own part.
  static void SearchInTagStr_ForElementEx_Open(const Char* AStrPtr, const Char* ACharPtr,
                                               TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Close(const Char* AStrPtr, const Char* ACharPtr,
                                                TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Name(const Char* AStrPtr, const Char* ACharPtr,
                                               TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Text(const Char* AStrPtr, const Char* ACharPtr,
                                               TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Comment(const Char* AStrPtr, const Char* ACharPtr,
                                                  TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_CData(const Char* AStrPtr, const Char* ACharPtr,
                                                TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_DocType(const Char* AStrPtr, const Char* ACharPtr,
                                                  TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_DocChar(const Char* AStrPtr, const Char* ACharPtr,
                                                  TvrElementExCore& AResult);
  static void SearchInTagStr_ForElementEx_Attr(const Char* AStrPtr, const Char* ACharPtr,
                                               TvrElementExCore& AResult);

  // Extraction: each part's text (empty for a span of 0 or fewer bytes).
  static String ExtractStrInTag_Text(const Char* AStrPtr, const TvrElementExTextData& AData);
  // From the character after ATagStart's last character up to ATagEnd's first.
  static String ExtractStrInDoc_TagsBetween(const Char* AStrPtr, const TvrElementExCore& ATagStart,
                                            const TvrElementExCore& ATagEnd);
  static String ExtractStrInDoc_Tag(const Char* AStrPtr, const TvrElementExCore& AData);
  static String ExtractStrInTag_Name(const Char* AStrPtr, const TvrElementExNameData& AData);
  // The first attribute whose key is AAttrKey as written or, failing that, once lower-cased; -1
  // when none.
  static Integer ExtractStrInTag_AttIdx(const Char* AStrPtr, const TvrElementExAttrDataItemArray& AData,
                                        StringView AAttrKey);
  static String ExtractStrInTag_AttVal(const Char* AStrPtr, const TvrElementExAttrDataItemArray& AData,
                                       StringView AAttrKey, bool& AFound);
  static String ExtractStrInAtt_Key(const Char* AStrPtr, const TvrElementExAttrDataItem& AData);
  static String ExtractStrInAtt_Val(const Char* AStrPtr, const TvrElementExAttrDataItem& AData);
  // From AData1's end up to AData2's start.
  static String ExtractStrBetweenTags_Val(const Char* AStrPtr, const TvrElementExCore& AData1,
                                          const TvrElementExCore& AData2);
  // AStr without the token.
  static String RemoveStrTag(const String& AStr, const TvrElementExCore& AData);

  // The word scanner over plain text. A word keeps inner dots and hyphens but not a final one.
  // With AHandleSGML, character references that decode in ACharSet are skipped between words and
  // kept inside them; with AHandleURLsAsWord a web address is one word up to the next
  // whitespace, "<" or end, without a single final "." or ",".
  static void InitOnceInTextStr(const Char* AStrPtr, TvrTextExCore& AResult);
  // The next word from ACharPtr on (WrdPosStartPtr nullptr when there is none).
  static void SearchInTextStr_ForElementEx_Word(const Char* ACharPtr, TvrTextExCore& AResult,
                                                TvrxCharset ACharSet, bool AHandleSGML,
                                                bool AHandleURLsAsWord);
  static String ExtractStrInText_Word(const Char* AStrPtr, const TvrTextExCore& AData);
  // The word and the character after it, when there is one.
  static String ExtractStrInText_WordPlusOne(const Char* AStrPtr, const TvrTextExCore& AData);
};

}  // namespace hv
