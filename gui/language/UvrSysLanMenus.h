#pragma once
// Menu texts in the translation files: Name + ".Caption", ".Hint" and ".ShortCut" in section
// "StrsGui____Menus" + section. Separator lines are left out unless linked to an action and
// AIgnoreIfAssocAction is set.

#include "gui/language/UvrSysLanCore.h"
#include "platform/ui/MenuItem.h"

namespace hv {

class TvrlgLanguageAssistantMenus : public TvrlgLanguageAssistant {
 public:
  // AObj is the menu's root: its top items, and with AContinueSubs everything below them.
  void Save_Trans_Menu(const String& ATransID, const String& ASection, const TMenuItem* AObj, bool AContinueSubs,
                       bool AIgnoreIfAssocAction);
  void Load_Trans_Menu(const String& ATransID, const String& ASection, TMenuItem* AObj, bool AContinueSubs,
                       bool AIgnoreIfAssocAction);
  void Save_Trans_MenuItem(const String& ATransID, const String& ASection, const TMenuItem* AObj,
                           bool AIgnoreIfAssocAction);
  void Load_Trans_MenuItem(const String& ATransID, const String& ASection, TMenuItem* AObj,
                           bool AIgnoreIfAssocAction);
  // AObj's sub-items, and with AContinueSubs theirs too.
  void Save_Trans_MenuItem_Subs(const String& ATransID, const String& ASection, const TMenuItem* AObj,
                                bool AContinueSubs, bool AIgnoreIfAssocAction);
  void Load_Trans_MenuItem_Subs(const String& ATransID, const String& ASection, TMenuItem* AObj,
                                bool AContinueSubs, bool AIgnoreIfAssocAction);
};

}  // namespace hv
