#include "runtime/ui/environment.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace orv {
namespace {

Environment& system_environment() {
    static Environment env;
    return env;
}

Environment* installed = nullptr;
Pointer pointer_shown = Pointer::Arrow;

}  // namespace

QSize Environment::screen_size() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(0, 0);
}

void Environment::halt() {
    std::fflush(nullptr);
    std::_Exit(0);
}

bool Environment::run(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

namespace {

// Why the desktop's opener ended without opening a document, by its exit status (xdg-open: 1 a
// wrong command line, 2 no such file, 3 no program for the kind of file, 4 the program failed).
QString opener_failure(const QString& opener, QProcess::ExitStatus status, int code) {
    const QString name = QFileInfo(opener).fileName();
    if (status != QProcess::NormalExit) return QStringLiteral("打开文件的程序 %1 意外中止").arg(name);
    switch (code) {
    case 2: return QStringLiteral("文件不存在");
    case 3: return QStringLiteral("系统中没有能打开这种文件的程序");
    case 4: return QStringLiteral("打开这种文件的程序没能打开它");
    default: return QStringLiteral("打开文件的程序 %1 出错（代码 %2）").arg(name).arg(code);
    }
}

}  // namespace

void Environment::open_document(const QString& path, std::function<void(const QString&)> failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Without the desktop's opener, Qt tries the viewers it knows; it answers at once.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) failed(QStringLiteral("系统中没有能打开这种文件的程序"));
        return;
    }
    // The opener reports a document it cannot open only by ending with an error, which may take a
    // moment; one that opened it may run on as long as its viewer. It is watched, not waited for.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process, [process, opener, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0) failed(opener_failure(opener, status, code));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, opener, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        process->deleteLater();
        failed(QStringLiteral("打开文件的程序 %1 无法启动").arg(QFileInfo(opener).fileName()));
    });
    process->start(opener, {path});
}

Environment& environment() { return installed ? *installed : system_environment(); }

Environment* set_environment(Environment* env) {
    Environment* before = &environment();
    installed = env;
    return before;
}

int screen_width() { return environment().screen_size().width(); }
int screen_height() { return environment().screen_size().height(); }
void halt() { environment().halt(); }
bool run_program(const QString& program, const QStringList& arguments) {
    return environment().run(program, arguments);
}
void open_document(const QString& path, std::function<void(const QString&)> failed) {
    environment().open_document(path, std::move(failed));
}

Pointer set_pointer(Pointer p) {
    Pointer before = pointer_shown;
    if (p == before) return before;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (p == Pointer::HourGlass)
            app->setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            app->restoreOverrideCursor();
    }
    pointer_shown = p;
    return before;
}

Pointer current_pointer() { return pointer_shown; }

}  // namespace orv
