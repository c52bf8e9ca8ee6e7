/*
 * Drawing helpers built on Qt: font save and restore pairs for plain fonts and printer canvases,
 * font pixel heights, filled and banded rectangles, and bitmap placement. Bitmap_StretchInto
 * resamples in two separable passes. Each pass uses per-axis tables of source indexes and
 * normalised Hermite weights built by Contributions: first along rows into a floating-point
 * buffer, then along columns. Bitmap_DrawScaledForDPI picks between that resampling and plain
 * centring from the screen's pixels per inch. Each Font_SaveAndAssign returns the copy that its
 * matching Font_RestoreSaved consumes.
 */
#include "gui/controls/UvrGraphics.h"

#include "base/UvrMath.h"
#include "platform/ui/ScreenDpi.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hv {

// The copy lives on the heap, so the caller holds it until the matching Font_RestoreSaved; the new
// settings are assigned only after the copy is taken.
std::unique_ptr<QFont> Font_SaveAndAssign(QFont& AFont, const QFont& ANewFont) {
  auto saved = std::make_unique<QFont>(AFont);
  AFont = ANewFont;
  return saved;
}

void Font_RestoreSaved(QFont& AFont, std::unique_ptr<QFont>& ASaved) {
  // A null holder (nothing saved, or already restored) leaves the font as it is; reset()
  // afterwards makes a second restore do nothing.
  if (!ASaved) return;
  AFont = *ASaved;
  ASaved.reset();
}

std::unique_ptr<QFont> Font_SaveAndAssign(TPrinterCanvas& ACanvas, const QFont& ANewFont) {
  auto saved = std::make_unique<QFont>(ACanvas.Font());
  ACanvas.SetFont(ANewFont);
  return saved;
}

void Font_RestoreSaved(TPrinterCanvas& ACanvas, std::unique_ptr<QFont>& ASaved) {
  if (!ASaved) return;
  ACanvas.SetFont(*ASaved);
  ASaved.reset();
}

void Canvas_SetPenPos(TPrinterCanvas& ACanvas, int X, int Y) { ACanvas.MoveTo(X, Y); }

int Font_HeightAbs(const QFont& AFont) {
  // pixelSize() is -1 for a font sized in points, so QFontInfo resolves the pixel size the font
  // actually gets; abs keeps the result positive.
  if (AFont.pixelSize() > 0) return AFont.pixelSize();
  return std::abs(QFontInfo(AFont).pixelSize());
}

// Integer division truncates: a 15-pixel font gives 3.
int Font_HeightQuarter(const QFont& AFont) { return Font_HeightAbs(AFont) / 4; }

QImage Bitmap_CreateFilled(int AWidth, int AHeight, const QColor& AColor, QImage::Format APixelFormat) {
  // Negative sizes are raised to 0, which yields a null image rather than a failure.
  QImage img(std::max(0, AWidth), std::max(0, AHeight), APixelFormat);
  img.fill(AColor.isValid() ? AColor : QColor(Qt::transparent));
  return img;
}

void Canvas_FillRectBandsHorz(QPainter& ACanvas, const QRect& ARect, const QColor& ALineColor,
                              const QColor& AUpperColor, const QColor& ALowerColor) {
  const QRect r = ARect.normalized();
  const int top = r.top();
  const int h = r.height();
  if (h <= 0 || r.width() <= 0) return;
  const int bottom = top + h;
  const int mid = top + h / 2;
  // Trace with top 0: height 5 gives mid 2 and lineTop 2, so rows 0-1 are upper, row 2 is the line
  // and rows 3-4 are lower; height 4 gives mid 2 and lineTop 1, so row 0 is upper, rows 1-2 are
  // the line and row 3 is lower.
  const int lineTop = h % 2 ? mid : mid - 1;
  // Bands of no height are skipped; for heights 1 and 2 only the line band is painted.
  auto band = [&](int y0, int y1, const QColor& c) {
    if (y1 > y0) ACanvas.fillRect(QRect(r.left(), y0, r.width(), y1 - y0), c);
  };
  band(top, lineTop, AUpperColor);
  band(lineTop, mid + 1, ALineColor);
  band(mid + 1, bottom, ALowerColor);
}

void Bitmap_DrawCentered(const QImage& ASrc, QImage& ADest) {
  QPainter p(&ADest);
  p.drawImage(QPoint(CalcCenterOffset(ADest.width(), ASrc.width()), CalcCenterOffset(ADest.height(), ASrc.height())),
              ASrc);
}

namespace {

// The Hermite kernel: a smooth step of support 1, never negative, so a resampled pixel is a
// weighted mean of its sources and cannot overshoot.
double Hermite(double t) {
  t = std::fabs(t);
  // (2t-3)t²+1 is 1 at t=0 and 0 at t=1, with zero slope at both ends; t=0.25 gives 0.84375.
  return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}

struct TContribution {
  std::vector<int> Index;
  std::vector<double> Weight;
};

// For every target position the source positions and weights along one axis; shrinking widens
// the kernel so that every source pixel counts.
std::vector<TContribution> Contributions(int ASrc, int ADst) {
  // A scale below 1 means shrinking: fscale then compresses the kernel argument and support widens
  // the window to 1/scale, while enlarging keeps support at 1.
  const double scale = double(ADst) / ASrc;
  const double fscale = std::min(scale, 1.0);
  const double support = 1.0 / fscale;
  std::vector<TContribution> out(static_cast<size_t>(ADst));
  for (int i = 0; i < ADst; ++i) {
    // Maps the target pixel's centre back to source coordinates, pixel centres aligned at half
    // steps.
    const double center = (i + 0.5) / scale - 0.5;
    TContribution& c = out[size_t(i)];
    double sum = 0;
    // Example, 4 source pixels to 2: scale 0.5 and support 2, and target 0 has centre 0.5; j runs
    // from -2 to 3, and only j=-1..2 get weight (0.15625, 0.84375, 0.84375, 0.15625), which sums
    // to 2 and normalises to 0.078125, 0.421875, 0.421875, 0.078125.
    for (int j = int(std::floor(center - support)); j <= int(std::ceil(center + support)); ++j) {
      const double w = Hermite((center - j) * fscale);
      if (w <= 0) continue;
      // Positions past the edges are clamped, so j=-1 above reads source pixel 0 a second time and
      // edge pixels weigh more.
      c.Index.push_back(std::clamp(j, 0, ASrc - 1));
      c.Weight.push_back(w);
      sum += w;
    }
    // Normalising to a sum of 1 keeps a flat area at exactly its value, whatever the window holds.
    for (double& w : c.Weight) w /= sum;
  }
  return out;
}

}  // namespace

void Bitmap_StretchInto(const QImage& ASrc, QImage& ADest) {
  const int dw = ADest.width(), dh = ADest.height();
  // A destination with no size is left untouched.
  if (dw <= 0 || dh <= 0) return;
  // Resampling premultiplied ARGB means transparent pixels add no colour to their neighbours.
  const QImage src = ASrc.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int sw = src.width(), sh = src.height();
  QImage out(dw, dh, QImage::Format_ARGB32_Premultiplied);
  // An empty source gives a fully transparent destination of the same size and format.
  if (sw <= 0 || sh <= 0) {
    out.fill(Qt::transparent);
    ADest = out.convertToFormat(ADest.format());
    return;
  }
  const auto cols = Contributions(sw, dw);
  const auto rows = Contributions(sh, dh);
  // Rows first into a buffer of four channels per pixel, then columns.
  std::vector<double> mid(size_t(dw) * size_t(sh) * 4);
  for (int y = 0; y < sh; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < dw; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      const TContribution& c = cols[size_t(x)];
      for (size_t k = 0; k < c.Index.size(); ++k) {
        const QRgb px = line[c.Index[k]];
        a += c.Weight[k] * qAlpha(px);
        r += c.Weight[k] * qRed(px);
        g += c.Weight[k] * qGreen(px);
        b += c.Weight[k] * qBlue(px);
      }
      double* m = &mid[(size_t(y) * size_t(dw) + size_t(x)) * 4];
      m[0] = a, m[1] = r, m[2] = g, m[3] = b;
    }
  }
  // Rounds to the nearest integer within 0 to 255.
  auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
  for (int y = 0; y < dh; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const TContribution& c = rows[size_t(y)];
    for (int x = 0; x < dw; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < c.Index.size(); ++k) {
        const double* m = &mid[(size_t(c.Index[k]) * size_t(dw) + size_t(x)) * 4];
        for (int ch = 0; ch < 4; ++ch) acc[ch] += c.Weight[k] * m[ch];
      }
      const int a = channel(acc[0]);
      // Each colour is capped at alpha, because premultiplied pixels need colour no greater than
      // alpha and channels rounded separately could exceed it.
      line[x] = qRgba(std::min(channel(acc[1]), a), std::min(channel(acc[2]), a), std::min(channel(acc[3]), a), a);
    }
  }
  // ADest keeps its size and pixel format; its old content is replaced, not blended.
  ADest = out.convertToFormat(ADest.format());
}

// Example: 144 pixels per inch gives 1.5.
double Screen_DPIScale() { return ScreenDpi().PixelsPerInch() / 96.0; }

void Bitmap_DrawScaledForDPI(const QImage& ASrc, QImage& ADest) {
  // At 96 pixels per inch the expression is exactly 100; the bitmap is stretched only beyond 150,
  // for example at 168 pixels per inch, which gives 175.
  if (ScreenDpi().PixelsPerInch() * 100 / 96 > 150)
    Bitmap_StretchInto(ASrc, ADest);
  else
    Bitmap_DrawCentered(ASrc, ADest);
}

Qt::Alignment Alignment_ToQt(TAlignment AAlignment) {
  switch (AAlignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    // Every other value, left justification included, maps to AlignLeft.
    default: return Qt::AlignLeft;
  }
}

}  // namespace hv
