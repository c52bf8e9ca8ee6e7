#pragma once
// Helpers shared by the grid's source files; not for other units.

#include "gui/controls/CvrStringGrid.h"

#include <vector>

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

// A cell's text keeps this far from its cell's left and right edges, and from its top and bottom.
constexpr int kCellTextInsetX = 2;
constexpr int kCellTextInsetY = 1;
// A column sized to its widest text is this much wider: the text's insets and some air.
constexpr int kColumnTextAllowance = 8;
// The width a cell's text is laid out in.
constexpr int CellTextWidth(int AColWidth) { return AColWidth - 2 * kCellTextInsetX; }
// A row sized to its text is this much taller: the text's insets and room for grid lines
// ALineWidth wide above and below.
constexpr Integer RowTextAllowance(Integer ALineWidth) { return 2 * ALineWidth + 2 * kCellTextInsetY; }

// The room AFree pixels wide shared out by weight (a column that shares no room has weight 0):
// each part rounded, and the last part trimmed when the rounding gave out more than the room.
std::vector<Integer> ShareOutRoom(Integer AFree, const std::vector<Integer>& AWeights);

// Qt text of a String.
inline QString ToQStr(const String& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

}  // namespace hv
