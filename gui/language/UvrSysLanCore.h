#pragma once
// The translation controller: every user-visible text is looked up by translation file (TransID),
// section and key in the chosen ("primary") language, with the English ("native") texts that the
// program registers at start-up as the fallback.
//
// Translation files live in WorkRoot + LanID + "/" + TransID, an INI text in UTF-8 (a leading BOM
// is ignored; written with one). Message texts sit in sections "StrsRes" + section name under
// Key + "__Value" (and Key + "__Template", the template system applied to the text); control
// texts in sections "StrsGui" + section name; the file's meta data in section "MetaData". All
// "StrsRes" and "StrsGui" values are stored escaped, so they may hold line breaks.
//
// Language identifiers are folder names in lower case ("en-us", "de"); the controller lower-cases
// them wherever they come in.

#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/ShortCut.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace hv {

HV_DECLARE_EXCEPTION(EvrNoTranslationFound, EvrException)

// How a cache entry is wanted: to read from, or to write native texts into.
enum TvrlgOptTrans : uint8_t { lgotUnknown, lgotGet, lgotSet };

enum TvrlgRule : uint8_t {
  lgrTryAvoidTransBackendIfNative = 1,
  lgrDeleteTransBackendFirstIfNative = 2,
  lgrThrowExceptIfNoTransAtAll = 4,
  lgrIgnoreEmptyGUIStrs = 8,
  lgrAlwaysReturnEmptyStrs = 16,
};
using TvrlgRulesSet = uint8_t;

using TvrlgTemplateStrEvent = std::function<String(const String& AVarName)>;

struct TvrlgTransMetaData {
  String Lingua_ID;
  String Lingua_Desc;
  String Author_Name;
  String Author_Email;
  String Author_WebUrl;
  String Author_ThanksTo;
  String Author_Comments;
  String Document_LastUpdateDate;
  String Document_LastUpdateProgram;
  String Document_LastUpdateVersion;

  bool operator==(const TvrlgTransMetaData&) const = default;
};

// The delimiters of a template token: MatchStart + name + MatchEnd.
class TvrlgTemplateSystem : public TObject {
 public:
  String MatchStart;
  String MatchEnd;
};

// What a token of a template variable becomes: ReplaceStr when it is not empty, else the result
// of ReplaceEvent when that is assigned, else the bare name.
class TvrlgTemplateVariable : public TObject {
 public:
  String ReplaceStr;
  TvrlgTemplateStrEvent ReplaceEvent;
};

class TvrlgLanguageController : public TObject {
 public:
  TvrlgLanguageController();
  ~TvrlgLanguageController() override;
  TvrlgLanguageController(const TvrlgLanguageController&) = delete;
  TvrlgLanguageController& operator=(const TvrlgLanguageController&) = delete;

  // The language of the compiled-in texts, always "en-us".
  const String& LanID_Native_CompiledConcept() const { return FLanID_Native_CompiledConcept; }
  // "en-us" until a primary language other than it is configured; empty from then on.
  const String& LanID_Native_CompiledActive() const { return FLanID_Native_CompiledActive; }
  const String& LanID_Primary() const { return FLanID_Primary; }
  TvrlgRulesSet Rules() const { return FWork_Rules; }
  const String& WorkRoot() const { return FWork_Root; }

  // --- Configuration ---
  void Config_WorkRules(TvrlgRulesSet ARules) { FWork_Rules = ARules; }
  // The translation folder, with a trailing "/" added. An empty root keeps the controller off the
  // disk: every document then lives in memory only.
  void Config_WorkRoot(const String& ARoot);
  // The installed language folder that serves ATest: "es" is served by "es-us" when only that
  // folder exists; anything else is itself. Lower case.
  String Get_Language_Match(const String& ATest) const;
  // Sets the primary language and drops the cached documents of other languages; with
  // AForceClearCache the documents read from disk are dropped too (so that they are read again),
  // while the native documents keep the texts registered at start-up.
  void Config_Language_Primary(const String& APrimary, bool AForceClearCache);
  // Makes this controller the process-wide default until it is destroyed.
  void Config_ControllerAsGlobalDefault();
  // The stack of default template systems (used for texts registered or looked up with a
  // default); the initial empty entry is never removed.
  void ConfTemplateDef_Push(const String& ASysName);
  void ConfTemplateDef_Pop();
  String ConfTemplateDef_Current() const;

  // --- Cache ---
  // The index of the document for the key LanID + "|" + TransID (letter case ignored), loading it
  // from its file or creating it; -1 when it is wanted for reading (lgotGet) and no file exists.
  Integer EnsureCacheTrans(const String& ACacheKey, TvrlgOptTrans AOptTrans);
  Integer TranslationCount() const { return Integer(FTranslations.size()); }
  const String& TranslationKey(Integer AIndex) const { return FTranslations.at(size_t(AIndex)).Key; }
  TMemIniFile& TranslationDoc(Integer AIndex) const { return *FTranslations.at(size_t(AIndex)).Doc; }
  // The file a document is written to; empty for a document that lives in memory only.
  const String& TranslationFileName(Integer AIndex) const {
    return FTranslations.at(size_t(AIndex)).FileName;
  }
  // Drops the documents of languages that are neither the primary nor the native one.
  void ResetCachePartial();
  void ResetCacheFull();
  // Writes every cached document to its file as UTF-8 with a BOM (folders are created; documents
  // that cannot be written are skipped). False when one could not be written.
  bool FlushCacheFull();

  // --- Templates ---
  // A system already registered is left as it is.
  void AddTemplateSys(const String& ASysName, const String& AMatchStart, const String& AMatchEnd);
  // An existing variable changes only with AEditIfExists. For "CopyrightTime" every "(c)" of the
  // text becomes the sign.
  void AddTemplateVar(const String& AVarName, const String& AReplaceStr, TvrlgTemplateStrEvent AReplaceEvent,
                      bool AEditIfExists);
  // AStr with the tokens of the system replaced, from left to right in one pass: a replacement is
  // never scanned again, so values may hold any text. A name that is no variable stands bare.
  String UseTemplateOnStr(const String& ASysName, const String& AStr) const;

  // --- Native registration (the documents "en-us" + "|" + TransID) ---
  void Set_TransMetaData_Native(const String& ATransID, const TvrlgTransMetaData& ATransMetaData);
  void Set_TransResStr_Native(const String& ATransID, const String& ASection, const String& AKey,
                              const String& AVal, const String& ATmplSysName);
  void Set_TransGuiStr_Native(const String& ATransID, const String& ASection, const String& AKey,
                              const String& AVal);

  // --- Lookups ---
  // A message text: the primary language's text, else the native one, with its template applied;
  // ADefStr when neither has the key (or raises EvrNoTranslationFound under that rule).
  String Get_TransResStr(const String& ATransID, const String& ASection, const String& AKey,
                         const String& ADefStr, bool ADefSet);
  // Registers ADefStr natively first when the native language is the primary one.
  String Get_TransResStr_SetNative(const String& ATransID, const String& ASection, const String& AKey,
                                   const String& ADefStr);
  // A control text; ADef when no document has it. No template is applied.
  String Get_TransGuiStr(const String& ATransID, const String& ASection, const String& AKey,
                         const String& ADef);
  TvrlgTransMetaData Get_TransMetaData(const String& ALanID, const String& ATransID);

  // AKey trimmed, then only its ASCII letters and digits ("Yes to &All" gives "YestoAll").
  static String MakeKeySafe(StringView AKey);

  // Whether the controller is still alive, for holders of a plain reference that it may outlive.
  std::weak_ptr<void> AliveToken() const { return FAliveToken; }

 private:
  struct TCacheEntry {
    String Key;     // LanID + "|" + TransID
    String Folded;  // the key in lower case, the sort order
    String FileName;
    std::unique_ptr<TMemIniFile> Doc;
  };

  bool PrimaryIsNative() const { return FLanID_Primary == FLanID_Native_CompiledConcept; }
  TMemIniFile* FindDocWithKey(const String& ATransID, const String& ASection, const String& AKey);
  TMemIniFile& NativeDoc(const String& ATransID);
  String LanIDOfKey(const String& AKey) const;
  void DropEntries(const std::function<bool(const TCacheEntry&)>& ADrop);

  String FLanID_Native_CompiledConcept;
  String FLanID_Native_CompiledActive;
  String FLanID_Primary;
  TvrlgRulesSet FWork_Rules = 0;
  String FWork_Root;
  std::vector<TCacheEntry> FTranslations;                      // sorted by folded key
  std::map<String, TvrlgTemplateSystem> FTemplateSystems;      // by folded name
  std::map<String, TvrlgTemplateVariable> FTemplateVariables;  // by folded name
  TvrDynStringArray FTemplateSysDefaultsArr;
  std::shared_ptr<void> FAliveToken;
};

// The name the translation in folder ALanID below ARootSlashed gives its language: the
// "Lingua_Desc" of the first of its three files whose meta data has one and names no other
// language in "Lingua_ID" (a copy of the English files not yet made its own speaks for English);
// empty when none does.
String Trans_LinguaDescOfFolder(const String& ARootSlashed, const String& ALanID);

// The controller set by Config_ControllerAsGlobalDefault; nullptr when none.
TvrlgLanguageController* GetLanguageControllerDefault();

// A "dyn" variable of one message: set just before that message is read.
struct TvrlgTextVar {
  StringView Name;
  String Value;
};

// What replaces the token named AName; nothing leaves the token standing as it is.
using TvrlgTokenValue = std::function<std::optional<String>(const String& AName)>;

// AText with its tokens replaced from left to right in one pass. A token is AStart, a name that
// holds no AStart, and the first AEnd after it: a start with no end of its own (a lone "{" in a
// translation) stays text and does not swallow the token after it. A replacement is never
// scanned again, so a value that looks like a token stays as it is. Empty delimiters leave AText
// as it is.
String FillTextVars(StringView AText, StringView AStart, StringView AEnd, const TvrlgTokenValue& AValue);
// AText with each "{Name}" of AVars replaced as above, names compared without regard to case as
// the controller compares them; a token of no variable among AVars stays as it stands.
String FillTextVars(StringView AText, std::span<const TvrlgTextVar> AVars);

// The message registered under ATransID, ASection and AKey in the current language of
// AController, with AVars set on it first (a value that is empty stands as empty text, not as the
// variable's name). Without a controller, or when the lookup fails or finds an empty text,
// ANative (the registered English) with AVars filled in.
String TransResText(TvrlgLanguageController* AController, const String& ATransID, const String& ASection,
                    const String& AKey, const String& ANative, std::span<const TvrlgTextVar> AVars = {});

// One translatable text that is no control's: its Name (the object name) keys it, Str holds it.
class TvrlgStoredString : public QObject {
 public:
  explicit TvrlgStoredString(QObject* AOwner = nullptr) : QObject(AOwner) {}

  String Name() const { return objectName().toStdU16String(); }
  const String& Str() const { return FStr; }
  void SetStr(const String& AValue) { FStr = AValue; }

 private:
  String FStr;
};

// The base of the assistants that register and load the texts of one kind of object.
class TvrlgLanguageAssistant : public TObject {
 public:
  TvrlgLanguageController* Controller() const { return FController; }
  void SetController(TvrlgLanguageController* AController) { FController = AController; }

 protected:
  // Registers AValue as the native text of AKey in control-text section ASection (the assistant's
  // prefix already in front). Nothing without a controller.
  void SaveText(const String& ATransID, const String& ASection, const String& AKey,
                const String& AValue) const;
  // The text of AKey in the current language; ACurrent when there is none (or no controller).
  String LoadText(const String& ATransID, const String& ASection, const String& AKey,
                  const String& ACurrent) const;

  // Name + ".Caption", ".Hint" and ".ShortCut" of an action or a menu item.
  template <class T>
  void SaveCaptionHintShortCut(const String& ATransID, const String& ASection, const T& AObj) const {
    SaveText(ATransID, ASection, AObj.Name() + u".Caption", AObj.Caption());
    SaveText(ATransID, ASection, AObj.Name() + u".Hint", AObj.Hint());
    SaveText(ATransID, ASection, AObj.Name() + u".ShortCut", ShortCutToText(AObj.ShortCut()));
  }
  template <class T>
  void LoadCaptionHintShortCut(const String& ATransID, const String& ASection, T& AObj) const {
    AObj.SetCaption(LoadText(ATransID, ASection, AObj.Name() + u".Caption", AObj.Caption()));
    AObj.SetHint(LoadText(ATransID, ASection, AObj.Name() + u".Hint", AObj.Hint()));
    AObj.SetShortCut(TextToShortCut(
        LoadText(ATransID, ASection, AObj.Name() + u".ShortCut", ShortCutToText(AObj.ShortCut()))));
  }

 private:
  TvrlgLanguageController* FController = nullptr;
};

// Stored strings, in the control-text section "______StoredRes" + ASection under Name + ".Str".
class TvrlgLanguageAssistantStoredResources : public TvrlgLanguageAssistant {
 public:
  void Save_Trans_String(const String& ATransID, const String& ASection, const TvrlgStoredString* AObj);
  // Replaces AObj's text by its translation; the current text stays when there is none.
  void Load_Trans_String(const String& ATransID, const String& ASection, TvrlgStoredString* AObj);
};

// A controller with the stored-resources assistant bound to it. The assistant goes before the
// controller it uses.
class TvrlgLanguageComposite : public TObject {
 public:
  TvrlgLanguageComposite();
  ~TvrlgLanguageComposite() override;
  TvrlgLanguageComposite(const TvrlgLanguageComposite&) = delete;
  TvrlgLanguageComposite& operator=(const TvrlgLanguageComposite&) = delete;

  TvrlgLanguageController& Core() const { return *FCore; }
  TvrlgLanguageAssistantStoredResources& StoredRes() const { return *FStoredRes; }

 private:
  std::unique_ptr<TvrlgLanguageController> FCore;
  std::unique_ptr<TvrlgLanguageAssistantStoredResources> FStoredRes;
};

// The three translation files of the program.
inline constexpr const Char* kTransID_General = u"UTF8_general.ini";
inline constexpr const Char* kTransID_Shared = u"UTF8_shared.ini";
inline constexpr const Char* kTransID_Program = u"UTF8_program.ini";
// The section of a translation file that names its language, and its keys for the language's code
// and name.
inline constexpr const Char* kTransSect_MetaData = u"MetaData";
inline constexpr const Char* kTransKey_LinguaID = u"Lingua_ID";
inline constexpr const Char* kTransKey_LinguaDesc = u"Lingua_Desc";

}  // namespace hv
