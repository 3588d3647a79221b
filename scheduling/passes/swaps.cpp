#include "scheduling/passes/swaps.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "core/random.h"
#include "scheduling/passes/lesson_moves.h"

namespace orv {
namespace {

// One placement of a chain: a lesson of `subject` into `to`.
struct Placement {
    int subject = 0;
    Cell to;
};

// The subject of a cell whose lesson may move: not "不安排", not fixed, a known subject; 0 otherwise.
int movable(int c, Cell at) {
    const QString& cell = ws().class_(at.day, at.period, c);
    if (cell == kNoLesson || is_fixed(cell)) return 0;
    const int s = get_subjectno(at.day, at.period, c);
    return s <= subjects_in_use() ? s : 0;
}

// The class may take one more lesson of the subject on the day once the chain's earlier
// placements are counted: none yet, or one and a double lesson still allowed.
bool day_allows(int c, const Placement& p, const Placement* earlier, size_t n_earlier) {
    const int s = p.subject;
    int raised[kMaxDays + 1] = {};
    for (size_t i = 0; i < n_earlier; ++i)
        if (earlier[i].subject == s) ++raised[earlier[i].to.day];
    int doubles = ws().class_double_used(c, s);
    for (int d = 1; d <= kMaxDays; ++d)
        if (raised[d] > 0 && ws().class_days_used(c, s, d) < 2 && ws().class_days_used(c, s, d) + raised[d] >= 2) ++doubles;
    const int today = ws().class_days_used(c, s, p.to.day) + raised[p.to.day];
    return today == 0 || (today == 1 && doubles < ws().class_double(c, s));
}

// Placement i of a chain may be made, tested on the state before any move with the chain's earlier
// placements counted in the day test.
bool placement_ok(int c, const Placement* chain, size_t i) {
    const Placement& p = chain[i];
    return lesson_fits(c, p.subject, p.to.day, p.to.period) && day_allows(c, p, chain, i);
}

// Tests the chain's placements in order on the state before any move, then carries it out: the
// moved lessons give up their bookings and every placement goes in through anpai with marker "1".
template <size_t N>
bool try_chain(int c, const std::array<Placement, N>& chain, const std::array<Cell, N - 1>& moved_from) {
    if (ws().class_use(c, chain[0].subject) >= ws().class_subject(c, chain[0].subject)) return false;
    for (size_t i = 0; i < N; ++i)
        if (!placement_ok(c, chain.data(), i)) return false;
    for (size_t i = 1; i < N; ++i) remove_lesson(c, chain[i].subject, moved_from[i - 1]);
    for (const Placement& p : chain) {
        const class_data& cd = ws().data_class(c, p.subject);
        anpai(c, p.to.day, QStringLiteral("1#%1").arg(p.to.period), p.subject, cd.th_no, cd.classroom_no);
    }
    return true;
}

int week_cells() { return std::clamp(ws().week_count, 0, kMaxDays) * periods_per_day(); }
Cell cell_of(int k) { return {cell_day(k, periods_per_day()), cell_period(k, periods_per_day())}; }

// True when some chain of `moved` lessons (2 or 3) would place missing subject s in the free cell:
// every attempt at that cell with that subject fails otherwise, whatever it draws, so the passes
// skip such attempts (and count them, where a count carries over to the next cell).
bool chain_exists(int c, int s, Cell free, size_t moved) {
    if (ws().class_use(c, s) >= ws().class_subject(c, s)) return false;
    std::array<Placement, 4> chain{};
    std::array<Cell, 3> cells{};
    std::array<int, 3> lessons{};
    const int n = week_cells();
    // Chooses cell `depth` of the chain, into which placement `depth` puts the missing lesson (at
    // depth 0) or the lesson of the cell chosen before; the last cell's lesson goes to the free cell.
    const auto choose = [&](const auto& self, size_t depth) -> bool {
        for (int k = 1; k <= n; ++k) {
            const Cell at = cell_of(k);
            bool taken = false;
            for (size_t i = 0; i < depth; ++i) taken = taken || (cells[i].day == at.day && cells[i].period == at.period);
            if (taken || (lessons[depth] = movable(c, at)) == 0) continue;
            cells[depth] = at;
            chain[depth] = {depth == 0 ? s : lessons[depth - 1], at};
            if (!placement_ok(c, chain.data(), depth)) continue;
            if (depth + 1 < moved) {
                if (self(self, depth + 1)) return true;
                continue;
            }
            chain[depth + 1] = {lessons[depth], free};
            if (placement_ok(c, chain.data(), depth + 1)) return true;
        }
        return false;
    };
    return choose(choose, 0);
}

// One attempt of the two-lesson pass: missing subject s into cell 1, cell 1's lesson into cell 2,
// cell 2's lesson into the free cell.
bool two_lesson_attempt(int c, int s, Cell free) {
    const int m = orv::rand(week_cells());
    const int n = orv::rand(week_cells());
    if (m == n) return false;
    const Cell c1 = cell_of(m), c2 = cell_of(n);
    const int s1 = movable(c, c1), s2 = movable(c, c2);
    if (s1 == 0 || s2 == 0) return false;
    return try_chain<3>(c, {Placement{s, c1}, Placement{s1, c2}, Placement{s2, free}}, {c1, c2});
}

// One attempt of the three-lesson pass: missing subject s into cell 1 and so on around to the free
// cell. The closing sweep draws the three cells in another order.
bool three_lesson_attempt(int c, int s, Cell free, bool sweep_order) {
    const int x = orv::rand(week_cells()), y = orv::rand(week_cells()), z = orv::rand(week_cells());
    const int m = sweep_order ? y : x, n = sweep_order ? z : y, k = sweep_order ? x : z;
    if (m == n || m == k || n == k) return false;
    const Cell c1 = cell_of(m), c2 = cell_of(n), c3 = cell_of(k);
    const int s1 = movable(c, c1), s2 = movable(c, c2), s3 = movable(c, c3);
    if (s1 == 0 || s2 == 0 || s3 == 0) return false;
    return try_chain<4>(c, {Placement{s, c1}, Placement{s1, c2}, Placement{s2, c3}, Placement{s3, free}},
                        {c1, c2, c3});
}

// A subject drawn among those the class still lacks; 0 when it lacks none.
int draw_lacking_subject(int c) {
    int lacking[kMaxSubjects];
    int n = 0;
    for (int s = 1; s <= subjects_in_use(); ++s)
        if (ws().class_use(c, s) < ws().class_subject(c, s)) lacking[n++] = s;
    return n == 0 ? 0 : lacking[orv::rand(n) - 1];
}

int classes() { return std::clamp(ws().ban_shu, 0, kMaxClasses); }

// Calls `at_free_cell` for every cell of the class that is free when the walk reaches it, day by
// day; the walk stops when the callback answers true.
template <typename F>
void walk_free_cells(int c, F at_free_cell) {
    const int days = std::clamp(ws().week_count, 0, kMaxDays);
    for (int d = 1; d <= days; ++d)
        for (int p = 1; p <= periods_per_day(); ++p)
            if (ws().class_(d, p, c) == kFree && at_free_cell(Cell{d, p})) return;
}

// At one free cell: up to `cycles` cycles, each drawing a subject the class lacks and making up to
// `attempts` attempts with it, until one attempt succeeds. A subject no chain can place at the cell
// spends its cycle without attempts; when no lacking subject can be placed, the cell is passed.
template <typename Attempt>
void fill_by_drawn_subjects(int c, Cell free, size_t moved, int cycles, int attempts, Attempt attempt) {
    bool placeable[kMaxSubjects + 1] = {};
    bool any = false;
    for (int s = 1; s <= subjects_in_use(); ++s) any = (placeable[s] = chain_exists(c, s, free, moved)) || any;
    if (!any) return;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const int s = draw_lacking_subject(c);
        if (s == 0) return;
        if (!placeable[s]) continue;
        for (int a = 1; a <= attempts; ++a)
            if (attempt(c, s, free)) return;
    }
}

}  // namespace

void cb_end() {
    // First half: a cycle for each lesson still missing, counted afresh before every cycle.
    for (int c = 1; c <= classes(); ++c)
        for (int s = 1; s <= subjects_in_use(); ++s)
            for (int i = 1; i <= ws().class_subject(c, s) - ws().class_use(c, s); ++i)
                walk_free_cells(c, [&](Cell free) {
                    if (!chain_exists(c, s, free, 2)) return false;
                    for (int a = 1; a <= 1001; ++a)
                        if (two_lesson_attempt(c, s, free)) return true;
                    return false;
                });
    // Second half: every free cell, with subjects drawn among those the class lacks.
    for (int c = 1; c <= classes(); ++c)
        walk_free_cells(c, [&](Cell free) {
            fill_by_drawn_subjects(c, free, 2, 101, 201, two_lesson_attempt);
            return false;
        });
}

void cb_3adjust() {
    const auto attempt = [](int c, int s, Cell free) { return three_lesson_attempt(c, s, free, false); };
    for (int c = 1; c <= classes(); ++c)
        walk_free_cells(c, [&](Cell free) {
            fill_by_drawn_subjects(c, free, 3, 201, 201, attempt);
            return false;
        });
    // Closing sweep: one cycle per lesson still missing. The attempts of a cycle are counted over
    // all its free cells; once 10001 are used, each later free cell gets a single attempt.
    for (int c = 1; c <= classes(); ++c)
        for (int s = 1; s <= subjects_in_use(); ++s) {
            const int missing = std::max(0, ws().class_subject(c, s) - ws().class_use(c, s));
            for (int cycle = 1; cycle <= missing; ++cycle) {
                int used = 0;
                walk_free_cells(c, [&](Cell free) {
                    if (!chain_exists(c, s, free, 3)) {
                        used = used <= 10000 ? 10001 : used + 1;  // the attempts that would all fail
                        return false;
                    }
                    do {
                        ++used;
                        if (three_lesson_attempt(c, s, free, true)) return true;
                    } while (used <= 10000);
                    return false;
                });
            }
        }
}

}  // namespace orv
