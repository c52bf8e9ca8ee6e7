/*
 * Tests TvrListVirtual, a list of fixed-size records kept in one block. The list tests cover
 * growth, sorted insertion under each duplicate policy, the insert place found by search, sorting,
 * out-of-range edits, inserting a copy of its own record, and calls to a descendant's Delete for
 * each released record. Two helper lists drive them: TIntList compares values, while TOwningList
 * owns heap counters and records each release. The file then covers the slot-buffer helpers for
 * integer arrays, TvrCollection swaps, name lookup, update events and Assign. Last comes
 * TvrSharedStringsOptmizer_Core, which cuts text after separators, stores each fragment once, and
 * gives text back as an index array.
 */
#include "base/UvrContainers.h"

#include "base/UvrSysExceptions.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace hv {
namespace {

// A list of 32-bit integers in content order.
class TIntList : public TvrListVirtual {
 public:
  // Each record is one Integer; Add and Insert copy that many bytes from the pointer given.
  TIntList() : TvrListVirtual(sizeof(Integer)) {}
  // Used by sorting, sorted insertion and searches; returns -1, 0 or 1.
  Integer Compare_Item(const void* ItemPtr, const void* ComparePtr) override {
    const Integer a = *static_cast<const Integer*>(ItemPtr);
    const Integer b = *static_cast<const Integer*>(ComparePtr);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  // The address of the parameter is enough because the list copies the record before returning.
  Integer AddInt(Integer v) { return Add(&v); }
  Integer Value(Integer i) const { return *static_cast<const Integer*>(Get(i)); }
  const void* Ptr(Integer i) const { return Get(i); }
  std::vector<Integer> Values() const {
    std::vector<Integer> out;
    for (Integer i = 0; i < Count(); ++i) out.push_back(Value(i));
    return out;
  }
};

// Records own a heap counter; Delete releases it and notes the index.
class TOwningList : public TvrListVirtual {
 public:
  // Records hold pointers, so a zeroed record is a null pointer.
  explicit TOwningList(std::vector<Integer>& deleted) : TvrListVirtual(sizeof(Integer*)), FDeleted(deleted) {}
  // Clear must run here, since calls from the base destructor would no longer reach this class's
  // Delete.
  ~TOwningList() override { Clear(); }
  void AddOwned(Integer v) {
    Integer* p = new Integer(v);
    Add(&p);
  }
  // Reads the pointer before the base Delete removes the record; a null pointer is noted as -1.
  void Delete(Integer Index) override {
    Integer* p = *static_cast<Integer**>(Get(Index));
    FDeleted.push_back(p ? *p : -1);
    delete p;
    TvrListVirtual::Delete(Index);
  }

 private:
  std::vector<Integer>& FDeleted;
};

TEST(TvrListVirtual, CapacityFollowsTheGrowthRule) {
  TIntList list;
  EXPECT_EQ(list.Capacity(), 0);
  std::vector<Integer> seen;
  for (Integer i = 0; i < 95; ++i) {
    list.AddInt(i);
    if (seen.empty() || seen.back() != list.Capacity()) seen.push_back(list.Capacity());
  }
  // Capacity steps by 4 up to 12, then by 16 up to 76, then by 19, a quarter of 76.
  EXPECT_EQ(seen, (std::vector<Integer>{4, 8, 12, 28, 44, 60, 76, 95}));
  list.Clear();
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST(TvrListVirtual, DuplicatePoliciesOfASortedList) {
  struct Case {
    TDuplicates dup;
    std::vector<Integer> after;
    bool raises;
  };
  for (const Case& c : {Case{dupIgnore, {3, 5, 7}, false}, Case{dupAccept, {3, 5, 5, 7}, false},
                        Case{dupError, {3, 5, 7}, true}}) {
    SCOPED_TRACE(int(c.dup));
    TIntList list;
    list.SetSorted(true);
    list.SetDuplicates(c.dup);
    list.AddInt(7);
    // Sorted Add returns the index it used: 5 goes before 7, at 0.
    EXPECT_EQ(list.AddInt(5), 0);
    list.AddInt(3);
    if (c.raises) {
      EXPECT_THROW(list.AddInt(5), EvrParamOutOfValidRangeError);
    } else {
      // Both dupIgnore and dupAccept report index 1, but only dupAccept stores the second 5;
      // dupError throws and leaves the list as it was.
      EXPECT_EQ(list.AddInt(5), 1);
    }
    EXPECT_EQ(list.Values(), c.after);
  }
}

TEST(TvrListVirtual, FindItemGivesTheInsertPlace) {
  TIntList list;
  list.SetSorted(true);
  Integer index = 99;
  const Integer probe = 4;
  EXPECT_FALSE(list.Find_Item(&probe, index));
  // A miss writes the insert place: 0 on an empty list, Count past the end, and the slot between
  // neighbours otherwise.
  EXPECT_EQ(index, 0);

  for (Integer v : {1, 3, 5}) list.AddInt(v);
  const Integer big = 9, mid = 4, hit = 3;
  EXPECT_FALSE(list.Find_Item(&big, index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(list.Find_Item(&mid, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(list.Find_Item(&hit, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.SmartSearch_Item(&hit), 1);
  // SmartSearch gives -1 on a miss instead of an insert place.
  EXPECT_EQ(list.SmartSearch_Item(&mid), -1);
}

TEST(TvrListVirtual, SortingMatchesTheStandardSort) {
  std::mt19937 rng(42);
  for (Integer n : {1, 2, 3, 17, 1000}) {
    TIntList list;
    std::vector<Integer> expected;
    for (Integer i = 0; i < n; ++i) {
      // Values mod 50 make many equal records, so the sort must cope with ties.
      const Integer v = Integer(rng() % 50);  // plenty of equal records
      list.AddInt(v);
      expected.push_back(v);
    }
    // Turning sorting on sorts the records already present.
    list.SetSorted(true);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list.Values(), expected) << n;
  }
  // Already sorted and reversed input.
  TIntList list;
  for (Integer i = 5000; i > 0; --i) list.AddInt(i);
  list.Sort();
  const std::vector<Integer> values = list.Values();
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(TvrListVirtual, UnsortedEditing) {
  TIntList list;
  for (Integer v : {10, 20, 30}) list.AddInt(v);
  const Integer v15 = 15;
  list.Insert(1, &v15);
  list.Delete(0);
  EXPECT_EQ(list.Values(), (std::vector<Integer>{15, 20, 30}));
  const Integer v30 = 30;
  EXPECT_EQ(list.IndexOf_Item(&v30), 2);
  EXPECT_EQ(list.SmartSearch_Item(&v30), 2);
  // A pointer anywhere inside a record, here 3 bytes in, maps to that record.
  EXPECT_EQ(list.GetIdxByValPtr(static_cast<const char*>(list.Ptr(2)) + 3), 2);

  // Growing the count adds zeroed records; bad indices change nothing.
  list.SetCount(5);
  EXPECT_EQ(list.Values(), (std::vector<Integer>{15, 20, 30, 0, 0}));
  // Index 5 equals Count, so neither this Delete nor the Insert at 7 changes the list.
  list.Delete(5);
  list.Insert(7, &v15);
  EXPECT_EQ(list.Count(), 5);

  // The capacity never drops below the records in use.
  list.SetCapacity(2);
  EXPECT_EQ(list.Capacity(), 5);
  // A final capacity below the five records in use is ignored; a larger one is taken as given.
  list.SetCapacityFinal(3);
  EXPECT_EQ(list.Capacity(), 5);
  list.SetCapacityFinal(40);
  EXPECT_EQ(list.Capacity(), 40);
  EXPECT_EQ(list.Values(), (std::vector<Integer>{15, 20, 30, 0, 0}));
}

TEST(TvrListVirtual, InsertTakesACopyOfItsOwnRecord) {
  // Three records leave room for the shift to overwrite the source; four make the list grow
  // (and move its block) first.
  for (Integer n : {3, 4}) {
    SCOPED_TRACE(n);
    TIntList list;
    for (Integer i = 1; i <= n; ++i) list.AddInt(i * 10);
    std::vector<Integer> expected = list.Values();
    expected.insert(expected.begin(), expected[1]);
    // The source record lies inside the list, so it must be read before shifting or growing moves
    // the bytes.
    list.Insert(0, list.Ptr(1));
    EXPECT_EQ(list.Values(), expected);
  }
}

TEST(TvrListVirtual, InsertMakesRoomWhenADescendantsGrowAddsNone) {
  class TStingyList : public TIntList {
   public:
    // Grow adds nothing, so Insert must find room on its own.
    void Grow() override {}
  } list;
  for (Integer v = 1; v <= 9; ++v) list.AddInt(v);
  EXPECT_EQ(list.Values(), (std::vector<Integer>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_GE(list.Capacity(), 9);
}

TEST(TvrListVirtual, BaseComparesAddresses) {
  TvrListVirtual list(8);
  int a[2];
  // The base list compares record addresses, not contents.
  EXPECT_EQ(list.Compare_Item(&a[0], &a[1]), -1);
  EXPECT_EQ(list.Compare_Item(&a[1], &a[0]), 1);
  EXPECT_EQ(list.Compare_Item(&a[1], &a[1]), 0);
  // A record size of zero is rejected.
  EXPECT_THROW(TvrListVirtual(0), EvrParamOutOfValidRangeError);
}

TEST(TvrListVirtual, DescendantDeleteRunsForEveryReleasedRecord) {
  std::vector<Integer> deleted;
  {
    TOwningList list(deleted);
    for (Integer v = 0; v < 5; ++v) list.AddOwned(v);
    // Shrinking releases records from the end backwards: 4, 3, 2.
    list.SetCount(2);
    EXPECT_EQ(deleted, (std::vector<Integer>{4, 3, 2}));
    list.SetCount(3);  // a zeroed record: nothing to release
    deleted.clear();
  }
  EXPECT_EQ(deleted, (std::vector<Integer>{-1, 1, 0}));
}

TEST(SlotBuffers, AddAndTrim) {
  struct Case {
    TvrDynIntegerArray before;
    Integer value;
    TvrDynIntegerArray after;
  };
  for (const Case& c : {
           Case{{}, 7, {7, -1, -1, -1}},
           Case{{5, -1, -1}, 7, {5, 7, -1}},
           Case{{-1, -1}, 7, {7, -1}},
           Case{{1, 2, 3, 4}, 7, {1, 2, 3, 4, 7, -1, -1, -1}},
           Case{{1, -1, 2}, 7, {1, -1, 2, 7, -1, -1, -1}},
           Case{{1, 2}, -3, {1, 2}},
       }) {
    // -1 marks a free slot. The value takes the first free slot after the last used one, and when
    // none is left, four slots are added: the value and three free. A gap before a used slot is
    // not reused, and a negative value changes nothing.
    TvrDynIntegerArray a = c.before;
    AddToDynIntArrBuffer(a, c.value);
    EXPECT_EQ(a, c.after);
  }
  TvrDynIntegerArray a(9, 1);
  AddToDynIntArrBuffer(a, 2);
  // With nine used slots the array grows by 16 instead of 4.
  EXPECT_EQ(a.size(), 9u + 16u);

  for (auto [before, after] : std::vector<std::pair<TvrDynIntegerArray, TvrDynIntegerArray>>{
           {{1, -1, 2, -1, -1}, {1, -1, 2}}, {{-1, -1}, {}}, {{}, {}}, {{0}, {0}}}) {
    // Only trailing -1 entries go; 0 counts as used.
    RemoveTrailingFreeInDynIntArr(before);
    EXPECT_EQ(before, after);
  }
}

// --- collections ---

struct TCollectionFixture : ::testing::Test {
  // Items are created through the factory as TvrCollectionItemEx.
  TvrCollection c{TCollection::FactoryOf<TvrCollectionItemEx>()};
  TvrCollectionItemEx* Add(const String& name) {
    auto* item = static_cast<TvrCollectionItemEx*>(c.Add());
    item->SetNameID(name);
    return item;
  }
  String Names() const {
    String s;
    // Concatenates names in index order, so "ABCD" reads as one string.
    for (Integer i = 0; i < c.Count(); ++i) s += static_cast<TvrCollectionItemEx*>(c.GetItem(i))->NameID();
    return s;
  }
};

TEST_F(TCollectionFixture, SwapItemsIdxExchangesTwoPlaces) {
  for (auto n : {u"A", u"B", u"C", u"D"}) Add(n);
  c.SwapItemsIdx(0, 3);
  EXPECT_EQ(Names(), u"DBCA");
  c.SwapItemsIdx(3, 0);
  EXPECT_EQ(Names(), u"ABCD");
  c.SwapItemsIdx(2, 1);
  EXPECT_EQ(Names(), u"ACBD");
  // Equal or out-of-range indices leave the order alone.
  for (auto [a, b] : {std::pair{1, 1}, {-1, 2}, {0, 4}}) c.SwapItemsIdx(a, b);
  EXPECT_EQ(Names(), u"ACBD");
}

TEST_F(TCollectionFixture, GetItemByNameIDTrimsAndIgnoresCase) {
  auto* date = Add(u"date");
  auto* blank = Add(u" \t");
  auto* umlaut = Add(u"\u00C4rger");
  auto* dup = Add(u"DATE");
  // Both sides are trimmed and compared without case, Ä and ä included.
  EXPECT_EQ(c.GetItemByNameID(u" Date "), date);
  EXPECT_EQ(c.GetItemByNameID(u"\u00E4RGER\r\n"), umlaut);
  // The blank name trims to empty, so it matches the empty key.
  EXPECT_EQ(c.GetItemByNameID(u""), blank);
  // A prefix of a name does not match.
  EXPECT_EQ(c.GetItemByNameID(u"dat"), nullptr);
  date->SetIndex(3);
  // Moving "date" to index 3 leaves "DATE" at index 2 as the first match.
  EXPECT_EQ(c.GetItemByNameID(u"date"), dup);  // the first in index order
}

TEST_F(TCollectionFixture, UpdateEventSenders) {
  std::vector<TObject*> senders;
  c.SetOnUpdate([&](TObject* Sender) { senders.push_back(Sender); });
  auto* a = Add(u"A");
  // Adding fires once with the collection as sender, then with nullptr.
  EXPECT_EQ(senders, (std::vector<TObject*>{&c, nullptr}));
  senders.clear();
  Add(u"B");
  Add(u"C");
  senders.clear();
  c.SwapItemsIdx(0, 2);  // two moves, each a whole-collection change
  EXPECT_EQ(senders, (std::vector<TObject*>{nullptr, nullptr}));
  senders.clear();
  c.SwapItemsIdx(0, 1);  // neighbours: the second move finds its item in place
  EXPECT_EQ(senders, (std::vector<TObject*>{nullptr}));
  EXPECT_EQ(Names(), u"BCA");
  senders.clear();
  c.Delete(a->Index());
  // Deleting fires with the collection twice, then with nullptr.
  EXPECT_EQ(senders, (std::vector<TObject*>{&c, &c, nullptr}));
}

TEST_F(TCollectionFixture, ItemAssignCopiesNameAndData) {
  int payload = 0;
  auto* a = Add(u"date");
  a->SetData(&payload);
  auto* b = Add(u"x");
  b->Assign(a);
  EXPECT_EQ(b->NameID(), u"date");
  // Data is copied as the same pointer, not as a copy of the payload.
  EXPECT_EQ(b->Data(), &payload);
  TObject foreign;
  // Assigning from anything but a collection item throws.
  EXPECT_THROW(b->Assign(&foreign), EConvertError);

  TObject owner;
  EXPECT_EQ(c.GetOwner(), nullptr);
  c.SetOwner(&owner);
  EXPECT_EQ(c.GetOwner(), &owner);
}

// --- string interning ---

using TCore = TvrSharedStringsOptmizer_Core;

// The fragment texts of an index array, one by one.
std::vector<String> Fragments(const TCore& core, const TvrDynIntegerArray& a) {
  std::vector<String> out;
  // One string per index, by taking a range from an index to itself.
  for (Integer i = 0; i < Integer(a.size()); ++i) out.push_back(core.GetAsStrFromIdxToIdx(a, i, i));
  return out;
}

TEST(SharedStrings, CutsAfterSeparatorsAndTheirRuns) {
  struct Case {
    String text;
    std::vector<String> fragments;
  };
  for (const Case& c : {
           Case{u"a:/b/c?d=1&e=2", {u"a:/", u"b/", u"c?", u"d=1&", u"e=2"}},
           Case{u"x://", {u"x://"}},
           Case{u"a/b", {u"a/", u"b"}},
           Case{u"https://h.example/p\\:/q#top", {u"https://", u"h.example/", u"p\\:/", u"q#", u"top"}},
           Case{u"plain \U0001F600 text", {u"plain \U0001F600 text"}},
           Case{u"/", {u"/"}},
       }) {
    TCore core;
    TvrDynIntegerArray a;
    core.GetAsIndices(c.text, a);
    EXPECT_EQ(Fragments(core, a), c.fragments) << Utf16ToUtf8(c.text);
    EXPECT_EQ(core.GetAsStr(a), c.text);
  }
}

TEST(SharedStrings, StoresEachFragmentOnce) {
  TCore core;
  TvrDynIntegerArray first, second;
  core.GetAsIndices(u"a/b", first);
  // New fragments get indices in order of first use, starting at 0.
  EXPECT_EQ(first, (TvrDynIntegerArray{0, 1}));
  core.GetAsIndices(u"a/b", second);
  EXPECT_EQ(second, first);
  EXPECT_EQ(core.FragmentCount(), 2);

  // Shared host and directory fragments; the array grows after its last used slot.
  TvrDynIntegerArray urls;
  core.GetAsIndices(u"http://site/dir/one", urls);
  core.GetAsIndices(u"http://site/dir/two", urls);
  EXPECT_EQ(urls.size(), 8u);
  EXPECT_EQ(core.FragmentCount(), 2 + 5);
  EXPECT_EQ(core.GetAsStr(urls), u"http://site/dir/onehttp://site/dir/two");

  // Fragments that only differ in a unit's high byte, or one being the start of the other, stay
  // apart.
  TvrDynIntegerArray more;
  core.GetAsIndices(u"\u0161/", more);  // low byte 0x61 like "a", high byte 0x01
  core.GetAsIndices(u"a", more);
  core.GetAsIndices(u"ab/", more);
  EXPECT_EQ(core.GetAsStr(more), u"\u0161/aab/");
  EXPECT_EQ(core.FragmentCount(), 2 + 5 + 3);

  TvrDynIntegerArray unchanged{4, -1};
  // Empty text adds no index to the array.
  core.GetAsIndices(u"", unchanged);
  EXPECT_EQ(unchanged, (TvrDynIntegerArray{4, -1}));
}

TEST(SharedStrings, RangesAreClampedAndUnknownIndicesSkipped) {
  TCore core;
  TvrDynIntegerArray a;
  core.GetAsIndices(u"a/b/c", a);
  EXPECT_EQ(core.GetAsStrFromIdx(a, 1), u"b/c");
  // The upper index is inclusive: 0 through 1 gives "a/b/".
  EXPECT_EQ(core.GetAsStrToIdx(a, 1), u"a/b/");
  // Out-of-range bounds are clamped to the array.
  EXPECT_EQ(core.GetAsStrFromIdxToIdx(a, -5, 99), u"a/b/c");
  EXPECT_EQ(core.GetAsStrFromIdxToIdx(a, 2, 1), u"");
  EXPECT_EQ(core.GetAsStr({}), u"");
  // Indices -1 and 1000 are skipped, leaving 2 and 0: "c" and "a/".
  EXPECT_EQ(core.GetAsStr({2, -1, 1000, 0}), u"ca/");

  // A long array is read whole, not cut at some fixed width.
  TvrDynIntegerArray many(70000, 0);
  // 70000 copies of fragment 0, "a/", give 140000 characters.
  EXPECT_EQ(core.GetAsStr(many).size(), 140000u);
}

TEST(SharedStrings, ClearAndMoveStorage) {
  TCore source;
  TvrDynIntegerArray a;
  source.GetAsIndices(u"http://site/x", a);
  TCore dest;
  // Moves fragments and lookup to dest and leaves source empty.
  source.AssignMoveDataStorage(dest);
  EXPECT_EQ(source.FragmentCount(), 0);
  EXPECT_EQ(dest.GetAsStr(a), u"http://site/x");

  // The moved lookup finds the moved fragments.
  TvrDynIntegerArray again;
  dest.GetAsIndices(u"http://site/y", again);
  EXPECT_EQ(again[0], a[0]);
  EXPECT_EQ(again[1], a[1]);
  EXPECT_EQ(dest.FragmentCount(), 4);

  // The source goes on as a fresh core.
  TvrDynIntegerArray fresh;
  source.GetAsIndices(u"q/", fresh);
  EXPECT_EQ(fresh, (TvrDynIntegerArray{0}));

  // After Clear, numbering restarts at 0.
  dest.Clear(false);
  EXPECT_EQ(dest.FragmentCount(), 0);
  TvrDynIntegerArray after;
  dest.GetAsIndices(u"z", after);
  EXPECT_EQ(after, (TvrDynIntegerArray{0}));
  EXPECT_EQ(dest.GetAsStr(after), u"z");
}

TEST(SharedStrings, ConcurrentInterningKeepsEveryText) {
  TCore core;
  constexpr int kThreads = 4, kTexts = 300;
  std::vector<std::vector<TvrDynIntegerArray>> results(kThreads, std::vector<TvrDynIntegerArray>(kTexts));
  // The texts use 1 + 5 + 7 + 1 + 11 + 13 = 38 distinct fragments, so 200 leaves room for
  // duplicate stores from racing threads.
  auto textOf = [](int i) {
    return u"http://host" + String(1, Char(u'a' + i % 5)) + u"/dir" + String(1, Char(u'a' + i % 7)) +
           u"/page?id=" + String(1, Char(u'a' + i % 11)) + u"&x=" + String(1, Char(u'a' + i % 13));
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTexts; ++i) {
        core.GetAsIndices(textOf(i), results[size_t(t)][size_t(i)]);
        // Each result is read back while other threads are still adding fragments.
        EXPECT_EQ(core.GetAsStr(results[size_t(t)][size_t(i)]), textOf(i));
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kTexts; ++i) EXPECT_EQ(core.GetAsStr(results[size_t(t)][size_t(i)]), textOf(i));
  // Racing additions may store a fragment more than once, but never one per text.
  EXPECT_LT(core.FragmentCount(), 200);
}

}  // namespace
}  // namespace hv
