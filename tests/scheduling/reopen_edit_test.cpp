// A set reopened with its stored timetable: the timetable the grid shows is booked at once, so hand
// edits are checked against it before any run (teacher, room, period, plan and fixed-lesson rules);
// the blank takes a lesson out, also through Delete; a run still starts from the set's inputs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "engine/working_state.h"
#include "timetable/hand_edit.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/hard_rules.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/stored_rows.h"
#include "timetable_fixture.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("高一 '下'");
const QString kMu = QStringLiteral("音乐");
const QString kC1 = QStringLiteral("一班"), kC2 = QStringLiteral("二班");
const QString B = QStringLiteral(" ");

// 4 days of 3 periods; the stored timetable fills the first two days.
// 张 teaches 一班 语文 and 二班 英语, 李 数学 in both, 王 一班 英语 and 二班 语文; 音乐 has no teacher
// and needs the music room, which takes one class. 英语 is forbidden in period 3. 二班's 语文 in
// cell 6 is fixed; 一班 has no lesson in cell 6. The stored timetable breaks no rule:
//          1     2     3     4     5     6
//   一班   语文  数学  语文  音乐  英语  (none)
//   二班   数学  语文  音乐   -    英语  语文*
const std::map<int, QString> kStored1 = {{1, kZh}, {2, kMa}, {3, kZh}, {4, kMu}, {5, kEn}, {6, B}};
const std::map<int, QString> kStored2 = {{1, kMa}, {2, kZh}, {3, kMu}, {4, B}, {5, kEn}, {6, kZh}};

class ReopenEditTest : public SchedulingWindowTest {
protected:
    void SetUp() override {
        SchedulingWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetSeed s(kSet, 4, 3);
        s.subjects({kZh, kMa, kEn, kMu}).room(QStringLiteral("音乐室"), 1).klass(kC1).klass(kC2);
        for (const char* t : {"张", "李", "王"}) s.teacher(QString::fromUtf8(t));
        s.lessons(kC1, kZh, 2, QStringLiteral("张")).lessons(kC1, kMa, 1, QStringLiteral("李"))
            .lessons(kC1, kEn, 1, QStringLiteral("王")).lessons(kC1, kMu, 1, {}, QStringLiteral("音乐室"));
        s.lessons(kC2, kZh, 2, QStringLiteral("王")).lessons(kC2, kMa, 1, QStringLiteral("李"))
            .lessons(kC2, kEn, 1, QStringLiteral("张")).lessons(kC2, kMu, 1, {}, QStringLiteral("音乐室"));
        s.rule(kEn, 3, QStringLiteral("禁止安排")).fixed(kC2, 6, kZh).no_lesson(kC1, 6);
        ASSERT_TRUE(s.write());
        ASSERT_TRUE(seed_timetable_row(kSet, kC1, 1, QStringLiteral("初一"), kStored1));
        ASSERT_TRUE(seed_timetable_row(kSet, kC2, 2, QStringLiteral("初一"), kStored2));
    }

    QString shown(w_class_kechengbiao* w, int row, int k) const {
        return w->dw_1->getitemstring(row, QStringLiteral("class_%1").arg(k));
    }
};

TEST_P(ReopenEditTest, EditsOfTheStoredTimetableAreCheckedBeforeARun) {
    struct Step {
        int row, cell;
        QString value;
        QString refusal;  // empty: accepted
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"teacher clash: 张 teaches 二班 in cell 5", {{1, 5, kZh, kConflictText}}},
        {"forbidden period", {{1, 3, kEn, kForbiddenPeriodText}}},
        {"room full: 二班 has 音乐 in cell 3", {{1, 3, kMu, kRoomUnusableText}}},
        {"fixed lesson", {{2, 6, kMa, kFixedLessonText}}},
        {"cell without lesson", {{1, 6, kMa, kNoLessonCellText}}},
        {"over plan: 二班 has its one 数学 in cell 1", {{2, 4, kMa, kPlanFullText}}},
        {"blank, then the lesson elsewhere", {{2, 1, B, {}}, {2, 4, kMa, {}}, {2, 1, kMa, kPlanFullText}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_windows();
        w_class_kechengbiao* w = open_and_pick(kSet);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->cb_11->enabled());  // no run yet
        const FixedSnapshot before = take_snapshot();
        EXPECT_EQ(total_lessons(ws().class_use), 10);  // the stored lessons are booked, the fixed one once
        for (const Step& s : c.steps) {
            const QString was = shown(w, s.row, s.cell);
            Script script;
            if (!s.refusal.isEmpty()) script.expect_box(kConflictTitle, s.refusal);
            EXPECT_EQ(choose(w, s.row, s.cell, s.value), s.refusal.isEmpty()) << s.row << "/" << s.cell;
            EXPECT_EQ(shown(w, s.row, s.cell), s.refusal.isEmpty() ? s.value : was);
        }
        EXPECT_TRUE(hard_rules_hold(&before));
    }
}

// Delete in a cell chooses the blank: the lesson leaves the cell and its teacher is free there.
TEST_P(ReopenEditTest, DeleteTakesTheLessonOut) {
    w_class_kechengbiao* w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    const FixedSnapshot before = take_snapshot();
    ASSERT_TRUE(ws().th_using(2, 1, 2));  // 李 teaches 一班 in cell 2
    QTableView* view = w->dw_1->view();
    view->setCurrentIndex(view->model()->index(0, w->dw_1->column_no(QStringLiteral("class_2")) - 1));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(view, &del);
    EXPECT_EQ(shown(w, 1, 2), B);
    EXPECT_FALSE(ws().th_using(2, 1, 2));
    EXPECT_EQ(ws().class_(1, 2, 1), kFree);
    EXPECT_TRUE(hard_rules_hold(&before));
    // Delete on the fixed lesson is refused like any other change of it.
    view->setCurrentIndex(view->model()->index(1, w->dw_1->column_no(QStringLiteral("class_6")) - 1));
    Script script;
    script.expect_box(kConflictTitle, kFixedLessonText);
    QApplication::sendEvent(view, &del);
    EXPECT_EQ(shown(w, 2, 6), kZh);
}

// Before the passes the run takes out every lesson but the fixed ones, so it starts from the set's
// inputs, not from the stored timetable or the edits before it; then it places every lesson once.
TEST_P(ReopenEditTest, TheRunStartsFromTheSetsInputs) {
    w_class_kechengbiao* w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(choose(w, 1, 2, B));
    const FixedSnapshot before = take_snapshot();
    take_out_unfixed_lessons();
    EXPECT_EQ(total_lessons(ws().class_use), 1);  // 二班's fixed 语文
    EXPECT_TRUE(ws().th_using(3, 2, 3));          // 王, for it
    for (int t = 1; t <= 3; ++t)
        for (int k = 1; k <= 5; ++k) EXPECT_FALSE(ws().th_using(t, cell_day(k, 3), cell_period(k, 3))) << t << "/" << k;
    EXPECT_TRUE(hard_rules_hold(&before));
    book_shown_timetable(*w->dw_1);  // as loaded, less the edit

    ASSERT_TRUE(run_seeded(w, 7));
    EXPECT_TRUE(hard_rules_hold(&before));
    EXPECT_EQ(total_lessons(ws().class_use) + missing_lessons(), 10);
    EXPECT_EQ(ws().class_(2, 3, 2), kZh + QStringLiteral("*"));
}

// Another copy changes a lesson of 一班 in its "临时调课" and saves (the test's second connection
// stores what that copy's save stores), while this window still shows the lesson as it was; here
// 一班's 数学 (cell 2) and 音乐 (cell 4) change places and the result is saved.
class OtherCopyEditTest : public ReopenEditTest {
protected:
    static constexpr int kCells = 12;
    QString save(w_class_kechengbiao* w, const QString& title, const QString& text) {
        Script script;
        script.expect_box(title, text);
        w->cb_2->trigger(QStringLiteral("clicked"));
        return script.boxes().empty() ? QString() : script.boxes().front().box.reason;
    }
    void swap_maths_and_music(w_class_kechengbiao* w) {
        EXPECT_TRUE(choose(w, 1, 2, B));
        EXPECT_TRUE(choose(w, 1, 4, kMa));
        EXPECT_TRUE(choose(w, 1, 2, kMu));
    }
    QStringList stored_class(const QString& cls) {
        return stored_cells(QStringLiteral("class_kecheng"), QStringLiteral("class_name"), cls, kSet, 6);
    }
};

// The other copy's lesson lies in a cell this save does not write: both changes are stored, and the
// teacher timetable, rebuilt from the class rows as stored, has the other copy's lesson too (王
// teaches 一班 in cell 1, 张 no longer), so the class and teacher views agree.
TEST_P(OtherCopyEditTest, TheSwapIsStoredBesideItAndTheTeacherTimetableFollowsBoth) {
    w_class_kechengbiao* w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(lesson_change_elsewhere(db(), kSet, kC1, 1, kEn, kCells), QString());
    swap_maths_and_music(w);
    save(w, QStringLiteral("提示"), QStringLiteral("数据保存完毕!"));
    EXPECT_EQ(w->dw_1->modifiedcount(), 0);
    EXPECT_EQ(stored_class(kC1), (QStringList{kEn, kMu, kZh, kMa, kEn, B}));
    EXPECT_EQ(stored_class(kC2), (QStringList{kMa, kZh, kMu, B, kEn, kZh}));
    const QString N;
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("王"), kSet, 6),
              (QStringList{kC1, kC2, N, N, kC1, kC2}));
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("张"), kSet, 6),
              (QStringList{N, N, kC1, N, kC2, N}));
    expect_teachers_derived(kSet, kCells);
}

// The other copy changed a cell that the swap writes (一班's cell 4, day 2 period 1): the save stops
// naming it, stores nothing and keeps the swap on the screen; the set picked again shows the other
// copy's lesson.
TEST_P(OtherCopyEditTest, ASwapOverTheChangedCellIsRefusedNamingIt) {
    w_class_kechengbiao* w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(lesson_change_elsewhere(db(), kSet, kC1, 4, kZh, kCells), QString());
    swap_maths_and_music(w);
    const QString reason = save(w, QStringLiteral("警告"), QStringLiteral("发生错误,造成数据无法储存"));
    EXPECT_TRUE(reason.contains(QStringLiteral("“一班”星期二第1节的课"))) << reason.toStdString();
    EXPECT_EQ(stored_class(kC1), (QStringList{kZh, kMa, kZh, kZh, kEn, B}));
    expect_teachers_derived(kSet, kCells);
    EXPECT_EQ(shown(w, 1, 2), kMu);
    EXPECT_EQ(shown(w, 1, 4), kMa);
    EXPECT_EQ(w->dw_1->modifiedcount(), 1);

    ASSERT_TRUE(test::choose(*w->ddlb_1, kSet));
    EXPECT_EQ(shown(w, 1, 4), kZh);
    EXPECT_EQ(shown(w, 1, 2), kMa);
    EXPECT_EQ(w->dw_1->modifiedcount(), 0);
}

ORVANE_DB_BACKENDS(ReopenEditTest);
ORVANE_DB_BACKENDS(OtherCopyEditTest);

}  // namespace
}  // namespace orv::test
