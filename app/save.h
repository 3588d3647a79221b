// The save helpers that every grid window uses: write the pending changes of one or several grids
// and data stores as ONE committed transaction on their transaction object, or report the failure
// ("发生错误,造成数据无法储存" under "警告", with its reason in the user's words), roll back and keep
// every row and mark as it was, so that the next save sends the same changes again. The database's
// own error text goes to the database log. They tell the caller what happened, so that a step,
// close or switch that saves first goes on only when the save stored its rows or there was nothing
// to store. A row that another user changed or deleted since it was read stops the save, named in
// the reason (see DataStore::update).
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace orv {

class DataStore;
class DataWindow;
class Transaction;

enum class SaveResult {
    Unchanged,  // nothing was changed or deleted: no database traffic, no commit
    Saved,      // written and committed
    Failed,     // a write or the commit failed: message shown, rolled back, rows kept as they were
};

// True when the caller may go on: the rows were stored or nothing needed storing.
inline bool save_ok(SaveResult r) { return r != SaveResult::Failed; }

// Accepts the pending edit of every grid among `stores` (whatever the result), then, when any of
// them holds changed, filled-in or deleted rows, writes them all in the order given and commits
// once. The stores must share one transaction object. The marks of every store are cleared only
// after the commit succeeded; on any failure nothing of any store is stored.
// `also`, when given, makes more writes in the same transaction after the stores' rows (statements
// that must change together with them) and answers whether they succeeded; false fails the save.
// A second try (see save_transaction) runs all of it again from the start on the new connection:
// every store's locked reads and writes, then `also`, then the commit; so `also` reads afresh what
// it needs rather than keep what its first run read.
SaveResult save_all(const std::vector<DataStore*>& stores, const std::function<bool()>& also = {});
SaveResult save_all(std::initializer_list<DataStore*> stores);

// The one-store cases: a grid (its pending edit taken over first) and a data store. The library
// edition has no save_datastore.
SaveResult save(DataWindow& dw_using);
SaveResult save(DataWindow& dw_using, const std::function<bool()>& also);
#ifndef ORVANE_LIBRARY_EDITION
SaveResult save_datastore(DataStore& ds_using);
#endif

// Runs `attempt` (the writes of one transaction and its commit); when it fails for a cause that can
// have passed (a connection lost at any point of it, a database that could only be read, another
// connection's save of the same rows at the same time), rolls back, connects again where the
// connection is the cause and runs the whole transaction once more. A row, list or set found
// changed or deleted by another user is no such cause: it stays so. True when one of the two runs
// succeeded; the caller rolls back and reports otherwise.
bool save_transaction(Transaction& tr, const std::function<bool()>& attempt);

// The message shown when a save fails; its reason comes from app/failure_reason.h.
inline constexpr const char* kSaveFailedText = "发生错误,造成数据无法储存";

}  // namespace orv
