#include "platform/ui/Printer.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

bool HasInk(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

TEST(ImagePrinter, RendersEachPageIntoItsOwnImage) {
  TImagePrinter p(QSize(200, 100), 150);
  EXPECT_EQ(p.Dpi(), QPoint(150, 150));
  ASSERT_TRUE(p.BeginDoc());
  EXPECT_EQ(p.Device()->logicalDpiY(), 150);
  p.Canvas().TextOut(5, 5, u"first");
  p.Canvas().MoveTo(0, 80);
  p.Canvas().Painter().scale(2, 2);  // the page's mapping survives the page break
  p.NewPage();
  EXPECT_EQ(p.PageNumber(), 2);
  EXPECT_EQ(p.Canvas().PenPos(), QPoint(0, 0));
  EXPECT_EQ(p.Canvas().Painter().worldTransform().m11(), 2.0);
  p.EndDoc();
  ASSERT_EQ(p.Pages().size(), 2u);
  EXPECT_EQ(p.Pages()[0].size(), QSize(200, 100));
  EXPECT_TRUE(HasInk(p.Pages()[0]));
  EXPECT_FALSE(HasInk(p.Pages()[1]));
  EXPECT_FALSE(p.Printing());
}

}  // namespace
}  // namespace hv
