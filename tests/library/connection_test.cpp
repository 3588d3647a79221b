// The library edition's connection: its default data source is "tesssera", a default only: a
// settings file that names a data source still decides.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/application.h"
#include "runtime/startup/settings.h"
#include "runtime/db/transaction.h"
#include "support/script.h"

namespace orv::test {
namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(LibraryConnection, DefaultDataSourceIsTessseraUnlessTheSettingsFileNamesOne) {
    EXPECT_EQ(default_settings().data_source, QStringLiteral("tesssera"));
    EXPECT_EQ(default_settings().user, QStringLiteral("dba"));

    struct Case {
        const char* settings;  // the settings file's text; nullptr: no file
        QString data_source;   // the data source the connection names
    };
    const Case cases[] = {
        {nullptr, QStringLiteral("tesssera")},
        {"[database]\nuser=office\n", QStringLiteral("tesssera")},
        {"[database]\ndata_source=school_pg\n", QStringLiteral("school_pg")},
        {"[database]\ndata_source=tessera\n", QStringLiteral("tessera")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no settings file");
        QTemporaryDir home;
        ScopedEnv h("ORVANE_HOME", home.path()), pw("ORVANE_DB_PASSWORD", QString()),
            ini("ODBCINI", home.filePath(QStringLiteral("odbc.ini")));
        QFile(home.filePath(QStringLiteral("odbc.ini"))).open(QIODevice::WriteOnly);
        if (c.settings) {
            QFile f(settings_path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.settings);
        }
        // No such data source is defined, so the connect fails as it would at a school without it.
        Script script;
        script.expect_box(QStringLiteral("警告"), QStringLiteral("登录数据库失败!"));
        EXPECT_TRUE(connect_database());
        EXPECT_EQ(sqlca.Database, c.data_source);
        EXPECT_FALSE(sqlca.AutoCommit);
        sqlca.Database.clear();
    }
}

}  // namespace
}  // namespace orv::test
