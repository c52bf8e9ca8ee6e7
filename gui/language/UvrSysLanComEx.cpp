/*
 * Adds the framework's control and grid assistants after the base constructor has bound the four
 * standard ones.
 */
#include "gui/language/UvrSysLanComEx.h"

namespace hv {

TvrlgLanguageCompositeAllEx::TvrlgLanguageCompositeAllEx() {
  Bind(FControlsVR, std::make_unique<TvrlgLanguageAssistantControlsVR>());
  Bind(FGridsVR, std::make_unique<TvrlgLanguageAssistantGridsVR>());
}

TvrlgLanguageCompositeAllEx::~TvrlgLanguageCompositeAllEx() = default;

}  // namespace hv
