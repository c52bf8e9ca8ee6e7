#pragma once
// The main window's project and page flows without the window: the row of page tabs as a model,
// the View and Reopen menus as menu models, and the questions and file dialogs through their
// services. The window binds the tab model to its tab bar and the menu models to its menus; tests
// drive every flow through this class alone.
//
// Tab 0 always shows the project overview; the file tabs after it show the pages of the project's
// FilesOpen in its order, a page never saved having the placeholder entry ".gtx" or ".nrt". An
// entry whose page file was missing or could not be read when its page was to be opened keeps its
// place in the list without a tab, so that the project opens the page again once its file is back;
// the warning at opening offers to remove such entries from the project.

#include "app/frame_ancestor.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MenuItem.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QIcon;
class QWidget;

namespace hv {

class TImageList;

// The tabs: a caption and the page each shows, and the selected one. The window shows them; a
// change of the list or of the selection is announced so that it can follow.
class TPageTabs {
 public:
  Integer Count() const { return Integer(FTabs.size()); }
  const String& Caption(Integer AIndex) const { return FTabs.at(size_t(AIndex)).Caption; }
  TFrameAncestor* Page(Integer AIndex) const { return FTabs.at(size_t(AIndex)).Page; }
  // -1 when there is no tab.
  Integer TabIndex() const { return FTabIndex; }
  Integer IndexOfPage(const TFrameAncestor* APage) const;
  // The first tab whose caption is ACaption; -1 when none.
  Integer IndexOfCaption(const String& ACaption) const;

  void Add(const String& ACaption, TFrameAncestor* APage);
  // The selection follows the tab it showed.
  void Insert(Integer AIndex, const String& ACaption, TFrameAncestor* APage);
  void Delete(Integer AIndex);
  void Clear();
  void SetCaption(Integer AIndex, const String& ACaption);
  // Moves a tab; the selection follows the tab it showed.
  void Move(Integer AFrom, Integer ATo);
  // Only the model; the flows select tabs as a click would (TFrontFlows::SelectTab).
  void SetTabIndex(Integer AIndex);

  // After any change of the tabs or their captions, and after a change of the selection.
  std::function<void()> OnTabsChanged;
  std::function<void()> OnTabIndexChanged;

 private:
  struct TTab {
    String Caption;
    TFrameAncestor* Page;
  };
  std::vector<TTab> FTabs;
  Integer FTabIndex = -1;
};

// What closing the main window does: hide it to the tray, let it close, or keep it open.
enum class TFrontCloseAction { Hide, Close, Stay };

class TFrontFlows {
 public:
  // AHost's project settings are the open project; pages are created with APageParent as parent
  // (nullptr: no parent). ASettingsFolder (slashed) holds "project.ini".
  TFrontFlows(IPageHost& AHost, QWidget* APageParent, const String& ASettingsFolder);
  virtual ~TFrontFlows();
  TFrontFlows(const TFrontFlows&) = delete;
  TFrontFlows& operator=(const TFrontFlows&) = delete;

  TProjectOptions& Project() const { return FHost.ProjectOptions(); }
  TPageTabs& Tabs() { return FTabs; }
  const TPageTabs& Tabs() const { return FTabs; }
  TFrameAncestor* ActiveContentFrame() const { return FActiveContentFrame; }
  TFrameAncestor* ProjectOverviewFrame() const { return FProjectOverviewFrame; }

  // The menus the flows fill: View > Notes, View > Time Sheets, its copy in the tray menu, and
  // File > Reopen. Items carry the list index in their Tag; captions escape "&".
  TMenuItem& MI_View_Notes() { return *FMI_View_Notes; }
  TMenuItem& MI_View_TimeSheets() { return *FMI_View_TimeSheets; }
  TMenuItem& MI_Sys_View_TimeSheets() { return *FMI_Sys_View_TimeSheets; }
  TMenuItem& MI_File_Reopen() { return *FMI_File_Reopen; }
  // The language menu: one radio item per language folder of the translations, the current one
  // first and checked, each with its flag where the folder has one.
  TMenuItem& M_MI_Lingua() { return *FM_MI_Lingua; }
  // The flag of the language menu's first item; null when it has none.
  QIcon LinguaIcon() const;
  TFileDialog& odOpenProject() { return FOpenProjectDialog; }
  TFileDialog& sdSaveProjectAs() { return FSaveProjectAsDialog; }

  // The window title depends on the project path.
  std::function<void()> OnProjectTitleChanged;
  // Opens the project options dialog on a page (Project link); empty: nothing happens.
  std::function<void(Integer AActivePageIdx)> OnShowProjectOptions;
  // A language chosen from the language menu; the window switches the program to it.
  std::function<void(const String& ALanguage)> OnChooseLanguage;

  // --- Projects ---
  // Opens a project file, or starts a new project when ANewProject (a file name with it raises
  // EvrParamsMisMatchError). A missing file is dropped from the recent list, reported, and a new
  // project starts instead; so does a file that holds no project. A file cut short or damaged is
  // opened with what it holds, and told.
  void LoadProject(const String& AFileName, bool ANewProject);
  // False when the project file or a page could not be written or a question was cancelled. A
  // project file that was read incomplete is replaced only after the user said yes, its copy
  // kept beside it. Saved into another data folder, the files of entries kept without a tab are
  // copied along; those that could not be are told in one message after the save.
  bool SaveProjectToFile(const String& AFileName);
  // False when the user cancelled or the save the answer started did not succeed.
  bool AskSaveProjectChanges();
  bool CloseProject();
  bool SaveProjectQuiet();
  // Closing the window: while the tray icon is visible the window only hides, after a quiet save
  // when ACloseToTraySave; otherwise the save question and closing the project decide whether it
  // closes or stays.
  TFrontCloseAction DecideClose(bool ATrayIconVisible, bool ACloseToTraySave);

  // The commands of the File menu; false when cancelled or failed.
  bool NewProject();
  bool NewProjectLink();
  bool OpenProject();
  bool ReopenProject(Integer AListIndex);
  bool SaveProject();
  bool SaveProjectAs();

  // --- Pages ---
  void NewTimeSheet();
  void NewNotes();
  // Shows a page file of the data folder (the View menus); AName is a bare name of the last scan.
  void OpenPageFromView(const String& AName);
  // True when the page was written. A page saved under the name of an entry kept without a tab
  // takes that entry's place, so that the project lists the file once.
  bool SaveActiveFilePage(bool ASaveAs, bool ARename);
  // Save file and Rename file as work on a named page of a project that has a path: a page of a
  // project without one has no data folder to be written to.
  bool SaveFile();
  // Without a project path the project is saved under a new name instead.
  bool SaveFileAs();
  bool RenameFileAs();
  // Closes the active file page, or all of them; false when one stayed open.
  bool CloseFilePages(bool AAll);

  // --- Steps ---
  // Selects a tab as a click would: the active page is hidden, then the new tab's page becomes
  // the active one and is shown; also when the tab was selected already.
  void SelectTab(Integer AIndex);
  // A tab dragged onto another: the file page's tab and its FilesOpen entry move together; the
  // overview tab neither moves nor is moved onto. The order of pages is no change of the project.
  // False when refused.
  bool MoveFileTab(Integer AFrom, Integer ATo);
  // Whether a tab dragged from AFrom may be dropped on ATo.
  bool CanMoveFileTab(Integer AFrom, Integer ATo) const;
  // False when a page (or the project file) could not be saved.
  bool UpdateSaveProject(bool ASaveProjectContent, bool ASaveProjectAsMode);
  // False when the page's file is missing or cannot be read: its entry is then kept without a tab
  // and the reason is told by the next report of pages not opened.
  bool UpdateOpenAddProjectFile(const String& AFileName, bool ASelectUpdated);
  void UpdatedSelectedTab();
  void UpdateLoadProjectVisuals();
  void UpdateScanForProjectFiles();
  void UpdateReopenProjects(bool ACheckCurrent);
  // From the folders of the translation root and the current language of the default controller.
  void UpdateLanguageMenu();
  // Whether entry AEntry of FilesOpen is kept without a tab.
  bool EntryWithoutPage(Integer AEntry) const;

  TvrDynFrameAncestorArray ExtractAllOpenFramesArr() const;
  static TvrDynFrameAncestorArray ExtractAllFileFramesArr(const TvrDynFrameAncestorArray& AFromFrames,
                                                          TvrlDFT_ProjectFile_ContentType AContentType);
  TvrDynFrameAncestorArray ExtractAllOpenFileFramesArr() const;
  TvrDynFrameAncestorArray ExtractAllOpenNoteFramesArr() const;
  TvrDynFrameAncestorArray ExtractAllOpenSheetFramesArr() const;

 protected:
  // The page of a file extension (".gtx" time sheet, ".nrt" notes; any other raises
  // EvrValueOutOfValidRangeError).
  virtual std::unique_ptr<TFrameAncestor> CreateFilePage(const String& AExtension);
  // The page of tab 0: made for every project loaded, freed when the project closes.
  virtual std::unique_ptr<TFrameAncestor> CreateOverviewPage();
  // Hides or shows a page (only the active page is visible).
  virtual void SetPageVisible(TFrameAncestor& APage, bool AVisible);

 private:
  bool CanSaveNamedFilePage() const;
  void TitleChanged();
  void DeleteFilePageTab(Integer ATabIndex);
  // The FilesOpen entry that file tab ATab shows; for ATab == Tabs().Count(), the entry the next
  // tab added will show. -1 when there is none.
  Integer EntryOfTab(Integer ATab) const;
  // The tab that shows entry AEntry, or that a page of it would take.
  Integer TabOfEntry(Integer AEntry) const;
  // The message of the page files that could not be opened since the last one, and why; the
  // entries kept without a tab for them go to AKeptEntries, once each. The list is emptied.
  String TakePagesNotOpened(std::vector<String>& AKeptEntries);
  // Tells in one warning which page files could not be opened since the last report, and why.
  void WarnPagesNotOpened();
  // Tells the same and asks whether the entries kept without a tab for them leave the project
  // (their files stay as they are); only a warning when no entry was kept.
  void AskRemovePagesNotOpened();
  // Copies the files of the entries kept without a tab from ASourceFolder (slashed) into the
  // project's data folder; answers why each that could not be copied was not, the file named.
  std::vector<String> CopyFilesOfEntriesWithoutPage(const String& ASourceFolder) const;
  void FreeFilePages();
  void FillViewMenu(TMenuItem& AMenu, const TStringList& ANames);
  void ViewMenuClick(TMenuItem* ASender);
  void ReopenMenuClick(TMenuItem* ASender);
  void LanguageMenuClick(TMenuItem* ASender);

  IPageHost& FHost;
  QWidget* FPageParent;
  String FSettingsFolder;
  TPageTabs FTabs;
  TFrameAncestor* FActiveContentFrame = nullptr;
  TFrameAncestor* FProjectOverviewFrame = nullptr;
  std::unique_ptr<TFrameAncestor> FOverviewOwned;
  std::vector<std::unique_ptr<TFrameAncestor>> FFilePages;
  std::unique_ptr<TImageList> FLinguaImages;
  std::unique_ptr<TMenuItem> FMI_View_Notes, FMI_View_TimeSheets, FMI_Sys_View_TimeSheets, FMI_File_Reopen,
      FM_MI_Lingua;
  // The project file that was read incomplete, until the user agreed to replace it.
  String FIncompleteProjectFile;
  // The names of the FilesOpen entries kept without a tab. A name that has a file is listed once
  // (reading the project drops repeats, and a page saved under such a name takes its entry), and
  // placeholders are never kept without a tab, so the name stands for the entry wherever it moves.
  std::set<String> FEntriesWithoutPage;
  // Each page file not opened since the last report: its entry, and why it could not be opened,
  // the file named.
  struct TPageNotOpened {
    String Entry;
    String Why;
  };
  std::vector<TPageNotOpened> FPagesNotOpened;
  TFileDialog FOpenProjectDialog{TFileDialogKind::fdkOpen};
  TFileDialog FSaveProjectAsDialog{TFileDialogKind::fdkSave};
};

// Takes the sub-items out of the menu; they live on until the running click has returned, as a
// menu may be rebuilt from a click on one of its own items.
void Menu_RetireSubItems(TMenuItem& AMenu);

// A language item's caption without its accelerator marks, cut before its first blank: the
// language's folder name ("de (Deutsch)" gives "de").
String LanguageOfMenuCaption(const String& ACaption);

}  // namespace hv
