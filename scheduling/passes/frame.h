// The frame every placement pass is built on: visit every teacher-subject record once in a fresh
// random order, take the untaken records that the pass's selection test accepts, mark each taken
// record before placing anything, and hand it to the pass's day pattern.
#pragma once

#include <functional>

#include "engine/working_state.h"

namespace orv {

// A copy of the record in hand, as the day patterns use it.
struct PassRecord {
    int index = 0;       // record number in th_data
    int th_no = 0;
    int subject_no = 0;
    int class_no = 0;    // the record's class_count field
    int week_count = 0;  // lessons per week of the subject in the class
    int classroom_no = 0;
};

// Runs one pass: reseeds the random engine, then visits records 1..total_th_subject in random
// order. Records already taken are passed over; a record whose lessons per week fail `accepts`
// stays untaken for the passes after this one; an accepted record is marked taken, then
// `place` runs for it.
void run_placement_pass(const std::function<bool(int lessons_per_week)>& accepts,
                        const std::function<void(const PassRecord&)>& place);

// Calls `visit` with every record number 1..total_th_subject once, in a fresh random order (the
// random engine as it stands; callers reseed it first when they should).
void visit_records_in_random_order(const std::function<void(int record)>& visit);

// A copy of record `index` of th_data.
PassRecord record_at(int index);

// The standard day step: when the class has no lesson of the subject on the day and fewer than
// `limit` lessons of it in the week, asks the slot search for a plan and carries it out; with
// `with_moves`, a lesson the plan did not place goes to place_by_moves. Returns true when a
// lesson was placed.
bool day_step(const PassRecord& r, int day, int limit, bool with_moves = false);

// The library's last resort for a lesson its 5-day passes of 8, 7 and 6 lessons could not place
// on the day: while the class has fewer than `target` lessons of the subject, asks the one-step
// search last_adjust and, when it finds nothing, the two-step search last_find, and carries a
// found move out (diao_ke, second_diaoke: only while it keeps every hard rule). The program's
// passes never ask them: false at once. True when a lesson was placed.
bool place_by_moves(const PassRecord& r, int day, int target);

// Searches and places one lesson of the record on the day, with no guard. True when placed.
bool place_on_day(const PassRecord& r, int day);

// A day 1..week_count drawn uniformly among the days that `qualifies` accepts; 0 when it accepts
// none, so a random day draw always ends.
int draw_day(const std::function<bool(int day)>& qualifies);

// A day 1..week_count drawn uniformly among the days on which the class still has a free cell;
// 0 when it has none on any day.
int draw_day_with_free_cell(int class_no);

// The slot search's plan for one lesson of the record on the day; "" for a day outside the week.
QString plan_for(const PassRecord& r, int day);

// Carries out a plan of plan_for on its day; an empty plan or a day outside the week does nothing.
void carry_out(const PassRecord& r, int day, const QString& plan);

// The try loop of a fallback: draws a day with a free cell of the class whose search has not
// failed yet in this loop, counts a try in `tries` and asks the slot search for a plan, until a plan
// is found or `tries` is above `budget` (so at least one try is made); then carries out the last
// plan. The lesson is given up when no such day is left. Returns true when a lesson was placed.
bool try_loop(const PassRecord& r, int& tries, int budget);

// The leftover phase: the lessons the record still lacks below `target` are placed one at a time,
// each on a day drawn among the days with a free cell of the class that `qualifies` accepts, with
// one slot search each (and, `with_moves`, place_by_moves on that day when the search placed
// nothing). A lesson for which no day qualifies is given up.
void place_leftover(const PassRecord& r, int target, const std::function<bool(int day)>& qualifies,
                    bool with_moves = false);

}  // namespace orv
