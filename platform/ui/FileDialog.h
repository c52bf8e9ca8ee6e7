#pragma once
// File dialogs as plain data, and the one replaceable service that shows them.
//
// A request carries the program's own filter form: entries joined by "|", each a description and
// a pattern list ("Text (*.txt)|*.txt|XML (*.xml)|*.xml"), patterns separated by ";". The Qt
// presenter turns it into Qt's name filters, built from the pattern field. A name typed without
// extension gets the extension of the entry shown when the user confirms, so that choosing a type
// is enough to write that type (FileDialogEntryExt). A folder request chooses an existing folder
// (filter and default extension unused), starting at the initial folder; one that allows a new
// folder also takes the typed name of a folder that does not exist yet, which the caller makes
// when it writes into it. Tests install a fake that records each request and answers with a
// queued file name or a cancel.

#include "platform/rtl/RtlTypes.h"

#include <QStringList>

class QFileDialog;

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace hv {

enum class TFileDialogKind : uint8_t { fdkOpen, fdkSave, fdkFolder };

struct TFileDialogRequest {
  TFileDialogKind Kind = TFileDialogKind::fdkOpen;
  String Title;             // empty: the platform's own
  String FileName;          // proposed name
  String Filter;            // "desc|patterns|desc|patterns"
  Integer FilterIndex = 1;  // 1-based entry shown first
  String DefaultExt;        // ".csv" or "csv"; empty: a name typed without extension keeps none
  String InitialDir;
  // Folder requests: the answer may name a folder that does not exist yet. The dialog itself then
  // makes no folders, so that a cancel leaves nothing behind.
  bool AllowNewFolder = false;
};

// Qt's name filters of a filter text: one "description (patterns)" per entry, the patterns taken
// from the pattern field and separated by blanks; a bracketed pattern list that ends the
// description is replaced by them (Qt reads the patterns from the last brackets). An entry with
// no pattern field is dropped.
QStringList FileDialogFilterToQt(const String& AFilter);

// The extension (without dot) that a name typed without one gets while entry AIndex (1-based) of
// AFilter is shown: the entry's first pattern when that is "*.ext" with a plain extension, else
// ADefaultExt; none at all when ADefaultExt is empty.
String FileDialogEntryExt(const String& AFilter, Integer AIndex, const String& ADefaultExt);
// APath with "." + AExt appended when its file name has no extension and AExt is not empty.
String FileDialogAddExt(const String& APath, const String& AExt);

class IFileDialogPresenter {
 public:
  virtual ~IFileDialogPresenter() = default;
  // Shows the dialog modally; the chosen path, or nothing when the user cancelled.
  virtual std::optional<String> Execute(const TFileDialogRequest& ARequest) = 0;
};

IFileDialogPresenter& FileDialogPresenter();
// Installs `APresenter` (nullptr restores the Qt presenter); answers the previous one.
std::unique_ptr<IFileDialogPresenter> SetFileDialogPresenter(
    std::unique_ptr<IFileDialogPresenter> APresenter);

// Qt's dialog for a request, set up and not yet shown.
std::unique_ptr<QFileDialog> FileDialogCreateQt(const TFileDialogRequest& ARequest);

class TQtFileDialogPresenter : public IFileDialogPresenter {
 public:
  std::optional<String> Execute(const TFileDialogRequest& ARequest) override;
};

// Records every request and answers the queued answers in order; without one queued, cancels.
class TFakeFileDialogPresenter : public IFileDialogPresenter {
 public:
  std::optional<String> Execute(const TFileDialogRequest& ARequest) override;

  void QueueChoose(const String& APath) { FAnswers.push_back({APath, 0}); }
  // The user shows entry AFilterIndex (1-based) and types APath: a name without extension gets
  // the extension that entry stands for, as the real dialog adds it.
  void QueueChooseEntry(Integer AFilterIndex, const String& APath) {
    FAnswers.push_back({APath, AFilterIndex});
  }
  void QueueCancel() { FAnswers.push_back({std::nullopt, 0}); }
  const std::vector<TFileDialogRequest>& Shown() const { return FShown; }

 private:
  struct TAnswer {
    std::optional<String> Path;
    Integer FilterIndex;  // 0: the path as queued
  };
  std::deque<TAnswer> FAnswers;
  std::vector<TFileDialogRequest> FShown;
};

// Installs a fake presenter for the scope and restores the previous one afterwards.
class TFakeFileDialogScope {
 public:
  TFakeFileDialogScope();
  ~TFakeFileDialogScope();
  TFakeFileDialogScope(const TFakeFileDialogScope&) = delete;
  TFakeFileDialogScope& operator=(const TFakeFileDialogScope&) = delete;

  TFakeFileDialogPresenter& Fake() { return *FFake; }

 private:
  TFakeFileDialogPresenter* FFake;
  std::unique_ptr<IFileDialogPresenter> FPrevious;
};

// A dialog that keeps its settings between uses, as the windows' dialog components do: callers
// set the filter and file name, Execute asks the service and, on confirmation, FileName holds the
// chosen path.
class TFileDialog {
 public:
  explicit TFileDialog(TFileDialogKind AKind) { FRequest.Kind = AKind; }

  TFileDialogRequest& Request() { return FRequest; }
  const TFileDialogRequest& Request() const { return FRequest; }
  const String& FileName() const { return FRequest.FileName; }
  // False when cancelled; FileName is then left as it was.
  bool Execute();

 private:
  TFileDialogRequest FRequest;
};

}  // namespace hv
