/*
 * Exercises the Perl-style regex wrapper TvrRegex_PerlRegEx through its public calls. An
 * expression and a modifier string are set first. Then ExecStr, ExecNext or ExecPos runs a search,
 * and GetMatch, GetMatchPos and GetMatchLen read the groups of the last successful match.
 * Positions come back one-based and counted in UTF-8 bytes of the input, which Utf8BytePosToStrPos
 * maps back to UTF-16 units. Replace expands a template over every match, while ReplaceEx changes
 * one match per call and is driven in a loop until OpResultReplace turns false.
 */
#include "base/UvrSysStrRegex.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// Shared setup: each test object gets its pattern and its modifier letters before its first Exec
// call.
void Prepare(TvrRegex_PerlRegEx& r, const String& expr, const String& mods) {
  r.SetExpression(expr);
  r.SetModifierStr(mods);
}

// The cases show that modifier letters are read regardless of case ("GI" acts like "gi") and that
// .* stays lazy unless g is given. They also show that . crosses a line break with only g set.
TEST(Regex, ModifierLettersDecideGreedinessCaseAndLines) {
  struct Case {
    const char* label;
    String expr, mods, input, match;
  } cases[] = {
      {"g with lazy quantifier", u"a.*?c", u"gis", u"abcabc", u"abc"},
      {"no g makes .* lazy", u"a.*c", u"is", u"abcabc", u"abc"},
      {"g makes .* greedy", u"a.*c", u"gis", u"abcabc", u"abcabc"},
      {"upper-case letters count", u"ABC", u"GI", u"xabcx", u"abc"},
      {"dot spans line breaks", u"a.b", u"g", u"a\nb", u"a\nb"},
      {"m: ^ after a line break", u"^b", u"gm", u"a\r\nb", u"b"},
      {"x: pattern blanks ignored", u"a b  c", u"gx", u"abc", u"abc"},
  };
  // A fresh object per case, so no compiled pattern or match state carries over from the previous
  // case.
  for (const auto& c : cases) {
    TvrRegex_PerlRegEx r;
    Prepare(r, c.expr, c.mods);
    ASSERT_TRUE(r.ExecStr(c.input)) << c.label;
    EXPECT_EQ(r.GetMatch(0), c.match) << c.label;
  }
  // Negative controls: without m, ^ fails after a line break, and without i the upper-case pattern
  // misses the lower-case input.
  TvrRegex_PerlRegEx plain;
  Prepare(plain, u"^b", u"g");
  EXPECT_FALSE(plain.ExecStr(u"a\nb")) << "without m, ^ is only the text's start";
  TvrRegex_PerlRegEx cased;
  Prepare(cased, u"ABC", u"g");
  EXPECT_FALSE(cased.ExecStr(u"xabcx"));
}

// Worked numbers: in "xabcx" the match "abc" starts at byte 2 and is 3 bytes long. In the second
// text é fills bytes 1 and 2, so "b" sits at byte 3, which is unit 2. With the emoji (4 bytes, 2
// units), byte 5 maps to unit 3. Adding the euro sign's 3 bytes but 1 unit maps byte 9 to unit 5.
TEST(Regex, PositionsAreOneBasedUtf8Bytes) {
  TvrRegex_PerlRegEx r;
  Prepare(r, u"ABC", u"i");
  ASSERT_TRUE(r.ExecStr(u"xabcx"));
  EXPECT_EQ(r.GetMatchPos(0), 2);
  EXPECT_EQ(r.GetMatchLen(0), 3);

  TvrRegex_PerlRegEx s;
  Prepare(s, u"b", u"g");
  ASSERT_TRUE(s.ExecStr(u"\u00E9b"));  // é is two bytes
  EXPECT_EQ(s.GetMatchPos(0), 3);
  EXPECT_EQ(Utf8BytePosToStrPos(u"\u00E9b", 3), 2);
  EXPECT_EQ(Utf8BytePosToStrPos(u"\U0001F600x\u20ACy", 5), 3);  // after a pair: 4 bytes, 2 units
  EXPECT_EQ(Utf8BytePosToStrPos(u"\U0001F600x\u20ACy", 9), 5);  // after the 3-byte euro sign
}

// MatchCount is group 0 plus the pattern's three groups, so 4. The optional (x)? took no part, so
// it reads empty with length 0. After a failed search MatchCount drops to 0 and reading group 0
// throws.
TEST(Regex, GroupsCountsAndUnsetGroups) {
  TvrRegex_PerlRegEx r;
  Prepare(r, u"(a)(x)?(?<tail>c)", u"g");
  ASSERT_TRUE(r.ExecStr(u"zac"));
  EXPECT_EQ(r.MatchCount(), 4);
  EXPECT_EQ(r.GetMatch(1), u"a");
  EXPECT_EQ(r.GetMatch(2), u"") << "an unset group reads empty";
  EXPECT_EQ(r.GetMatchLen(2), 0);
  EXPECT_EQ(r.GetMatch(3), u"c");
  EXPECT_EQ(r.GetMatch(7), u"") << "beyond the pattern's groups";
  EXPECT_THROW(r.GetMatchPos(7), ERegularExpressionError);

  EXPECT_FALSE(r.ExecStr(u"zzz"));
  EXPECT_EQ(r.MatchCount(), 0);
  try {
    r.GetMatch(0);
    FAIL();
  } catch (const ERegularExpressionError& e) {
    EXPECT_EQ(e.Message(), u"Successful match required");
  }
}

// "b+" is compiled once and reused for the second ExecStr. "c" is the second compile. Going back
// to "b+" is served from the cache, so the count stays 2. Changing the modifiers to "gi" forces a
// third compile.
TEST(Regex, SameExpressionCompilesOnceAndOptionChangesRecompile) {
  TvrRegex_PerlRegEx r;
  r.SetModifierStr(u"g");
  r.SetExpression(u"b+");
  EXPECT_TRUE(r.ExecStr(u"abbc"));
  r.SetExpression(u"b+");
  EXPECT_TRUE(r.ExecStr(u"xb"));
  EXPECT_EQ(r.CompileCount(), 1);
  r.SetExpression(u"c");
  EXPECT_TRUE(r.ExecStr(u"c"));
  r.SetExpression(u"b+");
  EXPECT_TRUE(r.ExecStr(u"b"));
  EXPECT_EQ(r.CompileCount(), 2) << "the first expression comes from the cache";
  r.SetModifierStr(u"gi");
  EXPECT_TRUE(r.ExecStr(u"B"));
  EXPECT_EQ(r.CompileCount(), 3);
}

TEST(Regex, ExecNextWalksMatchesAndStepsOverEmptyOnesByCharacter) {
  // x* can match empty text anywhere. In "éxé" the bytes are é 1–2, x 3, é 4–5, and the end is at
  // 6.
  TvrRegex_PerlRegEx r;
  Prepare(r, u"x*", u"g");
  ASSERT_TRUE(r.ExecStr(u"\u00E9x\u00E9"));
  std::vector<std::pair<Integer, Integer>> seen;
  // The do/while records the match ExecStr found before ExecNext is asked for the next one, so the
  // first entry comes from ExecStr.
  do seen.push_back({r.GetMatchPos(0), r.GetMatchLen(0)});
  while (r.ExecNext());
  // Empty at 1, "x" at 3, empty at 4, empty at the end (6); never inside é.
  std::vector<std::pair<Integer, Integer>> want{{1, 0}, {3, 1}, {4, 0}, {6, 0}};
  EXPECT_EQ(seen, want);

  // After a non-empty match ExecNext resumes at its end. In "aéa" é fills bytes 2 and 3, so the
  // second a is found at byte 4.
  TvrRegex_PerlRegEx a;
  Prepare(a, u"a", u"g");
  ASSERT_TRUE(a.ExecStr(u"a\u00E9a"));
  EXPECT_TRUE(a.ExecNext());
  EXPECT_EQ(a.GetMatchPos(0), 4);
}

// ExecPos searches the text given to SetInputString. A start of 0 finds nothing here, a start of 2
// finds the second a at byte 3, and a start past the text's end fails.
TEST(Regex, ExecPosSearchesFromABytePosition) {
  TvrRegex_PerlRegEx r;
  Prepare(r, u"a", u"g");
  r.SetInputString(u"aXa");
  EXPECT_FALSE(r.ExecPos(0));
  EXPECT_TRUE(r.ExecPos(2));
  EXPECT_EQ(r.GetMatchPos(0), 3);
  EXPECT_FALSE(r.ExecPos(9));
}

// "(a" does not compile. RegexErrorTest reports it, and every call fails quietly instead of
// throwing. Replace and ReplaceEx hand the text back unchanged and leave OpResultReplace false.
TEST(Regex, BrokenExpressionFailsQuietly) {
  TvrRegex_PerlRegEx r;
  Prepare(r, u"(a", u"g");
  EXPECT_TRUE(r.RegexErrorTest());
  EXPECT_FALSE(r.ExecStr(u"a"));
  EXPECT_FALSE(r.ExecNext());
  EXPECT_EQ(r.Replace(u"aaa", u"b", false), u"aaa");
  EXPECT_FALSE(r.OpResultReplace());
  EXPECT_EQ(r.ReplaceEx(
                u"aaa", [](TvrRegex_Base&) { return String(u"b"); }, false),
            u"aaa");
  EXPECT_FALSE(r.OpResultReplace());
  TvrRegex_PerlRegEx ok;
  Prepare(ok, u"a", u"g");
  EXPECT_FALSE(ok.RegexErrorTest());

  // A single-byte escape would cut a character in two and leave broken UTF-8 behind.
  TvrRegex_PerlRegEx oneByte;
  // \C is reported by RegexErrorTest just like a syntax error, so Replace leaves both é characters
  // intact.
  Prepare(oneByte, u"\\C", u"g");
  EXPECT_TRUE(oneByte.RegexErrorTest());
  EXPECT_EQ(oneByte.Replace(u"\u00e9\u00e9", u"x", false), u"\u00e9\u00e9");
  EXPECT_FALSE(oneByte.OpResultReplace());
}

TEST(Regex, ReplaceExpandsTheTemplate) {
  struct Case {
    const char* label;
    String expr, input, tmpl, out;
  } cases[] = {
      {"numbered groups both ways", u"(\\w+)-(\\w+)", u"ab-cd", u"\\2+$1", u"cd+ab"},
      {"named groups both ways", u"(?<k>\\w+)=(?<v>\\w+)", u"a=1", u"${v}\\g<k>", u"1a"},
      {"escaped signs", u"x", u"x", u"\\\\\\$$$", u"\\$$"},
      {"case escapes", u"(\\w+) (\\w+) (\\w+) (\\w+ \\w+)", u"aB cD eF gh ij", u"\\U\\1 \\L\\2 \\F\\3 \\I\\4",
       u"AB cd EF Gh Ij"},
      {"case escape applies once", u"(a)(b)", u"ab", u"\\U$1$2", u"Ab"},
      {"two-digit group only when it exists", u"(a)", u"a", u"$10", u"a0"},
      {"every match, empty ones too", u"x*", u"ab", u"-", u"-a-b-"},
      {"non-ASCII around matches", u"\u00E9", u"a\u00E9b\u00E9", u"[$0]", u"a[\u00E9]b[\u00E9]"},
  };
  for (const auto& c : cases) {
    TvrRegex_PerlRegEx r;
    Prepare(r, c.expr, u"g");
    // Replace also stores its result as the input string, which the third check reads back.
    EXPECT_EQ(r.Replace(c.input, c.tmpl, false), c.out) << c.label;
    EXPECT_TRUE(r.OpResultReplace()) << c.label;
    EXPECT_EQ(r.InputString(), c.out) << c.label;
  }
  // A pattern that never matches returns the text unchanged and reports no replacement.
  TvrRegex_PerlRegEx r;
  Prepare(r, u"z", u"g");
  EXPECT_EQ(r.Replace(u"abc", u"y", false), u"abc");
  EXPECT_FALSE(r.OpResultReplace());
}

// Drives ReplaceEx until it reports no replacement. n caps the series at 100 calls so that one
// which never ends still stops. calls receives every call made, including the last one that
// changed nothing.
String LoopReplaceEx(TvrRegex_PerlRegEx& r, String text, const TvrRegexReplaceFunction& f,
                     int* calls = nullptr) {
  int n = 0;
  do {
    text = r.ReplaceEx(text, f, false);
    ++n;
  } while (r.OpResultReplace() && n < 100);
  if (calls) *calls = n;
  return text;
}

// Worked numbers: in "xaxa" the a at byte 2 is removed, giving "xxa". The next search starts two
// bytes after that match's start, at byte 4, past the a now at byte 3, so the second call finds
// nothing. In "xaxxa" the last a moves to byte 4 and is still reached, giving "xxx".
TEST(Regex, ReplaceExReplacesOneMatchPerCallAndResumesTwoBytesOn) {
  auto remove = [](TvrRegex_Base&) { return String(); };
  TvrRegex_PerlRegEx r;
  Prepare(r, u"a", u"g");
  int calls = 0;
  EXPECT_EQ(LoopReplaceEx(r, u"xaxa", remove, &calls), u"xxa");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(LoopReplaceEx(r, u"xaxxa", remove), u"xxx");

  // The callback sees the current match; a same-length replacement keeps the walk going.
  TvrRegex_PerlRegEx b;
  Prepare(b, u"(\\w)(\\d)", u"g");
  auto swap = [](TvrRegex_Base& x) { return x.GetMatch(2) + x.GetMatch(1); };
  EXPECT_EQ(LoopReplaceEx(b, u"a1 b2 c3", swap), u"1a 2b 3c");

  // The resume point never falls inside a character: both "a" are found around "é".
  auto keep = [](TvrRegex_Base& x) { return String(u"A"); };
  // Here the first match at byte 1 plus two bytes would be byte 3, the second byte of é, so the
  // resume point must move to byte 4 to find the other a.
  EXPECT_EQ(LoopReplaceEx(r, u"a\u00E9a", keep), u"A\u00E9A");

  // A new text starts a new series.
  EXPECT_EQ(r.ReplaceEx(u"a", remove, false), u"");
  EXPECT_TRUE(r.OpResultReplace());
  // A different text starts from its beginning, so the a at byte 2 of "za" is removed instead of
  // being skipped by the earlier resume point.
  EXPECT_EQ(r.ReplaceEx(u"za", remove, false), u"z");
}

// With x* every position yields an empty match, so the series must end on its own before the
// 100-call cap. Only the inserted "-" at the start is checked.
TEST(Regex, ReplaceExWithEmptyMatchesEnds) {
  TvrRegex_PerlRegEx r;
  Prepare(r, u"x*", u"g");
  int calls = 0;
  String out = LoopReplaceEx(
      r, u"ab", [](TvrRegex_Base&) { return String(u"-"); }, &calls);
  EXPECT_LT(calls, 100);
  EXPECT_EQ(out.substr(0, 1), u"-");
}

// TvrRegex_Base has no engine. ExecStr fails but still stores the input, GetMatchPos answers -1,
// and Replace returns an empty string rather than the text.
TEST(Regex, BaseClassAnswersNeutrally) {
  TvrRegex_Base b;
  b.SetExpression(u"a");
  EXPECT_FALSE(b.ExecStr(u"a"));
  EXPECT_EQ(b.InputString(), u"a");
  EXPECT_EQ(b.GetMatchPos(0), -1);
  EXPECT_EQ(b.Replace(u"a", u"b", false), u"");
}

}  // namespace
}  // namespace hv
