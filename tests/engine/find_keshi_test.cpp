// The slot search, stage by stage, on small schools whose answer is known. Each school is made so
// that the stages before the one under test cannot place the lesson; every plan found is then
// carried out and the timetable checked.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/engine.h"
#include "engine_fixture.h"
#include "core/random.h"

namespace orv {
namespace {

using test::SchoolBuilder;

class FindKeshi : public EngineTest {
protected:
    static QString search(int cls, int day, int subj) {
        const class_data& cd = ws().data_class(cls, subj);
        return find_keshi(cls, day, subj, cd.th_no, cd.classroom_no);
    }

    // Carries the plan out and checks that the new lesson stands and nothing else was lost,
    // duplicated or broken.
    void expect_places(const QString& plan, int cls, int day, int subj) {
        const auto snap = test::take_snapshot();
        auto expected = test::lessons_in_cells();
        expected[static_cast<size_t>(cls)][static_cast<size_t>(subj)] += 1;
        const int placed = ws().class_use(cls, subj);
        anpai(cls, day, plan, subj, ws().data_class(cls, subj).th_no, ws().data_class(cls, subj).classroom_no);
        EXPECT_EQ(ws().class_use(cls, subj), placed + 1) << plan.toStdString();
        EXPECT_EQ(test::lessons_in_cells(), expected) << plan.toStdString();
        EXPECT_TRUE(test::hard_rules_hold(&snap)) << plan.toStdString();
    }

    // Runs each variant on a fresh school: build, change, search with several seeds; every seed
    // must give the expected plan ("" for none), and a plan must place the lesson soundly.
    struct Variant {
        const char* name;
        std::function<void()> change;
        const char* expected;
    };
    void run_variants(const std::function<void()>& build, const std::vector<Variant>& variants, int cls, int day,
                      int subj) {
        for (const auto& v : variants) {
            SCOPED_TRACE(v.name);
            for (std::uint64_t seed : {1u, 2u, 3u, 17u}) {
                build();
                v.change();
                seed_random(seed);
                const QString plan = search(cls, day, subj);
                EXPECT_EQ(plan, QString(v.expected)) << "seed " << seed;
                if (!plan.isEmpty()) expect_places(plan, cls, day, subj);
            }
        }
    }
};

// ---- Arguments ----

TEST_F(FindKeshi, ArgumentsOutsideTheSetFindNothing) {
    SchoolBuilder b(2, 4);
    b.classes(1).teachers(1).subjects(kSubjects).lesson(1, kChinese, 2, 1);
    EXPECT_EQ(find_keshi(1, 1, kChinese, 1, 0).left(2), "1#");
    EXPECT_EQ(find_keshi(0, 1, kChinese, 1, 0), "");
    EXPECT_EQ(find_keshi(201, 1, kChinese, 1, 0), "");
    EXPECT_EQ(find_keshi(1, 0, kChinese, 1, 0), "");
    EXPECT_EQ(find_keshi(1, 3, kChinese, 1, 0), "");
    EXPECT_EQ(find_keshi(1, 1, 0, 1, 0), "");
    EXPECT_EQ(find_keshi(1, 1, 10, 1, 0), "");
}

TEST_F(FindKeshi, ADayWithoutAFreeCellFindsNothing) {
    SchoolBuilder b(1, 3);
    b.classes(1).teachers(2).subjects(kSubjects).lesson(1, kChinese, 2, 1).lesson(1, kMaths, 3, 2);
    b.placed(1, 1, 1, kChinese).placed(1, 1, 2, kMaths).no_lesson(1, 1, 3);
    seed_random(5);
    EXPECT_EQ(search(1, 1, kMaths), "");
}

// ---- Stage 1: a free period as it stands ----

TEST_F(FindKeshi, DirectPlacementTakesTheOnlyFreePeriodThatSuits) {
    SchoolBuilder b(1, 14);
    b.classes(1).teachers(2).subjects(kSubjects).lesson(1, kChinese, 14, 1).lesson(1, kMaths, 1, 2);
    for (int p = 1; p <= 14; ++p)
        if (p != 12) b.fixed(1, 1, p, kChinese);
    for (std::uint64_t seed : {1u, 9u, 33u}) {
        seed_random(seed);
        EXPECT_EQ(search(1, 1, kMaths), "1#12");
    }
    expect_places("1#12", 1, 1, kMaths);
    EXPECT_EQ(ws().class_(1, 12, 1), "数学1");
}

TEST_F(FindKeshi, DirectPlacementPrefersPreferredPeriodsThenAnyAllowedOne) {
    auto build = [] {
        SchoolBuilder b(1, 5);
        b.classes(2).teachers(2).subjects(kSubjects).lesson(1, kChinese, 3, 1).lesson(1, kMaths, 2, 2);
        b.lesson(2, kMaths, 2, 2);
        b.placed(1, 1, 1, kChinese).placed(1, 1, 3, kChinese).placed(1, 1, 4, kChinese);
        b.prefer(kMaths, 5).forbid(kMaths, 1);
    };
    run_variants(build,
                 {
                     {"preferred free period", [] {}, "1#5"},
                     {"preferred period's teacher busy", [] { test::place_lesson(2, 1, 5, kMaths); }, "1#2"},
                     {"preferred period without lesson", [] { ws().class_(1, 5, 1) = kNoLesson; }, "1#2"},
                 },
                 1, 1, kMaths);
}

TEST_F(FindKeshi, DirectPlacementDrawsAmongAllPeriodsThatSuit) {
    SchoolBuilder b(1, 6);
    b.classes(1).teachers(1).subjects(kSubjects).lesson(1, kChinese, 6, 1);
    b.no_lesson(1, 1, 1).no_lesson(1, 1, 4).forbid(kChinese, 6);
    seed_random(11);
    std::map<QString, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[search(1, 1, kChinese)];
    EXPECT_EQ(seen.size(), 3u);
    for (const char* plan : {"1#2", "1#3", "1#5"}) EXPECT_GT(seen[plan], 60) << plan;
}

TEST_F(FindKeshi, NoStagePutsALessonWhereATeacherRoomOrRuleForbidsIt) {
    // Class 1 has one free period; each variant blocks it in one way. Class 2 holds a fixed
    // lesson in that period, whose teacher or room can be the new lesson's.
    auto build = [] {
        SchoolBuilder b(1, 2);
        b.classes(2).teachers(3).subjects(kSubjects).rooms({1});
        b.lesson(1, kChinese, 1, 1, 1).lesson(2, kMaths, 1, 2).lesson(2, kEnglish, 1, 3);
        b.no_lesson(1, 1, 2);
    };
    run_variants(build,
                 {
                     {"sound", [] {}, "1#1"},
                     {"subject forbidden", [] { ws().subject_level(kChinese, 1) = "禁止安排"; }, ""},
                     {"teacher unavailable", [] { ws().disabled_teacher(1, 1, 1) = ws().th_using(1, 1, 1) = true; }, ""},
                     {"teacher teaches a fixed lesson",
                      [] {
                          test::set_teacher(2, kMaths, 1);
                          test::place_lesson(2, 1, 1, kMaths, QLatin1Char('*'));
                      },
                      ""},
                     {"room unavailable", [] { ws().disable_classroom(1, 1, 1) = true; }, ""},
                     {"room full with a fixed lesson",
                      [] {
                          test::set_room(2, kEnglish, 1);
                          test::place_lesson(2, 1, 1, kEnglish, QLatin1Char('*'));
                      },
                      ""},
                 },
                 1, 1, kChinese);
}

// ---- Stage 2: a lesson of the class moves to a free period ----

TEST_F(FindKeshi, OneStepMoveTakesTheLatestLessonThatCanMove) {
    // Period 1 is free but forbidden for 物理; 语文, 数学, 英语 stand in 2, 3, 4.
    auto build = [] {
        SchoolBuilder b(1, 4);
        b.classes(2).teachers(5).subjects(kSubjects).rooms({1});
        b.lesson(1, kPhysics, 1, 1).lesson(1, kChinese, 1, 2).lesson(1, kMaths, 1, 3).lesson(1, kEnglish, 1, 4, 1);
        b.lesson(2, kHistory, 1, 4).lesson(2, kMusic, 1, 5, 1);
        b.placed(1, 1, 2, kChinese).placed(1, 1, 3, kMaths).placed(1, 1, 4, kEnglish);
        b.forbid(kPhysics, 1);
    };
    run_variants(build,
                 {
                     {"last lesson moves", [] {}, "2#1#4"},
                     {"last lesson fixed", [] { ws().class_(1, 4, 1) = "英语*"; }, "2#1#3"},
                     {"its teacher busy in the free period", [] { test::place_lesson(2, 1, 1, kHistory); }, "2#1#3"},
                     {"its teacher unavailable there", [] { ws().disabled_teacher(4, 1, 1) = ws().th_using(4, 1, 1) = true; }, "2#1#3"},
                     {"its room full there", [] { test::place_lesson(2, 1, 1, kMusic); }, "2#1#3"},
                     {"its room unavailable there", [] { ws().disable_classroom(1, 1, 1) = true; }, "2#1#3"},
                     {"its subject forbidden there", [] { ws().subject_level(kEnglish, 1) = "禁止安排"; }, "2#1#3"},
                     {"new lesson's teacher busy in its period", [] { ws().disabled_teacher(1, 1, 4) = ws().th_using(1, 1, 4) = true; }, "2#1#3"},
                 },
                 1, 1, kPhysics);
}

// ---- Stage 3: the blocking lesson of another class moves ----

// Class 1 is free only in period 1, where 物理's teacher 1 teaches class 2 (历史). Class 2 has
// `p2` in period 2 and `p3` in period 3 (-1 free, 0 "不安排", else a subject by teacher 3 or 4).
void blocked_school(int p2, int p3) {
    SchoolBuilder b(1, 3);
    b.classes(3).teachers(8).subjects(kSubjects).rooms({1});
    b.lesson(1, kPhysics, 1, 1).lesson(1, kChinese, 1, 5).lesson(1, kMaths, 1, 6);
    b.lesson(2, kHistory, 1, 1).lesson(2, kEnglish, 1, 3).lesson(2, kBiology, 1, 4);
    b.lesson(3, kGeography, 1, 3).lesson(3, kMusic, 1, 7);
    b.fixed(1, 1, 2, kChinese).fixed(1, 1, 3, kMaths);
    b.placed(2, 1, 1, kHistory);
    auto fill = [&](int period, int what) {
        if (what == 0) b.no_lesson(2, 1, period);
        else if (what > 0) b.placed(2, 1, period, what);
    };
    fill(2, p2);
    fill(3, p3);
}

TEST_F(FindKeshi, BlockingLessonMovesToAFreePeriodOrExchanges) {
    run_variants([] { blocked_school(-1, 0); },
                 {
                     {"free period in the other class", [] {}, "7#1#2#2"},
                     {"blocking lesson cannot go to 2", [] { ws().subject_level(kHistory, 2) = "禁止安排"; }, ""},
                     {"blocking lesson fixed", [] { ws().class_(1, 1, 2) = "历史*"; }, ""},
                     {"new lesson's subject forbidden in 1", [] { ws().subject_level(kPhysics, 1) = "禁止安排"; }, ""},
                 },
                 1, 1, kPhysics);
    run_variants([] { blocked_school(kEnglish, 0); },
                 {
                     {"exchange", [] {}, "3#1#2#2"},
                     {"partner fixed", [] { ws().class_(1, 2, 2) = "英语*"; }, ""},
                     {"partner's subject forbidden in 1", [] { ws().subject_level(kEnglish, 1) = "禁止安排"; }, ""},
                 },
                 1, 1, kPhysics);
    run_variants([] { blocked_school(kEnglish, -1); },
                 {
                     {"lowest period wins", [] {}, "3#1#2#2"},
                     {"partner's teacher busy in 1 goes on to 3",
                      [] {
                          test::set_teacher(3, kMusic, 3);
                          test::place_lesson(3, 1, 1, kMusic, QLatin1Char('*'));
                      },
                      "7#1#3#2"},
                 },
                 1, 1, kPhysics);
}

TEST_F(FindKeshi, BlockingRoomIsFreedByMovingTheOtherClassesLesson) {
    // 物理 has its own teacher free in 1, but the one-class room 1 is taken there by class 2's 历史.
    auto build = [] {
        blocked_school(-1, 0);
        test::reassign(1, kPhysics, 2, 1);
        test::reassign(2, kHistory, 8, 1);
    };
    run_variants(build, {{"room branch", [] {}, "7#1#2#2"}}, 1, 1, kPhysics);
}

TEST_F(FindKeshi, ExchangeCountsTheNewLessonInTheRoomItSharesWithTheIncomingLesson) {
    // 英语 of class 2 comes into period 1 in room 1, where the new lesson also goes.
    auto build = [](int capacity) {
        blocked_school(kEnglish, 0);
        ws().limit_count(1) = capacity;
        test::set_room(1, kPhysics, 1);
        test::set_room(2, kEnglish, 1);
    };
    run_variants([&] { build(1); }, {{"capacity 1", [] {}, ""}}, 1, 1, kPhysics);
    run_variants([&] { build(2); }, {{"capacity 2", [] {}, "3#1#2#2"}}, 1, 1, kPhysics);
}

// ---- Stage 4: rotation of three cells ----

TEST_F(FindKeshi, RotationMovesTwoLessonsOfTheClass) {
    // Period 1 is free but forbidden for 物理 and 语文; 语文 stands in 2, 数学 in 3; 物理's
    // teacher teaches a fixed lesson of class 2 in 3. Only 物理→2, 语文→3, 数学→1 works.
    auto build = [] {
        SchoolBuilder b(1, 3);
        b.classes(2).teachers(3).subjects(kSubjects);
        b.lesson(1, kPhysics, 1, 1).lesson(1, kChinese, 1, 2).lesson(1, kMaths, 1, 3).lesson(2, kMusic, 1, 1);
        b.placed(1, 1, 2, kChinese).placed(1, 1, 3, kMaths).fixed(2, 1, 3, kMusic);
        b.forbid(kPhysics, 1).forbid(kChinese, 1);
    };
    run_variants(build,
                 {
                     {"rotation", [] {}, "4#1#2#3"},
                     {"last lesson cannot go to the free period", [] { ws().subject_level(kMaths, 1) = "禁止安排"; }, ""},
                     {"first exchange period fixed", [] { ws().class_(1, 2, 1) = "语文*"; }, ""},
                     {"first lesson cannot go on", [] { ws().disabled_teacher(2, 1, 3) = ws().th_using(2, 1, 3) = true; }, ""},
                 },
                 1, 1, kPhysics);
}

// ---- Stage 5: two-step move through the blocking lesson's class ----

// Class 1 is free only in 1, where 物理's teacher 1 teaches class 2 (历史). Class 2 has 英语 of
// teacher 2 in 2; teacher 2 teaches class 3 (地理) in 1. Class 3 has a fixed lesson in 2 and
// `q3` in 3 (-1 free, 0 "不安排", else a subject of teacher 3).
void two_step_school(int q3) {
    SchoolBuilder b(1, 3);
    b.classes(4).teachers(8).subjects(kSubjects);
    b.lesson(1, kPhysics, 1, 1).lesson(1, kChinese, 1, 5).lesson(1, kMaths, 1, 6);
    b.lesson(2, kHistory, 1, 1).lesson(2, kEnglish, 1, 2).lesson(2, kMusic, 1, 7);
    b.lesson(3, kGeography, 1, 2).lesson(3, kBiology, 1, 8).lesson(3, kChemistry, 1, 3);
    b.lesson(4, kChemistry, 1, 3);
    b.fixed(1, 1, 2, kChinese).fixed(1, 1, 3, kMaths);
    b.placed(2, 1, 1, kHistory).placed(2, 1, 2, kEnglish).fixed(2, 1, 3, kMusic);
    b.placed(3, 1, 1, kGeography).fixed(3, 1, 2, kBiology);
    if (q3 == 0) b.no_lesson(3, 1, 3);
    else if (q3 > 0) b.placed(3, 1, 3, q3);
}

TEST_F(FindKeshi, TwoStepMoveSendsThePartnersClashOnToAThirdPeriod) {
    run_variants([] { two_step_school(-1); },
                 {
                     {"free third period", [] {}, "6#1#2#3#2#3"},
                     {"clashing lesson cannot go to 3", [] { ws().subject_level(kGeography, 3) = "禁止安排"; }, ""},
                     {"clashing lesson fixed", [] { ws().class_(1, 1, 3) = "地理*"; }, ""},
                     {"partner cannot stand in 1", [] { ws().subject_level(kEnglish, 1) = "禁止安排"; }, ""},
                 },
                 1, 1, kPhysics);
    run_variants([] { two_step_school(kChemistry); },
                 {
                     {"lesson in the third period comes back to 1", [] {}, "5#1#2#3#2#3"},
                     {"its teacher busy in 1", [] { test::place_lesson(4, 1, 1, kChemistry, QLatin1Char('*')); }, ""},
                     {"third period fixed", [] { ws().class_(1, 3, 3) = "化学*"; }, ""},
                 },
                 1, 1, kPhysics);
    run_variants([] { two_step_school(0); }, {{"third period without lesson", [] {}, ""}}, 1, 1, kPhysics);
}

}  // namespace
}  // namespace orv
