#pragma once
// Files of shell variable assignments, as the desktop keeps them (os-release, user-dirs.dirs).

#include "platform/rtl/RtlTypes.h"

#include <map>
#include <string>

namespace hv {

// The NAME=value lines of the file, values unquoted by shell rules ("..." with backslash escapes,
// '...' literal, or bare); comments ("#") and other lines are skipped. Empty for a missing file.
std::map<std::string, std::string> ReadShellAssignments(const String& fileName);

}  // namespace hv
