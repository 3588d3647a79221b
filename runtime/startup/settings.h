// Settings of the database connection: data source, user and password, kept in orvane.ini in the
// data folder. The folder lies outside the source tree: $ORVANE_HOME, or else
// $XDG_DATA_HOME/orvane, or else ~/.local/share/orvane. The file is created readable by its owner
// only; the password has no built-in value and may come from ORVANE_DB_PASSWORD instead of the file.
// Nothing here logs or shows the password.
#pragma once

#include <QString>

namespace orv {

class Transaction;

struct DbSettings {
    QString data_source = QStringLiteral("tessera");  // ODBC data source name
    QString user = QStringLiteral("dba");
    QString password;                                  // no built-in value
};

// The data folder and the files in it.
QString data_dir();
QString settings_path();

// Reads the settings file at path (settings_path() when empty). A missing file gives the defaults;
// keys other than data_source, user and password are ignored. ORVANE_DB_PASSWORD, when set and not
// empty, supplies the password. A file that holds a password and that others may read is made
// readable by its owner only. Returns false (with error) when an existing file cannot be read.
bool load_settings(DbSettings& out, QString* error = nullptr, const QString& path = {});
// The same, with the values the file does not set (and a missing file) taken from defaults.
bool load_settings(DbSettings& out, const DbSettings& defaults, QString* error = nullptr, const QString& path = {});

// Writes the settings to path (settings_path() when empty), creating the folder (owner only) and
// the file (readable and writable by its owner only) as needed.
bool save_settings(const DbSettings& s, QString* error = nullptr, const QString& path = {});

// Creates the settings file with the defaults when there is none; leaves an existing one alone.
bool ensure_settings_file(QString* error = nullptr, const QString& path = {});

// Sets up a transaction object for the configured data source: DBMS ODBC, automatic commit off.
void configure_transaction(Transaction& t, const DbSettings& s);

}  // namespace orv
