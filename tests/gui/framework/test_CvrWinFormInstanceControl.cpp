#include "gui/framework/CvrWinFormInstanceControl.h"

#include "platform/rtl/Utf.h"
#include "tests/support/ScratchDir.h"

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

const String kId = u"0F3C9A7E5B1D4E2A8C6F0B9D7E3A1C5F";

// A control on a scratch runtime folder that records, rather than performs, its own ending.
struct Copy {
  std::unique_ptr<TvrWinFormInstanceControl> Control;
  int Closed = 0;
  int Restored = 0;

  explicit Copy(const ScratchDir& runtime, Integer maxAllowed = 1, bool allowSamePath = false,
                const String& exePath = {}) {
    Control = std::make_unique<TvrWinFormInstanceControl>(nullptr, kId, false, runtime.Slashed());
    Control->SetMaxInstancesAllowed(maxAllowed);
    Control->SetAllowSameExePathInstance(allowSamePath);
    Control->SetExePathName(exePath);
    Control->OnCloseInstance = [this](TvrWinFormInstanceControl*) { ++Closed; };
    Control->OnRestoreInstance = [this](TvrWinFormInstanceControl*) { ++Restored; };
    Control->StartSearch();
  }
  bool Allowed() const { return Control->IsAllowedInstance(); }
};

// Leaves a socket file behind as a copy that died without cleaning up would.
void PlantDeadEndpoint(const fs::path& path) {
  fs::create_directories(path.parent_path());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
}

TEST(InstanceControl, SecondCopyIsRefusedAndTheFirstIsRestored) {
  ScratchDir runtime;
  const fs::path dead = runtime.Path() / Utf16ToUtf8(kId) / "31337-0.sock";
  PlantDeadEndpoint(dead);

  Copy first(runtime);
  EXPECT_TRUE(first.Allowed());  // the dead copy's endpoint does not count
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_EQ(fs::status(runtime.Path() / Utf16ToUtf8(kId)).permissions(), fs::perms::owner_all);

  Copy second(runtime);
  EXPECT_FALSE(second.Allowed());
  EXPECT_EQ(second.Closed, 1);
  EXPECT_EQ(first.Closed, 0);
  QCoreApplication::processEvents();  // requests reach the first copy through its event queue
  EXPECT_EQ(first.Restored, 1);
  EXPECT_EQ(second.Restored, 0);

  // The refused copy left no endpoint behind: a third one meets only the first.
  int found = 0;
  TvrWinFormInstanceControl third(nullptr, kId, false, runtime.Slashed());
  third.OnFoundInstances = [&](TvrWinFormInstanceControl*, const TvrDynStringArray& others, bool& allowed) {
    found = int(others.size());
    allowed = true;  // overruled by the handler; nobody is asked to restore
  };
  third.StartSearch();
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(third.IsAllowedInstance());
  QCoreApplication::processEvents();
  EXPECT_EQ(first.Restored, 1);
}

TEST(InstanceControl, LimitAndSamePathDecideTogether) {
  const struct {
    Integer max;
    bool allowSamePath;
    std::vector<String> running;  // program paths of the copies already running
    String own;
    bool allowed;
  } cases[] = {
      {1, false, {}, u"/a", true},
      {1, true, {u"/a"}, u"/b", false},
      {2, true, {u"/a"}, u"/a", true},
      {2, false, {u"/a"}, u"/a", false},
      {2, false, {u"/a"}, u"/b", true},
      {2, true, {u"/a", u"/b"}, u"/c", false},
      {0, true, {u"/a", u"/b", u"/c"}, u"/d", true},
      {0, false, {u"/a", u"/b"}, u"/b", false},
      {-5, false, {u"/a"}, u"/b", true},  // negative means no limit
  };
  for (const auto& c : cases) {
    ScratchDir runtime;
    std::vector<std::unique_ptr<Copy>> running;
    for (const String& path : c.running) running.push_back(std::make_unique<Copy>(runtime, 0, true, path));
    Copy starting(runtime, c.max, c.allowSamePath, c.own);
    EXPECT_EQ(starting.Allowed(), c.allowed) << "max " << c.max << ", " << running.size() << " running";
    EXPECT_EQ(starting.Closed, c.allowed ? 0 : 1);
    QCoreApplication::processEvents();
    for (const auto& r : running) EXPECT_EQ(r->Restored, c.allowed ? 0 : 1);
  }
  TvrWinFormInstanceControl control(nullptr, kId, false, u"/nonexistent/");
  control.SetMaxInstancesAllowed(-5);
  EXPECT_EQ(control.MaxInstancesAllowed(), 0);
}

TEST(InstanceControl, WithoutHandlersTheFirstIsShownAndTheSecondEndsTheLoop) {
  ScratchDir runtime;
  QMainWindow mainWindow;
  mainWindow.setWindowState(Qt::WindowMinimized);  // hidden and minimised, as in the tray
  TvrWinFormInstanceControl first(nullptr, kId, true, runtime.Slashed());
  ASSERT_TRUE(first.IsAllowedInstance());
  ASSERT_FALSE(mainWindow.isVisible());

  TvrWinFormInstanceControl second(nullptr, kId, true, runtime.Slashed());
  EXPECT_FALSE(second.IsAllowedInstance());
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_FALSE(mainWindow.isMinimized());

  // The refused copy's event loop ends as soon as it runs, also after a box ran a loop of its own.
  QEventLoop box;
  QTimer::singleShot(60, &box, [&box] { box.exit(5); });
  EXPECT_EQ(box.exec(), 5);
  QObject guard;
  QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QApplication::exec(), 0);
}

TEST(InstanceControl, UnusableRuntimeFolderLeavesTheCopyAlone) {
  ScratchDir runtime;
  ScratchDir::Write(runtime / u"file", "");
  for (const String& id : {kId, String(u"../escape"), String()}) {
    TvrWinFormInstanceControl control(nullptr, id, true, runtime / u"file/");
    EXPECT_TRUE(control.IsAllowedInstance());
  }
  TvrWinFormInstanceControl badName(nullptr, u"../escape", true, runtime.Slashed());
  EXPECT_TRUE(badName.IsAllowedInstance());
  EXPECT_FALSE(fs::exists(runtime.Path().parent_path() / "escape"));
}

TEST(InstanceControl, InstallLockIsHeldUntilReleased) {
  ScratchDir runtime;
  ASSERT_TRUE(InstallMutex_Acquire(kId, runtime.Slashed()));
  EXPECT_TRUE(InstallMutex_Held());
  TLockFile installer;
  const String lockPath = runtime / (kId + u".install.lock");
  EXPECT_FALSE(installer.Acquire(lockPath, 0));  // an installer sees the program running
  InstallMutex_Release();
  ASSERT_TRUE(installer.Acquire(lockPath, 0));
  EXPECT_FALSE(InstallMutex_Acquire(kId, runtime.Slashed()));  // another copy keeps it
  EXPECT_FALSE(InstallMutex_Held());
  EXPECT_FALSE(InstallMutex_Acquire(u"a/b", runtime.Slashed()));
}

}  // namespace
}  // namespace hv
