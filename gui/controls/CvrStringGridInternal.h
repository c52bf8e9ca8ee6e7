#pragma once
// Helpers shared by the grid's source files; not for other units.

#include "gui/controls/CvrStringGrid.h"

namespace hv {

// The grid's redraw bracket for one scope, closed also when the scope is left by an exception.
class TDoSpecBracket {
 public:
  explicit TDoSpecBracket(TvrStringGrid& AGrid) : FGrid(AGrid) { FGrid.VRX_InitDoSpec(); }
  ~TDoSpecBracket() { FGrid.VRX_FinitDoSpec(); }
  TDoSpecBracket(const TDoSpecBracket&) = delete;
  TDoSpecBracket& operator=(const TDoSpecBracket&) = delete;

 private:
  TvrStringGrid& FGrid;
};

// Qt text of a String.
inline QString ToQStr(const String& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

}  // namespace hv
