#include "support/snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include "runtime/window.h"

namespace orv::test {

QString save_png(QWidget* widget, const QString& stem) {
    if (!widget) return QString();
    QString dir = qEnvironmentVariable("ORVANE_SNAPSHOT_DIR");
    if (dir.isEmpty()) dir = QDir::current().filePath(QStringLiteral("snapshots"));
    if (!QDir().mkpath(dir)) return QString();
    // Let delayed layouts (item views lay out their items on a zero timer) settle first.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    widget->ensurePolished();
    if (widget->size().isEmpty()) widget->adjustSize();
    QPixmap picture = widget->grab();
    QString path = QDir(dir).filePath(stem + QStringLiteral(".png"));
    return picture.save(path, "PNG") ? path : QString();
}

QString save_png(const Window& window, const QString& stem) { return save_png(window.widget(), stem); }

}  // namespace orv::test
