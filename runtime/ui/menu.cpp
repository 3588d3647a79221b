/*
 * Keeps a tree of menu items and mirrors each item's state onto Qt actions that are made only when
 * first asked for. Setters store the new value and call sync(), which copies the state to
 * whichever of the menu and toolbar actions exist. A click on either action runs the item's
 * handler and then syncs again. Toolbar buttons are gathered by walking the tree, with picture
 * files looked up in one table shared by all menus.
 */
#include "runtime/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QIcon>
#include <algorithm>
#include <map>

#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace orv {

MenuItem::MenuItem(const QString& name, const QString& text) : name_(name), text_(text) {}

MenuItem::~MenuItem() {
    // Children first (their actions leave this item's submenu), then the action that shows the
    // submenu, then the submenu itself.
    items_.clear();
    delete toolbar_action_;
    delete action_;
    submenu_.reset();
}

void MenuItem::set_text(const QString& text) {
    text_ = text;
    sync();
    // The submenu carries its own title, which sync() does not touch.
    if (submenu_) submenu_->setTitle(text);
}

MenuItem* MenuItem::add(const QString& name, const QString& text) {
    auto child = std::make_unique<MenuItem>(name, text);
    child->parent_ = this;
    MenuItem* raw = child.get();
    items_.push_back(std::move(child));
    if (submenu_) submenu_->addAction(raw->action());
    // The first child turns an existing plain action into one that opens a submenu. If submenu()
    // builds the menu here, it picks up the child from items_, so the child is not added twice.
    if (action_ && items_.size() == 1) action_->setMenu(submenu());
    return raw;
}

MenuItem* MenuItem::add_separator(const QString& name) {
    MenuItem* s = add(name, QString());
    s->separator_ = true;
    // add() may already have created the action as an ordinary entry, before separator_ was set.
    s->sync();
    return s;
}

// Looks among direct children only. On true the child has been destroyed, so pointers to it are
// dead.
bool MenuItem::remove(MenuItem* child) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == items_.end()) return false;
    // The child's destructor takes its action out of this item's submenu.
    items_.erase(it);
    return true;
}

bool MenuItem::opening() {
    if (!opening_) return false;
    // Runs a copy, so a handler that assigns a new one does not destroy the function being
    // executed.
    auto handler = opening_;
    handler();
    return true;
}

// Searches depth first, starting with this item; with duplicate names the first in tree order
// wins.
MenuItem* MenuItem::item(const QString& name) {
    if (name_ == name) return this;
    for (auto& c : items_)
        if (MenuItem* found = c->item(name)) return found;
    return nullptr;
}

void MenuItem::set_toolbar(const QString& picture, const QString& text, int order) {
    toolbar_picture_ = picture;
    toolbar_text_ = text;
    toolbar_order_ = order;
    sync();
}

void MenuItem::set_toolbar_text(const QString& text) {
    toolbar_text_ = text;
    sync();
}

void MenuItem::set_enabled(bool on) {
    enabled_ = on;
    sync();
}

void MenuItem::set_checked(bool on) {
    checked_ = on;
    sync();
}

void MenuItem::set_visible(bool on) {
    visible_ = on;
    sync();
}

bool MenuItem::trigger() {
    if (!clicked_) return false;
    auto handler = clicked_;
    handler();
    return true;
}

void MenuItem::popmenu(int x, int y, Window* relative_to) {
    QPoint at = relative_to ? relative_to->map_to_screen(x, y) : QPoint(units_to_pixels_x(x), units_to_pixels_y(y));
    prompter().popup(*this, at);
}

QAction* MenuItem::action() {
    if (!action_) {
        action_ = new QAction(text_);
        // The item's checked flag is the program's to set: put it back after Qt toggles it.
        QObject::connect(action_, &QAction::triggered, [this] {
            trigger();
            sync();
        });
        if (!items_.empty()) action_->setMenu(submenu());
        sync();
    }
    return action_;
}

QAction* MenuItem::toolbar_action() {
    if (!toolbar_action_) {
        toolbar_action_ = new QAction;
        QObject::connect(toolbar_action_, &QAction::triggered, [this] {
            trigger();
            sync();
        });
        sync();
    }
    return toolbar_action_;
}

// Building a submenu asks each child for its action, which in turn builds the submenus of children
// that have items.
QMenu* MenuItem::submenu() {
    if (!submenu_) {
        submenu_ = std::make_unique<QMenu>(text_);
        for (auto& c : items_) submenu_->addAction(c->action());
        QObject::connect(submenu_.get(), &QMenu::aboutToShow, [this] { opening(); });
    }
    return submenu_.get();
}

void MenuItem::sync() {
    if (toolbar_action_) {
        const QString file = toolbar_picture_file(toolbar_picture_);
        toolbar_action_->setIcon(file.isEmpty() ? QIcon() : QIcon(file));
        // A picture never made known shows the button's text instead.
        toolbar_action_->setText(file.isEmpty() ? (toolbar_text_.trimmed().isEmpty() ? text_ : toolbar_text_.trimmed())
                                                : toolbar_text_);
        toolbar_action_->setToolTip(toolbar_text_.trimmed().isEmpty() ? text_ : toolbar_text_.trimmed());
        toolbar_action_->setEnabled(enabled_);
        toolbar_action_->setVisible(visible_);
    }
    if (!action_) return;
    action_->setText(text_);
    action_->setSeparator(separator_);
    action_->setEnabled(enabled_);
    // Checkable only while checked, so a click on an unchecked item toggles nothing in Qt.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    action_->setVisible(visible_);
}

void MenuItem::show_popup(const QPoint& screen_position) { submenu()->exec(screen_position); }

// Adds the top level only; deeper items come along through the submenus attached to their actions.
void Menu::fill(QMenuBar* bar) {
    for (auto& c : items()) bar->addAction(c->action());
}

namespace {

void collect_toolbar_items(MenuItem& item, std::vector<MenuItem*>& out) {
    for (auto& c : item.items()) {
        if (!c->toolbar_picture().isEmpty() && !c->separator()) out.push_back(c.get());
        collect_toolbar_items(*c, out);
    }
}

std::map<QString, QString>& toolbar_pictures() {
    // Created on first use, so registration works even during static initialisation.
    static std::map<QString, QString> pictures;
    return pictures;
}

}  // namespace

std::vector<MenuItem*> Menu::toolbar_items() {
    std::vector<MenuItem*> out;
    collect_toolbar_items(*this, out);
    // Equal orders keep their tree order: items ordered 2, 1, 1 come out as second, third, first.
    std::stable_sort(out.begin(), out.end(), [](MenuItem* a, MenuItem* b) { return a->toolbar_order() < b->toolbar_order(); });
    return out;
}

// A repeated name replaces the earlier file; existing buttons show it after their next sync().
void register_toolbar_picture(const QString& name, const QString& file) { toolbar_pictures()[name] = file; }

QString toolbar_picture_file(const QString& name) {
    auto it = toolbar_pictures().find(name);
    return it == toolbar_pictures().end() ? QString() : it->second;
}

}  // namespace orv
