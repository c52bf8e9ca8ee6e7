#include "platform/ui/Printer.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

namespace hv {

namespace {
QString ToQ(const String& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
}  // namespace

// --- canvas ----------------------------------------------------------------------------------

void TPrinterCanvas::SetFont(const QFont& AFont) {
  FFont = AFont;
  if (FPainter.isActive()) FPainter.setFont(FFont);
}

void TPrinterCanvas::TextOut(int X, int Y, const String& AText) {
  if (!FPainter.isActive()) return;
  const QString t = ToQ(AText);
  const QFontMetrics fm(FFont, FPainter.device());
  FPainter.drawText(QPoint(X, Y + fm.ascent()), t);
  FPenPos = QPoint(X + fm.horizontalAdvance(t), Y);
}

int TPrinterCanvas::TextHeight(const String& AText) {
  const QFontMetrics fm(FFont, FPainter.isActive() ? FPainter.device() : nullptr);
  return AText.empty() ? 0 : fm.height();
}

int TPrinterCanvas::TextWidth(const String& AText) {
  const QFontMetrics fm(FFont, FPainter.isActive() ? FPainter.device() : nullptr);
  return fm.horizontalAdvance(ToQ(AText));
}

// --- printer ---------------------------------------------------------------------------------

TPrinter::~TPrinter() = default;

void TPrinter::OpenPainter() {
  FCanvas.FPainter.begin(Device());
  FCanvas.FPainter.setFont(FCanvas.FFont);
}

bool TPrinter::OpenDoc() {
  if (!DoBeginDoc()) return false;
  OpenPainter();
  if (!FCanvas.FPainter.isActive()) {
    DoEndDoc();
    return false;
  }
  FPrinting = true;
  FPageNumber = 1;
  FJobsJoined = 0;
  FCanvas.FPenPos = QPoint(0, 0);
  return true;
}

void TPrinter::CloseDoc() {
  FCanvas.FPainter.end();
  DoEndDoc();
  FPrinting = false;
}

bool TPrinter::BeginDoc() {
  if (!FPrinting) {
    if (!OpenDoc()) return false;
  } else if (FJobDepth == 0) {
    // Joining a shared document: what the last job left on the canvas is not this job's.
    if (FJobsJoined > 0) NewPage();
    FCanvas.FPainter.resetTransform();
    FCanvas.FPainter.setClipping(false);
    FCanvas.FPenPos = QPoint(0, 0);
  }
  if (FJobDepth == 0) ++FJobsJoined;
  ++FJobDepth;
  return true;
}

void TPrinter::NewPage() {
  if (!FPrinting) return;
  const QTransform t = FCanvas.FPainter.worldTransform();
  if (PainterPerPage()) FCanvas.FPainter.end();
  DoNewPage();
  if (PainterPerPage()) OpenPainter();
  FCanvas.FPainter.setWorldTransform(t);
  FCanvas.FPenPos = QPoint(0, 0);
  ++FPageNumber;
  if (OnNewPage) OnNewPage(FPageNumber);
}

void TPrinter::EndDoc() {
  if (!FPrinting) return;
  if (FJobDepth > 0) --FJobDepth;
  if (FJobDepth == 0 && FSharedDepth == 0) CloseDoc();
}

bool TPrinter::BeginSharedDoc() {
  if (!FPrinting && !OpenDoc()) return false;
  ++FSharedDepth;
  return true;
}

void TPrinter::EndSharedDoc() {
  if (FSharedDepth == 0) return;
  --FSharedDepth;
  if (FSharedDepth == 0 && FJobDepth == 0 && FPrinting) CloseDoc();
}

// --- QPrinter --------------------------------------------------------------------------------

TQtPrinter::TQtPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  KeepMinMargins();
}
TQtPrinter::~TQtPrinter() = default;

int TQtPrinter::PageWidth() const {
  return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).width();
}

int TQtPrinter::PageHeight() const {
  return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).height();
}

QPoint TQtPrinter::Dpi() const { return QPoint(FPrinter->logicalDpiX(), FPrinter->logicalDpiY()); }

QPaintDevice* TQtPrinter::Device() { return FPrinter.get(); }

void TQtPrinter::KeepMinMargins() {
  const QMarginsF m = FPrinter->pageLayout().margins(QPageLayout::Millimeter);
  const QMarginsF kept(std::max(m.left(), kMinMarginMm), std::max(m.top(), kMinMarginMm),
                       std::max(m.right(), kMinMarginMm), std::max(m.bottom(), kMinMarginMm));
  if (kept != m) FPrinter->setPageMargins(kept, QPageLayout::Millimeter);
}

// The painter opens the job; the dialog may have set the page up anew since the last one.
bool TQtPrinter::DoBeginDoc() {
  KeepMinMargins();
  return true;
}

bool TQtPrinter::DoNewPage() { return FPrinter->newPage(); }

void TQtPrinter::DoEndDoc() {}  // closing the painter ends the job

// --- image pages -----------------------------------------------------------------------------

TImagePrinter::TImagePrinter(QSize APageSizeDots, int ADpi) : FPageSize(APageSizeDots), FDpi(ADpi) {}

QImage TImagePrinter::NewImage() const {
  QImage img(FPageSize, QImage::Format_RGB32);
  img.fill(Qt::white);
  const int dpm = int(FDpi / 0.0254 + 0.5);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  return img;
}

bool TImagePrinter::DoBeginDoc() {
  FPages.clear();
  FCurrent = NewImage();
  return true;
}

bool TImagePrinter::DoNewPage() {
  FPages.push_back(FCurrent);
  FCurrent = NewImage();
  return true;
}

void TImagePrinter::DoEndDoc() {
  FPages.push_back(FCurrent);
  FCurrent = QImage();
}

// --- the installed printer -------------------------------------------------------------------

namespace {
std::unique_ptr<TPrinter>& Installed() {
  static std::unique_ptr<TPrinter> p;
  return p;
}
// The printer goes with the application object, whose print system it uses.
void DropInstalled() { Installed().reset(); }
}  // namespace

TPrinter& Printer() {
  auto& p = Installed();
  if (!p) {
    p = std::make_unique<TQtPrinter>();
    qAddPostRoutine(DropInstalled);
  }
  return *p;
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer) {
  auto old = std::move(Installed());
  Installed() = std::move(printer);
  return old;
}

}  // namespace hv
