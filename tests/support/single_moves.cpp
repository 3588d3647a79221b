/*
 * Tries the steps that could place one more lesson of a class and subject against the current
 * working state, without changing it. Teacher, period-rule and room tests are small helpers over
 * `ws()`, while `keshi_fix()` answers the separate question of the day. `best_single_step()` pairs
 * free cells with placed lessons and keeps the best kind found, and `within_day_repair()` looks
 * for an exchange inside one day. Both read the arrays as they stand, so a lesson that would move
 * still counts in its old cell.
 */
#include "support/single_moves.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/working_state.h"

namespace orv::test {
namespace {

int teacher_of(int c, int s) { return ws().data_class(c, s).th_no; }
int room_of(int c, int s) { return ws().data_class(c, s).classroom_no; }

// A number that `real_teacher()` rejects is free everywhere, so a lesson without a teacher never
// fails here.
bool teacher_free(int t, int d, int p) {
    return !real_teacher(t) || (!ws().th_using(t, d, p) && !ws().disabled_teacher(t, d, p));
}
bool rule_allows(int s, int p) { return period_rule(s, p) != kForbidden; }

// The room test with `discount` classes taken out of the cell's count.
bool room_allows(int m, int d, int p, int discount) {
    // With a limit of 1 and one class in the cell, discount 0 gives 1 < 1 and refuses, while
    // discount 1 gives 0 < 1 and allows. A disabled cell refuses whatever the discount.
    if (!real_room(m)) return true;
    if (ws().disable_classroom(m, d, p)) return false;
    return ws().classroom_used(m, d, p) - discount < ws().limit_count(m);
}

// The day's lesson limit is not part of this test; callers ask `keshi_fix()` themselves where the
// day matters.
bool fits(int c, int s, int d, int p) {
    return teacher_free(teacher_of(c, s), d, p) && rule_allows(s, p) && room_allows(room_of(c, s), d, p, 0);
}

std::string at(int d, int p) { return "d" + std::to_string(d) + "p" + std::to_string(p); }

}  // namespace

const char* step_kind_name(StepKind kind) {
    switch (kind) {
        case StepKind::direct: return "direct";
        case StepKind::move: return "move";
        case StepKind::same_day: return "same-day";
        case StepKind::shared_teacher: return "shared teacher";
        case StepKind::shared_room: return "shared room";
        case StepKind::refused: return "refused";
        case StepKind::none: return "none";
    }
    return "?";
}

// Visits every pair of free cell and placed lesson without an early exit, since a later pair may
// still give a better kind.
SingleStep best_single_step(int c, int s) {
    SingleStep best;
    size_t best_refusals = 0;
    const int days = std::min(ws().week_count, kMaxDays);
    const int periods = periods_per_day();
    const int t = teacher_of(c, s), m = room_of(c, s);
    const auto take = [&best](StepKind k, std::string cells) {
        // Relies on the order of `StepKind`: only a strictly better kind replaces the result, so
        // the first step found of a kind stays, and a real step also clears the refusals of an
        // earlier near miss.
        if (k < best.kind) best = {k, std::string(), std::move(cells)};
    };
    for (int fd = 1; fd <= days; ++fd)
        for (int fp = 1; fp <= periods; ++fp) {
            if (ws().class_(fd, fp, c) != kFree) continue;
            if (fits(c, s, fd, fp) && keshi_fix(c, s, fd)) take(StepKind::direct, at(fd, fp));
            for (int sd = 1; sd <= days; ++sd)
                for (int sp = 1; sp <= periods; ++sp) {
                    const QString& x = ws().class_(sd, sp, c);
                    if (x == kFree || x == kNoLesson || is_fixed(x)) continue;
                    const int s2 = get_subjectno(sd, sp, c);
                    // Moving a lesson of the same subject would end in the same timetable as
                    // placing the missing one straight into the free cell, which the direct test
                    // covers.
                    if (s2 > subjects_in_use() || s2 == s) continue;
                    const int t2 = teacher_of(c, s2), m2 = room_of(c, s2);
                    // The moving lesson in the free cell, the missing one in the cell it leaves.
                    const bool moving_teacher = teacher_free(t2, fd, fp);
                    const bool moving_rule = rule_allows(s2, fp);
                    const bool moving_room = room_allows(m2, fd, fp, 0);
                    const bool moving_day = keshi_fix(c, s2, fd);
                    // A move inside one day leaves that day's number of lessons unchanged, so a
                    // failed day test is forgiven when fd equals sd.
                    const bool moving_day_within = moving_day || fd == sd;
                    const bool teacher = teacher_free(t, sd, sp);
                    // If both lessons have the same teacher, the booking at (sd, sp) is the moving
                    // lesson's own and goes with it. A cell where the teacher is disabled still
                    // refuses.
                    const bool teacher_once_moved =
                        teacher || (real_teacher(t) && t == t2 && !ws().disabled_teacher(t, sd, sp));
                    const bool rule = rule_allows(s, sp);
                    const bool room = room_allows(m, sd, sp, 0);
                    // The discount of 1 takes the moving lesson out of the shared room's count.
                    const bool room_once_moved = room || (real_room(m) && m == m2 && room_allows(m, sd, sp, 1));
                    const bool day = keshi_fix(c, s, sd);
                    // A busy teacher ends the pair before any refusal is recorded, so a class with
                    // only such pairs keeps the kind `none`.
                    if (!moving_teacher || !teacher_once_moved) continue;
                    const std::string cells = ws().subject(s2).toStdString() + " " + at(sd, sp) + "->" + at(fd, fp);
                    const bool others = moving_rule && moving_room && rule && day;
                    // Each branch drops one demand of the branch before it, so the order decides
                    // the kind. When the lessons share both a teacher and a full room, the pair
                    // falls through to `shared_room`.
                    if (others && moving_day && teacher && room) take(StepKind::move, cells);
                    else if (others && moving_day_within && teacher && room) take(StepKind::same_day, cells);
                    else if (others && moving_day_within && room) take(StepKind::shared_teacher, cells);
                    else if (others && moving_day_within && room_once_moved) take(StepKind::shared_room, cells);
                    else if (best.kind >= StepKind::refused) {
                        std::vector<const char*> refusals;
                        if (!moving_rule) refusals.push_back("moving lesson's period rule");
                        if (!moving_room) refusals.push_back("moving lesson's room");
                        if (!moving_day_within) refusals.push_back("moving lesson's day");
                        if (!rule) refusals.push_back("missing lesson's period rule");
                        if (!room_once_moved) refusals.push_back("missing lesson's room");
                        if (!day) refusals.push_back("missing lesson's day");
                        // Fewer refusals win and a tie keeps the earlier pair: after a pair with
                        // two refusals, another with two is passed over and one with a single
                        // refusal replaces it.
                        if (best.kind == StepKind::refused && refusals.size() >= best_refusals) continue;
                        best_refusals = refusals.size();
                        best = {StepKind::refused, std::string(), cells};
                        for (const char* r : refusals) best.refusals += (best.refusals.empty() ? "" : " + ") + std::string(r);
                    }
                }
        }
    return best;
}

// Only cells where the missing lesson's teacher is already booked count as p. The day test runs
// once per day, for the missing lesson alone, because the other lesson stays on its day.
bool within_day_repair(int c, int s) {
    const int t = teacher_of(c, s);
    const int days = std::min(ws().week_count, kMaxDays);
    const int periods = periods_per_day();
    for (int d = 1; d <= days; ++d) {
        if (!keshi_fix(c, s, d)) continue;
        for (int p = 1; p <= periods; ++p) {
            if (ws().class_(d, p, c) != kFree || !real_teacher(t) || !ws().th_using(t, d, p)) continue;
            for (int q = 1; q <= periods; ++q) {
                const QString& x = ws().class_(d, q, c);
                // q equal to p drops out here, since the teacher is busy at p.
                if (x == kNoLesson || is_fixed(x) || !fits(c, s, d, q)) continue;
                if (x == kFree) return true;
                const int s2 = get_subjectno(d, q, c);
                if (s2 <= subjects_in_use() && fits(c, s2, d, p)) return true;
            }
        }
    }
    return false;
}

}  // namespace orv::test
