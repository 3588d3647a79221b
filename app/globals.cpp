/*
 * Defines the one shared copy of the scheduling state that globals.h declares, with the counts at
 * zero until a load sets them.
 */
#include "app/globals.h"

namespace orv {

int subject_count = 0;
int week_count = 0;
int class_count = 0;

int ban_shu = 0;
int teach_count = 0;
int classroom_count = 0;
int total_th_subject = 0;

Array<QString, kMaxDays, kMaxPeriods, kMaxClasses> class_;
Array<QString, kMaxSubjects> subject;
Array<QString, kMaxSubjects, kMaxPeriods> subject_level;
Array<int, kMaxClasses, kMaxSubjects> class_subject;
Array<int, kMaxClasses, kMaxSubjects> class_double;
Array<int, kMaxClasses, kMaxSubjects> class_double_used;
Array<int, kMaxClasses, kMaxSubjects> class_use;
Array<int, kMaxClasses, kMaxSubjects, kMaxDays> class_days_used;

Array<bool, kMaxTeachers, kMaxDays, kMaxPeriods> th_using;
Array<int, kMaxTeachers, kMaxDays> th_used;
// The last bound is 15 here against 14 in th_using, so a period index of 15 fits this array but
// not that one.
Array<bool, kMaxTeachers, kMaxDays, kMaxPeriods + 1> disabled_teacher;
Array<int, 20000> disable_teacher;
Array<int, kMaxRooms> limit_count;
Array<int, kMaxRooms, kMaxDays, kMaxPeriods + 1> classroom_used;
Array<bool, kMaxRooms, kMaxDays, kMaxPeriods + 1> disable_classroom;
Array<int, kMaxRooms> disable_room;

Array<class_data, kMaxClasses, kMaxSubjects> data_class;
Array<th_data_rec, kMaxRecords> th_data;

}  // namespace orv
