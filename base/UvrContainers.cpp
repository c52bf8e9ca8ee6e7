#include "base/UvrContainers.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace hv {

namespace {

// The growth rule shared by the record list and the slot buffers.
Integer GrowDelta(Integer ACapacity) {
  if (ACapacity <= 8) return 4;
  if (ACapacity <= 64) return 16;
  return ACapacity / 4;
}

}  // namespace

// --- TvrListVirtual ---

TvrListVirtual::TvrListVirtual(Integer AItemSize) : FItemSize(AItemSize) {
  if (AItemSize < 1) RaiseErrorClassWithMsg(EvrParamOutOfValidRangeError::StaticClass(), u"");
}

TvrListVirtual::~TvrListVirtual() {
  // A descendant's Delete cannot run here any more; descendants clear in their own destructors.
  FCount = 0;
  std::free(FMemoryPtr);
}

void TvrListVirtual::Reallocate(Integer NewCapacity) {
  if (NewCapacity == 0) {
    std::free(FMemoryPtr);
    FMemoryPtr = nullptr;
    FCapacity = 0;
    return;
  }
  const size_t bytes = size_t(NewCapacity) * size_t(FItemSize);
  if (bytes / size_t(FItemSize) != size_t(NewCapacity)) throw std::bad_alloc();
  void* block = std::realloc(FMemoryPtr, bytes);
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
  if (Value > FCapacity) SetCapacity(Value);
  if (Value > FCount) {
    std::memset(At(FCount), 0, size_t(Value - FCount) * size_t(FItemSize));
  } else {
    for (Integer i = FCount - 1; i >= Value; --i) Delete(i);
  }
  FCount = Value;
}

void TvrListVirtual::SetSorted(bool Value) {
  FSorted = Value;
  if (Value) Sort();
}

void TvrListVirtual::Clear() {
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
  if (Index < FCount) std::memmove(At(Index), At(Index + 1), size_t(FCount - Index) * size_t(FItemSize));
}

void TvrListVirtual::Insert(Integer Index, const void* ValuePtr) {
  if (Index < 0 || Index > FCount) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    return;
  }
  if (FCount == FCapacity) Grow();
  if (Index < FCount) std::memmove(At(Index + 1), At(Index), size_t(FCount - Index) * size_t(FItemSize));
  std::memcpy(At(Index), ValuePtr, size_t(FItemSize));
  ++FCount;
}

Integer TvrListVirtual::Add(const void* ValuePtr) {
  Integer index = FCount;
  if (FSorted) {
    if (Find_Item(ValuePtr, index)) {
      if (FDuplicates == dupIgnore) return index;
      if (FDuplicates == dupError)
        RaiseErrorClassWithMsg(EvrParamOutOfValidRangeError::StaticClass(), u"");
    }
  }
  Insert(index, ValuePtr);
  return index;
}

void* TvrListVirtual::Get(Integer Index) const {
  if (Index < 0 || Index >= FCount) return nullptr;
  return At(Index);
}

Integer TvrListVirtual::GetIdxByValPtr(const void* AItemPtr) const {
  const ptrdiff_t distance = static_cast<const std::byte*>(AItemPtr) - FMemoryPtr;
  return Integer(distance / FItemSize);
}

void TvrListVirtual::Sort() {
  if (FMemoryPtr != nullptr && FCount > 0) QuickSort_Internal(0, FCount - 1);
}

void TvrListVirtual::QuickSort_Internal(Integer L, Integer R) {
  if (L < 0 || R >= FCount || L >= R) return;
  std::unique_ptr<std::byte[]> buffers(new std::byte[size_t(FItemSize) * 2]);
  QuickSortRange(L, R, buffers.get(), buffers.get() + FItemSize);
}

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
  return Find_Item(ASearchPtr, index) ? index : -1;
}

Integer TvrListVirtual::Compare_Item(const void* ItemPtr, const void* ComparePtr) {
  const auto a = reinterpret_cast<uintptr_t>(ItemPtr);
  const auto b = reinterpret_cast<uintptr_t>(ComparePtr);
  return a < b ? -1 : (a > b ? 1 : 0);
}

// --- slot buffers ---

void AddToDynIntArrBuffer(TvrDynIntegerArray& A, Integer AValue) {
  if (AValue < 0) {
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
    return;
  }
  size_t target = A.size();
  while (target > 0 && A[target - 1] < 0) --target;
  if (target >= A.size()) A.resize(A.size() + size_t(GrowDelta(Integer(A.size()))), -1);
  A[target] = AValue;
}

void RemoveTrailingFreeInDynIntArr(TvrDynIntegerArray& A) {
  size_t used = A.size();
  while (used > 0 && A[used - 1] < 0) --used;
  A.resize(used);
}

// --- collections ---

void TvrCollectionItemEx::Assign(const TObject* Source) {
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
  if (FOnUpdate) FOnUpdate(this);
}

TvrCollectionItemEx* TvrCollection::GetItemByNameID(const String& ANameID) const {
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
  TCollectionItem* lowItem = GetItem(low);
  GetItem(high)->SetIndex(low);
  lowItem->SetIndex(high);
}

}  // namespace hv
