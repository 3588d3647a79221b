#include "timetable/set_load.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/entry_values.h"
#include "engine/engine.h"
#include "engine/working_state.h"
#include "engine/limits.h"
#include "runtime/grid/datawindow.h"
#include "runtime/text/clean_text.h"
#include "core/edition.h"
#include "schema/columns.h"
#include "schema/griddefs.h"
#include "scheduling/passes/earlier.h"
#include "scheduling/passes/run.h"

namespace orv {

namespace {

const QString kTermName = col::term_name;
const QString kClassName = col::class_name;
const QString kHanghao = col::hanghao;
const QString kGradeName = col::grade_name;
const QString kUnavailable = QStringLiteral("禁止");
const QString kOwnRoom = QStringLiteral("固定");

int clamp_to(int v, int hi) { return std::clamp(v, 0, hi); }

// The set's geometry as the loops may use it: never beyond the array bounds.
int days() { return clamp_to(ws().week_count, kMaxDays); }
int periods() { return clamp_to(ws().class_count, kMaxPeriods); }
int cells() { return days() * periods(); }
int subjects() { return clamp_to(ws().subject_count, kMaxSubjects); }

// A whole number in lo..hi (null and other values are not).
bool whole_in(const QVariant& v, int lo, int hi) {
    if (!v.isValid() || v.isNull()) return false;
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return ok && n >= lo && n <= hi;
}

// Unavailable cells of teachers or rooms: the first `count` rows of `owners` each find their row
// of cells in `table` by name, and every cell of the set's week that holds exactly "禁止" is marked.
// An owner without a row is available everywhere. True when every owner has exactly one row.
bool mark_unavailable(const DataStore& owners, const QString& owner_column, int count, const DataStore& table,
                      const QString& table_column, const std::function<void(int owner, int day, int period)>& mark) {
    const RowsByName rows(table, table_column);
    bool one_each = table.rowcount() > 0 && table.rowcount() == owners.rowcount();
    for (int who = 1; who <= count; ++who) {
        const int r = rows.row(owners.getitemstring(who, owner_column));
        if (r == 0) {
            one_each = false;
            continue;
        }
        for (int k = 1; k <= cells(); ++k)
            if (table.getitemstring(r, k + 1) == kUnavailable) mark(who, cell_day(k, periods()), cell_period(k, periods()));
    }
    return one_each;
}

}  // namespace

void reset_working_state_for_switch() {
    ws().class_.fill(kFree);
    ws().class_use.fill(0);
    ws().class_days_used.fill(0);
    ws().th_using.fill(false);
    ws().disable_classroom.fill(false);
    // The earlier build keeps no teacher unavailability apart from the busy marks.
    if constexpr (!kLibraryEdition) ws().disabled_teacher.fill(false);
    ws().th_used.fill(0);
    ws().classroom_used.fill(0);
}

QString weekday_name(int day) {
    static const QString names[kMaxDays] = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                            QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                            QStringLiteral("星期七")};
    return day >= 1 && day <= kMaxDays ? names[day - 1] : QString();
}

RowsByName::RowsByName(const DataStore& ds, const QString& column) {
    const int col = ds.column_no(column);
    for (int r = 1; r <= ds.rowcount(); ++r) {
        const QString name = ds.getitemstring(r, col);
        if (!name.isEmpty() && !rows_.contains(name)) rows_.insert(name, r);
    }
}

int RowsByName::row(const QString& name) const {
    return name.isEmpty() ? 0 : rows_.value(name, 0);
}

std::unique_ptr<DataStore> SetLoad::fetch(const char* def, const QString& column, const QVariant& value,
                                          const char* sort) {
    auto ds = std::make_unique<DataStore>(griddef(QString::fromLatin1(def)), sqlca);
    // Week grids are read as far as the set's week goes (the set's row, read first, sets it).
    ds->setcellsread(cells());
    if (ds->retrieve(column.isEmpty() ? Criteria() : eq(column, value)) < 0) read_failed = true;
    ds->setsort(QString::fromLatin1(sort));
    ds->sort();
    return ds;
}

// The set's rows of a per-set table.
std::unique_ptr<DataStore> SetLoad::fetch_set_rows(const QString& set, const char* def, const char* sort) {
    return fetch(def, kTermName, set, sort);
}

RowsByName SetLoad::per_class(const DataStore& ds, const QString& item) {
    RowsByName rows(ds, kClassName);
    bool one_each = ds.rowcount() == static_cast<int>(class_names_.size());
    for (const QString& name : class_names_) one_each = one_each && rows.row(name) > 0;
    if (!one_each) note(item);
    return rows;
}

int SetLoad::teacher_no(const QString& name) const {
    const int t = teachers_.row(name);
    return t >= 1 && t <= ws().teach_count ? t : ws().teach_count + 1;
}

int SetLoad::room_no(const QString& name) const {
    if (name == kOwnRoom) return ws().classroom_count + 1;
    const int r = rooms_.row(name);
    return r >= 1 && r <= ws().classroom_count ? r : ws().classroom_count + 1;
}

void SetLoad::load(const QString& picked, DataWindow* grid) {
    missing.clear();
    read_failed = false;
    reset_working_state_for_switch();
    // Set names are trimmed when they are stored; the name is used as it stands.
    name = picked;

    load_set_parameters(grid);
    load_classes();
    load_teachers();
    load_rooms();
    load_lesson_counts();
    load_records();
    load_lesson_cells();
    load_fixed_lessons();
    if (read_failed) missing.clear();  // a database error, not data the set lacks
    if (grid) {
        if (complete()) load_result_rows(*grid);
        if (!complete()) grid->reset();  // no row of another set stays where a save could write it
    }
}

void SetLoad::load_set_parameters(DataWindow* grid) {
    // Days and periods of the set.
    {
        auto ds = fetch("dw_biaoname", col::biao_name, name, "biao_name a");
        if (ds->rowcount() != 1) {
            note(missing::kSetRow);
        } else {
            const QVariant d = ds->getitem(1, col::week_count);
            const QVariant p = ds->getitem(1, col::class_count);
            const bool days_ok = whole_in(d, 1, kMaxDays), periods_ok = whole_in(p, 1, kMaxPeriods);
            if (!days_ok) note(missing::kDaysLimit);
            if (!periods_ok) note(missing::kPeriodsLimit);
            if (days_ok && periods_ok) {
                ws().week_count = static_cast<int>(d.toLongLong());
                ws().class_count = static_cast<int>(p.toLongLong());
            }
        }
    }
    // The subject list, shared by all sets, numbered in subject_no order.
    {
        auto ds = fetch("dw_subject_name", QString(), QVariant(), "subject_no a, subject_name a");
        const int n = ds->rowcount();
        if (n < 1) {
            note(missing::kSubjects);
        } else if (n > kMaxSubjects) {
            note(missing::kSubjectsLimit);
        } else {
            ws().subject_count = n;
            for (int s = 1; s <= n; ++s) ws().subject(s) = ds->getitemstring(s, col::subject_name);
            if (grid) {
                // One blank first: no lesson, so that a lesson can be taken out of a cell.
                QStringList names{kBlankCell};
                for (int s = 1; s <= n; ++s) names << ws().subject(s);
                for (int k = 1; k <= cells(); ++k) grid->setvalues(k + 1, names);
            }
        }
    }
    // The cell columns of the set's week are shown, with the period and the day as heading.
    if (grid) {
        const int n = cells();
        for (int k = 1; k <= kMaxWeekCells; ++k) grid->setvisible(k + 1, k <= n);
        for (int k = 1; k <= n; ++k) {
            const int p = cell_period(k, periods()), d = cell_day(k, periods());
            grid->setheading(k + 1, QString::number(p) + QLatin1Char('\n') + weekday_name(d));
        }
    }
    // Period rules: one row per subject, found by the subject's name.
    {
        auto ds = fetch_set_rows(name, "dw_subject_class", "hanghao a, subject_name a");
        const RowsByName rows(*ds, col::subject_name);
        bool one_each = ds->rowcount() > 0 && ds->rowcount() == subjects();
        for (int s = 1; s <= subjects(); ++s) one_each = one_each && rows.row(ws().subject(s)) > 0;
        if (!one_each) {
            note(missing::kRules);
        } else {
            for (int s = 1; s <= subjects(); ++s) {
                const int r = rows.row(ws().subject(s));
                // The rules are kept for the periods the build keeps them for; a later one reads as allowed.
                for (int p = 1; p <= std::min(periods(), kRulePeriods); ++p) ws().subject_level(s, p) = ds->getitemstring(r, p + 1);
            }
        }
    }
}

void SetLoad::load_classes() {
    ds_class = fetch("dw_class", col::term, name, "hanghao a, class_name a");
    const int n = ds_class->rowcount();
    if (n == 0) note(missing::kClasses);
    if (n > kMaxClasses) note(missing::kClassesLimit);
    ws().ban_shu = std::min(n, kMaxClasses);
    class_names_.clear();
    for (int b = 1; b <= ws().ban_shu; ++b) class_names_ << ds_class->getitemstring(b, kClassName);
}

void SetLoad::load_teachers() {
    dis_teach = fetch_set_rows(name, "dis_teacher", "hanghao a, th_name a");
    ds_teach = fetch_set_rows(name, "dw_teacher", "hanghao a, th_name a");
    const int n = ds_teach->rowcount();
    if (n == 0) note(missing::kTeachers);
    if (n > kMaxTeachers) note(missing::kTeachersLimit);
    ws().teach_count = std::min(n, kMaxTeachers);
    teachers_ = RowsByName(*ds_teach, col::th_name);

    // Unavailable cells: the cell counts as busy for the teacher as well as unavailable. The
    // earlier build marks it busy only (so that no lesson is put there all the same) and keeps no
    // restriction counts.
    std::function<void(int, int, int)> mark;
    if constexpr (kLibraryEdition) {
        mark = [](int t, int d, int p) { ws().th_using(t, d, p) = true; };
    } else {
        for (int t = 1; t <= ws().teach_count; ++t) ws().disable_teacher(t) = 0;
        mark = [](int t, int d, int p) {
            ws().th_using(t, d, p) = true;
            ws().disabled_teacher(t, d, p) = true;
        };
    }
    const bool one_each = mark_unavailable(*ds_teach, col::th_name, ws().teach_count, *dis_teach, col::th_name, mark);
    if (!one_each) note(missing::kTeacherCells);
}

void SetLoad::load_rooms() {
    ds_classroom = fetch("class_room", QString(), QVariant(), "hanghao a, class_room a");
    const int n = ds_classroom->rowcount();
    if (n > kMaxRooms) note(missing::kRoomsLimit);
    ws().classroom_count = std::min(n, kMaxRooms);
    rooms_ = RowsByName(*ds_classroom, col::class_room);
    if (n == 0) note(missing::kRooms);
    // A capacity outside 1..200 is refused as it is when typed: the set is not run.
    bool in_range = true;
    for (int r = 1; r <= ws().classroom_count; ++r) {
        // A capacity never entered counts as the table's default for a new room.
        const QVariant cap = ds_classroom->getitem(r, QStringLiteral("limit_count"));
        const long long limit = cap.isValid() ? ds_classroom->getitemnumber(r, QStringLiteral("limit_count")) : 1;
        if (!number_problem(limit, kMinRoomCapacity, kMaxRoomCapacity).isEmpty()) {
            if (in_range) note(missing::kCapacityLimit);
            in_range = false;
        }
        ws().limit_count(r) = static_cast<int>(std::clamp<long long>(limit, kMinRoomCapacity, kMaxRoomCapacity));
    }

    // Unavailable cells of the set, one row per room found by the room's name.
    dis_classroom = fetch_set_rows(name, "dis_classroom", "hanghao a, classroom_name a");
    // Each room's unavailable cells are counted too; the earlier build does not count them.
    std::function<void(int, int, int)> mark;
    if constexpr (kLibraryEdition) {
        mark = [](int r, int d, int p) { ws().disable_classroom(r, d, p) = true; };
    } else {
        ws().disable_room.fill(0);
        mark = [](int r, int d, int p) {
            ws().disable_classroom(r, d, p) = true;
            ++ws().disable_room(r);
        };
    }
    const bool one_each = mark_unavailable(*ds_classroom, col::class_room, ws().classroom_count, *dis_classroom,
                                           QStringLiteral("classroom_name"), mark);
    if (!one_each) note(missing::kRoomCells);
}

void SetLoad::load_lesson_counts() {
    ds_class_subject = fetch_set_rows(name, "dw_subject_keshishu", "hanghao a, class_name a");
    const RowsByName rows = per_class(*ds_class_subject, missing::kCounts);
    // A class without a row has no lessons. The allowance of a subject without lessons is left as
    // it stands: nothing schedules that subject.
    // A count outside 0 .. the week's cells is refused as it is when typed: the set is not run.
    const int limit = lessons_per_week_limit(days(), periods());
    bool in_range = true;
    for (int i = 1; i <= ws().ban_shu; ++i) {
        const int r = rows.row(class_names_[i - 1]);
        for (int s = 1; s <= subjects(); ++s) {
            const long long n = r > 0 ? ds_class_subject->getitemnumber(r, s + 1) : 0;
            if (!lessons_problem(n, limit).isEmpty()) {
                if (in_range) note(missing::kCountsLimit.arg(limit));
                in_range = false;
            }
            const int count = static_cast<int>(std::clamp<long long>(n, 0, limit));
            ws().class_subject(i, s) = count;
            if (count > ws().week_count) ws().class_double(i, s) = count - ws().week_count;
            else if (count != 0) ws().class_double(i, s) = 0;
            ws().class_double_used(i, s) = 0;
        }
    }
    // The library edition's earlier build reads the room assignments after its records.
    if constexpr (!kLibraryEdition) load_room_assignments();
}

void SetLoad::load_room_assignments() {
    ds_subject_classroom = fetch_set_rows(name, "dw_class_classroom", "hanghao a, class_name a");
    per_class(*ds_subject_classroom, missing::kRooms);
}

void SetLoad::load_records() {
    ds_class_teacher = fetch_set_rows(name, "dw_class_teacher", "hanghao a, class_name a");
    const RowsByName teacher_rows = per_class(*ds_class_teacher, missing::kAssignments);
    if constexpr (kLibraryEdition) {
        build_window_records(teacher_rows);
        load_room_assignments();
    }
    const RowsByName room_rows(*ds_subject_classroom, kClassName);

    ws().total_th_subject = 0;
    for (int i = 1; i <= ws().ban_shu; ++i) {
        const QString& name = class_names_[i - 1];
        const int tr = teacher_rows.row(name), rr = room_rows.row(name);
        for (int j = 1; j <= subjects(); ++j) {
            // A class without a row in an assignment table has no teacher and its own room.
            const QString teacher = tr > 0 ? ds_class_teacher->getitemstring(tr, j + 1) : QString();
            const QString room = rr > 0 ? ds_subject_classroom->getitemstring(rr, j + 1) : QString();
            class_data& cd = ws().data_class(i, j);
            cd.th_no = teacher_no(teacher);
            cd.classroom_no = room_no(room);
            if (ws().class_subject(i, j) <= 0) continue;
            // Lessons whose teacher is not of the set (one renamed or deleted since) would be placed
            // without a teacher: the assignment is named, and the set is not run (a set without
            // teachers is named as such).
            if (ws().teach_count > 0 && !teacher.trimmed().isEmpty() && teachers_.row(teacher) == 0)
                note(missing::kUnknownTeacher.arg(name, ws().subject(j), quoted(teacher)));
            if (ws().total_th_subject >= kMaxRecords) continue;
            th_data_rec& rec = ws().th_data(++ws().total_th_subject);
            rec.class_count = i;
            rec.week_count = ws().class_subject(i, j);
            rec.has_sort = false;
            rec.subject_no = j;
            rec.th_no = cd.th_no;
            rec.classroom_no = cd.classroom_no;
        }
    }
}

void SetLoad::build_window_records(const RowsByName& teacher_rows) {
    // Grades are numbered in the order the class list first names them.
    QStringList grades;
    std::vector<int> grade_of(static_cast<size_t>(ws().ban_shu) + 1, 0);
    for (int i = 1; i <= ws().ban_shu; ++i) {
        const QString grade = ds_class->getitemstring(i, kGradeName);
        if (!grades.contains(grade)) grades << grade;
        grade_of[static_cast<size_t>(i)] = static_cast<int>(grades.indexOf(grade));
    }
    gather_window_records(
        ws().ban_shu,
        [&](int c, int s) {
            const int tr = teacher_rows.row(class_names_[c - 1]);
            return teacher_no(tr > 0 ? ds_class_teacher->getitemstring(tr, s + 1) : QString());
        },
        [&](int c) { return grade_of[static_cast<size_t>(c)]; });
}

void SetLoad::load_lesson_cells() {
    auto ds = fetch_set_rows(name, "dw_class_classes", "hanghao a, class_name a");
    const RowsByName rows = per_class(*ds, missing::kLessonCells);
    for (int b = 1; b <= ws().ban_shu; ++b) {
        const int r = rows.row(class_names_[b - 1]);
        if (r == 0) continue;  // a class without a row has a lesson in every cell
        for (int k = 1; k <= cells(); ++k) {
            if (ds->getitemstring(r, k + 1) == kNoLesson) ws().class_(cell_day(k, periods()), cell_period(k, periods()), b) = kNoLesson;
        }
    }
}

void SetLoad::load_fixed_lessons() {
    // The library edition's table has no set column: its rows serve every set, by class name.
    if constexpr (kLibraryEdition)
        ds_prior = fetch("dw_prior_kechengbiao", QString(), QVariant(), "hanghao a, class_name a");
    else
        ds_prior = fetch_set_rows(name, "dw_prior_kechengbiao", "hanghao a, class_name a");
    const RowsByName rows(*ds_prior, kClassName);
    for (int c = 1; c <= ws().ban_shu; ++c) {
        const int r = rows.row(class_names_[c - 1]);
        if (r == 0) continue;  // fixed lessons are optional
        for (int k = 1; k <= cells(); ++k) {
            const QString t = ds_prior->getitemstring(r, k + 1);
            if (t.trimmed().isEmpty()) continue;  // a cell of blanks holds no lesson: it stays free
            const int d = cell_day(k, periods()), p = cell_period(k, periods());
            // A lesson fixed where the class has none would be kept by the run at the cost of one
            // of the class's own periods: it is named, and the set is not run.
            if (ws().class_(d, p, c) == kNoLesson)
                note(missing::kFixedInClosedCell.arg(class_names_[c - 1], weekday_name(d), QString::number(p), quoted(t.trimmed())));
            // The cell holds the subject's name as the subject list has it, then the fixed marker,
            // so that the cell's subject is the one booked, also when the stored text or the
            // subject's name carries blanks around it. A text that names no subject of the list
            // still blocks the cell (without those blanks) but books nothing.
            const int s = subject_number(t);
            ws().class_(d, p, c) = (s != 0 ? ws().subject(s) : t.trimmed()) + kFixedMarker;
            if (s == 0) continue;
            ++ws().class_use(c, s);
            if (++ws().class_days_used(c, s, d) == 2) ++ws().class_double_used(c, s);
            const int th = ws().data_class(c, s).th_no;
            if (th >= 1 && th <= ws().teach_count) {
                ws().th_using(th, d, p) = true;
                ++ws().th_used(th, d);
            }
            const int room = ws().data_class(c, s).classroom_no;
            if (room >= 1 && room <= ws().classroom_count) ++ws().classroom_used(room, d, p);
        }
    }
}

void SetLoad::load_result_rows(DataStore& grid) {
    grid.setcellsread(cells());
    if (grid.retrieve(eq(kTermName, name)) < 0) {
        // Not "no stored timetable": new rows would be written over the stored one.
        read_failed = true;
        return;
    }
    grid.setsort(QStringLiteral("hanghao a, class_name a"));
    grid.sort();

    const auto fill_new = [&](int row, int b, const QVariant& hanghao) {
        grid.setitem(row, kClassName, class_names_[b - 1]);
        grid.setitem(row, kTermName, name);
        grid.setitem(row, kHanghao, hanghao);
        grid.setitem(row, kGradeName, ds_class->getitem(b, kGradeName));
    };

    if (grid.rowcount() == 0) {
        // No stored timetable: one new row per class in class order, numbered 1, 2, 3 ...
        for (int b = 1; b <= ws().ban_shu; ++b) {
            const int row = grid.insertrow(0);
            fill_new(row, b, row);
        }
        return;
    }

    // Rows are matched with classes by name: a class without a row gets one at its position, a
    // matched row takes the class's row number, and rows of classes that are gone are deleted.
    for (int b = 1; b <= ws().ban_shu; ++b) {
        const QVariant hanghao = ds_class->getitem(b, kHanghao);
        const int j = grid.find(eq(kClassName, class_names_[b - 1]), 1, grid.rowcount());
        if (j <= 0) {
            const int row = grid.insertrow(b <= grid.rowcount() ? b : 0);
            fill_new(row, b, hanghao);
        } else if (grid.getitem(j, kHanghao) != hanghao) {
            grid.setitem(j, kHanghao, hanghao);
        }
    }
    for (int i = grid.rowcount(); i >= 1; --i) {
        if (!class_names_.contains(grid.getitemstring(i, kClassName))) grid.deleterow(i);
    }
    grid.sort();
}

}  // namespace orv
