#pragma once
// Looking up the program's user-visible texts by translation file, section and key, with the
// English text as the fallback when no translation controller is set up or none has the key.

#include "platform/rtl/RtlTypes.h"

namespace hv {

inline constexpr StringView kTransFileProgram = u"UTF8_program.ini";
inline constexpr StringView kTransFileGeneral = u"UTF8_general.ini";
inline constexpr StringView kTransSect_MessageFrontMain = u"__MessageText__FrontMain";
inline constexpr StringView kTransSect_MixedFrontMain = u"__MixedText__FrontMain";

String TransText(StringView ATransID, StringView ASection, StringView AKey, StringView ANative);
// A text of "UTF8_program.ini".
inline String ProgramText(StringView ASection, StringView AKey, StringView ANative) {
  return TransText(kTransFileProgram, ASection, AKey, ANative);
}

}  // namespace hv
