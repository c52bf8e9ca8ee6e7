#pragma once
// The print and printer-setup dialogs as plain requests behind one replaceable service. A print
// request offers all pages, the selection and, when the document has more than one page, a range
// of page numbers; the answer says which the user chose. Tests install a fake that records the
// requests and answers from a queue.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace hv {

enum class TPrintRange : uint8_t { prAllPages, prSelection, prPageNums };

struct TPrintDialogRequest {
  Integer MinPage = 1;
  Integer MaxPage = 1;
  // Whether the page-number range can be chosen.
  bool PageNumbers = false;
  // The choice the dialog opens with.
  TPrintRange Range = TPrintRange::prSelection;
};

struct TPrintDialogAnswer {
  TPrintRange Range = TPrintRange::prAllPages;
  // 1-based, inclusive; only for prPageNums.
  Integer FromPage = 1;
  Integer ToPage = 1;
};

class IPrintDialogPresenter {
 public:
  virtual ~IPrintDialogPresenter() = default;
  // Shows the print dialog modally; nothing when the user cancelled.
  virtual std::optional<TPrintDialogAnswer> ExecutePrint(const TPrintDialogRequest& ARequest) = 0;
  // Shows the page setup of the installed printer; false when cancelled.
  virtual bool ExecutePrinterSetup() = 0;
};

IPrintDialogPresenter& PrintDialogPresenter();
// Installs APresenter (nullptr restores the Qt presenter); answers the previous one.
std::unique_ptr<IPrintDialogPresenter> SetPrintDialogPresenter(
    std::unique_ptr<IPrintDialogPresenter> APresenter);

// The platform's dialogs on the installed printer (a printer that is no system printer gets a
// system printer's dialog whose settings are not kept).
class TQtPrintDialogPresenter : public IPrintDialogPresenter {
 public:
  std::optional<TPrintDialogAnswer> ExecutePrint(const TPrintDialogRequest& ARequest) override;
  bool ExecutePrinterSetup() override;
};

// Records every request; answers the queued answers in order and, without one, cancels.
class TFakePrintDialogPresenter : public IPrintDialogPresenter {
 public:
  std::optional<TPrintDialogAnswer> ExecutePrint(const TPrintDialogRequest& ARequest) override;
  bool ExecutePrinterSetup() override;

  void QueuePrint(const TPrintDialogAnswer& AAnswer) { FAnswers.emplace_back(AAnswer); }
  void QueueCancel() { FAnswers.emplace_back(std::nullopt); }
  const std::vector<TPrintDialogRequest>& Shown() const { return FShown; }
  Integer SetupsShown() const { return FSetups; }
  bool SetupAnswer = true;

 private:
  std::deque<std::optional<TPrintDialogAnswer>> FAnswers;
  std::vector<TPrintDialogRequest> FShown;
  Integer FSetups = 0;
};

}  // namespace hv
