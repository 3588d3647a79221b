#include "timetable/save_timetable.h"

#include <QHash>

#include <algorithm>
#include <vector>

#include "engine/working_state.h"
#include "core/edition.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/prompter.h"
#include "runtime/db/transaction.h"
#include "schema/columns.h"
#include "schema/griddefs.h"
#include "timetable/set_load.h"

namespace orv {

namespace {

const QString kTermName = col::term_name;
const QString kHanghao = col::hanghao;
const QString kThName = col::th_name;
const QString kClassName = col::class_name;

int pending_changes(const DataStore& ds) { return ds.modifiedcount() + ds.deletedcount(); }

// Subjects and lesson records in use, never beyond the bounds of their arrays.
int subjects_in_use() { return std::clamp(ws().subject_count, 0, kMaxSubjects); }
int records_in_use() { return std::clamp(ws().total_th_subject, 0, kMaxRecords); }

// Reads the rows of a store, keeping those of the set when a set is given, in `sort` order.
bool read(DataStore& ds, const QString& sort, const QString* set_name = nullptr) {
    const int rows = set_name ? ds.retrieve(eq(kTermName, *set_name)) : ds.retrieve();
    if (rows < 0) return false;
    ds.setsort(sort);
    ds.sort();
    return true;
}

// Subject number of a text: the first entry of `subject` that equals it, else the first whose name
// without the blanks around it equals the text without them (the grid shows names trimmed, and
// other programs may store them with blanks); 0 when none does. Null and empty text name no
// subject, and neither do blanks only. The same answer as subject_number, by lookup.
class SubjectIndex {
public:
    SubjectIndex() {
        for (int s = subjects_in_use(); s >= 1; --s) {  // lower numbers overwrite
            if (ws().subject(s).trimmed().isEmpty()) continue;
            exact_.insert(ws().subject(s), s);
            trimmed_.insert(ws().subject(s).trimmed(), s);
        }
    }
    int find(const QString& text) const {
        if (const auto it = exact_.constFind(text); it != exact_.constEnd()) return it.value();
        const QString bare = text.trimmed();
        return bare.isEmpty() ? 0 : trimmed_.value(bare, 0);
    }

private:
    QHash<QString, int> exact_, trimmed_;
};

// The first lesson record of every class and subject: record number by class row and subject.
class RecordIndex {
public:
    explicit RecordIndex(int classes) : classes_(classes), subjects_(subjects_in_use()) {
        first_.assign(static_cast<size_t>(classes_ + 1) * (subjects_ + 1), 0);
        for (int r = records_in_use(); r >= 1; --r) {  // lower record numbers overwrite
            const th_data_rec& rec = ws().th_data(r);
            if (rec.class_count < 1 || rec.class_count > classes_) continue;
            if (rec.subject_no < 1 || rec.subject_no > subjects_) continue;
            first_[slot(rec.class_count, rec.subject_no)] = r;
        }
    }
    int find(int cls, int subject_no) const {
        if (cls < 1 || cls > classes_ || subject_no < 1 || subject_no > subjects_) return 0;
        return first_[slot(cls, subject_no)];
    }

private:
    size_t slot(int cls, int s) const { return static_cast<size_t>(cls) * (subjects_ + 1) + s; }
    int classes_, subjects_;
    std::vector<int> first_;
};

int cells_in_use() {
    if (ws().week_count < 1 || ws().class_count < 1) return 0;
    return std::min(ws().week_count * ws().class_count, kMaxWeekCells);
}

// The subject list read now is the one the set was loaded with.
bool subjects_unchanged(const DataStore& ds_subject) {
    if (ws().subject_count < 0 || ws().subject_count > kMaxSubjects || ds_subject.rowcount() != ws().subject_count) return false;
    for (int s = 1; s <= ws().subject_count; ++s)
        if (ds_subject.getitemstring(s, col::subject_name) != ws().subject(s)) return false;
    return true;
}

// The teachers read now are those loaded, in the same order, and every lesson record's teacher
// number names the teacher that the class-teacher assignments now give for its class and subject;
// a record without a teacher has none of the set's teachers assigned now. The class of record
// class number c is row c of the class grid.
bool teachers_unchanged(const DataStore& classes, const DataStore& ds_teacher, const DataStore& ds_teacher_class,
                        const QStringList& loaded_teachers) {
    if (ws().teach_count != loaded_teachers.size() || column_texts(ds_teacher, kThName) != loaded_teachers) return false;
    QHash<QString, int> teacher_row;
    for (int n = ds_teacher.rowcount(); n >= 1; --n) teacher_row.insert(ds_teacher.getitemstring(n, kThName), n);
    QHash<QString, int> assignment_row;
    for (int a = ds_teacher_class.rowcount(); a >= 1; --a)
        assignment_row.insert(ds_teacher_class.getitemstring(a, kClassName), a);

    for (int r = 1; r <= records_in_use(); ++r) {
        const th_data_rec& rec = ws().th_data(r);
        if (rec.class_count < 1 || rec.class_count > classes.rowcount()) continue;
        if (rec.subject_no < 1 || rec.subject_no > subjects_in_use()) continue;
        const int a = assignment_row.value(classes.getitemstring(rec.class_count, kClassName), 0);
        const QString assigned =
            a ? ds_teacher_class.getitemstring(a, QStringLiteral("subject_") + QString::number(rec.subject_no)) : QString();
        if (rec.th_no >= 1 && rec.th_no <= ws().teach_count) {
            if (assigned.isNull() || ds_teacher.getitemstring(rec.th_no, kThName) != assigned) return false;
        } else if (!assigned.isEmpty() && teacher_row.contains(assigned)) {
            return false;
        }
    }
    return true;
}

TimetableSave read_failed() {
    sqlca.rollback();  // a failed statement may leave the connection's transaction unusable
    report_read_failure();
    return TimetableSave::ReadFailed;
}

}  // namespace

void fill_room_timetable(const DataStore& classes, const std::vector<int>& class_of_row, DataStore& room_rows) {
    const int cells = cells_in_use();
    const SubjectIndex subjects;
    const int class_rows = std::min(classes.rowcount(), static_cast<int>(class_of_row.size()));
    const int last_class = std::min(ws().ban_shu, kMaxClasses);
    const int rooms = std::min(room_rows.rowcount(), ws().classroom_count);
    for (int i = 1; i <= class_rows; ++i) {
        const int cls = class_of_row[static_cast<size_t>(i - 1)];
        if (cls < 1 || cls > last_class) continue;
        const QString class_name = classes.getitemstring(i, 1);
        for (int j = 2; j <= cells + 1; ++j) {
            const int s = subjects.find(classes.getitemstring(i, j));
            if (s < 1) continue;
            const int room = ws().data_class(cls, s).classroom_no;  // outside 1..rooms: the class's own room
            if (room >= 1 && room <= rooms) room_rows.setitem(room, j, class_name);
        }
    }
}

void lay_out_rows(DataStore& timetable, const DataStore& names, const QString& name_column, int count,
                  const QString& set_name) {
    for (int i = timetable.rowcount(); i >= 1; --i) timetable.deleterow(i);
    for (int i = 1; i <= std::min(names.rowcount(), count); ++i) {
        const int j = timetable.insertrow(0);
        timetable.setitem(j, name_column, names.getitem(i, name_column));
        timetable.setitem(j, kTermName, set_name);
        timetable.setitem(j, kHanghao, names.getitem(i, kHanghao));
    }
}

QStringList column_texts(const DataStore& ds, const QString& column) {
    QStringList out;
    const int col = ds.column_no(column);
    for (int r = 1; r <= ds.rowcount(); ++r) out << ds.getitemstring(r, col);
    return out;
}

void fill_teacher_timetable(const DataStore& classes, const std::vector<int>& class_of_row, DataStore& teachers) {
    const int cells = cells_in_use();
    const SubjectIndex subjects;
    const int rows = std::min(classes.rowcount(), static_cast<int>(class_of_row.size()));
    const int last_class = std::min(rows > 0 ? *std::max_element(class_of_row.begin(), class_of_row.begin() + rows) : 0, kMaxClasses);
    const RecordIndex records(last_class);
    for (int i = 1; i <= rows; ++i) {
        const int cls = class_of_row[static_cast<size_t>(i - 1)];
        if (cls < 1 || cls > last_class) continue;
        const QString class_name = classes.getitemstring(i, 1);
        for (int j = 2; j <= cells + 1; ++j) {
            const int s = subjects.find(classes.getitemstring(i, j));
            const int r = records.find(cls, s);
            if (r == 0) continue;
            const int n = ws().th_data(r).th_no;
            if (n >= 1 && n <= teachers.rowcount()) teachers.setitem(n, j, class_name);
        }
    }
}

TimetableSave save_timetables(DataWindow& dw_1, DataWindow& dw_2, const QString& set_name,
                              const QStringList& loaded_teachers, DataWindow* dw_3, const DataStore* rooms) {
    dw_1.accepttext();
    if (pending_changes(dw_1) + pending_changes(dw_2) == 0) return TimetableSave::Unchanged;

    // The lists the numbering depends on are read, and checked, before the save's transaction.
    DataStore ds_subject(griddef(QStringLiteral("dw_subject_name")));
    DataStore ds_teacher(griddef(QStringLiteral("dw_teacher")));
    DataStore ds_teacher_class(griddef(QStringLiteral("dw_class_teacher")));
    for (DataStore* ds : {&ds_subject, &ds_teacher, &ds_teacher_class}) ds->settransobject(sqlca);
    if (!read(ds_subject, QStringLiteral("subject_no a, subject_name a"))) return read_failed();
    if (!read(ds_teacher, QStringLiteral("hanghao a, th_name a"), &set_name)) return read_failed();
    if (!read(ds_teacher_class, QStringLiteral("hanghao a, class_name a"), &set_name)) return read_failed();

    if (!subjects_unchanged(ds_subject) || !teachers_unchanged(dw_1, ds_teacher, ds_teacher_class, loaded_teachers)) {
        messagebox(kSaveWarnTitle, kListsChangedText, Icon::Exclamation);
        return TimetableSave::Refused;
    }

    // Inside the save's transaction, from the class rows as stored: a class's number is that of the
    // grid row with its name (a stored row of no class of the loaded set gives nothing), and the
    // teacher rows (and the earlier build's room rows) are read, laid out and filled anew on every
    // attempt. Their rows are all laid out anew, so only the keys matter; the week is read as far
    // as it goes.
    const RowsByName class_rows(dw_1, kClassName);
    const RebuildDerived rebuild = [&](const DataStore& stored, const WrittenCells&, std::optional<DoubleBooking>&) {
        std::vector<int> class_of_row;
        for (int r = 1; r <= stored.rowcount(); ++r) class_of_row.push_back(class_rows.row(stored.getitemstring(r, kClassName)));
        dw_2.setcellsread(cells_in_use());
        if (!read(dw_2, QStringLiteral("hanghao a, th_name a"), &set_name)) return false;
        lay_out_rows(dw_2, ds_teacher, kThName, ds_teacher.rowcount(), set_name);
        fill_teacher_timetable(stored, class_of_row, dw_2);
        if constexpr (kLibraryEdition) {
            // The earlier build stores the special-room timetable too, in the same transaction.
            if (dw_3 && rooms) {
                dw_3->setcellsread(cells_in_use());
                if (!read(*dw_3, QStringLiteral("hanghao a, class_room a"), &set_name)) return false;
                lay_out_rows(*dw_3, *rooms, col::class_room, ws().classroom_count, set_name);
                fill_room_timetable(stored, class_of_row, *dw_3);
            }
        }
        return true;
    };
    std::vector<DataStore*> derived{&dw_2};
    if constexpr (kLibraryEdition)
        if (dw_3 && rooms) derived.push_back(dw_3);
    const TimetableSave result = store_class_timetable(dw_1, set_name, ws().week_count, ws().class_count, derived, rebuild);
    if (result == TimetableSave::Saved) messagebox(kSavedTitle, kSavedText);
    return result;
}

}  // namespace orv
