#pragma once
// Helpers over the platform string list: a set of equally long lists with a merged view (the
// grid's sort keeps whole rows in it), lookup that uses the binary search of sorted lists,
// duplicate and empty-line removal, range deletion with the lines' objects, slicing into a
// dynamic string array, truncation and insertion at a known place.

#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

namespace hv {

// An owned set of string lists.
using TvrDynCStringsArray = std::vector<std::unique_ptr<TStrings>>;

class TvrMultiStringLists : public TObject {
 public:
  TvrMultiStringLists();
  ~TvrMultiStringLists() override;

  // listCnt / strCnt of -1 keep the current value, any other negative value means 0. Surplus
  // lists are freed from the last one down; new lists get strCnt empty lines; lists that stay
  // keep their lines.
  void SetSizes(Integer listCnt, Integer strCnt);
  // Merged := every line of every list, list by list.
  void MergeLists();

  TvrDynCStringsArray Lists;
  std::unique_ptr<TStringList> Merged;

 private:
  Integer FListCnt = 0;
  Integer FStrCnt = 0;
};

// -1 when absent. A sorted TStringList is searched with its binary search, any other list
// linearly; both compare by the list's own rule.
Integer IndexOfInStrList(const TStrings& list, const String& text);

// Inserts the line with its object at `index`, which the caller has found with the list's own
// search. A sorted list stays sorted: an index that is not the text's sorted place is reported
// (check hook) and the text goes to its sorted place instead.
void StrList_InsertItem(TStrings& list, Integer index, const String& text, TObject* obj);

// Deletes every line whose lower-cased text equals that of an earlier line.
void RemoveDuplicatesInStrList(TStrings& list);
// Deletes empty lines and, with trim, lines of blanks; the other lines stay unchanged.
void RemoveEmptyLinesInStrList(TStrings& list, bool trim);

// The smallest Integer as `from` / `to` means the first / last line.
inline constexpr Integer kStrListRangeEdge = -2147483647 - 1;

// Deletes lines from..to, from the end backwards; with freeObjects each line's object is freed
// first. A range over the whole list clears it at once. Answers the number of lines handled
// (0 when to < from).
Integer DeleteRangeInStrListEx(TStrings& list, bool freeObjects, Integer from, Integer to);
// The same on an owned list that, with freeList, is freed afterwards (the pointer becomes null).
template <typename TList>
Integer DeleteRangeInStrListEx(std::unique_ptr<TList>& list, bool freeObjects, bool freeList, Integer from,
                               Integer to) {
  if (!list) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return 0;
  }
  const Integer handled = DeleteRangeInStrListEx(*list, freeObjects, from, to);
  if (freeList) list.reset();
  return handled;
}

// Options of GetStrListAsDynStrArr.
inline constexpr Integer gsaTrim = 1;       // trim each line
inline constexpr Integer gsaSkipEmpty = 2;  // leave out empty lines (after trimming, with both)

// Lines from..to: a negative from means 0; a negative to, or one beyond the last line, means
// the last line; to < from gives an empty array.
TvrDynStringArray GetStrListAsDynStrArr(const TStrings& list, Integer options, Integer from, Integer to);

// Deletes the lines from index (at least 0) to the end.
void TruncateStrList(TStrings& list, Integer index);

}  // namespace hv
