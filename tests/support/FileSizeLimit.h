#pragma once
// A disk that is full at a given size: while a FileSizeLimit lives, no file of the process can grow
// beyond it (a write past it fails with "File too large" instead of stopping the process).

#include <csignal>
#include <cstddef>

#include <sys/resource.h>

namespace hv::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(size_t ABytes) : FOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &FSaved);
    rlimit small = FSaved;
    small.rlim_cur = rlim_t(ABytes);
    FSet = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FSaved);
    std::signal(SIGXFSZ, FOldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // Whether the limit could be set.
  bool Set() const { return FSet; }

 private:
  rlimit FSaved{};
  void (*FOldHandler)(int);
  bool FSet = false;
};

}  // namespace hv::test
