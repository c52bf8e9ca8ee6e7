#pragma once
// The string list: ordered lines, each with an optional attached object.
//
// `TStrings` is the abstract list that controls and helpers pass around (a memo's lines, a combo
// box's items); it implements the text forms, name=value access and searching on top of a few
// core operations. `TStringList` is the list held in memory, optionally sorted with a binary
// search. Texts compare as people expect (Collation.h): without regard to letter case unless the
// list is case-sensitive. Errors (bad index, duplicate, editing a sorted list by position) raise
// EStringListError.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <vector>

namespace hv {

using TNotifyEvent = std::function<void(TObject* sender)>;

enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStrings : public TObject {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  ~TStrings() override = default;

  // Core operations of every descendant.
  virtual Integer Count() const = 0;
  virtual String Get(Integer index) const = 0;
  virtual TObject* GetObject(Integer index) const = 0;
  virtual void Put(Integer index, const String& s) = 0;
  virtual void PutObject(Integer index, TObject* obj) = 0;
  virtual void InsertObject(Integer index, const String& s, TObject* obj) = 0;
  virtual void Delete(Integer index) = 0;
  virtual void Clear() = 0;

  String Strings(Integer index) const { return Get(index); }
  TObject* Objects(Integer index) const { return GetObject(index); }
  String operator[](Integer index) const { return Get(index); }

  // Adds at the end (or at the sorted place); answers the line's index.
  virtual Integer Add(const String& s);
  virtual Integer AddObject(const String& s, TObject* obj);
  void Append(const String& s) { Add(s); }
  void AddStrings(const TStrings& source);
  void Insert(Integer index, const String& s) { InsertObject(index, s, nullptr); }
  // Moves the line (with its object) so that it ends up at newIndex.
  virtual void Move(Integer curIndex, Integer newIndex);
  virtual void Exchange(Integer index1, Integer index2);

  // -1 when absent; lines compare by CompareStrings.
  virtual Integer IndexOf(const String& s) const;
  // The first line whose name (text before NameValueSeparator) equals `name`; -1 when none.
  Integer IndexOfName(const String& name) const;
  Integer IndexOfObject(const TObject* obj) const;

  // Change notification is held back while the update count is above zero.
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  // Every line followed by CR LF. Setting splits at CR LF, LF or CR; a break at the very end
  // starts no further line.
  String Text() const;
  void SetText(StringView text);

  // The lines joined by Delimiter; lines holding the delimiter or the quote character (or, unless
  // StrictDelimiter, a character up to the blank) are quoted with QuoteChar, quotes doubled.
  String DelimitedText() const;
  void SetDelimitedText(StringView text);
  // DelimitedText with ',' and '"', not strict, whatever the list's own settings.
  String CommaText() const;
  void SetCommaText(StringView text);

  Char Delimiter() const { return FDelimiter; }
  void SetDelimiter(Char c) { FDelimiter = c; }
  Char QuoteChar() const { return FQuoteChar; }  // 0: never quote
  void SetQuoteChar(Char c) { FQuoteChar = c; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool v) { FStrictDelimiter = v; }
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char c) { FNameValueSeparator = c; }

  // Name=value lines. Names(i) is empty for a line without separator.
  String Names(Integer index) const;
  String Values(const String& name) const;
  // An empty value deletes the line; otherwise the line is replaced (not on a sorted list) or added.
  void SetValues(const String& name, const String& value);
  String ValueFromIndex(Integer index) const;
  void SetValueFromIndex(Integer index, const String& value);

  // Takes over the lines, objects and text-form settings of `source` (objects are shared, not
  // copied: at most one of the lists may own them).
  virtual void Assign(const TStrings& source);
  // Same lines in the same order, compared exactly; objects do not count.
  bool Equals(const TStrings& other) const;

  // Negative, 0 or positive: the order and equality of lines for searching.
  virtual int CompareStrings(const String& a, const String& b) const;

 protected:
  // Called with true when the first BeginUpdate begins and with false when the last EndUpdate ends.
  virtual void SetUpdateState(bool updating) {}
  [[noreturn]] static void Error(const String& message);
  [[noreturn]] static void IndexError(Integer index);
  // Equality as CompareStrings defines it, possibly faster.
  virtual bool SameStrings(const String& a, const String& b) const;

 private:
  String JoinDelimited(Char delimiter, Char quote, bool strict) const;
  void SplitDelimited(StringView text, Char delimiter, Char quote, bool strict);

  Integer FUpdateCount = 0;
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  Char FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  ~TStringList() override;

  Integer Count() const override { return FItems.Count(); }
  String Get(Integer index) const override;
  TObject* GetObject(Integer index) const override;
  void Put(Integer index, const String& s) override;                         // not on a sorted list
  void PutObject(Integer index, TObject* obj) override;                      // the old object is not freed
  void InsertObject(Integer index, const String& s, TObject* obj) override;  // not on a sorted list
  void Delete(Integer index) override;
  void Clear() override;

  Integer Add(const String& s) override;
  Integer AddObject(const String& s, TObject* obj) override;
  void Move(Integer curIndex, Integer newIndex) override;  // not on a sorted list
  void Exchange(Integer index1, Integer index2) override;  // not on a sorted list
  Integer IndexOf(const String& s) const override;
  void Assign(const TStrings& source) override;

  // Whether `s` is in the list, and the index where it is or would be inserted. The binary
  // search of a sorted list; on an unsorted list a linear search (index Count() when absent).
  bool Find(const String& s, Integer& index) const;
  // Inserts at `index` also in a sorted list, without checking order or duplicates: for callers
  // that found the place themselves (Find). Index errors raise.
  void InsertItem(Integer index, const String& s, TObject* obj);

  // Sorts by CompareStrings; nothing for a sorted list, which is always in order.
  void Sort();
  // Sorts by `compare`(list, i, j), which sees the lines at their places before the sort. Stable:
  // lines the function calls equal keep their order. Not for a sorted list.
  void CustomSort(const std::function<int(const TStringList&, Integer, Integer)>& compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool v);
  // Only a sorted list keeps duplicates out.
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates v) { FDuplicates = v; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool v);
  // An owning list deletes a line's object when the line is deleted, cleared or the list freed.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool v) { FOwnsObjects = v; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Final: Sort relies on this being a strict total order that does not fail; other orders go
  // through CustomSort.
  int CompareStrings(const String& a, const String& b) const final;

 protected:
  void SetUpdateState(bool updating) override;
  bool SameStrings(const String& a, const String& b) const override;
  void Changing();
  void Changed();

 private:
  struct Item {
    String str;
    TObject* obj = nullptr;
  };

  // The lines in blocks of bounded size, so that inserting or deleting anywhere costs one block's
  // worth of moves, not the whole list's: a loop of sorted adds or row insertions stays near-linear.
  class ItemStore {
   public:
    Integer Count() const { return FCount; }
    const Item& At(Integer index) const;
    Item& At(Integer index);
    void Insert(Integer index, Item item);
    Item Remove(Integer index);
    void Clear();
    std::vector<Item> TakeAll();
    void Assign(std::vector<Item> items);

   private:
    std::pair<size_t, size_t> Locate(Integer index) const;
    void ShiftStarts(size_t fromBlock, Integer delta);

    std::vector<std::vector<Item>> FBlocks;
    std::vector<Integer> FStarts;  // index of each block's first line
    Integer FCount = 0;
  };

  void CheckIndex(Integer index) const;
  void CheckNotSorted() const;
  void SortItems(const std::function<bool(Integer, Integer)>& less);
  void SortByCompareStrings();

  ItemStore FItems;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};

}  // namespace hv
