#include "app/timesheet_file.h"

#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysFiles.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace hv {
namespace {

using test::ScratchDir;

const std::string kFixtures = HV_FIXTURES_DIR "/timesheet/";

std::string ReadBytes(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const String& APath, const std::string& ABytes) {
  std::ofstream out(ToPath(APath), std::ios::binary);
  out << ABytes;
}

// Copies a fixture into the scratch folder (with its ".old" twin when it has one).
String CopyFixture(const ScratchDir& ADir, const std::string& AName) {
  const String path = ADir / AsciiToString(AName);
  WriteBytes(path, ReadBytes(kFixtures + AName));
  if (std::filesystem::exists(kFixtures + AName + ".old"))
    WriteBytes(path + u".old", ReadBytes(kFixtures + AName + ".old"));
  return path;
}

class GtxFileTest : public ::testing::Test {
 protected:
  ~GtxFileTest() override { SetLibFormatSettings(UsFormatSettings()); }
  const String& Cell(Integer ACol, Integer ARow) { return sheet.Grid().Cells(ACol, ARow); }

  ScratchDir dir;
  TFakePageHost host;
  TTimeSheetCore sheet{host};
  TFakeMessageBoxScope boxes;
};

// Counts, per name, the files put in place inside a folder: every write ends by renaming its finished
// file onto the name, or by closing the file it wrote. Temporary files gone since are not counted.
class FilesPutInPlace {
 public:
  explicit FilesPutInPlace(const std::filesystem::path& AFolder)
      : FFolder(AFolder), FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    ::inotify_add_watch(FFd, AFolder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FilesPutInPlace() { ::close(FFd); }
  FilesPutInPlace(const FilesPutInPlace&) = delete;
  FilesPutInPlace& operator=(const FilesPutInPlace&) = delete;

  // The names put in place since the last call, with how often each was.
  std::map<std::string, int> Take() {
    std::map<std::string, int> counts;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = ::read(FFd, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && std::filesystem::exists(FFolder / event->name)) ++counts[event->name];
        at += sizeof(inotify_event) + event->len;
      }
    return counts;
  }

 private:
  std::filesystem::path FFolder;
  int FFd;
};

// The bytes of the twin of a sheet file: its text in the ANSI code page (1252) without the mark.
std::string AnsiTwinOf(const std::string& AUtf8File) {
  std::string text = AUtf8File.substr(3);
  for (const auto& [utf8, ansi] : {std::pair{"\xC3\xA9", "\xE9"}, std::pair{"\xC3\xB4", "\xF4"}})
    for (size_t at; (at = text.find(utf8)) != std::string::npos;) text.replace(at, 2, ansi);
  return text;
}

TEST_F(GtxFileTest, NewSheetIsWrittenByteForByteWithItsAnsiTwinEachOnce) {
  const String path = dir / u"week 12.gtx";
  FilesPutInPlace written(dir.Path());
  ASSERT_TRUE(GtxSaveFile(sheet, path));
  const std::string golden = ReadBytes(kFixtures + "new.gtx");
  EXPECT_EQ(ScratchDir::Read(path), golden);
  ASSERT_EQ(golden.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_TRUE(
      golden.ends_with("</grid>\r\n<!--VRHV_DATA_BEGIN_MARKER-->\r\n<!--VAR:Version=2.3.3-->\r\n"
                       "<!--VRHV_DATA_END_MARKER-->\r\n"));
  EXPECT_EQ(ScratchDir::Read(path + u".old"), golden.substr(3));
  EXPECT_EQ(written.Take(), (std::map<std::string, int>{{"week 12.gtx", 1}, {"week 12.gtx.old", 1}}));
  EXPECT_FALSE(sheet.Grid().VRX_GridChanged);
}

// Every sheet file written gets its twin, in step with it: a new one, one whose twin an earlier
// save left, and one that lies without a twin.
TEST_F(GtxFileTest, EveryFileWrittenGetsItsTwinInTheAnsiCodePage) {
  const struct {
    const char* Label;
    const char* Fixture;  // none: a new sheet
    bool DropTwin;
  } cases[] = {
      {"new sheet", nullptr, false},
      {"file with its twin", "v233.gtx", false},
      {"file without a twin", "v233.gtx", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    TTimeSheetCore s{host};
    String path = dir / u"new.gtx";
    if (c.Fixture) {
      path = CopyFixture(dir, c.Fixture);
      if (c.DropTwin) std::filesystem::remove(ToPath(path + u".old"));
      GtxLoadFile(s, path);
    }
    s.Grid().VRX_SetCellValueExAtIndices(s.F_WS_Col_Comment, 1, u"D\u00E9p\u00F4t");
    FilesPutInPlace written(dir.Path());
    ASSERT_TRUE(GtxSaveFile(s, path));
    const std::string file = ScratchDir::Read(path);
    ASSERT_TRUE(file.starts_with("\xEF\xBB\xBF"));
    EXPECT_NE(file.find(">D\xC3\xA9p\xC3\xB4t</col>"), std::string::npos);
    const std::string twin = ScratchDir::Read(path + u".old");
    EXPECT_NE(twin.find(">D\xE9p\xF4t</col>"), std::string::npos);
    EXPECT_EQ(twin, AnsiTwinOf(file));
    std::map<std::string, int> once{{ToPath(path).filename().string(), 1},
                                    {ToPath(path + u".old").filename().string(), 1}};
    if (c.Fixture) once[ToPath(GetBackupFileName(path)).filename().string()] = 1;
    EXPECT_EQ(written.Take(), once);
  }
}

// The backup keeps the version before the last write: a save that finds the file holding its text
// writes nothing and leaves the backup as it was.
TEST_F(GtxFileTest, BackupIsRenewedOnlyWhenTheFileIsWritten) {
  const auto setComment = [](TTimeSheetCore& ASheet, StringView AText) {
    ASheet.Grid().VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Comment, 1, String(AText));
  };
  const struct {
    const char* Label;
    std::function<void(TTimeSheetCore&, const String&)> Edit;
    bool Written;
  } cases[] = {
      {"loaded and saved", [](TTimeSheetCore&, const String&) {}, false},
      {"saved twice",
       [&](TTimeSheetCore& ASheet, const String& APath) {
         setComment(ASheet, u"mine");
         ASSERT_TRUE(GtxSaveFile(ASheet, APath));
       },
       false},
      {"edit taken back",
       [&](TTimeSheetCore& ASheet, const String&) {
         const String was = ASheet.Grid().Cells(ASheet.F_WS_Col_Comment, 1);
         setComment(ASheet, u"mine");
         setComment(ASheet, was);
       },
       false},
      {"changed", [&](TTimeSheetCore& ASheet, const String&) { setComment(ASheet, u"mine"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const String path = CopyFixture(dir, "v233.gtx");
    const String backup = GetBackupFileName(path);
    TTimeSheetCore s{host};
    GtxLoadFile(s, path);
    c.Edit(s, path);
    WriteBytes(backup, "last backup");
    const std::string before = ScratchDir::Read(path);
    EXPECT_TRUE(GtxSaveFile(s, path));
    EXPECT_EQ(ScratchDir::Read(backup), c.Written ? before : "last backup");
    EXPECT_EQ(ScratchDir::Read(path) != before, c.Written);
  }
}

TEST_F(GtxFileTest, VersionOfText) {
  const struct {
    const char* Label;
    StringView Text;
    StringView Version;
  } cases[] = {
      {"no markers", u"<grid></grid>", u"1.05"},
      {"markers only",
       u"</grid>\r\n<!--VRHV_DATA_BEGIN_MARKER--><!--VAR:DateTimeHexSaved=1--><!--VRHV_DATA_END_MARKER-->",
       u"1.06"},
      {"empty version", u"<!--VRHV_DATA_BEGIN_MARKER--><!--VAR:Version=--><!--VRHV_DATA_END_MARKER-->",
       u"1.07"},
      {"lower case markers",
       u"<!--vrhv_data_begin_marker--><!--var:version=1.10--><!--vrhv_data_end_marker-->", u"1.10"},
      {"version below 1.07",
       u"<!--VRHV_DATA_BEGIN_MARKER--><!--VAR:Version=1.02--><!--VRHV_DATA_END_MARKER-->", u"1.07"},
      {"current", u"<!--VRHV_DATA_BEGIN_MARKER-->\r\n<!--VAR:Version=2.3.3-->\r\n<!--VRHV_DATA_END_MARKER-->",
       u"2.3.3"},
      {"end marker missing", u"<!--VRHV_DATA_BEGIN_MARKER--><!--VAR:Version=2.0-->", u"1.05"},
  };
  for (const auto& c : cases) EXPECT_EQ(GtxVersionOfText(String(c.Text)), c.Version) << c.Label;
}

TEST_F(GtxFileTest, CurrentFileShowsStartInLocaleFormAndSavesItBackInvariant) {
  SetLibFormatSettings(GermanFormatSettings());
  const String path = CopyFixture(dir, "v233.gtx");
  GtxLoadFile(sheet, path);
  EXPECT_EQ(sheet.F_GD_VersionSaved, u"2.3.3");
  EXPECT_EQ(Cell(sheet.F_WS_Col_Start, 1), u"05.03.2024 08:15:00");
  EXPECT_EQ(Cell(sheet.F_WS_Col_End, 1), u"05.03.2024 12:00:00");
  EXPECT_EQ(Cell(sheet.F_WS_Col_Task, 1), u"Café");
  EXPECT_FALSE(sheet.Grid().VRX_GridChanged);

  // Saving the unchanged sheet finds the same text on disk and writes nothing.
  const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(ToPath(path), stamp);
  EXPECT_TRUE(GtxSaveFile(sheet, path));
  EXPECT_EQ(std::filesystem::last_write_time(ToPath(path)), stamp);
  EXPECT_TRUE(boxes.Fake().Shown().empty());

  // An edit is written back in the invariant form with the value in the cell's data block.
  sheet.Grid().VRX_SetCellValueExAtIndices(sheet.F_WS_Col_End, 1, u"05.03.2024 12:30:00");
  EXPECT_TRUE(GtxSaveFile(sheet, path));
  const std::string bytes = ScratchDir::Read(path);
  // 2024-03-05 12:30 is day 45356.5208333..., the double 0x40E62590AAAAAAAB, written last byte first.
  EXPECT_NE(bytes.find("<col data=\"40E62590AAAAAAAB\">2024-03-05 12:30:00</col>"), std::string::npos);
  EXPECT_NE(bytes.find(">2024-03-05 08:15:00</col>"), std::string::npos);
  EXPECT_FALSE(sheet.Grid().VRX_GridChanged);
}

TEST_F(GtxFileTest, OldVersionsLoadIntoTheCurrentColumns) {
  const struct {
    const char* Label;
    const char* File;
    StringView Version;
    StringView Start, Money, Task, Comment;
  } cases[] = {
      // 8 columns: old column 4 lands in money, 7 in comment; the start is read invariant.
      {"1.10, 8 columns", "v110.gtx", u"1.10", u"3/5/2010 8:15:00 AM", u"12.50", u"Build", u"old comment"},
      // No markers, no twin, no byte-order mark: ANSI; start and end as the writer's locale showed them.
      {"1.05, ANSI", "v105.gtx", u"1.05", u"05.03.2009 08:15", u"7.00", u"Café", u"ünïcode"},
      // Both markers with the hexadecimal comment: texts kept as stored.
      {"1.06", "v106.gtx", u"1.06", u"2009/03/05 8:15", u"1.00", u"A", u"B"},
      // An empty version value counts as 1.07: 8 columns, invariant dates.
      {"1.07, empty version", "v107.gtx", u"1.07", u"3/5/2011 9:00:00 AM", u"3.00", u"T", u"C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    TTimeSheetCore s{host};
    GtxLoadFile(s, CopyFixture(dir, c.File));
    const TvrStringGrid& g = s.Grid();
    EXPECT_EQ(s.F_GD_VersionSaved, c.Version);
    EXPECT_EQ(g.ColCount(), 11);
    EXPECT_EQ(g.Cells(s.F_WS_Col_Start, 1), c.Start);
    EXPECT_EQ(g.Cells(s.F_WS_Col_Money, 1), c.Money);
    EXPECT_EQ(g.Cells(s.F_WS_Col_Task, 1), c.Task);
    EXPECT_EQ(g.Cells(s.F_WS_Col_Comment, 1), c.Comment);
    for (Integer col : {s.F_WS_Col_Date__Calc, s.F_WS_Col_Time, s.F_WS_Col_TimeDailyTotal})
      EXPECT_EQ(g.Cells(col, 1), u"");
    // Files before 1.07 are rewritten in the current form at the next save.
    EXPECT_EQ(g.VRX_GridChanged, c.Version == u"1.05" || c.Version == u"1.06");
  }
}

// A file cut short after its grid keeps every cell: the grid names its columns, which only the
// eleven-column layout does, so no cell is moved as in the files before it, and nothing is rewritten.
TEST_F(GtxFileTest, FileCutShortInItsTrailerLoadsEveryCellIntoItsColumn) {
  const std::string whole = ReadBytes(kFixtures + "v233.gtx");
  const size_t gridEnd = whole.find("</grid>") + 7;
  const struct {
    const char* Label;
    size_t Keep;
  } cases[] = {
      {"after the grid", gridEnd},
      {"inside the begin marker", whole.find("VRHV_DATA_BEGIN") + 4},
      {"inside the version", whole.find("Version=") + 10},
      {"inside the end marker", whole.size() - 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const String path = dir / u"cut.gtx";
    WriteBytes(path, whole.substr(0, c.Keep));
    TTimeSheetCore s{host};
    GtxLoadFile(s, path);
    const TvrStringGrid& g = s.Grid();
    EXPECT_EQ(g.Cells(s.F_WS_Col_Start, 1), u"3/5/2024 8:15:00 AM");
    EXPECT_EQ(g.Cells(s.F_WS_Col_End, 1), u"3/5/2024 12:00:00 PM");
    EXPECT_EQ(g.Cells(s.F_WS_Col_Task, 1), u"Café");
    EXPECT_FALSE(g.VRX_GridChanged);
  }
}

TEST_F(GtxFileTest, MissingFileLoadsEmptyAndCountsAsChanged) {
  GtxLoadFile(sheet, dir / u"none.gtx");
  EXPECT_EQ(sheet.F_GD_VersionSaved, u"1.05");
  EXPECT_EQ(sheet.Grid().RowCount(), 2);
  EXPECT_TRUE(sheet.Grid().VRX_GridChanged);
}

TEST_F(GtxFileTest, DamagedFileRaisesAndLeavesTheSheetAsItWas) {
  const String path = CopyFixture(dir, "v233.gtx");
  GtxLoadFile(sheet, path);
  const TGtxDiskStamp loaded = sheet.FDiskStamp;
  const String damaged = dir / u"damaged.gtx";
  WriteBytes(damaged, "\xEF\xBB\xBF<grid><metadata><rowcount>3</rowcount></metadata><rows><row><col>x");
  EXPECT_ANY_THROW(GtxLoadFile(sheet, damaged));
  EXPECT_EQ(Cell(sheet.F_WS_Col_Task, 1), u"Café");
  EXPECT_EQ(sheet.FDiskStamp, loaded);
  EXPECT_EQ(sheet.F_GD_VersionSaved, u"2.3.3");

  // A sheet path that cannot be read (here a folder) is no missing file: loading raises, and a
  // save tells the user and answers false.
  const String unreadable = dir / u"folder.gtx";
  std::filesystem::create_directory(ToPath(unreadable));
  EXPECT_THROW(GtxLoadFile(sheet, unreadable), EFOpenError);
  EXPECT_EQ(Cell(sheet.F_WS_Col_Task, 1), u"Café");
  EXPECT_EQ(sheet.FDiskStamp, loaded);
  EXPECT_FALSE(GtxSaveFile(sheet, unreadable));
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find(u"folder.gtx"), String::npos);
}

// Files that are damaged or made to hurt: each either loads whole or raises and leaves the sheet
// as it was; none may crash or leave half a file in the grid.
TEST_F(GtxFileTest, HostileFilesLoadWholeOrRaiseLeavingTheSheetAlone) {
  const std::string head =
      "\xEF\xBB\xBF<?xml version=\"1.0\" ?>\r\n<grid><metadata><fixedinfo>False</fixedinfo>";
  const std::string trailer =
      "</"
      "grid>\r\n<!--VRHV_DATA_BEGIN_MARKER-->\r\n<!--VAR:Version=2.3.3-->\r\n<!--VRHV_DATA_END_MARKER-->\r\n";
  const struct {
    const char* Label;
    std::string Bytes;
    bool Raises;
  } cases[] = {
      {"truncated inside a cell",
       head + "<rowcount>2</rowcount><colcount>11</colcount></metadata><rows><row><col>x", true},
      {"huge row count", head + "<rowcount>2000000000</rowcount><colcount>11</colcount></metadata>" + trailer,
       true},
      {"negative column count", head + "<rowcount>1</rowcount><colcount>-5</colcount></metadata>" + trailer,
       true},
      {"cell data not hexadecimal",
       head +
           "<rowcount>1</rowcount><colcount>11</colcount></metadata><rows><row><col "
           "data=\"zz\">a</col></row></rows>" +
           trailer,
       true},
      {"end marker before begin marker",
       head + "</metadata></"
              "grid><!--VRHV_DATA_END_MARKER--><!--VRHV_DATA_BEGIN_MARKER--><!--VAR:Version=2.3.3-->",
       false},
      {"version that overflows",
       head + "</metadata></grid><!--VRHV_DATA_BEGIN_MARKER--><!--VAR:Version=99999999999999999999999.-1.x-->"
              "<!--VRHV_DATA_END_MARKER-->",
       false},
      {"old version with more columns than it had",
       head +
           "<rowcount>1</rowcount><colcount>11</colcount></metadata><rows><row><col>1</col><col>2</col><col>3"
           "</col><col>4</col><col>5</col><col>6</col><col>7</col><col>8</col><col>9</col><col>10</"
           "col><col>11"
           "</col></row></rows></"
           "grid><!--VRHV_DATA_BEGIN_MARKER--><!--VAR:Version=1.10--><!--VRHV_DATA_END_MARKER-->",
       false},
      {"unknown column ids",
       head +
           "<rowcount>1</rowcount><colcount>2</colcount><cols><col id=\"nope\"></col><col "
           "id=\"task\"></col></cols>"
           "</metadata><rows><row><col>a</col><col>b</col></row></rows>" +
           trailer,
       false},
      {"UTF-16 cut inside the grid tag", std::string("\xFF\xFE<\0g\0r\0", 8), true},
      // The caption row as the only row, and two caption rows: the sheet keeps its own layout.
      {"no fixed row and one row",
       "\xEF\xBB\xBF<grid><metadata><fixedinfo>True</fixedinfo><fixedrows>0</fixedrows><fixedcols>0</"
       "fixedcols>"
       "<rowcount>1</rowcount><colcount>11</colcount></metadata><rows><row><col>Date</col></row></rows>" +
           trailer,
       false},
      {"two fixed rows",
       "\xEF\xBB\xBF<grid><metadata><fixedinfo>True</fixedinfo><fixedrows>2</fixedrows><fixedcols>1</"
       "fixedcols>"
       "<rowcount>3</rowcount><colcount>11</colcount></metadata>" +
           trailer,
       false},
      {"blank lines only", "\r\n \r\n", false},
      {"only a byte-order mark", "\xEF\xBB\xBF", false},
      {"binary noise", std::string("\0\x01\x80\xFF<grid>\xC3", 10), true},
      {"zero-filled", std::string(4096, '\0'), true},
      {"another program's text", "\xEF\xBB\xBFshopping list\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    TTimeSheetCore s{host};
    GtxLoadFile(s, CopyFixture(dir, "v233.gtx"));
    const TGtxDiskStamp disk = s.FDiskStamp;
    const String path = dir / u"hostile.gtx";
    WriteBytes(path, c.Bytes);
    if (c.Raises) {
      EXPECT_ANY_THROW(GtxLoadFile(s, path));
      EXPECT_EQ(s.Grid().Cells(s.F_WS_Col_Task, 1), u"Café");
      EXPECT_EQ(s.FDiskStamp, disk);
      EXPECT_EQ(s.F_GD_VersionSaved, u"2.3.3");
    } else {
      EXPECT_NO_THROW(GtxLoadFile(s, path));
      EXPECT_EQ(s.Grid().ColCount(), 11);
      // The caption row and a row to type into, as a new sheet has.
      EXPECT_EQ(s.Grid().FixedRows(), 1);
      EXPECT_EQ(s.Grid().FixedCols(), 0);
      EXPECT_GE(s.Grid().RowCount(), 2);
    }
  }
}

TEST_F(GtxFileTest, StartThatIsNoDateTimeIsSavedAsWritten) {
  const String path = dir / u"odd.gtx";
  sheet.Grid().SetCells(sheet.F_WS_Col_Start, 1, u"tomorrow morning");
  sheet.Grid().SetCells(sheet.F_WS_Col_End, 1, u"  ");
  ASSERT_TRUE(GtxSaveFile(sheet, path));
  const std::string bytes = ScratchDir::Read(path);
  EXPECT_NE(bytes.find("<col data=\"\">tomorrow morning</col>"), std::string::npos);
  TTimeSheetCore again{host};
  GtxLoadFile(again, path);
  EXPECT_EQ(again.Grid().Cells(again.F_WS_Col_Start, 1), u"tomorrow morning");
  EXPECT_EQ(again.Grid().Cells(again.F_WS_Col_End, 1), u"");
}

// A start or end comes back from the file as it was typed, unless the file holds it as a date-time
// in the stored form, which shows in the locale's form. Loading a saved file and importing one
// read the cells alike.
TEST_F(GtxFileTest, StartAndEndTextsComeBackAsTypedUnlessStoredAsDateTimes) {
  const String shown = TimeSheet_DateTimeText(EncodeDateTime(2024, 3, 5, 8, 15, 0, 0));
  const struct {
    const char* Label;
    StringView Typed;
    String Back;  // empty: as typed
  } cases[] = {
      {"a number, a plus and a word", u"10+ hours", {}},
      {"a plus and an offset", u"+02:00", {}},
      {"a word", u"tomorrow morning", {}},
      {"a time without a date", u"9:00", {}},
      {"a stored date without its time", u"2024-03-05", {}},
      {"a stored date, a plus and a word", u"2024-03-05+ overtime", {}},
      {"a stored date and time and a word", u"2024-03-05 08:15:00 approx.", {}},
      {"a stored date and time with one-digit parts", u"2024-3-5 8:15:00", {}},
      {"a stored date and time with a negative offset", u"2024-03-05T08:15:00-02:00", {}},
      {"a stored date and time with a zone letter", u"2024-03-05T08:15:00Z", {}},
      {"a stored date and time with a plus and a word", u"2024-03-05 08:15:00+later", {}},
      {"the locale's form", shown, {}},
      {"the stored form", u"2024-03-05 08:15:00", shown},
      {"the stored form without seconds", u"2024-03-05 08:15", shown},
      {"the ISO form with an offset", u"2024-03-05T08:15:00+02:00", shown},
  };
  const Integer rows = Integer(std::size(cases));
  sheet.Grid().SetRowCount(rows + 1);
  for (Integer r = 1; r <= rows; ++r) {
    sheet.Grid().SetCells(sheet.F_WS_Col_Start, r, String(cases[r - 1].Typed));
    sheet.Grid().SetCells(sheet.F_WS_Col_End, r, String(cases[r - 1].Typed));
  }
  const String path = dir / u"typed.gtx";
  ASSERT_TRUE(GtxSaveFile(sheet, path));

  TTimeSheetCore loaded{host};
  GtxLoadFile(loaded, path);
  TTimeSheetCore imported{host};
  GtxLoadFile(imported, CopyFixture(dir, "v233.gtx"));
  GtxImportText(imported, String(Utf8ToUtf16(ScratchDir::Read(path).substr(3))));
  for (const TTimeSheetCore* again : {&loaded, &imported}) {
    const char* how = again == &loaded ? "loaded" : "imported";
    ASSERT_EQ(again->Grid().RowCount(), rows + 1) << how;
    for (Integer r = 1; r <= rows; ++r) {
      const auto& c = cases[r - 1];
      const String want = c.Back.empty() ? String(c.Typed) : c.Back;
      EXPECT_EQ(again->Grid().Cells(again->F_WS_Col_Start, r), want) << how << ", start: " << c.Label;
      EXPECT_EQ(again->Grid().Cells(again->F_WS_Col_End, r), want) << how << ", end: " << c.Label;
    }
  }
}

TEST_F(GtxFileTest, ChangedOnDiskAsksAndNoLeavesFilesAndStateAlone) {
  const String path = CopyFixture(dir, "v233.gtx");
  GtxLoadFile(sheet, path);
  sheet.Grid().VRX_SetCellValueExAtIndices(sheet.F_WS_Col_Comment, 1, u"mine");
  const std::string outside = ReadBytes(kFixtures + "v233.gtx") + "<!-- edited -->";
  WriteBytes(path, outside);
  const std::string twin = ScratchDir::Read(path + u".old");
  const String backup = GetBackupFileName(path);
  WriteBytes(backup, "last backup");

  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_FALSE(GtxSaveFile(sheet, path));
  // The file kept at the No keeps its backup as well.
  EXPECT_EQ(ScratchDir::Read(backup), "last backup");
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text,
            u"File \"" + path + u"\" on disk changed since loaded - overwrite anyway?");
  EXPECT_EQ(boxes.Fake().Shown()[0].Kind, mtConfirmation);
  EXPECT_EQ(ScratchDir::Read(path), outside);
  EXPECT_EQ(ScratchDir::Read(path + u".old"), twin);
  EXPECT_TRUE(sheet.Grid().VRX_GridChanged);

  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  EXPECT_TRUE(GtxSaveFile(sheet, path));
  EXPECT_NE(ScratchDir::Read(path).find(">mine</col>"), std::string::npos);
  EXPECT_EQ(ScratchDir::Read(backup), outside);
  EXPECT_FALSE(sheet.Grid().VRX_GridChanged);
}

// A sheet whose file was read or written and is gone since (renamed away, a drive not mounted) is
// asked about as a changed file is; a sheet whose file never was there is written without a word.
TEST_F(GtxFileTest, AFileGoneSinceItWasReadOrWrittenIsAskedAboutAsAChangedOne) {
  const String path = dir / u"v233.gtx";
  const struct {
    const char* Label;
    std::function<void(TTimeSheetCore&)> Before;
    bool Asked;
  } cases[] = {
      {"read, then gone",
       [this](TTimeSheetCore& ASheet) { GtxLoadFile(ASheet, CopyFixture(dir, "v233.gtx")); }, true},
      {"written, then gone",
       [&path](TTimeSheetCore& ASheet) {
         ASheet.Grid().VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Task, 1, u"first");
         ASSERT_TRUE(GtxSaveFile(ASheet, path));
       },
       true},
      {"never there", [&path](TTimeSheetCore& ASheet) { GtxLoadFile(ASheet, path); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    std::filesystem::remove(ToPath(path));
    TTimeSheetCore s{host};
    c.Before(s);
    std::filesystem::remove(ToPath(path));
    std::filesystem::remove(ToPath(path + u".old"));
    s.Grid().VRX_SetCellValueExAtIndices(s.F_WS_Col_Comment, 1, u"typed");
    const size_t shown = boxes.Fake().Shown().size();
    // Enter keeps the file out of reach as it is.
    if (c.Asked) boxes.Fake().Queue(TMessageBoxAnswer::PressEnter());
    EXPECT_EQ(GtxSaveFile(s, path), !c.Asked);
    ASSERT_EQ(boxes.Fake().Shown().size(), shown + (c.Asked ? 1 : 0));
    EXPECT_EQ(FileExists(path), !c.Asked);
    EXPECT_EQ(FileExists(path + u".old"), !c.Asked);
    EXPECT_EQ(s.Grid().VRX_GridChanged, c.Asked);
    if (!c.Asked) continue;
    EXPECT_EQ(boxes.Fake().Shown().back().Text,
              u"File \"" + path + u"\" on disk changed since loaded - overwrite anyway?");
    boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
    EXPECT_TRUE(GtxSaveFile(s, path));
    EXPECT_NE(ScratchDir::Read(path).find(">typed</col>"), std::string::npos);
  }
}

// On a full disk the backup of the last version cannot be made: the save stops, says why, and the
// file and its twin stay whole, though the shorter text would fit.
TEST_F(GtxFileTest, ABackupThatCannotBeWrittenStopsTheSaveAndLeavesTheFiles) {
  const String path = CopyFixture(dir, "v233.gtx");
  GtxLoadFile(sheet, path);
  sheet.Grid().VRX_SetCellValueExAtIndices(sheet.F_WS_Col_Comment, 1, String(4000, u'x'));
  ASSERT_TRUE(GtxSaveFile(sheet, path));
  const std::string last = ScratchDir::Read(path);
  const std::string twin = ScratchDir::Read(path + u".old");
  const String backup = GetBackupFileName(path);
  WriteBytes(backup, "last backup");
  sheet.Grid().VRX_SetCellValueExAtIndices(sheet.F_WS_Col_Comment, 1, u"short");
  String text;
  GtxBuildText(sheet, text);
  ASSERT_LT(text.size() + 100, last.size());
  {
    const test::FileSizeLimit full(text.size() + 16);
    ASSERT_TRUE(full.Set());
    EXPECT_FALSE(GtxSaveFile(sheet, path));
  }
  EXPECT_EQ(ScratchDir::Read(path), last);
  EXPECT_EQ(ScratchDir::Read(path + u".old"), twin);
  EXPECT_EQ(ScratchDir::Read(backup), "last backup");
  EXPECT_TRUE(sheet.Grid().VRX_GridChanged);
  EXPECT_EQ(host.Errors,
            std::vector<String>{u"Cannot write file \"" + path + u"\". " + backup + u": File too large"});
  // With room again the save goes on.
  EXPECT_TRUE(GtxSaveFile(sheet, path));
  EXPECT_EQ(ScratchDir::Read(backup), last);
  EXPECT_NE(ScratchDir::Read(path).find(">short</col>"), std::string::npos);
}

TEST_F(GtxFileTest, FailedWriteAnswersFalseKeepsTheSheetChangedAndTellsTheUser) {
  const String path = dir / u"no such folder/x.gtx";
  sheet.Grid().VRX_SetCellValueExAtIndices(sheet.F_WS_Col_Task, 1, u"t");
  EXPECT_FALSE(GtxSaveFile(sheet, path));
  EXPECT_TRUE(sheet.Grid().VRX_GridChanged);
  EXPECT_EQ(sheet.FDiskStamp, TGtxDiskStamp());
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find(u"x.gtx"), String::npos);
}

TEST(GtxDiskStamp, PiecesOfAnySizeGiveOneStampAndEveryChangedByteAnother) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(char('a' + i % 26));
  TGtxDiskStamp whole;
  whole.Add(bytes);
  for (size_t piece : {1u, 3u, 7u, 8u, 9u, 64u, 999u}) {
    SCOPED_TRACE(piece);
    TGtxDiskStamp pieces;
    for (size_t at = 0; at < bytes.size(); at += piece) pieces.Add(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(pieces, whole);
  }
  for (size_t at : {0u, 1u, 7u, 8u, 500u, 998u, 999u}) {
    SCOPED_TRACE(at);
    std::string changed = bytes;
    changed[at] = char(changed[at] ^ 1);
    TGtxDiskStamp other;
    other.Add(changed);
    EXPECT_NE(other, whole);
  }
  TGtxDiskStamp longer = whole;
  longer.Add(std::string(1, '\0'));
  EXPECT_NE(longer, whole);
  TGtxDiskStamp shorter;
  shorter.Add(std::string_view(bytes).substr(0, 999));
  EXPECT_NE(shorter, whole);
  EXPECT_NE(whole, TGtxDiskStamp());
}

TEST_F(GtxFileTest, TwinThatCouldNotBeWrittenIsWrittenAtTheNextSave) {
  const String path = CopyFixture(dir, "v233.gtx");
  GtxLoadFile(sheet, path);
  std::filesystem::remove(ToPath(path + u".old"));
  std::filesystem::create_directory(ToPath(path + u".old"));
  sheet.Grid().VRX_SetCellValueExAtIndices(sheet.F_WS_Col_Task, 1, u"t");
  EXPECT_FALSE(GtxSaveFile(sheet, path));
  EXPECT_TRUE(sheet.Grid().VRX_GridChanged);
  EXPECT_EQ(host.Errors.size(), 1u);
  std::filesystem::remove(ToPath(path + u".old"));
  // The main file already holds the text; the twin alone is written, and the backup still keeps
  // the file as it was before the text was written.
  FilesPutInPlace written(dir.Path());
  EXPECT_TRUE(GtxSaveFile(sheet, path));
  EXPECT_EQ(written.Take(), (std::map<std::string, int>{{"v233.gtx.old", 1}}));
  EXPECT_EQ(ScratchDir::Read(path + u".old"), AnsiTwinOf(ScratchDir::Read(path)));
  EXPECT_EQ(ScratchDir::Read(GetBackupFileName(path)), ReadBytes(kFixtures + "v233.gtx"));
  EXPECT_FALSE(sheet.Grid().VRX_GridChanged);
}

TEST_F(GtxFileTest, ImportReadsTheImportedTextsVersion) {
  // The sheet last loaded a current file; the imported text is an old 8-column one.
  GtxLoadFile(sheet, CopyFixture(dir, "v233.gtx"));
  GtxImportText(sheet, String(Utf8ToUtf16(ReadBytes(kFixtures + "v110.gtx"))));
  EXPECT_EQ(Cell(sheet.F_WS_Col_Money, 1), u"12.50");
  EXPECT_EQ(Cell(sheet.F_WS_Col_Comment, 1), u"old comment");
  EXPECT_EQ(sheet.F_GD_VersionSaved, u"2.3.3");
  EXPECT_TRUE(sheet.Grid().VRX_GridChanged);
}

}  // namespace
}  // namespace hv
