// The time-sheet page's import, export, printing and status-bar panels: files written by
// extension, files read back (own exports, older sheet files, refused files), the printout's
// totals as the printer received them, and the panels in the main window's status bar.

#include "app/frame_timesheet.h"

#include "app/front_form.h"
#include "app/shared_module.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_file.h"
#include "base/UvrSysExceptions.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrControls.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/IdleNotifier.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printer.h"
#include "tests/app/program_fixture.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;
using Cells = std::vector<std::vector<String>>;
using Row = std::vector<String>;

// The sheet's captions in their default order.
const Row kCaptions = {u"Date",        u"Start", u"End",         u"Time",         u"Time @ Day", u"Units",
                       u"Units @ Day", u"Money", u"Money @ Day", u"Task / Group", u"Comment"};

const String kFixtures = AsciiToString(HV_FIXTURES_DIR "/timesheet/");

struct Period {
  const char16_t* Start;
  const char16_t* End;
  const char16_t* Task;
  const char16_t* Comment;
};
// Three periods over two days; 10.75 hours.
const Period kPeriods[] = {
    {u"3/4/2024 8:00:00 AM", u"3/4/2024 12:15:00 PM", u"Design", u"first"},
    {u"3/4/2024 1:00:00 PM", u"3/4/2024 5:30:00 PM", u"Review", u"second; with semicolon"},
    {u"3/5/2024 9:00:00 AM", u"3/5/2024 11:00:00 AM", u"Design", u"third"}};

class SheetExchangeTest : public ::testing::Test {
 protected:
  SheetExchangeTest() {
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75));
  }
  ~SheetExchangeTest() override { SetClock(std::move(previousClock)); }

  // The periods typed into the page, calculated; the sheet counts as unchanged.
  void Fill(TFrameTimeSheet& APage) {
    TvrStringGrid& grid = *APage.sgTimeSheet();
    const TTimeSheetCore& core = APage.Core();
    grid.SetRowCount(1 + Integer(std::size(kPeriods)));
    Integer r = 1;
    for (const Period& p : kPeriods) {
      grid.SetCells(core.F_WS_Col_Start, r, p.Start);
      grid.SetCells(core.F_WS_Col_End, r, p.End);
      grid.SetCells(core.F_WS_Col_Task, r, p.Task);
      grid.SetCells(core.F_WS_Col_Comment, r, p.Comment);
      ++r;
    }
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(APage.Core());
    grid.VRX_GridChanged = false;
  }

  static Cells CellsOf(TvrStringGrid& AGrid) {
    Cells rows;
    for (Integer r = 0; r < AGrid.RowCount(); ++r) {
      rows.emplace_back();
      for (Integer c = 0; c < AGrid.ColCount(); ++c) rows.back().push_back(AGrid.Cells(c, r));
    }
    return rows;
  }

  // Each data row's start, end, used time, task and comment.
  static std::vector<Row> PeriodRowsOf(TFrameTimeSheet& APage) {
    const TTimeSheetCore& core = APage.Core();
    TvrStringGrid& grid = *APage.sgTimeSheet();
    std::vector<Row> rows;
    for (Integer r = 1; r < grid.RowCount(); ++r)
      rows.push_back({grid.Cells(core.F_WS_Col_Start, r), grid.Cells(core.F_WS_Col_End, r),
                      grid.Cells(core.F_WS_Col_Used, r), grid.Cells(core.F_WS_Col_Task, r),
                      grid.Cells(core.F_WS_Col_Comment, r)});
    return rows;
  }
  std::vector<Row> PeriodRows() { return PeriodRowsOf(page); }

  bool Export(TFrameTimeSheet& APage, const String& APath) {
    dialogs.Fake().QueueChoose(APath);
    return APage.ExportFrameContentData();
  }
  bool Import(TFrameTimeSheet& APage, const String& APath) {
    dialogs.Fake().QueueChoose(APath);
    return APage.ImportFrameContentData();
  }

  TvrStringGrid& Grid() { return *page.sgTimeSheet(); }

  ScratchDir dir;
  std::unique_ptr<IClock> previousClock;
  TFakeFileDialogScope dialogs;
  TFakeMessageBoxScope boxes;
  TFakePageHost host;
  TFrameTimeSheet page{host, nullptr};
};

TEST_F(SheetExchangeTest, ExportWritesTheFormatOfTheExtension) {
  Fill(page);
  const std::string xmlHead = "<?xml version=\"1.0\" ?>\r\n<grid>";
  // The shown columns' captions lead, so that an import tells them apart whatever the rows hold. A
  // cell holding any separator the reader may choose is quoted, the comma's text's too.
  const std::string csv =
      "Date,Start,End,Time,Time @ Day,Units,Units @ Day,Money,Money @ Day,Task / Group,Comment\r\n"
      "3/4/2024,3/4/2024 8:00:00 AM,3/4/2024 12:15:00 PM,04:15:00,,4.25,,0.00,,Design,first\r\n"
      "3/4/2024,3/4/2024 1:00:00 PM,3/4/2024 5:30:00 PM,04:30:00,08:45:00,4.50,8.75,0.00,0.00,Review,"
      "\"second; with semicolon\"\r\n"
      "3/5/2024,3/5/2024 9:00:00 AM,3/5/2024 11:00:00 AM,02:00:00,02:00:00,2.00,2.00,0.00,0.00,Design,third";
  struct Case {
    const char16_t* name;
    bool changed;
    std::string expected;  // the whole file, or its start when `whole` is false
    bool whole;
  };
  const Case cases[] = {
      {u"out.csv", false, csv, true},
      {u"out.TXT", true, csv, true},
      {u"out.ssv", false, "", false},  // checked below: the comment holds the separator
      {u"out.tsv", true, "Date\tStart\tEnd\tTime\tTime @ Day\tUnits\t", false},
      {u"out.xml", false, xmlHead, false},
      {u"out.dat", true, xmlHead, false},
      {u"out.htm", false, "<!DOCTYPE HTML PUBLIC", false},
      {u"out.html", true, "<!DOCTYPE HTML PUBLIC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    Grid().VRX_GridChanged = c.changed;
    const String path = dir / c.name;
    ASSERT_TRUE(Export(page, path));
    const std::string text = ScratchDir::Read(path);
    if (c.whole)
      EXPECT_EQ(text, c.expected);
    else
      EXPECT_TRUE(text.starts_with(c.expected)) << text.substr(0, 80);
    // An export is no sheet file: no trailer, no twin.
    EXPECT_EQ(text.find("VRHV_DATA"), std::string::npos);
    EXPECT_FALSE(FileExists(path + u".old"));
    EXPECT_EQ(Grid().VRX_FileType, TvrGridFileType::gftXML);
    EXPECT_EQ(Grid().VRX_FileOptions, 0);
    EXPECT_EQ(Grid().VRX_GridChanged, c.changed);
  }
  const std::string ssv = ScratchDir::Read(dir / u"out.ssv");
  EXPECT_TRUE(ssv.starts_with("Date;Start;End;Time;Time @ Day;")) << ssv;
  EXPECT_NE(ssv.find("\r\n3/4/2024;3/4/2024 8:00:00 AM;3/4/2024 12:15:00 PM;04:15:00;"), std::string::npos)
      << ssv;
  EXPECT_NE(ScratchDir::Read(dir / u"out.tsv")
                .find("\r\n3/4/2024\t3/4/2024 8:00:00 AM\t3/4/2024 12:15:00 PM\t04:15:00\t\t4.25\t"),
            std::string::npos);
  EXPECT_NE(ssv.find(";\"second; with semicolon\"\r\n"), std::string::npos) << ssv;
  EXPECT_NE(ScratchDir::Read(dir / u"out.tsv").find("\t\"second; with semicolon\"\r\n"), std::string::npos);
  // XML keeps the start and end in the stored form; HTML shows the captions.
  EXPECT_NE(ScratchDir::Read(dir / u"out.dat").find(">2024-03-04 08:00:00</col>"), std::string::npos);
  const std::string html = ScratchDir::Read(dir / u"out.htm");
  EXPECT_NE(html.find("<title>out</title>"), std::string::npos);
  EXPECT_NE(html.find(">Start</th>"), std::string::npos) << html;
}

// The dialog lists every format the export writes; picking one and typing a bare name writes it.
TEST_F(SheetExchangeTest, PickingATypeInTheExportDialogWritesThatFormat) {
  Fill(page);
  const struct {
    Integer Entry;
    const char16_t* Written;
    std::string Start;
  } cases[] = {{1, u"e1.csv", "Date,Start,End,"},
               {2, u"e2.ssv", "Date;Start;End;"},
               {3, u"e3.tsv", "Date\tStart\tEnd\t"},
               {4, u"e4.xml", "<?xml version=\"1.0\" ?>\r\n<grid>"},
               {5, u"e5.htm", "<!DOCTYPE HTML PUBLIC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    dialogs.Fake().QueueChooseEntry(c.Entry, dir / String(c.Written).substr(0, 2));
    ASSERT_TRUE(page.ExportFrameContentData());
    EXPECT_TRUE(ScratchDir::Read(dir / c.Written).starts_with(c.Start));
  }
  EXPECT_EQ(
      dialogs.Fake().Shown().back().Filter,
      u"Comma separated values file (*.txt;*.csv)|*.csv;*.txt|Semi colon separated values file (*.ssv)|*.ssv|"
      u"Tab separated values file (*.tsv)|*.tsv|XML file (*.xml)|*.xml|HTML file (*.htm; "
      u"*.html)|*.htm;*.html");
}

TEST_F(SheetExchangeTest, AFailedOrCancelledExportAnswersFalse) {
  Fill(page);
  EXPECT_FALSE(Export(page, dir / u"no such folder/out.csv"));
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find(u"no such folder/out.csv\". No such file or directory"), String::npos);
  EXPECT_EQ(Grid().VRX_FileType, TvrGridFileType::gftXML);
  dialogs.Fake().QueueCancel();
  EXPECT_FALSE(page.ExportFrameContentData());
  EXPECT_EQ(host.Errors.size(), 1u);
}

TEST_F(SheetExchangeTest, SsvImportUsesTheCsvReaderAndRecalculates) {
  ScratchDir::Write(dir / u"in.ssv",
                    ";3/4/2024 8:00:00 AM;3/4/2024 12:15:00 PM;;;;;;;Design;from a file\r\n"
                    ";3/6/2024 10:00:00 AM;3/6/2024 11:30:00 AM;;;;;;;Review;\r\n");
  Fill(page);
  const Integer bars = host.StatusBarUpdates;
  ASSERT_TRUE(Import(page, dir / u"in.ssv"));
  const TTimeSheetCore& core = page.Core();
  ASSERT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Grid().Cells(core.F_WS_Col_Comment, 1), u"from a file");
  // The computed columns come from the calculation, not from the file.
  EXPECT_EQ(Grid().Cells(core.F_WS_Col_Used, 1), u"04:15:00");
  EXPECT_EQ(Grid().Cells(core.F_WS_Col_Date__Calc, 2), u"3/6/2024");
  EXPECT_DOUBLE_EQ(page.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, 5.75);
  EXPECT_TRUE(Grid().VRX_GridChanged);
  EXPECT_EQ(Grid().ColCount(), kTimeSheetColCount);
  EXPECT_EQ(Grid().VRX_FileType, TvrGridFileType::gftXML);
  EXPECT_EQ(Grid().VRX_FileOptions, 0);
  EXPECT_EQ(host.StatusBarUpdates, bars + 1);
  // A cancelled dialog changes nothing.
  dialogs.Fake().QueueCancel();
  EXPECT_FALSE(page.ImportFrameContentData());
  EXPECT_EQ(host.StatusBarUpdates, bars + 1);
}

// The import offers every form the export writes that can be read back (all but the HTML table),
// the sheet files, and every file.
TEST_F(SheetExchangeTest, TheImportDialogOffersEveryFormTheExportWritesAndAllFiles) {
  ScratchDir::Write(dir / u"in.tsv", "3/4/2024 8:00:00 AM\t3/4/2024 9:00:00 AM\r\n");
  ASSERT_TRUE(Import(page, dir / u"in.tsv"));
  const String imports = dialogs.Fake().Shown().back().Filter;
  EXPECT_TRUE(imports.ends_with(u"|Hourvane Timesheets (*.gtx)|*.gtx|All files (*)|*"))
      << Utf16ToUtf8(imports);
  dialogs.Fake().QueueCancel();
  page.ExportFrameContentData();
  const String exports = dialogs.Fake().Shown().back().Filter;
  std::vector<String> parts;
  for (size_t from = 0, bar; from <= exports.size(); from = bar + 1) {
    bar = std::min(exports.find(u'|', from), exports.size());
    parts.push_back(exports.substr(from, bar - from));
  }
  for (size_t i = 1; i < parts.size(); i += 2) {
    if (parts[i].find(u"*.htm") != String::npos) continue;
    EXPECT_NE(imports.find(u"|" + parts[i] + u"|"), String::npos) << Utf16ToUtf8(parts[i]);
  }
  EXPECT_EQ(Grid().Cells(page.Core().F_WS_Col_Start, 1), u"3/4/2024 8:00:00 AM");
}

// Every form the export writes that can be read gives back the same cells, also where they hold
// separators, quotes and line breaks, whatever the first row holds (captions of the sheet among
// them) and whichever columns the project shows.
TEST_F(SheetExchangeTest, OwnExportsImportBackWhole) {
  std::vector<std::pair<TDateTime, TDateTime>> spans;
  for (const Period& p : kPeriods)
    spans.emplace_back(TimeSheet_ReadDateTime(p.Start), TimeSheet_ReadDateTime(p.End));
  const TScopeExit restore{[settings = LibFormatSettings()] { SetLibFormatSettings(settings); }};
  const std::vector<TProjectSheetColumn> startEndTimeTask = {pscStart, pscEnd, pscUsed, pscTask};
  const struct {
    const char* what;
    TFormatSettings (*settings)();
    std::vector<std::pair<Integer, String>> first;  // a row above the periods, when any
    std::vector<TProjectSheetColumn> shown;         // every column when empty
  } cases[] = {
      {"the periods alone", UsFormatSettings, {}, {}},
      {"no start or end, a comma in the task", UsFormatSettings, {{tscTask, u"Alpha, phase 2"}}, {}},
      {"no start or end, a semicolon", UsFormatSettings, {{tscTask, u"a; b"}, {tscComment, u"c"}}, {}},
      {"no start or end, a TAB", UsFormatSettings, {{tscComment, u"t\tu"}}, {}},
      {"a money amount under German settings", GermanFormatSettings, {{tscMoney, u"12,50"}}, {}},
      {"an empty row", UsFormatSettings, {{tscComment, u""}}, {}},
      {"captions as task and comment", UsFormatSettings, {{tscTask, u"Time"}, {tscComment, u"Money"}}, {}},
      {"other captions as task and comment",
       UsFormatSettings,
       {{tscTask, u"Group"}, {tscComment, u"Date"}},
       {}},
      {"start, end, time and task shown", UsFormatSettings, {}, startEndTimeTask},
      {"start, end, time and task shown, captions in the first row",
       UsFormatSettings,
       {{tscTask, u"Time"}, {tscComment, u"Money"}},
       startEndTimeTask},
      {"start, end, money and comment shown",
       UsFormatSettings,
       {{tscTask, u"Group"}},
       {pscStart, pscEnd, pscComments, pscMoney}},
      {"the start alone shown", UsFormatSettings, {}, {pscStart}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLibFormatSettings(c.settings());
    for (Integer k = 0; k < kTimeSheetColCount; ++k)
      host.ProjectOptions().SetSheets_ColVisi(
          TProjectSheetColumn(k), c.shown.empty() || std::find(c.shown.begin(), c.shown.end(),
                                                               TProjectSheetColumn(k)) != c.shown.end());
    TFrameTimeSheet source(host, nullptr);
    source.UpdateShow();
    TvrStringGrid& grid = *source.sgTimeSheet();
    // What a column the project hides holds is not exported.
    auto put = [&](Integer ACol, Integer ARow, const String& AText) {
      if (grid.VRX_Columns().GetItem(ACol)->Visible) grid.SetCells(ACol, ARow, AText);
    };
    const Integer top = c.first.empty() ? 1 : 2;
    grid.SetRowCount(top + Integer(std::size(kPeriods)));
    for (const auto& [col, text] : c.first) put(col, 1, text);
    for (size_t i = 0; i < std::size(kPeriods); ++i) {
      const Integer r = top + Integer(i);
      put(tscStart, r, TimeSheet_DateTimeText(spans[i].first));
      put(tscEnd, r, TimeSheet_DateTimeText(spans[i].second));
      put(tscTask, r, kPeriods[i].Task);
    }
    put(tscComment, top, u"a, b; c\td");
    put(tscTask, top + 1, u"\"Review\"");
    put(tscComment, top + 1, u"He said \"fine\", twice");
    put(tscComment, top + 2, u"line one\r\nline two; \"three\"\r\n,");
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(source.Core());
    const double hours = source.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime;
    if (grid.VRX_Columns().GetItem(tscEnd)->Visible) {
      ASSERT_DOUBLE_EQ(hours, 10.75);
    }
    const Cells rows = CellsOf(grid);
    // A row without any text is a line of a separated text without any, which makes no row.
    Cells withText = rows;
    std::erase_if(withText, [](const auto& ARow) {
      return std::all_of(ARow.begin(), ARow.end(), [](const String& ACell) { return ACell.empty(); });
    });
    for (const char16_t* name : {u"own.csv", u"own.txt", u"own.ssv", u"own.tsv", u"own.xml", u"own.dat"}) {
      SCOPED_TRACE(Utf16ToUtf8(name));
      ASSERT_TRUE(Export(source, dir / name));
      TFrameTimeSheet other(host, nullptr);
      other.UpdateShow();
      ASSERT_TRUE(Import(other, dir / name));
      const bool separated = !String(name).ends_with(u".xml") && !String(name).ends_with(u".dat");
      EXPECT_EQ(CellsOf(*other.sgTimeSheet()), separated ? withText : rows);
      EXPECT_DOUBLE_EQ(other.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, hours);
    }
  }
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  EXPECT_TRUE(host.Errors.empty());
}

TEST_F(SheetExchangeTest, ImportKeepsTheElevenColumnsWhateverTheFileHolds) {
  // The comment column hidden: the export leaves it out, and the import's fields fill only the
  // ten shown columns.
  host.ProjectOptions().SetSheets_ColVisi_Comments(false);
  page.UpdateShow();
  Fill(page);
  const Cells rows = CellsOf(Grid());
  ASSERT_TRUE(Export(page, dir / u"ten.csv"));
  EXPECT_EQ(ScratchDir::Read(dir / u"ten.csv").find("first"), std::string::npos);
  TFrameTimeSheet other(host, nullptr);
  other.UpdateShow();
  ASSERT_TRUE(Import(other, dir / u"ten.csv"));
  TvrStringGrid& grid = *other.sgTimeSheet();
  const TTimeSheetCore& core = other.Core();
  EXPECT_EQ(grid.ColCount(), kTimeSheetColCount);
  EXPECT_EQ(grid.VRX_Columns().Count(), kTimeSheetColCount);
  EXPECT_EQ(core.F_WS_Col_Comment, tscComment);
  const Cells got = CellsOf(grid);
  ASSERT_EQ(got.size(), rows.size());
  for (size_t r = 1; r < rows.size(); ++r) {
    for (Integer c = 0; c < kTimeSheetColCount; ++c)
      EXPECT_EQ(got[r][size_t(c)], c == tscComment ? String() : rows[r][size_t(c)]) << r << "," << c;
  }

  // More fields than columns: the extra ones are dropped with no column made for them.
  ScratchDir::Write(dir / u"wide.csv", "3/4/2024 8:00:00 AM,3/4/2024 9:00:00 AM,Design,,,,,,,x,y,z,w\r\n");
  ASSERT_TRUE(Import(other, dir / u"wide.csv"));
  EXPECT_EQ(grid.ColCount(), kTimeSheetColCount);
  EXPECT_EQ(grid.VRX_Columns().Count(), kTimeSheetColCount);
  EXPECT_EQ(grid.Cells(core.F_WS_Col_Task, 1), u"Design");
  EXPECT_EQ(grid.Cells(0, 0), u"Date");
}

// A first line of the sheet's captions names the column of each field in every line that follows;
// without one, a line of as many fields as the sheet shows columns fills them in order, and any
// other line gives start, end, task and comment. Either way the sheet keeps its eleven captions.
TEST_F(SheetExchangeTest, ImportPlacesFieldsByTheHeaderOrByPosition) {
  const String nine = u"12/9/2026 9:00:00 AM", ten = u"12/9/2026 10:00:00 AM";
  const Row started{nine, ten, u"01:00:00", u"", u""};
  const Row gamma{nine, ten, u"01:00:00", u"Gamma", u""};
  const struct {
    const char* what;
    const char16_t* name;
    std::string text;
    std::vector<Row> rows;
  } cases[] = {
      {"no header: start, end and task", u"pos.csv", "12/9/2026 9:00 AM,12/9/2026 10:00 AM,Gamma", {gamma}},
      {"no header, fewer fields than the sheet",
       u"few.ssv",
       "12/9/2026 9:00 AM;12/9/2026 10:00 AM",
       {started}},
      {"no header, more fields than the sheet",
       u"wide.csv",
       "12/9/2026 9:00 AM,12/9/2026 10:00 AM,Gamma,note,x,y,z,,,,,,",
       {{nine, ten, u"01:00:00", u"Gamma", u"note"}}},
      {"no header, as many fields as the sheet shows",
       u"shown.csv",
       "12/9/2026 9:00 AM,12/9/2026 10:00 AM,,,,,,,Gamma,note",
       {{nine, ten, u"01:00:00", u"Gamma", u"note"}}},
      {"header",
       u"head.csv",
       "Start,End,Task / Group\r\n12/9/2026 9:00 AM,12/9/2026 10:00 AM,Gamma",
       {gamma}},
      {"header in another order, semicolons",
       u"order.csv",
       "Comment;Task / Group;End;Start\r\nnote;Gamma;12/9/2026 10:00 AM;12/9/2026 9:00 AM",
       {{nine, ten, u"01:00:00", u"Gamma", u"note"}}},
      {"header, tabs, lines with fewer and more fields",
       u"tabs.tsv",
       "Task / Group\tStart\tEnd\r\nGamma\t12/9/2026 9:00 AM\r\nDelta\t12/10/2026 9:00 AM\t12/10/2026 9:30 "
       "AM\tx\ty",
       {{nine, u"", u"", u"Gamma", u""},
        {u"12/10/2026 9:00:00 AM", u"12/10/2026 9:30:00 AM", u"00:30:00", u"Delta", u""}}},
      {"a part of a caption names its column",
       u"part.csv",
       "Start,End,Task\r\n12/9/2026 9:00 AM,12/9/2026 10:00 AM",
       {started}},
      {"a first line of which one field names a column is data",
       u"data.csv",
       "12/9/2026 9:00 AM,,,Comment\r\n,,,Money",
       {{nine, u"", u"", u"", u"Comment"}, {u"", u"", u"", u"", u"Money"}}},
  };
  page.UpdateShow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir::Write(dir / c.name, c.text);
    ASSERT_TRUE(Import(page, dir / c.name));
    EXPECT_EQ(CellsOf(Grid())[0], kCaptions);
    EXPECT_EQ(PeriodRows(), c.rows);
    EXPECT_EQ(Grid().ColCount(), kTimeSheetColCount);
  }
}

// Files as people and other programs write them: every task and comment ends in its column,
// whether a caption line names it (in the language shown or in English, or in the words other
// trackers use) or each line is placed by its own number of fields; every field left out, and every
// line kept whose start the sheet cannot read, is told in one message with its true reason, and a
// file without a period is refused with its true reasons.
TEST_F(SheetExchangeTest, ImportOfOtherShapesKeepsTasksAndCommentsAndTellsWhatItLeftOut) {
  const std::string line = "2026-12-01 09:00,2026-12-01 12:30,Review,Call with the client";
  // Starts and ends as the sheet shows them, whatever form the file wrote them in.
  const String start = u"12/1/2026 9:00:00 AM", end = u"12/1/2026 12:30:00 PM";
  const Row review{start, end, u"03:30:00", u"Review", u"Call with the client"};
  const Row noTask{start, end, u"03:30:00", u"", u""};
  const String noPeriods =
      u"The file holds no periods: none of its lines has a start (a date with a time of day) that the "
      u"sheet can read.";
  const std::string nbsp = "\xC2\xA0", narrowNbsp = "\xE2\x80\xAF";
  const Row german = {u"Datum",     u"Beginn",          u"Ende", u"Zeit",       u"Zeit @ Tag",
                      u"Einheiten", u"Einheiten @ Tag", u"Geld", u"Geld @ Tag", u"Aufgabe / Gruppe",
                      u"Kommentar"};
  const struct {
    const char* what;
    std::string text;
    std::vector<Row> rows;  // none: refused
    std::vector<String> told;  // or, for a refused file, what its refusal says
    bool germanShown = false;
    TFormatSettings (*settings)() = UsFormatSettings;
  } cases[] = {
      {"no caption line", line, {review}, {}},
      {"captions in small letters, a part of \"Task / Group\"",
       "start,end,task,comment\r\n" + line,
       {review},
       {}},
      {"fields the sheet has no column for",
       "Start,End,Task / Group,Comment,Client,Billable\r\n" + line + ",ACME,yes",
       {review},
       {u"\"Client\", \"Billable\": the sheet has no column of that name"}},
      {"a column the calculation fills takes no text of another program",
       "Date,Start,End,Duration,Project,Task,Description\r\n"
       "2026-12-02,2026-12-01 09:00,2026-12-01 12:30,3.5,Site,Review,Call with the client",
       {review},
       {u"\"Date\": a column the sheet works out itself",
        u"\"Duration\": the sheet has no column of that name",
        u"\"Project\": its column already took another field"}},
      {"the task's own caption beats the task's time",
       "Start,End,Task time,Task,Comment\r\n2026-12-01 09:00,2026-12-01 12:30,3.5,Review,Call with the "
       "client",
       {review},
       {u"\"Task time\": the sheet has no column of that name"}},
      {"captions with the no-break spaces of a spreadsheet",
       "Start" + nbsp + "," + nbsp + "End," + nbsp + "Task / Group" + nbsp + ",Comment\r\n" + line,
       {review},
       {}},
      {"a tracker's TSV export",
       "activity\tstart time\tend time\tduration minutes\tcategory\tdescription\ttags\r\n"
       "Review\t2026-12-01 09:00\t2026-12-01 12:30\t210\tWork\tCall with the client\tphone",
       {review},
       {u"\"duration minutes\", \"category\", \"tags\": the sheet has no column of that name"}},
      {"the group before the task",
       "Start,End,Group,Task\r\n2026-12-01 09:00,2026-12-01 12:30,Review,Design",
       {{start, end, u"03:30:00", u"Review", u""}},
       {u"\"Task\": its column already took another field"}},
      {"a caption twice",
       "Start,End,Comment,Task,comment\r\n" +
           std::string("2026-12-01 09:00,2026-12-01 12:30,Call with the client,Review,more"),
       {review},
       {u"\"comment\": its column already took another field"}},
      {"two captions over four fields",
       "Start,End\r\n" + line,
       {noTask},
       {u"field 3, field 4: beyond the fields of the caption line"}},
      {"a line of five among lines of four",
       line + "\r\n" + line + ",urgent\r\n" + line,
       {review, review, review},
       {u"field 5 of some lines: beyond the fourth field of a line without a caption line"}},
      {"five fields on every line",
       line + ",urgent\r\n" + line + ",later",
       {review, review},
       {u"field 5: beyond the fourth field of a line without a caption line"}},
      {"five fields on every line with data, an empty line between",
       line + ",urgent\r\n\r\n" + line + ",later",
       {review, review},
       {u"field 5: beyond the fourth field of a line without a caption line"}},
      {"lines whose start cannot be read, kept as rows",
       line + "\r\nsoon,2026-12-01 12:30,Review,later\r\n,x,Review,x\r\n" + line,
       {review,
        {u"soon", u"2026-12-01 12:30", u"", u"Review", u"later"},
        {u"", u"x", u"", u"Review", u"x"},
        review},
       {u"line 2, line 3: no start that the sheet can read"}},
      {"under a caption line, lines counted from the caption line",
       "Start,End,Task,Comment\r\n" + line + "\r\n1/1/1850 9:00 AM,2026-12-01 12:30,Review,old",
       {review, {u"1/1/1850 9:00 AM", u"2026-12-01 12:30", u"", u"Review", u"old"}},
       {u"line 3: no start that the sheet can read"}},
      {"a start with a date alone among periods",
       line + "\r\n12/2/2026,12/2/2026 5:00 PM,Review,\r\n" + line,
       {review, {u"12/2/2026", u"12/2/2026 5:00 PM", u"17:00:00", u"Review", u""}, review},
       {u"line 2: the start has no time of day"}},
      {"ends the sheet cannot count, and a midnight that ends the day",
       line + "\r\n2026-12-01 22:00,2026-12-01 24:00,Late\r\n2026-12-01 13:00,later,Review\r\n"
              "2026-12-01 14:00,12/1/2026,Review\r\n2026-12-01 16:00,2026-12-01 15:00,Review",
       {review,
        {u"12/1/2026 10:00:00 PM", u"12/2/2026 12:00:00 AM", u"02:00:00", u"Late", u""},
        {u"2026-12-01 13:00", u"later", u"", u"Review", u""},
        {u"2026-12-01 14:00", u"12/1/2026", u"", u"Review", u""},
        {u"2026-12-01 16:00", u"2026-12-01 15:00", u"", u"Review", u""}},
       {u"line 3: no end that the sheet can read", u"line 4: the end has no time of day",
        u"line 5: the end lies before the start"}},
      {"starts and ends between no-break spaces",
       nbsp + "2026-12-01 09:00" + narrowNbsp + "," + narrowNbsp + "2026-12-01 12:30" + nbsp +
           ",Review,Call with the client",
       {review},
       {}},
      {"a file that ends inside a quoted field",
       "Start,End,Task,Comment\r\n" + line +
           "\r\n2026-12-01 13:00,2026-12-01 14:00,Review,\"Call, then\r\nwrite",
       {review, {u"2026-12-01 13:00", u"2026-12-01 14:00", u"01:00:00", u"Review", u"Call, then\r\nwrite"}},
       {u"line 3: the file ends inside a quoted field that opens there"}},
      {"an empty line and a line of a task alone are no lines without a start",
       line + "\r\n\r\n,,Review,\r\n" + line,
       {review, {u"", u"", u"", u"Review", u""}, review},
       {}},
      {"lines of blanks or delimiters alone make no rows",
       line + "\r\n   \r\n,,,\r\n" + nbsp + ", ,\t\r\n" + line + "\r\n\r\n",
       {review, review},
       {}},
      {"no-break spaces inside starts and ends",
       "12/1/2026 9:00" + narrowNbsp + "AM,12/1/2026" + nbsp + "12:30" + narrowNbsp +
           "PM,Review,Call with the client\r\n2026-12-01" + nbsp + "09:00,2026-12-01" + nbsp +
           "12:30,Review,Call with the client",
       {review, review},
       {}},
      {"an end without a time of day on a later day keeps the file's texts",
       line + "\r\n2026-12-01 22:00,12/3/2026,Late",
       {review, {u"2026-12-01 22:00", u"12/3/2026", u"26:00:00", u"Late", u""}},
       {u"line 2: the end has no time of day"}},
      {"24:00 after dates no other time is read with",
       line + "\r\n2026-12-01 13:00,2026-12-1 24:00,Review\r\n2026-12-01 13:00,12-1 24:00,Review",
       {review,
        {u"2026-12-01 13:00", u"2026-12-1 24:00", u"", u"Review", u""},
        {u"2026-12-01 13:00", u"12-1 24:00", u"", u"Review", u""}},
       {u"line 2, line 3: no end that the sheet can read"}},
      {"a midnight past the last day the sheet holds, among good lines",
       line + "\r\n2026-12-01 13:00,12/31/9999 24:00,Review\r\n" + line,
       {review, {u"2026-12-01 13:00", u"12/31/9999 24:00", u"", u"Review", u""}, review},
       {u"line 2: no end that the sheet can read"}},
      {"the group part names the task column",
       " Group ; START\r\nReview;2026-12-01 09:00",
       {{start, u"", u"", u"Review", u""}},
       {}},
      {"English captions while German is shown", "Start,End,Task,Comment\r\n" + line, {review}, {}, true},
      {"German captions while German is shown",
       "Beginn,Ende,Gruppe,Kommentar\r\n" + line,
       {review},
       {},
       true},
      {"German and English captions mixed", "Beginn,End time,Aufgabe,Notes\r\n" + line, {review}, {}, true},
      {"totals per task",
       "\"Entwicklung\",0.00,0.00,2.50,2.50\r\n\"Test\",0.00,0.00,1.00,1.00",
       {},
       {u"The file was not imported: no start (a date with a time of day) reached the sheet",
        u"field 5: beyond the fourth field of a line without a caption line"}},
      {"minutes per task",
       "task,time (minutes)\r\nKunde A: Entwicklung,150\r\nKunde B: Test,30",
       {},
       {noPeriods}},
      {"totals per day", "Day,Hours\r\n12/1/2026,7.50\r\n12/2/2026,6.00", {}, {noPeriods}},
      {"totals per day without captions", "12/1/2026,7.50\r\n12/2/2026,6.00", {}, {noPeriods}},
      {"totals per day in ISO form", "Day,Hours\r\n2026-12-01,7.50\r\n2026-12-02,6.00", {}, {noPeriods}},
      {"periods before 1900 only",
       "1/1/1850 9:00 AM,1/1/1850 10:00 AM,Old\r\n1899-12-31 09:00,1899-12-31 10:00,Old",
       {},
       {noPeriods}},
      {"starts between no-break spaces under captions",
       "Start,End\r\n" + nbsp + "12/1/2026 9:00 AM" + nbsp + "," + nbsp + "12/1/2026 12:30 PM",
       {noTask},
       {}},
      {"totals per day in German form",
       "01.12.2026;7,50\r\n02.12.2026;6,00",
       {},
       {noPeriods},
       false,
       GermanFormatSettings},
      {"periods under a start caption the sheet lacks",
       "Begin,End,Task,Comment\r\n" + line,
       {},
       {u"\"Begin\": the sheet has no column of that name"}},
      {"periods under from and to",
       "From,To,Task,Comment\r\n" + line,
       {},
       {u"\"From\", \"To\": the sheet has no column of that name"}},
  };
  page.UpdateShow();
  TvrCollectionGridColumns& cols = Grid().VRX_Columns();
  const TScopeExit restore{[settings = LibFormatSettings()] { SetLibFormatSettings(settings); }};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLibFormatSettings(c.settings());
    for (Integer i = 0; i < cols.Count(); ++i)
      cols.GetItem(i)->ColCaption = c.germanShown ? german[size_t(i)] : kCaptions[size_t(i)];
    Grid().VRX_UpdateColCaptionsToCells();
    Fill(page);
    const std::vector<Row> before = PeriodRows();
    const size_t shown = boxes.Fake().Shown().size(), errors = host.Errors.size();
    ScratchDir::Write(dir / u"other.csv", c.text);
    const bool refused = c.rows.empty();
    EXPECT_EQ(Import(page, dir / u"other.csv"), !refused);
    EXPECT_EQ(CellsOf(Grid())[0], c.germanShown ? german : kCaptions);
    if (refused) {
      EXPECT_EQ(PeriodRows(), before);
      EXPECT_FALSE(Grid().VRX_GridChanged);
      EXPECT_EQ(host.Errors.size(), errors + 1);
      if (host.Errors.size() != errors + 1) continue;
      // The refusal's true reasons.
      for (const String& reason : c.told)
        EXPECT_NE(host.Errors.back().find(reason), String::npos) << Utf16ToUtf8(host.Errors.back());
      continue;
    }
    EXPECT_EQ(host.Errors.size(), errors);
    EXPECT_EQ(PeriodRows(), c.rows);
    EXPECT_EQ(Grid().Cells(page.Core().F_WS_Col_Date__Calc, 1), u"12/1/2026");
    if (c.told.empty()) {
      EXPECT_EQ(boxes.Fake().Shown().size(), shown);
      continue;
    }
    // One message, so that a test of many files goes on to the next one.
    EXPECT_EQ(boxes.Fake().Shown().size(), shown + 1);
    if (boxes.Fake().Shown().size() != shown + 1) continue;
    const String text = boxes.Fake().Shown().back().Text;
    for (const String& reason : c.told) EXPECT_NE(text.find(reason), String::npos) << Utf16ToUtf8(text);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), Integer(c.told.size())) << Utf16ToUtf8(text);
  }
}

// A hand-made line as wide as the project's shown columns fills them in order only when nothing
// of it lands where the calculation writes; else it gives start, end, task and comment, so that the
// calculation writes over no field of the file unseen. A value it puts where the calculation writes
// another, as the cell shows it once calculated, is told.
TEST_F(SheetExchangeTest, ALineAsWideAsTheShownColumnsPutsNoTextWhereTheCalculationWrites) {
  const String s = u"12/1/2026 9:00:00 AM", e = u"12/1/2026 10:00:00 AM";
  const std::string handMade = "2026-12-01 09:00,2026-12-01 10:00,Build,ok";
  const std::vector<TProjectSheetColumn> allButDate = {pscStart, pscEnd,     pscUsed,  pscDayUsed,
                                                       pscTime,  pscDayTime, pscMoney, pscDayMoney,
                                                       pscTask,  pscComments};
  const struct {
    const char* what;
    std::vector<TProjectSheetColumn> shown;
    std::string text;
    std::vector<Row> rows;
    String told;
  } cases[] = {
      {"start, end, time and task shown",
       {pscStart, pscEnd, pscUsed, pscTask},
       handMade,
       {{s, e, u"01:00:00", u"Build", u"ok"}},
       u""},
      {"start, end, money and comment shown",
       {pscStart, pscEnd, pscMoney, pscComments},
       handMade,
       {{s, e, u"01:00:00", u"Build", u"ok"}},
       u""},
      {"start, end, time and task shown, a length in the time",
       {pscStart, pscEnd, pscUsed, pscTask},
       "2026-12-01 09:00,2026-12-01 10:00,01:00:00,Build",
       {{s, e, u"01:00:00", u"Build", u""}},
       u""},
      {"ten shown columns, another program's ten fields",
       allButDate,
       handMade + ",ACME,yes,3.5,Work,phone,note",
       {{s, e, u"01:00:00", u"Build", u"ok"}},
       u"field 5-10: beyond the fourth field of a line without a caption line"},
      {"the start alone shown, a hidden column's caption over a start",
       {pscStart},
       "Comment\r\n6/1/2026 9:00 AM\r\n6/1/2026 11:00 AM",
       {{u"Comment", u"", u"", u"", u""},
        {u"6/1/2026 9:00:00 AM", u"", u"", u"", u""},
        {u"6/1/2026 11:00:00 AM", u"", u"", u"", u""}},
       u"line 1: no start that the sheet can read"},
      {"start, end, money and comment shown, amounts the sheet works out anew",
       {pscStart, pscEnd, pscMoney, pscComments},
       "2026-12-01 09:00,2026-12-01 10:00,12.50,ok\r\n2026-12-01 10:30,2026-12-01 12:00,99,done",
       {{s, e, u"01:00:00", u"", u"ok"},
        {u"12/1/2026 10:30:00 AM", u"12/1/2026 12:00:00 PM", u"01:30:00", u"", u"done"}},
       u"field 3: the sheet worked it out anew"},
      {"start, end, time and task shown, a length the sheet works out anew",
       {pscStart, pscEnd, pscUsed, pscTask},
       "2026-12-01 09:00,2026-12-01 10:00,03:00:00,Build",
       {{s, e, u"01:00:00", u"Build", u""}},
       u"field 3: the sheet worked it out anew"},
      {"every column shown, an amount under its caption",
       allButDate,
       "Start,End,Money,Comment\r\n2026-12-01 09:00,2026-12-01 10:00,12.50,ok",
       {{s, e, u"01:00:00", u"", u"ok"}},
       u"\"Money\": the sheet worked it out anew"},
      {"a length that a cut at midnight shortens, then one the sheet keeps",
       {pscStart, pscEnd, pscUsed, pscTask},
       "2026-12-01 22:00,2026-12-02 01:00,03:00:00,Build\r\n2026-12-02 09:00,2026-12-02 11:00,02:00:00,Test",
       {{u"12/1/2026 10:00:00 PM", u"12/1/2026 11:59:59 PM", u"02:00:00", u"Build", u""},
        {u"12/2/2026 12:00:00 AM", u"12/2/2026 1:00:00 AM", u"01:00:00", u"Build", u""},
        {u"12/2/2026 9:00:00 AM", u"12/2/2026 11:00:00 AM", u"02:00:00", u"Test", u""}},
       u"field 3 of some lines: the sheet worked it out anew"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (Integer k = 0; k < kTimeSheetColCount; ++k)
      host.ProjectOptions().SetSheets_ColVisi(
          TProjectSheetColumn(k),
          std::find(c.shown.begin(), c.shown.end(), TProjectSheetColumn(k)) != c.shown.end());
    TFrameTimeSheet sheet(host, nullptr);
    sheet.UpdateShow();
    const size_t shown = boxes.Fake().Shown().size();
    ScratchDir::Write(dir / u"hand.csv", c.text);
    ASSERT_TRUE(Import(sheet, dir / u"hand.csv"));
    EXPECT_EQ(PeriodRowsOf(sheet), c.rows);
    EXPECT_EQ(boxes.Fake().Shown().size(), shown + (c.told.empty() ? 0 : 1));
    if (!c.told.empty() && boxes.Fake().Shown().size() == shown + 1) {
      const String text = boxes.Fake().Shown().back().Text;
      EXPECT_NE(text.find(c.told), String::npos) << Utf16ToUtf8(text);
    }
  }
  EXPECT_TRUE(host.Errors.empty());
}

// A line of thousands of fields is told in a few words, captions that break lines are told on one
// line, and the box that tells either fits a small screen with its OK button.
TEST_F(SheetExchangeTest, TheMessageOfALineOfThousandsOfFieldsFitsTheScreen) {
  std::string wide =
      "2026-12-01 09:00,2026-12-01 10:00,Build,ok\r\n2026-12-02 09:00,2026-12-02 10:00,Test,ok\r\n";
  for (int i = 0; i < 2000; ++i) wide += ",x,";
  // U+2028, U+2029 and U+0085 between the letters of captions.
  std::string breaking = "Start,End";
  for (const char* separator : {"\xE2\x80\xA8", "\xE2\x80\xA9", "\xC2\x85"}) {
    breaking += ",a";
    for (int i = 0; i < 60; ++i) breaking += std::string(separator) + "b";
  }
  breaking += "\r\n2026-12-01 09:00,2026-12-01 10:00";
  String quoted = u"\"a";
  for (int i = 0; i < 19; ++i) quoted += u" b";
  quoted += u"\u2026\"";
  const struct {
    const char* what;
    std::string text;
    String told;
  } cases[] = {
      {"a line of thousands of fields", wide,
       u"Not all of the file was taken into the sheet as it stood:\r\n"
       u"field 6, field 8 and 1,996 more of some lines: beyond the fourth field of a line without a caption "
       u"line\r\n"
       u"line 3: no start that the sheet can read"},
      {"captions of line and paragraph separators", breaking,
       u"Not all of the file was taken into the sheet as it stood:\r\n" + quoted + u", " + quoted + u", " +
           quoted + u": the sheet has no column of that name"},
  };
  page.UpdateShow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t shown = boxes.Fake().Shown().size();
    ScratchDir::Write(dir / u"wide.csv", c.text);
    ASSERT_TRUE(Import(page, dir / u"wide.csv"));
    ASSERT_EQ(boxes.Fake().Shown().size(), shown + 1);
    const TMessageBox box = boxes.Fake().Shown().back();
    EXPECT_EQ(box.Text, c.told);
    TMessageBoxDialog dialog(box);
    dialog.adjustSize();
    EXPECT_LE(dialog.height(), 400);
    EXPECT_LE(dialog.width(), 800);
  }
}

// The bytes of a text as UTF-16 with its mark, low or high byte first.
std::string Utf16WithMark(const String& AText, bool ABigEndian) {
  std::string bytes = ABigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const Char c : AText) {
    const char low = char(c & 0xFF), high = char(c >> 8);
    bytes += ABigEndian ? high : low;
    bytes += ABigEndian ? low : high;
  }
  return bytes;
}

// Files as other programs and spreadsheets write them: each gives its cells under the sheet's
// own captions, with no encoding mark in any cell; a file that holds no text, or no line at all, is
// refused and the sheet stays as it was.
TEST_F(SheetExchangeTest, FilesOfOtherProgramsImportIntoTheirCells) {
  const std::string head = "Start,End,Task / Group,Comment\r\n";
  const std::string line1 = "12/1/2026 9:00 AM,12/1/2026 10:00 AM,Build,first";
  const std::string line2 = "12/2/2026 9:00 AM,12/2/2026 9:30 AM,Plan,second";
  const String unicodeText =
      u"Start\tEnd\tTask / Group\tComment\r\n12/1/2026 9:00 AM\t12/1/2026 10:00 AM\t"
      u"Build\tfirst \u263A\r\n";
  const Row row1{u"12/1/2026 9:00:00 AM", u"12/1/2026 10:00:00 AM", u"01:00:00", u"Build", u"first"};
  const Row row2{u"12/2/2026 9:00:00 AM", u"12/2/2026 9:30:00 AM", u"00:30:00", u"Plan", u"second"};
  const Row smiling{u"12/1/2026 9:00:00 AM", u"12/1/2026 10:00:00 AM", u"01:00:00", u"Build",
                    u"first \u263A"};
  auto with = [](Row ARow, String ATask, String AComment) {
    ARow[3] = std::move(ATask);
    ARow[4] = std::move(AComment);
    return ARow;
  };
  const std::vector<Row> before = {
      {u"3/4/2024 8:00:00 AM", u"3/4/2024 12:15:00 PM", u"04:15:00", u"Design", u"first"},
      {u"3/4/2024 1:00:00 PM", u"3/4/2024 5:30:00 PM", u"04:30:00", u"Review", u"second; with semicolon"},
      {u"3/5/2024 9:00:00 AM", u"3/5/2024 11:00:00 AM", u"02:00:00", u"Design", u"third"}};
  const std::string program =
      "\x7F"
      "ELF\x02\x01\x01" +
      std::string(9, '\0') + "\x02";
  const struct {
    const char* what;
    const char16_t* name;
    std::string bytes;
    std::vector<Row> rows;
    bool refused;
  } cases[] = {
      {"UTF-8 with its mark", u"mark8.csv", "\xEF\xBB\xBF" + head + line1, {row1}, false},
      {"UTF-8 without a mark",
       u"plain8.csv",
       head + line1 + " caf\xC3\xA9",
       {with(row1, u"Build", u"first caf\u00E9")},
       false},
      {"UTF-16LE with its mark, tabs (a spreadsheet's Unicode text)",
       u"unicode.txt",
       Utf16WithMark(unicodeText, false),
       {smiling},
       false},
      {"UTF-16BE with its mark", u"bigendian.tsv", Utf16WithMark(unicodeText, true), {smiling}, false},
      {"Windows-1252, semicolons",
       u"ansi.ssv",
       "Start;End;Task / Group;Comment\r\n12/1/2026 9:00 AM;12/1/2026 10:00 AM;Build;Caf\xE9 \x80 5",
       {with(row1, u"Build", u"Caf\u00E9 \u20AC 5")},
       false},
      {"a final end-of-file mark", u"eof.csv", head + line1 + "\r\n\x1A", {row1}, false},
      {"the header in other letter case, blanks around the names",
       u"case.csv",
       " start , END,task / group ,  Comment\r\n" + line1,
       {row1},
       false},
      {"a line with one field more than the header",
       u"wider.csv",
       head + line1 + ",extra\r\n" + line2,
       {row1, row2},
       false},
      {"quoted separators, doubled quotes and line breaks",
       u"quoted.csv",
       head + "12/1/2026 9:00 AM,12/1/2026 10:00 AM,\"Build, test\",\"He said \"\"fine\"\", twice\"\r\n" +
           "12/2/2026 9:00 AM,12/2/2026 9:30 AM,Plan,\"line one\nline two\"",
       {with(row1, u"Build, test", u"He said \"fine\", twice"), with(row2, u"Plan", u"line one\r\nline two")},
       false},
      {"ISO 8601 date-times with T, with and without seconds",
       u"iso.csv",
       "Start,End,Task / Group\r\n2026-12-01T09:00:00,2026-12-01T10:00,Build",
       {{u"12/1/2026 9:00:00 AM", u"12/1/2026 10:00:00 AM", u"01:00:00", u"Build", u""}},
       false},
      {"an empty file", u"empty.csv", "", before, true},
      {"an encoding mark alone", u"markonly.csv", "\xEF\xBB\xBF", before, true},
      {"a program renamed .csv", u"program.csv", program, before, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(page);
    const size_t errors = host.Errors.size();
    ScratchDir::Write(dir / c.name, c.bytes);
    EXPECT_EQ(Import(page, dir / c.name), !c.refused);
    const Cells cells = CellsOf(Grid());
    EXPECT_EQ(cells[0], kCaptions);
    EXPECT_EQ(PeriodRows(), c.rows);
    for (const auto& row : cells)
      for (const String& cell : row)
        EXPECT_EQ(cell.find_first_of(u"\uFEFF\uFFFE"), String::npos) << Utf16ToUtf8(cell);
    EXPECT_EQ(Grid().ColCount(), kTimeSheetColCount);
    // A file that changed no cell leaves the sheet unchanged, so closing it asks nothing.
    EXPECT_EQ(Grid().VRX_GridChanged, c.rows != before);
    if (c.refused) {
      ASSERT_EQ(host.Errors.size(), errors + 1);
      EXPECT_NE(host.Errors.back().find(dir / c.name), String::npos) << Utf16ToUtf8(host.Errors.back());
    } else {
      EXPECT_EQ(host.Errors.size(), errors);
    }
  }
}

TEST_F(SheetExchangeTest, AnOlderSheetFileIsReadByItsOwnVersion) {
  // The page holds a sheet of the current version; the imported file is an 8-column 1.10 one.
  GtxLoadFile(page.Core(), kFixtures + u"v233.gtx");
  ASSERT_EQ(page.Core().F_GD_VersionSaved, u"2.3.3");
  ASSERT_TRUE(Import(page, kFixtures + u"v110.gtx"));
  const TTimeSheetCore& core = page.Core();
  EXPECT_EQ(Grid().Cells(core.F_WS_Col_Start, 1), u"3/5/2010 8:15:00 AM");
  EXPECT_EQ(Grid().Cells(core.F_WS_Col_Task, 1), u"Build");
  EXPECT_EQ(Grid().Cells(core.F_WS_Col_Comment, 1), u"old comment");
  EXPECT_EQ(Grid().Cells(core.F_WS_Col_Date__Calc, 1), u"3/5/2010");
  EXPECT_EQ(core.F_GD_VersionSaved, u"2.3.3");
  EXPECT_TRUE(Grid().VRX_GridChanged);
}

TEST_F(SheetExchangeTest, AFileTheReaderRefusesLeavesTheSheetAsItWas) {
  ScratchDir::Write(dir / u"plain.xml", "just some words");
  ScratchDir::Write(dir / u"cut.gtx",
                    "<grid><metadata><rowcount>1</rowcount><colcount>1</colcount></metadata>"
                    "<rows><row><col data=\"\">a</row></rows></grid>");
  ScratchDir::Write(dir / u"wide.csv", std::string(20000, ',') + "\r\n");
  Fill(page);
  // Options that differ from the sheet's own show that they come back.
  Grid().VRX_FileOptions = gfoLoadFixedCells;
  const Cells rows = CellsOf(Grid());
  const double hours = page.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime;
  const Integer bars = host.StatusBarUpdates;
  size_t errors = 0;
  for (const char16_t* name : {u"plain.xml", u"cut.gtx", u"wide.csv", u"gone.csv", u"gone.gtx"}) {
    SCOPED_TRACE(Utf16ToUtf8(name));
    EXPECT_FALSE(Import(page, dir / name));
    ASSERT_EQ(host.Errors.size(), ++errors);
    EXPECT_EQ(CellsOf(Grid()), rows);
    EXPECT_FALSE(Grid().VRX_GridChanged);
    EXPECT_EQ(Grid().VRX_FileType, TvrGridFileType::gftXML);
    EXPECT_EQ(Grid().VRX_FileOptions, gfoLoadFixedCells);
    EXPECT_DOUBLE_EQ(page.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, hours);
  }
  EXPECT_NE(host.Errors[3].find(u"gone.csv"), String::npos);
  EXPECT_EQ(host.StatusBarUpdates, bars);
}

// --- printing --------------------------------------------------------------------------------

// A printer whose paper runs out at the second page.
class TOutOfPaperPrinter : public TImagePrinter {
 public:
  using TImagePrinter::TImagePrinter;

 protected:
  bool DoNewPage() override { throw EvrOperationNotPossible(u"out of paper"); }
};

// A printer that cannot start a job.
class TOfflinePrinter : public TImagePrinter {
 public:
  using TImagePrinter::TImagePrinter;

 protected:
  bool DoBeginDoc() override { return false; }
};

// The first row at which ANeedle lies in AHaystack (same width), -1 when nowhere.
int FindStrip(const QImage& AHaystack, const QImage& ANeedle) {
  for (int y = 0; y + ANeedle.height() <= AHaystack.height(); ++y)
    if (AHaystack.copy(0, y, ANeedle.width(), ANeedle.height()) == ANeedle) return y;
  return -1;
}

// The status bar holding ATexts as the printout would show it, alone on a page.
QImage PrintedBar(const std::vector<String>& ATexts, QSize APage) {
  TvrStatusBar bar;
  bar.resize(1, bar.sizeHint().height());
  StatusBar_AddTextPanels(bar, ATexts);
  auto printer = std::make_unique<TImagePrinter>(APage, 96);
  TImagePrinter& shown = *printer;
  test::ServiceSwap<TPrinter, SetPrinter> swap(std::move(printer));
  shown.BeginDoc();
  bar.PrintStatusBarInDoc(std::vector<bool>(ATexts.size(), true));
  shown.EndDoc();
  return shown.Pages().at(0).copy(0, 0, APage.width(), bar.height());
}

TEST_F(SheetExchangeTest, PrintsTheGridThenOnlyTheTotals) {
  Fill(page);
  // The calculation before printing fills what was typed since the last one.
  Grid().SetCells(page.Core().F_WS_Col_End, 3, u"3/5/2024 12:00:00 PM");
  Grid().VRX_SelectCellEx(page.Core().F_WS_Col_Task, 2);
  const QSize pageSize(900, 1200);
  auto printer = std::make_unique<TImagePrinter>(pageSize, 96);
  TImagePrinter& shown = *printer;
  test::ServiceSwap<TPrinter, SetPrinter> swap(std::move(printer));
  page.PrintFrame();
  EXPECT_FALSE(shown.Printing());
  ASSERT_EQ(shown.Pages().size(), 1u);
  const QImage& printed = shown.Pages()[0];
  EXPECT_DOUBLE_EQ(page.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, 11.75);

  const TTimeSheetStatusTexts texts =
      TimeSheet_StatusPanelTexts(page.WS_SumTotalsSheet().GetSumTotalsBySheet(), page.StatusView());
  ASSERT_EQ(texts[tspHours], u" Total Hours: 11:45:00 (11.75) ");
  const int totalsAt = FindStrip(printed, PrintedBar({texts.begin() + tspDays, texts.end()}, pageSize));
  // Below the grid's caption and three rows.
  EXPECT_GT(totalsAt, 4 * Grid().DefaultRowHeight());
  // Nowhere are the selection, week and weekday printed before them.
  EXPECT_EQ(FindStrip(printed, PrintedBar({texts.begin(), texts.end()}, pageSize)), -1);
  printed.save(QStringLiteral(HV_BUILD_DIR "/timesheet-printout.png"));
}

// ARows periods of an hour and a half, two a day from 1/1/2024, each of task Design with the
// comment AComment gives it.
void FillPeriods(TFrameTimeSheet& ASheet, Integer ARows,
                 const std::function<String(Integer ARow)>& AComment) {
  TvrStringGrid& grid = *ASheet.sgTimeSheet();
  const TTimeSheetCore& core = ASheet.Core();
  grid.SetRowCount(1 + ARows);
  for (Integer r = 1; r <= ARows; ++r) {
    const Integer day = (r - 1) / 2, hour = 8 + 2 * ((r - 1) % 2);
    const String date = IntToStr(1 + day / 28) + u"/" + IntToStr(1 + day % 28) + u"/2024 ";
    grid.SetCells(core.F_WS_Col_Start, r, date + IntToStr(hour) + u":00:00 AM");
    grid.SetCells(core.F_WS_Col_End, r, date + IntToStr(hour + 1) + u":30:00 AM");
    grid.SetCells(core.F_WS_Col_Task, r, u"Design");
    grid.SetCells(core.F_WS_Col_Comment, r, AComment(r));
  }
}

// A printed word's box is its font's line height; text of 7 points in the sheet's font makes a box
// this tall.
double LeastPrintedBox() {
  const QFont font = QApplication::font();
  const QFontMetricsF metrics(font);
  return 7.0 * (metrics.ascent() + metrics.descent()) / font.pixelSize();
}

// On a real printer (A4 portrait, the printer's own resolution): every visible column's caption
// on every page, the comment column included, every cell whole, the totals below the grid in the
// size of the text above them, all inside a printable margin; a sheet of one row and of many.
TEST_F(SheetExchangeTest, PrintedToAPdfEveryColumnAndTheTotalsReadBack) {
  for (const Integer rows : {1, 400}) {
    SCOPED_TRACE(rows);
    TFrameTimeSheet sheet{host, nullptr};
    TvrStringGrid& grid = *sheet.sgTimeSheet();
    FillPeriods(sheet, rows, [](Integer r) { return u"note" + IntToStr(r); });
    test::PdfPrinter pdf;
    sheet.PrintFrame();

    const int pages = pdf.Pages();
    EXPECT_EQ(pages > 1, rows > 1);
    std::vector<QString> captions;
    for (Integer c = 0; c < grid.ColCount(); ++c)
      if (grid.VRX_Columns().GetItem(c)->Visible)
        captions.push_back(QString::fromUtf16(grid.Cells(c, 0).data(), qsizetype(grid.Cells(c, 0).size())));
    ASSERT_GE(captions.size(), 5u);
    EXPECT_EQ(captions.back(), QStringLiteral("Comment"));
    for (int p = 1; p <= pages; ++p) {
      const QString text = pdf.PageText(p);
      EXPECT_FALSE(text.contains(QChar(0x2026))) << "page " << p;  // nothing shortened
      // Each caption whole in a cell of its own, in the columns' order; it may take two lines.
      EXPECT_EQ(test::FirstRowCells(pdf, p), captions) << "page " << p;
    }
    const QString all = pdf.Text();
    for (Integer r : {Integer(1), rows / 2 + 1, rows})
      EXPECT_TRUE(all.contains(QStringLiteral("note%1\n").arg(r)) ||
                  all.contains(QStringLiteral("note%1 ").arg(r)))
          << r;
    EXPECT_EQ(all.count(QStringLiteral("Design")), rows);

    // The totals: under the last row, whole, as tall as the cells' text.
    const std::vector<test::PdfPrinter::Word> words = pdf.Words(pages);
    double cellHeight = 0, totalsTop = -1, lastRow = 0;
    for (const auto& w : words) {
      if (w.Text == QStringLiteral("Design")) {
        cellHeight = w.Box.height();
        lastRow = std::max(lastRow, w.Box.bottom());
      }
      if (w.Text == QStringLiteral("Total") && totalsTop < 0) totalsTop = w.Box.top();
    }
    ASSERT_GT(cellHeight, 0);
    EXPECT_GT(totalsTop, lastRow);
    const QString last = pdf.PageText(pages);
    EXPECT_TRUE(last.contains(QStringLiteral("Total Days:")));
    EXPECT_TRUE(last.contains(QStringLiteral("Total Hours:")));
    EXPECT_TRUE(last.contains(QStringLiteral("Total Money:")));
    for (const auto& w : words) {
      EXPECT_LT(w.Box.height(), 1.5 * cellHeight) << w.Text.toStdString();
      EXPECT_GT(w.Box.height(), 0.6 * cellHeight) << w.Text.toStdString();
    }
    // The ink (grid lines included) keeps off the sheet's edges on every page.
    for (int p : {1, pages}) {
      SCOPED_TRACE(p);
      test::ExpectMargins(pdf.Render(p, 50), 50, 7);
    }
    if (rows > 1) {
      // Every page after the first was told in the status bar, which is cleared at the end.
      ASSERT_EQ(host.Progress.size(), size_t(pages));
      EXPECT_NE(host.Progress[size_t(pages - 2)].find(IntToStr(pages)), String::npos);
      EXPECT_TRUE(host.Progress.back().empty());
    } else {
      EXPECT_TRUE(host.Progress.empty());  // one page is no long work
    }
    host.Progress.clear();
  }
}

// Long comments and task texts, with long German words, on A4 at the printer's resolution, in
// both orientations: every word reads back whole, every printed line lies inside its row (neither
// the next row nor the page's end cuts it), a 90-character comment takes at most five lines, and
// no text is smaller than 7 points.
TEST_F(SheetExchangeTest, LongCommentsAndTasksPrintWholeAndReadableOnA4) {
  const String comments[] = {
      u"Abstimmungsgespräch zum Kundenportal mit Frau Weber: Freigabe aller Schnittstellen im Mai.",
      u"Kundenportal: Fehlerbehebung beim Anmelden, Rückfragen der Buchhaltung und neue Testfälle."};
  const String tasks[] = {u"Datenbankmigration sowie Qualitätssicherung für Lieferantenverwaltung",
                          u"Design"};
  ASSERT_EQ(comments[0].size(), 90u);
  ASSERT_EQ(comments[1].size(), 90u);
  const auto wordsOf = [](const String& AText) {
    return QString::fromUtf16(AText.data(), qsizetype(AText.size())).split(QChar(u' '), Qt::SkipEmptyParts);
  };
  const double leastBox = LeastPrintedBox();

  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
    TFrameTimeSheet sheet{host, nullptr};
    TvrStringGrid& grid = *sheet.sgTimeSheet();
    const TTimeSheetCore& core = sheet.Core();
    const Integer rows = 30;
    grid.SetRowCount(1 + rows);
    std::map<std::string, int> expected;
    QSet<QString> commentWords;
    for (Integer r = 1; r <= rows; ++r) {
      const String date = u"3/" + IntToStr(r) + u"/2024 ";
      const String cells[] = {date + u"10:00:00 AM", date + u"11:30:00 AM", tasks[r % 2], comments[r % 2]};
      const Integer cols[] = {core.F_WS_Col_Start, core.F_WS_Col_End, core.F_WS_Col_Task,
                              core.F_WS_Col_Comment};
      for (size_t i = 0; i < std::size(cells); ++i) {
        grid.SetCells(cols[i], r, cells[i]);
        for (const QString& w : wordsOf(cells[i])) ++expected[w.toStdString()];
      }
      ++expected[wordsOf(date).front().toStdString()];  // the date column, once calculated
      for (const QString& w : wordsOf(comments[r % 2])) commentWords.insert(w);
    }
    for (const String& task : tasks)
      for (const QString& w : wordsOf(task)) ASSERT_FALSE(commentWords.contains(w));

    const auto sizes = [&grid] {
      std::vector<int> out;
      for (Integer c = 0; c < grid.ColCount(); ++c) out.push_back(grid.ColWidths(c));
      for (Integer r = 0; r < grid.RowCount(); ++r) out.push_back(grid.RowHeights(r));
      return out;
    };
    const std::vector<int> onScreen = sizes();

    test::PdfPrinter pdf(orientation);
    sheet.PrintFrame();
    const int pages = pdf.Pages();
    ASSERT_GE(pages, 1);
    EXPECT_EQ(sizes(), onScreen);  // the paper's layout is the printing copy's alone

    std::map<std::string, int> read;
    for (const auto& w : pdf.Words())
      if (expected.count(w.Text.toStdString())) ++read[w.Text.toStdString()];
    EXPECT_EQ(read, expected);  // every word whole, none cut into pieces or lost

    const int dpi = 150;
    int commentRows = 0;
    for (int p = 1; p <= pages; ++p) {
      SCOPED_TRACE(p);
      // The table's lines: each row's box lies between two horizontal ones, each cell's between
      // two vertical ones.
      const QImage image = pdf.Render(p, dpi);
      const std::vector<int> rules = test::HorizontalRules(image);
      std::map<std::pair<int, int>, std::set<int>> commentLines;  // by row: the lines' tops
      std::map<int, std::vector<int>> cellEdges;                  // by row: its vertical lines
      double smallest = 1e9;
      std::vector<std::string> cut;
      for (const auto& w : pdf.Words(p)) {
        if (!expected.count(w.Text.toStdString())) continue;
        smallest = std::min(smallest, w.Box.height());
        const QRectF box(w.Box.topLeft() * dpi / 72, w.Box.bottomRight() * dpi / 72);
        const auto below = std::upper_bound(rules.begin(), rules.end(), int(box.top()));
        if (below == rules.begin() || below == rules.end() || *below <= box.bottom()) {
          cut.push_back(w.Text.toStdString());  // by a row's line or the page's end
          continue;
        }
        const int rowTop = *(below - 1);
        if (!cellEdges.count(rowTop)) cellEdges[rowTop] = test::VerticalRules(image, rowTop, *below);
        const std::vector<int>& edges = cellEdges[rowTop];
        if (std::any_of(edges.begin(), edges.end(),
                        [&](int x) { return x > box.left() && x < box.right(); })) {
          cut.push_back(w.Text.toStdString());  // by its column's edge
          continue;
        }
        if (commentWords.contains(w.Text)) commentLines[{rowTop, *below}].insert(int(w.Box.top() * 10));
      }
      EXPECT_GE(smallest, leastBox);
      EXPECT_EQ(cut, std::vector<std::string>{});
      for (const auto& [row, lines] : commentLines) EXPECT_LE(lines.size(), 5u) << "row at " << row.first;
      commentRows += int(commentLines.size());
    }
    EXPECT_EQ(commentRows, rows);
  }
}

// The date-times printed on one line: a date followed on its line by a time, a blank apart.
int DateTimesOnOneLine(const std::vector<test::PdfPrinter::Word>& AWords) {
  static const QRegularExpression kDate(QStringLiteral("^\\d+/\\d+/\\d{4}$"));
  static const QRegularExpression kTime(QStringLiteral("^\\d+:\\d\\d:\\d\\d$"));
  int n = 0;
  for (const auto& d : AWords) {
    if (!kDate.match(d.Text).hasMatch()) continue;
    for (const auto& t : AWords)
      if (t.Page == d.Page && kTime.match(t.Text).hasMatch() && qAbs(t.Box.top() - d.Box.top()) < 0.5 &&
          t.Box.left() > d.Box.right() && t.Box.left() - d.Box.right() < d.Box.height()) {
        ++n;
        break;
      }
  }
  return n;
}

// A sheet of 400 short periods, as the user sees it, prints on few sheets of paper: its text
// smaller rather than every date-time on two lines, never below 7 points, and once made smaller no
// larger than 8 points rather than barely smaller than the screen's. Long comments print on fewer
// sheets in landscape, where the comment column takes the room the wide page gives, than in
// portrait.
TEST_F(SheetExchangeTest, ASheetPrintsOnLittlePaperAndLongCommentsOnLessInLandscape) {
  const String longComments[] = {
      u"Abstimmungsgespräch zum Kundenportal mit Frau Weber: Freigabe aller Schnittstellen im Mai.",
      u"Kundenportal: Fehlerbehebung beim Anmelden, Rückfragen der Buchhaltung und neue Testfälle."};
  const struct {
    const char* label;
    std::function<String(Integer)> comment;
    QPageLayout::Orientation orientation;
    int mostPages;        // 0: no limit
    bool dateTimesWhole;  // every date-time on one line
  } cases[] = {
      {"short, portrait", [](Integer r) { return u"note" + IntToStr(r); }, QPageLayout::Portrait, 8, true},
      {"short, landscape", [](Integer r) { return u"note" + IntToStr(r); }, QPageLayout::Landscape, 0, true},
      {"long, portrait", [&](Integer r) { return longComments[r % 2]; }, QPageLayout::Portrait, 0, false},
      {"long, landscape", [&](Integer r) { return longComments[r % 2]; }, QPageLayout::Landscape, 0, true},
  };
  const Integer rows = 400;
  std::map<std::string, int> pages;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TFrameTimeSheet sheet{host, nullptr};
    FillPeriods(sheet, rows, c.comment);
    sheet.UpdateShow();  // as a sheet the user sees: the project's columns, sized to its texts
    test::PdfPrinter pdf(c.orientation);
    sheet.PrintFrame();
    pages[c.label] = pdf.Pages();
    if (c.mostPages > 0) {
      EXPECT_LE(pdf.Pages(), c.mostPages);
    }
    const std::vector<test::PdfPrinter::Word> words = pdf.Words();
    double smallest = 1e9;
    for (const auto& w : words) smallest = std::min(smallest, w.Box.height());
    EXPECT_GE(smallest, LeastPrintedBox());
    if (c.dateTimesWhole) {
      EXPECT_EQ(DateTimesOnOneLine(words), 2 * rows);  // every start and end
    }
  }
  EXPECT_LT(pages["long, landscape"], pages["long, portrait"]);
}

TEST_F(SheetExchangeTest, ThePrintJobEndsAlsoWhenAPageRaises) {
  Fill(page);
  Grid().SetRowCount(200);
  auto printer = std::make_unique<TOutOfPaperPrinter>(QSize(400, 300), 96);
  TImagePrinter& shown = *printer;
  test::ServiceSwap<TPrinter, SetPrinter> swap(std::move(printer));
  EXPECT_THROW(page.PrintFrame(), EvrOperationNotPossible);
  EXPECT_FALSE(shown.Printing());
}

TEST_F(SheetExchangeTest, APrinterThatCannotStartIsReported) {
  Fill(page);
  test::ServiceSwap<TPrinter, SetPrinter> swap(std::make_unique<TOfflinePrinter>(QSize(400, 300), 96));
  page.PrintFrame();
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_FALSE(Printer().Printing());
}

// --- the status bar ----------------------------------------------------------------------------

TEST_F(SheetExchangeTest, PanelsFollowTheSelection) {
  Fill(page);
  Grid().SetRowCount(5);  // a last row without a start
  Grid().VRX_SelectCellEx(page.Core().F_WS_Col_Start, 3);
  TvrStatusBar bar;
  page.UpdateStatusBarPart(bar);
  ASSERT_EQ(bar.PanelCount(), kTimeSheetStatusPanelCount);
  EXPECT_EQ(bar.Panels(tspPosition).Text, u" 3 : 2 ");
  EXPECT_EQ(bar.Panels(tspWeek).Text, u" Week: 10 ");
  EXPECT_EQ(bar.Panels(tspWeekDay).Text, u" Tuesday ");
  EXPECT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 10:45:00 (10.75) ");
  EXPECT_EQ(bar.Panels(tspMoney).Width, StatusPanel_Width(bar.fontMetrics(), bar.Panels(tspMoney).Text));

  Grid().VRX_SelectCellEx(page.Core().F_WS_Col_Task, 4);
  bar.ClearPanels();
  page.UpdateStatusBarPart(bar);
  EXPECT_EQ(bar.Panels(tspPosition).Text, u" 4 : 10 ");
  for (Integer i : {tspWeek, tspWeekDay}) {
    EXPECT_EQ(bar.Panels(i).Text, u"");
    EXPECT_EQ(bar.Panels(i).Width, 0);
  }
}

// The program's main window on a new project, its time sheet filled with two periods through
// File > Import.
class SheetInMainWindow : public RunningProgramTest {
 protected:
  // The sheet after the import.
  TFrameTimeSheet& ImportTwoPeriods() {
    auto& sheet = dynamic_cast<TFrameTimeSheet&>(*front->Flows().ActiveContentFrame());
    // A new project hides the date column, so the fields start with the start.
    ScratchDir::Write(dir / u"week.csv",
                      "3/4/2024 8:00:00 AM,3/4/2024 12:15:00 PM,,,,,,,Design,first\r\n"
                      "3/5/2024 9:00:00 AM,3/5/2024 5:30:00 PM,,,,,,,Review,second\r\n");
    dialogs.Fake().QueueChoose(dir / u"week.csv");
    EXPECT_TRUE(sheet.ImportFrameContentData());
    return sheet;
  }
};

TEST_F(SheetInMainWindow, TheStatusBarShowsTheSheetAndFollowsAnImport) {
  ASSERT_NE(front, nullptr);
  // Wide enough for every panel in its longest form.
  front->resize(1100, 420);
  TFrameTimeSheet& sheet = ImportTwoPeriods();
  sheet.sgTimeSheet()->VRX_SelectCellEx(sheet.Core().F_WS_Col_Start, 2);
  TvrStatusBar& bar = *front->stbInfo();
  // The sheet's seven panels and the window's hint panel.
  ASSERT_EQ(bar.PanelCount(), kTimeSheetStatusPanelCount + 1);
  EXPECT_EQ(bar.Panels(tspWeekDay).Text, u" Tuesday ");
  EXPECT_EQ(bar.Panels(tspDays).Text, u" Total Days: 2 ");
  EXPECT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 12:45:00 (12.75) ");
  EXPECT_EQ(bar.Panels(tspMoney).Text.substr(0, 15), u" Total Money: $");

  front->resize(1100, 420);
  front->show();
  Application_ProcessMessages();
  // A click on a cell and a key press move the selection; the panels follow.
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const QPoint at = grid.CellRect(sheet.Core().F_WS_Col_Task, 1).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &click);
  }
  EXPECT_EQ(bar.Panels(tspPosition).Text, u" 1 : 9 ");
  EXPECT_EQ(bar.Panels(tspWeekDay).Text, u" Monday ");
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&grid, &down);
  EXPECT_EQ(bar.Panels(tspPosition).Text, u" 2 : 9 ");
  EXPECT_EQ(bar.Panels(tspWeekDay).Text, u" Tuesday ");

  const QString shotFolder = QStringLiteral(HV_BUILD_DIR "/screenshots");
  QDir().mkpath(shotFolder);
  EXPECT_TRUE(bar.grab().toImage().save(shotFolder + QStringLiteral("/status-bar.png")));
  EXPECT_TRUE(front->grab().toImage().save(shotFolder + QStringLiteral("/main-window-status.png")));
}

// File > Import, opened from the keys, of a program renamed .csv: the message box names the file,
// and the sheet keeps its rows, its unchanged state and its stopped clock.
TEST_F(SheetInMainWindow, TheImportCommandRefusesAFileThatIsNoTextAndTheSheetStays) {
  ASSERT_NE(front, nullptr);
  front->show();
  Application_ProcessMessages();
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*front->Flows().ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const TTimeSheetCore& core = sheet.Core();
  grid.SetRowCount(3);
  grid.SetCells(core.F_WS_Col_Start, 1, u"3/4/2024 8:00:00 AM");
  grid.SetCells(core.F_WS_Col_End, 1, u"3/4/2024 12:15:00 PM");
  grid.SetCells(core.F_WS_Col_Comment, 1, u"kept");
  grid.SetCells(core.F_WS_Col_Start, 2, u"3/5/2024 9:00:00 AM");
  grid.SetCells(core.F_WS_Col_End, 2, u"3/5/2024 10:00:00 AM");
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet.Core());
  grid.VRX_GridChanged = false;
  std::vector<std::vector<String>> cells;
  for (Integer r = 0; r < grid.RowCount(); ++r) cells.push_back(grid.Rows(r));

  const String path = dir / u"report.csv";
  ScratchDir::Write(path, std::string("\x7F"
                                      "ELF\x02\x01\x01\0\0\0\0",
                                      11));
  dialogs.Fake().QueueChoose(path);
  front->activateWindow();
  QApplication::setActiveWindow(front);
  grid.setFocus();
  IdleNotifier().RunIdlePass();
  QTest::keyClick(&grid, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(qobject_cast<QMenuBar*>(QApplication::focusWidget()));
  QAction* import = front->menuBar()->findChild<QAction*>(QStringLiteral("MI_File_ImportFile"));
  ASSERT_NE(import, nullptr);
  ASSERT_TRUE(import->isEnabled());
  import->trigger();
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  Application_ProcessMessages();
  IdleNotifier().RunIdlePass();

  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  const String told = boxes.Fake().Shown()[0].Text;
  EXPECT_NE(told.find(u"\"" + path + u"\" holds no text"), String::npos) << Utf16ToUtf8(told);
  for (Integer r = 0; r < grid.RowCount(); ++r) EXPECT_EQ(grid.Rows(r), cells[size_t(r)]) << r;
  EXPECT_EQ(grid.RowCount(), Integer(cells.size()));
  EXPECT_FALSE(grid.VRX_GridChanged);
  EXPECT_TRUE(front->Actions().Action(faData_StartClock).Enabled());
  EXPECT_FALSE(front->Actions().Action(faData_StopClock).Enabled());
  EXPECT_FALSE(front->Actions().Action(faTray_StopClock).Enabled());
}

// A sheet is calculated for its printout: after Ctrl+P the status bar shows the totals printed,
// an hour typed since the last calculation included.
TEST_F(SheetInMainWindow, AfterPrintingTheStatusBarShowsTheTotalsPrinted) {
  ASSERT_NE(front, nullptr);
  TFrameTimeSheet& sheet = ImportTwoPeriods();
  TvrStatusBar& bar = *front->stbInfo();
  ASSERT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 12:45:00 (12.75) ");
  auto dialog = std::make_unique<TFakePrintDialogPresenter>();
  TFakePrintDialogPresenter& printDialog = *dialog;
  const test::ServiceSwap<IPrintDialogPresenter, SetPrintDialogPresenter> dialogSwap(std::move(dialog));
  const test::ServiceSwap<TPrinter, SetPrinter> printerSwap(
      std::make_unique<TImagePrinter>(QSize(900, 1200), 96));
  printDialog.QueuePrint({TPrintRange::prSelection, 1, 1});

  front->resize(1100, 420);
  front->show();
  front->activateWindow();
  QApplication::setActiveWindow(front);
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  grid.setFocus();
  Application_ProcessMessages();
  grid.SetCells(sheet.Core().F_WS_Col_End, 2, u"3/5/2024 6:30:00 PM");
  Application_ProcessMessages();
  ASSERT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 12:45:00 (12.75) ");  // not calculated yet

  QTest::keyClick(&grid, Qt::Key_P, Qt::ControlModifier);
  ASSERT_EQ(printDialog.Shown().size(), 1u);
  EXPECT_FALSE(Printer().Printing());
  EXPECT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 13:45:00 (13.75) ");
  EXPECT_EQ(bar.Panels(tspDays).Text, u" Total Days: 2 ");
}

}  // namespace
}  // namespace hv
