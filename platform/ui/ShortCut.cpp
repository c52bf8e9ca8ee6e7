/*
 * Converts between a Qt key code carrying modifier flags and its text in both directions. Named
 * keys come from a table, function keys are F1 to F24, and a printable ASCII key stands for
 * itself. Parsing trims blanks, strips modifier prefixes in any order and then reads exactly one
 * key name, comparing ASCII letters without regard to case.
 */
#include "platform/ui/ShortCut.h"

#include "platform/rtl/SysUtils.h"

#include <Qt>

#include <array>
#include <utility>

namespace hv {
namespace {

struct TKeyName {
  int Key;
  const Char* Name;
};

// Key_Return and Key_Enter are both named "Enter"; the lookup takes the first match, so text made
// from either reads back as Key_Return.
constexpr std::array<TKeyName, 16> kNamedKeys{{
    {Qt::Key_Backspace, u"BkSp"}, {Qt::Key_Tab, u"Tab"},    {Qt::Key_Return, u"Enter"},
    {Qt::Key_Escape, u"Esc"},     {Qt::Key_Space, u"Space"}, {Qt::Key_PageUp, u"PgUp"},
    {Qt::Key_PageDown, u"PgDn"},  {Qt::Key_End, u"End"},     {Qt::Key_Home, u"Home"},
    {Qt::Key_Left, u"Left"},      {Qt::Key_Up, u"Up"},       {Qt::Key_Right, u"Right"},
    {Qt::Key_Down, u"Down"},      {Qt::Key_Insert, u"Ins"},  {Qt::Key_Delete, u"Del"},
    {Qt::Key_Enter, u"Enter"},
}};

constexpr std::array<std::pair<int, const Char*>, 3> kModifiers{{
    {Qt::ShiftModifier, u"Shift+"},
    {Qt::ControlModifier, u"Ctrl+"},
    {Qt::AltModifier, u"Alt+"},
}};

// Only ASCII letters are folded; every other character passes unchanged.
Char AsciiUpper(Char c) { return c >= u'a' && c <= u'z' ? Char(c - 32) : c; }

bool SameAsciiText(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

String KeyName(int AKey) {
  for (const auto& k : kNamedKeys)
    if (k.Key == AKey) return k.Name;
  if (AKey >= Qt::Key_F1 && AKey <= Qt::Key_F24) return u"F" + IntToStr(Integer(AKey - Qt::Key_F1 + 1));
  // Letters, digits and punctuation: Qt's code is the character's own.
  if (AKey > 0x20 && AKey < 0x7F) return String(1, Char(AKey));
  return {};
}

int KeyFromName(StringView AName) {
  if (AName.empty()) return 0;
  // A single printable character is its own key code, upper-cased: "t" reads as the code of "T".
  if (AName.size() == 1 && AName[0] > 0x20 && AName[0] < 0x7F) return AsciiUpper(AName[0]);
  for (const auto& k : kNamedKeys)
    if (SameAsciiText(AName, k.Name)) return k.Key;
  // F followed by digits only. The loop gives up once the number passes 24, so it cannot overflow,
  // and a leading zero is refused ("F0" and "F05" give 0).
  if (AName.size() >= 2 && AsciiUpper(AName[0]) == u'F') {
    int n = 0;
    for (size_t i = 1; i < AName.size(); ++i) {
      if (AName[i] < u'0' || AName[i] > u'9' || n > 24) return 0;
      n = n * 10 + (AName[i] - u'0');
    }
    if (AName[1] != u'0' && n >= 1 && n <= 24) return Qt::Key_F1 + n - 1;
  }
  return 0;
}

}  // namespace

String ShortCutToText(TShortCut AShortCut) {
  // Only the key part, with the modifier bits masked off, is named; a key with no name gives empty
  // text even when modifiers are set.
  const String name = KeyName(AShortCut & ~int(Qt::KeyboardModifierMask));
  if (name.empty()) return {};
  String text;
  for (const auto& [flag, prefix] : kModifiers)
    if (AShortCut & flag) text += prefix;
  return text + name;
}

TShortCut TextToShortCut(StringView AText) {
  while (!AText.empty() && AText.front() <= u' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() <= u' ') AText.remove_suffix(1);
  int modifiers = 0;
  // Passes are repeated until one finds no prefix, so the order does not matter: "alt+CTRL+x"
  // gives Ctrl and Alt with X.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [flag, prefix] : kModifiers) {
      const StringView p(prefix);
      // "Ctrl++" is the plus key with Ctrl: a prefix must leave a key behind it.
      if (AText.size() > p.size() && SameAsciiText(AText.substr(0, p.size()), p)) {
        modifiers |= flag;
        AText.remove_prefix(p.size());
        found = true;
      }
    }
  }
  const int key = KeyFromName(AText);
  // Modifiers alone, or an unknown key name, give 0 rather than a bare set of modifier flags.
  return key ? (key | modifiers) : 0;
}

}  // namespace hv
