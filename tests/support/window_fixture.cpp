/*
 * Drives windows through the same events a user's actions fire, and prepares and clears the state
 * they share around each test. The fixture starts from a connected database, and tears down in the
 * opposite order: windows first, the database last.
 */
#include "support/window_fixture.h"
#include "program/windows.h"

#include "app/application.h"
#include "app/current_set.h"
#include "runtime/ui/environment.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/school_builder.h"

namespace orv::test {

int item_named(const ListView& lv, const QString& label) {
    for (long i = 1; i <= lv.total_items(); ++i)
        if (lv.item_label(i) == label) return static_cast<int>(i);
    ADD_FAILURE() << "no list item " << label.toStdString();
    return 0;
}

bool click(Window& w, const QString& control) {
    Control* c = w.control(control);
    const bool fired = c && c->trigger(QStringLiteral("clicked"));
    EXPECT_TRUE(fired) << "no clicked handler on " << control.toStdString();
    return fired;
}

bool choose(DropDownListBox& list, const QString& item) {
    const bool found = list.select_item(item) > 0;
    EXPECT_TRUE(found) << "no item " << item.toStdString();
    // A missing item ends here, without firing the event.
    return found && list.trigger(QStringLiteral("selectionchanged"));
}

bool choose_cell(DataWindow& grid, int row, const QString& column, const QString& value) {
    grid.scrolltorow(row);
    grid.setcolumn(column);
    grid.settext(value);
    return grid.accepttext() == 1;
}

void StateWatch::watch(WorkingState& s) {
    // Ends the old watch before the new one is constructed; assignment alone would build the new
    // one first and overlap the two.
    use_.reset();
    use_ = std::make_unique<UseWorkingState>(s);
}

void StateWatch::release() { use_.reset(); }

void WindowFixture::SetUp() {
    DbTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
    // checked here.
    if (IsSkipped() || HasFatalFailure()) return;
    reset_working_state();
    register_core_windows();
    register_scheduling_windows();
    set_pointer(Pointer::Arrow);
}

void WindowFixture::TearDown() {
    close_windows();
    reset_working_state();
    set_pointer(Pointer::Arrow);
    DbTest::TearDown();
}

void WindowFixture::close_windows() {
    // The watched state belongs to a window, so it is let go before that window closes.
    state.release();
    close_all_windows();
}

}  // namespace orv::test
