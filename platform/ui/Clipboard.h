#pragma once
// The clipboard's text behind one replaceable service. Commands ask what kind of content it
// holds on every idle pass, and reading the X11 clipboard can block while its owner answers, so
// the kind is worked out once after each change of the clipboard and kept until the next one.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <memory>

namespace hv {

// ccSeparatedText: text that, trimmed, holds a comma (what the grid's paste takes rows from).
enum class TClipboardContent : uint8_t { ccNone, ccOther, ccText, ccSeparatedText };

// The kind of a clipboard text.
TClipboardContent ClipboardContentOfText(const String& AText);

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Empty when the clipboard holds no text.
  virtual String Text() = 0;
  virtual void SetText(const String& AText) = 0;
  virtual TClipboardContent ContentKind() = 0;
};

IClipboard& Clipboard();
// Installs AClipboard (nullptr restores the system clipboard); answers the previous one.
std::unique_ptr<IClipboard> SetClipboard(std::unique_ptr<IClipboard> AClipboard);

// The desktop's clipboard; the kind is read again only after the clipboard announced a change.
class TQtClipboard : public IClipboard {
 public:
  TQtClipboard();
  ~TQtClipboard() override;
  String Text() override;
  void SetText(const String& AText) override;
  TClipboardContent ContentKind() override;

 private:
  struct TWatch;
  std::unique_ptr<TWatch> FWatch;
};

// A clipboard of its own for tests: holds a text, or content of another kind.
class TFakeClipboard : public IClipboard {
 public:
  String Text() override { return FText; }
  void SetText(const String& AText) override {
    FText = AText;
    FOther = false;
  }
  TClipboardContent ContentKind() override;
  // Content that is no text (a picture).
  void SetOther() {
    FText.clear();
    FOther = true;
  }

 private:
  String FText;
  bool FOther = false;
};

}  // namespace hv
