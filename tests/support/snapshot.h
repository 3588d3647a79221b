// Saves a picture of a window as a PNG, for looking at (never for pixel comparisons). The file goes
// to $ORVANE_SNAPSHOT_DIR, or to snapshots/ under the working directory, named <stem>.png.
#pragma once

#include <QString>

class QWidget;

namespace orv {
class Window;
}

namespace orv::test {

// The path written, or "" when the picture could not be saved.
QString save_png(const Window& window, const QString& stem);
QString save_png(QWidget* widget, const QString& stem);
// The whole screen, to see where windows lie on it; "" on a platform without a real screen
// (offscreen) or when the picture could not be saved.
QString save_screen_png(const QString& stem);

}  // namespace orv::test
