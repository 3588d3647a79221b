// Why a database statement failed, in the user's words, for the message that reports it (a failed
// read, save or connect). Every cause the program tells apart is said in Chinese; a missing table
// or column is named, with scripts/initdb as the way out. The driver's own text is never part of
// it: the transaction object has written it to the database log ("orvane.db").
#pragma once

#include <QString>

namespace orv {

class Transaction;

// The reason for a database's error text.
QString failure_reason(const QString& database_text);
// The same; a missing column whose table the text does not name is looked up in the database's
// catalog through `tr`. Call it after the failed transaction has ended (a server refuses every
// statement in a transaction that failed).
QString failure_reason(Transaction& tr, const QString& database_text);

// The reason for a row that another user changed or deleted since this window read it: nothing
// was stored, and what the user can do.
QString changed_row_reason(const QString& row_name, bool deleted);

}  // namespace orv
