// The one- and two-step moves within a day of a class, and their searches. The searches and the
// moves share one test of every cell and lesson involved, so a move is carried out exactly when
// the search would offer it on the state as it stands.
#include "engine/moves.h"

#include "engine/engine.h"
#include "engine/limits.h"

namespace orv {
namespace {

bool valid_periods(int periods, std::initializer_list<int> ps) {
    for (int p : ps)
        if (!in_range(p, 1, periods)) return false;
    return true;
}

// Subject number of a lesson that may move (neither free, "不安排", fixed nor unknown); 0 otherwise.
int movable_subject(int c, int d, int p) {
    const QString& cell = ws().class_(d, p, c);
    if (cell == kFree || is_fixed(cell)) return 0;
    const int j = get_subjectno(d, p, c);
    return j <= subjects_in_use() ? j : 0;
}

// The lesson of class c and subject s may stand in period p of day d as things are now: its teacher
// is neither busy nor unavailable there, its special room has a place and is open, and its subject's
// rule does not forbid the period.
bool fits(int c, int s, int d, int p) {
    const class_data& cd = ws().data_class(c, s);
    if (real_teacher(cd.th_no) && (ws().th_using(cd.th_no, d, p) || ws().disabled_teacher(cd.th_no, d, p))) return false;
    if (!classroom_using(cd.classroom_no, d, p)) return false;
    return period_rule(s, p) != kForbidden;
}

// The class may take one more lesson of the subject: a subject of the set that it still lacks.
bool lacks(int c, int s) {
    return in_range(s, 1, subjects_in_use()) && ws().class_use(c, s) < ws().class_subject(c, s);
}

bool day_in_set(int c, int d) { return valid_class(c) && valid_day(d) && d <= ws().week_count; }

// One lesson of the class leaves period `from` for `to` on the same day; its counts for the day
// and the week stay as they are. A teacher's cell stays busy where the teacher is unavailable.
void shift(int c, int j, int d, int from, int to, QChar marker) {
    ws().class_(d, to, c) = ws().subject(j) + marker;
    const class_data& cd = ws().data_class(c, j);
    if (real_teacher(cd.th_no)) {
        ws().th_using(cd.th_no, d, from) = ws().disabled_teacher(cd.th_no, d, from);
        ws().th_using(cd.th_no, d, to) = true;
    }
    if (real_room(cd.classroom_no)) {
        ws().classroom_used(cd.classroom_no, d, from) -= 1;
        ws().classroom_used(cd.classroom_no, d, to) += 1;
    }
}

// The new lesson goes into period p and is booked as every placed lesson is.
void put(int c, int s, int d, int p, QChar marker) {
    ws().class_(d, p, c) = ws().subject(s) + marker;
    paike(c, d, p, s);
}

bool one_step_sound(int c, int s, int d, int f, int k) {
    if (!day_in_set(c, d) || !lacks(c, s) || f == k || !valid_periods(periods_per_day(), {f, k})) return false;
    if (ws().class_(d, f, c) != kFree) return false;
    const int j = movable_subject(c, d, k);
    return j != 0 && fits(c, j, d, f) && fits(c, s, d, k);
}

bool two_step_sound(int c, int s, int d, int f, int k, int l) {
    if (!day_in_set(c, d) || !lacks(c, s) || f == k || k == l || f == l) return false;
    if (!valid_periods(periods_per_day(), {f, k, l}) || ws().class_(d, f, c) != kFree) return false;
    const int j = movable_subject(c, d, k);
    const int m = movable_subject(c, d, l);
    return j != 0 && m != 0 && fits(c, j, d, f) && fits(c, m, d, k) && fits(c, s, d, l);
}

}  // namespace

Move adjust_kebiao(int banji_no, int week_no, int subject_no) {
    const int periods = periods_per_day();
    if (!day_in_set(banji_no, week_no) || !lacks(banji_no, subject_no)) return {};
    for (int i = 1; i <= periods; ++i) {
        if (ws().class_(week_no, i, banji_no) != kFree) continue;
        for (int k = periods; k >= 1; --k)
            if (one_step_sound(banji_no, subject_no, week_no, i, k)) return one_step_move(i, k);
    }
    return {};
}

Move second_find(int banji_no, int week_no, int subject_no) {
    const int periods = periods_per_day();
    if (!day_in_set(banji_no, week_no) || !lacks(banji_no, subject_no)) return {};
    for (int i = 1; i <= periods; ++i) {
        if (ws().class_(week_no, i, banji_no) != kFree) continue;
        for (int k = periods; k >= 1; --k) {
            const int j = movable_subject(banji_no, week_no, k);
            if (j == 0 || k == i || !fits(banji_no, j, week_no, i)) continue;
            for (int l = 1; l <= periods; ++l)
                if (two_step_sound(banji_no, subject_no, week_no, i, k, l)) return two_step_move(i, k, l);
        }
    }
    return {};
}

int diao_ke(int banji_no, int subject_no, int week_no, const Move& move) {
    if (move.kind != Move::Kind::one_step) return 0;
    const int f = move.free, k = move.first;
    if (!one_step_sound(banji_no, subject_no, week_no, f, k)) return 0;
    const int j = movable_subject(banji_no, week_no, k);
    shift(banji_no, j, week_no, k, f, QLatin1Char('9'));
    put(banji_no, subject_no, week_no, k, QLatin1Char('9'));
    return 1;
}

int second_diaoke(int banji_no, int subject_no, int week_no, const Move& move) {
    if (move.kind != Move::Kind::two_step) return 0;
    const int f = move.free, k = move.first, l = move.second;
    if (!two_step_sound(banji_no, subject_no, week_no, f, k, l)) return 0;
    const int j = movable_subject(banji_no, week_no, k);
    const int m = movable_subject(banji_no, week_no, l);
    shift(banji_no, j, week_no, k, f, QLatin1Char('m'));
    shift(banji_no, m, week_no, l, k, QLatin1Char('n'));
    put(banji_no, subject_no, week_no, l, QLatin1Char('f'));
    return 1;
}

#ifdef ORVANE_LIBRARY_EDITION
namespace {

// Busy marks as the library's searches read them: a number outside the set's teachers is never busy.
bool teacher_busy(int t, int d, int p) { return real_teacher(t) && ws().th_using(t, d, p); }

int teacher_of(int c, int s) { return ws().data_class(c, s).th_no; }

bool search_args_valid(int c, int d, int s) {
    return has_working_state() && valid_class(c) && valid_day(d) && valid_subject(s);
}

}  // namespace

Move last_adjust(int banji_no, int week_no, int subject_no) {
    if (!search_args_valid(banji_no, week_no, subject_no)) return {};
    const int periods = periods_per_day();
    const int own = teacher_of(banji_no, subject_no);
    for (int p = 1; p <= periods; ++p) {
        if (ws().class_(week_no, p, banji_no) != kFree) continue;
        for (int q = periods; q >= 1; --q) {
            const int j = movable_subject(banji_no, week_no, q);
            if (j == 0 || teacher_busy(teacher_of(banji_no, j), week_no, p)) continue;
            if (teacher_busy(own, week_no, q)) continue;
            return one_step_move(p, q);
        }
    }
    return {};
}

Move last_find(int banji_no, int week_no, int subject_no) {
    if (!search_args_valid(banji_no, week_no, subject_no)) return {};
    const int periods = periods_per_day();
    const int own = teacher_of(banji_no, subject_no);
    for (int i = 1; i <= periods; ++i) {
        if (ws().class_(week_no, i, banji_no) != kFree) continue;
        for (int k = periods; k >= 1; --k) {
            const int j = movable_subject(banji_no, week_no, k);
            if (j == 0 || teacher_busy(teacher_of(banji_no, j), week_no, i)) continue;
            for (int l = 1; l <= periods; ++l) {
                // A lesson cannot make room for itself: B is another lesson than A.
                if (l == k) continue;
                const int m = movable_subject(banji_no, week_no, l);
                if (m == 0 || teacher_busy(teacher_of(banji_no, m), week_no, k)) continue;
                if (teacher_busy(own, week_no, l)) continue;
                return two_step_move(i, k, l);
            }
        }
    }
    return {};
}
#endif

int move_code(const Move& move, int periods) {
    const auto digit = [](int p) { return p >= 1 && p <= 9; };
    switch (move.kind) {
        case Move::Kind::one_step:
            return digit(move.free) && digit(move.first) ? move.free * 10 + move.first : 0;
        case Move::Kind::two_step:
            return digit(move.free) && digit(move.first) && digit(move.second)
                       ? move.free * 100 + move.first * 10 + move.second
                       : 0;
        case Move::Kind::none:
            break;
    }
    return periods + 1;
}

Move move_from_code(int code) {
    if (code >= 11 && code <= 99 && code % 10 != 0) return one_step_move(code / 10, code % 10);
    if (code >= 101 && code <= 999 && code % 10 != 0 && code / 10 % 10 != 0)
        return two_step_move(code / 100, code / 10 % 10, code % 10);
    return {};
}

}  // namespace orv
