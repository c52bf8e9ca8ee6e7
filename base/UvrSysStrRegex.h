#pragma once
// One regular-expression interface for the library, and its implementation on PCRE2.
//
// Texts are UTF-16 on the interface; the engine works on their UTF-8 form, so every match
// position and length is a 1-based UTF-8 byte value (see Utf8BytePosToStrPos to index the
// UTF-16 text with it). Patterns are compiled in UTF mode with every Unicode line break
// recognised. A search never starts inside a UTF-8 character: after an empty match, and between
// ReplaceEx steps, it moves on to the next character boundary.
//
// Modifier letters (any case, anywhere in ModifierStr; each absent letter switches its option
// off): "i" case-insensitive, "g" greedy quantifiers (without it they are lazy), "m" "^" and "$"
// at line breaks, "x" extended syntax. Once ModifierStr is assigned the dot also matches line
// breaks.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

// Raised by the group accessors when no match exists or a group number is out of range.
HV_DECLARE_EXCEPTION(ERegularExpressionError, Exception)

class TvrRegex_Base;

// Gives the replacement for the current match of the regex object.
using TvrRegexReplaceFunction = std::function<String(TvrRegex_Base&)>;

// The abstract interface: every operation answers its neutral value.
class TvrRegex_Base : public TObject {
 public:
  TvrRegex_Base() = default;
  ~TvrRegex_Base() override = default;

  virtual String GetMatch(Integer AIdx);
  virtual Integer GetMatchPos(Integer AIdx);
  virtual Integer GetMatchLen(Integer AIdx);
  virtual Integer GetMatchCount();
  virtual void SetExpression(const String& Value);
  virtual void SetInputString(const String& Value);
  virtual void SetModifierStr(const String& Value);
  virtual bool RegexErrorTest();
  virtual bool Exec();
  virtual bool ExecStr(const String& AInputStr);
  virtual bool ExecPos(Integer APos);
  virtual bool ExecNext();
  // Every match of AInputStr replaced by the template AReplaceStr; see TvrRegex_PerlRegEx.
  virtual String Replace(const String& AInputStr, const String& AReplaceStr, bool AForceNewInit);
  // One match replaced per call by what AReplaceFunc gives; loop while OpResultReplace is true,
  // passing back the returned text.
  virtual String ReplaceEx(const String& AInputStr, const TvrRegexReplaceFunction& AReplaceFunc,
                           bool AForceNewInit);

  const String& Expression() const { return FExpression; }
  const String& InputString() const { return FInputString; }
  const String& ModifierStr() const { return FModifierStr; }
  Integer MatchCount() { return GetMatchCount(); }
  bool OpResultReplace() const { return FOpResultReplace; }
  void SetOpResultReplace(bool AValue) { FOpResultReplace = AValue; }
  Integer OpResultReplaceForceNewOffset() const { return FOpResultReplaceForceNewOffset; }
  void SetOpResultReplaceForceNewOffset(Integer AValue) { FOpResultReplaceForceNewOffset = AValue; }

 protected:
  String FExpression;
  String FInputString;
  String FModifierStr;
  Integer FOpDebugReplaceOffsetOld = -1;  // position of the last match ReplaceEx replaced
  bool FOpResultReplace = false;
  Integer FOpResultReplaceForceNewOffset = -1;  // 0-based byte offset of the next ReplaceEx search
};

class TvrRegexEngine;

// Binds a regex object and a callback to the engine's per-match replace event for one call.
class TvrRegex_PerlRegEx_DispatchReplaceExCallback {
 public:
  TvrRegex_PerlRegEx_DispatchReplaceExCallback(TvrRegex_Base* ABind_RegexObject,
                                               TvrRegexReplaceFunction ABind_ReplaceCall);
  // The callback's text for the current match, as UTF-8; empty without object or callback.
  void ReplaceEx(TvrRegexEngine& Sender, std::string& ReplaceWith);

 private:
  TvrRegex_Base* FBind_RegexObject;
  TvrRegexReplaceFunction FBind_ReplaceCall;
};

class TvrRegex_PerlRegEx : public TvrRegex_Base {
 public:
  TvrRegex_PerlRegEx();
  ~TvrRegex_PerlRegEx() override;

  String GetMatch(Integer AIdx) override;
  Integer GetMatchPos(Integer AIdx) override;
  Integer GetMatchLen(Integer AIdx) override;
  Integer GetMatchCount() override;
  void SetExpression(const String& Value) override;
  void SetInputString(const String& Value) override;
  void SetModifierStr(const String& Value) override;
  // True when the expression does not compile or a search on the input raises an engine error.
  bool RegexErrorTest() override;
  bool Exec() override;
  bool ExecStr(const String& AInputStr) override;
  bool ExecPos(Integer APos) override;
  bool ExecNext() override;
  // Template: "\0".."\99" and "$0".."$99" insert a group, "${name}" and "\g<name>" a named one;
  // "\\", "\$" and "$$" give the sign; "\U", "\L", "\F", "\I" (upper, lower, first letter upper,
  // initial capitals) apply to the group inserted next. AForceNewInit has no effect.
  String Replace(const String& AInputStr, const String& AReplaceStr, bool AForceNewInit) override;
  String ReplaceEx(const String& AInputStr, const TvrRegexReplaceFunction& AReplaceFunc,
                   bool AForceNewInit) override;

  // How many times the engine compiled a pattern: one per distinct expression and option set.
  Integer CompileCount() const;

 private:
  bool EnsureCompiled();
  void AfterCompiled() {}

  std::unique_ptr<TvrRegexEngine> FPerlRegEx;
  String FCompileDoneWithExpression;
  bool FReplaceRanSinceReplaceEx = false;
  Integer FOffsetLeftByReplaceEx = -1;
};

// The 1-based UTF-16 position in AText of the 1-based byte position ABytePos in its UTF-8 form
// (a byte inside a character gives that character's position; past the end: length + 1).
Integer Utf8BytePosToStrPos(StringView AText, Integer ABytePos);

}  // namespace hv
