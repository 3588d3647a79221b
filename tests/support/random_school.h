// Generates a random school in the working state, for invariant tests and benchmarks. Every
// figure comes from the description's seed, so a failing school can be rebuilt exactly. The school keeps
// every hard rule as generated: the fixed lessons it pre-places are put only where they fit.
#pragma once

#include <cstdint>

namespace orv::test {

struct RandomSchool {
    int days = 5;
    int periods = 6;
    int classes = 4;
    int subjects = 6;
    int teachers = 6;
    int rooms = 1;
    int max_room_capacity = 2;
    double fill = 0.9;            // share of a class's lesson cells that its plan asks for
    int lessons = 0;              // lessons a class's plan asks for, when above 0 (instead of `fill`)
    double teacher_load = 0.8;    // share of a teacher's cells that lessons may take
    double forbid = 0.05;         // chance that a subject forbids a period
    double teacher_off = 0.03;    // chance that a teacher is unavailable in a cell
    double room_off = 0.03;       // chance that a special room is unavailable in a cell
    double no_lesson = 0.05;      // chance that a class has no lesson in a cell
    double special_room = 0.2;    // chance that a class's subject is taught in a special room
    int fixed = 1;                // fixed lessons tried per class
    std::uint64_t seed = 1;
};

// The school shape the benchmarks measure: a nearly full plan, busy teachers and a little of
// every kind of restriction. Callers set the sizes and the seed.
inline RandomSchool benchmark_school(int days, int periods, int classes) {
    RandomSchool s;
    s.days = days;
    s.periods = periods;
    s.classes = classes;
    s.max_room_capacity = 3;
    s.fill = 0.9;
    s.teacher_load = 0.85;
    s.forbid = 0.03;
    s.teacher_off = 0.02;
    s.room_off = 0.02;
    s.no_lesson = 0.02;
    s.special_room = 0.08;
    s.fixed = 1;
    return s;
}

// Resets the working state and builds the school. Records run in class and subject order.
void build_random_school(const RandomSchool& spec);

}  // namespace orv::test
