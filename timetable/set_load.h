// Loading a timetable set for scheduling: the reset of the working state on a set switch, then the
// set's tables read step by step into the active working state and the result grid. Every step reads
// the set's rows by the set's name as a bound value, pairs the rows of per-class, per-teacher and
// per-room tables with the set's classes, teachers and rooms by name, and keeps every index within
// the bounds of the working arrays. What a step finds missing (or beyond the system's limits) goes
// into the missing-data list; the load never stops early, and only a load with an empty list may
// be scheduled or saved.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

#include "runtime/grid/datastore.h"

namespace orv {

class DataWindow;

// Items of the missing-data list: the kinds of data a set lacks.
namespace missing {
inline const QString kSetRow = QStringLiteral("初始数据");
inline const QString kSubjects = QStringLiteral("课程名称");
inline const QString kRules = QStringLiteral("优先级别设置");
inline const QString kClasses = QStringLiteral("班级资料");
inline const QString kTeachers = QStringLiteral("教师资料");
inline const QString kTeacherCells = QStringLiteral("特殊安排(教师设置)");
inline const QString kRooms = QStringLiteral("功能室设置");  // also: the room assignments
inline const QString kRoomCells = QStringLiteral("特殊安排(功能室设置)");
inline const QString kCounts = QStringLiteral("课时数设置");
inline const QString kAssignments = QStringLiteral("科任教师设置");
inline const QString kLessonCells = QStringLiteral("课时安排");
// Limits of the system that a set breaks.
inline const QString kDaysLimit = QStringLiteral("每周上课天数超出限制(1至7天)");
inline const QString kPeriodsLimit = QStringLiteral("每日课时数超出限制(1至14节)");
inline const QString kSubjectsLimit = QStringLiteral("课程数超出限制(最多50门)");
inline const QString kClassesLimit = QStringLiteral("班级数超出限制(最多200个)");
inline const QString kTeachersLimit = QStringLiteral("教师数超出限制(最多1000名)");
inline const QString kRoomsLimit = QStringLiteral("功能室数超出限制(最多200个)");
inline const QString kCountsLimit = QStringLiteral("课时数设置中的每周课时数超出范围(0至%1)");
inline const QString kCapacityLimit = QStringLiteral("功能室设置中的最大容纳班级数目超出范围(1至200)");
// Data that name what the set does not hold, or contradict each other (%1 the class, %2 the
// subject, %3 the teacher quoted; %2 the day, %3 the period, %4 the lesson quoted).
inline const QString kUnknownTeacher = QStringLiteral("科任教师设置:%1%2课的教师%3不在教师资料中");
inline const QString kFixedInClosedCell = QStringLiteral("预先安排:%1%2第%3节的%4排在不安排课程的时间");
}  // namespace missing

// Resets the working timetable (every cell "未安排") and the usage arrays of the working state:
// lessons placed per class, subject and day (all of them), teachers busy and unavailable, lessons
// per teacher and day, rooms unavailable and booked. The set's own data are loaded afterwards.
// The library edition's earlier build keeps a teacher's unavailable cells as busy marks only, so
// its switch leaves disabled_teacher alone; its load fills neither disable_teacher nor disable_room.
void reset_working_state_for_switch();

// "星期一" .. "星期七" for day 1 .. 7 (the week headings and the messages); empty for any other day.
QString weekday_name(int day);

// Rows of a store by the name in one of its columns: the first row of each name.
class RowsByName {
public:
    RowsByName() = default;
    RowsByName(const DataStore& ds, const QString& column);
    // Row of the name, 0 when there is none. A null or empty name has no row.
    int row(const QString& name) const;

private:
    QHash<QString, int> rows_;
};

// One load of a set. The stores that outlive the load belong to the scheduling window: it keeps
// this object until the next load replaces it.
class SetLoad {
public:
    // The set loaded, as stored. Its days, periods and subject count go into the working state.
    QString name;
    // What the set lacks, in the order the steps found it.
    QStringList missing;
    // A read of the database failed: the load is a database error, and what it could not read is not
    // listed as missing.
    bool read_failed = false;
    bool complete() const { return missing.isEmpty() && !read_failed; }

    // The set's rows, each sorted on "hanghao a" (name second, so that equal row numbers still give
    // one fixed order). Row b of ds_class is class number b, row t of ds_teach teacher number t,
    // row r of ds_classroom room number r.
    std::unique_ptr<DataStore> ds_class;              // dw_class
    std::unique_ptr<DataStore> ds_teach;              // dw_teacher
    std::unique_ptr<DataStore> dis_teach;             // dis_teacher
    std::unique_ptr<DataStore> ds_classroom;          // class_room (every set's)
    std::unique_ptr<DataStore> dis_classroom;         // dis_classroom
    std::unique_ptr<DataStore> ds_class_subject;      // dw_subject_keshishu
    std::unique_ptr<DataStore> ds_subject_classroom;  // dw_class_classroom
    std::unique_ptr<DataStore> ds_class_teacher;      // dw_class_teacher
    std::unique_ptr<DataStore> ds_prior;              // dw_prior_kechengbiao

    // The whole load of the set picked (its name, as stored, becomes `name`): reset, then every step
    // below in order. `grid` is the result grid (dw_kechengbiao); it may be null where no grid is
    // shown. On a complete load the grid holds one row per class in class order; otherwise (a read
    // of the stored timetable failing too) it is emptied, so that no row of another set, and no new
    // row that a save would write over the stored timetable, stays in it.
    void load(const QString& picked, DataWindow* grid);

    // The steps, in the order load() runs them.
    void load_set_parameters(DataWindow* grid);  // days, periods, subjects, period rules, grid columns
    void load_classes();
    void load_teachers();
    void load_rooms();
    void load_lesson_counts();
    void load_records();  // the library edition reads the room assignments here, after its records
    void load_lesson_cells();
    void load_fixed_lessons();
    void load_result_rows(DataStore& grid);  // only when complete

    // Lookups of the loaded set. A name that matches nobody gives the count plus one: no teacher of
    // the set, the class's own room. "固定" is the class's own room.
    int teacher_no(const QString& name) const;
    int room_no(const QString& name) const;

private:
    void note(const QString& item) { missing << item; }
    // A store on a definition with the rows whose column equals the value (every row when the
    // column is empty), sorted; a failed read marks the load and gives an empty store.
    std::unique_ptr<DataStore> fetch(const char* def, const QString& column, const QVariant& value, const char* sort);
    std::unique_ptr<DataStore> fetch_set_rows(const QString& set, const char* def, const char* sort);
    // Rows of a per-class table by class name; notes `item` unless every class has exactly one row.
    RowsByName per_class(const DataStore& ds, const QString& item);
    // The room of every class and subject (ds_subject_classroom); notes "功能室设置" unless every
    // class has exactly one row.
    void load_room_assignments();
    // The library edition's window records (EarlierRecords): the classes of one teacher, subject and
    // grade with the same lessons per week, up to 30 to a record.
    void build_window_records(const RowsByName& teacher_rows);

    RowsByName teachers_, rooms_;
    QStringList class_names_;  // class b's name at position b - 1
};

}  // namespace orv
