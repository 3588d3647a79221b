#include "library/print_datawindow.h"

#include <algorithm>

#include "runtime/grid/datawindow.h"
#include "runtime/grid/grid_from_sql.h"
#include "runtime/print/print_surface.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/units.h"

namespace orv {

int print_datawindow(const QString& ls_sqlselect, DataWindow& dw_old, DataWindow& dw_new) {
    QString error_str;
    const GridDef generated = syntax_from_sql(sqlca, ls_sqlselect, error_str);
    if (!error_str.isEmpty()) return print_grid(dw_old) == 1 ? 0 : -1;

    dw_new.setdataobject(generated);
    dw_new.setredraw(false);
    // Widths and headings by name, wherever the column stands in either grid: a source column
    // the new grid lacks gives nothing.
    for (int j = 1; j <= dw_old.columncount(); ++j) {
        const QString col_name = dw_old.columnname(j);
        if (generated.column_no(col_name) < 1) continue;
        dw_new.setwidth(col_name, dw_old.width(j));
        dw_new.setheading(col_name, dw_old.heading(j));
    }
    // Values by position, as many columns as both grids have.
    const int columns = std::min(dw_old.columncount(), dw_new.columncount());
    for (int i = 1; i <= dw_old.rowcount(); ++i) {
        const int inser_row = dw_new.insertrow(0);
        for (int j = 1; j <= columns; ++j) dw_new.setitem(inser_row, j, dw_old.getitem(i, j));
    }
    dw_new.setredraw(true);
    return print_grid(dw_new) == 1 ? 1 : -1;
}

// ---------------------------------------------------------------- w_print

w_print::w_print() : Window(WindowKind::Main) {}
w_print::~w_print() = default;

void w_print::on_create() {
    set_title(QStringLiteral("Untitled"));
    set_style({.control_menu = false, .maximize_box = false, .resizable = false});
    resize(1979, 1412);
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), GridDef());
    dw_1->set_geometry(219, 96, 1061, 1120);
    surface = std::make_unique<PrintSurface>(*dw_1);
    first = std::make_unique<PanelColumn>(*this, *surface, state,
                                          PanelColumn::Names{.preview = QStringLiteral("cbx_3"),
                                                             .rulers = QStringLiteral("cbx_4"),
                                                             .font_label = QStringLiteral("st_1"),
                                                             .font_box = QStringLiteral("em_2"),
                                                             .step_down = QStringLiteral("cb_2"),
                                                             .step_up = QStringLiteral("cb_4"),
                                                             .scale_label = QStringLiteral("st_2"),
                                                             .zoom_list = QStringLiteral("ddlb_pre"),
                                                             .landscape = QStringLiteral("cbx_5"),
                                                             .printer = QStringLiteral("cb_5"),
                                                             .options = QStringLiteral("cb_6")});
    first->place(1426, 96);
    // The second column lies beyond the window's right edge, as the window has always had it.
    second = std::make_unique<PanelColumn>(*this, *surface, state, PanelColumn::Names{}, first->zoom_list);
    second->place(2779, 256);
    second->set_label_background(rgb(192, 220, 192));  // pale green
    // No "打印" of its own applies a typed range later: the range is the grid's from the answer on.
    for (PanelColumn* column : {first.get(), second.get()})
        column->options->on(QStringLiteral("clicked"), [this] {
            if (ask_print_options(*this, state, *surface) && state.ii_print_mode == 2)
                surface->set_page_range(state.is_print_range);
        });
    center();
}

int w_print::print() { return print_with(state, *surface, false); }

}  // namespace orv
