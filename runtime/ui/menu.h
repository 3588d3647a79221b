// Menus: a tree of named items with captions, enabled, checked and visible flags and a clicked
// event. An item may also name a toolbar picture: the frame that carries the menu then shows it as
// a toolbar button (runtime/ui/window.h), and pressing the button chooses the item. A menu object (the root) becomes a window's menu bar, or shows one of its items' submenus
// as a pop-up. Choosing an item runs its clicked handler synchronously; `trigger` runs it by
// code. A disabled item cannot be chosen by the user, but `trigger` still runs it.
//
// A pop-up goes through the prompter (runtime/ui/prompter.h): the program shows a real pop-up menu
// and waits for it to close; tests choose an item, or none, from a script and see the item states
// as they were when the pop-up opened.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace orv {

class Window;

class MenuItem {
public:
    MenuItem(const QString& name, const QString& text);
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const QString& name() const { return name_; }
    QString text() const { return text_; }
    void set_text(const QString& text);
    MenuItem* parent() const { return parent_; }

    // Adds a child item at the end; the item owns it.
    MenuItem* add(const QString& name, const QString& text);
    // Adds a separator line (an item without caption or event), named or not.
    MenuItem* add_separator(const QString& name = QString());
    // Removes and destroys a child item; false when it is not a child of this item.
    bool remove(MenuItem* child);
    // This item or the first item below it of that name; nullptr when there is none.
    MenuItem* item(const QString& name);
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }

    void set_enabled(bool on);
    bool enabled() const { return enabled_; }
    void set_checked(bool on);
    bool checked() const { return checked_; }
    void set_visible(bool on);
    bool visible() const { return visible_; }
    bool separator() const { return separator_; }

    // The shortcut code as the menu definitions store it: a key code plus the modifier flags
    // kShortcutAlt, kShortcutCtrl and kShortcutShift. A code whose key code is 0 names no key: no
    // key press chooses the item, and nothing is shown beside its caption.
    static constexpr int kShortcutAlt = 256;
    static constexpr int kShortcutCtrl = 512;
    static constexpr int kShortcutShift = 1024;
    void set_shortcut(int code) { shortcut_ = code; }
    int shortcut() const { return shortcut_; }

    // The item's role (0 normal, 1 exit, 2 about), kept for whoever reads it.
    enum class ItemType { Normal = 0, Exit = 1, About = 2 };
    void set_item_type(ItemType type) { item_type_ = type; }
    ItemType item_type() const { return item_type_; }

    // The item's toolbar button: the name of its picture (none: no button), its text (the
    // button's tip), its place (buttons are sorted by it, ascending) and the name of the picture
    // of the pressed button (kept, not shown). Toolbar pictures are found by name among those
    // made known with register_toolbar_picture.
    void set_toolbar(const QString& picture, const QString& text, int order);
    const QString& toolbar_picture() const { return toolbar_picture_; }
    void set_toolbar_text(const QString& text);
    const QString& toolbar_text() const { return toolbar_text_; }
    int toolbar_order() const { return toolbar_order_; }
    void set_toolbar_down_picture(const QString& picture) { toolbar_down_picture_ = picture; }
    const QString& toolbar_down_picture() const { return toolbar_down_picture_; }

    void on_clicked(std::function<void()> handler) { clicked_ = std::move(handler); }
    // Runs the clicked handler now; false when there is none.
    bool trigger();
    // Work to do each time the item's pull-down opens, before its items are shown.
    void on_opening(std::function<void()> handler) { opening_ = std::move(handler); }
    // Runs that work now (the pull-down does when it opens); false when there is none.
    bool opening();

    // Shows this item's children as a pop-up at (x, y) in layout units of `relative_to` (the
    // screen when nullptr) and waits until it closes. A chosen item's clicked event has run when
    // this returns.
    void popmenu(int x, int y, Window* relative_to = nullptr);

    // The Qt action that stands for the item in a menu bar or pop-up (made on first use).
    QAction* action();
    // Shows the children as a real pop-up at a screen position (pixels); the Qt prompter's way.
    void show_popup(const QPoint& screen_position);
    // The Qt action of the item's toolbar button (made on first use; the item must name a picture).
    QAction* toolbar_action();

private:
    QMenu* submenu();
    void sync();

    QString name_, text_;
    MenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> items_;
    bool enabled_ = true, checked_ = false, visible_ = true, separator_ = false;
    int shortcut_ = 0;
    ItemType item_type_ = ItemType::Normal;
    QString toolbar_picture_, toolbar_text_, toolbar_down_picture_;
    int toolbar_order_ = 0;
    std::function<void()> clicked_, opening_;
    QAction* action_ = nullptr;
    QAction* toolbar_action_ = nullptr;
    std::unique_ptr<QMenu> submenu_;
};

// A menu object: the root of an item tree (its own caption is not shown).
class Menu : public MenuItem {
public:
    explicit Menu(const QString& name) : MenuItem(name, QString()) {}
    // Puts the top-level items into a menu bar.
    void fill(QMenuBar* bar);
    // Every item of the tree that names a toolbar picture, by toolbar order (items of the same
    // order in tree order).
    std::vector<MenuItem*> toolbar_items();
};

// Makes a toolbar picture known by name: the picture file (a resource path or a file) its
// buttons show. A later registration of the same name replaces it.
void register_toolbar_picture(const QString& name, const QString& file);
// The file of a toolbar picture, or an empty text for a name never registered.
QString toolbar_picture_file(const QString& name);

}  // namespace orv
