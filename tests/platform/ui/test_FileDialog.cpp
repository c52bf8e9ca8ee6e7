/*
 * Tests for turning a filter string into Qt name filters, for choosing and appending a save
 * extension, and for the dialogs that use both. The filter string alternates description and
 * pattern fields, separated by '|'. TFileDialog is driven through a fake presenter that answers
 * each Execute from its queue and records every request it was shown. The real QFileDialog is
 * driven by a zero-delay timer: it finds the visible dialog, types into its child widgets found by
 * object name, and then accepts or rejects it.
 */
#include "platform/ui/FileDialog.h"

#include "platform/rtl/Utf.h"
#include "platform/ui/QtText.h"
#include "tests/support/ScratchDir.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace hv {
namespace {

// The bracketed part of a description takes the patterns joined by blanks, so "(*.csv; *.txt)"
// becomes "(*.csv *.txt)". A description without brackets gets " (patterns)" added, a trailing
// description with no pattern field is dropped, and an empty string gives no filters.
TEST(FileDialog, QtNameFiltersComeFromThePatternField) {
  const struct {
    const char* Label;
    StringView Filter;
    QStringList Expected;
  } cases[] = {
      {"brackets with blanks replaced by the patterns",
       u"Comma separated values file (*.csv; *.txt)|*.csv;*.txt|Hourvane Timesheets (*.gtx)|*.gtx",
       {QStringLiteral("Comma separated values file (*.csv *.txt)"),
        QStringLiteral("Hourvane Timesheets (*.gtx)")}},
      {"description without brackets", u"Text|*.txt", {QStringLiteral("Text (*.txt)")}},
      {"entry without patterns dropped", u"Text (*.txt)|*.txt|broken", {QStringLiteral("Text (*.txt)")}},
      {"empty", u"", {}},
  };
  // The label is streamed so that a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(FileDialogFilterToQt(String(c.Filter)), c.Expected) << c.Label;
}

TEST(FileDialog, KeepsItsSettingsAndTheChosenFile) {
  TFakeFileDialogScope scope;
  TFileDialog dialog(TFileDialogKind::fdkSave);
  dialog.Request().InitialDir = u"/data/";
  dialog.Request().FileName = u"old.txt";
  // The fake answers calls to Execute in the order its answers were queued. A cancel makes Execute
  // return false and keeps the earlier file name.
  scope.Fake().QueueCancel();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"old.txt");
  scope.Fake().QueueChoose(u"/data/new.txt");
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"/data/new.txt");
  // Shown records each request, so index 1 is the one seen by the second Execute.
  ASSERT_EQ(scope.Fake().Shown().size(), 2u);
  EXPECT_EQ(scope.Fake().Shown()[1].InitialDir, u"/data/");
  EXPECT_EQ(scope.Fake().Shown()[1].Kind, TFileDialogKind::fdkSave);
}

// The entries are numbered from 1: txt, csv, all files (*.*), htm/html, and a pattern with a
// wildcard in the extension.
constexpr StringView kTypes =
    u"Text file (*.txt)|*.txt|Comma separated values file (*.csv)|*.csv|All files (*.*)|*.*|"
    u"HTML file (*.htm; *.html)|*.htm;*.html|Backup (*.b?k)|*.b?k";

// A name typed without extension gets the one of the type shown; a type that names no single
// extension falls back to the default one; without a default nothing is added.
TEST(FileDialog, ANameWithoutExtensionGetsTheOneOfTheTypeShown) {
  // Entry 2 gives "csv", and the default is taken with or without its dot. Entries 3 and 5 name no
  // single extension, and 0 and 9 name no entry, so all four fall back to "txt". Entry 4 takes its
  // first pattern, "htm". With an empty default nothing is added, even for entry 2.
  const struct {
    Integer Entry;
    StringView DefaultExt;
    StringView Ext;
  } exts[] = {{1, u".txt", u"txt"}, {2, u".txt", u"csv"}, {2, u"txt", u"csv"},
              {3, u".txt", u"txt"}, {4, u".txt", u"htm"}, {5, u".txt", u"txt"},
              {9, u".txt", u"txt"}, {0, u".txt", u"txt"}, {2, u"", u""}};
  for (const auto& c : exts)
    EXPECT_EQ(FileDialogEntryExt(String(kTypes), c.Entry, String(c.DefaultExt)), c.Ext)
        << c.Entry << " " << Utf16ToUtf8(c.DefaultExt);

  // An extension is added only when the last path part has none. "/d.x/report" has a dot only in
  // its folder, so it gets ".csv". "/d/.hidden" stays as it is, and so does any path when the
  // extension is empty.
  const struct {
    StringView Path, Ext, Expected;
  } names[] = {{u"/d/report", u"csv", u"/d/report.csv"},
               {u"/d/report.txt", u"csv", u"/d/report.txt"},
               {u"/d.x/report", u"csv", u"/d.x/report.csv"},
               {u"/d/.hidden", u"csv", u"/d/.hidden"},
               {u"/d/report", u"", u"/d/report"},
               {u"report", u"tsv", u"report.tsv"}};
  for (const auto& c : names)
    EXPECT_EQ(FileDialogAddExt(String(c.Path), String(c.Ext)), c.Expected) << Utf16ToUtf8(c.Path);

  TFakeFileDialogScope scope;
  TFileDialog dialog(TFileDialogKind::fdkSave);
  dialog.Request().Filter = String(kTypes);
  dialog.Request().DefaultExt = u".txt";
  // A bare name picks up the csv extension of entry 2. "report.ssv" already has an extension, so
  // it is kept, though no type names it.
  scope.Fake().QueueChooseEntry(2, u"/d/report");
  scope.Fake().QueueChooseEntry(2, u"/d/report.ssv");
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"/d/report.csv");
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"/d/report.ssv");
}

// The real dialog: the user picks a type in its list and types a bare name.
TEST(FileDialog, TheQtDialogAddsTheExtensionOfTheTypePicked) {
  // The dialog starts in the scratch folder, so a bare typed name resolves there.
  test::ScratchDir dir;
  const struct {
    // The steps move down from the first entry: 0 is txt, 1 is csv, 2 is all files (so the default
    // txt), and 3 is htm. "e.dat" keeps its own extension.
    int Downs;  // steps down the type list
    const char* Typed;
    StringView Expected;
  } cases[] = {
      {0, "a", u"a.txt"}, {1, "b", u"b.csv"}, {2, "c", u"c.txt"}, {3, "d", u"d.htm"}, {1, "e.dat", u"e.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::fdkSave;
    request.Filter = String(kTypes);
    request.DefaultExt = u".txt";
    request.InitialDir = dir.Slashed();
    bool driven = false;
    // Execute blocks in the dialog's modal loop, so the driving code is queued with a zero timer
    // and runs inside that loop once the dialog shows.
    QTimer::singleShot(0, [&] {
      QFileDialog* shown = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) shown = d;
      // When no dialog is visible, driven stays false, and the assertion after Execute reports it.
      if (!shown) return;
      auto* types = shown->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      // Without these children the dialog is rejected, which ends the modal loop so the test fails
      // rather than waits.
      if (!types || !name) {
        shown->reject();
        return;
      }
      for (int i = 0; i < c.Downs; ++i) QTest::keyClick(types, Qt::Key_Down);
      QTest::keyClicks(name, QString::fromUtf8(c.Typed));
      // Return accepts the dialog, and Execute then returns the chosen path.
      QTest::keyClick(name, Qt::Key_Return);
      driven = true;
    });
    const std::optional<String> chosen = TQtFileDialogPresenter().Execute(request);
    ASSERT_TRUE(driven);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, dir / String(c.Expected));
  }
}

// The real folder dialog: a folder named in its edit box is chosen with its button. Where the
// request allows a new folder, the name of one that does not exist is taken too, and the dialog
// makes none itself (no new-folder button); a plain folder request keeps that button and takes no
// such name: its button stays off.
TEST(FileDialog, AFolderRequestThatAllowsANewFolderTakesItsTypedName) {
  test::ScratchDir dir;
  // "de" exists and "fr" does not. The last check proves that no case creates "fr".
  ASSERT_TRUE(QDir().mkpath(ToQ(dir / u"de")));
  const struct {
    bool AllowNew;
    const char* Typed;
    bool Taken;
  } cases[] = {{true, "fr", true}, {true, "de", true}, {false, "de", true}, {false, "fr", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.AllowNew << ": " << c.Typed);
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::fdkFolder;
    request.InitialDir = dir.Slashed();
    request.AllowNewFolder = c.AllowNew;
    // FileDialogCreateQt builds the dialog without showing it, so its mode and options can be
    // checked. ReadOnly is set exactly when AllowNew is, which is what keeps the dialog from
    // making folders itself.
    const std::unique_ptr<QFileDialog> setUp = FileDialogCreateQt(request);
    EXPECT_EQ(setUp->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(setUp->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(setUp->testOption(QFileDialog::ReadOnly), c.AllowNew);

    bool chooseEnabled = false;
    QTimer::singleShot(0, [&] {
      QFileDialog* shown = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) shown = d;
      if (!shown) return;
      auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = shown->findChild<QDialogButtonBox*>();
      if (!name || !buttons) {
        shown->reject();
        return;
      }
      QTest::keyClicks(name, QString::fromUtf8(c.Typed));
      QAbstractButton* choose = nullptr;
      for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) choose = b;
      if (c.Taken) {
        // qWaitFor runs the event loop until the button turns on or the wait times out, since
        // enabling it may follow queued events.
        chooseEnabled = choose && QTest::qWaitFor([choose] { return choose->isEnabled(); });
      } else {
        // What the dialog and the request's own handling do after the typing, queued or not.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        // A missing button counts as enabled here, so the expectation that the button stays off
        // fails.
        chooseEnabled = !choose || choose->isEnabled();
      }
      if (chooseEnabled && c.Taken)
        QTest::mouseClick(choose, Qt::LeftButton);
      else
        shown->reject();
    });
    const std::optional<String> chosen = TQtFileDialogPresenter().Execute(request);
    EXPECT_EQ(chooseEnabled, c.Taken);
    if (!c.Taken) {
      EXPECT_FALSE(chosen);
      continue;
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, dir / Utf8ToUtf16(c.Typed));
  }
  EXPECT_FALSE(QDir(ToQ(dir / u"fr")).exists());
}

}  // namespace
}  // namespace hv
