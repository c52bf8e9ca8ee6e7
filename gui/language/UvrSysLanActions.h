#pragma once
// Action texts in the translation files: Name + ".Caption", ".Hint" and ".ShortCut" in section
// "StrsGui____Actions" + section.

#include "gui/language/UvrSysLanCore.h"
#include "platform/ui/Action.h"

namespace hv {

class TvrlgLanguageAssistantActions : public TvrlgLanguageAssistant {
 public:
  void Save_Trans_ActionList(const String& ATransID, const String& ASection, const TActionList* AObj);
  void Load_Trans_ActionList(const String& ATransID, const String& ASection, TActionList* AObj);
  void Save_Trans_Action(const String& ATransID, const String& ASection, const TAction* AObj);
  // A shortcut text that reads as no combination removes the shortcut.
  void Load_Trans_Action(const String& ATransID, const String& ASection, TAction* AObj);
};

}  // namespace hv
