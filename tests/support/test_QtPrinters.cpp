// Qt values in failure messages read as text, whichever test file asserts on them.

#include <QColor>
#include <QKeySequence>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case pairs a PrintToString result with its expected text; QColor(255, 0, 0) shows the
// channels as fractions, so 255 prints as 1 and the default alpha of 255 also prints as 1.
TEST(QtPrinters, ValuesPrintAsQtWritesThem) {
  // Keeping both sides as std::string lets EXPECT_EQ show a mismatch as two readable strings.
  const struct {
    std::string Printed;
    std::string Expected;
  } cases[] = {
      {testing::PrintToString(QRect(10, 20, 300, 200)), "QRect(10,20 300x200)"},
      {testing::PrintToString(QRect()), "QRect(0,0 0x0)"},
      {testing::PrintToString(QPoint(-5, 7)), "QPoint(-5,7)"},
      {testing::PrintToString(QSize(300, 200)), "QSize(300, 200)"},
      {testing::PrintToString(QMargins(1, 20, 1, 1)), "QMargins(1, 20, 1, 1)"},
      {testing::PrintToString(QString("Zeit \u00E4\n")), "\"Zeit \u00E4\\n\""},
      {testing::PrintToString(QStringList{"a", "b"}), "{ \"a\", \"b\" }"},
      {testing::PrintToString(QColor(255, 0, 0)), "QColor(ARGB 1, 1, 0, 0)"},
      {testing::PrintToString(QKeySequence(QStringLiteral("Ctrl+S"))), "QKeySequence(\"Ctrl+S\")"},
  };
  // EXPECT_EQ keeps going after a mismatch, so every wrong printer is reported in one run.
  for (const auto& c : cases) EXPECT_EQ(c.Printed, c.Expected);
}

}  // namespace
