/*
 * Replaces a file by writing a temporary sibling and renaming it over the target. TFileReplacement
 * resolves the target, records the old file's mode and owner, and opens an exclusively created
 * temporary file whose descriptor the caller fills. Commit copies the permissions, syncs, closes,
 * renames and syncs the folder. The destructor unlinks the temporary file unless Commit cleared
 * its name. ReplaceFileAtomically runs that sequence around one fill callback.
 */
#include "platform/rtl/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

namespace fs = std::filesystem;

bool TFileDescriptor::Close() {
  if (FFd < 0) return true;
  const int rc = ::close(FFd);
  // The descriptor is dropped even when close fails, so a later Close or the destructor never
  // closes the number twice.
  FFd = -1;
  return rc == 0;
}

bool WriteAllToFd(int fd, const void* data, size_t size) {
  auto p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

namespace {

// The file a write to `path` must replace: a link is followed so that it keeps pointing at the
// new content instead of being replaced by a plain file.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    // weakly_canonical follows the whole link chain even when the final file does not exist yet;
    // when it fails, the link path itself is used and gets replaced.
    const fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (!ec) return resolved.string();
  }
  return path;
}

// A new, exclusively created file beside `target`; its name lands in `tempPath`.
int CreateTempBeside(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 rng{std::random_device{}()};
  const fs::path t(target);
  const fs::path folder = t.parent_path();
  // Staying in the target's folder keeps the rename on one file system. The pid, a counter shared
  // by all threads and a per-thread random number make names unlikely to collide, and O_EXCL
  // settles any collision that remains.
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
  const fs::path folder = fs::path(path).parent_path();
  TFileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Makes the rename's folder entry durable; a failure here is ignored.
  if (dir.Valid()) ::fsync(dir.Get());
}

}  // namespace

TFileReplacement::TFileReplacement(const std::string& APath) {
  // An empty path or one ending in "/" names no file.
  if (APath.empty() || fs::path(APath).filename().empty()) {
    FError = EISDIR;
    return;
  }
  FTarget = ResolveTarget(APath);
  struct stat old {};
  FHadOld = ::stat(FTarget.c_str(), &old) == 0;
  if (FHadOld && !S_ISREG(old.st_mode)) {
    FError = EISDIR;
    return;
  }
  // Permission bits with setuid, setgid and sticky; the temporary file otherwise keeps its
  // umask-based mode.
  FOldMode = old.st_mode & 07777;
  FOldUid = old.st_uid;
  FOldGid = old.st_gid;
  FFd.Reset(CreateTempBeside(FTarget, FTemp));
  if (!FFd.Valid()) {
    FError = errno ? errno : EIO;
    FTemp.clear();
  }
}

TFileReplacement::~TFileReplacement() {
  FFd.Close();
  if (!FTemp.empty()) ::unlink(FTemp.c_str());
}

int TFileReplacement::Commit() {
  if (FError) return FError;
  if (FTemp.empty()) return EINVAL;  // committed already
  int err = 0;
  auto step = [&err](bool ok) {
    if (!ok && err == 0) err = errno ? errno : EIO;
    return ok;
  };
  bool ok = true;
  if (FHadOld) {
    // The mode is set before fsync so that it reaches the disk together with the content.
    ok = step(::fchmod(FFd.Get(), FOldMode) == 0);
    // Keeping the owner only works for a privileged process; losing it is no failure.
    if (ok) (void)!::fchown(FFd.Get(), FOldUid, FOldGid);
  }
  ok = ok && step(::fsync(FFd.Get()) == 0);
  // Close runs whatever happened before, since it is evaluated before ok, and its error is
  // reported like a write error.
  ok = step(FFd.Close()) && ok;
  ok = ok && step(::rename(FTemp.c_str(), FTarget.c_str()) == 0);
  if (!ok) return err;  // the temporary file goes with the replacement
  // Cleared so that the destructor does not unlink the path, which now names the new file.
  FTemp.clear();
  SyncFolderOf(FTarget);
  return 0;
}

int ReplaceFileAtomically(const std::string& path, const std::function<bool(int fd)>& fill,
                          bool* createFailed) {
  TFileReplacement file(path);
  if (createFailed) *createFailed = file.Error() != 0;
  if (file.Error()) return file.Error();
  // Cleared so that a fill returning false without setting errno yields EIO instead of a stale
  // value.
  errno = 0;
  if (!fill(file.Fd())) return errno ? errno : EIO;
  return file.Commit();
}

}  // namespace hv
