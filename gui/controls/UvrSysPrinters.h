#pragma once
// Printing through the installed printer (Printer()): resolution, mapping of screen pixels onto
// printer dots, and whole documents of text lines, of a control or of a picture, each from where
// the pen stands (below a heading); a printout framed by a heading and page numbers.

#include "platform/rtl/StringList.h"
#include "platform/ui/Printer.h"

#include <QFont>
#include <QImage>
#include <QPoint>

#include <functional>
#include <vector>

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
// AFont as it has to be given to what draws through that mapping: its size fixed in pixels of
// ASource. A painter sizes a font in points for its own device (the printer), which the mapping
// would then enlarge a second time. Hinting is off, as on paper, so that what is measured on
// ASource to lay out a page is what the printer draws.
QFont Printer_MappedFont(const QFont& AFont, const QPaintDevice& ASource);

// How the lines of a document hold together on paper, one entry per line (a line without one has
// no tie). A line kept with the next never ends a page: lines tied so begin the next page together,
// unless they are too many for any page and have to be split where the page ends. A line with a
// heading (the index of an earlier line) that begins a page past the document's first has that
// heading printed again above it, so that every sheet of paper tells what its lines belong to. A
// line with a wrap column that is too wide for the page goes on under the character at that index
// (from 0), the last column of a table, rather than at the left margin, while that leaves a third
// of the page's width.
struct TPrintedLineTies {
  std::vector<bool> KeepWithNext;
  std::vector<Integer> Heading;     // -1: none
  std::vector<Integer> WrapColumn;  // 0: the left margin
};

// A whole document: the lines of AStrings in AFont from the pen's place on, starting a new page
// when one is full, the lines tied as ATies says. A line wider than the page wraps inside it (at
// a blank where it can), so no text is lost at the edge.
void Printer_PrintStrings(const TStrings& AStrings, const QFont& AFont, const TPrintedLineTies& ATies = {});
// AControl rendered as one full page, stretched to the printable area below the pen.
void Printer_PrintControlAsPage(QWidget& AControl);
// ABitmap stretched over the whole printable area of the current page.
void Printer_StretchBitmapToPage(const QImage& ABitmap);

// What a print command puts around each page of the program it prints: the lines its printout
// begins with (the first one as a title), and the text at the foot of every sheet of paper, given
// the sheet's number and the number of sheets of this printout.
struct TPrintedPageFrame {
  std::vector<String> Heading;
  std::function<String(Integer ANumber, Integer ACount)> Foot;
};
// APrint's printout framed by AFrame, on sheets of paper of its own (a job on the installed
// printer). The printout is made twice: first on a printer with the same page that only counts
// the sheets (what fails there is dropped: the printout proper fails again and says so), then on
// the installed printer. Raises EvrOperationNotPossible when the printer cannot begin the job.
void Printer_PrintFramed(const TPrintedPageFrame& AFrame, const std::function<void()>& APrint);

// While it lives, every page that a document on the installed printer begins after its first is
// told to AShow as ACaption + " " + the page number; when any was told, an empty text at the end
// clears it. Long print jobs show in this way that they are at work.
class TPrinterPageProgress {
 public:
  TPrinterPageProgress(std::function<void(const String&)> AShow, String ACaption);
  ~TPrinterPageProgress();
  TPrinterPageProgress(const TPrinterPageProgress&) = delete;
  TPrinterPageProgress& operator=(const TPrinterPageProgress&) = delete;

 private:
  TPrinter& FPrinter;
  std::function<void(Integer)> FPrevious;
  std::function<void(const String&)> FShow;
  String FCaption;
  bool FShown = false;
};

}  // namespace hv
