// What the exam windows and the invigilation run share: the limits, the cell words, the slot
// columns, the current exam and the latest timetable set, all read from the tables when asked.
//
// The exam tables hold one list of rooms, room plans and teacher availabilities, which serves the
// current exam: the exam added last (latest `kaoshi_date`). Rooms and teachers of the exam lists
// follow the timetable set created last, never the set the timetable windows have chosen.
#pragma once

#include <QString>
#include <QStringList>

#include "app/set_list.h"

namespace orv {

class DataWindow;

inline constexpr int kMaxExamSlots = 15;
inline constexpr int kMaxExamRooms = 1000;
inline constexpr int kMaxExamTeachers = 1000;
// Students an exam room takes.
inline constexpr int kMaxExamRoomStudents = 9999;

// "不安排": a room without an exam in a slot (plan and result cells).
extern const QString kNoExam;
// "禁止": a teacher kept out of a slot, or (overall rule) out of every slot.
extern const QString kExamForbidden;

// The slot column of slot s (1..15): "anpai_<s>", in the plan, availability and result tables.
QString slot_column(int s);

// The current exam's number of slots as stored (0 without an exam or without a number). False
// when the read failed (count 0 then).
bool read_current_exam_slots(int& count);
// The current exam's name and number of slots as stored ("" and 0 without an exam). False when
// the read failed.
bool read_current_exam(QString& name, int& count);

// The slots a window shows for a stored count: below 0 counts as 0, above 15 as 15.
int shown_slots(int count);

// Hides the slot columns after the first `shown_slots(count)` slots and shows the others.
void show_slots(DataWindow& dw, int count);

// The timetable set created last is read by read_latest_set (app/set_list.h).

// The exam rooms in their row order, with each room's row number in `orders`. False
// when the read failed (names then empty).
bool read_room_names(QStringList& names, QList<int>& orders);

// The teachers of a timetable set in their row order, with each one's row number in `orders`.
// False when the read failed.
bool read_set_teachers(const QString& set_name, QStringList& names, QList<int>& orders);

struct InvigilationInputs;

// Everything the invigilation run reads, from the tables: the current exam's slot count, the room
// plans in row order (only the rooms named in `rooms`, when it is not null: the rows of the result
// grid), the teachers' availability in row order, each with the first three subjects of the latest
// set's teacher of the same name (exact name first, then trimmed). False when a read failed.
bool read_invigilation_inputs(InvigilationInputs& in, const QStringList* rooms = nullptr);

}  // namespace orv
