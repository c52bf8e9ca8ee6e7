/*
 * Tests the editing helpers behind the find, replace and edit commands. FindDialog_FindInText
 * searches a plain string. Edit_FindNext and Edit_Replace work on memos, rich edits and line edits
 * with the options of a find or replace dialog, and ask their questions through a callback. The
 * answers to those questions come, in order, from a queue on a fake message box. Further tests
 * cover a line edit tied to a slider, copying and deleting selected tree rows, edit commands
 * chosen by the kind of control, and action clients that are detached and later reattached.
 */
#include "gui/controls/UvrActions.h"

#include "gui/controls/CvrMemo.h"
#include "gui/controls/UvrRichEdit.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Texts.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PlainTextAccess.h"
#include "platform/ui/QtText.h"
#include "tests/platform/ui/CountingActionClient.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTextCursor>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace hv {
namespace {

// Positions are 1-based and 0 means no match. Going up, the result is the last match that ends at
// or before the bound: "ab" in "abab" with bound 4 gives 3 (ending at 4), while with bound 3 that
// match would run past the bound, so the answer is 1.
TEST(FindInText, DirectionCaseAndWholeWords) {
  struct Case {
    const char* Label;
    TvrFindOptions Options;
    String Find, Text;
    // Start is where the search begins going down, or the bound going up; Expected is 1-based, 0
    // for none.
    Integer Start, Expected;
  } cases[] = {
      {"down from the start", {true, false, false}, u"b", u"abab", 1, 2},
      {"down from a later start", {true, false, false}, u"b", u"abab", 3, 4},
      {"down past the last", {true, false, false}, u"b", u"abab", 5, 0},
      {"case ignored", {true, false, false}, u"OFFICE", u"home Office", 1, 6},
      {"case matched", {true, true, false}, u"OFFICE", u"home Office", 1, 0},
      {"up: last match ending within the bound", {false, false, false}, u"ab", u"abab", 4, 3},
      {"up: bound cuts the later match", {false, false, false}, u"ab", u"abab", 3, 1},
      {"whole word down skips inside words", {true, false, true}, u"a", u"banana a", 1, 8},
      {"whole word up stops at the standalone one", {false, false, true}, u"a", u"a banana", 8, 1},
      {"whole word up, none", {false, false, true}, u"a", u"banana", 6, 0},
      {"whole word: punctuation is part of the word", {true, false, true}, u"a", u"a, a", 1, 4},
      {"empty find text", {true, false, false}, u"", u"abc", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(FindDialog_FindInText(c.Options, c.Find, c.Text, c.Start), c.Expected);
  }
}

// Where a replace starts: the memo's text with the caret at its start going down or at its end
// going up, and the dialog's texts and options.
struct TReplaceStart {
  // Down also decides where the caret is put, so one flag sets both the dialog's direction and the
  // start of the search.
  String Text, Find, Replace;
  bool Down = true, WholeWord = false, MatchCase = false, ReplaceAll = false;
};

void StartReplace(TvrMemo& AMemo, TReplaceDialog& ADialog, const TReplaceStart& AStart) {
  AMemo.SetText(AStart.Text);
  // An empty selection at 0 going down, or at the end of the text going up, so the whole text lies
  // ahead of the search.
  PlainText_SetSel(AMemo, AStart.Down ? 0 : Integer(AStart.Text.size()), 0);
  ADialog.SetFindText(AStart.Find);
  ADialog.SetReplaceText(AStart.Replace);
  ADialog.SetDown(AStart.Down);
  ADialog.SetWholeWord(AStart.WholeWord);
  ADialog.SetMatchCase(AStart.MatchCase);
  ADialog.SetReplaceAll(AStart.ReplaceAll);
}

// The dialog texts registered on a default controller, and a fake message box.
class FindReplace : public ::testing::Test {
 protected:
  // The dialog texts are registered on a global default controller, so the messages the tests
  // compare come out in the English wording.
  void SetUp() override {
    FController.Config_ControllerAsGlobalDefault();
    SetNativeTexts_DialogsTexts(&FController, u"UTF8_general.ini");
    FParent.resize(300, 200);
  }

  // The fixture's fake box: answers queued here are used up by the boxes shown, in order, and
  // Shown keeps every box for the checks.
  TFakeMessageBoxPresenter& Boxes() { return FBoxes.Fake(); }
  std::vector<String> BoxTexts() {
    std::vector<String> out;
    for (const TMessageBox& b : Boxes().Shown()) out.push_back(b.Text);
    return out;
  }

  // FBoxes installs the fake for the fixture's lifetime; a test that opens its own
  // TFakeMessageBoxScope routes boxes there while it is alive, and the fixture's list stays as it
  // was.
  TvrlgLanguageController FController;
  TFakeMessageBoxScope FBoxes;
  QWidget FParent;
};

// The memo counts each CRLF as one unit, so in "one\ntwo\nthree two" the two matches start at 4
// and 14.
TEST_F(FindReplace, FindDownAsksToRestartFromTheTopAndSelectsTheMatch) {
  TvrMemo memo(&FParent);
  memo.SetText(u"one\r\ntwo\r\nthree two");
  TFindDialog dlg;
  dlg.SetFindText(u"two");
  bool found = false;
  PlainText_SetSel(memo, 4, 0);
  ASSERT_TRUE(Edit_FindNext(&memo, dlg, found, FindDialog_AskContinue));
  EXPECT_EQ(PlainText_SelStart(memo), 4);  // on the second line: one unit per line break
  EXPECT_EQ(PlainText_SelLength(memo), 3);
  ASSERT_TRUE(Edit_FindNext(&memo, dlg, found, FindDialog_AskContinue));
  EXPECT_EQ(PlainText_SelStart(memo), 14);

  // Nothing after the last match: No keeps the selection, Yes finds the first one from the top.
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbNo));
  // With No the search gives up: it returns false, clears found and leaves the last match
  // selected.
  EXPECT_FALSE(Edit_FindNext(&memo, dlg, found, FindDialog_AskContinue));
  EXPECT_FALSE(found);
  EXPECT_EQ(PlainText_SelStart(memo), 14);
  EXPECT_EQ(PlainText_SelLength(memo), 3);
  found = true;
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbYes));
  EXPECT_TRUE(Edit_FindNext(&memo, dlg, found, FindDialog_AskContinue));
  EXPECT_EQ(PlainText_SelStart(memo), 4);
  // Both questions (answered No, then Yes) carry the same text.
  EXPECT_EQ(BoxTexts(), (std::vector<String>(2, u"\"two\" not found. Restart search from top?")));
  EXPECT_EQ(memo.document()->isUndoAvailable(), false);  // the search never touched the text
}

// The text is 16 units long, so the search starts at the very end and goes up; only the standalone
// "a" at 0 is a whole word, since the others sit inside "banana" and "bandana".
TEST_F(FindReplace, WholeWordUpwardsAndTheBottomQuestion) {
  TvrRichEdit edit(&FParent);
  edit.SetText(u"a banana\r\nbandana");
  TFindDialog dlg;
  dlg.SetFindText(u"a");
  dlg.SetDown(false);
  dlg.SetWholeWord(true);
  bool found = false;
  PlainText_SetSel(edit, 16, 0);
  // Without an ask function, a search that finds a match shows no box.
  ASSERT_TRUE(Edit_FindNext(&edit, dlg, found));
  EXPECT_EQ(PlainText_SelStart(edit), 0);
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_FALSE(Edit_FindNext(&edit, dlg, found, FindDialog_AskContinue));
  EXPECT_EQ(BoxTexts(), (std::vector<String>{u"\"a\" not found. Restart search from bottom?"}));
}

// Matching ignores case and is not limited to whole words, so "concat" counts: 4 places. All
// answers the first question and the rest are replaced without asking; OK answers the report.
TEST_F(FindReplace, ReplaceAllAnswerReplacesEveryOccurrenceAndReportsTheCount) {
  TvrMemo memo(&FParent);
  memo.SetText(u"Cat cat\r\ncAT concat");
  TReplaceDialog dlg;
  dlg.SetFindText(u"cat");
  dlg.SetReplaceText(u"dog");
  PlainText_SetSel(memo, 0, 0);
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbAll));
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbOK));
  Edit_Replace(&memo, dlg, ReplaceDialog_AskReplace);
  EXPECT_EQ(memo.Text(), u"dog dog\r\ndog condog");
  EXPECT_EQ(BoxTexts(), (std::vector<String>{u"Replace \"cat\" with \"dog\"?",
                                             u"Replaced \"cat\" with \"dog\" 4 places!"}));
  memo.undo();  // the whole replacement is one step
  EXPECT_EQ(memo.Text(), u"Cat cat\r\ncAT concat");
}

// Replace All goes through the whole text wherever the caret stands, and says how many it
// replaced, none included; Replace alone still starts at the caret.
TEST_F(FindReplace, ReplaceAllCoversTheWholeTextWhereverTheCaretStandsAndTellsTheCount) {
  // "Hello" stands at offsets 0 and 13; the caret 24 is the end of the text.
  const String text = u"Hello world, Hello again";
  struct Case {
    const char* Label;
    Integer Caret;
    bool Down;
    std::vector<TMsgDlgBtn> Answers;  // to the questions, then to the report
    String Expected;
    String Report;
  } cases[] = {
      {"caret at the end, all asked", 24, true, {mbYes, mbYes, mbOK}, u"Bye world, Bye again", u"2 places"},
      {"caret at the end, All at once", 24, true, {mbAll, mbOK}, u"Bye world, Bye again", u"2 places"},
      {"caret between the matches, one skipped", 8, true, {mbNo, mbYes, mbOK}, u"Hello world, Bye again",
       u"1 place"},
      {"caret at the start, upwards", 0, false, {mbYes, mbAll, mbOK}, u"Bye world, Bye again", u"2 places"},
  };
  // The "caret between the matches" case shows where Replace All begins: with No and then Yes the
  // result is "Hello world, Bye again", so the first question was about the Hello at the start,
  // not the one after the caret.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    TFakeMessageBoxScope boxes;
    TvrMemo memo(&FParent);
    memo.SetText(text);
    PlainText_SetSel(memo, c.Caret, 0);
    TReplaceDialog dlg;
    dlg.SetFindText(u"Hello");
    dlg.SetReplaceText(u"Bye");
    dlg.SetDown(c.Down);
    dlg.SetReplaceAll(true);
    for (TMsgDlgBtn b : c.Answers) boxes.Fake().Queue(TMessageBoxAnswer::PressButton(b));
    Edit_Replace(&memo, dlg, ReplaceDialog_AskReplace);
    EXPECT_EQ(memo.Text(), c.Expected);
    // One box per queued answer, and the last of them is the report.
    ASSERT_EQ(boxes.Fake().Shown().size(), c.Answers.size());
    EXPECT_EQ(boxes.Fake().Shown().back().Text, u"Replaced \"Hello\" with \"Bye\" " + c.Report + u"!");
  }

  // Nothing to replace is said too; Replace alone looks no further than from the caret on.
  TvrMemo memo(&FParent);
  memo.SetText(text);
  PlainText_SetSel(memo, 24, 0);
  TReplaceDialog dlg;
  dlg.SetFindText(u"Hello");
  dlg.SetReplaceText(u"Bye");
  // Replace alone, with the caret at the end and going down, finds nothing ahead and shows no box
  // at all, not even a report.
  Edit_Replace(&memo, dlg, ReplaceDialog_AskReplace);
  EXPECT_EQ(memo.Text(), text);
  EXPECT_TRUE(Boxes().Shown().empty());
  dlg.SetFindText(u"Goodbye");
  dlg.SetReplaceAll(true);
  Boxes().Queue(TMessageBoxAnswer::PressButton(mbOK));
  Edit_Replace(&memo, dlg, ReplaceDialog_AskReplace);
  EXPECT_EQ(memo.Text(), text);
  EXPECT_EQ(BoxTexts(), (std::vector<String>{u"Replaced \"Goodbye\" with \"Bye\" 0 places!"}));
}

// All replaces the match it answers and every later one, with the dialog's options, and leaves
// what was answered No; the count, also after a Cancel, is of what was replaced, and is told as
// information.
TEST_F(FindReplace, AllReplacesFromTheMatchOnWithTheOptionsAndTheCountIsOfWhatWasReplaced) {
  // Report holds the expected final message, and is empty when no report box is expected.
  struct Case {
    const char* Label;
    String Text, Find, Replace;
    bool ReplaceAll, Down, WholeWord, MatchCase;
    std::vector<TMsgDlgBtn> Answers;  // to the questions
    String Expected;
    String Report;  // empty: none
  } cases[] = {
      {"No, then All", u"cat one, cat two, cat three", u"cat", u"dog", true, true, false, false,
       {mbNo, mbAll}, u"cat one, dog two, dog three", u"Replaced \"cat\" with \"dog\" 2 places!"},
      {"All keeps to whole words", u"on one, on", u"on", u"ON", false, true, true, false, {mbAll},
       u"ON one, ON", u"Replaced \"on\" with \"ON\" 2 places!"},
      {"All keeps to the case", u"cat Cat cat", u"cat", u"dog", false, true, false, true, {mbAll},
       u"dog Cat dog", u"Replaced \"cat\" with \"dog\" 2 places!"},
      {"upwards, the later ones lie before", u"a b a b a", u"a", u"x", true, false, false, false,
       {mbNo, mbAll}, u"x b x b a", u"Replaced \"a\" with \"x\" 2 places!"},
      {"Yes counted with All", u"a a a", u"a", u"x", true, true, false, false, {mbYes, mbNo, mbAll}, u"x a x",
       u"Replaced \"a\" with \"x\" 2 places!"},
      {"Cancel part-way", u"a a a", u"a", u"x", true, true, false, false, {mbYes, mbCancel}, u"x a a",
       u"Replaced \"a\" with \"x\" 1 place!"},
      {"Cancel before any", u"a a a", u"a", u"x", true, true, false, false, {mbNo, mbCancel}, u"a a a",
       u"Replaced \"a\" with \"x\" 0 places!"},
      {"Cancel at a single Replace tells nothing", u"a a", u"a", u"x", false, true, false, false, {mbCancel},
       u"a a", u""},
  };
  // Going up, "a b a b a" first asks about the last "a" (No), and All then replaces the two before
  // it. Under "Yes counted with All", the Yes and the All each add one replacement and the No
  // between them adds none: 2 places.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    TFakeMessageBoxScope boxes;
    TvrMemo memo(&FParent);
    TReplaceDialog dlg;
    StartReplace(memo, dlg, {c.Text, c.Find, c.Replace, c.Down, c.WholeWord, c.MatchCase, c.ReplaceAll});
    for (TMsgDlgBtn b : c.Answers) boxes.Fake().Queue(TMessageBoxAnswer::PressButton(b));
    Edit_Replace(&memo, dlg, ReplaceDialog_AskReplace);
    EXPECT_EQ(memo.Text(), c.Expected);
    const std::vector<TMessageBox>& shown = boxes.Fake().Shown();
    // The boxes shown are the questions plus one report, and the report appears only when one is
    // expected.
    ASSERT_EQ(shown.size(), c.Answers.size() + (c.Report.empty() ? 0 : 1));
    if (c.Report.empty()) continue;
    EXPECT_EQ(shown.back().Text, c.Report);
    EXPECT_EQ(shown.back().Kind, mtInformation);
    EXPECT_EQ(shown.back().Caption, u"Information");
  }
}

// Each search goes on behind the text just inserted. With "a" replaced by "aa", the second
// question is about the second original "a", so the result "aaaa" shows neither a second pass over
// new text nor an endless loop.
TEST_F(FindReplace, ReplacingGoesOnBehindTheInsertedTextAndNeverInsideIt) {
  struct Case {
    const char* Label;
    String Text, Find, Replace;
    bool Down;
    std::vector<TMsgDlgBtn> Answers;
    String Expected;
  } cases[] = {
      {"adjacent matches", u"aa", u"a", u"b", true, {mbYes, mbYes}, u"bb"},
      {"skip then replace", u"a a a", u"a", u"b", true, {mbNo, mbYes, mbCancel}, u"a b a"},
      {"replacement holding the find text, down", u"aa", u"a", u"aa", true, {mbYes, mbYes}, u"aaaa"},
      {"replacement holding the find text, up", u"xa a", u"a", u"ab", false, {mbYes, mbYes}, u"xab ab"},
      {"an empty replacement", u"abc", u"b", u"", true, {mbYes}, u"ac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    TvrMemo memo(&FParent);
    TReplaceDialog dlg;
    // All: go on until nothing is left.
    StartReplace(memo, dlg, {c.Text, c.Find, c.Replace, c.Down, false, false, true});
    for (TMsgDlgBtn b : c.Answers) Boxes().Queue(TMessageBoxAnswer::PressButton(b));
    // Wraps the standard question to count how often Edit_Replace asks; the count must equal the
    // number of queued answers.
    int asked = 0;
    Edit_Replace(&memo, dlg, [&](TReplaceDialog& d) {
      ++asked;
      return ReplaceDialog_AskReplace(d);
    });
    EXPECT_EQ(memo.Text(), c.Expected);
    EXPECT_EQ(asked, Integer(c.Answers.size()));
  }
  // The last case asked once, then told what it did.
  const std::vector<String> texts = BoxTexts();
  // The fixture's boxes pile up over every case, so the last two belong to the empty-replacement
  // case: one question, then a report of 1 place.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], u"Replace \"b\" with \"\"?");
  EXPECT_EQ(texts.back(), u"Replaced \"b\" with \"\" 1 place!");
}

TEST_F(FindReplace, ReplaceAllWithoutQuestionsSeesTheReplacedTextBesideTheNextMatch) {
  struct Case {
    const char* Label;
    String Text, Find, Replace;
    bool Down, WholeWord, MatchCase;
    String Expected;
  } cases[] = {
      {"every match, case ignored", u"Ab ab\r\naB", u"ab", u"c", true, false, false, u"c c\r\nc"},
      {"case matched", u"Ab ab aB", u"ab", u"c", true, false, true, u"Ab c aB"},
      {"longer replacement, up", u"ab ab ab", u"ab", u"xyz", false, false, false, u"xyz xyz xyz"},
      // The next match starts right where the replacement ends: the unit in front of it is the
      // replacement's last one, no longer the blank that stood there.
      {"whole word, down", u" b  b  ", u" b ", u"x", true, true, false, u"x b  "},
      {"whole word, up", u"  b  b ", u" b ", u"x", false, true, false, u"  b x"},
      {"whole word, empty replacement joins blanks", u" b  b  ", u" b ", u"", true, true, false, u" "},
      {"whole word at the very start", u"a a", u"a", u"bc", true, true, false, u"bc bc"},
  };
  // The empty replacement turns " b  b  " into " b  ", where " b " starts the text with nothing
  // before it, so it is a whole word again and goes too, leaving " ".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    TvrMemo memo(&FParent);
    TReplaceDialog dlg;
    StartReplace(memo, dlg, {c.Text, c.Find, c.Replace, c.Down, c.WholeWord, c.MatchCase, true});
    Edit_Replace(&memo, dlg);
    EXPECT_EQ(memo.Text(), c.Expected);
  }
  // Without an ask function Edit_Replace shows neither questions nor a report.
  EXPECT_TRUE(Boxes().Shown().empty());
}

// The first question inserts "zz " at the start of the text. The result "zz b b", after two
// questions, shows that the inserted text stayed whole and both "a"s were replaced in the text as
// it stood after the change.
TEST_F(FindReplace, ATextChangedWhileAskingIsSearchedAsItIsNow) {
  TvrMemo memo(&FParent);
  memo.SetText(u"a a");
  PlainText_SetSel(memo, 0, 0);
  TReplaceDialog dlg;
  dlg.SetFindText(u"a");
  dlg.SetReplaceText(u"b");
  dlg.SetReplaceAll(true);
  int asked = 0;
  Edit_Replace(&memo, dlg, [&](TReplaceDialog&) {
    if (++asked == 1) QTextCursor(memo.document()).insertText(QStringLiteral("zz "));
    return Integer(mrYes);
  });
  EXPECT_EQ(memo.Text(), u"zz b b");
  EXPECT_EQ(asked, 2);
}

// In a line edit, with no ask function, a plain replace changes only the first match after the
// caret, while Replace All changes all of them; neither shows a box.
TEST_F(FindReplace, ReplaceOncePerPassWithoutQuestionsInATextField) {
  QLineEdit line(&FParent);
  line.setText(QStringLiteral("x1 x2 x3"));
  line.setCursorPosition(0);
  TReplaceDialog dlg;
  dlg.SetFindText(u"x");
  dlg.SetReplaceText(u"y");
  Edit_Replace(&line, dlg);
  EXPECT_EQ(FromQ(line.text()), u"y1 x2 x3");
  dlg.SetReplaceAll(true);
  Edit_Replace(&line, dlg);
  EXPECT_EQ(FromQ(line.text()), u"y1 y2 y3");
  EXPECT_TRUE(Boxes().Shown().empty());
}

// EdtLinked_EditChanged cleans what was typed and moves the slider, with the slider's minimum
// standing in when there is no number or the number is too small. EdtLinked_CheckOnExit with
// clamping writes the minimum back when the text holds no usable number; "9x" gives 9 while typing
// but 5 on leaving.
TEST(LinkedEdits, EditAndTrackBarStayInStep) {
  QWidget parent;
  QLineEdit edit(&parent);
  QSlider track(&parent);
  track.setRange(5, 120);
  int trackSignals = 0;
  QObject::connect(&track, &QSlider::valueChanged, [&] { ++trackSignals; });
  // The text typed, the text and slider position after the change, and both again after leaving
  // the field.
  struct Case {
    String Typed;
    String AfterChange;
    Integer Position;
    String AfterExit;
    Integer PositionAfterExit;
  } cases[] = {
      {u"3", u"3", 5, u"5", 5},        {u"042", u"42", 42, u"42", 42}, {u"1205", u"120", 120, u"120", 120},
      {u" 77 ", u"77", 77, u"77", 77}, {u"", u"", 5, u"5", 5},         {u"00", u"0", 5, u"5", 5},
      {u"9x", u"9x", 9, u"5", 5},  // no number on leaving: the minimum
      {u"12\U0001F600", u"12", 12, u"12", 12},  // cut before a character outside the basic plane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToQ(c.Typed).toStdString());
    edit.setText(ToQ(c.Typed));
    EdtLinked_EditChanged(&edit, &track);
    EXPECT_EQ(FromQ(edit.text()), c.AfterChange);
    EXPECT_EQ(track.value(), c.Position);
    EdtLinked_CheckOnExit(&edit, &track, true);
    EXPECT_EQ(FromQ(edit.text()), c.AfterExit);
    EXPECT_EQ(track.value(), c.PositionAfterExit);
  }
  EXPECT_EQ(trackSignals, 0);  // written with its signals held back

  // Above the maximum without clamping: nothing changes.
  edit.setText(QStringLiteral("500"));
  // Without clamping a value above the maximum stays in the field on exit.
  EdtLinked_CheckOnExit(&edit, &track, false);
  EXPECT_EQ(FromQ(edit.text()), u"500");

  track.setValue(64);
  // The third argument names the control that changed: the slider as source writes its value into
  // the edit.
  EdtLinked_Sync(&edit, &track, &track);
  EXPECT_EQ(FromQ(edit.text()), u"64");
  edit.setText(QStringLiteral("abc"));
  // With the edit as source, a text that is no number is replaced by the slider's value; an empty
  // one sets both to the minimum, 5.
  EdtLinked_Sync(&edit, &track, &edit);
  EXPECT_EQ(FromQ(edit.text()), u"64");
  edit.setText(QStringLiteral(""));
  EdtLinked_Sync(&edit, &track, &edit);
  EXPECT_EQ(track.value(), 5);
  EXPECT_EQ(FromQ(edit.text()), u"5");
}

// EdtLinked_ReadNumber trims blanks and drops thousands separators. For integers it rounds half to
// even (2.5 gives 2, 3.5 gives 4) and writes the result back. For a float that cannot be read it
// returns the default and leaves the text, while an integer field gets the default written into
// it.
TEST(LinkedEdits, ReadNumberWritesBackTheCleanedText) {
  QLineEdit edit;
  struct Case {
    String Text;
    bool IsFloat;
    Extended Default, Value;
    String After;
  } cases[] = {
      {u" 12.5 ", true, 0, 12.5, u"12.5"},
      {u"12.", true, 0, 12, u"12."},  // a decimal point can be typed
      {u"1,234.5", true, 0, 1234.5, u"1234.5"},
      {u"", true, 7, 0, u""},
      {u"abc", true, 7, 7, u"abc"},
      {u"2.5", false, 0, 2, u"2"},
      {u"3.5", false, 0, 4, u"4"},
      {u"x", false, 9, 9, u"9"},
  };
  for (const Case& c : cases) {
    edit.setText(ToQ(c.Text));
    EXPECT_DOUBLE_EQ(EdtLinked_ReadNumber(&edit, c.IsFloat, c.Default), c.Value);
    EXPECT_EQ(FromQ(edit.text()), c.After);
  }
}

// Three two-column rows whose first cells carry blanks around the words, so the text output shows
// how blanks are treated; multi-selection lets several rows be picked.
QTreeWidget* MakeTree(QWidget* AParent) {
  auto* tree = new QTreeWidget(AParent);
  tree->setColumnCount(2);
  tree->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const char* row : {" first |1", "second|2", "third |3"}) {
    const QStringList parts = QString::fromLatin1(row).split(u'|');
    new QTreeWidgetItem(tree, parts);
  }
  return tree;
}

// Rows are selected in reverse order but come out in tree order. Once the view selects single
// items only the first column is taken, and deleting removes every selected row, leaving nothing
// selected.
TEST(ListView, SelectedItemsToTextAndDeletedFromTheLast) {
  QWidget parent;
  QTreeWidget* tree = MakeTree(&parent);
  tree->topLevelItem(2)->setSelected(true);
  tree->topLevelItem(0)->setSelected(true);
  EXPECT_EQ(ListView_SelectedToText(tree), u"first  1\r\nthird  3");
  tree->setSelectionBehavior(QAbstractItemView::SelectItems);
  EXPECT_EQ(ListView_SelectedToText(tree), u"first \r\nthird");

  EditCmd_Copy(&parent, tree);
  EXPECT_EQ(FromQ(QApplication::clipboard()->text()), u"first \r\nthird");
  EditCmd_Delete(&parent, tree);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(FromQ(tree->topLevelItem(0)->text(0)), u"second");
  EXPECT_EQ(ListView_SelectedToText(tree), u"");
}

// EditCmd_SelectAll answers the form it was given. The memo copy yields "one\ntwo", with a bare
// line feed where the memo holds CRLF, and a read-only memo ignores Delete.
TEST(EditCommands, ActByTheKindOfControl) {
  QWidget form;
  QLineEdit line(&form);
  line.setText(QStringLiteral("hello world"));
  EXPECT_EQ(EditCmd_SelectAll(&form, &line), &form);
  EXPECT_EQ(line.selectedText(), QStringLiteral("hello world"));
  line.setSelection(5, 6);
  EditCmd_Delete(&form, &line);
  EXPECT_EQ(line.text(), QStringLiteral("hello"));
  EditCmd_Undo(&form, &line);
  EXPECT_EQ(line.text(), QStringLiteral("hello world"));

  QComboBox combo(&form);
  combo.setEditable(true);
  combo.setEditText(QStringLiteral("abc"));
  combo.lineEdit()->setCursorPosition(1);
  EditCmd_SelectAll(&form, &combo);  // a combo box's text is not selected whole
  EXPECT_FALSE(combo.lineEdit()->hasSelectedText());
  combo.lineEdit()->setSelection(0, 1);
  EditCmd_Cut(&form, &combo);
  EXPECT_EQ(combo.currentText(), QStringLiteral("bc"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a"));
  EditCmd_Paste(&form, combo.lineEdit());
  EXPECT_EQ(combo.currentText(), QStringLiteral("abc"));

  TvrMemo memo(&form);
  memo.SetText(u"one\r\ntwo");
  EditCmd_SelectAll(&form, &memo);
  EditCmd_Copy(&form, &memo);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
  memo.setReadOnly(true);
  EditCmd_Delete(&form, &memo);
  EXPECT_EQ(memo.Text(), u"one\r\ntwo");

  // Read-only fields keep their text whatever command reaches them (a copy still works).
  QLineEdit fixed(&form);
  fixed.setText(QStringLiteral("abc"));
  fixed.setText(QStringLiteral("fixed"));  // something to undo
  fixed.setReadOnly(true);
  TvrMemo fixedMemo(&form);
  fixedMemo.SetText(u"memo");
  fixedMemo.textCursor().insertText(QStringLiteral("!"));  // something to undo
  fixedMemo.setReadOnly(true);
  // Each command reaches both read-only fields with their whole text selected and a step to undo,
  // and leaves their text unchanged.
  for (auto command : {EditCmd_Cut, EditCmd_Paste, EditCmd_Delete, EditCmd_Undo}) {
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    fixed.selectAll();
    command(&form, &fixed);
    EXPECT_EQ(fixed.text(), QStringLiteral("fixed"));
    fixedMemo.selectAll();
    command(&form, &fixedMemo);
    EXPECT_EQ(fixedMemo.Text(), u"!memo");
  }
  fixed.selectAll();
  EditCmd_Copy(&form, &fixed);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("fixed"));

  // The grid's cell editor: the command reaches its text field.
  TStringGrid grid(&form);
  // The cell editor of a string grid, to check that the command gets through to its text field.
  TInplaceEdit cell(&grid);
  cell.SetText(u"cell text");
  EditCmd_SelectAll(&form, &cell);
  EditCmd_Delete(&form, &cell);
  EXPECT_EQ(cell.Text(), u"");
}

using CountingClient = test::CountingActionClient;

// ActionsClients_CreateDetached takes the clients off their actions and keeps them in the returned
// object; states changed meanwhile reach no client. ActionsClients_Reattach takes the stored
// clients back (the pointer ends up null), links them again and writes each changed property once
// with its final value.
TEST(ActionClients, DetachedClientsGetTheFinalStateOnceWhenReattached) {
  TActionList list;
  TAction* copy = list.Add(u"ALI_Edit_Copy");
  TAction* paste = list.Add(u"ALI_Edit_Paste");
  auto copyItem = std::make_shared<CountingClient>();
  auto pasteItem = std::make_shared<CountingClient>();
  copy->AddClient(copyItem);
  paste->AddClient(pasteItem);

  std::unique_ptr<TvrcActionsClients> kept = ActionsClients_CreateDetached(list);
  EXPECT_TRUE(copy->Clients().empty());
  // The last round (i = 9) disables everything, so that is the state copy's client must end with.
  for (int i = 0; i < 10; ++i) ActionList_SetEnabledAll(list, i % 2 == 0);
  paste->SetVisible(false);
  EXPECT_EQ(copyItem->Writes, 0);

  // A second detach without overwriting keeps what was stored first.
  ActionsClients_Detach(list, *kept, false);
  auto lateItem = std::make_shared<CountingClient>();
  copy->AddClient(lateItem);  // linked while the others are away
  ActionsClients_Reattach(list, kept, true);
  EXPECT_EQ(kept, nullptr);
  EXPECT_FALSE(copyItem->Enabled);
  // One write for copy (enabled only) and two for paste (enabled and visible), however many
  // changes came in between.
  EXPECT_EQ(copyItem->Writes, 1);
  EXPECT_FALSE(pasteItem->Visible);
  EXPECT_EQ(pasteItem->Writes, 2);
  // The client added while the others were away stays linked beside the reattached one.
  EXPECT_EQ(copy->Clients().size(), 2u);
  copy->SetEnabled(true);
  EXPECT_TRUE(copyItem->Enabled);
  EXPECT_TRUE(lateItem->Enabled);
}

}  // namespace
}  // namespace hv
