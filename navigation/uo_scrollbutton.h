// The scroll arrows of the navigation bar: a picture button clipped to a small circle (15 pixels
// across, 5 pixels in from its top-left corner, whatever the button's size), so only the round
// middle of its picture shows and takes the mouse. It acts as soon as the mouse button goes down.
#pragma once

#include "runtime/ui/controls.h"

namespace orv {

class uo_scrollbutton : public PictureButton {
public:
    explicit uo_scrollbutton(const QString& picture = QString());
};

}  // namespace orv
