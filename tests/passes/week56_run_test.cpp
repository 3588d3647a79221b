// Whole 5-day and 6-day runs of the placement passes on generated schools: the passes of the week
// fired by name in the run's order, after which every record they serve is taken, most lessons
// stand (the rest wait for the repair passes), and the hard rules hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "runtime/random.h"
#include "scheduling/passes/passes.h"
#include "support/hard_rules.h"
#include "support/random_school.h"

namespace orv {
namespace {

constexpr int kMaxSubjectLessons = kMaxDays * kMaxPeriods;

// The placement passes in the order the run fires them.
const std::vector<const char*> kFiveDayOrder = {"cb_5other", "cb_week510", "cb_week59", "cb_week58",
                                                "cb_week57", "cb_week56",  "cb_week55", "cb_week54",
                                                "cb_week53", "cb_week52",  "cb_week51"};
const std::vector<const char*> kSixDayOrder = {"cb_week63", "cb_week62", "cb_week67", "cb_week66",
                                               "cb_week65", "cb_week64", "cb_week61"};

struct RunCase {
    int days;
    const std::vector<const char*>* order;
};

// Fires the registered passes of the order; returns the names it found no pass for.
std::vector<std::string> fire_in_order(const std::vector<const char*>& order) {
    std::vector<std::string> missing;
    for (const char* name : order) {
        if (PassFn pass = pass_by_name(QString::fromLatin1(name)))
            pass();
        else
            missing.push_back(name);
    }
    return missing;
}

TEST(Week56Run, GeneratedSchoolsAreScheduledWithinTheHardRules) {
    const RunCase cases[] = {{5, &kFiveDayOrder}, {6, &kSixDayOrder}};
    for (const RunCase& c : cases) {
        for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::to_string(c.days) + " days, school " + std::to_string(seed));
            test::RandomSchool spec;
            spec.days = c.days;
            spec.periods = 7;
            spec.classes = 12;
            spec.subjects = 9;
            spec.teachers = 24;
            spec.rooms = 2;
            spec.fill = 0.85;
            spec.fixed = 3;
            spec.seed = seed;
            test::build_random_school(spec);
            const auto before = test::take_snapshot();
            seed_random(seed);

            // Until the 5-day passes for more than six lessons are built, their records are left.
            const std::vector<std::string> missing = fire_in_order(*c.order);
            if (c.days == 6) {
                EXPECT_TRUE(missing.empty());
            }
            const int most_lessons_served = missing.empty() ? kMaxSubjectLessons : 6;

            EXPECT_TRUE(test::hard_rules_hold(&before));
            int planned = 0, placed = 0;
            for (int r = 1; r <= total_th_subject; ++r) {
                const th_data_rec& rec = th_data(r);
                if (rec.week_count > most_lessons_served) continue;
                EXPECT_TRUE(rec.has_sort) << "record " << r << " of " << rec.week_count << " lessons";
                planned += rec.week_count;
                placed += std::min(class_use(rec.class_count, rec.subject_no), rec.week_count);
            }
            ASSERT_GT(planned, 0);
            EXPECT_GE(placed * 100, planned * 85) << placed << " of " << planned << " lessons placed";
        }
    }
}

}  // namespace
}  // namespace orv
