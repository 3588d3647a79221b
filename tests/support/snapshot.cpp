/*
 * Writes PNG pictures of a widget or of the whole screen into a folder that is created on demand.
 * Both ways first let pending events run, then grab and save, and each failure comes back as an
 * empty path instead of stopping the test.
 */
#include "support/snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "runtime/ui/window.h"

namespace orv::test {

namespace {

// The folder for pictures, made when missing; "" when it cannot be.
QString snapshot_dir() {
    QString dir = qEnvironmentVariable("ORVANE_SNAPSHOT_DIR");
    if (dir.isEmpty()) dir = QDir::current().filePath(QStringLiteral("snapshots"));
    return QDir().mkpath(dir) ? dir : QString();
}

// Lets delayed layouts (item views lay out their items on a zero timer) settle.
void settle() {
    // Runs the event loop for at least 100 ms, because a single pass could return before zero
    // timers started by earlier events have fired.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

QString save_screen_png(const QString& stem) {
    const QString dir = snapshot_dir();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (dir.isEmpty() || !screen || QGuiApplication::platformName() == QLatin1String("offscreen")) return QString();
    settle();
    const QString path = QDir(dir).filePath(stem + QStringLiteral(".png"));
    return screen->grabWindow(0).save(path, "PNG") ? path : QString();
}

QString save_png(QWidget* widget, const QString& stem) {
    if (!widget) return QString();
    const QString dir = snapshot_dir();
    if (dir.isEmpty()) return QString();
    settle();
    widget->ensurePolished();
    // A widget without width or height would give an empty picture, so it takes its preferred size
    // first.
    if (widget->size().isEmpty()) widget->adjustSize();
    QPixmap picture = widget->grab();
    QString path = QDir(dir).filePath(stem + QStringLiteral(".png"));
    return picture.save(path, "PNG") ? path : QString();
}

QString save_png(const Window& window, const QString& stem) { return save_png(window.widget(), stem); }

}  // namespace orv::test
