// Seeds a timetable set into the test database in a few lines, through statements with bound
// parameters on sqlca (committed):
//
//   SetSeed s(QStringLiteral("高一上"), 5, 7);
//   s.subjects({"语文", "数学", "物理"})              // the shared subject list (numbers 1..n)
//    .room("实验室", 2)                               // the shared special rooms
//    .klass("一班", "高一").klass("二班", "高一")       // classes in row order
//    .teacher("张老师").teacher("李老师")
//    .lessons("一班", "语文", 5, "张老师")             // plan, teacher and room of a class and subject
//    .lessons("一班", "物理", 2, "李老师", "实验室")
//    .no_lesson("二班", 35).fixed("一班", 1, "语文").teacher_off("李老师", 8).room_off("实验室", 3);
//   ASSERT_TRUE(s.write());
//
// write() stores one row per class in every per-class table (lesson counts, teachers, rooms, lesson
// cells, fixed lessons), one unavailability row per teacher and per room, and one rule row per
// subject, unless `without` leaves a table out. Subjects and rooms are shared by all sets: rows that
// already exist are kept.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

namespace orv::test {

// The tables of a set that a seed can leave out.
enum class SeedPart {
    SetRow,           // biao_name
    Subjects,         // subject_new
    Rules,            // subject_class
    Classes,          // data_class
    Teachers,         // th_subject
    TeacherCells,     // disable_teacher
    Rooms,            // class_room
    RoomCells,        // disable_classroom
    Counts,           // class_subject
    TeacherOfClass,   // class_teacher
    RoomOfClass,      // class_classroom
    LessonCells,      // class_classes
    Fixed,            // class_kecheng_prior
};

// Runs a statement on sqlca and commits; false (with the database's text in `error`) on failure.
bool seed_exec(const QString& sql, const QVariantList& params, QString* error = nullptr);
// Inserts one row; columns are names from the test code, values are bound.
bool seed_insert(const QString& table, const QStringList& columns, const QVariantList& values, QString* error = nullptr);

class SetSeed {
public:
    explicit SetSeed(const QString& name, int days = 5, int periods = 7);

    SetSeed& subjects(const QStringList& names);
    // A class; its row number is its position among the classes seeded unless given.
    SetSeed& klass(const QString& name, const QString& grade = QStringLiteral("初一"), int hanghao = 0);
    SetSeed& teacher(const QString& name, int hanghao = 0);
    // A special room of the shared list, with its capacity (null: never entered).
    SetSeed& room(const QString& name, const QVariant& capacity = 1, int hanghao = 0);

    // The rule of a subject for a period of the day ("允许安排" where none is given).
    SetSeed& rule(const QString& subject, int period, const QString& text);
    // Lessons per week of a class and subject, with its teacher (empty: none) and room (empty: "固定").
    SetSeed& lessons(const QString& cls, const QString& subject, int per_week, const QString& teacher = {},
                     const QString& room = {});
    // Raw cell texts of the per-class tables, for cases the helpers above do not write.
    SetSeed& teacher_cell(const QString& cls, const QString& subject, const QVariant& text);
    SetSeed& room_cell(const QString& cls, const QString& subject, const QVariant& text);
    SetSeed& no_lesson(const QString& cls, int cell);
    SetSeed& lesson_cell(const QString& cls, int cell, const QVariant& text);
    SetSeed& fixed(const QString& cls, int cell, const QString& subject);
    SetSeed& teacher_off(const QString& teacher, int cell);
    SetSeed& room_off(const QString& room, int cell);
    SetSeed& teacher_cell_text(const QString& teacher, int cell, const QVariant& text);

    SetSeed& without(SeedPart part);
    // Writes these parts and no other.
    SetSeed& only(std::initializer_list<SeedPart> parts);

    // Writes the set; false (and a test failure naming the statement) when a statement fails.
    bool write();

    const QString& name() const { return name_; }

private:
    bool part(SeedPart p) const { return skip_.count(p) == 0; }
    int subject_no(const QString& subject) const;

    struct Named {
        QString name;
        QString extra;  // grade
        QVariant value; // capacity
        int hanghao = 0;
    };

    QString name_;
    int days_, periods_;
    QStringList subjects_;
    std::vector<Named> classes_, teachers_, rooms_;
    std::map<std::pair<QString, int>, QString> rules_;                // (subject, period) -> rule
    std::map<std::pair<QString, int>, QVariant> counts_, teacher_of_, room_of_;  // (class, subject no)
    std::map<std::pair<QString, int>, QVariant> cells_, fixed_;       // (class, cell)
    std::map<std::pair<QString, int>, QVariant> teacher_off_, room_off_;  // (teacher or room, cell)
    std::set<SeedPart> skip_;
};

// One row of the stored class timetable (class_kecheng): cells by number.
bool seed_timetable_row(const QString& set, const QString& cls, const QVariant& hanghao, const QString& grade,
                        const std::map<int, QString>& cells = {});

// Sets the creation time of a set to 8:00 on day `day` of January 2024 (lists sort on it).
bool seed_created(const QString& set, int day);

// One row of the stored teacher timetable (teacher_subject): the class in each cell by number.
bool seed_teacher_timetable_row(const QString& set, const QString& teacher, const QVariant& hanghao,
                                const std::map<int, QString>& cells = {});

// One row of the stored special-room timetable (classroom_subject): the class in each cell by number.
bool seed_room_timetable_row(const QString& set, const QString& room, const QVariant& hanghao,
                             const std::map<int, QString>& cells = {});

}  // namespace orv::test
