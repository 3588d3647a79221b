// Why a database statement failed, in the user's words, for the message that reports it (a failed
// read, save or connect). Every cause the program tells apart is said in Chinese; a missing table
// or column is named, with scripts/initdb as the way out. The driver's own text is never part of
// it: the transaction object has written it to the database log ("orvane.db").
#pragma once

#include <QString>

#include "runtime/grid/datastore.h"

namespace orv {

class Transaction;

// The reason for a database's error text.
QString failure_reason(const QString& database_text);
// The same; when the text is that of the transaction's last failure, the cause the transaction
// found for it (a lost connection that the driver told by its SQLSTATE, not by its text); a missing
// column whose table the text does not name is looked up in the database's catalog through `tr`.
// Call it after the failed transaction has ended (a server refuses every statement in a transaction
// that failed).
QString failure_reason(Transaction& tr, const QString& database_text);
// The same for a failure whose cause the caller took from the transaction before it ended it.
QString failure_reason(Transaction& tr, const QString& database_text, DbFailure why);

// The reason for what another user changed since this window read it, which stopped a save
// (DataStore::stale_row): a row changed or deleted, the list the columns stand for, the set the
// rows belong to gone. Nothing was stored; the reason says what the user can do.
QString stale_reason(const DataStore::StaleRow& stale);

}  // namespace orv
