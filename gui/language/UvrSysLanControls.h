#pragma once
// Control texts in the translation files, in section "StrsGui____Controls" + section, under the
// control's object name followed by the member: ".Caption" (its caption or text), ".Hint" (its
// hint: tool tip and status tip together), ".Tabs[i]" and ".Columns[i]" for tab, item and column
// texts (i from 0). Loading keeps a text that has no translation.

#include "gui/controls/UvrControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/ui/MenuItem.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace hv {

// A control's hint: what its tool tip shows; setting it sets the status tip too.
String Control_Hint(const QWidget& AControl);
void Control_SetHint(QWidget& AControl, const String& AHint);

class TvrlgLanguageAssistantControls : public TvrlgLanguageAssistant {
 public:
  // ".Hint".
  void Save_Trans_WinControl(const String& ATransID, const String& ASection, const QWidget* AObj);
  void Load_Trans_WinControl(const String& ATransID, const String& ASection, QWidget* AObj);
  // Each page as TabSheet.
  void Save_Trans_PageControl(const String& ATransID, const String& ASection, const QTabWidget* AObj);
  void Load_Trans_PageControl(const String& ATransID, const String& ASection, QTabWidget* AObj);
  // A page of a QTabWidget: ".Caption" is its tab's text.
  void Save_Trans_TabSheet(const String& ATransID, const String& ASection, const QWidget* AObj);
  void Load_Trans_TabSheet(const String& ATransID, const String& ASection, QWidget* AObj);
  // ".Tabs[i]" for each tab.
  void Save_Trans_TabSet(const String& ATransID, const String& ASection, const TvrTabset* AObj);
  void Load_Trans_Tabset(const String& ATransID, const String& ASection, TvrTabset* AObj);
  // The hint only.
  void Save_Trans_TabSet_Lim(const String& T, const String& S, const QWidget* O) { Save_Trans_WinControl(T, S, O); }
  void Load_Trans_TabSet_Lim(const String& T, const String& S, QWidget* O) { Load_Trans_WinControl(T, S, O); }
  void Save_Trans_Combo_Lim(const String& T, const String& S, const QWidget* O) { Save_Trans_WinControl(T, S, O); }
  void Load_Trans_Combo_Lim(const String& T, const String& S, QWidget* O) { Load_Trans_WinControl(T, S, O); }
  void Save_Trans_Edit_Lim(const String& T, const String& S, const QWidget* O) { Save_Trans_WinControl(T, S, O); }
  void Load_Trans_Edit_Lim(const String& T, const String& S, QWidget* O) { Load_Trans_WinControl(T, S, O); }
  void Save_Trans_ListView_Lim(const String& T, const String& S, const QWidget* O) { Save_Trans_WinControl(T, S, O); }
  void Load_Trans_ListView_Lim(const String& T, const String& S, QWidget* O) { Load_Trans_WinControl(T, S, O); }
  void Save_Trans_ListBox_Lim(const String& T, const String& S, const QWidget* O) { Save_Trans_WinControl(T, S, O); }
  void Load_Trans_ListBox_Lim(const String& T, const String& S, QWidget* O) { Load_Trans_WinControl(T, S, O); }
  void Save_Trans_TreeView_Lim(const String& T, const String& S, const QWidget* O) { Save_Trans_WinControl(T, S, O); }
  void Load_Trans_TreeView_Lim(const String& T, const String& S, QWidget* O) { Load_Trans_WinControl(T, S, O); }
  // ".Caption" and ".Hint".
  void Save_Trans_Label(const String& ATransID, const String& ASection, const QLabel* AObj);
  void Load_Trans_Label(const String& ATransID, const String& ASection, QLabel* AObj);
  void Save_Trans_ButtonControl(const String& ATransID, const String& ASection, const QAbstractButton* AObj);
  void Load_Trans_ButtonControl(const String& ATransID, const String& ASection, QAbstractButton* AObj);
  void Save_Trans_Button(const String& T, const String& S, const QAbstractButton* O) { Save_Trans_ButtonControl(T, S, O); }
  void Load_Trans_Button(const String& T, const String& S, QAbstractButton* O) { Load_Trans_ButtonControl(T, S, O); }
  void Save_Trans_RadioButton(const String& T, const String& S, const QAbstractButton* O) {
    Save_Trans_ButtonControl(T, S, O);
  }
  void Load_Trans_RadioButton(const String& T, const String& S, QAbstractButton* O) {
    Load_Trans_ButtonControl(T, S, O);
  }
  void Save_Trans_CheckBox(const String& ATransID, const String& ASection, const QCheckBox* AObj);
  void Load_Trans_CheckBox(const String& ATransID, const String& ASection, QCheckBox* AObj);
  void Save_Trans_CheckBox(const String& T, const String& S, const TvrCheckBox* O) { Save_Trans_ButtonControl(T, S, O); }
  void Load_Trans_CheckBox(const String& T, const String& S, TvrCheckBox* O) { Load_Trans_ButtonControl(T, S, O); }
  // Every menu item, separators included.
  void Save_Trans_MenuItem(const String& ATransID, const String& ASection, const TMenuItem* AObj);
  void Load_Trans_MenuItem(const String& ATransID, const String& ASection, TMenuItem* AObj);
  void Save_Trans_SpeedButton(const String& T, const String& S, const QToolButton* O);
  void Load_Trans_SpeedButton(const String& T, const String& S, QToolButton* O);
  void Save_Trans_ToolButton(const String& T, const String& S, const QToolButton* O) { Save_Trans_SpeedButton(T, S, O); }
  void Load_Trans_ToolButton(const String& T, const String& S, QToolButton* O) { Load_Trans_SpeedButton(T, S, O); }
  void Save_Trans_Panel(const String& ATransID, const String& ASection, const TvrPanel* AObj);
  void Load_Trans_Panel(const String& ATransID, const String& ASection, TvrPanel* AObj);
  void Save_Trans_GroupBox(const String& ATransID, const String& ASection, const QGroupBox* AObj);
  void Load_Trans_GroupBox(const String& ATransID, const String& ASection, QGroupBox* AObj);
  // The window title.
  void Save_Trans_Form(const String& ATransID, const String& ASection, const QWidget* AObj);
  void Load_Trans_Form(const String& ATransID, const String& ASection, QWidget* AObj);
  // Each tool button of the bar as ToolButton.
  void Save_Trans_ToolBar_Buttons(const String& ATransID, const String& ASection, const QToolBar* AObj);
  void Load_Trans_ToolBar_Buttons(const String& ATransID, const String& ASection, QToolBar* AObj);
  // ".Caption", ".Hint" and ".Columns[i]" for each item.
  void Save_Trans_RadioGroup(const String& ATransID, const String& ASection, const TvrRadioGroup* AObj);
  void Load_Trans_RadioGroup(const String& ATransID, const String& ASection, TvrRadioGroup* AObj);
  // ".Hint" and ".Columns[i]" for each column caption.
  void Save_Trans_ListView(const String& ATransID, const String& ASection, const QTreeWidget* AObj);
  void Load_Trans_ListView(const String& ATransID, const String& ASection, QTreeWidget* AObj);
  // A dialog as a whole: its title, its pages, its help heading, and every group box, label and
  // button of its own (the parts inside Qt's widgets carry no names of ours and are skipped).
  void Save_Trans_Dialog(const String& ATransID, const String& ASection, const QWidget* AForm,
                         const QTabWidget* APages, const TvrPanel* AHeading);
  void Load_Trans_Dialog(const String& ATransID, const String& ASection, QWidget* AForm, QTabWidget* APages,
                         TvrPanel* AHeading);
};

}  // namespace hv
