#pragma once
// The program's own user-visible texts as one table: each row names its translation file, section
// and key, holds the English text and says whether it is a template (variables in braces, such
// as "{dynDirFilePathName}"). The rows are registered once at start-up, so that a translation file
// made from what the program registers is complete, and looked up by key where they are shown,
// the English text being the fallback when no translation has the key.

#include "platform/rtl/RtlTypes.h"

#include <initializer_list>
#include <span>

namespace hv {

class TvrlgLanguageController;

inline constexpr StringView kTransFileProgram = u"UTF8_program.ini";
inline constexpr StringView kTransFileGeneral = u"UTF8_general.ini";
inline constexpr StringView kTransSect_MessageFrontMain = u"__MessageText__FrontMain";
inline constexpr StringView kTransSect_MixedFrontMain = u"__MixedText__FrontMain";
// The template system of texts with variables in braces.
inline constexpr StringView kTemplateSysCurly = u"__curly";

struct TNativeText {
  StringView File;
  StringView Section;
  StringView Key;
  StringView English;
  bool Template = false;
};

// The texts of the main window and its pages, all in "UTF8_program.ini".
std::span<const TNativeText> ProgramNativeTexts();
// Registers every row as the native (English) text of its file, section and key.
void RegisterNativeTexts(TvrlgLanguageController& AController, std::span<const TNativeText> ATexts);

// A row's text in the current language; its English text when no controller is set up or none has
// the key.
String TransText(const TNativeText& AText);
// A text of a table of the caller's own (a dialog's help texts, the weekday names).
inline String TransText(StringView AFile, StringView ASection, StringView AKey, StringView AEnglish) {
  return TransText(TNativeText{AFile, ASection, AKey, AEnglish});
}
// The row of AKey among ProgramNativeTexts; a key that is no row raises
// EvrValueOutOfValidRangeError (a fault of the caller, never of the user's data).
const TNativeText& ProgramNativeText(StringView AKey);
inline String ProgramText(StringView AKey) { return TransText(ProgramNativeText(AKey)); }

// A value for a "{name}" variable of a template text.
struct TTextVar {
  StringView Name;
  String Value;
};
// The template row of AKey with its variables filled in one pass, so that a value which itself
// looks like a variable (a task named "{x}") stays as it is.
String ProgramText(StringView AKey, std::initializer_list<TTextVar> AVars);

}  // namespace hv
