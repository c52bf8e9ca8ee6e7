#pragma once
// Components and helpers of the windows: the program log, the margins of text controls, and the
// routines that arrange, dress and paint controls (tab and panel helpers, the style look, heading
// and information strips, tool bar set-up, the resolution rescale of image lists).

#include "base/CvrThread.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <QObject>

#include <initializer_list>
#include <memory>
#include <vector>

class QAction;
class QTabWidget;
class QToolBar;
class QWidget;

namespace hv {

// Four distances in pixels, one per side.
struct TvrSizeDirections {
  Integer Top = 0;
  Integer Left = 0;
  Integer Bottom = 0;
  Integer Right = 0;
  bool operator==(const TvrSizeDirections&) const = default;
};

// The program log: entries of a few lines each (what happened, when, where, in which process and
// thread), collected in LogStrings and written to LogFile. The file grows entry by entry and is
// never cut short: a save that cannot read the old content or cannot write the file keeps the
// entries for the next save. The file is UTF-8 with a byte-order mark. Any thread may log.
class TvrLogging : public QObject {
  Q_OBJECT

 public:
  explicit TvrLogging(QObject* AOwner = nullptr);
  ~TvrLogging() override;

  // Adds one entry and, with AutoSaveLog and a LogFile, writes it out. The heading tells what was
  // given: "--Info--" (neither exception nor message), "--Message--", "--Exception--" or
  // "--Combined--"; an empty message counts as none. Library exceptions raised on the way are
  // swallowed: logging never fails its caller.
  void Log(const QObject* ASender, const Exception* AException, const String& ACustomID,
           const String& ACustomMessage);
  // Writes the entries that wait: appended to the file's earlier content (WriteLogCumulative) or
  // replacing it. They stay waiting when the file cannot be created, read or written.
  void SaveToFile();

  bool AutoSaveLog() const;
  void SetAutoSaveLog(bool AValue);
  bool WriteLogCumulative() const;
  void SetWriteLogCumulative(bool AValue);
  String LogFile() const;
  void SetLogFile(const String& AValue);
  // The entries not written yet. Read it while no other thread logs.
  const TStrings& LogStrings() const { return *FLogStrings; }
  // Replaces the waiting entries with a copy of the lines.
  void SetLogStrings(const TStrings& AValue);

 private:
  void AddEntry(const QObject* ASender, const Exception* AException, const String& ACustomID,
                const String& ACustomMessage, int AOsError);

  mutable TvrCriticalSection FCS_ThreadSafeLog;
  bool FAutoSaveLog = true;
  bool FWriteLogCumulative = true;
  String FLogFileName;
  std::unique_ptr<TStringList> FLogStrings;
};

// The class name a sender is logged with: the name of its most derived class, without the
// program's namespace.
String LogSenderClassName(const QObject* ASender);

// --- Control helpers ----------------------------------------------------------------------------

class TImageList;
class TTabControl;
class TvrPanel;

using TvrDynControlsArray = std::vector<QWidget*>;
// Columns of controls.
using TvrDynControlsArray2D = std::vector<TvrDynControlsArray>;

// Changes the tab as a click would: the tab control's OnChanging may refuse; when allowed the tab
// changes and OnChange runs, both with ASender as the sender.
void TabControl_SetTabIndexEx(TTabControl& ATabControl, Integer ANewIndex, QObject* ASender);
// The pages stay, their tabs are no longer shown (the current page is kept).
void PageControl_HideTabs(QTabWidget& APageControl);
// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one before (round
// from the last to the first and back, passing over disabled and hidden pages), wherever the keys
// are in the page control's window: also in the controls that take these keys for themselves.
void PageControl_SwitchPagesByKeys(QTabWidget& APageControl);
// No frame and no margins.
void WinControl_ClearBorders(QWidget& AControl);
TvrDynControlsArray ControlsArr_FromOpenArray(std::initializer_list<QWidget*> AControls);
// One column per control.
TvrDynControlsArray2D ControlsArr_ToColumns(const TvrDynControlsArray& AControls);
// The panel's own child controls in their order; with AVisibleOnly only those not hidden.
TvrDynControlsArray Panel_GetChildControls(const QWidget& APanel, bool AVisibleOnly);
// Equal-width columns across the panel: width (panel width - margins - gaps) div n, column i at
// left AMarginLeft + 1 + i * (width + AGap); every control of a column gets that left and width.
// Without AColumns the panel's child controls make one column each.
void Panel_ArrangeControlsSideBySide(QWidget& APanel, Integer AMarginLeft, Integer AMarginRight,
                                     const TvrDynControlsArray2D* AColumns, bool AVisibleOnly, Integer AGap);

// Adapts a window's controls to the look: panels paint their own background, labels are
// transparent on their parent. The gradient, transparent and no-capture switches belong to the
// natively themed controls, which Qt does not have here, and stay off.
void Form_ApplyStyleLook(QWidget& AForm);
// True when the application's widget style has a name other than the plain "windows" look.
bool Style_IsCustomActive();
// Paint inside the panel's OnPaint (on its Canvas): a caption-like heading, the text centred when
// the panel's alignment is centre, on the highlight colours as a gradient (the inactive ones when
// not AActive); an information strip in the tool-tip colours.
void Panel_PaintHeading(TvrPanel& APanel, const String& AText, bool AActive, bool AUseStyle);
void Panel_PaintInfo(TvrPanel& APanel, const String& AText);
// Sizes a tool bar and its buttons (scaled for the screen with AScaleByDPI): the bar's height,
// each plain button's width and height; buttons keep their captions only when listed in
// ATextButtons and already showing text; AList puts captions beside the pictures.
void ToolBar_SetupButtons(QToolBar& AToolBar, Integer AHeight, bool AList, Integer AButtonWidth,
                          Integer AButtonHeight, const std::vector<QAction*>& ATextButtons, bool AScaleByDPI);
// Scales the pictures of a list of 2, 16, 18 or 20 by 2, 16 or 18 pixels for the screen's
// resolution (nothing at 96 pixels per inch): centred on the larger size up to 150 %, stretched
// above.
void ImageList_RescaleForDPI(TImageList& AImageList);

}  // namespace hv
