#include "gui/controls/UvrGraphics.h"

#include <QFontInfo>

#include <cmath>

namespace hv {

std::unique_ptr<QFont> Font_SaveAndAssign(QFont& AFont, const QFont& ANewFont) {
  auto saved = std::make_unique<QFont>(AFont);
  AFont = ANewFont;
  return saved;
}

void Font_RestoreSaved(QFont& AFont, std::unique_ptr<QFont>& ASaved) {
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
  if (AFont.pixelSize() > 0) return AFont.pixelSize();
  return std::abs(QFontInfo(AFont).pixelSize());
}

int Font_HeightQuarter(const QFont& AFont) { return Font_HeightAbs(AFont) / 4; }

}  // namespace hv
