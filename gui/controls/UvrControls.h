#pragma once
// The framework's small controls: the status bar with its timed automatic hint and its print
// routine, a panel whose painting an event can take over, the image list that the resolution
// rescale works on, and the toolkit's button control, check box, radio group and tab set.

#include "base/UvrStreams.h"  // TAlignment
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Timer.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRadioButton;

namespace hv {


enum TStatusPanelBevel : uint8_t { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle : uint8_t { psText, psOwnerDraw };

struct TStatusPanel {
  Integer Width = 50;
  String Text;
  TStatusPanelBevel Bevel = pbLowered;
  TAlignment Alignment = taLeftJustify;
  TStatusPanelStyle Style = psText;
};

class TvrStatusBar;
using TDrawPanelEvent =
    std::function<void(TvrStatusBar* Sender, QPainter& ACanvas, Integer APanelIndex, const QRect& ARect)>;
using TStatusBarEvent = std::function<void(TvrStatusBar* Sender)>;

// The status bar. A hint set through SetAutoHintText shows for AutoHintInterval milliseconds,
// then AutoHintDef returns; hints that follow while the timer runs do not restart it. With
// AutoHint on, the status tips of the window's actions and controls arrive as hints.
class TvrStatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit TvrStatusBar(QWidget* AParent = nullptr);
  ~TvrStatusBar() override;

  // Runs once the window has set the bar's properties: makes the hint timer (taking
  // AutoHintInterval now; later changes do not reach it) and shows AutoHintDef.
  void Loaded();

  // --- Panels ---
  Integer PanelCount() const { return Integer(FPanels.size()); }
  TStatusPanel& Panels(Integer AIndex) { return FPanels.at(size_t(AIndex)); }
  const TStatusPanel& Panels(Integer AIndex) const { return FPanels.at(size_t(AIndex)); }
  TStatusPanel& AddPanel(Integer AWidth, const String& AText = String());
  void DeletePanel(Integer AIndex);
  void ClearPanels();
  // Sets a panel's text and repaints it; nothing for an index without a panel.
  void SetPanelText(Integer AIndex, const String& AText);
  // A panel's rectangle in the bar; the last panel reaches the right edge. Empty out of range.
  QRect GetPanelRect(Integer APanelIndex) const;
  void ForceUpdatePanel(Integer APanelIndex);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool AValue);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& AValue);
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer AValue);

  // --- Automatic hint ---
  const String& AutoHintNew() const { return FAutoHintNew; }
  const String& AutoHintDef() const { return FAutoHintDef; }
  void SetAutoHintDef(const String& AValue) { FAutoHintDef = AValue; }
  Integer AutoHintInterval() const { return FAutoHintInterval; }
  void SetAutoHintInterval(Integer AValue) { FAutoHintInterval = AValue; }
  Integer AutoHintPanelIndex() const { return FAutoHintPanelIndex; }
  void SetAutoHintPanelIndex(Integer AValue);
  bool AutoHintPanelSizeMax() const { return FAutoHintPanelSizeMax; }
  void SetAutoHintPanelSizeMax(bool AValue);
  // Status tips of the bar's window (menus, actions, controls) become hints.
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool AValue);
  // The hint timer; nullptr before Loaded.
  const TTimer* HintTimer() const { return FTimer.get(); }

  virtual void SetAutoHintText(const String& AHintStr);

  // Prints the bar at the printer's current position, only the panels whose flag is set, and
  // moves the position below it; starts a new page when the rest of the page is too low. Raises
  // EvrValuesMisMatchError (nothing printed) when the flag count differs from the panel count.
  void PrintStatusBarInDoc(const std::vector<bool>& APrintPanels);

  // Paints the bar onto any painter, at its size, the origin at its top left.
  void PaintTo(QPainter& APainter);

  TDrawPanelEvent OnDrawPanel;
  // When assigned, a hint goes to this handler (AutoHintNew holds it) instead of a panel.
  TStatusBarEvent OnHint;
  TStatusBarEvent OnResize;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  virtual void ShowAutoHintNow(const String& AText);
  void FitHintPanel();
  void FollowWindow();

  std::unique_ptr<TTimer> FTimer;
  String FAutoHintOld;
  String FAutoHintCur;
  String FAutoHintNew;
  String FAutoHintDef;
  Integer FAutoHintInterval = 3750;
  Integer FAutoHintPanelIndex = -1;
  bool FAutoHintPanelSizeMax = false;
  bool FAutoHint = false;
  std::vector<TStatusPanel> FPanels;
  bool FSimplePanel = false;
  String FSimpleText;
  Integer FBorderWidth = 0;
  QPointer<QWidget> FWatchedWindow;
};

// A panel whose painting OnPaint takes over when assigned. With a caption it is at least large
// enough to show the caption whole on one line.
class TvrPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TvrPanel(QWidget* AParent = nullptr);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& AValue);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  // The painter OnPaint draws with; valid only while OnPaint runs.
  QPainter* Canvas() const { return FCanvas; }

  std::function<void(TvrPanel* Sender)> OnPaint;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  String FCaption;
  TAlignment FAlignment = taCenter;
  QPainter* FCanvas = nullptr;
};

// Marks the image lists that the resolution rescale works on.
class TvrImageList : public TImageList {
  Q_OBJECT

 public:
  using TImageList::TImageList;
};

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// A button that is a push button, a check box, a radio button or a push-like toggle, chosen by
// IsButton, IsCheck and IsRadio (button with check or radio: a push-like toggle; none: a button).
class TvrButtonControl : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TvrButtonControl(QWidget* AParent = nullptr);

  bool IsButton() const { return FIsButton; }
  void SetIsButton(bool AValue);
  bool IsCheck() const { return FIsCheck; }
  void SetIsCheck(bool AValue);
  bool IsRadio() const { return FIsRadio; }
  void SetIsRadio(bool AValue);
  // Centre is taken as right-justified (the caption right of the mark).
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool AValue) { FAllowGrayed = AValue; }
  TCheckBoxState State() const { return FState; }
  TCheckBoxState StateOld() const { return FStateOld; }
  void SetState(TCheckBoxState AValue);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool AValue);
  // Sets Checked without OnStateChange (the click still runs).
  void SetChecked_NoEvents(bool AChecked);
  // A bitmap of 16, 24 or 32 pixels square has its fuchsia pixels made transparent.
  const QImage& Glyph() const { return FGlyph; }
  void SetGlyph(const QImage& AValue);
  void UpdateGlyph();
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // The caption with "&" marking the accelerator.
  String Caption() const;
  void SetCaption(const String& AValue);

  std::function<void(TvrButtonControl* Sender)> OnClick;
  std::function<void(TvrButtonControl* Sender)> OnStateChange;
  std::function<void(TvrButtonControl* Sender)> OnDblClick;
  // While true, changes of State do not run OnClick.
  bool ClicksDisabled = false;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  enum class TKind { Button, Check, Radio, PushCheck, PushRadio };
  TKind Kind() const;
  void Toggle();
  void AdjustSize();
  void Clicked();

  TAlignment FAlignment = taRightJustify;
  QImage FGlyph;
  bool FAllowGrayed = false;
  bool FIsButton = false;
  bool FIsCheck = true;
  bool FIsRadio = false;
  TCheckBoxState FState = cbUnchecked;
  TCheckBoxState FStateOld = cbUnchecked;
  bool FDisableStateChangeEvent = false;
  bool FAutoSize = false;
};

class TvrCheckBox : public TvrButtonControl {
  Q_OBJECT

 public:
  explicit TvrCheckBox(QWidget* AParent = nullptr) : TvrButtonControl(AParent) {}
};

// A group of radio buttons in columns. ItemsIDs gives each item an identifier for the translation
// files (an item without one is keyed by its index).
class TvrRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TvrRadioGroup(QWidget* AParent = nullptr);

  Integer ItemCount() const { return Integer(FItems.size()); }
  String Item(Integer AIndex) const;
  void SetItem(Integer AIndex, const String& AText);
  void SetItems(const std::vector<String>& AItems);
  Integer ItemIndex() const;
  void SetItemIndex(Integer AIndex);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer AValue);
  const TStringList& ItemsIDs() const { return FItemsIDs; }
  // Copies the lines.
  void SetItemsIDs(const TStrings& AValue) { FItemsIDs.Assign(AValue); }

  std::function<void(TvrRadioGroup* Sender)> OnClick;

 private:
  void Arrange();
  std::vector<QRadioButton*> FItems;
  Integer FColumns = 1;
  TStringList FItemsIDs;
};

// A tab set: takes the focus by default and reports every change of the tab index.
class TvrTabset : public TTabControl {
  Q_OBJECT

 public:
  explicit TvrTabset(QWidget* AParent = nullptr);

  Integer TabCount() const { return count(); }
  String Tab(Integer AIndex) const;
  void SetTab(Integer AIndex, const String& AText);

  std::function<void(TvrTabset* Sender)> OnAfterChange;

 protected:
  void mousePressEvent(QMouseEvent* AEvent) override;
};

}  // namespace hv
