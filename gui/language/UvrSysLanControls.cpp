/*
 * Reads and writes the texts of Qt widgets and of the framework's own controls in a translation
 * file. Every text goes under the section "____Controls" followed by ASection, with a key made of
 * the control's object name and a member. Saving writes the control's current text; loading reads
 * with that text as the default and sets whatever comes back. The composite methods build on the
 * simple ones. A label, button, panel, group box or form adds its hint through the WinControl
 * pair. Page controls and tool bars go through their pages and buttons, and the dialog pair walks
 * a whole window.
 */
#include "gui/language/UvrSysLanControls.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/QtText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace hv {
namespace {

// Joined in front of ASection on every call, so ASection "Options" gives "____ControlsOptions".
constexpr const Char* kPrefix = u"____Controls";

// Keys rest on the Qt object name, so an unnamed control gets keys that begin with the member
// alone, such as ".Hint".
String Name(const QObject& AObj) { return FromQ(AObj.objectName()); }
// Builds an indexed key: object "rgMode", member ".Columns[" and index 2 give "rgMode.Columns[2]".
String Indexed(const QObject& AObj, const Char* AMember, Integer AIndex) {
  return Name(AObj) + AMember + IntToStr(AIndex) + u"]";
}

// The tab widget that shows APage, and the page's index there.
QTabWidget* TabWidgetOf(const QWidget& APage, int& AIndex) {
  // A QTabWidget keeps its pages in an internal stacked widget, not directly under itself, so the
  // parents are walked up to the nearest tab widget.
  for (QWidget* w = APage.parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      AIndex = tabs->indexOf(const_cast<QWidget*>(&APage));
      // The search stops at the first tab widget it finds. If APage is not one of its pages (a
      // widget deeper inside a page, for example), indexOf gives -1 and no tab widget is returned.
      return AIndex >= 0 ? tabs : nullptr;
    }
  return nullptr;
}

}  // namespace

String Control_Hint(const QWidget& AControl) { return FromQ(AControl.toolTip()); }

void Control_SetHint(QWidget& AControl, const String& AHint) {
  // The status tip gets the same text, so the status bar and the tool tip agree. Control_Hint
  // reads only the tool tip.
  AControl.setToolTip(ToQ(AHint));
  AControl.setStatusTip(ToQ(AHint));
}

void TvrlgLanguageAssistantControls::Save_Trans_WinControl(const String& ATransID, const String& ASection,
                                                           const QWidget* AObj) {
  if (AObj) SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".Hint", Control_Hint(*AObj));
}

void TvrlgLanguageAssistantControls::Load_Trans_WinControl(const String& ATransID, const String& ASection,
                                                           QWidget* AObj) {
  // The current tool tip is the default, so a missing translation leaves the hint as it was.
  if (AObj)
    Control_SetHint(*AObj, LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".Hint", Control_Hint(*AObj)));
}

void TvrlgLanguageAssistantControls::Save_Trans_PageControl(const String& ATransID, const String& ASection,
                                                            const QTabWidget* AObj) {
  if (!AObj) return;
  for (int i = 0; i < AObj->count(); ++i) Save_Trans_TabSheet(ATransID, ASection, AObj->widget(i));
}

void TvrlgLanguageAssistantControls::Load_Trans_PageControl(const String& ATransID, const String& ASection,
                                                            QTabWidget* AObj) {
  if (!AObj) return;
  for (int i = 0; i < AObj->count(); ++i) Load_Trans_TabSheet(ATransID, ASection, AObj->widget(i));
}

void TvrlgLanguageAssistantControls::Save_Trans_TabSheet(const String& ATransID, const String& ASection,
                                                         const QWidget* AObj) {
  // index stays -1 when AObj is null or is not a page, and then nothing is saved.
  int index = -1;
  const QTabWidget* tabs = AObj ? TabWidgetOf(*AObj, index) : nullptr;
  if (tabs) SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(tabs->tabText(index)));
}

void TvrlgLanguageAssistantControls::Load_Trans_TabSheet(const String& ATransID, const String& ASection,
                                                         QWidget* AObj) {
  int index = -1;
  QTabWidget* tabs = AObj ? TabWidgetOf(*AObj, index) : nullptr;
  // Only a page found in its tab widget has its tab text replaced; otherwise the call does
  // nothing.
  if (tabs)
    tabs->setTabText(index, ToQ(LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption",
                                         FromQ(tabs->tabText(index)))));
}

void TvrlgLanguageAssistantControls::Save_Trans_TabSet(const String& ATransID, const String& ASection,
                                                       const TvrTabset* AObj) {
  if (!AObj) return;
  // Tab texts are keyed by position, so the key follows a tab's index, not its text.
  for (Integer i = 0; i < AObj->TabCount(); ++i)
    SaveText(ATransID, kPrefix + ASection, Indexed(*AObj, u".Tabs[", i), AObj->Tab(i));
}

void TvrlgLanguageAssistantControls::Load_Trans_Tabset(const String& ATransID, const String& ASection,
                                                       TvrTabset* AObj) {
  if (!AObj) return;
  // SetTab is called for every tab, with the tab's present text as the default.
  for (Integer i = 0; i < AObj->TabCount(); ++i)
    AObj->SetTab(i, LoadText(ATransID, kPrefix + ASection, Indexed(*AObj, u".Tabs[", i), AObj->Tab(i)));
}

void TvrlgLanguageAssistantControls::Save_Trans_Label(const String& ATransID, const String& ASection,
                                                      const QLabel* AObj) {
  if (!AObj) return;
  SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->text()));
  // The caption goes first, then the hint under the same object name.
  Save_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Load_Trans_Label(const String& ATransID, const String& ASection, QLabel* AObj) {
  if (!AObj) return;
  AObj->setText(ToQ(LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->text()))));
  Load_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Save_Trans_ButtonControl(const String& ATransID, const String& ASection,
                                                              const QAbstractButton* AObj) {
  if (!AObj) return;
  SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->text()));
  Save_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Load_Trans_ButtonControl(const String& ATransID, const String& ASection,
                                                              QAbstractButton* AObj) {
  if (!AObj) return;
  AObj->setText(ToQ(LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->text()))));
  Load_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Save_Trans_CheckBox(const String& ATransID, const String& ASection,
                                                         const QCheckBox* AObj) {
  // QCheckBox is a QAbstractButton, so a check box is stored exactly like any button, under
  // ".Caption" and ".Hint".
  Save_Trans_ButtonControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Load_Trans_CheckBox(const String& ATransID, const String& ASection,
                                                         QCheckBox* AObj) {
  Load_Trans_ButtonControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Save_Trans_MenuItem(const String& ATransID, const String& ASection,
                                                         const TMenuItem* AObj) {
  if (!AObj) return;
  // These keys use the menu item's own Name(), not a Qt object name.
  SaveText(ATransID, kPrefix + ASection, AObj->Name() + u".Caption", AObj->Caption());
  SaveText(ATransID, kPrefix + ASection, AObj->Name() + u".Hint", AObj->Hint());
}

void TvrlgLanguageAssistantControls::Load_Trans_MenuItem(const String& ATransID, const String& ASection,
                                                         TMenuItem* AObj) {
  if (!AObj) return;
  AObj->SetCaption(LoadText(ATransID, kPrefix + ASection, AObj->Name() + u".Caption", AObj->Caption()));
  AObj->SetHint(LoadText(ATransID, kPrefix + ASection, AObj->Name() + u".Hint", AObj->Hint()));
}

void TvrlgLanguageAssistantControls::Save_Trans_SpeedButton(const String& T, const String& S, const QToolButton* O) {
  Save_Trans_ButtonControl(T, S, O);
}

void TvrlgLanguageAssistantControls::Load_Trans_SpeedButton(const String& T, const String& S, QToolButton* O) {
  Load_Trans_ButtonControl(T, S, O);
}

void TvrlgLanguageAssistantControls::Save_Trans_Panel(const String& ATransID, const String& ASection,
                                                      const TvrPanel* AObj) {
  if (!AObj) return;
  // The panel's caption comes from its own Caption(), not from a Qt text property.
  SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", AObj->Caption());
  Save_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Load_Trans_Panel(const String& ATransID, const String& ASection,
                                                      TvrPanel* AObj) {
  if (!AObj) return;
  AObj->SetCaption(LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", AObj->Caption()));
  Load_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Save_Trans_GroupBox(const String& ATransID, const String& ASection,
                                                         const QGroupBox* AObj) {
  if (!AObj) return;
  SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->title()));
  Save_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Load_Trans_GroupBox(const String& ATransID, const String& ASection,
                                                         QGroupBox* AObj) {
  if (!AObj) return;
  AObj->setTitle(ToQ(LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->title()))));
  Load_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Save_Trans_Form(const String& ATransID, const String& ASection,
                                                     const QWidget* AObj) {
  if (!AObj) return;
  SaveText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->windowTitle()));
  Save_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Load_Trans_Form(const String& ATransID, const String& ASection, QWidget* AObj) {
  if (!AObj) return;
  AObj->setWindowTitle(
      ToQ(LoadText(ATransID, kPrefix + ASection, Name(*AObj) + u".Caption", FromQ(AObj->windowTitle()))));
  Load_Trans_WinControl(ATransID, ASection, AObj);
}

void TvrlgLanguageAssistantControls::Save_Trans_ToolBar_Buttons(const String& ATransID, const String& ASection,
                                                                const QToolBar* AObj) {
  if (!AObj) return;
  // Only actions shown as a QToolButton are handled. A separator, or an action with some other
  // widget or none, fails the cast and is skipped.
  for (QAction* a : AObj->actions())
    if (auto* b = qobject_cast<QToolButton*>(AObj->widgetForAction(a))) Save_Trans_ToolButton(ATransID, ASection, b);
}

void TvrlgLanguageAssistantControls::Load_Trans_ToolBar_Buttons(const String& ATransID, const String& ASection,
                                                                QToolBar* AObj) {
  if (!AObj) return;
  for (QAction* a : AObj->actions())
    if (auto* b = qobject_cast<QToolButton*>(AObj->widgetForAction(a))) Load_Trans_ToolButton(ATransID, ASection, b);
}

void TvrlgLanguageAssistantControls::Save_Trans_RadioGroup(const String& ATransID, const String& ASection,
                                                           const TvrRadioGroup* AObj) {
  if (!AObj) return;
  // The title and hint come first, then the items under ".Columns[i]", which is the same key the
  // loader reads back.
  Save_Trans_GroupBox(ATransID, ASection, AObj);
  for (Integer i = 0; i < AObj->ItemCount(); ++i)
    SaveText(ATransID, kPrefix + ASection, Indexed(*AObj, u".Columns[", i), AObj->Item(i));
}

void TvrlgLanguageAssistantControls::Load_Trans_RadioGroup(const String& ATransID, const String& ASection,
                                                           TvrRadioGroup* AObj) {
  if (!AObj) return;
  // Loaded in the same order as saved: title and hint first, then each item by index with its
  // present text as the default.
  Load_Trans_GroupBox(ATransID, ASection, AObj);
  for (Integer i = 0; i < AObj->ItemCount(); ++i)
    AObj->SetItem(i, LoadText(ATransID, kPrefix + ASection, Indexed(*AObj, u".Columns[", i), AObj->Item(i)));
}

void TvrlgLanguageAssistantControls::Save_Trans_ListView(const String& ATransID, const String& ASection,
                                                         const QTreeWidget* AObj) {
  if (!AObj) return;
  Save_Trans_WinControl(ATransID, ASection, AObj);
  const QTreeWidgetItem* header = AObj->headerItem();
  // The header item is checked before each column, so a tree without one saves only its hint.
  for (int i = 0; header && i < AObj->columnCount(); ++i)
    SaveText(ATransID, kPrefix + ASection, Indexed(*AObj, u".Columns[", i), FromQ(header->text(i)));
}

void TvrlgLanguageAssistantControls::Load_Trans_ListView(const String& ATransID, const String& ASection,
                                                         QTreeWidget* AObj) {
  if (!AObj) return;
  Load_Trans_WinControl(ATransID, ASection, AObj);
  QTreeWidgetItem* header = AObj->headerItem();
  // Each column's current header text is the default for its translation.
  for (int i = 0; header && i < AObj->columnCount(); ++i)
    header->setText(i, ToQ(LoadText(ATransID, kPrefix + ASection, Indexed(*AObj, u".Columns[", i),
                                    FromQ(header->text(i)))));
}

namespace {

// A control counts as the program's own only when it has an object name that does not start with
// "qt_". Unnamed children would produce keys with no name in front.
bool IsOwnControl(const QObject* AObj) {
  return !AObj->objectName().isEmpty() && !AObj->objectName().startsWith(QStringLiteral("qt_"));
}

}  // namespace

void TvrlgLanguageAssistantControls::Save_Trans_Dialog(const String& ATransID, const String& ASection,
                                                       const QWidget* AForm, const QTabWidget* APages,
                                                       const TvrPanel* AHeading) {
  // The form's title, the pages and the heading come first. The named children follow by kind:
  // group boxes, then labels, then every button, which includes check boxes and tool buttons.
  Save_Trans_Form(ATransID, ASection, AForm);
  Save_Trans_PageControl(ATransID, ASection, APages);
  Save_Trans_Panel(ATransID, ASection, AHeading);
  for (const QGroupBox* g : AForm->findChildren<QGroupBox*>())
    if (IsOwnControl(g)) Save_Trans_GroupBox(ATransID, ASection, g);
  for (const QLabel* l : AForm->findChildren<QLabel*>())
    if (IsOwnControl(l)) Save_Trans_Label(ATransID, ASection, l);
  for (const QAbstractButton* b : AForm->findChildren<QAbstractButton*>())
    if (IsOwnControl(b)) Save_Trans_ButtonControl(ATransID, ASection, b);
}

void TvrlgLanguageAssistantControls::Load_Trans_Dialog(const String& ATransID, const String& ASection,
                                                       QWidget* AForm, QTabWidget* APages, TvrPanel* AHeading) {
  Load_Trans_Form(ATransID, ASection, AForm);
  Load_Trans_PageControl(ATransID, ASection, APages);
  Load_Trans_Panel(ATransID, ASection, AHeading);
  for (QGroupBox* g : AForm->findChildren<QGroupBox*>())
    if (IsOwnControl(g)) Load_Trans_GroupBox(ATransID, ASection, g);
  for (QLabel* l : AForm->findChildren<QLabel*>())
    if (IsOwnControl(l)) Load_Trans_Label(ATransID, ASection, l);
  for (QAbstractButton* b : AForm->findChildren<QAbstractButton*>())
    if (IsOwnControl(b)) Load_Trans_ButtonControl(ATransID, ASection, b);
  // After loading, a repaint of the heading is requested so its new caption is shown.
  AHeading->update();
}

}  // namespace hv
