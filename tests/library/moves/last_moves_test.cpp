// The library's one- and two-step move searches: which move they choose on days of up to 14
// periods, that they read the teachers' busy marks and nothing else, that what they find keeps the
// hard rules once carried out, their bounds, and a set of 12 periods loaded from the database.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/moves.h"
#include "engine/working_state.h"
#include "scheduling/scheduling_window_fixture.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"
#include "support/seed_set.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

static_assert(kLibraryEdition);

const QStringList kNames = {"语文", "数学", "英语", "物理", "化学", "生物", "历史",
                            "地理", "音乐", "美术", "体育", "信息", "政治", "劳动"};
constexpr int kSubjectsTaught = 14;
constexpr int kMaths = 2;  // the lesson to place

class LastMoves : public ::testing::Test {
public:
    void TearDown() override { reset_working_state(); }

    // `classes` classes, `days` days of `periods` periods; subject s is taught by teacher s in every
    // class, two lessons a week.
    void school(int periods, int days = 1, int classes = 14) {
        b_ = std::make_unique<SchoolBuilder>(days, periods);
        b_->classes(classes).teachers(kSubjectsTaught).subjects(kNames).rooms({1});
        for (int c = 1; c <= classes; ++c)
            for (int s = 1; s <= kSubjectsTaught; ++s) b_->lesson(c, s, 2, s);
    }
    // The lessons of class `c` on day `d`, subject by period (0: the cell stays free).
    void lessons(const std::vector<int>& subjects, int c = 1, int d = 1) {
        for (size_t i = 0; i < subjects.size(); ++i)
            if (subjects[i] != 0) b_->placed(c, d, static_cast<int>(i) + 1, subjects[i]);
    }
    // Teacher t teaches another class (the first one free then) in that period, so is busy there.
    void teaches_elsewhere(int t, int period, int d = 1) {
        for (int c = 2; c <= ws().ban_shu; ++c)
            if (ws().class_(d, period, c) == kFree) {
                b_->placed(c, d, period, t);
                return;
            }
        FAIL() << "no class left for teacher " << t;
    }
    std::unique_ptr<SchoolBuilder> b_;
};

struct SearchCase {
    const char* name;
    int periods;
    std::vector<int> day;  // class 1, day 1: subject by period, 0 free
    std::function<void(LastMoves&)> setup;
    Move expected;
};

// The case's school and day set up, the search asked for the maths lesson of class 1 on day 1:
// it answers the expected move and changes nothing.
template <typename Search>
void run_case(LastMoves& t, const SearchCase& c, Search search) {
    SCOPED_TRACE(c.name);
    t.school(c.periods);
    t.lessons(c.day);
    c.setup(t);
    const auto before = capture_working_state();
    EXPECT_EQ(search(1, 1, kMaths), c.expected);
    EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
}

// The one-step search: the lowest free period that has a partner, and for it the partner in the
// highest period; only the two teachers' busy marks decide.
TEST_F(LastMoves, OneStepSearchChoosesTheLowestFreePeriodAndTheHighestPartner) {
    const std::vector<int> ten = {1, 3, 4, 5, 6, 7, 8, 9, 0, 11};  // free 9, 体育 at 10
    const SearchCase cases[] = {
        {"free 3, partners at 5 and 7", 7, {1, 3, 0, 4, 5, 6, 7}, [](LastMoves&) {}, one_step_move(3, 7)},
        {"period 2 has no partner, period 4 takes the one at 6", 7, {1, 0, 3, 0, 5, 6, 7},
         [](LastMoves& t) {
             for (int s : {1, 3, 5, 6, 7}) t.teaches_elsewhere(s, 2);
             t.teaches_elsewhere(7, 4);
         },
         one_step_move(4, 6)},
        {"no free cell", 10, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}, [](LastMoves&) {}, Move{}},
        {"a fixed lesson never moves", 10, {1, 3, 4, 5, 6, 7, 8, 9, 0, 0},
         [](LastMoves& t) { t.b_->fixed(1, 1, 10, 11); }, one_step_move(9, 8)},
        {"the partner's teacher teaches another class in the free period", 10, ten,
         [](LastMoves& t) { t.teaches_elsewhere(11, 9); }, one_step_move(9, 8)},
        {"the new lesson's teacher teaches the partner", 10, ten,
         [](LastMoves&) { set_teacher(1, kMaths, 11); }, one_step_move(9, 8)},
        {"the new lesson's teacher is busy in the partners' periods", 10, ten,
         [](LastMoves& t) {
             t.teaches_elsewhere(kMaths, 10);
             t.teaches_elsewhere(kMaths, 8);
         },
         one_step_move(9, 7)},
        {"a cell naming no subject and a cell without a lesson are passed over", 10, {1, 3, 4, 5, 6, 7, 8, 0, 0, 0},
         [](LastMoves& t) {
             ws().class_(1, 10, 1) = QStringLiteral("书法1");
             t.b_->no_lesson(1, 1, 8);
         },
         one_step_move(9, 7)},
        {"a cell's subject is its text without the last character", 10, ten,
         [](LastMoves&) {
             ws().subject(11) = QStringLiteral("体育1");
             ws().class_(1, 10, 1) = QStringLiteral("体育11");
         },
         one_step_move(9, 10)},
        {"free 10 has no partner on a day of 14, free 14 takes the one at 13", 14,
         {1, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12, 13, 0},
         [](LastMoves& t) {
             for (int s : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) t.teaches_elsewhere(s, 10);
         },
         one_step_move(14, 13)},
    };
    for (const SearchCase& c : cases) run_case(*this, c, last_adjust);
    // The decimal reading where the day has at most 9 periods.
    school(7);
    lessons({1, 3, 0, 4, 5, 6, 7});
    EXPECT_EQ(move_code(last_adjust(1, 1, kMaths), 7), 37);
    lessons({0, 0, 5});
    EXPECT_EQ(move_code(last_adjust(1, 1, kMaths), 7), 8);  // nothing: periods + 1
}

// The two-step search: the lowest free period that has a chain; for it the highest first lesson A
// that has a second one, and for that A the lowest lesson B.
TEST_F(LastMoves, TwoStepSearchChoosesTheLowestFreePeriodTheHighestFirstAndTheLowestSecond) {
    const SearchCase cases[] = {
        {"free 2, A at 7, B at 3", 7, {1, 0, 3, 4, 5, 6, 7},
         [](LastMoves& t) { t.teaches_elsewhere(kMaths, 1); }, two_step_move(2, 7, 3)},
        {"free 2 has no chain, free 9 has A at 10 and B at 1", 10, {1, 0, 3, 4, 5, 6, 7, 8, 0, 9},
         [](LastMoves& t) {
             for (int s : {1, 3, 4, 5, 6, 7, 8, 9}) t.teaches_elsewhere(s, 2);
         },
         two_step_move(9, 10, 1)},
        {"A whose teacher is busy in the free period is passed over", 7, {1, 0, 3, 4, 5, 6, 7},
         [](LastMoves& t) {
             t.teaches_elsewhere(kMaths, 1);
             t.teaches_elsewhere(7, 2);
         },
         two_step_move(2, 6, 3)},
        {"B whose teacher is busy in A's period is passed over", 7, {1, 0, 3, 4, 5, 6, 7},
         [](LastMoves& t) {
             t.teaches_elsewhere(kMaths, 1);
             t.teaches_elsewhere(3, 7);
         },
         two_step_move(2, 7, 4)},
        {"fixed lessons and unknown cells are neither A nor B", 7, {0, 0, 3, 4, 0, 0, 0},
         [](LastMoves& t) {
             t.b_->fixed(1, 1, 7, 7);
             ws().class_(1, 1, 1) = QStringLiteral("书法1");
             t.teaches_elsewhere(kMaths, 3);
         },
         two_step_move(2, 3, 4)},
        {"no chain when the new lesson's teacher is busy in every lesson's period", 4, {1, 0, 3, 4},
         [](LastMoves& t) {
             for (int p : {1, 3, 4}) t.teaches_elsewhere(kMaths, p);
         },
         Move{}},
        {"a chain of periods 12 to 14", 14, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14},
         [](LastMoves& t) {
             for (int p = 1; p <= 11; ++p) t.teaches_elsewhere(kMaths, p);
         },
         two_step_move(12, 14, 13)},
    };
    for (const SearchCase& c : cases) run_case(*this, c, last_find);
    school(7);
    lessons({1, 0, 3, 4, 5, 6, 7});
    teaches_elsewhere(kMaths, 1);
    EXPECT_EQ(move_code(last_find(1, 1, kMaths), 7), 273);
}

// A lesson cannot make room for itself: where the only "second" lesson that passes the teacher
// tests is the first one (its teacher is none of the set's, so never marked busy), the chain takes
// another first lesson, and the chain found is carried out within the hard rules.
TEST_F(LastMoves, TheSecondLessonOfAChainIsNeverTheFirst) {
    school(3);
    lessons({0, 1, 3});
    set_teacher(1, 3, kSubjectsTaught + 1);  // 英语 of class 1 has no teacher of the set
    teaches_elsewhere(1, 3);                 // 语文 may not go to 英语's period
    const FixedSnapshot snapshot = take_snapshot();
    const Move chain = last_find(1, 1, kMaths);
    EXPECT_EQ(chain, two_step_move(1, 2, 3));
    ASSERT_EQ(second_diaoke(1, kMaths, 1, chain), 1);
    EXPECT_EQ(ws().class_(1, 3, 1), QStringLiteral("数学f"));
    EXPECT_TRUE(hard_rules_hold(&snapshot));
}

// A teacher number outside the set's teachers is never busy, and is never used as an index: as
// the teacher of the lesson that moves and as the teacher of the new lesson.
TEST_F(LastMoves, TeacherNumbersOutsideTheSetAreNeverBusy) {
    for (int t : {0, -3, kSubjectsTaught + 1, 1000, 1001, 32767}) {
        SCOPED_TRACE(t);
        school(4);
        lessons({1, 0, 3, 4});
        // Where the number indexes the busy table, every cell of the day is marked: a search that
        // read the mark would find nothing.
        if (t >= 1 && t <= kMaxTeachers)
            for (int p = 1; p <= 4; ++p) ws().th_using(t, 1, p) = true;
        ws().data_class(1, 4).th_no = t;       // 物理 at 4, the highest partner
        ws().data_class(1, kMaths).th_no = t;  // the new lesson
        EXPECT_EQ(last_adjust(1, 1, kMaths), one_step_move(2, 4));
        EXPECT_EQ(last_find(1, 1, kMaths), two_step_move(2, 4, 1));
    }
}

// Arguments outside the arrays find nothing; periods and subjects beyond the limits are read up to
// the limits only; day 7, period 14 and class 200 are within them.
TEST_F(LastMoves, BoundsOfTheArguments) {
    school(14, 7, 200);
    for (int c : {1, 200}) {
        lessons({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}, c, 7);
        lessons({0, 1, 3}, c, 1);
    }
    teaches_elsewhere(kMaths, 1, 1);  // so that day 1 has a chain with B at 3
    struct Args {
        int c, d, s;
    };
    for (const Args& a : {Args{0, 7, kMaths}, Args{201, 7, kMaths}, Args{-1, 7, kMaths}, Args{1, 0, kMaths},
                          Args{1, 8, kMaths}, Args{1, -7, kMaths}, Args{1, 7, 0}, Args{1, 7, 51}}) {
        SCOPED_TRACE(testing::Message() << a.c << "/" << a.d << "/" << a.s);
        EXPECT_EQ(last_adjust(a.c, a.d, a.s), Move{});
        EXPECT_EQ(last_find(a.c, a.d, a.s), Move{});
    }
    for (int c : {1, 200}) {
        EXPECT_EQ(last_adjust(c, 7, kMaths), one_step_move(14, 13)) << c;
        EXPECT_EQ(last_find(c, 7, kMaths), two_step_move(14, 13, 1)) << c;
        EXPECT_EQ(last_find(c, 1, kMaths), two_step_move(1, 3, 2)) << c;
    }
    // A subject number within the arrays but beyond the set's subjects: its teacher is none.
    EXPECT_EQ(last_adjust(1, 7, 50), one_step_move(14, 13));
    // Period and subject counts beyond the limits are read as the limits.
    ws().class_count = 99;
    ws().subject_count = 99;
    EXPECT_EQ(last_adjust(1, 7, kMaths), one_step_move(14, 13));
    EXPECT_EQ(last_find(1, 7, kMaths), two_step_move(14, 13, 1));
    // No periods: nothing found, which reads as 1.
    ws().class_count = 0;
    EXPECT_EQ(last_adjust(1, 7, kMaths), Move{});
    EXPECT_EQ(move_code(last_find(1, 7, kMaths), 0), 1);
}

// The searches read the teachers' busy marks only: a move that a room, a period rule or the plan
// forbids is still found, and the move routine refuses it, changing nothing.
TEST_F(LastMoves, OnlyTeachersAreTestedAndTheMoveRoutinesKeepTheOtherRules) {
    const SearchCase cases[] = {
        {"the moved lesson's rule forbids the free period", 3, {0, 3, 4},
         [](LastMoves& t) { t.b_->forbid(4, 1); }, one_step_move(1, 3)},
        {"the new lesson's rule forbids the partner's period", 3, {0, 3, 4},
         [](LastMoves& t) { t.b_->forbid(kMaths, 3); }, one_step_move(1, 3)},
        {"the moved lesson's special room is full in the free period", 3, {0, 3, 4},
         [](LastMoves& t) {
             set_room(1, 4, 1);
             set_room(2, 5, 1);
             t.b_->placed(2, 1, 1, 5);  // room 1 takes one class at a time
         },
         one_step_move(1, 3)},
        {"the class has every planned lesson of the subject", 3, {0, 3, 4},
         [](LastMoves&) { ws().class_subject(1, kMaths) = 0; }, one_step_move(1, 3)},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        school(c.periods, 1, 2);
        lessons(c.day);
        c.setup(*this);
        const FixedSnapshot snapshot = take_snapshot();
        const Move found = last_adjust(1, 1, kMaths);
        EXPECT_EQ(found, c.expected);
        EXPECT_NE(adjust_kebiao(1, 1, kMaths), found);
        const auto before = capture_working_state();
        EXPECT_EQ(diao_ke(1, kMaths, 1, found), 0);
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
        EXPECT_TRUE(hard_rules_hold(&snapshot));
    }
}

// Random schools of 10 to 14 periods whose only restrictions are the teachers' (no rooms, no period
// rules): there the searches must answer exactly what the engine's own searches, which test every
// hard rule, answer, so a move exists exactly when they find one; every move found is carried out
// and the hard rules hold after each.
TEST_F(LastMoves, OnTeacherOnlySchoolsTheSearchesAgreeWithTheEngineAndKeepTheHardRules) {
    int one_step = 0, two_step = 0, none = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const int periods = 10 + static_cast<int>(seed % 5);
        const int days = 5, classes = 4, teachers = 5;
        SchoolBuilder b(days, periods);
        b.classes(classes).teachers(teachers).subjects(kNames.mid(0, 6));
        for (int c = 1; c <= classes; ++c)
            for (int s = 1; s <= 6; ++s) b.lesson(c, s, periods * days / 6, 1 + static_cast<int>(rng() % teachers));
        for (int t = 1; t <= teachers; ++t)
            if (rng() % 3 == 0) b.teacher_unavailable(t, 1 + rng() % days, 1 + rng() % periods);
        // Lessons go into random cells where their teacher is free, leaving gaps and lessons over.
        for (int c = 1; c <= classes; ++c)
            for (int d = 1; d <= days; ++d)
                for (int p = 1; p <= periods; ++p) {
                    if (rng() % 4 == 0) continue;
                    const int s = 1 + static_cast<int>(rng() % 6);
                    const int t = ws().data_class(c, s).th_no;
                    if (ws().class_use(c, s) < ws().class_subject(c, s) && !ws().th_using(t, d, p)) place_lesson(c, d, p, s);
                }
        const FixedSnapshot snapshot = take_snapshot();
        ASSERT_TRUE(hard_rules_hold(&snapshot));
        for (int c = 1; c <= classes; ++c)
            for (int d = 1; d <= days; ++d)
                for (int s = 1; s <= 6; ++s) {
                    if (ws().class_use(c, s) >= ws().class_subject(c, s)) continue;
                    SCOPED_TRACE(testing::Message() << "seed " << seed << " class " << c << " day " << d << " subject " << s);
                    const Move one = last_adjust(c, d, s);
                    ASSERT_EQ(one, adjust_kebiao(c, d, s));
                    if (one.found()) {
                        ASSERT_EQ(diao_ke(c, s, d, one), 1);
                        ++one_step;
                    } else {
                        const Move two = last_find(c, d, s);
                        ASSERT_EQ(two, second_find(c, d, s));
                        if (two.found()) {
                            ASSERT_EQ(second_diaoke(c, s, d, two), 1);
                            ++two_step;
                        } else {
                            ++none;
                        }
                    }
                    ASSERT_TRUE(hard_rules_hold(&snapshot));
                }
    }
    // The schools exercise every outcome.
    EXPECT_GT(one_step, 0);
    EXPECT_GT(two_step, 0);
    EXPECT_GT(none, 0);
}

// A set of 7 days and 12 periods stored in the database and loaded by the scheduling window: the
// searches work on the window's working state, on its teachers as loaded.
class LastMovesOnALoadedSet : public SchedulingWindowDbTest {};

TEST_P(LastMovesOnALoadedSet, SearchesFindMovesInLatePeriodsOfTheLoadedSet) {
    const QString zh = QStringLiteral("语文"), ma = QStringLiteral("数学"), en = QStringLiteral("英语");
    SetSeed s(QStringLiteral("十二节"), 7, 12);
    s.subjects({zh, ma, en}).room(QStringLiteral("实验室"), 1).klass(QStringLiteral("一班")).klass(QStringLiteral("二班"));
    s.teacher(QStringLiteral("张")).teacher(QStringLiteral("李")).teacher(QStringLiteral("王"));
    for (const QString& c : {QStringLiteral("一班"), QStringLiteral("二班")})
        s.lessons(c, zh, 28, QStringLiteral("张")).lessons(c, ma, 28, QStringLiteral("李")).lessons(c, en, 28, QStringLiteral("王"));
    ASSERT_TRUE(s.write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, QStringLiteral("十二节"));
    ASSERT_TRUE(w->loaded()->complete()) << w->loaded()->missing.join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(ws().class_count, 12);
    ASSERT_EQ(ws().week_count, 7);
    const int zh_no = subject_number(zh), ma_no = subject_number(ma), en_no = subject_number(en);

    // 一班 on day 7: 语文 and 英语 alternate in periods 1..10, period 11 free, 英语 at 12. 数学's
    // teacher teaches 二班 in period 12 and in every odd period.
    for (int p = 1; p <= 10; ++p) place_lesson(1, 7, p, p % 2 ? zh_no : en_no);
    place_lesson(1, 7, 12, en_no);
    for (int p : {1, 3, 5, 7, 9, 12}) place_lesson(2, 7, p, ma_no);
    const FixedSnapshot snapshot = take_snapshot();
    ASSERT_TRUE(hard_rules_hold(&snapshot));

    // 英语 at 12 may not make room (数学's teacher is busy there); 英语 at 10 may.
    const Move one = last_adjust(1, 7, ma_no);
    EXPECT_EQ(one, one_step_move(11, 10));
    // Two steps: 英语 at 12 or 10 finds no second lesson (the other 英语 lessons have its teacher,
    // busy in its period, and 数学's teacher is busy wherever 语文 stands); 语文 at 9 takes 英语 at 2.
    const Move two = last_find(1, 7, ma_no);
    EXPECT_EQ(two, two_step_move(11, 9, 2));
    ASSERT_EQ(diao_ke(1, ma_no, 7, one), 1);
    EXPECT_EQ(ws().class_(7, 10, 1), QStringLiteral("数学9"));
    EXPECT_EQ(ws().class_(7, 11, 1), QStringLiteral("英语9"));
    EXPECT_TRUE(hard_rules_hold(&snapshot));
    // The day is full now: nothing more to find.
    EXPECT_EQ(last_adjust(1, 7, ma_no), Move{});
    EXPECT_EQ(last_find(1, 7, ma_no), Move{});
}

ORVANE_DB_BACKENDS(LastMovesOnALoadedSet);

}  // namespace
}  // namespace orv::test
