/*
 * Checks the INI helpers: escaping values so that blanks, line breaks and markup survive a line of
 * the file, round trips of escaped values through an in-memory INI text, numbered lists of
 * entries, the tidied layout, dropping a last line that was cut short, and reading files as UTF-8
 * with or without a byte order mark or else as single-byte text. Items copies a string list into a
 * vector so that whole lists can be compared in one expectation. Each test builds its own
 * TMemIniFile or scratch folder, so no state is shared between tests.
 */
#include "base/UvrIniFiles.h"

#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::ScratchDir;

std::vector<String> Items(const TStrings& l) {
  std::vector<String> v;
  for (Integer i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

TEST(UvrIniFiles, EscapeForms) {
  const String nul(1, u'\0');
  // Each pair must map both ways. Only the first leading blank or tab becomes <#n>, while later
  // ones and a trailing blank stay as they are; CR LF becomes <NL>, a lone CR, LF or NUL becomes
  // its number, and <, > and & become entities.
  struct Case {
    String plain, escaped;
  } cases[] = {
      {u" a<b>\r\nc", u"<#32>a&lt;b&gt;<NL>c"},
      {u"\tx\ty", u"<#9>x\ty"},
      {u"  two", u"<#32> two"},
      {u"a&b", u"a&amp;b"},
      {u"&lt;", u"&amp;lt;"},  // the entity's own text reads back as written
      {u"<NL>", u"&lt;NL&gt;"},
      {u"a\rb\nc" + nul + u"d\r\r\n", u"a<#13>b<#10>c<#0>d<#13><NL>"},
      {u"trailing ", u"trailing "},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniFile_EscapeStr(c.plain), c.escaped) << Utf16ToUtf8(c.plain);
    EXPECT_EQ(IniFile_UnescapeStr(c.escaped), c.plain) << Utf16ToUtf8(c.escaped);
  }
  // What translators may type by hand.
  const std::pair<String, String> typed[] = {{u"a<#32>b<#9>c", u"a b\tc"},
                                             {u"x<nl>y<#13", u"x<nl>y<#13"},
                                             {u"&amp;amp;", u"&amp;"},
                                             {u"&&lt;<", u"&<<"}};
  // Numbered escapes decode anywhere; malformed or unclosed ones such as <nl> and <#13 stay
  // literal, each entity decodes only once, and a lone & or < passes through.
  for (const auto& [in, out] : typed) EXPECT_EQ(IniFile_UnescapeStr(in), out) << Utf16ToUtf8(in);
}

TEST(UvrIniFiles, EscapedValuesSurviveTheFile) {
  TMemIniFile ini;
  IniFile_WriteStringEscaped(ini, u"StrsRes", u"Multi", u" Line one\r\nline <two> & more");
  IniFile_WriteStringEscaped(ini, u"StrsRes", u"Trail", u"ends with blank ");
  TMemIniFile reloaded;
  MemIniFile_SetText(reloaded, MemIniFile_GetText(ini));
  // Section and key names are found regardless of case.
  EXPECT_EQ(IniFile_ReadStringEscaped(reloaded, u"strsres", u"MULTI", u""),
            u" Line one\r\nline <two> & more");
  // Only a leading blank is escaped, so the trailing blank does not survive the file.
  EXPECT_EQ(IniFile_ReadStringEscaped(reloaded, u"StrsRes", u"Trail", u""), u"ends with blank");
  // The default is unescaped just like a stored value.
  EXPECT_EQ(IniFile_ReadStringEscaped(reloaded, u"StrsRes", u"Missing", u"<#32>def&amp;"), u" def&");
  EXPECT_TRUE(IniFile_KeyExists(reloaded, u"STRSRES", u"trail"));
  EXPECT_FALSE(IniFile_KeyExists(reloaded, u"StrsRes", u"Missing"));
  // Keys under the following section must not count for the empty one; a bare LF also ends a line.
  MemIniFile_SetText(reloaded, u"[Empty]\r\n[Other]\nk=v");
  EXPECT_FALSE(IniFile_KeyExists(reloaded, u"Empty", u"k"));
}

TEST(UvrIniFiles, NumberedLists) {
  TMemIniFile ini;
  TStringList list;
  for (const char16_t* s : {u"/p/a.hvp", u"/p/b.hvp", u"/p/c.hvp"}) list.Add(s);
  IniFile_WriteNumberedList(ini, u"Recent", list);
  // Keys are numbered from 1, and the section ends with a blank line.
  EXPECT_EQ(MemIniFile_GetText(ini), u"[Recent]\r\n1=/p/a.hvp\r\n2=/p/b.hvp\r\n3=/p/c.hvp\r\n\r\n");

  TStringList target;
  target.Add(u"old");
  // With the first flag false, the entries read are appended after the existing item.
  IniFile_ReadNumberedList(ini, u"recent", target, false, false);
  EXPECT_EQ(Items(target), (std::vector<String>{u"old", u"/p/a.hvp", u"/p/b.hvp", u"/p/c.hvp"}));
  IniFile_ReadNumberedList(ini, u"Recent", target, true, false);
  EXPECT_EQ(target.Count(), 3);

  // Reading stops at the first missing number, so 4=d is never read, and a section without key 1
  // reads nothing.
  MemIniFile_SetText(ini, u"[Gap]\n1=a\n2=b\n4=d\n[NoOne]\n2=b");
  IniFile_ReadNumberedList(ini, u"Gap", target, true, false);
  EXPECT_EQ(Items(target), (std::vector<String>{u"a", u"b"}));
  IniFile_ReadNumberedList(ini, u"NoOne", target, true, false);
  // The first flag alone does not empty the list when nothing is read; the second flag does, as
  // the next call shows.
  EXPECT_EQ(target.Count(), 2);  // untouched
  IniFile_ReadNumberedList(ini, u"NoOne", target, false, true);
  EXPECT_EQ(target.Count(), 0);
}

TEST(UvrIniFiles, TidyLayoutText) {
  TMemIniFile ini;
  MemIniFile_SetText(
      ini, u"\r\n\r\n[ Main ]\r\n  a = 1  \r\n\r\n\r\n; note\r\nplain line\r\n[Empty]\r\n\r\n[Last]\r\nz=26");
  // "main" matches the existing "[ Main ]" section regardless of case, and the new key goes after
  // its existing lines.
  ini.WriteString(u"main", u" padded key ", u" padded value ");
  ini.WriteString(u"New", u"k", u"v");
  // Blanks around section names, keys and values are trimmed, blank lines and ";" comment lines
  // are dropped, other lines are kept, each section is followed by exactly one blank line, and new
  // sections go at the end.
  MemIniFile_TidyLayout(ini);
  EXPECT_EQ(MemIniFile_GetText(ini),
            u"[Main]\r\na=1\r\nplain line\r\npadded key=padded value\r\n\r\n"
            u"[Empty]\r\n\r\n"
            u"[Last]\r\nz=26\r\n\r\n"
            u"[New]\r\nk=v\r\n\r\n");
  TMemIniFile two;
  two.WriteString(u"A", u"k", u"v");
  // "[B]" is appended with no line break, yet tidying still writes it as a full section.
  MemIniFile_SetText(two, MemIniFile_GetText(two) + u"[B]");
  MemIniFile_TidyLayout(two);
  EXPECT_EQ(MemIniFile_GetText(two), u"[A]\r\nk=v\r\n\r\n[B]\r\n\r\n");
}

TEST(UvrIniFiles, ALastLineWithoutItsBreakIsCutAndDropped) {
  struct Case {
    const char* Label;
    String Text;
    bool Cut;
    String Kept;
  };
  // Cut says whether a last line without a break was removed; blanks after the last break are
  // removed too but do not count as a cut, and a final CR counts as a break.
  const Case cases[] = {
      {"whole", u"[A]\r\nk=v\r\n", false, u"[A]\r\nk=v\r\n"},
      {"LF breaks", u"[A]\nk=v\n", false, u"[A]\nk=v\n"},
      {"CR break", u"[A]\rk=v\r", false, u"[A]\rk=v\r"},
      {"empty", u"", false, u""},
      {"blanks after the last break", u"[A]\r\nk=v\r\n \t", false, u"[A]\r\nk=v\r\n"},
      {"cut in a key", u"[A]\r\nk=v\r\nWindowSt", true, u"[A]\r\nk=v\r\n"},
      {"cut in a value", u"[A]\r\nk=9", true, u"[A]\r\n"},
      {"cut between CR and LF", u"[A]\r\nk=v\r", false, u"[A]\r\nk=v\r"},
      {"one line, no break", u"[A]", true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    String text = c.Text;
    EXPECT_EQ(IniText_DropCutLine(text), c.Cut);
    EXPECT_EQ(text, c.Kept);
  }
}

TEST(UvrIniFiles, ReadsUtf8WithOrWithoutMarkElseAnsi) {
  ScratchDir d;
  const String want = u"[Misc]\r\nName=Caf\u00E9 \u00FCber \u00C6\r\n";
  // The same text is stored three ways: with a UTF-8 mark, as UTF-8 without one, and as
  // single-byte text.
  const std::pair<const char16_t*, std::string> files[] = {
      {u"bom.ini",
       "\xEF\xBB\xBF[Misc]\r\nName=Caf\xC3\xA9 \xC3\xBC"
       "ber \xC3\x86\r\n"},
      {u"utf8.ini",
       "[Misc]\r\nName=Caf\xC3\xA9 \xC3\xBC"
       "ber \xC3\x86\r\n"},
      {u"ansi.ini",
       "[Misc]\r\nName=Caf\xE9 \xFC"
       "ber \xC6\r\n"},
  };
  for (const auto& [name, bytes] : files) {
    ScratchDir::Write(d / name, bytes);
    std::unique_ptr<TMemIniFile> ini;
    String text;
    // Fills text with the decoded file and creates the INI object.
    MemIniFile_ReadFileText(ini, d / name, true, text);
    EXPECT_EQ(text, want) << Utf16ToUtf8(name);
    ASSERT_TRUE(ini);
    MemIniFile_CreateFromFile(ini, d / name, true);
    EXPECT_EQ(ini->ReadString(u"misc", u"name", u""), u"Caf\u00E9 \u00FCber \u00C6");
  }
  ScratchDir::Write(d / u"mark-only.ini", "\xEF\xBB\xBF");
  // An existing file that is not asked to be loaded, a missing file, an empty name and a file
  // holding only the mark all replace the old text with an empty one and still give an empty INI
  // object.
  for (const String& name : {d / u"bom.ini", d / u"missing.ini", String(), d / u"mark-only.ini"}) {
    std::unique_ptr<TMemIniFile> ini;
    String text = u"stale";
    MemIniFile_ReadFileText(ini, name, name != d / u"bom.ini", text);  // bom.ini: not asked to load
    EXPECT_EQ(text, u"");
    ASSERT_TRUE(ini);
    EXPECT_EQ(MemIniFile_GetText(*ini), u"");
  }
}

}  // namespace
}  // namespace hv
