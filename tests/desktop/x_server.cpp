/*
 * Lets the tests act on the X server and read it back over the xcb connection Qt already holds.
 * Queries are round trips that return plain values, with an empty list, XCB_NONE, false or an
 * empty rectangle where the reply is missing. Actions are only sent and flushed, so their effect
 * shows later. wait_until bridges that gap by running Qt's event loop between polls, and settle
 * builds on it to let the window manager catch up. The constructor must have found a connection
 * before anything else is called.
 */
#include "x_server.h"

#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orv::test {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Takes ownership of a reply, which xcb allocates with malloc and leaves to the caller to free. A
// null reply is kept as null, so callers test the result before reading it.
template <class T>
Reply<T> reply(T* r) {
    return Reply<T>(r, &std::free);
}

}  // namespace

// Off the X11 platform the native interface is null and the constructor returns before setting
// either member. Otherwise the root is that of the connection's first screen.
XServer::XServer() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

// The 0 asks the server to create the atom if nobody has named it yet, so XCB_ATOM_NONE comes back
// only when the request fails.
xcb_atom_t XServer::atom(const char* name) {
    auto r = reply(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

namespace {

// An absent property comes back with another type and gives an empty list. The limit of 4096
// counts 32-bit units, thus that many window ids.
std::vector<xcb_window_t> window_list(xcb_connection_t* c, xcb_window_t of, xcb_atom_t property) {
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, of, property, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (!r || r->type != XCB_ATOM_WINDOW || r->format != 32) return {};
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes: 12 bytes are 3 ids. They are copied because the reply's memory goes
    // when the function returns.
    return std::vector<xcb_window_t>(ids, ids + xcb_get_property_value_length(r.get()) / 4);
}

}  // namespace

std::vector<xcb_window_t> XServer::root_windows(const char* property) {
    return window_list(connection_, root_, atom(property));
}

bool XServer::window_manager_running() { return !root_windows("_NET_SUPPORTING_WM_CHECK").empty(); }

std::vector<xcb_window_t> XServer::stacking() { return root_windows("_NET_CLIENT_LIST_STACKING"); }

xcb_window_t XServer::active_window() {
    const std::vector<xcb_window_t> active = root_windows("_NET_ACTIVE_WINDOW");
    // An absent property and one holding 0 both come out as XCB_NONE.
    return active.empty() ? XCB_NONE : active.front();
}

bool XServer::wait_until(const std::function<bool()>& condition) {
    // A limit only for a condition that never comes: on a loaded machine the window manager and
    // the program may take seconds to answer, and a wait ends as soon as the condition holds.
    constexpr qint64 kGiveUpMs = 60000;
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > kGiveUpMs) return false;
        // Without this the program could not answer the window manager while it waits, and
        // conditions that depend on its widgets would not come true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool XServer::wait_until_active(xcb_window_t window) {
    return wait_until([&] { return active_window() == window; });
}

xcb_window_t XServer::transient_for(xcb_window_t window) {
    const std::vector<xcb_window_t> owner = window_list(connection_, window, XCB_ATOM_WM_TRANSIENT_FOR);
    return owner.empty() ? XCB_NONE : owner.front();
}

xcb_window_t XServer::group_of(xcb_window_t window) {
    // WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x and y, icon mask,
    // window group; bit 6 of the flags says the group is given.
    auto r = reply(xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
                                          nullptr));
    // The group is the ninth 32-bit field, so anything under 36 bytes would make hints[8] read
    // past the end.
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 9 * 4) return XCB_NONE;
    const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return (hints[0] & (1u << 6)) ? xcb_window_t(hints[8]) : xcb_window_t(XCB_NONE);
}

// Viewable means that the window and all its ancestors are mapped, so a window inside an unmapped
// frame counts as hidden. A window that no longer exists gives false.
bool XServer::viewable(xcb_window_t window) {
    auto r = reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

namespace {

// The frame's left, right, top and bottom widths that the window manager put on a window.
std::vector<uint32_t> frame_extents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Zeros stand for a window not framed yet, which is why a frame_top above 0 can serve as the
    // sign of framing.
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 16) return {0, 0, 0, 0};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace

QRect XServer::framed_rect(xcb_window_t window) {
    auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    auto at = reply(xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !at) return QRect();
    const std::vector<uint32_t> e = frame_extents(connection_, window, atom("_NET_FRAME_EXTENTS"));
    // The extents run left, right, top, bottom. A 400x300 window whose contents start at (105,
    // 130), with extents 5, 5, 30, 5, gives (100, 100) and 410x335.
    return QRect(at->dst_x - int(e[0]), at->dst_y - int(e[2]), geometry->width + int(e[0] + e[1]), geometry->height + int(e[2] + e[3]));
}

int XServer::frame_top(xcb_window_t window) { return int(frame_extents(connection_, window, atom("_NET_FRAME_EXTENTS"))[2]); }

void XServer::minimize(xcb_window_t window) {
    constexpr uint32_t kIconicState = 3;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_CHANGE_STATE");
    message.data.data32[0] = kIconicState;
    // A request to the window manager goes to the root with these masks, since the manager is the
    // client that selects substructure redirection there.
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void XServer::click(QPoint p) {
    // Detail 0 makes the motion absolute, in root coordinates. The button events carry no position
    // and act where the pointer now is, so the motion has to come first.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(p.x()), int16_t(p.y()), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
}

// Uses a question to the window manager as a barrier: it reads its events in order, so its answer
// follows what the server had sent it before. Returns false if no answer comes within wait_until's
// limit.
bool XServer::settle() {
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    // A window the manager has never seen: it answers by putting the frame sizes on it.
    const xcb_window_t probe = xcb_generate_id(connection_);
    // The probe is never mapped, so it does not appear on the screen or in the stacking list.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = request;
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    const bool answered = wait_until([&] {
        auto r = reply(xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4),
                                              nullptr));
        return r && r->format == 32 && xcb_get_property_value_length(r.get()) == 16;
    });
    xcb_destroy_window(connection_, probe);
    xcb_flush(connection_);
    // What the program itself does in answer (focus, repaint) comes in as events.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return answered;
}

// Goes to the top-level window first, so a child widget gives its window's id; winId creates the
// native window if there is none yet.
xcb_window_t XServer::window_of(const QWidget* widget) { return xcb_window_t(widget->window()->winId()); }

}  // namespace orv::test
