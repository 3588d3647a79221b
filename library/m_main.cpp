/*
 * Builds the whole menu in one pass of the constructor: windows and toolbar pictures are
 * registered, the bar items are added, and the entries are hung under them with their click
 * handlers. The handlers keep no window pointer; they look up w_main at the moment of the click.
 * One file-wide pointer remembers the latest menu, set by the constructor and given up by the
 * destructor.
 */
#include "library/m_main.h"
#include "library/windows.h"

#include <array>
#include <utility>

#include "schema/window_names.h"
#include "library/special_rooms.h"
#include "runtime/ui/window.h"

namespace orv {

namespace {

// Not an owner: the constructor overwrites it without touching an earlier menu, and the destructor
// resets it.
m_main* current_menu = nullptr;

constexpr int kAlt = MenuItem::kShortcutAlt;
constexpr int kCtrl = MenuItem::kShortcutCtrl;
constexpr int kShift = MenuItem::kShortcutShift;

// The toolbar pictures are the navigation bar's own drawings of the same windows.
struct Picture {
    // Must match, character for character, the picture name given to add_item.
    const char* name;
    int navigation_picture;
};
// Each picture name passed to add_item in this file has a row here; an item with a new picture
// needs a row as well.
constexpr Picture kPictures[] = {
    {"Cursor!", 1},       {"Custom005!", 2},   {"Custom050!", 3},      {"Custom046!", 4},
    {"Custom048!", 5},    {"ArrangeTables5!", 6}, {"Custom057!", 7},   {"Open!", 8},
    {"Tables!", 9},       {"Window!", 10},     {"PlaceColumn!", 11},   {"Database!", 12},
    {"RunReport5!", 14},  {"Destination!", 15}, {"Custom085!", 16},    {"Custom087!", 23},
    {"Prior5!", 24},      {"Run!", 25},
};

void register_pictures() {
    // The number is padded to two digits in the file name: 1 gives ":/navigation/large/01.png" and
    // 14 gives ":/navigation/large/14.png".
    for (const Picture& p : kPictures)
        register_toolbar_picture(QString::fromLatin1(p.name),
                                 QStringLiteral(":/navigation/large/%1.png").arg(p.navigation_picture, 2, 10, QLatin1Char('0')));
}

// An item with the fields the menu gives it; a null picture means no toolbar button.
MenuItem* add_item(MenuItem* parent, const char* name, const char* text, int shortcut = 0, const char* picture = nullptr,
               const char* tip = nullptr, int order = 0) {
    // Name and text are read as UTF-8 because both can hold Chinese; even one item name does
    // ("m_搭配关系设置").
    MenuItem* i = parent->add(QString::fromUtf8(name), QString::fromUtf8(text));
    i->set_shortcut(shortcut);
    // A tip without a picture, as on "文件", is kept as toolbar text only, and `order` is then
    // ignored. With neither, as on "设置", the item gets no toolbar data at all.
    if (picture)
        i->set_toolbar(QString::fromLatin1(picture), QString::fromUtf8(tip), order);
    else if (tip)
        i->set_toolbar_text(QString::fromUtf8(tip));
    return i;
}

// The frame the items act on.
Window* frame() { return find_window(win::w_main); }

// Opens a window as a sheet of the frame, listing the sheets under bar item `position`.
void sheet_of_frame(MenuItem* i, const char* window, int position) {
    // Converted here and captured by value, since the handler runs long after this call has
    // returned.
    const QString name = QString::fromLatin1(window);
    // frame() is called inside the handler, so the menu can be built before w_main exists.
    i->on_clicked([name, position] { open_sheet(name, frame(), position, kOpenCascaded); });
}

// The window items: choosing one checks it, clears the other two and arranges the sheets by its
// code; choosing it while checked clears its check mark and leaves the sheets where they are.
void window_items(const std::array<std::pair<MenuItem*, int>, 3>& items) {
    for (const auto& [i, code] : items) {
        // Each handler holds its own copy of the array, because the one passed in is a temporary
        // that is gone by the time of a click.
        i->on_clicked([i, code, items] {
            i->set_checked(!i->checked());
            // With "重叠显示" checked, choosing "非重叠显示" checks it, unchecks the first and arranges
            // with kArrangeTiled; choosing it once more ends here, with none of the three checked.
            if (!i->checked()) return;
            for (const auto& other : items)
                if (other.first != i) other.first->set_checked(false);
            // When w_main is absent or is no MdiFrame, the check marks have still changed but no
            // sheets are arranged.
            if (auto* f = dynamic_cast<MdiFrame*>(frame())) f->arrangesheets(code);
        });
    }
}

}  // namespace

m_main::m_main() : Menu(QStringLiteral("m_main")) {
    current_menu = this;
    // The query menu opens the library's own special-room query.
    register_library_windows();
    // Runs ahead of the first add_item, so that a picture name is registered before an item refers
    // to it.
    register_pictures();

    // The order of these five calls is the order of the bar. The position numbers given to
    // sheet_of_frame refer to it, so a bar item inserted here shifts their meaning.
    MenuItem* file = add_item(this, "m_1", "文件", 0, nullptr, "开始制作新课程表");
    MenuItem* settings = add_item(this, "m_13", "设置");
    MenuItem* query = add_item(this, "m_14", "查询");
    MenuItem* windows = add_item(this, "m_2", "窗口");
    MenuItem* help = add_item(this, "m_19", "帮助");

    // 文件
    add_item(file, "m_data", "数据库维护", kAlt, "Prior5!", "数据库简单维护 ", 18)->on_clicked([] { open_window(win::w_delete); });
    file->add_separator(QStringLiteral("m_-"));
    file->add_separator(QStringLiteral("m_-1"));
    // Order numbers are independent of the place in the menu: settings and queries take 1 to 16,
    // while the two items of "文件" have 18 and 30.
    MenuItem* exit = add_item(file, "m_exit", "退出", kAlt, "Run!", "退出本系统", 30);
    exit->set_item_type(ItemType::Exit);
    exit->on_clicked([] {
        // Looked up by name at the click; without a w_main the item does nothing.
        if (Window* f = frame()) f->close();
    });

    // 设置
    sheet_of_frame(add_item(settings, "m_26", "数据总控台", kShift, "Cursor!", "设置课程表初始数据", 1), win::w_initlize, 4);
    sheet_of_frame(add_item(settings, "m_21", "科目设置", kAlt, "Custom005!", "设置课程名称", 2), win::w_subject_name, 4);
    // Only a parent for the three entries below: it gets no click handler of its own.
    MenuItem* data = add_item(settings, "m_6", "相关资料设置", 0, nullptr, "输入与课程表相关的资料");
    sheet_of_frame(add_item(data, "m_8", "班级资料设置", kCtrl, "Custom050!", "输入相关班级资料", 5), win::w_class, 3);
    sheet_of_frame(add_item(data, "m_7", "科任教师设置", kCtrl, "Custom046!", "输入教师资料", 4), win::w_teacher_subject, 3);
    sheet_of_frame(add_item(data, "m_9", "功能室设置", kCtrl, "Custom048!", "输入功能室的有关资料", 6), win::w_classroom, 3);
    settings->add_separator(QStringLiteral("m_-3"));
    sheet_of_frame(add_item(settings, "m_搭配关系设置", "搭配关系设置", 0, "ArrangeTables5!", "课程与课时搭配关系设置", 7),
                   win::w_subject_class, 4);
    sheet_of_frame(add_item(settings, "m_18", "班级课时安排", kAlt, "Custom057!", "班级课时安排", 8), win::w_classes, 4);
    sheet_of_frame(add_item(settings, "m_11", "课程课时数设置", kCtrl, "Open!", "设置各门课程的课时数", 9), win::w_class_keshishu, 4);
    // Same caption as m_7 above but another window: m_7 opens w_teacher_subject, this one
    // w_class_teacher.
    sheet_of_frame(add_item(settings, "m_10", "科任教师设置", kAlt, "Tables!", "设置各门课程的科任教师", 10), win::w_class_teacher, 4);
    sheet_of_frame(add_item(settings, "m_12", "课程教室设置", kAlt, "Window!", "设置各门课程的教室", 11), win::w_class_classroom, 4);
    sheet_of_frame(add_item(settings, "m_24", "预先安排", kAlt, "PlaceColumn!", "进行特殊设置", 12), win::w_prior_step, 4);
    settings->add_separator(QStringLiteral("m_-4"));
    sheet_of_frame(add_item(settings, "m_25", "课程表生成", kAlt, "Database!", "生成课程表", 13), win::w_class_kechengbiao, 3);

    // 查询
    sheet_of_frame(add_item(query, "m_28", "临时调课"), win::w_diaoke, 4);
    query->add_separator(QStringLiteral("m_27"));
    sheet_of_frame(add_item(query, "m_15", "班级查询", kCtrl, "RunReport5!", "查询班级的课程表", 14), win::w_class_query, 4);
    sheet_of_frame(add_item(query, "m_16", "教师查询", kAlt, "Destination!", "教师课程表查询", 15), win::w_teacher_kechengbiao, 4);
    sheet_of_frame(add_item(query, "m_17", "功能室查询", kAlt, "Custom085!", "功能室的课程表查询", 16), win::w_classroom_kechengbiao, 4);

    // 窗口: the frame lists its open sheets after these three items.
    window_items({{{add_item(windows, "m_3", "重叠显示"), kArrangeCascaded},
                   {add_item(windows, "m_4", "非重叠显示"), kArrangeTiled},
                   {add_item(windows, "m_5", "全视窗显示"), kArrangeLayered}}});

    // 帮助
    help->set_toolbar_down_picture(QStringLiteral("ArrangeIcons!"));
    MenuItem* about = add_item(help, "m_20", "关于本系统", kAlt, "Custom087!", "系统信息", 19);
    about->set_item_type(ItemType::About);
    sheet_of_frame(about, win::w_about, 4);
}

m_main::~m_main() {
    // A menu destroyed after a newer one was made must leave the newer one's pointer in place.
    if (current_menu == this) current_menu = nullptr;
}

m_main* m_main::current() { return current_menu; }

}  // namespace orv
