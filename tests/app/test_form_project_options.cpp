// The project options dialog: its rules over item lists and an edited copy of the settings, then
// the real dialog inside the running program, driven with keys and mouse clicks, opened through
// the module on a page, confirmed and cancelled; pictures of every page go to the build folder.

#include "app/form_project_options.h"

#include "app/frame_timesheet.h"
#include "app/front_form.h"
#include "app/front_services.h"
#include "app/program_texts.h"
#include "app/status_panels.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_periods.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/CvrDynamicHelp.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/CvrTimeEdit.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrControls.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/rtl/Utf.h"
#include "gui/language/UvrSysLanCore.h"
#include "tests/app/program_fixture.h"
#include "tests/support/PageKeys.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;
using test::StringsOf;

constexpr StringView kCollide = u"This time frame overlaps the highlighted one.";

String Frame(StringView ADay, StringView AStart, StringView AEnd, StringView AMoney = u"10") {
  return TimeFrame_BuildItem({String(ADay), String(AStart), String(AEnd), String(AMoney), false});
}

std::unique_ptr<TStringList> SortedFrames() {
  auto list = std::make_unique<TStringList>();
  list->SetSorted(true);
  list->SetDuplicates(dupIgnore);
  return list;
}

// ---- Rules without widgets --------------------------------------------------------------------

TEST(ProjectOptionsFrames, ItemsAreBuiltAndSplitInTheFiveFieldLayout) {
  const TTimeFrameFields f{u"3", u"08:00:00", u"12:00:00", u"25.5", true};
  EXPECT_EQ(TimeFrame_BuildItem(f), u"3@08:00:00@12:00:00@25.5@True@");
  EXPECT_EQ(TimeFrame_SplitItem(TimeFrame_BuildItem(f)), f);
  // A short item gives empty fields, not an error; a field without its "@" counts as missing.
  EXPECT_EQ(TimeFrame_SplitItem(u"2@09:00:00"), (TTimeFrameFields{u"2", u"", u"", u"", false}));
}

TEST(ProjectOptionsFrames, ValidationAndCollisions) {
  // The list holds Monday 08:00-12:00 (item 0) and 18:00-20:00 (item 1).
  struct Case {
    const char* Label;
    String Item;
    StringView AddMessage;
    Integer Collides;  // index in the list above; -1 none
  } cases[] = {
      {"touching after", Frame(u"1", u"12:00:00", u"17:00:00"), u"", -1},
      {"touching before", Frame(u"1", u"06:00:00", u"08:00:00"), u"", -1},
      {"touching both", Frame(u"1", u"12:00:00", u"18:00:00"), u"", -1},
      {"one second later", Frame(u"1", u"12:00:01", u"17:00:00"), u"", -1},
      {"overlapping the end by a second", Frame(u"1", u"11:59:59", u"17:00:00"), u"InformOfCollide", 0},
      {"overlapping the start by a second", Frame(u"1", u"06:00:00", u"08:00:01"), u"InformOfCollide", 0},
      {"covering", Frame(u"1", u"07:00:00", u"13:00:00"), u"InformOfCollide", 0},
      {"contained", Frame(u"1", u"09:00:00", u"10:00:00"), u"InformOfCollide", 0},
      {"identical", Frame(u"1", u"08:00:00", u"12:00:00", u"99"), u"InformOfCollide", 0},
      {"other day", Frame(u"2", u"08:00:00", u"12:00:00"), u"", -1},
      {"second frame", Frame(u"1", u"17:00:00", u"18:30:00"), u"InformOfCollide", 1},
      {"end equals start", Frame(u"1", u"13:00:00", u"13:00:00"), u"InvalidItemCanNotSame", -1},
      {"end before start", Frame(u"1", u"14:00:00", u"13:00:00"), u"InvalidItemCanNotBefore", -1},
  };
  for (const Case& c : cases) {
    auto owned = SortedFrames();
    TStringList& list = *owned;
    list.Add(Frame(u"1", u"08:00:00", u"12:00:00"));
    list.Add(Frame(u"1", u"18:00:00", u"20:00:00"));
    if (c.AddMessage != u"InvalidItemCanNotSame" && c.AddMessage != u"InvalidItemCanNotBefore") {
      EXPECT_EQ(TimeFrame_FindColliding(list, c.Item), c.Collides) << c.Label;
    }
    const TTimeFrameEdit edit = TimeFrames_Add(list, c.Item);
    EXPECT_EQ(edit.MessageKey, c.AddMessage) << c.Label;
    if (c.AddMessage.empty()) {
      EXPECT_EQ(list.Count(), 3) << c.Label;
      EXPECT_EQ(list[edit.Select], c.Item) << c.Label;
    } else {
      EXPECT_EQ(list.Count(), 2) << c.Label;
      EXPECT_EQ(edit.Select, c.Collides) << c.Label;
    }
  }
}

TEST(ProjectOptionsFrames, UpdateKeepsTheOriginalOnACollisionAndDeleteSelectsTheFirst) {
  auto owned = SortedFrames();
  TStringList& list = *owned;
  const String morning = Frame(u"1", u"08:00:00", u"12:00:00");
  const String afternoon = Frame(u"1", u"13:00:00", u"17:00:00");
  list.Add(morning);
  list.Add(afternoon);
  TTimeFrameEdit edit = TimeFrames_Update(list, 1, Frame(u"1", u"11:00:00", u"17:00:00"));
  EXPECT_EQ(edit.MessageKey, u"InformOfCollide");
  EXPECT_EQ(StringsOf(list), (std::vector<String>{morning, afternoon}));
  EXPECT_EQ(list[edit.Select], morning);
  edit = TimeFrames_Update(list, 1, Frame(u"1", u"17:00:00", u"13:00:00"));
  EXPECT_EQ(edit.MessageKey, u"InvalidItemCanNotBefore");
  EXPECT_EQ(edit.Select, -1);
  EXPECT_EQ(StringsOf(list), (std::vector<String>{morning, afternoon}));
  // A frame may grow over its own old span; its place in the order follows its new start.
  const String early = Frame(u"1", u"06:00:00", u"07:00:00", u"30");
  edit = TimeFrames_Update(list, 1, early);
  EXPECT_TRUE(edit.MessageKey.empty());
  EXPECT_EQ(StringsOf(list), (std::vector<String>{early, morning}));
  EXPECT_EQ(edit.Select, 0);

  EXPECT_EQ(TimeFrames_Delete(list, 1).Select, 0);
  EXPECT_EQ(TimeFrames_Delete(list, 0).Select, -1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(ProjectOptionsEdit, TheOverrideEqualToTheDefaultFolderClearsTheLink) {
  const String def = u"/work/acme/";
  EXPECT_EQ(ProjectOptions_OverrideLink(u"/work/acme/", def), u"");
  EXPECT_EQ(ProjectOptions_OverrideLink(u"/work/acme", def), u"");
  EXPECT_EQ(ProjectOptions_OverrideLink(u"  /work/acme  ", def), u"");
  EXPECT_EQ(ProjectOptions_OverrideLink(u"   ", def), u"");
  EXPECT_EQ(ProjectOptions_OverrideLink(u"/shared/acme", def), u"/shared/acme/");
}

class FakeFront : public IFrontServices {
 public:
  void SetApplicationHotKey(TShortCut) override {}
  void UpdateActiveSheetShow() override { ++Redraws; }
  void SetTrayIconVisible(bool) override {}
  // The dependents' switch of the hot key, once the main window has one.
  void SetHotKeyActive(bool) override {}
  void UpdateScanForProjectFiles() override { ++Scans; }
  void UpdateReopenProjects() override {}
  TvrDynFrameAncestorArray ExtractAllOpenSheetFramesArr() const override { return {}; }
  Integer Scans = 0, Redraws = 0;
};

TEST(ProjectOptionsEdit, ApplyWritesEverySettingAtOnce) {
  TProjectOptions project;
  project.SetProjectPathName(u"/work/acme.hvp");
  FakeFront front;
  TProjectOptionsEdit e = ProjectOptionsEdit_Read(project);
  EXPECT_EQ(e.OverrideDir, u"/work/acme/");
  e.TimeFrames = {Frame(u"1", u"08:00:00", u"12:00:00")};
  e.WorkDays = {true, false, false, false, true, false, false};
  e.MoneySymbol = u"€";
  e.MoneyText = u"(EUR)";
  e.ColVisi[pscDate] = true;
  e.ColVisi[pscComments] = false;
  e.ColIdx[pscDate] = 11;
  e.ColIdx[pscComments] = 1;
  e.Tasks = u"Design\r\nReview\r\nDesign\r\n";
  e.MakeDefault = true;
  ProjectOptionsEdit_Apply(e, project, &front);

  EXPECT_TRUE(project.ProjectConfigurationChanged);
  EXPECT_EQ(front.Scans, 0);  // the default folder is no override
  EXPECT_EQ(front.Redraws, 1);
  EXPECT_EQ(project.ProjectFilesLinkSlashed(), u"");
  EXPECT_EQ(StringsOf(project.WorkDayTimeZones()), e.TimeFrames);
  EXPECT_EQ(StringsOf(project.DayOptions()), (std::vector<String>{u"1", u"0", u"0", u"0", u"1", u"0", u"0"}));
  EXPECT_EQ(project.MoneySymbol(), u"€");
  EXPECT_EQ(project.MoneyText(), u"(EUR)");
  EXPECT_TRUE(project.Sheets_ColVisi_Date());
  EXPECT_FALSE(project.Sheets_ColVisi_Comments());
  EXPECT_EQ(project.Sheets_UserColIdx_Date(), 11);
  EXPECT_EQ(project.Sheets_UserColIdx_Comments(), 1);
  EXPECT_EQ(StringsOf(project.Tasks()), (std::vector<String>{u"Design", u"Review"}));
  EXPECT_TRUE(project.MakeCurrentDefaultSettings());
  // Read back, the copy is what was written, with the tasks sorted and each once.
  e.Tasks = u"Design\r\nReview\r\n";
  EXPECT_EQ(ProjectOptionsEdit_Read(project), e);

  // Further fields of a day's entry stay as they were.
  project.DayOptions().Put(1, u"0@kept");
  e.WorkDays[1] = true;
  e.OverrideDir = u"/shared/acme";
  ProjectOptionsEdit_Apply(e, project, &front);
  EXPECT_EQ(project.DayOptions()[1], u"1@kept");
  EXPECT_EQ(project.ProjectFilesLinkSlashed(), u"/shared/acme/");
  EXPECT_EQ(project.ProjectFilesDirPathSlashed_Current(), u"/shared/acme/");
  EXPECT_EQ(front.Scans, 1);
  e.OverrideDir = u"/work/acme";
  ProjectOptionsEdit_Apply(e, project, nullptr);
  EXPECT_EQ(project.ProjectFilesLinkSlashed(), u"");
  EXPECT_EQ(project.ProjectFilesDirPathSlashed_Current(), u"/work/acme/");
}

// Every setting written back as it was read is no change to save: the leaving question would
// otherwise name the settings after an OK that changed nothing.
TEST(ProjectOptionsEdit, SettingsWrittenBackAsTheyWereAreNoChange) {
  TProjectOptions project;
  project.SetProjectPathName(u"/work/acme.hvp");
  project.SetProjectFilesLinkSlashed(u"/shared/acme/");
  project.UpdateProjectPathes();
  project.WorkDayTimeZones().Add(Frame(u"1", u"08:00:00", u"12:00:00", u"25.5"));
  project.DayOptions().Put(2, u"1@kept");
  project.Tasks().Add(u"Review");
  project.Tasks().Add(u"Design");
  project.SetSheets_ColVisi_Date(true);
  const String before = project.GetProjectFileText();
  for (const bool makeDefault : {false, true}) {
    SCOPED_TRACE(makeDefault);
    TProjectOptionsEdit e = ProjectOptionsEdit_Read(project);
    e.MakeDefault = makeDefault;
    ProjectOptionsEdit_Apply(e, project, nullptr);
    EXPECT_FALSE(project.ProjectConfigurationChanged);
    EXPECT_EQ(project.GetProjectFileText(), before);
  }
  // Each setting that differs is a change, the link and a task alone among them.
  const struct {
    const char* Label;
    void (*Change)(TProjectOptionsEdit&);
  } changes[] = {
      {"link", [](TProjectOptionsEdit& e) { e.OverrideDir = u"/work/acme"; }},
      {"frame", [](TProjectOptionsEdit& e) { e.TimeFrames.clear(); }},
      {"work day", [](TProjectOptionsEdit& e) { e.WorkDays[0] = true; }},
      {"symbol", [](TProjectOptionsEdit& e) { e.MoneySymbol = u"€"; }},
      {"text", [](TProjectOptionsEdit& e) { e.MoneyText = u"EUR"; }},
      {"visible", [](TProjectOptionsEdit& e) { e.ColVisi[pscTask] = !e.ColVisi[pscTask]; }},
      {"order", [](TProjectOptionsEdit& e) { std::swap(e.ColIdx[pscDate], e.ColIdx[pscTask]); }},
      {"task", [](TProjectOptionsEdit& e) { e.Tasks += u"Other\r\n"; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Label);
    project.ProjectConfigurationChanged = false;
    TProjectOptionsEdit e = ProjectOptionsEdit_Read(project);
    const TProjectOptionsEdit read = e;
    c.Change(e);
    ProjectOptionsEdit_Apply(e, project, nullptr);
    EXPECT_TRUE(project.ProjectConfigurationChanged);
    ProjectOptionsEdit_Apply(read, project, nullptr);
  }
}

// Restores the format settings a test changes.
class FormatSettingsKept {
 public:
  FormatSettingsKept() : FSaved(LibFormatSettings()) {}
  ~FormatSettingsKept() { SetLibFormatSettings(FSaved); }

 private:
  TFormatSettings FSaved;
};

// A rate typed with the locale's thousands separator is a thousand, not a fraction; the lenient
// reading of either separator as the decimal one holds otherwise.
TEST(ProjectOptionsRate, ALoneThousandsSeparatorBeforeThreeDigitsGroupsThousands) {
  const FormatSettingsKept kept;
  const struct {
    const char* Label;
    bool German;
    const char16_t* Typed;
    Extended Value;
    const char16_t* Shown;
  } cases[] = {
      {"US grouped", false, u"1,250", 1250, u"1250"},
      {"US decimal comma", false, u"1,5", 1.5, u"1.5"},
      {"US two decimals", false, u"40,50", 40.5, u"40.5"},
      {"US four decimals", false, u"1,2505", 1.2505, u"1.2505"},
      {"US leading zero", false, u"0,250", 0.25, u"0.25"},
      {"US decimal point", false, u"1.250", 1.25, u"1.25"},
      {"US grouped with decimals", false, u"1,250.5", 1250.5, u"1250.5"},
      {"US grouped twice", false, u"1,250,000", 1250000, u"1250000"},
      {"US blanks around", false, u" 1,250 ", 1250, u"1250"},
      {"US empty", false, u"", 0, u"0"},
      {"US being typed", false, u"1,", 1, u"1"},
      {"German grouped", true, u"1.250", 1250, u"1250"},
      {"German decimal", true, u"1,250", 1.25, u"1,25"},
      {"German decimal point", true, u"1.5", 1.5, u"1,5"},
      {"German two decimals", true, u"40,50", 40.5, u"40,5"},
      {"German grouped with decimals", true, u"1.250,5", 1250.5, u"1250,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    SetLibFormatSettings(c.German ? GermanFormatSettings() : UsFormatSettings());
    Extended value = -1;
    ASSERT_TRUE(ProjectOptions_ReadRate(c.Typed, value));
    EXPECT_DOUBLE_EQ(value, c.Value);
    EXPECT_EQ(ProjectOptions_RateText(value), c.Shown);
  }
  Extended value = 7;
  EXPECT_FALSE(ProjectOptions_ReadRate(u"1,2x", value));
  EXPECT_EQ(value, 7);
}

TEST(ProjectOptionsEdit, ALinkGivenToAProjectWithoutAFileWaitsForItsFirstSave) {
  TProjectOptions project;
  TProjectOptionsEdit e = ProjectOptionsEdit_Read(project);
  e.OverrideDir = u"/shared/acme";
  ProjectOptionsEdit_Apply(e, project, nullptr);
  EXPECT_EQ(project.ProjectFilesLinkSlashed(), u"/shared/acme/");
  project.SetProjectPathName(u"/work/new.hvp");
  EXPECT_EQ(project.ProjectFilesDirPathSlashed_Current(), u"/shared/acme/");
}

// ---- The dialog in the running program ------------------------------------------------------

class ProjectOptionsDialogTest : public RunningProgramTest {
 protected:
  ~ProjectOptionsDialogTest() override { FreeForm(module->Form(kFormProjectOptions)); }

  TProjectOptions& Project() { return module->ProgramOptions().CurrentProject(); }

  // The dialog shown without its own event loop, active, on APage.
  TFormProjectOptions& Open(Integer APage) {
    auto& init = module->FormInitData<TFormProjectOptions_InitData>(kFormProjectOptions);
    init.ActivePageIdx = APage;
    module->CreateFormNormal(kFormProjectOptions, true, false);
    init.ActivePageIdx = -1;
    auto* dialog = dynamic_cast<TFormProjectOptions*>(module->Form(kFormProjectOptions));
    EXPECT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    return *dialog;
  }
  // Closing frees the dialog and empties its variable.
  void ExpectFreed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(module->Form(kFormProjectOptions), nullptr);
  }

  static void Type(QWidget* AWidget, const QString& AText) {
    AWidget->setFocus();
    QTest::keyClick(AWidget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(AWidget, AText);
  }
  void AddFrameByKeys(TFormProjectOptions& ADialog, const QString& AStart, const QString& AEnd,
                      const QString& AMoney) {
    ADialog.cb_S_DayOfWeek->setFocus();
    QTest::keyClick(ADialog.cb_S_DayOfWeek, Qt::Key_Home);
    for (QTimeEdit* edit : {ADialog.dtp_S_StartTime, ADialog.dtp_S_EndTime}) {
      edit->setFocus();
      // Typing fills the selected section and moves on to the next, as in the running program.
      edit->setSelectedSection(QDateTimeEdit::HourSection);
      QTest::keyClicks(edit, edit == ADialog.dtp_S_StartTime ? AStart : AEnd);
    }
    Type(ADialog.edt_S_MoneyHour, AMoney);
    QTest::mouseClick(ADialog.btn_S_Add, Qt::LeftButton);
  }
  // A check box takes clicks on its box and caption, not on the empty rest of its row.
  static void Click(QCheckBox* ABox) {
    QTest::mouseClick(ABox, Qt::LeftButton, {}, QPoint(6, ABox->height() / 2));
  }
  std::vector<String> ComboItems(const TvrComboBox& ACombo) {
    std::vector<String> items;
    for (int i = 0; i < ACombo.count(); ++i) items.push_back(FromQ(ACombo.itemText(i)));
    return items;
  }
};

TEST_F(ProjectOptionsDialogTest, FramesAreAddedWithKeysAndClicksAndACollisionIsRefused) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgProject);
  QTabBar* tabs = d.pgcOptions->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TFormProjectOptions::pgWork).center());
  ASSERT_EQ(d.pgcOptions->currentIndex(), TFormProjectOptions::pgWork);
  EXPECT_EQ(QApplication::focusWidget(), d.cb_S_TimeSlot);
  EXPECT_FALSE(d.btn_S_Update->isEnabled());
  EXPECT_EQ(d.pnlHelp->Memo()->Text().substr(0, 40), u"View and select from already defined \"ti");

  AddFrameByKeys(d, QStringLiteral("090000"), QStringLiteral("170000"), QStringLiteral("5x0"));
  // The letter typed into the money edit was refused as it came.
  EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot), (std::vector<String>{u"1@09:00:00@17:00:00@50@False@"}));
  EXPECT_TRUE(d.btn_S_Update->isEnabled());
  EXPECT_TRUE(boxes.Fake().Shown().empty());

  AddFrameByKeys(d, QStringLiteral("165959"), QStringLiteral("200000"), QStringLiteral("75"));
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, kCollide);
  EXPECT_EQ(boxes.Fake().Shown()[0].Kind, mtWarning);
  EXPECT_EQ(boxes.Fake().Shown()[0].Caption, u"Warning");
  EXPECT_EQ(d.cb_S_TimeSlot->count(), 1);
  EXPECT_EQ(d.cb_S_TimeSlot->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), d.cb_S_TimeSlot);

  // A frame that starts where the other ends only touches it.
  AddFrameByKeys(d, QStringLiteral("170000"), QStringLiteral("200000"), QStringLiteral("75"));
  EXPECT_EQ(boxes.Fake().Shown().size(), 1u);
  const std::vector<String> frames{u"1@09:00:00@17:00:00@50@False@", u"1@17:00:00@20:00:00@75@False@"};
  EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot), frames);
  EXPECT_EQ(d.cb_S_TimeSlot->currentIndex(), 1);

  // A frame that is no frame is an error.
  AddFrameByKeys(d, QStringLiteral("090000"), QStringLiteral("090000"), QStringLiteral("1"));
  AddFrameByKeys(d, QStringLiteral("120000"), QStringLiteral("090000"), QStringLiteral("1"));
  ASSERT_EQ(boxes.Fake().Shown().size(), 3u);
  EXPECT_EQ(boxes.Fake().Shown()[1].Text,
            u"Item is not valid: \"end time\" can not be the same as \"start time\".");
  EXPECT_EQ(boxes.Fake().Shown()[2].Text, u"The end of this time frame is before its start.");
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(boxes.Fake().Shown()[i].Kind, mtError);
    EXPECT_EQ(boxes.Fake().Shown()[i].Caption, u"Error");
  }
  EXPECT_EQ(d.cb_S_TimeSlot->count(), 2);

  // Nothing reached the project before OK.
  EXPECT_EQ(Project().WorkDayTimeZones().Count(), 0);
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  ExpectFreed();
  EXPECT_EQ(StringsOf(Project().WorkDayTimeZones()), frames);
  EXPECT_TRUE(Project().ProjectConfigurationChanged);
  // A Monday 16:00-18:30 earns one hour at 50 and an hour and a half at 75.
  const TDateTime monday = EncodeDate(2026, 1, 5);
  const Extended money = TTimeSheetFrames(Project(), TimeSheet_DayLastShownMs())
                             .PeriodMoney(monday + 16 / 24.0, monday + 18.5 / 24.0);
  EXPECT_EQ(FormatFloat(u"0.#0", money, LibFormatSettings()), u"162.50");
}

TEST_F(ProjectOptionsDialogTest, AnUpdateThatCollidesKeepsTheFrameAsItWas) {
  Project().WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@10@False@");
  Project().WorkDayTimeZones().Add(u"1@13:00:00@17:00:00@20@True@");
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  EXPECT_EQ(d.cb_S_TimeSlot->currentIndex(), 0);
  EXPECT_EQ(d.dtp_S_StartTime->time(), QTime(8, 0));
  d.cb_S_TimeSlot->setCurrentIndex(1);
  EXPECT_EQ(d.dtp_S_StartTime->time(), QTime(13, 0));
  EXPECT_TRUE(d.ckb_S_CanMergeEntries->isChecked());
  EXPECT_EQ(d.edt_S_MoneyHour->text(), QStringLiteral("20"));
  d.dtp_S_StartTime->setTime(QTime(11, 30));
  QTest::mouseClick(d.btn_S_Update, Qt::LeftButton);
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, kCollide);
  EXPECT_EQ(boxes.Fake().Shown()[0].Kind, mtWarning);
  EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot),
            (std::vector<String>{u"1@08:00:00@12:00:00@10@False@", u"1@13:00:00@17:00:00@20@True@"}));
  EXPECT_EQ(d.cb_S_TimeSlot->currentIndex(), 0);

  d.cb_S_TimeSlot->setCurrentIndex(1);
  d.dtp_S_StartTime->setTime(QTime(12, 30));
  QTest::mouseClick(d.btn_S_Update, Qt::LeftButton);
  EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot),
            (std::vector<String>{u"1@08:00:00@12:00:00@10@False@", u"1@12:30:00@17:00:00@20@True@"}));
  QTest::mouseClick(d.btn_S_Delete, Qt::LeftButton);
  EXPECT_EQ(d.cb_S_TimeSlot->count(), 1);
  EXPECT_EQ(d.cb_S_TimeSlot->currentIndex(), 0);
}

// After the warning of an overlap, by Add or by Update, the fields still hold what was typed, to be
// corrected; the list highlights the frame overlapped.
TEST_F(ProjectOptionsDialogTest, AfterAnOverlapTheFieldsKeepTheTypedFrame) {
  Project().WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@10@False@");
  Project().WorkDayTimeZones().Add(u"1@13:00:00@17:00:00@20@False@");
  const struct {
    const char* Label;
    int Selected;  // the frame chosen before typing
    QPushButton* TFormProjectOptions::*Button;
    int Overlapped;
  } cases[] = {
      {"Add", 0, &TFormProjectOptions::btn_S_Add, 1},
      {"Update", 0, &TFormProjectOptions::btn_S_Update, 1},
      {"Update of the second", 1, &TFormProjectOptions::btn_S_Update, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
    d.cb_S_TimeSlot->setCurrentIndex(c.Selected);
    const bool second = c.Selected == 1;
    for (TvrTimeEdit* field : {d.dtp_S_StartTime, d.dtp_S_EndTime}) {
      field->setFocus();
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, field == d.dtp_S_StartTime ? QString::fromLatin1(second ? "1130" : "1630")
                                                         : QString::fromLatin1(second ? "1700" : "1830"));
    }
    Type(d.edt_S_MoneyHour, QStringLiteral("35"));
    Click(d.ckb_S_CanMergeEntries);
    const bool merge = d.ckb_S_CanMergeEntries->isChecked();
    const size_t shown = boxes.Fake().Shown().size();
    QTest::mouseClick(d.*c.Button, Qt::LeftButton);
    ASSERT_EQ(boxes.Fake().Shown().size(), shown + 1);
    EXPECT_EQ(boxes.Fake().Shown().back().Text, kCollide);
    EXPECT_EQ(d.cb_S_TimeSlot->currentIndex(), c.Overlapped);
    EXPECT_EQ(d.dtp_S_StartTime->time(), second ? QTime(11, 30) : QTime(16, 30));
    EXPECT_EQ(d.dtp_S_EndTime->time(), second ? QTime(17, 0) : QTime(18, 30));
    EXPECT_EQ(d.edt_S_MoneyHour->text(), QStringLiteral("35"));
    EXPECT_EQ(d.ckb_S_CanMergeEntries->isChecked(), merge);
    EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot),
              (std::vector<String>{u"1@08:00:00@12:00:00@10@False@", u"1@13:00:00@17:00:00@20@False@"}));
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    ExpectFreed();
  }
}

// A rate typed with the locale's thousands separator is a thousand: the field shows the number it
// took as soon as it is left, and the frame earns by it.
TEST_F(ProjectOptionsDialogTest, ARateTypedWithTheThousandsSeparatorIsAThousand) {
  const TFormatSettings saved = LibFormatSettings();
  const struct {
    const char* Label;
    bool German;
    const char* Typed;
    const char* Shown;
    const char16_t* Item;
  } cases[] = {
      {"US grouped", false, "1,250", "1250", u"1@08:00:00@12:00:00@1250@False@"},
      {"US decimal", false, "40,50", "40.5", u"1@08:00:00@12:00:00@40.5@False@"},
      {"German grouped", true, "1.250", "1250", u"1@08:00:00@12:00:00@1250@False@"},
      {"German decimal", true, "1,5", "1,5", u"1@08:00:00@12:00:00@1,5@False@"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    SetLibFormatSettings(c.German ? GermanFormatSettings() : UsFormatSettings());
    TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
    d.dtp_S_StartTime->setTime(QTime(8, 0));
    d.dtp_S_EndTime->setTime(QTime(12, 0));
    Type(d.edt_S_MoneyHour, QString::fromLatin1(c.Typed));
    // As typed while the field has the keys; the frame built from it reads the number alike.
    EXPECT_EQ(d.edt_S_MoneyHour->text(), QString::fromLatin1(c.Typed));
    EXPECT_EQ(d.EditedTimeFrameItem(), c.Item);
    QTest::keyClick(d.edt_S_MoneyHour, Qt::Key_Tab);
    EXPECT_EQ(d.edt_S_MoneyHour->text(), QString::fromLatin1(c.Shown));
    QTest::mouseClick(d.btn_S_Add, Qt::LeftButton);
    EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot), std::vector<String>{c.Item});
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    ExpectFreed();
    EXPECT_EQ(StringsOf(Project().WorkDayTimeZones()), std::vector<String>{c.Item});
    Project().WorkDayTimeZones().Clear();
  }
  SetLibFormatSettings(UsFormatSettings());
  // A Monday row of 1.75 hours at 1,250 an hour earns 2,187.50.
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  d.dtp_S_StartTime->setTime(QTime(8, 0));
  d.dtp_S_EndTime->setTime(QTime(12, 0));
  Type(d.edt_S_MoneyHour, QStringLiteral("1,250"));
  QTest::mouseClick(d.btn_S_Add, Qt::LeftButton);
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  ExpectFreed();
  const TDateTime monday = EncodeDate(2026, 1, 5);
  const Extended money = TTimeSheetFrames(Project(), TimeSheet_DayLastShownMs())
                             .PeriodMoney(monday + 9 / 24.0, monday + 10.75 / 24.0);
  EXPECT_EQ(FormatFloat(u"0.#0", money, LibFormatSettings()), u"2187.50");
  SetLibFormatSettings(saved);
}

// OK without a change leaves nothing to save: the leaving question does not name the settings,
// though the rate field was passed through and the settings are not the built-in ones.
TEST_F(ProjectOptionsDialogTest, OkWithoutAChangeIsNoChangeOfTheSettings) {
  Project().WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@25.5@True@");
  Project().Tasks().Add(u"Design");
  Project().DayOptions().Put(4, u"1");
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  d.edt_S_MoneyHour->setFocus();
  QTest::keyClick(d.edt_S_MoneyHour, Qt::Key_Tab);
  EXPECT_EQ(d.edt_S_MoneyHour->text(), QStringLiteral("25.5"));
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  ExpectFreed();
  EXPECT_FALSE(Project().ProjectConfigurationChanged);
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  front->Flows().AskSaveProjectChanges();
  for (const TMessageBox& box : boxes.Fake().Shown())
    EXPECT_EQ(box.Text.find(u"The project's settings"), String::npos) << Utf16ToUtf8(box.Text);
}

TEST_F(ProjectOptionsDialogTest, ShowProjectOptionsOpensOnTheAskedPage) {
  for (Integer page : {Integer(TFormProjectOptions::pgWork), Integer(TFormProjectOptions::pgSheets)}) {
    Integer seen = -1;
    QTimer::singleShot(0, [&] {
      auto* d = dynamic_cast<TFormProjectOptions*>(module->Form(kFormProjectOptions));
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(d->IsShownModal());
      seen = d->pgcOptions->currentIndex();
      // The page shown last is kept for a dialog opened without a page.
      d->pgcOptions->setCurrentIndex(TFormProjectOptions::pgTasks);
      QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    module->ShowProjectOptions(page);
    EXPECT_EQ(seen, page);
    ExpectFreed();
  }
  TFormProjectOptions& d = Open(-1);
  EXPECT_EQ(d.pgcOptions->currentIndex(), TFormProjectOptions::pgTasks);
}

TEST_F(ProjectOptionsDialogTest, OkWithChangedColumnsRedrawsTheOpenSheet) {
  auto* sheet = dynamic_cast<TFrameTimeSheet*>(front->ActiveContentFrame());
  ASSERT_NE(sheet, nullptr);
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  auto column = [&](const char16_t* AId) { return grid.VRX_Columns().GetItemByNameID(AId); };
  ASSERT_FALSE(column(u"date")->Visible);
  TFormProjectOptions& d = Open(TFormProjectOptions::pgSheets);
  EXPECT_EQ(QApplication::focusWidget(), d.chk_V[pscDate]);
  Click(d.chk_V[pscDate]);
  Click(d.chk_V[pscComments]);
  d.edt_I[pscDate]->setValue(11);
  d.edt_I[pscComments]->setValue(1);
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  ExpectFreed();
  EXPECT_TRUE(column(u"date")->Visible);
  EXPECT_FALSE(column(u"comment")->Visible);
  EXPECT_EQ(grid.VRX_Columns().GetItemIdxByNameID(u"comment"), 0);
  EXPECT_EQ(grid.VRX_Columns().GetItemIdxByNameID(u"date"), 10);
}

// OK with a new rate: the open sheet is calculated at it and its status bar shows the money at
// once, not the totals of before.
TEST_F(ProjectOptionsDialogTest, OkWithANewRateShowsTheNewTotalsInTheStatusBar) {
  auto* sheet = dynamic_cast<TFrameTimeSheet*>(front->ActiveContentFrame());
  ASSERT_NE(sheet, nullptr);
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  const TTimeSheetCore& core = sheet->Core();
  grid.SetCells(core.F_WS_Col_Start, 1, u"3/4/2024 9:00:00 AM");  // a Monday
  grid.SetCells(core.F_WS_Col_End, 1, u"3/4/2024 11:00:00 AM");
  sheet->UpdateShow();
  front->UpdateStatusBar();
  TvrStatusBar& bar = *front->stbInfo();
  ASSERT_EQ(bar.Panels(tspMoney).Text, u" Total Money: $0.00 (USD) ");

  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  AddFrameByKeys(d, QStringLiteral("080000"), QStringLiteral("120000"), QStringLiteral("50"));
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  ExpectFreed();
  EXPECT_EQ(grid.Cells(core.F_WS_Col_Money, 1), u"100.00");
  EXPECT_EQ(bar.Panels(tspMoney).Text, u" Total Money: $100.00 (USD) ");
  EXPECT_EQ(bar.Panels(tspHours).Text, u" Total Hours: 02:00:00 (2.00) ");
}

TEST_F(ProjectOptionsDialogTest, AllOpenCalculatesTheOpenSheetsQuietly) {
  auto* sheet = dynamic_cast<TFrameTimeSheet*>(front->ActiveContentFrame());
  ASSERT_NE(sheet, nullptr);
  TvrStringGrid& grid = *sheet->sgTimeSheet();
  const TTimeSheetCore& core = sheet->Core();
  grid.SetRowCount(3);
  grid.SetCells(core.F_WS_Col_Start, 1, u"3/4/2024 8:00:00 AM");
  grid.SetCells(core.F_WS_Col_End, 1, u"3/4/2024 12:15:00 PM");
  grid.SetCells(core.F_WS_Col_Start, 2, u"no time");  // refused without a message
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  auto* allOpen = d.findChild<QAction*>(QStringLiteral("miAllOpen"));
  ASSERT_NE(allOpen, nullptr);
  allOpen->trigger();
  EXPECT_DOUBLE_EQ(sheet->WS_SumTotalsSheet().GetSumTotalsBySheet().F_WS_TotalTime, 4.25);
  EXPECT_TRUE(boxes.Fake().Shown().empty());
}

TEST_F(ProjectOptionsDialogTest, CancelAfterChangingEveryControlChangesNothing) {
  Project().SetProjectPathName(dir / u"docs/work.hvp");
  Project().WorkDayTimeZones().Add(u"3@08:00:00@12:00:00@10@False@");
  Project().Tasks().Add(u"Design");
  const String before = Project().GetProjectFileText();
  TFormProjectOptions& d = Open(TFormProjectOptions::pgProject);
  dialogs.Fake().QueueChoose(dir / u"elsewhere");
  QTest::mouseClick(d.btn_P_OverrideDefault, Qt::LeftButton);
  ASSERT_EQ(dialogs.Fake().Shown().size(), 1u);
  EXPECT_EQ(dialogs.Fake().Shown()[0].Kind, TFileDialogKind::fdkFolder);
  EXPECT_EQ(dialogs.Fake().Shown()[0].InitialDir, dir / u"docs/work/");
  EXPECT_EQ(FromQ(d.edt_P_OverrideDefault->text()), dir / u"elsewhere");
  EXPECT_EQ(d.pnlHelp->Memo()->Text().substr(0, 20), u"It can be useful to ");
  AddFrameByKeys(d, QStringLiteral("130000"), QStringLiteral("140000"), QStringLiteral("2x5.5"));
  QTest::mouseClick(d.btn_S_Delete, Qt::LeftButton);
  d.cb_D_DayOfWeek->setCurrentIndex(2);
  Click(d.cbk_D_WorkDay);
  QTest::mouseClick(d.btn_D_DayOfWeek, Qt::LeftButton);
  EXPECT_EQ(d.cb_D_DayOfWeek->itemText(2), QStringLiteral("3@Wednesday@1"));
  Type(d.edt_M_Symbol, QStringLiteral("£"));
  Type(d.edt_M_Text, QStringLiteral("(GBP)"));
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c) {
    Click(d.chk_V[size_t(c)]);
    d.edt_I[size_t(c)]->setValue(ProjectSheetColumnCount - c);
  }
  Type(d.memTasks, QStringLiteral("Other"));
  Click(d.chkDefault);
  EXPECT_NE(d.CollectEdit(), ProjectOptionsEdit_Read(Project()));
  QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  ExpectFreed();
  EXPECT_EQ(Project().GetProjectFileText(), before);
  EXPECT_FALSE(Project().MakeCurrentDefaultSettings());
  EXPECT_FALSE(Project().ProjectConfigurationChanged);
}

// Escape on an open list closes the list and keeps what was chosen; the next Escape is Cancel.
TEST_F(ProjectOptionsDialogTest, EscapeClosesAnOpenListFirstAndOnlyThenCancels) {
  Project().WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@10@False@");
  Project().WorkDayTimeZones().Add(u"2@08:00:00@12:00:00@20@False@");
  const String before = Project().GetProjectFileText();
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  for (TvrComboBox* combo : {d.cb_S_TimeSlot, d.cb_S_DayOfWeek, d.cb_D_DayOfWeek}) {
    const std::string name = combo->objectName().toStdString();
    // The offscreen platform leaves a closed list active; a window manager gives the dialog back.
    QApplication::setActiveWindow(&d);
    combo->setFocus();
    const int changed = combo->currentIndex() + 1;
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), changed) << name;
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr) << name;
    QTest::keyClick(list->focusWidget(), Qt::Key_Escape);
    Application_ProcessMessages();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
    ASSERT_EQ(module->Form(kFormProjectOptions), &d) << name;
    EXPECT_TRUE(d.isVisible()) << name;
    EXPECT_EQ(combo->currentIndex(), changed) << name;
  }
  EXPECT_EQ(d.cb_D_DayOfWeek->itemText(d.cb_D_DayOfWeek->currentIndex()), QStringLiteral("2@Tuesday@0"));
  QApplication::setActiveWindow(&d);
  QTest::keyClick(d.cb_D_DayOfWeek, Qt::Key_Escape);
  ExpectFreed();
  EXPECT_EQ(Project().GetProjectFileText(), before);
  EXPECT_FALSE(Project().ProjectConfigurationChanged);
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one before,
// from every control of every page and from the buttons below the pages; the new page's first
// control takes the keys.
TEST_F(ProjectOptionsDialogTest, CtrlTabAndCtrlPageKeysSwitchPagesFromEveryControl) {
  Project().WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@10@False@");
  TFormProjectOptions& d = Open(TFormProjectOptions::pgProject);
  QTabWidget& pages = *d.pgcOptions;
  test::PressPageKeysEverywhere(
      pages, {d.chkDefault, d.btnOK}, [&pages](int APage, QWidget*, const test::TPageKey& AKey) {
        EXPECT_EQ(pages.currentIndex(), test::PageAfter(pages, APage, AKey));
        EXPECT_TRUE(pages.currentWidget()->isAncestorOf(QApplication::focusWidget()));
      });
  EXPECT_EQ(module->Form(kFormProjectOptions), &d);
  EXPECT_EQ(Project().WorkDayTimeZones().Count(), 1);
}

// Tab goes through a time frame's fields as they are laid out, row by row: the day, its money per
// hour beside it, then the start and the end below.
TEST_F(ProjectOptionsDialogTest, TabFollowsTheTimeFrameFieldsAsTheyAreLaidOut) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  d.cb_S_DayOfWeek->setFocus();
  QTest::keyClick(d.cb_S_DayOfWeek, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d.edt_S_MoneyHour);
  QTest::keyClick(d.edt_S_MoneyHour, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d.dtp_S_StartTime);
  d.edt_S_MoneyHour->setFocus();
  QTest::keyClick(d.edt_S_MoneyHour, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), d.cb_S_DayOfWeek);
}

// A frame's times typed as a person writes them, the fields entered by Tab and by a click.
TEST_F(ProjectOptionsDialogTest, FrameTimesAreTakenAsTyped) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  d.cb_S_DayOfWeek->setFocus();
  QTest::keyClick(d.cb_S_DayOfWeek, Qt::Key_Home);
  Type(d.edt_S_MoneyHour, QStringLiteral("40"));
  QTest::keyClick(d.edt_S_MoneyHour, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), d.dtp_S_StartTime);
  QTest::keyClicks(d.dtp_S_StartTime, QStringLiteral("9:00"));
  auto* endText = d.dtp_S_EndTime->findChild<QLineEdit*>();
  QTest::mouseClick(endText, Qt::LeftButton, {}, QPoint(8, endText->height() / 2));
  ASSERT_EQ(QApplication::focusWidget(), d.dtp_S_EndTime);
  QTest::keyClicks(d.dtp_S_EndTime, QStringLiteral("173015"));
  QTest::mouseClick(d.btn_S_Add, Qt::LeftButton);
  EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot), (std::vector<String>{u"1@09:00:00@17:30:15@40@False@"}));
}

// Tab and Shift+Tab leave a time field for the control beside it, whichever section was typed
// into last, so the next time typed lands in the field it is meant for.
TEST_F(ProjectOptionsDialogTest, TabAndShiftTabLeaveATimeFieldForTheNextAndPreviousControl) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  d.dtp_S_StartTime->setTime(QTime(8, 30));
  d.dtp_S_StartTime->setFocus();
  QTest::keyClick(d.dtp_S_StartTime, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), d.dtp_S_EndTime);
  QTest::keyClicks(d.dtp_S_EndTime, QStringLiteral("2000"));
  QTest::keyClick(d.dtp_S_EndTime, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), d.dtp_S_StartTime);
  QTest::keyClicks(d.dtp_S_StartTime, QStringLiteral("0715"));
  EXPECT_EQ(d.dtp_S_StartTime->time(), QTime(7, 15));
  EXPECT_EQ(d.dtp_S_EndTime->time(), QTime(20, 0));
  // From a field's hours, Tab and Shift+Tab still leave the field.
  d.dtp_S_EndTime->setFocus();
  d.dtp_S_EndTime->setSelectedSection(QDateTimeEdit::HourSection);
  QTest::keyClick(d.dtp_S_EndTime, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d.ckb_S_CanMergeEntries);
  d.dtp_S_StartTime->setFocus();
  d.dtp_S_StartTime->setSelectedSection(QDateTimeEdit::MinuteSection);
  QTest::keyClick(d.dtp_S_StartTime, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), d.edt_S_MoneyHour);
}

// The time and money page filled with the keyboard alone, each key going where the focus is: a
// frame, a work day and the money texts, then Return for OK.
TEST_F(ProjectOptionsDialogTest, TheTimeAndMoneyPageIsFilledWithTheKeyboardAlone) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  ASSERT_EQ(QApplication::focusWidget(), d.cb_S_TimeSlot);
  auto key = [](Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), AKey, AModifiers);
  };
  auto type = [](const char* AText) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(AText));
  };
  key(Qt::Key_Tab);  // the day in week: Tuesday
  key(Qt::Key_Down);
  key(Qt::Key_Tab);  // money per hour
  key(Qt::Key_A, Qt::ControlModifier);
  type("42.5");
  key(Qt::Key_Tab);
  type("18");  // the hours alone are a whole time
  key(Qt::Key_Tab);
  type("22:30");
  key(Qt::Key_Tab);  // favoured when merging
  key(Qt::Key_Space);
  key(Qt::Key_Tab);  // Add (Update and Delete wait for a frame to be chosen)
  ASSERT_EQ(QApplication::focusWidget(), d.btn_S_Add);
  key(Qt::Key_Space);
  EXPECT_EQ(ComboItems(*d.cb_S_TimeSlot), (std::vector<String>{u"2@18:00:00@22:30:00@42.5@True@"}));
  key(Qt::Key_Tab);  // Delete
  key(Qt::Key_Tab);  // the day whose work-day mark is set: Saturday
  ASSERT_EQ(QApplication::focusWidget(), d.cb_D_DayOfWeek);
  for (int i = 0; i < 5; ++i) key(Qt::Key_Down);
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);  // always a work day
  key(Qt::Key_Space);
  key(Qt::Key_Backtab, Qt::ShiftModifier);  // its Update
  key(Qt::Key_Space);
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);  // the money symbol and text
  ASSERT_EQ(QApplication::focusWidget(), d.edt_M_Symbol);
  key(Qt::Key_A, Qt::ControlModifier);
  type("EUR ");
  key(Qt::Key_Tab);
  type(" net");
  key(Qt::Key_Return);
  ExpectFreed();
  EXPECT_EQ(StringsOf(Project().WorkDayTimeZones()),
            (std::vector<String>{u"2@18:00:00@22:30:00@42.5@True@"}));
  EXPECT_TRUE(ProjectOptionsEdit_Read(Project()).WorkDays[5]);
  EXPECT_EQ(Project().MoneySymbol(), u"EUR ");
  EXPECT_EQ(Project().MoneyText(), u" net");
}

// Return in a field is OK, the dialog's default button; on Cancel it cancels.
TEST_F(ProjectOptionsDialogTest, ReturnIsOkFromTheFieldsAndCancelOnCancel) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  Type(d.edt_M_Symbol, QStringLiteral("EUR "));
  d.btnCancel->setFocus();
  QTest::keyClick(d.btnCancel, Qt::Key_Return);
  ExpectFreed();
  EXPECT_EQ(Project().MoneySymbol(), u"$");

  TFormProjectOptions& again = Open(TFormProjectOptions::pgWork);
  Type(again.edt_M_Symbol, QStringLiteral("EUR "));
  QTest::keyClick(again.edt_M_Symbol, Qt::Key_Return);
  ExpectFreed();
  EXPECT_EQ(Project().MoneySymbol(), u"EUR ");
  EXPECT_TRUE(Project().ProjectConfigurationChanged);
}

// Cancel's underlined letter is its accelerator, also from the tasks memo, which takes letters.
TEST_F(ProjectOptionsDialogTest, AltCIsCancel) {
  Project().Tasks().Add(u"Design");
  TFormProjectOptions& d = Open(TFormProjectOptions::pgTasks);
  EXPECT_EQ(d.btnCancel->text(), QStringLiteral("&Cancel"));
  d.memTasks->setFocus();
  QTest::keyClicks(d.memTasks, QStringLiteral("x"));
  EXPECT_EQ(d.memTasks->Text(), u"xDesign\r\n");
  QTest::keyClick(d.memTasks, Qt::Key_C, Qt::AltModifier);
  // The button shows itself pressed for a moment before it acts.
  EXPECT_TRUE(test::SpinUntil([this] {
    Application_ProcessMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return module->Form(kFormProjectOptions) == nullptr;
  }));
  EXPECT_EQ(StringsOf(Project().Tasks()), (std::vector<String>{u"Design"}));
  EXPECT_FALSE(Project().ProjectConfigurationChanged);
}

TEST_F(ProjectOptionsDialogTest, HelpFollowsTheFocusWithItsTemplateFilledIn) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgSheets);
  for (Integer c : {Integer(pscUsed), Integer(pscDayUsed)}) {
    d.chk_V[size_t(c)]->setFocus();
    EXPECT_EQ(
        d.pnlHelp->Memo()->Text(),
        u"Here you can set which columns you want to have visible. This is very useful when importing and "
        u"exporting timesheets.");
  }
  d.pgcOptions->setCurrentIndex(TFormProjectOptions::pgWork);
  d.cb_S_TimeSlot->setFocus();
  EXPECT_NE(d.pnlHelp->Memo()->Text().find(u"so you cannot define overlapping \"time frames\"."),
            String::npos);
  d.chkDefault->setFocus();
  EXPECT_EQ(d.pnlHelp->Memo()->Text(),
            u"To set new default project options, have this box \"checked\" when clicking the \"OK\" "
            u"button.\r\n\r\nNB: "
            u"One can not change defaults of settings located under the \"Project\" page.");
  d.btnOK->setFocus();
  EXPECT_EQ(d.pnlHelp->Memo()->Text(), u"No help available for this topic.");
}

TEST_F(ProjectOptionsDialogTest, TheControlsTextsAreRegisteredForTranslation) {
  Open(TFormProjectOptions::pgProject);
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  ASSERT_NE(controller, nullptr);
  const struct {
    const char16_t* Key;
    const char16_t* Text;
  } texts[] = {
      {u"FormProjectOptions.Caption", u"Project Options"},
      {u"tsWork.Caption", u"Time and money"},
      {u"pnlHelpHeading.Caption", u"Dynamic help"},
      {u"gb_D_Days.Caption", u"Configuration of days"},
      {u"gb_S_TimeFrames.Caption", u"Configuration of time frames and their money rates per hour"},
      {u"lbl_dtp_S_StartTime.Caption", u"Start time"},
      {u"chk_V_Used.Caption", u"Time used (for each time slot)"},
      {u"btn_D_DayOfWeek.Caption", u"&Update"},
  };
  // Looked up as a translation would be, not short-cut to the text in hand.
  controller->Config_WorkRules(controller->Rules() & ~TvrlgRulesSet(lgrTryAvoidTransBackendIfNative));
  for (const auto& t : texts)
    EXPECT_EQ(controller->Get_TransGuiStr(u"UTF8_program.ini", u"____Controls_ProjectOptions", t.Key, u"?"),
              t.Text)
        << Utf16ToUtf8(t.Key);
}

// The merge's message sends the user to this window: the page and the setting it names are the
// ones the window shows.
TEST_F(ProjectOptionsDialogTest, TheMergeMessageNamesAPageAndASettingThatTheWindowShows) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  const String told(ProgramNativeText(u"ForMergeToWorkSee").English);
  const String page = FromQ(d.pgcOptions->tabText(TFormProjectOptions::pgWork));
  EXPECT_NE(told.find(u"\"" + page + u"\""), String::npos) << Utf16ToUtf8(told);
  EXPECT_NE(told.find(u"\"" + FromQ(d.ckb_S_CanMergeEntries->text()) + u"\""), String::npos)
      << Utf16ToUtf8(told);
}

TEST_F(ProjectOptionsDialogTest, PicturesOfEveryPage) {
  Project().WorkDayTimeZones().Add(u"1@08:00:00@12:00:00@25@True@");
  Project().WorkDayTimeZones().Add(u"1@13:00:00@17:00:00@25@False@");
  Project().DayOptions().Put(0, u"1");
  Project().Tasks().Add(u"Design");
  Project().Tasks().Add(u"Review");
  TFormProjectOptions& d = Open(TFormProjectOptions::pgProject);
  const QString folder = QStringLiteral(HV_BUILD_DIR "/screenshots");
  QDir().mkpath(folder);
  const char* names[] = {"project", "time-and-money", "sheets-and-columns", "tasks"};
  for (int page = 0; page < d.pgcOptions->count(); ++page) {
    d.pgcOptions->setCurrentIndex(page);
    Application_ProcessMessages();
    EXPECT_TRUE(d.grab().toImage().save(folder + QStringLiteral("/project-options-%1.png").arg(names[page])));
  }
}

// Freed while its emptied rate field has the focus, the window loses that focus only in its base's
// destructor: the field's handler, which would write "0" into it, must not run on the window then.
TEST_F(ProjectOptionsDialogTest, FreedWhileTheRateFieldHasTheFocusRunsNoHandlerOfTheWindow) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgWork);
  d.edt_S_MoneyHour->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), d.edt_S_MoneyHour);
  QTest::keyClick(d.edt_S_MoneyHour, Qt::Key_End);
  QTest::keyClick(d.edt_S_MoneyHour, Qt::Key_Backspace);
  ASSERT_TRUE(d.edt_S_MoneyHour->text().isEmpty());
  QStringList written;
  QObject::connect(d.edt_S_MoneyHour, &QLineEdit::textChanged,
                   [&written](const QString& AText) { written << AText; });
  FreeForm(&d);
  EXPECT_EQ(module->Form(kFormProjectOptions), nullptr);
  EXPECT_TRUE(written.isEmpty()) << written.join(u',').toStdString();
}

// A default-settings file that cannot be written is reported, and the request stays for the next
// question.
TEST_F(ProjectOptionsDialogTest, AFailedWriteOfTheDefaultSettingsIsReported) {
  TFormProjectOptions& d = Open(TFormProjectOptions::pgProject);
  Click(d.chkDefault);
  // A changed setting too, for the leaving question to ask after the report.
  d.edt_M_Symbol->setText(QStringLiteral("EUR "));
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  ExpectFreed();
  ASSERT_TRUE(Project().MakeCurrentDefaultSettings());
  ForceFolders(UserDirConfig + String(ProjectDefaultsTempFileName));
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_TRUE(front->Flows().AskSaveProjectChanges());
  ASSERT_GE(boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text,
            u"The default project settings \"" + UserDirConfig + u"project.ini\" could not be written.\r\n\r\n" +
                UserDirConfig + u"project.tmp: Is a directory");
  EXPECT_TRUE(Project().MakeCurrentDefaultSettings());
  RemoveEmptyFolder(UserDirConfig + String(ProjectDefaultsTempFileName));
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  EXPECT_TRUE(front->Flows().AskSaveProjectChanges());
  EXPECT_EQ(boxes.Fake().Shown().size(), 3u);
  EXPECT_TRUE(FileExists(UserDirConfig + u"project.ini"));
}

}  // namespace
}  // namespace hv
