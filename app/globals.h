// The scheduling engine's working state: the loaded set's geometry and the working arrays. Only the
// scheduling window's loading and run write it. (The current set that windows with a set picker
// choose is app/current_set.h, a separate object.) Arrays are 1-based with the
// system's limits as bounds (7 days, 14 periods, 200 classes, 50 subjects, 1,000 teachers,
// 200 rooms, 10,000 teacher-subject records, 100 week cells); integers are 32-bit.
#pragma once

#include <QString>

#include "runtime/array.h"

namespace orv {

// Limits of the system; data beyond them is refused where it enters.
inline constexpr int kMaxDays = 7;
inline constexpr int kMaxPeriods = 14;
inline constexpr int kMaxWeekCells = 100;
inline constexpr int kMaxClasses = 200;
inline constexpr int kMaxSubjects = 50;
inline constexpr int kMaxTeachers = 1000;
inline constexpr int kMaxRooms = 200;
inline constexpr int kMaxRecords = 10000;

// Cell texts of the working timetable.
inline const QString kFree = QStringLiteral("未安排");
inline const QString kNoLesson = QStringLiteral("不安排");

// Teacher and room of one class and subject.
struct class_data {
    int th_no = 0;         // teacher number; above teach_count means no teacher of the set
    int classroom_no = 0;  // special room number; outside 1..classroom_count means the class's own room
};

// One lesson record of the scheduling run: one class and one subject.
struct th_data_rec {
    int th_no = 0;
    int subject_no = 0;
    int week_count = 0;   // lessons per week of the subject in the class
    int class_count = 0;  // the class number (an index, not a count)
    Array<int, 25> classes{};  // class_1 .. class_25: kept for the record's layout, never used
    bool has_sort = false;
    int classroom_no = 0;
};

// ---- Scheduling working state ----
// The loaded set's geometry, copied by the scheduling load from what it read.
extern int subject_count;   // subjects of the loaded set's subject list
extern int week_count;      // school days per week of the loaded set
extern int class_count;     // periods per day of the loaded set (not a number of classes)

extern int ban_shu;           // classes of the loaded set
extern int teach_count;       // teachers of the loaded set
extern int classroom_count;   // special rooms
extern int total_th_subject;  // records in use in th_data

extern Array<QString, kMaxDays, kMaxPeriods, kMaxClasses> class_;  // [day, period, class]
extern Array<QString, kMaxSubjects> subject;                        // [subject]
extern Array<QString, kMaxSubjects, kMaxPeriods> subject_level;     // [subject, period]
extern Array<int, kMaxClasses, kMaxSubjects> class_subject;         // lessons per week planned
extern Array<int, kMaxClasses, kMaxSubjects> class_double;          // days a double lesson is allowed
extern Array<int, kMaxClasses, kMaxSubjects> class_double_used;     // days with a double lesson
extern Array<int, kMaxClasses, kMaxSubjects> class_use;             // lessons placed
extern Array<int, kMaxClasses, kMaxSubjects, kMaxDays> class_days_used;  // lessons placed per day

extern Array<bool, kMaxTeachers, kMaxDays, kMaxPeriods> th_using;            // teacher busy
extern Array<int, kMaxTeachers, kMaxDays> th_used;                          // lessons per teacher and day
extern Array<bool, kMaxTeachers, kMaxDays, kMaxPeriods + 1> disabled_teacher;  // teacher unavailable
extern Array<int, 20000> disable_teacher;                                   // per-teacher restriction count
extern Array<int, kMaxRooms> limit_count;                                   // room capacity
extern Array<int, kMaxRooms, kMaxDays, kMaxPeriods + 1> classroom_used;      // classes in the room
extern Array<bool, kMaxRooms, kMaxDays, kMaxPeriods + 1> disable_classroom;  // room unavailable
extern Array<int, kMaxRooms> disable_room;                                  // unavailable cells per room

extern Array<class_data, kMaxClasses, kMaxSubjects> data_class;  // [class, subject]
extern Array<th_data_rec, kMaxRecords> th_data;

// Week cell number k = (day - 1) * periods + period, and back.
inline int week_cell(int day, int period, int periods) { return (day - 1) * periods + period; }
inline int cell_day(int k, int periods) { return periods > 0 ? (k + periods - 1) / periods : 0; }
inline int cell_period(int k, int periods) {
    if (periods <= 0) return 0;
    int p = k % periods;
    return p == 0 ? periods : p;
}

}  // namespace orv
