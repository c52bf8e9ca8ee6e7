#pragma once
// The main window's commands as one table: a row per action (name, list, caption, hint, shortcut,
// picture, handler). The seven action lists, the main menu, the tool bars, the tray menu and the
// time sheet's context menu are all built from it, so a new command is one row plus its place in
// a menu. Captions, hints and shortcuts are the English native texts; the translations replace
// them through section "__FrontMain" of "UTF8_program.ini".

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/Action.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MenuItem.h"

#include <array>
#include <cstdint>
#include <memory>

class QToolBar;

namespace hv {

class TFrontCommands;
class TvrcActionsClients;

enum class TFrontActionList : uint8_t { falFile, falEdit, falTable, falData, falTools, falHelp, falTray };
inline constexpr Integer kFrontActionListCount = 7;

// One id per action, in table order; the names are the action names without "ALI_".
enum TFrontAction : uint8_t {
  faFile_New_Project,
  faFile_New_Project_Link,
  faFile_New_Notes,
  faFile_New_TimeSheet,
  faFile_OpenProject,
  faFile_SaveProject,
  faFile_SaveProjectAs,
  faFile_SaveFile,
  faFile_SaveFileAs,
  faFile_RenameFileAs,
  faFile_ImportFile,
  faFile_ExportFileAs,
  faFile_Close,
  faFile_CloseAll,
  faFile_PrinterSetup,
  faFile_Print,
  faFile_Exit,
  faEdit_Cut,
  faEdit_Copy,
  faEdit_Paste,
  faEdit_Delete,
  faEdit_SelectAll,
  faEdit_Undo,
  faEdit_Search_FindOpen,
  faEdit_Search_FindNext,
  faEdit_Search_ReplaceOpen,
  faEdit_Document_WordWrap,
  faTable_AddRow,
  faTable_InsertRow,
  faTable_DeleteRow,
  faTable_MoveRowUp,
  faTable_MoveRowDown,
  faTable_OpenCellEditor,
  faTable_RangeSelect,
  faData_StartClock,
  faData_StopClock,
  faData_CalculateData,
  faData_MergeEntries,
  faData_FillComments,
  faTools_ProgramOptions,
  faTools_ProjectOptions,
  faTools_ProjectOptions_Work,
  faTools_ProjectOptions_Sheets,
  faHelp_Readme,
  faHelp_Log,
  faHelp_Help,
  faHelp_TipsTricks,
  faHelp_CheckUpdates,
  faHelpSendFeedback,
  faHelp_VisitWebsite,
  faHelp_VisitSocial,
  faHelp_VisitWebsite_Product,
  faHelp_VisitWebsite_Forums,
  faHelp_About,
  faTray_BringUp,
  faTray_StartClock,
  faTray_StopClock,
  faTray_SaveProject,
  faTray_Exit,
  kFrontActionCount
};

using TFrontCommandHandler = void (TFrontCommands::*)();

struct TFrontActionRow {
  TFrontAction Id;
  StringView Name;
  TFrontActionList List;
  StringView Caption;
  StringView Hint;
  StringView ShortCut;  // the program's shortcut text ("Ctrl+Alt+R"); empty for none
  Integer ImageIndex;   // into FrontActionImages; -1 for none
  TFrontCommandHandler Handler;
};

const std::array<TFrontActionRow, kFrontActionCount>& FrontActionTable();
const TFrontActionRow& FrontActionRow(TFrontAction AId);

// The pictures of the actions (menus and tool bars), in the order of their image indexes.
void FrontActionImages_Fill(TImageList& AImages);

// The seven action lists of the table; each action runs its handler on ACommands.
class TFrontActions : public QObject {
  Q_OBJECT

 public:
  explicit TFrontActions(TFrontCommands& ACommands, QObject* AParent = nullptr);
  ~TFrontActions() override;

  TAction& Action(TFrontAction AId) const { return *FActions[AId]; }
  TActionList& List(TFrontActionList AList) const { return *FLists[size_t(AList)]; }
  TImageList& Images() const { return *FImages; }
  // Where the menu items and buttons of a list wait while the list is detached from them.
  std::unique_ptr<TvrcActionsClients>& ClientsStore(TFrontActionList AList) { return FStores[size_t(AList)]; }

 private:
  std::array<TActionList*, kFrontActionListCount> FLists{};
  std::array<std::unique_ptr<TvrcActionsClients>, kFrontActionListCount> FStores;
  std::array<TAction*, kFrontActionCount> FActions{};
  TImageList* FImages;
};

// The menus of the main window as models. The popup menus MI_File .. MI_Help are built first and
// their items then move into the main menu's items (MenuItem_MoveSubItems); the tool bars are
// models too, shown as buttons. Items linked to an action are named "MI_" + the action's name
// without "ALI_" (tool-bar items "TB_").
class TFrontMenus {
 public:
  explicit TFrontMenus(const TFrontActions& AActions);
  ~TFrontMenus();

  // File, Edit, Table, View, Tools, Data, Lingua, Help.
  TMenuItem& MainMenu() { return *FMainMenu; }
  TMenuItem& PopupMenuTray() { return *FPopupMenuTray; }
  TMenuItem& PopupMenu_Sheet() { return *FPopupMenu_Sheet; }
  // File, Edit, Table, Data, Help; each item links an action, "-" items are separators.
  TMenuItem& ToolBar(Integer AIndex) { return *FToolBars.at(size_t(AIndex)); }
  static constexpr Integer kToolBarCount = 5;
  // A tool bar's caption: that of the main menu's item whose commands it shows.
  const String& ToolBarCaption(Integer AIndex) const;
  // The items the window fills: File > Reopen Project, View > Notes, View > Time Sheets, the
  // tray's Time Sheets and the Lingua menu.
  TMenuItem& MI_File_New() const { return *FMainMenu->Find(u"MI_File_New"); }
  TMenuItem& MI_File_Reopen() const { return *FMainMenu->Find(u"MI_File_Reopen"); }
  TMenuItem& MI_View_Notes() const { return *FMainMenu->Find(u"MI_View_Notes"); }
  TMenuItem& MI_View_TimeSheets() const { return *FMainMenu->Find(u"MI_View_TimeSheets"); }
  TMenuItem& MI_Sys_View_TimeSheets() const { return *FPopupMenuTray->Find(u"MI_Sys_View_TimeSheets"); }
  TMenuItem& M_MI_Lingua() const { return *FMainMenu->Find(u"M_MI_Lingua"); }
  // The item named AName in any of the menus or tool bars; nullptr when none.
  TMenuItem* FindItem(const String& AName) const;

 private:
  std::unique_ptr<TMenuItem> FMainMenu, FPopupMenuTray, FPopupMenu_Sheet;
  std::array<std::unique_ptr<TMenuItem>, kToolBarCount> FToolBars;
};

// The items without action that carry their own caption, by item name: the top items of the main
// menu (Lingua too), File > New, File > Reopen Project, View > Notes, View > Time Sheets, and the
// copies of Time Sheets in the tray menu and of New on the File tool bar. Their captions and hints
// are registered and translated with the actions.
struct TFrontMenuText {
  StringView Name;
  StringView Caption;
};
inline constexpr size_t kFrontMenuTextCount = 14;
const std::array<TFrontMenuText, kFrontMenuTextCount>& FrontMenuTexts();

// Fills a tool bar with one button per item of AModel (separators as separators), each a client
// of the item's action; an item with sub-items gets a drop-down menu showing them.
void ToolBar_FillFromModel(QToolBar& AToolBar, TMenuItem& AModel, const TImageList& AImages);

}  // namespace hv
