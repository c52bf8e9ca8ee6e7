#include "gui/framework/CvrWinFormInstanceControl.h"

#include "base/UvrSysExceptions.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

namespace hv {

namespace {

// The identifier becomes a file name: one plain path component and nothing else.
bool IsSafeName(const String& AName) {
  if (AName.empty() || AName == u"." || AName == u"..") return false;
  for (Char c : AName)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-' ||
          c == u'_' || c == u'.'))
      return false;
  return true;
}

String RuntimeFolderOrDefault(const String& AFolder) {
  String folder = AFolder.empty() ? DefaultInstanceRuntimeFolder() : AFolder;
  if (folder.back() != u'/') folder += u'/';
  return folder;
}

// The program's main window: the one the application knows as such, else its first main-window
// widget.
QWidget* MainWindow() {
  if (QWidget* main = Application_MainForm()) return main;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

void BringApplicationToFront() {
  QWidget* w = QApplication::activeWindow();
  if (!w) w = MainWindow();
  if (!w || !w->isVisible()) return;
  w->raise();
  w->activateWindow();
}

// Ends the application's event loop once it runs. A refused copy decides while start-up is still
// on its way to the loop, where a plain quit would be lost, and a box shown meanwhile runs a loop
// of its own that a quit does not end: so the request is repeated until the application quits.
void QuitWhenEventLoopRuns() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  auto* timer = new QTimer(app);
  QObject::connect(timer, &QTimer::timeout, app, [] { QCoreApplication::quit(); });
  QObject::connect(app, &QCoreApplication::aboutToQuit, timer, &QObject::deleteLater);
  timer->start(20);
}

TLockFile& InstallLock() {
  static TLockFile lock;
  return lock;
}

}  // namespace

TvrWinFormInstanceControl::TvrWinFormInstanceControl(QObject* AOwner, const String& ACaption, bool ASearchNow,
                                                     const String& ARuntimeFolder)
    : QObject(AOwner), FCaption(ACaption), FRuntimeFolder(RuntimeFolderOrDefault(ARuntimeFolder)) {
  if (ASearchNow) StartSearch();
}

TvrWinFormInstanceControl::~TvrWinFormInstanceControl() {
  // Stops the listener before the object it reports to goes.
  FEndpoint.reset();
}

void TvrWinFormInstanceControl::SetExePathName(const String& AValue) {
  FExePathName = AValue;
  if (FEndpoint) FEndpoint->SetExePath(AValue);
}

bool TvrWinFormInstanceControl::PrepareEndpoint() {
  if (FEndpoint) return true;
  if (!IsSafeName(FCaption)) {
    Debug_ReportError(EvrParamWrong::StaticClass());
    return false;
  }
  const String folder = FRuntimeFolder + FCaption + u"/";
  if (!PreparePrivateFolder(FRuntimeFolder) || !PreparePrivateFolder(folder)) return false;
  FEndpoint = std::make_unique<TInstanceEndpoint>(folder);
  return true;
}

void TvrWinFormInstanceControl::Register() {
  if (!FEndpoint || FEndpoint->Listening()) return;
  FEndpoint->SetExePath(FExePathName);
  // The listener thread only passes the request on; it is handled on this object's thread.
  FEndpoint->Listen([this](TInstanceRequest ARequest) {
    QMetaObject::invokeMethod(
        this, [this, ARequest] { HandleRequest(ARequest); }, Qt::QueuedConnection);
  });
}

void TvrWinFormInstanceControl::StartSearch() {
  const bool haveEndpoint = PrepareEndpoint();
  // Searching and registering under the lock: two copies started together see each other. When
  // the lock cannot be had in time the search goes on without it, leaving dead endpoints alone.
  const bool locked = haveEndpoint && FEndpoint->LockRegistration(FRequestTimeoutMs);
  if (haveEndpoint) {
    const TvrDynStringArray others = FEndpoint->FindOthers(locked);
    const Integer count = Integer(others.size()) + 1;
    for (const String& other : others) {
      FFoundInstancesArray.push_back(other);
      if (!FAllowSameExePathInstance && FIsAllowedInstance &&
          SendInstanceRequest(other, TInstanceRequest::SameExePath, FExePathName, FRequestTimeoutMs) ==
              TInstanceReply::Yes)
        FIsAllowedInstance = false;
    }
    if (FIsAllowedInstance && FMaxInstancesAllowed != 0 && FMaxInstancesAllowed < count)
      FIsAllowedInstance = false;
  }
  if (OnIsAllowedInstance) OnIsAllowedInstance(this, FIsAllowedInstance);
  // A copy that is about to end is no copy for those that come after it.
  if (FIsAllowedInstance || !FTryCloseIfNonLegalInstance) Register();
  if (locked) FEndpoint->UnlockRegistration();

  if (!FFoundInstancesArray.empty()) {
    if (OnFoundInstances) {
      OnFoundInstances(this, FFoundInstancesArray, FIsAllowedInstance);
    } else if (!FIsAllowedInstance) {
      for (const String& other : FFoundInstancesArray)
        SendInstanceRequest(other, TInstanceRequest::Restore, {}, FRequestTimeoutMs);
    }
  }
  FFoundInstancesArray.clear();

  if (!FIsAllowedInstance && FTryCloseIfNonLegalInstance) {
    if (FEndpoint) FEndpoint->Close();
    if (OnCloseInstance)
      OnCloseInstance(this);
    else
      CloseThisInstance();
  } else {
    Register();  // allowed only after all by OnFoundInstances
  }
}

void TvrWinFormInstanceControl::HandleRequest(TInstanceRequest ARequest) {
  if (ARequest == TInstanceRequest::BringToFront) {
    BringApplicationToFront();
  } else if (ARequest == TInstanceRequest::Restore) {
    if (OnRestoreInstance)
      OnRestoreInstance(this);
    else
      RestoreApplication();
  }
}

void TvrWinFormInstanceControl::RestoreApplication() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  if (QWidget* main = MainWindow()) {
    if (main->isMinimized()) main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    if (!main->isVisible()) main->show();
  }
  BringApplicationToFront();
}

void TvrWinFormInstanceControl::CloseThisInstance() {
  QuitWhenEventLoopRuns();
  QCoreApplication::processEvents();
}

bool InstallMutex_Acquire(const String& AName, const String& ARuntimeFolder) {
  InstallMutex_Release();
  if (!IsSafeName(AName)) {
    Debug_ReportError(EvrParamWrong::StaticClass());
    return false;
  }
  const String folder = RuntimeFolderOrDefault(ARuntimeFolder);
  if (!PreparePrivateFolder(folder)) return false;
  return InstallLock().Acquire(folder + AName + u".install.lock", 0);
}

void InstallMutex_Release() { InstallLock().Release(); }

bool InstallMutex_Held() { return InstallLock().Held(); }

}  // namespace hv
