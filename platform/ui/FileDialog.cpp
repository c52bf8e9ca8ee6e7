#include "platform/ui/FileDialog.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/QtText.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QShowEvent>

#include <utility>
#include <vector>

namespace hv {

namespace {

// One entry of a filter text: its 1-based number there, its description without a bracketed
// pattern list at its end, and its patterns.
struct TFilterEntry {
  Integer Number;
  QString Description;
  QStringList Patterns;
};

std::vector<TFilterEntry> ParseFilter(const String& AFilter) {
  std::vector<TFilterEntry> out;
  if (AFilter.empty()) return out;
  const QStringList parts = ToQ(AFilter).split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    TFilterEntry e{Integer(i / 2 + 1), parts[i].trimmed(), {}};
    if (e.Description.endsWith(u')')) {
      const qsizetype open = e.Description.lastIndexOf(u'(');
      if (open >= 0) e.Description = e.Description.left(open).trimmed();
    }
    for (const QString& p : parts[i + 1].split(u';')) {
      const QString t = p.trimmed();
      if (!t.isEmpty()) e.Patterns << t;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Qt's folder dialog refuses a typed name of a folder that does not exist and offers its choose
// button only for existing ones; a request that allows a new folder takes such a name as well.
class TQtFileDialog final : public QFileDialog {
 public:
  explicit TQtFileDialog(const TFileDialogRequest& ARequest)
      : QFileDialog(nullptr, ToQ(ARequest.Title), ToQ(ARequest.InitialDir)),
        FAllowNewFolder(ARequest.Kind == TFileDialogKind::fdkFolder && ARequest.AllowNewFolder) {}

  void accept() override {
    if (NamesNewFolder()) {
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }

 protected:
  void showEvent(QShowEvent* AEvent) override {
    QFileDialog::showEvent(AEvent);
    if (FAllowNewFolder && !FChoose) WatchChooseButton();
  }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    // The dialog turns its button off on its own occasions too (a folder listed, a selection):
    // it is turned on again once that is done.
    if (AWatched == FChoose && AEvent->type() == QEvent::EnabledChange && !FChoose->isEnabled())
      QMetaObject::invokeMethod(
          this, [this] { EnableChooseForNewFolder(); }, Qt::QueuedConnection);
    return QFileDialog::eventFilter(AWatched, AEvent);
  }

 private:
  // Whether the answer is a folder that does not exist yet and could be made: its parent is one.
  bool NamesNewFolder() const {
    if (!FAllowNewFolder) return false;
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty()) return false;
    const QFileInfo info(chosen.front());
    return !info.exists() && !info.fileName().isEmpty() && QFileInfo(info.path()).isDir();
  }
  // The dialog's own controls exist once it is shown (a platform dialog has none).
  void WatchChooseButton() {
    if (auto* box = findChild<QDialogButtonBox*>())
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) FChoose = b;
    if (!FChoose) return;
    FChoose->installEventFilter(this);
    // Connected after the dialog's own handler, which turns the button off for a new name.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      connect(edit, &QLineEdit::textChanged, this, [this] { EnableChooseForNewFolder(); });
  }
  void EnableChooseForNewFolder() {
    if (FChoose && !FChoose->isEnabled() && NamesNewFolder()) FChoose->setEnabled(true);
  }

  bool FAllowNewFolder;
  QAbstractButton* FChoose = nullptr;
};

}  // namespace

QStringList FileDialogFilterToQt(const String& AFilter) {
  QStringList out;
  for (const TFilterEntry& e : ParseFilter(AFilter)) {
    if (e.Patterns.isEmpty()) continue;
    const QString list = e.Patterns.join(u' ');
    out << (e.Description.isEmpty() ? list : e.Description + QStringLiteral(" (") + list + QLatin1Char(')'));
  }
  return out;
}

String FileDialogEntryExt(const String& AFilter, Integer AIndex, const String& ADefaultExt) {
  String fallback = ADefaultExt;
  if (!fallback.empty() && fallback.front() == u'.') fallback.erase(0, 1);
  if (fallback.empty()) return fallback;
  for (const TFilterEntry& e : ParseFilter(AFilter)) {
    if (e.Number != AIndex || e.Patterns.isEmpty()) continue;
    const QString& first = e.Patterns.front();
    if (!first.startsWith(QStringLiteral("*.")) || first.size() == 2) break;
    for (QChar c : QStringView(first).mid(2))
      if (c == u'*' || c == u'?' || c == u'[') return fallback;
    return FromQ(first.mid(2));
  }
  return fallback;
}

String FileDialogAddExt(const String& APath, const String& AExt) {
  const size_t slash = APath.rfind(u'/');
  const size_t nameStart = slash == String::npos ? 0 : slash + 1;
  if (AExt.empty() || APath.find(u'.', nameStart) != String::npos) return APath;
  return APath + u"." + AExt;
}

IFileDialogPresenter& FileDialogPresenter() { return *ServiceSlot<IFileDialogPresenter, TQtFileDialogPresenter>(); }

std::unique_ptr<IFileDialogPresenter> SetFileDialogPresenter(
    std::unique_ptr<IFileDialogPresenter> APresenter) {
  return ReplaceService<IFileDialogPresenter, TQtFileDialogPresenter>(std::move(APresenter));
}

std::unique_ptr<QFileDialog> FileDialogCreateQt(const TFileDialogRequest& ARequest) {
  const bool save = ARequest.Kind == TFileDialogKind::fdkSave;
  auto owned = std::make_unique<TQtFileDialog>(ARequest);
  TQtFileDialog& dialog = *owned;
  if (ARequest.Kind == TFileDialogKind::fdkFolder) {
    // The edit box and the new-folder button are the dialog's own.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (ARequest.AllowNewFolder) {
      // A new folder is named in the edit box; the folders the dialog would make at once with its
      // button would stay behind a cancel. A platform dialog would not take the name.
      dialog.setOption(QFileDialog::ReadOnly);
      dialog.setOption(QFileDialog::DontUseNativeDialog);
    }
  } else {
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FileDialogFilterToQt(ARequest.Filter);
    // The request's number of each of Qt's entries (entries without patterns are not shown).
    std::vector<Integer> numbers;
    for (const TFilterEntry& e : ParseFilter(ARequest.Filter))
      if (!e.Patterns.isEmpty()) numbers.push_back(e.Number);
    // Kept by the dialog, which outlives this request's reference.
    auto useEntry = [target = &dialog, filter = ARequest.Filter, ext = ARequest.DefaultExt](Integer ANumber) {
      target->setDefaultSuffix(ToQ(FileDialogEntryExt(filter, ANumber, ext)));
    };
    useEntry(ARequest.FilterIndex);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      const qsizetype index = ARequest.FilterIndex - 1;
      if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
      // The extension follows the type the user shows.
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                       [filters, numbers, useEntry](const QString& AName) {
                         const qsizetype shown = filters.indexOf(AName);
                         if (shown >= 0) useEntry(numbers[size_t(shown)]);
                       });
    }
    if (!ARequest.FileName.empty()) dialog.selectFile(ToQ(ARequest.FileName));
  }
  return owned;
}

std::optional<String> TQtFileDialogPresenter::Execute(const TFileDialogRequest& ARequest) {
  const std::unique_ptr<QFileDialog> dialog = FileDialogCreateQt(ARequest);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return FromQ(chosen.front());
}

std::optional<String> TFakeFileDialogPresenter::Execute(const TFileDialogRequest& ARequest) {
  FShown.push_back(ARequest);
  if (FAnswers.empty()) return std::nullopt;
  TAnswer answer = std::move(FAnswers.front());
  FAnswers.pop_front();
  if (answer.Path && answer.FilterIndex > 0)
    return FileDialogAddExt(*answer.Path,
                            FileDialogEntryExt(ARequest.Filter, answer.FilterIndex, ARequest.DefaultExt));
  return answer.Path;
}

TFakeFileDialogScope::TFakeFileDialogScope() {
  auto fake = std::make_unique<TFakeFileDialogPresenter>();
  FFake = fake.get();
  FPrevious = SetFileDialogPresenter(std::move(fake));
}

TFakeFileDialogScope::~TFakeFileDialogScope() { SetFileDialogPresenter(std::move(FPrevious)); }

bool TFileDialog::Execute() {
  std::optional<String> chosen = FileDialogPresenter().Execute(FRequest);
  if (!chosen) return false;
  FRequest.FileName = std::move(*chosen);
  return true;
}

}  // namespace hv
