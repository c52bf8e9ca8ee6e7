#include "app/frame_billing.h"

#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrRichEdit.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "tests/app/overview_fixture.h"
#include "tests/support/PdfPrinter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::OverviewFixture;
using test::ScratchDir;

Int64 Ms(double AHours) { return std::llround(AHours * 3600000); }

TTasksDataRecord Task(const String& AID, double AHours, double AMoney) { return {AID, Ms(AHours), AMoney}; }

TSheetTotalsRecord Sheet(const String& AName, Word ADay, double AHours, double AMoney,
                         TTasksDataArray ATasks) {
  TSheetTotalsRecord r;
  r.Name = AName;
  r.Totals.F_WS_DateStart = EncodeDateTime(2026, 1, ADay, 8, 0, 0, 0);
  r.Totals.F_WS_DateEnd = EncodeDateTime(2026, 1, Word(ADay + 1), 9, 0, 0, 0);
  r.Totals.F_WS_TotalMs = Ms(AHours);
  r.Totals.F_WS_TotalTime = AHours;
  r.Totals.F_WS_TotalMoney = AMoney;
  r.Tasks = std::move(ATasks);
  return r;
}

// Two sheets of 10.5 and 20 hours; "Design" in both, "design" only in the second.
TSheetTotalsList TwoSheets() {
  return {Sheet(u"week.1", 5, 10.5, 105, {Task(u"Design", 6.5, 65), Task(u"Review", 4, 40)}),
          Sheet(u"week.2", 12, 20, 250, {Task(u"Design", 12, 150), Task(u"design", 8, 100)})};
}

std::string Text(const TBillingData& AData, TFrameBillingMode AMode, const TBillingLayout& ALayout = {}) {
  return Utf16ToUtf8(DrawBillingText(AData, AMode, ALayout));
}

// The lines, each followed by CR LF.
std::string Lines(std::initializer_list<const char*> ALines) {
  std::string text;
  for (const char* line : ALines) text += std::string(line) + "\r\n";
  return text;
}

// Hours and totals right-aligned under centred headings; "Design" of both sheets listed once,
// "design" apart; the rule as wide as the widest heading line (the money table).
TEST(BillingText, SumsOfTwoSheetsWithMoneyText) {
  EXPECT_EQ(Text(BuildBillingData(TwoSheets(), u" (USD) "), bmSums),
            Lines({"-------------------------------------",
                   "Sheet       Start         End   ",
                   "week.1     1/5/2026     1/6/2026",
                   "week.2    1/12/2026    1/13/2026",
                   "",
                   "-------------------------------------",
                   "Sheet     Hours    Totals",
                   "week.1    10.50     10.50",
                   "week.2    20.00     30.50",
                   "",
                   "-------------------------------------",
                   "Sheet     Money (USD)    Totals (USD)",
                   "week.1         105.00          105.00",
                   "week.2         250.00          355.00",
                   "",
                   "-------------------------------------",
                   "Task / Group    Hours    Money (USD)",
                   "design           8.00         100.00",
                   "Design          18.50         215.00",
                   "Review           4.00          40.00",
                   ""}));
}

TEST(BillingText, SumsWithoutMoneyTextAndWithoutSheets) {
  EXPECT_EQ(Text(BuildBillingData(TwoSheets(), u"  "), bmSums), Lines({"--------------------------------",
                                                                       "Sheet       Start         End   ",
                                                                       "week.1     1/5/2026     1/6/2026",
                                                                       "week.2    1/12/2026    1/13/2026",
                                                                       "",
                                                                       "--------------------------------",
                                                                       "Sheet     Hours    Totals",
                                                                       "week.1    10.50     10.50",
                                                                       "week.2    20.00     30.50",
                                                                       "",
                                                                       "--------------------------------",
                                                                       "Sheet     Money     Totals",
                                                                       "week.1    105.00    105.00",
                                                                       "week.2    250.00    355.00",
                                                                       "",
                                                                       "--------------------------------",
                                                                       "Task / Group    Hours    Money ",
                                                                       "design           8.00    100.00",
                                                                       "Design          18.50    215.00",
                                                                       "Review           4.00     40.00",
                                                                       ""}));
  // Without sheets the four tables keep their headings and rules.
  EXPECT_EQ(
      Text(BuildBillingData({}, u""), bmSums),
      Lines({"------------------------------", "Sheet    Start    End", "", "------------------------------",
             "Sheet    Hours    Totals", "", "------------------------------", "Sheet    Money    Totals", "",
             "------------------------------", "Task / Group    Hours    Money", ""}));
}

TEST(BillingText, SheetsRuledAsWideAsTheFirstBlock) {
  // The second block's date line is longer than the first block's lines; its rule is not.
  EXPECT_EQ(Text(BuildBillingData(TwoSheets(), u"(USD)"), bmSheets),
            Lines({"Sheet: week.1",
                   "Start/End : 1/5/2026 - 1/6/2026",
                   "Hours: 10.50",
                   "Money (USD): 105.00",
                   "",
                   "",
                   "Task / Group: Design",
                   "Hours: 6.50",
                   "Money (USD): 65.00",
                   "",
                   "Task / Group: Review",
                   "Hours: 4.00",
                   "Money (USD): 40.00",
                   "",
                   "-------------------------------",
                   "",
                   "Sheet: week.2",
                   "Start/End : 1/12/2026 - 1/13/2026",
                   "Hours: 20.00",
                   "Money (USD): 250.00",
                   "",
                   "",
                   "Task / Group: Design",
                   "Hours: 12.00",
                   "Money (USD): 150.00",
                   "",
                   "Task / Group: design",
                   "Hours: 8.00",
                   "Money (USD): 100.00",
                   "",
                   "-------------------------------",
                   ""}));
  EXPECT_EQ(Text(BuildBillingData({}, u"(USD)"), bmSheets), "");
}

TEST(BillingText, EmptySheetNameKeepsColumnsParallel) {
  const TBillingData d = BuildBillingData({Sheet(u"", 5, 1, 10, {}), Sheet(u"b", 12, 2, 20, {})}, u"");
  for (const TvrDynStringArray* column :
       {&d.FShownNamesStr, &d.FDatesStartStr, &d.FDatesEndStr, &d.FHoursSeparateStr, &d.FHoursCombinedStr,
        &d.FMoneySeparateStr, &d.FMoneyCombinedStr})
    EXPECT_EQ(column->size(), 3u);
  EXPECT_EQ(d.FShownNamesStr, (TvrDynStringArray{u"Sheet", u"     ", u"b    "}));
  EXPECT_EQ(d.FHoursSeparateStr, (TvrDynStringArray{u"Hours", u" 1.00", u" 2.00"}));
  EXPECT_EQ(Text(d, bmSheets).substr(0, 21), "Sheet: \r\nStart/End : ");
}

TEST(BillingText, ExportLayoutsByExtension) {
  struct Case {
    const char16_t* File;
    bool Known;
    Char Rule;
    const char16_t* Sep;
  };
  for (const Case& c : {Case{u"/x/r.TXT", true, u'-', u"    "}, Case{u"/x/r.csv", true, u' ', u","},
                        Case{u"/x/r.Ssv", true, u' ', u";"}, Case{u"/x/r.tsv", true, u' ', u"\t"},
                        Case{u"/x.csv/r", false, u'-', u"    "}, Case{u"/x/r.html", false, u'-', u"    "}}) {
    TBillingLayout layout;
    EXPECT_EQ(BillingExportLayout(c.File, layout), c.Known) << Utf16ToUtf8(c.File);
    EXPECT_EQ(layout.RuleChar, c.Rule) << Utf16ToUtf8(c.File);
    EXPECT_EQ(layout.ColSep, c.Sep) << Utf16ToUtf8(c.File);
  }
}

// A field that holds the separator, a double quote or a line break is enclosed, its quotes doubled;
// the padding stays inside the quotes.
TEST(BillingText, SeparatedFieldsAreQuoted) {
  const TBillingData d = BuildBillingData(
      {Sheet(u"w", 5, 1, 10,
             {Task(u"Design, web", 1, 10), Task(u"Say \"hi\"", 0, 0), Task(u"two\r\nlines", 0, 0)})},
      u"");
  TBillingLayout csv;
  ASSERT_TRUE(BillingExportLayout(u"r.csv", csv));
  const std::string text = Text(d, bmSums, csv);
  EXPECT_NE(text.find("\r\n\"Design, web \", 1.00,10.00\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\"Say \"\"hi\"\"    \", 0.00, 0.00\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\"two\r\nlines  \", 0.00, 0.00\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Sheet,Start"), std::string::npos);  // headings pad to the column width
  const std::string sheets = Text(d, bmSheets, csv);
  EXPECT_NE(sheets.find("\r\n\"Task / Group: Design, web\"\r\nHours: 1.00\r\n"), std::string::npos) << sheets;
}

class BillingPageTest : public OverviewFixture {
 protected:
  BillingPageTest() {
    host.ProjectOptions().SetMoneyText(u"(USD)");
    WriteSheet(u"a.gtx", {10.5});
    WriteDamaged(u"b.gtx");
    WriteSheet(u"c.gtx", {20}, u"Design");
    selection.SetText(u"a.gtx\r\nb.gtx\r\nc.gtx");
  }
  TStringList selection;
  TFrameBillingTotals page{host, nullptr, selection};
};

// A damaged sheet and one whose file is gone, between good ones, add nothing to the totals: each
// of their rows names them as not read with the reader's reason, the totals say they leave them
// out, and the rows that follow are neither shifted nor mixed with the sheet read before.
TEST_F(BillingPageTest, UnreadSheetsAreNamedWithTheirReasonsAndLeftOutOfTheTotals) {
  selection.SetText(u"a.gtx\r\nb.gtx\r\ngone.gtx\r\nc.gtx");
  page.UpdateShow();
  const TBillingData& d = page.Data();
  EXPECT_EQ(d.FShownNamesStr, (TvrDynStringArray{u"Sheet", u"a    ", u"b    ", u"gone ", u"c    "}));
  EXPECT_EQ(d.FHoursSeparateStr, (TvrDynStringArray{u"Hours", u"10.50", u"     ", u"     ", u"20.00"}));
  EXPECT_EQ(d.FHoursCombinedStr, (TvrDynStringArray{u"Totals", u" 10.50", u" 10.50", u" 10.50", u" 30.50"}));
  EXPECT_EQ(d.FTasksArr_ID_Str, (TvrDynStringArray{u"Task / Group", u"Design      ", u"Work        "}));
  const String damaged = u"Not read: The file \"b.gtx\" is not a time sheet: it holds no grid";
  const String gone = u"Not read: The file \"gone.gtx\" does not exist.";
  const String totals = page.DrawBuffer();
  for (const String& row : {u"\r\nb                                " + damaged + u"\r\n",
                            u"\r\nb                  10.50    " + damaged + u"\r\n",
                            u"\r\ngone               10.50    " + gone + u"\r\n",
                            u"\r\nb                               0.00    " + damaged + u"\r\n"})
    EXPECT_NE(totals.find(row), String::npos) << Utf16ToUtf8(row) << "\n" << Utf16ToUtf8(totals);
  EXPECT_TRUE(totals.ends_with(u"\r\nSheets not read and left out of the totals: b, gone\r\n"))
      << Utf16ToUtf8(totals);
  EXPECT_EQ(page.memContent()->Text(), totals);

  dialogs.Fake().QueueChoose(dir / u"r.csv");
  ASSERT_TRUE(page.ExportFrameContentData());
  const std::string csv = ScratchDir::Read(dir / u"r.csv");
  EXPECT_NE(csv.find("\r\nb    ,     , 10.50,\"Not read: The file \"\"b.gtx\"\" is not a time sheet: it holds no "
                     "grid\"\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\n\"Sheets not read and left out of the totals: b, gone\"\r\n"), std::string::npos) << csv;

  page.SetMode(bmSheets);
  page.UpdateShow();
  const String sheets = page.DrawBuffer();
  EXPECT_NE(sheets.find(u"\r\nSheet: b\r\n" + damaged + u"\r\n\r\n\r\n---"), String::npos) << Utf16ToUtf8(sheets);
  EXPECT_NE(sheets.find(u"\r\nSheet: gone\r\n" + gone + u"\r\n\r\n\r\n---"), String::npos);
  EXPECT_EQ(sheets.find(u"Sheets not read"), String::npos);
}

// A sheet's dates are those of its first and last dated rows, whatever rows stand around them; a
// sheet without any, and a file that cannot be read, shows no dates, never the zero day.
TEST_F(BillingPageTest, SheetsShowTheDatesOfTheirDatedRowsOrNone) {
  const String jan5 = TimeSheet_DateTimeText(EncodeDateTime(2026, 1, 5, 9, 0, 0, 0)),
               jan6 = TimeSheet_DateTimeText(EncodeDateTime(2026, 1, 6, 9, 0, 0, 0)),
               jan6end = TimeSheet_DateTimeText(EncodeDateTime(2026, 1, 6, 11, 0, 0, 0));
  WriteTyped(u"inserted.gtx", {{u"", u""}, {jan5, jan6}, {jan6, jan6end}, {u"", u""}});
  WriteTyped(u"timeonly.gtx", {{jan5, jan6}, {jan6, jan6end}, {u"9:00", u""}});
  WriteTyped(u"hours.gtx", {{jan5, jan6}, {u"10+ hours", u""}});
  WriteTyped(u"empty.gtx", {{u"", u""}});
  selection.SetText(u"inserted.gtx\r\ntimeonly.gtx\r\nhours.gtx\r\nempty.gtx\r\nb.gtx");
  page.UpdateShow();
  const TBillingData& d = page.Data();
  const String none(d.FDatesStartStr[0].size(), u' ');
  EXPECT_EQ(d.FDatesStartStr,
            (TvrDynStringArray{u" Start  ", u"1/5/2026", u"1/5/2026", u"1/5/2026", none, none}));
  EXPECT_EQ(d.FDatesEndStr,
            (TvrDynStringArray{u"  End   ", u"1/6/2026", u"1/6/2026", u"1/5/2026", none, none}));

  page.SetMode(bmSheets);
  page.UpdateShow();
  const std::string sheets = Utf16ToUtf8(page.DrawBuffer());
  EXPECT_EQ(sheets.find("1899"), std::string::npos) << sheets;
  EXPECT_NE(sheets.find("Sheet: inserted\r\nStart/End : 1/5/2026 - 1/6/2026\r\n"), std::string::npos)
      << sheets;
  EXPECT_NE(sheets.find("Sheet: hours\r\nStart/End : 1/5/2026 - 1/5/2026\r\n"), std::string::npos) << sheets;
  EXPECT_NE(sheets.find("Sheet: empty\r\nStart/End :  - \r\n"), std::string::npos) << sheets;
}

TEST_F(BillingPageTest, ExportsCsvThenTxtAsUtf8WithoutMark) {
  page.UpdateShow();
  const String csv = dir / u"r.csv", txt = dir / u"r.txt";
  dialogs.Fake().QueueChoose(csv);
  dialogs.Fake().QueueChoose(txt);
  ASSERT_TRUE(page.ExportFrameContentData());
  ASSERT_TRUE(page.ExportFrameContentData());
  const std::string csvText = ScratchDir::Read(csv), txtText = ScratchDir::Read(txt);
  EXPECT_EQ(csvText.substr(0, 27), "                           ");  // the rule is blanks
  EXPECT_NE(csvText.find("\r\nSheet,Hours,Totals\r\na    ,10.50, 10.50\r\n"),
            std::string::npos)
      << csvText;
  EXPECT_EQ(txtText, Utf16ToUtf8(page.DrawBuffer()));
  EXPECT_EQ(txtText.substr(0, 3), "---");
  EXPECT_NE(txtText.find("Sheet    Hours    Totals\r\n"), std::string::npos);
  // The dialog offered the text type; the viewer still shows the screen text.
  EXPECT_EQ(dialogs.Fake().Shown().back().DefaultExt, u".txt");
  EXPECT_EQ(page.memContent()->Text(), Utf8ToUtf16(txtText));
}

// The dialog lists the separated types; picking one and typing a bare name writes that type.
TEST_F(BillingPageTest, PickingASeparatedTypeWritesItWithoutTypingTheExtension) {
  page.UpdateShow();
  const struct {
    Integer Entry;
    const char16_t* Written;
    std::string Line;
  } cases[] = {{1, u"t1.txt", "Sheet    Hours    Totals\r\n"},
               {2, u"t2.csv", "\r\nSheet,Hours,Totals\r\n"},
               {3, u"t3.ssv", "\r\nSheet;Hours;Totals\r\n"},
               {4, u"t4.tsv", "\r\nSheet\tHours\tTotals\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    const String typed = dir / String(c.Written).substr(0, 2);
    dialogs.Fake().QueueChooseEntry(c.Entry, typed);
    ASSERT_TRUE(page.ExportFrameContentData());
    EXPECT_EQ(host.ExportFileAsDialog().FileName(), dir / c.Written);
    EXPECT_NE(ScratchDir::Read(dir / c.Written).find(c.Line), std::string::npos);
  }
  EXPECT_EQ(dialogs.Fake().Shown().back().Filter,
            u"Text file (*.txt)|*.txt|Comma separated values file (*.csv)|*.csv|"
            u"Semi colon separated values file (*.ssv)|*.ssv|Tab separated values file (*.tsv)|*.tsv");
}

TEST_F(BillingPageTest, CancelledOrFailedExportWritesNothing) {
  page.UpdateShow();
  dialogs.Fake().QueueCancel();
  EXPECT_FALSE(page.ExportFrameContentData());
  dialogs.Fake().QueueChoose(dir / u"missing/r.csv");
  EXPECT_FALSE(page.ExportFrameContentData());
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find(u"missing/r.csv\". No such file or directory"), String::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

// A sheet's hours, their running totals and the tasks' hours are the periods' exact hours rounded
// once as they are written, on the screen, sheet by sheet and in an export: three periods of 20
// minutes bill 1.00 hours, three of 40 minutes 2.00.
TEST_F(BillingPageTest, HoursAreTheSheetsExactHoursInBothModesAndTheExport) {
  WriteSheet(u"thirds.gtx", {1.0 / 3, 1.0 / 3, 1.0 / 3});
  WriteSheet(u"two-thirds.gtx", {2.0 / 3, 2.0 / 3, 2.0 / 3}, u"Design");
  selection.SetText(u"thirds.gtx\r\ntwo-thirds.gtx");
  page.UpdateShow();
  const TBillingData& d = page.Data();
  EXPECT_EQ(d.FHoursSeparateStr, (TvrDynStringArray{u"Hours", u" 1.00", u" 2.00"}));
  EXPECT_EQ(d.FHoursCombinedStr, (TvrDynStringArray{u"Totals", u"  1.00", u"  3.00"}));
  EXPECT_EQ(d.FTasksArr_Hours_Str, (TvrDynStringArray{u"Hours", u" 2.00", u" 1.00"}));  // Design, Work

  dialogs.Fake().QueueChoose(dir / u"r.csv");
  ASSERT_TRUE(page.ExportFrameContentData());
  const std::string csv = ScratchDir::Read(dir / u"r.csv");
  EXPECT_NE(csv.find("\r\nthirds    , 1.00,  1.00\r\ntwo-thirds, 2.00,  3.00\r\n"), std::string::npos) << csv;

  page.SetMode(bmSheets);
  page.UpdateShow();
  const std::string sheets = Utf16ToUtf8(page.DrawBuffer());
  for (const char* block : {"Sheet: thirds\r\nStart/End : 1/5/2026 - 1/7/2026\r\nHours: 1.00\r\n",
                            "Task / Group: Work\r\nHours: 1.00\r\n",
                            "Sheet: two-thirds\r\nStart/End : 1/5/2026 - 1/7/2026\r\nHours: 2.00\r\n",
                            "Task / Group: Design\r\nHours: 2.00\r\n"})
    EXPECT_NE(sheets.find(block), std::string::npos) << block << "\n" << sheets;
}

// On a real printer the report prints as the viewer shows it (edits included): every word, in
// order, in the viewer's 12 points, inside a printable margin.
TEST_F(BillingPageTest, PrintedToAPdfTheReportReadsBackWhole) {
  page.UpdateShow();
  page.memContent()->SetText(page.memContent()->Text() + u"\r\nEdited by hand");
  test::PdfPrinter pdf;
  page.PrintFrame();
  const QString shown =
      QString::fromUtf16(page.memContent()->Text().data(), qsizetype(page.memContent()->Text().size()));
  // In the order of the lines on the paper: a column with an empty cell (a sheet without dates)
  // is otherwise read as a block of its own.
  std::vector<test::PdfPrinter::Word> words = pdf.Words();
  std::stable_sort(words.begin(), words.end(), [](const auto& A, const auto& B) {
    const auto place = [](const auto& W) {
      return std::make_tuple(W.Page, std::lround(W.Box.top()), W.Box.left());
    };
    return place(A) < place(B);
  });
  QStringList read;
  for (const auto& w : words) {
    read << w.Text;
    EXPECT_GE(w.Box.left(), 20.0) << w.Text.toStdString();
    EXPECT_LE(w.Box.right(), 595.0 - 20.0) << w.Text.toStdString();
    EXPECT_GE(w.Box.top(), 20.0) << w.Text.toStdString();
    EXPECT_GT(w.Box.height(), 10.0) << w.Text.toStdString();
    EXPECT_LT(w.Box.height(), 18.0) << w.Text.toStdString();
  }
  EXPECT_EQ(read, shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
  EXPECT_TRUE(read.contains(QStringLiteral("hand")));
}

// The report's printed lines page by page, blank ones left out, printed as the print command does:
// framed by a heading on the first sheet of paper and a foot on every one (both left out here).
std::vector<QStringList> PrintedPages(TFrameBillingTotals& APage, QPageLayout::Orientation AOrientation) {
  test::PdfPrinter pdf(AOrientation);
  TPrintedPageFrame frame;
  frame.Heading = {u"Billing report", u"Project: work"};
  frame.Foot = [](Integer ANumber, Integer ACount) {
    return u"Foot " + IntToStr(ANumber) + u" of " + IntToStr(ACount);
  };
  Printer_PrintFramed(frame, [&APage] { APage.PrintFrame(); });
  std::vector<QStringList> pages;
  const QStringList sheets = pdf.Text().split(u'\f');
  for (qsizetype p = 0; p + 1 < sheets.size(); ++p) {  // the text ends with a form feed
    QStringList lines;
    for (QString line : sheets[p].split(u'\n')) {
      line = line.trimmed();
      if (!line.isEmpty() && !line.startsWith(QStringLiteral("Foot ")) &&
          line != QStringLiteral("Billing report") && line != QStringLiteral("Project: work"))
        lines << line;
    }
    pages.push_back(lines);
  }
  return pages;
}

// Every total over sheets and tasks is the exact time of their periods, rounded once: 14:14:42 and
// 7:00:00 run to 21.25 (21.245 hours), 0:36:00 and 0:04:30 to 0.68 (0.675), though the sheets'
// own lines show 14.25 and 7.00, 0.60 and 0.08. Alike on screen, in both modes, in the CSV, on
// paper and in the German number form.
TEST_F(BillingPageTest, TotalsOverSheetsAreTheirExactTimeRoundedOnce) {
  struct Case {
    const char* label;
    const char16_t* firstName;
    const char16_t* secondName;
    double first, second;  // each sheet's one period, in hours, both on the task "Work"
    const char16_t* firstHours;
    const char16_t* secondHours;
    const char16_t* total;
    const char16_t* germanTotal;
  };
  const Case cases[] = {
      {"week49 14:14:42 and week50 7:00:00", u"week49", u"week50", 14.245, 7, u"14.25", u"7.00", u"21.25",
       u"21,25"},
      {"0:36:00 and 0:04:30", u"design", u"review", 0.6, 0.075, u"0.60", u"0.08", u"0.68", u"0,68"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const String second(c.secondName);
    WriteSheet(String(c.firstName) + u".gtx", {c.first});
    WriteSheet(second + u".gtx", {c.second});
    selection.SetText(String(c.firstName) + u".gtx\r\n" + second + u".gtx");
    page.SetMode(bmSums);
    page.UpdateShow();
    const TBillingData& d = page.Data();
    const auto trimmed = [](TvrDynStringArray AColumn) {
      for (String& text : AColumn) text = TrimStr(text);
      return AColumn;
    };
    EXPECT_EQ(trimmed(d.FHoursSeparateStr), (TvrDynStringArray{u"Hours", c.firstHours, c.secondHours}));
    EXPECT_EQ(trimmed(d.FHoursCombinedStr), (TvrDynStringArray{u"Totals", c.firstHours, c.total}));
    EXPECT_EQ(trimmed(d.FTasksArr_Hours_Str), (TvrDynStringArray{u"Hours", c.total}));
    const String screen = page.DrawBuffer();
    EXPECT_NE(screen.find(d.FShownNamesStr[2] + u"    " + d.FHoursSeparateStr[2] + u"    " +
                          d.FHoursCombinedStr[2] + u"\r\n"),
              String::npos)
        << Utf16ToUtf8(screen);

    dialogs.Fake().QueueChoose(dir / u"r.csv");
    ASSERT_TRUE(page.ExportFrameContentData());
    const std::string csv = ScratchDir::Read(dir / u"r.csv");
    EXPECT_NE(csv.find(Utf16ToUtf8(u"\r\n" + d.FShownNamesStr[2] + u"," + d.FHoursSeparateStr[2] + u"," +
                                   d.FHoursCombinedStr[2] + u"\r\n")),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find(Utf16ToUtf8(u"\r\nWork        ," + d.FTasksArr_Hours_Str[1] + u",")),
              std::string::npos)
        << csv;

    const QRegularExpression printedRow(
        QStringLiteral("^%1\\s+%2\\s+%3$")
            .arg(QString::fromStdU16String(second),
                 QRegularExpression::escape(QString::fromStdU16String(c.secondHours)),
                 QRegularExpression::escape(QString::fromStdU16String(c.total))));
    bool printed = false;
    for (const QStringList& lines : PrintedPages(page, QPageLayout::Portrait))
      for (const QString& line : lines) printed = printed || printedRow.match(line).hasMatch();
    EXPECT_TRUE(printed) << printedRow.pattern().toStdString();

    page.SetMode(bmSheets);
    page.UpdateShow();
    EXPECT_NE(page.DrawBuffer().find(u"Sheet: " + second + u"\r\nStart/End : 1/5/2026 - 1/5/2026\r\nHours: " +
                                     String(c.secondHours) + u"\r\n"),
              String::npos)
        << Utf16ToUtf8(page.DrawBuffer());

    SetLibFormatSettings(GermanFormatSettings());
    page.SetMode(bmSums);
    page.UpdateShow();
    SetLibFormatSettings(UsFormatSettings());
    EXPECT_EQ(TrimStr(page.Data().FHoursCombinedStr[2]), c.germanTotal);
    EXPECT_EQ(TrimStr(page.Data().FTasksArr_Hours_Str[1]), c.germanTotal);
  }
}

bool IsRule(const QString& ALine) { return !ALine.isEmpty() && ALine.count(u'-') == ALine.size(); }

// Fourteen weeks with one to four tasks each, the third not read.
TSheetTotalsList Weeks() {
  TSheetTotalsList sheets;
  for (Word w = 1; w <= 14; ++w) {
    TTasksDataArray tasks;
    for (Integer t = 1; t <= w % 4 + 1; ++t)
      tasks.push_back(Task(u"Task " + IntToStr(w) + u"." + IntToStr(t), 2.5, 25));
    sheets.push_back(Sheet(u"week" + IntToStr(w + 10), w, 2.5 * double(tasks.size()), 25, tasks));
  }
  sheets[2].ReadError = u"The file \"week13.gtx\" is not a time sheet: it holds no grid";
  sheets[2].Tasks.clear();
  return sheets;
}

// Printed sheet by sheet, in portrait and in landscape, no page ends with the heading of a sheet or
// of a task, and a sheet's block that goes on on the next page begins it with "Sheet: " and the
// sheet's name again: a page begins with a new sheet's block only after the last one's rule.
TEST_F(BillingPageTest, PrintedSheetsNameTheirSheetOnEveryPageAndNoHeadingEndsOne) {
  page.SetMode(bmSheets);
  page.memContent()->SetText(DrawBillingText(BuildBillingData(Weeks(), u""), bmSheets, kBillingScreenLayout));
  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
    const std::vector<QStringList> pages = PrintedPages(page, orientation);
    ASSERT_GE(pages.size(), 3u);
    QString block;  // the heading of the sheet whose block the lines so far belong to
    for (size_t p = 0; p < pages.size(); ++p) {
      const QStringList& lines = pages[p];
      ASSERT_FALSE(lines.isEmpty());
      EXPECT_FALSE(lines.back().startsWith(QStringLiteral("Sheet: ")) ||
                   lines.back().startsWith(QStringLiteral("Task / Group: ")))
          << "page " << p + 1 << " ends with " << lines.back().toStdString();
      if (p > 0 && !IsRule(lines.front())) {
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Sheet: ")))
            << "page " << p + 1 << " begins with " << lines.front().toStdString();
        if (lines.front() != block) {
          EXPECT_TRUE(IsRule(pages[p - 1].back())) << "page " << p + 1;
        }
      }
      for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("Sheet: "))) block = line;
    }
    EXPECT_EQ(block, QStringLiteral("Sheet: week24"));
  }
}

// Printed as totals, the line on sheets not read stays on the page of the last row of the table
// above it, also where that table would just fill its page; no page ends with a rule or with the
// column headings below one.
TEST_F(BillingPageTest, PrintedTotalsKeepTheLineOnSheetsNotReadWithItsTable) {
  page.SetMode(bmSums);
  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
    TSheetTotalsList sheets = {Sheet(u"week11", 5, 150, 1500, {}), Sheet(u"week12", 12, 0, 0, {})};
    sheets[1].ReadError = u"The file \"week12.gtx\" does not exist.";
    const auto print = [&](Integer ATasks) {
      sheets[0].Tasks.clear();
      for (Integer t = 1; t <= ATasks; ++t)
        sheets[0].Tasks.push_back(Task(u"t" + IntToStr(1000 + t).substr(1), 1, 10));
      page.memContent()->SetText(
          DrawBillingText(BuildBillingData(sheets, u""), bmSums, kBillingScreenLayout));
      return PrintedPages(page, orientation);
    };
    // The tasks' table runs on past the first page; cut where that page ends, it fills it.
    std::vector<QStringList> pages = print(150);
    ASSERT_GE(pages.size(), 2u);
    const QString lastOnPage1 = pages[0].back().section(u' ', 0, 0);
    ASSERT_TRUE(lastOnPage1.startsWith(u't')) << lastOnPage1.toStdString();
    pages = print(lastOnPage1.mid(1).toInt());
    const QString note = QStringLiteral("Sheets not read and left out of the totals: week12");
    const QStringList& last = pages.back();
    ASSERT_EQ(last.back(), note);
    EXPECT_TRUE(last.size() >= 2 && last[last.size() - 2].startsWith(u't')) << last.join(u'|').toStdString();
    for (size_t p = 0; p + 1 < pages.size(); ++p) {
      const QStringList& lines = pages[p];
      const bool heading = lines.size() >= 2 && IsRule(lines[lines.size() - 2]);
      EXPECT_FALSE(IsRule(lines.back()) || heading)
          << "page " << p + 1 << " ends with " << lines.back().toStdString();
    }
  }
}

// Printed as totals, no page ends with a table's rule or with the column headings below it, for
// every count of sheets from one to fourteen in both orientations (in landscape, nine sheets bring
// a rule to the foot of the first page).
TEST_F(BillingPageTest, PrintedTotalsBeginEveryTableOnThePageOfItsFirstRow) {
  page.SetMode(bmSums);
  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    for (Word count = 1; count <= 14; ++count) {
      SCOPED_TRACE(std::string(orientation == QPageLayout::Portrait ? "portrait, " : "landscape, ") +
                   std::to_string(count) + " sheets");
      TSheetTotalsList sheets;
      for (Word w = 1; w <= count; ++w)
        sheets.push_back(
            Sheet(u"week" + IntToStr(w + 10), w, 2.5, 25, {Task(u"Task " + IntToStr(w), 2.5, 25)}));
      page.memContent()->SetText(
          DrawBillingText(BuildBillingData(sheets, u""), bmSums, kBillingScreenLayout));
      const std::vector<QStringList> pages = PrintedPages(page, orientation);
      for (size_t p = 0; p + 1 < pages.size(); ++p) {
        const QStringList& lines = pages[p];
        ASSERT_FALSE(lines.isEmpty());
        const bool heading = lines.size() >= 2 && IsRule(lines[lines.size() - 2]);
        EXPECT_FALSE(IsRule(lines.back()) || heading)
            << "page " << p + 1 << " ends with " << lines.back().toStdString();
      }
    }
  }
}

// Printed in portrait, a sheet's row that says why the sheet was not read wraps under its own
// column, the reason's, not at the left margin under the sheets' names.
TEST_F(BillingPageTest, APrintedReasonForASheetNotReadWrapsUnderItsOwnColumn) {
  TSheetTotalsList sheets = {Sheet(u"2026 week 11 design", 5, 10, 100, {Task(u"Work", 10, 100)}),
                             Sheet(u"2026 week 12 review", 12, 0, 0, {})};
  sheets[1].Totals = TSumTotals();
  sheets[1].ReadError = u"The file \"2026 week 12 review.gtx\" is not a time sheet: it holds no grid";
  page.SetMode(bmSums);
  page.memContent()->SetText(
      DrawBillingText(BuildBillingData(sheets, u"(USD)"), bmSums, kBillingScreenLayout));
  test::PdfPrinter pdf;
  page.PrintFrame();
  // The printed lines, each as its words from left to right.
  std::vector<test::PdfPrinter::Word> words = pdf.Words();
  std::stable_sort(words.begin(), words.end(), [](const auto& A, const auto& B) {
    return std::make_tuple(A.Page, std::lround(A.Box.top()), A.Box.left()) <
           std::make_tuple(B.Page, std::lround(B.Box.top()), B.Box.left());
  });
  std::vector<std::vector<test::PdfPrinter::Word>> lines;
  for (const auto& w : words) {
    if (lines.empty() || lines.back().front().Page != w.Page ||
        std::lround(lines.back().front().Box.top()) != std::lround(w.Box.top()))
      lines.emplace_back();
    lines.back().push_back(w);
  }
  const auto joined = [](const std::vector<test::PdfPrinter::Word>& ALine) {
    QStringList texts;
    for (const auto& w : ALine) texts << w.Text;
    return texts.join(u' ').toStdString();
  };
  Integer reasons = 0, wrapped = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const auto& line = lines[i];
    for (size_t k = 0; k + 1 < line.size(); ++k) {
      if (line[k].Text != QStringLiteral("Not") || line[k + 1].Text != QStringLiteral("read:")) continue;
      ++reasons;
      SCOPED_TRACE(joined(line));
      // The reason stands after the row's figures; a row that fits the page has nothing to wrap.
      EXPECT_GT(k, 0u);
      if (line.back().Text == QStringLiteral("grid")) continue;
      ++wrapped;
      const auto& next = lines[i + 1];
      EXPECT_TRUE(next.back().Text == QStringLiteral("grid")) << joined(next);
      EXPECT_NEAR(next.front().Box.left(), line[k].Box.left(), 1.0) << joined(next);
    }
  }
  EXPECT_EQ(reasons, 3);  // in the tables of dates, hours and money
  EXPECT_GE(wrapped, 1);
}

// The viewer is fixed-pitch and editable; keys and edits refresh the window's actions and status
// bar, whose panel shows the caret's place.
TEST_F(BillingPageTest, ViewerCaretPanelAndKeys) {
  page.resize(600, 400);
  page.show();
  page.UpdateShow();
  const QFontMetrics metrics(page.memContent()->font());
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
            metrics.horizontalAdvance(QStringLiteral("WWWW")));
  EXPECT_EQ(page.memContent()->font().pointSize(), 12);
  EXPECT_EQ(page.CaretPanelText(), u" 1 : 1 ");
  EXPECT_TRUE(page.grab().save(QStringLiteral(HV_BUILD_DIR "/overview-billing-totals.png")));
  const Integer before = host.ConfigActionsCalls;
  page.memContent()->setFocus();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(page.memContent(), &down);
  QApplication::sendEvent(page.memContent(), &right);
  EXPECT_EQ(page.CaretPanelText(), u" 2 : 2 ");
  EXPECT_EQ(host.ConfigActionsCalls, before + 2);
  TvrStatusBar bar;
  page.UpdateStatusBarPart(bar);
  ASSERT_EQ(bar.PanelCount(), 1);
  EXPECT_EQ(bar.Panels(0).Text, u" 2 : 2 ");
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(page.memContent(), &typed);
  EXPECT_EQ(host.ConfigActionsCalls, before + 4);  // the key and the change
  EXPECT_NE(page.memContent()->Text(), page.DrawBuffer());
}

}  // namespace
}  // namespace hv
