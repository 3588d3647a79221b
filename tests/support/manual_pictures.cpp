/*
 * Turns a widget or a rectangle of the primary screen into a PNG file. Both public savers first
 * let the event loop run for a moment, then pass the image to one helper that shrinks it if needed
 * and writes it. The helper asks for the target folder on each save, so without the environment
 * variable no file is written and the returned path is empty.
 */
#include "support/manual_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace orv::test {

namespace {

// Lets delayed layouts (item views lay out their items on a zero timer) and repaints settle.
void settle() {
    // One processEvents call returns as soon as the queue is empty, perhaps before a timer has
    // fired, so the loop keeps asking until 150 ms have passed.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString save(QImage image, const QString& stem) {
    const QString dir = manual_pictures_dir();
    if (dir.isEmpty() || image.isNull()) return QString();
    // One side over the limit is enough, and the proportions stay: 2048 x 768 becomes 1024 x 384.
    if (image.width() > kManualPictureMax.width() || image.height() > kManualPictureMax.height())
        image = image.scaled(kManualPictureMax, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString path = QDir(dir).filePath(stem + QStringLiteral(".png"));
    return image.save(path, "PNG", 9) ? path : QString();
}

}  // namespace

QString manual_pictures_dir() {
    const QString dir = qEnvironmentVariable("ORVANE_MANUAL_PICTURES");
    if (dir.isEmpty()) return QString();
    // mkpath also succeeds for a folder that exists; a failure gives the same empty answer as an
    // unset variable.
    return QDir().mkpath(dir) ? QDir(dir).absolutePath() : QString();
}

QString save_manual_picture(QWidget* widget, const QString& stem) {
    if (!widget) return QString();
    settle();
    widget->ensurePolished();
    // Pictures of one scale whatever the screen's: one pixel per pixel.
    QImage image = widget->grab().toImage();
    image.setDevicePixelRatio(1.0);
    return save(image, stem);
}

QString save_manual_screen_part(const QRect& part, const QString& stem) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() == QLatin1String("offscreen")) return QString();
    settle();
    return save(screen->grabWindow(0, part.x(), part.y(), part.width(), part.height()).toImage(), stem);
}

}  // namespace orv::test
