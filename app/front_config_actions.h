#pragma once
// Which of the main window's actions can act now: a plain function from a snapshot of the
// window's state (the active page, the focused control, the clipboard, the time sheet's grid and
// clock) to each action's enabled, visible and checked state. The window builds the snapshot and
// applies the answer; tests give snapshots directly.

#include "app/front_actions.h"
#include "app/frame_ancestor.h"
#include "platform/ui/Clipboard.h"

#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace hv {

class TFrontFlows;

// What the focused control is: a grid, a text field (also the grid's cell editor) or a memo.
enum class TFocusedControlKind : uint8_t { fckNone, fckGrid, fckEdit, fckMemo };

struct TFrontStateSnapshot {
  // The idle pass leaves Calculate data, Merge entries, Start clock and Stop clock alone: their
  // rules read the whole sheet.
  bool FromOnIdle = false;

  // --- the active page ---
  bool HasActivePage = false;
  TvrlDecendantFrameTypes PageKinds = 0;
  TvrlDFT_ProjectFile_ContentType ContentType = TvrlDFT_ProjectFile_ContentType::ctNone;
  // The page's CanExportFrameContentData (only overview pages are asked).
  bool PageCanExport = false;
  bool ProjectHasPath = false;
  bool PageHasName = false;
  bool AnyFilePageOpen = false;

  // --- the focused control of the main window (none while another window is active) ---
  TFocusedControlKind Focus = TFocusedControlKind::fckNone;
  bool CellEditor = false;  // the text field is the grid's cell editor
  bool HasText = false;
  bool HasSelection = false;
  bool ReadOnly = false;
  bool CanUndo = false;
  bool WordWrap = false;  // the memo wraps its lines
  TClipboardContent Clipboard = TClipboardContent::ccNone;

  // --- the active time sheet's grid at its current row ---
  bool CanInsertRow = false;
  bool CanDeleteRow = false;
  bool CanMoveRowUp = false;
  bool CanMoveRowDown = false;
  bool CanOpenCellEditor = false;
  bool RangeSelect = false;  // range and whole-row selection are on

  // --- the clock (read only when not FromOnIdle) ---
  bool CanStartClockOnRow = false;
  bool CanStopClockOnRow = false;
  Integer RunningRow = -1;     // the last row with a start and no end
  Integer LastActiveRow = -1;  // the last row that is not empty

  bool IsFilePage() const { return (PageKinds & DftSet(dftProjectFile)) != 0; }
  bool IsTimeSheet() const {
    return HasActivePage && IsFilePage() && ContentType == TvrlDFT_ProjectFile_ContentType::ctTimeSheet;
  }
};

// A state left empty is left as it is.
struct TFrontActionState {
  std::optional<bool> Enabled;
  std::optional<bool> Visible;
  std::optional<bool> Checked;
};
using TFrontActionStates = std::array<TFrontActionState, kFrontActionCount>;

TFrontActionStates ConfigActions(const TFrontStateSnapshot& S);

// Start clock and Stop clock by the clock rule: the row rules when either allows; otherwise Start
// unless the running row is the last active row.
void ClockRule(const TFrontStateSnapshot& S, bool& AStart, bool& AStop);

// The snapshot of the window's state. AActiveControl is the control edit commands act on (the
// focused widget, or the cell editor while a cell is edited); nullptr while the main window is
// not the active one. The clock's rows are read only when not AFromOnIdle.
TFrontStateSnapshot FrontStateSnapshot_Build(const TFrontFlows& AFlows, QWidget* AActiveControl,
                                             bool AFromOnIdle);
// The control edit commands act on, from the focused widget: the grid whose cell editor it is
// belongs to the editor; other widgets stand for themselves.
TFocusedControlKind FocusedControl_Classify(QWidget* AControl, bool& ACellEditor);

// Applies the states in this order: the File, Edit, Table and Tools lists (and Data when not
// AFromOnIdle) are detached from their menu items and buttons and disabled; the states are set;
// the tray's clock, save and exit follow Data and File; the lists are given back (Data only when
// not AFromOnIdle) in the order Data, Tools, Table, Edit, File, each client taking its action's
// final state where it differs.
void FrontActions_Apply(TFrontActions& AActions, const TFrontActionStates& AStates, bool AFromOnIdle);

}  // namespace hv
