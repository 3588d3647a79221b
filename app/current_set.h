// The current timetable set: the set the user last chose in a window with a set picker ("初始数据",
// "制作课程表", the data-entry windows). It is one object with one writer pair:
//
//   choose_current_set(name)  reads the set's row of table biao_name (the name as a bound value)
//                             and counts the subject list; only when both reads succeed and the row
//                             exists does the current set change, as a whole. Otherwise a message is
//                             shown and the current set stays exactly as it was, so it always
//                             describes one stored set (or none).
//   clear_current_set()       leaves no set current (name "", days, periods and subjects 0).
//
// Everything else only reads it through current_set(), and it only says which set a newly opened
// window starts on. Every window keeps the set it loaded as its own value and stores, checks and
// steps with that value, so a later choice or clear in another window cannot change what it checks
// or stores. A window that wants to follow the current set connects to current_set_signals()
// explicitly; none follows it otherwise.
//
// A step button hands its neighbour the set it shows: open_window_on_set opens the window so that
// starting_set() answers that set while the window opens.
#pragma once

#include <QObject>
#include <QString>

namespace orv {

class Window;

struct CurrentSet {
    QString name;      // as stored in biao_name (blanks a stored name carries are kept)
    int days = 0;      // school days per week (biao_name.week_count)
    int periods = 0;   // periods per day (biao_name.class_count)
    int subjects = 0;  // rows of the subject list when the set was chosen

    bool chosen() const { return !name.isEmpty(); }
    bool operator==(const CurrentSet&) const = default;
};

// The current set; CurrentSet{} when none is chosen.
const CurrentSet& current_set();

// Makes the stored set `name` current. False, with a message shown and nothing changed, when the
// set has no row (deleted meanwhile, or never stored) or a read fails. Days and periods are taken
// as stored; windows test them against the system's limits where they use them.
bool choose_current_set(const QString& name);

// Leaves no set current.
void clear_current_set();

// Tells its listeners whenever the current set has changed (chosen, or cleared while one was chosen).
class CurrentSetSignals : public QObject {
    Q_OBJECT
signals:
    void changed(const orv::CurrentSet& set);
};
CurrentSetSignals& current_set_signals();

// The set a window that is opening starts on: the set handed to it by open_window_on_set, otherwise
// the current set.
CurrentSet starting_set();

// Opens the window `name` so that it starts on `set` (a step to the neighbouring window). The
// current set stays as it is. A window of that name that is open already keeps the set it shows and
// comes to the front.
Window* open_window_on_set(const QString& name, const CurrentSet& set, Window* parent = nullptr);

// A window that shows rows of one set; shown_set() is CurrentSet{} while it shows none.
class ShowsSet {
public:
    virtual ~ShowsSet() = default;
    virtual const CurrentSet& shown_set() const = 0;
};

// The set `window` shows when it shows one (a dialog asks this of its opener), otherwise the
// current set.
CurrentSet set_of_window(const Window* window);

// The message choose_current_set shows (title "警告") when the set is gone.
inline const QString kSetGoneText = QStringLiteral("所选课程表已不存在,请重新选择!");
// A failed read shows the read-failure message of app/read_failure.h.

}  // namespace orv
