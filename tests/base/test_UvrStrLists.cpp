/*
 * Exercises the string-list helpers: a holder of several equally sized lists that merges them into
 * one, and free routines that search, insert, remove duplicates or empty lines, delete ranges,
 * slice and truncate TStringList objects. Lines and Fill convert between a list and a
 * TvrDynStringArray, so each check compares whole contents at once. Tracked adds one to a shared
 * counter when destroyed, which shows whether an attached object was freed and how often.
 */
#include "base/UvrStrLists.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using Arr = TvrDynStringArray;

Arr Lines(const TStrings& list) {
  Arr out;
  for (Integer i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

void Fill(TStrings& list, const Arr& lines) {
  for (const String& s : lines) list.Add(s);
}

// Counts how many of its kind have been freed.
class Tracked : public TObject {
 public:
  // Holds a reference to the caller's counter, so the counter must outlive every Tracked made with
  // it.
  explicit Tracked(int& freed) : FFreed(freed) {}
  ~Tracked() override { ++FFreed; }

 private:
  int& FFreed;
};

TEST(MultiStringLists, SetSizesAndMerge) {
  TvrMultiStringLists m;
  ASSERT_NE(m.Merged, nullptr);
  EXPECT_TRUE(m.Lists.empty());

  // Three lists of two empty lines each; later calls show the line count is remembered and given
  // to lists created afterwards.
  m.SetSizes(3, 2);
  ASSERT_EQ(m.Lists.size(), 3u);
  for (const auto& l : m.Lists) EXPECT_EQ(Lines(*l), (Arr{u"", u""}));
  m.Lists[0]->Put(0, u"kept");

  m.SetSizes(1, 5);  // lists that stay are not resized
  ASSERT_EQ(m.Lists.size(), 1u);
  EXPECT_EQ(Lines(*m.Lists[0]), (Arr{u"kept", u""}));
  // Negative arguments change nothing here: one list stays, and the stored line count stays 5,
  // which the next added list receives.
  m.SetSizes(-1, -1);
  EXPECT_EQ(m.Lists.size(), 1u);
  m.SetSizes(2, -1);  // the new list gets the stored line count
  EXPECT_EQ(m.Lists[1]->Count(), 5);

  m.SetSizes(2, 0);
  m.Lists[0]->Clear();
  m.Lists[1]->Clear();
  Fill(*m.Lists[0], {u"a", u"b"});
  Fill(*m.Lists[1], {u"c"});
  m.MergeLists();
  // Merging twice still gives a, b, c once, so MergeLists rebuilds Merged instead of appending to
  // it.
  m.MergeLists();
  EXPECT_EQ(Lines(*m.Merged), (Arr{u"a", u"b", u"c"}));

  // Unlike -1, which left the list count as it was, -7 removes every list.
  m.SetSizes(-7, 0);
  EXPECT_TRUE(m.Lists.empty());
}

TEST(StrListRoutines, IndexOfAndInsert) {
  TStringList plain;
  EXPECT_EQ(IndexOfInStrList(plain, u"x"), -1);
  Fill(plain, {u"Beta", u"alpha"});
  // An unsorted list is searched without regard to case: ALPHA finds alpha at index 1.
  EXPECT_EQ(IndexOfInStrList(plain, u"ALPHA"), 1);

  TStringList sorted;
  sorted.SetSorted(true);
  Fill(sorted, {u"delta", u"Beta", u"alpha"});
  // Sorted without regard to case, the lines become alpha, Beta, delta, so BETA is found at 1;
  // once the list is made case-sensitive the same search misses.
  EXPECT_EQ(IndexOfInStrList(sorted, u"BETA"), 1);
  EXPECT_EQ(IndexOfInStrList(sorted, u"gamma"), -1);
  sorted.SetCaseSensitive(true);
  EXPECT_EQ(IndexOfInStrList(sorted, u"BETA"), -1);
  sorted.SetCaseSensitive(false);

  int freed = 0;
  {
    TStringList owned(true);
    owned.SetSorted(true);
    Fill(owned, {u"a", u"c"});
    Integer at = -1;
    // Find fails but sets at to 1, the slot where b belongs, and StrList_InsertItem then uses it.
    EXPECT_FALSE(owned.Find(u"b", at));
    // The list was created with true and owns this object, so it frees it when it goes out of
    // scope, making freed 1.
    StrList_InsertItem(owned, at, u"b", new Tracked(freed));
    EXPECT_EQ(Lines(owned), (Arr{u"a", u"b", u"c"}));
    EXPECT_NE(owned.GetObject(1), nullptr);
    // A wrong index cannot break the order of a sorted list.
    StrList_InsertItem(owned, 0, u"d", nullptr);
    EXPECT_EQ(Lines(owned), (Arr{u"a", u"b", u"c", u"d"}));
    // No duplicate check: the caller decided to insert.
    StrList_InsertItem(owned, 0, u"A", nullptr);
    EXPECT_EQ(owned.Count(), 5);
  }
  EXPECT_EQ(freed, 1);

  // On an unsorted list the given index is used as it stands.
  StrList_InsertItem(plain, 1, u"mid", nullptr);
  EXPECT_EQ(Lines(plain), (Arr{u"Beta", u"mid", u"alpha"}));
}

TEST(StrListRoutines, DuplicatesAndEmptyLines) {
  TStringList list;
  Fill(list, {u"Alpha", u"beta", u"ALPHA", u"Beta", u"gamma", u"\u00C4pfel", u"\u00E4pfel", u"alpha"});
  // Duplicates are compared without regard to case, also for Ä and ä; the first spelling of each
  // is kept, in the original order.
  RemoveDuplicatesInStrList(list);
  EXPECT_EQ(Lines(list), (Arr{u"Alpha", u"beta", u"gamma", u"\u00C4pfel"}));

  TStringList lines;
  Fill(lines, {u"a", u"", u"   ", u" b ", u"\t"});
  TStringList copy;
  copy.Assign(lines);
  // With true, lines of only spaces or tabs count as empty as well; with false only zero-length
  // lines go.
  RemoveEmptyLinesInStrList(lines, true);
  EXPECT_EQ(Lines(lines), (Arr{u"a", u" b "}));
  RemoveEmptyLinesInStrList(copy, false);
  EXPECT_EQ(Lines(copy), (Arr{u"a", u"   ", u" b ", u"\t"}));
}

TEST(StrListRoutines, DeleteRange) {
  int freed = 0;
  TStringList list;
  for (const char16_t* s : {u"a", u"b", u"c", u"d"}) list.AddObject(s, new Tracked(freed));
  // Deletes indices 1 to 2 inclusive, frees their objects because the second argument is true, and
  // returns the number removed.
  EXPECT_EQ(DeleteRangeInStrListEx(list, true, 1, 2), 2);
  EXPECT_EQ(Lines(list), (Arr{u"a", u"d"}));
  EXPECT_EQ(freed, 2);
  // An end before the start removes nothing and returns 0.
  EXPECT_EQ(DeleteRangeInStrListEx(list, false, 1, 0), 0);
  // kStrListRangeEdge at both ends means from the first line to the last.
  EXPECT_EQ(DeleteRangeInStrListEx(list, true, kStrListRangeEdge, kStrListRangeEdge), 2);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(freed, 4);

  // A list that owns its objects does not free them a second time.
  auto owned = std::make_unique<TStringList>(true);
  for (const char16_t* s : {u"x", u"y", u"z"}) owned->AddObject(s, new Tracked(freed));
  // Removes index 2 to the end; only z is freed, once, so freed goes from 4 to 5.
  EXPECT_EQ(DeleteRangeInStrListEx(owned, true, false, 2, kStrListRangeEdge), 1);
  EXPECT_EQ(freed, 5);
  // With the third argument true, the list that the deletion leaves empty is destroyed and the
  // pointer reset to null; a null pointer afterwards gives 0.
  EXPECT_EQ(DeleteRangeInStrListEx(owned, true, true, kStrListRangeEdge, 1), 2);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(freed, 7);
  EXPECT_EQ(DeleteRangeInStrListEx(owned, true, true, 0, 1), 0);
}

TEST(StrListRoutines, SliceAndTruncate) {
  TStringList list;
  Fill(list, {u" a", u"", u"  ", u"b "});
  // An end of -1 means the last line; trimming comes before the empty check, so the line of two
  // spaces is dropped.
  EXPECT_EQ(GetStrListAsDynStrArr(list, gsaTrim | gsaSkipEmpty, 0, -1), (Arr{u"a", u"b"}));
  // Bounds outside the list are clamped to it.
  EXPECT_EQ(GetStrListAsDynStrArr(list, gsaSkipEmpty, -5, 99), (Arr{u" a", u"  ", u"b "}));
  EXPECT_EQ(GetStrListAsDynStrArr(list, gsaTrim, 1, 2), (Arr{u"", u""}));
  EXPECT_EQ(GetStrListAsDynStrArr(list, 0, 3, 2), Arr{});

  // A count above the size changes nothing, and a negative count empties the list.
  TruncateStrList(list, 9);
  EXPECT_EQ(list.Count(), 4);
  TruncateStrList(list, 2);
  EXPECT_EQ(Lines(list), (Arr{u" a", u""}));
  TruncateStrList(list, -3);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace hv
