#include "app/front_flows.h"

#include "app/frame_notes.h"
#include "app/frame_overview.h"
#include "app/frame_timesheet.h"
#include "app/program_texts.h"
#include "app/timesheet_clock_starts.h"
#include "app/timesheet_file.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/controls/UvrMenus.h"
#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace hv {

namespace {

using CT = TvrlDFT_ProjectFile_ContentType;

constexpr StringView kSheetExt = u".gtx";
constexpr StringView kNotesExt = u".nrt";
constexpr StringView kBackupPathVar = u"dynBackupFilePathName";
// How many changed pages the save question names before it counts the rest.
constexpr size_t kNamedChangedPages = 3;

// Page names compare exactly, as the file system does.
Integer IndexOfExact(const TStrings& AList, const String& AName) {
  for (Integer i = 0; i < AList.Count(); ++i)
    if (AList.Get(i) == AName) return i;
  return -1;
}

// A question; APath fills "{dynDirFilePathName}" and ABackupPath "{dynBackupFilePathName}".
// ADefaultButton, when given, is the button Enter presses.
Integer Ask(StringView AKey, const String& APath, TMsgDlgType AType, TMsgDlgButtons AButtons,
            const String& ABackupPath = {}, std::optional<TMsgDlgBtn> ADefaultButton = std::nullopt) {
  const String text = TransText(ProgramNativeText(AKey), {{kPathVar, APath}, {kBackupPathVar, ABackupPath}});
  return MessageDlgTrans(text, AType, AButtons, 0, ADefaultButton);
}

// A file that could not be written: the key's text naming it, then the system's reason, in the
// box and in the log.
void TellNotWritten(StringView AKey, const String& APath) {
  Module_TellFailure(ModuleGlobal, TransText(ProgramNativeText(AKey), {{kPathVar, APath}}),
                     LastFileErrorReason(APath));
}

// Where the file name's extension (its last dot) starts; the name's length when it has none.
size_t ExtensionStart(const String& AFileName) {
  const size_t dot = AFileName.rfind(u'.');
  const size_t slash = AFileName.rfind(u'/');
  return dot == String::npos || (slash != String::npos && dot < slash) ? AFileName.size() : dot;
}

String ExtensionOf(const String& AFileName) {
  return LowerCaseStr(StringView(AFileName).substr(ExtensionStart(AFileName)));
}

// A name the project keeps a page under: a file name with a page extension. The placeholder of a
// page never saved names no file.
bool IsPageFileName(const String& AName) {
  const String ext = ExtensionOf(AName);
  return (ext == kSheetExt || ext == kNotesExt) && ExtensionStart(AName) > 0;
}

bool IsFilePage(const TFrameAncestor* APage) {
  return APage && (APage->DecendantFrameTypes() & DftSet(dftProjectFile));
}

String PlaceholderOf(const TFrameAncestor& APage) {
  return String(APage.ProjectFileData().ContentType == CT::ctNotes ? kNotesExt : kSheetExt);
}

// Bare names of the files directly in AFolder whose extension is AExt in any letter case.
void ScanPageFiles(const String& AFolder, StringView AExt, TStringList& ANames) {
  ANames.Clear();
  std::vector<TFolderEntry> entries;
  if (!ListFolder(AFolder, entries)) return;
  const String mask = u"*" + String(AExt);
  for (const TFolderEntry& e : entries)
    if (e.Kind == TFolderEntryKind::File && MatchesFileMask(e.Name, mask)) ANames.Add(e.Name);
}

// What a project save may change and a cancelled one puts back.
struct TProjectPathState {
  explicit TProjectPathState(const TProjectOptions& P)
      : Path(P.ProjectPathName()),
        Link(P.ProjectFilesLinkSlashed()),
        Replacements(P.ProjectIniArrayReplacements),
        SavedWithVersion(P.SavedWithVersion()),
        SelectedView(P.ActiveSelectedView()),
        ConfigurationChanged(P.ProjectConfigurationChanged),
        OpenFilesChanged(P.ProjectOpenFilesChanged),
        PriorOpenFilesDeleted(P.ProjectPriorOpenFilesDeleted),
        SelectedViewChanged(P.ProjectSelectedViewChanged) {}

  void Restore(TProjectOptions& P) const {
    P.SetProjectPathName(Path);
    P.SetProjectFilesLinkSlashed(Link);
    P.UpdateProjectPathes();
    P.ProjectIniArrayReplacements = Replacements;
    P.SetSavedWithVersion(SavedWithVersion);
    P.SetActiveSelectedView(SelectedView);
    P.ProjectConfigurationChanged = ConfigurationChanged;
    P.ProjectOpenFilesChanged = OpenFilesChanged;
    P.ProjectPriorOpenFilesDeleted = PriorOpenFilesDeleted;
    P.ProjectSelectedViewChanged = SelectedViewChanged;
  }

  String Path, Link;
  TvrDynStringArray Replacements;
  String SavedWithVersion, SelectedView;
  bool ConfigurationChanged, OpenFilesChanged, PriorOpenFilesDeleted, SelectedViewChanged;
};

}  // namespace

// --- TPageTabs ----------------------------------------------------------------------------------

Integer TPageTabs::IndexOfPage(const TFrameAncestor* APage) const {
  for (size_t i = 0; i < FTabs.size(); ++i)
    if (FTabs[i].Page == APage) return Integer(i);
  return -1;
}

Integer TPageTabs::IndexOfCaption(const String& ACaption) const {
  for (size_t i = 0; i < FTabs.size(); ++i)
    if (FTabs[i].Caption == ACaption) return Integer(i);
  return -1;
}

void TPageTabs::Add(const String& ACaption, TFrameAncestor* APage) { Insert(Count(), ACaption, APage); }

void TPageTabs::Insert(Integer AIndex, const String& ACaption, TFrameAncestor* APage) {
  FTabs.insert(FTabs.begin() + AIndex, {ACaption, APage});
  // As a tab bar does: its first tab is the current one, so that "the current tab again" always
  // names a tab.
  if (FTabIndex < 0)
    FTabIndex = 0;
  else if (AIndex <= FTabIndex)
    ++FTabIndex;
  if (OnTabsChanged) OnTabsChanged();
}

void TPageTabs::Delete(Integer AIndex) {
  FTabs.erase(FTabs.begin() + AIndex);
  if (FTabIndex >= Count()) FTabIndex = Count() - 1;
  if (OnTabsChanged) OnTabsChanged();
}

void TPageTabs::Clear() {
  FTabs.clear();
  FTabIndex = -1;
  if (OnTabsChanged) OnTabsChanged();
}

void TPageTabs::SetCaption(Integer AIndex, const String& ACaption) {
  if (FTabs.at(size_t(AIndex)).Caption == ACaption) return;
  FTabs[size_t(AIndex)].Caption = ACaption;
  if (OnTabsChanged) OnTabsChanged();
}

void TPageTabs::Move(Integer AFrom, Integer ATo) {
  if (AFrom == ATo) return;
  const TFrameAncestor* selected = FTabIndex >= 0 ? FTabs[size_t(FTabIndex)].Page : nullptr;
  TTab tab = FTabs.at(size_t(AFrom));
  FTabs.erase(FTabs.begin() + AFrom);
  FTabs.insert(FTabs.begin() + ATo, tab);
  if (selected) FTabIndex = IndexOfPage(selected);
  if (OnTabsChanged) OnTabsChanged();
}

void TPageTabs::SetTabIndex(Integer AIndex) {
  FTabIndex = AIndex;
  if (OnTabIndexChanged) OnTabIndexChanged();
}

// --- TFrontFlows ----------------------------------------------------------------------------------

TFrontFlows::TFrontFlows(IPageHost& AHost, QWidget* APageParent, const String& ASettingsFolder)
    : FHost(AHost),
      FPageParent(APageParent),
      FSettingsFolder(ASettingsFolder),
      FLinguaImages(std::make_unique<TImageList>()),
      FMI_View_Notes(std::make_unique<TMenuItem>()),
      FMI_View_TimeSheets(std::make_unique<TMenuItem>()),
      FMI_Sys_View_TimeSheets(std::make_unique<TMenuItem>()),
      FMI_File_Reopen(std::make_unique<TMenuItem>()),
      FM_MI_Lingua(std::make_unique<TMenuItem>()) {
  FMI_View_Notes->SetName(u"MI_View_Notes");
  FMI_View_TimeSheets->SetName(u"MI_View_TimeSheets");
  FMI_Sys_View_TimeSheets->SetName(u"MI_Sys_View_TimeSheets");
  FMI_File_Reopen->SetName(u"MI_File_Reopen");
  FM_MI_Lingua->SetName(u"M_MI_Lingua");
  FM_MI_Lingua->SetCaption(u"Lingua");
  FLinguaImages->SetSize(16, 16);
  FM_MI_Lingua->SetSubMenuImages(FLinguaImages.get());
}

TFrontFlows::~TFrontFlows() {
  FTabs.OnTabsChanged = nullptr;
  FTabs.OnTabIndexChanged = nullptr;
  FActiveContentFrame = nullptr;
  FFilePages.clear();
}

std::unique_ptr<TFrameAncestor> TFrontFlows::CreateFilePage(const String& AExtension) {
  if (AExtension == kSheetExt) return std::make_unique<TFrameTimeSheet>(FHost, FPageParent);
  if (AExtension == kNotesExt) return std::make_unique<TFrameNotes>(FHost, FPageParent);
  RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(),
                         u"UpdateOpenAddProjectFile: " + AExtension);
}

std::unique_ptr<TFrameAncestor> TFrontFlows::CreateOverviewPage() {
  auto page = std::make_unique<TFrameOverview>(FHost, FPageParent);
  page->LanguageCulture_SetNativeOnce_GUI();
  page->LanguageCulture_LoadCurrent_GUI();
  return page;
}

void TFrontFlows::SetPageVisible(TFrameAncestor& APage, bool AVisible) { APage.setVisible(AVisible); }

void TFrontFlows::TitleChanged() {
  if (OnProjectTitleChanged) OnProjectTitleChanged();
}

// --- Tabs -----------------------------------------------------------------------------------------

void TFrontFlows::SelectTab(Integer AIndex) {
  if (AIndex < 0 || AIndex >= FTabs.Count()) return;
  if (FActiveContentFrame) SetPageVisible(*FActiveContentFrame, false);
  FTabs.SetTabIndex(AIndex);
  TFrameAncestor* page = FTabs.Page(AIndex);
  if (!page) throw EvrPointerRefNotAssigned();
  FActiveContentFrame = page;
  TProjectOptions& project = Project();
  if (!project.ActiveSelectedView().empty() &&
      project.ActiveSelectedView() != page->RepresentGUI().ShownTitle) {
    project.SetActiveSelectedView(page->RepresentGUI().ShownTitle);
    project.ProjectSelectedViewChanged = true;
  }
  page->UpdateShow();
  SetPageVisible(*page, true);
  FHost.ConfigActions(false);
  FHost.UpdateStatusBar();
}

bool TFrontFlows::CanMoveFileTab(Integer AFrom, Integer ATo) const {
  return AFrom >= 1 && ATo >= 1 && AFrom != ATo && AFrom < FTabs.Count() && ATo < FTabs.Count();
}

bool TFrontFlows::MoveFileTab(Integer AFrom, Integer ATo) {
  if (!CanMoveFileTab(AFrom, ATo)) return false;
  // The entry lands beside the one of the tab dropped on, as the tab does; entries without a tab
  // keep their places among the others.
  Project().FilesOpen().Move(EntryOfTab(AFrom), EntryOfTab(ATo));
  FTabs.Move(AFrom, ATo);
  return true;
}

bool TFrontFlows::EntryWithoutPage(Integer AEntry) const {
  return FEntriesWithoutPage.count(Project().FilesOpen().Get(AEntry)) > 0;
}

Integer TFrontFlows::EntryOfTab(Integer ATab) const {
  const TStringList& open = Project().FilesOpen();
  Integer tab = 0;
  for (Integer i = 0; i < open.Count(); ++i)
    if (!EntryWithoutPage(i) && ++tab == ATab) return i;
  return -1;
}

Integer TFrontFlows::TabOfEntry(Integer AEntry) const {
  Integer tab = 1;
  for (Integer i = 0; i < AEntry; ++i)
    if (!EntryWithoutPage(i)) ++tab;
  return tab;
}

void TFrontFlows::UpdatedSelectedTab() {
  Integer index = FTabs.IndexOfCaption(Project().ActiveSelectedView());
  if (index < 0) index = FTabs.TabIndex();
  SelectTab(index);
}

TvrDynFrameAncestorArray TFrontFlows::ExtractAllOpenFramesArr() const {
  TvrDynFrameAncestorArray pages;
  for (Integer i = 0; i < FTabs.Count(); ++i) pages.push_back(FTabs.Page(i));
  return pages;
}

TvrDynFrameAncestorArray TFrontFlows::ExtractAllFileFramesArr(const TvrDynFrameAncestorArray& AFromFrames,
                                                              TvrlDFT_ProjectFile_ContentType AContentType) {
  TvrDynFrameAncestorArray pages;
  for (TFrameAncestor* page : AFromFrames)
    if (IsFilePage(page) &&
        (AContentType == CT::ctNone || page->ProjectFileData().ContentType == AContentType))
      pages.push_back(page);
  return pages;
}

TvrDynFrameAncestorArray TFrontFlows::ExtractAllOpenFileFramesArr() const {
  return ExtractAllFileFramesArr(ExtractAllOpenFramesArr(), CT::ctNone);
}

TvrDynFrameAncestorArray TFrontFlows::ExtractAllOpenNoteFramesArr() const {
  return ExtractAllFileFramesArr(ExtractAllOpenFramesArr(), CT::ctNotes);
}

TvrDynFrameAncestorArray TFrontFlows::ExtractAllOpenSheetFramesArr() const {
  return ExtractAllFileFramesArr(ExtractAllOpenFramesArr(), CT::ctTimeSheet);
}

// --- Loading --------------------------------------------------------------------------------------

void TFrontFlows::LoadProject(const String& AFileName, bool ANewProject) {
  if (!AFileName.empty() && ANewProject)
    RaiseErrorClassWithMsg(EvrParamsMisMatchError::StaticClass(), u"LoadProject");
  TProjectOptions& project = Project();
  project.ClearInit();
  FIncompleteProjectFile.clear();
  FEntriesWithoutPage.clear();
  if (!ANewProject) {
    if (FileExists(AFileName)) {
      project.SetProjectPathName(AFileName);
    } else {
      ProjectsList_Remove(AFileName);
      Ask(u"ProjectFilesDoesNotExist", AFileName, mtError, mbsOK);
      ANewProject = true;
    }
  }
  project.LoadDefaultSettings(FSettingsFolder);
  if (!ANewProject) {
    // A file that cannot be read, or holds no project, is reported and a new project starts in
    // its place; it neither becomes the project's path nor joins the recent list.
    bool loaded = false;
    try {
      const TProjectFileRead read = project.LoadProjectFile(AFileName);
      loaded = read != TProjectFileRead::NoProject;
      if (!loaded) Ask(u"ProjectFileHoldsNoProject", AFileName, mtError, mbsOK);
      if (read == TProjectFileRead::Incomplete) {
        // What it still holds is opened, but the file stays as it is until the user agrees.
        FIncompleteProjectFile = AFileName;
        Ask(u"ProjectFileIncomplete", AFileName, mtWarning, mbsOK);
      }
    } catch (const std::exception& E) {
      FHost.HandleException(E);
    }
    if (!loaded) {
      project.ClearInit();
      project.SetProjectPathName({});
      project.LoadDefaultSettings(FSettingsFolder);
      ANewProject = true;
    }
  }
  UpdateReopenProjects(true);
  UpdateScanForProjectFiles();

  // The entries are bare names (the reader of the project file saw to it), so none reaches outside
  // the data folder. One that names no page file is dropped; a page whose file is missing or
  // damaged keeps its entry, which opening tells.
  TStringList& open = project.FilesOpen();
  for (Integer i = open.Count() - 1; i >= 0; --i) {
    if (IsPageFileName(open.Get(i))) continue;
    open.Delete(i);
    project.ProjectPriorOpenFilesDeleted = true;
  }
  UpdateLoadProjectVisuals();
  if (ANewProject) {
    open.Add(String(kSheetExt));
    UpdateOpenAddProjectFile(String(kSheetExt), true);
  }
  TitleChanged();
  AskRemovePagesNotOpened();
}

String TFrontFlows::TakePagesNotOpened(std::vector<String>& AKeptEntries) {
  const TStringList& open = Project().FilesOpen();
  String text = ProgramText(u"PagesNotOpened");
  for (const TPageNotOpened& p : FPagesNotOpened) {
    text += u"\r\n" + p.Why;
    if (FEntriesWithoutPage.count(p.Entry) && IndexOfExact(open, p.Entry) >= 0 &&
        std::find(AKeptEntries.begin(), AKeptEntries.end(), p.Entry) == AKeptEntries.end())
      AKeptEntries.push_back(p.Entry);
  }
  FPagesNotOpened.clear();
  return text;
}

void TFrontFlows::WarnPagesNotOpened() {
  if (FPagesNotOpened.empty()) return;
  std::vector<String> kept;
  MessageDlgTrans(TakePagesNotOpened(kept), mtWarning, mbsOK, 0);
}

void TFrontFlows::AskRemovePagesNotOpened() {
  if (FPagesNotOpened.empty()) return;
  std::vector<String> kept;
  String text = TakePagesNotOpened(kept);
  if (kept.empty()) {
    MessageDlgTrans(text, mtWarning, mbsOK, 0);
    return;
  }
  // A file that never comes back would otherwise be warned of at every opening. A habitual Enter
  // keeps the pages: the file may only be out of reach for now.
  text += u"\r\n\r\n" + ProgramText(u"PagesNotOpenedRemove");
  if (MessageDlgTrans(text, mtConfirmation, mbsYesNo, 0, mbNo) != mrYes) return;
  TStringList& open = Project().FilesOpen();
  for (const String& entry : kept) {
    open.Delete(IndexOfExact(open, entry));
    FEntriesWithoutPage.erase(entry);
  }
  Project().ProjectOpenFilesChanged = true;
}

void TFrontFlows::UpdateLoadProjectVisuals() {
  if (!FProjectOverviewFrame) {
    FOverviewOwned = CreateOverviewPage();
    FProjectOverviewFrame = FOverviewOwned.get();
    SetPageVisible(*FProjectOverviewFrame, false);
  }
  FProjectOverviewFrame->UpdateFrameMetaData();
  FProjectOverviewFrame->LoadFrameContentData();
  FTabs.Add(FProjectOverviewFrame->RepresentGUI().ShownTitle, FProjectOverviewFrame);
  for (Integer i = 0; i < Project().FilesOpen().Count(); ++i)
    UpdateOpenAddProjectFile(Project().FilesOpen().Get(i), false);
  UpdatedSelectedTab();
  if (FActiveContentFrame) FActiveContentFrame->UpdateProjectLoaded();
}

bool TFrontFlows::UpdateOpenAddProjectFile(const String& AFileName, bool ASelectUpdated) {
  TProjectOptions& project = Project();
  TStringList& open = project.FilesOpen();
  const Integer listed = IndexOfExact(open, AFileName);
  bool shown = false;
  if (listed >= 0)
    for (Integer i = 1; i < FTabs.Count() && !shown; ++i) shown = FTabs.Caption(i) == AFileName;
  String select = AFileName;
  if (!shown) {
    // An entry kept without a tab gets its page in its place; any other page shows the first entry
    // that has no tab yet.
    const Integer entry = listed >= 0 && EntryWithoutPage(listed) ? listed : EntryOfTab(FTabs.Count());
    std::unique_ptr<TFrameAncestor> page = CreateFilePage(ExtensionOf(AFileName));
    SetPageVisible(*page, false);
    page->LanguageCulture_SetNativeOnce_GUI();
    const bool placeholder = AFileName == kSheetExt || AFileName == kNotesExt;
    if (!placeholder) page->ProjectFileData().Name = AFileName;
    page->UpdateFrameMetaData();
    if (!placeholder) {
      // A page whose file is not there would open empty, and its next save would stand for the
      // file that is only out of reach for now.
      String why;
      if (!FileExists(page->PageFilePath())) {
        why = ProgramText(u"PageFileMissing", {{kPathVar, page->PageFilePath()}});
      } else {
        try {
          page->LoadPageFile();
        } catch (const std::exception& E) {
          why = Utf8ToUtf16(E.what());
        }
      }
      if (!why.empty()) {
        // The entry keeps its place without a tab, and the file stays untouched.
        FEntriesWithoutPage.insert(AFileName);
        FPagesNotOpened.push_back({AFileName, why});
        return false;
      }
    }
    FEntriesWithoutPage.erase(AFileName);
    page->LanguageCulture_LoadCurrent_GUI();
    select = page->RepresentGUI().ShownTitle;
    // Made ready as for showing (the project's columns and look), so that a page whose tab is
    // never chosen prints as it would show. The page selected next is made ready as its tab shows.
    const bool selectedNext =
        (ASelectUpdated || select == project.ActiveSelectedView()) && FTabs.IndexOfCaption(select) < 0;
    if (!selectedNext) page->UpdateShow();
    FTabs.Insert(TabOfEntry(entry), select, page.get());
    FFilePages.push_back(std::move(page));
  }
  if (ASelectUpdated) {
    project.SetActiveSelectedView(select);
    UpdatedSelectedTab();
  }
  return true;
}

// --- Scans and menus ------------------------------------------------------------------------------

void Menu_RetireSubItems(TMenuItem& AMenu) {
  // Freed once control is back in the event loop that runs the click, never by a dialog's loop.
  while (AMenu.Count() > 0) AMenu.Remove(AMenu.Items(0)).release()->deleteLater();
}

void TFrontFlows::FillViewMenu(TMenuItem& AMenu, const TStringList& ANames) {
  Menu_RetireSubItems(AMenu);
  for (Integer i = 0; i < ANames.Count(); ++i) {
    TMenuItem* item = AMenu.AddNew();
    item->SetCaption(Menu_EscapeAmpersands(ANames.Get(i)));
    item->SetTag(i);
    item->OnClick = [this](TMenuItem* ASender) { ViewMenuClick(ASender); };
  }
  if (ANames.Count() == 0) AMenu.AddNew();
  AMenu.SetEnabled(ANames.Count() > 0);
}

void TFrontFlows::UpdateScanForProjectFiles() {
  TProjectOptions& project = Project();
  if (!project.ProjectPathName().empty()) {
    const String folder = project.ProjectFilesDirPathNoSlash_Current();
    ScanPageFiles(folder, kNotesExt, project.ProjectNoteFiles());
    ScanPageFiles(folder, kSheetExt, project.ProjectSheetFiles());
  } else {
    project.ProjectNoteFiles().Clear();
    project.ProjectSheetFiles().Clear();
  }
  FillViewMenu(*FMI_View_Notes, project.ProjectNoteFiles());
  FillViewMenu(*FMI_View_TimeSheets, project.ProjectSheetFiles());
  Menu_RetireSubItems(*FMI_Sys_View_TimeSheets);
  MenuItem_CopyTree(*FMI_View_TimeSheets, *FMI_Sys_View_TimeSheets, false);
  FMI_Sys_View_TimeSheets->SetEnabled(FMI_View_TimeSheets->Enabled());
  // The copy keeps its own name.
  FMI_Sys_View_TimeSheets->SetName(u"MI_Sys_View_TimeSheets");
}

void TFrontFlows::ViewMenuClick(TMenuItem* ASender) {
  const TStringList& names = ASender->Parent() == FMI_View_Notes.get() ? Project().ProjectNoteFiles()
                                                                       : Project().ProjectSheetFiles();
  const Integer index = Integer(ASender->Tag());
  if (index < 0 || index >= names.Count()) return;
  OpenPageFromView(names.Get(index));
}

void TFrontFlows::OpenPageFromView(const String& AName) {
  TProjectOptions& project = Project();
  TStringList& open = project.FilesOpen();
  const bool added = IndexOfExact(open, AName) < 0;
  if (added) open.Add(AName);
  const bool opened = UpdateOpenAddProjectFile(AName, true);
  if (added && opened) project.ProjectOpenFilesChanged = true;
  // A page that could not be opened does not join the project.
  if (added && !opened) {
    open.Delete(open.Count() - 1);
    FEntriesWithoutPage.erase(AName);
  }
  WarnPagesNotOpened();
  UpdateScanForProjectFiles();
  // The page chosen takes the keys typed next, as one whose tab is clicked does.
  if (FActiveContentFrame) FActiveContentFrame->FocusFirstControl();
}

void TFrontFlows::UpdateReopenProjects(bool ACheckCurrent) {
  const String& path = Project().ProjectPathName();
  if (ACheckCurrent && !path.empty()) ProjectsList_Add(path);
  Menu_RetireSubItems(*FMI_File_Reopen);
  TStringList none;
  const TStrings* list = ProjectsList_GetList();
  Menu_FillNumberedList(*FMI_File_Reopen, list ? *list : none, true, path,
                        [this](TMenuItem* ASender) { ReopenMenuClick(ASender); });
}

void TFrontFlows::ReopenMenuClick(TMenuItem* ASender) { ReopenProject(Integer(ASender->Tag())); }

void TFrontFlows::UpdateLanguageMenu() {
  Menu_RetireSubItems(*FM_MI_Lingua);
  const TvrlgLanguageController* controller = GetLanguageControllerDefault();
  Menu_FillLanguages(
      *FM_MI_Lingua, controller ? controller->WorkRoot() : String(), true,
      controller ? controller->LanID_Primary() : String(),
      [this](TMenuItem* ASender) { LanguageMenuClick(ASender); }, 1);
}

QIcon TFrontFlows::LinguaIcon() const {
  const TMenuItem* first = FM_MI_Lingua->Count() > 0 ? FM_MI_Lingua->Items(0) : nullptr;
  return first && first->ImageIndex() >= 0 ? FLinguaImages->Icon(first->ImageIndex()) : QIcon();
}

void TFrontFlows::LanguageMenuClick(TMenuItem* ASender) {
  ASender->SetChecked(true);
  if (OnChooseLanguage) OnChooseLanguage(LanguageOfMenuCaption(ASender->Caption()));
  UpdateLanguageMenu();
}

String LanguageOfMenuCaption(const String& ACaption) {
  const String bare = Menu_StripHotkey(ACaption);
  return bare.substr(0, bare.find(u' '));
}

// --- Project commands -----------------------------------------------------------------------------

bool TFrontFlows::AskSaveProjectChanges() {
  TProjectOptions& project = Project();
  // The changed pages by the captions of their tabs, in tab order.
  std::vector<TListedItem> changedPages;
  for (TFrameAncestor* page : ExtractAllOpenFileFramesArr()) {
    page->UpdateFrameMetaData();
    if (page->ProjectFileData().ContentChanged)
      changedPages.push_back({QuotedInMessage(FTabs.Caption(FTabs.IndexOfPage(page)))});
  }
  // The request stays set, so the next question tries again.
  if (project.MakeCurrentDefaultSettings() && !project.SaveDefaultSettings(FSettingsFolder))
    TellNotWritten(u"DefaultSettingsNotWritten", FSettingsFolder + String(ProjectDefaultsFileName));
  const bool openPagesChanged = project.ProjectPriorOpenFilesDeleted || project.ProjectOpenFilesChanged;
  if (changedPages.empty() && !project.ProjectConfigurationChanged && !openPagesChanged) return true;
  const String& path = project.ProjectPathName();
  String question = path.empty() ? ProgramText(u"SaveChangesProject")
                                 : ProgramText(u"SaveChangesProjectNamed", {{kPathVar, path}});
  // No drops every change at once: the question names them, a long list of pages bounded.
  question += u"\r\n\r\n" + ProgramText(u"SaveChangesProjectDiscards");
  if (!changedPages.empty())
    question +=
        u"\r\n" +
        ProgramText(u"SaveChangesProjectPages",
                    {{u"dynProjectPages", BoundedListText(changedPages, kNamedChangedPages,
                                                          {u"SaveChangesProjectPagesAndMore",
                                                           u"dynProjectPages", u"dynProjectPageCount"})}});
  if (project.ProjectConfigurationChanged) question += u"\r\n" + ProgramText(u"SaveChangesProjectSettings");
  if (openPagesChanged) question += u"\r\n" + ProgramText(u"SaveChangesProjectOpenPages");
  const Integer answer = MessageDlgTrans(question, mtConfirmation, mbsYesNoCancel, 0);
  if (answer == mrYes) return SaveProject();
  return answer == mrNo;
}

bool TFrontFlows::CloseProject() {
  if (FActiveContentFrame) SetPageVisible(*FActiveContentFrame, false);
  FActiveContentFrame = nullptr;
  FTabs.Clear();
  FreeFilePages();
  // The overview belongs to the project: the next one starts from that project's sheets.
  FProjectOverviewFrame = nullptr;
  FOverviewOwned.reset();
  TProjectOptions& project = Project();
  project.SetProjectPathName({});
  project.FilesOpen().Clear();
  FIncompleteProjectFile.clear();
  FEntriesWithoutPage.clear();
  FPagesNotOpened.clear();
  return true;
}

void TFrontFlows::FreeFilePages() {
  std::vector<std::unique_ptr<TFrameAncestor>> pages = std::move(FFilePages);
  FFilePages.clear();
}

bool TFrontFlows::NewProject() {
  if (!AskSaveProjectChanges() || !CloseProject()) return false;
  LoadProject({}, true);
  return true;
}

bool TFrontFlows::NewProjectLink() {
  if (!NewProject()) return false;
  if (OnShowProjectOptions) OnShowProjectOptions(0);
  return true;
}

bool TFrontFlows::OpenProject() {
  if (!FOpenProjectDialog.Execute()) return false;
  const String file = FOpenProjectDialog.FileName();
  if (!AskSaveProjectChanges() || !CloseProject()) return false;
  LoadProject(file, false);
  return true;
}

bool TFrontFlows::ReopenProject(Integer AListIndex) {
  const String file = ProjectsList_Get(AListIndex);
  if (file.empty()) return false;
  if (!AskSaveProjectChanges() || !CloseProject()) return false;
  LoadProject(file, false);
  return true;
}

bool TFrontFlows::SaveProject() {
  const String& path = Project().ProjectPathName();
  return path.empty() ? SaveProjectAs() : SaveProjectToFile(path);
}

bool TFrontFlows::SaveProjectAs() {
  // Saving a new project goes on to name its new pages: each dialog says what it names.
  FSaveProjectAsDialog.Request().Title = ProgramText(u"SaveProjectAsTitle");
  if (!FSaveProjectAsDialog.Execute()) return false;
  return SaveProjectToFile(FSaveProjectAsDialog.FileName());
}

bool TFrontFlows::SaveProjectQuiet() {
  if (Project().ProjectPathName().empty()) return AskSaveProjectChanges();
  SaveProject();
  return true;
}

TFrontCloseAction TFrontFlows::DecideClose(bool ATrayIconVisible, bool ACloseToTraySave) {
  if (ATrayIconVisible) {
    if (ACloseToTraySave) SaveProjectQuiet();
    return TFrontCloseAction::Hide;
  }
  return AskSaveProjectChanges() && CloseProject() ? TFrontCloseAction::Close : TFrontCloseAction::Stay;
}

bool TFrontFlows::SaveProjectToFile(const String& AFileName) {
  TProjectOptions& project = Project();
  const TProjectPathState before(project);
  const bool saveAsMode = project.ProjectPathName().empty() || project.ProjectPathName() != AFileName;
  const String sourceFolder = project.ProjectFilesDirPathSlashed_Current();
  project.SetProjectPathName(AFileName);
  const String target = project.ProjectFilesDirPathNoSlash_Current();
  if (saveAsMode) {
    const bool refused = (FileExists(AFileName) &&
                          Ask(u"ProjectFileExistsReplace", AFileName, mtConfirmation, mbsOKCancel) != mrOk) ||
                         (DirectoryExists(target) && project.ProjectFilesLinkSlashed() != target + u"/" &&
                          Ask(u"ProjectDirExistsUse", target, mtConfirmation, mbsOKCancel) != mrOk);
    if (refused) {
      before.Restore(project);
      return false;
    }
  } else if (!PathExists(target) &&
             Ask(u"ProjectDirGoneCreate", target, mtConfirmation, mbsYesNo, {}, mbNo) != mrYes) {
    // A data folder that is gone (renamed away, on a drive not mounted) made anew would hold only
    // the pages open now, and the project rewritten would list only those: only with a yes. What
    // stands in its place instead is told by the writes that fail on it.
    before.Restore(project);
    return false;
  }
  // The backup copy holds the last whole project; an incomplete file is kept apart instead.
  bool renewBackup = true;
  if (!FIncompleteProjectFile.empty() && AFileName == FIncompleteProjectFile) {
    // Only with the user's yes (a habitual Enter answers No), and only once the incomplete file is
    // safe beside it.
    const String copy = GetIncompleteCopyFileName(AFileName);
    if (Ask(u"ProjectFileIncompleteReplace", AFileName, mtConfirmation, mbsYesNo, copy, mbNo) != mrYes) {
      before.Restore(project);
      return false;
    }
    if (!CopyFileAtomic(AFileName, copy)) {
      before.Restore(project);
      TellNotWritten(u"ProjectFileNotWritten", AFileName);
      return false;
    }
    FIncompleteProjectFile.clear();
    renewBackup = false;
  }
  const bool folderMade = !DirectoryExists(target) && ForceFolders(target);
  const bool pagesSaved = UpdateSaveProject(true, saveAsMode);
  const std::vector<String> notCopied =
      saveAsMode ? CopyFilesOfEntriesWithoutPage(sourceFolder) : std::vector<String>{};
  project.SetProjectModifiedDT(Now());
  project.ProjectOpenFilesChanged = false;
  project.ProjectSelectedViewChanged = false;
  UpdateSaveProject(false, false);
  // Another copy of the program may have written the file since this one read it; what it added
  // would be lost. Writing over another file under a new name was asked about above.
  const bool overwrite =
      saveAsMode || !project.ProjectFileChangedOnDisk(AFileName) || ConfirmOverwriteChangedFile(AFileName);
  // The backup is renewed only once the file is to be written over: a No keeps it as it was. A
  // backup that cannot be made keeps the file as it is.
  const bool written =
      overwrite && (!renewBackup || BackupFileBeforeWrite(AFileName)) && project.SaveProjectFile(AFileName);
  if (!written) {
    // The project stays changed, so that closing asks again.
    project.ProjectConfigurationChanged = true;
    if (overwrite) TellNotWritten(u"ProjectFileNotWritten", AFileName);
    if (saveAsMode) {
      // Without its file the new project does not exist: the user stays on the one they had, and
      // a data folder made for it in vain goes again.
      before.Restore(project);
      if (folderMade) RemoveEmptyFolder(target);
    }
  }
  TitleChanged();
  UpdateReopenProjects(true);
  UpdateScanForProjectFiles();
  if (written) project.ProjectPriorOpenFilesDeleted = false;
  if (!notCopied.empty()) {
    String text = ProgramText(u"PagesNotCopied");
    for (const String& why : notCopied) text += u"\r\n" + why;
    MessageDlgTrans(text, mtWarning, mbsOK, 0);
  }
  return written && pagesSaved;
}

std::vector<String> TFrontFlows::CopyFilesOfEntriesWithoutPage(const String& ASourceFolder) const {
  const String target = Project().ProjectFilesDirPathSlashed_Current();
  std::vector<String> notCopied;
  if (ASourceFolder.empty() || ASourceFolder == target) return notCopied;
  const TStringList& open = Project().FilesOpen();
  for (Integer i = 0; i < open.Count(); ++i) {
    if (!EntryWithoutPage(i)) continue;
    const String from = ASourceFolder + open.Get(i);
    const String to = target + open.Get(i);
    // A file of that name in the new folder is the page's file from now on; it is not replaced.
    if (PathExists(to)) continue;
    if (!FileExists(from))
      notCopied.push_back(ProgramText(u"PageFileMissing", {{kPathVar, from}}));
    else if (!CopyFileAtomic(from, to))
      notCopied.push_back(CannotWriteFileMessage(to));
  }
  return notCopied;
}

bool TFrontFlows::UpdateSaveProject(bool ASaveProjectContent, bool ASaveProjectAsMode) {
  for (TFrameAncestor* page : ExtractAllOpenFramesArr()) page->UpdateFrameMetaData();
  bool saved = true;
  if (ASaveProjectContent) {
    // Followed by its page: a page saved under the name of an entry kept without a tab moves.
    TFrameAncestor* selected = FTabs.TabIndex() >= 0 ? FTabs.Page(FTabs.TabIndex()) : nullptr;
    // Hiding the page that has the keys hands them elsewhere; they come back once it shows again.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const TvrDynFrameAncestorArray pages = ExtractAllOpenFileFramesArr();
    for (TFrameAncestor* page : pages) {
      if (!page->ProjectFileData().ContentChanged && !ASaveProjectAsMode) continue;
      SelectTab(FTabs.IndexOfPage(page));
      saved = SaveActiveFilePage(false, false) && saved;
    }
    SelectTab(FTabs.IndexOfPage(selected));
    if (focused && focused->isVisible() && focused->isEnabled()) focused->setFocus();
  }
  for (Integer i = 0; i < FTabs.Count(); ++i) {
    FTabs.Page(i)->UpdateFrameMetaData();
    FTabs.SetCaption(i, FTabs.Page(i)->RepresentGUI().ShownTitle);
  }
  if (FTabs.TabIndex() >= 0) Project().SetActiveSelectedView(FTabs.Caption(FTabs.TabIndex()));
  return saved;
}

// --- Page commands --------------------------------------------------------------------------------

void TFrontFlows::NewTimeSheet() {
  Project().FilesOpen().Add(String(kSheetExt));
  UpdateOpenAddProjectFile(String(kSheetExt), true);
}

void TFrontFlows::NewNotes() {
  Project().FilesOpen().Add(String(kNotesExt));
  UpdateOpenAddProjectFile(String(kNotesExt), true);
}

bool TFrontFlows::CanSaveNamedFilePage() const {
  return IsFilePage(FActiveContentFrame) && !Project().ProjectPathName().empty() &&
         !FActiveContentFrame->ProjectFileData().Name.empty();
}

bool TFrontFlows::SaveFile() { return CanSaveNamedFilePage() && SaveActiveFilePage(false, false); }

bool TFrontFlows::RenameFileAs() { return CanSaveNamedFilePage() && SaveActiveFilePage(false, true); }

bool TFrontFlows::SaveFileAs() {
  if (Project().ProjectPathName().empty()) return SaveProjectAs();
  return SaveActiveFilePage(true, false);
}

bool TFrontFlows::SaveActiveFilePage(bool ASaveAs, bool ARename) {
  TFrameAncestor* page = FActiveContentFrame;
  if (!IsFilePage(page)) return false;
  TProjectOptions& project = Project();
  String& name = page->ProjectFileData().Name;
  const String oldName = name;
  if (ASaveAs || ARename) name.clear();
  const bool saved = page->SaveFrameContentData();
  // A cancelled or failed save under a new name leaves the page with its old file.
  if (name.empty() || (!saved && (ASaveAs || ARename))) name = oldName;
  TStringList& open = project.FilesOpen();
  const Integer entry = EntryOfTab(FTabs.TabIndex());
  const Integer kept = FEntriesWithoutPage.count(name) ? IndexOfExact(open, name) : -1;
  if (kept >= 0) {
    // The page now stands for the entry kept without a tab: it takes that entry's place, its tab
    // moving with it, and its own entry goes.
    open.Delete(entry);
    FEntriesWithoutPage.erase(name);
    FTabs.Move(FTabs.TabIndex(), TabOfEntry(kept > entry ? kept - 1 : kept));
    project.ProjectOpenFilesChanged = true;
  } else {
    open.Put(entry, name.empty() ? PlaceholderOf(*page) : name);
  }
  const Integer tab = FTabs.TabIndex();
  page->UpdateFrameMetaData();
  FTabs.SetCaption(tab, page->RepresentGUI().ShownTitle);
  if (!name.empty() && name != oldName && (ASaveAs || ARename || !oldName.empty())) {
    project.ProjectOpenFilesChanged = true;
    // Only once the page lives under its new name is the old file given up.
    if (ARename && saved && !oldName.empty()) {
      const String oldFile = project.ProjectFilesDirPathSlashed_Current() + oldName;
      // A sheet's ANSI twin goes with it, the new name having its own; an old file that stays
      // keeps its twin.
      if (DeleteFileOnly(oldFile)) {
        TimeSheet_ClockStarts().FileGone(oldFile);
        if (page->ProjectFileData().ContentType == CT::ctTimeSheet)
          DeleteFileOnly(oldFile + String(kGtxAnsiTwinSuffix));
      }
    }
  }
  UpdateScanForProjectFiles();
  return saved;
}

void TFrontFlows::DeleteFilePageTab(Integer ATabIndex) {
  TFrameAncestor* page = FTabs.Page(ATabIndex);
  Project().ProjectOpenFilesChanged = true;
  SelectTab(0);
  Project().FilesOpen().Delete(EntryOfTab(ATabIndex));
  FTabs.Delete(ATabIndex);
  auto owned =
      std::find_if(FFilePages.begin(), FFilePages.end(), [page](const auto& p) { return p.get() == page; });
  if (owned != FFilePages.end()) FFilePages.erase(owned);
  if (ATabIndex < FTabs.Count())
    SelectTab(ATabIndex);
  else if (ATabIndex - 1 >= 1)
    SelectTab(ATabIndex - 1);
  else
    SelectTab(0);
}

bool TFrontFlows::CloseFilePages(bool AAll) {
  TvrDynFrameAncestorArray pages;
  if (AAll)
    pages = ExtractAllOpenFileFramesArr();
  else if (IsFilePage(FActiveContentFrame))
    pages.push_back(FActiveContentFrame);
  const bool hasPath = !Project().ProjectPathName().empty();
  // With a project path No closes a page unsaved, so Cancel is there for Escape to keep it open
  // with its changes. Without one, Yes drops the page's changes and No keeps them: that question
  // needs no Cancel for one page, and Enter keeps the page.
  const TMsgDlgButtons buttons = AAll ? mbsYesNoCancelNoToAllYesToAll : hasPath ? mbsYesNoCancel : mbsYesNo;
  const std::optional<TMsgDlgBtn> defaultButton = hasPath ? std::nullopt : std::optional<TMsgDlgBtn>(mbNo);
  Integer toAll = mrNone;  // mrYes or mrNo once a "to all" answer was given
  bool allClosed = true;
  for (TFrameAncestor* page : pages) {
    page->UpdateFrameMetaData();
    bool close = true;
    if (page->ProjectFileData().ContentChanged) {
      Integer answer = toAll;
      if (answer == mrNone) {
        const StringView key = !hasPath                               ? u"CannotKeepFileBeforeContinue"
                               : page->ProjectFileData().Name.empty() ? u"SaveFileBeforeClosing"
                                                                      : u"SaveFileChangesBeforeClosing";
        answer = Ask(key, {}, mtConfirmation, buttons, {}, defaultButton);
        if (answer == mrYesToAll) answer = toAll = mrYes;
        if (answer == mrNoToAll) answer = toAll = mrNo;
      }
      // Cancel, or a box closed by its frame: the page and every later one stay open.
      if (answer != mrYes && answer != mrNo) {
        allClosed = false;
        break;
      }
      if (hasPath) {
        if (answer == mrYes) {
          SelectTab(FTabs.IndexOfPage(page));
          close = SaveActiveFilePage(false, false);
        }
      } else {
        close = answer == mrYes;
      }
    }
    if (!close) {
      allClosed = false;
      continue;
    }
    DeleteFilePageTab(FTabs.IndexOfPage(page));
  }
  UpdateScanForProjectFiles();
  return allClosed;
}

}  // namespace hv
