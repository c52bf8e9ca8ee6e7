// The crawler data model: page records, their reference lists and the graph operations.

#include "base/UvrSysNetUriInfo.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysNet.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace hv {

namespace {

// Bounds RedirectsFinal: a chain longer than 10 hops, or a cycle such as A->B->A, stops after 10
// steps instead of looping.
constexpr Integer kRedirectStepsMax = 10;

// Counters saturate: a page can be referenced more often than its field can count.
template <typename T>
void IncSat(T& ACounter) {
  // E.g. a uint16_t counter at 65535 stays at 65535.
  if (ACounter < std::numeric_limits<T>::max()) ++ACounter;
}
// ... and never go below zero when references are removed.
template <typename T>
void DecClamp(T& ACounter, Cardinal ABy) {
  // E.g. a counter of 3 reduced by 5 becomes 0 instead of wrapping around the unsigned type.
  ACounter = ACounter > ABy ? T(ACounter - ABy) : T(0);
}

// Holds the write lock that the set selects for a page, when a set is given.
class TPageWriteLock {
 public:
  // Takes the lock in the constructor and releases it in the destructor, so a scope that declares
  // one holds that page's lock until it ends. A null master, or a master with no node for the
  // page, means no locking. Copying is deleted, so EndWrite runs once for each BeginWrite.
  TPageWriteLock(TvrReadWriteMaster* AMaster, const void* APage)
      : FLock(AMaster != nullptr ? AMaster->GetNode_Obj(APage) : nullptr) {
    if (FLock != nullptr) FLock->BeginWrite();
  }
  TPageWriteLock(const TPageWriteLock&) = delete;
  TPageWriteLock& operator=(const TPageWriteLock&) = delete;
  ~TPageWriteLock() {
    if (FLock != nullptr) FLock->EndWrite();
  }

 private:
  TvrReadWriteMaster::TLock* FLock;
};

std::unique_ptr<TvrUriInfo_DoneToBy_List> NewDoneToByList() {
  return std::make_unique<TvrUriInfo_DoneToBy_List>();
}

// Sorts the four outgoing kinds into links and sources. That choice then picks the linked-to-by or
// sourced-to-by side in BackList and BackCount.
bool IsLinkKind(TvrUriInfoDelinkKindRefs AKind) {
  return AKind == TvrUriInfoDelinkKindRefs::uidkrsLinksInternal ||
         AKind == TvrUriInfoDelinkKindRefs::uidkrsLinksExternal;
}

// The list of AKind references that comes back to a page: linked-to-by or sourced-to-by.
TvrUriInfo_DoneToBy_List* BackList(const TvrUriInfo& APage, bool ALinks) {
  // A page without DataEx has no back lists; callers treat null as "not listed".
  if (!APage.DataExPtr_PN) return nullptr;
  return ALinks ? APage.DataExPtr_PN->UriLinkedToBy_List_CD_PN.get()
                : APage.DataExPtr_PN->UriSourcedToBy_List_CD_PN.get();
}

// Internal and external kinds share one counter per side, just as they share one back list.
Cardinal& BackCount(TvrUriInfo& APage, bool ALinks) {
  return ALinks ? APage.DataCore.UriLinkedToByExCount : APage.DataCore.UriSourcedToByExCount;
}

// The outgoing kind that an incoming kind mirrors.
bool RefsKindOfRefd(TvrUriInfoDelinkKindRefd AKind, TvrUriInfoDelinkKindRefs& ARefs) {
  // E.g. uidkrdSourcedExternal mirrors uidkrsSourcesExternal. An unknown value is reported and
  // gives false, and DataEx_Delink_Shared_Refd then does nothing.
  switch (AKind) {
    case TvrUriInfoDelinkKindRefd::uidkrdLinkedInternal:
      ARefs = TvrUriInfoDelinkKindRefs::uidkrsLinksInternal;
      return true;
    case TvrUriInfoDelinkKindRefd::uidkrdLinkedExternal:
      ARefs = TvrUriInfoDelinkKindRefs::uidkrsLinksExternal;
      return true;
    case TvrUriInfoDelinkKindRefd::uidkrdSourcedInternal:
      ARefs = TvrUriInfoDelinkKindRefs::uidkrsSourcesInternal;
      return true;
    case TvrUriInfoDelinkKindRefd::uidkrdSourcedExternal:
      ARefs = TvrUriInfoDelinkKindRefs::uidkrsSourcesExternal;
      return true;
  }
  Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
  return false;
}

// A null buffer reads as empty text.
String StrOfBuf(const Char* ABuf) { return ABuf != nullptr ? MakeStrFromCharPtr(ABuf) : String(); }

}  // namespace

// ---- Small arrays ----

PvrTinyArr NewTinyArr(uint8_t ACount, uint8_t AElemSize) {
  // Layout: byte 0 holds the count, byte 1 the element size, then count * size zeroed bytes; e.g.
  // 3 elements of 4 bytes make a 14-byte block. The trailing () zero-fills the block.
  auto* block = new uint8_t[size_t(ACount) * AElemSize + 2]();
  block[0] = ACount;
  block[1] = AElemSize;
  return block;
}

// The whole block size, including the 2-byte head it is read from. A null array has size 0.
Integer GetTinyArrSize(const uint8_t* AArr) { return AArr != nullptr ? Integer(AArr[0]) * AArr[1] + 2 : 0; }

// Nulls the caller's pointer, so a second call on the same variable deletes nothing.
void FreeTinyArr(PvrTinyArr& AArr) {
  delete[] AArr;
  AArr = nullptr;
}

// ---- Page lists ----

Integer TvrUriInfo_Shared_List::SmartSearch_UriInfo(const TvrUriInfo* ASearch) {
  // Sorted lists search with Find_UriInfo and unsorted ones with a linear IndexOf_UriInfo. Both
  // give -1 when the page is absent.
  if (!Sorted()) return IndexOf_UriInfo(ASearch);
  Integer index = -1;
  return Find_UriInfo(ASearch, index) ? index : -1;
}

// Orders pages by their address in memory, so a sorted list is ordered by pointer value and two
// entries compare equal only for the same page object.
Integer TvrUriInfo_Shared_List::Compare_UriInfo(const TvrUriInfo* Item, const TvrUriInfo* Compare) {
  const auto a = reinterpret_cast<uintptr_t>(Item);
  const auto b = reinterpret_cast<uintptr_t>(Compare);
  return a < b ? -1 : (a > b ? 1 : 0);
}

TvrUriInfo* TvrUriInfo_Shared_List::UriInfoAt(Integer Index) const {
  // Every record of these lists begins with the page reference.
  const void* record = Get(Index);
  if (record == nullptr) return nullptr;
  TvrUriInfo* page;
  // memcpy reads the pointer without assuming how the record is aligned.
  std::memcpy(&page, record, sizeof page);
  return page;
}

// Each record is just one page pointer, and a page added twice is kept once.
TvrUriInfo_Core_List::TvrUriInfo_Core_List() : TvrUriInfo_Shared_List(Integer(sizeof(TvrUriInfo*))) {
  SetDuplicates(dupIgnore);
  SetSorted(true);
}

Integer TvrUriInfo_Core_List::Compare_Item(const void* ItemPtr, const void* ComparePtr) {
  TvrUriInfo *a, *b;
  std::memcpy(&a, ItemPtr, sizeof a);
  std::memcpy(&b, ComparePtr, sizeof b);
  return Compare_UriInfo(a, b);
}

bool TvrUriInfo_Core_List::Find_UriInfo(const TvrUriInfo* ASearch, Integer& Index) {
  // Passes the address of the pointer, because each record of this list is the pointer itself.
  return Find_Item(&ASearch, Index);
}

Integer TvrUriInfo_Core_List::IndexOf_UriInfo(const TvrUriInfo* ASearch) { return IndexOf_Item(&ASearch); }

Integer TvrUriInfo_Core_List::AddUriInfo(TvrUriInfo* AUriInfo) { return Add(&AUriInfo); }

// Records are whole DoneToBy items, sorted by page with one record per page. Repeated references
// raise Occurrences through AddOccurrence instead of adding records.
TvrUriInfo_DoneToBy_List::TvrUriInfo_DoneToBy_List()
    : TvrUriInfo_Shared_List(Integer(sizeof(TvrUriInfo_DoneToBy_Item))) {
  SetDuplicates(dupIgnore);
  SetSorted(true);
}

// The base destructor cannot reach this class's Delete, which releases the small arrays.
TvrUriInfo_DoneToBy_List::~TvrUriInfo_DoneToBy_List() { Clear(); }

// Frees the three small arrays and clears their fields and Value before the base class removes the
// record, so each array is freed exactly once.
void TvrUriInfo_DoneToBy_List::Delete(Integer Index) {
  if (PvrUriInfo_DoneToBy_Item item = ItemAt(Index)) {
    PvrTinyArr arr = item->TinyArr1;
    FreeTinyArr(arr);
    item->TinyArr1 = nullptr;
    arr = item->TinyArr2;
    FreeTinyArr(arr);
    item->TinyArr2 = nullptr;
    arr = item->TinyArr3;
    FreeTinyArr(arr);
    item->TinyArr3 = nullptr;
    item->Value = 0;
  }
  TvrUriInfo_Shared_List::Delete(Index);
}

Integer TvrUriInfo_DoneToBy_List::Compare_Item(const void* ItemPtr, const void* ComparePtr) {
  // Only the page pointer takes part in the ordering; occurrence counts and arrays do not.
  return Compare_UriInfo(static_cast<const TvrUriInfo_DoneToBy_Item*>(ItemPtr)->UriInfo,
                         static_cast<const TvrUriInfo_DoneToBy_Item*>(ComparePtr)->UriInfo);
}

bool TvrUriInfo_DoneToBy_List::Find_UriInfo(const TvrUriInfo* ASearch, Integer& Index) {
  // A zeroed probe with only the page pointer set is enough, because Compare_Item reads nothing
  // else.
  TvrUriInfo_DoneToBy_Item probe{};
  probe.UriInfo = const_cast<TvrUriInfo*>(ASearch);
  return Find_Item(&probe, Index);
}

Integer TvrUriInfo_DoneToBy_List::IndexOf_UriInfo(const TvrUriInfo* ASearch) {
  TvrUriInfo_DoneToBy_Item probe{};
  probe.UriInfo = const_cast<TvrUriInfo*>(ASearch);
  return IndexOf_Item(&probe);
}

PvrUriInfo_DoneToBy_Item TvrUriInfo_DoneToBy_List::ItemAt(Integer Index) const {
  return static_cast<PvrUriInfo_DoneToBy_Item>(Get(Index));
}

PvrUriInfo_DoneToBy_Item TvrUriInfo_DoneToBy_List::AddOccurrence(TvrUriInfo* AUriInfo) {
  Integer index = 0;
  // Sorted: Find_UriInfo sets index, and Insert below reuses it when there is no match. Unsorted:
  // IndexOf gives the match or -1, and -1 is replaced by Count below.
  if (Sorted() ? Find_UriInfo(AUriInfo, index) : (index = IndexOf_UriInfo(AUriInfo)) >= 0) {
    PvrUriInfo_DoneToBy_Item item = ItemAt(index);
    uint16_t occurrences = item->Occurrences;
    // A repeated reference raises Occurrences, capped at 65535 by IncSat on a uint16_t copy.
    IncSat(occurrences);
    item->Occurrences = occurrences;
    return item;
  }
  TvrUriInfo_DoneToBy_Item record{};
  record.UriInfo = AUriInfo;
  // A new record starts at one occurrence, with zeroed small arrays and Value.
  record.Occurrences = 1;
  if (!Sorted()) index = Count();
  Insert(index, &record);
  // Returns the stored record, not the local copy.
  return ItemAt(index);
}

// ---- TvrUriInfo: life and identity ----

TvrUriInfo::TvrUriInfo(bool AInfoIsRealInit, bool AHasDataEx, Cardinal* ASetKeyFromMasterPtr,
                       TvrSharedStringsOptmizer_Core* ASharedStringsData) {
  (void)AInfoIsRealInit;
  // The key is drawn first, so each page built with a master counter takes that counter's next
  // value.
  SetKeyFromMaster(ASetKeyFromMasterPtr);
  SetUriPathController(ASharedStringsData, true);
  // Without DataEx the page has no reference lists, and the Ensure and graph methods return early
  // for it.
  if (AHasDataEx) DataExPtr_PN = std::make_unique<TvrUriInfo_DataEx>();
}

// Drops the lists without touching the pages they point to. Counters on those pages are changed
// only by the Delink methods, not here.
TvrUriInfo::~TvrUriInfo() {
  if (DataExPtr_PN) {
    TvrUriInfo_DataEx& ex = *DataExPtr_PN;
    ex.UriKeywordAnalysis_Phrases_PN.reset();
    ex.UriSummaryStatsFound_PN.reset();  // owns its objects
    ex.UriRedirectedToBy_List_CD_PN.reset();
    ex.UriSourcedToBy_List_CD_PN.reset();
    ex.UriSourcesToExternal_List_CD_PN.reset();
    ex.UriSourcesToInternal_List_CD_PN.reset();
    ex.UriLinkedToBy_List_CD_PN.reset();
    ex.UriLinksToExternal_List_CD_PN.reset();
    ex.UriLinksToInternal_List_CD_PN.reset();
    DataExPtr_PN.reset();
  }
  DataCore_FreePointers_Titles();
  DataCore_FreePointers_Paths();
}

void TvrUriInfo::SetKeyFromMaster(Cardinal* AKeyFromMasterPtr) {
  if (AKeyFromMasterPtr == nullptr) {
    DataCore.KeyID = 0;
    return;
  }
  // Pre-increment: with a counter at 0 the first page gets key 1, while pages built without a
  // counter get 0.
  ++*AKeyFromMasterPtr;  // unsigned: wraps after 2^32 - 1
  DataCore.KeyID = *AKeyFromMasterPtr;
}

void TvrUriInfo::SetUriPathController(TvrSharedStringsOptmizer_Core* ASharedStringsData,
                                      bool AForceClearInit) {
  (void)ASharedStringsData;
  (void)AForceClearInit;
}

void TvrUriInfo::DataCore_FreePointers_Titles() {
  FreeAnsiCharBuf(DataCore.SuggestedTitlePtr_UTF8);
  FreeAnsiCharBuf(DataCore.SuggestedDescPtr_UTF8);
  FreeAnsiCharBuf(DataCore.SuggestedKeysPtr_UTF8);
  FreeAnsiCharBuf(DataCore.SuggestedH1Ptr_UTF8);
  FreeAnsiCharBuf(DataCore.SuggestedH2Ptr_UTF8);
}

void TvrUriInfo::DataCore_FreePointers_Paths() {
  DisposeCharBuf(DataCore.UriLinkDiskPathRelaPtr);
  DisposeCharBuf(DataCore.UriLinkSelfPathFullPtr);
  // -1 marks the address as unsplit, matching the buffer that is now freed.
  DataCore.UriLinkSelfPathFull_RelaOffsetChars = -1;
}

// Unlike the Free variants, these drop ownership of the buffers without freeing them.
void TvrUriInfo::DataCore_ClearPointers_Titles() {
  (void)DataCore.SuggestedTitlePtr_UTF8.release();
  (void)DataCore.SuggestedDescPtr_UTF8.release();
  (void)DataCore.SuggestedKeysPtr_UTF8.release();
  (void)DataCore.SuggestedH1Ptr_UTF8.release();
  (void)DataCore.SuggestedH2Ptr_UTF8.release();
}

void TvrUriInfo::DataCore_ClearPointers_Paths() {
  (void)DataCore.UriLinkDiskPathRelaPtr.release();
  (void)DataCore.UriLinkSelfPathFullPtr.release();
  DataCore.UriLinkSelfPathFull_RelaOffsetChars = -1;
}

// ---- Addresses and paths ----

void TvrUriInfo::SetUriLinkDiskPathRela(StringView ADiskPathRela) {
  // Equal text keeps the current buffer instead of allocating a new one.
  if (DataCore.UriLinkDiskPathRelaPtr && GetUriLinkDiskPathRelaStr() == ADiskPathRela) return;
  DataCore.UriLinkDiskPathRelaPtr = NewCharBufFromStr(ADiskPathRela);
}

String TvrUriInfo::GetUriLinkDiskPathRelaStr() const { return StrOfBuf(GetUriLinkDiskPathRelaPtr()); }

void TvrUriInfo::SetSelfPathFull(StringView AAddress) {
  DataCore.UriLinkSelfPathFullPtr = NewCharBufFromStr(AAddress);
}

void TvrUriInfo::SetUriLinkSelfPathFullRootAndRela(StringView AFullOrRoot, StringView AFullOrRela) {
  String address(AFullOrRoot);
  address += AFullOrRela;
  // An unchanged address returns before the offset is touched, so its previous split stays.
  if (DataCore.UriLinkSelfPathFullPtr && GetUriLinkSelfPathFullStr() == address) return;
  SetSelfPathFull(address);
  // A root that the 16-bit offset cannot hold leaves the address unsplit.
  const bool split =
      !AFullOrRoot.empty() && AFullOrRoot.size() <= size_t(std::numeric_limits<int16_t>::max());
  // An empty root also leaves the address unsplit (-1).
  DataCore.UriLinkSelfPathFull_RelaOffsetChars = split ? int16_t(AFullOrRoot.size()) : int16_t(-1);
  // With no buffer stored, the offset goes back to -1.
  if (!DataCore.UriLinkSelfPathFullPtr) DataCore.UriLinkSelfPathFull_RelaOffsetChars = -1;
}

void TvrUriInfo::SetUriLinkSelfPathFullOrRela(StringView AFullOrRela) {
  String address = GetUriLinkSelfPathFullOrRootStr();
  if (DataCore.UriLinkSelfPathFull_RelaOffsetChars < 0) address.clear();
  address += AFullOrRela;
  if (DataCore.UriLinkSelfPathFullPtr && GetUriLinkSelfPathFullStr() == address) return;
  SetSelfPathFull(address);
}

String TvrUriInfo::GetUriLinkSelfPathFullStr() const { return StrOfBuf(GetUriLinkSelfPathFullPtr()); }

String TvrUriInfo::GetUriLinkSelfPathFullOrRootStr() const {
  const String full = GetUriLinkSelfPathFullStr();
  const Integer offset = DataCore.UriLinkSelfPathFull_RelaOffsetChars;
  // An offset of -1, or one past the end, gives the whole address.
  if (offset < 0 || size_t(offset) > full.size()) return full;
  return full.substr(0, size_t(offset));
}

String TvrUriInfo::GetUriLinkSelfPathFullOrRelaStr() const {
  const String full = GetUriLinkSelfPathFullStr();
  const Integer offset = DataCore.UriLinkSelfPathFull_RelaOffsetChars;
  if (offset < 0 || size_t(offset) > full.size()) return full;
  return full.substr(size_t(offset));
}

// Points into the stored buffer instead of copying. Gives null when the address is unsplit or when
// the buffer ends before the offset.
const Char* TvrUriInfo::GetUriLinkSelfPathFullOrRelaPtr() const {
  const Char* full = GetUriLinkSelfPathFullPtr();
  const Integer offset = DataCore.UriLinkSelfPathFull_RelaOffsetChars;
  if (full == nullptr || offset < 0) return nullptr;
  // Never past the terminator, whatever the offset says.
  for (Integer i = 0; i < offset; ++i)
    if (full[i] == 0) return nullptr;
  return full + offset;
}

String TvrUriInfo::GetUriLinkSelfPathFullOrRelaStrExt() const {
  // Both of these need a stored address, reported otherwise, and a split. An unsplit address gives
  // "" rather than an answer for the whole address.
  if (!GetUriLinkSelfPathFullPtr()) {
    Debug_ReportError(EvrValueOutOfUsualRangeError::StaticClass());
    return {};
  }
  if (DataCore.UriLinkSelfPathFull_RelaOffsetChars < 0) return {};
  const String rela = GetUriLinkSelfPathFullOrRelaStr();
  return rela.empty() ? String() : UrlGetExt(rela);
}

String TvrUriInfo::GetUriLinkSelfPathFullOrRelaStrNameExt() const {
  if (!GetUriLinkSelfPathFullPtr()) {
    Debug_ReportError(EvrValueOutOfUsualRangeError::StaticClass());
    return {};
  }
  if (DataCore.UriLinkSelfPathFull_RelaOffsetChars < 0) return {};
  const String rela = GetUriLinkSelfPathFullOrRelaStr();
  // UrlGetFileName of the relative part; e.g. "/d/a.htm" gives "a.htm".
  return rela.empty() ? String() : UrlGetFileName(rela);
}

// ---- Redirects ----

const TvrUriInfo* TvrUriInfo::RedirectsFinal(Integer* ASteps) const {
  // Follows UriRedirectsToRef_PN one hop at a time; e.g. A->B->C gives C with 2 steps, and a page
  // without a redirect gives itself with 0.
  const TvrUriInfo* page = this;
  Integer steps = 0;
  while (steps < kRedirectStepsMax && page->DataExPtr_PN && page->DataExPtr_PN->UriRedirectsToRef_PN) {
    page = page->DataExPtr_PN->UriRedirectsToRef_PN;
    ++steps;
  }
  if (ASteps != nullptr) *ASteps = steps;
  return page;
}

bool TvrUriInfo::GetUriLinkRedirectsAndHaveRefTrue() const {
  // Looks only at the first hop.
  return DataExPtr_PN && DataExPtr_PN->UriRedirectsToRef_PN != nullptr;
}

// The number of hops, capped at 10 by kRedirectStepsMax.
Integer TvrUriInfo::GetUriLinkRedirectsCount() const {
  Integer steps = 0;
  RedirectsFinal(&steps);
  return steps;
}

String TvrUriInfo::GetUriLinkRedirectsToStr() const {
  // The address of the direct target only, not the end of the chain.
  return GetUriLinkRedirectsAndHaveRefTrue() ? DataExPtr_PN->UriRedirectsToRef_PN->GetUriLinkSelfPathFullStr()
                                             : String();
}

String TvrUriInfo::GetUriLinkRedirectsToStr_Final() const {
  Integer steps = 0;
  const TvrUriInfo* final = RedirectsFinal(&steps);
  // Empty when there is no redirect, even though final is then this page.
  return steps > 0 ? final->GetUriLinkSelfPathFullStr() : String();
}

TvrHttpResponseCode TvrUriInfo::GetUriLinkRedirectsToResponseCode_Final() const {
  // Without a redirect, this page's own code comes back.
  return RedirectsFinal(nullptr)->DataCore.ResponseCode;
}

TvrHttpResponseCode TvrUriInfo::Get_RedirecsToRef_ResponseCode() const {
  // Gives rcNoRequest when the page redirects nowhere.
  return GetUriLinkRedirectsAndHaveRefTrue() ? DataExPtr_PN->UriRedirectsToRef_PN->DataCore.ResponseCode
                                             : TvrHttpResponseCode::rcNoRequest;
}

// ---- Flag calculations ----

void TvrUriInfo::Data_Clear_Flags__C__Cat_Sitemap() {
  using enum TvrUriInfo_StateFlags;
  // Clears six sitemap flags. uisf_Sitemap_IsUsedResource_ForLocalPage__C is not in this list and
  // keeps its value.
  for (auto flag : {uisf_Sitemap_IsCommonResource__C, uisf_Sitemap_IsUsedResource__C,
                    uisf_Sitemap_IsUsedResource_Soft__C, uisf_Sitemap_IsUsedResource_PlayerIsContent__C,
                    uisf_Sitemap_IsInvalidResource__Primary__C, uisf_Sitemap_IsInvalidResource__Helper__C})
    DataCore.Flags.Exclude(flag);
}

void TvrUriInfo::Data_Calc_RobotsAllow__C(bool AIsInternal) {
  using enum TvrUriInfo_StateFlags;
  // The __P disallow flag overrides: a page is allowed only when it is internal and not
  // disallowed, so external pages always end up not allowed.
  DataCore.Flags.Set(uisf_Override_RobotsFileAllowed__C,
                     AIsInternal && !DataCore.Flags.Contains(uisf_Override_RobotsFileDisallowed__P));
}

void TvrUriInfo::Data_Calc_AddressSitemap__C(bool AIsInternal) {
  using enum TvrUriInfo_StateFlags;
  // Exactly one of Sitemap and External ends up set; uisf_Category_Address_Other__C is left as it
  // is.
  DataCore.Flags.Set(uisf_Category_Address_Sitemap__C, AIsInternal);
  DataCore.Flags.Set(uisf_Category_Address_External__C, !AIsInternal);
}

void TvrUriInfo::Data_CalcUpdate_Orphan() {
  // Set only when the three incoming counters are all zero. The lists themselves are not
  // consulted.
  DataCore.Flags.Set(TvrUriInfo_StateFlags::uisf_Rel_Orphan, DataCore.UriLinkedToByExCount == 0 &&
                                                                 DataCore.UriSourcedToByExCount == 0 &&
                                                                 DataCore.UriRedirectedToByExCount == 0);
}

// ---- Lists on demand ----

void TvrUriInfo::DataEx_Ensure_UriLinksToInternal_List() {
  // Each Ensure creates its list once and does nothing for a page without DataEx, so callers still
  // check the list pointer.
  if (DataExPtr_PN && !DataExPtr_PN->UriLinksToInternal_List_CD_PN)
    DataExPtr_PN->UriLinksToInternal_List_CD_PN = NewDoneToByList();
}

void TvrUriInfo::DataEx_Ensure_UriLinksToExternal_List() {
  if (DataExPtr_PN && !DataExPtr_PN->UriLinksToExternal_List_CD_PN)
    DataExPtr_PN->UriLinksToExternal_List_CD_PN = NewDoneToByList();
}

void TvrUriInfo::DataEx_Ensure_UriLinkedToBy_List() {
  if (DataExPtr_PN && !DataExPtr_PN->UriLinkedToBy_List_CD_PN)
    DataExPtr_PN->UriLinkedToBy_List_CD_PN = NewDoneToByList();
}

void TvrUriInfo::DataEx_Ensure_UriSourcesToInternal_List() {
  if (DataExPtr_PN && !DataExPtr_PN->UriSourcesToInternal_List_CD_PN)
    DataExPtr_PN->UriSourcesToInternal_List_CD_PN = NewDoneToByList();
}

void TvrUriInfo::DataEx_Ensure_UriSourcesToExternal_List() {
  if (DataExPtr_PN && !DataExPtr_PN->UriSourcesToExternal_List_CD_PN)
    DataExPtr_PN->UriSourcesToExternal_List_CD_PN = NewDoneToByList();
}

void TvrUriInfo::DataEx_Ensure_UriSourcedToBy_List() {
  if (DataExPtr_PN && !DataExPtr_PN->UriSourcedToBy_List_CD_PN)
    DataExPtr_PN->UriSourcedToBy_List_CD_PN = NewDoneToByList();
}

void TvrUriInfo::DataEx_Ensure_UriRedirectedToBy_List() {
  // Redirects carry no occurrence counts, so this list holds bare page pointers.
  if (DataExPtr_PN && !DataExPtr_PN->UriRedirectedToBy_List_CD_PN)
    DataExPtr_PN->UriRedirectedToBy_List_CD_PN = std::make_unique<TvrUriInfo_Core_List>();
}

void TvrUriInfo::DataEx_Ensure_UriSummaryStatsFound() {
  if (!DataExPtr_PN || DataExPtr_PN->UriSummaryStatsFound_PN) return;
  // The list owns its objects, so resetting it in the destructor frees them. Entries are
  // case-sensitive, sorted and unique.
  auto list = std::make_unique<TStringList>(true);
  list->SetCaseSensitive(true);
  list->SetDuplicates(dupIgnore);
  list->SetSorted(true);
  DataExPtr_PN->UriSummaryStatsFound_PN = std::move(list);
}

void TvrUriInfo::DataEx_Ensure_UriKeywordAnalysisPhrasesFound() {
  if (DataExPtr_PN && !DataExPtr_PN->UriKeywordAnalysis_Phrases_PN)
    DataExPtr_PN->UriKeywordAnalysis_Phrases_PN = std::make_unique<TvrSplitIntoWordsPhrases_All>();
}

// ---- Kinds ----

TvrUriInfo_DoneToBy_List* TvrUriInfo::RefsList(TvrUriInfoDelinkKindRefs AKind) const {
  // Null for a page without DataEx, for a list not yet created, and for an unknown kind.
  if (!DataExPtr_PN) return nullptr;
  switch (AKind) {
    case TvrUriInfoDelinkKindRefs::uidkrsLinksInternal:
      return DataExPtr_PN->UriLinksToInternal_List_CD_PN.get();
    case TvrUriInfoDelinkKindRefs::uidkrsLinksExternal:
      return DataExPtr_PN->UriLinksToExternal_List_CD_PN.get();
    case TvrUriInfoDelinkKindRefs::uidkrsSourcesInternal:
      return DataExPtr_PN->UriSourcesToInternal_List_CD_PN.get();
    case TvrUriInfoDelinkKindRefs::uidkrsSourcesExternal:
      return DataExPtr_PN->UriSourcesToExternal_List_CD_PN.get();
  }
  return nullptr;
}

// Unlike RefsList this works without DataEx, because the counters live in DataCore. An unknown
// kind is reported and gives null, which Copylink and Delink_Refs check.
uint16_t* TvrUriInfo::RefsCount(TvrUriInfoDelinkKindRefs AKind) {
  switch (AKind) {
    case TvrUriInfoDelinkKindRefs::uidkrsLinksInternal:
      return &DataCore.UriLinksToInternalExCount;
    case TvrUriInfoDelinkKindRefs::uidkrsLinksExternal:
      return &DataCore.UriLinksToExternalExCount;
    case TvrUriInfoDelinkKindRefs::uidkrsSourcesInternal:
      return &DataCore.UriSourcesToInternalExCount;
    case TvrUriInfoDelinkKindRefs::uidkrsSourcesExternal:
      return &DataCore.UriSourcesToExternalExCount;
  }
  Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
  return nullptr;
}

void TvrUriInfo::EnsureRefsList(TvrUriInfoDelinkKindRefs AKind) {
  switch (AKind) {
    case TvrUriInfoDelinkKindRefs::uidkrsLinksInternal:
      return DataEx_Ensure_UriLinksToInternal_List();
    case TvrUriInfoDelinkKindRefs::uidkrsLinksExternal:
      return DataEx_Ensure_UriLinksToExternal_List();
    case TvrUriInfoDelinkKindRefs::uidkrsSourcesInternal:
      return DataEx_Ensure_UriSourcesToInternal_List();
    case TvrUriInfoDelinkKindRefs::uidkrsSourcesExternal:
      return DataEx_Ensure_UriSourcesToExternal_List();
  }
}

// ---- Graph operations ----

void TvrUriInfo::DataEx_Copylink_All(bool AItemIsExternal, TvrUriInfo* ATargetInfo) {
  (void)AItemIsExternal;
  // AItemIsExternal is not used. Each outgoing kind is copied in turn without locks.
  if (ATargetInfo == nullptr) {
    Debug_Checkpoint();
    return;
  }
  using enum TvrUriInfoDelinkKindRefs;
  for (auto kind : {uidkrsLinksInternal, uidkrsLinksExternal, uidkrsSourcesInternal, uidkrsSourcesExternal})
    DataEx_Copylink_Shared_Refs(nullptr, kind, ATargetInfo);
}

void TvrUriInfo::DataEx_Copylink_Shared_Refs(TvrReadWriteMaster* ALockItemsDelink,
                                             TvrUriInfoDelinkKindRefs AKind, TvrUriInfo* ATargetInfo) {
  // This page's counter of the kind is zeroed first, even on the early returns below, while its
  // list is kept.
  uint16_t* count = RefsCount(AKind);
  if (count == nullptr) return;
  *count = 0;
  if (!DataExPtr_PN) return;
  // The target must be another page with DataEx, since only then can it hold the list.
  if (ATargetInfo == nullptr || ATargetInfo == this || !ATargetInfo->DataExPtr_PN) {
    Debug_ReportError(EvrParamWrong::StaticClass());
    return;
  }
  // Created before the source is checked, so the target gets an empty list even when this page has
  // none.
  ATargetInfo->EnsureRefsList(AKind);
  TvrUriInfo_DoneToBy_List* source = RefsList(AKind);
  if (source == nullptr) return;
  TvrUriInfo_DoneToBy_List* target = ATargetInfo->RefsList(AKind);
  const bool links = IsLinkKind(AKind);
  // Each referenced page gains one occurrence in the target's list and one on its back counter,
  // whatever Occurrences says here. The target's own counter of the kind is not changed. When the
  // referenced page lists this page as a referrer, the target is added there as well.
  for (Integer i = source->Count() - 1; i >= 0; --i) {
    TvrUriInfo* page = source->UriInfoAt(i);
    if (page == nullptr) continue;
    target->AddOccurrence(page);
    // The lock guards only the referenced page's counter and back list; the target list is written
    // before the lock is taken.
    TPageWriteLock lock(ALockItemsDelink, page);
    IncSat(BackCount(*page, links));
    TvrUriInfo_DoneToBy_List* back = BackList(*page, links);
    if (back != nullptr && back->SmartSearch_UriInfo(this) >= 0) back->AddOccurrence(ATargetInfo);
  }
}

void TvrUriInfo::DataEx_Delink_Shared_Refs(TvrReadWriteMaster* ALockItemsDelink,
                                           TvrUriInfoDelinkKindRefs AKind) {
  // When a master is given, this page must have its own lock node, which the final Clear takes.
  if (ALockItemsDelink != nullptr && ALockItemsDelink->GetNode_Obj(this) == nullptr)
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
  uint16_t* count = RefsCount(AKind);
  if (count == nullptr) return;
  *count = 0;
  // The counter is zeroed even when there is no list to walk.
  TvrUriInfo_DoneToBy_List* list = RefsList(AKind);
  if (list == nullptr) return;
  const bool links = IsLinkKind(AKind);
  for (Integer i = list->Count() - 1; i >= 0; --i) {
    TvrUriInfo* page = list->UriInfoAt(i);
    if (page == nullptr) continue;
    TPageWriteLock lock(ALockItemsDelink, page);
    TvrUriInfo_DoneToBy_List* back = BackList(*page, links);
    // If the referenced page lists this page, this page's whole occurrence count comes off that
    // page's counter and the record goes; otherwise one is taken off. E.g. P links to Q twice: Q's
    // record for P says 2, and Q's linked-to-by count goes from 5 to 3.
    const Integer at = back != nullptr ? back->SmartSearch_UriInfo(this) : -1;
    if (at >= 0) {
      DecClamp(BackCount(*page, links), back->ItemAt(at)->Occurrences);
      back->Delete(at);
    } else {
      DecClamp(BackCount(*page, links), 1);
    }
  }
  // The own list is cleared once at the end, under this page's lock; the loop only reads it.
  if (list->Count() > 0) {
    TPageWriteLock lock(ALockItemsDelink, this);
    list->Clear();
  }
}

void TvrUriInfo::DataEx_Delink_Shared_Refd(TvrReadWriteMaster* ALockItemsDelink,
                                           TvrUriInfoDelinkKindRefd AKind) {
  // Maps the incoming kind to the outgoing kind that the referrers hold.
  TvrUriInfoDelinkKindRefs refsKind;
  if (!RefsKindOfRefd(AKind, refsKind)) return;
  const bool links = IsLinkKind(refsKind);
  // Internal and external referrers share one back list, so this zeroes the counter for both. Only
  // the referrers that list this page under refsKind are removed below.
  BackCount(*this, links) = 0;
  TvrUriInfo_DoneToBy_List* back = BackList(*this, links);
  if (back == nullptr) return;
  // Runs backwards, so deleting record i leaves the indexes still to visit unchanged.
  for (Integer i = back->Count() - 1; i >= 0; --i) {
    TvrUriInfo* page = back->UriInfoAt(i);
    if (page == nullptr) continue;
    const Cardinal occurrences = back->ItemAt(i)->Occurrences;
    bool unlinked = false;
    {
      // The referrer's lock is released when this block ends, before this page's lock is taken, so
      // at most one page lock is held at a time.
      TPageWriteLock lock(ALockItemsDelink, page);
      TvrUriInfo_DoneToBy_List* list = page->RefsList(refsKind);
      const Integer at = list != nullptr ? list->SmartSearch_UriInfo(this) : -1;
      if (at >= 0) {
        // Takes the occurrences recorded in the back record off the referrer's outgoing counter.
        DecClamp(*page->RefsCount(refsKind), occurrences);
        list->Delete(at);
        unlinked = true;
      }
    }
    // A referrer that does not list this page under refsKind keeps its back record, e.g. one that
    // references this page with the other kind.
    if (unlinked) {
      TPageWriteLock lock(ALockItemsDelink, this);
      back->Delete(i);
    }
  }
}

void TvrUriInfo::DataEx_Delink_Shared_Redirects(TvrReadWriteMaster* ALockItemsDelink) {
  if (!GetUriLinkRedirectsAndHaveRefTrue()) return;
  // A page has one redirect target, so the target's counter drops by exactly 1.
  TvrUriInfo* target = DataExPtr_PN->UriRedirectsToRef_PN;
  {
    TPageWriteLock lock(ALockItemsDelink, target);
    DecClamp(target->DataCore.UriRedirectedToByExCount, 1);
    if (target->DataExPtr_PN && target->DataExPtr_PN->UriRedirectedToBy_List_CD_PN) {
      TvrUriInfo_Core_List& back = *target->DataExPtr_PN->UriRedirectedToBy_List_CD_PN;
      const Integer at = back.SmartSearch_UriInfo(this);
      if (at >= 0) back.Delete(at);
    }
  }
  // Cleared last, once the target no longer lists this page.
  DataExPtr_PN->UriRedirectsToRef_PN = nullptr;
}

void TvrUriInfo::DataEx_Delink_Shared_Redirected(TvrReadWriteMaster* ALockItemsDelink) {
  // Zeroed first; without the list there are no redirecting pages to reset.
  DataCore.UriRedirectedToByExCount = 0;
  if (!DataExPtr_PN || !DataExPtr_PN->UriRedirectedToBy_List_CD_PN) return;
  TvrUriInfo_Core_List& back = *DataExPtr_PN->UriRedirectedToBy_List_CD_PN;
  // The loop runs forwards because it only reads the list, clearing each redirecting page's
  // pointer under that page's lock.
  for (Integer i = 0; i < back.Count(); ++i) {
    TvrUriInfo* page = back.UriInfoAt(i);
    if (page == nullptr || !page->DataExPtr_PN) continue;
    TPageWriteLock lock(ALockItemsDelink, page);
    page->DataExPtr_PN->UriRedirectsToRef_PN = nullptr;
  }
  TPageWriteLock lock(ALockItemsDelink, this);
  back.Clear();
}

// Removes every reference to and from this page: outgoing links, incoming links, outgoing sources,
// incoming sources, then the outgoing redirect and the incoming redirects. No master is passed, so
// no locks are taken.
void TvrUriInfo::DataEx_Delink_All() {
  using enum TvrUriInfoDelinkKindRefs;
  using enum TvrUriInfoDelinkKindRefd;
  DataEx_Delink_Shared_Refs(nullptr, uidkrsLinksInternal);
  DataEx_Delink_Shared_Refs(nullptr, uidkrsLinksExternal);
  DataEx_Delink_Shared_Refd(nullptr, uidkrdLinkedInternal);
  DataEx_Delink_Shared_Refd(nullptr, uidkrdLinkedExternal);
  DataEx_Delink_Shared_Refs(nullptr, uidkrsSourcesInternal);
  DataEx_Delink_Shared_Refs(nullptr, uidkrsSourcesExternal);
  DataEx_Delink_Shared_Refd(nullptr, uidkrdSourcedInternal);
  DataEx_Delink_Shared_Refd(nullptr, uidkrdSourcedExternal);
  DataEx_Delink_Shared_Redirects(nullptr);
  DataEx_Delink_Shared_Redirected(nullptr);
}

// Checks the outgoing links: every target must list this page in its linked-to-by list, and the
// occurrences summed over each list must equal that kind's counter. Each failure is reported and
// makes the result false; nothing is repaired.
bool TvrUriInfo::DataEx_Testlink_Links(bool AItemIsExternal) {
  (void)AItemIsExternal;
  bool ok = true;
  using enum TvrUriInfoDelinkKindRefs;
  for (auto kind : {uidkrsLinksInternal, uidkrsLinksExternal}) {
    Cardinal occurrences = 0;
    if (TvrUriInfo_DoneToBy_List* list = RefsList(kind)) {
      for (Integer i = 0; i < list->Count(); ++i) {
        occurrences += list->ItemAt(i)->Occurrences;
        TvrUriInfo* page = list->UriInfoAt(i);
        TvrUriInfo_DoneToBy_List* back = page != nullptr ? BackList(*page, true) : nullptr;
        if (back == nullptr || back->SmartSearch_UriInfo(this) < 0) {
          Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
          ok = false;
        }
      }
    }
    if (occurrences != *RefsCount(kind)) {
      Debug_Checkpoint();
      ok = false;
    }
  }
  return ok;
}

// Adds the incoming side. AItemIsExternal chooses which outgoing list each referrer must hold this
// page in, and the summed occurrences of the linked-to-by list must equal UriLinkedToByExCount.
bool TvrUriInfo::DataEx_Testlink_All(bool AItemIsExternal) {
  bool ok = DataEx_Testlink_Links(AItemIsExternal);
  const auto kind = AItemIsExternal ? TvrUriInfoDelinkKindRefs::uidkrsLinksExternal
                                    : TvrUriInfoDelinkKindRefs::uidkrsLinksInternal;
  Cardinal occurrences = 0;
  if (TvrUriInfo_DoneToBy_List* back = BackList(*this, true)) {
    for (Integer i = 0; i < back->Count(); ++i) {
      occurrences += back->ItemAt(i)->Occurrences;
      TvrUriInfo* page = back->UriInfoAt(i);
      TvrUriInfo_DoneToBy_List* list = page != nullptr ? page->RefsList(kind) : nullptr;
      if (list == nullptr || list->SmartSearch_UriInfo(this) < 0) {
        Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
        ok = false;
      }
    }
  }
  if (occurrences != DataCore.UriLinkedToByExCount) {
    Debug_Checkpoint();
    ok = false;
  }
  return ok;
}

// ---- TvrUriCommons ----

namespace {

std::unique_ptr<TFormatSettings>& UriInfoFormatSettingsRef() {
  // Null until CreateUriInfoFormatFloat runs, and null again after DestroyUriInfoFormatFloat.
  static std::unique_ptr<TFormatSettings> settings;
  return settings;
}

TFormatSettings MakeUriInfoFormatSettings() {
  // US settings with "." for decimals and "," for thousands, fixed here whatever other settings
  // objects say.
  TFormatSettings fs = UsFormatSettings();
  fs.DecimalSeparator = u'.';
  fs.ThousandSeparator = u',';
  return fs;
}

const TFormatSettings& UriInfoSettingsForUse() {
  // When the settings were not created, reports that on every call and then uses a local copy
  // built the same way, so the results match.
  if (const TFormatSettings* fs = TvrUriCommons::UriInfoFormatSettings()) return *fs;
  Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
  static const TFormatSettings fallback = MakeUriInfoFormatSettings();
  return fallback;
}

}  // namespace

void TvrUriCommons::CreateUriInfoFormatFloat() {
  auto& settings = UriInfoFormatSettingsRef();
  // Creates the object once; later calls keep the existing one.
  if (!settings) settings = std::make_unique<TFormatSettings>(MakeUriInfoFormatSettings());
}

void TvrUriCommons::DestroyUriInfoFormatFloat() { UriInfoFormatSettingsRef().reset(); }

const TFormatSettings* TvrUriCommons::UriInfoFormatSettings() { return UriInfoFormatSettingsRef().get(); }

String TvrUriCommons::UriInfoFloatToStr_Double(double AValue) {
  // "0.######" gives at most six decimals and drops trailing zeros; e.g. 2.5 gives "2.5" and 3.0
  // gives "3".
  return FormatFloat(u"0.######", AValue, UriInfoSettingsForUse());
}

String TvrUriCommons::UriInfoFloatToStr_Single(float AValue) {
  // Widens to double first, so the text is the float's value rounded to six decimals; e.g. 0.1f
  // gives "0.1".
  return UriInfoFloatToStr_Double(double(AValue));
}

double TvrUriCommons::UriInfoStrToFloatDef_Double(StringView AValue, double ADefault) {
  return StrToFloatDef(AValue, ADefault, UriInfoSettingsForUse());
}

float TvrUriCommons::UriInfoStrToFloatDef_Single(StringView AValue, float ADefault) {
  double value = 0;
  // Parses as double so the range can be checked before narrowing.
  if (!TryStrToFloat(AValue, value, UriInfoSettingsForUse())) return ADefault;
  // A value outside the single range is no single number.
  if (!(std::abs(value) <= double(std::numeric_limits<float>::max()))) return ADefault;
  // Reached only for finite values within the float range; NaN and infinities fail the negated
  // test above and take the default.
  return float(value);
}

void TvrUriCommons::Generate_ClickNavStats_UriInfo_Root(TvrUriInfo* AUriInfo) {
  if (AUriInfo == nullptr) return;
  // The root starts at depth 0 before the walk. Depth 0 always passes the walk's check, so the
  // root itself is walked.
  AUriInfo->DataCore.UriClickNavCount = 0;
  Generate_ClickNavStats_UriInfo_Loop(AUriInfo, 0);
}

void TvrUriCommons::Generate_ClickNavStats_UriInfo_Item(TvrUriInfo* AUriInfo, Integer ACurClick) {
  // Walks only when the new depth is smaller than the page's current one; e.g. with 3 stored,
  // ACurClick 2 walks and 3 does not.
  if (AUriInfo != nullptr && ACurClick < AUriInfo->DataCore.UriClickNavCount)
    Generate_ClickNavStats_UriInfo_Loop(AUriInfo, ACurClick);
}

void TvrUriCommons::Generate_ClickNavStats_UriInfo_Loop(TvrUriInfo* AUriInfo, Integer ACurClick) {
  if (AUriInfo == nullptr) return;
  // An explicit stack: link graphs are deep enough to overflow a recursive walk.
  struct Pending {
    TvrUriInfo* page;
    Integer depth;
  };
  // A negative start depth counts as 0.
  std::vector<Pending> stack{{AUriInfo, std::max(ACurClick, 0)}};
  while (!stack.empty()) {
    const Pending cur = stack.back();
    stack.pop_back();
    TvrUriInfo& page = *cur.page;
    // A depth no smaller than the stored one means the page was already walked at that depth or
    // less, e.g. by a shorter path pushed later. Depth 0 always passes, so the root is walked.
    if (cur.depth != 0 && cur.depth >= page.DataCore.UriClickNavCount) continue;
    // Stored in 8 bits, so every deeper page is kept at 255.
    page.DataCore.UriClickNavCount = uint8_t(std::min(cur.depth, 255));
    if (!page.DataExPtr_PN) continue;
    const TvrUriInfo_DataEx& ex = *page.DataExPtr_PN;
    // A link costs one click, while a source keeps the page's depth; e.g. root R links to A and A
    // sources I, giving R 0, A 1 and I 1.
    const struct {
      const TvrUriInfo_DoneToBy_List* list;
      Integer depth;
    } walks[] = {{ex.UriLinksToInternal_List_CD_PN.get(), cur.depth + 1},
                 {ex.UriLinksToExternal_List_CD_PN.get(), cur.depth + 1},
                 {ex.UriSourcesToInternal_List_CD_PN.get(), cur.depth},
                 {ex.UriSourcesToExternal_List_CD_PN.get(), cur.depth}};
    for (const auto& walk : walks) {
      // A sources walk from a depth-0 page has depth 0 and is skipped, so the root's own sources
      // are not walked.
      if (walk.list == nullptr || walk.depth == 0) continue;
      for (Integer i = 0; i < walk.list->Count(); ++i) {
        TvrUriInfo* next = walk.list->UriInfoAt(i);
        // Pushes only improvements, so each page's stored depth only falls and the walk ends. A
        // self-reference is skipped.
        if (next != nullptr && next != &page && walk.depth < next->DataCore.UriClickNavCount)
          stack.push_back({next, walk.depth});
      }
    }
  }
}

void TvrUriCommons::Generate_ClickNavStats_DoneToBy_List(TvrUriInfo_DoneToBy_List* AList, Integer ACurClick) {
  if (AList == nullptr) return;
  // Applies the Item rule to each page of the list with the same ACurClick.
  for (Integer i = 0; i < AList->Count(); ++i)
    Generate_ClickNavStats_UriInfo_Item(AList->UriInfoAt(i), ACurClick);
}

}  // namespace hv
