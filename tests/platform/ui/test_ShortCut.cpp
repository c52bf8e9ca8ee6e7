/*
 * Tests that TextToShortCut reads shortcut texts in any modifier order, letter case or surrounding
 * blanks. It also checks that ShortCutToText writes them back in one form, and that texts it
 * cannot read give 0.
 */
#include "platform/ui/ShortCut.h"

#include <Qt>

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(ShortCut, TextsReadInAnyOrderAndCaseAndWrittenInOneForm) {
  struct Case {
    const char* label;
    const Char* read;
    int shortcut;
    const Char* written;
  } cases[] = {
      {"upper, as stored in options", u"SHIFT+CTRL+T", (Qt::SHIFT | Qt::CTRL | Qt::Key_T).toCombined(),
       u"Shift+Ctrl+T"},
      {"modifiers in another order", u"ctrl+Shift+t", (Qt::SHIFT | Qt::CTRL | Qt::Key_T).toCombined(),
       u"Shift+Ctrl+T"},
      {"named key", u"Ctrl+Del", (Qt::CTRL | Qt::Key_Delete).toCombined(), u"Ctrl+Del"},
      {"function key", u"alt+f12", (Qt::ALT | Qt::Key_F12).toCombined(), u"Alt+F12"},
      {"plus key", u"Ctrl++", (Qt::CTRL | Qt::Key_Plus).toCombined(), u"Ctrl++"},
      {"surrounding blanks", u"  Ctrl+S ", (Qt::CTRL | Qt::Key_S).toCombined(), u"Ctrl+S"},
      {"empty", u"", 0, u""},
      {"modifiers only", u"Ctrl+", 0, u""},
      {"unknown key", u"Ctrl+Banana", 0, u""},
      {"no such function key", u"F25", 0, u""},
      {"leading zero", u"F01", 0, u""},
  };
  // Every case round-trips, so an unreadable text's 0 must also write back as an empty string.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextToShortCut(c.read), c.shortcut);
    // Writing puts Shift before Ctrl and capitalises names, whatever order or case was read.
    EXPECT_EQ(ShortCutToText(c.shortcut), String(c.written));
  }
}

}  // namespace
}  // namespace hv
