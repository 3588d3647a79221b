// The plan executor, case by case, on small schools whose outcome is known.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine_fixture.h"

namespace orv {
namespace {

using test::SchoolBuilder;

// Runs one plan through anpai on a small school and compares the working state before and after. A
// plan is text of fields joined by #: first the case, then periods, then class numbers where other
// classes take part, so 7#4#6#2 is case 7 with periods 4 and 6 and class 2. Tests either list the
// exact changes or expect none.
class Anpai : public EngineTest {
protected:
    // Plans that the executor must refuse whole: each case builds its school, changes it, and the
    // plan for the new lesson of subject `subj` in class `cls` on `day` must change nothing.
    struct Refusal {
        const char* name;
        const char* plan;
        std::function<void()> setup;
    };
    // The order matters: setup needs the built school, and freeze has to follow setup, or
    // expect_unchanged would report the setup's own changes. Building again for each case keeps
    // one case's changes out of the next, as long as build replaces everything a setup may touch.
    void expect_refused(const std::function<void()>& build, const std::vector<Refusal>& cases, int cls, int day, int subj) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            build();
            c.setup();
            freeze();
            anpai(cls, day, c.plan, subj, ws().data_class(cls, subj).th_no, ws().data_class(cls, subj).classroom_no);
            expect_unchanged();
        }
    }
};

// ---- Case 1 ----

TEST_F(Anpai, Case1WritesTheLessonAndBooksItFromDataClass) {
    // data_class holds teacher 2 and room 1 for this lesson, and the expected bookings carry those
    // numbers, not the 999 and -4 passed below.
    SchoolBuilder b(3, 6);
    b.classes(12).teachers(3).subjects(kSubjects).rooms({1});
    b.lesson(12, kPhysics, 3, 2, 1);
    freeze();
    anpai(12, 3, "1#5", kPhysics, 999, -4);  // the teacher and room arguments are not what is booked
    expect_changes({
        "cell d/p/c 3 5 12: \"未安排\" -> \"物理1\"",
        "th_using t/d/p 2 3 5: false -> true",
        "th_used t/d 2 3: 0 -> 1",
        "classroom_used r/d/p 1 3 5: 0 -> 1",
        "class_use c/s 12 4: 0 -> 1",
        "class_days_used c/s/d 12 4 3: 0 -> 1",
    });
}

TEST_F(Anpai, Case1ReadsTwoDigitPeriodsAndKeepsBlanksOfTheName) {
    SchoolBuilder b(1, 14);
    b.classes(1).teachers(1).subjects({" 体育 "}).lesson(1, 1, 1, 1);
    anpai(1, 1, "1#12", 1, 1, 0);
    // Both blanks of the name stay and the digit follows straight after. A parser reading one
    // digit of the period would have written period 1 instead of 12.
    EXPECT_EQ(ws().class_(1, 12, 1), " 体育 1");
    EXPECT_EQ(ws().class_use(1, 1), 1);
}

TEST_F(Anpai, Case1OverwritesWhateverTheCellHeld) {
    // The pre-placement and the swap passes rely on this: the earlier lesson stays booked.
    SchoolBuilder b(1, 3);
    b.classes(1).teachers(2).subjects(kSubjects).lesson(1, kChinese, 2, 1).lesson(1, kMaths, 2, 2);
    b.placed(1, 1, 2, kChinese);
    anpai(1, 1, "1#2", kMaths, 2, 0);
    EXPECT_EQ(ws().class_(1, 2, 1), "数学1");
    EXPECT_TRUE(ws().th_using(1, 1, 2));
    // Chinese still counts one lesson though its cell is gone: case 1 adds the new booking and
    // takes none back.
    EXPECT_EQ(ws().class_use(1, kChinese), 1);
}

// ---- Plans refused as a whole ----

TEST_F(Anpai, PlansThatNameNoCaseOrLieOutsideTheSetChangeNothing) {
    // The sizes set the limits tried below: with nine subjects, two days and six periods, subject
    // 10, day 3 and period 7 are each one past the end. Class 2 holds lessons so that the moving
    // cases have something they could damage.
    SchoolBuilder b(2, 6);
    b.classes(3).teachers(3).subjects(kSubjects);
    b.lesson(1, kChinese, 3, 1).lesson(2, kMaths, 3, 2).lesson(2, kEnglish, 3, 3);
    b.placed(2, 1, 2, kMaths).placed(2, 1, 3, kEnglish);
    freeze();
    struct Case {
        int cls, day;
        const char* plan;
        int subj;
    } cases[] = {
        {1, 1, "", kChinese},           {1, 1, "8#1", kChinese},         {1, 1, "0#1", kChinese},
        {1, 1, "a#1", kChinese},        {1, 1, "1#0", kChinese},         {1, 1, "1#7", kChinese},
        {1, 1, "1#-1", kChinese},       {1, 1, "1#x", kChinese},         {1, 1, "1#3#4", kChinese},
        {0, 1, "1#1", kChinese},        {201, 1, "1#1", kChinese},       {1, 0, "1#1", kChinese},
        {1, 3, "1#1", kChinese},        {1, 1, "1#1", 0},                {1, 1, "1#1", 10},
        {1, 1, "2#1", kChinese},        {1, 1, "2#0#2", kChinese},       {1, 1, "7#1#4", kChinese},
        {1, 1, "7#2#4#0", kChinese},    {1, 1, "7#2#4#201", kChinese},   {1, 1, "3#2#15#2", kChinese},
        {1, 1, "4#1#2#3#4", kChinese},  {1, 1, "5#2#3#1#2", kChinese},   {1, 1, "6#2#3#1#2#0", kChinese},
        {1, 1, "12#3", kChinese},
    };
    for (const auto& c : cases) {
        // A refused plan returns 1 too, so the return value does not tell whether the lesson was
        // placed; only the comparison with the frozen state does.
        EXPECT_EQ(anpai(c.cls, c.day, c.plan, c.subj, 1, 0), 1) << c.plan;
        expect_unchanged();
    }
}

// ---- Case 2 ----

class Case2 : public Anpai {
protected:
    void SetUp() override {
        SchoolBuilder b(3, 6);
        b.classes(1).teachers(3).subjects(kSubjects).rooms({1});
        b.lesson(1, kChinese, 5, 1, 1).lesson(1, kMaths, 5, 2).lesson(1, kEnglish, 5, 3);
        b.placed(1, 2, 5, kChinese);
    }
};

// In 2#3#5 the first period is the free one and the second the one the new lesson takes: Chinese
// goes from 5 to 3, maths into 5. Teacher 1's day total and the counts of Chinese are not listed,
// because a move within a day leaves them alone. The digit in a cell is not simply the case
// number: the moved lesson gets 2, the new one 3.
TEST_F(Case2, MovesTheLessonToTheFreeCellAndPlacesTheNewOne) {
    freeze();
    anpai(1, 2, "2#3#5", kMaths, 2, 0);
    expect_changes({
        "cell d/p/c 2 3 1: \"未安排\" -> \"语文2\"",
        "cell d/p/c 2 5 1: \"语文1\" -> \"数学3\"",
        "th_using t/d/p 1 2 3: false -> true",
        "th_using t/d/p 1 2 5: true -> false",
        "classroom_used r/d/p 1 2 3: 0 -> 1",
        "classroom_used r/d/p 1 2 5: 1 -> 0",
        "th_using t/d/p 2 2 5: false -> true",
        "th_used t/d 2 2: 0 -> 1",
        "class_use c/s 1 2: 0 -> 1",
        "class_days_used c/s/d 1 2 2: 0 -> 1",
    });
    EXPECT_TRUE(clean());
}

// Teacher 1 leaves period 5 with Chinese and returns to it with maths. The flag for 5 must be
// cleared for the move before it is set for the new lesson, or the teacher would look free while
// teaching.
TEST_F(Case2, ASharedTeacherEndsBusyInBothCells) {
    test::set_teacher(1, kMaths, 1);
    anpai(1, 2, "2#3#5", kMaths, 1, 0);
    EXPECT_TRUE(ws().th_using(1, 2, 3));
    EXPECT_TRUE(ws().th_using(1, 2, 5));
    EXPECT_TRUE(test::hard_rules_hold());
}

// Each row breaks one condition of the plan. Free and 不安排 differ: a 不安排 cell holds no lesson, yet
// nothing may move into it. An unavailable teacher is marked in both disabled_teacher and
// th_using.
TEST_F(Case2, PlansThatWouldBreakTheTimetableAreRefused) {
    expect_refused([this] { SetUp(); }, {
        {"target cell free", "2#3#4", [] {}},
        {"target cell without lesson", "2#3#4", [] { ws().class_(2, 4, 1) = kNoLesson; }},
        {"free cell holds a lesson", "2#3#5", [] { test::place_lesson(1, 2, 3, kEnglish); }},
        {"free cell is 不安排", "2#3#5", [] { ws().class_(2, 3, 1) = kNoLesson; }},
        {"moved lesson is fixed", "2#3#4", [] { test::place_lesson(1, 2, 4, kEnglish, QLatin1Char('*')); }},
        {"moved lesson's teacher busy there", "2#3#5", [] { ws().th_using(1, 2, 3) = true; }},
        {"moved lesson's room full there", "2#3#5", [] { ws().classroom_used(1, 2, 3) = 1; }},
        {"moved lesson's subject forbidden there", "2#3#5", [] { ws().subject_level(kChinese, 3) = "禁止安排"; }},
        {"new lesson's teacher unavailable", "2#3#5", [] { ws().disabled_teacher(2, 2, 5) = ws().th_using(2, 2, 5) = true; }},
        {"same cell twice", "2#5#5", [] {}},
    }, 1, 2, kMaths);
}

// ---- Case 3 ----

class Case3 : public Anpai {
protected:
    // Class 2 holds 生物 (teacher 3, room 2) in period 2 and 地理 (teacher 4, own room) in period 5;
    // class 1 gets 物理 of teacher 1 in period 2.
    void SetUp() override { build(1); }
    // Room 1 takes one class, room 2 as many as the argument says. Tests that loop over variants
    // call this again to start from a fresh school.
    void build(int room2_capacity) {
        SchoolBuilder b(3, 6);
        b.classes(2).teachers(4).subjects(kSubjects).rooms({1, room2_capacity});
        b.lesson(1, kPhysics, 3, 1).lesson(2, kBiology, 3, 3, 2).lesson(2, kGeography, 3, 4);
        b.placed(2, 3, 2, kBiology).placed(2, 3, 5, kGeography);
    }
};

// 3#2#5#2 reads target period 2, exchange period 5, class 2. Biology goes to 5, geography to 2,
// and physics of class 1 takes period 2. The exchange stays within one day, so teachers 3 and 4
// change only their flags per period; the day total rises for teacher 1 alone.
TEST_F(Case3, ExchangesTheOtherClassesLessonsAndPlacesTheNewOne) {
    freeze();
    anpai(1, 3, "3#2#5#2", kPhysics, 1, 0);
    expect_changes({
        "cell d/p/c 3 2 1: \"未安排\" -> \"物理4\"",
        "cell d/p/c 3 2 2: \"生物1\" -> \"地理4\"",
        "cell d/p/c 3 5 2: \"地理1\" -> \"生物2\"",
        "th_using t/d/p 4 3 2: false -> true",
        "th_using t/d/p 4 3 5: true -> false",
        "th_using t/d/p 3 3 5: false -> true",
        "th_using t/d/p 3 3 2: true -> false",
        "classroom_used r/d/p 2 3 5: 0 -> 1",
        "classroom_used r/d/p 2 3 2: 1 -> 0",
        "th_using t/d/p 1 3 2: false -> true",
        "th_used t/d 1 3: 0 -> 1",
        "class_use c/s 1 4: 0 -> 1",
        "class_days_used c/s/d 1 4 3: 0 -> 1",
    });
    EXPECT_TRUE(clean());
}

// Flags must follow who teaches after the exchange. In the first row teacher 3 leaves period 2
// with biology but returns there with physics; in the second teacher 3 gives both exchanged
// lessons and stays busy in 2 and 5.
TEST_F(Case3, TeacherFlagsEndRightWhenLessonsShareATeacher) {
    struct Case {
        const char* name;
        int biology_teacher, geography_teacher, physics_teacher;
    } cases[] = {
        {"new lesson's teacher taught the target cell", 3, 4, 3},
        {"both exchanged lessons have one teacher", 3, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        test::set_teacher(2, kBiology, c.biology_teacher);
        test::set_teacher(2, kGeography, c.geography_teacher);
        test::set_teacher(1, kPhysics, c.physics_teacher);
        ASSERT_TRUE(test::hard_rules_hold());
        anpai(1, 3, "3#2#5#2", kPhysics, c.physics_teacher, 0);
        EXPECT_EQ(ws().class_(3, 2, 1), "物理4");
        EXPECT_TRUE(ws().th_using(3, 3, 2));
        EXPECT_TRUE(ws().th_using(3, 3, 5));
        EXPECT_TRUE(test::hard_rules_hold());
    }
}

// Room 2 starts with one class in period 2 (biology) and one in period 5 (geography). Biology
// leaves 2 while geography and physics come in, so the count goes 1 - 1 + 1 + 1 = 2. Testing each
// arrival alone would miss that they add up.
TEST_F(Case3, TheNewLessonAndTheIncomingLessonMayShareARoomWithinItsCapacity) {
    for (int capacity : {1, 2}) {
        SCOPED_TRACE(capacity);
        build(capacity);
        test::set_room(2, kGeography, 2);
        test::set_room(1, kPhysics, 2);
        ASSERT_TRUE(test::hard_rules_hold());
        // Geography comes into period 2 with the new lesson: two classes in room 2.
        freeze();
        anpai(1, 3, "3#2#5#2", kPhysics, 1, 2);
        if (capacity == 1) {
            expect_unchanged();
        } else {
            EXPECT_EQ(ws().classroom_used(2, 3, 2), 2);
            EXPECT_TRUE(clean());
        }
    }
}

// Two rows cut the teachers' subject records instead of the cells, so the lookup for an exchanged
// lesson fails. It has to fail before the first write, since a half-done exchange would lose a
// lesson.
TEST_F(Case3, AFailedLookupLeavesEverythingAsItWas) {
    expect_refused([this] { SetUp(); }, {
        {"exchange cell free", "3#2#4#2", [] {}},
        {"target cell of the other class free", "3#3#5#2", [] {}},
        {"no record of the subject", "3#2#5#2", [] { ws().th_data(3).class_count = 1; }},
        {"no records at all", "3#2#5#2", [] { ws().total_th_subject = 0; }},
        {"exchange cell fixed", "3#2#5#2", [] { ws().class_(3, 5, 2) = "地理*"; }},
        {"other class is the plan's class", "3#2#5#1", [] {}},
        {"target cell of the plan's class taken", "3#2#5#2", [] { test::place_lesson(1, 3, 2, kPhysics); }},
    }, 1, 3, kPhysics);
}

// ---- Case 4 ----

class Case4 : public Anpai {
protected:
    // Class 1, day 1: period 2 free, 语文 (teacher 1, room 1) in 5, 数学 (teacher 2, room 2) in
    // `maths_period`; the new lesson is 物理 of teacher 3.
    void SetUp() override { build(6); }
    // With maths in 6 the plan 4#2#5#6 meets a full chain; with maths elsewhere period 6 is free.
    // Both rooms hold one class, so a lesson fits only where its room is empty or being left.
    void build(int maths_period) {
        SchoolBuilder b(1, 6);
        b.classes(1).teachers(3).subjects(kSubjects).rooms({1, 1});
        b.lesson(1, kChinese, 2, 1, 1).lesson(1, kMaths, 2, 2, 2).lesson(1, kPhysics, 2, 3);
        b.placed(1, 1, 5, kChinese).placed(1, 1, maths_period, kMaths);
    }
};

// 4#2#5#6 names the free period, the target and the intermediate one. Maths goes from 6 to 2,
// Chinese from 5 to 6 and physics into 5. All three cells get the digit 3, though the case is 4.
TEST_F(Case4, RotatesThreeCellsOfTheClass) {
    freeze();
    anpai(1, 1, "4#2#5#6", kPhysics, 3, 0);
    expect_changes({
        "cell d/p/c 1 2 1: \"未安排\" -> \"数学3\"",
        "cell d/p/c 1 5 1: \"语文1\" -> \"物理3\"",
        "cell d/p/c 1 6 1: \"数学1\" -> \"语文3\"",
        "th_using t/d/p 2 1 2: false -> true",
        "th_using t/d/p 2 1 6: true -> false",
        "th_using t/d/p 1 1 6: false -> true",
        "th_using t/d/p 1 1 5: true -> false",
        "classroom_used r/d/p 2 1 2: 0 -> 1",
        "classroom_used r/d/p 2 1 6: 1 -> 0",
        "classroom_used r/d/p 1 1 6: 0 -> 1",
        "classroom_used r/d/p 1 1 5: 1 -> 0",
        "th_using t/d/p 3 1 5: false -> true",
        "th_used t/d 3 1: 0 -> 1",
        "class_use c/s 1 4: 0 -> 1",
        "class_days_used c/s/d 1 4 1: 0 -> 1",
    });
    EXPECT_TRUE(clean());
}

// Maths gets the teacher and room of Chinese, so teacher 1 and room 1 serve periods 5 and 6 before
// the plan and 2 and 6 after it. In period 6 maths leaves as Chinese enters: the room count goes 1
// - 1 + 1 = 1, and the teacher's flag has to stay set.
TEST_F(Case4, MovedLessonsSharingATeacherOrRoomLeaveTheCountsRight) {
    ws().data_class(1, kMaths) = {1, 1};
    // data_class was changed directly, so the bookings made for the old teacher and room are wiped
    // and written again by hand to match the cells.
    ws().th_using.fill(false);
    ws().th_used.fill(0);
    ws().classroom_used.fill(0);
    ws().th_using(1, 1, 5) = ws().th_using(1, 1, 6) = true;
    ws().th_used(1, 1) = 2;
    ws().classroom_used(1, 1, 5) = ws().classroom_used(1, 1, 6) = 1;
    ASSERT_TRUE(test::hard_rules_hold());
    anpai(1, 1, "4#2#5#6", kPhysics, 3, 0);
    EXPECT_TRUE(ws().th_using(1, 1, 2));
    EXPECT_TRUE(ws().th_using(1, 1, 6));
    EXPECT_FALSE(ws().th_using(1, 1, 5));
    EXPECT_EQ(ws().classroom_used(1, 1, 2), 1);
    EXPECT_EQ(ws().classroom_used(1, 1, 6), 1);
    EXPECT_EQ(ws().classroom_used(1, 1, 5), 0);
    EXPECT_TRUE(test::hard_rules_hold());
}

// With maths in 4, period 6 is free and Chinese goes straight there. Nothing needs period 2, so it
// stays free although the plan names it.
TEST_F(Case4, AFreeIntermediateCellShortensTheChainToOneMove) {
    build(4);
    anpai(1, 1, "4#2#5#6", kPhysics, 3, 0);
    EXPECT_EQ(ws().class_(1, 2, 1), kFree);
    EXPECT_EQ(ws().class_(1, 4, 1), "数学1");
    EXPECT_EQ(ws().class_(1, 5, 1), "物理3");
    EXPECT_EQ(ws().class_(1, 6, 1), "语文3");
    EXPECT_TRUE(test::hard_rules_hold());
}

// In the row for a chain of one, period 3 is free, so the rotation would not have to fill period
// 2; the plan is still refused, because the period it calls free is 不安排.
TEST_F(Case4, PlansThatWouldBreakTheTimetableAreRefused) {
    expect_refused([this] { SetUp(); }, {
        {"target cell free", "4#2#3#6", [] {}},
        {"intermediate cell is 不安排", "4#2#5#3", [] { ws().class_(1, 3, 1) = kNoLesson; }},
        {"free cell holds a lesson", "4#2#5#6", [] { test::place_lesson(1, 1, 2, kPhysics); }},
        {"free cell is 不安排, chain of one", "4#2#5#3", [] { ws().class_(1, 2, 1) = kNoLesson; }},
        {"moved lesson fixed", "4#2#5#6", [] { ws().class_(1, 6, 1) = "数学*"; }},
        {"two fields", "4#2#5", [] {}},
        {"periods repeat", "4#2#5#5", [] {}},
    }, 1, 1, kPhysics);
}

// ---- Cases 5 and 6 ----

class TwoClassMoves : public Anpai {
protected:
    // New lesson: 物理 of teacher 5 for class 1 in period 3 of day 2. Class 3 (B) holds 化学 of
    // teacher 5 in 3 and `b_partner` in 6; class 2 (A) holds 生物 of teacher 7 in 3 and, for case 5,
    // 英语 of teacher 8 in room 2 in period 2.
    void build(bool a_partner, int b_partner_subject, int b_partner_teacher, int b_target_room = 0) {
        // Teacher 5 blocks physics in period 3 by teaching class 3 there, so chemistry has to
        // leave first. When the partner's teacher is 7, the partner cannot come into 3 until class
        // 2's biology, also by teacher 7, has left it; hence moves in two classes.
        SchoolBuilder b(2, 6);
        b.classes(3).teachers(8).subjects(kSubjects).rooms({1, 1});
        b.lesson(1, kPhysics, 2, 5);
        b.lesson(2, kBiology, 2, 7).lesson(2, kEnglish, 2, 8, 2);
        b.lesson(3, kChemistry, 2, 5, b_target_room).lesson(3, b_partner_subject, 2, b_partner_teacher);
        b.placed(2, 2, 3, kBiology).placed(3, 2, 3, kChemistry).placed(3, 2, 6, b_partner_subject);
        if (a_partner) b.placed(2, 2, 2, kEnglish);
    }
};

// 5#3#6#2#3#2 reads target 3, class B's partner period 6, class A's partner period 2, then B = 3
// and A = 2. Class 3 swaps 3 and 6, class 2 swaps 3 and 2, and physics takes 3. Teachers 5 and 7
// each leave period 3 in one class and teach there in another, so their flags for 3 are not in the
// list.
TEST_F(TwoClassMoves, Case5SwapsInBothClassesThenPlaces) {
    build(true, kBiology, 7);
    freeze();
    anpai(1, 2, "5#3#6#2#3#2", kPhysics, 5, 0);
    expect_changes({
        "cell d/p/c 2 2 2: \"英语1\" -> \"生物5\"",
        "cell d/p/c 2 3 2: \"生物1\" -> \"英语5\"",
        "cell d/p/c 2 3 3: \"化学1\" -> \"生物5\"",
        "cell d/p/c 2 6 3: \"生物1\" -> \"化学5\"",
        "cell d/p/c 2 3 1: \"未安排\" -> \"物理5\"",
        "th_using t/d/p 7 2 2: false -> true",
        "th_using t/d/p 7 2 6: true -> false",
        "th_using t/d/p 8 2 3: false -> true",
        "th_using t/d/p 8 2 2: true -> false",
        "th_using t/d/p 5 2 6: false -> true",
        "th_used t/d 5 2: 1 -> 2",
        "classroom_used r/d/p 2 2 3: 0 -> 1",
        "classroom_used r/d/p 2 2 2: 1 -> 0",
        "class_use c/s 1 4: 0 -> 1",
        "class_days_used c/s/d 1 4 2: 0 -> 1",
    });
    EXPECT_TRUE(clean());
}

// The fields are those of case 5, but period 2 of class 2 is free, so biology moves there and its
// old cell becomes free. Chemistry uses room 2 here, and the room's booking follows it from 3 to
// 6.
TEST_F(TwoClassMoves, Case6MovesInOneClassSwapsInTheOtherThenPlaces) {
    build(false, kGeography, 7, 2);
    freeze();
    anpai(1, 2, "6#3#6#2#3#2", kPhysics, 5, 0);
    expect_changes({
        "cell d/p/c 2 3 2: \"生物1\" -> \"未安排\"",
        "cell d/p/c 2 2 2: \"未安排\" -> \"生物5\"",
        "cell d/p/c 2 3 3: \"化学1\" -> \"地理5\"",
        "cell d/p/c 2 6 3: \"地理1\" -> \"化学5\"",
        "cell d/p/c 2 3 1: \"未安排\" -> \"物理5\"",
        "th_using t/d/p 7 2 2: false -> true",
        "th_using t/d/p 7 2 6: true -> false",
        "th_using t/d/p 5 2 6: false -> true",
        "th_used t/d 5 2: 1 -> 2",
        "classroom_used r/d/p 2 2 6: 0 -> 1",
        "classroom_used r/d/p 2 2 3: 1 -> 0",
        "class_use c/s 1 4: 0 -> 1",
        "class_days_used c/s/d 1 4 2: 0 -> 1",
    });
    EXPECT_TRUE(clean());
}

TEST_F(TwoClassMoves, TeacherFlagsEndRightWhenOneTeacherGivesTwoMovedLessons) {
    // Case 5 with both lessons of class A by teacher 7; case 6 with both lessons of class B by
    // teacher 6. A fixed order of writes would leave the teacher free where it teaches.
    build(true, kBiology, 6);
    test::set_teacher(2, kEnglish, 7);
    ASSERT_TRUE(test::hard_rules_hold());
    anpai(1, 2, "5#3#6#2#3#2", kPhysics, 5, 0);
    EXPECT_EQ(ws().class_(2, 3, 1), "物理5");
    EXPECT_TRUE(ws().th_using(7, 2, 2));
    EXPECT_TRUE(ws().th_using(7, 2, 3));
    EXPECT_TRUE(test::hard_rules_hold());

    build(false, kGeography, 6);
    // Both lessons of class 3 now belong to teacher 6, so teacher 5 was not blocked in period 3 at
    // all; the plan is carried out as given all the same.
    test::set_teacher(3, kChemistry, 6);
    ASSERT_TRUE(test::hard_rules_hold());
    anpai(1, 2, "6#3#6#2#3#2", kPhysics, 5, 0);
    EXPECT_EQ(ws().class_(2, 3, 1), "物理5");
    EXPECT_TRUE(ws().th_using(6, 2, 3));
    EXPECT_TRUE(ws().th_using(6, 2, 6));
    EXPECT_TRUE(test::hard_rules_hold());
}

TEST_F(TwoClassMoves, PlansThatWouldLoseOrDuplicateALessonAreRefused) {
    // Class A's partner period 2 holds 英语 in the first list and is free in the second.
    const std::vector<Refusal> with_partner = {
        {"case 5, class B's partner period free", "5#3#5#2#3#2", [] {}},
        {"case 5, one class named twice", "5#3#6#2#2#2", [] {}},
        {"case 5, five fields missing one", "5#3#6#2#3", [] {}},
        {"case 5, a moved lesson fixed", "5#3#6#2#3#2", [] { ws().class_(2, 2, 2) = "英语*"; }},
        {"case 6, class A's free period holds a lesson", "6#3#6#2#3#2", [] {}},
    };
    const std::vector<Refusal> without_partner = {
        {"case 5, class A's partner period free", "5#3#6#2#3#2", [] {}},
        {"case 6, class B's partner period free", "6#3#5#2#3#2", [] {}},
        {"case 6, class A's target is 不安排", "6#3#6#2#3#2", [] { ws().class_(2, 3, 2) = kNoLesson; }},
        {"case 6, class named is the plan's class", "6#3#6#2#3#1", [] {}},
        {"case 6, moved teacher unavailable", "6#3#6#2#3#2", [] { ws().disabled_teacher(7, 2, 2) = ws().th_using(7, 2, 2) = true; }},
    };
    expect_refused([this] { build(true, kBiology, 7); }, with_partner, 1, 2, kPhysics);
    expect_refused([this] { build(false, kBiology, 7); }, without_partner, 1, 2, kPhysics);
}

// ---- Case 7 ----

class Case7 : public Anpai {
protected:
    // Class 2 holds 英语 (teacher 7, room 2) in period 4 of day 2; class 1 gets 音乐 of teacher 1.
    void SetUp() override {
        SchoolBuilder b(2, 6);
        b.classes(2).teachers(7).subjects(kSubjects).rooms({1, 1});
        b.lesson(1, kMusic, 2, 1).lesson(2, kEnglish, 2, 7, 2);
        b.placed(2, 2, 4, kEnglish, QLatin1Char('2'));
    }
};

// 7#4#6#2 reads target 4, free period 6, class 2. English leaves a free cell behind, not 不安排, and
// its digit 2 is replaced by 4 instead of being carried along.
TEST_F(Case7, MovesTheOtherClassesLessonToItsFreeCellAndPlaces) {
    freeze();
    anpai(1, 2, "7#4#6#2", kMusic, 1, 0);
    expect_changes({
        "cell d/p/c 2 4 1: \"未安排\" -> \"音乐4\"",
        "cell d/p/c 2 6 2: \"未安排\" -> \"英语4\"",
        "cell d/p/c 2 4 2: \"英语2\" -> \"未安排\"",
        "th_using t/d/p 7 2 6: false -> true",
        "th_using t/d/p 7 2 4: true -> false",
        "classroom_used r/d/p 2 2 6: 0 -> 1",
        "classroom_used r/d/p 2 2 4: 1 -> 0",
        "th_using t/d/p 1 2 4: false -> true",
        "th_used t/d 1 2: 0 -> 1",
        "class_use c/s 1 9: 0 -> 1",
        "class_days_used c/s/d 1 9 2: 0 -> 1",
    });
    EXPECT_TRUE(clean());
}

// Music now has the teacher and room of English. Room 2 holds one class, so music fits into period
// 4 only because English's booking there is given back: 1 - 1 + 1 = 1.
TEST_F(Case7, SharedTeacherAndSharedRoomEndRight) {
    test::reassign(1, kMusic, 7, 2);
    anpai(1, 2, "7#4#6#2", kMusic, 7, 2);
    EXPECT_TRUE(ws().th_using(7, 2, 4));
    EXPECT_TRUE(ws().th_using(7, 2, 6));
    EXPECT_EQ(ws().classroom_used(2, 2, 4), 1);
    EXPECT_EQ(ws().classroom_used(2, 2, 6), 1);
    EXPECT_TRUE(test::hard_rules_hold());
}

// Both halves of the plan must be checked before either is carried out. In the last row only music
// in period 4 is forbidden; had English been moved by then, the cells would differ from the frozen
// copy.
TEST_F(Case7, AFailedLookupOrABrokenPlanLeavesEverythingAsItWas) {
    expect_refused([this] { SetUp(); }, {
        {"other class's target cell free", "7#3#6#2", [] {}},
        {"free cell holds a lesson", "7#4#6#2", [] { test::place_lesson(2, 2, 6, kEnglish); }},
        {"free cell is 不安排", "7#4#6#2", [] { ws().class_(2, 6, 2) = kNoLesson; }},
        {"moved lesson fixed", "7#4#6#2", [] { ws().class_(2, 4, 2) = "英语*"; }},
        {"other class is the plan's class", "7#4#6#1", [] {}},
        {"same period twice", "7#4#4#2", [] {}},
        {"moved lesson's room unavailable there", "7#4#6#2", [] { ws().disable_classroom(2, 2, 6) = true; }},
        {"new lesson's subject forbidden there", "7#4#6#2", [] { ws().subject_level(kMusic, 4) = "禁止安排"; }},
    }, 1, 2, kMusic);
}

}  // namespace
}  // namespace orv
