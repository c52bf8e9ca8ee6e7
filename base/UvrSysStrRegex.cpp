/*
 * Puts PCRE2 behind the TvrRegex interface. TvrRegex_PerlRegEx turns its UTF-16 expression,
 * modifiers and input into UTF-8 and hands them to TvrRegexEngine, which compiles when needed,
 * keeps compiled patterns in a per-instance cache, searches from byte offsets and reports groups
 * as 1-based byte positions. Exec, ExecPos, ExecNext and both replace methods catch engine errors
 * and answer false or the unchanged text. Replace replaces every match in one pass. ReplaceEx
 * replaces one match per call and stores a resume offset, so repeated calls on the text it
 * returned step through the matches. Utf8BytePosToStrPos maps a byte position back to a 1-based
 * string position.
 */
#include "base/UvrSysStrRegex.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStr.h"
#include "platform/rtl/Utf.h"

// The 8-bit code unit width has to be defined before pcre2.h is included; it selects the UTF-8 API
// that every call below uses.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <unicode/uchar.h>

#include <map>
#include <utility>

namespace hv {

// Raised for compile errors, match errors and bad group access. The public methods catch it.
HV_DEFINE_EXCEPTION(ERegularExpressionError, Exception)

// ---- the engine ----------------------------------------------------------------------------

namespace {

// The match data holds this many offset pairs, and CheckGroup refuses any index of this value or
// above.
constexpr uint32_t kMaxGroupPairs = 100;  // the whole match and 99 groups
// When the cache is full, all entries are dropped at once rather than one. Compile sets FCode
// again right after the drop, so it never points at freed code.
constexpr size_t kMaxCachedPatterns = 32;

struct CodeDeleter {
  void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
using CodePtr = std::unique_ptr<pcre2_code, CodeDeleter>;

// Engine messages are UTF-8 and are converted to UTF-16 for the exception text.
[[noreturn]] void RaiseEngineError(const std::string& AText) {
  throw ERegularExpressionError(Utf8ToUtf16(AText));
}

// The message call answers a negative value for an unknown code or a short buffer; the text then
// falls back to the bare number.
std::string EngineErrorText(int ACode) {
  PCRE2_UCHAR buf[256];
  if (pcre2_get_error_message(ACode, buf, sizeof buf) < 0) return "PCRE2 error " + std::to_string(ACode);
  return reinterpret_cast<const char*>(buf);
}

// Skips UTF-8 continuation bytes (10xxxxxx). Example: in "é" (C3 A9), offset 1 moves to 2. An
// offset at or past the end stays where it is.
size_t NextCharBoundary(const std::string& s, size_t offset) {
  while (offset < s.size() && (uint8_t(s[offset]) & 0xC0) == 0x80) ++offset;
  return offset;
}

}  // namespace

// A thin stateful wrapper of one PCRE2 pattern and subject: compile on demand (cached per
// pattern and option set), search from an offset, read groups, replace the current match.
class TvrRegexEngine {
 public:
  using TReplaceEvent = std::function<void(TvrRegexEngine&, std::string&)>;

  TvrRegexEngine() {
    FCompileContext = pcre2_compile_context_create(nullptr);
    // Any Unicode newline sequence counts as a line end for ^, $ and the multiline option.
    pcre2_set_newline(FCompileContext, PCRE2_NEWLINE_ANY);
    FMatchData = pcre2_match_data_create(kMaxGroupPairs, nullptr);
  }
  ~TvrRegexEngine() {
    pcre2_match_data_free(FMatchData);
    pcre2_compile_context_free(FCompileContext);
  }
  TvrRegexEngine(const TvrRegexEngine&) = delete;
  TvrRegexEngine& operator=(const TvrRegexEngine&) = delete;

  TReplaceEvent OnReplace;
  std::string Replacement;  // the template of Replace and ReplaceAll

  // A changed pattern only drops FCode. The next Compile may still find the pattern in the cache
  // and skip pcre2_compile.
  void SetRegEx(std::string APattern) {
    if (APattern == FPattern) return;
    FPattern = std::move(APattern);
    FCode = nullptr;
  }
  void SetOptions(uint32_t AOptions) {
    if (AOptions == FOptions) return;
    FOptions = AOptions;
    FCode = nullptr;
  }
  // A new subject cancels the current match, so MatchAgain and ReplaceAll do nothing until the
  // next search. The compiled code is kept.
  void SetSubject(std::string ASubject) {
    FSubject = std::move(ASubject);
    FMatched = false;
  }
  const std::string& Subject() const { return FSubject; }
  bool Compiled() const { return FCode != nullptr; }
  // Counts real pcre2_compile calls only; cache hits are not counted.
  Integer CompileCount() const { return FCompileCount; }

  // Raises ERegularExpressionError with the engine's message when the pattern is wrong. "\C" (one
  // byte) is refused: a match ending inside a character would break the UTF-8 of the subject.
  void Compile() {
    auto key = std::make_pair(FPattern, FOptions);
    auto it = FCache.find(key);
    if (it == FCache.end()) {
      int err = 0;
      PCRE2_SIZE errOffset = 0;
      pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(FPattern.data()), FPattern.size(),
                                       FOptions | PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C, &err, &errOffset,
                                       FCompileContext);
      if (!code) RaiseEngineError(EngineErrorText(err) + " at offset " + std::to_string(errOffset));
      ++FCompileCount;
      // A failed JIT compile is ignored; pcre2_match then uses the interpreter.
      pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // the study step; the interpreter serves without it
      if (FCache.size() >= kMaxCachedPatterns) FCache.clear();
      it = FCache.emplace(std::move(key), CodePtr(code)).first;
    }
    FCode = it->second.get();
    uint32_t groups = 0;
    // Group accessors check indices against this capture count, not against the size of the match
    // data.
    pcre2_pattern_info(FCode, PCRE2_INFO_CAPTURECOUNT, &groups);
    FGroupCount = Integer(groups);
  }

  // Searches from the 0-based byte offset (moved on to a character boundary). Engine errors raise.
  bool MatchAt(size_t AOffset) {
    if (!FCode) Compile();
    FMatched = false;
    AOffset = NextCharBoundary(FSubject, AOffset);
    // Reached only when the given offset was already past the end; an offset equal to the size
    // still searches, so an empty match at the end can be found.
    if (AOffset > FSubject.size()) return false;
    // The subject always comes from our own UTF-16 to UTF-8 conversion, so it is valid UTF-8 and
    // the offset is on a character boundary; the engine's own check would read the rest of the
    // subject on every search and make a walk over many matches quadratic.
    int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(FSubject.data()), FSubject.size(), AOffset,
                         PCRE2_NO_UTF_CHECK, FMatchData, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    // Any result below zero other than "no match" is an engine failure and raises.
    if (rc < 0) RaiseEngineError(EngineErrorText(rc));
    FMatched = true;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(FMatchData);
    FStart = ov[0];
    FStop = ov[1];
    return true;
  }
  bool Match() { return MatchAt(0); }
  // After an empty match the search starts one character further, so nothing loops.
  bool MatchAgain() {
    if (!FMatched) return false;
    size_t from = FStop;
    if (FStart == FStop) {
      // An empty match at the very end ends the walk, because no character is left to step over.
      if (from >= FSubject.size()) {
        FMatched = false;
        return false;
      }
      from = NextCharBoundary(FSubject, from + 1);
    }
    return MatchAt(from);
  }

  bool FoundMatch() const { return FMatched; }
  Integer GroupCount() const { return FGroupCount; }
  size_t MatchedOffset() const { return FStart; }

  // Valid indices run from 0 (the whole match) to the capture count. Without a current match,
  // every index raises.
  void CheckGroup(Integer AIdx) const {
    if (!FMatched) RaiseEngineError("Successful match required");
    if (AIdx < 0 || AIdx > FGroupCount || AIdx >= Integer(kMaxGroupPairs))
      RaiseEngineError("Index out of bounds (" + std::to_string(AIdx) + ")");
  }
  bool GroupSet(Integer AIdx) const {
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(FMatchData);
    // A group that took no part in the match has PCRE2_UNSET. An end before the start is also
    // treated as unset.
    return ov[2 * AIdx] != PCRE2_UNSET && ov[2 * AIdx + 1] >= ov[2 * AIdx];
  }
  // Group accessors; an unset group reads as empty at offset 0.
  std::string Group(Integer AIdx) const {
    CheckGroup(AIdx);
    if (!GroupSet(AIdx)) return {};
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(FMatchData);
    return FSubject.substr(ov[2 * AIdx], ov[2 * AIdx + 1] - ov[2 * AIdx]);
  }
  Integer GroupOffset(Integer AIdx) const {
    CheckGroup(AIdx);
    if (!GroupSet(AIdx)) return 0;
    // The answer is a 1-based byte offset in the UTF-8 subject, not a UTF-16 position: a group at
    // byte 0 answers 1, and an unset group answers 0.
    return Integer(pcre2_get_ovector_pointer(FMatchData)[2 * AIdx]) + 1;
  }
  Integer GroupLength(Integer AIdx) const {
    CheckGroup(AIdx);
    if (!GroupSet(AIdx)) return 0;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(FMatchData);
    return Integer(ov[2 * AIdx + 1] - ov[2 * AIdx]);
  }
  // Answers -1 when nothing is compiled or the name is unknown; GroupOrEmpty turns that into empty
  // text.
  Integer NamedGroup(const std::string& AName) const {
    if (!FCode) return -1;
    int n = pcre2_substring_number_from_name(FCode, reinterpret_cast<PCRE2_SPTR>(AName.c_str()));
    return n < 0 ? -1 : n;
  }

  // The replacement of the current match: the event's text when one is attached, else the
  // template expanded.
  std::string ComputeReplacement() {
    std::string r;
    // The event writes into r. Whatever it leaves there, including nothing, becomes the
    // replacement.
    if (OnReplace)
      OnReplace(*this, r);
    else
      r = ExpandTemplate();
    return r;
  }

  // Replaces the current match in the subject; answers the replacement. The match is used up.
  std::string ReplaceCurrent() {
    std::string r = ComputeReplacement();
    // FStart and FStop still describe the text before the change, which is why the match is
    // cleared next and MatchAgain returns false.
    FSubject.replace(FStart, FStop - FStart, r);
    FMatched = false;
    return r;
  }

  // Replaces the current match and every later one; each search runs on the text as it was.
  void ReplaceAll() {
    std::string out;
    size_t last = 0;
    // The matches index FSubject unchanged, so the pieces between them are copied from this copy
    // while the result grows in out. FSubject is only swapped at the end.
    std::string original = FSubject;
    // Without a current match, the loop is skipped and the subject stays as it was.
    while (FMatched) {
      out.append(original, last, FStart - last);
      out += ComputeReplacement();
      last = FStop;
      // Empty matches still advance, through MatchAgain's step of one character.
      MatchAgain();
    }
    out.append(original, last, std::string::npos);
    FSubject = std::move(out);
    FMatched = false;
  }

 private:
  enum class CaseMode { None, Upper, Lower, First, Initials };

  // Case changes work on UTF-16 String. For Initials the text is lower-cased first and then each
  // alphanumeric unit after a non-alphanumeric one is upper-cased, e.g. "hELLO wORLD" gives "Hello
  // World".
  static std::string ApplyCase(const std::string& AText, CaseMode AMode) {
    if (AMode == CaseMode::None || AText.empty()) return AText;
    String s = Utf8ToUtf16(AText);
    switch (AMode) {
      case CaseMode::Upper:
        s = UpperCaseStr(s);
        break;
      case CaseMode::Lower:
        s = LowerCaseStr(s);
        break;
      case CaseMode::First:
        // UpperCaseCharAtPos takes a 1-based position, which is also why the Initials loop passes
        // i + 1.
        s = UpperCaseCharAtPos(s, 1);
        break;
      case CaseMode::Initials: {
        s = LowerCaseStr(s);
        bool wordStart = true;
        for (size_t i = 0; i < s.size(); ++i) {
          bool alnum = u_isalnum(s[i]);
          if (alnum && wordStart) s = UpperCaseCharAtPos(s, Integer(i) + 1);
          wordStart = !alnum;
        }
        break;
      }
      case CaseMode::None:
        break;
    }
    return Utf16ToUtf8(s);
  }

  std::string GroupOrEmpty(Integer AIdx) const {
    // Out-of-range indices, including -1 from an unknown name, give empty text instead of raising
    // as Group would.
    if (AIdx < 0 || AIdx > FGroupCount || AIdx >= Integer(kMaxGroupPairs)) return {};
    return Group(AIdx);
  }

  // One or two digits at t[i]; a second digit counts only when the two-digit group exists.
  Integer ReadGroupNumber(const std::string& t, size_t& i) const {
    // Example: with 12 groups, "$12" inserts group 12. With 5 groups, it inserts group 1 followed
    // by a literal "2".
    Integer n = t[i] - '0';
    ++i;
    if (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      Integer n2 = n * 10 + (t[i] - '0');
      if (n2 <= FGroupCount) {
        n = n2;
        ++i;
      }
    }
    return n;
  }

  std::string ExpandTemplate() const {
    const std::string& t = Replacement;
    std::string out;
    CaseMode pending = CaseMode::None;
    auto insertGroup = [&](Integer idx) {
      out += ApplyCase(GroupOrEmpty(idx), pending);
      pending = CaseMode::None;
    };
    size_t i = 0;
    while (i < t.size()) {
      char c = t[i];
      char n = i + 1 < t.size() ? t[i + 1] : '\0';
      if (c == '\\' && n != '\0') {
        if (n >= '0' && n <= '9') {
          // Moves i onto the digit, where ReadGroupNumber starts reading.
          i += 1;
          insertGroup(ReadGroupNumber(t, i));
          continue;
        }
        // Without a closing '>' the code falls through and the backslash is copied literally; the
        // "g<..." text follows as plain characters.
        if (n == 'g' && i + 2 < t.size() && t[i + 2] == '<') {
          size_t close = t.find('>', i + 3);
          if (close != std::string::npos) {
            insertGroup(NamedGroup(t.substr(i + 3, close - i - 3)));
            i = close + 1;
            continue;
          }
        }
        CaseMode m = n == 'U'   ? CaseMode::Upper
                     : n == 'L' ? CaseMode::Lower
                     : n == 'F' ? CaseMode::First
                     : n == 'I' ? CaseMode::Initials
                                : CaseMode::None;
        if (m != CaseMode::None) {
          pending = m;
          i += 2;
          continue;
        }
        if (n == '\\' || n == '$') {
          out += n;
          i += 2;
          continue;
        }
        // An unknown escape keeps its backslash, and the next character is handled on the next
        // pass, so "\n" gives a backslash followed by 'n'.
        out += c;
        ++i;
        continue;
      }
      if (c == '$' && n != '\0') {
        if (n >= '0' && n <= '9') {
          i += 1;
          insertGroup(ReadGroupNumber(t, i));
          continue;
        }
        if (n == '$') {
          out += '$';
          i += 2;
          continue;
        }
        if (n == '{') {
          size_t close = t.find('}', i + 2);
          if (close != std::string::npos) {
            insertGroup(NamedGroup(t.substr(i + 2, close - i - 2)));
            i = close + 1;
            continue;
          }
        }
      }
      out += c;
      ++i;
    }
    return out;
  }

  std::string FPattern;
  uint32_t FOptions = 0;
  std::string FSubject;
  pcre2_compile_context* FCompileContext = nullptr;
  pcre2_match_data* FMatchData = nullptr;
  // Borrowed from FCache; FCache is the only place that frees it.
  pcre2_code* FCode = nullptr;  // owned by FCache
  std::map<std::pair<std::string, uint32_t>, CodePtr> FCache;
  Integer FCompileCount = 0;
  Integer FGroupCount = 0;
  bool FMatched = false;
  size_t FStart = 0;
  size_t FStop = 0;
};

// ---- the interface's neutral answers ---------------------------------------------------------

String TvrRegex_Base::GetMatch(Integer) { return {}; }
// -1 here means "no answer" for position, length and count, unlike 0, which TvrRegex_PerlRegEx
// uses for "no match".
Integer TvrRegex_Base::GetMatchPos(Integer) { return -1; }
Integer TvrRegex_Base::GetMatchLen(Integer) { return -1; }
Integer TvrRegex_Base::GetMatchCount() { return -1; }
void TvrRegex_Base::SetExpression(const String& Value) { FExpression = Value; }
void TvrRegex_Base::SetInputString(const String& Value) { FInputString = Value; }
void TvrRegex_Base::SetModifierStr(const String& Value) { FModifierStr = Value; }
bool TvrRegex_Base::RegexErrorTest() { return false; }
bool TvrRegex_Base::Exec() { return false; }
bool TvrRegex_Base::ExecStr(const String& AInputStr) {
  // The input is still stored, so later getters see it even though nothing is searched.
  SetInputString(AInputStr);
  return false;
}
bool TvrRegex_Base::ExecPos(Integer) { return false; }
bool TvrRegex_Base::ExecNext() { return false; }
String TvrRegex_Base::Replace(const String&, const String&, bool) { return {}; }
String TvrRegex_Base::ReplaceEx(const String&, const TvrRegexReplaceFunction&, bool) { return {}; }

// ---- the replace-event binding ---------------------------------------------------------------

TvrRegex_PerlRegEx_DispatchReplaceExCallback::TvrRegex_PerlRegEx_DispatchReplaceExCallback(
    TvrRegex_Base* ABind_RegexObject, TvrRegexReplaceFunction ABind_ReplaceCall)
    : FBind_RegexObject(ABind_RegexObject), FBind_ReplaceCall(std::move(ABind_ReplaceCall)) {}

void TvrRegex_PerlRegEx_DispatchReplaceExCallback::ReplaceEx(TvrRegexEngine&, std::string& ReplaceWith) {
  // With no regex object or no function bound, the match is replaced by empty text, which removes
  // it from the subject.
  if (!FBind_RegexObject || !FBind_ReplaceCall) {
    Debug_Checkpoint();
    ReplaceWith.clear();
    return;
  }
  ReplaceWith = Utf16ToUtf8(FBind_ReplaceCall(*FBind_RegexObject));
}

// ---- the PCRE2 implementation ----------------------------------------------------------------

TvrRegex_PerlRegEx::TvrRegex_PerlRegEx() : FPerlRegEx(std::make_unique<TvrRegexEngine>()) {}
TvrRegex_PerlRegEx::~TvrRegex_PerlRegEx() = default;

Integer TvrRegex_PerlRegEx::CompileCount() const { return FPerlRegEx->CompileCount(); }

void TvrRegex_PerlRegEx::SetExpression(const String& Value) {
  FExpression = Value;
  // The engine drops its compiled code only when the converted pattern differs from the one it
  // holds.
  FPerlRegEx->SetRegEx(Utf16ToUtf8(Value));
}

void TvrRegex_PerlRegEx::SetInputString(const String& Value) {
  FInputString = Value;
  FPerlRegEx->SetSubject(Utf16ToUtf8(Value));
}

void TvrRegex_PerlRegEx::SetModifierStr(const String& Value) {
  FModifierStr = Value;
  // Modifier letters are checked regardless of case. Dot-all is always on, and 'g' means greedy:
  // without it, quantifiers are lazy. Example: "i" gives DOTALL | CASELESS | UNGREEDY.
  String lower = LowerCaseStr(Value);
  auto has = [&](Char c) { return lower.find(c) != String::npos; };
  uint32_t options = PCRE2_DOTALL;
  if (has(u'i')) options |= PCRE2_CASELESS;
  if (!has(u'g')) options |= PCRE2_UNGREEDY;
  if (has(u'm')) options |= PCRE2_MULTILINE;
  if (has(u'x')) options |= PCRE2_EXTENDED;
  FPerlRegEx->SetOptions(options);
}

bool TvrRegex_PerlRegEx::EnsureCompiled() {
  // A change of modifiers alone makes Compiled() false and forces Compile, even when the
  // expression is unchanged.
  if (FCompileDoneWithExpression == FExpression && FPerlRegEx->Compiled()) return true;
  try {
    FPerlRegEx->Compile();
  } catch (const ERegularExpressionError&) {
    return false;
  }
  FCompileDoneWithExpression = FExpression;
  // Runs only after a compile that succeeded, including one served from the cache.
  AfterCompiled();
  return true;
}

Integer TvrRegex_PerlRegEx::GetMatchCount() {
  // Adds 1 for the whole match; answers 0 when there is no match.
  return FPerlRegEx->FoundMatch() ? FPerlRegEx->GroupCount() + 1 : 0;
}

String TvrRegex_PerlRegEx::GetMatch(Integer AIdx) {
  // Without a match, this raises even for a valid index. With a match, an index out of range
  // answers empty instead of raising.
  if (!FPerlRegEx->FoundMatch()) FPerlRegEx->CheckGroup(AIdx);  // raises "Successful match required"
  if (AIdx < 0 || AIdx > FPerlRegEx->GroupCount() || AIdx >= Integer(kMaxGroupPairs)) return {};
  return Utf8ToUtf16(FPerlRegEx->Group(AIdx));
}

// Both pass on the engine's byte-based answers and raise when there is no match.
Integer TvrRegex_PerlRegEx::GetMatchPos(Integer AIdx) { return FPerlRegEx->GroupOffset(AIdx); }
Integer TvrRegex_PerlRegEx::GetMatchLen(Integer AIdx) { return FPerlRegEx->GroupLength(AIdx); }

bool TvrRegex_PerlRegEx::Exec() {
  if (!EnsureCompiled()) return false;
  try {
    return FPerlRegEx->Match();
  } catch (const ERegularExpressionError&) {
    return false;
  }
}

bool TvrRegex_PerlRegEx::ExecStr(const String& AInputStr) {
  SetInputString(AInputStr);
  return Exec();
}

bool TvrRegex_PerlRegEx::ExecPos(Integer APos) {
  // APos is 1-based, so 1 searches from the first byte. A position past the end answers false.
  if (APos < 1) {
    Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
    return false;
  }
  if (!EnsureCompiled()) return false;
  try {
    return FPerlRegEx->MatchAt(size_t(APos - 1));
  } catch (const ERegularExpressionError&) {
    return false;
  }
}

bool TvrRegex_PerlRegEx::ExecNext() {
  if (!EnsureCompiled()) return false;
  try {
    return FPerlRegEx->MatchAgain();
  } catch (const ERegularExpressionError&) {
    return false;
  }
}

// Answers true when the pattern fails to compile or a search from the start raises an engine
// error.
bool TvrRegex_PerlRegEx::RegexErrorTest() {
  if (!EnsureCompiled()) return true;
  try {
    FPerlRegEx->Match();
  } catch (const ERegularExpressionError&) {
    return true;
  }
  return false;
}

// The third parameter is not used. Setting FReplaceRanSinceReplaceEx makes the next ReplaceEx
// start a new series. On a compile error or no match, the input comes back unchanged and
// FOpResultReplace stays false.
String TvrRegex_PerlRegEx::Replace(const String& AInputStr, const String& AReplaceStr, bool) {
  SetInputString(AInputStr);
  FPerlRegEx->Replacement = Utf16ToUtf8(AReplaceStr);
  FPerlRegEx->OnReplace = nullptr;
  FReplaceRanSinceReplaceEx = true;
  FOpResultReplace = false;
  String result = AInputStr;
  if (!EnsureCompiled()) return result;
  try {
    if (FPerlRegEx->Match()) {
      FOpResultReplace = true;
      FPerlRegEx->ReplaceAll();
      FInputString = Utf8ToUtf16(FPerlRegEx->Subject());
      result = FInputString;
    }
  } catch (const ERegularExpressionError&) {
  }
  return result;
}

String TvrRegex_PerlRegEx::ReplaceEx(const String& AInputStr, const TvrRegexReplaceFunction& AReplaceFunc,
                                     bool AForceNewInit) {
  // The binding lives on this stack frame. Unbind clears OnReplace on every exit, so the engine
  // never keeps a callback that refers to a destroyed binding.
  TvrRegex_PerlRegEx_DispatchReplaceExCallback binding(this, AReplaceFunc);
  FPerlRegEx->OnReplace = [&binding](TvrRegexEngine& e, std::string& r) { binding.ReplaceEx(e, r); };
  struct Unbind {
    TvrRegexEngine& e;
    ~Unbind() { e.OnReplace = nullptr; }
  } unbind{*FPerlRegEx};

  // A series continues only when the text is the one the previous ReplaceEx returned, that call
  // replaced something, no Replace ran in between, and the caller did not force a restart.
  bool continues =
      !AForceNewInit && AInputStr == FInputString && FOpResultReplace && !FReplaceRanSinceReplaceEx;
  if (!continues) {
    SetInputString(AInputStr);
    FPerlRegEx->Replacement.clear();
    FOpDebugReplaceOffsetOld = -1;
    // The resume point of an abandoned series belongs to its text, not to this one; a point the
    // caller set is kept.
    if (FOpResultReplaceForceNewOffset == FOffsetLeftByReplaceEx) FOpResultReplaceForceNewOffset = -1;
  }
  FReplaceRanSinceReplaceEx = false;
  FOpResultReplace = false;
  String result = FInputString;
  if (!EnsureCompiled()) return result;

  bool found = false;
  // The stored offset is used directly as the 0-based byte offset of this search; the default is
  // the start of the text.
  size_t from = FOpResultReplaceForceNewOffset < 0 ? 0 : size_t(FOpResultReplaceForceNewOffset);
  FOpResultReplaceForceNewOffset = -1;
  FOffsetLeftByReplaceEx = -1;
  try {
    found = FPerlRegEx->MatchAt(from);
  } catch (const ERegularExpressionError&) {
    found = false;
  }
  if (!found) return result;

  Integer pos = Integer(FPerlRegEx->MatchedOffset()) + 1;
  // A match before the previous one in this series ends the series: nothing is replaced and
  // FOpResultReplace stays false, so the next call starts anew.
  if (pos < FOpDebugReplaceOffsetOld) return result;
  FOpDebugReplaceOffsetOld = pos;
  try {
    std::string matched = FPerlRegEx->Group(0);
    std::string replacement = FPerlRegEx->ReplaceCurrent();
    FOpResultReplace = true;
    // The next continued call searches from byte offset pos + 1 of the new text. Example: a match
    // at byte 4 gives pos 5, and the next search starts at byte 6.
    FOpResultReplaceForceNewOffset = pos + 1;
    // Remembers which resume offset this method set, so a restart can tell it apart from one the
    // caller set.
    FOffsetLeftByReplaceEx = FOpResultReplaceForceNewOffset;
    // When the replacement equals the matched text, the returned text is left as it was.
    if (replacement != matched) {
      FInputString = Utf8ToUtf16(FPerlRegEx->Subject());
      result = FInputString;
    }
  } catch (const ERegularExpressionError&) {
  }
  return result;
}

// ---- positions -------------------------------------------------------------------------------

Integer Utf8BytePosToStrPos(StringView AText, Integer ABytePos) {
  Integer bytes = 0;  // bytes before unit i
  size_t i = 0;
  while (i < AText.size()) {
    char32_t c = AText[i];
    size_t units = 1;
    Integer len;
    // A surrogate pair is one 4-byte character that takes two units.
    if (IsHighSurrogate(AText[i]) && i + 1 < AText.size() && IsLowSurrogate(AText[i + 1])) {
      units = 2;
      len = 4;
    } else if (c < 0x80) {
      len = 1;
    } else if (c < 0x800) {
      len = 2;
    } else {
      len = 3;  // a lone surrogate is written as U+FFFD
    }
    if (ABytePos <= bytes + len) return Integer(i) + 1;
    bytes += len;
    i += units;
  }
  // Positions past the total byte length answer the length + 1.
  return Integer(AText.size()) + 1;
}

}  // namespace hv
