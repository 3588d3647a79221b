#include "basedata/w_class_teacher.h"

#include <QHash>

#include "app/read_failure.h"
#include "schema/window_names.h"
#include "entrykit/class_grid.h"
#include "engine/working_state.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kClass = col::class_name;
const QString kGrade = col::grade_name;
const QString kSet = col::term_name;
const QString kHint = QStringLiteral("提示");
// The entry of each teacher list that leaves a cell without a teacher (stored as the empty text).
const QString kNoTeacher = QStringLiteral(" ");

constexpr Prompt kStepNoSet{"提示", "请选择课程表"};

// The subjects a teacher may teach; the earlier build's teacher list has three.
const char* const kTeacherGrid = kLibraryEdition ? "dw_teacher_early" : "dw_teacher";

const EntryLayout kLayout{
    .window = win::w_class_teacher,
    .title = "科任教师设置",
    .width = 4201,
    .height = 2700,
    .griddef = "dw_class_teacher",
    .set_column = kSet,
    .order_column = kRowOrder,
    .previous_window = win::w_class_keshishu,
    .next_window = win::w_class_classroom,
    .picker_order = SetOrder::AsRead,
    .copy_previous_set = false,
    .close_clears_set = true,
    .grid_menu = GridMenuVariant::B,
    .no_set = kStepNoSet,
    .trim_columns = subject_columns(),  // a cell emptied through the blank entry is stored empty
    .items = class_grid_items(kStepNoSet),
};

// The set's teachers in row order with the subjects each teaches.
struct Teachers {
    std::vector<std::pair<QString, QStringList>> list;

    // Whether any teacher teaches the subject; an empty subject is taught by nobody.
    bool anyone_teaches(const QString& subject) const { return !of(subject).isEmpty(); }
    // The teachers of a subject, in row order, each once.
    QStringList of(const QString& subject) const {
        QStringList out;
        if (subject.isEmpty()) return out;
        for (const auto& [name, subjects] : list)
            if (subjects.contains(subject) && !out.contains(name)) out << name;
        return out;
    }
};

bool read_teachers(const QString& set, Teachers& out) {
    out.list.clear();
    DataStore ds(griddef(QString::fromLatin1(kTeacherGrid)));
    if (load_set_rows(ds, kSet, set) < 0) {
        report_read_failure();
        return false;
    }
    const QStringList columns = {QStringLiteral("first_subject"), QStringLiteral("second_subject"), QStringLiteral("third_subject"),
                                 QStringLiteral("forth_subject"), QStringLiteral("fifth_subject"), QStringLiteral("sixth_subject")};
    for (int row = 1; row <= ds.rowcount(); ++row) {
        QStringList subjects;
        for (const QString& c : columns)
            if (ds.definition().column_no(c) > 0 && !ds.isnull(row, c)) subjects << ds.getitemstring(row, c);
        out.list.emplace_back(ds.getitemstring(row, col::th_name), subjects);
    }
    return true;
}

// The stored lessons per week of the set's classes: the plan row of each class by name.
bool read_plan(const QString& set, DataStore& plan, QHash<QString, int>& row_of) {
    if (load_set_rows(plan, kSet, set) < 0) {
        report_read_failure();
        return false;
    }
    for (int row = plan.rowcount(); row >= 1; --row) row_of.insert(plan.getitemstring(row, kClass), row);
    return true;
}

}  // namespace

w_class_teacher::w_class_teacher() : ClassGridWindow(kLayout) {}

void w_class_teacher::load() {
    const QString set = shown_set().name;
    const bool switched = choosing();
    std::vector<SetClass> classes;
    Teachers teachers;
    QStringList subjects;
    // The opening asks for classes, teachers, subjects; the switch for subjects, classes, teachers.
    if (switched) {
        if (!read_subject_names(subjects)) return report_read_failure();
        if (subjects.isEmpty()) return give_way_to(win::w_subject_name, QStringLiteral("请先设置%1课程名称!").arg(set));
    }
    if (!read_set_classes(set, classes)) {
        report_read_failure();
        return;
    }
    if (classes.empty())
        return give_way_to(win::w_class, (switched ? QStringLiteral("请先输入%1班级资料!") : QStringLiteral("请输入%1班级资料!")).arg(set));
    if (!read_teachers(set, teachers)) return;
    if (teachers.list.empty())
        return give_way_to(win::w_teacher_subject, (switched ? QStringLiteral("请输入%1教师资料!") : QStringLiteral("你须先输入%1任课教师资料!")).arg(set));
    if (!switched) {
        if (!read_subject_names(subjects)) return report_read_failure();
        if (subjects.isEmpty()) return give_way_to(win::w_subject_name, QStringLiteral("请先输入%1课程名称!").arg(set));
    }
    const int used = lay_out_subject_columns(*dw_1, subjects);
    // Each used column offers the teachers of its subject (the list is made anew each time).
    for (int n = 1; n <= used; ++n) dw_1->setvalues(subject_column(n), QStringList{kNoTeacher} + teachers.of(subjects[n - 1]));
    if (load_set_rows(*dw_1, kSet, set) < 0) {
        report_read_failure();
        return;
    }
    sync_rows_with_classes(*dw_1, classes, kSet, set, [this](int row, const SetClass& c) { dw_1->setitem(row, kGrade, c.grade); });
}

// The missing-teacher check: a cell left without a teacher (the empty text; a cell never given a
// value is not asked about) while the class has lessons of the subject and a teacher of the set
// could take them is asked about, one at a time.
bool w_class_teacher::may_store(Role role) {
    if (!shown_set().chosen()) return true;  // nothing of a set to check; the store says what is missing
    const QString set = shown_set().name;
    DataStore plan(griddef(QStringLiteral("dw_subject_keshishu")));
    QHash<QString, int> plan_row;
    Teachers teachers;
    QStringList subjects;
    if (!read_plan(set, plan, plan_row) || !read_teachers(set, teachers)) return false;
    if (!read_subject_names(subjects)) {
        report_read_failure();
        return false;
    }
    const int used = std::min(static_cast<int>(subjects.size()), kMaxSubjects);
    dw_1->accepttext();
    const Buttons buttons = role == Role::Next ? Buttons::YesNoCancel : Buttons::YesNo;
    for (int row = 1; row <= dw_1->rowcount(); ++row) {
        const QString name = dw_1->getitemstring(row, kClass);
        const int p = plan_row.value(name, 0);  // a class without a plan row has no lessons
        for (int n = 1; n <= used; ++n) {
            const QString col = subject_column(n);
            if (dw_1->isnull(row, col) || !dw_1->getitemstring(row, col).trimmed().isEmpty()) continue;
            if (p == 0 || plan.isnull(p, col) || plan.getitemnumber(p, col) <= 0) continue;
            if (!teachers.anyone_teaches(subjects[n - 1])) continue;
            const int answer = messagebox(kHint, name + QStringLiteral("   ") + subjects[n - 1] +
                                                     QStringLiteral("科没有设置科任教师,该科确定不需要设置科任教师吗?"),
                                          Icon::Question, buttons, 1);
            if (answer == 1) continue;
            if (answer == 2) {
                messagebox(kHint, QStringLiteral("请继续检查!"));
                dw_1->setrow(row);
                dw_1->setcolumn(col);
            }
            return false;
        }
    }
    return true;
}

// A teacher for a subject the class has no lessons of is refused, and the cell is left empty.
int w_class_teacher::item_changed(int row, int col, const QString& data) {
    const int n = subject_of_column(dw_1->columnname(col));
    if (n == 0 || data.trimmed().isEmpty()) return DataWindow::kAccept;
    DataStore plan(griddef(QStringLiteral("dw_subject_keshishu")));
    QHash<QString, int> plan_row;
    if (!read_plan(shown_set().name, plan, plan_row)) return DataWindow::kAccept;
    const QString name = dw_1->getitemstring(row, kClass);
    const int p = plan_row.value(name, 0);
    const QString column = subject_column(n);
    if (p == 0 || plan.isnull(p, column) || plan.getitemnumber(p, column) != 0) return DataWindow::kAccept;
    messagebox(QStringLiteral("警告"), name + QStringLiteral("该门课程的课时数为零,因此不需要科任教师!"));
    dw_1->setitem(row, col, QStringLiteral(""));  // the empty text, not "no value"
    return DataWindow::kRejectRestore;
}

}  // namespace orv
