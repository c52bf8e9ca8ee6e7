/*
 * Tests the translated message boxes. It covers the standard captions and button texts registered
 * as native English under key-safe names, and the answers returned for a pressed button, Escape
 * and closing. It also covers a German file that overrides some texts while the rest fall back to
 * English, and the English texts that stay when translation fails or the controller is gone. The
 * fake message box scope records each box shown and replays queued answers in order, so each
 * MessageDlgTrans call consumes one answer.
 */
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace hv {
namespace {

constexpr const Char* kGeneral = u"UTF8_general.ini";

// Collects captions in the box's button order, so comparisons also check that order.
std::vector<String> Captions(const TMessageBox& ABox) {
  std::vector<String> captions;
  for (const auto& b : ABox.Buttons) captions.push_back(b.Caption);
  return captions;
}

class MessageDlgTransTest : public ::testing::Test {
 protected:
  void SetUp() override {
    C = std::make_unique<TvrlgLanguageController>();
    // The translation root lies in the scratch folder, so files a test writes under it are the
    // ones found.
    C->Config_WorkRoot(Dir.Slashed() + u"trans");
    C->Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
    // Registers the native English box texts that every test below relies on.
    SetNativeTexts_DialogsVcl(C.get(), kGeneral);
  }

  test::ScratchDir Dir;
  std::unique_ptr<TvrlgLanguageController> C;
  TFakeMessageBoxScope Boxes;
};

TEST_F(MessageDlgTransTest, RegistersTheBoxTextsUnderKeySafeNames) {
  // The en-us cache for the general file holds the registered texts; keys drop spaces and
  // ampersands and carry the __Value suffix, as "N&o to All" becoming NotoAll__Value shows.
  TMemIniFile& native = C->TranslationDoc(C->EnsureCacheTrans(u"en-us|UTF8_general.ini", lgotGet));
  TStringList keys;
  native.ReadSection(u"StrsRes__MixedText__Dialogs__VCL__RS", keys);
  EXPECT_EQ(
      keys.CommaText(),
      u"Warning__Value,Error__Value,Information__Value,Confirm__Value,Yes__Value,No__Value,OK__Value,"
      u"Cancel__Value,Abort__Value,Retry__Value,Ignore__Value,All__Value,NotoAll__Value,YestoAll__Value,"
      u"Help__Value");
  // Stored in the escaped form of translation values.
  EXPECT_EQ(native.ReadString(u"StrsRes__MixedText__Dialogs__VCL__RS", u"NotoAll__Value", u""),
            u"N&amp;o to All");
}

TEST_F(MessageDlgTransTest, EnglishBoxesAnswerTheButtonPressed) {
  // Answers are consumed one per box in queue order: No, Escape, closing the box, then All.
  Boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  Boxes.Fake().Queue(TMessageBoxAnswer::PressEscape());
  Boxes.Fake().Queue(TMessageBoxAnswer::CloseBox());
  Boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbAll));
  EXPECT_EQ(MessageDlgTrans(u"Save changes?", mtConfirmation, mbsYesNoCancel, 0), mrNo);
  // Escape on a Yes/No box yields No because No is that box's escape button, as the check on the
  // second box confirms.
  EXPECT_EQ(MessageDlgTrans(u"Delete?", mtError, mbsYesNo, 0), mrNo);
  // Closing an OK-only box without pressing a button yields Cancel.
  EXPECT_EQ(MessageDlgTrans(u"Done", mtInformation, mbsOK, 0), mrCancel);
  EXPECT_EQ(MessageDlgTrans(u"Replace?", mtConfirmation, mbsYesNoCancelAll, 0), mrAll);
  const auto& shown = Boxes.Fake().Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].Caption, u"Confirm");
  EXPECT_EQ(shown[0].Text, u"Save changes?");
  EXPECT_EQ(Captions(shown[0]), (std::vector<String>{u"&Yes", u"&No", u"Cancel"}));
  EXPECT_EQ(shown[1].Caption, u"Error");
  EXPECT_EQ(shown[1].Buttons[shown[1].EscapeButton].Kind, mbNo);
}

TEST_F(MessageDlgTransTest, GermanCaptionAndButtonsWithEnglishFallback) {
  test::ScratchDir::Write(Dir / u"trans/de/UTF8_general.ini",
                          "\xEF\xBB\xBF[StrsRes__MixedText__Dialogs__VCL__RS]\r\n"
                          "Confirm__Value=Best\xC3\xA4tigen\r\n"
                          "YestoAll__Value=&Ja, alle\r\n");
  // German is chosen only after the file exists; it holds just Confirm and YestoAll, so Yes, No
  // and "No to All" keep their English captions.
  C->Config_Language_Primary(u"de", false);
  Boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYesToAll));
  EXPECT_EQ(MessageDlgTrans(u"Seite speichern?", mtConfirmation, mbsYesNoNoToAllYesToAll, 0), mrYesToAll);
  const TMessageBox& box = Boxes.Fake().Shown().at(0);
  EXPECT_EQ(box.Caption, u"Best\u00E4tigen");
  EXPECT_EQ(Captions(box), (std::vector<String>{u"&Yes", u"&No", u"N&o to All", u"&Ja, alle"}));
  // Yes stays the default button although the answer pressed was YesToAll.
  EXPECT_EQ(box.Buttons[box.DefaultButton].Kind, mbYes);
}

TEST_F(MessageDlgTransTest, FailedTranslationsKeepTheEnglishTexts) {
  C->Config_Language_Primary(u"de", false);
  C->Config_WorkRules(lgrThrowExceptIfNoTransAtAll);
  // With the rule to throw when nothing translates, CreateMessageBoxTrans still yields the English
  // caption and button texts.
  C->ResetCacheFull();  // nothing to translate with: every lookup raises
  TMessageBox box = CreateMessageBoxTrans(u"?", mtWarning, mbsOKCancel, 0);
  EXPECT_EQ(box.Caption, u"Warning");
  EXPECT_EQ(Captions(box), (std::vector<String>{u"OK", u"Cancel"}));
}

TEST_F(MessageDlgTransTest, BoxesOutliveTheirController) {
  // Under the empty-strings rule the live controller empties the caption; once the controller is
  // destroyed, boxes fall back to the English texts.
  C->Config_WorkRules(lgrAlwaysReturnEmptyStrs);
  EXPECT_EQ(CreateMessageBoxTrans(u"?", mtError, mbsOK, 0).Caption, u"");
  C.reset();
  TMessageBox box = CreateMessageBoxTrans(u"?", mtError, mbsOK, 0);
  EXPECT_EQ(box.Caption, u"Error");
  EXPECT_EQ(Captions(box), std::vector<String>{u"OK"});
}

}  // namespace
}  // namespace hv
