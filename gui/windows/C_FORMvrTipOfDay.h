#pragma once
// The tip of the day: one short tip at a time from the tips file of the user's language (one tip
// per line, an HTML fragment with a few placeholders), shown as a small page in a document view,
// with Previous, Next and the choice whether the window opens at start-up.
//
// The tips file, the placeholders and the page are plain functions, tested without the window.

#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "gui/windows/UvrDocViewer.h"
#include "platform/rtl/StringList.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace hv {

class TvrStatusBar;

// The tips file for ALanguageCulture in the slashed tips folder: "<culture>.txt", or "en-us.txt"
// when the language has none.
String TipOfDay_TipsFileName(const String& ATipsFolder, const String& ALanguageCulture);
// The tips of a file, one per entry, empty and blank lines left out. A byte-order mark selects
// UTF-8 or UTF-16; without one the system ANSI code page applies. A missing file gives no tips.
void TipOfDay_LoadTips(const String& AFileName, TStrings& ATips);

// What the placeholders stand for.
struct TvrTipPlaceholders {
  String WebRoot;      // "%webroot%": the web root with a trailing "/"
  String WebProdFull;  // "%webprodfull%": the same + "products/timesheets/"
  String WebForums;    // "%webprodforums%"
  String AppAcro;      // "%appacro%"
  String TipsDir;      // "%apptipsdir%": the tips folder, slashed
};
TvrTipPlaceholders TipOfDay_Placeholders(const String& ARootURL_Slashed, const String& ATipsFolder);
// The tip with each placeholder (exact letter case, in the order above) replaced by its value
// with HTML's special characters written as entities.
String TipOfDay_FillPlaceholders(const String& ATip, const TvrTipPlaceholders& AValues);
// The HTML 4.01 page around a filled tip.
String TipOfDay_PageHtml(const String& ALanguageCulture, const String& AFilledTip);
// The page file in the slashed temporary folder: "HV-tip.html".
String TipOfDay_PageFileName(const String& ATempFolder);

class TvrFormTipOfDay : public TvrFormGenericStructEx {
  Q_OBJECT

 public:
  TvrFormTipOfDay();
  ~TvrFormTipOfDay() override;

  void BuildUserInterface() override;
  void FormCreate() override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  // Writes the current tip's page and views it; sets the navigation buttons.
  void ShowCurrentTip();

  const TStringList& Tips() const { return FTipsLst; }
  Integer TipsIdx() const { return FTipsIdx; }
  TvrdvHost& Host() { return FHost; }
  QCheckBox* chkTipsShow() const { return FChkTipsShow; }
  QPushButton* btnPrior() const { return FBtnPrior; }
  QPushButton* btnNext() const { return FBtnNext; }
  QPushButton* btnClose() const { return FBtnClose; }
  QWidget* pnlTip() const { return FPnlTip; }
  TvrStatusBar* stbInfo() const { return FStbInfo; }

 protected:
  void FormDestroy() override;
  bool event(QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;

 private:
  void Step(Integer ADelta);

  TvrdvHost FHost;
  TStringList FTipsLst;
  Integer FTipsIdx = -1;
  bool FWaitingOnBrowser = false;
  bool FFirstShown = false;
  QLabel* FLblTip = nullptr;
  QWidget* FPnlTip = nullptr;
  QCheckBox* FChkTipsShow = nullptr;
  QPushButton* FBtnPrior = nullptr;
  QPushButton* FBtnNext = nullptr;
  QPushButton* FBtnClose = nullptr;
  TvrStatusBar* FStbInfo = nullptr;
};

}  // namespace hv
