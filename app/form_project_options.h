#pragma once
// The project options dialog: the data-folder override, the time frames with their hourly money
// and merge preference, the weekdays that always count as work days, the money symbol and text,
// the visibility and order of the time-sheet columns, the tasks and whether the settings become
// the default for new projects. Nothing reaches the project before OK, which writes everything at
// once; a pane on the right explains the control that has the focus.
//
// The rules behind the dialog (checking and placing a time frame, reading the settings into an
// editable copy and writing that copy back) are plain functions below, tested without widgets.

#include "app/LCvrProjectOptions.h"
#include "app/shared_module.h"
#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "platform/ui/FileDialog.h"

#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace hv {

class IFrontServices;
class TvrComboBox;
class TvrDynamicHelp;
class TvrMemo;
class TvrTimeEdit;

inline constexpr StringView kTransSect_MessageProjectOptions = u"__MessageText_ProjectOptions";
inline constexpr StringView kTransSect_HelpProjectOptions = u"__HelpText_ProjectOptions";

// ---- Time frames ----

// The fields of a time-frame item as the dialog edits them.
struct TTimeFrameFields {
  String Day;         // "1" (Monday) .. "7" (Sunday)
  String Start, End;  // "hh:nn:ss" in the locale's form
  String Money;
  bool Mergeable = false;
  bool operator==(const TTimeFrameFields&) const = default;
};
String TimeFrame_BuildItem(const TTimeFrameFields& AFields);
// Missing fields are empty; the mergeable text is read leniently.
TTimeFrameFields TimeFrame_SplitItem(const String& AItem);
// The message key of an item whose end is before ("InvalidItemCanNotBefore") or at
// ("InvalidItemCanNotSame") its start; empty for a valid item. Unreadable times count midnight.
StringView TimeFrame_Validate(const String& AItem);
// The first item of the same day whose span shares time with the item's; -1 when none. A frame
// that starts where another ends only touches it: the calculation counts the end of one and the
// start of the next once.
Integer TimeFrame_FindColliding(const TStrings& AItems, const String& AItem);

// What Add, Update and Delete did to the list: the message key to show (empty: none) and the item
// to select (-1: none; with a message: the list is unchanged and nothing is to be selected).
struct TTimeFrameEdit {
  StringView MessageKey;
  Integer Select = -1;
};
// An invalid item is refused with its message; a colliding one with "InformOfCollide", selecting
// the item it collides with; otherwise the item is sorted in and selected. AItems is sorted.
TTimeFrameEdit TimeFrames_Add(TStringList& AItems, const String& AItem);
// Replaces item ASelected; a collision with another item keeps the original.
TTimeFrameEdit TimeFrames_Update(TStringList& AItems, Integer ASelected, const String& AItem);
// Removes item ASelected; the first item is then selected when any remain.
TTimeFrameEdit TimeFrames_Delete(TStringList& AItems, Integer ASelected);

// ---- The rate ----

// A money amount per hour as typed into its field: read leniently (either separator may stand for
// the decimal one), except that a lone thousands separator of the locale followed by exactly three
// digits groups thousands ("1,250" is 1250 in US English, "1.250" in German; "1,5" stays 1.5 and
// "40,50" 40.5). An empty text is 0; false, with AValue left as it was, for a text that is no number.
bool ProjectOptions_ReadRate(const String& AText, Extended& AValue);
// A rate as its field shows it once left: the number in the locale's form.
String ProjectOptions_RateText(Extended AValue);

// ---- The copy the dialog edits ----

struct TProjectOptionsEdit {
  String OverrideDir;  // as typed
  std::vector<String> TimeFrames;
  std::array<bool, 7> WorkDays{};  // Monday first
  String MoneySymbol, MoneyText;
  std::array<bool, ProjectSheetColumnCount> ColVisi{};
  std::array<Integer, ProjectSheetColumnCount> ColIdx{};
  String Tasks;  // one per line
  bool MakeDefault = false;
  bool operator==(const TProjectOptionsEdit&) const = default;
};
TProjectOptionsEdit ProjectOptionsEdit_Read(const TProjectOptions& AProject);
// The link OK keeps for the override text: trimmed and slashed; empty for no text and for the
// default data folder.
String ProjectOptions_OverrideLink(const String& AText, const String& ADefaultSlashed);
// The OK step: every setting into the project at once, the configuration marked changed when a
// setting differs from what it was; a changed link recomputes the data folder and rescans it, and
// the active sheet is redrawn (AFront may be nullptr).
void ProjectOptionsEdit_Apply(const TProjectOptionsEdit& AEdit, TProjectOptions& AProject,
                              IFrontServices* AFront);
// Calculates every open time sheet quietly.
void ProjectOptions_CalculateOpenSheets(IFrontServices* AFront);

// ---- The dialog ----

class TFormProjectOptions : public TvrFormGenericStructEx {
  Q_OBJECT

 public:
  TFormProjectOptions();
  ~TFormProjectOptions() override;

  enum TPage : uint8_t { pgProject, pgWork, pgSheets, pgTasks };

  void BuildUserInterface() override;
  void FormCreate() override;
  void OwnCreateAfterFirstShow() override;
  void SaveMiscGUI(const String& AIniFileNamePath) override;
  void LoadMiscGUI(const String& AIniFileNamePath) override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  // The controls' values as the copy OK writes.
  TProjectOptionsEdit CollectEdit() const;
  // The item the time frame controls describe.
  String EditedTimeFrameItem() const;
  // The help text of a key (the empty key: no help for this control).
  String HelpText(const String& AKey) const;

  void btnOKClick();
  void btnCancelClick();
  void btn_S_AddClick();
  void btn_S_UpdateClick();
  void btn_S_DeleteClick();
  void btn_D_DayOfWeekClick();
  void btn_P_OverrideDefaultClick();
  void cb_S_TimeSlotChange();
  void cb_D_DayOfWeekChange();

  QTabWidget* pgcOptions = nullptr;
  QWidget *tsProject = nullptr, *tsWork = nullptr, *tsSheets = nullptr, *tsTasks = nullptr;
  QLineEdit* edt_P_OverrideDefault = nullptr;
  QPushButton* btn_P_OverrideDefault = nullptr;
  TvrComboBox* cb_S_TimeSlot = nullptr;
  TvrComboBox* cb_S_DayOfWeek = nullptr;
  TvrTimeEdit* dtp_S_StartTime = nullptr;
  TvrTimeEdit* dtp_S_EndTime = nullptr;
  QLineEdit* edt_S_MoneyHour = nullptr;
  QCheckBox* ckb_S_CanMergeEntries = nullptr;
  QPushButton *btn_S_Update = nullptr, *btn_S_Add = nullptr, *btn_S_Delete = nullptr;
  TvrComboBox* cb_D_DayOfWeek = nullptr;
  QPushButton* btn_D_DayOfWeek = nullptr;
  QCheckBox* cbk_D_WorkDay = nullptr;
  QLineEdit *edt_M_Symbol = nullptr, *edt_M_Text = nullptr;
  std::array<QSpinBox*, ProjectSheetColumnCount> edt_I{};
  std::array<QCheckBox*, ProjectSheetColumnCount> chk_V{};
  TvrMemo* memTasks = nullptr;
  QCheckBox* chkDefault = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;
  TvrDynamicHelp* pnlHelp = nullptr;
  TFileDialog FOverrideDialog{TFileDialogKind::fdkFolder};

 private:
  TProjectOptions& Project() const;
  void FillTimeSlots(Integer ASelect);
  void ShowTimeFrameEdit(const TTimeFrameEdit& AEdit);
  void SetDayItem(Integer ADay, bool AWorkDay);
  void UpdateButtons();
  void FocusActivePageControl();
  void edt_S_MoneyHourChange();
  void edt_S_MoneyHourExit();
  void ShowMessage(StringView AKey) const;
  // Registers (ANative) or loads the texts of the caption, pages, group boxes, labels, buttons,
  // check boxes and the help heading.
  void TranslateControls(bool ANative);

  TStringList FTimeFrames;
  std::array<TProjectOptions_DayOptions, 7> FDayOptions;
  Extended FOldMoneyHour = 0;
  bool FInitPageAsked = false;
};

}  // namespace hv
