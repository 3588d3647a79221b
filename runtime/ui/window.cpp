#include "runtime/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <variant>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "runtime/ui/controls.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/message.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"
#include "core/unknown_name.h"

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
        if (owner_ && owner_->open_ && e->modifiers() == Qt::NoModifier) {
            bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
            bool escape = e->key() == Qt::Key_Escape;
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

    // The window became the active one (opened again, brought to the front, clicked into, or its
    // message box closed): it may read again what other windows change meanwhile. The frame
    // minimized or restored takes its windows with it.
    void changeEvent(QEvent* e) override {
        QMainWindow::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && owner_ && owner_->open_ && !owner_->closing_)
            owner_->on_activate();
        if (e->type() == QEvent::WindowStateChange && owner_ && owner_->kind_ == WindowKind::MdiFrame)
            static_cast<MdiFrame*>(owner_)->frame_state_changed();
    }

    void closeEvent(QCloseEvent* e) override {
        if (!owner_ || !owner_->open_ || owner_->closing_) {
            e->accept();
            return;
        }
        // The window hides itself when it closes; a refusal keeps it as it is.
        e->ignore();
        owner_->close();
    }

    // The system frames a window once it is shown, and moves it as it does: the window was placed
    // without its title bar and border, so it is placed again with them.
    bool event(QEvent* e) override {
        const bool handled = QMainWindow::event(e);
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && owner_ && owner_->refit_pending_ &&
            !owner_->frame_decoration().isNull()) {
            owner_->refit_pending_ = false;
            if (owner_->refit_outer_.isEmpty())
                owner_->apply_geometry();
            else
                owner_->place_outer(owner_->refit_outer_);
        }
        return handled;
    }

private:
    Window* owner_;
};

namespace {

std::map<QString, WindowFactory>& registry() {
    static std::map<QString, WindowFactory> r;
    return r;
}

std::vector<Window*>& open_list() {
    static std::vector<Window*> list;
    return list;
}

// The windows whose create or open event runs, the innermost last.
std::vector<Window*>& opening_list() {
    static std::vector<Window*> list;
    return list;
}

// The places of windows cascaded over an area, given the least size of each and the step (at least
// a title bar's height): each one step lower than the one before and a step further right as far
// as the area allows, so that no window covers the title bar of one before it and no two lie on
// one spot. All are of one size, none smaller than its least size, none larger than the area, and
// none reaching below it: the lower ones end at its lower edge. When the area is not high enough
// for so many steps (each window keeping some height to show), the windows are cascaded in columns
// side by side, which share the area's width.
std::vector<QRect> cascade_places(const std::vector<QSize>& least, const QRect& area, int step) {
    constexpr int kLeastShown = 150;
    const int n = static_cast<int>(least.size());
    if (n == 0) return {};
    const int per_column = std::max(1, (area.height() - kLeastShown) / step + 1);
    const int columns = std::min(n, (n + per_column - 1) / per_column);
    const int in_column = (n + columns - 1) / columns;
    const int column_width = area.width() / columns;
    const QSize common(std::max(200, column_width - step * (in_column - 1)), std::max(kLeastShown, area.height() - step * (in_column - 1)));
    std::vector<QRect> places;
    for (int i = 0; i < n; ++i) {
        const int k = i % in_column;
        const QRect column(area.x() + (i / in_column) * column_width, area.y(), column_width, area.height());
        QSize size = common.expandedTo(least[size_t(i)]).boundedTo(column.size());
        const int y = column.y() + k * step;
        size.setHeight(std::min(size.height(), column.bottom() + 1 - y));
        places.emplace_back(column.x() + std::min(k * step, column.width() - size.width()), y, size.width(), size.height());
    }
    return places;
}

// The places of windows tiled over an area, given the least size of each: a grid of equal cells,
// filled row by row, with as many columns as rows or one more where every window fits its cell,
// else the grid of the fewest columns, else the most, that lets every window fit. When no grid
// does, the windows are cascaded: they overlap rather than shrink below their least size.
std::vector<QRect> tile_places(const std::vector<QSize>& least, const QRect& area, int step) {
    const int n = static_cast<int>(least.size());
    if (n == 0) return {};
    int square = 1;
    while (square * square < n) ++square;
    std::vector<int> column_counts{square};
    for (int c = square - 1; c >= 1; --c) column_counts.push_back(c);
    for (int c = square + 1; c <= n; ++c) column_counts.push_back(c);
    for (const int columns : column_counts) {
        const int rows = (n + columns - 1) / columns;
        const QSize cell(area.width() / columns, area.height() / rows);
        if (!std::all_of(least.begin(), least.end(), [&](const QSize& l) { return l.width() <= cell.width() && l.height() <= cell.height(); }))
            continue;
        std::vector<QRect> places;
        for (int i = 0; i < n; ++i)
            places.emplace_back(area.x() + (i % columns) * cell.width(), area.y() + (i / columns) * cell.height(), cell.width(), cell.height());
        return places;
    }
    return cascade_places(least, area, step);
}

// A cascade's step: a title bar's height (the highest of the windows'), and never less than this.
constexpr int kLeastStep = 24;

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
    surface_->setAutoFillBackground(true);
    if (kind_ == WindowKind::MdiFrame || kind_ == WindowKind::Child) {
        widget_->setCentralWidget(surface_);
    } else {
        // The surface fills the window, and keeps at least the size its controls were laid out
        // for: a smaller window scrolls it.
        scroll_ = new QScrollArea;
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setWidget(surface_);
        widget_->setCentralWidget(scroll_);
        surface_->installEventFilter(this);
    }
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == surface_ && event->type() == QEvent::Resize)
        give_room(surface_->size() - QSize(units_to_pixels_x(width_), units_to_pixels_y(height_)));
    return false;
}

Window::~Window() {
    auto& list = open_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    destroy_controls();
    menu_.reset();
    if (sheet_) {
        sheet_->setWidget(nullptr);
        sheet_->deleteLater();
    }
    if (widget_) {
        widget_->forget_owner();
        // The windows this one owns are windows of their own: they outlive it, no longer owned.
        for (auto* owned : widget_->findChildren<WindowWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!owned->isWindow()) continue;
            const bool shown = owned->isVisible();
            owned->setParent(nullptr, owned->windowFlags());
            if (shown) owned->show();
        }
        delete widget_;
    }
}

QWidget* Window::widget() const { return widget_; }

QSize Window::needed_size() const {
    // The shown controls where they were laid out (a grid given room needs no more), and any
    // other widget on the surface where it is.
    QRect used;
    std::vector<const QWidget*> placed;
    for (const Control* c : controls()) {
        if (!c->widget()) continue;
        placed.push_back(c->widget());
        if (!c->widget()->isHidden()) used |= c->laid_out_rect();
    }
    for (const QWidget* w : surface_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && std::find(placed.begin(), placed.end(), w) == placed.end()) used |= w->geometry();
    if (used.isEmpty()) return QSize(0, 0);
    // As much room after the controls as before them, up to a narrow edge.
    constexpr int kEdge = 12;
    return QSize(used.right() + 1 + std::clamp(used.left(), 0, kEdge), used.bottom() + 1 + std::clamp(used.top(), 0, kEdge));
}

void Window::set_title(const QString& title) { widget_->setWindowTitle(title); }
QString Window::title() const { return widget_->windowTitle(); }

void Window::set_icon(const QString& file) { widget_->setWindowIcon(QIcon(file)); }

void Window::set_style(const WindowStyle& style) { style_ = style; }

void Window::set_background_color(long color) {
    QPalette p = surface_->palette();
    p.setColor(QPalette::Window, to_qcolor(color));
    surface_->setPalette(p);
}

void Window::set_maximized(bool on) { maximized_ = on; }

void Window::move(int x, int y) {
    x_ = x;
    y_ = y;
    apply_geometry();
}

void Window::resize(int width, int height) {
    const bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    apply_geometry();
    if (changed) on_resize();
}

void Window::post(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

int Window::bars_height() const {
    int h = (menu_ && widget_->menuBar()) ? widget_->menuBar()->sizeHint().height() : 0;
    if (toolbar_) h += toolbar_->sizeHint().height();
    return h;
}

QSize Window::decorated_size() const {
    QSize outer(units_to_pixels_x(width_), units_to_pixels_y(height_) + bars_height());
    if (sheet_) {
        const QMargins m = sheet_->contentsMargins();
        outer += QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    return outer;
}

void Window::set_sheet_rect(const QRect& outer) {
    sheet_->setMinimumSize(0, 0);
    sheet_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (sheet_->isMaximized() || sheet_->isMinimized()) sheet_->showNormal();
    sheet_->setGeometry(outer);
    // A window the user may not resize keeps the size the program gives it.
    if (!style_.resizable) sheet_->setFixedSize(outer.size());
}

void Window::place_sheet(const QRect& outer) {
    if (!sheet_) return;
    set_sheet_rect(outer);
    x_ = pixels_to_units_x(outer.x());
    y_ = pixels_to_units_y(outer.y());
}

void Window::place_outer(const QRect& outer) {
    // The place given here is the window's now, once more when the system has framed it.
    refit_outer_ = outer;
    refit_pending_ = widget_->isVisible() && frame_decoration().isNull();
    if (widget_->isMaximized() || widget_->isMinimized()) widget_->showNormal();
    set_widget_geometry(outer.topLeft(), (outer.size() - frame_decoration()).expandedTo(QSize(1, 1)));
}

void Window::set_widget_geometry(QPoint at, QSize size) {
    widget_->move(at);
    if (style_.resizable) {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(size);
    } else {
        widget_->setFixedSize(size);
    }
}

QSize Window::frame_decoration() const {
    if (!widget_->isVisible()) return QSize(0, 0);
    return widget_->frameGeometry().size() - widget_->geometry().size();
}

bool Window::placed_in_frame() const {
    if (kind_ != WindowKind::Main && kind_ != WindowKind::Popup) return false;
    const MdiFrame* frame = current_frame();
    return frame && frame != this && !frame->sheet_area_on_screen().isEmpty();
}

void Window::bring_to_front() {
    if (sheet_) {
        sheet_->show();
        sheet_frame_->work_area()->setActiveSubWindow(sheet_);
        sheet_->raise();
        return;
    }
    // A minimized window shows again (a window manager does not bring it back for a request to
    // make it active).
    if (widget_->isMinimized()) widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void Window::apply_geometry() {
    if (sheet_) {
        set_sheet_rect(QRect(QPoint(units_to_pixels_x(x_), units_to_pixels_y(y_)), decorated_size()));
        return;
    }
    refit_outer_ = QRect();
    QSize client(units_to_pixels_x(width_), units_to_pixels_y(height_));
    if (scroll_) surface_->setMinimumSize(client);
    QSize outer(client.width(), client.height() + bars_height());
    QPoint at(units_to_pixels_x(x_), units_to_pixels_y(y_));
    if (kind_ != WindowKind::Child) {
        // A window of its own lies whole on the screen where it fits there: a position that would
        // put part of it past the right or lower edge moves it in, as far as the screen allows
        // (its title bar and border counted once the system has framed it). A window of the
        // frame's lies so in the frame's placement area, and is made smaller to fit it.
        const QSize frame = frame_decoration();
        QRect bounds;
        if (placed_in_frame()) {
            bounds = placement_area();
            outer = outer.boundedTo(bounds.size() - frame).expandedTo(QSize(1, 1));
        } else {
            const QScreen* on = QGuiApplication::screenAt(at);  // the screen it is placed on
            if (!on) on = widget_->screen();
            bounds = on ? on->availableGeometry() : QRect(0, 0, screen_width(), screen_height());
        }
        at.setX(std::max(bounds.left(), std::min(at.x(), bounds.right() + 1 - outer.width() - frame.width())));
        at.setY(std::max(bounds.top(), std::min(at.y(), bounds.bottom() + 1 - outer.height() - frame.height())));
    }
    set_widget_geometry(at, outer);
    if (scroll_) give_room(surface_->size() - client);
}

void Window::center() {
    int sw = pixels_to_units_x(screen_width());
    int sh = pixels_to_units_y(screen_height());
    move(static_cast<int>((sw - width_) * 0.5), static_cast<int>((sh - height_) * 0.5));
}

int Window::workspace_width() const { return pixels_to_units_x(surface_->width()); }
int Window::workspace_height() const { return pixels_to_units_y(surface_->height()); }

int Window::pointer_x() const { return pixels_to_units_x(surface_->mapFromGlobal(QCursor::pos()).x()); }
int Window::pointer_y() const { return pixels_to_units_y(surface_->mapFromGlobal(QCursor::pos()).y()); }

QPoint Window::map_to_screen(int x, int y) const {
    return surface_->mapToGlobal(QPoint(units_to_pixels_x(x), units_to_pixels_y(y)));
}

void Window::set_redraw(bool on) { widget_->setUpdatesEnabled(on); }

void Window::set_menu(std::unique_ptr<Menu> menu) {
    widget_->menuBar()->clear();
    if (toolbar_) {
        widget_->removeToolBar(toolbar_);
        delete toolbar_;
        toolbar_ = nullptr;
    }
    menu_ = std::move(menu);
    if (menu_) menu_->fill(widget_->menuBar());
    widget_->menuBar()->setVisible(menu_ != nullptr);
    if (kind_ == WindowKind::MdiFrame) {
        build_toolbar();
        static_cast<MdiFrame*>(this)->list_sheets();
    }
    apply_geometry();
}

void Window::build_toolbar() {
    if (!menu_) return;
    const std::vector<MenuItem*> items = menu_->toolbar_items();
    if (items.empty()) return;
    toolbar_ = new QToolBar;
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar_->setIconSize(QSize(24, 24));
    for (MenuItem* item : items) toolbar_->addAction(item->toolbar_action());
    widget_->addToolBar(Qt::TopToolBarArea, toolbar_);
}

int Window::close() { return close_window(false); }

int Window::close_with_return(const QString& value) {
    if (!open_) return -1;
    message.StringParm = value;
    return close_window(true);
}

int Window::close_with_return(double value) {
    if (!open_) return -1;
    message.DoubleParm = value;
    return close_window(true);
}

int Window::close_window(bool force) {
    if (!open_ || closing_) return -1;
    closing_ = true;
    if (!force && on_closequery() != 0) {
        closing_ = false;
        return -1;
    }
    // Windows opened inside or above this one go with it.
    std::vector<Window*> dependants;
    for (Window* w : open_list())
        if (w->parent_ == this) dependants.push_back(w);
    for (Window* w : dependants) w->close_window(true);

    on_close();
    open_ = false;
    auto& list = open_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    widget_->hide();
    if (sheet_) {
        // The sheet leaves the work area at once; the window is released below.
        sheet_->setWidget(nullptr);
        sheet_->hide();
        sheet_->deleteLater();
        sheet_frame_->list_sheets();
    }
    on_destroy();
    closing_ = false;
    if (modal_loop_) modal_loop_->quit();
    deleteLater();
    return 1;
}

namespace {

// Tells a child window that its parent's work area changed its size.
class ParentResizeHook : public QObject {
public:
    ParentResizeHook(QWidget* parent_surface, Window* child) : QObject(child), child_(child) {
        parent_surface->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize && child_->is_open()) notify(child_);
        return false;
    }
    static void notify(Window* child);

private:
    Window* child_;
};

}  // namespace

class WindowEvents {
public:
    static void parent_resized(Window* w) { w->on_parent_resize(); }
};

void ParentResizeHook::notify(Window* child) { WindowEvents::parent_resized(child); }

void Window::attach_to(Window* parent) {
    parent_ = parent;
    if (kind_ == WindowKind::Main || kind_ == WindowKind::MdiFrame) parent_ = nullptr;
    if (kind_ == WindowKind::Child && !parent_) parent_ = current_frame();
    // A child lies on its parent's surface from the start, so its open event sees where it is.
    if (kind_ == WindowKind::Child && parent_) {
        widget_->setParent(parent_->surface(), Qt::Widget);
        new ParentResizeHook(parent_->surface(), this);
    }
}

namespace {

// The title bar and its boxes that a window style asks for.
Qt::WindowFlags frame_flags(const WindowStyle& style) {
    if (!style.title_bar) return Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (style.control_menu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
    if (style.maximize_box) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

// Sets the window's frame from its style; done once, before it is first shown, so that the style
// the create event chose is the one shown.
void Window::apply_frame() {
    if (kind_ == WindowKind::Child && parent_) return;
    if (sheet_frame_) {
        const Qt::WindowFlags flags = Qt::SubWindow | frame_flags(style_);
        // The sheet's frame holds the size; the window inside follows it.
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        sheet_ = sheet_frame_->work_area()->addSubWindow(widget_, flags);
        sheet_->setAttribute(Qt::WA_DeleteOnClose, false);
        sheet_->setWindowTitle(widget_->windowTitle());
        sheet_->setWindowIcon(widget_->windowIcon());
        return;
    }
    QWidget* owner = (kind_ == WindowKind::Popup || kind_ == WindowKind::Response) && parent_ ? parent_->widget() : nullptr;
    // A window of its own belongs to the frame: the system keeps it above the frame, so that it
    // never drops behind the maximised frame (after a message box, or a click on the frame, its
    // navigation bar or its menu bar).
    if (!owner && (kind_ == WindowKind::Main || kind_ == WindowKind::Popup))
        if (MdiFrame* frame = current_frame()) owner = frame->widget();
    // A response window opened without a parent belongs to the window in use: the frame's windows
    // stay above the frame and whatever else of the frame's group is not owned (see
    // belong_to_group), so an unowned one could open behind them.
    if (!owner && kind_ == WindowKind::Response && current_frame())
        if (Window* in_use = window_in_use()) owner = in_use->widget();
    // An owned window is a dialog-type window of its owner, not a plain one: the X11 platform tells
    // the window manager whose window it is (WM_TRANSIENT_FOR) only for dialog-type windows, and
    // a window manager keeps a window above the window it belongs to only when told so. It stays
    // modeless, with the title bar and boxes of its style.
    const Qt::WindowType type = kind_ == WindowKind::Response || owner ? Qt::Dialog : Qt::Window;
    widget_->setParent(owner, type | frame_flags(style_));
    in_frame_group_ = (kind_ == WindowKind::Main || kind_ == WindowKind::Popup) && owner && current_frame() &&
                      owner == current_frame()->widget();
    apply_geometry();
}

namespace {

// Makes a window of the frame's a transient window of the frame's whole window group rather than
// of the frame alone (WM_TRANSIENT_FOR the root window: X11 window managers read that as "of its
// group"). The window manager keeps it above the frame all the same; but where it minimizes a
// transient window with the window it belongs to (and that window's other transients), it now
// minimizes this one alone. Qt writes the frame there whenever it shows the window.
void belong_to_group(QWidget* window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

}  // namespace

void Window::show_opened() {
    apply_frame();
    if (kind_ == WindowKind::Response) return;  // shown by whoever runs it
    if (sheet_) {
        sheet_->show();
        widget_->show();
        return;  // placed by the frame
    }
    if (maximized_) {
        widget_->showMaximized();
    } else {
        widget_->show();
        apply_geometry();  // kept on the screen with the frame the system gave it
        refit_pending_ = frame_decoration().isNull();
    }
    if (in_frame_group_) belong_to_group(widget_);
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
    if (open_) loop.exec();
    modal_loop_ = nullptr;
}

// ---- MdiFrame ----

MdiFrame::MdiFrame() : Window(WindowKind::MdiFrame) {
    auto* layout = new QVBoxLayout(surface());
    layout->setContentsMargins(0, 0, 0, 0);
    work_area_ = new QMdiArea;
    work_area_->setObjectName(QStringLiteral("mdi_1"));
    // Arranging never makes a sheet smaller than its controls need, so a sheet may reach past the
    // work area: the work area then scrolls to it.
    work_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    work_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(work_area_);
}

MdiFrame::~MdiFrame() {
    // A sheet still open keeps its window: the work area's frames go, the windows stay theirs.
    for (Window* w : open_list()) {
        if (w->sheet_frame_ != this) continue;
        if (w->sheet_) w->sheet_->setWidget(nullptr);
        w->sheet_frame_ = nullptr;
    }
}

void MdiFrame::set_work_area_color(long color) { work_area_->setBackground(to_qcolor(color)); }

std::vector<Window*> MdiFrame::sheets() const {
    std::vector<Window*> out;
    for (Window* w : open_list())
        if (w->sheet_frame_ == this && w->sheet_) out.push_back(w);
    return out;
}

Window* MdiFrame::active_sheet() const {
    QMdiSubWindow* current = work_area_->currentSubWindow();
    for (Window* w : sheets())
        if (w->sheet_ == current) return w;
    return nullptr;
}

QRect MdiFrame::sheet_geometry(const Window& sheet) const {
    return sheet.sheet_frame_ == this && sheet.sheet_ ? sheet.sheet_->geometry() : QRect();
}

QRect MdiFrame::sheet_area() const {
    QWidget* viewport = work_area_->viewport();
    QRect area = viewport->rect();
    const QPoint origin = viewport->mapTo(surface(), QPoint(0, 0));
    int left = 0;
    for (Window* w : open_list()) {
        if (w->kind() != WindowKind::Child || w->parent_window() != this || !w->widget()->isVisible()) continue;
        const QRect g = w->widget()->geometry().translated(-origin);
        if (g.left() <= 0 && g.right() >= 0) left = std::max(left, g.right() + 1);
    }
    if (left < area.width()) area.setLeft(left);
    return area;
}

QRect MdiFrame::sheet_area_on_screen() const {
    if (!widget()->isVisible() || widget()->isMinimized()) return QRect();
    const QRect area = sheet_area();
    return QRect(work_area_->viewport()->mapToGlobal(area.topLeft()), area.size());
}

void MdiFrame::frame_state_changed() {
    if (widget()->isMinimized()) {
        for (Window* w : open_list()) {
            if (!w->in_frame_group_ || !w->widget_->isVisible() || w->widget_->isMinimized()) continue;
            minimized_with_.emplace_back(w->widget_);
            w->widget_->showMinimized();
        }
        return;
    }
    std::vector<QPointer<QWidget>> back;
    back.swap(minimized_with_);
    for (const QPointer<QWidget>& w : back)
        if (w && w->isVisible() && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

void MdiFrame::place_new_sheet(Window& sheet, int arrangement) {
    const QRect area = sheet_area();
    if (arrangement == kOpenLayered) {
        sheet.place_sheet(area);
    } else if (arrangement == kOpenCascaded) {
        constexpr int kStep = 24;
        QSize size = sheet.decorated_size().boundedTo(area.size());
        QPoint at = area.topLeft();
        // One step below the sheet opened before it; back to the top left when it would run out.
        for (Window* w : sheets())
            if (w != &sheet) at = w->sheet_->geometry().topLeft() + QPoint(kStep, kStep);
        if (!area.contains(QRect(at, size))) at = area.topLeft();
        sheet.place_sheet(QRect(at, size));
    } else {
        sheet.apply_geometry();
    }
    sheet.bring_to_front();
}

int MdiFrame::arrangesheets(int code) {
    if (code != kArrangeLayered && code != kArrangeTiled && code != kArrangeCascaded) return -1;
    const std::vector<Window*> open = sheets();
    if (open.empty()) return 1;
    Window* front = active_sheet();
    const QRect area = sheet_area();
    const int n = static_cast<int>(open.size());
    // A sheet's least size: what its controls need, with its frame's title bar and border, as
    // far as the area holds it. A cascade steps by the title bar's height.
    std::vector<QSize> least;
    int step = kLeastStep;
    for (Window* w : open) {
        const QMargins m = w->sheet_->contentsMargins();
        least.push_back((w->needed_size() + QSize(m.left() + m.right(), m.top() + m.bottom() + w->bars_height())).boundedTo(area.size()));
        step = std::max(step, m.top());
    }
    const std::vector<QRect> places = code == kArrangeTiled     ? tile_places(least, area, step)
                                      : code == kArrangeCascaded ? cascade_places(least, area, step)
                                                                 : std::vector<QRect>(size_t(n), area);
    for (int i = 0; i < n; ++i) {
        open[size_t(i)]->place_sheet(places[size_t(i)]);
        open[size_t(i)]->sheet_->raise();
    }
    // Cascaded sheets (tiled ones too, when they had to overlap) show every title bar with the last
    // one in front.
    const bool cascaded = code == kArrangeCascaded || (code == kArrangeTiled && n > 1 && places[0].intersects(places[1]));
    if (cascaded)
        open.back()->bring_to_front();
    else if (front)
        front->bring_to_front();
    return 1;
}

void MdiFrame::stack_work_area() {
    if (sheets().empty()) {
        work_area_->lower();
        return;
    }
    work_area_->raise();
    for (Window* w : open_list())
        if (w->kind() == WindowKind::Child && w->parent_window() == this) w->widget()->raise();
}

void MdiFrame::list_sheets() {
    stack_work_area();
    Menu* bar = menu();
    if (!bar) return;
    static const QString kPrefix = QStringLiteral("sheet:");
    for (auto& top : bar->items()) {
        std::vector<MenuItem*> old;
        for (auto& c : top->items())
            if (c->name().startsWith(kPrefix)) old.push_back(c.get());
        for (MenuItem* item : old) top->remove(item);
    }
    const std::vector<Window*> open = sheets();
    if (list_position_ <= 0 || bar->items().empty() || open.empty()) return;
    const size_t at = std::min(size_t(list_position_), bar->items().size()) - 1;
    MenuItem* under = bar->items()[at].get();
    if (!under->items().empty()) under->add_separator(kPrefix + QStringLiteral("-"));
    for (Window* w : open) {
        const QString name = w->name();
        const QString caption = w->title().trimmed().isEmpty() ? name : w->title().trimmed();
        under->add(kPrefix + name, caption)->on_clicked([this, name] {
            Window* sheet = find_window(name);
            if (sheet && sheet->sheet_frame_ == this) sheet->bring_to_front();
        });
    }
}

// ---- opening by name ----

using Parm = std::variant<std::monostate, QString, double>;

class WindowOpener {
public:
    static void place_parm(const Parm& parm) {
        if (std::holds_alternative<std::monostate>(parm)) return;
        message.clear();
        if (auto* s = std::get_if<QString>(&parm))
            message.StringParm = *s;
        else
            message.DoubleParm = std::get<double>(parm);
    }

    // Runs the create and open events of a new window (a sheet of `sheet_of` when one is named);
    // the window, or nullptr when it closed itself while opening.
    static Window* open_new(std::unique_ptr<Window> w, const QString& name, Window* parent, MdiFrame* sheet_of = nullptr) {
        Window* raw = w.release();
        raw->name_ = name;
        if (sheet_of) {
            raw->parent_ = sheet_of;
            raw->sheet_frame_ = sheet_of;
        } else {
            raw->attach_to(parent);
        }
        {
            struct Opening {
                explicit Opening(Window* w) { opening_list().push_back(w); }
                ~Opening() { opening_list().pop_back(); }
            } opening(raw);
            raw->on_create();
            raw->open_ = true;
            open_list().push_back(raw);
            raw->on_open();
        }
        if (!raw->open_) return nullptr;
        raw->show_opened();
        return raw;
    }

    // The open window of that name brought to the front (response windows are never reused), or
    // nullptr when none is open. One whose opening could not read closes instead, so that it opens
    // anew and reads again; nullptr then too (unless its closequery keeps it).
    static Window* reuse(const QString& name) {
        Window* existing = find_window(name);
        if (!existing || existing->kind() == WindowKind::Response) return nullptr;
        if (existing->opening_read_failed_ && existing->close() == 1) return nullptr;
        existing->bring_to_front();
        return existing;
    }

    // A new window of a registered name; nullptr (reported) for an unknown name.
    static std::unique_ptr<Window> make(const QString& name) {
        auto it = registry().find(name);
        if (it != registry().end()) return it->second();
        report_unknown_name("window", name);
        return nullptr;
    }

    static Window* open(const QString& name, Window* parent, const Parm& parm) {
        if (Window* existing = reuse(name)) {
            place_parm(parm);
            return existing;
        }
        std::unique_ptr<Window> w = make(name);
        if (!w) return nullptr;
        if (w->kind() == WindowKind::Response) {
            run_response(std::move(w), name, parent, parm);
            return nullptr;
        }
        place_parm(parm);
        return open_new(std::move(w), name, parent);
    }

    static void run_response(std::unique_ptr<Window> made, const QString& name, Window* parent, const Parm& parm);

    static Window* open_sheet(const QString& name, Window* frame_window, int position, int arrangement) {
        auto* frame = dynamic_cast<MdiFrame*>(frame_window);
        if (!frame || !frame->is_open()) return nullptr;
        Window* sheet = reuse(name);
        if (!sheet) {
            std::unique_ptr<Window> w = make(name);
            if (!w || (w->kind() != WindowKind::Main && w->kind() != WindowKind::Popup)) return nullptr;
            sheet = open_new(std::move(w), name, nullptr, frame);
            if (!sheet) return nullptr;
            frame->place_new_sheet(*sheet, arrangement);
        }
        frame->list_position_ = position;
        frame->list_sheets();
        return sheet;
    }

    static void mark_failed_read(Window* w) { w->opening_read_failed_ = true; }

    // Closes without asking; a window that cannot close any more is taken off the open list.
    static void force_close(Window* w) {
        if (w->close_window(true) != 1) {
            auto& list = open_list();
            list.erase(std::remove(list.begin(), list.end(), w), list.end());
        }
    }
};

namespace {

class Call : public ResponseCall {
public:
    Call(std::unique_ptr<Window> made, const QString& name, Window* parent)
        : made_(std::move(made)), name_(name), parent_(parent) {}

    const QString& window_name() const override { return name_; }

    Window* open() override {
        if (!made_) return nullptr;
        opened_ = WindowOpener::open_new(std::move(made_), name_, parent_);
        return opened_;
    }
    void answer(const QString& text) override { message.StringParm = text; }
    void answer(double number) override { message.DoubleParm = number; }

    // A window the prompter left open is closed as through its close box, without an answer.
    void finish() {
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
    for (const auto& entry : registry()) names << entry.first;
    return names;
}

Window* open_window(const QString& name, Window* parent) { return WindowOpener::open(name, parent, Parm{}); }

Window* open_sheet(const QString& name, Window* frame, int window_list_position, int arrangement) {
    return WindowOpener::open_sheet(name, frame, window_list_position, arrangement);
}

Window* open_window_with_parm(const QString& name, const QString& parm, Window* parent) {
    return WindowOpener::open(name, parent, Parm{parm});
}

Window* open_window_with_parm(const QString& name, double parm, Window* parent) {
    return WindowOpener::open(name, parent, Parm{parm});
}

namespace {
int response(const QString& name, Window* parent, const Parm& parm) {
    std::unique_ptr<Window> w = WindowOpener::make(name);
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

// What arranging windows of their own needs of them.
class WindowPlacer {
public:
    // The least size of a window, its title bar, border and bars included: what its controls
    // need, as far as the area holds it.
    static QSize least_size(const Window* w, const QRect& area) {
        return (w->needed_size() + w->frame_decoration() + QSize(0, w->bars_height())).boundedTo(area.size());
    }
    // A cascade's step: the highest title bar (with the border above it) of the windows.
    static int step(const std::vector<Window*>& windows) {
        int step = kLeastStep;
        for (const Window* w : windows) step = std::max(step, w->widget_->geometry().top() - w->widget_->frameGeometry().top());
        return step;
    }
    // Puts a window at a place of the screen, in front of the windows placed before it; a
    // `fixed` one only shrinks to fit the place, and never grows.
    static void place(Window* w, QRect place, bool fixed) {
        if (fixed) place.setSize(place.size().boundedTo(w->widget_->frameGeometry().size()));
        w->place_outer(place);
        w->widget_->raise();
    }
    static bool user_resizable(const Window* w) { return w->widget_->minimumSize() != w->widget_->maximumSize(); }
};

namespace {

QRect or_placement_area(QRect area) { return area.isEmpty() ? placement_area() : area; }

std::vector<QSize> least_sizes(const std::vector<Window*>& windows, const QRect& area) {
    std::vector<QSize> least;
    for (const Window* w : windows) least.push_back(WindowPlacer::least_size(w, area));
    return least;
}

}  // namespace

QRect placement_area() {
    const QScreen* on = QGuiApplication::primaryScreen();
    const MdiFrame* frame = current_frame();
    if (frame && frame->widget()->screen()) on = frame->widget()->screen();
    const QRect screen = on ? on->availableGeometry() : QRect(0, 0, screen_width(), screen_height());
    const QRect area = frame ? frame->sheet_area_on_screen() & screen : QRect();
    return area.isEmpty() ? screen : area;
}

void cascade_windows(const std::vector<Window*>& windows, QRect area) {
    area = or_placement_area(area);
    const std::vector<QRect> places = cascade_places(least_sizes(windows, area), area, WindowPlacer::step(windows));
    // A window the user cannot resize keeps its size where it fits its place.
    for (size_t i = 0; i < windows.size(); ++i) WindowPlacer::place(windows[i], places[i], !WindowPlacer::user_resizable(windows[i]));
}

void tile_windows(const std::vector<Window*>& windows, QRect area) {
    area = or_placement_area(area);
    const std::vector<QRect> places = tile_places(least_sizes(windows, area), area, WindowPlacer::step(windows));
    // Every window takes the size of its place, one the user cannot resize too: kept at its own
    // size it would reach into its neighbours' cells.
    for (size_t i = 0; i < windows.size(); ++i) WindowPlacer::place(windows[i], places[i], false);
}

void layer_windows(const std::vector<Window*>& windows, QRect area) {
    area = or_placement_area(area);
    Window* front = nullptr;
    for (Window* w : windows) {
        if (w->widget()->isActiveWindow()) front = w;
        WindowPlacer::place(w, area, false);
    }
    if (front) {
        front->widget()->raise();
        front->widget()->activateWindow();
    }
}

void note_failed_read() {
    if (!opening_list().empty()) WindowOpener::mark_failed_read(opening_list().back());
}

Window* window_in_use() {
    const QWidget* active = QApplication::activeWindow();
    Window* shown_last = nullptr;
    for (Window* w : open_list()) {
        const QWidget* q = w->widget();
        if (w->kind() == WindowKind::Child || !q->isWindow() || !q->isVisible()) continue;
        if (q == active) return w;
        shown_last = w;
    }
    return shown_last;
}

Window* find_window(const QString& name) {
    for (Window* w : open_list())
        if (w->name() == name) return w;
    return nullptr;
}

std::vector<Window*> open_windows() { return open_list(); }

void close_all_windows() {
    for (Window* w : open_list()) w->shutdown_controls();
    while (!open_list().empty()) {
        Window* w = open_list().back();
        WindowOpener::force_close(w);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace orv
