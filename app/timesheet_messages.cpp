#include "app/timesheet_messages.h"

#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace hv {

void TimeSheetMsgShow(const String& AText, TMsgDlgType AKind) {
  // The box is a window of its own, and closing it need not make the sheet's window active again:
  // the keys typed next belong to the window that ran the command, at the control that had them.
  const QPointer<QWidget> active = QApplication::activeWindow();
  MessageDlgTrans(AText, AKind, mbsOK, 0);
  if (active && active->isVisible()) active->activateWindow();
}

}  // namespace hv
