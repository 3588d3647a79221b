/*
 * Takes the program from its open event to its frame window, and shuts it down again.
 * application_open runs the steps in order: the screen check, connect_database, check_schema when
 * there is a connection, then the window. All of them work on the shared sqlca, which
 * connect_database has to configure before anything uses it. A failed connect or an incomplete
 * schema is told to the user and logged, yet start-up goes on; only a connect step that ended the
 * program stops it.
 */
#include "app/application.h"

#include "app/failure_reason.h"

#include "schema/window_names.h"
#include "core/edition.h"
#include "runtime/startup/settings.h"
#include "runtime/startup/startup.h"
#include "runtime/db/transaction.h"
#include "runtime/text/clean_text.h"
#include "runtime/text/strings.h"
#include "runtime/ui/window.h"
#include "schema/schema.h"

namespace orv {

// Either side alone is enough to fail: 800 by 600 passes, 799 by 600 and 800 by 599 do not.
bool screen_too_small(int width, int height) {
    return height < 600 || width < 800;
}

// Only warns: start-up goes on whatever the size.
void check_screen() {
    if (screen_too_small(screen_width(), screen_height()))
        messagebox(QStringLiteral("提示"), QString::fromUtf8(kScreenWarning));
}

DbSettings default_settings() {
    DbSettings d;
    // The edition is fixed when the program is built. In the other edition data_source keeps the
    // value DbSettings gives it.
    if constexpr (kLibraryEdition) d.data_source = QStringLiteral("tesssera");
    return d;
}

// The first match wins, so the order of the tests is part of the result: a text holding both
// "Connection refused" and "permission denied" is reported as a server that cannot be reached. A
// text that matches nothing gets the last sentence, which sends the reader to the log.
QString connect_failure_reason(const QString& data_source, const QString& driver_text) {
    // Ignores case, because the pieces looked for are driver wording. Two pieces can be needed
    // together: "database x does not exist" matches the missing-database case, while "role x does
    // not exist" lacks the word "database" and falls through to the last one.
    const auto has = [&](const char* s) { return driver_text.contains(QLatin1String(s), Qt::CaseInsensitive); };
    QString lead;
    // A server that takes no more connections names the connection in its text too.
    if (classify_failure(driver_text) == DbFailure::TooManyConnections)
        lead = QStringLiteral("数据源%1的数据库服务器的连接数已满,请稍后再试,或请管理员提高服务器允许的连接数。");
    else if (has("Data source name not found"))
        lead = QStringLiteral("ODBC 中没有数据源%1(查看 odbc.ini,或运行 scripts/initdb 建立本机数据库)。");
    else if (has("Can't open lib") || has("file not found"))
        lead = QStringLiteral("数据源%1的 ODBC 驱动程序无法加载(查看 odbc.ini 中的 Driver)。");
    else if (has("password authentication failed") || has("authentication failed") || has("no password supplied"))
        lead = QStringLiteral("数据源%1不接受这个用户名或密码(查看 orvane.ini 或 ORVANE_DB_PASSWORD)。");
    else if (has("could not connect") || has("Connection refused") || has("could not translate host"))
        lead = QStringLiteral("数据源%1的数据库服务器无法连接。");
    else if (has("does not exist") && has("database"))
        lead = QStringLiteral("数据源%1所指的数据库不存在。");
    else if (has("unable to open database") || has("permission denied"))
        lead = QStringLiteral("数据源%1的数据库文件无法打开(查看文件的路径和权限)。");
    else
        lead = QStringLiteral("数据源%1无法连接,数据库给出的原因已写入程序日志(orvane.db)。");
    // The driver's own text is in the log (the transaction object wrote it there), not in the message.
    return lead.arg(quoted(data_source));
}

// The line breaks are replaced in a copy, so that one failure stays one log line and the caller's
// text keeps its breaks for the message box.
void log_connect_failure(const QString& reason) {
    qCWarning(lcStart).noquote() << "cannot connect to the database:" << QString(reason).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Gathers a reason not to connect before anything touches the data source, then leaves the connect
// and its failure handling to connect_transaction. True means "go on", not "connected".
bool connect_database() {
    DbSettings settings;
    QString error;
    QString why_unusable;
    // When the file cannot be read, the settings are not examined further; the read error is the
    // whole reason.
    if (!load_settings(settings, default_settings(), &error)) {
        why_unusable = QStringLiteral("设置文件无法读取:%1").arg(error);
    } else {
        // Both checks are made, but a problem with the settings themselves is reported ahead of a
        // missing database file.
        const QString problem = Transaction::setting_problem(settings.data_source, settings.user, settings.password);
        const QString missing = missing_sqlite_file(settings.data_source);
        if (!problem.isEmpty())
            why_unusable = QStringLiteral("连接设置不能使用:%1").arg(problem);
        else if (!missing.isEmpty())
            why_unusable = QStringLiteral("数据源%1的数据库文件 %2 不存在(查看 odbc.ini 中的 Database 路径,"
                                          "或运行 scripts/initdb 建立新的数据库)。")
                               .arg(quoted(settings.data_source), missing);  // the whole path: it is what to mend
    }
    // Done even when the settings are unusable, since connect_transaction still calls disconnect
    // on sqlca in that case.
    configure_transaction(sqlca, settings);
    const bool goes_on = connect_transaction(sqlca, settings.data_source, why_unusable);
    // goes_on is also true after a failure that was reported and cleanly disconnected, so the
    // connection itself is asked.
    if (sqlca.connected()) qCInfo(lcStart).noquote() << QStringLiteral("connected to the data source \"%1\"").arg(settings.data_source);
    if (sqlca.connected() && sqlca.read_only())
        messagebox(QStringLiteral("提示"), QString::fromUtf8(kReadOnlyAtStartText), Icon::Exclamation);
    return goes_on;
}

// Stops at the first kind of trouble, in this order: lists that cannot be read, tables or columns
// that are missing, tables this user may not use. Reads through sqlca, which must be connected.
bool check_schema(const QString& data_source) {
    QStringList missing, lacking, denied;
    QString error;
    // The reads stop at the first that fails, so error belongs to that one and the later lists
    // stay empty.
    if (!missing_tables(sqlca, missing, &error) || !missing_columns(sqlca, lacking, &error) ||
        !tables_without_rights(sqlca, denied, nullptr, &error)) {
        qCWarning(lcStart).noquote() << "cannot read the database's list of tables:" << error;
        messagebox_because(QStringLiteral("警告"), QStringLiteral("无法读取数据库中的数据表。"), failure_reason(sqlca, error));
        return false;
    }
    const QString source = quoted(data_source);
    if (missing.isEmpty() && lacking.isEmpty()) {
        // Rights are reported only when nothing is missing; otherwise the missing parts come first
        // and denied goes unmentioned.
        if (denied.isEmpty()) return true;
        // Tables that are there but closed to this user: initdb cannot mend that, the database's
        // administrator can.
        qCWarning(lcStart).noquote() << QStringLiteral("the user \"%1\" has no rights to the tables: %2")
                                            .arg(sqlca.UserId, denied.join(QStringLiteral(", ")));
        // The values go in with one arg call, so a percent sign in a data source or user name is
        // not taken for a placeholder.
        messagebox_because(QStringLiteral("警告"),
                           QStringLiteral("数据源%1中有%2个Orvane的数据表,本程序的数据库用户%3没有权限使用。\n"
                                          "请数据库管理员授予这个用户读写这些数据表的权限(SELECT、INSERT、UPDATE、DELETE)。")
                               .arg(source, QString::number(denied.size()), quoted(sqlca.UserId)),
                           denied.join(QStringLiteral(", ")));
        return false;
    }
    const int total = static_cast<int>(schema_tables().size());
    QString text;
    // Three cases: every table missing (a database not set up yet), some missing, or only columns
    // missing. With 20 tables in the schema, 20 missing gives the first text and 3 missing gives
    // the second with the number 3.
    if (missing.size() == total)
        text = QStringLiteral("数据源%1中没有Orvane的数据表。\n请先运行 scripts/initdb 建立数据表,再启动本程序。").arg(source);
    else if (!missing.isEmpty())
        text = QStringLiteral("数据源%1缺少%2个Orvane的数据表。\n请运行 scripts/initdb 补建缺少的数据表。")
                   .arg(source, QString::number(missing.size()));
    else
        text = QStringLiteral("数据源%1的数据表缺少%2个列。\n请运行 scripts/initdb 补建缺少的列。").arg(source, QString::number(lacking.size()));
    // The log gets tables and columns together, while the message names one kind only.
    qCWarning(lcStart).noquote() << QStringLiteral("the data source \"%1\" lacks %2 of the %3 tables and %4 columns: %5")
                                        .arg(data_source, QString::number(missing.size()), QString::number(total),
                                             QString::number(lacking.size()), (missing + lacking).join(QStringLiteral(", ")));
    // The reason names what is missing: the tables, else the columns.
    const QStringList named = missing.isEmpty() ? lacking : missing;
    // With every table missing the list would just repeat the schema, so the reason is left empty.
    messagebox_because(QStringLiteral("警告"), text, missing.size() == total ? QString() : named.join(QStringLiteral(", ")));
    return false;
}

void end_program() {
    if (sqlca.connected()) {
        // The roll-back has to come while the connection still exists.
        sqlca.rollback();
        sqlca.disconnect();
    }
    // Runs with or without a connection, so the program ends in either case.
    halt();
}

void application_open() {
    check_screen();
    // False means halt was already called, so no window may be opened any more.
    if (!connect_database()) return;
    // Without a connection there is nothing to check, and the user has already been told why. The
    // answer is not used: the frame window opens after a complaint too.
    if (sqlca.connected()) check_schema(sqlca.Database);
    open_window(win::w_main);
}

}  // namespace orv
