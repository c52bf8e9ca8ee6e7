/*
 * Loads a file's bytes as UTF-8 text, or as ANSI text when they are not valid UTF-8, and passes
 * that text to a TMemIniFile through a TStringList. The same line-list exchange serves for reading
 * the document's text and for tidying its layout. Numbered lists use the keys "1", "2" and so on
 * in one section. The escape pair lets a value keep line breaks, NULs and leading blanks:
 * IniFile_UnescapeStr reads back what IniFile_EscapeStr writes, because every "&" and "<" in the
 * plain text is escaped first, so no marker can arise from plain text.
 */
#include "base/UvrIniFiles.h"

#include "base/UvrSysStrXPAL.h"
#include "platform/os/CodePages.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"

#include <string>

namespace hv {

namespace {

// One marker of the escape form and its plain text. IniFile_UnescapeStr tries the table in order
// and takes the first marker that matches at the current position.
struct Token {
  StringView escaped;
  StringView plain;
};

// Every form the escaped text may hold.
constexpr Token kTokens[] = {
    {u"&amp;", u"&"},   {u"&lt;", u"<"},   {u"&gt;", u">"},
    {u"<NL>", u"\r\n"}, {u"<#13>", u"\r"}, {u"<#10>", u"\n"},
    {u"<#9>", u"\t"},   {u"<#32>", u" "},  {u"<#0>", StringView(u"\0", 1)},
};

}  // namespace

void MemIniFile_ReadFileText(std::unique_ptr<TMemIniFile>& AIni, const String& AFileName, bool ALoad,
                             String& AText) {
  // Both outputs are reset before any early return, so a missing, unreadable or empty file leaves
  // an empty document and empty text.
  AText.clear();
  AIni = std::make_unique<TMemIniFile>();
  std::string bytes;
  if (AFileName.empty() || !ALoad || !FileExists(AFileName) || !ReadFileBytes(AFileName, bytes)) return;
  const std::string_view withoutMark =
      bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? std::string_view(bytes).substr(3) : std::string_view(bytes);
  if (withoutMark.empty()) return;  // nothing but a mark
  // The strict decode yields nothing unless the bytes are well-formed UTF-8, and only then is the
  // ANSI code page used instead.
  if (auto text = DecodeCodePageStrict(CP_UTF8, withoutMark)) {
    AText = std::move(*text);
    return;
  }
  AText = ConvertAnsiStrToStr(ByteStr(std::move(bytes), CP_ACP));
}

void MemIniFile_CreateFromFile(std::unique_ptr<TMemIniFile>& AIni, const String& AFileName, bool ALoad) {
  String text;
  MemIniFile_ReadFileText(AIni, AFileName, ALoad, text);
  // An empty text leaves the fresh empty document as it is.
  if (!text.empty()) MemIniFile_SetText(*AIni, text);
}

String MemIniFile_GetText(const TMemIniFile& AIni) {
  TStringList lines;
  AIni.GetStrings(lines);
  return lines.Text();
}

void MemIniFile_SetText(TMemIniFile& AIni, const String& AText) {
  TStringList lines;
  lines.SetText(AText);
  AIni.SetStrings(lines);
}

bool IniText_DropCutLine(String& AText) {
  // Example: for "a=1\r\nb=2" the last break is the LF at index 4, so end is 5. "b=2" holds more
  // than blanks, so the text becomes "a=1\r\n" and the result is true. A text with no break at all
  // is dropped whole.
  const size_t lastBreak = AText.find_last_of(u"\r\n");
  const size_t end = lastBreak == String::npos ? 0 : lastBreak + 1;
  const bool cut = AText.find_first_not_of(u" \t", end) != String::npos;
  AText.erase(end);
  return cut;
}

void MemIniFile_TidyLayout(TMemIniFile& AIni) {
  // Setting the lines back drops every empty line and re-parses each one, and taking them gives
  // each section its header, its lines and exactly one empty line: the tidy layout.
  TStringList lines;
  AIni.GetStrings(lines);
  AIni.SetStrings(lines);
}

void IniFile_WriteNumberedList(TMemIniFile& AIni, const String& ASection, const TStrings& AStrings) {
  for (Integer i = 0; i < AStrings.Count(); ++i) AIni.WriteString(ASection, IntToStr(i + 1), AStrings[i]);
}

void IniFile_ReadNumberedList(const TMemIniFile& AIni, const String& ASection, TStrings& AStrings,
                              bool AClearIfFound, bool AClearIfNone) {
  // The update bracket lets the list signal only one change for all the additions.
  AStrings.BeginUpdate();
  Integer i = 1;
  for (;; ++i) {
    const String key = IntToStr(i);
    if (!AIni.ValueExists(ASection, key)) break;
    // The list is cleared only once key "1" is known to exist, so a missing list keeps the old
    // lines unless AClearIfNone is set.
    if (i == 1 && AClearIfFound) AStrings.Clear();
    AStrings.Add(AIni.ReadString(ASection, key, String()));
  }
  // i is still 1 only when the loop stopped at the first key.
  if (i == 1 && AClearIfNone) AStrings.Clear();
  AStrings.EndUpdate();
}

String IniFile_EscapeStr(const String& AText) {
  String out;
  out.reserve(AText.size() + AText.size() / 8);
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    // A leading TAB or blank would be trimmed away when the value is read back, so only the first
    // character gets these markers.
    if (i == 0 && c == u'\t')
      out += u"<#9>";
    else if (i == 0 && c == u' ')
      out += u"<#32>";
    else if (c == u'&')
      out += u"&amp;";
    else if (c == u'<')
      out += u"&lt;";
    else if (c == u'>')
      out += u"&gt;";
    else if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') {
      // A CR LF pair becomes a single marker, and the LF is skipped.
      out += u"<NL>";
      ++i;
    } else if (c == u'\r')
      out += u"<#13>";
    else if (c == u'\n')
      out += u"<#10>";
    else if (c == u'\0')
      out += u"<#0>";
    else
      out += c;
  }
  return out;
}

String IniFile_UnescapeStr(const String& AText) {
  String out;
  out.reserve(AText.size());
  const StringView text(AText);
  size_t i = 0;
  while (i < text.size()) {
    const Char c = text[i];
    bool decoded = false;
    // Only "&" and "<" can start a marker, so other characters skip the table scan.
    if (c == u'&' || c == u'<') {
      for (const Token& t : kTokens) {
        if (text.compare(i, t.escaped.size(), t.escaped) == 0) {
          out += t.plain;
          i += t.escaped.size();
          decoded = true;
          break;
        }
      }
    }
    // A "&" or "<" that starts no marker is copied unchanged.
    if (!decoded) out += text[i++];
  }
  return out;
}

void IniFile_WriteStringEscaped(TMemIniFile& AIni, const String& ASection, const String& AKey,
                                const String& AValue) {
  AIni.WriteString(ASection, AKey, IniFile_EscapeStr(AValue));
}

String IniFile_ReadStringEscaped(const TMemIniFile& AIni, const String& ASection, const String& AKey,
                                 const String& ADefault) {
  return IniFile_UnescapeStr(AIni.ReadString(ASection, AKey, ADefault));
}

bool IniFile_KeyExists(const TMemIniFile& AIni, const String& ASection, const String& AKey) {
  return AIni.SectionExists(ASection) && AIni.ValueExists(ASection, AKey);
}

}  // namespace hv
