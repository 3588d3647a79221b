// Menus: a tree of named items with captions, enabled, checked and visible flags and a clicked
// event. A menu object (the root) becomes a window's menu bar, or shows one of its items' submenus
// as a pop-up. Choosing an item runs its clicked handler synchronously; `trigger` runs it by
// code. A disabled item cannot be chosen by the user, but `trigger` still runs it.
//
// A pop-up goes through the prompter (runtime/prompter.h): the program shows a real pop-up menu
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

private:
    QMenu* submenu();
    void sync();

    QString name_, text_;
    MenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> items_;
    bool enabled_ = true, checked_ = false, visible_ = true, separator_ = false;
    std::function<void()> clicked_, opening_;
    QAction* action_ = nullptr;
    std::unique_ptr<QMenu> submenu_;
};

// A menu object: the root of an item tree (its own caption is not shown).
class Menu : public MenuItem {
public:
    explicit Menu(const QString& name) : MenuItem(name, QString()) {}
    // Puts the top-level items into a menu bar.
    void fill(QMenuBar* bar);
};

}  // namespace orv
