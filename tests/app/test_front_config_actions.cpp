// The rules behind the main window's action states, given snapshots of the window's state.

#include "app/front_config_actions.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace hv {
namespace {

using CT = TvrlDFT_ProjectFile_ContentType;

// Page builds the baseline snapshot: an active, named file page of the given kind and content type
// in a project that has a path, with file pages open. Every other field keeps its default. Each
// test changes only the fields its case is about, so any difference in the result comes from those
// fields.
TFrontStateSnapshot Page(TvrlDecendantFrameType AKind, CT AType) {
  TFrontStateSnapshot s;
  s.HasActivePage = true;
  s.PageKinds = DftSet(AKind);
  s.ContentType = AType;
  s.ProjectHasPath = true;
  s.PageHasName = true;
  s.AnyFilePageOpen = true;
  return s;
}

// Sheet is the baseline for the clock and data rules: a saved time sheet page.
TFrontStateSnapshot Sheet() { return Page(dftProjectFile, CT::ctTimeSheet); }

// On returns an action's Enabled state. If ConfigActions left an action untouched, the expectation
// fails and names the action's row. The action then counts as disabled, so the caller's own
// comparison still runs.
bool On(const TFrontActionStates& AStates, TFrontAction AId) {
  EXPECT_TRUE(AStates[AId].Enabled.has_value()) << Utf16ToUtf8(String(FrontActionRow(AId).Name));
  return AStates[AId].Enabled.value_or(false);
}

// Each listed action must match the one expected value. A failure names the case label and the
// action, so a long list still shows which entry broke.
void ExpectEnabled(const TFrontActionStates& AStates, std::initializer_list<TFrontAction> AIds, bool AValue,
                   const char* ALabel) {
  for (TFrontAction id : AIds)
    EXPECT_EQ(On(AStates, id), AValue) << ALabel << ": " << Utf16ToUtf8(String(FrontActionRow(id).Name));
}

// An overview page has no name. File, table and data commands turn off, while printing and the
// project-level commands stay on.
TEST(FrontConfigActions, TheOverviewDisablesTheFileTableAndDataCommandsButPrintsAndKeepsTheProjectOnes) {
  TFrontStateSnapshot s = Page(dftProjectOverview, CT::ctNone);
  s.PageHasName = false;
  s.AnyFilePageOpen = true;
  const TFrontActionStates a = ConfigActions(s);
  ExpectEnabled(a,
                {faFile_ImportFile, faFile_Close, faFile_SaveFile, faFile_SaveFileAs, faFile_RenameFileAs,
                 faFile_ExportFileAs, faTable_AddRow, faTable_InsertRow, faTable_DeleteRow, faTable_MoveRowUp,
                 faTable_MoveRowDown, faTable_OpenCellEditor, faTable_RangeSelect, faData_StartClock,
                 faData_StopClock, faData_CalculateData, faData_MergeEntries, faData_FillComments},
                false, "overview");
  ExpectEnabled(a,
                {faFile_Print, faFile_PrinterSetup, faFile_New_Project, faFile_New_Project_Link,
                 faFile_New_Notes, faFile_New_TimeSheet, faFile_OpenProject, faFile_SaveProject,
                 faFile_SaveProjectAs, faFile_CloseAll, faFile_Exit, faTools_ProjectOptions},
                true, "overview");
  // Help and Bring up are never touched.
  EXPECT_FALSE(a[faHelp_About].Enabled.has_value());
  EXPECT_FALSE(a[faTray_BringUp].Enabled.has_value());
  // An overview page that can export offers Export.
  s.PageCanExport = true;
  EXPECT_TRUE(On(ConfigActions(s), faFile_ExportFileAs));
}

TEST(FrontConfigActions, FilePagesExportWhateverThePageAnswersAndSaveByNameOnlyWithAProjectPath) {
  // Save file and Rename need both a project path and a page name, while Save as needs neither.
  // For example, in "page never saved" the path is there but the name is not, so Save and Rename
  // are off and Save as is on.
  const struct {
    const char* label;
    bool hasPath, hasName;
    bool saveFile, saveFileAs;
  } cases[] = {
      {"named page of a saved project", true, true, true, true},
      {"page never saved", true, false, false, true},
      {"project without a path", false, true, false, true},
  };
  for (const auto& c : cases) {
    TFrontStateSnapshot s = Page(dftProjectFile, CT::ctNotes);
    s.ProjectHasPath = c.hasPath;
    s.PageHasName = c.hasName;
    s.PageCanExport = false;  // what a notes page answers
    const TFrontActionStates a = ConfigActions(s);
    EXPECT_EQ(On(a, faFile_SaveFile), c.saveFile) << c.label;
    EXPECT_EQ(On(a, faFile_RenameFileAs), c.saveFile) << c.label;
    EXPECT_EQ(On(a, faFile_SaveFileAs), c.saveFileAs) << c.label;
    ExpectEnabled(a, {faFile_ExportFileAs, faFile_ImportFile, faFile_Close}, true, c.label);
    // Notes are no time sheet.
    ExpectEnabled(a, {faTable_AddRow, faData_FillComments, faData_StartClock}, false, c.label);
  }
  // A default snapshot has no active page and no file page open: Close all is off, yet Exit stays
  // on.
  TFrontStateSnapshot none;
  EXPECT_FALSE(On(ConfigActions(none), faFile_CloseAll));
  EXPECT_TRUE(On(ConfigActions(none), faFile_Exit));
}

TEST(FrontConfigActions, EditCommandsFollowTheFocusedControlAndTheClipboard) {
  // Each row checks Cut and Delete against one column, and Select all, Find open and Find next
  // against another. For example, the read-only memo turns off Cut, Paste, Undo and Replace but
  // keeps Copy and Select all. In a grid, Paste needs separated text, while Copy is on either way.
  const struct {
    const char* label;
    TFocusedControlKind focus;
    bool cellEditor, text, selection, readOnly, undo;
    TClipboardContent clipboard;
    bool cut, copy, paste, selectAll, undoOn, replace;
  } cases[] = {
      {"memo with a selection", TFocusedControlKind::fckMemo, false, true, true, false, true,
       TClipboardContent::ccText, true, true, true, true, true, true},
      {"read-only memo", TFocusedControlKind::fckMemo, false, true, true, true, true,
       TClipboardContent::ccText, false, true, false, true, false, false},
      {"edit without selection", TFocusedControlKind::fckEdit, false, true, false, false, false,
       TClipboardContent::ccNone, false, false, false, true, false, true},
      {"grid's cell editor", TFocusedControlKind::fckEdit, true, true, true, false, false,
       TClipboardContent::ccText, true, true, true, false, false, false},
      {"empty edit", TFocusedControlKind::fckEdit, false, false, false, false, false,
       TClipboardContent::ccOther, false, false, false, false, false, false},
      {"grid, clipboard \"a b\"", TFocusedControlKind::fckGrid, false, false, false, false, false,
       TClipboardContent::ccText, false, true, false, false, false, false},
      {"grid, clipboard \" a,b \"", TFocusedControlKind::fckGrid, false, false, false, false, false,
       TClipboardContent::ccSeparatedText, false, true, true, false, false, false},
      {"no focused control", TFocusedControlKind::fckNone, false, false, false, false, false,
       TClipboardContent::ccSeparatedText, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    TFrontStateSnapshot s = Page(dftProjectFile, CT::ctNotes);
    s.Focus = c.focus;
    s.CellEditor = c.cellEditor;
    s.HasText = c.text;
    s.HasSelection = c.selection;
    s.ReadOnly = c.readOnly;
    s.CanUndo = c.undo;
    s.Clipboard = c.clipboard;
    const TFrontActionStates a = ConfigActions(s);
    EXPECT_EQ(On(a, faEdit_Cut), c.cut) << c.label;
    EXPECT_EQ(On(a, faEdit_Delete), c.cut) << c.label;
    EXPECT_EQ(On(a, faEdit_Copy), c.copy) << c.label;
    EXPECT_EQ(On(a, faEdit_Paste), c.paste) << c.label;
    EXPECT_EQ(On(a, faEdit_SelectAll), c.selectAll) << c.label;
    EXPECT_EQ(On(a, faEdit_Search_FindOpen), c.selectAll) << c.label;
    EXPECT_EQ(On(a, faEdit_Search_FindNext), c.selectAll) << c.label;
    EXPECT_EQ(On(a, faEdit_Undo), c.undoOn) << c.label;
    EXPECT_EQ(On(a, faEdit_Search_ReplaceOpen), c.replace) << c.label;
  }
  // Plain words count as text, and a comma makes separated text even when the rest is blanks. An
  // empty string means there is nothing to paste.
  EXPECT_EQ(ClipboardContentOfText(u"a b"), TClipboardContent::ccText);
  EXPECT_EQ(ClipboardContentOfText(u" a,b "), TClipboardContent::ccSeparatedText);
  EXPECT_EQ(ClipboardContentOfText(u" , "), TClipboardContent::ccSeparatedText);
  EXPECT_EQ(ClipboardContentOfText(u""), TClipboardContent::ccNone);
}

// With the memo focused and wrapping, the action is enabled and checked but hidden. Making the
// memo read-only then disables it.
TEST(FrontConfigActions, WordWrapIsHiddenAndCheckedWhenTheMemoWraps) {
  TFrontStateSnapshot s = Page(dftProjectFile, CT::ctNotes);
  s.Focus = TFocusedControlKind::fckMemo;
  s.WordWrap = true;
  TFrontActionStates a = ConfigActions(s);
  EXPECT_TRUE(On(a, faEdit_Document_WordWrap));
  EXPECT_EQ(a[faEdit_Document_WordWrap].Visible, std::optional<bool>(false));
  EXPECT_EQ(a[faEdit_Document_WordWrap].Checked, std::optional<bool>(true));
  s.ReadOnly = true;
  EXPECT_FALSE(On(ConfigActions(s), faEdit_Document_WordWrap));
}

TEST(FrontConfigActions, TheClockRuleAndTheTrayFollowingIt) {
  // canStart and canStop are the selected row's own answers, running is the running row's index
  // (-1 when there is none), and lastActive is the last active row. Rows without a row answer fall
  // back to comparing the two rows. For example, running 4 against last active 4 offers Stop,
  // while running 2 against 4 offers Start again.
  const struct {
    const char* label;
    bool canStart, canStop;
    Integer running, lastActive;
    bool start, stop;
  } cases[] = {
      {"selected row free", true, false, 3, 3, true, false},
      {"selected row running", false, true, 1, 3, false, true},
      {"no running row", false, false, -1, 4, true, false},
      {"running row is the last active row", false, false, 4, 4, false, true},
      {"running row above the last active row", false, false, 2, 4, true, false},
  };
  // The tray's Start and Stop must mirror the Data menu's in every case.
  for (const auto& c : cases) {
    TFrontStateSnapshot s = Sheet();
    s.CanStartClockOnRow = c.canStart;
    s.CanStopClockOnRow = c.canStop;
    s.RunningRow = c.running;
    s.LastActiveRow = c.lastActive;
    const TFrontActionStates a = ConfigActions(s);
    EXPECT_EQ(On(a, faData_StartClock), c.start) << c.label;
    EXPECT_EQ(On(a, faData_StopClock), c.stop) << c.label;
    EXPECT_EQ(On(a, faTray_StartClock), c.start) << c.label;
    EXPECT_EQ(On(a, faTray_StopClock), c.stop) << c.label;
  }
}

// In an idle pass, the whole-sheet data and clock actions get no value, so they keep their last
// state. Fill comments and the table commands are still computed.
TEST(FrontConfigActions, AnIdlePassKeepsTheWholeSheetDataRulesWhileACellSelectionRecomputesThem) {
  TFrontStateSnapshot s = Sheet();
  s.FromOnIdle = true;
  // Only inserting and moving up are allowed, so Delete, Move down and the cell editor must come
  // out disabled below.
  s.CanInsertRow = true;
  s.CanMoveRowUp = true;
  TFrontActionStates a = ConfigActions(s);
  for (TFrontAction id : {faData_CalculateData, faData_MergeEntries, faData_StartClock, faData_StopClock,
                          faTray_StartClock, faTray_StopClock})
    EXPECT_FALSE(a[id].Enabled.has_value()) << Utf16ToUtf8(String(FrontActionRow(id).Name));
  // Fill comments and the table commands are refreshed on every pass.
  ExpectEnabled(a, {faData_FillComments, faTable_AddRow, faTable_InsertRow, faTable_MoveRowUp}, true, "idle");
  ExpectEnabled(a, {faTable_DeleteRow, faTable_MoveRowDown, faTable_OpenCellEditor}, false, "idle");

  // A pass that is not idle recomputes the data rules. A row that can stop its clock turns Stop on
  // in both menus and leaves Start off.
  s.FromOnIdle = false;
  s.CanStopClockOnRow = true;
  a = ConfigActions(s);
  ExpectEnabled(a, {faData_CalculateData, faData_MergeEntries, faData_StopClock, faTray_StopClock}, true,
                "cell");
  ExpectEnabled(a, {faData_StartClock}, false, "cell");
  // The Range select check mark mirrors the snapshot's flag.
  s.RangeSelect = true;
  EXPECT_EQ(ConfigActions(s)[faTable_RangeSelect].Checked, std::optional<bool>(true));
}

}  // namespace
}  // namespace hv
