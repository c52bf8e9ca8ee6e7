/*
 * Classifies clipboard text and serves the clipboard through a replaceable slot whose default is
 * the Qt-backed TQtClipboard. TQtClipboard keeps the last content kind in its TWatch and
 * recomputes it only after dataChanged or its own SetText mark it stale.
 */
#include "platform/ui/Clipboard.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>

namespace hv {

TClipboardContent ClipboardContentOfText(const String& AText) {
  if (AText.empty()) return TClipboardContent::ccNone;
  // A comma inside the text counts; blanks around it do not make a separator.
  const size_t first = AText.find_first_not_of(u" \t\r\n");
  const size_t last = AText.find_last_not_of(u" \t\r\n");
  // Example: "  a, b " gives first 2 and last 5, so "a, b" is searched and yields ccSeparatedText;
  // all-blank text leaves first at npos and counts as ccText.
  if (first != String::npos && AText.substr(first, last - first + 1).find(u',') != String::npos)
    return TClipboardContent::ccSeparatedText;
  return TClipboardContent::ccText;
}

IClipboard& Clipboard() { return *ServiceSlot<IClipboard, TQtClipboard>(); }

std::unique_ptr<IClipboard> SetClipboard(std::unique_ptr<IClipboard> AClipboard) {
  return ReplaceService<IClipboard, TQtClipboard>(std::move(AClipboard));
}

struct TQtClipboard::TWatch {
  // Context object of the dataChanged connection, destroyed with TWatch, so the lambda never
  // touches a freed TWatch.
  QObject Receiver;
  bool Dirty = true;
  TClipboardContent Kind = TClipboardContent::ccNone;
};

TQtClipboard::TQtClipboard() : FWatch(std::make_unique<TWatch>()) {
  if (QClipboard* board = QGuiApplication::clipboard())
    QObject::connect(board, &QClipboard::dataChanged, &FWatch->Receiver,
                     [w = FWatch.get()] { w->Dirty = true; });
}

TQtClipboard::~TQtClipboard() = default;

String TQtClipboard::Text() {
  QClipboard* board = QGuiApplication::clipboard();
  return board ? FromQ(board->text()) : String();
}

void TQtClipboard::SetText(const String& AText) {
  if (QClipboard* board = QGuiApplication::clipboard()) board->setText(ToQ(AText));
  // Marked stale here too, so the next ContentKind reads again even before dataChanged arrives.
  FWatch->Dirty = true;
}

TClipboardContent TQtClipboard::ContentKind() {
  if (!FWatch->Dirty) return FWatch->Kind;
  FWatch->Dirty = false;
  QClipboard* board = QGuiApplication::clipboard();
  const QMimeData* data = board ? board->mimeData() : nullptr;
  // Formats without text (a picture) give ccOther.
  if (!data || data->formats().isEmpty())
    FWatch->Kind = TClipboardContent::ccNone;
  else if (!data->hasText())
    FWatch->Kind = TClipboardContent::ccOther;
  else
    FWatch->Kind = ClipboardContentOfText(FromQ(data->text()));
  return FWatch->Kind;
}

TClipboardContent TFakeClipboard::ContentKind() {
  return FOther ? TClipboardContent::ccOther : ClipboardContentOfText(FText);
}

}  // namespace hv
