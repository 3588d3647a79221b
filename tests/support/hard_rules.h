// The hard-rule checker that the scheduling tests run after every move or pass. Given the working
// state of the loaded set (ban_shu classes, subject_count subjects, week_count days, class_count
// periods, teach_count teachers, classroom_count rooms) it reports, as readable lines:
//   - a teacher who teaches two lessons in one cell, a special room holding more classes than it takes;
//   - a lesson in a period its subject forbids ("禁止安排"), or in a cell where its teacher or its room
//     is unavailable (lessons fixed in advance are the user's choice and are not judged here);
//   - more lessons of a subject in a class than its plan asks for;
//   - a cell whose text is neither free, "不安排" nor a lesson of a known subject;
//   - every usage count (th_using, th_used, classroom_used, class_use, class_days_used,
//     class_double_used) that differs from what the timetable implies;
//   - against a snapshot taken before the run: a fixed lesson ("*") moved or changed, and a
//     "不安排" cell that no longer holds "不安排".
// Teachers and rooms of a lesson are those of data_class for its class and subject.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "engine/working_state.h"

namespace orv::test {

// The cells that no run may change: fixed lessons and cells without a lesson; in the library
// edition also the teachers' unavailable cells, which its earlier build marks as busy only
// (th_using without a lesson there, disabled_teacher not set): they must stay busy and receive no
// lesson but a fixed one.
struct FixedSnapshot {
    struct Cell {
        int day = 0;
        int period = 0;
        int cls = 0;
        QString text;
    };
    struct TeacherCell {
        int teacher = 0;
        int day = 0;
        int period = 0;
    };
    std::vector<Cell> fixed;
    std::vector<Cell> no_lesson;
    std::vector<TeacherCell> teacher_off;
};

FixedSnapshot take_snapshot();

// Every violation found; empty when the state is clean. Without a snapshot the fixed-lesson and
// "不安排" checks are skipped.
std::vector<std::string> hard_rule_violations(const FixedSnapshot* before = nullptr);

// For assertions: EXPECT_TRUE(hard_rules_hold(&snapshot)) prints every violation on failure.
::testing::AssertionResult hard_rules_hold(const FixedSnapshot* before = nullptr);

// Lessons of each class and subject as the cells show them, indexed [class][subject] (1-based).
std::vector<std::vector<int>> lessons_in_cells();

// Lessons the plan asks for that are not placed yet, summed over every class and subject.
int missing_lessons();

// A per-class-and-subject count (class_subject, class_use, ...) summed over the loaded classes
// and subjects.
int total_lessons(const Array<int, kMaxClasses, kMaxSubjects>& counts);

}  // namespace orv::test
