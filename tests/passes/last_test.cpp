// The single-lesson adjustment that ends a scheduling run: each of its three stages on small
// schools built so that the stage has a move to make (or a rule that forbids it), the whole pass
// on a school where each stage can only take what the one before it enabled, schools where nothing
// can be done, and random schools. Every case ends with the hard-rule checker finding nothing
// against the fixed lessons and no-lesson cells of the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/working_state.h"
#include "core/random.h"
#include "scheduling/passes/last.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/repair.h"
#include "scheduling/passes/run.h"
#include "scheduling/passes/worklists.h"
#include "support/hard_rules.h"
#include "support/random_school.h"
#include "support/school_builder.h"
#include "support/single_moves.h"
#include "support/working_state.h"

namespace orv {
namespace {

using test::SchoolBuilder;
using Stage = void (*)(WorkLists&);

const QString kYu = QStringLiteral("语文");
const QString kShu = QStringLiteral("数学");
const QString kYing = QStringLiteral("英语");

QString cell(const QString& subject_name, char marker) { return subject_name + QLatin1Char(marker); }

// Runs a stage or the whole pass on the state built so far and checks the hard rules.
void run_checked(const std::function<void()>& run, const std::string& label) {
    const auto snap = test::take_snapshot();
    ASSERT_TRUE(test::hard_rules_hold(&snap)) << label << ": school breaks a rule before the run";
    run();
    EXPECT_TRUE(test::hard_rules_hold(&snap)) << label;
}

void run_stage(Stage stage, const std::string& label) {
    run_checked(
        [stage] {
            WorkLists lists;
            stage(lists);
        },
        label);
}

void run_pass(const std::string& label) {
    const PassFn pass = pass_by_name(QStringLiteral("cb_last"));
    ASSERT_NE(pass, nullptr);
    run_checked(pass, label);
}

struct StageUnderTest {
    const char* name;
    Stage run;
    char moved, placed;  // markers of the moved lesson's new cell and of the placed lesson's cell
};

const StageUnderTest kStages[] = {
    {"stage 1", last_stage_1, '3', '3'},
    {"stage 2", last_stage_2, '3', '3'},
    {"stage 3", last_stage_3, '1', '2'},
};

// ---------------------------------------------------------------------------------------------
// One move, every stage

// Class 1 on two days of two periods: day 1 period 1 without lessons, day 1 period 2 free, 数学
// (teacher 2) in day 2 period 1 and 英语 (teacher 3) in day 2 period 2. It lacks one 语文
// (teacher 1), which is unavailable in the free cell, so only a move can place it.
struct OneMoveSchool {
    bool shu_fixed = false;
    bool ying_fixed = false;
};

void build_one_move_school(SchoolBuilder& b, const OneMoveSchool& o) {
    b.classes(1).teachers(3).subjects({kYu, kShu, kYing}).rooms({1});
    b.lesson(1, 1, 1, 1).lesson(1, 2, 1, 2).lesson(1, 3, 1, 3);
    b.no_lesson(1, 1, 1).teacher_unavailable(1, 1, 2);
    if (o.shu_fixed) b.fixed(1, 2, 1, 2);
    else b.placed(1, 2, 1, 2);
    if (o.ying_fixed) b.fixed(1, 2, 2, 3);
    else b.placed(1, 2, 2, 3);
}

enum class Moves { shu, ying, nothing };

struct OneMoveCase {
    const char* name;
    OneMoveSchool school;
    std::function<void(SchoolBuilder&)> tweak;
    Moves moves;
};

std::vector<OneMoveCase> one_move_cases() {
    const auto none = [](SchoolBuilder&) {};
    return {
        {"数学 moves into the free cell, 语文 takes its cell", {}, none, Moves::shu},
        {"a fixed 数学 never moves: 英语 does", {.shu_fixed = true}, none, Moves::ying},
        {"语文 forbidden in 数学's period", {}, [](SchoolBuilder& b) { b.forbid(1, 1); }, Moves::ying},
        {"数学 forbidden in the free cell's period", {}, [](SchoolBuilder& b) { b.forbid(2, 2); }, Moves::ying},
        {"数学's teacher unavailable in the free cell", {}, [](SchoolBuilder& b) { b.teacher_unavailable(2, 1, 2); },
         Moves::ying},
        {"数学's room unavailable in the free cell", {},
         [](SchoolBuilder& b) {
             test::set_room(1, 2, 1);
             b.room_unavailable(1, 1, 2);
         },
         Moves::ying},
        {"语文 taught by 数学's teacher, who is busy in 数学's cell", {},
         [](SchoolBuilder&) { test::set_teacher(1, 1, 2); }, Moves::ying},
        {"语文 and 数学 share a room of one place", {},
         [](SchoolBuilder&) {
             test::set_room(1, 1, 1);
             test::set_room(1, 2, 1);
         },
         Moves::ying},
        {"teacher and room numbers outside the set mean none",
         {},
         [](SchoolBuilder&) {
             test::reassign(1, 1, 0, -1);
             test::reassign(1, 2, 5000, 900);
         },
         Moves::shu},
        {"语文 forbidden wherever a lesson could leave", {},
         [](SchoolBuilder& b) { b.forbid(1, 1).forbid(1, 2); }, Moves::nothing},
        {"数学 forbidden in the free cell's period, 英语's teacher unavailable there", {},
         [](SchoolBuilder& b) { b.forbid(2, 2).teacher_unavailable(3, 1, 2); }, Moves::nothing},
        {"both lessons fixed", {.shu_fixed = true, .ying_fixed = true}, none, Moves::nothing},
        {"语文's teacher unavailable all week", {},
         [](SchoolBuilder& b) { b.teacher_unavailable(1, 2, 1).teacher_unavailable(1, 2, 2); }, Moves::nothing},
    };
}

TEST(LastStages, EachStageMovesOneLessonForTheMissingOneOrNothingAtAll) {
    for (const StageUnderTest& st : kStages)
        for (const OneMoveCase& c : one_move_cases()) {
            const std::string label = std::string(st.name) + ": " + c.name;
            SchoolBuilder b(2, 2);
            build_one_move_school(b, c.school);
            c.tweak(b);
            const auto before = test::capture_working_state();
            run_stage(st.run, label);
            const QString shu_left = c.school.shu_fixed ? cell(kShu, '*') : cell(kShu, '1');
            const QString ying_left = c.school.ying_fixed ? cell(kYing, '*') : cell(kYing, '1');
            switch (c.moves) {
                case Moves::shu:
                    EXPECT_EQ(ws().class_(1, 2, 1), cell(kShu, st.moved)) << label;
                    EXPECT_EQ(ws().class_(2, 1, 1), cell(kYu, st.placed)) << label;
                    EXPECT_EQ(ws().class_(2, 2, 1), ying_left) << label;
                    break;
                case Moves::ying:
                    EXPECT_EQ(ws().class_(1, 2, 1), cell(kYing, st.moved)) << label;
                    EXPECT_EQ(ws().class_(2, 1, 1), shu_left) << label;
                    EXPECT_EQ(ws().class_(2, 2, 1), cell(kYu, st.placed)) << label;
                    break;
                case Moves::nothing:
                    EXPECT_EQ(test::changes_since(*before), std::vector<std::string>{}) << label;
                    break;
            }
            EXPECT_EQ(test::missing_lessons(), c.moves == Moves::nothing ? 1 : 0) << label;
        }
}

// ---------------------------------------------------------------------------------------------
// Stage 1: counts follow the moved lesson

TEST(LastStage1, AMovedLessonCountsOnTheDayItMovesTo) {
    // Class 1 on three days: both periods of day 1 free, 数学 (two a week, `doubles` double
    // lessons) in period 2 of days 2 and 3, nothing else; it lacks two 语文, which period 1
    // forbids. The first free cell takes 数学 from day 2; the second may take the other 数学 only
    // if a double lesson is left, since the first now counts on day 1.
    for (int doubles : {0, 1}) {
        const std::string label = "doubles " + std::to_string(doubles);
        SchoolBuilder b(3, 2);
        b.classes(1).teachers(2).subjects({kYu, kShu}).forbid(1, 1);
        b.lesson(1, 1, 2, 1).lesson(1, 2, 2, 2, test::kOwnRoom, doubles);
        b.no_lesson(1, 2, 1).no_lesson(1, 3, 1).placed(1, 2, 2, 2).placed(1, 3, 2, 2);
        run_stage(last_stage_1, label);
        EXPECT_EQ(ws().class_(1, 1, 1), cell(kShu, '3')) << label;
        EXPECT_EQ(ws().class_(2, 2, 1), cell(kYu, '3')) << label;
        EXPECT_EQ(ws().class_(1, 2, 1), doubles ? cell(kShu, '3') : kFree) << label;
        EXPECT_EQ(ws().class_(3, 2, 1), doubles ? cell(kYu, '3') : cell(kShu, '1')) << label;
        EXPECT_EQ(ws().class_days_used(1, 2, 1), 1 + doubles) << label;
        EXPECT_EQ(ws().class_days_used(1, 2, 2), 0) << label;
        EXPECT_EQ(ws().class_days_used(1, 2, 3), 1 - doubles) << label;
        EXPECT_EQ(ws().class_double_used(1, 2), doubles) << label;
        EXPECT_EQ(ws().th_used(2, 1), 1 + doubles) << label;
        EXPECT_EQ(ws().th_used(2, 2), 0) << label;
        EXPECT_EQ(test::missing_lessons(), 1 - doubles) << label;
    }
}

// ---------------------------------------------------------------------------------------------
// Stage 2: every attempt searches in full

TEST(LastStage2, ARecordGetsHalfItsMissingLessonsEachByAFullSearch) {
    // Class 1 on four days of one period: days 1 and 2 free, 数学 on day 3 and 英语 on day 4; it
    // lacks `missing` 语文. The first attempt moves 数学 to day 1; the second finds day 1 taken and
    // moves that 数学 on to day 2, so that 语文 takes day 1. The leftover repair's own sweep
    // narrows the second attempt to day 1, period 1 and the first target cell and stops at one lesson.
    for (int missing = 1; missing <= 4; ++missing) {
        const std::string label = "missing " + std::to_string(missing);
        const auto build = [missing] {
            SchoolBuilder b(4, 1);
            b.classes(1).teachers(3).subjects({kYu, kShu, kYing});
            b.lesson(1, 1, missing, 1).lesson(1, 2, 1, 2).lesson(1, 3, 1, 3);
            b.placed(1, 3, 1, 2).placed(1, 4, 1, 3);
        };
        build();
        run_stage(last_stage_2, label);
        const int moves = std::min(2, (missing + 1) / 2);
        EXPECT_EQ(ws().class_use(1, 1), moves) << label;
        if (moves == 2) {
            EXPECT_EQ(ws().class_(1, 1, 1), cell(kYu, '3')) << label;
            EXPECT_EQ(ws().class_(2, 1, 1), cell(kShu, '3')) << label;
        } else {
            EXPECT_EQ(ws().class_(1, 1, 1), cell(kShu, '3')) << label;
            EXPECT_EQ(ws().class_(2, 1, 1), kFree) << label;
        }
        EXPECT_EQ(ws().class_(3, 1, 1), cell(kYu, '3')) << label;
        EXPECT_EQ(ws().class_(4, 1, 1), cell(kYing, '1')) << label;

        build();
        run_stage(repair_sweep_6, label + " (repair)");
        EXPECT_EQ(ws().class_use(1, 1), 1) << label << " (repair)";
    }
}

// ---------------------------------------------------------------------------------------------
// The whole pass

TEST(LastPass, EachStageTakesWhatTheStageBeforeItEnabled) {
    // Four days of one period. 语文 has one teacher for all three classes; each class lacks its
    // 数学, whose teacher (2, 3, 4) is unavailable in the class's free cell:
    //   class 1: 语文 day 1, free day 2        (语文's teacher teaches class 2 on day 2)
    //   class 2: 语文 day 2, free day 3        (语文's teacher teaches class 3 on day 3)
    //   class 3: 语文 day 3, free day 4
    // Stage 1 passes classes 1 and 2 and moves class 3's 语文 to day 4, which frees the teacher on
    // day 3; stage 2 then moves class 2's 语文 to day 3, and stage 3 class 1's to day 2.
    SchoolBuilder b(4, 1);
    b.classes(3).teachers(4).subjects({kYu, kShu});
    const int no_lesson_days[3][2] = {{3, 4}, {1, 4}, {1, 2}};
    for (int c = 1; c <= 3; ++c) {
        b.lesson(c, 1, 1, 1).lesson(c, 2, 1, 1 + c);
        b.no_lesson(c, no_lesson_days[c - 1][0], 1).no_lesson(c, no_lesson_days[c - 1][1], 1);
        b.placed(c, c, 1, 1).teacher_unavailable(1 + c, c + 1, 1);
    }
    run_pass("chain");
    EXPECT_EQ(test::missing_lessons(), 0);
    EXPECT_EQ(ws().class_(4, 1, 3), cell(kYu, '3'));
    EXPECT_EQ(ws().class_(3, 1, 3), cell(kShu, '3'));
    EXPECT_EQ(ws().class_(3, 1, 2), cell(kYu, '3'));
    EXPECT_EQ(ws().class_(2, 1, 2), cell(kShu, '3'));
    EXPECT_EQ(ws().class_(2, 1, 1), cell(kYu, '1'));
    EXPECT_EQ(ws().class_(1, 1, 1), cell(kShu, '2'));
}

TEST(LastPass, ChangesNothingWhenNothingCanBeDone) {
    struct Case {
        const char* name;
        OneMoveSchool school;
        std::function<void(SchoolBuilder&)> tweak;
    };
    const Case cases[] = {
        {"nothing missing", {}, [](SchoolBuilder&) { ws().class_subject(1, 1) = 0; }},
        {"nothing free", {}, [](SchoolBuilder& b) { b.no_lesson(1, 1, 2); }},
        {"every placed lesson fixed", {.shu_fixed = true, .ying_fixed = true}, [](SchoolBuilder&) {}},
        {"语文 forbidden in both periods", {}, [](SchoolBuilder& b) { b.forbid(1, 1).forbid(1, 2); }},
        {"the placed lessons' teachers unavailable in the free cell", {},
         [](SchoolBuilder& b) { b.teacher_unavailable(2, 1, 2).teacher_unavailable(3, 1, 2); }},
    };
    for (const Case& c : cases) {
        SchoolBuilder b(2, 2);
        build_one_move_school(b, c.school);
        c.tweak(b);
        const auto before = test::capture_working_state();
        run_pass(c.name);
        EXPECT_EQ(test::changes_since(*before), std::vector<std::string>{}) << c.name;
    }
}

// Five classes of 4 days of 9 periods, 10 subjects taught by 10 teachers (so that a teacher often
// teaches two subjects of a class), one special room.
test::RandomSchool five_classes(std::uint64_t seed) {
    test::RandomSchool spec = test::benchmark_school(4, 9, 5);
    spec.subjects = 10;
    spec.teachers = 10;
    spec.rooms = 1;
    spec.seed = seed;
    return spec;
}

TEST(LastPass, LeavesNoLessonThatAMoveOfItsKindCouldPlace) {
    // Generated schools of five classes, 4 days of 9 periods, 10 subjects and 10 teachers, after the
    // placement passes of a run (the leftover repair's two-cell sweeps make the same moves and would
    // leave the pass nothing to do). Lessons that one move of a placed lesson of the class into a
    // free cell of the class could place are placed; what stays unplaced has no such move left, only
    // moves that the pass's tests refuse (a teacher or room the two lessons share, a lesson that
    // would move within its own day) or none.
    int movable_before = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const std::string label = "seed " + std::to_string(seed);
        test::build_random_school(five_classes(seed));
        seed_random(seed);
        ASSERT_TRUE(fire_passes(false, [](const QString& name) -> std::function<void()> {
            if (name == QLatin1String("cb_unsortkeshi") || name == QLatin1String("cb_last")) return {};
            return pass_by_name(name);
        }));
        const auto missing_with = [](test::StepKind kind) {
            int n = 0;
            for (int c = 1; c <= ws().ban_shu; ++c)
                for (int s = 1; s <= ws().subject_count; ++s)
                    if (ws().class_use(c, s) < ws().class_subject(c, s) && test::best_single_step(c, s).kind == kind)
                        n += ws().class_subject(c, s) - ws().class_use(c, s);
            return n;
        };
        const int movable = missing_with(test::StepKind::move);
        const int before = test::missing_lessons();
        run_pass(label);
        if (movable > 0) {
            EXPECT_LT(test::missing_lessons(), before) << label;
        }
        EXPECT_EQ(missing_with(test::StepKind::move), 0) << label;
        movable_before += movable;
    }
    EXPECT_GT(movable_before, 0);
}

TEST(LastPass, KeepsTheHardRulesOnRandomSchoolsLeftPartlyPlaced) {
    // Random schools whose lessons the repair's direct sweeps placed where they first fit, leaving
    // lessons that only a move can place; the pass may only add lessons.
    int placed_by_pass = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        test::build_random_school({.days = 4 + static_cast<int>(seed % 4),
                                   .periods = 4 + static_cast<int>(seed % 3),
                                   .classes = 5,
                                   .teachers = 6,
                                   .rooms = 2,
                                   .fill = 0.95,
                                   .forbid = 0.15,
                                   .teacher_off = 0.1,
                                   .fixed = 2,
                                   .seed = seed});
        WorkLists lists;
        repair_sweep_1(lists);
        repair_sweep_2(lists);
        const int before = test::missing_lessons();
        const std::string label = "seed " + std::to_string(seed);
        run_pass(label);
        EXPECT_LE(test::missing_lessons(), before) << label;
        placed_by_pass += before - test::missing_lessons();
    }
    EXPECT_GT(placed_by_pass, 0);
}

}  // namespace
}  // namespace orv
