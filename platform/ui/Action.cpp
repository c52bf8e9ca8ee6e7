/*
 * Client adapters map an action's state onto a QWidget (buttons also take the caption, tool tip
 * and check state) or onto a QAction menu item. Both hold QPointers, so a destroyed target reads
 * as null. TAction setters go through Assign, then Changed, then PushAll. PushAll drops dead
 * clients and has PushTo write only the properties that differ. Linking connects clicked or
 * triggered to Execute. TActionList owns its actions through the Qt parent and forwards suspend
 * and resume to each one.
 */
#include "platform/ui/Action.h"

#include "platform/ui/QtText.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <algorithm>

namespace hv {

// ---- TWidgetActionClient ----

TWidgetActionClient::TWidgetActionClient(QWidget* AWidget) : FWidget(AWidget) {}

QObject* TWidgetActionClient::Target() const { return FWidget.data(); }
QAbstractButton* TWidgetActionClient::Button() const {
  return qobject_cast<QAbstractButton*>(FWidget.data());
}

// A gone widget reads as disabled and hidden, and writes to it are ignored.
bool TWidgetActionClient::GetEnabled() const { return FWidget && FWidget->isEnabled(); }
void TWidgetActionClient::SetEnabled(bool AValue) {
  if (FWidget) FWidget->setEnabled(AValue);
}
// isHidden is the widget's own flag, so a shown child of a hidden parent still reads visible.
bool TWidgetActionClient::GetVisible() const { return FWidget && !FWidget->isHidden(); }
void TWidgetActionClient::SetVisible(bool AValue) {
  if (FWidget) FWidget->setVisible(AValue);
}
// Non-button widgets and non-checkable buttons read false and ignore writes.
bool TWidgetActionClient::GetChecked() const {
  QAbstractButton* b = Button();
  return b && b->isCheckable() && b->isChecked();
}
void TWidgetActionClient::SetChecked(bool AValue) {
  QAbstractButton* b = Button();
  if (b && b->isCheckable()) b->setChecked(AValue);
}
String TWidgetActionClient::GetCaption() const {
  QAbstractButton* b = Button();
  return b ? FromQ(b->text()) : String();
}
void TWidgetActionClient::SetCaption(const String& AValue) {
  if (QAbstractButton* b = Button()) b->setText(ToQ(AValue));
}
String TWidgetActionClient::GetHint() const { return FWidget ? FromQ(FWidget->toolTip()) : String(); }
void TWidgetActionClient::SetHint(const String& AValue) {
  if (FWidget) FWidget->setToolTip(ToQ(AValue));
}

// ---- TMenuItemActionClient ----

TMenuItemActionClient::TMenuItemActionClient(QAction* AItem) : FItem(AItem) {}

QObject* TMenuItemActionClient::Target() const { return FItem.data(); }
bool TMenuItemActionClient::GetEnabled() const { return FItem && FItem->isEnabled(); }
void TMenuItemActionClient::SetEnabled(bool AValue) {
  if (FItem) FItem->setEnabled(AValue);
}
bool TMenuItemActionClient::GetVisible() const { return FItem && FItem->isVisible(); }
void TMenuItemActionClient::SetVisible(bool AValue) {
  if (FItem) FItem->setVisible(AValue);
}
bool TMenuItemActionClient::GetChecked() const { return FItem && FItem->isCheckable() && FItem->isChecked(); }
void TMenuItemActionClient::SetChecked(bool AValue) {
  if (!FItem) return;
  // A menu item shows a check mark only when it is checkable; an action that is checked once
  // makes its items checkable.
  if (AValue && !FItem->isCheckable()) FItem->setCheckable(true);
  if (FItem->isCheckable()) FItem->setChecked(AValue);
}
String TMenuItemActionClient::GetCaption() const { return FItem ? FromQ(FItem->text()) : String(); }
void TMenuItemActionClient::SetCaption(const String& AValue) {
  if (FItem) FItem->setText(ToQ(AValue));
}
String TMenuItemActionClient::GetHint() const { return FItem ? FromQ(FItem->statusTip()) : String(); }
void TMenuItemActionClient::SetHint(const String& AValue) {
  // The hint goes to both the status tip and the tool tip. GetHint reads the status tip only, so
  // PushTo compares against that one.
  if (!FItem) return;
  FItem->setStatusTip(ToQ(AValue));
  FItem->setToolTip(ToQ(AValue));
}

TShortCut TMenuItemActionClient::GetShortCut() const {
  // Only the first key of a multi-key sequence is reported, as key plus modifiers. 0 means no
  // shortcut, and setting 0 clears it.
  return FItem && !FItem->shortcut().isEmpty() ? FItem->shortcut()[0].toCombined() : 0;
}
void TMenuItemActionClient::SetShortCut(TShortCut AValue) {
  if (FItem) FItem->setShortcut(AValue ? QKeySequence(AValue) : QKeySequence());
}

// ---- TAction ----

TAction::TAction(const String& AName, QObject* AParent) : QObject(AParent), FName(AName) {
  setObjectName(ToQ(AName));
}

TAction::~TAction() = default;

// Every setter uses Assign, so setting an equal value pushes nothing.
void TAction::SetEnabled(bool AValue) { Assign(FEnabled, AValue); }

void TAction::SetVisible(bool AValue) { Assign(FVisible, AValue); }

void TAction::SetChecked(bool AValue) { Assign(FChecked, AValue); }

void TAction::SetCaption(const String& AValue) { Assign(FCaption, AValue); }

void TAction::SetHint(const String& AValue) { Assign(FHint, AValue); }

void TAction::SetShortCut(TShortCut AValue) { Assign(FShortCut, AValue); }

bool TAction::Execute() {
  // A disabled action or a missing handler returns false. Clicks from linked controls also come
  // through here.
  if (!FEnabled || !OnExecute) return false;
  OnExecute(*this);
  return true;
}

TActionClientRef TAction::LinkWidget(QWidget* AWidget) {
  return LinkWidget(AWidget, std::make_shared<TWidgetActionClient>(AWidget));
}

TActionClientRef TAction::LinkWidget(QWidget* AWidget, const TActionClientRef& AClient) {
  // Only buttons get a connection; other widgets just follow the state. The connection lives as
  // long as the button and the action, so RemoveClient and ClearClients do not cut it.
  if (auto* button = qobject_cast<QAbstractButton*>(AWidget))
    connect(button, &QAbstractButton::clicked, this, [this] { Execute(); });
  AddClient(AClient);
  return AClient;
}

TActionClientRef TAction::LinkMenuItem(QAction* AItem) {
  auto client = std::make_shared<TMenuItemActionClient>(AItem);
  connect(AItem, &QAction::triggered, this, [this] { Execute(); });
  AddClient(client);
  return client;
}

void TAction::AddClient(const TActionClientRef& AClient) {
  // A null client is ignored. While suspended, the new client stays untouched until the last
  // resume.
  if (!AClient) return;
  FClients.push_back(AClient);
  if (!ClientsSuspended()) PushTo(*AClient);
}

void TAction::RemoveClient(const QObject* ATarget) {
  // A gone target reports nullptr, so passing nullptr drops every dead client.
  std::erase_if(FClients, [ATarget](const TActionClientRef& c) { return c->Target() == ATarget; });
}

void TAction::SetClients(const TActionClientList& AClients) {
  FClients = AClients;
  if (!ClientsSuspended()) PushAll();
}

void TAction::ResumeClients() {
  // Example: two suspends, SetCaption, one resume: nothing is pushed. The second resume pushes the
  // caption.
  if (FSuspendCount == 0) return;
  if (--FSuspendCount == 0) PushAll();
}

void TAction::PushTo(TActionClient& AClient) const {
  // Each property is read back first, so a widget already showing the value gets no setter call.
  if (!AClient.Target()) return;
  if (AClient.GetCaption() != FCaption) AClient.SetCaption(FCaption);
  if (AClient.GetHint() != FHint) AClient.SetHint(FHint);
  if (AClient.GetShortCut() != FShortCut) AClient.SetShortCut(FShortCut);
  if (AClient.GetChecked() != FChecked) AClient.SetChecked(FChecked);
  if (AClient.GetEnabled() != FEnabled) AClient.SetEnabled(FEnabled);
  if (AClient.GetVisible() != FVisible) AClient.SetVisible(FVisible);
}

void TAction::PushAll() {
  // Clients whose widget is gone are dropped on the way.
  std::erase_if(FClients, [](const TActionClientRef& c) { return !c || !c->Target(); });
  for (const TActionClientRef& c : FClients) PushTo(*c);
}

void TAction::Changed() {
  // Assign has already stored the field, so a suspended change is kept and the later PushAll sends
  // the final value.
  if (!ClientsSuspended()) PushAll();
}

// ---- TActionList ----

TActionList::TActionList(QObject* AParent) : QObject(AParent) {}

TActionList::~TActionList() = default;

TAction* TActionList::Add(const String& AName) {
  // The list is the Qt parent and deletes the action with itself; FActions only keeps the order.
  auto* action = new TAction(AName, this);
  FActions.push_back(action);
  return action;
}

TAction* TActionList::Actions(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FActions[size_t(AIndex)];
}

TAction* TActionList::Find(const String& AName) const {
  // Names are not checked for uniqueness, so the earliest action with the name wins.
  auto it = std::find_if(FActions.begin(), FActions.end(), [&](TAction* a) { return a->Name() == AName; });
  return it == FActions.end() ? nullptr : *it;
}

void TActionList::SuspendClients() {
  // Each action keeps its own counter, so list-wide calls must be balanced just like per-action
  // ones.
  for (TAction* a : FActions) a->SuspendClients();
}

void TActionList::ResumeClients() {
  for (TAction* a : FActions) a->ResumeClients();
}

}  // namespace hv
