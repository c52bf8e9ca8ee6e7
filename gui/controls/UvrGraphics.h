#pragma once
// Font and canvas helpers shared by the controls and the printing routines.

#include "platform/ui/Printer.h"

#include <QFont>

#include <memory>

namespace hv {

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

}  // namespace hv
