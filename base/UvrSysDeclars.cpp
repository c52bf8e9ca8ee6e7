#include "base/UvrSysDeclars.h"

namespace hv {

namespace {
TFormatSettings& LibSettings() {
  static TFormatSettings fs = DefaultFormatSettings();
  return fs;
}
// Take the copy during static initialization, as the library does at start-up.
[[maybe_unused]] const bool gLibSettingsTaken = (LibSettings(), true);
}  // namespace

void RaiseErrorClassWithMsg(ExceptClass cls, const String& msg) { RaiseClass(cls, msg); }

const TFormatSettings& LibFormatSettings() { return LibSettings(); }

void SetLibFormatSettings(const TFormatSettings& fs) { LibSettings() = fs; }

}  // namespace hv
