// The thin controls the windows place. Item positions are 1-based; 0 means "none". Setting a
// control's state from code (selecting an item, ticking a box, choosing a tab) fires no event;
// events come from the user, or from `trigger` by name.
//
// Events by control:
//   CommandButton, PictureButton, CheckBox, RadioButton, Picture: "clicked"
//   any control, once a handler is set (Control::on_mouse): "mousemove", "mousedown"
//   SingleLineEdit, EditMask: "modified" (the text was changed and the field left or Enter pressed)
//   EditMask: "losefocus" (the field lost the focus, changed or not; after "modified")
//   DropDownListBox, ListBox: "selectionchanged"(index); ListBox also "doubleclicked"(index, 0
//             where no item was hit)
//   DropDownListBox: "modified" (the user chose an item, or typed a text into an editable list
//             and left it or pressed Enter); "dropdown" (its list is about to open: a handler may
//             change the items, and the list shows them as it leaves them)
//   Tab: "selectionchanged"(new page index)
//   TreeView: "clicked", "doubleclicked", "selectionchanged" (item handle; 0 where no item was hit)
//   ListView: "clicked", "doubleclicked", "rightclicked", "itemchanged" (item index; 0 where no
//             item was hit)
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/ui/control.h"

class QAbstractButton;
class QAbstractSpinBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv {

class MaskSpinBox;

// A control over one of Qt's buttons: its caption, and "clicked" when the user presses it.
class Button : public Control {
public:
    QString text() const override;
    void set_text(const QString& text) override;

protected:
    explicit Button(QAbstractButton* button);
    // What a press of the user does; by default it fires "clicked".
    virtual void pressed_by_user();
    QAbstractButton* button_;
};

class CommandButton : public Button {
public:
    explicit CommandButton(const QString& text = QString());
    // The button that Enter presses in its window.
    void set_default(bool on);
    bool is_default() const { return default_; }
    // The button that Esc presses in its window.
    void set_cancel(bool on) { cancel_ = on; }
    bool is_cancel() const { return cancel_; }

private:
    bool default_ = false, cancel_ = false;
};

class StaticText : public Control {
public:
    explicit StaticText(const QString& text = QString());
    QString text() const override;
    void set_text(const QString& text) override;
    void set_alignment(Qt::Alignment alignment);

private:
    QLabel* label_;
};

class SingleLineEdit : public Control {
public:
    explicit SingleLineEdit(const QString& text = QString());
    QString text() const override;
    void set_text(const QString& text) override;
    void set_limit(int characters);  // 0: no limit
    void set_display_only(bool on);
    // Selects `length` characters from position `start` (1-based).
    void select_text(int start, int length);
    QString selected_text() const;

private:
    QLineEdit* edit_;
};

// A numeric entry field: a mask of '#' places (up to that many digits), optionally with spin
// buttons that step within a range. Only digits can be typed. A typed value is not tested against
// the range; the spin buttons never leave it, nor the mask's largest number.
class EditMask : public Control {
public:
    explicit EditMask(const QString& mask);
    QString text() const override;
    // Takes the text when it fits the mask; otherwise the field keeps what it had.
    void set_text(const QString& text) override;
    int digits() const;

    void set_spin(int increment, int minimum, int maximum);
    // Moves the value as that many presses of the spin buttons would (negative: down).
    void spin(int steps);
    // After the last place of the mask is filled, the focus moves on to the next control.
    void set_auto_skip(bool on);
    void set_alignment(Qt::Alignment alignment);

private:
    explicit EditMask(MaskSpinBox* box);
    MaskSpinBox* box_;
};

// What the drop-down list and the list box share: a list of text items, optionally kept sorted.
class ItemList : public Control {
public:
    // Items kept in the list's sorted order (a Chinese collation) as they are added.
    void set_sorted(bool on) { sorted_ = on; }

    long add_item(const QString& text);  // position the item took
    // At a position (1-based; past the end appends); a sorted list puts it in its sorted place.
    long insert_item(const QString& text, long index);
    long delete_item(long index);        // items left; -1 for a position outside the list
    void reset();
    long total_items() const { return count(); }
    QString item_text(long index) const;  // "" outside the list
    // Position of the first item equal to the text at or after `start`; 0 when there is none.
    long find_item(const QString& text, long start = 1) const;

protected:
    explicit ItemList(QWidget* widget) : Control(widget) {}
    // The widget's own list, 0-based.
    virtual long count() const = 0;
    virtual QString text_at(long i) const = 0;
    virtual void insert_at(long i, const QString& text) = 0;
    virtual void remove_at(long i) = 0;
    virtual void remove_all() = 0;
    long current_argument(const QString& event) const override;
    virtual long selected() const = 0;

    bool setting_ = false;  // the program itself is changing the list: no events
    bool sorted_ = false;
};

class DropDownListBox : public ItemList {
public:
    DropDownListBox();
    // The user may type a text that is not an item.
    void set_allow_edit(bool on);

    // Selects the first item equal to the text (whole-text comparison); its position, or 0 when
    // there is none (the selection then stays as it was).
    long select_item(const QString& text, long start = 1);
    // Selects an item by position; 0 clears the selection. Returns the position, or 0.
    long select_item(long index);
    long selected_index() const { return selected(); }
    // Selected item's text, or the typed text of an editable list; "" when nothing is chosen.
    QString text() const override;
    void set_text(const QString& text) override;

protected:
    long count() const override;
    QString text_at(long i) const override;
    void insert_at(long i, const QString& text) override;
    void remove_at(long i) override;
    void remove_all() override;
    long selected() const override;
    // One line high, whatever height it is given: the given height is that of its open list,
    // which shows as many items as fit in it.
    int shown_height(int given) const override;

private:
    QComboBox* combo_;
};

class ListBox : public ItemList {
public:
    ListBox();
    long select_item(long index);  // 0 clears the selection
    long selected_index() const { return selected(); }
    QString text() const override;  // the selected item's text

protected:
    long count() const override;
    QString text_at(long i) const override;
    void insert_at(long i, const QString& text) override;
    void remove_at(long i) override;
    void remove_all() override;
    long selected() const override;

private:
    QListWidget* list_;
};

class CheckBox : public Button {
public:
    explicit CheckBox(const QString& text = QString());
    bool checked() const;
    void set_checked(bool on);
};

// Radio buttons that lie inside the same group box on the same host form one group (and so do
// those inside no group box): checking one clears the others.
class RadioButton : public Button {
public:
    explicit RadioButton(const QString& text = QString());
    bool checked() const;
    void set_checked(bool on);

protected:
    void pressed_by_user() override;

private:
    void clear_group();
};

// A frame with a caption drawn behind the controls it surrounds.
class GroupBox : public Control {
public:
    explicit GroupBox(const QString& text = QString());
    QString text() const override;
    void set_text(const QString& text) override;
    // True when the rectangle (layout units) lies inside the frame.
    bool contains(int x, int y, int width, int height) const;

private:
    QGroupBox* box_;
};

class TabPage;

class Tab : public Control {
public:
    Tab();
    ~Tab() override;
    TabPage* add_page(const QString& name, const QString& text);
    TabPage* page(const QString& name) const;
    TabPage* page(long index) const;  // 1-based; nullptr outside
    long total_pages() const { return static_cast<long>(pages_.size()); }
    long select_tab(long index);       // the page shown; 0 for a position outside
    long selected_tab() const;
    void shutdown() override;
    // A tab takes its host's room and hands it on to every page, for the page's own grid.
    bool takes_room() const override { return true; }

protected:
    long current_argument(const QString& event) const override;
    void on_grown(int width, int height) override;

private:
    friend class TabPage;
    QTabWidget* tabs_;
    std::vector<std::unique_ptr<TabPage>> pages_;
    bool setting_ = false;
};

class TabPage : public Control, public ControlHost {
public:
    TabPage(Tab* tab, const QString& text);
    ~TabPage() override;
    using Control::trigger;      // the page's own events
    using ControlHost::trigger;  // the events of its controls, by control name
    QWidget* surface() const override { return widget(); }
    QString text() const override { return text_; }
    void set_text(const QString& text) override;
    // A hidden page has no tab to choose; its controls exist all the same.
    void set_visible(bool on) override;
    void set_enabled(bool on) override;
    void shutdown() override;

private:
    int position() const;
    Tab* tab_;
    QString text_;
};

struct TreeItem {
    long handle = 0;
    long parent = 0;  // 0 for an item at the top level
    int level = 0;    // 1 at the top level
    QString label;
    int picture = 0;
    int selected_picture = 0;
};

class TreeView : public Control {
public:
    TreeView();
    long add_picture(const QString& file);  // position in the picture list

    // Adds an item as the first or last child of `parent` (0: the top level); its handle, or -1
    // when the parent does not exist.
    long insert_item_first(long parent, const QString& label, int picture, int selected_picture);
    long insert_item_last(long parent, const QString& label, int picture, int selected_picture);
    // Deletes an item with its children; 0 deletes every item. 1, or -1 for an unknown handle.
    int delete_item(long handle);
    std::optional<TreeItem> item(long handle) const;
    long parent_of(long handle) const;  // 0 at the top level, -1 for an unknown handle
    std::vector<long> children(long handle) const;  // 0: the top-level items
    long total_items() const;
    int select_item(long handle);
    long selected_item() const;
    void expand(long handle);

protected:
    long current_argument(const QString& event) const override;

private:
    long insert(long parent, const QString& label, int picture, int selected_picture, bool first);
    QTreeWidgetItem* find(long handle) const;
    long handle_of(QTreeWidgetItem* item) const;
    QTreeWidget* tree_;
    std::vector<QString> pictures_;
    long next_handle_ = 1;
    bool setting_ = false;
};

enum class ListViewMode { LargeIcon, SmallIcon, List };

// The vertical scroll state of a list, in pixels: the scroll bar's position, the height of all
// its items and the height of the part shown.
struct ScrollState {
    int position = 0;
    int content = 0;
    int page = 0;
    bool can_scroll_up() const { return position > 0; }
    bool can_scroll_down() const { return position + page < content; }
};

class ListView : public Control {
public:
    ListView();
    long add_large_picture(const QString& file);
    long add_small_picture(const QString& file);
    // The picture shown for an item in the current view ("" when it has none).
    QString shown_picture(long index) const;
    void set_view(ListViewMode mode);
    ListViewMode view() const { return mode_; }
    // Several items may be selected at once (with Ctrl and Shift).
    void set_extended_selection(bool on);
    // Switches painting off while the view changes, and on again.
    void set_redraw(bool on);
    bool redraw() const;
    // Keeps the items off a strip along the top and the bottom edge (pixels), where something
    // laid over the list may stand without covering any item; the items scroll between them.
    void set_item_margins(int top, int bottom);

    ScrollState vertical_scroll() const;
    // Scrolls by lines as the scroll bar's arrows do: negative up, positive down; stops at the ends.
    void scroll_lines(int lines);
    // Position of the first item from `start` on (1-based, 0: the first) whose label begins with
    // `text` (the whole label unless `partial`), going round to the top; -1 when none matches.
    long find_item(const QString& text, long start = 0, bool partial = true) const;
    // Opens the label of an item for editing in place; -1 outside the list.
    int edit_label(long index);

    long add_item(const QString& label, int picture);
    int delete_item(long index);  // 1, or -1 outside the list
    void delete_items();
    long total_items() const;
    QString item_label(long index) const;
    int item_picture(long index) const;  // 0 outside the list
    int select_item(long index);
    long selected_index() const;

protected:
    long current_argument(const QString& event) const override;

private:
    void refresh_icons();
    void fit_cells();
    QListWidget* list_;
    std::vector<QString> large_, small_;
    ListViewMode mode_ = ListViewMode::LargeIcon;
    bool setting_ = false;
};

class Picture : public Control {
public:
    explicit Picture(const QString& file = QString());
    void set_picture(const QString& file);
    const QString& picture() const { return file_; }
    // Where the picture lies within the control (top left by default).
    void set_alignment(Qt::Alignment alignment);
    // Lets the pointer through to whatever lies under the picture (a button it is drawn over); the
    // picture itself then reports nothing.
    void set_pointer_through(bool on);

private:
    QLabel* label_;
    QString file_;
};

// A control made of controls (a user object): a panel carrying controls of its own, placed
// relative to it, drawn with a border when asked. Its own events are those its maker fires or
// posts; disabling it disables what lies on it.
class UserObject : public Control, public ControlHost {
public:
    UserObject();
    ~UserObject() override;
    using Control::trigger;      // the object's own events
    using ControlHost::trigger;  // the events of its controls, by control name
    QWidget* surface() const override { return widget(); }
    void set_border(bool on);
    bool border() const { return border_; }
    void shutdown() override;

private:
    bool border_ = false;
};

class PictureButton : public Button {
public:
    explicit PictureButton(const QString& text = QString(), const QString& picture = QString());
    void set_picture(const QString& file);
    void set_disabled_picture(const QString& file);
    const QString& picture() const { return picture_; }
    void set_enabled(bool on) override;
    // Draws the button and takes the mouse only inside the ellipse of that rectangle (pixels of
    // the button, right and bottom edges excluded), whatever the button's size.
    void set_ellipse(int left, int top, int right, int bottom);
    // The ellipse's rectangle; empty while the button is rectangular.
    QRect ellipse() const { return ellipse_; }
    // "clicked" fires when the mouse button goes down on the button, queued to run right after
    // the press, and not again on its release.
    void set_acts_on_press(bool on) { acts_on_press_ = on; }

protected:
    void pressed_by_user() override;

private:
    void show_picture();
    QString picture_, disabled_picture_;
    QRect ellipse_;
    bool acts_on_press_ = false;
};

}  // namespace orv
