/*
 * Builds the right-click menu of a grid and runs its commands. Attaching a grid stores handlers in
 * it; a right click then builds a fresh menu, disables items for the clicked row and pops it up. A
 * chosen item does no work itself but triggers a named user event on the grid, whose handler
 * scrolls or sets the column widths.
 */
#include "app/grid_menu.h"

#include <QCursor>

#include "schema/window_names.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace orv {

datawindow_set::datawindow_set() : Menu(QStringLiteral("datawindow_set")) {
    m_7 = add(QStringLiteral("m_7"), QStringLiteral("操作"));
    struct Entry {
        MenuItem** item;
        const char* name;
        const char* text;
        const char* event;
    };
    // Items are added in this order, which does not follow the numbers in their names.
    const Entry entries[] = {{&m_5, "m_5", "首纪录", grid_event::ue_first},
                             {&m_1, "m_1", "上一条", grid_event::ue_prior},
                             {&m_2, "m_2", "下一条", grid_event::ue_next},
                             {&m_4, "m_4", "末纪录", grid_event::ue_end},
                             {&m_3, "m_3", "设置列宽", grid_event::ue_setcol}};
    for (const Entry& e : entries) {
        MenuItem* item = m_7->add(QString::fromLatin1(e.name), QString::fromUtf8(e.text));
        *e.item = item;
        // Captured by value, because the handler runs after this loop variable is gone.
        const QString event = QString::fromLatin1(e.event);
        item->on_clicked([this, event] {
            if (anyobject) anyobject->triggerevent(event);
        });
    }
}

// Only disables and never enables again, so it expects a newly built menu. The width item m_3 is
// left alone in every variant.
void datawindow_set::apply_rules(GridMenuVariant variant, int row, int rowcount) {
    if (variant == GridMenuVariant::C) {
        for (MenuItem* item : {m_5, m_1, m_2, m_4}) item->set_enabled(false);
        return;
    }
    const bool b = variant == GridMenuVariant::B;
    // Example: on row 1 of 5, variant A loses only m_5 while B loses m_1 too. In a grid of one row
    // both tests hold, so B loses all four.
    if (row == 1) {
        m_5->set_enabled(false);
        if (b) m_1->set_enabled(false);
    }
    if (row == rowcount) {
        m_4->set_enabled(false);
        if (b) m_2->set_enabled(false);
    }
    if (row == 0 || rowcount == 0)
        for (MenuItem* item : {m_5, m_1, m_2, m_4}) item->set_enabled(false);
}

void grid_rbuttondown(DataWindow& dw, GridMenuVariant variant, int row) {
    datawindow_set menu;
    menu.anyobject = &dw;
    menu.apply_rules(variant, row, dw.rowcount());
    // With the frame open, the position is measured in it; otherwise the screen position in pixels
    // is converted to layout units.
    if (Window* frame = find_window(win::w_main)) {
        menu.popmenu(frame->pointer_x(), frame->pointer_y(), frame);
    } else {
        const QPoint p = QCursor::pos();
        menu.popmenu(pixels_to_units_x(p.x()), pixels_to_units_y(p.y()));
    }
}

void set_all_column_widths(DataWindow& dw) {
    // A dialog that could not be opened answers nothing: the text left by an earlier window is no answer.
    if (open_response(win::w_defination) != 1) return;
    const QString answer = message.StringParm;
    if (answer.isEmpty()) return;  // closed through its close box: the widths stay
    bool ok = false;
    long width = answer.toLong(&ok);
    if (!ok) width = 0;
    const int pixels = units_to_pixels_x(static_cast<int>(width));
    // Redraw is off during the loop so that the grid is not repainted for each column.
    dw.setredraw(false);
    for (int col = 1; col <= dw.columncount(); ++col) dw.setwidth(col, pixels);
    dw.setredraw(true);
}

void define_grid_events(DataWindow& dw, bool navigation) {
    // The handlers keep this pointer and are stored in the same grid, so the grid must stay at its
    // address.
    DataWindow* g = &dw;
    if (navigation) {
        dw.defineevent(grid_event::ue_first, [g] { g->scrolltorow(1); });
        dw.defineevent(grid_event::ue_prior, [g] { g->scrollpriorrow(); });
        dw.defineevent(grid_event::ue_next, [g] { g->scrollnextrow(); });
        dw.defineevent(grid_event::ue_end, [g] {
            const int n = g->rowcount();
            if (n > 0) g->scrolltorow(n);
        });
    }
    dw.defineevent(grid_event::ue_setcol, [g] { set_all_column_widths(*g); });
}

void attach_grid_menu(DataWindow& dw, GridMenuVariant variant) {
    // Variant C declares no navigation events, which matches apply_rules disabling its four
    // navigation items.
    define_grid_events(dw, variant != GridMenuVariant::C);
    DataWindow* g = &dw;
    dw.rbuttondown = [g, variant](int row, int) { grid_rbuttondown(*g, variant, row); };
}

}  // namespace orv
