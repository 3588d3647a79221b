#include "app/w_delete.h"

#include <vector>

#include "app/failure_reason.h"
#include "app/read_failure.h"
#include "app/save.h"
#include "runtime/grid/datastore.h"
#include "core/edition.h"
#include "runtime/ui/prompter.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

const SetTable kSetTables[12] = {
    {"dw_subject_class", col::term_name}, {"dw_teacher", col::term_name},          {"dw_class", col::term},
    {"dw_class_teacher", col::term_name}, {"dw_class_classes", col::term_name},    {"dw_class_classroom", col::term_name},
    {"dw_subject_keshishu", col::term_name}, {"dw_kechengbiao", col::term_name},   {"dw_prior_kechengbiao", col::term_name},
    {"dw_teacher_subject", col::term_name},  {"dis_teacher", col::term_name},      {"dis_classroom", col::term_name},
};

namespace {

// Deletes, in the transaction under way, the rows of the set that each table (grid definition and
// set column) still holds: rows that another copy added to the set after they were collected. It
// runs after the set's own row was deleted in that transaction, which holds that row: a row added
// meanwhile was either stored before (and is found here) or waits for the deletion and then finds
// the set gone (DataStore::update), so no row is left without its set.
bool delete_rows_added_meanwhile(const QString& set, const std::vector<std::pair<const char*, const char*>>& tables) {
    for (const auto& [def, column] : tables) {
        DataStore ds(griddef(QString::fromLatin1(def)));
        ds.settransobject(sqlca);
        if (ds.retrieve(eq(QString::fromLatin1(column), set)) < 0) return false;
        for (int row = ds.rowcount(); row >= 1; --row) ds.deleterow(row);
        if (ds.deletedcount() > 0 && ds.update() <= 0) return false;
    }
    return true;
}

}  // namespace

w_delete::w_delete() : Window(WindowKind::Main) {}
w_delete::~w_delete() = default;

void w_delete::on_create() {
    set_title(QStringLiteral("数据处理"));
    resize(2560, 1560);
    gb_1 = add<GroupBox>(QStringLiteral("gb_1"), QStringLiteral("用鼠标双击需删除的课程表"));
    gb_1->set_geometry(40, 20, 2480, 1260);
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_biaoname")));
    dw_1->set_geometry(80, 100, 2400, 1140);
    if constexpr (kLibraryEdition) {
        // The grid only reads the sets; the list box shows their names.
        dw_1->set_visible(false);
        lb_1 = add<ListBox>(QStringLiteral("lb_1"));
        lb_1->set_geometry(80, 100, 2400, 1140);
    }
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral("确定"));
    cb_2->set_geometry(840, 1340, 320, 112);
    cb_3 = add<CommandButton>(QStringLiteral("cb_3"), QStringLiteral("关闭"));
    cb_3->set_geometry(1400, 1340, 320, 112);
    if constexpr (kLibraryEdition)
        cb_2->on(QStringLiteral("clicked"), [this] { delete_selected(); });
    else
        cb_2->on(QStringLiteral("clicked"), [this] { delete_set(); });
    cb_3->on(QStringLiteral("clicked"), [this] { close(); });
    dw_1->doubleclicked = [this](int row, int) { choose(row); };
    dw_1->clicked = [this](int row, int) {
        if (row >= 1) dw_1->selectrow(row, false);
    };
}

void w_delete::on_open() {
    center();
    for (const char* name : {col::biao_name, col::week_count, col::class_count}) dw_1->setprotect(name, Protect::Yes);
    dw_1->settransobject(sqlca);
    show_sets(true);
}

void w_delete::on_activate() { show_sets(false); }

bool w_delete::show_sets(bool report) {
    if (report ? !retrieve_or_report(*dw_1) : dw_1->retrieve() < 0) return false;
    dw_1->selectrow(0, false);
    selected_row = biao.isEmpty() ? 0 : dw_1->find(eq(col::biao_name, biao), 1, dw_1->rowcount());
    if (selected_row > 0) dw_1->selectrow(selected_row, true);
    else biao.clear();
    if constexpr (kLibraryEdition) {
        const QString selected = lb_1->selected_index() > 0 ? lb_1->text() : QString();
        lb_1->reset();
        for (int row = 1; row <= dw_1->rowcount(); ++row) lb_1->add_item(dw_1->getitemstring(row, col::biao_name));
        if (!selected.isEmpty()) lb_1->select_item(lb_1->find_item(selected));
    }
    return true;
}

void w_delete::choose(int row) {
    if (row < 1 || row > dw_1->rowcount()) return;
    dw_1->selectrow(0, false);
    dw_1->selectrow(row, true);
    biao = dw_1->getitemstring(row, col::biao_name);
    selected_row = row;
}

void w_delete::delete_set() {
    if (biao.isEmpty()) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请双击你想删除的课程表所在的行!"));
        dw_1->set_focus();
        return;
    }
    const int answer = ask_before_destroying(
        QStringLiteral("提示"), QStringLiteral("你确实想删除") + biao + QStringLiteral("的所有资料吗？"), Buttons::YesNoCancel);
    if (answer != 1) return;

    if (write_deletion()) {
        biao.clear();
        selected_row = 0;
        return;
    }
    // Nothing was deleted: show the list as the database holds it, the chosen set still chosen.
    show_sets(true);
}

bool w_delete::write_deletion() {
    const auto refuse = [] {
        const QString text = sqlca.sqlerrtext;
        sqlca.rollback();
        messagebox_because(QStringLiteral("警告"), QString::fromUtf8(kSaveFailedText), failure_reason(sqlca, text));
        return false;
    };
    // Collect the set's rows of every per-set table, compared with the name as a value.
    std::vector<std::unique_ptr<DataStore>> stores;
    for (const SetTable& t : kSetTables) {
        auto ds = std::make_unique<DataStore>(griddef(QString::fromLatin1(t.griddef)));
        ds->settransobject(sqlca);
        if (ds->retrieve(eq(QString::fromLatin1(t.set_column), biao)) < 0) {
            sqlca.rollback();
            report_read_failure();
            return false;
        }
        for (int row = ds->rowcount(); row >= 1; --row) ds->deleterow(row);
        stores.push_back(std::move(ds));
    }
    // The list may have been re-read since the choice: delete the row that holds the name.
    const int row = dw_1->find(eq(col::biao_name, biao), 1, dw_1->rowcount());
    if (row < 1 || dw_1->deleterow(row) != 1) return refuse();
    // The set's row and all its rows go in one transaction, or nothing does.
    std::vector<DataStore*> all{dw_1};
    for (auto& ds : stores) all.push_back(ds.get());
    std::vector<std::pair<const char*, const char*>> tables;
    for (const SetTable& t : kSetTables) tables.emplace_back(t.griddef, t.set_column);
    return save_all(all, [&] { return delete_rows_added_meanwhile(biao, tables); }) == SaveResult::Saved;
}

void w_delete::delete_selected() {
    const long index = lb_1->selected_index();
    if (index < 1) {
        messagebox(QStringLiteral("提示"), QStringLiteral("请选择你想删除的课程表!"));
        return;
    }
    const QString name = lb_1->text();
    if (ask_before_destroying(QStringLiteral("提示"), QStringLiteral("你确实想删除") + name, Buttons::YesNoCancel) != 1) return;
    // The set's row of biao_name, its special-room timetable and its rows of every per-set table
    // that has a set column, compared with the name as a value. The fixed lessons of this edition
    // belong to no set and stay.
    std::vector<std::pair<const char*, const char*>> tables = {{"dw_biaoname", col::biao_name},
                                                               {"dw_classroom_subject", col::term_name}};
    for (const SetTable& t : kSetTables)
        if (QLatin1String(t.griddef) != QLatin1String("dw_prior_kechengbiao")) tables.emplace_back(t.griddef, t.set_column);
    std::vector<std::unique_ptr<DataStore>> stores;
    bool ok = true;
    for (const auto& [def, column] : tables) {
        auto ds = std::make_unique<DataStore>(griddef(QString::fromLatin1(def)));
        ds->settransobject(sqlca);
        if (ds->retrieve(eq(QString::fromLatin1(column), name)) < 0) {
            ok = false;
            break;
        }
        for (int row = ds->rowcount(); row >= 1; --row) ds->deleterow(row);
        stores.push_back(std::move(ds));
    }
    // All of it in one transaction: every update (the set's row first), then one commit; any
    // failure rolls all back.
    const auto attempt = [&] {
        for (auto& ds : stores)
            if (ds->deletedcount() > 0 && ds->update(true, false) <= 0) return false;
        return delete_rows_added_meanwhile(name, tables) && sqlca.commit();
    };
    if (ok && !save_transaction(sqlca, attempt)) ok = false;
    if (!ok) {
        sqlca.rollback();
        messagebox(QStringLiteral("提示"), QStringLiteral("请重新启动程序试几次!"));
        return;
    }
    for (auto& ds : stores) ds->resetupdate();
    messagebox(QStringLiteral("提示"), QStringLiteral("数据成功删除!"));
    // By its name: the list may have been read again meanwhile (the window came to the front).
    if (const long item = lb_1->find_item(name); item > 0) lb_1->delete_item(item);
    const int row = dw_1->find(eq(col::biao_name, name), 1, dw_1->rowcount());
    if (row > 0 && dw_1->deleterow(row) == 1) dw_1->resetupdate();  // the list is read only
}

}  // namespace orv
