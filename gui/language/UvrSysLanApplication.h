#pragma once
// The application's reading direction in the translation files: a right-to-left language file
// carries "Application.BiDiMode" = "RightToLeft" in its section "StrsGui____Application" + section.

#include "gui/language/UvrSysLanCore.h"

namespace hv {

class TvrlgLanguageAssistantApplication : public TvrlgLanguageAssistant {
 public:
  void Save_Trans_BiDiMode(const String& ATransID, const String& ASection);
  // "RightToLeft", "RightToLeftNoAlign" and "RightToLeftReadingOnly" lay the application out from
  // right to left; any other text, an empty one included, from left to right.
  void Load_Trans_BiDiMode(const String& ATransID, const String& ASection);
};

}  // namespace hv
