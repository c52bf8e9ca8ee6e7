#include "app/frame_notes.h"

#include "app/program_texts.h"
#include "app/status_panels.h"
#include "base/UvrSysFiles.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QVBoxLayout>

#include <string>

namespace hv {

namespace {

void ReportWriteFailure(IPageHost& AHost, const String& APath) {
  AHost.HandleException(EFCreateError(CannotWriteFileMessage(APath)));
}

}  // namespace

TFrameNotes::TFrameNotes(IPageHost& AHost, QWidget* AOwner) : TFrameAncestor(AHost, AOwner) {
  FMemo = new TvrMemo(this);
  FMemo->setObjectName(QStringLiteral("memNotes"));
  FMemo->SetTextMargins({5, 5, 5, 5});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMemo);
  SetDecendantFrameTypes(DftSet(dftProjectFile));
  ProjectFileData().ContentType = TvrlDFT_ProjectFile_ContentType::ctNotes;
  connect(FMemo, &QPlainTextEdit::textChanged, this, &TFrameNotes::memNotesChange);
  FMemo->installEventFilter(this);
}

TFrameNotes::~TFrameNotes() {
  FMemo->removeEventFilter(this);
  disconnect(FMemo, nullptr, this, nullptr);
}

Integer& TFrameNotes::UnsavedTitleCounter() {
  static Integer counter = 0;
  return counter;
}

void TFrameNotes::UpdateFrameMetaData() {
  UpdateShownTitle(ProjectFileData().Name, ProgramText(u"TitleNotes"), UnsavedTitleCounter());
  ProjectFileData().ContentChanged = FContentChanged;
}

void TFrameNotes::LoadFrameContentData() {
  const String path = PageFilePath();
  // A file that is there but cannot be read must not load as an empty page, which the next save
  // would write over it.
  std::string probe;
  if (PathExists(path) && !ReadFileBytes(path, probe)) throw EFOpenError(LastFileError());
  const String text = LoadFileAsUnicodeStr(path);
  FMemo->SetText(text);
  FContentChanged = false;
  FContentLoadedDisk = text;
  FContentLoadedPath = path;
  FContentLoadedExisted = FileExists(path);
}

bool TFrameNotes::SaveFrameContentData() {
  if (!TFrameAncestor::SaveFrameContentData()) return false;
  const String path = PageFilePath();
  const bool exists = FileExists(path);
  const String disk = LoadFileAsUnicodeStr(path);
  const String text = FMemo->Text();
  bool result = true;
  // A file the page never read or wrote (another page's, or one put there since) is not its own.
  // Its own file gone since (renamed away, on a drive not mounted) is asked about alike: a file
  // written anew in its place would stand for the one only out of reach.
  const bool own = FContentLoadedPath == path;
  if (exists ? disk != (own ? FContentLoadedDisk : String()) : own && FContentLoadedExisted)
    result = ConfirmOverwriteChangedFile(path);
  // An empty file is the page's empty text, not a file still to be written: writing it again would
  // copy it over the backup, which may hold the last text.
  if (result && (!exists || disk != text)) {
    // The backup keeps the version before this write, so it is renewed only now that the file is
    // to be written over (after any question was answered yes), never when it stays as it is; a
    // file whose backup could not be made stays as it is too.
    if (!BackupFileBeforeWrite(path) || !SaveStrToFile_Unicode(path, text)) {
      result = false;
      ReportWriteFailure(Host(), path);
    }
  }
  if (result) {
    FContentChanged = false;
    FContentLoadedDisk = text;
    FContentLoadedPath = path;
    FContentLoadedExisted = true;
  }
  return result;
}

bool TFrameNotes::ImportFrameContentData() {
  bool result = TFrameAncestor::ImportFrameContentData();
  if (result) {
    // The loader reads a file it cannot open as empty, which would wipe the page's text.
    std::string probe;
    try {
      if (!ReadFileBytes(ImportFileName(), probe))
        throw EFOpenError(u"Cannot open file \"" + ImportFileName() + u"\"");
      String text = LoadTextFile_AutoDetect(ImportFileName());
      CheckTextOfFile(ImportFileName(), text);
      FMemo->SetText(text);
    } catch (const Exception& E) {
      result = false;
      Host().HandleException(E);
    }
  }
  Host().UpdateStatusBar();
  return result;
}

bool TFrameNotes::ExportFrameContentData() {
  if (!TFrameAncestor::ExportFrameContentData()) return false;
  TStringList lines;
  lines.SetText(FMemo->Text());
  String text;
  for (Integer i = 0; i < lines.Count(); ++i) text += lines[i] + u"\r\n";
  if (SaveStrToFile_Utf8(ExportFileName(), text)) return true;
  ReportWriteFailure(Host(), ExportFileName());
  return false;
}

void TFrameNotes::UpdateStatusBarPart(TvrStatusBar& AStatusBar) {
  TFrameAncestor::UpdateStatusBarPart(AStatusBar);
  const String text = CaretPanelText();
  StatusBar_AddTextPanels(AStatusBar, {&text, 1});
}

void TFrameNotes::PrintFrame() {
  TStringList lines;
  lines.SetText(FMemo->Text());
  const TPrinterPageProgress progress = PrintingProgress();
  Printer_PrintStrings(lines, FMemo->font());
}

String TFrameNotes::CaretPanelText() const {
  const QTextCursor cursor = FMemo->textCursor();
  return u" " + IntToStr(Integer(cursor.blockNumber() + 1)) + u" : " +
         IntToStr(Integer(cursor.positionInBlock() + 1)) + u" ";
}

void TFrameNotes::memNotesChange() {
  FContentChanged = true;
  NotifyHost();
}

void TFrameNotes::memNotesKeyDownUp() { NotifyHost(); }

void TFrameNotes::NotifyHost() {
  if (!isVisible()) return;
  Host().ConfigActions(false);
  Host().UpdateStatusBar();
}

QWidget* TFrameNotes::FirstFocusControl() const { return FMemo; }

bool TFrameNotes::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FMemo && (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease))
    memNotesKeyDownUp();
  return TFrameAncestor::eventFilter(AWatched, AEvent);
}

}  // namespace hv
