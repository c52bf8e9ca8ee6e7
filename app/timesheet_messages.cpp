#include "app/timesheet_messages.h"

#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace hv {

namespace {

Integer ShowBox(const String& AText, TMsgDlgType AKind, TMsgDlgButtons AButtons,
                std::optional<TMsgDlgBtn> ADefaultButton = std::nullopt) {
  // The box is a window of its own, and closing it need not make the sheet's window active again:
  // the keys typed next belong to the window that ran the command, at the control that had them.
  const QPointer<QWidget> active = QApplication::activeWindow();
  const Integer answer = MessageDlgTrans(AText, AKind, AButtons, 0, ADefaultButton);
  if (active && active->isVisible()) active->activateWindow();
  return answer;
}

}  // namespace

void TimeSheetMsgShow(const String& AText, TMsgDlgType AKind) { ShowBox(AText, AKind, mbsOK); }

bool TimeSheetMsgAsk(const String& AText) { return ShowBox(AText, mtConfirmation, mbsYesNo, mbNo) == mrYes; }

}  // namespace hv
