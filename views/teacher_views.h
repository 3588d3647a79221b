// The teacher timetable views: the overview of the stored teacher timetable of a set
// (w_teacher_kechengbiao) with drill-down to the week of one teacher (w_single_teacher), and the
// query of which teacher teaches which subject in which class (w_kerenjiao_query). They only read
// the database and keep the set they show in their own members.
#pragma once

#include <QString>
#include <QStringList>

#include "views/timetable_view.h"

namespace orv {

class w_teacher_kechengbiao : public OverviewWindow {
public:
    w_teacher_kechengbiao();
    ~w_teacher_kechengbiao() override;

    // Shows the set of item `index` of the set list (nothing for an index that names no item).
    void show_set(long index);

    ListView* lv_1 = nullptr;
    int curren_teach = 0;  // teacher rows shown

protected:
    void on_create() override;
    int query_row() const override;
    void open_row(int row) override;
    void export_grid() override;
};

class w_single_teacher : public WeekWindow {
public:
    w_single_teacher();
    ~w_single_teacher() override;

    // The week of the teacher whose row number (hanghao) in the set's teacher list is `hanghao`,
    // built from the stored class timetable, the class-teacher assignments and the lessons per week:
    // every cell of a class's stored week that holds a subject the teacher is assigned to (with
    // lessons) shows the class and the subject. A number that names no teacher gives an empty week.
    void show_week(const QString& set_name, int hanghao);
    // The earlier build: the teacher by name, the cells straight from the stored teacher timetable.
    void show_stored_week(const QString& set_name, const QString& teacher);

    CommandButton*& cb_2 = export_button;  // "另存为"
    QString th_name;

protected:
    void export_week() override;
};

// Opens the week of one teacher (or shows it in the open week window).
w_single_teacher* open_single_teacher(const QString& set_name, int hanghao);
w_single_teacher* open_single_teacher(const QString& set_name, const QString& teacher);

class w_kerenjiao_query : public OverviewWindow {
public:
    w_kerenjiao_query();
    ~w_kerenjiao_query() override;

    // Shows the teachers of every class and subject of the set of item `index` of the set list.
    void show_set(long index);

    ListView* lv_1 = nullptr;
    QStringList subject_name;  // the subject list, entry N - 1 being subject number N

protected:
    void on_create() override;
    void export_grid() override;
};

}  // namespace orv
