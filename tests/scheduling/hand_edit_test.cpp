// The hand edit of the class timetable grid after a run: the teacher of the chosen subject must be
// free at the cell's day and period; the teacher-busy array follows every accepted edit.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "runtime/datawindow.h"
#include "scheduling/hand_edit.h"
#include "schema/griddefs.h"
#include "support/school_builder.h"
#include "support/script.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

const QString kChinese = QStringLiteral("语文"), kMaths = QStringLiteral("数学"), kEnglish = QStringLiteral("英语"),
              kSports = QStringLiteral("体育");

// 5 days of 7 periods, two classes, three teachers:
//            语文  数学  英语  体育
//   class 1   1     2     1    none
//   class 2   3     2     3    none
// The run placed 语文 (teacher 1) for class 1 and 数学 (teacher 2) for class 2 at day 2, period 1
// (week cell 8); teacher 3 is not available at day 3, period 1.
class HandEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        SchoolBuilder b(5, 7);
        b.classes(2).teachers(3).subjects({kChinese, kMaths, kEnglish, kSports});
        b.lesson(1, 1, 5, 1).lesson(1, 2, 5, 2).lesson(1, 3, 3, 1).lesson(1, 4, 2, kNoTeacher);
        b.lesson(2, 1, 5, 3).lesson(2, 2, 5, 2).lesson(2, 3, 3, 3).lesson(2, 4, 2, kNoTeacher);
        b.teacher_unavailable(3, 3, 1);
        b.placed(1, 2, 1, 1).placed(2, 2, 1, 2);

        grid = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_kechengbiao")));
        for (int c = 1; c <= 2; ++c) {
            grid->insertrow(0);
            grid->setitem(c, QStringLiteral("class_name"), QStringLiteral("%1班").arg(c));
            for (int k = 1; k <= 35; ++k) grid->setitem(c, k + 1, QStringLiteral(" "));
        }
        grid->setitem(1, QStringLiteral("class_8"), kChinese);
        grid->setitem(2, QStringLiteral("class_8"), kMaths);
        grid->itemchanged = [this](int row, int col, const QString& data) {
            return hand_edit_itemchanged(*grid, row, col, data);
        };
    }
    void TearDown() override { reset_working_state(); }

    // Chooses a value in a cell as the user does; true when the grid took it.
    bool choose(int row, const QString& column, const QString& value) {
        grid->scrolltorow(row);
        grid->setcolumn(column);
        grid->settext(value);
        return grid->accepttext() == 1;
    }
    QString cell(int row, const QString& column) const { return grid->getitemstring(row, column); }

    std::unique_ptr<DataWindow> grid;
};

TEST_F(HandEditTest, SubjectWhoseTeacherIsBusyIsRefusedWithTheWarning) {
    const auto before = capture_working_state();
    {
        Script script;
        script.expect_box(kConflictTitle, kConflictText);
        EXPECT_FALSE(choose(1, QStringLiteral("class_8"), kMaths));  // teacher 2 teaches class 2 there
    }
    EXPECT_EQ(cell(1, QStringLiteral("class_8")), kChinese);
    EXPECT_TRUE(changes_since(*before).empty());
    {
        Script script;  // teacher 3 is not available at day 3, period 1 (cell 15)
        script.expect_box(kConflictTitle, kConflictText);
        EXPECT_FALSE(choose(2, QStringLiteral("class_15"), kChinese));
    }
    EXPECT_EQ(cell(2, QStringLiteral("class_15")), QStringLiteral(" "));
    EXPECT_TRUE(changes_since(*before).empty());
}

TEST_F(HandEditTest, SubjectWhoseTeacherIsFreeIsTakenAndBooked) {
    // Class 2's 数学 at day 2, period 1 becomes 语文: teacher 3 takes the cell, teacher 2 leaves it.
    EXPECT_TRUE(choose(2, QStringLiteral("class_8"), kChinese));
    EXPECT_EQ(cell(2, QStringLiteral("class_8")), kChinese);
    EXPECT_TRUE(th_using(3, 2, 1));
    EXPECT_FALSE(th_using(2, 2, 1));
    // Now class 1 may take 数学 there, which gives teacher 1 free.
    EXPECT_TRUE(choose(1, QStringLiteral("class_8"), kMaths));
    EXPECT_TRUE(th_using(2, 2, 1));
    EXPECT_FALSE(th_using(1, 2, 1));
    EXPECT_TRUE(th_using(3, 2, 1));
}

TEST_F(HandEditTest, WeekCellsMapToDayAndPeriod) {
    struct Case {
        int cell, day, period;
    };
    for (const Case c : {Case{1, 1, 1}, Case{7, 1, 7}, Case{9, 2, 2}, Case{14, 2, 7}, Case{35, 5, 7}}) {
        SCOPED_TRACE(c.cell);
        ASSERT_FALSE(th_using(2, c.day, c.period));
        EXPECT_TRUE(choose(1, QStringLiteral("class_%1").arg(c.cell), kMaths));
        EXPECT_TRUE(th_using(2, c.day, c.period));
    }
}

TEST_F(HandEditTest, SecondEditOfACellReleasesTheFirstChoice) {
    EXPECT_TRUE(choose(2, QStringLiteral("class_8"), kChinese));  // teacher 3 in, 2 out
    EXPECT_TRUE(choose(2, QStringLiteral("class_8"), kSports));   // no teacher: 3 out
    EXPECT_FALSE(th_using(3, 2, 1));
    EXPECT_FALSE(th_using(2, 2, 1));
    EXPECT_TRUE(choose(2, QStringLiteral("class_8"), kMaths));  // teacher 2 back
    EXPECT_TRUE(th_using(2, 2, 1));
    EXPECT_FALSE(th_using(3, 2, 1));
}

TEST_F(HandEditTest, SubjectOfTheSameTeacherKeepsHimBusy) {
    EXPECT_TRUE(choose(1, QStringLiteral("class_8"), kEnglish));  // 语文 and 英语 both by teacher 1
    EXPECT_TRUE(th_using(1, 2, 1));
    EXPECT_TRUE(choose(1, QStringLiteral("class_8"), kChinese));
    EXPECT_TRUE(th_using(1, 2, 1));
}

TEST_F(HandEditTest, ReleaseKeepsAnUnavailableTeacherMarked) {
    // A lesson of teacher 3 stands in a cell where he is not available (fixed by the user).
    grid->setitem(2, QStringLiteral("class_15"), kChinese);
    EXPECT_TRUE(choose(2, QStringLiteral("class_15"), kMaths));
    EXPECT_TRUE(th_using(3, 3, 1));
    EXPECT_TRUE(th_using(2, 3, 1));
}

TEST_F(HandEditTest, LessonsWithoutTeacherAndOtherColumnsAreNeitherTestedNorBooked) {
    const auto before = capture_working_state();
    // Both classes choose 体育, which has no teacher, in the same free cell.
    EXPECT_TRUE(choose(1, QStringLiteral("class_3"), kSports));
    EXPECT_TRUE(choose(2, QStringLiteral("class_3"), kSports));
    // A cell beyond the set's week and a text that names no subject.
    EXPECT_TRUE(choose(1, QStringLiteral("class_36"), kMaths));
    EXPECT_TRUE(choose(2, QStringLiteral("class_4"), QStringLiteral("自习")));
    EXPECT_TRUE(changes_since(*before).empty());
    EXPECT_EQ(cell(2, QStringLiteral("class_4")), QStringLiteral("自习"));

    // Replacing a lesson by a text that names no subject frees its teacher.
    EXPECT_TRUE(choose(1, QStringLiteral("class_8"), QStringLiteral("自习")));
    EXPECT_FALSE(th_using(1, 2, 1));
}

}  // namespace
}  // namespace orv::test
