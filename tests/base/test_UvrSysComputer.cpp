/*
 * Tests the system-information routines on Linux: the OS name read from an os-release style file,
 * the version flags, special-folder lookup through the folders passed to SetUserFolders, search
 * for editor and browser programs on PATH, and switching the FPU control word. ScratchDir supplies
 * a temporary folder, and EnvSwap replaces an environment variable for its scope. SetUserFolders
 * is global, so the folder test sets it back to std::nullopt at its end.
 */
#include "base/UvrSysComputer.h"

#include "platform/os/UserFolders.h"
#include "tests/support/EnvSwap.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hv {
namespace {

using test::ScratchDir;

TEST(UvrSysComputer, OsReleaseDisplayName) {
  ScratchDir d;
  struct Case {
    const char* content;
    const char16_t* name;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       u"Debian GNU/Linux 12 (bookworm)"},
      {"# comment\nNAME=Fedora\r\nVERSION='39 (Workstation Edition)'\r\n",
       u"Fedora 39 (Workstation Edition)"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" \\$HOME\"\n", u"Say \"hi\" $HOME"},
      {"PRETTY_NAME=\"\"\nNAME=Alpine\n", u"Alpine"},
      {"ID=void\n", u"Linux"},
  };
  // PRETTY_NAME wins; without it NAME and VERSION are joined with a space; quotes of either kind
  // are removed and backslash escapes undone, while comments and CR line ends are skipped; an
  // empty PRETTY_NAME falls back to NAME, and a file with neither, or no file, gives Linux.
  for (const auto& c : cases) {
    ScratchDir::Write(d / u"os-release", c.content);
    EXPECT_EQ(GetOSDisplayName_OsRelease(d / u"os-release"), c.name) << c.content;
  }
  EXPECT_EQ(GetOSDisplayName_OsRelease(d / u"missing"), u"Linux");

  TvrOS_Version v;
  GetOSVersion(v);
  EXPECT_FALSE(v.Version_Str.empty());
  // Exactly these two flags are set here, and the Wine flag is not.
  EXPECT_EQ(v.Version_Set, (TvrOS_Version_Set{vosLinux, vos__UserDataPathsSupport}));
  EXPECT_FALSE(v.Version_Set.Contains(VosWine));
}

TEST(UvrSysComputer, SpecialFoldersComeFromTheUserFolders) {
  ScratchDir d;
  std::filesystem::create_directories(d.Path() / "docs");
  std::filesystem::create_directories(d.Path() / "config/autostart");
  TUserFolders f;
  f.Home = FromPath(d.Path());
  f.Documents = d / u"docs";
  f.ConfigHome = d / u"config";
  f.Music = d / u"no-music";
  SetUserFolders(f);
  // A setting bit of 0x8000 does not change the answer, and the startup folder is autostart under
  // ConfigHome.
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), d / u"docs");
  EXPECT_EQ(GetSpecialFolderPath(0x8000 | CSIDL_PERSONAL), d / u"docs");
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA), d / u"config");
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_STARTUP), d / u"config/autostart");
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROFILE), FromPath(d.Path()));
  // A folder is only returned when it exists, and Music names one that was never created.
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYMUSIC), u"");  // does not exist
  EXPECT_EQ(GetSpecialFolderPath(0x0024), u"");         // the Windows folder
  SetUserFolders(std::nullopt);
}

TEST(UvrSysComputer, TextEditorComesFromPathNeverFromEditorVariable) {
  ScratchDir d;
  for (const char* f : {"bin/vim", "bin/firefox-esr", "bin/mousepad"}) {
    ScratchDir::Write(d / Utf8ToUtf16(f), "");
    std::filesystem::permissions(d.Path() / f, std::filesystem::perms::owner_all);
  }
  std::filesystem::remove(d.Path() / "bin/mousepad");
  test::EnvSwap path{"PATH", (d.Path() / "bin").string()};
  test::EnvSwap editor{"EDITOR", (d.Path() / "bin/vim").string()};
  // The EDITOR variable is not used: the editor lookup finds only the program on PATH, and only
  // once it exists there; the browser lookup finds the file with the -esr name.
  EXPECT_EQ(GetExePath_NotePad(), u"");
  EXPECT_EQ(GetExePath_FireFox(), d / u"bin/firefox-esr");
  EXPECT_EQ(GetExePath_Chrome(), u"");
  ScratchDir::Write(d / u"bin/mousepad", "");
  std::filesystem::permissions(d.Path() / "bin/mousepad", std::filesystem::perms::owner_all);
  EXPECT_EQ(GetExePath_NotePad(), d / u"bin/mousepad");
  EXPECT_EQ(GetVersionStr_IE(), u"0");
  EXPECT_EQ(GetUserAgent_IE(), u"");
}

TEST(UvrSysComputer, FloatingPointControlWordSwitchesAndReturns) {
  // The last word set is remembered by the library, and on x86 the hardware word is read back with
  // fnstcw to confirm each switch.
  SetFPUControlWord_Masked();
  EXPECT_EQ(GetFPUControlWord_LastSet(), FPUControlWord_Masked);
#if defined(__i386__) || defined(__x86_64__)
  unsigned short cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  EXPECT_EQ(cw & ~0x40, FPUControlWord_Masked);  // bit 6 is reserved and always reads as set
#endif
  SetFPUControlWord_Default();
  EXPECT_EQ(GetFPUControlWord_LastSet(), GetFPUControlWord_Default());
#if defined(__i386__) || defined(__x86_64__)
  asm volatile("fnstcw %0" : "=m"(cw));
  EXPECT_EQ(cw, GetFPUControlWord_Default());
#endif
}

}  // namespace
}  // namespace hv
