// Filling the teacher timetable from the class timetable, by the numbers of the lesson records.
#include <gtest/gtest.h>

#include "engine/working_state.h"
#include "runtime/grid/datastore.h"
#include "timetable/save_timetable.h"
#include "schema/griddefs.h"
#include "support/school_builder.h"

namespace orv::test {
namespace {

const QString N;

class FillTest : public ::testing::Test {
protected:
    DataStore classes{griddef(QStringLiteral("dw_kechengbiao"))};
    DataStore teachers{griddef(QStringLiteral("dw_teacher_subject"))};

    void TearDown() override { reset_working_state(); }

    void rows(DataStore& ds, const QStringList& names) {
        for (const QString& n : names) ds.setitem(ds.insertrow(0), 1, n);
    }
    QStringList teacher_cells(int row, int n) const {
        QStringList out;
        for (int k = 1; k <= n; ++k) out << teachers.getitemstring(row, k + 1);
        return out;
    }
};

TEST_F(FillTest, FirstMatchesDecideAndOnlyTheSetsWeekIsFilled) {
    // 1 day of 3 periods; subject 3 repeats the name of subject 1.
    SchoolBuilder b(1, 3);
    b.classes(2).teachers(3).subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("语文")});
    b.record(1, 1, 1, 0);  // class 1 语文: teacher 1 ...
    b.record(2, 1, 1, 0);  // ... not the later record's teacher 2
    b.record(3, 3, 1, 0);  // subject 3 is never named: the name finds subject 1
    b.record(2, 2, 1, 0);
    b.record(2, 2, 2, 0);  // class 2 数学: teacher 2, as for class 1
    b.record(4, 1, 2, 0);  // class 2 语文: teacher 4 has no row
    rows(classes, {QStringLiteral("一班"), QStringLiteral("二班")});
    rows(teachers, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    const QStringList class1 = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral(" "), QStringLiteral("数学")};
    const QStringList class2 = {QStringLiteral("数学"), QStringLiteral("语文"), N, QStringLiteral("数学")};
    for (int k = 1; k <= 4; ++k) {
        classes.setitem(1, k + 1, class1[k - 1]);
        classes.setitem(2, k + 1, class2[k - 1]);
    }

    fill_teacher_timetable(classes, {1, 2}, teachers);

    // Cell 1: class 1's 语文 goes to 甲 (the first record), class 2's 数学 to 乙.
    EXPECT_EQ(teacher_cells(1, 4), (QStringList{QStringLiteral("一班"), N, N, N}));
    // Cell 2: class 1's 数学 by 乙; cell 4 lies beyond the week and stays empty.
    EXPECT_EQ(teacher_cells(2, 4), (QStringList{QStringLiteral("二班"), QStringLiteral("一班"), N, N}));
    EXPECT_EQ(teacher_cells(3, 4), (QStringList{N, N, N, N}));
}

}  // namespace
}  // namespace orv::test
