/*
 * Turns a button kind into its stored texts, sizes and flags, and builds a button with a picture
 * on top from them. The stored geometry is only a starting point: the last step of construction
 * lays both children out again from the object's real size. From then on two mouse handlers work
 * as a pair through capturemouse, one handing the capture to the button and the other releasing
 * it.
 */
#include "library/picture_buttons.h"

namespace orv {

// Fields a case does not name keep the defaults of PicButtonDesign, so only deviations such as
// picture_enabled = false are spelled out.
PicButtonDesign stored_design(PicButtonKind kind) {
    // Pictures are the library's own drawings (":/library/...").
    switch (kind) {
        case PicButtonKind::add:
            return {.caption = QStringLiteral("    增加"), .width = 311, .height = 136, .picture = QStringLiteral(":/library/add.png"),
                    .picture_width = 133, .picture_height = 96, .picture_x = 14, .picture_y = 12};
        case PicButtonKind::back:
            return {.caption = QStringLiteral("    关闭"), .width = 302, .height = 132, .picture = QStringLiteral(":/library/close.png"),
                    .picture_width = 133, .picture_height = 92, .picture_x = 0, .picture_y = 20, .picture_enabled = false};
        // Without the hand-over capturemouse stays false for this kind, so button_mousemove never
        // releases anything.
        case PicButtonKind::backup:
            return {.caption = QStringLiteral("    备份"), .width = 311, .height = 136, .picture = QStringLiteral(":/library/backup.png"),
                    .picture_width = 142, .picture_height = 112, .picture_x = 14, .picture_y = 8, .picture_hands_capture = false};
        case PicButtonKind::cencer:
            return {.caption = QStringLiteral("    取消"), .width = 315, .height = 136, .picture = QStringLiteral(":/library/cancel.png"),
                    .picture_width = 114, .picture_height = 104, .picture_x = 14, .picture_y = 8};
        case PicButtonKind::del:
            return {.caption = QStringLiteral("    删除"), .width = 306, .height = 132, .picture = QStringLiteral(":/library/delete.png"),
                    .picture_width = 137, .picture_height = 104, .picture_x = 9, .picture_y = 16};
        case PicButtonKind::next:
            return {.caption = QStringLiteral("    下步"), .width = 315, .height = 140, .picture = QStringLiteral(":/library/next.png"),
                    .picture_width = 137, .picture_height = 112, .picture_x = 9, .picture_y = 8, .button_x = 5};
    }
    // Reached only by a value outside the enumerators; the design is then empty, with zero sizes.
    return {};
}

namespace {

const QString kClicked = QStringLiteral("clicked");

}  // namespace

uo_picbutton::uo_picbutton(const PicButtonDesign& design, const PicButtonPlacement& placement) : design_(design) {
    set_border(true);
    // Each dimension falls back by itself: width 400 with height 0 on the "add" design gives 400
    // by 136.
    resize(placement.width > 0 ? placement.width : design.width, placement.height > 0 ? placement.height : design.height);

    // The picture first, then the button; the picture stays in front of the button's left part.
    p_1 = add<Picture>(QStringLiteral("p_1"), design.picture);
    p_1->set_geometry(design.picture_x, design.picture_y, design.picture_width, design.picture_height);
    p_1->set_alignment(Qt::AlignCenter);
    p_1->set_enabled(design.picture_enabled);
    cb_1 = add<CommandButton>(QStringLiteral("cb_1"), design.caption);
    cb_1->set_geometry(design.button_x, 0, 297, 128);
    cb_1->set_font(QStringLiteral("宋体"), 10);
    // cb_1 was added later and will cover the whole object, so it would otherwise hide the
    // picture.
    p_1->bring_to_top();

    if (design.picture_hands_capture)
        p_1->on_mouse(QStringLiteral("mousemove"), [this](unsigned long, int, int) { picture_mousemove(); });
    else
        p_1->on_mouse(QStringLiteral("mousedown"), [this](unsigned long, int, int) { post(QStringLiteral("mousedown")); });
    cb_1->on_mouse(QStringLiteral("mousemove"), [this](unsigned long, int xpos, int ypos) { button_mousemove(xpos, ypos); });
    p_1->on(kClicked, [this] { post(kClicked); });
    cb_1->on(kClicked, [this] { post(kClicked); });

    // Has to come last, as it needs both children and the size set above.
    constructor(placement.enabled);
}

uo_picbutton::~uo_picbutton() = default;

// An ordinary method despite its name. It replaces the stored positions: an object of 311 by 136
// gets its picture at 19, 19 (311 / 16 and 136 / 7, rounded down).
void uo_picbutton::constructor(bool enabled) {
    cb_1->set_geometry(0, 0, width(), height());
    p_1->move(width() / 16, height() / 7);
    // There is no opposite branch: with `enabled` true, a picture that its design stores as
    // disabled stays disabled.
    if (!enabled) {
        set_enabled(false);
        cb_1->set_enabled(false);
        p_1->set_enabled(false);
    }
}

void uo_picbutton::picture_mousemove() {
    // Every move over the picture hands the capture over again; the answer is not needed.
    capturemouse = true;
    setcapture(*cb_1);
}

// For a picture at 19, 19 sized 133 by 96, the edges are 152 and 115: xpos 152 still counts as
// inside, 153 as outside.
void uo_picbutton::button_mousemove(int xpos, int ypos) {
    // cb_1 sits at 0, 0 of the object, so its positions compare directly with the picture's; a point
    // on an edge of the picture is inside.
    const bool outside = xpos < p_1->x() || xpos > p_1->x() + p_1->width() || ypos < p_1->y() ||
                         ypos > p_1->y() + p_1->height();
    // The flag limits the release to one per hand-over; moves over the button without a capture
    // change nothing.
    if (outside && capturemouse) {
        releasecapture();
        capturemouse = false;
    }
}

}  // namespace orv
