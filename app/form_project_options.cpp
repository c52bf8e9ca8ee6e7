/*
 * Lets the user edit the current project's settings: an override folder for data files, time
 * frames with money rates, work days, the money symbol and text, sheet column order and
 * visibility, tasks, and whether these become the defaults. FormCreate reads a TProjectOptionsEdit
 * from the project and fills the controls. On OK, CollectEdit builds a new copy and
 * ProjectOptionsEdit_Apply writes it into the project, flagging the project as changed only when
 * something differs. Time frames live in FTimeFrames, a sorted list that ignores duplicates. Add,
 * Update and Delete go through the plain TimeFrames_ functions, which validate and check for
 * overlaps and return a message key and a selection that ShowTimeFrameEdit turns into list,
 * selection and message. The rate field is checked at each keystroke against FOldMoneyHour and
 * reformatted when the field is left.
 */
#include "app/form_project_options.h"

#include "app/frame_timesheet.h"
#include "app/front_services.h"
#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "base/UvrStreams.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/CvrDynamicHelp.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/CvrTimeEdit.h"
#include "gui/controls/UvrActions.h"
#include "gui/controls/UvrComponents.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLanControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

// Column separator, used both in the combo item texts and in the project's day option strings.
constexpr StringView kSep = u"@";
// Key under the form's own section that holds the last page shown.
constexpr StringView kPageIndexKey = u"pgcOptions.ActivePageIndex";
// Placeholder in the NewDefaultProjectOptions help text; HelpText fills it with the Project tab's
// caption.
constexpr StringView kCaptionVar = u"dynCaption";
// Translation section for the captions that TranslateControls saves and loads.
constexpr StringView kTransSect_Controls = u"_ProjectOptions";

struct TKeyText {
  StringView Key;
  StringView Text;
};

// The messages with the kind of box each is shown in: an overlap is no fault of the item itself,
// the user is warned and shown the other frame.
struct TMessageRow {
  StringView Key;
  StringView Text;
  TMsgDlgType Kind;
};

// Keys are registered as native texts and looked up again by ShowMessage, which takes the box type
// from Kind.
constexpr TMessageRow kMessages[] = {
    {u"InformOfCollide", u"This time frame overlaps the highlighted one.", mtWarning},
    {u"InvalidItemCanNotBefore", u"The end of this time frame is before its start.", mtError},
    {u"InvalidItemCanNotSame", u"Item is not valid: \"end time\" can not be the same as \"start time\".",
     mtError},
};

// Native help texts, registered once; NativeOf looks a text up by its key.
constexpr TKeyText kHelp[] = {
    {u"ProjectFilesPath",
     u"It can be useful to override default path if you are creating multiple project files with different "
     u"setup/configuration (e.g. for normal use and import/export).\r\n\r\nIt is also necessary if all "
     u"project files "
     u"are located on another computer. (which is often the case for e.g. local area network multi-user "
     u"setups.)\r\n\r\nYou have to save/close/open the project for these changes to take effect."},
    {u"ChooseTheDayForConf",
     u"Choose the day (1..7 where monday = 1 and sunday = 7) for which you want to configure data"},
    {u"StartTimeOfFrame", u"Start time of this \"time frame\""},
    {u"EndTimeOfFrame", u"End time of this \"time frame\""},
    {u"MoneyPerHour", u"Money per hour. It is possible to use decimal values."},
    {u"ViewSelectTimeFrame",
     u"View and select from already defined \"time frames\".\r\n\r\nA \"time frame\" is defined by a \"day\" "
     u"(1..7 "
     u"where monday = 1 and sunday = 7), \"start-time\", and \"end-time\".\r\n\r\nThere is built-in checking "
     u"so you "
     u"cannot define overlapping \"time frames\".\r\n\r\nAll this allows you to very precisely fill in your "
     u"money "
     u"for overtime, weekdays etc; timesheets showing such information use this data to perform the "
     u"necessary "
     u"calculations."},
    {u"UpdateSelectedTimeFrame",
     u"Update selected \"time frame\" (notice that the position may change if either \"day\" or "
     u"\"start-time\" "
     u"have changed)."},
    {u"AddNewTimeFrame", u"Add a new \"time frame\" (will be filled with the data specified)."},
    {u"DeleteSelectedTimeFrame", u"Delete selected \"time frame\"."},
    {u"CanMergeTimeInFrame",
     u"If you plan to move and merge time entries in a timesheet, choose the preferred \"time frames\" where "
     u"you "
     u"want your work time placed. This can be useful if you often work at irregular hours."},
    {u"SelectDayToSetOptions", u"Select the day for which you want to set options."},
    {u"IsDayAlwaysWork",
     u"Workdays with no \"clock-in\" will get \"no-work-done\" entries inserted into timesheets.This can "
     u"improve "
     u"accuracy of statistics etc."},
    {u"WhichColumnsVisible",
     u"Here you can set which columns you want to have visible. This is very useful when importing and "
     u"exporting "
     u"timesheets."},
    {u"WhichColumnsIndex",
     u"Here you can set in which order columns appear. This is very useful when importing and exporting "
     u"timesheets."},
    {u"WhichTasksGroups",
     u"Here you can remove/add \"tasks\" (also called \"groups\"). As \"tasks\" found in timesheets are "
     u"automatically added, you may have to remove them there as well."},
    {u"ShownMoneySymbol", u"Shown money symbol. This will be placed before the money amount."},
    {u"ShownMoneyText", u"Shown money text. This will be placed after the money amount."},
    {u"NewDefaultProjectOptions",
     u"To set new default project options, have this box \"checked\" when clicking the \"OK\" "
     u"button.\r\n\r\nNB: One "
     u"can not change defaults of settings located under the \"{dynCaption}\" page."},
};

// An unknown key gives the key itself as its native text, so the help pane still shows something.
StringView NativeOf(const TKeyText* ABegin, const TKeyText* AEnd, StringView AKey) {
  for (const TKeyText* t = ABegin; t != AEnd; ++t)
    if (t->Key == AKey) return t->Text;
  return AKey;
}

// The columns' check box captions, in the fixed column order.
constexpr StringView kColumnCaptions[ProjectSheetColumnCount] = {u"Date",
                                                                 u"Start (slot)",
                                                                 u"End (slot)",
                                                                 u"Time used (for each time slot)",
                                                                 u"Time used (for each day)",
                                                                 u"Time units (for each time slot)",
                                                                 u"Time units (for each day)",
                                                                 u"Money (for each time slot)",
                                                                 u"Money (for each day)",
                                                                 u"Task",
                                                                 u"Comments"};
// These names make up the object names edt_I_<name> and chk_V_<name>. Each index matches the
// caption above and the TProjectSheetColumn value.
constexpr const char* kColumnNames[ProjectSheetColumnCount] = {
    "Date", "Start", "End", "Used", "DayUsed", "Time", "DayTime", "Money", "DayMoney", "Task", "Comments"};

// Takes an ISO day, 1 to 7, and returns its translated name, with the native name as fallback.
String WeekDayName(Integer AIsoDay) {
  return TransText(kTransFileGeneral, kTransSect_DateTime, WeekDayISO_Key(AIsoDay),
                   WeekDayISO_Native(AIsoDay));
}

QTime ToQTime(TDateTime ATime) {
  // The fraction of a day is turned into milliseconds and rounded; for example, 0.5 gives 43200000
  // ms, which is 12:00.
  const double ms = std::round((ATime - std::floor(ATime)) * 86400000.0);
  // The modulo turns a fraction that rounds up to a full day, 86400000 ms, into midnight rather
  // than a time QTime cannot hold.
  return QTime::fromMSecsSinceStartOfDay(int(ms) % 86400000);
}

// Inverse of ToQTime: 12:00 gives 43200000 / 86400000 = 0.5.
TDateTime FromQTime(const QTime& ATime) { return ATime.msecsSinceStartOfDay() / 86400000.0; }

// The day combo's picture of a work day (1) and of another day (0).
void FillDayImages(TImageList& AImages) {
  // Index 0 is grey, used for any other day, and index 1 is green, used for a work day. Each is a
  // 10 x 10 square inset 3 pixels on a transparent 16 x 16 image.
  AImages.SetSize(16, 16);
  for (const QColor& c : {QColor(0xC0, 0xC0, 0xC0), QColor(0x30, 0x90, 0x30)}) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 3; y < 13; ++y)
      for (int x = 3; x < 13; ++x) image.setPixelColor(x, y, c);
    AImages.Add(image);
  }
}

void Guarded(QObject* ASender, const std::function<void()>& ACall) {
  // Every click and change handler wrapped in Guarded goes through Application_GuardedCall with
  // its sender.
  Application_GuardedCall(ASender, ACall);
}

}  // namespace

// ---- Time frames ---------------------------------------------------------------------------------

String TimeFrame_BuildItem(const TTimeFrameFields& AFields) {
  // The mergeable flag is turned into text by BoolToStr_TrueFalse; TimeFrame_SplitItem reads it
  // back with StrToBool_Lenient.
  return TProjectOptions::GetItemStrFromData(AFields.Day, AFields.Start, AFields.End, AFields.Money,
                                             BoolToStr_TrueFalse(AFields.Mergeable));
}

TTimeFrameFields TimeFrame_SplitItem(const String& AItem) {
  // The splitter reads the five-field layout whatever the settings object holds.
  static const TProjectOptions splitter;
  TTimeFrameFields f;
  String mergeable;
  splitter.GetDataFromItemStr(false, AItem, f.Day, f.Start, f.End, f.Money, mergeable);
  // A lenient read, so any text it accepts sets the flag.
  f.Mergeable = StrToBool_Lenient(mergeable);
  return f;
}

// Returns a message key, or an empty view for a valid item. For example, start 09:00 with end
// 08:00 gives InvalidItemCanNotBefore, and start equal to end gives InvalidItemCanNotSame.
StringView TimeFrame_Validate(const String& AItem) {
  const TTimeFrameFields f = TimeFrame_SplitItem(AItem);
  const TDateTime start = FrameStrToTimeDef(f.Start);
  const TDateTime end = FrameStrToTimeDef(f.End);
  if (end < start) return u"InvalidItemCanNotBefore";
  if (end == start) return u"InvalidItemCanNotSame";
  return {};
}

// Returns the index of the first frame on the same day that overlaps the item, or -1. Days are
// compared as text.
Integer TimeFrame_FindColliding(const TStrings& AItems, const String& AItem) {
  const TTimeFrameFields f = TimeFrame_SplitItem(AItem);
  const TDateTime s = FrameStrToTimeDef(f.Start);
  const TDateTime e = FrameStrToTimeDef(f.End);
  for (Integer i = 0; i < AItems.Count(); ++i) {
    const TTimeFrameFields other = TimeFrame_SplitItem(AItems.Get(i));
    if (other.Day != f.Day) continue;
    const TDateTime s2 = FrameStrToTimeDef(other.Start);
    const TDateTime e2 = FrameStrToTimeDef(other.End);
    // Half-open overlap test: 08:00-12:00 and 12:00-16:00 touch without colliding, because 12:00 <
    // 12:00 is false.
    if (s < e2 && e > s2) return i;
  }
  return -1;
}

// Checks validity first, then collisions. A valid item overlaps an identical one, so an exact
// duplicate is reported as a collision before the list's dupIgnore comes into play.
TTimeFrameEdit TimeFrames_Add(TStringList& AItems, const String& AItem) {
  const StringView invalid = TimeFrame_Validate(AItem);
  if (!invalid.empty()) return {invalid, -1};
  const Integer colliding = TimeFrame_FindColliding(AItems, AItem);
  if (colliding >= 0) return {u"InformOfCollide", colliding};
  // Add returns the item's position in the sorted list, which becomes the new selection.
  return {{}, AItems.Add(AItem)};
}

TTimeFrameEdit TimeFrames_Update(TStringList& AItems, Integer ASelected, const String& AItem) {
  const StringView invalid = TimeFrame_Validate(AItem);
  if (!invalid.empty()) return {invalid, -1};
  // A selection out of range, for example -1, changes nothing and returns no message.
  if (ASelected < 0 || ASelected >= AItems.Count()) return {{}, ASelected};
  const String original = AItems.Get(ASelected);
  // The old item is removed first, so the edited frame cannot collide with its own old version.
  AItems.Delete(ASelected);
  const Integer colliding = TimeFrame_FindColliding(AItems, AItem);
  if (colliding >= 0) {
    const String collidingItem = AItems.Get(colliding);
    // On a collision the original goes back into the list. Re-adding to a sorted list can shift
    // positions, so the colliding frame's index is looked up again by its text.
    AItems.Add(original);
    return {u"InformOfCollide", AItems.IndexOf(collidingItem)};
  }
  // Returns the item's new sorted position, which differs from ASelected when the day or start
  // time moved it.
  return {{}, AItems.Add(AItem)};
}

TTimeFrameEdit TimeFrames_Delete(TStringList& AItems, Integer ASelected) {
  if (ASelected < 0 || ASelected >= AItems.Count()) return {{}, ASelected};
  AItems.Delete(ASelected);
  // After a deletion the first item is selected, or nothing when the list is empty.
  return {{}, AItems.Count() > 0 ? 0 : -1};
}

// ---- The rate ----------------------------------------------------------------------------------

bool ProjectOptions_ReadRate(const String& AText, Extended& AValue) {
  // Surrounding spaces are ignored; empty text reads as a rate of zero and counts as valid.
  String s = TrimStr(AText);
  if (s.empty()) {
    AValue = 0;
    return true;
  }
  const TFormatSettings& fs = LibFormatSettings();
  const Char t = fs.ThousandSeparator;
  const auto isDigit = [](Char c) { return c >= u'0' && c <= u'9'; };
  const size_t at = s.find(t);
  // A single thousand separator followed by exactly three digits, with no decimal separator, may
  // be grouping. For example, with a decimal point and a comma thousand separator, "1,250" becomes
  // "1250", while "1,25" is left alone because the separator is not four characters from the end.
  if (t != fs.DecimalSeparator && at != String::npos && at + 4 == s.size() &&
      s.find(fs.DecimalSeparator) == String::npos &&
      std::all_of(s.begin() + std::ptrdiff_t(at) + 1, s.end(), isDigit)) {
    // Grouped digits before it too, and no leading zero: "0,250" is no thousand.
    const size_t first = s.find_first_not_of(u"+-");
    if (first < at && s[first] != u'0' &&
        std::all_of(s.begin() + std::ptrdiff_t(first), s.begin() + std::ptrdiff_t(at), isDigit))
      s.erase(at, 1);
  }
  bool notANumber = false;
  const Extended value = StrToFloatDef_LenientEx(s, false, false, notANumber, 0);
  // On text that is not a number AValue keeps its old value and the caller gets false.
  if (notANumber) return false;
  AValue = value;
  return true;
}

// Formatted with the same settings the reader uses, so ProjectOptions_ReadRate reads the text back
// as the same value.
String ProjectOptions_RateText(Extended AValue) { return FloatToStr(AValue, LibFormatSettings()); }

// ---- The edited copy -----------------------------------------------------------------------------

TProjectOptionsEdit ProjectOptionsEdit_Read(const TProjectOptions& AProject) {
  TProjectOptionsEdit e;
  // Shows the folder currently in use, not the stored link; ProjectOptions_OverrideLink turns this
  // text back into a link when OK applies it.
  e.OverrideDir = AProject.ProjectFilesDirPathSlashed_Current();
  for (Integer i = 0; i < AProject.WorkDayTimeZones().Count(); ++i)
    e.TimeFrames.push_back(AProject.WorkDayTimeZones()[i]);
  const TStringList& days = AProject.DayOptions();
  for (Integer d = 0; d < 7; ++d)
    e.WorkDays[size_t(d)] = d < days.Count() && GetColumnTextInSepStr(days[d], 0, String(kSep), u"0") == u"1";
  e.MoneySymbol = AProject.MoneySymbol();
  e.MoneyText = AProject.MoneyText();
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c) {
    e.ColVisi[size_t(c)] = AProject.Sheets_ColVisi(TProjectSheetColumn(c));
    e.ColIdx[size_t(c)] = AProject.Sheets_UserColIdx(TProjectSheetColumn(c));
  }
  // Tasks are edited as one text, one task per line.
  e.Tasks = AProject.Tasks().Text();
  e.MakeDefault = AProject.MakeCurrentDefaultSettings();
  return e;
}

// Trims the text and adds a trailing backslash. A path equal to the default becomes empty, meaning
// no override: with default "C:\Data\", the text " C:\Data " gives "".
String ProjectOptions_OverrideLink(const String& AText, const String& ADefaultSlashed) {
  String link = TrimStr(AText);
  if (!link.empty()) link = Path_IncludeTrailingBackslash(link);
  return link == ADefaultSlashed ? String() : link;
}

void ProjectOptionsEdit_Apply(const TProjectOptionsEdit& AEdit, TProjectOptions& AProject,
                              IFrontServices* AFront) {
  // Snapshot taken before any change; the final comparison decides from it whether the project
  // changed.
  TProjectOptionsEdit before = ProjectOptionsEdit_Read(AProject);
  const String linkBefore = AProject.ProjectFilesLinkSlashed();
  const String link =
      ProjectOptions_OverrideLink(AEdit.OverrideDir, AProject.ProjectFilesDirPathSlashed_Default());
  // Only a changed link is stored, followed by recomputing the folders and rescanning for project
  // files.
  if (link != AProject.ProjectFilesLinkSlashed()) {
    AProject.SetProjectFilesLinkSlashed(link);
    // A project without a file has no data folder yet: the link waits for the first save, which
    // derives the folders again (recomputing now would drop it).
    if (!AProject.ProjectPathName().empty()) AProject.UpdateProjectPathes();
    if (AFront) AFront->UpdateScanForProjectFiles();
  }
  TStringList& days = AProject.DayOptions();
  // Rewrites only the rows the project has, up to seven, and changes only their first column,
  // keeping the others.
  for (Integer d = 0; d < 7 && d < days.Count(); ++d)
    days.Put(d, SetColumnTextInSepStr(days[d], 0, String(kSep), AEdit.WorkDays[size_t(d)] ? u"1" : u"0"));
  // The frames are replaced as a whole, in the dialog's sorted order.
  AProject.WorkDayTimeZones().Clear();
  for (const String& item : AEdit.TimeFrames) AProject.WorkDayTimeZones().Add(item);
  AProject.SetMoneySymbol(AEdit.MoneySymbol);
  AProject.SetMoneyText(AEdit.MoneyText);
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c) {
    AProject.SetSheets_ColVisi(TProjectSheetColumn(c), AEdit.ColVisi[size_t(c)]);
    AProject.SetSheets_UserColIdx(TProjectSheetColumn(c), AEdit.ColIdx[size_t(c)]);
  }
  // The sorted list without duplicates keeps one of each; an empty line is no task.
  TStringList lines;
  lines.SetText(AEdit.Tasks);
  AProject.Tasks().Clear();
  for (Integer i = 0; i < lines.Count(); ++i)
    if (!lines[i].empty()) AProject.Tasks().Add(lines[i]);
  AProject.SetMakeCurrentDefaultSettings(AEdit.MakeDefault);
  // Settings written back as they were are no change to save. Making them the defaults writes
  // the defaults file, not the project.
  before.MakeDefault = AEdit.MakeDefault;
  // The link is compared on its own because Read reports the current folder, which does not change
  // yet for a project without a file.
  if (ProjectOptionsEdit_Read(AProject) != before || AProject.ProjectFilesLinkSlashed() != linkBefore)
    AProject.ProjectConfigurationChanged = true;
  // The active sheet is shown again whether or not anything changed.
  if (AFront) AFront->UpdateActiveSheetShow();
}

void ProjectOptions_CalculateOpenSheets(IFrontServices* AFront) {
  if (!AFront) return;
  // Recalculates every open frame that is a time sheet and skips every other kind.
  for (TFrameAncestor* page : AFront->ExtractAllOpenSheetFramesArr())
    if (auto* sheet = dynamic_cast<TFrameTimeSheet*>(page))
      CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(sheet->Core());
}

// ---- The dialog ----------------------------------------------------------------------------------

TFormProjectOptions::TFormProjectOptions() : TvrFormGenericStructEx(QStringLiteral("FormProjectOptions")) {
  // Sorted, so each index is a position in sorted order that cb_S_TimeSlot mirrors one to one; an
  // exact duplicate is dropped on Add.
  FTimeFrames.SetSorted(true);
  FTimeFrames.SetDuplicates(dupIgnore);
  // The dialog deletes itself once closed.
  setAttribute(Qt::WA_DeleteOnClose);
}

TFormProjectOptions::~TFormProjectOptions() {
  // A window freed while shown closes only in the base's destructor, where the focused rate field
  // still reports that its editing finished: this window's handler must not run by then.
  if (edt_S_MoneyHour) edt_S_MoneyHour->disconnect(this);
}

TProjectOptions& TFormProjectOptions::Project() const {
  // No null checks: a shared module and a current project must exist while the dialog is open.
  return ModuleShared()->ProgramOptions().CurrentProject();
}

// Builds the four pages, the bottom row and the help pane, then sets the help keys and the
// connections.
void TFormProjectOptions::BuildUserInterface() {
  setWindowTitle(QStringLiteral("Project Options"));
  setMinimumSize(525, 425);
  auto* central = new QWidget(this);
  auto* outer = new QHBoxLayout(central);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  pgcOptions = new QTabWidget(central);
  pgcOptions->setObjectName(QStringLiteral("pgcOptions"));
  PageControl_SwitchPagesByKeys(*pgcOptions);
  left->addWidget(pgcOptions, 1);
  auto page = [this](const char* AName, const QString& ACaption) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(AName));
    pgcOptions->addTab(w, ACaption);
    return w;
  };
  // Buttons made here are not auto-default, so Enter triggers only btnOK, which is made the
  // default below.
  auto button = [](QWidget* AParent, const char* AName, const QString& ACaption) {
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    b->setAutoDefault(false);
    return b;
  };
  auto named = [](auto* AWidget, const char* AName) {
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
  };
  // A label is named after the control it names, for its translation.
  auto label = [](const QString& ACaption, QWidget* AParent, QWidget* ABuddy) {
    auto* l = new QLabel(ACaption, AParent);
    l->setBuddy(ABuddy);
    l->setObjectName(QStringLiteral("lbl_") + ABuddy->objectName());
    return l;
  };

  // Project
  tsProject = page("tsProject", QStringLiteral("Project"));
  {
    auto* l = new QVBoxLayout(tsProject);
    auto* group = new QGroupBox(
        QStringLiteral("Override directory path used for project data files such as timesheets"), tsProject);
    group->setObjectName(QStringLiteral("gb_P_Override"));
    auto* g = new QHBoxLayout(group);
    edt_P_OverrideDefault = named(new QLineEdit(group), "edt_P_OverrideDefault");
    btn_P_OverrideDefault = button(group, "btn_P_OverrideDefault", QStringLiteral("..."));
    btn_P_OverrideDefault->setFixedWidth(30);
    g->addWidget(edt_P_OverrideDefault, 1);
    g->addWidget(btn_P_OverrideDefault);
    l->addWidget(group);
    l->addStretch(1);
  }

  // Time and money
  tsWork = page("tsWork", QStringLiteral("Time and money"));
  {
    auto* l = new QVBoxLayout(tsWork);
    auto* frames =
        new QGroupBox(QStringLiteral("Configuration of time frames and their money rates per hour"), tsWork);
    frames->setObjectName(QStringLiteral("gb_S_TimeFrames"));
    auto* g = new QGridLayout(frames);
    cb_S_TimeSlot = named(new TvrComboBox(frames), "cb_S_TimeSlot");
    cb_S_TimeSlot->SetStyle(csOwnerDrawFixed);
    // Item texts are split on "@" into day, start, stop and money; the money column is
    // right-aligned.
    cb_S_TimeSlot->SetColumnSeparator(String(kSep));
    for (StringView id : {u"day", u"start", u"stop", u"money"})
      cb_S_TimeSlot->Columns().Add()->SetNameID(String(id));
    cb_S_TimeSlot->Columns().Items(3)->SetAlignment(taRightJustify);
    // Two columns, day number and name, filled in FormCreate with texts such as "1@" followed by
    // the day's name.
    cb_S_DayOfWeek = named(new TvrComboBox(frames), "cb_S_DayOfWeek");
    cb_S_DayOfWeek->SetStyle(csOwnerDrawFixed);
    cb_S_DayOfWeek->SetColumnSeparator(String(kSep));
    cb_S_DayOfWeek->Columns().Add();
    cb_S_DayOfWeek->Columns().Add();
    // Made in the order they are laid out, row by row, which is the order Tab takes.
    edt_S_MoneyHour = named(new QLineEdit(QStringLiteral("0"), frames), "edt_S_MoneyHour");
    dtp_S_StartTime = named(new TvrTimeEdit(frames), "dtp_S_StartTime");
    dtp_S_EndTime = named(new TvrTimeEdit(frames), "dtp_S_EndTime");
    ckb_S_CanMergeEntries = named(
        new QCheckBox(QStringLiteral("Favour this time frame if/when combining time entries in a timesheet"),
                      frames),
        "ckb_S_CanMergeEntries");
    btn_S_Update = button(frames, "btn_S_Update", QStringLiteral("Update"));
    btn_S_Add = button(frames, "btn_S_Add", QStringLiteral("Add"));
    btn_S_Delete = button(frames, "btn_S_Delete", QStringLiteral("Delete"));
    g->addWidget(label(QStringLiteral("Time frame"), frames, cb_S_TimeSlot), 0, 0);
    g->addWidget(cb_S_TimeSlot, 0, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Day in week"), frames, cb_S_DayOfWeek), 1, 0);
    g->addWidget(cb_S_DayOfWeek, 1, 1);
    g->addWidget(label(QStringLiteral("Money hour"), frames, edt_S_MoneyHour), 1, 2);
    g->addWidget(edt_S_MoneyHour, 1, 3);
    g->addWidget(label(QStringLiteral("Start time"), frames, dtp_S_StartTime), 2, 0);
    g->addWidget(dtp_S_StartTime, 2, 1);
    g->addWidget(label(QStringLiteral("End time"), frames, dtp_S_EndTime), 2, 2);
    g->addWidget(dtp_S_EndTime, 2, 3);
    g->addWidget(ckb_S_CanMergeEntries, 3, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btn_S_Update, btn_S_Add, btn_S_Delete}) buttons->addWidget(b);
    g->addLayout(buttons, 4, 0, 1, 4);
    // "All in Project" stays hidden: the open sheets are all a project's sheets the window holds.
    auto* functions = new QMenu(frames);
    functions->setObjectName(QStringLiteral("pm_S_Functions_Update"));
    QAction* allOpen = functions->addAction(QStringLiteral("All Open"));
    allOpen->setObjectName(QStringLiteral("miAllOpen"));
    // Recalculates all open sheets with the project's settings as they currently stand in the
    // project, not as edited in the dialog.
    connect(allOpen, &QAction::triggered, this, [this] {
      Guarded(this, [] { ProjectOptions_CalculateOpenSheets(ModuleShared()->FrontServices()); });
    });
    // The menu appears on a right-click anywhere on the time frame group box.
    frames->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frames, &QWidget::customContextMenuRequested, functions,
            [frames, functions](const QPoint& APos) { functions->popup(frames->mapToGlobal(APos)); });
    l->addWidget(frames);

    auto* daysBox = new QGroupBox(QStringLiteral("Configuration of days"), tsWork);
    daysBox->setObjectName(QStringLiteral("gb_D_Days"));
    auto* d = new QGridLayout(daysBox);
    cb_D_DayOfWeek = named(new TvrComboBox(daysBox), "cb_D_DayOfWeek");
    cb_D_DayOfWeek->SetStyle(csOwnerDrawFixed);
    cb_D_DayOfWeek->SetColumnSeparator(String(kSep));
    cb_D_DayOfWeek->Columns().Add();
    cb_D_DayOfWeek->Columns().Add();
    // Third column holds the work-day flag, 0 or 1, written by SetDayItem.
    cb_D_DayOfWeek->Columns().Add()->SetDrawWhenSelected(false);
    cb_D_DayOfWeek->SetItemsAutoManage(cbimAllColumns);
    // Parented to the combo, which therefore owns it; FillDayImages gives it the two day pictures.
    auto* images = new TImageList(cb_D_DayOfWeek);
    FillDayImages(*images);
    cb_D_DayOfWeek->SetImages(images);
    btn_D_DayOfWeek = button(daysBox, "btn_D_DayOfWeek", QStringLiteral("&Update"));
    cbk_D_WorkDay = named(
        new QCheckBox(QStringLiteral("Always consider as work day (used for statistics etc.)"), daysBox),
        "cbk_D_WorkDay");
    d->addWidget(label(QStringLiteral("Day in week"), daysBox, cb_D_DayOfWeek), 0, 0);
    d->addWidget(cb_D_DayOfWeek, 0, 1);
    d->addWidget(btn_D_DayOfWeek, 0, 2);
    d->addWidget(cbk_D_WorkDay, 1, 0, 1, 3);
    l->addWidget(daysBox);

    auto* money = new QGroupBox(QStringLiteral("Money appearance"), tsWork);
    money->setObjectName(QStringLiteral("gb_M_Money"));
    auto* m = new QHBoxLayout(money);
    edt_M_Symbol = named(new QLineEdit(money), "edt_M_Symbol");
    edt_M_Text = named(new QLineEdit(money), "edt_M_Text");
    m->addWidget(label(QStringLiteral("Symbol"), money, edt_M_Symbol));
    m->addWidget(edt_M_Symbol);
    m->addWidget(label(QStringLiteral("Text"), money, edt_M_Text));
    m->addWidget(edt_M_Text);
    l->addWidget(money);
    l->addStretch(1);
  }

  // Sheets and columns
  tsSheets = page("tsSheets", QStringLiteral("Sheets and columns"));
  {
    auto* l = new QVBoxLayout(tsSheets);
    auto* group = new QGroupBox(QStringLiteral("Columns index / visible configuration "), tsSheets);
    group->setObjectName(QStringLiteral("gb_I_Columns"));
    auto* g = new QGridLayout(group);
    // One spin box and one check box per column, on row c of the grid.
    for (Integer c = 0; c < ProjectSheetColumnCount; ++c) {
      auto* spin = new QSpinBox(group);
      spin->setObjectName(QStringLiteral("edt_I_") + QString::fromLatin1(kColumnNames[c]));
      // Each spin box takes 1..ProjectSheetColumnCount; nothing here prevents two columns from
      // getting the same index.
      spin->setRange(1, ProjectSheetColumnCount);
      auto* check = new QCheckBox(ToQ(String(kColumnCaptions[c])), group);
      check->setObjectName(QStringLiteral("chk_V_") + QString::fromLatin1(kColumnNames[c]));
      edt_I[size_t(c)] = spin;
      chk_V[size_t(c)] = check;
      g->addWidget(spin, c, 0);
      g->addWidget(check, c, 1);
    }
    g->setColumnStretch(1, 1);
    l->addWidget(group);
    l->addStretch(1);
  }

  // Tasks and groups
  tsTasks = page("tsTasks", QStringLiteral("Tasks and groups"));
  {
    auto* l = new QVBoxLayout(tsTasks);
    auto* group = new QGroupBox(QStringLiteral("Tasks and groups (one per line)"), tsTasks);
    group->setObjectName(QStringLiteral("gb_T_Tasks"));
    auto* g = new QVBoxLayout(group);
    memTasks = named(new TvrMemo(group), "memTasks");
    g->addWidget(memTasks);
    l->addWidget(group, 1);
  }

  auto* bottom = new QHBoxLayout;
  chkDefault = named(new QCheckBox(QStringLiteral("Make default project settings"), central), "chkDefault");
  btnOK = button(central, "btnOK", QStringLiteral("&OK"));
  btnOK->setDefault(true);
  btnCancel = button(central, "btnCancel", QStringLiteral("&Cancel"));
  bottom->addWidget(chkDefault, 1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  left->addLayout(bottom);

  pnlHelp = named(new TvrDynamicHelp(central), "pnlHelp");
  pnlHelp->setFixedWidth(200);
  pnlHelp->SetHeadingText(u"Dynamic help");
  outer->addWidget(pnlHelp);
  setCentralWidget(central);
  resize(800, 480);

  // Several controls can share one key; every column check box and every index spin box gets the
  // same key as the rest of its group.
  const std::pair<std::vector<QWidget*>, StringView> keys[] = {
      {{edt_P_OverrideDefault, btn_P_OverrideDefault}, u"ProjectFilesPath"},
      {{cb_S_DayOfWeek}, u"ChooseTheDayForConf"},
      {{dtp_S_StartTime}, u"StartTimeOfFrame"},
      {{dtp_S_EndTime}, u"EndTimeOfFrame"},
      {{edt_S_MoneyHour}, u"MoneyPerHour"},
      {{cb_S_TimeSlot}, u"ViewSelectTimeFrame"},
      {{btn_S_Update}, u"UpdateSelectedTimeFrame"},
      {{btn_S_Add}, u"AddNewTimeFrame"},
      {{btn_S_Delete}, u"DeleteSelectedTimeFrame"},
      {{ckb_S_CanMergeEntries}, u"CanMergeTimeInFrame"},
      {{cb_D_DayOfWeek}, u"SelectDayToSetOptions"},
      {{cbk_D_WorkDay}, u"IsDayAlwaysWork"},
      {{chk_V.begin(), chk_V.end()}, u"WhichColumnsVisible"},
      {{edt_I.begin(), edt_I.end()}, u"WhichColumnsIndex"},
      {{memTasks}, u"WhichTasksGroups"},
      {{edt_M_Symbol}, u"ShownMoneySymbol"},
      {{edt_M_Text}, u"ShownMoneyText"},
      {{chkDefault}, u"NewDefaultProjectOptions"},
  };
  for (const auto& [controls, key] : keys)
    for (QWidget* c : controls) pnlHelp->SetHelpKey(c, String(key));
  pnlHelp->OnHelpText = [this](const String& AKey) { return HelpText(AKey); };

  // The button handlers that change data run through Guarded.
  connect(btnOK, &QPushButton::clicked, this, [this] { Guarded(this, [this] { btnOKClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  SetEscapeButton(btnCancel);
  connect(btn_S_Add, &QPushButton::clicked, this, [this] { Guarded(this, [this] { btn_S_AddClick(); }); });
  connect(btn_S_Update, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btn_S_UpdateClick(); }); });
  connect(btn_S_Delete, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btn_S_DeleteClick(); }); });
  connect(btn_D_DayOfWeek, &QPushButton::clicked, this, [this] { btn_D_DayOfWeekClick(); });
  connect(btn_P_OverrideDefault, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { btn_P_OverrideDefaultClick(); }); });
  // Fires on programmatic changes too, except where FillTimeSlots and ShowTimeFrameEdit block the
  // combo's signals.
  connect(cb_S_TimeSlot, &QComboBox::currentIndexChanged, this,
          [this] { Guarded(this, [this] { cb_S_TimeSlotChange(); }); });
  connect(cb_D_DayOfWeek, &QComboBox::currentIndexChanged, this, [this] { cb_D_DayOfWeekChange(); });
  // textEdited fires only for user typing, so the setText calls in the money handlers do not run
  // the check again.
  connect(edt_S_MoneyHour, &QLineEdit::textEdited, this, [this] { edt_S_MoneyHourChange(); });
  // Reformats the rate when the field is left; the destructor disconnects this.
  connect(edt_S_MoneyHour, &QLineEdit::editingFinished, this, [this] { edt_S_MoneyHourExit(); });
  connect(pgcOptions, &QTabWidget::currentChanged, this, [this] { FocusActivePageControl(); });
}

void TFormProjectOptions::FormCreate() {
  const TProjectOptionsEdit e = ProjectOptionsEdit_Read(Project());
  edt_P_OverrideDefault->setText(ToQ(e.OverrideDir));
  pgcOptions->setCurrentIndex(pgProject);
  // Reset before any frame is shown, so a rate that cannot be read falls back to 0.
  FOldMoneyHour = 0;
  edt_S_MoneyHour->setText(QStringLiteral("0"));
  dtp_S_StartTime->setTime(QTime(0, 0));
  dtp_S_EndTime->setTime(QTime(0, 0));
  ckb_S_CanMergeEntries->setChecked(false);

  edt_M_Symbol->setText(ToQ(e.MoneySymbol));
  edt_M_Text->setText(ToQ(e.MoneyText));
  for (size_t c = 0; c < size_t(ProjectSheetColumnCount); ++c) {
    chk_V[c]->setChecked(e.ColVisi[c]);
    edt_I[c]->setValue(e.ColIdx[c]);
  }

  // Texts like "3@" followed by the name, in ISO order, so index d-1 is day d.
  for (Integer d = 1; d <= 7; ++d) cb_S_DayOfWeek->addItem(ToQ(IntToStr(d) + String(kSep) + WeekDayName(d)));
  cb_S_DayOfWeek->MeasureItems();
  cb_S_DayOfWeek->setCurrentIndex(0);
  // Added through the sorted list, so the order shown can differ from the project's order.
  for (const String& item : e.TimeFrames) FTimeFrames.Add(item);
  // Selects the first frame, whose values then fill the fields, or nothing when there are no
  // frames.
  FillTimeSlots(FTimeFrames.Count() > 0 ? 0 : -1);

  cbk_D_WorkDay->setChecked(false);
  // Seven empty records are made first, because SetDayItem addresses records by index.
  for (Integer d = 1; d <= 7; ++d) cb_D_DayOfWeek->ItemsEx().AddRecordEx(String(), -1, 0, true);
  for (Integer d = 0; d < 7; ++d) SetDayItem(d, e.WorkDays[size_t(d)]);
  cb_D_DayOfWeek->MeasureItems();
  cb_D_DayOfWeek->setCurrentIndex(0);
  // Called directly because setting an index the combo already has does not emit
  // currentIndexChanged.
  cb_D_DayOfWeekChange();

  memTasks->SetText(e.Tasks);
  chkDefault->setChecked(e.MakeDefault);

  // Init data with a page wins over the page saved last time.
  if (const auto* init = InitData<TFormProjectOptions_InitData>();
      init && init->ActivePageIdx >= 0 && init->ActivePageIdx < pgcOptions->count()) {
    pgcOptions->setCurrentIndex(init->ActivePageIdx);
    // Tells LoadMiscGUI not to replace this page with the saved one.
    FInitPageAsked = true;
  }
  UpdateButtons();
}

void TFormProjectOptions::OwnCreateAfterFirstShow() { FocusActivePageControl(); }

void TFormProjectOptions::FocusActivePageControl() {
  // Entries are in tab order; pscDate picks the first column's check box.
  QWidget* first[] = {edt_P_OverrideDefault, cb_S_TimeSlot, chk_V[pscDate], memTasks};
  const int page = pgcOptions->currentIndex();
  if (page >= 0 && page < int(std::size(first))) first[page]->setFocus();
}

void TFormProjectOptions::SaveMiscGUI(const String& AIniFileNamePath) {
  const String section = FromQ(objectName());
  // The result of the save is not checked here.
  OptionsIni_Save(AIniFileNamePath, {}, [&](TMemIniFile& AIni) {
    AIni.WriteInteger(section, kPageIndexKey, pgcOptions->currentIndex());
  });
}

void TFormProjectOptions::LoadMiscGUI(const String& AIniFileNamePath) {
  // A page asked for through init data takes precedence over the stored page.
  if (FInitPageAsked) return;
  const String section = FromQ(objectName());
  OptionsIni_Load(AIniFileNamePath, {}, [&](const TMemIniFile& AIni) {
    // The default is the current page; an index outside the tab count is ignored.
    const Integer page = AIni.ReadInteger(section, kPageIndexKey, pgcOptions->currentIndex());
    if (page >= 0 && page < pgcOptions->count()) pgcOptions->setCurrentIndex(page);
  });
}

void TFormProjectOptions::LanguageCulture_SetNativeOnce() {
  TvrFormGenericStructEx::LanguageCulture_SetNativeOnce();
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  // Messages and help texts go into separate sections of the program's translation file.
  for (const TMessageRow& t : kMessages)
    controller->Set_TransResStr_Native(String(kTransFileProgram), String(kTransSect_MessageProjectOptions),
                                       String(t.Key), String(t.Text), String());
  for (const TKeyText& t : kHelp)
    controller->Set_TransResStr_Native(String(kTransFileProgram), String(kTransSect_HelpProjectOptions),
                                       String(t.Key), String(t.Text),
                                       t.Key == u"NewDefaultProjectOptions" ? String(u"__curly") : String());
}

void TFormProjectOptions::LanguageCulture_SetNativeOnce_GUI() { TranslateControls(true); }

void TFormProjectOptions::LanguageCulture_LoadCurrent_GUI() { TranslateControls(false); }

void TFormProjectOptions::TranslateControls(bool ANative) {
  TModuleShared* module = ModuleShared();
  if (!module) return;
  TvrlgLanguageAssistantControls& c = module->LanguageComposite().Controls();
  const String file(kTransFileProgram), section(kTransSect_Controls);
  if (ANative)
    c.Save_Trans_Dialog(file, section, this, pgcOptions, pnlHelp->Heading());
  else
    c.Load_Trans_Dialog(file, section, this, pgcOptions, pnlHelp->Heading());
}

String TFormProjectOptions::HelpText(const String& AKey) const {
  // An empty key, for a control without help, gives the shared no-help text.
  if (AKey.empty())
    return Module_SharedMixedText(DataModule(), u"NoHelpAvailableTopic",
                                  u"No help available for this topic.");
  const StringView native = NativeOf(std::begin(kHelp), std::end(kHelp), AKey);
  // The caption is read from the tab itself, so the help text names the page in the language
  // shown.
  const String caption = FromQ(pgcOptions->tabText(pgProject));
  return TransText(kTransFileProgram, kTransSect_HelpProjectOptions, AKey, native, {{kCaptionVar, caption}});
}

void TFormProjectOptions::ShowMessage(StringView AKey) const {
  // A key not in the table shows no box at all.
  for (const TMessageRow& m : kMessages)
    if (m.Key == AKey)
      MessageDlgTrans(TransText(kTransFileProgram, kTransSect_MessageProjectOptions, AKey, m.Text), m.Kind,
                      mbsOK, 0);
}

void TFormProjectOptions::FillTimeSlots(Integer ASelect) {
  {
    // Signals are blocked while the items are rebuilt, so cb_S_TimeSlotChange is not run once for
    // each added item.
    const QSignalBlocker block(cb_S_TimeSlot);
    cb_S_TimeSlot->clear();
    for (Integer i = 0; i < FTimeFrames.Count(); ++i) cb_S_TimeSlot->addItem(ToQ(FTimeFrames[i]));
    cb_S_TimeSlot->MeasureItems();
    cb_S_TimeSlot->setCurrentIndex(ASelect);
  }
  // Run once, only when something is selected; with -1 the fields keep the values they had.
  if (ASelect >= 0) cb_S_TimeSlotChange();
  UpdateButtons();
}

void TFormProjectOptions::cb_S_TimeSlotChange() {
  // Called before the early return, so the buttons are also updated when nothing is selected.
  UpdateButtons();
  const Integer idx = cb_S_TimeSlot->currentIndex();
  if (idx < 0) return;
  const TTimeFrameFields f = TimeFrame_SplitItem(FTimeFrames[idx]);
  // The day text becomes a combo index, clamped to 0..6: "9" gives 6, and text that is not a
  // number reads as 1 and gives 0.
  cb_S_DayOfWeek->setCurrentIndex(std::clamp(StrToIntDef(f.Day, 1) - 1, 0, 6));
  dtp_S_StartTime->setTime(ToQTime(StrToTime(f.Start, LibFormatSettings())));
  dtp_S_EndTime->setTime(ToQTime(StrToTime(f.End, LibFormatSettings())));
  // The money text is shown as stored.
  edt_S_MoneyHour->setText(ToQ(f.Money));
  ckb_S_CanMergeEntries->setChecked(f.Mergeable);
}

String TFormProjectOptions::EditedTimeFrameItem() const {
  TTimeFrameFields f;
  // Takes the main column of the selected day item; for example, "3@" followed by a name gives
  // "3".
  f.Day = cb_S_DayOfWeek->GetMainColumnText(cb_S_DayOfWeek->GetItemStr(cb_S_DayOfWeek->currentIndex()));
  f.Start = TimeToFrameStr(FromQTime(dtp_S_StartTime->time()));
  f.End = TimeToFrameStr(FromQTime(dtp_S_EndTime->time()));
  // The rate as the field takes it when left, whether or not it was left before the click.
  Extended rate = FOldMoneyHour;
  ProjectOptions_ReadRate(FromQ(edt_S_MoneyHour->text()), rate);
  f.Money = ProjectOptions_RateText(rate);
  f.Mergeable = ckb_S_CanMergeEntries->isChecked();
  return TimeFrame_BuildItem(f);
}

void TFormProjectOptions::ShowTimeFrameEdit(const TTimeFrameEdit& AEdit) {
  if (AEdit.MessageKey.empty()) {
    // On success the combo is rebuilt from the list, with the new selection shown in the fields.
    FillTimeSlots(AEdit.Select);
    return;
  }
  // A refused item leaves the list and the edited values as they are, for the typed times to be
  // corrected: a collision only highlights the frame it overlaps, without showing it in the fields.
  if (AEdit.Select >= 0) {
    {
      const QSignalBlocker block(cb_S_TimeSlot);
      cb_S_TimeSlot->setCurrentIndex(AEdit.Select);
    }
    UpdateButtons();
    cb_S_TimeSlot->setFocus();
  }
  // Shown last, after the overlapped frame has been highlighted.
  ShowMessage(AEdit.MessageKey);
}

void TFormProjectOptions::btn_S_AddClick() {
  // Each click only builds the edited item and hands the result to ShowTimeFrameEdit; the list
  // rules stay in TimeFrames_Add.
  ShowTimeFrameEdit(TimeFrames_Add(FTimeFrames, EditedTimeFrameItem()));
}

void TFormProjectOptions::btn_S_UpdateClick() {
  // The combo's current index is the position in FTimeFrames, since both hold the same sorted
  // items.
  ShowTimeFrameEdit(TimeFrames_Update(FTimeFrames, cb_S_TimeSlot->currentIndex(), EditedTimeFrameItem()));
}

void TFormProjectOptions::btn_S_DeleteClick() {
  ShowTimeFrameEdit(TimeFrames_Delete(FTimeFrames, cb_S_TimeSlot->currentIndex()));
}

void TFormProjectOptions::SetDayItem(Integer ADay, bool AWorkDay) {
  // FDayOptions holds the flags that CollectEdit reads; the record only shows them.
  FDayOptions[size_t(ADay)].OptIsWorkDay = AWorkDay;
  TvrCollectionComboBoxRecord* record = cb_D_DayOfWeek->ItemsEx().Items(ADay);
  record->SetImageIndex(AWorkDay ? 1 : 0);
  // Record text in the form "d@name@1" for a work day or "d@name@0" otherwise, with image 1 or 0
  // to match.
  record->SetColumnsStr(IntToStr(ADay + 1) + String(kSep) + WeekDayName(ADay + 1) + String(kSep) +
                        (AWorkDay ? u"1" : u"0"));
}

void TFormProjectOptions::cb_D_DayOfWeekChange() {
  const Integer idx = cb_D_DayOfWeek->currentIndex();
  // The check box shows the stored flag of the chosen day; nothing is saved until Update is
  // clicked.
  if (idx >= 0 && idx < 7) cbk_D_WorkDay->setChecked(FDayOptions[size_t(idx)].OptIsWorkDay);
}

void TFormProjectOptions::btn_D_DayOfWeekClick() {
  const Integer idx = cb_D_DayOfWeek->currentIndex();
  if (idx < 0 || idx >= 7) return;
  SetDayItem(idx, cbk_D_WorkDay->isChecked());
  // Reselected and repainted so the changed picture and text of the item show at once.
  cb_D_DayOfWeek->setCurrentIndex(idx);
  cb_D_DayOfWeek->update();
}

void TFormProjectOptions::edt_S_MoneyHourChange() {
  // A character that makes the text no number is refused as it is typed. The text stays as
  // typed until the field is left: written over while typing, "1," would become "1." before
  // the "250" that makes it a thousand.
  Extended value = 0;
  if (!ProjectOptions_ReadRate(FromQ(edt_S_MoneyHour->text()), value)) {
    // Falls back to the last valid rate, formatted; for example, typing "a" after "1" turns the
    // field back into "1".
    edt_S_MoneyHour->setText(ToQ(ProjectOptions_RateText(FOldMoneyHour)));
    return;
  }
  FOldMoneyHour = value;
}

void TFormProjectOptions::edt_S_MoneyHourExit() {
  Extended value = FOldMoneyHour;
  // Text that cannot be read keeps the last valid rate; "1,250" with a comma thousand separator is
  // shown as "1250".
  ProjectOptions_ReadRate(FromQ(edt_S_MoneyHour->text()), value);
  edt_S_MoneyHour->setText(ToQ(ProjectOptions_RateText(value)));
}

void TFormProjectOptions::btn_P_OverrideDefaultClick() {
  // The folder dialog opens at the path typed in the field; a confirmed choice replaces that text.
  FOverrideDialog.Request().InitialDir = FromQ(edt_P_OverrideDefault->text());
  if (FOverrideDialog.Execute()) edt_P_OverrideDefault->setText(ToQ(FOverrideDialog.FileName()));
}

void TFormProjectOptions::UpdateButtons() {
  // Update and Delete need a selected frame; Add works without one.
  const bool selected = cb_S_TimeSlot->currentIndex() >= 0;
  btn_S_Update->setEnabled(selected);
  btn_S_Delete->setEnabled(selected);
}

TProjectOptionsEdit TFormProjectOptions::CollectEdit() const {
  TProjectOptionsEdit e;
  e.OverrideDir = FromQ(edt_P_OverrideDefault->text());
  // Frames come from the list, not from the fields; a frame typed but never added or updated is
  // not included.
  for (Integer i = 0; i < FTimeFrames.Count(); ++i) e.TimeFrames.push_back(FTimeFrames[i]);
  for (size_t d = 0; d < 7; ++d) e.WorkDays[d] = FDayOptions[d].OptIsWorkDay;
  e.MoneySymbol = FromQ(edt_M_Symbol->text());
  e.MoneyText = FromQ(edt_M_Text->text());
  for (size_t c = 0; c < size_t(ProjectSheetColumnCount); ++c) {
    e.ColVisi[c] = chk_V[c]->isChecked();
    e.ColIdx[c] = edt_I[c]->value();
  }
  e.Tasks = memTasks->Text();
  e.MakeDefault = chkDefault->isChecked();
  return e;
}

void TFormProjectOptions::btnOKClick() {
  // Applies the settings first, then ends the dialog the way it was shown: with a modal result or
  // by closing.
  ProjectOptionsEdit_Apply(CollectEdit(), Project(), ModuleShared()->FrontServices());
  if (IsShownModal())
    SetModalResult(mrOk);
  else
    close();
}

void TFormProjectOptions::btnCancelClick() {
  // Nothing is collected, so the project stays exactly as it was.
  if (IsShownModal())
    SetModalResult(mrCancel);
  else
    close();
}

}  // namespace hv
