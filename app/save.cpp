#include "app/save.h"

#include "runtime/datawindow.h"
#include "runtime/prompter.h"
#include "runtime/transaction.h"

namespace orv {

namespace {

SaveResult write_and_commit(DataStore& ds, const std::function<bool()>& also = {}) {
    if (ds.modifiedcount() + ds.deletedcount() == 0) return SaveResult::Unchanged;
    Transaction& tr = ds.transobject();
    // A commit that fails has not stored anything either: it is reported like a failed write, and
    // the rows keep their marks so that the next save sends the same changes again.
    if (ds.update(true, false) > 0 && (!also || also()) && tr.commit()) {
        ds.resetupdate();
        return SaveResult::Saved;
    }
    messagebox(QStringLiteral("警告"), QString::fromUtf8(kSaveFailedText));
    tr.rollback();
    return SaveResult::Failed;
}

}  // namespace

SaveResult save(DataWindow& dw_using) {
    dw_using.accepttext();  // a refused edit stays in the edit field; the stored rows are written
    return write_and_commit(dw_using);
}

SaveResult save(DataWindow& dw_using, const std::function<bool()>& also) {
    dw_using.accepttext();
    return write_and_commit(dw_using, also);
}

SaveResult save_datastore(DataStore& ds_using) {
    return write_and_commit(ds_using);
}

}  // namespace orv
