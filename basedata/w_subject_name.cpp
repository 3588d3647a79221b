/*
 * Edits the one subject list and keeps the class tables in step with it. A subject's number is its
 * row position, so inserting or deleting renumbers the rows that follow. On saving, write()
 * compares the stored numbers with the present positions and hands the result to
 * move_subject_columns(), which shifts the matching columns before renamed subjects are carried
 * over. Several steps differ under kLibraryEdition, which is settled at compile time.
 */
#include "basedata/w_subject_name.h"

#include <set>

#include "app/current_set.h"
#include "app/read_failure.h"
#include "app/renames.h"
#include "schema/window_names.h"
#include "engine/working_state.h"
#include "runtime/ui/prompter.h"
#include "runtime/db/transaction.h"
#include "schema/columns.h"

namespace orv {

namespace {

const QString kName = col::subject_name;
const QString kNo = col::subject_no;

constexpr Prompt kChooseSet{"友情提示", "请选择课程表!"};
constexpr Prompt kChooseSetName{"友情提示", "请选择课程表名称!"};
constexpr Prompt kStepNoSet{"提示", "请选择课程表"};

constexpr int kButtonX = 1680, kButtonW = 480, kButtonH = 112;

// The row limit keeps every position within the numbered subject columns. The limit message spells
// out 50 as plain text, so changing kMaxSubjects does not change the wording.
const EntryLayout kLayout{
    .window = win::w_subject_name,
    .title = "课程管理",
    .width = 2300,
    .height = 1900,
    .griddef = "dw_subject_name",
    .set_column = QString(),
    .order_column = kNo,
    .previous_window = win::w_initlize,
    .next_window = win::w_class,
    .picker_order = SetOrder::AsRead,
    .copy_previous_set = false,
    // The earlier build's switch only makes the set current.
    .reload_on_switch = !kLibraryEdition,
    .no_set = kStepNoSet,
    .row_limit = kMaxSubjects,
    .limit_text = "课程数目不能超过50门!",
    .trim_columns = {kName},
    .required_columns = {kName},
    .items =
        {
            {.name = "st_1", .kind = Kind::Label, .text = " 选择课程表", .x = 60, .y = 56, .width = 400, .height = 80, .enabled = false},
            {.name = "ddlb_1", .kind = Kind::Picker, .x = 470, .y = 40, .width = 1000, .height = 100},
            {.name = "dw_1", .kind = Kind::Grid, .x = 60, .y = 180, .width = 1500, .height = 1640},
            {.name = "cb_2", .kind = Kind::Button, .text = "增加", .role = Role::Add, .x = kButtonX, .y = 180, .width = kButtonW, .height = kButtonH, .no_set = kChooseSet},
            {.name = "cb_3", .kind = Kind::Button, .text = "删除", .role = Role::Delete, .x = kButtonX, .y = 330, .width = kButtonW, .height = kButtonH, .no_set = kChooseSet},
            {.name = "cb_4", .kind = Kind::Button, .text = "插入", .role = Role::Insert, .x = kButtonX, .y = 480, .width = kButtonW, .height = kButtonH, .no_set = kChooseSetName},
            {.name = "cb_5", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = kButtonX, .y = 630, .width = kButtonW, .height = kButtonH},
            {.name = "cb_6", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = kButtonX, .y = 880, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_7", .kind = Kind::Button, .text = "下一步", .role = Role::Next, .x = kButtonX, .y = 1030, .width = kButtonW, .height = kButtonH, .no_set = kStepNoSet},
            {.name = "cb_8", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = kButtonX, .y = 1280, .width = kButtonW, .height = kButtonH},
        },
};

// Column numbers start at 1 like the subject numbers, so subject 7 uses subject_7.
QString subject_column(int n) { return QStringLiteral("subject_%1").arg(n); }

}  // namespace

w_subject_name::w_subject_name() : DataEntryWindow(kLayout) {}

void w_subject_name::load() {
    // The list belongs to no set: all of it, in number order.
    const int n = dw_1->retrieve();
    dw_1->setsort(kNo + QStringLiteral(" a"));
    dw_1->sort();
    if (n < 0) {
        report_read_failure();
        return;
    }
    // Only a result of exactly 0 gets the blank row; a failed read is negative and has already
    // returned, so it is not mistaken for an empty list.
    if (n == 0) dw_1->scrolltorow(dw_1->insertrow(0));  // a first row to type into
}

// The earlier build shows the list whether or not a set is chosen.
void w_subject_name::open_without_set() {
    if constexpr (kLibraryEdition) load();
}

void w_subject_name::add_row() {
    if (!room_for(1)) return;
    const int n = dw_1->insertrow(0);
    if (n < 1) return;
    // The row is appended, so its row number is also its subject number: after 12 subjects the new
    // one is row 13, number 13, named 课程13 by default.
    dw_1->setitem(n, kNo, n);
    if constexpr (kLibraryEdition) return;  // the earlier build numbers the new row only
    dw_1->setitem(n, kName, QStringLiteral("课程%1").arg(n));
    dw_1->selectrow(n, true);
    dw_1->setcolumn(kName);
}

void w_subject_name::insert_row() {
    const int row = dw_1->getrow();
    if (row < 1 || !room_for(1)) return;
    dw_1->insertrow(row);
    // Inserting at row 3 of 5 pushes the old rows 3, 4 and 5 down to 4, 5 and 6, so their numbers
    // must follow.
    renumber(*dw_1, kNo);
}

void w_subject_name::delete_row() {
    const int row = dw_1->getrow();
    if (row < 1) return;
    // The deleted row moves to the delete buffer, where write() still finds its stored number and
    // can have its column cleared or reused.
    dw_1->deleterow(row);
    renumber(*dw_1, kNo);
}

bool w_subject_name::ready_for(Role step) {
    // Only the step forward needs a subject; every other step passes even with an empty list.
    if (step != Role::Next || dw_1->rowcount() >= 1) return true;
    messagebox(QStringLiteral("友情提示"), QStringLiteral("请输入课程!"));
    return false;
}

SaveResult w_subject_name::write() {
    // Numbers as stored before this save, by the number each subject has now.
    std::vector<int> moved_from(kMaxSubjects + 1, 0);
    // Deleting subject 2 of 3 gives moved_from[2] = 3 and moved_from[3] = 0, with former holding
    // 1, 3 and 2. These are gathered before save() because they depend on the values as last
    // stored.
    std::vector<int> former;
    for (int row = 1; row <= dw_1->rowcount(); ++row) {
        // A new row has no stored number, so its entry stays 0 and marks a subject without earlier
        // data.
        if (dw_1->isrownew(row) || dw_1->isnull(row, kNo, Buffer::Primary, true)) continue;
        const int old = static_cast<int>(dw_1->getitemnumber(row, kNo, Buffer::Primary, true));
        former.push_back(old);
        if (row <= kMaxSubjects) moved_from[static_cast<size_t>(row)] = old;
    }
    for (int row = 1; row <= dw_1->deletedcount(); ++row)
        if (!dw_1->isnull(row, kNo, Buffer::Delete, true))
            former.push_back(static_cast<int>(dw_1->getitemnumber(row, kNo, Buffer::Delete, true)));
    // The columns move first, and renames are not attempted if that fails; the false result goes
    // back to save().
    return save(*dw_1, [&] { return move_subject_columns(moved_from, former) && carry_renames(NameList::Subjects, *dw_1); });
}

bool move_subject_columns(const std::vector<int>& moved_from, const std::vector<int>& former) {
    const std::set<int> used(former.begin(), former.end());
    QStringList sets;
    for (int n = 1; n <= kMaxSubjects; ++n) {
        // Numbers beyond the end of the vector count as 0, meaning that no former subject has
        // moved there.
        const int from = n < static_cast<int>(moved_from.size()) ? moved_from[static_cast<size_t>(n)] : 0;
        if (from == n) continue;
        // In the example of deleting 2 out of 3, this yields subject_2 = subject_3, and then
        // subject_3 = NULL because 3 was in use but has no subject now. A number that was never
        // used is left out, as it has nothing to clear.
        if (from >= 1 && from <= kMaxSubjects) sets << subject_column(n) + QStringLiteral(" = ") + subject_column(from);
        else if (used.count(n) || from != 0) sets << subject_column(n) + QStringLiteral(" = NULL");
    }
    // An UPDATE with an empty SET list would be invalid SQL, so unchanged numbering ends here as a
    // success.
    if (sets.isEmpty()) return true;
    // Every right-hand side reads the row as it was before the statement, so the columns move at once.
    for (const char* table : {"class_subject", "class_teacher", "class_classroom"}) {
        // There is no WHERE clause, because the list is shared and the rows of every set must move
        // together.
        const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(QString::fromLatin1(table), sets.join(QStringLiteral(", ")));
        // A failure leaves earlier tables already updated within the open transaction, so the
        // caller must not commit after false.
        if (!sqlca.execute(sql, {})) return false;
    }
    return true;
}

}  // namespace orv
