// The placement passes of a scheduling run for sets with 7 school days per week, one per number of
// lessons per week. The run fires them in the order 72, 73, 74, 71, 75, 76, 77, 78; each takes the
// untaken records of its number of lessons in a random order, marks them taken, and places their
// lessons through the slot search, at most one lesson of a record on a day except in cb_78.
#pragma once

namespace orv {

void cb_week71();  // 1 lesson: one random day with a free period per attempt
void cb_week72();  // 2 lessons: day pairs from a table
void cb_week73();  // 3 lessons: day triples from a table
void cb_week74();  // 4 lessons: day quadruples from a table
void cb_week75();  // 5 lessons: two free days drawn, never neighbours
void cb_week76();  // 6 lessons: one free day drawn
void cb_week77();  // 7 lessons: one lesson on each day
void cb_78();      // 7 or more lessons: one on each day, the rest as double lessons on random days

}  // namespace orv
