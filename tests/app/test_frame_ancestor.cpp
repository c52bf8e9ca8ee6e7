/*
 * Tests the page frames' shared behaviour: shown titles and the per-kind counters for unsaved
 * pages, saving through the save dialog with the backup files it leaves, the import, export and
 * save filters by page kind, the overwrite question, and the folders the import and export dialogs
 * start in. The PageTest fixture gives each test a project file in a scratch folder, a fake page
 * host and fake file dialogs. Tests queue answers into the fake dialogs and message boxes, which
 * use them up one per box shown, and then read back the requests those boxes were shown with.
 */
#include "app/frame_ancestor.h"

#include "app/frame_notes.h"
#include "app/frame_timesheet.h"
#include "base/UvrSysExceptions.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/os/AppFolders.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace hv {
namespace {

using CT = TvrlDFT_ProjectFile_ContentType;
using test::ScratchDir;

// A project "proj.hvp" in a scratch folder, with its data folder "proj/" created.
class PageTest : public ::testing::Test {
 protected:
  // Creating the data folder up front lets the save test check that the folder is still empty
  // after a cancel, and that the save dialog starts in it.
  PageTest() {
    host.ProjectOptions().SetProjectPathName(dir / u"proj.hvp");
    std::filesystem::create_directory(ToPath(DataFolder()));
  }
  String DataFolder() const { return dir / u"proj/"; }

  ScratchDir dir;
  TFakePageHost host;
  TFakeFileDialogScope dialogs;
};

// The counter starts at 4 in every case, and only a title that must be numbered anew takes the
// next number. With an empty title and base "TimeSheet", the result is "TimeSheet5" and the
// counter ends at 5. "TimeSheet7" keeps its title under "Zeitblatt", which has the same nine
// letters, but becomes "Stundenzettel5" under the thirteen-letter base. A file name, when set, is
// shown instead of any title and leaves the counter alone.
TEST(PageTitle, ComputeShownTitle) {
  const struct {
    const char* Label;
    StringView Title, FileName, Base;
    StringView Expected;
    Integer CounterAfter;  // from 4
  } cases[] = {
      {"file name wins", u"TimeSheet2", u"/data/proj/week 12.gtx", u"TimeSheet", u"week 12.gtx", 4},
      {"first title", u"", u"", u"TimeSheet", u"TimeSheet5", 5},
      {"numbered title stays", u"TimeSheet7", u"", u"TimeSheet", u"TimeSheet7", 4},
      {"word of the same length stays", u"TimeSheet7", u"", u"Zeitblatt", u"TimeSheet7", 4},
      {"word of another length numbers anew", u"TimeSheet7", u"", u"Stundenzettel", u"Stundenzettel5", 5},
      {"head equal to the word stays", u"Notesabc", u"", u"Notes", u"Notesabc", 4},
  };
  for (const auto& c : cases) {
    String title(c.Title);
    // Resetting the counter per case keeps each CounterAfter measured against the same start of 4.
    Integer counter = 4;
    ComputeShownTitle(title, String(c.FileName), String(c.Base), counter);
    EXPECT_EQ(title, c.Expected) << c.Label;
    EXPECT_EQ(counter, c.CounterAfter) << c.Label;
  }
}

TEST_F(PageTest, UnsavedPagesAreNumberedPerKindForTheWholeRun) {
  // The counters live for the whole run and are shared by every test, so they are zeroed here to
  // make the first unsaved page of each kind number 1.
  TFrameTimeSheet::UnsavedTitleCounter() = 0;
  TFrameNotes::UnsavedTitleCounter() = 0;
  auto first = std::make_unique<TFrameTimeSheet>(host, nullptr);
  first->UpdateFrameMetaData();
  EXPECT_EQ(first->RepresentGUI().ShownTitle, u"TimeSheet1");
  // Updating again keeps the number already given and does not take a new one.
  first->UpdateFrameMetaData();
  EXPECT_EQ(first->RepresentGUI().ShownTitle, u"TimeSheet1");
  // Destroying the first sheet does not free its number, so the next sheet gets 2.
  first.reset();
  TFrameTimeSheet second(host, nullptr);
  second.UpdateFrameMetaData();
  EXPECT_EQ(second.RepresentGUI().ShownTitle, u"TimeSheet2");
  // Notes pages have their own counter, so they start at 1 regardless of how many sheets came
  // before.
  TFrameNotes notes(host, nullptr);
  notes.UpdateFrameMetaData();
  EXPECT_EQ(notes.RepresentGUI().ShownTitle, u"Notes1");
  // A named page shows its file name.
  second.ProjectFileData().Name = u"week 12.gtx";
  second.UpdateFrameMetaData();
  EXPECT_EQ(second.RepresentGUI().ShownTitle, u"week 12.gtx");
}

TEST_F(PageTest, SavingAnUnnamedSheetAsksForANameAndStoresItInTheDataFolder) {
  TFrameTimeSheet sheet(host, nullptr);
  // A cancelled save dialog leaves the page unnamed, returns false and writes nothing.
  dialogs.Fake().QueueCancel();
  EXPECT_FALSE(sheet.SaveFrameContentData());
  EXPECT_EQ(sheet.ProjectFileData().Name, u"");
  EXPECT_TRUE(std::filesystem::is_empty(ToPath(DataFolder())));

  // The chosen path lies outside the data folder, yet only its file name is kept and the file is
  // written into the data folder.
  dialogs.Fake().QueueChoose(dir / u"elsewhere/week 1.gtx");
  EXPECT_TRUE(sheet.SaveFrameContentData());
  ASSERT_EQ(dialogs.Fake().Shown().size(), 2u);
  // Shown() holds both dialogs, the cancelled one and this one, so index 1 is the successful save.
  const TFileDialogRequest& asked = dialogs.Fake().Shown()[1];
  EXPECT_EQ(asked.Kind, TFileDialogKind::fdkSave);
  EXPECT_EQ(asked.Filter, u"Hourvane Timesheets time sheet (*.gtx)|*.gtx");
  EXPECT_EQ(asked.DefaultExt, u".gtx");
  EXPECT_EQ(asked.InitialDir, DataFolder());
  EXPECT_EQ(asked.FileName, u"");
  EXPECT_EQ(sheet.ProjectFileData().Name, u"week 1.gtx");
  EXPECT_TRUE(std::filesystem::exists(ToPath(DataFolder() + u"week 1.gtx")));
  // A new file gets its twin; there was nothing to back up.
  EXPECT_TRUE(std::filesystem::exists(ToPath(DataFolder() + u"week 1.gtx.old")));
  EXPECT_FALSE(std::filesystem::exists(ToPath(DataFolder() + u"week 1.~gtx")));

  // A named page backs up its file before writing, without asking again.
  sheet.sgTimeSheet()->VRX_SetCellValueExAtIndices(sheet.Core().F_WS_Col_Task, 1, u"x");
  EXPECT_TRUE(sheet.SaveFrameContentData());
  EXPECT_EQ(dialogs.Fake().Shown().size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(ToPath(DataFolder() + u"week 1.~gtx")));
}

TEST_F(PageTest, NotesSaveDialogOffersNotesFiles) {
  TFrameNotes notes(host, nullptr);
  dialogs.Fake().QueueChoose(dir / u"n.nrt");
  EXPECT_TRUE(notes.SaveFrameContentData());
  EXPECT_EQ(dialogs.Fake().Shown()[0].Filter, u"Hourvane Timesheets notes (*.nrt)|*.nrt");
  EXPECT_EQ(dialogs.Fake().Shown()[0].DefaultExt, u".nrt");
}

TEST(PageFilters, ImportAndExportByPageKind) {
  // The two kind sets select between a project-file page's filters and an overview page's filters.
  const TvrlDecendantFrameTypes file = DftSet(dftProjectFile), overview = DftSet(dftProjectOverview);
  String ext;
  // The string argument receives the default extension, which is the first type in the returned
  // filter.
  EXPECT_EQ(PageImportFilter(CT::ctTimeSheet, ext),
            u"Comma separated values file (*.csv; *.txt)|*.csv;*.txt|Semi colon separated values file "
            u"(*.ssv)|*.ssv|Tab separated values file (*.tsv)|*.tsv|XML file (*.xml)|*.xml|"
            u"Hourvane Timesheets (*.gtx)|*.gtx|All files (*)|*");
  EXPECT_EQ(ext, u".csv");
  EXPECT_EQ(PageImportFilter(CT::ctNotes, ext), u"Text file (*.txt)|*.txt");
  EXPECT_EQ(ext, u".txt");
  EXPECT_EQ(
      PageExportFilter(file, CT::ctTimeSheet, ext),
      u"Comma separated values file (*.txt;*.csv)|*.csv;*.txt|Semi colon separated values file (*.ssv)|*.ssv|"
      u"Tab separated values file (*.tsv)|*.tsv|XML file (*.xml)|*.xml|HTML file (*.htm; "
      u"*.html)|*.htm;*.html");
  EXPECT_EQ(ext, u".csv");
  EXPECT_EQ(PageExportFilter(overview, CT::ctGraphChart, ext), u"Bitmap image file (*.bmp)|*.bmp");
  EXPECT_EQ(ext, u".bmp");
  EXPECT_EQ(PageExportFilter(overview, CT::ctBillingTextTotals, ext),
            u"Text file (*.txt)|*.txt|Comma separated values file (*.csv)|*.csv|"
            u"Semi colon separated values file (*.ssv)|*.ssv|Tab separated values file (*.tsv)|*.tsv");
  EXPECT_EQ(ext, u".txt");
  EXPECT_EQ(PageExportFilter(overview, CT::ctBillingTextSheets, ext), u"Text file (*.txt)|*.txt");
  EXPECT_EQ(ext, u".txt");
  // An empty kind set with no content type yields an empty export filter, while an import or save
  // filter for a kind that has none throws.
  EXPECT_EQ(PageExportFilter(0, CT::ctNone, ext), u"");
  EXPECT_THROW(PageImportFilter(CT::ctGraphChart, ext), EvrValueOutOfValidRangeError);
  EXPECT_THROW(PageSaveFilter(CT::ctNone, ext), EvrValueOutOfValidRangeError);
}

// Another copy's work is written over only on a deliberate Yes: the box is a question whose Return
// and Escape both answer No, in the fake box and in the real one.
TEST(OverwriteQuestion, ReturnAndEscapeAnswerNo) {
  const String path = u"/d/week.gtx";
  {
    TFakeMessageBoxScope boxes;
    // Answers are used in order: Return and Escape both give false, and only the explicit Yes
    // gives true.
    boxes.Fake().Queue(TMessageBoxAnswer::PressEnter());
    boxes.Fake().Queue(TMessageBoxAnswer::PressEscape());
    boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
    EXPECT_FALSE(ConfirmOverwriteChangedFile(path));
    EXPECT_FALSE(ConfirmOverwriteChangedFile(path));
    EXPECT_TRUE(ConfirmOverwriteChangedFile(path));
    const TMessageBox& box = boxes.Fake().Shown().at(0);
    EXPECT_EQ(box.Text, u"File \"/d/week.gtx\" on disk changed since loaded - overwrite anyway?");
    EXPECT_EQ(box.Kind, mtConfirmation);
    EXPECT_EQ(box.Caption, u"Confirm");
  }
  // From here the real Qt presenter shows the box, so the keys reach an actual modal dialog.
  test::ServiceSwap<IMessageBoxPresenter, SetMessageBoxPresenter> real(
      std::make_unique<TQtMessageBoxPresenter>());
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    bool shown = false;
    // The zero-delay timer fires only once the blocking call has entered the box's event loop. The
    // key goes to the focused widget if there is one, otherwise to the box itself, and `shown`
    // records that a modal box was really found.
    QTimer::singleShot(0, [&shown, key] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      shown = true;
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    });
    EXPECT_FALSE(ConfirmOverwriteChangedFile(path)) << key;
    EXPECT_TRUE(shown);
  }
}

// Each of the two dialogs starts in the folder last chosen in it, at first in the documents
// folder; a cancelled dialog changes nothing.
TEST_F(PageTest, ImportAndExportDialogsStartWhereEachWasLastUsedAtFirstInTheDocuments) {
  auto folders = std::make_unique<TFakeAppFolders>();
  folders->Documents = dir / u"docs";
  const test::ServiceSwap<IAppFolders, SetAppFolders> swap{std::move(folders)};
  TFrameTimeSheet sheet(host, nullptr);
  // Reads the start folder of the dialog shown most recently.
  const auto startedIn = [this] { return dialogs.Fake().Shown().back().InitialDir; };
  // What the page makes of the files chosen does not matter here.
  const struct {
    const char* Label;
    std::function<void()> Ask;
    String Chosen, Folder;
  } kinds[] = {
      {"import", [&sheet] { (void)sheet.ImportFrameContentData(); }, dir / u"in/a.csv", dir / u"in/"},
      {"export", [&sheet] { (void)sheet.ExportFrameContentData(); }, dir / u"out/b.csv", dir / u"out/"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Label);
    // With no answer queued, the dialog is still shown and starts in the documents folder, which
    // comes back with a trailing slash.
    k.Ask();
    EXPECT_EQ(startedIn(), dir / u"docs/");
    dialogs.Fake().QueueChoose(k.Chosen);
    // The first of these two calls takes the queued file. The second shows where the dialog now
    // starts, which is the folder of that file.
    k.Ask();
    k.Ask();
    EXPECT_EQ(startedIn(), k.Folder);
  }
  // Asking to import again after the export still starts in "in/", so each dialog remembers its
  // own folder.
  kinds[0].Ask();
  EXPECT_EQ(startedIn(), dir / u"in/");
  EXPECT_EQ(dialogs.Fake().Shown().front().Kind, TFileDialogKind::fdkOpen);
  const size_t asked = dialogs.Fake().Shown().size();

  // A page that is no file page imports nothing and asks nothing.
  TFrameAncestor plain(host, nullptr);
  EXPECT_FALSE(plain.ImportFrameContentData());
  EXPECT_FALSE(plain.ExportFrameContentData());
  EXPECT_EQ(dialogs.Fake().Shown().size(), asked);
}

}  // namespace
}  // namespace hv
