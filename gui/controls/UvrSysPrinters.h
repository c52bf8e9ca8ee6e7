#pragma once
// Printing through the installed printer (Printer()): resolution, mapping of screen pixels onto
// printer dots, and whole documents of text lines, of a control or of a picture.

#include "platform/rtl/StringList.h"
#include "platform/ui/Printer.h"

#include <QFont>
#include <QImage>
#include <QPoint>

class QPaintDevice;
class QWidget;

namespace hv {

// a * b / c rounded to the nearest integer (halves away from zero), with a 64-bit product; -1
// when c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

// The printer's dots per inch in x and y.
void Printer_GetDPI(QPoint& AXY);
// From now on one unit drawn on the printer canvas is one pixel of ASource; passing the printer's
// own device restores the one-to-one mapping.
void Printer_SetMapMode(const QPaintDevice& ASource);

// A whole document: the lines of AStrings in AFont, starting a new page when one is full.
void Printer_PrintStrings(const TStrings& AStrings, const QFont& AFont);
// AControl rendered as one full page, stretched to the printable area.
void Printer_PrintControlAsPage(QWidget& AControl);
// ABitmap stretched over the whole printable area of the current page.
void Printer_StretchBitmapToPage(const QImage& ABitmap);

}  // namespace hv
