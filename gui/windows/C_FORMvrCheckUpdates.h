#pragma once
// The update check: the maker's update-history page for this product, requested with an identity
// text as the user agent so the server knows product and version, in the browser frame; the time
// of the check is recorded whatever the page does. The days between automatic checks are set
// here too. The window compares no versions: the page tells what is new.

#include "gui/windows/C_FORMvrCheckBrowserBase.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace hv {

// "Hourvane Timesheets::2.3.3::CheckForUpdates::".
String CheckUpdates_Identity();
// The history page below the web root (ARootURL_Slashed ends with "/").
String CheckUpdates_HistoryURL(const String& ARootURL_Slashed);
inline constexpr StringView kCheckUpdates_SubPath = u"products/timesheets/history.php";

// How far the check of a window got: its title says so.
enum class TvrCheckUpdatesState : uint8_t { Checking, Done, Failed };

class TvrFormCheckUpdates : public TvrFormCheckBrowserBase {
  Q_OBJECT

 public:
  TvrFormCheckUpdates();

  void BuildUserInterface() override;
  void FormCreate() override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  // Runs the check once per window: shown, the page in the view with the identity as user agent,
  // then the system browser's user agent for what follows; hidden, the page fetched as text. In
  // every case CheckUpdatesLast becomes now, and the title tells whether the page came or not.
  void CheckForUpdates();
  bool CheckedForUpdates() const { return FCheckedForUpdates; }
  TvrCheckUpdatesState CheckState() const { return FCheckState; }
  // The page's text after the check.
  const String& Content() const { return FContent; }

  QSpinBox* seCheckUpdatesDays() const { return FDays; }
  QCheckBox* chbHighlightIfMajorUpgrade() const { return FHighlight; }

 protected:
  String NavigationSubPath() const override { return String(kCheckUpdates_SubPath); }
  void FormActivate() override { CheckForUpdates(); }
  void FormCloseAccepted() override;
  void BuildFooter(QHBoxLayout& ALayout) override;
  void ViewerStateChanged(TvrdvStateChanges AChanged) override;
  void FormDestroy() override;

 private:
  void ShowCheckStateTitle();

  String FContent;
  bool FCheckedForUpdates = false;
  TvrCheckUpdatesState FCheckState = TvrCheckUpdatesState::Checking;
  QLabel* FDaysLabel = nullptr;
  QSpinBox* FDays = nullptr;
  QCheckBox* FHighlight = nullptr;
};

}  // namespace hv
