#pragma once
// The time-sheet page: the sheet's grid filling the page, backed by one ".gtx" file of the
// project's data folder. The sheet itself (columns, totals, rows, file) is the core's; the page
// adds the title, the dialogs, the grid's event handlers and showing the project's columns.

#include "app/frame_ancestor.h"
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
  void UpdateShow() override;
  void UpdateProjectLoaded() override;

  bool CanOpenCelEditor() const { return FCore->CanOpenCelEditor(); }
  // Edits the selected cell in the comment editor; OK stores the text and resizes the row.
  void OpenCellEditor();

  // --- grid handlers -----------------------------------------------------------------------
  void sgTimeSheetSelectCell(Integer ACol, Integer ARow, bool& CanSelect);
  void sgTimeSheetAfterSelectCell();
  // A right press selects the data cell under AClientPos and opens the sheet menu at AScreenPos.
  void sgTimeSheetMouseDown(Qt::MouseButton AButton, const QPoint& AClientPos, const QPoint& AScreenPos);
  String sgTimeSheetColumnsDateGetAutoWidth(Integer AGridColumnIdx);
  String sgTimeSheetColumnsStartEndOnGetAutoWidth(Integer AGridColumnIdx);

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  TvrStringGrid* FGrid;
  std::unique_ptr<TTimeSheetCore> FCore;
};

}  // namespace hv
