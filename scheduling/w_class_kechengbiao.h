// The scheduling window "课程表制作": pick a timetable set, which loads it into the working state
// and the result grid, run the scheduling, edit and save the result. It also carries the placement
// and repair passes as hidden buttons, whose clicked events the run fires by name.
#pragma once

#include <functional>
#include <memory>

#include "engine/working_state.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datastore.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/window.h"
#include "scheduling/passes/passes.h"
#include "timetable/set_load.h"

namespace orv {

// The library edition's run, offered before a set is loaded, refuses without a whole set.
inline const QString kRunNeedsASetText = QStringLiteral("请先选择资料齐全的课程表!");

class w_class_kechengbiao : public Window {
public:
    w_class_kechengbiao();
    ~w_class_kechengbiao() override;

    // Visible controls.
    StaticText* st_1 = nullptr;       // "选择课程表"
    DropDownListBox* ddlb_1 = nullptr;  // the set picker
    CheckBox* cbx_1 = nullptr;        // "连堂模式"
    CommandButton* cb_11 = nullptr;   // " 正式排课"
    CommandButton* cb_2 = nullptr;    // "保存"
    CommandButton* cb_3 = nullptr;    // "关闭"
    // The missing-data list (after a run: the lessons not placed) and its frame.
    GroupBox* gb_1 = nullptr;
    ListBox* lb_1 = nullptr;
    // The result grid (dw_kechengbiao) and the hidden teacher and room timetables.
    DataWindow* dw_1 = nullptr;
    DataWindow* dw_2 = nullptr;
    DataWindow* dw_3 = nullptr;

    // Whether the result grid is shown.
    bool grid_shown() const;
    void show_grid(bool on);

    // The set's classes as the last load left them (row b is class number b); null before a load.
    DataStore* ds_class() const { return load_ ? load_->ds_class.get() : nullptr; }
    // The last load of a set; null before the first.
    const SetLoad* loaded() const { return load_.get(); }
    // Every set, as the window's open event read them.
    DataStore* ds_biao() const { return ds_biao_.get(); }

    // The window's own working state: the set it loaded (days, periods, subjects, records) and
    // the working timetable. Its load, run, hand edit and save work on it and on nothing else.
    WorkingState& state() { return *state_; }

    // Where a hidden button finds its pass (tests put their own passes here).
    std::function<PassFn(const QString& name)> find_pass = pass_by_name;

protected:
    void on_create() override;
    void on_open() override;

private:
    // Selection changed in the set picker: the whole load of the picked set.
    void load_picked();
    // " 正式排课".
    void run_scheduling();
    // After a load: " 正式排课" enabled exactly when a whole set was loaded (the library edition's
    // earlier window leaves it as it is).
    void offer_run(bool whole_set_loaded);

    std::unique_ptr<WorkingState> state_ = std::make_unique<WorkingState>();
    std::unique_ptr<DataStore> ds_biao_;
    std::unique_ptr<SetLoad> load_;
};

// Makes the scheduling window known by name.
void register_scheduling_windows();

}  // namespace orv
