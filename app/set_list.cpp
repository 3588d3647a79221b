/*
 * Reads the names of the stored sets and puts them into pickers and list views. Both fills go
 * through read_set_names, which reads into a new store on each call, and they empty the control
 * only after that read succeeded. The choice is carried over by name, since a set's position can
 * shift between two reads.
 */
#include "app/set_list.h"

#include "app/read_failure.h"
#include "runtime/grid/datastore.h"
#include "runtime/ui/controls.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

void sort_by_creation(DataStore& sets) {
    sets.setsort(QStringLiteral("create_time a"));
    sets.sort();
}

bool read_set_names(SetOrder order, QStringList& names) {
    names.clear();
    DataStore ds(griddef(QStringLiteral("dw_biaoname")));
    if (ds.retrieve() < 0) return false;
    if (order == SetOrder::Created) sort_by_creation(ds);
    for (int row = 1; row <= ds.rowcount(); ++row) names << ds.getitemstring(row, col::biao_name);
    return true;
}

bool read_latest_set(QString& name) {
    name.clear();
    QStringList names;
    if (!read_set_names(SetOrder::Created, names)) return false;
    // The sort is ascending, so the newest set stands last; among equal times it is the one the
    // table gave last.
    if (!names.isEmpty()) name = names.last();
    return true;
}

bool refill_set_picker(DropDownListBox& picker, SetOrder order, const SetFilter& keep) {
    QStringList names;
    if (!read_set_names(order, names)) {
        report_read_failure();
        return false;
    }
    const bool had_choice = picker.selected_index() > 0;
    const QString chosen = picker.text();
    picker.reset();
    for (const QString& n : names)
        if (!keep || keep(n)) picker.add_item(n);
    if (had_choice) picker.select_item(chosen);
    return true;
}

bool fill_set_view(ListView& view, SetOrder order, bool report) {
    QStringList names;
    if (!read_set_names(order, names)) {
        if (report) report_read_failure();
        return false;
    }
    const long chosen = view.selected_index();
    const QString label = chosen >= 1 ? view.item_label(chosen) : QString();
    view.delete_items();
    for (const QString& n : names) view.add_item(n, 1);
    // indexOf counts from 0, the view from 1: a label found at index 2 selects item 3.
    if (const qsizetype at = names.indexOf(label); chosen >= 1 && at >= 0) view.select_item(at + 1);
    return true;
}

void show_in_picker(DropDownListBox& picker, const QString& name, bool listing, SetOrder order) {
    if (!listing) {
        picker.set_text(name);
    } else if (picker.select_item(name) == 0) {
        refill_set_picker(picker, order);
        picker.select_item(name);
    }
}

void list_sets(DropDownListBox& picker, SetOrder order, SetFilter keep) {
    refill_set_picker(picker, order, keep);
    // The handler runs after this call has returned, so it copies order and keep; picker is held
    // by reference and must still exist then.
    picker.on(QStringLiteral("dropdown"), [&picker, order, keep] { refill_set_picker(picker, order, keep); });
}

}  // namespace orv
