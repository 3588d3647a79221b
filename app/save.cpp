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
    switch (classify_failure(text)) {
    case DbFailure::Duplicate: return QStringLiteral("名称重复:要保存的名称已经存在。");
    case DbFailure::ReadOnly: return QStringLiteral("数据库是只读的,不能写入。");
    case DbFailure::Locked: return QStringLiteral("数据库正被另一个程序使用,请稍后再试。");
    case DbFailure::DiskFull: return QStringLiteral("磁盘已满,数据库无法写入。");
    case DbFailure::ConnectionLost: return QStringLiteral("与数据库的连接已断开,也无法重新连接,请稍后再试。");
    case DbFailure::MissingValue: return QStringLiteral("有必须填写的内容是空的。");
    case DbFailure::Constraint: return QStringLiteral("要保存的数据不符合数据表的规定。");
    case DbFailure::Conflict: return QStringLiteral("另一个用户同时保存了这些数据,请稍后再试。");
    case DbFailure::None:
    case DbFailure::Other: break;
    }
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("数据库没有说明原因。") : QStringLiteral("数据库报告:") + t;
}

bool save_transaction(Transaction& tr, const std::function<bool()>& attempt) {
    if (attempt()) return true;
    // One more try of the whole transaction when the cause can have passed: a connection that was
    // lost (the server restarted), a database opened for reading only (its file may be writable
    // now), or another connection's save of the same rows at the same time (it has committed by
    // now; a name that is really stored twice fails again).
    const DbFailure why = tr.failure();
    if (why != DbFailure::ConnectionLost && why != DbFailure::ReadOnly && why != DbFailure::Conflict &&
        why != DbFailure::Duplicate)
        return false;
    const QString first = tr.sqlerrtext;
    qCWarning(lcDb).noquote() << "the save failed, trying once more:" << first;
    tr.rollback();
    // A connection dropped on purpose (or never made) stays so.
    if (why == DbFailure::ConnectionLost && tr.dropped()) return false;
    if (why == DbFailure::ConnectionLost || why == DbFailure::ReadOnly) {
        if (!tr.reconnect()) {
            tr.sqlerrtext = first;
            return false;
        }
    }
    return attempt();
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
    // next save (or the second try) sends the same changes again.
    const auto attempt = [&] {
        for (DataStore* ds : stores)
            if (pending(*ds) > 0 && ds->update(true, false) <= 0) return false;
        if (also && !also()) return false;
        return tr.commit();
    };
    if (!save_transaction(tr, attempt)) return fail(tr);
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
