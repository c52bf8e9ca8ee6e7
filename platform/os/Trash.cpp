/*
 * Moves a file, link or folder into a freedesktop trash by renaming it. MoveToTrash normalises the
 * path and picks the trash folder: the one below the data home, or the one at the top of the
 * item's own file system when it lives on another device. ReserveName claims a free name by
 * creating the .trashinfo file, which then records the path and the deletion time. Only after that
 * is the item renamed into files/, and a failed step removes the info file again.
 */
#include "platform/os/Trash.h"

#include "platform/rtl/Clock.h"
#include "platform/os/UserFolders.h"
#include "platform/rtl/PercentEncoding.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a link to a folder never counts; a shared .Trash needs only the sticky bit, while
// any other folder must belong to this user.
bool IsOwnFolder(const std::string& path, bool requireSticky) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (requireSticky) return (st.st_mode & S_ISVTX) != 0;
  return st.st_uid == ::getuid();
}

// An existing entry is accepted only when it is a real folder owned by this user; its mode is left
// as it is.
bool EnsurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  return errno == EEXIST && IsOwnFolder(path, false);
}

// files/ and info/ below the trash folder.
bool EnsureTrashFolder(const std::string& trash) {
  return EnsurePrivateFolder(trash) && EnsurePrivateFolder(trash + "/files") &&
         EnsurePrivateFolder(trash + "/info");
}

// The top of the file system that holds `path`: the last parent on the same device.
fs::path MountTop(const fs::path& path, dev_t device) {
  // Example: for /media/usb/dir/file with /media/usb mounted, top moves from /media/usb/dir to
  // /media/usb and stops because /media is on another device.
  fs::path top = path.parent_path();
  for (fs::path up = top.parent_path(); !up.empty(); up = up.parent_path()) {
    struct stat st {};
    if (::stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
    top = up;
    // The parent of "/" is "/" again, so without this check the walk would never end.
    if (up == up.root_path()) break;
  }
  return top;
}

// Reserves a name in info/ by creating its info file; answers the name, or empty.
std::string ReserveName(const std::string& trash, const std::string& name, int& fd) {
  const fs::path n(name);
  const std::string stem = n.stem().string(), ext = n.extension().string();
  // O_EXCL makes creating the file the reservation, so two processes never get the same name;
  // report.txt is tried first, then report.2.txt, report.3.txt and so on.
  for (int i = 1; i < 10000; ++i) {
    const std::string candidate =
        i == 1 ? name : (stem.empty() ? name : stem) + "." + std::to_string(i) + (stem.empty() ? "" : ext);
    fd = ::open((trash + "/info/" + candidate + ".trashinfo").c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return candidate;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

bool MoveToTrash(const String& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::path item = fs::absolute(ToPath(path), ec).lexically_normal();
  if (ec) return false;
  if (!item.has_filename()) item = item.parent_path();  // a folder given with a trailing "/"
  struct stat st {};
  // lstat trashes a link itself rather than its target.
  if (item == item.root_path() || ::lstat(item.c_str(), &st) != 0) return false;

  const String dataHome = UserFolders().DataHome;
  if (dataHome.empty()) return false;
  std::string trash = Utf16ToUtf8(dataHome) + "/Trash";
  std::string recorded = item.string();
  struct stat home {};
  if (!fs::create_directories(ToPath(dataHome), ec) && ec) return false;
  if (::stat(Utf16ToUtf8(dataHome).c_str(), &home) != 0) return false;
  // A rename cannot cross devices, so this trash is used and the path is stored relative to that
  // file system's top.
  if (home.st_dev != st.st_dev) {
    const fs::path top = MountTop(item, st.st_dev);
    const std::string uid = std::to_string(::getuid());
    const std::string shared = (top / ".Trash").string();
    trash = IsOwnFolder(shared, true) ? shared + "/" + uid : (top / (".Trash-" + uid)).string();
    recorded = item.lexically_relative(top).string();
  }
  if (!EnsureTrashFolder(trash)) return false;

  int fd = -1;
  const std::string name = ReserveName(trash, item.filename().string(), fd);
  if (name.empty()) return false;
  const std::string info = trash + "/info/" + name + ".trashinfo";
  const std::string content = "[Trash Info]\nPath=" + PercentEncodeBytes(recorded, "/") + "\nDeletionDate=" +
                              Utf16ToUtf8(FormatDateTime(u"yyyy-mm-dd\"T\"hh:nn:ss", Now())) + "\n";
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  // close is evaluated before ok, so the descriptor is closed even after a failed write.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(item.c_str(), (trash + "/files/" + name).c_str()) == 0;
  if (!ok) ::unlink(info.c_str());
  return ok;
}

}  // namespace hv
