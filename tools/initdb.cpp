// initdb: creates the tables of the Orvane schema that the configured data source lacks, and adds
// to the tables it has the columns of the schema they lack. Nothing else of an existing table is
// touched (a table without a column of its key, or one the user has no rights to, is left as it is
// and named), so running it again changes nothing. The connection
// comes from the settings file in the data folder (created with the defaults when missing); the
// password is never printed. With --library it creates the library edition's schema instead (the
// tables of schema/tables_library.sql in place of the program's tables of the same name).
#include <QCoreApplication>
#include <QTextStream>

#include "runtime/startup/settings.h"
#include "runtime/startup/startup.h"
#include "runtime/db/transaction.h"
#include "schema/schema.h"

int main(int argc, char** argv) {
    // The database file and the settings file it may create are its owner's only; the data
    // sources are the data folder's when ODBCINI does not name others.
    orv::use_private_umask();
    orv::use_data_folder_odbc_ini();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    orv::SchemaKind kind = orv::SchemaKind::Program;
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args) {
        if (a == QLatin1String("--library")) {
            kind = orv::SchemaKind::Library;
        } else {
            err << "initdb: unknown argument \"" << a << "\" (usage: initdb [--library])" << Qt::endl;
            return 2;
        }
    }

    QString error;
    if (!orv::ensure_settings_file(&error)) {
        err << "initdb: " << error << Qt::endl;
        return 1;
    }
    orv::DbSettings settings;
    if (!orv::load_settings(settings, &error)) {
        err << "initdb: " << error << Qt::endl;
        return 1;
    }
    orv::configure_transaction(orv::sqlca, settings);
    if (!orv::sqlca.connect()) {
        err << "initdb: cannot connect to data source \"" << settings.data_source << "\" as user \""
            << settings.user << "\": " << orv::sqlca.sqlerrtext << Qt::endl;
        return 1;
    }
    const orv::SchemaResult r = orv::create_missing_tables(orv::sqlca, kind);
    orv::sqlca.disconnect();
    if (!r.ok) {
        err << "initdb: " << r.error << Qt::endl;
        return 1;
    }
    if (r.created.isEmpty() && r.added.isEmpty()) {
        out << "initdb: all " << r.present.size() << " tables present in \"" << settings.data_source
            << "\"; nothing changed" << Qt::endl;
    } else {
        if (!r.created.isEmpty()) {
            out << "initdb: created " << r.created.size() << " tables in \"" << settings.data_source
                << "\": " << r.created.join(QStringLiteral(", ")) << Qt::endl;
            if (!r.present.isEmpty())
                out << "initdb: left alone " << r.present.size() << " existing tables: "
                    << r.present.join(QStringLiteral(", ")) << Qt::endl;
        }
        if (!r.added.isEmpty())
            out << "initdb: added " << r.added.size() << " missing columns in \"" << settings.data_source
                << "\": " << r.added.join(QStringLiteral(", ")) << Qt::endl;
    }
    if (!r.denied.isEmpty())
        // Not mended either: only the database's administrator can give the rights.
        err << QStringLiteral("initdb: 数据库用户“%1”没有权限使用这些数据表,initdb 没有改动它们"
                              "(请数据库管理员授予这个用户 SELECT、INSERT、UPDATE、DELETE 权限): %2")
                   .arg(settings.user, r.denied.join(QStringLiteral(", ")))
            << Qt::endl;
    if (!r.not_owned.isEmpty())
        err << QStringLiteral("initdb: 这些数据表缺少的列只有数据表的所有者才有权限补建,数据库用户“%1”不是所有者"
                              "(请所有者运行 initdb): %2")
                   .arg(settings.user, r.not_owned.join(QStringLiteral(", ")))
            << Qt::endl;
    if (!r.keyless.isEmpty())
        // Not mended: the program cannot use these tables until they are renamed or dropped.
        err << "initdb: tables without a column of their key, left as they are (rename or drop them, then run "
               "initdb again to create them anew): "
            << r.keyless.join(QStringLiteral(", ")) << Qt::endl;
    return r.keyless.isEmpty() && r.denied.isEmpty() && r.not_owned.isEmpty() ? 0 : 1;
}
