/*
 * Draws a timetable problem from one seeded generator and enters it through SchoolBuilder. Sizes
 * and names come first, then forbidden periods and unavailable cells, then each class's plan with
 * teachers and rooms, and last the fixed lessons. The order matters: the plan counts the cells
 * left open, and the fixed lessons test their place against plan and restrictions.
 */
#include "support/random_school.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "support/school_builder.h"

namespace orv::test {

void build_random_school(const RandomSchool& spec) {
    // All draws share this generator, so adding, removing or moving one changes everything drawn
    // after it for the same seed.
    std::mt19937_64 gen(spec.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(gen) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(gen); };

    SchoolBuilder b(spec.days, spec.periods);
    QStringList names;
    for (int s = 1; s <= spec.subjects; ++s) names << QStringLiteral("科目%1").arg(s);
    std::vector<int> capacities;
    for (int r = 1; r <= spec.rooms; ++r) capacities.push_back(pick(spec.max_room_capacity));
    // Teachers and rooms must be declared before the first lesson; the builder throws otherwise.
    b.classes(spec.classes).teachers(spec.teachers).subjects(names).rooms(capacities);

    for (int s = 1; s <= spec.subjects; ++s)
        for (int p = 1; p <= spec.periods; ++p)
            if (chance(spec.forbid)) b.forbid(s, p);
    for (int d = 1; d <= spec.days; ++d)
        for (int p = 1; p <= spec.periods; ++p) {
            for (int c = 1; c <= spec.classes; ++c)
                if (chance(spec.no_lesson)) b.no_lesson(c, d, p);
            for (int t = 1; t <= spec.teachers; ++t)
                if (chance(spec.teacher_off)) b.teacher_unavailable(t, d, p);
            for (int r = 1; r <= spec.rooms; ++r)
                if (chance(spec.room_off)) b.room_unavailable(r, d, p);
        }

    // Teaching plan: each class spreads its lessons over the subjects, at most two a day each;
    // each class and subject gets a teacher who still has room in the week.
    const int cells = spec.days * spec.periods;
    // Lessons each teacher can still take, indexed from 1. With a load of 0.8 and 5 x 6 cells that
    // is 24.
    std::vector<int> capacity(static_cast<size_t>(spec.teachers + 1), static_cast<int>(spec.teacher_load * cells));
    for (int c = 1; c <= spec.classes; ++c) {
        int open = 0;
        for (int d = 1; d <= spec.days; ++d)
            for (int p = 1; p <= spec.periods; ++p) open += ws().class_(d, p, c) != kNoLesson;
        std::vector<int> count(static_cast<size_t>(spec.subjects + 1), 0);
        // A fixed number of lessons is capped at the open cells; otherwise a fill of 0.9 with 30
        // open cells asks for 27.
        const int wanted = spec.lessons > 0 ? std::min(spec.lessons, open) : static_cast<int>(spec.fill * open);
        // Draws that hit a full subject are repeated, but the tries are limited because the plan
        // may be impossible: 2 subjects over 5 days hold at most 20 lessons, so 27 are never
        // reached and the class gets fewer.
        for (int i = 0, tries = 0; i < wanted && tries < 50 * wanted; ++tries) {
            const int s = pick(spec.subjects);
            if (count[static_cast<size_t>(s)] >= 2 * spec.days) continue;
            ++count[static_cast<size_t>(s)];
            ++i;
        }
        for (int s = 1; s <= spec.subjects; ++s) {
            const int n = count[static_cast<size_t>(s)];
            if (n == 0) continue;
            std::vector<int> able;
            // One teacher takes all n lessons of the class and subject, so only those with that
            // much left qualify. When there is none, the lesson is entered without a teacher.
            for (int t = 1; t <= spec.teachers; ++t)
                if (capacity[static_cast<size_t>(t)] >= n) able.push_back(t);
            int teacher = kNoTeacher;
            if (!able.empty()) {
                teacher = able[static_cast<size_t>(pick(static_cast<int>(able.size())) - 1)];
                capacity[static_cast<size_t>(teacher)] -= n;
            }
            const int room = spec.rooms > 0 && chance(spec.special_room) ? pick(spec.rooms) : kOwnRoom;
            // Lessons beyond one a day have to share a day: 7 over 5 days give at least 2 doubles.
            // With 4 lessons the difference is negative and the coin toss decides between 0 and 1.
            const int doubles = std::max(n - spec.days, static_cast<int>(chance(0.5)));
            b.lesson(c, s, n, teacher, room, doubles);
        }
    }

    // Fixed lessons, only where teacher, room and rule allow them.
    for (int c = 1; c <= spec.classes; ++c)
        for (int i = 0; i < spec.fixed; ++i) {
            // A draw that does not fit is dropped, not repeated, so a class can end with fewer
            // fixed lessons than spec.fixed.
            const int d = pick(spec.days), p = pick(spec.periods), s = pick(spec.subjects);
            if (ws().class_(d, p, c) != kFree || ws().class_use(c, s) >= ws().class_subject(c, s) || !keshi_fix(c, s, d)) continue;
            if (period_rule(s, p) == QStringLiteral("禁止安排")) continue;
            const class_data& cd = ws().data_class(c, s);
            // A number above teach_count means that the lesson has no teacher, so there is nobody
            // whose time could clash.
            if (cd.th_no >= 1 && cd.th_no <= ws().teach_count && ws().th_using(cd.th_no, d, p)) continue;
            if (!classroom_using(cd.classroom_no, d, p)) continue;
            b.fixed(c, d, p, s);
        }
}

}  // namespace orv::test
