#include "platform/os/Launcher.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/rtl/Utf.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hv {

namespace {

int WaitForExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the program and answers its process id, or -1 with AError set to the system's error.
pid_t Spawn(const TLaunchRequest& r, int& AError) {
  AError = ENOENT;
  if (r.Program.empty()) return -1;
  const std::string program = Utf16ToUtf8(r.Program);
  std::vector<std::string> args;
  args.push_back(program);
  for (const String& a : r.Args) args.push_back(Utf16ToUtf8(a));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string dir = Utf16ToUtf8(r.WorkDir);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // The child starts with a clean signal state and in a session of its own, so that it outlives
  // the program and is not hit by signals meant for it.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGCHLD, SIGXFSZ, SIGHUP, SIGINT, SIGTERM}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  pid_t pid = -1;
  // A name without "/" is looked up on PATH; a path is taken as it is.
  const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  AError = rc;
  return rc == 0 ? pid : -1;
}

// What the desktop's opener means by its exit code.
TLaunchResult OpenerResult(int AExitCode) {
  switch (AExitCode) {
    case 0:
      return {};
    case 2:  // the file does not exist
      return LaunchFailed(TLaunchFailure::FileNotFound);
    case 3:  // no tool for the target's type was found
      return LaunchFailed(TLaunchFailure::NoOpener);
    default:
      return LaunchFailed(TLaunchFailure::OpenerFailed);
  }
}

// Whether the program of a start that failed with "no such file" is there after all: then a file
// it needs is missing (the interpreter a script names, say), and the program did not start.
bool ProgramIsThere(const String& AProgram) {
  if (AProgram.empty()) return false;
  if (AProgram.find(u'/') == String::npos) return !FindProgramOnPath({AProgram}).empty();
  struct stat st {};
  return ::stat(Utf16ToUtf8(AProgram).c_str(), &st) == 0;
}

class SystemLauncher : public ILauncher {
 public:
  TLaunchResult Run(const TLaunchRequest& request) override {
    int error = 0;
    const pid_t pid = Spawn(request, error);
    if (pid < 0)
      return LaunchFailed(error == ENOENT && !ProgramIsThere(request.Program)
                              ? TLaunchFailure::ProgramNotFound
                              : TLaunchFailure::StartFailed);
    if (request.Wait) {
      WaitForExit(pid);
      return {};
    }
    std::thread([pid] { WaitForExit(pid); }).detach();
    return {};
  }

  TLaunchResult OpenWithDefault(const String& target) override {
    if (target.empty() || target[0] == u'-') return LaunchFailed(TLaunchFailure::Refused);
    int error = 0;
    const pid_t pid = Spawn({u"xdg-open", {target}, {}, false}, error);
    if (pid < 0)
      return LaunchFailed(error == ENOENT ? TLaunchFailure::NoOpener : TLaunchFailure::StartFailed);
    // The opener normally hands over and ends at once, reporting through its exit code whether
    // anything could open the target. Some desktops keep it running with the viewer; after a
    // while that counts as accepted, and a detached thread collects it later.
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> exit = result->get_future();
    std::thread([pid, result] { result->set_value(WaitForExit(pid)); }).detach();
    if (exit.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {};
    return OpenerResult(exit.get());
  }
};

}  // namespace

String FindProgramOnPath(const std::vector<String>& names, StringView searchPath) {
  for (const String& name : names) {
    if (name.empty() || name.find(u'/') != String::npos) continue;
    size_t start = 0;
    while (start <= searchPath.size()) {
      size_t end = searchPath.find(u':', start);
      if (end == StringView::npos) end = searchPath.size();
      const StringView folder = searchPath.substr(start, end - start);
      start = end + 1;
      if (folder.empty()) continue;  // the current folder is never searched
      String candidate(folder);
      if (candidate.back() != u'/') candidate += u'/';
      candidate += name;
      const std::string native = Utf16ToUtf8(candidate);
      struct stat st {};
      if (::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.c_str(), X_OK) == 0)
        return candidate;
    }
  }
  return {};
}

String FindProgramOnPath(const std::vector<String>& names) {
  const char* path = std::getenv("PATH");
  return path ? FindProgramOnPath(names, Utf8ToUtf16(path)) : String();
}

bool IsProgramFile(const String& path) {
  const std::string native = Utf16ToUtf8(path);
  struct stat st {};
  if (path.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(native.c_str(), X_OK) != 0)
    return false;
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[4] = {};
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return (n >= 2 && head[0] == '#' && head[1] == '!') || (n == 4 && std::memcmp(head,
                                                                                "\x7F"
                                                                                "ELF",
                                                                                4) == 0);
}

ILauncher& Launcher() { return *ServiceSlot<ILauncher, SystemLauncher>(); }

std::unique_ptr<ILauncher> SetLauncher(std::unique_ptr<ILauncher> launcher) {
  return ReplaceService<ILauncher, SystemLauncher>(std::move(launcher));
}

}  // namespace hv
