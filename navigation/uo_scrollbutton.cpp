/*
 * Gives the arrow its starting size, round clip and press behaviour; w_outlook then sets its own
 * geometry.
 */
#include "navigation/uo_scrollbutton.h"

namespace orv {

uo_scrollbutton::uo_scrollbutton(const QString& picture) : PictureButton(QString(), picture) {
    resize(169, 144);
    set_ellipse(5, 5, 20, 20);
    set_acts_on_press(true);
}

}  // namespace orv
