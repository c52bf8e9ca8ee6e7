#pragma once
// The user's folders (home, the XDG base folders and the XDG user folders), behind one
// replaceable value so that tests never touch the real home folder.

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <optional>

namespace hv {

// Absolute paths without a trailing "/"; empty where the fact is unknown.
struct TUserFolders {
  String Home;
  String ConfigHome;  // XDG_CONFIG_HOME, else ~/.config
  String DataHome;    // XDG_DATA_HOME, else ~/.local/share
  String CacheHome;   // XDG_CACHE_HOME, else ~/.cache
  String Desktop;     // the XDG user folders, else their usual names below home
  String Documents;
  String Download;
  String Music;
  String Pictures;
  String Videos;
  String Templates;
  String PublicShare;
};

// Reads the folders from an environment (HOME and the XDG variables, looked up through `env`)
// and from the user-dirs.dirs file of its config folder. Relative XDG values are ignored, as the
// XDG rules ask.
using TEnvLookup = std::function<std::optional<String>(const char* name)>;
TUserFolders ReadXdgUserFolders(const TEnvLookup& env);

// The folders of this process (read once from its environment), or the ones a test set.
const TUserFolders& UserFolders();
// Replaces the folders; an empty optional goes back to the process's own.
void SetUserFolders(std::optional<TUserFolders> folders);

}  // namespace hv
