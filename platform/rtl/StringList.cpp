/*
 * Keeps ordered lines, each with an optional object pointer. TStrings builds adding, moving,
 * exchanging, searching, the CR LF text form, the delimited form and name=value access only from
 * the virtual core operations, so every descendant gets them. TStringList keeps its lines in an
 * ItemStore of bounded blocks, found through a table of block start indexes, and in sorted mode
 * searches and inserts by binary search. Each TStringList change fires OnChanging before and
 * OnChange after unless an update is pending. Operations of several steps hold an UpdateGuard, so
 * a caller sees at most one pair of notifications for the whole operation.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Collation.h"
#include "platform/rtl/SortOrder.h"
#include "platform/rtl/Utf.h"

#include <algorithm>
#include <charconv>
#include <exception>

namespace hv {

namespace {

// Lines per block of the list's storage: large enough that blocks are few, small enough that
// moving the lines of one block is cheap.
constexpr size_t kBlockMax = 512;

// Holds change notification back for the lifetime of the guard. A failing change handler does
// not replace an error already on its way out.
class UpdateGuard {
 public:
  explicit UpdateGuard(TStrings& list) : FList(list), FUncaught(std::uncaught_exceptions()) {
    FList.BeginUpdate();
  }
  // Declared noexcept(false) because destructors are otherwise noexcept, and an OnChange handler
  // throwing out of EndUpdate would end the program. The exception is let through only when the
  // guarded code did not throw itself, which the count taken at construction tells.
  ~UpdateGuard() noexcept(false) {
    if (std::uncaught_exceptions() == FUncaught) {
      FList.EndUpdate();
      return;
    }
    try {
      FList.EndUpdate();
    } catch (...) {
    }
  }
  UpdateGuard(const UpdateGuard&) = delete;
  UpdateGuard& operator=(const UpdateGuard&) = delete;

 private:
  TStrings& FList;
  int FUncaught;
};

// Every character up to U+0020 counts, so tab, CR and LF as well as the blank.
bool IsBlankOrControl(Char c) { return c <= u' '; }

String IntText(Integer v) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return AsciiToString(std::string_view(buf, size_t(res.ptr - buf)));
}

}  // namespace

// ---- TStrings ----

void TStrings::Error(const String& message) { throw EStringListError(message); }

void TStrings::IndexError(Integer index) { Error(u"List index out of bounds (" + IntText(index) + u")"); }

Integer TStrings::Add(const String& s) { return AddObject(s, nullptr); }

// The index is the count before the insert, and the insert goes through the virtual InsertObject,
// so a descendant's insertion rules apply.
Integer TStrings::AddObject(const String& s, TObject* obj) {
  Integer index = Count();
  InsertObject(index, s, obj);
  return index;
}

void TStrings::AddStrings(const TStrings& source) {
  UpdateGuard guard(*this);
  // Adding to a sorted list inserts at the sorted place and shifts lines not yet read, so the
  // list's own lines and objects are copied out before any is added.
  if (&source == this) {
    std::vector<std::pair<String, TObject*>> copy;
    for (Integer i = 0, n = Count(); i < n; ++i) copy.emplace_back(Get(i), GetObject(i));
    for (auto& [s, obj] : copy) AddObject(s, obj);
    return;
  }
  for (Integer i = 0, n = source.Count(); i < n; ++i) AddObject(source.Get(i), source.GetObject(i));
}

void TStrings::Move(Integer curIndex, Integer newIndex) {
  if (curIndex == newIndex) return;
  UpdateGuard guard(*this);
  // newIndex counts places in the list after removal: in a, b, c, Move(0, 2) gives b, c, a.
  String s = Get(curIndex);
  TObject* obj = GetObject(curIndex);
  PutObject(curIndex, nullptr);  // a list that owns its objects must not free this one
  Delete(curIndex);
  InsertObject(newIndex, s, obj);
}

void TStrings::Exchange(Integer index1, Integer index2) {
  UpdateGuard guard(*this);
  String s1 = Get(index1);
  TObject* o1 = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s1);
  PutObject(index2, o1);
}

Integer TStrings::IndexOf(const String& s) const {
  for (Integer i = 0, n = Count(); i < n; ++i)
    if (SameStrings(Get(i), s)) return i;
  return -1;
}

Integer TStrings::IndexOfName(const String& name) const {
  for (Integer i = 0, n = Count(); i < n; ++i) {
    String line = Get(i);
    // Only the first separator splits, so in "a=b=c" the name is "a". A line without separator
    // never matches, even an empty name.
    size_t sep = line.find(FNameValueSeparator);
    if (sep != String::npos && SameStrings(line.substr(0, sep), name)) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(const TObject* obj) const {
  for (Integer i = 0, n = Count(); i < n; ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

// SetUpdateState runs before the count leaves zero, so a descendant that checks UpdateCount there
// still sees 0 and notifies once. Nested calls only count.
void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

// An unmatched EndUpdate is ignored. The count is back at zero before SetUpdateState(false), for
// the same reason as in BeginUpdate.
void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

String TStrings::Text() const {
  const Integer n = Count();
  std::vector<String> lines;
  lines.reserve(size_t(n));
  size_t total = 0;
  for (Integer i = 0; i < n; ++i) {
    lines.push_back(Get(i));
    total += lines.back().size() + 2;
  }
  String result;
  result.reserve(total);
  for (const String& line : lines) {
    result += line;
    result += u"\r\n";
  }
  return result;
}

// A CR LF pair is one break, but LF CR is two: "a\n\rb" gives a, an empty line and b. "\r\n" alone
// gives one empty line; empty text gives none.
void TStrings::SetText(StringView text) {
  UpdateGuard guard(*this);
  Clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t start = i;
    while (i < text.size() && text[i] != u'\r' && text[i] != u'\n') ++i;
    Add(String(text.substr(start, i - start)));
    if (i < text.size() && text[i] == u'\r') ++i;
    if (i < text.size() && text[i] == u'\n') ++i;
  }
}

String TStrings::JoinDelimited(Char delimiter, Char quote, bool strict) const {
  const Integer n = Count();
  // A single empty line must not read back as no line at all.
  if (n == 1 && Get(0).empty()) return quote ? String(2, quote) : String();
  String result;
  for (Integer i = 0; i < n; ++i) {
    if (i > 0) result += delimiter;
    String s = Get(i);
    // Quoting is needed for the quote, the delimiter and, when not strict, any blank or control
    // character, since SplitDelimited ends an unquoted item there. With ',' and '"', lines a b and
    // x"y give "a b","x""y". A quote of 0 never quotes.
    bool needsQuotes = quote && std::any_of(s.begin(), s.end(), [&](Char c) {
                         return c == quote || c == delimiter || (!strict && IsBlankOrControl(c));
                       });
    if (!needsQuotes) {
      result += s;
      continue;
    }
    result += quote;
    for (Char c : s) {
      if (c == quote) result += quote;
      result += c;
    }
    result += quote;
  }
  return result;
}

// A quoted item runs to a single quote character, a doubled one standing for one quote; an
// unclosed quote takes the rest. An unquoted item ends at the delimiter or, when not strict, at a
// blank, which also separates items: "a b,c" gives a, b, c, strict gives "a b", c.
void TStrings::SplitDelimited(StringView text, Char delimiter, Char quote, bool strict) {
  UpdateGuard guard(*this);
  Clear();
  const size_t n = text.size();
  size_t p = 0;
  // Blanks are never skipped past the delimiter itself, even when the delimiter is a blank
  // character.
  auto skipBlanks = [&] {
    if (!strict)
      while (p < n && IsBlankOrControl(text[p]) && text[p] != delimiter) ++p;
  };
  skipBlanks();
  while (p < n) {
    String item;
    if (quote && text[p] == quote) {
      ++p;
      while (p < n) {
        if (text[p] == quote) {
          if (p + 1 < n && text[p + 1] == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      size_t start = p;
      while (p < n && text[p] != delimiter && (strict || !IsBlankOrControl(text[p]))) ++p;
      item.assign(text.substr(start, p - start));
    }
    Add(item);
    skipBlanks();
    // With "," the empty item before the delimiter and the one for the trailing delimiter give two
    // empty lines; empty text gives none.
    if (p < n && text[p] == delimiter) {
      ++p;
      if (p == n) Add(String());  // a delimiter at the very end ends with an empty item
      skipBlanks();
    }
  }
}

String TStrings::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(StringView text) {
  SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}

String TStrings::CommaText() const { return JoinDelimited(u',', u'"', false); }

void TStrings::SetCommaText(StringView text) { SplitDelimited(text, u',', u'"', false); }

String TStrings::Names(Integer index) const {
  String line = Get(index);
  size_t sep = line.find(FNameValueSeparator);
  return sep == String::npos ? String() : line.substr(0, sep);
}

String TStrings::Values(const String& name) const {
  Integer i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(const String& name, const String& value) {
  Integer i = IndexOfName(name);
  // An empty value removes the first line with that name, if any, rather than storing "name=".
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  // Only the first matching line is replaced, and with the name as given here.
  String line = name + FNameValueSeparator + value;
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

String TStrings::ValueFromIndex(Integer index) const {
  String line = Get(index);
  size_t sep = line.find(FNameValueSeparator);
  return sep == String::npos ? String() : line.substr(sep + 1);
}

// Names is empty for a line without separator, so that line becomes "=value".
void TStrings::SetValueFromIndex(Integer index, const String& value) {
  if (value.empty())
    Delete(index);
  else
    Put(index, Names(index) + FNameValueSeparator + value);
}

void TStrings::Assign(const TStrings& source) {
  // Returning early matters: Clear would otherwise empty the source before it is read.
  if (&source == this) return;
  UpdateGuard guard(*this);
  Clear();
  FDelimiter = source.FDelimiter;
  FQuoteChar = source.FQuoteChar;
  FNameValueSeparator = source.FNameValueSeparator;
  FStrictDelimiter = source.FStrictDelimiter;
  AddStrings(source);
}

bool TStrings::Equals(const TStrings& other) const {
  const Integer n = Count();
  if (n != other.Count()) return false;
  for (Integer i = 0; i < n; ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

int TStrings::CompareStrings(const String& a, const String& b) const { return CompareTextLocale(a, b); }

bool TStrings::SameStrings(const String& a, const String& b) const { return SameTextLocale(a, b); }

// ---- TStringList storage ----

std::pair<size_t, size_t> TStringList::ItemStore::Locate(Integer index) const {
  // FStarts ascends from 0 and no block is empty, so the block before upper_bound's result holds
  // index. Starts 0, 512, 700 and index 600 give block 1, offset 88. index must lie in [0,
  // Count()).
  auto it = std::upper_bound(FStarts.begin(), FStarts.end(), index);
  size_t block = size_t(it - FStarts.begin()) - 1;
  return {block, size_t(index - FStarts[block])};
}

const TStringList::Item& TStringList::ItemStore::At(Integer index) const {
  auto [b, o] = Locate(index);
  return FBlocks[b][o];
}

TStringList::Item& TStringList::ItemStore::At(Integer index) {
  auto [b, o] = Locate(index);
  return FBlocks[b][o];
}

void TStringList::ItemStore::ShiftStarts(size_t fromBlock, Integer delta) {
  for (size_t b = fromBlock; b < FStarts.size(); ++b) FStarts[b] += delta;
}

void TStringList::ItemStore::Insert(Integer index, Item item) {
  if (index == FCount) {
    // Appending fills the last block and then opens a new one, so a list built by adds is dense.
    if (FBlocks.empty() || FBlocks.back().size() >= kBlockMax) {
      FBlocks.emplace_back().reserve(kBlockMax);
      FStarts.push_back(FCount);
    }
    FBlocks.back().push_back(std::move(item));
    ++FCount;
    return;
  }
  // An index on a block boundary goes to the front of the later block. A block grown to 513 lines
  // is split in half: 256 stay and 257 form the next block, starting 256 after this one.
  auto [b, o] = Locate(index);
  std::vector<Item>& block = FBlocks[b];
  block.insert(block.begin() + ptrdiff_t(o), std::move(item));
  ShiftStarts(b + 1, 1);
  ++FCount;
  if (block.size() > kBlockMax) {
    const size_t half = block.size() / 2;
    std::vector<Item> tail(std::make_move_iterator(block.begin() + ptrdiff_t(half)),
                           std::make_move_iterator(block.end()));
    block.resize(half);
    const Integer tailStart = FStarts[b] + Integer(half);
    FBlocks.insert(FBlocks.begin() + ptrdiff_t(b + 1), std::move(tail));
    FStarts.insert(FStarts.begin() + ptrdiff_t(b + 1), tailStart);
  }
}

// A block left empty is dropped with its start, keeping Locate's rule that no block is empty. The
// object comes back with the item and is not freed here.
TStringList::Item TStringList::ItemStore::Remove(Integer index) {
  auto [b, o] = Locate(index);
  std::vector<Item>& block = FBlocks[b];
  Item item = std::move(block[o]);
  block.erase(block.begin() + ptrdiff_t(o));
  ShiftStarts(b + 1, -1);
  --FCount;
  if (block.empty()) {
    FBlocks.erase(FBlocks.begin() + ptrdiff_t(b));
    FStarts.erase(FStarts.begin() + ptrdiff_t(b));
  }
  return item;
}

void TStringList::ItemStore::Clear() {
  FBlocks.clear();
  FStarts.clear();
  FCount = 0;
}

std::vector<TStringList::Item> TStringList::ItemStore::TakeAll() {
  std::vector<Item> all;
  all.reserve(size_t(FCount));
  for (auto& block : FBlocks)
    for (auto& item : block) all.push_back(std::move(item));
  Clear();
  return all;
}

// Builds full blocks: 1100 items give blocks of 512, 512 and 76 starting at 0, 512 and 1024.
void TStringList::ItemStore::Assign(std::vector<Item> items) {
  Clear();
  for (size_t i = 0; i < items.size(); i += kBlockMax) {
    const size_t end = std::min(items.size(), i + kBlockMax);
    FStarts.push_back(Integer(i));
    FBlocks.emplace_back(std::make_move_iterator(items.begin() + ptrdiff_t(i)),
                         std::make_move_iterator(items.begin() + ptrdiff_t(end)));
  }
  FCount = Integer(items.size());
}

// ---- TStringList ----

TStringList::~TStringList() {
  if (!FOwnsObjects) return;
  for (Item& item : FItems.TakeAll()) delete item.obj;
}

void TStringList::CheckIndex(Integer index) const {
  if (index < 0 || index >= Count()) IndexError(index);
}

void TStringList::CheckNotSorted() const {
  if (FSorted) Error(u"Operation not allowed on sorted list");
}

// Fires only while no update is pending; within BeginUpdate/EndUpdate the pair is sent through
// SetUpdateState.
void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

String TStringList::Get(Integer index) const {
  CheckIndex(index);
  return FItems.At(index).str;
}

TObject* TStringList::GetObject(Integer index) const {
  CheckIndex(index);
  return FItems.At(index).obj;
}

void TStringList::Put(Integer index, const String& s) {
  // The sorted check comes first, so a sorted list raises that error even for a bad index.
  // OnChanging fires before the store changes, so a throwing handler leaves the line as it was.
  CheckNotSorted();
  CheckIndex(index);
  Changing();
  FItems.At(index).str = s;
  Changed();
}

void TStringList::PutObject(Integer index, TObject* obj) {
  CheckIndex(index);
  Changing();
  FItems.At(index).obj = obj;
  Changed();
}

// Count() itself is valid here and appends. Add, AddObject and InsertObject all end here, so they
// share one check and one notification pair.
void TStringList::InsertItem(Integer index, const String& s, TObject* obj) {
  if (index < 0 || index > Count()) IndexError(index);
  Changing();
  FItems.Insert(index, Item{s, obj});
  Changed();
}

void TStringList::InsertObject(Integer index, const String& s, TObject* obj) {
  CheckNotSorted();
  InsertItem(index, s, obj);
}

void TStringList::Delete(Integer index) {
  CheckIndex(index);
  Changing();
  // The line leaves the store before its object is freed, which happens for an owning list only.
  Item item = FItems.Remove(index);
  if (FOwnsObjects) delete item.obj;
  Changed();
}

void TStringList::Clear() {
  if (Count() == 0) return;
  Changing();
  std::vector<Item> items = FItems.TakeAll();
  if (FOwnsObjects)
    for (Item& item : items) delete item.obj;
  Changed();
}

Integer TStringList::Add(const String& s) { return AddObject(s, nullptr); }

Integer TStringList::AddObject(const String& s, TObject* obj) {
  Integer index = Count();
  // On a sorted list Find gives the sorted place. A line already present: dupIgnore answers the
  // existing index and stores nothing, dupError raises, dupAccept inserts before the equal lines.
  // An unsorted list appends without searching.
  if (FSorted && Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) Error(u"String list does not allow duplicates");
  }
  InsertItem(index, s, obj);
  return index;
}

void TStringList::Move(Integer curIndex, Integer newIndex) {
  CheckNotSorted();
  // Unlike the base class, newIndex must be an existing line, not Count(). Removing and
  // reinserting the item keeps its object, with no ownership effect.
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (curIndex == newIndex) return;
  Changing();
  FItems.Insert(newIndex, FItems.Remove(curIndex));
  Changed();
}

void TStringList::Exchange(Integer index1, Integer index2) {
  CheckNotSorted();
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  // Whole items swap, string and object together, so nothing is freed; equal indexes still notify.
  std::swap(FItems.At(index1), FItems.At(index2));
  Changed();
}

bool TStringList::Find(const String& s, Integer& index) const {
  const Integer n = Count();
  if (!FSorted) {
    for (Integer i = 0; i < n; ++i)
      if (SameStrings(FItems.At(i).str, s)) {
        index = i;
        return true;
      }
    index = n;
    return false;
  }
  // The first line not below `s`: with duplicates accepted, a new equal line goes before the others.
  Integer lo = 0, hi = n;
  // Binary search for the first line not below s. With apple, Banana, cherry compared without
  // case, "banana" stops at 1 and matches; "blueberry" stops at 2 without a match.
  while (lo < hi) {
    Integer mid = lo + (hi - lo) / 2;
    if (CompareStrings(FItems.At(mid).str, s) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  return lo < n && CompareStrings(FItems.At(lo).str, s) == 0;
}

// A sorted list thus answers by binary search, and with duplicates the first equal line.
Integer TStringList::IndexOf(const String& s) const {
  Integer index;
  return Find(s, index) ? index : -1;
}

void TStringList::SortItems(const std::function<bool(Integer, Integer)>& less) {
  // The lines stay in place until the order is known, so the comparison can read them and a
  // failing one leaves the list as it was.
  const std::vector<Integer> order = StableSortOrder(0, Count(), less);
  std::vector<Item> items = FItems.TakeAll();
  std::vector<Item> sorted;
  sorted.reserve(order.size());
  for (Integer i : order) sorted.push_back(std::move(items[size_t(i)]));
  FItems.Assign(std::move(sorted));
}

void TStringList::SortByCompareStrings() {
  // The lines themselves are merged, in one array: the merge then walks memory in order, which
  // matters more for large lists than the comparisons do. CompareStrings is a strict total order
  // and does not fail, so the standard sort is safe here.
  std::vector<Item> items = FItems.TakeAll();
  std::stable_sort(items.begin(), items.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.str, b.str) < 0; });
  FItems.Assign(std::move(items));
}

void TStringList::Sort() {
  // Neither case can change the order, so neither notifies.
  if (FSorted || Count() < 2) return;
  Changing();
  SortByCompareStrings();
  Changed();
}

void TStringList::CustomSort(const std::function<int(const TStringList&, Integer, Integer)>& compare) {
  CheckNotSorted();
  if (Count() < 2) return;
  Changing();
  SortItems([&](Integer a, Integer b) { return compare(*this, a, b) < 0; });
  Changed();
}

void TStringList::SetSorted(bool v) {
  if (v == FSorted) return;
  // Sort runs while FSorted is still false, since it does nothing on a sorted list; switching off
  // keeps the present order.
  if (v) Sort();
  FSorted = v;
}

void TStringList::SetCaseSensitive(bool v) {
  if (v == FCaseSensitive) return;
  FCaseSensitive = v;
  // The order depends on the case rule, so a sorted list is re-sorted, directly, because Sort
  // skips sorted lists.
  if (FSorted && Count() > 1) {
    Changing();
    SortByCompareStrings();
    Changed();
  }
}

void TStringList::Assign(const TStrings& source) {
  const auto* list = dynamic_cast<const TStringList*>(&source);
  if (!list || list == this) {
    TStrings::Assign(source);
    return;
  }
  // The source's lines are already in the order of its own rules, which this list takes over.
  UpdateGuard guard(*this);
  // With FSorted off, AddObject appends the source's lines in order instead of searching for each
  // and applying this list's duplicate rule; the flags are taken over afterwards.
  FSorted = false;
  TStrings::Assign(source);
  FCaseSensitive = list->FCaseSensitive;
  FDuplicates = list->FDuplicates;
  FSorted = list->FSorted;
}

int TStringList::CompareStrings(const String& a, const String& b) const {
  return FCaseSensitive ? CompareStrLocale(a, b) : CompareTextLocale(a, b);
}

// Case-sensitive equality is exact comparison of the strings.
bool TStringList::SameStrings(const String& a, const String& b) const {
  return FCaseSensitive ? a == b : SameTextLocale(a, b);
}

}  // namespace hv
