#pragma once
// The About window's translation editor: the English translation files read-only on the left, the
// files of the language being edited on the right, with commands to rebuild the right file from
// the English structure, to save it and to switch the running program to it.
//
// The rules (which files the sides show, how a file is read and written, the rebuild and the
// enabled states) are plain functions, tested without widgets; TvrTransEditor only shows them.

#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/RtlTypes.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QTabBar;
class QToolBar;

namespace hv {

class TAction;
class TActionList;
class TFindDialog;
class TReplaceDialog;
class TvrRichEdit;

inline constexpr StringView kTransEditor_NativeLanID = u"en-us";

// ---- Files ----

// The left side's tabs: the three English files, relative to the translation root.
std::vector<String> TransEditor_NativeTabs();
// The right side's tabs for ALanID: the same three files in its folder; none for "" and "en-us".
std::vector<String> TransEditor_LanguageTabs(const String& ALanID);
// The language folder of a tab text ("de/UTF8_program.ini" gives "de").
String TransEditor_LanIDOfTab(const String& ATab);
// The file name a tab text is written as: "UTF8_" in front of a name that does not start with it
// (upper-cased comparison).
String TransEditor_Utf8Path(const String& APath);
// The text of a tab's file below ARootSlashed: the UTF-8 file (its mark dropped) when there is
// one, else the file itself with its encoding detected, else empty; CR LF breaks, trimmed.
String TransEditor_ReadFile(const String& ARootSlashed, const String& ATab);
// Writes the text with CR LF breaks as UTF-8 with a byte-order mark to the tab's UTF-8 file,
// creating its folder. False when the file could not be written (the old file stays).
bool TransEditor_SaveFile(const String& ARootSlashed, const String& ATab, const String& AText);
// The language a right-side file counts as: a file of another folder that still says "en-us" (or
// nothing) is a fresh copy for that folder's language.
String TransEditor_EffectiveLinguaID(const String& AFolderLanID, const String& AMetaLinguaID);

// ---- Sync ----

// The name of language ALanID in that language ("de" gives "Deutsch", "es-us" "español (Estados
// Unidos)"); empty for a code that names no language.
String TransEditor_LanguageName(const String& ALanID);

// The translation for language ALanID (its folder) rebuilt on the English file's structure: every
// English line in order, comments, sections and template lines unchanged; key lines that carry
// translatable text take the translated value of the same section and key, or the English value
// where the translation has none. Keys only the translation has are dropped. A translation that
// has not yet made the meta data its own (no "Lingua_ID", or the English one) names ALanID and its
// language's name there, and one without a "Lingua_Desc" its language's name, so that the
// language menu shows it by name. CR LF breaks, trimmed.
String TransEditor_Sync(const String& AEnglishText, const String& ATranslatedText, const String& ALanID);

// ---- Enabled states ----

// What the idle pass knows about the focused control.
struct TTransEditorFocus {
  bool WindowActive = false;
  bool IsEdit = false;
  bool ReadOnly = true;
  bool HasText = false;
  bool HasSelection = false;
  bool CanUndo = false;
  bool ClipboardHasText = false;
};

struct TTransEditorStates {
  bool New = true, Open = true, Save = false, Update = false, Sync = false;
  bool Cut = false, Copy = false, Paste = false, Delete = false, SelectAll = false, Undo = false;
  bool Find = false, FindNext = false, Replace = false;
  bool operator==(const TTransEditorStates&) const = default;
};
// ALinguaID: the language of the file shown on the right ("" while none is edited).
TTransEditorStates TransEditor_States(const String& ALinguaID, const TTransEditorFocus& AFocus);

// ---- The editor ----

class TvrTransEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TvrTransEditor(QWidget* AParent = nullptr);
  ~TvrTransEditor() override;

  // The translation root (slashed) and the controller that reads meta data and is switched by
  // Update (through OnSwitchLanguage).
  void Setup(const String& ARootSlashed, TvrlgLanguageController* AController);
  // Shows ALanID's files on the right ("en-us" and "" leave the right side empty).
  void ChooseLanguage(const String& ALanID);
  // Shows the left file of AIndex.
  void ShowNative(int AIndex);
  // False (after telling the user) when the file could not be written; the editor then stays
  // modified.
  bool Save();
  // Save, then OnSwitchLanguage with the right side's language; nothing switches when the save
  // failed.
  void Update();
  void Sync();
  // Recomputes the enabled states (the window's idle pass); the actions' clients are detached
  // meanwhile, so that each shows only the final state.
  void UpdateActions();
  // Colours both editors as INI text.
  void Highlight();
  // A request to leave the right side's file (another tab, another language, closing the window):
  // asks the save question when modified; false keeps the file.
  bool CanLeaveRightTab();

  const TvrlgTransMetaData& RightMetaData() const { return FMetaRight; }

  // Switches the program's language with its cache dropped.
  std::function<void(const String& ALanID)> OnSwitchLanguage;
  // Tells the user about a file that could not be written.
  std::function<void(const String& AFileName)> OnSaveFailed;
  // A translation file was written: a language made here is then one the program can offer.
  std::function<void()> OnSaved;

  QToolBar* tbTranslation = nullptr;
  QLineEdit *edtTranslationHeadingNative = nullptr, *edtTranslationHeadingNew = nullptr;
  TvrRichEdit *reTranslationNative = nullptr, *reTranslationNew = nullptr;
  QTabBar *tabsTranslationNative = nullptr, *tabsTranslationNew = nullptr;
  // The commands, translated as one action list; their shortcuts act only inside the editor.
  TActionList* ActionListTrans = nullptr;
  TAction *ALI_File_New = nullptr, *ALI_File_Open = nullptr, *ALI_File_Save = nullptr,
          *ALI_File_Update = nullptr;
  TAction *ALI_Edit_Cut = nullptr, *ALI_Edit_Copy = nullptr, *ALI_Edit_Paste = nullptr,
          *ALI_Edit_Delete = nullptr;
  TAction *ALI_Edit_SelectAll = nullptr, *ALI_Edit_Undo = nullptr, *ALI_Edit_Search_FindOpen = nullptr;
  TAction *ALI_Edit_Search_FindNext = nullptr, *ALI_Edit_Search_ReplaceOpen = nullptr,
          *ALI_Edit_Sync = nullptr;

 private:
  void ShowRight(int AIndex);
  void ChooseFolder(bool ANew);
  void OpenSearch(bool AReplace);
  void FindNext();
  void Search(TFindDialog& ADialog);
  // The editor of this window that has the focus; nullptr for any other control.
  TvrRichEdit* FocusedEdit() const;

  String FRoot;
  TvrlgLanguageController* FController = nullptr;
  TvrlgTransMetaData FMetaRight;
  int FRightIndex = -1;
  TFindDialog* FFindDialog = nullptr;
  TReplaceDialog* FReplaceDialog = nullptr;
  TFindDialog* FSearchCurrent = nullptr;
  bool FSearchCanTryAgain = false;
  bool FFoundBefore = false;
  // The editor a search works on while its dialog has the focus.
  TvrRichEdit* FSearchEdit = nullptr;
};

}  // namespace hv
