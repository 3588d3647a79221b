#include "app/w_initlize.h"

#include <QDate>
#include <QDateTime>

#include "app/current_set.h"
#include "app/entry_values.h"
#include "app/read_failure.h"
#include "app/set_list.h"
#include "schema/window_names.h"
#include "engine/working_state.h"
#include "app/save.h"
#include "core/edition.h"
#include "runtime/ui/prompter.h"
#include "runtime/text/strings.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kName = col::biao_name;
const QString kDays = col::week_count;
const QString kPeriods = col::class_count;
constexpr int kNameWidth = 30;

// A whole number in lo..hi; null and other values are not.
bool in_range(const QVariant& v, int lo, int hi) {
    if (!v.isValid() || v.isNull()) return false;
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return ok && n >= lo && n <= hi;
}

}  // namespace

QString set_problem(const QString& name, const QVariant& days, const QVariant& periods) {
    const QString trimmed = trim(name);
    if (trimmed.isEmpty()) return QStringLiteral("课程表名称不能为空!");
    if (len(trimmed) > kNameWidth) return QStringLiteral("课程表名称不能超过%1个字符!").arg(kNameWidth);
    // The same rules as every other name: no tab or line break, nothing a spreadsheet would run.
    QString checked = name;
    const QString bad = name_problem(checked, true);
    if (!bad.isEmpty()) return QStringLiteral("课程表") + bad + QStringLiteral("!");
    if (!in_range(days, 1, kMaxDays)) return QStringLiteral("安排天数必须在1至%1之间!").arg(kMaxDays);
    if (!in_range(periods, 1, kMaxPeriods)) return QStringLiteral("日最大课时数必须在1至%1之间!").arg(kMaxPeriods);
    return {};
}

w_initlize::w_initlize() : Window(WindowKind::Main) {}
w_initlize::~w_initlize() = default;

void w_initlize::on_create() {
    set_title(QStringLiteral("初始数据"));
    resize(2560, 1500);
    dw_2 = add<DataWindow>(QStringLiteral("dw_2"), griddef(QStringLiteral("dw_biaoname")));
    dw_2->set_geometry(40, 40, 2480, 1200);
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral("增加"));
    cb_3 = add<CommandButton>(QStringLiteral("cb_3"), QStringLiteral("保存"));
    cb_4 = add<CommandButton>(QStringLiteral("cb_4"), QStringLiteral("下一步"));
    cb_5 = add<CommandButton>(QStringLiteral("cb_5"), QStringLiteral("关闭"));
    int x = 480;
    for (CommandButton* b : {cb_2, cb_3, cb_4, cb_5}) {
        b->set_geometry(x, 1300, 320, 112);
        x += 420;
    }
    cb_2->on(QStringLiteral("clicked"), [this] { add_set(); });
    cb_3->on(QStringLiteral("clicked"), [this] { store_sets(); });
    cb_4->on(QStringLiteral("clicked"), [this] { next_step(); });
    cb_5->on(QStringLiteral("clicked"), [this] { close_list(); });
    // A typed name, day count or period count is refused at once when it could not be stored.
    dw_2->itemcheck = [this](int row, int col, const QString& data) {
        QString value = data;
        const QString column = dw_2->columnname(col);
        QString problem;
        if (column == kName) {
            problem = name_problem(value, true);
            if (problem.isEmpty()) problem = width_problem(value, kNameWidth);
        } else if (column == kDays) {
            problem = number_problem(value, 1, kMaxDays);
        } else if (column == kPeriods) {
            problem = number_problem(value, 1, kMaxPeriods);
        }
        if (problem.isEmpty()) return DataWindow::kAccept;
        messagebox(QStringLiteral("警告"), at_cell(row, column_title(*dw_2, col), problem) + QStringLiteral("!"), Icon::Exclamation);
        return DataWindow::kRejectRestore;
    };
    // The earlier build chooses the set on a single click, the program on a double click.
    if constexpr (kLibraryEdition)
        dw_2->clicked = [this](int row, int) { choose_set(row); };
    else
        dw_2->doubleclicked = [this](int row, int) { choose_set(row); };
}

void w_initlize::on_open() {
    center();
    dw_2->settransobject(sqlca);
    retrieve_or_report(*dw_2);
    if constexpr (kLibraryEdition) {
        // The earlier build shows the sets as read and keeps only the names of stored sets fixed.
        dw_2->setprotect(kName, Protect::UnlessNew);
        return;
    }
    // Oldest first; sets stored with the same time keep the order the table gives them.
    sort_by_creation(*dw_2);
    for (const QString& col : {kName, kDays, kPeriods}) dw_2->setprotect(col, Protect::UnlessNew);
}

void w_initlize::add_set() {
    const int row = dw_2->insertrow(0);
    if (row < 1) return;
    if constexpr (kLibraryEdition) {
        // The earlier build appends an empty row and goes to it; the button stays usable.
        dw_2->scrolltorow(row);
        return;
    }
    // The moment the set was added, to the second (as the database keeps it), so that sets added on
    // one day stand in the order they were added.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    dw_2->setitem(row, QStringLiteral("create_time"), QDateTime(now.date(), QTime(time.hour(), time.minute(), time.second())));
    dw_2->scrolltorow(row);
    dw_2->setitem(row, kName, QStringLiteral("课程表%1").arg(row));
    dw_2->setcolumn(kName);
    dw_2->set_focus();  // typing overwrites the proposed name at once
    cb_2->set_enabled(false);  // one new set per opening
}

bool w_initlize::check_new_rows() {
    for (int row = 1; row <= dw_2->rowcount(); ++row) {
        // In the library edition the days and periods of stored sets can be changed too, and a row
        // appended but left empty is not written: the rows to be written are tested.
        const RowStatus status = dw_2->getitemstatus(row);
        const bool to_store = kLibraryEdition ? status == RowStatus::NewModified || status == RowStatus::DataModified
                                              : dw_2->isrownew(row);
        if (!to_store) continue;
        const QString name = dw_2->getitemstring(row, kName);
        const QVariant days = dw_2->getitem(row, kDays), periods = dw_2->getitem(row, kPeriods);
        const QString problem = set_problem(name, days, periods);
        if (problem.isEmpty()) {
            // A set's name is the key of its rows: one name, one set.
            for (int other = 1; other <= dw_2->rowcount(); ++other) {
                if (other == row || trim(dw_2->getitemstring(other, kName)) != trim(name)) continue;
                messagebox(QStringLiteral("警告"),
                           at_cell(row, column_title(*dw_2, dw_2->column_no(kName)), repeated_name_problem(trim(name), other)),
                           Icon::Exclamation);
                dw_2->scrolltorow(row);
                dw_2->setcolumn(kName);
                return false;
            }
        }
        if (!problem.isEmpty()) {
            messagebox(QStringLiteral("警告"), QStringLiteral("第%1行:%2").arg(row).arg(problem), Icon::Exclamation);
            dw_2->scrolltorow(row);
            if (problem.startsWith(QStringLiteral("课程表"))) dw_2->setcolumn(kName);
            else if (problem.startsWith(QStringLiteral("安排天数"))) dw_2->setcolumn(kDays);
            else dw_2->setcolumn(kPeriods);
            return false;
        }
        if (name != trim(name)) dw_2->setitem(row, kName, trim(name));
    }
    return true;
}

void w_initlize::store_sets() {
    // The cell being typed in counts: it is taken over before the rows are tested and written.
    dw_2->accepttext();
    if (!check_new_rows()) return;
    save(*dw_2);
}

void w_initlize::choose_set(int row) {
    if (row < 1 || row > dw_2->rowcount()) return;
    const QString name = dw_2->getitemstring(row, kName);
    const QVariant days = dw_2->getitem(row, kDays), periods = dw_2->getitem(row, kPeriods);
    // A click in the library edition also lands on the row being filled in: a new row is tested
    // when it is stored, not when it is clicked.
    const bool test_now = !(kLibraryEdition && dw_2->isrownew(row));
    const QString problem = test_now ? set_problem(name, days, periods) : QString();
    if (!problem.isEmpty()) {
        messagebox(QStringLiteral("警告"), problem, Icon::Exclamation);
        return;
    }
    // A new row is not a set yet: it is this window's choice until "下一步" stores it, and then
    // becomes the current set under the name it was stored with.
    if (dw_2->isrownew(row)) {
        chosen_new_row_ = row;
    } else {
        // A stored row's name is the key its set's rows carry: it is taken unchanged.
        if (!choose_current_set(name)) return;
        chosen_new_row_ = 0;
    }
    dw_2->selectrow(0, false);
    dw_2->selectrow(row, true);
}

void w_initlize::next_step() {
    if (!current_set().chosen() && chosen_new_row_ == 0) {
        messagebox(QStringLiteral("提示"), kLibraryEdition ? QStringLiteral("请单击课程表所在的行!")
                                                          : QStringLiteral("请双击课程表所在的行!"));
        return;
    }
    dw_2->accepttext();
    if (!check_new_rows()) return;
    if (!save_ok(save(*dw_2))) return;  // a failed save keeps the user here
    if (chosen_new_row_ > 0) {
        if (!choose_current_set(dw_2->getitemstring(chosen_new_row_, kName))) return;
        chosen_new_row_ = 0;
    }
    // The subjects window goes on with the set chosen here, also when it is open on another one.
    if (open_window_on_set(win::w_subject_name, current_set()) == nullptr) return;
    close();
}

void w_initlize::close_list() {
    close();
    clear_current_set();
}

}  // namespace orv
