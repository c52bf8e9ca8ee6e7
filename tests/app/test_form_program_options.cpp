// The program options dialog: its rules as plain functions, and the dialog in the running program,
// opened through the module's window registry, used through its widgets.

#include "app/form_program_options.h"

#include "app/front_form.h"
#include "app/shared_module.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/CvrDynamicHelp.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/HotKeyEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "tests/app/program_fixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PageKeys.h"
#include "tests/support/ScratchDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

TEST(ProgramOptionsRules, TheCopyMirrorsTheSettingsAndOkWritesItBack) {
  // The options are set so that each dialog field differs from a plain default; the lower-case
  // shortcut text checks that reading does not depend on case.
  TProgramOptions options;
  options.SetLoadLastProject(true);
  options.SetReopenListSize(5);
  options.SetSaveMiscSetup(false);
  options.SetCloseToTraySave(true);
  options.SetProgramPopupShortCut(u"ctrl+alt+f7");
  options.SetSheetRecColorSys(u"TwoColor");
  // ProgramOptionsEdit_Read copies the settings into the plain edit record that the dialog works
  // on, and turns the shortcut text into one combined key value.
  TProgramOptionsEdit e = ProgramOptionsEdit_Read(options);
  // The shortcut is compared as a combined key value, so "ctrl+alt+f7" must read as Ctrl+Alt+F7
  // with modifier bits and key code in one int.
  const TProgramOptionsEdit expected{
      true, 5, true, false, true, true, false, (Qt::CTRL | Qt::ALT | Qt::Key_F7).toCombined(), u"TwoColor"};
  EXPECT_EQ(e, expected);

  // A look the dialog does not know shows as one colour; a shortcut it cannot read as none.
  options.SetSheetRecColorSys(u"Striped");
  // An unknown look name and an unreadable shortcut are not errors: the read falls back to
  // "OneColor" and to 0, the value for no shortcut.
  options.SetProgramPopupShortCut(u"Ctrl+Banana");
  e = ProgramOptionsEdit_Read(options);
  EXPECT_EQ(e.SheetRecColorSys, u"OneColor");
  EXPECT_EQ(e.PopupShortCut, 0);

  // OK keeps a stored shortcut text whose combination did not change, byte for byte.
  options.SetProgramPopupShortCut(u"SHIFT+CTRL+T");
  // The combination read from "SHIFT+CTRL+T" is written back unchanged, so Apply keeps the stored
  // text as it is instead of formatting it anew.
  e = ProgramOptionsEdit_Read(options);
  ProgramOptionsEdit_Apply(e, options, nullptr);
  EXPECT_EQ(options.ProgramPopupShortCut(), u"SHIFT+CTRL+T");
  // Only a changed combination is written as new text, in the "Alt+F5" spelling that the next
  // expectation checks.
  e.PopupShortCut = (Qt::ALT | Qt::Key_F5).toCombined();
  e.CloseToTray = false;
  e.ReopenListSize = 3;
  ProgramOptionsEdit_Apply(e, options, nullptr);
  EXPECT_EQ(options.ProgramPopupShortCut(), u"Alt+F5");
  EXPECT_FALSE(options.CloseToTray());
  EXPECT_EQ(options.ReopenListSize(), 3);
  // Reading back after Apply gives the same record, so Read and Apply agree on every field.
  EXPECT_EQ(ProgramOptionsEdit_Read(options), e);
}

TEST(ProgramOptionsRules, HelpKeysAndTheReopenRange) {
  // The edit box and the track bar for the reopen count share one help key, so both show the same
  // text.
  EXPECT_EQ(ProgramOptions_HelpKey(u"edtReopenListSizeGP"), u"ProjectReopenCount");
  EXPECT_EQ(ProgramOptions_HelpKey(u"tbrReopenListSizeGP"), u"ProjectReopenCount");
  EXPECT_EQ(ProgramOptions_HelpKey(u"hkProgramActivateShortCutPB"), u"HotkeysSetup");
  // A control with no entry of its own gets an empty key, which HelpText turns into the fallback
  // sentence tested below.
  EXPECT_EQ(ProgramOptions_HelpKey(u"chkCloseToTraySave"), u"");
  // HelpText puts the passed range, here 0 and 20, into the text of that topic.
  EXPECT_EQ(ProgramOptions_HelpText(u"ProjectReopenCount", 0, 20),
            u"Defines how many projects the reopen list remembers. Enter a value between 0 and 20.");
  EXPECT_EQ(ProgramOptions_HelpText(u"RememberStateMisc", 0, 20), u"Remember miscellaneous setup.");
  EXPECT_EQ(ProgramOptions_HelpText(u"", 0, 20), u"No help available for this topic.");
}

// The running program, and the dialog opened by its slot name.
class ProgramOptionsDialogTest : public RunningProgramTest {
 protected:
  // Frees whatever form is still registered under the slot, so a test that stops early does not
  // leave its dialog open for the next one.
  ~ProgramOptionsDialogTest() override { FreeForm(module->Form(kFormProgramOptions)); }

  // Opens the dialog through the module's registry and looks it up under the same slot; the result
  // is null when the slot is empty or holds another type, so callers assert on it.
  TFormProgramOptions* Open() {
    module->CreateFormNormal(kFormProgramOptions, true, false);
    auto* dialog = dynamic_cast<TFormProgramOptions*>(module->Form(kFormProgramOptions));
    if (dialog) {
      // Making the dialog the active window lets focus changes and key events reach its controls,
      // and processing messages lets the work queued while it opened finish first.
      dialog->activateWindow();
      QApplication::setActiveWindow(dialog);
      Application_ProcessMessages();
    }
    return dialog;
  }
  // Sends a key press and its release straight to the widget, whatever has the focus, so the
  // widget's own key handling runs at once.
  static void Press(QWidget* AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, AKey, AModifiers);
    QApplication::sendEvent(AWidget, &down);
    QKeyEvent up(QEvent::KeyRelease, AKey, AModifiers);
    QApplication::sendEvent(AWidget, &up);
  }
  // Selecting everything first makes the typed text replace the old contents instead of adding to
  // it.
  static void TypeText(QLineEdit* AEdit, const QString& AText) {
    AEdit->setFocus();
    AEdit->selectAll();
    for (QChar c : AText) {
      // The key code is computed from the digit, so only digits get the right code: '2' gives
      // Qt::Key_0 + 2, which is Qt::Key_2; the text argument carries the character itself.
      QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
      QApplication::sendEvent(AEdit, &key);
    }
  }
  // Reads the settings file as UTF-8 and converts it, so tests can search it with wide string
  // literals.
  String OptionsIniText() const { return Utf8ToUtf16(ScratchDir::Read(OptionsIniPath)); }
  // Five recent projects whose files exist, the first one open.
  std::vector<String> FiveRecentProjects() {
    std::vector<String> paths;
    for (int i = 1; i <= 5; ++i) {
      // Files docs/p1.hvp to docs/p5.hvp in the scratch folder, each with a project section so
      // that it exists on disk.
      paths.push_back(dir / (u"docs/p" + IntToStr(i) + u".hvp"));
      ScratchDir::Write(paths.back(), "[Project]\r\n");
    }
    // The reopen list is cleared first, so it holds exactly these five paths in order.
    TStringList& list = Options().ReopenList();
    list.Clear();
    for (const String& p : paths) list.Add(p);
    // The first path becomes the open project, which the Reopen menu leaves out.
    Options().CurrentProject().SetProjectPathName(paths[0]);
    return paths;
  }
};

TEST_F(ProgramOptionsDialogTest, TheControlsMirrorTheSettingsOnCreation) {
  // Each setting gets a value that its control must show, including 13 for the reopen count, to
  // catch a control that is not filled in.
  Options().SetLoadLastProject(true);
  Options().SetReopenListSize(13);
  Options().SetSaveWindowsSetup(false);
  Options().SetCloseToTray(false);
  Options().SetTrayAutoStartStopSave(true);
  Options().SetProgramPopupShortCut(u"Ctrl+Alt+H");
  Options().SetSheetRecColorSys(u"TwoColor");
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  // The first page shows on a first opening; a later test shows that a reopening returns to the
  // page last shown.
  EXPECT_EQ(d->pgcOptions->currentIndex(), 0);
  EXPECT_TRUE(d->chkLoadLastProjectGP->isChecked());
  EXPECT_EQ(d->tbrReopenListSizeGP->value(), 13);
  EXPECT_EQ(d->edtReopenListSizeGP->text(), QStringLiteral("13"));
  EXPECT_FALSE(d->chkWindowsVU->isChecked());
  EXPECT_TRUE(d->chkMiscVU->isChecked());
  EXPECT_FALSE(d->chkCloseToTrayPB->isChecked());
  EXPECT_FALSE(d->chkCloseToTraySave->isChecked());
  EXPECT_TRUE(d->chkTrayStartStopSave->isChecked());
  EXPECT_EQ(d->hkProgramActivateShortCutPB->text(), QStringLiteral("Ctrl+Alt+H"));
  // Index 1 of the look list stands for "TwoColor", as the read in the first test maps it.
  EXPECT_EQ(d->cb_V_GridsDrawn_Recs->ItemIndex(), 1);
  // The edit collected from the controls equals a fresh read of the settings, so filling the
  // controls loses nothing.
  EXPECT_EQ(d->CollectEdit(), ProgramOptionsEdit_Read(Options()));
  // The first control of the page has the focus and its help shows.
  EXPECT_EQ(QApplication::focusWidget(), d->chkLoadLastProjectGP);
  EXPECT_NE(FromQ(d->pnlHelp->Memo()->toPlainText()).find(u"should open with the last active project"),
            String::npos);

  // The look pictures: a black middle line; one colour above and below, or the tool-tip colour above.
  TImageList* looks = d->cb_V_GridsDrawn_Recs->Images();
  // One picture for each look, in the order of the list.
  ASSERT_EQ(looks->Count(), 2);
  const QColor base = d->palette().color(QPalette::Base), tip = d->palette().color(QPalette::ToolTipBase);
  // The pictures are 102 by 17 pixels; row 8 is the middle of the 17 rows, row 2 lies above it and
  // row 14 below it.
  EXPECT_EQ(looks->Image(0).size(), QSize(102, 17));
  EXPECT_EQ(looks->Image(0).pixelColor(50, 8), QColor(Qt::black));
  EXPECT_EQ(looks->Image(0).pixelColor(50, 2), base);
  // The two-colour picture uses the tool-tip colour above the line and the base colour below it.
  EXPECT_EQ(looks->Image(1).pixelColor(50, 2), tip);
  EXPECT_EQ(looks->Image(1).pixelColor(50, 14), base);
}

TEST_F(ProgramOptionsDialogTest, OkWithASmallerReopenListCutsItAtOnceAndAppliesTheSettings) {
  const std::vector<String> paths = FiveRecentProjects();
  // With the first project open, four of the five projects show in the Reopen menu before the
  // dialog changes anything.
  front->Flows().UpdateReopenProjects(false);
  ASSERT_EQ(front->Flows().MI_File_Reopen().Count(), 4);
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  // Typing into the edit moves the track bar at once, not only when the edit is left.
  TypeText(d->edtReopenListSizeGP, QStringLiteral("2"));
  EXPECT_EQ(d->tbrReopenListSizeGP->value(), 2);
  d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgMiscellaneous);
  d->hkProgramActivateShortCutPB->setFocus();
  // Alt+F5 typed into the hot-key field becomes the new combination.
  Press(d->hkProgramActivateShortCutPB, Qt::Key_F5, Qt::AltModifier);
  d->btnOK->click();
  Application_ProcessMessages();

  EXPECT_EQ(module->Form(kFormProgramOptions), nullptr);  // closed and freed
  // Cutting the reopen size to 2 keeps the first two entries and drops the rest from the list
  // itself.
  EXPECT_EQ(Options().ReopenListSize(), 2);
  ASSERT_EQ(Options().ReopenList().Count(), 2);
  EXPECT_EQ(Options().ReopenList()[0], paths[0]);
  EXPECT_EQ(Options().ReopenList()[1], paths[1]);
  // The open project is never listed in the Reopen menu.
  EXPECT_EQ(front->Flows().MI_File_Reopen().Count(), 1);
  // RefreshDependent gave the main window its new hot key, active again.
  EXPECT_EQ(Options().ProgramPopupShortCut(), u"Alt+F5");
  EXPECT_EQ(front->ApplicationHotKey().HotKey(), Qt::ALT | Qt::Key_F5);
  EXPECT_TRUE(front->ApplicationHotKey().Active());
  // And the settings file has them already.
  const String ini = OptionsIniText();
  EXPECT_NE(ini.find(u"ReopenListSize=2\r\n"), String::npos) << Utf16ToUtf8(ini);
  EXPECT_NE(ini.find(u"ProgramPopupShortCut=Alt+F5\r\n"), String::npos);
  // The settings file is written as part of OK, so the size, the shortcut and the shortened list
  // are on disk before the run ends.
  EXPECT_EQ(ini.find(u"p3.hvp"), String::npos);
}

TEST_F(ProgramOptionsDialogTest, CancelAfterChangingEveryControlChangesNothing) {
  FiveRecentProjects();
  const TProgramOptionsEdit before = ProgramOptionsEdit_Read(Options());
  const String shortCutText = Options().ProgramPopupShortCut();
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  // Clicking each check box toggles it, so every one of them differs from the settings before
  // Cancel.
  for (QCheckBox* box : {d->chkLoadLastProjectGP, d->chkWindowsVU, d->chkMiscVU, d->chkCloseToTrayPB,
                         d->chkCloseToTraySave, d->chkTrayStartStopSave})
    box->click();
  TypeText(d->edtReopenListSizeGP, QStringLiteral("1"));
  d->cb_V_GridsDrawn_Recs->SetItemIndex(1);
  d->hkProgramActivateShortCutPB->setFocus();
  // A plain Q pressed in the hot-key field is recorded as Shift+Ctrl+Q, as the next expectation
  // shows.
  Press(d->hkProgramActivateShortCutPB, Qt::Key_Q);
  TProgramOptionsEdit changed = d->CollectEdit();
  EXPECT_EQ(changed.PopupShortCut, Qt::SHIFT | Qt::CTRL | Qt::Key_Q);
  EXPECT_EQ(changed.ReopenListSize, 1);
  // The fields already checked or set on purpose are copied back from before, so that only the
  // toggled fields differ in the two checks below.
  changed.PopupShortCut = before.PopupShortCut;
  changed.ReopenListSize = before.ReopenListSize;
  changed.SheetRecColorSys = before.SheetRecColorSys;
  EXPECT_EQ(changed.LoadLastProject, !before.LoadLastProject);
  EXPECT_EQ(changed.TrayAutoStartStopSave, !before.TrayAutoStartStopSave);

  d->btnCancel->click();
  Application_ProcessMessages();
  EXPECT_EQ(module->Form(kFormProgramOptions), nullptr);
  // Cancel leaves every setting, the exact shortcut text and the five reopen entries as they were.
  EXPECT_EQ(ProgramOptionsEdit_Read(Options()), before);
  EXPECT_EQ(Options().ProgramPopupShortCut(), shortCutText);
  EXPECT_EQ(Options().ReopenList().Count(), 5);
  // Leaving with the hot-key field focused turned the hot key back on.
  EXPECT_TRUE(front->ApplicationHotKey().Active());
  EXPECT_EQ(front->ApplicationHotKey().HotKey(), TextToShortCut(shortCutText));
  // No message box was shown by any of these steps.
  EXPECT_TRUE(boxes.Fake().Shown().empty());

  // Escape is Cancel.
  d = Open();
  ASSERT_NE(d, nullptr);
  // A toggled box before Escape shows that the change is dropped, not only that the dialog closes.
  d->chkMiscVU->setFocus();
  d->chkMiscVU->click();
  QTest::keyClick(d->chkMiscVU, Qt::Key_Escape);
  Application_ProcessMessages();
  EXPECT_EQ(module->Form(kFormProgramOptions), nullptr);
  EXPECT_EQ(ProgramOptionsEdit_Read(Options()), before);
}

// Escape on the open look list closes the list and keeps the choice; the next Escape is Cancel.
TEST_F(ProgramOptionsDialogTest, EscapeClosesTheOpenListFirstAndOnlyThenCancels) {
  // The look starts at "OneColor", index 0, so one Down key moves it to index 1.
  Options().SetSheetRecColorSys(u"OneColor");
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgVisuals);
  TvrComboBox* look = d->cb_V_GridsDrawn_Recs;
  look->setFocus();
  QTest::keyClick(look, Qt::Key_Down);
  ASSERT_EQ(look->ItemIndex(), 1);
  // Alt+Down opens the drop-down list as a popup, which then takes the keys.
  QTest::keyClick(look, Qt::Key_Down, Qt::AltModifier);
  QWidget* list = QApplication::activePopupWidget();
  ASSERT_NE(list, nullptr);
  // Escape sent to the popup closes only the list; the dialog stays open and keeps the choice made
  // with Down.
  QTest::keyClick(list->focusWidget(), Qt::Key_Escape);
  Application_ProcessMessages();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_EQ(module->Form(kFormProgramOptions), d);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(look->ItemIndex(), 1);
  EXPECT_EQ(d->CollectEdit().SheetRecColorSys, u"TwoColor");

  // The offscreen platform leaves a closed list active; a window manager gives the dialog back.
  QApplication::setActiveWindow(d);
  // With the list closed, the same Escape on the look list now cancels the dialog, and the
  // settings keep "OneColor".
  QTest::keyClick(look, Qt::Key_Escape);
  Application_ProcessMessages();
  EXPECT_EQ(module->Form(kFormProgramOptions), nullptr);
  EXPECT_EQ(Options().SheetRecColorSys(), u"OneColor");
}

// The page keys switch pages from every control as in the other windows with pages; only the
// hot-key field keeps Ctrl+PgDn and Ctrl+PgUp, as the combination typed into it.
TEST_F(ProgramOptionsDialogTest, CtrlTabAndCtrlPageKeysSwitchPagesFromEveryControl) {
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  // The callback runs after each page key pressed on each control; the expected page comes from
  // test::PageAfter, except where the hot-key field takes the key.
  QTabWidget& pages = *d->pgcOptions;
  test::PressPageKeysEverywhere(
      pages, {d->btnCancel}, [&](int APage, QWidget* AControl, const test::TPageKey& AKey) {
        // Only Ctrl+PgDn and Ctrl+PgUp count as typed into the hot-key field; Ctrl+Tab and
        // Ctrl+Shift+Tab still switch pages from it.
        const bool typedHotKey = AControl == d->hkProgramActivateShortCutPB && AKey.Key != Qt::Key_Tab &&
                                 AKey.Key != Qt::Key_Backtab;
        EXPECT_EQ(pages.currentIndex(), typedHotKey ? APage : test::PageAfter(pages, APage, AKey));
        if (typedHotKey) {
          // The combination typed into the field is the page key with its modifiers, in combined
          // form.
          EXPECT_EQ(d->hkProgramActivateShortCutPB->HotKey(),
                    QKeyCombination(AKey.Modifiers, Qt::Key(AKey.Key)).toCombined());
        }
      });
}

TEST_F(ProgramOptionsDialogTest, EnteringAndLeavingTheHotKeyFieldKeepsTheShortcutAndTheHotKey) {
  // The program's global hot key is on before the dialog opens, so the changes below come from the
  // hot-key field.
  ASSERT_TRUE(front->ApplicationHotKey().Active());
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgMiscellaneous);
  d->hkProgramActivateShortCutPB->setFocus();
  // Focus in the hot-key field turns the global hot key off, and its help shows how to enter a
  // combination.
  EXPECT_FALSE(front->ApplicationHotKey().Active());  // the combination can be typed without firing
  EXPECT_NE(FromQ(d->pnlHelp->Memo()->toPlainText()).find(u"To enter the \"hotkeys\""), String::npos);
  // Modifiers alone are no combination.
  Press(d->hkProgramActivateShortCutPB, Qt::Key_Control, Qt::ControlModifier);
  d->chkCloseToTrayPB->setFocus();
  // Moving the focus out of the field turns the global hot key back on.
  EXPECT_TRUE(front->ApplicationHotKey().Active());
  d->btnOK->click();
  Application_ProcessMessages();
  // The combination did not change, so OK keeps the stored text "SHIFT+CTRL+T" byte for byte, and
  // the hot key equals the parsed "Shift+Ctrl+T".
  EXPECT_EQ(Options().ProgramPopupShortCut(), u"SHIFT+CTRL+T");
  EXPECT_EQ(front->ApplicationHotKey().HotKey(), TextToShortCut(u"Shift+Ctrl+T"));
  EXPECT_TRUE(front->ApplicationHotKey().Active());
}

TEST_F(ProgramOptionsDialogTest, TheReopenHelpNamesItsRangeAndTheEditFollowsTheTrackBar) {
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  // Focus on the track bar shows the reopen help with the range filled in.
  d->tbrReopenListSizeGP->setFocus();
  EXPECT_EQ(FromQ(d->pnlHelp->Memo()->toPlainText()),
            u"Defines how many projects the reopen list remembers. Enter a value between 0 and 20.");
  // End moves the track bar to its maximum, 20, and the edit follows.
  Press(d->tbrReopenListSizeGP, Qt::Key_End);
  EXPECT_EQ(d->edtReopenListSizeGP->text(), QStringLiteral("20"));
  // A number above the maximum is clamped when the edit is left.
  TypeText(d->edtReopenListSizeGP, QStringLiteral("45"));
  d->chkLoadLastProjectGP->setFocus();
  EXPECT_EQ(d->edtReopenListSizeGP->text(), QStringLiteral("20"));
  EXPECT_EQ(d->tbrReopenListSizeGP->value(), 20);
  // A control without help of its own.
  d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgMiscellaneous);
  // This check box has no help key of its own, so the fallback sentence shows.
  d->chkCloseToTraySave->setFocus();
  EXPECT_EQ(FromQ(d->pnlHelp->Memo()->toPlainText()), u"No help available for this topic.");
}

TEST_F(ProgramOptionsDialogTest, ASettingsFileThatCannotBeWrittenIsToldAndTheDialogKeepsItsValues) {
  const String saved = OptionsIniPath;
  // A file named blocker stands where the settings folder should be, so writing
  // blocker/options.ini fails with "Not a directory".
  ScratchDir::Write(dir / u"blocker", "a file, not a folder");
  OptionsIniPath = dir / u"blocker/options.ini";
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  d->chkLoadLastProjectGP->click();
  const TProgramOptionsEdit typed = d->CollectEdit();
  // The fake message box answers the next box with OK, so the test is not held up by it.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));
  d->btnOK->click();
  Application_ProcessMessages();
  // The failure is shown exactly once, with the path and the system's reason, and the same text is
  // written to the program log after "Message: ".
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text,
            u"The settings file \"" + OptionsIniPath + u"\" could not be written.\r\n\r\nNot a directory");
  EXPECT_NE(ScratchDir::Read(ProgramLogFileName()).find("Message: The settings file \"" +
                                                        Utf16ToUtf8(OptionsIniPath) +
                                                        "\" could not be written.\r\n\r\nNot a directory\r\n"),
            std::string::npos);
  // A failed write keeps the dialog open with the values the user set.
  ASSERT_EQ(module->Form(kFormProgramOptions), d);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->CollectEdit(), typed);
  // The settings hold the values for the save at the end of the run.
  EXPECT_EQ(ProgramOptionsEdit_Read(Options()), typed);
  // With the writable path back, a second OK succeeds, closes the dialog and writes the toggled
  // LoadLastProject to disk.
  OptionsIniPath = saved;
  d->btnOK->click();
  Application_ProcessMessages();
  EXPECT_EQ(module->Form(kFormProgramOptions), nullptr);
  EXPECT_NE(OptionsIniText().find(u"LoadLastProject=1"), String::npos);
}

using test::FileSizeLimit;

// OK writes the settings with the dialog's placement and page in one go: on a disk with room for
// the settings alone the user hears of it, and the dialog stays until everything is on disk.
TEST_F(ProgramOptionsDialogTest, EveryWriteOfTheDialogIsCheckedAndAFailureIsTold) {
  // A first save gives the file as it is before the dialog writes its own section.
  ASSERT_TRUE(module->SaveProgramOptions());
  const std::string before = ScratchDir::Read(OptionsIniPath);
  const TProgramOptionsEdit settingsBefore = ProgramOptionsEdit_Read(Options());
  // Opens the dialog, picks the second look on the Visuals page and confirms; it returns the
  // dialog so that a dialog left open can be checked.
  auto confirmOnVisuals = [this] {
    TFormProgramOptions* d = Open();
    d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgVisuals);
    d->cb_V_GridsDrawn_Recs->SetItemIndex(1);
    d->btnOK->click();
    Application_ProcessMessages();
    return d;
  };
  // The size of the file when all is written.
  confirmOnVisuals();
  ASSERT_EQ(module->Form(kFormProgramOptions), nullptr);
  const std::string full = ScratchDir::Read(OptionsIniPath);
  ASSERT_NE(full.find("pgcOptions.ActivePageIndex=1"), std::string::npos);
  EXPECT_TRUE(boxes.Fake().Shown().empty());
  // Restoring the old file and the old settings makes the next OK write the same content again.
  ScratchDir::Write(OptionsIniPath, before);
  ProgramOptionsEdit_Apply(settingsBefore, Options(), nullptr);

  // One byte short of it.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));
  TFormProgramOptions* d = nullptr;
  {
    // The limit lasts until the closing brace; one byte short of the full file makes the write
    // fail with "File too large".
    const FileSizeLimit limit(full.size() - 1);
    ASSERT_TRUE(limit.Set());
    d = confirmOnVisuals();
  }
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text,
            u"The settings file \"" + OptionsIniPath + u"\" could not be written.\r\n\r\nFile too large");
  ASSERT_EQ(module->Form(kFormProgramOptions), d);
  EXPECT_EQ(d->CollectEdit().SheetRecColorSys, u"TwoColor");
  // The failed write leaves the file as it was before, not partly written.
  EXPECT_EQ(ScratchDir::Read(OptionsIniPath), before);

  // With room again, OK writes it all.
  d->btnOK->click();
  Application_ProcessMessages();
  EXPECT_EQ(module->Form(kFormProgramOptions), nullptr);
  EXPECT_EQ(ScratchDir::Read(OptionsIniPath), full);
  EXPECT_EQ(boxes.Fake().Shown().size(), 1u);

  // Closing saves the page shown; that write is checked too.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));
  {
    // The page is changed before Cancel, so closing has a page to save, and under the limit that
    // write fails too.
    const FileSizeLimit limit(full.size() - 1);
    d = Open();
    d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgMiscellaneous);
    d->btnCancel->click();
    Application_ProcessMessages();
  }
  // A failed write on closing is told with the same message, yet the dialog still closes and the
  // file keeps its earlier content.
  EXPECT_EQ(module->Form(kFormProgramOptions), nullptr);
  ASSERT_EQ(boxes.Fake().Shown().size(), 2u);
  EXPECT_EQ(boxes.Fake().Shown()[1].Text, boxes.Fake().Shown()[0].Text);
  EXPECT_EQ(ScratchDir::Read(OptionsIniPath), full);
}

// Closed without OK, the dialog keeps its placement and page in one checked write too: on a disk
// with room for the placement alone the file stays as it was, not half updated, and it is told.
TEST_F(ProgramOptionsDialogTest, ClosingWithoutOkWritesThePlacementAndThePageInOneCheckedWrite) {
  ASSERT_TRUE(module->SaveProgramOptions());
  const std::string before = ScratchDir::Read(OptionsIniPath);
  // The dialog's section is absent at first, so its presence later shows that closing wrote it.
  ASSERT_EQ(before.find("[FormProgramOptions]"), std::string::npos);
  struct Way {
    const char* label;
    std::function<void(TFormProgramOptions&)> close;
  };
  // Cancel and close(), which stands for the title bar's close button, must both save placement
  // and page.
  const Way ways[] = {
      {"Cancel", [](TFormProgramOptions& d) { d.btnCancel->click(); }},
      {"the title bar", [](TFormProgramOptions& d) { d.close(); }},
  };
  // Closes the dialog on the Miscellaneous page, index 2, and asserts that it was freed.
  auto closeOnMiscellaneous = [this](const Way& AWay) {
    TFormProgramOptions* d = Open();
    ASSERT_NE(d, nullptr);
    d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgMiscellaneous);
    AWay.close(*d);
    Application_ProcessMessages();
    ASSERT_EQ(module->Form(kFormProgramOptions), nullptr);
  };
  // For each way of closing, a run without a limit measures the full file, then a run one byte
  // short checks that the write fails as a whole.
  for (const Way& way : ways) {
    SCOPED_TRACE(way.label);
    const size_t told = boxes.Fake().Shown().size();
    ScratchDir::Write(OptionsIniPath, before);
    closeOnMiscellaneous(way);
    const std::string full = ScratchDir::Read(OptionsIniPath);
    // WindowState=0 and page index 2 are written under the dialog's section, with no message box.
    ASSERT_NE(full.find("[FormProgramOptions]\r\nWindowState=0\r\n"), std::string::npos) << full;
    ASSERT_NE(full.find("pgcOptions.ActivePageIndex=2\r\n"), std::string::npos);
    EXPECT_EQ(boxes.Fake().Shown().size(), told);

    ScratchDir::Write(OptionsIniPath, before);
    boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));
    {
      const FileSizeLimit limit(full.size() - 1);
      ASSERT_TRUE(limit.Set());
      closeOnMiscellaneous(way);
    }
    // Under the limit exactly one more box is shown, and the file equals the earlier copy, with
    // neither placement nor page written.
    ASSERT_EQ(boxes.Fake().Shown().size(), told + 1);
    EXPECT_EQ(boxes.Fake().Shown().back().Text,
              u"The settings file \"" + OptionsIniPath + u"\" could not be written.\r\n\r\nFile too large");
    EXPECT_EQ(ScratchDir::Read(OptionsIniPath), before);
  }
}

TEST_F(ProgramOptionsDialogTest, ReopensOnThePageLastShownAndEveryPageIsPictured) {
  // The pictures of the pages go to a folder in the build directory, made if it does not exist.
  const QString shots = QStringLiteral(HV_BUILD_DIR "/screenshots");
  QDir().mkpath(shots);
  TFormProgramOptions* d = Open();
  ASSERT_NE(d, nullptr);
  // A fixed size gives pictures of the same size each time the test runs.
  d->resize(600, 380);
  const char* names[] = {"general", "visuals", "miscellaneous"};
  for (int page = 0; page < 3; ++page) {
    d->pgcOptions->setCurrentIndex(page);
    Application_ProcessMessages();
    EXPECT_TRUE(d->grab().toImage().save(shots + QStringLiteral("/program-options-%1.png").arg(names[page])));
  }
  // Closing while the Visuals page shows saves that page.
  d->pgcOptions->setCurrentIndex(TFormProgramOptions::pgVisuals);
  d->close();
  Application_ProcessMessages();
  ASSERT_EQ(module->Form(kFormProgramOptions), nullptr);
  d = Open();
  ASSERT_NE(d, nullptr);
  // Reopening shows the Visuals page again, and its first control, chkWindowsVU, has the focus.
  EXPECT_EQ(d->pgcOptions->currentIndex(), TFormProgramOptions::pgVisuals);
  EXPECT_EQ(QApplication::focusWidget(), d->chkWindowsVU);
}

}  // namespace
}  // namespace hv
