/*
 * Makes the tests' grids from named definitions and fills them one inserted row after another; the
 * caller owns what the two makers return, while fill_week_grid works on a grid it merely borrows.
 */
#include "grids.h"

#include "schema/griddefs.h"
#include "support/testdb.h"

namespace orv::test {

std::unique_ptr<DataWindow> overview_grid(int rows) {
    ensure_app();
    auto dw = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_kechengbiao")));
    for (int r = 1; r <= rows; ++r) {
        const int row = dw->insertrow(0);
        dw->setitem(row, 1, QStringLiteral("班%1").arg(r));
        // Column 1 holds the name, so class 2's week cell 100 lands in column 101 as "2-100".
        for (int k = 1; k <= 100; ++k) dw->setitem(row, k + 1, QStringLiteral("%1-%2").arg(r).arg(k));
    }
    return dw;
}

void fill_week_grid(DataWindow& dw, int periods) {
    for (int p = 1; p <= periods; ++p) {
        const int row = dw.insertrow(0);
        dw.setitem(row, 1, QString::number(p));
        for (int d = 1; d <= 7; ++d) dw.setitem(row, d + 1, QStringLiteral("%1/%2").arg(p).arg(d));
    }
}

std::unique_ptr<DataWindow> week_grid(int periods) {
    ensure_app();
    auto dw = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_single_kechengbiao")));
    fill_week_grid(*dw, periods);
    return dw;
}

}  // namespace orv::test
