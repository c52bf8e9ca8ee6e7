/*
 * Answers where the executable is, where the user's documents are and whether a folder is
 * writable, through one replaceable service. The system version reads /proc/self/exe and the
 * process's access rights, and the test fake answers with set values.
 */
#include "platform/os/AppFolders.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/os/Files.h"
#include "platform/os/UserFolders.h"
#include "platform/rtl/Utf.h"

#include <string>

#include <limits.h>
#include <unistd.h>

namespace hv {

namespace {

class SystemAppFolders : public IAppFolders {
 public:
  String ExeFileName() override {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink does not end the text with a zero byte. A result that fills the whole buffer may
    // have been cut, so it counts as unknown.
    if (n <= 0 || size_t(n) >= buf.size()) return {};
    buf.resize(size_t(n));
    return Utf8ToUtf16(buf);
  }
  String DocumentsFolder() override { return UserFolders().Documents; }
  bool IsFolderWritable(const String& AFolder) override {
    // Both write and search rights are needed to make entries inside the folder.
    return DirectoryExists(AFolder) && ::access(Utf16ToUtf8(AFolder).c_str(), W_OK | X_OK) == 0;
  }
};

String WithTrailingSlash(String p) {
  if (p.empty() || p.back() != u'/') p += u'/';
  return p;
}

}  // namespace

IAppFolders& AppFolders() { return *ServiceSlot<IAppFolders, SystemAppFolders>(); }

std::unique_ptr<IAppFolders> SetAppFolders(std::unique_ptr<IAppFolders> folders) {
  return ReplaceService<IAppFolders, SystemAppFolders>(std::move(folders));
}

String ProgramFolder() {
  const String exe = AppFolders().ExeFileName();
  const size_t slash = exe.rfind(u'/');
  return slash == String::npos ? String() : exe.substr(0, slash + 1);
}

bool TFakeAppFolders::IsFolderWritable(const String& AFolder) {
  if (!DirectoryExists(AFolder)) return false;
  const String folder = WithTrailingSlash(AFolder);
  for (const String& ro : ReadOnlyFolders) {
    const String prefix = WithTrailingSlash(ro);
    // Both sides end in "/", so "/d/ro" blocks "/d/ro/x" but not "/d/rox".
    if (folder.compare(0, prefix.size(), prefix) == 0) return false;
  }
  return true;
}

}  // namespace hv
