// What the navigation bar offers: its groups in order, the items of each group with their
// pictures, and the window each item opens. The bar fills its list from here and dispatches a
// double-click by the shown group's position and the item's position, so the order of the items
// is the order in which the windows are reached.
#pragma once

#include <QString>
#include <span>

namespace orv::nav {

// A group's item: its caption, its picture (1..kPictureCount) and the window it opens; a null
// window ends the program.
struct NavItem {
    const char* caption;
    int picture;
    const char* window;
};

struct NavGroup {
    const char* title;
    std::span<const NavItem> items;
};

inline constexpr int kPictureCount = 25;

// The four groups, from the top (the library edition's items in the library).
std::span<const NavGroup> groups();

// The group of that title; nullptr when no group bears it.
const NavGroup* group(const QString& title);

// The item at a 1-based position of a 1-based group; nullptr outside.
const NavItem* item(long group_position, long item_position);

// The resource names of picture n (1..kPictureCount) at the large (32 pixels) and the small
// (16 pixels) size, and of the two scroll arrows.
QString large_picture(int n);
QString small_picture(int n);
QString scroll_up_picture();
QString scroll_down_picture();

}  // namespace orv::nav
