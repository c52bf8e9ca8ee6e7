#pragma once
// What a dialog may ask of the main window. Dialogs reach the main window only through this
// interface, never through its header; the main window implements it and tests fake it.

#include "app/LCvrProgramOptions.h"
#include "app/frame_ancestor.h"

namespace hv {

class IFrontServices : public IProgramDependents {
 public:
  // Scans the project's data folder again and refills the View menus.
  virtual void UpdateScanForProjectFiles() = 0;
  // Rebuilds the Reopen menu from the recent-projects list.
  virtual void UpdateReopenProjects() = 0;
  // The open time-sheet pages in tab order.
  virtual TvrDynFrameAncestorArray ExtractAllOpenSheetFramesArr() const = 0;
};

}  // namespace hv
