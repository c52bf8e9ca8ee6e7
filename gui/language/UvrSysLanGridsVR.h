#pragma once
// Grid column captions in the translation files: the grid's name + ".Columns["NameID"]" in
// section "StrsGui____GridsVR" + section. After loading, the caller refreshes the header row
// (VRX_UpdateColCaptionsToCells).

#include "gui/controls/CvrStringGrid.h"
#include "gui/language/UvrSysLanCore.h"

namespace hv {

class TvrlgLanguageAssistantGridsVR : public TvrlgLanguageAssistant {
 public:
  void Save_Trans_Grid(const String& ATransID, const String& ASection, const TvrStringGrid* AObj);
  void Load_Trans_Grid(const String& ATransID, const String& ASection, TvrStringGrid* AObj);
};

}  // namespace hv
