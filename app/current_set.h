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
// starting_set() answers that set while the window opens, or switches the neighbour to that set
// when it is open already on another one (asking first about edits the switch would drop).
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
// current set stays as it is. A window of that name that is open already comes to the front; when
// it shows rows of another set (or of none) it is first switched to `set`. Edits there that the
// switch would drop are asked about (kSwitchQuestionText, default "取消"): "是" stores them and
// switches, "否" drops them and switches, "取消" leaves the window on its set. nullptr when the
// window did not come to show `set`: it could not open, it closed itself while opening or
// switching, the user kept it on its set, or its store failed (it then keeps its set and edits).
Window* open_window_on_set(const QString& name, const CurrentSet& set, Window* parent = nullptr);

// A window that shows rows of one set; shown_set() is CurrentSet{} while it shows none.
class ShowsSet {
public:
    virtual ~ShowsSet() = default;
    virtual const CurrentSet& shown_set() const = 0;
    // Whether the window holds edits not stored yet that showing another set would drop.
    virtual bool edits_at_stake() = 0;
    // Stores the window's edits as its save button does: true when they were stored or nothing
    // needed storing; false, after the window has said why, with every edit kept.
    virtual bool store_edits() = 0;
    // Shows `set` from now on, as when it was opened on that set; edits not stored are dropped.
    // The current set stays as it is.
    virtual void take_set(const CurrentSet& set) = 0;
};

// The set `window` shows when it shows one (a dialog asks this of its opener), otherwise the
// current set.
CurrentSet set_of_window(const Window* window);

// The question before an open window is switched to the set a step hands it while it holds edits
// the switch would drop (title "提示"; "是", "否", "取消"): %1 the window's title, %2 the set it
// shows, %3 the set handed to it. kSwitchQuestionNoSetText: the same for a window that shows no set.
inline const QString kSwitchQuestionText =
    QStringLiteral("“%1”中课程表“%2”的修改尚未保存,换到课程表“%3”之前是否保存?\n"
                   "是:保存后换过去;否:放弃这些修改后换过去;取消:不换。");
inline const QString kSwitchQuestionNoSetText =
    QStringLiteral("“%1”中的修改尚未保存,换到课程表“%2”之前是否保存?\n"
                   "是:保存后换过去;否:放弃这些修改后换过去;取消:不换。");

// The message choose_current_set shows (title "警告") when the set is gone.
inline const QString kSetGoneText = QStringLiteral("所选课程表已不存在,请重新选择!");
// A failed read shows the read-failure message of app/read_failure.h.

}  // namespace orv
