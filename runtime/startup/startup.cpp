/*
 * Prepares the process and looks up ODBC data sources without connecting to them. The data source
 * functions share one piece of state, the environment variable ODBCINI: one can point it at the
 * data folder's odbc.ini, and the lookup reads just the file it names. The variable therefore has
 * to be set before the check for a missing SQLite file, which otherwise finds no entry and reports
 * nothing. The run function creates the application object before it loads translations, because
 * the translator needs that instance.
 */
#include "runtime/startup/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <sys/stat.h>

#include "runtime/startup/settings.h"

namespace orv {

Q_LOGGING_CATEGORY(lcStart, "orvane.start")

void use_private_umask() { ::umask(077); }

QString data_folder_odbc_ini() { return data_dir() + QStringLiteral("/odbc.ini"); }

QString use_data_folder_odbc_ini() {
    // A variable that is set but empty counts as set too: the data folder's file is not tried and
    // "" comes back.
    if (qEnvironmentVariableIsSet("ODBCINI")) return qEnvironmentVariable("ODBCINI");
    const QString own = data_folder_odbc_ini();
    if (!QFileInfo(own).isFile()) return {};
    qputenv("ODBCINI", QFile::encodeName(own));
    return own;
}

bool install_chinese_translations() {
    // Stands before the checks, so Chinese stays the default locale even when false is returned.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    // Kept for the life of the application, which owns it.
    auto* qt = new QTranslator(app);
    if (!qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

DataSourceEntry read_data_source(const QString& data_source) {
    DataSourceEntry e;
    const QString path = qEnvironmentVariable("ODBCINI");
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return e;
    bool inside = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[Tessera]" has 9 characters, so mid(1, 7) gives "Tessera", which matches "tessera".
            // Any other section header switches the flag off again.
            inside = line.mid(1, line.size() - 2).trimmed().compare(data_source, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inside) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // -1 means no "=" and 0 means no key before it. Only the first "=" splits, so a value may
        // contain more of them.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0) e.driver = value;
        else if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0) e.database = value;
    }
    return e;
}

QString missing_sqlite_file(const QString& data_source) {
    const DataSourceEntry e = read_data_source(data_source);
    if (!e.driver.contains(QLatin1String("sqlite"), Qt::CaseInsensitive) || e.database.isEmpty()) return {};
    // The in-memory database is no file.
    if (e.database == QLatin1String(":memory:")) return {};
    return QFileInfo::exists(e.database) ? QString() : e.database;
}

int run_application(int& argc, char** argv, const QString& name, const QString& display_name,
                    const std::function<void()>& start) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(name);
    QApplication::setApplicationDisplayName(display_name);
    install_chinese_translations();
    // Returns before the event loop starts, so windows must outlive this call.
    start();
    return QApplication::exec();
}

}  // namespace orv
