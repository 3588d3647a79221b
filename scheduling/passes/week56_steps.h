// The placing steps that the 5-day passes of up to six lessons and the 6-day passes are built
// from, on top of the pass frame: a search over a table of day patterns, a search that leaves one
// drawn day free, and the top-up that places the lessons a record still lacks on random days.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "scheduling/passes/frame.h"

namespace orv {

// A test on a day of the week (1..week_count) for the record in hand.
using DayTest = std::function<bool(int day)>;

// Day-pattern search for a record with no lesson placed yet. Each of up to `tries` tries draws
// one of the patterns not tried yet (`patterns` holds them one after another, `width` days each),
// asks the slot search for a plan on every day of it, and when every day got a plan carries them
// all out in the pattern's order. All or nothing: a record no pattern serves gets no lesson.
// True when the record was placed.
bool pattern_search(const PassRecord& r, std::span<const int> patterns, int width, int tries);

template <std::size_t N, std::size_t W>
bool pattern_search(const PassRecord& r, const int (&patterns)[N][W], int tries) {
    return pattern_search(r, std::span<const int>(&patterns[0][0], N * W), static_cast<int>(W), tries);
}

// Left-out-day search for a record with no lesson placed yet: each of up to `tries` tries reseeds
// the engine, draws a day not tried yet that `may_stay_free` accepts, takes the `lessons`
// lowest-numbered other days of the week and asks the slot search for a plan on each. The tries
// stop at the first try in which every day got a plan, or when no day is left to try; the plans
// of the last try are then carried out, so a record no try serves fully still gets the lessons
// that try found.
void left_out_search(const PassRecord& r, int lessons, int tries, const DayTest& may_stay_free);

// One lesson on a random day: each of up to `tries` tries draws a day on which the class has a
// free cell, which `also` accepts and whose search has not failed yet, and asks the slot search
// for a plan there; the first plan found is carried out. A day without a plan goes, when
// `moves_target` is above 0, to place_by_moves with that target. When no day is left the lesson
// is given up. True when a lesson was placed.
bool place_on_random_day(const PassRecord& r, int tries, const DayTest& also, int moves_target = 0);

// Top-up: `target` less the lessons of the subject the class has now are placed one after
// another by place_on_random_day (with the move searches up to `target` when `with_moves`),
// never bringing the class above `target`.
void top_up(const PassRecord& r, int target, int tries, const DayTest& also, bool with_moves = false);

// The record's lessons per week are exactly n (the selection test of most passes).
std::function<bool(int lessons_per_week)> lessons_exactly(int n);

// One lesson on each of days 1..days that has none of the subject yet, each carried out before
// the next day is searched, while the class holds fewer than `limit` lessons of the subject (the
// day step, with the move searches when `with_moves`).
void one_a_day(const PassRecord& r, int days, int limit, bool with_moves = false);

// Day tests on the record's class and subject.
DayTest no_lesson_that_day(const PassRecord& r);
DayTest at_most_one_lesson_that_day(const PassRecord& r);
DayTest may_take_another_lesson(const PassRecord& r);  // the double-lesson allowance test
DayTest any_day(const PassRecord& r);

// The class's lessons of the record's subject in the timetable.
int lessons_placed(const PassRecord& r);

// ---- Whole passes of the common shapes ----
// A record that already has lessons of the subject gets the missing ones by top_up on days
// without a lesson of the subject, `top_up_tries` searches per lesson.

// Records of `width` lessons a week; a fresh record by pattern_search, up to 100 tries.
void pattern_pass(std::span<const int> patterns, int width);

template <std::size_t N, std::size_t W>
void pattern_pass(const int (&patterns)[N][W]) {
    pattern_pass(std::span<const int>(&patterns[0][0], N * W), static_cast<int>(W));
}

// Records of `lessons` a week; a fresh record by left_out_search with the day left free accepted
// by `may_stay_free`.
void left_out_pass(int lessons, int tries, int top_up_tries, DayTest (*may_stay_free)(const PassRecord&));

// Records of one lesson a week whose class has no lesson of the subject yet: the lesson goes to a
// random day with a free cell, up to `tries` searches.
void one_lesson_pass(int tries);

}  // namespace orv
