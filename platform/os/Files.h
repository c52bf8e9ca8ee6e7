#pragma once
// Files and folders: whole-file reads, atomic replacement, copies, folder listings and wildcard
// masks. Every routine answers failure as a false result and never raises; why a read, write or
// copy failed is kept as the thread's last file error.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// The whole file into `bytes` (cleared first). False when it is missing, a folder or unreadable.
bool ReadFileBytes(const String& path, std::string& bytes);
// The same handed to `take` in pieces, so that a large file needs no buffer of its size.
bool ReadFilePieces(const String& path, const std::function<void(std::string_view)>& take);

// Replaces the file with `bytes`: a temporary file in the same folder is written, flushed to disk
// and renamed over the target, so readers see the old or the new content and never a part. An
// existing file keeps its permissions; a symbolic link is written through to the file it names.
// On failure the old file is untouched, the temporary file is gone and the answer is false.
bool WriteFileAtomic(const String& path, std::string_view bytes);
// The same with the bytes that `produce` hands to its sink piece by piece, so that a large file
// needs no buffer of its whole size. The sink answers false when a piece could not be written;
// when `produce` answers false the old file stays and the answer is false.
bool WriteFileAtomicPieces(const String& path,
                           const std::function<bool(const std::function<bool(std::string_view)>&)>& produce);

// Copies `source` onto `target` in the same way (the old target survives a failed copy). False
// when the source cannot be read or the target not written, or when both name the same file.
bool CopyFileAtomic(const String& source, const String& target);

// Why the last ReadFileBytes, WriteFileAtomic or CopyFileAtomic of this thread answered false:
// the file's name and the system's message, as in "/data/week.gtx: Permission denied". Empty after
// one that succeeded. Callers that report a failed save show it.
const String& LastFileError();
// Records the system error `err` (an errno value) for `path` as the thread's last file error.
void SetLastFileError(const String& path, int err);
// The file's name and the system's message for `err`, as LastFileError words it.
String FileErrorText(const String& path, int err);
// Why the last file operation of this thread failed, for a message that names `path` itself: the
// system's message alone when the failure was `path`'s, else the whole last file error (which
// names its own file, a copy's source or a backup). Empty when the last one succeeded.
String LastFileErrorReason(const String& path);
// The message of a failed save or export of `path` as the user and the log see it:
// "Cannot write file "/data/week.gtx". No space left on device" (the reason as LastFileErrorReason
// gives it, left out when there is none).
String CannotWriteFileMessage(const String& path);

bool FileExists(const String& path);       // a regular file (links followed)
bool DirectoryExists(const String& path);  // a folder (links followed)
bool PathExists(const String& path);       // anything, a dangling link included

// Creates one folder (its parent must exist); true when it exists afterwards.
bool CreateFolder(const String& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceFolders(const String& path);
// Removes a file or a link (never a folder).
bool DeleteFileOnly(const String& path);
// Removes an empty folder.
bool RemoveEmptyFolder(const String& path);
// True when both paths name the same existing file or folder.
bool SameFile(const String& a, const String& b);

// Last modification time as seconds since 1970-01-01 UTC, links followed.
bool GetFileModifiedUnixTime(const String& path, int64_t& seconds);

enum class TFolderEntryKind : uint8_t { File, Folder, Other };

struct TFolderEntry {
  String Name;
  TFolderEntryKind Kind = TFolderEntryKind::File;  // of what a link points to
  bool IsLink = false;
  bool IsHidden = false;  // a dot name
};

// The entries of a folder without "." and "..", sorted by name (byte order of their UTF-8 form),
// so that scans are repeatable. False when the folder cannot be opened.
bool ListFolder(const String& folder, std::vector<TFolderEntry>& entries);

// Wildcard test with "*" and "?"; letter case is ignored as in extension tests. An empty mask,
// "*" and "*.*" match every name, also names without a dot.
bool MatchesFileMask(StringView name, StringView mask);

}  // namespace hv
