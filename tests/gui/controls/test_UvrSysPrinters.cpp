#include "gui/controls/UvrSysPrinters.h"

#include "gui/controls/UvrGraphics.h"
#include "platform/ui/Printer.h"
#include "tests/support/ServiceSwap.h"

#include <gtest/gtest.h>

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
  const int step = probe.Canvas().TextHeight(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") +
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

}  // namespace
}  // namespace hv
