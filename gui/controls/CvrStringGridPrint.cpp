// Sorting the data rows by the owner's comparison, and printing the grid over pages.

#include "gui/controls/CvrStringGrid.h"

#include "base/UvrSysExceptions.h"
#include "gui/controls/CvrStringGridInternal.h"
#include "gui/controls/UvrGraphics.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SortOrder.h"

#include <algorithm>

namespace hv {

// --- sorting -------------------------------------------------------------------------------

bool TvrStringGrid::VRX_SortEditCells(TvrGridSortBasedOn AGridSortBasedOn) {
  TDoSpecBracket bracket(*this);
  FLastSortOK = true;
  if (AGridSortBasedOn != TvrGridSortBasedOn::gsboRows)
    RaiseErrorClassWithMsg(EvrParamWrong::StaticClass(), u"Rows are the only sort basis");
  FCurrentSortHandler = VRX_OnSortRowsCompare;
  TScopeExit clear{[this] { FCurrentSortHandler = nullptr; }};

  // Once stopped, every comparison answers "equal" without asking, so the sort ends quickly.
  auto compare = [this](Integer a, Integer b) -> Integer {
    if (!FLastSortOK) return 0;
    if (!FCurrentSortHandler) {
      FLastSortOK = false;
      return 0;
    }
    bool stop = false;
    const Integer r = FCurrentSortHandler(this, a, b, stop);
    if (stop) {
      FLastSortOK = false;
      return 0;
    }
    return r;
  };
  // The owner's comparison need not be a strict order (cells that do not parse, a random answer).
  const std::vector<Integer> order =
      StableSortOrder(FixedRows(), RowCount() - FixedRows(), [&](Integer a, Integer b) { return compare(a, b) < 0; });
  if (FLastSortOK) {
    PermuteRowCells(FixedRows(), order, FixedCols());
    VRX_GridChanged = true;
  }
  return FLastSortOK;
}

// --- printing ------------------------------------------------------------------------------

void TvrStringGrid::VRX_PrintGridInDoc() {
  TPrinter& prn = Printer();
  if (!prn.Printing()) return;
  TPrinterCanvas& canvas = prn.Canvas();
  QPoint dpi;
  Printer_GetDPI(dpi);
  const int screenX = logicalDpiX(), screenY = logicalDpiY();

  // A hidden copy lays the cells out for the page width, with the grid's look but no selection.
  TvrStringGrid copy;
  copy.setObjectName(objectName() + QStringLiteral("__TEMPCOPY__") + QStringLiteral("__PRINTING__"));
  copy.Assign(*this);
  copy.setFont(font());
  copy.SetScrollBars(TScrollStyle::ssNone);
  copy.SetCtl3D(false);
  copy.SetBorderStyle(TBorderStyle::bsSingle);
  copy.FVRX_ReadOnlyCellsGUI = true;
  copy.SetGridLineWidth(GridLineWidth() == 1 ? 2 : GridLineWidth());
  copy.SetDefaultDrawing(DefaultDrawing());
  copy.VRX_DrawMode = VRX_DrawMode;
  copy.OnDrawCell = OnDrawCell;
  copy.SetOptions(Options() & ~TGridOptions(goDrawFocusSelected | goEditing | goAlwaysShowEditor));

  const int pageWidth = MulDiv(prn.PageWidth(), screenX, dpi.x());
  copy.resize(pageWidth, copy.height());
  copy.SetColCount(ColCount());
  copy.SetVRX_Columns(FVRX_Columns.get());
  copy.VRX_UpdateColCaptionsToCells();
  copy.ResizeColsUnbracketed();
  copy.ResizeRowsUnbracketed(-1);
  const int borderX = copy.width() - copy.ClientWidth();
  copy.resize(std::min(pageWidth, copy.VRX_GetColsExtent(0, copy.ColCount() - 1) + borderX), copy.height());

  auto savedFont = Font_SaveAndAssign(canvas, font());
  const int border = copy.height() - copy.ClientHeight();
  const int pageHeight = MulDiv(prn.PageHeight(), screenY, dpi.y());
  const int fixedExtent = copy.VRX_GetRowsExtent(0, copy.FixedRows() - 1);
  const int dataRows = copy.RowCount() - copy.FixedRows();
  int top = copy.FixedRows();
  int printed = 0;
  while (printed < dataRows) {
    const int penX = MulDiv(canvas.PenPos().x(), screenX, dpi.x());
    const int penY = MulDiv(canvas.PenPos().y(), screenY, dpi.y());
    const bool freshPage = canvas.PenPos().y() <= 0;
    copy.resize(copy.width(), std::max(0, pageHeight - penY));
    copy.SetTopRow(top);
    int n = std::min(copy.VisibleRowCount(), copy.RowCount() - top);
    if (n == 0 && !freshPage) {
      prn.NewPage();
      Canvas_SetPenPos(canvas, 0, 0);
      continue;
    }
    // A row taller than a whole page goes onto a page of its own, cut at the page's end.
    const bool clipped = n == 0;
    if (clipped) n = 1;
    const int needed = fixedExtent + copy.VRX_GetRowsExtent(top, top + n - 1) + border + 2;
    if (copy.height() > needed) copy.resize(copy.width(), needed);

    Printer_SetMapMode(copy);
    copy.PaintTo(canvas.Painter(), penX, penY, top + n - 1);
    Printer_SetMapMode(*prn.Device());
    Canvas_SetPenPos(canvas, canvas.PenPos().x(), MulDiv(penY + copy.height(), dpi.y(), screenY));

    printed += n;
    top += n;
    if (printed >= dataRows) break;
    prn.NewPage();
    Canvas_SetPenPos(canvas, 0, 0);
  }
  Font_RestoreSaved(canvas, savedFont);
}

}  // namespace hv
