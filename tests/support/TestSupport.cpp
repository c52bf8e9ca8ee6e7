#include "tests/support/TestSupport.h"

#include "platform/rtl/FormatSettings.h"

namespace hv::test {

void PinTestEnvironment() { SetDefaultFormatSettings(UsFormatSettings()); }

}  // namespace hv::test
