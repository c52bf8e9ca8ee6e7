/*
 * Checks shared declarations: RaiseErrorClassWithMsg throws an object of the class passed in, with
 * the given message, which a base class can catch; LibFormatSettings keeps its value when
 * SetDefaultFormatSettings changes the default; and MakeDynObjectArray copies pointers in order,
 * nulls included.
 */
#include "base/UvrObjects.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(UvrSysDeclars, RaiseErrorClassWithMsgRaisesTheGivenClass) {
  EXPECT_THROW(RaiseErrorClassWithMsg(EvrParamOutOfValidRangeError::StaticClass(), u"x"), EvrParamWrong);
  try {
    RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(), u"out");
  } catch (const EvrException& e) {
    EXPECT_EQ(e.ClassName(), u"EvrValueOutOfValidRangeError");
    EXPECT_EQ(e.Message(), u"out");
  }
}

TEST(UvrSysDeclars, LibFormatSettingsIsACopyNotALiveView) {
  const Char before = LibFormatSettings().DecimalSeparator;
  SetDefaultFormatSettings(GermanFormatSettings());
  EXPECT_EQ(LibFormatSettings().DecimalSeparator, before);
  SetDefaultFormatSettings(UsFormatSettings());
}

TEST(UvrObjects, MakeDynObjectArrayKeepsOrderAndNulls) {
  TObject a, b;
  EXPECT_TRUE(MakeDynObjectArray({}).empty());
  EXPECT_EQ(MakeDynObjectArray({&a, nullptr, &b}), (TvrDynObjectArray{&a, nullptr, &b}));
}

}  // namespace
}  // namespace hv
