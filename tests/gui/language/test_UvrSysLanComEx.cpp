/*
 * Checks, through the composite language assistant, that a window's design-time texts are
 * registered as the English document and that a German file then replaces them in place, with
 * English restored afterward. TMainWindowTexts builds one form of Qt widgets, the program's own
 * controls, a menu tree and an action list. Its Save and Load call the assistants in the same
 * order, on one shared file and section. Save must run once before any Load, because the
 * registered English texts are what a later switch back to en-us restores. A right-to-left
 * language in between checks that the BiDi mode reaches the application's layout direction.
 */
#include "gui/language/UvrSysLanComEx.h"

#include "platform/ui/QtText.h"
#include "tests/gui/controls/GridTestSupport.h"
#include "tests/support/ScratchDir.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hv {
namespace {

// Every Save_Trans and Load_Trans call uses this one file name and section, so the whole window
// shares one file per language. The section names on disk, such as StrsGui____Controls__Main, end
// with kSect, as the German file's headers show.
constexpr const Char* kShared = u"UTF8_shared.ini";
constexpr const Char* kSect = u"__Main";

// A window's worth of controls with their English design-time texts, registered and loaded the
// way a window's language hooks do it.
struct TMainWindowTexts {
  // Parent of every widget below, so Qt deletes them with it; its object name frmMain is the key
  // prefix of the form's entries.
  QWidget form;
  QPushButton* btnSave = new QPushButton(QStringLiteral("Save"), &form);
  QLabel* lblInfo = new QLabel(QStringLiteral("Info"), &form);
  TvrRadioGroup* rgpKind = new TvrRadioGroup(&form);
  TvrStringGrid* grdData = new TvrStringGrid(&form);
  TvrStatusBar* stbMain = new TvrStatusBar(&form);
  // Unnamed root item; only its children carry names and captions, and it is the root handed to
  // the menu assistant.
  TMenuItem menu;
  TMenuItem* mniFile = nullptr;
  TMenuItem* mniSave = nullptr;
  TMenuItem* mniOpen = nullptr;
  TActionList actions;
  // Named when added, so its entries are keyed actCopy.Caption and actCopy.ShortCut.
  TAction* actCopy = actions.Add(u"actCopy");

  TMainWindowTexts() {
    form.setObjectName(QStringLiteral("frmMain"));
    form.setWindowTitle(QStringLiteral("Hourvane Timesheets"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setToolTip(QStringLiteral("Save the file"));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    rgpKind->setObjectName(QStringLiteral("rgpKind"));
    rgpKind->setTitle(QStringLiteral("Kind"));
    rgpKind->SetItems({u"One", u"Two", u"Three"});
    TStringList ids;
    // Item IDs a, empty and c: an item with an ID is keyed by it (Columns[a], Columns[c]), and the
    // item with an empty ID by its index (Columns[1]), as the asserts on the English document
    // show.
    for (const Char* id : {u"a", u"", u"c"}) ids.Add(id);
    rgpKind->SetItemsIDs(ids);
    grdData->setObjectName(QStringLiteral("grdData"));
    test::SetUpGrid(*grdData, {u"date", u"task"}, 1);
    // Column 0's caption is keyed by its quoted column name, Columns["date"], not by its position.
    grdData->VRX_Columns().GetItem(0)->ColCaption = u"Date";
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->SetAutoHintDef(u"Ready");
    stbMain->SetAutoHintInterval(0);
    mniFile = AddItem(menu, u"MI_File", u"&File");
    mniSave = AddItem(*mniFile, u"MI_File_Save", u"&Save");
    // Shortcuts are held as Qt combined key values; the menu assistant writes them as text such as
    // Ctrl+S and parses the translation's text back.
    mniSave->SetShortCut((Qt::CTRL | Qt::Key_S).toCombined());
    mniSave->SetHint(u"Saves the project");
    mniOpen = AddItem(*mniFile, u"MI_File_Open", u"&Open...");
    mniOpen->SetShortCut((Qt::CTRL | Qt::Key_O).toCombined());
    // A caption of - gets no entry in the English document, which is checked below.
    AddItem(*mniFile, u"MI_File_Line", u"-");
    actCopy->SetCaption(u"&Copy");
    actCopy->SetShortCut((Qt::CTRL | Qt::Key_C).toCombined());
  }

  // Appends a named child under parent; the name, not the caption, is the key prefix, as in
  // MI_File_Save.Caption.
  static TMenuItem* AddItem(TMenuItem& parent, const String& name, const String& caption) {
    TMenuItem* item = parent.AddNew();
    item->SetName(name);
    item->SetCaption(caption);
    return item;
  }

  // Registers the current texts as the native document; the test calls it while the controls still
  // hold their design-time texts.
  void Save(TvrlgLanguageCompositeAllEx& lan) {
    lan.Application().Save_Trans_BiDiMode(kShared, kSect);
    lan.Controls().Save_Trans_Form(kShared, kSect, &form);
    lan.Controls().Save_Trans_Button(kShared, kSect, btnSave);
    lan.Controls().Save_Trans_Label(kShared, kSect, lblInfo);
    lan.ControlsVR().Save_Trans_RadioGroup(kShared, kSect, rgpKind);
    lan.ControlsVR().Save_Trans_StatusBar_Lim(kShared, kSect, stbMain);
    lan.GridsVR().Save_Trans_Grid(kShared, kSect, grdData);
    lan.Menus().Save_Trans_Menu(kShared, kSect, &menu, true, false);
    lan.Actions().Save_Trans_ActionList(kShared, kSect, &actions);
  }
  // Reads the active language's texts into the same controls, in the same order as Save.
  void Load(TvrlgLanguageCompositeAllEx& lan) {
    lan.Application().Load_Trans_BiDiMode(kShared, kSect);
    lan.Controls().Load_Trans_Form(kShared, kSect, &form);
    lan.Controls().Load_Trans_Button(kShared, kSect, btnSave);
    lan.Controls().Load_Trans_Label(kShared, kSect, lblInfo);
    lan.ControlsVR().Load_Trans_RadioGroup(kShared, kSect, rgpKind);
    lan.ControlsVR().Load_Trans_StatusBar_Lim(kShared, kSect, stbMain);
    lan.GridsVR().Load_Trans_Grid(kShared, kSect, grdData);
    // Copies the loaded column captions into the header cells, which the test reads through
    // Cells(0, 0).
    grdData->VRX_UpdateColCaptionsToCells();
    lan.Menus().Load_Trans_Menu(kShared, kSect, &menu, true, false);
    lan.Actions().Load_Trans_ActionList(kShared, kSect, &actions);
  }
};

// A translator's German file with CRLF lines and one section per assistant. rgpKind is given by ID
// a and by index 1, with no entry for c. There are no hint entries, so the hints must keep their
// English text. One shortcut is written in lower case with shift, and one in a form the program
// does not read.
constexpr std::string_view kGermanShared =
    "\xEF\xBB\xBF"
    "[StrsGui____Controls__Main]\r\n"
    "frmMain.Caption=Hourvane Zeitbl\xC3\xA4tter\r\n"
    "btnSave.Caption=Speichern\r\n"
    "[StrsGui____ControlsVR__Main]\r\n"
    "rgpKind.Columns[a]=Eins\r\n"
    "rgpKind.Columns[1]=Zwei\r\n"
    "stbMain.AutoHintDef=Bereit\r\n"
    "[StrsGui____GridsVR__Main]\r\n"
    "grdData.Columns[\"date\"]=Datum\r\n"
    "[StrsGui____Menus__Main]\r\n"
    "MI_File.Caption=&Datei\r\n"
    "MI_File_Save.Caption=&Speichern\r\n"
    "MI_File_Save.ShortCut=shift+ctrl+s\r\n"
    "MI_File_Open.Caption=\xC3\x96&ffnen...\r\n"
    "MI_File_Open.ShortCut=Strg+O\r\n"
    "[StrsGui____Actions__Main]\r\n"
    "actCopy.Caption=&Kopieren\r\n"
    "actCopy.ShortCut=Ctrl+Ins\r\n";

TEST(LanguageAssistants, GermanTextsApplyInPlaceAndEnglishComesBack) {
  test::ScratchDir dir;
  test::ScratchDir::Write(dir / u"trans/de/UTF8_shared.ini", kGermanShared);
  // This file holds only the BiDi mode; it is used just to switch the layout direction.
  test::ScratchDir::Write(dir / u"trans/ar/UTF8_shared.ini",
                          "[StrsGui____Application__Main]\r\nApplication.BiDiMode=RightToLeft\r\n");
  TvrlgLanguageCompositeAllEx lan;
  TvrlgLanguageController& core = lan.Core();
  core.Config_WorkRoot(dir / u"trans");
  // lgrIgnoreEmptyGUIStrs is why lblInfo's empty hint gets no key below.
  core.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
  TMainWindowTexts w;
  w.Save(lan);

  // The keys as a translator sees them in the English document.
  TMemIniFile& native = core.TranslationDoc(core.EnsureCacheTrans(u"en-us|UTF8_shared.ini", lgotGet));
  EXPECT_EQ(native.ReadString(u"StrsGui____GridsVR__Main", u"grdData.Columns[\"date\"]", u""), u"Date");
  EXPECT_EQ(native.ReadString(u"StrsGui____ControlsVR__Main", u"rgpKind.Columns[1]", u""), u"Two");
  // The third item is keyed by its ID c.
  EXPECT_EQ(native.ReadString(u"StrsGui____ControlsVR__Main", u"rgpKind.Columns[c]", u""), u"Three");
  EXPECT_EQ(native.ReadString(u"StrsGui____Menus__Main", u"MI_File_Save.ShortCut", u""), u"Ctrl+S");
  EXPECT_EQ(native.ReadString(u"StrsGui____Application__Main", u"Application.BiDiMode", u""), u"LeftToRight");
  EXPECT_FALSE(native.ValueExists(u"StrsGui____Controls__Main", u"lblInfo.Hint"));  // empty: not registered
  EXPECT_FALSE(native.ValueExists(u"StrsGui____Menus__Main", u"MI_File_Line.Caption"));

  // Without force; Load then takes each German entry and keeps the English value wherever German
  // has none.
  core.Config_Language_Primary(u"de", false);
  w.Load(lan);
  EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Hourvane Zeitbl\u00e4tter"));
  EXPECT_EQ(w.btnSave->text(), QStringLiteral("Speichern"));
  EXPECT_EQ(w.btnSave->toolTip(), QStringLiteral("Save the file"));  // no German hint: kept
  // A hint sets both the tool tip and the status tip.
  EXPECT_EQ(w.btnSave->statusTip(), QStringLiteral("Save the file"));
  EXPECT_TRUE(w.lblInfo->toolTip().isEmpty());
  EXPECT_EQ(w.rgpKind->Item(0), u"Eins");
  EXPECT_EQ(w.rgpKind->Item(1), u"Zwei");
  EXPECT_EQ(w.rgpKind->Item(2), u"Three");
  EXPECT_EQ(w.stbMain->AutoHintDef(), u"Bereit");
  EXPECT_EQ(w.grdData->Cells(0, 0), u"Datum");
  EXPECT_EQ(w.mniSave->Caption(), u"&Speichern");
  // Lower-case shift+ctrl+s still parses, so shortcut text is read without regard to case.
  EXPECT_EQ(w.mniSave->ShortCut(), (Qt::SHIFT | Qt::CTRL | Qt::Key_S).toCombined());
  EXPECT_EQ(w.mniOpen->ShortCut(), 0);  // not a combination this program reads
  EXPECT_EQ(w.mniSave->Hint(), u"Saves the project");
  EXPECT_EQ(w.actCopy->Caption(), u"&Kopieren");
  // Ins maps to Key_Insert.
  EXPECT_EQ(w.actCopy->ShortCut(), (Qt::CTRL | Qt::Key_Insert).toCombined());

  // A person looks at this one: the German menu bar above the status bar.
  {
    // A separate window: a Qt menu bar mirroring w.menu through TMenuView and a two-panel status
    // bar showing the translated auto-hint. It is saved as an image under the build folder; the
    // asserts only check the German top caption and that saving succeeded.
    QWidget shot;
    shot.resize(360, 140);
    auto* layout = new QVBoxLayout(&shot);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(&shot);
    new TMenuView(w.menu, *bar);
    layout->setMenuBar(bar);
    layout->addStretch();
    auto* status = new TvrStatusBar(&shot);
    status->AddPanel(120, u"Zeile 3");
    status->AddPanel(0);
    status->SetAutoHintPanelIndex(1);
    status->SetAutoHintPanelSizeMax(true);
    status->SetAutoHintDef(w.stbMain->AutoHintDef());
    status->Loaded();
    layout->addWidget(status);
    shot.show();
    // Lets the shown window lay itself out before it is grabbed.
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Datei"));
    EXPECT_TRUE(shot.grab().toImage().save(QStringLiteral(HV_BUILD_DIR "/translated-window.png")));
  }

  core.Config_Language_Primary(u"ar", false);
  // The Arabic file changes only the BiDi mode.
  w.Load(lan);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);

  core.Config_Language_Primary(u"en-us", false);
  // Every text returns to its registered English value, including those German replaced, and the
  // layout direction goes back to left-to-right from the English document's BiDi entry.
  w.Load(lan);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Hourvane Timesheets"));
  EXPECT_EQ(w.btnSave->text(), QStringLiteral("Save"));
  EXPECT_EQ(w.rgpKind->Item(0), u"One");
  EXPECT_EQ(w.stbMain->AutoHintDef(), u"Ready");
  EXPECT_EQ(w.grdData->Cells(0, 0), u"Date");
  EXPECT_EQ(w.mniFile->Caption(), u"&File");
  EXPECT_EQ(w.mniSave->ShortCut(), (Qt::CTRL | Qt::Key_S).toCombined());
  EXPECT_EQ(w.mniOpen->ShortCut(), (Qt::CTRL | Qt::Key_O).toCombined());
  EXPECT_EQ(w.actCopy->ShortCut(), (Qt::CTRL | Qt::Key_C).toCombined());
}

}  // namespace
}  // namespace hv
