// What the program sets up for its own process before it opens a window or a connection: a
// private umask, the data folder's ODBC data sources, Qt's own Chinese texts; and what it can find
// out about a data source before connecting to it.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <functional>

namespace orv {

// The program's start-up and connection messages (never the password).
Q_DECLARE_LOGGING_CATEGORY(lcStart)

// Files the process creates (a new database file, exports, the settings file) are readable and
// writable by their owner only.
void use_private_umask();

// The data folder's odbc.ini (data_dir()/odbc.ini).
QString data_folder_odbc_ini();

// When ODBCINI is not set and the data folder holds odbc.ini, points ODBCINI at it, so that the
// program started from a desktop menu finds the data sources the scripts made. Call before the
// first connection. Returns the file that ODBC reads user data sources from ("" when ODBCINI is
// not set and the data folder has none: the driver manager's own default then applies).
QString use_data_folder_odbc_ini();

// Loads Qt's own Chinese texts (the standard dialogs, the edit fields' context menus) into the
// running application and makes Chinese the default locale. False when the translation file is
// not installed (the texts then stay English).
bool install_chinese_translations();

// The program's run: creates the application object under its name and the name shown to the
// user, loads Qt's Chinese texts, calls `start` (which registers and opens the windows), then runs
// the event loop until the program ends. Returns the loop's exit code.
int run_application(int& argc, char** argv, const QString& name, const QString& display_name,
                    const std::function<void()>& start);

// A data source as the odbc.ini that ODBCINI names defines it: its driver and its database.
// Empty fields when the file or the section is not there. Section and key names compare without
// regard to case, as ODBC reads them.
struct DataSourceEntry {
    QString driver;
    QString database;
};
DataSourceEntry read_data_source(const QString& data_source);

// The database file of a data source that the SQLite driver serves, when that file does not
// exist; "" otherwise. The SQLite driver creates a missing file on connecting, so a mistyped path
// would silently give an empty database.
QString missing_sqlite_file(const QString& data_source);

}  // namespace orv
