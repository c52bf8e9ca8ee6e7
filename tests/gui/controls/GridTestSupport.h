#pragma once
// Small helpers for the string grid tests.

#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <initializer_list>
#include <vector>

namespace hv::test {

// A grid with the given column NameIDs (and captions equal to them in row 0) and `dataRows` data
// rows; cell (c, r) of a data row holds "<id><r>".
inline void SetUpGrid(TvrStringGrid& g, std::initializer_list<const char16_t*> ids, int dataRows,
                      int fixedRows = 1) {
  g.SetColCount(int(ids.size()));
  g.SetFixedCols(0);
  g.SetRowCount(fixedRows + dataRows);
  g.SetFixedRows(fixedRows);
  int c = 0;
  for (const char16_t* id : ids) {
    g.VRX_Columns().GetItem(c)->SetNameID(id);
    g.VRX_Columns().GetItem(c)->ColCaption = id;
    if (fixedRows > 0) g.SetCells(c, 0, id);
    for (int r = fixedRows; r < g.RowCount(); ++r) g.SetCells(c, r, String(id) + IntToStr(r));
    ++c;
  }
}

inline std::vector<String> RowTexts(const TvrStringGrid& g, int row) {
  std::vector<String> out;
  for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.Cells(c, row));
  return out;
}

inline void PressKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
}

// Counts the grid's disables and immediate repaints.
class TCountingGrid : public TvrStringGrid {
 public:
  int Disables = 0;
  int Repaints = 0;
  void UpdateNow() override {
    ++Repaints;
    TvrStringGrid::UpdateNow();
  }

 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::EnabledChange && !isEnabled()) ++Disables;
    TvrStringGrid::changeEvent(e);
  }
};

}  // namespace hv::test
