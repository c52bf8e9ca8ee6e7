#pragma once
// The in-memory data model of a web-site crawler: one TvrUriInfo per address, with its state
// flags, response figures, scores and counters, and the address-sorted lists that tie it to the
// addresses it links to, uses as sources, is linked or sourced from, redirects to and is
// redirected from. TvrUriCommons adds the number texts of stored figures and the click depth
// over the link graph. Part of the net unit (included by UvrSysNet.h).
//
// The graph operations keep both ends in step: when A's links-to list holds B, B's linked-to-by
// list holds A (the same for sources), and A redirects to B exactly when B's redirected-by list
// holds A. A page takes no lock of its own; operations given a TvrReadWriteMaster lock another
// page only around the change of that page's back list and counters, one page at a time.

#include "base/CvrThread.h"
#include "base/UvrContainers.h"
#include "base/UvrSysNetDeclars.h"
#include "base/UvrSysStrPhrases.h"
#include "base/UvrSysStrXPAL.h"
#include "base/UvrSysStrXPALTables.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <memory>

namespace hv {

class TvrUriInfo;

// Outgoing reference kinds; internal and external are the caller's classification of the other
// address.
enum class TvrUriInfoDelinkKindRefs : uint8_t {
  uidkrsLinksInternal,
  uidkrsLinksExternal,
  uidkrsSourcesInternal,
  uidkrsSourcesExternal
};
// Incoming reference kinds.
enum class TvrUriInfoDelinkKindRefd : uint8_t {
  uidkrdLinkedInternal,
  uidkrdLinkedExternal,
  uidkrdSourcedInternal,
  uidkrdSourcedExternal
};

// --- Small arrays: one heap block, an 8-bit element count, an 8-bit element size, the elements.

using PvrTinyArr = uint8_t*;
// A zero-filled block for ACount elements of AElemSize bytes.
PvrTinyArr NewTinyArr(uint8_t ACount, uint8_t AElemSize);
// count x size + 2; 0 for none.
Integer GetTinyArrSize(const uint8_t* AArr);
// Frees the block and sets the pointer to none; none is ignored.
void FreeTinyArr(PvrTinyArr& AArr);

// --- Lists of pages, sorted by the page's address ---

#pragma pack(push, 1)
// One reference in a links-to, linked-to-by, sources-to or sourced-to-by list.
struct TvrUriInfo_DoneToBy_Item {
  TvrUriInfo* UriInfo;  // the other address; not owned
  PvrTinyArr TinyArr1;  // owned
  Cardinal Value;       // 0 when made and when deleted
  PvrTinyArr TinyArr2;  // owned
  PvrTinyArr TinyArr3;  // owned
  uint16_t Occurrences;
};
#pragma pack(pop)
using PvrUriInfo_DoneToBy_Item = TvrUriInfo_DoneToBy_Item*;

// The records of a page list begin with the page reference; searches compare it as an unsigned
// number.
class TvrUriInfo_Shared_List : public TvrListVirtual {
 public:
  using TvrListVirtual::TvrListVirtual;

  // Binary search: true with Index at the first equal record met; else false with Index where
  // ASearch would be inserted.
  virtual bool Find_UriInfo(const TvrUriInfo* ASearch, Integer& Index) = 0;
  // Linear search from the first record; -1 when absent.
  virtual Integer IndexOf_UriInfo(const TvrUriInfo* ASearch) = 0;

  // Find_UriInfo on a sorted list, else IndexOf_UriInfo; -1 when absent.
  Integer SmartSearch_UriInfo(const TvrUriInfo* ASearch);
  static Integer Compare_UriInfo(const TvrUriInfo* Item, const TvrUriInfo* Compare);
  // The page of record Index; nullptr outside the list.
  TvrUriInfo* UriInfoAt(Integer Index) const;
};

// Records are the page reference alone.
class TvrUriInfo_Core_List : public TvrUriInfo_Shared_List {
 public:
  TvrUriInfo_Core_List();

  Integer Compare_Item(const void* ItemPtr, const void* ComparePtr) override;
  bool Find_UriInfo(const TvrUriInfo* ASearch, Integer& Index) override;
  Integer IndexOf_UriInfo(const TvrUriInfo* ASearch) override;

  // Adds the page at its place (once, on a list that ignores duplicates); answers its index.
  Integer AddUriInfo(TvrUriInfo* AUriInfo);
};

// Records are TvrUriInfo_DoneToBy_Item; deleting one releases its small arrays.
class TvrUriInfo_DoneToBy_List : public TvrUriInfo_Shared_List {
 public:
  TvrUriInfo_DoneToBy_List();
  ~TvrUriInfo_DoneToBy_List() override;

  void Delete(Integer Index) override;
  Integer Compare_Item(const void* ItemPtr, const void* ComparePtr) override;
  bool Find_UriInfo(const TvrUriInfo* ASearch, Integer& Index) override;
  Integer IndexOf_UriInfo(const TvrUriInfo* ASearch) override;

  // Record Index; nullptr outside the list. Valid until the list changes.
  PvrUriInfo_DoneToBy_Item ItemAt(Integer Index) const;
  // Counts one more reference to the page: the record's occurrences grow by 1 (up to 65535), or
  // a new record with occurrences 1 is inserted at its place. Answers the record.
  PvrUriInfo_DoneToBy_Item AddOccurrence(TvrUriInfo* AUriInfo);
};

// --- The page record ---

// Fields in the stored order; the comments give the values of a new page.
struct TvrUriInfo_DataCore {
  Cardinal KeyID = 0;
  TAnsiCharBuf SuggestedTitlePtr_UTF8;  // zero-terminated UTF-8; none when empty
  TAnsiCharBuf SuggestedDescPtr_UTF8;
  TAnsiCharBuf SuggestedKeysPtr_UTF8;
  TAnsiCharBuf SuggestedH1Ptr_UTF8;
  TAnsiCharBuf SuggestedH2Ptr_UTF8;
  float UriImportanceStatsScore = 0;
  float UriImportanceStatsScoreScaled = 0;
  float UriChangeFreqStatsScoreScaled = 0;
  Cardinal UriLinkedToByExCount = 0;
  Cardinal UriSourcedToByExCount = 0;
  Cardinal UriRedirectedToByExCount = 0;
  Cardinal UriSummaryStatsFoundExCount = 0;
  Integer ResponseTimeOuter = -1;
  Integer DownloadTimeOuter = -1;
  Integer ContentSizeExpected = -1;
  TDateTime LastModified = 0;
  TvrxMimeType ContentMimeTypeOrg{};
  TvrxCharset ContentCharSetOrg{};
  TvrxLanguageCode ContentLanguageCodeOrg{};
  TvrHttpResponseCode ResponseCode = TvrHttpResponseCode::rcNoRequest;
  TvrUriInfo_StateFlagsSet Flags;
  TCharBuf UriLinkDiskPathRelaPtr;  // zero-terminated UTF-16; none when empty
  TCharBuf UriLinkSelfPathFullPtr;
  // UTF-16 units of the root at the start of the full address; -1 when it is not split.
  int16_t UriLinkSelfPathFull_RelaOffsetChars = -1;
  uint16_t ContentWordCount = 0;
  Cardinal ContentChecksum = 0;
  uint16_t RevisitAfterMins = 0;
  uint16_t UriLinksToInternalExCount = 0;
  uint16_t UriLinksToExternalExCount = 0;
  uint16_t UriSourcesToInternalExCount = 0;
  uint16_t UriSourcesToExternalExCount = 0;
  uint8_t ContentValidationErrors_HTML = 0;
  uint8_t ContentValidationErrors_CSS = 0;
  uint8_t ContentValidationErrors_Spell = 0;
  uint8_t ContentValidationSE_Indexed = 0;
  uint16_t ContentToCodeFractionWord = 65535;
  uint8_t UriClickNavCount = 255;  // 255: no depth yet
  uint16_t ContentWidth = 0;
  uint16_t ContentHeight = 0;
  uint16_t Clicks_3P = 0;
  Cardinal Impressions_3P = 0;
  uint8_t BacklinkScore_3P_RangeZero255 = 0;
};

// The optional extension of a page; its lists, summary list and phrases appear on first need.
struct TvrUriInfo_DataEx {
  TCharBuf ResponseContentPtr_Owner;
  TCharBuf ResponseHeadersPtr_Owner;
  TCharBuf SearchStringsPtr_Owner;
  std::unique_ptr<TvrUriInfo_DoneToBy_List> UriLinksToInternal_List_CD_PN;
  std::unique_ptr<TvrUriInfo_DoneToBy_List> UriLinksToExternal_List_CD_PN;
  std::unique_ptr<TvrUriInfo_DoneToBy_List> UriLinkedToBy_List_CD_PN;
  std::unique_ptr<TvrUriInfo_DoneToBy_List> UriSourcesToInternal_List_CD_PN;
  std::unique_ptr<TvrUriInfo_DoneToBy_List> UriSourcesToExternal_List_CD_PN;
  std::unique_ptr<TvrUriInfo_DoneToBy_List> UriSourcedToBy_List_CD_PN;
  std::unique_ptr<TvrUriInfo_Core_List> UriRedirectedToBy_List_CD_PN;
  // Case-sensitive, sorted, without duplicates; owns its objects.
  std::unique_ptr<TStringList> UriSummaryStatsFound_PN;
  TvrUriInfo* UriRedirectsToRef_PN = nullptr;  // not owned
  std::unique_ptr<TvrSplitIntoWordsPhrases_All> UriKeywordAnalysis_Phrases_PN;
};
using PvrUriInfo_DataEx = TvrUriInfo_DataEx*;

class TvrUriInfo : public TObject {
 public:
  // ASetKeyFromMasterPtr: the master counter that hands out KeyID, or none. ASharedStringsData
  // and AInfoIsRealInit have no effect.
  TvrUriInfo(bool AInfoIsRealInit, bool AHasDataEx, Cardinal* ASetKeyFromMasterPtr,
             TvrSharedStringsOptmizer_Core* ASharedStringsData);
  TvrUriInfo(const TvrUriInfo&) = delete;
  TvrUriInfo& operator=(const TvrUriInfo&) = delete;
  // Frees the page's own lists without touching other pages: DataEx_Delink_All comes first.
  ~TvrUriInfo() override;

  // With a counter, KeyID takes its incremented value (wrapping); without, KeyID is 0.
  void SetKeyFromMaster(Cardinal* AKeyFromMasterPtr);
  // A hook for sharing path texts between pages; addresses are stored whole, so it does nothing.
  void SetUriPathController(TvrSharedStringsOptmizer_Core* ASharedStringsData, bool AForceClearInit);

  void DataCore_FreePointers_Titles();
  // Also unsplits the address (offset -1).
  void DataCore_FreePointers_Paths();
  // Drop the references without freeing: for a caller that has taken over the buffers.
  void DataCore_ClearPointers_Titles();
  void DataCore_ClearPointers_Paths();
  // The core owns its buffers, so it is never copied between pages.
  void DataCore_Copy() {}

  // --- Addresses and paths ---
  void SetUriLinkDiskPathRela(StringView ADiskPathRela);
  const Char* GetUriLinkDiskPathRelaPtr() const { return DataCore.UriLinkDiskPathRelaPtr.get(); }
  String GetUriLinkDiskPathRelaStr() const;
  // The address is AFullOrRoot + AFullOrRela; the root's length becomes the offset (-1 for an
  // empty root or one longer than the offset can hold). An equal stored address stays as it is.
  void SetUriLinkSelfPathFullRootAndRela(StringView AFullOrRoot, StringView AFullOrRela);
  // Replaces the part after the root (or the whole address when it is not split).
  void SetUriLinkSelfPathFullOrRela(StringView AFullOrRela);
  String GetUriLinkSelfPathFullStr() const;
  const Char* GetUriLinkSelfPathFullPtr() const { return DataCore.UriLinkSelfPathFullPtr.get(); }
  String GetUriLinkSelfPathFullOrRootStr() const;
  String GetUriLinkSelfPathFullOrRelaStr() const;
  // Into the stored buffer after the root; none when the address is not split.
  const Char* GetUriLinkSelfPathFullOrRelaPtr() const;
  String GetUriLinkSelfPathFullOrRelaStrExt() const;
  String GetUriLinkSelfPathFullOrRelaStrNameExt() const;

  // --- Redirects (a chain is followed at most 10 steps) ---
  bool GetUriLinkRedirectsAndHaveRefTrue() const;
  Integer GetUriLinkRedirectsCount() const;
  String GetUriLinkRedirectsToStr() const;
  String GetUriLinkRedirectsToStr_Final() const;
  TvrHttpResponseCode GetUriLinkRedirectsToResponseCode_Final() const;
  TvrHttpResponseCode Get_RedirecsToRef_ResponseCode() const;

  // --- Flag calculations ---
  void Data_Clear_Flags__C__Cat_Sitemap();
  void Data_Calc_RobotsAllow__C(bool AIsInternal);
  void Data_Calc_AddressSitemap__C(bool AIsInternal);
  void Data_CalcUpdate_Orphan();

  // --- Lists on demand (nothing without an extension record) ---
  void DataEx_Ensure_UriLinksToInternal_List();
  void DataEx_Ensure_UriLinksToExternal_List();
  void DataEx_Ensure_UriLinkedToBy_List();
  void DataEx_Ensure_UriSourcesToInternal_List();
  void DataEx_Ensure_UriSourcesToExternal_List();
  void DataEx_Ensure_UriSourcedToBy_List();
  void DataEx_Ensure_UriRedirectedToBy_List();
  void DataEx_Ensure_UriSummaryStatsFound();
  void DataEx_Ensure_UriKeywordAnalysisPhrasesFound();

  // --- Graph operations ---
  // Copies this page's outgoing references of every kind to ATargetInfo (which needs an
  // extension record), counting them in at the other ends.
  void DataEx_Copylink_All(bool AItemIsExternal, TvrUriInfo* ATargetInfo);
  void DataEx_Copylink_Shared_Refs(TvrReadWriteMaster* ALockItemsDelink, TvrUriInfoDelinkKindRefs AKind,
                                   TvrUriInfo* ATargetInfo);
  // Unlinks the page from every other page: the step before destroying it.
  void DataEx_Delink_All();
  void DataEx_Delink_Shared_Refs(TvrReadWriteMaster* ALockItemsDelink, TvrUriInfoDelinkKindRefs AKind);
  void DataEx_Delink_Shared_Refd(TvrReadWriteMaster* ALockItemsDelink, TvrUriInfoDelinkKindRefd AKind);
  void DataEx_Delink_Shared_Redirects(TvrReadWriteMaster* ALockItemsDelink);
  void DataEx_Delink_Shared_Redirected(TvrReadWriteMaster* ALockItemsDelink);
  // Consistency checks of the links: true when every link has its back reference and the
  // occurrences add up to the stored counts. Failures also go to the check hook.
  bool DataEx_Testlink_All(bool AItemIsExternal);
  bool DataEx_Testlink_Links(bool AItemIsExternal);

  TvrUriInfo_DataCore DataCore;
  std::unique_ptr<TvrUriInfo_DataEx> DataExPtr_PN;  // none when made without it

 private:
  TvrUriInfo_DoneToBy_List* RefsList(TvrUriInfoDelinkKindRefs AKind) const;
  uint16_t* RefsCount(TvrUriInfoDelinkKindRefs AKind);
  void EnsureRefsList(TvrUriInfoDelinkKindRefs AKind);
  void SetSelfPathFull(StringView AAddress);
  const TvrUriInfo* RedirectsFinal(Integer* ASteps) const;
};

// Number texts and the click-depth walk.
class TvrUriCommons {
 public:
  TvrUriCommons() = delete;

  // The process-wide settings of the number texts ("." decimal, "," thousands). Made once;
  // conversions asked for before it is made use the same rules and report it to the check hook.
  static void CreateUriInfoFormatFloat();
  static void DestroyUriInfoFormatFloat();
  static const TFormatSettings* UriInfoFormatSettings();

  // "0.######": at least one integer digit, at most six decimals, no thousands separators.
  static String UriInfoFloatToStr_Double(double AValue);
  static String UriInfoFloatToStr_Single(float AValue);
  // "." as decimal separator; ADefault when the text is no number.
  static double UriInfoStrToFloatDef_Double(StringView AValue, double ADefault);
  static float UriInfoStrToFloatDef_Single(StringView AValue, float ADefault);

  // Click depths: the root gets 0; a link adds a click, a source (an image, a script) none; a
  // page keeps the smallest depth found; 255 means unreached.
  static void Generate_ClickNavStats_UriInfo_Root(TvrUriInfo* AUriInfo);
  static void Generate_ClickNavStats_UriInfo_Item(TvrUriInfo* AUriInfo, Integer ACurClick);
  static void Generate_ClickNavStats_UriInfo_Loop(TvrUriInfo* AUriInfo, Integer ACurClick);
  static void Generate_ClickNavStats_DoneToBy_List(TvrUriInfo_DoneToBy_List* AList, Integer ACurClick);
};

}  // namespace hv
