/*
 * Tests the string list in its sorted and unsorted forms. It covers collation-based order and
 * lookup, duplicate and case rules, positional edits and their index checks, and ownership of
 * attached objects. It also covers change notifications, the line, comma and delimited text forms,
 * name=value access, sorting, assignment, and a long random run checked against a std::vector. The
 * helpers turn a list into a vector of lines and back, and Show renders lines for failure
 * messages. The fixture sets the English collation locale and resets the Tracked counter before
 * each test, and clears the locale afterwards, so every expected order depends on that set-up.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Collation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace hv {
namespace {

using Lines = std::vector<String>;

// Reads every line through Get, so EXPECT_EQ can compare a whole list at once; it accepts any
// TStrings.
Lines LinesOf(const TStrings& list) {
  Lines lines;
  for (Integer i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

// Clears first so the list holds only the given lines; on a sorted list Add would place them in
// collation order rather than the given order.
void SetLines(TStrings& list, const Lines& lines) {
  list.Clear();
  for (const String& s : lines) list.Add(s);
}

std::string Show(const Lines& lines) {
  std::string out;
  for (const String& s : lines) {
    out += "[";
    for (Char c : s) out += c < 128 ? char(c) : '?';
    out += "]";
  }
  return out;
}

// Counts live instances, so tests can see which objects a list freed.
struct Tracked : TObject {
  // Shared by every test in the file; SetUp sets it back to zero.
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() override { --alive; }
};

class StringListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every expected order below assumes this locale; TearDown clears it again.
    SetCollationLocale("en");
    Tracked::alive = 0;
  }
  void TearDown() override { SetCollationLocale(""); }
};

TEST_F(StringListTest, SortedListKeepsPeoplesOrderAndFindsInsertionPoint) {
  TStringList list;
  list.SetSorted(true);
  // Add on a sorted list places each line by collation, not by code unit, so the accented line
  // does not end up after every ASCII line.
  for (const char16_t* s : {u"pear", u"Apple", u"\u00C4pfel", u"banana", u"apple", u"a-b", u"ab"})
    list.Add(s);
  // "apple" is a duplicate of "Apple" without regard to case; "a-b" is not one of "ab".
  EXPECT_EQ(LinesOf(list), (Lines{u"a-b", u"ab", u"\u00C4pfel", u"Apple", u"banana", u"pear"}));

  Integer index = -1;
  // Find ignores case by default, so BANANA matches banana at index 4.
  EXPECT_TRUE(list.Find(u"BANANA", index));
  EXPECT_EQ(index, 4);
  // On a miss, index is the insertion point: cherry falls between banana (4) and pear, so 5.
  EXPECT_FALSE(list.Find(u"cherry", index));
  EXPECT_EQ(index, 5);
  // A key after every line gives Count(), here 6.
  EXPECT_FALSE(list.Find(u"zz", index));
  EXPECT_EQ(index, 6);
  EXPECT_EQ(list.IndexOf(u"APPLE"), 3);
  EXPECT_EQ(list.IndexOf(u"apples"), -1);
  // Add returns the new line's position: Mango goes after banana (4) and before pear, so 5.
  EXPECT_EQ(list.Add(u"Mango"), 5);
}

TEST_F(StringListTest, PunctuationIgnoringRulesStillKeepDifferentTexts) {
  // With the shifted alternate setting, punctuation and spaces are ignorable, yet a-b and a b are
  // still kept as separate lines. Only AB folds into ab, which leaves 3 lines, so equality under
  // the collator alone does not make a duplicate here.
  SetCollationLocale("en@colAlternate=shifted");
  TStringList list;
  list.SetSorted(true);
  for (const char16_t* s : {u"ab", u"a-b", u"a b", u"AB"}) list.Add(s);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf(u"a-b") >= 0 && list.IndexOf(u"a b") >= 0, true);
}

TEST_F(StringListTest, DuplicateRulesOfSortedList) {
  // Each rule gets a fresh list holding a, b and c, so the clash with B always happens at index 1.
  for (TDuplicates dup : {dupIgnore, dupAccept, dupError}) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dup);
    list.Add(u"b");
    list.Add(u"a");
    // The list is built without ownership, so it never frees this stack object; the object only
    // gives AddObject something to store.
    Tracked other;
    list.AddObject(u"c", &other);
    switch (dup) {
      case dupIgnore:
        // dupIgnore returns the index of the equal line already present and adds nothing.
        EXPECT_EQ(list.Add(u"B"), 1);
        EXPECT_EQ(list.Count(), 3);
        break;
      case dupAccept:
        EXPECT_EQ(list.Add(u"B"), 1);  // goes before the equal line
        EXPECT_EQ(LinesOf(list), (Lines{u"a", u"B", u"b", u"c"}));
        break;
      case dupError:
        // dupError throws and leaves the three lines as they were.
        EXPECT_THROW(list.Add(u"B"), EStringListError);
        EXPECT_EQ(list.Count(), 3);
        break;
    }
  }
  // An unsorted list takes every line.
  TStringList plain;
  // Duplicate rules take effect only when sorted, so dupError here still accepts the second a.
  plain.SetDuplicates(dupError);
  plain.Add(u"a");
  plain.Add(u"a");
  EXPECT_EQ(plain.Count(), 2);
}

TEST_F(StringListTest, CaseSensitiveListTellsCaseApartAndResorts) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  for (const char16_t* s : {u"b", u"B", u"a", u"A"}) list.Add(s);
  // Switching on case sensitivity sorts the list again; under this collation a lowercase letter
  // comes just before its uppercase form.
  list.SetCaseSensitive(true);
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"A", u"b", u"B"}));
  EXPECT_EQ(list.IndexOf(u"B"), 3);
  // With case sensitivity on, only an exact match is a duplicate: A is already present and is
  // dropped, while c is new.
  list.SetDuplicates(dupIgnore);
  list.Add(u"A");
  list.Add(u"c");
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"A", u"b", u"B", u"c"}));

  TStringList unsorted;
  SetLines(unsorted, {u"Abc", u"abc"});
  // An unsorted list searches in order and, ignoring case by default, finds Abc first.
  EXPECT_EQ(unsorted.IndexOf(u"ABC"), 0);
  unsorted.SetCaseSensitive(true);
  EXPECT_EQ(unsorted.IndexOf(u"abc"), 1);
  EXPECT_EQ(unsorted.IndexOf(u"ABC"), -1);
}

TEST_F(StringListTest, PositionalEditsAndIndexErrors) {
  TStringList list;
  SetLines(list, {u"a", u"b", u"c", u"d"});
  // Trace: Insert(0) gives x a b c d; Insert at Count appends, giving x a b c d y; Move(0,3) takes
  // x out and puts it at 3, giving a b c x d y; Exchange(0,5) swaps the two ends.
  list.Insert(0, u"x");
  list.Insert(5, u"y");
  list.Move(0, 3);
  list.Exchange(0, 5);
  EXPECT_EQ(LinesOf(list), (Lines{u"y", u"b", u"c", u"x", u"d", u"a"}));
  list.Delete(1);
  list.Put(0, u"z");
  EXPECT_EQ(LinesOf(list), (Lines{u"z", u"c", u"x", u"d", u"a"}));

  const Integer n = list.Count();
  // Each call is one step out of range: Get, Put, Delete, Move and Exchange accept 0..Count-1, and
  // Insert accepts 0..Count.
  std::vector<std::function<void()>> bad = {[&] { list.Get(-1); },
                                            [&] { list.Get(n); },
                                            [&] { list.GetObject(n); },
                                            [&] { list.Put(n, u"q"); },
                                            [&] { list.PutObject(-1, nullptr); },
                                            [&] { list.Delete(n); },
                                            [&] { list.Insert(n + 1, u"q"); },
                                            [&] { list.Insert(-1, u"q"); },
                                            [&] { list.Move(0, n); },
                                            [&] { list.Exchange(-1, 0); }};
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(bad[i](), EStringListError) << "case " << i;
  // None of the failed calls may change the list.
  EXPECT_EQ(list.Count(), n);

  // Setting Sorted orders the five lines as a c d x z. From then on, every positional write that
  // could break the order throws, and CustomSort throws as well.
  list.SetSorted(true);
  std::vector<std::function<void()>> sortedOnly = {
      [&] { list.Insert(0, u"q"); }, [&] { list.Put(0, u"q"); }, [&] { list.Move(0, 1); },
      [&] { list.Exchange(0, 1); },
      [&] { list.CustomSort([](const TStringList&, Integer, Integer) { return 0; }); }};
  for (size_t i = 0; i < sortedOnly.size(); ++i)
    EXPECT_THROW(sortedOnly[i](), EStringListError) << "case " << i;
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"c", u"d", u"x", u"z"}));

  // A caller that found the place itself may insert into a sorted list.
  Integer at = -1;
  // Find gives the insertion point 1 for b, and InsertItem takes that index as it is. An index
  // past Count (7 with 6 lines) still throws.
  EXPECT_FALSE(list.Find(u"b", at));
  list.InsertItem(at, u"b", nullptr);
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b", u"c", u"d", u"x", u"z"}));
  EXPECT_THROW(list.InsertItem(7, u"q", nullptr), EStringListError);
}

TEST_F(StringListTest, OwnedObjectsAreFreedWithTheirLinesOnly) {
  {
    // The true argument makes the list own its objects: deleting or clearing a line frees its
    // object, while moving, exchanging and PutObject do not.
    TStringList list(true);
    Tracked* kept = new Tracked;
    list.AddObject(u"a", new Tracked);
    list.AddObject(u"b", kept);
    list.AddObject(u"c", new Tracked);
    list.AddObject(u"d", new Tracked);
    EXPECT_EQ(list.IndexOfObject(kept), 1);
    list.Move(1, 3);  // moving must not free the object
    // After Move the order is a c d b, and Exchange turns it into c a d b, so kept sits at 3.
    list.Exchange(0, 1);
    EXPECT_EQ(list.GetObject(3), kept);
    EXPECT_EQ(Tracked::alive, 4);
    // Deletes c and frees its object, so the count drops from 4 to 3.
    list.Delete(0);
    EXPECT_EQ(Tracked::alive, 3);
    Tracked* replaced = static_cast<Tracked*>(list.GetObject(0));
    list.PutObject(0, nullptr);  // the caller takes the object back
    delete replaced;
    EXPECT_EQ(Tracked::alive, 2);
    // Frees the two remaining objects, those of d and b.
    list.Clear();
    EXPECT_EQ(Tracked::alive, 0);
    // This object is left in the list, so the owning list's destructor must free it; the check
    // follows the block.
    list.AddObject(u"e", new Tracked);
  }
  EXPECT_EQ(Tracked::alive, 0);

  // A default list does not own its objects, so neither Delete nor destruction frees notOwned,
  // which is the one instance still counted.
  Tracked notOwned;
  {
    TStringList list;
    list.AddObject(u"a", &notOwned);
    list.Delete(0);
    list.AddObject(u"a", &notOwned);
  }
  EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(StringListTest, ChangeEventsAreHeldBackDuringUpdates) {
  TStringList list;
  std::string log;
  // OnChanging fires before each edit and OnChange after it, logged as < and >.
  list.OnChanging = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    log += "<";
  };
  list.OnChange = [&](TObject*) { log += ">"; };
  list.Add(u"b");
  list.Add(u"a");
  EXPECT_EQ(log, "<><>");
  log.clear();
  // Updates nest. The first edit inside reports OnChanging once, and OnChange waits for the
  // outermost EndUpdate even though Sort also ran.
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(u"c");
  list.Sort();
  list.EndUpdate();
  EXPECT_EQ(log, "<");
  list.EndUpdate();
  EXPECT_EQ(log, "<>");
  log.clear();
  list.SetText(u"x\r\ny\r\nz");  // one notification for the whole text
  EXPECT_EQ(log, "<>");
  log.clear();
  // A Delete that throws reports nothing. The first Clear reports one pair, and the second, on an
  // empty list, reports none.
  EXPECT_THROW(list.Delete(7), EStringListError);
  list.Clear();
  list.Clear();  // nothing to clear, nothing to report
  EXPECT_EQ(log, "<>");
}

TEST_F(StringListTest, TextBreaksEveryLineWithCrLfAndReadsAnyBreak) {
  TStringList list;
  SetLines(list, {u"a", u"", u"b"});
  // Every line ends with CRLF, the last one too, so the empty middle line gives two breaks in a
  // row.
  EXPECT_EQ(list.Text(), u"a\r\n\r\nb\r\n");
  struct Case {
    const char16_t* text;
    Lines lines;
  };
  // Reading accepts CRLF, a lone LF and a lone CR. A final break adds no empty line, but LF
  // followed by CR counts as two breaks, and blanks and tabs stay inside the line.
  const Case cases[] = {
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\nb\rc", {u"a", u"b", u"c"}},
      {u"a\r\n", {u"a"}},
      {u"", {}},
      {u"\r\n", {u""}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\n\r\n", {u"a", u""}},
      {u" x \t", {u" x \t"}},
  };
  for (const Case& c : cases) {
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << Show(c.lines);
  }
  // A sorted list sorts what it reads.
  TStringList sorted;
  sorted.SetSorted(true);
  // B is a duplicate of b when case is ignored and is dropped under the default rule, and the rest
  // is sorted.
  sorted.SetText(u"b\na\nB");
  EXPECT_EQ(LinesOf(sorted), (Lines{u"a", u"b"}));
}

TEST_F(StringListTest, CommaTextQuotesWhatWouldNotReadBack) {
  struct Case {
    Lines lines;
    const char16_t* text;
  };
  // Lines holding blanks, commas, quotes or tabs are quoted, with inner quotes doubled. An empty
  // line needs quotes only when it stands alone, since an empty text reads back as no lines at
  // all, while a,,b and a, read back their empty fields.
  const Case cases[] = {
      {{u"a", u"b"}, u"a,b"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"say \"hi\""}, u"\"say \"\"hi\"\"\""},
      {{u"x,y"}, u"\"x,y\""},
      {{u""}, u"\"\""},
      {{u"a", u"", u"b"}, u"a,,b"},
      {{u"a", u""}, u"a,"},
      {{u"", u""}, u","},
      {{}, u""},
      {{u"tab\there"}, u"\"tab\there\""},
  };
  TStringList list;
  // Each case checks both directions: writing the lines and reading the text back.
  for (const Case& c : cases) {
    SetLines(list, c.lines);
    EXPECT_EQ(list.CommaText(), c.text) << Show(c.lines);
    list.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << Show(c.lines);
  }
  // Reading only: blanks separate and are dropped; an open quote runs to the end.
  const std::pair<const char16_t*, Lines> reads[] = {
      {u"  a , b  ", {u"a", u"b"}},
      {u"a b", {u"a", u"b"}},
      {u"\"ab", {u"ab"}},
      {u"\"a\"b,c", {u"a", u"b", u"c"}},
  };
  // Outside quotes a space also splits fields, so a b gives two lines. Text after a closing quote
  // starts a new field, so "a"b,c gives three.
  for (const auto& [text, lines] : reads) {
    list.SetCommaText(text);
    EXPECT_EQ(LinesOf(list), lines) << Show(lines);
  }
}

TEST_F(StringListTest, DelimitedTextFollowsTheListSettings) {
  TStringList list;
  list.SetDelimiter(u';');
  list.SetStrictDelimiter(true);
  // With a strict semicolon delimiter only the delimiter splits, so blanks stay inside the field;
  // the quoted d;e stays one field, and ;; gives an empty one.
  list.SetDelimitedText(u" a b ;c;;\"d;e\"");
  EXPECT_EQ(LinesOf(list), (Lines{u" a b ", u"c", u"", u"d;e"}));
  // Writing quotes d;e because it holds the delimiter, but leaves " a b " bare under strict mode.
  EXPECT_EQ(list.DelimitedText(), u" a b ;c;;\"d;e\"");
  // CommaText follows comma rules instead: the blanks now need quotes, while d;e does not.
  EXPECT_EQ(list.CommaText(), u"\" a b \",c,,d;e");

  // A blank delimiter still keeps empty fields apart.
  list.SetStrictDelimiter(false);
  list.SetDelimiter(u'\t');
  list.SetDelimitedText(u"a\t\tb");
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"", u"b"}));

  list.SetQuoteChar(0);  // no quoting at all
  list.SetDelimiter(u',');
  SetLines(list, {u"a b", u"c\"d"});
  // With quoting off, the blank and the quote are written as they are.
  EXPECT_EQ(list.DelimitedText(), u"a b,c\"d");
}

TEST_F(StringListTest, NamesAndValues) {
  TStringList list;
  SetLines(list, {u"Width=10", u"plain", u"Title=a=b", u"empty="});
  // A line splits at its first separator, so Title=a=b has the value a=b. A line without a
  // separator has an empty name and value, and name lookup ignores case.
  EXPECT_EQ(list.Names(0), u"Width");
  EXPECT_EQ(list.Names(1), u"");
  EXPECT_EQ(list.ValueFromIndex(1), u"");
  EXPECT_EQ(list.Values(u"WIDTH"), u"10");
  EXPECT_EQ(list.Values(u"title"), u"a=b");
  EXPECT_EQ(list.Values(u"missing"), u"");
  EXPECT_EQ(list.IndexOfName(u"Empty"), 3);
  // plain has no separator, so it does not count as a name.
  EXPECT_EQ(list.IndexOfName(u"plain"), -1);

  // On an existing name, SetValues rewrites the line with the spelling given here, which is why
  // Width becomes width. An unknown name is appended, and an empty value removes the line.
  // SetValueFromIndex keeps the name and replaces only the value.
  list.SetValues(u"width", u"20");
  list.SetValues(u"Height", u"5");
  list.SetValues(u"Title", u"");
  list.SetValueFromIndex(0, u"30");
  EXPECT_EQ(LinesOf(list), (Lines{u"width=30", u"plain", u"empty=", u"Height=5"}));

  // The separator is a list setting, so Key:Value now splits at the colon.
  list.SetNameValueSeparator(u':');
  list.Add(u"Key:Value");
  EXPECT_EQ(list.Values(u"key"), u"Value");
}

TEST_F(StringListTest, SortingIsStableAndFollowsTheComparison) {
  TStringList list;
  SetLines(list, {u"ccc", u"a", u"bb", u"b", u"aa", u"c"});
  std::vector<Integer> seen;
  // CustomSort passes the list itself and two indices. Sorting by length keeps equal lengths in
  // their original order, a b c and then bb aa, which shows the sort is stable.
  list.CustomSort([&](const TStringList& l, Integer i, Integer j) {
    EXPECT_EQ(&l, &list);
    return int(l.Get(i).size()) - int(l.Get(j).size());
  });
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b", u"c", u"bb", u"aa", u"ccc"}));

  SetLines(list, {u"\u00E9t\u00E9", u"Zeta", u"eta", u"Eta"});
  // The default sort uses the collation: eta before Eta, the accented word after both, and Zeta
  // last despite its capital.
  list.Sort();
  EXPECT_EQ(LinesOf(list), (Lines{u"eta", u"Eta", u"\u00E9t\u00E9", u"Zeta"}));
  // A failing comparison leaves the lines as they were.
  EXPECT_THROW(
      list.CustomSort([](const TStringList&, Integer, Integer) -> int { throw EConvertError(u"x"); }),
      EConvertError);
  // The lines are unchanged after the comparison threw.
  EXPECT_EQ(LinesOf(list), (Lines{u"eta", u"Eta", u"\u00E9t\u00E9", u"Zeta"}));
}

TEST_F(StringListTest, AssignCopiesLinesObjectsAndRules) {
  Tracked obj;
  TStringList source;
  source.SetCaseSensitive(true);
  source.SetSorted(true);
  source.SetDuplicates(dupError);
  source.SetDelimiter(u';');
  source.Add(u"b");
  source.AddObject(u"B", &obj);
  source.Add(u"a");

  TStringList copy;
  copy.Add(u"old");
  // Assign drops the old line and copies the lines, the object pointers and the sort, case,
  // duplicate and delimiter settings.
  copy.Assign(source);
  EXPECT_TRUE(copy.Equals(source));
  EXPECT_TRUE(copy.Sorted());
  EXPECT_TRUE(copy.CaseSensitive());
  EXPECT_EQ(copy.Duplicates(), dupError);
  // Sorted with case sensitivity the lines are a b B, so the object added with B is at 2.
  EXPECT_EQ(copy.GetObject(2), &obj);
  EXPECT_EQ(copy.DelimitedText(), u"a;b;B");
  // dupError was copied too, so adding a again throws.
  EXPECT_THROW(copy.Add(u"a"), EStringListError);

  // On the sorted dupError copy, adding itself throws and leaves 3 lines; the unsorted list below
  // appends a copy of itself instead.
  EXPECT_THROW(copy.AddStrings(copy), EStringListError);
  EXPECT_EQ(copy.Count(), 3);
  TStringList doubled;
  SetLines(doubled, {u"x", u"y"});
  doubled.AddStrings(doubled);
  EXPECT_EQ(LinesOf(doubled), (Lines{u"x", u"y", u"x", u"y"}));
  EXPECT_FALSE(doubled.Equals(copy));
}

// The list keeps its lines in blocks; positional edits across block borders must behave exactly
// like a plain array.
TEST_F(StringListTest, ManyEditsMatchAPlainArray) {
  // A fixed seed makes the 6000 steps repeatable. Half the ops insert (0 to 4, or any op on an
  // empty list), two tenths delete, two tenths move and one tenth exchange.
  std::mt19937 rng(7);
  TStringList list;
  Lines model;
  for (int step = 0; step < 6000; ++step) {
    const Integer n = Integer(model.size());
    const unsigned op = rng() % 10;
    if (op < 5 || n == 0) {
      // Taking the remainder of n + 1 lets an insert land at the end as well.
      Integer at = Integer(rng() % unsigned(n + 1));
      // Names cycle through letter pairs, so step 27 gives LbB. Repeats do no harm in an unsorted
      // list.
      String s = u"L" + String(1, Char(u'a' + step % 26)) + String(1, Char(u'A' + (step / 26) % 26));
      list.Insert(at, s);
      model.insert(model.begin() + at, s);
    } else if (op < 7) {
      Integer at = Integer(rng() % unsigned(n));
      list.Delete(at);
      model.erase(model.begin() + at);
    } else if (op < 9) {
      Integer from = Integer(rng() % unsigned(n)), to = Integer(rng() % unsigned(n));
      list.Move(from, to);
      // The model copies Move: remove at from, then insert at to in the shortened array.
      String s = model[size_t(from)];
      model.erase(model.begin() + from);
      model.insert(model.begin() + to, s);
    } else {
      Integer i = Integer(rng() % unsigned(n)), j = Integer(rng() % unsigned(n));
      list.Exchange(i, j);
      std::swap(model[size_t(i)], model[size_t(j)]);
    }
  }
  // Inserts outnumber deletes, so the list must grow past 1000 lines to cross block borders.
  ASSERT_GT(model.size(), 1000u);
  EXPECT_EQ(LinesOf(list), model);

  // And a sorted list filled in reverse order stays sorted across its blocks.
  TStringList sorted;
  sorted.SetSorted(true);
  // Counting down sends each Add towards the front. The CJK character makes every key distinct, so
  // each neighbouring pair must be strictly ordered under the list's own comparison.
  for (int i = 3000; i > 0; --i)
    sorted.Add(u"k" + String(1, Char(u'0' + i % 10)) + String(1, Char(0x4E00 + i)));
  for (Integer i = 1; i < sorted.Count(); ++i) ASSERT_LT(sorted.CompareStrings(sorted[i - 1], sorted[i]), 0);
  EXPECT_EQ(sorted.Count(), 3000);
}

}  // namespace
}  // namespace hv
