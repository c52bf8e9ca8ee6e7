#include "app/front_flows.h"

#include "app/frame_notes.h"
#include "app/frame_timesheet.h"
#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_clock.h"
#include "app/timesheet_core.h"
#include "base/UvrIniFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "tests/app/program_fixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZoneRules.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

namespace hv {
namespace {

using test::ScratchDir;

class FrontFlowsTest : public ::testing::Test {
 protected:
  FrontFlowsTest() {
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 5) + 0.5));
    ProjectsList_Init(8, false, &recent);
    ForceFolders(dir / u"config");
  }
  ~FrontFlowsTest() override {
    flows.reset();
    SetClock(std::move(previousClock));
  }

  TFakeMessageBoxPresenter& Boxes() { return boxes.Fake(); }
  TFakeFileDialogPresenter& Dialogs() { return dialogs.Fake(); }
  TFrontFlows& F() { return *flows; }
  TProjectOptions& P() { return host.ProjectOptions(); }
  void Answer(TMsgDlgBtn AButton) { Boxes().Queue(TMessageBoxAnswer::PressButton(AButton)); }
  // The texts of the boxes shown since the last call.
  std::vector<String> TakeBoxTexts() {
    std::vector<String> texts;
    for (size_t i = seenBoxes; i < Boxes().Shown().size(); ++i) texts.push_back(Boxes().Shown()[i].Text);
    seenBoxes = Boxes().Shown().size();
    return texts;
  }

  // The file tabs show the entries of FilesOpen that have a page, in order; tab 0 the overview.
  // AWithoutPage: the entries kept without a tab.
  void ExpectTabsMatchFilesOpen(const std::vector<String>& AWithoutPage = {}) {
    const TStringList& open = P().FilesOpen();
    std::vector<String> withPage, withoutPage;
    for (Integer i = 0; i < open.Count(); ++i)
      (F().EntryWithoutPage(i) ? withoutPage : withPage).push_back(open.Get(i));
    EXPECT_EQ(withoutPage, AWithoutPage);
    ASSERT_EQ(size_t(F().Tabs().Count()), withPage.size() + 1);
    EXPECT_EQ(F().Tabs().Page(0), F().ProjectOverviewFrame());
    for (Integer i = 1; i < F().Tabs().Count(); ++i) {
      const TFrameAncestor* page = F().Tabs().Page(i);
      const String& name = page->ProjectFileData().Name;
      const bool notes = page->ProjectFileData().ContentType == TvrlDFT_ProjectFile_ContentType::ctNotes;
      EXPECT_EQ(withPage[size_t(i - 1)], name.empty() ? String(notes ? u".nrt" : u".gtx") : name)
          << "tab " << i;
      EXPECT_EQ(F().Tabs().Caption(i), page->RepresentGUI().ShownTitle);
    }
    EXPECT_EQ(F().ActiveContentFrame(), F().Tabs().Page(F().Tabs().TabIndex()));
  }
  // The pages the project file lists, in order.
  static std::vector<String> FilesOpenOf(const String& AProject) {
    TMemIniFile ini;
    MemIniFile_SetText(ini, Utf8ToUtf16(ScratchDir::Read(AProject)));
    TStringList files;
    IniFile_ReadNumberedList(ini, u"FilesOpen", files, false, false);
    return test::StringsOf(files);
  }

  TFrameTimeSheet& Sheet(Integer ATab) { return dynamic_cast<TFrameTimeSheet&>(*F().Tabs().Page(ATab)); }
  void MarkChanged(Integer ATab) {
    if (auto* sheet = dynamic_cast<TFrameTimeSheet*>(F().Tabs().Page(ATab)))
      sheet->sgTimeSheet()->VRX_GridChanged = true;
    else
      dynamic_cast<TFrameNotes&>(*F().Tabs().Page(ATab)).memNotes()->SetText(u"edited " + IntToStr(ATab));
  }

  // A saved project "<AName>.hvp" with the time sheets a.gtx and b.gtx and the notes n.nrt open.
  String MakeSavedProject(const String& AName = u"p") {
    F().LoadProject({}, true);
    F().NewTimeSheet();
    F().NewNotes();
    const String project = dir / (AName + u".hvp");
    Dialogs().QueueChoose(project);
    for (const char16_t* name : {u"a.gtx", u"b.gtx", u"n.nrt"})
      Dialogs().QueueChoose(dir / (AName + u"/" + name));
    EXPECT_TRUE(F().SaveProjectAs());
    EXPECT_TRUE(FileExists(project));
    TakeBoxTexts();
    return project;
  }

  ScratchDir dir;
  std::unique_ptr<IClock> previousClock;
  TStringList recent;
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
  size_t seenBoxes = 0;
  TFakePageHost host;
  std::unique_ptr<TFrontFlows> flows = std::make_unique<TFrontFlows>(host, nullptr, dir / u"config/");
};

TEST_F(FrontFlowsTest, NewProjectShowsTheOverviewAndOneUnsavedSheetThatCannotBeKeptWithoutAProject) {
  F().LoadProject({}, true);
  ExpectTabsMatchFilesOpen();
  ASSERT_EQ(F().Tabs().Count(), 2);
  EXPECT_EQ(F().Tabs().Caption(0), u"Overview");
  EXPECT_EQ(F().Tabs().Caption(1).substr(0, 9), u"TimeSheet");
  EXPECT_GT(F().Tabs().Caption(1).size(), 9u);
  EXPECT_EQ(F().ActiveContentFrame(), F().Tabs().Page(1));
  EXPECT_TRUE(F().MI_View_TimeSheets().Count() == 1 && !F().MI_View_TimeSheets().Enabled());

  MarkChanged(1);
  // No keeps the page with its edits, a box closed by its frame too, and so do Enter and Escape,
  // also when all pages are closed; Yes closes it unsaved.
  Answer(mbNo);
  EXPECT_FALSE(F().CloseFilePages(false));
  Boxes().Queue(TMessageBoxAnswer::CloseBox());
  EXPECT_FALSE(F().CloseFilePages(false));
  for (const TMessageBoxAnswer key : {TMessageBoxAnswer::PressEnter(), TMessageBoxAnswer::PressEscape()}) {
    Boxes().Queue(key);
    EXPECT_FALSE(F().CloseFilePages(false));
  }
  Boxes().Queue(TMessageBoxAnswer::PressEnter());
  EXPECT_FALSE(F().CloseFilePages(true));
  ExpectTabsMatchFilesOpen();
  EXPECT_EQ(F().Tabs().Count(), 2);
  Answer(mbYes);
  EXPECT_TRUE(F().CloseFilePages(false));
  const std::vector<String> expected(
      6,
      u"This file/page can not be kept before the project as a whole has been created and saved. Continue?");
  EXPECT_EQ(TakeBoxTexts(), expected);
  // The page alone has two answers: No is there to keep it, so no Cancel is.
  for (size_t i = 0; i < Boxes().Shown().size(); ++i) {
    const TMessageBox& box = Boxes().Shown()[i];
    EXPECT_EQ(box.Buttons.size(), i == 4 ? 5u : 2u) << i;
    EXPECT_EQ(box.DefaultResult(), mrNo) << i;
  }
  ExpectTabsMatchFilesOpen();
  EXPECT_EQ(F().Tabs().Count(), 1);
  EXPECT_EQ(F().ActiveContentFrame(), F().ProjectOverviewFrame());
  EXPECT_TRUE(P().ProjectOpenFilesChanged);
}

TEST_F(FrontFlowsTest, SaveProjectAsWritesEveryOpenPageIntoTheNewDataFolder) {
  const String project = MakeSavedProject();
  ExpectTabsMatchFilesOpen();
  for (const char16_t* name : {u"p/a.gtx", u"p/b.gtx", u"p/n.nrt"})
    EXPECT_TRUE(FileExists(dir / name)) << Utf16ToUtf8(name);
  EXPECT_EQ(recent.Count(), 1);
  EXPECT_EQ(recent.Get(0), project);
  ASSERT_EQ(F().MI_View_TimeSheets().Count(), 2);
  EXPECT_EQ(F().MI_Sys_View_TimeSheets().Count(), 2);
  EXPECT_EQ(F().MI_View_Notes().Items(0)->Caption(), u"n.nrt");

  // Saved again under another name: the open pages follow, nothing else does.
  ScratchDir::Write(dir / u"p/closed.gtx", ScratchDir::Read(dir / u"p/a.gtx"));
  Dialogs().QueueChoose(dir / u"q.hvp");
  EXPECT_TRUE(F().SaveProjectAs());
  for (const char16_t* name : {u"q/a.gtx", u"q/b.gtx", u"q/n.nrt"})
    EXPECT_TRUE(FileExists(dir / name)) << Utf16ToUtf8(name);
  EXPECT_FALSE(FileExists(dir / u"q/closed.gtx"));
  EXPECT_EQ(recent.Get(0), dir / u"q.hvp");
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{});
  ExpectTabsMatchFilesOpen();
}

TEST_F(FrontFlowsTest, CancelledSaveAsOntoAnExistingFileWritesNothingAndRestoresTheProject) {
  const String project = MakeSavedProject();
  const String other = dir / u"other.hvp";
  ScratchDir::Write(other, "keep");
  F().SelectTab(2);
  MarkChanged(2);
  P().ProjectConfigurationChanged = true;
  const String view = P().ActiveSelectedView();
  const std::string before = ScratchDir::Read(project);

  struct Case {
    const char* label;
    TMsgDlgBtn replace;   // the answer to "Replace it?"
    bool folderQuestion;  // the data folder exists too
  };
  ForceFolders(dir / u"other");
  for (const Case& c : {Case{"replace cancelled", mbCancel, false}, Case{"folder cancelled", mbOK, true}}) {
    SCOPED_TRACE(c.label);
    Dialogs().QueueChoose(other);
    Answer(c.replace);
    if (c.folderQuestion) Answer(mbCancel);
    EXPECT_FALSE(F().SaveProjectAs());
    const std::vector<String> texts = TakeBoxTexts();
    ASSERT_EQ(texts.size(), c.folderQuestion ? 2u : 1u);
    EXPECT_EQ(texts[0], u"The file \"" + other + u"\" already exists. Replace it?");
    if (c.folderQuestion) {
      EXPECT_EQ(texts[1], u"Directory \"" + dir / u"other" +
                              u"\" already exists, ignore and use as storage for project files?");
    }
    EXPECT_EQ(ScratchDir::Read(other), "keep");
    EXPECT_EQ(P().ProjectPathName(), project);
    EXPECT_EQ(P().ProjectFilesDirPathSlashed_Current(), dir / u"p/");
    EXPECT_TRUE(P().ProjectConfigurationChanged);
    EXPECT_EQ(P().ActiveSelectedView(), view);
    EXPECT_TRUE(Sheet(2).sgTimeSheet()->VRX_GridChanged);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "other"));
  // A later Save project writes to the previous file.
  EXPECT_TRUE(F().SaveProject());
  EXPECT_EQ(P().ProjectPathName(), project);
  EXPECT_NE(ScratchDir::Read(project), before);
  EXPECT_FALSE(P().ProjectConfigurationChanged);
}

TEST_F(FrontFlowsTest, LoadingDropsForeignPagesKeepsMissingOnesAndClosingAsksToSave) {
  const String project = MakeSavedProject();
  ASSERT_TRUE(F().CloseProject());
  // The project file names a page of another kind, one outside the folder, a page never saved and
  // a deleted page.
  std::string text = ScratchDir::Read(project);
  const size_t at = text.find("[FilesOpen]");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 13, "4=x.txt\r\n5=../p/a.gtx\r\n6=.gtx\r\n7=gone.gtx\r\n");
  ScratchDir::Write(project, text);
  ScratchDir::Write(dir / u"p/x.txt", "text");
  recent.Clear();

  F().LoadProject(project, false);
  EXPECT_EQ(TakeBoxTexts(),
            std::vector<String>{ProgramText(u"PagesNotOpened") + u"\r\nThe file \"" + dir / u"p/gone.gtx" +
                                u"\" does not exist.\r\n\r\n" + ProgramText(u"PagesNotOpenedRemove")});
  ExpectTabsMatchFilesOpen({u"gone.gtx"});
  EXPECT_EQ(test::StringsOf(P().FilesOpen()),
            (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt", u"gone.gtx"}));
  EXPECT_TRUE(P().ProjectPriorOpenFilesDeleted);
  // The page selected when the project was saved gets its tab and is selected again.
  EXPECT_EQ(F().ActiveContentFrame()->ProjectFileData().Name, u"n.nrt");

  struct Case {
    const char* label;
    TMsgDlgBtn answer;
    bool result;
  };
  for (const Case& c : {Case{"cancel", mbCancel, false}, Case{"no", mbNo, true}}) {
    SCOPED_TRACE(c.label);
    Answer(c.answer);
    EXPECT_EQ(F().AskSaveProjectChanges(), c.result);
    ASSERT_EQ(Boxes().Shown().size(), seenBoxes + 1);
    const TMessageBox& box = Boxes().Shown().back();
    EXPECT_EQ(box.Text, SaveProjectQuestion(project, {u"The list of the project's open pages"}));
    ASSERT_EQ(box.Buttons.size(), 3u);
    EXPECT_EQ(box.Buttons[0].Kind, mbYes);
    EXPECT_EQ(box.Buttons[1].Kind, mbNo);
    EXPECT_EQ(box.Buttons[2].Kind, mbCancel);
    TakeBoxTexts();
  }
  // Yes saves, and the project file then lists the pages that remain and the missing one.
  Answer(mbYes);
  EXPECT_TRUE(F().AskSaveProjectChanges());
  EXPECT_EQ(FilesOpenOf(project), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt", u"gone.gtx"}));
  EXPECT_FALSE(P().ProjectPriorOpenFilesDeleted);
}

// No at the save question drops every change at once, so the question names them: the changed
// pages by their tabs' captions (the first few, then how many more), the project's settings and its
// list of open pages.
TEST_F(FrontFlowsTest, TheSaveQuestionNamesWhatItsNoDiscards) {
  const String settings = u"The project's settings";
  const String openPages = u"The list of the project's open pages";
  struct Case {
    const char* label;
    std::vector<Integer> changedTabs;
    bool settingsChanged, openPagesChanged;
    std::vector<String> discarded;  // "{4}" stands for the caption of tab 4, a sheet never saved
  };
  const Case cases[] = {
      {"one page", {2}, false, false, {u"Changed pages: \"b.gtx\""}},
      {"the settings alone", {}, true, false, {settings}},
      {"the open pages alone", {}, false, true, {openPages}},
      {"pages, settings and open pages",
       {3, 1},
       true,
       true,
       {u"Changed pages: \"a.gtx\", \"n.nrt\"", settings, openPages}},
      {"four pages, each named",
       {1, 2, 3, 4},
       false,
       false,
       {u"Changed pages: \"a.gtx\", \"b.gtx\", \"n.nrt\", \"{4}\""}},
      {"five pages, the last two counted",
       {1, 2, 3, 4, 5},
       false,
       false,
       {u"Changed pages: \"a.gtx\", \"b.gtx\", \"n.nrt\" and 2 more"}},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const String project = MakeSavedProject(u"p" + IntToStr(++run));
    F().NewTimeSheet();
    F().NewNotes();
    for (const Integer tab : c.changedTabs) MarkChanged(tab);
    P().ProjectConfigurationChanged = c.settingsChanged;
    P().ProjectOpenFilesChanged = c.openPagesChanged;
    std::vector<String> discarded;
    for (const String& line : c.discarded)
      discarded.push_back(ReplaceInStr(line, u"{4}", F().Tabs().Caption(4), rfReplaceAll));
    // Cancel, so that every case starts from the same pages; No and Yes mean what they meant.
    Answer(mbCancel);
    EXPECT_FALSE(F().AskSaveProjectChanges());
    EXPECT_EQ(TakeBoxTexts(), std::vector<String>{SaveProjectQuestion(project, discarded)});
    ASSERT_TRUE(F().CloseProject());
  }
}

// Saving a new project names the project, then each new page: every dialog's title says which.
TEST_F(FrontFlowsTest, EachSaveDialogTitleNamesWhatItSaves) {
  F().LoadProject({}, true);
  F().NewTimeSheet();
  F().NewNotes();
  const String sheet1 = F().Tabs().Caption(1), sheet2 = F().Tabs().Caption(2), notes = F().Tabs().Caption(3);
  Dialogs().QueueChoose(dir / u"p.hvp");
  for (const char16_t* name : {u"a.gtx", u"b.gtx", u"n.nrt"})
    Dialogs().QueueChoose(dir / (u"p/" + String(name)));
  ASSERT_TRUE(F().SaveProject());
  // A page saved before is named by its file.
  F().SelectTab(2);
  Dialogs().QueueCancel();
  EXPECT_FALSE(F().SaveFileAs());
  std::vector<String> titles;
  for (const TFileDialogRequest& request : Dialogs().Shown()) titles.push_back(request.Title);
  EXPECT_EQ(titles,
            (std::vector<String>{u"Save project as", u"Save time sheet \"" + sheet1 + u"\" as",
                                 u"Save time sheet \"" + sheet2 + u"\" as",
                                 u"Save notes \"" + notes + u"\" as", u"Save time sheet \"b.gtx\" as"}));
}

TEST_F(FrontFlowsTest, AProjectWhoseSelectedViewIsGoneShowsTheOverview) {
  const String project = MakeSavedProject();
  ASSERT_TRUE(F().CloseProject());
  std::string text = ScratchDir::Read(project);
  const size_t at = text.find("ActiveSelectedView=");
  ASSERT_NE(at, std::string::npos);
  for (const char* view : {"gone.gtx", ""}) {
    SCOPED_TRACE(view);
    std::string changed = text;
    changed.replace(at, changed.find("\r\n", at) - at, std::string("ActiveSelectedView=") + view);
    ScratchDir::Write(project, changed);
    F().LoadProject(project, false);
    ExpectTabsMatchFilesOpen();
    EXPECT_EQ(F().Tabs().TabIndex(), 0);
    EXPECT_EQ(F().ActiveContentFrame(), F().ProjectOverviewFrame());
    ASSERT_TRUE(F().CloseProject());
  }
}

TEST_F(FrontFlowsTest, CloseAllAnswersToAllApplyToEveryLaterChangedPage) {
  struct Case {
    const char16_t* name;
    TMsgDlgBtn answer;
    bool saved;
  };
  for (const Case& c : {Case{u"yes", mbYesToAll, true}, Case{u"no", mbNoToAll, false}}) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    MakeSavedProject(c.name);
    const String folder = dir / (String(c.name) + u"/");
    const std::string sheetBefore = ScratchDir::Read(folder + u"b.gtx");
    F().SelectTab(2);
    for (Integer tab = 1; tab <= 3; ++tab) MarkChanged(tab);
    Sheet(2).sgTimeSheet()->SetCells(Sheet(2).Core().F_WS_Col_Comment, 1, u"changed");
    Answer(c.answer);
    EXPECT_TRUE(F().CloseFilePages(true));
    const std::vector<String> texts = TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], u"Save file/page changes before closing it?");
    EXPECT_EQ(Boxes().Shown().back().Buttons.size(), 5u);
    ExpectTabsMatchFilesOpen();
    EXPECT_EQ(F().Tabs().Count(), 1);
    EXPECT_EQ(ScratchDir::Read(folder + u"b.gtx") != sheetBefore, c.saved);
    EXPECT_EQ(ScratchDir::Read(folder + u"n.nrt").empty(), !c.saved);
    ASSERT_TRUE(F().CloseProject());
  }
}

TEST_F(FrontFlowsTest, APageStaysOpenWhenItsSaveIsCancelled) {
  MakeSavedProject();
  F().NewTimeSheet();
  MarkChanged(4);
  // Yes asks for a name; cancelling the name dialog keeps the page and its edits.
  Answer(mbYes);
  Dialogs().QueueCancel();
  EXPECT_FALSE(F().CloseFilePages(false));
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{u"Save file/page before closing it?"});
  ExpectTabsMatchFilesOpen();
  EXPECT_EQ(F().Tabs().Count(), 5);
  EXPECT_TRUE(Sheet(4).sgTimeSheet()->VRX_GridChanged);
}

TEST_F(FrontFlowsTest, ACancelledSaveAsStopsNewProject) {
  F().LoadProject({}, true);
  MarkChanged(1);
  Answer(mbYes);
  Dialogs().QueueCancel();
  EXPECT_FALSE(F().NewProject());
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{SaveProjectQuestion(
                                {}, {u"Changed pages: \"" + F().Tabs().Caption(1) + u"\""})});
  EXPECT_EQ(F().Tabs().Count(), 2);
  EXPECT_TRUE(Sheet(1).sgTimeSheet()->VRX_GridChanged);
  ExpectTabsMatchFilesOpen();
}

TEST_F(FrontFlowsTest, SaveFileAndRenameNeedANamedPageOfAProjectWithADataFolder) {
  // A new project has no data folder: a name picked for its page would be written relative to
  // wherever the program was started.
  F().LoadProject({}, true);
  MarkChanged(1);
  const String loose = u"loose-page.gtx";
  for (bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "rename" : "save");
    Dialogs().QueueChoose(dir / loose);
    EXPECT_FALSE(rename ? F().RenameFileAs() : F().SaveFile());
  }
  EXPECT_TRUE(Dialogs().Shown().empty());
  const bool written = FileExists(loose);
  if (written) DeleteFileOnly(loose);
  EXPECT_FALSE(written);
  EXPECT_TRUE(Sheet(1).sgTimeSheet()->VRX_GridChanged);
  ExpectTabsMatchFilesOpen();
}

// What a page last read or wrote tells whether its file was changed by someone else; a save under
// another name that was cancelled, or that chose the same name, leaves the page's own file its own.
TEST_F(FrontFlowsTest, SaveFileAsCancelledOrOntoItsOwnFileAsksNothingWhenTheFileIsSavedNext) {
  MakeSavedProject();
  const auto edit = [this](Integer ATab, const String& AText) {
    if (auto* sheet = dynamic_cast<TFrameTimeSheet*>(F().Tabs().Page(ATab))) {
      TvrStringGrid& grid = *sheet->sgTimeSheet();
      grid.SetCells(grid.ColCount() - 1, 1, AText);
      grid.VRX_GridChanged = true;
    } else {
      dynamic_cast<TFrameNotes&>(*F().Tabs().Page(ATab)).memNotes()->SetText(AText);
    }
  };
  // Sheets are stored as UTF-8, notes as UTF-16LE.
  const auto holds = [](const String& APath, const std::string& AAscii) {
    std::string wide;
    for (char c : AAscii) wide += {c, '\0'};
    const std::string bytes = ScratchDir::Read(APath);
    return bytes.find(AAscii) != std::string::npos || bytes.find(wide) != std::string::npos;
  };
  for (Integer tab : {1, 3}) {
    SCOPED_TRACE(tab == 1 ? "time sheet" : "notes");
    F().SelectTab(tab);
    const String own = dir / (u"p/" + F().Tabs().Page(tab)->ProjectFileData().Name);
    edit(tab, u"first words");
    EXPECT_TRUE(F().SaveFile());

    Dialogs().QueueCancel();
    EXPECT_FALSE(F().SaveFileAs());
    edit(tab, u"after a cancelled save as");
    EXPECT_TRUE(F().SaveFile());
    EXPECT_EQ(TakeBoxTexts(), std::vector<String>{});
    EXPECT_TRUE(holds(own, "after a cancelled save as"));

    edit(tab, u"saved as itself");
    Dialogs().QueueChoose(own);
    EXPECT_TRUE(F().SaveFileAs());
    EXPECT_EQ(TakeBoxTexts(), std::vector<String>{});
    EXPECT_TRUE(holds(own, "saved as itself"));
  }
  // Another page's file is not the page's own: writing over it still asks first.
  F().SelectTab(1);
  edit(1, u"over b");
  Answer(mbNo);
  Dialogs().QueueChoose(dir / u"p/b.gtx");
  EXPECT_FALSE(F().SaveFileAs());
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{u"File \"" + dir / u"p/b.gtx" +
                                                u"\" on disk changed since loaded - overwrite anyway?"});
  EXPECT_FALSE(holds(dir / u"p/b.gtx", "over b"));
  ExpectTabsMatchFilesOpen();
}

TEST_F(FrontFlowsTest, RenameWritesTheNewFileBeforeDeletingTheOldOne) {
  MakeSavedProject();
  F().SelectTab(1);
  Dialogs().QueueChoose(dir / u"p/renamed.gtx");
  EXPECT_TRUE(F().RenameFileAs());
  EXPECT_TRUE(FileExists(dir / u"p/renamed.gtx"));
  EXPECT_FALSE(FileExists(dir / u"p/a.gtx"));
  // The sheet's ANSI twin moves with it.
  EXPECT_TRUE(FileExists(dir / u"p/renamed.gtx.old"));
  EXPECT_FALSE(FileExists(dir / u"p/a.gtx.old"));
  EXPECT_TRUE(P().ProjectOpenFilesChanged);
  ExpectTabsMatchFilesOpen();
  EXPECT_EQ(F().Tabs().Caption(1), u"renamed.gtx");

  // A rename whose write fails keeps the old file and the old name.
  ForceFolders(dir / u"p/blocked.gtx");
  F().SelectTab(2);
  Dialogs().QueueChoose(dir / u"p/blocked.gtx");
  EXPECT_FALSE(F().RenameFileAs());
  EXPECT_TRUE(FileExists(dir / u"p/b.gtx"));
  EXPECT_TRUE(FileExists(dir / u"p/b.gtx.old"));
  EXPECT_EQ(Sheet(2).ProjectFileData().Name, u"b.gtx");
  ExpectTabsMatchFilesOpen();

  // An old name that cannot be deleted (here a folder put in its place) keeps its twin beside it.
  std::filesystem::remove(ToPath(dir / u"p/b.gtx"));
  ForceFolders(dir / u"p/b.gtx");
  const std::string twin = ScratchDir::Read(dir / u"p/b.gtx.old");
  Dialogs().QueueChoose(dir / u"p/moved.gtx");
  EXPECT_TRUE(F().RenameFileAs());
  EXPECT_TRUE(FileExists(dir / u"p/moved.gtx"));
  EXPECT_TRUE(DirectoryExists(dir / u"p/b.gtx"));
  EXPECT_EQ(ScratchDir::Read(dir / u"p/b.gtx.old"), twin);
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{});
}

// With the project open, its data folder or a page file taken away (renamed, a drive not mounted):
// a save neither makes the folder anew nor writes the page in its place without a yes, and Enter
// says no.
TEST_F(FrontFlowsTest, AFolderOrPageFileGoneSinceOpenedIsNotMadeAnewWithoutAYes) {
  const String project = MakeSavedProject();
  const std::string projectText = ScratchDir::Read(project);
  F().SelectTab(1);
  MarkChanged(1);
  std::filesystem::rename(dir.Path() / "p", dir.Path() / "away");
  Boxes().Queue(TMessageBoxAnswer::PressEnter());
  EXPECT_FALSE(F().SaveProject());
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{u"Directory \"" + dir / u"p" +
                                                u"\" of the project files is gone (renamed, deleted or on a "
                                                u"drive not mounted). Create it anew, empty, and save the "
                                                u"project into it?"});
  EXPECT_FALSE(PathExists(dir / u"p"));
  EXPECT_EQ(ScratchDir::Read(project), projectText);
  EXPECT_TRUE(Sheet(1).sgTimeSheet()->VRX_GridChanged);
  EXPECT_EQ(P().ProjectPathName(), project);

  // The folder back, one sheet file renamed away: that sheet is asked about as a changed file is.
  std::filesystem::rename(dir.Path() / "away", dir.Path() / "p");
  std::filesystem::rename(dir.Path() / "p/a.gtx", dir.Path() / "p/a-away.gtx");
  Boxes().Queue(TMessageBoxAnswer::PressEnter());
  EXPECT_FALSE(F().SaveProject());
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{u"File \"" + dir / u"p/a.gtx" +
                                                u"\" on disk changed since loaded - overwrite anyway?"});
  EXPECT_FALSE(PathExists(dir / u"p/a.gtx"));
  EXPECT_TRUE(Sheet(1).sgTimeSheet()->VRX_GridChanged);
  EXPECT_EQ(FilesOpenOf(project), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt"}));

  // A yes to both writes the page anew.
  std::filesystem::rename(dir.Path() / "p", dir.Path() / "away");
  Answer(mbYes);
  Answer(mbYes);
  EXPECT_TRUE(F().SaveProject());
  EXPECT_EQ(TakeBoxTexts().size(), 2u);
  EXPECT_TRUE(FileExists(dir / u"p/a.gtx"));
  EXPECT_FALSE(Sheet(1).sgTimeSheet()->VRX_GridChanged);
}

// Save project as onto a disk where nothing can be written tells each failure and leaves the user
// on the project they had: its file, its data folder and the recent list stay, and no empty
// folder is left behind.
TEST_F(FrontFlowsTest, ASaveProjectAsThatWroteNothingLeavesTheProjectAsItWas) {
  const String project = MakeSavedProject();
  const std::string projectText = ScratchDir::Read(project);
  MarkChanged(3);  // an empty notes page would need no room
  Dialogs().QueueChoose(dir / u"q.hvp");
  {
    const test::FileSizeLimit full(1);
    ASSERT_TRUE(full.Set());
    EXPECT_FALSE(F().SaveProjectAs());
  }
  const std::vector<String> texts = TakeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].substr(0, texts[0].find(u"\r")),
            u"The project file \"" + dir / u"q.hvp" + u"\" could not be written.");
  EXPECT_EQ(host.Errors.size(), 3u);  // each page
  EXPECT_EQ(P().ProjectPathName(), project);
  EXPECT_EQ(P().ProjectFilesDirPathSlashed_Current(), dir / u"p/");
  EXPECT_EQ(test::StringsOf(recent), std::vector<String>{project});
  EXPECT_FALSE(PathExists(dir / u"q"));
  EXPECT_FALSE(PathExists(dir / u"q.hvp"));
  EXPECT_EQ(ScratchDir::Read(project), projectText);
  ExpectTabsMatchFilesOpen();
  // The project goes on as before: its pages are still its own files.
  EXPECT_TRUE(F().SaveProject());
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{});
  EXPECT_EQ(FilesOpenOf(project), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt"}));
  EXPECT_NE(ScratchDir::Read(dir / u"p/n.nrt"), "");
}

// A backup of the project file that cannot be written stops its save, which says why, and the
// file stays as it was.
TEST_F(FrontFlowsTest, AProjectFileWhoseBackupCannotBeWrittenStaysAsItWas) {
  const String project = MakeSavedProject();
  const std::string projectText = ScratchDir::Read(project);
  const String backup = dir / u"p.~hvp";
  ForceFolders(backup);
  F().SelectTab(2);
  EXPECT_FALSE(F().SaveProject());
  EXPECT_EQ(TakeBoxTexts(),
            std::vector<String>{u"The project file \"" + project + u"\" could not be written.\r\n\r\n" +
                                backup + u": Is a directory"});
  EXPECT_EQ(ScratchDir::Read(project), projectText);
  EXPECT_TRUE(P().ProjectConfigurationChanged);
  RemoveEmptyFolder(backup);
  EXPECT_TRUE(F().SaveProject());
  EXPECT_EQ(ScratchDir::Read(backup), projectText);
}

// Berlin, 25 October 2026: the clocks read 2:00 to 3:00 twice. A clock started at 2:18 in the
// second pass and saved with its sheet runs on from that moment wherever the file that holds its
// running row is opened again: after the sheet or the whole project was left with No to saving a
// later edit, after the sheet was written under another name, and after the clock was stopped
// and started again at 2:28 and the sheet saved once more, the file then holding the second start.
TEST_F(FrontFlowsTest, AClockStartedInTheRepeatedHourRunsOnInTheFileThatHoldsIt) {
  enum class TThen { SheetClosedUnsaved, ProjectLeftUnsaved, SavedAs, Renamed, RestartedAndSavedAgain };
  struct Case {
    const char16_t* project;
    TThen then;
    Int64 runMs;
    const char16_t* used;
    Integer row = 1;  // the running row
  };
  const Int64 second = 1000, minute = 60 * second;
  const Case cases[] = {
      {u"closed", TThen::SheetClosedUnsaved, 7 * minute + 7 * second, u"00:07:07"},
      {u"left", TThen::ProjectLeftUnsaved, 7 * minute + 7 * second, u"00:07:07"},
      {u"savedas", TThen::SavedAs, 5 * minute, u"00:05:00"},
      {u"renamed", TThen::Renamed, 5 * minute, u"00:05:00"},
      {u"again", TThen::RestartedAndSavedAgain, 7 * minute + 7 * second, u"00:07:07", 2},
  };
  TFakeClock& clock = static_cast<TFakeClock&>(Clock());
  clock.SetOffsetRule(test::CentralEuropeanOffsetSec);
  const auto activeSheet = [this]() -> TFrameTimeSheet& {
    return dynamic_cast<TFrameTimeSheet&>(*F().ActiveContentFrame());
  };
  // A comment typed into the running row; the program calculates the sheet after each edit.
  const auto typeComment = [&] {
    TTimeSheetCore& core = activeSheet().Core();
    core.Grid().SetCells(core.F_WS_Col_Comment, 1, u"meeting");
    core.Grid().VRX_GridChanged = true;
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(core);
  };
  const auto closeUnsaved = [&] {
    typeComment();
    Answer(mbNo);
    EXPECT_TRUE(F().CloseFilePages(false));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.project));
    clock.Set(EncodeDateTime(2026, 10, 25, 2, 18, 0, 0));
    clock.Advance(3600000);  // the second 2:18
    MakeSavedProject(c.project);
    F().SelectTab(1);
    StartClock(activeSheet().Core());
    ASSERT_TRUE(F().SaveFile());
    String file = u"a.gtx";
    switch (c.then) {
      case TThen::SheetClosedUnsaved:
        closeUnsaved();
        F().OpenPageFromView(file);
        break;
      case TThen::ProjectLeftUnsaved:
        typeComment();
        Answer(mbNo);
        ASSERT_TRUE(F().NewProject());
        ASSERT_TRUE(F().ReopenProject(0));
        F().SelectTab(1);
        break;
      case TThen::SavedAs:
      case TThen::Renamed:
        ASSERT_TRUE(F().CloseFilePages(false));
        F().OpenPageFromView(file);
        file = u"c.gtx";
        Dialogs().QueueChoose(dir / (String(c.project) + u"/" + file));
        ASSERT_TRUE(c.then == TThen::SavedAs ? F().SaveFileAs() : F().RenameFileAs());
        closeUnsaved();
        F().OpenPageFromView(file);
        break;
      case TThen::RestartedAndSavedAgain:
        clock.Advance(5 * minute);
        StopClock(activeSheet().Core());
        clock.Advance(5 * minute);
        StartClock(activeSheet().Core());
        ASSERT_EQ(activeSheet().Core().Grid().Cells(activeSheet().Core().F_WS_Col_Start, c.row),
                  u"10/25/2026 2:28:00 AM");
        ASSERT_TRUE(F().SaveFile());
        closeUnsaved();
        F().OpenPageFromView(file);
        break;
    }
    TTimeSheetCore& core = activeSheet().Core();
    ASSERT_EQ(activeSheet().ProjectFileData().Name, file);
    TakeBoxTexts();
    clock.Advance(c.runMs);
    StopClock(core);
    CalculateData(core, false, false);
    EXPECT_EQ(core.Grid().Cells(core.F_WS_Col_Used, c.row), c.used);
    EXPECT_EQ(TakeBoxTexts(), std::vector<String>{});
    ASSERT_TRUE(F().CloseProject());
  }
}

TEST_F(FrontFlowsTest, MissingProjectFileIsReportedDroppedFromTheRecentListAndANewProjectStarts) {
  const String project = MakeSavedProject();
  const String missing = dir / u"missing.hvp";
  recent.Insert(0, missing);
  // The reopen menu never lists the open project.
  F().UpdateReopenProjects(false);
  ASSERT_EQ(F().MI_File_Reopen().Count(), 1);
  EXPECT_EQ(F().MI_File_Reopen().Items(0)->Caption(), u"1 " + missing);

  F().MI_File_Reopen().Items(0)->Click();
  EXPECT_EQ(TakeBoxTexts(),
            std::vector<String>{u"The project file \"" + missing +
                                u"\" does not exist. A new project will be created instead."});
  EXPECT_EQ(recent.IndexOf(missing), -1);
  EXPECT_TRUE(P().ProjectPathName().empty());
  EXPECT_EQ(F().Tabs().Count(), 2);
  ExpectTabsMatchFilesOpen();

  // Reopening the saved project from the menu shows its pages again.
  ASSERT_EQ(F().MI_File_Reopen().Count(), 1);
  Answer(mbNo);
  F().MI_File_Reopen().Items(0)->Click();
  EXPECT_EQ(P().ProjectPathName(), project);
  EXPECT_EQ(F().Tabs().Count(), 4);
  ExpectTabsMatchFilesOpen();
  ASSERT_EQ(F().MI_File_Reopen().Count(), 1);
  EXPECT_FALSE(F().MI_File_Reopen().Enabled());
}

TEST_F(FrontFlowsTest, APageFileThatCannotBeReadIsReportedByItsName) {
  const String project = MakeSavedProject();
  ASSERT_TRUE(F().CloseProject());
  const String sheet = dir / u"p/a.gtx";
  ScratchDir::Write(sheet, "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<grid><rows><row>");
  F().LoadProject(project, false);
  const std::vector<String> texts = TakeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  // The reader's own text stays; the file's name joins it.
  const String heading = ProgramText(u"PagesNotOpened") + u"\r\n";
  ASSERT_EQ(texts[0].rfind(heading, 0), 0u) << Utf16ToUtf8(texts[0]);
  const String why = texts[0].substr(heading.size());
  EXPECT_EQ(why.rfind(u"Damaged grid data: ", 0), 0u) << Utf16ToUtf8(why);
  EXPECT_NE(why.find(u" (file \"" + sheet + u"\")"), String::npos) << Utf16ToUtf8(why);
  EXPECT_EQ(Boxes().Shown().back().Kind, mtConfirmation);
  EXPECT_TRUE(host.Errors.empty());
  // The page gets no tab; its file stays as it was.
  EXPECT_EQ(F().Tabs().Count(), 3);
  ExpectTabsMatchFilesOpen({u"a.gtx"});
  EXPECT_EQ(ScratchDir::Read(sheet), "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<grid><rows><row>");
}

// A page file out of reach (a share not mounted, a drive not plugged in, a file damaged) is no
// reason for the project to forget the page: it keeps its place, the project is not changed, and
// the page opens once the file is back.
TEST_F(FrontFlowsTest, APageWhoseFileIsMissingOrDamagedKeepsItsPlaceAndOpensOnceItsFileIsBack) {
  F().LoadProject({}, true);
  F().NewTimeSheet();
  F().NewNotes();
  F().NewTimeSheet();
  const String project = dir / u"p.hvp";
  Dialogs().QueueChoose(project);
  for (const char16_t* name : {u"a.gtx", u"b.gtx", u"n.nrt", u"c.gtx"})
    Dialogs().QueueChoose(dir / u"p/" + name);
  ASSERT_TRUE(F().SaveProjectAs());
  ASSERT_TRUE(F().CloseProject());
  TakeBoxTexts();
  const std::vector<String> listed{u"a.gtx", u"b.gtx", u"n.nrt", u"c.gtx"};
  ASSERT_EQ(FilesOpenOf(project), listed);

  struct Case {
    const char* label;
    const char16_t* page;
    std::string bytes;    // what the page's file holds; none: it is missing
    const char16_t* why;  // how the reason begins
  };
  const std::string damaged = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<grid><rows><row>";
  const Case cases[] = {
      {"sheet missing", u"b.gtx", {}, u"The file \""},
      {"sheet damaged", u"b.gtx", damaged, u"Damaged grid data: "},
      {"notes missing", u"n.nrt", {}, u"The file \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const String file = dir / u"p/" + c.page;
    const String away = file + u".away";
    ASSERT_EQ(std::rename(Utf16ToUtf8(file).c_str(), Utf16ToUtf8(away).c_str()), 0);
    if (!c.bytes.empty()) ScratchDir::Write(file, c.bytes);

    F().LoadProject(project, false);
    const std::vector<String> texts = TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    const String heading = ProgramText(u"PagesNotOpened") + u"\r\n" + c.why;
    EXPECT_EQ(texts[0].rfind(heading, 0), 0u) << Utf16ToUtf8(texts[0]);
    EXPECT_NE(texts[0].find(u"\"" + file + u"\""), String::npos) << Utf16ToUtf8(texts[0]);
    ExpectTabsMatchFilesOpen({c.page});
    EXPECT_EQ(test::StringsOf(P().FilesOpen()), listed);
    // Nothing changed: closing asks nothing.
    EXPECT_TRUE(F().AskSaveProjectChanges());
    EXPECT_TRUE(TakeBoxTexts().empty());
    // Saved twice (the second save renews the backup copy), the list keeps every page in its place.
    ASSERT_TRUE(F().SaveProject());
    ASSERT_TRUE(F().SaveProject());
    EXPECT_EQ(FilesOpenOf(project), listed);
    EXPECT_EQ(FilesOpenOf(dir / u"p.~hvp"), listed);
    EXPECT_EQ(ScratchDir::Read(file), c.bytes);
    ASSERT_TRUE(F().CloseProject());

    // The file back, the next opening opens the page in its place.
    if (!c.bytes.empty()) DeleteFileOnly(file);
    ASSERT_EQ(std::rename(Utf16ToUtf8(away).c_str(), Utf16ToUtf8(file).c_str()), 0);
    F().LoadProject(project, false);
    EXPECT_TRUE(TakeBoxTexts().empty());
    ExpectTabsMatchFilesOpen();
    EXPECT_EQ(F().Tabs().Count(), 5);
    ASSERT_TRUE(F().CloseProject());
  }
}

// The file tabs and the list of the project's pages stay in step around an entry kept without a
// tab: moving, saving under another name and closing pages leave it in its place among the others.
TEST_F(FrontFlowsTest, AnEntryWithoutATabKeepsItsPlaceWhilePagesMoveCloseAndAreSaved) {
  const String project = MakeSavedProject();
  ASSERT_TRUE(F().CloseProject());
  DeleteFileOnly(dir / u"p/b.gtx");
  F().LoadProject(project, false);
  TakeBoxTexts();
  ExpectTabsMatchFilesOpen({u"b.gtx"});

  // The page after it saved under another name: its own entry takes the name.
  F().SelectTab(2);
  Dialogs().QueueChoose(dir / u"p/n2.nrt");
  ASSERT_TRUE(F().SaveFileAs());
  EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"a.gtx", u"b.gtx", u"n2.nrt"}));
  ExpectTabsMatchFilesOpen({u"b.gtx"});

  // A tab dropped on another: its entry lands beside that tab's entry.
  ASSERT_TRUE(F().MoveFileTab(2, 1));
  EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"n2.nrt", u"a.gtx", u"b.gtx"}));
  ExpectTabsMatchFilesOpen({u"b.gtx"});
  ASSERT_TRUE(F().MoveFileTab(1, 2));
  EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"a.gtx", u"n2.nrt", u"b.gtx"}));
  ExpectTabsMatchFilesOpen({u"b.gtx"});

  // A new page, and pages closed.
  F().NewNotes();
  F().SelectTab(1);
  ASSERT_TRUE(F().CloseFilePages(false));
  EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"n2.nrt", u"b.gtx", u".nrt"}));
  ExpectTabsMatchFilesOpen({u"b.gtx"});
  ASSERT_TRUE(F().CloseFilePages(true));
  EXPECT_TRUE(TakeBoxTexts().empty());
  ExpectTabsMatchFilesOpen({u"b.gtx"});
  ASSERT_TRUE(F().SaveProject());
  EXPECT_EQ(FilesOpenOf(project), std::vector<String>{u"b.gtx"});
}

// Opened from the View menu, a page whose file is back takes its entry's place; one whose file
// cannot be read is told and joins nothing.
TEST_F(FrontFlowsTest, ViewOpensAPageKeptWithoutATabInItsPlaceOnceItsFileIsBack) {
  const String project = MakeSavedProject();
  ASSERT_TRUE(F().CloseProject());
  const String a = dir / u"p/a.gtx";
  const std::string sheet = ScratchDir::Read(a);
  const std::string damaged = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<grid><rows><row>";
  ScratchDir::Write(a, damaged);
  F().LoadProject(project, false);
  ASSERT_EQ(TakeBoxTexts().size(), 1u);
  F().SelectTab(2);
  auto viewItem = [this](const String& AName) {
    F().UpdateScanForProjectFiles();
    TMenuItem& menu = F().MI_View_TimeSheets();
    for (Integer i = 0; i < menu.Count(); ++i)
      if (menu.Items(i)->Caption() == AName) return menu.Items(i);
    ADD_FAILURE() << "no item " << Utf16ToUtf8(AName);
    return menu.Items(0);
  };

  // Still damaged: told again, and the entry stays as it was.
  viewItem(u"a.gtx")->Click();
  ASSERT_EQ(TakeBoxTexts().size(), 1u);
  ExpectTabsMatchFilesOpen({u"a.gtx"});
  // A damaged file the project does not list does not join it.
  ScratchDir::Write(dir / u"p/other.gtx", damaged);
  viewItem(u"other.gtx")->Click();
  const std::vector<String> texts = TakeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(dir / u"p/other.gtx"), String::npos) << Utf16ToUtf8(texts[0]);
  ExpectTabsMatchFilesOpen({u"a.gtx"});
  EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt"}));
  EXPECT_TRUE(F().AskSaveProjectChanges());
  EXPECT_TRUE(TakeBoxTexts().empty());

  // Back whole: the page opens in the first tab, selected, and the project has not changed.
  TFrameAncestor* selectedBefore = F().ActiveContentFrame();
  ScratchDir::Write(a, sheet);
  viewItem(u"a.gtx")->Click();
  EXPECT_TRUE(TakeBoxTexts().empty());
  ExpectTabsMatchFilesOpen();
  EXPECT_EQ(F().Tabs().Caption(1), u"a.gtx");
  EXPECT_EQ(F().Tabs().TabIndex(), 1);
  EXPECT_EQ(F().Tabs().IndexOfPage(selectedBefore), 3);
  EXPECT_FALSE(P().ProjectOpenFilesChanged);
}

// A page file that never comes back need not be warned of at every opening: the warning asks
// whether those pages leave the project. Only a Yes removes them, and never their files.
TEST_F(FrontFlowsTest, TheWarningAtOpeningAsksWhetherThePagesNotOpenedLeaveTheProject) {
  const String project = MakeSavedProject();
  ASSERT_TRUE(F().CloseProject());
  const std::string damaged = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<grid><rows><row>";
  ScratchDir::Write(dir / u"p/a.gtx", damaged);
  DeleteFileOnly(dir / u"p/b.gtx");
  const String missing = u"The file \"" + dir / u"p/b.gtx" + u"\" does not exist.";

  struct Case {
    const char* label;
    TMessageBoxAnswer answer;
    bool removed;
  };
  const Case cases[] = {
      {"enter", TMessageBoxAnswer::PressEnter(), false},
      {"escape", TMessageBoxAnswer::PressEscape(), false},
      {"no", TMessageBoxAnswer::PressButton(mbNo), false},
      {"yes", TMessageBoxAnswer::PressButton(mbYes), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Boxes().Queue(c.answer);
    F().LoadProject(project, false);
    const std::vector<String> texts = TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    const TMessageBox& box = Boxes().Shown().back();
    EXPECT_EQ(box.Kind, mtConfirmation);
    ASSERT_EQ(box.Buttons.size(), 2u);
    EXPECT_EQ(box.Buttons[0].Kind, mbYes);
    EXPECT_EQ(box.Buttons[1].Kind, mbNo);
    EXPECT_EQ(box.DefaultResult(), mrNo);
    EXPECT_EQ(box.EscapeResult(), mrNo);
    const String heading = ProgramText(u"PagesNotOpened") + u"\r\nDamaged grid data: ";
    EXPECT_EQ(texts[0].rfind(heading, 0), 0u) << Utf16ToUtf8(texts[0]);
    const String ending = u"\r\n" + missing + u"\r\n\r\n" + ProgramText(u"PagesNotOpenedRemove");
    ASSERT_GE(texts[0].size(), ending.size());
    EXPECT_EQ(texts[0].substr(texts[0].size() - ending.size()), ending) << Utf16ToUtf8(texts[0]);

    if (c.removed) {
      EXPECT_EQ(test::StringsOf(P().FilesOpen()), std::vector<String>{u"n.nrt"});
      ExpectTabsMatchFilesOpen();
      EXPECT_TRUE(P().ProjectOpenFilesChanged);
      Answer(mbYes);
      EXPECT_TRUE(F().AskSaveProjectChanges());
      EXPECT_EQ(TakeBoxTexts(),
                std::vector<String>{SaveProjectQuestion(project, {u"The list of the project's open pages"})});
      EXPECT_EQ(FilesOpenOf(project), std::vector<String>{u"n.nrt"});
    } else {
      EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt"}));
      ExpectTabsMatchFilesOpen({u"a.gtx", u"b.gtx"});
      EXPECT_TRUE(F().AskSaveProjectChanges());
      EXPECT_TRUE(TakeBoxTexts().empty());
    }
    EXPECT_EQ(ScratchDir::Read(dir / u"p/a.gtx"), damaged);
    ASSERT_TRUE(F().CloseProject());
  }
  // Once removed, the pages are not told of again.
  F().LoadProject(project, false);
  EXPECT_TRUE(TakeBoxTexts().empty());
}

// A page saved under the name of an entry kept without a tab becomes that entry's page: the
// project lists the file once, in the entry's place, and the page's tab moves there.
TEST_F(FrontFlowsTest, APageSavedUnderTheNameOfAnEntryWithoutATabTakesThatEntrysPlace) {
  struct Case {
    const char16_t* name;
    std::function<bool()> save;
    std::vector<String> open;  // the entries afterwards
  };
  const Case cases[] = {
      {u"new",
       [this] {
         F().NewTimeSheet();
         MarkChanged(3);
         return F().SaveProject();
       },
       {u"a.gtx", u"b.gtx", u"n.nrt"}},
      {u"saveas",
       [this] {
         F().SelectTab(1);
         return F().SaveFileAs();
       },
       {u"b.gtx", u"n.nrt"}},
      {u"rename",
       [this] {
         F().SelectTab(1);
         return F().RenameFileAs();
       },
       {u"b.gtx", u"n.nrt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    const String project = MakeSavedProject(c.name);
    ASSERT_TRUE(F().CloseProject());
    const String sheet = dir / (String(c.name) + u"/b.gtx");
    DeleteFileOnly(sheet);
    F().LoadProject(project, false);
    TakeBoxTexts();
    ASSERT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt"}));

    Dialogs().QueueChoose(sheet);
    ASSERT_TRUE(c.save());
    EXPECT_TRUE(TakeBoxTexts().empty());
    EXPECT_EQ(test::StringsOf(P().FilesOpen()), c.open);
    ExpectTabsMatchFilesOpen();
    // The selection follows the page saved.
    EXPECT_EQ(F().Tabs().Caption(F().Tabs().TabIndex()), u"b.gtx");
    EXPECT_TRUE(FileExists(sheet));
    ASSERT_TRUE(F().SaveProject());
    EXPECT_EQ(FilesOpenOf(project), c.open);
    ASSERT_TRUE(F().CloseProject());
  }
}

// Saved as another project, the pages without a tab go along where their files can: a damaged file
// is copied as it is, and a missing one is named in one message after the save.
TEST_F(FrontFlowsTest, SaveProjectAsCopiesTheFilesOfPagesWithoutATabAndNamesThoseItCannot) {
  const String project = MakeSavedProject();
  ASSERT_TRUE(F().CloseProject());
  const std::string damaged = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<grid><rows><row>";
  ScratchDir::Write(dir / u"p/a.gtx", damaged);
  DeleteFileOnly(dir / u"p/b.gtx");
  F().LoadProject(project, false);
  TakeBoxTexts();

  Dialogs().QueueChoose(dir / u"q.hvp");
  EXPECT_TRUE(F().SaveProjectAs());
  ASSERT_EQ(TakeBoxTexts(), std::vector<String>{ProgramText(u"PagesNotCopied") + u"\r\nThe file \"" +
                                                dir / u"p/b.gtx" + u"\" does not exist."});
  EXPECT_EQ(Boxes().Shown().back().Kind, mtWarning);
  EXPECT_EQ(ScratchDir::Read(dir / u"q/a.gtx"), damaged);
  EXPECT_TRUE(FileExists(dir / u"q/n.nrt"));
  EXPECT_FALSE(FileExists(dir / u"q/b.gtx"));
  EXPECT_EQ(FilesOpenOf(dir / u"q.hvp"), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt"}));
  ExpectTabsMatchFilesOpen({u"a.gtx", u"b.gtx"});
  // Saved again in its own folder, nothing is to be copied and nothing is told.
  EXPECT_TRUE(F().SaveProject());
  EXPECT_TRUE(TakeBoxTexts().empty());
}

// The default settings are renamed into place; when that fails, the message says why.
TEST_F(FrontFlowsTest, DefaultSettingsThatCannotBeRenamedIntoPlaceAreToldWithTheReason) {
  F().LoadProject({}, true);
  P().SetMakeCurrentDefaultSettings(true);
  ForceFolders(dir / u"config/project.ini/inside");
  EXPECT_TRUE(F().AskSaveProjectChanges());
  EXPECT_EQ(TakeBoxTexts(),
            std::vector<String>{u"The default project settings \"" + dir / u"config/project.ini" +
                                u"\" could not be written.\r\n\r\nIs a directory"});
  EXPECT_TRUE(P().MakeCurrentDefaultSettings());
}

TEST_F(FrontFlowsTest, AFileThatHoldsNoProjectIsRefusedAndANewProjectStarts) {
  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {
      {"random bytes", std::string("\x8f\x01\xfe\x00\x9c\x7fZ\x11\xc3(\x00\xff", 12)},
      {"another program's settings", "[Desktop Entry]\r\nName=Editor\r\nMoneySymbol=$\r\n"},
      {"a known section with unknown keys", "[Misc]\r\nColour=red\r\n"},
      {"cut short before its first setting", "[FilesOpen]\r\n1=a.g"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const String file = dir / u"other.hvp";
    ScratchDir::Write(file, c.bytes);
    recent.Clear();
    Dialogs().QueueChoose(file);
    ASSERT_TRUE(F().OpenProject());
    EXPECT_EQ(TakeBoxTexts(),
              std::vector<String>{u"The file \"" + file +
                                  u"\" holds no project. A new project will be created instead."});
    EXPECT_TRUE(P().ProjectPathName().empty());
    EXPECT_EQ(recent.IndexOf(file), -1);
    // The new project: the overview and one unsaved sheet, nothing to be asked about.
    EXPECT_EQ(F().Tabs().Count(), 2);
    ExpectTabsMatchFilesOpen();
    EXPECT_TRUE(F().AskSaveProjectChanges());
    EXPECT_TRUE(TakeBoxTexts().empty());
    EXPECT_EQ(ScratchDir::Read(file), c.bytes);
  }
}

// A project file cut short opens with what it holds and says so. It is not replaced unless the
// user agrees, and then only once it is kept beside, where no save's backup reaches it; the
// backup copy keeps the last whole project.
TEST_F(FrontFlowsTest, AProjectFileCutShortIsToldAndReplacedOnlyWithAYesItsCopyKept) {
  const String project = MakeSavedProject();
  P().WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@37.5@True@");
  ASSERT_TRUE(F().SaveProject());
  ASSERT_TRUE(F().CloseProject());
  const std::string whole = ScratchDir::Read(project);
  ASSERT_NE(whole.find("[WorkZones]"), std::string::npos);
  const String opened = u"The project file \"" + project +
                        u"\" is incomplete: it was cut short or damaged, and some of the project's settings "
                        u"may be missing. The missing settings have their default values. The file will not "
                        u"be replaced without asking you.";
  auto replace = [&](const String& ACopy) {
    return u"The project file \"" + project +
           u"\" was incomplete when it was opened. Replace it with the project as it is now? The "
           u"incomplete file will be kept as \"" +
           ACopy + u"\".";
  };
  struct Case {
    const char* label;
    size_t length;  // the file's first bytes that are left
    Integer tabs;
  };
  const Case cases[] = {
      {"at 120 bytes", 120, 4},
      {"in a page name", whole.find("2=b.g") + 5, 2},
      {"after a whole page name without its line break", whole.find("2=b.gtx") + 7, 2},
      {"in a time frame", whole.find("@37.5"), 4},
      {"in the last column position", whole.rfind("=11") + 2, 4},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.label);
    const std::string cut = whole.substr(0, c.length);
    ScratchDir::Write(project, cut);
    const String backup = dir / u"p.~hvp";
    const std::string lastWhole = ScratchDir::Read(backup);
    ASSERT_NE(lastWhole.find("[GUI]"), std::string::npos);
    F().LoadProject(project, false);
    ASSERT_EQ(TakeBoxTexts(), std::vector<String>{opened});
    EXPECT_EQ(Boxes().Shown().back().Kind, mtWarning);
    EXPECT_EQ(P().ProjectPathName(), project);
    EXPECT_EQ(F().Tabs().Count(), c.tabs);
    ExpectTabsMatchFilesOpen();
    // Half a value is not read: the column keeps its place.
    EXPECT_EQ(P().Sheets_UserColIdx_Comments(), 11);
    // Nothing changed: closing asks nothing and leaves the file as it is.
    EXPECT_TRUE(F().AskSaveProjectChanges());
    EXPECT_TRUE(TakeBoxTexts().empty());

    // A change to save: Yes to the save question, then Enter at the question to replace the file,
    // which answers No there, writes nothing and keeps the project open with its change.
    const String copy =
        dir / (i == 0 ? String(u"p.incomplete.~hvp") : u"p.incomplete" + IntToStr(Integer(i + 1)) + u".~hvp");
    MarkChanged(1);
    Answer(mbYes);
    Boxes().Queue(TMessageBoxAnswer::PressEnter());
    EXPECT_FALSE(F().AskSaveProjectChanges());
    EXPECT_EQ(
        TakeBoxTexts(),
        (std::vector<String>{SaveProjectQuestion(project, {u"Changed pages: \"a.gtx\""}), replace(copy)}));
    EXPECT_EQ(ScratchDir::Read(project), cut);
    EXPECT_FALSE(FileExists(copy));
    EXPECT_TRUE(Sheet(1).sgTimeSheet()->VRX_GridChanged);

    // Yes keeps the cut file beside it, then writes the project whole; later saves ask nothing
    // and leave the kept copy alone.
    Answer(mbYes);
    EXPECT_TRUE(F().SaveProject());
    EXPECT_EQ(TakeBoxTexts(), std::vector<String>{replace(copy)});
    EXPECT_EQ(ScratchDir::Read(copy), cut);
    // The backup copy still holds the last whole project, not a second copy of the cut one.
    EXPECT_EQ(ScratchDir::Read(backup), lastWhole);
    MarkChanged(1);
    EXPECT_TRUE(F().SaveProject());
    EXPECT_TRUE(F().SaveProject());
    EXPECT_TRUE(TakeBoxTexts().empty());
    EXPECT_EQ(ScratchDir::Read(copy), cut);
    const std::string rewritten = ScratchDir::Read(project);
    EXPECT_NE(rewritten.find("ColIdxComments=11\r\n"), std::string::npos);
    ASSERT_TRUE(F().CloseProject());
    F().LoadProject(project, false);
    EXPECT_TRUE(TakeBoxTexts().empty());
    ASSERT_TRUE(F().CloseProject());
  }
}

TEST_F(FrontFlowsTest, ViewMenuOpensOrSelectsPagesFoundInTheDataFolder) {
  MakeSavedProject();
  ASSERT_TRUE(F().CloseFilePages(true));
  // Found by extension in any letter case; "&" stays part of the name.
  ScratchDir::Write(dir / u"p/R&D.GTX", ScratchDir::Read(dir / u"p/a.gtx"));
  F().UpdateScanForProjectFiles();
  auto itemOf = [](TMenuItem& AMenu, const String& ACaption) {
    for (Integer i = 0; i < AMenu.Count(); ++i)
      if (AMenu.Items(i)->Caption() == ACaption) return AMenu.Items(i);
    ADD_FAILURE() << "no item " << Utf16ToUtf8(ACaption);
    return AMenu.Items(0);
  };
  ASSERT_EQ(F().MI_View_TimeSheets().Count(), 3);
  itemOf(F().MI_View_TimeSheets(), u"R&&D.GTX")->Click();
  itemOf(F().MI_Sys_View_TimeSheets(), u"a.gtx")->Click();
  ExpectTabsMatchFilesOpen();
  EXPECT_EQ(F().Tabs().Caption(1), u"R&D.GTX");
  EXPECT_EQ(F().Tabs().Caption(2), u"a.gtx");
  // Opening an open page only selects it.
  itemOf(F().MI_View_TimeSheets(), u"R&&D.GTX")->Click();
  EXPECT_EQ(F().Tabs().Count(), 3);
  EXPECT_EQ(F().Tabs().TabIndex(), 1);
  ExpectTabsMatchFilesOpen();
}

TEST_F(FrontFlowsTest, MenuItemsOfEarlierScansAreFreedOnceNoClickCanBeRunningThem) {
  MakeSavedProject();
  const QPointer<TMenuItem> first = F().MI_View_TimeSheets().Items(0);
  const QPointer<TMenuItem> reopen = F().MI_File_Reopen().Items(0);
  // A click that rescans keeps its own item alive until it returns.
  first->OnClick = [this, &first](TMenuItem*) {
    F().UpdateScanForProjectFiles();
    F().UpdateScanForProjectFiles();
    EXPECT_FALSE(first.isNull());
  };
  first->Click();
  F().UpdateReopenProjects(false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(reopen.isNull());
  ASSERT_EQ(F().MI_View_TimeSheets().Count(), 2);
  EXPECT_EQ(F().MI_View_TimeSheets().Items(0)->Caption(), u"a.gtx");
}

TEST_F(FrontFlowsTest, ClosingHidesToTheTrayOrAsksAndClosesOrStays) {
  const String project = MakeSavedProject();
  MarkChanged(2);
  // The tray icon up: the window hides, saving quietly only when told.
  EXPECT_EQ(F().DecideClose(true, false), TFrontCloseAction::Hide);
  EXPECT_TRUE(Sheet(2).sgTimeSheet()->VRX_GridChanged);
  EXPECT_TRUE(TakeBoxTexts().empty());
  EXPECT_EQ(F().DecideClose(true, true), TFrontCloseAction::Hide);
  EXPECT_FALSE(Sheet(2).sgTimeSheet()->VRX_GridChanged);
  EXPECT_TRUE(TakeBoxTexts().empty());

  // No tray icon: the save question decides; Cancel keeps everything open.
  MarkChanged(2);
  Answer(mbCancel);
  EXPECT_EQ(F().DecideClose(false, true), TFrontCloseAction::Stay);
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{SaveProjectQuestion(project, {u"Changed pages: \"b.gtx\""})});
  EXPECT_EQ(F().Tabs().Count(), 4);
  Answer(mbYes);
  EXPECT_EQ(F().DecideClose(false, false), TFrontCloseAction::Close);
  EXPECT_EQ(F().Tabs().Count(), 0);
  EXPECT_FALSE(ScratchDir::Read(dir / u"p/b.gtx").empty());
}

// Two copies of the program on one project: the project file one of them wrote is not written over
// by the other without asking, and No leaves it as it is.
TEST_F(FrontFlowsTest, AProjectFileAnotherCopyWroteIsWrittenOverOnlyAfterAYes) {
  const String project = MakeSavedProject();
  const String question = u"File \"" + project + u"\" on disk changed since loaded - overwrite anyway?";
  // Written again with the same text, the file holds nothing to lose.
  ScratchDir::Write(project, ScratchDir::Read(project));
  MarkChanged(1);
  EXPECT_TRUE(F().SaveProject());
  EXPECT_TRUE(TakeBoxTexts().empty());

  // The other copy opens the project, adds a notes page and saves.
  TFakePageHost otherHost;
  TFrontFlows other(otherHost, nullptr, dir / u"config/");
  other.LoadProject(project, false);
  other.NewNotes();
  dynamic_cast<TFrameNotes&>(*other.ActiveContentFrame()).memNotes()->SetText(u"theirs");
  Dialogs().QueueChoose(dir / u"p/theirs.nrt");
  ASSERT_TRUE(other.SaveProject());
  const std::string theirs = ScratchDir::Read(project);
  ASSERT_EQ(FilesOpenOf(project), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt", u"theirs.nrt"}));
  EXPECT_TRUE(TakeBoxTexts().empty());
  const std::string backup = ScratchDir::Read(dir / u"p.~hvp");

  // This copy saves a changed sheet: the sheet is written, the project file only after a Yes.
  MarkChanged(1);
  Answer(mbNo);
  EXPECT_FALSE(F().SaveProject());
  ASSERT_EQ(TakeBoxTexts(), std::vector<String>{question});
  EXPECT_EQ(Boxes().Shown().back().Kind, mtConfirmation);
  EXPECT_EQ(ScratchDir::Read(project), theirs);
  // The file kept at the No keeps its backup as well.
  EXPECT_EQ(ScratchDir::Read(dir / u"p.~hvp"), backup);
  EXPECT_FALSE(Sheet(1).sgTimeSheet()->VRX_GridChanged);
  // The project stays changed: closing asks to save it, and asks again before writing over.
  Answer(mbYes);
  Answer(mbNo);
  EXPECT_FALSE(F().AskSaveProjectChanges());
  EXPECT_EQ(TakeBoxTexts(),
            (std::vector<String>{SaveProjectQuestion(project, {u"The project's settings"}), question}));
  EXPECT_EQ(ScratchDir::Read(project), theirs);
  Answer(mbYes);
  Answer(mbYes);
  EXPECT_TRUE(F().AskSaveProjectChanges());
  EXPECT_EQ(TakeBoxTexts(),
            (std::vector<String>{SaveProjectQuestion(project, {u"The project's settings"}), question}));
  EXPECT_EQ(FilesOpenOf(project), (std::vector<String>{u"a.gtx", u"b.gtx", u"n.nrt"}));
  // What this copy wrote is its own: the next save asks nothing.
  EXPECT_TRUE(F().SaveProject());
  EXPECT_TRUE(TakeBoxTexts().empty());
}

TEST_F(FrontFlowsTest, DraggingAFileTabMovesItsOpenEntryAndLeavesTheProjectUnchanged) {
  const String project = MakeSavedProject();
  TFrameAncestor* notes = F().Tabs().Page(3);
  F().SelectTab(2);
  ASSERT_TRUE(F().MoveFileTab(3, 1));
  ExpectTabsMatchFilesOpen();
  EXPECT_EQ(F().Tabs().Page(1), notes);
  EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"n.nrt", u"a.gtx", u"b.gtx"}));
  EXPECT_EQ(F().Tabs().Caption(F().Tabs().TabIndex()), u"b.gtx");  // the selection stays on its page
  EXPECT_FALSE(P().ProjectOpenFilesChanged);
  EXPECT_TRUE(F().AskSaveProjectChanges());
  EXPECT_TRUE(TakeBoxTexts().empty());

  // The next project file lists the pages in their new order.
  ASSERT_TRUE(F().SaveProject());
  EXPECT_NE(ScratchDir::Read(project).find("[FilesOpen]\r\n1=n.nrt\r\n2=a.gtx\r\n3=b.gtx\r\n"),
            std::string::npos);

  // The overview tab neither moves nor takes a page; a tab onto itself or past the end is no move.
  for (auto [from, to] : {std::pair{1, 0}, {0, 2}, {2, 2}, {3, 4}, {-1, 1}}) {
    EXPECT_FALSE(F().CanMoveFileTab(from, to)) << from << "->" << to;
    EXPECT_FALSE(F().MoveFileTab(from, to)) << from << "->" << to;
  }
  EXPECT_EQ(test::StringsOf(P().FilesOpen()), (std::vector<String>{u"n.nrt", u"a.gtx", u"b.gtx"}));
}

TEST(FrontLanguageMenu, TheLanguageIsTheCaptionWithoutAcceleratorsCutBeforeItsFirstBlank) {
  const struct {
    const char16_t* caption;
    const char16_t* language;
  } cases[] = {{u"de (Deutsch)", u"de"},
               {u"&en-us", u"en-us"},
               {u"pt-br", u"pt-br"},
               {u"x&&y (a b)", u"x&y"},
               {u"", u""},
               {u"ab&", u"ab"}};
  for (const auto& c : cases)
    EXPECT_EQ(LanguageOfMenuCaption(c.caption), c.language) << Utf16ToUtf8(c.caption);
}

TEST_F(FrontFlowsTest, TheLanguageMenuListsTheInstalledLanguagesAndSwitchesToTheOneClicked) {
  ScratchDir::Write(dir / u"trans/de/display.txt", "Deutsch");
  ScratchDir::Write(dir / u"trans/de/UTF8_program.ini",
                    "\xEF\xBB\xBF[StrsRes__MessageText__FrontMain]\r\n"
                    "SaveChangesProject__Value=Projekt\xC3\x84"
                    "nderungen speichern?\r\n");
  ForceFolders(dir / u"trans/en-us");
  QImage flag(16, 16, QImage::Format_RGB32);
  flag.fill(Qt::red);
  ASSERT_TRUE(flag.save(ToQ(dir / u"trans/de.bmp"), "BMP"));
  TvrlgLanguageController controller;
  controller.Config_WorkRoot(dir / u"trans");
  controller.Config_ControllerAsGlobalDefault();
  RegisterNativeTexts(controller, ProgramNativeTexts());
  std::vector<String> chosen;
  F().OnChooseLanguage = [&](const String& ALanguage) {
    chosen.push_back(ALanguage);
    controller.Config_Language_Primary(ALanguage, false);
  };
  F().UpdateLanguageMenu();
  TMenuItem& menu = F().M_MI_Lingua();
  ASSERT_EQ(menu.Count(), 3);
  EXPECT_EQ(menu.Items(0)->Caption(), u"en-us");
  EXPECT_TRUE(menu.Items(0)->Checked());
  EXPECT_TRUE(menu.Items(1)->IsLine());
  EXPECT_EQ(menu.Items(2)->Caption(), u"de (Deutsch)");
  EXPECT_FALSE(menu.Items(2)->Checked());
  EXPECT_TRUE(F().LinguaIcon().isNull());  // English has no flag here

  menu.Items(2)->Click();
  EXPECT_EQ(chosen, std::vector<String>{u"de"});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(menu.Count(), 3);
  EXPECT_EQ(menu.Items(0)->Caption(), u"de (Deutsch)");
  EXPECT_TRUE(menu.Items(0)->Checked());
  EXPECT_FALSE(F().LinguaIcon().isNull());

  F().LoadProject({}, true);
  MarkChanged(1);
  Answer(mbCancel);
  EXPECT_FALSE(F().AskSaveProjectChanges());
  EXPECT_EQ(TakeBoxTexts(), std::vector<String>{u"Projekt\u00c4nderungen speichern?\r\n\r\nNo discards these "
                                                u"changes:\r\nChanged pages: \"" +
                                                F().Tabs().Caption(1) + u"\""});
}

TEST(ProgramTexts, EveryTextIsRegisteredInTheProgramFileAndOnlyTextsWithBracesAreTemplates) {
  TvrlgLanguageController controller;
  RegisterNativeTexts(controller, ProgramNativeTexts());
  TMemIniFile& native =
      controller.TranslationDoc(controller.EnsureCacheTrans(u"en-us|UTF8_program.ini", lgotGet));
  for (const TNativeText& t : ProgramNativeTexts()) {
    const String section = u"StrsRes" + String(t.Section);
    EXPECT_EQ(t.File, kTransFileProgram);
    EXPECT_EQ(IniFile_ReadStringEscaped(native, section, String(t.Key) + u"__Value", u"?"), t.English)
        << Utf16ToUtf8(String(t.Key));
    EXPECT_EQ(native.ReadString(section, String(t.Key) + u"__Template", u""), t.Template ? u"__curly" : u"");
    EXPECT_EQ(t.Template, t.English.find(u'{') != StringView::npos) << Utf16ToUtf8(String(t.Key));
  }
  EXPECT_EQ(ProgramText(u"DiskFileChangedOverwrite", {{u"dynDirFilePathName", u"/d/week.gtx"}}),
            u"File \"/d/week.gtx\" on disk changed since loaded - overwrite anyway?");
  EXPECT_EQ(ProgramNativeText(u"DialogFileTypeProjectFilesSL").Section, u"__MixedText__FrontMain");
  EXPECT_THROW(ProgramNativeText(u"NoSuchText"), Exception);
}

}  // namespace
}  // namespace hv
