// On random small schools, many rounds of slot search and plan execution keep every hard rule
// after every plan, and no lesson is ever lost or duplicated.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "engine/moves.h"
#include "core/random.h"
#include "support/hard_rules.h"
#include "support/random_school.h"

namespace orv {
namespace {

TEST(Invariant, SearchAndPlacementKeepEveryHardRuleOnRandomSchools) {
    std::map<QChar, int> cases_seen;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        std::mt19937_64 gen(seed * 7919);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
        test::RandomSchool spec;
        spec.seed = seed;
        spec.days = pick(3, 6);
        spec.periods = pick(3, 8);
        spec.classes = pick(3, 8);
        spec.subjects = pick(3, 7);
        spec.teachers = pick(spec.classes, spec.classes * 2);
        spec.rooms = pick(0, 2);
        spec.fill = 0.85 + 0.15 * (seed % 4) / 3.0;
        test::build_random_school(spec);
        const auto snapshot = test::take_snapshot();
        ASSERT_TRUE(test::hard_rules_hold(&snapshot)) << "school " << seed;
        seed_random(seed);

        for (int round = 0; round < 400; ++round) {
            std::vector<std::pair<int, int>> open;
            for (int c = 1; c <= ws().ban_shu; ++c)
                for (int s = 1; s <= ws().subject_count; ++s)
                    if (ws().class_use(c, s) < ws().class_subject(c, s)) open.emplace_back(c, s);
            if (open.empty()) break;
            const auto [c, s] = open[static_cast<size_t>(pick(0, static_cast<int>(open.size()) - 1))];
            const int day = pick(1, ws().week_count);
            if (!keshi_fix(c, s, day)) continue;

            const QString plan = find_keshi(c, day, s, ws().data_class(c, s).th_no, ws().data_class(c, s).classroom_no);
            auto expected = test::lessons_in_cells();
            const int placed = ws().class_use(c, s);
            anpai(c, day, plan, s, ws().data_class(c, s).th_no, ws().data_class(c, s).classroom_no);

            const std::string where = "school " + std::to_string(seed) + " round " + std::to_string(round) +
                                      " class " + std::to_string(c) + " subject " + std::to_string(s) + " day " +
                                      std::to_string(day) + " plan " + plan.toStdString();
            // A plan the search offers is always carried out; no plan places nothing.
            ASSERT_EQ(ws().class_use(c, s), placed + (plan.isEmpty() ? 0 : 1)) << where;
            expected[static_cast<size_t>(c)][static_cast<size_t>(s)] += plan.isEmpty() ? 0 : 1;
            ASSERT_EQ(test::lessons_in_cells(), expected) << where;
            ASSERT_TRUE(test::hard_rules_hold(&snapshot)) << where;
            if (!plan.isEmpty()) ++cases_seen[plan.front()];
        }
    }
    // The schools are tight enough that every kind of plan is exercised, not only case 1.
    for (char kase : {'1', '2', '3', '4', '5', '6', '7'}) EXPECT_GT(cases_seen[QLatin1Char(kase)], 0) << kase;
    for (const auto& [k, n] : cases_seen) std::printf("plan case %c: %d\n", k.toLatin1(), n);
}

// The one- and two-step moves, on random schools of 3 to 14 periods a day filled by the slot search
// first: every move the searches offer is carried out, places exactly one lesson, and keeps every
// hard rule; a move handed over a second time is refused.
TEST(Invariant, MovesKeepEveryHardRuleOnRandomSchools) {
    std::map<Move::Kind, int> moves_made;
    int long_day_moves = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        std::mt19937_64 gen(seed * 104729);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
        test::RandomSchool spec;
        spec.seed = seed;
        spec.periods = pick(3, 14);
        spec.days = pick(2, std::min(7, kMaxWeekCells / spec.periods));
        spec.classes = pick(3, 8);
        spec.subjects = pick(3, 8);
        spec.teachers = pick(spec.classes, spec.classes * 2);
        spec.rooms = pick(0, 2);
        spec.fill = 0.9 + 0.1 * (seed % 3) / 2.0;
        test::build_random_school(spec);
        const auto snapshot = test::take_snapshot();
        ASSERT_TRUE(test::hard_rules_hold(&snapshot)) << "school " << seed;
        seed_random(seed);

        const auto open_lessons = [] {
            std::vector<std::pair<int, int>> open;
            for (int c = 1; c <= ws().ban_shu; ++c)
                for (int s = 1; s <= ws().subject_count; ++s)
                    if (ws().class_use(c, s) < ws().class_subject(c, s)) open.emplace_back(c, s);
            return open;
        };
        // Fill most of the week by direct placements, so that the moves have lessons to move.
        for (int round = 0; round < 600; ++round) {
            const auto open = open_lessons();
            if (open.empty()) break;
            const auto [c, s] = open[static_cast<size_t>(pick(0, static_cast<int>(open.size()) - 1))];
            const int day = pick(1, ws().week_count);
            const QString plan = find_keshi(c, day, s, ws().data_class(c, s).th_no, ws().data_class(c, s).classroom_no);
            if (plan.startsWith(QLatin1Char('1'))) anpai(c, day, plan, s, ws().data_class(c, s).th_no, ws().data_class(c, s).classroom_no);
        }
        for (int round = 0; round < 300; ++round) {
            const auto open = open_lessons();
            if (open.empty()) break;
            const auto [c, s] = open[static_cast<size_t>(pick(0, static_cast<int>(open.size()) - 1))];
            const int day = pick(1, ws().week_count);
            Move m = adjust_kebiao(c, day, s);
            if (!m.found()) m = second_find(c, day, s);
            if (!m.found()) continue;
            auto expected = test::lessons_in_cells();
            expected[static_cast<size_t>(c)][static_cast<size_t>(s)] += 1;
            const int done = m.kind == Move::Kind::one_step ? diao_ke(c, s, day, m) : second_diaoke(c, s, day, m);
            const std::string where = "school " + std::to_string(seed) + " round " + std::to_string(round) + " class " +
                                      std::to_string(c) + " subject " + std::to_string(s) + " day " + std::to_string(day);
            ASSERT_EQ(done, 1) << where;
            ASSERT_EQ(test::lessons_in_cells(), expected) << where;
            ASSERT_TRUE(test::hard_rules_hold(&snapshot)) << where;
            ++moves_made[m.kind];
            if (std::max({m.free, m.first, m.second}) >= 10) ++long_day_moves;
            // The cells have changed: the same move is no longer one.
            EXPECT_EQ(m.kind == Move::Kind::one_step ? diao_ke(c, s, day, m) : second_diaoke(c, s, day, m), 0) << where;
        }
    }
    EXPECT_GT(moves_made[Move::Kind::one_step], 0);
    EXPECT_GT(moves_made[Move::Kind::two_step], 0);
    EXPECT_GT(long_day_moves, 0);
    std::printf("one-step moves: %d, two-step moves: %d, through periods 10-14: %d\n", moves_made[Move::Kind::one_step],
                moves_made[Move::Kind::two_step], long_day_moves);
}

}  // namespace
}  // namespace orv
