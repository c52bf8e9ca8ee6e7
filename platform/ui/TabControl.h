#pragma once
// A tab bar whose change of tab a handler may refuse. A change the user makes (click, keys, wheel)
// asks OnChanging first, while TabIndex still answers the old tab; a refused change puts the old
// tab back without any event; an allowed one is followed by OnChange. Setting TabIndex from code
// raises neither, as a program setting its own tab expects.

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

  TChangingEvent OnChanging;
  TChangeEvent OnChange;

 signals:
  // After every change of TabIndex, from code too.
  void TabIndexChanged(int AIndex);

 protected:
  void tabInserted(int AIndex) override;
  void tabRemoved(int AIndex) override;

 private:
  void CurrentChanged(int AIndex);
  void Adopt(Integer AIndex);
  Integer FTabIndex = -1;
  Integer FCount = 0;
  QObject* FSender = nullptr;
  bool FReverting = false;
};

}  // namespace hv
