#include "navigation/w_outlook.h"

#include "runtime/environment.h"

namespace orv {

namespace {

struct Item {
    const char* caption;
    const char* window;  // nullptr: ends the program
};

const Item kItems[] = {
    {"初始数据设置", "w_initlize"},
    {"制作课程表", "w_class_kechengbiao"},
    {"关于系统", "w_about"},
    {"数据库管理", "w_delete"},
    {"退出系统", nullptr},
};

}  // namespace

w_outlook::w_outlook() : Window(WindowKind::Child) {}

void w_outlook::on_create() {
    set_title(QStringLiteral("导航"));
    set_style({.title_bar = false, .control_menu = false, .minimize_box = false, .maximize_box = false, .resizable = false});
    lv_1 = add<ListView>(QStringLiteral("lv_1"));
    lv_1->set_view(ListViewMode::List);
    for (const Item& item : kItems) lv_1->add_item(QString::fromUtf8(item.caption), 0);
    lv_1->on(QStringLiteral("doubleclicked"), [this](long index) { open_item(index); });
}

void w_outlook::on_open() {
    // A column along the left edge of the frame's work area.
    const Window* frame = parent_window();
    const int height = frame && frame->workspace_height() > 0 ? frame->workspace_height() : 2400;
    move(0, 0);
    resize(600, height);
    lv_1->set_geometry(0, 0, 600, height);
}

void w_outlook::open_item(long index) {
    if (index < 1 || index > static_cast<long>(std::size(kItems))) return;
    const Item& item = kItems[index - 1];
    if (item.window == nullptr) {
        halt();
        return;
    }
    open_window(QString::fromLatin1(item.window));
}

}  // namespace orv
