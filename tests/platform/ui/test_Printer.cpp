#include "platform/ui/Printer.h"

#include "tests/support/ServiceSwap.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

// Whether anything was drawn inside ABox of APage.
bool InkAt(const QImage& APage, QRect ABox) { return HasInk(APage.copy(ABox)); }

// Jobs begun while a shared document is open go into it, each from a sheet of its own with a
// fresh pen and mapping; a job inside a job goes on where it is; a job that throws still ends; the
// document ends with the shared document, and a job after it is a document of its own.
TEST(ImagePrinter, JobsJoinASharedDocumentEachOnANewSheet) {
  auto own = std::make_unique<TImagePrinter>(QSize(100, 100), 96);
  TImagePrinter& p = *own;
  test::ServiceSwap<TPrinter, SetPrinter> swap(std::move(own));
  std::vector<Integer> told;
  p.OnNewPage = [&told](Integer APage) { told.push_back(APage); };
  {
    const TSharedPrintDoc document;
    ASSERT_TRUE(document.Started());
    {
      const TPrintJob first;
      ASSERT_TRUE(first.Started());
      EXPECT_EQ(p.PageNumber(), 1);  // the first job takes the first sheet
      p.Canvas().Painter().fillRect(0, 0, 10, 10, Qt::black);
      p.Canvas().Painter().scale(5, 5);
      p.Canvas().MoveTo(0, 60);
      {
        const TPrintJob inner;  // goes on on the same sheet, where the outer job is
        EXPECT_EQ(p.PageNumber(), 1);
        EXPECT_EQ(p.Canvas().PenPos(), QPoint(0, 60));
      }
      EXPECT_TRUE(p.Printing());
    }
    EXPECT_TRUE(p.Printing());
    EXPECT_THROW(
        {
          const TPrintJob torn;
          EXPECT_EQ(p.PageNumber(), 2);
          EXPECT_EQ(p.Canvas().PenPos(), QPoint(0, 0));
          EXPECT_TRUE(p.Canvas().Painter().worldTransform().isIdentity());
          p.Canvas().Painter().fillRect(20, 20, 10, 10, Qt::black);
          throw std::runtime_error("out of toner");
        },
        std::runtime_error);
    const TPrintJob last;
    EXPECT_EQ(p.PageNumber(), 3);
    p.Canvas().Painter().fillRect(40, 40, 10, 10, Qt::black);
  }
  EXPECT_FALSE(p.Printing());
  ASSERT_EQ(p.Pages().size(), 3u);
  const QRect boxes[] = {QRect(0, 0, 10, 10), QRect(20, 20, 10, 10), QRect(40, 40, 10, 10)};
  for (size_t page = 0; page < 3; ++page)
    for (size_t box = 0; box < 3; ++box)
      EXPECT_EQ(InkAt(p.Pages()[page], boxes[box]), page == box) << page << box;
  EXPECT_EQ(told, (std::vector<Integer>{2, 3}));

  // On its own again: a job is its own document.
  {
    const TPrintJob alone;
    EXPECT_EQ(p.PageNumber(), 1);
  }
  EXPECT_FALSE(p.Printing());
  EXPECT_EQ(p.Pages().size(), 1u);
}

}  // namespace
}  // namespace hv
