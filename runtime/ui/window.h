// Windows. A window class derives from Window, makes its controls in its create event and
// handles its open, closequery, close and destroy events. Windows are opened by name through a
// registry of factories; each name is open at most once: opening a window that is already open
// brings it to the front and runs none of its events again.
//
// Kinds:
//   Main      a top-level window of its own;
//   Popup     a top-level window that stays above the window that opened it;
//   Child     a window inside its parent's work area (the MDI frame when no parent is named);
//   Response  a modal window: opening it waits until it closes, and it answers through the
//             message object (runtime/ui/message.h) when it closes with a value;
//   MdiFrame  the program's frame with a work area and a menu bar (class MdiFrame).
//
// Sheets: a Main or Popup window can instead be opened as a sheet of a frame (open_sheet): it then
// lies inside the frame's work area, the frame arranges it with its other sheets
// (MdiFrame::arrangesheets), it closes with the frame, and the frame's menu lists the open sheets
// under one of its bar items. A frame whose menu names toolbar pictures shows them as a toolbar.
//
// Sizes and positions are in layout units (runtime/ui/units.h) and describe the window's client
// area, below its title bar and menu bar. A window opens where it was moved to (or centred, when
// it says so); a window of its own that would reach past the screen's right or lower edge there
// is shown moved in so that it lies whole on the screen, while x() and y() keep what was set.
// While the frame is shown, a Main or Popup window lies inside the frame's placement area
// (placement_area(): right of the navigation bar, below the menu bar) instead: moved in, and made
// smaller when it is larger than the area, its contents then scrolling; width() and height() keep
// what was set, the size its controls are laid out for. A window made larger than that size (by
// the user, or an arrangement) gives its grid the room (runtime/ui/control.h).
//
// The frame's windows belong to the frame's window group for the window manager: it keeps them
// above the frame, and minimizing one of them hides that window alone; minimizing the frame hides
// them with it, and restoring it brings them back.
//
// Lifetime: closing runs closequery (which may refuse), then close and destroy, hides the window
// and releases it once control returns to the event loop, so a handler that closes its own window
// may go on to the end of its code.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/ui/control.h"
#include "runtime/ui/menu.h"

class QEventLoop;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;
class QToolBar;

namespace orv {

enum class WindowKind { Main, Popup, Child, Response, MdiFrame };

struct WindowStyle {
    bool title_bar = true;
    bool control_menu = true;
    bool minimize_box = true;
    bool maximize_box = true;
    bool resizable = true;
};

class WindowWidget;
class MdiFrame;

class Window : public QObject, public ControlHost {
public:
    explicit Window(WindowKind kind = WindowKind::Main);
    ~Window() override;

    const QString& name() const { return name_; }
    WindowKind kind() const { return kind_; }
    Window* parent_window() const { return parent_; }
    bool is_open() const { return open_; }
    // The frame this window is a sheet of, or nullptr when it is not a sheet.
    MdiFrame* sheet_frame() const { return sheet_frame_; }

    // The Qt widget of the whole window, and the surface its controls lie on.
    QWidget* widget() const;
    QWidget* surface() const override { return surface_; }

    void set_title(const QString& title);
    QString title() const;
    void set_icon(const QString& file);
    // Title bar and boxes; set in the create event, shown from the first opening on.
    void set_style(const WindowStyle& style);
    void set_background_color(long color);
    // Starts maximised when shown (the frame).
    void set_maximized(bool on);

    void move(int x, int y);
    void resize(int width, int height);
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Moves the window to the middle of the primary screen.
    void center();
    // The size its controls need, in pixels of the work area: up to the right and lower edges of
    // its shown controls (where they were laid out), with as much room after them as before, up to
    // a narrow edge. Arranging windows never makes one smaller, unless the area is.
    QSize needed_size() const;
    int workspace_width() const;
    int workspace_height() const;
    // The mouse pointer relative to the work area, in layout units.
    int pointer_x() const;
    int pointer_y() const;
    // A point of the work area (layout units) in screen pixels.
    QPoint map_to_screen(int x, int y) const;
    // Switches painting off while many properties change, and on again.
    void set_redraw(bool on);

    // Puts a menu bar on the window (nullptr: none). On a frame, the items that name a toolbar
    // picture also become the buttons of its toolbar, in toolbar order.
    void set_menu(std::unique_ptr<Menu> menu);
    Menu* menu() const { return menu_.get(); }

    // Closes the window: 1 when it closed, -1 when closequery refused or it was not open.
    int close();
    // Closes with an answer for the opener, placed in the message object.
    int close_with_return(const QString& value);
    int close_with_return(double value);

    // Shows the window modally and waits until it closes (the Qt prompter's way to run a
    // response window).
    void run_modal();

    // Queues a piece of work to run once the current event has been handled, after the work
    // queued before it; dropped when the window is gone by then.
    void post(std::function<void()> work);

protected:
    virtual void on_create() {}
    virtual void on_open() {}
    // Return 1 to keep the window open.
    virtual int on_closequery() { return 0; }
    virtual void on_close() {}
    virtual void on_destroy() {}
    // The window became the active window (and after a message box it showed has closed): a window
    // that shows what other windows change (the list of sets) reads it again here, quietly.
    virtual void on_activate() {}
    // The window's size changed through resize(); runs at once.
    virtual void on_resize() {}
    // The work area of the parent of a child window changed its size.
    virtual void on_parent_resize() {}

private:
    friend class WindowWidget;
    friend class WindowOpener;
    friend class WindowEvents;
    friend class WindowPlacer;
    friend class MdiFrame;
    int close_window(bool force);
    void apply_geometry();
    // Whether the window lies in the frame's placement area (see the top of this file).
    bool placed_in_frame() const;
    // What the system's frame adds around the window (title bar and border), once it has one.
    QSize frame_decoration() const;
    // Gives the work area the room the window has beyond the size its controls were laid out for.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Puts a window of its own, title bar and border included, at a place of the screen (pixels),
    // as the user would move and size it: x(), y(), width() and height() keep what was set.
    void place_outer(const QRect& outer);
    // Moves the widget of a window of its own and gives it a size (its bars included), which the
    // user may change only when the window's style lets them.
    void set_widget_geometry(QPoint at, QSize size);
    // Puts a sheet, its title bar and border included, at a place of its frame's work area
    // (pixels); x() and y() follow it, width() and height() keep what was set.
    void place_sheet(const QRect& outer);
    // Sets a sheet's place and size (pixels of the work area, decoration included) only.
    void set_sheet_rect(const QRect& outer);
    QSize decorated_size() const;
    int bars_height() const;
    void build_toolbar();
    void bring_to_front();
    void attach_to(Window* parent);
    void apply_frame();
    void show_opened();

    QString name_;
    WindowKind kind_;
    Window* parent_ = nullptr;
    WindowWidget* widget_ = nullptr;
    QWidget* surface_ = nullptr;
    // Holds the surface of a window of its own or a sheet: it scrolls when the window is smaller
    // than the size its controls were laid out for.
    QScrollArea* scroll_ = nullptr;
    std::unique_ptr<Menu> menu_;
    QToolBar* toolbar_ = nullptr;
    MdiFrame* sheet_frame_ = nullptr;
    QPointer<QMdiSubWindow> sheet_;
    WindowStyle style_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    bool open_ = false, closing_ = false, maximized_ = false;
    bool opening_read_failed_ = false;  // see note_failed_read
    // The window belongs to the frame's window group (see the top of this file).
    bool in_frame_group_ = false;
    // Placed before the system framed it: placed again once its title bar and border are known,
    // where the program put it, or at the place an arrangement gave it (refit_outer_).
    bool refit_pending_ = false;
    QRect refit_outer_;
    QEventLoop* modal_loop_ = nullptr;
};

// The program's frame: a work area (the MDI client) under a menu bar. Controls placed on the
// frame lie over the work area; child windows opened without a parent go into it.
class MdiFrame : public Window {
public:
    MdiFrame();
    ~MdiFrame() override;
    QMdiArea* work_area() const { return work_area_; }
    void set_work_area_color(long color);

    // Arranges the open sheets over the sheet area as layer_windows, tile_windows and
    // cascade_windows arrange windows: 0 layered (every sheet fills the area, the active one in
    // front), 1 tiled (side by side in a grid of equal cells; cascaded when no grid gives each
    // sheet the size its controls need), 2 cascaded (each one step lower than the one before, every
    // title bar in sight, the last in front). Answers 1, or -1 for another code (nothing moves).
    int arrangesheets(int code);
    // The open sheets, in the order they were opened.
    std::vector<Window*> sheets() const;
    // The sheet in front (the active one), or nullptr.
    Window* active_sheet() const;
    // Where a sheet lies, title bar and border included, in pixels of the work area; empty for a
    // window that is not one of this frame's sheets.
    QRect sheet_geometry(const Window& sheet) const;
    // The part of the work area where sheets are placed: the whole work area right of the
    // frame's child windows that stand at its left edge (a navigation bar stays in sight).
    QRect sheet_area() const;
    // The same part of the work area in screen pixels, where the frame's windows of their own lie
    // (see placement_area()); empty while the frame is not shown.
    QRect sheet_area_on_screen() const;
    // The bar item (counted from 1) under which the menu lists the open sheets: the window-list
    // position of the latest open_sheet; 0 before any. A position past the last bar item names
    // the last one.
    int sheet_list_position() const { return list_position_; }

private:
    friend class WindowOpener;
    friend class Window;
    friend class WindowWidget;
    // Places a sheet that has just opened, by open_sheet's arrangement code.
    void place_new_sheet(Window& sheet, int arrangement);
    // Rewrites the list of open sheets in the menu: one item per sheet (named "sheet:" and the
    // window's name, captioned with its title) after the own items of the bar item at the list
    // position; choosing one brings that sheet to the front.
    void list_sheets();
    // While sheets are open the work area lies above the frame's own controls (below its child
    // windows), so that no text of the frame covers a sheet; without sheets, below them.
    void stack_work_area();
    // The frame was minimized or restored: its windows go and come back with it.
    void frame_state_changed();
    QMdiArea* work_area_;
    int list_position_ = 0;
    std::vector<QPointer<QWidget>> minimized_with_;
};

// open_sheet's arrangement codes: the new sheet keeps the place and size its events gave it
// (kOpenOriginal), lies one step lower and further right than the sheet opened before it, at its
// own size as far as the sheet area allows (kOpenCascaded; the first at the top left), or fills
// the sheet area (kOpenLayered).
inline constexpr int kOpenOriginal = 0;
inline constexpr int kOpenCascaded = 1;
inline constexpr int kOpenLayered = 2;
// arrangesheets' codes.
inline constexpr int kArrangeLayered = 0;
inline constexpr int kArrangeTiled = 1;
inline constexpr int kArrangeCascaded = 2;

using WindowFactory = std::function<std::unique_ptr<Window>()>;

// Makes a window class known by name. A later registration of the same name replaces it.
void register_window(const QString& name, WindowFactory factory);
bool window_registered(const QString& name);
// The names of every window made known, in alphabetical order.
QStringList registered_windows();

// Opens a window by name (see the kinds above). Returns the open window, or nullptr when the name
// is unknown, the window closed itself while opening, or it was a response window (which has
// closed again by the time this returns).
Window* open_window(const QString& name, Window* parent = nullptr);
// The same with a parameter placed in the message object before the open event runs.
Window* open_window_with_parm(const QString& name, const QString& parm, Window* parent = nullptr);
Window* open_window_with_parm(const QString& name, double parm, Window* parent = nullptr);

// Opens the window registered under `name` as a sheet of `frame`, without a parameter: the frame's
// menu then lists the open sheets under its bar item at `window_list_position` (counted from 1),
// and the new sheet is placed by `arrangement` (kOpenOriginal, kOpenCascaded, kOpenLayered).
// A window of that name that is open already comes to the front and runs none of its events
// again. Returns the sheet, or nullptr when the name is unknown, `frame` is not an open frame,
// the window is not a Main or Popup window, or it closed itself while opening.
Window* open_sheet(const QString& name, Window* frame, int window_list_position, int arrangement);

// Opens a response window and waits until it has closed; its answer is in the message object.
// 1, or -1 when the name is unknown.
int open_response(const QString& name, Window* parent = nullptr);
int open_response_with_parm(const QString& name, const QString& parm, Window* parent = nullptr);
int open_response_with_parm(const QString& name, double parm, Window* parent = nullptr);

// Where windows of their own open and are arranged, in screen pixels: the shown frame's work area
// right of its navigation bar and below its menu bar, as far as it lies on the screen; without a
// shown frame, the screen's available area.
QRect placement_area();

// Arrange top-level windows over an area of the screen (pixels; an empty area: placement_area()),
// every window inside it:
//  - cascade: overlapping, each one step lower than the one before and in front of it, and a step
//    further right as far as the area allows. A step is at least a title bar high, so every title
//    bar stays whole in sight, and no two windows share a spot; the windows are all of one size,
//    none smaller than its controls need unless the area is, and the lower ones end at the area's
//    lower edge (their contents scroll). When the area is not high enough for so many steps, the
//    windows cascade in columns side by side. A window the user cannot resize keeps its size
//    where that fits its place.
//  - tile: side by side in a grid of equal cells without overlapping, every window taking its
//    cell; when no grid gives every window the size its controls need (needed_size, or the
//    whole area for a larger window), the windows are cascaded instead.
//  - layer: every window fills the whole area (one the user cannot resize too), the active one in
//    front.
void cascade_windows(const std::vector<Window*>& windows, QRect area = QRect());
void tile_windows(const std::vector<Window*>& windows, QRect area = QRect());
void layer_windows(const std::vector<Window*>& windows, QRect area = QRect());

// A window whose opening could not read what it is to show (the database out of reach) reads
// again when it is opened by name again (from the navigation bar, the frame's list of windows or
// a drill-down): instead of only coming to the front it closes, its closequery asked first, and
// opens anew. A read that fails says so here; the mark goes to the window whose create or open
// event runs at that moment, and there is none outside an opening.
void note_failed_read();

// The window the user works in: the active one of the open windows of their own, or else the one
// opened last that is shown; nullptr when there is none. A response window opened without a
// parent belongs to it, so that it shows above it.
Window* window_in_use();

// The open window of that name, or nullptr.
Window* find_window(const QString& name);
std::vector<Window*> open_windows();
// Closes every open window without asking (closequery is not run, and the controls' handlers are
// dropped first) and releases all closed windows at once (tests and the end of the program).
void close_all_windows();

}  // namespace orv
