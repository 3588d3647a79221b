// Builds a small school in the working state in a few lines, for the scheduling tests:
//
//   SchoolBuilder b(5, 8);                       // resets everything: 5 days, 8 periods
//   b.classes(2).teachers(3).subjects({"语文", "数学"}).rooms({1});
//   b.lesson(1, 1, 5, 1).lesson(1, 2, 4, 2, 1);  // class 1: 语文 by teacher 1, 数学 by teacher 2 in room 1
//   b.forbid(2, 8).no_lesson(2, 5, 8).teacher_unavailable(3, 1, 1).fixed(1, 1, 1, 1);
//
// Teachers and rooms must be declared before the lessons that use them, since "no teacher" and
// "the class's own room" are stored as the count plus one, as the loading step stores them.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace orv::test {

inline constexpr int kNoTeacher = 0;  // lesson(): the subject has no teacher of the set
inline constexpr int kOwnRoom = 0;    // lesson(): the class's own room

// Resets every global of the working state to what a fresh load starts from.
void reset_working_state();

// Writes a lesson with the given marker into its cell and books it through paike, as a placement
// or the loading of a fixed lesson ("*") leaves it.
void place_lesson(int cls, int day, int period, int subject_no, QChar marker = QLatin1Char('1'));

// Gives a class and subject another teacher and room (numbers as stored: above the count means
// none), in data_class and in its lesson records, and moves the bookings of its lessons already
// placed to them, so the state stays true to the timetable.
void reassign(int cls, int subject_no, int teacher, int room);
void set_teacher(int cls, int subject_no, int teacher);
void set_room(int cls, int subject_no, int room);

class SchoolBuilder {
public:
    // Resets the working state; the set has `days` days of `periods` periods, every cell free.
    SchoolBuilder(int days, int periods);

    SchoolBuilder& classes(int n);
    // Subject names by number; every period "允许安排" until a rule says otherwise.
    SchoolBuilder& subjects(const QStringList& names);
    SchoolBuilder& teachers(int n);
    // Special rooms 1..n with their capacities.
    SchoolBuilder& rooms(std::initializer_list<int> capacities) { return rooms(std::vector<int>(capacities)); }
    SchoolBuilder& rooms(const std::vector<int>& capacities);

    SchoolBuilder& rule(int subject_no, int period, const QString& rule);
    SchoolBuilder& forbid(int subject_no, int period) { return rule(subject_no, period, QStringLiteral("禁止安排")); }
    SchoolBuilder& prefer(int subject_no, int period) { return rule(subject_no, period, QStringLiteral("优先安排")); }

    // The plan of one class and subject: lessons per week, teacher, room and double-lesson days.
    // Sets class_subject, class_double and data_class, and appends the lesson record to th_data.
    SchoolBuilder& lesson(int cls, int subject_no, int per_week, int teacher, int room = kOwnRoom, int doubles = 0);
    // Appends a raw lesson record (for record-order cases); data_class is left alone.
    SchoolBuilder& record(int teacher, int subject_no, int cls, int room, int per_week = 1);

    // The class has no lesson in this cell ("不安排").
    SchoolBuilder& no_lesson(int cls, int day, int period);
    // The teacher or room may not be used in this cell.
    SchoolBuilder& teacher_unavailable(int teacher, int day, int period);
    SchoolBuilder& room_unavailable(int room, int day, int period);
    // A lesson fixed in advance ("*"), booked as the loading books it.
    SchoolBuilder& fixed(int cls, int day, int period, int subject_no);
    // A lesson already placed with the given marker, booked through paike.
    SchoolBuilder& placed(int cls, int day, int period, int subject_no, QChar marker = QLatin1Char('1'));

private:
    bool lessons_started_ = false;
};

}  // namespace orv::test
