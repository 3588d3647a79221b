// A PostgreSQL server of a test's own, for tests that stop and start a server: the shared test
// server (scripts/pg-test-server) serves tests that run in parallel and must stay up. It is made in
// a temporary folder, listens on 127.0.0.1 only on a free port of its own and, under root, runs as
// the postgres user, as the shared one does. Everything it runs is bounded in time.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orv::test {

class PrivatePostgres {
public:
    PrivatePostgres();  // starts the server; ok() tells whether it runs
    ~PrivatePostgres();  // stops it; its folder goes
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // The server as ORVANE_TEST_PG names one: a user that may create databases, and its database.
    QString test_pg() const;
    // Stops the server (ending every session) and starts it again, at once or, `immediate`, as a
    // crash would (no session is told). False when it did not come back.
    bool restart(bool immediate = false);
    // Stops the server at once (every session ends without being told) / starts it again on the
    // same port.
    bool stop();
    bool start();
    // Runs statements as the server's superuser in the test user's database; false (error() says
    // why) when one fails.
    bool superuser(const QStringList& statements);

private:
    bool run(const QStringList& command, QString* output = nullptr);
    QStringList as_owner(const QStringList& command) const;
    bool fail(const QString& text);

    QTemporaryDir dir_;
    QString bin_, data_;
    int port_ = 0;
    bool started_ = false;
    QString error_;
};

}  // namespace orv::test
