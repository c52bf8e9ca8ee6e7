/*
 * Tests how user folders are resolved from XDG variables and the user-dirs.dirs file, with the
 * environment read through a lookup function so the real one is never touched. Also checks that
 * SetUserFolders can pin what UserFolders() returns and then unpin it.
 */
#include "platform/os/UserFolders.h"

#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <map>

namespace hv {
namespace {

using test::ScratchDir;

TEST(UserFolders, XdgVariablesAndUserDirsFile) {
  ScratchDir d;
  const String home = d.Slashed() + u"home";
  // The file covers a comment, a CRLF line, a trailing slash, an escaped quote, a relative path
  // and $HOME alone. The relative VIDEOS entry is ignored, so Videos falls back to home/Videos.
  ScratchDir::Write(d / u"cfg/user-dirs.dirs",
                    "# written by xdg-user-dirs-update\n"
                    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                    "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\r\n"
                    "XDG_MUSIC_DIR=\"/srv/m\\\"usic\"\n"
                    "XDG_VIDEOS_DIR=\"relative/ignored\"\n"
                    "XDG_PICTURES_DIR=\"$HOME\"\n");
  std::map<std::string, String> env = {
      {"HOME", home + u"/"}, {"XDG_CONFIG_HOME", d.Slashed() + u"cfg"}, {"XDG_DATA_HOME", u"not/absolute"}};
  const TUserFolders f = ReadXdgUserFolders([&](const char* n) -> std::optional<String> {
    const auto it = env.find(n);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
  EXPECT_EQ(f.Home, home);
  EXPECT_EQ(f.ConfigHome, d.Slashed() + u"cfg");
  EXPECT_EQ(f.DataHome, home + u"/.local/share");
  EXPECT_EQ(f.CacheHome, home + u"/.cache");
  EXPECT_EQ(f.Desktop, home + u"/Schreibtisch");
  EXPECT_EQ(f.Documents, home + u"/Dokumente");
  EXPECT_EQ(f.Music, u"/srv/m\"usic");
  EXPECT_EQ(f.Videos, home + u"/Videos");
  EXPECT_EQ(f.Pictures, home);
  EXPECT_EQ(f.Download, home + u"/Downloads");
}

TEST(UserFolders, TestsCanReplaceTheFolders) {
  TUserFolders fake;
  fake.Documents = u"/tmp/docs";
  SetUserFolders(fake);
  EXPECT_EQ(UserFolders().Documents, u"/tmp/docs");
  fake.Documents = u"/tmp/other";
  SetUserFolders(fake);
  EXPECT_EQ(UserFolders().Documents, u"/tmp/other");
  SetUserFolders(std::nullopt);  // the process's own folders are not read here: tests stay out of home
}

}  // namespace
}  // namespace hv
