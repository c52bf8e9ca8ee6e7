/*
 * Caches INI translation documents in a vector sorted by the folded "language|file" key, loading
 * each from disk on first use and writing all of them back in FlushCacheFull. Start-up code
 * registers the English texts into the native documents through the Set_..._Native methods.
 * Get_TransResStr and Get_TransGuiStr then look in the primary language's document and fall back
 * to the native one; message texts get their named template applied. Template systems and
 * variables sit in two maps, and a stack of default system names supplies the template for texts
 * registered or read with a default. Assistants forward control and stored-string texts to a bound
 * controller.
 */
#include "gui/language/UvrSysLanCore.h"

#include "base/UvrIniFiles.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/os/Files.h"

#include <algorithm>

namespace hv {

HV_DEFINE_EXCEPTION(EvrNoTranslationFound, EvrException)

namespace {

constexpr const Char* kSectResPrefix = u"StrsRes";
constexpr const Char* kSectGuiPrefix = u"StrsGui";
constexpr const Char* kSuffixValue = u"__Value";
constexpr const Char* kSuffixTemplate = u"__Template";
constexpr const Char* kUtf8Prefix = u"UTF8_";

// Not owned. Config_ControllerAsGlobalDefault sets it, and the destructor of the controller it
// points to clears it, so it never outlives that controller.
TvrlgLanguageController* GDefaultController = nullptr;

// Every identifier, key and name the controller compares goes through this lower-casing, which
// makes letter case irrelevant in cache keys, template names and variables.
String Fold(StringView AText) { return LowerCaseStr(AText); }

// Language folders and file names are single path items: a name that would leave the translation
// folder (or is empty) never reaches the disk.
bool IsBareName(StringView AName) {
  // Examples: "de" and "es-us" pass; "", "..", "de/x", "de\x" and a name holding a NUL are
  // rejected, which keeps the cache key involved off the disk.
  return !AName.empty() && AName != u"." && AName != u".." && AName.find(u'/') == StringView::npos &&
         AName.find(u'\\') == StringView::npos && AName.find(u'\0') == StringView::npos;
}

// Pairs a meta-data key with a pointer to the matching field, so one table drives both reading and
// writing of all ten fields.
struct TMetaKey {
  const Char* Key;
  String TvrlgTransMetaData::*Field;
};

const TMetaKey kMetaKeys[] = {
    {kTransKey_LinguaID, &TvrlgTransMetaData::Lingua_ID},
    {kTransKey_LinguaDesc, &TvrlgTransMetaData::Lingua_Desc},
    {u"Author_Name", &TvrlgTransMetaData::Author_Name},
    {u"Author_Email", &TvrlgTransMetaData::Author_Email},
    {u"Author_WebUrl", &TvrlgTransMetaData::Author_WebUrl},
    {u"Author_ThanksTo", &TvrlgTransMetaData::Author_ThanksTo},
    {u"Author_Comments", &TvrlgTransMetaData::Author_Comments},
    {u"Document_LastUpdateDate", &TvrlgTransMetaData::Document_LastUpdateDate},
    {u"Document_LastUpdateProgram", &TvrlgTransMetaData::Document_LastUpdateProgram},
    {u"Document_LastUpdateVersion", &TvrlgTransMetaData::Document_LastUpdateVersion},
};

}  // namespace

TvrlgLanguageController* GetLanguageControllerDefault() { return GDefaultController; }

String Trans_LinguaDescOfFolder(const String& ARootSlashed, const String& ALanID) {
  if (!IsBareName(ALanID)) return {};
  // Files are tried in the order general, shared, program. A file whose Lingua_ID is empty or
  // matches ALanID in any letter case counts; one that names another language is skipped, and so
  // is one with an empty Lingua_Desc. Example: for "de", a general file saying Lingua_ID=en-us is
  // passed over and the shared file's description is used.
  for (const Char* transID : {kTransID_General, kTransID_Shared, kTransID_Program}) {
    std::unique_ptr<TMemIniFile> doc;
    MemIniFile_CreateFromFile(doc, ARootSlashed + ALanID + u"/" + transID, true);
    const String id = TrimStr(doc->ReadString(kTransSect_MetaData, kTransKey_LinguaID, String()));
    if (!id.empty() && Fold(id) != Fold(ALanID)) continue;
    if (String desc = TrimStr(doc->ReadString(kTransSect_MetaData, kTransKey_LinguaDesc, String()));
        !desc.empty())
      return desc;
  }
  return {};
}

// The defaults stack starts with one empty name, so ConfTemplateDef_Current always has an entry,
// and that empty name leaves texts untemplated. The alive token is owned only here, so every weak
// pointer handed out by AliveToken expires when the controller is destroyed.
TvrlgLanguageController::TvrlgLanguageController()
    : FLanID_Native_CompiledConcept(u"en-us"),
      FLanID_Native_CompiledActive(u"en-us"),
      FLanID_Primary(u"en-us"),
      FTemplateSysDefaultsArr(1),
      FAliveToken(std::make_shared<int>(0)) {
  // The three built-in systems. AddTemplateSys keeps the first registration, so their delimiters
  // cannot be changed later under the same names.
  AddTemplateSys(u"__curly", u"{", u"}");
  AddTemplateSys(u"__sharp", u"#", u"#");
  AddTemplateSys(u"__dollar", u"$", u"$");
}

TvrlgLanguageController::~TvrlgLanguageController() {
  // Clears the global default only when it points to this controller, so destroying another
  // controller leaves the default in place.
  if (GDefaultController == this) GDefaultController = nullptr;
}

// --- Configuration ------------------------------------------------------------------------------

void TvrlgLanguageController::Config_WorkRoot(const String& ARoot) {
  // The trailing separator lets later code append a language folder directly. An empty root stays
  // empty, which turns disk access off in EnsureCacheTrans.
  FWork_Root = ARoot.empty() ? String() : Path_IncludeTrailingBackslash(ARoot);
}

String TvrlgLanguageController::Get_Language_Match(const String& ATest) const {
  String test = Fold(ATest);
  // Without an existing work root no folder can be checked, so the lower-cased input is returned
  // as it is.
  if (FWork_Root.empty() || !DirectoryExists(FWork_Root)) {
    Debug_Checkpoint();
    return test;
  }
  if (test == u"es" && DirectoryExists(FWork_Root + u"es-us/")) return u"es-us";
  return test;
}

void TvrlgLanguageController::Config_Language_Primary(const String& APrimary, bool AForceClearCache) {
  // Stored lower-cased because cache keys and comparisons use folded language IDs. Once the
  // primary differs from the active native ID, that ID is cleared, which turns off the native
  // shortcut in Get_TransGuiStr; nothing here sets it again.
  FLanID_Primary = Fold(APrimary);
  if (FLanID_Native_CompiledActive != FLanID_Primary) FLanID_Native_CompiledActive.clear();
  // A forced clear drops everything but the native documents, including the primary's, so that
  // language's file is read again on the next lookup. Without it, the primary's cached document is
  // kept.
  if (AForceClearCache)
    // The native documents hold the compiled-in texts, which no file can give back.
    DropEntries([&](const TCacheEntry& e) { return LanIDOfKey(e.Key) != FLanID_Native_CompiledConcept; });
  else
    ResetCachePartial();
}

void TvrlgLanguageController::Config_ControllerAsGlobalDefault() { GDefaultController = this; }

void TvrlgLanguageController::ConfTemplateDef_Push(const String& ASysName) {
  FTemplateSysDefaultsArr.push_back(ASysName);
}

void TvrlgLanguageController::ConfTemplateDef_Pop() {
  // The bottom entry is never popped, so an unbalanced Pop cannot empty the stack that
  // ConfTemplateDef_Current reads with back().
  if (FTemplateSysDefaultsArr.size() > 1) FTemplateSysDefaultsArr.pop_back();
}

String TvrlgLanguageController::ConfTemplateDef_Current() const { return FTemplateSysDefaultsArr.back(); }

// --- Cache --------------------------------------------------------------------------------------

String TvrlgLanguageController::LanIDOfKey(const String& AKey) const {
  // A key without "|" is taken whole as the language ID.
  return Fold(AKey.substr(0, AKey.find(u'|')));
}

// Example: "DE|UTF8_general.ini" gives lanID "de", the stored key "de|UTF8_general.ini" and the
// folded key "de|utf8_general.ini" used for the binary search. A key without "|" gets an empty
// TransID, which IsBareName rejects, so that document stays in memory only. Returned indexes shift
// when entries are inserted or dropped, so they must not be kept across such calls.
Integer TvrlgLanguageController::EnsureCacheTrans(const String& ACacheKey, TvrlgOptTrans AOptTrans) {
  size_t bar = ACacheKey.find(u'|');
  String lanID = Fold(ACacheKey.substr(0, bar));
  String transID = bar == String::npos ? String() : ACacheKey.substr(bar + 1);
  String key = lanID + u"|" + transID;
  String folded = Fold(key);
  auto it = std::lower_bound(FTranslations.begin(), FTranslations.end(), folded,
                             [](const TCacheEntry& e, const String& f) { return e.Folded < f; });
  if (it != FTranslations.end() && it->Folded == folded) return Integer(it - FTranslations.begin());

  // The document is always written under its UTF-8 name; a legacy UTF-16 file is only read.
  String fileName, legacyName;
  bool onDisk = !FWork_Root.empty() && IsBareName(lanID) && IsBareName(transID);
  if (onDisk) {
    String folder = FWork_Root + lanID + u"/";
    // CopyStr takes five characters from position 1, so a TransID that already starts with "UTF8_"
    // in any case is its own file name. A TransID of "general.ini" maps to "UTF8_general.ini" for
    // writing, with "general.ini" as the legacy file to read.
    if (UpperCaseStr(CopyStr(transID, 1, 5)) == kUtf8Prefix) {
      fileName = folder + transID;
    } else {
      fileName = folder + kUtf8Prefix + transID;
      legacyName = folder + transID;
    }
  }
  bool fileExists = onDisk && FileExists(fileName);
  bool legacyExists = onDisk && !legacyName.empty() && FileExists(legacyName);

  // With the native language primary and the delete rule set, a document opened for writing starts
  // empty instead of from an old file. Existence is checked again after deleting, since a delete
  // can fail, and a surviving file is then still loaded.
  if (AOptTrans == lgotSet && PrimaryIsNative() && (FWork_Rules & lgrDeleteTransBackendFirstIfNative)) {
    if (fileExists) DeleteFileOnly(fileName);
    if (legacyExists) DeleteFileOnly(legacyName);
    fileExists = onDisk && FileExists(fileName);
    legacyExists = onDisk && !legacyName.empty() && FileExists(legacyName);
  } else if (AOptTrans == lgotGet && !fileExists && !legacyExists) {
    return -1;
  }

  auto doc = std::make_unique<TMemIniFile>();
  if (fileExists) {
    ByteStr bytes = LoadFileAsUtf8Str(fileName);
    MemIniFile_SetText(*doc, ConvertUtf8StrToStr(bytes.bytes));
  } else if (legacyExists) {
    String text = LoadFileAsUnicodeStr(legacyName);
    // These files were written with a byte-order mark; left in place it would hide the first
    // section header.
    if (!text.empty() && text.front() == u'\xFEFF') text.erase(0, 1);
    MemIniFile_SetText(*doc, text);
  }
  // Inserting at the lower_bound position keeps FTranslations sorted by folded key, which the
  // binary search above relies on. An empty FileName marks the entry as memory-only.
  it = FTranslations.insert(it, TCacheEntry{key, folded, fileName, std::move(doc)});
  return Integer(it - FTranslations.begin());
}

void TvrlgLanguageController::DropEntries(const std::function<bool(const TCacheEntry&)>& ADrop) {
  // std::erase_if keeps the remaining entries in their order, so the sort stays intact.
  std::erase_if(FTranslations, ADrop);
}

void TvrlgLanguageController::ResetCachePartial() {
  DropEntries([&](const TCacheEntry& e) {
    String lanID = LanIDOfKey(e.Key);
    return lanID != FLanID_Primary && lanID != FLanID_Native_CompiledConcept;
  });
}

void TvrlgLanguageController::ResetCacheFull() { FTranslations.clear(); }

bool TvrlgLanguageController::FlushCacheFull() {
  bool ok = true;
  for (const TCacheEntry& e : FTranslations) {
    // Memory-only documents have no file to be written to. A failure does not stop the loop: the
    // other documents are still written, and the result only reports that one failed.
    if (e.FileName.empty()) continue;
    if (!ForceFolders(FWork_Root + LanIDOfKey(e.Key)) ||
        !SaveStrToFile_Utf8(e.FileName, MemIniFile_GetText(*e.Doc), fmSaveDefault, true))
      ok = false;
  }
  return ok;
}

// --- Templates ----------------------------------------------------------------------------------

void TvrlgLanguageController::AddTemplateSys(const String& ASysName, const String& AMatchStart,
                                             const String& AMatchEnd) {
  // The first registration of a name wins; a later call with the same folded name changes nothing.
  auto [it, added] = FTemplateSystems.try_emplace(Fold(ASysName));
  if (!added) return;
  it->second.MatchStart = AMatchStart;
  it->second.MatchEnd = AMatchEnd;
}

void TvrlgLanguageController::AddTemplateVar(const String& AVarName, const String& AReplaceStr,
                                             TvrlgTemplateStrEvent AReplaceEvent, bool AEditIfExists) {
  String text =
      AVarName == u"CopyrightTime" ? ReplaceInStr(AReplaceStr, u"(c)", u"\u00A9", rfReplaceAll) : AReplaceStr;
  auto [it, added] = FTemplateVariables.try_emplace(Fold(AVarName));
  // A new variable is always filled in. An existing one keeps both its text and its event unless
  // AEditIfExists is set.
  if (!added && !AEditIfExists) return;
  it->second.ReplaceStr = std::move(text);
  it->second.ReplaceEvent = std::move(AReplaceEvent);
}

String TvrlgLanguageController::UseTemplateOnStr(const String& ASysName, const String& AStr) const {
  // An empty or unknown system name returns AStr unchanged; the empty bottom entry of the defaults
  // stack is such a name.
  if (ASysName.empty()) return AStr;
  auto sys = FTemplateSystems.find(Fold(ASysName));
  if (sys == FTemplateSystems.end()) return AStr;
  const String& start = sys->second.MatchStart;
  const String& end = sys->second.MatchEnd;

  // Tokens that differ only in letter case share the replacement of the first one, and an event
  // is asked once per name. A name that is no variable stands bare.
  std::map<String, String> replacements;
  // Example with the curly system and variable User = "Ann": "Hi {User}, {user}! {X}" gives "Hi
  // Ann, Ann! X", the unknown X losing its braces. The map is local to this call, so an event
  // result is reused only within one string.
  return FillTextVars(AStr, start, end, [this, &replacements](const String& AName) -> std::optional<String> {
    auto [rep, added] = replacements.try_emplace(Fold(AName));
    if (added) {
      auto var = FTemplateVariables.find(rep->first);
      if (var == FTemplateVariables.end())
        rep->second = AName;
      else if (!var->second.ReplaceStr.empty())
        rep->second = var->second.ReplaceStr;
      else if (var->second.ReplaceEvent)
        rep->second = var->second.ReplaceEvent(AName);
      else
        rep->second = AName;
    }
    return rep->second;
  });
}

String FillTextVars(StringView AText, StringView AStart, StringView AEnd, const TvrlgTokenValue& AValue) {
  if (AStart.empty() || AEnd.empty()) return String(AText);
  String text;
  size_t at = 0;
  // Example with "{" and "}" on "a { b {x} c": the first "{" is at 2 and the first "}" after it at
  // 8. Searching back from 7 finds the start at 6, so "a { b " is copied as text and "x" is the
  // name. Scanning resumes at 9, leaving " c" for the tail.
  for (;;) {
    size_t open = AText.find(AStart, at);
    if (open == StringView::npos) break;
    const size_t close = AText.find(AEnd, open + AStart.size());
    if (close == StringView::npos) break;
    // The token starts at the last start before its end; earlier ones are text.
    open = AText.rfind(AStart, close - AStart.size());
    const String name(AText.substr(open + AStart.size(), close - open - AStart.size()));
    text += AText.substr(at, open - at);
    if (const std::optional<String> value = AValue(name))
      text += *value;
    else
      text += AText.substr(open, close + AEnd.size() - open);
    // Resuming after the end delimiter is what keeps an inserted value from being scanned again.
    at = close + AEnd.size();
  }
  text += AText.substr(at);
  return text;
}

String FillTextVars(StringView AText, std::span<const TvrlgTextVar> AVars) {
  // Each token does a linear search over AVars, folding every name, so the first variable whose
  // name matches in any letter case wins.
  return FillTextVars(AText, u"{", u"}", [AVars](const String& AName) -> std::optional<String> {
    const String name = Fold(AName);
    const auto var = std::find_if(AVars.begin(), AVars.end(),
                                  [&name](const TvrlgTextVar& AVar) { return Fold(AVar.Name) == name; });
    if (var == AVars.end()) return std::nullopt;
    return var->Value;
  });
}

String TransResText(TvrlgLanguageController* AController, const String& ATransID, const String& ASection,
                    const String& AKey, const String& ANative, std::span<const TvrlgTextVar> AVars) {
  if (!AController) return FillTextVars(ANative, AVars);
  // Each variable is registered on the controller with AEditIfExists, which replaces an earlier
  // value of the same name, and it stays registered after this call. The value is also given
  // through the event, so an empty value, which ReplaceStr cannot carry, still replaces the token
  // with empty text instead of with the name.
  for (const TvrlgTextVar& var : AVars)
    AController->AddTemplateVar(
        String(var.Name), var.Value, [value = var.Value](const String&) { return value; }, true);
  try {
    // ADefSet is true. Under the avoid rule with the native language primary, the native text is
    // templated with the current default system instead of being looked up.
    String text = AController->Get_TransResStr(ATransID, ASection, AKey, ANative, true);
    if (!text.empty()) return text;
  } catch (const Exception&) {
  }
  return FillTextVars(ANative, AVars);
}

// --- Native registration ------------------------------------------------------------------------

TMemIniFile& TvrlgLanguageController::NativeDoc(const String& ATransID) {
  // Opened for writing, so it never returns -1 and creates the document when needed. Under the
  // delete rule with the native primary, only the first call for a TransID deletes its files;
  // later calls find the cached entry before reaching that code.
  return TranslationDoc(EnsureCacheTrans(FLanID_Native_CompiledConcept + u"|" + ATransID, lgotSet));
}

void TvrlgLanguageController::Set_TransMetaData_Native(const String& ATransID,
                                                       const TvrlgTransMetaData& ATransMetaData) {
  TMemIniFile& doc = NativeDoc(ATransID);
  // All ten keys are written, empty fields included.
  for (const TMetaKey& m : kMetaKeys) doc.WriteString(kTransSect_MetaData, m.Key, ATransMetaData.*m.Field);
}

void TvrlgLanguageController::Set_TransResStr_Native(const String& ATransID, const String& ASection,
                                                     const String& AKey, const String& AVal,
                                                     const String& ATmplSysName) {
  TMemIniFile& doc = NativeDoc(ATransID);
  String section = kSectResPrefix + ASection;
  // The value goes under Key + "__Value". The template system name is written only when one is
  // given, and Get_TransResStr applies it to the text it reads.
  IniFile_WriteStringEscaped(doc, section, AKey + kSuffixValue, AVal);
  if (!ATmplSysName.empty()) IniFile_WriteStringEscaped(doc, section, AKey + kSuffixTemplate, ATmplSysName);
}

void TvrlgLanguageController::Set_TransGuiStr_Native(const String& ATransID, const String& ASection,
                                                     const String& AKey, const String& AVal) {
  // Under lgrIgnoreEmptyGUIStrs an empty text is not registered at all, so its key stays absent
  // from the native document.
  if (AVal.empty() && (FWork_Rules & lgrIgnoreEmptyGUIStrs)) return;
  IniFile_WriteStringEscaped(NativeDoc(ATransID), kSectGuiPrefix + ASection, AKey, AVal);
}

// --- Lookups ------------------------------------------------------------------------------------

// The primary language's document when it has the key, else the native one's; nullptr when none.
TMemIniFile* TvrlgLanguageController::FindDocWithKey(const String& ATransID, const String& ASection,
                                                     const String& AKey) {
  // The returned pointer targets the document owned by the cache entry. That document stays at the
  // same address when the vector moves entries, until the entry is dropped.
  Integer i = EnsureCacheTrans(FLanID_Primary + u"|" + ATransID, lgotGet);
  if (i >= 0 && IniFile_KeyExists(TranslationDoc(i), ASection, AKey)) return &TranslationDoc(i);
  // When the primary is the native language, its document was already checked, so there is no
  // second place to look.
  if (PrimaryIsNative()) return nullptr;
  i = EnsureCacheTrans(FLanID_Native_CompiledConcept + u"|" + ATransID, lgotGet);
  if (i >= 0 && IniFile_KeyExists(TranslationDoc(i), ASection, AKey)) return &TranslationDoc(i);
  return nullptr;
}

String TvrlgLanguageController::Get_TransResStr(const String& ATransID, const String& ASection,
                                                const String& AKey, const String& ADefStr, bool ADefSet) {
  // The empty-strings rule wins over every other rule. The avoid rule applies only when the caller
  // has a default to return.
  if (FWork_Rules & lgrAlwaysReturnEmptyStrs) return String();
  if (ADefSet && (FWork_Rules & lgrTryAvoidTransBackendIfNative) && PrimaryIsNative())
    return UseTemplateOnStr(ConfTemplateDef_Current(), ADefStr);
  String section = kSectResPrefix + ASection;
  String valueKey = AKey + kSuffixValue;
  // Example: AKey "Hello" in section "Main" is looked up as "Hello__Value" in "StrsResMain", and
  // its template is read from "Hello__Template" of the same document.
  TMemIniFile* doc = FindDocWithKey(ATransID, section, valueKey);
  if (!doc) {
    if (FWork_Rules & lgrThrowExceptIfNoTransAtAll)
      throw EvrNoTranslationFound(ATransID + u" [" + section + u"] " + valueKey);
    return ADefStr;
  }
  String result = IniFile_ReadStringEscaped(*doc, section, valueKey, ADefStr);
  String tmpl = IniFile_ReadStringEscaped(*doc, section, AKey + kSuffixTemplate, String());
  // The template comes from the document that supplied the text, so a translation can name its own
  // system or none.
  return tmpl.empty() ? result : UseTemplateOnStr(tmpl, result);
}

String TvrlgLanguageController::Get_TransResStr_SetNative(const String& ATransID, const String& ASection,
                                                          const String& AKey, const String& ADefStr) {
  // The default template system current at the time of the call is stored with the text, so the
  // lookup below applies it.
  if (PrimaryIsNative()) Set_TransResStr_Native(ATransID, ASection, AKey, ADefStr, ConfTemplateDef_Current());
  return Get_TransResStr(ATransID, ASection, AKey, ADefStr, true);
}

String TvrlgLanguageController::Get_TransGuiStr(const String& ATransID, const String& ASection,
                                                const String& AKey, const String& ADef) {
  if (FWork_Rules & lgrAlwaysReturnEmptyStrs) return String();
  // This shortcut depends on the active native ID, which stays set only while no other primary
  // language has been configured. The message lookup instead checks the current primary.
  if (!FLanID_Native_CompiledActive.empty() && (FWork_Rules & lgrTryAvoidTransBackendIfNative)) return ADef;
  String section = kSectGuiPrefix + ASection;
  TMemIniFile* doc = FindDocWithKey(ATransID, section, AKey);
  if (doc) return IniFile_ReadStringEscaped(*doc, section, AKey, ADef);
  // Missing control texts throw only when empty GUI texts are not ignored, since under that rule
  // such texts were never registered.
  if (!(FWork_Rules & lgrIgnoreEmptyGUIStrs) && (FWork_Rules & lgrThrowExceptIfNoTransAtAll))
    throw EvrNoTranslationFound(ATransID + u" [" + section + u"] " + AKey + u" = " + ADef);
  return ADef;
}

TvrlgTransMetaData TvrlgLanguageController::Get_TransMetaData(const String& ALanID, const String& ATransID) {
  String lanID = Fold(ALanID);
  Integer i = -1;
  // The asked language is tried first, then the primary when it differs from the asked one, then
  // the native one when it differs from the primary. Example: asked "FR" with no fr file and
  // primary "de" reads the de document. An empty ALanID skips the first step.
  if (!lanID.empty()) i = EnsureCacheTrans(lanID + u"|" + ATransID, lgotGet);
  bool own = i >= 0;
  if (i < 0 && FLanID_Primary != lanID) i = EnsureCacheTrans(FLanID_Primary + u"|" + ATransID, lgotGet);
  if (i < 0 && FLanID_Native_CompiledConcept != FLanID_Primary)
    i = EnsureCacheTrans(FLanID_Native_CompiledConcept + u"|" + ATransID, lgotGet);
  TvrlgTransMetaData result;
  if (i < 0) return result;
  TMemIniFile& doc = TranslationDoc(i);
  for (const TMetaKey& m : kMetaKeys) result.*m.Field = doc.ReadString(kTransSect_MetaData, m.Key, String());
  if (result.Lingua_ID.empty()) {
    // Only the asked language's own document learns its identifier; a fallback keeps its own.
    if (own) doc.WriteString(kTransSect_MetaData, kTransKey_LinguaID, lanID);
    // The result reports the folded asked ID whenever the document has none, even when a fallback
    // document supplied the rest. The write goes to the cached document and reaches disk only when
    // FlushCacheFull writes it.
    result.Lingua_ID = lanID;
  }
  return result;
}

String TvrlgLanguageController::MakeKeySafe(StringView AKey) {
  String trimmed = TrimStr(AKey);
  String result;
  for (Char c : trimmed)
    if (IsCharAsciiLetterOrDigit(c)) result += c;
  return result;
}

// --- Stored strings -----------------------------------------------------------------------------

namespace {

constexpr const Char* kSectStoredResPrefix = u"______StoredRes";
constexpr const Char* kSuffixStr = u".Str";

// Reports an unassigned pointer and returns false, so the callers do nothing instead of
// dereferencing null.
bool AssistantReady(const TvrlgLanguageController* AController, const TvrlgStoredString* AObj) {
  if (AController && AObj) return true;
  Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
  return false;
}

}  // namespace

// The controller adds the "StrsGui" prefix in front of ASection, so assistants pass only their own
// prefix.
void TvrlgLanguageAssistant::SaveText(const String& ATransID, const String& ASection, const String& AKey,
                                      const String& AValue) const {
  if (!FController) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return;
  }
  FController->Set_TransGuiStr_Native(ATransID, ASection, AKey, AValue);
}

String TvrlgLanguageAssistant::LoadText(const String& ATransID, const String& ASection, const String& AKey,
                                        const String& ACurrent) const {
  // Without a controller the current text is returned unchanged, so a Load_ call leaves the object
  // as it was.
  if (!FController) {
    Debug_ReportError(EvrPointerRefNotAssigned::StaticClass());
    return ACurrent;
  }
  return FController->Get_TransGuiStr(ATransID, ASection, AKey, ACurrent);
}

void TvrlgLanguageAssistantStoredResources::Save_Trans_String(const String& ATransID, const String& ASection,
                                                              const TvrlgStoredString* AObj) {
  if (!AssistantReady(Controller(), AObj)) return;
  // The key is the object name plus ".Str", so an empty object name gives the key ".Str".
  Controller()->Set_TransGuiStr_Native(ATransID, kSectStoredResPrefix + ASection, AObj->Name() + kSuffixStr,
                                       AObj->Str());
}

void TvrlgLanguageAssistantStoredResources::Load_Trans_String(const String& ATransID, const String& ASection,
                                                              TvrlgStoredString* AObj) {
  if (!AssistantReady(Controller(), AObj)) return;
  AObj->SetStr(Controller()->Get_TransGuiStr(ATransID, kSectStoredResPrefix + ASection,
                                             AObj->Name() + kSuffixStr, AObj->Str()));
}

TvrlgLanguageComposite::TvrlgLanguageComposite()
    : FCore(std::make_unique<TvrlgLanguageController>()),
      FStoredRes(std::make_unique<TvrlgLanguageAssistantStoredResources>()) {
  // Binds the assistant to the controller here, so StoredRes works without further setup.
  FStoredRes->SetController(FCore.get());
}

TvrlgLanguageComposite::~TvrlgLanguageComposite() {
  // The assistant is released before the controller it points to.
  FStoredRes.reset();
  FCore.reset();
}

}  // namespace hv
