// The desktop clipboard's text and its kind, read once per change of the clipboard.

#include "platform/ui/Clipboard.h"

#include "platform/ui/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace hv {
namespace {

// The kind is read from the desktop clipboard itself, so changes made straight through QClipboard,
// past SetText, must show up as well.
TEST(Clipboard, TheKindFollowsEveryChangeOfTheDesktopClipboard) {
  TQtClipboard clipboard;
  QClipboard& board = *QGuiApplication::clipboard();
  clipboard.SetText(u"a b");
  EXPECT_EQ(clipboard.Text(), u"a b");
  EXPECT_EQ(clipboard.ContentKind(), TClipboardContent::ccText);
  // Another program's change reaches the kind too.
  board.setText(QStringLiteral(" a,b "));
  EXPECT_EQ(clipboard.ContentKind(), TClipboardContent::ccSeparatedText);
  auto* picture = new QMimeData;
  // The clipboard now holds only image data and no text, so the kind is other and Text gives an
  // empty string.
  picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
  board.setMimeData(picture);
  EXPECT_EQ(clipboard.ContentKind(), TClipboardContent::ccOther);
  EXPECT_EQ(clipboard.Text(), u"");
  board.clear();
  EXPECT_EQ(clipboard.ContentKind(), TClipboardContent::ccNone);
}

TEST(Clipboard, TheInstalledClipboardCanBeReplaced) {
  auto fake = std::make_unique<TFakeClipboard>();
  TFakeClipboard* installed = fake.get();
  // SetClipboard hands back the clipboard it replaces, and keeping it lets the end of the test put
  // it back.
  std::unique_ptr<IClipboard> previous = SetClipboard(std::move(fake));
  Clipboard().SetText(u"x,y");
  EXPECT_EQ(installed->Text(), u"x,y");
  EXPECT_EQ(Clipboard().ContentKind(), TClipboardContent::ccSeparatedText);
  // SetOther changes the fake behind the installed clipboard, and the kind read through
  // Clipboard() follows it.
  installed->SetOther();
  EXPECT_EQ(Clipboard().ContentKind(), TClipboardContent::ccOther);
  SetClipboard(std::move(previous));
  // Only the address is compared, so the fake is not touched after it is replaced.
  EXPECT_NE(&Clipboard(), installed);
}

}  // namespace
}  // namespace hv
