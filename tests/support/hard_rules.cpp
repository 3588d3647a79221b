/*
 * Recounts the lessons from the timetable cells and compares them with the counts that the working
 * state keeps. hard_rule_violations walks the cells to fill its teacher, room and subject
 * counters, then checks each group of counts against them. take_snapshot has to be called before
 * the run, and its result is passed in afterwards for the comparison of protected cells.
 * Everything is read from the global state behind ws(), so the same set must stay loaded from the
 * snapshot to the check.
 */
#include "support/hard_rules.h"

#include <algorithm>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace orv::test {
namespace {

// Limits a count from the state to 0 and the given maximum, so the loops built on it stay within
// the fixed limits.
int clamp_to(int v, int hi) { return std::clamp(v, 0, hi); }

// The extents are read when the object is built, so each function makes its own; one kept across a
// change of set would hold the old extents.
struct Dims {
    int days = clamp_to(ws().week_count, kMaxDays);
    int periods = clamp_to(ws().class_count, kMaxPeriods);
    int classes = clamp_to(ws().ban_shu, kMaxClasses);
    int subjects = clamp_to(ws().subject_count, kMaxSubjects);
    int teachers = clamp_to(ws().teach_count, kMaxTeachers);
    int rooms = clamp_to(ws().classroom_count, kMaxRooms);
};

// A dense counter over 1-based (a, b, c) with the given extents.
class Counter3 {
public:
    // One extra element per dimension lets the 1-based indexes be used unshifted, with index 0
    // left over. Extents (2, 3, 4) give 3 * 4 * 5 = 60 elements, and (1, 2, 3) lands at (1 * 4 +
    // 2) * 5 + 3 = 33.
    Counter3(int a, int b, int c) : b_(b), c_(c), v_(static_cast<size_t>((a + 1) * (b + 1) * (c + 1)), 0) {}
    // Indexes are not checked here: callers must keep them within the extents, as a larger one
    // would reach another cell's count or run past the end.
    int& operator()(int a, int b, int c) { return v_[static_cast<size_t>((a * (b_ + 1) + b) * (c_ + 1) + c)]; }

private:
    int b_, c_;
    std::vector<int> v_;
};

std::string cell_name(int d, int p, int c) {
    return "class " + std::to_string(c) + " day " + std::to_string(d) + " period " + std::to_string(p);
}

std::string text(const QString& s) { return s.toStdString(); }

// Lessons of each teacher of the set in each cell, as the timetable shows them.
Counter3 teacher_lessons_in_cells(const Dims& n) {
    Counter3 lessons(n.teachers, n.days, n.periods);
    for (int d = 1; d <= n.days; ++d)
        for (int p = 1; p <= n.periods; ++p)
            for (int c = 1; c <= n.classes; ++c) {
                const QString& cell = ws().class_(d, p, c);
                if (cell == kFree || cell == kNoLesson) continue;
                const int s = get_subjectno(d, p, c);
                // A number above the subject count means that the text is no known subject. It
                // must not index data_class, and hard_rule_violations reports such a cell.
                if (s > n.subjects) continue;
                const int t = ws().data_class(c, s).th_no;
                if (real_teacher(t)) ++lessons(t, d, p);
            }
    return lessons;
}

}  // namespace

FixedSnapshot take_snapshot() {
    const Dims n;
    FixedSnapshot snap;
    for (int d = 1; d <= n.days; ++d)
        for (int p = 1; p <= n.periods; ++p)
            for (int c = 1; c <= n.classes; ++c) {
                const QString& cell = ws().class_(d, p, c);
                // Tested before is_fixed, so a no-lesson cell is never recorded as a fixed lesson
                // as well.
                if (cell == kNoLesson) snap.no_lesson.push_back({d, p, c, cell});
                else if (is_fixed(cell)) snap.fixed.push_back({d, p, c, cell});
            }
    if constexpr (kLibraryEdition) {
        Counter3 lessons = teacher_lessons_in_cells(n);
        for (int t = 1; t <= n.teachers; ++t)
            for (int d = 1; d <= n.days; ++d)
                for (int p = 1; p <= n.periods; ++p)
                    if (ws().th_using(t, d, p) && !ws().disabled_teacher(t, d, p) && lessons(t, d, p) == 0)
                        snap.teacher_off.push_back({t, d, p});
    }
    return snap;
}

std::vector<std::vector<int>> lessons_in_cells() {
    const Dims n;
    std::vector<std::vector<int>> count(static_cast<size_t>(n.classes + 1), std::vector<int>(static_cast<size_t>(n.subjects + 1), 0));
    for (int d = 1; d <= n.days; ++d)
        for (int p = 1; p <= n.periods; ++p)
            for (int c = 1; c <= n.classes; ++c) {
                const int s = get_subjectno(d, p, c);
                if (s <= n.subjects) ++count[static_cast<size_t>(c)][static_cast<size_t>(s)];
            }
    return count;
}

int missing_lessons() {
    const Dims n;
    int missing = 0;
    // The shortfall is cut off at 0 per class and subject, so a surplus cannot hide a gap: plans
    // of 3 and 5 with 4 and 3 placed give 0 + 2 = 2, not 1. The placed figure is class_use, not a
    // recount of the cells.
    for (int c = 1; c <= n.classes; ++c)
        for (int s = 1; s <= n.subjects; ++s) missing += std::max(0, ws().class_subject(c, s) - ws().class_use(c, s));
    return missing;
}

int total_lessons(const Array<int, kMaxClasses, kMaxSubjects>& counts) {
    int n = 0;
    // The second condition of each loop does the work of the clamping in Dims, keeping the indexes
    // within the array.
    for (int c = 1; c <= ws().ban_shu && c <= kMaxClasses; ++c)
        for (int s = 1; s <= ws().subject_count && s <= kMaxSubjects; ++s) n += counts(c, s);
    return n;
}

std::vector<std::string> hard_rule_violations(const FixedSnapshot* before) {
    const Dims n;
    std::vector<std::string> out;
    Counter3 teacher_lessons(n.teachers, n.days, n.periods);
    Counter3 room_lessons(n.rooms, n.days, n.periods);
    Counter3 subject_days(n.classes, n.subjects, n.days);
    // A teacher's unavailable cells: those the state marks, and those the snapshot found busy
    // without a lesson.
    Counter3 marked_off(n.teachers, n.days, n.periods);
    if (before)
        for (const auto& o : before->teacher_off)
            if (o.teacher <= n.teachers && o.day <= n.days && o.period <= n.periods) marked_off(o.teacher, o.day, o.period) = 1;
    const auto teacher_off = [&](int t, int d, int p) { return ws().disabled_teacher(t, d, p) || marked_off(t, d, p) != 0; };

    for (int d = 1; d <= n.days; ++d)
        for (int p = 1; p <= n.periods; ++p)
            for (int c = 1; c <= n.classes; ++c) {
                const QString& cell = ws().class_(d, p, c);
                if (cell == kFree || cell == kNoLesson) continue;
                const int s = get_subjectno(d, p, c);
                if (s > n.subjects) {
                    // The cell is left out of the counters, since its number would exceed the
                    // extent of subject_days.
                    out.push_back(cell_name(d, p, c) + ": text \"" + text(cell) + "\" is no lesson of a known subject");
                    continue;
                }
                // Fixed lessons are counted here and below like the others; being fixed only
                // exempts them from the checks on forbidden periods and unavailable cells. They
                // can still cause a double booking or exceed the plan.
                ++subject_days(c, s, d);
                const bool fixed = is_fixed(cell);
                const class_data& cd = ws().data_class(c, s);
                if (!fixed && period_rule(s, p) == kForbidden)
                    out.push_back(cell_name(d, p, c) + ": " + text(ws().subject(s)) + " in a period its subject forbids");
                if (real_teacher(cd.th_no)) {
                    ++teacher_lessons(cd.th_no, d, p);
                    if (!fixed && teacher_off(cd.th_no, d, p))
                        out.push_back(cell_name(d, p, c) + ": teacher " + std::to_string(cd.th_no) + " is unavailable there");
                }
                if (real_room(cd.classroom_no)) {
                    ++room_lessons(cd.classroom_no, d, p);
                    if (!fixed && ws().disable_classroom(cd.classroom_no, d, p))
                        out.push_back(cell_name(d, p, c) + ": room " + std::to_string(cd.classroom_no) + " is unavailable there");
                }
            }

    for (int t = 1; t <= n.teachers; ++t)
        for (int d = 1; d <= n.days; ++d) {
            int day_total = 0;
            for (int p = 1; p <= n.periods; ++p) {
                const int k = teacher_lessons(t, d, p);
                day_total += k;
                const std::string at = "teacher " + std::to_string(t) + " day " + std::to_string(d) + " period " + std::to_string(p);
                if (k > 1) out.push_back(at + ": double-booked, " + std::to_string(k) + " lessons");
                // An unavailable cell must be marked busy even without a lesson, so k = 0 with
                // teacher_off true still expects th_using to be true.
                const bool busy = k > 0 || teacher_off(t, d, p);
                if (ws().th_using(t, d, p) != busy)
                    out.push_back(at + ": th_using is " + (ws().th_using(t, d, p) ? "true" : "false") + ", timetable implies " +
                                  (busy ? "true" : "false"));
            }
            if (ws().th_used(t, d) != day_total)
                out.push_back("teacher " + std::to_string(t) + " day " + std::to_string(d) + ": th_used is " +
                              std::to_string(ws().th_used(t, d)) + ", timetable implies " + std::to_string(day_total));
        }

    for (int r = 1; r <= n.rooms; ++r)
        for (int d = 1; d <= n.days; ++d)
            for (int p = 1; p <= n.periods; ++p) {
                const int k = room_lessons(r, d, p);
                const std::string at = "room " + std::to_string(r) + " day " + std::to_string(d) + " period " + std::to_string(p);
                // Several classes may share a room up to its limit: with a limit of 2, a third
                // class in the same cell is reported.
                if (k > ws().limit_count(r))
                    out.push_back(at + ": " + std::to_string(k) + " classes, capacity " + std::to_string(ws().limit_count(r)));
                if (ws().classroom_used(r, d, p) != k)
                    out.push_back(at + ": classroom_used is " + std::to_string(ws().classroom_used(r, d, p)) +
                                  ", timetable implies " + std::to_string(k));
            }

    for (int c = 1; c <= n.classes; ++c)
        for (int s = 1; s <= n.subjects; ++s) {
            const std::string at = "class " + std::to_string(c) + " subject " + std::to_string(s);
            int week_total = 0, double_days = 0;
            for (int d = 1; d <= n.days; ++d) {
                const int k = subject_days(c, s, d);
                week_total += k;
                // A day counts once however many lessons it holds beyond the first: 2, 1, 0 and 3
                // lessons over four days make 2 double days and a week total of 6.
                if (k >= 2) ++double_days;
                if (ws().class_days_used(c, s, d) != k)
                    out.push_back(at + " day " + std::to_string(d) + ": class_days_used is " +
                                  std::to_string(ws().class_days_used(c, s, d)) + ", timetable implies " + std::to_string(k));
            }
            // Only a surplus is a violation. Lessons still to place are legal in a partly filled
            // timetable, and missing_lessons counts them.
            if (week_total > ws().class_subject(c, s))
                out.push_back(at + ": " + std::to_string(week_total) + " lessons, plan " + std::to_string(ws().class_subject(c, s)));
            if (ws().class_use(c, s) != week_total)
                out.push_back(at + ": class_use is " + std::to_string(ws().class_use(c, s)) + ", timetable implies " +
                              std::to_string(week_total));
            if (ws().class_double_used(c, s) != double_days)
                out.push_back(at + ": class_double_used is " + std::to_string(ws().class_double_used(c, s)) +
                              ", timetable implies " + std::to_string(double_days));
        }

    if (before) {
        for (const auto& f : before->fixed)
            if (ws().class_(f.day, f.period, f.cls) != f.text)
                out.push_back(cell_name(f.day, f.period, f.cls) + ": fixed lesson \"" + text(f.text) + "\" now \"" +
                              text(ws().class_(f.day, f.period, f.cls)) + "\"");
        for (const auto& f : before->no_lesson)
            if (ws().class_(f.day, f.period, f.cls) != kNoLesson)
                out.push_back(cell_name(f.day, f.period, f.cls) + ": no-lesson cell now \"" +
                              text(ws().class_(f.day, f.period, f.cls)) + "\"");
    }
    return out;
}

::testing::AssertionResult hard_rules_hold(const FixedSnapshot* before) {
    const auto v = hard_rule_violations(before);
    if (v.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure() << v.size() << " hard-rule violation(s):";
    for (const auto& line : v) r << "\n  " << line;
    return r;
}

}  // namespace orv::test
