#pragma once
// Texts of the framework's own controls, in section "StrsGui____ControlsVR" + section.

#include "gui/controls/UvrControls.h"
#include "gui/language/UvrSysLanCore.h"

namespace hv {

class TvrlgLanguageAssistantControlsVR : public TvrlgLanguageAssistant {
 public:
  // ".Caption", ".Hint" and ".Columns[ID]" for each item, ID being the item's entry in ItemsIDs
  // when that is there and not empty, else the item's index.
  void Save_Trans_RadioGroup(const String& ATransID, const String& ASection, const TvrRadioGroup* AObj);
  void Load_Trans_RadioGroup(const String& ATransID, const String& ASection, TvrRadioGroup* AObj);
  // ".AutoHintDef": the text the bar shows when no hint is active.
  void Save_Trans_StatusBar_Lim(const String& ATransID, const String& ASection, const TvrStatusBar* AObj);
  void Load_Trans_StatusBar_Lim(const String& ATransID, const String& ASection, TvrStatusBar* AObj);
};

}  // namespace hv
