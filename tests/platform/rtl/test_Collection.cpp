/*
 * Tests an owned list of items that reports its changes. TLoggingCollection records each Notify
 * and Update, and TTagItem carries one string so order and copies are visible. Each change sends
 * its notifications first, then one Update with no item, except inside BeginUpdate, where that
 * update waits for EndUpdate. Items know their index, their collection and an ID that is not
 * reused after a delete.
 */
#include "platform/rtl/Collection.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

struct TTagItem : TCollectionItem {
  String Tag;
  // Copies only from another TTagItem. Anything else goes to the base, which throws EConvertError
  // naming both types.
  void Assign(const TObject* Source) override {
    if (const auto* other = dynamic_cast<const TTagItem*>(Source)) {
      Tag = other->Tag;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};

// Records every notification and update, in order.
struct TLoggingCollection : TCollection {
  TLoggingCollection() : TCollection(FactoryOf<TTagItem>()) {}
  std::vector<std::string> Log;
  TTagItem* AddTag(const String& tag) {
    auto* item = static_cast<TTagItem*>(Add());
    item->Tag = tag;
    return item;
  }
  String Tags() const {
    String s;
    for (Integer i = 0; i < Count(); ++i) s += static_cast<TTagItem*>(GetItem(i))->Tag;
    return s;
  }

 protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    // Indexed by the notification's value, so the names must follow the enum's order.
    static const char* names[] = {"added", "extracting", "deleting"};
    Log.push_back(names[int(Action)]);
  }
  void Update(TCollectionItem* Item) override { Log.push_back(Item ? "update-item" : "update-all"); }
};

TEST(Collection, AddInsertDeleteKeepOrderAndNotify) {
  TLoggingCollection c;
  c.AddTag(u"A");
  c.AddTag(u"C");
  EXPECT_EQ(c.Log, (std::vector<std::string>{"added", "update-all", "added", "update-all"}));
  static_cast<TTagItem*>(c.Insert(1))->Tag = String(u"B");
  EXPECT_EQ(c.Tags(), u"ABC");
  EXPECT_EQ(c.GetItem(1)->Index(), 1);
  EXPECT_EQ(c.GetItem(1)->Collection(), &c);

  c.Log.clear();
  c.Delete(0);
  // Delete announces deleting, then extracting, then one update for the whole collection.
  EXPECT_EQ(c.Log, (std::vector<std::string>{"deleting", "extracting", "update-all"}));
  EXPECT_EQ(c.Tags(), u"BC");

  EXPECT_THROW(c.GetItem(2), EListError);
  EXPECT_THROW(c.GetItem(-1), EListError);
  EXPECT_THROW(c.Insert(3), EListError);
}

TEST(Collection, RemovalTakesTheItemItAnnounced) {
  // A handler that reorders the items while one is being removed must not make another go.
  struct TReordering : TLoggingCollection {
    TCollectionNotification MoveOn = TCollectionNotification::cnAdded;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
      // Moves the item being removed to the end in the middle of its removal. Delete must still
      // remove A, not whatever then sits at index 0.
      if (Action == MoveOn) Item->SetIndex(Count() - 1);
    }
  };
  for (auto action : {TCollectionNotification::cnDeleting, TCollectionNotification::cnExtracting}) {
    TReordering c;
    for (const char16_t* tag : {u"A", u"B", u"C"}) c.AddTag(tag);
    c.MoveOn = action;
    c.Delete(0);
    EXPECT_EQ(c.Tags(), u"BC") << int(action);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
  }
}

TEST(Collection, IdsStayUniqueAfterDeletes) {
  TLoggingCollection c;
  auto* a = c.AddTag(u"A");
  c.AddTag(u"B");
  c.Delete(1);
  auto* d = c.AddTag(u"D");
  EXPECT_NE(a->ID(), d->ID());
  EXPECT_EQ(c.FindItemID(d->ID()), d);
  // A got 0 and B got 1. After B's delete, D gets 2, so ID 1 finds nothing.
  EXPECT_EQ(c.FindItemID(1), nullptr);  // the deleted item's ID
}

TEST(Collection, SetIndexMovesAndUpdatesWholeCollection) {
  TLoggingCollection c;
  for (auto t : {u"A", u"B", u"C", u"D"}) c.AddTag(t);
  c.Log.clear();
  // ABCD becomes BCAD: A goes to the third place and B and C move up. An index past the end throws
  // and leaves the order as it was.
  c.GetItem(0)->SetIndex(2);
  EXPECT_EQ(c.Tags(), u"BCAD");
  EXPECT_EQ(c.Log, (std::vector<std::string>{"update-all"}));
  c.GetItem(3)->SetIndex(0);
  EXPECT_EQ(c.Tags(), u"DBCA");
  EXPECT_THROW(c.GetItem(0)->SetIndex(4), EListError);
  EXPECT_EQ(c.Tags(), u"DBCA");
}

TEST(Collection, UpdateBracketSendsOneUpdateAtTheEnd) {
  TLoggingCollection c;
  c.BeginUpdate();
  c.AddTag(u"A");
  c.AddTag(u"B");
  c.Clear();
  // Clear sends extracting for each item, with no deleting, and no update while the bracket is
  // open.
  EXPECT_EQ(c.Log, (std::vector<std::string>{"added", "added", "extracting", "extracting"}));
  c.EndUpdate();
  EXPECT_EQ(c.Log.back(), "update-all");
  EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, AssignCopiesItemsThroughTheirAssign) {
  TLoggingCollection src, dst;
  src.AddTag(u"X");
  src.AddTag(u"Y");
  dst.AddTag(u"old");
  dst.Assign(&src);
  EXPECT_EQ(dst.Tags(), u"XY");
  // dst's old item is replaced by new items copied through TTagItem::Assign, not by the source's
  // own items.
  EXPECT_NE(dst.GetItem(0), src.GetItem(0));

  TObject foreign;
  EXPECT_THROW(dst.Assign(&foreign), EConvertError);
  try {
    dst.GetItem(0)->Assign(&foreign);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a TObject to a TTagItem");
  }
  // SetItem copies the given item's Tag into slot 1 through Assign.
  dst.SetItem(1, src.GetItem(0));
  EXPECT_EQ(dst.Tags(), u"XX");
}

}  // namespace
}  // namespace hv
