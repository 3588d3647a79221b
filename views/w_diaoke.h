// The manual lesson change "临时调课": the stored class timetable of a set chosen in the list, one
// row per class and one column per week cell; a cell changed to another subject keeps teachers and
// special rooms free of double bookings, unavailable cells and forbidden periods free, and fixed
// lessons in place, but may depart from the weekly lesson counts of the plan (replacing one
// subject of the day by another is what the window is for); "保存" stores the class timetable
// with the teacher and special-room timetables rebuilt from it, all three in one transaction.
//
// The rules are checked against a working state of the window's own, loaded for the set shown when
// it is chosen (its classes, teachers, rooms, plan, period rules and unavailable cells) with the
// stored timetable booked into it: never against what another window holds.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/grid/datastore.h"
#include "runtime/ui/window.h"

namespace orv {

class CommandButton;
class DataWindow;
class ListView;
class SetLoad;
struct WorkingState;

class w_diaoke : public Window {
public:
    w_diaoke();
    ~w_diaoke() override;

    // Shows the set of item `index` of the list (nothing for an index that names no item): its
    // stored rows in row order, its week headings, and its working state for the checks.
    void show_set(long index);
    // "保存": nothing when no row changed; otherwise the class timetable, the teacher timetable and
    // the special-room timetable of the set in one transaction (store_class_timetable), then
    // "数据保存完毕!". The two derived timetables are rebuilt from the class rows as stored, and a
    // teacher that they would put into two classes at once in a cell this save writes stops it. A
    // cell another copy changed since the set was shown, a failed read or write shows its message
    // once and stores nothing; the changes stay in the grid.
    void save_changes();

    // The working state of the set shown (for tests).
    WorkingState& state() { return *state_; }
    // Why a change cannot be checked (the set's data the load found missing); empty when it can.
    QStringList missing() const;

    ListView* lv_1 = nullptr;
    CommandButton* cb_2 = nullptr;  // "保存"
    CommandButton* cb_3 = nullptr;  // "关闭"
    DataWindow* dw_1 = nullptr;
    DataStore dw_2;  // the teacher timetable the save rebuilds
    DataStore dw_3;  // the special-room timetable the save rebuilds

    QString term;
    int curren_week = 0;
    int curren_class = 0;
    int curren_subject = 0;

protected:
    void on_create() override;
    void on_open() override;
    void on_activate() override;

private:
    int check_change(int row, int col, const QString& data);

    std::unique_ptr<WorkingState> state_;
    std::unique_ptr<SetLoad> load_;
    std::vector<int> class_of_row_;  // class number of each grid row, 0 for none of the set
};

// Refusals of a change that cannot be checked, under "警告".
inline const QString kDiaokeIncompleteText = QStringLiteral("该课程表的资料不完整,无法检查调课冲突:");
inline const QString kDiaokeUnknownClassText = QStringLiteral("该班级不在课程表的班级资料中,不能调课!");

}  // namespace orv
