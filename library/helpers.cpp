#include "library/helpers.h"

#include "app/current_set.h"
#include "engine/working_state.h"
#include "runtime/grid/datastore.h"
#include "runtime/ui/window.h"
#include "schema/griddefs.h"

namespace orv {

void f_center(Window* window_name) {
    if (!window_name || !window_name->parent_window()) return;
    const Window& parent = *window_name->parent_window();
    // Integer division truncates toward zero, as the halving must.
    window_name->move((parent.width() - window_name->width()) / 2, (parent.height() - window_name->height()) / 2);
}

std::unique_ptr<DataStore> data_connect(DataStore*, const QString& dw_source, const QString& col_name) {
    auto store = std::make_unique<DataStore>(griddef(dw_source));
    // The set column is the one stored in biao_name, whatever the grid calls it.
    QString set_column;
    for (const ColumnDef& c : store->definition().columns)
        if (c.column() == QLatin1String("biao_name")) set_column = c.name;
    if (set_column.isEmpty()) return store;  // no set column: no rows can be told apart
    store->retrieve(eq(set_column, current_set().name));
    if (!col_name.isEmpty() && store->definition().column_no(col_name) > 0) {
        store->setsort(col_name + QStringLiteral(" a"));
        store->sort();
    }
    return store;
}

bool disenable_subject(const QString& subject_1, const QString& subject_2, const QString& subject_3,
                       const QString& subject_4) {
    for (const QString* s : {&subject_1, &subject_2, &subject_3, &subject_4})
        if (s->isNull()) return false;
    return subject_4 != subject_1 && subject_4 != subject_2 && subject_4 != subject_3;
}

bool classroom_use(int16_t classroom_no, int16_t used_count, int16_t limit_count) {
    // used_count + 1 is formed in int, so 32767 does not wrap.
    return !(classroom_no <= ws().classroom_count && used_count + 1 > limit_count);
}

}  // namespace orv
