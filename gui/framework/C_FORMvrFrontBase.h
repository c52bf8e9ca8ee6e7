#pragma once
// The base of the main window: its title, its icon, the hook that configures its actions, and
// bringing it back from the task bar or the tray.

#include "gui/framework/C_FORMvrGenericStructEx.h"

namespace hv {

class TvrFormFrontBase : public TvrFormGenericStructEx {
  Q_OBJECT

 public:
  explicit TvrFormFrontBase(const QString& AName);
  ~TvrFormFrontBase() override;

  // Then the program's icon, the module's main-window variable, and for a front window that is
  // not the application's main window neither a minimise nor a close button.
  void OwnCreatePost() override;
  // "Hourvane Timesheets 2.3.3 - Update #4", "Update" translated.
  void UpdateWindowTitle() override;

  virtual void ConfigActionsGUI() {}

  // What the main window calls when it is activated, hidden and shown.
  virtual void TaskAndTray_FormActivateHandler() {}
  virtual void TaskAndTray_FormHideHandler() {}
  virtual void TaskAndTray_FormShowHandler() {}
  // Restores the application when it was minimised, then this window when it is minimised, and
  // shows it when it is hidden.
  void TaskAndTray_BringBack(bool AHideInTask);
  void TaskAndTray_BringDown(bool AHideInTask) {}
};

// The main window's title: product, version and update number.
String FrontBase_WindowTitle(const String& AUpdateWord);

}  // namespace hv
