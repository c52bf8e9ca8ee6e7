#include "base/UvrSysFiles.h"

#include "platform/os/Files.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

TEST(UvrSysFiles, BackupNames) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"report.gtx", u"report.~gtx"},        {u"a.b.txt", u"a.b.~txt"},
      {u"README", u"README.~"},               {u".profile", u".~profile"},
      {u"/my.data/README", u"/my.data/README.~"}, {u"/p/options.ini", u"/p/options.~ini"},
  };
  for (const auto& [name, backup] : cases) EXPECT_EQ(GetBackupFileName(name), backup);
}

TEST(UvrSysFiles, PathRoutines) {
  struct Case {
    String got, want;
  } cases[] = {
      {Path_IncludeTrailingBackslash(u""), u"/"},
      {Path_IncludeTrailingBackslash(u"/a"), u"/a/"},
      {Path_IncludeTrailingBackslash(u"/a/"), u"/a/"},
      {Path_ExcludeTrailingBackslash(u"/a//"), u"/a/"},
      {Path_ExcludeTrailingBackslash(u"/a"), u"/a"},
      {RemoveExtAfterLastDot(u"/my.data/project"), u"/my"},
      {RemoveExtAfterLastDot(u"name"), u"name"},
      {RemoveLeadingDotOfExt(u".txt"), u"txt"},
      {RemoveLeadingDotOfExt(u"txt"), u"txt"},
      {GetPathWithoutExt(u"/p/work.hvp", true), u"/p/work/"},
      {GetPathWithoutExt(u"/my.data/project", false), u"/my"},
      {AddPrefixToFileName(u"/d/page.gtx", u"old-"), u"/d/old-page.gtx"},
      {AddPrefixToFileName(u"page.gtx", u"old-"), u"old-page.gtx"},
      {GetFileMaskOfPath(u"/d/"), u"/"},
      {GetFileMaskOfPath(u"/d/a.txt"), u"*.txt"},
      {GetFileMaskOfPath(u"/d/a"), u"*."},
      {GetFileMaskOfPath(u"/d/*.*"), u"*.*"},
      {GetFileMaskOfPath(u"a.txt"), u""},
      {GetFileMaskOfPath(u"/d/a|b.txt"), u""},
      {ExtractPathLastItem(u"/d/file.txt", u'/', false, false, false, false), u"file"},
      {ExtractPathLastItem(u"/d/file.txt", u'/', false, false, true, false), u"file.txt"},
      {ExtractPathLastItem(u"/d/sub/", u'\\', false, true, false, false), u"sub\\"},
      {ExtractPathLastItem(u"/d/v1.2", u'/', true, false, false, true), u"/v1.2"},
      {ExtractPathLastItem(u"/d.x/name", u'/', false, false, false, false), u"name"},
      {ExtractPathLastItem(u"bare", u'\\', true, true, false, false), u"\\bare\\"},
      {ExtractPathLastItem(u"file.txt", u'/', true, true, false, false), u"file"},
      {ExtractPathLastItem(u"", u'/', true, true, false, false), u""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;

  struct Check {
    bool got, want;
  } checks[] = {
      {HasNoInvalidPathChars(u"*a*b"), true},  // only the first occurrence is tested
      {HasNoInvalidPathChars(u"a*"), false},
      {HasNoInvalidPathChars(u"/ok/path"), true},
      {HasNoInvalidFileNameChars(u"a:b"), false},
      {HasNoInvalidFileNameChars(u"a\\b"), false},
      {IsValidFolderPath(u"/d/", false), true},
      {IsValidFolderPath(u"/d", false), false},
      {IsValidFolderPath(u"", false), false},
      {IsValidFilePath(u"/d/a.txt", false), true},
      {IsValidFilePath(u"a.txt", false), false},
      {IsValidFilePath(u"/d/", false), false},
      {IsValidFilePath(u"/d?/a.txt", false), false},
  };
  for (size_t i = 0; i < std::size(checks); ++i) EXPECT_EQ(checks[i].got, checks[i].want) << "check " << i;
}

TEST(UvrSysFiles, ExistenceChecks) {
  ScratchDir d;
  ScratchDir::Write(d / u"a?.txt", "");
  EXPECT_TRUE(IsValidFilePath(d / u"a?.txt", true, false));
  EXPECT_FALSE(IsValidFilePath(d / u"a?.txt", true, true));  // exists, but the name is not valid
  EXPECT_FALSE(IsValidFilePath(d / u"b.txt", true));
  EXPECT_TRUE(IsValidFolderPath(d.Slashed(), true));
  EXPECT_FALSE(IsValidFolderPath(d / u"a?.txt", true, false));
}

TEST(UvrSysFiles, BackupAndRestore) {
  ScratchDir d;
  const String page = d / u"page.gtx";
  EXPECT_FALSE(BackupFile(page, false));  // nothing to back up
  EXPECT_FALSE(PathExists(d / u"page.~gtx"));
  EXPECT_TRUE(CopyFileByStream(page, d / u"copy"));  // a missing source copies nothing
  EXPECT_FALSE(PathExists(d / u"copy"));

  ScratchDir::Write(page, "v1");
  ScratchDir::Write(d / u"page.~gtx", "older backup");
  ASSERT_TRUE(BackupFile(page, false));
  EXPECT_EQ(ScratchDir::Read(d / u"page.~gtx"), "v1");
  ScratchDir::Write(page, "v2 damaged");
  ASSERT_TRUE(RestoreBackupFile(page));
  EXPECT_EQ(ScratchDir::Read(page), "v1");
  EXPECT_TRUE(FileExists(d / u"page.~gtx"));
  ASSERT_TRUE(BackupFile(page, true));
  EXPECT_FALSE(PathExists(page));
  EXPECT_FALSE(RestoreBackupFile(d / u"other.gtx"));

  // A backup that cannot be written keeps the last good one.
  ScratchDir::Write(d / u"p/page.gtx", "new");
  fs::create_directory(d.Path() / "p/page.~gtx");
  EXPECT_FALSE(BackupFile(d / u"p/page.gtx", true));
  EXPECT_TRUE(FileExists(d / u"p/page.gtx"));  // not deleted after a failed copy
}

TEST(UvrSysFiles, TopLevelWindowMatching) {
  const String longTitle = String(254, u'x') + u"tail";
  struct Case {
    const char16_t* cls;
    String title;
    TvrDynStringArray parts;
    bool match;
  } cases[] = {
      {u"Hourvane", u"Hourvane Timesheets - work.hvp", {}, true},
      {u"Hourvane", u"", {}, true},
      {u"Hourvane", u"Hourvane Timesheets", {u"Timesheets", u"Hourvane"}, true},
      {u"Hourvane", u"Hourvane Timesheets", {u"timesheets"}, false},
      {u"Hourvane", u"Hourvane Timesheets", {u""}, false},
      {u"hourvane", u"Hourvane Timesheets", {}, false},
      {u"Hourvane", longTitle, {u"xxx"}, true},
      {u"Hourvane", longTitle, {u"tail"}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TopLevelWindowMatches(cases[i].cls, cases[i].title, u"Hourvane", cases[i].parts), cases[i].match)
        << "case " << i;
  TvrDynTHandleArray handles{1, 2};
  ::unsetenv("DISPLAY");
  FindTopLevelWindows(u"Hourvane", {}, handles);
  EXPECT_TRUE(handles.empty());
}

}  // namespace
}  // namespace hv
