#pragma once
// Key combinations and their texts in the program's own form: modifiers "Shift+", "Ctrl+", "Alt+"
// in this order, then the key's name ("Shift+Ctrl+T", "Ctrl+F5", "Del"). Qt's own key-sequence
// text follows the locale and is never used for stored or translated shortcuts.

#include "platform/rtl/RtlTypes.h"

namespace hv {

// A Qt key code with its modifier flags, as QKeyCombination::toCombined gives it; 0 is no shortcut.
using TShortCut = int;

// Empty for 0 and for keys that have no name here.
String ShortCutToText(TShortCut AShortCut);
// Reads the modifiers in any order and letter case, then one key name (any letter case); 0 for an
// empty or unreadable text and for modifiers without a key.
TShortCut TextToShortCut(StringView AText);

}  // namespace hv
