#pragma once
// What the main window's actions do, apart from the window: the file, edit, search and replace,
// table, data, print, tools and help commands over the page host and the project flows. The
// window gives the commands the control that edit commands act on and the few steps that need
// the window itself (closing, bringing it back); everything that waits for a person goes through
// the services (message boxes, file, find, print dialogs, clipboard, launcher), so tests drive
// every command without the window.

#include "app/front_flows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace hv {

class TFindDialog;
class TFrameTimeSheet;
class TReplaceDialog;
class TvrStringGrid;

class TFrontCommands {
 public:
  TFrontCommands(IPageHost& AHost, TFrontFlows& AFlows);
  ~TFrontCommands();
  TFrontCommands(const TFrontCommands&) = delete;
  TFrontCommands& operator=(const TFrontCommands&) = delete;

  // The control edit, search and replace commands act on (the logic active control): a text
  // field, memo, the grid's cell editor or a grid. The window sets it on every action refresh.
  QPointer<QWidget> ActiveControl;
  // Whether the main window is the active one; when it is not, the focus goes back to the
  // active control after an edit command.
  std::function<bool()> IsMainFormActive;
  // The window the find and replace dialogs belong to.
  QWidget* DialogParent = nullptr;

  // The steps that need the window: Exit (the tray icon hidden, then the window closed) and
  // bringing the window back from the task bar or tray.
  std::function<void()> OnExit;
  std::function<void()> OnBringUp;
  // Writes an error to the program log (printing goes on after a page failed).
  std::function<void(const Exception& E)> OnLogException;
  // The tray's clock commands save the project after them (TrayAutoStartStopSave).
  std::function<bool()> TrayAutoStartStopSave;

  // --- File ---
  void NewProject();
  void NewProjectLink();
  void NewNotes();
  void NewTimeSheet();
  void OpenProject();
  void SaveProject();
  void SaveProjectAs();
  void SaveFile();
  void SaveFileAs();
  void RenameFileAs();
  void ImportFile();
  void ExportFileAs();
  void CloseFile();
  void CloseAllFiles();
  void PrinterSetup();
  // Asks which pages (all, the selected tab, or a range of tab numbers from 1) and prints them
  // into one printer document, each from a new sheet, in tab order; a page that fails is logged,
  // the others print, and the failure is reported at the end. False when cancelled or a page failed.
  bool PrintPages();
  void Print() { PrintPages(); }
  void Exit();

  // --- Edit ---
  void Cut();
  void Copy();
  // A grid takes the clipboard's rows below its current row when the grid's separated-text
  // reader accepts them; a refused text is reported and leaves the grid as it was.
  void Paste();
  void Delete();
  void SelectAll();
  void Undo();
  void FindOpen();
  void FindNext();
  void ReplaceOpen();
  void ToggleWordWrap();
  // The find or replace dialog last opened, or nullptr.
  TFindDialog* CurrentSearchDialog() const { return FSearchReplace_CurrentDialog; }
  TFindDialog& FindDialog();
  TReplaceDialog& ReplaceDialog();

  // --- Table (the active time sheet at its current row) ---
  void AddRow();
  void InsertRow();
  void DeleteRow();
  void MoveRowUp();
  void MoveRowDown();
  void OpenCellEditor();
  void ToggleRangeSelect();

  // --- Data ---
  void StartClock() { StartClockFrom(false); }
  void StopClock() { StopClockFrom(false); }
  void CalculateData();
  void MergeEntries();
  void FillComments();

  // --- Tools ---
  void ProgramOptions();
  void ProjectOptions();
  void ProjectOptionsWork();
  void ProjectOptionsSheets();

  // --- Help ---
  void HelpReadme();
  void HelpLog();
  void HelpHelp();
  void HelpTips();
  void HelpUpdates();
  void HelpSendFeedback();
  void HelpVisitWebsite();
  void HelpVisitSocial();
  void HelpVisitProduct();
  void HelpVisitForums();
  void HelpAbout();

  // --- Tray ---
  void TrayBringUp();
  void TrayStartClock() { StartClockFrom(true); }
  void TrayStopClock() { StopClockFrom(true); }
  void TraySaveProject() { SaveProject(); }
  void TrayExit() { Exit(); }

  // The active page when it is a time sheet, else nullptr.
  TFrameTimeSheet* ActiveSheet() const;
  // The grid the active control belongs to, else nullptr.
  TvrStringGrid* ActiveGrid() const;

 private:
  void StartClockFrom(bool AFromTray);
  void StopClockFrom(bool AFromTray);
  // Runs AStep on the active sheet; the grid's changed flag is set when its binary form differs
  // afterwards and keeps its earlier value when it does not.
  void RunDetectingChange(const std::function<void(TFrameTimeSheet&)>& AStep);
  void AfterTableCommand();
  void AfterEditCommand();
  void OpenSearchDialog(TFindDialog& ADialog);
  void SearchDialogFind(TFindDialog& ADialog);
  void SearchDialogClose(TFindDialog& ADialog);
  QWidget* SearchTarget() const;

  IPageHost& FHost;
  TFrontFlows& FFlows;
  std::unique_ptr<TFindDialog> FFindDialog;
  std::unique_ptr<TReplaceDialog> FReplaceDialog;
  TFindDialog* FSearchReplace_CurrentDialog = nullptr;
  bool FSearchReplace_CanTryAgain = false;
};

}  // namespace hv
