/*
 * Copies the tables of the current working state and later lists, entry by entry, where the live
 * state differs from the copy. Both functions work on whatever ws() refers to when they are
 * called, so the same state must be current for both. An empty result means no difference within
 * the current counts.
 */
#include "support/working_state.h"

#include <algorithm>

namespace orv::test {
namespace {

std::string str(const QString& s) { return '"' + s.toStdString() + '"'; }
std::string str(bool b) { return b ? "true" : "false"; }
std::string str(int v) { return std::to_string(v); }

// Both values share one type, which picks the str overload: text is quoted, so an empty string
// still shows as a pair of quotes.
template <typename T>
void note(std::vector<std::string>& out, const std::string& what, const T& was, const T& now) {
    if (!(was == now)) out.push_back(what + ": " + str(was) + " -> " + str(now));
}

}  // namespace

std::unique_ptr<WorkingCopy> capture_working_state() {
    auto s = std::make_unique<WorkingCopy>();
    s->cells = ws().class_;
    s->teacher_busy = ws().th_using;
    s->teacher_day_lessons = ws().th_used;
    s->room_used = ws().classroom_used;
    s->lessons_placed = ws().class_use;
    s->lessons_per_day = ws().class_days_used;
    s->double_days = ws().class_double_used;
    return s;
}

std::vector<std::string> changes_since(const WorkingCopy& b) {
    // The bounds come from the live state, not the copy. Clamping keeps the indexes within the
    // tables' limits even if a test has set a wild count, and a zero or negative count just skips
    // its loops.
    const int days = std::clamp(ws().week_count, 0, kMaxDays);
    const int periods = std::clamp(ws().class_count, 0, kMaxPeriods);
    const int classes = std::clamp(ws().ban_shu, 0, kMaxClasses);
    const int subjects = std::clamp(ws().subject_count, 0, kMaxSubjects);
    const int teachers = std::clamp(ws().teach_count, 0, kMaxTeachers);
    const int rooms = std::clamp(ws().classroom_count, 0, kMaxRooms);
    std::vector<std::string> out;
    // Builds the label of an entry from its table and indexes: teacher 3 on day 2 going from 4
    // lessons to 5 reads "th_used t/d 3 2: 4 -> 5".
    auto at = [](const char* what, std::initializer_list<int> idx) {
        std::string s = what;
        for (int i : idx) s += " " + std::to_string(i);
        return s;
    };
    // Indexes start at 1, and the fixed loop order gives the same changes in the same sequence
    // each time.
    for (int d = 1; d <= days; ++d)
        for (int p = 1; p <= periods; ++p)
            for (int c = 1; c <= classes; ++c) note(out, at("cell d/p/c", {d, p, c}), b.cells(d, p, c), ws().class_(d, p, c));
    for (int t = 1; t <= teachers; ++t)
        for (int d = 1; d <= days; ++d) {
            note(out, at("th_used t/d", {t, d}), b.teacher_day_lessons(t, d), ws().th_used(t, d));
            for (int p = 1; p <= periods; ++p)
                note(out, at("th_using t/d/p", {t, d, p}), b.teacher_busy(t, d, p), ws().th_using(t, d, p));
        }
    for (int r = 1; r <= rooms; ++r)
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p)
                note(out, at("classroom_used r/d/p", {r, d, p}), b.room_used(r, d, p), ws().classroom_used(r, d, p));
    // Totals per class and subject come before their daily counts, so related differences stand
    // together.
    for (int c = 1; c <= classes; ++c)
        for (int s = 1; s <= subjects; ++s) {
            note(out, at("class_use c/s", {c, s}), b.lessons_placed(c, s), ws().class_use(c, s));
            note(out, at("class_double_used c/s", {c, s}), b.double_days(c, s), ws().class_double_used(c, s));
            for (int d = 1; d <= days; ++d)
                note(out, at("class_days_used c/s/d", {c, s, d}), b.lessons_per_day(c, s, d), ws().class_days_used(c, s, d));
        }
    return out;
}

}  // namespace orv::test
