#include "gui/controls/UvrSysPrinters.h"

#include "gui/controls/UvrGraphics.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Printer.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ServiceSwap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace hv {
namespace {

using TPrinterSwap = test::ServiceSwap<TPrinter, SetPrinter>;

QFont TestFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(12);
  return f;
}

// The height of one printed line of Printer_PrintStrings in the test font.
int LineStep() {
  TImagePrinter probe(QSize(200, 100), 96);
  EXPECT_TRUE(probe.BeginDoc());
  probe.Canvas().SetFont(TestFont());
  const int step =
      probe.Canvas().TextHeight(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") +
      Font_HeightQuarter(TestFont());
  probe.EndDoc();
  return step;
}

// A text that fills its last page and ends in blank lines (a report ends each block with one)
// takes no page of blank paper; blank lines at a page end before more text leave that text on
// the next page.
TEST(Printing, BlankLinesAtAPageEndStartNoPageOfTheirOwn) {
  const int step = LineStep();
  ASSERT_GT(step, 0);
  struct TCase {
    const char* name;
    std::vector<String> lines;
    size_t pages;
  };
  const std::vector<TCase> cases = {
      {"full page, two blank lines after it", {u"a", u"b", u"c", u"d", u"", u"  "}, 1},
      {"blank lines at the page end, then text", {u"a", u"b", u"c", u"d", u"", u"", u"e"}, 2},
      {"blank lines inside a page stay", {u"a", u"", u"", u"b", u"c"}, 2},
  };
  for (const TCase& c : cases) {
    auto* printer = new TImagePrinter(QSize(200, 4 * step + step / 2), 96);
    TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
    TStringList lines;
    for (const String& line : c.lines) lines.Add(line);
    Printer_PrintStrings(lines, TestFont());
    EXPECT_EQ(printer->Pages().size(), c.pages) << c.name;
  }
}

// The printed lines of each page of the PDF printout, blank ones left out.
std::vector<QStringList> PrintedPages(const test::PdfPrinter& APdf) {
  std::vector<QStringList> pages;
  const QStringList sheets = APdf.Text().split(u'\f');
  for (qsizetype p = 0; p + 1 < sheets.size(); ++p) {  // the text ends with a form feed
    QStringList lines;
    for (const QString& line : sheets[p].split(u'\n'))
      if (!line.trimmed().isEmpty()) lines << line.trimmed();
    pages.push_back(lines);
  }
  return pages;
}

// Lines kept with the next begin the next page together rather than leave one of them alone at a
// page end; a line that begins a page past the first has its heading printed again above it;
// lines kept together beyond what a page holds are split where the page ends.
TEST(Printing, TiedLinesBeginTheNextPageTogetherUnderTheirHeading) {
  constexpr Integer kLines = 200;
  TStringList lines;
  for (Integer i = 1; i <= kLines; ++i) lines.Add(u"Line " + IntToStr(i));
  qsizetype n = 0;  // the lines a page holds
  {
    test::PdfPrinter pdf;
    Printer_PrintStrings(lines, TestFont());
    n = PrintedPages(pdf).at(0).size();
  }
  ASSERT_GT(n, 5);
  ASSERT_LT(3 * n, kLines);
  const auto line = [](qsizetype ANumber) { return QStringLiteral("Line %1").arg(ANumber); };
  const std::vector<bool> none;
  const std::vector<bool> all(kLines, true);
  std::vector<bool> acrossTheEnd(kLines, false);
  acrossTheEnd[size_t(n - 2)] = acrossTheEnd[size_t(n - 1)] = true;  // lines n-1, n and n+1
  const std::vector<Integer> underLine1(kLines, 0);                  // the first line heads them all
  struct TCase {
    const char* Label;
    TPrintedLineTies Ties;
    QStringList Page1End;    // the last line of page 1
    QStringList Page2Start;  // the first lines of page 2
  };
  const TCase cases[] = {
      {"three lines kept together across the page end",
       {acrossTheEnd, {}, {}},
       {line(n - 2)},
       {line(n - 1), line(n)}},
      {"every line under the first one", {none, underLine1, {}}, {line(n)}, {line(1), line(n + 1)}},
      {"kept together and under a heading",
       {acrossTheEnd, underLine1, {}},
       {line(n - 2)},
       {line(1), line(n - 1)}},
      {"more kept together than a page holds", {all, {}, {}}, {line(n)}, {line(n + 1), line(n + 2)}},
  };
  for (const TCase& c : cases) {
    test::PdfPrinter pdf;
    Printer_PrintStrings(lines, TestFont(), c.Ties);
    const std::vector<QStringList> pages = PrintedPages(pdf);
    ASSERT_GE(pages.size(), 3u) << c.Label;
    EXPECT_EQ(pages[0].mid(pages[0].size() - 1), c.Page1End) << c.Label;
    EXPECT_EQ(pages[1].mid(0, 2), c.Page2Start) << c.Label;
    // Every line is printed, the headings' copies aside.
    qsizetype printed = 0;
    for (const QStringList& page : pages) printed += page.size();
    const bool repeats = !c.Ties.Heading.empty();
    EXPECT_EQ(printed, kLines + (repeats ? qsizetype(pages.size()) - 1 : 0)) << c.Label;
  }
}

// A line too wide for the page goes on under its wrap column, the start of its last column, while
// that leaves a third of the page; else, and without one, at the left margin.
TEST(Printing, AWrappedLineGoesOnUnderItsWrapColumn) {
  const String head = u"week12    10.00    ";
  String reason = u"Not read:";
  for (Integer w = 1; w <= 40; ++w) reason += u" word" + IntToStr(w);
  struct TCase {
    const char* Label;
    String Line;
    Integer WrapColumn;
    bool UnderTheColumn;
  };
  const TCase cases[] = {
      {"under its last column", head + reason, Integer(head.size()), true},
      {"without a wrap column", head + reason, 0, false},
      {"a column that leaves too little room", String(200, u'x') + u" " + reason, 201, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    test::PdfPrinter pdf;
    TStringList lines;
    lines.Add(c.Line);
    TPrintedLineTies ties;
    ties.WrapColumn = {c.WrapColumn};
    Printer_PrintStrings(lines, TestFont(), ties);
    const std::vector<test::PdfPrinter::Word> words = pdf.Words();
    ASSERT_GE(words.size(), 2u);
    const auto at = [&](const QString& AText) {
      return *std::find_if(words.begin(), words.end(), [&](const auto& W) { return W.Text == AText; });
    };
    const QRectF first = words.front().Box, column = at(QStringLiteral("Not")).Box, last = words.back().Box;
    ASSERT_GT(last.top(), column.top() + 1) << "the line does not wrap";
    // The first word of the last printed line.
    double left = last.left();
    for (const auto& w : words)
      if (std::abs(w.Box.top() - last.top()) < 1) left = std::min(left, w.Box.left());
    EXPECT_NEAR(left, c.UnderTheColumn ? column.left() : first.left(), 1.0);
  }
}

// A framed printout begins with its heading, and every sheet of it carries its number and the
// number of sheets the printout took, counted before it was printed; the text runs to the room
// above the foot and goes on on the next sheet, never into the foot's line. A job begun inside
// the printout (a page printing itself) goes on where the heading left the pen.
TEST(Printing, AFramedPrintoutNumbersEverySheetOfTheCountItTakes) {
  const int step = LineStep();
  ASSERT_GT(step, 0);
  auto* printer = new TImagePrinter(QSize(300, 12 * step), 96);
  TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
  TStringList lines;
  for (Integer i = 1; i <= 20; ++i) lines.Add(u"Line " + IntToStr(i) + u" of the text");
  std::vector<std::pair<Integer, Integer>> feet;
  TPrintedPageFrame frame;
  frame.Heading = {u"Week 12", u"Project: work"};
  frame.Foot = [&feet](Integer ANumber, Integer ACount) {
    if (ACount > 0) feet.emplace_back(ANumber, ACount);
    return u"Page " + IntToStr(ANumber) + u" of " + IntToStr(ACount);
  };
  int headingEnd = -1, footTop = -1;
  Printer_PrintFramed(frame, [&] {
    headingEnd = Printer().Canvas().PenPos().y();
    footTop = Printer().PageHeight();
    Printer_PrintStrings(lines, TestFont());
  });
  const std::vector<QImage>& pages = printer->Pages();
  // The heading and the foot take room: twenty lines of twelve do not fit on two sheets.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(feet, (std::vector<std::pair<Integer, Integer>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_GT(headingEnd, step);
  const auto inkIn = [](const QImage& APage, const QRect& AArea) {
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
      for (int x = AArea.left(); x <= AArea.right(); ++x)
        if (qGray(APage.pixel(x, y)) < 160) return true;
    return false;
  };
  for (size_t k = 0; k < pages.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_TRUE(pages[k].save(QStringLiteral(HV_BUILD_DIR "/printed-framed-%1.png").arg(k + 1)));
    const QRect foot(0, footTop, 300, printer->PaperHeight() - footTop);
    ASSERT_GT(foot.height(), 0);
    // The foot's line is centred; the text, which starts at the left, stays above it.
    EXPECT_TRUE(inkIn(pages[k], foot.adjusted(100, 0, -100, 0)));
    EXPECT_FALSE(inkIn(pages[k], foot.adjusted(0, 0, -220, 0)));
  }
  // Once printed, the pages have their whole height again.
  EXPECT_EQ(printer->PageHeight(), printer->PaperHeight());
}

}  // namespace
}  // namespace hv
