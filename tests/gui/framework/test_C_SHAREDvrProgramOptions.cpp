/*
 * Tests storing the shared program options in an INI file. SaveFile merges the options into
 * whatever the file already holds, writes it as UTF-8 with CR LF lines and keeps a backup beside
 * it. LoadFile and ReadIni read the values back, using defaults for missing or unreadable entries.
 * A fake clock fixes the creation time, which the options use as their default time of the last
 * update check. Further cases cover saving that is disabled or fails, a file cut short that is
 * replaced only when a guard callback agrees, and stored paths rewritten through placeholder pairs
 * so they follow a moved program folder.
 */
#include "gui/framework/C_SHAREDvrProgramOptions.h"

#include "base/UvrIniFiles.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "platform/os/AppFolders.h"
#include "platform/rtl/Clock.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniDocument.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

// New option objects take this clock time. The file holds it only to the second, so the
// milliseconds are lost on reload.
const TDateTime kCreated = EncodeDateTime(2020, 1, 2, 3, 4, 5, 678);

// Each test gets a scratch folder and the fake clock, and TearDown restores the previous clock.
// The config folder is not made in advance, which the failing-save test relies on.
class ProgramOptions : public ::testing::Test {
 protected:
  void SetUp() override { FSystemClock = SetClock(std::make_unique<TFakeClock>(kCreated)); }
  void TearDown() override { SetClock(std::move(FSystemClock)); }

  String Ini() const { return FDir / u"config/options.ini"; }
  // The backup sits beside options.ini, with the extension changed to .~ini.
  String Backup() const { return FDir / u"config/options.~ini"; }

  ScratchDir FDir;
  std::unique_ptr<IClock> FSystemClock;
};

TEST_F(ProgramOptions, SaveMergesIntoTheFileAndLoadReadsItBack) {
  // The existing file has a mark, a comment, extra blank lines, spaces around '=' and an unknown
  // key. The expected result drops the mark and the comment, leaves one blank line after each
  // section and removes the spaces. It keeps unknown keys and sections and overwrites
  // LanguageCulture with the object's value.
  ScratchDir::Write(Ini(),
                    "\xEF\xBB\xBF; older writer\r\n[Window.Front]\r\nTop = 10\r\n\r\n\r\n"
                    "[ProgramOptions.General]\r\nOldKey=x\r\nLanguageCulture=fr-FR\r\n");
  TvrSharedProgramOptions saved;
  saved.SetWindowStyle(u"Dark");
  saved.SetShowWindowOnShortcut(true);
  saved.SetSaveMiscSetup(false);
  saved.SetCheckUpdatesInterval(30);
  // With an empty pair list, no path placeholders are applied.
  ASSERT_TRUE(saved.SaveFile(Ini(), {}));

  // Existing sections keep their place, and sections the file lacked are appended after them.
  EXPECT_EQ(
      ScratchDir::Read(Ini()),
      "[Window.Front]\r\nTop=10\r\n\r\n"
      "[ProgramOptions.General]\r\nOldKey=x\r\nLanguageCulture=en-us\r\n\r\n"
      "[ProgramOptions.Visuals]\r\nShowWindowOnStartup=1\r\nShowWindowOnShortcut=1\r\nWindowStyle=Dark\r\n"
      "SaveWindowsSetup=1\r\nSaveToolBarsSetup=1\r\nSaveMiscSetup=0\r\n\r\n"
      "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=1\r\nCheckUpdatesInterval=30\r\n"
      "CheckUpdatesHighlightUpgrades=1\r\nCheckUpdatesLast=2020-01-02 03:04:05\r\n"
      "CheckUpdatesCritErrRes=0\r\nCheckUpdatesResCritErr=0\r\n\r\n");
  // The backup is a copy of exactly what the save wrote.
  EXPECT_EQ(ScratchDir::Read(Backup()), ScratchDir::Read(Ini()));

  // A later clock shows that CheckUpdatesLast comes from the file, not from the new object's
  // creation time.
  SetClock(std::make_unique<TFakeClock>(kCreated + 100));
  TvrSharedProgramOptions loaded;
  ASSERT_TRUE(loaded.LoadFile(Ini(), {}));
  EXPECT_EQ(loaded.WindowStyle(), u"Dark");
  EXPECT_TRUE(loaded.ShowWindowOnShortcut());
  EXPECT_FALSE(loaded.SaveMiscSetup());
  EXPECT_EQ(loaded.CheckUpdatesInterval(), 30);
  // The milliseconds of the saved time are gone because the file holds whole seconds.
  EXPECT_EQ(loaded.CheckUpdatesLast(), EncodeDateTime(2020, 1, 2, 3, 4, 5, 0));

  // Each save leaves a backup equal to what it wrote.
  loaded.SetWindowStyle(u"Light");
  ASSERT_TRUE(loaded.SaveFile(Ini(), {}));
  EXPECT_NE(ScratchDir::Read(Ini()).find("WindowStyle=Light\r\n"), std::string::npos);
  EXPECT_EQ(ScratchDir::Read(Backup()), ScratchDir::Read(Ini()));
}

TEST_F(ProgramOptions, FilesWithMarkOrIn8BitCodePageAreRewrittenAsPlainUtf8) {
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"utf-8 with mark",
       "\xEF\xBB\xBF[ProgramOptions.Visuals]\r\nWindowStyle=Caf\xC3\xA9\r\n[X]\r\nN=M\xC3\xBCller\r\n"},
      {"cp1252", "[ProgramOptions.Visuals]\r\nWindowStyle=Caf\xE9\r\n[X]\r\nN=M\xFCller\r\n"},
  };
  // Both inputs load to the same text. After saving, the file starts directly with its first
  // section, and text in other sections is re-encoded as UTF-8 as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir::Write(Ini(), c.Bytes);
    TvrSharedProgramOptions options;
    ASSERT_TRUE(options.LoadFile(Ini(), {}));
    EXPECT_EQ(options.WindowStyle(), u"Caf\u00E9");
    ASSERT_TRUE(options.SaveFile(Ini(), {}));
    const std::string written = ScratchDir::Read(Ini());
    EXPECT_EQ(written.rfind("[ProgramOptions.Visuals]\r\n", 0), 0u);
    EXPECT_NE(written.find("WindowStyle=Caf\xC3\xA9\r\n"), std::string::npos);
    EXPECT_NE(written.find("[X]\r\nN=M\xC3\xBCller\r\n"), std::string::npos);
  }
}

// ReadIni falls back as follows. Culture becomes en-us when empty, or when it matches that value
// apart from case and blanks. The last check is the creation time when the key is absent, but 0
// when it is empty or unreadable. The startup window stays on for "no", and only 0 turns it off.
// The interval stays 90 unless a whole number is given, negative numbers included.
TEST_F(ProgramOptions, ReadRules) {
  const TDateTime createdToTheSecond = EncodeDateTime(2020, 1, 2, 3, 4, 5, 0);
  const struct {
    const char16_t* Ini;
    String Culture;
    TDateTime Last;
    bool ShowOnStartup;
    Integer Interval;
  } cases[] = {
      {u"", u"en-us", createdToTheSecond, true, 90},
      {u"[ProgramOptions.General]\nLanguageCulture= EN-US ", u"en-us", createdToTheSecond, true, 90},
      {u"[ProgramOptions.General]\nLanguageCulture=de-DE", u"de-DE", createdToTheSecond, true, 90},
      {u"[ProgramOptions.General]\nLanguageCulture=", u"en-us", createdToTheSecond, true, 90},
      {u"[ProgramOptions.Miscellaneous]\nCheckUpdatesLast=2014-05-06 12:00:00", u"en-us",
       EncodeDateTime(2014, 5, 6, 12, 0, 0, 0), true, 90},
      {u"[ProgramOptions.Miscellaneous]\nCheckUpdatesLast=", u"en-us", 0, true, 90},
      {u"[ProgramOptions.Miscellaneous]\nCheckUpdatesLast=yesterday", u"en-us", 0, true, 90},
      {u"[ProgramOptions.Visuals]\nShowWindowOnStartup=0\n[ProgramOptions.Miscellaneous]"
       u"\nCheckUpdatesInterval=-1",
       u"en-us", createdToTheSecond, false, -1},
      {u"[ProgramOptions.Visuals]\nShowWindowOnStartup=no\n[ProgramOptions.Miscellaneous]"
       u"\nCheckUpdatesInterval=x",
       u"en-us", createdToTheSecond, true, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Ini));
    TMemIniFile ini;
    // MemIniFile_SetText takes the text as a file body, so a bare \n separates lines here.
    MemIniFile_SetText(ini, c.Ini);
    TvrSharedProgramOptions options;
    options.ReadIni(ini);
    EXPECT_EQ(options.LanguageCulture(), c.Culture);
    EXPECT_EQ(options.CheckUpdatesLast(), c.Last);
    EXPECT_EQ(options.ShowWindowOnStartup(), c.ShowOnStartup);
    EXPECT_EQ(options.CheckUpdatesInterval(), c.Interval);
  }
}

// CheckUpdatesResCritErr mirrors CheckUpdatesCritErrRes only when the interval is at least 15. At
// 14, or with no error, it is written as 0.
TEST_F(ProgramOptions, CriticalUpdateErrorIsAlsoWrittenUnderItsOldNameForLongIntervals) {
  const struct {
    bool CritErr;
    Integer Interval;
    const char16_t* Written;
  } cases[] = {{true, 15, u"1"}, {true, 14, u"0"}, {false, 90, u"0"}};
  for (const auto& c : cases) {
    TvrSharedProgramOptions options;
    options.SetCheckUpdatesCritErrRes(c.CritErr);
    options.SetCheckUpdatesInterval(c.Interval);
    TMemIniFile ini;
    options.WriteIni(ini);
    // The '?' default would show up if the key were not written at all.
    EXPECT_EQ(ini.ReadString(u"ProgramOptions.Miscellaneous", u"CheckUpdatesResCritErr", u"?"), c.Written)
        << c.CritErr << " " << c.Interval;
  }
}

// LoadFile fails on a missing file. SaveFile fails when the config folder is absent instead of
// creating it.
TEST_F(ProgramOptions, NothingIsWrittenWhenSavingIsOffOrFails) {
  TvrSharedProgramOptions options;
  EXPECT_FALSE(options.LoadFile(Ini(), {}));
  EXPECT_FALSE(options.SaveFile(Ini(), {}));  // no config folder
  EXPECT_FALSE(PathExists(Ini()));

  ScratchDir::Write(Ini(), "[A]\r\nb=1\r\n");
  // With saving disabled, SaveFile reports false and leaves both the file and the missing backup
  // as they were.
  options.SetSaveDisabled(true);
  EXPECT_FALSE(options.SaveFile(Ini(), {}));
  EXPECT_EQ(ScratchDir::Read(Ini()), "[A]\r\nb=1\r\n");
  EXPECT_FALSE(PathExists(Backup()));
}

TEST_F(ProgramOptions, FailedWriteKeepsTheLastGoodBackup) {
  // A settings file that can be read but not replaced: it links to a file of the process
  // file system, where no new file can be made.
  const std::filesystem::path procFile = "/proc/self/comm";
  if (!std::filesystem::exists(procFile)) GTEST_SKIP() << "no /proc";
  ScratchDir::Write(Backup(), "last good");
  std::filesystem::create_symlink(procFile, ToPath(Ini()));
  TvrSharedProgramOptions options;
  EXPECT_FALSE(options.SaveFile(Ini(), {}));
  // The backup from before the failed save is not overwritten.
  EXPECT_EQ(ScratchDir::Read(Backup()), "last good");
}

TEST_F(ProgramOptions, AFileCutShortIsReadByItsWholeLinesAndReplacedOnlyWhenTheGuardAgrees) {
  // Cut inside "CheckUpdatesInterval=30": the 3 left is no value.
  const std::string cut =
      "[ProgramOptions.Visuals]\r\nWindowStyle=Dark\r\n[ProgramOptions.Miscellaneous]\r\n"
      "CheckUpdatesInterval=3";
  // This is the path the guard is offered for keeping the cut file aside.
  const String copy = FDir / u"config/options.incomplete.~ini";
  ScratchDir::Write(Ini(), cut);
  ScratchDir::Write(Backup(), "last good");
  // A file that ends partway through a line counts as cut.
  EXPECT_TRUE(OptionsIni_IsCut(Ini()));
  TvrSharedProgramOptions options;
  ASSERT_TRUE(options.LoadFile(Ini(), {}));
  EXPECT_EQ(options.WindowStyle(), u"Dark");
  // Only whole lines are read, so the partial "3" is ignored and the interval keeps its default of
  // 90.
  EXPECT_EQ(options.CheckUpdatesInterval(), 90);

  std::vector<String> asked;
  bool agree = false;
  // The guard gets the file name and the path of the copy. Its return value decides whether the
  // cut file may be replaced. The previous guard is kept so it can be restored.
  const TvrOptionsIniCutGuard previous =
      OptionsIni_SetCutGuard([&](const String& AFileName, const String& ACopy) {
        asked.push_back(AFileName + u" > " + ACopy);
        return agree;
      });
  // Declined: nothing written, nothing failed.
  EXPECT_TRUE(options.SaveFile(Ini(), {}));
  // The guard is asked once, with the file and the copy path it would use.
  EXPECT_EQ(asked, std::vector<String>{Ini() + u" > " + copy});
  EXPECT_EQ(ScratchDir::Read(Ini()), cut);
  EXPECT_EQ(ScratchDir::Read(Backup()), "last good");
  EXPECT_FALSE(PathExists(copy));

  // Agreed: the cut file is kept aside, the backup stays the last whole file through later saves.
  agree = true;
  // Once agreed, the cut file is copied aside before the new content replaces it.
  ASSERT_TRUE(options.SaveFile(Ini(), {}));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(ScratchDir::Read(copy), cut);
  const std::string written = ScratchDir::Read(Ini());
  EXPECT_NE(written.find("\r\nWindowStyle=Dark\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nCheckUpdatesInterval=90\r\n"), std::string::npos);
  EXPECT_FALSE(OptionsIni_IsCut(Ini()));
  options.SetWindowStyle(u"Light");
  ASSERT_TRUE(options.SaveFile(Ini(), {}));
  // The count stays at two because the file is whole now, so the guard is not asked again.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(ScratchDir::Read(Backup()), "last good");

  // Without a guard no one can be asked: the file stays.
  OptionsIni_SetCutGuard(previous);
  ScratchDir::Write(Ini(), cut);
  // Without a guard, SaveFile still reports success but leaves the cut file as it was.
  EXPECT_TRUE(options.SaveFile(Ini(), {}));
  EXPECT_EQ(ScratchDir::Read(Ini()), cut);
}

// Paths are stored with placeholder keys and expanded from the current folders on load, so moving
// the program folder carries them along.
TEST_F(ProgramOptions, StoredPathsFollowAMovedProgram) {
  auto fake = std::make_unique<TFakeAppFolders>();
  TFakeAppFolders& folders = *fake;
  folders.ExeName = FDir / u"prog/hourvane";
  folders.Documents = FDir / u"docs";
  // The shared_ptr's deleter puts the previous folder service back when the test ends, even if an
  // ASSERT returns early.
  const std::shared_ptr<IAppFolders> system(SetAppFolders(std::move(fake)).release(), [](IAppFolders* f) {
    SetAppFolders(std::unique_ptr<IAppFolders>(f));
  });
  ScratchDir::Write(FDir / u"prog/zev.ini", "[Misc]\r\nDataAccess=app\r\n");
  DataFolders_SetProgramDefaults();
  DataFolders_Setup();

  TvrSharedProgramOptions options;
  // The writer callback runs alongside WriteIni and adds extra entries. The stored text shows that
  // the pairs were applied to those entries as well.
  const auto writePaths = [&](TMemIniFile& ini) {
    options.WriteIni(ini);
    ini.WriteString(u"Paths", u"Trans", AppDirTrans);
    ini.WriteString(u"Paths", u"Link", UserDirShortcuts + u"a.lnk");
  };
  ASSERT_TRUE(options.SaveFile(OptionsIniPath, PathPlaceholderPairs, writePaths));
  const std::string stored = ScratchDir::Read(OptionsIniPath);
  EXPECT_NE(stored.find("[Paths]\r\nTrans=?($AppPath)?trans/\r\nLink=?($AppDirData)?a.lnk\r\n"),
            std::string::npos);

  // After the move, setup runs again so the pairs and OptionsIniPath point into the new folder. In
  // App mode the options file moved along with the program folder.
  std::filesystem::rename(FDir.Path() / "prog", FDir.Path() / "moved");
  folders.ExeName = FDir / u"moved/hourvane";
  DataFolders_SetProgramDefaults();
  DataFolders_Setup();
  String trans, link;
  // The reader callback already sees the keys turned back into paths under the moved folder.
  ASSERT_TRUE(options.LoadFile(OptionsIniPath, PathPlaceholderPairs, [&](const TMemIniFile& ini) {
    trans = ini.ReadString(u"Paths", u"Trans", String());
    link = ini.ReadString(u"Paths", u"Link", String());
  }));
  EXPECT_EQ(trans, FDir / u"moved/trans/");
  EXPECT_EQ(link, FDir / u"moved/shortcuts/a.lnk");
}

}  // namespace
}  // namespace hv
