// The one- and two-step move searches and moves within a day of a class: which move the searches
// choose, what the moves write and book, the moves they refuse, days of 10 and 14 periods, and the
// decimal reading of a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine/moves.h"
#include "engine_fixture.h"

namespace orv {
namespace {

using test::SchoolBuilder;

class Moves : public EngineTest {
protected:
    // One class on one day of `periods` periods; subject s is taught by teacher s in the class's own
    // room, two lessons a week of each, and 数学 (subject 2) is the lesson to place.
    SchoolBuilder& school(int periods) {
        b_ = std::make_unique<SchoolBuilder>(1, periods);
        b_->classes(1).teachers(9).subjects(kSubjects).rooms({1});
        for (int s = 1; s <= 9; ++s) b_->lesson(1, s, 2, s);
        return *b_;
    }
    // Fills every period of day 1 with a lesson other than 数学, except those listed free.
    void fill_except(std::initializer_list<int> free) {
        const int subjects[] = {kChinese, kEnglish, kPhysics, kChemistry, kBiology, kHistory, kGeography, kMusic};
        int next = 0;
        for (int p = 1; p <= ws().class_count; ++p) {
            if (std::find(free.begin(), free.end(), p) != free.end()) continue;
            // Eight subjects, two lessons each: enough for a day of up to 14 periods.
            b_->placed(1, 1, p, subjects[next % 8]);
            ++next;
        }
    }
    std::unique_ptr<SchoolBuilder> b_;
};

TEST_F(Moves, OneStepSearchTakesTheLowestFreePeriodThatHasAPartner) {
    school(6);
    fill_except({});
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), Move{}) << "no free period";

    // Free periods 2 and 5, where 数学's teacher is unavailable: only a move helps. 语文 (1),
    // 英语 (3), 物理 (4) and 化学 (6) may not go to period 2; only 英语 may go to period 5.
    school(6);
    b_->placed(1, 1, 1, kChinese).placed(1, 1, 3, kEnglish).placed(1, 1, 4, kPhysics).placed(1, 1, 6, kChemistry);
    b_->teacher_unavailable(kMaths, 1, 2).teacher_unavailable(kMaths, 1, 5);
    for (int t : {kChinese, kEnglish, kPhysics, kChemistry}) b_->teacher_unavailable(t, 1, 2);
    for (int t : {kChinese, kPhysics, kChemistry}) b_->teacher_unavailable(t, 1, 5);
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), one_step_move(5, 3));

    // Once 物理 may go to period 2, period 2 wins whatever period 5 offers.
    ws().disabled_teacher(kPhysics, 1, 2) = false;
    ws().th_using(kPhysics, 1, 2) = false;
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), one_step_move(2, 4));
}

TEST_F(Moves, OneStepSearchPrefersTheHighestPartnerBeforeOrAfterTheFreePeriod) {
    school(6);
    fill_except({4});
    b_->teacher_unavailable(kMaths, 1, 4);
    // Every lesson may go to period 4, and 数学 may take any period: the highest, 6, is chosen.
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), one_step_move(4, 6));
    // 数学 may not take periods 5 and 6 (its rule forbids them): period 3 comes next.
    b_->forbid(kMaths, 5).forbid(kMaths, 6);
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), one_step_move(4, 3));
    // A partner before the free period: free 1, lesson at 4 is the highest allowed.
    school(6);
    fill_except({1});
    b_->teacher_unavailable(kMaths, 1, 1).forbid(kMaths, 5).forbid(kMaths, 6);
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), one_step_move(1, 4));
}

TEST_F(Moves, SearchesPassOverLessonsThatMayNotMoveOrPeriodsTheLessonsMayNotTake) {
    struct Case {
        const char* name;
        std::function<void()> setup;  // on a day of 3 periods: 1 free, 2 英语, 3 物理; 数学 barred from 1
        Move expected;
    };
    const Case cases[] = {
        {"both partners qualify", [] {}, one_step_move(1, 3)},
        {"a fixed lesson never moves", [this] { ws().class_(1, 3, 1) = "物理*"; }, one_step_move(1, 2)},
        {"a lesson an earlier move marked moves again", [this] { ws().class_(1, 3, 1) = "物理9"; }, one_step_move(1, 3)},
        {"the moved lesson's teacher is unavailable in the free period",
         [this] { b_->teacher_unavailable(kPhysics, 1, 1); }, one_step_move(1, 2)},
        {"the moved lesson's rule forbids the free period", [this] { b_->forbid(kPhysics, 1); }, one_step_move(1, 2)},
        {"the moved lesson's special room is full in the free period",
         [this] {
             test::set_room(1, kPhysics, 1);
             ws().limit_count(1) = 1;
             ws().classroom_used(1, 1, 1) = 1;  // another class's lesson (booked without a cell here)
         },
         one_step_move(1, 2)},
        {"the new lesson's teacher teaches the partner", [] { test::set_teacher(1, kMaths, kPhysics); }, one_step_move(1, 2)},
        {"the new lesson's rule forbids the partner's period", [this] { b_->forbid(kMaths, 3).forbid(kMaths, 2); }, Move{}},
        {"the class already has every planned lesson", [] { ws().class_subject(1, kMaths) = 0; }, Move{}},
        {"a cell that names no subject", [this] { ws().class_(1, 3, 1) = "体育1"; ws().class_(1, 2, 1) = kNoLesson; }, Move{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        school(3);
        b_->placed(1, 1, 2, kEnglish).placed(1, 1, 3, kPhysics).teacher_unavailable(kMaths, 1, 1);
        c.setup();
        EXPECT_EQ(adjust_kebiao(1, 1, kMaths), c.expected);
    }
}

TEST_F(Moves, TwoStepSearchFindsTheChainTheOneStepSearchCannot) {
    // Free period 1, barred to 数学's teacher; 数学's rule forbids periods 3 and 4. 英语 (2) and
    // 化学 (3) may not go to period 1, and 物理 (4) may, but 数学 may not take period 4.
    school(4);
    b_->placed(1, 1, 2, kEnglish).placed(1, 1, 3, kChemistry).placed(1, 1, 4, kPhysics);
    b_->teacher_unavailable(kMaths, 1, 1).forbid(kMaths, 3).forbid(kMaths, 4);
    b_->teacher_unavailable(kEnglish, 1, 1).teacher_unavailable(kChemistry, 1, 1);
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), Move{});
    // 物理 4 -> 1, 英语 2 -> 4, 数学 into 2.
    const Move chain = second_find(1, 1, kMaths);
    EXPECT_EQ(chain, two_step_move(1, 4, 2));
    EXPECT_EQ(move_code(chain, 4), 142);
}

TEST_F(Moves, TwoStepSearchPassesOverAFirstLessonWithoutASecond) {
    school(5);
    b_->placed(1, 1, 2, kEnglish).placed(1, 1, 3, kChemistry).placed(1, 1, 4, kPhysics).placed(1, 1, 5, kBiology);
    // 数学 may stand only in period 3 (its teacher is unavailable in 1, its rule forbids 2, 4, 5).
    b_->teacher_unavailable(kMaths, 1, 1).forbid(kMaths, 2).forbid(kMaths, 4).forbid(kMaths, 5);
    // 化学 in 3 may go nowhere but 3 itself: no one-step move.
    for (int p : {1, 2, 4, 5}) b_->teacher_unavailable(kChemistry, 1, p);
    EXPECT_EQ(adjust_kebiao(1, 1, kMaths), Move{});
    // 生物 (5) may go to 1, but nothing may go into 5 (everyone else unavailable there): passed over.
    for (int s : {kEnglish, kPhysics}) b_->teacher_unavailable(s, 1, 5).teacher_unavailable(s, 1, 1);
    // 物理 (4) may not go to 1; 英语 (2) may not either: first lesson 5 only, which has no second.
    EXPECT_EQ(second_find(1, 1, kMaths), Move{});
    // Let 物理 go to 1: first lesson 4, whose period takes 化学? No, 化学 is barred from 4. It takes
    // 英语 only if 英语 may stand in 4 and 数学 in 2: 数学's rule forbids 2. Allow it.
    ws().disabled_teacher(kPhysics, 1, 1) = false;
    ws().th_using(kPhysics, 1, 1) = false;
    b_->rule(kMaths, 2, QStringLiteral("允许安排"));
    EXPECT_EQ(second_find(1, 1, kMaths), two_step_move(1, 4, 2));
}

TEST_F(Moves, OneStepMoveWritesBothCellsAndMovesTheBookings) {
    school(7);
    test::set_room(1, kPhysics, 1);
    b_->placed(1, 1, 5, kPhysics).teacher_unavailable(kMaths, 1, 3);
    freeze();
    ASSERT_EQ(diao_ke(1, kMaths, 1, move_from_code(35)), 1);
    expect_changes({
        "cell d/p/c 1 3 1: \"未安排\" -> \"物理9\"",
        "cell d/p/c 1 5 1: \"物理1\" -> \"数学9\"",
        "th_using t/d/p 4 1 3: false -> true",
        "th_using t/d/p 4 1 5: true -> false",
        "th_using t/d/p 2 1 5: false -> true",
        "th_used t/d 2 1: 0 -> 1",
        "classroom_used r/d/p 1 1 3: 0 -> 1",
        "classroom_used r/d/p 1 1 5: 1 -> 0",
        "class_use c/s 1 2: 0 -> 1",
        "class_days_used c/s/d 1 2 1: 0 -> 1",
    });
    EXPECT_TRUE(clean());
}

TEST_F(Moves, TwoStepMoveWritesThreeCellsAndCountsTheNewLessonForItsTeacher) {
    school(7);
    test::set_room(1, kEnglish, 1);
    b_->placed(1, 1, 2, kEnglish).placed(1, 1, 5, kPhysics);
    freeze();
    // 英语 (2) -> 3, 物理 (5) -> 2, 数学 into 5.
    ASSERT_EQ(second_diaoke(1, kMaths, 1, move_from_code(325)), 1);
    expect_changes({
        "cell d/p/c 1 3 1: \"未安排\" -> \"英语m\"",
        "cell d/p/c 1 2 1: \"英语1\" -> \"物理n\"",
        "cell d/p/c 1 5 1: \"物理1\" -> \"数学f\"",
        "th_using t/d/p 3 1 3: false -> true",
        "th_using t/d/p 4 1 5: true -> false",
        "th_using t/d/p 2 1 5: false -> true",
        "th_used t/d 2 1: 0 -> 1",
        "classroom_used r/d/p 1 1 3: 0 -> 1",
        "classroom_used r/d/p 1 1 2: 1 -> 0",
        "class_use c/s 1 2: 0 -> 1",
        "class_days_used c/s/d 1 2 1: 0 -> 1",
        "th_using t/d/p 3 1 2: true -> false",
        "th_using t/d/p 4 1 2: false -> true",
    });
    EXPECT_TRUE(clean());
}

TEST_F(Moves, AMoveOnADayAlreadyHoldingTheSubjectCountsTheDoubleLesson) {
    school(4);
    ws().class_double(1, kMaths) = 1;
    b_->placed(1, 1, 1, kMaths).placed(1, 1, 3, kEnglish).teacher_unavailable(kMaths, 1, 2);
    ASSERT_EQ(diao_ke(1, kMaths, 1, one_step_move(2, 3)), 1);
    EXPECT_EQ(ws().class_days_used(1, kMaths, 1), 2);
    EXPECT_EQ(ws().class_double_used(1, kMaths), 1);
    EXPECT_TRUE(clean());
}

TEST_F(Moves, MovesRefuseWhatNoLongerHoldsAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"code 10 reads as no move", [] {}, [] { return diao_ke(1, kMaths, 1, move_from_code(10)); }},
        {"code 100 reads as no move", [] {}, [] { return second_diaoke(1, kMaths, 1, move_from_code(100)); }},
        {"code 1000 reads as no move", [] {}, [] { return second_diaoke(1, kMaths, 1, move_from_code(1000)); }},
        {"a two-step move handed to the one-step move", [] {}, [] { return diao_ke(1, kMaths, 1, two_step_move(3, 2, 5)); }},
        {"a one-step move handed to the two-step move", [] {}, [] { return second_diaoke(1, kMaths, 1, one_step_move(3, 5)); }},
        {"the moved period is free", [] {}, [] { return diao_ke(1, kMaths, 1, one_step_move(3, 4)); }},
        {"the moved period has no lesson", [this] { b_->no_lesson(1, 1, 4); },
         [] { return diao_ke(1, kMaths, 1, one_step_move(3, 4)); }},
        {"the free period is no longer free", [] {}, [] { return diao_ke(1, kMaths, 1, one_step_move(2, 5)); }},
        {"the second moved period is free", [] {}, [] { return second_diaoke(1, kMaths, 1, two_step_move(3, 2, 4)); }},
        {"a fixed lesson", [this] { ws().class_(1, 5, 1) = "物理*"; }, [] { return diao_ke(1, kMaths, 1, one_step_move(3, 5)); }},
        {"a period beyond the day", [] {}, [] { return diao_ke(1, kMaths, 1, one_step_move(3, 8)); }},
        {"the same period twice", [] {}, [] { return second_diaoke(1, kMaths, 1, two_step_move(3, 5, 5)); }},
        {"the new lesson's teacher became busy there", [] { test::set_teacher(1, kMaths, kPhysics); },
         [] { return diao_ke(1, kMaths, 1, one_step_move(3, 5)); }},
        {"the class has all its planned lessons", [] { ws().class_subject(1, kMaths) = 0; },
         [] { return diao_ke(1, kMaths, 1, one_step_move(3, 5)); }},
        {"no subjects", [] { ws().subject_count = 0; }, [] { return diao_ke(1, kMaths, 1, one_step_move(3, 5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        school(7);
        b_->placed(1, 1, 2, kEnglish).placed(1, 1, 5, kPhysics);
        c.setup();
        freeze();
        EXPECT_EQ(c.run(), 0);
        expect_unchanged();
    }
}

// Days of 10 and 14 periods: the moves name periods 10 to 14 and are never read as a period or
// as "nothing found".
TEST_F(Moves, LongDaysFindAndCarryOutMovesInTheirLastPeriods) {
    for (int periods : {10, 14}) {
        SCOPED_TRACE(periods);
        school(periods);
        fill_except({periods});
        // 数学 may stand only in period periods - 1 (forbidden elsewhere); the last period is free
        // but 数学's teacher is unavailable there.
        for (int p = 1; p <= periods; ++p)
            if (p != periods - 1) b_->forbid(kMaths, p);
        b_->teacher_unavailable(kMaths, 1, periods);
        const Move one = adjust_kebiao(1, 1, kMaths);
        EXPECT_EQ(one, one_step_move(periods, periods - 1));
        EXPECT_EQ(move_code(one, periods), 0) << "no decimal code names period " << periods;
        freeze();
        const QString moved = ws().class_(1, periods - 1, 1);
        ASSERT_EQ(diao_ke(1, kMaths, 1, one), 1);
        EXPECT_EQ(ws().class_(1, periods, 1), moved.chopped(1) + "9");
        EXPECT_EQ(ws().class_(1, periods - 1, 1), "数学9");
        EXPECT_TRUE(clean());

        // A two-step chain through the last three periods: the last one free again, 数学 only in
        // the period two before it, whose lesson may not go to the last period.
        school(periods);
        fill_except({periods});
        const int first = periods - 1, second = periods - 2;
        for (int p = 1; p <= periods; ++p)
            if (p != second) b_->forbid(kMaths, p);
        b_->teacher_unavailable(kMaths, 1, periods);
        const int s_first = get_subjectno(1, first, 1), s_second = get_subjectno(1, second, 1);
        ASSERT_NE(s_first, s_second);
        b_->forbid(s_second, periods);
        EXPECT_EQ(adjust_kebiao(1, 1, kMaths), Move{});
        const Move two = second_find(1, 1, kMaths);
        EXPECT_EQ(two, two_step_move(periods, first, second));
        ASSERT_EQ(second_diaoke(1, kMaths, 1, two), 1);
        EXPECT_EQ(ws().class_(1, second, 1), "数学f");
        EXPECT_EQ(get_subjectno(1, periods, 1), s_first);
        EXPECT_EQ(get_subjectno(1, first, 1), s_second);
        EXPECT_TRUE(clean());
    }
}

TEST(MoveCodes, DecimalReadingOfMovesUpToNinePeriods) {
    EXPECT_EQ(move_from_code(37), one_step_move(3, 7));
    EXPECT_EQ(move_from_code(14), one_step_move(1, 4));
    EXPECT_EQ(move_from_code(326), two_step_move(3, 2, 6));
    EXPECT_EQ(move_from_code(999), two_step_move(9, 9, 9));
    for (int none : {0, 7, 10, 20, 100, 120, 102, 1000, -35}) EXPECT_EQ(move_from_code(none), Move{}) << none;
    EXPECT_EQ(move_code(Move{}, 7), 8);
    EXPECT_EQ(move_code(one_step_move(4, 1), 7), 41);
    EXPECT_EQ(move_code(two_step_move(3, 6, 2), 7), 362);
    EXPECT_EQ(move_code(one_step_move(11, 3), 12), 0);
    EXPECT_EQ(one_step_move(4, 1).target(), 1);
    EXPECT_EQ(two_step_move(3, 6, 2).target(), 2);
}

}  // namespace
}  // namespace orv
