#include "platform/ui/TabControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <utility>

namespace hv {

TTabControl::TTabControl(QWidget* AParent) : QTabBar(AParent) {
  connect(this, &QTabBar::currentChanged, this, &TTabControl::CurrentChanged);
}

void TTabControl::SetTabIndex(Integer AIndex) {
  if (AIndex < -1 || AIndex >= count()) return;
  {
    const QSignalBlocker block(this);
    setCurrentIndex(AIndex);
  }
  Adopt(currentIndex());
}

void TTabControl::Adopt(Integer AIndex) {
  if (AIndex == FTabIndex) return;
  FTabIndex = AIndex;
  emit TabIndexChanged(AIndex);
}

bool TTabControl::SelectTab(Integer ANewIndex, QObject* ASender) {
  if (ANewIndex < 0 || ANewIndex >= count()) return false;
  if (ANewIndex == FTabIndex) return true;
  // Gone again also when a handler raises, so that no later click is reported as this sender's.
  const QScopedValueRollback<QObject*> sender(FSender, ASender);
  setCurrentIndex(ANewIndex);
  return FTabIndex == ANewIndex;
}

// Qt has switched already; the old tab comes back when the handler refuses. Inserting the first
// tab and removing the current one move Qt's index with no choice to refuse: such a move (the tab
// count differs from the one last seen) is taken over silently.
void TTabControl::CurrentChanged(int AIndex) {
  if (FReverting || AIndex == FTabIndex) return;
  if (count() != FCount || FTabIndex < 0) {
    Adopt(AIndex);
    return;
  }
  QObject* sender = FSender ? FSender : this;
  const auto revert = [this] {
    const QScopedValueRollback<bool> reverting(FReverting, true);
    const QSignalBlocker block(this);
    setCurrentIndex(FTabIndex);
  };
  bool allow = true;
  try {
    if (OnChanging && FTabIndex >= 0) OnChanging(sender, allow);
  } catch (...) {
    // A handler that fails has not agreed: the bar keeps showing the tab that stays current.
    revert();
    throw;
  }
  if (!allow) {
    revert();
    return;
  }
  Adopt(AIndex);
  if (OnChange) OnChange(sender);
}

void TTabControl::tabInserted(int AIndex) {
  QTabBar::tabInserted(AIndex);
  FCount = count();
  Adopt(currentIndex());
}

void TTabControl::tabRemoved(int AIndex) {
  QTabBar::tabRemoved(AIndex);
  FCount = count();
  Adopt(currentIndex());
}

void TTabControl::mousePressEvent(QMouseEvent* AEvent) {
  QTabBar::mousePressEvent(AEvent);
  EndDrag();
  if (AEvent->button() != Qt::LeftButton) return;
  const Integer index = tabAt(AEvent->position().toPoint());
  FPressedTab = index;
  if (!OnTabDragDrop) return;
  if (index < 0 || (OnTabDragStart && !OnTabDragStart(index))) return;
  FDragFrom = index;
  FDragStart = AEvent->position().toPoint();
}

void TTabControl::mouseMoveEvent(QMouseEvent* AEvent) {
  QTabBar::mouseMoveEvent(AEvent);
  if (FDragFrom < 0) return;
  const QPoint pos = AEvent->position().toPoint();
  if (!FDragging && (pos - FDragStart).manhattanLength() < QApplication::startDragDistance()) return;
  FDragging = true;
  setCursor(DropAccepted(tabAt(pos)) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TTabControl::mouseReleaseEvent(QMouseEvent* AEvent) {
  QTabBar::mouseReleaseEvent(AEvent);
  if (!FDragging || AEvent->button() != Qt::LeftButton) {
    if (AEvent->button() != Qt::LeftButton) return;
    EndDrag();
    const Integer pressed = std::exchange(FPressedTab, -1);
    if (OnTabClick && pressed >= 0 && tabAt(AEvent->position().toPoint()) == pressed) OnTabClick(pressed);
    return;
  }
  FPressedTab = -1;
  const Integer from = FDragFrom;
  const Integer to = tabAt(AEvent->position().toPoint());
  const bool accepted = DropAccepted(to);
  // Ended before the drop runs: the handler may rebuild the tabs or raise.
  EndDrag();
  if (accepted) OnTabDragDrop(from, to);
}

void TTabControl::keyPressEvent(QKeyEvent* AEvent) {
  if (FDragging && AEvent->key() == Qt::Key_Escape) {
    EndDrag();
    return;
  }
  QTabBar::keyPressEvent(AEvent);
}

bool TTabControl::DropAccepted(Integer ATo) const {
  if (FDragFrom < 0 || ATo < 0 || ATo == FDragFrom) return false;
  return !OnTabDragOver || OnTabDragOver(FDragFrom, ATo);
}

void TTabControl::EndDrag() {
  if (FDragging) unsetCursor();
  FDragFrom = -1;
  FDragging = false;
}

}  // namespace hv
