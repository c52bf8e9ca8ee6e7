// Writes the English translation files the program ships: the program is started offscreen in a
// scratch folder, every window registers its texts, the controller writes its English documents
// and those that differ from the shipped ones replace them. A file whose keys and texts are the
// same is left as it is, so its update date only moves when its content does.
//
//   make_translations <resources/trans>

#include "base/UvrSysFiles.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Files.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TranslationWindows.h"

#include <QtGlobal>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  using namespace hv;
  if (argc != 2) {
    std::cerr << "usage: make_translations <translation folder>\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  test::ScratchDir scratch;
  const String native = u"en-us/";
  const String target = Path_IncludeTrailingBackslash(Utf8ToUtf16(argv[1])) + native;
  String written;
  std::map<String, std::unique_ptr<TMemIniFile>> docs;
  {
    TTranslationRun run(scratch.Slashed(), true);
    if (!run.Controller().FlushCacheFull()) {
      std::cerr << "the translation files could not be written\n";
      return 1;
    }
    written = run.TransFolder() + native;
    docs = NativeDocuments(run.Controller());
  }
  if (!ForceFolders(target)) {
    std::cerr << "cannot create " << Utf16ToUtf8(target) << "\n";
    return 1;
  }
  int changed = 0;
  for (const auto& [name, doc] : docs) {
    const String shipped = target + name;
    if (FileExists(shipped) && TranslationDrift(*doc, *ReadTranslationFile(shipped)).empty()) continue;
    if (!CopyFileAtomic(written + name, shipped)) {
      std::cerr << "cannot write " << Utf16ToUtf8(shipped) << "\n";
      return 1;
    }
    std::cout << "written " << Utf16ToUtf8(shipped) << "\n";
    ++changed;
  }
  // A file the program no longer registers would be read as if it still belonged to it.
  for (const auto& entry : std::filesystem::directory_iterator(ToPath(target))) {
    const String name = FromPath(entry.path().filename());
    if (!docs.contains(name)) {
      std::filesystem::remove(entry.path());
      std::cout << "removed " << entry.path().string() << "\n";
      ++changed;
    }
  }
  if (changed == 0) std::cout << "the translation files are up to date\n";
  return 0;
}
