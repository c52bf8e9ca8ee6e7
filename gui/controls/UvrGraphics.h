#pragma once
// Font, canvas and bitmap helpers shared by the controls and the printing routines. Bitmaps are
// QImages; sizes are pixels.

#include "base/UvrStreams.h"
#include "platform/ui/Printer.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>

namespace hv {

// The horizontal Qt flag of a text alignment.
Qt::Alignment Alignment_ToQt(TAlignment AAlignment);

// Saves the painter's state and restores it when the scope ends, also when drawing raises.
class TvrPainterSave {
 public:
  explicit TvrPainterSave(QPainter& APainter) : FPainter(APainter) { FPainter.save(); }
  ~TvrPainterSave() { FPainter.restore(); }
  TvrPainterSave(const TvrPainterSave&) = delete;
  TvrPainterSave& operator=(const TvrPainterSave&) = delete;

 private:
  QPainter& FPainter;
};

// A copy of AFont's settings; AFont then takes ANewFont's settings.
std::unique_ptr<QFont> Font_SaveAndAssign(QFont& AFont, const QFont& ANewFont);
// AFont takes ASaved's settings; ASaved is released.
void Font_RestoreSaved(QFont& AFont, std::unique_ptr<QFont>& ASaved);
// The same for the font of a printer canvas.
std::unique_ptr<QFont> Font_SaveAndAssign(TPrinterCanvas& ACanvas, const QFont& ANewFont);
void Font_RestoreSaved(TPrinterCanvas& ACanvas, std::unique_ptr<QFont>& ASaved);

void Canvas_SetPenPos(TPrinterCanvas& ACanvas, int X, int Y);

// The font's height in pixels of the device it was made for (the screen unless made with
// QFont(font, device)), always positive.
int Font_HeightAbs(const QFont& AFont);
// Font_HeightAbs div 4.
int Font_HeightQuarter(const QFont& AFont);

// A new bitmap filled with AColor; an invalid colour (none) fills it transparent.
QImage Bitmap_CreateFilled(int AWidth, int AHeight, const QColor& AColor,
                           QImage::Format APixelFormat = QImage::Format_ARGB32_Premultiplied);
// ARect in three horizontal bands over its full width: the upper half in AUpperColor, a middle
// line of 1 pixel (odd height) or 2 pixels (even height) in ALineColor, the lower half in
// ALowerColor. A rectangle of no height paints nothing.
void Canvas_FillRectBandsHorz(QPainter& ACanvas, const QRect& ARect, const QColor& ALineColor,
                              const QColor& AUpperColor, const QColor& ALowerColor);
// ASrc drawn at its own size in the middle of ADest (offsets rounded toward zero).
void Bitmap_DrawCentered(const QImage& ASrc, QImage& ADest);
// ADest becomes ASrc resampled to ADest's size with a Hermite filter.
void Bitmap_StretchInto(const QImage& ASrc, QImage& ADest);
// Stretched when the screen is scaled above 150 %, else centred at its own size.
void Bitmap_DrawScaledForDPI(const QImage& ASrc, QImage& ADest);
// Screen pixels per inch / 96 (exactly 1 at 96).
double Screen_DPIScale();

}  // namespace hv
