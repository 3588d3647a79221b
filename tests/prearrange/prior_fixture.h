// Shared pieces of the pre-arrangement window's tests: a fixture over both database backends with
// the core, scheduling, data-entry and pre-arrangement windows registered (and stand-ins for the
// entry windows that a failed check opens, where those are not built in), helpers that open the
// window on a set or without one, and readers of lists, grids and stored rows.
#pragma once

#include <gtest/gtest.h>

#include "app/current_set.h"
#include "basedata/windows.h"
#include "entrykit/entry_window.h"
#include "prearrange/w_prior_step.h"
#include "core/edition.h"
#include "core/random.h"
#include "scheduling/run_button.h"
#include "scheduling/w_class_kechengbiao.h"
#include "scheduling/load_fixture.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/window_fixture.h"

namespace orv::test {

// A second set seeded beside a first: the earlier build's fixed lessons have no set column, so
// the first set's rows serve it too.
inline SetSeed second(SetSeed s) {
    if constexpr (kLibraryEdition) s.without(SeedPart::Fixed);
    return s;
}

// A window that only opens: stands for an entry window this build does not carry yet.
class StandIn : public Window {};

class PriorTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_basedata_windows();
        register_prearrange_windows();
        for (const char* name : {"w_subject_name", "w_class", "w_teacher_subject", "w_classroom", "w_class_classroom",
                                 "w_class_teacher"})
            if (!window_registered(QString::fromLatin1(name)))
                register_window(QString::fromLatin1(name), [] { return std::make_unique<StandIn>(); });
    }
    void TearDown() override {
        close_windows();
        clear_current_set();
        WindowFixture::TearDown();
    }

    // Opens the window with `set` current; its working state is then the one ws() shows.
    w_prior_step* open_on(const QString& set) {
        EXPECT_TRUE(choose_current_set(set));
        return open_prior();
    }
    // Opens the window with no set current.
    w_prior_step* open_without_set() {
        clear_current_set();
        return open_prior();
    }
    w_prior_step* open_prior() {
        auto* w = dynamic_cast<w_prior_step*>(open_window(QStringLiteral("w_prior_step")));
        if (w) state.watch(w->state());
        return w;
    }

    static QStringList items(const DropDownListBox* l) {
        QStringList out;
        for (long i = 1; i <= l->total_items(); ++i) out << l->item_text(i);
        return out;
    }
    static QStringList column(const DataStore& ds, const QString& col) {
        QStringList out;
        for (int row = 1; row <= ds.rowcount(); ++row)
            out << (ds.isnull(row, col) ? QStringLiteral("<null>") : ds.getitemstring(row, col));
        return out;
    }
    // Texts of one column of a table's rows whose `where` column equals `value`, in `order`.
    static QStringList stored(const QString& table, const QString& col, const QString& where, const QVariant& value,
                              const QString& order = QStringLiteral("hanghao")) {
        std::vector<QVariantList> rows;
        const QString sql = where.isEmpty()
                                ? QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(col, table, order)
                                : QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4").arg(col, table, where, order);
        EXPECT_TRUE(sqlca.select(sql, where.isEmpty() ? QVariantList{} : QVariantList{value}, rows))
            << sqlca.sqlerrtext.toStdString();
        sqlca.commit();
        QStringList out;
        for (const QVariantList& r : rows) out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    // Closes every window and opens the scheduling window on `set`, which must load whole; its
    // state is then the one ws() shows. Null (with a test failure) otherwise.
    w_class_kechengbiao* load_for_scheduling(const QString& set) {
        close_windows();
        auto* sched = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
        if (!sched || !choose(*sched->ddlb_1, set) || !sched->loaded() || !sched->loaded()->complete()) {
            ADD_FAILURE() << "set " << set.toStdString() << " did not load for scheduling";
            return nullptr;
        }
        state.watch(sched->state());
        return sched;
    }
    // Presses " 正式排课" with the random engine seeded, expecting the run's two messages.
    static void run(w_class_kechengbiao& sched, std::uint64_t seed) {
        Script script;
        script.expect_box(kRunTitle, kRunStartText).expect_box(kRunTitle, kRunDoneText);
        seed_random(seed);
        click(sched, QStringLiteral("cb_11"));
        script.finish();
    }

    // Presses a button of any page as the user does.
    static void press(w_prior_step& w, const QString& name) {
        CommandButton* b = w.button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_TRUE(b->trigger(QStringLiteral("clicked"))) << name.toStdString();
    }
    // Types a value into a cell as the user does (the grid's checks run).
    static bool type(DataWindow& dw, int row, const QString& col, const QString& value) {
        return choose_cell(dw, row, col, value);
    }
};

}  // namespace orv::test
