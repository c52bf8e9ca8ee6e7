/*
 * Declares the composite that extends TvrlgLanguageCompositeAll with assistants for the
 * framework's own controls and grids. They are bound and replaced through the inherited Bind.
 */
#pragma once
// The composite the program creates: every assistant, the framework's own controls and grids too.

#include "gui/language/UvrSysLanCom.h"
#include "gui/language/UvrSysLanControlsVR.h"
#include "gui/language/UvrSysLanGridsVR.h"

namespace hv {

class TvrlgLanguageCompositeAllEx : public TvrlgLanguageCompositeAll {
 public:
  TvrlgLanguageCompositeAllEx();
  ~TvrlgLanguageCompositeAllEx() override;

  TvrlgLanguageAssistantControlsVR& ControlsVR() const { return *FControlsVR; }
  TvrlgLanguageAssistantGridsVR& GridsVR() const { return *FGridsVR; }
  // As with the base setters, a null value keeps the current assistant.
  void SetControlsVR(std::unique_ptr<TvrlgLanguageAssistantControlsVR> AValue) { Bind(FControlsVR, std::move(AValue)); }
  void SetGridsVR(std::unique_ptr<TvrlgLanguageAssistantGridsVR> AValue) { Bind(FGridsVR, std::move(AValue)); }

 private:
  // Filled by the constructor. The accessors above dereference these without a check.
  std::unique_ptr<TvrlgLanguageAssistantControlsVR> FControlsVR;
  std::unique_ptr<TvrlgLanguageAssistantGridsVR> FGridsVR;
};

}  // namespace hv
