#include "app/frame_ancestor.h"

#include "app/program_texts.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysFiles.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "platform/os/AppFolders.h"
#include "platform/rtl/SysUtils.h"

namespace hv {

namespace {

using CT = TvrlDFT_ProjectFile_ContentType;

constexpr StringView G = kTransFileGeneral;
constexpr StringView T = kTransSect_FileTypes;

// One entry of a dialog filter: the file type's name (no row: the program's title), the brackets
// shown after the name, and the patterns. The names are the library's shared texts, which the
// framework registers.
struct TFilterEntry {
  const TNativeText* Name;
  StringView Shown;
  StringView Patterns;
};

constexpr TNativeText kTypeCsv{G, T, u"FileTypeCSV", u"Comma separated values file"};
constexpr TNativeText kTypeSsv{G, T, u"FileTypeSSV", u"Semi colon separated values file"};
constexpr TNativeText kTypeTsv{G, T, u"FileTypeTSV", u"Tab separated values file"};
constexpr TNativeText kTypeXml{G, T, u"FileTypeXML", u"XML file"};
constexpr TNativeText kTypeHtml{G, T, u"FileTypeHTML", u"HTML file"};
constexpr TNativeText kTypeText{G, T, u"FileTypeText", u"Text file"};
constexpr TNativeText kTypeBitmap{G, T, u"FileTypeBMP", u"Bitmap image file"};

constexpr TFilterEntry kCsvImport{&kTypeCsv, u"(*.csv; *.txt)", u"*.csv;*.txt"};
constexpr TFilterEntry kCsvExport{&kTypeCsv, u"(*.txt;*.csv)", u"*.csv;*.txt"};
constexpr TFilterEntry kCsvOnly{&kTypeCsv, u"(*.csv)", u"*.csv"};
constexpr TFilterEntry kSsv{&kTypeSsv, u"(*.ssv)", u"*.ssv"};
constexpr TFilterEntry kTsv{&kTypeTsv, u"(*.tsv)", u"*.tsv"};
constexpr TFilterEntry kXml{&kTypeXml, u"(*.xml)", u"*.xml"};
constexpr TFilterEntry kHtml{&kTypeHtml, u"(*.htm; *.html)", u"*.htm;*.html"};
constexpr TFilterEntry kText{&kTypeText, u"(*.txt)", u"*.txt"};
constexpr TFilterEntry kBitmap{&kTypeBitmap, u"(*.bmp)", u"*.bmp"};
constexpr TFilterEntry kSheetFile{nullptr, u"(*.gtx)", u"*.gtx"};

// The names are looked up anew for every dialog, so that filters follow the current language.
String Filter(std::initializer_list<TFilterEntry> AEntries) {
  String out;
  for (const TFilterEntry& e : AEntries) {
    const String name = e.Name ? TransText(*e.Name) : String(ProgramTitleConst);
    if (!out.empty()) out += u'|';
    out += name + u" " + String(e.Shown) + u"|" + String(e.Patterns);
  }
  return out;
}

[[noreturn]] void UnknownContentType() {
  RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(),
                         u"The page's content type has no file dialog");
}

}  // namespace

void ComputeShownTitle(String& ATitle, const String& AFileName, const String& ATitleBase, Integer& ACounter) {
  if (!AFileName.empty()) {
    ATitle = ExtractPathLastItem(AFileName, u'/', false, false, true, false);
    return;
  }
  if (!ATitle.empty()) {
    const size_t n = std::min(ATitle.size(), ATitleBase.size());
    Integer number = 0;
    if (TryStrToInt(StringView(ATitle).substr(n), number) || ATitle.substr(0, n) == ATitleBase) return;
  }
  ++ACounter;
  ATitle = ATitleBase + IntToStr(ACounter);
}

String PageSaveFilter(TvrlDFT_ProjectFile_ContentType AType, String& ADefaultExt) {
  String word;
  switch (AType) {
    case CT::ctTimeSheet:
      ADefaultExt = u".gtx";
      word = ProgramText(u"TimeSheetSL");
      break;
    case CT::ctNotes:
      ADefaultExt = u".nrt";
      word = ProgramText(u"NotesSL");
      break;
    default:
      UnknownContentType();
  }
  return String(ProgramTitleConst) + u" " + word + u" (*" + ADefaultExt + u")|*" + ADefaultExt;
}

String PageImportFilter(TvrlDFT_ProjectFile_ContentType AType, String& ADefaultExt) {
  switch (AType) {
    case CT::ctTimeSheet:
      // Every form the export writes that can be read back, and any other file, which is read as
      // what its name says or else as grid XML.
      ADefaultExt = u".csv";
      return Filter({kCsvImport,
                     kSsv,
                     kTsv,
                     kXml,
                     kSheetFile,
                     {&ProgramNativeText(u"DialogFileTypeAllFiles"), u"(*)", u"*"}});
    case CT::ctNotes:
      ADefaultExt = u".txt";
      return Filter({kText});
    default:
      UnknownContentType();
  }
}

String PageExportFilter(TvrlDecendantFrameTypes AKinds, TvrlDFT_ProjectFile_ContentType AType,
                        String& ADefaultExt) {
  if (AKinds & DftSet(dftProjectFile)) {
    switch (AType) {
      case CT::ctTimeSheet:
        ADefaultExt = u".csv";
        return Filter({kCsvExport, kSsv, kTsv, kXml, kHtml});
      case CT::ctNotes:
        ADefaultExt = u".txt";
        return Filter({kText});
      default:
        UnknownContentType();
    }
  }
  if (AKinds & DftSet(dftProjectOverview)) {
    switch (AType) {
      // The totals are columns, which the export also writes comma-, semicolon- or tab-separated;
      // the per-sheet blocks have no columns to separate.
      case CT::ctBillingTextSheets:
        ADefaultExt = u".txt";
        return Filter({kText});
      case CT::ctBillingTextTotals:
        ADefaultExt = u".txt";
        return Filter({kText, kCsvOnly, kSsv, kTsv});
      case CT::ctGraphChart:
        ADefaultExt = u".bmp";
        return Filter({kBitmap});
      default:
        return {};
    }
  }
  return {};
}

TFrameAncestor::TFrameAncestor(IPageHost& AHost, QWidget* AOwner) : QWidget(AOwner), FHost(AHost) { hide(); }

TFrameAncestor::~TFrameAncestor() = default;

String TFrameAncestor::PageFilePath() const {
  return FHost.ProjectOptions().ProjectFilesDirPathSlashed_Current() + FProjectFileData.Name;
}

void NameFileInError(Exception& E, const String& AFileName) {
  if (E.Message().find(AFileName) == String::npos)
    E.SetMessage(E.Message() + u" (file \"" + AFileName + u"\")");
}

bool ConfirmOverwriteChangedFile(const String& APath) {
  const String question = ProgramText(u"DiskFileChangedOverwrite", {{kPathVar, APath}});
  // What the other copy saved is lost by a Yes: a habitual Return must not give it.
  return MessageDlgTrans(question, mtConfirmation, mbsYesNo, 0, mbNo) == mrYes;
}

void TFrameAncestor::LoadPageFile() {
  try {
    LoadFrameContentData();
  } catch (Exception& E) {
    // Which of the project's pages is damaged is what the user needs to know first.
    NameFileInError(E, PageFilePath());
    throw;
  }
}

void TFrameAncestor::UpdateShownTitle(const String& AFileName, const String& ATitleBase, Integer& ACounter) {
  ComputeShownTitle(FRepresentGUI.ShownTitle, AFileName, ATitleBase, ACounter);
}

bool TFrameAncestor::SaveFrameContentData() {
  const String folder = FHost.ProjectOptions().ProjectFilesDirPathSlashed_Current();
  if (FProjectFileData.Name.empty()) {
    TFileDialogRequest& request = FHost.SaveRenameFileAsDialog().Request();
    request.Filter = PageSaveFilter(FProjectFileData.ContentType, request.DefaultExt);
    // Several new pages may be named one after the other: the title tells which one this is.
    request.Title = ProgramText(
        FProjectFileData.ContentType == CT::ctNotes ? u"SaveNotesAsTitle" : u"SaveTimeSheetAsTitle",
        {{u"dynPageTitle", FRepresentGUI.ShownTitle}});
    request.FileName.clear();
    request.InitialDir = folder;
    if (!FHost.SaveRenameFileAsDialog().Execute()) return false;
    // The page always lives in the data folder, whatever folder was chosen.
    FProjectFileData.Name =
        ExtractPathLastItem(FHost.SaveRenameFileAsDialog().FileName(), u'/', false, false, true, false);
  }
  return true;
}

namespace {

// The import and the export dialog each start in the folder last chosen in them, at first in the
// user's documents folder. A dialog shown without a folder would open wherever any file dialog of
// the program was last, even one that was cancelled.
bool ExecuteInLastFolder(TFileDialog& ADialog) {
  TFileDialogRequest& request = ADialog.Request();
  request.FileName.clear();
  if (request.InitialDir.empty()) {
    const String documents = AppFolders().DocumentsFolder();
    if (!documents.empty()) request.InitialDir = Path_IncludeTrailingBackslash(documents);
  }
  if (!ADialog.Execute()) return false;
  const String& chosen = ADialog.FileName();
  const size_t slash = chosen.rfind(PathDelim);
  if (slash != String::npos) request.InitialDir = chosen.substr(0, slash + 1);
  return true;
}

}  // namespace

bool TFrameAncestor::ImportFrameContentData() {
  if (!(FDecendantFrameTypes & DftSet(dftProjectFile))) return false;
  TFileDialog& dialog = FHost.ImportFileDialog();
  dialog.Request().Filter = PageImportFilter(FProjectFileData.ContentType, dialog.Request().DefaultExt);
  return ExecuteInLastFolder(dialog);
}

bool TFrameAncestor::ExportFrameContentData() {
  TFileDialog& dialog = FHost.ExportFileAsDialog();
  String ext;
  const String filter = PageExportFilter(FDecendantFrameTypes, FProjectFileData.ContentType, ext);
  if (filter.empty()) return false;
  dialog.Request().Filter = filter;
  dialog.Request().DefaultExt = ext;
  return ExecuteInLastFolder(dialog);
}

void TFrameAncestor::UpdateStatusBarPart(TvrStatusBar&) {}

const String& TFrameAncestor::ImportFileName() const { return FHost.ImportFileDialog().FileName(); }
const String& TFrameAncestor::ExportFileName() const { return FHost.ExportFileAsDialog().FileName(); }

TPrinterPageProgress TFrameAncestor::PrintingProgress() {
  return TPrinterPageProgress([this](const String& AText) { Host().ShowProgress(AText); },
                              ProgramText(u"PrintingPage"));
}

void TFrameAncestor::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  if (FShownBefore) return;
  FShownBefore = true;
  FocusFirstControl();
}

void TFrameAncestor::FocusFirstControl() {
  // In a window not yet active, the keys come once it is.
  if (QWidget* control = FirstFocusControl(); control && control->isEnabled()) control->setFocus();
}

}  // namespace hv
