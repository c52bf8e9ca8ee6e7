/*
 * Registers and loads the translatable texts of two framework controls: a radio group's title,
 * hint and every item, and a status bar's default hint. Each Save_ method hands the control's
 * current texts to SaveText as the native ones. The matching Load_ method reads them back through
 * LoadText under the same keys, and keeps the current text wherever no translation exists.
 */
#include "gui/language/UvrSysLanControlsVR.h"

#include "gui/language/UvrSysLanControls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/QtText.h"

namespace hv {
namespace {

// Put in front of every caller section, so these texts form their own section family; the
// controller then adds its control-text prefix in front of this one.
constexpr const Char* kPrefix = u"____ControlsVR";

String Name(const QObject& AObj) { return FromQ(AObj.objectName()); }

// Example: with ItemsIDs {"Yes", ""} and three items, indexes 0, 1 and 2 give "Name.Columns[Yes]",
// "Name.Columns[1]" and "Name.Columns[2]".
String ItemKey(const TvrRadioGroup& AObj, Integer AIndex) {
  const TStringList& ids = AObj.ItemsIDs();
  const String id = AIndex < ids.Count() ? ids[AIndex] : String();
  return Name(AObj) + u".Columns[" + (id.empty() ? IntToStr(AIndex) : id) + u"]";
}

}  // namespace

void TvrlgLanguageAssistantControlsVR::Save_Trans_RadioGroup(const String& ATransID, const String& ASection,
                                                             const TvrRadioGroup* AObj) {
  if (!AObj) return;
  const String section = kPrefix + ASection;
  SaveText(ATransID, section, Name(*AObj) + u".Caption", FromQ(AObj->title()));
  SaveText(ATransID, section, Name(*AObj) + u".Hint", Control_Hint(*AObj));
  for (Integer i = 0; i < AObj->ItemCount(); ++i) SaveText(ATransID, section, ItemKey(*AObj, i), AObj->Item(i));
}

void TvrlgLanguageAssistantControlsVR::Load_Trans_RadioGroup(const String& ATransID, const String& ASection,
                                                             TvrRadioGroup* AObj) {
  if (!AObj) return;
  const String section = kPrefix + ASection;
  AObj->setTitle(ToQ(LoadText(ATransID, section, Name(*AObj) + u".Caption", FromQ(AObj->title()))));
  Control_SetHint(*AObj, LoadText(ATransID, section, Name(*AObj) + u".Hint", Control_Hint(*AObj)));
  // Each item is read with its current text as the default, so an item missing from the file keeps
  // that text.
  for (Integer i = 0; i < AObj->ItemCount(); ++i)
    AObj->SetItem(i, LoadText(ATransID, section, ItemKey(*AObj, i), AObj->Item(i)));
}

void TvrlgLanguageAssistantControlsVR::Save_Trans_StatusBar_Lim(const String& ATransID, const String& ASection,
                                                                const TvrStatusBar* AObj) {
  if (AObj) SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".AutoHintDef", AObj->AutoHintDef());
}

void TvrlgLanguageAssistantControlsVR::Load_Trans_StatusBar_Lim(const String& ATransID, const String& ASection,
                                                                TvrStatusBar* AObj) {
  if (AObj)
    AObj->SetAutoHintDef(LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".AutoHintDef", AObj->AutoHintDef()));
}

}  // namespace hv
