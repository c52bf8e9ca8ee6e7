#include "base/UvrShellExec.h"

#include "base/UvrSysComputer.h"
#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Utf.h"

#include <filesystem>
#include <string>

namespace hv {

namespace {

// Extensions of text and web formats that a text editor can show when nothing else opens them.
constexpr StringView kEditorExtensions =
    u"xml,dtd,htm,html,shtm,xhtml,shtml,jhtml,phtml,mhtml,chtml,php,php3,php4,php5,php6,asp,aspx,cfc,cfm,"
    u"cfml,"
    u"cms,ece,do,jsp,jspa,pl,mvc,cgi,css,js,dic,stw,log,ini,txt,inc,bat,sht,sh,c,cpp,pas,dpr,java";

bool IsAsciiLetter(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The scheme of an address ("mailto" of "mailto:x@y"), as written; empty when the text does not
// start with one. One letter before the colon is no scheme.
StringView SchemeOf(StringView s) {
  if (s.empty() || !IsAsciiLetter(s[0])) return {};
  size_t i = 1;
  while (i < s.size() && (IsAsciiLetter(s[i]) || (s[i] >= u'0' && s[i] <= u'9') || s[i] == u'+' ||
                          s[i] == u'-' || s[i] == u'.'))
    ++i;
  if (i < 2 || i >= s.size() || s[i] != u':') return {};
  return s.substr(0, i);
}

bool SchemeIs(StringView scheme, StringView lowerName) {
  if (scheme.size() != lowerName.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    const Char c = scheme[i] >= u'A' && scheme[i] <= u'Z' ? Char(scheme[i] + 32) : scheme[i];
    if (c != lowerName[i]) return false;
  }
  return true;
}

bool IsWebAddress(StringView s) {
  const StringView scheme = SchemeOf(s);
  return SchemeIs(scheme, u"http") || SchemeIs(scheme, u"https") || SchemeIs(scheme, u"mailto") ||
         SchemeIs(scheme, u"ftp");
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The absolute local path that a path or a "file://" address names; false for any other address.
bool LocalPathOf(const String& s, String& path) {
  const StringView scheme = SchemeOf(s);
  if (scheme.empty()) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(ToPath(s), ec);
    if (ec) return false;
    path = FromPath(abs.lexically_normal());
    return true;
  }
  if (!SchemeIs(scheme, u"file")) return false;
  std::string rest = Utf16ToUtf8(StringView(s).substr(scheme.size() + 1));
  if (rest.rfind("//", 0) != 0) return false;
  rest.erase(0, 2);
  if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return false;  // a file on another host
  std::string decoded;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      decoded += rest[i];
    }
  }
  path = Utf8ToUtf16(decoded);
  return true;
}

// The extension test is a plain substring test against the list, so the letter case counts and
// the end of a listed extension ("ml" of "html") counts too.
bool OpensInTextEditor(const String& path) {
  const size_t slash = path.rfind(u'/');
  const String name = slash == String::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  const String ext = dot == String::npos ? String() : name.substr(dot + 1);
  return kEditorExtensions.find(ext + u",") != StringView::npos ||
         kEditorExtensions.find(u"," + ext) != StringView::npos;
}

String FolderOf(const String& path) {
  const size_t slash = path.rfind(u'/');
  return slash == String::npos ? String() : path.substr(0, slash + 1);
}

}  // namespace

TLaunchResult ExecuteExternal(const String& AFileName, const std::vector<String>& AParams, const String& ADir,
                              uint8_t AShowKind, bool ARunAsAdmin, bool AWait) {
  // No name names no program to start, as for the launcher itself.
  if (AFileName.empty()) return LaunchFailed(TLaunchFailure::ProgramNotFound);
  if (IsWebAddress(AFileName)) return Launcher().OpenWithDefault(AFileName);
  String local;
  if (!LocalPathOf(AFileName, local)) return LaunchFailed(TLaunchFailure::Refused);
  // The folder of the file itself: a "file://" address has no folder of its own to start in.
  const String dir = ADir.empty() ? FolderOf(local) : ADir;
  if (IsProgramFile(local)) return Launcher().Run({local, AParams, dir, AWait});
  if (PathExists(local)) return Launcher().OpenWithDefault(local);
  // A bare name that is no file here can only be a program on PATH.
  if (AFileName.find(u'/') == String::npos)
    return FindProgramOnPath({AFileName}).empty() ? LaunchFailed(TLaunchFailure::ProgramNotFound)
                                                  : Launcher().Run({AFileName, AParams, ADir, AWait});
  return LaunchFailed(TLaunchFailure::FileNotFound);
}

TLaunchResult OpenExternalDocument(const String& AFileName) {
  if (AFileName.empty()) return LaunchFailed(TLaunchFailure::FileNotFound);
  if (IsWebAddress(AFileName)) return Launcher().OpenWithDefault(AFileName);
  String local;
  if (!LocalPathOf(AFileName, local)) return LaunchFailed(TLaunchFailure::Refused);
  const TLaunchResult opened = Launcher().OpenWithDefault(local);
  if (opened) return opened;
  // A file that is not there is the reason, whatever the opener made of it.
  if (!PathExists(local)) return LaunchFailed(TLaunchFailure::FileNotFound);
  if (!FileExists(local) || !OpensInTextEditor(local)) return opened;
  const String editor = GetExePath_NotePad();
  return editor.empty() ? opened : Launcher().Run({editor, {local}, {}, false});
}

TLaunchResult OpenExternalURL(const String& AURL) {
  return IsWebAddress(AURL) ? Launcher().OpenWithDefault(AURL) : LaunchFailed(TLaunchFailure::Refused);
}

}  // namespace hv
