#pragma once
// The one box the messages and questions of the time-sheet commands are shown in; their texts are
// program texts (app/program_texts.h).

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/MessageBox.h"

namespace hv {

// Shows the text in the program's message box with an OK button.
void TimeSheetMsgShow(const String& AText, TMsgDlgType AKind);
// Asks the question with Yes and No; true only for Yes. The questions guard against a change that
// is hard to take back (a period cut into a row per day, tasks dropped by a merge), so No is the
// button Enter presses, and Escape and closing the box are No too.
bool TimeSheetMsgAsk(const String& AText);

}  // namespace hv
