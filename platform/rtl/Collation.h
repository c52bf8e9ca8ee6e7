#pragma once
// Comparing texts for people: the collation rules of the user's locale.
//
// Both comparisons are total orders that only call texts equal when they really are the same
// word: the case-sensitive one only for identical texts, the case-insensitive one only for texts
// that differ in letter case alone. A collator may treat two different texts as equal (it can
// ignore punctuation, for one); such ties are broken by the code units, so a sorted list without
// duplicates never drops "a-b" because "ab" is already there.

#include "platform/rtl/RtlTypes.h"

#include <string>
#include <string_view>

namespace hv {

// Negative, 0 or positive. Letter case counts (lower case sorts before upper case of the same
// letter); 0 only for identical texts.
int CompareStrLocale(StringView a, StringView b);

// Negative, 0 or positive, without regard to letter case; 0 only when the texts are equal in
// the collator's order and equal after simple case folding.
int CompareTextLocale(StringView a, StringView b);

// CompareTextLocale(a, b) == 0, answered without collating unless the texts fold alike.
bool SameTextLocale(StringView a, StringView b);

// Chooses the locale whose rules the comparisons follow, as an ICU locale id ("de_DE", "sv").
// An empty id means the user's locale; a C or POSIX user locale means the neutral root rules.
// The collators are made on first use after each change. Meant for start-up and tests: do not
// call it while another thread compares.
void SetCollationLocale(std::string_view localeId);

// The ICU locale id of the rules in use ("" for the root rules); makes the collators if needed.
std::string CollationLocale();

}  // namespace hv
