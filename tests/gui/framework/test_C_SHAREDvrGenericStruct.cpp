/*
 * Tests two things. The first is the helpers that swap absolute folder paths in stored text for
 * placeholder keys and back. The second is the data-folder setup driven by zev.ini in the program
 * folder. Pair arrays are flat lists of key, value, key, value. ValuesToKeys puts keys in place of
 * values, KeysToValues reverses it, and each case checks the round trip. The DataFolders fixture
 * installs a fake folder service over a scratch directory. Each run then resets the defaults
 * before setup and checks the resulting globals, the folders made on disk, legacy switch files,
 * read-only fallbacks and the copying of existing data.
 */
#include "gui/framework/C_SHAREDvrGenericStruct.h"

#include "base/UvrSysFiles.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace hv {
namespace {

using test::ScratchDir;

// --- Placeholder pairs -------------------------------------------------------------------------

TEST(PathPlaceholders, SetPairReplacesOrAppends) {
  // An existing key has its value overwritten in place and a new key is appended. Here "a" keeps
  // the first slot with 3, and "A" is a separate key added at the end.
  TvrDynStringArray pairs;
  TextConst_SetPair(pairs, u"a", u"1");
  TextConst_SetPair(pairs, u"b", u"2");
  TextConst_SetPair(pairs, u"a", u"3");
  TextConst_SetPair(pairs, u"A", u"4");  // keys are exact
  EXPECT_EQ(pairs, (TvrDynStringArray{u"a", u"3", u"b", u"2", u"A", u"4"}));

  // With an odd count the last key has no value. Setting that key fills in the missing value
  // rather than adding a second pair.
  TvrDynStringArray dangling{u"k", u"v", u"x"};
  TextConst_SetPair(dangling, u"x", u"y");
  EXPECT_EQ(dangling, (TvrDynStringArray{u"k", u"v", u"x", u"y"}));
}

TEST(PathPlaceholders, InnerFoldersAndSharedFoldersGetTheRightKey) {
  // The shortcuts folder lies inside the user data folder. The cases expect the inner folder's key
  // to win for paths under shortcuts, and the parent's key for everything else.
  const TvrDynStringArray pairs{u"?($AppDirData)?", u"/d/Hv/shortcuts/", u"?($AppPath)?",
                                u"/opt/hv/",        u"?($UserDirData)?", u"/d/Hv/"};
  // Here the user data folder and the program folder are the same path. A plain path gets the key
  // listed first, ?($AppPath)?, while the shortcuts folder still gets its own key.
  const TvrDynStringArray samePlace{u"?($AppDirData)?", u"/opt/hv/shortcuts/", u"?($AppPath)?",
                                    u"/opt/hv/",        u"?($UserDirData)?",   u"/opt/hv/"};
  // The cases expect a value to match only where it starts a path: after '=', '|' or another '/'.
  // It does not match inside a longer folder name, so /d/Hvx/ and /mnt/d/Hv/ stay as written.
  struct Case {
    const TvrDynStringArray& Pairs;
    String Plain, Stored;
  } cases[] = {
      {pairs, u"a=/d/Hv/shortcuts/x.lnk", u"a=?($AppDirData)?x.lnk"},
      {pairs, u"a=/d/Hv/projects/w.hvp|/opt/hv/trans/",
       u"a=?($UserDirData)?projects/w.hvp|?($AppPath)?trans/"},
      {pairs, u"a=/d/Hvx/", u"a=/d/Hvx/"},
      // A folder inside a longer path is another folder.
      {pairs, u"a=/mnt/d/Hv/x|/media/opt/hv/", u"a=/mnt/d/Hv/x|/media/opt/hv/"},
      {pairs, u"u=file:///opt/hv/help/", u"u=file://?($AppPath)?help/"},
      {pairs, u"", u""},
      {samePlace, u"p=/opt/hv/config/", u"p=?($AppPath)?config/"},
      {samePlace, u"p=/opt/hv/shortcuts/s", u"p=?($AppDirData)?s"},
  };
  // Each case converts in both directions on the same string, so a replacement that KeysToValues
  // cannot undo fails the second check.
  for (const Case& c : cases) {
    String text = c.Plain;
    TextConst_ValuesToKeys(c.Pairs, text);
    EXPECT_EQ(text, c.Stored) << Utf16ToUtf8(c.Plain);
    TextConst_KeysToValues(c.Pairs, text);
    EXPECT_EQ(text, c.Plain);
  }
}

TEST(PathPlaceholders, ReplacedTextIsNotReplacedAgain) {
  // A key that begins with its own value, and pairs with empty parts, must neither loop nor
  // grow the text without end.
  const TvrDynStringArray pairs{u"ab", u"a", u"", u"z", u"q", u""};
  // Trace: the value a in x=az becomes the key ab, giving x=abz. That ab is not scanned again, so
  // it does not keep growing. The z stays because its key is empty, and q's empty value matches
  // nothing.
  String text = u"x=az";
  TextConst_ValuesToKeys(pairs, text);
  EXPECT_EQ(text, u"x=abz");
  // Going back, ab becomes a. The empty key is not searched for, so the text returns to x=az.
  TextConst_KeysToValues(pairs, text);
  EXPECT_EQ(text, u"x=az");
}

// --- Data folders ------------------------------------------------------------------------------

TEST(DataAccessMode, ValuesOfZevIni) {
  // Parsing trims blanks and tabs and ignores case. User is taken as OS, and unknown or empty text
  // means Auto.
  const struct {
    const char16_t* Text;
    TvrDataAccessMode Mode;
  } cases[] = {{u" User ", TvrDataAccessMode::OS}, {u"OS", TvrDataAccessMode::OS},
               {u"os", TvrDataAccessMode::OS},     {u"APP", TvrDataAccessMode::App},
               {u"\tapp", TvrDataAccessMode::App}, {u"xyz", TvrDataAccessMode::Auto},
               {u"", TvrDataAccessMode::Auto},     {u"auto", TvrDataAccessMode::Auto}};
  for (const auto& c : cases) EXPECT_EQ(DataAccessModeFromStr(c.Text), c.Mode) << Utf16ToUtf8(c.Text);
}

// Each test gets its own scratch tree with prog/ as the program folder and docs as the documents
// folder. The previous folder service is put back in TearDown, so every global set by Run points
// into the scratch tree.
class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<TFakeAppFolders>();
    // FFake is kept as a raw pointer after ownership passes to SetAppFolders, so tests can change
    // the fake between runs. It stays valid until TearDown replaces the service.
    FFake = fake.get();
    fake->ExeName = FDir / u"prog/hourvane";
    fake->Documents = FDir.Slashed() + u"docs";
    // The program folder must exist before setup, because zev.ini is written into it and data may
    // be placed there.
    ForceFolders(Prog());
    FSystem = SetAppFolders(std::move(fake));
  }
  void TearDown() override { SetAppFolders(std::move(FSystem)); }

  // Defaults are reset before each setup. The second run in ZevIniSwitches relies on this to drop
  // switches left over from the first run.
  TvrDataAccessMode Run() {
    DataFolders_SetProgramDefaults();
    return DataFolders_Setup();
  }
  String Prog() const { return FDir / u"prog/"; }
  String User() const { return FDir / u"docs/Vantrel/Hourvane/"; }
  void WriteZev(std::string_view text) const { ScratchDir::Write(Prog() + u"zev.ini", text); }
  // These are the subfolders setup must create wherever the data goes; logs/misc implies logs as
  // well.
  static void ExpectDataTree(const String& folder) {
    for (const char16_t* sub : {u"temp", u"projects", u"logs/misc", u"config", u"reuse", u"shortcuts"})
      EXPECT_TRUE(DirectoryExists(folder + sub)) << Utf16ToUtf8(folder + sub);
  }

  ScratchDir FDir;
  TFakeAppFolders* FFake = nullptr;
  std::unique_ptr<IAppFolders> FSystem;
};

TEST_F(DataFolders, ModesOfZevIniPlaceTheDataAndSetEveryGlobal) {
  const struct {
    const char* DataAccess;
    TvrDataAccessMode Mode;
  } cases[] = {{" User ", TvrDataAccessMode::OS},
               {"OS", TvrDataAccessMode::OS},
               {"APP", TvrDataAccessMode::App},
               {"xyz", TvrDataAccessMode::OS}};  // auto: this system has per-user data folders
  for (const auto& c : cases) {
    SCOPED_TRACE(c.DataAccess);
    // Section and key names are matched regardless of case, and the value is parsed the same way
    // as in DataAccessModeFromStr.
    WriteZev(std::string("[MISC]\r\ndataaccess=") + c.DataAccess + "\r\n");
    ASSERT_EQ(Run(), c.Mode);
    // OS mode puts the data under the user's documents and App mode under the program folder.
    // Translations and tips stay in the program folder in both modes.
    const String data = c.Mode == TvrDataAccessMode::OS ? User() : Prog();
    EXPECT_EQ(ProgramExeName, FDir / u"prog/hourvane");
    EXPECT_EQ(AppPath, Prog());
    EXPECT_EQ(UserDirData, data);
    EXPECT_EQ(UserDirDocs, data);
    EXPECT_EQ(UserDirTemp, data + u"temp/");
    EXPECT_EQ(AppDirTrans, Prog() + u"trans/");
    EXPECT_EQ(AppDirTips, Prog() + u"tips/");
    EXPECT_EQ(UserDirProjects, data + u"projects/");
    EXPECT_EQ(UserDirLogs, data + u"logs/");
    EXPECT_EQ(UserDirConfig, data + u"config/");
    EXPECT_EQ(UserDirReuse, data + u"reuse/");
    EXPECT_EQ(UserDirShortcuts, data + u"shortcuts/");
    EXPECT_EQ(OptionsIniPath, data + u"config/options.ini");
    EXPECT_EQ(ProgramLogFileName(), data + u"logs/misc/program.log");
    // The shortcuts folder is listed before the data folder that contains it, the same order the
    // placeholder tests use.
    EXPECT_EQ(PathPlaceholderPairs, (TvrDynStringArray{u"?($AppDirData)?", data + u"shortcuts/",
                                                       u"?($AppPath)?", Prog(), u"?($UserDirData)?", data}));
    ExpectDataTree(data);
    EXPECT_TRUE(DirectoryExists(Prog() + u"trans"));
    EXPECT_TRUE(DirectoryExists(Prog() + u"tips"));
  }
}

// FontOverride is split on commas, and each item is trimmed with empty items kept, so "
// Arial,,Tahoma ," gives four items. The value yes counts as true.
TEST_F(DataFolders, ZevIniSwitches) {
  WriteZev("[Misc]\nFontOverride= Arial,,Tahoma ,\nUpdatesOverrideUseBrowser= yes \n");
  Run();
  EXPECT_EQ(FontOverrideList, (TvrDynStringArray{u"Arial", u"", u"Tahoma", u""}));
  EXPECT_TRUE(UpdatesOverrideUseBrowser);

  // This file has no FontOverride line, and the list is expected to come out empty instead of
  // keeping the previous run's items.
  WriteZev("[Misc]\nUpdatesOverrideUseBrowser=0\n");
  Run();
  EXPECT_TRUE(FontOverrideList.empty());
  EXPECT_FALSE(UpdatesOverrideUseBrowser);
}

// Old switch files found in the program folder are deleted once read. A DataAccess of user is
// carried into a new zev.ini as os, while app or a missing key leaves zev.ini empty.
TEST_F(DataFolders, LegacySwitchFilesMoveToZevIni) {
  const struct {
    const char16_t* File;
    const char* Content;
    const char* Zev;
  } cases[] = {
      {u"dud.ini", "[Misc]\r\nDataAccess= User \r\n", "[misc]\r\nDataAccess=os\r\n\r\n"},
      {u"dud.ini", "[Misc]\r\nDataAccess=app\r\n", ""},
      {u"options.ini", "[misc]\r\nDATAACCESS=user\r\n[Other]\r\nx=1\r\n", "[misc]\r\nDataAccess=os\r\n\r\n"},
      {u"options.ini", "[Other]\r\nx=1\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Content);
    // zev.ini is removed first, because the old files are only migrated when it is absent, as the
    // final part shows.
    DeleteFileOnly(Prog() + u"zev.ini");
    ScratchDir::Write(Prog() + c.File, c.Content);
    Run();
    EXPECT_EQ(ScratchDir::Read(Prog() + u"zev.ini"), c.Zev);
    EXPECT_FALSE(PathExists(Prog() + c.File));
  }

  // With zev.ini in place the old files are left alone.
  ScratchDir::Write(Prog() + u"dud.ini", "[Misc]\r\nDataAccess=user\r\n");
  Run();
  EXPECT_TRUE(FileExists(Prog() + u"dud.ini"));
  // zev.ini is still the empty file left by the last case.
  EXPECT_EQ(ScratchDir::Read(Prog() + u"zev.ini"), "");
}

// DataUserPath only redirects App-mode data to an existing folder other than the program folder,
// with the trailing slash added. Another spelling of the program folder is recognised as the same
// folder. Missing or relative paths fall back to the program folder.
TEST_F(DataFolders, DataUserPathIsUsedOnlyForAnotherExistingFolder) {
  const String other = FDir / u"elsewhere/";
  ForceFolders(other);
  const struct {
    String Path;
    String Data;
  } cases[] = {
      {other, other},
      {Path_ExcludeTrailingBackslash(other), other},
      {Prog(), Prog()},
      {Path_ExcludeTrailingBackslash(Prog()), Prog()},
      {FDir / u"prog/../prog/", Prog()},  // the program folder under another spelling
      {FDir / u"missing/", Prog()},
      {u"relative/", Prog()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.Path));
    WriteZev("[Misc]\nDataAccess=app\nDataUserPath=" + Utf16ToUtf8(c.Path) + "\n");
    EXPECT_EQ(Run(), TvrDataAccessMode::App);
    EXPECT_EQ(UserDirData, c.Data);
    EXPECT_EQ(UserDirTemp, c.Data + u"temp/");
    ExpectDataTree(c.Data);
  }
  // Falling back must not create the missing folder.
  EXPECT_FALSE(PathExists(FDir / u"missing"));
}

// Moving to OS mode copies the program folder's data subtrees, nested folders included, into the
// user folder. Files already there are not overwritten, and the originals stay.
TEST_F(DataFolders, DataOfTheProgramFolderIsCopiedWithoutOverwriting) {
  ScratchDir::Write(Prog() + u"projects/work.hvp", "new");
  ScratchDir::Write(Prog() + u"projects/work/2024.gtx", "sheet");
  ScratchDir::Write(Prog() + u"config/options.ini", "prog");
  ScratchDir::Write(Prog() + u"logs/misc/program.log", "log");
  ScratchDir::Write(Prog() + u"shortcuts/a.lnk", "lnk");
  ScratchDir::Write(User() + u"config/options.ini", "user");
  WriteZev("[Misc]\nDataAccess=os\n");
  Run();
  EXPECT_EQ(ScratchDir::Read(User() + u"projects/work.hvp"), "new");
  EXPECT_EQ(ScratchDir::Read(User() + u"projects/work/2024.gtx"), "sheet");
  // The user's own options.ini wins over the program folder's copy.
  EXPECT_EQ(ScratchDir::Read(User() + u"config/options.ini"), "user");
  EXPECT_EQ(ScratchDir::Read(User() + u"logs/misc/program.log"), "log");
  EXPECT_EQ(ScratchDir::Read(User() + u"shortcuts/a.lnk"), "lnk");
  EXPECT_TRUE(FileExists(Prog() + u"projects/work.hvp"));
  ExpectDataTree(User());
}

TEST_F(DataFolders, ReadOnlyFoldersFallBack) {
  // A program folder without write access sends "app" data to the user's documents ...
  WriteZev("[Misc]\nDataAccess=app\n");
  // Listing a folder as read-only in the fake makes setup treat it as unwritable. App mode then
  // falls back to OS, and nothing is made under the program folder.
  FFake->ReadOnlyFolders = {Prog()};
  EXPECT_EQ(Run(), TvrDataAccessMode::OS);
  EXPECT_EQ(UserDirData, User());
  EXPECT_FALSE(PathExists(Prog() + u"projects"));

  // ... and documents that take no folder send "os" data to the program folder.
  WriteZev("[Misc]\nDataAccess=os\n");
  // Documents points inside a read-only folder, so the user data folder cannot be made and OS mode
  // falls back to App.
  FFake->ReadOnlyFolders = {FDir / u"docs2"};
  FFake->Documents = FDir / u"docs2/sub";
  ForceFolders(FDir / u"docs2");
  EXPECT_EQ(Run(), TvrDataAccessMode::App);
  EXPECT_EQ(UserDirData, Prog());
  EXPECT_EQ(UserDirTemp, Prog() + u"temp/");
  ExpectDataTree(Prog());

  // With neither writable the data folders stay at the program folder, unmade.
  FFake->ReadOnlyFolders = {FDir / u"docs2", FDir / u"prog2"};
  // This uses a fresh program folder with no zev.ini from the earlier steps. With both sides
  // read-only, Run still reports App but creates neither data folders nor zev.ini.
  FFake->ExeName = FDir / u"prog2/hourvane";
  ForceFolders(FDir / u"prog2");
  EXPECT_EQ(Run(), TvrDataAccessMode::App);
  EXPECT_EQ(UserDirData, FDir / u"prog2/");
  EXPECT_FALSE(PathExists(FDir / u"prog2/projects"));
  EXPECT_FALSE(PathExists(FDir / u"prog2/zev.ini"));
}

}  // namespace
}  // namespace hv
