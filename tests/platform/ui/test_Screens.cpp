// The frame the window manager puts around windows: real once a window is framed, a guess from
// the framed windows, or the last frame noted, before.

#include "platform/ui/Screens.h"

#include "tests/support/ServiceSwap.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace hv {
namespace {

QMargins MarginsOf(const QWidget& AWindow) {
  const QRect frame = AWindow.frameGeometry(), client = AWindow.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

TEST(ScreensFrame, AWindowNotFramedYetIsGuessedFromAFramedOne) {
  // A fresh service: nothing noted yet.
  test::ServiceSwap<IScreens, SetScreens> fresh{nullptr};
  QWidget framed, waiting;
  framed.setGeometry(100, 100, 300, 200);
  waiting.resize(300, 200);

  const TFrameMargins before = Screens().FrameMargins(waiting);
  EXPECT_FALSE(before.Known);
  EXPECT_FALSE(Screens().IsFramed(waiting));

  framed.show();
  QCoreApplication::processEvents();
  const QMargins real = MarginsOf(framed);
  ASSERT_FALSE(real.isNull()) << "the platform frames shown windows";
  ASSERT_NE(real, before.Margins) << "the estimate differs from the real frame";
  EXPECT_TRUE(Screens().IsFramed(framed));
  const TFrameMargins own = Screens().FrameMargins(framed);
  EXPECT_TRUE(own.Known);
  EXPECT_EQ(own.Margins, real);

  const TFrameMargins guessed = Screens().FrameMargins(waiting);
  EXPECT_FALSE(guessed.Known);
  EXPECT_EQ(guessed.Margins, real);

  // Asking keeps nothing: with no framed window around the guess is the estimate again, until a
  // frame is noted; the last one noted stays the guess.
  framed.hide();
  EXPECT_EQ(Screens().FrameMargins(waiting).Margins, before.Margins);
  framed.show();
  QCoreApplication::processEvents();
  Screens().NoteFrame(framed);
  Screens().NoteFrame(waiting);  // not framed: nothing to note
  framed.hide();
  EXPECT_EQ(Screens().FrameMargins(waiting).Margins, real);
}

}  // namespace
}  // namespace hv
