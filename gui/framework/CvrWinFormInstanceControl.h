#pragma once
// One copy of the program at a time. A starting copy looks for the running ones through their
// endpoints (InstanceEndpoint.h), may ask each whether it runs from the same program path, counts
// itself and the others against MaxInstancesAllowed, and when refused asks the running copies to
// restore themselves and ends before any window is built. Besides, the install lock tells an
// installer that the program is running.

#include "base/UvrSysDeclars.h"
#include "platform/os/InstanceEndpoint.h"
#include "platform/rtl/RtlTypes.h"

#include <QObject>

#include <functional>
#include <memory>

namespace hv {

class TvrWinFormInstanceControl;

// The endpoints of the other running copies.
using TvrFoundInstancesEvent = std::function<void(
    TvrWinFormInstanceControl* Sender, const TvrDynStringArray& FoundInstancesArray, bool& InstanceAllowed)>;
using TvrIsAllowedInstanceEvent = std::function<void(TvrWinFormInstanceControl* Sender, bool& Allowed)>;
using TvrInstanceControlEvent = std::function<void(TvrWinFormInstanceControl* Sender)>;

class TvrWinFormInstanceControl : public QObject {
  Q_OBJECT

 public:
  // ACaption is the application identifier; it names the endpoint folder below ARuntimeFolder
  // (slashed; empty: DefaultInstanceRuntimeFolder()). With ASearchNow the decision is taken here.
  TvrWinFormInstanceControl(QObject* AOwner, const String& ACaption, bool ASearchNow,
                            const String& ARuntimeFolder = {});
  ~TvrWinFormInstanceControl() override;

  // Looks for the other copies, decides, registers this copy when it goes on running, tells the
  // others, and ends this copy when it is refused.
  void StartSearch();

  const String& Caption() const { return FCaption; }
  bool IsAllowedInstance() const { return FIsAllowedInstance; }

  bool AllowSameExePathInstance() const { return FAllowSameExePathInstance; }
  void SetAllowSameExePathInstance(bool AValue) { FAllowSameExePathInstance = AValue; }
  bool TryCloseIfNonLegalInstance() const { return FTryCloseIfNonLegalInstance; }
  void SetTryCloseIfNonLegalInstance(bool AValue) { FTryCloseIfNonLegalInstance = AValue; }
  const String& ExePathName() const { return FExePathName; }
  void SetExePathName(const String& AValue);
  // 0: no limit; negative values become 0.
  Integer MaxInstancesAllowed() const { return FMaxInstancesAllowed; }
  void SetMaxInstancesAllowed(Integer AValue) { FMaxInstancesAllowed = AValue < 0 ? 0 : AValue; }
  // The longest wait for any one answer of another copy.
  Integer RequestTimeoutMs() const { return FRequestTimeoutMs; }
  void SetRequestTimeoutMs(Integer AValue) { FRequestTimeoutMs = AValue < 0 ? 0 : AValue; }

  // Replaces the default restore request to the found copies.
  TvrFoundInstancesEvent OnFoundInstances;
  // May overrule the decision.
  TvrIsAllowedInstanceEvent OnIsAllowedInstance;
  // Replaces the default ending of a refused copy.
  TvrInstanceControlEvent OnCloseInstance;
  // Replaces the default restoring of this copy when another copy asks for it.
  TvrInstanceControlEvent OnRestoreInstance;

 private:
  // Opens the endpoint folder; false when there is none to be had (this copy then counts as the
  // only one).
  bool PrepareEndpoint();
  void Register();
  void HandleRequest(TInstanceRequest ARequest);
  void RestoreApplication();
  void CloseThisInstance();

  String FCaption;
  String FRuntimeFolder;
  std::unique_ptr<TInstanceEndpoint> FEndpoint;
  TvrDynStringArray FFoundInstancesArray;
  bool FAllowSameExePathInstance = false;
  bool FIsAllowedInstance = true;
  bool FTryCloseIfNonLegalInstance = true;
  String FExePathName;
  Integer FMaxInstancesAllowed = 1;
  Integer FRequestTimeoutMs = 3000;
};

// Takes the install lock named AName (the application identifier) in ARuntimeFolder (slashed;
// empty: DefaultInstanceRuntimeFolder()) and keeps it until the program ends or
// InstallMutex_Release. False, keeping nothing, when another copy holds it or it cannot be had.
bool InstallMutex_Acquire(const String& AName, const String& ARuntimeFolder = {});
void InstallMutex_Release();
bool InstallMutex_Held();

}  // namespace hv
