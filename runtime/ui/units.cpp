/*
 * Converts layout units to whole pixels and back, and packs colours into single numbers.
 */
#include "runtime/ui/units.h"

#include <cmath>

namespace orv {

int units_to_pixels_x(int units) { return static_cast<int>(std::lround(units * 2.0 / 9.0)); }
int units_to_pixels_y(int units) { return static_cast<int>(std::lround(units / 4.0)); }
// Halves round away from zero: 1 pixel is 4.5 units and gives 5.
int pixels_to_units_x(int pixels) { return static_cast<int>(std::lround(pixels * 9.0 / 2.0)); }
int pixels_to_units_y(int pixels) { return pixels * 4; }

long rgb(int red, int green, int blue) {
    // The masks wrap an out-of-range part rather than clamp it: 256 becomes 0.
    return (static_cast<long>(blue & 0xFF) << 16) | (static_cast<long>(green & 0xFF) << 8) | (red & 0xFF);
}

QColor to_qcolor(long value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace orv
