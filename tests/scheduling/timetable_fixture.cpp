/*
 * Seeds and loads a small timetable set for the tests, either straight into two grids or through
 * the scheduling window. In the direct path a test writes the seed, calls load_set and may then
 * put a result into the grid with show_result. In the window path open_and_pick must succeed
 * first, as choose and run_seeded use the window it returns.
 */
#include "timetable_fixture.h"

#include "app/application.h"
#include "engine/working_state.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/window.h"
#include "scheduling/w_class_kechengbiao.h"
#include "runtime/db/transaction.h"
#include "support/script.h"
#include "core/random.h"
#include "schema/griddefs.h"
#include "support/school_builder.h"

namespace orv::test {

// Each class has 2+1+1+1 = 5 lessons for 2*3 = 6 week cells, so a full placement leaves one cell
// free for hand edits.
SetSeed small_timetable_set(const QString& name) {
    const QString &zh = kZh, &ma = kMa, &en = kEn, &pe = kPe;
    const QString c1 = QStringLiteral("一班"), c2 = QStringLiteral("二班");
    SetSeed s(name, kDays, kPeriods);
    s.subjects({zh, ma, en, pe}).room(QStringLiteral("实验室"), 1).klass(c1).klass(c2);
    for (int t = 1; t <= kTeachers.size(); ++t) s.teacher(kTeachers[t - 1], t * 10);
    s.lessons(c1, zh, 2, kTeachers[0]).lessons(c1, ma, 1, kTeachers[1]).lessons(c1, en, 1, kTeachers[2]).lessons(c1, pe, 1);
    s.lessons(c2, zh, 2, kTeachers[2]).lessons(c2, ma, 1, kTeachers[1]).lessons(c2, en, 1, kTeachers[0]);
    s.lessons(c2, pe, 1);
    return s;
}

void TimetableTest::SetUp() {
    DbTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it must be tested
    // here.
    if (IsSkipped() || HasFatalFailure()) return;
    reset_working_state();
}

void TimetableTest::TearDown() {
    dw_1.reset();
    dw_2.reset();
    reset_working_state();
    DbTest::TearDown();
}

void TimetableTest::load_set(const QString& set) {
    dw_1 = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_kechengbiao")));
    dw_2 = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_teacher_subject")));
    dw_1->settransobject(sqlca);
    dw_2->settransobject(sqlca);
    // The load fills dw_1, so the grid must exist and be bound to sqlca by now.
    loaded.load(set, dw_1.get());
    ASSERT_TRUE(loaded.complete()) << loaded.missing.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(loaded.name, set);
}

// Rows and cells count from 1, the lists from 0: cells[1][3] goes to row 2, column class_4, which
// is day 2, period 1.
void TimetableTest::show_result(const std::vector<QStringList>& cells) {
    for (int c = 1; c <= static_cast<int>(cells.size()); ++c)
        for (int k = 1; k <= cells[static_cast<size_t>(c - 1)].size(); ++k)
            ASSERT_EQ(dw_1->setitem(c, QStringLiteral("class_%1").arg(k), cells[static_cast<size_t>(c - 1)][k - 1]), 1);
}

w_class_kechengbiao* SchedulingWindowTest::open_and_pick(const QString& set) {
    auto* w = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
    // The order guards the null window. Unqualified, choose would find the member below, not the
    // free function.
    if (!w || !test::choose(*w->ddlb_1, set) || !w->loaded() || !w->loaded()->complete()) {
        ADD_FAILURE() << "set " << set.toStdString() << " did not load in the scheduling window";
        return nullptr;
    }
    state.watch(w->state());
    return w;
}

bool SchedulingWindowTest::choose(w_class_kechengbiao* w, int row, int cell, const QString& value) {
    return choose_cell(*w->dw_1, row, QStringLiteral("class_%1").arg(cell), value);
}

bool SchedulingWindowTest::run_seeded(w_class_kechengbiao* w, unsigned seed) {
    Script script;
    script.expect_box(QStringLiteral("提示"), QStringLiteral("排课过程正式开始"))
        .expect_box(QStringLiteral("提示"),
                    QStringLiteral("如对排课结果比较满意请保存，否则关闭此窗口后再重新打开此窗口重新编制，直至得到满意结果!"));
    // Seeded right before the press, so earlier draws cannot shift the run's sequence.
    seed_random(seed);
    return w->cb_11->trigger(QStringLiteral("clicked"));
}

}  // namespace orv::test
