// The library's picture buttons: six ready-made buttons for windows, each a user object made of a
// command button (cb_1) covering the whole object and a picture (p_1) lying in front of its left
// part. A click on either child posts the object's own "clicked" event, which the window that
// places the button handles. While the pointer is over the picture, the picture hands the pointer
// capture to the button, so that the button takes all pointer input; the button gives it up at the
// first pointer move outside the picture's rectangle.
//
// The object lays its children out once, when it is made, from the size it is made with: a window
// places a button with add<uo_picbutton_add>(name, PicButtonPlacement{...}) and then moves it.
#pragma once

#include <QString>

#include "runtime/ui/controls.h"

namespace orv {

// How a window places a picture button: its size in layout units (0: the member's stored size)
// and whether it is stored disabled.
struct PicButtonPlacement {
    int width = 0;
    int height = 0;
    bool enabled = true;
};

// What a member stores: sizes and positions in layout units.
struct PicButtonDesign {
    QString caption;  // cb_1's text: four blanks, then two characters
    int width = 0, height = 0;
    QString picture;  // p_1's picture
    int picture_width = 0, picture_height = 0;
    int picture_x = 0, picture_y = 0;  // p_1's stored position, replaced when the object is made
    int button_x = 0;                  // cb_1's stored x, replaced when the object is made
    bool picture_enabled = true;
    // The picture hands the capture over on a pointer move; otherwise a button press over it posts
    // "mousedown" to the object.
    bool picture_hands_capture = true;
};

class uo_picbutton : public UserObject {
public:
    ~uo_picbutton() override;

    Picture* p_1 = nullptr;
    CommandButton* cb_1 = nullptr;
    // True from the picture's hand-over of the capture to cb_1 until the button gives it up.
    bool capturemouse = false;

    // The stored design of the member.
    const PicButtonDesign& design() const { return design_; }

protected:
    uo_picbutton(const PicButtonDesign& design, const PicButtonPlacement& placement);

private:
    void constructor(bool enabled);
    void picture_mousemove();
    void button_mousemove(int xpos, int ypos);

    PicButtonDesign design_;
};

// The members, each made from its stored design.
enum class PicButtonKind { add, back, backup, cencer, del, next };
PicButtonDesign stored_design(PicButtonKind kind);

template <PicButtonKind K>
class uo_picbutton_member : public uo_picbutton {
public:
    explicit uo_picbutton_member(const PicButtonPlacement& placement = {}) : uo_picbutton(stored_design(K), placement) {}
};

using uo_picbutton_add = uo_picbutton_member<PicButtonKind::add>;        // "    增加"
using uo_picbutton_back = uo_picbutton_member<PicButtonKind::back>;      // "    关闭": its picture is disabled
using uo_picbutton_backup = uo_picbutton_member<PicButtonKind::backup>;  // "    备份": its picture posts "mousedown"
using uo_picbutton_cencer = uo_picbutton_member<PicButtonKind::cencer>;  // "    取消"
using uo_picbutton_del = uo_picbutton_member<PicButtonKind::del>;        // "    删除"
using uo_picbutton_next = uo_picbutton_member<PicButtonKind::next>;      // "    下步"

}  // namespace orv
