/*
 * Translates the standard message box through a language controller that SetNativeTexts_DialogsVcl
 * binds, and registers the box's English type and button captions. The binding lives in a static
 * and holds the raw controller pointer together with a weak token taken from the controller. This
 * lets CreateMessageBoxTrans tell a destroyed controller from a live one before it touches the
 * pointer. MessageDlgTrans builds its box through CreateMessageBoxTrans, applies the optional
 * default button, and then shows the box.
 */
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include <exception>
#include <memory>

namespace hv {

namespace {

// The controller the box translates through; the token tells whether it still exists.
struct TDialogsBinding {
  TvrlgLanguageController* Controller = nullptr;
  std::weak_ptr<void> Alive;
  String TransID;
};

TDialogsBinding& Binding() {
  static TDialogsBinding binding;
  return binding;
}

}  // namespace

void SetNativeTexts_DialogsVcl(TvrlgLanguageController* AController, const String& ATransID) {
  if (!AController) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return;
  }
  // Each call replaces the whole previous binding. The registrations below use the same file that
  // later lookups will use.
  Binding() = {AController, AController->AliveToken(), ATransID};
  for (TMsgDlgType t : {mtWarning, mtError, mtInformation, mtConfirmation}) {
    String text = MsgDlgTypeCaption(t);
    AController->Set_TransResStr_Native(ATransID, kTransSect_DialogsVcl,
                                        TvrlgLanguageController::MakeKeySafe(text), text, String());
  }
  for (int b = 0; b < kMsgDlgBtnCount; ++b) {
    String text = MsgDlgButtonCaption(TMsgDlgBtn(b));
    AController->Set_TransResStr_Native(ATransID, kTransSect_DialogsVcl,
                                        TvrlgLanguageController::MakeKeySafe(text), text, String());
  }
}

TMessageBox CreateMessageBoxTrans(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                                  Integer AHelpCtx) {
  TMessageBox box = CreateMessageBox(AMsg, ADlgType, AButtons, AHelpCtx);
  const TDialogsBinding& binding = Binding();
  // The token is checked before the pointer is dereferenced, so the code never follows a pointer
  // to a controller that has already been destroyed.
  if (!binding.Controller || binding.Alive.expired()) return box;
  TvrlgLanguageController& c = *binding.Controller;
  if (!box.Caption.empty()) {
    try {
      box.Caption = c.Get_TransResStr(binding.TransID, kTransSect_DialogsVcl, box.Caption, String(), false);
    } catch (const std::exception&) {
      Debug_Checkpoint();
    }
  }
  for (TMessageBoxButton& b : box.Buttons) {
    try {
      b.Caption = c.Get_TransResStr(binding.TransID, kTransSect_DialogsVcl,
                                    TvrlgLanguageController::MakeKeySafe(b.Caption), b.Caption, true);
    } catch (const std::exception&) {
      Debug_Checkpoint();
    }
  }
  return box;
}

Integer MessageDlgTrans(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, Integer AHelpCtx,
                        std::optional<TMsgDlgBtn> ADefaultButton) {
  TMessageBox box = CreateMessageBoxTrans(AMsg, ADlgType, AButtons, AHelpCtx);
  if (ADefaultButton) MessageBox_SetDefaultButton(box, *ADefaultButton);
  return MessageBoxPresenter().Show(box);
}

}  // namespace hv
