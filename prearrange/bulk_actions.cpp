// The bulk tools of the pre-arrangement window: a subject fixed in one period for all classes or a
// grade ("全校(年级)统一安排", and the hidden special-arrangement page), a lab course spread over a
// grade's classes across a range of periods ("实验课(按年级)安排", and the hidden lab-course page),
// and a range of periods forbidden for every teacher of a subject ("科组教师统一安排").
//
// Each reads its choices by the exact item chosen, checks them in the order of the page, asks
// before it changes anything and writes the grid cells directly. The bookings of the window's own
// working state are then taken again from the fixed-lesson grid, so that they always describe the
// lessons the grid holds.
#include <algorithm>

#include "app/save.h"
#include "entrykit/set_rows.h"
#include "engine/engine.h"
#include "prearrange/w_prior_step.h"
#include "core/edition.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"
#include "schema/griddefs.h"
#include "timetable/set_load.h"

namespace orv {

namespace {

const QString kHint = QStringLiteral("提示");
const QString kClassName = col::class_name;
const QString kGradeName = col::grade_name;
const QString kTermName = col::term_name;
const QString kForbidden = QStringLiteral("禁止");

// A list's choice: the position of the item whose whole text is the list's text, -1 when none is.
int position(const DropDownListBox& list) {
    const QString text = list.text();
    if (text.isEmpty()) return -1;
    const long selected = list.selected_index();
    if (selected > 0 && list.item_text(selected) == text) return static_cast<int>(selected);
    const long found = list.find_item(text);
    return found > 0 ? static_cast<int>(found) : -1;
}

// The number an edit mask holds; -1 when it holds none.
int number(const EditMask& mask) {
    bool ok = false;
    const int n = mask.text().trimmed().toInt(&ok);
    return ok ? n : -1;
}

// A check: when `failed`, the message under "提示" and the focus on the control.
bool refuse(bool failed, const char* text, Control* focus) {
    if (!failed) return false;
    messagebox(kHint, QString::fromUtf8(text));
    if (focus) focus->set_focus();
    return true;
}

std::unique_ptr<DataStore> set_rows(const char* def, const QString& column, const QString& set) {
    auto ds = std::make_unique<DataStore>(griddef(QString::fromLatin1(def)), sqlca);
    load_set_rows(*ds, column, set);
    return ds;
}

}  // namespace

int w_prior_step::grid_row_of(const QString& class_name) const {
    return class_name.isEmpty() ? 0 : dw_3->find(eq(kClassName, class_name), 1, dw_3->rowcount());
}

// ---- a subject fixed for all classes or a grade

void w_prior_step::fix_for_classes(const QString& object_list, const QString& day_list, const QString& period_list,
                                   const QString& subject_list, bool saving) {
    DropDownListBox* object = list(object_list);
    DropDownListBox* day = list(day_list);
    DropDownListBox* period = list(period_list);
    DropDownListBox* subject = list(subject_list);
    const WorkingState& w = *state_;
    UseWorkingState use(*state_);
    if (refuse(!shown_.chosen(), "请选择课程表!", ddlb_1)) return;
    if (refuse(object->text().isEmpty(), "请设置对象!", object)) return;
    if (refuse(day->text().isEmpty(), "请设置时间!", day)) return;
    if (refuse(period->text().isEmpty(), "请设置课时!", period)) return;
    if (refuse(subject->text().isEmpty(), "请设置课程!", subject)) return;
    const int object_no = position(*object), week_no = position(*day), keshi_no = position(*period);
    const QString course = subject->text().trimmed();
    if (refuse(object_no <= 0, "你输入的对象有错误!", object)) return;
    if (refuse(week_no <= 0, "你输入的时间有错误!", day)) return;
    if (refuse(keshi_no <= 0 || keshi_no > w.class_count, "你输入的课时有错误!", period)) return;
    if (refuse(position(*subject) <= 0 || subject_number(course) == 0, "你输入的课程有错误!", subject)) return;

    const auto ds_class = set_rows("dw_class", col::term, shown_.name);
    const int grades = static_cast<int>(grade_entries(*ds_class).size());
    const QString question = QStringLiteral("你是否是要将") + object->text() + day->text() + period->text() +
                             QStringLiteral("的课程定为") + subject->text();
    if (messagebox(kHint, question, Icon::Question, Buttons::YesNoCancel, 1) == 1) {
        // The classes: all of them, or those of the grade chosen (whichever of its entries).
        const QString grade = object->text().trimmed();
        std::vector<QString> classes;
        for (int r = 1; r <= ds_class->rowcount(); ++r) {
            const bool in_grade = !ds_class->isnull(r, kGradeName) && ds_class->getitemstring(r, kGradeName) == grade;
            if (object_no == 1 || (object_no <= grades + 1 && in_grade)) classes.push_back(ds_class->getitemstring(r, kClassName));
        }
        // "全周" (the item after the last day) is every school day of the set.
        const int first = week_no <= w.week_count ? week_no : 1;
        const int last = week_no <= w.week_count ? week_no : w.week_count;
        for (const QString& name : classes) {
            const int row = grid_row_of(name);
            if (row <= 0) continue;
            for (int d = first; d <= last; ++d) dw_3->setitem(row, week_cell(d, keshi_no, w.class_count) + 1, course);
        }
        book_fixed_lessons();
    }
    if (saving) save_ok(save(*dw_3));
}

// ---- a lab course spread over a grade

void w_prior_step::spread_lab_course(const LabLists& l, bool marks_cleared_first, bool free_in_timetable) {
    DropDownListBox* grade_list = list(l.grade);
    DropDownListBox* day = list(l.day);
    DropDownListBox* from = list(l.first);
    DropDownListBox* to = list(l.last);
    DropDownListBox* course_list = list(l.course);
    EditMask* limit = mask(l.limit);
    WorkingState& w = *state_;
    UseWorkingState use(*state_);
    if (refuse(grade_list->text().isEmpty(), "请设置对象!", grade_list)) return;
    if (refuse(day->text().isEmpty(), "请设置时间!", day)) return;
    if (refuse(from->text().isEmpty(), "请设置课时!", from)) return;
    if (refuse(course_list->text().isEmpty(), "请设置课程!", course_list)) return;
    if (refuse(limit->text().isEmpty(), "请设置最大班级数目", limit)) return;
    const int max_class = number(*limit);
    if (refuse(max_class < 1, "最多安排班级数目必须在1至100之间!", limit)) return;
    const int d = position(*day), a = position(*from), b = position(*to);
    if (refuse(b > 0 && b <= a, "在这里输入的课时必须上一个你选择的课时后面!", to)) return;

    const QString grade = grade_list->text().trimmed();
    const QString course = course_list->text().trimmed();
    const int s = subject_number(course);
    const auto ds_class = set_rows("dw_class", col::term, shown_.name);
    const auto in_grade = [&](int r) {
        return !ds_class->isnull(r, kGradeName) && ds_class->getitemstring(r, kGradeName) == grade;
    };
    int n = 0;
    for (int r = 1; r <= ds_class->rowcount(); ++r) n += in_grade(r) ? 1 : 0;
    if (marks_cleared_first) labour_class.fill(0);
    const QString question = QStringLiteral("你确实要将") + grade + day->text().trimmed() + QStringLiteral("从") +
                             from->text().trimmed() + QStringLiteral("到") + to->text().trimmed() +
                             QStringLiteral("安排为") + course + (free_in_timetable ? QStringLiteral("实验课吗?") : QStringLiteral("吗?"));
    if (messagebox(kHint, question, Icon::Question, Buttons::OKCancel, 1) != 1) return;
    if (!free_in_timetable && a >= 1 && b >= a && n > max_class * (b - a + 1) &&
        messagebox(kHint, QStringLiteral("在你安排的课时之内不能安排完该年级全级的实验课,你确定继续安排吗?"), Icon::Question,
                   Buttons::OKCancel, 1) != 1)
        return;
    // Only cells of the set's week, and a subject of the list, can take the course.
    if (d < 1 || d > w.week_count || a < 1 || s < 1 || s > w.subject_count) return;
    const int last = std::min(b, w.class_count);
    int total = 0;
    for (int p = a; p <= last && total < n; ++p) {
        int placed = 0;
        for (int r = 1; r <= ds_class->rowcount() && placed < max_class && total < n; ++r) {
            if (!in_grade(r)) continue;
            const QString name = ds_class->getitemstring(r, kClassName);
            const int c = static_cast<int>(class_names_.indexOf(name)) + 1;
            const int row = grid_row_of(name);
            if (c < 1 || c > kMaxClasses || row <= 0 || labour_class(c, s) != 0) continue;
            const int k = week_cell(d, p, w.class_count);
            if (free_in_timetable) {
                // Free: nothing in the class's cell, and the class's teacher not busy then.
                const int t = w.data_class(c, s).th_no;
                if (w.class_(d, p, c) != kFree || (t >= 1 && t <= w.teach_count && w.th_using(t, d, p))) continue;
            } else if (!dw_3->getitemstring(row, k + 1).trimmed().isEmpty()) {
                continue;  // a cell that holds nothing (null, empty or blanks: a lesson taken out) is free
            }
            ++labour_class(c, s);
            dw_3->setitem(row, k + 1, course);
            book_fixed_lessons();
            ++placed;
            ++total;
        }
    }
}

// ---- a subject's teachers blocked

void w_prior_step::block_subject_teachers() {
    DropDownListBox* subject = list(QStringLiteral("ddlb_21"));
    DropDownListBox* day = list(QStringLiteral("ddlb_22"));
    DropDownListBox* from = list(QStringLiteral("ddlb_23"));
    DropDownListBox* to = list(QStringLiteral("ddlb_24"));
    const WorkingState& w = *state_;
    if (refuse(subject->text().isEmpty(), "请选择科组任教科目!", subject)) return;
    if (refuse(day->text().isEmpty(), "请选择设置星期!", day)) return;
    if (refuse(from->text().isEmpty(), "请设置起始时间!", from)) return;
    if (refuse(to->text().isEmpty(), "请设置终止课时!", to)) return;
    const int week_no = position(*day), class_start = position(*from), class_end = position(*to);
    if (refuse(class_end <= class_start, "终止课时须大于起始课时", to)) return;
    const QString name = subject->text().trimmed();

    const auto ds_teacher = set_rows(kTeacherGrid, kTermName, shown_.name);
    const QString question = QStringLiteral("你确实要将") + name + QStringLiteral("的任课教师在") + day->text().trimmed() +
                             QStringLiteral("从") + from->text().trimmed() + QStringLiteral("到") + to->text().trimmed() +
                             QStringLiteral("统一禁止安排任何课程?");
    if (messagebox(kHint, question, Icon::Question, Buttons::OKCancel, 1) != 1) return;
    if (week_no < 1 || week_no > w.week_count || class_start < 1 || class_end > w.class_count) return;
    // The earlier build's teachers have three subjects.
    const QStringList columns = kLibraryEdition
                                    ? QStringList{QStringLiteral("first_subject"), QStringLiteral("second_subject"),
                                                  QStringLiteral("third_subject")}
                                    : QStringList{QStringLiteral("first_subject"), QStringLiteral("second_subject"),
                                                  QStringLiteral("third_subject"), QStringLiteral("forth_subject"),
                                                  QStringLiteral("fifth_subject"), QStringLiteral("sixth_subject")};
    for (int t = 1; t <= ds_teacher->rowcount(); ++t) {
        bool teaches = false;
        for (const QString& col : columns)
            teaches = teaches || (!ds_teacher->isnull(t, col) && ds_teacher->getitemstring(t, col) == name);
        if (!teaches) continue;
        // The teacher's row, found by name.
        const QString teacher = ds_teacher->getitemstring(t, col::th_name);
        const int row = teacher.isEmpty() ? 0 : dw_1->find(eq(col::th_name, teacher), 1, dw_1->rowcount());
        if (row <= 0) continue;
        for (int p = class_start; p <= class_end; ++p)
            dw_1->setitem(row, week_cell(week_no, p, w.class_count) + 1, kForbidden);
    }
}

}  // namespace orv
