// Loading a set into the working state: every step on a seeded database, over both backends.
#include <gtest/gtest.h>

#include "load_fixture.h"
#include "runtime/datawindow.h"
#include "scheduling/set_load.h"
#include "schema/griddefs.h"

namespace orv::test {
namespace {

using LoadTest = LoadDbTest;

QStringList items(std::initializer_list<QString> l) { return QStringList(l); }

TEST_P(LoadTest, CompleteSetFillsTheWorkingState) {
    ASSERT_TRUE(small_set().write());
    SetLoad load;
    load.load(QStringLiteral("  ") + kSet + QStringLiteral(" "), nullptr);

    EXPECT_EQ(load.missing, QStringList());
    EXPECT_EQ(term_name, kSet);
    EXPECT_EQ(week_count, 5);
    EXPECT_EQ(class_count, 7);
    EXPECT_EQ(subject_count, 3);
    EXPECT_EQ(subject(1), QStringLiteral("语文"));
    EXPECT_EQ(subject(3), QStringLiteral("物理"));
    EXPECT_EQ(subject_level(3, 1), QStringLiteral("禁止安排"));
    EXPECT_EQ(subject_level(1, 2), QStringLiteral("优先安排"));
    EXPECT_EQ(subject_level(2, 7), QStringLiteral("允许安排"));

    EXPECT_EQ(ban_shu, 2);
    EXPECT_EQ(teach_count, 3);
    EXPECT_EQ(classroom_count, 2);
    EXPECT_EQ(limit_count(1), 2);
    EXPECT_EQ(limit_count(2), 1);

    // Plan and double-lesson allowance (5 days).
    EXPECT_EQ(class_subject(1, 1), 6);
    EXPECT_EQ(class_double(1, 1), 1);
    EXPECT_EQ(class_subject(1, 2), 5);
    EXPECT_EQ(class_double(1, 2), 0);
    EXPECT_EQ(class_subject(2, 2), 0);

    // Teacher and room of every class and subject; no teacher is teach_count + 1, own room count + 1.
    EXPECT_EQ(data_class(1, 1).th_no, 1);
    EXPECT_EQ(data_class(1, 2).th_no, 2);
    EXPECT_EQ(data_class(1, 3).th_no, 3);
    EXPECT_EQ(data_class(1, 3).classroom_no, 1);
    EXPECT_EQ(data_class(1, 1).classroom_no, 3);
    EXPECT_EQ(data_class(2, 3).th_no, 4);
    EXPECT_EQ(data_class(2, 2).th_no, 4);  // no lessons, written all the same

    // One record per class and subject with lessons, class by class, subject by subject.
    struct Rec { int cls, subj, per_week, th, room; };
    const std::vector<Rec> want = {{1, 1, 6, 1, 3}, {1, 2, 5, 2, 3}, {1, 3, 2, 3, 1}, {2, 1, 5, 1, 3}, {2, 3, 1, 4, 3}};
    ASSERT_EQ(total_th_subject, static_cast<int>(want.size()));
    for (int n = 1; n <= total_th_subject; ++n) {
        const th_data_rec& r = th_data(n);
        const Rec& e = want[static_cast<size_t>(n - 1)];
        EXPECT_EQ(r.class_count, e.cls) << n;
        EXPECT_EQ(r.subject_no, e.subj) << n;
        EXPECT_EQ(r.week_count, e.per_week) << n;
        EXPECT_EQ(r.th_no, e.th) << n;
        EXPECT_EQ(r.classroom_no, e.room) << n;
        EXPECT_FALSE(r.has_sort) << n;
    }

    // 李老师 is unavailable on day 2, period 2 (cell 9).
    EXPECT_TRUE(th_using(2, 2, 2));
    EXPECT_TRUE(disabled_teacher(2, 2, 2));
    EXPECT_FALSE(disabled_teacher(2, 2, 1));
    EXPECT_EQ(disable_teacher(2), 0);
    // 实验室 in cell 3; cell 40 lies beyond a 35-cell week.
    EXPECT_TRUE(disable_classroom(1, 1, 3));
    EXPECT_EQ(disable_room(1), 1);
    EXPECT_EQ(disable_room(2), 0);
    // 二班 has no lesson in cell 35 (day 5, period 7).
    EXPECT_EQ(class_(5, 7, 2), kNoLesson);
    EXPECT_EQ(class_(5, 6, 2), kFree);

    // 语文 fixed in cells 1 and 2 of 一班: a double on day 1, booked for 张老师.
    EXPECT_EQ(class_(1, 1, 1), QStringLiteral("语文*"));
    EXPECT_EQ(class_(1, 2, 1), QStringLiteral("语文*"));
    EXPECT_EQ(class_use(1, 1), 2);
    EXPECT_EQ(class_days_used(1, 1, 1), 2);
    EXPECT_EQ(class_double_used(1, 1), 1);
    EXPECT_TRUE(th_using(1, 1, 1));
    EXPECT_TRUE(th_using(1, 1, 2));
    EXPECT_EQ(th_used(1, 1), 2);
    EXPECT_EQ(classroom_used(1, 1, 1), 0);
    EXPECT_EQ(class_(1, 3, 1), kFree);
}

ORVANE_DB_BACKENDS(LoadTest);

}  // namespace
}  // namespace orv::test
