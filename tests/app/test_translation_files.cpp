// The English translation files shipped in resources/trans hold exactly what the program
// registers: every key of every window, with the same text. A changed copy is caught and the key
// named; the build puts the files beside the program, where the start-up reads them; and a German
// skeleton built from them has every key the program asks for.

#include "app/frame_overview.h"
#include "app/frame_statistics.h"
#include "app/front_commands.h"
#include "app/front_flows.h"
#include "app/front_form.h"
#include "app/shared_module.h"
#include "base/UvrIniFiles.h"
#include "base/UvrSysFiles.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/windows/CvrTransEditor.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/FindReplaceDialog.h"
#include "platform/ui/QtText.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TranslationWindows.h"

#include <gtest/gtest.h>

#include <QBarSet>
#include <QLabel>

#include <filesystem>
#include <functional>

namespace hv {
namespace {

using test::ScratchDir;

const String kShipped = AsciiToString(HV_RESOURCES_DIR "/trans/en-us/");
const String kBesideProgram = AsciiToString(HV_BUILD_DIR "/app/trans/en-us/");

std::string Lines(const std::vector<String>& ALines) {
  std::string text;
  for (const String& line : ALines) text += "\n  " + Utf16ToUtf8(line);
  return text;
}

std::vector<String> FilesIn(const String& AFolder) {
  std::vector<String> names;
  for (const auto& entry : std::filesystem::directory_iterator(ToPath(AFolder)))
    names.push_back(FromPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<String> NamesOf(const std::map<String, std::unique_ptr<TMemIniFile>>& ADocs) {
  std::vector<String> names;
  for (const auto& [name, doc] : ADocs) names.push_back(name);
  return names;
}

// What the program registers with every window built once, collected by one run per test
// program.
class TranslationFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ScratchDir dir;
    TTranslationRun run(dir.Slashed(), true, std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8)));
    registered = new std::map<String, std::unique_ptr<TMemIniFile>>(NativeDocuments(run.Controller()));
  }
  static void TearDownTestSuite() {
    delete registered;
    registered = nullptr;
  }

  // Every key of every registered document that AFolder's files lack or hold otherwise.
  static std::vector<String> DriftOf(const String& AFolder) {
    std::vector<String> drift;
    for (const auto& [name, doc] : *registered) {
      if (!FileExists(AFolder + name)) {
        drift.push_back(name + u": no file");
        continue;
      }
      for (const String& line : TranslationDrift(*doc, *ReadTranslationFile(AFolder + name)))
        drift.push_back(name + u" " + line);
    }
    return drift;
  }

  static std::map<String, std::unique_ptr<TMemIniFile>>* registered;
};

std::map<String, std::unique_ptr<TMemIniFile>>* TranslationFilesTest::registered = nullptr;

TEST_F(TranslationFilesTest, TheShippedFilesHoldEveryRegisteredKeyWithItsText) {
  ASSERT_EQ(NamesOf(*registered), (std::vector<String>{kTransID_General, kTransID_Program, kTransID_Shared}));
  EXPECT_EQ(FilesIn(kShipped), NamesOf(*registered));
  const std::vector<String> drift = DriftOf(kShipped);
  EXPECT_TRUE(drift.empty()) << "run `make translations`; the shipped files differ from the code:"
                             << Lines(drift);
}

TEST_F(TranslationFilesTest, AChangedCopyFailsAndNamesEveryKeyThatDiffers) {
  ScratchDir dir;
  const String copy = dir / u"en-us/";
  ForceFolders(copy);
  for (const String& name : FilesIn(kShipped)) ASSERT_TRUE(CopyFileAtomic(kShipped + name, copy + name));
  ASSERT_TRUE(DriftOf(copy).empty());

  // One text changed, one key dropped, one key no window has; and a file gone.
  std::unique_ptr<TMemIniFile> programDoc = ReadTranslationFile(copy + kTransID_Program);
  TMemIniFile& program = *programDoc;
  TStringList sections, keys;
  program.ReadSections(sections);
  const String section = sections[sections.Count() - 1];
  program.ReadSection(section, keys);
  ASSERT_GE(keys.Count(), 2);
  program.WriteString(section, keys[0], program.ReadString(section, keys[0], {}) + u" changed");
  program.DeleteKey(section, keys[1]);
  program.WriteString(section, u"Stale.Caption", u"Gone");
  ScratchDir::Write(copy + kTransID_Program, Utf16ToUtf8(MemIniFile_GetText(program)));
  ASSERT_TRUE(DeleteFileOnly(copy + kTransID_General));

  const String where = String(kTransID_Program) + u" [" + section + u"] ";
  EXPECT_EQ(DriftOf(copy), (std::vector<String>{
                               String(kTransID_General) + u": no file",
                               where + keys[0] + u": differs",
                               where + keys[1] + u": missing",
                               where + u"Stale.Caption: not registered",
                           }));
}

// The start-up reads the files the build copied beside the program: the English document holds
// the project options dialog's texts before that dialog was ever opened.
TEST_F(TranslationFilesTest, TheProgramReadsTheFilesTheBuildPutBesideIt) {
  ASSERT_EQ(FilesIn(kBesideProgram), FilesIn(kShipped));
  for (const String& name : FilesIn(kShipped))
    EXPECT_EQ(ScratchDir::Read(kBesideProgram + name), ScratchDir::Read(kShipped + name))
        << Utf16ToUtf8(name);

  ScratchDir dir;
  const String trans = dir / u"program/trans/en-us/";
  ForceFolders(trans);
  for (const String& name : FilesIn(kBesideProgram))
    ASSERT_TRUE(CopyFileAtomic(kBesideProgram + name, trans + name));
  TTranslationRun run(dir.Slashed(), false, std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8)));
  TvrlgLanguageController& lan = run.Controller();
  EXPECT_EQ(lan.LanID_Primary(), u"en-us");
  const Integer index = lan.EnsureCacheTrans(u"en-us|" + String(kTransID_Program), lgotGet);
  ASSERT_GE(index, 0);
  EXPECT_EQ(lan.TranslationFileName(index), trans + kTransID_Program);
  EXPECT_EQ(run.Module().Form(kFormProjectOptions), nullptr);
  EXPECT_EQ(IniFile_ReadStringEscaped(lan.TranslationDoc(index), u"StrsGui____Controls_ProjectOptions",
                                      u"FormProjectOptions.Caption", u"not read"),
            u"Project Options");
  // Nothing the shipped file holds went missing or changed on the way in, and the start-up
  // registered nothing the file lacks.
  const std::vector<String> drift = TranslationDrift(*ReadTranslationFile(kShipped + kTransID_Program),
                                                     *AsReadFromFile(lan.TranslationDoc(index)));
  EXPECT_TRUE(drift.empty()) << Lines(drift);
}

// A translator starts from a German skeleton of the shipped English files: every section and key,
// the templates kept, every text empty. It is built here as a copy of the documents of a controller
// working on a scratch folder with German as its language, and written by that controller.
TEST_F(TranslationFilesTest, AGermanSkeletonOfTheShippedFilesHoldsEveryKeyTheProgramAsksFor) {
  ScratchDir dir;
  // The translator's skeleton: the About window's editor syncs an empty German file with each
  // shipped English one and saves it.
  for (const String& name : FilesIn(kShipped))
    ASSERT_TRUE(TransEditor_SaveFile(dir.Slashed(), u"de/" + name,
                                     TransEditor_Sync(LoadTextFile_AutoDetect(kShipped + name), u"", u"de")));

  ASSERT_EQ(FilesIn(dir / u"de/"), NamesOf(*registered));
  for (const auto& [name, doc] : *registered) {
    // Only the texts differ: no key is missing and none is left over.
    for (const String& line : TranslationDrift(*doc, *ReadTranslationFile(dir / u"de/" + name)))
      EXPECT_TRUE(line.ends_with(u": differs")) << Utf16ToUtf8(name + u" " + line);
  }
  TvrlgLanguageController german;
  german.Config_WorkRoot(dir.Slashed());
  german.Config_Language_Primary(u"de", false);
  // Untranslated texts stay English, so the skeleton shows the program whole.
  EXPECT_EQ(
      german.Get_TransGuiStr(kTransID_Program, u"____Controls_ProjectOptions", u"tsWork.Caption", u"none"),
      u"Time and money");
}

// Each page kind shows what a translation says for a text it registers, not its English text.
TEST(PageTranslations, AGermanFileChangesATextOfEveryPageKind) {
  using TShown = std::function<String(TFormFront&)>;
  auto overviewTab = [](TFormFront& AFront, TOverviewTab ATab) -> TFrameAncestor* {
    AFront.Flows().SelectTab(0);
    auto* overview = dynamic_cast<TFrameOverview*>(AFront.Flows().ActiveContentFrame());
    if (!overview) return nullptr;
    overview->SetActiveTab(ATab);
    Application_ProcessMessages();
    if (ATab == otProjectData) return overview;
    return overview->ActiveSubFrame();
  };
  auto chart = [overviewTab](TFormFront& AFront, TOverviewTab ATab) {
    return dynamic_cast<TFrameStatisticsChart*>(overviewTab(AFront, ATab));
  };
  struct TCase {
    const char* Label;
    const char* Ini;  // one section and key of the German program file
    TShown Shown;
    String Expected;
  };
  const TCase cases[] = {
      {"notes page title", "[StrsRes__MessageText__FrontMain]\r\nTitleNotes__Value=Notizen\r\n",
       [](TFormFront& F) {
         F.Flows().NewNotes();
         return F.Flows().ActiveContentFrame()->RepresentGUI().ShownTitle.substr(0, 7);
       },
       u"Notizen"},
      {"overview label, no trailing blank needed",
       "[StrsGui____Controls_ProjectOverview]\r\nlblFrom.Caption=Von:\r\n",
       [overviewTab](TFormFront& F) {
         return FromQ(overviewTab(F, otProjectData)->findChild<QLabel*>(QStringLiteral("lblFrom"))->text());
       },
       u"Von:"},
      {"time totals series", "[StrsGui_StatisticsGeneralTimeTotals]\r\nSeriesSeparate.Title=Einzeln\r\n",
       [chart](TFormFront& F) { return FromQ(chart(F, otGeneralTimeTotals)->Series(0)->label()); },
       u"Einzeln"},
      {"time totals title",
       "[StrsGui_StatisticsGeneralTimeTotals]\r\nChartSheets.Title.Text=Zeile 1<NL>Zeile 2\r\n",
       [chart](TFormFront& F) { return chart(F, otGeneralTimeTotals)->TitleText(); }, u"Zeile 1\r\nZeile 2"},
      {"average day series",
       "[StrsGui_StatisticsAverageTimeDay]\r\nSeriesAverageHours.Title=Mittlere Stunden\r\n",
       [chart](TFormFront& F) { return FromQ(chart(F, otAverageTimeDay)->Series(1)->label()); },
       u"Mittlere Stunden"},
      {"find dialog", "[StrsGui__FrontMain_FindReplace]\r\nFindDialog.Caption=Suchen\r\n",
       [](TFormFront& F) {
         F.Commands().FindOpen();
         return FromQ(F.Commands().FindDialog().windowTitle());
       },
       u"Suchen"},
      {"replace dialog", "[StrsGui__FrontMain_FindReplace]\r\nReplaceDialog.Caption=Ersetzen\r\n",
       [](TFormFront& F) {
         F.Commands().ReplaceOpen();
         return FromQ(F.Commands().ReplaceDialog().windowTitle());
       },
       u"Ersetzen"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    ScratchDir dir;
    ScratchDir::Write(dir / u"program/trans/de/UTF8_program.ini", std::string("\xEF\xBB\xBF") + c.Ini);
    TTranslationRun run(dir.Slashed(), false, std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8)));
    auto* front = dynamic_cast<TFormFront*>(run.Module().Form(kFormFront));
    ASSERT_NE(front, nullptr);
    // The time sheet is shown: a change of language reaches the other open pages too.
    ASSERT_NE(front->Flows().Tabs().TabIndex(), 0);
    run.Module().LanguageCulture_ChooseNew(u"de", false);
    EXPECT_EQ(c.Shown(*front), c.Expected);
  }
}

}  // namespace
}  // namespace hv
