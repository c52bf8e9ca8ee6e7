#include "app/frame_notes.h"

#include "base/UvrSysFiles.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/UvrControls.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Printer.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ServiceSwap.h"
#include "tests/support/ScratchDir.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>

namespace hv {
namespace {

using test::ScratchDir;

void WriteBytes(const String& APath, const std::string& ABytes) {
  std::ofstream out(ToPath(APath), std::ios::binary);
  out << ABytes;
}

class NotesPageTest : public ::testing::Test {
 protected:
  NotesPageTest() {
    host.ProjectOptions().SetProjectPathName(dir / u"proj.hvp");
    std::filesystem::create_directory(ToPath(dir / u"proj"));
    page.ProjectFileData().Name = u"n.nrt";
  }
  String PagePath() const { return dir / u"proj/n.nrt"; }

  ScratchDir dir;
  TFakePageHost host;
  TFakeFileDialogScope dialogs;
  TFakeMessageBoxScope boxes;
  TFrameNotes page{host, nullptr};
};

// A page added by a command takes the keys typed right after it appears.
TEST_F(NotesPageTest, ANewPageShownTakesTheKeysTypedAtOnce) {
  QWidget window;
  auto* other = new QLineEdit(&window);
  auto* added = new TFrameNotes(host, &window);
  added->hide();
  window.show();
  QApplication::setActiveWindow(&window);
  other->setFocus();
  added->show();
  QApplication::processEvents();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Xyz"));
  EXPECT_EQ(added->memNotes()->Text(), u"Xyz");
  // Shown again later, the page leaves the focus where the user put it.
  other->setFocus();
  added->hide();
  added->show();
  EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST_F(NotesPageTest, SavesRawUtf16WithoutMarkAndLoadsItBack) {
  page.memNotes()->SetText(u"ab\r\nc");
  EXPECT_TRUE(page.ContentChanged());
  ASSERT_TRUE(page.SaveFrameContentData());
  EXPECT_EQ(ScratchDir::Read(PagePath()), std::string("a\0b\0\r\0\n\0c\0", 10));
  EXPECT_FALSE(page.ContentChanged());

  TFrameNotes again(host, nullptr);
  again.ProjectFileData().Name = u"n.nrt";
  WriteBytes(PagePath(), std::string("a\0b\0\r\0\n\0c\0d", 11));  // the odd last byte is lost
  again.LoadFrameContentData();
  EXPECT_EQ(again.memNotes()->Text(), u"ab\r\nc");
  EXPECT_FALSE(again.ContentChanged());
  again.UpdateFrameMetaData();
  EXPECT_EQ(again.RepresentGUI().ShownTitle, u"n.nrt");
  EXPECT_FALSE(again.ProjectFileData().ContentChanged);

  // A page file that cannot be read raises and leaves the page's text alone.
  std::filesystem::create_directory(ToPath(dir / u"proj/folder.nrt"));
  again.ProjectFileData().Name = u"folder.nrt";
  EXPECT_THROW(again.LoadFrameContentData(), EFOpenError);
  EXPECT_EQ(again.memNotes()->Text(), u"ab\r\nc");
}

// The backup keeps the version before the last write: a save that finds the file holding the text
// writes nothing and leaves the backup as it was.
TEST_F(NotesPageTest, BackupIsRenewedOnlyWhenTheFileIsWritten) {
  const struct {
    const char* Label;
    std::function<void(TFrameNotes&)> Edit;
    bool Written;
  } cases[] = {
      {"loaded and saved", [](TFrameNotes&) {}, false},
      {"saved twice",
       [](TFrameNotes& APage) {
         APage.memNotes()->SetText(u"mine");
         ASSERT_TRUE(APage.SaveFrameContentData());
       },
       false},
      {"edit typed and taken back",
       [](TFrameNotes& APage) {
         QTest::keyClick(APage.memNotes(), Qt::Key_End, Qt::ControlModifier);
         QTest::keyClicks(APage.memNotes(), QStringLiteral("x"));
         QTest::keyClick(APage.memNotes(), Qt::Key_Backspace);
         ASSERT_TRUE(APage.ContentChanged());
       },
       false},
      {"changed", [](TFrameNotes& APage) { APage.memNotes()->SetText(u"mine"); }, true},
      // The backup holds the last text; the empty file is the page's text and is not its own
      // backup's replacement.
      {"emptied, saved and saved again",
       [](TFrameNotes& APage) {
         APage.memNotes()->SetText(u"");
         ASSERT_TRUE(APage.SaveFrameContentData());
         ASSERT_EQ(ScratchDir::Read(APage.PageFilePath()), "");
       },
       false},
  };
  const String backup = dir / u"proj/n.~nrt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    WriteBytes(PagePath(), std::string("s\0a\0m\0e\0", 8));
    TFrameNotes notes(host, nullptr);
    notes.ProjectFileData().Name = u"n.nrt";
    notes.LoadFrameContentData();
    c.Edit(notes);
    WriteBytes(backup, std::string("b\0", 2));
    const std::string before = ScratchDir::Read(PagePath());
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(ToPath(PagePath()), stamp);
    EXPECT_TRUE(notes.SaveFrameContentData());
    EXPECT_FALSE(notes.ContentChanged());
    EXPECT_EQ(ScratchDir::Read(backup), c.Written ? before : std::string("b\0", 2));
    EXPECT_EQ(std::filesystem::last_write_time(ToPath(PagePath())) != stamp, c.Written);
  }
}

TEST_F(NotesPageTest, ChangedOnDiskAsksAndNoLeavesFileAndState) {
  page.LoadFrameContentData();
  page.memNotes()->SetText(u"mine");
  WriteBytes(PagePath(), std::string("x\0", 2));
  const String backup = dir / u"proj/n.~nrt";
  WriteBytes(backup, std::string("b\0", 2));
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_FALSE(page.SaveFrameContentData());
  // The file kept at the No keeps its backup as well.
  EXPECT_EQ(ScratchDir::Read(backup), std::string("b\0", 2));
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text,
            u"File \"" + PagePath() + u"\" on disk changed since loaded - overwrite anyway?");
  EXPECT_EQ(ScratchDir::Read(PagePath()), std::string("x\0", 2));
  EXPECT_TRUE(page.ContentChanged());
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  EXPECT_TRUE(page.SaveFrameContentData());
  EXPECT_EQ(ScratchDir::Read(PagePath()), std::string("m\0i\0n\0e\0", 8));
}

// A page whose file was read or written and is gone since (renamed away, a drive not mounted) is
// asked about as a changed file is; a page whose file never was there is written without a word.
TEST_F(NotesPageTest, AFileGoneSinceItWasReadOrWrittenIsAskedAboutAsAChangedOne) {
  const struct {
    const char* Label;
    std::function<void(TFrameNotes&)> Before;
    bool Asked;
  } cases[] = {
      {"read, then gone",
       [this](TFrameNotes& APage) {
         WriteBytes(PagePath(), std::string("o\0", 2));
         APage.LoadFrameContentData();
       },
       true},
      {"written, then gone",
       [](TFrameNotes& APage) {
         APage.memNotes()->SetText(u"first");
         ASSERT_TRUE(APage.SaveFrameContentData());
       },
       true},
      {"never there", [](TFrameNotes& APage) { APage.LoadFrameContentData(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    std::filesystem::remove(ToPath(PagePath()));
    TFrameNotes notes(host, nullptr);
    notes.ProjectFileData().Name = u"n.nrt";
    c.Before(notes);
    std::filesystem::remove(ToPath(PagePath()));
    notes.memNotes()->SetText(u"typed");
    const size_t shown = boxes.Fake().Shown().size();
    // Enter keeps the file out of reach as it is.
    if (c.Asked) boxes.Fake().Queue(TMessageBoxAnswer::PressEnter());
    EXPECT_EQ(notes.SaveFrameContentData(), !c.Asked);
    ASSERT_EQ(boxes.Fake().Shown().size(), shown + (c.Asked ? 1 : 0));
    EXPECT_EQ(FileExists(PagePath()), !c.Asked);
    EXPECT_EQ(notes.ContentChanged(), c.Asked);
    if (!c.Asked) continue;
    EXPECT_EQ(boxes.Fake().Shown().back().Text,
              u"File \"" + PagePath() + u"\" on disk changed since loaded - overwrite anyway?");
    boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
    EXPECT_TRUE(notes.SaveFrameContentData());
    EXPECT_EQ(ScratchDir::Read(PagePath()), std::string("t\0y\0p\0e\0d\0", 10));
  }
}

// On a full disk the backup of the last notes cannot be made: the save stops, says why, and the
// file keeps the notes, though the emptied page would need no room at all.
TEST_F(NotesPageTest, ABackupThatCannotBeWrittenStopsTheSaveAndLeavesTheFile) {
  const std::string notes("l\0a\0s\0t\0 \0n\0o\0t\0e\0s\0", 20);
  WriteBytes(PagePath(), notes);
  const String backup = dir / u"proj/n.~nrt";
  WriteBytes(backup, std::string("b\0", 2));
  page.LoadFrameContentData();
  page.memNotes()->SetText(u"");
  {
    const test::FileSizeLimit full(4);
    ASSERT_TRUE(full.Set());
    EXPECT_FALSE(page.SaveFrameContentData());
  }
  EXPECT_EQ(ScratchDir::Read(PagePath()), notes);
  EXPECT_EQ(ScratchDir::Read(backup), std::string("b\0", 2));
  EXPECT_TRUE(page.ContentChanged());
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_EQ(host.Errors[0], u"Cannot write file \"" + PagePath() + u"\". " + backup + u": File too large");
  // With room again the save goes on.
  EXPECT_TRUE(page.SaveFrameContentData());
  EXPECT_EQ(ScratchDir::Read(backup), notes);
  EXPECT_EQ(ScratchDir::Read(PagePath()), "");
}

TEST_F(NotesPageTest, FailedWriteKeepsThePageChanged) {
  page.ProjectFileData().Name = u"missing folder/n.nrt";
  page.memNotes()->SetText(u"text");
  EXPECT_FALSE(page.SaveFrameContentData());
  EXPECT_TRUE(page.ContentChanged());
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find(u"missing folder/n.nrt\". No such file or directory"), String::npos);
}

TEST_F(NotesPageTest, ExportWritesUtf8WithCrLfAfterEachLine) {
  page.memNotes()->SetText(u"a\r\nb");
  dialogs.Fake().QueueChoose(dir / u"out.txt");
  ASSERT_TRUE(page.ExportFrameContentData());
  EXPECT_EQ(dialogs.Fake().Shown()[0].Filter, u"Text file (*.txt)|*.txt");
  EXPECT_EQ(ScratchDir::Read(dir / u"out.txt"), "a\r\nb\r\n");
  dialogs.Fake().QueueCancel();
  EXPECT_FALSE(page.ExportFrameContentData());
}

TEST_F(NotesPageTest, ImportDetectsTheEncodingAndMarksThePageChanged) {
  page.LoadFrameContentData();
  WriteBytes(dir / u"in.txt", "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\r\nx");
  dialogs.Fake().QueueChoose(dir / u"in.txt");
  const Integer bars = host.StatusBarUpdates;
  ASSERT_TRUE(page.ImportFrameContentData());
  EXPECT_EQ(page.memNotes()->Text(), u"grüß\r\nx");
  EXPECT_TRUE(page.ContentChanged());
  EXPECT_EQ(host.StatusBarUpdates, bars + 1);
  // A cancelled import changes nothing, yet the status bar is rebuilt.
  dialogs.Fake().QueueCancel();
  EXPECT_FALSE(page.ImportFrameContentData());
  EXPECT_EQ(page.memNotes()->Text(), u"grüß\r\nx");
  EXPECT_EQ(host.StatusBarUpdates, bars + 2);
  // A file that cannot be read is reported and leaves the text alone.
  dialogs.Fake().QueueChoose(dir / u"gone.txt");
  EXPECT_FALSE(page.ImportFrameContentData());
  EXPECT_EQ(page.memNotes()->Text(), u"grüß\r\nx");
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find(u"gone.txt"), String::npos);
  EXPECT_EQ(host.StatusBarUpdates, bars + 3);
}

// No encoding mark reaches the note, whichever byte order it names; a file that holds no text is
// refused with its name and the note stays as it was.
TEST_F(NotesPageTest, ImportLeavesTheMarkOutAndRefusesAFileThatIsNoText) {
  page.LoadFrameContentData();
  const struct {
    const char* what;
    std::string bytes;
    String text;  // empty: refused
  } cases[] = {
      {"UTF-8", "\xEF\xBB\xBFgr\xC3\xBC\r\nz", u"gr\u00FC\r\nz"},
      {"UTF-16LE", std::string("\xFF\xFEg\0r\0\xFC\0\r\0\n\0x\0", 14), u"gr\u00FC\r\nx"},
      {"UTF-16BE", std::string("\xFE\xFF\0g\0r\0\xFC\0\r\0\n\0y", 14), u"gr\u00FC\r\ny"},
      {"a program",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page.memNotes()->SetText(u"before");
    const size_t errors = host.Errors.size();
    WriteBytes(dir / u"in.txt", c.bytes);
    dialogs.Fake().QueueChoose(dir / u"in.txt");
    EXPECT_EQ(page.ImportFrameContentData(), !c.text.empty());
    EXPECT_EQ(page.memNotes()->Text(), c.text.empty() ? String(u"before") : c.text);
    // The text the page reads holds no mark either: the memo's conversion would drop a leading one
    // on its own and hide a reader that keeps it.
    if (!c.text.empty()) {
      EXPECT_EQ(LoadTextFile_AutoDetect(dir / u"in.txt"), c.text);
    }
    ASSERT_EQ(host.Errors.size(), errors + (c.text.empty() ? 1 : 0));
    if (c.text.empty()) {
      EXPECT_NE(host.Errors.back().find(dir / u"in.txt"), String::npos);
    }
  }
}

TEST_F(NotesPageTest, PrintsItsLinesOverPages) {
  String text;
  for (Integer i = 1; i <= 150; ++i) text += u"line " + IntToStr(i) + u"\r\n";
  page.memNotes()->SetText(text);
  auto printer = std::make_unique<TImagePrinter>(QSize(400, 600), 96);
  TImagePrinter& shown = *printer;
  test::ServiceSwap<TPrinter, SetPrinter> swap(std::move(printer));
  page.PrintFrame();
  ASSERT_GE(shown.Pages().size(), 2u);
  EXPECT_FALSE(shown.Pages()[0].isNull());
}

// On a real printer: a line longer than the page wraps inside it, word by word, and a line with
// no blank breaks where the page ends; nothing is lost past the right edge; the text keeps the
// memo's size and a printable margin; a job of several pages tells its progress.
TEST_F(NotesPageTest, PrintedToAPdfLongLinesWrapInsideThePage) {
  String longLine;
  QStringList expected{QStringLiteral("first"), QStringLiteral("line")};
  for (Integer i = 1; i <= 60; ++i) {
    longLine += u"word" + IntToStr(i) + u" ";
    expected << QStringLiteral("word%1").arg(i);
  }
  const String unbroken = String(150, u'x') + u"END";
  String text = u"first line\r\n" + longLine + u"\r\n" + unbroken + u"\r\n";
  for (Integer i = 1; i <= 150; ++i) text += u"line " + IntToStr(i) + u"\r\n";
  page.memNotes()->SetText(text);
  const double pointSize = QFontInfo(page.memNotes()->font()).pointSizeF();
  test::PdfPrinter pdf;
  page.PrintFrame();

  const std::vector<test::PdfPrinter::Word> words = pdf.Words();
  QStringList read;
  for (const auto& w : words) {
    read << w.Text;
    EXPECT_GE(w.Box.left(), 20.0) << w.Text.toStdString();
    EXPECT_LE(w.Box.right(), 595.0 - 20.0) << w.Text.toStdString();
    EXPECT_GE(w.Box.top(), 20.0) << w.Text.toStdString();
    EXPECT_LE(w.Box.bottom(), 842.0 - 20.0) << w.Text.toStdString();
    EXPECT_LT(w.Box.height(), 2.5 * pointSize) << w.Text.toStdString();
    EXPECT_GT(w.Box.height(), 0.8 * pointSize) << w.Text.toStdString();
  }
  int firstNumbered = 2;
  while (firstNumbered + 1 < read.size() &&
         (read[firstNumbered] != QStringLiteral("line") || read[firstNumbered + 1] != QStringLiteral("1")))
    ++firstNumbered;
  ASSERT_LT(firstNumbered + 1, read.size());
  // The unbroken run comes back whole, in pieces of one printed line each.
  QStringList head = read.mid(0, firstNumbered);
  QString joined;
  while (!head.isEmpty() && !head.first().startsWith(u'x') && head.first() != QStringLiteral("END")) {
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(head.takeFirst(), expected.takeFirst());
  }
  EXPECT_TRUE(expected.isEmpty());
  EXPECT_GE(head.size(), 2);
  EXPECT_EQ(head.join(QString()), QString::fromUtf16(unbroken.data(), qsizetype(unbroken.size())));
  // The long line took several printed lines: its words stand on more than one line.
  std::set<double> tops;
  for (const auto& w : words)
    if (w.Text.startsWith(QStringLiteral("word"))) tops.insert(std::round(w.Box.top()));
  EXPECT_GE(tops.size(), 3u);
  EXPECT_EQ(read.count(QStringLiteral("line")), 151);
  const int pages = pdf.Pages();
  EXPECT_GE(pages, 2);
  // Every page after the first was told in the status bar, which is cleared at the end.
  ASSERT_EQ(host.Progress.size(), size_t(pages));
  for (int p = 2; p <= pages; ++p) EXPECT_NE(host.Progress[size_t(p - 2)].find(IntToStr(p)), String::npos);
  EXPECT_TRUE(host.Progress.back().empty());
}

TEST_F(NotesPageTest, CaretPanel) {
  EXPECT_EQ(page.CaretPanelText(), u" 1 : 1 ");
  page.memNotes()->SetText(u"ab\r\ncde");
  QTextCursor cursor = page.memNotes()->textCursor();
  cursor.movePosition(QTextCursor::End);
  page.memNotes()->setTextCursor(cursor);
  EXPECT_EQ(page.CaretPanelText(), u" 2 : 4 ");
  TvrStatusBar bar;
  page.UpdateStatusBarPart(bar);
  ASSERT_EQ(bar.PanelCount(), 1);
  EXPECT_EQ(bar.Panels(0).Text, u" 2 : 4 ");
  EXPECT_EQ(bar.Panels(0).Width, bar.fontMetrics().horizontalAdvance(QStringLiteral(" 2 : 4 ")) + 6);
}

}  // namespace
}  // namespace hv
