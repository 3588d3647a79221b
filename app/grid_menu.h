// The pop-up menu that every data grid offers on a right click ("操作": first, previous, next,
// last row, and one width for every column), and the grid user events that carry out its items.
//
// A grid window attaches it with attach_grid_menu(dw, variant): the variant says which items a
// right click disables. Variants A and B serve grids with all five user events; variant C serves
// the fixed week grids, which declare ue_setcol only.
#pragma once

#include "runtime/ui/menu.h"

namespace orv {

class DataWindow;

enum class GridMenuVariant { A, B, C };

// The menu class: one entry "操作" (m_7) whose items ask the grid `anyobject` to run a user event.
class datawindow_set : public Menu {
public:
    datawindow_set();

    DataWindow* anyobject = nullptr;  // the grid the pop-up acts on; not owned
    MenuItem* m_7 = nullptr;  // "操作"
    MenuItem* m_5 = nullptr;  // "首纪录"  ue_first
    MenuItem* m_1 = nullptr;  // "上一条"  ue_prior
    MenuItem* m_2 = nullptr;  // "下一条"  ue_next
    MenuItem* m_4 = nullptr;  // "末纪录"  ue_end
    MenuItem* m_3 = nullptr;  // "设置列宽" ue_setcol

    // Disables the items that a right click on `row` (0: no row) of a grid of `rowcount` rows
    // rules out in the variant.
    void apply_rules(GridMenuVariant variant, int row, int rowcount);
};

// The right-button handler: builds a new menu for the grid, disables items by the variant, and
// pops it up at the pointer (measured in the frame w_main) until it closes.
void grid_rbuttondown(DataWindow& dw, GridMenuVariant variant, int row);

// Declares the grid's user events: ue_first, ue_prior, ue_next, ue_end and ue_setcol, or
// ue_setcol only.
void define_grid_events(DataWindow& dw, bool navigation);

// Both of the above: the user events of the variant and the right-button handler.
void attach_grid_menu(DataWindow& dw, GridMenuVariant variant);

// ue_setcol: asks one width in w_defination and gives it to every column (layout units). Closing
// the dialog through its close box changes nothing.
void set_all_column_widths(DataWindow& dw);

}  // namespace orv
