// Sorting the data rows by the owner's comparison, and printing the grid over pages.

#include "gui/controls/CvrStringGrid.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStr.h"
#include "gui/controls/CvrStringGridInternal.h"
#include "gui/controls/UvrGraphics.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SortOrder.h"
#include "platform/rtl/SysUtils.h"

#include <QFontMetrics>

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

namespace {

// Printer dots and the printing copy's pixels: the screen's resolution against the printer's, and
// the fit of a layout wider than the page onto the page.
struct TPageScale {
  int PageWidth;    // in screen pixels
  int LayoutWidth;  // the copy's, at least the page's

  int ToLayout(int ADots, int AScreenDpi, int APrinterDpi) const {
    return MulDiv(MulDiv(ADots, AScreenDpi, APrinterDpi), LayoutWidth, PageWidth);
  }
  int ToDots(int APixels, int AScreenDpi, int APrinterDpi) const {
    return MulDiv(MulDiv(APixels, PageWidth, LayoutWidth), APrinterDpi, AScreenDpi);
  }
};

// What a comment or other share column needs on paper to be read: about this many characters on a
// line (a 90-character comment then takes four or five lines).
constexpr int kReadableChars = 24;
// A layout a little wider than the page is fitted onto it down to this size of text, in points,
// before its columns take more lines; and it never makes text smaller than the least size while
// columns can give way.
constexpr double kComfortablePrintedPoints = 8.0;
constexpr double kLeastPrintedPoints = 7.0;

bool IsWordBreak(Char c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

int TvrStringGrid::ColumnWidestWord(Integer ACol) {
  int widest = 0;
  for (Integer r = 0; r < RowCount(); ++r) {
    const String& s = Cells(ACol, r);
    for (size_t i = 0; i < s.size();) {
      if (IsWordBreak(s[i])) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < s.size() && !IsWordBreak(s[j])) ++j;
      widest = std::max(widest, TextWidth(s.substr(i, j - i)));
      i = j;
    }
  }
  return widest;
}

int TvrStringGrid::ColumnWidestOnTwoLines(Integer ACol) {
  int widest = 0;
  for (Integer r = 0; r < RowCount(); ++r) {
    const String& s = Cells(ACol, r);
    if (s.empty()) continue;
    // The blanks nearest the middle, by characters, give the even splits.
    std::vector<size_t> blanks;
    for (size_t i = 0; i < s.size(); ++i)
      if (IsWordBreak(s[i])) blanks.push_back(i);
    int best = TextWidth(s);
    const auto middle = std::lower_bound(blanks.begin(), blanks.end(), s.size() / 2);
    for (auto it = middle == blanks.begin() ? middle : middle - 1; it != blanks.end() && it <= middle; ++it)
      best = std::min(best, std::max(TextWidth(s.substr(0, *it)), TextWidth(s.substr(*it + 1))));
    widest = std::max(widest, best);
  }
  return widest;
}

// On paper a column may take more lines than on screen: the page is narrower than a window, and a
// wide layout fitted onto it makes its text too small to read. Every column starts at its width on
// screen ("N+" as wide as its widest text), a share column ("50%") at a width it can be read in.
// While the layout is wider than the page allows, the column that gains the most is narrowed: to
// two lines a cell (a date above its time), then to its widest word. Share columns take what is
// left of the page. A layout still wider than the page is fitted onto it, and share columns give
// way towards their widest word rather than let the text fall below the least printed size.
int TvrStringGrid::LayOutColumnsForPage(int APageWidth) {
  PrepareTextExtents();
  struct TPlan {
    bool Share = false;
    Integer Weight = 0;
    int Width = 0;
    int TwoLines = 0;  // each cell on two lines at most
    int Least = 0;     // no word broken
  };
  const Integer count = ColCount(), lw = GridLineWidth();
  const int border = width() - ClientWidth();
  const int readable = kReadableChars * QFontMetrics(font()).averageCharWidth() + 8;
  std::vector<TPlan> plans(static_cast<size_t>(count));
  std::vector<Integer> shown;
  for (Integer i = 0; i < count; ++i) {
    TvrCollectionGridColumn& col = Column(i);
    if (col.OnGetAutoWidth) col.AutoWidth = col.OnGetAutoWidth(i);
    TPlan& p = plans[size_t(i)];
    if (!col.Visible) {
      p.Width = p.TwoLines = p.Least = -lw;  // the column and its line disappear
      continue;
    }
    shown.push_back(i);
    const String rule = TrimStr(col.AutoWidth);
    const Integer number = rule.empty() ? 0 : StrToIntDef(StringView(rule).substr(0, rule.size() - 1), 0);
    if (rule.empty()) {
      p.Width = p.TwoLines = p.Least = std::max(0, ColWidths(i));
    } else if (rule.back() == u'%') {
      p.Share = true;
      p.Weight = std::max<Integer>(0, number);
      p.Least = ColumnWidestWord(i) + 8;
      p.Width = p.TwoLines = std::max(p.Least, std::min(ColumnWidest(i) + 8, readable));
    } else if (rule.back() == u'+') {
      p.Width = std::max<int>(number, ColumnWidest(i) + 8);
      p.TwoLines = std::min(ColumnWidestOnTwoLines(i) + 8, p.Width);
      p.Least = std::min(ColumnWidestWord(i) + 8, p.TwoLines);
    } else {
      p.Width = p.TwoLines = p.Least = StrToIntDef(rule, 0);  // a fixed width stays
    }
  }
  const int lines = border + lw * Integer(shown.size());
  const int room = APageWidth - lines;
  const auto total = [&] {
    int sum = 0;
    for (Integer i : shown) sum += plans[size_t(i)].Width;
    return sum;
  };
  const QFont& f = font();
  const double points = f.pixelSize() > 0 ? f.pixelSize() * 72.0 / logicalDpiY() : f.pointSizeF();
  // The widest layout fitted onto the page with its text at least APoints large.
  const auto widestFitted = [&](double APoints) {
    return int(APageWidth * std::max(1.0, points / APoints)) - lines;
  };

  const int comfortable = widestFitted(kComfortablePrintedPoints);
  for (int TPlan::*narrower : {&TPlan::TwoLines, &TPlan::Least}) {
    std::vector<Integer> order;
    for (Integer i : shown)
      if (!plans[size_t(i)].Share) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
      const TPlan &pa = plans[size_t(a)], &pb = plans[size_t(b)];
      return pa.Width - pa.*narrower > pb.Width - pb.*narrower;
    });
    for (Integer i : order) {
      if (total() <= comfortable) break;
      plans[size_t(i)].Width = std::min(plans[size_t(i)].Width, plans[size_t(i)].*narrower);
    }
  }

  Integer weights = 0;
  for (Integer i : shown)
    if (plans[size_t(i)].Share) weights += plans[size_t(i)].Weight;
  const int spare = room - total();
  if (spare > 0 && weights > 0) {
    int given = 0, last = 0;
    for (Integer i : shown) {
      TPlan& p = plans[size_t(i)];
      if (!p.Share || p.Weight == 0) continue;
      const int more = int(Round(Extended(p.Weight) / Extended(weights) * Extended(spare)));
      p.Width += more;
      given += more;
      last = i;
    }
    plans[size_t(last)].Width += spare - given;  // what rounding left over
  }
  int excess = total() - widestFitted(kLeastPrintedPoints);
  for (Integer i : shown) {
    TPlan& p = plans[size_t(i)];
    if (excess <= 0) break;
    if (!p.Share) continue;
    const int give = std::min(excess, p.Width - p.Least);
    p.Width -= give;
    excess -= give;
  }
  for (Integer i = 0; i < count; ++i)
    if (ColWidths(i) != plans[size_t(i)].Width) SetColWidths(i, plans[size_t(i)].Width);
  return VRX_GetColsExtent(0, count - 1) + border;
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
  copy.SetGridLineWidth(GridLineWidth() == 1 ? 2 : GridLineWidth());
  copy.SetDefaultDrawing(DefaultDrawing());
  copy.VRX_DrawMode = VRX_DrawMode;
  copy.OnDrawCell = OnDrawCell;
  copy.SetOptions(Options() & ~TGridOptions(goDrawFocusSelected | goEditing | goAlwaysShowEditor));

  const int pageWidth = MulDiv(prn.PageWidth(), screenX, dpi.x());
  copy.FPrintLayout = true;
  copy.SetColCount(ColCount());
  copy.SetVRX_Columns(FVRX_Columns.get());
  copy.VRX_UpdateColCaptionsToCells();
  copy.resize(pageWidth, copy.height());
  const int laidOut = copy.LayOutColumnsForPage(pageWidth);
  copy.resize(laidOut, copy.height());
  copy.ResizeRowsUnbracketed(-1);
  const TPageScale scale{pageWidth, std::max(pageWidth, laidOut)};

  auto savedFont = Font_SaveAndAssign(canvas, font());
  const int border = copy.height() - copy.ClientHeight();
  const int pageHeight = scale.ToLayout(prn.PageHeight(), screenY, dpi.y());
  const int fixedExtent = copy.VRX_GetRowsExtent(0, copy.FixedRows() - 1);
  const int dataRows = copy.RowCount() - copy.FixedRows();
  int top = copy.FixedRows();
  int printed = 0;
  while (printed < dataRows) {
    const int penX = scale.ToLayout(canvas.PenPos().x(), screenX, dpi.x());
    const int penY = scale.ToLayout(canvas.PenPos().y(), screenY, dpi.y());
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
    if (scale.LayoutWidth != pageWidth) {
      const double fit = double(pageWidth) / scale.LayoutWidth;
      canvas.Painter().scale(fit, fit);
    }
    copy.PaintTo(canvas.Painter(), penX, penY, top + n - 1);
    Printer_SetMapMode(*prn.Device());
    Canvas_SetPenPos(canvas, canvas.PenPos().x(), scale.ToDots(penY + copy.height(), screenY, dpi.y()));

    printed += n;
    top += n;
    if (printed >= dataRows) break;
    prn.NewPage();
    Canvas_SetPenPos(canvas, 0, 0);
  }
  Font_RestoreSaved(canvas, savedFont);
}

}  // namespace hv
