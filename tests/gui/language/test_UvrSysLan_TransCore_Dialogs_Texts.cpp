/*
 * Checks that the dialog prompt texts substitute each template variable once: text brought in by a
 * value is not expanded again, so search texts that look like variables stand as typed.
 */
#include "gui/language/UvrSysLan_TransCore_Dialogs_Texts.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(TransCoreDialogsTexts, PromptsTakeTheSearchTextsLiterally) {
  TvrlgLanguageController c;
  SetNativeTexts_DialogsTexts(&c, u"UTF8_general.ini");
  EXPECT_EQ(TransID_DialogsTexts(), u"UTF8_general.ini");
  // The texts a user searches for may look like variables; they stand as typed.
  c.AddTemplateVar(u"dynDialogFindText", u"{dynDialogReplaceText}", nullptr, true);
  c.AddTemplateVar(u"dynDialogReplaceText", u"{dynDialogReplaceCount}", nullptr, true);
  c.AddTemplateVar(u"dynDialogReplaceCount", u"3", nullptr, true);
  // Reads from the dialog texts section under the translation ID the registration returned, with
  // an empty default.
  auto text = [&](const Char* AKey) {
    return c.Get_TransResStr(TransID_DialogsTexts(), kTransSect_DialogsTexts, AKey, u"", false);
  };
  EXPECT_EQ(text(u"DialogFindTextContinueTop"),
            u"\"{dynDialogReplaceText}\" not found. Restart search from top?");
  EXPECT_EQ(text(u"DialogFindTextContinueBottom"),
            u"\"{dynDialogReplaceText}\" not found. Restart search from bottom?");
  EXPECT_EQ(text(u"DialogReplaceTextContinue"),
            u"Replace \"{dynDialogReplaceText}\" with \"{dynDialogReplaceCount}\"?");
  // Only the count has a plain value: its own place became 3, while the placeholders brought in by
  // the find and replace values stayed literal.
  EXPECT_EQ(text(u"DialogReplaceTextAllDone"),
            u"Replaced \"{dynDialogReplaceText}\" with \"{dynDialogReplaceCount}\" 3 places!");
}

}  // namespace
}  // namespace hv
