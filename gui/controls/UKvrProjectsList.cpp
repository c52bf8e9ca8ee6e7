/*
 * Keeps the recent-projects list in one shared state. Init binds the list and its limits and drops
 * entries whose file is gone. Add puts a path at index 0 and trims the tail. Get and GetCurrent
 * read entries by index. Add and Remove do nothing until a list is bound.
 */
#include "gui/controls/UKvrProjectsList.h"

#include "base/UvrSysExceptions.h"
#include "platform/os/Files.h"

#include <algorithm>

namespace hv {
namespace {

struct TProjectsListState {
  TStrings* List = nullptr;
  Integer MaxCount = 0;
  bool AllowEmpty = false;
  // Set only by Init. Add and Remove leave it unchanged, so GetCurrent then returns whatever sits
  // at index 0.
  bool FirstIsCurrent = false;
};

TProjectsListState& State() {
  static TProjectsListState state;
  return state;
}

Integer IndexOfExact(const TStrings& AList, const String& APath) {
  for (Integer i = 0; i < AList.Count(); ++i)
    if (AList[i] == APath) return i;
  return -1;
}

// Deletes from the end, so the oldest entries go first; a MaxCount of 0 empties the list.
void CutToMax() {
  TProjectsListState& s = State();
  while (s.List->Count() > s.MaxCount) s.List->Delete(s.List->Count() - 1);
}

}  // namespace

void ProjectsList_Init(Integer AMaxCount, bool AAllowEmpty, TStrings* AList) {
  TProjectsListState& s = State();
  if (AList)
    s.List = AList;
  else if (!s.List)
    throw EvrParamOutOfValidRangeError(u"ProjectsList_Init: no list");
  // A hand-edited negative size must not empty the list for good or break every later add.
  s.MaxCount = std::max<Integer>(0, AMaxCount);
  s.AllowEmpty = AAllowEmpty;
  s.FirstIsCurrent = true;
  // i advances only past a kept entry, since Delete shifts later entries down. For example, with
  // [gone, B], i stays 0, B moves to 0 and is kept, and FirstIsCurrent is false.
  for (Integer i = 0; i < s.List->Count();) {
    if (FileExists(s.List->Get(i))) {
      ++i;
      continue;
    }
    if (i == 0) s.FirstIsCurrent = false;
    s.List->Delete(i);
  }
  CutToMax();
}

String ProjectsList_Get(Integer AIndex) {
  const TStrings* list = State().List;
  if (!list || AIndex < 0 || AIndex >= list->Count()) return {};
  return list->Get(AIndex);
}

String ProjectsList_GetCurrent() { return State().FirstIsCurrent ? ProjectsList_Get(0) : String(); }

void ProjectsList_Add(const String& APath) {
  TProjectsListState& s = State();
  if (!s.List || (APath.empty() && !s.AllowEmpty)) return;
  const Integer i = IndexOfExact(*s.List, APath);
  // With i == 0 the path is already on top: nothing moves, though the tail is still cut.
  if (i < 0)
    s.List->Insert(0, APath);
  else if (i > 0)
    s.List->Move(i, 0);
  CutToMax();
}

void ProjectsList_Remove(const String& APath) {
  TStrings* list = State().List;
  if (!list) return;
  const Integer i = IndexOfExact(*list, APath);
  if (i >= 0) list->Delete(i);
}

TStrings* ProjectsList_GetList() { return State().List; }

}  // namespace hv
