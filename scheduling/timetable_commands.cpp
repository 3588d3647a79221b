#include "scheduling/timetable_commands.h"

#include "app/current_set.h"
#include "app/grid_menu.h"
#include "core/edition.h"
#include "runtime/ui/environment.h"
#include "timetable/hand_edit.h"
#include "timetable/save_timetable.h"
#include "scheduling/w_class_kechengbiao.h"
#include "schema/columns.h"

namespace orv {

void wire_timetable_commands(w_class_kechengbiao& w) {
    w_class_kechengbiao* win = &w;
    // Every edit of a loaded set is checked: from the load on, the working timetable and its usage
    // counts hold the lessons the grid shows (the stored timetable, later the run's), which the
    // edits keep in step.
    w.dw_1->itemchanged = [win](int row, int col, const QString& data) {
        const SetLoad* load = win->loaded();
        if (!load || !load->complete()) return DataWindow::kAccept;
        UseWorkingState use(win->state());
        return hand_edit_itemchanged(*win->dw_1, row, col, data);
    };
    attach_grid_menu(*w.dw_1, GridMenuVariant::A);
    w.cb_2->on(QStringLiteral("clicked"), [win] { save_clicked(*win); });
    w.cb_3->on(QStringLiteral("clicked"), [win] { close_clicked(*win); });
}

void save_clicked(w_class_kechengbiao& w) {
    BusyPointer busy;
    w.lb_1->reset();
    const SetLoad* load = w.loaded();
    if (!load || !load->complete()) return;  // no set whose result could be stored
    UseWorkingState use(w.state());
    const QStringList teachers = column_texts(*load->ds_teach, col::th_name);
    if constexpr (kLibraryEdition)
        save_timetables(*w.dw_1, *w.dw_2, load->name, teachers, w.dw_3, load->ds_classroom.get());
    else
        save_timetables(*w.dw_1, *w.dw_2, load->name, teachers);
}

void close_clicked(w_class_kechengbiao& w) {
    w.close();
    clear_current_set();
}

}  // namespace orv
