// Driving whole windows as the user does: open one by name, click a button, choose an item of a
// drop-down list, and see the working state of a window that schedules. WindowFixture runs over
// both database backends with the core and scheduling windows registered, so a test can open
// several windows together.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "engine/working_state.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/window.h"
#include "support/testdb.h"

namespace orv::test {

// Opens the window registered under `name` (or brings it to the front); null, with a test failure,
// when it does not open as a W.
template <class W = Window>
W* open_as(const QString& name) {
    W* w = dynamic_cast<W*>(open_window(name));
    EXPECT_NE(w, nullptr) << "window " << name.toStdString() << " did not open";
    return w;
}

// Fires the clicked event of the window's control `control`; false, with a test failure, when the
// window has no such control or the control no clicked handler.
bool click(Window& w, const QString& control);

// Chooses the item `item` of a drop-down list as the user does: the item is selected and the
// list's selection-changed event fires. False, with a test failure, when the list has no such item.
bool choose(DropDownListBox& list, const QString& item);

// The position (1-based) of the first item of a list view labelled `label`; 0, with a test failure,
// when there is none.
int item_named(const ListView& lv, const QString& label);

// Types `value` into the cell at `row` and `column` of a grid as the user does and leaves the cell;
// true when the grid took the value (its item-changed check accepted it).
bool choose_cell(DataWindow& grid, int row, const QString& column, const QString& value);

// Makes a window's working state the one that engine-reading test helpers (ws(), snapshots,
// hard-rule checks) see, until release() or the next watch(). Released before any window closes.
class StateWatch {
public:
    void watch(WorkingState& s);
    void release();
    ~StateWatch() { release(); }

private:
    std::unique_ptr<UseWorkingState> use_;
};

class WindowFixture : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes every open window (the watched state released first).
    void close_windows();

    StateWatch state;
};

}  // namespace orv::test
