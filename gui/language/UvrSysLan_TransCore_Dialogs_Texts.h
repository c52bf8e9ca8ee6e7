#pragma once
// The questions of find and replace, registered as English texts with the "__curly" template.
// Before asking, the caller sets the variables "dynDialogFindText", "dynDialogReplaceText" and
// "dynDialogReplaceCount" (AddTemplateVar with AEditIfExists) and looks the text up.

#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/RtlTypes.h"

namespace hv {

inline constexpr const Char* kTransSect_DialogsTexts = u"__MixedText__Dialogs__Texts__RS";

void SetNativeTexts_DialogsTexts(TvrlgLanguageController* AController, const String& ATransID);
// The translation file given to the last registration; empty before it.
const String& TransID_DialogsTexts();

}  // namespace hv
