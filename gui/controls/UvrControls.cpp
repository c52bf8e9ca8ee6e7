/*
 * Implements the framework's status bar, panel, button control, radio group and tab set. A hint
 * passed to the status bar's SetAutoHintText moves from the current hint to the old one.
 * ShowAutoHintNow then sends it to OnHint, the simple text or the hint panel, and the timer made
 * in Loaded brings the default hint back. A status tip from the watched window enters through
 * eventFilter. Printing builds a hidden copy of the bar and paints it through PaintTo, scaled from
 * screen pixels to printer dots. In the button control, the kind comes from three flags, SetState
 * runs OnClick and then OnStateChange, and Qt's clicked signal goes through Clicked to Toggle.
 */
#include "gui/controls/UvrControls.h"

#include "base/UvrSysExceptions.h"
#include "gui/controls/UvrGraphics.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStatusTipEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

#include <algorithm>

namespace hv {

// ---------------------------------------------------------------------------------------------
// TvrStatusBar

TvrStatusBar::TvrStatusBar(QWidget* AParent) : QWidget(AParent) {
  // The height is fixed at the size hint; only the width follows the layout.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TvrStatusBar::~TvrStatusBar() {
  // FWatchedWindow is a QPointer, so a window already destroyed is null here and skipped.
  if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
}

// One line of text plus 6 pixels and both borders; the width of 200 is only a hint.
QSize TvrStatusBar::sizeHint() const { return QSize(200, fontMetrics().height() + 6 + 2 * FBorderWidth); }

void TvrStatusBar::Loaded() {
  // The timer is made once, and the interval is read only here. A later call just shows the
  // default hint again.
  if (!FTimer) {
    FTimer = std::make_unique<TTimer>();
    FTimer->SetInterval(FAutoHintInterval);
    // The default returns as setting it would: the hint that was shown no longer counts as shown.
    FTimer->OnTimer = [this](TTimer*) {
      // Disabled on its first tick, so the timer fires once per hint that starts it.
      FTimer->SetEnabled(false);
      FAutoHintOld = FAutoHintCur;
      FAutoHintCur.clear();
      ShowAutoHintNow(FAutoHintDef);
    };
  }
  // Before Loaded there is no timer, so a hint shown then stays until another replaces it.
  ShowAutoHintNow(FAutoHintDef);
}

TStatusPanel& TvrStatusBar::AddPanel(Integer AWidth, const String& AText) {
  FPanels.push_back(TStatusPanel{AWidth, AText});
  // The hint panel is refitted before repainting, so it gives up the width the new panel takes.
  // The returned reference lasts only until the next panel is added or deleted.
  FitHintPanel();
  update();
  return FPanels.back();
}

void TvrStatusBar::DeletePanel(Integer AIndex) {
  if (AIndex < 0 || AIndex >= PanelCount()) return;
  FPanels.erase(FPanels.begin() + AIndex);
  FitHintPanel();
  update();
}

void TvrStatusBar::ClearPanels() {
  FPanels.clear();
  update();
}

void TvrStatusBar::SetPanelText(Integer AIndex, const String& AText) {
  // An index out of range or unchanged text leaves the bar as it is, with no repaint.
  if (AIndex < 0 || AIndex >= PanelCount() || FPanels[size_t(AIndex)].Text == AText) return;
  FPanels[size_t(AIndex)].Text = AText;
  ForceUpdatePanel(AIndex);
}

QRect TvrStatusBar::GetPanelRect(Integer APanelIndex) const {
  if (APanelIndex < 0 || APanelIndex >= PanelCount()) return {};
  int left = FBorderWidth;
  for (Integer i = 0; i < APanelIndex; ++i) left += FPanels[size_t(i)].Width;
  // The last panel ignores its own width and runs to the right border. Example: border 2, widths
  // 50, 80 and 60, bar width 300 give x ranges 2–52, 52–132 and 132–298.
  const int right = APanelIndex == PanelCount() - 1 ? width() - FBorderWidth
                                                    : left + FPanels[size_t(APanelIndex)].Width;
  return QRect(left, FBorderWidth, std::max(0, right - left), std::max(0, height() - 2 * FBorderWidth));
}

void TvrStatusBar::ForceUpdatePanel(Integer APanelIndex) {
  const QRect r = GetPanelRect(APanelIndex);
  // An empty rectangle, out of range or with no size, causes no repaint.
  if (!r.isEmpty()) update(r);
}

void TvrStatusBar::SetSimplePanel(bool AValue) {
  if (FSimplePanel == AValue) return;
  FSimplePanel = AValue;
  update();
}

void TvrStatusBar::SetSimpleText(const String& AValue) {
  if (FSimpleText == AValue) return;
  FSimpleText = AValue;
  update();
}

void TvrStatusBar::SetBorderWidth(Integer AValue) {
  // A negative width is taken as 0.
  FBorderWidth = std::max(0, AValue);
  FitHintPanel();
  updateGeometry();
  update();
}

void TvrStatusBar::SetAutoHintPanelIndex(Integer AValue) {
  FAutoHintPanelIndex = AValue;
  FitHintPanel();
}

void TvrStatusBar::SetAutoHintPanelSizeMax(bool AValue) {
  FAutoHintPanelSizeMax = AValue;
  FitHintPanel();
}

void TvrStatusBar::SetAutoHint(bool AValue) {
  FAutoHint = AValue;
  FollowWindow();
}

void TvrStatusBar::ShowAutoHintNow(const String& AText) {
  FAutoHintNew = AText;
  // An assigned OnHint takes over the display entirely; no panel or simple text is changed.
  if (OnHint) {
    OnHint(this);
    return;
  }
  // In simple mode, or with no panels, the hint becomes the simple text. Otherwise it goes to the
  // hint panel; with the index left at -1, SetPanelText ignores it and no panel shows it.
  if (FSimplePanel || FPanels.empty())
    SetSimpleText(AText);
  else
    SetPanelText(FAutoHintPanelIndex, AText);
}

void TvrStatusBar::SetAutoHintText(const String& AHintStr) {
  auto startTimer = [this] {
    if (FTimer) FTimer->SetEnabled(true);  // a running timer keeps its start
  };
  // The default hint stops the timer, since nothing is left to return from.
  if (AHintStr == FAutoHintDef) {
    if (FTimer) FTimer->SetEnabled(false);
    FAutoHintOld = FAutoHintCur;
    FAutoHintCur.clear();
    ShowAutoHintNow(AHintStr);
  } else if (AHintStr.empty()) {
    // An empty hint while the default already shows is ignored. Otherwise the empty text shows,
    // and the default returns when the timer fires.
    if (FAutoHintNew == FAutoHintDef) return;
    FAutoHintOld = FAutoHintCur;
    FAutoHintCur.clear();
    ShowAutoHintNow(AHintStr);
    startTimer();
  } else {
    // Example: with the default interval, "Open" at 0 ms and "Save" at 1000 ms both show. The
    // timer started by "Open" keeps running, so the default returns at about 3750 ms.
    if (AHintStr == FAutoHintCur) return;
    FAutoHintOld = FAutoHintCur;
    FAutoHintCur = AHintStr;
    ShowAutoHintNow(AHintStr);
    startTimer();
  }
}

void TvrStatusBar::FitHintPanel() {
  // The hint panel is resized only when size-max is on and its index names a panel.
  if (!FAutoHintPanelSizeMax || FAutoHintPanelIndex < 0 || FAutoHintPanelIndex >= PanelCount()) return;
  int others = 0;
  for (Integer i = 0; i < PanelCount(); ++i)
    if (i != FAutoHintPanelIndex) others += FPanels[size_t(i)].Width;
  // The hint panel takes what the others leave. Example: bar 400, border 2, other panels 50 and 80
  // give 400 - 4 - 130 = 266.
  FPanels[size_t(FAutoHintPanelIndex)].Width = std::max(0, width() - 2 * FBorderWidth - others);
}

void TvrStatusBar::PaintTo(QPainter& APainter) {
  const TvrPainterSave keep(APainter);
  APainter.setFont(font());
  // The whole bar is filled first, so space left of the panels or beyond the simple text is plain
  // window colour.
  APainter.fillRect(QRect(0, 0, width(), height()), palette().window());
  APainter.setPen(palette().color(QPalette::WindowText));
  if (FSimplePanel || FPanels.empty()) {
    // Simple text sits 2 pixels inside the border at each side, on one line.
    const QRect r = rect().adjusted(FBorderWidth + 2, FBorderWidth, -FBorderWidth - 2, -FBorderWidth);
    APainter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQ(FSimpleText));
  } else {
    for (Integer i = 0; i < PanelCount(); ++i) {
      const TStatusPanel& panel = FPanels[size_t(i)];
      const QRect r = GetPanelRect(i);
      if (r.isEmpty()) continue;
      // Lowered and raised bevels are a one-pixel shaded frame; the text and owner drawing go
      // inside it.
      if (panel.Bevel != pbNone) qDrawShadePanel(&APainter, r, palette(), panel.Bevel == pbLowered, 1);
      const QRect inner = r.adjusted(1, 1, -1, -1);
      const TvrPainterSave keepPanel(APainter);
      // Clipped to the inside of the bevel, so neither long text nor an owner-draw handler paints
      // over a neighbour.
      APainter.setClipRect(inner);
      // Owner drawing needs both the style and a handler; an owner-draw panel without OnDrawPanel
      // shows its text.
      if (panel.Style == psOwnerDraw && OnDrawPanel)
        OnDrawPanel(this, APainter, i, inner);
      else
        APainter.drawText(inner.adjusted(2, 0, -2, 0),
                          Alignment_ToQt(panel.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                          ToQ(panel.Text));
    }
  }
}

void TvrStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(p);
}

void TvrStatusBar::resizeEvent(QResizeEvent* AEvent) {
  // The base handler runs first so width() is already the new width when the hint panel is
  // refitted.
  QWidget::resizeEvent(AEvent);
  FitHintPanel();
  if (OnResize) OnResize(this);
}

void TvrStatusBar::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  // A new parent can mean a new top-level window, so the event filter has to move with it.
  if (AEvent->type() == QEvent::ParentChange) FollowWindow();
}

void TvrStatusBar::FollowWindow() {
  QWidget* target = FAutoHint ? window() : nullptr;
  // A bar with no parent is its own window, and it watches nothing.
  if (target == this) target = nullptr;
  if (target == FWatchedWindow) return;
  if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
  FWatchedWindow = target;
  if (target) target->installEventFilter(this);
}

bool TvrStatusBar::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // Status tips that reach the watched window become hints. Returning true keeps the window's own
  // handling of the event from running.
  if (AWatched == FWatchedWindow && AEvent->type() == QEvent::StatusTip) {
    SetAutoHintText(FromQ(static_cast<QStatusTipEvent*>(AEvent)->tip()));
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TvrStatusBar::PrintStatusBarInDoc(const std::vector<bool>& APrintPanels) {
  // The check comes before anything is built or printed, so a mismatch leaves the page and the pen
  // as they were.
  if (APrintPanels.size() != FPanels.size()) throw EvrValuesMisMatchError(String());

  // A copy that is never shown: the panels to print, flat.
  // Its font keeps the bar's size in screen pixels, which the mapping below turns into dots.
  TvrStatusBar copy;
  copy.setObjectName(objectName() + QStringLiteral("__TEMPCOPY____PRINTING__"));
  copy.setFont(Printer_MappedFont(font(), *this));
  copy.setPalette(palette());
  copy.OnDrawPanel = OnDrawPanel;
  // Only the flagged panels are copied; the copy keeps the bar's border, palette and owner-draw
  // handler.
  copy.FBorderWidth = FBorderWidth;
  // The copy is never in simple mode and has no simple text: a bar that shows a hint across its
  // whole width still prints its panels, and with no panel flagged it prints empty.
  for (size_t i = 0; i < FPanels.size(); ++i)
    if (APrintPanels[i]) {
      copy.FPanels.push_back(FPanels[i]);
      // Printed panels have no bevel frame.
      copy.FPanels.back().Bevel = pbNone;
    }

  TPrinter& prn = Printer();
  TPrinterCanvas& canvas = prn.Canvas();
  // The printer's font comes back also when a panel's drawing handler raises.
  struct TFontRestore {
    TPrinterCanvas& Canvas;
    std::unique_ptr<QFont> Saved;
    ~TFontRestore() { Font_RestoreSaved(Canvas, Saved); }
  } fontRestore{canvas, Font_SaveAndAssign(canvas, font())};
  const QPoint prnDpi = prn.Dpi();
  const int dpiX = logicalDpiX();
  const int dpiY = logicalDpiY();
  // Panels wider together than the page print whole, the bar made smaller to fit the page.
  const int pageWidth = MulDiv(prn.PageWidth(), dpiX, prnDpi.x());
  int panelsWidth = 2 * FBorderWidth;
  for (const TStatusPanel& panel : copy.FPanels) panelsWidth += std::max(0, panel.Width);
  // Example: panels of 500 and 400 pixels with no border lay out 900 wide, and fit becomes 768 /
  // 900 ≈ 0.853.
  const int layoutWidth = std::max(pageWidth, panelsWidth);
  const double fit = double(pageWidth) / layoutWidth;
  copy.resize(layoutWidth, height());
  // The position stays in printer dots; the bar's height is measured there too.
  const int barDots = int(MulDiv(height(), prnDpi.y(), dpiY) * fit + 0.5);
  // If the bar does not fit, a new page is started once and the pen set to its top left. A bar too
  // tall even for a fresh page is not printed, and the pen stays at the top of that new page.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const QPoint pos = canvas.PenPos();
    if (prn.PageHeight() - pos.y() >= barDots) {
      QPainter& p = canvas.Painter();
      const TvrPainterSave keep(p);
      // The pen position is in printer dots, so any transform already on the painter is dropped
      // before moving to it.
      p.resetTransform();
      p.translate(pos);
      // Screen pixels become printer dots, shrunk by fit; at 600 and 96 dpi with fit 0.853 each
      // pixel is about 5.33 dots.
      p.scale(fit * prnDpi.x() / dpiX, fit * prnDpi.y() / dpiY);
      copy.PaintTo(p);
      // The pen keeps its x and moves just below the printed bar.
      canvas.MoveTo(pos.x(), pos.y() + barDots);
      break;
    }
    if (attempt == 0) {
      prn.NewPage();
      canvas.MoveTo(0, 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TvrPanel

TvrPanel::TvrPanel(QWidget* AParent) : QWidget(AParent) { setAutoFillBackground(true); }

void TvrPanel::SetCaption(const String& AValue) {
  FCaption = AValue;
  // The minimum size depends on the caption, so layouts are told to ask again.
  updateGeometry();
  update();
}

// The preferred size is the minimum size, the caption with its padding.
QSize TvrPanel::sizeHint() const { return minimumSizeHint(); }

QSize TvrPanel::minimumSizeHint() const {
  if (FCaption.empty()) return QWidget::minimumSizeHint();
  // The caption and a few pixels around it for the strip's border.
  constexpr int kPadding = 4;
  // Example: a caption measuring 60 by 15 gives a minimum of 68 by 23.
  return fontMetrics().size(Qt::TextSingleLine, ToQ(FCaption)) + QSize(2 * kPadding, 2 * kPadding);
}

void TvrPanel::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  update();
}

void TvrPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // When OnPaint is assigned, it replaces the caption drawing completely.
  if (OnPaint) {
    // The painter is gone after this event, also when the handler raises.
    const QScopedValueRollback<QPainter*> canvas(FCanvas, &p);
    OnPaint(this);
    return;
  }
  // TextShowMnemonic draws an "&" in the caption as an underline under the next character, not as
  // the "&" itself.
  p.drawText(rect(), Alignment_ToQt(FAlignment) | Qt::AlignVCenter | Qt::TextShowMnemonic, ToQ(FCaption));
}

// ---------------------------------------------------------------------------------------------
// TvrButtonControl

TvrButtonControl::TvrButtonControl(QWidget* AParent) : QAbstractButton(AParent) {
  // Takes the focus both by the Tab key and by a click.
  setFocusPolicy(Qt::StrongFocus);
  // The style repaints on entering and leaving.
  setAttribute(Qt::WA_Hover);
  // Every click goes through Clicked, which chooses between a plain click and a state toggle.
  connect(this, &QAbstractButton::clicked, this, &TvrButtonControl::Clicked);
}

TvrButtonControl::TKind TvrButtonControl::Kind() const {
  // Check beats radio whether or not IsButton is set. With the default flags (check on, the others
  // off) a new control is a check box.
  if (FIsButton) return FIsCheck ? TKind::PushCheck : FIsRadio ? TKind::PushRadio : TKind::Button;
  if (FIsCheck) return TKind::Check;
  if (FIsRadio) return TKind::Radio;
  return TKind::Button;
}

void TvrButtonControl::SetIsButton(bool AValue) {
  FIsButton = AValue;
  AdjustSize();
  update();
}

void TvrButtonControl::SetIsCheck(bool AValue) {
  FIsCheck = AValue;
  AdjustSize();
  update();
}

void TvrButtonControl::SetIsRadio(bool AValue) {
  FIsRadio = AValue;
  AdjustSize();
  update();
}

void TvrButtonControl::SetAlignment(TAlignment AValue) {
  // Only left and right alignment are kept; centre becomes right.
  FAlignment = AValue == taCenter ? taRightJustify : AValue;
  update();
}

String TvrButtonControl::Caption() const { return FromQ(text()); }

void TvrButtonControl::SetCaption(const String& AValue) {
  setText(ToQ(AValue));
  AdjustSize();
}

void TvrButtonControl::SetState(TCheckBoxState AValue) {
  if (AValue == FState) return;
  // The old state is kept so both handlers below can read it through StateOld.
  FStateOld = FState;
  FState = AValue;
  update();
  const TKind kind = Kind();
  const bool pushToggle = kind == TKind::PushCheck || kind == TKind::PushRadio;
  // Any state change, whether from code or from a click, runs OnClick unless ClicksDisabled is
  // set.
  if (!ClicksDisabled && !(pushToggle && !OnClick) && OnClick) OnClick(this);
  // OnStateChange runs after OnClick.
  if (!FDisableStateChangeEvent && OnStateChange) OnStateChange(this);
}

void TvrButtonControl::SetChecked(bool AValue) {
  // A grayed control is not Checked, so SetChecked(false) leaves it grayed, while SetChecked(true)
  // checks it.
  if (AValue != Checked()) SetState(AValue ? cbChecked : cbUnchecked);
}

void TvrButtonControl::SetChecked_NoEvents(bool AChecked) {
  FDisableStateChangeEvent = true;
  SetChecked(AChecked);
  FDisableStateChangeEvent = false;
}

void TvrButtonControl::Toggle() {
  switch (FState) {
    // With AllowGrayed the cycle is unchecked, grayed, checked; without it, unchecked and checked
    // alternate.
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

// A plain push button only clicks; every other kind toggles its state, which clicks.
void TvrButtonControl::Clicked() {
  if (Kind() == TKind::Button) {
    if (!ClicksDisabled && OnClick) OnClick(this);
    return;
  }
  Toggle();
}

void TvrButtonControl::changeEvent(QEvent* AEvent) {
  QAbstractButton::changeEvent(AEvent);
  // A new font changes the caption's size, so an auto-sized control is resized.
  if (AEvent->type() == QEvent::FontChange) AdjustSize();
}

void TvrButtonControl::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  QAbstractButton::mouseDoubleClickEvent(AEvent);
  if (OnDblClick) OnDblClick(this);
}

void TvrButtonControl::SetGlyph(const QImage& AValue) {
  FGlyph = AValue;
  UpdateGlyph();
}

void TvrButtonControl::UpdateGlyph() {
  QImage img = FGlyph;
  const int w = img.width();
  // Only square images of 16, 24 or 32 pixels are processed; any other glyph is used unchanged.
  if (!img.isNull() && w == img.height() && (w == 16 || w == 24 || w == 32)) {
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x)
        if ((line[x] & RGB_MASK) == 0xFF00FF) line[x] = 0;
    }
  }
  // A null glyph clears the icon but leaves the earlier icon size as it was.
  setIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
  if (!img.isNull()) setIconSize(img.size());
  AdjustSize();
  update();
}

void TvrButtonControl::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AdjustSize();
}

QSize TvrButtonControl::sizeHint() const {
  const QSize caption = fontMetrics().size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text());
  const TKind kind = Kind();
  // Check boxes and radio buttons add 20 pixels for the mark; other kinds add the glyph width and
  // 8. Example: a 60 by 15 caption on a check box gives 80 by 19.
  const int w = kind == TKind::Check || kind == TKind::Radio
                    ? caption.width() + 20
                    : caption.width() + (FGlyph.isNull() ? 0 : FGlyph.width()) + 8;
  return QSize(w, std::max(caption.height(), FGlyph.isNull() ? 0 : FGlyph.height()) + 4);
}

void TvrButtonControl::AdjustSize() {
  // Only auto-sized controls resize. The width follows sizeHint, and the height grows to the text
  // but never shrinks: a control 25 high with 15-pixel text stays 25.
  if (!FAutoSize) return;
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic | Qt::TextExpandTabs, this->text());
  resize(sizeHint().width(), std::max(height(), text.height()));
}

void TvrButtonControl::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.text = text();
  opt.icon = icon();
  opt.iconSize = iconSize();
  if (isDown()) opt.state |= QStyle::State_Sunken;
  // Grayed maps to the style's no-change state, the third state of a check box.
  opt.state |= FState == cbChecked ? QStyle::State_On : FState == cbGrayed ? QStyle::State_NoChange : QStyle::State_Off;
  switch (Kind()) {
    case TKind::Check:
    case TKind::Radio:
      // Left-justified puts the caption left of the mark, mirrored for right-to-left reading.
      if (FAlignment == taLeftJustify)
        opt.direction = layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
      p.drawControl(Kind() == TKind::Check ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, opt);
      break;
    default:
      // Push-like toggles show pressed while checked or grayed.
      if (FState != cbUnchecked && Kind() != TKind::Button) opt.state |= QStyle::State_Sunken;
      p.drawControl(QStyle::CE_PushButton, opt);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// TvrRadioGroup

TvrRadioGroup::TvrRadioGroup(QWidget* AParent) : QGroupBox(AParent) { new QGridLayout(this); }

String TvrRadioGroup::Item(Integer AIndex) const {
  // An index out of range returns an empty string.
  if (AIndex < 0 || AIndex >= ItemCount()) return {};
  return FromQ(FItems[size_t(AIndex)]->text());
}

void TvrRadioGroup::SetItem(Integer AIndex, const String& AText) {
  if (AIndex >= 0 && AIndex < ItemCount()) FItems[size_t(AIndex)]->setText(ToQ(AText));
}

void TvrRadioGroup::SetItems(const std::vector<String>& AItems) {
  // The old buttons are deleted, so no item is checked after new items are set.
  for (QRadioButton* b : FItems) delete b;
  FItems.clear();
  for (const String& text : AItems) {
    auto* b = new QRadioButton(ToQ(text), this);
    // OnClick runs only for a user's click on an item, not for SetItemIndex.
    connect(b, &QRadioButton::clicked, this, [this] {
      if (OnClick) OnClick(this);
    });
    FItems.push_back(b);
  }
  Arrange();
}

Integer TvrRadioGroup::ItemIndex() const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->isChecked()) return Integer(i);
  return -1;
}

void TvrRadioGroup::SetItemIndex(Integer AIndex) {
  for (size_t i = 0; i < FItems.size(); ++i) {
    // Exclusivity is off while setting, so the checked button can be unchecked. An index out of
    // range, such as -1, leaves no item checked.
    FItems[i]->setAutoExclusive(false);
    FItems[i]->setChecked(Integer(i) == AIndex);
    FItems[i]->setAutoExclusive(true);
  }
}

void TvrRadioGroup::SetColumns(Integer AValue) {
  // Fewer than one column is taken as one.
  FColumns = std::max(1, AValue);
  Arrange();
}

// Items run down the columns, each column as full as the first.
void TvrRadioGroup::Arrange() {
  auto* grid = static_cast<QGridLayout*>(layout());
  const int n = int(FItems.size());
  const int rows = (n + FColumns - 1) / FColumns;
  // Example: 7 items in 3 columns give 3 rows, so items 0–2 fill column 0, 3–5 column 1 and 6
  // column 2.
  for (int i = 0; i < n; ++i) grid->addWidget(FItems[size_t(i)], i % std::max(rows, 1), i / std::max(rows, 1));
}

// ---------------------------------------------------------------------------------------------
// TvrTabset

TvrTabset::TvrTabset(QWidget* AParent) : TTabControl(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  // OnAfterChange runs on every change of the tab index, including those made from code.
  connect(this, &TTabControl::TabIndexChanged, this, [this] {
    if (OnAfterChange) OnAfterChange(this);
  });
}

String TvrTabset::Tab(Integer AIndex) const { return FromQ(tabText(AIndex)); }

void TvrTabset::SetTab(Integer AIndex, const String& AText) { setTabText(AIndex, ToQ(AText)); }

void TvrTabset::mousePressEvent(QMouseEvent* AEvent) {
  // The tab set takes the focus before the base class handles the press.
  setFocus(Qt::MouseFocusReason);
  TTabControl::mousePressEvent(AEvent);
}

}  // namespace hv
