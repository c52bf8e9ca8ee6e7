/*
 * Runs all tests after pinning the test environment and selecting US format settings.
 */
#include "base/UvrSysDeclars.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  hv::test::PinTestEnvironment();
  hv::SetLibFormatSettings(hv::UsFormatSettings());
  return RUN_ALL_TESTS();
}
