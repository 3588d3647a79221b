#include "support/school_builder.h"

#include <stdexcept>

#include "app/current_set.h"
#include "app/globals.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace orv::test {

void reset_working_state() {
    clear_current_set();
    subject_count = week_count = class_count = 0;
    ban_shu = teach_count = classroom_count = total_th_subject = 0;
    class_.fill(kFree);
    subject.fill(QString());
    subject_level.fill(QStringLiteral("允许安排"));
    class_subject.fill(0);
    class_double.fill(0);
    class_double_used.fill(0);
    class_use.fill(0);
    class_days_used.fill(0);
    th_using.fill(false);
    th_used.fill(0);
    disabled_teacher.fill(false);
    disable_teacher.fill(0);
    limit_count.fill(0);
    classroom_used.fill(0);
    disable_classroom.fill(false);
    disable_room.fill(0);
    data_class.fill(class_data{});
    th_data.fill(th_data_rec{});
}

SchoolBuilder::SchoolBuilder(int days, int periods) {
    if (days < 1 || days > kMaxDays || periods < 1 || periods > kMaxPeriods || days * periods > kMaxWeekCells)
        throw std::invalid_argument("SchoolBuilder: days or periods beyond the limits");
    reset_working_state();
    week_count = days;
    class_count = periods;
}

SchoolBuilder& SchoolBuilder::classes(int n) {
    if (n < 0 || n > kMaxClasses) throw std::invalid_argument("SchoolBuilder: too many classes");
    ban_shu = n;
    return *this;
}

SchoolBuilder& SchoolBuilder::subjects(const QStringList& names) {
    if (names.size() > kMaxSubjects) throw std::invalid_argument("SchoolBuilder: too many subjects");
    subject_count = static_cast<int>(names.size());
    for (int s = 1; s <= subject_count; ++s) subject(s) = names[s - 1];
    return *this;
}

SchoolBuilder& SchoolBuilder::teachers(int n) {
    if (lessons_started_) throw std::logic_error("SchoolBuilder: declare teachers before lessons");
    if (n < 0 || n > kMaxTeachers) throw std::invalid_argument("SchoolBuilder: too many teachers");
    teach_count = n;
    return *this;
}

SchoolBuilder& SchoolBuilder::rooms(const std::vector<int>& capacities) {
    if (lessons_started_) throw std::logic_error("SchoolBuilder: declare rooms before lessons");
    if (static_cast<int>(capacities.size()) > kMaxRooms) throw std::invalid_argument("SchoolBuilder: too many rooms");
    classroom_count = 0;
    for (int cap : capacities) limit_count(++classroom_count) = cap;
    return *this;
}

SchoolBuilder& SchoolBuilder::rule(int subject_no, int period, const QString& text) {
    subject_level(subject_no, period) = text;
    return *this;
}

SchoolBuilder& SchoolBuilder::lesson(int cls, int subject_no, int per_week, int teacher, int room, int doubles) {
    lessons_started_ = true;
    const int t = teacher == kNoTeacher ? teach_count + 1 : teacher;
    const int r = room == kOwnRoom ? classroom_count + 1 : room;
    class_subject(cls, subject_no) = per_week;
    class_double(cls, subject_no) = doubles;
    data_class(cls, subject_no) = class_data{t, r};
    return record(t, subject_no, cls, r, per_week);
}

SchoolBuilder& SchoolBuilder::record(int teacher, int subject_no, int cls, int room, int per_week) {
    if (total_th_subject >= kMaxRecords) throw std::length_error("SchoolBuilder: too many records");
    th_data_rec& rec = th_data(++total_th_subject);
    rec = th_data_rec{};
    rec.th_no = teacher;
    rec.subject_no = subject_no;
    rec.week_count = per_week;
    rec.class_count = cls;
    rec.classroom_no = room;
    return *this;
}

SchoolBuilder& SchoolBuilder::no_lesson(int cls, int day, int period) {
    class_(day, period, cls) = kNoLesson;
    return *this;
}

SchoolBuilder& SchoolBuilder::teacher_unavailable(int teacher, int day, int period) {
    th_using(teacher, day, period) = true;
    disabled_teacher(teacher, day, period) = true;
    return *this;
}

SchoolBuilder& SchoolBuilder::room_unavailable(int room, int day, int period) {
    if (!disable_classroom(room, day, period)) disable_room(room) += 1;
    disable_classroom(room, day, period) = true;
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

void place_lesson(int cls, int day, int period, int subject_no, QChar marker) {
    class_(day, period, cls) = subject(subject_no) + marker;
    paike(cls, day, period, subject_no);
}

void reassign(int cls, int subject_no, int teacher, int room) {
    const class_data old = data_class(cls, subject_no);
    for (int d = 1; d <= week_count; ++d)
        for (int p = 1; p <= class_count; ++p) {
            if (get_subjectno(d, p, cls) != subject_no) continue;
            if (real_teacher(old.th_no)) {
                th_using(old.th_no, d, p) = disabled_teacher(old.th_no, d, p);
                th_used(old.th_no, d) -= 1;
            }
            if (real_room(old.classroom_no)) classroom_used(old.classroom_no, d, p) -= 1;
            if (real_teacher(teacher)) {
                th_using(teacher, d, p) = true;
                th_used(teacher, d) += 1;
            }
            if (real_room(room)) classroom_used(room, d, p) += 1;
        }
    data_class(cls, subject_no) = class_data{teacher, room};
    for (int i = 1; i <= total_th_subject; ++i) {
        th_data_rec& rec = th_data(i);
        if (rec.class_count != cls || rec.subject_no != subject_no) continue;
        rec.th_no = teacher;
        rec.classroom_no = room;
    }
}

void set_teacher(int cls, int subject_no, int teacher) {
    reassign(cls, subject_no, teacher, data_class(cls, subject_no).classroom_no);
}

void set_room(int cls, int subject_no, int room) { reassign(cls, subject_no, data_class(cls, subject_no).th_no, room); }

}  // namespace orv::test
