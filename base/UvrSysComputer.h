#pragma once
// Facts about the machine: the operating system, the user's special folders, installed browsers
// and a text editor, the embedded browser's identity and the floating-point control word.
// Facts that do not exist on this platform give their empty answer.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <initializer_list>

namespace hv {

enum TvrOS_Version_Items : uint8_t {
  vosDotNet1_1,
  vosDotNet2_0,
  vosLinux,
  vosWin,
  vosMacOSX,
  vosWin32s,
  vosWin32,
  vosWin64,
  VosWine,
  vosWin95,
  vosWin95OSR2,
  vosWin98,
  vosWin98SE,
  vosWinME,
  vosWinNT4,
  vosWinNT4SP6,
  vosWin2000,
  vosWinXP,
  vosWin2003,
  vosWinVista,
  vosWin7,
  vosWin8,
  vosWin10_MF,
  vosWin__G__All,
  vosWin__EG__WinNT,
  vosWin__EG__Win2000,
  vosWin__EG__WinXP,
  vosWin__EG__Win2003,
  vosWin__EG__WinVista,
  vosWin__EG__Win7,
  vosWin__EG__Win8,
  vosWin__EG__Win10_MF,
  vosMac__G__All,
  vosMac__EG__10_3,
  vosMac__EG__10_6,
  vosMac__EG__10_8,
  vosMac__EG__10_10,
  vosMac__EG__10_14,
  vos__UserDataPathsSupport,
};

class TvrOS_Version_Set {
 public:
  TvrOS_Version_Set() = default;
  TvrOS_Version_Set(std::initializer_list<TvrOS_Version_Items> items) {
    for (auto i : items) Include(i);
  }
  bool Contains(TvrOS_Version_Items i) const { return (FBits >> i) & 1u; }
  void Include(TvrOS_Version_Items i) { FBits |= uint64_t(1) << i; }
  void Exclude(TvrOS_Version_Items i) { FBits &= ~(uint64_t(1) << i); }
  bool operator==(const TvrOS_Version_Set&) const = default;

 private:
  uint64_t FBits = 0;
};

struct TvrOS_Version {
  String Version_Str;
  TvrOS_Version_Set Version_Set;
};

// The display name of the distribution (PRETTY_NAME of os-release) with vosLinux and
// vos__UserDataPathsSupport. Wine is never reported: the program runs natively.
void GetOSVersion(TvrOS_Version& AVersion);
// The display name that an os-release file gives: PRETTY_NAME, else NAME and VERSION, else
// "Linux" (also for a missing file).
String GetOSDisplayName_OsRelease(const String& AFileName);

// Special folder numbers that have a counterpart among the user's folders (flag bits above the
// low byte, such as the create flag 0x8000, are ignored).
inline constexpr Integer CSIDL_DESKTOP = 0x0000;
inline constexpr Integer CSIDL_PERSONAL = 0x0005;  // the documents folder
inline constexpr Integer CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
inline constexpr Integer CSIDL_STARTUP = 0x0007;
inline constexpr Integer CSIDL_MYMUSIC = 0x000D;
inline constexpr Integer CSIDL_MYVIDEO = 0x000E;
inline constexpr Integer CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr Integer CSIDL_FONTS = 0x0014;
inline constexpr Integer CSIDL_TEMPLATES = 0x0015;
inline constexpr Integer CSIDL_APPDATA = 0x001A;        // the user's configuration folder
inline constexpr Integer CSIDL_LOCAL_APPDATA = 0x001C;  // the user's data folder
inline constexpr Integer CSIDL_INTERNET_CACHE = 0x0020;
inline constexpr Integer CSIDL_MYPICTURES = 0x0027;
inline constexpr Integer CSIDL_PROFILE = 0x0028;
inline constexpr Integer CSIDL_COMMON_DOCUMENTS = 0x002E;

// The folder of a special folder number, without a trailing "/"; empty when the number has no
// counterpart here or the folder does not exist.
String GetSpecialFolderPath(Integer ACSIDL);
// No Windows or system folder and no system libraries exist here: empty, empty, null.
String GetWindowsFolderPath();
String GetSystemFolderPath();
void* GetSystemDllProcAddress(const String& ADllName, const String& AProcName);
// Busy windows are never replaced by ghost windows here; nothing to switch off.
void DisableWindowsGhosting();

// Programs found on PATH (the first of a few usual names each); empty when none is installed.
String GetExePath_FireFox();
String GetExePath_Chrome();
String GetExePath_Opera();
String GetExePath_IE();      // always empty
String GetExePath_Safari();  // always empty
// A graphical text editor; the editor of a terminal ($EDITOR) is never taken.
String GetExePath_NotePad();

// The embedded document view identifies as nothing special and has no version of its own.
String GetUserAgent_IE();   // empty
String GetVersionStr_IE();  // "0"

// The floating-point control word: all exceptions masked (133F hexadecimal) around calls into the
// document view, else the word the process started with.
inline constexpr uint16_t FPUControlWord_Masked = 0x133F;
void SetFPUControlWord_Masked();
void SetFPUControlWord_Default();
uint16_t GetFPUControlWord_Default();
// The word last set by the two routines above (the default word before either ran).
uint16_t GetFPUControlWord_LastSet();

}  // namespace hv
