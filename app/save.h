// The two save helpers that every grid window uses: write the pending changes of one grid or one
// data store as one committed transaction on sqlca, or report the failure ("发生错误,造成数据无法储存"
// under "警告") and roll back. They tell the caller what happened, so that a step, close or switch
// that saves first goes on only when the save stored its rows or there was nothing to store.
#pragma once

#include <functional>

namespace orv {

class DataStore;
class DataWindow;

enum class SaveResult {
    Unchanged,  // nothing was changed or deleted: no database traffic, no commit
    Saved,      // written and committed
    Failed,     // the write or the commit failed: message shown, rolled back, rows kept as they were
};

// True when the caller may go on: the rows were stored or nothing needed storing.
inline bool save_ok(SaveResult r) { return r != SaveResult::Failed; }

// Accepts the grid's pending edit (whatever the result), then writes and commits when rows were
// changed, filled in or deleted.
SaveResult save(DataWindow& dw_using);
// The same, with more writes in the same transaction after the grid's rows: `also` answers whether
// they succeeded; when it fails the whole save is rolled back and reported like a failed write.
SaveResult save(DataWindow& dw_using, const std::function<bool()>& also);
// The same for a data store, which has no pending edit.
SaveResult save_datastore(DataStore& ds_using);

// The message both helpers show when a write fails.
inline constexpr const char* kSaveFailedText = "发生错误,造成数据无法储存";

}  // namespace orv
