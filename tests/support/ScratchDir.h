#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it at the end of
// the test.

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/Utf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace hv::test {

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvtest-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    FPath = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(FPath, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // The folder as a text, with a trailing "/".
  String Slashed() const { return FromPath(FPath) + u"/"; }
  // `rel` below the folder, as a text.
  String operator/(StringView rel) const { return Slashed() + String(rel); }

  static std::string Read(const String& path) {
    std::ifstream in(ToPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const String& path, std::string_view bytes) {
    std::filesystem::create_directories(ToPath(path).parent_path());
    std::ofstream out(ToPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path FPath;
};

}  // namespace hv::test
