#include "gui/controls/UvrSysPrinters.h"

#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrGraphics.h"
#include "platform/rtl/SysUtils.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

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

// The pieces of ALine as printed lines no wider than AWidth dots in the canvas font.
std::vector<String> WrappedLines(TPrinterCanvas& ACanvas, QPaintDevice* ADevice, const String& ALine,
                                 int AWidth) {
  if (ALine.empty() || ACanvas.TextWidth(ALine) <= AWidth) return {ALine};
  const QString text = QString::fromUtf16(ALine.data(), qsizetype(ALine.size()));
  QTextLayout layout(text, ACanvas.Font(), ADevice);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  std::vector<String> pieces;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(AWidth);
    pieces.push_back(ALine.substr(size_t(line.textStart()), size_t(line.textLength())));
  }
  layout.endLayout();
  return pieces;
}

}  // namespace

void Printer_PrintStrings(const TStrings& AStrings, const QFont& AFont) {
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
  // A line that would run past the page end starts the next page, so none is printed cut; a
  // line taller than a whole page still gets a page of its own. Blank lines there start no page:
  // a text ending in blank lines would otherwise end on a page of blank paper.
  int y = 0;
  for (Integer i = 0; i < AStrings.Count(); ++i)
    for (const String& line : WrappedLines(canvas, prn.Device(), AStrings[i], prn.PageWidth())) {
      if (y > 0 && y + step > prn.PageHeight()) {
        if (TrimView(line).empty()) continue;
        prn.NewPage();
        y = 0;
      }
      canvas.TextOut(0, y, line);
      y += step;
    }
  Font_RestoreSaved(canvas, saved);
}

void Printer_StretchBitmapToPage(const QImage& ABitmap) {
  TPrinter& prn = Printer();
  QPainter& p = prn.Canvas().Painter();
  if (!p.isActive()) return;
  p.save();
  p.resetTransform();
  p.drawImage(QRect(0, 0, prn.PageWidth(), prn.PageHeight()), ABitmap);
  p.restore();
}

void Printer_PrintControlAsPage(QWidget& AControl) {
  TPrinter& prn = Printer();
  const QPoint dpi = prn.Dpi();
  const int pageW = MulDiv(prn.PageWidth(), AControl.logicalDpiX(), dpi.x());
  const int pageH = MulDiv(prn.PageHeight(), AControl.logicalDpiY(), dpi.y());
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
  Printer_StretchBitmapToPage(image);
}

TPrinterPageProgress::TPrinterPageProgress(std::function<void(const String&)> AShow, String ACaption)
    : FPrinter(Printer()),
      FPrevious(FPrinter.OnNewPage),
      FShow(std::move(AShow)),
      FCaption(std::move(ACaption)) {
  FPrinter.OnNewPage = [this](Integer APage) {
    FShown = true;
    FShow(FCaption + u" " + IntToStr(APage));
  };
}

TPrinterPageProgress::~TPrinterPageProgress() {
  FPrinter.OnNewPage = std::move(FPrevious);
  if (FShown) FShow(String());
}

}  // namespace hv
