/*
 * Checks the crawler's page record: its defaults at construction, the address stored as one text
 * with a split point between root and relative part, ownership of its text buffers, redirect
 * chains, the 64-bit flag set, the sorted reference lists that count repeats, click depths, and
 * copying and removing references on both ends. The helpers at the top build the graph by hand.
 * Link adds to the source's outgoing list and the target's back list and raises the counter on
 * each side, and Redirect does the same for the one redirect pointer. The extension lists are made
 * only on demand, so the helpers call the matching DataEx_Ensure method before they touch a list.
 */
#include "base/UvrSysNetUriInfo.h"

#include "base/UvrSysNet.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/SpinUntil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace hv {
namespace {

using enum TvrUriInfoDelinkKindRefs;
using enum TvrUriInfoDelinkKindRefd;
using enum TvrUriInfo_StateFlags;

// The second constructor argument decides whether the extension record exists, as NewPageValues
// shows. Graph tests therefore keep withEx true, because every helper below dereferences
// DataExPtr_PN.
std::unique_ptr<TvrUriInfo> NewPage(const String& address = u"", bool withEx = true) {
  auto page = std::make_unique<TvrUriInfo>(true, withEx, nullptr, nullptr);
  // An empty root stores the whole address unsplit, so its offset stays -1.
  if (!address.empty()) page->SetUriLinkSelfPathFullRootAndRela(u"", address);
  return page;
}

// Returns the source page's outgoing list for the kind, calling the matching Ensure method first
// so the list exists. It gives nullptr only for a value outside the four enumerators.
TvrUriInfo_DoneToBy_List* OutList(TvrUriInfo& page, TvrUriInfoDelinkKindRefs kind) {
  auto& ex = *page.DataExPtr_PN;
  switch (kind) {
    case uidkrsLinksInternal:
      page.DataEx_Ensure_UriLinksToInternal_List();
      return ex.UriLinksToInternal_List_CD_PN.get();
    case uidkrsLinksExternal:
      page.DataEx_Ensure_UriLinksToExternal_List();
      return ex.UriLinksToExternal_List_CD_PN.get();
    case uidkrsSourcesInternal:
      page.DataEx_Ensure_UriSourcesToInternal_List();
      return ex.UriSourcesToInternal_List_CD_PN.get();
    case uidkrsSourcesExternal:
      page.DataEx_Ensure_UriSourcesToExternal_List();
      return ex.UriSourcesToExternal_List_CD_PN.get();
  }
  return nullptr;
}

// Returns the DataCore counter that belongs to the list OutList picks, by reference, so that Link
// can raise it in place. Any kind other than the first three lands on the external-sources
// counter.
uint16_t& OutCount(TvrUriInfo& page, TvrUriInfoDelinkKindRefs kind) {
  auto& c = page.DataCore;
  switch (kind) {
    case uidkrsLinksInternal:
      return c.UriLinksToInternalExCount;
    case uidkrsLinksExternal:
      return c.UriLinksToExternalExCount;
    case uidkrsSourcesInternal:
      return c.UriSourcesToInternalExCount;
    case uidkrsSourcesExternal:
      break;
  }
  return c.UriSourcesToExternalExCount;
}

// Both link kinds feed the linked-to-by back list, and both source kinds feed the sourced-to-by
// list.
bool IsLink(TvrUriInfoDelinkKindRefs kind) {
  return kind == uidkrsLinksInternal || kind == uidkrsLinksExternal;
}

// Picks the target's back list for links or for sources, creating it when missing.
TvrUriInfo_DoneToBy_List* BackList(TvrUriInfo& page, bool links) {
  if (links) {
    page.DataEx_Ensure_UriLinkedToBy_List();
    return page.DataExPtr_PN->UriLinkedToBy_List_CD_PN.get();
  }
  page.DataEx_Ensure_UriSourcedToBy_List();
  return page.DataExPtr_PN->UriSourcedToBy_List_CD_PN.get();
}

// One reference from `from` to `to`, both ends counted, as a crawler records it.
void Link(TvrUriInfo& from, TvrUriInfo& to, TvrUriInfoDelinkKindRefs kind = uidkrsLinksInternal) {
  // A repeated Link between the same pair raises the entry's Occurrences instead of adding a
  // second entry, while the counter still grows once per call. Two links S to P therefore leave
  // one entry with Occurrences 2 and a counter of 2.
  OutList(from, kind)->AddOccurrence(&to);
  ++OutCount(from, kind);
  BackList(to, IsLink(kind))->AddOccurrence(&from);
  // The back counter follows the same choice as the back list, so a source reference raises
  // UriSourcedToByExCount.
  ++(IsLink(kind) ? to.DataCore.UriLinkedToByExCount : to.DataCore.UriSourcedToByExCount);
}

// Sets the single outgoing redirect pointer, then records the source in the target's redirected-by
// list. That list takes AddUriInfo, which keeps no occurrence count.
void Redirect(TvrUriInfo& from, TvrUriInfo& to) {
  from.DataExPtr_PN->UriRedirectsToRef_PN = &to;
  to.DataEx_Ensure_UriRedirectedToBy_List();
  to.DataExPtr_PN->UriRedirectedToBy_List_CD_PN->AddUriInfo(&from);
  ++to.DataCore.UriRedirectedToByExCount;
}

// SmartSearch_UriInfo gives a negative index for an absent page, and that case maps to 0. Tests
// can then assert a count without checking membership first.
uint16_t Occurrences(TvrUriInfo_DoneToBy_List* list, TvrUriInfo* page) {
  const Integer at = list->SmartSearch_UriInfo(page);
  return at < 0 ? 0 : list->ItemAt(at)->Occurrences;
}

// The third constructor argument points to a shared key counter. The page raises it and takes the
// new value as KeyID, so 41 becomes 42.
TEST(UriInfo, NewPageValues) {
  Cardinal master = 41;
  TvrUriInfo counted(true, false, &master, nullptr);
  EXPECT_EQ(master, 42u);
  EXPECT_EQ(counted.DataCore.KeyID, 42u);
  EXPECT_EQ(counted.DataExPtr_PN, nullptr);

  Cardinal wrapping = 0xFFFFFFFF;
  // 0xFFFFFFFF plus one wraps to 0 in the unsigned counter.
  EXPECT_EQ(TvrUriInfo(false, false, &wrapping, nullptr).DataCore.KeyID, 0u);

  const TvrUriInfo page(false, true, nullptr, nullptr);
  const TvrUriInfo_DataCore& c = page.DataCore;
  EXPECT_EQ(c.KeyID, 0u);
  EXPECT_EQ(c.ResponseCode, TvrHttpResponseCode::rcNoRequest);
  // These are sentinels: 255 marks a page no click path reached (D in ClickDepths keeps it), and
  // -1 marks an unknown time or size or an unsplit address.
  EXPECT_EQ(c.UriClickNavCount, 255);
  EXPECT_EQ(c.ContentToCodeFractionWord, 65535);
  EXPECT_EQ(c.ResponseTimeOuter, -1);
  EXPECT_EQ(c.DownloadTimeOuter, -1);
  EXPECT_EQ(c.ContentSizeExpected, -1);
  EXPECT_EQ(c.UriLinkSelfPathFull_RelaOffsetChars, -1);
  EXPECT_TRUE(c.Flags.Empty());
  EXPECT_EQ(c.UriLinkedToByExCount + c.UriSourcedToByExCount + c.UriRedirectedToByExCount, 0u);
  EXPECT_EQ(c.UriLinksToInternalExCount + c.UriSourcesToExternalExCount, 0);
  EXPECT_EQ(c.LastModified, 0.0);
  EXPECT_EQ(c.SuggestedTitlePtr_UTF8, nullptr);
  EXPECT_EQ(page.GetUriLinkSelfPathFullPtr(), nullptr);
  ASSERT_NE(page.DataExPtr_PN, nullptr);
  EXPECT_EQ(page.DataExPtr_PN->UriLinksToInternal_List_CD_PN, nullptr);
  EXPECT_EQ(page.DataExPtr_PN->UriRedirectsToRef_PN, nullptr);
}

// Each enumerator maps to bit 1 << ordinal of a 64-bit word, so ordinals 0, 50 and 62 give the
// mask below. Pinning ordinals 15 and 39 catches any reordering that would change the meaning of
// stored masks.
TEST(UriInfo, StateFlagsAreBitsByOrdinal) {
  TvrUriInfo_StateFlagsSet set{uisf__Dummy, uisf_Rel_Orphan, uisf_Post_RefsDataToReffed__Delete};
  EXPECT_EQ(set.Bits(), (uint64_t(1) << 0) | (uint64_t(1) << 50) | (uint64_t(1) << 62));
  EXPECT_EQ(int(uisf_Override_RobotsFileDisallowed__P), 15);
  EXPECT_EQ(int(uisf_Sitemap_IsUsedResource_ForLocalPage__C), 39);
  set.Exclude(uisf_Rel_Orphan);
  EXPECT_FALSE(set.Contains(uisf_Rel_Orphan));
  EXPECT_TRUE(set.Contains(uisf_Post_RefsDataToReffed__Delete));
  // FromBits keeps only bits 0 to 62, so bit 63 has no member and is dropped.
  EXPECT_EQ(TvrUriInfo_StateFlagsSet::FromBits(~uint64_t(0)).Bits(), (uint64_t(1) << 63) - 1);
  set.Include(static_cast<TvrUriInfo_StateFlags>(70));  // no such member: no bit
  EXPECT_EQ(set.Bits(), uint64_t(1) | (uint64_t(1) << 62));
}

TEST(UriInfo, RootAndRelativeAddress) {
  auto page = NewPage();
  page->SetUriLinkSelfPathFullRootAndRela(u"https://host/", u"a/b.html");
  EXPECT_EQ(page->GetUriLinkSelfPathFullStr(), u"https://host/a/b.html");
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, 13);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRootStr(), u"https://host/");
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStr(), u"a/b.html");
  EXPECT_EQ(MakeStrFromCharPtr(page->GetUriLinkSelfPathFullOrRelaPtr()), u"a/b.html");
  // The extension keeps its dot, and a query string does not count toward it (".php" below).
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStrExt(), u".html");
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStrNameExt(), u"b.html");

  // Replaces only the text after the stored offset and keeps the root.
  page->SetUriLinkSelfPathFullOrRela(u"c.php?x=1");
  EXPECT_EQ(page->GetUriLinkSelfPathFullStr(), u"https://host/c.php?x=1");
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, 13);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStrExt(), u".php");

  // The same address split elsewhere stays as it was stored.
  page->SetUriLinkSelfPathFullRootAndRela(u"https://", u"host/c.php?x=1");
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, 13);

  // Unsplit: both parts are the whole address, and there is no extension to give.
  page->SetUriLinkSelfPathFullRootAndRela(u"", u"https://other/x.gif");
  // With no split, OrRootStr and OrRelaStr both fall back to the whole text, while OrRelaPtr has
  // nothing to point at and gives null.
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, -1);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRootStr(), u"https://other/x.gif");
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStr(), u"https://other/x.gif");
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaPtr(), nullptr);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStrExt(), u"");
  // On an unsplit address the relative setter replaces the whole address.
  page->SetUriLinkSelfPathFullOrRela(u"https://third/");
  EXPECT_EQ(page->GetUriLinkSelfPathFullStr(), u"https://third/");

  // A character outside the Basic Multilingual Plane counts two units.
  page->SetUriLinkSelfPathFullRootAndRela(u"https://\U0001F600/", u"p");
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, 11);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStr(), u"p");

  // A root the 16-bit offset cannot hold leaves the address unsplit.
  const String longRoot = u"https://h/" + String(40000, u'a') + u"/";
  page->SetUriLinkSelfPathFullRootAndRela(longRoot, u"x.htm");
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, -1);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaStr(), longRoot + u"x.htm");

  // A page that never got an address returns empty strings from every getter. Setting a relative
  // part on it stores that text as the whole address.
  auto none = NewPage();
  EXPECT_EQ(none->GetUriLinkSelfPathFullOrRootStr(), u"");
  EXPECT_EQ(none->GetUriLinkSelfPathFullOrRelaStrExt(), u"");
  EXPECT_EQ(none->GetUriLinkSelfPathFullOrRelaStrNameExt(), u"");
  none->SetUriLinkSelfPathFullOrRela(u"rel/only");
  EXPECT_EQ(none->GetUriLinkSelfPathFullStr(), u"rel/only");
}

TEST(UriInfo, BuffersFreedOrDroppedLeaveNoDanglingPointers) {
  auto page = NewPage();
  // Setting text equal to the stored text keeps the same buffer, so the pointer compares equal.
  // Empty text frees the buffer and leaves null.
  page->SetUriLinkDiskPathRela(u"site/a.html");
  const Char* disk = page->GetUriLinkDiskPathRelaPtr();
  page->SetUriLinkDiskPathRela(u"site/a.html");  // equal: kept
  EXPECT_EQ(page->GetUriLinkDiskPathRelaPtr(), disk);
  page->SetUriLinkDiskPathRela(u"");
  EXPECT_EQ(page->GetUriLinkDiskPathRelaPtr(), nullptr);
  EXPECT_EQ(page->GetUriLinkDiskPathRelaStr(), u"");

  page->SetUriLinkDiskPathRela(u"d");
  page->SetUriLinkSelfPathFullRootAndRela(u"http://h/", u"p");
  // Frees both path buffers and resets the split offset to -1, so no getter can read freed memory.
  page->DataCore_FreePointers_Paths();
  EXPECT_EQ(page->GetUriLinkDiskPathRelaPtr(), nullptr);
  EXPECT_EQ(page->GetUriLinkSelfPathFullPtr(), nullptr);
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, -1);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRelaPtr(), nullptr);
  EXPECT_EQ(page->GetUriLinkSelfPathFullOrRootStr(), u"");

  page->DataCore.SuggestedTitlePtr_UTF8.reset(new char[3]{'h', 'i', 0});
  page->DataCore.SuggestedH2Ptr_UTF8.reset(new char[1]{0});
  page->DataCore_FreePointers_Titles();
  EXPECT_EQ(page->DataCore.SuggestedTitlePtr_UTF8, nullptr);
  EXPECT_EQ(page->DataCore.SuggestedH2Ptr_UTF8, nullptr);
  // The pointers are already null here, so a second release frees nothing.
  page->DataCore_FreePointers_Titles();  // twice: nothing is freed again

  // Dropping hands the buffers to whoever took them over.
  page->SetUriLinkSelfPathFullRootAndRela(u"http://h/", u"q");
  // The test takes ownership of the path buffer first, because ClearPointers only nulls the fields
  // and the buffer is then freed once, by taken.
  std::unique_ptr<Char[]> taken(const_cast<Char*>(page->GetUriLinkSelfPathFullPtr()));
  page->DataCore_ClearPointers_Paths();
  EXPECT_EQ(page->GetUriLinkSelfPathFullPtr(), nullptr);
  EXPECT_EQ(page->DataCore.UriLinkSelfPathFull_RelaOffsetChars, -1);
  EXPECT_EQ(MakeStrFromCharPtr(taken.get()), u"http://h/q");
  std::unique_ptr<char[]> title(new char[2]{'t', 0});
  // The field and title now point at one buffer. ClearPointers_Titles nulls the field without
  // freeing, so only title frees it.
  page->DataCore.SuggestedDescPtr_UTF8.reset(title.get());
  page->DataCore_ClearPointers_Titles();
  EXPECT_EQ(page->DataCore.SuggestedDescPtr_UTF8, nullptr);
}

// Twelve pages are chained 0 to 11. Following stops after ten steps, so from page 0 the final
// target is page 10 with its 404, never page 11.
TEST(UriInfo, RedirectChains) {
  std::vector<std::unique_ptr<TvrUriInfo>> chain;
  for (int i = 0; i < 12; ++i) chain.push_back(NewPage(u"http://h/" + IntToStr(i)));
  for (int i = 0; i + 1 < 12; ++i) Redirect(*chain[i], *chain[i + 1]);
  chain[10]->DataCore.ResponseCode = TvrHttpResponseCode::rc404;
  chain[1]->DataCore.ResponseCode = TvrHttpResponseCode::rc301;

  EXPECT_TRUE(chain[0]->GetUriLinkRedirectsAndHaveRefTrue());
  EXPECT_EQ(chain[0]->GetUriLinkRedirectsCount(), 10);
  EXPECT_EQ(chain[0]->GetUriLinkRedirectsToStr(), u"http://h/1");
  EXPECT_EQ(chain[0]->GetUriLinkRedirectsToStr_Final(), u"http://h/10");
  EXPECT_EQ(chain[0]->GetUriLinkRedirectsToResponseCode_Final(), TvrHttpResponseCode::rc404);
  // This reads only the direct target's code, page 1's 301, not the code at the end of the chain.
  EXPECT_EQ(chain[0]->Get_RedirecsToRef_ResponseCode(), TvrHttpResponseCode::rc301);
  // From page 9 only two steps remain, to pages 10 and 11.
  EXPECT_EQ(chain[9]->GetUriLinkRedirectsCount(), 2);

  const TvrUriInfo& last = *chain[11];
  EXPECT_FALSE(last.GetUriLinkRedirectsAndHaveRefTrue());
  EXPECT_EQ(last.GetUriLinkRedirectsCount(), 0);
  EXPECT_EQ(last.GetUriLinkRedirectsToStr(), u"");
  EXPECT_EQ(last.GetUriLinkRedirectsToStr_Final(), u"");
  EXPECT_EQ(last.GetUriLinkRedirectsToResponseCode_Final(), TvrHttpResponseCode::rcNoRequest);
  EXPECT_EQ(last.Get_RedirecsToRef_ResponseCode(), TvrHttpResponseCode::rcNoRequest);

  // A loop ends after ten steps too.
  auto a = NewPage(u"a"), b = NewPage(u"b");
  Redirect(*a, *b);
  Redirect(*b, *a);
  // A to B to A loops. Ten steps is an even count, so the walk ends back on a.
  EXPECT_EQ(a->GetUriLinkRedirectsCount(), 10);
  EXPECT_EQ(a->GetUriLinkRedirectsToStr_Final(), u"a");
}

TEST(UriInfo, FlagCalculations) {
  auto page = NewPage();
  // A page with no incoming counts is an orphan. A single incoming redirect clears the flag below.
  page->Data_CalcUpdate_Orphan();
  EXPECT_TRUE(page->DataCore.Flags.Contains(uisf_Rel_Orphan));
  page->DataCore.UriRedirectedToByExCount = 1;
  page->Data_CalcUpdate_Orphan();
  EXPECT_FALSE(page->DataCore.Flags.Contains(uisf_Rel_Orphan));

  page->Data_Calc_RobotsAllow__C(true);
  EXPECT_TRUE(page->DataCore.Flags.Contains(uisf_Override_RobotsFileAllowed__C));
  page->DataCore.Flags.Include(uisf_Override_RobotsFileDisallowed__P);
  // The disallow override (P) suppresses the allowed flag even when the call asks to allow.
  page->Data_Calc_RobotsAllow__C(true);
  EXPECT_FALSE(page->DataCore.Flags.Contains(uisf_Override_RobotsFileAllowed__C));

  // External and sitemap address categories exclude each other: each call sets one and clears the
  // other.
  page->Data_Calc_AddressSitemap__C(false);
  EXPECT_TRUE(page->DataCore.Flags.Contains(uisf_Category_Address_External__C));
  EXPECT_FALSE(page->DataCore.Flags.Contains(uisf_Category_Address_Sitemap__C));
  page->Data_Calc_AddressSitemap__C(true);
  EXPECT_FALSE(page->DataCore.Flags.Contains(uisf_Category_Address_External__C));
  EXPECT_TRUE(page->DataCore.Flags.Contains(uisf_Category_Address_Sitemap__C));

  page->DataCore.Flags = TvrUriInfo_StateFlagsSet{};
  for (int f = int(uisf_Sitemap_IsCommonResource__C); f <= int(uisf_Sitemap_IsInvalidResource__Helper__C);
       ++f)
    page->DataCore.Flags.Include(TvrUriInfo_StateFlags(f));
  // Every flag in the ordinal range is set first. The clear then removes the whole range except
  // IsUsedResource_ForLocalPage, which lies inside it at ordinal 39.
  page->Data_Clear_Flags__C__Cat_Sitemap();
  EXPECT_EQ(page->DataCore.Flags, (TvrUriInfo_StateFlagsSet{uisf_Sitemap_IsUsedResource_ForLocalPage__C}));
}

TEST(UriInfoLists, SearchSortedAndUnsorted) {
  auto a = NewPage(), b = NewPage(), absent = NewPage();
  TvrUriInfo_Core_List list;
  // On an unsorted list SmartSearch returns the same index a linear IndexOf finds (b first, a at
  // 1).
  list.SetSorted(false);
  list.AddUriInfo(b.get());
  list.AddUriInfo(a.get());
  EXPECT_EQ(list.IndexOf_UriInfo(a.get()), 1);
  EXPECT_EQ(list.IndexOf_UriInfo(absent.get()), -1);
  EXPECT_EQ(list.SmartSearch_UriInfo(a.get()), 1);
  EXPECT_EQ(list.SmartSearch_UriInfo(absent.get()), -1);

  TvrUriInfo_DoneToBy_List sorted;
  // DoneToBy lists keep entries sorted by Compare_UriInfo and fold repeats, so four adds give
  // three entries with a counted twice.
  for (auto* p : {b.get(), a.get(), absent.get(), a.get()}) sorted.AddOccurrence(p);
  ASSERT_EQ(sorted.Count(), 3);
  for (Integer i = 1; i < sorted.Count(); ++i)
    EXPECT_LT(TvrUriInfo_Shared_List::Compare_UriInfo(sorted.UriInfoAt(i - 1), sorted.UriInfoAt(i)), 0);
  EXPECT_EQ(Occurrences(&sorted, a.get()), 2);
  Integer index = -1;
  EXPECT_TRUE(sorted.Find_UriInfo(b.get(), index));
  EXPECT_EQ(sorted.UriInfoAt(index), b.get());
  // An index past the end gives null rather than failing.
  EXPECT_EQ(sorted.UriInfoAt(3), nullptr);
}

TEST(UriInfoLists, DeletingRecordsReleasesTheirSmallArrays) {
  // Run under the sanitizers: a leak or a second release fails there.
  auto a = NewPage(), b = NewPage();
  EXPECT_EQ(GetTinyArrSize(nullptr), 0);
  // FreeTinyArr also nulls the caller's variable, so the second call below gets null and does
  // nothing.
  PvrTinyArr arr = NewTinyArr(3, 4);
  EXPECT_EQ(GetTinyArrSize(arr), 14);
  FreeTinyArr(arr);
  EXPECT_EQ(arr, nullptr);
  FreeTinyArr(arr);

  auto list = std::make_unique<TvrUriInfo_DoneToBy_List>();
  for (auto* p : {a.get(), b.get()}) {
    PvrUriInfo_DoneToBy_Item item = list->AddOccurrence(p);
    item->TinyArr1 = NewTinyArr(2, 8);
    item->TinyArr3 = NewTinyArr(1, 1);
    item->Value = 7;
  }
  // Delete releases the removed record's tiny arrays. SetCount then regrows the list with a zeroed
  // record, which holds no stale array pointer.
  list->Delete(0);
  ASSERT_EQ(list->Count(), 1);
  list->SetCount(2);  // the freed place comes back zero-filled
  EXPECT_EQ(list->ItemAt(1)->Value, 0u);
  EXPECT_EQ(list->ItemAt(1)->TinyArr1, nullptr);
  list.reset();  // the last record's arrays go with the list
}

TEST(UriInfoGraph, ClickDepths) {
  // Links R to A to B, an internal source A to C, and an external source R to D. Links add one
  // level and internal sources keep their user's level, so C matches A at 1. The external source
  // is not followed, so D stays 255.
  auto r = NewPage(u"R"), a = NewPage(u"A"), b = NewPage(u"B"), c = NewPage(u"C"), d = NewPage(u"D");
  Link(*r, *a);
  Link(*a, *b);
  Link(*a, *c, uidkrsSourcesInternal);
  Link(*r, *d, uidkrsSourcesExternal);
  TvrUriCommons::Generate_ClickNavStats_UriInfo_Root(r.get());
  EXPECT_EQ(r->DataCore.UriClickNavCount, 0);
  EXPECT_EQ(a->DataCore.UriClickNavCount, 1);
  EXPECT_EQ(b->DataCore.UriClickNavCount, 2);
  EXPECT_EQ(c->DataCore.UriClickNavCount, 1);
  EXPECT_EQ(d->DataCore.UriClickNavCount, 255);

  // A shorter way to B found later lowers B and what hangs below it.
  auto e = NewPage(u"E");
  Link(*b, *e);
  // Giving B depth 1 lowers it from 2 and carries the change down, so E gets 2. Running the same
  // call on A, which is already 1, changes nothing.
  TvrUriCommons::Generate_ClickNavStats_UriInfo_Item(b.get(), 1);
  EXPECT_EQ(b->DataCore.UriClickNavCount, 1);
  EXPECT_EQ(e->DataCore.UriClickNavCount, 2);
  TvrUriCommons::Generate_ClickNavStats_UriInfo_Item(a.get(), 1);
  EXPECT_EQ(a->DataCore.UriClickNavCount, 1);

  // A cycle back to the root ends.
  Link(*e, *r);
  // With E linking back to R, the walk stops where a depth would not drop, so R stays 0 and the
  // cycle ends.
  TvrUriCommons::Generate_ClickNavStats_UriInfo_Root(r.get());
  EXPECT_EQ(r->DataCore.UriClickNavCount, 0);
  EXPECT_EQ(e->DataCore.UriClickNavCount, 2);

  // Every page in the given list takes the given depth directly, so A drops to 0.
  TvrUriCommons::Generate_ClickNavStats_DoneToBy_List(r->DataExPtr_PN->UriLinksToInternal_List_CD_PN.get(),
                                                      0);
  EXPECT_EQ(a->DataCore.UriClickNavCount, 0);
}

TEST(UriInfoCommons, NumberTexts) {
  // The shared number format is created up front. The test swaps the library-wide locale to German
  // to show that commas in that locale do not leak into these texts.
  TvrUriCommons::CreateUriInfoFormatFloat();
  ASSERT_NE(TvrUriCommons::UriInfoFormatSettings(), nullptr);
  const TFormatSettings saved = LibFormatSettings();
  SetLibFormatSettings(GermanFormatSettings());  // the locale has no say
  struct Case {
    double value;
    String text;
  } cases[] = {
      {2.5, u"2.5"},     {3, u"3"},    {0.1234567, u"0.123457"}, {1234567.5, u"1234567.5"}, {-0.25, u"-0.25"},
      {0.0000004, u"0"}, {0.5, u"0.5"}};
  for (const auto& c : cases) EXPECT_EQ(TvrUriCommons::UriInfoFloatToStr_Double(c.value), c.text) << c.value;
  EXPECT_EQ(TvrUriCommons::UriInfoFloatToStr_Single(0.1f), u"0.1");
  EXPECT_DOUBLE_EQ(TvrUriCommons::UriInfoStrToFloatDef_Double(u"2.5", 7), 2.5);
  EXPECT_DOUBLE_EQ(TvrUriCommons::UriInfoStrToFloatDef_Double(u"abc", 7), 7);
  // A comma is no decimal separator here, so "2,5" fails to parse and the default 7 comes back.
  EXPECT_DOUBLE_EQ(TvrUriCommons::UriInfoStrToFloatDef_Double(u"2,5", 7), 7);
  // 1e300 lies outside single-precision range, so the default is returned.
  EXPECT_FLOAT_EQ(TvrUriCommons::UriInfoStrToFloatDef_Single(u"1e300", 1), 1);
  EXPECT_FLOAT_EQ(TvrUriCommons::UriInfoStrToFloatDef_Single(u"0.75", 1), 0.75f);
  SetLibFormatSettings(saved);

  TvrUriCommons::DestroyUriInfoFormatFloat();
  EXPECT_EQ(TvrUriCommons::UriInfoFormatSettings(), nullptr);
  EXPECT_EQ(TvrUriCommons::UriInfoFloatToStr_Double(2.5), u"2.5");  // same rules without it
  // Recreates the shared format so the state matches what the test found at its start.
  TvrUriCommons::CreateUriInfoFormatFloat();
}

TEST(UriInfoGraph, CopyLinksToAnEmptyPage) {
  auto s = NewPage(u"S"), t = NewPage(u"T"), p = NewPage(u"P"), q = NewPage(u"Q");
  Link(*s, *p);
  Link(*s, *p);
  Link(*s, *q);
  ASSERT_EQ(s->DataCore.UriLinksToInternalExCount, 3);
  // Each of S's outgoing entries is copied to T once, with Occurrences 1 even for P's doubled
  // entry. T joins each target's back list and raises that target's counter by one: P goes from 2
  // to 3 and Q from 1 to 2. Afterwards both pages' outgoing internal counters read 0.
  s->DataEx_Copylink_All(false, t.get());

  auto* tl = t->DataExPtr_PN->UriLinksToInternal_List_CD_PN.get();
  ASSERT_NE(tl, nullptr);
  EXPECT_EQ(tl->Count(), 2);
  EXPECT_EQ(Occurrences(tl, p.get()), 1);
  EXPECT_EQ(Occurrences(tl, q.get()), 1);
  EXPECT_EQ(p->DataCore.UriLinkedToByExCount, 3u);
  EXPECT_EQ(q->DataCore.UriLinkedToByExCount, 2u);
  EXPECT_EQ(Occurrences(p->DataExPtr_PN->UriLinkedToBy_List_CD_PN.get(), t.get()), 1);
  EXPECT_EQ(s->DataCore.UriLinksToInternalExCount, 0);
  EXPECT_EQ(t->DataCore.UriLinksToInternalExCount, 0);
  // The other kinds' target lists exist, empty.
  EXPECT_EQ(t->DataExPtr_PN->UriSourcesToExternal_List_CD_PN->Count(), 0);

  // No target, or one without an extension record: nothing happens.
  auto bare = NewPage(u"X", false);
  // 9 is a marker. A null target returns before touching the counter.
  s->DataCore.UriLinksToInternalExCount = 9;
  s->DataEx_Copylink_All(false, nullptr);
  EXPECT_EQ(s->DataCore.UriLinksToInternalExCount, 9);
  s->DataEx_Copylink_Shared_Refs(nullptr, uidkrsLinksInternal, bare.get());
  EXPECT_EQ(p->DataCore.UriLinkedToByExCount, 3u);
}

TEST(UriInfoGraph, UnlinkKeepsBothEndsInStep) {
  auto s = NewPage(u"S"), p = NewPage(u"P"), q = NewPage(u"Q"), r = NewPage(u"R");
  Link(*s, *p);
  Link(*s, *p);
  Link(*s, *q, uidkrsLinksExternal);
  Link(*r, *s);
  Link(*s, *q, uidkrsSourcesInternal);
  Redirect(*s, *q);
  Redirect(*r, *s);
  // Testlink_All checks that each reference on a page matches an entry on the other end. Q passes
  // only with true because of the external link from S.
  for (auto* page : {s.get(), p.get(), r.get()}) EXPECT_TRUE(page->DataEx_Testlink_All(false));
  EXPECT_TRUE(q->DataEx_Testlink_All(true));  // S links Q as an external address
  EXPECT_FALSE(q->DataEx_Testlink_All(false));

  // Removing S's outgoing internal links also takes S out of P's back list and lowers P's counter
  // by both occurrences. Q's external link stays.
  s->DataEx_Delink_Shared_Refs(nullptr, uidkrsLinksInternal);
  EXPECT_EQ(s->DataCore.UriLinksToInternalExCount, 0);
  EXPECT_EQ(s->DataExPtr_PN->UriLinksToInternal_List_CD_PN->Count(), 0);
  EXPECT_EQ(p->DataCore.UriLinkedToByExCount, 0u);
  EXPECT_EQ(p->DataExPtr_PN->UriLinkedToBy_List_CD_PN->Count(), 0);
  EXPECT_EQ(q->DataCore.UriLinkedToByExCount, 1u);  // another kind

  // Removes incoming links. R loses its outgoing entry and counter, and S's back list empties.
  s->DataEx_Delink_Shared_Refd(nullptr, uidkrdLinkedInternal);
  EXPECT_EQ(s->DataCore.UriLinkedToByExCount, 0u);
  EXPECT_EQ(r->DataCore.UriLinksToInternalExCount, 0);
  EXPECT_EQ(r->DataExPtr_PN->UriLinksToInternal_List_CD_PN->Count(), 0);
  EXPECT_EQ(s->DataExPtr_PN->UriLinkedToBy_List_CD_PN->Count(), 0);

  // Clears S's redirect pointer together with Q's back entry and counter. The next call clears R's
  // pointer to S.
  s->DataEx_Delink_Shared_Redirects(nullptr);
  EXPECT_FALSE(s->GetUriLinkRedirectsAndHaveRefTrue());
  EXPECT_EQ(q->DataCore.UriRedirectedToByExCount, 0u);
  EXPECT_EQ(q->DataExPtr_PN->UriRedirectedToBy_List_CD_PN->Count(), 0);
  s->DataEx_Delink_Shared_Redirected(nullptr);
  EXPECT_FALSE(r->GetUriLinkRedirectsAndHaveRefTrue());
  EXPECT_EQ(s->DataCore.UriRedirectedToByExCount, 0u);

  // Removes what remains, the external link and the internal source to Q, so every page checks
  // clean. After S is destroyed, Q still passes, proving no pointer to S is left.
  s->DataEx_Delink_All();
  EXPECT_EQ(q->DataCore.UriLinkedToByExCount, 0u);
  EXPECT_EQ(q->DataCore.UriSourcedToByExCount, 0u);
  EXPECT_EQ(q->DataExPtr_PN->UriSourcedToBy_List_CD_PN->Count(), 0);
  for (auto* page : {s.get(), p.get(), q.get(), r.get()}) EXPECT_TRUE(page->DataEx_Testlink_All(false));
  s.reset();  // nothing of the others points to it any more
  EXPECT_TRUE(q->DataEx_Testlink_All(true));
}

TEST(UriInfoGraph, CountersNeverGoBelowZero) {
  auto s = NewPage(u"S"), p = NewPage(u"P");
  Link(*s, *p);
  Link(*s, *p);
  p->DataCore.UriLinkedToByExCount = 1;  // fewer than the back list holds
  // P's counter is 1 but two occurrences are removed. The result stops at 0 instead of wrapping
  // the unsigned count.
  s->DataEx_Delink_Shared_Refs(nullptr, uidkrsLinksInternal);
  EXPECT_EQ(p->DataCore.UriLinkedToByExCount, 0u);

  // A page whose back list lost its record already: its count drops by one, not below zero.
  Link(*s, *p);
  p->DataExPtr_PN->UriLinkedToBy_List_CD_PN->Clear();
  p->DataCore.UriLinkedToByExCount = 0;
  // The back list was emptied by hand, so at least one side fails its consistency check.
  EXPECT_FALSE(p->DataEx_Testlink_All(false) && s->DataEx_Testlink_All(false));
  // With no back record to remove, P's count drops by one from 0 and stays at 0.
  s->DataEx_Delink_Shared_Refs(nullptr, uidkrsLinksInternal);
  EXPECT_EQ(p->DataCore.UriLinkedToByExCount, 0u);

  Link(*p, *s);
  p->DataCore.UriLinksToInternalExCount = 0;
  s->DataEx_Delink_Shared_Refd(nullptr, uidkrdLinkedInternal);
  // The same floor applies to incoming removal on the source's signed outgoing counter and, below,
  // to the redirect counter.
  EXPECT_EQ(p->DataCore.UriLinksToInternalExCount, 0);

  Redirect(*s, *p);
  p->DataCore.UriRedirectedToByExCount = 0;
  s->DataEx_Delink_Shared_Redirects(nullptr);
  EXPECT_EQ(p->DataCore.UriRedirectedToByExCount, 0u);
}

// The incoming-reference removals wait for the other page's lock like the outgoing ones.
TEST(UriInfoGraph, IncomingRemovalsTakeTheOtherPagesLock) {
  // The lock master prefers writers. With one lock, the lock for P is also the lock every other
  // page maps to.
  TvrReadWriteMaster locks(TvrMREW_Preferred::mrewWriter);
  locks.SetLocks(1);  // every page shares the one lock
  auto s = NewPage(u"S"), p = NewPage(u"P");
  TvrReadWriteMaster::TLock* lock = locks.GetNode_Obj(p.get());

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "linked" : "redirected");
    if (run == 0) {
      Link(*p, *s);
    } else {
      Redirect(*p, *s);
    }
    // The main thread holds a read lock, so the worker's removal must wait for write access.
    lock->BeginRead();
    std::thread worker([&] {
      if (run == 0) {
        s->DataEx_Delink_Shared_Refd(&locks, uidkrdLinkedInternal);
      } else {
        s->DataEx_Delink_Shared_Redirected(&locks);
      }
    });
    // Once the worker is queued as a writer, P's reference must still be there. That shows the
    // removal waits for the lock instead of editing first.
    ASSERT_TRUE(test::SpinUntil([&] { return lock->WaitingWriters() == 1; }));
    if (run == 0) {
      EXPECT_EQ(p->DataExPtr_PN->UriLinksToInternal_List_CD_PN->Count(), 1);
    } else {
      EXPECT_TRUE(p->GetUriLinkRedirectsAndHaveRefTrue());
    }
    lock->EndRead();
    worker.join();
    // After the worker joins, the lock is idle again, so the removal released everything it took.
    EXPECT_EQ(lock->ActiveState(), 0);
    if (run == 0) {
      EXPECT_EQ(p->DataExPtr_PN->UriLinksToInternal_List_CD_PN->Count(), 0);
    } else {
      EXPECT_FALSE(p->GetUriLinkRedirectsAndHaveRefTrue());
    }
  }
}

TEST(UriInfo, ListsOnDemand) {
  auto bare = NewPage(u"", false);
  // Without an extension record the Ensure calls do nothing and create no record.
  bare->DataEx_Ensure_UriSummaryStatsFound();
  bare->DataEx_Ensure_UriLinkedToBy_List();
  EXPECT_EQ(bare->DataExPtr_PN, nullptr);

  auto page = NewPage();
  page->DataEx_Ensure_UriSummaryStatsFound();
  TStringList* summary = page->DataExPtr_PN->UriSummaryStatsFound_PN.get();
  ASSERT_NE(summary, nullptr);
  // The summary list is sorted, case sensitive and owns its objects, so the two TObjects are freed
  // with it.
  EXPECT_TRUE(summary->Sorted() && summary->CaseSensitive() && summary->OwnsObjects());
  summary->AddObject(u"b", new TObject);
  summary->AddObject(u"a", new TObject);
  // A second Ensure keeps the existing list with its items instead of replacing it.
  page->DataEx_Ensure_UriSummaryStatsFound();
  EXPECT_EQ(page->DataExPtr_PN->UriSummaryStatsFound_PN.get(), summary);
  page->DataEx_Ensure_UriKeywordAnalysisPhrasesFound();
  ASSERT_NE(page->DataExPtr_PN->UriKeywordAnalysis_Phrases_PN, nullptr);
  page->DataEx_Ensure_UriRedirectedToBy_List();
  EXPECT_TRUE(page->DataExPtr_PN->UriRedirectedToBy_List_CD_PN->Sorted());
}

}  // namespace
}  // namespace hv
