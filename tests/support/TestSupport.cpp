#include "tests/support/TestSupport.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/FormatSettings.h"

namespace hv::test {

void PinTestEnvironment() {
  SetDefaultFormatSettings(UsFormatSettings());
  SetSysAnsiCodePage(1252);
}

}  // namespace hv::test
