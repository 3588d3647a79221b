/*
 * Builds three small windows: each on_create adds the controls and their click handlers, and each
 * on_open places the window and sets its starting state. on_open uses the control pointers that
 * on_create fills, so on_create has to run first. The two response windows hand their answer back
 * as text through close_with_return, while the about box just closes.
 */
#include "app/dialogs.h"

#include "app/current_set.h"
#include "app/set_list.h"
#include "core/edition.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"

namespace orv {

// ------------------------------------------------------------------ w_class_copy

w_class_copy::w_class_copy() : Window(WindowKind::Response) {}

void w_class_copy::on_create() {
    set_title(QStringLiteral("复制数据窗口"));
    // Leaves only the title bar and its control menu, so the window keeps the size set below.
    set_style({.title_bar = true, .control_menu = true, .minimize_box = false, .maximize_box = false, .resizable = false});
    resize(1380, 760);
    gb_1 = add<GroupBox>(QStringLiteral("gb_1"), QStringLiteral("请选择数据来源"));
    gb_1->set_geometry(60, 40, 1260, 360);
    ddlb_1 = add<DropDownListBox>(QStringLiteral("ddlb_1"));
    ddlb_1->set_geometry(160, 180, 1060, 100);
    // The box does the sorting, which is why on_open can ask list_sets for the names in the order
    // they are read.
    ddlb_1->set_sorted(true);
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral(" 确定"));
    cb_2->set_geometry(530, 480, 320, 112);
    // The default button, so Enter confirms.
    cb_2->set_default(true);
    // The box's text is read at the click, not when the handler is set up. With nothing picked it
    // is empty, which the opener has to take as "no set chosen".
    cb_2->on(QStringLiteral("clicked"), [this] { close_with_return(ddlb_1->text()); });
}

void w_class_copy::on_open() {
    // An opener that shows no set of its own makes set_of_window answer the current set. If that
    // has no name either, target is empty and no named set is left out.
    center();
    // Every set but the one the copy goes into: the set its opener shows.
    const QString target = set_of_window(parent_window()).name;
    // target is captured by value, so the filter holds its own copy of the name. With sets A, B
    // and C and an opener showing B, the list offers A and C.
    list_sets(*ddlb_1, SetOrder::AsRead, [target](const QString& name) { return name != target; });
    // The user has to pick a source; confirming at once answers an empty name.
    ddlb_1->select_item(0L);  // nothing preselected
}

// ------------------------------------------------------------------ w_about

// The library edition's about box is a pop-up of fixed size.
w_about::w_about() : Window(kLibraryEdition ? WindowKind::Popup : WindowKind::Main) {}

void w_about::on_create() {
    set_title(QStringLiteral(" 系统信息"));
    set_icon(QStringLiteral("CAB.ICO"));
    // The edition decides size and style when the program is built: the library edition is smaller
    // and cannot be resized, the other one can. The controls below have the same positions in
    // both, so a change there has to suit both heights, 1032 and 1188.
    if constexpr (kLibraryEdition) {
        set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = false});
        resize(1490, 1032);
    } else {
        set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = true});
        resize(1627, 1188);
    }
    // Shared by the controls below, so that a font is changed in one place.
    const QString song = QStringLiteral("宋体"), arial = QStringLiteral("Arial");
    st_1 = add<StaticText>(QStringLiteral("st_1"), QStringLiteral(" 关   于   系   统"));
    st_1->set_geometry(160, 60, 1300, 160);
    st_1->set_font(arial, 20, true, true);
    st_2 = add<StaticText>(QStringLiteral("st_2"), QStringLiteral(" 软件名称：Orvane（Selvin）"));
    st_2->set_geometry(160, 380, 1300, 80);
    st_2->set_font(song, 10);
    st_4 = add<StaticText>(QStringLiteral("st_4"),
                           kLibraryEdition ? QStringLiteral(" 版本代号：10.01") : QStringLiteral(" 版本代号：13.04"));
    st_4->set_geometry(160, 520, 1300, 80);
    st_4->set_font(song, 10);
    for (StaticText* t : {st_1, st_2, st_4}) t->set_enabled(false);  // shown greyed
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral("确定"));
    // Ends at 820 + 112 = 932, inside both window heights, so this button can be reached at the
    // opening size.
    cb_2->set_geometry(640, 820, 340, 112);
    cb_2->set_font(song, 10);
    cb_2->set_default(true);
    // The second button and the blank text lie below the first window area; they come into view
    // when the window is enlarged.
    cb_1 = add<CommandButton>(QStringLiteral("cb_1"), QStringLiteral(" 关   闭"));
    // The top edge, 1260, is beyond both heights set above.
    cb_1->set_geometry(640, 1260, 340, 112);
    cb_1->set_font(arial, 12);
    st_14 = add<StaticText>(QStringLiteral("st_14"), QStringLiteral(" "));
    st_14->set_geometry(160, 1420, 1300, 80);
    st_14->set_font(arial, 12);
    st_14->set_enabled(false);
    // Both buttons do the same and return no value, so it makes no difference which one is used.
    cb_2->on(QStringLiteral("clicked"), [this] { close(); });
    cb_1->on(QStringLiteral("clicked"), [this] { close(); });
}

void w_about::on_open() {
    center();
    // Enter or the space bar closes the box straight away, and the focus does not start on cb_1,
    // which is out of view.
    cb_2->set_focus();
}

// ------------------------------------------------------------------ w_defination

w_defination::w_defination() : Window(WindowKind::Response) {}

void w_defination::on_create() {
    set_title(QStringLiteral("自定义列宽"));
    set_icon(QStringLiteral("CAB.ICO"));
    set_style({.title_bar = true, .control_menu = true, .minimize_box = false, .maximize_box = false, .resizable = false});
    resize(919, 644);
    const QString song = QStringLiteral("宋体");
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral(" 确定"));
    cb_2->set_geometry(300, 440, 320, 112);
    cb_2->set_font(song, 10);
    cb_2->set_default(true);
    em_1 = add<EditMask>(QStringLiteral("em_1"), QStringLiteral("####"));
    // The mask allows up to four digits, more than the three that the spin range needs.
    em_1->set_geometry(400, 160, 400, 100);
    // Step, lowest and highest value, in that order.
    em_1->set_spin(50, 100, 500);
    em_1->set_auto_skip(true);
    em_1->set_font(QStringLiteral("Arial"), 12, true);
    st_1 = add<StaticText>(QStringLiteral("st_1"), QStringLiteral(" 请输入数据"));
    st_1->set_geometry(60, 176, 330, 72);  // wide enough for the whole text in the CJK font
    st_1->set_font(song, 10);
    st_1->set_enabled(false);
    gb_1 = add<GroupBox>(QStringLiteral("gb_1"), QStringLiteral(" 自定义数据"));
    gb_1->set_geometry(40, 40, 830, 340);
    gb_1->set_font(song, 10);
    gb_1->set_text_color(rgb(0, 0, 255));
    // An empty entry gets a message and the handler returns before closing, so the dialog stays
    // open for another try. Anything else goes back as text, not converted to a number.
    cb_2->on(QStringLiteral("clicked"), [this] {
        if (em_1->text().isEmpty()) {
            messagebox(QStringLiteral("警告"), QStringLiteral("请输入自定义数据!"));
            return;
        }
        close_with_return(em_1->text());
    });
}

void w_defination::on_open() {
    // The starting width lies on the spin's own steps: 100 + 3 × 50 = 250.
    em_1->set_text(QStringLiteral("250"));
    // Drawing is off while the window moves, so it does not flicker at its old place. It has to be
    // switched on again before the user can work with the window.
    set_redraw(false);
    center();
    set_redraw(true);
    // The focus goes to the entry, so the user can type a width without clicking first.
    em_1->set_focus();
}

}  // namespace orv
