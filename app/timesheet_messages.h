#pragma once
// The messages of the time-sheet commands: their texts by key in the program's translation file,
// with the English texts as the fallback, and the one box they are shown in.

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/MessageBox.h"

namespace hv {

// The translated text of a message key of the time-sheet commands; the English text when no
// translation is loaded.
String TimeSheetMsgText(StringView AKey);
// Shows the text in the program's message box with an OK button.
void TimeSheetMsgShow(const String& AText, TMsgDlgType AKind);

}  // namespace hv
