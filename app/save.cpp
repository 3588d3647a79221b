#include "app/save.h"

#include "app/failure_reason.h"

#include "runtime/grid/datawindow.h"
#include "runtime/db/dblog.h"
#include "runtime/ui/prompter.h"
#include "runtime/db/transaction.h"

namespace orv {

namespace {

int pending(const DataStore& ds) { return ds.modifiedcount() + ds.deletedcount(); }

// Reports a failed save: its work is rolled back first (nothing stays locked while the user reads
// the message, and the reason may need to read the catalog), then the message says why. `failed`
// is the store whose update failed, if one did.
SaveResult fail(Transaction& tr, const DataStore* failed) {
    const QString text = tr.sqlerrtext;
    const DbFailure why = tr.failure();  // before the roll-back, which may fail for a reason of its own
    qCWarning(lcDb).noquote() << "save failed:" << text;
    tr.rollback();
    const std::optional<DataStore::StaleRow> stale = failed ? failed->stale_row() : std::nullopt;
    const QString reason = stale ? stale_reason(*stale) : failure_reason(tr, text, why);
    messagebox_because(QStringLiteral("警告"), QString::fromUtf8(kSaveFailedText), reason);
    return SaveResult::Failed;
}

}  // namespace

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
            // The save failed for the first cause; the connect's own text is in the log.
            tr.record_failure(why, first);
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
            return fail(tr, nullptr);
        }
    }
    // Marks stay until the commit has succeeded: a failed commit has stored nothing either, and the
    // next save (or the second try) sends the same changes again.
    const DataStore* failed = nullptr;
    const auto attempt = [&] {
        failed = nullptr;
        for (DataStore* ds : stores) {
            if (pending(*ds) > 0 && ds->update(true, false) <= 0) {
                failed = ds;
                return false;
            }
        }
        if (also && !also()) return false;
        return tr.commit();
    };
    if (!save_transaction(tr, attempt)) return fail(tr, failed);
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
