// The scheduling window beside the other windows that choose or clear the current set: what it
// checks, runs and saves is the set it loaded, whatever the set list does meanwhile.
#include <gtest/gtest.h>

#include "app/current_set.h"
#include "app/w_initlize.h"
#include "core/random.h"
#include "runtime/db/transaction.h"
#include "timetable/hand_edit.h"
#include "scheduling/run_button.h"
#include "timetable/save_timetable.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/script.h"
#include "timetable_fixture.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("初一");
const QString kOther = QStringLiteral("初二");  // 6 days of 7 periods, no other data
const QString kClassOne = QStringLiteral("一班"), kClassTwo = QStringLiteral("二班");
constexpr int kWeekDays = 5, kDayPeriods = 4;

// 5 days of 4 periods; 张 teaches 语文 and 李 数学 in both classes, 3 lessons each.
SetSeed two_class_set() {
    SetSeed s(kSet, kWeekDays, kDayPeriods);
    s.subjects({kZh, kMa}).room(QStringLiteral("实验室"), 1).klass(kClassOne).klass(kClassTwo);
    s.teacher(QStringLiteral("张")).teacher(QStringLiteral("李"));
    for (const QString& c : {kClassOne, kClassTwo}) s.lessons(c, kZh, 3, QStringLiteral("张")).lessons(c, kMa, 3, QStringLiteral("李"));
    return s;
}

class TwoWindowsTest : public SchedulingWindowTest {
protected:
    void SetUp() override {
        SchedulingWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(two_class_set().write());
        ASSERT_TRUE(SetSeed(kOther, 6, 7).only({SeedPart::SetRow}).write());
        w = open_and_pick(kSet);
        ASSERT_NE(w, nullptr);
        Script script;
        script.expect_box(kRunTitle, kRunStartText).expect_box(kRunTitle, kRunDoneText);
        seed_random(7);
        ASSERT_TRUE(click(*w, QStringLiteral("cb_11")));
    }

    QString shown(int row, int cell) const { return w->dw_1->getitemstring(row, QStringLiteral("class_%1").arg(cell)); }

    // The first week cell where class 1 has the subject and class 2 has not; 0 when there is none.
    int cell_of_class_one(const QString& subject) const {
        for (int k = 1; k <= kWeekDays * kDayPeriods; ++k)
            if (shown(1, k) == subject && shown(2, k) != subject) return k;
        return 0;
    }

    w_initlize* open_set_list() { return open_as<w_initlize>(QStringLiteral("w_initlize")); }

    w_class_kechengbiao* w = nullptr;
};

// The set list closed with "关闭" clears the current set; the scheduling window still refuses a
// hand edit that double-books 李, who teaches 数学 in both classes.
TEST_P(TwoWindowsTest, SetListClosedMeanwhileLeavesTheHandEditChecked) {
    w_initlize* list = open_set_list();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(click(*list, QStringLiteral("cb_5")));
    EXPECT_FALSE(current_set().chosen());

    const int k = cell_of_class_one(kMa);
    ASSERT_GT(k, 0);
    const QString before = shown(2, k);
    {
        Script script;
        script.expect_box(kConflictTitle, kConflictText);
        EXPECT_FALSE(choose(w, 2, k, kMa));
    }
    EXPECT_EQ(shown(2, k), before);
    EXPECT_EQ(w->state().week_count, kWeekDays);
    EXPECT_EQ(w->state().class_count, kDayPeriods);
}

// Another set chosen in the set list becomes current; the scheduling window saves the set it
// loaded, under that set's name, with its own days and periods.
TEST_P(TwoWindowsTest, AnotherSetChosenMeanwhileIsNotWhatTheSchedulingWindowSaves) {
    w_initlize* list = open_set_list();
    ASSERT_NE(list, nullptr);
    const int row = list->dw_2->find(eq(QStringLiteral("biao_name"), kOther), 1, list->dw_2->rowcount());
    ASSERT_GT(row, 0);
    list->dw_2->doubleclicked(row, 1);
    ASSERT_EQ(current_set().name, kOther);
    EXPECT_EQ(current_set().days, 6);

    QStringList class_one;
    for (int k = 1; k <= kWeekDays * kDayPeriods; ++k) class_one << shown(1, k);
    {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        ASSERT_TRUE(click(*w, QStringLiteral("cb_2")));
    }
    sqlca.rollback();
    EXPECT_EQ(stored_cells(QStringLiteral("class_kecheng"), QStringLiteral("class_name"), kClassOne, kSet, kWeekDays * kDayPeriods), class_one);
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOther), 0);
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOther), 0);
    EXPECT_EQ(w->state().week_count, kWeekDays);
}

// A set deleted after the scheduling window listed it cannot be picked: a message, and the window
// and the current set stay on the set loaded before.
TEST_P(TwoWindowsTest, PickingASetDeletedMeanwhileKeepsTheLoadedSet) {
    ASSERT_TRUE(sqlca.execute(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {kOther}));
    ASSERT_TRUE(sqlca.commit());
    const SetLoad* loaded = w->loaded();
    {
        Script script;
        script.expect_box(QStringLiteral("警告"), kSetGoneText);
        ASSERT_TRUE(test::choose(*w->ddlb_1, kOther));
    }
    EXPECT_EQ(w->loaded(), loaded);
    EXPECT_EQ(w->ddlb_1->text(), kSet);
    EXPECT_EQ(current_set().name, kSet);
    EXPECT_EQ(w->state().week_count, kWeekDays);
    EXPECT_FALSE(w->cb_11->enabled());  // still the run's result
}

ORVANE_DB_BACKENDS(TwoWindowsTest);

}  // namespace
}  // namespace orv::test
