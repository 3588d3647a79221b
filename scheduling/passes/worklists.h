// The work lists of the repair passes that run at the end of a scheduling run: the free cells of
// every class and the lessons every class still lacks, collected afresh from the working state
// each time a repair stage starts. The lists grow as needed; a stage reads them in list order.
#pragma once

#include <span>
#include <vector>

namespace orv {

// One free cell ("未安排") of a class.
struct unsort_keshi {
    int week_no = 0;   // day
    int keshi_no = 0;  // period
    int banji_no = 0;  // class
};

// One class and subject with lessons still missing.
struct unsort_subject {
    int banji_no = 0;
    int subject_no = 0;
    int unsort_count = 0;  // lessons still missing; a stage lowers it for every lesson it places
};

struct WorkLists {
    std::vector<unsort_keshi> free_cells;  // by class, then day, then period
    std::vector<unsort_subject> unplaced;  // by class, then subject number

    // Rebuilds both lists from the working timetable and the usage counts, free cells first.
    void collect();

    // The entries of one class, in list order (the lists are ordered by class first).
    std::span<unsort_keshi> free_cells_of(int banji_no);
    std::span<unsort_subject> unplaced_of(int banji_no);
};

// Every cell of classes 1..ban_shu, days 1..week_count, periods 1..class_count that reads
// exactly "未安排", in that nesting order.
void collect_free_cells(std::vector<unsort_keshi>& out);

// Every class and subject whose placed lessons fall short of the plan, with the shortfall.
void collect_unplaced(std::vector<unsort_subject>& out);

}  // namespace orv
