#include "scheduling/run_button.h"

#include <algorithm>
#include <optional>

#include "engine/working_state.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"
#include "timetable/hand_edit.h"
#include "scheduling/passes/run.h"
#include "scheduling/w_class_kechengbiao.h"

namespace orv {

namespace {

const QString kClicked = QStringLiteral("clicked");

// Each pass is the clicked action of the window's hidden button of that name.
PassLookup hidden_buttons(w_class_kechengbiao& w) {
    return [&w](const QString& name) -> std::function<void()> {
        Control* button = w.control(name);
        if (!button || !button->has_handler(kClicked)) return {};
        return [button] { button->trigger(kClicked); };
    };
}

// Row i of the grid is class number i; cells beyond the set's week stay as they are.
void copy_timetable(DataWindow& grid) {
    const int rows = std::min({ws().ban_shu, grid.rowcount(), kMaxClasses});
    for (int i = 1; i <= rows; ++i) {
        const QStringList week = shown_week(i);
        for (int j = 1; j <= week.size(); ++j) grid.setitem(i, QStringLiteral("class_%1").arg(j), week[j - 1]);
    }
}

void list_unplaced(ListBox& list, const DataStore* classes) {
    list.reset();
    for (const Unplaced& item : unplaced_lessons()) {
        const bool named = classes && item.class_no <= classes->rowcount();
        list.add_item(unplaced_text(named ? classes->getitemstring(item.class_no, 1) : QString(), item));
    }
}

}  // namespace

void schedule_loaded_set(w_class_kechengbiao& w) {
    if (!w.cb_11 || !w.cb_11->enabled() || !w.dw_1) return;
    UseWorkingState use(w.state());
    std::optional<BusyPointer> busy(std::in_place);  // put back on every way out
    w.cb_11->set_enabled(false);
    messagebox(kRunTitle, kRunStartText);
    // The run places every lesson anew from the set's inputs: the stored or hand-edited lessons
    // booked since the load leave the working timetable first.
    take_out_unfixed_lessons();

    if (!fire_passes(w.cbx_1->checked(), hidden_buttons(w))) {
        messagebox(kRunTitle, QStringLiteral("由于你的每周安排课程的天数过于特殊，本软件暂时无法处理，如有需要，"
                                          "请同本公司直接联系,本公司为您量身打造！"));
        return;
    }

    w.dw_1->setredraw(false);
    copy_timetable(*w.dw_1);
    list_unplaced(*w.lb_1, w.ds_class());
    if (w.lb_1->total_items() > 0) {
        w.gb_1->set_visible(true);
        w.lb_1->set_visible(true);
        w.dw_1->resize(kNarrowGridWidth, w.dw_1->height());
    }
    busy.reset();
    w.dw_1->setredraw(true);
    messagebox(kRunTitle, kRunDoneText);
}

}  // namespace orv
