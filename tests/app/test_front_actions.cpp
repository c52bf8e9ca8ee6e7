// The command table, the action lists built from it, and the menus and tool bars that show them.

#include "app/front_actions.h"

#include "app/front_commands.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/ShortCut.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace hv {
namespace {

// Every action with its English caption, its Alt letter marked, and its shortcut.
const std::map<String, std::pair<String, String>>& Expected() {
  // Each entry maps an action's name to its caption and its shortcut as ShortCutToText writes it.
  // The & in a caption marks its Alt letter, and an empty second text means no shortcut. The map
  // is a function-local static, so it is built on the first call only.
  static const std::map<String, std::pair<String, String>> rows = {
      {u"ALI_File_New_Project", {u"&Project", u""}},
      {u"ALI_File_New_Project_Link", {u"Project &link", u""}},
      {u"ALI_File_New_Notes", {u"&Notes", u""}},
      {u"ALI_File_New_TimeSheet", {u"&Time sheet", u""}},
      {u"ALI_File_OpenProject", {u"&Open project...", u"Ctrl+O"}},
      {u"ALI_File_SaveProject", {u"&Save project", u"Ctrl+S"}},
      {u"ALI_File_SaveProjectAs", {u"Save project &as...", u""}},
      {u"ALI_File_SaveFile", {u"Save &file", u""}},
      {u"ALI_File_SaveFileAs", {u"Sa&ve file as...", u""}},
      {u"ALI_File_RenameFileAs", {u"Rena&me file as...", u""}},
      {u"ALI_File_ImportFile", {u"&Import file...", u""}},
      {u"ALI_File_ExportFileAs", {u"&Export file as...", u""}},
      {u"ALI_File_Close", {u"&Close", u"Ctrl+F4"}},
      {u"ALI_File_CloseAll", {u"Close a&ll", u""}},
      {u"ALI_File_PrinterSetup", {u"Prin&ter setup...", u""}},
      {u"ALI_File_Print", {u"&Print...", u"Ctrl+P"}},
      {u"ALI_File_Exit", {u"E&xit", u""}},
      {u"ALI_Edit_Cut", {u"Cu&t", u"Ctrl+X"}},
      {u"ALI_Edit_Copy", {u"&Copy", u"Ctrl+C"}},
      {u"ALI_Edit_Paste", {u"&Paste", u"Ctrl+V"}},
      {u"ALI_Edit_Delete", {u"&Delete", u"Ctrl+Del"}},
      {u"ALI_Edit_SelectAll", {u"Select &all", u"Ctrl+A"}},
      {u"ALI_Edit_Undo", {u"&Undo", u"Ctrl+Z"}},
      {u"ALI_Edit_Search_FindOpen", {u"&Search...", u"Ctrl+F"}},
      {u"ALI_Edit_Search_FindNext", {u"Find &next", u"F3"}},
      {u"ALI_Edit_Search_ReplaceOpen", {u"&Replace text...", u"Ctrl+R"}},
      {u"ALI_Edit_Document_WordWrap", {u"Toggle &word wrap", u""}},
      {u"ALI_Table_AddRow", {u"&Add row", u"Ctrl+Alt+R"}},
      {u"ALI_Table_InsertRow", {u"&Insert row", u"Ctrl+Alt+I"}},
      {u"ALI_Table_DeleteRow", {u"&Delete row", u"Ctrl+Alt+E"}},
      {u"ALI_Table_MoveRowUp", {u"Move row &up", u"Ctrl+Alt+U"}},
      {u"ALI_Table_MoveRowDown", {u"Move row do&wn", u"Ctrl+Alt+D"}},
      {u"ALI_Table_OpenCellEditor", {u"&Open cell editor", u"Ctrl+Alt+T"}},
      {u"ALI_Table_RangeSelect", {u"&Range select mode", u""}},
      {u"ALI_Data_StartClock", {u"&Start clock", u"Ctrl+Alt+A"}},
      {u"ALI_Data_StopClock", {u"Sto&p clock", u"Ctrl+Alt+O"}},
      {u"ALI_Data_CalculateData", {u"&Calculate data", u"Ctrl+Alt+C"}},
      {u"ALI_Data_MergeEntries", {u"&Merge entries into \"preferred\" time slots", u""}},
      {u"ALI_Data_FillComments", {u"&Repeat comments into empty", u""}},
      {u"ALI_Tools_ProgramOptions", {u"&Program options", u""}},
      {u"ALI_Tools_ProjectOptions", {u"Project &options", u""}},
      {u"ALI_Tools_ProjectOptions_Work", {u"&Time and money options", u""}},
      {u"ALI_Tools_ProjectOptions_Sheets", {u"S&heet and column options", u""}},
      {u"ALI_Help_Readme", {u"&Readme...", u""}},
      {u"ALI_Help_Log", {u"Program &log", u""}},
      {u"ALI_Help_Help", {u"&Help...", u"F1"}},
      {u"ALI_Help_TipsTricks", {u"&Tips...", u""}},
      {u"ALI_Help_CheckUpdates", {u"&Updates...", u""}},
      {u"ALI_HelpSendFeedback", {u"Send &feedback", u""}},
      {u"ALI_Help_VisitWebsite", {u"Visit &website", u""}},
      {u"ALI_Help_VisitSocial", {u"Li&ke and share", u""}},
      {u"ALI_Help_VisitWebsite_Product", {u"H&ourvane", u""}},
      {u"ALI_Help_VisitWebsite_Forums", {u"&Support forums", u""}},
      {u"ALI_Help_About", {u"&About...", u""}},
      {u"ALI_Tray_BringUp", {u"&Bring up", u""}},
      {u"ALI_Tray_StartClock", {u"&Start clock", u""}},
      {u"ALI_Tray_StopClock", {u"Sto&p clock", u""}},
      {u"ALI_Tray_SaveProject", {u"Sa&ve", u""}},
      {u"ALI_Tray_Exit", {u"E&xit", u""}},
  };
  // The map is returned by reference, so the repeated Expected().find and Expected().end calls
  // below all refer to the same map.
  return rows;
}

// The actions named by the items of a menu tree.
void CollectActions(const TMenuItem& AItem, std::set<String>& ANames) {
  // Walks the tree depth first. Every child is recursed into whether or not it has an action, so
  // items inside submenus are reached too.
  for (Integer i = 0; i < AItem.Count(); ++i) {
    const TMenuItem& item = *AItem.Items(i);
    // Items without an action, such as submenu headers, add no name of their own.
    if (item.Action()) {
      ANames.insert(item.Action()->Name());
      // The item's name must end with its action's name minus the first four characters. For
      // example, ALI_Data_StartClock loses "ALI_" and leaves Data_StartClock, which
      // MI_Data_StartClock and TB_Data_StartClock both end with.
      EXPECT_TRUE(item.Name().ends_with(item.Action()->Name().substr(4))) << Utf16ToUtf8(item.Name());
    }
    CollectActions(item, ANames);
  }
}

// The members are built in declaration order, and each one takes the one before it: host, flows,
// commands, actions, then menus. Reordering them would hand a constructor a member that is not yet
// built.
class FrontActionsTest : public ::testing::Test {
 protected:
  TFakePageHost host;
  TFrontFlows flows{host, nullptr, u"/nonexistent/"};
  TFrontCommands commands{host, flows};
  TFrontActions actions{commands};
  TFrontMenus menus{actions};
};

TEST_F(FrontActionsTest, EveryActionHasItsCaptionAndShortcutAndSitsInItsList) {
  // This is an ASSERT, so a row missing from or added to either side stops the test before the
  // lookups below.
  ASSERT_EQ(FrontActionTable().size(), Expected().size());
  for (const TFrontActionRow& row : FrontActionTable()) {
    const String name(row.Name);
    const auto expected = Expected().find(name);
    ASSERT_NE(expected, Expected().end()) << Utf16ToUtf8(name);
    // The action is reached by the row's Id. The next line checks that this object carries the
    // row's name.
    TAction& action = actions.Action(row.Id);
    EXPECT_EQ(action.Name(), name);
    EXPECT_EQ(action.Caption(), expected->second.first) << Utf16ToUtf8(name);
    EXPECT_EQ(ShortCutToText(action.ShortCut()), expected->second.second) << Utf16ToUtf8(name);
    // The list named by the row must return this very action object by the name, not just an equal
    // one.
    EXPECT_EQ(actions.List(row.List).Find(name), &action);
    // The list is the second part of the name ("ALI_Help..." for feedback too).
    static const char16_t* kListWords[] = {u"File", u"Edit", u"Table", u"Data", u"Tools", u"Help", u"Tray"};
    // kListWords is indexed by the row's list value, so its words must stay in the order of the
    // list enumerators. File is index 0 and Tray is index 6.
    EXPECT_TRUE(name.starts_with(u"ALI_" + String(kListWords[size_t(row.List)]))) << Utf16ToUtf8(name);
  }
  // The per-list counts must sum to the action count. Together with the Find check above, an
  // action placed in a second list, or any extra entry, would make the total too large.
  Integer total = 0;
  for (Integer i = 0; i < kFrontActionListCount; ++i) total += actions.List(TFrontActionList(i)).Count();
  EXPECT_EQ(total, Integer(kFrontActionCount));
  // Both of these actions are in the table, yet they start hidden.
  EXPECT_FALSE(actions.Action(faEdit_Document_WordWrap).Visible());
  EXPECT_FALSE(actions.Action(faHelp_Readme).Visible());
}

TEST_F(FrontActionsTest, MenusAndToolBarsLinkTheTablesActionsAndOnlyThem) {
  std::set<String> inMenus, inBars, inTray, inSheet;
  CollectActions(menus.MainMenu(), inMenus);
  CollectActions(menus.PopupMenuTray(), inTray);
  CollectActions(menus.PopupMenu_Sheet(), inSheet);
  // Tool bars are visited by index from 0 to kToolBarCount - 1. All their actions go into one set.
  for (Integer i = 0; i < TFrontMenus::kToolBarCount; ++i) CollectActions(menus.ToolBar(i), inBars);
  // Every action but the tray's sits in the main menu; the tray menu holds the tray's.
  for (const TFrontActionRow& row : FrontActionTable())
    EXPECT_EQ(inMenus.count(String(row.Name)) + inTray.count(String(row.Name)), 1u)
        << Utf16ToUtf8(String(row.Name));
  // An action that shows on a tool bar or in the sheet's popup must also be reachable from the
  // main menu.
  for (const std::set<String>* names : {&inBars, &inSheet})
    for (const String& name : *names) EXPECT_EQ(inMenus.count(name), 1u) << Utf16ToUtf8(name);
  // The sheet's popup must hold exactly these nine actions, no more and no fewer.
  EXPECT_EQ(inSheet, (std::set<String>{u"ALI_Data_StartClock", u"ALI_Data_StopClock", u"ALI_Table_AddRow",
                                       u"ALI_Table_InsertRow", u"ALI_Table_DeleteRow", u"ALI_Table_MoveRowUp",
                                       u"ALI_Table_MoveRowDown", u"ALI_Tools_ProjectOptions_Work",
                                       u"ALI_Tools_ProjectOptions_Sheets"}));
  std::vector<String> tops;
  // The top-level items are compared by caption, in order, with their & marks included.
  for (Integer i = 0; i < menus.MainMenu().Count(); ++i) tops.push_back(menus.MainMenu().Items(i)->Caption());
  EXPECT_EQ(tops, (std::vector<String>{u"&File", u"&Edit", u"&Table", u"&View", u"T&ools", u"&Data",
                                       u"&Lingua", u"&Help"}));
  // The New button drops down a copy of File > New.
  const TMenuItem& newButton = *menus.ToolBar(0).Items(0);
  // The New button is item 0 of tool bar 0. Its child count is asserted equal first, so the loop
  // below cannot index past File > New's items.
  ASSERT_EQ(newButton.Count(), menus.MI_File_New().Count());
  for (Integer i = 0; i < newButton.Count(); ++i)
    EXPECT_EQ(newButton.Items(i)->Action(), menus.MI_File_New().Items(i)->Action());
}

// Each menu text names an item without action that shows it, so that its translation reaches it.
TEST_F(FrontActionsTest, EveryMenuTextNamesTheItemThatShowsIt) {
  for (const TFrontMenuText& t : FrontMenuTexts()) {
    const TMenuItem* item = menus.FindItem(String(t.Name));
    ASSERT_NE(item, nullptr) << Utf16ToUtf8(String(t.Name));
    EXPECT_EQ(item->Caption(), t.Caption) << Utf16ToUtf8(String(t.Name));
    // A menu text belongs only to an item that has no action. An item with an action takes its
    // caption from that action.
    EXPECT_EQ(item->Action(), nullptr);
  }
  // An unknown name yields nullptr rather than failing.
  EXPECT_EQ(menus.FindItem(u"NoSuchItem"), nullptr);
  // Tool bar 3 carries the Data menu's caption with its mark. The next test relies on bar 3 being
  // the Data bar.
  EXPECT_EQ(menus.ToolBarCaption(3), u"&Data");
}

TEST_F(FrontActionsTest, ButtonsAndMenuItemsFollowTheirActionAndOnlyMenuItemsCarryShortcuts) {
  QToolBar bar;
  // The Qt tool bar is filled from the model of bar 3. Its buttons get object names of the form
  // TB_..., which findChild looks up.
  ToolBar_FillFromModel(bar, menus.ToolBar(3), actions.Images());
  auto* start = bar.findChild<QToolButton*>(QStringLiteral("TB_Data_StartClock"));
  ASSERT_NE(start, nullptr);
  QMenu dataMenu;
  // The view builds the model's Data submenu into dataMenu. Its entries get object names of the
  // form MI_..., which findChild looks up.
  TMenuView view(*menus.MainMenu().Find(u"M_MI_Data"), dataMenu);
  QAction* item = dataMenu.findChild<QAction*>(QStringLiteral("MI_Data_StartClock"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("&Start clock"));
  // This matches the table's Ctrl+Alt+A for ALI_Data_StartClock.
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
  // The button shows the caption without its mark, so that it takes no Alt key of the menus'.
  EXPECT_EQ(start->text(), QStringLiteral("Start clock"));
  EXPECT_TRUE(start->shortcut().isEmpty());
  EXPECT_EQ(start->toolTip(), QStringLiteral("Start a period now"));
  // Every action on the bar, not only this button, must have an empty shortcut. A key press then
  // reaches the command through the menu item alone.
  for (QAction* a : bar.actions()) EXPECT_TRUE(a->shortcut().isEmpty());

  // Disabling the model action must grey both the button and the menu item. This shows the Qt
  // objects follow the action live rather than copying its state once.
  actions.Action(faData_StartClock).SetEnabled(false);
  EXPECT_FALSE(start->isEnabled());
  EXPECT_FALSE(item->isEnabled());
  // Re-enabling the action restores the button, so the link works in both directions.
  actions.Action(faData_StartClock).SetEnabled(true);
  EXPECT_TRUE(start->isEnabled());
}

}  // namespace
}  // namespace hv
