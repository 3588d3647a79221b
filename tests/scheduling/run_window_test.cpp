// The run button " 正式排课" of the scheduling window, end to end: sets seeded in the database,
// loaded by picking them in the window, scheduled by pressing the button. Every run is checked
// against the working timetable it leaves (grid cells, unplaced list) and by the hard-rule checker
// against the fixed lessons and no-lesson cells the load placed.
#include <gtest/gtest.h>

#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "load_fixture.h"
#include "support/window_fixture.h"
#include "runtime/ui/environment.h"
#include "core/random.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "scheduling/run_button.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/hard_rules.h"
#include "support/script.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

const QString kTitle = kRunTitle;
const QString kStart = kRunStartText;
const QString kDone = kRunDoneText;
const QString kOddDays = QStringLiteral(
    "由于你的每周安排课程的天数过于特殊，本软件暂时无法处理，如有需要，请同本公司直接联系,本公司为您量身打造！");
const QString kOld = QStringLiteral("旧");  // what a stored timetable held in every cell before the run
constexpr int kDesignedGridWidth = 4105;

const QStringList kSubjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"),
                               QStringLiteral("物理"), QStringLiteral("体育")};
const QStringList kClasses = {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")};
const QString kLab = QStringLiteral("实验室");

// A script that also notes the mouse pointer shown with each box.
class PointerScript : public Script {
public:
    int messagebox(const Box& box) override {
        pointers.push_back(current_pointer());
        return Script::messagebox(box);
    }
    std::vector<Pointer> pointers;
};

// The pass lookup of the window, less the passes named.
std::function<PassFn(const QString&)> passes_without(QStringList left_out) {
    return [left_out](const QString& name) -> PassFn { return left_out.contains(name) ? nullptr : pass_by_name(name); };
}
const QStringList kRepairPasses = {QStringLiteral("cb_unsortkeshi"), QStringLiteral("cb_last")};

class RunWindowTest : public LoadDbTest {
protected:
    void SetUp() override {
        LoadDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_scheduling_windows();
        set_pointer(Pointer::Arrow);
    }
    void TearDown() override {
        state.release();
        close_all_windows();
        set_pointer(Pointer::Arrow);
        LoadDbTest::TearDown();
    }

    // Opens the window afresh and picks the set as the user does; the load must be complete. The
    // window's working state is then the one ws() shows.
    w_class_kechengbiao* open_and_pick(const QString& set) {
        state.release();
        close_all_windows();
        auto* w = dynamic_cast<w_class_kechengbiao*>(open_window(QStringLiteral("w_class_kechengbiao")));
        if (!w) {
            ADD_FAILURE() << "the window did not open";
            return nullptr;
        }
        if (w->ddlb_1->select_item(set) <= 0 || !w->ddlb_1->trigger(QStringLiteral("selectionchanged")) ||
            !w->cb_11->enabled()) {
            ADD_FAILURE() << "set " << set.toStdString() << " did not load: "
                          << (w->loaded() ? w->loaded()->missing.join(QLatin1Char(',')).toStdString() : "");
            return nullptr;
        }
        state.watch(w->state());
        return w;
    }

    StateWatch state;

    // Presses the run button with the random engine seeded, expecting the opening and closing
    // messages; the pointer is busy for the first and back to the arrow for the second.
    void run(w_class_kechengbiao* w, std::uint64_t seed) {
        PointerScript script;
        script.expect_box(kTitle, kStart).expect_box(kTitle, kDone);
        seed_random(seed);
        ASSERT_TRUE(w->cb_11->trigger(QStringLiteral("clicked")));
        script.finish();
        EXPECT_EQ(script.pointers, (std::vector<Pointer>{Pointer::HourGlass, Pointer::Arrow}));
        EXPECT_EQ(current_pointer(), Pointer::Arrow);
        EXPECT_FALSE(w->cb_11->enabled());
    }

    static QStringList list_items(const ListBox* lb) {
        QStringList out;
        for (long i = 1; i <= lb->total_items(); ++i) out << lb->item_text(i);
        return out;
    }

    static int grid_width(const w_class_kechengbiao* w) { return w->dw_1->widget()->width(); }

    // The grid's week cells of every class against the working timetable: a lesson shows its
    // subject (the cell text without its marker), a free or no-lesson cell one blank; cells past
    // the set's week are not read and hold nothing.
    static void expect_grid_shows_timetable(const w_class_kechengbiao* w) {
        const int cells = ws().week_count * ws().class_count;
        ASSERT_EQ(w->dw_1->rowcount(), ws().ban_shu);
        for (int c = 1; c <= ws().ban_shu; ++c) {
            for (int j = 1; j <= kMaxWeekCells; ++j) {
                const QString shown = w->dw_1->getitemstring(c, QStringLiteral("class_%1").arg(j));
                if (j > cells) {
                    EXPECT_TRUE(w->dw_1->isnull(c, QStringLiteral("class_%1").arg(j))) << "class " << c << " cell " << j;
                    continue;
                }
                const QString text = ws().class_((j - 1) / ws().class_count + 1, (j - 1) % ws().class_count + 1, c);
                const bool lesson = text != kFree && text != kNoLesson;
                EXPECT_EQ(shown, lesson ? text.left(text.size() - 1) : QStringLiteral(" "))
                    << "class " << c << " cell " << j << " holds " << text.toStdString();
                if (lesson) {
                    EXPECT_TRUE(is_subject(shown)) << shown.toStdString();
                }
            }
        }
    }

    static bool is_subject(const QString& name) {
        for (int s = 1; s <= ws().subject_count; ++s)
            if (ws().subject(s) == name) return true;
        return false;
    }

    // The unplaced list as the plan and the lessons in the cells give it, in class and subject order.
    static QStringList expected_unplaced(const std::map<std::pair<int, int>, int>& plan) {
        const auto in_cells = lessons_in_cells();
        QStringList out;
        for (const auto& [at, planned] : plan) {
            const auto [c, s] = at;
            const int missing = planned - in_cells[c][s];
            if (missing != 0)
                out << ban_name(c) + QString(7, QLatin1Char(' ')) + ws().subject(s) + QString(9, QLatin1Char(' ')) +
                           QString::number(missing);
        }
        return out;
    }
    static QString ban_name(int c) { return kClasses.value(c - 1); }

    // Checks what the list box, its frame and the grid's width show for the list.
    static void expect_list_shown(const w_class_kechengbiao* w, const QStringList& items) {
        EXPECT_EQ(list_items(w->lb_1), items);
        EXPECT_EQ(w->lb_1->visible(), !items.isEmpty());
        EXPECT_EQ(w->gb_1->visible(), !items.isEmpty());
        EXPECT_EQ(grid_width(w), units_to_pixels_x(items.isEmpty() ? kDesignedGridWidth : kNarrowGridWidth));
    }
};

// A set of three classes in which every class takes the same subjects, with counts by subject;
// 三班 takes one lesson fewer of each subject that has more than one, so that more passes have
// records. One teacher of each subject teaches 一班 and 二班, another 三班; 物理 is taught in a
// lab that takes one class at a time, never in period 1. There is a fixed lesson, a teacher and a
// room out for a cell, a cell without a lesson, and a stored timetable with an old text in every
// cell. Returns the plan by (class, subject number).
std::map<std::pair<int, int>, int> seed_week_set(const QString& name, int days, int periods, const std::vector<int>& counts) {
    SetSeed s(name, days, periods);
    s.subjects(kSubjects).room(kLab, 1);
    for (const QString& c : kClasses) s.klass(c, QStringLiteral("高一"));
    std::map<std::pair<int, int>, int> plan;
    for (int i = 0; i < kSubjects.size(); ++i) {
        const QString& subj = kSubjects[i];
        s.teacher(subj + QStringLiteral("甲")).teacher(subj + QStringLiteral("乙"));
        for (int c = 0; c < kClasses.size(); ++c) {
            const int n = c == 2 && counts[i] > 1 ? counts[i] - 1 : counts[i];
            s.lessons(kClasses[c], subj, n, subj + (c < 2 ? QStringLiteral("甲") : QStringLiteral("乙")),
                      subj == QStringLiteral("物理") ? kLab : QString());
            plan[{c + 1, i + 1}] = n;
        }
    }
    s.rule(QStringLiteral("物理"), 1, QStringLiteral("禁止安排"))
        .fixed(kClasses[0], 2, kSubjects[0])
        .teacher_off(QStringLiteral("数学甲"), 3)
        .room_off(kLab, periods + 2)
        .no_lesson(kClasses[2], days * periods);
    plan[{1, 1}] = counts[0];  // the fixed lesson is one of them
    EXPECT_TRUE(s.write());
    std::map<int, QString> old;
    for (int k = 1; k <= kMaxWeekCells; ++k) old[k] = kOld;
    for (int c = 0; c < kClasses.size(); ++c)
        EXPECT_TRUE(seed_timetable_row(name, kClasses[c], c + 1, QStringLiteral("高一"), old));
    return plan;
}

TEST_P(RunWindowTest, EachSupportedWeekIsScheduledWholeAndShown) {
    struct Case {
        int days, periods;
        std::vector<int> counts;  // 语文 数学 英语 物理 体育
    };
    const Case cases[] = {
        {4, 6, {6, 4, 3, 2, 1}},
        {5, 8, {11, 8, 5, 3, 2}},  // 40 of the 100 cells in the week
        {6, 5, {7, 6, 4, 3, 2}},
        {7, 5, {8, 7, 4, 3, 2}},
    };
    for (const Case& k : cases) {
        const QString name = QStringLiteral("%1天%2节").arg(k.days).arg(k.periods);
        SCOPED_TRACE(name.toStdString());
        const auto plan = seed_week_set(name, k.days, k.periods, k.counts);
        w_class_kechengbiao* w = open_and_pick(name);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(ws().week_count, k.days);
        const FixedSnapshot before = take_snapshot();
        ASSERT_FALSE(before.fixed.empty());
        ASSERT_FALSE(before.no_lesson.empty());

        run(w, 1000 + k.days);

        expect_grid_shows_timetable(w);
        const QStringList unplaced = expected_unplaced(plan);
        expect_list_shown(w, unplaced);
        EXPECT_TRUE(hard_rules_hold(&before));
        // Every record was taken by a placement pass of this week, and every lesson stands.
        for (int r = 1; r <= ws().total_th_subject; ++r)
            EXPECT_TRUE(ws().th_data(r).has_sort) << "record " << r << " of " << ws().th_data(r).week_count << " lessons";
        EXPECT_EQ(missing_lessons(), 0);

        // The button stays disabled: pressing it again shows nothing and changes nothing.
        const auto after = capture_working_state();
        w->cb_11->trigger(QStringLiteral("clicked"));
        EXPECT_EQ(changes_since(*after), std::vector<std::string>{});
        EXPECT_EQ(list_items(w->lb_1), unplaced);
    }
}

TEST_P(RunWindowTest, AThreeDaySetGetsItsMessageAndNothingElseChanges) {
    const QString name = QStringLiteral("三天");
    seed_week_set(name, 3, 6, {4, 3, 2, 1, 1});
    w_class_kechengbiao* w = open_and_pick(name);
    ASSERT_NE(w, nullptr);
    const auto state = capture_working_state();
    QStringList grid;
    for (int c = 1; c <= w->dw_1->rowcount(); ++c)
        for (int j = 1; j <= kMaxWeekCells; ++j) grid << w->dw_1->getitemstring(c, j + 1);

    {
        PointerScript script;
        script.expect_box(kTitle, kStart).expect_box(kTitle, kOddDays);
        w->cb_11->trigger(QStringLiteral("clicked"));
        script.finish();
        EXPECT_EQ(script.pointers, (std::vector<Pointer>{Pointer::HourGlass, Pointer::HourGlass}));
    }
    EXPECT_EQ(current_pointer(), Pointer::Arrow);
    EXPECT_FALSE(w->cb_11->enabled());
    EXPECT_EQ(changes_since(*state), std::vector<std::string>{});
    for (int r = 1; r <= ws().total_th_subject; ++r) EXPECT_FALSE(ws().th_data(r).has_sort) << r;
    QStringList grid_after;
    for (int c = 1; c <= w->dw_1->rowcount(); ++c)
        for (int j = 1; j <= kMaxWeekCells; ++j) grid_after << w->dw_1->getitemstring(c, j + 1);
    EXPECT_EQ(grid_after, grid);
    expect_list_shown(w, {});

    // Picking the set again loads it afresh and enables the run once more.
    ASSERT_TRUE(w->ddlb_1->trigger(QStringLiteral("selectionchanged")));
    EXPECT_TRUE(w->cb_11->enabled());
}

// 5 days of 4 periods. Each class has 体育 every day; 生物 twice, with a teacher who works only on
// days 1 and 2; 化学 three times, with a teacher who works only on days 1 to 3. Every day pattern
// of the placement passes for two and for three lessons a week takes a day the teacher does not
// work, so the passes place neither subject, whatever they draw; the repair can, one lesson a day
// in the free cells of days 1 to 3.
TEST_P(RunWindowTest, TheRepairPlacesWhatThePassesOfAFiveDaySetLeave) {
    const QString name = QStringLiteral("五天紧");
    const QString ti = QStringLiteral("体育"), sheng = QStringLiteral("生物"), hua = QStringLiteral("化学");
    SetSeed s(name, 5, 4);
    s.subjects({ti, sheng, hua}).room(kLab, 1);
    std::map<std::pair<int, int>, int> plan;
    for (int c = 0; c < 2; ++c) {
        const QString cls = kClasses[c], tag = QString::number(c + 1);
        s.klass(cls).teacher(ti + tag).teacher(sheng + tag).teacher(hua + tag);
        s.lessons(cls, ti, 5, ti + tag).lessons(cls, sheng, 2, sheng + tag).lessons(cls, hua, 3, hua + tag);
        plan[{c + 1, 1}] = 5;
        plan[{c + 1, 2}] = 2;
        plan[{c + 1, 3}] = 3;
        for (int cell = 9; cell <= 20; ++cell) s.teacher_off(sheng + tag, cell);
        for (int cell = 13; cell <= 20; ++cell) s.teacher_off(hua + tag, cell);
    }
    ASSERT_TRUE(s.write());
    const auto item = [](int c, const QString& subj, int n) {
        return kClasses[c - 1] + QString(7, QLatin1Char(' ')) + subj + QString(9, QLatin1Char(' ')) + QString::number(n);
    };

    // The placement passes alone: the repair passes are left out of the run.
    w_class_kechengbiao* w = open_and_pick(name);
    ASSERT_NE(w, nullptr);
    w->find_pass = passes_without(kRepairPasses);
    FixedSnapshot before = take_snapshot();
    run(w, 7);
    EXPECT_TRUE(hard_rules_hold(&before));
    expect_grid_shows_timetable(w);
    const QStringList left = {item(1, sheng, 2), item(1, hua, 3), item(2, sheng, 2), item(2, hua, 3)};
    EXPECT_EQ(expected_unplaced(plan), left);
    expect_list_shown(w, left);
    const auto passes_only = capture_working_state();

    // The same run with the leftover repair (the single-lesson adjustment still left out): the
    // passes draw the same, and the repair fills free cells with the missing lessons.
    w = open_and_pick(name);
    ASSERT_NE(w, nullptr);
    w->find_pass = passes_without({QStringLiteral("cb_last")});
    before = take_snapshot();
    run(w, 7);
    EXPECT_TRUE(hard_rules_hold(&before));
    expect_grid_shows_timetable(w);
    EXPECT_EQ(expected_unplaced(plan), QStringList{});
    expect_list_shown(w, {});
    int repaired = 0;
    for (int c = 1; c <= 2; ++c)
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 4; ++p) {
                const QString was = passes_only->cells(d, p, c), now = ws().class_(d, p, c);
                if (was == now) continue;
                ++repaired;
                EXPECT_EQ(was, kFree) << "class " << c << " day " << d << " period " << p;
                EXPECT_TRUE(now == sheng + QLatin1Char('3') || now == hua + QLatin1Char('3'))
                    << "class " << c << " day " << d << " period " << p << ": " << now.toStdString();
                EXPECT_LE(d, now.startsWith(sheng) ? 2 : 3);
            }
    EXPECT_EQ(repaired, 10);
}

// Consecutive mode: the double lessons are placed first and every record is taken, so the
// placement passes place nothing; the repair passes place the rest.
TEST_P(RunWindowTest, ConsecutiveModeStartsWithTheDoubleLessons) {
    const QString name = QStringLiteral("连堂");
    const auto plan = seed_week_set(name, 5, 6, {7, 5, 3, 2, 1});

    w_class_kechengbiao* w = open_and_pick(name);
    ASSERT_NE(w, nullptr);
    w->cbx_1->set_checked(true);
    w->find_pass = passes_without(kRepairPasses);
    const auto loaded = capture_working_state();
    FixedSnapshot before = take_snapshot();
    run(w, 11);
    EXPECT_TRUE(hard_rules_hold(&before));
    for (int r = 1; r <= ws().total_th_subject; ++r) EXPECT_TRUE(ws().th_data(r).has_sort) << r;
    // Only 语文, the one subject with more lessons than days, gained lessons: a double lesson for
    // each lesson above one a day.
    for (int c = 1; c <= 3; ++c) {
        for (int subj = 2; subj <= kSubjects.size(); ++subj) EXPECT_EQ(ws().class_use(c, subj), loaded->lessons_placed(c, subj));
        EXPECT_EQ(ws().class_use(c, 1), loaded->lessons_placed(c, 1) + 2 * (plan.at({c, 1}) - 5)) << "class " << c;
        int doubled = 0;
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p < 6; ++p)
                if (ws().class_(d, p, c) == kSubjects[0] + QLatin1Char('1') && ws().class_(d, p + 1, c) == ws().class_(d, p, c)) ++doubled;
        EXPECT_EQ(doubled, plan.at({c, 1}) - 5) << "class " << c;
    }
    expect_grid_shows_timetable(w);
    expect_list_shown(w, expected_unplaced(plan));

    // The whole run in consecutive mode.
    w = open_and_pick(name);
    ASSERT_NE(w, nullptr);
    w->cbx_1->set_checked(true);
    before = take_snapshot();
    run(w, 11);
    EXPECT_TRUE(hard_rules_hold(&before));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(ws().class_double_used(c, 1), plan.at({c, 1}) - 5) << "class " << c;
    expect_grid_shows_timetable(w);
    const QStringList unplaced = expected_unplaced(plan);
    expect_list_shown(w, unplaced);
    EXPECT_EQ(missing_lessons(), 0);
}

ORVANE_DB_BACKENDS(RunWindowTest);

}  // namespace
}  // namespace orv::test
