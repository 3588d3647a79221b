// "特殊安排": the last step of a set's data entry. Three week grids on tab pages: the lessons fixed
// in advance per class ("预先安排", dw_3 over class_kecheng_prior), the cells in which a teacher is
// not available ("教师安排", dw_1 over disable_teacher) and the cells in which a special room is not
// available ("功能室安排", dw_2 over disable_classroom), with the lists of the bulk tools.
//
// Opened with a current set it checks that the earlier steps' data exist (a missing part is named
// and its entry window opened instead), lays the grids out for the set's week, brings their rows in
// step with the set's classes, teachers and rooms by name, and books the stored fixed lessons into
// a working state of its own: its entry check and bulk actions test conflicts there, for the set
// shown, and never disturb the scheduling window's state. Opened without a current set, its picker
// lists every set and each choice switches the window to that set.
//
// The grids reach the database only through the window's save, step and fixed-lesson close
// buttons, which store the three grids together or, when that fails, keep the window open with
// every edit.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "app/current_set.h"
#include "engine/working_state.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datastore.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/window.h"

namespace orv {

// Messages of the window.
inline const QString kTeacherConflictText = QStringLiteral("你的本次安排将会导致教师安排冲突!");
inline const QString kRoomConflictText = QStringLiteral("你的本次安排安将会导致功能室安排冲突!");
inline const QString kClosedCellText = QStringLiteral("你的本次安排所在的时间,本班级在“班级课时安排”中不安排课程!");
inline const QString kChooseSetText = QStringLiteral("请选择课程表!");
inline const QString kWholeWeek = QStringLiteral("全周");
inline const QString kAllClasses = QStringLiteral("全部班级");
// The blank entry of the fixed-lesson cells: no lesson fixed there (stored as nothing).
inline const QString kNoFixedLesson = QStringLiteral(" ");
// The question before "清空现有数据" empties a grid's week cells.
inline const QString kClearQuestionText = QStringLiteral("你确定要清空现有数据吗?");

// The set's data that the window reads when it loads a set; row b of ds_class is class number b,
// row t of ds_teach teacher number t, row r of ds_classroom room number r, row s of ds_subject
// subject number s.
struct PriorStores {
    std::unique_ptr<DataStore> ds_subject, ds_class, ds_teach, ds_classroom, ds_subject_classroom, ds_class_teacher;
    std::unique_ptr<DataStore> ds_lesson_cells;  // dw_class_classes: the cells in which a class has no lesson
};

// The grade entries of a set's classes (in row order): one for each run of neighbouring classes of
// a grade. A class without a grade is passed over; an empty grade counts once a grade was named.
QStringList grade_entries(const DataStore& classes);

class w_prior_step : public Window, public ShowsSet {
public:
    w_prior_step();
    ~w_prior_step() override;

    StaticText* st_5 = nullptr;          // " 选择课程表"
    Tab* tab_1 = nullptr;
    DropDownListBox* ddlb_1 = nullptr;   // the set picker

    TabPage* tabpage_5 = nullptr;  // "预先安排"
    TabPage* tabpage_1 = nullptr;  // "特殊安排", hidden
    TabPage* tabpage_3 = nullptr;  // "实验课安排", hidden
    TabPage* tabpage_2 = nullptr;  // "教师安排"
    TabPage* tabpage_4 = nullptr;  // "功能室安排"

    // The three grids: teachers, rooms, fixed lessons.
    DataWindow* dw_1 = nullptr;
    DataWindow* dw_2 = nullptr;
    DataWindow* dw_3 = nullptr;

    // A list or button of any page by name (nullptr when the window has none of that name).
    DropDownListBox* list(const QString& name) const;
    CommandButton* button(const QString& name) const;
    EditMask* mask(const QString& name) const;

    // Teachers of the set shown and special rooms, as last loaded.
    int ll_teacher_count = 0;
    int ll_classroom_count = 0;

    // The set whose rows the grids hold (CurrentSet{} while none is shown), with its days and
    // periods: the grids, checks, bulk actions and steps use it, never the current set.
    const CurrentSet& shown_set() const override { return shown_; }

    // A step that hands this open window another set (app/current_set.h): the three grids' edits
    // are at stake, "是" stores them as "保存" does, and the window then loads the set handed over
    // as when it opens on it (the earlier steps' data checked first).
    bool edits_at_stake() override;
    bool store_edits() override;
    void take_set(const CurrentSet& set) override;

    // The window's own working state: the bookings of the set shown.
    WorkingState& state() { return *state_; }

    // Stores the three grids (rooms, teachers, fixed lessons) in one transaction: true when they
    // were stored or nothing needed storing; false, with the message shown and every edit kept,
    // when the store failed.
    bool save_grids();

    // Books the fixed lessons the grid shows into the working state, from a cleared state.
    void book_fixed_lessons();

    // Lab marks of the lab-course tools (class, subject): a class takes a lab course while its
    // mark is 0. Second lessons of a subject on a day per class and day, as the bookings count them.
    Array<int, kMaxClasses, kMaxSubjects> labour_class;
    Array<int, kMaxClasses, kMaxDays> subject_doubled;

protected:
    void on_create() override;
    void on_open() override;

private:
    // The pages and their controls.
    void create_page_5();
    void create_page_1();
    void create_page_3();
    void create_page_2();
    void create_page_4();
    DataWindow* make_grid(TabPage* page, const QString& name, const QString& def, int x, int y, int width, int height);

    // Reads the set's data; false when a read failed (reported).
    bool read_stores(const QString& set, PriorStores& st);
    // The checks that the earlier steps' data exist, in the order of the edition; false when one
    // failed: its message was shown, its window opened and this window closed.
    bool prerequisites_met(const CurrentSet& set, const PriorStores& st, bool subjects_first);
    // The set's week and lists beyond the system's limits: refused with a message (false).
    bool within_limits(int days, int periods, const PriorStores& st);
    // Loads the set into the window: lists, columns, rows, numbers and bookings.
    void show_set(const QString& set, int days, int periods, const PriorStores& st, bool opening);
    void fill_grade_lists(const DataStore& ds_class);
    void fill_time_lists(int days, int periods, bool whole_week);
    void fill_subject_lists(const PriorStores& st);
    void lay_out_columns(int days, int periods);
    void align_rows(const QString& set, const PriorStores& st);
    void number_assignments(const PriorStores& st);

    // Loads `set` as the opening does: the earlier steps' data are checked (a missing part is
    // named, its window opened and this one closed), and a set beyond the limits closes it.
    void open_on(const CurrentSet& set);
    // The set picker's choice.
    void switch_set();
    // Empties the grids and lists: no set shown.
    void show_nothing();

    // The buttons.
    void save_button();
    void previous_button();
    void close_button(bool saving);
    void clear_button(DataWindow& dw);

    // The bulk tools.
    struct LabLists {
        QString grade, day, first, last, course, limit;
    };
    // The grid row of a class, by name (0: none).
    int grid_row_of(const QString& class_name) const;
    // A subject fixed in one period for all classes or a grade, on one day or every day; the hidden
    // page's form stores the grid afterwards, whatever the answer.
    void fix_for_classes(const QString& object_list, const QString& day_list, const QString& period_list,
                         const QString& subject_list, bool saving);
    // A lab course spread over a grade's classes: the program's tool clears the lab marks first,
    // takes grid cells that hold nothing and asks when the periods cannot take the grade; the
    // earlier form takes cells where the class and its teacher are free.
    void spread_lab_course(const LabLists& lists, bool marks_cleared_first, bool free_in_timetable);
    // "禁止" in a range of periods of one day for every teacher of a subject.
    void block_subject_teachers();

    // The entry check of a fixed lesson typed into dw_3.
    int fixed_lesson_changed(int row, int col, const QString& data);
    // Books one lesson of class c, subject s in cell (d, p).
    void book(int c, int s, int d, int p);

    std::unique_ptr<WorkingState> state_ = std::make_unique<WorkingState>();
    CurrentSet shown_;
    QStringList class_names_;  // class number b's name at b - 1
    QStringList room_names_;   // room number r's name at r - 1
    // The week cells in which class number b has no lesson ("不安排"), at b - 1, by cell number.
    std::vector<std::vector<bool>> closed_cells_;
    bool opening_ = false;
    bool choosing_ = false;  // opened without a set: the picker lists every set
};

// Makes the pre-arrangement window known by name.
void register_prearrange_windows();

}  // namespace orv
