/*
 * Builds the About window and the helpers behind its Data tab. The free functions turn collected
 * facts into key and value rows, decide whether the log is highlighted, read text files without
 * throwing, and copy support files into a folder. They take plain inputs, so they need no window.
 * TvrFormAbout builds its widgets in BuildUserInterface and fills them in FormCreate from the data
 * module, the application paths and the optional init data. It keeps FDataRows so the grid can ask
 * which rows hold paths. Texts go through the data module's language controller and composite, and
 * English stays when either is missing.
 */
#include "gui/windows/C_FORMvrAbout.h"

#include "base/UvrShellExec.h"
#include "base/UvrSysComputer.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrComponents.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrRichEdit.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_FORMvrFrontBase.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/framework/UvrOpenExternal.h"
#include "gui/language/UvrSysLanCom.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "gui/windows/CvrTransEditor.h"
#include "platform/os/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/IdleNotifier.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr Integer kLogColourLimitBytes = 0x80000;

// Each constant serves both as the English fallback in MixedText and as the native text registered
// in LanguageCulture_SetNativeOnce, so the two can never differ.
constexpr StringView kNativeDistributedBy = u"Distributed by {CompanyNameLong}";
constexpr StringView kNativeCopyright = u"Copyright {CopyrightTime} {CopyrightHolders}";

TvrDataModuleGenericStruct* ModuleOf(IvrDataModuleGenericStruct* AModule) {
  // Answers null when there is no module or it is of another kind. Callers check the result before
  // they use it.
  return dynamic_cast<TvrDataModuleGenericStruct*>(AModule);
}

// Copies ASource into AFolderSlashed + AName when it exists and is not that very file.
bool CopySupportFile(const String& ASource, const String& AFolderSlashed, const String& AName) {
  const String target = AFolderSlashed + AName;
  // An empty source counts as missing, as with options.ini when UserDirConfig is empty.
  if (ASource.empty() || !FileExists(ASource)) return false;
  // SameFile stops a file from being copied onto itself when the chosen folder is the one it
  // already lives in.
  if (FileExists(target) && SameFile(ASource, target)) return false;
  return CopyFileAtomic(ASource, target);
}

}  // namespace

// ---- Data rows ------------------------------------------------------------------------------------

TAboutDataRows About_DataRows(const TAboutDataFacts& AFacts) {
  // Row 0 is the header pair. FillDataGrid also uses it as the column captions.
  TAboutDataRows d;
  auto add = [&d](const String& AKey, const String& AValue) { d.Rows.push_back({AKey, AValue}); };
  add(u"Key", u"Value");
  add(u"Application identification", AFacts.LabelSum);
  add(u"Operating system platform", AFacts.OSVersion);
  // This is 3, after the header, identification and platform rows.
  d.PathRowsStart = Integer(d.Rows.size());
  add(u"Application main directory", AFacts.AppPath);
  add(u"Application full path", AFacts.ExeName);
  add(u"Application user data directory", AFacts.UserDirData);
  add(u"Application docs data directory", AFacts.UserDirDocs);
  add(u"Application default projects directory", AFacts.UserDirProjects);
  add(u"Application translations directory", AFacts.AppDirTrans);
  add(u"Application temp data directory", AFacts.UserDirTemp);
  // Custom values come as key and value pairs. Testing i + 1 < size avoids underflow on an empty
  // list and drops an odd trailing key. For example, 5 entries give two rows.
  for (size_t i = 0; i + 1 < AFacts.CustomKeyValues.size(); i += 2)
    add(AFacts.CustomKeyValues[i], AFacts.CustomKeyValues[i + 1]);
  // With no custom pairs, this row has index 10, so PathRowsEnd becomes 10 and the path rows run
  // from 3 to 10.
  add(u"Application \"zev.ini\" path", AFacts.ZevIniPath);
  // The content row is text, not a path: it gets no open button.
  d.PathRowsEnd = Integer(d.Rows.size()) - 1;
  add(u"Application \"zev.ini\" content", AFacts.ZevIniText);
  for (const String& line : AFacts.ExtraLines) {
    const String trimmed = TrimStr(line);
    // A line is split at the first separator only. With no separator set or found, the whole
    // trimmed line becomes the key and the value is empty. For example, with "=" the line " Port =
    // 80 " gives key "Port " and value " 80", because the two parts are not trimmed again.
    const size_t sep = AFacts.ExtraSep.empty() ? String::npos : trimmed.find(AFacts.ExtraSep);
    if (sep == String::npos)
      add(trimmed, {});
    else
      add(trimmed.substr(0, sep), trimmed.substr(sep + AFacts.ExtraSep.size()));
  }
  return d;
}

bool About_LogColoured(const String& ALogText) {
  // The byte limit is turned into a character count. With a two-byte Char, 0x80000 / 2 = 262144
  // characters. Longer logs are shown without highlighting.
  return ALogText.size() < size_t(kLogColourLimitBytes) / sizeof(Char);
}

String About_ReadTextFile(const String& AFileName) {
  // A missing file and an unreadable file both give an empty string, so the tab shows nothing
  // instead of failing.
  if (!FileExists(AFileName)) return {};
  try {
    return LoadTextFile_AutoDetect(AFileName);
  } catch (const Exception&) {
    return {};
  }
}

// ---- Collecting files for support ---------------------------------------------------------------

TAboutSupportFiles About_SupportFiles() {
  // options.ini gets an empty path when UserDirConfig is empty. CopySupportFile then skips it as
  // missing.
  return {AppPath + u"zev.ini", ProgramLogFileName(),
          UserDirConfig.empty() ? String() : UserDirConfig + u"options.ini"};
}

std::vector<String> About_CollectSupportFiles(const String& AFolderSlashed,
                                              const std::function<bool(const String&)>& ASaveData,
                                              const TAboutSupportFiles& AFiles) {
  std::vector<String> written;
  // data.html is listed only when a save callback was given and reports success.
  if (ASaveData && ASaveData(AFolderSlashed + u"data.html")) written.emplace_back(u"data.html");
  const std::pair<const String*, StringView> copies[] = {{&AFiles.ZevIni, u"zev.ini"},
                                                         {&AFiles.ProgramLog, u"program.log"},
                                                         {&AFiles.OptionsIni, u"options.ini"}};
  for (const auto& [source, name] : copies)
    if (CopySupportFile(*source, AFolderSlashed, String(name))) written.emplace_back(name);
  return written;
}

// ---- The window -----------------------------------------------------------------------------------

TvrFormAbout::TvrFormAbout() : TvrFormGenericStructEx(QStringLiteral("FormAbout")) {
  // The window deletes itself once closed, so no caller may keep the pointer after closing it.
  setAttribute(Qt::WA_DeleteOnClose);
}

TvrFormAbout::~TvrFormAbout() = default;

void TvrFormAbout::BuildUserInterface() {
  setWindowTitle(QStringLiteral("About"));
  setMinimumSize(380, 285);
  resize(640, 480);
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);

  auto* head = new QHBoxLayout;
  imgLogo = new QLabel(central);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setCursor(Qt::PointingHandCursor);
  // Clicks on the logo and on LabelUrl both reach eventFilter, which opens the root URL.
  imgLogo->installEventFilter(this);
  head->addWidget(imgLogo, 0, Qt::AlignTop);
  auto* labels = new QVBoxLayout;
  auto label = [&](QLabel*& ARef, const char* AName) {
    ARef = new QLabel(central);
    ARef->setObjectName(QString::fromUtf8(AName));
    ARef->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labels->addWidget(ARef);
  };
  label(LabelSum, "LabelSum");
  QFont bold = LabelSum->font();
  bold.setBold(true);
  LabelSum->setFont(bold);
  label(LabelDis, "LabelDis");
  label(LabelCop, "LabelCop");
  label(LabelUrl, "LabelUrl");
  // NoTextInteraction overrides the selectable flag that the label helper set.
  LabelUrl->setTextInteractionFlags(Qt::NoTextInteraction);
  QFont underlined = LabelUrl->font();
  underlined.setUnderline(true);
  LabelUrl->setFont(underlined);
  LabelUrl->setStyleSheet(QStringLiteral("color: blue"));
  LabelUrl->setCursor(Qt::PointingHandCursor);
  LabelUrl->installEventFilter(this);
  head->addLayout(labels, 1);
  outer->addLayout(head);

  pgcAbout = new QTabWidget(central);
  pgcAbout->setObjectName(QStringLiteral("pgcAbout"));
  PageControl_SwitchPagesByKeys(*pgcAbout);
  // page returns the tab's layout, so each call site can add its content in one expression.
  auto page = [this](QWidget*& ARef, const char* AName, const char* ACaption) {
    ARef = new QWidget(pgcAbout);
    ARef->setObjectName(QString::fromUtf8(AName));
    pgcAbout->addTab(ARef, QString::fromUtf8(ACaption));
    auto* box = new QVBoxLayout(ARef);
    box->setContentsMargins(4, 4, 4, 4);
    return box;
  };
  auto richEdit = [](QWidget* AParent, const char* AName, bool AReadOnly) {
    auto* edit = new TvrRichEdit(AParent);
    edit->setObjectName(QString::fromUtf8(AName));
    edit->setReadOnly(AReadOnly);
    return edit;
  };
  page(tsCredits, "tsCredits", "Credits")->addWidget(reCredits = richEdit(tsCredits, "reCredits", true));
  page(tsTranslation, "tsTranslation", "Translation")
      ->addWidget(TransEditor = new TvrTransEditor(tsTranslation));
  page(tsLicense, "tsLicense", "License")->addWidget(reLicense = richEdit(tsLicense, "reLicense", false));
  QVBoxLayout* data = page(tsData, "tsData", "Data");
  sgData = new TvrStringGrid(tsData);
  sgData->setObjectName(QStringLiteral("sgData"));
  data->addWidget(sgData, 1);
  auto* buttons = new QHBoxLayout;
  auto button = [&](QPushButton*& ARef, const char* AName, const char* ACaption) {
    ARef = new QPushButton(QString::fromUtf8(ACaption), tsData);
    ARef->setObjectName(QString::fromUtf8(AName));
    buttons->addWidget(ARef);
  };
  button(btnSave, "btnSave", "&Save...");
  button(btnPrint, "btnPrint", "&Print...");
  button(btnCollectData, "btnCollectData", "&Collect data for support...");
  btnCollectData->setStatusTip(QStringLiteral(
      "In case support needs it. This can collect all relevant files into selected directory."));
  btnCollectData->setToolTip(btnCollectData->statusTip());
  buttons->addStretch(1);
  data->addLayout(buttons);
  page(tsLogs, "tsLogs", "Logs")->addWidget(reLogs = richEdit(tsLogs, "reLogs", true));
  outer->addWidget(pgcAbout, 1);
  auto* footer = new QHBoxLayout;
  footer->addStretch(1);
  btnClose = new QPushButton(QStringLiteral("Close"), central);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  footer->addWidget(btnClose);
  outer->addLayout(footer);
  SetEscapeButton(btnClose);

  vrStatusBar = new TvrStatusBar(central);
  vrStatusBar->setObjectName(QStringLiteral("vrStatusBar"));
  vrStatusBar->SetSimplePanel(true);
  vrStatusBar->SetAutoHint(true);
  outer->addWidget(vrStatusBar);
  setCentralWidget(central);

  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  connect(btnCollectData, &QPushButton::clicked, this, [this] { btnCollectDataClick(); });
  // close() runs closeEvent, so the translation editor can still refuse to let the window close.
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  // Highlighting is redone each time the Translation tab becomes current.
  connect(pgcAbout, &QTabWidget::currentChanged, this, [this](int AIndex) {
    if (pgcAbout->widget(AIndex) == tsTranslation) TransEditor->Highlight();
  });
}

void TvrFormAbout::OwnCreate() {
  // The base setup runs first, and the style look is then applied over it.
  TvrFormGenericStructEx::OwnCreate();
  Form_ApplyStyleLook(*this);
}

void TvrFormAbout::FormCreate() {
  TvrDataModuleGenericStruct* module = ModuleOf(DataModule());
  imgLogo->setPixmap(QApplication::windowIcon().pixmap(48, 48));

  String credits;
  // Credits and portions are joined by a blank line and then trimmed, so a missing part leaves no
  // stray blank lines at either end. Without a module the tab stays empty.
  if (module)
    credits = TrimStr(module->GetAppDocText(madtCredits) + u"\r\n\r\n" + module->GetAppDocText(madtPortions));
  reCredits->SetText(credits);
  reCredits->Highlight(hmHeadings);
  reLicense->SetText(About_ReadTextFile(AppPath + u"license.txt"));
  const String log = About_ReadTextFile(ProgramLogFileName());
  reLogs->SetText(log);
  if (About_LogColoured(log)) reLogs->Highlight(hmHeadings);
  pgcAbout->setCurrentWidget(tsCredits);

  // LabelSum must be set before FillDataGrid, which copies its text into the identification row.
  LabelSum->setText(ToQ(FrontBase_WindowTitle(Module_SharedMixedText(DataModule(), u"Update", u"Update"))));
  LabelDis->setText(ToQ(MixedText(u"DistributedBy")));
  LabelCop->setText(ToQ(MixedText(u"Copyright")));
  // Without a data module the label is empty, and eventFilter then opens nothing.
  String url = DataModule() ? DataModule()->GetRootURL_Slashed() : String();
  LabelUrl->setText(ToQ(Path_ExcludeTrailingBackslash(url)));

  TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr;
  TransEditor->Setup(AppDirTrans, controller);
  // Each callback looks the module up again when it runs, instead of keeping the pointer taken
  // above.
  TransEditor->OnSwitchLanguage = [this](const String& ALanID) {
    if (TvrDataModuleGenericStruct* m = ModuleOf(DataModule())) m->LanguageCulture_ChooseNew(ALanID, true);
  };
  TransEditor->OnSaved = [this] {
    if (TvrDataModuleGenericStruct* m = ModuleOf(DataModule())) m->LanguageFilesChanged();
  };
  TransEditor->OnSaveFailed = [this](const String& AFileName) {
    // The last file error, when there is one, is shown instead of the bare file name.
    Module_TellFailure(DataModule(), LastFileError().empty() ? AFileName : LastFileError(), {});
  };
  const String current =
      module && module->ProgramOptionsRef() ? module->ProgramOptionsRef()->LanguageCulture() : String();
  if (current != kTransEditor_NativeLanID) TransEditor->ChooseLanguage(current);

  FillDataGrid();
  // With TransEditor as the context object, Qt drops this connection once the editor is destroyed.
  connect(&IdleNotifier(), &TIdleNotifier::Idle, TransEditor, &TvrTransEditor::UpdateActions);
  TransEditor->ShowNative(0);
}

String TvrFormAbout::MixedText(StringView AKey) const {
  const String native(AKey == u"Copyright" ? kNativeCopyright : kNativeDistributedBy);
  TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr;
  if (!controller) return native;
  return controller->Get_TransResStr(kTransID_Shared, String(kTransSect_MixedAbout), String(AKey), native,
                                     true);
}

void TvrFormAbout::FillDataGrid() {
  TAboutDataFacts f;
  f.LabelSum = FromQ(LabelSum->text());
  TvrOS_Version os;
  GetOSVersion(os);
  f.OSVersion = os.Version_Str;
  f.AppPath = AppPath;
  f.ExeName = ProgramExeName;
  f.UserDirData = UserDirData;
  f.UserDirDocs = UserDirDocs;
  f.UserDirProjects = UserDirProjects;
  f.AppDirTrans = AppDirTrans;
  f.UserDirTemp = UserDirTemp;
  if (TvrDataModuleGenericStruct* module = ModuleOf(DataModule()); module && module->ProgramOptionsRef())
    f.CustomKeyValues = module->ProgramOptionsRef()->GetCustomAboutDataInfo_KeyValues_Arr();
  f.ZevIniPath = AppPath + u"zev.ini";
  f.ZevIniText = About_ReadTextFile(f.ZevIniPath);
  // Init data is optional. Without it no extra lines are added and the separator stays empty.
  if (const auto* init = InitData<TvrFormAbout_InitData>()) {
    f.ExtraSep = init->DataGridStrSep;
    if (init->DataGridStrListRef)
      for (Integer i = 0; i < init->DataGridStrListRef->Count(); ++i)
        f.ExtraLines.push_back(init->DataGridStrListRef->Get(i));
  }
  // FDataRows stays a member because the edit-style callback, the select handler and OpenDataRow
  // all ask it which rows are paths.
  FDataRows = About_DataRows(f);

  // Both Save and support collection write this grid to .html files.
  sgData->VRX_FileType = TvrGridFileType::gftHTML;
  sgData->SetColCount(2);
  // There is one grid row per data row, and the first of them is fixed as the header.
  sgData->SetRowCount(int(FDataRows.Rows.size()));
  sgData->SetFixedRows(1);
  sgData->SetFixedCols(0);
  for (Integer c = 0; c < 2; ++c) {
    TvrCollectionGridColumn* col = sgData->VRX_Columns().GetItem(c);
    col->IsReadOnly = true;
    col->AutoWidth = c == 0 ? u"35%" : u"65%";
    // The caption row as the printout writes it.
    if (!FDataRows.Rows.empty()) col->ColCaption = FDataRows.Rows[0][size_t(c)];
  }
  // The button opens whichever row is current when it is clicked.
  sgData->VRX_Columns().GetItem(1)->OnButtonClick = [this](QObject*) { OpenDataRow(sgData->Row()); };
  sgData->VRX_OnGetEditStyle = [this](TvrStringGrid*, Integer ACol, Integer ARow, TEditStyle& AStyle) {
    // Only value cells in path rows get the ellipsis button. Key cells and all other rows stay
    // simple.
    AStyle = ACol == 1 && FDataRows.IsPathRow(ARow) ? TEditStyle::esEllipsis : TEditStyle::esSimple;
  };
  // One cell at a time: a grid with range selection never reports a selected cell, and the open
  // button follows that report.
  sgData->SetOptions((sgData->Options() | goEditing) & ~TGridOptions(goRangeSelect));
  // The open button shows as soon as a path value is selected; other cells show no editor.
  sgData->OnAfterSelectCell = [this](QObject*) {
    // Hidden first, so that the editor takes the new cell's text.
    sgData->HideEditor();
    if (sgData->Col() == 1 && FDataRows.IsPathRow(sgData->Row())) sgData->ShowEditor();
  };
  for (size_t r = 0; r < FDataRows.Rows.size(); ++r)
    for (int c = 0; c < 2; ++c) sgData->SetCells(c, int(r), FDataRows.Rows[r][size_t(c)]);
  // Sizing runs after the cells are filled, so it measures the real texts. The change flag is
  // cleared so that filling the grid does not count as an edit.
  sgData->VRX_ResizeCols();
  sgData->VRX_ResizeRows(-1);
  sgData->VRX_GridChanged = false;
}

void TvrFormAbout::OpenDataRow(Integer ARow) {
  // Both the path-row test and the bound check must pass before the row index is used on Rows.
  if (!FDataRows.IsPathRow(ARow) || size_t(ARow) >= FDataRows.Rows.size()) return;
  const String path = TrimStr(FDataRows.Rows[size_t(ARow)][1]);
  // A blank value opens nothing, even in a path row.
  if (path.empty()) return;
  // A file address: the opener never sees the text as anything but a local path. The user is
  // told about the path as the grid shows it.
  OpenFailure_Tell(path,
                   OpenExternalDocument(FromQ(QUrl::fromLocalFile(ToQ(path)).toString(QUrl::FullyEncoded))));
}

void TvrFormAbout::closeEvent(QCloseEvent* AEvent) {
  // An ignored event keeps the window open, and because the window is not closed it is not deleted
  // either.
  if (TransEditor && !TransEditor->CanLeaveRightTab()) {
    AEvent->ignore();
    return;
  }
  TvrFormGenericStructEx::closeEvent(AEvent);
}

bool TvrFormAbout::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // A left release on either widget is consumed even without a module, so these clicks never reach
  // the base filter.
  if ((AWatched == LabelUrl || AWatched == imgLogo) && AEvent->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
    if (ModuleOf(DataModule())) OpenExternalURL_Told(ModuleOf(DataModule())->GetRootURL_NoSlash());
    return true;
  }
  return TvrFormGenericStructEx::eventFilter(AWatched, AEvent);
}

void TvrFormAbout::btnSaveClick() {
  TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr;
  // The filter label is the translated HTML file-type name from the general file-type section, or
  // English without a controller. For example, it gives "HTML file (*.html)|*.html".
  const String name = controller ? controller->Get_TransResStr(kTransID_General, kTransSect_FileTypes,
                                                               u"FileTypeHTML", u"HTML file", true)
                                 : String(u"HTML file");
  TFileDialog dialog(TFileDialogKind::fdkSave);
  dialog.Request().InitialDir = UserDirTemp;
  dialog.Request().Filter = name + u" (*.html)|*.html";
  dialog.Request().DefaultExt = u".html";
  if (!dialog.Execute()) return;
  // On failure the last file error is reported when there is one, and otherwise the chosen file
  // name.
  if (!sgData->VRX_SaveToFile(dialog.FileName(), false))
    Module_TellFailure(DataModule(), LastFileError().empty() ? dialog.FileName() : LastFileError(), {});
}

void TvrFormAbout::btnPrintClick() {
  // Printing starts only after the dialog is confirmed. The job takes the Data tab's caption, so a
  // translated caption names the job.
  if (!PrintDialogPresenter().ExecutePrint(TPrintDialogRequest{})) return;
  Module_PrintTold(DataModule(), FromQ(pgcAbout->tabText(pgcAbout->indexOf(tsData))), [this] {
    // The pen is moved to the top left before the grid is drawn.
    Printer().Canvas().MoveTo(0, 0);
    sgData->VRX_PrintGridInDoc();
  });
}

void TvrFormAbout::btnCollectDataClick() {
  TFileDialog dialog(TFileDialogKind::fdkFolder);
  dialog.Request().Title =
      Module_SharedMixedText(DataModule(), u"SelectOutputDir", u"Select output directory");
  if (!dialog.Execute()) return;
  About_CollectSupportFiles(
      Path_IncludeTrailingBackslash(dialog.FileName()),
      [this](const String& AFile) { return sgData->VRX_SaveToFile(AFile, false); }, About_SupportFiles());
}

void TvrFormAbout::LanguageCulture_SetNativeOnce() {
  TvrFormGenericStructEx::LanguageCulture_SetNativeOnce();
  TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr;
  if (!controller) return;
  // Both lines are read from this section, so both are registered in it.
  controller->Set_TransResStr_Native(kTransID_Shared, String(kTransSect_MixedAbout), u"DistributedBy",
                                     String(kNativeDistributedBy), u"__curly");
  controller->Set_TransResStr_Native(kTransID_Shared, String(kTransSect_MixedAbout), u"Copyright",
                                     String(kNativeCopyright), u"__curly");
}

void TvrFormAbout::LanguageCulture_SetNativeOnce_GUI() { TranslateControls(true); }

void TvrFormAbout::LanguageCulture_LoadCurrent_GUI() { TranslateControls(false); }

// Saving and loading share one routine, so both walk the same controls in the same order under the
// same file and section.
void TvrFormAbout::TranslateControls(bool ANative) {
  TvrDataModuleGenericStruct* module = ModuleOf(DataModule());
  // Without a module or composite nothing is saved or loaded, and the controls keep their texts.
  if (!module || !module->LanguageCompositeRef()) return;
  TvrlgLanguageAssistantControls& c = module->LanguageCompositeRef()->Controls();
  TvrlgLanguageAssistantActions& a = module->LanguageCompositeRef()->Actions();
  const String file(kTransID_Shared), section(kTransSect_ControlsAbout);
  if (ANative) {
    c.Save_Trans_Form(file, section, this);
    a.Save_Trans_ActionList(file, section, TransEditor->ActionListTrans);
    for (const QPushButton* b : {btnSave, btnPrint, btnCollectData, btnClose})
      c.Save_Trans_ButtonControl(file, section, b);
    c.Save_Trans_PageControl(file, section, pgcAbout);
    return;
  }
  c.Load_Trans_Form(file, section, this);
  a.Load_Trans_ActionList(file, section, TransEditor->ActionListTrans);
  for (QPushButton* b : {btnSave, btnPrint, btnCollectData, btnClose})
    c.Load_Trans_ButtonControl(file, section, b);
  c.Load_Trans_PageControl(file, section, pgcAbout);
}

}  // namespace hv
