/*
 * Stands in for the application's data module so a window can be built without the real one. The
 * constructor installs the object as ModuleGlobal, and the getters answer from public fields that
 * the test sets. The minimise and restore hooks only change State, and the save and free hooks
 * append their names to Calls. The destructor clears ModuleGlobal only while it still points at
 * this object, so a module installed later is not unhooked.
 */
#pragma once
// A fake application module for the window tests, and a window that records its hooks.

#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"

#include <string>
#include <vector>

namespace hv::test {

class TFakeModule : public IvrDataModuleGenericStruct {
 public:
  TFakeModule() { ModuleGlobal = this; }
  ~TFakeModule() override {
    if (ModuleGlobal == this) ModuleGlobal = nullptr;
  }

  TvrFormInitData* FormCreateInitData() const override { return InitData; }
  TvrlgLanguageController* LanguageController() const override { return Controller; }
  String GetRootURL_Slashed() const override { return u"https://www.vantrel.com/"; }
  TWindowState ApplicationWindowState() const override { return State; }
  void ApplicationEventsMinimize() override { State = wsMinimized; }
  void ApplicationEventsRestore() override { State = wsNormal; }
  void AssignFormFront(TvrFormGenericStruct* AForm) override { Front = AForm; }
  void TrySaveFormStates(TvrFormGenericStruct* AForm) override { Calls.push_back("TrySaveFormStates"); }
  void TrySaveMiscGUI(TvrFormGenericStruct* AForm) override { Calls.push_back("TrySaveMiscGUI"); }
  void FormBeingFreed(TvrFormGenericStruct* AForm) override { Calls.push_back("FormBeingFreed"); }

  TvrFormInitData* InitData = nullptr;
  TvrlgLanguageController* Controller = nullptr;
  TWindowState State = wsNormal;
  TvrFormGenericStruct* Front = nullptr;
  // Hook names in call order; which form was passed is not recorded.
  std::vector<std::string> Calls;
};

}  // namespace hv::test
