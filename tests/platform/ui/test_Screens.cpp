// The frame the window manager puts around windows: real once a window is framed, a guess from
// the framed windows before.

#include "platform/ui/Screens.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace hv {
namespace {

QMargins MarginsOf(const QWidget& AWindow) {
  const QRect frame = AWindow.frameGeometry(), client = AWindow.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

TEST(ScreensFrame, AWindowNotFramedYetIsGuessedFromAFramedOne) {
  // A fresh service: nothing seen yet.
  std::unique_ptr<IScreens> previous = SetScreens(nullptr);
  QWidget framed, waiting;
  framed.setGeometry(100, 100, 300, 200);
  waiting.resize(300, 200);

  const TFrameMargins before = Screens().FrameMargins(waiting);
  EXPECT_FALSE(before.Known);

  framed.show();
  QCoreApplication::processEvents();
  const QMargins real = MarginsOf(framed);
  ASSERT_FALSE(real.isNull()) << "the platform frames shown windows";
  const TFrameMargins own = Screens().FrameMargins(framed);
  EXPECT_TRUE(own.Known);
  EXPECT_EQ(own.Margins, real);

  const TFrameMargins guessed = Screens().FrameMargins(waiting);
  EXPECT_FALSE(guessed.Known);
  EXPECT_EQ(guessed.Margins, real);
  // The last frame seen stays the guess while no framed window is around.
  framed.hide();
  EXPECT_EQ(Screens().FrameMargins(waiting).Margins, real);
  SetScreens(std::move(previous));
}

}  // namespace
}  // namespace hv
