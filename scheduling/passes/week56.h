// Placement passes for weeks of five school days (records of one to six lessons a week) and of
// six school days (all records). Each takes the untaken records of its number of lessons a week,
// marks them taken and places their lessons; the run fires them in this order:
// 5 days: 56, 55, 54, 53, 52, 51 (after the passes for more lessons);
// 6 days: 63, 62, 67, 66, 65, 64, 61.
#pragma once

namespace orv {

void cb_week56();  // 5 days, 6 lessons: one a day, the rest as second lessons on random days
void cb_week55();  // 5 days, 5 lessons: one a day
void cb_week54();  // 5 days, 4 lessons: every day but one drawn at random
void cb_week53();  // 5 days, 3 lessons: day patterns
void cb_week52();  // 5 days, 2 lessons: day patterns
void cb_week51();  // 5 days, 1 lesson: a random day with a free cell

void cb_week63();  // 6 days, 3 lessons: day patterns
void cb_week62();  // 6 days, 2 lessons: day patterns
void cb_week67();  // 6 days, 7 or more lessons: one a day, the rest as double lessons
void cb_week66();  // 6 days, 6 lessons: one a day
void cb_week65();  // 6 days, 5 lessons: every day but one drawn at random
void cb_week64();  // 6 days, 4 lessons: the four lowest days but one drawn at random
void cb_week61();  // 6 days, 1 lesson: random days with a free cell, up to 101 searches

}  // namespace orv
