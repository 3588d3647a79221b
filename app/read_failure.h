// A read of the database that fails is a database error, never missing data: every window reports
// it with this one message (under "警告"), its reason in the user's words under it (a missing table
// or column named, with scripts/initdb), and the driver's own text goes to the database log
// ("orvane.db"), where the transaction object put it.
#pragma once

#include <QString>

#include "runtime/grid/datastore.h"

namespace orv {

inline const QString kReadFailedText = QStringLiteral("读取数据库失败,请稍后重试!");

// Shows the read-failure message for the last failure of the default transaction object. A window
// whose opening reports it opens anew, and reads again, when it is opened again
// (runtime/ui/window.h, note_failed_read).
void report_read_failure();

// Reads the store's rows as DataStore::retrieve does; false, with the message shown, when the read
// failed (the store is then empty).
bool retrieve_or_report(DataStore& ds, const Criteria& where = Criteria());

}  // namespace orv
