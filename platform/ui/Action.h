#pragma once
// Commands as actions: one TAction holds a command's caption, hint, shortcut, image, enabled, visible and
// checked state and its execute handler; the controls and menu items that show the command are
// its clients and follow its state. A state reaches a client only when the client shows
// something else, so an idle pass that sets the same state again touches no widget.
//
// The clients can be taken away from an action (they keep working but stop following it) and
// given back later, and pushing can be suspended: while the counter is above 0 the action only
// records its state, and the last resume pushes the final state once.

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/ShortCut.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QWidget;

namespace hv {

class TAction;

// One control or menu item that shows an action.
class TActionClient {
 public:
  virtual ~TActionClient() = default;

  // The widget or menu item; nullptr once it is gone (such a client is skipped).
  virtual QObject* Target() const = 0;
  virtual bool IsMenuItem() const = 0;

  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool AValue) = 0;
  virtual bool GetVisible() const = 0;
  virtual void SetVisible(bool AValue) = 0;
  // Clients that cannot show a check mark answer false and ignore writes.
  virtual bool GetChecked() const = 0;
  virtual void SetChecked(bool AValue) = 0;
  virtual String GetCaption() const = 0;
  virtual void SetCaption(const String& AValue) = 0;
  virtual String GetHint() const = 0;
  virtual void SetHint(const String& AValue) = 0;
  // Only menu items show a shortcut; other clients answer 0 and ignore writes.
  virtual TShortCut GetShortCut() const { return 0; }
  virtual void SetShortCut(TShortCut) {}
};

using TActionClientRef = std::shared_ptr<TActionClient>;
using TActionClientList = std::vector<TActionClientRef>;

// A plain control: enabled and visible ("visible" is the control's own flag, not whether its
// parent is shown); buttons also show the caption, the hint as tool tip and, when checkable, the
// check state.
class TWidgetActionClient : public TActionClient {
 public:
  explicit TWidgetActionClient(QWidget* AWidget);

  QObject* Target() const override;
  bool IsMenuItem() const override { return false; }
  bool GetEnabled() const override;
  void SetEnabled(bool AValue) override;
  bool GetVisible() const override;
  void SetVisible(bool AValue) override;
  bool GetChecked() const override;
  void SetChecked(bool AValue) override;
  String GetCaption() const override;
  void SetCaption(const String& AValue) override;
  String GetHint() const override;
  void SetHint(const String& AValue) override;

 private:
  QPointer<QWidget> FWidget;
  QAbstractButton* Button() const;
};

// A menu or tool-bar item (a Qt action placed in a menu).
class TMenuItemActionClient : public TActionClient {
 public:
  explicit TMenuItemActionClient(QAction* AItem);

  QObject* Target() const override;
  bool IsMenuItem() const override { return true; }
  bool GetEnabled() const override;
  void SetEnabled(bool AValue) override;
  bool GetVisible() const override;
  void SetVisible(bool AValue) override;
  bool GetChecked() const override;
  void SetChecked(bool AValue) override;
  String GetCaption() const override;
  void SetCaption(const String& AValue) override;
  String GetHint() const override;
  void SetHint(const String& AValue) override;
  TShortCut GetShortCut() const override;
  void SetShortCut(TShortCut AValue) override;

 private:
  QPointer<QAction> FItem;
};

class TAction : public QObject {
  Q_OBJECT

 public:
  explicit TAction(const String& AName = String(), QObject* AParent = nullptr);
  ~TAction() override;

  const String& Name() const { return FName; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& AValue);
  const String& Hint() const { return FHint; }
  void SetHint(const String& AValue);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  // Index into the image list of the menus and tool bars; -1: none. Not pushed to clients.
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer AValue) { FImageIndex = AValue; }

  // Runs OnExecute when the action is enabled and the handler assigned; answers whether it ran.
  bool Execute();
  std::function<void(TAction& ASender)> OnExecute;

  // Makes a control or menu item a client: it shows the action's state at once and, when it is
  // pressed or chosen, executes the action (also while it is taken away from the action).
  TActionClientRef LinkWidget(QWidget* AWidget);
  // The same with a client of the widget's own kind (one that shows the state its own way).
  TActionClientRef LinkWidget(QWidget* AWidget, const TActionClientRef& AClient);
  TActionClientRef LinkMenuItem(QAction* AItem);
  // Adds a client of another kind; it takes the action's state at once.
  void AddClient(const TActionClientRef& AClient);
  // Drops every client that shows `ATarget`.
  void RemoveClient(const QObject* ATarget);

  // The clients that follow the action.
  const TActionClientList& Clients() const { return FClients; }
  // Takes the clients away: they keep what they show until they are given back.
  void ClearClients() { FClients.clear(); }
  // Makes `AClients` the client list; each shows the action's current state (pushed only where
  // it differs).
  void SetClients(const TActionClientList& AClients);

  // While suspended, changes are only recorded; the resume that brings the counter back to 0
  // pushes the final state once. Unbalanced resumes are ignored.
  void SuspendClients() { ++FSuspendCount; }
  void ResumeClients();
  bool ClientsSuspended() const { return FSuspendCount > 0; }

 private:
  void PushTo(TActionClient& AClient) const;
  void PushAll();
  void Changed();
  // Stores a changed property and pushes it; an unchanged one pushes nothing.
  template <class T>
  void Assign(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }

  String FName;
  String FCaption;
  String FHint;
  Integer FImageIndex = -1;
  TShortCut FShortCut = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  Integer FSuspendCount = 0;
  TActionClientList FClients;
};

// The actions of one window, in their order; the list owns them.
class TActionList : public QObject {
  Q_OBJECT

 public:
  explicit TActionList(QObject* AParent = nullptr);
  ~TActionList() override;

  TAction* Add(const String& AName);
  Integer Count() const { return Integer(FActions.size()); }
  TAction* Actions(Integer AIndex) const;  // nullptr outside 0 .. Count - 1
  TAction* Find(const String& AName) const;

  void SuspendClients();
  void ResumeClients();

 private:
  std::vector<TAction*> FActions;
};

}  // namespace hv
