// Everything that waits for the user's answer goes through the prompter: message boxes, modal
// response windows, pop-up menus, and the progress box of work the user waits for. The program
// uses the Qt prompter, which shows them and waits; tests install a scripted one
// (support/scripted_prompter.h) that answers from a script.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>
#include <QStringList>

class QMessageBox;
class QWidget;

namespace orv {

class MenuItem;
class Window;

// ByTitle takes the icon the box's title calls for (see icon_for_title); a box always reaches the
// prompter with a definite icon.
enum class Icon { Information, StopSign, Exclamation, Question, None, ByTitle };

// Button sets and what the buttons answer, left to right: OK 1; OK 1, Cancel 2; Yes 1, No 2;
// Yes 1, No 2, Cancel 3.
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };

int button_count(Buttons buttons);

// The Chinese captions of the buttons, left to right: "确定", "确定" "取消", "是" "否", "是" "否" "取消".
QStringList button_captions(Buttons buttons);

// The icon for a box's title: "警告" a warning, "错误" a stop sign, a question for any other title
// when the box asks (more than one button), otherwise information.
Icon icon_for_title(const QString& title, Buttons buttons);

struct Box {
    QString title;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int default_button = 1;  // 1-based among the buttons
    // Why it happened, shown under the text in smaller type ("" for none): the reason a connection
    // or a save failed, in the user's words and the database's.
    QString reason;
};

// A response window about to be opened modally. The prompter either opens it (the window then
// runs until it closes itself, leaving its answer in the message object) or answers for it.
class ResponseCall {
public:
    virtual ~ResponseCall() = default;
    virtual const QString& window_name() const = 0;
    // Creates the window and runs its create and open events; nullptr when it cannot be made or
    // it closed itself while opening.
    virtual Window* open() = 0;
    // Answers for the window without opening it, as if it had closed with this value.
    virtual void answer(const QString& text) = 0;
    virtual void answer(double number) = 0;
};

// Work that runs elsewhere (in a process of its own) while the user waits for it.
class Job {
public:
    virtual ~Job() = default;
    // What the progress box says while the work runs.
    virtual QString progress_text() const = 0;
    virtual bool finished() const = 0;
    // `wake` is to be called, from the event loop, once the work has finished; an empty function
    // takes it back.
    virtual void when_finished(std::function<void()> wake) = 0;
    // Stops the work; nothing it did is used.
    virtual void cancel() = 0;
};

// How long work may run before the user is shown a progress box with "取消", in milliseconds.
inline constexpr int kProgressDelayMs = 1000;

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows a message box and returns the number of the button pressed.
    virtual int messagebox(const Box& box) = 0;
    // Runs a response window until it closes.
    virtual void response(ResponseCall& call) = 0;
    // Shows the children of an item as a pop-up at a screen position (pixels) and, when the user
    // chooses one, runs its clicked event before returning.
    virtual void popup(MenuItem& menu, const QPoint& screen_position) = 0;
    // The colour dialog: opens with `color` selected and `custom` in its custom-colour places;
    // true when the user confirmed a colour, which is then in `color`. Colours are values as
    // rgb() makes them. A prompter that shows no colour dialog answers as a cancel.
    virtual bool choose_color(long& color, const std::vector<long>& custom) { return false; }
    // Waits for the job, the windows painted meanwhile but taking no input: true once it has
    // finished, false when the user stopped it (the job then cancelled). This one waits to the end.
    virtual bool wait(Job& job);
};

// The width in pixels a window's title bar needs to show `title` whole: the title as the window
// manager shows it (the program's name follows it on some desktops), in a bold face of the
// program's font, beside the title bar's own places (the window's icon and the buttons to
// minimise, maximise and close); at most the screen's width.
int title_bar_width(const QString& title);

// The Qt box the Qt prompter shows for a box (not yet shown): title, plain text, icon, the buttons
// with their Chinese captions and the default button. Once shown it is at least as wide as its
// title bar needs (title_bar_width). The caller owns it.
QMessageBox* make_message_box(const Box& box, QWidget* parent = nullptr);

class QtPrompter : public Prompter {
public:
    int messagebox(const Box& box) override;
    void response(ResponseCall& call) override;
    void popup(MenuItem& menu, const QPoint& screen_position) override;
    bool choose_color(long& color, const std::vector<long>& custom) override;
    // After kProgressDelayMs a progress box ("请稍候", the job's text, a busy bar and "取消")
    // shows over the windows; "取消", Esc or its close box stop the job.
    bool wait(Job& job) override;
};

// The prompter in use; set_prompter(nullptr) puts the Qt prompter back. Returns the one that was
// in use.
Prompter& prompter();
Prompter* set_prompter(Prompter* p);

// Shows a message box through the prompter; returns the number of the button pressed.
int messagebox(const QString& title, const QString& text, Icon icon = Icon::ByTitle,
               Buttons buttons = Buttons::OK, int default_button = 1);
// Opens the colour dialog through the prompter (see Prompter::choose_color).
bool choose_color(long& color, const std::vector<long>& custom);

// Waits for the job through the prompter, with the hourglass shown meanwhile (see Prompter::wait).
bool wait_for(Job& job);

// A box with one OK button and the title's icon, the reason shown under the text.
int messagebox_because(const QString& title, const QString& text, const QString& reason);

// A question before something that destroys data (deleting a set, clearing lessons, deleting
// rows): the question icon, the buttons Yes and No (YesNo) or Yes, No and Cancel (YesNoCancel),
// and "否" as the default button, so that a stray Enter destroys nothing. Returns the number of
// the button pressed; only 1 ("是") goes on.
int ask_before_destroying(const QString& title, const QString& text, Buttons buttons = Buttons::YesNo);

}  // namespace orv
