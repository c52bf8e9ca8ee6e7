/*
 * Tests TMemIniFile through the exact text of its lines. SetLines loads a list with SetStrings and
 * StringsOf reads it back with GetStrings, so each test checks both lookups and the normalised
 * text. Sections and keys match without regard to case, also beyond ASCII. The first matching
 * section and the first matching key win. Writes replace a line in place or append to its section.
 */
#include "platform/rtl/IniDocument.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using Lines = std::vector<String>;

Lines ToVector(const TStrings& list) {
  Lines l;
  for (Integer i = 0; i < list.Count(); ++i) l.push_back(list[i]);
  return l;
}

Lines StringsOf(const TMemIniFile& ini) {
  TStringList l;
  ini.GetStrings(l);
  return ToVector(l);
}

void SetLines(TMemIniFile& ini, const Lines& lines) {
  TStringList l;
  for (const String& s : lines) l.Add(s);
  ini.SetStrings(l);
}

TEST(IniDocument, ParsesLinesByTheDocumentRules) {
  TMemIniFile ini;
  // The loaded lines cover each parse rule. Lines before any header are dropped. Headers are
  // trimmed inside and outside the brackets. Comments and blank lines vanish. Keys and values are
  // trimmed around the first "=", so a value may contain "=". A line without "=" is kept as it is.
  // Duplicate keys and a second section of the same name stay.
  SetLines(ini, {u"orphan=dropped", u"  [ Grid ]  ", u"; a comment", u"\t sgData.Columns[\"date\"] = 120 \t",
                 u"", u".Tabs[0]=a=b", u"no equals sign", u"   ", u"key=first", u"KEY=second",
                 u"[\u00C4rger]", u"x=1", u"[grid]", u"later=hidden", u"[Empty]"});
  // In the written form every section, even an empty one, ends with one blank line.
  EXPECT_EQ(StringsOf(ini), (Lines{u"[Grid]", u"sgData.Columns[\"date\"]=120", u".Tabs[0]=a=b",
                                   u"no equals sign", u"key=first", u"KEY=second", u"", u"[\u00C4rger]",
                                   u"x=1", u"", u"[grid]", u"later=hidden", u"", u"[Empty]", u""}));
  EXPECT_EQ(ini.ReadString(u"GRID", u"SGDATA.columns[\"DATE\"]", u"-"), u"120");
  EXPECT_EQ(ini.ReadString(u"grid", u".tabs[0]", u"-"), u"a=b");
  EXPECT_EQ(ini.ReadString(u"Grid", u"Key", u"-"), u"first");  // the first line with the key
  EXPECT_EQ(ini.ReadString(u"Grid", u"later", u"-"), u"-");    // a second [grid] is never looked up
  EXPECT_EQ(ini.ReadString(u"\u00E4RGER", u"X", u"-"), u"1");  // case folding beyond ASCII
  EXPECT_EQ(ini.ReadString(u"Grid", u"orphan", u"-"), u"-");
  EXPECT_EQ(ini.ReadString(u"Missing", u"x", u"def"), u"def");

  TStringList keys;
  ini.ReadSection(u"grid", keys);
  // The line without "=" is listed with an empty key name.
  EXPECT_EQ(ToVector(keys), (Lines{u"sgData.Columns[\"date\"]", u".Tabs[0]", u"", u"key", u"KEY"}));
  ini.ReadSections(keys);
  EXPECT_EQ(ToVector(keys), (Lines{u"Grid", u"\u00C4rger", u"grid", u"Empty"}));
  ini.ReadSectionValues(u"\u00E4rger", keys);
  EXPECT_EQ(ToVector(keys), (Lines{u"x=1"}));
  EXPECT_TRUE(ini.SectionExists(u"GRID"));
  EXPECT_FALSE(ini.SectionExists(u"Empty"));  // a section counts only with a line
  EXPECT_TRUE(ini.ValueExists(u"Grid", u"KeY"));
  EXPECT_FALSE(ini.ValueExists(u"Grid", u"no equals sign"));
}

// WriteString replaces the whole first matching line, so the key takes the spelling of the write
// ("ONE"). A new key goes to the end of its section, and a new section goes at the end of the
// document. Values are stored verbatim, spaces included.
TEST(IniDocument, WritesInPlaceOrAppendsAndDeletes) {
  TMemIniFile ini;
  SetLines(ini, {u"[A]", u"one=1", u"two=2", u"two=shadowed", u"[B]", u"x=y"});
  ini.WriteString(u"a", u"ONE", u"uno");
  ini.WriteString(u"A", u"three", u" spaced ");
  ini.WriteString(u"New", u"k", u"v");
  EXPECT_EQ(StringsOf(ini), (Lines{u"[A]", u"ONE=uno", u"two=2", u"two=shadowed", u"three= spaced ", u"",
                                   u"[B]", u"x=y", u"", u"[New]", u"k=v", u""}));
  // Only the first line with the key is removed. Deleting a missing key or erasing a missing
  // section changes nothing.
  ini.DeleteKey(u"A", u"two");
  EXPECT_EQ(ini.ReadString(u"A", u"two", u"-"), u"shadowed");  // the next line with the key shows up
  ini.DeleteKey(u"A", u"missing");
  ini.EraseSection(u"b");
  ini.EraseSection(u"none");
  ini.WriteString(u"New", u"k", u"w");
  EXPECT_EQ(StringsOf(ini),
            (Lines{u"[A]", u"ONE=uno", u"two=shadowed", u"three= spaced ", u"", u"[New]", u"k=w", u""}));
  ini.Clear();
  EXPECT_TRUE(StringsOf(ini).empty());
}

// Integers accept a leading minus and the 0x and $ hexadecimal prefixes. Trailing junk, an empty
// value and a missing key all give the default.
TEST(IniDocument, TypedValues) {
  TMemIniFile ini;
  SetLines(ini, {u"[N]", u"neg=-42", u"yes=1", u"no=0", u"f=1.5", u"hex=0x1F", u"dollar=$10", u"bad=12a",
                 u"bool=7", u"empty="});
  struct Case {
    const char16_t* key;
    Integer want;
  } ints[] = {{u"neg", -42}, {u"hex", 31}, {u"dollar", 16}, {u"bad", 99}, {u"empty", 99}, {u"missing", 99}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger(u"n", c.key, 99), c.want) << Utf16ToUtf8(c.key);
  EXPECT_TRUE(ini.ReadBool(u"N", u"yes", false));
  EXPECT_FALSE(ini.ReadBool(u"N", u"no", true));
  EXPECT_TRUE(ini.ReadBool(u"N", u"bool", false));
  EXPECT_TRUE(ini.ReadBool(u"N", u"bad", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat(u"N", u"f", 0), 1.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat(u"N", u"bad", 2.5), 2.5);
  TMemIniFile written;
  written.WriteFloat(u"N", u"f", 0.25);
  written.WriteBool(u"N", u"b", true);
  written.WriteBool(u"N", u"c", false);
  written.WriteInteger(u"N", u"i", -7);
  // Written values use "." for the fraction and 1 or 0 for booleans.
  EXPECT_EQ(StringsOf(written), (Lines{u"[N]", u"f=0.25", u"b=1", u"c=0", u"i=-7", u""}));
}

}  // namespace
}  // namespace hv
