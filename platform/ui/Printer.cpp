#include "platform/ui/Printer.h"

#include "platform/os/Files.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace hv {

namespace {

// The blank-separated words of a text, one after the other from a position.
class TWordReader {
 public:
  TWordReader(std::string_view AText, size_t APos) : FText(AText), FPos(std::min(APos, AText.size())) {}
  std::string_view Word() {
    const auto blank = [this] {
      const char c = FText[FPos];
      return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
    };
    while (FPos < FText.size() && blank()) ++FPos;
    const size_t start = FPos;
    while (FPos < FText.size() && !blank()) ++FPos;
    return FText.substr(start, FPos - start);
  }
  bool Number(size_t& AValue) {
    const std::string_view w = Word();
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), AValue);
    return !w.empty() && ec == std::errc() && end == w.data() + w.size();
  }

 private:
  std::string_view FText;
  size_t FPos;
};

// Qt's PDF writer drops the reason when a write of its file fails. Writing on at the end of the
// temporary file, which is thrown away anyway, meets the full disk or the size limit again and
// tells it; 0 when that write goes through.
int WriteErrorAtEnd(int fd) {
  static const std::string block(size_t(1) << 20, '\0');
  if (::lseek(fd, 0, SEEK_END) < 0) return 0;
  return WriteAllToFd(fd, block.data(), block.size()) ? 0 : errno;
}

}  // namespace

// A write that failed part-way leaves the file cut short, or shifts what follows the gap.
bool PdfWrittenWhole(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  if (!in) return false;
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string_view pdf(file);
  if (in.bad() || !pdf.starts_with("%PDF-")) return false;
  const size_t last = pdf.find_last_not_of(" \t\r\n");
  if (last == std::string_view::npos || last < 4 || pdf.substr(last - 4, 5) != "%%EOF") return false;
  const size_t start = pdf.rfind("startxref");
  if (start == std::string_view::npos) return false;
  TWordReader trailer(pdf.substr(0, last - 4), start + 9);
  size_t table = 0;
  if (!trailer.Number(table) || !trailer.Word().empty() || table >= start) return false;
  // "N G obj" from an offset on, not a byte before or after it.
  const auto objectAt = [pdf](size_t AOffset, size_t ANumber) {
    if (AOffset >= pdf.size() || pdf[AOffset] < '0' || pdf[AOffset] > '9') return false;
    TWordReader head(pdf, AOffset);
    size_t number = 0, generation = 0;
    return head.Number(number) && number == ANumber && head.Number(generation) && head.Word() == "obj";
  };
  TWordReader xref(pdf.substr(0, start), table);
  if (!pdf.substr(table).starts_with("xref") || xref.Word() != "xref") {
    // A cross-reference stream, an object of its own.
    TWordReader object(pdf, table);
    size_t number = 0;
    return object.Number(number) && objectAt(table, number);
  }
  for (;;) {
    size_t first = 0, count = 0;
    TWordReader section = xref;
    if (!section.Number(first) || !section.Number(count)) return xref.Word() == "trailer";
    xref = section;
    for (size_t i = 0; i < count; ++i) {
      size_t offset = 0, generation = 0;
      const bool entry = xref.Number(offset) && xref.Number(generation);
      const std::string_view kind = xref.Word();
      if (!entry || (kind != "n" && kind != "f")) return false;
      if (kind == "n" && (offset >= table || !objectAt(offset, first + i))) return false;
    }
  }
}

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
  FLastError.clear();
  if (!DoBeginDoc()) return false;
  OpenPainter();
  if (!FCanvas.FPainter.isActive()) {
    DoEndDoc(false);
    return false;
  }
  FPrinting = true;
  FPageNumber = 1;
  FJobsJoined = 0;
  FCanvas.FPenPos = QPoint(0, 0);
  return true;
}

bool TPrinter::CloseDoc() {
  const bool painted = FCanvas.FPainter.end();
  FPrinting = false;
  return DoEndDoc(painted);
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

bool TPrinter::EndDoc() {
  if (!FPrinting) return true;
  if (FJobDepth > 0) --FJobDepth;
  return FJobDepth > 0 || FSharedDepth > 0 || CloseDoc();
}

bool TPrinter::BeginSharedDoc() {
  if (!FPrinting && !OpenDoc()) return false;
  ++FSharedDepth;
  return true;
}

bool TPrinter::EndSharedDoc() {
  if (FSharedDepth == 0) return true;
  --FSharedDepth;
  return FSharedDepth > 0 || FJobDepth > 0 || !FPrinting || CloseDoc();
}

// --- QPrinter --------------------------------------------------------------------------------

TQtPrinter::TQtPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  KeepMinMargins();
}
TQtPrinter::~TQtPrinter() = default;

int TQtPrinter::PageWidth() const {
  return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).width();
}

int TQtPrinter::PaperHeight() const {
  return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).height();
}

QPoint TQtPrinter::Dpi() const { return QPoint(FPrinter->logicalDpiX(), FPrinter->logicalDpiY()); }

QPaintDevice* TQtPrinter::Device() { return FFilePrinter ? FFilePrinter.get() : FPrinter.get(); }

void TQtPrinter::KeepMinMargins() {
  const QMarginsF m = FPrinter->pageLayout().margins(QPageLayout::Millimeter);
  const QMarginsF kept(std::max(m.left(), kMinMarginMm), std::max(m.top(), kMinMarginMm),
                       std::max(m.right(), kMinMarginMm), std::max(m.bottom(), kMinMarginMm));
  if (kept != m) FPrinter->setPageMargins(kept, QPageLayout::Millimeter);
}

// The painter opens the job; the dialog may have set the page up anew since the last one. A
// document to a file goes to a printer of its own, set up as this one is and writing into the
// temporary file: once one of its writes failed, Qt's PDF writer drops every later write of the
// printer, so a failed printout would leave every later one empty.
bool TQtPrinter::DoBeginDoc() {
  KeepMinMargins();
  FFilePrinter.reset();
  FFile.reset();
  const QString target = FPrinter->outputFileName();
  if (target.isEmpty()) return true;
  auto file = std::make_unique<TFileReplacement>(QFile::encodeName(target).toStdString());
  if (const int err = file->Error()) {
    FLastError = FileErrorText(FromQ(target), err);
    return false;
  }
  FFilePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrinter& p = *FFilePrinter;
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setResolution(FPrinter->resolution());
  p.setFullPage(FPrinter->fullPage());
  p.setPageLayout(FPrinter->pageLayout());
  p.setColorMode(FPrinter->colorMode());
  p.setPdfVersion(FPrinter->pdfVersion());
  p.setDocName(FPrinter->docName());
  p.setCreator(FPrinter->creator());
  p.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(file->TempPath())));
  FFile = std::move(file);
  return true;
}

bool TQtPrinter::DoNewPage() { return static_cast<QPrinter*>(Device())->newPage(); }

// Closing the painter has ended the job; a file is checked and put in place.
bool TQtPrinter::DoEndDoc(bool APainted) {
  FFilePrinter.reset();
  if (!FFile) return APainted;
  const std::unique_ptr<TFileReplacement> file = std::move(FFile);
  const String target = FromQ(FPrinter->outputFileName());
  if (!APainted || !PdfWrittenWhole(file->TempPath())) {
    const int err = WriteErrorAtEnd(file->Fd());
    FLastError = err ? FileErrorText(target, err) : target + u": the printout could not be written whole";
    return false;
  }
  if (const int err = file->Commit()) {
    FLastError = FileErrorText(target, err);
    return false;
  }
  return true;
}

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

bool TImagePrinter::DoEndDoc(bool APainted) {
  FPages.push_back(FCurrent);
  FCurrent = QImage();
  return APainted;
}

// --- counting pages ----------------------------------------------------------------------------

namespace {

// Takes every drawing and keeps none of it.
class TBlankPaintEngine : public QPaintEngine {
 public:
  TBlankPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  using QPaintEngine::drawEllipse;
  using QPaintEngine::drawLines;
  using QPaintEngine::drawPoints;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  Type type() const override { return User; }
};

// A page of a given size and resolution, so that texts are measured as on the paper, on which
// nothing is kept.
class TBlankPage : public QPaintDevice {
 public:
  TBlankPage(QSize ASize, QPoint ADpi) : FSize(ASize), FDpi(ADpi) {}
  ~TBlankPage() override = default;
  QPaintEngine* paintEngine() const override { return &FEngine; }

 protected:
  int metric(PaintDeviceMetric AMetric) const override {
    switch (AMetric) {
      case PdmWidth:
        return FSize.width();
      case PdmHeight:
        return FSize.height();
      case PdmWidthMM:
        return int(FSize.width() * 25.4 / std::max(1, FDpi.x()));
      case PdmHeightMM:
        return int(FSize.height() * 25.4 / std::max(1, FDpi.y()));
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmPhysicalDpiX:
        return FDpi.x();
      case PdmDpiY:
      case PdmPhysicalDpiY:
        return FDpi.y();
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
      default:
        return QPaintDevice::metric(AMetric);
    }
  }

 private:
  QSize FSize;
  QPoint FDpi;
  mutable TBlankPaintEngine FEngine;
};

}  // namespace

TPageCountPrinter::TPageCountPrinter(TPrinter& AModel)
    : FPageSize(AModel.PageWidth(), AModel.PaperHeight()),
      FDpi(AModel.Dpi()),
      FDevice(std::make_unique<TBlankPage>(FPageSize, FDpi)) {}

TPageCountPrinter::~TPageCountPrinter() = default;

QPaintDevice* TPageCountPrinter::Device() { return FDevice.get(); }

bool TPageCountPrinter::DoBeginDoc() {
  FPages = 1;
  return true;
}

bool TPageCountPrinter::DoNewPage() {
  ++FPages;
  return true;
}

bool TPageCountPrinter::DoEndDoc(bool APainted) { return APainted; }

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
