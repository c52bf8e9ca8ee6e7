/*
 * Keeps a set of string lists and a merged copy of them, and provides lookup, insertion,
 * de-duplication and range routines over any TStrings. TvrMultiStringLists holds FListCnt lists in
 * Lists, and SetSizes pads only newly created lists to FStrCnt empty lines. Merged is rebuilt from
 * scratch by MergeLists, so it shows Lists only as they were at the last call. The routines test
 * with dynamic_cast for a sorted TStringList and then use its binary search or sorted insertion;
 * any other list goes through plain TStrings calls. Deletions run from the highest index down so
 * that indexes still to be visited stay valid.
 */
#include "base/UvrStrLists.h"

#include "base/UvrSysStrXPAL.h"

#include <unordered_set>

namespace hv {

// ---- TvrMultiStringLists ----

TvrMultiStringLists::TvrMultiStringLists() {
  // Both counts start at 0, so a later -1 argument keeps 0.
  SetSizes(0, 0);
  // MergeLists uses Merged without a null check, so it must exist from construction on.
  Merged = std::make_unique<TStringList>();
}

TvrMultiStringLists::~TvrMultiStringLists() {
  Merged.reset();
  while (!Lists.empty()) Lists.pop_back();
}

// Example: with FListCnt 2 and FStrCnt 4, SetSizes(3, -1) adds one list of 4 empty lines, and the
// two old lists keep whatever lines they hold now.
void TvrMultiStringLists::SetSizes(Integer listCnt, Integer strCnt) {
  if (listCnt == -1)
    listCnt = FListCnt;
  else if (listCnt < 0)
    listCnt = 0;
  if (strCnt == -1)
    strCnt = FStrCnt;
  else if (strCnt < 0)
    strCnt = 0;
  while (Lists.size() > static_cast<size_t>(listCnt)) Lists.pop_back();
  while (Lists.size() < static_cast<size_t>(listCnt)) {
    auto list = std::make_unique<TStringList>();
    list->BeginUpdate();
    for (Integer i = 0; i < strCnt; ++i) list->Add(String());
    list->EndUpdate();
    Lists.push_back(std::move(list));
  }
  FListCnt = listCnt;
  FStrCnt = strCnt;
}

void TvrMultiStringLists::MergeLists() {
  Merged->BeginUpdate();
  Merged->Clear();
  // Null entries in Lists are skipped rather than dereferenced.
  for (const auto& list : Lists)
    if (list) Merged->AddStrings(*list);
  Merged->EndUpdate();
}

// ---- Routines ----

namespace {

// Gives null for an unsorted or non-TStringList list, which makes callers fall back to a linear
// search.
const TStringList* AsSortedList(const TStrings& list) {
  const auto* sl = dynamic_cast<const TStringList*>(&list);
  return (sl && sl->Sorted()) ? sl : nullptr;
}

}  // namespace

Integer IndexOfInStrList(const TStrings& list, const String& text) {
  if (list.Count() == 0) return -1;
  if (const TStringList* sorted = AsSortedList(list)) {
    Integer index = -1;
    // Only Find's result decides; index is used only when Find reports a match.
    return sorted->Find(text, index) ? index : -1;
  }
  return list.IndexOf(text);
}

void StrList_InsertItem(TStrings& list, Integer index, const String& text, TObject* obj) {
  auto* sorted = dynamic_cast<TStringList*>(&list);
  if (sorted == nullptr || !sorted->Sorted()) {
    list.InsertObject(index, text, obj);
    return;
  }
  // A sorted list only inserts at the text's own place; the caller's index must be that place.
  const bool fitsBefore = index <= 0 || sorted->CompareStrings(sorted->Get(index - 1), text) <= 0;
  const bool fitsAfter = index >= sorted->Count() || sorted->CompareStrings(text, sorted->Get(index)) <= 0;
  // After the report, insertion still goes ahead; AddObject picks the place and the caller's index
  // is not used.
  if (index < 0 || index > sorted->Count() || !fitsBefore || !fitsAfter)
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
  const TDuplicates duplicates = sorted->Duplicates();
  // Duplicates are accepted for this one add so that an equal text already in the list cannot stop
  // it; the caller's setting is then restored.
  sorted->SetDuplicates(dupAccept);
  sorted->AddObject(text, obj);
  sorted->SetDuplicates(duplicates);
}

void RemoveDuplicatesInStrList(TStrings& list) {
  // Keeping the first line of every lower-cased text is what comparing each line with all later
  // ones gives, in one pass.
  std::unordered_set<String> seen;
  std::vector<Integer> doubles;
  for (Integer i = 0; i < list.Count(); ++i)
    if (!seen.insert(LowerCaseStr(list.Get(i))).second) doubles.push_back(i);
  list.BeginUpdate();
  // Indexes were collected in ascending order, so deleting in reverse keeps the remaining ones
  // valid.
  for (auto it = doubles.rbegin(); it != doubles.rend(); ++it) list.Delete(*it);
  list.EndUpdate();
}

void RemoveEmptyLinesInStrList(TStrings& list, bool trim) {
  list.BeginUpdate();
  for (Integer i = list.Count() - 1; i >= 0; --i) {
    const String line = list.Get(i);
    if (line.empty() || (trim && TrimStr(line).empty())) list.Delete(i);
  }
  list.EndUpdate();
}

Integer DeleteRangeInStrListEx(TStrings& list, bool freeObjects, Integer from, Integer to) {
  const Integer count = list.Count();
  if (from == kStrListRangeEdge) from = 0;
  if (to == kStrListRangeEdge) to = count - 1;
  // A reversed range is handled before any range check and gives 0 without a report, e.g. from 5
  // to 2.
  if (to < from) return 0;
  // Example: with 3 lines, from -1 to 5 is reported, clipped to 0..2 and answers 3.
  if (from < 0 || to >= count) {
    Debug_ReportError(EvrParamOutOfValidRangeError::StaticClass());
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    if (to < from) return 0;
  }
  // Decided after clipping; a whole range skips Delete per line and clears once after the objects
  // loop.
  const bool whole = from == 0 && to == count - 1;
  list.BeginUpdate();
  for (Integer i = to; i >= from; --i) {
    if (freeObjects) {
      // Detach first, so that a list owning its objects does not free them a second time.
      std::unique_ptr<TObject> obj(list.GetObject(i));
      list.PutObject(i, nullptr);
    }
    if (!whole) list.Delete(i);
  }
  if (whole) list.Clear();
  list.EndUpdate();
  return to - from + 1;
}

TvrDynStringArray GetStrListAsDynStrArr(const TStrings& list, Integer options, Integer from, Integer to) {
  TvrDynStringArray out;
  // An empty list gives last = -1, so to < from and the array comes back empty.
  const Integer last = list.Count() - 1;
  if (from < 0) from = 0;
  if (to < 0 || to > last) to = last;
  if (to < from) return out;
  out.reserve(static_cast<size_t>(to - from + 1));
  for (Integer i = from; i <= to; ++i) {
    String line = list.Get(i);
    if (options & gsaTrim) line = TrimStr(line);
    if ((options & gsaSkipEmpty) && line.empty()) continue;
    out.push_back(std::move(line));
  }
  return out;
}

void TruncateStrList(TStrings& list, Integer index) {
  // An index at or past Count deletes nothing.
  if (index < 0) index = 0;
  list.BeginUpdate();
  for (Integer i = list.Count() - 1; i >= index; --i) list.Delete(i);
  list.EndUpdate();
}

}  // namespace hv
