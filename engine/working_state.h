// The scheduling engine's working state: the loaded set's geometry, its lesson records and the
// working timetable with its usage counts. Arrays are 1-based with the system's limits as bounds
// (7 days, 14 periods, 200 classes, 50 subjects, 1,000 teachers, 200 rooms, 10,000 teacher-subject
// records, 100 week cells); integers are 32-bit.
//
// Each window that schedules owns one WorkingState (the scheduling window, the pre-arrangement
// window), so neither disturbs the other. The engine functions, the passes and the repair work on
// the state made active by a UseWorkingState scope; a window opens one around each of its actions
// that reads or writes its state:
//
//     UseWorkingState use(*state_);
//     fire_passes(...);
//
// Using the engine with no state active is a fault and stops the program with a message.
#pragma once

#include <QString>
#include <memory>

#include "core/array.h"
#include "core/edition.h"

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
// Periods of the day for which a subject's period rule is kept. The library's earlier build keeps
// seven; a later period reads as allowed there (period_rule in engine/limits.h).
inline constexpr int kRulePeriods = kLibraryEdition ? 7 : kMaxPeriods;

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

// The library edition's earlier scheduling window keeps lesson records of its own, beside the
// engine's one record per class and subject: a record stands for the classes of one teacher, subject
// and grade with the same lessons per week, up to 30 of them, whose class numbers th_class lists.
// Its earlier placement passes (" 2_1" and its copies, "3_2") work on them.
inline constexpr int kMaxRecordClasses = 30;

struct earlier_record {
    int th_no = 0;
    int subject_no = 0;
    int week_count = 0;   // lessons per week of each of its classes
    int class_count = 0;  // how many classes th_class lists for the record
    Array<int, 25> classes{};  // class_1 .. class_25: kept for the record's layout, never used
    bool has_sort = false;
};

struct EarlierRecords {
    int total_th_subject = 0;
    Array<earlier_record, kMaxRecords> th_data;
    Array<int, kMaxRecords, kMaxRecordClasses> th_class;  // [record, position]: a class number
};

// A part of the state that exists only once made; a copy of the state copies it too.
template <typename T>
class Optional {
public:
    Optional() = default;
    Optional(const Optional& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    Optional& operator=(const Optional& o) {
        if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
        return *this;
    }
    Optional(Optional&&) noexcept = default;
    Optional& operator=(Optional&&) noexcept = default;

    explicit operator bool() const { return p_ != nullptr; }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_.get(); }
    // The part, made (value-initialised) when it did not exist.
    T& make() {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }
    void reset() { p_.reset(); }

private:
    std::unique_ptr<T> p_;
};

struct WorkingState {
    // The loaded set's geometry, copied by the load from what it read.
    int subject_count = 0;  // subjects of the loaded set's subject list
    int week_count = 0;     // school days per week
    int class_count = 0;    // periods per day (not a number of classes)

    int ban_shu = 0;           // classes of the loaded set
    int teach_count = 0;       // teachers of the loaded set
    int classroom_count = 0;   // special rooms
    int total_th_subject = 0;  // records in use in th_data

    Array<QString, kMaxDays, kMaxPeriods, kMaxClasses> class_;  // [day, period, class]
    Array<QString, kMaxSubjects> subject;                        // [subject]
    Array<QString, kMaxSubjects, kRulePeriods> subject_level;    // [subject, period]: read it through period_rule
    Array<int, kMaxClasses, kMaxSubjects> class_subject;         // lessons per week planned
    Array<int, kMaxClasses, kMaxSubjects> class_double;          // days a double lesson is allowed
    Array<int, kMaxClasses, kMaxSubjects> class_double_used;     // days with a double lesson
    Array<int, kMaxClasses, kMaxSubjects> class_use;             // lessons placed
    Array<int, kMaxClasses, kMaxSubjects, kMaxDays> class_days_used;  // lessons placed per day

    Array<bool, kMaxTeachers, kMaxDays, kMaxPeriods> th_using;            // teacher busy
    Array<int, kMaxTeachers, kMaxDays> th_used;                          // lessons per teacher and day
    Array<bool, kMaxTeachers, kMaxDays, kMaxPeriods + 1> disabled_teacher;  // teacher unavailable
    Array<int, 20000> disable_teacher;                                   // per-teacher restriction count
    Array<int, kMaxRooms> limit_count;                                   // room capacity
    Array<int, kMaxRooms, kMaxDays, kMaxPeriods + 1> classroom_used;      // classes in the room
    Array<bool, kMaxRooms, kMaxDays, kMaxPeriods + 1> disable_classroom;  // room unavailable
    Array<int, kMaxRooms> disable_room;                                  // unavailable cells per room

    Array<class_data, kMaxClasses, kMaxSubjects> data_class;  // [class, subject]
    Array<th_data_rec, kMaxRecords> th_data;
    // The library edition's window records (see EarlierRecords); made by its load, null otherwise.
    Optional<EarlierRecords> earlier;

    // Marks that nothing in the system sets (every element stays 0): a cell (class, day, period) is
    // special at 2 or more, a period of the day is difficult at 3 or more. The special-lesson and
    // general difficult-lesson passes read them.
    Array<int, kMaxClasses, kMaxDays, kMaxPeriods> dis_bankeshi;
    Array<int, kMaxPeriods> dis_subject;
};

// ---- The active state ----
namespace detail {
extern WorkingState* active_state;
[[noreturn]] void no_active_state();
}  // namespace detail

// The state the engine works on now.
inline WorkingState& ws() {
    if (!detail::active_state) detail::no_active_state();
    return *detail::active_state;
}

// Makes a state the active one for the scope's life, then restores the one active before.
class UseWorkingState {
public:
    explicit UseWorkingState(WorkingState& s) : previous_(detail::active_state) { detail::active_state = &s; }
    ~UseWorkingState() { detail::active_state = previous_; }
    UseWorkingState(const UseWorkingState&) = delete;
    UseWorkingState& operator=(const UseWorkingState&) = delete;

private:
    WorkingState* previous_;
};

// Week cell number k = (day - 1) * periods + period, and back.
inline int week_cell(int day, int period, int periods) { return (day - 1) * periods + period; }
inline int cell_day(int k, int periods) { return periods > 0 ? (k + periods - 1) / periods : 0; }
inline int cell_period(int k, int periods) {
    if (periods <= 0) return 0;
    int p = k % periods;
    return p == 0 ? periods : p;
}

}  // namespace orv
