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
#include <climits>
#include <vector>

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
    // A row is as tall as its texts need (a comment of several lines): its height goes with them.
    std::vector<Integer> heights;
    heights.reserve(order.size());
    for (const Integer from : order) heights.push_back(RowHeights(from));
    PermuteRowCells(FixedRows(), order, FixedCols());
    for (size_t i = 0; i < heights.size(); ++i) {
      const Integer row = FixedRows() + Integer(i);
      if (RowHeights(row) != heights[i]) SetRowHeights(row, heights[i]);
    }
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
// A layout wider than the page is fitted onto it with its text made smaller, down to this size in
// points; only a layout wider still makes its columns take more lines.
constexpr double kLeastPrintedPoints = 7.0;
// Text made smaller to fit the page is made at least this small, whatever size the screen shows
// it in: a layout just too wide for the page would otherwise print barely smaller than the screen,
// a sheet of paper more for every few hundred rows.
constexpr double kLargestPrintedPoints = 8.0;

bool IsLineBreak(Char c) { return c == u'\r' || c == u'\n'; }
bool IsWordBreak(Char c) { return c == u' ' || c == u'\t' || IsLineBreak(c); }

}  // namespace

// The columns of the printing copy laid out for its page. On paper a column needs no more than its
// texts: an auto column starts as wide as its widest text, a share column ("50%") as wide as reads
// well, a fixed one at its width. While the layout is wider than the page, columns are narrowed
// where that adds no line to a data row, the one that gains most first: captions onto two lines,
// then cells onto two lines (a date above its time) in rows that are taller already. A layout
// still wider is fitted onto the page with smaller text: no larger than kLargestPrintedPoints (it
// is laid out for a page as much wider as the grid's text is larger, and fitted onto the paper),
// and as long as the text stays at least kLeastPrintedPoints large: a line more in every row costs
// more paper than smaller text saves.
// Only a layout wider still makes cells take lines of their own: onto two lines where that
// lengthens fewest rows, then down to their widest word; and at last share columns give way
// towards their widest word. Room left on the page goes to the share columns, and a share column
// whose cells still wrap also takes the room the captions beside it give by going onto two lines.
class TvrStringGrid::TPaperLayout {
 public:
  TPaperLayout(TvrStringGrid& AGrid, int APageWidth);
  // Sizes the grid's columns; answers the width the copy then needs.
  int Apply();

 private:
  // The widths an auto column can be narrowed to, in the order it takes them.
  enum TNarrowing : uint8_t { nCaptionLines, nTwoLines, nWidestWord, nNarrowings };
  struct TColumn {
    Integer Index = 0;
    TWidthRule::TKind Kind = TWidthRule::Fixed;
    Integer Weight = 0;
    int Width = 0;
    int Least = 0;       // as wide as its widest word: no word broken
    int WidestData = 0;  // the widest line of a data cell
    int Narrower[nNarrowings] = {};
    int Next = nNarrowings;  // the narrowing it takes next
    // Each data cell's text on one line; INT_MAX for one that holds a line break.
    std::vector<int> Cells;
  };

  void Measure(TColumn& C);
  int Total() const;
  // Whether data row ARow's cell takes more than one line in C made AWidth wide.
  static bool TakesLines(const TColumn& C, size_t ARow, int AWidth) {
    return C.Cells[ARow] > CellTextWidth(AWidth);
  }
  // The narrowing C takes next, nNarrowings when it has none left.
  static int NextNarrowing(TColumn& C);
  // The data rows C's next narrowing would make taller: where a cell of C takes a second line
  // and no other cell of the row takes more than one.
  Integer RowsLengthened(const TColumn& C) const;
  void Narrow(TColumn& C);
  // Whether a share column's text would still wrap with ASpare pixels shared out.
  bool ShareWraps(int ASpare) const;
  TColumn* BestNarrowing(bool AFree, bool ACaptionsOnly);

  TvrStringGrid& FGrid;
  std::vector<TColumn> FColumns;  // the shown ones, left to right
  std::vector<Integer> FShareWeights;  // by shown column: its share of spare room, 0 for none
  std::vector<Integer> FLongCells;  // by data row: how many of its cells take more than one line
  int FRoom = 0;                    // the page's width less the lines between the columns
  int FSmaller = 0;  // the same at the largest printed size of smaller text: the room once it is made smaller
  int FFitted = 0;                  // the widest layout the page takes at the least printed size
};

TvrStringGrid::TPaperLayout::TPaperLayout(TvrStringGrid& AGrid, int APageWidth) : FGrid(AGrid) {
  const Integer count = FGrid.ColCount(), lw = FGrid.GridLineWidth();
  const int readable = kReadableChars * QFontMetrics(FGrid.font()).averageCharWidth() + kColumnTextAllowance;
  FLongCells.assign(size_t(std::max<Integer>(0, FGrid.RowCount() - FGrid.FixedRows())), 0);
  for (Integer i = 0; i < count; ++i) {
    const TWidthRule rule = FGrid.ColumnWidthRule(i);
    if (rule.Kind == TWidthRule::Hidden) continue;
    TColumn& c = FColumns.emplace_back();
    c.Index = i;
    c.Kind = rule.Kind;
    Measure(c);
    if (rule.Kind == TWidthRule::Fixed) {
      c.Width = rule.Number;
    } else if (rule.Kind == TWidthRule::Share) {
      c.Weight = rule.Number;
      c.Width = std::max(c.Least, std::min(c.Width, readable));
    }
    for (size_t r = 0; r < c.Cells.size(); ++r) FLongCells[r] += TakesLines(c, r, c.Width);
    FShareWeights.push_back(c.Weight);
  }
  const int lines = FGrid.width() - FGrid.ClientWidth() + lw * Integer(FColumns.size());
  FRoom = APageWidth - lines;
  const QFont& f = FGrid.font();
  const double points = f.pixelSize() > 0 ? f.pixelSize() * 72.0 / FGrid.logicalDpiY() : f.pointSizeF();
  FSmaller = int(APageWidth * std::max(1.0, points / kLargestPrintedPoints)) - lines;
  FFitted = int(APageWidth * std::max(1.0, points / kLeastPrintedPoints)) - lines;
}

// One pass over the column's cells: their widths on one line, as words, and broken into two lines.
void TvrStringGrid::TPaperLayout::Measure(TColumn& C) {
  const Integer fixed = FGrid.FixedRows(), rows = FGrid.RowCount();
  const bool words = C.Kind != TWidthRule::Fixed, twoLines = C.Kind == TWidthRule::Auto;
  int caption = 0, captionTwoLines = 0, captionWord = 0, dataWord = 0, dataTwoLines = 0;
  C.Cells.assign(size_t(std::max<Integer>(0, rows - fixed)), 0);
  String trimmedCopy;
  for (Integer r = 0; r < rows; ++r) {
    const String& raw = FGrid.Cells(C.Index, r);
    const StringView view = TrimView(raw);
    if (view.empty()) continue;
    if (view.size() != raw.size()) trimmedCopy.assign(view);
    const String& s = view.size() == raw.size() ? raw : trimmedCopy;
    const bool data = r >= fixed;
    // The widest line, and the widest word.
    int widestLine = 0, widestWord = 0;
    bool breaks = false, blanks = false;
    for (size_t i = 0; i < s.size();) {
      size_t j = i;
      while (j < s.size() && !IsLineBreak(s[j])) ++j;
      if (j < s.size()) breaks = true;
      const int line = i == 0 && j == s.size() ? FGrid.TextWidth(s) : FGrid.TextWidth(s.substr(i, j - i));
      widestLine = std::max(widestLine, line);
      if (words)
        for (size_t k = i; k < j;) {
          if (IsWordBreak(s[k])) {
            blanks = true;
            ++k;
            continue;
          }
          size_t e = k;
          while (e < j && !IsWordBreak(s[e])) ++e;
          widestWord = std::max(widestWord, k == i && e == j ? line : FGrid.TextWidth(s.substr(k, e - k)));
          k = e;
        }
      i = j;
      while (i < s.size() && IsLineBreak(s[i])) ++i;
    }
    // On two lines: broken at one of the blanks nearest the middle, by characters, which give
    // the even splits.
    int onTwoLines = widestLine;
    if (twoLines && blanks && !breaks) {
      std::vector<size_t> at;
      for (size_t i = 0; i < s.size(); ++i)
        if (IsWordBreak(s[i])) at.push_back(i);
      const auto middle = std::lower_bound(at.begin(), at.end(), s.size() / 2);
      for (auto it = middle == at.begin() ? middle : middle - 1; it != at.end() && it <= middle; ++it)
        onTwoLines =
            std::min(onTwoLines, std::max(FGrid.TextWidth(s.substr(0, *it)), FGrid.TextWidth(s.substr(*it + 1))));
    }
    if (!data) {
      caption = std::max(caption, widestLine);
      captionTwoLines = std::max(captionTwoLines, onTwoLines);
      captionWord = std::max(captionWord, widestWord);
      continue;
    }
    C.Cells[size_t(r - fixed)] = breaks ? INT_MAX : widestLine;
    C.WidestData = std::max(C.WidestData, widestLine);
    dataTwoLines = std::max(dataTwoLines, onTwoLines);
    dataWord = std::max(dataWord, widestWord);
  }
  C.Least = std::max(captionWord, dataWord) + kColumnTextAllowance;
  C.Width = std::max(caption, C.WidestData) + kColumnTextAllowance;
  if (!twoLines) return;
  // Captions keep to two lines until the cells break into words.
  const int steps[nNarrowings] = {std::max(C.WidestData, captionTwoLines), std::max(dataTwoLines, captionTwoLines),
                                  std::max(dataWord, captionWord)};
  int last = C.Width;
  for (int n = 0; n < nNarrowings; ++n) last = C.Narrower[n] = std::min(last, steps[n] + kColumnTextAllowance);
  C.Next = nCaptionLines;
}

int TvrStringGrid::TPaperLayout::Total() const {
  int sum = 0;
  for (const TColumn& c : FColumns) sum += c.Width;
  return sum;
}

int TvrStringGrid::TPaperLayout::NextNarrowing(TColumn& C) {
  while (C.Next < nNarrowings && C.Narrower[C.Next] >= C.Width) ++C.Next;
  return C.Next;
}

Integer TvrStringGrid::TPaperLayout::RowsLengthened(const TColumn& C) const {
  const int narrower = C.Narrower[C.Next];
  Integer n = 0;
  for (size_t r = 0; r < C.Cells.size(); ++r)
    n += FLongCells[r] == 0 && TakesLines(C, r, narrower) && !TakesLines(C, r, C.Width);
  return n;
}

void TvrStringGrid::TPaperLayout::Narrow(TColumn& C) {
  const int narrower = C.Narrower[C.Next++];
  for (size_t r = 0; r < C.Cells.size(); ++r)
    FLongCells[r] += Integer(TakesLines(C, r, narrower)) - Integer(TakesLines(C, r, C.Width));
  C.Width = narrower;
}

bool TvrStringGrid::TPaperLayout::ShareWraps(int ASpare) const {
  const std::vector<Integer> parts = ShareOutRoom(ASpare, FShareWeights);
  for (size_t i = 0; i < FColumns.size(); ++i) {
    const TColumn& c = FColumns[i];
    if (c.Weight > 0 && c.WidestData > CellTextWidth(c.Width + parts[i])) return true;
  }
  return false;
}

// AFree: of the narrowings that add no line to a data row (only captions going onto two lines with
// ACaptionsOnly), captions first, the one that gains most. Else: onto two lines where that
// lengthens fewest rows and gains most, then down to the widest word where that gains most.
TvrStringGrid::TPaperLayout::TColumn* TvrStringGrid::TPaperLayout::BestNarrowing(bool AFree, bool ACaptionsOnly) {
  TColumn* best = nullptr;
  int bestStep = nNarrowings, bestGain = 0;
  Integer bestCost = 0;
  for (TColumn& c : FColumns) {
    const int step = NextNarrowing(c);
    if (step == nNarrowings || (ACaptionsOnly && step != nCaptionLines)) continue;
    const Integer cost = step == nTwoLines ? RowsLengthened(c) : 0;
    if (AFree && (step == nWidestWord || cost > 0)) continue;
    const int gain = c.Width - c.Narrower[step];
    if (!best || step < bestStep || (step == bestStep && (cost < bestCost || (cost == bestCost && gain > bestGain)))) {
      best = &c;
      bestStep = step;
      bestCost = cost;
      bestGain = gain;
    }
  }
  return best;
}

int TvrStringGrid::TPaperLayout::Apply() {
  for (;;) {
    const int total = Total();
    const bool tooWide = total > FRoom;
    if (!tooWide && !ShareWraps(FRoom - total)) break;
    if (TColumn* c = BestNarrowing(true, !tooWide)) {
      Narrow(*c);
      continue;
    }
    if (tooWide && FRoom < FSmaller) {
      FRoom = FSmaller;
      continue;
    }
    if (total <= FFitted) break;
    if (TColumn* c = BestNarrowing(false, false)) {
      Narrow(*c);
      continue;
    }
    break;
  }
  int excess = Total() - FFitted;
  for (TColumn& c : FColumns) {
    if (excess <= 0) break;
    if (c.Kind != TWidthRule::Share) continue;
    const int give = std::max(0, std::min(excess, c.Width - c.Least));
    c.Width -= give;
    excess -= give;
  }
  const std::vector<Integer> parts = ShareOutRoom(FRoom - Total(), FShareWeights);
  for (size_t i = 0; i < FColumns.size(); ++i) FColumns[i].Width += parts[i];

  const Integer count = FGrid.ColCount(), lw = FGrid.GridLineWidth();
  std::vector<int> widths(size_t(count), -lw);  // a hidden column and its line disappear
  for (const TColumn& c : FColumns) widths[size_t(c.Index)] = c.Width;
  for (Integer i = 0; i < count; ++i)
    if (FGrid.ColWidths(i) != widths[size_t(i)]) FGrid.SetColWidths(i, widths[size_t(i)]);
  return FGrid.VRX_GetColsExtent(0, count - 1) + FGrid.width() - FGrid.ClientWidth();
}

int TvrStringGrid::LayOutColumnsForPage(int APageWidth) {
  PrepareTextExtents();
  return TPaperLayout(*this, APageWidth).Apply();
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
