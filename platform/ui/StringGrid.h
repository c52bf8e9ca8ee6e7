#pragma once
// The platform's string grid: a scrollable table of texts with fixed header rows and columns, a
// current cell, a rectangular selection, per-row and per-column sizes and one in-place editor.
//
// All data and logic live in plain members, so that everything but painting and editing works on a
// grid that is never shown. Descendants hook in through the protected virtual notifications
// (select-cell request, editor show test, edit style, edit-text change, key down, resize, enter,
// column moved, cell painting).

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/GapVector.h"
#include "platform/rtl/RtlTypes.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace hv {

HV_DECLARE_EXCEPTION(EInvalidGridOperation, Exception)

class TInplaceEdit;

enum TGridOption : uint32_t {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goEditing = 1u << 8,
  goTabs = 1u << 9,
  goRowSelect = 1u << 10,
  goAlwaysShowEditor = 1u << 11,
};
using TGridOptions = uint32_t;
inline constexpr TGridOptions DefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TEditStyle { esSimple = 0, esEllipsis = 1, esPickList = 2 };
enum class TBorderStyle { bsNone, bsSingle };

enum TGridDrawStateFlag : uint32_t { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = uint32_t;

// Inclusive cell rectangle; (-1, -1, -1, -1) is "no selection".
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

// The system colour roles the grid paints with, mapped onto the widget's palette.
enum class TSysColor {
  clBtnFace,
  clBtnText,
  clBtnShadow,
  clHighlight,
  clHighlightText,
  clCaptionText,
  clInactiveCaption,
  clInactiveCaptionText,
  clWindow,
  clWindowText,
  clInfoBk,
  clInfoText,
  clGridLine,
};
QColor SysColor(TSysColor role, const QPalette& palette);

class TStringGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using TSelectCellEvent = std::function<void(TStringGrid* Sender, int ACol, int ARow, bool& CanSelect)>;
  using TDrawCellEvent = std::function<void(TStringGrid* Sender, QPainter& ACanvas, int ACol, int ARow,
                                            const QRect& ARect, TGridDrawState AState)>;
  using TGridNotifyEvent = std::function<void(QObject* Sender)>;
  using TCellTestEvent = std::function<bool(TStringGrid* Sender, int ACol, int ARow)>;

  explicit TStringGrid(QWidget* parent = nullptr);
  ~TStringGrid() override;

  // --- cells -------------------------------------------------------------------------------
  // Reading outside the grid gives an empty text; writing outside it is ignored.
  const String& Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const String& AValue);
  void SetCells(int ACol, int ARow, String&& AValue);
  // Objects attached to cells (not owned).
  TObject* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, TObject* AObject);
  // A row's texts, one per column.
  std::vector<String> Rows(int ARow) const;
  void SetRows(int ARow, const std::vector<String>& ATexts);

  // --- dimensions --------------------------------------------------------------------------
  int ColCount() const { return FColCount; }
  virtual void SetColCount(int AValue);
  int RowCount() const { return int(FRows.size()); }
  void SetRowCount(int AValue);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int AValue);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int AValue);

  int ColWidths(int ACol) const;
  void SetColWidths(int ACol, int AWidth);
  int RowHeights(int ARow) const;
  void SetRowHeights(int ARow, int AHeight);
  int DefaultColWidth() const { return FDefaultColWidth; }
  // Both defaults reset every column or row to the new value.
  void SetDefaultColWidth(int AValue);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int AValue);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int AValue);

  // --- change counts -----------------------------------------------------------------------
  // Grow with every write of a cell text and every change of the rows and columns (counts,
  // fixed counts, order, inserts, deletes): equal counts mean the same cells. Work derived from
  // the cells (sizes, totals) compares them to know whether it is still current.
  uint64_t CellsGeneration() const { return FCellsGeneration; }
  // Grows with every change of a column width, a row height or their defaults.
  uint64_t SizesGeneration() const { return FSizesGeneration; }

  // --- current cell, selection, scrolling --------------------------------------------------
  int Col() const { return FCurrent.x(); }
  void SetCol(int AValue);
  int Row() const { return FCurrent.y(); }
  void SetRow(int AValue);
  TGridRect Selection() const;
  void SetSelection(const TGridRect& ARect);
  int TopRow() const { return FTopRow; }
  void SetTopRow(int AValue);
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int AValue);
  // Data rows (columns) that fit completely below (beside) the fixed ones from TopRow (LeftCol).
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // --- row and column moves ----------------------------------------------------------------
  virtual void MoveRow(int FromIndex, int ToIndex);
  virtual void MoveColumn(int FromIndex, int ToIndex);
  virtual void DeleteRow(int ARow);

  // --- appearance and behaviour ------------------------------------------------------------
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions AValue);
  bool HasOption(TGridOption AOption) const { return (FOptions & AOption) != 0; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool AValue) { FDefaultDrawing = AValue; }
  // The 3-D look: fixed cells painted as the style's header sections.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool AValue);
  bool UseRightToLeftAlignment() const;
  // With goTabs, Tab from the last cell Tab can reach (Shift+Tab from the first) leaves the grid
  // instead of going round to the other end.
  bool TabsLeaveAtEnds() const { return FTabsLeaveAtEnds; }
  void SetTabsLeaveAtEnds(bool AValue) { FTabsLeaveAtEnds = AValue; }

  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;
  TGridNotifyEvent OnEnter;
  // With goTabs, whether Tab stops at a data cell; every cell when not assigned.
  TCellTestEvent OnTabStop;
  // After the user ended an edit with Return, Enter or Tab, the typed text in its cell.
  TGridNotifyEvent OnEditorDone;

  // --- client area -------------------------------------------------------------------------
  // The area the cells are drawn in: the widget without its border and shown scroll bars.
  int ClientWidth() const;
  int ClientHeight() const;
  // Rectangle of a cell in client coordinates; empty when the cell is scrolled out of view.
  QRect CellRect(int ACol, int ARow) const;
  // The cell under a client point, or (-1, -1).
  QPoint MouseCoord(int X, int Y) const;
  // Scrolls as little as needed for the cell to show whole (where the view is large enough).
  void ScrollIntoView(int ACol, int ARow);

  // --- editor ------------------------------------------------------------------------------
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool AValue);
  void ShowEditor();
  void HideEditor();
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

  // --- creation from stored settings -------------------------------------------------------
  // Between BeginFormLoad and Loaded the grid is being created from stored settings.
  void BeginFormLoad() { FFormLoading = true; }
  virtual void Loaded();
  bool IsFormLoading() const { return FFormLoading; }

  // --- repainting --------------------------------------------------------------------------
  virtual void Invalidate();
  // Repaints what is invalid at once.
  virtual void UpdateNow();
  void InvalidateCell(int ACol, int ARow);
  void InvalidateRow(int ARow);
  // Defers the repaints of single cell writes until the outermost EndCellUpdate.
  void BeginCellUpdate() { ++FCellUpdateCount; }
  void EndCellUpdate();

  // Paints the border and the visible cells (fixed rows and columns and the cells from
  // TopRow/LeftCol) as the widget shows them, with the widget's top left corner at (X, Y). Rows
  // after ALastRow (when not negative) are left out.
  void PaintTo(QPainter& APainter, int X, int Y, int ALastRow = -1);

  // --- editor plumbing (called by the in-place editor) ----------------------------------------
  virtual String GetEditText(int ACol, int ARow);
  virtual void SetEditText(int ACol, int ARow, const String& AValue);
  virtual TEditStyle GetEditStyle(int ACol, int ARow);
  // A key the editor does not handle itself.
  void EditorKeyPressed(QKeyEvent* AEvent);
  void EditorCancelled();
  // The grid or its editor lost the focus: when it went to a widget outside the grid, the edit ends
  // (the cell keeps what was typed) and the editor closes.
  void FocusLeft();

 protected:
  // --- notifications for descendants ------------------------------------------------------
  // Asked before the current cell changes; the default asks OnSelectCell.
  virtual bool SelectCell(int ACol, int ARow);
  virtual bool CanEditShow();
  // Whether Tab and Shift+Tab stop at a data cell; the default asks OnTabStop.
  virtual bool IsTabStop(int ACol, int ARow);
  virtual TInplaceEdit* CreateEditor();
  // An edit of the current cell begins (the editor took the cell's text), and one was cancelled
  // (Escape; the cell has its text from before the edit back).
  virtual void EditBegun() {}
  virtual void EditCancelled() {}
  virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
  // The control changed size.
  virtual void Resize();
  // The grid received the focus.
  virtual void DoEnter();
  // After a column move: the default moves the cells, objects and widths along.
  virtual void ColumnMoved(int FromIndex, int ToIndex);
  virtual void DrawCell(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
  // Background, text colour and text of the default painting.
  void DrawCellDefault(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);

  // Inserts `ACount` empty rows (default height) before `AAt`; O(ACount) next to the last change.
  void InsertRows(int AAt, int ACount);
  // Reorders the cells (texts and objects) from column AFromCol on: row AFirstRow + i receives
  // those of row ASourceRows[i] (a permutation of AFirstRow .. AFirstRow + size - 1). Cells before
  // AFromCol and the row heights stay where they are.
  void PermuteRowCells(int AFirstRow, const std::vector<int>& ASourceRows, int AFromCol);
  // Moves the current cell; raises EInvalidGridOperation outside the grid.
  void FocusCell(int ACol, int ARow, bool AMoveAnchor);
  void UpdateEdit();

  // Qt plumbing.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void showEvent(QShowEvent* event) override;
  // With goTabs, Tab moves between cells instead of leaving the grid.
  bool focusNextPrevChild(bool next) override;

 private:
  struct TRowData {
    std::vector<String> cells;  // may be shorter than ColCount; missing cells are empty
    std::vector<TObject*> objects;
    int height = 0;
  };

  void PaintCells(QPainter& APainter, const QRect& AClient, int ALastRow);
  void DrawLines(QPainter& APainter, const QRect& ACell, bool AFixed, bool AVert, bool AHorz);
  void UpdateScrollBars();
  void SyncScrollBars();
  bool NeedVertBar(int AClientHeight) const;
  bool NeedHorzBar(int AClientWidth) const;
  int MaxTopRow(int AClientHeight) const;
  int MaxLeftCol(int AClientWidth) const;
  int FixedRowsHeight() const;
  int FixedColsWidth() const;
  void MoveCurrent(int ACol, int ARow, bool AMoveAnchor, bool AShow);
  // The next (previous) tab stop from the current cell, row by row; (-1, -1) when there is none.
  QPoint NextTabStop(bool AForward);
  void HideEdit();
  bool EditorShown() const;
  void CellWritten(int ACol, int ARow);
  String& CellRef(int ACol, int ARow);

  TGapVector<TRowData> FRows;
  uint64_t FCellsGeneration = 0;
  uint64_t FSizesGeneration = 0;
  std::vector<int> FColWidths;
  int FColCount = 0;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  int FGridLineWidth = 1;
  QPoint FCurrent{1, 1};
  QPoint FAnchor{1, 1};
  int FTopRow = 1;
  int FLeftCol = 1;
  TGridOptions FOptions = DefaultGridOptions;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  bool FDefaultDrawing = true;
  bool FCtl3D = true;
  bool FTabsLeaveAtEnds = false;
  bool FFormLoading = false;
  bool FEditorMode = false;
  TInplaceEdit* FInplaceEdit = nullptr;  // child widget, owned by Qt
  bool FTakingFocusFromEditor = false;
  int FInplaceCol = -1;
  int FInplaceRow = -1;
  int FCellUpdateCount = 0;
  bool FCellUpdatePending = false;
  bool FUpdatingScrollBars = false;
  bool FScrollSyncQueued = false;
  // Column sizing with the mouse.
  int FSizingCol = -1;
  int FSizingStartX = 0;
  int FSizingStartWidth = 0;
  bool FSelecting = false;
};

}  // namespace hv
