// The navigation bar: a narrow column inside the frame with one title button per group and one
// list that shows the items of the shown group under its title; the titles of the later groups
// stand at the bottom of the column. Clicking a title shows its group; double-clicking an item
// opens its window (each window once: an open one comes to the front) or, for "退出系统", ends
// the program. Two round arrows over the list scroll it a line at a time and show only while the
// list can scroll their way; they stand in strips along the list's edges that hold no item, so
// they never cover a label.
//
// Positions and sizes are layout units. The bar takes the height of the frame's work area and
// follows it when the frame changes size.
#pragma once

#include <vector>

#include "navigation/uo_scrollbutton.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"

namespace orv {

// One item of the list as wf_getitem reads it.
struct NavListItem {
    QString label;
    int picture = 0;
};

class w_outlook : public Window {
public:
    w_outlook();

    uo_scrollbutton* pb_2 = nullptr;  // down
    uo_scrollbutton* pb_1 = nullptr;  // up
    ListView* lv_1 = nullptr;
    CommandButton* cb_1 = nullptr;    // title of the first group

    // The groups' title buttons from the top (position 1 is cb_1), their number, and the position
    // of the shown group.
    const std::vector<CommandButton*>& lanmu() const { return lanmu_; }
    int lanmunum() const { return lanmunum_; }
    int nowlanmu() const { return nowlanmu_; }

    // Group functions. wf_newlanmu adds a group unless one of that title exists, makes it the
    // shown one and queues a layout pass and a click on its title. wf_findlanmu answers the
    // position of the first group of that title, or 0. wf_getlanmu answers the shown group's
    // title ("" when none is shown). wf_deletelanmu removes a group other than the first and
    // shows the group before it; a position outside 2..lanmunum changes nothing.
    void wf_newlanmu(const QString& title);
    int wf_findlanmu(const QString& title) const;
    QString wf_getlanmu() const;
    void wf_deletelanmu(int position);

    // Fills the list with the items of the group of that title (none for an unknown title) and
    // lays the bar out again.
    void clickedontitle(const QString& title);
    // A click on a title button: makes its group the shown one (the first when its title is not
    // found) and shows it.
    void title_clicked(CommandButton* title);
    // A double-click on the item at that position of the list (below 1: no item).
    void open_item(long index);

    // Window and list functions used by the menu bar.
    void wf_setpos(int x, int y);
    void wf_setsize(int width, int height);
    void wf_bigicon();
    void wf_smallicon();
    void wf_setbackcolor(long color);
    void wf_settextcolor(long color);
    void wf_redraw(bool on);
    // Shows the down arrow while items lie below the part of the list shown, the up arrow while
    // the list is scrolled away from its top.
    void wf_isscroll();

    // Item functions: the selected item (an empty one when nothing is selected), delete, append,
    // find by the beginning of a label (-1 when none), the selected position (-1 when none), and
    // editing the selected item's label in place.
    NavListItem wf_getitem() const;
    void wf_deleteitem(long index);
    void wf_additem(const QString& label, int picture);
    long wf_finditem(const QString& text) const;
    long wf_getitemindex() const;
    void wf_edititem();

    // One press of an arrow: rechecks the arrows, then scrolls one line (-1 up, 1 down).
    void scroll_step(int direction);

    // The layout pass, run whenever the bar's size changes and after a group is shown.
    void layout();

protected:
    void on_create() override;
    void on_open() override;
    void on_resize() override;
    void on_parent_resize() override;

private:
    CommandButton* add_title(const QString& title);
    int fitting_height() const;

    std::vector<CommandButton*> lanmu_;
    int lanmunum_ = 0;
    int nowlanmu_ = 0;
    int titles_made_ = 0;
};

}  // namespace orv
