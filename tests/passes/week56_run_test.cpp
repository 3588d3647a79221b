// Whole scheduling runs of 5-day and 6-day sets on generated schools: every record is taken by a
// placement pass, nearly every lesson stands, and the hard rules hold.
#include <gtest/gtest.h>

#include <string>

#include "passes/run_fixture.h"
#include "scheduling/passes/run.h"
#include "support/random_school.h"

namespace orv::test {
namespace {

// Four seeds for each week length each build a school in the shared working state, run the passes
// on it and read the result back. Planned lessons are summed from the records, missing ones from
// the unplaced list, and the two totals are compared.
class Week56Run : public RunFixture {};

TEST_F(Week56Run, GeneratedSchoolsAreScheduledWithinTheHardRules) {
    for (int days : {5, 6}) {
        for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::to_string(days) + " days, school " + std::to_string(seed));
            RandomSchool spec;
            spec.days = days;
            spec.periods = 7;
            spec.classes = 12;
            spec.subjects = 9;
            spec.teachers = 24;
            spec.rooms = 2;
            spec.fill = 0.85;
            spec.fixed = 3;
            spec.seed = seed;
            build_random_school(spec);
            ready();
            seed_random(seed);

            EXPECT_TRUE(fire_passes(false));

            expect_rules_hold();
            int planned = 0, missing = 0;
            for (int r = 1; r <= ws().total_th_subject; ++r) {
                const th_data_rec& rec = ws().th_data(r);
                // A taken record may still have unplaced lessons, so those are counted separately
                // below.
                EXPECT_TRUE(rec.has_sort) << "record " << r << " of " << rec.week_count << " lessons";
                planned += rec.week_count;
            }
            for (const Unplaced& u : unplaced_lessons()) {
                EXPECT_GT(u.missing, 0) << "class " << u.class_no << " subject " << u.subject_no;
                missing += u.missing;
            }
            // With nothing planned, the limit below would pass as 0 <= 0.
            ASSERT_GT(planned, 0);
            // At most 15% may be missing, without integer division: of 200 planned, 30 pass (3000
            // <= 3000) and 31 fail.
            EXPECT_LE(missing * 100, planned * 15) << missing << " of " << planned << " lessons left";
        }
    }
}

}  // namespace
}  // namespace orv::test
