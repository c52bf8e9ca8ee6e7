/*
 * Checks the recent-projects list, which works on a string list owned by the caller and handed
 * over by ProjectsList_Init. Init drops entries whose files do not exist and cuts the list to the
 * maximum, with a negative maximum counting as zero. ProjectsList_Add puts a name first and moves
 * it there if it is already present. ProjectsList_Get answers an empty string for an index outside
 * the list.
 */
#include "gui/controls/UKvrProjectsList.h"

#include "base/UvrSysExceptions.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

const auto Entries = test::StringsOf;

TEST(ProjectsList, InitDropsMissingFilesCutsAndAddMovesToTop) {
  ScratchDir dir;
  const String a = dir / u"a.hvp", b = dir / u"b.hvp", c = dir / u"c.hvp", d = dir / u"d.hvp",
               gone = dir / u"gone.hvp", upper = dir / u"A.hvp";
  // Every file exists on disk except gone.hvp, which is never written, so it stands for a missing
  // project.
  for (const String& f : {a, b, c, d, upper}) ScratchDir::Write(f, "x");
  // One Init run: the entries handed in, the maximum, the list expected after Init, and the
  // current project expected.
  struct Case {
    const char* label;
    std::vector<String> list;
    Integer max;
    std::vector<String> afterInit;
    String current;
  } cases[] = {
      {"last file gone", {a, b, gone}, 5, {a, b}, a},
      {"first file gone: no current", {gone, a, b}, 5, {a, b}, u""},
      {"cut to the maximum", {a, b, c, d}, 2, {a, b}, a},
      {"negative maximum counts as 0", {a, b}, -3, {}, u""},
  };
  // The current project comes from the first entry as handed in: when that file is gone there is
  // none, even though later entries survive.
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.label);
    TStringList list;
    for (const String& e : cs.list) list.Add(e);
    ProjectsList_Init(cs.max, false, &list);
    EXPECT_EQ(Entries(list), cs.afterInit);
    EXPECT_EQ(ProjectsList_GetCurrent(), cs.current);
    EXPECT_EQ(ProjectsList_GetList(), &list);
  }

  TStringList list;
  for (const String& e : {a, b, c, d}) list.Add(e);
  ProjectsList_Init(4, false, &list);
  ProjectsList_Add(d);  // present at position 3: moved, not doubled
  EXPECT_EQ(Entries(list), (std::vector<String>{d, a, b, c}));
  ProjectsList_Add(upper);  // another file, not the same one in other letters
  EXPECT_EQ(Entries(list), (std::vector<String>{upper, d, a, b}));
  ProjectsList_Add(u"");  // no empty entries allowed
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(ProjectsList_Get(-1), u"");
  EXPECT_EQ(ProjectsList_Get(4), u"");
  EXPECT_EQ(ProjectsList_Get(1), d);
  ProjectsList_Remove(a);
  ProjectsList_Remove(gone);
  EXPECT_EQ(Entries(list), (std::vector<String>{upper, d, b}));

  // A null list keeps the one from the earlier Init, and maximum 1 cuts it to its first entry;
  // with true as the second argument, Add takes an empty name that it refused under false.
  ProjectsList_Init(1, true, nullptr);  // keeps the list of the earlier call
  EXPECT_EQ(Entries(list), (std::vector<String>{upper}));
  ProjectsList_Add(u"");
  EXPECT_EQ(Entries(list), (std::vector<String>{u""}));
}

}  // namespace
}  // namespace hv
