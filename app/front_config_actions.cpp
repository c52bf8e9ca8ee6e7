/*
 * Decides the main window's action states in three steps that run in order:
 * FrontStateSnapshot_Build reads the flows, the active page, its grid and the active control into
 * a snapshot; ConfigActions turns that snapshot into enabled, visible and checked values;
 * FrontActions_Apply writes those values to the actions while the lists' clients are detached. The
 * FromOnIdle flag is passed the same way through all three: in an idle pass the clock is not
 * queried and the Data list's whole-sheet actions are neither reset nor applied, so they keep
 * their last state.
 */
#include "app/front_config_actions.h"

#include "app/frame_timesheet.h"
#include "app/front_flows.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrActions.h"
#include "platform/ui/InplaceEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace hv {

// When the current row allows starting or stopping the clock, those two flags decide alone.
// Otherwise only Stop is offered when the last running row is also the last active row, and only
// Start in every other case. For example, RunningRow 5 and LastActiveRow 5 give Stop only;
// RunningRow -1 gives Start only, whatever LastActiveRow holds.
void ClockRule(const TFrontStateSnapshot& S, bool& AStart, bool& AStop) {
  if (S.CanStartClockOnRow || S.CanStopClockOnRow) {
    AStart = S.CanStartClockOnRow;
    AStop = S.CanStopClockOnRow;
    return;
  }
  const bool stopsLast = S.RunningRow != -1 && S.RunningRow == S.LastActiveRow;
  AStart = !stopsLast;
  AStop = stopsLast;
}

// Only fields this function assigns reach the actions; a state left unset leaves its action as it
// was. The Help list is never touched here.
TFrontActionStates ConfigActions(const TFrontStateSnapshot& S) {
  TFrontActionStates out;
  auto enable = [&](TFrontAction AId, bool AValue) { out[AId].Enabled = AValue; };
  // Every action of the refreshed lists starts disabled; the Data list's whole-sheet rules only
  // outside the idle pass.
  for (const TFrontActionRow& row : FrontActionTable()) {
    switch (row.List) {
      case TFrontActionList::falFile:
      case TFrontActionList::falEdit:
      case TFrontActionList::falTable:
      case TFrontActionList::falTools:
        enable(row.Id, false);
        break;
      case TFrontActionList::falData:
        // In an idle pass only FillComments is reset, because the idle snapshot holds no clock
        // data for Start, Stop, Calculate and Merge.
        if (!S.FromOnIdle || row.Id == faData_FillComments) enable(row.Id, false);
        break;
      default:
        break;
    }
  }

  // Commands that need no page stay at hand even before a project has loaded.
  for (TFrontAction id : {faFile_New_Project, faFile_New_Project_Link, faFile_New_Notes, faFile_New_TimeSheet,
                          faFile_OpenProject, faFile_SaveProject, faFile_SaveProjectAs, faFile_PrinterSetup,
                          faFile_Print, faFile_Exit, faTools_ProgramOptions, faTools_ProjectOptions,
                          faTools_ProjectOptions_Work, faTools_ProjectOptions_Sheets})
    enable(id, true);

  // Page-dependent file commands are only re-enabled when a page is active; without one they stay
  // disabled from the reset above.
  if (S.HasActivePage) {
    const bool filePage = S.IsFilePage();
    const bool overview = (S.PageKinds & DftSet(dftProjectOverview)) != 0;
    // SaveFile and RenameFileAs need both a saved project path and a named page; SaveFileAs works
    // on any file page.
    const bool named = filePage && S.ProjectHasPath && S.PageHasName;
    enable(faFile_SaveFile, named);
    enable(faFile_SaveFileAs, filePage);
    enable(faFile_RenameFileAs, named);
    enable(faFile_ImportFile, filePage);
    enable(faFile_ExportFileAs, filePage || (overview && S.PageCanExport));
    enable(faFile_Close, filePage);
  }
  // Close All looks at every open tab, not only the active one.
  enable(faFile_CloseAll, S.AnyFilePageOpen);

  // --- Edit ---
  const bool edit = S.Focus == TFocusedControlKind::fckEdit || S.Focus == TFocusedControlKind::fckMemo;
  const bool grid = S.Focus == TFocusedControlKind::fckGrid;
  const bool writable = edit && !S.ReadOnly;
  // Select All and the search commands are kept off inside the grid's cell editor, even when it
  // holds text.
  const bool searchable = edit && S.HasText && !S.CellEditor;
  const bool clipboardText =
      S.Clipboard == TClipboardContent::ccText || S.Clipboard == TClipboardContent::ccSeparatedText;
  enable(faEdit_Cut, writable && S.HasSelection);
  enable(faEdit_Copy, (edit && S.HasSelection) || grid);
  // A grid only takes separated text; plain text pastes only into a writable edit or memo.
  enable(faEdit_Paste,
         (writable && clipboardText) || (grid && S.Clipboard == TClipboardContent::ccSeparatedText));
  enable(faEdit_Delete, writable && S.HasSelection);
  enable(faEdit_SelectAll, searchable);
  enable(faEdit_Undo, writable && S.CanUndo);
  enable(faEdit_Search_FindOpen, searchable);
  enable(faEdit_Search_FindNext, searchable);
  enable(faEdit_Search_ReplaceOpen, searchable && !S.ReadOnly);
  const bool memo = S.Focus == TFocusedControlKind::fckMemo;
  enable(faEdit_Document_WordWrap, memo && !S.ReadOnly);
  // The word-wrap action is hidden but still follows the memo, so its enabled and checked values
  // stay current.
  out[faEdit_Document_WordWrap].Visible = false;
  out[faEdit_Document_WordWrap].Checked = memo && S.WordWrap;

  // --- Table and Data ---
  const bool sheet = S.IsTimeSheet();
  enable(faTable_AddRow, sheet);
  enable(faTable_InsertRow, sheet && S.CanInsertRow);
  enable(faTable_DeleteRow, sheet && S.CanDeleteRow);
  enable(faTable_MoveRowUp, sheet && S.CanMoveRowUp);
  enable(faTable_MoveRowDown, sheet && S.CanMoveRowDown);
  enable(faTable_OpenCellEditor, sheet && S.CanOpenCellEditor);
  enable(faTable_RangeSelect, sheet);
  out[faTable_RangeSelect].Checked = sheet && S.RangeSelect;
  enable(faData_FillComments, sheet);
  if (!S.FromOnIdle) {
    bool start = false, stop = false;
    // Outside a time sheet both clock actions stay disabled.
    if (sheet) ClockRule(S, start, stop);
    enable(faData_StartClock, start);
    enable(faData_StopClock, stop);
    enable(faData_CalculateData, sheet);
    enable(faData_MergeEntries, sheet);
  }

  // --- Tray: as the commands it stands for ---
  out[faTray_StartClock].Enabled = out[faData_StartClock].Enabled;
  out[faTray_StopClock].Enabled = out[faData_StopClock].Enabled;
  out[faTray_Exit].Enabled = out[faFile_Exit].Enabled;
  out[faTray_SaveProject].Enabled = out[faFile_SaveProject].Enabled;
  return out;
}

// The cell editor is tested first, so its control and the control inside it report ACellEditor
// even if they would also match one of the later classes.
TFocusedControlKind FocusedControl_Classify(QWidget* AControl, bool& ACellEditor) {
  ACellEditor = false;
  if (!AControl) return TFocusedControlKind::fckNone;
  // The cell editor, or the text field inside it that holds the focus.
  if (qobject_cast<TInplaceEdit*>(AControl) || qobject_cast<TInplaceEdit*>(AControl->parentWidget())) {
    ACellEditor = true;
    return TFocusedControlKind::fckEdit;
  }
  if (qobject_cast<TvrStringGrid*>(AControl)) return TFocusedControlKind::fckGrid;
  if (qobject_cast<QLineEdit*>(AControl)) return TFocusedControlKind::fckEdit;
  if (qobject_cast<QPlainTextEdit*>(AControl) || qobject_cast<QTextEdit*>(AControl))
    return TFocusedControlKind::fckMemo;
  return TFocusedControlKind::fckNone;
}

TFrontStateSnapshot FrontStateSnapshot_Build(const TFrontFlows& AFlows, QWidget* AActiveControl,
                                             bool AFromOnIdle) {
  TFrontStateSnapshot s;
  s.FromOnIdle = AFromOnIdle;
  s.ProjectHasPath = !AFlows.Project().ProjectPathName().empty();
  // The search starts at tab 1, so tab 0 is never counted, and it stops at the first tab that
  // holds a project file.
  for (Integer i = 1; i < AFlows.Tabs().Count() && !s.AnyFilePageOpen; ++i)
    s.AnyFilePageOpen = (AFlows.Tabs().Page(i)->DecendantFrameTypes() & DftSet(dftProjectFile)) != 0;

  if (TFrameAncestor* page = AFlows.ActiveContentFrame()) {
    s.HasActivePage = true;
    s.PageKinds = page->DecendantFrameTypes();
    s.ContentType = page->ProjectFileData().ContentType;
    s.PageHasName = !page->ProjectFileData().Name.empty();
    if (s.PageKinds & DftSet(dftProjectOverview)) s.PageCanExport = page->CanExportFrameContentData();
    // Grid and clock rules need both a time-sheet frame and a snapshot that classifies the page as
    // a time sheet.
    if (auto* sheet = dynamic_cast<TFrameTimeSheet*>(page); sheet && s.IsTimeSheet()) {
      TvrStringGrid& g = *sheet->sgTimeSheet();
      const Integer row = g.Row();
      s.CanInsertRow = g.VRX_CanInsertRow(row, true);
      s.CanDeleteRow = g.VRX_CanDeleteRow(row, true, true);
      // The grid itself judges the bounds of a move; from row 1, for example, it is asked about a
      // move to row 0.
      s.CanMoveRowUp = g.VRX_CanMoveRow(row, row - 1, true);
      s.CanMoveRowDown = g.VRX_CanMoveRow(row, row + 1, true);
      s.CanOpenCellEditor = sheet->CanOpenCelEditor();
      s.RangeSelect = g.HasOption(goRangeSelect) && g.HasOption(goRowSelect);
      // The clock is queried only outside the idle pass, matching the Data rules ConfigActions
      // leaves alone then.
      if (!AFromOnIdle) {
        TTimeSheetCore& core = sheet->Core();
        s.CanStartClockOnRow = core.CanStartClockOnRow();
        s.CanStopClockOnRow = core.CanStopClockOnRow();
        s.RunningRow = core.GetLastWorkSheetRowWhereTimeStartedButNotStopped();
        // LastActiveRow is read only in the case where ClockRule uses it: neither row flag set and
        // a row still running.
        if (!s.CanStartClockOnRow && !s.CanStopClockOnRow && s.RunningRow >= 0)
          s.LastActiveRow = core.GetLastWorkSheetActiveRowAndTrimAllCells();
      }
    }
  }

  s.Focus = FocusedControl_Classify(AActiveControl, s.CellEditor);
  // Text state comes only from the Qt text classes; a grid or any other control keeps the
  // snapshot's defaults.
  if (auto* line = qobject_cast<QLineEdit*>(AActiveControl)) {
    s.HasText = !line->text().isEmpty();
    s.HasSelection = line->hasSelectedText();
    s.ReadOnly = line->isReadOnly();
    s.CanUndo = line->isUndoAvailable();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(AActiveControl)) {
    s.HasText = !plain->document()->isEmpty();
    s.HasSelection = plain->textCursor().hasSelection();
    s.ReadOnly = plain->isReadOnly();
    s.CanUndo = plain->document()->isUndoAvailable();
    s.WordWrap = plain->lineWrapMode() != QPlainTextEdit::NoWrap;
  } else if (auto* rich = qobject_cast<QTextEdit*>(AActiveControl)) {
    s.HasText = !rich->document()->isEmpty();
    s.HasSelection = rich->textCursor().hasSelection();
    s.ReadOnly = rich->isReadOnly();
    s.CanUndo = rich->document()->isUndoAvailable();
    s.WordWrap = rich->lineWrapMode() != QTextEdit::NoWrap;
  }
  // The clipboard is only inspected when a known control has the focus, since every rule that
  // reads it also needs one.
  if (s.Focus != TFocusedControlKind::fckNone) s.Clipboard = Clipboard().ContentKind();
  return s;
}

// The lists whose actions ConfigActions may reset are detached, every set state is written, and
// they are reattached in exactly the reverse order. The Data list joins only outside the idle
// pass, as in ConfigActions.
void FrontActions_Apply(TFrontActions& AActions, const TFrontActionStates& AStates, bool AFromOnIdle) {
  using L = TFrontActionList;
  std::vector<L> detached = {L::falFile, L::falEdit, L::falTable, L::falTools};
  if (!AFromOnIdle) detached.push_back(L::falData);
  for (L list : detached) ActionsClients_Detach(AActions.List(list), *AActions.ClientsStore(list), true);
  for (const TFrontActionRow& row : FrontActionTable()) {
    TAction& action = AActions.Action(row.Id);
    const TFrontActionState& state = AStates[row.Id];
    // Each of the three fields is written only when ConfigActions set it.
    if (state.Enabled) action.SetEnabled(*state.Enabled);
    if (state.Visible) action.SetVisible(*state.Visible);
    if (state.Checked) action.SetChecked(*state.Checked);
  }
  std::vector<L> reattached = {L::falTools, L::falTable, L::falEdit, L::falFile};
  if (!AFromOnIdle) reattached.insert(reattached.begin(), L::falData);
  for (L list : reattached) ActionsClients_Reattach(AActions.List(list), AActions.ClientsStore(list), false);
}

}  // namespace hv
