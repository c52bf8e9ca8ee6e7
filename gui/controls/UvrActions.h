#pragma once
// Services several windows share: edit commands for whichever control has the focus; find and
// replace in a text control driven by the find and replace dialogs, with translated questions;
// number edits paired with track bars; taking the clients of an action list away from their
// actions and giving them back.

#include "base/UvrSysStr.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/Action.h"
#include "platform/ui/FindReplaceDialog.h"

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QSlider;
class QWidget;

namespace hv {

// ---- Edit commands ----
// Each acts on AControl (the focused widget when nullptr) by its kind: a text field, the text
// field of a combo box, a memo or rich edit, the grid's cell editor (its text field) or a list
// view. Each answers AForm, or the active window when AForm is nullptr.

QWidget* EditCmd_Cut(QWidget* AForm = nullptr, QWidget* AControl = nullptr);
QWidget* EditCmd_Copy(QWidget* AForm = nullptr, QWidget* AControl = nullptr);
QWidget* EditCmd_Paste(QWidget* AForm = nullptr, QWidget* AControl = nullptr);
QWidget* EditCmd_Delete(QWidget* AForm = nullptr, QWidget* AControl = nullptr);
QWidget* EditCmd_SelectAll(QWidget* AForm = nullptr, QWidget* AControl = nullptr);
QWidget* EditCmd_Undo(QWidget* AForm = nullptr, QWidget* AControl = nullptr);

// A list view is a list or tree widget; a tree widget's columns after the first are the
// sub-items. The selected items from the last to the first are deleted.
void ListView_DeleteSelected(QAbstractItemView* AListView);
// One line per selected item in item order: its text and, when the view selects whole rows, each
// sub-item's text after a blank; lines joined by CR LF, the result trimmed.
String ListView_SelectedToText(QAbstractItemView* AListView);

// ---- Find and replace ----
// AEdit is a text field, memo or rich edit. Positions are the control's (one unit per line
// break); the control's text is only read, never emptied or set again by a search.

struct TvrFindOptions {
  bool Down = true;
  bool MatchCase = false;
  bool WholeWord = false;
};
TvrFindOptions FindDialog_Options(const TFindDialog& ADialog);

using TvrAskContinueEvent = std::function<bool(TFindDialog& ADialog)>;
using TvrAskReplaceEvent = std::function<Integer(TReplaceDialog& ADialog)>;

// Searches from the selection in the dialog's direction; with AFoundBefore (the selection holds
// the last match) one unit further. A match is selected and AFoundBefore set. Without a match
// the selection stays, AFoundBefore is cleared and, when AAskContinue answers true, the search
// starts over from the start (down) or the end (up).
bool Edit_FindNext(QWidget* AEdit, TFindDialog& ADialog, bool& AFoundBefore,
                   const TvrAskContinueEvent& AAskContinue = nullptr);
// Finds from the selection and replaces once; while the dialog's ReplaceAll is set, it goes
// through the whole text instead, from its start (down) or its end (up), wherever the caret
// stands. With AAskReplace each match is asked for: mrYes replaces, mrNo skips, mrCancel stops,
// mrAll replaces this match and every later one in the search direction without asking, found
// with the dialog's options (one undo step), and leaves the matches answered No. Asked through
// ReplaceAll or after mrAll, the count of what was replaced is reported, also after a Cancel and
// when it is 0. After a replacement the search goes on right behind the inserted text
// (downwards) or before it (upwards), never inside it.
void Edit_Replace(QWidget* AEdit, TReplaceDialog& ADialog, const TvrAskReplaceEvent& AAskReplace = nullptr);

bool FindDialog_HasFindText(const TFindDialog& ADialog);
// The translated questions and report, shown with the message box service.
bool FindDialog_AskContinue(TFindDialog& ADialog);
Integer ReplaceDialog_AskReplace(TReplaceDialog& ADialog);
void ReplaceDialog_ReportAllDone(TReplaceDialog& ADialog, Integer ACount);
// The dialogs' own captions as control texts of ATransID, section ASection: with ANative the
// English ones are registered, otherwise the current language's texts are put on ADialog.
void FindDialog_TranslateTexts(TFindDialog& ADialog, const String& ATransID, const String& ASection,
                               bool ANative);

// The search of AFindText in AText from 1-based AStart: forwards, the first match at or after
// AStart; backwards, the last match that ends within the first AStart units. Without MatchCase
// letter case is ignored; with WholeWord matches inside words are passed over. 1-based position;
// 0 when there is none.
void FindDialog_InitSearch(TvrStrSearch& ASearch, const TvrFindOptions& AOptions, const String& AFindText,
                           const String& AText, Integer AStart);
Integer FindDialog_FindInText(const TvrFindOptions& AOptions, const String& AFindText, const String& AText,
                              Integer AStart);

// ---- Number edits linked to track bars ----
// While one of the pair is written, the other's change signals are held back.

// On leaving the edit: a number below the minimum (or no number) gives both the minimum; a
// number within the range but not the position shows the position; a number above the maximum
// gives both the maximum with AClampMax, else nothing changes.
void EdtLinked_CheckOnExit(QLineEdit* AEdit, QSlider* ATrackBar, bool AClampMax);
// On a change of the edit: the trimmed text's leading digits, clamped, move the track bar; a text
// with more characters than the maximum has digits keeps its first ones; a text longer than the
// minimum's digits loses its leading zeros.
void EdtLinked_EditChanged(QLineEdit* AEdit, QSlider* ATrackBar);
// From the track bar (ASender) to the edit, or from the edit (an empty text is the minimum, a
// text that is no number keeps the position) to the track bar and back.
void EdtLinked_Sync(QLineEdit* AEdit, QSlider* ATrackBar, const QObject* ASender);
// The edit's number: 0 for an empty text, else the lenient conversion (ADefault for no number).
// The cleaned text is written back: for a whole number its decimal text, for a floating-point
// number the cleaned number text, so that a decimal point can be typed.
Extended EdtLinked_ReadNumber(QLineEdit* AEdit, bool AIsFloat, Extended ADefault);

// ---- Action clients ----

// The client lists of an action list's actions, by the actions' indexes.
class TvrcActionsClients {
 public:
  std::vector<TActionClientList> Lists;
  void CreateInitLists(Integer ACount);
};

void ActionList_SetEnabledAll(TActionList& AActionList, bool AEnabled);
std::unique_ptr<TvrcActionsClients> ActionsClients_Create(const TActionList& AActionList);
void ActionsClients_Free(std::unique_ptr<TvrcActionsClients>& AClients);
// Each action's clients are stored (when AOverwrite is set or nothing is stored for it yet) and
// taken away from the action: they keep what they show until they are given back.
void ActionsClients_Detach(TActionList& AActionList, TvrcActionsClients& AClients, bool AOverwrite);
std::unique_ptr<TvrcActionsClients> ActionsClients_CreateDetached(TActionList& AActionList);
// The stored clients follow their actions again and show each action's final state, pushed once
// where it differs; clients linked while detached stay linked.
void ActionsClients_Reattach(TActionList& AActionList, std::unique_ptr<TvrcActionsClients>& AClients,
                             bool AFreeClients);

TActionClientList Action_GetClients(const TAction& AAction);
void Action_SetClients(TAction& AAction, const TActionClientList& AClients);
void Action_ClearClients(TAction& AAction);

}  // namespace hv
