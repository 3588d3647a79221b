// A prompter that answers from a script instead of asking anyone, for tests. The script lists, in
// order, the message boxes, response windows and pop-up menus the code under test is expected to
// show, with the answer to each. Everything shown is recorded. Whatever comes that the script does
// not expect next, and every expectation still waiting when the script is finished, is reported
// through the failure function the script was made with (a test framework's failure in tests).
// Work the user waits for is waited for to its end, unless the script says the user stops it: how
// soon a progress box would show depends on the machine, so it is no expectation of its own.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "runtime/ui/prompter.h"

namespace orv {

struct ShownBox {
    Box box;
    int answer = 0;
};

// The state of a pop-up menu's items at the moment it was shown.
struct ShownPopup {
    struct Item {
        QString name, text;
        int depth = 1;  // 1 for the children of the popped item
        bool enabled = true, checked = false, visible = true;
    };
    QString menu;  // name of the item whose children were shown
    std::vector<Item> items;
    QString chosen;  // "" when it was dismissed

    const Item* find(const QString& name) const;
    // Whether the named item was there and enabled (false when it was not there).
    bool enabled(const QString& name) const;
    std::vector<QString> enabled_items() const;
};

class ScriptedPrompter : public Prompter {
public:
    using Failure = std::function<void(const QString&)>;
    using Drive = std::function<void(Window&)>;

    explicit ScriptedPrompter(Failure on_failure);

    // A message box with this title and text; the user presses button number `answer`.
    ScriptedPrompter& expect_box(const QString& title, const QString& text, int answer = 1);
    // A response window of that name, answered without opening it.
    ScriptedPrompter& expect_response(const QString& window, const QString& answer);
    ScriptedPrompter& expect_response(const QString& window, double answer);
    // A response window of that name, opened and handed to `drive` (which presses its buttons).
    // A window still open afterwards is closed as through its close box; a window that closes
    // itself while opening is not handed over.
    ScriptedPrompter& expect_response(const QString& window, Drive drive);
    // A pop-up menu; the user chooses the item of that name, or dismisses it ("").
    ScriptedPrompter& expect_popup(const QString& choose);
    // The colour dialog; the user confirms that colour, or cancels (nullopt).
    ScriptedPrompter& expect_color(std::optional<long> choose);
    // Work that the user waits for, its progress box saying `text`: the user presses "取消" at once.
    ScriptedPrompter& expect_cancel(const QString& text);

    int messagebox(const Box& box) override;
    void response(ResponseCall& call) override;
    void popup(MenuItem& menu, const QPoint& screen_position) override;
    bool choose_color(long& color, const std::vector<long>& custom) override;
    bool wait(Job& job) override;

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    // The texts of the progress boxes of the work waited for.
    const std::vector<QString>& waits() const { return waits_; }
    // The colour dialogs shown: the colour selected and the custom colours, as they opened.
    struct ShownColor {
        long initial = 0;
        std::vector<long> custom;
    };
    const std::vector<ShownColor>& colors() const { return colors_; }
    const std::vector<ShownPopup>& popups() const { return popups_; }
    const std::vector<QString>& responses() const { return responses_; }
    std::size_t pending() const { return expected_.size(); }

    // Reports every expectation that was not met, and forgets them.
    void finish();

private:
    struct Expected {
        enum Kind { BoxKind, ResponseKind, PopupKind, ColorKind, CancelKind } kind;
        QString title, text;  // box: title and text; response: window name; popup: item to choose
        int answer = 1;
        std::variant<std::monostate, QString, double, Drive> reply;
        QString describe() const;
    };

    const Expected* next(Expected::Kind kind) const;
    void fail(const QString& what) { if (failure_) failure_(what); }

    Failure failure_;
    std::deque<Expected> expected_;
    std::vector<ShownBox> boxes_;
    std::vector<ShownPopup> popups_;
    std::vector<QString> responses_;
    std::vector<ShownColor> colors_;
    std::vector<QString> waits_;
};

}  // namespace orv
