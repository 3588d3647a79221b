#include "views/w_diaoke.h"

#include <QHash>

#include "app/grid_menu.h"
#include "app/read_failure.h"
#include "app/set_list.h"
#include "engine/working_state.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/prompter.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/units.h"
#include "timetable/hand_edit.h"
#include "timetable/save_timetable.h"
#include "timetable/set_load.h"
#include "timetable/stored_timetable.h"
#include "schema/columns.h"
#include "schema/griddefs.h"
#include "views/timetable_view.h"

namespace orv {

namespace {

const QString kTermName = col::term_name;
const QString kClassName = col::class_name;
const QString kSavedDone = QStringLiteral("数据保存完毕!");

// Week cell number of a column named class_k, 0 for any other column.
int week_cell_of(const QString& column) {
    if (!column.startsWith(QStringLiteral("class_"))) return 0;
    bool ok = false;
    const int k = column.mid(6).toInt(&ok);
    return ok ? k : 0;
}

// First row of each text of a column: the first match wins, as a scan from the top finds it.
QHash<QString, int> first_rows(const DataStore& ds, const QString& column) {
    QHash<QString, int> rows;
    for (int r = ds.rowcount(); r >= 1; --r) rows.insert(ds.getitemstring(r, column), r);
    return rows;
}

bool read_sorted(DataStore& ds, const Criteria& where, const QString& sort) {
    if (!retrieve_or_report(ds, where)) {
        sqlca.rollback();  // a failed statement may leave the transaction unusable
        return false;
    }
    ds.setsort(sort);
    ds.sort();
    return true;
}

}  // namespace

w_diaoke::w_diaoke()
    : Window(WindowKind::Main),
      dw_2(griddef(QStringLiteral("dw_teacher_subject"))),
      dw_3(griddef(QStringLiteral("dw_classroom_subject"))),
      state_(std::make_unique<WorkingState>()) {}
w_diaoke::~w_diaoke() = default;

void w_diaoke::on_create() {
    set_title(QStringLiteral("临时调课"));
    set_style({.maximize_box = false, .resizable = false});
    move(512, 152);
    resize(4201, 2912);
    cb_3 = add<CommandButton>(QStringLiteral("cb_3"), QStringLiteral("关闭"));
    cb_3->set_geometry(2587, 2384, 325, 108);
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral("保存"));
    cb_2->set_geometry(1984, 2384, 325, 108);
    lv_1 = add<ListView>(QStringLiteral("lv_1"));
    lv_1->set_geometry(183, 64, 750, 2176);
    lv_1->set_font(QStringLiteral("宋体"), 10);
    lv_1->set_text_color(rgb(0, 0, 255));
    lv_1->set_view(ListViewMode::SmallIcon);
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_kechengbiao")));
    dw_1->set_geometry(960, 64, 2990, 2176);
    // Only the lessons change here: the class's name, order and grade pair it with the set's
    // other tables.
    for (const char* column : {col::class_name, col::term_name, col::hanghao, col::grade_name})
        dw_1->setprotect(QString::fromLatin1(column), Protect::Yes);

    // The list reports the item that gains the selection.
    lv_1->on(QStringLiteral("itemchanged"), [this](long index) { show_set(index); });
    dw_1->itemchanged = [this](int row, int col, const QString& data) { return check_change(row, col, data); };
    cb_2->on(QStringLiteral("clicked"), [this] { save_changes(); });
    cb_3->on(QStringLiteral("clicked"), [this] { close(); });
    attach_grid_menu(*dw_1, GridMenuVariant::A);
}

void w_diaoke::on_open() {
    DataStore sets(griddef(QStringLiteral("dw_biaoname")));
    // Every cell offers the subjects in number order.
    DataStore subjects(griddef(QStringLiteral("dw_subject_name")));
    if (!retrieve_or_report(sets) || !retrieve_or_report(subjects)) return;
    for (int i = 1; i <= sets.rowcount(); ++i) lv_1->add_item(sets.getitemstring(i, col::biao_name), 1);
    subjects.setsort(QStringLiteral("subject_no a"));
    subjects.sort();
    QStringList names;
    for (int i = 1; i <= subjects.rowcount(); ++i) names << subjects.getitemstring(i, col::subject_name);
    for (int k = 1; k < kMaxWeekCells; ++k) dw_1->setvalues(k + 1, names);
}

// The sets as they are stored now, whenever the window becomes the active one.
void w_diaoke::on_activate() { fill_set_view(*lv_1, SetOrder::AsRead, false); }

void w_diaoke::show_set(long index) {
    if (index < 1 || index > lv_1->total_items()) return;
    const QString set_name = lv_1->item_label(index);
    // Rows not saved are dropped with the set they belong to. A failed read is no timetable: the
    // window keeps the set and rows it showed.
    if (!retrieve_or_report(*dw_1, eq(kTermName, set_name))) return;
    term = set_name;
    const SetWeek week = set_week(term);
    curren_week = week.days;
    curren_class = week.periods;
    show_week_cells(*dw_1, week);
    dw_1->setsort(QStringLiteral("hanghao a"));
    dw_1->sort();

    // The set's own working state, with the stored lessons booked in it.
    UseWorkingState use(*state_);
    load_ = std::make_unique<SetLoad>();
    load_->load(term, nullptr);
    class_of_row_.assign(static_cast<size_t>(dw_1->rowcount()), 0);
    if (!load_->complete()) return;
    const RowsByName classes(*load_->ds_class, kClassName);
    for (int row = 1; row <= dw_1->rowcount(); ++row)
        class_of_row_[static_cast<size_t>(row - 1)] = classes.row(dw_1->getitemstring(row, kClassName));
    book_shown_timetable(*dw_1, class_of_row_, WeeklyCounts::Ignored);
}

QStringList w_diaoke::missing() const {
    if (!load_) return {QStringLiteral("初始数据")};
    if (load_->read_failed) return {kReadFailedText};
    return load_->missing;
}

int w_diaoke::check_change(int row, int col, const QString& data) {
    if (week_cell_of(dw_1->columnname(col)) == 0) return DataWindow::kAccept;
    if (!load_ || !load_->complete()) {
        messagebox(kConflictTitle, kDiaokeIncompleteText + missing().join(QStringLiteral("、")), Icon::Exclamation);
        return DataWindow::kRejectRestore;
    }
    const int cls = row >= 1 && row <= static_cast<int>(class_of_row_.size()) ? class_of_row_[static_cast<size_t>(row - 1)] : 0;
    if (cls == 0) {
        messagebox(kConflictTitle, kDiaokeUnknownClassText, Icon::Exclamation);
        return DataWindow::kRejectRestore;
    }
    UseWorkingState use(*state_);
    return hand_edit_itemchanged(*dw_1, row, cls, col, data, WeeklyCounts::Ignored);
}

void w_diaoke::save_changes() {
    dw_1->accepttext();
    if (dw_1->modifiedcount() + dw_1->deletedcount() == 0) return;

    // The lists the rebuild looks lessons up in are read before the save's transaction.
    DataStore subjects(griddef(QStringLiteral("dw_subject_name")));
    DataStore teachers(griddef(QStringLiteral("dw_teacher")));
    DataStore assigned(griddef(QStringLiteral("dw_class_teacher")));
    DataStore rooms(griddef(col::class_room));
    DataStore room_of(griddef(QStringLiteral("dw_class_classroom")));
    const Criteria of_set = eq(kTermName, term);
    if (!read_sorted(subjects, {}, QStringLiteral("subject_no a")) ||
        !read_sorted(teachers, of_set, QStringLiteral("hanghao a, th_name a")) ||
        !read_sorted(assigned, of_set, QStringLiteral("hanghao a, class_name a")) ||
        !read_sorted(rooms, {}, QStringLiteral("hanghao a, class_room a")) ||
        !read_sorted(room_of, of_set, QStringLiteral("hanghao a, class_name a")))
        return;
    curren_subject = std::min(subjects.rowcount(), kMaxSubjects);

    // Assignments are found by the class's name; subjects, teachers and rooms by the first row of
    // their name.
    QHash<QString, int> subject_no;
    for (int s = curren_subject; s >= 1; --s)
        subject_no.insert(subjects.getitemstring(s, col::subject_name),
                          static_cast<int>(subjects.getitemnumber(s, col::subject_no)));
    const QHash<QString, int> assigned_row = first_rows(assigned, kClassName);
    const QHash<QString, int> room_of_row = first_rows(room_of, kClassName);
    const int cells = std::min(curren_week * curren_class, kMaxWeekCells);

    // Inside the save's transaction, on every attempt: the set's teacher and room rows are read
    // and replaced by one new row per teacher of the set and per special room, in their order, and
    // every lesson of the class rows as stored goes into the row of its teacher and of its special
    // room, a later class overwriting an earlier one in the same cell. A teacher found in two
    // classes in a cell where this save writes one of the lessons stops the save: the other copy's
    // lesson came after this window's check.
    const RebuildDerived rebuild = [&](const DataStore& stored, const WrittenCells& written,
                                       std::optional<DoubleBooking>& clash) {
        if (dw_2.retrieve(of_set) < 0 || dw_3.retrieve(of_set) < 0) return false;
        dw_2.setsort(QStringLiteral("hanghao a, th_name a"));
        dw_2.sort();
        dw_3.setsort(QStringLiteral("hanghao a, class_room a"));
        dw_3.sort();
        lay_out_rows(dw_2, teachers, col::th_name, std::min(teachers.rowcount(), kMaxTeachers), term);
        lay_out_rows(dw_3, rooms, col::class_room, std::min(rooms.rowcount(), kMaxRooms), term);
        const QHash<QString, int> teacher_row = first_rows(dw_2, col::th_name);
        const QHash<QString, int> room_row = first_rows(dw_3, col::class_room);
        for (int r = 1; r <= stored.rowcount(); ++r) {
            const QString cls = stored.getitemstring(r, kClassName);
            const int a = assigned_row.value(cls, 0), b = room_of_row.value(cls, 0);
            for (int c = 1; c <= cells; ++c) {
                const int s = subject_no.value(stored.getitemstring(r, c + 1), 0);
                if (s < 1 || s > kMaxSubjects) continue;
                const QString column = QStringLiteral("subject_%1").arg(s);
                if (const int t = a ? teacher_row.value(assigned.getitemstring(a, column), 0) : 0) {
                    const QString there = dw_2.getitemstring(t, c + 1);
                    if (!clash && !there.isNull() && (written.contains(cls, c) || written.contains(there, c)))
                        clash = DoubleBooking{dw_2.getitemstring(t, col::th_name), written.contains(cls, c) ? cls : there,
                                              written.contains(cls, c) ? there : cls, c};
                    dw_2.setitem(t, c + 1, cls);
                }
                if (const int m = b ? room_row.value(room_of.getitemstring(b, column), 0) : 0) dw_3.setitem(m, c + 1, cls);
            }
        }
        return true;
    };
    if (store_class_timetable(*dw_1, term, curren_week, curren_class, {&dw_2, &dw_3}, rebuild) == TimetableSave::Saved)
        messagebox(QStringLiteral("提示"), kSavedDone);
}

}  // namespace orv
