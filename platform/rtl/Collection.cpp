/*
 * Keeps an ordered, owned list of items made by a factory. Each item knows its collection and
 * carries an ID that rises with every Add and is never reused. Additions, removals and moves
 * report through Notify and Changed, which calls Update unless BeginUpdate calls are still open.
 * Removal notifications come before the removal and may reorder the list, so the leaving item is
 * looked up again by pointer.
 */
#include "platform/rtl/Collection.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <typeinfo>

namespace hv {

namespace {

// The class name without its namespace, for error messages.
String ClassNameOf(const TObject* Obj) {
  if (Obj == nullptr) return u"nil";
  const char* mangled = typeid(*Obj).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : mangled;
  std::free(demangled);
  // "hv::TCollection" becomes "TCollection"; a failed demangle keeps the raw name.
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return AsciiToString(name);
}

[[noreturn]] void RaiseCannotAssign(const TObject* Source, const TObject* Dest) {
  throw EConvertError(u"Cannot assign a " + ClassNameOf(Source) + u" to a " + ClassNameOf(Dest));
}

[[noreturn]] void RaiseIndexError(Integer Index) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, Index);
  throw EListError(u"List index out of bounds (" + AsciiToString(std::string_view(buf, res.ptr - buf)) +
                   u")");
}

}  // namespace

// --- TCollectionItem ---

Integer TCollectionItem::Index() const { return FCollection ? FCollection->IndexOfItem(this) : -1; }

void TCollectionItem::SetIndex(Integer Value) {
  const Integer cur = Index();
  // An item outside any collection, or one already in place, sends no notice; a real move reports
  // the whole collection because other positions shift too.
  if (cur < 0 || cur == Value) return;
  FCollection->MoveItem(cur, Value);
  Changed(true);
}

void TCollectionItem::Assign(const TObject* Source) { RaiseCannotAssign(Source, this); }

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection != nullptr && FCollection->FUpdateCount == 0)
    FCollection->ItemChanged(AllItems ? nullptr : this);
}

// --- TCollection ---

TCollection::TCollection(TCollectionItemFactory ItemFactory) : FItemFactory(std::move(ItemFactory)) {}

TCollection::~TCollection() {
  // Cleared before the vector destroys the items, so their Index is -1 and Changed does nothing.
  for (auto& item : FItems) item->FCollection = nullptr;
}

TCollectionItem* TCollection::GetItem(Integer Index) const {
  if (Index < 0 || Index >= Count()) RaiseIndexError(Index);
  return FItems[size_t(Index)].get();
}

void TCollection::SetItem(Integer Index, const TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() {
  std::unique_ptr<TCollectionItem> item = FItemFactory();
  TCollectionItem* raw = item.get();
  raw->FCollection = this;
  // FNextID only grows, so FindItemID never mixes up a deleted item with a new one.
  raw->FID = FNextID++;
  FItems.push_back(std::move(item));
  Notify(raw, TCollectionNotification::cnAdded);
  Changed();
  return raw;
}

TCollectionItem* TCollection::Insert(Integer Index) {
  // Checked before Add: with 3 items, Insert(1) adds at index 3 and moves it to 1, while Insert(3)
  // leaves it in place. Add and the move each send their own notice.
  if (Index < 0 || Index > Count()) RaiseIndexError(Index);
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

std::unique_ptr<TCollectionItem> TCollection::RemoveAt(Integer Index) {
  // Index must be valid here, because callers pass one; the returned item is detached, and it is
  // nullptr when a handler already removed it.
  TCollectionItem* leaving = FItems[size_t(Index)].get();
  Notify(leaving, TCollectionNotification::cnExtracting);
  // As in Delete: the handler may have moved items (or removed this one already).
  const Integer at = IndexOfItem(leaving);
  if (at < 0) return nullptr;
  std::unique_ptr<TCollectionItem> item = std::move(FItems[size_t(at)]);
  FItems.erase(FItems.begin() + at);
  item->FCollection = nullptr;
  Changed();
  return item;
}

void TCollection::Delete(Integer Index) {
  TCollectionItem* item = GetItem(Index);
  Notify(item, TCollectionNotification::cnDeleting);
  // A notification handler may have moved items; delete the one it was told about.
  const Integer at = IndexOfItem(item);
  // The returned pointer is dropped, which destroys the item.
  if (at >= 0) RemoveAt(at);
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  // Removing from the end avoids shifting the rest; the update bracket turns all removals into a
  // single Update at the end and stays balanced when a handler throws.
  try {
    while (!FItems.empty()) RemoveAt(Count() - 1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (const auto& item : FItems)
    if (item->FID == ID) return item.get();
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  // Never drops below zero, so an extra EndUpdate only triggers Changed.
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Assign(const TObject* Source) {
  const auto* other = dynamic_cast<const TCollection*>(Source);
  if (other == nullptr) RaiseCannotAssign(Source, this);
  // Without this, Clear would empty the source before copying it.
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    for (const auto& item : other->FItems) Add()->Assign(item.get());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

Integer TCollection::IndexOfItem(const TCollectionItem* Item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Item) return Integer(i);
  return -1;
}

void TCollection::MoveItem(Integer CurIndex, Integer NewIndex) {
  if (NewIndex < 0 || NewIndex >= Count()) RaiseIndexError(NewIndex);
  auto first = FItems.begin();
  // Example with [A,B,C,D]: moving 1 to 3 gives [A,C,D,B], and moving 3 to 1 gives [A,D,B,C].
  if (CurIndex < NewIndex)
    std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
  else
    std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
}

void TCollection::ItemChanged(TCollectionItem* Item) { Update(Item); }

}  // namespace hv
