// A copy of everything the engine writes (the working timetable and the usage counts), to assert
// that a refused plan or a failed move changed nothing, or to list what a step did change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/working_state.h"

namespace orv::test {

struct WorkingCopy {
    Array<QString, kMaxDays, kMaxPeriods, kMaxClasses> cells;
    Array<bool, kMaxTeachers, kMaxDays, kMaxPeriods> teacher_busy;
    Array<int, kMaxTeachers, kMaxDays> teacher_day_lessons;
    Array<int, kMaxRooms, kMaxDays, kMaxPeriods + 1> room_used;
    Array<int, kMaxClasses, kMaxSubjects> lessons_placed;
    Array<int, kMaxClasses, kMaxSubjects, kMaxDays> lessons_per_day;
    Array<int, kMaxClasses, kMaxSubjects> double_days;
};

// Heap copy of the current working state (it is large).
std::unique_ptr<WorkingCopy> capture_working_state();

// What differs between the copy and the current state, within the loaded set's ranges, one
// readable line per element; empty when nothing changed.
std::vector<std::string> changes_since(const WorkingCopy& before);

}  // namespace orv::test
