#pragma once
// Menus as a model: a tree of items that programs build, copy and change without any widget, and
// a view that shows one item's sub-items in a QMenu or a QMenuBar. Every shown item is a QAction
// of the view; one linked to an action is made that action's client, so it shows the action's
// caption, hint and state and runs the action when chosen. Radio items of one group index form
// one QActionGroup.

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/Action.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ShortCut.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace hv {

class TMenuItem;

using TMenuItemEvent = std::function<void(TMenuItem* Sender)>;

class TMenuItem : public QObject {
  Q_OBJECT

 public:
  TMenuItem();
  ~TMenuItem() override;

  String Name() const { return objectName().toStdU16String(); }
  void SetName(const String& AName) { setObjectName(QString::fromStdU16String(AName)); }
  // "-" makes the item a separator line; "&" marks the accelerator and "&&" stands for "&".
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& AValue);
  bool IsLine() const { return FCaption == u"-"; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& AValue);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  // Free for the program (the reopen menu keeps the list index here).
  Int64 Tag() const { return FTag; }
  void SetTag(Int64 AValue) { FTag = AValue; }
  TAction* Action() const { return FAction; }
  void SetAction(TAction* AValue);
  // The picture in the parent's SubMenuImages; -1 for none.
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer AValue);
  // The pictures of the sub-items.
  TImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TImageList* AValue);
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer AValue);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);
  // Shown in bold, the item a double click on the tray would run.
  bool Default() const { return FDefault; }
  void SetDefault(bool AValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);

  TMenuItemEvent OnClick;
  // Runs OnClick with this item as Sender.
  void Click();

  // --- Sub-items (owned) ---
  Integer Count() const { return Integer(FItems.size()); }
  TMenuItem* Items(Integer AIndex) const { return FItems.at(size_t(AIndex)); }
  TMenuItem* Parent() const { return FParent; }
  Integer IndexOf(const TMenuItem* AItem) const;
  // Takes ownership; an item that sits in another menu is taken out of it first.
  TMenuItem* Add(std::unique_ptr<TMenuItem> AItem);
  TMenuItem* Insert(Integer AIndex, std::unique_ptr<TMenuItem> AItem);
  // A new empty sub-item at the end.
  TMenuItem* AddNew();
  // Takes AItem out of this item's sub-items and hands it over.
  std::unique_ptr<TMenuItem> Remove(TMenuItem* AItem);
  void Delete(Integer AIndex);
  void Clear();
  // The sub-item named AName, searched through the whole tree below; nullptr when none.
  TMenuItem* Find(const String& AName) const;

 signals:
  // After any change of this item or of the tree below it (raised on every item up to the root).
  void Changed();

 private:
  void NotifyChanged();
  template <class T>
  void Set(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    NotifyChanged();
  }

  String FCaption;
  String FHint;
  TShortCut FShortCut = 0;
  Int64 FTag = 0;
  QPointer<TAction> FAction;
  Integer FImageIndex = -1;
  QPointer<TImageList> FSubMenuImages;
  Integer FGroupIndex = 0;
  bool FRadioItem = false;
  bool FChecked = false;
  bool FDefault = false;
  bool FEnabled = true;
  bool FVisible = true;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
};

// Shows the sub-items of a model item in a QMenu or a QMenuBar and keeps them up to date: a change
// of the model rebuilds the widgets from the event loop (never inside a click on one of them), and
// the widgets it replaces live until every command chosen in a menu has returned, since a dialog
// such a command opens runs the event loop while the menu's own handler is still running.
class TMenuView : public QObject {
  Q_OBJECT

 public:
  TMenuView(TMenuItem& ASource, QMenu& ATarget);
  TMenuView(TMenuItem& ASource, QMenuBar& ATarget);
  ~TMenuView() override;

  // Builds the widgets now.
  void Rebuild();
  // Whether a rebuild waits for the event loop.
  bool RebuildPending() const { return FPending; }

 private:
  void Schedule();
  void Fill(QWidget& AWidget, const TMenuItem& AParent);
  void ClearBuilt();

  QPointer<TMenuItem> FSource;
  QPointer<QWidget> FTarget;
  std::vector<QPointer<QObject>> FBuilt;  // actions, sub-menus and groups made here
  std::vector<std::pair<QPointer<TAction>, QPointer<QAction>>> FLinked;
  bool FPending = false;
};

}  // namespace hv
