/*
 * Declares the composite that owns one assistant each for the application's direction, actions,
 * menus and standard controls. It holds them through unique pointers and hands out references to
 * them. A caller can swap one for another through the setters. Bind is shared with derived
 * composites, which add their own assistants the same way.
 */
#pragma once
// The composite with the assistants for the application, actions, menus and standard controls.

#include "gui/language/UvrSysLanActions.h"
#include "gui/language/UvrSysLanApplication.h"
#include "gui/language/UvrSysLanControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLanMenus.h"

#include <memory>

namespace hv {

class TvrlgLanguageCompositeAll : public TvrlgLanguageComposite {
 public:
  TvrlgLanguageCompositeAll();
  ~TvrlgLanguageCompositeAll() override;

  TvrlgLanguageAssistantApplication& Application() const { return *FApplication; }
  TvrlgLanguageAssistantActions& Actions() const { return *FActions; }
  TvrlgLanguageAssistantMenus& Menus() const { return *FMenus; }
  TvrlgLanguageAssistantControls& Controls() const { return *FControls; }
  // A replacement assistant is bound to the composite's controller.
  void SetApplication(std::unique_ptr<TvrlgLanguageAssistantApplication> AValue);
  void SetActions(std::unique_ptr<TvrlgLanguageAssistantActions> AValue);
  void SetMenus(std::unique_ptr<TvrlgLanguageAssistantMenus> AValue);
  void SetControls(std::unique_ptr<TvrlgLanguageAssistantControls> AValue);

 protected:
  // Binding before the move means a stored assistant always has Core() as its controller. A null
  // value is ignored, so a field stays filled once it has been filled.
  template <class T>
  void Bind(std::unique_ptr<T>& AField, std::unique_ptr<T> AValue) {
    if (!AValue) return;
    AValue->SetController(&Core());
    AField = std::move(AValue);
  }

 private:
  std::unique_ptr<TvrlgLanguageAssistantApplication> FApplication;
  std::unique_ptr<TvrlgLanguageAssistantActions> FActions;
  std::unique_ptr<TvrlgLanguageAssistantMenus> FMenus;
  std::unique_ptr<TvrlgLanguageAssistantControls> FControls;
};

}  // namespace hv
