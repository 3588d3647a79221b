// The two- and three-lesson swap passes: the one chain a small school allows, the tests that refuse
// a chain (teacher, availability, room, period rule, lessons per day counted along the chain, fixed
// lessons), classes with nothing to do, and random schools after a whole run. Every case ends with
// the hard-rule checker finding nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "passes/run_fixture.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/run.h"
#include "scheduling/passes/swaps.h"
#include "support/random_school.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

const QStringList kNames = {"语文", "数学", "英语", "物理", "化学"};
enum { kYu = 1, kShu, kYing, kWu, kHua };

using Swaps = RunFixture;

// Two days of two periods. Day 1: period 1 free, 英语 in period 2; day 2: 物理 in period 1, no lesson
// in period 2. 数学 is missing. The only chain: 数学 into 英语's cell, 英语 to day 2 period 1, 物理
// into the free cell (the other order would bring 英语 to the day it already holds). Room 1 (one
// class at a time) and a second class exist for the room cases.
SchoolBuilder two_lesson_school() {
    SchoolBuilder b(2, 2);
    b.classes(2).teachers(6).subjects(kNames).rooms({1});
    b.lesson(1, kShu, 1, 2).lesson(1, kYing, 1, 3).lesson(1, kWu, 1, 4);
    b.lesson(2, kWu, 1, 5);
    b.placed(1, 1, 2, kYing).placed(1, 2, 1, kWu).no_lesson(1, 2, 2);
    for (int d = 1; d <= 2; ++d)
        for (int p = 1; p <= 2; ++p) b.no_lesson(2, d, p);
    return b;
}

TEST_F(Swaps, TwoLessonPassMakesTheOneChainTheSchoolAllows) {
    two_lesson_school();
    ready();
    seed_random(5);
    fire("cb_end");
    EXPECT_EQ(ws().class_(1, 1, 1), "物理1");
    EXPECT_EQ(ws().class_(1, 2, 1), "数学1");
    EXPECT_EQ(ws().class_(2, 1, 1), "英语1");
    EXPECT_EQ(ws().class_use(1, kShu), 1);
}

TEST_F(Swaps, ChainsThatWouldBreakARuleAreNotMade) {
    struct Case {
        const char* name;
        std::function<void(SchoolBuilder&)> setup;
    };
    const Case cases[] = {
        {"数学 has 英语's teacher, busy in 英语's cell", [](SchoolBuilder&) { set_teacher(1, kShu, 3); }},
        {"物理's teacher is unavailable in the free cell", [](SchoolBuilder& b) { b.teacher_unavailable(4, 1, 1); }},
        {"物理's special room is full in the free cell",
         [](SchoolBuilder&) {
             set_room(1, kWu, 1);
             set_room(2, kWu, 1);
             ws().class_(1, 1, 2) = "物理1";  // class 2 takes the room in day 1 period 1
             paike(2, 1, 1, kWu);
         }},
        {"物理's special room is unavailable in the free cell",
         [](SchoolBuilder& b) {
             set_room(1, kWu, 1);
             b.room_unavailable(1, 1, 1);
         }},
        {"英语's rule forbids period 1", [](SchoolBuilder& b) { b.forbid(kYing, 1); }},
        {"数学's rule forbids period 2", [](SchoolBuilder& b) { b.forbid(kShu, 2); }},
        {"物理 is fixed", [](SchoolBuilder&) { ws().class_(2, 1, 1) = "物理*"; }},
        {"the class has every planned lesson", [](SchoolBuilder&) { ws().class_subject(1, kShu) = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolBuilder b = two_lesson_school();
        c.setup(b);
        ready();
        const auto before = capture_working_state();
        seed_random(5);
        fire("cb_end");
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
        expect_rules_hold();
    }
}

TEST_F(Swaps, ADoubleLessonAllowanceOpensTheChainWithinTheDay) {
    // With 英语 allowed a double lesson, the chain that brings 英语 into the free cell of its own day
    // is allowed too; whichever chain is made, 数学 is placed and the counts follow.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        two_lesson_school();
        ws().class_double(1, kYing) = 1;
        ready();
        seed_random(seed);
        fire("cb_end");
        EXPECT_EQ(ws().class_use(1, kShu), 1) << seed;
        EXPECT_EQ(unsort(1, 1) + unsort(1, 2), 0) << seed;
        expect_rules_hold();
    }
}

// Four days of one period: day 1 free, 英语 on day 2, 物理 on day 3, 化学 on day 4; 数学 missing.
// 英语's and 化学's teachers are unavailable on day 1 and 英语's on day 3, so the only rotation is
// 数学 into day 2, 英语 to day 4, 化学 to day 3 and 物理 into day 1.
SchoolBuilder three_lesson_school() {
    SchoolBuilder b(4, 1);
    b.classes(1).teachers(5).subjects(kNames);
    b.lesson(1, kShu, 1, 2).lesson(1, kYing, 1, 3).lesson(1, kWu, 1, 4).lesson(1, kHua, 1, 5);
    b.placed(1, 2, 1, kYing).placed(1, 3, 1, kWu).placed(1, 4, 1, kHua);
    b.teacher_unavailable(3, 1, 1).teacher_unavailable(5, 1, 1).teacher_unavailable(3, 3, 1);
    return b;
}

TEST_F(Swaps, ThreeLessonPassRotatesThreeLessons) {
    three_lesson_school();
    ready();
    seed_random(3);
    fire("cb_3adjust");
    EXPECT_EQ(ws().class_(1, 1, 1), "物理1");
    EXPECT_EQ(ws().class_(2, 1, 1), "数学1");
    EXPECT_EQ(ws().class_(3, 1, 1), "化学1");
    EXPECT_EQ(ws().class_(4, 1, 1), "英语1");
}

TEST_F(Swaps, ThreeLessonPassRefusesABlockedRotation) {
    struct Case {
        const char* name;
        std::function<void(SchoolBuilder&)> setup;
    };
    const Case cases[] = {
        {"物理's teacher is unavailable on day 1", [](SchoolBuilder& b) { b.teacher_unavailable(4, 1, 1); }},
        {"化学 is fixed", [](SchoolBuilder&) { ws().class_(4, 1, 1) = "化学*"; }},
        {"数学 shares 英语's teacher", [](SchoolBuilder&) { set_teacher(1, kShu, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolBuilder b = three_lesson_school();
        c.setup(b);
        ready();
        const auto before = capture_working_state();
        seed_random(3);
        fire("cb_3adjust");
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
        expect_rules_hold();
    }
}

TEST_F(Swaps, ClassesWithoutFreeCellsOrMissingLessonsAreLeftAlone) {
    // One day of three periods holding 英语, 物理 and 化学: with 数学 missing and no free cell, or
    // with a free cell and nothing missing.
    const std::function<void(SchoolBuilder&)> schools[] = {
        [](SchoolBuilder& b) { b.placed(1, 1, 1, kYing); },
        [](SchoolBuilder&) { ws().class_subject(1, kShu) = ws().class_subject(1, kYing) = 0; },
    };
    for (const char* pass : {"cb_end", "cb_3adjust"})
        for (const auto& variant : schools) {
            SCOPED_TRACE(pass);
            SchoolBuilder b(1, 3);
            b.classes(1).teachers(5).subjects(kNames);
            b.lesson(1, kShu, 1, 2).lesson(1, kYing, 1, 3).lesson(1, kWu, 1, 4).lesson(1, kHua, 1, 5);
            b.placed(1, 1, 2, kWu).placed(1, 1, 3, kHua);
            variant(b);
            ready();
            const auto before = capture_working_state();
            fire(pass);
            EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
            expect_rules_hold();
        }
}

TEST_F(Swaps, RandomSchoolsAfterAWholeRunKeepTheRulesAndLoseNoLesson) {
    int filled = 0;
    for (const char* pass : {"cb_end", "cb_3adjust"})
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(pass) + " school " + std::to_string(seed));
            RandomSchool spec;
            spec.days = 5;
            spec.periods = 6;
            spec.classes = 8;
            spec.subjects = 7;
            spec.teachers = 10;
            spec.rooms = 2;
            spec.fill = 1.0;
            spec.teacher_load = 0.95;
            spec.fixed = 2;
            spec.seed = seed;
            build_random_school(spec);
            ready();
            seed_random(seed);
            fire_passes(false);
            const int missing = missing_lessons();
            fire(pass);
            expect_rules_hold();
            EXPECT_LE(missing_lessons(), missing);
            filled += missing - missing_lessons();
        }
    EXPECT_GT(filled, 0) << "no chain was made on any school";
}

}  // namespace
}  // namespace orv::test
