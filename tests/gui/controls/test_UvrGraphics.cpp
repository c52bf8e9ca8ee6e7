/*
 * Checks three drawing helpers by reading pixels back from a QImage: a horizontal band fill,
 * stretching one image into another, and rescaling an image list for the screen DPI. The DPI cases
 * swap in a fixed-DPI screen service that lasts as long as each swap object, so each loop pass
 * sees its own resolution.
 */
#include "gui/controls/UvrGraphics.h"

#include "gui/controls/UvrComponents.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ScreenDpi.h"
#include "tests/support/ServiceSwap.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using TDpiSwap = test::ServiceSwap<IScreenDpi, SetScreenDpi>;

// Colour indexes 0 to 3 are white, red, black and blue. From row 2, height 5 expects two red rows,
// one black row and two blue rows. Height 6 expects two rows of each colour, a single row is only
// black, and height 0 paints nothing.
TEST(BandFill, UpperLineAndLowerBandsByHeightAndNothingOutside) {
  struct Case {
    int height;
    std::vector<QRgb> rows;  // rows 0..9 of a 10-row image, the rectangle starting at row 2
  } cases[] = {
      {5, {0, 0, 1, 1, 2, 3, 3, 0, 0, 0}},
      {6, {0, 0, 1, 1, 2, 2, 3, 3, 0, 0}},
      {1, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  const QColor colours[] = {Qt::white, Qt::red, Qt::black, Qt::blue};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    QImage img(4, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      Canvas_FillRectBandsHorz(p, QRect(1, 2, 2, c.height), Qt::black, Qt::red, Qt::blue);
    }
    for (int y = 0; y < 10; ++y) {
      EXPECT_EQ(img.pixel(1, y), colours[c.rows[size_t(y)]].rgb()) << "row " << y;
      // Column 0 lies left of the rectangle and must stay white. Column 2, the rectangle's last
      // column, must match column 1.
      EXPECT_EQ(img.pixel(0, y), qRgb(255, 255, 255));  // the full width, and not beyond it
      EXPECT_EQ(img.pixel(2, y), img.pixel(1, y));
    }
  }
}

TEST(Resample, HermiteKeepsFlatAreasAndMakesMonotoneRamps) {
  QImage flat(3, 3, QImage::Format_ARGB32);
  flat.fill(qRgb(10, 200, 30));
  QImage big(7, 5, QImage::Format_ARGB32);
  // A single-colour source must come out as exactly that colour at every pixel of the larger
  // target.
  Bitmap_StretchInto(flat, big);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(big.pixel(x, y), qRgb(10, 200, 30));

  QImage edge(2, 1, QImage::Format_ARGB32);
  edge.setPixel(0, 0, qRgb(0, 0, 0));
  edge.setPixel(1, 0, qRgb(255, 255, 255));
  QImage ramp(8, 1, QImage::Format_ARGB32);
  Bitmap_StretchInto(edge, ramp);
  EXPECT_EQ(qRed(ramp.pixel(0, 0)), 0);
  EXPECT_EQ(qRed(ramp.pixel(7, 0)), 255);
  // Each pixel of the black-to-white ramp must be at least as bright as its left neighbour, so the
  // stretch overshoots nowhere.
  for (int x = 1; x < 8; ++x) EXPECT_GE(qRed(ramp.pixel(x, 0)), qRed(ramp.pixel(x - 1, 0)));

  QImage stripes(4, 1, QImage::Format_ARGB32);
  for (int x = 0; x < 4; ++x) stripes.setPixel(x, 0, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  QImage half(2, 1, QImage::Format_ARGB32);
  Bitmap_StretchInto(stripes, half);  // shrinking averages every source pixel
  // Halving alternating black and white should land near mid-grey; any red value from 88 to 168
  // passes.
  EXPECT_NEAR(qRed(half.pixel(0, 0)), 128, 40);
}

// A 16-pixel list with one red square on a transparent ground (a 2-pixel transparent rim).
QImage RedSquare() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter(&img).fillRect(2, 2, 12, 12, Qt::red);
  return img;
}

// At 144 DPI the 16-pixel picture is centred in a 24-pixel image with a 4-pixel offset, so the
// 2-pixel rim becomes 6 and (6,6) is the first red pixel. At 192 DPI everything doubles, the rim
// is 4 pixels and (5,5) is red.
TEST(ImageListDpi, NothingAt96CentredAt144StretchedAt192) {
  struct Case {
    int dpi;
    int size;
    QPoint red;
    QPoint clear;
  } cases[] = {
      {96, 16, {2, 2}, {1, 1}},
      {144, 24, {6, 6}, {5, 5}},  // 150 %: centred, the rim grows to 6 pixels
      {192, 32, {5, 5}, {1, 1}},  // 200 %: stretched, the square grows too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    TDpiSwap dpi{std::make_unique<TFixedScreenDpi>(c.dpi)};
    TImageList list;
    list.Add(RedSquare());
    ImageList_RescaleForDPI(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Width(), c.size);
    const QImage img = list.Image(0);
    EXPECT_EQ(img.size(), QSize(c.size, c.size));
    EXPECT_EQ(img.pixel(c.red), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(img.pixel(c.clear)), 0);
  }
  TDpiSwap dpi{std::make_unique<TFixedScreenDpi>(144)};
  TImageList odd;
  odd.SetSize(24, 24);  // not a size the rescale handles
  odd.Add(QImage(24, 24, QImage::Format_ARGB32));
  ImageList_RescaleForDPI(odd);
  EXPECT_EQ(odd.Width(), 24);
  // 144 DPI gives the scale 1.5, that is 144 over 96.
  EXPECT_DOUBLE_EQ(Screen_DPIScale(), 1.5);
}

}  // namespace
}  // namespace hv
