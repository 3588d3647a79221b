/*
 * Plays the user's part from a queue of expectations. The expect_ methods append to one queue, and
 * each callback looks only at its front through next(), so the script has to follow the order in
 * which things are shown. A match is taken off the queue before control goes back to the code
 * under test; a mismatch is reported and leaves the front waiting. Each callback also records what
 * it was shown, whether expected or not, for the test to inspect afterwards.
 */
#include "support/scripted_prompter.h"

#include <algorithm>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace orv {
namespace {

QString buttons_name(Buttons b) {
    switch (b) {
        case Buttons::OK: return QStringLiteral("OK");
        case Buttons::OKCancel: return QStringLiteral("OKCancel");
        case Buttons::YesNo: return QStringLiteral("YesNo");
        case Buttons::YesNoCancel: return QStringLiteral("YesNoCancel");
    }
    return QString();
}

// Walks the menu depth first, so an item is followed directly by its submenu: an item with two
// children gives depths 1, 2, 2. Disabled and hidden items are recorded too, with their flags.
void snapshot(const MenuItem& item, int depth, std::vector<ShownPopup::Item>& out) {
    for (const auto& c : item.items()) {
        if (c->separator()) continue;
        out.push_back({c->name(), c->text(), depth, c->enabled(), c->checked(), c->visible()});
        snapshot(*c, depth + 1, out);
    }
}

// Whether the user could reach and choose the item: it and every item above it up to the popped
// one are shown and enabled.
bool choosable(const MenuItem* item, const MenuItem* popped) {
    // The loop stops before the popped item, so that item's own flags do not count.
    for (const MenuItem* i = item; i && i != popped; i = i->parent())
        if (!i->enabled() || !i->visible()) return false;
    return true;
}

}  // namespace

// Returns the first match in depth-first order. The pointer goes into items and lasts only as long
// as that vector is unchanged.
const ShownPopup::Item* ShownPopup::find(const QString& name) const {
    for (const auto& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

bool ShownPopup::enabled(const QString& name) const {
    const Item* i = find(name);
    return i && i->enabled;
}

// Goes by each item's own flag alone: a hidden item, or one under a disabled parent, is listed as
// well.
std::vector<QString> ShownPopup::enabled_items() const {
    std::vector<QString> out;
    for (const auto& i : items)
        if (i.enabled) out.push_back(i.name);
    return out;
}

ScriptedPrompter::ScriptedPrompter(Failure on_failure) : failure_(std::move(on_failure)) {}

ScriptedPrompter& ScriptedPrompter::expect_box(const QString& title, const QString& text, int answer) {
    Expected e{Expected::BoxKind, title, text, answer, {}};
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect_response(const QString& window, const QString& answer) {
    expected_.push_back({Expected::ResponseKind, window, QString(), 0, answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect_response(const QString& window, double answer) {
    expected_.push_back({Expected::ResponseKind, window, QString(), 0, answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect_response(const QString& window, Drive drive) {
    expected_.push_back({Expected::ResponseKind, window, QString(), 0, std::move(drive)});
    return *this;
}

// The item to choose travels in the title field, and describe() and popup() read it from there.
ScriptedPrompter& ScriptedPrompter::expect_popup(const QString& choose) {
    expected_.push_back({Expected::PopupKind, choose, QString(), 0, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect_color(std::optional<long> choose) {
    Expected e{Expected::ColorKind, QString(), QString(), 0, {}};
    // Without a colour the reply stays monostate, which choose_color() takes as cancelling. A
    // colour is held as a double, the variant's only numeric alternative.
    if (choose) e.reply = double(*choose);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect_cancel(const QString& text) {
    expected_.push_back({Expected::CancelKind, QString(), text, 0, {}});
    return *this;
}

QString ScriptedPrompter::Expected::describe() const {
    switch (kind) {
        case BoxKind: return QStringLiteral("message box \"%1\": \"%2\"").arg(title, text);
        case ResponseKind: return QStringLiteral("response window %1").arg(title);
        case ColorKind:
            return std::holds_alternative<double>(reply)
                       ? QStringLiteral("colour dialog choosing %1").arg(long(std::get<double>(reply)))
                       : QStringLiteral("colour dialog (cancelled)");
        case PopupKind:
            return title.isEmpty() ? QStringLiteral("pop-up menu (dismissed)")
                                   : QStringLiteral("pop-up menu choosing %1").arg(title);
        case CancelKind: return QStringLiteral("progress box \"%1\" (cancelled)").arg(text);
    }
    return QString();
}

// An expectation further back is not searched for. The pointer refers to the front of the queue,
// so callers copy what they need before pop_front().
const ScriptedPrompter::Expected* ScriptedPrompter::next(Expected::Kind kind) const {
    if (expected_.empty() || expected_.front().kind != kind) return nullptr;
    return &expected_.front();
}

int ScriptedPrompter::messagebox(const Box& box) {
    const int count = button_count(box.buttons);
    // The fallback answer for a box the script does not answer, kept within the buttons: with two
    // buttons, a default of 0 becomes 1 and a default of 5 becomes 2.
    int answer = std::clamp(box.default_button, 1, count);
    const Expected* e = next(Expected::BoxKind);
    if (e && e->title == box.title && e->text == box.text) {
        if (e->answer >= 1 && e->answer <= count) {
            answer = e->answer;
        } else {
            // The box itself was the expected one, so its expectation is still used up; the caller
            // gets the default button.
            fail(QStringLiteral("the answer %1 is not a button of the %2 box \"%3\": \"%4\"")
                     .arg(e->answer)
                     .arg(buttons_name(box.buttons), box.title, box.text));
        }
        expected_.pop_front();
    } else {
        fail(QStringLiteral("unexpected message box \"%1\": \"%2\" (%3)%4")
                 .arg(box.title, box.text, buttons_name(box.buttons),
                      expected_.empty() ? QString() : QStringLiteral("; expected next: ") + expected_.front().describe()));
    }
    boxes_.push_back({box, answer});
    return answer;
}

void ScriptedPrompter::response(ResponseCall& call) {
    responses_.push_back(call.window_name());
    const Expected* e = next(Expected::ResponseKind);
    if (!e || e->title != call.window_name()) {
        fail(QStringLiteral("unexpected response window %1%2")
                 .arg(call.window_name(),
                      expected_.empty() ? QString() : QStringLiteral("; expected next: ") + expected_.front().describe()));
        return;
    }
    // Copied and taken off the queue before answering, because the drive function may bring up
    // further boxes or windows, and those must find their own expectations at the front.
    auto reply = e->reply;
    expected_.pop_front();
    if (auto* s = std::get_if<QString>(&reply)) {
        call.answer(*s);
    } else if (auto* d = std::get_if<double>(&reply)) {
        call.answer(*d);
    } else if (auto* drive = std::get_if<Drive>(&reply)) {
        // A window that closed itself while opening has answered already.
        if (Window* w = call.open()) {
            w->widget()->show();
            (*drive)(*w);
        }
    }
}

void ScriptedPrompter::popup(MenuItem& menu, const QPoint&) {
    ShownPopup shown;
    shown.menu = menu.name();
    // Taken before any item is triggered, so the record shows the menu as the user saw it, not as
    // the chosen item's handler left it.
    snapshot(menu, 1, shown.items);
    const Expected* e = next(Expected::PopupKind);
    if (!e) {
        fail(QStringLiteral("unexpected pop-up menu %1%2")
                 .arg(menu.name(),
                      expected_.empty() ? QString() : QStringLiteral("; expected next: ") + expected_.front().describe()));
        popups_.push_back(std::move(shown));
        return;
    }
    QString choose = e->title;
    expected_.pop_front();
    MenuItem* item = choose.isEmpty() ? nullptr : menu.item(choose);
    if (!choose.isEmpty()) {
        // Naming the popped item itself counts as a missing item, since only its children are on
        // show.
        if (!item || item == &menu) {
            fail(QStringLiteral("pop-up menu %1 has no item %2").arg(menu.name(), choose));
            item = nullptr;
        } else if (!choosable(item, &menu)) {
            fail(QStringLiteral("item %1 of pop-up menu %2 cannot be chosen: it is disabled or hidden")
                     .arg(choose, menu.name()));
            item = nullptr;
        }
    }
    if (item) shown.chosen = choose;
    // Recorded before the trigger, so a pop-up shown by the item's handler comes after this one in
    // popups(). A choice that failed is recorded as dismissed.
    popups_.push_back(shown);
    if (item) item->trigger();
}

bool ScriptedPrompter::choose_color(long& color, const std::vector<long>& custom) {
    // Recorded first, because a confirmed choice overwrites color below. When cancelled or
    // unexpected, color keeps its value.
    colors_.push_back({color, custom});
    const Expected* e = next(Expected::ColorKind);
    if (!e) {
        fail(QStringLiteral("unexpected colour dialog%1")
                 .arg(expected_.empty() ? QString() : QStringLiteral("; expected next: ") + expected_.front().describe()));
        return false;
    }
    auto reply = e->reply;
    expected_.pop_front();
    if (auto* d = std::get_if<double>(&reply)) {
        color = long(*d);
        return true;
    }
    return false;
}

bool ScriptedPrompter::wait(Job& job) {
    waits_.push_back(job.progress_text());
    const Expected* e = next(Expected::CancelKind);
    // Work without a cancel expectation at the front is no failure, whatever else the script waits
    // for; it simply runs on through the base class.
    if (!e) return Prompter::wait(job);
    if (e->text != job.progress_text()) {
        // The cancel expectation stays queued here, so it can still match later work with the
        // right text.
        fail(QStringLiteral("the progress box \"%1\" came where the script expected %2").arg(job.progress_text(), e->describe()));
        return Prompter::wait(job);
    }
    expected_.pop_front();
    job.cancel();
    return false;
}

// Empties the queue while reporting, so a second call reports nothing again.
void ScriptedPrompter::finish() {
    while (!expected_.empty()) {
        fail(QStringLiteral("expected %1, but it was never shown").arg(expected_.front().describe()));
        expected_.pop_front();
    }
}

}  // namespace orv
