#pragma once
// The one box the messages and questions of the time-sheet commands are shown in; their texts are
// program texts (app/program_texts.h).

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/MessageBox.h"

namespace hv {

// Shows the text in the program's message box with an OK button.
void TimeSheetMsgShow(const String& AText, TMsgDlgType AKind);
// Asks the question with Yes and No; true only for Yes (Escape and closing the box are No).
bool TimeSheetMsgAsk(const String& AText);

}  // namespace hv
