#pragma once
// The user's trash, in the freedesktop layout that file managers show and restore from.

#include "platform/rtl/RtlTypes.h"

namespace hv {

// Moves a file, a link or a folder to the trash: Trash/files and Trash/info below the data folder
// of the user folders, or, for an item on another file system, the ".Trash/<uid>" or
// ".Trash-<uid>" folder at that file system's top. The info file records the original path and
// the deletion time from the clock service. True when the item was moved.
bool MoveToTrash(const String& path);

}  // namespace hv
