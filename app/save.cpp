#include "app/save.h"

#include "runtime/grid/datawindow.h"
#include "runtime/db/dblog.h"
#include "runtime/ui/prompter.h"
#include "runtime/db/transaction.h"

namespace orv {

namespace {

int pending(const DataStore& ds) { return ds.modifiedcount() + ds.deletedcount(); }

SaveResult fail(Transaction& tr) {
    qCWarning(lcDb).noquote() << "save failed:" << tr.sqlerrtext;
    messagebox_because(QStringLiteral("警告"), QString::fromUtf8(kSaveFailedText), save_failure_reason(tr.sqlerrtext));
    tr.rollback();
    return SaveResult::Failed;
}

}  // namespace

QString save_failure_reason(const QString& text) {
    const auto has = [&](const char* s) { return text.contains(QLatin1String(s), Qt::CaseInsensitive); };
    if (has("UNIQUE constraint failed") || has("duplicate key") || has("unique constraint") || has("not unique"))
        return QStringLiteral("名称重复:要保存的名称已经存在。");
    if (has("readonly database") || has("read-only") || has("read only"))
        return QStringLiteral("数据库是只读的,不能写入。");
    if (has("database is locked") || has("database table is locked") || has("lock timeout") ||
        has("could not obtain lock") || has("deadlock detected"))
        return QStringLiteral("数据库正被另一个程序使用,请稍后再试。");
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("数据库没有说明原因。") : t;
}

SaveResult save_all(const std::vector<DataStore*>& stores, const std::function<bool()>& also) {
    if (stores.empty()) return SaveResult::Unchanged;
    // A refused edit stays in its edit field; the update below then fails for that grid.
    for (DataStore* ds : stores) ds->accepttext();
    int changes = 0;
    for (const DataStore* ds : stores) changes += pending(*ds);
    if (changes == 0) return SaveResult::Unchanged;

    Transaction& tr = stores.front()->transobject();
    for (const DataStore* ds : stores) {
        if (&ds->transobject() != &tr) {
            tr.sqlerrtext = QStringLiteral("the stores of one save use different transaction objects");
            return fail(tr);
        }
    }
    // Marks stay until the commit has succeeded: a failed commit has stored nothing either, and the
    // next save sends the same changes again.
    for (DataStore* ds : stores)
        if (pending(*ds) > 0 && ds->update(true, false) <= 0) return fail(tr);
    if (also && !also()) return fail(tr);
    if (!tr.commit()) return fail(tr);
    for (DataStore* ds : stores) ds->resetupdate();
    return SaveResult::Saved;
}

SaveResult save_all(std::initializer_list<DataStore*> stores) {
    return save_all(std::vector<DataStore*>(stores));
}

SaveResult save(DataWindow& dw_using) { return save_all({&dw_using}); }

SaveResult save(DataWindow& dw_using, const std::function<bool()>& also) { return save_all({&dw_using}, also); }

#ifndef ORVANE_LIBRARY_EDITION
SaveResult save_datastore(DataStore& ds_using) { return save_all({&ds_using}); }
#endif

}  // namespace orv
