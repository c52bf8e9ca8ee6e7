/*
 * Tests the translation editor's free functions. They merge an English file with a translation,
 * name languages, map tab paths, read and write files under encoding and line-end rules, and work
 * out which commands are enabled. Sync output follows the English file: its order, comments, blank
 * lines and template lines, with CRLF line ends. It keeps translated values only for keys the
 * English file has.
 */
#include "gui/windows/CvrTransEditor.h"

#include "base/UvrSysStrXPAL.h"
#include "platform/os/Files.h"
#include "platform/rtl/Utf.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::ScratchDir;

// The shape of an English translation file: meta data, a message section with templates and
// values, a control section, comments and blank lines.
constexpr StringView kEnglish =
    u"; translation file\r\n"
    u"[MetaData]\r\n"
    u"Lingua_ID=en-us\r\n"
    u"Lingua_Desc=English\r\n"
    u"\r\n"
    u"[__MessageText__FrontMain]\r\n"
    u"SaveFileChanges__Template=__curly\r\n"
    u"SaveFileChanges__Value=Save file \"{dynDirFilePathName}\" changes?\r\n"
    u"Plain=Plain text\r\n"
    u"\r\n"
    u"[__Controls_Front]\r\n"
    u"btnOK.Caption=OK\r\n"
    u"btnCancel.Caption=Cancel";

TEST(TransEditorSync, AnEmptyTranslationGetsTheWholeEnglishFileNamingItsOwnLanguage) {
  // Untranslated keys keep the English text: an empty value would blank the caption after Save
  // and Update. The meta data name the new language, so that the language menu shows its name.
  const String named =
      ReplaceInStr(ReplaceInStr(String(kEnglish), u"Lingua_ID=en-us", u"Lingua_ID=de", rfReplaceAll),
                   u"Lingua_Desc=English", u"Lingua_Desc=Deutsch", rfReplaceAll);
  // The meta data are rewritten to name the target language and its own display name; the rest is
  // the English text.
  EXPECT_EQ(TransEditor_Sync(String(kEnglish), u"", u"de"), TrimStr(named));
  // A copy of the English files saved unchanged is no translation of its own yet.
  EXPECT_EQ(TransEditor_Sync(String(kEnglish), String(kEnglish), u"de"), TrimStr(named));
  // The English files stay as they are.
  EXPECT_EQ(TransEditor_Sync(String(kEnglish), u"", u"en-us"), TrimStr(kEnglish));
}

// The name is given in the language itself, region included; an underscore separator is accepted,
// and an unknown or empty ID gives an empty name.
TEST(TransEditorSync, TheLanguageNameIsTheLanguagesOwn) {
  const struct {
    StringView LanID, Name;
  } cases[] = {
      {u"de", u"Deutsch"},
      {u"fr", u"fran\u00E7ais"},
      {u"es-us", u"espa\u00F1ol (Estados Unidos)"},
      {u"pt_BR", u"portugu\u00EAs (Brasil)"},
      {u"xx", u""},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TransEditor_LanguageName(String(c.LanID)), c.Name) << Utf16ToUtf8(String(c.LanID));
}

TEST(TransEditorSync, TranslationsAreKeptAndKeysOnlyTheTranslationHasAreDropped) {
  // LF line ends and a lower-case [metadata] section that still matches; the Template line differs
  // from English.
  const String german =
      u"[metadata]\n"
      u"Lingua_ID=de\n"
      u"[__MessageText__FrontMain]\n"
      u"SaveFileChanges__Template=__other\n"
      u"SaveFileChanges__Value=Änderungen an \"{dynDirFilePathName}\" speichern?\n"
      u"Obsolete=Weg damit\n"
      u"[__Controls_Front]\n"
      u"btnCancel.Caption=Abbrechen\n"
      u"[__Gone]\n"
      u"x=y\n";
  // In the merged result the English section name, Template value and comments win; the translated
  // Value and Cancel caption are kept; Obsolete and [__Gone] are dropped; the missing btnOK keeps
  // English "OK"; Lingua_Desc is added.
  EXPECT_EQ(TransEditor_Sync(String(kEnglish), german, u"de"),
            u"; translation file\r\n"
            u"[MetaData]\r\n"
            u"Lingua_ID=de\r\n"
            u"Lingua_Desc=Deutsch\r\n"
            u"\r\n"
            u"[__MessageText__FrontMain]\r\n"
            u"SaveFileChanges__Template=__curly\r\n"
            u"SaveFileChanges__Value=Änderungen an \"{dynDirFilePathName}\" speichern?\r\n"
            u"Plain=Plain text\r\n"
            u"\r\n"
            u"[__Controls_Front]\r\n"
            u"btnOK.Caption=OK\r\n"
            u"btnCancel.Caption=Abbrechen");
}

TEST(TransEditorFiles, TabsPrefixAndLanguageOfATab) {
  EXPECT_EQ(
      TransEditor_NativeTabs(),
      (std::vector<String>{u"en-us/UTF8_program.ini", u"en-us/UTF8_shared.ini", u"en-us/UTF8_general.ini"}));
  EXPECT_EQ(TransEditor_LanguageTabs(u"de"),
            (std::vector<String>{u"de/UTF8_program.ini", u"de/UTF8_shared.ini", u"de/UTF8_general.ini"}));
  // English and an empty ID get no language tabs, since the English files are the native tabs.
  EXPECT_TRUE(TransEditor_LanguageTabs(u"en-us").empty());
  EXPECT_TRUE(TransEditor_LanguageTabs(u"").empty());
  EXPECT_EQ(TransEditor_LanIDOfTab(u"de/UTF8_program.ini"), u"de");
  // The UTF8_ prefix is added only when the file name lacks it, compared without regard to letter
  // case.
  EXPECT_EQ(TransEditor_Utf8Path(u"/t/de/program.ini"), u"/t/de/UTF8_program.ini");
  EXPECT_EQ(TransEditor_Utf8Path(u"/t/de/utf8_program.ini"), u"/t/de/utf8_program.ini");
  // A file's own ID that is not en-us wins, so de-at beats de; en-us or an empty ID falls back to
  // the tab's language, and on the English tab that gives empty.
  EXPECT_EQ(TransEditor_EffectiveLinguaID(u"de", u"en-us"), u"de");
  EXPECT_EQ(TransEditor_EffectiveLinguaID(u"de", u""), u"de");
  EXPECT_EQ(TransEditor_EffectiveLinguaID(u"de", u"de-at"), u"de-at");
  EXPECT_EQ(TransEditor_EffectiveLinguaID(u"en-us", u""), u"");
}

TEST(TransEditorFiles, SaveOfANewFolderWritesUtf8WithAMarkAndCRLF) {
  ScratchDir dir;
  // Lone LF and lone CR both become CRLF, and the missing xx folder is created.
  ASSERT_TRUE(TransEditor_SaveFile(dir.Slashed(), u"xx/UTF8_program.ini", u"[A]\nk=ä\rl=2"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir / u"xx/UTF8_program.ini", bytes));
  EXPECT_EQ(bytes, "\xEF\xBB\xBF[A]\r\nk=\xC3\xA4\r\nl=2");
  // Read back without the mark, and a file under its plain name is found through the prefix.
  EXPECT_EQ(TransEditor_ReadFile(dir.Slashed(), u"xx/UTF8_program.ini"), u"[A]\r\nk=ä\r\nl=2");
  // Reading trims the surrounding blank lines and converts the LF ends to CRLF; a file that does
  // not exist reads as empty.
  ASSERT_TRUE(WriteFileAtomic(dir / u"xx/other.ini", "  \n[B]\nm=1\n\n"));
  EXPECT_EQ(TransEditor_ReadFile(dir.Slashed(), u"xx/other.ini"), u"[B]\r\nm=1");
  EXPECT_EQ(TransEditor_ReadFile(dir.Slashed(), u"yy/UTF8_program.ini"), u"");
  // A folder that cannot be made is a failed save.
  ASSERT_TRUE(WriteFileAtomic(dir / u"file", "x"));
  EXPECT_FALSE(TransEditor_SaveFile(dir.Slashed(), u"file/UTF8_program.ini", u"x"));
}

TEST(TransEditorStates, CommandsFollowTheLanguageAndTheFocusedEdit) {
  const TTransEditorFocus none;
  TTransEditorStates english = TransEditor_States(u"en-us", none);
  // On English, the commands that write a translation are disabled; with no language, Save is
  // enabled but Sync is not.
  EXPECT_FALSE(english.Save || english.Update || english.Sync);
  EXPECT_TRUE(english.New && english.Open);
  TTransEditorStates german = TransEditor_States(u"de", none);
  EXPECT_TRUE(german.Save && german.Update && german.Sync);
  EXPECT_FALSE(german.Copy || german.Find || german.SelectAll);
  TTransEditorStates nothing = TransEditor_States(u"", none);
  EXPECT_TRUE(nothing.Save && !nothing.Sync);

  // The seven focus flags are positional. The all-true set enables only reading commands; the
  // second set enables Replace and Paste but not Cut, Copy, Delete or Undo; clearing WindowActive
  // disables Paste.
  TTransEditorFocus readOnly{true, true, true, true, true, true, true};
  TTransEditorStates s = TransEditor_States(u"de", readOnly);
  EXPECT_TRUE(s.SelectAll && s.Find && s.FindNext && s.Copy);
  EXPECT_FALSE(s.Cut || s.Paste || s.Delete || s.Undo || s.Replace);
  TTransEditorFocus editable{true, true, false, true, false, false, true};
  s = TransEditor_States(u"de", editable);
  EXPECT_TRUE(s.Replace && s.Paste);
  EXPECT_FALSE(s.Cut || s.Copy || s.Delete || s.Undo);
  editable.WindowActive = false;
  EXPECT_FALSE(TransEditor_States(u"de", editable).Paste);
}

}  // namespace
}  // namespace hv
