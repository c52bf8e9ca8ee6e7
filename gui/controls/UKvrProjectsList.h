#pragma once
// The list of recently used project files ("reopen" list), most recent first. The program's
// settings own the list object; these operations keep its size and order. Paths compare exactly:
// file names on this system are case-sensitive.

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

namespace hv {

// Takes AList as the list (nullptr keeps the list of an earlier call; nullptr without one raises
// EvrParamOutOfValidRangeError), drops the entries whose file is gone and cuts the list to
// AMaxCount entries (a maximum below 0 counts as 0). The list stays owned by the caller.
void ProjectsList_Init(Integer AMaxCount, bool AAllowEmpty, TStrings* AList);
// Entry AIndex; empty when out of range or without a list.
String ProjectsList_Get(Integer AIndex);
// Entry 0 when it existed at the last Init and was not dropped then; else empty.
String ProjectsList_GetCurrent();
// Puts APath on top (moving it when present, so it keeps its stored spelling) and cuts the list
// to the maximum. An empty path is ignored unless empty paths are allowed.
void ProjectsList_Add(const String& APath);
// Deletes the entry equal to APath, when present.
void ProjectsList_Remove(const String& APath);
// The list object; nullptr before the first Init.
TStrings* ProjectsList_GetList();

}  // namespace hv
