// What the desktop tests ask of the X server the program runs on, through the program's own
// connection: the window manager's stacking order and active window, a window's owner hint and
// group, where the window manager framed it, whether it is shown, clicks of the real pointer
// (XTEST), which the window manager sees as a user's, and a request to minimize a window.
#pragma once

#include <xcb/xcb.h>

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace orv::test {

class XServer {
public:
    XServer();
    // False off the X11 platform (then nothing else may be called).
    bool ok() const { return connection_ != nullptr; }

    // Whether a window manager that keeps the EWMH lists runs on the screen.
    bool window_manager_running();
    // The managed windows from the bottom of the stack to the top (_NET_CLIENT_LIST_STACKING).
    std::vector<xcb_window_t> stacking();
    // The window the window manager made active (_NET_ACTIVE_WINDOW), or none.
    xcb_window_t active_window();
    // Waits until the window manager has made that window the active one; false when it did not
    // in time.
    bool wait_until_active(xcb_window_t window);
    // The window that a window belongs to for the window manager (WM_TRANSIENT_FOR), or none.
    xcb_window_t transient_for(xcb_window_t window);
    // The leader of the window's group (its WM_HINTS), or none.
    xcb_window_t group_of(xcb_window_t window);
    xcb_window_t root() const { return root_; }
    // Whether the window is shown on the screen (mapped, with its ancestors).
    bool viewable(xcb_window_t window);
    // Where the window lies on the screen with the frame the window manager drew around it, and
    // the height of that frame's top (the title bar and the border above it).
    QRect framed_rect(xcb_window_t window);
    int frame_top(xcb_window_t window);

    // Asks the window manager to minimize the window, as its title bar's button does (ICCCM's
    // WM_CHANGE_STATE to IconicState).
    void minimize(xcb_window_t window);
    // Waits, handling the program's events, until the condition holds; false when it did not in
    // time.
    bool wait_until(const std::function<bool()>& condition);

    // Moves the pointer to a point of the screen and clicks the left button there.
    void click(QPoint screen_point);
    // Waits until the window manager has handled everything sent to the server so far: it answers
    // a request for a new window's frame sizes only after the events before it. False when it
    // did not answer in time.
    bool settle();

    // The X window of a widget's top-level window.
    static xcb_window_t window_of(const QWidget* widget);

private:
    xcb_atom_t atom(const char* name);
    std::vector<xcb_window_t> root_windows(const char* property);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
};

}  // namespace orv::test
