#include "base/UvrSysFiles.h"

#include "platform/os/Files.h"
#include "platform/os/TopLevelWindows.h"

namespace hv {

namespace {

constexpr size_t npos = String::npos;

// The folder part of a path, its delimiter included; empty for a bare name.
String FolderPart(const String& path) {
  const size_t s = path.rfind(PathDelim);
  return s == npos ? String() : path.substr(0, s + 1);
}

String NamePart(const String& path) {
  const size_t s = path.rfind(PathDelim);
  return s == npos ? path : path.substr(s + 1);
}

// The extension of the file name with its dot; empty when the name has no dot.
String ExtensionOf(const String& path) {
  const String name = NamePart(path);
  const size_t d = name.rfind(u'.');
  return d == npos ? String() : name.substr(d);
}

bool HasNoCharsBeyondFirst(const String& text, StringView chars) {
  for (const Char c : chars) {
    const size_t p = text.find(c);
    if (p != npos && p != 0) return false;
  }
  return true;
}

// Window class names and titles were read into 255-character buffers.
StringView Clipped(const String& s) { return StringView(s).substr(0, 254); }

}  // namespace

String Path_IncludeTrailingBackslash(const String& APath) {
  if (!APath.empty() && APath.back() == PathDelim) return APath;
  return APath + PathDelim;
}

String Path_ExcludeTrailingBackslash(const String& APath) {
  if (!APath.empty() && APath.back() == PathDelim) return APath.substr(0, APath.size() - 1);
  return APath;
}

String RemoveExtAfterLastDot(const String& AText) {
  const size_t d = AText.rfind(u'.');
  return d == npos ? AText : AText.substr(0, d);
}

String RemoveLeadingDotOfExt(const String& AExt) {
  return !AExt.empty() && AExt[0] == u'.' ? AExt.substr(1) : AExt;
}

String GetPathWithoutExt(const String& AFileName, bool AAddBackslash) {
  const String p = RemoveExtAfterLastDot(AFileName);
  return AAddBackslash ? p + PathDelim : p;
}

String AddPrefixToFileName(const String& AFileName, const String& APrefix) {
  return FolderPart(AFileName) + APrefix + NamePart(AFileName);
}

String GetFileMaskOfPath(const String& APath) {
  if (IsValidFolderPath(APath, false)) return u"/";
  if (!IsValidFilePath(APath, false)) return {};
  const String ext = ExtensionOf(APath);
  return ext.empty() ? String(u"*.") : u"*" + ext;
}

String ExtractPathLastItem(const String& APath, Char ANewDelim, bool AAddLeading, bool AAddTrailing,
                           bool AKeepExtension, bool AIsFolder) {
  String s = APath;
  bool folder = AIsFolder;
  if (!s.empty() && s.back() == PathDelim) {
    s.pop_back();
    folder = true;
  }
  // 1-based positions, 0 for none, as the rule is stated.
  const size_t lastDot = s.rfind(u'.');
  const size_t lastDelim = s.rfind(PathDelim);
  const size_t D = folder || lastDot == npos ? 0 : lastDot + 1;
  const size_t S = lastDelim == npos ? 0 : lastDelim + 1;
  String result;
  if (S < D) {
    result = AKeepExtension ? s.substr(S) : s.substr(S, D - 1 - S);
  } else {
    result = S > 0 ? s.substr(S) : s;
    if (S > 0 || !APath.empty()) {
      if (AAddLeading) result.insert(result.begin(), PathDelim);
      if (AAddTrailing) result.push_back(PathDelim);
    }
  }
  for (Char& c : result)
    if (c == PathDelim) c = ANewDelim;
  return result;
}

bool HasNoInvalidPathChars(const String& AText) { return HasNoCharsBeyondFirst(AText, u"*?\"<>|"); }

bool HasNoInvalidFileNameChars(const String& AText) { return HasNoCharsBeyondFirst(AText, u"/\\:*?\"<>|"); }

bool IsValidFolderPath(const String& APath, bool ACheckExists, bool ACheckSyntax) {
  if (ACheckExists) {
    if (!DirectoryExists(APath)) return false;
    if (!ACheckSyntax) return true;
  }
  return !APath.empty() && APath.back() == PathDelim && HasNoInvalidPathChars(APath);
}

bool IsValidFilePath(const String& APath, bool ACheckExists, bool ACheckSyntax) {
  if (ACheckExists) {
    if (!FileExists(APath)) return false;
    if (!ACheckSyntax) return true;
  }
  const String folder = FolderPart(APath);
  if (folder.empty()) return false;
  const String name = NamePart(APath);
  return IsValidFolderPath(folder, ACheckExists, true) && !name.empty() && HasNoInvalidFileNameChars(name);
}

String GetBackupFileName(const String& AFileName) {
  const String name = NamePart(AFileName);
  const size_t d = name.rfind(u'.');
  const String backup = d == npos ? name + u".~" : name.substr(0, d) + u".~" + name.substr(d + 1);
  return FolderPart(AFileName) + backup;
}

bool CopyFileByStream(const String& ASource, const String& ATarget) {
  if (!PathExists(ASource)) return true;
  return CopyFileAtomic(ASource, ATarget);
}

bool BackupFile(const String& AFileName, bool ADeleteFile) {
  if (!FileExists(AFileName)) return false;
  if (!CopyFileAtomic(AFileName, GetBackupFileName(AFileName))) return false;
  if (ADeleteFile) DeleteFileOnly(AFileName);
  return true;
}

bool RestoreBackupFile(const String& AFileName) {
  const String backup = GetBackupFileName(AFileName);
  return FileExists(backup) && CopyFileAtomic(backup, AFileName);
}

bool TopLevelWindowMatches(const String& AWindowClass, const String& AWindowTitle, const String& AClassName,
                           const TvrDynStringArray& ATitleParts) {
  if (Clipped(AWindowClass) != AClassName) return false;
  const StringView title = Clipped(AWindowTitle);
  for (const String& part : ATitleParts)
    if (part.empty() || title.find(part) == StringView::npos) return false;
  return true;
}

void FindTopLevelWindows(const String& AClassName, const TvrDynStringArray& ATitleParts,
                         TvrDynTHandleArray& AHandles) {
  AHandles.clear();
  for (const TTopLevelWindow& w : EnumTopLevelWindows())
    if (TopLevelWindowMatches(w.ClassName, w.Title, AClassName, ATitleParts)) AHandles.push_back(w.Handle);
}

}  // namespace hv
