#include "app/current_set.h"

#include "app/read_failure.h"

#include <algorithm>
#include <optional>

#include "runtime/grid/datastore.h"
#include "runtime/ui/prompter.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/window.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

CurrentSet g_current;
// The set handed to the window that is opening through open_window_on_set.
std::optional<CurrentSet> g_handed;

void make_current(const CurrentSet& set) {
    const bool changed = !(set == g_current);
    g_current = set;
    if (changed) emit current_set_signals().changed(g_current);
}

// A stored day or period count as a number; null reads as 0. Counts beyond the system's limits
// are kept as stored: the windows that use them test them against the limits themselves.
int count_of(const QVariant& v) {
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return ok ? static_cast<int>(std::clamp<long long>(n, -1000000, 1000000)) : 0;
}

bool refuse(const QString& text) {
    messagebox(QStringLiteral("警告"), text, Icon::Exclamation);
    return false;
}

}  // namespace

const CurrentSet& current_set() { return g_current; }

bool choose_current_set(const QString& name) {
    if (name.isEmpty()) return refuse(kSetGoneText);
    DataStore row(griddef(QStringLiteral("dw_biaoname")), sqlca);
    if (row.retrieve(eq(col::biao_name, name)) < 0) return refuse(kReadFailedText);
    if (row.rowcount() != 1) return refuse(kSetGoneText);
    const int days = count_of(row.getitem(1, col::week_count));
    const int periods = count_of(row.getitem(1, col::class_count));

    DataStore subjects(griddef(QStringLiteral("dw_subject_name")), sqlca);
    if (subjects.retrieve() < 0) return refuse(kReadFailedText);

    make_current(CurrentSet{name, days, periods, subjects.rowcount()});
    return true;
}

void clear_current_set() { make_current(CurrentSet{}); }

CurrentSetSignals& current_set_signals() {
    static CurrentSetSignals listeners;
    return listeners;
}

CurrentSet starting_set() { return g_handed ? *g_handed : g_current; }

namespace {

// Switches an open window to `set`, asking first when that would drop edits. False when it stays
// on its set.
bool hand_over(Window& window, ShowsSet& shows, const CurrentSet& set) {
    if (shows.edits_at_stake()) {
        const QString title = window.title().trimmed();
        const QString shown = shows.shown_set().name;
        const QString question = shown.isEmpty() ? kSwitchQuestionNoSetText.arg(title, set.name)
                                                 : kSwitchQuestionText.arg(title, shown, set.name);
        constexpr int kYes = 1, kNo = 2, kCancel = 3;
        const int answer = messagebox(QStringLiteral("提示"), question, Icon::Question, Buttons::YesNoCancel, kCancel);
        if (answer != kYes && answer != kNo) return false;
        if (answer == kYes && !shows.store_edits()) return false;  // a failed store keeps it where it is
        if (!window.is_open()) return false;
    }
    shows.take_set(set);
    return window.is_open();
}

}  // namespace

Window* open_window_on_set(const QString& name, const CurrentSet& set, Window* parent) {
    if (Window* open = find_window(name); open != nullptr && open->kind() != WindowKind::Response) {
        auto* shows = dynamic_cast<ShowsSet*>(open);
        if (shows != nullptr && set.chosen() && shows->shown_set().name != set.name && !hand_over(*open, *shows, set)) return nullptr;
        return open_window(name, parent);  // to the front
    }
    // Only the window that opens now starts on the handed set: the value is gone once it has opened.
    const std::optional<CurrentSet> outer = g_handed;
    g_handed = set;
    Window* w = open_window(name, parent);
    g_handed = outer;
    return w;
}

CurrentSet set_of_window(const Window* window) {
    if (const auto* shows = dynamic_cast<const ShowsSet*>(window)) return shows->shown_set();
    return g_current;
}

}  // namespace orv
