#include "gui/controls/CvrStringGrid.h"

#include "base/UvrSysExceptions.h"
#include "gui/controls/UvrGraphics.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/ui/Printer.h"
#include "tests/gui/controls/GridTestSupport.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ServiceSwap.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::RowTexts;
using test::SetUpGrid;

// --- sorting -------------------------------------------------------------------------------

struct TRowObject : TObject {};

Integer ByColumn1(TvrStringGrid* g, Integer a, Integer b, bool&) {
  return g->Cells(1, a).compare(g->Cells(1, b));
}

TEST(GridSort, OrdersDataRowsByTheOwnersComparison) {
  TvrStringGrid g;
  SetUpGrid(g, {u"key", u"name", u"note"}, 4);
  g.SetFixedCols(1);
  const char16_t* names[] = {u"delta", u"alpha", u"charlie", u"bravo"};
  TRowObject objs[4];
  for (int i = 0; i < 4; ++i) {
    g.SetCells(0, i + 1, u"k" + IntToStr(i + 1));
    g.SetCells(1, i + 1, names[i]);
    g.SetObjects(2, i + 1, &objs[i]);
    g.SetRowHeights(i + 1, 20 + i);
  }
  g.VRX_OnSortRowsCompare = ByColumn1;
  EXPECT_TRUE(g.VRX_SortEditCells(TvrGridSortBasedOn::gsboRows));
  EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"key", u"name", u"note"}));
  const char16_t* sorted[] = {u"alpha", u"bravo", u"charlie", u"delta"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.Cells(1, i + 1), sorted[i]);
    EXPECT_EQ(g.Cells(0, i + 1), u"k" + IntToStr(i + 1));  // fixed-column cells stay
  }
  EXPECT_EQ(g.Objects(2, 1), &objs[1]);  // objects travel with their row
  const int heights[] = {21, 23, 22, 20};  // and so do their heights
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.RowHeights(i + 1), heights[i]);
  EXPECT_EQ(g.Cells(2, 4), u"note1");
  EXPECT_TRUE(g.VRX_GridChanged);
  EXPECT_TRUE(g.isEnabled());
}

TEST(GridSort, AStoppedOrImpossibleSortLeavesTheGridUnchanged) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 5);
  g.SetCells(1, 1, u"zzz");
  const auto before = [&] {
    std::vector<std::vector<String>> rows;
    for (int r = 0; r < g.RowCount(); ++r) rows.push_back(RowTexts(g, r));
    return rows;
  }();
  int calls = 0;
  g.VRX_OnSortRowsCompare = [&](TvrStringGrid* s, Integer a, Integer b, bool& stop) {
    ++calls;
    stop = calls == 3;
    return ByColumn1(s, a, b, stop);
  };
  EXPECT_FALSE(g.VRX_SortEditCells(TvrGridSortBasedOn::gsboRows));
  EXPECT_EQ(calls, 3);  // nothing is asked after the stop
  EXPECT_FALSE(g.LastSortOK());
  EXPECT_FALSE(g.VRX_GridChanged);

  g.VRX_OnSortRowsCompare = nullptr;
  EXPECT_FALSE(g.VRX_SortEditCells(TvrGridSortBasedOn::gsboRows));
  for (int r = 0; r < g.RowCount(); ++r) EXPECT_EQ(RowTexts(g, r), before[size_t(r)]);
  EXPECT_THROW(g.VRX_SortEditCells(TvrGridSortBasedOn(7)), EvrParamWrong);
  EXPECT_EQ(g.NestingCount(), 0u);
  EXPECT_TRUE(g.isEnabled());

  TvrStringGrid one;
  SetUpGrid(one, {u"a"}, 1);
  calls = 0;
  one.VRX_OnSortRowsCompare = [&](TvrStringGrid*, Integer, Integer, bool&) { return ++calls; };
  EXPECT_TRUE(one.VRX_SortEditCells(TvrGridSortBasedOn::gsboRows));
  EXPECT_EQ(calls, 0);
}

// An owner's comparison that answers the same pair differently on two calls (cells that do not
// parse, a random one) must still end in a permutation of the rows.
TEST(GridSort, AnInconsistentComparisonStillLeavesAPermutationOfTheRows) {
  struct TCase {
    const char* label;
    std::function<Integer(std::mt19937&)> answer;
  };
  const TCase cases[] = {
      {"random", [](std::mt19937& rnd) { return Integer(rnd() % 2) * 2 - 1; }},
      {"always less", [](std::mt19937&) { return Integer(-1); }},
  };
  std::vector<String> all;
  for (int r = 1; r <= 200; ++r) all.push_back(u"a" + IntToStr(r));
  std::sort(all.begin(), all.end());
  for (const TCase& tc : cases)
    for (unsigned seed = 0; seed < 20; ++seed) {
      SCOPED_TRACE(std::string(tc.label) + " " + std::to_string(seed));
      TvrStringGrid g;
      SetUpGrid(g, {u"a", u"b"}, 200);
      std::mt19937 rnd(seed);
      bool inside = true;
      g.VRX_OnSortRowsCompare = [&](TvrStringGrid*, Integer a, Integer b, bool&) {
        inside = inside && a >= 1 && a <= 200 && b >= 1 && b <= 200;
        return tc.answer(rnd);
      };
      EXPECT_TRUE(g.VRX_SortEditCells(TvrGridSortBasedOn::gsboRows));
      EXPECT_TRUE(inside);
      std::vector<String> seen;
      for (int r = 1; r < g.RowCount(); ++r) {
        EXPECT_EQ(g.Cells(1, r), u"b" + g.Cells(0, r).substr(1));  // rows travel whole
        seen.push_back(g.Cells(0, r));
      }
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(seen, all);
    }
}

// --- printing ------------------------------------------------------------------------------

using TPrinterSwap = test::ServiceSwap<TPrinter, SetPrinter>;

QFont TestFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(12);
  return f;
}

// A grid as printing lays it out: line width 2, flat look, no scroll bars, heights measured.
void AsPrinted(TvrStringGrid& g) {
  g.setFont(TestFont());
  g.SetScrollBars(TScrollStyle::ssNone);
  g.SetCtl3D(false);
  g.SetGridLineWidth(2);
  g.VRX_ResizeRows(-1);
}

// The vertical runs of one colour role down the page at x, as (role, start, length); roles:
// 'F' fixed, 'W' window, 'I' info, '-' anything else.
struct TBand {
  char role;
  int start;
  int length;
};
std::vector<TBand> Bands(const QImage& page, int x, const QPalette& pal) {
  const QRgb fixed = SysColor(TSysColor::clBtnFace, pal).rgb();
  const QRgb window = SysColor(TSysColor::clWindow, pal).rgb();
  const QRgb info = SysColor(TSysColor::clInfoBk, pal).rgb();
  std::vector<TBand> out;
  for (int y = 0; y < page.height(); ++y) {
    const QRgb p = page.pixel(x, y);
    const char role = p == fixed ? 'F' : p == window ? 'W' : p == info ? 'I' : '-';
    if (out.empty() || out.back().role != role)
      out.push_back({role, y, 1});
    else
      ++out.back().length;
  }
  return out;
}

TEST(GridPrint, SpreadsRowsOverPagesWithTheFixedRowOnEach) {
  TvrStringGrid g;
  SetUpGrid(g, {u"date", u"task"}, 100);
  g.setFont(TestFont());
  g.VRX_DrawMode = TvrGridDrawMode::gdmGrid;

  TvrStringGrid probe;
  SetUpGrid(probe, {u"date", u"task"}, 41);
  AsPrinted(probe);
  const int h = probe.RowHeights(1);
  const int border = probe.height() - probe.ClientHeight();
  // Room for the fixed row and exactly 40 data rows, with some slack below them.
  const int page40 = probe.VRX_GetRowsExtent(0, 0) + probe.VRX_GetRowsExtent(1, 40) + border + 2;
  const int pageHeight = page40 + 11;
  ASSERT_GT(probe.VRX_GetRowsExtent(0, 0) + probe.VRX_GetRowsExtent(1, 41) - 2 * 2, pageHeight - border);

  auto* printer = new TImagePrinter(QSize(400, pageHeight), 96);
  TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
  ASSERT_TRUE(printer->BeginDoc());
  g.VRX_PrintGridInDoc();
  const QPoint pen = printer->Canvas().PenPos();
  printer->EndDoc();

  ASSERT_EQ(printer->Pages().size(), 3u);
  const int expected[] = {40, 40, 20};
  for (size_t p = 0; p < 3; ++p) {
    const std::vector<TBand> bands = Bands(printer->Pages()[p], 2, g.palette());
    std::vector<TBand> rows;
    for (const TBand& b : bands)
      if (b.role == 'F' || ((b.role == 'W' || b.role == 'I') && b.length == h)) rows.push_back(b);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().role, 'F') << "page " << p;
    EXPECT_EQ(int(rows.size()) - 1, expected[p]) << "page " << p;
    for (size_t i = 2; i < rows.size(); ++i) {
      EXPECT_NE(rows[i].role, rows[i - 1].role);                               // alternating rows
      EXPECT_EQ(rows[i].start - (rows[i - 1].start + rows[i - 1].length), 2);  // lines two wide
    }
    if (p == 2) {
      const int lastEnd = rows.back().start + rows.back().length;
      EXPECT_GT(pen.y(), lastEnd);  // the caller can go on printing below the grid
      EXPECT_LE(pen.y(), lastEnd + 12);
    }
  }
  EXPECT_EQ(g.RowCount(), 101);  // the grid itself is not touched
  EXPECT_EQ(g.GridLineWidth(), 1);
}

TEST(GridPrint, ARowTallerThanAPageGetsAPageOfItsOwn) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"memo"}, 3);
  g.setFont(TestFont());
  g.VRX_Columns().GetItem(1)->MultiLine = true;
  String tall;
  for (int i = 0; i < 40; ++i) tall += u"line\r\n";
  g.SetCells(1, 2, tall);
  auto* printer = new TImagePrinter(QSize(300, 200), 96);
  TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
  ASSERT_TRUE(printer->BeginDoc());
  g.VRX_PrintGridInDoc();
  printer->EndDoc();
  // Row 1; row 2 cut at the page's end; row 3 after it.
  ASSERT_EQ(printer->Pages().size(), 3u);
  const std::vector<TBand> last = Bands(printer->Pages()[2], 2, g.palette());
  const auto fixedBands =
      std::count_if(last.begin(), last.end(), [](const TBand& b) { return b.role == 'F'; });
  EXPECT_EQ(fixedBands, 1);
}

TEST(GridPrint, WritesAPdfDocument) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("grid.pdf"));
  auto qt = std::make_unique<TQtPrinter>();
  qt->Native().setOutputFormat(QPrinter::PdfFormat);
  qt->Native().setOutputFileName(file);
  TPrinterSwap swap{std::move(qt)};
  TvrStringGrid g;
  SetUpGrid(g, {u"date", u"task", u"comment"}, 200);
  ASSERT_TRUE(Printer().BeginDoc());
  g.VRX_PrintGridInDoc();
  Printer().EndDoc();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 2);
}

// On a real printer the grid keeps the size it has on screen: a font sized in points (as the
// program's are) prints every caption and cell whole, about as tall as on screen, inside margins.
TEST(GridPrint, CaptionsAndCellsReadBackFromAPdfAtThePrintersResolution) {
  test::PdfPrinter pdf;
  ASSERT_GE(pdf.Dpi(), 600);
  TvrStringGrid g;
  SetUpGrid(g, {u"Date", u"Start", u"End", u"Task", u"Comment"}, 120);
  g.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  const char16_t* widths[] = {u"70+", u"55+", u"55+", u"90+", u"100%"};
  for (int c = 0; c < 5; ++c) g.VRX_Columns().GetItem(c)->AutoWidth = widths[c];
  ASSERT_TRUE(Printer().BeginDoc());
  g.VRX_PrintGridInDoc();
  Printer().EndDoc();

  const std::vector<test::PdfPrinter::Word> words = pdf.Words();
  ASSERT_FALSE(words.empty());
  std::vector<QString> read;
  for (const auto& w : words) {
    read.push_back(w.Text);
    EXPECT_FALSE(w.Text.contains(QChar(0x2026))) << w.Text.toStdString();  // nothing shortened
    // 9 points on screen are 9 points on paper (a word's box is the font's line height).
    EXPECT_GT(w.Box.height(), 7.0) << w.Text.toStdString();
    EXPECT_LT(w.Box.height(), 14.0) << w.Text.toStdString();
    // Inside a margin every printer can print (A4: 595 x 842 points; 20 points are 7 mm).
    EXPECT_GE(w.Box.left(), 20.0);
    EXPECT_LE(w.Box.right(), 595.0 - 20.0);
    EXPECT_GE(w.Box.top(), 20.0);
    EXPECT_LE(w.Box.bottom(), 842.0 - 20.0);
  }
  const int pages = pdf.Pages();
  EXPECT_GE(pages, 2);
  for (const char* id : {"Date", "Start", "End", "Task", "Comment"}) {
    EXPECT_EQ(std::count(read.begin(), read.end(), QString::fromLatin1(id)), pages)
        << id;  // caption per page
    for (int r : {1, 60, 120})
      EXPECT_EQ(std::count(read.begin(), read.end(), QString::fromLatin1(id) + QString::number(r)), 1)
          << id << r;
  }
}

// On a page narrower than its texts a grid prints every cell on as many lines as it needs: words
// whole, except one wider than its column, which breaks inside the column rather than run over its
// edge; each row as tall as its lines, so the next row starts below them.
TEST(GridPrint, TextsTooWideForThePageTakeLinesAndOnlyAWordWiderThanItsColumnBreaks) {
  test::PdfPrinter pdf;
  TvrStringGrid g;
  SetUpGrid(g, {u"Group", u"Note"}, 3);
  g.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  g.VRX_Columns().GetItem(0)->AutoWidth = u"70+";
  g.VRX_Columns().GetItem(1)->AutoWidth = u"100%";
  const String group =
      u"Lieferantenverwaltung Qualitätssicherung Datenbankmigration Schnittstellen Abstimmung";
  const String longWord =
      u"Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichenherstellerinnungsversammlung"
      u"sprotokollführungsaufgabenverteilungsübersicht";
  for (int r = 1; r <= 3; ++r) {
    g.SetCells(0, r, group);
    g.SetCells(1, r, u"Kundenportal " + longWord + u" Ende" + IntToStr(r));
  }
  ASSERT_TRUE(Printer().BeginDoc());
  g.VRX_PrintGridInDoc();
  Printer().EndDoc();

  const std::vector<test::PdfPrinter::Word> words = pdf.Words();
  QString pieces;
  std::vector<double> ends;  // the bottom of each row's last word, top to bottom
  double pieceRight = 0;
  int groupWords = 0;
  for (const auto& w : words) {
    const QString text = w.Text;
    if (QString::fromUtf16(group.data(), qsizetype(group.size())).split(QChar(u' ')).contains(text))
      ++groupWords;
    if (text.startsWith(QStringLiteral("Ende"))) ends.push_back(w.Box.bottom());
    if (text != QStringLiteral("Kundenportal") && !text.startsWith(QStringLiteral("Ende")) &&
        QString::fromUtf16(longWord.data(), qsizetype(longWord.size())).contains(text)) {
      pieces += text;
      pieceRight = std::max(pieceRight, w.Box.right());
    }
  }
  EXPECT_EQ(groupWords, 3 * 5);  // every word of the long group text whole
  const QString whole = QString::fromUtf16(longWord.data(), qsizetype(longWord.size()));
  EXPECT_EQ(pieces.toStdString(), (whole + whole + whole).toStdString());  // in pieces, nothing lost
  EXPECT_LE(pieceRight, 595.0 - 20.0);  // inside the page's margin, not cut at its edge
  // No line of a row is painted over by the next row: each starts below the last line before it.
  std::vector<double> starts;
  for (const auto& w : words)
    if (w.Text == QStringLiteral("Kundenportal")) starts.push_back(w.Box.top());
  ASSERT_EQ(ends.size(), 3u);
  ASSERT_EQ(starts.size(), 3u);
  for (size_t r = 0; r + 1 < 3; ++r) EXPECT_GT(starts[r + 1], ends[r]) << r;
}

TEST(GridScreenshot, RendersCaptionRowAndRowsToAPicture) {
  QWidget top;
  top.resize(520, 200);
  TvrStringGrid* g = new TvrStringGrid(&top);
  g->setGeometry(0, 0, 520, 200);
  g->setFont(TestFont());
  SetUpGrid(*g, {u"Date", u"Start", u"End", u"Task", u"Comment"}, 5);
  const char16_t* widths[] = {u"70+", u"55", u"55", u"90+", u"100%"};
  for (int c = 0; c < 5; ++c) {
    g->VRX_Columns().GetItem(c)->AutoWidth = widths[c];
    g->VRX_Columns().GetItem(c)->FixedAlignmentHorz = taCenter;
  }
  g->VRX_Columns().GetItem(4)->MultiLine = true;
  g->SetCells(4, 2, u"A longer comment that wraps onto a second line in its cell");
  g->VRX_DrawMode = TvrGridDrawMode::gdmGrid;
  g->SetOptions(g->Options() | goDrawFocusSelected);
  top.show();
  g->VRX_ResizeCols();
  g->SetVRX_AutoResizeRows(true);
  QApplication::processEvents();
  const QImage shot = g->grab().toImage();
  const QString path = QStringLiteral(HV_BUILD_DIR "/grid-screenshot.png");
  ASSERT_TRUE(shot.save(path));
  EXPECT_EQ(shot.size(), QSize(520, 200));
}

TEST(Printing, StringsRunOverPagesAndMulDivRounds) {
  EXPECT_EQ(MulDiv(10, 3, 4), 8);  // 7.5 rounds up
  EXPECT_EQ(MulDiv(-10, 3, 4), -8);
  EXPECT_EQ(MulDiv(7, 96, 600), 1);
  EXPECT_EQ(MulDiv(1, 2, 0), -1);
  auto* printer = new TImagePrinter(QSize(200, 100), 96);
  TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
  TStringList lines;
  for (int i = 0; i < 12; ++i) lines.Add(u"line " + IntToStr(i));
  Printer_PrintStrings(lines, TestFont());
  EXPECT_FALSE(printer->Printing());
  // A line that would run past the page end goes to the next page whole.
  ASSERT_TRUE(printer->BeginDoc());
  printer->Canvas().SetFont(TestFont());
  const int step =
      printer->Canvas().TextHeight(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") +
      Font_HeightQuarter(TestFont());
  printer->EndDoc();
  ASSERT_NE(100 % step, 0);
  const size_t perPage = size_t(100 / step);
  Printer_PrintStrings(lines, TestFont());
  EXPECT_EQ(printer->Pages().size(), (12 + perPage - 1) / perPage);
}

// A control that cannot be as narrow as the page prints whole, fitted onto the page, in the
// page's proportions; one that can fills the page at its own size.
TEST(Printing, AControlWiderThanThePagePrintsWholeFittedOntoIt) {
  auto* printer = new TImagePrinter(QSize(400, 600), 96);
  TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
  QWidget page;
  auto* layout = new QHBoxLayout(&page);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* wide = new QWidget;
  wide->setFixedSize(900, 100);
  wide->setAutoFillBackground(true);
  QPalette black = wide->palette();
  black.setColor(QPalette::Window, Qt::black);
  wide->setPalette(black);
  layout->addWidget(wide, 0, Qt::AlignTop);
  ASSERT_TRUE(printer->BeginDoc());
  Printer_PrintControlAsPage(page);
  printer->EndDoc();
  const QImage& printed = printer->Pages().at(0);
  const int y = 60 * 600 / 1380;  // the middle of the wide child, laid out 920 x 1380
  EXPECT_EQ(printed.pixel(200, y), qRgb(0, 0, 0));
  EXPECT_EQ(printed.pixel(390, y), qRgb(0, 0, 0));
  EXPECT_NE(printed.pixel(398, y), qRgb(0, 0, 0));  // its right end and the margin after it
  EXPECT_NE(printed.pixel(200, 130 * 600 / 1380), qRgb(0, 0, 0));
  EXPECT_FALSE(page.isVisible());
}

}  // namespace
}  // namespace hv
