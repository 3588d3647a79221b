#include "runtime/startup/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "runtime/db/transaction.h"

namespace orv {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void set_error(QString* error, const QString& text) {
    if (error) *error = text;
}

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

QString path_or_default(const QString& path) {
    return path.isEmpty() ? settings_path() : path;
}

bool others_may_read(const QString& path) {
    const QFileDevice::Permissions p = QFile::permissions(path);
    return p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

bool has_line_break(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

}  // namespace

QString data_dir() {
    const QString home = env("ORVANE_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(home);
    QString base = env("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/orvane"));
}

QString settings_path() {
    return data_dir() + QStringLiteral("/orvane.ini");
}

bool load_settings(DbSettings& out, QString* error, const QString& path_in) {
    return load_settings(out, DbSettings{}, error, path_in);
}

bool load_settings(DbSettings& out, const DbSettings& defaults, QString* error, const QString& path_in) {
    const QString path = path_or_default(path_in);
    DbSettings s = defaults;
    QFile f(path);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            set_error(error, QStringLiteral("cannot read the settings file %1: %2").arg(path, f.errorString()));
            return false;
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')) ||
                line.startsWith(QLatin1Char('[')))
                continue;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0) continue;
            const QString key = line.left(eq).trimmed();
            const QString value = line.mid(eq + 1).trimmed();
            if (key == QLatin1String("data_source"))
                s.data_source = value;
            else if (key == QLatin1String("user"))
                s.user = value;
            else if (key == QLatin1String("password"))
                s.password = value;
        }
        if (!s.password.isEmpty() && others_may_read(path)) QFile::setPermissions(path, kOwnerOnly);
    }
    const QString from_env = env("ORVANE_DB_PASSWORD");
    if (!from_env.isEmpty()) s.password = from_env;
    out = s;
    return true;
}

bool save_settings(const DbSettings& s, QString* error, const QString& path_in) {
    const QString path = path_or_default(path_in);
    if (has_line_break(s.data_source) || has_line_break(s.user) || has_line_break(s.password)) {
        set_error(error, QStringLiteral("a setting must not hold a line break"));
        return false;
    }
    // The data folder: its parents as they come, the folder itself for its owner only.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists()) {
        const QString parent = folder.absolutePath();
        if (!QDir().mkpath(parent) ||
            !QDir(parent).mkdir(folder.fileName(),
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            set_error(error, QStringLiteral("cannot create the folder %1").arg(folder.absoluteFilePath()));
            return false;
        }
    }
    // Written whole or not at all: the new text goes to a file beside it, which takes the old one's
    // place only once every byte is on disk, so a failed write leaves the old settings as they were.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        set_error(error, QStringLiteral("cannot write the settings file %1: %2").arg(path, f.errorString()));
        return false;
    }
    // Owner only before the password goes in (the new file would otherwise take the old one's rights).
    if (!f.setPermissions(kOwnerOnly)) {
        f.cancelWriting();
        f.commit();
        set_error(error, QStringLiteral("cannot make the settings file %1 private").arg(path));
        return false;
    }
    const QString text = QStringLiteral(
                             "; Orvane database connection: the ODBC data source, the user and the password.\n"
                             "; The password may instead come from the environment variable ORVANE_DB_PASSWORD.\n"
                             "[database]\n"
                             "data_source=%1\n"
                             "user=%2\n"
                             "password=%3\n")
                             .arg(s.data_source, s.user, s.password);
    const QByteArray bytes = text.toUtf8();
    // A failed flush must cancel by hand: commit() alone does not see an error that the flush of
    // its buffer met, and would put a short file in place of the old one.
    if (f.write(bytes) != bytes.size() || !f.flush()) f.cancelWriting();
    if (!f.commit()) {
        set_error(error, QStringLiteral("cannot write the settings file %1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

bool ensure_settings_file(QString* error, const QString& path_in) {
    const QString path = path_or_default(path_in);
    if (QFileInfo::exists(path)) return true;
    return save_settings(DbSettings{}, error, path);
}

void configure_transaction(Transaction& t, const DbSettings& s) {
    t.DBMS = QStringLiteral("ODBC");
    t.AutoCommit = false;
    t.Database = s.data_source;
    t.UserId = s.user;
    t.DBPass = s.password;
}

}  // namespace orv
