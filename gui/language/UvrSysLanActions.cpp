/*
 * Stores and restores the caption, hint and shortcut of actions, one by one or for a whole action
 * list. Each action is handed to the assistant base's SaveCaptionHintShortCut or
 * LoadCaptionHintShortCut, under the section "____Actions" followed by ASection. A null list or
 * action is skipped.
 */
#include "gui/language/UvrSysLanActions.h"

namespace hv {
namespace {

constexpr const Char* kPrefix = u"____Actions";

}  // namespace

void TvrlgLanguageAssistantActions::Save_Trans_ActionList(const String& ATransID, const String& ASection,
                                                          const TActionList* AObj) {
  if (!AObj) return;
  // Actions are visited by index from 0 to Count() - 1, each through Save_Trans_Action.
  for (Integer i = 0; i < AObj->Count(); ++i) Save_Trans_Action(ATransID, ASection, AObj->Actions(i));
}

void TvrlgLanguageAssistantActions::Load_Trans_ActionList(const String& ATransID, const String& ASection,
                                                          TActionList* AObj) {
  if (!AObj) return;
  for (Integer i = 0; i < AObj->Count(); ++i) Load_Trans_Action(ATransID, ASection, AObj->Actions(i));
}

void TvrlgLanguageAssistantActions::Save_Trans_Action(const String& ATransID, const String& ASection,
                                                      const TAction* AObj) {
  if (!AObj) return;
  SaveCaptionHintShortCut(ATransID, kPrefix + ASection, *AObj);
}

void TvrlgLanguageAssistantActions::Load_Trans_Action(const String& ATransID, const String& ASection, TAction* AObj) {
  if (!AObj) return;
  LoadCaptionHintShortCut(ATransID, kPrefix + ASection, *AObj);
}

}  // namespace hv
