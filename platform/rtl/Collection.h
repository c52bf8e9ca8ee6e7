#pragma once
// An owned, ordered collection of items of one kind, with change notifications.
//
// The collection owns its items. Each item knows its collection and its position; moving an item
// (`SetIndex`) or changing the set notifies the collection through `Notify` and `Update`, which
// descendants override to react. `BeginUpdate`/`EndUpdate` hold the `Update` calls back and send
// one for the whole collection at the end.

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace hv {

// A plain event with its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TCollection;

class TCollectionItem : public TObject {
 public:
  TCollectionItem() = default;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;
  ~TCollectionItem() override = default;

  TCollection* Collection() const { return FCollection; }
  // Position inside the collection; -1 when the item belongs to none.
  Integer Index() const;
  // Moves the item to position `Value` (the others shift) and tells the collection that every
  // item may have changed. Raises EListError when `Value` lies outside the collection.
  void SetIndex(Integer Value);
  // A number unique inside the collection, given when the item was added.
  Integer ID() const { return FID; }

  // Copies the properties of `Source`. The base accepts no source and raises EConvertError;
  // descendants copy what they know and pass anything else on.
  virtual void Assign(const TObject* Source);

 protected:
  // Tells the collection that this item (or, with `AllItems`, the whole collection) changed.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
};

enum class TCollectionNotification : uint8_t { cnAdded, cnExtracting, cnDeleting };

using TCollectionItemFactory = std::function<std::unique_ptr<TCollectionItem>()>;

class TCollection : public TObject {
 public:
  // `ItemFactory` makes the items that `Add` and `Insert` put into the collection.
  explicit TCollection(TCollectionItemFactory ItemFactory);
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;
  // Frees the items without notifications: descendants are gone by then.
  ~TCollection() override;

  template <class T>
  static TCollectionItemFactory FactoryOf() {
    return [] { return std::make_unique<T>(); };
  }

  Integer Count() const { return Integer(FItems.size()); }
  // Raises EListError for an index outside 0 .. Count-1.
  TCollectionItem* GetItem(Integer Index) const;
  // Assigns `Value` to the item at `Index`.
  void SetItem(Integer Index, const TCollectionItem* Value);

  TCollectionItem* Add();
  // Adds an item and moves it to `Index` (0 .. Count).
  TCollectionItem* Insert(Integer Index);
  void Delete(Integer Index);
  void Clear();
  // The item with this ID, nullptr when none.
  TCollectionItem* FindItemID(Integer ID) const;

  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  // From another collection: the items are replaced by copies made through each new item's
  // `Assign`. Any other source raises EConvertError.
  virtual void Assign(const TObject* Source);

  // The object this collection belongs to (for streaming and naming); nullptr by default.
  virtual TObject* GetOwner() const { return nullptr; }

 protected:
  // An item was added, is about to leave the collection, or is about to be deleted.
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  // `Item` changed; nullptr when the whole collection did. Not called inside an update bracket.
  virtual void Update(TCollectionItem* Item) {}
  // Sends `Update(nullptr)` unless an update bracket is open.
  void Changed();

 private:
  friend class TCollectionItem;
  Integer IndexOfItem(const TCollectionItem* Item) const;
  void MoveItem(Integer CurIndex, Integer NewIndex);
  void ItemChanged(TCollectionItem* Item);
  std::unique_ptr<TCollectionItem> RemoveAt(Integer Index);

  TCollectionItemFactory FItemFactory;
  std::vector<std::unique_ptr<TCollectionItem>> FItems;
  Integer FNextID = 0;
  Integer FUpdateCount = 0;
};

}  // namespace hv
