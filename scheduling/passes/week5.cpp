// The 5-day placement passes for records of one to six lessons a week.
#include "scheduling/passes/week56.h"

#include "core/edition.h"
#include "scheduling/passes/week56_steps.h"

namespace orv {
namespace {

constexpr int kFiveDays = 5;
constexpr int kLeftOutTries = 1001;
constexpr int kSearchesPerTopUpLesson = 1;

// Three-lesson day patterns: six of the ten ways to take three of five days.
constexpr int kThreeLessonDays[][3] = {{1, 3, 5}, {1, 4, 5}, {1, 2, 4}, {1, 2, 5}, {2, 3, 5}, {2, 4, 5}};
// Two-lesson day patterns: two or three days apart.
constexpr int kTwoLessonDays[][2] = {{1, 3}, {2, 4}, {3, 5}, {1, 4}, {2, 5}};

}  // namespace

// One lesson a day while the class lacks lessons, then the rest (at least the sixth) on random
// days that hold at most one lesson of the subject. The library's pass takes up a lesson the slot
// search could not place with the move searches, in both steps.
void cb_week56() {
    run_placement_pass(lessons_exactly(6), [](const PassRecord& r) {
        one_a_day(r, kFiveDays, r.week_count, kLibraryEdition);
        top_up(r, r.week_count, kSearchesPerTopUpLesson, at_most_one_lesson_that_day(r), kLibraryEdition);
    });
}

void cb_week55() {
    run_placement_pass(lessons_exactly(5), [](const PassRecord& r) { one_a_day(r, kFiveDays, 5); });
}

void cb_week54() { left_out_pass(4, kLeftOutTries, kSearchesPerTopUpLesson, any_day); }
void cb_week53() { pattern_pass(kThreeLessonDays); }
void cb_week52() { pattern_pass(kTwoLessonDays); }
void cb_week51() { one_lesson_pass(1); }

}  // namespace orv
