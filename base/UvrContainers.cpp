/*
 * Implements a record list that stores raw bytes and reaches their meaning only through the
 * virtual Compare_Item and Delete, the slot-buffer helpers, the collection extensions, and a
 * string interner built from two such lists. The interner keeps fragments in a details list in
 * order of arrival, so a fragment's index is its place there, and a lookup list of those indices
 * kept sorted by fragment content. InternFragment searches under read locks on both lists. On a
 * miss it appends the fragment under the details write lock, then sorts its index into the lookup
 * list under the lookup write lock. Wherever both locks are held, the lookup lock is taken first.
 */
#include "base/UvrContainers.h"

#include "base/CvrThread.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <utility>

namespace hv {

namespace {

// The growth rule shared by the record list and the slot buffers.
Integer GrowDelta(Integer ACapacity) {
  // Worked growth: capacity 0 becomes 4, 8 becomes 12, 12 becomes 28, 64 becomes 80, and 80
  // becomes 100.
  if (ACapacity <= 8) return 4;
  if (ACapacity <= 64) return 16;
  return ACapacity / 4;
}

}  // namespace

// --- TvrListVirtual ---

TvrListVirtual::TvrListVirtual(Integer AItemSize) : FItemSize(AItemSize) {
  // A size of at least 1 also keeps the divisions by FItemSize in Reallocate and GetIdxByValPtr
  // defined.
  if (AItemSize < 1) RaiseErrorClassWithMsg(EvrParamOutOfValidRangeError::StaticClass(), u"");
}

TvrListVirtual::~TvrListVirtual() {
  // A descendant's Delete cannot run here any more; descendants clear in their own destructors.
  FCount = 0;
  std::free(FMemoryPtr);
}

// Zero capacity frees the block instead of asking realloc for zero bytes. Otherwise realloc keeps
// the existing bytes up to the smaller size.
void TvrListVirtual::Reallocate(Integer NewCapacity) {
  if (NewCapacity == 0) {
    std::free(FMemoryPtr);
    FMemoryPtr = nullptr;
    FCapacity = 0;
    return;
  }
  const size_t bytes = size_t(NewCapacity) * size_t(FItemSize);
  // The division gives back NewCapacity only when the multiplication did not wrap around.
  if (bytes / size_t(FItemSize) != size_t(NewCapacity)) throw std::bad_alloc();
  void* block = std::realloc(FMemoryPtr, bytes);
  // On failure FMemoryPtr and FCapacity are still untouched, so the list stays as it was before
  // the throw.
  if (block == nullptr) throw std::bad_alloc();
  FMemoryPtr = static_cast<std::byte*>(block);
  FCapacity = NewCapacity;
}

void TvrListVirtual::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < FCount) {
    // Shrinking below the records in use would drop them without their Delete.
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
    NewCapacity = FCount;
  }
  if (NewCapacity != FCapacity) Reallocate(NewCapacity);
}

// This has the same clamp and reallocation as SetCapacity. The block then holds exactly
// NewCapacity records, or Count when that is larger.
void TvrListVirtual::SetCapacityFinal(Integer NewCapacity) {
  if (NewCapacity < FCount) {
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
    NewCapacity = FCount;
  }
  if (NewCapacity != FCapacity) Reallocate(NewCapacity);
}

void TvrListVirtual::SetCount(Integer Value) {
  if (Value < 0) {
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
    return;
  }
  // Growing the count through SetCapacity sizes the block to exactly Value, not by a Grow step.
  if (Value > FCapacity) SetCapacity(Value);
  if (Value > FCount) {
    // The new records are zero-filled so that stale bytes from an earlier use of the block never
    // show up as records.
    std::memset(At(FCount), 0, size_t(Value - FCount) * size_t(FItemSize));
  } else {
    // Deleting from the last record down means each Delete removes the tail, and its memmove moves
    // nothing.
    for (Integer i = FCount - 1; i >= Value; --i) Delete(i);
  }
  FCount = Value;
}

void TvrListVirtual::SetSorted(bool Value) {
  FSorted = Value;
  // Setting false only drops the flag; the records keep their current order.
  if (Value) Sort();
}

void TvrListVirtual::Clear() {
  // Going through SetCount lets a descendant's Delete finalise every record before the block is
  // released.
  SetCount(0);
  SetCapacity(0);
}

void TvrListVirtual::Grow() { SetCapacity(FCapacity + GrowDelta(FCapacity)); }

void TvrListVirtual::Delete(Integer Index) {
  if (Index < 0 || Index >= FCount) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return;
  }
  --FCount;
  // Worked example: with count 5, deleting index 1 leaves count 4 and moves the 3 records 2..4
  // down to 1..3.
  if (Index < FCount) std::memmove(At(Index), At(Index + 1), size_t(FCount - Index) * size_t(FItemSize));
}

void TvrListVirtual::Insert(Integer Index, const void* ValuePtr) {
  if (Index < 0 || Index > FCount) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return;
  }
  // A record copied from this list itself would move under the shift below, or vanish with the
  // old block when the list grows: take it aside first.
  std::unique_ptr<std::byte[]> own;
  const auto* value = static_cast<const std::byte*>(ValuePtr);
  // std::less and std::less_equal give a total order even for pointers into different blocks.
  // At(FCapacity) is one past the end of the block.
  if (FMemoryPtr != nullptr && std::less_equal<>()(FMemoryPtr, value) &&
      std::less<>()(value, At(FCapacity))) {
    own.reset(new std::byte[size_t(FItemSize)]);
    std::memcpy(own.get(), value, size_t(FItemSize));
    value = own.get();
  }
  if (FCount == FCapacity) Grow();
  // A descendant's Grow that added no room must not make the copy below overrun the block.
  if (FCount == FCapacity) TvrListVirtual::Grow();
  // The source and target ranges overlap, so memmove shifts records Index..Count-1 up one place to
  // open the gap.
  if (Index < FCount) std::memmove(At(Index + 1), At(Index), size_t(FCount - Index) * size_t(FItemSize));
  std::memcpy(At(Index), value, size_t(FItemSize));
  ++FCount;
}

Integer TvrListVirtual::Add(const void* ValuePtr) {
  Integer index = FCount;
  if (FSorted) {
    // Find_Item also yields the sorted insert place on a miss. With any Duplicates value other
    // than ignore or error, the equal record goes in at the place of the one found.
    if (Find_Item(ValuePtr, index)) {
      if (FDuplicates == dupIgnore) return index;
      if (FDuplicates == dupError) RaiseErrorClassWithMsg(EvrParamOutOfValidRangeError::StaticClass(), u"");
    }
  }
  Insert(index, ValuePtr);
  return index;
}

void* TvrListVirtual::Get(Integer Index) const {
  if (Index < 0 || Index >= FCount) return nullptr;
  return At(Index);
}

// The pointer must lie inside the block. For example, with record size 8 a pointer 20 bytes in
// gives index 2.
Integer TvrListVirtual::GetIdxByValPtr(const void* AItemPtr) const {
  const ptrdiff_t distance = static_cast<const std::byte*>(AItemPtr) - FMemoryPtr;
  return Integer(distance / FItemSize);
}

void TvrListVirtual::Sort() {
  if (FMemoryPtr != nullptr && FCount > 0) QuickSort_Internal(0, FCount - 1);
}

void TvrListVirtual::QuickSort_Internal(Integer L, Integer R) {
  if (L < 0 || R >= FCount || L >= R) return;
  // The pivot is copied out because its record may be swapped away during partitioning. The two
  // record-sized buffers are allocated once and shared by the whole recursion.
  std::unique_ptr<std::byte[]> buffers(new std::byte[size_t(FItemSize) * 2]);
  QuickSortRange(L, R, buffers.get(), buffers.get() + FItemSize);
}

// This is a Hoare partition around the middle record. Worked example with 3,1,2: the pivot is 1,
// records 0 and 1 swap to give 1,3,2, and the loop goes on with 1..2, where 3 and 2 swap.
void TvrListVirtual::QuickSortRange(Integer L, Integer R, std::byte* Pivot, std::byte* Swap) {
  const size_t size = size_t(FItemSize);
  while (L < R) {
    std::memcpy(Pivot, At(L + (R - L) / 2), size);
    Integer i = L;
    Integer j = R;
    do {
      while (Compare_Item(At(i), Pivot) < 0) ++i;
      while (Compare_Item(At(j), Pivot) > 0) --j;
      if (i <= j) {
        if (i != j) {
          std::memcpy(Swap, At(i), size);
          std::memcpy(At(i), At(j), size);
          std::memcpy(At(j), Swap, size);
        }
        ++i;
        --j;
      }
    } while (i <= j);
    // The two parts are disjoint, so the order in which they are sorted does not change the
    // result; recursing into the smaller one keeps the stack shallow on unlucky input.
    if (j - L < R - i) {
      if (L < j) QuickSortRange(L, j, Pivot, Swap);
      L = i;
    } else {
      if (i < R) QuickSortRange(i, R, Pivot, Swap);
      R = j;
    }
  }
}

Integer TvrListVirtual::IndexOf_Item(const void* ASearchPtr) {
  for (Integer i = 0; i < FCount; ++i)
    if (Compare_Item(At(i), ASearchPtr) == 0) return i;
  return -1;
}

// Worked example with records 10,20,30 and search 25: middle 1 gives low 2, middle 2 gives high 1,
// so Index is 2 and the result is false. An empty list gives Index 0. With duplicates, the index
// found is one of the equal records, not necessarily the first.
bool TvrListVirtual::Find_Item(const void* ASearchPtr, Integer& Index) {
  bool found = false;
  Integer low = 0;
  Integer high = FCount - 1;
  while (low <= high) {
    const Integer middle = low + (high - low) / 2;
    const Integer cmp = Compare_Item(At(middle), ASearchPtr);
    if (cmp < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (cmp == 0) {
        low = middle;
        found = true;
        break;
      }
    }
  }
  Index = low;
  return found;
}

Integer TvrListVirtual::SmartSearch_Item(const void* ASearchPtr) {
  if (!FSorted) return IndexOf_Item(ASearchPtr);
  Integer index = -1;
  // Unlike Find_Item alone, a miss gives -1 rather than the insert place.
  return Find_Item(ASearchPtr, index) ? index : -1;
}

// The base compares addresses, not content, so a list that sorts or searches by content overrides
// this.
Integer TvrListVirtual::Compare_Item(const void* ItemPtr, const void* ComparePtr) {
  const auto a = reinterpret_cast<uintptr_t>(ItemPtr);
  const auto b = reinterpret_cast<uintptr_t>(ComparePtr);
  return a < b ? -1 : (a > b ? 1 : 0);
}

// --- slot buffers ---

void AddToDynIntArrBuffer(TvrDynIntegerArray& A, Integer AValue) {
  if (AValue < 0) {
    // A stored negative would read as a free slot.
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
    return;
  }
  size_t target = A.size();
  while (target > 0 && A[target - 1] < 0) --target;
  if (target >= A.size()) A.resize(A.size() + size_t(GrowDelta(Integer(A.size()))), -1);
  A[target] = AValue;
}

// For example, [5,7,-1,-1] becomes [5,7], and an array of only free slots becomes empty.
void RemoveTrailingFreeInDynIntArr(TvrDynIntegerArray& A) {
  size_t used = A.size();
  while (used > 0 && A[used - 1] < 0) --used;
  A.resize(used);
}

// --- collections ---

void TvrCollectionItemEx::Assign(const TObject* Source) {
  // Any other source type goes to the base Assign.
  if (const auto* other = dynamic_cast<const TvrCollectionItemEx*>(Source)) {
    FData = other->FData;
    FNameID = other->FNameID;
    return;
  }
  TCollectionItem::Assign(Source);
}

void TvrCollection::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FOnUpdate) FOnUpdate(Item);
}

void TvrCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // The event gets the collection itself here, not the item, so a handler can tell structural
  // changes from item updates.
  if (FOnUpdate) FOnUpdate(this);
}

TvrCollectionItemEx* TvrCollection::GetItemByNameID(const String& ANameID) const {
  // The key is normalised once. Each item's NameID is trimmed and lower-cased at each comparison,
  // and items of other classes are skipped.
  const String key = LowerCaseStr(TrimStr(ANameID));
  for (Integer i = 0; i < Count(); ++i) {
    auto* item = dynamic_cast<TvrCollectionItemEx*>(GetItem(i));
    if (item != nullptr && LowerCaseStr(TrimStr(item->NameID())) == key) return item;
  }
  return nullptr;
}

void TvrCollection::SwapItemsIdx(Integer AIdx1, Integer AIdx2) {
  if (AIdx1 == AIdx2 || AIdx1 < 0 || AIdx2 < 0 || AIdx1 >= Count() || AIdx2 >= Count()) return;
  const Integer low = std::min(AIdx1, AIdx2);
  const Integer high = std::max(AIdx1, AIdx2);
  // The low item is fetched before the first move, because moving the high item down shifts it one
  // place up. Example: A,B,C,D swapping 1 and 3 gives A,D,B,C and then A,D,C,B.
  TCollectionItem* lowItem = GetItem(low);
  GetItem(high)->SetIndex(low);
  lowItem->SetIndex(high);
}

// --- string interning ---

namespace {

using TDetails = TvrSharedStringsOptmizer_ItemDetails;

// Lengths are in bytes. For example, "ab" (4 bytes) against "abc" (6 bytes) matches over the 4
// common bytes, so the shorter one sorts first and the result is -1.
Integer CompareDetails(const TDetails* A, const TDetails* B) {
  if (A == nullptr || B == nullptr) return A == B ? 0 : (A == nullptr ? -1 : 1);
  if (A->BytesPtr == nullptr || B->BytesPtr == nullptr)
    return A->BytesPtr == B->BytesPtr ? 0 : (A->BytesPtr == nullptr ? -1 : 1);
  const Integer common = std::min(A->BytesLen, B->BytesLen);
  if (common > 0) {
    const int cmp = std::memcmp(A->BytesPtr, B->BytesPtr, size_t(common));
    if (cmp != 0) return cmp < 0 ? -1 : 1;
  }
  return A->BytesLen < B->BytesLen ? -1 : (A->BytesLen > B->BytesLen ? 1 : 0);
}

// Read or write access for a scope.
class TLockAccess {
 public:
  // The lock is taken on construction and released in the destructor. Nested guards release in
  // reverse order, inner lock first.
  TLockAccess(TvrMultiReadExclusiveWrite_CounterLock& ALock, bool AWrite) : FLock(ALock), FWrite(AWrite) {
    FWrite ? FLock.BeginWrite() : FLock.BeginRead();
  }
  ~TLockAccess() { FWrite ? FLock.EndWrite() : FLock.EndRead(); }

 private:
  TvrMultiReadExclusiveWrite_CounterLock& FLock;
  bool FWrite;
};

// These characters end a fragment.
bool IsFragmentSeparator(Char C) {
  return C == u'#' || C == u'&' || C == u'/' || C == u':' || C == u'?' || C == u'\\';
}

// These characters, directly after a separator, stay in the same fragment.
bool IsSeparatorRun(Char C) { return C == u'/' || C == u':' || C == u'\\'; }

}  // namespace

TvrSharedStringsOptmizer_ListDetails::TvrSharedStringsOptmizer_ListDetails(
    TvrSharedStringsOptmizer_Core* ACore)
    : TvrListVirtual(sizeof(TDetails)), CoreRef(ACore) {}

// The base destructor cannot reach this class's Delete, so the fragment blocks are freed here.
TvrSharedStringsOptmizer_ListDetails::~TvrSharedStringsOptmizer_ListDetails() { Clear(); }

Integer TvrSharedStringsOptmizer_ListDetails::Compare_Item(const void* ItemPtr, const void* ComparePtr) {
  return CompareDetails(static_cast<const TDetails*>(ItemPtr), static_cast<const TDetails*>(ComparePtr));
}

// Deleting any record but the last would shift the fragment indices held by lookup records and
// index arrays. The core deletes only through SetCount(0), which goes from the last record down.
void TvrSharedStringsOptmizer_ListDetails::Delete(Integer Index) {
  if (auto* details = static_cast<TDetails*>(Get(Index))) {
    delete[] details->BytesPtr;
    details->BytesPtr = nullptr;
  }
  TvrListVirtual::Delete(Index);
}

const TDetails* TvrSharedStringsOptmizer_ListDetails::Details(Integer Index) const {
  return static_cast<const TDetails*>(Get(Index));
}

TvrSharedStringsOptmizer_ListLookup::TvrSharedStringsOptmizer_ListLookup(TvrSharedStringsOptmizer_Core* ACore)
    : TvrListVirtual(sizeof(Integer)), CoreRef(ACore) {
  // Being sorted with dupIgnore, adding an index whose fragment is already present returns that
  // place and stores nothing.
  SetSorted(true);
  SetDuplicates(dupIgnore);
}

Integer TvrSharedStringsOptmizer_ListLookup::Compare_Item(const void* ItemPtr, const void* ComparePtr) {
  if (ItemPtr == nullptr || ComparePtr == nullptr) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return -1;
  }
  // CoreRef is repointed by AssignMoveDataStorage, so this always reads the details list that
  // currently holds the fragments.
  const TvrSharedStringsOptmizer_ListDetails& details = *CoreRef->FListDetails;
  return CompareDetails(details.Details(*static_cast<const Integer*>(ItemPtr)),
                        details.Details(*static_cast<const Integer*>(ComparePtr)));
}

// On a hit, Index is the fragment index stored in the lookup record, not the lookup position. On a
// miss, it is the lookup position where such a record would go.
bool TvrSharedStringsOptmizer_ListLookup::FindDetailsIdx(const TDetails* ADetailsPtr, Integer& Index) {
  const TvrSharedStringsOptmizer_ListDetails& details = *CoreRef->FListDetails;
  Integer low = 0;
  Integer high = Count() - 1;
  while (low <= high) {
    const Integer middle = low + (high - low) / 2;
    const Integer fragment = *static_cast<const Integer*>(Get(middle));
    const Integer cmp = CompareDetails(details.Details(fragment), ADetailsPtr);
    if (cmp < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (cmp == 0) {
        Index = fragment;
        return true;
      }
    }
  }
  Index = low;
  return false;
}

TvrSharedStringsOptmizer_Core::TvrSharedStringsOptmizer_Core() {
  CreateLists();
  // Both locks let new readers in while a writer waits.
  FLockDetails = std::make_unique<TvrMultiReadExclusiveWrite_CounterLock>(TvrMREW_Preferred::mrewReaders);
  FLockLookup = std::make_unique<TvrMultiReadExclusiveWrite_CounterLock>(TvrMREW_Preferred::mrewReaders);
}

TvrSharedStringsOptmizer_Core::~TvrSharedStringsOptmizer_Core() { Clear(true); }

void TvrSharedStringsOptmizer_Core::CreateLists() {
  FListLookup = std::make_unique<TvrSharedStringsOptmizer_ListLookup>(this);
  FListDetails = std::make_unique<TvrSharedStringsOptmizer_ListDetails>(this);
}

void TvrSharedStringsOptmizer_Core::Clear(bool AResetCapacity) {
  // The lookup records name fragments, so they go first. The details list's SetCount(0) runs
  // Delete, which frees each block. No lock is taken.
  FListLookup->SetCount(0);
  FListDetails->SetCount(0);  // releases the fragment blocks
  if (AResetCapacity) {
    FListLookup->SetCapacity(0);
    FListDetails->SetCapacity(0);
  }
}

void TvrSharedStringsOptmizer_Core::AssignMoveDataStorage(TvrSharedStringsOptmizer_Core& ADest) {
  // Without this check the lists would be moved onto themselves and then replaced by empty ones.
  if (&ADest == this) return;
  // The lists ADest held before are destroyed here, and the details list's destructor frees their
  // fragments. Each core keeps its own locks.
  ADest.FListLookup = std::move(FListLookup);
  ADest.FListDetails = std::move(FListDetails);
  // The lookup list reaches the fragments through its core: it must follow the move.
  ADest.FListLookup->CoreRef = &ADest;
  ADest.FListDetails->CoreRef = &ADest;
  // This core gets fresh empty lists, so it stays usable.
  CreateLists();
}

Integer TvrSharedStringsOptmizer_Core::FragmentCount() const {
  TLockAccess details(*FLockDetails, false);
  return FListDetails->Count();
}

String TvrSharedStringsOptmizer_Core::GetAsStr(const TvrDynIntegerArray& AIndicesDetails) const {
  // An empty array gives a range of 0 .. -1, and so an empty text.
  return GetAsStrFromIdxToIdx(AIndicesDetails, 0, Integer(AIndicesDetails.size()) - 1);
}

String TvrSharedStringsOptmizer_Core::GetAsStrFromIdx(const TvrDynIntegerArray& AIndicesDetails,
                                                      Integer AFromIdx) const {
  return GetAsStrFromIdxToIdx(AIndicesDetails, AFromIdx, Integer(AIndicesDetails.size()) - 1);
}

String TvrSharedStringsOptmizer_Core::GetAsStrToIdx(const TvrDynIntegerArray& AIndicesDetails,
                                                    Integer AToIdx) const {
  return GetAsStrFromIdxToIdx(AIndicesDetails, 0, AToIdx);
}

String TvrSharedStringsOptmizer_Core::GetAsStrFromIdxToIdx(const TvrDynIntegerArray& AIndicesDetails,
                                                           Integer AFromIdx, Integer AToIdx) const {
  const Integer from = std::max(AFromIdx, 0);
  const Integer to = std::min(AToIdx, Integer(AIndicesDetails.size()) - 1);
  String result;
  if (to < from) return result;
  TLockAccess details(*FLockDetails, false);
  // The first pass sums the units so the result is reserved once; the second appends. Free slots
  // and unknown indices make Details return nullptr and are skipped.
  size_t units = 0;
  for (Integer i = from; i <= to; ++i)
    if (const TDetails* d = FListDetails->Details(AIndicesDetails[size_t(i)]); d && d->BytesPtr)
      units += size_t(d->BytesLen / 2);
  result.reserve(units);
  for (Integer i = from; i <= to; ++i)
    if (const TDetails* d = FListDetails->Details(AIndicesDetails[size_t(i)]); d && d->BytesPtr)
      result.append(d->BytesPtr, size_t(d->BytesLen / 2));
  return result;
}

void TvrSharedStringsOptmizer_Core::GetAsIndices(StringView AStr, TvrDynIntegerArray& AIndicesDetails) {
  SplitAndIntern(AStr, AIndicesDetails);
}

void TvrSharedStringsOptmizer_Core::SplitAndIntern(StringView AStr, TvrDynIntegerArray& AIndicesDetails) {
  if (AStr.empty()) return;
  // Separators are ASCII, so walking by code unit never cuts a surrogate pair.
  size_t start = 0;
  size_t i = 0;
  while (i < AStr.size()) {
    if (IsFragmentSeparator(AStr[i])) {
      ++i;
      while (i < AStr.size() && IsSeparatorRun(AStr[i])) ++i;
      InternFragment(AStr.substr(start, i - start), AIndicesDetails);
      start = i;
    } else {
      ++i;
    }
  }
  if (start < AStr.size()) InternFragment(AStr.substr(start), AIndicesDetails);
  // This drops the free slots left by the growth steps of AddToDynIntArrBuffer.
  RemoveTrailingFreeInDynIntArr(AIndicesDetails);
}

void TvrSharedStringsOptmizer_Core::InternFragment(StringView AText, TvrDynIntegerArray& AIndicesDetails) {
  // The probe points into AText without copying it and is used only for the search. BytesLen
  // counts two bytes per unit.
  TDetails probe{Integer(AText.size() * 2), const_cast<Char*>(AText.data())};
  Integer index = -1;
  bool found;
  {
    TLockAccess lookup(*FLockLookup, false);
    TLockAccess details(*FLockDetails, false);
    found = FListLookup->FindDetailsIdx(&probe, index);
  }
  if (!found) {
    std::unique_ptr<Char[]> block(new Char[AText.size()]);
    std::copy(AText.begin(), AText.end(), block.get());
    TDetails record{probe.BytesLen, block.get()};
    {
      TLockAccess details(*FLockDetails, true);
      // The details list is unsorted, so Add appends, and the index is the previous fragment
      // count.
      index = FListDetails->Add(&record);
      // Ownership passes to the list only after Add succeeded; if Add throws, the unique_ptr frees
      // the block.
      block.release();
    }
    // Sorting the index in compares fragments, so the details are read under their lock too.
    TLockAccess lookup(*FLockLookup, true);
    TLockAccess details(*FLockDetails, false);
    FListLookup->Add(&index);
  }
  AddToDynIntArrBuffer(AIndicesDetails, index);
}

}  // namespace hv
