// The program as it runs: the module builds the main window, the delayed start-up opens a new
// project, and a sheet typed, calculated, saved, closed and reopened from the recent list comes
// back the same. The files it writes are compared with golden files, and the main window with the
// project loaded is written to a picture under the build folder.

#include "app/front_form.h"

#include "app/frame_notes.h"
#include "app/frame_timesheet.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "app/status_panels.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "app/timesheet_file.h"
#include "base/UvrIniFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/controls/UvrControls.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/windows/C_FORMvrCheckHelp.h"
#include "gui/windows/UvrDocViewer.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/IdleNotifier.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/SleepPump.h"
#include "platform/ui/TabControl.h"
#include "tests/app/program_fixture.h"
#include "tests/support/ModalLoop.h"
#include "tests/support/MouseInput.h"
#include "tests/support/EnvSwap.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZoneRules.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusTipEvent>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace hv {
namespace {

using test::ScratchDir;

const String kGolden = AsciiToString(HV_FIXTURES_DIR "/front/");

// The sheet as the user sees it: captions and every cell, row by row.
std::vector<std::vector<String>> CellsOf(TvrStringGrid& AGrid) {
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < AGrid.RowCount(); ++r) {
    rows.emplace_back();
    for (Integer c = 0; c < AGrid.ColCount(); ++c) rows.back().push_back(AGrid.Cells(c, r));
  }
  return rows;
}

// Compares a written file with its golden file; on a difference the written file is kept under
// the build folder for a look.
void ExpectGolden(const String& AWritten, const char* AGoldenName) {
  const std::string actual = ScratchDir::Read(AWritten);
  const std::string expected = ScratchDir::Read(kGolden + Utf8ToUtf16(AGoldenName));
  if (actual == expected) return;
  std::ofstream(std::string(HV_BUILD_DIR "/") + AGoldenName, std::ios::binary) << actual;
  ADD_FAILURE() << AGoldenName << " differs from its golden file; written to the build folder";
}

TEST_F(ProgramTest, ASheetSavedWithItsProjectComesBackWhenReopenedFromTheRecentList) {
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  TFrontFlows& flows = front->Flows();
  ASSERT_EQ(flows.Tabs().Count(), 2);
  EXPECT_TRUE(front->windowTitle().endsWith(QStringLiteral(" - new project")));
  // No X11 display here: the hot key cannot be registered and the program goes on without it.
  EXPECT_EQ(front->ApplicationHotKey().HotKey(), TextToShortCut(u"Shift+Ctrl+T"));
  EXPECT_FALSE(front->ApplicationHotKey().Registered());

  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const TTimeSheetCore& core = sheet.Core();
  const struct {
    const char16_t* start;
    const char16_t* end;
    const char16_t* task;
  } periods[] = {{u"3/4/2024 8:00:00 AM", u"3/4/2024 12:15:00 PM", u"Design"},
                 {u"3/4/2024 1:00:00 PM", u"3/4/2024 5:30:00 PM", u"Review"},
                 {u"3/5/2024 9:00:00 AM", u"3/5/2024 11:00:00 AM", u"Design"}};
  grid.SetRowCount(4);
  for (Integer r = 1; r <= 3; ++r) {
    grid.SetCells(core.F_WS_Col_Start, r, periods[r - 1].start);
    grid.SetCells(core.F_WS_Col_End, r, periods[r - 1].end);
    grid.SetCells(core.F_WS_Col_Task, r, periods[r - 1].task);
  }
  grid.VRX_GridChanged = true;
  ASSERT_TRUE(CalculateData(sheet.Core(), true, true));
  const auto rows = CellsOf(grid);
  const double hours = sheet.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime;
  EXPECT_DOUBLE_EQ(hours, 10.75);

  const String project = dir / u"docs/work.hvp";
  dialogs.Fake().QueueChoose(project);
  dialogs.Fake().QueueChoose(dir / u"docs/work/march.gtx");
  ASSERT_TRUE(flows.SaveProject());
  EXPECT_TRUE(front->windowTitle().endsWith(QStringLiteral(" - work.hvp")));
  ExpectGolden(project, "work.hvp");
  ExpectGolden(dir / u"docs/work/march.gtx", "march.gtx");

  const QString shotFolder = QStringLiteral(HV_BUILD_DIR "/screenshots");
  QDir().mkpath(shotFolder);
  EXPECT_TRUE(front->grab().toImage().save(shotFolder + QStringLiteral("/main-window.png")));

  ASSERT_TRUE(flows.AskSaveProjectChanges());
  ASSERT_TRUE(flows.CloseProject());
  flows.LoadProject({}, true);
  ASSERT_EQ(flows.MI_File_Reopen().Count(), 1);
  flows.MI_File_Reopen().Items(0)->Click();
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  ASSERT_EQ(flows.Tabs().Count(), 2);
  auto& reopened = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
  EXPECT_EQ(CellsOf(*reopened.sgTimeSheet()), rows);
  EXPECT_DOUBLE_EQ(reopened.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, hours);
  EXPECT_FALSE(reopened.sgTimeSheet()->VRX_GridChanged);
  FreeForm(front);
  module.reset();
  // The recent list and the open project went into the settings file.
  const std::string options = ScratchDir::Read(dir / u"docs/Vantrel/Hourvane/config/options.ini");
  EXPECT_NE(options.find("[ReopenList]\r\n1=" + Utf16ToUtf8(project)), std::string::npos) << options;
  EXPECT_NE(options.find("CurrentProject=" + Utf16ToUtf8(project)), std::string::npos);
}

// Start-up with the last project: the sheet is loaded, shown by its tab, given its size in the
// window and shown again for the program's options; it is calculated once and its columns and
// rows are sized once. Showing it again finds nothing to do until a cell changes.
TEST_F(ProgramTest, TheLastProjectsSheetIsCalculatedAndSizedOnceAsTheProgramStarts) {
  const Integer rows = 40;
  {
    auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
    auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
    ASSERT_NE(front, nullptr);
    Application_ProcessMessages();
    auto& sheet = dynamic_cast<TFrameTimeSheet&>(*front->Flows().ActiveContentFrame());
    TvrStringGrid& grid = *sheet.sgTimeSheet();
    const TTimeSheetCore& core = sheet.Core();
    grid.SetRowCount(rows + 1);
    for (Integer r = 1; r <= rows; ++r) {
      const TDateTime start = EncodeDate(2024, 3, 1) + (r - 1) / 4 + (8 + (r - 1) % 4 * 2) / 24.0;
      grid.SetCells(core.F_WS_Col_Start, r, TimeSheet_DateTimeText(start));
      grid.SetCells(core.F_WS_Col_End, r, TimeSheet_DateTimeText(start + 1.5 / 24));
      grid.SetCells(core.F_WS_Col_Task, r, r % 2 ? u"Design" : u"Review");
      grid.SetCells(core.F_WS_Col_Comment, r, u"Comment " + IntToStr(r));
    }
    grid.VRX_GridChanged = true;
    module->ProgramOptions().SetLoadLastProject(true);
    dialogs.Fake().QueueChoose(dir / u"docs/work.hvp");
    dialogs.Fake().QueueChoose(dir / u"docs/work/march.gtx");
    ASSERT_TRUE(front->Flows().SaveProject());
    FreeForm(front);
  }

  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*front->Flows().ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  ASSERT_EQ(sheet.ProjectFileData().Name, u"march.gtx");
  ASSERT_EQ(grid.RowCount(), rows + 1);
  EXPECT_TRUE(grid.isVisible());
  EXPECT_EQ(sheet.Core().CalculationsRun(), 1);
  EXPECT_EQ(grid.VRX_RowPasses(), 1);
  EXPECT_DOUBLE_EQ(sheet.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, rows * 1.5);
  EXPECT_GT(grid.RowHeights(1), 0);
  // One sizing's worth of column reads: a change makes the next sizing read as many again.
  const Integer scans = grid.VRX_ColumnScans();
  EXPECT_GT(scans, 0);

  module->ProgramOptions().RefreshDependent();
  front->Flows().SelectTab(0);
  front->Flows().SelectTab(1);
  EXPECT_EQ(sheet.Core().CalculationsRun(), 1);
  EXPECT_EQ(grid.VRX_RowPasses(), 1);
  EXPECT_EQ(grid.VRX_ColumnScans(), scans);

  // A longer period in the first row: calculated, read and sized again on the next show.
  grid.SetCells(sheet.Core().F_WS_Col_End, 1, TimeSheet_DateTimeText(EncodeDate(2024, 3, 1) + 11.5 / 24));
  module->ProgramOptions().RefreshDependent();
  EXPECT_EQ(sheet.Core().CalculationsRun(), 2);
  EXPECT_EQ(grid.VRX_RowPasses(), 2);
  EXPECT_EQ(grid.VRX_ColumnScans(), 2 * scans);
  EXPECT_DOUBLE_EQ(sheet.WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, rows * 1.5 + 2);

  FreeForm(front);
}

// The running program with its fakes, and what these tests do with its main window.
class FrontWindowTest : public RunningProgramTest {
 protected:
  TFrontFlows& Flows() { return front->Flows(); }
  // A new notes page made by its command, in the shown and active main window, its text in focus.
  TFrameNotes& NewNotesPageTypedInto() {
    front->Actions().Action(faFile_New_Notes).Execute();
    SettleMenus();
    auto& notes = dynamic_cast<TFrameNotes&>(*Flows().ActiveContentFrame());
    front->show();
    QApplication::setActiveWindow(front);
    notes.memNotes()->setFocus();
    Application_ProcessMessages();
    return notes;
  }
  void MarkSheetChanged() {
    Flows().SelectTab(1);
    dynamic_cast<TFrameTimeSheet&>(*Flows().ActiveContentFrame()).sgTimeSheet()->VRX_GridChanged = true;
  }
  // The project saved as work.hvp with its sheet march.gtx.
  String SaveProject() {
    const String project = dir / u"docs/work.hvp";
    dialogs.Fake().QueueChoose(project);
    dialogs.Fake().QueueChoose(dir / u"docs/work/march.gtx");
    EXPECT_TRUE(Flows().SaveProject());
    return project;
  }
  std::vector<String> BoxTexts() {
    std::vector<String> texts;
    for (const TMessageBox& box : boxes.Fake().Shown()) texts.push_back(box.Text);
    return texts;
  }
  // The menu bar's copies of the flows' lists are made from the event loop, and its widgets are
  // rebuilt from the copies from there once more.
  void SettleMenus() {
    Application_ProcessMessages();
    Application_ProcessMessages();
  }
  bool SheetChanged() {
    return dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(1)).sgTimeSheet()->VRX_GridChanged;
  }
  // The window shown and active with the sheet's tab selected.
  TFrameTimeSheet& ShowSheet() {
    Flows().SelectTab(1);
    front->show();
    QApplication::setActiveWindow(front);
    Application_ProcessMessages();
    return dynamic_cast<TFrameTimeSheet&>(*Flows().ActiveContentFrame());
  }
};

TEST_F(FrontWindowTest, ClosingHidesToTheTrayAndExitAsksWithCancelKeepingWindowAndIcon) {
  ASSERT_TRUE(front->isVisible());
  ASSERT_TRUE(Options().CloseToTray());
  EXPECT_TRUE(front->TrayIconVisible());
  EXPECT_FALSE(front->Tray().TimerDelayed().Enabled());  // the icon is up: the timer is done
  const String project = SaveProject();

  // Closing hides the window to the tray, after a quiet save when asked for.
  Options().SetCloseToTraySave(true);
  MarkSheetChanged();
  EXPECT_FALSE(front->close());
  EXPECT_FALSE(front->isVisible());
  EXPECT_FALSE(SheetChanged());
  EXPECT_TRUE(front->TrayIconVisible());
  EXPECT_TRUE(BoxTexts().empty());

  // Exit asks; Cancel keeps the window open and puts the icon back.
  front->show();
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->Exit());
  EXPECT_TRUE(front->isVisible());
  EXPECT_TRUE(front->TrayIconVisible());
  EXPECT_EQ(BoxTexts(), std::vector<String>{SaveProjectQuestion(project, {u"Changed pages: \"march.gtx\""})});
  EXPECT_FALSE(Application_Terminated());

  // Exit from the menu; Yes saves and the program ends.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  EXPECT_TRUE(front->Exit());
  EXPECT_EQ(BoxTexts().size(), 2u);
  EXPECT_FALSE(front->isVisible());
  EXPECT_TRUE(Application_Terminated());
}

TEST_F(FrontWindowTest, TheSessionEndingClosesAsExitWithItsQuestionInsteadOfHidingToTheTray) {
  ASSERT_TRUE(front->TrayIconVisible());
  const String project = SaveProject();
  MarkSheetChanged();
  // Cancel keeps the program, and with it the session.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->SessionEnding(true));
  EXPECT_TRUE(front->isVisible());
  EXPECT_TRUE(front->TrayIconVisible());
  // Without leave to ask, nothing is asked and the project with a file is saved.
  EXPECT_TRUE(front->SessionEnding(false));
  EXPECT_FALSE(SheetChanged());
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_TRUE(front->SessionEnding(true));
  EXPECT_EQ(BoxTexts(), std::vector<String>(2, SaveProjectQuestion(project, {u"Changed pages: \"march.gtx\""})));
  EXPECT_FALSE(front->isVisible());
  EXPECT_TRUE(Application_Terminated());
}

TEST_F(FrontWindowTest, WithCloseToTrayOffClosingAsksAndCancelShowsNoIcon) {
  Options().SetCloseToTray(false);
  Options().RefreshDependent();
  EXPECT_FALSE(front->TrayIconVisible());
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->close());
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(front->TrayIconVisible());  // Cancel shows no icon when CloseToTray is off
  EXPECT_EQ(BoxTexts(), std::vector<String>{
                            SaveProjectQuestion({}, {u"Changed pages: \"" + Flows().Tabs().Caption(1) + u"\""})});
}

// File > Exit chosen with the keys while a sheet, a notes page typed into and the project's
// settings are changed: the question names each page by its tab, and the settings.
TEST_F(FrontWindowTest, ExitChosenWithTheKeysNamesTheChangedPagesAndTheSettingsInTheQuestion) {
  const String project = SaveProject();
  dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(1)).sgTimeSheet()->VRX_GridChanged = true;
  TFrameNotes& notes = NewNotesPageTypedInto();
  QTest::keyClicks(notes.memNotes(), QStringLiteral("call the client"));
  Options().CurrentProject().ProjectConfigurationChanged = true;

  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  QTest::keyClick(notes.memNotes(), Qt::Key_F, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_X);
  EXPECT_EQ(BoxTexts(), std::vector<String>{SaveProjectQuestion(
                            project, {u"Changed pages: \"march.gtx\", \"" + Flows().Tabs().Caption(2) + u"\"",
                                      u"The project's settings"})});
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(Application_Terminated());
}

TEST_F(FrontWindowTest, WithoutASystemTrayClosingNeverHidesTheWindow) {
  tray->Available = false;
  Options().RefreshDependent();
  EXPECT_FALSE(front->TrayIconVisible());
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  MarkSheetChanged();
  EXPECT_TRUE(front->close());
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(Application_Terminated());
}

TEST_F(FrontWindowTest, TheHotKeyMinimisesThenPopsTheTrayMenuOrBringsTheWindowBack) {
  const TShortCut key = TextToShortCut(u"Shift+Ctrl+T");
  EXPECT_EQ(keys->Registered(), std::vector<TShortCut>{key});
  ASSERT_TRUE(keys->Press(key));
  EXPECT_TRUE(front->isMinimized());

  ASSERT_TRUE(keys->Press(key));
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  const QList<QAction*> items = qobject_cast<QMenu*>(popup)->actions();
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.back()->text(), QStringLiteral("E&xit"));
  popup->close();

  front->SetTrayIconVisible(false);
  ASSERT_TRUE(keys->Press(key));
  EXPECT_FALSE(front->isMinimized());
  EXPECT_TRUE(front->isVisible());

  // The options dialog's shortcut field takes the key while it has the focus; a text that gives no
  // shortcut registers nothing.
  front->SetHotKeyActive(false);
  EXPECT_TRUE(keys->Registered().empty());
  front->SetHotKeyActive(true);
  Options().SetProgramPopupShortCut(u"Ctrl+NoSuchKey");
  Options().RefreshDependent();
  EXPECT_TRUE(keys->Registered().empty());
}

// The desktop's clicks on the tray icon, as its icon reports them: a right click pops the tray
// menu at once; a left click pops it once the double-click interval has passed without a second
// click; a double click (reported as a click, then a double click) brings the window back and
// pops no menu that would take the mouse.
TEST_F(FrontWindowTest, TheTrayIconsClicksPopTheTrayMenuOrBringTheWindowBack) {
  QSystemTrayIcon& icon = tray->Last()->Native();
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  ASSERT_GT(interval, 1);
  const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
  EXPECT_FALSE(front->close());  // to the tray
  ASSERT_FALSE(front->isVisible());

  emit icon.activated(QSystemTrayIcon::Context);
  QMenu* menu = popup();
  ASSERT_NE(menu, nullptr) << "a right click pops the tray menu";
  EXPECT_EQ(menu, front->TrayMenu());
  QStringList captions;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("&Bring up"), QStringLiteral("&Time Sheets"),
                                   QStringLiteral("&Start clock"), QStringLiteral("Sto&p clock"),
                                   QStringLiteral("Sa&ve"), QStringLiteral("E&xit")}));
  menu->close();

  emit icon.activated(QSystemTrayIcon::Trigger);
  EXPECT_EQ(popup(), nullptr) << "a click waits to learn whether a second one follows";
  time->Advance(interval - 1);
  EXPECT_EQ(popup(), nullptr);
  time->Advance(1);
  ASSERT_EQ(popup(), front->TrayMenu());
  popup()->close();
  time->Advance(10 * interval);
  EXPECT_EQ(popup(), nullptr) << "one click pops the menu once";

  emit icon.activated(QSystemTrayIcon::Trigger);
  time->Advance(interval / 2);
  emit icon.activated(QSystemTrayIcon::Trigger);
  emit icon.activated(QSystemTrayIcon::DoubleClick);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(front->isMinimized());
  time->Advance(10 * interval);
  EXPECT_EQ(popup(), nullptr) << "the double click's first click pops nothing later either";
}

TEST_F(FrontWindowTest, TheEditMenuOpenedByKeysWorksOnTheControlThatHadTheKeys) {
  auto* clipboard = new TFakeClipboard;
  const test::ServiceSwap<IClipboard, SetClipboard> clipSwap{std::unique_ptr<IClipboard>(clipboard)};
  Flows().SelectTab(1);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*Flows().ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  grid.SetCells(sheet.Core().F_WS_Col_Comment, 1, u"Alpha");
  front->activateWindow();
  QApplication::setActiveWindow(front);
  grid.setFocus();
  IdleNotifier().RunIdlePass();
  ASSERT_TRUE(front->Actions().Action(faEdit_Copy).Enabled());

  // Alt+E hands the keyboard to the menu bar and opens Edit.
  QTest::keyClick(&grid, Qt::Key_E, Qt::AltModifier);
  ASSERT_TRUE(qobject_cast<QMenuBar*>(QApplication::focusWidget()));
  IdleNotifier().RunIdlePass();
  QAction* copy = front->menuBar()->findChild<QAction*>(QStringLiteral("MI_Edit_Copy"));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isEnabled());
  copy->trigger();
  EXPECT_NE(clipboard->Text().find(u"Alpha"), String::npos);
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// The letter marked for Alt in a caption, upper-cased; none for a caption without one ("&&" is a
// plain "&").
QChar AltLetter(const QString& AText) {
  for (qsizetype i = 0; i + 1 < AText.size(); ++i) {
    if (AText[i] != u'&') continue;
    if (AText[i + 1] != u'&') return AText[i + 1].toUpper();
    ++i;
  }
  return {};
}

// Every item of AMenu, and of the menus below it, has an Alt letter no other item of its menu has.
// The lists the program fills (pages, recent projects, languages) hold names, not commands: only
// their own caption counts.
void ExpectAltLettersOfTheirOwn(const QWidget& AMenu, const QString& AWhere) {
  static const QStringList kLists = {QStringLiteral("MI_File_Reopen"), QStringLiteral("MI_View_Notes"),
                                     QStringLiteral("MI_View_TimeSheets"), QStringLiteral("M_MI_Lingua"),
                                     QStringLiteral("MI_Sys_View_TimeSheets")};
  std::map<QChar, QString> taken;
  for (const QAction* a : AMenu.actions()) {
    if (a->isSeparator()) continue;
    const QString where = AWhere + QStringLiteral(" > ") + a->text();
    const QChar letter = AltLetter(a->text());
    if (letter.isNull()) {
      ADD_FAILURE() << "no Alt letter: " << where.toStdString();
    } else if (const auto [at, added] = taken.emplace(letter, a->text()); !added) {
      ADD_FAILURE() << where.toStdString() << " takes the Alt letter of " << at->second.toStdString();
    }
    if (a->menu() && !kLists.contains(a->objectName())) ExpectAltLettersOfTheirOwn(*a->menu(), where);
  }
}

// The menu bar, its menus and the commands in them, and the menus that show the same actions
// elsewhere, each reached by an Alt letter of its own; the tool buttons show the captions without
// the mark and take no Alt key from the menus.
TEST_F(FrontWindowTest, EveryMenuAndCommandHasAnAltLetterOfItsOwnInItsMenu) {
  ForceFolders(dir / u"program/trans/en-us");
  Flows().UpdateLanguageMenu();
  SettleMenus();
  ASSERT_EQ(front->menuBar()->actions().size(), 8);
  ExpectAltLettersOfTheirOwn(*front->menuBar(), QStringLiteral("menu bar"));
  ExpectAltLettersOfTheirOwn(*front->TrayMenu(), QStringLiteral("tray"));
  QMenu sheetMenu;
  TMenuView view(front->Menus().PopupMenu_Sheet(), sheetMenu);
  ExpectAltLettersOfTheirOwn(sheetMenu, QStringLiteral("sheet"));
  for (Integer i = 0; i < TFrontMenus::kToolBarCount; ++i)
    for (const QToolButton* button : front->ToolBar(i)->findChildren<QToolButton*>()) {
      if (button->objectName().startsWith(QStringLiteral("qt_"))) continue;
      EXPECT_FALSE(button->text().contains(u'&')) << button->text().toStdString();
      EXPECT_FALSE(button->toolTip().contains(u'&')) << button->toolTip().toStdString();
      EXPECT_TRUE(button->shortcut().isEmpty()) << button->text().toStdString();
      if (button->menu()) ExpectAltLettersOfTheirOwn(*button->menu(), button->text());
    }
}

// Alt+L in the notes opens the Lingua menu, which names the shipped language by its description,
// and types nothing.
TEST_F(FrontWindowTest, AltLOnANotesPageOpensTheLinguaMenuInsteadOfTypingAnL) {
  const String shipped = AsciiToString(HV_RESOURCES_DIR "/trans/en-us/");
  for (const Char* file : {kTransID_General, kTransID_Shared, kTransID_Program})
    ScratchDir::Write(dir / u"program/trans/en-us/" + file, ScratchDir::Read(shipped + file));
  Flows().UpdateLanguageMenu();
  TFrameNotes& notes = NewNotesPageTypedInto();

  QTest::keyClick(notes.memNotes(), Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(notes.memNotes()->Text(), u"");
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->menuAction()->objectName(), QStringLiteral("M_MI_Lingua"));
  ASSERT_FALSE(shown->actions().isEmpty());
  EXPECT_EQ(shown->actions()[0]->text(), QStringLiteral("en-us (English (US))"));
  shown->close();
}

// Saving the project shows each changed page in turn to save it; afterwards the keys are where
// they were, so what is typed next goes into the sheet.
TEST_F(FrontWindowTest, SavingTheProjectLeavesTheKeysInTheControlThatHadThem) {
  SaveProject();
  Flows().NewNotes();
  dialogs.Fake().QueueChoose(dir / u"docs/work/notes.nrt");
  Flows().SelectTab(1);
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*Flows().ActiveContentFrame());
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  grid.VRX_GridChanged = true;
  front->show();
  QApplication::setActiveWindow(front);
  grid.setFocus();
  IdleNotifier().RunIdlePass();
  ASSERT_EQ(QApplication::focusWidget(), &grid);

  QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(grid.VRX_GridChanged) << "the sheet was saved";
  EXPECT_EQ(Flows().ActiveContentFrame(), &sheet);
  EXPECT_EQ(QApplication::focusWidget(), &grid);
}

// A save that fails says why: the box and the program log give the system's reason beside the
// file, for the sheet's file (through the error box) and for the project file.
TEST_F(FrontWindowTest, AFailedSaveSaysWhyInTheBoxAndInTheLog) {
  const String project = SaveProject();
  const String sheetFile = dir / u"docs/work/march.gtx";
  // The sheets' folder became a file, and a folder stands where the project file was.
  std::filesystem::remove_all(ToPath(dir / u"docs/work"));
  ScratchDir::Write(dir / u"docs/work", "a file, not a folder");
  ASSERT_TRUE(DeleteFileOnly(project));
  ASSERT_TRUE(ForceFolders(project));
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(1));
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  Flows().SelectTab(1);
  grid.VRX_GridChanged = true;
  front->show();
  QApplication::setActiveWindow(front);
  grid.setFocus();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));  // the sheet's file is gone: write it anew
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));   // no browser
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));
  QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(grid.VRX_GridChanged);
  const String sheetReason = u"Cannot write file \"" + sheetFile + u"\". Not a directory";
  const String projectReason =
      u"The project file \"" + project + u"\" could not be written.\r\n\r\nIs a directory";
  EXPECT_EQ(BoxTexts(),
            (std::vector<String>{
                u"File \"" + sheetFile + u"\" on disk changed since loaded - overwrite anyway?",
                u"Error occurred: \"" + sheetReason + u"\"\r\n\r\nOpen browser to view more information?",
                projectReason}));
  const String log = Utf8ToUtf16(ScratchDir::Read(ProgramLogFileName()));
  EXPECT_NE(log.find(u"Exception Message: " + sheetReason + u"\r\n"), String::npos) << Utf16ToUtf8(log);
  EXPECT_NE(log.find(u"Message: " + projectReason + u"\r\n"), String::npos) << Utf16ToUtf8(log);
}

// Escape at the question before a changed page closes never throws its changes away: where No
// would close the page unsaved the box has a Cancel button, which Escape presses; where No keeps
// the page (a page alone of a project without a file) Escape presses No. The page stays open with
// its edits.
TEST_F(FrontWindowTest, EscapeAtTheQuestionBeforeAPageClosesKeepsThePageWithItsChanges) {
  const String named = u"Save file/page changes before closing it?";
  const String unnamed = u"Save file/page before closing it?";
  const String unkept =
      u"This file/page can not be kept before the project as a whole has been created and saved. Continue?";
  struct Case {
    const char* label;
    bool saved;     // the project has a file
    bool newSheet;  // the page shown is a sheet never saved
    bool all;       // File > Close all instead of Ctrl+F4
    const String& text;
  };
  const Case cases[] = {
      {"a sheet with a name", true, false, false, named},
      {"a sheet never saved", true, true, false, unnamed},
      {"a sheet of a project without a file", false, false, false, unkept},
      {"close all, a sheet with a name", true, false, true, named},
      {"close all, a sheet of a project without a file", false, false, true, unkept},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Flows().CloseProject();
    Flows().LoadProject({}, true);
    if (c.saved) {
      const String name = u"p" + IntToStr(++run);
      dialogs.Fake().QueueChoose(dir / (u"docs/" + name + u".hvp"));
      dialogs.Fake().QueueChoose(dir / (u"docs/" + name + u"/a.gtx"));
      ASSERT_TRUE(Flows().SaveProject());
    }
    if (c.newSheet) Flows().NewTimeSheet();
    const Integer tab = Flows().Tabs().Count() - 1;
    Flows().SelectTab(tab);
    auto& sheet = dynamic_cast<TFrameTimeSheet&>(*Flows().ActiveContentFrame());
    TvrStringGrid& grid = *sheet.sgTimeSheet();
    grid.SetCells(sheet.Core().F_WS_Col_Comment, 1, u"typed");
    grid.VRX_GridChanged = true;
    front->show();
    QApplication::setActiveWindow(front);
    grid.setFocus();
    IdleNotifier().RunIdlePass();
    const size_t shown = boxes.Fake().Shown().size();

    boxes.Fake().Queue(TMessageBoxAnswer::PressEscape());
    if (c.all) {
      QAction* closeAll = front->menuBar()->findChild<QAction*>(QStringLiteral("MI_File_CloseAll"));
      ASSERT_NE(closeAll, nullptr);
      closeAll->trigger();
    } else {
      QTest::keyClick(&grid, Qt::Key_F4, Qt::ControlModifier);
    }
    ASSERT_EQ(boxes.Fake().Shown().size(), shown + 1);
    const TMessageBox& box = boxes.Fake().Shown().back();
    EXPECT_EQ(box.Text, c.text);
    std::vector<int> kinds;
    for (const TMessageBoxButton& b : box.Buttons) kinds.push_back(b.Kind);
    const bool noKeeps = !c.all && !c.saved;
    const std::vector<int> expected = c.all ? std::vector<int>{mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll}
                                      : noKeeps ? std::vector<int>{mbYes, mbNo}
                                                : std::vector<int>{mbYes, mbNo, mbCancel};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(box.EscapeResult(), noKeeps ? mrNo : mrCancel);
    // The page is still there, with what was typed and still counted as changed.
    ASSERT_EQ(Flows().Tabs().Count(), tab + 1);
    EXPECT_EQ(Flows().Tabs().Page(tab), &sheet);
    EXPECT_EQ(grid.Cells(sheet.Core().F_WS_Col_Comment, 1), u"typed");
    EXPECT_TRUE(grid.VRX_GridChanged);
    grid.VRX_GridChanged = false;
  }
}

// Answers as the fake does once a modal window's own event loop has run for a while, as the real
// file dialog's loop runs while a person types a name.
class TFileDialogWithItsOwnLoop : public IFileDialogPresenter {
 public:
  TFileDialogWithItsOwnLoop(TFakeFileDialogPresenter& AFake, QWidget* AParent)
      : FFake(AFake), FParent(AParent) {}
  std::optional<String> Execute(const TFileDialogRequest& ARequest) override {
    test::RunModalDialog(FParent);
    if (OnClosed) OnClosed();
    return FFake.Execute(ARequest);
  }
  std::function<void()> OnClosed;

 private:
  TFakeFileDialogPresenter& FFake;
  QWidget* FParent;
};

// File > Reopen chosen with the keys while the project has changes: Yes saves it, its new sheet
// asks for a name in a file dialog, and saving rebuilds the File menu meanwhile. The menu that
// took the Return key outlives the save, and the other project opens.
TEST_F(FrontWindowTest, ReopenChosenWithTheKeysSavesTheChangesThroughTheSaveAsDialogAndOpensTheOtherProject) {
  const String other = dir / u"docs/other.hvp";
  dialogs.Fake().QueueChoose(other);
  dialogs.Fake().QueueChoose(dir / u"docs/other/first.gtx");
  ASSERT_TRUE(Flows().SaveProject());
  ASSERT_TRUE(Flows().CloseProject());
  Flows().LoadProject({}, true);
  const String project = SaveProject();
  const auto sheetGrid = [this](Integer ATab) -> TvrStringGrid& {
    return *dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(ATab)).sgTimeSheet();
  };
  const TTimeSheetCore& core = dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(1)).Core();
  sheetGrid(1).SetCells(core.F_WS_Col_Comment, 1, u"Typed before the switch");
  sheetGrid(1).VRX_GridChanged = true;
  Flows().NewTimeSheet();
  ASSERT_EQ(Flows().Tabs().Count(), 3);
  TvrStringGrid& added = sheetGrid(2);
  added.SetRowCount(2);
  added.SetCells(core.F_WS_Col_Start, 1, u"3/6/2024 9:00:00 AM");
  added.SetCells(core.F_WS_Col_End, 1, u"3/6/2024 10:30:00 AM");
  added.VRX_GridChanged = true;
  const String addedCaption = Flows().Tabs().Caption(2);
  SettleMenus();

  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  const String named = dir / u"docs/work/april.gtx";
  dialogs.Fake().QueueChoose(named);
  auto* fileDialog = new TFileDialogWithItsOwnLoop(dialogs.Fake(), front);
  const test::ServiceSwap<IFileDialogPresenter, SetFileDialogPresenter> loopSwap{
      std::unique_ptr<IFileDialogPresenter>(fileDialog)};
  // The menu that takes the Return key is still handling it while the file dialog is open.
  QPointer<QMenu> reopenMenu;
  bool reopenMenuAliveAfterDialog = false;
  fileDialog->OnClosed = [&] { reopenMenuAliveAfterDialog = !reopenMenu.isNull(); };
  front->show();
  QApplication::setActiveWindow(front);
  added.setFocus();
  const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
  const auto press = [&popup](Qt::Key AKey) {
    QMenu* menu = popup();
    ASSERT_NE(menu, nullptr) << "no menu open for key " << AKey;
    QTest::keyClick(menu, AKey);
  };
  QTest::keyClick(&added, Qt::Key_F, Qt::AltModifier);
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  press(Qt::Key_Right);
  ASSERT_NE(popup(), nullptr);
  ASSERT_NE(popup()->activeAction(), nullptr);
  EXPECT_EQ(popup()->activeAction()->text(), QStringLiteral("1 ") + ToQ(other));
  reopenMenu = popup();
  press(Qt::Key_Return);
  EXPECT_TRUE(reopenMenuAliveAfterDialog);

  EXPECT_EQ(BoxTexts(), std::vector<String>{SaveProjectQuestion(
                            project, {u"Changed pages: \"march.gtx\", \"" + addedCaption + u"\""})});
  // The name dialog said which page it named.
  EXPECT_EQ(dialogs.Fake().Shown().back().Title, u"Save time sheet \"" + addedCaption + u"\" as");
  EXPECT_NE(ScratchDir::Read(named).find("2024-03-06 10:30:00"), std::string::npos);
  EXPECT_NE(ScratchDir::Read(dir / u"docs/work/march.gtx").find("Typed before the switch"),
            std::string::npos);
  EXPECT_NE(ScratchDir::Read(project).find("april.gtx"), std::string::npos);
  EXPECT_EQ(Options().CurrentProject().ProjectPathName(), other);
  EXPECT_TRUE(front->windowTitle().endsWith(QStringLiteral(" - other.hvp")));
  SettleMenus();
  // As the event loop does once the key has been handled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(reopenMenu.isNull()) << "the replaced menu is freed once the key is handled";
  QAction* reopen = front->menuBar()->findChild<QAction*>(QStringLiteral("MI_File_Reopen"));
  ASSERT_NE(reopen, nullptr);
  ASSERT_NE(reopen->menu(), nullptr);
  ASSERT_EQ(reopen->menu()->actions().size(), 1);
  EXPECT_EQ(reopen->menu()->actions()[0]->text(), QStringLiteral("1 ") + ToQ(project));
}

TEST_F(FrontWindowTest, DraggingTab3OntoTab1MakesItsPageTheFirstFilePage) {
  Flows().NewTimeSheet();
  Flows().NewNotes();
  TTabControl& tabs = *front->tcMain();
  ASSERT_EQ(tabs.count(), 4);
  TFrameAncestor* notes = Flows().Tabs().Page(3);
  test::MouseDrag(&tabs, tabs.tabRect(3).center(), tabs.tabRect(1).center());
  EXPECT_EQ(Flows().Tabs().Page(1), notes);
  EXPECT_EQ(test::StringsOf(Options().CurrentProject().FilesOpen()),
            (std::vector<String>{u".nrt", u".gtx", u".gtx"}));
  for (int i = 0; i < tabs.count(); ++i)
    EXPECT_EQ(FromQ(tabs.tabData(i).toString()), Flows().Tabs().Caption(i));
  EXPECT_FALSE(Options().CurrentProject().ProjectOpenFilesChanged);

  test::MouseDrag(&tabs, tabs.tabRect(2).center(), tabs.tabRect(0).center());
  test::MouseDrag(&tabs, tabs.tabRect(0).center(), tabs.tabRect(2).center());
  EXPECT_EQ(Flows().Tabs().Page(1), notes);
}

// Clicked as a person does: the page whose tab is clicked takes the keys typed next, a sheet at
// its current cell and a notes page in its text, and the tab bar keeps none of them (Right then
// moves in the sheet, not to the next tab).
TEST_F(FrontWindowTest, APageWhoseTabIsClickedTakesTheKeysTypedNext) {
  Flows().NewTimeSheet();
  Flows().NewNotes();
  front->show();
  QApplication::setActiveWindow(front);
  Application_ProcessMessages();
  TTabControl& tabs = *front->tcMain();
  ASSERT_EQ(tabs.count(), 4);
  const auto clickTab = [&tabs](int AIndex) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(AIndex).center());
  };
  // Keys go to whatever has the focus; nothing having it loses them, as on a screen.
  const auto press = [](Qt::Key AKey) {
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, AKey);
  };
  const auto type = [](const char* AText) {
    for (const char* ch = AText; *ch; ++ch)
      if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, *ch);
  };
  const auto grid = [this](int ATab) -> TvrStringGrid& {
    return *dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(ATab)).sgTimeSheet();
  };

  for (int sheet : {2, 1}) {
    SCOPED_TRACE(sheet);
    clickTab(0);
    clickTab(sheet);
    ASSERT_EQ(Flows().Tabs().TabIndex(), sheet);
    const Integer col = grid(sheet).Col(), row = grid(sheet).Row();
    type("abc");
    press(Qt::Key_Return);
    EXPECT_EQ(grid(sheet).Cells(col, row), u"abc");
    press(Qt::Key_Right);
    EXPECT_EQ(Flows().Tabs().TabIndex(), sheet);
    EXPECT_EQ(grid(sheet).Col(), col + 1);
  }

  clickTab(3);
  ASSERT_EQ(Flows().Tabs().TabIndex(), 3);
  type("xyz");
  EXPECT_EQ(dynamic_cast<TFrameNotes&>(*Flows().Tabs().Page(3)).memNotes()->Text(), u"xyz");
}

// Ctrl+PgDn and Ctrl+PgUp go to the next and the previous page from wherever the keys are in the
// window, a grid cell, its open editor and the notes text among them, rounding from the last page
// to the Overview and back; the page shown takes the keys typed next.
TEST_F(FrontWindowTest, CtrlPageDownAndUpGoToTheNextAndThePreviousPageFromAnywhere) {
  Flows().NewTimeSheet();
  Flows().NewNotes();
  front->show();
  QApplication::setActiveWindow(front);
  Application_ProcessMessages();
  ASSERT_EQ(Flows().Tabs().Count(), 4);
  enum class Where { Page, Cell, CellEditor, TabBar };
  const struct {
    const char* Label;
    int From;
    Where In;
    Qt::Key Key;
    int To;
  } cases[] = {
      // The Overview leaves the keys with the tab bar.
      {"Overview, next", 0, Where::TabBar, Qt::Key_PageDown, 1},
      {"Overview, previous: the last", 0, Where::TabBar, Qt::Key_PageUp, 3},
      {"cell, next", 1, Where::Cell, Qt::Key_PageDown, 2},
      {"cell, previous", 1, Where::Cell, Qt::Key_PageUp, 0},
      {"cell editor, next", 2, Where::CellEditor, Qt::Key_PageDown, 3},
      {"cell editor, previous", 2, Where::CellEditor, Qt::Key_PageUp, 1},
      {"notes, next: the Overview", 3, Where::Page, Qt::Key_PageDown, 0},
      {"notes, previous", 3, Where::Page, Qt::Key_PageUp, 2},
      {"tab bar, next", 1, Where::TabBar, Qt::Key_PageDown, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    Flows().SelectTab(c.From);
    TFrameAncestor* from = Flows().Tabs().Page(c.From);
    from->FocusFirstControl();
    if (c.In == Where::TabBar) front->tcMain()->setFocus();
    if (c.In == Where::Cell || c.In == Where::CellEditor) {
      TvrStringGrid& grid = *dynamic_cast<TFrameTimeSheet&>(*from).sgTimeSheet();
      grid.setFocus();
      if (c.In == Where::CellEditor) grid.ShowEditor();
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (c.In != Where::TabBar) {
      ASSERT_TRUE(from->isAncestorOf(focus));
    }
    if (c.In == Where::CellEditor) {
      ASSERT_NE(focus, dynamic_cast<TFrameTimeSheet&>(*from).sgTimeSheet());
    }
    QTest::keyClick(focus, c.Key, Qt::ControlModifier);
    EXPECT_EQ(Flows().Tabs().TabIndex(), c.To);
    EXPECT_EQ(front->tcMain()->currentIndex(), c.To);
    EXPECT_EQ(Flows().ActiveContentFrame(), Flows().Tabs().Page(c.To));
    if (c.To > 0) {
      EXPECT_TRUE(Flows().Tabs().Page(c.To)->isAncestorOf(QApplication::focusWidget()));
    }
  }
  // The notes page reached by the keys takes the text typed next.
  Flows().SelectTab(2);
  Flows().Tabs().Page(2)->FocusFirstControl();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
  EXPECT_EQ(dynamic_cast<TFrameNotes&>(*Flows().Tabs().Page(3)).memNotes()->Text(), u"xyz");
}

// Chosen with the keys from View > Notes and View > Time Sheets, a page already open takes the keys
// typed next, as a clicked tab's page does; none of them go to the tab bar.
TEST_F(FrontWindowTest, APageChosenFromTheViewMenuTakesTheKeysTypedNext) {
  SaveProject();
  Flows().NewNotes();
  dynamic_cast<TFrameNotes&>(*Flows().Tabs().Page(2)).memNotes()->SetText(u"Client: ");
  dialogs.Fake().QueueChoose(dir / u"docs/work/client.nrt");
  ASSERT_TRUE(Flows().SaveProject());
  front->show();
  QApplication::setActiveWindow(front);
  SettleMenus();
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*Flows().Tabs().Page(1));
  auto& notes = dynamic_cast<TFrameNotes&>(*Flows().Tabs().Page(2));
  const auto press = [](Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing takes key " << AKey;
    QTest::keyClick(target, AKey, AModifiers);
  };
  const auto type = [](const char* AText) {
    for (const char* ch = AText; *ch; ++ch)
      if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, *ch);
  };

  Flows().SelectTab(1);
  sheet.sgTimeSheet()->setFocus();
  press(Qt::Key_V, Qt::AltModifier);
  press(Qt::Key_Right);  // Notes > client.nrt
  press(Qt::Key_Return);
  ASSERT_EQ(Flows().ActiveContentFrame(), &notes);
  press(Qt::Key_End, Qt::ControlModifier);
  type("xyz");
  EXPECT_EQ(notes.memNotes()->Text(), u"Client: xyz");

  press(Qt::Key_V, Qt::AltModifier);
  press(Qt::Key_Down);  // Time Sheets > march.gtx
  press(Qt::Key_Right);
  press(Qt::Key_Return);
  ASSERT_EQ(Flows().ActiveContentFrame(), &sheet);
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const Integer col = grid.Col(), row = grid.Row();
  type("abc");
  press(Qt::Key_Return);
  EXPECT_EQ(grid.Cells(col, row), u"abc");
}

// A start typed into the selected empty row and ended with Return (or Tab) makes that row the
// running one at once: Stop clock is offered for it and the status bar tells its week, without
// first selecting another cell.
TEST_F(FrontWindowTest, AStartTypedIntoTheSelectedRowCanBeStoppedAtOnce) {
  TFrameTimeSheet& sheet = ShowSheet();
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const TvrStatusBar& bar = *front->stbInfo();
  const auto barText = [&bar] {
    String all;
    for (Integer i = 0; i < bar.PanelCount(); ++i) all += bar.Panels(i).Text;
    return all;
  };
  for (Qt::Key done : {Qt::Key_Return, Qt::Key_Tab}) {
    SCOPED_TRACE(done);
    grid.SetCells(sheet.Core().F_WS_Col_Start, grid.FixedRows(), u"");
    grid.VRX_SelectCellEx(sheet.Core().F_WS_Col_Start, grid.FixedRows());
    grid.setFocus();
    ASSERT_TRUE(front->Actions().Action(faData_StartClock).Enabled());
    ASSERT_FALSE(front->Actions().Action(faData_StopClock).Enabled());
    for (const char* ch = "1/5/2026 9:00 AM"; *ch; ++ch) QTest::keyClick(QApplication::focusWidget(), *ch);
    QTest::keyClick(QApplication::focusWidget(), done);
    EXPECT_EQ(grid.Cells(sheet.Core().F_WS_Col_Start, grid.FixedRows()), u"1/5/2026 9:00 AM");
    EXPECT_TRUE(front->Actions().Action(faData_StopClock).Enabled());
    EXPECT_FALSE(front->Actions().Action(faData_StartClock).Enabled());
    EXPECT_NE(barText().find(u"Week: 2"), String::npos) << Utf16ToUtf8(barText());
  }
}

// Ctrl+Alt+A, 3 min 52 s of real time across the night the clocks go forward, Ctrl+Alt+O: the row
// counts 3 min 52 s, and the stop says why its end is not what the clocks read.
TEST_F(FrontWindowTest, TheClockKeysAcrossTheClocksGoingForwardCountTheTimeThatPassed) {
  TFrameTimeSheet& sheet = ShowSheet();
  TvrStringGrid& grid = *sheet.sgTimeSheet();
  const TTimeSheetCore& core = sheet.Core();
  fakeClock->SetOffsetRule(test::CentralEuropeanOffsetSec);
  fakeClock->Set(EncodeDateTime(2026, 3, 29, 1, 56, 52, 0));
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_EQ(grid.Cells(core.F_WS_Col_Start, 1), u"3/29/2026 1:56:52 AM");
  fakeClock->Advance(232000);
  QTest::keyClick(&grid, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(grid.Cells(core.F_WS_Col_End, 1), u"3/29/2026 2:00:44 AM");
  EXPECT_EQ(grid.Cells(core.F_WS_Col_Used, 1), u"00:03:52");
  EXPECT_EQ(grid.Cells(core.F_WS_Col_Time, 1), u"0.06");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"not as the clocks read now (3/29/2026 3:00:44 AM)"), String::npos)
      << Utf16ToUtf8(BoxTexts()[0]);
}

TEST_F(FrontWindowTest, TheStatusBarHoldsThePagePanelsThenTheHintPanel) {
  Flows().SelectTab(1);
  TvrStatusBar pageOnly;
  Flows().ActiveContentFrame()->UpdateStatusBarPart(pageOnly);
  const TvrStatusBar& bar = *front->stbInfo();
  ASSERT_EQ(bar.PanelCount(), pageOnly.PanelCount() + 1);
  EXPECT_EQ(bar.AutoHintPanelIndex(), bar.PanelCount() - 1);
  EXPECT_TRUE(bar.AutoHint());
  EXPECT_TRUE(bar.AutoHintPanelSizeMax());

  // A status tip of the window shows in the hint panel and stays there.
  QStatusTipEvent tip(QStringLiteral("Opens a project"));
  QApplication::sendEvent(front, &tip);
  EXPECT_EQ(bar.Panels(bar.PanelCount() - 1).Text, u"Opens a project");
  time->Advance(60000);
  EXPECT_EQ(bar.Panels(bar.PanelCount() - 1).Text, u"Opens a project");
  for (Integer i = 0; i + 1 < bar.PanelCount(); ++i) EXPECT_NE(bar.Panels(i).Text, u"Opens a project");
}

// Clicked as a person does: a page shown after the overview (which has no panels of its own)
// keeps its panels at their texts' widths, and only the last panel takes the rest of the bar.
TEST_F(FrontWindowTest, AfterTheOverviewTabEveryPagePanelIsAsWideAsItsText) {
  Flows().NewNotes();
  TTabControl& tabs = *front->tcMain();
  ASSERT_EQ(tabs.count(), 3);
  const TvrStatusBar& bar = *front->stbInfo();
  for (int page : {1, 2}) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    ASSERT_EQ(Flows().Tabs().TabIndex(), 0);
    EXPECT_EQ(bar.PanelCount(), 1);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
    ASSERT_EQ(Flows().Tabs().TabIndex(), page);
    ASSERT_GE(bar.PanelCount(), 2);
    Integer used = 0;
    for (Integer i = 0; i + 1 < bar.PanelCount(); ++i) {
      EXPECT_EQ(bar.Panels(i).Width, StatusPanel_Width(bar.fontMetrics(), bar.Panels(i).Text))
          << "page " << page << ", panel " << i;
      used += bar.Panels(i).Width;
    }
    EXPECT_EQ(bar.AutoHintPanelIndex(), bar.PanelCount() - 1);
    EXPECT_EQ(bar.Panels(bar.PanelCount() - 1).Width,
              std::max(0, bar.width() - 2 * bar.BorderWidth() - used));
  }
}

// Every caption and hint the window shows in its menu bar, tray menu and tool bars (with their
// drop-down menus). The names of the Lingua menu's languages and the lists of pages and projects
// are names rather than texts and are left out.
std::vector<QString> ShownTexts(TFormFront& AFront) {
  std::vector<QString> texts;
  const auto add = [&texts](const QString& AText) {
    if (!AText.isEmpty()) texts.push_back(AText);
  };
  std::function<void(const QWidget&)> addMenu = [&](const QWidget& AMenu) {
    for (const QAction* a : AMenu.actions()) {
      if (a->isSeparator()) continue;
      add(a->text());
      add(a->statusTip());
      if (a->menu() && a->objectName() != QStringLiteral("M_MI_Lingua")) addMenu(*a->menu());
    }
  };
  addMenu(*AFront.menuBar());
  addMenu(*AFront.TrayMenu());
  for (Integer i = 0; i < TFrontMenus::kToolBarCount; ++i) {
    const QToolBar& bar = *AFront.ToolBar(i);
    add(bar.windowTitle());
    for (const QToolButton* button : bar.findChildren<QToolButton*>()) {
      if (button->objectName().startsWith(QStringLiteral("qt_"))) continue;  // the bar's own
      add(button->text());
      add(button->toolTip());
      if (button->menu()) addMenu(*button->menu());
    }
  }
  return texts;
}

// Every text of a document, each also as shown without its accelerator marks (tool-bar captions).
std::set<String> ValuesOf(const TMemIniFile& ADoc, const std::function<String(const String&)>& AMap) {
  std::set<String> values;
  TStringList sections, keys;
  ADoc.ReadSections(sections);
  for (Integer s = 0; s < sections.Count(); ++s) {
    ADoc.ReadSection(sections.Get(s), keys);
    for (Integer k = 0; k < keys.Count(); ++k) {
      const QString text = ToQ(AMap(IniFile_ReadStringEscaped(ADoc, sections.Get(s), keys.Get(k), u"")));
      values.insert(FromQ(text));
      values.insert(FromQ(QString(text).remove(QLatin1Char('&'))));
    }
  }
  return values;
}

const TMemIniFile& NativeProgramTexts(TModuleShared& AModule) {
  TvrlgLanguageController& lan = *AModule.LanguageController();
  return lan.TranslationDoc(lan.EnsureCacheTrans(u"en-us|" + String(kTransFileProgram), lgotGet));
}

// The German of a text: those the test looks at are written out, every other one is marked.
String German(const String& AEnglish) {
  static const std::map<String, String> words = {
      {u"&File", u"&Datei"},
      {u"&Edit", u"&Bearbeiten"},
      {u"&Table", u"&Tabelle"},
      {u"&View", u"&Ansicht"},
      {u"T&ools", u"E&xtras"},
      {u"&Data", u"Da&ten"},
      {u"&Help", u"&Hilfe"},
      {u"&Lingua", u"&Sprache"},
      {u"&New", u"&Neu"},
      {u"&Bring up", u"&Hervorholen"},
      {u"&Time Sheets", u"&Stundenzettel"},
      {u"&Start clock", u"Uhr &starten"},
      {u"Sto&p clock", u"Uhr &anhalten"},
      {u"Start a period now", u"Jetzt einen Zeitraum beginnen"},
      {u"Sa&ve", u"S&peichern"},
      {u"E&xit", u"&Beenden"},
      {u"new project", u"neues Projekt"},
      {u"Save project changes?", u"Projekt\u00c4nderungen speichern?"},
  };
  const auto found = words.find(AEnglish);
  return found != words.end() ? found->second : u"DE " + AEnglish;
}

// A German UTF8_program.ini holding every text the program registered, in German.
std::string GermanProgramFile(const TMemIniFile& ANative) {
  TMemIniFile german;
  TStringList sections, keys;
  ANative.ReadSections(sections);
  for (Integer s = 0; s < sections.Count(); ++s) {
    const String& section = sections.Get(s);
    ANative.ReadSection(section, keys);
    for (Integer k = 0; k < keys.Count(); ++k) {
      const String& key = keys.Get(k);
      String text = IniFile_ReadStringEscaped(ANative, section, key, u"");
      const bool isText = key.ends_with(u".Caption") || key.ends_with(u".Hint") || key.ends_with(u"__Value");
      if (isText && !text.empty()) text = German(text);
      IniFile_WriteStringEscaped(german, section, key, text);
    }
  }
  return "\xEF\xBB\xBF" + Utf16ToUtf8(MemIniFile_GetText(german));
}

TEST_F(FrontWindowTest, AfterSwitchingToGermanEveryMenuToolBarAndTrayTextAndEveryMessageIsGerman) {
  ScratchDir::Write(dir / u"program/trans/de/UTF8_program.ini",
                    GermanProgramFile(NativeProgramTexts(*module)));
  ForceFolders(dir / u"program/trans/en-us");
  QImage flag(16, 16, QImage::Format_RGB32);
  flag.fill(Qt::red);
  ASSERT_TRUE(flag.save(ToQ(dir / u"program/trans/de.bmp"), "BMP"));
  Flows().UpdateLanguageMenu();
  SettleMenus();

  // Chosen from the menu bar's Lingua menu, which shows the flag of the language on top.
  const auto linguaShown = [this] {
    return front->menuBar()->findChild<QAction*>(QStringLiteral("M_MI_Lingua"));
  };
  const auto languagesShown = [&linguaShown] {
    const QAction* menu = linguaShown();
    return menu && menu->menu() ? menu->menu()->actions() : QList<QAction*>();
  };
  ASSERT_NE(linguaShown(), nullptr);
  EXPECT_TRUE(linguaShown()->icon().isNull());  // English has no flag here
  QAction* de = nullptr;
  for (QAction* a : languagesShown())
    if (a->text() == QStringLiteral("de")) de = a;
  ASSERT_NE(de, nullptr);
  EXPECT_FALSE(de->isChecked());
  de->trigger();
  SettleMenus();
  EXPECT_EQ(Options().LanguageCulture(), u"de");
  TMenuItem& lingua = Flows().M_MI_Lingua();
  ASSERT_EQ(lingua.Count(), 3);
  EXPECT_EQ(lingua.Items(0)->Caption(), u"de");
  EXPECT_TRUE(lingua.Items(0)->Checked());
  // The menu bar's copy marks it too, on top.
  const QList<QAction*> languages = languagesShown();
  ASSERT_EQ(languages.size(), 3);
  EXPECT_EQ(languages[0]->text(), QStringLiteral("de"));
  EXPECT_TRUE(languages[0]->isChecked());
  EXPECT_FALSE(languages[2]->isChecked());
  EXPECT_FALSE(linguaShown()->icon().isNull());

  const std::set<String> germanTexts = ValuesOf(NativeProgramTexts(*module), German);
  for (const QString& text : ShownTexts(*front))
    EXPECT_TRUE(germanTexts.count(FromQ(text))) << text.toStdString();
  QStringList tops;
  for (const QAction* a : front->menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{"&Datei", "&Bearbeiten", "&Tabelle", "&Ansicht", "E&xtras", "Da&ten",
                               "&Sprache", "&Hilfe"}));
  QStringList tray;
  for (const QAction* a : front->TrayMenu()->actions())
    if (!a->isSeparator()) tray << a->text();
  EXPECT_EQ(tray, (QStringList{"&Hervorholen", "&Stundenzettel", "Uhr &starten", "Uhr &anhalten",
                               "S&peichern", "&Beenden"}));
  EXPECT_EQ(front->ToolBar(0)->findChild<QToolButton*>(QStringLiteral("TB_File_New"))->toolTip(),
            QStringLiteral("Neu"));
  EXPECT_EQ(front->ToolBar(3)->findChild<QToolButton*>(QStringLiteral("TB_Data_StartClock"))->toolTip(),
            QStringLiteral("Jetzt einen Zeitraum beginnen"));
  EXPECT_EQ(front->ToolBar(3)->windowTitle(), QStringLiteral("Daten"));
  EXPECT_TRUE(front->windowTitle().endsWith(QStringLiteral(" - neues Projekt")));
  const TvrStatusBar& bar = *front->stbInfo();
  std::vector<String> panels;
  for (Integer i = 0; i < bar.PanelCount(); ++i) panels.push_back(bar.Panels(i).Text);
  EXPECT_NE(std::find(panels.begin(), panels.end(), u" DE Total Days: 0 "), panels.end());
  // The Overview's tab follows at once, not only after a restart.
  const auto* tabBar = front->findChild<QTabBar*>(QStringLiteral("tcMain"));
  ASSERT_NE(tabBar, nullptr);
  EXPECT_EQ(tabBar->tabText(0), QStringLiteral("DE Overview"));
  const QString shotFolder = QStringLiteral(HV_BUILD_DIR "/screenshots");
  QDir().mkpath(shotFolder);
  EXPECT_TRUE(front->grab().toImage().save(shotFolder + QStringLiteral("/main-window-german.png")));

  // The registered message texts, those with variables filled in.
  const std::pair<const char16_t*, const char16_t*> vars[] = {{u"dynDirFilePathName", u"/p/x.hvp"},
                                                              {u"dynBackupFilePathName", u"/p/x.~hvp"},
                                                              {u"dynSheetRow", u"3"},
                                                              {u"dynPeriodStart", u"3.1.2026 09:00"},
                                                              {u"dynPeriodEnd", u"3.1.2126 10:00"},
                                                              {u"dynPeriodDays", u"36525"},
                                                              {u"dynMergeTasks", u"\"A\""},
                                                              {u"dynPeriodLength", u"01:00:00"},
                                                              {u"dynClockNow", u"3.1.2126 09:00"},
                                                              {u"dynImportFields", u"\"Client\""},
                                                              {u"dynImportFieldNumber", u"5"},
                                                              {u"dynImportLineNumber", u"3"},
                                                              {u"dynImportFieldCount", u"1.997"},
                                                              {u"dynPageNumber", u"2"},
                                                              {u"dynPageCount", u"3"},
                                                              {u"dynProjectPages", u"\"a.gtx\""},
                                                              {u"dynProjectPageCount", u"1.997"},
                                                              {u"dynPageTitle", u"a.gtx"}};
  for (const auto& [name, value] : vars)
    module->LanguageController()->AddTemplateVar(name, value, nullptr, true);
  for (const TNativeText& t : ProgramNativeTexts()) {
    String expected = German(String(t.English));
    for (const auto& [name, value] : vars)
      expected = ReplaceInStr(expected, u"{" + String(name) + u"}", value, rfReplaceAll);
    EXPECT_EQ(TransText(t), expected) << Utf16ToUtf8(String(t.Key));
  }
  Options().SetCloseToTray(false);
  Options().RefreshDependent();
  MarkSheetChanged();
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  EXPECT_FALSE(front->close());
  EXPECT_EQ(BoxTexts(), std::vector<String>{u"Projekt\u00c4nderungen speichern?\r\n\r\nDE No discards these "
                                            u"changes:\r\nDE Changed pages: \"" +
                                            Flows().Tabs().Caption(1) + u"\""});
}

// A translation made from what the program registers is complete: with a language that has no
// files the window shows English, every text it shows was registered, and the native document
// written out holds every action's caption, hint and shortcut, every menu text and every message.
TEST_F(FrontWindowTest, EveryTextTheWindowShowsIsInTheNativeDocumentItWritesOut) {
  ForceFolders(dir / u"program/trans/fr");
  module->LanguageCulture_ChooseNew(u"fr", false);
  Application_ProcessMessages();
  ASSERT_EQ(module->LanguageController()->LanID_Primary(), u"fr");
  ASSERT_TRUE(module->LanguageController()->FlushCacheFull());

  std::unique_ptr<TMemIniFile> native;
  MemIniFile_CreateFromFile(native, dir / u"program/trans/en-us/UTF8_program.ini", true);
  const std::set<String> registered = ValuesOf(*native, [](const String& AText) { return AText; });
  const std::vector<QString> shown = ShownTexts(*front);
  EXPECT_GT(shown.size(), 100u);
  for (const QString& text : shown) EXPECT_TRUE(registered.count(FromQ(text))) << text.toStdString();

  const String gui = u"StrsGui____Actions__FrontMain";
  for (const TFrontActionRow& row : FrontActionTable()) {
    const String name(row.Name);
    EXPECT_EQ(IniFile_ReadStringEscaped(*native, gui, name + u".Caption", u"?"), row.Caption)
        << Utf16ToUtf8(name);
    EXPECT_EQ(IniFile_ReadStringEscaped(*native, gui, name + u".Hint", u"?"), row.Hint) << Utf16ToUtf8(name);
    if (!row.ShortCut.empty()) {
      EXPECT_EQ(IniFile_ReadStringEscaped(*native, gui, name + u".ShortCut", u"?"), row.ShortCut);
    }
  }
  for (const TFrontMenuText& t : FrontMenuTexts())
    EXPECT_EQ(IniFile_ReadStringEscaped(*native, u"StrsGui____Menus__FrontMain", String(t.Name) + u".Caption",
                                        u"?"),
              t.Caption)
        << Utf16ToUtf8(String(t.Name));
  for (const TNativeText& t : ProgramNativeTexts())
    EXPECT_EQ(
        IniFile_ReadStringEscaped(*native, u"StrsRes" + String(t.Section), String(t.Key) + u"__Value", u"?"),
        t.English)
        << Utf16ToUtf8(String(t.Key));
}

// Rows of a sheet file with a start and an end.
Integer PeriodsInFile(const String& APath) {
  TFakePageHost host;
  TTimeSheetCore sheet(host);
  GtxLoadFile(sheet, APath);
  Integer periods = 0;
  for (Integer r = sheet.Grid().FixedRows(); r < sheet.Grid().RowCount(); ++r)
    if (!sheet.Grid().Cells(sheet.F_WS_Col_Start, r).empty() &&
        !sheet.Grid().Cells(sheet.F_WS_Col_End, r).empty())
      ++periods;
  return periods;
}

// The program as main() runs it, every step an action executed from the event loop, ended by Exit.
TEST_F(ProgramTest, ARunThroughTheActionsFromNewProjectToExitSavesOnePeriod) {
  int code = -1;
  const String project = dir / u"docs/run.hvp";
  const String worked = dir / u"docs/run/worked.gtx";
  {
    TModuleShared module(nullptr, dir / u"run/");
    QPointer<TFormFront> front = dynamic_cast<TFormFront*>(module.Form(kFormFront));
    ASSERT_TRUE(front);
    dialogs.Fake().QueueChoose(project);
    dialogs.Fake().QueueChoose(dir / u"docs/run/first.gtx");
    dialogs.Fake().QueueChoose(worked);
    std::vector<std::string> refused;
    auto run = [&](TFrontAction AId) {
      if (!front || !front->Actions().Action(AId).Execute())
        refused.push_back(Utf16ToUtf8(String(FrontActionRow(AId).Name)));
    };
    QTimer::singleShot(0, [&] {
      run(faFile_New_Project);
      run(faFile_New_TimeSheet);
      run(faData_StartClock);
      fakeClock->Advance(90 * 60 * 1000);
      run(faData_StopClock);
      run(faData_CalculateData);
      run(faFile_SaveProject);
      run(faFile_Exit);
    });
    code = Application_Run();
    EXPECT_TRUE(refused.empty()) << refused.front();
    FreeForm(module.Form(kFormFront));
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  EXPECT_EQ(dialogs.Fake().Shown().size(), 3u);
  EXPECT_EQ(PeriodsInFile(worked), 1);
  EXPECT_EQ(PeriodsInFile(dir / u"docs/run/first.gtx"), 0);
}

TEST_F(ProgramTest, TheProgramLogIsOfferedWhenItExistedAsTheWindowWasMade) {
  ForceFolders(dir / u"docs/Vantrel/Hourvane/logs/misc");
  ScratchDir::Write(dir / u"docs/Vantrel/Hourvane/logs/misc/program.log", "--Info--\r\n\r\n");
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(front->Actions().Action(faHelp_Log).Visible());
  EXPECT_TRUE(front->Actions().Action(faHelp_Log).Execute());
  EXPECT_EQ(fakeLauncher->Opened, std::vector<String>{dir / u"docs/Vantrel/Hourvane/logs/misc/program.log"});
  FreeForm(front);
  module.reset();
}

// On a desktop where nothing opens addresses, every Help command that opens an address or a
// document says in an error box what could not be opened and why. The text editor that the
// readme and the log fall back to cannot start either.
TEST_F(ProgramTest, AHelpAddressOrDocumentThatDoesNotOpenIsToldWithItsReason) {
  const String log = dir / u"docs/Vantrel/Hourvane/logs/misc/program.log";
  ForceFolders(dir / u"docs/Vantrel/Hourvane/logs/misc");
  ScratchDir::Write(log, "--Info--\r\n\r\n");
  ScratchDir::Write(dir / u"program/readme.txt", "Read me.");
  ScratchDir::Write(dir / u"bin/mousepad", "#!/bin/sh\n");
  std::filesystem::permissions(ToPath(dir / u"bin/mousepad"), std::filesystem::perms::owner_all);
  test::EnvSwap path{"PATH", Utf16ToUtf8(dir / u"bin")};
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  fakeLauncher->OpenResult = false;  // no opener for anything
  fakeLauncher->RunResult = false;

  TFrontActions& actions = front->Actions();
  for (TFrontAction id : {faHelp_Help, faHelpSendFeedback, faHelp_VisitWebsite, faHelp_VisitSocial,
                          faHelp_VisitWebsite_Product, faHelp_VisitWebsite_Forums, faHelp_Readme, faHelp_Log})
    EXPECT_TRUE(actions.Action(id).Execute());
  const String noOpener = u"\":\r\nNo program on this computer is set up to open it.";
  const String noStart = u"\":\r\nThe program could not be started.";
  const std::vector<String> expected = {
      u"Could not open \"https://www.vantrel.com/products/timesheets/help/" + noOpener,
      u"Could not open \"https://www.vantrel.com/home/feedback.php?product=HV&vers=2.3.3&origin=appmenu" +
          noOpener,
      u"Could not open \"https://www.vantrel.com/" + noOpener,
      u"Could not open \"https://www.vantrel.com/share-timesheets" + noOpener,
      u"Could not open \"https://www.vantrel.com/products/timesheets/" + noOpener,
      u"Could not open \"https://www.vantrel.com/forums/" + noOpener,
      u"Could not open \"" + AppPath + u"readme.txt" + noStart,
      u"Could not open \"" + log + noStart};
  std::vector<String> texts;
  for (const TMessageBox& box : boxes.Fake().Shown()) {
    texts.push_back(box.Text);
    EXPECT_EQ(box.Kind, mtError);
  }
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(fakeLauncher->Runs.size(), 2u);  // the editor was asked for both documents

  // An address that opens says nothing.
  fakeLauncher->OpenResult = true;
  EXPECT_TRUE(actions.Action(faHelp_VisitWebsite).Execute());
  EXPECT_EQ(boxes.Fake().Shown().size(), expected.size());
  FreeForm(front);
  module.reset();
}

// With the help pages beside the program, Help > Help... (F1) shows them in the help viewer, on
// the start page, and hands nothing to the desktop.
TEST_F(ProgramTest, HelpOpensTheShippedHelpInTheHelpViewerWhenItIsBesideTheProgram) {
  ForceFolders(dir / u"program/help");
  ScratchDir::Write(dir / u"program/help/index.html",
                    "<html><head><title>Help</title></head><body><h1>Local help index</h1></body></html>");
  auto* pump = new TFakeSleepPump;
  test::ServiceSwap<ISleepPump, SetSleepPump> pumpSwap{std::unique_ptr<ISleepPump>(pump)};
  pump->OnSleep = [](Integer) { Application_ProcessMessages(); };
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  QAction* help = front->menuBar()->findChild<QAction*>(QStringLiteral("MI_Help_Help"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  help->trigger();
  auto* viewer = dynamic_cast<TvrFormCheckHelp*>(module->Form(kFormCheckHelp));
  ASSERT_NE(viewer, nullptr);
  QApplication::setActiveWindow(viewer);
  for (int i = 0; i < 20 && viewer->WaitingOnBrowser(); ++i) Application_ProcessMessages();
  Application_ProcessMessages();
  EXPECT_TRUE(viewer->isVisible());
  ASSERT_NE(viewer->Host().ActiveViewer(), nullptr);
  EXPECT_EQ(viewer->Host().ActiveViewer()->Path(), AppPath + u"help/index.html");
  EXPECT_EQ(viewer->cbWebsiteSavedOutput_Nav_Addr()->Text(), AppPath + u"help/index.html");
  EXPECT_TRUE(fakeLauncher->Opened.empty());
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  FreeForm(viewer);
  FreeForm(front);
  module.reset();
}

// The window's actions follow its state: the idle pass, a page change, the Help and Tools menus.
TEST_F(ProgramTest, TheWindowsActionsFollowThePageAndOpenTheHelpAddresses) {
  auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
  auto* front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
  ASSERT_NE(front, nullptr);
  Application_ProcessMessages();
  TFrontFlows& flows = front->Flows();
  ASSERT_EQ(flows.Tabs().Count(), 2);
  TFrontActions& actions = front->Actions();
  // No log existed when the window was made.
  EXPECT_FALSE(actions.Action(faHelp_Log).Visible());

  // A sheet is active: the table commands are there, in the menu bar's items too.
  flows.SelectTab(1);
  EXPECT_TRUE(actions.Action(faTable_AddRow).Enabled());
  QAction* addRow = front->menuBar()->findChild<QAction*>(QStringLiteral("MI_Table_AddRow"));
  ASSERT_NE(addRow, nullptr);
  EXPECT_TRUE(addRow->isEnabled());
  auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
  const Integer rows = sheet.sgTimeSheet()->RowCount();
  addRow->trigger();
  EXPECT_EQ(sheet.sgTimeSheet()->RowCount(), rows + 1);

  // The overview: the idle pass takes them away.
  flows.SelectTab(0);
  IdleNotifier().RunIdlePass();
  EXPECT_FALSE(actions.Action(faTable_AddRow).Enabled());
  EXPECT_FALSE(addRow->isEnabled());
  EXPECT_TRUE(actions.Action(faFile_Print).Enabled());

  // The Help commands hand their addresses to the desktop.
  for (TFrontAction id : {faHelp_Help, faHelpSendFeedback, faHelp_VisitWebsite, faHelp_VisitSocial,
                          faHelp_VisitWebsite_Product, faHelp_VisitWebsite_Forums})
    EXPECT_TRUE(actions.Action(id).Execute());
  const std::vector<String> expected = {
      u"https://www.vantrel.com/products/timesheets/help/",
      u"https://www.vantrel.com/home/feedback.php?product=HV&vers=2.3.3&origin=appmenu",
      u"https://www.vantrel.com/",
      u"https://www.vantrel.com/share-timesheets",
      u"https://www.vantrel.com/products/timesheets/",
      u"https://www.vantrel.com/forums/"};
  EXPECT_EQ(fakeLauncher->Opened, expected);
  // About and the program options dialog open through their commands.
  EXPECT_TRUE(actions.Action(faHelp_About).Execute());
  ASSERT_NE(module->Form(kFormAbout), nullptr);
  FreeForm(module->Form(kFormAbout));
  EXPECT_EQ(module->Form(kFormAbout), nullptr);
  EXPECT_TRUE(actions.Action(faTools_ProgramOptions).Execute());
  ASSERT_NE(module->Form(kFormProgramOptions), nullptr);
  EXPECT_TRUE(module->Form(kFormProgramOptions)->isVisible());
  FreeForm(module->Form(kFormProgramOptions));

  // The sheet's context menu and the tray menu show the same actions.
  flows.SelectTab(1);
  front->PopupSheetMenu(QPoint(10, 10));
  QAction* popupStart = nullptr;
  for (QMenu* menu : front->findChildren<QMenu*>())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("PM_Data_StartClock"))) popupStart = a;
  ASSERT_NE(popupStart, nullptr);
  EXPECT_EQ(popupStart->isEnabled(), actions.Action(faData_StartClock).Enabled());
  EXPECT_NE(front->TrayMenu()->findChild<QAction*>(QStringLiteral("MI_Tray_BringUp")), nullptr);

  // The View menu shows the flows' list of the data folder; its items open their page.
  const String project = dir / u"docs/views.hvp";
  flows.NewNotes();
  dialogs.Fake().QueueChoose(project);
  dialogs.Fake().QueueChoose(dir / u"docs/views/a.gtx");
  dialogs.Fake().QueueChoose(dir / u"docs/views/n.nrt");
  ASSERT_TRUE(actions.Action(faFile_SaveProject).Execute());
  ASSERT_EQ(flows.Tabs().Count(), 3);
  ASSERT_TRUE(flows.CloseFilePages(false));
  ASSERT_EQ(flows.Tabs().Count(), 2);
  Application_ProcessMessages();
  TMenuItem& notes = front->Menus().MI_View_Notes();
  ASSERT_EQ(notes.Count(), 1);
  EXPECT_EQ(notes.Items(0)->Caption(), u"n.nrt");
  EXPECT_TRUE(front->Menus().MI_View_TimeSheets().Enabled());
  notes.Items(0)->Click();
  ASSERT_EQ(flows.Tabs().Count(), 3);
  EXPECT_EQ(flows.ActiveContentFrame()->ProjectFileData().Name, u"n.nrt");
  FreeForm(front);
  module.reset();
}

}  // namespace
}  // namespace hv
