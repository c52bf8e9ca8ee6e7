#include "app/LCvrProgramOptions.h"

#include "platform/rtl/IniDocument.h"
#include "platform/rtl/SysUtils.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace hv {
namespace {

// Keeps the last value of each call from the options, and counts the sheet refreshes, so the test
// can check what the main window was told.
class TRecordingDependents : public IProgramDependents {
 public:
  void SetApplicationHotKey(TShortCut AShortCut) override { HotKey = AShortCut; }
  void SetHotKeyActive(bool) override {}
  void UpdateActiveSheetShow() override { ++SheetShows; }
  void SetTrayIconVisible(bool AVisible) override { Tray = AVisible; }

  // Starts at -1, so a shortcut of 0 pushed by RefreshDependent can be told apart from no call at
  // all.
  TShortCut HotKey = -1;
  int SheetShows = 0;
  bool Tray = false;
};

TEST(ProgramOptions, WrittenKeysReadBackAndMissingKeysKeepTheDefaults) {
  TProgramOptions defaults;
  TMemIniFile empty;
  // An empty ini sets nothing, so the values checked below are the built-in ones.
  defaults.ReadProgramIni(empty);
  EXPECT_FALSE(defaults.LoadLastProject());
  EXPECT_EQ(defaults.ReopenListSize(), 8);
  EXPECT_TRUE(defaults.CloseToTray());
  EXPECT_EQ(defaults.ProgramPopupShortCut(), u"SHIFT+CTRL+T");
  EXPECT_EQ(defaults.SheetRecColorSys(), u"OneColor");

  TProgramOptions written;
  written.SetLoadLastProject(true);
  written.SetReopenListSize(5);
  written.CurrentProject().SetProjectPathName(u"/p/work.hvp");
  written.ReopenList().Add(u"/p/work.hvp");
  written.ReopenList().Add(u"/p/old.hvp");
  written.SetCloseToTray(false);
  written.SetCloseToTraySave(true);
  written.SetTrayAutoStartStopSave(true);
  written.SetProgramPopupShortCut(u"Alt+F5");
  written.SetSheetRecColorSys(u"TwoColor");
  TMemIniFile ini;
  // A longer list written before leaves no stale keys.
  ini.WriteString(u"ReopenList", u"3", u"/stale.hvp");
  written.WriteProgramIni(ini);
  EXPECT_FALSE(ini.ValueExists(u"ReopenList", u"3"));
  // Booleans are stored as "1".
  EXPECT_EQ(ini.ReadString(u"ProgramOptions.General", u"LoadLastProject", {}), u"1");

  TProgramOptions read;
  read.ReadProgramIni(ini);
  EXPECT_TRUE(read.LoadLastProject());
  EXPECT_EQ(read.ReopenListSize(), 5);
  EXPECT_EQ(read.CurrentProject().ProjectPathName(), u"/p/work.hvp");
  ASSERT_EQ(read.ReopenList().Count(), 2);
  EXPECT_EQ(read.ReopenList().Get(1), u"/p/old.hvp");
  EXPECT_FALSE(read.CloseToTray());
  EXPECT_TRUE(read.CloseToTraySave());
  EXPECT_TRUE(read.TrayAutoStartStopSave());
  EXPECT_EQ(read.ProgramPopupShortCut(), u"Alt+F5");
  EXPECT_EQ(read.SheetRecColorSys(), u"TwoColor");
}

TEST(ProgramOptions, ReadingRulesOfTheStartUpProjectTheRecentListAndItsSize) {
  struct Case {
    const char* label;
    const char16_t* loadLast;
    const char16_t* size;
    std::vector<const char16_t*> keys;  // [ReopenList] keys "1".. as given, "" for a gap
    const char16_t* expectedPath;
    Integer expectedSize;
    Integer expectedEntries;
  };
  // In "gap ends the list", keys 1, 2 and 4 give two entries, and a size of 30 reads as 20. In
  // "negative size", -3 reads as 0, and with no key "1" the list keeps the single entry set up
  // below. With LoadLastProject "0", the current project path reads empty even though its key is
  // present.
  const Case cases[] = {
      {"last project off", u"0", u"8", {u"/a.hvp"}, u"", 8, 1},
      {"last project on", u"1", u"8", {u"/a.hvp"}, u"/p/cur.hvp", 8, 1},
      {"gap ends the list", u"1", u"30", {u"/a.hvp", u"/b.hvp", u"", u"/d.hvp"}, u"/p/cur.hvp", 20, 2},
      {"negative size", u"0", u"-3", {}, u"", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TMemIniFile ini;
    ini.WriteString(u"ProgramOptions.General", u"LoadLastProject", c.loadLast);
    ini.WriteString(u"ProgramOptions.General", u"ReopenListSize", c.size);
    ini.WriteString(u"ProgramOptions.General", u"CurrentProject", u"/p/cur.hvp");
    for (size_t i = 0; i < c.keys.size(); ++i)
      if (*c.keys[i]) ini.WriteString(u"ReopenList", IntToStr(Integer(i + 1)), c.keys[i]);
    TProgramOptions options;
    options.CurrentProject().SetProjectPathName(u"/before.hvp");
    // Without key "1" the list stays as it was.
    options.ReopenList().Add(u"/kept.hvp");
    options.ReadProgramIni(ini);
    EXPECT_EQ(options.CurrentProject().ProjectPathName(), c.expectedPath);
    EXPECT_EQ(options.ReopenListSize(), c.expectedSize);
    EXPECT_EQ(options.ReopenList().Count(), c.expectedEntries);
  }
}

TEST(ProgramOptions, RefreshDependentReadsTheShortcutTextAndShowsTheTrayByTheSetting) {
  TProgramOptions options;
  options.RefreshDependent();  // no main window: nothing to do
  TRecordingDependents window;
  options.SetDependents(&window);
  // Shortcut texts are read without regard to letter case. An empty text and a text that stops
  // after a modifier both give 0.
  const struct {
    const char16_t* text;
    TShortCut expected;
  } cases[] = {{u"SHIFT+CTRL+T",
                TShortCut(QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_T).toCombined())},
               {u"ctrl+shift+t",
                TShortCut(QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_T).toCombined())},
               {u"", 0},
               {u"Ctrl+", 0}};
  for (const auto& c : cases) {
    options.SetProgramPopupShortCut(c.text);
    // The tray setting follows whether a shortcut is expected, so each case also checks that the
    // visibility pushed to the window is the setting's.
    options.SetCloseToTray(c.expected != 0);
    options.RefreshDependent();
    EXPECT_EQ(window.HotKey, c.expected);
    EXPECT_EQ(window.Tray, c.expected != 0);
  }
  // One UpdateActiveSheetShow comes from each call made with dependents set, which gives four; the
  // call made before SetDependents does not count.
  EXPECT_EQ(window.SheetShows, 4);
  const TvrDynStringArray about = options.GetCustomAboutDataInfo_KeyValues_Arr();
  // The about data has six strings, the first of them the label of the project config file path.
  ASSERT_EQ(about.size(), 6u);
  EXPECT_EQ(about[0], u"Project config file path");
}

}  // namespace
}  // namespace hv
