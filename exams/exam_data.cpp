/*
 * Reads the exam tables into plain lists and structs for the exam windows and the invigilation
 * draw. The readers follow one pattern: retrieve into a local store, give up with false if that
 * fails, sort, then copy the values out. The slot count travels as stored, and shown_slots limits
 * it where columns are shown or cells are collected. read_invigilation_inputs combines the room
 * plans, the teachers' availability and the latest set's teachers, matching the last two by name.
 */
#include "exams/exam_data.h"

#include <algorithm>

#include "entrykit/set_rows.h"
#include "exams/invigilation.h"
#include "runtime/grid/datastore.h"
#include "runtime/grid/datawindow.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

const QString kNoExam = QStringLiteral("不安排");
const QString kExamForbidden = QStringLiteral("禁止");

QString slot_column(int s) { return QStringLiteral("anpai_%1").arg(s); }

bool read_current_exam(QString& name, int& count) {
    name.clear();
    count = 0;
    DataStore exams(griddef(QStringLiteral("dw_kaoshi_data")));
    if (exams.retrieve() < 0) return false;
    // The name breaks a tie of dates, so that the current exam is always one.
    exams.setsort(QStringLiteral("kaoshi_date a, kaoshi_name a"));
    exams.sort();
    // The ascending sort puts the latest date last. An empty table is no failure: the result is
    // true with an empty name and 0.
    const int last = exams.rowcount();
    if (last >= 1) {
        name = exams.getitemstring(last, col::kaoshi_name);
        // Clamped while still a long long, so 5000000000 becomes 1000000 instead of wrapping in
        // the cast. The range is wider than the slot limit on purpose of the check: a stored 16
        // must still reach check_invigilation, which refuses it.
        count = static_cast<int>(std::clamp<long long>(exams.getitemnumber(last, col::kaoshi_count), -1000000, 1000000));
    }
    return true;
}

bool read_current_exam_slots(int& count) {
    QString name;
    return read_current_exam(name, count);
}

int shown_slots(int count) { return std::clamp(count, 0, kMaxExamSlots); }

void show_slots(DataWindow& dw, int count) {
    const int shown = shown_slots(count);
    // Sets all the slot columns, so ones hidden for a shorter exam come back: a count of 6 shows 1
    // to 6 and hides 7 to 15.
    for (int s = 1; s <= kMaxExamSlots; ++s) dw.setvisible(slot_column(s), s <= shown);
}

bool read_room_names(QStringList& names, QList<int>& orders) {
    names.clear();
    orders.clear();
    DataStore rooms(griddef(QStringLiteral("dw_kaoshi")));
    if (rooms.retrieve() < 0) return false;
    rooms.setsort(QStringLiteral("hanghao a"));
    rooms.sort();
    for (int r = 1; r <= rooms.rowcount(); ++r) names << rooms.getitemstring(r, col::kaoshi_name);
    orders = row_orders(rooms);
    return true;
}

bool read_set_teachers(const QString& set_name, QStringList& names, QList<int>& orders) {
    names.clear();
    orders.clear();
    DataStore teachers(griddef(QStringLiteral("dw_teacher")));
    if (teachers.retrieve(eq(col::term_name, set_name)) < 0) return false;
    teachers.setsort(QStringLiteral("hanghao a"));
    teachers.sort();
    for (int t = 1; t <= teachers.rowcount(); ++t) names << teachers.getitemstring(t, col::th_name);
    orders = row_orders(teachers);
    return true;
}

namespace {

// Keeps null apart from empty text, because the draw takes a null plan cell as no exam but an
// empty text as one.
Cell cell_of(const DataStore& ds, int row, const QString& column) {
    if (ds.isnull(row, column)) return std::nullopt;
    return ds.getitemstring(row, column);
}

}  // namespace

// The result is usable only on true; a failure halfway leaves `in` partly filled.
bool read_invigilation_inputs(InvigilationInputs& in, const QStringList* rooms) {
    in = InvigilationInputs();
    QString latest;
    if (!read_latest_set(latest) || !read_current_exam_slots(in.slot_count)) return false;
    const int slot_cells = shown_slots(in.slot_count);

    DataStore plans(griddef(QStringLiteral("dw_kaoshi_anpai")));
    if (plans.retrieve() < 0) return false;
    plans.setsort(QStringLiteral("hanghao a"));
    plans.sort();
    for (int r = 1; r <= plans.rowcount(); ++r) {
        ExamRoomPlan room;
        room.name = plans.getitemstring(r, col::kaoshi_name);
        // Room indexes in the drawn plan count only the rooms kept here, in plan order.
        if (rooms && !rooms->contains(room.name)) continue;
        room.needed = static_cast<int>(std::clamp<long long>(plans.getitemnumber(r, QStringLiteral("th_count")), 0, 1000000));
        for (int s = 1; s <= slot_cells; ++s) room.slot_cells.push_back(cell_of(plans, r, slot_column(s)));
        in.rooms.push_back(room);
    }

    DataStore subjects(griddef(QStringLiteral("dw_teacher")));
    if (subjects.retrieve(eq(col::term_name, latest)) < 0) return false;
    subjects.setsort(QStringLiteral("hanghao a"));
    subjects.sort();
    // The exact pass runs over all rows before the trimmed one: with "A" in row 1 and "A " in row
    // 2, looking up "A " gives 2, not 1. Rows start at 1, so 0 means no match.
    auto subject_row = [&](const QString& name) {
        for (int t = 1; t <= subjects.rowcount(); ++t)
            if (subjects.getitemstring(t, col::th_name) == name) return t;
        for (int t = 1; t <= subjects.rowcount(); ++t)
            if (subjects.getitemstring(t, col::th_name).trimmed() == name.trimmed()) return t;
        return 0;
    };

    DataStore availability(griddef(QStringLiteral("dw_th_anpai")));
    if (availability.retrieve() < 0) return false;
    availability.setsort(QStringLiteral("hanghao a"));
    availability.sort();
    for (int t = 1; t <= availability.rowcount(); ++t) {
        Invigilator who;
        who.name = availability.getitemstring(t, col::th_name);
        who.rule = cell_of(availability, t, col::anpai_class);
        for (int s = 1; s <= slot_cells; ++s) who.slot_cells.push_back(cell_of(availability, t, slot_column(s)));
        // A teacher without a match is still added below, just without subjects copied from the
        // set.
        if (const int row = subject_row(who.name); row > 0) {
            who.subjects = {cell_of(subjects, row, QStringLiteral("first_subject")),
                            cell_of(subjects, row, QStringLiteral("second_subject")),
                            cell_of(subjects, row, QStringLiteral("third_subject"))};
        }
        // The position in this list is the teacher number that the plan stores and result_cell
        // turns back into a name.
        in.teachers.push_back(who);
    }
    return true;
}

}  // namespace orv
