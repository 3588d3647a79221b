// The application object: start-up of the program (screen-size warning, database connection,
// frame window). The windows it opens by name are registered by the program (program/windows.h).
#pragma once

#include <QString>

#include "runtime/ui/environment.h"
#include "runtime/ui/prompter.h"
#include "runtime/startup/settings.h"

namespace orv {

inline constexpr const char* kAppName = "tessera";      // the application's own name
inline constexpr const char* kDisplayName = "Orvane";   // shown to the user

// The screen-size warning: shown when the screen is less than 800 pixels wide or 600 high.
inline constexpr const char* kScreenWarning = "请将你的屏幕分辨率至少调整至1024*768,否则有可能不能正常运行!";
bool screen_too_small(int width, int height);
// Reads the primary screen's size and shows the warning under "提示" when it is too small.
void check_screen();

// The connection settings that hold where the settings file is silent: the data source "tessera",
// in the library edition "tesssera"; the user "dba"; no password.
DbSettings default_settings();

// Connects sqlca to the configured ODBC data source (automatic commit off). A failed connect is
// reported ("登录数据库失败!", with the reason under it and in the log) and followed by a
// disconnect; when that fails too, the program ends after "断开数据时出错!" and a roll-back. The
// password is never logged or shown. A data source served by the SQLite driver whose database file
// does not exist is not connected to (the driver would create an empty file). Returns false when
// the program was ended. A database that could only be opened for reading is said so under "提示";
// the first save that finds it writable opens it again for writing.
bool connect_database();
inline constexpr const char* kReadOnlyAtStartText =
    "数据库目前只能读取,不能写入:修改的数据暂时无法保存。数据库可以写入后,再保存即可。";

// The reason a connect failed, in the user's words, for the driver's text (which the transaction
// object has written to the database log; it is not repeated here). The data source is named; the
// password never appears.
QString connect_failure_reason(const QString& data_source, const QString& driver_text);
// Writes the reason of a failed connect to the log.
void log_connect_failure(const QString& reason);

// The connect and its failure handling on any transaction-like object (connect, disconnect,
// rollback answering bool; sqlerrtext the driver's text); `why_unusable` is the reason the settings
// cannot be used, empty when they can. A failed connect is never tried again. Returns false when
// the program was ended.
template <class Tr>
bool connect_transaction(Tr& tr, const QString& data_source, const QString& why_unusable = {}) {
    if (why_unusable.isEmpty() && tr.connect()) return true;
    const QString reason = why_unusable.isEmpty() ? connect_failure_reason(data_source, tr.sqlerrtext) : why_unusable;
    log_connect_failure(reason);
    messagebox_because(QStringLiteral("警告"), QStringLiteral("登录数据库失败!"), reason);
    if (tr.disconnect()) return true;
    messagebox(QStringLiteral("警告"), QStringLiteral("断开数据时出错!"));
    tr.rollback();
    halt();
    return false;
}

// After a successful connect: when the database lacks tables of the schema, or its tables lack
// columns, says so under "警告", naming the data source and scripts/initdb. True when every table
// and column is there.
bool check_schema(const QString& data_source);

// The open event of the application object: screen check, connection, frame window.
void application_open();

// Ends the program at once, without a question and without saving: work not committed is rolled
// back and the database connection closed first, so the database is left clean.
void end_program();

}  // namespace orv
