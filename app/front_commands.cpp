/*
 * TFrontCommands carries out the main window's commands, one handler per action. File commands
 * mostly forward to TFrontFlows, edit and search commands act on the control kept in
 * ActiveControl, and table and data commands act on the grid of the active time sheet. Most
 * handlers that change content then ask the host to refresh the action states and the status bar.
 * Printing puts all chosen open pages into one shared print document and reports failed pages in
 * one box. The find and replace dialogs are created on first use and share two members: the dialog
 * last used and whether Find next may search again without reopening it.
 */
#include "app/front_commands.h"

#include "app/frame_overview.h"
#include "app/frame_timesheet.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_clock.h"
#include "app/timesheet_messages.h"
#include "base/UvrStreams.h"
#include "base/UvrSysExceptions.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrActions.h"
#include "gui/controls/UvrSysPrinters.h"
#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/UvrOpenExternal.h"
#include "gui/windows/C_FORMvrCheckHelp.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FindReplaceDialog.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace hv {

namespace {

// The pages of the project options dialog the Tools menu opens it on.
constexpr Integer kProjectOptionsPageWork = 1;
constexpr Integer kProjectOptionsPageSheets = 2;

// Key of the program text that heads the failure box; the titles of the failed pages follow it,
// one per line.
constexpr StringView kPrintPagesFailed = u"PrintPagesFailed";
// The find and replace dialogs' own captions.
constexpr StringView kSectFindReplace = u"__FrontMain_FindReplace";

// A text field or multi-line text control (the grid's cell editor included).
bool IsTextControl(QWidget* AControl) {
  // qobject_cast gives null for a null widget, so a missing control counts as no text control. A
  // grid is none of these types, so the plain edit commands skip it.
  return qobject_cast<QLineEdit*>(AControl) || qobject_cast<QPlainTextEdit*>(AControl) ||
         qobject_cast<QTextEdit*>(AControl);
}

// The first shown column that takes typing (a computed column shown before it takes none); the
// first shown column when none does, -1 when none is shown.
Integer FirstTypedCol(TvrStringGrid& AGrid) {
  TvrCollectionGridColumns& cols = AGrid.VRX_Columns();
  // Columns are scanned by index: with column 0 hidden, 1 shown but read-only and 2 shown and
  // typed, the result is 2.
  for (Integer c = 0; c < AGrid.ColCount(); ++c)
    if (cols.GetItem(c)->Visible && !cols.GetItem(c)->IsReadOnly) return c;
  // No shown column takes typing, so the first shown one is used, found through its visible index
  // 0.
  return AGrid.VRX_GetColIdxFromVisibleIdx(0);
}

// A page on paper begins with its name and the project's (an overview page also names the tab it
// prints), and its sheets of paper are numbered within its printout: a stack of them says which
// page each sheet belongs to and whether any is missing.
TPrintedPageFrame PrintedPageFrame(TFrameAncestor& APage, const TProjectOptions& AProject) {
  String title = APage.RepresentGUI().ShownTitle;
  // Only overview pages add the tab they print, giving "<page title> - <tab caption>".
  if (const auto* overview = dynamic_cast<const TFrameOverview*>(&APage))
    title += u" - " + overview->ActiveTabCaption();
  const String project =
      AProject.ProjectPathName().empty() ? ProgramText(u"NewProjectSL") : AProject.ProjectShownTitle();
  TPrintedPageFrame frame;
  frame.Heading = {title, ProgramText(u"PrintedProject") + u" " + project};
  // The foot names the page too: a sheet of paper past the first still tells whose it is.
  frame.Foot = [title](Integer ANumber, Integer ACount) {
    return title + u" - " +
           ProgramText(u"PrintedPage",
                       {{u"dynPageNumber", IntToStr(ANumber)}, {u"dynPageCount", IntToStr(ACount)}});
  };
  return frame;
}

}  // namespace

// Only references are kept, so the host and the flows must outlive the commands.
TFrontCommands::TFrontCommands(IPageHost& AHost, TFrontFlows& AFlows) : FHost(AHost), FFlows(AFlows) {}

TFrontCommands::~TFrontCommands() = default;

TFrameTimeSheet* TFrontCommands::ActiveSheet() const {
  // Null when no content frame is active or the active one is not a time sheet; the table and data
  // commands then do nothing.
  return dynamic_cast<TFrameTimeSheet*>(FFlows.ActiveContentFrame());
}

TvrStringGrid* TFrontCommands::ActiveGrid() const {
  // Null when the control kept in ActiveControl is not a grid, which sends Copy and Paste to their
  // text-control branch.
  return qobject_cast<TvrStringGrid*>(ActiveControl.data());
}

// --- File -----------------------------------------------------------------------------------

void TFrontCommands::NewProject() { FFlows.NewProject(); }
void TFrontCommands::NewProjectLink() { FFlows.NewProjectLink(); }
void TFrontCommands::NewNotes() { FFlows.NewNotes(); }
void TFrontCommands::NewTimeSheet() { FFlows.NewTimeSheet(); }
void TFrontCommands::OpenProject() { FFlows.OpenProject(); }
void TFrontCommands::SaveProject() { FFlows.SaveProject(); }
void TFrontCommands::SaveProjectAs() { FFlows.SaveProjectAs(); }
void TFrontCommands::SaveFile() { FFlows.SaveFile(); }
void TFrontCommands::SaveFileAs() { FFlows.SaveFileAs(); }
void TFrontCommands::RenameFileAs() { FFlows.RenameFileAs(); }
void TFrontCommands::CloseFile() { FFlows.CloseFilePages(false); }
void TFrontCommands::CloseAllFiles() { FFlows.CloseFilePages(true); }

void TFrontCommands::ImportFile() {
  // Importing changes the page, so the actions and status bar are refreshed; exporting below
  // leaves the page as it is and refreshes nothing.
  if (TFrameAncestor* page = FFlows.ActiveContentFrame()) {
    page->ImportFrameContentData();
    FHost.ConfigActions(false);
    FHost.UpdateStatusBar();
  }
}

void TFrontCommands::ExportFileAs() {
  if (TFrameAncestor* page = FFlows.ActiveContentFrame()) page->ExportFrameContentData();
}

void TFrontCommands::PrinterSetup() { PrintDialogPresenter().ExecutePrinterSetup(); }

// Returns false when no page is open, the dialog is cancelled or any chosen page failed; true only
// when every chosen page printed.
bool TFrontCommands::PrintPages() {
  const TvrDynFrameAncestorArray pages = FFlows.ExtractAllOpenFramesArr();
  if (pages.empty()) return false;
  const Integer count = Integer(pages.size());
  TPrintDialogRequest request;
  request.MinPage = 1;
  request.MaxPage = count;
  // Page numbers are offered only when there is more than one page to choose from.
  request.PageNumbers = count > 1;
  // The dialog opens on the selection, which stands for the active tab's page.
  request.Range = TPrintRange::prSelection;
  const std::optional<TPrintDialogAnswer> answer = PrintDialogPresenter().ExecutePrint(request);
  if (!answer) return false;
  Integer first = 0, last = count - 1;
  switch (answer->Range) {
    case TPrintRange::prAllPages:
      break;
    case TPrintRange::prSelection:
      // The tab index is clamped into the page range, so an index of -1 prints page 0.
      first = last = std::clamp(FFlows.Tabs().TabIndex(), 0, count - 1);
      break;
    case TPrintRange::prPageNums:
      // Page numbers are tab numbers + 1; a range outside the tabs prints what lies inside.
      first = std::max(answer->FromPage, 1) - 1;
      // With 3 open pages and a request for pages 2 to 9, first is 1 and last is 2, so the second
      // and third pages print.
      last = std::min(answer->ToPage, count) - 1;
      break;
  }
  // One flag per open page, indexed like pages, so failures from any step can be reported by title
  // at the end.
  std::vector<bool> failed(pages.size(), false);
  String reasons;
  // Each failure goes to the log when a handler is set and its message is collected into the
  // reasons shown in the box.
  const auto told = [&](const Exception& E) {
    if (OnLogException) OnLogException(E);
    Failure_AddReason(reasons, E.Message());
  };
  {
    // One document for the whole command, each page from a new sheet: printed to a file, every
    // page lands in that one file.
    TSharedPrintDoc document;
    // Every chosen page failed; the printer's reason, when it gives one, goes to the log and the box.
    const auto allFailed = [&](const String& AText) {
      const String& why = Printer().LastError();
      told(EvrOperationNotPossible(why.empty() ? AText : AText + u": " + why));
      // All pages of the chosen range are marked, including those whose printing raised nothing.
      std::fill(failed.begin() + first, failed.begin() + last + 1, true);
    };
    if (!document.Started()) {
      allFailed(u"The printer could not start a print job");
    } else {
      for (Integer i = first; i <= last; ++i) {
        try {
          TFrameAncestor& page = *pages[size_t(i)];
          // A page that throws is marked and reported, and the loop goes on with the next page.
          Printer_PrintFramed(PrintedPageFrame(page, FHost.ProjectOptions()), [&page] { page.PrintFrame(); });
        } catch (const Exception& E) {
          told(E);
          failed[size_t(i)] = true;
        }
      }
      // A document that did not reach its printer or file whole holds none of the pages.
      if (!document.End()) allFailed(u"The printout could not be finished");
    }
  }
  // A sheet is calculated for its printout: the status bar shows the totals it printed.
  FHost.UpdateStatusBar();
  // Each failed page's title is added on its own line, in tab order, under the failure heading.
  String titles;
  for (size_t i = 0; i < pages.size(); ++i)
    if (failed[i]) titles += u"\r\n" + pages[i]->RepresentGUI().ShownTitle;
  if (titles.empty()) return true;
  // The box joins the heading, the titles and the collected reasons.
  TimeSheetMsgShow(Failure_Text(ProgramText(kPrintPagesFailed) + titles, reasons), mtError);
  return false;
}

void TFrontCommands::Exit() {
  // Without an OnExit handler the command does nothing.
  if (OnExit) OnExit();
}

// --- Edit -----------------------------------------------------------------------------------

void TFrontCommands::AfterEditCommand() {
  // Focus goes back to the edited control only when a main-form check is set and reports the main
  // form inactive; without the check focus stays where it is.
  if (ActiveControl && IsMainFormActive && !IsMainFormActive()) ActiveControl->setFocus();
}

void TFrontCommands::Cut() {
  if (!IsTextControl(ActiveControl)) return;
  EditCmd_Cut(nullptr, ActiveControl);
  AfterEditCommand();
}

void TFrontCommands::Copy() {
  if (TvrStringGrid* grid = ActiveGrid()) {
    const TGridRect sel = grid->Selection();
    String text;
    // Only the selection's top and bottom rows are passed, so a selection over rows 3 to 5 copies
    // those three rows as comma-separated text.
    grid->VRX_SaveToCSVStr(text, u",", sel.Top, sel.Bottom);
    Clipboard().SetText(text);
  } else if (IsTextControl(ActiveControl)) {
    EditCmd_Copy(nullptr, ActiveControl);
  } else {
    // Neither a grid nor a text control: nothing is copied and focus is left alone.
    return;
  }
  AfterEditCommand();
}

void TFrontCommands::Paste() {
  if (TvrStringGrid* grid = ActiveGrid()) {
    // The row count before the paste gives the number of rows the paste added.
    const Integer rowsBefore = grid->RowCount();
    // A sheet whose only row is empty, as a new sheet is, takes the pasted rows in that row's place.
    const bool onlyRowEmpty =
        rowsBefore == grid->FixedRows() + 1 &&
        grid->VRX_IsRowEmpty(grid->FixedRows(), true,
                             TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmptyWhenTrimmed);
    try {
      grid->VRX_InsertFromCSVStr(Clipboard().Text());
    } catch (const Exception& E) {
      // The reader checks the whole text before it touches a row.
      TimeSheetMsgShow(E.Message(), mtError);
      return;
    }
    const Integer added = grid->RowCount() - rowsBefore;
    // The rows arrive below the current row; a comment of several lines shows whole.
    Integer first = grid->Row() + 1;
    if (onlyRowEmpty && added > 0) {
      // Example: one fixed row, an empty row 1 as current, three rows pasted into rows 2 to 4;
      // deleting row 1 moves them to rows 1 to 3, and first follows.
      grid->VRX_DeleteRow(grid->FixedRows());
      first = grid->FixedRows();
    }
    // Each new row's height is set from its content.
    for (Integer r = first; r < first + added; ++r) grid->VRX_ResizeRows(r);
    FHost.ConfigActions(false);
    FHost.UpdateStatusBar();
    // Returning here keeps the text-control paste below from running on the grid.
    return;
  }
  if (!IsTextControl(ActiveControl)) return;
  EditCmd_Paste(nullptr, ActiveControl);
  AfterEditCommand();
}

void TFrontCommands::Delete() {
  if (!IsTextControl(ActiveControl)) return;
  EditCmd_Delete(nullptr, ActiveControl);
  AfterEditCommand();
}

void TFrontCommands::SelectAll() {
  if (!IsTextControl(ActiveControl)) return;
  EditCmd_SelectAll(nullptr, ActiveControl);
  AfterEditCommand();
}

void TFrontCommands::Undo() {
  if (!IsTextControl(ActiveControl)) return;
  EditCmd_Undo(nullptr, ActiveControl);
  AfterEditCommand();
}

void TFrontCommands::ToggleWordWrap() {
  auto* memo = qobject_cast<QPlainTextEdit*>(ActiveControl.data());
  if (!memo || memo->isReadOnly()) return;
  // wrap is true when wrapping is off now, so each call flips the mode.
  const bool wrap = memo->lineWrapMode() == QPlainTextEdit::NoWrap;
  memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  if (auto* own = qobject_cast<TvrMemo*>(memo)) {
    // Automatic scroll bars are turned off before the style is set: wrapped text gets only a
    // vertical bar, unwrapped text both.
    own->SetAutoScrollBars(false);
    own->SetScrollBars(wrap ? TScrollStyle::ssVertical : TScrollStyle::ssBoth);
  }
  // The actions are refreshed so the word-wrap command can show the new state.
  FHost.ConfigActions(false);
}

// --- Search and replace ---------------------------------------------------------------------

TFindDialog& TFrontCommands::FindDialog() {
  // Built once and kept; its find and close events come back to this object, and later opens reuse
  // it.
  if (!FFindDialog) {
    FFindDialog = std::make_unique<TFindDialog>(DialogParent);
    FFindDialog->OnFind = [this](TFindDialog& D) { SearchDialogFind(D); };
    FFindDialog->OnClose = [this](TFindDialog& D) { SearchDialogClose(D); };
    FindDialog_TranslateTexts(*FFindDialog, String(kTransFileProgram), String(kSectFindReplace), true);
  }
  return *FFindDialog;
}

TReplaceDialog& TFrontCommands::ReplaceDialog() {
  if (!FReplaceDialog) {
    FReplaceDialog = std::make_unique<TReplaceDialog>(DialogParent);
    FReplaceDialog->OnFind = [this](TFindDialog& D) { SearchDialogFind(D); };
    FReplaceDialog->OnClose = [this](TFindDialog& D) { SearchDialogClose(D); };
    FReplaceDialog->OnReplace = [this](TReplaceDialog& D) {
      // Replacing works only on a text control; afterwards Find next opens a dialog instead of
      // searching again.
      if (QWidget* target = SearchTarget()) Edit_Replace(target, D, ReplaceDialog_AskReplace);
      FSearchReplace_CanTryAgain = false;
    };
    FindDialog_TranslateTexts(*FReplaceDialog, String(kTransFileProgram), String(kSectFindReplace), true);
  }
  return *FReplaceDialog;
}

QWidget* TFrontCommands::SearchTarget() const {
  // Only text controls are searched; with a grid or nothing focused, the search handlers do
  // nothing.
  QWidget* control = ActiveControl;
  return IsTextControl(control) ? control : nullptr;
}

void TFrontCommands::OpenSearchDialog(TFindDialog& ADialog) {
  TFindDialog* other = FSearchReplace_CurrentDialog;
  // Only one of the two dialogs stays open: the other is closed, and its find text carries over,
  // so switching from Find to Replace keeps the searched text.
  if (other && other != &ADialog) {
    ADialog.SetFindText(other->FindText());
    other->CloseDialog();
  }
  FSearchReplace_CurrentDialog = &ADialog;
  // The language may have changed since the dialog was last shown.
  FindDialog_TranslateTexts(ADialog, String(kTransFileProgram), String(kSectFindReplace), false);
  ADialog.Execute();
}

void TFrontCommands::FindOpen() { OpenSearchDialog(FindDialog()); }

void TFrontCommands::ReplaceOpen() { OpenSearchDialog(ReplaceDialog()); }

void TFrontCommands::FindNext() {
  // Find next repeats the last search only while the flag allows it and a dialog is remembered;
  // otherwise the Find dialog opens, even when Replace was used last.
  if (FSearchReplace_CanTryAgain && FSearchReplace_CurrentDialog)
    SearchDialogFind(*FSearchReplace_CurrentDialog);
  else
    FindOpen();
}

void TFrontCommands::SearchDialogFind(TFindDialog& ADialog) {
  QWidget* target = SearchTarget();
  if (!target) return;
  // Nothing is searched when the focused control is not a text control; the search and its
  // continue question use FindDialog_AskContinue.
  Edit_FindNext(target, ADialog, FSearchReplace_CanTryAgain, FindDialog_AskContinue);
}

void TFrontCommands::SearchDialogClose(TFindDialog& ADialog) {
  // Find next goes on with a closed dialog while its last search found something.
  if (FSearchReplace_CurrentDialog == &ADialog && !FSearchReplace_CanTryAgain)
    FSearchReplace_CurrentDialog = nullptr;
}

// --- Table ----------------------------------------------------------------------------------

void TFrontCommands::AfterTableCommand() {
  // Shared by the table and data commands, which change rows, totals and what the actions can do.
  FHost.ConfigActions(false);
  FHost.UpdateStatusBar();
}

void TFrontCommands::AddRow() {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  // The row is added below the active selected row; when the grid shows no column, the selection
  // stays where it was.
  sheet->Core().AddRowAfterActiveSelectedRow();
  // What is typed next goes into the new row, not over a cell of the row it was added below.
  if (const Integer col = FirstTypedCol(grid); col >= 0) grid.VRX_SelectCellEx(col, grid.Row() + 1);
  AfterTableCommand();
}

void TFrontCommands::InsertRow() {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  // The grid's own check decides; when it refuses, nothing changes and nothing is refreshed.
  if (!grid.VRX_CanInsertRow(grid.Row(), true)) return;
  // The new row takes the current row's place and becomes the current one.
  grid.VRX_InsertRow(grid.Row(), false);
  AfterTableCommand();
}

void TFrontCommands::DeleteRow() {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  // When the grid refuses the delete, the row stays and nothing is refreshed.
  if (!grid.VRX_CanDeleteRow(grid.Row(), true, true)) return;
  grid.VRX_DeleteRow(grid.Row());
  AfterTableCommand();
}

void TFrontCommands::MoveRowUp() {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  const Integer row = grid.Row();
  if (!grid.VRX_CanMoveRow(row, row - 1, true)) return;
  // The current row follows the moved row: row 5 moved up becomes row 4 and stays current.
  grid.VRX_MoveRow(row, row - 1);
  grid.SetRow(row - 1);
  AfterTableCommand();
}

void TFrontCommands::MoveRowDown() {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  const Integer row = grid.Row();
  if (!grid.VRX_CanMoveRow(row, row + 1, true)) return;
  // Mirror of MoveRowUp: row 5 moved down becomes row 6 and stays current.
  grid.VRX_MoveRow(row, row + 1);
  grid.SetRow(row + 1);
  AfterTableCommand();
}

void TFrontCommands::OpenCellEditor() {
  // The editor opens only on a time sheet whose check allows it.
  if (TFrameTimeSheet* sheet = ActiveSheet(); sheet && sheet->CanOpenCelEditor()) sheet->OpenCellEditor();
}

void TFrontCommands::ToggleRangeSelect() {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  constexpr TGridOptions kRange = goRangeSelect | goRowSelect;
  // Range and row selection are switched together; when only one of them is on, the call turns
  // both on.
  if ((grid.Options() & kRange) != kRange) {
    grid.SetOptions(grid.Options() | kRange);
  } else {
    const TGridRect sel = grid.Selection();
    grid.SetOptions(grid.Options() & ~kRange);
    // Switching off collapses the selection to its top-left cell, so a selection over columns 1 to
    // 4 and rows 3 to 6 becomes the single cell at column 1, row 3.
    grid.SetSelection(TGridRect{sel.Left, sel.Top, sel.Left, sel.Top});
  }
  FHost.ConfigActions(false);
}

// --- Data -----------------------------------------------------------------------------------

void TFrontCommands::RunDetectingChange(const std::function<void(TFrameTimeSheet&)>& AStep) {
  // Without an active sheet the step is skipped, though the callers still refresh afterwards.
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  const bool changedBefore = grid.VRX_GridChanged;
  TMemoryStream before, after;
  grid.VRX_SaveToStream(before);
  AStep(*sheet);
  grid.VRX_SaveToStream(after);
  // The grid is saved to a stream before and after the step; equal streams keep the earlier
  // changed flag, so a step that alters nothing does not mark the sheet changed, while any
  // difference sets it.
  grid.VRX_GridChanged = MemStreamsAreEqual(before, after) ? changedBefore : true;
}

void TFrontCommands::CalculateData() {
  RunDetectingChange([](TFrameTimeSheet& S) { hv::CalculateData(S.Core(), true, true); });
  AfterTableCommand();
}

void TFrontCommands::MergeEntries() {
  RunDetectingChange([](TFrameTimeSheet& S) { hv::MergeEntries(S.Core()); });
  AfterTableCommand();
}

void TFrontCommands::FillComments() {
  RunDetectingChange([](TFrameTimeSheet& S) { hv::FillComments(S.Core()); });
  AfterTableCommand();
}

void TFrontCommands::StartClockFrom(bool AFromTray) {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  hv::StartClock(sheet->Core());
  // A quiet save happens only for the tray command, and only when the tray save option is set and
  // reports true.
  if (AFromTray && TrayAutoStartStopSave && TrayAutoStartStopSave()) FFlows.SaveProjectQuiet();
  AfterTableCommand();
}

void TFrontCommands::StopClockFrom(bool AFromTray) {
  TFrameTimeSheet* sheet = ActiveSheet();
  if (!sheet) return;
  hv::StopClock(sheet->Core());
  // The sheet is calculated right after the clock stops, so a tray save below stores the
  // calculated data.
  hv::CalculateData(sheet->Core(), false, false);
  if (AFromTray && TrayAutoStartStopSave && TrayAutoStartStopSave()) FFlows.SaveProjectQuiet();
  AfterTableCommand();
}

// --- Tools ----------------------------------------------------------------------------------

void TFrontCommands::ProgramOptions() {
  if (TModuleShared* module = ModuleShared()) module->ShowProgramOptions();
}

void TFrontCommands::ProjectOptions() {
  // -1 names no page, unlike the Work and Sheets pages used by the two commands below.
  if (TModuleShared* module = ModuleShared()) module->ShowProjectOptions(-1);
}

void TFrontCommands::ProjectOptionsWork() {
  if (TModuleShared* module = ModuleShared()) module->ShowProjectOptions(kProjectOptionsPageWork);
}

void TFrontCommands::ProjectOptionsSheets() {
  if (TModuleShared* module = ModuleShared()) module->ShowProjectOptions(kProjectOptionsPageSheets);
}

// --- Help -----------------------------------------------------------------------------------

void TFrontCommands::HelpReadme() { OpenExternalDocument_Told(AppPath + u"readme.txt"); }

// Opens the program's log file in the external viewer.
void TFrontCommands::HelpLog() { OpenExternalDocument_Told(ProgramLogFileName()); }

// The help that ships beside the program, in the help viewer; the online help where none ships.
void TFrontCommands::HelpHelp() {
  TModuleShared* module = ModuleShared();
  if (!module) return;
  // CheckHelp_StartPage gives the path of the help start page under AppPath; the help viewer opens
  // only when that file exists.
  if (FileExists(CheckHelp_StartPage(AppPath)))
    module->CreateFormCheckHelp_AfterAppRun();
  else
    OpenExternalURL_Told(module->GetHelpURL());
}

void TFrontCommands::HelpTips() {
  if (TModuleShared* module = ModuleShared()) module->CreateFormTipOfDay_AfterAppRun();
}

void TFrontCommands::HelpUpdates() {
  if (TModuleShared* module = ModuleShared()) module->CreateFormCheckUpdates_AfterAppRun();
}

void TFrontCommands::HelpSendFeedback() {
  if (TModuleShared* module = ModuleShared()) OpenExternalURL_Told(module->GetFeedbackURL());
}

void TFrontCommands::HelpVisitWebsite() {
  // The root URL already ends with a slash, so the paths below are appended directly.
  if (TModuleShared* module = ModuleShared()) OpenExternalURL_Told(module->GetRootURL_Slashed());
}

void TFrontCommands::HelpVisitSocial() {
  if (TModuleShared* module = ModuleShared())
    OpenExternalURL_Told(module->GetRootURL_Slashed() + u"share-timesheets");
}

void TFrontCommands::HelpVisitProduct() {
  if (TModuleShared* module = ModuleShared())
    OpenExternalURL_Told(module->GetRootURL_Slashed() + u"products/timesheets/");
}

void TFrontCommands::HelpVisitForums() {
  if (TModuleShared* module = ModuleShared()) OpenExternalURL_Told(module->GetForumsURL());
}

void TFrontCommands::HelpAbout() {
  if (TModuleShared* module = ModuleShared()) module->CreateFormAbout_AfterAppRun();
}

// --- Tray -----------------------------------------------------------------------------------

void TFrontCommands::TrayBringUp() {
  // Without an OnBringUp handler the tray command does nothing.
  if (OnBringUp) OnBringUp();
}

}  // namespace hv
