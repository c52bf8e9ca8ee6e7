/*
 * Answers questions about the machine from Linux sources: os-release files for the system name,
 * the user's folders for special folder numbers, programs found on PATH for browsers and an
 * editor, and the x87 control word where the processor has one. The start-up control word is read
 * while this file's statics are initialized and written back when they are destroyed. The two set
 * routines write a word and record it, so GetFPUControlWord_LastSet answers the word last
 * requested.
 */
#include "base/UvrSysComputer.h"

#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/os/ShellAssignments.h"
#include "platform/os/UserFolders.h"
#include "platform/rtl/Utf.h"

#include <string>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#define HV_HAS_X87 1
#endif

namespace hv {

namespace {

// Empty for an empty path or for a folder that does not exist, so callers never get the path of a
// missing folder.
String ExistingFolder(const String& path) { return !path.empty() && DirectoryExists(path) ? path : String(); }

#ifdef HV_HAS_X87
uint16_t ReadControlWord() {
  fpu_control_t cw = 0;
  _FPU_GETCW(cw);
  // The cast keeps the low 16 bits of the glibc control-word value.
  return static_cast<uint16_t>(cw);
}
void WriteControlWord(uint16_t word) {
  fpu_control_t cw = word;
  _FPU_SETCW(cw);
}
#else
// Without an x87 unit there is no such word; the value is only remembered.
uint16_t ReadControlWord() { return 0x037F; }
void WriteControlWord(uint16_t) {}
#endif

// Read once while this file's statics are initialized, so it holds the word in force at that
// point.
const uint16_t gDefaultControlWord = ReadControlWord();
uint16_t gLastControlWord = gDefaultControlWord;

// The process ends with the word it started with.
struct RestoreControlWordAtExit {
  ~RestoreControlWordAtExit() { WriteControlWord(gDefaultControlWord); }
} gRestoreControlWordAtExit;

}  // namespace

String GetOSDisplayName_OsRelease(const String& AFileName) {
  const auto v = ReadShellAssignments(AFileName);
  auto get = [&](const char* key) {
    const auto it = v.find(key);
    return it == v.end() ? std::string() : it->second;
  };
  // PRETTY_NAME wins. Otherwise NAME and VERSION are joined by one space, NAME stands alone when
  // VERSION is missing, and a file with only VERSION gives "Linux".
  std::string name = get("PRETTY_NAME");
  if (name.empty()) {
    name = get("NAME");
    const std::string version = get("VERSION");
    if (!name.empty() && !version.empty()) name += " " + version;
  }
  return name.empty() ? String(u"Linux") : Utf8ToUtf16(name);
}

void GetOSVersion(TvrOS_Version& AVersion) {
  // /etc/os-release is preferred; /usr/lib/os-release is read only when the first does not exist.
  AVersion.Version_Str = FileExists(u"/etc/os-release") ? GetOSDisplayName_OsRelease(u"/etc/os-release")
                                                        : GetOSDisplayName_OsRelease(u"/usr/lib/os-release");
  AVersion.Version_Set = {vosLinux, vos__UserDataPathsSupport};
}

String GetSpecialFolderPath(Integer ACSIDL) {
  const TUserFolders& f = UserFolders();
  // The low byte picks the folder: 0x8005, the documents number with the create flag, is read as
  // 0x05.
  switch (ACSIDL & 0xFF) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return ExistingFolder(f.Desktop);
    case CSIDL_PERSONAL:
      return ExistingFolder(f.Documents);
    case CSIDL_STARTUP:
      // Built only when ConfigHome is known; an empty base would otherwise give the absolute
      // "/autostart".
      return ExistingFolder(f.ConfigHome.empty() ? String() : f.ConfigHome + u"/autostart");
    case CSIDL_MYMUSIC:
      return ExistingFolder(f.Music);
    case CSIDL_MYVIDEO:
      return ExistingFolder(f.Videos);
    case CSIDL_FONTS:
      return ExistingFolder(f.DataHome.empty() ? String() : f.DataHome + u"/fonts");
    case CSIDL_TEMPLATES:
      return ExistingFolder(f.Templates);
    case CSIDL_APPDATA:
      return ExistingFolder(f.ConfigHome);
    case CSIDL_LOCAL_APPDATA:
      return ExistingFolder(f.DataHome);
    case CSIDL_INTERNET_CACHE:
      return ExistingFolder(f.CacheHome);
    case CSIDL_MYPICTURES:
      return ExistingFolder(f.Pictures);
    case CSIDL_PROFILE:
      return ExistingFolder(f.Home);
    case CSIDL_COMMON_DOCUMENTS:
      return ExistingFolder(f.PublicShare);
    default:
      return {};
  }
}

String GetWindowsFolderPath() { return {}; }
String GetSystemFolderPath() { return {}; }
void* GetSystemDllProcAddress(const String&, const String&) { return nullptr; }
void DisableWindowsGhosting() {}

String GetExePath_FireFox() { return FindProgramOnPath({u"firefox", u"firefox-esr"}); }
String GetExePath_Chrome() {
  return FindProgramOnPath({u"google-chrome-stable", u"google-chrome", u"chromium", u"chromium-browser"});
}
String GetExePath_Opera() { return FindProgramOnPath({u"opera"}); }
String GetExePath_IE() { return {}; }
String GetExePath_Safari() { return {}; }
String GetExePath_NotePad() {
  return FindProgramOnPath({u"gnome-text-editor", u"gedit", u"kate", u"kwrite", u"mousepad", u"pluma", u"xed",
                            u"featherpad", u"leafpad", u"geany"});
}

String GetUserAgent_IE() { return {}; }
String GetVersionStr_IE() { return u"0"; }

void SetFPUControlWord_Masked() {
  WriteControlWord(FPUControlWord_Masked);
  gLastControlWord = FPUControlWord_Masked;
}

void SetFPUControlWord_Default() {
  WriteControlWord(gDefaultControlWord);
  gLastControlWord = gDefaultControlWord;
}

uint16_t GetFPUControlWord_Default() { return gDefaultControlWord; }
uint16_t GetFPUControlWord_LastSet() { return gLastControlWord; }

}  // namespace hv
