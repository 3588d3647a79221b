// Placement passes of sets with 5 school days per week for the records of 7 or more lessons a week.
#pragma once

namespace orv {

void cb_5other();   // more than 10 lessons a week: two a day, then up to three on random days
void cb_week510();  // 10 lessons a week: two a day
void cb_week59();   // 9 lessons a week
void cb_week58();   // 8 lessons a week
void cb_week57();   // 7 lessons a week

}  // namespace orv
