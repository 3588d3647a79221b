// The reasons a failed read, save or connect gives, for the texts SQLite's and PostgreSQL's drivers
// really write: every cause the program knows in Chinese, a missing table or column named with
// scripts/initdb, and never the driver's own words (they are in the log). A server that takes no
// more connections, on a real server: said in Chinese, its text in the log.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/failure_reason.h"
#include "core_fixture.h"
#include "support/log_capture.h"

namespace orv::test {
namespace {

const QString kInitdb = QStringLiteral("请运行 scripts/initdb 补建缺少的数据表和列。");
const QString kUnknown = QStringLiteral("数据库报告了一个本程序不认识的错误,详细内容已写入程序日志(orvane.db)。");
const QString kFull = QStringLiteral("数据库服务器的连接数已满,请稍后再试,或请管理员提高服务器允许的连接数。");

// A lost connection told by its SQLSTATE, whatever the driver's text says (psqlODBC reports a
// statement after a server restart as "internal SAVEPOINT failed", HY000, and says the connection
// is dead otherwise).
TEST(FailureReason, SqlStatesOfALostConnection) {
    for (const char* state : {"08001", "08003", "08S01", "08006", "57P01", "57P02", "57P03"})
        EXPECT_TRUE(connection_lost_state(QString::fromLatin1(state))) << state;
    for (const char* state : {"HY000", "S1000", "HY010", "23505", "40001", "57014", "42501", ""})
        EXPECT_FALSE(connection_lost_state(QString::fromLatin1(state))) << state;
}

TEST(FailureReason, NamesEachCauseInTheUsersWordsWithoutTheDriversText) {
    const struct {
        const char* driver_text;
        QString reason;
    } cases[] = {
        {"[SQLite]database or disk is full (13) QODBC: Unable to execute statement", "磁盘已满,数据库无法写入。"},
        {"ERROR: could not extend file \"base/1/2\": No space left on device", "磁盘已满,数据库无法写入。"},
        {"[SQLite]attempt to write a readonly database (8)", "数据库是只读的,不能写入。"},
        {"ERROR: cannot execute INSERT in a read-only transaction", "数据库是只读的,不能写入。"},
        {"[SQLite]database is locked (5)", "数据库正被另一个程序使用,请稍后再试。"},
        {"ERROR: canceling statement due to lock timeout", "数据库正被另一个程序使用,请稍后再试。"},
        {"Could not send Query(connection dead)", "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        {"server closed the connection unexpectedly", "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        // psqlODBC's own words for a connection that went, and the driver manager's.
        {"SQLExecDirectW unable due to the connection lost  QODBC: Unable to execute statement",
         "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        {"The connection is down", "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        {"Connection broken.", "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        {"Could not receive the response, communication down ??", "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        {"Communication Error: SSL connection has been closed unexpectedly", "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        {"[unixODBC][Driver Manager]Connection not open", "与数据库的连接已断开,也无法重新连接,请稍后再试。"},
        // A table the user has no rights to: named as such, never as missing.
        {"ERROR: permission denied for table class_room;\nError while executing the query",
         "本程序的数据库用户没有权限使用数据表“class_room”,请数据库管理员授予它读写这个数据表的权限。"},
        {"ERROR: must be owner of table th_anpai", "本程序的数据库用户没有权限使用数据表“th_anpai”,请数据库管理员授予它读写这个数据表的权限。"},
        {"ERROR: permission denied for schema orvane", "本程序的数据库用户没有权限使用要用的数据表,请数据库管理员授予读写权限。"},
        {"[SQLite]UNIQUE constraint failed: biao_name.biao_name (19)", "名称重复:要保存的名称已经存在。"},
        {"ERROR: duplicate key value violates unique constraint \"biao_name_pkey\"", "名称重复:要保存的名称已经存在。"},
        {"[SQLite]NOT NULL constraint failed: biao_name.biao_name (19)", "有必须填写的内容是空的。"},
        {"ERROR: null value in column \"biao_name\" violates not-null constraint", "有必须填写的内容是空的。"},
        {"[SQLite]CHECK constraint failed: x (19)", "要保存的数据不符合数据表的规定。"},
        {"ERROR: deadlock detected", "另一个用户同时保存了这些数据,请稍后再试。"},
        {"ERROR: could not serialize access due to concurrent update", "另一个用户同时保存了这些数据,请稍后再试。"},
        // A server that takes no more connections names the connection too: not a lost one.
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  sorry, too many clients already", kFull},
        {"connection to server at \"db\", port 5432 failed: FATAL:  too many connections for database \"orvane\"", kFull},
        {"FATAL:  too many connections for role \"dba\"", kFull},
        {"FATAL:  remaining connection slots are reserved for non-replication superuser connections", kFull},
        // A missing table or column, named as the statement wrote it.
        {"[SQLite]no such table: class_room (1) QODBC: Unable to execute statement",
         QStringLiteral("数据表“class_room”不存在。") + kInitdb},
        {"[SQLite]no such table: main.class_room (1)", QStringLiteral("数据表“class_room”不存在。") + kInitdb},
        {"ERROR: relation \"class_room\" does not exist;\nError while executing the query  QODBC: Unable to execute statement",
         QStringLiteral("数据表“class_room”不存在。") + kInitdb},
        {"[SQLite]table class_room has no column named subject (1) QODBC: Unable to execute statement",
         QStringLiteral("数据表“class_room”缺少列“subject”。") + kInitdb},
        {"ERROR: column \"subject\" of relation \"class_room\" does not exist;\nError while executing the query",
         QStringLiteral("数据表“class_room”缺少列“subject”。") + kInitdb},
        {"[SQLite]no such column: subject (1) QODBC: Unable to execute statement",
         QStringLiteral("数据库的数据表缺少列“subject”。") + kInitdb},
        {"ERROR: column \"subject\" does not exist;\nError while executing the query",
         QStringLiteral("数据库的数据表缺少列“subject”。") + kInitdb},
        {"ERROR: column c.subject does not exist", QStringLiteral("数据库的数据表缺少列“subject”。") + kInitdb},
        // Values that do not suit their column.
        {"ERROR: invalid input syntax for type integer: \"abc\";\nError while executing the query",
         "有数据的类型与数据表中所在列的类型不符(例如整数列中的文字)。"},
        {"ERROR: invalid input syntax for type timestamp: \"x\"", "有数据的类型与数据表中所在列的类型不符(例如整数列中的文字)。"},
        {"ERROR: column \"limit_count\" is of type integer but expression is of type character varying",
         "有数据的类型与数据表中所在列的类型不符(例如整数列中的文字)。"},
        {"[SQLite]datatype mismatch (20)", "有数据的类型与数据表中所在列的类型不符(例如整数列中的文字)。"},
        {"ERROR: integer out of range;\nError while executing the query", "有数据超出了数据表中所在列的范围(数字太大或文字太长)。"},
        {"ERROR: value too long for type character varying(20)", "有数据超出了数据表中所在列的范围(数字太大或文字太长)。"},
        {"[SQLite]string or blob too big (18)", "有数据超出了数据表中所在列的范围(数字太大或文字太长)。"},
        // What the program does not know: said so, pointing at the log.
        {"something else", kUnknown},
        {"ERROR: function nosuch() does not exist", kUnknown},
        {"", "数据库没有说明原因。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver_text);
        const QString reason = failure_reason(QString::fromUtf8(c.driver_text));
        EXPECT_EQ(reason, c.reason);
    }
}

// A name the driver quotes is quoted at most 40 characters long.
TEST(FailureReason, QuotesAtMostFortyCharactersOfAName) {
    const QString table = QString(45, QLatin1Char('t'));
    EXPECT_EQ(failure_reason(QStringLiteral("ERROR: relation \"%1\" does not exist").arg(table)),
              QStringLiteral("数据表“%1…”不存在。").arg(QString(40, QLatin1Char('t'))) + kInitdb);
}

TEST(FailureReason, ConnectFailuresAreSaidWithoutTheDriversText) {
    const struct {
        const char* driver_text;
        QString reason;
    } cases[] = {
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  too many connections for database \"orvane\"\n"
         "QODBC: Unable to connect",
         QStringLiteral("数据源“tessera”的") + kFull},
        {"[unixODBC][Driver Manager]Data source name not found and no default driver specified QODBC: Unable to connect",
         QStringLiteral("ODBC 中没有数据源“tessera”(查看 odbc.ini,或运行 scripts/initdb 建立本机数据库)。")},
        {"[driver] the server said no", QStringLiteral("数据源“tessera”无法连接,数据库给出的原因已写入程序日志(orvane.db)。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver_text);
        EXPECT_EQ(connect_failure_reason(QStringLiteral("tessera"), QString::fromUtf8(c.driver_text)), c.reason);
    }
}

// A server that takes no more connections for the database: the connect says so in Chinese, and
// the server's own text is in the database log only.
TEST(TooManyConnections, AreSaidInChineseAndTheServersTextIsLogged) {
    if (!postgres_configured()) ORVANE_SKIP_WITHOUT_SERVICE("only a server limits its connections");
    TestDatabase full(Backend::PostgreSQL, TestDatabase::Options{.schema = false, .connect_sqlca = false, .pg_own_database = true});
    ASSERT_TRUE(full.ok()) << full.error().toStdString();
    {
        Transaction owner;
        full.configure(owner);
        owner.AutoCommit = true;  // ALTER DATABASE runs outside a transaction
        ASSERT_TRUE(owner.connect()) << owner.sqlerrtext.toStdString();
        std::vector<QVariantList> name;
        ASSERT_TRUE(owner.select(QStringLiteral("SELECT current_database()"), {}, name));
        ASSERT_TRUE(owner.execute(QStringLiteral("ALTER DATABASE \"%1\" CONNECTION LIMIT 0").arg(name[0][0].toString())))
            << owner.sqlerrtext.toStdString();
        owner.disconnect();
    }
    Transaction tr;
    full.configure(tr);
    LogCapture log;
    Script script;
    script.expect_box(kWarn, QStringLiteral("登录数据库失败!"));
    EXPECT_TRUE(connect_transaction(tr, full.dsn()));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].box.reason, QStringLiteral("数据源“%1”的").arg(full.dsn()) + kFull);
    EXPECT_TRUE(log.has({QStringLiteral("too many connections")})) << log.messages().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace orv::test
