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
  const std::vector<Integer> order = StableSortOrder(FixedRows(), RowCount() - FixedRows(),
                                                     [&](Integer a, Integer b) { return compare(a, b) < 0; });
  if (FLastSortOK) {
    PermuteRowCells(FixedRows(), order, FixedCols());
    VRX_GridChanged = true;
  }
  return FLastSortOK;
}

// --- printing ------------------------------------------------------------------------------

// Columns sized by a share of the width the others leave over ("50%") can come out narrower than
// their caption, or at 0, on a page narrower than the screen. A printout keeps every visible
// column: each share keeps its caption's width, the copy is laid out as wide as its columns then
// are, and that width is fitted onto the page (the whole printout a little smaller).
int TvrStringGrid::PrintLayoutWidth(int APageWidth) {
  for (Integer c = 0; c < FVRX_Columns->Count(); ++c) FVRX_Columns->GetItem(c)->KeepsCaptionWidth = true;
  resize(APageWidth, height());
  ResizeColsUnbracketed();
  const int needed = VRX_GetColsExtent(0, ColCount() - 1) + width() - ClientWidth();
  if (needed <= APageWidth) return APageWidth;
  resize(needed, height());
  ResizeColsUnbracketed();
  return needed;
}

void TvrStringGrid::VRX_PrintGridInDoc() {
  TPrinter& prn = Printer();
  if (!prn.Printing()) return;
  TPrinterCanvas& canvas = prn.Canvas();
  QPoint dpi;
  Printer_GetDPI(dpi);
  const int screenX = logicalDpiX(), screenY = logicalDpiY();

  // A hidden copy lays the cells out for the page width, with the grid's look but no selection.
  // Its font keeps the grid's size in screen pixels, which the mapping below turns into dots.
  TvrStringGrid copy;
  copy.setObjectName(objectName() + QStringLiteral("__TEMPCOPY__") + QStringLiteral("__PRINTING__"));
  copy.Assign(*this);
  copy.setFont(Printer_MappedFont(font(), *this));
  copy.SetScrollBars(TScrollStyle::ssNone);
  copy.SetCtl3D(false);
  copy.SetBorderStyle(TBorderStyle::bsSingle);
  copy.FVRX_ReadOnlyCellsGUI = true;
  copy.FPrintCopy = true;
  copy.SetGridLineWidth(GridLineWidth() == 1 ? 2 : GridLineWidth());
  copy.SetDefaultDrawing(DefaultDrawing());
  copy.VRX_DrawMode = VRX_DrawMode;
  copy.OnDrawCell = OnDrawCell;
  copy.SetOptions(Options() & ~TGridOptions(goDrawFocusSelected | goEditing | goAlwaysShowEditor));

  const int pageWidth = MulDiv(prn.PageWidth(), screenX, dpi.x());
  copy.SetColCount(ColCount());
  copy.SetVRX_Columns(FVRX_Columns.get());
  copy.VRX_UpdateColCaptionsToCells();
  const int layoutWidth = copy.PrintLayoutWidth(pageWidth);
  copy.ResizeRowsUnbracketed(-1);
  const int borderX = copy.width() - copy.ClientWidth();
  copy.resize(std::min(layoutWidth, copy.VRX_GetColsExtent(0, copy.ColCount() - 1) + borderX), copy.height());
  // Printer dots and the copy's pixels: the screen's resolution, and the fit of a layout wider
  // than the page.
  const auto toLayout = [&](int ADots, int AScreenDpi, int APrinterDpi) {
    return MulDiv(MulDiv(ADots, AScreenDpi, APrinterDpi), layoutWidth, pageWidth);
  };
  const auto toDots = [&](int APixels, int AScreenDpi, int APrinterDpi) {
    return MulDiv(MulDiv(APixels, pageWidth, layoutWidth), APrinterDpi, AScreenDpi);
  };

  auto savedFont = Font_SaveAndAssign(canvas, font());
  const int border = copy.height() - copy.ClientHeight();
  const int pageHeight = toLayout(prn.PageHeight(), screenY, dpi.y());
  const int fixedExtent = copy.VRX_GetRowsExtent(0, copy.FixedRows() - 1);
  const int dataRows = copy.RowCount() - copy.FixedRows();
  int top = copy.FixedRows();
  int printed = 0;
  while (printed < dataRows) {
    const int penX = toLayout(canvas.PenPos().x(), screenX, dpi.x());
    const int penY = toLayout(canvas.PenPos().y(), screenY, dpi.y());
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
    if (layoutWidth != pageWidth) {
      const double fit = double(pageWidth) / layoutWidth;
      canvas.Painter().scale(fit, fit);
    }
    copy.PaintTo(canvas.Painter(), penX, penY, top + n - 1);
    Printer_SetMapMode(*prn.Device());
    Canvas_SetPenPos(canvas, canvas.PenPos().x(), toDots(penY + copy.height(), screenY, dpi.y()));

    printed += n;
    top += n;
    if (printed >= dataRows) break;
    prn.NewPage();
    Canvas_SetPenPos(canvas, 0, 0);
  }
  Font_RestoreSaved(canvas, savedFont);
}

}  // namespace hv
