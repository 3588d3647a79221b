// The scheduling window's tests, program and library edition alike: a fixture over both database
// backends with the scheduling window registered, which opens the window and makes its working
// state the one ws() shows, and picks sets as the user does.
#pragma once

#include <gtest/gtest.h>

#include "app/current_set.h"
#include "load_fixture.h"
#include "runtime/ui/window.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/window_fixture.h"

namespace orv::test {

// Named apart from timetable_fixture.h's SchedulingWindowTest: two fixture classes of one name in one
// test program are one class to the linker, and one of them then runs with the other's virtual functions.
class SchedulingWindowDbTest : public LoadDbTest {
protected:
    void SetUp() override {
        LoadDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_scheduling_windows();
    }
    void TearDown() override {
        state.release();
        close_all_windows();
        clear_current_set();
        LoadDbTest::TearDown();
    }

    // Opens the scheduling window; its working state is then the one ws() shows.
    w_class_kechengbiao* open() {
        auto* w = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
        if (w) state.watch(w->state());
        return w;
    }

    StateWatch state;

    // Picks a set as the user does: the item is selected and the selection-changed event fires.
    static void pick(w_class_kechengbiao* w, const QString& name) { ASSERT_TRUE(choose(*w->ddlb_1, name)); }

    static QStringList list_items(const ListBox* lb) {
        QStringList out;
        for (long i = 1; i <= lb->total_items(); ++i) out << lb->item_text(i);
        return out;
    }
};

}  // namespace orv::test
