/*
 * Implements the file routines on POSIX calls and std::filesystem, turning each UTF-16 path into
 * its native narrow form before the system call. Reads, atomic writes and copies report through
 * Noted, which stores the path and errno in a thread-local record on failure and empties it on
 * success. LastFileError, LastFileErrorReason and CannotWriteFileMessage all word that record.
 * Every atomic write goes through ReplaceAtomically, which hands a descriptor of the temporary
 * file to a fill callback. The existence, folder, time and listing helpers answer plain results
 * and leave the record as it is.
 */
#include "platform/os/Files.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Utf.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

namespace fs = std::filesystem;

namespace {

using Fd = TFileDescriptor;

std::string Native(const String& path) { return ToPath(path).string(); }

// The errno value's message from the generic category, converted from UTF-8.
String SystemErrorText(int err) { return Utf8ToUtf16(std::generic_category().message(err)); }

// The last failure's file and errno value; the file is empty and the value 0 after a success.
struct TLastError {
  String Path;
  int Err = 0;
};

// One record per thread, so a failure on one thread never replaces the reason another thread is
// about to report.
TLastError& LastError() {
  static thread_local TLastError last;
  return last;
}

// Answers `ok`, noting `err` (errno when 0) for `path` when it is false, and clearing the last
// error when it is true.
bool Noted(bool ok, const String& path, int err = 0) {
  // Without an explicit `err`, errno is read at this moment, so callers must call Noted before
  // anything else can change errno. EIO is recorded when errno is 0, because an Err of 0 means "no
  // error" and would hide the failure.
  if (ok)
    LastError() = {};
  else
    SetLastFileError(path, err ? err : errno ? errno : EIO);
  return ok;
}

// Writes through `fill` into a temporary file that then replaces `path`.
bool ReplaceAtomically(const String& path, const std::function<bool(int fd)>& fill) {
  // An empty path is refused before any file is created and is recorded as ENOENT.
  if (path.empty()) return Noted(false, path, ENOENT);
  // ReplaceFileAtomically answers 0 on success or an errno value, which Noted records for `path`.
  const int err = ReplaceFileAtomically(Native(path), fill);
  return Noted(err == 0, path, err);
}

// The whole of `fd`, handed to `take` piece by piece; false (errno set) when reading fails.
template <typename Take>
bool ReadPieces(int fd, Take&& take) {
  // A 64 KiB stack buffer; each view handed to `take` is valid only during that call.
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A read interrupted by a signal is retried and is not a failure.
      if (errno == EINTR) continue;
      return false;
    }
    // A read of 0 bytes is the end of the file.
    if (n == 0) return true;
    take(std::string_view(buf, static_cast<size_t>(n)));
  }
}

// Opens `path` for reading into `fd`, never a folder; 0, or the errno value of the failure.
int OpenForReading(const String& path, Fd& fd, struct stat& st) {
  // O_CLOEXEC keeps the descriptor out of programs started later with exec.
  fd.Reset(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) return errno ? errno : EIO;
  // open with O_RDONLY succeeds on a folder, so only this fstat check turns a folder into a
  // failure (EISDIR).
  return S_ISDIR(st.st_mode) ? EISDIR : 0;
}

}  // namespace

const String& LastFileError() {
  // Rebuilt from the record on every call into a per-thread string, so the reference stays valid
  // until the next call on the same thread.
  static thread_local String text;
  const TLastError& last = LastError();
  text = last.Err ? FileErrorText(last.Path, last.Err) : String();
  return text;
}

void SetLastFileError(const String& path, int err) { LastError() = {path, err}; }

String FileErrorText(const String& path, int err) { return path + u": " + SystemErrorText(err); }

String LastFileErrorReason(const String& path) {
  // With the record ("/a/b", EACCES), LastFileErrorReason("/a/b") gives "Permission denied" and
  // LastFileErrorReason("/c") gives "/a/b: Permission denied".
  const TLastError& last = LastError();
  if (!last.Err) return {};
  return last.Path == path ? SystemErrorText(last.Err) : FileErrorText(last.Path, last.Err);
}

String CannotWriteFileMessage(const String& path) {
  const String reason = LastFileErrorReason(path);
  // With no recorded reason the message ends after the quoted path, with no ". " and no period.
  return u"Cannot write file \"" + path + u"\"" + (reason.empty() ? String() : u". " + reason);
}

bool ReadFileBytes(const String& path, std::string& bytes) {
  bytes.clear();
  struct stat st {};
  Fd fd;
  if (const int err = OpenForReading(path, fd, st)) return Noted(false, path, err);
  // The size is only a hint: it is used for regular files with a positive size, and pipes or
  // special files grow the string as they are read.
  if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  if (ReadPieces(fd.Get(), [&bytes](std::string_view piece) { bytes.append(piece); }))
    return Noted(true, path);
  // A partial read is never returned; the errno of the failed read is recorded first, and then the
  // bytes are dropped.
  Noted(false, path);
  bytes.clear();
  return false;
}

bool ReadFilePieces(const String& path, const std::function<void(std::string_view)>& take) {
  struct stat st {};
  Fd fd;
  if (const int err = OpenForReading(path, fd, st)) return Noted(false, path, err);
  return Noted(ReadPieces(fd.Get(), take), path);
}

bool WriteFileAtomic(const String& path, std::string_view bytes) {
  return ReplaceAtomically(path, [&](int fd) { return WriteAllToFd(fd, bytes.data(), bytes.size()); });
}

bool WriteFileAtomicPieces(const String& path,
                           const std::function<bool(const std::function<bool(std::string_view)>&)>& produce) {
  // The producer may go on working after a piece failed (and touch errno doing so); the reason
  // told is the write's.
  int writeErr = 0;
  return ReplaceAtomically(path, [&](int fd) {
    const bool ok = produce([fd, &writeErr](std::string_view piece) {
      if (WriteAllToFd(fd, piece.data(), piece.size())) return true;
      writeErr = errno;
      return false;
    });
    // errno is restored only when a write failed; a producer that gives up on its own leaves errno
    // as it stands.
    if (!ok && writeErr) errno = writeErr;
    return ok;
  });
}

bool CopyFileAtomic(const String& source, const String& target) {
  // Copying a file onto itself is refused before anything is opened and is recorded as EEXIST
  // against the target. SameFile is false when the target does not yet exist.
  if (SameFile(source, target)) return Noted(false, target, EEXIST);
  // The source is opened before any temporary file exists, so a missing source leaves the target
  // alone and the error names the source.
  Fd in(::open(Native(source).c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.Valid()) return Noted(false, source);
  struct stat st {};
  if (::fstat(in.Get(), &st) != 0) return Noted(false, source);
  if (S_ISDIR(st.st_mode)) return Noted(false, source, EISDIR);
  int readErr = 0;
  const bool ok = ReplaceAtomically(target, [&](int out) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(in.Get(), buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        // The read error is kept aside because ReplaceAtomically records its failure against the
        // target.
        readErr = errno;
        return false;
      }
      if (n == 0) return true;
      // A write failure leaves errno from the write, and ReplaceAtomically records it for the
      // target.
      if (!WriteAllToFd(out, buf, static_cast<size_t>(n))) return false;
    }
  });
  // A failed read belongs to the source, not to the target the copy was going to replace.
  return readErr ? Noted(false, source, readErr) : ok;
}

bool FileExists(const String& path) {
  struct stat st {};
  return !path.empty() && ::stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const String& path) {
  struct stat st {};
  return !path.empty() && ::stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const String& path) {
  struct stat st {};
  return !path.empty() && ::lstat(Native(path).c_str(), &st) == 0;
}

bool CreateFolder(const String& path) {
  if (path.empty()) return false;
  // EEXIST counts as success only when the existing entry is a folder; a file of that name gives
  // false.
  if (::mkdir(Native(path).c_str(), 0777) == 0) return true;
  return errno == EEXIST && DirectoryExists(path);
}

bool ForceFolders(const String& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // The error code is not consulted; the answer comes from checking the folder afterwards, so a
  // folder another process created at the same time still counts.
  fs::create_directories(ToPath(path), ec);
  return DirectoryExists(path);
}

bool DeleteFileOnly(const String& path) {
  struct stat st {};
  const std::string p = Native(path);
  // lstat does not follow links, so a link to a folder is removed as a link while a real folder is
  // refused.
  if (path.empty() || ::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

bool RemoveEmptyFolder(const String& path) { return !path.empty() && ::rmdir(Native(path).c_str()) == 0; }

bool SameFile(const String& a, const String& b) {
  struct stat sa {
  }, sb{};
  if (a.empty() || b.empty()) return false;
  if (::stat(Native(a).c_str(), &sa) != 0 || ::stat(Native(b).c_str(), &sb) != 0) return false;
  // Device and inode identify the file itself, so two different paths reached through links or
  // hard links compare equal.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool GetFileModifiedUnixTime(const String& path, int64_t& seconds) {
  struct stat st {};
  if (path.empty() || ::stat(Native(path).c_str(), &st) != 0) return false;
  // Only whole seconds are answered; the nanosecond part of st_mtim is dropped.
  seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

bool ListFolder(const String& folder, std::vector<TFolderEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(Native(folder).c_str());
  if (!dir) return false;
  std::vector<std::pair<std::string, TFolderEntry>> found;
  // fstatat relative to the open folder's descriptor examines the entries of this very folder,
  // whatever happens to the path string meanwhile.
  const int dfd = ::dirfd(dir);
  while (const dirent* de = ::readdir(dir)) {
    const std::string name = de->d_name;
    if (name == "." || name == "..") continue;
    TFolderEntry e;
    e.Name = Utf8ToUtf16(name);
    e.IsHidden = name[0] == '.';
    struct stat st {};
    // The first fstatat does not follow links, which tells whether the entry is a link; the second
    // follows it to classify the target. If the first call fails, st stays zeroed and the entry is
    // classed Other.
    if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      e.IsLink = true;
      if (::fstatat(dfd, name.c_str(), &st, 0) != 0) st.st_mode = 0;  // dangling
    }
    e.Kind = S_ISDIR(st.st_mode)   ? TFolderEntryKind::Folder
             : S_ISREG(st.st_mode) ? TFolderEntryKind::File
                                   : TFolderEntryKind::Other;
    found.emplace_back(name, std::move(e));
  }
  ::closedir(dir);
  // readdir gives no fixed order. Sorting by the UTF-8 bytes, before they are converted, makes the
  // order repeatable, because names in one folder are unique.
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  entries.reserve(found.size());
  for (auto& f : found) entries.push_back(std::move(f.second));
  return true;
}

bool MatchesFileMask(StringView name, StringView mask) {
  // These masks are answered directly because fnmatch would need a dot for "*.*".
  if (mask.empty() || mask == u"*" || mask == u"*.*") return true;
  // FNM_NOESCAPE takes a backslash literally, and FNM_CASEFOLD ignores letter case, so
  // "Report.TXT" matches "*.txt".
  return ::fnmatch(Utf16ToUtf8(mask).c_str(), Utf16ToUtf8(name).c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

}  // namespace hv
