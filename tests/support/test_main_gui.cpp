#include "base/UvrSysDeclars.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Widgets never reach a display in tests, also when the program is started by hand.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // One known font, so that text measurements are the same on every machine.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  ::testing::InitGoogleTest(&argc, argv);
  hv::test::PinTestEnvironment();
  hv::SetLibFormatSettings(hv::UsFormatSettings());
  return RUN_ALL_TESTS();
}
