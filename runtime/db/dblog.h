// The logging category of the database layer ("orvane.db"): the texts the database drivers give
// for failed connections, statements, reads, commits and roll-backs. Nothing logged here holds the
// password of the connection: the transaction object masks it before a text leaves it.
#pragma once

#include <QLoggingCategory>

namespace orv {

Q_DECLARE_LOGGING_CATEGORY(lcDb)

}  // namespace orv
