#include "app/save.h"

#include "runtime/datawindow.h"
#include "runtime/dblog.h"
#include "runtime/prompter.h"
#include "runtime/transaction.h"

namespace orv {

namespace {

int pending(const DataStore& ds) { return ds.modifiedcount() + ds.deletedcount(); }

SaveResult fail(Transaction& tr) {
    qCWarning(lcDb).noquote() << "save failed:" << tr.sqlerrtext;
    messagebox(QStringLiteral("警告"), QString::fromUtf8(kSaveFailedText));
    tr.rollback();
    return SaveResult::Failed;
}

}  // namespace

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

SaveResult save_datastore(DataStore& ds_using) { return save_all({&ds_using}); }

}  // namespace orv
