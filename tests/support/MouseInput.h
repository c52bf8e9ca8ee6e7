#pragma once
// Mouse input as a person gives it, sent straight to a widget: press, moves, release, with the
// held button carried along, so that drags can be tested without a window system.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace hv::test {

inline void SendMouse(QWidget* ATarget, QEvent::Type AType, QPoint APos, Qt::MouseButton AButton,
                      Qt::MouseButtons AHeld) {
  QMouseEvent event(AType, QPointF(APos), QPointF(ATarget->mapToGlobal(APos)), AButton, AHeld,
                    Qt::NoModifier);
  QApplication::sendEvent(ATarget, &event);
}

// Press at AFrom, move half-way and on to ATo with the left button held, release at ATo.
inline void MouseDrag(QWidget* ATarget, QPoint AFrom, QPoint ATo) {
  SendMouse(ATarget, QEvent::MouseButtonPress, AFrom, Qt::LeftButton, Qt::LeftButton);
  SendMouse(ATarget, QEvent::MouseMove, (AFrom + ATo) / 2, Qt::NoButton, Qt::LeftButton);
  SendMouse(ATarget, QEvent::MouseMove, ATo, Qt::NoButton, Qt::LeftButton);
  SendMouse(ATarget, QEvent::MouseButtonRelease, ATo, Qt::LeftButton, Qt::NoButton);
}

}  // namespace hv::test
