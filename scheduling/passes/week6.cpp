// The 6-day placement passes.
#include "scheduling/passes/week56.h"

#include "scheduling/passes/week56_steps.h"

namespace orv {
namespace {

constexpr int kSixDays = 6;
constexpr int kLongTries = 10001;
constexpr int kOneLessonTries = 101;
constexpr int kSearchesPerTopUpLesson = 1;

// Three-lesson day patterns; days 2, 4 and 5 stand in two rows and so come up twice as often.
constexpr int kThreeLessonDays[][3] = {{1, 3, 5}, {2, 4, 6}, {1, 2, 5}, {2, 4, 5}, {2, 3, 5},
                                       {2, 4, 5}, {3, 4, 5}, {3, 4, 6}, {1, 3, 6}};
// Two-lesson day patterns: three or four days apart.
constexpr int kTwoLessonDays[][2] = {{1, 4}, {2, 5}, {3, 6}, {2, 6}, {1, 5}};

}  // namespace

void cb_week63() { pattern_pass(kThreeLessonDays); }
void cb_week62() { pattern_pass(kTwoLessonDays); }

// Records of seven or more lessons: one lesson a day while the class lacks lessons, then the rest
// on random days that have none of the subject or may take a double lesson.
void cb_week67() {
    run_placement_pass([](int lessons_per_week) { return lessons_per_week >= 7; }, [](const PassRecord& r) {
        one_a_day(r, kSixDays, r.week_count);
        top_up(r, r.week_count, kSearchesPerTopUpLesson, may_take_another_lesson(r));
    });
}

void cb_week66() {
    run_placement_pass(lessons_exactly(6), [](const PassRecord& r) { one_a_day(r, kSixDays, 6); });
}

// The day left free must hold no lesson of the subject, so that the five lesson days are all new.
void cb_week65() { left_out_pass(5, kLongTries, kLongTries, no_lesson_that_day); }
// The lesson days are the four lowest days other than the one left free, so day 6 is never one.
void cb_week64() { left_out_pass(4, kLongTries, kLongTries, any_day); }
void cb_week61() { one_lesson_pass(kOneLessonTries); }

}  // namespace orv
