#include "gui/controls/UvrActions.h"

#include "base/UvrStreams.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Texts.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PlainTextAccess.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCursor>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace hv {

// ---- Edit commands ----

namespace {

enum class TEditKind { None, Edit, ComboEdit, Memo, ListView };

struct TEditTarget {
  TEditKind Kind = TEditKind::None;
  QLineEdit* Line = nullptr;
  QPlainTextEdit* Plain = nullptr;
  QAbstractItemView* List = nullptr;
};

TEditTarget EditTargetOf(QWidget* AControl) {
  TEditTarget t;
  if (!AControl) return t;
  if (auto* combo = qobject_cast<QComboBox*>(AControl)) {
    if (combo->lineEdit()) t = {TEditKind::ComboEdit, combo->lineEdit()};
  } else if (auto* line = qobject_cast<QLineEdit*>(AControl)) {
    t = {qobject_cast<QComboBox*>(line->parentWidget()) ? TEditKind::ComboEdit : TEditKind::Edit, line};
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(AControl)) {
    t.Kind = TEditKind::Memo;
    t.Plain = plain;
  } else if (qobject_cast<QListWidget*>(AControl) || qobject_cast<QTreeWidget*>(AControl)) {
    t.Kind = TEditKind::ListView;
    t.List = qobject_cast<QAbstractItemView*>(AControl);
  } else if (AControl->focusProxy()) {
    // A composite editor such as the grid's cell editor: its text field.
    return EditTargetOf(AControl->focusProxy());
  }
  return t;
}

QWidget* ResolveForm(QWidget* AForm) { return AForm ? AForm : QApplication::activeWindow(); }

QWidget* ResolveControl(QWidget* AForm, QWidget* AControl) {
  if (AControl) return AControl;
  if (AForm && AForm->focusWidget()) return AForm->focusWidget();
  return QApplication::focusWidget();
}

template <typename FLine, typename FPlain>
QWidget* EditCmd(QWidget* AForm, QWidget* AControl, FLine ALine, FPlain APlain,
                 const std::function<void(QAbstractItemView*)>& AList) {
  const TEditTarget t = EditTargetOf(ResolveControl(AForm, AControl));
  switch (t.Kind) {
    case TEditKind::Edit:
    case TEditKind::ComboEdit:
      ALine(*t.Line, t.Kind == TEditKind::ComboEdit);
      break;
    case TEditKind::Memo:
      APlain(*t.Plain);
      break;
    case TEditKind::ListView:
      if (AList) AList(t.List);
      break;
    case TEditKind::None:
      break;
  }
  return ResolveForm(AForm);
}

// Qt's line edit cuts, pastes, deletes and undoes also when it is read-only (only its keys honour
// the flag); a read-only field keeps its text.
void DeleteSelectedText(QLineEdit& ALine) {
  if (!ALine.isReadOnly() && ALine.hasSelectedText()) ALine.del();
}

}  // namespace

QWidget* EditCmd_Cut(QWidget* AForm, QWidget* AControl) {
  return EditCmd(
      AForm, AControl,
      [](QLineEdit& e, bool) {
        if (!e.isReadOnly()) e.cut();
      },
      [](QPlainTextEdit& e) { e.cut(); }, nullptr);
}

QWidget* EditCmd_Copy(QWidget* AForm, QWidget* AControl) {
  return EditCmd(
      AForm, AControl, [](QLineEdit& e, bool) { e.copy(); }, [](QPlainTextEdit& e) { e.copy(); },
      [](QAbstractItemView* v) { QApplication::clipboard()->setText(ToQ(ListView_SelectedToText(v))); });
}

QWidget* EditCmd_Paste(QWidget* AForm, QWidget* AControl) {
  return EditCmd(
      AForm, AControl,
      [](QLineEdit& e, bool) {
        if (!e.isReadOnly()) e.paste();
      },
      [](QPlainTextEdit& e) { e.paste(); }, nullptr);
}

QWidget* EditCmd_Delete(QWidget* AForm, QWidget* AControl) {
  return EditCmd(
      AForm, AControl, [](QLineEdit& e, bool) { DeleteSelectedText(e); },
      [](QPlainTextEdit& e) {
        if (!e.isReadOnly()) e.textCursor().removeSelectedText();
      },
      [](QAbstractItemView* v) { ListView_DeleteSelected(v); });
}

QWidget* EditCmd_SelectAll(QWidget* AForm, QWidget* AControl) {
  return EditCmd(
      AForm, AControl,
      [](QLineEdit& e, bool ACombo) {
        if (!ACombo) e.selectAll();
      },
      [](QPlainTextEdit& e) { e.selectAll(); }, [](QAbstractItemView* v) { v->selectAll(); });
}

QWidget* EditCmd_Undo(QWidget* AForm, QWidget* AControl) {
  return EditCmd(
      AForm, AControl,
      [](QLineEdit& e, bool) {
        if (!e.isReadOnly()) e.undo();
      },
      [](QPlainTextEdit& e) {
        if (!e.isReadOnly()) e.undo();
      },
      nullptr);
}

void ListView_DeleteSelected(QAbstractItemView* AListView) {
  if (auto* list = qobject_cast<QListWidget*>(AListView)) {
    list->setUpdatesEnabled(false);
    for (int i = list->count() - 1; i >= 0; --i)
      if (list->item(i)->isSelected()) delete list->takeItem(i);
    list->setUpdatesEnabled(true);
  } else if (auto* tree = qobject_cast<QTreeWidget*>(AListView)) {
    tree->setUpdatesEnabled(false);
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
      if (tree->topLevelItem(i)->isSelected()) delete tree->takeTopLevelItem(i);
    tree->setUpdatesEnabled(true);
  }
}

String ListView_SelectedToText(QAbstractItemView* AListView) {
  String text;
  bool first = true;
  const auto line = [&](const String& ALine) {
    if (!first) text += u"\r\n";
    first = false;
    text += ALine;
  };
  if (auto* list = qobject_cast<QListWidget*>(AListView)) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) line(FromQ(list->item(i)->text()));
  } else if (auto* tree = qobject_cast<QTreeWidget*>(AListView)) {
    const bool rows = tree->selectionBehavior() == QAbstractItemView::SelectRows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = tree->topLevelItem(i);
      if (!item->isSelected()) continue;
      String l = FromQ(item->text(0));
      if (rows)
        for (int c = 1; c < tree->columnCount(); ++c) l += u" " + FromQ(item->text(c));
      line(l);
    }
  }
  return TrimStr(text);
}

// ---- Find and replace ----

namespace {

// A text field or a plain-text editor, seen through its control text.
struct TSearchEdit {
  QLineEdit* Line = nullptr;
  QPlainTextEdit* Plain = nullptr;

  explicit TSearchEdit(QWidget* AEdit) {
    if (auto* combo = qobject_cast<QComboBox*>(AEdit)) AEdit = combo->lineEdit();
    Line = qobject_cast<QLineEdit*>(AEdit);
    Plain = qobject_cast<QPlainTextEdit*>(AEdit);
  }
  bool Valid() const { return Line || Plain; }
  String Text() const { return Line ? FromQ(Line->text()) : PlainText_GetControl(*Plain); }
  // The length of Text() without reading it.
  Integer Length() const {
    return Line ? Integer(Line->text().size()) : std::max(0, Plain->document()->characterCount() - 1);
  }
  Integer SelStart() const {
    if (Plain) return PlainText_SelStart(*Plain);
    return Line->hasSelectedText() ? Line->selectionStart() : Line->cursorPosition();
  }
  Integer SelLength() const {
    if (Plain) return PlainText_SelLength(*Plain);
    return Line->hasSelectedText() ? Integer(Line->selectedText().size()) : 0;
  }
  void SetSel(Integer AStart, Integer ALength) {
    if (Plain) return PlainText_SetSel(*Plain, AStart, ALength);
    const Integer len = Integer(Line->text().size());
    const Integer start = std::clamp(AStart, 0, len);
    Line->setSelection(start, std::clamp(ALength, 0, len - start));
    if (ALength <= 0) Line->setCursorPosition(start);
  }
  // Replaces the selection; an editing step the user can undo.
  void ReplaceSel(const String& AText) {
    if (Plain)
      Plain->textCursor().insertText(ToQ(AText));
    else
      Line->insert(ToQ(AText));
  }
};

// The translated text of AKey with the variables set first; empty (and reported) without a
// translation controller. A variable with an empty value stands as empty text, not as its name.
String DialogMessage(const Char* AKey, std::initializer_list<std::pair<const Char*, String>> AVars) {
  TvrlgLanguageController* c = GetLanguageControllerDefault();
  if (!c) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return String();
  }
  for (const auto& [name, value] : AVars)
    c->AddTemplateVar(
        name, value, [v = value](const String&) { return v; }, true);
  return c->Get_TransResStr(TransID_DialogsTexts(), kTransSect_DialogsTexts, AKey, String(), false);
}

}  // namespace

TvrFindOptions FindDialog_Options(const TFindDialog& ADialog) {
  return {ADialog.Down(), ADialog.MatchCase(), ADialog.WholeWord()};
}

void FindDialog_InitSearch(TvrStrSearch& ASearch, const TvrFindOptions& AOptions, const String& AFindText,
                           const String& AText, Integer AStart) {
  if (AOptions.MatchCase)
    StrSearch_Init(AFindText, AText, AStart, ASearch);
  else
    StrSearch_Init(LowerCaseStr(AFindText), LowerCaseStr(AText), AStart, ASearch);
}

namespace {

// The search of FindDialog_FindInText on a prepared search state, from its CurCharPos.
Integer FindInSearch(TvrStrSearch& ASearch, const TvrFindOptions& AOptions) {
  const Integer len = Integer(ASearch.SearchStr.size());
  if (len == 0) return 0;
  for (;;) {
    const bool found = AOptions.Down ? StrSearch_FindNext(ASearch) : StrSearch_FindPrior(ASearch);
    if (!found) return 0;
    const Integer p = ASearch.CurCharPos;
    if (!AOptions.WholeWord || IsWholeWordAtPos(ASearch.SourceStr, p, len)) return p;
    // One position further in the search direction.
    ASearch.CurCharPos = AOptions.Down ? p + 1 : p + len - 2;
  }
}

// Where a search from the selection starts (1-based, as FindDialog_FindInText takes it). Forwards
// a repeated search skips the match it stands on; backwards the bound is the match's start, so
// the match itself and anything after it are left out.
Integer SearchFrom(bool ADown, Integer ASelStart, bool AFoundBefore) {
  return ADown ? ASelStart + (AFoundBefore ? 1 : 0) + 1 : ASelStart + (AFoundBefore ? 0 : 1);
}

// The searches of a replace loop over one held copy of the control text, instead of reading and
// case-folding the whole text again for every match. Replacements move one way only: downwards
// each lands behind the last, upwards before it. So the held copy stays exact on the side still
// to be searched, where the control's positions are shifted by the length the replacements
// added; of the replaced side only the unit beside the boundary is ever read (by the whole-word
// test, which asks no more than whether it is a blank), and that unit is kept current in place.
// When the control no longer fits the copy (changed some other way), its text is read afresh.
class TReplaceScan {
 public:
  TReplaceScan(TSearchEdit& AEdit, const TvrFindOptions& AOptions, String AFindText)
      : FEdit(AEdit), FOptions(AOptions), FFindText(std::move(AFindText)) {}

  // The next match from the selection in the search direction, selected; false, with the
  // selection kept, when there is none.
  bool FindNext(bool& AFoundBefore) {
    const Integer from = SearchFrom(FOptions.Down, FEdit.SelStart(), AFoundBefore);
    if (!Fits(from)) Sync();
    FSearch.CurCharPos = FOptions.Down ? from - FShift : from;
    const Integer p = FindInSearch(FSearch, FOptions);
    AFoundBefore = p > 0;
    if (p > 0) FEdit.SetSel(p - 1 + (FOptions.Down ? FShift : 0), Integer(FFindText.size()));
    return p > 0;
  }

  // Replaces the match FindNext selected by AText and puts the caret where the search goes on.
  void ReplaceMatch(const String& AText, bool& AFoundBefore) {
    const Integer at = FEdit.SelStart();
    const Integer findLen = Integer(FFindText.size());
    const Integer added = Integer(AText.size()) - findLen;
    FEdit.ReplaceSel(AText);
    String& held = FSearch.SourceStr;
    if (FOptions.Down) {
      const Integer m = at - FShift;  // the match in the held copy: [m, m + findLen)
      FBound = m + findLen;
      // The unit in front of what is still to be searched.
      held[size_t(FBound - 1)] = !AText.empty() ? AText.back() : (m > 0 ? held[size_t(m - 1)] : u' ');
      FShift += added;
      FEdit.SetSel(at + Integer(AText.size()), 0);
      AFoundBefore = false;
    } else {
      FBound = at;
      // The unit behind what is still to be searched.
      const size_t behind = size_t(at + findLen);
      held[size_t(at)] = !AText.empty() ? AText.front() : (behind < held.size() ? held[behind] : u' ');
      FShift += added;
      FEdit.SetSel(at, 0);
      AFoundBefore = true;
    }
  }

 private:
  // Whether the held copy still stands for the control and a search from AFrom reads only its
  // exact side.
  bool Fits(Integer AFrom) const {
    if (!FSynced || FEdit.Length() != Integer(FSearch.SourceStr.size()) + FShift) return false;
    return FOptions.Down ? AFrom - 1 - FShift >= FBound : AFrom <= FBound;
  }

  void Sync() {
    FindDialog_InitSearch(FSearch, FOptions, FFindText, FEdit.Text(), 1);
    FShift = 0;
    FBound = FOptions.Down ? 0 : Integer(FSearch.SourceStr.size());
    FSynced = true;
  }

  TSearchEdit& FEdit;
  const TvrFindOptions FOptions;
  const String FFindText;
  TvrStrSearch FSearch;
  bool FSynced = false;
  Integer FShift = 0;  // control position minus held position, on the exact side
  Integer FBound = 0;  // where the exact side begins (downwards) or ends (upwards)
};

}  // namespace

Integer FindDialog_FindInText(const TvrFindOptions& AOptions, const String& AFindText, const String& AText,
                              Integer AStart) {
  if (AFindText.empty()) return 0;
  TvrStrSearch search;
  FindDialog_InitSearch(search, AOptions, AFindText, AText, AStart);
  return FindInSearch(search, AOptions);
}

bool Edit_FindNext(QWidget* AEdit, TFindDialog& ADialog, bool& AFoundBefore,
                   const TvrAskContinueEvent& AAskContinue) {
  TSearchEdit edit(AEdit);
  if (!edit.Valid()) return false;
  const TvrFindOptions options = FindDialog_Options(ADialog);
  const String findText = ADialog.FindText();
  const Integer oldStart = edit.SelStart();
  const Integer oldLength = edit.SelLength();
  for (;;) {
    const String text = edit.Text();
    const Integer p = FindDialog_FindInText(options, findText, text,
                                            SearchFrom(options.Down, edit.SelStart(), AFoundBefore));
    if (p > 0) {
      edit.SetSel(p - 1, Integer(findText.size()));
      AFoundBefore = true;
      return true;
    }
    AFoundBefore = false;
    edit.SetSel(oldStart, oldLength);
    if (!AAskContinue || !AAskContinue(ADialog)) return false;
    if (options.Down)
      edit.SetSel(0, 0);
    else
      edit.SetSel(std::max(0, Integer(text.size()) - 1), 0);
  }
}

void Edit_Replace(QWidget* AEdit, TReplaceDialog& ADialog, const TvrAskReplaceEvent& AAskReplace) {
  TSearchEdit edit(AEdit);
  if (!edit.Valid()) return;
  const TvrFindOptions options = FindDialog_Options(ADialog);
  bool goOn = ADialog.ReplaceAll();
  // Replace All covers the whole text: a caret behind the last match must not leave the matches
  // before it untouched.
  if (goOn) edit.SetSel(options.Down ? 0 : edit.Length(), 0);
  TReplaceScan scan(edit, options, ADialog.FindText());
  bool foundBefore = false;
  bool ask = bool(AAskReplace);
  Integer replaced = 0;
  // What All replaces without asking is undone as one step.
  std::optional<QTextCursor> allStep;
  do {
    if (!scan.FindNext(foundBefore)) break;
    Integer answer = ask ? AAskReplace(ADialog) : mrYes;
    if (answer == mrCancel) break;
    if (answer == mrAll) {
      // From here on every match in the search direction, found as the dialog's options say, and
      // none that was answered No before.
      ask = false;
      goOn = true;
      answer = mrYes;
      if (edit.Plain) {
        allStep.emplace(edit.Plain->document());
        allStep->beginEditBlock();
      }
    }
    // Goes on behind the inserted text (or before it, upwards) and never looks inside it.
    if (answer == mrYes) {
      scan.ReplaceMatch(ADialog.ReplaceText(), foundBefore);
      ++replaced;
    }
  } while (goOn);
  if (allStep) allStep->endEditBlock();
  // Asked through, Replace All tells what it did, also when it was cancelled part-way or found
  // nothing to replace.
  if (goOn && AAskReplace) ReplaceDialog_ReportAllDone(ADialog, replaced);
}

bool FindDialog_HasFindText(const TFindDialog& ADialog) { return !ADialog.FindText().empty(); }

bool FindDialog_AskContinue(TFindDialog& ADialog) {
  const String text =
      DialogMessage(ADialog.Down() ? u"DialogFindTextContinueTop" : u"DialogFindTextContinueBottom",
                    {{u"dynDialogFindText", ADialog.FindText()}});
  return !text.empty() && MessageDlgTrans(text, mtConfirmation, mbsYesNo, 0) == mrYes;
}

Integer ReplaceDialog_AskReplace(TReplaceDialog& ADialog) {
  const String text = DialogMessage(
      u"DialogReplaceTextContinue",
      {{u"dynDialogFindText", ADialog.FindText()}, {u"dynDialogReplaceText", ADialog.ReplaceText()}});
  return text.empty() ? mrCancel : MessageDlgTrans(text, mtConfirmation, mbsYesNoCancelAll, 0);
}

void ReplaceDialog_ReportAllDone(TReplaceDialog& ADialog, Integer ACount) {
  const String text = DialogMessage(ACount == 1 ? u"DialogReplaceTextOneDone" : u"DialogReplaceTextAllDone",
                                    {{u"dynDialogFindText", ADialog.FindText()},
                                     {u"dynDialogReplaceText", ADialog.ReplaceText()},
                                     {u"dynDialogReplaceCount", IntToStr(ACount)}});
  // It asks nothing: information, not a question.
  if (!text.empty()) MessageDlgTrans(text, mtInformation, mbsOK, 0);
}

namespace {

struct TFindReplaceTextKey {
  StringView Key;
  String TFindReplaceTexts::*Text;
};

const TFindReplaceTextKey kFindReplaceTextKeys[] = {
    {u"FindDialog.Caption", &TFindReplaceTexts::FindCaption},
    {u"ReplaceDialog.Caption", &TFindReplaceTexts::ReplaceCaption},
    {u"lblFindWhat.Caption", &TFindReplaceTexts::FindWhat},
    {u"lblReplaceWith.Caption", &TFindReplaceTexts::ReplaceWith},
    {u"chkMatchCase.Caption", &TFindReplaceTexts::MatchCase},
    {u"chkWholeWord.Caption", &TFindReplaceTexts::WholeWord},
    {u"grpDirection.Caption", &TFindReplaceTexts::Direction},
    {u"rbUp.Caption", &TFindReplaceTexts::Up},
    {u"rbDown.Caption", &TFindReplaceTexts::Down},
    {u"btnFindNext.Caption", &TFindReplaceTexts::FindNext},
    {u"btnReplace.Caption", &TFindReplaceTexts::Replace},
    {u"btnReplaceAll.Caption", &TFindReplaceTexts::ReplaceAll},
    {u"btnCancel.Caption", &TFindReplaceTexts::Cancel},
};

}  // namespace

void FindDialog_TranslateTexts(TFindDialog& ADialog, const String& ATransID, const String& ASection,
                               bool ANative) {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  const TFindReplaceTexts english;
  TFindReplaceTexts texts;
  for (const TFindReplaceTextKey& k : kFindReplaceTextKeys) {
    if (ANative)
      controller->Set_TransGuiStr_Native(ATransID, ASection, String(k.Key), english.*k.Text);
    else
      texts.*k.Text = controller->Get_TransGuiStr(ATransID, ASection, String(k.Key), english.*k.Text);
  }
  if (!ANative) ADialog.SetTexts(texts);
}

// ---- Number edits linked to track bars ----

namespace {

Integer DigitCount(Integer AValue) { return Integer(IntToStr(AValue).size()) - (AValue < 0 ? 1 : 0); }

// The value of the leading digits; 0 when there are none. Saturates instead of overflowing.
Integer LeadingDigitsValue(const String& AText) {
  Int64 v = 0;
  for (Char c : AText) {
    if (c < u'0' || c > u'9') break;
    v = std::min<Int64>(v * 10 + (c - u'0'), Int64(INT32_MAX));
  }
  return Integer(v);
}

void SetEditText(QLineEdit* AEdit, const String& AText) {
  if (FromQ(AEdit->text()) == AText) return;
  const QSignalBlocker block(AEdit);
  AEdit->setText(ToQ(AText));
}

void SetTrackPos(QSlider* ATrackBar, Integer AValue) {
  const QSignalBlocker block(ATrackBar);
  ATrackBar->setValue(AValue);
}

}  // namespace

void EdtLinked_CheckOnExit(QLineEdit* AEdit, QSlider* ATrackBar, bool AClampMax) {
  if (!AEdit || !ATrackBar) return;
  const Integer n = StrToIntDef(TrimStr(FromQ(AEdit->text())), -1);
  if (n < ATrackBar->minimum()) {
    SetTrackPos(ATrackBar, ATrackBar->minimum());
    SetEditText(AEdit, IntToStr(ATrackBar->minimum()));
  } else if (n <= ATrackBar->maximum()) {
    if (n != ATrackBar->value()) SetEditText(AEdit, IntToStr(ATrackBar->value()));
  } else if (AClampMax) {
    SetTrackPos(ATrackBar, ATrackBar->maximum());
    SetEditText(AEdit, IntToStr(ATrackBar->maximum()));
  }
}

void EdtLinked_EditChanged(QLineEdit* AEdit, QSlider* ATrackBar) {
  if (!AEdit || !ATrackBar) return;
  String text = TrimStr(FromQ(AEdit->text()));
  SetEditText(AEdit, text);
  SetTrackPos(ATrackBar, std::clamp(LeadingDigitsValue(text), ATrackBar->minimum(), ATrackBar->maximum()));
  const size_t maxDigits = size_t(DigitCount(ATrackBar->maximum()));
  if (text.size() > maxDigits) {
    // A character outside the basic plane is kept whole or dropped, never cut in half.
    text.resize(maxDigits > 0 && IsHighSurrogate(text[maxDigits - 1]) ? maxDigits - 1 : maxDigits);
  }
  if (text.size() > size_t(DigitCount(ATrackBar->minimum()))) {
    size_t zeros = 0;
    while (zeros + 1 < text.size() && text[zeros] == u'0') ++zeros;
    text.erase(0, zeros);
  }
  SetEditText(AEdit, text);
}

void EdtLinked_Sync(QLineEdit* AEdit, QSlider* ATrackBar, const QObject* ASender) {
  if (!AEdit || !ATrackBar) return;
  if (ASender == ATrackBar) {
    SetEditText(AEdit, IntToStr(ATrackBar->value()));
    return;
  }
  if (ASender != AEdit) return;
  const String text = TrimStr(FromQ(AEdit->text()));
  SetEditText(AEdit, text);
  const Integer n = text.empty() ? ATrackBar->minimum() : StrToIntDef(text, ATrackBar->value());
  SetTrackPos(ATrackBar, std::clamp(n, ATrackBar->minimum(), ATrackBar->maximum()));
  SetEditText(AEdit, IntToStr(ATrackBar->value()));
}

Extended EdtLinked_ReadNumber(QLineEdit* AEdit, bool AIsFloat, Extended ADefault) {
  if (!AEdit) return 0;
  String text = TrimStr(FromQ(AEdit->text()));
  Extended result = 0;
  if (!text.empty()) {
    if (AIsFloat) {
      bool usedDefault = false;
      result = StrToFloatDef_LenientEx(text, true, false, usedDefault, ADefault);
    } else {
      const Integer n = StrToIntDef_Lenient(text, ADefault);
      result = n;
      text = IntToStr(n);
    }
  }
  SetEditText(AEdit, text);
  return result;
}

// ---- Action clients ----

void TvrcActionsClients::CreateInitLists(Integer ACount) { Lists.assign(size_t(std::max(0, ACount)), {}); }

void ActionList_SetEnabledAll(TActionList& AActionList, bool AEnabled) {
  for (Integer i = 0; i < AActionList.Count(); ++i) AActionList.Actions(i)->SetEnabled(AEnabled);
}

std::unique_ptr<TvrcActionsClients> ActionsClients_Create(const TActionList& AActionList) {
  auto clients = std::make_unique<TvrcActionsClients>();
  clients->CreateInitLists(AActionList.Count());
  return clients;
}

void ActionsClients_Free(std::unique_ptr<TvrcActionsClients>& AClients) { AClients.reset(); }

void ActionsClients_Detach(TActionList& AActionList, TvrcActionsClients& AClients, bool AOverwrite) {
  if (AClients.Lists.size() < size_t(AActionList.Count())) AClients.Lists.resize(size_t(AActionList.Count()));
  for (Integer i = 0; i < AActionList.Count(); ++i) {
    TAction& action = *AActionList.Actions(i);
    TActionClientList& stored = AClients.Lists[size_t(i)];
    if (AOverwrite || stored.empty()) stored = Action_GetClients(action);
    Action_ClearClients(action);
  }
}

std::unique_ptr<TvrcActionsClients> ActionsClients_CreateDetached(TActionList& AActionList) {
  auto clients = ActionsClients_Create(AActionList);
  ActionsClients_Detach(AActionList, *clients, true);
  return clients;
}

void ActionsClients_Reattach(TActionList& AActionList, std::unique_ptr<TvrcActionsClients>& AClients,
                             bool AFreeClients) {
  if (!AClients) return;
  const Integer count = std::min(AActionList.Count(), Integer(AClients->Lists.size()));
  for (Integer i = 0; i < count; ++i) {
    TAction& action = *AActionList.Actions(i);
    TActionClientList merged = AClients->Lists[size_t(i)];
    // A menu rebuilt while the clients were away linked its new items to the action; they stay.
    for (const TActionClientRef& c : action.Clients())
      if (std::find(merged.begin(), merged.end(), c) == merged.end()) merged.push_back(c);
    Action_SetClients(action, merged);
  }
  if (AFreeClients) ActionsClients_Free(AClients);
}

TActionClientList Action_GetClients(const TAction& AAction) { return AAction.Clients(); }

void Action_SetClients(TAction& AAction, const TActionClientList& AClients) { AAction.SetClients(AClients); }

void Action_ClearClients(TAction& AAction) { AAction.ClearClients(); }

}  // namespace hv
