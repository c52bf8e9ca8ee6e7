/*
 * Creates and replaces the four assistants of TvrlgLanguageCompositeAll. Each one goes through
 * Bind, which ties it to the composite's controller before storing it.
 */
#include "gui/language/UvrSysLanCom.h"

namespace hv {

TvrlgLanguageCompositeAll::TvrlgLanguageCompositeAll() {
  // Every field is filled here, and the accessors rely on that because they dereference without a
  // check.
  Bind(FApplication, std::make_unique<TvrlgLanguageAssistantApplication>());
  Bind(FActions, std::make_unique<TvrlgLanguageAssistantActions>());
  Bind(FMenus, std::make_unique<TvrlgLanguageAssistantMenus>());
  Bind(FControls, std::make_unique<TvrlgLanguageAssistantControls>());
}

TvrlgLanguageCompositeAll::~TvrlgLanguageCompositeAll() = default;

// A null AValue leaves the current assistant in place. A non-null one replaces the old one, which
// is then destroyed.
void TvrlgLanguageCompositeAll::SetApplication(std::unique_ptr<TvrlgLanguageAssistantApplication> AValue) {
  Bind(FApplication, std::move(AValue));
}
void TvrlgLanguageCompositeAll::SetActions(std::unique_ptr<TvrlgLanguageAssistantActions> AValue) {
  Bind(FActions, std::move(AValue));
}
void TvrlgLanguageCompositeAll::SetMenus(std::unique_ptr<TvrlgLanguageAssistantMenus> AValue) {
  Bind(FMenus, std::move(AValue));
}
void TvrlgLanguageCompositeAll::SetControls(std::unique_ptr<TvrlgLanguageAssistantControls> AValue) {
  Bind(FControls, std::move(AValue));
}

}  // namespace hv
