#include "platform/ui/Printer.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/QtText.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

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

// The names in a folder.
std::vector<std::string> Entries(const std::filesystem::path& AFolder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(AFolder)) names.push_back(e.path().filename().string());
  return names;
}

// A printer writing a PDF file, and a document of a few pages of text for it.
class PdfFilePrinter : public ::testing::Test {
 protected:
  PdfFilePrinter() {
    auto qt = std::make_unique<TQtPrinter>();
    printer = qt.get();
    printer->Native().setOutputFormat(QPrinter::PdfFormat);
    SetFile(target);
    swap = std::make_unique<test::ServiceSwap<TPrinter, SetPrinter>>(std::move(qt));
  }
  void SetFile(const String& AFile) {
    printer->Native().setOutputFileName(ToQ(AFile));
  }
  // Prints AText on twenty pages; answers what the end of the document answered.
  bool Print(const String& AText) {
    if (!printer->BeginDoc()) return false;
    for (int page = 0; page < 20; ++page) {
      if (page > 0) printer->NewPage();
      for (int line = 0; line < 40; ++line) printer->Canvas().TextOut(0, line * 100, AText + IntToStr(line));
    }
    return printer->EndDoc();
  }

  test::ScratchDir dir;
  const String target = dir / u"printout.pdf";
  TQtPrinter* printer = nullptr;
  std::unique_ptr<test::ServiceSwap<TPrinter, SetPrinter>> swap;
};

// A printout to a file goes into a temporary file beside it that replaces the file only when it
// holds the whole document: a disk that fills up at any point while it is written leaves the
// earlier printout as it was, no temporary file behind, and the printer able to print again.
TEST_F(PdfFilePrinter, ReplacesTheFileOnlyWithAWholePrintout) {
  ASSERT_TRUE(Print(u"Earlier"));
  const std::string earlier = test::ScratchDir::Read(target);
  ASSERT_TRUE(PdfWrittenWhole(Utf16ToUtf8(target)));
  ASSERT_EQ(::chmod(Utf16ToUtf8(target).c_str(), 0640), 0);
  ASSERT_TRUE(Print(u"Later"));
  const std::string later = test::ScratchDir::Read(target);
  EXPECT_NE(later, earlier);
  EXPECT_EQ(printer->LastError(), u"");
  EXPECT_EQ(std::filesystem::status(dir.Path() / "printout.pdf").permissions(),
            std::filesystem::perms(0640));  // the earlier file's permissions are kept
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"printout.pdf"});

  for (const size_t limit : {size_t(0), size_t(1), size_t(4096), later.size() / 2, later.size() - 8}) {
    SCOPED_TRACE(limit);
    test::ScratchDir::Write(target, earlier);
    bool printed = true;
    {
      const test::FileSizeLimit full(limit);
      ASSERT_TRUE(full.Set());
      printed = Print(u"Later");
    }
    EXPECT_FALSE(printed);
    EXPECT_EQ(printer->LastError(), target + u": File too large");
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(test::ScratchDir::Read(target), earlier);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"printout.pdf"});
    EXPECT_EQ(printer->Native().outputFileName().toStdString(), Utf16ToUtf8(target));
  }
  ASSERT_TRUE(Print(u"Later"));
  EXPECT_EQ(test::ScratchDir::Read(target).size(), later.size());

  // A file that cannot even be created starts no document.
  SetFile(dir / u"missing/printout.pdf");
  EXPECT_FALSE(printer->BeginDoc());
  EXPECT_FALSE(printer->Printing());
  EXPECT_EQ(printer->LastError(), dir / u"missing/printout.pdf: No such file or directory");
}

// What a cut or a lost or added byte does to a PDF file: the check finds each, and only those.
TEST_F(PdfFilePrinter, TheCheckFindsAFileCutOrWithBytesLostOrAdded) {
  ASSERT_TRUE(Print(u"Whole"));
  const std::string whole = test::ScratchDir::Read(target);
  const size_t middle = whole.size() / 2, table = whole.rfind("xref\n");
  ASSERT_NE(table, std::string::npos);
  const struct {
    const char* label;
    std::function<std::string(std::string)> change;
    bool whole;
  } cases[] = {
      {"as written", [](std::string s) { return s; }, true},
      {"with blank lines after its end", [](std::string s) { return s + "\r\n\n"; }, true},
      {"empty", [](std::string) { return std::string(); }, false},
      {"cut after its header", [](std::string s) { return s.substr(0, 9); }, false},
      {"cut in the middle", [&](std::string s) { return s.substr(0, middle); }, false},
      {"cut inside its end mark", [](std::string s) { return s.substr(0, s.rfind("%%EOF") + 3); }, false},
      {"a byte lost in the middle", [&](std::string s) { return s.erase(middle, 1); }, false},
      {"a byte added in the middle", [&](std::string s) { return s.insert(middle, 1, ' '); }, false},
      {"its table moved", [&](std::string s) { return s.insert(table, 1, 'x'); }, false},
  };
  for (const auto& c : cases) {
    test::ScratchDir::Write(dir / u"check.pdf", c.change(whole));
    EXPECT_EQ(PdfWrittenWhole(Utf16ToUtf8(dir / u"check.pdf")), c.whole) << c.label;
  }
  EXPECT_FALSE(PdfWrittenWhole(Utf16ToUtf8(dir / u"none.pdf")));
}

}  // namespace
}  // namespace hv
