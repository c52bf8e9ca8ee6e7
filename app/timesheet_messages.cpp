#include "app/timesheet_messages.h"

#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

namespace hv {

void TimeSheetMsgShow(const String& AText, TMsgDlgType AKind) { MessageDlgTrans(AText, AKind, mbsOK, 0); }

}  // namespace hv
