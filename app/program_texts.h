#pragma once
// The program's own user-visible texts as one table: each row names its translation file, section
// and key, holds the English text and says whether it is a template (variables in braces, such
// as "{dynDirFilePathName}"). The rows are registered once at start-up, so that a translation file
// made from what the program registers is complete, and looked up by key where they are shown,
// the English text being the fallback when no translation has the key.

#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/RtlTypes.h"

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace hv {

inline constexpr StringView kTransFileProgram = u"UTF8_program.ini";
inline constexpr StringView kTransFileGeneral = u"UTF8_general.ini";
inline constexpr StringView kTransSect_MessageFrontMain = u"__MessageText__FrontMain";
inline constexpr StringView kTransSect_MixedFrontMain = u"__MixedText__FrontMain";
// The template system of texts with variables in braces.
inline constexpr StringView kTemplateSysCurly = u"__curly";
// The variable of the texts that name a file.
inline constexpr StringView kPathVar = u"dynDirFilePathName";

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

// A row's text in the current language with the "dyn" variables AVars filled in; its English text
// when no controller is set up or none has the key.
String TransText(const TNativeText& AText, std::initializer_list<TvrlgTextVar> AVars = {});
// A text of a table of the caller's own (a dialog's help texts, the weekday names).
inline String TransText(StringView AFile, StringView ASection, StringView AKey, StringView AEnglish,
                        std::initializer_list<TvrlgTextVar> AVars = {}) {
  return TransText(TNativeText{AFile, ASection, AKey, AEnglish}, AVars);
}
// The row of AKey among ProgramNativeTexts; a key that is no row raises
// EvrValueOutOfValidRangeError (a fault of the caller, never of the user's data).
const TNativeText& ProgramNativeText(StringView AKey);
// The row of AKey in the current language with its "dyn" variables AVars filled in.
inline String ProgramText(StringView AKey, std::initializer_list<TvrlgTextVar> AVars = {}) {
  return TransText(ProgramNativeText(AKey), AVars);
}

// A name quoted for a message: on one line, and cut with an ellipsis to a length that fits one.
String QuotedInMessage(const String& AName);

// An item of a list a message names, and how many things it stands for ("field 3-7": five).
struct TListedItem {
  String Text;
  size_t Count = 1;
};
// The program text that follows the named items of a list with the count of the rest: its key,
// the variable that takes the named items and the one that takes the count.
struct TAndMoreText {
  StringView Key, ItemsVar, CountVar;
};
// The first ANamed items joined by ", ", then how many things the others stand for, counted with
// the locale's thousands separator; every item when naming one more would do.
String BoundedListText(const std::vector<TListedItem>& AItems, size_t ANamed, const TAndMoreText& AAndMore);

}  // namespace hv
