#pragma once
// A printer as the program gets it from the print dialog's "Print to File (PDF)": the system
// printer at its full resolution, A4 (portrait unless asked), writing a PDF file. What it printed is read
// back with poppler's text extractor and renderer, so a test sees what a reader of the file would.

#include "platform/ui/Printer.h"
#include "tests/support/ServiceSwap.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace hv::test {

class PdfPrinter {
 public:
  explicit PdfPrinter(QPageLayout::Orientation AOrientation = QPageLayout::Portrait)
      : FSwap(MakePrinter(FDir.filePath(QStringLiteral("printout.pdf")), AOrientation)) {}

  // Printer dots per inch (that of a real printer, far above a screen's).
  int Dpi() const { return Printer().Dpi().y(); }
  QString File() const { return FDir.filePath(QStringLiteral("printout.pdf")); }

  // The text of every page as laid out on the paper; pages end with a form feed.
  QString Text() const {
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File(), QStringLiteral("-")});
  }
  // The text of one page (1-based) in reading order, one printed line per line.
  QString PageText(int APage) const {
    const QString n = QString::number(APage);
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), n, QStringLiteral("-l"), n, File(), QStringLiteral("-")});
  }
  int Pages() const { return int(Text().count(QChar(u'\f'))); }
  // Every printed word with its box on the sheet, in points (A4 portrait is 595 x 842); APage 0
  // for all.
  struct Word {
    int Page;
    QString Text;
    QRectF Box;
  };
  std::vector<Word> Words(int APage = 0) const {
    QStringList args{QStringLiteral("-bbox")};
    if (APage > 0)
      args << QStringLiteral("-f") << QString::number(APage) << QStringLiteral("-l")
           << QString::number(APage);
    const QString html = Run(QStringLiteral("pdftotext"), args << File() << QStringLiteral("-"));
    static const QRegularExpression kWord(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> out;
    int page = APage > 0 ? APage - 1 : 0;
    for (auto it = kWord.globalMatch(html); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (m.captured(0) == QStringLiteral("<page ")) {
        ++page;
        continue;
      }
      const QPointF tl(m.captured(1).toDouble(), m.captured(2).toDouble());
      const QPointF br(m.captured(3).toDouble(), m.captured(4).toDouble());
      QString text = m.captured(5);
      text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
          .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
          .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
          .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
      out.push_back({page, text, QRectF(tl, br)});
    }
    return out;
  }
  // One page (1-based) rendered in grey at ADpi dots per inch; the sheet is A4 at any resolution.
  QImage Render(int APage, int ADpi) const {
    const QString n = QString::number(APage);
    const QString stem = FDir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                     QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-r"),
                                     QString::number(ADpi), QStringLiteral("-png"), File(), stem});
    return QImage(stem + QStringLiteral(".png"));
  }

 private:
  static std::unique_ptr<TPrinter> MakePrinter(const QString& AFile, QPageLayout::Orientation AOrientation) {
    auto qt = std::make_unique<TQtPrinter>();
    QPrinter& native = qt->Native();
    native.setOutputFormat(QPrinter::PdfFormat);
    native.setOutputFileName(AFile);
    native.setPageSize(QPageSize(QPageSize::A4));
    native.setPageOrientation(AOrientation);
    return qt;
  }
  static QString Run(const QString& AProgram, const QStringList& AArgs) {
    QProcess p;
    p.start(AProgram, AArgs);
    const bool ran = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ran) << AProgram.toStdString() << " (poppler-utils) could not read the printout";
    // Ligatures ("fi") read back as the letters they join.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  }

  QTemporaryDir FDir;
  ServiceSwap<TPrinter, SetPrinter> FSwap;
};

// The ink of a page: the box around every pixel darker than AThreshold (empty when there is none);
// a threshold just below white finds a printed picture's pale background too.
inline QRect InkBox(const QImage& APage, int AThreshold = 200) {
  const QImage g = APage.convertToFormat(QImage::Format_Grayscale8);
  int left = g.width(), top = g.height(), right = -1, bottom = -1;
  for (int y = 0; y < g.height(); ++y) {
    const uchar* line = g.constScanLine(y);
    for (int x = 0; x < g.width(); ++x)
      if (line[x] < AThreshold) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A table's lines on a page, as rows and columns of pixels darker than AThreshold (grey grid lines
// included). Horizontal: the rows where the dark pixels run across at least AShare of the ink's
// width, top to bottom; no line of text is that dense.
inline std::vector<int> HorizontalRules(const QImage& APage, double AShare = 0.8, int AThreshold = 220) {
  const QImage g = APage.convertToFormat(QImage::Format_Grayscale8);
  const QRect ink = InkBox(g, AThreshold);
  std::vector<int> rules;
  for (int y = ink.top(); y <= ink.bottom() && !ink.isEmpty(); ++y) {
    const uchar* line = g.constScanLine(y);
    const auto dark =
        std::count_if(line + ink.left(), line + ink.right() + 1, [&](uchar p) { return p < AThreshold; });
    if (double(dark) >= AShare * ink.width()) rules.push_back(y);
  }
  return rules;
}
// Vertical: the columns dark over at least AShare of the rows between ATop and ABottom (both
// excluded), the lines between the cells of one table row, left to right.
inline std::vector<int> VerticalRules(const QImage& APage, int ATop, int ABottom, double AShare = 0.9,
                                      int AThreshold = 220) {
  const QImage g = APage.convertToFormat(QImage::Format_Grayscale8);
  std::vector<int> rules;
  const int rows = ABottom - ATop - 1;
  if (rows <= 0) return rules;
  for (int x = 0; x < g.width(); ++x) {
    int dark = 0;
    for (int y = ATop + 1; y < ABottom; ++y) dark += g.constScanLine(y)[x] < AThreshold;
    if (dark >= AShare * rows) rules.push_back(x);
  }
  return rules;
}

// Runs of neighbouring values (the pixels of one thick line) each given by their middle.
inline std::vector<int> LineMiddles(const std::vector<int>& APixels) {
  std::vector<int> lines;
  for (size_t i = 0; i < APixels.size();) {
    size_t j = i;
    while (j + 1 < APixels.size() && APixels[j + 1] == APixels[j] + 1) ++j;
    lines.push_back((APixels[i] + APixels[j]) / 2);
    i = j + 1;
  }
  return lines;
}

// The texts of the first row of the table on page APage, cell by cell from left to right: the
// words whose boxes lie inside a cell's lines, in reading order, joined by blanks. The page is
// looked at in ADpi: a table that does not start at the top of its page may have its lines between
// the pixels of a coarse one.
inline std::vector<QString> FirstRowCells(const PdfPrinter& APdf, int APage, int ADpi = 72) {
  const int dpi = ADpi;
  const QImage image = APdf.Render(APage, dpi);
  const std::vector<int> rules = LineMiddles(HorizontalRules(image));
  if (rules.size() < 2) return {};
  const std::vector<int> edges = LineMiddles(VerticalRules(image, rules[0] + 2, rules[1] - 2));
  std::vector<std::vector<PdfPrinter::Word>> cells(edges.size() > 1 ? edges.size() - 1 : 0);
  for (const auto& w : APdf.Words(APage)) {
    const QPointF centre = w.Box.center() * dpi / 72;
    if (centre.y() <= rules[0] || centre.y() >= rules[1]) continue;
    for (size_t c = 0; c < cells.size(); ++c)
      if (centre.x() > edges[c] && centre.x() < edges[c + 1]) cells[c].push_back(w);
  }
  std::vector<QString> texts;
  for (auto& words : cells) {
    std::sort(words.begin(), words.end(), [](const PdfPrinter::Word& a, const PdfPrinter::Word& b) {
      const int la = int(a.Box.center().y()), lb = int(b.Box.center().y());
      return la != lb ? la < lb : a.Box.left() < b.Box.left();
    });
    QStringList parts;
    for (const auto& w : words) parts << w.Text;
    texts.push_back(parts.join(QChar(u' ')));
  }
  return texts;
}

// Whether the ink of a page keeps a margin of at least AMm millimetres from every edge of the sheet.
inline void ExpectMargins(const QImage& APage, int ADpi, double AMm, int AThreshold = 200) {
  const QRect ink = InkBox(APage, AThreshold);
  ASSERT_FALSE(ink.isEmpty()) << "a blank page";
  const int m = int(AMm / 25.4 * ADpi);
  EXPECT_GE(ink.left(), m);
  EXPECT_GE(ink.top(), m);
  EXPECT_LT(ink.right(), APage.width() - m);
  EXPECT_LT(ink.bottom(), APage.height() - m);
}

}  // namespace hv::test
