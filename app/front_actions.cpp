/*
 * Builds the main window's commands and the menu models that show them. One table row per action
 * gives its name, action list, caption, hint, shortcut, picture index and the TFrontCommands
 * method it runs. TFrontActions turns the rows into actions, after filling the image list the
 * picture indices point into. TFrontMenus then builds item trees linked to those actions: the main
 * menu, the tray menu, the sheet's popup menu and five tool bar models. ToolBar_FillFromModel
 * turns one tool bar model into buttons. TFrontMenus needs a built TFrontActions, and the commands
 * object must outlive the actions whose handlers call it.
 */
#include "app/front_actions.h"

#include "app/front_commands.h"
#include "gui/controls/UvrActions.h"
#include "gui/controls/UvrMenus.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShortCut.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace hv {

namespace {

using L = TFrontActionList;
using C = TFrontCommands;

// The pictures by image index: the style's own picture where it has one, else the icon theme's.
// An index without either leaves its buttons with their caption.
enum class TDrawn : uint8_t { None, Start, Stop };
// One picture slot. FrontActionImages_Fill tries the style's Fallback pixmap before ThemeName, and
// uses neither when Drawn is set.
struct TFrontImage {
  const char* ThemeName;
  QStyle::StandardPixmap Fallback;
  // The clock's pictures are drawn: they are the most used buttons and must read at a glance in
  // every theme.
  TDrawn Drawn = TDrawn::None;
};
// Marks a slot with no style pixmap, so FrontActionImages_Fill goes straight to the icon theme for
// it.
constexpr QStyle::StandardPixmap kNoPixmap = QStyle::SP_CustomBase;
// A slot's position here is its image index in the list: every entry adds exactly one image, even
// an empty one, so the table's indices (16 start clock, 22 exit) stay aligned.
constexpr TFrontImage kImages[] = {
    {"document-new", QStyle::SP_FileIcon},                           // 0
    {"document-open", QStyle::SP_DialogOpenButton},                  // 1
    {"document-save", QStyle::SP_DialogSaveButton},                  // 2
    {"document-print", kNoPixmap},                                   // 3
    {"edit-cut", kNoPixmap},                                         // 4
    {"edit-copy", kNoPixmap},                                        // 5
    {"edit-paste", kNoPixmap},                                       // 6
    {"edit-undo", QStyle::SP_ArrowBack},                             // 7
    {"edit-find", QStyle::SP_FileDialogContentsView},                // 8
    {"edit-find-replace", kNoPixmap},                                // 9
    {"list-add", kNoPixmap},                                         // 10
    {"insert-text", kNoPixmap},                                      // 11
    {"list-remove", QStyle::SP_TrashIcon},                           // 12
    {"go-up", QStyle::SP_ArrowUp},                                   // 13
    {"go-down", QStyle::SP_ArrowDown},                               // 14
    {"accessories-text-editor", QStyle::SP_FileDialogDetailedView},  // 15
    {"media-playback-start", QStyle::SP_MediaPlay, TDrawn::Start},   // 16
    {"media-playback-stop", QStyle::SP_MediaStop, TDrawn::Stop},     // 17
    {"view-refresh", QStyle::SP_BrowserReload},                      // 18
    {"help-browser", QStyle::SP_DialogHelpButton},                   // 19
    {"web-browser", QStyle::SP_DriveNetIcon},                        // 20
    {"emblem-favorite", kNoPixmap},                                  // 21
    {"application-exit", QStyle::SP_DialogCloseButton},              // 22
    {"preferences-system", QStyle::SP_ComputerIcon},                 // 23
};

// clang-format off
constexpr std::array<TFrontActionRow, kFrontActionCount> kTable{{
  {faFile_New_Project, u"ALI_File_New_Project", L::falFile, u"&Project", u"Start a new project", u"", -1, &C::NewProject},
  {faFile_New_Project_Link, u"ALI_File_New_Project_Link", L::falFile, u"Project &link", u"Start a new project that keeps its files in a folder of your choice", u"", -1, &C::NewProjectLink},
  {faFile_New_Notes, u"ALI_File_New_Notes", L::falFile, u"&Notes", u"Add a new notes page to the project", u"", -1, &C::NewNotes},
  {faFile_New_TimeSheet, u"ALI_File_New_TimeSheet", L::falFile, u"&Time sheet", u"Add a new time sheet to the project", u"", 0, &C::NewTimeSheet},
  {faFile_OpenProject, u"ALI_File_OpenProject", L::falFile, u"&Open project...", u"Open a project file", u"Ctrl+O", 1, &C::OpenProject},
  {faFile_SaveProject, u"ALI_File_SaveProject", L::falFile, u"&Save project", u"Save the project and its changed pages", u"Ctrl+S", 2, &C::SaveProject},
  {faFile_SaveProjectAs, u"ALI_File_SaveProjectAs", L::falFile, u"Save project &as...", u"Save the project and all its open pages under a new name", u"", -1, &C::SaveProjectAs},
  {faFile_SaveFile, u"ALI_File_SaveFile", L::falFile, u"Save &file", u"Save the page shown", u"", -1, &C::SaveFile},
  {faFile_SaveFileAs, u"ALI_File_SaveFileAs", L::falFile, u"Sa&ve file as...", u"Save the page shown under a new name", u"", -1, &C::SaveFileAs},
  {faFile_RenameFileAs, u"ALI_File_RenameFileAs", L::falFile, u"Rena&me file as...", u"Give the page shown a new file name", u"", -1, &C::RenameFileAs},
  {faFile_ImportFile, u"ALI_File_ImportFile", L::falFile, u"&Import file...", u"Take the content of a file into the page shown", u"", -1, &C::ImportFile},
  {faFile_ExportFileAs, u"ALI_File_ExportFileAs", L::falFile, u"&Export file as...", u"Write the content of the page shown to a file", u"", -1, &C::ExportFileAs},
  {faFile_Close, u"ALI_File_Close", L::falFile, u"&Close", u"Close the page shown", u"Ctrl+F4", -1, &C::CloseFile},
  {faFile_CloseAll, u"ALI_File_CloseAll", L::falFile, u"Close a&ll", u"Close every page of the project", u"", -1, &C::CloseAllFiles},
  {faFile_PrinterSetup, u"ALI_File_PrinterSetup", L::falFile, u"Prin&ter setup...", u"Choose the printer and the paper", u"", -1, &C::PrinterSetup},
  {faFile_Print, u"ALI_File_Print", L::falFile, u"&Print...", u"Print pages of the project", u"Ctrl+P", 3, &C::Print},
  {faFile_Exit, u"ALI_File_Exit", L::falFile, u"E&xit", u"End the program", u"", 22, &C::Exit},
  {faEdit_Cut, u"ALI_Edit_Cut", L::falEdit, u"Cu&t", u"Move the selected text to the clipboard", u"Ctrl+X", 4, &C::Cut},
  {faEdit_Copy, u"ALI_Edit_Copy", L::falEdit, u"&Copy", u"Copy the selected text or rows to the clipboard", u"Ctrl+C", 5, &C::Copy},
  {faEdit_Paste, u"ALI_Edit_Paste", L::falEdit, u"&Paste", u"Insert the clipboard's text or rows", u"Ctrl+V", 6, &C::Paste},
  {faEdit_Delete, u"ALI_Edit_Delete", L::falEdit, u"&Delete", u"Delete the selected text", u"Ctrl+Del", -1, &C::Delete},
  {faEdit_SelectAll, u"ALI_Edit_SelectAll", L::falEdit, u"Select &all", u"Select the whole text", u"Ctrl+A", -1, &C::SelectAll},
  {faEdit_Undo, u"ALI_Edit_Undo", L::falEdit, u"&Undo", u"Undo the last change of the text", u"Ctrl+Z", 7, &C::Undo},
  {faEdit_Search_FindOpen, u"ALI_Edit_Search_FindOpen", L::falEdit, u"&Search...", u"Find a text", u"Ctrl+F", 8, &C::FindOpen},
  {faEdit_Search_FindNext, u"ALI_Edit_Search_FindNext", L::falEdit, u"Find &next", u"Find the text again", u"F3", -1, &C::FindNext},
  {faEdit_Search_ReplaceOpen, u"ALI_Edit_Search_ReplaceOpen", L::falEdit, u"&Replace text...", u"Find a text and replace it", u"Ctrl+R", 9, &C::ReplaceOpen},
  {faEdit_Document_WordWrap, u"ALI_Edit_Document_WordWrap", L::falEdit, u"Toggle &word wrap", u"Wrap long lines or not", u"", -1, &C::ToggleWordWrap},
  {faTable_AddRow, u"ALI_Table_AddRow", L::falTable, u"&Add row", u"Add a row below the selected one", u"Ctrl+Alt+R", 10, &C::AddRow},
  {faTable_InsertRow, u"ALI_Table_InsertRow", L::falTable, u"&Insert row", u"Insert a row above the selected one", u"Ctrl+Alt+I", 11, &C::InsertRow},
  {faTable_DeleteRow, u"ALI_Table_DeleteRow", L::falTable, u"&Delete row", u"Delete the selected row", u"Ctrl+Alt+E", 12, &C::DeleteRow},
  {faTable_MoveRowUp, u"ALI_Table_MoveRowUp", L::falTable, u"Move row &up", u"Move the selected row one up", u"Ctrl+Alt+U", 13, &C::MoveRowUp},
  {faTable_MoveRowDown, u"ALI_Table_MoveRowDown", L::falTable, u"Move row do&wn", u"Move the selected row one down", u"Ctrl+Alt+D", 14, &C::MoveRowDown},
  {faTable_OpenCellEditor, u"ALI_Table_OpenCellEditor", L::falTable, u"&Open cell editor", u"Edit the selected comment in a larger editor", u"Ctrl+Alt+T", 15, &C::OpenCellEditor},
  {faTable_RangeSelect, u"ALI_Table_RangeSelect", L::falTable, u"&Range select mode", u"Select whole rows and ranges of rows", u"", -1, &C::ToggleRangeSelect},
  {faData_StartClock, u"ALI_Data_StartClock", L::falData, u"&Start clock", u"Start a period now", u"Ctrl+Alt+A", 16, &C::StartClock},
  {faData_StopClock, u"ALI_Data_StopClock", L::falData, u"Sto&p clock", u"End the running period now", u"Ctrl+Alt+O", 17, &C::StopClock},
  {faData_CalculateData, u"ALI_Data_CalculateData", L::falData, u"&Calculate data", u"Check the periods and compute hours and money", u"Ctrl+Alt+C", 18, &C::CalculateData},
  {faData_MergeEntries, u"ALI_Data_MergeEntries", L::falData, u"&Merge entries into \"preferred\" time slots", u"Move each day's work into the preferred time frames", u"", -1, &C::MergeEntries},
  {faData_FillComments, u"ALI_Data_FillComments", L::falData, u"&Repeat comments into empty", u"Fill empty comments with the comment above", u"", -1, &C::FillComments},
  {faTools_ProgramOptions, u"ALI_Tools_ProgramOptions", L::falTools, u"&Program options", u"Settings of the program", u"", 23, &C::ProgramOptions},
  {faTools_ProjectOptions, u"ALI_Tools_ProjectOptions", L::falTools, u"Project &options", u"Settings of the project", u"", -1, &C::ProjectOptions},
  {faTools_ProjectOptions_Work, u"ALI_Tools_ProjectOptions_Work", L::falTools, u"&Time and money options", u"Time frames, rates and work days of the project", u"", -1, &C::ProjectOptionsWork},
  {faTools_ProjectOptions_Sheets, u"ALI_Tools_ProjectOptions_Sheets", L::falTools, u"S&heet and column options", u"Columns of the project's time sheets", u"", -1, &C::ProjectOptionsSheets},
  {faHelp_Readme, u"ALI_Help_Readme", L::falHelp, u"&Readme...", u"Open the readme file", u"", -1, &C::HelpReadme},
  {faHelp_Log, u"ALI_Help_Log", L::falHelp, u"Program &log", u"Open the program's log file", u"", -1, &C::HelpLog},
  {faHelp_Help, u"ALI_Help_Help", L::falHelp, u"&Help...", u"Open the help", u"F1", 19, &C::HelpHelp},
  {faHelp_TipsTricks, u"ALI_Help_TipsTricks", L::falHelp, u"&Tips...", u"Show the tips", u"", -1, &C::HelpTips},
  {faHelp_CheckUpdates, u"ALI_Help_CheckUpdates", L::falHelp, u"&Updates...", u"Look for a newer version", u"", -1, &C::HelpUpdates},
  {faHelpSendFeedback, u"ALI_HelpSendFeedback", L::falHelp, u"Send &feedback", u"Tell us what you think", u"", -1, &C::HelpSendFeedback},
  {faHelp_VisitWebsite, u"ALI_Help_VisitWebsite", L::falHelp, u"Visit &website", u"Open the maker's website", u"", 20, &C::HelpVisitWebsite},
  {faHelp_VisitSocial, u"ALI_Help_VisitSocial", L::falHelp, u"Li&ke and share", u"Recommend the program", u"", 21, &C::HelpVisitSocial},
  {faHelp_VisitWebsite_Product, u"ALI_Help_VisitWebsite_Product", L::falHelp, u"H&ourvane", u"Open the program's web page", u"", -1, &C::HelpVisitProduct},
  {faHelp_VisitWebsite_Forums, u"ALI_Help_VisitWebsite_Forums", L::falHelp, u"&Support forums", u"Open the support forums", u"", -1, &C::HelpVisitForums},
  {faHelp_About, u"ALI_Help_About", L::falHelp, u"&About...", u"About the program", u"", -1, &C::HelpAbout},
  {faTray_BringUp, u"ALI_Tray_BringUp", L::falTray, u"&Bring up", u"Show the main window", u"", -1, &C::TrayBringUp},
  {faTray_StartClock, u"ALI_Tray_StartClock", L::falTray, u"&Start clock", u"Start a period now", u"", 16, &C::TrayStartClock},
  {faTray_StopClock, u"ALI_Tray_StopClock", L::falTray, u"Sto&p clock", u"End the running period now", u"", 17, &C::TrayStopClock},
  {faTray_SaveProject, u"ALI_Tray_SaveProject", L::falTray, u"Sa&ve", u"Save the project", u"", 2, &C::TraySaveProject},
  {faTray_Exit, u"ALI_Tray_Exit", L::falTray, u"E&xit", u"End the program", u"", 22, &C::TrayExit},
}};
// clang-format on

constexpr bool TableInIdOrder() {
  // Row i must carry id i, since FrontActionRow and FActions look rows and actions up by id.
  for (size_t i = 0; i < kTable.size(); ++i)
    if (kTable[i].Id != TFrontAction(i)) return false;
  return true;
}
// Moving a row out of the enum's order stops the build here, not at run time with the wrong row.
static_assert(TableInIdOrder(), "the rows follow the action ids");

// By the names of the items as they stand in the window's menus; the tray's Time Sheets and the
// tool bar's New are copies shown elsewhere and are translated on their own.
constexpr std::array<TFrontMenuText, kFrontMenuTextCount> kMenuTexts{{
    {u"M_MI_File", u"&File"},
    {u"MI_File_New", u"&New"},
    {u"MI_File_Reopen", u"&Reopen Project"},
    {u"M_MI_Edit", u"&Edit"},
    {u"M_MI_Table", u"&Table"},
    {u"M_MI_View", u"&View"},
    {u"MI_View_Notes", u"&Notes"},
    {u"MI_View_TimeSheets", u"&Time Sheets"},
    {u"M_MI_Tools", u"T&ools"},
    {u"M_MI_Data", u"&Data"},
    {u"M_MI_Help", u"&Help"},
    {u"M_MI_Lingua", u"&Lingua"},
    {u"MI_Sys_View_TimeSheets", u"&Time Sheets"},
    {u"TB_File_New", u"&New"},
}};

// A linear search of kMenuTexts by item name; an unlisted name yields an empty caption.
String MenuCaption(StringView AName) {
  for (const TFrontMenuText& t : kMenuTexts)
    if (t.Name == AName) return String(t.Caption);
  return {};
}

// The item name of an action: "MI_" (or another prefix) + the name without "ALI_".
String ItemName(StringView APrefix, const TAction& AAction) {
  // "ALI_File_Exit" with prefix "MI_" gives "MI_File_Exit", and with "TB_" gives "TB_File_Exit"; a
  // name without "ALI_" is kept whole after the prefix.
  const String& name = AAction.Name();
  return String(APrefix) + (name.starts_with(u"ALI_") ? name.substr(4) : name);
}

// Appends a new child item to AParent, named and captioned as given, and returns it.
TMenuItem* AddNamed(TMenuItem& AParent, StringView AName, StringView ACaption) {
  TMenuItem* item = AParent.AddNew();
  item->SetName(String(AName));
  item->SetCaption(String(ACaption));
  return item;
}

// Appends a child whose caption is looked up in kMenuTexts under the same name, so "M_MI_File" is
// captioned "&File".
TMenuItem* AddSubMenu(TMenuItem& AParent, StringView AName) {
  return AddNamed(AParent, AName, MenuCaption(AName));
}

// The separator entry that links() puts in for each kLine: a nameless child captioned "-".
void AddLine(TMenuItem& AParent) { AParent.AddNew()->SetCaption(u"-"); }

// Draws the clock's picture at the list's own size, so it needs no scaling from a theme's icon.
QImage DrawnImage(TDrawn AKind, int AWidth, int AHeight) {
  QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
  // Transparent first, so only the shape shows on any tool bar background.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const qreal w = AWidth, h = AHeight;
  // A green triangle pointing right; at 16 by 16 its corners are (3.52, 1.92), (14.08, 8) and
  // (3.52, 14.08).
  if (AKind == TDrawn::Start) {
    p.setBrush(QColor(0x2e, 0x8b, 0x57));
    p.drawPolygon(
        QPolygonF({QPointF(w * 0.22, h * 0.12), QPointF(w * 0.88, h * 0.5), QPointF(w * 0.22, h * 0.88)}));
  } else {
    // Any kind other than Start draws the red stop square, 64% of the size and inset 18%; at 16 by
    // 16 it is 10.24 wide from 2.88, with corners rounded by 1.28.
    p.setBrush(QColor(0xb2, 0x22, 0x22));
    p.drawRoundedRect(QRectF(w * 0.18, h * 0.18, w * 0.64, h * 0.64), w * 0.08, h * 0.08);
  }
  return image;
}

// Qt takes the icon theme from the desktop; a session without a desktop environment gets none,
// though the freedesktop folders mostly hold one of the common themes.
void FindIconThemeOutsideADesktop() {
  // A theme chosen by Qt or by an earlier call is kept.
  if (!QIcon::themeName().isEmpty()) return;
  QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  // The freedesktop default used when the variable is unset.
  if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
  // The "icons" folder of each data dir is appended to Qt's own search paths, which stay first.
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    paths << QDir(dir).filePath(QStringLiteral("icons"));
  // Themes are tried in this order; the first with an index.theme in any path wins.
  for (const char* theme : {"Adwaita", "breeze", "oxygen"})
    for (const QString& path : paths)
      if (QFileInfo::exists(QDir(path).filePath(QLatin1String(theme) + QStringLiteral("/index.theme")))) {
        // Search paths change only when a theme is found; otherwise fromTheme finds nothing and
        // such buttons show their caption.
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QLatin1String(theme));
        return;
      }
}

// A tool button shows its action's caption without the accelerator mark: with it the button
// would take an Alt key of its own, beside the menu bar's and the menus'.
class TToolButtonActionClient : public TWidgetActionClient {
 public:
  using TWidgetActionClient::TWidgetActionClient;
  // Answers the caption as set, accelerator mark included, so whatever reads the caption back gets
  // the action's own text.
  String GetCaption() const override { return FCaption; }
  void SetCaption(const String& AValue) override {
    FCaption = AValue;
    // Only the button's shown text goes through Menu_StripHotkey.
    TWidgetActionClient::SetCaption(Menu_StripHotkey(AValue));
  }

 private:
  // The caption as last set, mark included.
  String FCaption;
};

}  // namespace

const std::array<TFrontActionRow, kFrontActionCount>& FrontActionTable() { return kTable; }

// at() throws for an id past the table, such as kFrontActionCount, which the menus use as the
// separator marker.
const TFrontActionRow& FrontActionRow(TFrontAction AId) { return kTable.at(AId); }

const std::array<TFrontMenuText, kFrontMenuTextCount>& FrontMenuTexts() { return kMenuTexts; }

void FrontActionImages_Fill(TImageList& AImages) {
  // Cleared first, so a second call does not append after the old images and shift every index.
  AImages.Clear();
  // Must run before fromTheme below, so a session without a desktop still finds a theme.
  FindIconThemeOutsideADesktop();
  QStyle* style = QApplication::style();
  for (const TFrontImage& image : kImages) {
    if (image.Drawn != TDrawn::None) {
      // Drawn pictures take the list's width and height, as the loaded icons do.
      AImages.Add(DrawnImage(image.Drawn, AImages.Width(), AImages.Height()));
      continue;
    }
    // Without an application style, or for a kNoPixmap slot, only the theme is tried.
    QIcon icon = image.Fallback != kNoPixmap && style ? style->standardIcon(image.Fallback) : QIcon();
    if (icon.isNull()) icon = QIcon::fromTheme(QString::fromLatin1(image.ThemeName));
    // A slot with no icon still adds an empty image, keeping later slots at their index; with no
    // theme, slot 3 (print) is empty.
    const QImage picture =
        icon.isNull() ? QImage() : icon.pixmap(AImages.Width(), AImages.Height()).toImage();
    AImages.Add(picture);
  }
}

// Creates the seven lists, fills the images, then builds one action per table row.
TFrontActions::TFrontActions(TFrontCommands& ACommands, QObject* AParent) : QObject(AParent) {
  setObjectName(QStringLiteral("FrontActions"));
  // Listed in the order of TFrontActionList, since row.List picks the list by that index.
  static constexpr const char* kListNames[kFrontActionListCount] = {
      "AL_File", "AL_Edit", "AL_Table", "AL_Data", "AL_Tools", "AL_Help", "AL_Tray"};
  for (Integer i = 0; i < kFrontActionListCount; ++i) {
    FLists[size_t(i)] = new TActionList(this);
    FLists[size_t(i)]->setObjectName(QString::fromLatin1(kListNames[i]));
  }
  FImages = new TImageList(this);
  // Filled before the actions, so each image index set below already points at its picture.
  FrontActionImages_Fill(*FImages);
  for (const TFrontActionRow& row : kTable) {
    TAction* action = FLists[size_t(row.List)]->Add(String(row.Name));
    action->SetCaption(String(row.Caption));
    action->SetHint(String(row.Hint));
    action->SetShortCut(TextToShortCut(row.ShortCut));
    action->SetImageIndex(row.ImageIndex);
    // The row's member pointer is called on ACommands, which is captured by reference and must
    // outlive the action.
    action->OnExecute = [&ACommands, handler = row.Handler](TAction&) { (ACommands.*handler)(); };
    // Indexed by id, which the static_assert above keeps equal to the row's position.
    FActions[row.Id] = action;
  }
  // Created once every list holds all its actions.
  for (Integer i = 0; i < kFrontActionListCount; ++i)
    FStores[size_t(i)] = ActionsClients_Create(*FLists[size_t(i)]);
  // Both keep their place in the menus but are not shown.
  Action(faEdit_Document_WordWrap).SetVisible(false);
  Action(faHelp_Readme).SetVisible(false);
}

TFrontActions::~TFrontActions() = default;

// Builds every menu and tool bar model as item trees linked to AActions' actions; nothing is shown
// from here.
TFrontMenus::TFrontMenus(const TFrontActions& AActions)
    : FMainMenu(std::make_unique<TMenuItem>()),
      FPopupMenuTray(std::make_unique<TMenuItem>()),
      FPopupMenu_Sheet(std::make_unique<TMenuItem>()) {
  FMainMenu->SetName(u"MainMenu");
  FPopupMenuTray->SetName(u"PopupMenuTray");
  FPopupMenu_Sheet->SetName(u"PopupMenu_Sheet");
  TImageList* images = &AActions.Images();
  // One item per action, named from the action with the given prefix and showing the action's
  // picture.
  auto link = [&](TMenuItem& AParent, TFrontAction AId, StringView APrefix = u"MI_") {
    TAction& action = AActions.Action(AId);
    TMenuItem* item = AParent.AddNew();
    item->SetName(ItemName(APrefix, action));
    item->SetAction(&action);
    item->SetImageIndex(action.ImageIndex());
    return item;
  };
  // kLine in the list becomes a separator; every other id becomes a linked item.
  auto links = [&](TMenuItem& AParent, std::initializer_list<TFrontAction> AIds,
                   StringView APrefix = u"MI_") {
    for (TFrontAction id : AIds) {
      if (id == kFrontActionCount)
        AddLine(AParent);
      else
        link(AParent, id, APrefix);
    }
  };
  // One past the last action id, so it never names a real action.
  constexpr TFrontAction kLine = kFrontActionCount;

  // The popup menus first: their items move into the main menu's items below.
  TMenuItem popups;
  auto popup = [&](StringView AName) {
    // The temporary popups get no caption; the main menu's "M_" items carry the shown ones.
    TMenuItem* item = AddNamed(popups, AName, {});
    item->SetSubMenuImages(images);
    return item;
  };
  TMenuItem& file = *popup(u"MI_File");
  TMenuItem& fileNew = *AddSubMenu(file, u"MI_File_New");
  fileNew.SetSubMenuImages(images);
  links(fileNew,
        {faFile_New_Project, faFile_New_Project_Link, kLine, faFile_New_Notes, faFile_New_TimeSheet});
  links(file, {faFile_OpenProject});
  // Left empty here.
  AddSubMenu(file, u"MI_File_Reopen");
  links(file, {faFile_SaveProject, faFile_SaveProjectAs, kLine, faFile_SaveFile, faFile_SaveFileAs,
               faFile_RenameFileAs, kLine, faFile_ImportFile, faFile_ExportFileAs, kLine, faFile_Close,
               faFile_CloseAll, kLine, faFile_PrinterSetup, faFile_Print, kLine, faFile_Exit});
  links(*popup(u"MI_Edit"), {faEdit_Undo, kLine, faEdit_Cut, faEdit_Copy, faEdit_Paste, faEdit_Delete, kLine,
                             faEdit_SelectAll, kLine, faEdit_Search_FindOpen, faEdit_Search_FindNext,
                             faEdit_Search_ReplaceOpen, faEdit_Document_WordWrap});
  links(*popup(u"MI_Table"), {faTable_AddRow, faTable_InsertRow, faTable_DeleteRow, kLine, faTable_MoveRowUp,
                              faTable_MoveRowDown, kLine, faTable_OpenCellEditor, faTable_RangeSelect});
  TMenuItem& view = *popup(u"MI_View");
  // Both left empty here.
  AddSubMenu(view, u"MI_View_Notes");
  AddSubMenu(view, u"MI_View_TimeSheets");
  links(*popup(u"MI_Tools"), {faTools_ProgramOptions, kLine, faTools_ProjectOptions,
                              faTools_ProjectOptions_Work, faTools_ProjectOptions_Sheets});
  links(*popup(u"MI_Data"), {faData_StartClock, faData_StopClock, kLine, faData_CalculateData, kLine,
                             faData_MergeEntries, faData_FillComments});
  links(*popup(u"MI_Help"),
        {faHelp_Help, faHelp_TipsTricks, faHelp_Readme, faHelp_Log, kLine, faHelp_CheckUpdates,
         faHelpSendFeedback, kLine, faHelp_VisitWebsite_Product, faHelp_VisitWebsite_Forums,
         faHelp_VisitWebsite, faHelp_VisitSocial, kLine, faHelp_About});

  // The main menu's items, filled from the popup menus.
  for (StringView name : {u"MI_File", u"MI_Edit", u"MI_Table", u"MI_View", u"MI_Tools", u"MI_Data"}) {
    TMenuItem* top = AddSubMenu(*FMainMenu, u"M_" + String(name));
    top->SetSubMenuImages(images);
    MenuItem_MoveSubItems(*popups.Find(String(name)), *top);
  }
  // Lingua is added empty before Help, which keeps Help last in the bar.
  AddSubMenu(*FMainMenu, u"M_MI_Lingua");
  TMenuItem* help = AddSubMenu(*FMainMenu, u"M_MI_Help");
  help->SetSubMenuImages(images);
  MenuItem_MoveSubItems(*popups.Find(u"MI_Help"), *help);

  FPopupMenuTray->SetSubMenuImages(images);
  // Bring up is the tray menu's default item.
  link(*FPopupMenuTray, faTray_BringUp)->SetDefault(true);
  AddSubMenu(*FPopupMenuTray, u"MI_Sys_View_TimeSheets");
  links(*FPopupMenuTray,
        {kLine, faTray_StartClock, faTray_StopClock, kLine, faTray_SaveProject, kLine, faTray_Exit});

  FPopupMenu_Sheet->SetSubMenuImages(images);
  // "PM_" names keep these items apart from the main menu's "MI_" ones, so FindItem finds each
  // name once.
  links(*FPopupMenu_Sheet,
        {faData_StartClock, faData_StopClock, kLine, faTable_AddRow, faTable_InsertRow, faTable_DeleteRow,
         kLine, faTable_MoveRowUp, faTable_MoveRowDown, kLine, faTools_ProjectOptions_Work,
         faTools_ProjectOptions_Sheets},
        u"PM_");

  // Bar i is built from the slot of this order: 0 File, 1 Edit, 2 Table, 3 Data, 4 Help.
  static constexpr const char16_t* kToolBarNames[kToolBarCount] = {u"tbFile", u"tbEdit", u"tbTable",
                                                                   u"tbData", u"tbHelp"};
  for (Integer i = 0; i < kToolBarCount; ++i) {
    FToolBars[size_t(i)] = std::make_unique<TMenuItem>();
    FToolBars[size_t(i)]->SetName(kToolBarNames[i]);
    FToolBars[size_t(i)]->SetSubMenuImages(images);
  }
  // New drops down a copy of File > New.
  TMenuItem& newButton = *FToolBars[0]->AddNew();
  // Copies the File > New tree into a drop-down button.
  MenuItem_CopyTree(fileNew, newButton, false);
  // The copied items get "TB_" names so they do not share names with File > New's "MI_" items;
  // separators have no action and keep theirs.
  for (Integer i = 0; i < newButton.Count(); ++i)
    if (const TAction* action = newButton.Items(i)->Action())
      newButton.Items(i)->SetName(ItemName(u"TB_", *action));
  newButton.SetName(u"TB_File_New");
  // "TB_File_New" is captioned "&New" from kMenuTexts, on its own, apart from the menu's item.
  newButton.SetCaption(MenuCaption(newButton.Name()));
  // Image 0 is the document-new picture.
  newButton.SetImageIndex(0);
  links(*FToolBars[0], {faFile_OpenProject, faFile_SaveProject, kLine, faFile_Print}, u"TB_");
  links(*FToolBars[1],
        {faEdit_Cut, faEdit_Copy, faEdit_Paste, kLine, faEdit_Undo, kLine, faEdit_Search_FindOpen,
         faEdit_Search_ReplaceOpen},
        u"TB_");
  links(*FToolBars[2],
        {faTable_AddRow, faTable_InsertRow, faTable_DeleteRow, kLine, faTable_MoveRowUp, faTable_MoveRowDown,
         kLine, faTable_OpenCellEditor},
        u"TB_");
  links(*FToolBars[3], {faData_StartClock, faData_StopClock, kLine, faData_CalculateData}, u"TB_");
  links(*FToolBars[4], {faHelp_Help, faHelp_VisitWebsite, faHelp_VisitSocial}, u"TB_");
}

TFrontMenus::~TFrontMenus() = default;

// The caption of the main menu item that matches bar AIndex, as it reads now, e.g. after a
// language change. AIndex must be 0 to kToolBarCount - 1.
const String& TFrontMenus::ToolBarCaption(Integer AIndex) const {
  static constexpr const char16_t* kMenuOfBar[kToolBarCount] = {u"M_MI_File", u"M_MI_Edit", u"M_MI_Table",
                                                                u"M_MI_Data", u"M_MI_Help"};
  return FMainMenu->Find(kMenuOfBar[size_t(AIndex)])->Caption();
}

// Searches the main menu, tray menu, sheet popup and then the tool bars; the first item with that
// name wins, and nullptr is returned when none has it.
TMenuItem* TFrontMenus::FindItem(const String& AName) const {
  for (const TMenuItem* menu : {FMainMenu.get(), FPopupMenuTray.get(), FPopupMenu_Sheet.get()})
    if (TMenuItem* item = menu->Find(AName)) return item;
  for (const auto& bar : FToolBars)
    if (TMenuItem* item = bar->Find(AName)) return item;
  return nullptr;
}

// One separator per line item and one button per other item, in the model's order.
void ToolBar_FillFromModel(QToolBar& AToolBar, TMenuItem& AModel, const TImageList& AImages) {
  AToolBar.setObjectName(ToQ(AModel.Name()));
  AToolBar.setIconSize(QSize(AImages.Width(), AImages.Height()));
  for (Integer i = 0; i < AModel.Count(); ++i) {
    TMenuItem& item = *AModel.Items(i);
    if (item.IsLine()) {
      AToolBar.addSeparator();
      continue;
    }
    auto* button = new QToolButton(&AToolBar);
    button->setObjectName(ToQ(item.Name()));
    button->setAutoRaise(true);
    // Clicking a button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    const QIcon icon = AImages.Icon(item.ImageIndex());
    button->setIcon(icon);
    // An index with no picture, or an empty one, gives a text-only button.
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // An item with children, such as New, becomes a drop-down showing the model through TMenuView.
    if (item.Count() > 0) {
      auto* menu = new QMenu(button);
      new TMenuView(item, *menu);
      button->setMenu(menu);
      button->setPopupMode(QToolButton::InstantPopup);
      // The caption follows the model, which a change of language retranslates.
      const auto showCaption = [button, model = QPointer<TMenuItem>(&item)] {
        if (!model) return;
        button->setText(ToQ(Menu_StripHotkey(model->Caption())));
        button->setToolTip(button->text());
      };
      showCaption();
      // Changed re-runs the update, so the text and tip follow a retranslated caption.
      QObject::connect(&item, &TMenuItem::Changed, button, showCaption);
    } else if (TAction* action = item.Action()) {
      // The shortcut stays with the menu item, so that each shortcut has one owner in the window.
      action->LinkWidget(button, std::make_shared<TToolButtonActionClient>(button));
    }
    AToolBar.addWidget(button);
  }
}

}  // namespace hv
