// "科任教师管理": the teachers of a set, each with up to six subjects chosen from the subject list.
// Beside the shared data-entry behaviour it shows the number of teachers, fills the subject lists
// from the subjects it reads, carries the first subject of the row above into new rows, warns about
// repeated teacher names, and its "关闭" stores and then ends the current set.
#pragma once

#include "entrykit/entry_window.h"

namespace orv {

class w_teacher_subject : public DataEntryWindow {
public:
    w_teacher_subject();
    StaticText* st_2 = nullptr;  // the number of teachers

protected:
    void on_create() override;
    void after_load(bool switched) override;
    void add_row() override;
    void insert_row() override;
    void delete_row() override;
    void close_button() override;
    void after_copy() override;
    // A subject: one of the subject list.
    QString value_problem(int col, QString& value) const override;

private:
    int item_changed(int row, int col, const QString& data);
    void fill_subject_lists();
    void show_count(const char* wording);
};

}  // namespace orv
