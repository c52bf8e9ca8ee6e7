// The charset pipeline of the content fetcher: raw document bytes to UTF-16 text.
#include "gui/windows/MvrWebSiteUtilities.h"

#include "base/CvrDocumentParserSGML.h"
#include "base/UvrSysNet.h"
#include "base/UvrSysStr.h"

#include <cstring>
#include <utility>

namespace hv {

namespace {

using CS = TvrxCharset;

// Extensions of documents whose text is scanned for declared encodings.
const TvrDynStringArray& DeclarationScanExtensions() {
  static const TvrDynStringArray list = SplitStrToDynStrArr(
      u"htm,html,shtm,xhtml,shtml,jhtml,phtml,mhtml,chtml,php,php3,php4,php5,php6,asp,aspx,cfc,cfm,cfml,cms,ece,do,"
      u"jsp,jspa,pl,mvc,cgi",
      u",", false);
  return list;
}

struct TDecodeState {
  CS Charset = CS::cs__Unknown;
  bool Decided = false;
  TvrxMimeType MimeType = TvrxMimeType::mt__None;
  bool MimeKnown = false;
  Integer Bom = bomNone;
  bool BomRemoved = false;
};

void DropLeadingBytes(TvrMemoryStream& s, Int64 n) {
  Int64 size = s.Size();
  if (size <= n) {
    s.SetSize(0);
  } else {
    auto* p = static_cast<uint8_t*>(s.Memory());
    std::memmove(p, p + n, size_t(size - n));
    s.SetSize(size - n);
  }
  s.SetPosition(0);
}

void SwapPairs(TvrMemoryStream& from, TvrMemoryStream& to) {
  CopyStreamFromStart(from, to);
  auto* p = static_cast<uint8_t*>(to.Memory());
  for (Int64 i = 0; i + 1 < to.Size(); i += 2) std::swap(p[i], p[i + 1]);
}

// Raw bytes to UTF-16 in AOut, by the working charset and the byte-order mark.
void Decode(TDecodeState& st, TvrMemoryStream& ARaw, TvrMemoryStream& AOut, TvrMemoryStream& ATemp) {
  AOut.SetSize(0);
  ATemp.SetSize(0);
  bool produced = true;
  if (st.Charset == CS::csUtf8 || st.Bom == bomUtf8) {
    if (st.Bom == bomUtf8 && !st.BomRemoved) {
      DropLeadingBytes(ARaw, 3);
      st.BomRemoved = true;
    }
    ConvertUtf8StreamToUnicode(ARaw, ATemp, AOut);
  } else if (st.Charset == CS::csUtf16 || st.Bom == bomUtf16LE || st.Bom == bomUtf16BE) {
    if ((st.Bom == bomUtf16LE || st.Bom == bomUtf16BE) && !st.BomRemoved) {
      DropLeadingBytes(ARaw, 2);
      st.BomRemoved = true;
    }
    if (st.Bom == bomUtf16BE)
      SwapPairs(ARaw, AOut);
    else
      CopyStreamFromStart(ARaw, AOut);
    if (AOut.Size() % 2) AOut.SetSize(AOut.Size() - 1);
  } else if (st.Charset == CS::csUtf32 || st.Bom == bomUtf32BE || st.Bom == bomUtf32LE) {
    if ((st.Bom == bomUtf32BE || st.Bom == bomUtf32LE) && !st.BomRemoved) {
      DropLeadingBytes(ARaw, 4);
      st.BomRemoved = true;
    }
    if (st.Bom == bomUtf32LE) {
      // Little-endian code points: reverse each group of four, then read them big-endian.
      TvrMemoryStream swapped;
      CopyStreamFromStart(ARaw, swapped);
      auto* p = static_cast<uint8_t*>(swapped.Memory());
      for (Int64 i = 0; i + 3 < swapped.Size(); i += 4) {
        std::swap(p[i], p[i + 3]);
        std::swap(p[i + 1], p[i + 2]);
      }
      ConvertUtf32StreamToUnicode(swapped, ATemp, AOut);
    } else {
      ConvertUtf32StreamToUnicode(ARaw, ATemp, AOut);
    }
  } else if (st.Charset == CS::cs__Unknown) {
    ConvertAnsiStreamToUnicode(ARaw, AOut);
  } else if (uint32_t cp = GetCodePageOfCharset(st.Charset); cp != 0) {
    ConvertCodePageStreamToUnicode(ARaw, AOut, cp);
  } else {
    produced = false;
  }
  if (!produced || AOut.Size() == 0) ConvertAnsiStreamToUnicode(ARaw, AOut);
  AOut.SetPosition(0);
}

bool IsTextMime(TvrxMimeType m) {
  using M = TvrxMimeType;
  return m == M::mtText_Plain || m == M::mtText_Css || m == M::mtText_Javascript || m == M::mtText_Html ||
         m == M::mtText_Xml;
}

// More than 98 % of the 2-byte units are a non-zero byte followed by a zero byte.
bool LooksLikeUtf16LE(TvrMemoryStream& ARaw) {
  Int64 units = ARaw.Size() / 2;
  if (units == 0) return false;
  const auto* p = static_cast<const uint8_t*>(ARaw.Memory());
  Int64 plain = 0;
  for (Int64 i = 0; i < units; ++i)
    if (p[2 * i] != 0 && p[2 * i + 1] == 0) ++plain;
  return double(plain) > 0.98 * double(units);
}

// Only when the charset is still unknown: UTF-8 for text types, else UTF-16 when the bytes look
// like it, else ISO-8859-1.
void ApplyDefault(TDecodeState& st, TvrMemoryStream& ARaw) {
  if (st.Charset != CS::cs__Unknown) return;
  if (IsTextMime(st.MimeType)) {
    st.Charset = CS::csUtf8;
  } else if (LooksLikeUtf16LE(ARaw)) {
    st.Charset = CS::csUtf16;
    st.Decided = true;
  } else {
    st.Charset = CS::csIso8859_1;
  }
}

String AttrValue(const Char* doc, const TvrElementExCore& t, StringView key) {
  for (const auto& a : t.ElementExAttrData.ResultItemArray)
    if (LowerCaseAsciiStr(TvrSgmlDocReader::ExtractStrInAtt_Key(doc, a)) == key)
      return TvrSgmlDocReader::ExtractStrInAtt_Val(doc, a);
  return {};
}

// Declarations inside the document: the XML encoding, meta charset and http-equiv content type,
// read tag by tag until the body starts or the head ends.
void ScanDeclarations(TDecodeState& st, TvrMemoryStream& AOut) {
  String text(static_cast<const Char*>(AOut.Memory()) ? static_cast<const Char*>(AOut.Memory()) : u"",
              size_t(AOut.Size() / 2));
  const Char* doc = text.c_str();
  TvrElementExCore t;
  TvrSgmlDocReader::InitOnceInDocStr(doc, t);
  for (const Char* p = doc;; p = t.TagCharPtr) {
    TvrSgmlDocReader::SearchInDocStr_ForElementEx__Any(doc, p, t, {odkComment, odkCData});
    if (t.TagPosStart < 0) return;
    const auto kind = t.TagResult_Kind;
    if (kind != odkTagStart && kind != odkTagEnd && kind != odkDocChar) continue;
    const String name = LowerCaseAsciiStr(TvrSgmlDocReader::ExtractStrInTag_Name(doc, t.ElementExNameData));
    if (kind == odkDocChar) {
      if (name == u"xml") {
        String encoding = AttrValue(doc, t, u"encoding");
        if (!encoding.empty() && !st.Decided) st.Charset = GetCharsetFromStr(encoding);
      }
      continue;
    }
    if ((kind == odkTagStart && name == u"body") || (kind == odkTagEnd && name == u"head")) return;
    if (kind != odkTagStart || name != u"meta") continue;
    String charset = AttrValue(doc, t, u"charset");
    if (!charset.empty() && !st.Decided) st.Charset = GetCharsetFromStr(charset);
    if (LowerCaseAsciiStr(AttrValue(doc, t, u"http-equiv")) != u"content-type") continue;
    String content = LowerCaseAsciiStr(TrimStr(AttrValue(doc, t, u"content")));
    if (content.empty()) continue;
    size_t semi = content.find(u';');
    if (!st.MimeKnown && semi != String::npos) {
      st.MimeType = GetMimeTypeFromStr(content.substr(0, semi));
      st.MimeKnown = true;
    }
    if (st.Decided) return;
    size_t at = content.find(u"charset=");
    if (at == String::npos) return;
    String value = content.substr(at + 8);
    for (Char stop : {u'"', u';', u'>'}) {
      size_t cut = value.find(stop);
      if (cut != String::npos) {
        value.resize(cut);
        break;
      }
    }
    if (!value.empty()) {
      st.Charset = GetCharsetFromStr(value);
      st.Decided = true;
    }
    return;
  }
}

}  // namespace

void DecodeContentStream(TvrMemoryStream& ARaw, TvrMemoryStream& AOut, TvrMemoryStream& ATemp, TvrxCharset* ACharset,
                         TvrContentType* AContentType, const String& AURL) {
  TDecodeState st;
  if (AContentType) st.MimeType = AContentType->MimeType;
  if (ACharset) st.Charset = *ACharset;
  st.Decided = st.Charset != CS::cs__Unknown;
  st.MimeKnown = st.MimeType > TvrxMimeType::mt__Unknown;
  String ext = UrlGetFileNameExt(AURL);
  if (!ext.empty() && ext[0] == u'.') ext.erase(0, 1);
  ext = LowerCaseAsciiStr(ext);

  st.Bom = DetectBOMInBytes(ARaw.Memory(), Integer(std::min<Int64>(ARaw.Size(), 4)));
  switch (st.Bom) {
    case bomUtf8:
      st.Charset = CS::csUtf8;
      break;
    case bomUtf16BE:
    case bomUtf16LE:
      st.Charset = CS::csUtf16;
      break;
    case bomUtf32BE:
    case bomUtf32LE:
      st.Charset = CS::csUtf32;
      break;
    default:
      break;
  }
  if (st.Bom != bomNone) st.Decided = true;

  // The default comes before the first reading, so that bytes are never read as ANSI only to be
  // read again.
  ApplyDefault(st, ARaw);
  Decode(st, ARaw, AOut, ATemp);
  const CS decoded = st.Charset;

  bool scan = ext.empty();
  for (const String& page : DeclarationScanExtensions())
    if (page == ext) scan = true;
  if (scan) {
    ScanDeclarations(st, AOut);
    ApplyDefault(st, ARaw);
  }
  // A document that declares UTF-16 or UTF-32 but carries no byte-order mark was already read in
  // a single-byte form: the declaration cannot be right.
  if (st.Charset != decoded && (st.Charset == CS::csUtf16 || st.Charset == CS::csUtf32) && st.Bom == bomNone)
    st.Charset = decoded;
  if (st.Charset != decoded) Decode(st, ARaw, AOut, ATemp);

  // Always a terminator of its own: a zero that ends the text is text, and becomes a blank.
  const Char zero = 0;
  AOut.SetPosition(AOut.Size());
  AOut.WriteBuffer(&zero, 2);
  AOut.SetPosition(0);
  if (ACharset) *ACharset = st.Charset;
  if (AContentType) AContentType->MimeType = st.MimeType;
}

}  // namespace hv
