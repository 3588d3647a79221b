/*
 * Keeps a control's state beside its Qt widget, places the widget, and carries events to handlers
 * stored by name. The program's geometry stays in layout units; placing converts it to pixels and
 * adds the control's share of the host's extra room, which the host works out for all its controls
 * together. User input reaches the same trigger functions as events fired by name, pointer events
 * through an event filter on the widget. Teardown runs in two steps, handlers first and objects
 * second, so that signals sent during destruction find nothing to call.
 */
#include "runtime/ui/control.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>
#include <algorithm>

#include "runtime/ui/units.h"
#include "core/unknown_name.h"

namespace orv {

Control::Control(QWidget* widget) : widget_(widget) {}

Control::~Control() {
    // Handlers must be gone before the widget is deleted, since a dying widget can still send
    // signals such as a loss of focus.
    Control::shutdown();
    // The QPointer is null if a Qt parent has already deleted the widget, and deleting null does
    // nothing.
    delete widget_.data();
}

void Control::shutdown() {
    handlers_.clear();
    mouse_handlers_.clear();
    // Cuts every connection from the widget's signals, whoever receives them. Event filters stay
    // installed, but they now find empty handler maps.
    if (widget_) QObject::disconnect(widget_, nullptr, nullptr, nullptr);
}

void Control::move(int x, int y) {
    x_ = x;
    y_ = y;
    geometry_changed();
}

void Control::resize(int width, int height) {
    width_ = width;
    height_ = height;
    geometry_changed();
}

void Control::set_geometry(int x, int y, int width, int height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    geometry_changed();
}

void Control::geometry_changed() {
    // With room given out, a changed rectangle can make another grid the largest or put a control
    // on another side of it, so all shares are worked out again.
    if (host_ && host_->room_ != QSize(0, 0))
        host_->spread_room();
    else
        apply_geometry();
}

QRect Control::laid_out_rect() const {
    return QRect(units_to_pixels_x(x_), units_to_pixels_y(y_), units_to_pixels_x(width_), shown_height(units_to_pixels_y(height_)));
}

void Control::apply_geometry() {
    if (!widget_ || !host_) return;
    // The share shifts the whole rectangle, then moves only its right and bottom edges. A 100 by
    // 50 rectangle at 10, 20 with dx 30 and dh 40 ends at 40, 20 and measures 100 by 90.
    widget_->setGeometry(laid_out_rect().translated(share_.dx, share_.dy).adjusted(0, 0, share_.dw, share_.dh));
}

void Control::set_enabled(bool on) {
    enabled_ = on;
    if (widget_) widget_->setEnabled(on);
}

void Control::set_visible(bool on) {
    visible_ = on;
    if (widget_) widget_->setVisible(on);
}

void Control::set_font(const QString& face, int points, bool bold, bool italic) {
    if (!widget_) return;
    QFont font(face, points);
    font.setBold(bold);
    font.setItalic(italic);
    widget_->setFont(font);
    // shown_height may depend on the font, as it does for a drop-down list, so the old height may
    // no longer fit.
    apply_geometry();
}

void Control::set_text_color(long color) {
    text_color_ = color;
    if (!widget_) return;
    QPalette p = widget_->palette();
    QColor c = to_qcolor(color);
    // Widgets paint their text from different palette roles: labels use WindowText, edits and
    // lists Text, buttons ButtonText.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget_->setPalette(p);
}

void Control::set_background_color(long color) {
    background_color_ = color;
    if (!widget_) return;
    QPalette p = widget_->palette();
    QColor c = to_qcolor(color);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    widget_->setPalette(p);
    // A child widget does not fill its own background by default, so the Window colour alone might
    // not show.
    widget_->setAutoFillBackground(true);
}

void Control::set_focus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

void Control::bring_to_top() {
    if (widget_) widget_->raise();
}

bool Control::has_focus() const { return widget_ && widget_->hasFocus(); }

namespace {

// Every event a control fires; a handler set or an event triggered under any other name is a fault.
bool known_event(const QString& event) {
    static const QStringList kEvents = {QStringLiteral("clicked"),       QStringLiteral("doubleclicked"),
                                        QStringLiteral("rightclicked"),  QStringLiteral("modified"),
                                        QStringLiteral("losefocus"),     QStringLiteral("selectionchanged"),
                                        QStringLiteral("itemchanged"),   QStringLiteral("endlabeledit"),
                                        QStringLiteral("mousemove"),     QStringLiteral("mousedown"),
                                        QStringLiteral("dropdown")};
    return kEvents.contains(event);
}

bool is_mouse_event(const QString& event) {
    return event == QLatin1String("mousemove") || event == QLatin1String("mousedown");
}

// Adds up the buttons held: left and middle together give 1 + 16 = 17.
unsigned long button_flags(Qt::MouseButtons buttons) {
    unsigned long flags = 0;
    if (buttons & Qt::LeftButton) flags |= 1;
    if (buttons & Qt::RightButton) flags |= 2;
    if (buttons & Qt::MiddleButton) flags |= 16;
    return flags;
}

// Reports the pointer moves and button presses that reach a widget, in layout units relative to
// it. A disabled widget reports nothing.
class PointerHook : public QObject {
public:
    // The widget is the hook's parent, so the hook is deleted along with it and target_ stays
    // valid while events arrive.
    PointerHook(QWidget* target, std::function<void(const QString&, unsigned long, int, int)> fn)
        : QObject(target), target_(target), fn_(std::move(fn)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonPress) return false;
        // An event filter runs before the widget itself drops input for being disabled, so the
        // check has to be made here.
        if (!target_->isEnabled()) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        fn_(e->type() == QEvent::MouseMove ? QStringLiteral("mousemove") : QStringLiteral("mousedown"),
            button_flags(m->buttons()), pixels_to_units_x(at.x()), pixels_to_units_y(at.y()));
        // Returning false lets the widget handle the event as usual.
        return false;
    }

private:
    QWidget* target_;
    std::function<void(const QString&, unsigned long, int, int)> fn_;
};

bool check_event(const QString& event, const QString& control) {
    if (known_event(event)) return true;
    report_unknown_name("event", event, control);
    return false;
}

}  // namespace

void Control::on(const QString& event, std::function<void()> handler) {
    if (!check_event(event, name_)) return;
    // Tested before wrapping: a lambda around an empty function would count as a handler and throw
    // when called.
    if (!handler) {
        handlers_.erase(event);
        return;
    }
    handlers_[event] = [h = std::move(handler)](long) { h(); };
}

void Control::on(const QString& event, std::function<void(long)> handler) {
    if (!check_event(event, name_)) return;
    if (!handler) {
        handlers_.erase(event);
        return;
    }
    handlers_[event] = std::move(handler);
}

bool Control::has_handler(const QString& event) const { return handlers_.count(event) > 0; }

// Asks the control's current state for the argument, through the virtual current_argument.
bool Control::trigger(const QString& event) { return trigger(event, current_argument(event)); }

bool Control::trigger(const QString& event, long argument) {
    if (!check_event(event, name_)) return false;
    auto it = handlers_.find(event);
    if (it == handlers_.end()) return false;
    // Copy first: a handler may replace itself or close the window that owns this control.
    auto handler = it->second;
    // The handler may have destroyed this control, so nothing after the call may touch a member.
    handler(argument);
    return true;
}

void Control::fire(const QString& event, long argument) { trigger(event, argument); }

void Control::post(const QString& event) {
    // The name is checked when posting, but the handler is looked up when the queued call runs, so
    // one set in between is used.
    if (!check_event(event, name_) || !widget_) return;
    // The widget is the context: when it goes, the queued call goes with it.
    QMetaObject::invokeMethod(
        widget_.data(),
        [this, event] {
            if (is_mouse_event(event))
                trigger_mouse(event, 0, 0, 0);
            else
                trigger(event);
        },
        Qt::QueuedConnection);
}

void Control::on_mouse(const QString& event, MouseHandler handler) {
    if (!check_event(event, name_)) return;
    if (!is_mouse_event(event)) {
        report_unknown_name("pointer event", event, name_);
        return;
    }
    if (!handler) {
        mouse_handlers_.erase(event);
        return;
    }
    mouse_handlers_[event] = std::move(handler);
    // One hook serves both pointer events, because trigger_mouse looks up the handler by name each
    // time. Removing a handler leaves the hook in place, and the flag prevents a second one.
    if (widget_ && !follows_pointer_) {
        follows_pointer_ = true;
        // Moves without a button held reach only a widget that tracks the pointer.
        widget_->setMouseTracking(true);
        new PointerHook(widget_, [this](const QString& e, unsigned long flags, int x, int y) { trigger_mouse(e, flags, x, y); });
    }
}

bool Control::trigger_mouse(const QString& event, unsigned long flags, int xpos, int ypos) {
    // Pointer handlers have their own map: one set with on() under "mousedown" is not reached from
    // here.
    auto it = mouse_handlers_.find(event);
    if (it == mouse_handlers_.end()) return false;
    auto handler = it->second;
    handler(flags, xpos, ypos);
    return true;
}

bool Control::has_capture() const { return widget_ && QWidget::mouseGrabber() == widget_.data(); }

namespace {

// Ends a capture when a modal window or message blocks the holder's window: the pointer has to
// reach the modal one, and the blocked holder would never see the move that ends the capture.
class CaptureGuard : public QObject {
public:
    // Found again among the holder's children by its name: the class has no meta-object of its
    // own, so a search by type would take any child object for it.
    static inline const QString kName = QStringLiteral("orv_capture_guard");

    CaptureGuard(QWidget* holder) : QObject(holder), holder_(holder), window_(holder->window()) {
        setObjectName(kName);
        window_->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The grab is released only if this holder still has it; another widget may have taken the
        // pointer since.
        if (watched == window_ && (e->type() == QEvent::WindowBlocked || e->type() == QEvent::Hide) &&
            QWidget::mouseGrabber() == holder_)
            holder_->releaseMouse();
        return false;
    }

private:
    QWidget* holder_;
    QPointer<QWidget> window_;
};

}  // namespace

bool setcapture(Control& control) {
    QWidget* w = control.widget();
    if (!w) return false;
    // The guard outlives a single capture, so a second capture of the same widget uses the one
    // already there.
    if (!w->findChild<QObject*>(CaptureGuard::kName, Qt::FindDirectChildrenOnly)) new CaptureGuard(w);
    w->grabMouse();
    return true;
}

bool releasecapture() {
    QWidget* holder = QWidget::mouseGrabber();
    if (!holder) return false;
    holder->releaseMouse();
    return true;
}

ControlHost::~ControlHost() { destroy_controls(); }

void ControlHost::shutdown_controls() {
    for (auto& c : controls_) c->shutdown();
}

void ControlHost::destroy_controls() {
    // All controls lose their handlers before the first is deleted, so destroying one cannot call
    // a handler of another.
    shutdown_controls();
    // In creation order, as the windows release them.
    std::vector<std::unique_ptr<Control>> gone;
    // After the swap the host's list is already empty, so a lookup made during destruction finds
    // no half-destroyed control.
    gone.swap(controls_);
    for (auto& c : gone) c.reset();
}

void ControlHost::adopt(const QString& name, std::unique_ptr<Control> control) {
    control->name_ = name;
    // The host must be set before geometry_changed, which reads its room, and before
    // apply_geometry, which does nothing without a host.
    control->host_ = this;
    Control* raw = control.get();
    controls_.push_back(std::move(control));
    if (QWidget* w = raw->widget()) {
        w->setObjectName(name);
        w->setParent(surface());
        raw->geometry_changed();
        // Qt hides a widget when its parent changes, so visibility is set again last, once the
        // widget is in place.
        w->setVisible(raw->visible());
    }
}

void ControlHost::give_room(QSize extra) {
    // Negative room counts as none: -5 by 30 becomes 0 by 30.
    extra = extra.expandedTo(QSize(0, 0));
    if (extra == room_) return;
    room_ = extra;
    spread_room();
}

void ControlHost::spread_room() {
    // The grid that takes the room: the largest of the host's grids and tabs.
    const Control* grid = nullptr;
    // Starting at -1 lets a grid of zero area be chosen. Of grids equal in area the one created
    // first wins, since a later one must be strictly larger.
    long largest = -1;
    for (const auto& c : controls_) {
        const QRect r = c->laid_out_rect();
        if (!c->takes_room() || !c->widget() || long(r.width()) * r.height() <= largest) continue;
        grid = c.get();
        largest = long(r.width()) * r.height();
    }
    const QRect g = grid ? grid->laid_out_rect() : QRect();
    for (const auto& c : controls_) {
        Control::RoomShare share;
        const QRect r = c->laid_out_rect();
        if (c.get() == grid) {
            share = {0, 0, room_.width(), room_.height()};
        } else if (grid) {
            // QRect's right() and bottom() name the last pixel inside. A grid at left 10 and 100
            // wide has right() 109, so a control starting at 110 counts as right of it.
            const bool right = r.left() > g.right(), below = r.top() > g.bottom();
            if (right) share.dx = room_.width();
            if (below) share.dy = room_.height();
            // A control beside the grid grows in height only if its top and bottom edges match the
            // grid's to the pixel.
            if ((right || r.right() < g.left()) && r.top() == g.top() && r.bottom() == g.bottom()) share.dh = room_.height();
            if ((below || r.bottom() < g.top()) && r.left() == g.left() && r.right() == g.right()) share.dw = room_.width();
        }
        // Compared before share_ is overwritten, so on_grown runs only when the growth itself
        // changes, not after a mere shift.
        const bool grown = share.dw != c->share_.dw || share.dh != c->share_.dh;
        c->share_ = share;
        c->apply_geometry();
        if (grown) c->on_grown(share.dw, share.dh);
    }
}

Control* ControlHost::control(const QString& name) const {
    // Searches in creation order, so of several controls with one name the first is found.
    for (const auto& c : controls_)
        if (c->name() == name) return c.get();
    return nullptr;
}

std::vector<Control*> ControlHost::controls() const {
    std::vector<Control*> out;
    out.reserve(controls_.size());
    for (const auto& c : controls_) out.push_back(c.get());
    return out;
}

bool ControlHost::destroy_control(Control* control) {
    auto it = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == control; });
    if (it == controls_.end()) return false;
    // The control leaves the list before it is shut down and destroyed, so lookups no longer
    // return it meanwhile.
    std::unique_ptr<Control> gone = std::move(*it);
    controls_.erase(it);
    gone->shutdown();
    gone.reset();
    return true;
}

bool ControlHost::trigger(const QString& control_name, const QString& event) {
    Control* c = control(control_name);
    // Only a missing control is reported here; an unknown event name is reported by the control's
    // own trigger.
    if (!c) report_unknown_name("control", control_name);
    return c && c->trigger(event);
}

}  // namespace orv
