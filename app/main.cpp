// The program: the application object, the module (whose creation runs the start-up), the event
// loop unless start-up ended the program, then the main window and the module in this order.

#include "app/shared_module.h"
#include "gui/framework/C_FORMvrGenericStruct.h"
#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
  hv::TApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  int code = 0;
  {
    hv::TModuleShared module;
    code = hv::Application_Run();
    hv::FreeForm(module.Form(hv::kFormFront));
  }
  return code;
}
