#pragma once
// Where the program lives and where its user's documents are, behind one replaceable service so
// that tests run the data-folder decisions on temporary folders and never on the real home folder.

#include "platform/rtl/RtlTypes.h"

#include <memory>
#include <vector>

namespace hv {

class IAppFolders {
 public:
  virtual ~IAppFolders() = default;
  // The full name of the running executable; empty when it cannot be found out.
  virtual String ExeFileName() = 0;
  // The user's documents folder, without a trailing "/"; empty when unknown.
  virtual String DocumentsFolder() = 0;
  // True when new files and folders can be made inside the existing folder.
  virtual bool IsFolderWritable(const String& AFolder) = 0;
};

IAppFolders& AppFolders();
// Installs `folders` (nullptr restores the system's); answers the previous service.
std::unique_ptr<IAppFolders> SetAppFolders(std::unique_ptr<IAppFolders> folders);

// The folder of AppFolders().ExeFileName() with a trailing "/"; empty when the name is unknown.
String ProgramFolder();

// Fixed answers for tests: the executable and the documents folder as set, and folders that
// count as read-only together with everything below them.
class TFakeAppFolders : public IAppFolders {
 public:
  String ExeName;
  String Documents;
  std::vector<String> ReadOnlyFolders;

  String ExeFileName() override { return ExeName; }
  String DocumentsFolder() override { return Documents; }
  bool IsFolderWritable(const String& AFolder) override;
};

}  // namespace hv
