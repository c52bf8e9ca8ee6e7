/*
 * Reads and writes whole files in several text encodings, and handles path strings, backups,
 * folder trees, the trash and top-level window lookup. Every load reads all bytes through
 * LoadFileBytes and then decodes them; LoadTextFile_AutoDetect picks its decoder from a byte-order
 * mark, from the shape of the bytes, or from strict code-page trials. ANSI and UTF-8 saves stream
 * encoded pieces into an atomically replaced file through WriteEncodedPieces. Only when the
 * encoder itself fails do they encode the whole text and write it through WriteOrFalse. ScanJob
 * walks folders for ScanFolderTree, and CopyFolderTree copies the list that walk produces.
 */
#include "base/UvrSysFiles.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/os/CodePages.h"
#include "platform/os/Files.h"
#include "platform/os/TextDetect.h"
#include "platform/os/TopLevelWindows.h"
#include "platform/os/Trash.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <ctime>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>

namespace hv {

namespace {

// The whole file through a stream opened with the mode; empty when it cannot be read.
std::string LoadFileBytes(const String& fileName, uint16_t mode) {
  std::string bytes;
  try {
    const auto stream = OpenFileStream_IfExists(fileName, mode);
    if (!stream) return bytes;
    const Int64 size = stream->Size();
    if (size <= 0) return bytes;
    // Read through a small buffer into reserved room: sizing the text first would zero-fill the
    // whole file's length only to overwrite it. A file that ends short of its size reads as empty.
    bytes.reserve(static_cast<size_t>(size));
    // A 64 KiB stack buffer: a 100000-byte file is read as 65536 bytes and then 34464.
    char buffer[65536];
    for (Int64 left = size; left > 0;) {
      const Int64 n = stream->Read(buffer, std::min<Int64>(left, Int64(sizeof buffer)));
      if (n <= 0) return std::string();
      bytes.append(buffer, static_cast<size_t>(n));
      left -= n;
    }
  } catch (const std::exception&) {
    // Any exception from opening or reading, a failed reserve included, gives empty.
    bytes.clear();
  }
  return bytes;
}

// Two bytes to a unit, the low one first (or, with ABigEndian, the high one first); an odd last
// byte is dropped.
String Utf16Units(std::string_view bytes, bool ABigEndian = false) {
  // For little-endian the low byte sits at the even index, and big-endian swaps the two: bytes 41
  // 00 read as LE and bytes 00 41 read as BE both give U+0041.
  const size_t low = ABigEndian ? 1 : 0, high = 1 - low;
  String text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<Char>(static_cast<unsigned char>(bytes[2 * i + low]) |
                                (static_cast<unsigned char>(bytes[2 * i + high]) << 8));
  return text;
}

// UTF-16 text read by its mark, without the mark: the mark tells how the file was written and is no
// character of its text.
String Utf16TextAfterMark(std::string_view bytes, bool ABigEndian) {
  // Skips two bytes, or all of a shorter input, without checking them; the caller has already
  // recognized the mark.
  return Utf16Units(bytes.substr(std::min<size_t>(2, bytes.size())), ABigEndian);
}

// Low byte first and no mark, which is the layout LoadFileAsUnicodeStr reads back.
std::string Utf16LEBytes(StringView text) {
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

// Decodes where the bytes lie, past the mark: a copy of a large file costs more than its decoding.
String DecodeUtf8Bytes(std::string_view bytes) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kMark)) bytes.remove_prefix(kMark.size());
  return ConvertUtf8StrToStr(bytes);
}

String DecodeAnsiBytes(std::string bytes) { return ConvertAnsiStrToStr(ByteStr(std::move(bytes), CP_ACP)); }

// Runs a writer and answers false for the one failure it raises rather than reports: no memory for
// the encoded text of a huge file. The file layer has noted every other failure's reason; a fault
// in the program (a logic error) leaves by its exception.
template <typename Fn>
bool WriteOrFalse(const String& AFileName, Fn&& fn) {
  try {
    return fn();
  } catch (const std::bad_alloc&) {
    // Records ENOMEM as the last file error for AFileName, so the caller can read a reason as it
    // can for other failures.
    SetLastFileError(AFileName, ENOMEM);
    return false;
  }
}

using TBytesTake = std::function<bool(std::string_view)>;

// Writes `head` and then the pieces `encode` hands on straight into the replacing file: a large
// text then needs no buffer of its encoded size, whose first filling costs more than encoding.
// `encoded` turns false when the encoder failed rather than the file; the old file then stays
// and the caller encodes the text whole instead.
template <typename Encode>
bool WriteEncodedPieces(const String& AFileName, std::string_view head, bool& encoded, Encode&& encode) {
  encoded = true;
  return WriteFileAtomicPieces(AFileName, [&](const TBytesTake& write) {
    bool written = true;
    // `written` tracks the last write: when it is false the file failed, whatever the encoder
    // answered.
    const bool ok = (head.empty() || (written = write(head))) &&
                    encode([&](std::string_view piece) { return written = write(piece); });
    // Traced: success gives true. A failed write of the head or of a piece leaves `written` false
    // and also gives true. An encoder that answers false after successful writes gives false.
    encoded = ok || !written;
    return ok;
  });
}

constexpr size_t npos = String::npos;

// The folder part of a path, its delimiter included; empty for a bare name.
String FolderPart(const String& path) {
  // For "/a/b.txt" this gives "/a/", and NamePart gives "b.txt".
  const size_t s = path.rfind(PathDelim);
  return s == npos ? String() : path.substr(0, s + 1);
}

String NamePart(const String& path) {
  const size_t s = path.rfind(PathDelim);
  return s == npos ? path : path.substr(s + 1);
}

// The extension of the file name with its dot; empty when the name has no dot.
String ExtensionOf(const String& path) {
  // Only the name part is searched, so "/a.b/c" has no extension and "x.tar.gz" has ".gz".
  const String name = NamePart(path);
  const size_t d = name.rfind(u'.');
  return d == npos ? String() : name.substr(d);
}

// True unless the first occurrence of a listed character lies past index 0: "*ab" passes and "a*b"
// fails.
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

// Null when the path does not exist or when opening throws; the caller owns the stream it gets.
std::unique_ptr<TFileStream> OpenFileStream_IfExists(const String& AFileName, uint16_t AMode) {
  if (!PathExists(AFileName)) return nullptr;
  try {
    return std::make_unique<TFileStream>(AFileName, AMode);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// There is no decoding step: the bytes become little-endian units as they are, so a mark FF FE
// stays as a leading U+FEFF.
String LoadFileAsUnicodeStr(const String& AFileName, uint16_t AMode) {
  return Utf16Units(LoadFileBytes(AFileName, AMode));
}

String LoadFileAsWideStr(const String& AFileName, uint16_t AMode) {
  return LoadFileAsUnicodeStr(AFileName, AMode);
}

ByteStr LoadFileAsAnsiStr(const String& AFileName, uint16_t AMode) {
  return ByteStr(LoadFileBytes(AFileName, AMode), CP_ACP);
}

ByteStr LoadFileAsUtf8Str(const String& AFileName, uint16_t AMode) {
  return RemoveUtf8BOM(ByteStr(LoadFileBytes(AFileName, AMode), CP_UTF8));
}

String LoadTextFile_Ansi(const String& AFileName, uint16_t AMode) {
  return DecodeAnsiBytes(LoadFileBytes(AFileName, AMode));
}

String LoadTextFile_Utf16(const String& AFileName, uint16_t AMode) {
  return LoadFileAsWideStr(AFileName, AMode);
}

String LoadTextFile_Utf8(const String& AFileName, uint16_t AMode) {
  return DecodeUtf8Bytes(LoadFileBytes(AFileName, AMode));
}

String LoadTextFile_AutoDetect(const String& AFileName, TvrTextFileLoader AFallback, uint16_t AMode) {
  std::string bytes = LoadFileBytes(AFileName, AMode);
  // An empty or unreadable file gives empty text without calling AFallback.
  if (bytes.empty()) return {};
  // The built-in loaders decode the bytes already in memory instead of reading the file again.
  switch (DetectBOMInBytes(bytes.data(), static_cast<Integer>(std::min<size_t>(bytes.size(), 4)))) {
    case bomUtf8:
      return DecodeUtf8Bytes(bytes);
    case bomUtf16LE:
      return Utf16TextAfterMark(bytes, false);
    case bomUtf16BE:
      return Utf16TextAfterMark(bytes, true);
    default:
      break;
  }
  // The shape test also takes a file of the UTF-16LE mark alone, which reads as a UTF-32 mark.
  if (LooksLikeUtf16LE(bytes))
    return bytes.starts_with("\xFF\xFE") ? Utf16TextAfterMark(bytes, false) : Utf16Units(bytes);
  // Strict decoding answers nothing on any invalid sequence. Plain ASCII is therefore taken as
  // UTF-8, and only bytes that are invalid as UTF-8 reach the system code page.
  if (auto text = DecodeCodePageStrict(CP_UTF8, bytes)) return std::move(*text);
  if (auto text = DecodeCodePageStrict(GetSysAnsiCodePage(), bytes)) return std::move(*text);
  // The fallback reads the file again by name; without one, lenient UTF-8 decoding is the last
  // resort.
  if (AFallback) return AFallback(AFileName, AMode);
  return DecodeUtf8Bytes(bytes);
}

// A unit fails when it is below space or is U+007F. Tab through CR (9 to 13) are allowed, and so
// is U+001A, but only as the very last unit: U+001A after "ab" passes, while U+001A between a and
// b fails at index 1.
size_t FindNonTextChar(StringView AText) {
  constexpr Char kEndOfFileMark = u'\x1A';
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (c >= u' ' && c != u'\x7F') continue;
    if ((c >= u'\t' && c <= u'\r') || (c == kEndOfFileMark && i + 1 == AText.size())) continue;
    return i;
  }
  return npos;
}

void CheckTextOfFile(const String& AFileName, String& AText) {
  const size_t at = FindNonTextChar(AText);
  if (at == npos) {
    // A final U+001A end-of-file mark is removed only after the whole text has passed.
    if (!AText.empty() && AText.back() == u'\x1A') AText.pop_back();
    return;
  }
  // Lines end at LF, CR LF and a lone CR; the bad character itself ends none.
  Integer line = 1;
  for (size_t i = 0; i < at; ++i)
    if (AText[i] == u'\n' || (AText[i] == u'\r' && AText[i + 1] != u'\n')) ++line;
  // Raises, so AText is left as it was read; the code is padded to four hex digits, as in U+0001.
  RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(),
                         u"The file \"" + AFileName + u"\" holds no text: line " + IntToStr(line) +
                             u" holds the control character U+" + IntToHex(AText[at], 4) +
                             u". Nothing was read from it.");
}

bool SaveStrToFile_Ansi(const String& AFileName, const String& AText, uint16_t AMode) {
  bool encoded = true;
  if (WriteEncodedPieces(AFileName, {}, encoded, [&](const TBytesTake& take) {
        return EncodeCodePagePieces(CP_ACP, AText, take);
      }))
    return true;
  // `encoded` still true means the file write failed, and encoding the whole text again could not
  // help.
  if (encoded) return false;
  // Reached only after the piecewise encoder failed: the whole text is converted at once and
  // written.
  return WriteOrFalse(AFileName,
                      [&] { return WriteFileAtomic(AFileName, ConvertStrToAnsiStr(AText).bytes); });
}

bool SaveAnsiStrToFile(const String& AFileName, const ByteStr& AStr, uint16_t AMode) {
  return WriteOrFalse(AFileName, [&] { return WriteFileAtomic(AFileName, AStr.bytes); });
}

bool SaveStrToFile_Utf8(const String& AFileName, const String& AText, uint16_t AMode, bool AWithBOM) {
  // A text that starts with U+FEFF brings its own mark.
  const bool mark = AWithBOM && !(!AText.empty() && AText.front() == u'\uFEFF');
  bool encoded = true;
  if (WriteEncodedPieces(AFileName, mark ? "\xEF\xBB\xBF" : "", encoded,
                         [&](const TBytesTake& take) { return EncodeUtf8Pieces(AText, take); }))
    return true;
  if (encoded) return false;
  return WriteOrFalse(AFileName, [&] {
    // The whole encoded text is held in memory here, which is why WriteOrFalse guards this path.
    std::string bytes(mark ? "\xEF\xBB\xBF" : "");
    AppendStrAsUtf8(bytes, AText);
    return WriteFileAtomic(AFileName, bytes);
  });
}

bool SaveUtf8StrToFile(const String& AFileName, const ByteStr& AStr, uint16_t AMode, bool AWithBOM) {
  return WriteOrFalse(AFileName, [&] {
    // EnsureUtf8BOM is applied only when a mark is wanted; without one the bytes go out as given.
    return WriteFileAtomic(AFileName, AWithBOM ? EnsureUtf8BOM(AStr).bytes : AStr.bytes);
  });
}

bool SaveStrToFile_Unicode(const String& AFileName, const String& AText, uint16_t AMode) {
  return WriteOrFalse(AFileName, [&] { return WriteFileAtomic(AFileName, Utf16LEBytes(AText)); });
}

void SaveStrToFile_UnicodeCore(const String& AFileName, const String& AText, uint16_t AMode) {
  // Unlike SaveStrToFile_Unicode, a failure raises EFCreateError, and an allocation failure leaves
  // as bad_alloc.
  if (!WriteFileAtomic(AFileName, Utf16LEBytes(AText)))
    throw EFCreateError(CannotWriteFileMessage(AFileName));
}

String Path_IncludeTrailingBackslash(const String& APath) {
  if (!APath.empty() && APath.back() == PathDelim) return APath;
  return APath + PathDelim;
}

String Path_ExcludeTrailingBackslash(const String& APath) {
  if (!APath.empty() && APath.back() == PathDelim) return APath.substr(0, APath.size() - 1);
  return APath;
}

String RemoveExtAfterLastDot(const String& AText) {
  // Searches the whole text, folders included: "/a.b/c" gives "/a".
  const size_t d = AText.rfind(u'.');
  return d == npos ? AText : AText.substr(0, d);
}

String RemoveLeadingDotOfExt(const String& AExt) {
  return !AExt.empty() && AExt[0] == u'.' ? AExt.substr(1) : AExt;
}

String GetPathWithoutExt(const String& AFileName, bool AAddBackslash) {
  const String p = RemoveExtAfterLastDot(AFileName);
  // "/x/y.txt" with AAddBackslash gives "/x/y/".
  return AAddBackslash ? p + PathDelim : p;
}

String AddPrefixToFileName(const String& AFileName, const String& APrefix) {
  // "/a/b.txt" with "old_" gives "/a/old_b.txt"; a bare name just gets the prefix.
  return FolderPart(AFileName) + APrefix + NamePart(AFileName);
}

String GetFileMaskOfPath(const String& APath) {
  // A valid folder syntax (with a trailing delimiter) gives "/". A valid file gives "*.txt" for
  // "/a/b.txt", or "*." when it has no extension. Anything else gives empty.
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
  // Traced for "/a/b.txt": the dot at 4 and the delimiter at 2 give D=5 and S=3, so the result is
  // "b.txt", or the single unit "b" without the extension. For "/a.b/c", D=3 is not above S=5, so
  // the dot in the folder is ignored and the result is "c".
  const size_t D = folder || lastDot == npos ? 0 : lastDot + 1;
  const size_t S = lastDelim == npos ? 0 : lastDelim + 1;
  String result;
  if (S < D) {
    result = AKeepExtension ? s.substr(S) : s.substr(S, D - 1 - S);
  } else {
    result = S > 0 ? s.substr(S) : s;
    // Delimiters are added only when the path was not empty, so an empty input stays empty.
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
    // With ACheckExists and no syntax check, existence alone decides.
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
  // A bare name without a folder part is never a valid file path.
  if (folder.empty()) return false;
  const String name = NamePart(APath);
  return IsValidFolderPath(folder, ACheckExists, true) && !name.empty() && HasNoInvalidFileNameChars(name);
}

String GetBackupFileName(const String& AFileName) {
  const String name = NamePart(AFileName);
  const size_t d = name.rfind(u'.');
  // "/a/b.txt" gives "/a/b.~txt"; "/a/b" gives "/a/b.~".
  const String backup = d == npos ? name + u".~" : name.substr(0, d) + u".~" + name.substr(d + 1);
  return FolderPart(AFileName) + backup;
}

String GetIncompleteCopyFileName(const String& AFileName) {
  const String ext = ExtensionOf(AFileName);
  const String stem = AFileName.substr(0, AFileName.size() - ext.size());
  String copy;
  // Traced for "/a/b.txt": first "/a/b.incomplete.~txt", then "/a/b.incomplete2.~txt", and so on
  // until a name is unused.
  for (Integer n = 1; copy.empty() || PathExists(copy); ++n)
    copy = GetBackupFileName(stem + u".incomplete" + (n > 1 ? IntToStr(n) : String()) + ext);
  return copy;
}

bool CopyFileByStream(const String& ASource, const String& ATarget) {
  // A missing source counts as success, with nothing copied.
  if (!PathExists(ASource)) return true;
  return CopyFileAtomic(ASource, ATarget);
}

bool BackupFile(const String& AFileName, bool ADeleteFile) {
  if (!FileExists(AFileName)) return false;
  if (!CopyFileAtomic(AFileName, GetBackupFileName(AFileName))) return false;
  if (ADeleteFile) DeleteFileOnly(AFileName);
  return true;
}

bool BackupFileBeforeWrite(const String& AFileName) {
  // True when there is nothing to back up.
  return !FileExists(AFileName) || BackupFile(AFileName, false);
}

bool RestoreBackupFile(const String& AFileName) {
  const String backup = GetBackupFileName(AFileName);
  return FileExists(backup) && CopyFileAtomic(backup, AFileName);
}

TDateTime GetFileDateTime(const String& APath, bool AUtc) {
  int64_t seconds = 0;
  if (!GetFileModifiedUnixTime(APath, seconds)) return 0;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // AUtc picks broken-down UTC over local time; a failed conversion gives 0.
  if (!(AUtc ? ::gmtime_r(&t, &tm) : ::localtime_r(&t, &tm))) return 0;
  const int year = tm.tm_year + 1900;
  if (year < 1980 || year > 2107) return 0;  // outside the DOS date range
  TDateTime value = 0;
  // Seconds are rounded down to an even number, as DOS time stores them: 37 becomes 36.
  if (!TryEncodeDateTime(Word(year), Word(tm.tm_mon + 1), Word(tm.tm_mday), Word(tm.tm_hour), Word(tm.tm_min),
                         Word(tm.tm_sec & ~1), 0, value))
    return 0;
  return value;
}

namespace {

struct ScanJob {
  String Mask;
  bool Recursive, FolderNamesOnly, FileNamesOnly, DeleteFiles, UseRecycleBin, RemoveFolders, IgnoreErrors;
  TStrings* Folders;
  TStrings* Files;
  const TvrScanGoOnFunc* GoOn;
  Integer* FilesCount;
  Integer* FoldersCount;
  Integer* DeletedCount;

  // Listing or deleting files needs every entry, including hidden ones and those of kind Other.
  bool VisitsAll() const { return Files || DeleteFiles; }

  bool Visits(const TFolderEntry& e) const {
    if (VisitsAll()) return true;
    if (e.IsHidden || e.Kind == TFolderEntryKind::Other) return false;
    // Otherwise folders are visited only when a folder list is given; without one, no folder is
    // entered.
    return Folders || e.Kind == TFolderEntryKind::File;
  }

  // `folder` ends with "/".
  Integer Scan(const String& folder) const {
    Integer errors = 0;
    std::vector<TFolderEntry> entries;
    ListFolder(folder, entries);
    for (const TFolderEntry& e : entries) {
      // An empty GoOn means go on. A false answer ends this level at once and skips its folder
      // removal; each enclosing level asks again before its next entry.
      if (*GoOn && !(*GoOn)()) return errors;
      if (!Visits(e)) continue;
      const String path = folder + e.Name;
      if (e.Kind == TFolderEntryKind::Folder) {
        ++*FoldersCount;
        if (Folders) Folders->Add((FolderNamesOnly ? e.Name : path) + PathDelim);
        // A linked folder belongs to another tree: it is never entered, and emptying this tree
        // removes the link alone.
        if (Recursive && !e.IsLink)
          errors += Scan(path + PathDelim);
        else if (Recursive && RemoveFolders)
          DeleteFileOnly(path);
        continue;
      }
      // The mask filters files only; folders are counted and entered regardless of it.
      if (!MatchesFileMask(e.Name, Mask)) continue;
      ++*FilesCount;
      if (Files) Files->Add(FileNamesOnly ? e.Name : path);
      if (DeleteFiles) {
        if (UseRecycleBin ? DeleteToRecycleBin(path, false, true, 0) : DeleteFileOnly(path)) {
          ++*DeletedCount;
        } else {
          ++errors;
          // Without IgnoreErrors the first failed deletion raises, and ScanFolderTree passes the
          // exception on.
          if (!IgnoreErrors) throw EInOutError(u"Cannot delete \"" + path + u"\"");
        }
      }
    }
    // Removes this folder when it is empty, the start folder included; ScanFolderTree recreates
    // that one afterwards.
    if (RemoveFolders) RemoveEmptyFolder(folder);
    return errors;
  }
};

bool HasWildcard(StringView s) { return s.find_first_of(u"*?") != StringView::npos; }

}  // namespace

Integer ScanFolderTree(const String& AFolder, bool ARecursive, const String& AMask, TStrings* AFolders,
                       TStrings* AFiles, bool AFolderNamesOnly, bool AFileNamesOnly, bool ADeleteFiles,
                       bool AUseRecycleBin, bool ARemoveFolders, Integer& AFilesCount, Integer& AFoldersCount,
                       Integer& ADeletedCount, bool AIgnoreErrors, const TvrScanGoOnFunc& AGoOn) {
  AFilesCount = AFoldersCount = ADeletedCount = 0;
  // Aggregate initialization, so the arguments must follow ScanJob's field order, with Mask first
  // and the three counters last.
  const ScanJob job{AMask,          ARecursive,     AFolderNamesOnly, AFileNamesOnly, ADeleteFiles,
                    AUseRecycleBin, ARemoveFolders, AIgnoreErrors,    AFolders,       AFiles,
                    &AGoOn,         &AFilesCount,   &AFoldersCount,   &ADeletedCount};
  const String start = Path_IncludeTrailingBackslash(AFolder);
  Integer errors = 0;
  try {
    errors = job.Scan(start);
  } catch (const std::exception&) {
    // With AIgnoreErrors any exception ends the walk as one error, and the counters keep what was
    // counted until then.
    if (!AIgnoreErrors) throw;
    errors = 1;
  }
  if (ARemoveFolders) ForceFolders(start);
  return errors;
}

bool CopyFolderTree(const String& ASourceFolder, const String& ATargetFolder, uint8_t AMode) {
  const String source = Path_IncludeTrailingBackslash(ASourceFolder);
  const String target = Path_IncludeTrailingBackslash(ATargetFolder);
  TStringList entries;
  if (DirectoryExists(source)) {
    Integer files = 0, folders = 0, deleted = 0;
    // Both lists are the same list, so folders (ending with the delimiter) and files arrive as
    // full paths in walk order, each folder before its contents.
    ScanFolderTree(source, true, u"*.*", &entries, &entries, false, false, false, false, false, files,
                   folders, deleted, true);
  }
  // The target is created even when the source is missing; the answer is then true with nothing
  // copied.
  if (!DirectoryExists(target) && !ForceFolders(target)) return false;
  bool ok = true;
  for (Integer i = 0; i < entries.Count(); ++i) {
    const String entry = entries[i];
    // The kind is read again now, so an entry that vanished since the walk is skipped.
    const bool isFile = FileExists(entry);
    const String folder = isFile ? FolderPart(entry) : entry;
    if (!isFile && !DirectoryExists(entry)) continue;
    // Source "/s/" with entry "/s/d/f.txt" and target "/t/" gives the folder "/t/d/".
    const String targetFolder = target + folder.substr(source.size());
    if (targetFolder != target && !DirectoryExists(targetFolder) && !ForceFolders(targetFolder)) {
      ok = false;
      continue;
    }
    if (!isFile) continue;
    const String targetFile = target + entry.substr(source.size());
    // A target path that fails the syntax check is skipped without marking a failure.
    if (!IsValidFilePath(targetFile, false)) continue;
    // Copied when the target is missing, always under cftOverwrite, and under cftMissingOrNewer
    // only when the source's time is later. Any other mode copies missing files only.
    const bool due =
        !FileExists(targetFile) || AMode == cftOverwrite ||
        (AMode == cftMissingOrNewer && GetFileDateTime(entry, false) > GetFileDateTime(targetFile, false));
    if (due && !CopyFileByStream(entry, targetFile)) ok = false;
  }
  return ok;
}

bool DeleteToRecycleBin(const String& APath, bool AIncludeFolders, bool ASilent, uintptr_t AOwnerWindow) {
  const String name = NamePart(APath);
  // An existing path, or a name without * or ?, is moved directly.
  if (PathExists(APath) || !HasWildcard(name)) return MoveToTrash(APath);
  String folder = FolderPart(APath);
  std::vector<TFolderEntry> entries;
  if (!ListFolder(folder.empty() ? String(u"./") : folder, entries)) return false;
  bool any = false, ok = true;
  for (const TFolderEntry& e : entries) {
    if (!MatchesFileMask(e.Name, name)) continue;
    if (e.Kind == TFolderEntryKind::Folder && !AIncludeFolders) continue;
    any = true;
    // MoveToTrash is called before `&& ok`, so every match is still tried after a failure.
    ok = MoveToTrash(folder + e.Name) && ok;
  }
  // True only when at least one entry matched and every move succeeded.
  return any && ok;
}

bool TopLevelWindowMatches(const String& AWindowClass, const String& AWindowTitle, const String& AClassName,
                           const TvrDynStringArray& ATitleParts) {
  if (Clipped(AWindowClass) != AClassName) return false;
  const StringView title = Clipped(AWindowTitle);
  // Every part must be non-empty and must occur in the clipped title; with no parts, the class
  // alone decides.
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
