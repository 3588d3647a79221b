/*
 * Sets up, runs and removes a PostgreSQL cluster by calling the server's own command-line tools.
 * The constructor goes through finding the binaries, initdb, starting and creating the test role
 * and database, and gives up at the first step that fails. Commands pass through as_owner(), which
 * picks the user, and run(), which bounds the time and records a failure through fail().
 * Administration goes over a Unix socket in the temporary folder, while tests connect over TCP
 * with a password. started_ tells the later calls and the destructor whether there is a server to
 * talk to.
 */
#include "support/private_postgres.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace orv::test {

namespace {

// Upper bound for one external command, in milliseconds.
constexpr int kStepTimeoutMs = 60000;
const QString kUser = QStringLiteral("orvane_test");
const QString kPassword = QStringLiteral("private-test");

// The newest server version installed (Debian keeps each under /usr/lib/postgresql/<version>).
QString newest_server_bin() {
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Numeric order puts 9 before 16; plain text order would put 16 first and make 9 look like the
    // newest.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        // A version folder can remain without the server programs, for instance with only client
        // tools, so the search goes on to the next older one.
        if (QFile::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
    }
    return {};
}

// A port that nothing listens on now (the system picks it).
int free_port() {
    // Binding to port 0 makes the kernel choose, and getsockname reads the choice back. The socket
    // is closed again before the server starts, so the port is free at this moment but not
    // reserved. Returns 0 on failure.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

}  // namespace

PrivatePostgres::PrivatePostgres() {
    bin_ = newest_server_bin();
    if (bin_.isEmpty()) {
        fail(QStringLiteral("PostgreSQL is not installed"));
        return;
    }
    if (!dir_.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return;
    }
    data_ = dir_.filePath(QStringLiteral("data"));
    if (geteuid() == 0) {
        // PostgreSQL refuses to run as root.
        const passwd* pw = getpwnam("postgres");
        // The temporary folder belongs to root here, and initdb, run as postgres, must be able to
        // create the data folder in it.
        if (!pw || chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            fail(QStringLiteral("the folder cannot be handed to the postgres user"));
            return;
        }
    }
    // Local trust lets the psql calls over the socket work without a password, while TCP
    // connections have to give one. The C locale keeps sorting independent of the machine's
    // settings.
    if (!run(as_owner({bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), data_, QStringLiteral("-U"), QStringLiteral("postgres"),
                       QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--auth-local=trust"),
                       QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--no-sync")})))
        return;
    // Another process may take the port between free_port() and the server's start, so each
    // attempt asks for a new one, five times at most.
    for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
        port_ = free_port();
        if (port_ != 0) start();
    }
    if (!started_) return;
    // An attempt that failed before the successful one has left its text in error_, and ok() would
    // report false because of it.
    error_.clear();
    // The two statements go in separate -c options because CREATE DATABASE cannot run inside a
    // transaction block, which one joined string would form. ON_ERROR_STOP makes psql exit with an
    // error code when a statement fails, which run() needs to notice it.
    run(as_owner({bin_ + QStringLiteral("/psql"), QStringLiteral("-h"), dir_.path(), QStringLiteral("-p"), QString::number(port_),
                  QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-qAt"),
                  QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                  QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD '%2'").arg(kUser, kPassword), QStringLiteral("-c"),
                  QStringLiteral("CREATE DATABASE %1 OWNER %1").arg(kUser)}));
}

// Starts the server on the current port_ and data folder, so a start after stop() finds the same
// databases at the same address. Flushing to disk is switched off for speed; the data need not
// survive a machine crash.
bool PrivatePostgres::start() {
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories=%2 -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(port_)
                                .arg(dir_.path());
    // With -w, pg_ctl returns only when the server accepts connections or the wait has run out, so
    // callers can connect right after a true result.
    started_ = run(as_owner({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data_, QStringLiteral("-l"),
                             dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                             QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")}));
    return started_;
}

// The checkpoint comes first for the same reason as in restart(): an immediate stop skips the
// shutdown checkpoint. If it fails, the server is left running.
bool PrivatePostgres::stop() {
    if (!started_ || !superuser({QStringLiteral("CHECKPOINT")})) return false;
    // run() gives true when the stop worked, hence the negation; after a failed stop started_
    // stays true and the destructor tries again.
    started_ = !run(as_owner({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data_, QStringLiteral("-m"),
                              QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")}));
    return !started_;
}

// A folder path as -h makes psql use the Unix socket there, where no password is asked.
bool PrivatePostgres::superuser(const QStringList& statements) {
    QStringList command = {bin_ + QStringLiteral("/psql"), QStringLiteral("-h"), dir_.path(), QStringLiteral("-p"), QString::number(port_),
                           QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), kUser, QStringLiteral("-qAt"),
                           QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")};
    // Each statement gets its own -c and so its own transaction: if the third fails, the first two
    // stay in effect.
    for (const QString& sql : statements) command << QStringLiteral("-c") << sql;
    return started_ && run(as_owner(command));
}

// No checkpoint is needed since the data is thrown away. The stop has to happen in this body,
// because dir_ removes the folder when the members are destroyed afterwards.
PrivatePostgres::~PrivatePostgres() {
    if (started_)
        run(as_owner({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data_, QStringLiteral("-m"), QStringLiteral("immediate"),
                      QStringLiteral("-w"), QStringLiteral("stop")}));
}

// The first arg() fills %1 with the port; the second fills %2, used for both user and database,
// and %3.
QString PrivatePostgres::test_pg() const {
    return QStringLiteral("host=127.0.0.1 port=%1 user=%2 password=%3 dbname=%2").arg(port_).arg(kUser, kPassword);
}

bool PrivatePostgres::restart(bool immediate) {
    // Commits the server has not written yet (it runs without waiting for them) would be lost with
    // a crash: they are written first.
    if (immediate && !superuser({QStringLiteral("CHECKPOINT")})) return false;
    return started_ && run(as_owner({bin_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data_, QStringLiteral("-m"),
                                     immediate ? QStringLiteral("immediate") : QStringLiteral("fast"), QStringLiteral("-w"),
                                     QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("restart")}));
}

// The "--" ends runuser's own options, so that those of the command, such as -D, reach the
// command.
QStringList PrivatePostgres::as_owner(const QStringList& command) const {
    if (geteuid() != 0) return command;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + command;
}

// Runs one command to its end and returns true only for a normal exit with code 0. Standard input
// is the null device, so a tool that asks a question reads end of file instead of waiting. Both
// output channels are merged, which puts the error messages into the text given to fail().
bool PrivatePostgres::run(const QStringList& command, QString* output) {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(kStepTimeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return fail(QStringLiteral("%1 did not finish in time").arg(command.value(command.size() > 4 ? 4 : 0)));
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (output) *output = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QStringLiteral("%1 failed: %2").arg(command.join(QLatin1Char(' ')), out.right(2000)));
    return true;
}

// Returns false so that a caller can record and return in one statement. Only the constructor
// clears the text, so ok() stays false after a later command fails.
bool PrivatePostgres::fail(const QString& text) {
    error_ = text;
    return false;
}

}  // namespace orv::test
