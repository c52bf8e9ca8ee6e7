/*
 * Tests the About window's data helpers without showing the window. It covers the ordered
 * key/value rows built from a facts record and which of them get an open button, the size limit
 * for colouring the log, and the collecting of support files into a folder.
 * About_CollectSupportFiles writes the data table through the save callback it is given, copies
 * the listed files that exist, and returns the names written.
 */
#include "gui/windows/C_FORMvrAbout.h"

#include "platform/os/Files.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hv {
namespace {

using test::ScratchDir;

TAboutDataFacts Facts() {
  TAboutDataFacts f;
  f.LabelSum = u"Hourvane Timesheets 2.3.3 - Update #4";
  f.OSVersion = u"Linux";
  f.AppPath = u"/opt/hv/";
  f.ExeName = u"/opt/hv/hourvane";
  f.UserDirData = f.UserDirDocs = u"/home/u/Documents/Vantrel/Hourvane/";
  f.UserDirProjects = u"/home/u/Documents/Vantrel/Hourvane/projects/";
  f.AppDirTrans = u"/opt/hv/trans/";
  f.UserDirTemp = u"/home/u/Documents/Vantrel/Hourvane/temp/";
  // Custom values come in key/value pairs; the odd last key has no value, and the expected rows
  // leave it out.
  f.CustomKeyValues = {u"Project file", u"/p/work.hvp", u"Project data", u"/p/work/", u"Dangling"};
  f.ZevIniPath = u"/opt/hv/zev.ini";
  f.ZevIniText = u"[Options]\r\nDataAccess=app; rm -rf ~";
  // Extra lines are split at ExtraSep and trimmed: "  Extra|one  " gives key Extra with value one,
  // and a line without the separator gives a key with an empty value.
  f.ExtraLines = {u"  Extra|one  ", u"lonely"};
  f.ExtraSep = u"|";
  return f;
}

TEST(AboutData, RowsInOrderWithOpenButtonsOnlyOnPathRows) {
  const TAboutDataRows d = About_DataRows(Facts());
  // Order is header, identification, platform, the path facts, custom pairs, the zev.ini path and
  // content, then extra lines; only rows holding a path answer true to IsPathRow.
  const std::vector<std::pair<String, bool>> expected = {
      {u"Key", false},
      {u"Application identification", false},
      {u"Operating system platform", false},
      {u"Application main directory", true},
      {u"Application full path", true},
      {u"Application user data directory", true},
      {u"Application docs data directory", true},
      {u"Application default projects directory", true},
      {u"Application translations directory", true},
      {u"Application temp data directory", true},
      {u"Project file", true},
      {u"Project data", true},
      {u"Application \"zev.ini\" path", true},
      // Its text is never handed to the opener.
      {u"Application \"zev.ini\" content", false},
      {u"Extra", false},
      {u"lonely", false},
  };
  ASSERT_EQ(d.Rows.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) {
    EXPECT_EQ(d.Rows[r][0], expected[r].first) << r;
    EXPECT_EQ(d.IsPathRow(Integer(r)), expected[r].second) << r;
  }
  EXPECT_EQ(d.Rows[0][1], u"Value");
  EXPECT_EQ(d.Rows[1][1], u"Hourvane Timesheets 2.3.3 - Update #4");
  // The content row keeps the zev.ini text unchanged, line breaks included, and is not a path row.
  EXPECT_EQ(d.Rows[13][1], u"[Options]\r\nDataAccess=app; rm -rf ~");
  EXPECT_EQ(d.Rows[14][1], u"one");
  EXPECT_EQ(d.Rows[15][1], u"");
}

TEST(AboutData, TheLogIsColouredOnlyBelowHalfAMegabyte) {
  EXPECT_TRUE(About_LogColoured(String(1000, u'x')));
  // The limit falls between 262143 and 262144 UTF-16 characters; 262144 of them take 524288 bytes,
  // the half megabyte of the test name.
  EXPECT_TRUE(About_LogColoured(String(262143, u'x')));
  EXPECT_FALSE(About_LogColoured(String(262144, u'x')));
  EXPECT_FALSE(About_LogColoured(String(300000, u'x')));
}

class AboutCollect : public ::testing::Test {
 protected:
  AboutCollect() {
    // Each test starts with a program folder holding a log and an options file but no zev.ini, and
    // an empty out folder.
    ForceFolders(dir / u"program");
    ForceFolders(dir / u"out");
    WriteFileAtomic(dir / u"program/program.log", "log line");
    WriteFileAtomic(dir / u"program/options.ini", "[Options]\r\nA=1");
    files = {dir / u"program/zev.ini", dir / u"program/program.log", dir / u"program/options.ini"};
  }
  std::function<bool(const String&)> SaveData() {
    // The save callback writes a small table to the path it gets and returns whether that write
    // succeeded.
    return [](const String& AFile) { return WriteFileAtomic(AFile, "<table></table>"); };
  }
  std::vector<String> Listed(const String& AFolder) {
    std::vector<String> names;
    // Names are sorted because directory iteration order is unspecified.
    for (const auto& e : std::filesystem::directory_iterator(ToPath(AFolder)))
      names.push_back(FromPath(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchDir dir;
  TAboutSupportFiles files;
};

TEST_F(AboutCollect, WithoutZevIniExactlyDataLogAndOptionsAreWritten) {
  // The returned list has data.html first, then the copies in the order of files, leaving out the
  // absent zev.ini.
  EXPECT_EQ(About_CollectSupportFiles(dir / u"out/", SaveData(), files),
            (std::vector<String>{u"data.html", u"program.log", u"options.ini"}));
  EXPECT_EQ(Listed(dir / u"out"), (std::vector<String>{u"data.html", u"options.ini", u"program.log"}));
  EXPECT_EQ(ScratchDir::Read(dir / u"out/program.log"), "log line");
  // A second run replaces the files; a zev.ini now present is copied too.
  WriteFileAtomic(dir / u"program/zev.ini", "[Options]");
  WriteFileAtomic(dir / u"program/program.log", "newer");
  // Four names now, the data file plus three copies, and the existing program.log is overwritten
  // with the newer text.
  EXPECT_EQ(About_CollectSupportFiles(dir / u"out/", SaveData(), files).size(), 4u);
  EXPECT_EQ(ScratchDir::Read(dir / u"out/program.log"), "newer");
}

TEST_F(AboutCollect, TheFolderTheFilesLiveInLeavesThemUntouched) {
  // A failed data save does not stop the copies, and no file is copied onto itself.
  const std::vector<String> written = About_CollectSupportFiles(
      dir / u"program/", [](const String&) { return false; }, files);
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(ScratchDir::Read(dir / u"program/options.ini"), "[Options]\r\nA=1");
  EXPECT_EQ(ScratchDir::Read(dir / u"program/program.log"), "log line");
}

}  // namespace
}  // namespace hv
