/*
 * Saves and loads menu texts by walking a menu tree depth first. The Menu entry points only
 * forward to the Subs walk. The Subs walk hands each sub-item of AObj to the single-item save or
 * load and, with AContinueSubs, descends into that item before it moves on to the next sibling.
 * The single-item calls drop null items and items that Handled rejects. They store or fetch the
 * remaining items under the menus prefix plus the caller's section.
 */
#include "gui/language/UvrSysLanMenus.h"

namespace hv {
namespace {

constexpr const Char* kPrefix = u"____Menus";

bool Handled(const TMenuItem& AItem, bool AIgnoreIfAssocAction) {
  // A true AIgnoreIfAssocAction can only add items, namely lines that carry an action. It never
  // drops an item that is not a line.
  return !AItem.IsLine() || (AIgnoreIfAssocAction && AItem.Action());
}

}  // namespace

// A menu's top items are its root's sub-items.
void TvrlgLanguageAssistantMenus::Save_Trans_Menu(const String& ATransID, const String& ASection,
                                                  const TMenuItem* AObj, bool AContinueSubs,
                                                  bool AIgnoreIfAssocAction) {
  Save_Trans_MenuItem_Subs(ATransID, ASection, AObj, AContinueSubs, AIgnoreIfAssocAction);
}

void TvrlgLanguageAssistantMenus::Load_Trans_Menu(const String& ATransID, const String& ASection, TMenuItem* AObj,
                                                  bool AContinueSubs, bool AIgnoreIfAssocAction) {
  Load_Trans_MenuItem_Subs(ATransID, ASection, AObj, AContinueSubs, AIgnoreIfAssocAction);
}

void TvrlgLanguageAssistantMenus::Save_Trans_MenuItem(const String& ATransID, const String& ASection,
                                                      const TMenuItem* AObj, bool AIgnoreIfAssocAction) {
  // A null item returns quietly, so the Subs walk can pass each child without checking it first.
  if (!AObj || !Handled(*AObj, AIgnoreIfAssocAction)) return;
  SaveCaptionHintShortCut(ATransID, kPrefix + ASection, *AObj);
}

void TvrlgLanguageAssistantMenus::Load_Trans_MenuItem(const String& ATransID, const String& ASection,
                                                      TMenuItem* AObj, bool AIgnoreIfAssocAction) {
  if (!AObj || !Handled(*AObj, AIgnoreIfAssocAction)) return;
  LoadCaptionHintShortCut(ATransID, kPrefix + ASection, *AObj);
}

void TvrlgLanguageAssistantMenus::Save_Trans_MenuItem_Subs(const String& ATransID, const String& ASection,
                                                           const TMenuItem* AObj, bool AContinueSubs,
                                                           bool AIgnoreIfAssocAction) {
  if (!AObj) return;
  for (Integer i = 0; i < AObj->Count(); ++i) {
    Save_Trans_MenuItem(ATransID, ASection, AObj->Items(i), AIgnoreIfAssocAction);
    // A parent is saved before its children, and its children before its next sibling. For a root
    // with items A (holding A1) and B, the order is A, A1, B.
    if (AContinueSubs) Save_Trans_MenuItem_Subs(ATransID, ASection, AObj->Items(i), true, AIgnoreIfAssocAction);
  }
}

void TvrlgLanguageAssistantMenus::Load_Trans_MenuItem_Subs(const String& ATransID, const String& ASection,
                                                           TMenuItem* AObj, bool AContinueSubs,
                                                           bool AIgnoreIfAssocAction) {
  if (!AObj) return;
  for (Integer i = 0; i < AObj->Count(); ++i) {
    Load_Trans_MenuItem(ATransID, ASection, AObj->Items(i), AIgnoreIfAssocAction);
    // The order is the same as in the save walk, so the keys are read in the order they were
    // written.
    if (AContinueSubs) Load_Trans_MenuItem_Subs(ATransID, ASection, AObj->Items(i), true, AIgnoreIfAssocAction);
  }
}

}  // namespace hv
