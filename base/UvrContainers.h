#pragma once
// The library's containers: a list of fixed-size records in one memory block, collections whose
// items are found by a text identifier, and string interning built on the record list.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <memory>

namespace hv {

// A growable array of records of `ItemSize` bytes each, side by side in one block. Records are
// copied in and out as raw bytes; the list looks inside them only through `Compare_Item`, which
// descendants override, and frees nothing they refer to unless a descendant's `Delete` does.
//
// Destructors cannot dispatch to a descendant, so a descendant whose `Delete` releases what its
// records refer to must call `Clear` in its own destructor.
class TvrListVirtual : public TObject {
 public:
  // Raises EvrParamOutOfValidRangeError for a record size below 1.
  explicit TvrListVirtual(Integer AItemSize);
  TvrListVirtual(const TvrListVirtual&) = delete;
  TvrListVirtual& operator=(const TvrListVirtual&) = delete;
  ~TvrListVirtual() override;

  Integer ItemSize() const { return FItemSize; }
  Integer Capacity() const { return FCapacity; }
  Integer Count() const { return FCount; }
  // A larger count adds zero-filled records; a smaller one calls `Delete` for every record from
  // the last down to `Value`.
  void SetCount(Integer Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool Sorted() const { return FSorted; }
  // Setting True sorts the list at once, also when it was sorted already.
  void SetSorted(bool Value);

  // Count 0 (through `SetCount`), then the block is released.
  void Clear();
  // Resizes the block, keeping the records. A value below `Count` is reported and taken as `Count`.
  void SetCapacity(Integer NewCapacity);
  // The same, for a caller that wants the block to be exactly `NewCapacity` records from now on.
  void SetCapacityFinal(Integer NewCapacity);

  // Adds room: +4 while the capacity is at most 8, +16 up to 64, then a quarter more.
  virtual void Grow();
  // Removes record `Index` by moving the following ones down; its bytes are not finalised.
  virtual void Delete(Integer Index);
  // Copies `ItemSize` bytes from `ValuePtr` into place `Index` (0 .. Count).
  void Insert(Integer Index, const void* ValuePtr);
  // Sorted: inserts at the sorted place, following `Duplicates` when an equal record exists
  // (dupError raises EvrParamOutOfValidRangeError); unsorted: appends. Returns the record's index.
  Integer Add(const void* ValuePtr);
  // Index of the record that `AItemPtr` points into.
  Integer GetIdxByValPtr(const void* AItemPtr) const;

  void Sort();
  // Quicksort of records L .. R (not stable).
  void QuickSort_Internal(Integer L, Integer R);

  // Linear scan: the first record equal to `ASearchPtr`, -1 when none.
  Integer IndexOf_Item(const void* ASearchPtr);
  // Binary search of a sorted list. True when an equal record was met, `Index` then being its
  // place; otherwise `Index` is where the record would be inserted.
  bool Find_Item(const void* ASearchPtr, Integer& Index);
  // `Find_Item` on a sorted list, `IndexOf_Item` otherwise; -1 when not found.
  Integer SmartSearch_Item(const void* ASearchPtr);

  // Below 0, 0 or above 0 as the record at `ItemPtr` sorts before, with or after `ComparePtr`.
  // The base compares the two addresses.
  virtual Integer Compare_Item(const void* ItemPtr, const void* ComparePtr);

 protected:
  // The record at `Index`; nullptr outside 0 .. Count-1.
  void* Get(Integer Index) const;

 private:
  std::byte* At(Integer Index) const { return FMemoryPtr + ptrdiff_t(Index) * FItemSize; }
  void Reallocate(Integer NewCapacity);
  void QuickSortRange(Integer L, Integer R, std::byte* Pivot, std::byte* Swap);

  Integer FItemSize;
  std::byte* FMemoryPtr = nullptr;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  Integer FCapacity = 0;
  Integer FCount = 0;
};

// Integer arrays used as slot buffers: entries below 0 are free slots.

// Stores `AValue` in the slot after the last used one, growing the array by the record list's
// growth rule when needed (new slots are free). A negative value is reported and not stored.
void AddToDynIntArrBuffer(TvrDynIntegerArray& A, Integer AValue);
// Drops the free slots after the last used one.
void RemoveTrailingFreeInDynIntArr(TvrDynIntegerArray& A);

// An item of a `TvrCollection`: a text identifier and a data pointer that the item never frees.
class TvrCollectionItemEx : public TCollectionItem {
 public:
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  const String& NameID() const { return FNameID; }
  void SetNameID(const String& Value) { FNameID = Value; }

  // From another TvrCollectionItemEx copies `Data` and `NameID`; descendants call this first and
  // then copy their own properties.
  void Assign(const TObject* Source) override;

 private:
  void* FData = nullptr;
  String FNameID;
};

// A collection of `TvrCollectionItemEx` with an update event and lookup by `NameID`.
class TvrCollection : public TCollection {
 public:
  using TCollection::TCollection;

  void SetOwner(TObject* AOwner) { FOwner = AOwner; }
  TObject* GetOwner() const override { return FOwner; }

  // Called with the changed item, or nullptr when the whole collection changed; with the
  // collection itself after items were added, extracted or deleted.
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent Value) { FOnUpdate = std::move(Value); }

  // The first item whose `NameID` equals `ANameID`, both trimmed and lower-cased; nullptr when none.
  TvrCollectionItemEx* GetItemByNameID(const String& ANameID) const;
  // Exchanges the positions of two items; nothing for equal or invalid indices.
  void SwapItemsIdx(Integer AIdx1, Integer AIdx2);

 protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
  void Update(TCollectionItem* Item) override;

 private:
  TObject* FOwner = nullptr;
  TNotifyEvent FOnUpdate;
};

// --- string interning ---
//
// Texts such as web addresses are cut into fragments after their separators ("#", "&", "/", ":",
// "?", backslash, each with a directly following run of "/", ":" and backslash); each distinct fragment is
// stored once and a text becomes the array of its fragment indices. Interning and reading may run
// on several threads; `Clear` and `AssignMoveDataStorage` may not run alongside anything else.

class TvrMultiReadExclusiveWrite_CounterLock;
class TvrSharedStringsOptmizer_Core;

// One fragment: its byte length (two per UTF-16 unit) and its units in a block owned by the core.
struct TvrSharedStringsOptmizer_ItemDetails {
  Integer BytesLen = 0;
  Char* BytesPtr = nullptr;  // nullptr only for an empty fragment
};
using PvrSharedStringsOptmizer_ItemDetails = TvrSharedStringsOptmizer_ItemDetails*;

// The fragments in order of first appearance; a fragment's place is its index.
class TvrSharedStringsOptmizer_ListDetails : public TvrListVirtual {
 public:
  explicit TvrSharedStringsOptmizer_ListDetails(TvrSharedStringsOptmizer_Core* ACore);
  ~TvrSharedStringsOptmizer_ListDetails() override;

  // Fragment content order: no record first, then no block, then the bytes as unsigned bytes in
  // memory order, a shorter fragment before a longer one with the same start.
  Integer Compare_Item(const void* ItemPtr, const void* ComparePtr) override;
  // Releases the fragment's block.
  void Delete(Integer Index) override;
  // The fragment at `Index`; nullptr outside the list.
  const TvrSharedStringsOptmizer_ItemDetails* Details(Integer Index) const;

  TvrSharedStringsOptmizer_Core* CoreRef;
};

// Fragment indices sorted by fragment content, for finding a fragment.
class TvrSharedStringsOptmizer_ListLookup : public TvrListVirtual {
 public:
  explicit TvrSharedStringsOptmizer_ListLookup(TvrSharedStringsOptmizer_Core* ACore);

  // Compares the fragments that two index records name.
  Integer Compare_Item(const void* ItemPtr, const void* ComparePtr) override;
  // Binary search for a fragment equal to `ADetailsPtr`: true with `Index` set to its fragment
  // index, else false with `Index` set to the insert place.
  bool FindDetailsIdx(const TvrSharedStringsOptmizer_ItemDetails* ADetailsPtr, Integer& Index);

  TvrSharedStringsOptmizer_Core* CoreRef;
};

class TvrSharedStringsOptmizer_Core : public TObject {
 public:
  TvrSharedStringsOptmizer_Core();
  TvrSharedStringsOptmizer_Core(const TvrSharedStringsOptmizer_Core&) = delete;
  TvrSharedStringsOptmizer_Core& operator=(const TvrSharedStringsOptmizer_Core&) = delete;
  ~TvrSharedStringsOptmizer_Core() override;

  // The text of array positions AFromIdx .. AToIdx (clamped to the array); free slots and
  // unknown indices give nothing.
  String GetAsStr(const TvrDynIntegerArray& AIndicesDetails) const;
  String GetAsStrFromIdx(const TvrDynIntegerArray& AIndicesDetails, Integer AFromIdx) const;
  String GetAsStrToIdx(const TvrDynIntegerArray& AIndicesDetails, Integer AToIdx) const;
  String GetAsStrFromIdxToIdx(const TvrDynIntegerArray& AIndicesDetails, Integer AFromIdx,
                              Integer AToIdx) const;
  // Cuts `AStr` into fragments, interns each and appends their indices after the last used slot
  // of `AIndicesDetails`. An empty text changes nothing.
  void GetAsIndices(StringView AStr, TvrDynIntegerArray& AIndicesDetails);

  // Releases every fragment; index arrays made before become meaningless.
  void Clear(bool AResetCapacity);
  // Hands every fragment to `ADest`, which should hold none; this core is left empty.
  void AssignMoveDataStorage(TvrSharedStringsOptmizer_Core& ADest);

  // Number of stored fragments.
  Integer FragmentCount() const;

 private:
  friend class TvrSharedStringsOptmizer_ListLookup;
  void CreateLists();
  void InternFragment(StringView AText, TvrDynIntegerArray& AIndicesDetails);
  void SplitAndIntern(StringView AStr, TvrDynIntegerArray& AIndicesDetails);

  std::unique_ptr<TvrSharedStringsOptmizer_ListLookup> FListLookup;
  std::unique_ptr<TvrSharedStringsOptmizer_ListDetails> FListDetails;
  std::unique_ptr<TvrMultiReadExclusiveWrite_CounterLock> FLockLookup;
  std::unique_ptr<TvrMultiReadExclusiveWrite_CounterLock> FLockDetails;
};

}  // namespace hv
