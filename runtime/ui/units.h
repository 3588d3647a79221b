// Layout units. Window and control positions and sizes are written in the layout units of the
// window definitions, not in pixels. The conversion is fixed: 9 horizontal units make 2 pixels and
// 4 vertical units make 1 pixel (a 4000 x 2784 frame is 889 x 696 pixels). Values the program sets
// are kept as set, so reading a position back gives the same number.
//
// Colours are one value 0x00BBGGRR (red in the low byte), as the window definitions store them.
#pragma once

#include <QColor>
#include <QPoint>

namespace orv {

int units_to_pixels_x(int units);
int units_to_pixels_y(int units);
int pixels_to_units_x(int pixels);
int pixels_to_units_y(int pixels);

// The colour value of red, green and blue (0..255 each).
long rgb(int red, int green, int blue);
QColor to_qcolor(long value);

}  // namespace orv
