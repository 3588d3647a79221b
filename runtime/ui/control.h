// Controls and the things that hold them. A control is a thin object over one Qt widget: it has a
// name, a position and size in layout units, enabled and visible flags, and events by name whose
// handlers the owning window sets. Firing an event by name (`trigger`) runs its handler at once,
// whether the control is enabled or visible or not: the scheduling run fires the passes of hidden
// buttons that way.
//
// Pointer events ("mousemove", "mousedown") carry the buttons held (1 left, 2 right, 16 middle,
// added up) and the pointer's position relative to the control in layout units; they reach a
// control while the pointer is over it, or anywhere while the control holds the pointer capture.
//
// A control host (a window, a tab page or a user object) owns its controls in creation order and
// places them on its surface.
//
// Room: a host made larger than the size its controls were laid out for (a window the user or an
// arrangement enlarged) gives the extra room to its largest grid (a control that takes room: a
// data grid or a tab). The grid grows by all of it; a control wholly right of the grid moves right
// by the extra width, one wholly below it moves down by the extra height (buttons and texts stay
// beside and under the grid), and a control beside the grid with its top and bottom edges (above
// or below it with its left and right edges) grows with it. The program's own positions and sizes
// (x(), width(), ...) stay what it set; the room comes on top of them and goes when the host is
// back at its size.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orv {

class ControlHost;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }
    QWidget* widget() const { return widget_; }
    ControlHost* host() const { return host_; }

    // Position and size in layout units, relative to the host's surface.
    void move(int x, int y);
    void resize(int width, int height);
    void set_geometry(int x, int y, int width, int height);
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Where the program placed the control, in pixels of its host, without any room given to it.
    QRect laid_out_rect() const;
    // Whether the control takes its host's extra room (see above): grids and tabs.
    virtual bool takes_room() const { return false; }

    virtual void set_enabled(bool on);
    bool enabled() const { return enabled_; }
    virtual void set_visible(bool on);
    bool visible() const { return visible_; }

    // The control's text (caption of a button, contents of an edit); "" where it has none.
    virtual QString text() const { return QString(); }
    virtual void set_text(const QString&) {}

    void set_font(const QString& face, int points, bool bold = false, bool italic = false);
    void set_text_color(long color);
    void set_background_color(long color);
    // The colours last set; -1 while the control shows its default colour.
    long text_color() const { return text_color_; }
    long background_color() const { return background_color_; }
    void set_focus();
    bool has_focus() const;
    // Puts the control in front of the other controls of its host.
    void bring_to_top();

    // Event handlers by name. Events with an argument (an item index, a tree item handle) pass it
    // to a handler that takes one; a handler without one ignores it.
    void on(const QString& event, std::function<void()> handler);
    void on(const QString& event, std::function<void(long)> handler);
    bool has_handler(const QString& event) const;
    // Runs the handler of the event now; false when there is none. Without an argument the
    // control passes the one its own state gives (for instance the selected item).
    bool trigger(const QString& event);
    bool trigger(const QString& event, long argument);
    // Queues the event by name: it runs once the current handler has returned, after the events
    // posted before it, and is dropped when the control is gone by then. A pointer event posted
    // this way carries no buttons and position 0, 0.
    void post(const QString& event);

    using MouseHandler = std::function<void(unsigned long flags, int xpos, int ypos)>;
    // Handlers of the pointer events; setting one makes the control follow the pointer.
    void on_mouse(const QString& event, MouseHandler handler);
    bool trigger_mouse(const QString& event, unsigned long flags, int xpos, int ypos);
    // True while the control holds the pointer capture (setcapture).
    bool has_capture() const;

    // Drops every handler and stops listening to the widget: done before a control goes away, so
    // that nothing its window's teardown sets off reaches a handler.
    virtual void shutdown();

protected:
    explicit Control(QWidget* widget);
    // For a control whose widget needs the finished object (a grid's view): it passes nullptr to
    // the constructor and hands the widget over here, before the control is added to a host.
    void set_widget(QWidget* widget) { widget_ = widget; }
    // The argument an event carries when it is triggered by name without one.
    virtual long current_argument(const QString& event) const { return 0; }
    // Runs a handler for an event the user caused.
    void fire(const QString& event, long argument = 0);
    // The height in pixels the widget takes for a given height in pixels: the given one, except for
    // controls whose given height means something else (a drop-down's is its list's).
    virtual int shown_height(int given) const { return given; }
    // Places the widget again after something that changes its natural size (its font).
    void apply_geometry();
    // Records the flag without touching the widget (for widgets whose visibility a container runs).
    void set_visible_flag(bool on) { visible_ = on; }
    // The control has grown by so many pixels beyond its laid-out size (0, 0: back to it).
    virtual void on_grown(int width, int height) {}

private:
    friend class ControlHost;
    friend class Tab;
    // Places the widget after a change of the program's geometry: all of the host's controls when
    // the host gives room (the grid's place decides where the others go), else this one.
    void geometry_changed();

    // The host's extra room as it falls to this control: moved by dx, dy and grown by dw, dh.
    struct RoomShare {
        int dx = 0, dy = 0, dw = 0, dh = 0;
    };

    QString name_;
    QPointer<QWidget> widget_;
    ControlHost* host_ = nullptr;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    RoomShare share_;
    bool enabled_ = true;
    bool visible_ = true;
    long text_color_ = -1, background_color_ = -1;
    std::map<QString, std::function<void(long)>> handlers_;
    std::map<QString, MouseHandler> mouse_handlers_;
    bool follows_pointer_ = false;
};

// The pointer capture: setcapture directs all pointer input to one control (its pointer events and
// clicks, wherever the pointer is) until releasecapture ends it or another control takes it.
// A modal window or message opening over the holder's window, or that window closing, ends the
// capture. setcapture answers false for a control without a widget; releasecapture answers whether a
// capture was held.
bool setcapture(Control& control);
bool releasecapture();

class ControlHost {
public:
    virtual ~ControlHost();

    // The widget on which controls are placed.
    virtual QWidget* surface() const = 0;

    // Creates a control of type C from the arguments, names it and places it on the surface.
    template <class C, class... Args>
    C* add(const QString& name, Args&&... args) {
        auto control = std::make_unique<C>(std::forward<Args>(args)...);
        C* raw = control.get();
        adopt(name, std::move(control));
        return raw;
    }

    // The control of that name on this host (not on its tab pages), or nullptr.
    Control* control(const QString& name) const;
    template <class C>
    C* control_as(const QString& name) const { return dynamic_cast<C*>(control(name)); }
    // Controls in creation order.
    std::vector<Control*> controls() const;
    // Destroys one control of this host (its handlers first); false when it is not this host's.
    bool destroy_control(Control* control);

    // Fires an event of a control by name; false when the control or the handler is missing.
    bool trigger(const QString& control_name, const QString& event);

    // Shuts down every control (see Control::shutdown).
    void shutdown_controls();

    // Gives the controls so many pixels of room beyond the size they were laid out for (see the
    // top of this file); QSize(0, 0) puts every control back at the place the program set.
    void give_room(QSize extra);
    QSize room() const { return room_; }

protected:
    void destroy_controls();

private:
    friend class Control;
    void adopt(const QString& name, std::unique_ptr<Control> control);
    // Shares the room out again from the controls' laid-out places.
    void spread_room();
    std::vector<std::unique_ptr<Control>> controls_;
    QSize room_{0, 0};
};

}  // namespace orv
