// The main window's commands without the window: printing the tabs' pages, copying and pasting
// rows of a time sheet through the clipboard, search and replace in a notes page through the
// find and replace dialogs, and the data commands' change detection.

#include "app/front_commands.h"

#include "app/frame_notes.h"
#include "app/frame_overview.h"
#include "app/frame_timesheet.h"
#include "app/timesheet_calc.h"
#include "base/UvrSysExceptions.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Texts.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FindReplaceDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PlainTextAccess.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::ScratchDir;

// A page that notes each print, or fails it.
class TPrintRecordPage : public TFrameAncestor {
 public:
  TPrintRecordPage(IPageHost& AHost, std::vector<String>& APrinted, TvrlDecendantFrameType AKind,
                   String ATitle)
      : TFrameAncestor(AHost, nullptr), FPrinted(APrinted) {
    SetDecendantFrameTypes(DftSet(AKind));
    ProjectFileData().ContentType = AKind == dftProjectFile ? TvrlDFT_ProjectFile_ContentType::ctTimeSheet
                                                            : TvrlDFT_ProjectFile_ContentType::ctNone;
    RepresentGUI().ShownTitle = std::move(ATitle);
  }
  void PrintFrame() override {
    if (RepresentGUI().ShownTitle == FailingTitle) throw Exception(u"out of paper");
    // Its sheets are counted before it is printed: only the printout on paper is noted.
    if (!dynamic_cast<TPageCountPrinter*>(&Printer())) FPrinted.push_back(RepresentGUI().ShownTitle);
  }
  static inline String FailingTitle;

 private:
  std::vector<String>& FPrinted;
};

// A printer that cannot start a document.
class TOfflinePrinter : public TImagePrinter {
 public:
  using TImagePrinter::TImagePrinter;

 protected:
  bool DoBeginDoc() override { return false; }
};

class TPrintRecordFlows : public TFrontFlows {
 public:
  TPrintRecordFlows(IPageHost& AHost, const String& AFolder)
      : TFrontFlows(AHost, nullptr, AFolder), FHostRef(AHost) {}
  std::vector<String> Printed;

 protected:
  std::unique_ptr<TFrameAncestor> CreateFilePage(const String&) override {
    return std::make_unique<TPrintRecordPage>(FHostRef, Printed, dftProjectFile, u"P" + IntToStr(++FCount));
  }
  std::unique_ptr<TFrameAncestor> CreateOverviewPage() override {
    return std::make_unique<TPrintRecordPage>(FHostRef, Printed, dftProjectOverview, u"Overview");
  }

 private:
  IPageHost& FHostRef;
  Integer FCount = 0;
};

class FrontCommandsTest : public ::testing::Test {
 protected:
  FrontCommandsTest() {
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 5) + 0.5));
    ProjectsList_Init(8, false, &recent);
    ForceFolders(dir / u"config");
    auto clip = std::make_unique<TFakeClipboard>();
    clipboard = clip.get();
    previousClipboard = SetClipboard(std::move(clip));
    auto dialog = std::make_unique<TFakePrintDialogPresenter>();
    printDialog = dialog.get();
    previousPrintDialog = SetPrintDialogPresenter(std::move(dialog));
  }
  ~FrontCommandsTest() override {
    commands.reset();
    flows.reset();
    SetPrintDialogPresenter(std::move(previousPrintDialog));
    SetClipboard(std::move(previousClipboard));
    SetClock(std::move(previousClock));
  }

  void Use(std::unique_ptr<TFrontFlows> AFlows) {
    commands.reset();
    flows = std::move(AFlows);
    commands = std::make_unique<TFrontCommands>(host, *flows);
    commands->OnLogException = [this](const Exception& E) { logged.push_back(E.Message()); };
  }
  TFrontCommands& C() { return *commands; }
  // A new project of two time sheets with ARowsOfA and 1 periods of 45 minutes, three a day, saved
  // as docs/p.hvp with the sheets a.gtx and b.gtx; answers the project's file.
  String SaveProjectOfTwoSheets(Integer ARowsOfA) {
    Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
    flows->LoadProject({}, true);
    flows->NewTimeSheet();
    for (Integer tab : {1, 2}) {
      auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows->Tabs().Page(tab));
      TvrStringGrid& grid = *sheet.sgTimeSheet();
      const Integer rows = tab == 1 ? ARowsOfA : 1;
      grid.SetRowCount(1 + rows);
      for (Integer r = 1; r <= rows; ++r) {
        const String day = u"3/" + IntToStr(1 + (r - 1) / 3) + u"/2024 ";
        grid.SetCells(sheet.Core().F_WS_Col_Start, r, day + IntToStr(1 + r % 3) + u":00:00 PM");
        grid.SetCells(sheet.Core().F_WS_Col_End, r, day + IntToStr(1 + r % 3) + u":45:00 PM");
      }
    }
    const String project = dir / u"docs/p.hvp";
    dialogs.Fake().QueueChoose(project);
    dialogs.Fake().QueueChoose(dir / u"docs/p/a.gtx");
    dialogs.Fake().QueueChoose(dir / u"docs/p/b.gtx");
    EXPECT_TRUE(flows->SaveProject());
    return project;
  }
  TFakeMessageBoxPresenter& Boxes() { return boxes.Fake(); }
  // A new project's notes page; the search dialogs' questions come from the translation layer of
  // AController.
  TFrameNotes& NewNotesWithSearchTexts(TvrlgLanguageController& AController) {
    AController.Config_ControllerAsGlobalDefault();
    SetNativeTexts_DialogsTexts(&AController, u"UTF8_general.ini");
    Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
    flows->LoadProject({}, true);
    flows->NewNotes();
    return dynamic_cast<TFrameNotes&>(*flows->ActiveContentFrame());
  }

  ScratchDir dir;
  std::unique_ptr<IClock> previousClock;
  std::unique_ptr<IClipboard> previousClipboard;
  std::unique_ptr<IPrintDialogPresenter> previousPrintDialog;
  TFakeClipboard* clipboard;
  TFakePrintDialogPresenter* printDialog;
  TStringList recent;
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
  TFakePageHost host;
  std::unique_ptr<TFrontFlows> flows;
  std::unique_ptr<TFrontCommands> commands;
  std::vector<String> logged;
};

TEST_F(FrontCommandsTest, PrintingChoosesTabsByPageNumberSelectionOrAllAndGoesOnAfterAPageFailed) {
  test::ServiceSwap<TPrinter, SetPrinter> printer(std::make_unique<TImagePrinter>(QSize(200, 300), 96));
  auto own = std::make_unique<TPrintRecordFlows>(host, dir / u"config/");
  TPrintRecordFlows& f = *own;
  Use(std::move(own));
  f.LoadProject({}, true);
  f.NewTimeSheet();
  f.NewTimeSheet();
  ASSERT_EQ(f.Tabs().Count(), 4);
  f.SelectTab(2);

  const struct {
    const char* label;
    TPrintDialogAnswer answer;
    std::vector<String> printed;
  } cases[] = {
      {"pages 2 to 3", {TPrintRange::prPageNums, 2, 3}, {u"P1", u"P2"}},
      {"the selected tab", {TPrintRange::prSelection, 1, 1}, {u"P2"}},
      {"all pages", {TPrintRange::prAllPages, 1, 1}, {u"Overview", u"P1", u"P2", u"P3"}},
      {"a range past the last tab", {TPrintRange::prPageNums, 4, 9}, {u"P3"}},
  };
  for (const auto& c : cases) {
    f.Printed.clear();
    printDialog->QueuePrint(c.answer);
    EXPECT_TRUE(C().PrintPages()) << c.label;
    EXPECT_EQ(f.Printed, c.printed) << c.label;
  }
  const TPrintDialogRequest& asked = printDialog->Shown().front();
  EXPECT_EQ(asked.MinPage, 1);
  EXPECT_EQ(asked.MaxPage, 4);
  EXPECT_TRUE(asked.PageNumbers);
  EXPECT_EQ(asked.Range, TPrintRange::prSelection);

  // A cancelled dialog prints nothing.
  f.Printed.clear();
  printDialog->QueueCancel();
  EXPECT_FALSE(C().PrintPages());
  EXPECT_TRUE(f.Printed.empty());

  // A page that fails is logged, the others print, and the user is told.
  TPrintRecordPage::FailingTitle = u"P1";
  printDialog->QueuePrint({TPrintRange::prAllPages, 1, 1});
  EXPECT_FALSE(C().PrintPages());
  TPrintRecordPage::FailingTitle.clear();
  EXPECT_EQ(f.Printed, (std::vector<String>{u"Overview", u"P2", u"P3"}));
  EXPECT_EQ(logged, std::vector<String>{u"out of paper"});
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].Text, u"These pages could not be printed:\r\nP1\r\n\r\nout of paper");

  // A printer that cannot start: no page prints, and every chosen page is told.
  {
    test::ServiceSwap<TPrinter, SetPrinter> offline(std::make_unique<TOfflinePrinter>(QSize(200, 300), 96));
    f.Printed.clear();
    logged.clear();
    printDialog->QueuePrint({TPrintRange::prPageNums, 2, 3});
    EXPECT_FALSE(C().PrintPages());
    EXPECT_TRUE(f.Printed.empty());
    EXPECT_EQ(logged, std::vector<String>{u"The printer could not start a print job"});
    ASSERT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(
        Boxes().Shown()[1].Text,
        u"These pages could not be printed:\r\nP1\r\nP2\r\n\r\nThe printer could not start a print job");
  }

  // With one tab there are no page numbers to choose.
  ASSERT_TRUE(f.CloseFilePages(true));
  ASSERT_EQ(f.Tabs().Count(), 1);
  printDialog->QueuePrint({TPrintRange::prSelection, 1, 1});
  f.Printed.clear();
  EXPECT_TRUE(C().PrintPages());
  EXPECT_FALSE(printDialog->Shown().back().PageNumbers);
  EXPECT_EQ(f.Printed, std::vector<String>{u"Overview"});
}

// A notes page whose printer gives out part-way through its printout.
class TTornNotes : public TFrameNotes {
 public:
  using TFrameNotes::TFrameNotes;
  void PrintFrame() override {
    const TPrintJob job;
    Printer().Canvas().TextOut(0, 0, u"Torn Charlie");
    throw EvrOperationNotPossible(u"out of toner");
  }
};

// The program's own pages, but the next notes page asked for is a torn one.
class TTornPageFlows : public TFrontFlows {
 public:
  TTornPageFlows(IPageHost& AHost, const String& AFolder)
      : TFrontFlows(AHost, nullptr, AFolder), FHostRef(AHost) {}
  bool NextNotesTorn = false;

 protected:
  std::unique_ptr<TFrameAncestor> CreateFilePage(const String& AExtension) override {
    if (!NextNotesTorn || AExtension != u".nrt") return TFrontFlows::CreateFilePage(AExtension);
    NextNotesTorn = false;
    return std::make_unique<TTornNotes>(FHostRef, nullptr);
  }

 private:
  IPageHost& FHostRef;
};

// Printed to a file, one print command is one document: every chosen tab, in tab order, each from
// a sheet of its own; a page that fails is logged and the pages after it go on in that document.
TEST_F(FrontCommandsTest, PrintingSeveralTabsToAFileMakesOneDocumentWithATabPerSheet) {
  auto own = std::make_unique<TTornPageFlows>(host, dir / u"config/");
  TTornPageFlows& f = *own;
  Use(std::move(own));
  f.LoadProject({}, true);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*f.ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  grid.SetCells(sheet.Core().F_WS_Col_Start, 1, u"3/4/2024 9:00:00 AM");
  grid.SetCells(sheet.Core().F_WS_Col_End, 1, u"3/4/2024 10:30:00 AM");
  grid.SetCells(sheet.Core().F_WS_Col_Task, 1, u"Alpha");
  f.NewNotes();
  dynamic_cast<TFrameNotes&>(*f.ActiveContentFrame()).memNotes()->SetText(u"Notes Bravo");
  f.NextNotesTorn = true;
  f.NewNotes();
  const String tornTitle = f.ActiveContentFrame()->RepresentGUI().ShownTitle;
  f.NewNotes();
  dynamic_cast<TFrameNotes&>(*f.ActiveContentFrame()).memNotes()->SetText(u"Notes Delta");
  ASSERT_EQ(f.Tabs().Count(), 5);

  // What only each tab prints: the sheet's task, the notes; the overview prints its project data
  // as a picture, so its sheet is the one with ink and none of these texts.
  const QStringList marks{QString(), QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                          QStringLiteral("Torn Charlie"), QStringLiteral("Delta")};
  const struct {
    const char* label;
    TPrintDialogAnswer answer;
    std::vector<int> tabs;
    bool fails;
  } cases[] = {
      {"all pages", {TPrintRange::prAllPages, 1, 1}, {0, 1, 2, 3, 4}, true},
      {"pages 2 to 3", {TPrintRange::prPageNums, 2, 3}, {1, 2}, false},
      {"pages 4 to 5", {TPrintRange::prPageNums, 4, 5}, {3, 4}, true},
  };
  for (const auto& c : cases) {
    test::PdfPrinter pdf;
    logged.clear();
    const size_t boxesBefore = Boxes().Shown().size();
    printDialog->QueuePrint(c.answer);
    EXPECT_EQ(C().PrintPages(), !c.fails) << c.label;
    ASSERT_EQ(pdf.Pages(), int(c.tabs.size())) << c.label << "\n" << pdf.Text().toStdString();
    for (size_t k = 0; k < c.tabs.size(); ++k) {
      const QString page = pdf.PageText(int(k) + 1).simplified();
      for (int tab = 1; tab < marks.size(); ++tab)
        EXPECT_EQ(page.contains(marks[tab]), tab == c.tabs[k])
            << c.label << ", sheet " << k + 1 << ": " << marks[tab].toStdString() << "\n"
            << page.toStdString();
      if (c.tabs[k] == 0) {
        EXPECT_FALSE(test::InkBox(pdf.Render(int(k) + 1, 30)).isEmpty()) << c.label;
      }
      // The sheet's totals follow its grid on its sheet.
      if (c.tabs[k] == 1) {
        EXPECT_TRUE(page.contains(QStringLiteral("Total Hours: 01:30:00"))) << c.label;
      }
    }
    if (c.fails) {
      EXPECT_EQ(logged, std::vector<String>{u"out of toner"}) << c.label;
      ASSERT_EQ(Boxes().Shown().size(), boxesBefore + 1) << c.label;
      EXPECT_EQ(Boxes().Shown().back().Text,
                u"These pages could not be printed:\r\n" + tornTitle + u"\r\n\r\nout of toner")
          << c.label;
    } else {
      EXPECT_TRUE(logged.empty()) << c.label;
      EXPECT_EQ(Boxes().Shown().size(), boxesBefore) << c.label;
    }
  }
}

// "Print all" right after a project opens: the sheets whose tabs were never chosen print with the
// project's columns (the date column hidden) as the one shown does.
TEST_F(FrontCommandsTest, PrintAllPrintsSheetsNeverShownWithTheProjectsColumns) {
  const String project = SaveProjectOfTwoSheets(1);
  Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
  flows->LoadProject(project, false);
  ASSERT_EQ(flows->Tabs().Count(), 3);

  test::PdfPrinter pdf;
  printDialog->QueuePrint({TPrintRange::prAllPages, 1, 1});
  ASSERT_TRUE(C().PrintPages());
  ASSERT_EQ(pdf.Pages(), 3);
  for (int p : {2, 3}) {
    const std::vector<QString> captions = test::FirstRowCells(pdf, p, 144);
    ASSERT_FALSE(captions.empty()) << "page " << p;
    EXPECT_EQ(captions.front(), QStringLiteral("Start")) << "page " << p;
  }
}

// "Print all" as a stack of paper: each page begins with its name and the project's, the overview
// with the tab it prints, and every sheet of paper says "Page n of m", n and m counted within its
// page's printout, so that a sheet can be told apart and a missing one noticed.
TEST_F(FrontCommandsTest, PrintAllBeginsEachPageWithItsNamesAndNumbersItsSheets) {
  // The first sheet's rows take more than one sheet of paper.
  SaveProjectOfTwoSheets(90);
  auto* overview = dynamic_cast<TFrameOverview*>(flows->ProjectOverviewFrame());
  ASSERT_NE(overview, nullptr);
  overview->SetActiveTab(otBillingTotals);

  test::PdfPrinter pdf;
  printDialog->QueuePrint({TPrintRange::prAllPages, 1, 1});
  ASSERT_TRUE(C().PrintPages());
  const int sheetsOfA = pdf.Pages() - 2;
  ASSERT_GE(sheetsOfA, 2) << pdf.Text().toStdString();
  const QString project = QStringLiteral("Project: p.hvp");
  struct TSheet {
    QString Name;
    bool Heading;
    int Number, Count;
  };
  std::vector<TSheet> expected{{QStringLiteral("Overview - Billing: Totals"), true, 1, 1}};
  for (int n = 1; n <= sheetsOfA; ++n) expected.push_back({QStringLiteral("a.gtx"), n == 1, n, sheetsOfA});
  expected.push_back({QStringLiteral("b.gtx"), true, 1, 1});
  // A page's lines of words, top to bottom, each read left to right.
  const auto lines = [&pdf](int APage) {
    std::map<long, std::vector<test::PdfPrinter::Word>> rows;
    for (const auto& w : pdf.Words(APage)) rows[std::lround(w.Box.center().y())].push_back(w);
    QStringList read;
    for (auto& [y, words] : rows) {
      std::sort(words.begin(), words.end(),
                [](const auto& A, const auto& B) { return A.Box.left() < B.Box.left(); });
      QStringList line;
      for (const auto& w : words) line << w.Text;
      read << line.join(u' ');
    }
    return read;
  };
  for (size_t k = 0; k < expected.size(); ++k) {
    const int page = int(k) + 1;
    const QStringList read = lines(page);
    SCOPED_TRACE(read.join(u'|').toStdString());
    ASSERT_GE(read.size(), 3);
    const TSheet& e = expected[k];
    if (e.Heading) {
      EXPECT_EQ(read[0], e.Name) << "sheet " << page;
      EXPECT_EQ(read[1], project) << "sheet " << page;
    } else {
      EXPECT_FALSE(read.contains(project)) << "sheet " << page;
    }
    EXPECT_EQ(read.back(), QStringLiteral("%1 - Page %2 of %3").arg(e.Name).arg(e.Number).arg(e.Count))
        << "sheet " << page;
    EXPECT_TRUE(pdf.Render(page, 100).save(QStringLiteral(HV_BUILD_DIR "/print-all-sheet-%1.png").arg(page)));
  }
  // What each page prints is there below its heading: the billing's rows, each sheet's totals.
  EXPECT_TRUE(pdf.PageText(1).simplified().contains(QStringLiteral("Sheet Hours Totals")));
  EXPECT_TRUE(pdf.PageText(sheetsOfA + 1).contains(QStringLiteral("Total Days: 30")));
  EXPECT_TRUE(pdf.PageText(sheetsOfA + 2).contains(QStringLiteral("Total Days: 1")));
}

// A printout to a file that cannot be written whole (the disk fills up while it is written) is
// told as a failed print; the file keeps the earlier printout, and no temporary file stays behind.
// With room again the printout replaces it.
TEST_F(FrontCommandsTest, APrintoutThatCannotBeWrittenWholeIsToldAndTheEarlierFileStays) {
  Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
  flows->LoadProject({}, true);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows->ActiveContentFrame());
  const String title = sheet.RepresentGUI().ShownTitle;
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const auto fill = [&](const String& ATask) {
    grid.SetRowCount(1 + 60);
    for (Integer r = 1; r <= 60; ++r) {
      const String day = u"3/" + IntToStr(1 + r / 3) + u"/2024 ";
      grid.SetCells(sheet.Core().F_WS_Col_Start, r, day + IntToStr(1 + r % 3) + u":00:00 PM");
      grid.SetCells(sheet.Core().F_WS_Col_End, r, day + IntToStr(1 + r % 3) + u":45:00 PM");
      grid.SetCells(sheet.Core().F_WS_Col_Task, r, ATask);
    }
  };
  test::PdfPrinter pdf;
  const String file = FromQ(pdf.File());
  const auto folder = ToPath(file).parent_path();
  const auto entries = [&folder] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    return names;
  };
  const auto print = [this] {
    printDialog->QueuePrint({TPrintRange::prSelection, 1, 1});
    return C().PrintPages();
  };
  fill(u"Earlier");
  ASSERT_TRUE(print());
  const std::string earlier = ScratchDir::Read(file);
  fill(u"Later");
  ASSERT_TRUE(print());
  const std::string later = ScratchDir::Read(file);
  ASSERT_TRUE(pdf.Text().contains(QStringLiteral("Later")));
  ASSERT_TRUE(Boxes().Shown().empty());

  for (const size_t limit : {size_t(0), size_t(4096), later.size() / 2, later.size() - 8}) {
    SCOPED_TRACE(limit);
    ScratchDir::Write(file, earlier);
    logged.clear();
    const size_t boxesBefore = Boxes().Shown().size();
    {
      const test::FileSizeLimit full(limit);
      ASSERT_TRUE(full.Set());
      EXPECT_FALSE(print());
    }
    ASSERT_EQ(Boxes().Shown().size(), boxesBefore + 1);
    const String why = u"The printout could not be finished: " + file + u": File too large";
    EXPECT_EQ(Boxes().Shown().back().Text,
              u"These pages could not be printed:\r\n" + title + u"\r\n\r\n" + why);
    EXPECT_EQ(logged, std::vector<String>{why});
    EXPECT_EQ(ScratchDir::Read(file), earlier);
    EXPECT_EQ(entries(), std::vector<std::string>{"printout.pdf"});
  }

  ScratchDir::Write(file, earlier);
  const size_t boxesBefore = Boxes().Shown().size();
  logged.clear();
  EXPECT_TRUE(print());
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(Boxes().Shown().size(), boxesBefore);
  EXPECT_EQ(ScratchDir::Read(file).size(), later.size());
  EXPECT_TRUE(pdf.Text().contains(QStringLiteral("Later")));

  // A file that cannot be created: nothing prints, and the log says why.
  const String missing = FromPath(folder) + u"/missing/printout.pdf";
  dynamic_cast<TQtPrinter&>(Printer()).Native().setOutputFileName(ToQ(missing));
  EXPECT_FALSE(print());
  const String why = u"The printer could not start a print job: " + missing + u": No such file or directory";
  EXPECT_EQ(Boxes().Shown().back().Text,
            u"These pages could not be printed:\r\n" + title + u"\r\n\r\n" + why);
  EXPECT_EQ(logged, std::vector<String>{why});
}

// The cells of rows AFrom .. ATo, row by row.
std::vector<std::vector<String>> RowsOf(TvrStringGrid& AGrid, Integer AFrom, Integer ATo) {
  std::vector<std::vector<String>> rows;
  for (Integer r = AFrom; r <= ATo; ++r) rows.push_back(AGrid.Rows(r));
  return rows;
}

TEST_F(FrontCommandsTest, CopyPutsTheSelectedRowsOnTheClipboardAndPasteInsertsWhatTheReaderAccepts) {
  Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
  flows->LoadProject({}, true);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows->ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const TTimeSheetCore& core = sheet.Core();
  grid.SetRowCount(4);
  const char16_t* tasks[] = {u"Design", u"Review, final", u"Build"};
  for (Integer r = 1; r <= 3; ++r) {
    grid.SetCells(core.F_WS_Col_Start, r, u"3/4/2024 " + IntToStr(7 + r) + u":00:00 AM");
    grid.SetCells(core.F_WS_Col_Task, r, tasks[r - 1]);
  }
  grid.SetCells(core.F_WS_Col_Comment, 3, u"Two\r\nlines");
  grid.VRX_ResizeRows(-1);
  grid.SetSelection(TGridRect{0, 2, grid.ColCount() - 1, 3});
  C().ActiveControl = &grid;
  C().Copy();
  const String copied = clipboard->Text();
  EXPECT_NE(copied.find(u"3/4/2024 9:00:00 AM"), String::npos) << Utf16ToUtf8(copied);
  EXPECT_NE(copied.find(u"\"Review, final\""), String::npos) << Utf16ToUtf8(copied);
  EXPECT_EQ(copied.find(u"Design"), String::npos) << Utf16ToUtf8(copied);
  EXPECT_EQ(ClipboardContentOfText(copied), TClipboardContent::ccSeparatedText);

  // Pasted below the current row: rows 2 and 3 come back as rows 2 and 3 of the four after row 1.
  const auto copiedRows = RowsOf(grid, 2, 3);
  grid.SetRow(1);
  grid.VRX_GridChanged = false;
  C().Paste();
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(RowsOf(grid, 2, 3), copiedRows);
  // A pasted comment of several lines shows whole, as the row it was copied from.
  EXPECT_GT(grid.RowHeights(5), grid.RowHeights(4));
  EXPECT_EQ(grid.RowHeights(3), grid.RowHeights(5));
  EXPECT_TRUE(grid.VRX_GridChanged);
  EXPECT_TRUE(Boxes().Shown().empty());

  // A text the reader refuses is reported and the grid stays as it was.
  const auto before = RowsOf(grid, 0, grid.RowCount() - 1);
  grid.VRX_GridChanged = false;
  clipboard->SetText(String(10001, u','));
  C().Paste();
  EXPECT_EQ(RowsOf(grid, 0, grid.RowCount() - 1), before);
  EXPECT_FALSE(grid.VRX_GridChanged);
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].Kind, mtError);
  EXPECT_FALSE(Boxes().Shown()[0].Text.empty());
}

// Pasted lines without any text make no rows; a sheet whose only row is empty, as a new one is,
// takes the pasted rows in that row's place; no-break spaces in a pasted start or end are blanks.
TEST_F(FrontCommandsTest, PastedRowsTakeTheOnlyEmptyRowsPlaceAndLinesWithoutTextMakeNone) {
  Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
  flows->LoadProject({}, true);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows->ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  TTimeSheetCore& core = sheet.Core();
  ASSERT_EQ(grid.RowCount(), 2);
  C().ActiveControl = &grid;
  const auto column = [&](Integer ACol) {
    std::vector<String> texts;
    for (Integer r = 1; r < grid.RowCount(); ++r) texts.push_back(grid.Cells(ACol, r));
    return texts;
  };

  clipboard->SetText(
      u"\u00A03/4/2024 8:00\u202FAM,3/4/2024\u00A09:00 AM\u202F\r\n\r\n \t\u00A0\r\n,,,\r\n"
      u"3/4/2024 10:00 AM,3/4/2024 11:00 AM\r\n");
  C().Paste();
  EXPECT_EQ(column(core.F_WS_Col_End),
            (std::vector<String>{u"3/4/2024\u00A09:00 AM\u202F", u"3/4/2024 11:00 AM"}));
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(Boxes().Shown().empty());
  EXPECT_TRUE(CalculateData(core, true, true));
  EXPECT_TRUE(Boxes().Shown().empty());
  EXPECT_EQ(column(core.F_WS_Col_Used), (std::vector<String>{u"01:00:00", u"01:00:00"}));

  // Into a sheet with rows, the pasted ones come below the current row, which stays.
  grid.SetRow(1);
  clipboard->SetText(u"3/5/2024 8:00 AM,3/5/2024 9:00 AM\r\n");
  C().Paste();
  EXPECT_EQ(column(core.F_WS_Col_Start),
            (std::vector<String>{u"3/4/2024 8:00:00 AM", u"3/5/2024 8:00 AM", u"3/4/2024 10:00:00 AM"}));
}

TEST_F(FrontCommandsTest, SearchAndReplaceInANotesPageThroughTheDialogs) {
  TvrlgLanguageController controller;
  TFrameNotes& notes = NewNotesWithSearchTexts(controller);
  TvrMemo& memo = *notes.memNotes();
  memo.SetText(u"alpha beta\r\nalpha");
  C().ActiveControl = &memo;

  C().FindOpen();
  TFindDialog& find = C().FindDialog();
  EXPECT_EQ(C().CurrentSearchDialog(), &find);
  find.SetFindText(u"alpha");
  find.FindNextButton()->click();
  EXPECT_EQ(memo.textCursor().selectionStart(), 0);
  EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("alpha"));
  // Find next goes on from the match, also with the dialog closed.
  find.CloseDialog();
  C().FindNext();
  EXPECT_EQ(memo.textCursor().selectionStart(), 11);
  // Nothing further down: the question to start over is answered No.
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbNo));
  C().FindNext();
  ASSERT_EQ(Boxes().Shown().size(), 1u);
  EXPECT_EQ(Boxes().Shown()[0].Text, u"\"alpha\" not found. Restart search from top?");
  EXPECT_EQ(memo.textCursor().selectionStart(), 11);

  // The replace dialog takes the find text over; Replace All asked once with All replaces every one.
  C().FindOpen();
  C().ReplaceOpen();
  TReplaceDialog& replace = C().ReplaceDialog();
  EXPECT_EQ(C().CurrentSearchDialog(), &replace);
  EXPECT_EQ(replace.FindText(), u"alpha");
  EXPECT_FALSE(find.isVisible());
  replace.SetReplaceText(u"gamma");
  memo.moveCursor(QTextCursor::Start);
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbAll));
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbOK));
  replace.ReplaceAllButton()->click();
  EXPECT_EQ(memo.Text(), u"gamma beta\r\ngamma");
  EXPECT_TRUE(notes.ContentChanged());
  replace.CloseDialog();
}

// Typed text leaves the caret behind the last match: Replace All still replaces every one and
// says how many, and says so when there is none left.
TEST_F(FrontCommandsTest, ReplaceAllWithTheCaretBehindTheLastMatchReplacesEveryOne) {
  TvrlgLanguageController controller;
  TvrMemo& memo = *NewNotesWithSearchTexts(controller).memNotes();
  QTest::keyClicks(&memo, QStringLiteral("Hello world, Hello again"));
  ASSERT_EQ(memo.textCursor().position(), 24);
  C().ActiveControl = &memo;

  C().ReplaceOpen();
  TReplaceDialog& replace = C().ReplaceDialog();
  replace.SetFindText(u"Hello");
  replace.SetReplaceText(u"Bye");
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbYes));
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbYes));
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbOK));
  replace.ReplaceAllButton()->click();
  EXPECT_EQ(memo.Text(), u"Bye world, Bye again");
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbOK));
  replace.ReplaceAllButton()->click();
  std::vector<String> told;
  for (const TMessageBox& b : Boxes().Shown()) told.push_back(b.Text);
  EXPECT_EQ(told, (std::vector<String>{u"Replace \"Hello\" with \"Bye\"?", u"Replace \"Hello\" with \"Bye\"?",
                                       u"Replaced \"Hello\" with \"Bye\" 2 places!",
                                       u"Replaced \"Hello\" with \"Bye\" 0 places!"}));
  replace.CloseDialog();
}

// On a notes page through the dialog: All leaves the match answered No, keeps to whole words when
// the dialog says so, and the count is information.
TEST_F(FrontCommandsTest, ReplaceAllKeepsTheMatchesAnsweredNoAndTheDialogsWholeWordOption) {
  TvrlgLanguageController controller;
  TvrMemo& memo = *NewNotesWithSearchTexts(controller).memNotes();
  QTest::keyClicks(&memo, QStringLiteral("cat one, cat two, cat three"));
  C().ActiveControl = &memo;
  C().ReplaceOpen();
  TReplaceDialog& replace = C().ReplaceDialog();
  replace.SetFindText(u"cat");
  replace.SetReplaceText(u"dog");
  for (TMsgDlgBtn b : {mbNo, mbAll, mbOK}) Boxes().Queue(TMessageBoxAnswer::PressButton(b));
  replace.ReplaceAllButton()->click();
  EXPECT_EQ(memo.Text(), u"cat one, dog two, dog three");

  replace.SetFindText(u"one");
  replace.SetReplaceText(u"ONE");
  replace.SetWholeWord(true);
  memo.selectAll();
  QTest::keyClicks(&memo, QStringLiteral("one ones one"));
  for (TMsgDlgBtn b : {mbAll, mbOK}) Boxes().Queue(TMessageBoxAnswer::PressButton(b));
  replace.ReplaceAllButton()->click();
  EXPECT_EQ(memo.Text(), u"ONE ones ONE");
  const std::vector<TMessageBox>& shown = Boxes().Shown();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[2].Text, u"Replaced \"cat\" with \"dog\" 2 places!");
  EXPECT_EQ(shown[4].Text, u"Replaced \"one\" with \"ONE\" 2 places!");
  EXPECT_EQ(shown[4].Kind, mtInformation);
  replace.CloseDialog();
}

TEST_F(FrontCommandsTest, TableCommandsWorkAtTheCurrentRowAndRangeSelectToggles) {
  Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
  flows->LoadProject({}, true);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows->ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const Integer task = sheet.Core().F_WS_Col_Task;
  auto tasks = [&] {
    std::vector<String> out;
    for (Integer r = 1; r < grid.RowCount(); ++r) out.push_back(grid.Cells(task, r));
    return out;
  };
  grid.SetRowCount(3);
  grid.SetCells(task, 1, u"a");
  grid.SetCells(task, 2, u"b");
  grid.SetRow(2);
  C().MoveRowUp();
  EXPECT_EQ(tasks(), (std::vector<String>{u"b", u"a"}));
  EXPECT_EQ(grid.Row(), 1);
  C().MoveRowUp();  // the first data row stays where it is
  EXPECT_EQ(tasks(), (std::vector<String>{u"b", u"a"}));
  C().MoveRowDown();
  EXPECT_EQ(tasks(), (std::vector<String>{u"a", u"b"}));
  C().InsertRow();
  EXPECT_EQ(tasks(), (std::vector<String>{u"a", u"", u"b"}));
  EXPECT_EQ(grid.Row(), 2);
  C().DeleteRow();
  C().AddRow();
  EXPECT_EQ(tasks(), (std::vector<String>{u"a", u"b", u""}));

  grid.SetSelection(TGridRect{1, 1, 3, 2});
  const bool wasOn = grid.HasOption(goRangeSelect) && grid.HasOption(goRowSelect);
  C().ToggleRangeSelect();
  EXPECT_NE(grid.HasOption(goRangeSelect) && grid.HasOption(goRowSelect), wasOn);
  if (!wasOn) C().ToggleRangeSelect();
  EXPECT_FALSE(grid.HasOption(goRangeSelect));
  EXPECT_FALSE(grid.HasOption(goRowSelect));
  EXPECT_EQ(grid.Selection().Top, grid.Selection().Bottom);
}

TEST_F(FrontCommandsTest, DataCommandsMarkTheSheetChangedOnlyWhenTheyChangedIt) {
  Use(std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/"));
  flows->LoadProject({}, true);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows->ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const TTimeSheetCore& core = sheet.Core();
  grid.SetRowCount(3);
  grid.SetCells(core.F_WS_Col_Start, 1, u"3/4/2024 8:00:00 AM");
  grid.SetCells(core.F_WS_Col_Comment, 1, u"note");
  grid.SetCells(core.F_WS_Col_Start, 2, u"3/4/2024 9:00:00 AM");
  grid.SetCells(core.F_WS_Col_Comment, 2, u"note");
  // Nothing to fill: the flag stays what it was, either way.
  for (bool was : {true, false}) {
    grid.VRX_GridChanged = was;
    C().FillComments();
    EXPECT_EQ(grid.VRX_GridChanged, was);
  }
  grid.SetCells(core.F_WS_Col_Comment, 2, u"");
  grid.VRX_GridChanged = false;
  C().FillComments();
  EXPECT_EQ(grid.Cells(core.F_WS_Col_Comment, 2), u"note");
  EXPECT_TRUE(grid.VRX_GridChanged);
  EXPECT_GT(host.ConfigActionsCalls, 0);
}

}  // namespace
}  // namespace hv
