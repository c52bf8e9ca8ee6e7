#pragma once
// The printer: one replaceable service with a document life cycle (begin, new page, end), the
// printable page size and resolution in printer dots, and a canvas with a font and a pen position.
// Several print jobs can go into one document (one file when printing to a file): while a shared
// document is open, each job joins it on a sheet of its own. Ending a document tells whether it
// was finished whole. The program prints through QPrinter; tests install a fake that renders each
// page into an image.

#include "platform/rtl/RtlTypes.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace hv {

class TFileReplacement;

// What a page is drawn on while a document is open. Sizes and positions are in printer dots unless
// the painter's transformation has been changed by the caller.
class TPrinterCanvas {
 public:
  QPainter& Painter() { return FPainter; }
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& AFont);
  QPoint PenPos() const { return FPenPos; }
  void SetPenPos(QPoint APos) { FPenPos = APos; }
  void MoveTo(int X, int Y) { FPenPos = QPoint(X, Y); }
  void TextOut(int X, int Y, const String& AText);
  int TextHeight(const String& AText);
  int TextWidth(const String& AText);

 private:
  friend class TPrinter;
  QPainter FPainter;
  QFont FFont;
  QPoint FPenPos;
};

class TPrinter {
 public:
  virtual ~TPrinter();

  // Begins a print job: opens a document on its first page; false when the device cannot be
  // opened. A job begun inside another job goes on where that one is, and only the outer EndDoc
  // ends the document. A job begun while a shared document is open joins it: the document's first
  // job starts on its first sheet, every later one on a new sheet, each with the pen at the top
  // left and the one-to-one mapping, and its EndDoc leaves the document open.
  bool BeginDoc();
  void NewPage();
  // Ends the job; false when this ended the document and the document could not be finished
  // whole (LastError says why).
  bool EndDoc();
  // Opens a document that the jobs begun until EndSharedDoc join (one print command printing
  // several pages); false when the device cannot be opened. The document ends when the shared
  // document and every job in it have ended.
  bool BeginSharedDoc();
  bool EndSharedDoc();
  // Why the last document could not be begun or finished, when the device tells (a file's name
  // and the reason); empty otherwise.
  const String& LastError() const { return FLastError; }
  bool Printing() const { return FPrinting; }
  // 1-based number of the page being drawn.
  int PageNumber() const { return FPageNumber; }

  // The printable area in printer dots that a job lays its pages out on: the device's, less the
  // room kept at the foot of the page (SetFootRoom).
  virtual int PageWidth() const = 0;
  int PageHeight() const { return std::max(0, PaperHeight() - FFootRoom); }
  // The device's printable height in printer dots, the room at the foot included.
  virtual int PaperHeight() const = 0;
  // Keeps ADots at the foot of every page free of what the jobs lay out, for what the print
  // command writes there (0: none).
  void SetFootRoom(int ADots) { FFootRoom = std::max(0, ADots); }
  // Printer dots per inch.
  virtual QPoint Dpi() const = 0;
  // The device pages are drawn on (valid between BeginDoc and EndDoc).
  virtual QPaintDevice* Device() = 0;

  TPrinterCanvas& Canvas() { return FCanvas; }

  // Called with the page number each time a document goes on to a new page.
  std::function<void(Integer APageNumber)> OnNewPage;

 protected:
  // Prepares the device for the first page; false when it cannot be opened.
  virtual bool DoBeginDoc() = 0;
  // Ends the current page and prepares the next one.
  virtual bool DoNewPage() = 0;
  // Ends the document, APainted telling whether the painter finished it; false when it did not
  // reach the device whole.
  virtual bool DoEndDoc(bool APainted) = 0;
  // Whether the painter has to be reopened after DoNewPage (devices that are one image per page).
  virtual bool PainterPerPage() const { return false; }
  // Why the document could not be begun or finished, as the device tells; cleared at each begin.
  String FLastError;

 private:
  void OpenPainter();
  bool OpenDoc();
  bool CloseDoc();
  TPrinterCanvas FCanvas;
  bool FPrinting = false;
  int FPageNumber = 0;
  int FJobDepth = 0;     // jobs begun and not ended, nested ones included
  int FSharedDepth = 0;  // shared documents begun and not ended
  int FJobsJoined = 0;   // outermost jobs begun in the open document
  int FFootRoom = 0;
};

// The system printer (or a PDF file, when an output file name is set on the QPrinter). Each
// document keeps at least kMinMarginMm on every side of the sheet, whatever the page set-up
// asked: a PDF file has no unprintable edge, but the printer it ends up on has. A file is written
// as every file of the program is: into a temporary file beside it, which replaces it only once it
// was checked to hold the whole document (the PDF writer does not tell a failed write); until
// then the file keeps its earlier content.
class TQtPrinter : public TPrinter {
 public:
  static constexpr double kMinMarginMm = 10.0;

  TQtPrinter();
  ~TQtPrinter() override;
  QPrinter& Native() { return *FPrinter; }

  int PageWidth() const override;
  int PaperHeight() const override;
  QPoint Dpi() const override;
  QPaintDevice* Device() override;

 protected:
  bool DoBeginDoc() override;
  bool DoNewPage() override;
  bool DoEndDoc(bool APainted) override;

 private:
  void KeepMinMargins();
  std::unique_ptr<QPrinter> FPrinter;
  // While a document goes to a file: the printer writing it, and the file it replaces.
  std::unique_ptr<QPrinter> FFilePrinter;
  std::unique_ptr<TFileReplacement> FFile;
};

// A printer that renders every page into an image of the given size and resolution.
class TImagePrinter : public TPrinter {
 public:
  TImagePrinter(QSize APageSizeDots, int ADpi);

  int PageWidth() const override { return FPageSize.width(); }
  int PaperHeight() const override { return FPageSize.height(); }
  QPoint Dpi() const override { return QPoint(FDpi, FDpi); }
  QPaintDevice* Device() override { return &FCurrent; }

  // The finished pages of the last document.
  const std::vector<QImage>& Pages() const { return FPages; }

 protected:
  bool DoBeginDoc() override;
  bool DoNewPage() override;
  bool DoEndDoc(bool APainted) override;
  bool PainterPerPage() const override { return true; }

 private:
  QImage NewImage() const;
  QSize FPageSize;
  int FDpi;
  QImage FCurrent;
  std::vector<QImage> FPages;
};

// A printer with the page and resolution of another that puts nothing on paper and counts the
// pages: how many pages a printout takes is found by printing it here first.
class TPageCountPrinter : public TPrinter {
 public:
  explicit TPageCountPrinter(TPrinter& AModel);
  ~TPageCountPrinter() override;

  int PageWidth() const override { return FPageSize.width(); }
  int PaperHeight() const override { return FPageSize.height(); }
  QPoint Dpi() const override { return FDpi; }
  QPaintDevice* Device() override;

  // The pages of the last document.
  int Pages() const { return FPages; }

 protected:
  bool DoBeginDoc() override;
  bool DoNewPage() override;
  bool DoEndDoc(bool APainted) override;

 private:
  QSize FPageSize;
  QPoint FDpi;
  std::unique_ptr<QPaintDevice> FDevice;
  int FPages = 0;
};

// Whether the PDF file at APath (a native path) holds a whole document: it begins as a PDF, ends
// with its trailer, and every object its cross-reference table lists stands where the table says.
bool PdfWrittenWhole(const std::string& APath);

// The installed printer (the system printer unless replaced).
TPrinter& Printer();
// Installs `printer` (nullptr restores the system printer); answers the previous one.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer);

// Begins on the installed printer at its start and ends at its end, also when the scope is left by
// an exception: a job that failed part-way never keeps a shared document from ending or a later
// job from starting afresh.
template <bool (TPrinter::*Begin)(), bool (TPrinter::*Finish)()>
class TPrinterScope {
 public:
  TPrinterScope() : FPrinter(Printer()), FStarted((FPrinter.*Begin)()) {}
  ~TPrinterScope() { End(); }
  TPrinterScope(const TPrinterScope&) = delete;
  TPrinterScope& operator=(const TPrinterScope&) = delete;
  // Whether the document could be opened (nothing is printed otherwise).
  bool Started() const { return FStarted; }
  // Ends now rather than with the scope; false when this ended the document and it could not be
  // finished whole (the printer's LastError says why).
  bool End() {
    if (!FStarted || FEnded) return true;
    FEnded = true;
    return (FPrinter.*Finish)();
  }

 private:
  TPrinter& FPrinter;
  bool FStarted;
  bool FEnded = false;
};

// One print job for as long as it lives.
using TPrintJob = TPrinterScope<&TPrinter::BeginDoc, &TPrinter::EndDoc>;
// One document that every print job begun while it lives joins, each on a sheet of its own.
using TSharedPrintDoc = TPrinterScope<&TPrinter::BeginSharedDoc, &TPrinter::EndSharedDoc>;

}  // namespace hv
