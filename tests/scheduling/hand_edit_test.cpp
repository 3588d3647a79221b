// The hand edit of the class timetable grid after a run: an edit that would break a hard rule is
// refused with a warning and changes nothing; an accepted edit takes the old lesson out of the
// working timetable and puts the chosen one in, so the usage counts keep describing the grid.
#include <gtest/gtest.h>

#include <memory>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "runtime/grid/datawindow.h"
#include "timetable/hand_edit.h"
#include "schema/griddefs.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"
#include "support/script.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

const QString kChinese = QStringLiteral("语文"), kMaths = QStringLiteral("数学"), kEnglish = QStringLiteral("英语"),
              kSports = QStringLiteral("体育"), kMusic = QStringLiteral("音乐");
const QString kBlank = QStringLiteral(" ");
constexpr int kCells = 35;

// 5 days of 7 periods (week cell k is day (k - 1) / 7 + 1, period (k - 1) % 7 + 1), two classes,
// three teachers, one music room that takes one class at a time:
//            语文  数学  英语  体育             音乐
//   class 1   1     2     1    none (2)         none, room (2)
//   class 2   3     2     3    none, room (2)   none, room (1)
// The run placed 语文 for class 1 and 数学 for class 2 at day 2, period 1 (cell 8), and 音乐 for
// class 2 at day 1, period 2 (cell 2). Class 2 has 语文 fixed at day 4, period 2 (cell 23); class 1
// has no lesson at day 5, period 1 (cell 29). Teacher 3 is not available at day 3, period 1 (cell
// 15), the music room not at day 4, period 1 (cell 22); 体育 is forbidden in period 7.
class HandEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        SchoolBuilder b(5, 7);
        b.classes(2).teachers(3).subjects({kChinese, kMaths, kEnglish, kSports, kMusic}).rooms({1});
        b.lesson(1, 1, 5, 1).lesson(1, 2, 5, 2).lesson(1, 3, 3, 1).lesson(1, 4, 2, kNoTeacher).lesson(1, 5, 2, kNoTeacher, 1);
        b.lesson(2, 1, 5, 3).lesson(2, 2, 5, 2).lesson(2, 3, 3, 3).lesson(2, 4, 2, kNoTeacher, 1).lesson(2, 5, 1, kNoTeacher, 1);
        b.teacher_unavailable(3, 3, 1).room_unavailable(1, 4, 1).forbid(4, 7).no_lesson(1, 5, 1);
        b.placed(1, 2, 1, 1).placed(2, 2, 1, 2).placed(2, 1, 2, 5).fixed(2, 4, 2, 1);
        snapshot = take_snapshot();

        // The grid shows what the run copies into it: the subject of every lesson, a blank elsewhere.
        grid = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_kechengbiao")));
        for (int c = 1; c <= 2; ++c) {
            grid->insertrow(0);
            grid->setitem(c, QStringLiteral("class_name"), QStringLiteral("%1班").arg(c));
            for (int k = 1; k <= kCells; ++k) {
                const int s = lesson_at(c, k);
                grid->setitem(c, week_cell(k), s ? ws().subject(s) : kBlank);
            }
        }
        grid->itemchanged = [this](int row, int col, const QString& data) {
            return hand_edit_itemchanged(*grid, row, col, data);
        };
    }
    void TearDown() override { reset_working_state(); }

    static QString week_cell(int k) { return QStringLiteral("class_%1").arg(k); }
    // Subject number of the lesson in the working cell, 0 when there is none.
    static int lesson_at(int cls, int k) {
        const int s = get_subjectno(cell_day(k, 7), cell_period(k, 7), cls);
        return s <= ws().subject_count ? s : 0;
    }
    static const QString& working(int cls, int k) { return ws().class_(cell_day(k, 7), cell_period(k, 7), cls); }

    // Chooses a value in a week cell as the user does; true when the grid took it.
    bool choose(int row, int k, const QString& value) {
        grid->scrolltorow(row);
        grid->setcolumn(week_cell(k));
        grid->settext(value);
        return grid->accepttext() == 1;
    }
    QString cell(int row, int k) const { return grid->getitemstring(row, week_cell(k)); }

    // The working timetable holds exactly the lessons the grid shows, and the usage counts and every
    // hard rule agree with it.
    ::testing::AssertionResult state_describes_grid() const {
        for (int c = 1; c <= 2; ++c)
            for (int k = 1; k <= kCells; ++k) {
                const int s = lesson_at(c, k);
                const QString shown = cell(c, k);
                const bool agrees = s ? shown == ws().subject(s) : !subject_names().contains(shown);
                if (!agrees)
                    return ::testing::AssertionFailure() << "class " << c << " cell " << k << " shows \""
                                                         << shown.toStdString() << "\", working cell holds \""
                                                         << working(c, k).toStdString() << "\"";
            }
        return hard_rules_hold(&snapshot);
    }
    static QStringList subject_names() {
        QStringList names;
        for (int s = 1; s <= ws().subject_count; ++s) names << ws().subject(s);
        return names;
    }

    std::unique_ptr<DataWindow> grid;
    FixedSnapshot snapshot;
};

TEST_F(HandEditTest, EditThatWouldBreakAHardRuleIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        int row, cell;
        QString value, warning;
    };
    const Case cases[] = {
        {"teacher 2 teaches class 2 there", 1, 8, kMaths, kConflictText},
        {"teacher 3 is not available there", 2, 15, kChinese, kConflictText},
        {"体育 is forbidden in period 7", 1, 14, kSports, kForbiddenPeriodText},
        {"the music room holds class 2 there", 1, 2, kMusic, kRoomUnusableText},
        {"the music room is not available there", 1, 22, kMusic, kRoomUnusableText},
        {"class 2 has its one 音乐 lesson already", 2, 3, kMusic, kPlanFullText},
        {"class 1 has no lesson there", 1, 29, kChinese, kNoLessonCellText},
        {"class 1 has no lesson there, whatever the text", 1, 29, QStringLiteral("自习"), kNoLessonCellText},
        {"a fixed lesson is not replaced", 2, 23, kMaths, kFixedLessonText},
        {"a fixed lesson is not removed", 2, 23, kBlank, kFixedLessonText},
    };
    const auto before = capture_working_state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString was = cell(c.row, c.cell);
        {
            Script script;
            script.expect_box(kConflictTitle, c.warning);
            EXPECT_FALSE(choose(c.row, c.cell, c.value));
        }
        EXPECT_EQ(cell(c.row, c.cell), was);
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
    }
    EXPECT_TRUE(state_describes_grid());
}

TEST_F(HandEditTest, TwoStepSwapFreesTheCellFirstAndKeepsTheStateTrue) {
    // Class 1 wants 数学 where class 2 has it: teacher 2 is busy there.
    {
        Script script;
        script.expect_box(kConflictTitle, kConflictText);
        EXPECT_FALSE(choose(1, 8, kMaths));
    }
    // Step one: class 2's 数学 gives way to the blank; the cell is free again.
    EXPECT_TRUE(choose(2, 8, kBlank));
    EXPECT_EQ(working(2, 8), kFree);
    EXPECT_FALSE(ws().th_using(2, 2, 1));
    EXPECT_EQ(ws().class_use(2, 2), 0);
    EXPECT_TRUE(state_describes_grid());

    // Step two: class 1's 语文 becomes 数学, and class 2 takes 语文 in its free cell.
    EXPECT_TRUE(choose(1, 8, kMaths));
    EXPECT_EQ(working(1, 8), kMaths + QStringLiteral("1"));
    EXPECT_TRUE(ws().th_using(2, 2, 1));
    EXPECT_FALSE(ws().th_using(1, 2, 1));
    EXPECT_TRUE(state_describes_grid());
    EXPECT_TRUE(choose(2, 8, kChinese));
    EXPECT_EQ(working(2, 8), kChinese + QStringLiteral("1"));
    EXPECT_TRUE(ws().th_using(3, 2, 1));
    EXPECT_EQ(ws().th_used(3, 2), 1);
    EXPECT_EQ(ws().class_use(2, 1), 2);  // with the fixed one
    EXPECT_TRUE(state_describes_grid());
}

TEST_F(HandEditTest, OldLessonIsJudgedGoneSoItsTeacherAndRoomServeTheNewOne) {
    // 语文 and 英语 of class 1 are both teacher 1's: he stays busy through the change.
    EXPECT_TRUE(choose(1, 8, kEnglish));
    EXPECT_TRUE(ws().th_using(1, 2, 1));
    EXPECT_EQ(ws().th_used(1, 2), 1);
    EXPECT_TRUE(choose(1, 8, kChinese));
    EXPECT_TRUE(ws().th_using(1, 2, 1));

    // Class 2's 音乐 fills the music room at cell 2; its 体育, in the same room, takes its place.
    EXPECT_TRUE(choose(2, 2, kSports));
    EXPECT_EQ(ws().classroom_used(1, 1, 2), 1);
    EXPECT_EQ(ws().class_use(2, 5), 0);
    EXPECT_TRUE(state_describes_grid());
}

TEST_F(HandEditTest, SameDayLessonsCountAsADoubleLesson) {
    EXPECT_TRUE(choose(1, 9, kChinese));  // day 2 already has class 1's 语文 in period 1
    EXPECT_EQ(ws().class_days_used(1, 1, 2), 2);
    EXPECT_EQ(ws().class_double_used(1, 1), 1);
    EXPECT_TRUE(choose(1, 8, kBlank));
    EXPECT_EQ(ws().class_days_used(1, 1, 2), 1);
    EXPECT_EQ(ws().class_double_used(1, 1), 0);
    EXPECT_TRUE(state_describes_grid());
}

TEST_F(HandEditTest, WeekCellsMapToDayAndPeriod) {
    struct Case {
        int cell, day, period;
    };
    for (const Case c : {Case{1, 1, 1}, Case{7, 1, 7}, Case{9, 2, 2}, Case{14, 2, 7}, Case{35, 5, 7}}) {
        SCOPED_TRACE(c.cell);
        ASSERT_FALSE(ws().th_using(2, c.day, c.period));
        EXPECT_TRUE(choose(1, c.cell, kMaths));
        EXPECT_TRUE(ws().th_using(2, c.day, c.period));
        EXPECT_EQ(ws().class_(c.day, c.period, 1), kMaths + QStringLiteral("1"));
    }
    EXPECT_TRUE(state_describes_grid());
}

TEST_F(HandEditTest, SecondEditOfACellReleasesTheFirstChoice) {
    EXPECT_TRUE(choose(2, 8, kChinese));  // teacher 3 in, 2 out
    EXPECT_TRUE(choose(2, 8, kSports));   // no teacher: 3 out
    EXPECT_FALSE(ws().th_using(3, 2, 1));
    EXPECT_FALSE(ws().th_using(2, 2, 1));
    EXPECT_TRUE(choose(2, 8, kMaths));  // teacher 2 back
    EXPECT_TRUE(ws().th_using(2, 2, 1));
    EXPECT_FALSE(ws().th_using(3, 2, 1));
    EXPECT_EQ(ws().class_use(2, 4), 0);
    EXPECT_TRUE(state_describes_grid());
}

TEST_F(HandEditTest, RemovalKeepsAnUnavailableTeacherMarked) {
    // A lesson of teacher 3 stands in a cell where he is not available; removing it leaves him
    // marked busy there, as the loading marked him.
    place_lesson(2, 3, 1, 1);
    grid->setitem(2, week_cell(15), kChinese);
    EXPECT_TRUE(choose(2, 15, kMaths));
    EXPECT_TRUE(ws().th_using(3, 3, 1));
    EXPECT_EQ(ws().th_used(3, 3), 0);
    EXPECT_TRUE(ws().th_using(2, 3, 1));
    EXPECT_TRUE(state_describes_grid());
}

TEST_F(HandEditTest, LessonsWithoutTeacherBookNoTeacherAndOtherTextsBookNothing) {
    // Both classes take 体育, which has no teacher, in the same free cell.
    EXPECT_TRUE(choose(1, 3, kSports));
    EXPECT_TRUE(choose(2, 3, kSports));
    EXPECT_EQ(ws().class_use(1, 4), 1);
    EXPECT_EQ(ws().class_use(2, 4), 1);
    EXPECT_TRUE(state_describes_grid());

    // A cell beyond the set's week, and a text that names no subject in a free cell.
    const auto before = capture_working_state();
    EXPECT_TRUE(choose(1, 36, kMaths));
    EXPECT_TRUE(choose(2, 4, QStringLiteral("自习")));
    EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
    EXPECT_EQ(cell(2, 4), QStringLiteral("自习"));

    // Such a text in place of a lesson removes the lesson.
    EXPECT_TRUE(choose(1, 8, QStringLiteral("自习")));
    EXPECT_EQ(working(1, 8), kFree);
    EXPECT_FALSE(ws().th_using(1, 2, 1));
    EXPECT_EQ(ws().class_use(1, 1), 0);
    EXPECT_TRUE(state_describes_grid());
}

}  // namespace
}  // namespace orv::test
