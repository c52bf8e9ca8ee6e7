#pragma once
// Replacing a file so that readers see the old or the new content, never a part of it.

#include <cstddef>
#include <functional>
#include <string>

namespace hv {

// Closes a descriptor when it goes out of scope.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd = -1) : FFd(fd) {}
  ~TFileDescriptor() { Close(); }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  // Closes now and answers whether the close succeeded (a late write error shows up here).
  bool Close();
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }
  // Closes the held descriptor and takes `fd` instead.
  void Reset(int fd = -1) {
    Close();
    FFd = fd;
  }

 private:
  int FFd;
};

// Writes all `size` bytes, retrying after interruptions; false on the first error (errno set).
bool WriteAllToFd(int fd, const void* data, size_t size);

// The new content of the file at a native path, written into a fresh temporary file in the same
// folder (a link is followed, so that it keeps pointing at the new content) by anyone who can
// write to a descriptor or a path. Commit makes it the file; a replacement dropped without a
// successful Commit removes its temporary file and leaves the file as it was.
class TFileReplacement {
 public:
  explicit TFileReplacement(const std::string& APath);
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // 0 when the temporary file was created, else the errno of the failure (EISDIR when the path
  // names a folder or something that is no regular file).
  int Error() const { return FError; }
  const std::string& TempPath() const { return FTemp; }
  int Fd() const { return FFd.Get(); }
  // Syncs the temporary file, gives it the old file's permissions and renames it over the file.
  // Answers 0, else the errno of the failing step, the file unchanged and the temporary file
  // removed.
  int Commit();

 private:
  std::string FTarget, FTemp;
  TFileDescriptor FFd;
  int FError = 0;
  bool FHadOld = false;
  unsigned FOldMode = 0, FOldUid = 0, FOldGid = 0;
};

// Replaces the file at `path` (a native path) with what `fill` writes into a fresh temporary file
// in the same folder: the temporary file is synced and renamed over the target, a link keeps
// pointing at the new content, and the old file's permissions are kept. Answers 0 on success,
// else the errno of the failing step, with nothing changed and no temporary file left.
// `createFailed` tells whether the file could not even be created (folder missing, target is
// not a regular file).
int ReplaceFileAtomically(const std::string& path, const std::function<bool(int fd)>& fill,
                          bool* createFailed = nullptr);

}  // namespace hv
