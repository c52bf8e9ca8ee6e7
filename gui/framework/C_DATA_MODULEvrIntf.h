#pragma once
// What a window of the framework needs from the application module. The form bases reach the
// module only through this interface (ModuleGlobal), so windows and module are built and tested
// apart: tests give the windows a fake module.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>

namespace hv {

class TvrFormGenericStruct;
class TvrlgLanguageController;

enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

// The base of every window's creation data. A window reads its own kind back with
// TvrFormGenericStruct::InitData<T>(), which answers nullptr for data of another kind.
struct TvrFormInitData {
  virtual ~TvrFormInitData() = default;
};
// The creation data of a window that needs none.
struct TvrFormEmpty_InitData : TvrFormInitData {};

class IvrDataModuleGenericStruct {
 public:
  virtual ~IvrDataModuleGenericStruct() = default;

  // The creation data of the window being built; nullptr when none.
  virtual TvrFormInitData* FormCreateInitData() const = 0;
  // The translation controller; nullptr before the module has one.
  virtual TvrlgLanguageController* LanguageController() const = 0;
  // The maker's web root with a trailing "/".
  virtual String GetRootURL_Slashed() const = 0;
  // wsMinimized after the application was minimised, wsNormal after it was restored.
  virtual TWindowState ApplicationWindowState() const = 0;
  virtual void ApplicationEventsMinimize() = 0;
  virtual void ApplicationEventsRestore() = 0;
  // The main window announces itself while it is built.
  virtual void AssignFormFront(TvrFormGenericStruct* AForm) = 0;

  // Called by every window that is being freed, in this order.
  virtual void TrySaveFormStates(TvrFormGenericStruct* AForm) = 0;
  virtual void TrySaveMiscGUI(TvrFormGenericStruct* AForm) = 0;
  virtual void FormBeingFreed(TvrFormGenericStruct* AForm) = 0;
};

}  // namespace hv
