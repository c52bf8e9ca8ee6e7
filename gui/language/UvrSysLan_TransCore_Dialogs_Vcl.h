#pragma once
// The program's one message box, with its caption and buttons translated, and the registration
// of the box's English texts.

#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/MessageBox.h"

#include <optional>

namespace hv {

inline constexpr const Char* kTransSect_DialogsVcl = u"__MixedText__Dialogs__VCL__RS";

// Binds the message box to the controller and translation file and registers the four type
// captions and the eleven button captions (keys: the texts made key-safe). Until it is called,
// boxes are shown untranslated; the binding ends when the controller is destroyed.
void SetNativeTexts_DialogsVcl(TvrlgLanguageController* AController, const String& ATransID);

// The box MessageDlgTrans shows: the standard box with its caption and button captions
// translated through the binding. A text whose translation fails stays as it is.
TMessageBox CreateMessageBoxTrans(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                                  Integer AHelpCtx);

// Shows AMsg (already translated by the caller) modally through the message-box service and
// answers the modal result of the button pressed: 1 OK, 2 Cancel (also when the box is closed by
// its frame), 6 Yes, 7 No, 12 All, 13 No to all, 14 Yes to all. ADefaultButton, when given and
// among the buttons, is the one Enter presses instead of the box's usual one.
Integer MessageDlgTrans(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, Integer AHelpCtx,
                        std::optional<TMsgDlgBtn> ADefaultButton = std::nullopt);

}  // namespace hv
