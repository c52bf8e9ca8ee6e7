#pragma once
// The About window: product, distributor and copyright lines, the maker's address, and the tabs
// Credits, Translation (the translation editor), License, Data (facts for support that can be
// saved, printed and collected into a folder with the settings and the log) and Logs; Close and
// Escape close it.
//
// The rules (the data rows and which of them name a path, when the log is coloured, what
// collecting copies) are plain functions below, tested without widgets.

#include "gui/framework/C_FORMvrGenericStructEx.h"

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

namespace hv {

class TStrings;
class TvrRichEdit;
class TvrStatusBar;
class TvrStringGrid;
class TvrTransEditor;

inline constexpr StringView kTransSect_MixedAbout = u"__MixedText__About";
inline constexpr StringView kTransSect_ControlsAbout = u"__About";

// ---- Data rows ----

// What the data grid shows, gathered by the window.
struct TAboutDataFacts {
  String LabelSum, OSVersion, AppPath, ExeName, UserDirData, UserDirDocs, UserDirProjects, AppDirTrans,
      UserDirTemp;
  // The program's own key/value texts, two by two.
  std::vector<String> CustomKeyValues;
  String ZevIniPath, ZevIniText;
  // The opener's extra rows, one per line, cells separated by ExtraSep.
  std::vector<String> ExtraLines;
  String ExtraSep;
};

struct TAboutDataRows {
  std::vector<std::array<String, 2>> Rows;  // row 0 is the header
  // The rows whose value is a path that can be opened (inclusive; -1 when none).
  Integer PathRowsStart = -1, PathRowsEnd = -1;
  bool IsPathRow(Integer ARow) const { return ARow >= PathRowsStart && ARow <= PathRowsEnd && ARow >= 0; }
};
TAboutDataRows About_DataRows(const TAboutDataFacts& AFacts);

// The log is coloured only below 512 KB (two bytes per character), so a large log opens at once.
bool About_LogColoured(const String& ALogText);
// A text file's content with its encoding detected; empty when it is missing or unreadable.
String About_ReadTextFile(const String& AFileName);

// ---- Collecting files for support ----

struct TAboutSupportFiles {
  String ZevIni, ProgramLog, OptionsIni;
};
// zev.ini of the program folder, the program log and options.ini of the user's settings.
TAboutSupportFiles About_SupportFiles();
// Into AFolderSlashed, each step on its own: ASaveData("data.html" there), then copies of the
// files that exist as "zev.ini", "program.log" and "options.ini". A copy onto the file itself is
// refused (the user picked the folder the file lives in), so nothing is ever emptied. Answers
// the names written.
std::vector<String> About_CollectSupportFiles(const String& AFolderSlashed,
                                              const std::function<bool(const String&)>& ASaveData,
                                              const TAboutSupportFiles& AFiles);

// ---- The window ----

class TvrFormAbout : public TvrFormGenericStructEx {
  Q_OBJECT

 public:
  TvrFormAbout();
  ~TvrFormAbout() override;

  void BuildUserInterface() override;
  void OwnCreate() override;
  void FormCreate() override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  const TAboutDataRows& DataRows() const { return FDataRows; }

  void btnSaveClick();
  void btnPrintClick();
  void btnCollectDataClick();
  // Opens the path of a path row's value.
  void OpenDataRow(Integer ARow);

  QTabWidget* pgcAbout = nullptr;
  QWidget *tsCredits = nullptr, *tsTranslation = nullptr, *tsLicense = nullptr, *tsData = nullptr,
          *tsLogs = nullptr;
  TvrRichEdit *reCredits = nullptr, *reLicense = nullptr, *reLogs = nullptr;
  TvrStringGrid* sgData = nullptr;
  QPushButton *btnSave = nullptr, *btnPrint = nullptr, *btnCollectData = nullptr, *btnClose = nullptr;
  QLabel *LabelSum = nullptr, *LabelDis = nullptr, *LabelCop = nullptr, *LabelUrl = nullptr,
         *imgLogo = nullptr;
  TvrStatusBar* vrStatusBar = nullptr;
  TvrTransEditor* TransEditor = nullptr;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // A translation typed and not saved is asked about first; Cancel keeps the window open.
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void FillDataGrid();
  void TranslateControls(bool ANative);
  String MixedText(StringView AKey) const;

  TAboutDataRows FDataRows;
};

}  // namespace hv
