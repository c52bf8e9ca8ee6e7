#include "platform/os/Files.h"

#include "platform/rtl/Utf.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : FFd(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  // Closes now and answers whether the close succeeded (a late write error shows up here).
  bool Close() {
    if (FFd < 0) return true;
    const int rc = ::close(FFd);
    FFd = -1;
    return rc == 0;
  }

 private:
  int FFd;
};

std::string Native(const String& path) { return ToPath(path).string(); }

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The file a write to `path` must replace: a link is followed so that it keeps pointing at the
// new content instead of being replaced by a plain file.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (!ec) return resolved.string();
  }
  return path;
}

// A new, exclusively created file beside `target`; its name lands in `tempPath`.
int CreateTempBeside(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 rng{std::random_device{}()};
  fs::path t(target);
  fs::path folder = t.parent_path();
  const std::string base = "." + t.filename().string() + ".hvtmp-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::string name = base + std::to_string(counter++) + "-" + std::to_string(rng() % 1000000u);
    tempPath = folder.empty() ? name : (folder / name).string();
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void SyncFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
}

// Writes a temporary file through `fill`, then renames it over `path`.
template <typename Fill>
bool ReplaceAtomically(const String& path, Fill&& fill) {
  if (path.empty()) return false;
  const std::string target = ResolveTarget(Native(path));
  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) return false;

  std::string temp;
  Fd fd(CreateTempBeside(target, temp));
  if (!fd.Valid()) return false;
  bool ok = fill(fd.Get());
  if (ok && hadOld) {
    ok = ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
    // Keeping the owner only works for a privileged process; losing it is no failure.
    if (ok) (void)!::fchown(fd.Get(), old.st_uid, old.st_gid);
  }
  ok = ok && ::fsync(fd.Get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(target);
  return true;
}

}  // namespace

bool ReadFileBytes(const String& path, std::string& bytes) {
  bytes.clear();
  Fd fd(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return false;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  return true;
}

bool WriteFileAtomic(const String& path, std::string_view bytes) {
  return ReplaceAtomically(path, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool CopyFileAtomic(const String& source, const String& target) {
  if (SameFile(source, target)) return false;
  Fd in(::open(Native(source).c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.Valid()) return false;
  struct stat st {};
  if (::fstat(in.Get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ReplaceAtomically(target, [&](int out) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(in.Get(), buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) return true;
      if (!WriteAll(out, buf, static_cast<size_t>(n))) return false;
    }
  });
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
  if (::mkdir(Native(path).c_str(), 0777) == 0) return true;
  return errno == EEXIST && DirectoryExists(path);
}

bool ForceFolders(const String& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(ToPath(path), ec);
  return DirectoryExists(path);
}

bool DeleteFileOnly(const String& path) {
  struct stat st {};
  const std::string p = Native(path);
  if (path.empty() || ::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

bool RemoveEmptyFolder(const String& path) { return !path.empty() && ::rmdir(Native(path).c_str()) == 0; }

bool SameFile(const String& a, const String& b) {
  struct stat sa {
  }, sb{};
  if (a.empty() || b.empty()) return false;
  if (::stat(Native(a).c_str(), &sa) != 0 || ::stat(Native(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool GetFileModifiedUnixTime(const String& path, int64_t& seconds) {
  struct stat st {};
  if (path.empty() || ::stat(Native(path).c_str(), &st) != 0) return false;
  seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

bool ListFolder(const String& folder, std::vector<TFolderEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(Native(folder).c_str());
  if (!dir) return false;
  std::vector<std::pair<std::string, TFolderEntry>> found;
  const int dfd = ::dirfd(dir);
  while (const dirent* de = ::readdir(dir)) {
    const std::string name = de->d_name;
    if (name == "." || name == "..") continue;
    TFolderEntry e;
    e.Name = Utf8ToUtf16(name);
    e.IsHidden = name[0] == '.';
    struct stat st {};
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
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  entries.reserve(found.size());
  for (auto& f : found) entries.push_back(std::move(f.second));
  return true;
}

bool MatchesFileMask(StringView name, StringView mask) {
  if (mask.empty() || mask == u"*" || mask == u"*.*") return true;
  return ::fnmatch(Utf16ToUtf8(mask).c_str(), Utf16ToUtf8(name).c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

}  // namespace hv
