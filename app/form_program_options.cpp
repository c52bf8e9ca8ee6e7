/*
 * Lets the user edit the shared program settings through a TProgramOptionsEdit copy. FormCreate
 * reads the settings into the copy and ShowEdit puts it into the tabbed controls. On OK,
 * CollectEdit builds a new copy from the controls, ProgramOptionsEdit_Apply writes it into the
 * settings, and the settings file is saved together with the dialog's placement and page. A help
 * pane asks HelpText for the text of the focused control; the control name maps to a help key and
 * the key to a registered native text. The global hot key is switched off while its edit has the
 * focus and switched back on when that edit loses focus, when the dialog hides and when it is
 * destroyed.
 */
#include "app/form_program_options.h"

#include "app/front_services.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/CvrDynamicHelp.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/controls/UvrActions.h"
#include "gui/controls/UvrComponents.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrGraphics.h"
#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLanControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "platform/os/Files.h"
#include "platform/ui/HotKeyEdit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessageBox.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// Translation section for the captions that TranslateControls saves and loads.
constexpr StringView kTransSect_Controls = u"_ProgramOptions";
// Key under the form's own section that holds the index of the page shown; WriteWindowState writes
// it and LoadMiscGUI reads it.
constexpr StringView kPageIndexKey = u"pgcOptions.ActivePageIndex";
// Placeholder names in the ProjectReopenCount help text, filled with the slider's range when the
// text is asked for.
constexpr StringView kVarMin = u"dynValueMin";
constexpr StringView kVarMax = u"dynValueMax";
// Size of each look-and-feel picture, used both for the image list and for every picture drawn
// into it.
constexpr Integer kLookPictureWidth = 102;
constexpr Integer kLookPictureHeight = 17;

// Short aliases that keep the table rows below readable.
constexpr StringView P = kTransFileProgram;
constexpr StringView H = kTransSect_HelpProgramOptions;

// Native help texts, registered once with the language controller; HelpRow finds a row by its key,
// so the row order does not matter.
constexpr TNativeText kHelpTexts[] = {
    {P, H, u"ProjectActiveDefault",
     u"Defines if {ProgramNameShort} should open with the last active project.\r\n\r\nIf the given project "
     u"does not "
     u"exist upon launch of {ProgramNameShort} the default project will be shown instead.",
     true},
    {P, H, u"ProjectReopenCount",
     u"Defines how many projects the reopen list remembers. Enter a value between {dynValueMin} and "
     u"{dynValueMax}.",
     true},
    {P, H, u"RememberStateWindows", u"Remember windows position, size, and state."},
    {P, H, u"RememberStateMisc", u"Remember miscellaneous setup."},
    {P, H, u"RememberStateToolbars", u"Remember toolbars position, size, and state."},
    {P, H, u"MinimizeSystemTray",
     u"When {ProgramNameShort} is minimized it will remain accessible through the system tray.", true},
    {P, H, u"HotkeysSetup",
     u"Can be used when {ProgramNameShort} is minimized. If located in the system tray, then the associated "
     u"menu "
     u"will be brought up where the mouse cursor is located, else {ProgramNameShort} itself will be restored "
     u"to the "
     u"desktop.\r\n\r\nTo enter the \"hotkeys\", first make sure the control has focus, then press the keys "
     u"you want "
     u"to be part of the shortcut. Be aware that it is possible to create combinations that can conflict "
     u"with other "
     u"programs.",
     true},
};

// A failed write of the settings is told; the dialog keeps what was entered.
constexpr TNativeText kOptionsNotWritten = {
    P, kTransSect_MessageProgramOptions, u"OptionsFileNotWritten",
    u"The settings file \"{dynDirFilePathName}\" could not be written.", true};

// Linear search over the table; an unknown or empty key gives nullptr, which
// ProgramOptions_HelpText turns into the module's no-help text.
const TNativeText* HelpRow(StringView AKey) {
  for (const TNativeText& t : kHelpTexts)
    if (t.Key == AKey) return &t;
  return nullptr;
}

}  // namespace

// ---- The copy the dialog edits ----

TProgramOptionsEdit ProgramOptionsEdit_Read(const TProgramOptions& AOptions) {
  TProgramOptionsEdit e;
  e.LoadLastProject = AOptions.LoadLastProject();
  e.ReopenListSize = AOptions.ReopenListSize();
  e.SaveWindowsSetup = AOptions.SaveWindowsSetup();
  e.SaveMiscSetup = AOptions.SaveMiscSetup();
  e.CloseToTray = AOptions.CloseToTray();
  e.CloseToTraySave = AOptions.CloseToTraySave();
  e.TrayAutoStartStopSave = AOptions.TrayAutoStartStopSave();
  // The stored shortcut text becomes a TShortCut here, so the dialog edits the combination rather
  // than the text.
  e.PopupShortCut = TextToShortCut(AOptions.ProgramPopupShortCut());
  // Any stored value other than kSheetRecTwoColor, including an empty or unknown one, is read as
  // kSheetRecOneColor. ShowEdit's choice between index 0 and 1 therefore always has a valid item
  // to select.
  e.SheetRecColorSys =
      String(AOptions.SheetRecColorSys() == kSheetRecTwoColor ? kSheetRecTwoColor : kSheetRecOneColor);
  return e;
}

void ProgramOptionsEdit_Apply(const TProgramOptionsEdit& AEdit, TProgramOptions& AOptions,
                              IFrontServices* AFront) {
  AOptions.SetLoadLastProject(AEdit.LoadLastProject);
  AOptions.SetReopenListSize(AEdit.ReopenListSize);
  AOptions.SetSaveWindowsSetup(AEdit.SaveWindowsSetup);
  AOptions.SetSaveMiscSetup(AEdit.SaveMiscSetup);
  AOptions.SetCloseToTray(AEdit.CloseToTray);
  AOptions.SetCloseToTraySave(AEdit.CloseToTraySave);
  AOptions.SetTrayAutoStartStopSave(AEdit.TrayAutoStartStopSave);
  // The stored text is parsed and compared with the edited combination; when both give the same
  // shortcut, the setter is not called.
  if (AEdit.PopupShortCut != TextToShortCut(AOptions.ProgramPopupShortCut()))
    AOptions.SetProgramPopupShortCut(ShortCutToText(AEdit.PopupShortCut));
  // Takes the text CollectEdit produced, which is one of the two kSheetRec values.
  AOptions.SetSheetRecColorSys(AEdit.SheetRecColorSys);
  // The keeper works on the settings' own list, which it cuts to the new size.
  ProjectsList_Init(AOptions.ReopenListSize(), false, &AOptions.ReopenList());
  // Called after the list has been cut, so the menu is rebuilt from the list at its new size.
  if (AFront) AFront->UpdateReopenProjects();
  // Called last, after every setter, so the dependent parts see the complete new state.
  AOptions.RefreshDependent();
}

// ---- Help ----

StringView ProgramOptions_HelpKey(StringView AControlName) {
  // The names must equal the objectName values given in BuildUserInterface, or the control gets no
  // help. The edit and the slider share one key, so both show the same text.
  static constexpr std::pair<StringView, StringView> kKeys[] = {
      {u"chkLoadLastProjectGP", u"ProjectActiveDefault"},
      {u"edtReopenListSizeGP", u"ProjectReopenCount"},
      {u"tbrReopenListSizeGP", u"ProjectReopenCount"},
      {u"chkWindowsVU", u"RememberStateWindows"},
      {u"chkMiscVU", u"RememberStateMisc"},
      {u"chkCloseToTrayPB", u"MinimizeSystemTray"},
      {u"hkProgramActivateShortCutPB", u"HotkeysSetup"},
  };
  for (const auto& [control, key] : kKeys)
    if (control == AControlName) return key;
  // An empty view means that BuildUserInterface sets no help key for the control.
  return {};
}

String ProgramOptions_HelpText(StringView AKey, Integer AReopenMin, Integer AReopenMax) {
  const TNativeText* row = HelpRow(AKey);
  if (!row)
    return Module_SharedMixedText(ModuleGlobal, u"NoHelpAvailableTopic",
                                  u"No help available for this topic.");
  // Both bounds are turned into text and put in place of the placeholders; texts without them are
  // unaffected.
  return TransText(*row, {{kVarMin, IntToStr(AReopenMin)}, {kVarMax, IntToStr(AReopenMax)}});
}

// ---- The dialog ----

TFormProgramOptions::TFormProgramOptions() : TvrFormGenericStructEx(QStringLiteral("FormProgramOptions")) {
  // The dialog deletes itself once closed, so no pointer to it may be used after close().
  setAttribute(Qt::WA_DeleteOnClose);
}

TFormProgramOptions::~TFormProgramOptions() {
  // Deleting the controls moves the focus; this half-destroyed dialog must not hear of it.
  disconnect(qApp, nullptr, this, nullptr);
}

// Throws when no shared module exists. Every caller that needs the settings depends on this,
// instead of testing for null itself.
TProgramOptions& TFormProgramOptions::Options() const {
  TModuleShared* module = ModuleShared();
  if (!module) throw EvrPointerRefNotAssigned();
  return module->ProgramOptions();
}

// Does nothing when the module or its front services are missing, so hiding or destroying the
// dialog never depends on them.
void TFormProgramOptions::SetHotKeyActive(bool AActive) const {
  TModuleShared* module = ModuleShared();
  if (IFrontServices* front = module ? module->FrontServices() : nullptr) front->SetHotKeyActive(AActive);
}

// Builds all widgets and their connections. The object names given here are what the help lookup
// and the caption translation go by.
void TFormProgramOptions::BuildUserInterface() {
  setWindowTitle(QStringLiteral("Program Options"));
  setMinimumSize(400, 320);
  resize(560, 360);
  // Gives the widget its object name and returns it with its own type, so it can be assigned
  // straight to a typed member.
  auto named = [](auto* AWidget, const char* AName) {
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
  };
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* outer = new QVBoxLayout(central);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);

  pgcOptions = named(new QTabWidget(central), "pgcOptions");
  PageControl_SwitchPagesByKeys(*pgcOptions);
  body->addWidget(pgcOptions, 3);
  // Tabs are added in TPage order, which lets the lines that follow look up each sheet with
  // pgcOptions->widget(pgX).
  auto page = [&](const char* AName, const char* ACaption) {
    QWidget* sheet = named(new QWidget, AName);
    pgcOptions->addTab(sheet, QString::fromLatin1(ACaption));
    auto* layout = new QVBoxLayout(sheet);
    return layout;
  };
  auto group = [&](QVBoxLayout* APage, const char* AName, const char* ACaption) {
    auto* box = named(new QGroupBox(QString::fromLatin1(ACaption)), AName);
    APage->addWidget(box);
    return new QGridLayout(box);
  };
  // Appends the check box on the next free row of the grid, across both columns.
  auto check = [&](QGridLayout* AGrid, const char* AName, const QString& ACaption) {
    auto* box = named(new QCheckBox(ACaption), AName);
    AGrid->addWidget(box, AGrid->rowCount(), 0, 1, 2);
    return box;
  };

  QVBoxLayout* general = page("tsGeneral", "General");
  // Valid only because General is the first tab added, index pgGeneral.
  tsGeneral = pgcOptions->widget(pgGeneral);
  QGridLayout* projects = group(general, "grpProjectsGP", "Projects");
  chkLoadLastProjectGP =
      check(projects, "chkLoadLastProjectGP", QStringLiteral("&Load last project on startup"));
  auto* reopenLabel = named(new QLabel(QStringLiteral("Reopen list size:")), "lblReopenListSizeGP");
  edtReopenListSizeGP = named(new QLineEdit, "edtReopenListSizeGP");
  edtReopenListSizeGP->setMaximumWidth(50);
  tbrReopenListSizeGP = named(new QSlider(Qt::Horizontal), "tbrReopenListSizeGP");
  // HelpText reads the bounds from this slider, so the help text states the range
  // 0..ReopenListSizeMax.
  tbrReopenListSizeGP->setRange(0, ReopenListSizeMax);
  tbrReopenListSizeGP->setTickPosition(QSlider::TicksBelow);
  // Taken after the check box was added, so the label and edit go on the row below it and the
  // slider goes below them.
  const int reopenRow = projects->rowCount();
  projects->addWidget(reopenLabel, reopenRow, 0);
  projects->addWidget(edtReopenListSizeGP, reopenRow, 1, Qt::AlignLeft);
  projects->addWidget(tbrReopenListSizeGP, reopenRow + 1, 0, 1, 2);
  reopenLabel->setBuddy(edtReopenListSizeGP);
  general->addStretch(1);

  QVBoxLayout* visuals = page("tsVisuals", "Visuals");
  tsVisuals = pgcOptions->widget(pgVisuals);
  QGridLayout* persistence = group(visuals, "grpPersistenceVU", "User interface persistence");
  chkWindowsVU = check(persistence, "chkWindowsVU", QStringLiteral("Save &windows setup"));
  chkMiscVU = check(persistence, "chkMiscVU", QStringLiteral("Save &miscellaneous setup"));
  QGridLayout* sheets = group(visuals, "grpTimeSheetsV", "Time sheets");
  auto* lookLabel = named(new QLabel(QStringLiteral("Look and feel of records")), "lblGridsDrawnRecsV");
  // Gets its two items in FormCreate; item index 0 is kSheetRecOneColor and index 1 is
  // kSheetRecTwoColor.
  cb_V_GridsDrawn_Recs = named(new TvrComboBox, "cb_V_GridsDrawn_Recs");
  sheets->addWidget(lookLabel, 0, 0);
  sheets->addWidget(cb_V_GridsDrawn_Recs, 1, 0);
  lookLabel->setBuddy(cb_V_GridsDrawn_Recs);
  visuals->addStretch(1);

  QVBoxLayout* misc = page("tsMiscellaneous", "Miscellaneous");
  tsMiscellaneous = pgcOptions->widget(pgMiscellaneous);
  QGridLayout* behavior = group(misc, "grpBehaviorPB", "Program behavior");
  chkCloseToTrayPB = check(behavior, "chkCloseToTrayPB", QStringLiteral("&Always close to system tray"));
  chkCloseToTraySave =
      check(behavior, "chkCloseToTraySave", QStringLiteral("Autosave when closing to system tray"));
  chkTrayStartStopSave = check(behavior, "chkTrayStartStopSave",
                               QStringLiteral("Autosave when using tray \"start\" and \"stop\""));
  auto* hotKeyLabel =
      named(new QLabel(QStringLiteral("Activate program shortcut:")), "lblProgramActivateShortCutPB");
  hkProgramActivateShortCutPB = named(new THotKeyEdit, "hkProgramActivateShortCutPB");
  const int hotKeyRow = behavior->rowCount();
  behavior->addWidget(hotKeyLabel, hotKeyRow, 0);
  behavior->addWidget(hkProgramActivateShortCutPB, hotKeyRow, 1);
  hotKeyLabel->setBuddy(hkProgramActivateShortCutPB);
  misc->addStretch(1);

  pnlHelp = named(new TvrDynamicHelp(central), "pnlHelp");
  pnlHelp->SetHeadingText(u"Dynamic help");
  body->addWidget(pnlHelp, 2);
  // Runs after every page control exists. Controls outside pgcOptions, such as the OK and Cancel
  // buttons, and controls missing from the key table get no help key.
  for (QWidget* control : pgcOptions->findChildren<QWidget*>()) {
    const StringView key = ProgramOptions_HelpKey(FromQ(control->objectName()));
    if (!key.empty()) pnlHelp->SetHelpKey(control, String(key));
  }
  // The pane calls back with a key; the reopen range is read from the slider at that moment.
  pnlHelp->OnHelpText = [this](const String& AKey) { return HelpText(AKey); };

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = named(new QPushButton(QStringLiteral("&OK")), "btnOK");
  btnCancel = named(new QPushButton(QStringLiteral("&Cancel")), "btnCancel");
  btnOK->setDefault(true);
  btnOK->setAutoDefault(true);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);

  // Owned by the form; DrawLookPictures fills it, and the combo items refer to its pictures by
  // index.
  FLookImages = new TImageList(this);
  FLookImages->SetSize(kLookPictureWidth, kLookPictureHeight);
  cb_V_GridsDrawn_Recs->SetStyle(csOwnerDrawFixed);
  cb_V_GridsDrawn_Recs->SetImages(FLookImages);
  cb_V_GridsDrawn_Recs->SetItemsAutoManage(cbimMainColumn);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  SetEscapeButton(btnCancel);
  // Each page switch moves the focus to that page's first control.
  connect(pgcOptions, &QTabWidget::currentChanged, this, [this] { FocusFirstControlOfPage(); });
  // Typing updates the slider through the linked-edit helper. A slider change, including one made
  // by ShowEdit, writes its value back into the edit.
  connect(edtReopenListSizeGP, &QLineEdit::textEdited, this,
          [this] { EdtLinked_EditChanged(edtReopenListSizeGP, tbrReopenListSizeGP); });
  connect(tbrReopenListSizeGP, &QSlider::valueChanged, this,
          [this] { EdtLinked_Sync(edtReopenListSizeGP, tbrReopenListSizeGP, tbrReopenListSizeGP); });
  // Application-wide focus signal, used for the reopen pair and the hot key; the destructor
  // disconnects it.
  connect(qApp, &QApplication::focusChanged, this, &TFormProgramOptions::FocusChanged);
}

// Draws two pictures from the current palette, index 0 for one colour and index 1 for two colours.
// The only difference between them is the upper colour passed to the band fill: base or tooltip
// base.
void TFormProgramOptions::DrawLookPictures() {
  const QColor window = palette().color(QPalette::Base);
  const QColor toolTip = palette().color(QPalette::ToolTipBase);
  const QRect rect(0, 0, kLookPictureWidth, kLookPictureHeight);
  // Cleared first, so drawing again replaces the two pictures instead of appending two more.
  FLookImages->Clear();
  for (const QColor& upper : {window, toolTip}) {
    QImage picture = Bitmap_CreateFilled(kLookPictureWidth, kLookPictureHeight, window);
    QPainter painter(&picture);
    Canvas_FillRectBandsHorz(painter, rect, Qt::black, upper, window);
    painter.end();
    FLookImages->Add(picture);
  }
}

// The order matters: the pictures must exist before the records that use image indices 0 and 1,
// and the records before ShowEdit selects one of them.
void TFormProgramOptions::FormCreate() {
  pgcOptions->setCurrentIndex(pgGeneral);
  DrawLookPictures();
  // Item index, image index and the mapping in ShowEdit and CollectEdit all agree: 0 is one colour
  // and 1 is two colours.
  cb_V_GridsDrawn_Recs->ItemsEx().AddRecordEx(String(kSheetRecOneColor), 0, 0, true);
  cb_V_GridsDrawn_Recs->ItemsEx().AddRecordEx(String(kSheetRecTwoColor), 1, 0, true);
  ShowEdit(ProgramOptionsEdit_Read(Options()));
}

void TFormProgramOptions::ShowEdit(const TProgramOptionsEdit& AEdit) {
  chkLoadLastProjectGP->setChecked(AEdit.LoadLastProject);
  // The value is set on the slider first and the edit is filled from it. QSlider clamps a stored
  // size outside 0..ReopenListSizeMax, so OK would write the clamped number back.
  tbrReopenListSizeGP->setValue(AEdit.ReopenListSize);
  EdtLinked_Sync(edtReopenListSizeGP, tbrReopenListSizeGP, tbrReopenListSizeGP);
  chkWindowsVU->setChecked(AEdit.SaveWindowsSetup);
  chkMiscVU->setChecked(AEdit.SaveMiscSetup);
  chkCloseToTrayPB->setChecked(AEdit.CloseToTray);
  chkCloseToTraySave->setChecked(AEdit.CloseToTraySave);
  chkTrayStartStopSave->setChecked(AEdit.TrayAutoStartStopSave);
  hkProgramActivateShortCutPB->SetHotKey(AEdit.PopupShortCut);
  cb_V_GridsDrawn_Recs->SetItemIndex(AEdit.SheetRecColorSys == kSheetRecTwoColor ? 1 : 0);
}

TProgramOptionsEdit TFormProgramOptions::CollectEdit() const {
  TProgramOptionsEdit e;
  e.LoadLastProject = chkLoadLastProjectGP->isChecked();
  // Read from the slider, not from the edit. This is why btnOKClick settles the edit into the
  // slider before collecting.
  e.ReopenListSize = tbrReopenListSizeGP->value();
  e.SaveWindowsSetup = chkWindowsVU->isChecked();
  e.SaveMiscSetup = chkMiscVU->isChecked();
  e.CloseToTray = chkCloseToTrayPB->isChecked();
  e.CloseToTraySave = chkCloseToTraySave->isChecked();
  e.TrayAutoStartStopSave = chkTrayStartStopSave->isChecked();
  e.PopupShortCut = hkProgramActivateShortCutPB->HotKey();
  // Any index other than 1, including -1 with nothing selected, gives kSheetRecOneColor.
  e.SheetRecColorSys = String(cb_V_GridsDrawn_Recs->ItemIndex() == 1 ? kSheetRecTwoColor : kSheetRecOneColor);
  return e;
}

void TFormProgramOptions::OwnCreateAfterFirstShow() { FocusFirstControlOfPage(); }

void TFormProgramOptions::FocusFirstControlOfPage() {
  // Entries are in TPage order. The check against the array size covers -1, when no tab exists,
  // and any later page.
  QWidget* first[] = {chkLoadLastProjectGP, chkWindowsVU, chkCloseToTrayPB};
  const int page = pgcOptions->currentIndex();
  if (page >= 0 && page < int(std::size(first))) first[page]->setFocus();
}

void TFormProgramOptions::FocusChanged(QWidget* AOld, QWidget* ANow) {
  // Leaving the reopen pair settles its number before anything else happens.
  if (AOld == edtReopenListSizeGP || AOld == tbrReopenListSizeGP)
    EdtLinked_CheckOnExit(edtReopenListSizeGP, tbrReopenListSizeGP, true);
  // The hot key sleeps only while its combination is being typed here.
  if (AOld == hkProgramActivateShortCutPB) SetHotKeyActive(true);
  // Runs after the AOld test, so moving the focus into the hot key edit switches the hot key off.
  if (ANow == hkProgramActivateShortCutPB) SetHotKeyActive(false);
}

String TFormProgramOptions::HelpText(const String& AKey) const {
  // The bounds are read from the slider each time, so the help text follows its actual range.
  return ProgramOptions_HelpText(AKey, tbrReopenListSizeGP->minimum(), tbrReopenListSizeGP->maximum());
}

void TFormProgramOptions::hideEvent(QHideEvent* AEvent) {
  // Whatever had the focus, the hot key never stays off once the dialog is gone.
  SetHotKeyActive(true);
  // The base handler runs after the hot key has been switched back on.
  TvrFormGenericStructEx::hideEvent(AEvent);
}

void TFormProgramOptions::FormDestroy() {
  // Switches the hot key back on once more, for the case where the dialog is destroyed without
  // being hidden first.
  SetHotKeyActive(true);
  TvrFormGenericStructEx::FormDestroy();
}

void TFormProgramOptions::btnOKClick() {
  // Moves a number that was typed but not yet settled into the slider, which CollectEdit reads.
  EdtLinked_CheckOnExit(edtReopenListSizeGP, tbrReopenListSizeGP, true);
  TModuleShared* module = ModuleShared();
  // Applied before the write, so the file gets the new values and the rest of the program uses
  // them at once.
  ProgramOptionsEdit_Apply(CollectEdit(), Options(), module->FrontServices());
  // Written now, so that what was confirmed survives a crash; without a settings file (a copy
  // refused by the single-instance check has one too) there is nothing to write. The dialog's own
  // state goes into the same write: the saves as it closes then find nothing left to change.
  if (!OptionsIniPath.empty() &&
      !Options().SaveFile(OptionsIniPath, PathPlaceholderPairs, [&](TMemIniFile& AIni) {
        module->ProgramOptions_WriteIni(AIni);
        WriteWindowState(AIni);
      })) {
    // The settings stay applied in memory even though the file was not written; the dialog stays
    // open with the entered values.
    TellNotWritten(OptionsIniPath);
    return;
  }
  // Closing deletes the dialog because of WA_DeleteOnClose.
  close();
}

// Closes without collecting or applying anything, so the settings keep their values.
void TFormProgramOptions::btnCancelClick() { close(); }

void TFormProgramOptions::WriteWindowState(TMemIniFile& AIni) const {
  // The section is the form's object name, "FormProgramOptions". The flags come from the current
  // settings, so on OK the values just applied decide what is written.
  const String section = FromQ(objectName());
  if (Options().SaveWindowsSetup()) FormPlacement_WriteIni(AIni, section, this);
  if (Options().SaveMiscSetup())
    AIni.WriteInteger(section, String(kPageIndexKey), pgcOptions->currentIndex());
}

void TFormProgramOptions::TellNotWritten(const String& AIniFileNamePath) const {
  // The message names the path through its placeholder, and LastFileErrorReason supplies the
  // reason the write failed.
  Module_TellFailure(DataModule(), TransText(kOptionsNotWritten, {{kPathVar, AIniFileNamePath}}),
                     LastFileErrorReason(AIniFileNamePath));
}

void TFormProgramOptions::SaveMiscGUI(const String& AIniFileNamePath) {
  // With the placement: one write, checked and told, as OK writes them.
  bool written = false;
  try {
    // An exception thrown by the save is caught and counted as a failed write, so the user sees
    // the same message as for a false result.
    written = OptionsIni_Save(AIniFileNamePath, {}, [this](TMemIniFile& AIni) { WriteWindowState(AIni); });
  } catch (const std::exception&) {
  }
  if (!written) TellNotWritten(AIniFileNamePath);
}

void TFormProgramOptions::SaveWindowStates(IvrDataModuleGenericStruct&) {
  // Not the module's two writes, the placement alone and then with the page: on a disk with room
  // for the first only, the file would keep a placement without its page.
  if (OptionsIniPath.empty() || !(Options().SaveWindowsSetup() || Options().SaveMiscSetup())) return;
  SaveMiscGUI(OptionsIniPath);
}

void TFormProgramOptions::LoadMiscGUI(const String& AIniFileNamePath) {
  const String section = FromQ(objectName());
  OptionsIni_Load(AIniFileNamePath, {}, [&](const TMemIniFile& AIni) {
    // The default is the page already shown, so a missing key leaves it unchanged. A stored index
    // outside the tab count, such as 5 with three tabs, is ignored.
    const Integer page = AIni.ReadInteger(section, String(kPageIndexKey), pgcOptions->currentIndex());
    if (page >= 0 && page < pgcOptions->count()) pgcOptions->setCurrentIndex(page);
  });
}

void TFormProgramOptions::LanguageCulture_SetNativeOnce() {
  // The base registers its own texts first. Without a default controller none of this dialog's
  // texts are registered.
  TvrFormGenericStructEx::LanguageCulture_SetNativeOnce();
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  RegisterNativeTexts(*controller, kHelpTexts);
  // The single message is passed as a span of one element.
  RegisterNativeTexts(*controller, {&kOptionsNotWritten, 1});
}

void TFormProgramOptions::LanguageCulture_SetNativeOnce_GUI() { TranslateControls(true); }

void TFormProgramOptions::LanguageCulture_LoadCurrent_GUI() { TranslateControls(false); }

void TFormProgramOptions::TranslateControls(bool ANative) {
  TModuleShared* module = ModuleShared();
  if (!module) return;
  TvrlgLanguageAssistantControls& c = module->LanguageComposite().Controls();
  const String file(kTransFileProgram), section(kTransSect_Controls);
  // True registers the current captions as the native texts; false loads the captions of the
  // current language into the same controls.
  if (ANative)
    c.Save_Trans_Dialog(file, section, this, pgcOptions, pnlHelp->Heading());
  else
    c.Load_Trans_Dialog(file, section, this, pgcOptions, pnlHelp->Heading());
}

}  // namespace hv
