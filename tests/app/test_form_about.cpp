// The About window in the running program: opened from the help menu, its data grid, saving,
// collecting files for support, the log, and the translation editor switching the program.

#include "gui/windows/C_FORMvrAbout.h"

#include "app/front_actions.h"
#include "app/front_form.h"
#include "app/shared_module.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrRichEdit.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/windows/CvrTransEditor.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShortCut.h"
#include "platform/ui/PrintDialog.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/PageKeys.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

constexpr char kEnglishProgram[] =
    "[MetaData]\r\n"
    "Lingua_ID=en-us\r\n"
    "\r\n"
    "[StrsGui____Actions__FrontMain]\r\n"
    "ALI_Help_About.Caption=About...\r\n"
    "ALI_Help_About.Hint=About the program\r\n";

class AboutWindowTest : public ::testing::Test {
 protected:
  AboutWindowTest() {
    auto folders = std::make_unique<TFakeAppFolders>();
    folders->ExeName = dir / u"program/hourvane";
    folders->Documents = dir / u"docs";
    ForceFolders(dir / u"program/trans/en-us");
    ForceFolders(dir / u"docs");
    WriteFileAtomic(dir / u"program/trans/en-us/UTF8_program.ini", kEnglishProgram);
    WriteFileAtomic(dir / u"program/license.txt", "The licence.");
    previousFolders = SetAppFolders(std::move(folders));
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75));
    auto fakeLauncher = std::make_unique<TFakeLauncher>();
    launcher = fakeLauncher.get();
    previousLauncher = SetLauncher(std::move(fakeLauncher));
    module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
    front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
    Application_ProcessMessages();
  }
  ~AboutWindowTest() override {
    FreeForm(module->Form(kFormAbout));
    FreeForm(front);
    module.reset();
    SetLauncher(std::move(previousLauncher));
    SetClock(std::move(previousClock));
    SetAppFolders(std::move(previousFolders));
    Application_ResetTerminated();
  }

  // Help > About, as the main window's command runs it.
  TvrFormAbout& Open() {
    front->Actions().Action(faHelp_About).Execute();
    auto* about = dynamic_cast<TvrFormAbout*>(module->Form(kFormAbout));
    EXPECT_NE(about, nullptr);
    QApplication::setActiveWindow(about);
    Application_ProcessMessages();
    return *about;
  }
  static bool Coloured(const TvrRichEdit& AEdit) {
    for (const QTextLayout::FormatRange& r : AEdit.document()->firstBlock().textFormats())
      if (r.format.hasProperty(QTextFormat::ForegroundBrush) || r.format.fontWeight() > QFont::Normal)
        return true;
    return false;
  }
  static void ClickTab(QTabBar* ATabs, int AIndex) {
    QTest::mouseClick(ATabs, Qt::LeftButton, {}, ATabs->tabRect(AIndex).center());
  }
  static QToolButton* ToolButton(const TvrTransEditor& AEditor, const TAction* AAction) {
    return AEditor.tbTranslation->findChild<QToolButton*>(ToQ(u"TB_" + AAction->Name().substr(4)));
  }
  static void ClickTool(const TvrTransEditor& AEditor, const TAction* AAction) {
    QToolButton* button = ToolButton(AEditor, AAction);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The Translation tab with File > Open of ALanID's folder, the editor's enabled states renewed.
  TvrTransEditor& OpenLanguage(TvrFormAbout& AAbout, const String& ALanID) {
    ClickTab(AAbout.pgcAbout->tabBar(), 1);
    TvrTransEditor& ed = *AAbout.TransEditor;
    ForceFolders(AppDirTrans + ALanID);
    dialogs.Fake().QueueChoose(AppDirTrans + ALanID + u"/");
    ed.ALI_File_Open->Execute();
    ed.UpdateActions();
    return ed;
  }
  // The languages the main window's Lingua menu shows, and those checked. The menu bar shows copies
  // of the list, made from the event loop, and its widgets are rebuilt from the copies from there
  // once more.
  std::pair<QStringList, QStringList> LinguaMenu() {
    for (int pass = 0; pass < 3; ++pass) Application_ProcessMessages();
    QStringList languages, checked;
    QAction* lingua = front->menuBar()->findChild<QAction*>(QStringLiteral("M_MI_Lingua"));
    if (!lingua || !lingua->menu()) return {};
    for (const QAction* a : lingua->menu()->actions()) {
      if (a->isSeparator()) continue;
      languages << a->text();
      if (a->isChecked()) checked << a->text();
    }
    return {languages, checked};
  }
  std::vector<String> Listed(const String& AFolder) {
    std::vector<String> names;
    for (const auto& e : std::filesystem::directory_iterator(ToPath(AFolder)))
      names.push_back(FromPath(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDir dir;
  std::unique_ptr<IAppFolders> previousFolders;
  std::unique_ptr<IClock> previousClock;
  std::unique_ptr<ILauncher> previousLauncher;
  TFakeLauncher* launcher = nullptr;
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
  std::unique_ptr<TModuleShared> module;
  TFormFront* front = nullptr;
};

// Help > About > License in the program as built shows the licence of the tree: the build puts the
// one LICENSE at the root beside the program as license.txt, where the window reads it.
TEST_F(AboutWindowTest, TheLicenseTabShowsTheLicenceOfTheTreeShippedBesideTheProgram) {
  const String savedAppPath = AppPath;
  const TScopeExit restore([&] { AppPath = savedAppPath; });
  AppPath = AsciiToString(HV_BUILD_DIR "/app/");
  TvrFormAbout& about = Open();
  ClickTab(about.pgcAbout->tabBar(), 2);
  ASSERT_EQ(about.pgcAbout->currentWidget(), about.tsLicense);
  const String licence = Utf8ToUtf16(ScratchDir::Read(AsciiToString(HV_RESOURCES_DIR "/../LICENSE")));
  ASSERT_TRUE(IsStrBeginningWith(
      u"                    GNU GENERAL PUBLIC LICENSE\n                       Version 3", licence));
  const String shown = about.reLicense->Text(),
               expected = ReplaceInStr(licence, u"\n", u"\r\n", rfReplaceAll);
  EXPECT_TRUE(shown == expected) << "shown: " << shown.size()
                                 << " characters, the licence: " << expected.size();
}

TEST_F(AboutWindowTest, LinesTabsAndDataRowsWithOpenButtonsOnPathRowsOnly) {
  WriteFileAtomic(dir / u"program/zev.ini", "[Options]\r\nDataAccess=app");
  TvrFormAbout& about = Open();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(about.LabelSum->text(), QStringLiteral("Hourvane Timesheets 2.3.3 - Update #4"));
  EXPECT_FALSE(about.LabelCop->text().isEmpty());
  EXPECT_TRUE(about.LabelCop->text().startsWith(QStringLiteral("Copyright \u00A9 ")));
  EXPECT_FALSE(about.LabelCop->text().contains(u'{'));
  EXPECT_TRUE(about.LabelDis->text().startsWith(QStringLiteral("Distributed by ")));
  EXPECT_FALSE(about.LabelUrl->text().endsWith(u'/'));
  QStringList tabs;
  for (int i = 0; i < about.pgcAbout->count(); ++i) tabs << about.pgcAbout->tabText(i);
  EXPECT_EQ(tabs, QStringList({"Credits", "Translation", "License", "Data", "Logs"}));
  EXPECT_EQ(about.pgcAbout->currentWidget(), about.tsCredits);
  EXPECT_EQ(about.reLicense->Text(), u"The licence.");

  // Selecting a value cell shows the open button on path rows only; the button opens the path.
  ClickTab(about.pgcAbout->tabBar(), 3);
  TvrStringGrid& grid = *about.sgData;
  const TAboutDataRows& rows = about.DataRows();
  EXPECT_EQ(grid.Cells(0, 3), u"Application main directory");
  for (int r = 1; r < grid.RowCount(); ++r) {
    grid.SetCol(1);
    grid.SetRow(r);
    grid.ShowEditor();
    ASSERT_NE(grid.InplaceEditor(), nullptr);
    EXPECT_EQ(grid.InplaceEditor()->EditStyle() == TEditStyle::esEllipsis, rows.IsPathRow(r)) << r;
  }
  const int zevContent = int(rows.Rows.size()) - 1;
  EXPECT_EQ(grid.Cells(0, zevContent), u"Application \"zev.ini\" content");
  EXPECT_EQ(grid.Cells(1, zevContent), u"[Options]\r\nDataAccess=app");
  about.OpenDataRow(zevContent);
  EXPECT_TRUE(launcher->Opened.empty());
}

TEST_F(AboutWindowTest, ClickingAPathValueShowsItsOpenButtonWhichOpensThePath) {
  // A freshly opened window, clicked as a person does: nothing has put the grid in edit mode yet.
  TvrFormAbout& about = Open();
  ClickTab(about.pgcAbout->tabBar(), 3);
  TvrStringGrid& grid = *about.sgData;
  ASSERT_TRUE(about.DataRows().IsPathRow(3) && about.DataRows().IsPathRow(4) &&
              !about.DataRows().IsPathRow(1));
  auto clickCell = [&grid](int ACol, int ARow) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(ACol, ARow).center());
    Application_ProcessMessages();
  };
  auto openButton = [&grid]() -> QToolButton* {
    TInplaceEdit* ed = grid.InplaceEditor();
    if (!ed || !ed->isVisible() || ed->EditStyle() != TEditStyle::esEllipsis) return nullptr;
    auto* button = ed->findChild<QToolButton*>();
    return button && button->isVisible() ? button : nullptr;
  };

  clickCell(1, 3);
  ASSERT_EQ(grid.Row(), 3);
  QToolButton* button = openButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(grid.InplaceEditor()->Text(), grid.Cells(1, 3));
  EXPECT_TRUE(grid.InplaceEditor()->isAncestorOf(QApplication::focusWidget()));
  QTest::mouseClick(button, Qt::LeftButton);
  Application_ProcessMessages();
  ASSERT_EQ(launcher->Opened.size(), 1u);
  EXPECT_EQ(Path_ExcludeTrailingBackslash(launcher->Opened[0]), Path_ExcludeTrailingBackslash(AppPath));
  EXPECT_NE(openButton(), nullptr) << "the editor stays open after its button was used";

  // The next path value takes the editor along with its own text; other cells show no editor.
  clickCell(1, 4);
  ASSERT_NE(openButton(), nullptr);
  EXPECT_EQ(grid.InplaceEditor()->Text(), grid.Cells(1, 4));
  clickCell(1, 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_FALSE(grid.InplaceEditor()->isVisible());
  clickCell(0, 3);
  EXPECT_FALSE(grid.InplaceEditor()->isVisible());
  clickCell(1, 3);
  EXPECT_NE(openButton(), nullptr);
  EXPECT_EQ(launcher->Opened.size(), 1u);

  // Where nothing opens it, the user is told which path and why; the site's address alike.
  launcher->OpenResult = false;
  QTest::mouseClick(openButton(), Qt::LeftButton);
  Application_ProcessMessages();
  QTest::mouseClick(about.LabelUrl, Qt::LeftButton);
  EXPECT_EQ(launcher->Opened.size(), 3u);
  const String why = u"\":\r\nNo program on this computer is set up to open it.";
  std::vector<String> texts;
  for (const TMessageBox& box : boxes.Fake().Shown()) texts.push_back(box.Text);
  EXPECT_EQ(texts, (std::vector<String>{u"Could not open \"" + TrimStr(grid.Cells(1, 3)) + why,
                                        u"Could not open \"" + module->GetRootURL_NoSlash() + why}));
}

TEST_F(AboutWindowTest, SaveWritesTheDataTableAndCollectCopiesTheSupportFiles) {
  TvrFormAbout& about = Open();
  dialogs.Fake().QueueChoose(dir / u"docs/about.html");
  QTest::mouseClick(about.btnSave, Qt::LeftButton);
  ASSERT_EQ(dialogs.Fake().Shown().size(), 1u);
  EXPECT_EQ(dialogs.Fake().Shown()[0].InitialDir, UserDirTemp);
  EXPECT_EQ(dialogs.Fake().Shown()[0].Filter, u"HTML file (*.html)|*.html");
  const std::string html = ScratchDir::Read(dir / u"docs/about.html");
  EXPECT_NE(html.find("<table"), std::string::npos);
  EXPECT_NE(html.find("Application identification"), std::string::npos);
  EXPECT_NE(html.find("Hourvane Timesheets 2.3.3 - Update #4"), std::string::npos);

  // A file that cannot be written is told with the system's reason, and the log keeps it.
  const String why = dir / u"missing/about.html: No such file or directory";
  dialogs.Fake().QueueChoose(dir / u"missing/about.html");
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));
  QTest::mouseClick(about.btnSave, Qt::LeftButton);
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, why);
  EXPECT_NE(ScratchDir::Read(ProgramLogFileName()).find("Message: " + Utf16ToUtf8(why) + "\r\n"),
            std::string::npos);

  // Without a zev.ini: exactly the data, the log and the settings.
  ASSERT_TRUE(module->SaveProgramOptions());
  ForceFolders(UserDirLogs + u"misc");
  if (!FileExists(ProgramLogFileName())) WriteFileAtomic(ProgramLogFileName(), "log");
  DeleteFileOnly(AppPath + u"zev.ini");
  ForceFolders(dir / u"support");
  dialogs.Fake().QueueChoose(dir / u"support");
  QTest::mouseClick(about.btnCollectData, Qt::LeftButton);
  EXPECT_EQ(dialogs.Fake().Shown().back().Title, u"Select output directory");
  EXPECT_EQ(Listed(dir / u"support"), (std::vector<String>{u"data.html", u"options.ini", u"program.log"}));
}

// "Print..." on a real printer: every fact of the data grid, its key and its value, reads back
// from the printout whole.
TEST_F(AboutWindowTest, PrintedToAPdfEveryDataRowReadsBack) {
  TvrFormAbout& about = Open();
  auto dialog = std::make_unique<TFakePrintDialogPresenter>();
  dialog->QueuePrint(TPrintDialogAnswer{});
  test::ServiceSwap<IPrintDialogPresenter, SetPrintDialogPresenter> dialogSwap(std::move(dialog));
  test::PdfPrinter pdf;
  QTest::mouseClick(about.btnPrint, Qt::LeftButton);
  const QString printed = pdf.Text().simplified();
  EXPECT_FALSE(printed.contains(QChar(0x2026)));
  ASSERT_GT(about.sgData->RowCount(), 5);
  for (Integer r = 0; r < about.sgData->RowCount(); ++r)
    for (Integer c = 0; c < 2; ++c) {
      const QString cell =
          QString::fromUtf16(about.sgData->Cells(c, r).data(), qsizetype(about.sgData->Cells(c, r).size()))
              .simplified();
      if (!cell.isEmpty()) {
        EXPECT_TRUE(printed.contains(cell)) << cell.toStdString();
      }
    }
  // Every word is dark ink on white paper, keys and values alike: the facts are the page's content.
  constexpr int kDpi = 150;
  const QImage page = pdf.Render(1, kDpi).convertToFormat(QImage::Format_Grayscale8);
  const double scale = kDpi / 72.0;
  int words = 0;
  for (const auto& w : pdf.Words()) {
    EXPECT_LT(w.Box.height(), 16.0) << w.Text.toStdString();
    EXPECT_GE(w.Box.left(), 20.0) << w.Text.toStdString();
    EXPECT_LE(w.Box.right(), 595.0 - 20.0) << w.Text.toStdString();
    const QRect box = QRectF(w.Box.topLeft() * scale, w.Box.bottomRight() * scale).toAlignedRect();
    int darkest = 255;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) darkest = std::min(darkest, qGray(page.pixel(x, y)));
    EXPECT_LT(darkest, 80) << w.Text.toStdString();
    ++words;
  }
  EXPECT_GT(words, 20);
}

// A printout to a file that cannot be written whole (the disk fills up while it is written) is
// told as the main window tells it, and the file keeps the earlier printout.
TEST_F(AboutWindowTest, APrintoutThatCannotBeWrittenWholeIsToldAndTheEarlierFileStays) {
  TvrFormAbout& about = Open();
  auto dialog = std::make_unique<TFakePrintDialogPresenter>();
  TFakePrintDialogPresenter& printDialog = *dialog;
  test::ServiceSwap<IPrintDialogPresenter, SetPrintDialogPresenter> dialogSwap(std::move(dialog));
  test::PdfPrinter pdf;
  printDialog.QueuePrint(TPrintDialogAnswer{});
  QTest::mouseClick(about.btnPrint, Qt::LeftButton);
  ASSERT_TRUE(boxes.Fake().Shown().empty());
  const std::string earlier = ScratchDir::Read(FromQ(pdf.File()));
  ASSERT_GT(earlier.size(), 1000u);

  printDialog.QueuePrint(TPrintDialogAnswer{});
  {
    const test::FileSizeLimit full(earlier.size() / 2);
    ASSERT_TRUE(full.Set());
    QTest::mouseClick(about.btnPrint, Qt::LeftButton);
  }
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text,
            u"These pages could not be printed:\r\nData\r\n\r\n"
            u"The printout could not be finished: " +
                FromQ(pdf.File()) + u": File too large");
  EXPECT_EQ(ScratchDir::Read(FromQ(pdf.File())), earlier);
}

TEST_F(AboutWindowTest, ALargeLogIsShownWithoutColouringASmallOneColoured) {
  ForceFolders(UserDirLogs + u"misc");
  WriteFileAtomic(ProgramLogFileName(), "Started:\r\n" + std::string(300000, 'x'));
  TvrFormAbout& large = Open();
  EXPECT_EQ(large.reLogs->Text().size(), 300010u);
  EXPECT_FALSE(Coloured(*large.reLogs));
  FreeForm(module->Form(kFormAbout));
  WriteFileAtomic(ProgramLogFileName(), "Started:\r\n" + std::string(1000, 'x'));
  EXPECT_TRUE(Coloured(*Open().reLogs));
}

TEST_F(AboutWindowTest, EditingATranslationAsksBeforeLeavingAFileAndUpdateSwitchesTheProgram) {
  TvrFormAbout& about = Open();
  ClickTab(about.pgcAbout->tabBar(), 1);
  TvrTransEditor& ed = *about.TransEditor;
  EXPECT_EQ(ed.reTranslationNative->Text(), TrimStr(Utf8ToUtf16(kEnglishProgram)));
  EXPECT_EQ(ed.tabsTranslationNew->count(), 0);

  // Open a language whose folder has no files yet: empty, editable after the idle pass.
  ForceFolders(AppDirTrans + u"de");
  dialogs.Fake().QueueChoose(AppDirTrans + u"de/");
  ed.ALI_File_Open->Execute();
  EXPECT_EQ(dialogs.Fake().Shown().back().InitialDir, AppDirTrans);
  ASSERT_EQ(ed.tabsTranslationNew->count(), 3);
  EXPECT_EQ(ed.tabsTranslationNew->tabText(0), QStringLiteral("de/UTF8_program.ini"));
  EXPECT_EQ(ed.reTranslationNew->Text(), u"");
  EXPECT_EQ(ed.RightMetaData().Lingua_ID, u"de");
  ed.UpdateActions();
  EXPECT_FALSE(ed.reTranslationNew->isReadOnly());

  // The copy names its own language in its meta data.
  ClickTool(ed, ed.ALI_Edit_Sync);
  const String english = TrimStr(Utf8ToUtf16(kEnglishProgram));
  EXPECT_EQ(ed.reTranslationNew->Text(),
            ReplaceInStr(english, u"Lingua_ID=en-us", u"Lingua_ID=de", rfReplaceAll));
  QTextCursor found = ed.reTranslationNew->document()->find(QStringLiteral("About..."));
  ASSERT_FALSE(found.isNull());
  ed.reTranslationNew->setTextCursor(found);
  ed.reTranslationNew->setFocus();
  QTest::keyClicks(ed.reTranslationNew, QStringLiteral("Über..."));

  // Leaving the modified file asks; Cancel keeps the tab and the text.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  ClickTab(ed.tabsTranslationNew, 1);
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, u"Save file \"" + AppDirTrans + u"de/UTF8_program.ini\" changes?");
  EXPECT_EQ(ed.tabsTranslationNew->currentIndex(), 0);
  EXPECT_NE(ed.reTranslationNew->Text().find(u"Über..."), String::npos);

  // Update saves (UTF-8 with its mark, CR LF) and switches the whole program to the language.
  ClickTool(ed, ed.ALI_File_Update);
  const std::string saved = ScratchDir::Read(AppDirTrans + u"de/UTF8_program.ini");
  EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF[MetaData]\r\nLingua_ID=de\r\n"));
  EXPECT_NE(saved.find("ALI_Help_About.Caption=\xC3\x9C"
                       "ber...\r\n"),
            std::string::npos);
  EXPECT_EQ(module->ProgramOptions().LanguageCulture(), u"de");
  EXPECT_EQ(front->Actions().Action(faHelp_About).Caption(), u"Über...");
  EXPECT_FALSE(ed.reTranslationNew->document()->isModified());

  // The main window's Lingua menu lists the new language, marked as the one shown, without a
  // restart.
  const auto [languages, checked] = LinguaMenu();
  EXPECT_EQ(languages, (QStringList{QStringLiteral("de"), QStringLiteral("en-us")}));
  EXPECT_EQ(checked, QStringList{QStringLiteral("de")});
}

// A language made and saved in the editor is offered in the Lingua menu at once, the one shown
// still checked.
TEST_F(AboutWindowTest, ALanguageSavedInTheEditorIsListedInTheLinguaMenuAtOnce) {
  TvrFormAbout& about = Open();
  ASSERT_EQ(LinguaMenu().first, QStringList{QStringLiteral("en-us")});
  TvrTransEditor& ed = OpenLanguage(about, u"fr");
  ClickTool(ed, ed.ALI_Edit_Sync);
  ClickTool(ed, ed.ALI_File_Save);
  const auto [languages, checked] = LinguaMenu();
  EXPECT_EQ(languages, (QStringList{QStringLiteral("en-us"), QStringLiteral("fr")}));
  EXPECT_EQ(checked, QStringList{QStringLiteral("en-us")});
}

// A translation typed and not saved is asked about before it goes, whether the window is closed
// or another language is opened over it: Cancel keeps the window, the language and the text.
TEST_F(AboutWindowTest, ClosingOrOpeningAnotherLanguageAsksBeforeAnEditedTranslationIsLost) {
  TvrFormAbout& about = Open();
  TvrTransEditor& ed = OpenLanguage(about, u"de");
  ed.reTranslationNew->setFocus();
  QTest::keyClicks(ed.reTranslationNew, QStringLiteral("[MetaData]"));
  const String typed = ed.reTranslationNew->Text();
  const String question = u"Save file \"" + AppDirTrans + u"de/UTF8_program.ini\" changes?";

  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(about.close());
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, question);
  EXPECT_TRUE(about.isVisible());

  ForceFolders(AppDirTrans + u"fr");
  dialogs.Fake().QueueChoose(AppDirTrans + u"fr/");
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  ed.ALI_File_Open->Execute();
  ASSERT_EQ(boxes.Fake().Shown().size(), 2u);
  EXPECT_EQ(ed.tabsTranslationNew->tabText(0), QStringLiteral("de/UTF8_program.ini"));
  EXPECT_EQ(ed.reTranslationNew->Text(), typed);

  // Yes saves the file, then the window closes.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  EXPECT_TRUE(about.close());
  EXPECT_EQ(boxes.Fake().Shown().size(), 3u);
  EXPECT_EQ(ScratchDir::Read(AppDirTrans + u"de/UTF8_program.ini"), "\xEF\xBB\xBF[MetaData]");
}

// New asks for a folder whose name may be new; the folder is made only by the first Save, so a New
// given up at the save question or left without saving leaves nothing behind.
TEST_F(AboutWindowTest, ANewLanguagesFolderIsMadeByItsFirstSaveOnly) {
  TvrFormAbout& about = Open();
  TvrTransEditor& ed = OpenLanguage(about, u"de");
  EXPECT_FALSE(dialogs.Fake().Shown().back().AllowNewFolder);
  ed.reTranslationNew->setFocus();
  QTest::keyClicks(ed.reTranslationNew, QStringLiteral("[MetaData]"));
  const String fr = AppDirTrans + u"fr";

  dialogs.Fake().QueueChoose(fr);
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  ed.ALI_File_New->Execute();
  const TFileDialogRequest& asked = dialogs.Fake().Shown().back();
  EXPECT_EQ(asked.Kind, TFileDialogKind::fdkFolder);
  EXPECT_TRUE(asked.AllowNewFolder);
  EXPECT_EQ(asked.Title, u"Add support for a new language");
  EXPECT_EQ(asked.InitialDir, AppDirTrans);
  EXPECT_EQ(ed.tabsTranslationNew->tabText(0), QStringLiteral("de/UTF8_program.ini"));
  EXPECT_FALSE(DirectoryExists(fr));

  // No drops the edits and shows the new language, whose folder is not made by looking at it.
  dialogs.Fake().QueueChoose(fr);
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  ed.ALI_File_New->Execute();
  EXPECT_EQ(boxes.Fake().Shown().size(), 2u);
  EXPECT_EQ(ed.tabsTranslationNew->tabText(0), QStringLiteral("fr/UTF8_program.ini"));
  EXPECT_FALSE(DirectoryExists(fr));
  ed.UpdateActions();
  ClickTool(ed, ed.ALI_Edit_Sync);
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_TRUE(about.close());
  EXPECT_EQ(boxes.Fake().Shown().size(), 3u);
  EXPECT_FALSE(DirectoryExists(fr));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(module->Form(kFormAbout), nullptr);

  // Saved, the new language has its folder and its file.
  TvrTransEditor& again = *Open().TransEditor;
  dialogs.Fake().QueueChoose(fr);
  again.ALI_File_New->Execute();
  again.UpdateActions();
  ClickTool(again, again.ALI_Edit_Sync);
  ClickTool(again, again.ALI_File_Save);
  EXPECT_TRUE(
      ScratchDir::Read(fr + u"/UTF8_program.ini").starts_with("\xEF\xBB\xBF[MetaData]\r\nLingua_ID=fr\r\n"));
}

TEST_F(AboutWindowTest, EditorCommandsTakeTheirTextsAndShortcutsFromTheLanguageFile) {
  ScratchDir::Write(dir / u"program/trans/de/UTF8_shared.ini",
                    "\xEF\xBB\xBF[MetaData]\r\n"
                    "Lingua_ID=de\r\n"
                    "\r\n"
                    "[StrsGui____Actions__About]\r\n"
                    "ALI_File_Save.Caption=Speichern\r\n"
                    "ALI_File_Save.Hint=\xC3\x9C"
                    "bersetzte Sprachdatei speichern\r\n"
                    "ALI_File_Update.Hint=Gezeigte \xC3\x9C"
                    "bersetzung aktualisieren\r\n"
                    "ALI_File_Save.ShortCut=Shift+Ctrl+S\r\n");
  module->LanguageCulture_ChooseNew(u"de", false);
  TvrFormAbout& about = Open();
  TvrTransEditor& ed = *about.TransEditor;
  QToolButton* save = ToolButton(ed, ed.ALI_File_Save);
  QToolButton* update = ToolButton(ed, ed.ALI_File_Update);
  ASSERT_TRUE(save && update);
  EXPECT_EQ(save->text(), QStringLiteral("Speichern"));
  EXPECT_EQ(save->toolTip(), QStringLiteral("Übersetzte Sprachdatei speichern"));
  // The Update button keeps telling that it saves first, whatever its action's hint says.
  EXPECT_EQ(ed.ALI_File_Update->Hint(), u"Gezeigte Übersetzung aktualisieren");
  EXPECT_EQ(update->toolTip(), QStringLiteral("Save and update shown program translation"));

  // The translated shortcut saves the German file opened for the program's language.
  ClickTab(about.pgcAbout->tabBar(), 1);
  ASSERT_EQ(ed.tabsTranslationNew->count(), 3);
  ed.UpdateActions();
  ed.reTranslationNew->setFocus();
  QTest::keyClick(ed.reTranslationNew, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(FileExists(AppDirTrans + u"de/UTF8_program.ini"));
  QTest::keyClick(ed.reTranslationNew, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(FileExists(AppDirTrans + u"de/UTF8_program.ini"));

  // Back in English the design-time texts return.
  module->LanguageCulture_ChooseNew(u"en-us", false);
  EXPECT_EQ(save->text(), QStringLiteral("Save"));
  EXPECT_EQ(save->toolTip(), QStringLiteral("Save translated language file"));
  EXPECT_EQ(ed.ALI_File_Update->Hint(), u"Update shown program translation");
  EXPECT_EQ(ed.ALI_File_Save->ShortCut(), TextToShortCut(u"Ctrl+S"));
}

// Sync and Update, which have no shortcut, are reached from the keyboard: by their access keys from
// the editor, and by Tab, which stops at the tool buttons, with Space to press them.
TEST_F(AboutWindowTest, SyncAndUpdateAreReachedWithTheKeys) {
  TvrFormAbout& about = Open();
  TvrTransEditor& ed = OpenLanguage(about, u"de");
  ASSERT_TRUE(ed.ALI_Edit_Sync->Enabled());
  QToolButton* sync = ToolButton(ed, ed.ALI_Edit_Sync);
  QToolButton* update = ToolButton(ed, ed.ALI_File_Update);
  ASSERT_NE(sync, nullptr);
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(sync->text(), QStringLiteral("&Sync"));
  EXPECT_EQ(update->text(), QStringLiteral("&Update"));
  // The English file, naming the language it is synced for.
  const String english =
      ReplaceInStr(TrimStr(Utf8ToUtf16(kEnglishProgram)), u"Lingua_ID=en-us", u"Lingua_ID=de", rfReplaceAll);
  // A pressed access key shows the button down for a moment before it acts.
  const auto pressAccessKey = [&](Qt::Key AKey, const std::function<bool()>& ADone) {
    QApplication::setActiveWindow(&about);
    ed.reTranslationNew->setFocus();
    QTest::keyClick(ed.reTranslationNew, AKey, Qt::AltModifier);
    EXPECT_TRUE(test::SpinUntil([&] {
      Application_ProcessMessages();
      return ADone();
    }));
  };

  pressAccessKey(Qt::Key_S, [&] { return ed.reTranslationNew->Text() == english; });
  ed.reTranslationNew->SetText(u"");
  // Shift+Tab from the heading below the tool bar lands on its last button, Sync.
  ed.edtTranslationHeadingNative->setFocus();
  QTest::keyClick(ed.edtTranslationHeadingNative, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), sync);
  QTest::keyClick(sync, Qt::Key_Space);
  EXPECT_EQ(ed.reTranslationNew->Text(), english);
  // Shift+Tab goes on to the buttons before it, Update among them.
  for (int i = 0; i < 20 && QApplication::focusWidget() != update; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), update);

  pressAccessKey(Qt::Key_U, [&] { return module->ProgramOptions().LanguageCulture() == u"de"; });
  EXPECT_TRUE(FileExists(AppDirTrans + u"de/UTF8_program.ini"));
}

// Ctrl+Tab and Ctrl+PgDn show the next tab, Ctrl+Shift+Tab and Ctrl+PgUp the one before, from
// every control of every tab: the editors, the translation's tool bar and tabs, the data grid.
TEST_F(AboutWindowTest, CtrlTabAndCtrlPageKeysSwitchTabsFromEveryControl) {
  TvrFormAbout& about = Open();
  QTabWidget& pages = *about.pgcAbout;
  test::PressPageKeysEverywhere(pages, {}, [&pages](int APage, QWidget*, const test::TPageKey& AKey) {
    EXPECT_EQ(pages.currentIndex(), test::PageAfter(pages, APage, AKey));
  });
}

// Escape closes the window as it closes every other, from every control of every tab, the text
// views and the translation's editors and tool bar among them; so does its Close button.
TEST_F(AboutWindowTest, EscapeClosesTheWindowFromEveryControlOfEveryTabAsCloseDoes) {
  const auto closed = [this] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return module->Form(kFormAbout) == nullptr;
  };
  const int pages = Open().pgcAbout->count();
  for (int page = 0; page < pages; ++page) {
    QTabWidget& tabs = *Open().pgcAbout;
    tabs.setCurrentIndex(page);
    const size_t stops = test::TabStops(*tabs.widget(page)).size();
    ASSERT_GT(stops, 0u);
    // Each control in a window opened anew, as the one before closed.
    for (size_t i = 0; i < stops; ++i) {
      TvrFormAbout& about = Open();
      about.pgcAbout->setCurrentIndex(page);
      QWidget* control = test::TabStops(*about.pgcAbout->widget(page))[i];
      SCOPED_TRACE(control->metaObject()->className() + (" " + control->objectName().toStdString()) +
                   " on tab " + std::to_string(page));
      QApplication::setActiveWindow(&about);
      control->setFocus();
      ASSERT_TRUE(control->hasFocus());
      QTest::keyClick(control, Qt::Key_Escape);
      EXPECT_TRUE(closed());
    }
  }
  auto* close = Open().findChild<QPushButton*>(QStringLiteral("btnClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("Close"));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(closed());
}

TEST_F(AboutWindowTest, PicturesOfTheCreditsAndDataTabs) {
  TvrFormAbout& about = Open();
  about.resize(760, 520);
  const QString folder = QStringLiteral(HV_BUILD_DIR "/screenshots");
  QDir().mkpath(folder);
  for (const auto& [page, name] :
       {std::pair{0, "credits"}, std::pair{3, "data"}, std::pair{1, "translation"}}) {
    about.pgcAbout->setCurrentIndex(page);
    Application_ProcessMessages();
    EXPECT_TRUE(about.grab().toImage().save(folder + QStringLiteral("/about-%1.png").arg(name)));
  }
}

}  // namespace
}  // namespace hv
