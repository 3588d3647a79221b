// Printing any grid as a plain table: the grid `w_print` holds, and the function that rebuilds a
// grid from a SELECT statement and prints it.
#pragma once

#include <QString>
#include <memory>

#include "output/print_panel.h"
#include "runtime/ui/window.h"

namespace orv {

class DataWindow;

// Rebuilds `dw_new` as a plain table of the columns `ls_sqlselect` selects, gives every column
// that `dw_old` has under the same name (wherever it stands) its width and heading, copies the
// rows of `dw_old` into it cell by cell (by column position, as many columns as both grids have)
// and prints it with the settings kept for `dw_new`. When the statement gives no table, `dw_old` is printed as it is and
// `dw_new` is left alone. 1 when `dw_new` was printed, 0 when `dw_old` was, -1 when the printing
// itself failed (no page, or the printer could not be started). Shows no message.
int print_datawindow(const QString& ls_sqlselect, DataWindow& dw_old, DataWindow& dw_new);

// A window holding one grid (dw_1, with no definition until its opener gives it one) and the print
// panel's controls twice over it: a column inside the window and a second one beyond its right
// edge, which share the list of preview zooms and the print state. It has no print button: the
// settings stay on the grid, and whatever prints the grid (print(), print_grid, print_datawindow)
// prints with them. "打印参数" takes the dialog's choice at once, since no "打印" follows in the
// window: "全部" every page, "页码范围" the typed pages, "当前页" the current row's page, and the
// copies.
class w_print : public Window {
public:
    w_print();
    ~w_print() override;

    // Prints the grid with the settings made in the window. 1 when printed; -1 when not, which is
    // said under "警告" with the reason.
    int print();

    DataWindow* dw_1 = nullptr;
    std::unique_ptr<PrintSurface> surface;
    PrintState state;
    std::unique_ptr<PanelColumn> first, second;

    QString term;
    int ii_pagecount = 0;
    bool ib_printed = false;

protected:
    void on_create() override;
};

}  // namespace orv
