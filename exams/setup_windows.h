// The exam set-up windows, each a list over one exam table built on the data-entry kit (no set
// picker: the exam lists belong to no timetable set):
//
//   w_kaoshi_data   "考试数据管理"   the exams with their number of slots; the last one added is
//                                   the current exam;
//   w_kaoshi_name   "考场数据管理"   the exam rooms, proposed from the classes of the latest set
//                                   while the list is empty;
//   w_kaoshi_anpai  " 考场数据管理"  per room the grade, the invigilators needed and the subject of
//                                   each slot of the current exam;
//   w_jiankao_anpai "监考教师数据管理" per teacher of the latest set the overall rule and the
//                                   availability in each slot (the library edition's window of
//                                   the same behaviour is w_teacher_anpai).
//
// The plan and availability rows follow the rooms and the teachers by name when the windows open:
// a name still listed keeps its row and settings, a new name gets a new row with the defaults, a
// departed name's row goes. Nothing reaches the tables before "保存"; "关闭" drops unsaved rows.
#pragma once

#include "entrykit/entry_window.h"

namespace orv {

class w_kaoshi_data : public DataEntryWindow {
public:
    w_kaoshi_data();

protected:
    void on_create() override;
    void load() override;
    void add_row() override;
};

class w_kaoshi_name : public DataEntryWindow {
public:
    w_kaoshi_name();

protected:
    void load() override;
    void add_row() override;
    void insert_row() override;
    void delete_row() override;
};

class w_kaoshi_anpai : public DataEntryWindow {
public:
    w_kaoshi_anpai();

protected:
    void on_create() override;
    void load() override;

private:
    int item_changed(int row, int col, const QString& data);
};

// The availability window; the library edition's frame (w_teacher_anpai) is of fixed size, with
// "保存" named cb_2.
class w_jiankao_anpai : public DataEntryWindow {
public:
    w_jiankao_anpai();

protected:
    void on_create() override;
    void load() override;

private:
    int item_changed(int row, int col, const QString& data);
};

void register_exam_windows();

}  // namespace orv
