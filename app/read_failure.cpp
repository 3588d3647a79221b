#include "app/read_failure.h"

#include "app/failure_reason.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/window.h"

namespace orv {

void report_read_failure() {
    // A window that could not read while opening reads again when it is opened again.
    note_failed_read();
    const QString text = sqlca.last_failure();
    messagebox_because(QStringLiteral("警告"), kReadFailedText, failure_reason(sqlca, text));
}

bool retrieve_or_report(DataStore& ds, const Criteria& where) {
    if (ds.retrieve(where) >= 0) return true;
    report_read_failure();
    return false;
}

}  // namespace orv
