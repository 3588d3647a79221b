#include "runtime/ui/window.h"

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
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <variant>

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
    // message box closed): it may read again what other windows change meanwhile.
    void changeEvent(QEvent* e) override {
        QMainWindow::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && owner_ && owner_->open_ && !owner_->closing_)
            owner_->on_activate();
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

// The places of windows cascaded over an area, given the least size of each: each one step lower
// and further right than the one before, so that every title bar shows below the one before; all
// of one size, but none smaller than its least size. A window that would then reach past the area
// starts again at its top left, unless it is bigger than the area anyway.
std::vector<QRect> cascade_places(const std::vector<QSize>& least, const QRect& area) {
    constexpr int kStep = 30;
    const int n = static_cast<int>(least.size());
    const QSize common(std::max(200, area.width() - kStep * (n - 1)), std::max(150, area.height() - kStep * (n - 1)));
    std::vector<QRect> places;
    for (const QSize& l : least) {
        const QSize size = common.expandedTo(l);
        QPoint at = places.empty() ? area.topLeft() : places.back().topLeft() + QPoint(kStep, kStep);
        if (!area.contains(QRect(at, size)) && area.contains(QRect(area.topLeft(), size))) at = area.topLeft();
        places.emplace_back(at, size);
    }
    return places;
}

// The places of windows tiled over an area, given the least size of each: a grid of equal cells,
// filled row by row, with as many columns as rows or one more where every window fits its cell,
// else the grid of the fewest columns, else the most, that lets every window fit. When no grid
// does, the windows are cascaded: they overlap rather than shrink below their least size.
std::vector<QRect> tile_places(const std::vector<QSize>& least, const QRect& area) {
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
    return cascade_places(least, area);
}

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
    widget_->setCentralWidget(surface_);
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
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
    const QRect used = surface_->childrenRect();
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

void Window::maximize() {
    if (!open_) return;
    if (sheet_)
        sheet_->showMaximized();
    else
        widget_->showMaximized();
}

bool Window::is_maximized() const { return sheet_ ? sheet_->isMaximized() : widget_->isMaximized(); }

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
    const QMargins m = sheet_->contentsMargins();
    const int old_width = width_, old_height = height_;
    x_ = pixels_to_units_x(outer.x());
    y_ = pixels_to_units_y(outer.y());
    width_ = pixels_to_units_x(std::max(0, outer.width() - m.left() - m.right()));
    height_ = pixels_to_units_y(std::max(0, outer.height() - m.top() - m.bottom() - bars_height()));
    if (width_ != old_width || height_ != old_height) on_resize();
}

void Window::bring_to_front() {
    if (sheet_) {
        sheet_->show();
        sheet_frame_->work_area()->setActiveSubWindow(sheet_);
        sheet_->raise();
        return;
    }
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void Window::apply_geometry() {
    if (sheet_) {
        set_sheet_rect(QRect(QPoint(units_to_pixels_x(x_), units_to_pixels_y(y_)), decorated_size()));
        return;
    }
    QSize client(units_to_pixels_x(width_), units_to_pixels_y(height_));
    QSize outer(client.width(), client.height() + bars_height());
    QPoint at(units_to_pixels_x(x_), units_to_pixels_y(y_));
    if (kind_ != WindowKind::Child) {
        // A window of its own lies whole on the screen where it fits there: a position that would
        // put part of it past the right or lower edge moves it in, as far as the screen allows
        // (its title bar and border counted once the system has framed it).
        const QRect inner = widget_->geometry(), frame = widget_->frameGeometry();
        const int frame_w = widget_->isVisible() ? frame.width() - inner.width() : 0;
        const int frame_h = widget_->isVisible() ? frame.height() - inner.height() : 0;
        const QScreen* on = QGuiApplication::screenAt(at);  // the screen it is placed on
        if (!on) on = widget_->screen();
        const QRect screen = on ? on->availableGeometry() : QRect(0, 0, screen_width(), screen_height());
        at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - outer.width() - frame_w)));
        at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - outer.height() - frame_h)));
    }
    widget_->move(at);
    if (style_.resizable) {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(outer);
    } else {
        widget_->setFixedSize(outer);
    }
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
    // An owned window is a dialog-type window of its owner, not a plain one: the X11 platform tells
    // the window manager whose window it is (WM_TRANSIENT_FOR) only for dialog-type windows, and
    // a window manager keeps a window above the window it belongs to only when told so. It stays
    // modeless, with the title bar and boxes of its style.
    const Qt::WindowType type = kind_ == WindowKind::Response || owner ? Qt::Dialog : Qt::Window;
    widget_->setParent(owner, type | frame_flags(style_));
    apply_geometry();
}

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
    // A sheet's least size: what its controls need, with its frame's title bar and border.
    std::vector<QSize> least;
    for (Window* w : open) {
        const QMargins m = w->sheet_->contentsMargins();
        least.push_back(w->needed_size() + QSize(m.left() + m.right(), m.top() + m.bottom() + w->bars_height()));
    }
    const std::vector<QRect> places = code == kArrangeTiled     ? tile_places(least, area)
                                      : code == kArrangeCascaded ? cascade_places(least, area)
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

namespace {

// The height of a window's bars (menu bar, toolbar) above its work area, in pixels.
int bars_of(const Window* w) { return std::max(0, w->widget()->height() - units_to_pixels_y(w->height())); }

// What a window of its own adds around its work area: its title bar and border (once the system
// has framed it) and its bars.
QSize decoration(const Window* w) {
    const QWidget* q = w->widget();
    return QSize(q->frameGeometry().width() - q->width(), q->frameGeometry().height() - q->height() + bars_of(w));
}

// The least size of a window of its own, decoration included: what its controls need.
QSize least_size(const Window* w) { return w->needed_size() + decoration(w); }

// Puts a window, its title bar, border and bars included, at a place of the screen given in
// pixels, with the place's size; a `fixed` one only shrinks to fit the place, and never grows. No
// window becomes smaller than its controls need.
void place_window(Window* w, const QRect& place, bool fixed) {
    QWidget* q = w->widget();
    if (w->is_maximized()) q->showNormal();
    w->move(pixels_to_units_x(place.x()), pixels_to_units_y(place.y()));
    QSize client = (place.size() - decoration(w)).expandedTo(QSize(1, 1));
    if (fixed) client = client.boundedTo(QSize(q->width(), q->height() - bars_of(w)));
    client = client.expandedTo(w->needed_size());
    w->resize(pixels_to_units_x(client.width()), pixels_to_units_y(client.height()));
    q->raise();
}

bool user_resizable(const Window* w) {
    const QWidget* q = w->widget();
    return q->minimumSize() != q->maximumSize();
}

QRect or_screen(QRect area) { return area.isEmpty() ? QRect(0, 0, screen_width(), screen_height()) : area; }

std::vector<QSize> least_sizes(const std::vector<Window*>& windows) {
    std::vector<QSize> least;
    for (const Window* w : windows) least.push_back(least_size(w));
    return least;
}

}  // namespace

void cascade_windows(const std::vector<Window*>& windows, QRect area) {
    const std::vector<QRect> places = cascade_places(least_sizes(windows), or_screen(area));
    // A window the user cannot resize keeps its size where it fits its place.
    for (size_t i = 0; i < windows.size(); ++i) place_window(windows[i], places[i], !user_resizable(windows[i]));
}

void tile_windows(const std::vector<Window*>& windows, QRect area) {
    const std::vector<QRect> places = tile_places(least_sizes(windows), or_screen(area));
    // Every window takes the size of its place, one the user cannot resize too: kept at its own
    // size it would reach into its neighbours' cells, or be pushed back onto the screen over them.
    for (size_t i = 0; i < windows.size(); ++i) place_window(windows[i], places[i], false);
}

void note_failed_read() {
    if (!opening_list().empty()) WindowOpener::mark_failed_read(opening_list().back());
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
