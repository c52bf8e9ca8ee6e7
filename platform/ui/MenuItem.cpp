/*
 * Keeps a tree of menu items that own their sub-items through raw pointers, and shows one item's
 * sub-items as Qt actions and sub-menus on a QMenu or QMenuBar. Every setter and every change to a
 * child list calls NotifyChanged, which emits Changed on the item and on each ancestor, so a
 * TMenuView connected to the root hears any change below it. The view folds those signals into one
 * deferred Rebuild: it unlinks action clients, empties the target and retires the old widgets
 * through FreeLater, and then Fill makes new ones. Chosen commands run through RunChosen, which
 * counts nesting so that retired widgets are handed to deleteLater only after the outermost
 * command has returned.
 */
#include "platform/ui/MenuItem.h"

#include "platform/ui/Action.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <map>

namespace hv {

TMenuItem::TMenuItem() = default;

// The item leaves its parent first, so the parent's list never keeps a pointer to a freed item and
// its view rebuilds. Signals are blocked before Clear so that deleting the children emits no
// Changed from an item that is being destroyed.
TMenuItem::~TMenuItem() {
  if (FParent) {
    auto& siblings = FParent->FItems;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    FParent->NotifyChanged();
    FParent = nullptr;
  }
  blockSignals(true);
  Clear();
}

// Each setter goes through Set, which compares first, so assigning the value already held emits
// nothing and causes no rebuild.
void TMenuItem::SetCaption(const String& AValue) { Set(FCaption, AValue); }
void TMenuItem::SetHint(const String& AValue) { Set(FHint, AValue); }
void TMenuItem::SetShortCut(TShortCut AValue) { Set(FShortCut, AValue); }
void TMenuItem::SetImageIndex(Integer AValue) { Set(FImageIndex, AValue); }
void TMenuItem::SetGroupIndex(Integer AValue) { Set(FGroupIndex, AValue); }
void TMenuItem::SetRadioItem(bool AValue) { Set(FRadioItem, AValue); }
void TMenuItem::SetChecked(bool AValue) { Set(FChecked, AValue); }
void TMenuItem::SetDefault(bool AValue) { Set(FDefault, AValue); }
void TMenuItem::SetEnabled(bool AValue) { Set(FEnabled, AValue); }
void TMenuItem::SetVisible(bool AValue) { Set(FVisible, AValue); }

void TMenuItem::SetAction(TAction* AValue) {
  if (FAction == AValue) return;
  FAction = AValue;
  NotifyChanged();
}

void TMenuItem::SetSubMenuImages(TImageList* AValue) {
  if (FSubMenuImages == AValue) return;
  // The old image list is disconnected so that its later changes no longer rebuild this menu.
  if (FSubMenuImages) disconnect(FSubMenuImages, nullptr, this, nullptr);
  FSubMenuImages = AValue;
  if (AValue) connect(AValue, &TImageList::Changed, this, &TMenuItem::NotifyChanged);
  NotifyChanged();
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TMenuItem::NotifyChanged() {
  // A change to a grandchild emits Changed on the grandchild, then on its parent, then on the
  // root, in that order.
  for (TMenuItem* item = this; item; item = item->FParent) emit item->Changed();
}

Integer TMenuItem::IndexOf(const TMenuItem* AItem) const {
  const auto it = std::find(FItems.begin(), FItems.end(), AItem);
  return it == FItems.end() ? -1 : Integer(it - FItems.begin());
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> AItem) { return Insert(Count(), std::move(AItem)); }

TMenuItem* TMenuItem::Insert(Integer AIndex, std::unique_ptr<TMenuItem> AItem) {
  if (!AItem) return nullptr;
  // When the item sits in another menu, Remove hands its ownership back. That unique_ptr is
  // released because `item` already holds the item, and the item must not be deleted.
  TMenuItem* item = AItem.release();
  if (item->FParent) (void)item->FParent->Remove(item).release();
  // The index is clamped after any removal, so it fits the current list: 5 in a list of 3 becomes
  // 3, and -2 becomes 0.
  AIndex = std::clamp(AIndex, Integer(0), Count());
  FItems.insert(FItems.begin() + AIndex, item);
  item->FParent = this;
  // The model parent and the QObject parent are kept the same.
  item->setParent(this);
  NotifyChanged();
  return item;
}

TMenuItem* TMenuItem::AddNew() { return Add(std::make_unique<TMenuItem>()); }

// Returns nullptr when AItem is not a direct sub-item, so the caller then has nothing to own or
// delete.
std::unique_ptr<TMenuItem> TMenuItem::Remove(TMenuItem* AItem) {
  const Integer i = IndexOf(AItem);
  if (i < 0) return nullptr;
  FItems.erase(FItems.begin() + i);
  AItem->FParent = nullptr;
  AItem->setParent(nullptr);
  NotifyChanged();
  return std::unique_ptr<TMenuItem>(AItem);
}

// Out-of-range indices are ignored. The unique_ptr that Remove returns is a temporary, so the item
// is deleted at the end of that statement.
void TMenuItem::Delete(Integer AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  (void)Remove(FItems[size_t(AIndex)]);
}

// The list is swapped out and each FParent is cleared before the delete. Each child's destructor
// then skips its own unhooking, and Changed fires once at the end instead of once per child.
void TMenuItem::Clear() {
  if (FItems.empty()) return;
  std::vector<TMenuItem*> items;
  items.swap(FItems);
  for (TMenuItem* item : items) {
    item->FParent = nullptr;
    delete item;
  }
  NotifyChanged();
}

// The search is depth-first: a child's whole subtree is searched before the next sibling. So a
// match deep under the first child wins over a direct second child with the same name.
TMenuItem* TMenuItem::Find(const String& AName) const {
  for (TMenuItem* item : FItems) {
    if (item->Name() == AName) return item;
    if (TMenuItem* found = item->Find(AName)) return found;
  }
  return nullptr;
}

// --- View ---

namespace {

// A command chosen in a menu runs inside that menu's key or mouse handler, and a dialog it opens
// runs an event loop there, which would carry out the deferred delete of menus rebuilt meanwhile;
// the handler then goes on in a freed menu. So the widgets of a replaced build are kept while any
// chosen command runs, and handed to deleteLater once the outermost one has returned: Qt frees
// them after the handler that ran it, as it never carries out a deferred delete in an event loop
// nested inside the event that asked for it.
Integer GCommandsRunning = 0;
// QPointer lets objects that were already freed, for example together with their parent, be
// skipped.
std::vector<QPointer<QObject>> GRetired;

void FreeLater(QObject* AObject) {
  if (GCommandsRunning > 0)
    GRetired.emplace_back(AObject);
  else
    AObject->deleteLater();
}

// Runs a command chosen in a menu.
void RunChosen(const std::function<void()>& ACommand) {
  // The counter is RAII, so it also drops if the command throws. Nested runs count 1, 2, back to
  // 1, then 0; only the step to 0 frees what was retired.
  struct TRunning {
    TRunning() { ++GCommandsRunning; }
    ~TRunning() {
      if (--GCommandsRunning > 0) return;
      std::vector<QPointer<QObject>> retired;
      retired.swap(GRetired);
      for (auto& obj : retired)
        if (obj) obj->deleteLater();
    }
  } running;
  ACommand();
}

}  // namespace

// The view is a QObject child of its target, so it goes when the target goes. It builds at once,
// and every later change of the source is scheduled.
TMenuView::TMenuView(TMenuItem& ASource, QMenu& ATarget) : QObject(&ATarget), FSource(&ASource), FTarget(&ATarget) {
  connect(&ASource, &TMenuItem::Changed, this, &TMenuView::Schedule);
  Rebuild();
}

TMenuView::TMenuView(TMenuItem& ASource, QMenuBar& ATarget)
    : QObject(&ATarget), FSource(&ASource), FTarget(&ATarget) {
  connect(&ASource, &TMenuItem::Changed, this, &TMenuView::Schedule);
  Rebuild();
}

TMenuView::~TMenuView() { ClearBuilt(); }

// Several changes within one turn of the event loop give a single rebuild. Because Rebuild clears
// FPending, an explicit Rebuild before the timer fires turns the timer into a no-op.
void TMenuView::Schedule() {
  if (FPending) return;
  FPending = true;
  QTimer::singleShot(0, this, [this] {
    if (FPending) Rebuild();
  });
}

// Clients are unlinked first so the actions stop driving QActions that are about to go. The target
// is emptied at once, even though the objects themselves may live on.
void TMenuView::ClearBuilt() {
  for (auto& [action, shown] : FLinked)
    if (action && shown) action->RemoveClient(shown);
  FLinked.clear();
  if (FTarget)
    for (QAction* a : FTarget->actions()) FTarget->removeAction(a);
  // A command chosen in one of these widgets may still be running: they go once it has returned.
  for (auto& obj : FBuilt)
    if (obj) FreeLater(obj);
  FBuilt.clear();
}

void TMenuView::Rebuild() {
  FPending = false;
  ClearBuilt();
  if (FSource && FTarget) Fill(*FTarget, *FSource);
}

// The radio groups are local to one menu level. Radio items with the same GroupIndex in different
// sub-menus therefore end up in separate groups.
void TMenuView::Fill(QWidget& AWidget, const TMenuItem& AParent) {
  std::map<Integer, QActionGroup*> groups;
  for (Integer i = 0; i < AParent.Count(); ++i) {
    TMenuItem* item = AParent.Items(i);
    QAction* action = nullptr;
    if (item->IsLine()) {
      action = new QAction(&AWidget);
      action->setSeparator(true);
    } else if (item->Count() > 0) {
      auto* sub = new QMenu(ToQ(item->Caption()), &AWidget);
      FBuilt.emplace_back(sub);
      Fill(*sub, *item);
      action = sub->menuAction();
    } else if (item->Action()) {
      action = new QAction(&AWidget);
      if (item->ShortCut()) action->setShortcut(QKeySequence(item->ShortCut()));
      FLinked.emplace_back(item->Action(), action);
      item->Action()->AddClient(std::make_shared<TMenuItemActionClient>(action));
      // The TAction is held through a QPointer, so an action freed before the item is chosen does
      // nothing.
      connect(action, &QAction::triggered, this, [run = QPointer<TAction>(item->Action())] {
        RunChosen([run] {
          if (run) run->Execute();
        });
      });
    } else {
      action = new QAction(ToQ(item->Caption()), &AWidget);
      if (item->ShortCut()) action->setShortcut(QKeySequence(item->ShortCut()));
      // Only radio items and checked items become checkable. An item that SetChecked turns on
      // later becomes checkable in the rebuild it causes.
      if (item->RadioItem() || item->Checked()) {
        action->setCheckable(true);
        action->setChecked(item->Checked());
      }
      if (item->RadioItem()) {
        QActionGroup*& group = groups[item->GroupIndex()];
        if (!group) {
          group = new QActionGroup(&AWidget);
          // ExclusiveOptional allows a group with no checked item, as the model may have none.
          group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
          FBuilt.emplace_back(group);
        }
        group->addAction(action);
      }
      // Both are guarded because Click may delete the item or cause the menu to be rebuilt before
      // the check mark is synced.
      QPointer<TMenuItem> model(item);
      QPointer<QAction> shown(action);
      connect(action, &QAction::triggered, this, [model, shown] {
        RunChosen([model, shown] {
          if (!model) return;
          model->Click();
          // The model owns the check mark: Qt's own toggle is undone unless the handler kept it.
          if (model && shown) shown->setChecked(model->Checked());
        });
      });
    }
    // Hint and enabled state of linked items come from the action's client; unlinked items take
    // them from the model.
    if (!action->isSeparator() && !item->Action()) {
      action->setStatusTip(ToQ(item->Hint()));
      action->setToolTip(ToQ(item->Hint()));
      action->setEnabled(item->Enabled());
    }
    if (!action->isSeparator()) {
      if (item->Default()) {
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
      }
      // Pictures come from the parent's list, indexed by each item's own ImageIndex.
      if (AParent.SubMenuImages() && item->ImageIndex() >= 0)
        action->setIcon(AParent.SubMenuImages()->Icon(item->ImageIndex()));
    }
    if (!item->Action()) action->setVisible(item->Visible());
    action->setObjectName(ToQ(item->Name()));
    // A sub-menu's action belongs to its QMenu, which is already in FBuilt, so only leaf actions
    // are recorded here.
    if (!item->Count()) FBuilt.emplace_back(action);
    AWidget.addAction(action);
  }
}

}  // namespace hv
