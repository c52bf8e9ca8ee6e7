/*
 * The translation editor pairs the English translation files, read-only on the left, with one
 * chosen language's files on the right, which are editable only while that language is not the
 * native one. The free functions do the plain work: tab names, reading and writing as UTF-8,
 * merging a translation into the English structure, and deciding which commands are enabled.
 * TvrTransEditor links actions, a tool bar, two file tab bars and the find and replace dialogs to
 * those functions. Setup must run first to set the root folder and the left tabs. ChooseLanguage
 * then fills the right tabs, and Save, Update and Sync act on the right tab at FRightIndex.
 */
#include "gui/windows/CvrTransEditor.h"

#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrActions.h"
#include "gui/controls/UvrRichEdit.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "platform/os/Files.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Action.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FindReplaceDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShortCut.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

// Each language has these three files in this order, on both sides. Sync relies on this, using the
// right tab's index to pick the matching English tab.
constexpr StringView kTransFiles[] = {u"UTF8_program.ini", u"UTF8_shared.ini", u"UTF8_general.ini"};
constexpr StringView kUtf8Prefix = u"UTF8_";
// The byte-order mark as a single UTF-16 character; ReadFile strips it when auto-detected decoding
// leaves it at the start of the text.
constexpr StringView kUtf8Mark = u"\xFEFF";

// Compares after upper-casing both sides, so "metadata" and "MetaData" match.
bool SameNoCase(StringView A, StringView B) { return UpperCaseStr(A) == UpperCaseStr(B); }

// For example, "Caption__value" ends with "__Value" and gives true; a suffix longer than the text
// gives false without taking a substring.
bool EndsWithNoCase(StringView AText, StringView ASuffix) {
  return AText.size() >= ASuffix.size() &&
         UpperCaseStr(AText.substr(AText.size() - ASuffix.size())) == UpperCaseStr(ASuffix);
}

// Turns every line break into CRLF and trims the ends, so both reading paths and Sync yield text
// in the same form.
String CRLFTrimmed(const String& AText) { return TrimStr(AdjustLineBreaksInStr(AText, u"\r\n")); }

// For "de-de" this gives "de-de/UTF8_program.ini", "de-de/UTF8_shared.ini" and
// "de-de/UTF8_general.ini".
std::vector<String> TabsOf(const String& ALanID) {
  std::vector<String> tabs;
  for (StringView file : kTransFiles) tabs.push_back(ALanID + u"/" + String(file));
  return tabs;
}

// Whether Sync puts the translation's value on a key line of ASection: in the meta data every
// key; elsewhere the control texts (no "__") and the "__Value" keys, never "__Template" and the
// like, whose English value belongs to the structure.
bool IsTranslatedKey(const String& ASection, const String& AKey) {
  if (SameNoCase(ASection, kTransSect_MetaData)) return true;
  // For example, "btnOK" has no "__" and is translated; "lbl__Value" is translated;
  // "lbl__Template" falls through to the suffix test and is not.
  if (AKey.find(u"__") == String::npos) return true;
  return EndsWithNoCase(AKey, u"__Value");
}

}  // namespace

// ---- Files ----------------------------------------------------------------------------------------

std::vector<String> TransEditor_NativeTabs() { return TabsOf(String(kTransEditor_NativeLanID)); }

// An empty or native ID gives no right tabs, so the English files never become editable on the
// right.
std::vector<String> TransEditor_LanguageTabs(const String& ALanID) {
  if (ALanID.empty() || ALanID == kTransEditor_NativeLanID) return {};
  return TabsOf(ALanID);
}

// Returns the name of the folder just above the file: "de-de/UTF8_program.ini" gives "de-de",
// "a/b/c.ini" gives "b", and a tab without a slash gives an empty ID.
String TransEditor_LanIDOfTab(const String& ATab) {
  const size_t slash = ATab.rfind(u'/');
  if (slash == String::npos) return {};
  const String folder = ATab.substr(0, slash);
  const size_t before = folder.rfind(u'/');
  return before == String::npos ? folder : folder.substr(before + 1);
}

// The prefix test ignores case and looks only at the file name: "de/program.ini" becomes
// "de/UTF8_program.ini", while "de/utf8_x.ini" stays as it is.
String TransEditor_Utf8Path(const String& APath) {
  const size_t slash = APath.rfind(u'/');
  const String name = slash == String::npos ? APath : APath.substr(slash + 1);
  if (UpperCaseStr(StringView(name).substr(0, kUtf8Prefix.size())) == kUtf8Prefix) return APath;
  return AddPrefixToFileName(APath, String(kUtf8Prefix));
}

// Prefers the prefixed file read as raw UTF-8 bytes, dropping a 3-byte UTF-8 mark. If that fails,
// it decodes the path as given with auto-detection. When neither file exists the result is empty
// text.
String TransEditor_ReadFile(const String& ARootSlashed, const String& ATab) {
  const String utf8Path = TransEditor_Utf8Path(ARootSlashed + ATab);
  String text;
  std::string bytes;
  if (FileExists(utf8Path) && ReadFileBytes(utf8Path, bytes)) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    text = Utf8ToUtf16(bytes);
  } else if (FileExists(ARootSlashed + ATab)) {
    text = LoadTextFile_AutoDetect(ARootSlashed + ATab);
    if (text.starts_with(kUtf8Mark)) text.erase(0, 1);
  }
  return CRLFTrimmed(text);
}

// Always writes under the prefixed name as UTF-8 with CRLF line breaks. The folders are created
// first, so the first Save of a new language makes its folder.
bool TransEditor_SaveFile(const String& ARootSlashed, const String& ATab, const String& AText) {
  const String target = TransEditor_Utf8Path(ARootSlashed + ATab);
  const size_t slash = target.rfind(u'/');
  if (slash != String::npos) ForceFolders(target.substr(0, slash + 1));
  return SaveStrToFile_Utf8(target, AdjustLineBreaksInStr(AText, u"\r\n"), fmSaveDefault, true);
}

// A non-native folder whose metadata names no language, or names the native one, takes the
// folder's ID. For example, ("de-de", "") gives "de-de", while ("de-de", "de-at") keeps "de-at". A
// native folder keeps the metadata's ID.
String TransEditor_EffectiveLinguaID(const String& AFolderLanID, const String& AMetaLinguaID) {
  if (AFolderLanID != kTransEditor_NativeLanID &&
      (AMetaLinguaID.empty() || AMetaLinguaID == kTransEditor_NativeLanID))
    return AFolderLanID;
  return AMetaLinguaID;
}

// ---- Sync -----------------------------------------------------------------------------------------

String TransEditor_LanguageName(const String& ALanID) {
  // "de-de" becomes "de_DE" for QLocale. An unknown code maps to C or AnyLanguage and gives an
  // empty name. Otherwise the native language name is returned, with the native territory in
  // parentheses when the code has one.
  QString code = ToQ(ALanID).replace(u'-', u'_');
  const qsizetype bar = code.indexOf(u'_');
  if (bar > 0) code = code.left(bar).toLower() + code.mid(bar).toUpper();
  const QLocale locale(code);
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return {};
  QString name = locale.nativeLanguageName();
  if (bar > 0 && !locale.nativeTerritoryName().isEmpty())
    name += QStringLiteral(" (") + locale.nativeTerritoryName() + u')';
  return FromQ(name);
}

// The English text gives the structure, meaning the lines, their order, comments and sections. The
// translation gives only values for keys the English file also has. Keys found only in the
// translation are dropped.
String TransEditor_Sync(const String& AEnglishText, const String& ATranslatedText, const String& ALanID) {
  TStringList translatedLines, englishLines;
  translatedLines.SetText(ATranslatedText);
  englishLines.SetText(AEnglishText);
  TMemIniFile translated;
  translated.SetStrings(translatedLines);
  // The meta data a translation takes over from the English file would name English.
  const bool named = !ALanID.empty() && ALanID != kTransEditor_NativeLanID;
  const String ownID =
      translated.ReadString(String(kTransSect_MetaData), String(kTransKey_LinguaID), String());
  // A fresh copy is a translation whose own ID is replaced by the effective one. For example,
  // ALanID "de-de" with an empty own ID gives "de-de", which differs from "", so the result is
  // true. An own ID of "de-de" gives false.
  const bool freshCopy = named && TransEditor_EffectiveLinguaID(ALanID, ownID) != ownID;
  const bool nameless =
      named &&
      (freshCopy ||
       translated.ReadString(String(kTransSect_MetaData), String(kTransKey_LinguaDesc), String()).empty());

  String out, section;
  for (Integer i = 0; i < englishLines.Count(); ++i) {
    const String& line = englishLines[i];
    const String trimmed = TrimStr(line);
    String result = line;
    // Blank lines and lines starting with ";" are copied unchanged.
    if (!trimmed.empty() && trimmed[0] != u';') {
      if (trimmed[0] == u'[') {
        const size_t close = trimmed.find(u']');
        // A "[" line without "]" leaves the following keys in an unnamed section.
        section = close == String::npos ? String() : trimmed.substr(1, close - 1);
      } else {
        // A line without "=" is taken whole as the key, so a rewritten line gains "=" and the
        // value.
        const size_t eq = line.find(u'=');
        const String key = eq == String::npos ? line : line.substr(0, eq);
        const String name = TrimStr(key);
        const bool meta = SameNoCase(section, kTransSect_MetaData);
        if (meta && freshCopy && SameNoCase(name, kTransKey_LinguaID))
          result = key + u"=" + ALanID;
        else if (meta && nameless && SameNoCase(name, kTransKey_LinguaDesc))
          result = key + u"=" + TransEditor_LanguageName(ALanID);
        // An untranslated key keeps its English line, so that a saved file never blanks a caption.
        else if (IsTranslatedKey(section, name))
          if (const String value = translated.ReadString(section, name, String()); !value.empty())
            result = key + u"=" + value;
      }
    }
    // Lines are joined with CRLF, with no break after the last line.
    if (i > 0) out += u"\r\n";
    out += result;
  }
  return TrimStr(out);
}

// ---- Enabled states -------------------------------------------------------------------------------

TTransEditorStates TransEditor_States(const String& ALinguaID, const TTransEditorFocus& AFocus) {
  // Save and Update need only a non-native ID, even an empty one, while Sync also needs a
  // non-empty one. Edit commands are considered only when the window is active and one of the two
  // edits has the focus; in a read-only edit, only Select All, Find, Find Next and Copy can be
  // enabled.
  TTransEditorStates s;
  s.Save = s.Update = ALinguaID != kTransEditor_NativeLanID;
  s.Sync = !ALinguaID.empty() && ALinguaID != kTransEditor_NativeLanID;
  if (AFocus.WindowActive && AFocus.IsEdit) {
    s.SelectAll = s.Find = s.FindNext = AFocus.HasText;
    s.Copy = AFocus.HasSelection;
    if (!AFocus.ReadOnly) {
      s.Replace = AFocus.HasText;
      s.Cut = s.Delete = AFocus.HasSelection;
      s.Paste = AFocus.ClipboardHasText;
      s.Undo = AFocus.CanUndo;
    }
  }
  return s;
}

}  // namespace hv

// ---- The editor -----------------------------------------------------------------------------------

namespace hv {

namespace {

// The editor's file tabs scroll, as document tabs do; the bar is at least as wide as the widest tab
// beside the scroll buttons, so the tab at hand always shows whole.
class TFileTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

  // The hint is the widest tab plus two scroll buttons, unless Qt's own hint is wider. For
  // example, a widest tab of 120 with 16-pixel buttons gives 152.
  QSize minimumSizeHint() const override {
    QSize size = QTabBar::minimumSizeHint();
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, tabSizeHint(i).width());
    if (widest > 0)
      size.setWidth(
          std::max(size.width(),
                   widest + 2 * style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this)));
    return size;
  }
};

// One row of the action table: the editor field that receives the action, its name, caption, hint
// and shortcut text. An empty string leaves that property blank.
struct TActionRow {
  TAction* TvrTransEditor::*Member;
  const Char* Name;
  const Char* Caption;
  const Char* Hint;
  const Char* ShortCut;
};

// A tool button of the editor: it follows its action, shows the hint in the status bar too, and
// keeps a hint of its own when it has one (the Update button tells that it saves first).
class TEditorToolButtonClient : public TWidgetActionClient {
 public:
  TEditorToolButtonClient(QToolButton* AButton, String AOwnHint)
      : TWidgetActionClient(AButton), FButton(AButton), FOwnHint(std::move(AOwnHint)) {}

  // Returns the action's hint, not the button's own hint, so the action reads back the value it
  // set.
  String GetHint() const override { return FActionHint; }
  void SetHint(const String& AValue) override {
    FActionHint = AValue;
    if (!FButton) return;
    const QString shown = ToQ(FOwnHint.empty() ? AValue : FOwnHint);
    FButton->setToolTip(shown);
    FButton->setStatusTip(shown);
  }

 private:
  // A guarded pointer, so a hint set after the button is destroyed only records the text.
  QPointer<QToolButton> FButton;
  String FOwnHint;
  String FActionHint;
};

}  // namespace

TvrTransEditor::TvrTransEditor(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("pnlTranslation"));
  static constexpr TActionRow kRows[] = {
      {&TvrTransEditor::ALI_File_New, u"ALI_File_New", u"New", u"Add support for a new language", u"Ctrl+N"},
      {&TvrTransEditor::ALI_File_Open, u"ALI_File_Open", u"Open", u"Edit an existing language", u"Ctrl+O"},
      {&TvrTransEditor::ALI_File_Save, u"ALI_File_Save", u"Save", u"Save translated language file",
       u"Ctrl+S"},
      {&TvrTransEditor::ALI_File_Update, u"ALI_File_Update", u"&Update", u"Update shown program translation",
       u""},
      {&TvrTransEditor::ALI_Edit_Cut, u"ALI_Edit_Cut", u"Cut", u"", u"Ctrl+X"},
      {&TvrTransEditor::ALI_Edit_Copy, u"ALI_Edit_Copy", u"Copy", u"", u"Ctrl+C"},
      {&TvrTransEditor::ALI_Edit_Paste, u"ALI_Edit_Paste", u"Paste", u"", u"Ctrl+V"},
      {&TvrTransEditor::ALI_Edit_Delete, u"ALI_Edit_Delete", u"", u"", u"Ctrl+Del"},
      {&TvrTransEditor::ALI_Edit_SelectAll, u"ALI_Edit_SelectAll", u"", u"", u"Ctrl+A"},
      {&TvrTransEditor::ALI_Edit_Undo, u"ALI_Edit_Undo", u"Undo", u"", u"Ctrl+Z"},
      {&TvrTransEditor::ALI_Edit_Search_FindOpen, u"ALI_Edit_Search_FindOpen", u"Find", u"", u"Ctrl+F"},
      {&TvrTransEditor::ALI_Edit_Search_FindNext, u"ALI_Edit_Search_FindNext", u"Next", u"", u"F3"},
      {&TvrTransEditor::ALI_Edit_Search_ReplaceOpen, u"ALI_Edit_Search_ReplaceOpen", u"Replace", u"",
       u"Ctrl+R"},
      {&TvrTransEditor::ALI_Edit_Sync, u"ALI_Edit_Sync", u"&Sync", u"", u""},
  };
  ActionListTrans = new TActionList(this);
  ActionListTrans->setObjectName(QStringLiteral("ActionListTrans"));
  for (const TActionRow& r : kRows) {
    TAction* a = ActionListTrans->Add(r.Name);
    a->SetCaption(r.Caption);
    a->SetHint(r.Hint);
    a->SetShortCut(TextToShortCut(r.ShortCut));
    // The shortcut's carrier lives on the editor: the window's other tabs and the main window keep
    // their own meaning of these keys.
    auto* key = new QAction(this);
    key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(key);
    a->LinkMenuItem(key);
    // Stores the action in its editor field. The tool bar list and the command table below read
    // these fields, so this loop must run first.
    this->*r.Member = a;
  }

  tbTranslation = new QToolBar(this);
  tbTranslation->setObjectName(QStringLiteral("tbTranslation"));
  // nullptr: a separator.
  TAction* const bar[] = {ALI_File_New,
                          ALI_File_Open,
                          nullptr,
                          ALI_File_Save,
                          ALI_File_Update,
                          nullptr,
                          ALI_Edit_Cut,
                          ALI_Edit_Copy,
                          ALI_Edit_Paste,
                          nullptr,
                          ALI_Edit_Undo,
                          nullptr,
                          ALI_Edit_Search_FindOpen,
                          ALI_Edit_Search_ReplaceOpen,
                          nullptr,
                          ALI_Edit_Sync};
  for (TAction* a : bar) {
    if (!a) {
      tbTranslation->addSeparator();
      continue;
    }
    auto* button = new QToolButton(tbTranslation);
    // The object name drops the first four characters of the action name, so "ALI_File_New" gives
    // "TB_File_New".
    button->setObjectName(ToQ(u"TB_" + a->Name().substr(4)));
    button->setAutoRaise(true);
    // Tab reaches the buttons; a click leaves the focus in the edit the command works on. The two
    // commands without a shortcut (Update, Sync) have the access key of their caption.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A click runs the action's Execute, which calls the OnExecute set from the command table
    // further down.
    connect(button, &QToolButton::clicked, a, [a] { a->Execute(); });
    a->AddClient(std::make_shared<TEditorToolButtonClient>(
        button, a == ALI_File_Update ? String(u"Save and update shown program translation") : String()));
    tbTranslation->addWidget(button);
  }

  // Builds one side as a column: a read-only heading, a file tab bar, then an unwrapped edit with
  // line numbers that takes all the remaining height.
  auto side = [this](const char* AHeading, const char* AEdit, const char* ATabs, QLineEdit*& AHeadingRef,
                     TvrRichEdit*& AEditRef, QTabBar*& ATabsRef) {
    auto* box = new QVBoxLayout;
    AHeadingRef = new QLineEdit(this);
    AHeadingRef->setObjectName(QString::fromUtf8(AHeading));
    AHeadingRef->setReadOnly(true);
    ATabsRef = new TFileTabBar(this);
    ATabsRef->setObjectName(QString::fromUtf8(ATabs));
    ATabsRef->setExpanding(false);
    AEditRef = new TvrRichEdit(this);
    AEditRef->setObjectName(QString::fromUtf8(AEdit));
    AEditRef->setLineWrapMode(QPlainTextEdit::NoWrap);
    AEditRef->SetDrawGutterLineNumbers(true);
    box->addWidget(AHeadingRef);
    box->addWidget(ATabsRef);
    box->addWidget(AEditRef, 1);
    return box;
  };
  auto* sides = new QHBoxLayout;
  // Both sides always share the width equally.
  sides->addLayout(side("edtTranslationHeadingNative", "reTranslationNative", "tabsTranslationNative",
                        edtTranslationHeadingNative, reTranslationNative, tabsTranslationNative),
                   1);
  sides->addLayout(side("edtTranslationHeadingNew", "reTranslationNew", "tabsTranslationNew",
                        edtTranslationHeadingNew, reTranslationNew, tabsTranslationNew),
                   1);
  // Both edits start read-only; UpdateActions later makes the right one writable exactly when Sync
  // is enabled.
  reTranslationNative->setReadOnly(true);
  reTranslationNew->setReadOnly(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(tbTranslation);
  outer->addLayout(sides, 1);

  FFindDialog = new TFindDialog(this);
  FReplaceDialog = new TReplaceDialog(this);
  // Both dialogs search with Search. Replace works in the focused edit or, if neither edit has the
  // focus, in the edit that was focused when a dialog was opened.
  FFindDialog->OnFind = [this](TFindDialog& ADialog) { Search(ADialog); };
  FReplaceDialog->OnFind = [this](TFindDialog& ADialog) { Search(ADialog); };
  FReplaceDialog->OnReplace = [this](TReplaceDialog& ADialog) {
    if (TvrRichEdit* edit = FocusedEdit() ? FocusedEdit() : FSearchEdit)
      Edit_Replace(edit, ADialog, ReplaceDialog_AskReplace);
  };
  for (TFindDialog* d : {static_cast<TFindDialog*>(FFindDialog), static_cast<TFindDialog*>(FReplaceDialog)})
    d->OnClose = [this](TFindDialog& ADialog) {
      // Closing a dialog with no find text stops Find Next from repeating a search; it opens the
      // Find dialog again instead.
      if (TrimStr(ADialog.FindText()).empty()) FSearchCanTryAgain = false;
    };

  const std::pair<TAction*, std::function<void()>> commands[] = {
      {ALI_File_New, [this] { ChooseFolder(true); }},
      {ALI_File_Open, [this] { ChooseFolder(false); }},
      {ALI_File_Save, [this] { Save(); }},
      {ALI_File_Update, [this] { Update(); }},
      {ALI_Edit_Sync, [this] { Sync(); }},
      {ALI_Edit_Cut, [this] { EditCmd_Cut(window(), FocusedEdit()); }},
      {ALI_Edit_Copy, [this] { EditCmd_Copy(window(), FocusedEdit()); }},
      {ALI_Edit_Paste, [this] { EditCmd_Paste(window(), FocusedEdit()); }},
      {ALI_Edit_Delete, [this] { EditCmd_Delete(window(), FocusedEdit()); }},
      {ALI_Edit_SelectAll, [this] { EditCmd_SelectAll(window(), FocusedEdit()); }},
      {ALI_Edit_Undo, [this] { EditCmd_Undo(window(), FocusedEdit()); }},
      {ALI_Edit_Search_FindOpen, [this] { OpenSearch(false); }},
      {ALI_Edit_Search_ReplaceOpen, [this] { OpenSearch(true); }},
      {ALI_Edit_Search_FindNext, [this] { FindNext(); }},
  };
  // Each action keeps its own copy of the command's function.
  for (const auto& command : commands) command.first->OnExecute = [run = command.second](TAction&) { run(); };
  connect(tabsTranslationNative, &QTabBar::currentChanged, this, [this](int AIndex) { ShowNative(AIndex); });
  // Choosing the same tab again does nothing. If the user cancels the prompt about unsaved
  // changes, or the save fails, the previous tab is restored with signals blocked, so this handler
  // does not run again.
  connect(tabsTranslationNew, &QTabBar::currentChanged, this, [this](int AIndex) {
    if (AIndex == FRightIndex) return;
    if (!CanLeaveRightTab()) {
      const QSignalBlocker block(tabsTranslationNew);
      tabsTranslationNew->setCurrentIndex(FRightIndex);
      return;
    }
    ShowRight(AIndex);
  });
}

TvrTransEditor::~TvrTransEditor() = default;

// The left tabs are rebuilt with signals blocked until the method returns, so no currentChanged is
// emitted and the left edit is not loaded here; loading needs a call to ShowNative.
void TvrTransEditor::Setup(const String& ARootSlashed, TvrlgLanguageController* AController) {
  FRoot = ARootSlashed;
  FController = AController;
  const QSignalBlocker block(tabsTranslationNative);
  while (tabsTranslationNative->count() > 0) tabsTranslationNative->removeTab(0);
  for (const String& tab : TransEditor_NativeTabs()) tabsTranslationNative->addTab(ToQ(tab));
  tabsTranslationNative->setCurrentIndex(0);
}

// An index out of range is ignored. The tab bar is moved silently when the call does not come from
// it. Highlighting happens only while the editor is visible.
void TvrTransEditor::ShowNative(int AIndex) {
  if (AIndex < 0 || AIndex >= tabsTranslationNative->count()) return;
  if (tabsTranslationNative->currentIndex() != AIndex) {
    const QSignalBlocker block(tabsTranslationNative);
    tabsTranslationNative->setCurrentIndex(AIndex);
  }
  const String tab = FromQ(tabsTranslationNative->tabText(AIndex));
  edtTranslationHeadingNative->setText(ToQ(FRoot + tab));
  reTranslationNative->SetText(TransEditor_ReadFile(FRoot, tab));
  if (isVisible()) reTranslationNative->Highlight(hmIni);
}

void TvrTransEditor::ShowRight(int AIndex) {
  // The index is recorded before the range check.
  FRightIndex = AIndex;
  if (AIndex < 0 || AIndex >= tabsTranslationNew->count()) return;
  const String tab = FromQ(tabsTranslationNew->tabText(AIndex));
  edtTranslationHeadingNew->setText(ToQ(FRoot + tab));
  const String lanID = TransEditor_LanIDOfTab(tab);
  const size_t slash = tab.rfind(u'/');
  // The metadata comes from the controller for the tab's language and file name, or stays empty
  // when there is no controller. Its lingua ID is then made effective, which decides the enabled
  // states.
  FMetaRight =
      FController ? FController->Get_TransMetaData(lanID, tab.substr(slash + 1)) : TvrlgTransMetaData{};
  FMetaRight.Lingua_ID = TransEditor_EffectiveLinguaID(lanID, FMetaRight.Lingua_ID);
  reTranslationNew->SetText(TransEditor_ReadFile(FRoot, tab));
  if (isVisible()) reTranslationNew->Highlight(hmIni);
  // Cleared after SetText, so loading a file does not count as an unsaved change.
  reTranslationNew->document()->setModified(false);
}

void TvrTransEditor::ChooseLanguage(const String& ALanID) {
  {
    const QSignalBlocker block(tabsTranslationNew);
    while (tabsTranslationNew->count() > 0) tabsTranslationNew->removeTab(0);
    // Under the blocker, adding the first tab already makes index 0 current. The
    // setCurrentIndex(0) below then emits nothing, so ShowRight is called directly. FRightIndex of
    // -1 keeps CanLeaveRightTab from prompting in between.
    for (const String& tab : TransEditor_LanguageTabs(ALanID)) tabsTranslationNew->addTab(ToQ(tab));
  }
  FRightIndex = -1;
  if (tabsTranslationNew->count() > 0) {
    tabsTranslationNew->setCurrentIndex(0);
    ShowRight(0);
  } else {
    // With no tabs, the right side is emptied and its metadata cleared.
    FMetaRight = {};
    edtTranslationHeadingNew->clear();
    reTranslationNew->SetText({});
    reTranslationNew->document()->setModified(false);
  }
}

void TvrTransEditor::ChooseFolder(bool ANew) {
  TFileDialog dialog(TFileDialogKind::fdkFolder);
  dialog.Request().Title = (ANew ? ALI_File_New : ALI_File_Open)->Hint();
  dialog.Request().InitialDir = FRoot;
  // A new language's folder may be named without being made: its first Save makes it, so a New
  // left without saving leaves nothing behind.
  dialog.Request().AllowNewFolder = ANew;
  // Cancelling the folder dialog, or the prompt about unsaved changes, keeps the current language.
  // Otherwise the last folder name becomes the language ID.
  if (!dialog.Execute() || !CanLeaveRightTab()) return;
  const String folder = Path_ExcludeTrailingBackslash(dialog.FileName());
  const size_t slash = folder.rfind(u'/');
  ChooseLanguage(slash == String::npos ? folder : folder.substr(slash + 1));
}

// Returns false when no right tab is shown. On a failed write it passes the prefixed path to
// OnSaveFailed and leaves the modified flag set.
bool TvrTransEditor::Save() {
  if (FRightIndex < 0 || FRightIndex >= tabsTranslationNew->count()) return false;
  const String tab = FromQ(tabsTranslationNew->tabText(FRightIndex));
  if (!TransEditor_SaveFile(FRoot, tab, reTranslationNew->Text())) {
    if (OnSaveFailed) OnSaveFailed(TransEditor_Utf8Path(FRoot + tab));
    return false;
  }
  reTranslationNew->document()->setModified(false);
  if (OnSaved) OnSaved();
  return true;
}

// Switches to the tab's language only after a successful save.
void TvrTransEditor::Update() {
  if (FRightIndex < 0 || !Save()) return;
  const String lanID = TransEditor_LanIDOfTab(FromQ(tabsTranslationNew->tabText(FRightIndex)));
  if (OnSwitchLanguage) OnSwitchLanguage(lanID);
}

void TvrTransEditor::Sync() {
  if (FRightIndex < 0 || FRightIndex >= tabsTranslationNew->count()) return;
  // Shows the English file at the same index on the left, so both sides show the same file.
  if (tabsTranslationNative->currentIndex() != FRightIndex) ShowNative(FRightIndex);
  const String english = TransEditor_ReadFile(FRoot, TransEditor_NativeTabs()[size_t(FRightIndex)]);
  // The editor's text, not the file: translations typed since the last save are kept.
  const String lanID = TransEditor_LanIDOfTab(FromQ(tabsTranslationNew->tabText(FRightIndex)));
  reTranslationNew->SetText(TransEditor_Sync(english, reTranslationNew->Text(), lanID));
  reTranslationNew->Highlight(hmIni);
  // Marked modified so that leaving the tab prompts for the synced text to be saved.
  reTranslationNew->document()->setModified(true);
}

// Yes saves and lets the user leave only if the save succeeds. No discards the changes. Cancel, or
// closing the prompt, keeps the user on the tab.
bool TvrTransEditor::CanLeaveRightTab() {
  if (!reTranslationNew->document()->isModified() || FRightIndex < 0) return true;
  const String path = FRoot + FromQ(tabsTranslationNew->tabText(FRightIndex));
  const TvrlgTextVar vars[] = {{u"dynDirFilePathName", path}};
  const String text = TransResText(FController, kTransID_General, kTransSect_ManageFiles, u"SaveFileChanges",
                                   u"Save file \"{dynDirFilePathName}\" changes?", vars);
  switch (MessageDlgTrans(text, mtConfirmation, mbsYesNoCancel, 0)) {
    case mrYes:
      return Save();
    case mrNo:
      return true;
    default:
      return false;
  }
}

// Only the two edits count; focus anywhere else gives null, which disables the edit commands.
TvrRichEdit* TvrTransEditor::FocusedEdit() const {
  QWidget* focus = QApplication::focusWidget();
  if (focus == reTranslationNative || focus == reTranslationNew) return static_cast<TvrRichEdit*>(focus);
  return nullptr;
}

void TvrTransEditor::UpdateActions() {
  TTransEditorFocus focus;
  focus.WindowActive = window()->isActiveWindow();
  if (TvrRichEdit* edit = FocusedEdit()) {
    focus.IsEdit = true;
    focus.ReadOnly = edit->isReadOnly();
    focus.HasText = !edit->document()->isEmpty();
    focus.HasSelection = edit->textCursor().hasSelection();
    focus.CanUndo = edit->document()->isUndoAvailable();
    // The clipboard is read only for a focused, writable edit.
    focus.ClipboardHasText = focus.IsEdit && !focus.ReadOnly && !Clipboard().Text().empty();
  }
  const TTransEditorStates s = TransEditor_States(FMetaRight.Lingua_ID, focus);
  const std::pair<TAction*, bool> states[] = {
      {ALI_File_New, s.New},
      {ALI_File_Open, s.Open},
      {ALI_File_Save, s.Save},
      {ALI_File_Update, s.Update},
      {ALI_Edit_Sync, s.Sync},
      {ALI_Edit_Cut, s.Cut},
      {ALI_Edit_Copy, s.Copy},
      {ALI_Edit_Paste, s.Paste},
      {ALI_Edit_Delete, s.Delete},
      {ALI_Edit_SelectAll, s.SelectAll},
      {ALI_Edit_Undo, s.Undo},
      {ALI_Edit_Search_FindOpen, s.Find},
      {ALI_Edit_Search_FindNext, s.FindNext},
      {ALI_Edit_Search_ReplaceOpen, s.Replace},
  };
  // The enabled states are set while the action clients are detached, and the clients are then
  // reattached.
  std::unique_ptr<TvrcActionsClients> clients = ActionsClients_CreateDetached(*ActionListTrans);
  for (const auto& [action, enabled] : states) action->SetEnabled(enabled);
  ActionsClients_Reattach(*ActionListTrans, clients, true);
  // The read-only state changes only when it differs from what Sync's state calls for.
  if (reTranslationNew->isReadOnly() == s.Sync) reTranslationNew->setReadOnly(!s.Sync);
}

void TvrTransEditor::Highlight() {
  reTranslationNative->Highlight(hmIni);
  reTranslationNew->Highlight(hmIni);
}

// Only one search dialog is open at a time. Switching moves the find text into the new dialog,
// then clears and closes the other. The focused edit is remembered for searches run after the
// focus has left it.
void TvrTransEditor::OpenSearch(bool AReplace) {
  TFindDialog* open = AReplace ? static_cast<TFindDialog*>(FReplaceDialog) : FFindDialog;
  TFindDialog* other = AReplace ? FFindDialog : static_cast<TFindDialog*>(FReplaceDialog);
  if (FSearchCurrent == other) {
    open->SetFindText(other->FindText());
    other->SetFindText({});
    if (other == FReplaceDialog) FReplaceDialog->SetReplaceText({});
    other->CloseDialog();
  }
  FSearchCurrent = open;
  if (TvrRichEdit* edit = FocusedEdit()) FSearchEdit = edit;
  open->Execute();
}

// After the dialog closes, Find Next can repeat this search only if the dialog still has find
// text.
void TvrTransEditor::Search(TFindDialog& ADialog) {
  FSearchCurrent = &ADialog;
  FSearchCanTryAgain = true;
  if (TvrRichEdit* edit = FocusedEdit() ? FocusedEdit() : FSearchEdit)
    Edit_FindNext(edit, ADialog, FFoundBefore, FindDialog_AskContinue);
  ADialog.CloseDialog();
  FSearchCanTryAgain = FindDialog_HasFindText(ADialog);
}

// F3 repeats the last search when one can be repeated; otherwise it opens the Find dialog.
void TvrTransEditor::FindNext() {
  if (FSearchCurrent && FSearchCanTryAgain)
    Search(*FSearchCurrent);
  else
    OpenSearch(false);
}

}  // namespace hv
