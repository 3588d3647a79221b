// The user manual's pictures, taken from the program's own windows so that they stay current.
// When ORVANE_MANUAL_PICTURES names a folder, the manual's picture test writes them there;
// scripts/manual-pictures runs it at 1024 x 768 and puts them in doc/manual/manual-pictures/.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace orv::test {

// The largest picture the manual holds; a bigger one is scaled down to fit.
inline constexpr QSize kManualPictureMax{1024, 768};

// The folder named by ORVANE_MANUAL_PICTURES (made when missing), or "" when none is named.
QString manual_pictures_dir();

// Saves a picture of the widget as <stem>.png in that folder, within kManualPictureMax; the path
// written, or "" when it could not be saved.
QString save_manual_picture(QWidget* widget, const QString& stem);

// Saves a part of the screen (screen pixels) the same way: for pop-up menus, which show only on
// the screen. "" on a platform without a real screen.
QString save_manual_screen_part(const QRect& part, const QString& stem);

}  // namespace orv::test
