/*
 * Supplies the replaceable print-dialog service and its Qt and test presenters. The Qt presenter
 * maps a request's range and page bounds onto a QPrintDialog on the system printer behind
 * Printer(), then maps the user's choice back; cancelling answers nothing. The fake records each
 * request, hands out queued answers front first, and counts page-setup calls.
 */
#include "platform/ui/PrintDialog.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/Printer.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>

namespace hv {

IPrintDialogPresenter& PrintDialogPresenter() {
  return *ServiceSlot<IPrintDialogPresenter, TQtPrintDialogPresenter>();
}

std::unique_ptr<IPrintDialogPresenter> SetPrintDialogPresenter(
    std::unique_ptr<IPrintDialogPresenter> APresenter) {
  return ReplaceService<IPrintDialogPresenter, TQtPrintDialogPresenter>(std::move(APresenter));
}

namespace {

// The system printer behind the installed one, so that what the user sets is what prints.
QPrinter& NativePrinter(std::unique_ptr<QPrinter>& AScratch) {
  // Only a TQtPrinter has a native QPrinter; for any other installed printer a scratch QPrinter is
  // made, owned by the caller, and its settings are lost with it.
  if (auto* qt = dynamic_cast<TQtPrinter*>(&Printer())) return qt->Native();
  AScratch = std::make_unique<QPrinter>();
  return *AScratch;
}

}  // namespace

std::optional<TPrintDialogAnswer> TQtPrintDialogPresenter::ExecutePrint(const TPrintDialogRequest& ARequest) {
  // Declared before the dialog so that the scratch printer outlives the dialog that points at it.
  std::unique_ptr<QPrinter> scratch;
  QPrinter& printer = NativePrinter(scratch);
  QPrintDialog dialog(&printer);
  // The selection is always offered; the page range only when the request allows it.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, ARequest.PageNumbers);
  if (ARequest.PageNumbers) dialog.setMinMax(ARequest.MinPage, ARequest.MaxPage);
  switch (ARequest.Range) {
    case TPrintRange::prAllPages:
      dialog.setPrintRange(QAbstractPrintDialog::AllPages);
      break;
    case TPrintRange::prSelection:
      dialog.setPrintRange(QAbstractPrintDialog::Selection);
      break;
    case TPrintRange::prPageNums:
      dialog.setPrintRange(QAbstractPrintDialog::PageRange);
      break;
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  TPrintDialogAnswer answer;
  // Any range other than Selection or PageRange is answered as all pages; page bounds are read
  // only for PageRange.
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
      answer.Range = TPrintRange::prSelection;
      break;
    case QAbstractPrintDialog::PageRange:
      answer.Range = TPrintRange::prPageNums;
      answer.FromPage = dialog.fromPage();
      answer.ToPage = dialog.toPage();
      break;
    default:
      answer.Range = TPrintRange::prAllPages;
      break;
  }
  return answer;
}

bool TQtPrintDialogPresenter::ExecutePrinterSetup() {
  std::unique_ptr<QPrinter> scratch;
  QPageSetupDialog dialog(&NativePrinter(scratch));
  return dialog.exec() == QDialog::Accepted;
}

std::optional<TPrintDialogAnswer> TFakePrintDialogPresenter::ExecutePrint(
    const TPrintDialogRequest& ARequest) {
  FShown.push_back(ARequest);
  // An empty queue counts as a cancel; QueueCancel puts an explicit nullopt in line between
  // prints.
  if (FAnswers.empty()) return std::nullopt;
  std::optional<TPrintDialogAnswer> answer = FAnswers.front();
  FAnswers.pop_front();
  return answer;
}

bool TFakePrintDialogPresenter::ExecutePrinterSetup() {
  // Every call answers the same SetupAnswer.
  ++FSetups;
  return SetupAnswer;
}

}  // namespace hv
