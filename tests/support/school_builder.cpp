/*
 * Fills the working state directly with a small school, step by step through chained calls, and
 * offers helpers to place lessons and change assignments. Constructing a builder wipes the state,
 * so one school exists at a time. Teachers and rooms come before lessons, because a lesson without
 * a teacher or special room is stored under the number after the last one. Subjects, teachers,
 * rooms, days and periods are numbered from 1.
 */
#include "support/school_builder.h"

#include <stdexcept>

#include "app/current_set.h"
#include "engine/working_state.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace orv::test {

// Clears counts, plan, usage counters, restrictions and records together, since they describe the
// same school and a leftover in one would contradict the others.
void reset_working_state() {
    clear_current_set();
    ws().subject_count = ws().week_count = ws().class_count = 0;
    ws().ban_shu = ws().teach_count = ws().classroom_count = ws().total_th_subject = 0;
    ws().class_.fill(kFree);
    ws().dis_bankeshi.fill(0);
    ws().dis_subject.fill(0);
    ws().subject.fill(QString());
    // Each subject may be taught in each period until rule() says otherwise.
    ws().subject_level.fill(QStringLiteral("允许安排"));
    ws().class_subject.fill(0);
    ws().class_double.fill(0);
    ws().class_double_used.fill(0);
    ws().class_use.fill(0);
    ws().class_days_used.fill(0);
    ws().th_using.fill(false);
    ws().th_used.fill(0);
    ws().disabled_teacher.fill(false);
    ws().disable_teacher.fill(0);
    ws().limit_count.fill(0);
    ws().classroom_used.fill(0);
    ws().disable_classroom.fill(false);
    ws().disable_room.fill(0);
    ws().data_class.fill(class_data{});
    ws().th_data.fill(th_data_rec{});
    ws().earlier.reset();
}

SchoolBuilder::SchoolBuilder(int days, int periods) {
    // The product has its own limit, so days and periods that are each allowed can still be
    // refused together. The check runs before the reset, so a refused call leaves the earlier
    // state as it was.
    if (days < 1 || days > kMaxDays || periods < 1 || periods > kMaxPeriods || days * periods > kMaxWeekCells)
        throw std::invalid_argument("SchoolBuilder: days or periods beyond the limits");
    reset_working_state();
    ws().week_count = days;
    ws().class_count = periods;
}

SchoolBuilder& SchoolBuilder::classes(int n) {
    if (n < 0 || n > kMaxClasses) throw std::invalid_argument("SchoolBuilder: too many classes");
    ws().ban_shu = n;
    return *this;
}

SchoolBuilder& SchoolBuilder::subjects(const QStringList& names) {
    if (names.size() > kMaxSubjects) throw std::invalid_argument("SchoolBuilder: too many subjects");
    ws().subject_count = static_cast<int>(names.size());
    // The list counts from 0 and the subjects from 1, so names[0] becomes subject 1.
    for (int s = 1; s <= ws().subject_count; ++s) ws().subject(s) = names[s - 1];
    return *this;
}

SchoolBuilder& SchoolBuilder::teachers(int n) {
    // A later change of teach_count would turn the number that lessons use for "no teacher" into a
    // real teacher.
    if (lessons_started_) throw std::logic_error("SchoolBuilder: declare teachers before lessons");
    if (n < 0 || n > kMaxTeachers) throw std::invalid_argument("SchoolBuilder: too many teachers");
    ws().teach_count = n;
    return *this;
}

SchoolBuilder& SchoolBuilder::rooms(const std::vector<int>& capacities) {
    if (lessons_started_) throw std::logic_error("SchoolBuilder: declare rooms before lessons");
    if (static_cast<int>(capacities.size()) > kMaxRooms) throw std::invalid_argument("SchoolBuilder: too many rooms");
    // Counting restarts, so a second call replaces the rooms; the first capacity goes to room 1.
    ws().classroom_count = 0;
    for (int cap : capacities) ws().limit_count(++ws().classroom_count) = cap;
    return *this;
}

SchoolBuilder& SchoolBuilder::rule(int subject_no, int period, const QString& text) {
    // The library's earlier build keeps the rules of seven periods; a later one reads as allowed.
    if (period <= kRulePeriods) ws().subject_level(subject_no, period) = text;
    return *this;
}

// Enters the plan of one class and subject in the per-class tables and as a teaching record. Call
// it once for each pair: a second call overwrites the tables but appends another record.
SchoolBuilder& SchoolBuilder::lesson(int cls, int subject_no, int per_week, int teacher, int room, int doubles) {
    lessons_started_ = true;
    // With 6 teachers, a lesson without one is stored under 7; with 1 special room, the class's
    // own room is stored as 2.
    const int t = teacher == kNoTeacher ? ws().teach_count + 1 : teacher;
    const int r = room == kOwnRoom ? ws().classroom_count + 1 : room;
    ws().class_subject(cls, subject_no) = per_week;
    ws().class_double(cls, subject_no) = doubles;
    ws().data_class(cls, subject_no) = class_data{t, r};
    return record(t, subject_no, cls, r, per_week);
}

SchoolBuilder& SchoolBuilder::record(int teacher, int subject_no, int cls, int room, int per_week) {
    // Checked before the counter moves, so a throw leaves the number of records unchanged.
    if (ws().total_th_subject >= kMaxRecords) throw std::length_error("SchoolBuilder: too many records");
    th_data_rec& rec = ws().th_data(++ws().total_th_subject);
    rec = th_data_rec{};
    rec.th_no = teacher;
    rec.subject_no = subject_no;
    rec.week_count = per_week;
    rec.class_count = cls;
    rec.classroom_no = room;
    return *this;
}

SchoolBuilder& SchoolBuilder::no_lesson(int cls, int day, int period) {
    ws().class_(day, period, cls) = kNoLesson;
    return *this;
}

// The cell is marked busy and, separately, as disabled. The second mark lets reassign() tell an
// unavailable cell from one that was busy only through a lesson.
SchoolBuilder& SchoolBuilder::teacher_unavailable(int teacher, int day, int period) {
    ws().th_using(teacher, day, period) = true;
    ws().disabled_teacher(teacher, day, period) = true;
    return *this;
}

SchoolBuilder& SchoolBuilder::room_unavailable(int room, int day, int period) {
    // disable_room counts the disabled cells of a room, so naming the same cell twice must add
    // only 1.
    if (!ws().disable_classroom(room, day, period)) ws().disable_room(room) += 1;
    ws().disable_classroom(room, day, period) = true;
    return *this;
}

SchoolBuilder& SchoolBuilder::fixed(int cls, int day, int period, int subject_no) {
    place_lesson(cls, day, period, subject_no, QLatin1Char('*'));
    return *this;
}

SchoolBuilder& SchoolBuilder::placed(int cls, int day, int period, int subject_no, QChar marker) {
    place_lesson(cls, day, period, subject_no, marker);
    return *this;
}

// The cell text is the subject's name followed by the marker: a subject named 科目2 with '*' reads
// 科目2*. paike then gets the same class, cell and subject.
void place_lesson(int cls, int day, int period, int subject_no, QChar marker) {
    ws().class_(day, period, cls) = ws().subject(subject_no) + marker;
    paike(cls, day, period, subject_no);
}

// Moves a class's subject to another teacher and room, including the lessons already placed. For
// each such cell the old teacher and room are released before the new ones are booked, so passing
// an unchanged teacher or room nets out to zero. The numbers are stored as given, without
// lesson()'s conversion of kNoTeacher and kOwnRoom, and no clash is checked.
void reassign(int cls, int subject_no, int teacher, int room) {
    const class_data old = ws().data_class(cls, subject_no);
    for (int d = 1; d <= ws().week_count; ++d)
        for (int p = 1; p <= ws().class_count; ++p) {
            if (get_subjectno(d, p, cls) != subject_no) continue;
            if (real_teacher(old.th_no)) {
                // Falls back to the disabled mark instead of false, so a cell in which the teacher
                // is unavailable stays blocked after the lesson leaves.
                ws().th_using(old.th_no, d, p) = ws().disabled_teacher(old.th_no, d, p);
                ws().th_used(old.th_no, d) -= 1;
            }
            if (real_room(old.classroom_no)) ws().classroom_used(old.classroom_no, d, p) -= 1;
            if (real_teacher(teacher)) {
                ws().th_using(teacher, d, p) = true;
                ws().th_used(teacher, d) += 1;
            }
            if (real_room(room)) ws().classroom_used(room, d, p) += 1;
        }
    // Overwritten only after the loop, with the records following, so that plan and records name
    // the same teacher and room.
    ws().data_class(cls, subject_no) = class_data{teacher, room};
    for (int i = 1; i <= ws().total_th_subject; ++i) {
        th_data_rec& rec = ws().th_data(i);
        // The search does not stop at the first hit: each record of this class and subject is
        // changed.
        if (rec.class_count != cls || rec.subject_no != subject_no) continue;
        rec.th_no = teacher;
        rec.classroom_no = room;
    }
}

// Passes the present room along, so only the teacher changes.
void set_teacher(int cls, int subject_no, int teacher) {
    reassign(cls, subject_no, teacher, ws().data_class(cls, subject_no).classroom_no);
}

void set_room(int cls, int subject_no, int room) { reassign(cls, subject_no, ws().data_class(cls, subject_no).th_no, room); }

}  // namespace orv::test
