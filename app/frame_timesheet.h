#pragma once
// The time-sheet page: the sheet's grid filling the page, backed by one ".gtx" file of the
// project's data folder. The sheet itself (columns, totals, rows, file) is the core's; the page
// adds the title, the dialogs, the grid's event handlers and showing the project's columns.

#include "app/frame_ancestor.h"
#include "app/status_panels.h"
#include "app/timesheet_core.h"

#include <memory>

namespace hv {

class TvrStringGrid;

class TFrameTimeSheet : public TFrameAncestor {
  Q_OBJECT

 public:
  TFrameTimeSheet(IPageHost& AHost, QWidget* AOwner);
  ~TFrameTimeSheet() override;

  TvrStringGrid* sgTimeSheet() const { return FGrid; }
  TTimeSheetCore& Core() { return *FCore; }
  TSumTotalsSheet& WS_SumTotalsSheet() { return FCore->WS_SumTotalsSheet(); }
  // The number of the last unsaved time sheet titled; grows for the whole run.
  static Integer& UnsavedTitleCounter();

  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;
  void UpdateFrameMetaData() override;
  void LoadFrameContentData() override;
  bool SaveFrameContentData() override;
  // Replaces the sheet by the chosen file: ".txt", ".csv", ".ssv" and ".tsv" as separated text,
  // anything else as grid XML read by that text's own file version. The sheet keeps its eleven
  // columns, is recalculated quietly and counts as changed. A file that cannot be read is
  // reported and leaves the sheet as it was (false).
  bool ImportFrameContentData() override;
  // Writes the sheet as separated text (".csv", ".txt", ".ssv", ".tsv"), an HTML table with its
  // caption row (".htm", ".html") or grid XML (".xml" and any other name), without the sheet
  // file's trailer or twin; the changed mark stays. A failed write is reported (false).
  bool ExportFrameContentData() override;
  void UpdateShow() override;
  void UpdateProjectLoaded() override;
  // The seven panels of TimeSheet_AddStatusPanels, fitted to the bar's width; cells changed since
  // the last calculation are calculated quietly first.
  void UpdateStatusBarPart(TvrStatusBar& AStatusBar) override;
  // Prints the recalculated grid, then the days, hours, average and money panels below it.
  void PrintFrame() override;
  // What the panels show besides the totals: the selection, the shown columns, the money words.
  TTimeSheetStatusView StatusView() const;

  bool CanOpenCelEditor() const { return FCore->CanOpenCelEditor(); }
  // Edits the selected cell in the comment editor; OK stores the text and resizes the row.
  void OpenCellEditor();

  // --- grid handlers -----------------------------------------------------------------------
  void sgTimeSheetSelectCell(Integer ACol, Integer ARow, bool& CanSelect);
  void sgTimeSheetAfterSelectCell();
  // A right press selects the data cell under AClientPos and opens the sheet menu at AScreenPos.
  void sgTimeSheetMouseDown(Qt::MouseButton AButton, const QPoint& AClientPos, const QPoint& AScreenPos);
  // The menu key, Shift+F10 or the system's keyboard request open the sheet menu at the current
  // cell, brought into view.
  void PopupSheetMenuAtCurrentCell();
  String sgTimeSheetColumnsDateGetAutoWidth(Integer AGridColumnIdx);
  String sgTimeSheetColumnsStartEndOnGetAutoWidth(Integer AGridColumnIdx);

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // Keys typed as a sheet first appears go to its current cell.
  QWidget* FirstFocusControl() const override;

 private:
  TvrStringGrid* FGrid;
  std::unique_ptr<TTimeSheetCore> FCore;
};

}  // namespace hv
