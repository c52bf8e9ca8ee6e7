#include "gui/controls/UvrSysPrinters.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrGraphics.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace hv {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = int64_t(a) * int64_t(b);
  int64_t q = p / c;
  const int64_t r = p % c;
  if (2 * std::llabs(r) >= std::llabs(int64_t(c))) q += ((p < 0) != (c < 0)) ? -1 : 1;
  return q < INT_MIN || q > INT_MAX ? -1 : int(q);
}

void Printer_GetDPI(QPoint& AXY) { AXY = Printer().Dpi(); }

void Printer_SetMapMode(const QPaintDevice& ASource) {
  TPrinter& prn = Printer();
  QPainter& p = prn.Canvas().Painter();
  if (!p.isActive()) return;
  if (&ASource == prn.Device()) {
    p.resetTransform();
    return;
  }
  const QPoint dpi = prn.Dpi();
  p.resetTransform();
  p.scale(double(dpi.x()) / ASource.logicalDpiX(), double(dpi.y()) / ASource.logicalDpiY());
}

QFont Printer_MappedFont(const QFont& AFont, const QPaintDevice& ASource) {
  QFont f(AFont);
  if (AFont.pixelSize() <= 0)
    f.setPixelSize(std::max(1, int(AFont.pointSizeF() * ASource.logicalDpiY() / 72.0 + 0.5)));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

namespace {

struct TPrintedPiece {
  String Text;
  int X = 0;
};

// The pieces of ALine as printed lines no wider than AWidth dots in the canvas font; the pieces
// after the first begin under the character at AWrapColumn where that leaves a third of the width.
std::vector<TPrintedPiece> WrappedLines(TPrinterCanvas& ACanvas, QPaintDevice* ADevice, const String& ALine,
                                        int AWidth, Integer AWrapColumn) {
  if (ALine.empty() || ACanvas.TextWidth(ALine) <= AWidth) return {{ALine, 0}};
  int indent = 0;
  if (AWrapColumn > 0 && size_t(AWrapColumn) < ALine.size()) {
    indent = ACanvas.TextWidth(ALine.substr(0, size_t(AWrapColumn)));
    if (AWidth - indent < AWidth / 3) indent = 0;
  }
  const QString text = QString::fromUtf16(ALine.data(), qsizetype(ALine.size()));
  QTextLayout layout(text, ACanvas.Font(), ADevice);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  std::vector<TPrintedPiece> pieces;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    const int x = pieces.empty() ? 0 : indent;
    line.setLineWidth(AWidth - x);
    pieces.push_back({ALine.substr(size_t(line.textStart()), size_t(line.textLength())), x});
  }
  layout.endLayout();
  return pieces;
}

}  // namespace

void Printer_PrintStrings(const TStrings& AStrings, const QFont& AFont, const TPrintedLineTies& ATies) {
  const TPrintJob job;
  if (!job.Started()) return;
  TPrinter& prn = Printer();
  TPrinterCanvas& canvas = prn.Canvas();
  // A font sized in pixels is sized for the screen; on paper it keeps that size in points.
  QFont font(AFont);
  if (AFont.pixelSize() > 0) font.setPointSizeF(QFontInfo(AFont).pointSizeF());
  auto saved = Font_SaveAndAssign(canvas, font);
  const int step = canvas.TextHeight(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") +
                   Font_HeightQuarter(QFont(font, prn.Device()));
  const Integer count = AStrings.Count();
  std::vector<std::vector<TPrintedPiece>> printed(static_cast<size_t>(count));
  for (Integer i = 0; i < count; ++i) {
    const Integer wrapColumn = size_t(i) < ATies.WrapColumn.size() ? ATies.WrapColumn[size_t(i)] : 0;
    printed[size_t(i)] = WrappedLines(canvas, prn.Device(), AStrings[i], prn.PageWidth(), wrapColumn);
  }
  const auto keep = [&](Integer i) {
    return size_t(i) < ATies.KeepWithNext.size() && ATies.KeepWithNext[size_t(i)];
  };
  const auto heading = [&](Integer i) {
    const Integer h = size_t(i) < ATies.Heading.size() ? ATies.Heading[size_t(i)] : -1;
    return h >= 0 && h < i ? h : -1;
  };
  const auto height = [&](Integer i) { return int(printed[size_t(i)].size()) * step; };
  int y = canvas.PenPos().y();
  // Whether the page was begun by the document itself, and nothing is on it yet.
  bool fresh = false;
  const auto newPage = [&] {
    prn.NewPage();
    y = 0;
    fresh = true;
  };
  const auto print = [&](const TPrintedPiece& APiece) {
    canvas.TextOut(APiece.X, y, APiece.Text);
    y += step;
  };
  for (Integer i = 0; i < count; ++i) {
    // Lines tied together that do not fit below what is on the page begin the next one, when
    // they fit on a page of their own (with the heading they take along).
    if (y > 0 && (i == 0 || !keep(i - 1)) && keep(i)) {
      int tied = 0;
      for (Integer j = i; j < count; ++j) {
        tied += height(j);
        if (!keep(j)) break;
      }
      const int room = prn.PageHeight() - (heading(i) >= 0 ? height(heading(i)) : 0);
      if (y + tied > prn.PageHeight() && tied <= room) newPage();
    }
    // A line that would run past the page end starts the next page, so none is printed cut; a
    // line taller than a whole page still gets a page of its own. Blank lines there start no page:
    // a text ending in blank lines would otherwise end on a page of blank paper.
    for (const TPrintedPiece& line : printed[size_t(i)]) {
      const bool blank = TrimView(line.Text).empty();
      if (y > 0 && y + step > prn.PageHeight()) {
        if (blank) continue;
        newPage();
      }
      if (fresh && !blank) {
        fresh = false;
        if (heading(i) >= 0)
          for (const TPrintedPiece& again : printed[size_t(heading(i))]) print(again);
      }
      print(line);
    }
  }
  Font_RestoreSaved(canvas, saved);
}

namespace {

void StretchBitmapTo(const QRect& AArea, const QImage& ABitmap) {
  QPainter& p = Printer().Canvas().Painter();
  if (!p.isActive()) return;
  p.save();
  p.resetTransform();
  p.drawImage(AArea, ABitmap);
  p.restore();
}

}  // namespace

void Printer_StretchBitmapToPage(const QImage& ABitmap) {
  TPrinter& prn = Printer();
  StretchBitmapTo(QRect(0, 0, prn.PageWidth(), prn.PageHeight()), ABitmap);
}

void Printer_PrintControlAsPage(QWidget& AControl) {
  TPrinter& prn = Printer();
  const QPoint dpi = prn.Dpi();
  // Below a heading the page has that much less room.
  const int top = std::clamp(prn.Canvas().PenPos().y(), 0, prn.PageHeight() - 1);
  const QRect area(0, top, prn.PageWidth(), prn.PageHeight() - top);
  const int pageW = MulDiv(area.width(), AControl.logicalDpiX(), dpi.x());
  const int pageH = MulDiv(area.height(), AControl.logicalDpiY(), dpi.y());
  // A control that cannot be as narrow as the page is laid out at its least width, in the page's
  // proportions, and the picture fitted onto the page: nothing of it is cut at the edge.
  const int w = std::max(pageW, AControl.minimumSizeHint().width());
  const int h = MulDiv(pageH, w, pageW);
  AControl.resize(w, h);
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::black);
  // Shown (off the screen) while it paints: a control lays its children out for its size only
  // once it is visible.
  const bool shown = AControl.isVisible();
  const bool offScreen = AControl.testAttribute(Qt::WA_DontShowOnScreen);
  if (!shown) {
    if (AControl.isWindow()) AControl.setAttribute(Qt::WA_DontShowOnScreen);
    AControl.show();
  }
  AControl.render(&image, QPoint(0, 0), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
  if (!shown) {
    AControl.hide();
    AControl.setAttribute(Qt::WA_DontShowOnScreen, offScreen);
  }
  StretchBitmapTo(area, image);
}

namespace {

// One framed printout on the installed printer, ACount its sheets when known (0 while counted).
void PrintFramedOnce(const TPrintedPageFrame& AFrame, Integer ACount, const std::function<void()>& APrint) {
  TPrinter& prn = Printer();
  const TPrintJob job;
  if (!job.Started())
    RaiseErrorClassWithMsg(EvrOperationNotPossible::StaticClass(),
                           u"The printer could not start a print job");
  TPrinterCanvas& canvas = prn.Canvas();
  QPainter& painter = canvas.Painter();
  const Integer first = prn.PageNumber();
  QFont footFont;
  footFont.setPointSize(9);
  const int footHeight = QFontMetrics(footFont, prn.Device()).height();
  // The foot's line stands half a line below what the page holds.
  prn.SetFootRoom(footHeight + footHeight / 2);
  const auto writeFoot = [&] {
    if (!painter.isActive() || !AFrame.Foot) return;
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    painter.setFont(footFont);
    painter.setPen(Qt::black);
    const QRect line(0, prn.PaperHeight() - footHeight, prn.PageWidth(), footHeight);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignBottom,
                     QString::fromStdU16String(AFrame.Foot(prn.PageNumber() - first + 1, ACount)));
    painter.restore();
  };
  std::function<void(Integer)> previous = prn.OnNewPage;
  prn.OnNewPage = [&](Integer APage) {
    writeFoot();
    if (previous) previous(APage);
  };
  TScopeExit restore{[&] {
    prn.OnNewPage = previous;
    prn.SetFootRoom(0);
  }};
  writeFoot();
  // The heading: its title in bold and larger than the lines after it; a line's space below it.
  int y = 0;
  for (size_t i = 0; i < AFrame.Heading.size(); ++i) {
    QFont font(footFont);
    if (i == 0) {
      font.setPointSize(13);
      font.setBold(true);
    } else {
      font.setPointSize(10);
    }
    auto saved = Font_SaveAndAssign(canvas, font);
    canvas.TextOut(0, y, AFrame.Heading[i]);
    y += canvas.TextHeight(AFrame.Heading[i]);
    Font_RestoreSaved(canvas, saved);
  }
  if (y > 0) y += footHeight;
  canvas.MoveTo(0, y);
  APrint();
}

}  // namespace

void Printer_PrintFramed(const TPrintedPageFrame& AFrame, const std::function<void()>& APrint) {
  Integer count = 0;
  {
    auto counter = std::make_unique<TPageCountPrinter>(Printer());
    TPageCountPrinter& counting = *counter;
    std::unique_ptr<TPrinter> installed = SetPrinter(std::move(counter));
    TScopeExit back{[&installed] { SetPrinter(std::move(installed)); }};
    try {
      PrintFramedOnce(AFrame, 0, APrint);
    } catch (const std::exception&) {
      // Told by the printout proper.
    }
    count = counting.Pages();
  }
  PrintFramedOnce(AFrame, count, APrint);
}

TPrinterPageProgress::TPrinterPageProgress(std::function<void(const String&)> AShow, String ACaption)
    : FPrinter(Printer()),
      FPrevious(FPrinter.OnNewPage),
      FShow(std::move(AShow)),
      FCaption(std::move(ACaption)) {
  FPrinter.OnNewPage = [this](Integer APage) {
    // What was told of a new page before (the foot of a framed printout) goes on being told.
    if (FPrevious) FPrevious(APage);
    FShown = true;
    FShow(FCaption + u" " + IntToStr(APage));
  };
}

TPrinterPageProgress::~TPrinterPageProgress() {
  FPrinter.OnNewPage = std::move(FPrevious);
  if (FShown) FShow(String());
}

}  // namespace hv
