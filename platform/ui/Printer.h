#pragma once
// The printer: one replaceable service with a document life cycle (begin, new page, end), the
// printable page size and resolution in printer dots, and a canvas with a font and a pen position.
// The program prints through QPrinter; tests install a fake that renders each page into an image.

#include "platform/rtl/RtlTypes.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace hv {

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

  // Opens a document on its first page; false when the device cannot be opened.
  bool BeginDoc();
  void NewPage();
  void EndDoc();
  bool Printing() const { return FPrinting; }
  // 1-based number of the page being drawn.
  int PageNumber() const { return FPageNumber; }

  // The printable area in printer dots.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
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
  virtual void DoEndDoc() = 0;
  // Whether the painter has to be reopened after DoNewPage (devices that are one image per page).
  virtual bool PainterPerPage() const { return false; }

 private:
  void OpenPainter();
  TPrinterCanvas FCanvas;
  bool FPrinting = false;
  int FPageNumber = 0;
};

// The system printer (or a PDF file, when an output file name is set on the QPrinter). Each
// document keeps at least kMinMarginMm on every side of the sheet, whatever the page set-up
// asked: a PDF file has no unprintable edge, but the printer it ends up on has.
class TQtPrinter : public TPrinter {
 public:
  static constexpr double kMinMarginMm = 10.0;

  TQtPrinter();
  ~TQtPrinter() override;
  QPrinter& Native() { return *FPrinter; }

  int PageWidth() const override;
  int PageHeight() const override;
  QPoint Dpi() const override;
  QPaintDevice* Device() override;

 protected:
  bool DoBeginDoc() override;
  bool DoNewPage() override;
  void DoEndDoc() override;

 private:
  void KeepMinMargins();
  std::unique_ptr<QPrinter> FPrinter;
};

// A printer that renders every page into an image of the given size and resolution.
class TImagePrinter : public TPrinter {
 public:
  TImagePrinter(QSize APageSizeDots, int ADpi);

  int PageWidth() const override { return FPageSize.width(); }
  int PageHeight() const override { return FPageSize.height(); }
  QPoint Dpi() const override { return QPoint(FDpi, FDpi); }
  QPaintDevice* Device() override { return &FCurrent; }

  // The finished pages of the last document.
  const std::vector<QImage>& Pages() const { return FPages; }

 protected:
  bool DoBeginDoc() override;
  bool DoNewPage() override;
  void DoEndDoc() override;
  bool PainterPerPage() const override { return true; }

 private:
  QImage NewImage() const;
  QSize FPageSize;
  int FDpi;
  QImage FCurrent;
  std::vector<QImage> FPages;
};

// The installed printer (the system printer unless replaced).
TPrinter& Printer();
// Installs `printer` (nullptr restores the system printer); answers the previous one.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer);

}  // namespace hv
