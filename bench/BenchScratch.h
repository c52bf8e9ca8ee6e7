#pragma once
// A scratch folder for a benchmark's files, removed at the end.

#include "platform/rtl/Utf.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hv::bench {

struct Scratch {
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvbench-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  String File(const char* name) const { return FromPath(path / name); }
  std::filesystem::path path;
};

}  // namespace hv::bench
