// Placement passes of sets with 4 school days per week, and the double-lesson pre-placement of
// consecutive mode. Each pass takes the untaken teacher-subject records of its own number of
// lessons per week and spreads their lessons over the week.
#pragma once

namespace orv {

void cb_week41();  // 1 lesson a week: one day drawn at random
void cb_week42();  // 2 lessons a week: two days that are not neighbours
void cb_week43();  // 3 lessons a week: three different days
void cb_week44();  // 4 lessons a week: one lesson a day
void cb_week45();  // more than 4: one a day, then one extra lesson on a random day

// Consecutive mode: marks every record taken and, for each record with more lessons per week than
// the set has school days, places that many double lessons (two neighbouring periods of one day).
void place_double_lessons();

}  // namespace orv
