#include "gui/controls/CvrDynamicHelp.h"

#include "gui/controls/CvrMemo.h"
#include "gui/controls/UvrComponents.h"
#include "gui/controls/UvrControls.h"

#include <QApplication>
#include <QVBoxLayout>

namespace hv {

TvrDynamicHelp::TvrDynamicHelp(QWidget* AParent) : QWidget(AParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FHeading = new TvrPanel(this);
  FHeading->setObjectName(QStringLiteral("pnlHelpHeading"));
  // As high as its caption in the window's font, which the window sets after building the pane.
  FHeading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  FHeading->OnPaint = [](TvrPanel* APanel) { Panel_PaintHeading(*APanel, APanel->Caption(), true, true); };
  layout->addWidget(FHeading);
  FMemo = new TvrMemo(this);
  FMemo->setObjectName(QStringLiteral("memHelp"));
  FMemo->setReadOnly(true);
  // The pane explains; tabbing through the dialog passes it by.
  FMemo->setFocusPolicy(Qt::NoFocus);
  // Explanations stand out from the values being edited, as tool tips do.
  QPalette palette = FMemo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
  FMemo->setPalette(palette);
  layout->addWidget(FMemo, 1);
  connect(qApp, &QApplication::focusChanged, this, &TvrDynamicHelp::FocusChanged);
}

TvrDynamicHelp::~TvrDynamicHelp() = default;

QSize TvrDynamicHelp::minimumSizeHint() const {
  // Narrower, the help would show a word or two a line.
  constexpr int kMinimumChars = 20;
  return QWidget::minimumSizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * kMinimumChars, 0));
}

void TvrDynamicHelp::SetHeadingText(const String& AText) {
  FHeading->SetCaption(AText);
  FHeading->update();
}

void TvrDynamicHelp::SetHelpKey(QWidget* AControl, const String& AKey) {
  for (TEntry& e : FEntries)
    if (e.Control == AControl) {
      e.Key = AKey;
      return;
    }
  FEntries.push_back({AControl, AKey});
}

String TvrDynamicHelp::HelpKeyOf(const QWidget* AWidget) const {
  for (const QWidget* w = AWidget; w; w = w->isWindow() ? nullptr : w->parentWidget())
    for (const TEntry& e : FEntries)
      if (e.Control == w) return e.Key;
  return {};
}

void TvrDynamicHelp::ShowHelpFor(const QWidget* AWidget) {
  FMemo->SetText(OnHelpText ? OnHelpText(HelpKeyOf(AWidget)) : String());
}

void TvrDynamicHelp::FocusChanged(QWidget* /*AOld*/, QWidget* ANow) {
  // Focus that goes to another window (a message box, the folder dialog) leaves the text as it is.
  if (!ANow || ANow->window() != window()) return;
  ShowHelpFor(ANow);
}

}  // namespace hv
