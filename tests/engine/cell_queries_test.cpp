// Cell and day queries, the room test and the lesson booking.
#include <gtest/gtest.h>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "support/school_builder.h"

namespace orv {
namespace {

using test::SchoolBuilder;

// Calls the queries and the booking directly, on cells and counters set by hand. The argument
// order differs between them: get_subjectno takes day, period, class; unsort class, day; keshi_fix
// class, subject, day; classroom_using room, day, period; paike class, day, period, subject.
class CellQueries : public ::testing::Test {
protected:
    void SetUp() override {
        // Some names differ only by a final character, such as 体育 with and without a blank, so a
        // query that trims or cuts too much finds the wrong number. Room 1 holds two classes, room
        // 2 none.
        SchoolBuilder b(5, 6);
        b.classes(3).teachers(3).subjects({"语文", "数学", "体育 ", "体育", "化学*", "化学"}).rooms({2, 0});
    }
};

// The last character is taken off and the rest must equal a name exactly: 化学*2 gives 化学*, number
// 5, while 化学* gives 化学, number 6. Without a match the answer is subject_count + 1, here 7.
TEST_F(CellQueries, SubjectOfACellIsItsTextWithoutTheMarker) {
    struct Case {
        QString cell;
        int subject_no;
        QString name;
    } cases[] = {
        {"语文1", 1, "语文"},
        {"数学*", 2, "数学"},
        {"体育 3", 3, "体育 "},   // the trailing blank belongs to the name
        {"体育3", 4, "体育"},
        {"化学*2", 5, "化学*"},   // a name holding a marker character is read whole
        {"化学**", 5, "化学*"},
        {"化学*", 6, "化学"},
        {kFree, 7, "未安"},
        {kNoLesson, 7, "不安"},
        {"物理1", 7, "物理"},
        {"", 7, ""},
        {"x", 7, ""},
    };
    for (const auto& c : cases) {
        ws().class_(2, 3, 1) = c.cell;
        EXPECT_EQ(get_subjectno(2, 3, 1), c.subject_no) << c.cell.toStdString();
        EXPECT_EQ(get_subjectname(2, 3, 1), c.name) << c.cell.toStdString();
    }
}

// With 语文 at numbers 1 and 4 the search gives 1. The second 1 means something else: with no
// subjects it is the answer for no match, 0 + 1.
TEST_F(CellQueries, LowestNumberWinsAndNoSubjectsGivesOne) {
    ws().subject(4) = "语文";
    ws().class_(1, 1, 2) = "语文5";
    EXPECT_EQ(get_subjectno(1, 1, 2), 1);
    ws().subject_count = 0;
    EXPECT_EQ(get_subjectno(1, 1, 2), 1);
}

TEST_F(CellQueries, QueriesOutsideTheArraysAnswerNothing) {
    EXPECT_EQ(get_subjectno(0, 1, 1), 7);
    EXPECT_EQ(get_subjectno(8, 1, 1), 7);
    EXPECT_EQ(get_subjectno(1, 15, 1), 7);
    EXPECT_EQ(get_subjectno(1, 1, 201), 7);
    EXPECT_EQ(get_subjectname(1, 0, 1), QString());
    EXPECT_EQ(unsort(0, 1), 0);
    EXPECT_EQ(unsort(1, 8), 0);
    EXPECT_FALSE(keshi_fix(1, 51, 1));
    EXPECT_FALSE(keshi_fix(201, 1, 1));
    ws().class_count = 20;  // beyond the array: only the 14 periods that exist are counted
    EXPECT_EQ(unsort(1, 1), 14);
}

// Free means the exact text: period 1 is 不安排, 2 holds a lesson and 6 has a trailing blank, which
// leaves 3, 4 and 5. class_count is the number of periods in a day here, not of classes.
TEST_F(CellQueries, UnsortCountsOnlyFreeCellsOfTheDay) {
    EXPECT_EQ(unsort(2, 4), 6);
    ws().class_(4, 1, 2) = kNoLesson;
    ws().class_(4, 2, 2) = "语文1";
    ws().class_(4, 6, 2) = "未安排 ";
    ws().class_(4, 7, 2) = kFree;  // beyond the set's periods
    EXPECT_EQ(unsort(2, 4), 3);
    ws().class_count = 0;
    EXPECT_EQ(unsort(2, 4), 0);
}

// With one lesson today, a second passes only while class_double_used is below class_double: 1 of
// 2 passes, 2 of 2 does not. Two today, or a negative count, is refused even with five double days
// unused.
TEST_F(CellQueries, KeshiFixAllowsASecondLessonOnlyWhileDoubleDaysRemain) {
    struct Case {
        int today, doubles, doubles_used;
        bool allowed;
    } cases[] = {
        {0, 0, 0, true}, {1, 0, 0, false}, {1, 2, 1, true}, {1, 2, 2, false},
        {2, 5, 0, false}, {-1, 5, 0, false},
    };
    for (const auto& c : cases) {
        ws().class_days_used(1, 2, 3) = c.today;
        ws().class_double(1, 2) = c.doubles;
        ws().class_double_used(1, 2) = c.doubles_used;
        EXPECT_EQ(keshi_fix(1, 2, 3), c.allowed) << c.today << " " << c.doubles << " " << c.doubles_used;
    }
}

TEST_F(CellQueries, ClassroomUsingTestsUnavailabilityThenCapacity) {
    EXPECT_TRUE(classroom_using(1, 2, 3));
    ws().classroom_used(1, 2, 3) = 1;
    EXPECT_TRUE(classroom_using(1, 2, 3));
    ws().classroom_used(1, 2, 3) = 2;
    EXPECT_FALSE(classroom_using(1, 2, 3));  // full at capacity
    ws().classroom_used(1, 2, 3) = 0;
    ws().disable_classroom(1, 2, 3) = true;
    EXPECT_FALSE(classroom_using(1, 2, 3));
    EXPECT_FALSE(classroom_using(2, 1, 1));  // capacity 0: never available
    // Numbers that name no special room stand for the class's own room.
    for (int own : {0, -3, 3, 200, 5000}) EXPECT_TRUE(classroom_using(own, 2, 3)) << own;
    // A special room cannot be vouched for outside the tables.
    EXPECT_FALSE(classroom_using(1, 0, 3));
    EXPECT_FALSE(classroom_using(1, 2, 16));
}

TEST_F(CellQueries, RoomsBeyondTheOldHundredAreTested) {
    SchoolBuilder b(1, 1);
    ws().classroom_count = 150;
    ws().limit_count(150) = 1;
    EXPECT_TRUE(classroom_using(150, 1, 1));
    ws().disable_classroom(150, 1, 1) = true;
    EXPECT_FALSE(classroom_using(150, 1, 1));
}

class Booking : public CellQueries {
protected:
    void SetUp() override {
        CellQueries::SetUp();
        ws().data_class(1, 1) = {2, 1};  // teacher 2, room 1
        ws().data_class(1, 2) = {4, 3};  // no teacher (teach_count + 1), own room
        ws().data_class(1, 3) = {0, 0};  // never filled
    }
};

TEST_F(Booking, BooksTeacherRoomAndClassCounters) {
    EXPECT_EQ(paike(1, 2, 3, 1), 1);
    EXPECT_TRUE(ws().th_using(2, 2, 3));
    EXPECT_EQ(ws().th_used(2, 2), 1);
    EXPECT_EQ(ws().classroom_used(1, 2, 3), 1);
    EXPECT_EQ(ws().class_days_used(1, 1, 2), 1);
    EXPECT_EQ(ws().class_double_used(1, 1), 0);
    EXPECT_EQ(ws().class_use(1, 1), 1);
}

// class_double_used counts days, not lessons: it rises when the day's count goes from 1 to 2 and
// stays at 1 for the third lesson.
TEST_F(Booking, SecondLessonOfTheDayCountsADoubleDayThirdDoesNot) {
    paike(1, 2, 1, 1);
    paike(1, 2, 5, 1);  // not adjacent: still a double lesson
    EXPECT_EQ(ws().class_days_used(1, 1, 2), 2);
    EXPECT_EQ(ws().class_double_used(1, 1), 1);
    paike(1, 2, 6, 1);
    EXPECT_EQ(ws().class_days_used(1, 1, 2), 3);
    EXPECT_EQ(ws().class_double_used(1, 1), 1);
    EXPECT_EQ(ws().class_use(1, 1), 3);
    EXPECT_EQ(ws().th_used(2, 2), 3);
}

// Teacher 4 stands for no teacher but can be read in the tables, so a wrong booking under that
// number would show.
TEST_F(Booking, NoTeacherAndOwnRoomBookOnlyTheClass) {
    paike(1, 1, 1, 2);
    EXPECT_FALSE(ws().th_using(4, 1, 1));
    EXPECT_EQ(ws().th_used(4, 1), 0);
    EXPECT_EQ(ws().class_use(1, 2), 1);
    // A record that the loading never filled (teacher and room 0) books no teacher and no room.
    paike(1, 1, 2, 3);
    EXPECT_EQ(ws().class_use(1, 3), 1);
    EXPECT_EQ(ws().class_days_used(1, 3, 1), 1);
}

// The return value is 1 here as for a real booking, so only the counters show that nothing was
// done.
TEST_F(Booking, OutsideTheArraysNothingIsBooked) {
    EXPECT_EQ(paike(0, 1, 1, 1), 1);
    EXPECT_EQ(paike(1, 8, 1, 1), 1);
    EXPECT_EQ(paike(1, 1, 15, 1), 1);
    EXPECT_EQ(paike(1, 1, 1, 51), 1);
    EXPECT_EQ(ws().class_use(1, 1), 0);
    EXPECT_EQ(ws().th_used(2, 1), 0);
}

}  // namespace
}  // namespace orv
