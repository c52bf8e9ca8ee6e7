#pragma once
// A tab bar whose change of tab a handler may refuse. A change the user makes (click, keys, wheel)
// asks OnChanging first, while TabIndex still answers the old tab; a refused change puts the old
// tab back without any event; an allowed one is followed by OnChange. Setting TabIndex from code
// raises neither, as a program setting its own tab expects.
//
// Tabs can be dragged onto other tabs: a press on a tab that OnTabDragStart allows, then a move
// past the platform's drag distance, starts a drag; over each tab OnTabDragOver says whether a
// drop is accepted there (the cursor shows it), and a release over such a tab runs OnTabDragDrop.
// Escape or a release anywhere else ends the drag without a drop. Without OnTabDragDrop no tab is
// dragged.
//
// A click on a tab (left press and release on the same tab, not a drag) runs OnTabClick once the
// change it asked for has run or was refused, also for the tab already selected.

#include "platform/rtl/RtlTypes.h"

#include <QTabBar>

#include <functional>

namespace hv {

class TTabControl : public QTabBar {
  Q_OBJECT

 public:
  using TChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;
  using TChangeEvent = std::function<void(QObject* Sender)>;

  explicit TTabControl(QWidget* AParent = nullptr);

  // -1 when there is no tab.
  Integer TabIndex() const { return FTabIndex; }
  void SetTabIndex(Integer AIndex);
  // A change as a click makes it, with ASender as the events' sender; false when refused or when
  // ANewIndex names no tab.
  bool SelectTab(Integer ANewIndex, QObject* ASender);

  // -1 while no tab is being dragged (or pressed for a drag).
  Integer DraggedIndex() const { return FDragFrom; }
  bool Dragging() const { return FDragging; }

  TChangingEvent OnChanging;
  TChangeEvent OnChange;
  std::function<bool(Integer AIndex)> OnTabDragStart;
  std::function<bool(Integer AFrom, Integer ATo)> OnTabDragOver;
  std::function<void(Integer AFrom, Integer ATo)> OnTabDragDrop;
  std::function<void(Integer AIndex)> OnTabClick;

 signals:
  // After every change of TabIndex, from code too.
  void TabIndexChanged(int AIndex);

 protected:
  void tabInserted(int AIndex) override;
  void tabRemoved(int AIndex) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  void CurrentChanged(int AIndex);
  void Adopt(Integer AIndex);
  bool DropAccepted(Integer ATo) const;
  void EndDrag();
  Integer FTabIndex = -1;
  Integer FCount = 0;
  QObject* FSender = nullptr;
  bool FReverting = false;
  Integer FDragFrom = -1;
  Integer FPressedTab = -1;  // the tab under the left button's press, for a click
  QPoint FDragStart;
  bool FDragging = false;
};

}  // namespace hv
