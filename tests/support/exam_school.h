// Generates the inputs of an invigilation run (room plans and teachers) for tests and benchmarks.
// Every figure comes from the description's seed. The rooms are split into grades, and the rooms
// of one grade sit the same subject in a slot, as a school's exam timetable has it.
#pragma once

#include <cstdint>

#include "exams/invigilation.h"

namespace orv::test {

struct ExamSchool {
    int rooms = 20;
    int teachers = 40;
    int slot_count = 15;
    int needed = 2;             // invigilators of every room
    int subjects = 9;           // subjects examined and taught
    int grades = 3;             // groups of rooms that sit the same subject in a slot
    double no_exam = 0.1;       // chance that a room has "不安排" in a slot
    double barred = 0.05;       // chance that a teacher is barred ("禁止") in a slot
    double left_out = 0.03;     // chance that a teacher's overall rule is "禁止"
    double never_free = 0.02;   // chance that a teacher who takes part is barred in every slot
    double second_subject = 0.5;  // chance of a second subject (and, of those, of a third)
    std::uint64_t seed = 1;
};

// The exam of a school of `classes` classes: one room a class, two teachers a class, 15 slots of
// two invigilators.
inline ExamSchool class_exam_school(int classes) {
    ExamSchool s;
    s.rooms = classes;
    s.teachers = 2 * classes;
    return s;
}

InvigilationInputs build_exam_school(const ExamSchool& spec);

}  // namespace orv::test
