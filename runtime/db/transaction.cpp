#include "runtime/db/transaction.h"

#include "runtime/db/bulk_read.h"
#include "runtime/db/dblog.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace orv {

Transaction sqlca;

namespace {

QAtomicInt connection_counter;

bool contains_any(const QString& text, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (text.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

bool has_control_char(const QString& s) {
    for (QChar c : s)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// The ODBC handle a Qt handle value carries; null when it carries none.
SQLHANDLE odbc_handle(const QVariant& handle) {
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

// The SQLSTATEs of the diagnostic records that the driver left on a handle by its last call.
QStringList sqlstates(SQLSMALLINT type, SQLHANDLE handle) {
    QStringList states;
    if (!handle) return states;
    for (SQLSMALLINT i = 1; i <= 20; ++i) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, nullptr, 0, &length);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
        states << QString::fromLatin1(reinterpret_cast<const char*>(state));
    }
    return states;
}

// Those of a query's statement (a failed prepare, run or fetch).
QStringList sqlstates(const QSqlQuery& q) {
    return q.result() ? sqlstates(SQL_HANDLE_STMT, odbc_handle(q.result()->handle())) : QStringList();
}

// Those of a connection (a failed commit, roll-back or start of a transaction).
QStringList sqlstates(const QSqlDatabase& d) {
    return d.driver() ? sqlstates(SQL_HANDLE_DBC, odbc_handle(d.driver()->handle())) : QStringList();
}

}  // namespace

bool connection_lost_state(const QString& state) {
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02") ||
           state == QLatin1String("57P03");
}

QString denied_name(const QString& text) {
    // PostgreSQL: "permission denied for table t" ("for relation t" before version 11), "must be
    // owner of table t". A schema denied names no table.
    static const QRegularExpression denied(
        QStringLiteral("(?:permission denied for (?:table|relation)|must be owner of (?:table|relation)) \"?([A-Za-z0-9_.]+)"));
    const QRegularExpressionMatch hit = denied.match(text);
    return hit.hasMatch() ? hit.captured(1).section(QLatin1Char('.'), -1).toLower() : QString();
}

DbFailure classify_failure(const QString& text) {
    if (text.trimmed().isEmpty()) return DbFailure::Other;
    // The texts of SQLite's and psqlODBC's drivers (and of the ODBC driver manager) for each cause.
    // A server that takes no more connections says so in a text that also names the connection.
    if (contains_any(text, {"too many connections", "too many clients", "remaining connection slots are reserved"}))
        return DbFailure::TooManyConnections;
    // psqlODBC says "... unable due to the connection lost", "The connection is down", "Connection
    // broken.", "Communication Error: ...", "Could not receive the response, communication down ??";
    // the driver manager "Connection not open"; SQLite's driver "not connected".
    if (contains_any(text, {"not connected", "connection dead", "server closed the connection", "no connection to the server",
                            "terminating connection", "could not send", "could not receive", "connection to server",
                            "communication link failure", "connection is closed", "connection has been lost",
                            "the connection was lost", "connection lost", "connection is down", "connection broken",
                            "communication error", "communication down", "connection not open", "SSL SYSCALL error",
                            "08S01", "57P01"}))
        return DbFailure::ConnectionLost;
    if (contains_any(text, {"permission denied for", "must be owner of"})) return DbFailure::NoRights;
    if (contains_any(text, {"readonly database", "read-only", "read only"})) return DbFailure::ReadOnly;
    if (contains_any(text, {"database or disk is full", "disk is full", "No space left on device", "could not extend file",
                            "disk full", "file too large"}))
        return DbFailure::DiskFull;
    if (contains_any(text, {"deadlock detected", "could not serialize access", "serialization failure"}))
        return DbFailure::Conflict;
    if (contains_any(text, {"database is locked", "database table is locked", "lock timeout", "could not obtain lock"}))
        return DbFailure::Locked;
    const MissingName missing = missing_name(text);
    if (!missing.column.isEmpty()) return DbFailure::MissingColumn;
    if (!missing.table.isEmpty()) return DbFailure::MissingTable;
    if (contains_any(text, {"UNIQUE constraint failed", "duplicate key", "unique constraint", "not unique"}))
        return DbFailure::Duplicate;
    if (contains_any(text, {"NOT NULL constraint failed", "violates not-null constraint", "may not be NULL"}))
        return DbFailure::MissingValue;
    if (contains_any(text, {"invalid input syntax", "datatype mismatch", "invalid character value for cast",
                            "but expression is of type"}))
        return DbFailure::WrongType;
    if (contains_any(text, {"out of range", "value too long", "string or blob too big", "numeric field overflow",
                            "integer overflow", "string data, right truncated"}))
        return DbFailure::OutOfRange;
    if (contains_any(text, {"constraint failed", "violates check constraint", "violates foreign key constraint",
                            "constraint violation"}))
        return DbFailure::Constraint;
    return DbFailure::Other;
}

MissingName missing_name(const QString& text) {
    // SQLite: "no such table: t", "no such column: c", "table t has no column named c" (a name
    // may come qualified, "main.t"). PostgreSQL: 'relation "t" does not exist', 'column "c" does
    // not exist', 'column "c" of relation "t" does not exist', "column t.c does not exist".
    static const QRegularExpression sqlite_table(QStringLiteral("no such table: *([A-Za-z0-9_.]+)"));
    static const QRegularExpression sqlite_column(QStringLiteral("no such column: *([A-Za-z0-9_.]+)"));
    static const QRegularExpression sqlite_insert(QStringLiteral("table ([A-Za-z0-9_.]+) has no column named ([A-Za-z0-9_]+)"));
    static const QRegularExpression pg_column(
        QStringLiteral("column \"?([A-Za-z0-9_.]+)\"?(?: of relation \"([^\"]+)\")? does not exist"));
    static const QRegularExpression pg_table(QStringLiteral("relation \"([^\"]+)\" does not exist"));
    const auto last_part = [](const QString& name) { return name.section(QLatin1Char('.'), -1).toLower(); };
    MissingName m;
    QRegularExpressionMatch hit;
    if ((hit = sqlite_insert.match(text)).hasMatch()) {
        m.table = last_part(hit.captured(1));
        m.column = hit.captured(2).toLower();
    } else if ((hit = sqlite_column.match(text)).hasMatch() || (hit = pg_column.match(text)).hasMatch()) {
        // "t.c" names the column c of the table (or alias) t: only the column is sure.
        m.column = last_part(hit.captured(1));
        m.table = last_part(hit.captured(2));
    } else if ((hit = sqlite_table.match(text)).hasMatch() || (hit = pg_table.match(text)).hasMatch()) {
        m.table = last_part(hit.captured(1));
    }
    return m;
}

Transaction::Transaction()
    : connection_name_(QStringLiteral("orv_transaction_%1").arg(connection_counter.fetchAndAddRelaxed(1) + 1)) {}

Transaction::~Transaction() {
    // The program's own connection lives until the process ends, and the process end drops it: by
    // the time static objects are destroyed, Qt's connection registry may already be gone.
    if (this == &sqlca) {
        for (auto& [sql, q] : prepared_) (void)q.release();
        return;
    }
    drop_prepared();
    if (QSqlDatabase::contains(connection_name_)) {
        {
            QSqlDatabase d = QSqlDatabase::database(connection_name_, false);
            if (d.isOpen()) {
                d.rollback();
                d.close();
            }
        }
        QSqlDatabase::removeDatabase(connection_name_);
    }
}

QString Transaction::setting_problem(const QString& data_source, const QString& user, const QString& password) {
    // The ODBC driver for Qt joins "DSN=" + data source + ";UID=" + user + ";PWD=" + password without
    // quoting, and some drivers read the string without brace quoting too, so a ';' in any of the
    // three would start a further attribute (another database file, another driver, a trace file).
    // A data-source name that holds "DRIVER=", "SERVER=" or ".dsn" would be taken as a whole
    // connection string or a file; ODBC forbids []{}(),;?*=!@ and '"' in names anyway.
    static const QString forbidden_in_name = QStringLiteral("[]{}(),;?*=!@\"\\");
    if (data_source.trimmed().isEmpty()) return QStringLiteral("the data source name is empty");
    if (data_source != data_source.trimmed()) return QStringLiteral("the data source name has leading or trailing blanks");
    if (has_control_char(data_source)) return QStringLiteral("the data source name holds a control character");
    for (QChar c : data_source)
        if (forbidden_in_name.contains(c))
            return QStringLiteral("the data source name holds the character '%1', which ODBC does not allow there").arg(c);
    if (data_source.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return QStringLiteral("the data source name must not name a file data source (.dsn)");
    static const QString forbidden_in_value = QStringLiteral(";{}");
    for (QChar c : user)
        if (forbidden_in_value.contains(c))
            return QStringLiteral("the user name holds the character '%1', which cannot be passed to the driver").arg(c);
    if (has_control_char(user)) return QStringLiteral("the user name holds a control character");
    for (QChar c : password)
        if (forbidden_in_value.contains(c))
            return QStringLiteral("the password holds one of the characters ; { }, which cannot be passed to the driver");
    if (has_control_char(password)) return QStringLiteral("the password holds a control character");
    return {};
}

bool Transaction::connect() {
    // Connecting again keeps the answer to whether the connection was lost or dropped on purpose
    // until a connection is made.
    const bool was_dropped = dropped_;
    // Statements prepared on a connection that went away belong to its driver: they go before it.
    drop_prepared();
    if (connected()) disconnect();
    dropped_ = was_dropped;
    // Whatever the transaction of the connection before had changed went with it.
    dirty_ = false;
    if (DBMS.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0) {
        record_error(QStringLiteral("DBMS %1 is not supported; use ODBC").arg(DBMS));
        return false;
    }
    const QString problem = setting_problem(Database, UserId, DBPass);
    if (!problem.isEmpty()) {
        record_error(QStringLiteral("cannot connect: %1").arg(problem));
        return false;
    }
    QString error;
    {
        QSqlDatabase d = QSqlDatabase::contains(connection_name_)
                             ? QSqlDatabase::database(connection_name_, false)
                             : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection_name_);
        if (!d.isValid()) {
            error = QStringLiteral("the ODBC database driver is not available");
        } else {
            // SQLite's driver takes its busy timeout from the connection string, over the data
            // source's own setting or its default; other drivers pass over an attribute they do
            // not know. The SQLite driver waits that time twice over (in SQLite's busy handler,
            // then again in a retry of its own), so it gets half the lock wait. The name holds no
            // ';' (checked above).
            d.setDatabaseName(Database + QStringLiteral(";Timeout=%1").arg(std::max(1, LockTimeout / 2)));
            d.setUserName(UserId);
            d.setPassword(DBPass);
            d.setConnectOptions();
            if (!d.open()) error = d.lastError().text().trimmed();
        }
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(connection_name_);
        record_error(error.isEmpty() ? QStringLiteral("connection failed") : error);
        return false;
    }
    if (this == &sqlca) {
        // Ending the program drops the connection and with it any work not committed. Dropping
        // it while the application object goes away keeps the driver from complaining at exit.
        static bool registered = false;
        if (!registered && QCoreApplication::instance()) {
            qAddPostRoutine([] { sqlca.disconnect(); });
            registered = true;
        }
    }
    apply_session_settings();
    read_only_ = probe_read_only();
    if (read_only_) qCWarning(lcDb) << "the database can only be read";
    if (!begin_if_manual()) {
        const QString text = sqlerrtext;
        disconnect();
        record_error(text);
        return false;
    }
    dropped_ = false;
    record_ok(0);
    return true;
}

bool Transaction::reconnect() {
    qCInfo(lcDb) << "connecting again";
    return connect();
}

// Whether the database just connected to can only be read: a server that refuses writes, or an
// SQLite file that this process cannot write (the driver then opens it for reading only, and it
// stays so for the connection's life, even once the file can be written).
bool Transaction::probe_read_only() {
    QSqlDatabase d = db();
    QSqlQuery q(d);
    if (d.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        const bool ro = q.exec(QStringLiteral("SELECT current_setting('transaction_read_only')")) && q.next() &&
                        q.value(0).toString() == QLatin1String("on");
        q.finish();
        return ro;
    }
    if (!q.exec(QStringLiteral("PRAGMA database_list"))) return false;
    bool ro = false;
    while (q.next()) {
        if (q.value(1).toString() != QLatin1String("main")) continue;
        const QString file = q.value(2).toString();
        // An in-memory or temporary database has no file.
        if (!file.isEmpty()) ro = !QFileInfo(file).isWritable();
    }
    q.finish();
    return ro;
}

void Transaction::apply_session_settings() {
    // PostgreSQL would wait for a lock for ever; SQLite's wait is set by the connection string.
    QSqlDatabase d = db();
    if (d.driver()->dbmsType() != QSqlDriver::PostgreSQL) return;
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SET lock_timeout = %1").arg(std::max(0, LockTimeout))))
        qCWarning(lcDb).noquote() << "cannot set the lock wait:" << masked(q.lastError().text().trimmed());
}

bool Transaction::begin_if_manual() {
    dirty_ = false;
    // The ODBC driver switches automatic commit back on after every commit and roll-back, so a
    // connection without it starts its next transaction at once.
    if (AutoCommit) return true;
    QSqlDatabase d = db();
    if (!d.transaction()) {
        record_db_error(d.lastError().text().trimmed(), sqlstates(d));
        return false;
    }
    return true;
}

bool Transaction::disconnect() {
    dropped_ = true;
    dirty_ = false;
    drop_prepared();
    if (QSqlDatabase::contains(connection_name_)) {
        {
            QSqlDatabase d = QSqlDatabase::database(connection_name_, false);
            if (d.isOpen()) {
                if (!AutoCommit) d.rollback();
                d.close();
            }
        }
        QSqlDatabase::removeDatabase(connection_name_);
    }
    record_ok(0);
    return true;
}

bool Transaction::connected() const {
    return QSqlDatabase::contains(connection_name_) && QSqlDatabase::database(connection_name_, false).isOpen();
}

QSqlDatabase Transaction::db() const {
    return QSqlDatabase::database(connection_name_, false);
}

// Ends the current transaction one way or the other, then opens the next one when commits are manual.
bool Transaction::end_transaction(bool keep) {
    if (!connected()) {
        // The transaction went with its connection: nothing of it is left to end, and the next
        // statement may connect again.
        dirty_ = false;
        drop_prepared();
        record_error(QStringLiteral("not connected"));
        return false;
    }
    if (AutoCommit) {
        record_ok(0);
        return true;
    }
    // The prepared statements go after the transaction has ended, not before: freeing a statement
    // on a connection the server has ended makes the ODBC driver give the transaction up quietly,
    // and the commit would then report success for work the server never received.
    QSqlDatabase d = db();
    const bool ended = keep ? d.commit() : d.rollback();
    drop_prepared();
    if (!ended) {
        const QString text = d.lastError().text().trimmed();
        const QStringList states = sqlstates(d);
        // Whether the connection went is asked before the restart talks to the driver again.
        const bool lost = std::any_of(states.begin(), states.end(), connection_lost_state) || connection_dead();
        restart_after_failure();
        if (lost) record_failure(DbFailure::ConnectionLost, text);
        else record_error(text);
        return false;
    }
    if (!begin_if_manual()) {
        // Without a transaction every later statement would be committed on its own.
        const QString text = sqlerrtext;
        const DbFailure why = failure();
        restart_after_failure();
        if (why == DbFailure::ConnectionLost) record_failure(why, text);
        else record_error(text);
        return false;
    }
    record_ok(0);
    return true;
}

// After a failed commit or roll-back the driver's idea of the transaction may no longer be the
// database's: SQLite rolls a transaction back by itself after an I/O error while its ODBC driver
// still counts it open, and then runs every later statement outside any transaction, each one
// committed at once. So the failed transaction's work is dropped and a new transaction begins
// before anything else runs; when no new transaction can be had, the connection is dropped rather
// than left to commit statement by statement.
void Transaction::restart_after_failure() {
    dirty_ = false;
    drop_prepared();
    if (AutoCommit || !connected()) return;
    QSqlDatabase d = db();
    if (d.rollback() && d.transaction()) return;
    {
        // The driver still counts a transaction open that the database has ended: open one in the
        // database too, so that the driver's roll-back ends both.
        QSqlQuery q(d);
        q.exec(QStringLiteral("BEGIN"));
    }
    if (d.rollback() && d.transaction()) return;
    qCWarning(lcDb) << "no new transaction after a failed commit or roll-back; reconnecting";
    d.close();
    if (d.open()) {
        apply_session_settings();
        if (d.transaction()) return;
    }
    qCWarning(lcDb).noquote() << "reconnecting failed:" << masked(d.lastError().text().trimmed());
    d.close();
}

bool Transaction::commit() { return end_transaction(true); }

bool Transaction::rollback() { return end_transaction(false); }

namespace {

// The error text of a query that failed. Qt refuses to prepare on a connection that was closed
// without giving an error: that failure must not pass for a success.
QString error_of(const QSqlQuery& q) {
    const QString text = q.lastError().text().trimmed();
    if (!text.isEmpty()) return text;
    return q.driver() && q.driver()->isOpen() ? QStringLiteral("the statement failed") : QStringLiteral("not connected");
}

// Prepares and runs a statement with its parameters bound in order; the error text on failure.
QString run(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return error_of(q);
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) return error_of(q);
    return {};
}

}  // namespace

void Transaction::drop_prepared() { prepared_.clear(); }

QSqlQuery* Transaction::prepared(const QString& sql, QString& error, QStringList& states) {
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) return it->second.get();
    auto q = std::make_unique<QSqlQuery>(db());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        error = error_of(*q);
        states = sqlstates(*q);
        return nullptr;
    }
    return prepared_.emplace(sql, std::move(q)).first->second.get();
}

bool Transaction::execute(const QString& sql, const QVariantList& params) {
    const bool changed_before = dirty_;
    for (int attempt = 0;; ++attempt) {
        if (!connected()) {
            // Gone with a connection that could not be made again before: made now, when nothing
            // of this transaction can be lost by it.
            record_error(QStringLiteral("not connected"));
            if (attempt > 0 || !connect_again_after_loss(changed_before)) return false;
            continue;
        }
        dirty_ = true;
        if (before_statement) before_statement(sql);
        QString error;
        QStringList states;
        long rows = 0;
        QSqlQuery* q = prepared(sql, error, states);
        if (q) {
            for (qsizetype i = 0; i < params.size(); ++i) q->bindValue(static_cast<int>(i), params[i]);
            if (q->exec()) {
                rows = std::max(0, q->numRowsAffected());
                // The statement keeps its preparation but no result: nothing stays open against the commit.
                q->finish();
            } else {
                error = error_of(*q);
                states = sqlstates(*q);
            }
        }
        if (error.isEmpty()) {
            record_ok(rows);
            return true;
        }
        record_db_error(error, states);
        // A statement that failed is prepared afresh the next time.
        prepared_.erase(sql);
        // Nothing of this transaction is lost by connecting again when nothing had changed yet.
        if (attempt > 0 || !connect_again_after_loss(changed_before)) return false;
    }
}

bool Transaction::connect_again_after_loss(bool changed) {
    if (changed || dropped_ || failure() != DbFailure::ConnectionLost) return false;
    const QString text = sqlerrtext;
    if (reconnect()) return true;
    record_failure(DbFailure::ConnectionLost, text);
    return false;
}

// Ends a transaction that only read, keeping the result of the read.
void Transaction::end_read() {
    if (AutoCommit || dirty_ || !connected()) return;
    const long code = sqlcode, rows = sqlnrows;
    const QString text = sqlerrtext;
    end_transaction(false);
    sqlcode = code;
    sqlnrows = rows;
    sqlerrtext = text;
}

bool Transaction::select(const QString& sql, const QVariantList& params, std::vector<QVariantList>& rows,
                         QSqlRecord* shape) {
    for (int attempt = 0;; ++attempt) {
        if (select_once(sql, params, rows, shape)) return true;
        // A read is its own transaction unless something was changed before it: after a lost
        // connection it runs again on a new one.
        if (attempt > 0 || !connect_again_after_loss(dirty_)) return false;
    }
}

bool Transaction::select_once(const QString& sql, const QVariantList& params, std::vector<QVariantList>& rows,
                              QSqlRecord* shape) {
    rows.clear();
    if (shape) *shape = QSqlRecord();
    if (!connected()) {
        record_error(QStringLiteral("not connected"));
        return false;
    }
    bool ok = false;
    if (before_statement) before_statement(sql);
    {
        QSqlQuery q(db());
        const QString error = run(q, sql, params);
        if (!error.isEmpty()) {
            record_db_error(error, sqlstates(q));
        } else {
            const QSqlRecord columns = q.record();
            if (shape) *shape = columns;
            // The rows come in blocks where the driver can deliver them so; otherwise, or when a
            // value did not fit its block, row by row.
            const bool wide_text = db().driver()->dbmsType() == QSqlDriver::PostgreSQL;
            const BulkRead bulk = read_in_bulk(q, wide_text, rows);
            QString again;
            if (bulk == BulkRead::Again) again = run(q, sql, params);
            if (bulk != BulkRead::Done && again.isEmpty()) {
                const int n = columns.count();
                while (q.next()) {
                    QVariantList row;
                    row.reserve(n);
                    for (int i = 0; i < n; ++i) row.append(q.value(i));
                    rows.push_back(std::move(row));
                }
            }
            if (!again.isEmpty()) {
                record_db_error(again, sqlstates(q));
            } else if (q.lastError().isValid()) {
                rows.clear();
                record_db_error(q.lastError().text().trimmed(), sqlstates(q));
            } else {
                ok = true;
                record_ok(static_cast<long>(rows.size()));
                if (rows.empty()) sqlcode = 100;
            }
        }
    }  // the statement is closed before its transaction ends
    end_read();
    return ok;
}

bool Transaction::select_for_update(const QString& table, const QString& sql, const QVariantList& params,
                                    std::vector<QVariantList>& rows, RowLock lock) {
    if (!connected()) {
        record_error(QStringLiteral("not connected"));
        return false;
    }
    if (db().driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        // The locks last until the transaction ends: it must not end with the read.
        dirty_ = true;
        const char* clause = lock == RowLock::Update ? " FOR UPDATE" : lock == RowLock::Share ? " FOR SHARE" : " FOR KEY SHARE";
        return select(sql + QLatin1String(clause), params, rows);
    }
    // A write that changes nothing takes SQLite's write lock all the same.
    return execute(QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(table)) && select(sql, params, rows);
}

void Transaction::record_ok(long rows) {
    sqlcode = 0;
    sqlnrows = rows;
    sqlerrtext.clear();
    known_failure_ = DbFailure::None;
}

DbFailure Transaction::last_failure_cause() const { return last_cause_; }

bool Transaction::connection_dead() const {
    if (!connected()) return false;
    const SQLHANDLE dbc = odbc_handle(db().driver()->handle());
    if (!dbc) return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN r = SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO) && dead == SQL_CD_TRUE;
}

void Transaction::record_db_error(const QString& text, const QStringList& states) {
    // A driver may say nothing of the connection in its text: psqlODBC reports a statement after a
    // server restart as "internal SAVEPOINT failed" (SQLSTATE HY000), yet knows the connection dead.
    if (!connected() || std::any_of(states.begin(), states.end(), connection_lost_state) || connection_dead())
        record_failure(DbFailure::ConnectionLost, text);
    else
        record_error(text);
}

DbFailure Transaction::failure() const {
    if (sqlcode != -1) return DbFailure::None;
    // The recorded cause holds while the text is the one recorded with it.
    if (known_failure_ != DbFailure::None && sqlerrtext == known_text_) return known_failure_;
    return classify_failure(sqlerrtext);
}

void Transaction::record_failure(DbFailure why, const QString& text) {
    record_error(text);
    known_failure_ = why;
    known_text_ = sqlerrtext;
    last_cause_ = why;
}

QString Transaction::masked(const QString& text) const {
    // A driver might echo the connection string back; the password never leaves this object.
    QString t = text;
    if (!DBPass.isEmpty()) t.replace(DBPass, QStringLiteral("***"));
    return t;
}

void Transaction::record_error(const QString& text) {
    known_failure_ = DbFailure::None;
    sqlcode = -1;
    sqlnrows = 0;
    const QString t = masked(text.isEmpty() ? QStringLiteral("database error") : text);
    sqlerrtext = t;
    last_failure_ = t;
    last_cause_ = classify_failure(t);
    qCWarning(lcDb).noquote() << t;
}

}  // namespace orv
