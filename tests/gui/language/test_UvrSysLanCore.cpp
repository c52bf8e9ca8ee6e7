/*
 * Exercises TvrlgLanguageController on a scratch folder: it registers native English texts, looks
 * them up in a chosen language with fallback to English, expands templates, fills dyn variables,
 * and handles the translation cache, metadata and files. Each fixture test starts from a
 * controller rooted at Dir/trans with __curly pushed as the default template, one template
 * variable, and a few registered English messages and control texts. Translations are written as
 * BOM-prefixed UTF-8 files under trans/<language>/. A lookup reads the primary language's document
 * first, then the registered English one, then the caller's default.
 */
#include "gui/language/UvrSysLanCore.h"

#include "platform/os/CodePages.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hv {
namespace {

// File name used by most lookups. A name without the UTF8_ prefix is read from a UTF-16 legacy
// file and flushed under the prefixed name, as the legacy test shows.
constexpr const Char* kProg = u"UTF8_program.ini";

// Encodes text as UTF-16LE bytes, both to write a legacy translation file and to check that the
// file stays unchanged.
std::string Utf16LE(StringView AText) {
  std::string bytes;
  EncodeCodePage(CP_UTF16LE, AText, bytes);
  return bytes;
}

class LanguageControllerTest : public ::testing::Test {
 protected:
  // Root and rules are set before any registration, so the native documents are keyed under en-us
  // at this root. Bye and Plain register with no template and Hello and Curly with __curly, which
  // decides whether {ProgramNameShort} is expanded later.
  void SetUp() override {
    C.Config_WorkRoot(Dir.Slashed() + u"trans");
    C.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
    C.ConfTemplateDef_Push(u"__curly");
    C.AddTemplateVar(u"ProgramNameShort", u"Hourvane Timesheets", nullptr, false);
    C.Set_TransResStr_Native(kProg, u"__Msgs", u"Hello", u"Welcome to {ProgramNameShort}", u"__curly");
    C.Set_TransResStr_Native(kProg, u"__Msgs", u"Bye", u"Good bye", u"");
    C.Set_TransResStr_Native(kProg, u"__Msgs", u"Plain", u"Plain {ProgramNameShort}", u"");
    C.Set_TransResStr_Native(kProg, u"__Msgs", u"Curly", u"Curly {ProgramNameShort}", u"__curly");
    C.Set_TransGuiStr_Native(kProg, u"____Controls__About", u"btnSave.Caption", u"Save");
    C.Set_TransGuiStr_Native(kProg, u"____Controls__About", u"btnSave.Hint", u"Save the file");
  }
  // A translation file as written by a translator (UTF-8 with a byte-order mark).
  void WriteFile(const String& ARel, std::string_view AText) {
    test::ScratchDir::Write(Dir / (u"trans/" + ARel), "\xEF\xBB\xBF" + std::string(AText));
  }
  // A message from the __Msgs section of kProg, with an empty default.
  String Msg(const String& AKey) { return C.Get_TransResStr(kProg, u"__Msgs", AKey, u"", false); }

  test::ScratchDir Dir;
  TvrlgLanguageController C;
};

// A German program file; WriteFile adds the BOM. Bye uses <NL> and HTML entities, Plain has no
// template key while Curly names __curly, Empty is an empty value, and Hello has no entry at all.
constexpr std::string_view kGermanProgram =
    "[StrsRes__Msgs]\r\n"
    "Bye__Value=Auf Wiedersehen<NL>und &lt;danke&gt;\r\n"
    "Plain__Value=Schlicht {ProgramNameShort}\r\n"
    "Curly__Value=Geschweift {ProgramNameShort}\r\n"
    "Curly__Template=__curly\r\n"
    "Empty__Value=\r\n"
    "[StrsGui____Controls__About]\r\n"
    "btnSave.Caption=Speichern\r\n";

TEST_F(LanguageControllerTest, GermanTextsFallBackToTheRegisteredEnglish) {
  WriteFile(u"de/UTF8_program.ini", kGermanProgram);
  EXPECT_EQ(Msg(u"Bye"), u"Good bye");  // English active: the native document
  // Language IDs are stored lowercased: DE becomes de.
  C.Config_Language_Primary(u"DE", false);
  EXPECT_EQ(C.LanID_Primary(), u"de");
  EXPECT_EQ(C.LanID_Native_CompiledActive(), u"");
  // Missing in German: the English text with its template applied.
  EXPECT_EQ(Msg(u"Hello"), u"Welcome to Hourvane Timesheets");
  // <NL> became CRLF, and &lt; and &gt; became the angle brackets.
  EXPECT_EQ(Msg(u"Bye"), u"Auf Wiedersehen\r\nund <danke>");
  // A German text is expanded only with its own template key.
  EXPECT_EQ(Msg(u"Plain"), u"Schlicht {ProgramNameShort}");
  EXPECT_EQ(Msg(u"Curly"), u"Geschweift Hourvane Timesheets");
  EXPECT_EQ(Msg(u"Empty"), u"");  // an empty translation is a translation
  // Nowhere: the caller's default as it stands.
  EXPECT_EQ(C.Get_TransResStr(kProg, u"__Msgs", u"Nope", u"{ProgramNameShort}", true), u"{ProgramNameShort}");

  // Control texts fall back the same way: the German caption, the English hint, and the caller's
  // empty default for an unregistered key.
  EXPECT_EQ(C.Get_TransGuiStr(kProg, u"____Controls__About", u"btnSave.Caption", u"design"), u"Speichern");
  EXPECT_EQ(C.Get_TransGuiStr(kProg, u"____Controls__About", u"btnSave.Hint", u"design"), u"Save the file");
  EXPECT_EQ(C.Get_TransGuiStr(kProg, u"____Controls__About", u"lblNone.Hint", u""), u"");

  // Back to English: the registered texts, no longer the design-time defaults.
  C.Config_Language_Primary(u"en-us", false);
  EXPECT_EQ(C.Get_TransGuiStr(kProg, u"____Controls__About", u"btnSave.Caption", u"design"), u"Save");
  EXPECT_EQ(Msg(u"Bye"), u"Good bye");
}

TEST_F(LanguageControllerTest, NativeLanguageWithDefaultsReadsNoDocument) {
  // An older file on disk for the native language; its Old yes is never returned below.
  WriteFile(u"en-us/UTF8_general.ini", "[StrsRes__Dlg]\r\nYes__Value=Old yes\r\n");
  Integer before = C.TranslationCount();
  // The default is used with its template applied, and the unchanged TranslationCount shows the
  // en-us file was not loaded.
  EXPECT_EQ(C.Get_TransResStr(u"UTF8_general.ini", u"__Dlg", u"Yes", u"&Yes {ProgramNameShort}", true),
            u"&Yes Hourvane Timesheets");
  EXPECT_EQ(C.TranslationCount(), before);
  // Control texts keep their design-time text while English has always been active.
  EXPECT_EQ(C.Get_TransGuiStr(kProg, u"____Controls__About", u"btnSave.Caption", u"design"), u"design");
  // Registered natively over an older English file: the compiled-in text wins.
  C.Set_TransResStr_Native(u"UTF8_general.ini", u"__Dlg", u"Yes", u"&Yes", u"");
  EXPECT_EQ(C.Get_TransResStr(u"UTF8_general.ini", u"__Dlg", u"Yes", u"", false), u"&Yes");
}

TEST_F(LanguageControllerTest, RulesEmptyResultsAndErrors) {
  C.Config_Language_Primary(u"de", false);
  // With only this rule, a lookup found neither in German nor in English raises
  // EvrNoTranslationFound, naming file, section and key; a control lookup also shows the default
  // after =.
  C.Config_WorkRules(lgrThrowExceptIfNoTransAtAll);
  try {
    Msg(u"Nope");
    FAIL() << "no error";
  } catch (const EvrNoTranslationFound& e) {
    EXPECT_EQ(e.Message(), u"UTF8_program.ini [StrsRes__Msgs] Nope__Value");
  }
  try {
    C.Get_TransGuiStr(kProg, u"__F", u"lbl.Caption", u"Name");
    FAIL() << "no error";
  } catch (const EvrNoTranslationFound& e) {
    EXPECT_EQ(e.Message(), u"UTF8_program.ini [StrsGui__F] lbl.Caption = Name");
  }
  // Adding lgrIgnoreEmptyGUIStrs makes the same control lookup return its default instead of
  // raising.
  C.Config_WorkRules(lgrThrowExceptIfNoTransAtAll | lgrIgnoreEmptyGUIStrs);
  EXPECT_EQ(C.Get_TransGuiStr(kProg, u"__F", u"lbl.Caption", u"Name"), u"Name");
  // This rule gives empty text even for keys that are registered.
  C.Config_WorkRules(lgrAlwaysReturnEmptyStrs);
  EXPECT_EQ(Msg(u"Hello"), u"");
  EXPECT_EQ(C.Get_TransGuiStr(kProg, u"____Controls__About", u"btnSave.Caption", u"x"), u"");

  // Empty control texts are not registered under lgrIgnoreEmptyGUIStrs.
  C.Config_WorkRules(lgrIgnoreEmptyGUIStrs);
  C.Set_TransGuiStr_Native(kProg, u"__F", u"lbl.Hint", u"");
  C.Config_WorkRules(0);
  C.Set_TransGuiStr_Native(kProg, u"__F", u"lbl2.Hint", u"");
  TMemIniFile& native = C.TranslationDoc(C.EnsureCacheTrans(u"en-us|UTF8_program.ini", lgotGet));
  EXPECT_FALSE(native.ValueExists(u"StrsGui__F", u"lbl.Hint"));
  EXPECT_TRUE(native.ValueExists(u"StrsGui__F", u"lbl2.Hint"));
}

TEST_F(LanguageControllerTest, TemplateExpansion) {
  C.AddTemplateVar(u"x", u"1", nullptr, false);
  C.AddTemplateVar(u"x", u"2", nullptr, false);  // kept: not to be edited
  C.AddTemplateVar(
      u"Ev", u"", [](const String& n) { return u"<" + n + u">"; }, false);
  // Empty value and no callback: {Bare} gives Bare, just as an unknown {Unknown} gives unknown.
  C.AddTemplateVar(u"Bare", u"", nullptr, false);
  C.AddTemplateVar(u"CopyrightTime", u"(c) 2008-2024 (C)", nullptr, false);
  // Values that hold tokens stay as they are: nothing is expanded twice.
  C.AddTemplateVar(u"dynDialogFindText", u"{dynDialogReplaceText}", nullptr, true);
  C.AddTemplateVar(u"dynDialogReplaceText", u"b", nullptr, true);
  C.AddTemplateVar(u"self", u"[{self}]", nullptr, true);
  // Each row gives template system, input and expected output. System and variable names match
  // without regard to case. __sharp and __dollar use one sign as both delimiters, paired from the
  // left, so in a # b #x# the pair # b # is a token and x# is left as text. An empty system and
  // __none leave the text alone.
  struct Case {
    const Char* Sys;
    const Char* In;
    const Char* Out;
  } cases[] = {
      {u"__curly", u"{x} and {X}", u"1 and 1"},
      {u"__CURLY", u"{x}", u"1"},
      {u"__curly", u"{unknown} stays {Unknown}", u"unknown stays unknown"},
      {u"__curly", u"{Bare}", u"Bare"},
      {u"__curly", u"{ev} {EV}", u"<ev> <ev>"},
      {u"__curly", u"{CopyrightTime}", u"\u00A9 2008-2024 (C)"},
      {u"__curly", u"{x", u"{x"},
      {u"__curly", u"x}{x}{", u"x}1{"},
      {u"__curly", u"Keep { here: {x}", u"Keep { here: 1"},  // a lone start is text
      {u"__curly", u"{{x}}", u"{1}"},
      {u"__curly", u"Replace \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\"?",
       u"Replace \"{dynDialogReplaceText}\" with \"b\"?"},
      {u"__curly", u"{self}{self}", u"[{self}][{self}]"},
      {u"__sharp", u"#x# #ProgramNameShort#", u"1 Hourvane Timesheets"},
      {u"__sharp", u"a # b #x#", u"a  b x#"},  // delimiters pair from left to right
      {u"__dollar", u"$x$ {x}", u"1 {x}"},
      {u"", u"{x}", u"{x}"},
      {u"__none", u"{x}", u"{x}"},
  };
  for (const Case& c : cases) {
    // Truncates each UTF-16 unit to char to label the trace with the input.
    SCOPED_TRACE(std::string(c.In, c.In + std::char_traits<char16_t>::length(c.In)).c_str());
    EXPECT_EQ(C.UseTemplateOnStr(c.Sys, c.In), c.Out);
  }
  // With true a later registration replaces the value: X changes {x} from 1 to 3, while the second
  // x above, registered with false, was ignored.
  C.AddTemplateVar(u"X", u"3", nullptr, true);
  EXPECT_EQ(C.UseTemplateOnStr(u"__curly", u"{x}"), u"3");
  C.AddTemplateSys(u"__curly", u"<", u">");  // registered already: unchanged
  // <x> stays text because __curly keeps its braces as delimiters.
  EXPECT_EQ(C.UseTemplateOnStr(u"__curly", u"<x>{x}"), u"<x>3");
}

// A message with "dyn" variables set just before it is read: filled once from left to right, the
// same with a controller (its template) and without one (the English text filled here).
TEST_F(LanguageControllerTest, MessagesWithVariablesAreFilledInOnePass) {
  // {dynPATH} matches dynPath without regard to case; {Other} is not in vars and stays as written.
  const String native = u"Save \"{dynPath}\" to {dynWhere}? {Other} {dynPATH}";
  // dynPath's value holds {dynWhere}; one pass copies that token as it is, and the empty dynWhere
  // fills as empty text.
  const TvrlgTextVar vars[] = {{u"dynPath", u"/t/{dynWhere}.hvp"}, {u"dynWhere", u""}};
  const String filled = u"Save \"/t/{dynWhere}.hvp\" to ? {Other} /t/{dynWhere}.hvp";
  EXPECT_EQ(FillTextVars(native, vars), filled);
  // With no controller, the English text given is filled directly.
  EXPECT_EQ(TransResText(nullptr, kProg, u"__Msgs", u"Save", native, vars), filled);
  EXPECT_EQ(FillTextVars(u"{dynPath", vars), u"{dynPath");
  // Stray braces outside a token stay, and the token between them is filled.
  EXPECT_EQ(FillTextVars(u"}{dynWhere}{", vars), u"}{");
  // A translation may hold braces of its own: only a brace pair around a name is a token, and a
  // value is never read as a template.
  const TvrlgTextVar more[] = {{u"dynPath", u"/t/a.hvp"}, {u"dynA", u"{dynB}"}, {u"dynB", u"}b{"}};
  struct Case {
    const char* Label;
    String Text;
    String Filled;
  } cases[] = {
      {"lone start before a token", u"Keep { here: {dynPath}", u"Keep { here: /t/a.hvp"},
      {"lone start right before a token", u"{{dynPath}", u"{/t/a.hvp"},
      {"lone start at the end", u"{dynPath} {", u"/t/a.hvp {"},
      {"start without an end", u"{dynPath", u"{dynPath"},
      {"lone end before a token", u"a } b {dynPath}", u"a } b /t/a.hvp"},
      {"lone end after a token", u"{dynPath}}", u"/t/a.hvp}"},
      {"unknown variable stays", u"{dynNone} {dynPath}", u"{dynNone} /t/a.hvp"},
      {"empty name stays", u"{}{dynPath}", u"{}/t/a.hvp"},
      {"adjacent variables", u"{dynPath}{DYNPATH}{dynB}", u"/t/a.hvp/t/a.hvp}b{"},
      {"values holding braces are not filled again", u"{dynA}{dynB}{dynA}", u"{dynB}}b{{dynB}"},
      {"a value's brace does not pair with the text's", u"{dynB}dynPath}", u"}b{dynPath}"},
      {"no tokens", u"}{", u"}{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(FillTextVars(c.Text, more), c.Filled);
  }

  // Registered and English: the controller's template fills it, an empty value as empty text.
  C.Set_TransResStr_Native(kProg, u"__Msgs", u"Save", native, u"__curly");
  // Under the controller {Other} becomes Other, because __curly expands an unknown name, unlike
  // FillTextVars on its own.
  EXPECT_EQ(TransResText(&C, kProg, u"__Msgs", u"Save", native, vars),
            u"Save \"/t/{dynWhere}.hvp\" to ? Other /t/{dynWhere}.hvp");
  // German, with the variables of this message and not those of the one before.
  WriteFile(u"de/UTF8_program.ini",
            "[StrsRes__Msgs]\r\n"
            "Save__Value=\"{dynPath}\" nach {dynWhere} speichern?\r\n"
            "Save__Template=__curly\r\n"
            "Blank__Value=\r\n");
  C.Config_Language_Primary(u"de", false);
  const TvrlgTextVar next[] = {{u"dynPath", u"/u.hvp"}, {u"dynWhere", u"/v"}};
  EXPECT_EQ(TransResText(&C, kProg, u"__Msgs", u"Save", native, next), u"\"/u.hvp\" nach /v speichern?");
  // A translation left empty, or a lookup that raises, gives the English filled in.
  EXPECT_EQ(TransResText(&C, kProg, u"__Msgs", u"Blank", u"At {dynWhere}", next), u"At /v");
  C.Config_WorkRules(lgrThrowExceptIfNoTransAtAll);
  EXPECT_EQ(TransResText(&C, kProg, u"__Msgs", u"Nowhere", u"At {dynWhere}", next), u"At /v");
}

TEST_F(LanguageControllerTest, DefaultTemplateStackKeepsItsBase) {
  // The fixture's push is the current default.
  EXPECT_EQ(C.ConfTemplateDef_Current(), u"__curly");
  C.ConfTemplateDef_Push(u"__sharp");
  // Registers the text under the current default, __sharp, and returns it expanded.
  EXPECT_EQ(C.Get_TransResStr_SetNative(kProg, u"__New", u"K", u"#ProgramNameShort#"),
            u"Hourvane Timesheets");
  // Two pushes and three pops leave an empty current default, with no error raised.
  C.ConfTemplateDef_Pop();
  C.ConfTemplateDef_Pop();
  C.ConfTemplateDef_Pop();
  EXPECT_EQ(C.ConfTemplateDef_Current(), u"");
  // Registered under the default system that was current.
  TMemIniFile& native = C.TranslationDoc(C.EnsureCacheTrans(u"en-us|UTF8_program.ini", lgotGet));
  EXPECT_EQ(native.ReadString(u"StrsRes__New", u"K__Template", u""), u"__sharp");
  C.Config_Language_Primary(u"fr", false);
  // French has no file, so the English text is used with its stored __sharp template.
  EXPECT_EQ(C.Get_TransResStr(kProg, u"__New", u"K", u"", false), u"Hourvane Timesheets");
}

TEST_F(LanguageControllerTest, LanguageMatchAgainstInstalledFolders) {
  EXPECT_EQ(C.Get_Language_Match(u"es"), u"es");  // no translation folder yet
  std::filesystem::create_directories(Dir.Path() / "trans/de");
  std::filesystem::create_directories(Dir.Path() / "trans/es-us");
  // A bare language gets the installed regional folder with its prefix (es becomes es-us), matched
  // without regard to case; a regional request, or a language with no folder, comes back
  // lowercased as given.
  const std::pair<const Char*, const Char*> cases[] = {
      {u"es", u"es-us"}, {u"ES", u"es-us"}, {u"de", u"de"}, {u"es-mx", u"es-mx"}, {u"fr", u"fr"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(C.Get_Language_Match(in), out);
  std::filesystem::remove(Dir.Path() / "trans/es-us");
  // With the folder gone, es matches nothing and stays es.
  EXPECT_EQ(C.Get_Language_Match(u"es"), u"es");
}

TEST_F(LanguageControllerTest, LegacyUtf16FileIsReadAndFlushedUnderItsUtf8Name) {
  // Written with a byte-order mark in front of the first section.
  String legacy =
      u"\xFEFF[StrsRes__Msgs]\r\nBye__Value=Au revoir "
      u"\u00E9t\u00E9\r\n[MetaData]\r\nLingua_Desc=Fran\u00E7ais\r\n";
  // Written under the legacy name, without the UTF8_ prefix, as UTF-16LE bytes.
  test::ScratchDir::Write(Dir / u"trans/fr/program.ini", Utf16LE(legacy));
  C.Config_Language_Primary(u"fr", false);
  EXPECT_EQ(C.Get_TransResStr(u"program.ini", u"__Msgs", u"Bye", u"", false), u"Au revoir \u00E9t\u00E9");
  EXPECT_EQ(C.Get_TransMetaData(u"fr", u"program.ini").Lingua_Desc, u"Fran\u00E7ais");

  // Flushing writes the French document as BOM-prefixed UTF-8 under UTF8_program.ini and writes
  // the native documents under en-us.
  EXPECT_TRUE(C.FlushCacheFull());
  std::string utf8 = test::ScratchDir::Read(Dir / u"trans/fr/UTF8_program.ini");
  EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(utf8.find("Bye__Value=Au revoir \xC3\xA9t\xC3\xA9\r\n"), std::string::npos);
  EXPECT_EQ(test::ScratchDir::Read(Dir / u"trans/fr/program.ini"), Utf16LE(legacy));  // untouched
  // The native documents went to en-us; a fresh controller reads the written file back.
  EXPECT_NE(test::ScratchDir::Read(Dir / u"trans/en-us/UTF8_program.ini").find("Hello__Template=__curly"),
            std::string::npos);
  TvrlgLanguageController again;
  again.Config_WorkRoot(Dir.Slashed() + u"trans");
  again.Config_Language_Primary(u"fr", false);
  EXPECT_EQ(again.Get_TransResStr(u"program.ini", u"__Msgs", u"Bye", u"", false), u"Au revoir \u00E9t\u00E9");
}

TEST_F(LanguageControllerTest, MetaDataWithAndWithoutLinguaID) {
  TvrlgTransMetaData native;
  native.Lingua_ID = u"en-us";
  native.Lingua_Desc = u"English (US)";
  native.Author_Comments = u"Please email suggestions and/or corrections.";
  // This native metadata answers for en-us and for any language without a file.
  C.Set_TransMetaData_Native(kProg, native);
  WriteFile(u"de/UTF8_program.ini",
            "[MetaData]\r\nLingua_ID=de\r\nLingua_Desc=Deutsch\r\nAuthor_Name=A. B.\r\n");
  // No Lingua_ID in this file.
  WriteFile(u"pt/UTF8_program.ini", "[MetaData]\r\nLingua_Desc=Portugu\xC3\xAAs\r\n");

  TvrlgTransMetaData de = C.Get_TransMetaData(u"de", kProg);
  EXPECT_EQ(de.Lingua_ID, u"de");
  EXPECT_EQ(de.Lingua_Desc, u"Deutsch");
  EXPECT_EQ(de.Author_Name, u"A. B.");
  EXPECT_EQ(de.Author_Email, u"");

  // A missing Lingua_ID is filled with the requested ID lowercased, PT becoming pt, and the cached
  // document gets it too.
  TvrlgTransMetaData pt = C.Get_TransMetaData(u"PT", kProg);
  EXPECT_EQ(pt.Lingua_ID, u"pt");
  EXPECT_EQ(pt.Lingua_Desc, u"Portugu\u00EAs");
  Integer i = C.EnsureCacheTrans(u"pt|UTF8_program.ini", lgotGet);
  EXPECT_EQ(C.TranslationDoc(i).ReadString(u"MetaData", u"Lingua_ID", u""), u"pt");

  // No file for the language: the primary (here the native) document answers.
  EXPECT_EQ(C.Get_TransMetaData(u"it", kProg), native);
  // A file with neither native metadata nor a translation gives default-constructed metadata.
  EXPECT_EQ(C.Get_TransMetaData(u"it", u"UTF8_none.ini"), TvrlgTransMetaData{});
}

TEST_F(LanguageControllerTest, CacheKeysChangesOfLanguageAndUnsafeNames) {
  WriteFile(u"de/UTF8_program.ini", kGermanProgram);
  Integer i = C.EnsureCacheTrans(u"de|UTF8_program.ini", lgotGet);
  ASSERT_GE(i, 0);
  // Cache keys compare without regard to case in both parts.
  EXPECT_EQ(C.EnsureCacheTrans(u"DE|utf8_PROGRAM.ini", lgotGet), i);
  // lgotGet on a missing file gives -1 and creates no entry.
  EXPECT_EQ(C.EnsureCacheTrans(u"de|UTF8_missing.ini", lgotGet), -1);
  EXPECT_EQ(C.TranslationFileName(i), Dir / u"trans/de/UTF8_program.ini");

  // A change to a third language drops German; English stays.
  C.Config_Language_Primary(u"de", false);
  EXPECT_EQ(Msg(u"Bye"), u"Auf Wiedersehen\r\nund <danke>");
  C.Config_Language_Primary(u"fr", false);
  // Lists the cache keys in index order.
  auto cached = [&] {
    std::vector<String> keys;
    for (Integer k = 0; k < C.TranslationCount(); ++k) keys.push_back(C.TranslationKey(k));
    return keys;
  };
  EXPECT_EQ(cached(), std::vector<String>{u"en-us|UTF8_program.ini"});

  // A forced change rereads files but keeps the registered English texts.
  C.Config_Language_Primary(u"de", false);
  EXPECT_EQ(Msg(u"Bye"), u"Auf Wiedersehen\r\nund <danke>");
  WriteFile(u"de/UTF8_program.ini", "[StrsRes__Msgs]\r\nBye__Value=Tsch\xC3\xBCss\r\n");
  // The rewritten file is read only because of force; Hello still comes from the registered
  // English.
  C.Config_Language_Primary(u"de", true);
  EXPECT_EQ(Msg(u"Bye"), u"Tsch\u00FCss");
  EXPECT_EQ(Msg(u"Hello"), u"Welcome to Hourvane Timesheets");

  // Names that would leave the translation folder never reach the disk.
  test::ScratchDir::Write(Dir / u"UTF8_program.ini", "[StrsRes__Msgs]\r\nBye__Value=outside\r\n");
  EXPECT_EQ(C.EnsureCacheTrans(u"..|UTF8_program.ini", lgotGet), -1);
  EXPECT_EQ(C.EnsureCacheTrans(u"de|../UTF8_program.ini", lgotGet), -1);
  // lgotSet creates an in-memory entry for the name but gives it no file name, so flushing writes
  // nothing outside the folder.
  Integer set = C.EnsureCacheTrans(u"..|UTF8_program.ini", lgotSet);
  EXPECT_EQ(C.TranslationFileName(set), u"");
  EXPECT_TRUE(C.FlushCacheFull());
  EXPECT_EQ(test::ScratchDir::Read(Dir / u"UTF8_program.ini"), "[StrsRes__Msgs]\r\nBye__Value=outside\r\n");
}

TEST(LanguageController, WithoutRootEverythingStaysInMemory) {
  TvrlgLanguageController c;
  c.Set_TransResStr_Native(kProg, u"__Msgs", u"Bye", u"Good bye", u"");
  EXPECT_EQ(c.Get_TransResStr(kProg, u"__Msgs", u"Bye", u"", false), u"Good bye");
  // The cache entry has no file name because there is no root.
  EXPECT_EQ(c.TranslationFileName(0), u"");
  EXPECT_EQ(c.Get_Language_Match(u"es"), u"es");
  EXPECT_TRUE(c.FlushCacheFull());
  c.Config_WorkRoot(u"/x/trans");
  // The root is stored with a trailing slash appended.
  EXPECT_EQ(c.WorkRoot(), u"/x/trans/");
}

TEST_F(LanguageControllerTest, DeleteFirstRuleReplacesTheEnglishFiles) {
  WriteFile(u"en-us/UTF8_general.ini", "[StrsRes__Dlg]\r\nStale__Value=old\r\n");
  WriteFile(u"en-us/general.ini", "x");
  // Under this rule, the first native registration into general.ini deletes both the UTF8_ and the
  // legacy en-us files, so the stale key is gone and the default none comes back.
  C.Config_WorkRules(lgrDeleteTransBackendFirstIfNative);
  C.Set_TransResStr_Native(u"general.ini", u"__Dlg", u"Yes", u"&Yes", u"");
  EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "trans/en-us/UTF8_general.ini"));
  EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "trans/en-us/general.ini"));
  EXPECT_EQ(C.Get_TransResStr(u"UTF8_general.ini", u"__Dlg", u"Stale", u"none", false), u"none");
}

TEST_F(LanguageControllerTest, StoredStringsRegisterAndLoadThroughTheComposite) {
  TvrlgLanguageComposite composite;
  TvrlgLanguageController& core = composite.Core();
  // The stored-string assistant works on the composite's own controller.
  ASSERT_EQ(composite.StoredRes().Controller(), &core);
  core.Config_WorkRoot(Dir.Slashed() + u"trans");
  core.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
  TvrlgStoredString title, hint;
  title.setObjectName(QStringLiteral("strTitle"));
  title.SetStr(u"Totals");
  hint.setObjectName(QStringLiteral("strHint"));
  hint.SetStr(u"Pick a sheet");
  composite.StoredRes().Save_Trans_String(kProg, u"__Main", &title);
  composite.StoredRes().Save_Trans_String(kProg, u"__Main", &hint);
  Integer native = core.EnsureCacheTrans(u"en-us|" + String(kProg), lgotGet);
  ASSERT_GE(native, 0);
  // The key is the object name plus .Str, under a section made from the assistant's prefix and
  // __Main.
  EXPECT_EQ(core.TranslationDoc(native).ReadString(u"StrsGui______StoredRes__Main", u"strTitle.Str", u""),
            u"Totals");

  WriteFile(u"de/UTF8_program.ini", "[StrsGui______StoredRes__Main]\r\nstrTitle.Str=Summen\r\n");
  core.Config_Language_Primary(u"de", false);
  composite.StoredRes().Load_Trans_String(kProg, u"__Main", &title);
  composite.StoredRes().Load_Trans_String(kProg, u"__Main", &hint);
  EXPECT_EQ(title.Str(), u"Summen");
  EXPECT_EQ(hint.Str(), u"Pick a sheet");  // no German text: the English one
  core.Config_Language_Primary(u"en-us", false);
  composite.StoredRes().Load_Trans_String(kProg, u"__Main", &title);
  EXPECT_EQ(title.Str(), u"Totals");
}

TEST(LanguageController, KeySafeNames) {
  const std::pair<const Char*, const Char*> cases[] = {
      {u"&Yes", u"Yes"},
      {u"Yes to &All", u"YestoAll"},
      {u" N&o to All ", u"NotoAll"},
      {u"Gr\u00F6\u00DFe 2", u"Gre2"},
      {u"", u""},
  };
  // These cases show &, spaces and non-ASCII letters dropped, and ASCII letters and digits kept.
  for (auto [in, out] : cases) EXPECT_EQ(TvrlgLanguageController::MakeKeySafe(in), out);
}

TEST(LanguageController, GlobalDefaultEndsWithTheController) {
  // The global default points to a controller only while that controller lives; destroying it
  // resets the default to null.
  EXPECT_EQ(GetLanguageControllerDefault(), nullptr);
  auto c = std::make_unique<TvrlgLanguageController>();
  c->Config_ControllerAsGlobalDefault();
  EXPECT_EQ(GetLanguageControllerDefault(), c.get());
  TvrlgLanguageController other;  // not the default: destroying it changes nothing
  c.reset();
  EXPECT_EQ(GetLanguageControllerDefault(), nullptr);
}

}  // namespace
}  // namespace hv
