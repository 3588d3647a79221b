// The library edition's earlier scheduling: the window's own lesson records (the classes of one
// teacher, subject and grade with the same lessons per week, up to 30 to a record), the rules of
// seven periods, the " 2_1" pass over those records (also under " 3_1", "4_1", " 5_1", "6_1" and
// " 7_1"), its "3_2" of two lessons two days apart, and its run for sets of 2 to 7 days.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/working_state.h"
#include "core/random.h"
#include "scheduling/passes/earlier.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/run.h"
#include "scheduling/run_button.h"
#include "scheduling/scheduling_window_fixture.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/snapshot.h"

namespace orv::test {
namespace {

static_assert(kLibraryEdition);
// The earlier build keeps the period rules of seven periods.
static_assert(std::remove_reference_t<decltype(ws().subject_level)>::Inner::bound == 7);

// A window record of the earlier build, appended after those there are.
void window_record(int teacher, int subject_no, int per_week, const std::vector<int>& classes) {
    EarlierRecords& er = ws().earlier.make();
    const int m = ++er.total_th_subject;
    er.th_data(m) = earlier_record{};
    er.th_data(m).th_no = teacher;
    er.th_data(m).subject_no = subject_no;
    er.th_data(m).week_count = per_week;
    for (int c : classes) er.th_class(m, ++er.th_data(m).class_count) = c;
}

// The days of the week holding a lesson of the subject for the class, in order.
std::vector<int> days_with(int c, int s) {
    std::vector<int> out;
    for (int d = 1; d <= ws().week_count; ++d)
        if (ws().class_days_used(c, s, d) > 0) out.push_back(d);
    return out;
}

class EarlierPassTest : public ::testing::Test {
protected:
    void SetUp() override { seed_random(4711); }
    void TearDown() override { reset_working_state(); }
};

// " 2_1": every class of a drawn one-lesson record that has no lesson of the subject gets one, in
// the first free preferred period of a drawn day, else an allowed one; a class that has one keeps
// it; records of other counts are left alone.
TEST_F(EarlierPassTest, SingleLessonPassPlacesEveryClassOfARecord) {
    SchoolBuilder b(5, 6);
    b.classes(3).teachers(2).subjects({QStringLiteral("语文"), QStringLiteral("音乐")});
    for (int c = 1; c <= 3; ++c) b.lesson(c, 1, 2, 1).lesson(c, 2, 1, 2);
    b.prefer(2, 4).forbid(2, 1);
    b.placed(2, 3, 2, 2);  // 二班 has its 音乐 already
    window_record(2, 2, 1, {1, 2, 3});
    window_record(1, 1, 2, {1, 2, 3});
    const FixedSnapshot before = take_snapshot();

    cb_week21();

    EXPECT_TRUE(hard_rules_hold(&before));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(ws().class_use(c, 2), 1) << c;
    EXPECT_EQ(ws().class_(3, 2, 2), QStringLiteral("音乐1"));  // kept where it was
    // Teacher 2 takes the preferred period on the first class's day; another class drawn onto the
    // same day takes an allowed period, never the forbidden first one.
    for (int c : {1, 3}) {
        const std::vector<int> on = days_with(c, 2);
        ASSERT_EQ(on.size(), 1u) << c;
        EXPECT_NE(ws().class_(on[0], 1, c), QStringLiteral("音乐1")) << c;
    }
    EXPECT_TRUE(ws().earlier->th_data(1).has_sort);
    EXPECT_FALSE(ws().earlier->th_data(2).has_sort);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(ws().class_use(c, 1), 0) << c;
}

// Classes are handled from the last listed to the first: with one preferred period a day and the
// teacher shared, the class listed last is the first to be tried. A class without a free cell is
// skipped; the record is taken all the same.
TEST_F(EarlierPassTest, SingleLessonPassGoesFromTheLastClassAndSkipsFullClasses) {
    SchoolBuilder b(1, 3);
    b.classes(3).teachers(1).subjects({QStringLiteral("音乐")});
    for (int c = 1; c <= 3; ++c) b.lesson(c, 1, 1, 1);
    b.prefer(1, 2);
    for (int p = 1; p <= 3; ++p) b.no_lesson(1, 1, p);  // 一班 has no lesson cell at all
    window_record(1, 1, 1, {1, 2, 3});
    const FixedSnapshot before = take_snapshot();

    cb_week21();

    EXPECT_TRUE(hard_rules_hold(&before));
    EXPECT_EQ(ws().class_(1, 2, 3), QStringLiteral("音乐1"));  // the last class took the preferred period
    EXPECT_EQ(ws().class_(1, 1, 2), QStringLiteral("音乐1"));  // the next the first allowed one
    EXPECT_EQ(ws().class_use(1, 1), 0);
    EXPECT_TRUE(ws().earlier->th_data(1).has_sort);
}

// "3_2" of the earlier build: both lessons of every class of a two-lesson record that has none of
// the subject, on two days exactly two apart, each where the scans (or a move) find a place; the
// marker "2". A class with a lesson of the subject, or without a pair of days with free cells, gets
// nothing; the record is taken all the same.
TEST_F(EarlierPassTest, TwoLessonPassPutsEachClassOnTwoDaysTwoApart) {
    struct Case {
        const char* name;
        int days;
        bool day1_closed;   // class 1 has no lesson cell on day 1
        bool has_one;       // class 2 already has one lesson of the subject
    };
    const Case cases[] = {
        {"three days", 3, false, false},
        {"five days", 5, false, false},
        {"three days, day 1 closed for class 1", 3, true, false},
        {"a class with one lesson already", 3, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SchoolBuilder b(k.days, 4);
        b.classes(2).teachers(1).subjects({QStringLiteral("物理"), QStringLiteral("语文")});
        for (int c = 1; c <= 2; ++c) b.lesson(c, 1, 2, 1).lesson(c, 2, 1, kNoTeacher);
        b.prefer(1, 3);
        if (k.day1_closed)
            for (int p = 1; p <= 4; ++p) b.no_lesson(1, 1, p);
        if (k.has_one) b.placed(2, 2, 4, 1);
        window_record(1, 1, 2, {1, 2});
        window_record(kMaxTeachers, 2, 1, {1, 2});
        const FixedSnapshot before = take_snapshot();

        cb_week32();

        EXPECT_TRUE(hard_rules_hold(&before));
        EXPECT_TRUE(ws().earlier->th_data(1).has_sort);
        EXPECT_FALSE(ws().earlier->th_data(2).has_sort);
        for (int c = 1; c <= 2; ++c) {
            SCOPED_TRACE(c);
            const std::vector<int> on = days_with(c, 1);
            const bool none_possible = c == 1 && k.day1_closed && k.days == 3;
            if (none_possible) {
                EXPECT_TRUE(on.empty());
            } else if (c == 2 && k.has_one) {
                EXPECT_EQ(on, std::vector<int>{2});
            } else {
                ASSERT_EQ(on.size(), 2u);
                EXPECT_EQ(on[1] - on[0], 2);
                for (int d : on)
                    for (int p = 1; p <= 4; ++p)
                        if (get_subjectno(d, p, c) == 1) EXPECT_EQ(ws().class_(d, p, c), QStringLiteral("物理2"));
            }
            EXPECT_EQ(ws().class_use(c, 2), 0);  // the one-lesson record is not this pass's
        }
        // The teacher's first class took the preferred period on both of its days.
        if (!k.day1_closed && !k.has_one && k.days == 3) {
            int preferred = 0;
            for (int c = 1; c <= 2; ++c)
                for (int d : {1, 3}) preferred += ws().class_(d, 3, c) == QStringLiteral("物理2");
            EXPECT_EQ(preferred, 2);
        }
    }
}

// When a day's free periods do not suit the lesson, a placed lesson moves aside for it (one step).
TEST_F(EarlierPassTest, TwoLessonPassMakesRoomWithAMove) {
    SchoolBuilder b(3, 2);
    b.classes(1).teachers(2).subjects({QStringLiteral("物理"), QStringLiteral("语文")});
    b.lesson(1, 1, 2, 1).lesson(1, 2, 2, 2);
    b.forbid(1, 2);
    b.placed(1, 1, 1, 2).placed(1, 3, 1, 2);  // 语文 holds period 1, the only one 物理 may take
    window_record(1, 1, 2, {1});
    const FixedSnapshot before = take_snapshot();

    cb_week32();

    EXPECT_TRUE(hard_rules_hold(&before));
    for (int d : {1, 3}) {
        EXPECT_EQ(ws().class_(d, 1, 1), QStringLiteral("物理9"));
        EXPECT_EQ(ws().class_(d, 2, 1), QStringLiteral("语文9"));
    }
}

// Periods past the seventh have no rule in the earlier build: they read as allowed, so an
// 8-period set still offers its eighth period.
TEST_F(EarlierPassTest, PeriodsPastTheSeventhReadAsAllowed) {
    SchoolBuilder b(1, 8);
    b.classes(1).teachers(1).subjects({QStringLiteral("语文")});
    b.lesson(1, 1, 1, 1).forbid(1, 8).forbid(1, 7);
    for (int p = 1; p <= 6; ++p) b.no_lesson(1, 1, p);
    EXPECT_EQ(period_rule(1, 7), QStringLiteral("禁止安排"));
    EXPECT_EQ(period_rule(1, 8), QStringLiteral("允许安排"));
    EXPECT_EQ(find_keshi(1, 1, 1, 1, 2), QStringLiteral("1#8"));
}

// The run's passes per number of days: " 2_1" first (under its copies' names for 3 to 7 days),
// "3_2" after it for 3 days, " 5_1" after "5_4".."5_2"; no repair.
TEST(EarlierRunTest, FiresTheEarlierPassesForTwoToSevenDays) {
    const std::vector<QStringList> expected = {
        {},
        {"cb_week21"},
        {"cb_week31", "cb_week32"},
        {"cb_week41", "cb_week42", "cb_week43"},
        {"cb_week54", "cb_week53", "cb_week52", "cb_week51", "cb_week58", "cb_week57", "cb_week56", "cb_week55"},
        {"cb_week61", "cb_week63", "cb_week62", "cb_week65", "cb_week64"},
        {"cb_week71", "cb_week72", "cb_week73", "cb_week74", "cb_week75", "cb_week76"},
    };
    for (int days = 1; days <= 7; ++days) {
        SCOPED_TRACE(days);
        EXPECT_EQ(pass_sequence(days), expected[static_cast<size_t>(days - 1)]);
        EXPECT_EQ(run_supported(days), days >= 2);
    }
    // The first pass of every run is the earlier build's " 2_1".
    for (const char* name : {"cb_week31", "cb_week41", "cb_week51", "cb_week61", "cb_week71"})
        EXPECT_EQ(pass_by_name(QString::fromLatin1(name)), pass_by_name(QStringLiteral("cb_week21"))) << name;
}

// ---- Through the window and the database ----

class EarlierWindowTest : public SchedulingWindowDbTest {
protected:
    struct Rec {
        int teacher;
        int subject;
        int per_week;
        std::vector<int> classes;
        bool operator==(const Rec&) const = default;
    };
    static std::vector<Rec> window_records() {
        std::vector<Rec> out;
        if (!ws().earlier) return out;
        const EarlierRecords& er = *ws().earlier;
        for (int m = 1; m <= er.total_th_subject; ++m) {
            const earlier_record& r = er.th_data(m);
            Rec x{r.th_no, r.subject_no, r.week_count, {}};
            for (int i = 1; i <= r.class_count; ++i) x.classes.push_back(er.th_class(m, i));
            EXPECT_FALSE(r.has_sort);
            out.push_back(x);
        }
        return out;
    }
};

// The records go through the teachers, the subjects and the grades: a class joins the record begun
// last for its teacher, subject and grade when it has the same lessons per week; lessons without
// a teacher of the set are kept under the number that stands for none.
TEST_P(EarlierWindowTest, TheLoadGathersTheClassesOfATeacherSubjectAndGrade) {
    const QString zh = QStringLiteral("语文"), ma = QStringLiteral("数学"), ph = QStringLiteral("物理");
    const QString zhang = QStringLiteral("张"), li = QStringLiteral("李"), wang = QStringLiteral("王");
    SetSeed s(QStringLiteral("分组"), 5, 6);
    s.subjects({zh, ma, ph}).room(QStringLiteral("实验室"), 1);
    const QStringList names = {"一班", "二班", "三班", "四班", "五班"};
    for (int c = 0; c < 5; ++c) s.klass(names[c], c < 3 ? QStringLiteral("高一") : QStringLiteral("高二"));
    s.teacher(zhang).teacher(li).teacher(wang);
    s.lessons(names[0], zh, 5, zhang).lessons(names[1], zh, 5, zhang).lessons(names[2], zh, 4, zhang);
    s.lessons(names[3], zh, 5, zhang).lessons(names[4], zh, 5, zhang);
    s.lessons(names[0], ma, 1, li).lessons(names[1], ma, 1, wang).lessons(names[2], ma, 1, li);
    s.lessons(names[4], ph, 1);
    ASSERT_TRUE(s.write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, QStringLiteral("分组"));
    ASSERT_TRUE(w->loaded()->complete()) << w->loaded()->missing.join(QLatin1Char(',')).toStdString();

    const std::vector<Rec> expected = {
        {1, 1, 5, {1, 2}}, {1, 1, 4, {3}}, {1, 1, 5, {4, 5}},  // 张's 语文: 高一 by count, then 高二
        {2, 2, 1, {1, 3}}, {3, 2, 1, {2}},                     // 数学 of 李, of 王
        {4, 3, 1, {5}},                                        // 物理 without a teacher
    };
    EXPECT_EQ(window_records(), expected);
    // The engine's own records stay one per class and subject.
    EXPECT_EQ(ws().total_th_subject, 9);
}

// A record holds at most 30 classes: the 31st of the same teacher, subject and grade begins the next.
TEST_P(EarlierWindowTest, ARecordHoldsAtMostThirtyClasses) {
    const QString mu = QStringLiteral("音乐");
    SetSeed s(QStringLiteral("三十一班"), 5, 6);
    s.subjects({mu}).room(QStringLiteral("琴房"), 1).teacher(QStringLiteral("周"));
    for (int c = 1; c <= 31; ++c) s.klass(QStringLiteral("%1班").arg(c), QStringLiteral("初一"));
    for (int c = 1; c <= 31; ++c) s.lessons(QStringLiteral("%1班").arg(c), mu, 1, QStringLiteral("周"));
    ASSERT_TRUE(s.write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, QStringLiteral("三十一班"));
    ASSERT_TRUE(w->loaded()->complete());

    std::vector<int> first(30);
    for (int c = 1; c <= 30; ++c) first[static_cast<size_t>(c - 1)] = c;
    const std::vector<Rec> expected = {{1, 1, 1, first}, {1, 1, 1, {31}}};
    EXPECT_EQ(window_records(), expected);
}

// The teacher assignments are read, and the records built, before the room assignments: with both
// tables missing, "科任教师设置" comes first in the missing-data list.
TEST_P(EarlierWindowTest, TheTeacherAssignmentsAreReadBeforeTheRoomAssignments) {
    ASSERT_TRUE(small_set().without(SeedPart::TeacherOfClass).without(SeedPart::RoomOfClass).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, kSet);
    const QStringList items = list_items(w->lb_1);
    const auto teachers = items.indexOf(QStringLiteral("科任教师设置"));
    const auto rooms = items.indexOf(QStringLiteral("功能室设置"));
    ASSERT_GE(teachers, 0);
    ASSERT_GE(rooms, 0);
    EXPECT_LT(teachers, rooms);
}

// The run of sets of 2 to 7 days, end to end in the window: every hard rule kept, the double lessons
// of subjects with more lessons than days placed first, then every one-lesson lesson by " 2_1" (or
// its copy), and in a 3-day week every two-lesson subject on days 1 and 3 by "3_2".
TEST_P(EarlierWindowTest, TheRunSchedulesSetsOfTwoToSevenDays) {
    const QStringList subjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("音乐"),
                                  QStringLiteral("美术")};
    for (int days = 2; days <= 7; ++days) {
        SCOPED_TRACE(days);
        const QString name = QStringLiteral("%1天").arg(days);
        // The fixed lessons' table serves every set by class name: each set has classes of its own.
        QStringList classes;
        for (const char* c : {"一班", "二班", "三班"}) classes << name + QString::fromUtf8(c);
        SetSeed s(name, days, 5);
        s.subjects(subjects).room(QStringLiteral("画室"), 1);
        for (const QString& c : classes) s.klass(c, QStringLiteral("初一"));
        for (const char* t : {"赵", "钱", "孙", "李"}) s.teacher(QString::fromUtf8(t));
        for (const QString& c : classes) {
            s.lessons(c, subjects[0], days + 1, QStringLiteral("赵"));  // one double lesson
            s.lessons(c, subjects[1], 2, QStringLiteral("钱"));
            s.lessons(c, subjects[2], 1, QStringLiteral("孙"));
            s.lessons(c, subjects[3], 1, QStringLiteral("李"), QStringLiteral("画室"));
        }
        s.rule(subjects[2], 1, QStringLiteral("禁止安排")).no_lesson(classes[0], 2).fixed(classes[1], 3, subjects[1]);
        ASSERT_TRUE(s.write());
        w_class_kechengbiao* w = open();
        ASSERT_NE(w, nullptr);
        pick(w, name);
        ASSERT_TRUE(w->loaded()->complete());
        const FixedSnapshot before = take_snapshot();
        {
            Script script;
            script.expect_box(kRunTitle, kRunStartText).expect_box(kRunTitle, kRunDoneText);
            seed_random(900 + static_cast<unsigned>(days));
            w->cb_11->trigger(QStringLiteral("clicked"));
        }
        EXPECT_TRUE(hard_rules_hold(&before));
        const int planned = total_lessons(ws().class_subject), placed = total_lessons(ws().class_use);
        RecordProperty(QStringLiteral("placed_%1_days").arg(days).toStdString(), placed);
        std::printf("library run, %d days: %d of %d lessons placed\n", days, placed, planned);
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(ws().class_use(c, 3), 1);
            EXPECT_EQ(ws().class_use(c, 4), 1);
            EXPECT_GE(ws().class_double_used(c, 1), 1);
            if (days == 3 && c != 2) EXPECT_EQ(days_with(c, 2), (std::vector<int>{1, 3}));
        }
        for (int m = 1; m <= ws().earlier->total_th_subject; ++m) {
            const earlier_record& r = ws().earlier->th_data(m);
            EXPECT_EQ(r.has_sort, r.week_count == 1 || (days == 3 && r.week_count == 2)) << m;
        }
        if (days == 5) save_png(*w, QStringLiteral("library_scheduling_run"));
        state.release();
        close_all_windows();
    }
}

ORVANE_DB_BACKENDS(EarlierWindowTest);

}  // namespace
}  // namespace orv::test
