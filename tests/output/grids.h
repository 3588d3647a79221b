// Small grids for the print and export tests: the class overview (name, 100 week cells, set,
// row order, grade) and the one-week grid (period label, seven days), filled with values that
// name their own place, so a value in the wrong cell shows at once.
#pragma once

#include <QString>
#include <memory>

#include "runtime/grid/datawindow.h"

namespace orv::test {

// Class overview grid with `rows` classes "班1" …; week cell k of class r holds "r-k".
std::unique_ptr<DataWindow> overview_grid(int rows);
// The one-week grid with `periods` rows; day d of period p holds "p/d".
std::unique_ptr<DataWindow> week_grid(int periods);
// Appends those rows to a one-week grid made elsewhere (a window's).
void fill_week_grid(DataWindow& dw, int periods);

}  // namespace orv::test
