/*
 * Builds the user's folders from an environment lookup, the XDG base variables and user-dirs.dirs.
 * Every path is either absolute without trailing slashes or empty. UserFolders hands out the
 * process's own set, built once on first use, unless a test installed another through
 * SetUserFolders; the mutex guards that override.
 */
#include "platform/os/UserFolders.h"

#include "platform/os/ShellAssignments.h"
#include "platform/rtl/Utf.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace hv {

namespace {

// Keeps a lone "/"; for example, "/home/u//" becomes "/home/u".
String WithoutTrailingSlashes(String p) {
  while (p.size() > 1 && p.back() == u'/') p.pop_back();
  return p;
}

bool IsAbsolute(const String& p) { return !p.empty() && p[0] == u'/'; }

String EnvFolder(const TEnvLookup& env, const char* name, const String& fallback) {
  const auto v = env(name);
  // An unset or relative value, such as XDG_CONFIG_HOME=cfg, falls back to the usual folder.
  return v && IsAbsolute(*v) ? WithoutTrailingSlashes(*v) : fallback;
}

// user-dirs.dirs holds lines such as XDG_DOCUMENTS_DIR="$HOME/Dokumente": values that are
// absolute or start with "$HOME/".
std::map<std::string, String> ReadUserDirsFile(const String& path, const String& home) {
  std::map<std::string, String> dirs;
  for (const auto& [key, value] : ReadShellAssignments(path)) {
    String folder;
    if (value == "$HOME")
      folder = home;
    else if (value.rfind("$HOME/", 0) == 0)
      folder = home + Utf8ToUtf16(value.substr(5));
    else if (!value.empty() && value[0] == '/')
      folder = Utf8ToUtf16(value);
    else
      continue;
    dirs[key] = WithoutTrailingSlashes(folder);
  }
  return dirs;
}

std::optional<String> ProcessEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return Utf8ToUtf16(v);
}

String HomeOfProcess() {
  // A relative or missing HOME falls back to the password entry; when that lookup fails, home
  // stays empty.
  if (auto h = ProcessEnv("HOME"); h && IsAbsolute(*h)) return *h;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
    return Utf8ToUtf16(found->pw_dir);
  return {};
}

std::mutex gMutex;
std::optional<TUserFolders> gSet;

}  // namespace

TUserFolders ReadXdgUserFolders(const TEnvLookup& env) {
  TUserFolders f;
  const auto home = env("HOME");
  f.Home = home && IsAbsolute(*home) ? WithoutTrailingSlashes(*home) : String();
  const String h = f.Home;
  // With no home, no fallback is made, so nothing like "/.config" appears.
  auto below = [&](const char16_t* rel) { return h.empty() ? String() : h + u"/" + rel; };
  f.ConfigHome = EnvFolder(env, "XDG_CONFIG_HOME", below(u".config"));
  f.DataHome = EnvFolder(env, "XDG_DATA_HOME", below(u".local/share"));
  f.CacheHome = EnvFolder(env, "XDG_CACHE_HOME", below(u".cache"));

  std::map<std::string, String> dirs;
  if (!f.ConfigHome.empty()) dirs = ReadUserDirsFile(f.ConfigHome + u"/user-dirs.dirs", h);
  // A key in user-dirs.dirs wins; otherwise the usual name below home is used.
  auto pick = [&](const char* key, const char16_t* usual) {
    const auto it = dirs.find(key);
    return it != dirs.end() ? it->second : below(usual);
  };
  f.Desktop = pick("XDG_DESKTOP_DIR", u"Desktop");
  f.Documents = pick("XDG_DOCUMENTS_DIR", u"Documents");
  f.Download = pick("XDG_DOWNLOAD_DIR", u"Downloads");
  f.Music = pick("XDG_MUSIC_DIR", u"Music");
  f.Pictures = pick("XDG_PICTURES_DIR", u"Pictures");
  f.Videos = pick("XDG_VIDEOS_DIR", u"Videos");
  f.Templates = pick("XDG_TEMPLATES_DIR", u"Templates");
  f.PublicShare = pick("XDG_PUBLICSHARE_DIR", u"Public");
  return f;
}

const TUserFolders& UserFolders() {
  // The static is built on the first call even while a test override is set. HOME goes through
  // HomeOfProcess so that the password entry can stand in.
  static const TUserFolders processFolders =
      ReadXdgUserFolders([](const char* name) -> std::optional<String> {
        if (std::string(name) == "HOME") return HomeOfProcess();
        return ProcessEnv(name);
      });
  std::lock_guard<std::mutex> lock(gMutex);
  return gSet ? *gSet : processFolders;
}

void SetUserFolders(std::optional<TUserFolders> folders) {
  std::lock_guard<std::mutex> lock(gMutex);
  gSet = std::move(folders);
}

}  // namespace hv
