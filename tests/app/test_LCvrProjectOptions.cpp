/*
 * Tests TProjectOptions against the project file (.hvp) and the defaults file project.ini. The
 * tests cover: the exact bytes written and reading them back; conversion of an older version's
 * sections and keys; and the layering of project file over defaults over built-in values. They
 * also check: filtering of the open-page list; the data folder derived from path and link; locale
 * handling of frame times and merging of frames; and the Whole, Incomplete or NoProject verdict of
 * LoadProjectFile. Finally they cover detecting a file changed on disk and replacing the defaults
 * through a temporary file. The fixture fixes the clock and the US format settings so that stamps
 * and number texts are known, and Open repeats the main window's order of loading steps.
 */
#include "app/LCvrProjectOptions.h"

#include "base/UvrIniFiles.h"
#include "base/UvrSysDeclars.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

// Fixture files such as v116.hvp and damaged.hvp lie under the folder that the HV_FIXTURES_DIR
// build definition names.
const String kFixtures = AsciiToString(HV_FIXTURES_DIR "/project/");

// Each line followed by CR LF, as the program writes its files.
String Crlf(std::initializer_list<StringView> lines) {
  // Builds expected file text; an empty element adds the blank line that closes each section.
  String text;
  for (StringView l : lines) {
    text += l;
    text += u"\r\n";
  }
  return text;
}

// Copies a string list into a vector, so EXPECT_EQ can compare whole lists and print both of them
// on failure.
std::vector<String> Lines(const TStrings& list) {
  std::vector<String> out;
  for (Integer i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// The GUI section every file holds for the built-in column settings.
const String kDefaultGUI = Crlf({u"[GUI]",
                                 u"ColVisiDate=0",
                                 u"ColVisiStart=1",
                                 u"ColVisiEnd=1",
                                 u"ColVisiUsed=1",
                                 u"ColVisiDayUsed=1",
                                 u"ColVisiTime=1",
                                 u"ColVisiDayTime=1",
                                 u"ColVisiMoney=1",
                                 u"ColVisiDayMoney=1",
                                 u"ColVisiTask=1",
                                 u"ColVisiComments=1",
                                 u"ColIdxDate=1",
                                 u"ColIdxStart=2",
                                 u"ColIdxEnd=3",
                                 u"ColIdxUsed=4",
                                 u"ColIdxDayUsed=5",
                                 u"ColIdxTime=6",
                                 u"ColIdxDayTime=7",
                                 u"ColIdxMoney=8",
                                 u"ColIdxDayMoney=9",
                                 u"ColIdxTask=10",
                                 u"ColIdxComments=11",
                                 u""});

// The seven built-in day options, each "0", with the blank line that closes the section.
const String kAllDaysOff =
    Crlf({u"[DayOptions]", u"1=0", u"2=0", u"3=0", u"4=0", u"5=0", u"6=0", u"7=0", u""});

// A copy of fs that differs only in its time separator, for the case where that separator equals
// the date separator.
TFormatSettings WithTimeSeparator(TFormatSettings fs, Char sep) {
  fs.TimeSeparator = sep;
  return fs;
}

class ProjectOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each new TProjectOptions takes its created and modified stamps from this clock, which is why
    // the expected texts hold 2014-03-07 16:05:00.
    FOldClock = SetClock(std::make_unique<TFakeClock>(EncodeDateTime(2014, 3, 7, 16, 5, 0, 0)));
    // US settings give "." as the decimal point and ":" between time parts, the form that the
    // expected frame texts use.
    SetLibFormatSettings(UsFormatSettings());
  }
  void TearDown() override {
    SetClock(std::move(FOldClock));
    // Restored here as well, since one test switches to German settings partway through.
    SetLibFormatSettings(UsFormatSettings());
  }

  // What the main window does to open a project file.
  TProjectFileRead Open(TProjectOptions& p, const String& fileName, const String& settingsFolder) {
    // The order matters: clear, set the path, load the defaults from settingsFolder, then load the
    // file, so that keys in the file override those of the defaults. A folder without project.ini
    // leaves only built-in values under the file.
    p.ClearInit();
    p.SetProjectPathName(fileName);
    p.LoadDefaultSettings(settingsFolder);
    return p.LoadProjectFile(fileName);
  }

  ScratchDir FDir;

 private:
  std::unique_ptr<IClock> FOldClock;
};

TEST_F(ProjectOptionsTest, NewProjectHasTheBuiltInDefaultsAndWritesThem) {
  TProjectOptions p;
  // The built-in day options are seven "0" entries; frames and tasks start empty.
  EXPECT_EQ(Lines(p.DayOptions()), std::vector<String>(7, u"0"));
  EXPECT_EQ(p.WorkDayTimeZones().Count(), 0);
  EXPECT_EQ(p.Tasks().Count(), 0);
  EXPECT_EQ(p.SavedWithVersion(), u"2.3.3");
  // Both stamps come from the fixed clock at construction, so they are equal.
  EXPECT_EQ(p.ProjectModifiedDT(), p.ProjectCreatedDT());
  EXPECT_EQ(p.ProjectPathName(), u"");
  // Without a path there is no data folder.
  EXPECT_EQ(p.ProjectFilesDirPathSlashed_Current(), u"");

  // Without tasks, pages and frames those sections are left out.
  const String expected = Crlf({u"[Misc]", u"ActiveSelectedView=", u"ProjectCreated=2014-03-07 16:05:00",
                                u"ProjectModified=2014-03-07 16:05:00", u"MoneySymbol=$", u"MoneyText=(USD)",
                                u"SavedWithVersion=2.3.3", u"", u"[Pathes]", u"ProjectLink=", u""}) +
                          kAllDaysOff + kDefaultGUI;
  const String file = FDir / u"new.hvp";
  ASSERT_TRUE(p.SaveProjectFile(file));
  // UTF-8 without byte-order mark, CR LF breaks, one empty line after each section.
  EXPECT_EQ(ScratchDir::Read(file), Utf16ToUtf8(expected));
}

TEST_F(ProjectOptionsTest, FullProjectIsWrittenInItsFixedLayoutAndReadsBack) {
  TProjectOptions p;
  p.SetProjectPathName(u"/w/acme.hvp");
  // The link is given without its final slash; the file and the current data folder both carry it
  // with one.
  p.SetProjectFilesLinkSlashed(u"/shared/acme");
  p.UpdateProjectPathes();
  // Three tasks go in, but the file holds two, sorted without regard to case. "Design" is dropped
  // as a letter-case duplicate of "design", which was added first.
  for (const char16_t* t : {u"Support", u"design", u"Design"}) p.Tasks().Add(t);
  // ".gtx", a name that is only an extension, is kept and written in its place.
  for (const char16_t* f : {u"week 10.gtx", u"notes.nrt", u".gtx"}) p.FilesOpen().Add(f);
  p.SetActiveSelectedView(u"notes.nrt");
  p.SetProjectCreatedDT(EncodeDateTime(2013, 12, 30, 9, 0, 0, 0));
  p.SetProjectModifiedDT(EncodeDateTime(2014, 3, 7, 16, 5, 0, 0));
  p.SetMoneySymbol(u"€");
  p.SetMoneyText(u"(EUR)");
  p.DayOptions().Put(0, u"1");
  // Index 4 is the fifth day, which is written as key "5" with its text unchanged.
  p.DayOptions().Put(4, u"1@x");
  // The day-5 frame is added first, but the file lists the frames by day, day 1 first.
  p.WorkDayTimeZones().Add(u"5@13:00:00@17:00:00@40@False@");
  p.WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@37.5@True@");
  p.SetSheets_ColVisi_Date(true);
  p.SetSheets_ColVisi_Comments(false);
  // Task moves from position 10 to 1 and Date from 1 to 10; the file keeps all other positions as
  // built in.
  p.SetSheets_UserColIdx_Task(1);
  p.SetSheets_UserColIdx_Date(10);

  const String expected = Crlf({u"[Tasks]",
                                u"1=design",
                                u"2=Support",
                                u"",
                                u"[FilesOpen]",
                                u"1=week 10.gtx",
                                u"2=notes.nrt",
                                u"3=.gtx",
                                u"",
                                u"[Misc]",
                                u"ActiveSelectedView=notes.nrt",
                                u"ProjectCreated=2013-12-30 09:00:00",
                                u"ProjectModified=2014-03-07 16:05:00",
                                u"MoneySymbol=€",
                                u"MoneyText=(EUR)",
                                u"SavedWithVersion=2.3.3",
                                u"",
                                u"[Pathes]",
                                u"ProjectLink=/shared/acme/",
                                u"",
                                u"[DayOptions]",
                                u"1=1",
                                u"2=0",
                                u"3=0",
                                u"4=0",
                                u"5=1@x",
                                u"6=0",
                                u"7=0",
                                u"",
                                u"[WorkZones]",
                                u"1=1@08:00:00@12:00:00@37.5@True@",
                                u"2=5@13:00:00@17:00:00@40@False@",
                                u"",
                                u"[GUI]",
                                u"ColVisiDate=1",
                                u"ColVisiStart=1",
                                u"ColVisiEnd=1",
                                u"ColVisiUsed=1",
                                u"ColVisiDayUsed=1",
                                u"ColVisiTime=1",
                                u"ColVisiDayTime=1",
                                u"ColVisiMoney=1",
                                u"ColVisiDayMoney=1",
                                u"ColVisiTask=1",
                                u"ColVisiComments=0",
                                u"ColIdxDate=10",
                                u"ColIdxStart=2",
                                u"ColIdxEnd=3",
                                u"ColIdxUsed=4",
                                u"ColIdxDayUsed=5",
                                u"ColIdxTime=6",
                                u"ColIdxDayTime=7",
                                u"ColIdxMoney=8",
                                u"ColIdxDayMoney=9",
                                u"ColIdxTask=1",
                                u"ColIdxComments=11",
                                u""});
  const String file = FDir / u"acme.hvp";
  ASSERT_TRUE(p.SaveProjectFile(file));
  EXPECT_EQ(ScratchDir::Read(file), Utf16ToUtf8(expected));

  // Everything the file holds comes back, so writing again gives the same bytes.
  TProjectOptions q;
  // The no-settings/ folder does not exist, so only the file's keys stand over the built-in
  // values.
  EXPECT_EQ(Open(q, file, FDir / u"no-settings/"), TProjectFileRead::Whole);
  EXPECT_EQ(q.ProjectFilesDirPathSlashed_Current(), u"/shared/acme/");
  EXPECT_EQ(q.ActiveSelectedView(), u"notes.nrt");
  // Every listed page name is acceptable, so none was dropped.
  EXPECT_FALSE(q.ProjectPriorOpenFilesDeleted);
  EXPECT_EQ(q.GetProjectFileText(), expected);
}

TEST_F(ProjectOptionsTest, PlaceholderPairsStandForTheirValuesInTheFile) {
  TProjectOptions p;
  p.SetProjectPathName(u"/w/acme.hvp");
  p.SetProjectFilesLinkSlashed(u"/srv/team/acme/");
  p.UpdateProjectPathes();
  // The pair is a placeholder followed by the text it stands for. On writing, the text
  // "/srv/team/" at the start of the link becomes the placeholder.
  p.ProjectIniArrayReplacements = {u"?($Team)?", u"/srv/team/"};
  const String file = FDir / u"acme.hvp";
  ASSERT_TRUE(p.SaveProjectFile(file));
  EXPECT_NE(ScratchDir::Read(file).find("ProjectLink=?($Team)?acme/\r\n"), std::string::npos);

  TProjectOptions q;
  q.SetProjectPathName(file);
  // Read with a different text for the same placeholder, the link resolves to the moved folder.
  q.ProjectIniArrayReplacements = {u"?($Team)?", u"/srv/moved/"};
  q.LoadProjectFile(file);
  EXPECT_EQ(q.ProjectFilesDirPathSlashed_Current(), u"/srv/moved/acme/");
}

TEST_F(ProjectOptionsTest, OldProjectFileGetsTheCurrentFrameLayoutAndVersion) {
  TProjectOptions p;
  // Whole as that version wrote it, without the column keys of later versions.
  EXPECT_EQ(Open(p, kFixtures + u"v116.hvp", FDir.Slashed()), TProjectFileRead::Whole);

  // Four-field frames from the old section: the rate is the rest, the mergeable field empty.
  EXPECT_EQ(Lines(p.WorkDayTimeZones()),
            (std::vector<String>{u"1@13:00:00@17:30:00@30.5@@", u"3@08:00:00@12:00:00@25@@"}));
  String day, start, end, rate, mergeable;
  // Splits the second frame at its "@" signs into its five fields.
  p.GetDataFromItemStr(false, p.WorkDayTimeZones()[1], day, start, end, rate, mergeable);
  EXPECT_EQ((std::vector<String>{day, start, end, rate, mergeable}),
            (std::vector<String>{u"3", u"08:00:00", u"12:00:00", u"25", u""}));
  // The old hidden flags, unless a visibility key of the same column says otherwise.
  EXPECT_FALSE(p.Sheets_ColVisi_Money());
  EXPECT_TRUE(p.Sheets_ColVisi_DayMoney());
  EXPECT_FALSE(p.Sheets_ColVisi_Comments());

  // Written again, the file uses the current section and key names and states the current version.
  const String text = p.GetProjectFileText();
  EXPECT_NE(
      text.find(Crlf({u"[WorkZones]", u"1=1@13:00:00@17:30:00@30.5@@", u"2=3@08:00:00@12:00:00@25@@", u""})),
      String::npos)
      << Utf16ToUtf8(text);
  EXPECT_EQ(text.find(u"SalarayZones"), String::npos);
  EXPECT_NE(text.find(u"SavedWithVersion=2.3.3\r\n"), String::npos);
  EXPECT_NE(text.find(u"ColVisiMoney=0\r\n"), String::npos);
  // No "Hide" keys survive; visibility is written only as ColVisi keys.
  EXPECT_EQ(text.find(u"Hide"), String::npos);

  // Read again, the five-field items are taken as they stand.
  const String resaved = FDir / u"resaved.hvp";
  ASSERT_TRUE(p.SaveProjectFile(resaved));
  TProjectOptions q;
  Open(q, resaved, FDir.Slashed());
  // Five-field frames written by this version are read back unchanged.
  EXPECT_EQ(Lines(q.WorkDayTimeZones()), Lines(p.WorkDayTimeZones()));
}

TEST_F(ProjectOptionsTest, FrameSectionsAndOldColumnKeysTakePrecedenceInOrder) {
  struct Case {
    const char* name;
    std::vector<String> lines;
    std::vector<String> frames;
    bool commentsShown;
  };
  // In the first case only [SalarayZones] and HideComments exist, and both are taken. In the
  // second, [WorkZones] replaces the old section and ColVisiComments=1 outranks HideComments=1.
  const std::vector<Case> cases = {
      {"old section alone",
       {u"[SalarayZones]", u"1=2@08:00:00@09:00:00@5@True@", u"[GUI]", u"HideComments=1"},
       {u"2@08:00:00@09:00:00@5@True@"},
       false},
      {"new section wins",
       {u"[SalarayZones]", u"1=2@08:00:00@09:00:00@5@True@", u"[WorkZones]",
        u"1=4@10:00:00@11:00:00@6@False@", u"[GUI]", u"HideComments=1", u"ColVisiComments=1"},
       {u"4@10:00:00@11:00:00@6@False@"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList lines;
    for (const String& l : c.lines) lines.Add(l);
    TMemIniFile ini;
    ini.SetStrings(lines);
    TProjectOptions p;
    // Reads the sections straight from an in-memory ini, with no file involved.
    p.LoadProjectCommonPart(ini);
    EXPECT_EQ(Lines(p.WorkDayTimeZones()), c.frames);
    EXPECT_EQ(p.Sheets_ColVisi_Comments(), c.commentsShown);
  }
}

TEST_F(ProjectOptionsTest, ProjectFileOverridesDefaultSettingsWhichOverrideBuiltIns) {
  // In the defaults file, ProjectLink is never taken over, the three day options are fewer than
  // seven, and the frame has the four fields of version 1.16.
  ScratchDir::Write(
      FDir / u"project.ini",
      Utf16ToUtf8(Crlf({u"[Pathes]", u"ProjectLink=/never/used/", u"[DayOptions]", u"1=1", u"2=1", u"3=1",
                        u"[WorkZones]", u"1=1@08:00:00@12:00:00@20", u"[Misc]", u"MoneySymbol=€",
                        u"SavedWithVersion=1.16", u"[GUI]", u"ColVisiDate=1", u"ColIdxTask=3"})));
  // The project file has no frames, no day options and no version of its own.
  const String file = FDir / u"p.hvp";
  ScratchDir::Write(file, "[Misc]\r\nMoneySymbol=CHF\r\n[GUI]\r\nColIdxTask=4\r\n");

  TProjectOptions p;
  Open(p, file, FDir.Slashed());
  // The file's MoneySymbol and ColIdxTask win over the defaults' "€" and 3. MoneyText, set by
  // neither, keeps the built-in "(USD)".
  EXPECT_EQ(p.MoneySymbol(), u"CHF");
  EXPECT_EQ(p.MoneyText(), u"(USD)");
  EXPECT_EQ(p.Sheets_UserColIdx_Task(), 4);
  // Date visibility is set only by the defaults, so their value stands.
  EXPECT_TRUE(p.Sheets_ColVisi_Date());
  // Days padded to seven; the old four-field frame taken by the defaults' version.
  EXPECT_EQ(Lines(p.DayOptions()), (std::vector<String>{u"1", u"1", u"1", u"0", u"0", u"0", u"0"}));
  EXPECT_EQ(Lines(p.WorkDayTimeZones()), std::vector<String>{u"1@08:00:00@12:00:00@20@@"});
  // The defaults carry no data-folder override.
  EXPECT_EQ(p.ProjectFilesLinkSlashed(), u"");
  // With no link, the current data folder is the default one: the file's path without its
  // extension, plus a slash.
  EXPECT_EQ(p.ProjectFilesDirPathSlashed_Current(), FDir / u"p/");

  // Without the defaults file only the built-in values stand under the project file.
  TProjectOptions q;
  Open(q, file, FDir / u"missing/");
  EXPECT_FALSE(q.Sheets_ColVisi_Date());
  EXPECT_EQ(q.WorkDayTimeZones().Count(), 0);
  EXPECT_EQ(Lines(q.DayOptions()), std::vector<String>(7, u"0"));
}

TEST_F(ProjectOptionsTest, OpenPageListDropsDuplicatesAndNamesOutsideTheDataFolder) {
  struct Case {
    const char* name;
    std::vector<String> entries;
    std::vector<String> kept;
    bool dropped;
  };
  // In the first case "A.GTX" repeats "a.gtx" in another letter case and is dropped without
  // setting ProjectPriorOpenFilesDeleted. Only the names that leave the data folder set it: parent
  // steps, subfolders, and absolute or drive paths.
  const std::vector<Case> cases = {
      {"duplicates by letter case", {u"a.gtx", u"B.nrt", u"A.GTX"}, {u"a.gtx", u"B.nrt"}, false},
      {"placeholders stay", {u".gtx", u".nrt", u"x.gtx"}, {u".gtx", u".nrt", u"x.gtx"}, false},
      {"paths",
       {u"../../home/u/.profile.gtx", u"sub/a.gtx", u"ok.gtx", u"..", u"c:\\x.nrt", u"/etc/b.gtx"},
       {u"ok.gtx"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemIniFile ini;
    for (size_t i = 0; i < c.entries.size(); ++i)
      ini.WriteString(u"FilesOpen", Utf8ToUtf16(std::to_string(i + 1)), c.entries[i]);
    TProjectOptions p;
    p.SetProjectPathName(u"/w/acme.hvp");
    // LoadProject reads [FilesOpen] from the in-memory ini.
    p.LoadProject(ini);
    EXPECT_EQ(Lines(p.FilesOpen()), c.kept);
    EXPECT_EQ(p.ProjectPriorOpenFilesDeleted, c.dropped);
  }
}

TEST_F(ProjectOptionsTest, WrittenPageListLosesOnlyTheBlankEndOfItsLastEntry) {
  struct Case {
    std::vector<String> entries;
    std::vector<String> written;
  };
  // Only trailing blanks of the last entry go: " a.gtx " keeps both its blanks, while "b.nrt  " as
  // the last entry loses its two. A last entry made only of blanks reads back as absent, while an
  // empty entry before it stays.
  const std::vector<Case> cases = {
      {{u" a.gtx ", u"b.nrt  "}, {u" a.gtx ", u"b.nrt"}},
      {{u"a.gtx", u"", u" "}, {u"a.gtx", u""}},
      {{u""}, {}},
  };
  for (const Case& c : cases) {
    TProjectOptions p;
    for (const String& e : c.entries) p.FilesOpen().Add(e);
    TMemIniFile ini;
    p.SaveProject(ini);
    TStringList written;
    // Reads the written section back as a numbered list starting at key "1".
    IniFile_ReadNumberedList(ini, u"FilesOpen", written, true, true);
    EXPECT_EQ(Lines(written), c.written);
    // The list in memory stays as it is.
    EXPECT_EQ(Lines(p.FilesOpen()), c.entries);
  }
}

TEST_F(ProjectOptionsTest, DataFolderFollowsThePathAndTheLink) {
  struct Case {
    String path;
    String link;
    String title;
    String linkAfter;
    String defaultFolder;
    String currentFolder;
  };
  // The default folder is the file's path without its extension, plus a slash. A link equal to
  // that folder is kept, with its slash. An empty path clears the link and leaves every folder
  // empty.
  const std::vector<Case> cases = {
      {u"/w/acme.hvp", u"", u"acme.hvp", u"", u"/w/acme/", u"/w/acme/"},
      {u"/w/acme.hvp", u"/shared/acme", u"acme.hvp", u"/shared/acme/", u"/w/acme/", u"/shared/acme/"},
      {u"/w/acme.hvp", u"/w/acme", u"acme.hvp", u"/w/acme/", u"/w/acme/", u"/w/acme/"},
      {u"/a.b/project", u"", u"project", u"", u"/a/", u"/a/"},
      {u"", u"/shared/acme/", u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.path + u" | " + c.link));
    TProjectOptions p;
    p.SetProjectFilesLinkSlashed(c.link);
    // Both are set beforehand to show that SetProjectPathName resets the open-files flag and the
    // active view.
    p.ProjectOpenFilesChanged = true;
    p.SetActiveSelectedView(u"x.gtx");
    p.SetProjectPathName(c.path);
    EXPECT_FALSE(p.ProjectOpenFilesChanged);
    EXPECT_EQ(p.ActiveSelectedView(), u"");
    EXPECT_EQ(p.ProjectShownTitle(), c.title);
    EXPECT_EQ(p.ProjectFilesLinkSlashed(), c.linkAfter);
    EXPECT_EQ(p.ProjectFilesDirPathSlashed_Default(), c.defaultFolder);
    EXPECT_EQ(p.ProjectFilesDirPathSlashed_Current(), c.currentFolder);
    // The no-slash form is the current folder without its final character, or empty when there is
    // no folder.
    const String noSlash =
        c.currentFolder.empty() ? String() : c.currentFolder.substr(0, c.currentFolder.size() - 1);
    EXPECT_EQ(p.ProjectFilesDirPathNoSlash_Current(), noSlash);
  }
}

TEST_F(ProjectOptionsTest, FrameTimesUseTheLocaleInMemoryAndTheFixedFormInFiles) {
  struct Case {
    const char* name;
    TFormatSettings fs;
    String inMemory;
  };
  TFormatSettings dotted = WithTimeSeparator(GermanFormatSettings(), u'.');
  // The file holds "25.5" and ":" times. In memory the rate follows the decimal separator and the
  // times follow the time separator, so German gives "25,5" and a dotted separator gives
  // "10.11.12".
  const std::vector<Case> cases = {
      {"US", UsFormatSettings(), u"1@10:11:12@14:41:12@25.5@True@"},
      {"German", GermanFormatSettings(), u"1@10:11:12@14:41:12@25,5@True@"},
      // Date and time separators alike: the times must still read as times.
      {"German, dotted times", dotted, u"1@10.11.12@14.41.12@25,5@True@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLibFormatSettings(c.fs);
    const String file = FDir / u"frames.hvp";
    ScratchDir::Write(file, "[WorkZones]\r\n1=1@10:11:12@14:41:12@25.5@True@\r\n");
    TProjectOptions p;
    Open(p, file, FDir.Slashed());
    EXPECT_EQ(Lines(p.WorkDayTimeZones()), std::vector<String>{c.inMemory});

    TStringList merged;
    TDateTime length = 0;
    // Parsing still succeeds with the dotted separator: 10:11:12 to 14:41:12 is 4 h 30 min, so the
    // length is 4.5 hours.
    p.GetMergeableEntries(merged, length, 1);
    EXPECT_EQ(Lines(merged), std::vector<String>{c.inMemory});
    EXPECT_DOUBLE_EQ(length * 24, 4.5);

    ASSERT_TRUE(p.SaveProjectFile(file));
    const std::string written = ScratchDir::Read(file);
    // On disk the times keep ":" whatever the locale.
    EXPECT_NE(written.find("1=1@10:11:12@14:41:12@"), std::string::npos) << written;
  }
}

TEST_F(ProjectOptionsTest, MergeableEntriesOfAWeekday) {
  TProjectOptions p;
  // In the mergeable field, "True" and "1" count, while "False" and an empty field do not.
  for (const char16_t* f :
       {u"1@08:00:00@12:00:00@10@True@", u"1@13:00:00@14:30:00@10@1@", u"1@15:00:00@16:00:00@10@False@",
        u"2@08:00:00@10:00:00@10@True@", u"3@08:00:00@10:00:00@10@@"})
    p.WorkDayTimeZones().Add(f);
  struct Case {
    Integer day;
    Integer count;
    double hours;
  };
  // Day 1 merges 08:00 to 12:00 (4 h) and 13:00 to 14:30 (1.5 h), giving 5.5 h, and day 2 gives 2
  // h. Day 3's only frame has an empty field, and day 7 has no frames. Day 0 takes every day: 4 +
  // 1.5 + 2 = 7.5 h.
  for (const Case& c : {Case{1, 2, 5.5}, Case{2, 1, 2}, Case{3, 0, 0}, Case{7, 0, 0}, Case{0, 3, 7.5}}) {
    SCOPED_TRACE(c.day);
    TStringList list;
    // The stale entry and the length of 1 show that the call replaces both outputs instead of
    // adding to them.
    list.Add(u"stale");
    TDateTime length = 1;
    p.GetMergeableEntries(list, length, c.day);
    EXPECT_EQ(list.Count(), c.count);
    EXPECT_NEAR(length * 24, c.hours, 1e-9);
  }

  // A time that cannot be read is the caller's to handle.
  p.WorkDayTimeZones().Add(u"4@8 o'clock@12:00:00@10@True@");
  TStringList list;
  TDateTime length = 0;
  // The error comes from the start time that cannot be read.
  EXPECT_THROW(p.GetMergeableEntries(list, length, 4), EConvertError);
}

TEST_F(ProjectOptionsTest, DamagedProjectFileLoadsWithFallbacks) {
  TProjectOptions p;
  EXPECT_EQ(Open(p, kFixtures + u"damaged.hvp", FDir.Slashed()), TProjectFileRead::Incomplete);

  // Too few "@" leave empty fields; unreadable times are midnight; one copy of a repeated frame;
  // the list ends at the first missing number.
  EXPECT_EQ(Lines(p.WorkDayTimeZones()),
            (std::vector<String>{u"2@00:00:00@00:00:00@@@", u"4@00:00:00@00:00:00@abc@True@",
                                 u"5@08:00:00@12:00:00@40@True@"}));
  TStringList merged;
  TDateTime length = 0;
  // Day 0 takes all days. The day-2 frame with its empty field is left out, the day-4 frame counts
  // with zero length, and day 5 adds 08:00 to 12:00, so the result is 2 entries and 4 hours.
  p.GetMergeableEntries(merged, length, 0);
  EXPECT_EQ(merged.Count(), 2);
  EXPECT_NEAR(length * 24, 4, 1e-9);

  // Day options that are given stand as read, whatever their text, and the list is padded to seven
  // with "0".
  EXPECT_EQ(Lines(p.DayOptions()), (std::vector<String>{u"1", u"1@kept", u"x", u"0", u"0", u"0", u"1"}));
  // Stamps that cannot be read come in as 0.
  EXPECT_EQ(p.ProjectCreatedDT(), 0);
  EXPECT_EQ(p.ProjectModifiedDT(), 0);
  EXPECT_EQ(p.MoneySymbol(), u"$");
  EXPECT_FALSE(p.Sheets_ColVisi_Date());
  EXPECT_FALSE(p.Sheets_ColVisi_End());
  EXPECT_EQ(p.Sheets_UserColIdx_Start(), 2);
  EXPECT_EQ(p.Sheets_UserColIdx_End(), 3);
  EXPECT_EQ(p.Sheets_UserColIdx_Task(), 12);
  // One acceptable page name is kept, and the dropped ones set the flag.
  EXPECT_EQ(Lines(p.FilesOpen()), std::vector<String>{u"ok.gtx"});
  EXPECT_TRUE(p.ProjectPriorOpenFilesDeleted);

  // What was read is written in the sound form.
  const String text = p.GetProjectFileText();
  // A stamp of 0 is written as the date 1899-12-30 00:00:00.
  EXPECT_NE(text.find(u"ProjectCreated=1899-12-30 00:00:00\r\n"), String::npos) << Utf16ToUtf8(text);
  // Keys the program does not know are not written back.
  EXPECT_EQ(text.find(u"Nonsense"), String::npos);
}

// A file's bytes and what reading them finds.
struct ReadCase {
  const char* label;
  std::string bytes;
  TProjectFileRead read;
};

TEST_F(ProjectOptionsTest, AFileWithoutAnyProjectSettingIsNotRead) {
  using R = TProjectFileRead;
  // The first four cases have no known key in a known section on a complete line. A project key in
  // a foreign section counts for nothing, as do a [Tasks] list starting at "2" instead of "1" and
  // a key on a last line without a line break. One such setting is enough for Incomplete.
  const ReadCase cases[] = {
      {"random bytes", std::string("\x01\xfe\x00[Misc\x9c", 8), R::NoProject},
      {"a project key in another program's section", "[Settings]\r\nMoneySymbol=x\r\n", R::NoProject},
      {"a project section with no key of ours", "[GUI]\r\nFont=Sans\r\n[Tasks]\r\n2=b\r\n", R::NoProject},
      {"nothing but a line cut short", "[Misc]\r\nMoneySymbol=x", R::NoProject},
      {"one task", "[Tasks]\r\n1=a\r\n", R::Incomplete},
      {"one old column key", "[GUI]\r\nHideComments=1\r\n", R::Incomplete},
      {"the last line cut short is left out", "[Misc]\r\nMoneyText=(EUR)\r\nMoneySymbol=x", R::Incomplete},
  };
  for (const ReadCase& c : cases) {
    const String file = FDir / u"x.hvp";
    ScratchDir::Write(file, c.bytes);
    TProjectOptions p;
    p.SetProjectPathName(file);
    EXPECT_EQ(p.LoadProjectFile(file), c.read) << c.label;
    // No case gives MoneySymbol "x", because the cut-short last line is never read.
    EXPECT_EQ(p.MoneySymbol(), u"$") << c.label;
  }
}

// A file the program did not write whole is found out wherever it was cut, and whatever section
// or key it lacks; a file of an older version without the keys of later ones is whole.
TEST_F(ProjectOptionsTest, AProjectFileIsWholeOnlyWithEverythingItsVersionWrites) {
  TProjectOptions p;
  p.SetProjectPathName(FDir / u"acme.hvp");
  p.Tasks().Add(u"Design");
  p.FilesOpen().Add(u"week 10.gtx");
  p.SetActiveSelectedView(u"week 10.gtx");
  p.WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@37.5@True@");
  // whole is this version's text for a project with one task, one page and one frame; old is the
  // text of the 1.16 fixture.
  const std::string whole = Utf16ToUtf8(p.GetProjectFileText());
  const std::string old = ScratchDir::Read(kFixtures + u"v116.hvp");
  // The text before AMark, without the text of AMark up to the next line.
  auto without = [](const std::string& AText, const std::string& AMark, const std::string& AEnd) {
    const size_t at = AText.find(AMark);
    EXPECT_NE(at, std::string::npos) << AMark;
    return AText.substr(0, at) + AText.substr(AText.find(AEnd, at) + AEnd.size());
  };
  // The text up to and with AMark (its first occurrence).
  auto upTo = [](const std::string& AText, const std::string& AMark) {
    const size_t at = AText.find(AMark);
    EXPECT_NE(at, std::string::npos) << AMark;
    return AText.substr(0, at + AMark.size());
  };
  using R = TProjectFileRead;
  // The closing CR LF, and blanks after the last line break, may go missing without harm. Anything
  // cut from the content makes the file Incomplete, whether the last line's break or a single key.
  // Even the old file becomes Incomplete once it loses SavedWithVersion.
  const ReadCase cases[] = {
      {"as written", whole, R::Whole},
      {"without its last empty line", whole.substr(0, whole.size() - 2), R::Whole},
      {"blanks after the last line break", whole + "  ", R::Whole},
      {"an older version's file", old, R::Whole},
      {"an older version's file with its own version cut off", without(old, "SavedWithVersion=", "\r\n"),
       R::Incomplete},
      {"cut at 120 bytes", whole.substr(0, 120), R::Incomplete},
      {"cut at the end of the tasks", upTo(whole, "1=Design\r\n"), R::Incomplete},
      {"cut inside the money text", upTo(whole, "MoneyText=(U"), R::Incomplete},
      {"cut after the day options", upTo(whole, "7=0\r\n"), R::Incomplete},
      {"cut inside the last column position", whole.substr(0, whole.rfind("=11") + 2), R::Incomplete},
      {"cut right after the last value", upTo(whole, "ColIdxComments=11"), R::Incomplete},
      {"without [Pathes]", without(whole, "[Pathes]", "\r\n\r\n"), R::Incomplete},
      {"without a day option", without(whole, "\r\n4=0", "0"), R::Incomplete},
      {"without a column key", without(whole, "ColVisiDayTime=", "\r\n"), R::Incomplete},
      {"an older version's file without [DayOptions]", without(old, "[DayOptions]", "\r\n\r\n"),
       R::Incomplete},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    const String file = FDir / u"cut.hvp";
    ScratchDir::Write(file, c.bytes);
    TProjectOptions q;
    // The settings folder does not exist, so no defaults can stand in for missing keys.
    EXPECT_EQ(Open(q, file, FDir / u"no-settings/"), c.read);
  }
}

// What tells a save that another copy of the program wrote the project file in between.
TEST_F(ProjectOptionsTest, TheProjectFileChangedOnDiskWhenItHoldsOtherThanWhatWasLastReadOrWritten) {
  TProjectOptions p;
  const String file = FDir / u"acme.hvp";
  // A missing file counts as unchanged.
  EXPECT_FALSE(p.ProjectFileChangedOnDisk(file)) << "missing";
  ASSERT_TRUE(p.SaveProjectFile(file));
  EXPECT_FALSE(p.ProjectFileChangedOnDisk(file)) << "as written";
  const std::string written = ScratchDir::Read(file);
  // Appending a section stands for another copy of the program writing the file.
  const std::string theirs = written + "[Tasks]\r\n1=Theirs\r\n";
  ScratchDir::Write(file, theirs);
  EXPECT_TRUE(p.ProjectFileChangedOnDisk(file)) << "written by another";

  TProjectOptions q;
  Open(q, file, FDir.Slashed());
  // Reading records the file's content, so q sees the file it has just read as unchanged.
  EXPECT_FALSE(q.ProjectFileChangedOnDisk(file)) << "as read";
  // The bytes p wrote are put back: q, which read the longer text, sees a change, and p sees none.
  ScratchDir::Write(file, written);
  EXPECT_TRUE(q.ProjectFileChangedOnDisk(file)) << "written by another after reading";
  EXPECT_FALSE(p.ProjectFileChangedOnDisk(file)) << "written back as it was";
  // A file it never read or wrote is not its own, whatever it holds.
  const String other = FDir / u"other.hvp";
  ScratchDir::Write(other, written);
  EXPECT_TRUE(p.ProjectFileChangedOnDisk(other)) << "another file";
  // A new start forgets the file.
  p.ClearInit();
  EXPECT_TRUE(p.ProjectFileChangedOnDisk(file)) << "after ClearInit";
}

TEST_F(ProjectOptionsTest, DefaultSettingsAreReplacedWholeThroughTheTemporaryFile) {
  const String ini = FDir / u"project.ini";
  ScratchDir::Write(ini, "[Misc]\r\nMoneySymbol=old\r\n");
  TProjectOptions p;
  p.SetProjectPathName(u"/w/acme.hvp");
  p.Tasks().Add(u"kept out");
  p.FilesOpen().Add(u"a.gtx");
  p.SetMoneySymbol(u"€");
  p.WorkDayTimeZones().Add(u"2@09:00:00@17:00:00@50@True@");
  ASSERT_TRUE(p.SaveDefaultSettings(FDir.Slashed()));

  // The previous project.ini survives as project.~ini, and the temporary project.tmp is gone after
  // the rename.
  EXPECT_EQ(ScratchDir::Read(FDir / u"project.~ini"), "[Misc]\r\nMoneySymbol=old\r\n");
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "project.tmp"));
  // UTF-8 without mark; only the shared settings, the link included but never read back.
  const String expected = Crlf({u"[Pathes]", u"ProjectLink=", u""}) + kAllDaysOff +
                          Crlf({u"[WorkZones]", u"1=2@09:00:00@17:00:00@50@True@", u"", u"[Misc]",
                                u"MoneySymbol=€", u"MoneyText=(USD)", u"SavedWithVersion=2.3.3", u""}) +
                          kDefaultGUI;
  // Only the sections shared with projects are written, [Pathes] first; the tasks and page list
  // set on p stay out.
  EXPECT_EQ(ScratchDir::Read(ini), Utf16ToUtf8(expected));

  TProjectOptions q;
  q.LoadDefaultSettings(FDir.Slashed());
  EXPECT_EQ(q.MoneySymbol(), u"€");
  EXPECT_EQ(Lines(q.WorkDayTimeZones()), Lines(p.WorkDayTimeZones()));
  // The tasks set on p never reached the defaults.
  EXPECT_EQ(q.Tasks().Count(), 0);

  // A folder that cannot take the file: the old defaults stay and the caller hears of it.
  EXPECT_FALSE(p.SaveDefaultSettings(FDir / u"missing/"));
  EXPECT_FALSE(p.SaveProjectFile(FDir / u"missing/acme.hvp"));

  // A rename that fails (a folder stands where the defaults go; a stale temporary beside it):
  // the temporary goes, and the caller hears of it.
  ScratchDir blocked;
  // A folder under the target name makes the rename fail, and it is left as it was.
  std::filesystem::create_directories(blocked.Path() / "project.ini" / "inside");
  ScratchDir::Write(blocked / u"project.tmp", "stale");
  EXPECT_FALSE(p.SaveDefaultSettings(blocked.Slashed()));
  EXPECT_FALSE(std::filesystem::exists(blocked.Path() / "project.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory(blocked.Path() / "project.ini" / "inside"));
}

TEST_F(ProjectOptionsTest, SettingsFilesAreDecodedByTheirByteOrderMark) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string utf8 = Utf16ToUtf8(u"[Misc]\r\nMoneySymbol=€\r\n");
  // "\xFF\xFE" is the little-endian UTF-16 byte-order mark, and each 16-bit unit is then pushed
  // low byte first. "€" fits in one unit, so the loop covers every character.
  std::string utf16 = "\xFF\xFE";
  for (Char c : String(u"[Misc]\r\nMoneySymbol=€\r\n")) {
    utf16.push_back(char(c & 0xFF));
    utf16.push_back(char(c >> 8));
  }
  // Without a mark, the bytes are read as UTF-8.
  for (const Case& c :
       {Case{"UTF-8 with mark", "\xEF\xBB\xBF" + utf8}, Case{"UTF-8", utf8}, Case{"UTF-16", utf16}}) {
    SCOPED_TRACE(c.name);
    ScratchDir::Write(FDir / u"project.ini", c.bytes);
    TProjectOptions p;
    p.LoadDefaultSettings(FDir.Slashed());
    EXPECT_EQ(p.MoneySymbol(), u"€");
  }
}

TEST_F(ProjectOptionsTest, PageFilesDifferingInLetterCaseAreBothListed) {
  TProjectOptions p;
  for (const char16_t* name : {u"week.gtx", u"Week.gtx", u"week.gtx", u"april.gtx"})
    p.ProjectSheetFiles().Add(name);
  // The list comes out sorted with exact duplicates dropped, yet "week.gtx" and "Week.gtx" both
  // stay. IndexOf matches letter case exactly, so "WEEK.gtx" is not found.
  EXPECT_EQ(Lines(p.ProjectSheetFiles()), (std::vector<String>{u"april.gtx", u"week.gtx", u"Week.gtx"}));
  EXPECT_EQ(p.ProjectSheetFiles().IndexOf(u"WEEK.gtx"), -1);
  p.ProjectNoteFiles().Add(u"a.nrt");
  p.ProjectNoteFiles().Add(u"A.nrt");
  // The note list also keeps names that differ only in letter case.
  EXPECT_EQ(p.ProjectNoteFiles().Count(), 2);
}

}  // namespace
}  // namespace hv
