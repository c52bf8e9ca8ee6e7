#include "platform/ui/TabControl.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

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

}  // namespace hv
