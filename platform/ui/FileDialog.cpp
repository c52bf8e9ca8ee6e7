#include "platform/ui/FileDialog.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/QtText.h"

#include <QFileDialog>

#include <utility>

namespace hv {

QStringList FileDialogFilterToQt(const String& AFilter) {
  QStringList out;
  if (AFilter.empty()) return out;
  const QStringList parts = ToQ(AFilter).split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    if (desc.endsWith(u')')) {
      const qsizetype open = desc.lastIndexOf(u'(');
      if (open >= 0) desc = desc.left(open).trimmed();
    }
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(u';')) {
      const QString t = p.trimmed();
      if (!t.isEmpty()) patterns << t;
    }
    if (patterns.isEmpty()) continue;
    const QString list = patterns.join(u' ');
    out << (desc.isEmpty() ? list : desc + QStringLiteral(" (") + list + QLatin1Char(')'));
  }
  return out;
}

IFileDialogPresenter& FileDialogPresenter() { return *ServiceSlot<IFileDialogPresenter, TQtFileDialogPresenter>(); }

std::unique_ptr<IFileDialogPresenter> SetFileDialogPresenter(
    std::unique_ptr<IFileDialogPresenter> APresenter) {
  return ReplaceService<IFileDialogPresenter, TQtFileDialogPresenter>(std::move(APresenter));
}

std::optional<String> TQtFileDialogPresenter::Execute(const TFileDialogRequest& ARequest) {
  const bool save = ARequest.Kind == TFileDialogKind::fdkSave;
  QFileDialog dialog(nullptr, ToQ(ARequest.Title), ToQ(ARequest.InitialDir));
  if (ARequest.Kind == TFileDialogKind::fdkFolder) {
    // The edit box and the new-folder button are the dialog's own.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  } else {
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FileDialogFilterToQt(ARequest.Filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      const qsizetype index = ARequest.FilterIndex - 1;
      if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    String suffix = ARequest.DefaultExt;
    if (!suffix.empty() && suffix.front() == u'.') suffix.erase(0, 1);
    if (!suffix.empty()) dialog.setDefaultSuffix(ToQ(suffix));
    if (!ARequest.FileName.empty()) dialog.selectFile(ToQ(ARequest.FileName));
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return FromQ(chosen.front());
}

std::optional<String> TFakeFileDialogPresenter::Execute(const TFileDialogRequest& ARequest) {
  FShown.push_back(ARequest);
  if (FAnswers.empty()) return std::nullopt;
  std::optional<String> answer = std::move(FAnswers.front());
  FAnswers.pop_front();
  return answer;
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
