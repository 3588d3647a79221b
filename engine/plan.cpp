/*
 * Turns a short plan text into lesson moves on the active timetable, judges them and carries them
 * out. parse yields bare numbers, effect_of checks them and looks up the lessons they point at,
 * sound tests the result without writing, and apply writes it. An Effect is a snapshot of
 * subjects, teachers and rooms, so the state must stay unchanged from effect_of to apply. apply
 * tests no rule itself, so sound has to come first.
 */
#include "engine/plan.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/limits.h"

namespace orv::plan {
namespace {

// 0 stands for an unreadable number; it lies below the lowest period, so effect_of refuses a plan
// with such a period.
int whole_number(QStringView text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

bool is_period(int p) { return in_range(p, 1, periods_per_day()); }
bool is_plan_day(int d) { return in_range(d, 1, std::min(ws().week_count, kMaxDays)); }

bool same_cell(const Lesson& a, int cls, int period) { return a.cls == cls && a.from == period; }

// The lesson of the plan's own class in period X, to move to Y; teacher and room from data_class.
bool own_move(Effect& e, int class_no, int x, int y, QChar marker) {
    // A number above subjects_in_use() means the cell holds no known subject; leaving here keeps
    // it from indexing data_class.
    const int s = get_subjectno(e.day, x, class_no);
    if (s > subjects_in_use()) return false;
    const class_data& cd = ws().data_class(class_no, s);
    e.moves.push_back(Lesson{class_no, x, y, s, cd.th_no, cd.classroom_no, marker});
    return true;
}

// The lesson of class `cls` in period X, to move to Y; found through its lesson record.
bool record_move(Effect& e, int cls, int x, int y, QChar marker) {
    const int r = lookup_record(e.day, x, cls);
    if (r == 0) return false;
    const th_data_rec& rec = ws().th_data(r);
    e.moves.push_back(Lesson{cls, x, y, rec.subject_no, rec.th_no, rec.classroom_no, marker});
    return true;
}

}  // namespace

int field_count(int kase) {
    switch (kase) {
        case 1: return 1;
        case 2: return 2;
        case 3: case 4: case 7: return 3;
        case 5: case 6: return 5;
        default: return 0;
    }
}

// "2#5#3" has case 2 and two fields: rest is "5#3", the loop cuts off f[0] = 5, and the remainder
// gives f[1] = 3. The second character is skipped unread. A surplus separator stays in the last
// field, which then reads as 0.
std::optional<Plan> parse(const QString& text) {
    if (text.isEmpty() || !text.front().isDigit()) return std::nullopt;
    Plan p;
    p.kase = text.front().digitValue();
    const int n = field_count(p.kase);
    if (n == 0) return std::nullopt;
    QStringView rest = text.size() > 2 ? QStringView(text).mid(2) : QStringView();
    for (int i = 0; i + 1 < n; ++i) {
        const auto cut = rest.indexOf(QLatin1Char('#'));
        if (cut < 0) return std::nullopt;
        p.f[static_cast<size_t>(i)] = whole_number(rest.left(cut));
        rest = rest.mid(cut + 1);
    }
    p.f[static_cast<size_t>(n - 1)] = whole_number(rest);
    return p;
}

QString format(const Plan& p) {
    QString s = QString::number(p.kase);
    for (int i = 0; i < field_count(p.kase); ++i) s += QLatin1Char('#') + QString::number(p.f[static_cast<size_t>(i)]);
    return s;
}

int record_count() { return std::clamp(ws().total_th_subject, 0, kMaxRecords); }

int lookup_record(int day, int period, int cls) {
    const int s = get_subjectno(day, period, cls);
    if (s > subjects_in_use()) return 0;
    const int n = record_count();
    // class_count holds the class number here. The scan goes up from 1, so among records with the
    // same class and subject the lowest number wins.
    for (int i = 1; i <= n; ++i) {
        const th_data_rec& rec = ws().th_data(i);
        if (rec.class_count == cls && rec.subject_no == s) return i;
    }
    return 0;
}

std::optional<Effect> effect_of(int class_no, int week_no, const Plan& p, int subject_no) {
    if (!valid_class(class_no) || !is_plan_day(week_no) || !in_range(subject_no, 1, subjects_in_use()))
        return std::nullopt;
    const auto& f = p.f;
    // Which fields are periods and which are classes.
    int periods = 0;
    bool classes_ok = true;
    switch (p.kase) {
        case 1: periods = 1; break;
        case 2: periods = 2; break;
        case 3: case 7: periods = 2; classes_ok = valid_class(f[2]); break;
        case 4: periods = 3; break;
        case 5: case 6: periods = 3; classes_ok = valid_class(f[3]) && valid_class(f[4]); break;
        default: return std::nullopt;
    }
    // Checked before the second switch, whose lookups use these numbers as array indexes.
    for (int i = 0; i < periods; ++i)
        if (!is_period(f[static_cast<size_t>(i)])) return std::nullopt;
    if (!classes_ok) return std::nullopt;

    Effect e;
    e.day = week_no;
    const class_data& own = ws().data_class(class_no, subject_no);
    // from = 0 marks the new lesson. Its marker is not the case number: case 2 writes '3', case 7
    // writes '4'.
    auto fresh = [&](int period, char marker) {
        e.fresh = Lesson{class_no, 0, period, subject_no, own.th_no, own.classroom_no, QLatin1Char(marker)};
    };
    const QChar c2('2'), c3('3'), c4('4'), c5('5');
    switch (p.kase) {
        case 1:
            fresh(f[0], '1');
            return e;
        case 2:  // u, k: the lesson of k moves to the free period u; the new lesson takes k
            if (!own_move(e, class_no, f[1], f[0], c2)) return std::nullopt;
            fresh(f[1], '3');
            return e;
        case 3:  // m, p, C: class C's lessons of m and p change places; the new lesson takes m
            if (!record_move(e, f[2], f[1], f[0], c4) || !record_move(e, f[2], f[0], f[1], c2)) return std::nullopt;
            fresh(f[0], '4');
            return e;
        case 4: {  // u, a, b: the lesson of a goes to b, the lesson of b (if any) to u; the new lesson takes a
            // With 4#6#2#4 the lesson of 4 goes to 6, that of 2 to 4, and the new one enters 2. If
            // 4 is empty, only one lesson moves and 6 is listed in frees instead.
            if (get_subjectno(week_no, f[1], class_no) > subjects_in_use()) return std::nullopt;
            if (get_subjectno(week_no, f[2], class_no) <= subjects_in_use()) {
                if (!own_move(e, class_no, f[2], f[0], c3)) return std::nullopt;
            } else {
                e.frees.emplace_back(class_no, f[0]);
            }
            if (!own_move(e, class_no, f[1], f[2], c3)) return std::nullopt;
            fresh(f[1], '3');
            return e;
        }
        case 5:    // T, PB, PA, B, A: class A swaps T and PA, class B swaps T and PB; the new lesson takes T
        case 6: {  // as 5, but class A's lesson of T moves to its free period PA
            // With 5#2#4#6#8#9, class 9 swaps periods 2 and 6, class 8 swaps 2 and 4, and the new
            // lesson enters period 2 of class_no.
            const int t = f[0], pb = f[1], pa = f[2], b = f[3], a = f[4];
            if (!record_move(e, a, t, pa, c5)) return std::nullopt;
            // Case 6 has no return move because PA should be free; sound refuses the plan if it is
            // not.
            if (p.kase == 5 && !record_move(e, a, pa, t, c5)) return std::nullopt;
            if (!record_move(e, b, t, pb, c5) || !record_move(e, b, pb, t, c5)) return std::nullopt;
            fresh(t, '5');
            return e;
        }
        case 7:  // m, p, C: class C's lesson of m moves to its free period p; the new lesson takes m
            if (!record_move(e, f[2], f[0], f[1], c4)) return std::nullopt;
            fresh(f[0], '4');
            return e;
    }
    return std::nullopt;
}

// Judges the timetable as it would stand after the whole plan, so a cell, teacher or room given up
// by one move is open to another.
bool sound(const Effect& e) {
    const int d = e.day;
    std::vector<Lesson> landing = e.moves;
    landing.push_back(e.fresh);
    auto is_source = [&](int cls, int period) {
        return std::any_of(e.moves.begin(), e.moves.end(), [&](const Lesson& m) { return same_cell(m, cls, period); });
    };

    for (size_t i = 0; i < e.moves.size(); ++i) {
        const Lesson& m = e.moves[i];
        if (m.from == m.to || is_fixed(ws().class_(d, m.from, m.cls))) return false;
        for (size_t j = i + 1; j < e.moves.size(); ++j)
            if (same_cell(e.moves[j], m.cls, m.from)) return false;
    }
    // Freeing must not wipe out a lesson: the cell is free already, or the plan moves its lesson
    // elsewhere.
    for (const auto& [cls, period] : e.frees)
        if (ws().class_(d, period, cls) != kFree && !is_source(cls, period)) return false;

    for (size_t i = 0; i < landing.size(); ++i) {
        const Lesson& l = landing[i];
        for (size_t j = i + 1; j < landing.size(); ++j)
            if (landing[j].cls == l.cls && landing[j].to == l.to) return false;
        if (ws().class_(d, l.to, l.cls) != kFree && !is_source(l.cls, l.to)) return false;
        for (const auto& fr : e.frees)
            if (fr.first == l.cls && fr.second == l.to) return false;
        if (!valid_subject(l.subject_no) || period_rule(l.subject_no, l.to) == kForbidden) return false;

        if (real_teacher(l.teacher)) {
            if (ws().disabled_teacher(l.teacher, d, l.to)) return false;
            int arriving = 0, leaving = 0;
            for (const Lesson& o : landing) arriving += o.teacher == l.teacher && o.to == l.to;
            for (const Lesson& o : e.moves) leaving += o.teacher == l.teacher && o.from == l.to;
            // leaving can exceed the single busy flag when two moved lessons share the teacher,
            // hence the floor of 0. arriving counts l itself: a busy teacher whose lesson leaves
            // gives 0 + 1 and passes, one whose lesson stays gives 1 + 1 and fails.
            const int staying = std::max(0, (ws().th_using(l.teacher, d, l.to) ? 1 : 0) - leaving);
            if (staying + arriving > 1) return false;
        }
        if (real_room(l.room)) {
            if (ws().disable_classroom(l.room, d, l.to)) return false;
            int arriving = 0, leaving = 0;
            for (const Lesson& o : landing) arriving += o.room == l.room && o.to == l.to;
            for (const Lesson& o : e.moves) leaving += o.room == l.room && o.from == l.to;
            // Rooms keep a count, not a flag: with capacity 2 and 2 classes present, one leaving
            // and one arriving gives 2 and passes; with none leaving it is 3 and fails.
            if (ws().classroom_used(l.room, d, l.to) - leaving + arriving > ws().limit_count(l.room)) return false;
        }
    }
    return true;
}

void apply(const Effect& e) {
    const int d = e.day;
    auto lands_in = [&](int cls, int period) {
        return std::any_of(e.moves.begin(), e.moves.end(), [&](const Lesson& m) { return m.cls == cls && m.to == period; }) ||
               (e.fresh.cls == cls && e.fresh.to == period);
    };
    // The texts come from the Effect, not from the cells, so a swap can overwrite both cells
    // without losing a lesson.
    for (const Lesson& m : e.moves) ws().class_(d, m.to, m.cls) = ws().subject(m.subject_no) + m.marker;
    // In a swap both old cells are also targets, so they keep the text just written.
    for (const Lesson& m : e.moves)
        if (!lands_in(m.cls, m.from)) ws().class_(d, m.from, m.cls) = kFree;
    for (const auto& [cls, period] : e.frees) ws().class_(d, period, cls) = kFree;
    ws().class_(d, e.fresh.to, e.fresh.cls) = ws().subject(e.fresh.subject_no) + e.fresh.marker;

    // A freed period falls back to the teacher's unavailability, so an unavailable period stays
    // marked busy. In one joint loop, a teacher with lessons moving 3 to 5 and 5 to 3 would end
    // with 5 cleared by the second move.
    for (const Lesson& m : e.moves)
        if (real_teacher(m.teacher)) ws().th_using(m.teacher, d, m.from) = ws().disabled_teacher(m.teacher, d, m.from);
    for (const Lesson& m : e.moves)
        if (real_teacher(m.teacher)) ws().th_using(m.teacher, d, m.to) = true;
    for (const Lesson& m : e.moves)
        if (real_room(m.room)) {
            ws().classroom_used(m.room, d, m.to) += 1;
            ws().classroom_used(m.room, d, m.from) -= 1;
        }
    // The loops above count moved lessons only. The booking comes last because the freeing loop
    // may clear the same teacher's flag at this very period.
    paike(e.fresh.cls, d, e.fresh.to, e.fresh.subject_no);
}

}  // namespace orv::plan
