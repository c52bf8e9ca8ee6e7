/*
 * Tests the project overview page. They cover the free functions that turn the remembered From and
 * To sheet names into an index range over the current sheet list and copy that range into a
 * selection, and the TFrameOverview page with its range row, tabs and sub-pages. They also cover
 * its place in the project flows and in the running main window. The OverviewTest fixture
 * registers three sheets, a.gtx to c.gtx; the flow tests load projects written into a scratch
 * folder; the window tests build the whole module with fake folders and clock. Clicks are sent as
 * mouse events, so the page reacts as it would to a person.
 */
#include "app/frame_overview.h"

#include "app/frame_statistics.h"
#include "app/front_flows.h"
#include "app/front_form.h"
#include "app/frame_timesheet.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "base/UvrIniFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrComponents.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"
#include "platform/ui/TabControl.h"
#include "tests/app/overview_fixture.h"
#include "tests/app/program_fixture.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ServiceSwap.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::OverviewFixture;
using test::StringsOf;

// OverviewRange takes the current list, the list shown when the ends were chosen, and the From and
// To texts. Empty or unknown names give the first and last index. When To lies before From, From
// moves to To: From c.gtx (2) and To b.gtx (1) give {1, 1}.
TEST(OverviewRangeTest, FallbacksAndClamping) {
  struct Case {
    const char* Label;
    const char16_t* From;
    const char16_t* To;
    TOverviewRange Range;
  };
  // Three names, one a line, as the overview's lists hold them.
  TStringList all;
  all.SetText(u"a.gtx\r\nb.gtx\r\nc.gtx");
  for (const Case& c : {Case{"empty texts: first and last", u"", u"", {0, 2}},
                        Case{"names of no file: first and last", u"gone.gtx", u"also.gtx", {0, 2}},
                        Case{"a range", u"b.gtx", u"c.gtx", {1, 2}},
                        Case{"To before From: From follows", u"c.gtx", u"b.gtx", {1, 1}},
                        Case{"To before From at the start", u"b.gtx", u"a.gtx", {0, 0}}}) {
    // Each case runs once with no earlier list and once with the same list shown before. Both must
    // agree, so the earlier list only matters when it differs from the current one.
    EXPECT_EQ(OverviewRange(all, TStringList(), c.From, c.To), c.Range) << c.Label;
    EXPECT_EQ(OverviewRange(all, all, c.From, c.To), c.Range) << c.Label << ", the same files shown before";
  }
  // An empty current list gives {-1, -1} even when both names are given.
  EXPECT_EQ(OverviewRange(TStringList(), all, u"a.gtx", u"c.gtx"), (TOverviewRange{-1, -1}));

  TStringList selection;
  // OverviewSelection copies the entries from From to To inclusive.
  OverviewSelection(all, {1, 2}, selection);
  EXPECT_EQ(StringsOf(selection), (std::vector<String>{u"b.gtx", u"c.gtx"}));
  // The second call leaves only b.gtx, so the selection is emptied before it is filled.
  OverviewSelection(all, {1, 1}, selection);
  EXPECT_EQ(StringsOf(selection), (std::vector<String>{u"b.gtx"}));
  // The empty range over an empty list yields an empty selection.
  OverviewSelection(TStringList(), {-1, -1}, selection);
  EXPECT_EQ(selection.Count(), 0);
}

// Sheets that come or go: a From on the first sheet shown and a To on the last one stay on the first
// and the last sheet; an end the person moved inward keeps its sheet.
TEST(OverviewRangeTest, EndsOnTheFirstAndLastSheetFollowNewAndRemovedSheets) {
  // Shown is the list in place when From and To were chosen; Now is the list at the time of the
  // call.
  struct Case {
    const char* Label;
    const char16_t* Shown;
    const char16_t* Now;
    const char16_t* From;
    const char16_t* To;
    TOverviewRange Range;
  };
  // The lists are written with blanks for short; the overview's hold one file a line.
  const auto lines = [](const char16_t* AText) { return ReplaceInStr(AText, u" ", u"\r\n", rfReplaceAll); };
  // An end follows the list's edge only if it sat on the first or last shown sheet. In "To
  // narrowed, a sheet added", To w48 was not the last, so it stays at index 1 while w50 joins.
  for (const Case& c : {
           Case{"a sheet added after the last", u"w47 w48 w49", u"w47 w48 w49 w50", u"w47", u"w49", {0, 3}},
           Case{"a sheet added before the first", u"w47 w48 w49", u"w46 w47 w48 w49", u"w47", u"w49", {0, 3}},
           Case{"sheets made one after another", u"w01", u"w01 w02", u"w01", u"w01", {0, 1}},
           Case{"the first sheet made", u"", u"w01", u"", u"", {0, 0}},
           Case{"the last sheet removed", u"w47 w48 w49", u"w47 w48", u"w47", u"w49", {0, 1}},
           Case{"a sheet inside removed", u"w47 w48 w49", u"w47 w49", u"w47", u"w49", {0, 1}},
           Case{"the first sheet removed", u"w47 w48 w49 w50", u"w48 w49 w50", u"w47", u"w50", {0, 2}},
           Case{"To narrowed, a sheet added", u"w47 w48 w49", u"w47 w48 w49 w50", u"w47", u"w48", {0, 1}},
           Case{"From narrowed, one before", u"w47 w48 w49", u"w46 w47 w48 w49", u"w48", u"w49", {2, 3}},
           Case{"both narrowed", u"w47 w48 w49 w50", u"w46 w47 w48 w49 w50 w51", u"w48", u"w49", {2, 3}},
           Case{"narrowed, one outside removed", u"w47 w48 w49 w50", u"w48 w49 w50", u"w48", u"w49", {0, 1}},
       }) {
    // Both lists are built from the blank-separated texts, one name a line.
    TStringList now, shown;
    now.SetText(lines(c.Now));
    shown.SetText(lines(c.Shown));
    EXPECT_EQ(OverviewRange(now, shown, c.From, c.To), c.Range) << c.Label;
  }
}

class OverviewTest : public OverviewFixture {
 protected:
  // Each of the three sheets is written to disk and also added to the project's sheet files, so
  // the overview finds them in that order.
  OverviewTest() {
    for (const char16_t* name : {u"a.gtx", u"b.gtx", u"c.gtx"}) {
      WriteSheet(name, {8});
      host.ProjectOptions().ProjectSheetFiles().Add(name);
    }
  }
  // Press and release go straight to the button through sendEvent, so the click completes without
  // an event loop. The release carries no buttons held, as after a real release.
  static void Click(QPushButton* AButton) {
    const QPointF at(AButton->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, AButton->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, AButton->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AButton, &press);
    QApplication::sendEvent(AButton, &release);
  }
  // The tab is clicked at the centre of its rectangle, with the TOverviewTab value used as the tab
  // index. The closing assertion fails here if the click did not switch the tab.
  static void ClickTab(TFrameOverview& AOverview, TOverviewTab ATab) {
    QTabBar* bar = AOverview.pgMain()->tabBar();
    const QPointF at(bar->tabRect(ATab).center());
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &release);
    ASSERT_EQ(AOverview.ActiveTab(), ATab);
  }
  // A size and a shown state let the sub-pages lay out and become visible, which later checks
  // depend on.
  void Show(TFrameOverview& AOverview) {
    AOverview.resize(900, 600);
    AOverview.show();
  }
};

// A new overview opens on the project data tab with the full range, so all three sheets are
// selected.
TEST_F(OverviewTest, ToBeforeFromSelectsOneSheetAndUnknownNamesFallBack) {
  TFrameOverview overview(host, nullptr);
  Show(overview);
  EXPECT_EQ(overview.RepresentGUI().ShownTitle, u"Overview");
  EXPECT_EQ(overview.ActiveTab(), otProjectData);
  EXPECT_EQ(overview.cbFrom()->Text(), u"a.gtx");
  EXPECT_EQ(overview.cbTo()->Text(), u"c.gtx");
  EXPECT_EQ(overview.StatSelectedFiles().Count(), 3);

  // From b.gtx (1) and To a.gtx (0) put To before From, so Update moves From to a.gtx: the range
  // becomes {0, 0}.
  overview.cbFrom()->SetItemIndex(1);
  overview.cbTo()->SetItemIndex(0);
  Click(overview.btnUpdate());
  EXPECT_EQ(overview.cbFrom()->Text(), u"a.gtx");
  EXPECT_EQ(overview.cbTo()->Text(), u"a.gtx");
  EXPECT_EQ(StringsOf(overview.StatSelectedFiles()), (std::vector<String>{u"a.gtx"}));

  // Names typed that match no file (the file was deleted) fall back to the first and last sheet.
  overview.cbFrom()->SetText(u"deleted.gtx");
  overview.cbTo()->SetText(u"deleted.gtx");
  // Both names match no file, so Update falls back to the first and last sheet.
  Click(overview.btnUpdate());
  EXPECT_EQ(overview.cbFrom()->Text(), u"a.gtx");
  EXPECT_EQ(overview.cbTo()->Text(), u"c.gtx");
  EXPECT_EQ(overview.StatSelectedFiles().Count(), 3);
}

// Without any sheets the combo texts are empty and the chart's first series gets no points. The
// tab is set in code, with no window shown.
TEST_F(OverviewTest, NoSheetsGiveEmptyTextsAndSelection) {
  host.ProjectOptions().ProjectSheetFiles().Clear();
  TFrameOverview overview(host, nullptr);
  overview.SetActiveTab(otGeneralTimeTotals);
  EXPECT_EQ(overview.cbFrom()->Text(), u"");
  EXPECT_EQ(overview.cbTo()->Text(), u"");
  EXPECT_EQ(overview.StatSelectedFiles().Count(), 0);
  auto* chart = dynamic_cast<TFrameStatisticsChart*>(overview.ActiveSubFrame());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Series(0)->count(), 0);
}

// One sub-page at a time: the billing object serves both billing tabs, a chart replaces it.
TEST_F(OverviewTest, TabsMakeOneSubPageAtATime) {
  using CT = TvrlDFT_ProjectFile_ContentType;
  // The project data sub-page offers no export, and the export call reports failure.
  TFrameOverview overview(host, nullptr);
  Show(overview);
  EXPECT_NE(dynamic_cast<TFrameProjectData*>(overview.ActiveSubFrame()), nullptr);
  EXPECT_FALSE(overview.CanExportFrameContentData());
  EXPECT_FALSE(overview.ExportFrameContentData());

  // The billing totals tab creates the billing object in sums mode, with a text that opens with a
  // dashed rule; only now can the overview export.
  ClickTab(overview, otBillingTotals);
  auto* billing = dynamic_cast<TFrameBillingTotals*>(overview.ActiveSubFrame());
  ASSERT_NE(billing, nullptr);
  // The QPointer turns null when the billing object is deleted, which the chart tab is expected to
  // do.
  QPointer<QWidget> billingAlive(billing);
  EXPECT_EQ(billing->Mode(), bmSums);
  EXPECT_EQ(billing->ProjectFileData().ContentType, CT::ctBillingTextTotals);
  EXPECT_EQ(billing->DrawBuffer().substr(0, 3), u"---");
  EXPECT_TRUE(billing->isVisible());
  EXPECT_TRUE(overview.CanExportFrameContentData());

  // The sheets tab reuses the same object. It switches its mode and content type, and moves it
  // onto that tab's page widget.
  ClickTab(overview, otBillingSheets);
  EXPECT_EQ(overview.ActiveSubFrame(), billing);
  EXPECT_EQ(billing->Mode(), bmSheets);
  EXPECT_EQ(billing->ProjectFileData().ContentType, CT::ctBillingTextSheets);
  EXPECT_EQ(billing->DrawBuffer().substr(0, 9), u"Sheet: a\r");
  EXPECT_EQ(billing->parentWidget(), overview.pgMain()->widget(otBillingSheets));

  // A chart tab deletes the billing object and leaves exactly one sub-page child.
  ClickTab(overview, otAverageTimeDay);
  EXPECT_TRUE(billingAlive.isNull());
  EXPECT_NE(dynamic_cast<TFrameStatisticsAverageTimeDay*>(overview.ActiveSubFrame()), nullptr);
  EXPECT_EQ(overview.findChildren<TFrameAncestor*>().size(), 1);
}

// The billing tabs show no date for a sheet without a dated row or a file that cannot be read,
// and a sheet's first dated row for one whose first row is empty: never the zero day.
TEST_F(OverviewTest, BillingTabsShowNoZeroDayForSheetsWithoutDates) {
  // Start and end lie one hour apart on the same day.
  const String start = TimeSheet_DateTimeText(EncodeDateTime(2026, 1, 7, 9, 0, 0, 0)),
               end = TimeSheet_DateTimeText(EncodeDateTime(2026, 1, 7, 10, 0, 0, 0));
  // d has an empty first row before a dated one, e has only an empty row, and f is damaged on
  // disk.
  WriteTyped(u"d.gtx", {{u"", u""}, {start, end}});
  WriteTyped(u"e.gtx", {{u"", u""}});
  WriteDamaged(u"f.gtx");
  for (const char16_t* name : {u"d.gtx", u"e.gtx", u"f.gtx"})
    host.ProjectOptions().ProjectSheetFiles().Add(name);
  TFrameOverview overview(host, nullptr);
  Show(overview);

  ClickTab(overview, otBillingTotals);
  auto* billing = dynamic_cast<TFrameBillingTotals*>(overview.ActiveSubFrame());
  ASSERT_NE(billing, nullptr);
  const std::string totals = Utf16ToUtf8(billing->DrawBuffer());
  // The zero day's year must not appear anywhere in the totals.
  EXPECT_EQ(totals.find("1899"), std::string::npos) << totals;
  // d's date columns come from its first dated row, not from its empty first row.
  EXPECT_NE(totals.find("\r\nd        1/7/2026    1/7/2026\r\n"), std::string::npos) << totals;
  // e's date columns stay blank, and f's row carries the reason it was not read.
  EXPECT_NE(totals.find("\r\ne                            \r\nf                                Not read: "),
            std::string::npos)
      << totals;

  ClickTab(overview, otBillingSheets);
  const std::string sheets = Utf16ToUtf8(billing->DrawBuffer());
  EXPECT_EQ(sheets.find("1899"), std::string::npos) << sheets;
  EXPECT_NE(sheets.find("Sheet: d\r\nStart/End : 1/7/2026 - 1/7/2026\r\n"), std::string::npos) << sheets;
  EXPECT_NE(sheets.find("Sheet: e\r\nStart/End :  - \r\n"), std::string::npos) << sheets;
  EXPECT_NE(sheets.find("Sheet: f\r\nNot read: "), std::string::npos) << sheets;
}

// A sheet the project keeps among its open pages whose file is gone (a drive not mounted) stays
// among the sheets to choose, and the billing names it as not read instead of leaving its week out;
// a sheet never saved, a notes page and a sheet also in the folder add nothing.
TEST_F(OverviewTest, AKeptSheetWhoseFileIsGoneIsBilledAsNotRead) {
  // b.gtx is already a project sheet, gone.gtx and Late.GTX have no file, ".gtx" has no name
  // before its extension, and notes.nrt is no sheet.
  TStringList& open = host.ProjectOptions().FilesOpen();
  for (const char16_t* entry : {u"b.gtx", u"gone.gtx", u".gtx", u"notes.nrt", u"Late.GTX"}) open.Add(entry);
  TStringList files;
  // Project sheets come first, then the open entries that are sheets and not yet listed, in their
  // order. The upper-case extension is accepted, while b.gtx, ".gtx" and notes.nrt are dropped.
  OverviewSheetFiles(host.ProjectOptions(), files);
  EXPECT_EQ(StringsOf(files), (std::vector<String>{u"a.gtx", u"b.gtx", u"c.gtx", u"gone.gtx", u"Late.GTX"}));

  TFrameOverview overview(host, nullptr);
  Show(overview);
  // The range ends on the last merged entry, Late.GTX, even though its file does not exist.
  EXPECT_EQ(overview.cbTo()->Text(), u"Late.GTX");
  ClickTab(overview, otBillingTotals);
  auto* billing = dynamic_cast<TFrameBillingTotals*>(overview.ActiveSubFrame());
  ASSERT_NE(billing, nullptr);
  const std::string totals = Utf16ToUtf8(billing->DrawBuffer());
  // The missing sheet gets a row naming why it was not read, instead of being left out.
  EXPECT_NE(
      totals.find("\r\ngone               24.00    Not read: The file \"gone.gtx\" does not exist.\r\n"),
      std::string::npos)
      << totals;
  // Both sheets without a file are named again in the closing line of the totals.
  EXPECT_NE(totals.find("\r\nSheets not read and left out of the totals: gone, Late\r\n"), std::string::npos)
      << totals;
}

// A huge delay keeps the first reading from reporting progress at all.
TEST_F(OverviewTest, ReadingShowsProgressAfterTheDelay) {
  TFrameOverview overview(host, nullptr);
  overview.SetProgressDelayMs(1000000);
  overview.SetActiveTab(otBillingTotals);
  EXPECT_TRUE(host.Progress.empty());
  // With no delay, the reread reports each of the three sheets and then clears the status bar with
  // an empty text.
  overview.SetProgressDelayMs(0);
  overview.UpdateShow();
  EXPECT_EQ(host.Progress, (std::vector<String>{u"Reading time sheets: 1 / 3", u"Reading time sheets: 2 / 3",
                                                u"Reading time sheets: 3 / 3", u""}));
}

// The version and creation time set here must come back as label texts on the project data tab.
TEST_F(OverviewTest, ProjectDataShowsTheFactsAndPrintsOnePage) {
  TProjectOptions& project = host.ProjectOptions();
  project.SetSavedWithVersion(u"2.3.3");
  project.SetProjectCreatedDT(EncodeDateTime(2026, 1, 5, 9, 30, 0, 0));
  TFrameOverview overview(host, nullptr);
  Show(overview);
  auto text = [&overview](const char* AName) {
    return overview.findChild<QLabel*>(QString::fromLatin1(AName))->text().toStdU16String();
  };
  EXPECT_EQ(text("lblPF_V"), dir / u"proj.hvp");
  // The project folder is the project file's path without its extension, with a trailing
  // separator.
  EXPECT_EQ(text("lblPP_V"), dir / u"proj/");
  EXPECT_EQ(text("lblSWV_V"), u"2.3.3");
  EXPECT_EQ(text("lblPC_V"), u"1/5/2026 9:30:00 AM");
  EXPECT_EQ(text("lblPK"), u"Project File:");
  // The screenshot goes into the build folder so the layout can be looked at after the run.
  EXPECT_TRUE(overview.grab().save(QStringLiteral(HV_BUILD_DIR "/overview-project-data.png")));

  // An image printer replaces the printer service for this scope; the project data must fit on one
  // page.
  test::ServiceSwap<TPrinter, SetPrinter> printer(std::make_unique<TImagePrinter>(QSize(800, 1100), 96));
  overview.PrintFrame();
  ASSERT_EQ(static_cast<TImagePrinter&>(Printer()).Pages().size(), 1u);
  EXPECT_TRUE(static_cast<TImagePrinter&>(Printer()).Pages()[0].save(
      QStringLiteral(HV_BUILD_DIR "/overview-project-data-printed.png")));

  // A new project that was never saved.
  project.SetProjectPathName({});
  overview.UpdateShow();
  EXPECT_EQ(text("lblPF_V"), u"N/A - no project loaded - settings copied from default project");
}

// On a real printer the project data print as one page inside a printable margin.
TEST_F(OverviewTest, ProjectDataPrintedToAPdfFillOnePageInsideTheMargins) {
  TFrameOverview overview(host, nullptr);
  Show(overview);
  test::PdfPrinter pdf;
  overview.PrintFrame();
  // The PDF printer records one page, which is rendered for the margin checks.
  ASSERT_EQ(pdf.Pages(), 1);
  const QImage sheet = pdf.Render(1, 50);
  test::ExpectMargins(sheet, 50, 7, 250);
  EXPECT_GT(test::InkBox(sheet, 250).width(), sheet.width() * 3 / 4);
  // The ink found over the page must span more than three quarters of its width, and the facts'
  // texts must leave some ink.
  EXPECT_FALSE(test::InkBox(sheet).isEmpty());  // the facts' texts
}

// The project flows over a scratch folder, with nobody to answer their questions.
class OverviewFlowsTest : public ::testing::Test {
 protected:
  test::ScratchDir dir;
  // The members are built in declaration order. The recent list must exist before prepared runs,
  // and prepared's side effects must come before flows is built.
  TStringList recent;
  // The recent list and the settings folder are there before the flows are made.
  bool prepared = (ProjectsList_Init(8, false, &recent), ForceFolders(dir / u"config"), true);
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
  TFakePageHost host;
  // The flows keep their settings in the config folder made above.
  TFrontFlows flows{host, nullptr, dir / u"config/"};
};

// Every project load makes a new overview over that project's sheets; closing frees it.
TEST_F(OverviewFlowsTest, EachProjectGetsItsOwnOverview) {
  // Each project file holds only a version and an empty open list. Its two sheets lie in a folder
  // named after the project, prefixed so the two projects' sheets differ.
  for (const char16_t* project : {u"one", u"two"}) {
    test::ScratchDir::Write(dir / (String(project) + u".hvp"),
                            "[Misc]\r\nSavedWithVersion=2.3.3\r\n[FilesOpen]\r\n");
    for (const char16_t* sheet : {u"x.gtx", u"y.gtx"})
      test::ScratchDir::Write(dir / (String(project) + u"/" + String(project) + u"-" + sheet), "");
  }
  // Loading must report no errors, or the overview checks below would test a broken project.
  flows.LoadProject(dir / u"one.hvp", false);
  ASSERT_TRUE(host.Errors.empty());
  QPointer<TFrameOverview> first(dynamic_cast<TFrameOverview*>(flows.ProjectOverviewFrame()));
  ASSERT_FALSE(first.isNull());
  // The overview is the first tab page of the flows.
  EXPECT_EQ(flows.Tabs().Page(0), first.data());
  EXPECT_EQ(StringsOf(first->StatSelectedFiles()), (std::vector<String>{u"one-x.gtx", u"one-y.gtx"}));

  // Closing the project deletes the overview, which the QPointer shows by turning null.
  ASSERT_TRUE(flows.CloseProject());
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(flows.ProjectOverviewFrame(), nullptr);
  // The second project's overview covers only that project's sheets.
  flows.LoadProject(dir / u"two.hvp", false);
  auto* second = dynamic_cast<TFrameOverview*>(flows.ProjectOverviewFrame());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->cbFrom()->Text(), u"two-x.gtx");
  EXPECT_EQ(second->cbTo()->Text(), u"two-y.gtx");
}

// Sheets saved into the project's folder join a range over all sheets once the folder is scanned
// again: after Update "To" names the new last sheet and the bill holds it. A range whose "To" the
// person moved inward keeps it, while its "From" on the first sheet follows a new first one.
TEST_F(OverviewFlowsTest, ARangeOverAllSheetsTakesInNewSheets) {
  test::ScratchDir::Write(dir / u"work.hvp", "[Misc]\r\nSavedWithVersion=2.3.3\r\n[FilesOpen]\r\n");
  for (const char16_t* sheet : {u"week47.gtx", u"week48.gtx", u"week49.gtx"})
    test::ScratchDir::Write(dir / (u"work/" + String(sheet)), "");
  flows.LoadProject(dir / u"work.hvp", false);
  auto* overview = dynamic_cast<TFrameOverview*>(flows.ProjectOverviewFrame());
  ASSERT_NE(overview, nullptr);
  overview->resize(900, 600);
  overview->show();
  // Each new sheet is written to disk, the folder is rescanned, and Update is clicked. Without the
  // rescan the overview would not know the file.
  const auto addSheet = [&](const char16_t* AName) {
    test::ScratchDir::Write(dir / (u"work/" + String(AName)), "");
    flows.UpdateScanForProjectFiles();
    QTest::mouseClick(overview->btnUpdate(), Qt::LeftButton);
  };
  overview->SetActiveTab(otBillingSheets);
  // To sat on the last sheet, week49, so it follows to the new last sheet, week50.
  addSheet(u"week50.gtx");
  EXPECT_EQ(overview->cbFrom()->Text(), u"week47.gtx");
  EXPECT_EQ(overview->cbTo()->Text(), u"week50.gtx");
  EXPECT_EQ(overview->StatSelectedFiles().Count(), 4);
  auto* billing = dynamic_cast<TFrameBillingTotals*>(overview->ActiveSubFrame());
  ASSERT_NE(billing, nullptr);
  EXPECT_NE(billing->DrawBuffer().find(u"Sheet: week50\r\n"), String::npos)
      << Utf16ToUtf8(billing->DrawBuffer());

  // Index 2 is week49, now inward of week50, so To is a narrowed end from here on.
  overview->cbTo()->SetItemIndex(2);
  QTest::mouseClick(overview->btnUpdate(), Qt::LeftButton);
  addSheet(u"week51.gtx");
  // week51 leaves the narrowed To alone. week46 comes before From, which sat on the first sheet,
  // so From follows to week46 and four sheets are selected.
  addSheet(u"week46.gtx");
  EXPECT_EQ(overview->cbFrom()->Text(), u"week46.gtx");
  EXPECT_EQ(overview->cbTo()->Text(), u"week49.gtx");
  EXPECT_EQ(StringsOf(overview->StatSelectedFiles()),
            (std::vector<String>{u"week46.gtx", u"week47.gtx", u"week48.gtx", u"week49.gtx"}));
  EXPECT_TRUE(host.Errors.empty());
}

// The overview in the running program: the main window's first tab, its billing tab reading the
// project's saved sheet, and the status bar free of progress once the reading is done.
TEST(OverviewWindowTest, MainWindowShowsTheOverviewOfTheSavedProject) {
  test::ScratchDir dir;
  // Fake folders put the program and the documents inside the scratch folder.
  auto folders = std::make_unique<TFakeAppFolders>();
  folders->ExeName = dir / u"program/hourvane";
  folders->Documents = dir / u"docs";
  ForceFolders(dir / u"program");
  ForceFolders(dir / u"docs");
  test::ServiceSwap<IAppFolders, SetAppFolders> folderSwap(std::move(folders));
  // The clock is fixed, so the program's dates do not depend on the day of the run.
  test::ServiceSwap<IClock, SetClock> clockSwap(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75));
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  TFrontFlows& flows = front->Flows();

  // After start the active page is a time sheet. Its first row runs from 8:00 to 18:45, that is
  // 10.75 hours.
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  grid.SetCells(sheet.Core().F_WS_Col_Start, 1, u"3/4/2024 8:00:00 AM");
  grid.SetCells(sheet.Core().F_WS_Col_End, 1, u"3/4/2024 6:45:00 PM");
  grid.SetCells(sheet.Core().F_WS_Col_Task, 1, u"Design");
  // The grid is marked changed so the save writes it.
  grid.VRX_GridChanged = true;
  // The save asks for the project file first, then for the sheet file.
  dialogs.Fake().QueueChoose(dir / u"docs/work.hvp");
  dialogs.Fake().QueueChoose(dir / u"docs/work/march.gtx");
  ASSERT_TRUE(flows.SaveProject());
  // A damaged sheet in the data folder: it is named as not read and its error goes to the program log.
  test::ScratchDir::Write(dir / u"docs/work/broken.gtx", "not a sheet");
  flows.UpdateScanForProjectFiles();

  front->resize(1000, 650);
  front->show();
  TTabControl* tabs = front->tcMain();
  // A press alone on the first main tab is enough to select the overview.
  const QPointF at(tabs->tabRect(0).center());
  QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(tabs, &press);
  auto* overview = dynamic_cast<TFrameOverview*>(flows.ActiveContentFrame());
  ASSERT_NE(overview, nullptr);
  // Sorted by name, broken.gtx comes before march.gtx.
  EXPECT_EQ(overview->cbFrom()->Text(), u"broken.gtx");
  EXPECT_EQ(overview->cbTo()->Text(), u"march.gtx");
  overview->SetProgressDelayMs(0);
  overview->SetActiveTab(otBillingTotals);
  auto* billing = dynamic_cast<TFrameBillingTotals*>(overview->ActiveSubFrame());
  ASSERT_NE(billing, nullptr);
  // The 10.75 hours entered above appear in both of march's total columns.
  EXPECT_NE(billing->DrawBuffer().find(u"march     10.75     10.75"), String::npos)
      << Utf16ToUtf8(billing->DrawBuffer());
  EXPECT_NE(
      billing->DrawBuffer().find(u"broken               0.00    Not read: The file \"broken.gtx\" is not a "
                                 u"time sheet: it holds no grid\r\n"),
      String::npos);
  // The read error of the damaged sheet is also written to the program log.
  const std::string log = test::ScratchDir::Read(module->vrLoggingProgram()->LogFile());
  EXPECT_NE(log.find("broken.gtx"), std::string::npos) << log;
  // ShowProgress switches the status bar to its simple panel for a text, and back again for an
  // empty one.
  EXPECT_FALSE(front->stbInfo()->SimplePanel());
  front->ShowProgress(u"Reading time sheets: 1 / 2");
  EXPECT_TRUE(front->stbInfo()->SimplePanel());
  EXPECT_EQ(front->stbInfo()->SimpleText(), u"Reading time sheets: 1 / 2");
  front->ShowProgress(String());
  EXPECT_FALSE(front->stbInfo()->SimplePanel());
  EXPECT_TRUE(front->grab().save(QStringLiteral(HV_BUILD_DIR "/main-window-overview.png")));
  // No message box may have been shown during the whole run.
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  // The form is freed before the module, then the terminated flag is reset for later tests.
  FreeForm(front);
  module.reset();
  Application_ResetTerminated();
}

// The overview in the running program's main window.
class OverviewInProgramTest : public RunningProgramTest {
 protected:
  // The main window is shown and its first tab clicked, so every test starts on the overview.
  OverviewInProgramTest() {
    front->resize(900, 600);
    front->show();
    Application_ProcessMessages();
    TTabControl& tabs = *front->tcMain();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    Application_ProcessMessages();
  }
  // The overview is looked up afresh each time through the active content frame.
  TFrameOverview& Overview() { return dynamic_cast<TFrameOverview&>(*front->Flows().ActiveContentFrame()); }
  // Clicks go through QTest and events are processed, and the assertion checks that the tab really
  // switched.
  void ClickTab(TOverviewTab ATab) {
    QTabBar* bar = Overview().pgMain()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(ATab).center());
    Application_ProcessMessages();
    ASSERT_EQ(Overview().ActiveTab(), ATab);
  }
};

// Whichever tab it shows, the overview fits the main window at the window's least width, as a
// sheet does: the window keeps the width it is given, and the overview with its range row and its
// sub-page lies inside it.
TEST_F(OverviewInProgramTest, FitsTheMainWindowAtItsLeastWidth) {
  // Each tab is checked at 640 and 500 pixels. The window must keep the width, its minimum width
  // must not exceed 500, and the overview, its To combo and its sub-page must end inside it.
  for (const TOverviewTab tab : {otProjectData, otGeneralTimeTotals, otAverageTimeDay, otBillingTotals}) {
    ClickTab(tab);
    for (const int width : {640, 500}) {
      SCOPED_TRACE(testing::Message() << "tab " << int(tab) << " at " << width);
      front->resize(width, 500);
      Application_ProcessMessages();
      EXPECT_EQ(front->width(), width);
      EXPECT_LE(front->minimumWidth(), 500);
      TFrameOverview& overview = Overview();
      // The overview's rectangle is mapped into window coordinates before comparing its right
      // edge.
      const QRect inWindow(overview.mapTo(front, QPoint(0, 0)), overview.size());
      EXPECT_LE(inWindow.right(), front->width() - 1);
      EXPECT_LE(overview.cbTo()->mapTo(front, QPoint(overview.cbTo()->width(), 0)).x(), front->width());
      TFrameAncestor* page = overview.ActiveSubFrame();
      ASSERT_NE(page, nullptr);
      EXPECT_LE(page->mapTo(front, QPoint(page->width(), 0)).x(), front->width());
    }
  }
  ClickTab(otProjectData);
  // The paths cut at the end of their labels are whole where the mouse rests on them.
  for (const char* name : {"lblPF_V", "lblPP_V"}) {
    const auto* path = Overview().findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(path, nullptr) << name;
    EXPECT_FALSE(path->text().isEmpty()) << name;
    EXPECT_EQ(path->toolTip(), path->text()) << name;
  }
  // In a wide window a long path takes the room there is, whole.
  front->resize(1400, 500);
  auto* file = Overview().findChild<QLabel*>(QStringLiteral("lblPF_V"));
  file->setText(file->text() + QString(60, u'x'));
  Application_ProcessMessages();
  EXPECT_GE(file->width(), file->fontMetrics().horizontalAdvance(file->text()));
  EXPECT_TRUE(front->grab().save(QStringLiteral(HV_BUILD_DIR "/main-window-overview-500.png")));
}

// A language chosen while a chart is shown reaches its legend at once, without leaving its tab.
TEST_F(OverviewInProgramTest, AChartsLegendTakesANewLanguageAtOnce) {
  ClickTab(otGeneralTimeTotals);
  auto* chart = dynamic_cast<TFrameStatisticsChart*>(Overview().ActiveSubFrame());
  ASSERT_NE(chart, nullptr);
  // The legend is read from the chart's markers each time it is called, so it shows the current
  // labels.
  const auto legend = [chart] {
    QStringList labels;
    for (QLegendMarker* marker : chart->ChartSheets()->chart()->legend()->markers())
      labels << marker->label();
    return labels;
  };
  ASSERT_EQ(legend(),
            (QStringList{QStringLiteral("Separate"), QStringLiteral("Average"), QStringLiteral("Combined")}));

  // A German translation of the program's texts in which the chart's series have names of their own.
  TvrlgLanguageController& lan = *module->LanguageController();
  // The German file starts as a copy of the English program translation.
  TMemIniFile german;
  MemIniFile_SetText(german, MemIniFile_GetText(lan.TranslationDoc(
                                 lan.EnsureCacheTrans(u"en-us|" + String(kTransFileProgram), lgotGet))));
  TStringList sections, keys;
  german.ReadSections(sections);
  Integer renamed = 0;
  // Every key starting with "Series" gets a "DE " prefix, which makes the translated legend easy
  // to tell apart.
  for (Integer s = 0; s < sections.Count(); ++s) {
    german.ReadSection(sections.Get(s), keys);
    for (Integer k = 0; k < keys.Count(); ++k)
      if (keys.Get(k).starts_with(u"Series")) {
        IniFile_WriteStringEscaped(
            german, sections.Get(s), keys.Get(k),
            u"DE " + IniFile_ReadStringEscaped(german, sections.Get(s), keys.Get(k), u""));
        ++renamed;
      }
  }
  // At least three keys must have been renamed, one for each series in the legend.
  ASSERT_GE(renamed, 3);
  // The translation is saved with a UTF-8 byte order mark under the program's German translation
  // folder.
  test::ScratchDir::Write(dir / u"program/trans/de/UTF8_program.ini",
                          "\xEF\xBB\xBF" + Utf16ToUtf8(MemIniFile_GetText(german)));
  // After the switch the same chart object must still be shown, with its legend already in the new
  // language.
  module->LanguageCulture_ChooseNew(u"de", false);
  Application_ProcessMessages();
  ASSERT_EQ(lan.LanID_Primary(), u"de");
  EXPECT_EQ(Overview().ActiveSubFrame(), chart);
  EXPECT_EQ(legend(), (QStringList{QStringLiteral("DE Separate"), QStringLiteral("DE Average"),
                                   QStringLiteral("DE Combined")}));
}

}  // namespace
}  // namespace hv
