/*
 * Helpers that act on Qt widgets from outside. They switch and hide tab pages, strip frames, and
 * lay a panel's children out in columns of equal width. They also paint heading and information
 * strips into a TvrPanel, set up tool bar buttons and rescale image lists for the screen
 * resolution. Panel_ArrangeControlsSideBySide builds its own columns through
 * Panel_GetChildControls and ControlsArr_ToColumns when the caller gives none, and
 * Form_ApplyStyleLook walks the widget tree with the same child lookup. Both strip painters draw
 * through the canvas a TvrPanel sets only while its OnPaint runs, so they belong inside that
 * handler.
 */
#include "gui/controls/UvrComponents.h"

#include "base/UvrMath.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrGraphics.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ScreenDpi.h"
#include "platform/ui/TabControl.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace hv {
namespace {

// The width of a system border line around heading and information strips.
constexpr int kBorderWidth = 1;

// Draws the strip inset by kBorderWidth on every side, so the panel's own one-pixel edge stays
// visible around the fill.
void PaintStrip(TvrPanel& APanel, const String& AText, const QBrush& ABackground, const QColor& ATextColor) {
  QPainter* p = APanel.Canvas();
  // Canvas is set only while the panel's OnPaint runs; called at any other time this draws
  // nothing.
  if (!p) return;
  const QRect r = APanel.rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
  const TvrPainterSave keep(*p);
  p->fillRect(r, ABackground);
  p->setPen(ATextColor);
  p->setFont(APanel.font());
  // Only taCenter centres the text; every other alignment, right-justified included, draws it at
  // the left.
  const Qt::Alignment h = APanel.Alignment() == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  // Text wider than the strip is cut at the right with an ellipsis, so it always stays on one
  // line.
  const QString text = p->fontMetrics().elidedText(ToQ(AText), Qt::ElideRight, r.width());
  p->drawText(r, int(h | Qt::AlignVCenter | Qt::TextSingleLine), text);
}

}  // namespace

void TabControl_SetTabIndexEx(TTabControl& ATabControl, Integer ANewIndex, QObject* ASender) {
  ATabControl.SelectTab(ANewIndex, ASender);
}

void PageControl_HideTabs(QTabWidget& APageControl) {
  // The current page is read before the tab bar changes and set back after, so the page shown
  // before hiding is still the one shown.
  const int current = APageControl.currentIndex();
  APageControl.setDocumentMode(true);
  APageControl.tabBar()->hide();
  APageControl.setCurrentIndex(current);
}

void PageControl_SwitchPagesByKeys(QTabWidget& APageControl) {
  // Shortcuts come before the focused control: a time field, a list or a memo would otherwise
  // use the keys to move within itself.
  const std::pair<QKeyCombination, int> keys[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                                  {Qt::CTRL | Qt::Key_PageDown, 1},
                                                  {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                                                  {Qt::CTRL | Qt::Key_PageUp, -1}};
  // Each key gets its own shortcut; the shortcut is a child of the page control and the
  // connection's context is the page control, so the captured reference never outlives it.
  for (const auto& [key, step] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), &APageControl);
    QObject::connect(shortcut, &QShortcut::activated, &APageControl, [&APageControl, step = step] {
      const int count = APageControl.count();
      for (int i = 1; i < count; ++i) {
        // C++ % keeps the sign, so count is added before the second %. Example: 4 pages, current
        // 0, step -1, i 1 gives (-1 % 4 + 4) % 4 = 3, the last page.
        const int page = ((APageControl.currentIndex() + step * i) % count + count) % count;
        // Disabled or hidden pages are skipped; the current page itself is never tried, so with no
        // other usable page nothing changes.
        if (APageControl.isTabEnabled(page) && APageControl.isTabVisible(page)) {
          APageControl.setCurrentIndex(page);
          return;
        }
      }
    });
  }
}

void WinControl_ClearBorders(QWidget& AControl) {
  // Only frames lose their border line; any other widget just has its contents margins zeroed.
  if (auto* frame = qobject_cast<QFrame*>(&AControl)) {
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    frame->setMidLineWidth(0);
  }
  AControl.setContentsMargins(0, 0, 0, 0);
}

// The list converts to the array as it stands, null entries included.
TvrDynControlsArray ControlsArr_FromOpenArray(std::initializer_list<QWidget*> AControls) { return AControls; }

TvrDynControlsArray2D ControlsArr_ToColumns(const TvrDynControlsArray& AControls) {
  TvrDynControlsArray2D columns;
  // Each control becomes a column of its own.
  for (QWidget* c : AControls) columns.push_back({c});
  return columns;
}

TvrDynControlsArray Panel_GetChildControls(const QWidget& APanel, bool AVisibleOnly) {
  TvrDynControlsArray out;
  for (QObject* child : APanel.children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Only direct children that are widgets and not windows of their own count. isHidden is the
    // child's own hidden flag, so a child not hidden itself counts even while the panel is hidden.
    if (w && !w->isWindow() && (!AVisibleOnly || !w->isHidden())) out.push_back(w);
  }
  return out;
}

void Panel_ArrangeControlsSideBySide(QWidget& APanel, Integer AMarginLeft, Integer AMarginRight,
                                     const TvrDynControlsArray2D* AColumns, bool AVisibleOnly, Integer AGap) {
  // Caller's columns are used as given; otherwise each child is its own column.
  const TvrDynControlsArray2D columns =
      AColumns ? *AColumns : ControlsArr_ToColumns(Panel_GetChildControls(APanel, AVisibleOnly));
  const Integer n = Integer(columns.size());
  if (n == 0) return;
  const Integer width = CalcEqualItemSize(APanel.width(), n, AMarginLeft, AMarginRight, AGap);
  for (Integer i = 0; i < n; ++i) {
    // Columns start one pixel in from the left margin. Example: margin 4, width 100, gap 8 put
    // column 0 at x 5 and column 1 at x 113. Only x and width change; y and height stay.
    const Integer left = AMarginLeft + 1 + i * (width + AGap);
    for (QWidget* c : columns[size_t(i)])
      if (c) c->setGeometry(left, c->y(), width, c->height());
  }
}

// Qt draws every widget double-buffered and lets children show their parent's background, so the
// look comes down to the two steps that change something here.
void Form_ApplyStyleLook(QWidget& AForm) {
  // Depth-first walk with an explicit stack. Children are pushed in reverse so that the first
  // child is taken next, and hidden children are visited too.
  std::vector<QWidget*> pending{&AForm};
  while (!pending.empty()) {
    QWidget* w = pending.back();
    pending.pop_back();
    if (qobject_cast<TvrPanel*>(w))
      w->setAutoFillBackground(true);
    else if (qobject_cast<QLabel*>(w))
      w->setAutoFillBackground(false);
    const auto children = Panel_GetChildControls(*w, false);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

bool Style_IsCustomActive() {
  const QStyle* style = QApplication::style();
  if (!style) return false;
  const QString name = style->name();
  // An empty style name, or one equal to "windows" ignoring case, counts as no custom style.
  return !name.isEmpty() && name.compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0;
}

// There is no themed caption element to draw here, so AUseStyle changes nothing: the heading is
// always the gradient of the highlight colours.
void Panel_PaintHeading(TvrPanel& APanel, const String& AText, bool AActive, bool /*AUseStyle*/) {
  const QPalette::ColorGroup group = AActive ? QPalette::Active : QPalette::Inactive;
  const QPalette& pal = APanel.palette();
  QColor start = pal.color(group, QPalette::Highlight);
  QColor text = pal.color(group, QPalette::HighlightedText);
  // An inactive heading drops the inactive highlight read above and uses the active Mid and Light
  // colours instead.
  if (!AActive) {
    start = pal.color(QPalette::Active, QPalette::Mid);
    text = pal.color(QPalette::Active, QPalette::Light);
  }
  // The gradient runs left to right across the panel's width, from the start colour to that colour
  // 60% lighter.
  QLinearGradient gradient(0, 0, APanel.width(), 0);
  gradient.setColorAt(0, start);
  gradient.setColorAt(1, start.lighter(160));
  PaintStrip(APanel, AText, gradient, text);
}

void Panel_PaintInfo(TvrPanel& APanel, const String& AText) {
  const QPalette& pal = APanel.palette();
  // Information strips use the tool tip colours of the panel's palette.
  PaintStrip(APanel, AText, pal.toolTipBase(), pal.color(QPalette::ToolTipText));
}

void ToolBar_SetupButtons(QToolBar& AToolBar, Integer AHeight, bool AList, Integer AButtonWidth,
                          Integer AButtonHeight, const std::vector<QAction*>& ATextButtons, bool AScaleByDPI) {
  const double factor = AScaleByDPI ? Screen_DPIScale() : 1.0;
  // Rounds to whole pixels. Example: a factor of 1.5 turns a button width of 23 into 35 (34.5
  // rounded away from zero).
  const auto scaled = [factor](Integer v) { return int(std::lround(factor * v)); };
  // The bar's own style reaches all its buttons, so it is set first and the plain ones follow.
  std::vector<QToolButton*> textButtons, plainButtons;
  for (QAction* a : AToolBar.actions()) {
    auto* button = qobject_cast<QToolButton*>(AToolBar.widgetForAction(a));
    // Separators, embedded widgets and buttons of hidden actions are left as they are.
    if (!button || !a->isVisible()) continue;
    const bool listed = std::find(ATextButtons.begin(), ATextButtons.end(), a) != ATextButtons.end();
    (listed && button->toolButtonStyle() != Qt::ToolButtonIconOnly ? textButtons : plainButtons).push_back(button);
  }
  const Qt::ToolButtonStyle textStyle = AList ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon;
  // With no text button the whole bar is icon-only; otherwise the bar's style is the text style
  // and the plain buttons are set back to icon-only below.
  AToolBar.setToolButtonStyle(textButtons.empty() ? Qt::ToolButtonIconOnly : textStyle);
  for (QToolButton* button : textButtons) {
    button->setToolButtonStyle(textStyle);
    // Text buttons lose any earlier fixed size so they can grow to their caption.
    button->setMinimumSize(0, 0);
    button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  for (QToolButton* button : plainButtons) {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(scaled(AButtonWidth), scaled(AButtonHeight));
  }
  AToolBar.setFixedHeight(scaled(AHeight));
}

void ImageList_RescaleForDPI(TImageList& AImageList) {
  const Integer dpi = ScreenDpi().PixelsPerInch();
  // At 96 pixels per inch the images are already at their design size.
  if (dpi == 96) return;
  const Integer w = AImageList.Width(), h = AImageList.Height();
  const bool widthOk = w == 2 || w == 16 || w == 18 || w == 20;
  const bool heightOk = h == 2 || h == 16 || h == 18;
  // Only lists of these sizes are rescaled; any other list is left untouched.
  if (!widthOk || !heightOk) return;
  std::vector<QImage> old;
  // The images are copied out first, because the list is emptied or resized before they go back
  // in.
  for (Integer i = 0; i < AImageList.Count(); ++i) old.push_back(AImageList.Image(i));
  const Integer nw = MulDiv(w, dpi, 96), nh = MulDiv(h, dpi, 96);
  // Example: at 144 dpi a 16 by 18 list becomes 24 by 27. When rounding keeps the old size (16 by
  // 18 at 97 dpi), Clear empties the list so the copies replace the originals.
  if (nw == w && nh == h)
    AImageList.Clear();
  else
    AImageList.SetSize(nw, nh);
  for (const QImage& img : old) {
    QImage scaled = Bitmap_CreateFilled(nw, nh, QColor());
    Bitmap_DrawScaledForDPI(img, scaled);
    AImageList.Add(scaled);
  }
}

}  // namespace hv
