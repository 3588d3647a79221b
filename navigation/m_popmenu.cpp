/*
 * Builds the frame's menu bar and carries out its commands. The icon and colour commands look the
 * navigation bar up by name on each click, change nothing when it is not found, and otherwise work
 * through its wf_ functions. The window pull-down is refilled whenever it opens, from the same
 * working_windows() list that its arranging commands use, so both cover the same windows.
 */
#include "navigation/m_popmenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <vector>

#include "schema/window_names.h"
#include "navigation/w_outlook.h"
#include "core/edition.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace orv {

namespace {

// The window pull-down's own items; the list of open windows follows them.
constexpr int kWindowMenuItems = 6;
const QString kSheetPrefix = QStringLiteral("sheet:");

w_outlook* navigation_bar() { return dynamic_cast<w_outlook*>(find_window(win::w_outlook)); }

void switch_view(bool large) {
    w_outlook* nav = navigation_bar();
    if (!nav) return;
    nav->wf_redraw(false);
    if (large)
        nav->wf_bigicon();
    else
        nav->wf_smallicon();
    nav->wf_redraw(true);
    // Comes last because the arrows depend on how far the list can scroll, which may differ
    // between the two views.
    nav->wf_isscroll();
}

// Every opening starts from pure red with the same two custom colours; what the user changes in
// the dialog's custom places is dropped when it closes.
void choose_list_color(bool text) {
    long color = rgb(255, 0, 0);
    const std::vector<long> custom{rgb(255, 200, 0), rgb(160, 84, 127)};
    // The colour is passed in as the starting choice and read back as the result; a false answer
    // leaves the list's colours as they were.
    if (!choose_color(color, custom)) return;
    w_outlook* nav = navigation_bar();
    if (!nav) return;
    if (text)
        nav->wf_settextcolor(color);
    else
        nav->wf_setbackcolor(color);
}

// Without an action the item gets no click handler, as for the pull-downs themselves. The parent
// keeps the item; the returned pointer only serves to add entries below it.
MenuItem* command(MenuItem* parent, const char* name, const char* caption, std::function<void()> action = {}) {
    MenuItem* item = parent->add(QString::fromUtf8(name), QString::fromUtf8(caption));
    if (action) item->on_clicked(std::move(action));
    return item;
}

}  // namespace

bool open_manual(const QString& folder) {
    const QString path = QDir(folder).absoluteFilePath(QString::fromUtf8(kManualFile));
    if (!QFileInfo(path).isFile()) {
        messagebox(QStringLiteral("提示"),
                   QStringLiteral("找不到使用手册：%1\n请把“%2”放回程序所在的文件夹。").arg(QDir::toNativeSeparators(path),
                                                                                     QString::fromUtf8(kManualFile)));
        return false;
    }
    // The callback holds its own copy of the path because it may run after this function has
    // returned. So true means that the file was found and its opening requested, not that a viewer
    // has shown it.
    open_document(path, [path](const QString& reason) {
        messagebox(QStringLiteral("提示"),
                   QStringLiteral("无法打开使用手册：%1\n%2，请用浏览器打开这个文件。").arg(QDir::toNativeSeparators(path), reason));
    });
    return true;
}

std::vector<Window*> working_windows() {
    std::vector<Window*> out;
    for (Window* w : open_windows())
        if (w->kind() != WindowKind::MdiFrame && w->kind() != WindowKind::Child && w->is_open()) out.push_back(w);
    return out;
}

void list_open_windows(MenuItem& window_menu) {
    // The old entries are collected before any is removed, since removing during the walk would
    // shift the indexes and skip entries.
    std::vector<MenuItem*> old;
    // Indexes 0 to 5 are the three separators and three commands that make_m_popmenu adds, so a
    // window's entry starts at 6. Adding or dropping a fixed item there means changing
    // kWindowMenuItems too.
    for (size_t i = kWindowMenuItems; i < window_menu.items().size(); ++i) old.push_back(window_menu.items()[i].get());
    for (MenuItem* item : old) window_menu.remove(item);
    for (Window* w : working_windows()) {
        const QString name = w->name();
        // A window whose title is blank is listed under its name, so that no entry appears without
        // a caption.
        const QString caption = w->title().trimmed().isEmpty() ? name : w->title().trimmed();
        MenuItem* item = window_menu.add(kSheetPrefix + name, caption);
        // Captures the name rather than the Window pointer, which could dangle if the window
        // closed while its entry still stood in the menu.
        item->on_clicked([name] { open_window(name); });
    }
}

std::unique_ptr<Menu> make_m_popmenu() {
    auto menu = std::make_unique<Menu>(QStringLiteral("m_popmenu"));

    MenuItem* icons = command(menu.get(), "m_rightclicked", "图标管理    ");
    icons->add_separator(QStringLiteral("m_2"));
    command(icons, "m_3", "大图标", [] { switch_view(true); });
    icons->add_separator(QStringLiteral("m_1"));
    command(icons, "m_4", "小图标", [] { switch_view(false); });
    icons->add_separator(QStringLiteral("m_-3"));

    MenuItem* colors = command(menu.get(), "m_rightclickedontitle", "颜色管理     ");
    colors->add_separator(QStringLiteral("m_-5"));
    command(colors, "m_13", "改变前景颜色", [] { choose_list_color(true); });
    colors->add_separator(QStringLiteral("m_5"));
    command(colors, "m_14", "改变背景颜色", [] { choose_list_color(false); });
    colors->add_separator(QStringLiteral("m_-6"));

    // The library's earlier bar has no help pull-down and ends with the window pull-down.
    if constexpr (!kLibraryEdition) {
        MenuItem* help = command(menu.get(), "m_帮助", "帮助  ");
        command(help, "m_帮助文档", "帮助文档", [] { open_manual(QCoreApplication::applicationDirPath()); });
        command(help, "m_关于Orvane", "关于Orvane", [] { open_window(win::w_about); });
    }

    MenuItem* windows = command(menu.get(), "m_窗口管理", "窗口管理");
    windows->add_separator(QStringLiteral("m_11"));
    // The working windows are arranged in the frame's work area right of the navigation bar, so
    // that the menu bar and the bar stay in sight.
    command(windows, "m_6", "重叠显示", [] { cascade_windows(working_windows()); });
    windows->add_separator(QStringLiteral("m_7"));
    command(windows, "m_8", "非重叠显示", [] { tile_windows(working_windows()); });
    windows->add_separator(QStringLiteral("m_9"));
    command(windows, "m_10", "全视窗", [] { layer_windows(working_windows()); });
    // The captured pointer belongs to the menu being built and stays valid when the unique_ptr is
    // handed to the caller, as only ownership moves.
    windows->on_opening([windows] { list_open_windows(*windows); });

    if constexpr (!kLibraryEdition) {
        command(menu.get(), "m_0", "");
        command(menu.get(), "m_12", "");
    }
    return menu;
}

}  // namespace orv
