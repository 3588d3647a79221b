/*
 * Takes a snapshot of the working state as two lists, free cells and lessons still owed, and hands
 * out one class's stretch of either. Both lists are filled with the class as the outermost loop,
 * because the lookup's binary search needs them in ascending class order.
 */
#include "scheduling/passes/worklists.h"

#include <algorithm>

#include "engine/working_state.h"
#include "engine/limits.h"

namespace orv {

void collect_free_cells(std::vector<unsort_keshi>& out) {
    out.clear();
    const int classes = std::clamp(ws().ban_shu, 0, kMaxClasses);
    const int days = std::clamp(ws().week_count, 0, kMaxDays);
    const int periods = periods_per_day();
    for (int c = 1; c <= classes; ++c)
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p)
                if (ws().class_(d, p, c) == kFree) out.push_back({d, p, c});
}

void collect_unplaced(std::vector<unsort_subject>& out) {
    out.clear();
    const int classes = std::clamp(ws().ban_shu, 0, kMaxClasses);
    const int subjects = subjects_in_use();
    for (int c = 1; c <= classes; ++c)
        for (int s = 1; s <= subjects; ++s) {
            // With 5 lessons due and 3 placed the entry says 2; a subject placed in full or beyond
            // gets no entry.
            const int missing = ws().class_subject(c, s) - ws().class_use(c, s);
            if (missing > 0) out.push_back({c, s, missing});
        }
}

void WorkLists::collect() {
    collect_free_cells(free_cells);
    collect_unplaced(unplaced);
}

namespace {

template <typename Entry>
std::span<Entry> entries_of(std::vector<Entry>& list, int banji_no) {
    // For a class without entries this lands on the next higher class or the end, so the span
    // comes out empty.
    const auto first = std::lower_bound(list.begin(), list.end(), banji_no,
                                        [](const Entry& e, int c) { return e.banji_no < c; });
    auto last = first;
    while (last != list.end() && last->banji_no == banji_no) ++last;
    // The span points into the vector itself, so it must not be used after the list is collected
    // again.
    return {first, last};
}

}  // namespace

std::span<unsort_keshi> WorkLists::free_cells_of(int banji_no) { return entries_of(free_cells, banji_no); }
std::span<unsort_subject> WorkLists::unplaced_of(int banji_no) { return entries_of(unplaced, banji_no); }

}  // namespace orv
