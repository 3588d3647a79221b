// The slot search: where can one new lesson of a class go on a given day? Five stages run in turn
// until one offers a plan: a free period as it stands (case 1); a free period made by moving a
// lesson of the class (case 2); the period freed by moving the lesson of another class that holds
// the teacher or the room (cases 7 and 3); a rotation of three cells of the class (case 4); and a
// two-step move through the class of the blocking lesson and the class where the displaced
// partner's teacher teaches (cases 5 and 6).
//
// Every random loop draws among the choices still open and ends when a plan is found or none is
// left. A stage offers a plan only when its moves, taken together, keep every hard rule (see
// plan::sound); a candidate that would not is passed over like any other failed try.
#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/plan.h"
#include "core/random.h"

namespace orv {
namespace {

bool teacher_busy(int t, int d, int p) { return real_teacher(t) && ws().th_using(t, d, p); }
bool teacher_off(int t, int d, int p) { return real_teacher(t) && ws().disabled_teacher(t, d, p); }
bool rule_allows(int s, int p) { return valid_subject(s) && period_rule(s, p) != kForbidden; }

// The lesson of teacher t, subject s and room r could stand in period p as things are now.
bool can_stand(int t, int s, int r, int d, int p) {
    return !teacher_busy(t, d, p) && !teacher_off(t, d, p) && rule_allows(s, p) && classroom_using(r, d, p);
}

// A cell that a lesson may be moved into or out of: neither "不安排" nor a fixed lesson.
bool open_cell(const QString& cell) { return cell != kNoLesson && !is_fixed(cell); }

// Draws one of the choices left, uniformly, and removes it.
template <typename T>
T draw(std::vector<T>& left) {
    const size_t i = static_cast<size_t>(orv::rand(static_cast<int>(left.size())) - 1);
    T v = left[i];
    left[i] = left.back();
    left.pop_back();
    return v;
}

// The first lesson record accepted by `belongs` whose lesson stands in period m of its own class.
template <typename Pred>
int first_record_in(int day, int m, Pred belongs) {
    const int n = plan::record_count();
    const int subjects = subjects_in_use();
    for (int i = 1; i <= n; ++i) {
        const th_data_rec& rec = ws().th_data(i);
        if (!belongs(rec) || !valid_class(rec.class_count) || !in_range(rec.subject_no, 1, subjects)) continue;
        if (get_subjectno(day, m, rec.class_count) == rec.subject_no) return i;
    }
    return 0;
}

class Search {
public:
    Search(int cls, int day, int subj, int th, int room)
        : cls_(cls), day_(day), subj_(subj), th_(th), room_(room), periods_(periods_per_day()), subjects_(subjects_in_use()) {}

    QString run() {
        for (auto stage : {&Search::direct, &Search::one_step, &Search::blocking, &Search::rotation, &Search::two_step}) {
            QString k = (this->*stage)();
            if (!k.isEmpty()) return k;
        }
        return QString();
    }

private:
    const QString& cell(int p, int c) const { return ws().class_(day_, p, c); }
    bool new_fits(int p) const { return can_stand(th_, subj_, room_, day_, p); }

    // The plan text when its moves keep every hard rule, else "".
    QString offer(int kase, std::initializer_list<int> fields) const {
        plan::Plan p;
        p.kase = kase;
        size_t i = 0;
        for (int f : fields) p.f[i++] = f;
        const auto e = plan::effect_of(cls_, day_, p, subj_);
        return e && plan::sound(*e) ? plan::format(p) : QString();
    }

    // Case 1: a free period where teacher, room and the subject's rule allow the lesson; first
    // among preferred periods, then among all that are not forbidden.
    QString direct() {
        for (bool preferred_only : {true, false}) {
            std::vector<int> left;
            for (int m = 1; m <= periods_; ++m) {
                const bool rule_ok = preferred_only ? period_rule(subj_, m) == kPreferred : rule_allows(subj_, m);
                if (cell(m, cls_) == kFree && rule_ok && new_fits(m)) left.push_back(m);
            }
            while (!left.empty()) {
                const int m = draw(left);
                QString k = offer(1, {m});
                if (!k.isEmpty()) return k;
            }
        }
        return QString();
    }

    // Case 2: a lesson of the class moves to a free period u; the new lesson takes its period k.
    // For a drawn u the lessons are tried from the last period of the day to the first.
    QString one_step() {
        std::vector<int> left;
        for (int u = 1; u <= periods_; ++u)
            if (cell(u, cls_) == kFree) left.push_back(u);
        while (!left.empty()) {
            const int u = draw(left);
            for (int k = periods_; k >= 1; --k) {
                const QString& c = cell(k, cls_);
                if (c == kFree || !open_cell(c)) continue;
                const int j = get_subjectno(day_, k, cls_);
                if (j > subjects_) continue;
                const class_data& cd = ws().data_class(cls_, j);
                if (!can_stand(cd.th_no, j, cd.classroom_no, day_, u) || !new_fits(k)) continue;
                QString plan = offer(2, {u, k});
                if (!plan.isEmpty()) return plan;
            }
        }
        return QString();
    }

    // Cases 7 and 3: the class is free in m, but the teacher (or the special room) is held there
    // by a lesson of another class C. That lesson moves to a free period p of C (case 7) or
    // changes places with C's lesson in p (case 3); the lowest p that works wins.
    QString blocking() {
        auto teacher_blocked = [&](int m) {
            return teacher_busy(th_, day_, m) && !teacher_off(th_, day_, m) && classroom_using(room_, day_, m);
        };
        auto room_blocked = [&](int m) {
            return !teacher_busy(th_, day_, m) && !teacher_off(th_, day_, m) && !classroom_using(room_, day_, m);
        };
        std::vector<int> left;
        for (int m = 1; m <= periods_; ++m)
            if (cell(m, cls_) == kFree && (teacher_blocked(m) || room_blocked(m))) left.push_back(m);
        while (!left.empty()) {
            const int m = draw(left);
            const bool by_teacher = teacher_blocked(m);
            const int ti = first_record_in(day_, m, [&](const th_data_rec& r) {
                return by_teacher ? r.th_no == th_ : (real_room(room_) && r.classroom_no == room_);
            });
            if (ti == 0) continue;
            const th_data_rec& t = ws().th_data(ti);
            const int c = t.class_count;
            if (is_fixed(cell(m, c))) continue;
            for (int p = 1; p <= periods_; ++p) {
                const QString& target = cell(p, c);
                if (!open_cell(target) || !can_stand(t.th_no, t.subject_no, t.classroom_no, day_, p)) continue;
                if (target == kFree) {
                    QString k = offer(7, {m, p, c});
                    if (!k.isEmpty()) return k;
                    continue;
                }
                const int si = plan::lookup_record(day_, p, c);
                if (si == 0) continue;
                const th_data_rec& s = ws().th_data(si);
                if (!can_stand(s.th_no, s.subject_no, s.classroom_no, day_, m)) continue;
                QString k = offer(3, {m, p, c});
                if (!k.isEmpty()) return k;
            }
        }
        return QString();
    }

    // Case 4: for the first free period u (ascending) where it works, the new lesson takes a, the
    // lesson of a moves to b, and the lesson of b (if any) moves to u.
    QString rotation() {
        for (int u = 1; u <= periods_; ++u) {
            if (cell(u, cls_) != kFree) continue;
            std::vector<std::pair<int, int>> pairs;
            for (int a = 1; a <= periods_; ++a) {
                if (a == u || cell(a, cls_) == kFree || !open_cell(cell(a, cls_))) continue;
                for (int b = 1; b <= periods_; ++b)
                    if (b != a && b != u && open_cell(cell(b, cls_))) pairs.emplace_back(a, b);
            }
            while (!pairs.empty()) {
                const auto [a, b] = draw(pairs);
                if (!new_fits(a)) continue;
                const int s1 = get_subjectno(day_, a, cls_);
                if (s1 > subjects_) continue;
                const class_data& cd1 = ws().data_class(cls_, s1);
                if (!can_stand(cd1.th_no, s1, cd1.classroom_no, day_, b)) continue;
                const int s2 = get_subjectno(day_, b, cls_);
                if (s2 <= subjects_) {
                    const class_data& cd2 = ws().data_class(cls_, s2);
                    if (!can_stand(cd2.th_no, s2, cd2.classroom_no, day_, u)) continue;
                }
                QString k = offer(4, {u, a, b});
                if (!k.isEmpty()) return k;
            }
        }
        return QString();
    }

    // Cases 5 and 6: the teacher is held in m by class C, whose lesson T could go to p, but the
    // lesson S of C in p cannot come back to m because S's teacher teaches class D in m (record R).
    // C exchanges m and p; R's lesson in D moves to a period q of D: into a free q (case 6), or
    // changing places with D's lesson in q, which must be able to stand in m (case 5).
    QString two_step() {
        if (!real_teacher(th_)) return QString();
        std::vector<int> left;
        for (int m = 1; m <= periods_; ++m)
            if (cell(m, cls_) == kFree && teacher_busy(th_, day_, m) && !teacher_off(th_, day_, m) &&
                classroom_using(room_, day_, m))
                left.push_back(m);
        while (!left.empty()) {
            const int m = draw(left);
            const int ti = first_record_in(day_, m, [&](const th_data_rec& r) { return r.th_no == th_; });
            if (ti == 0) continue;
            const th_data_rec& t = ws().th_data(ti);
            const int c = t.class_count;
            if (is_fixed(cell(m, c))) continue;
            for (int p = 1; p <= periods_; ++p) {
                if (!open_cell(cell(p, c)) || !can_stand(th_, t.subject_no, t.classroom_no, day_, p)) continue;
                const int si = plan::lookup_record(day_, p, c);
                if (si == 0 || !real_teacher(ws().th_data(si).th_no)) continue;
                const int partner_teacher = ws().th_data(si).th_no;
                const int ri = first_record_in(day_, m, [&](const th_data_rec& r) { return r.th_no == partner_teacher; });
                if (ri == 0) continue;
                const th_data_rec& r = ws().th_data(ri);
                const int d = r.class_count;
                if (d == c || d == cls_ || is_fixed(cell(m, d))) continue;
                std::vector<int> qs;
                for (int q = 1; q <= periods_; ++q)
                    if (q != m && open_cell(cell(q, d)) && can_stand(r.th_no, r.subject_no, r.classroom_no, day_, q))
                        qs.push_back(q);
                while (!qs.empty()) {
                    const int q = draw(qs);
                    int kase = 6;
                    if (cell(q, d) != kFree) {
                        const int xi = plan::lookup_record(day_, q, d);
                        if (xi == 0) continue;
                        const th_data_rec& x = ws().th_data(xi);
                        if (!can_stand(x.th_no, x.subject_no, x.classroom_no, day_, m)) continue;
                        kase = 5;
                    }
                    QString k = offer(kase, {m, p, q, c, d});
                    if (!k.isEmpty()) return k;
                }
            }
        }
        return QString();
    }

    int cls_, day_, subj_, th_, room_, periods_, subjects_;
};

}  // namespace

QString find_keshi(int class_no, int week_no, int subject_no, int th_no, int classroom_no) {
    if (!valid_class(class_no) || !in_range(week_no, 1, std::min(ws().week_count, kMaxDays)) ||
        !in_range(subject_no, 1, subjects_in_use()) || periods_per_day() < 1)
        return QString();
    return Search(class_no, week_no, subject_no, th_no, classroom_no).run();
}

}  // namespace orv
