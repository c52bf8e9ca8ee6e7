/*
 * Gives the main window its title, icon and module registration, and brings it back from minimised
 * or hidden. OwnCreatePost runs the base's font and minimum-size step first, then announces the
 * window to the module; the title joins product, version and the translated word for "Update".
 */
#include "gui/framework/C_FORMvrFrontBase.h"

#include "gui/framework/C_SHAREDvrGenericStruct.h"

#include <QApplication>

namespace hv {

namespace {

// The number after "#" in every title; it is not translated.
constexpr StringView kUpdateNumber = u"4";

}  // namespace

// With AUpdateWord "Update" the result ends in " - Update #4".
String FrontBase_WindowTitle(const String& AUpdateWord) {
  return String(ProgramTitleConst) + u" " + String(ProgramVersionConst) + u" - " + AUpdateWord + u" #" +
         String(kUpdateNumber);
}

TvrFormFrontBase::TvrFormFrontBase(const QString& AName) : TvrFormGenericStructEx(AName) {}

TvrFormFrontBase::~TvrFormFrontBase() = default;

void TvrFormFrontBase::OwnCreatePost() {
  TvrFormGenericStructEx::OwnCreatePost();
  setWindowIcon(QApplication::windowIcon());
  DataModule()->AssignFormFront(this);
  if (!IsMainForm()) {
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
  }
}

void TvrFormFrontBase::UpdateWindowTitle() {
  const String update = Module_SharedMixedText(DataModule(), u"Update", u"Update");
  setWindowTitle(QString::fromStdU16String(FrontBase_WindowTitle(update)));
}

void TvrFormFrontBase::TaskAndTray_BringBack(bool AHideInTask) {
  IvrDataModuleGenericStruct* module = DataModule();
  // Only when the module reports the application minimised are the other visible minimised
  // top-level windows restored and the module told, before this window itself is handled.
  if (module && module->ApplicationWindowState() == wsMinimized) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    module->ApplicationEventsRestore();
  }
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (!isVisible()) show();
}

}  // namespace hv
