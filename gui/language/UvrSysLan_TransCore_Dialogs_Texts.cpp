/*
 * Registers the English find and replace questions with a language controller and remembers which
 * translation file they went to. Each call registers the whole table again.
 */
#include "gui/language/UvrSysLan_TransCore_Dialogs_Texts.h"

namespace hv {

namespace {

String& StoredTransID() {
  // Being a function-local static, the string is built on first use rather than at program start.
  static String transID;
  return transID;
}

}  // namespace

const String& TransID_DialogsTexts() { return StoredTransID(); }

void SetNativeTexts_DialogsTexts(TvrlgLanguageController* AController, const String& ATransID) {
  // A null controller returns before the ID is stored, so the ID from the previous call stays in
  // place.
  if (!AController) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return;
  }
  StoredTransID() = ATransID;
  struct TText {
    const Char* Key;
    const Char* Text;
  };
  static const TText kTexts[] = {
      {u"DialogFindTextContinueTop", u"\"{dynDialogFindText}\" not found. Restart search from top?"},
      {u"DialogFindTextContinueBottom", u"\"{dynDialogFindText}\" not found. Restart search from bottom?"},
      {u"DialogReplaceTextContinue", u"Replace \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\"?"},
      {u"DialogReplaceTextAllDone",
       u"Replaced \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\" {dynDialogReplaceCount} places!"},
      // A count of one is said in the singular.
      {u"DialogReplaceTextOneDone",
       u"Replaced \"{dynDialogFindText}\" with \"{dynDialogReplaceText}\" {dynDialogReplaceCount} place!"},
  };
  for (const TText& t : kTexts)
    AController->Set_TransResStr_Native(ATransID, kTransSect_DialogsTexts, t.Key, t.Text, u"__curly");
}

}  // namespace hv
