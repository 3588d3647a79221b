// Loading a set into the pre-arrangement window: the opening with its checks, the set picker's
// switch, the lists, the columns of the set's week, the rows of the three grids kept in step with
// the set's classes, teachers and rooms by name, the teacher and room numbers of every class and
// subject, and the bookings of the fixed lessons in the window's own working state.
#include <QHash>

#include <algorithm>

#include "app/current_set.h"
#include "app/entry_values.h"
#include "app/read_failure.h"
#include "app/set_list.h"
#include "schema/window_names.h"
#include "entrykit/set_rows.h"
#include "engine/engine.h"
#include "prearrange/w_prior_step.h"
#include "core/edition.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/prompter.h"
#include "runtime/text/clean_text.h"
#include "schema/columns.h"
#include "schema/griddefs.h"
#include "timetable/set_load.h"

namespace orv {

namespace {

const QString kHint = QStringLiteral("提示");
const QString kWarn = QStringLiteral("警告");
const QString kTermName = col::term_name;
const QString kClassName = col::class_name;
const QString kThName = col::th_name;
const QString kRoomName = QStringLiteral("classroom_name");
const QString kUnavailable = QStringLiteral("禁止");
const QString kOwnRoom = QStringLiteral("固定");
const QString kLimitCount = QStringLiteral("limit_count");

// Headings name the seventh day "星期七", the day lists "星期天".
const QString kHeadingDays[kMaxDays] = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                        QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                        QStringLiteral("星期七")};
const QString kListDays[kMaxDays] = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                     QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                     QStringLiteral("星期天")};

// A store over a definition with the rows whose column equals the value (every row when the column
// is empty), sorted; false when the read failed.
bool fetch(std::unique_ptr<DataStore>& ds, const char* def, const QString& column, const QVariant& value,
           const char* sort) {
    ds = std::make_unique<DataStore>(griddef(QString::fromLatin1(def)), sqlca);
    const bool ok = ds->retrieve(column.isEmpty() ? Criteria() : eq(column, value)) >= 0;
    ds->setsort(QString::fromLatin1(sort));
    ds->sort();
    return ok;
}

QStringList names_of(const DataStore& ds, const QString& column) {
    QStringList names;
    for (int r = 1; r <= ds.rowcount(); ++r) names << ds.getitemstring(r, column);
    return names;
}

// Whether every class has exactly one row of a per-class table, found by its name.
bool one_row_per_class(const DataStore& rows, const DataStore& classes) {
    if (rows.rowcount() != classes.rowcount()) return false;
    const RowsByName by_name(rows, kClassName);
    for (int b = 1; b <= classes.rowcount(); ++b)
        if (by_name.row(classes.getitemstring(b, kClassName)) == 0) return false;
    return true;
}

// Back to an empty state: no set, nothing booked. (The state is too large for a temporary.)
void clear_state(WorkingState& w) {
    w.subject_count = w.week_count = w.class_count = 0;
    w.ban_shu = w.teach_count = w.classroom_count = w.total_th_subject = 0;
    w.subject.fill(QString());
    w.limit_count.fill(0);
    w.data_class.fill(class_data{});
    UseWorkingState use(w);
    reset_working_state_for_switch();
    w.class_double_used.fill(0);
}

QString period_item(int p) { return QStringLiteral("第") + QString::number(p) + QStringLiteral("节课"); }

}  // namespace

bool w_prior_step::read_stores(const QString& set, PriorStores& st) {
    bool ok = fetch(st.ds_subject, "dw_subject_name", QString(), QVariant(), "subject_no a, subject_name a");
    ok = fetch(st.ds_class, "dw_class", col::term, set, "hanghao a, class_name a") && ok;
    ok = fetch(st.ds_teach, "dw_teacher", kTermName, set, "hanghao a, th_name a") && ok;
    ok = fetch(st.ds_classroom, "class_room", QString(), QVariant(), "hanghao a, class_room a") && ok;
    ok = fetch(st.ds_subject_classroom, "dw_class_classroom", kTermName, set, "hanghao a, class_name a") && ok;
    ok = fetch(st.ds_class_teacher, "dw_class_teacher", kTermName, set, "hanghao a, class_name a") && ok;
    ok = fetch(st.ds_lesson_cells, "dw_class_classes", kTermName, set, "hanghao a, class_name a") && ok;
    if (!ok) report_read_failure();
    return ok;
}

bool w_prior_step::prerequisites_met(const CurrentSet& checked, const PriorStores& st, bool subjects_first) {
    const QString& set = checked.name;
    struct Check {
        bool failed;
        QString text;
        const char* window;
    };
    const Check subjects{st.ds_subject->rowcount() == 0, QStringLiteral("请输入") + set + QStringLiteral("课程资料!"),
                         win::w_subject_name};
    std::vector<Check> checks = {
        {st.ds_class->rowcount() == 0, QStringLiteral("请输入") + set + QStringLiteral("班级资料"), win::w_class},
        {st.ds_teach->rowcount() == 0, QStringLiteral("请输入") + set + QStringLiteral("教师资料"), win::w_teacher_subject},
        {st.ds_classroom->rowcount() == 0, QStringLiteral("请输入功能室资料"), win::w_classroom},
        {!one_row_per_class(*st.ds_subject_classroom, *st.ds_class), QStringLiteral("请输入功能室安排资料"),
         win::w_class_classroom},
        {!one_row_per_class(*st.ds_class_teacher, *st.ds_class),
         QStringLiteral("请输入") + set + QStringLiteral("科任教师设置资料"), win::w_class_teacher},
    };
    if (subjects_first) checks.insert(checks.begin(), subjects);
    else checks.push_back(subjects);
    for (const Check& c : checks) {
        if (!c.failed) continue;
        messagebox(kHint, c.text);
        // The missing part is entered for the set checked.
        open_window_on_set(QString::fromLatin1(c.window), checked);
        close();
        return false;
    }
    return true;
}

bool w_prior_step::within_limits(int days, int periods, const PriorStores& st) {
    QString beyond;
    if (days < 1 || days > kMaxDays) beyond = missing::kDaysLimit;
    else if (periods < 1 || periods > kMaxPeriods) beyond = missing::kPeriodsLimit;
    else if (st.ds_subject->rowcount() > kMaxSubjects) beyond = missing::kSubjectsLimit;
    else if (st.ds_class->rowcount() > kMaxClasses) beyond = missing::kClassesLimit;
    else if (st.ds_teach->rowcount() > kMaxTeachers) beyond = missing::kTeachersLimit;
    else if (st.ds_classroom->rowcount() > kMaxRooms) beyond = missing::kRoomsLimit;
    // A capacity outside its range is named as the scheduling load names it, never taken as the
    // nearest one it allows.
    for (int r = 1; r <= st.ds_classroom->rowcount() && beyond.isEmpty(); ++r) {
        if (st.ds_classroom->isnull(r, kLimitCount)) continue;  // never entered: a new room's default
        const long long cap = st.ds_classroom->getitemnumber(r, kLimitCount);
        if (number_problem(cap, kMinRoomCapacity, kMaxRoomCapacity).isEmpty()) continue;
        beyond = missing::kCapacityLimit +
                 QStringLiteral(":功能室%1为%2").arg(quoted(st.ds_classroom->getitemstring(r, col::class_room))).arg(cap);
    }
    if (beyond.isEmpty()) return true;
    messagebox(kWarn, beyond);
    return false;
}

// ---- opening and switch

void w_prior_step::on_open() {
    dw_1->settransobject(sqlca);
    dw_2->settransobject(sqlca);
    dw_3->settransobject(sqlca);
    show_nothing();
    // The set a step handed over, else the current set.
    const CurrentSet set = starting_set();
    if (!set.chosen()) {
        // No set: the picker lists every set, and the user's choice loads one.
        choosing_ = true;
        ddlb_1->set_enabled(true);
        list_sets(*ddlb_1, SetOrder::AsRead);
        return;
    }
    // The picker only shows the set: another one cannot be chosen here.
    ddlb_1->set_allow_edit(true);
    ddlb_1->set_text(set.name);
    open_on(set);
}

void w_prior_step::open_on(const CurrentSet& set) {
    BusyPointer busy;
    PriorStores st;
    if (!read_stores(set.name, st)) {
        close();
        return;
    }
    if (!prerequisites_met(set, st, false)) return;
    if (!within_limits(set.days, set.periods, st)) {
        close();
        return;
    }
    show_set(set.name, set.days, set.periods, st, true);
}

void w_prior_step::switch_set() {
    const QString picked = ddlb_1->text().trimmed();
    // A set that is gone (or cannot be read) is refused with a message; the window stays as it was.
    if (!choose_current_set(picked)) {
        if (!shown_.chosen()) ddlb_1->select_item(0L);
        else ddlb_1->select_item(shown_.name);
        return;
    }
    BusyPointer busy;
    const CurrentSet set = current_set();
    PriorStores st;
    if (!read_stores(set.name, st)) {
        show_nothing();
        return;
    }
    // The earlier build checks the chosen set's data as the opening does, subjects first.
    if constexpr (kLibraryEdition)
        if (!prerequisites_met(set, st, true)) return;
    if (!within_limits(set.days, set.periods, st)) {
        show_nothing();
        return;
    }
    show_set(set.name, set.days, set.periods, st, false);
    tab_1->set_focus();
}

bool w_prior_step::edits_at_stake() {
    if (!shown_.chosen()) return false;  // the grids hold nothing without a set
    dw_3->accepttext();
    for (const DataWindow* dw : {dw_1, dw_2, dw_3})
        if (dw->modifiedcount() + dw->deletedcount() > 0) return true;
    return false;
}

bool w_prior_step::store_edits() { return save_grids(); }

void w_prior_step::take_set(const CurrentSet& set) {
    show_in_picker(*ddlb_1, set.name, choosing_, SetOrder::AsRead);
    // As when the window opens on the set: the earlier steps are checked first.
    show_nothing();
    open_on(set);
}

void w_prior_step::show_nothing() {
    shown_ = CurrentSet{};
    class_names_.clear();
    room_names_.clear();
    closed_cells_.clear();
    ll_teacher_count = ll_classroom_count = 0;
    for (DataWindow* dw : {dw_1, dw_2, dw_3}) dw->reset();
    for (const char* l : {"ddlb_7", "ddlb_8", "ddlb_9", "ddlb_10", "ddlb_11", "ddlb_17", "ddlb_18", "ddlb_19",
                          "ddlb_20", "ddlb_21", "ddlb_22", "ddlb_23", "ddlb_24"})
        list(QString::fromLatin1(l))->reset();
    lay_out_columns(0, 0);
    clear_state(*state_);
}

void w_prior_step::show_set(const QString& set, int days, int periods, const PriorStores& st, bool opening) {
    for (DataWindow* dw : {dw_1, dw_2, dw_3}) dw->setredraw(false);
    shown_ = CurrentSet{set, days, periods, st.ds_subject->rowcount()};
    // The window's own state describes the set shown, from a clean start.
    clear_state(*state_);
    labour_class.fill(0);
    WorkingState& s = *state_;
    s.week_count = days;
    s.class_count = periods;
    s.subject_count = st.ds_subject->rowcount();
    s.ban_shu = st.ds_class->rowcount();
    s.teach_count = ll_teacher_count = st.ds_teach->rowcount();
    s.classroom_count = ll_classroom_count = st.ds_classroom->rowcount();
    for (int r = 1; r <= s.classroom_count; ++r) {
        // A capacity never entered counts as the table's default for a new room (within_limits
        // let no other pass).
        s.limit_count(r) = st.ds_classroom->isnull(r, kLimitCount) ? 1 : static_cast<int>(st.ds_classroom->getitemnumber(r, kLimitCount));
    }
    class_names_ = names_of(*st.ds_class, kClassName);
    // The cells each class has no lesson in, by the class's name; a class without a row has a
    // lesson in every cell.
    closed_cells_.assign(static_cast<size_t>(class_names_.size()), std::vector<bool>(kMaxWeekCells + 1, false));
    const RowsByName cell_rows(*st.ds_lesson_cells, kClassName);
    for (int b = 1; b <= class_names_.size(); ++b) {
        const int row = cell_rows.row(class_names_[b - 1]);
        for (int k = 1; row > 0 && k <= std::min(days * periods, kMaxWeekCells); ++k)
            closed_cells_[static_cast<size_t>(b - 1)][static_cast<size_t>(k)] = st.ds_lesson_cells->getitemstring(row, k + 1) == kNoLesson;
    }
    room_names_ = names_of(*st.ds_classroom, col::class_room);

    fill_grade_lists(*st.ds_class);
    lay_out_columns(days, periods);
    // The earlier build offers the whole week after every switch, the program at opening only.
    fill_time_lists(days, periods, opening || kLibraryEdition);
    fill_subject_lists(st);
    number_assignments(st);
    align_rows(set, st);
    book_fixed_lessons();
    for (DataWindow* dw : {dw_3, dw_1, dw_2}) dw->setredraw(true);
}

QStringList grade_entries(const DataStore& classes) {
    const QString kGrade = col::grade_name;
    QStringList entries;
    for (int r = 1; r <= classes.rowcount(); ++r) {
        if (classes.isnull(r, kGrade)) continue;
        const QString g = classes.getitemstring(r, kGrade);
        if (entries.isEmpty() ? g.isEmpty() : g == entries.last()) continue;
        entries << g;
    }
    return entries;
}

void w_prior_step::fill_grade_lists(const DataStore& ds_class) {
    DropDownListBox* all = list(QStringLiteral("ddlb_7"));
    DropDownListBox* grades = list(QStringLiteral("ddlb_11"));
    all->reset();
    grades->reset();
    all->add_item(kAllClasses);
    for (const QString& g : grade_entries(ds_class)) {
        all->add_item(g);
        grades->add_item(g);
    }
    // The earlier build also lists every class.
    if constexpr (kLibraryEdition)
        for (int r = 1; r <= ds_class.rowcount(); ++r) all->add_item(ds_class.getitemstring(r, kClassName));
}

void w_prior_step::fill_time_lists(int days, int periods, bool whole_week) {
    const QStringList period_lists = {QStringLiteral("ddlb_9"), QStringLiteral("ddlb_18"), QStringLiteral("ddlb_19"),
                                      QStringLiteral("ddlb_23"), QStringLiteral("ddlb_24")};
    const QStringList day_lists = {QStringLiteral("ddlb_8"), QStringLiteral("ddlb_17"), QStringLiteral("ddlb_22")};
    for (const QString& l : period_lists) {
        DropDownListBox* box = list(l);
        box->reset();
        if (box->text().size()) box->set_text(QString());  // a typed text goes with the items
        for (int p = 1; p <= std::min(periods, kMaxPeriods); ++p) box->add_item(period_item(p));
    }
    for (const QString& l : day_lists) {
        DropDownListBox* box = list(l);
        box->reset();
        for (int d = 1; d <= std::min(days, kMaxDays); ++d) box->add_item(kListDays[d - 1]);
    }
    if (whole_week) list(QStringLiteral("ddlb_8"))->add_item(kWholeWeek);
}

void w_prior_step::fill_subject_lists(const PriorStores& st) {
    QStringList names;
    for (int s = 1; s <= std::min(st.ds_subject->rowcount(), kMaxSubjects); ++s) {
        names << st.ds_subject->getitemstring(s, col::subject_name);
        state_->subject(s) = names.last();
    }
    for (const char* l : {"ddlb_10", "ddlb_20", "ddlb_21"}) {
        DropDownListBox* box = list(QString::fromLatin1(l));
        box->reset();
        for (const QString& n : names) box->add_item(n);
    }
    // The cells of the set's week offer the subjects after a blank entry, which (chosen, or by
    // Delete or Backspace) takes the fixed lesson out; no other set's subjects stay offered.
    const int cells = state_->week_count * state_->class_count;
    const QStringList offered = QStringList{kNoFixedLesson} + names;
    for (int k = 1; k <= kMaxWeekCells; ++k) dw_3->setvalues(k + 1, k <= cells ? offered : QStringList());
}

void w_prior_step::lay_out_columns(int days, int periods) {
    const int cells = days >= 1 && days <= kMaxDays && periods >= 1 && periods <= kMaxPeriods ? days * periods : 0;
    for (DataWindow* dw : {dw_1, dw_2, dw_3}) {
        for (int k = 1; k <= kMaxWeekCells; ++k) dw->setvisible(k + 1, k <= cells);
        // The set's name and the row order follow the cells and are never shown.
        for (int col = kMaxWeekCells + 2; col <= dw->columncount(); ++col) dw->setvisible(col, false);
        for (int k = 1; k <= cells; ++k)
            dw->setheading(k + 1, QString::number(cell_period(k, periods)) + QLatin1Char('\n') +
                                      kHeadingDays[cell_day(k, periods) - 1]);
    }
}

void w_prior_step::number_assignments(const PriorStores& st) {
    WorkingState& s = *state_;
    const RowsByName teachers(*st.ds_teach, kThName);
    const RowsByName rooms(*st.ds_classroom, col::class_room);
    const RowsByName teacher_rows(*st.ds_class_teacher, kClassName);
    const RowsByName room_rows(*st.ds_subject_classroom, kClassName);
    for (int b = 1; b <= s.ban_shu; ++b) {
        // Assignment rows belong to their class by name; a class without one has no teacher and its
        // own room.
        const int tr = teacher_rows.row(class_names_[b - 1]);
        const int rr = room_rows.row(class_names_[b - 1]);
        for (int j = 1; j <= s.subject_count; ++j) {
            const QString teacher = tr > 0 ? st.ds_class_teacher->getitemstring(tr, j + 1) : QString();
            const QString room = rr > 0 ? st.ds_subject_classroom->getitemstring(rr, j + 1) : QString();
            const int t = teachers.row(teacher);
            const int r = room == kOwnRoom ? 0 : rooms.row(room);
            s.data_class(b, j).th_no = t >= 1 ? t : s.teach_count + 1;
            s.data_class(b, j).classroom_no = r >= 1 ? r : s.classroom_count + 1;
        }
    }
}

void w_prior_step::align_rows(const QString& set, const PriorStores& st) {
    // The grids read the set's week and no cell past it.
    for (DataWindow* dw : {dw_1, dw_2, dw_3}) dw->setcellsread(std::min(state_->week_count * state_->class_count, kMaxWeekCells));
    bool ok = load_set_rows(*dw_1, kTermName, set) >= 0;
    ok = load_set_rows(*dw_2, kTermName, set) >= 0 && ok;
    // The earlier build's fixed lessons have no set column: one row per class name serves every set.
    if constexpr (kLibraryEdition) {
        ok = dw_3->retrieve() >= 0 && ok;
        dw_3->setsort(kRowOrder + QStringLiteral(" a"));
        dw_3->sort();
    } else {
        ok = load_set_rows(*dw_3, kTermName, set) >= 0 && ok;
    }
    if (!ok) {
        // Nothing half-read stays where a save could write it.
        report_read_failure();
        for (DataWindow* dw : {dw_1, dw_2, dw_3}) dw->reset();
        shown_ = CurrentSet{};
        return;
    }
    // Rows follow their teacher, room or class by name: a name still listed keeps its row and
    // marks, a new name gets a new row, a departed name's row goes. Every row carries the
    // teacher's, room's or class's own number in its list.
    const auto stamp = [&](DataWindow& dw) {
        return [&dw, &set](int row) { dw.setitem(row, kTermName, set); };
    };
    sync_rows_by_name(*dw_1, kThName, names_of(*st.ds_teach, kThName), row_orders(*st.ds_teach), kRowOrder, stamp(*dw_1));
    sync_rows_by_name(*dw_2, kRoomName, room_names_, row_orders(*st.ds_classroom), kRowOrder, stamp(*dw_2));
    if constexpr (kLibraryEdition)
        sync_rows_by_name(*dw_3, kClassName, class_names_, row_orders(*st.ds_class), kRowOrder);
    else
        sync_rows_by_name(*dw_3, kClassName, class_names_, row_orders(*st.ds_class), kRowOrder, stamp(*dw_3));
}

// ---- bookings

void w_prior_step::book(int c, int s, int d, int p) {
    WorkingState& w = *state_;
    ++w.class_use(c, s);
    if (++w.class_days_used(c, s, d) == 2) {
        ++w.class_double_used(c, s);
        if (c <= kMaxClasses && d <= kMaxDays) ++subject_doubled(c, d);
    }
    const int t = w.data_class(c, s).th_no;
    if (t >= 1 && t <= w.teach_count) {
        w.th_using(t, d, p) = true;
        ++w.th_used(t, d);
    }
    const int r = w.data_class(c, s).classroom_no;
    if (r >= 1 && r <= w.classroom_count) ++w.classroom_used(r, d, p);
}

namespace {
// Books every fixed lesson of the grid but the cell (skip_row, skip_col).
void book_grid(WorkingState& w, const DataWindow& dw, const QStringList& classes,
               const std::function<void(int, int, int, int)>& book, int skip_row, int skip_col) {
    UseWorkingState use(w);
    reset_working_state_for_switch();
    w.class_double_used.fill(0);
    const int periods = w.class_count, cells = std::min(w.week_count * periods, kMaxWeekCells);
    for (int row = 1; row <= dw.rowcount(); ++row) {
        const int c = static_cast<int>(classes.indexOf(dw.getitemstring(row, kClassName))) + 1;
        if (c < 1 || c > w.ban_shu) continue;
        for (int k = 1; k <= cells; ++k) {
            if (row == skip_row && k + 1 == skip_col) continue;
            const QString v = dw.getitemstring(row, k + 1);
            if (v.trimmed().isEmpty()) continue;  // no fixed lesson (the blank entry among them)
            const int d = cell_day(k, periods), p = cell_period(k, periods);
            // The cell holds the subject as entered, without a marker: a lesson fixed in advance.
            w.class_(d, p, c) = v.trimmed();
            // A text that names no subject blocks its cell but books nothing.
            if (const int s = subject_number(v)) book(c, s, d, p);
        }
    }
}
}  // namespace

void w_prior_step::book_fixed_lessons() {
    subject_doubled.fill(0);
    book_grid(*state_, *dw_3, class_names_, [this](int c, int s, int d, int p) { book(c, s, d, p); }, 0, 0);
}

int w_prior_step::fixed_lesson_changed(int row, int col, const QString& data) {
    WorkingState& w = *state_;
    const int periods = w.class_count, k = col - 1;
    if (k < 1 || k > std::min(w.week_count * periods, kMaxWeekCells)) return DataWindow::kAccept;
    const int c = static_cast<int>(class_names_.indexOf(dw_3->getitemstring(row, kClassName))) + 1;
    // The bookings describe the grid without the cell's old value; the new one is tested against them.
    subject_doubled.fill(0);
    book_grid(w, *dw_3, class_names_, [this](int cl, int s, int d, int p) { book(cl, s, d, p); }, row, col);
    if (c < 1 || c > w.ban_shu) return DataWindow::kAccept;
    UseWorkingState use(w);
    const int d = cell_day(k, periods), p = cell_period(k, periods);
    if (!data.trimmed().isEmpty()) w.class_(d, p, c) = data.trimmed();
    const int s = subject_number(data);
    if (s == 0) return DataWindow::kAccept;  // no subject of the list: nothing to test or book
    const int t = w.data_class(c, s).th_no, r = w.data_class(c, s).classroom_no;
    if (r >= 1 && r <= w.classroom_count) {
        // The room's cell as the room page shows it now.
        const int rr = dw_2->find(eq(kRoomName, room_names_[r - 1]), 1, dw_2->rowcount());
        w.disable_classroom(r, d, p) = rr > 0 && dw_2->getitemstring(rr, k + 1) == kUnavailable;
    }
    // A warning, not a refusal: the user may mean a combined lesson. The lesson stays in the grid,
    // and like every lesson the grid holds it is booked, so that later entries see it.
    if (static_cast<size_t>(c) <= closed_cells_.size() && closed_cells_[static_cast<size_t>(c - 1)][static_cast<size_t>(k)]) messagebox(kWarn, kClosedCellText);
    else if (t >= 1 && t <= w.teach_count && w.th_using(t, d, p)) messagebox(kWarn, kTeacherConflictText);
    else if (!classroom_using(r, d, p)) messagebox(kWarn, kRoomConflictText);
    book(c, s, d, p);
    return DataWindow::kAccept;
}

}  // namespace orv
