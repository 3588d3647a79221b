/*
 * Keeps the registry of window factories and the list of open windows, and runs each window from
 * its creation to its release. WindowOpener finds a factory by name, makes the window, attaches it
 * to its parent, runs the create and open events and only then shows it; response windows go
 * through the prompter instead. The position and size are stored in layout units, and
 * apply_geometry turns them into pixels whenever the place, the size, the menu or the frame
 * changes. Closing runs through close_window, which takes the window off the open list at once but
 * leaves deletion to the event loop. Cascading and tiling use the same move and resize as a
 * program's own calls.
 */
#include "runtime/window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <variant>

#include "runtime/controls.h"
#include "runtime/environment.h"
#include "runtime/message.h"
#include "runtime/prompter.h"
#include "runtime/units.h"
#include "runtime/unknown_name.h"

namespace orv {

// The Qt side of a window: hands the title bar's close box to the window's own closing.
class WindowWidget : public QMainWindow {
public:
    explicit WindowWidget(Window* owner) : owner_(owner) {}
    void forget_owner() { owner_ = nullptr; }

protected:
    // Enter presses the window's default button and Esc its cancel button, when the control that
    // has the focus leaves the key to the window.
    void keyPressEvent(QKeyEvent* e) override {
        // A key with any modifier held goes straight to Qt's own handling, and so do keys that
        // arrive before the window is open or after it has closed.
        if (owner_ && owner_->open_ && e->modifiers() == Qt::NoModifier) {
            bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
            bool escape = e->key() == Qt::Key_Escape;
            // The first enabled and visible button that matches, in the order of the controls,
            // takes the key; the return keeps a second default button from being pressed as well.
            for (Control* c : owner_->controls()) {
                auto* b = dynamic_cast<CommandButton*>(c);
                if (!b || !b->enabled() || !b->visible()) continue;
                if ((enter && b->is_default()) || (escape && b->is_cancel())) {
                    b->trigger(QStringLiteral("clicked"));
                    return;
                }
            }
        }
        QMainWindow::keyPressEvent(e);
    }

    void closeEvent(QCloseEvent* e) override {
        // While the window's own closing runs, or once it has closed, there is nothing left to
        // ask, so Qt may close the widget.
        if (!owner_ || !owner_->open_ || owner_->closing_) {
            e->accept();
            return;
        }
        // The window hides itself when it closes; a refusal keeps it as it is.
        e->ignore();
        // close() asks closequery first. It hides the widget itself when the closing goes through,
        // so the Qt event stays ignored in both cases.
        owner_->close();
    }

private:
    // The window that created this widget and deletes it; null from the moment its destructor is
    // about to delete the widget, so that late Qt events do not reach a half-destroyed window.
    Window* owner_;
};

namespace {

// Made on first use, so a window class may register itself while static objects of other files are
// still being constructed.
std::map<QString, WindowFactory>& registry() {
    static std::map<QString, WindowFactory> r;
    return r;
}

// The open windows in the order they were opened. A window joins after its create event and before
// its open event, and leaves in close_window before its destroy event.
std::vector<Window*>& open_list() {
    static std::vector<Window*> list;
    return list;
}

// The frame that was opened first, or nullptr while none is open. A child window opened without a
// parent is placed in it.
MdiFrame* current_frame() {
    for (Window* w : open_list())
        if (w->kind() == WindowKind::MdiFrame) return static_cast<MdiFrame*>(w);
    return nullptr;
}

}  // namespace

// ---- Window ----

Window::Window(WindowKind kind) : kind_(kind) {
    widget_ = new WindowWidget(this);
    surface_ = new QWidget;
    // Without this the surface would not paint the palette colour that set_background_color gives
    // it.
    surface_->setAutoFillBackground(true);
    widget_->setCentralWidget(surface_);
    // The widget belongs to the Window, whose destructor deletes it; Qt must not delete it on
    // closing too.
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
}

Window::~Window() {
    auto& list = open_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    destroy_controls();
    menu_.reset();
    if (widget_) {
        widget_->forget_owner();
        delete widget_;
    }
}

QWidget* Window::widget() const { return widget_; }

void Window::set_title(const QString& title) { widget_->setWindowTitle(title); }
QString Window::title() const { return widget_->windowTitle(); }

void Window::set_icon(const QString& file) { widget_->setWindowIcon(QIcon(file)); }

// Only stored here. The title bar and boxes are read in apply_frame just before the window is
// first shown, while the resizable flag is read each time apply_geometry runs.
void Window::set_style(const WindowStyle& style) { style_ = style; }

void Window::set_background_color(long color) {
    QPalette p = surface_->palette();
    p.setColor(QPalette::Window, to_qcolor(color));
    surface_->setPalette(p);
}

// Read once, when show_opened shows the window; maximize() is the call for a window that is
// already open.
void Window::set_maximized(bool on) { maximized_ = on; }

void Window::maximize() {
    if (open_) widget_->showMaximized();
}

bool Window::is_maximized() const { return widget_->isMaximized(); }

void Window::move(int x, int y) {
    x_ = x;
    y_ = y;
    apply_geometry();
}

void Window::resize(int width, int height) {
    // Compared in layout units with the size last set. A resize handler that sets the same size
    // again therefore causes no further resize event.
    const bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    apply_geometry();
    if (changed) on_resize();
}

void Window::post(std::function<void()> work) {
    // The window is the context object, so Qt drops the call once the window is deleted. Work
    // queued before a close can still run while the window is closed but not yet released.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void Window::apply_geometry() {
    // The set size is the client area alone, so the menu bar's height is added on top and a menu
    // takes no room from the controls.
    QSize client(units_to_pixels_x(width_), units_to_pixels_y(height_));
    int menu_height = (menu_ && widget_->menuBar()) ? widget_->menuBar()->sizeHint().height() : 0;
    QSize outer(client.width(), client.height() + menu_height);
    QPoint at(units_to_pixels_x(x_), units_to_pixels_y(y_));
    // A child's position is relative to its parent's surface, so the screen limits below do not
    // apply to it.
    if (kind_ != WindowKind::Child) {
        // A window of its own lies whole on the screen where it fits there: a position that would
        // put part of it past the right or lower edge moves it in, as far as the screen allows
        // (its title bar and border counted once the system has framed it).
        const QRect inner = widget_->geometry(), frame = widget_->frameGeometry();
        const int frame_w = widget_->isVisible() ? frame.width() - inner.width() : 0;
        const int frame_h = widget_->isVisible() ? frame.height() - inner.height() : 0;
        const QScreen* on = QGuiApplication::screenAt(at);  // the screen it is placed on
        // No screen is found when the position lies outside all of them; the screen the widget is
        // on now then sets the limits.
        if (!on) on = widget_->screen();
        const QRect screen = on ? on->availableGeometry() : QRect(0, 0, screen_width(), screen_height());
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a
        // window 800 wide set at 1500 moves to 1920 - 800 = 1120. One 2000 wide would get -80, and
        // the outer max puts it at 0, so the left edge stays in sight.
        at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - outer.width() - frame_w)));
        at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - outer.height() - frame_h)));
    }
    widget_->move(at);
    if (style_.resizable) {
        // An earlier setFixedSize leaves both limits at the old size, and the resize below would
        // be held to it unless they are opened first.
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(outer);
    } else {
        // This makes the minimum and maximum size equal, which is how user_resizable recognises
        // such a window.
        widget_->setFixedSize(outer);
    }
}

void Window::center() {
    int sw = pixels_to_units_x(screen_width());
    int sh = pixels_to_units_y(screen_height());
    // Uses the size set so far, so the size has to be set before centring. The result is stored as
    // the window's position like any other move: a width of 3000 on a screen of 4000 units gives x
    // = 500.
    move(static_cast<int>((sw - width_) * 0.5), static_cast<int>((sh - height_) * 0.5));
}

// Measured on the surface as it is now, so in a maximised window it differs from width(), which
// keeps the size that was set.
int Window::workspace_width() const { return pixels_to_units_x(surface_->width()); }
int Window::workspace_height() const { return pixels_to_units_y(surface_->height()); }

int Window::pointer_x() const { return pixels_to_units_x(surface_->mapFromGlobal(QCursor::pos()).x()); }
int Window::pointer_y() const { return pixels_to_units_y(surface_->mapFromGlobal(QCursor::pos()).y()); }

QPoint Window::map_to_screen(int x, int y) const {
    return surface_->mapToGlobal(QPoint(units_to_pixels_x(x), units_to_pixels_y(y)));
}

void Window::set_redraw(bool on) { widget_->setUpdatesEnabled(on); }

void Window::set_menu(std::unique_ptr<Menu> menu) {
    // The bar is emptied before the old menu object is released by the assignment below, so it
    // does not keep showing that menu's entries.
    widget_->menuBar()->clear();
    menu_ = std::move(menu);
    if (menu_) menu_->fill(widget_->menuBar());
    widget_->menuBar()->setVisible(menu_ != nullptr);
    // The menu bar's height is part of the outer size, so the window grows or shrinks to keep its
    // client area as set.
    apply_geometry();
}

int Window::close() { return close_window(false); }

int Window::close_with_return(const QString& value) {
    if (!open_) return -1;
    // Stored before the close events run, so they can read it. The closing is forced: a window
    // that answers is not asked through closequery.
    message.StringParm = value;
    return close_window(true);
}

int Window::close_with_return(double value) {
    if (!open_) return -1;
    message.DoubleParm = value;
    return close_window(true);
}

int Window::close_window(bool force) {
    // The closing_ flag stops a handler that calls close() during the closing from starting it a
    // second time; that call gets -1.
    if (!open_ || closing_) return -1;
    closing_ = true;
    if (!force && on_closequery() != 0) {
        closing_ = false;
        return -1;
    }
    // Windows opened inside or above this one go with it.
    std::vector<Window*> dependants;
    // Collected first and closed afterwards, because each close removes entries from the open
    // list. They are closed by force, so none of them can refuse once this window has agreed.
    for (Window* w : open_list())
        if (w->parent_ == this) dependants.push_back(w);
    for (Window* w : dependants) w->close_window(true);

    on_close();
    // The close event still sees an open window; from here on find_window no longer finds it, so
    // the destroy event may open the same name anew.
    open_ = false;
    auto& list = open_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    widget_->hide();
    on_destroy();
    closing_ = false;
    // Lets run_modal return to its caller when this window is being run modally.
    if (modal_loop_) modal_loop_->quit();
    deleteLater();
    return 1;
}

namespace {

// Tells a child window that its parent's work area changed its size.
class ParentResizeHook : public QObject {
public:
    // The hook is a QObject child of the window it serves, so it goes with that window, and Qt
    // then takes the filter off the parent's surface.
    ParentResizeHook(QWidget* parent_surface, Window* child) : QObject(child), child_(child) {
        parent_surface->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // The hook is installed before the create event, so resizes that come before the child is
        // open are passed over. Returning false leaves the event to the surface itself.
        if (e->type() == QEvent::Resize && child_->is_open()) notify(child_);
        return false;
    }
    static void notify(Window* child);

private:
    Window* child_;
};

}  // namespace

// A friend of Window that lets the hook above call the protected on_parent_resize.
class WindowEvents {
public:
    static void parent_resized(Window* w) { w->on_parent_resize(); }
};

void ParentResizeHook::notify(Window* child) { WindowEvents::parent_resized(child); }

void Window::attach_to(Window* parent) {
    parent_ = parent;
    // Without a parent, these windows stay open when the window that opened them closes, since
    // close_window takes along only those whose parent_ points to it.
    if (kind_ == WindowKind::Main || kind_ == WindowKind::MdiFrame) parent_ = nullptr;
    if (kind_ == WindowKind::Child && !parent_) parent_ = current_frame();
    // A child lies on its parent's surface from the start, so its open event sees where it is.
    if (kind_ == WindowKind::Child && parent_) {
        widget_->setParent(parent_->surface(), Qt::Widget);
        new ParentResizeHook(parent_->surface(), this);
    }
}

// Sets the window's frame from its style; done once, before it is first shown, so that the style
// the create event chose is the one shown.
void Window::apply_frame() {
    // A child lying on its parent has no system frame. One that found neither a parent nor a frame
    // goes on and becomes a window of its own.
    if (kind_ == WindowKind::Child && parent_) return;
    Qt::WindowFlags flags = kind_ == WindowKind::Response ? Qt::Dialog : Qt::Window;
    if (style_.title_bar) {
        // CustomizeWindowHint turns off Qt's default set of title bar parts, so only the boxes
        // added here appear. The close box comes and goes with the control menu.
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (style_.control_menu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style_.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
        if (style_.maximize_box) flags |= Qt::WindowMaximizeButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    // Having the parent's widget as its Qt parent is what keeps a popup or response window above
    // it.
    QWidget* owner = (kind_ == WindowKind::Popup || kind_ == WindowKind::Response) && parent_ ? parent_->widget() : nullptr;
    widget_->setParent(owner, flags);
    // Needed after setParent, which moves the widget to the origin of its new parent.
    apply_geometry();
}

void Window::show_opened() {
    apply_frame();
    if (kind_ == WindowKind::Response) return;  // shown by whoever runs it
    if (maximized_) {
        widget_->showMaximized();
    } else {
        widget_->show();
        apply_geometry();  // kept on the screen with the frame the system gave it
    }
    widget_->raise();
    widget_->activateWindow();
}

void Window::run_modal() {
    if (!open_) return;
    widget_->setWindowModality(Qt::ApplicationModal);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
    QEventLoop loop;
    modal_loop_ = &loop;
    // Showing the window can already run handlers that close it. The loop would then wait for a
    // quit that has been and gone, so it starts only if the window is still open.
    if (open_) loop.exec();
    modal_loop_ = nullptr;
}

// ---- MdiFrame ----

MdiFrame::MdiFrame() : Window(WindowKind::MdiFrame) {
    auto* layout = new QVBoxLayout(surface());
    layout->setContentsMargins(0, 0, 0, 0);
    // Added to the surface's layout, so the surface owns it and it is deleted with the frame's
    // widget.
    work_area_ = new QMdiArea;
    work_area_->setObjectName(QStringLiteral("mdi_1"));
    layout->addWidget(work_area_);
}

void MdiFrame::set_work_area_color(long color) { work_area_->setBackground(to_qcolor(color)); }

// ---- opening by name ----

using Parm = std::variant<std::monostate, QString, double>;

class WindowOpener {
public:
    static void place_parm(const Parm& parm) {
        // Without a parameter the message object keeps what it held. With one it is cleared first,
        // so nothing of an earlier message stays beside the new value.
        if (std::holds_alternative<std::monostate>(parm)) return;
        message.clear();
        if (auto* s = std::get_if<QString>(&parm))
            message.StringParm = *s;
        else
            message.DoubleParm = std::get<double>(parm);
    }

    // Runs the create and open events of a new window; the window, or nullptr when it closed
    // itself while opening.
    static Window* open_new(std::unique_ptr<Window> w, const QString& name, Window* parent) {
        // From here on the window is held by no smart pointer; closing it is what releases it,
        // through deleteLater.
        Window* raw = w.release();
        raw->name_ = name;
        raw->attach_to(parent);
        raw->on_create();
        // Set between the two events: close() in the create event answers -1 and does nothing,
        // while in the open event it really closes the window.
        raw->open_ = true;
        open_list().push_back(raw);
        raw->on_open();
        if (!raw->open_) return nullptr;
        // Shown only after the open event, so what that event fills in or moves is there when the
        // window first appears.
        raw->show_opened();
        return raw;
    }

    static Window* open(const QString& name, Window* parent, const Parm& parm) {
        // An open response window does not count here: opening its name again makes another one.
        // For other kinds the parameter is still placed, although no event of the window runs to
        // read it.
        if (Window* existing = find_window(name); existing && existing->kind() != WindowKind::Response) {
            place_parm(parm);
            existing->widget()->show();
            existing->widget()->raise();
            existing->widget()->activateWindow();
            return existing;
        }
        auto it = registry().find(name);
        if (it == registry().end()) {
            report_unknown_name("window", name);
            return nullptr;
        }
        // The kind is known only once the window has been made, so the factory runs before the way
        // of opening is chosen. A factory that gives nothing ends the opening without a report.
        std::unique_ptr<Window> w = it->second();
        if (!w) return nullptr;
        if (w->kind() == WindowKind::Response) {
            run_response(std::move(w), name, parent, parm);
            return nullptr;
        }
        place_parm(parm);
        return open_new(std::move(w), name, parent);
    }

    static void run_response(std::unique_ptr<Window> made, const QString& name, Window* parent, const Parm& parm);

    // Closes without asking; a window that cannot close any more is taken off the open list.
    static void force_close(Window* w) {
        // A window that is already closing answers -1. Taking it off the list here lets the loop
        // in close_all_windows come to its end.
        if (w->close_window(true) != 1) {
            auto& list = open_list();
            list.erase(std::remove(list.begin(), list.end(), w), list.end());
        }
    }
};

namespace {

// What the prompter gets for one response window: it may open the window or just set an answer. A
// window it never opens is destroyed with this object.
class Call : public ResponseCall {
public:
    Call(std::unique_ptr<Window> made, const QString& name, Window* parent)
        : made_(std::move(made)), name_(name), parent_(parent) {}

    const QString& window_name() const override { return name_; }

    Window* open() override {
        // The window can be opened once; it is handed over below, so a second call gets nullptr.
        if (!made_) return nullptr;
        opened_ = WindowOpener::open_new(std::move(made_), name_, parent_);
        return opened_;
    }
    void answer(const QString& text) override { message.StringParm = text; }
    void answer(double number) override { message.DoubleParm = number; }

    // A window the prompter left open is closed as through its close box, without an answer.
    void finish() {
        // The pointer is compared with the open window of that name before it is used, because a
        // window that has closed may have been released already.
        if (opened_ && find_window(name_) == opened_) WindowOpener::force_close(opened_);
    }

private:
    std::unique_ptr<Window> made_;
    QString name_;
    Window* parent_;
    Window* opened_ = nullptr;
};

}  // namespace

void WindowOpener::run_response(std::unique_ptr<Window> made, const QString& name, Window* parent, const Parm& parm) {
    // Cleared even when there is no parameter, so that an answer left by an earlier window is not
    // taken for this one's.
    message.clear();
    place_parm(parm);
    Call call(std::move(made), name, parent);
    prompter().response(call);
    call.finish();
}

void register_window(const QString& name, WindowFactory factory) { registry()[name] = std::move(factory); }

bool window_registered(const QString& name) { return registry().count(name) > 0; }

QStringList registered_windows() {
    QStringList names;
    // The map keeps its keys sorted by character code, so capitals come before small letters: w_B
    // before w_a.
    for (const auto& entry : registry()) names << entry.first;
    return names;
}

Window* open_window(const QString& name, Window* parent) { return WindowOpener::open(name, parent, Parm{}); }

Window* open_window_with_parm(const QString& name, const QString& parm, Window* parent) {
    return WindowOpener::open(name, parent, Parm{parm});
}

Window* open_window_with_parm(const QString& name, double parm, Window* parent) {
    return WindowOpener::open(name, parent, Parm{parm});
}

namespace {
// Answers 1 as soon as a window was made and run, whether or not it gave an answer. The kind is
// not checked, so a window of another kind registered under the name also goes through the
// prompter.
int response(const QString& name, Window* parent, const Parm& parm) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        report_unknown_name("window", name);
        return -1;
    }
    std::unique_ptr<Window> w = it->second();
    if (!w) return -1;
    WindowOpener::run_response(std::move(w), name, parent, parm);
    return 1;
}
}  // namespace

int open_response(const QString& name, Window* parent) { return response(name, parent, Parm{}); }
int open_response_with_parm(const QString& name, const QString& parm, Window* parent) {
    return response(name, parent, Parm{parm});
}
int open_response_with_parm(const QString& name, double parm, Window* parent) {
    return response(name, parent, Parm{parm});
}

namespace {

// Puts a window, its title bar and border included, at a place of the screen given in pixels,
// resizing it to that size when it may.
void place_window(Window* w, int x, int y, int width, int height, bool resize) {
    QWidget* q = w->widget();
    // Restored first, so that the border is measured on the normal window and the new place takes
    // effect.
    if (w->is_maximized()) q->showNormal();
    const int border_w = q->frameGeometry().width() - q->width();
    const int border_h = q->frameGeometry().height() - q->height();
    w->move(pixels_to_units_x(x), pixels_to_units_y(y));
    // The size given includes the border, so it is taken off before it is set: 400 pixels with a
    // border of 16 leave 384. resize() starts again from the stored position, so a move that was
    // held back because of the old size is put right here.
    if (resize) w->resize(pixels_to_units_x(std::max(1, width - border_w)), pixels_to_units_y(std::max(1, height - border_h)));
    // Raised one after another, so the window placed last ends in front.
    q->raise();
}

bool user_resizable(const Window* w) {
    const QWidget* q = w->widget();
    return q->minimumSize() != q->maximumSize();
}

QRect or_screen(QRect area) { return area.isEmpty() ? QRect(0, 0, screen_width(), screen_height()) : area; }

}  // namespace

void cascade_windows(const std::vector<Window*>& windows, QRect area) {
    constexpr int kStep = 30;
    area = or_screen(area);
    const int n = static_cast<int>(windows.size());
    // Every window gets the same size, so that each title bar shows below the one before.
    const int width = std::max(200, area.width() - kStep * (n - 1));
    const int height = std::max(150, area.height() - kStep * (n - 1));
    for (int i = 0; i < n; ++i)
        place_window(windows[size_t(i)], area.x() + kStep * i, area.y() + kStep * i, width, height, user_resizable(windows[size_t(i)]));
}

void tile_windows(const std::vector<Window*>& windows, QRect area) {
    area = or_screen(area);
    const int n = static_cast<int>(windows.size());
    // Without windows the row count below would be 0 and the height would be divided by it.
    if (n == 0) return;
    // The smallest square grid that holds all windows sets the columns, and the rows are rounded
    // up. Five windows give 3 columns and (5 + 2) / 3 = 2 rows; in an area of 1200 by 800 each
    // cell is 400 by 400, and the fifth lies in the second row at 400, 400. The sixth cell stays
    // empty.
    int columns = 1;
    while (columns * columns < n) ++columns;
    const int rows = (n + columns - 1) / columns;
    const int cw = area.width() / columns, ch = area.height() / rows;
    for (int i = 0; i < n; ++i) {
        Window* w = windows[size_t(i)];
        place_window(w, area.x() + (i % columns) * cw, area.y() + (i / columns) * ch, cw, ch, user_resizable(w));
    }
}

Window* find_window(const QString& name) {
    for (Window* w : open_list())
        if (w->name() == name) return w;
    return nullptr;
}

// A copy, so the caller may open or close windows while going through it.
std::vector<Window*> open_windows() { return open_list(); }

void close_all_windows() {
    // Done for all windows before the first one closes, because closing one may still touch the
    // controls of another.
    for (Window* w : open_list()) w->shutdown_controls();
    while (!open_list().empty()) {
        // The last entry is read anew each time, since closing a window also removes those that
        // depend on it. Windows opened last go first.
        Window* w = open_list().back();
        WindowOpener::force_close(w);
    }
    // Carries out the deletions queued by deleteLater now, as no event loop may run after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace orv
