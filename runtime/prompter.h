// Everything that waits for the user's answer goes through the prompter: message boxes, modal
// response windows and pop-up menus. The program uses the Qt prompter, which shows them and waits;
// tests install a scripted one (runtime/scripted_prompter.h) that answers from a script.
#pragma once

#include <QPoint>
#include <QString>
#include <vector>

namespace orv {

class MenuItem;
class Window;

enum class Icon { Information, StopSign, Exclamation, Question, None };

// Button sets and what the buttons answer, left to right: OK 1; OK 1, Cancel 2; Yes 1, No 2;
// Yes 1, No 2, Cancel 3.
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };

int button_count(Buttons buttons);

struct Box {
    QString title;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int default_button = 1;  // 1-based among the buttons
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
};

class QtPrompter : public Prompter {
public:
    int messagebox(const Box& box) override;
    void response(ResponseCall& call) override;
    void popup(MenuItem& menu, const QPoint& screen_position) override;
    bool choose_color(long& color, const std::vector<long>& custom) override;
};

// The prompter in use; set_prompter(nullptr) puts the Qt prompter back. Returns the one that was
// in use.
Prompter& prompter();
Prompter* set_prompter(Prompter* p);

// Shows a message box through the prompter; returns the number of the button pressed.
int messagebox(const QString& title, const QString& text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int default_button = 1);
// Opens the colour dialog through the prompter (see Prompter::choose_color).
bool choose_color(long& color, const std::vector<long>& custom);

}  // namespace orv
