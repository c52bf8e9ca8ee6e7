#pragma once
// Starting programs and handing files and addresses to the desktop's opener, behind one
// replaceable service. Programs always get an argument list: no text passes through a shell, so
// no argument can add further arguments or commands.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

struct TLaunchRequest {
  String Program;            // a path, or a bare name looked up on PATH
  std::vector<String> Args;  // passed one by one, exactly as given
  String WorkDir;            // empty: the caller's folder
  bool Wait = false;         // block until the program has ended
  bool operator==(const TLaunchRequest&) const = default;
};

// Why a start or an open did not happen, so that the user can be told.
enum class TLaunchFailure : uint8_t {
  None,
  Refused,          // not something the program hands on (an address of another kind, an option)
  FileNotFound,     // the file to open does not exist
  NoOpener,         // nothing on this desktop opens it: no opener installed, or none for its type
  OpenerFailed,     // the opener reported an error
  StartFailed,      // the program exists but could not be started
  ProgramNotFound,  // the program to start does not exist (no name, no such path, or no such name on PATH)
};

// The outcome of a start or an open: true when it happened, else why not.
struct TLaunchResult {
  TLaunchFailure Failure = TLaunchFailure::None;
  explicit operator bool() const { return Failure == TLaunchFailure::None; }
  bool operator==(const TLaunchResult&) const = default;
};

inline TLaunchResult LaunchFailed(TLaunchFailure AWhy) { return {AWhy}; }

class ILauncher {
 public:
  virtual ~ILauncher() = default;
  // Starts the program. True when it started (and, with Wait, has ended again, whatever its
  // exit code).
  virtual TLaunchResult Run(const TLaunchRequest& request) = 0;
  // Hands a local file or an address to the desktop's opener (xdg-open); true when the opener
  // accepted it. Targets that could be mistaken for options (a leading "-") are refused.
  virtual TLaunchResult OpenWithDefault(const String& target) = 0;
};

// The full path of the first of `names` that is an executable file in one of the folders of
// `searchPath` (a PATH value: folders separated by ":", empty entries skipped); empty when none.
String FindProgramOnPath(const std::vector<String>& names, StringView searchPath);
// The same over this process's PATH.
String FindProgramOnPath(const std::vector<String>& names);

// True for a regular file this process may execute that holds a program (an ELF image or a
// script with "#!"), so that documents with a stray execute bit are opened, not run.
bool IsProgramFile(const String& path);

ILauncher& Launcher();
// Installs `launcher` (nullptr restores the system one); answers the previous one.
std::unique_ptr<ILauncher> SetLauncher(std::unique_ptr<ILauncher> launcher);

// Records every call and answers as told; for tests. A refused open fails with OpenFailure, a
// refused run with RunFailure.
class TFakeLauncher : public ILauncher {
 public:
  TLaunchResult Run(const TLaunchRequest& request) override {
    Runs.push_back(request);
    return RunResult ? TLaunchResult{} : LaunchFailed(RunFailure);
  }
  TLaunchResult OpenWithDefault(const String& target) override {
    Opened.push_back(target);
    return OpenResult ? TLaunchResult{} : LaunchFailed(OpenFailure);
  }

  std::vector<TLaunchRequest> Runs;
  std::vector<String> Opened;
  bool RunResult = true;
  bool OpenResult = true;
  TLaunchFailure OpenFailure = TLaunchFailure::NoOpener;
  TLaunchFailure RunFailure = TLaunchFailure::StartFailed;
};

}  // namespace hv
