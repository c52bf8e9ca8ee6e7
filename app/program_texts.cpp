#include "app/program_texts.h"

#include "gui/language/UvrSysLanCore.h"

namespace hv {

String TransText(StringView ATransID, StringView ASection, StringView AKey, StringView ANative) {
  const String native(ANative);
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return native;
  try {
    String text = controller->Get_TransResStr(String(ATransID), String(ASection), String(AKey), native, true);
    return text.empty() ? native : text;
  } catch (const Exception&) {
    return native;
  }
}

}  // namespace hv
