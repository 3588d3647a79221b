#include "runtime/ui/environment.h"

#include <QDesktopServices>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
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

bool Environment::open_document(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
bool open_document(const QString& path) { return environment().open_document(path); }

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
