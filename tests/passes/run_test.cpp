// The core of the scheduling run: passes fired by days per week, consecutive mode, the unplaced
// list and the subjects the grid shows.
#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

#include "passes/run_fixture.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/run.h"
#include "scheduling/passes/week4.h"
#include "support/unknown_names.h"

namespace orv::test {
namespace {

// Checks which passes fire_passes calls, in what order and on what starting state, then what the
// run places and how the results are listed for display. Most run tests pass a recording lookup,
// so names are logged and no pass places a lesson; others let real passes work with a fixed random
// seed. Every test builds its school in the shared state behind ws(), and fire_passes reads the
// day count from there. A test that calls ready() is also checked against the hard rules in
// TearDown. GoogleTest makes a new fixture for each test, but tests that loop must reset the
// recordings themselves.
class RunCore : public RunFixture {
protected:
    // A lookup that records every pass fired (and the taken marks when the first one fires),
    // leaving out the names in `missing`.
    PassLookup recorder(QStringList missing = {}) {
        return [this, missing](const QString& name) -> std::function<void()> {
            // An empty function is how a lookup says that it has no pass under this name.
            if (missing.contains(name)) return {};
            return [this, name] {
                // This must run before the name is appended: an empty list is what identifies the
                // first pass. A later run in the same test records no marks unless fired was
                // cleared.
                if (fired.isEmpty()) {
                    for (int i = 1; i <= ws().total_th_subject; ++i) marks_at_first_pass.push_back(ws().th_data(i).has_sort);
                }
                fired << name;
            };
        };
    }

    QStringList fired;
    std::vector<bool> marks_at_first_pass;
};

TEST_F(RunCore, PassSequenceByDaysPerWeek) {
    const QStringList repair = {"cb_unsortkeshi", "cb_last"};
    struct Case {
        int days;
        QStringList passes;
    };
    // The order is part of the expectation and is not numeric: six days start with 63, 62, 67. The
    // two repair names are appended to each list, so four days give 5 + 2 = 7 names.
    const Case cases[] = {
        {4, {"cb_week41", "cb_week42", "cb_week43", "cb_week44", "cb_week45"}},
        {5, {"cb_5other", "cb_week510", "cb_week59", "cb_week58", "cb_week57", "cb_week56", "cb_week55",
             "cb_week54", "cb_week53", "cb_week52", "cb_week51"}},
        {6, {"cb_week63", "cb_week62", "cb_week67", "cb_week66", "cb_week65", "cb_week64", "cb_week61"}},
        {7, {"cb_week72", "cb_week73", "cb_week74", "cb_week71", "cb_week75", "cb_week76", "cb_week77", "cb_78"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        SchoolBuilder b(c.days, 6);
        EXPECT_TRUE(run_supported(c.days));
        fired.clear();
        EXPECT_TRUE(fire_passes(false, recorder()));
        EXPECT_EQ(fired, c.passes + repair);
    }
}

TEST_F(RunCore, PassesMissingFromTheBuildAreSkipped) {
    SchoolBuilder b(5, 6);
    // Seven of the thirteen five-day names have no pass here. The run still returns true, and the
    // other six keep their relative order.
    EXPECT_TRUE(fire_passes(false, recorder({"cb_week56", "cb_week55", "cb_week54", "cb_week53", "cb_week52",
                                             "cb_week51", "cb_unsortkeshi"})));
    EXPECT_EQ(fired, (QStringList{"cb_5other", "cb_week510", "cb_week59", "cb_week58", "cb_week57", "cb_last"}));
}

// The one table of passes: every name once, and each run (4 to 7 days, the repair) numbered 1..n
// with a pass this build has behind every step.
TEST(PassTable, NamesAreUniqueAndEveryRunStepHasItsPass) {
    QStringList names;
    std::map<int, std::vector<int>> steps;
    for (const PassInfo& p : pass_table()) {
        names << QString::fromLatin1(p.name);
        // Rows outside any run still count towards the total and the uniqueness check, but have no
        // step to verify.
        if (p.run_days == kNotRun) continue;
        steps[p.run_days].push_back(p.run_step);
        EXPECT_NE(p.fn, nullptr) << p.name;
        EXPECT_EQ(pass_by_name(QString::fromLatin1(p.name)), p.fn) << p.name;
    }
    EXPECT_EQ(names.size(), 44);
    // removeDuplicates returns how many entries it removed, so 0 means that every name was unique.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_EQ(steps.size(), 5u);  // 4, 5, 6 and 7 days, and the repair
    for (auto& [days, numbers] : steps) {
        // Sorting makes the check independent of the table's row order. Both a gap and a repeat
        // then fail: 1, 2, 4 and 1, 2, 2 each differ from 1, 2, 3 at the third place.
        std::sort(numbers.begin(), numbers.end());
        for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << days;
    }
    ExpectUnknownName unknown({"pass cb_week99"});
    EXPECT_EQ(pass_by_name(QStringLiteral("cb_week99")), nullptr);
}

TEST_F(RunCore, OtherNumbersOfDaysFireNothing) {
    for (int days : {0, 1, 2, 3, 8, -1}) {
        SCOPED_TRACE(days);
        EXPECT_FALSE(run_supported(days));
        EXPECT_TRUE(pass_sequence(days).isEmpty());
    }
    seed_random(1);
    SchoolBuilder b(3, 6);
    b.classes(1).teachers(1).subjects({"语文"}).lesson(1, 1, 2, 1);
    ready();
    // Refusal covers the repair passes too: nothing is recorded, the record stays untaken and no
    // lesson is placed.
    EXPECT_FALSE(fire_passes(false, recorder()));
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_FALSE(ws().th_data(1).has_sort);
    EXPECT_EQ(ws().class_use(1, 1), 0);
}

// The double lessons come before the test of the days, so a refused set has them too.
TEST_F(RunCore, ConsecutiveModePlacesDoubleLessonsEvenWhenTheDaysAreRefused) {
    seed_random(2);
    SchoolBuilder b(3, 6);
    b.classes(1).teachers(1).subjects({"语文"}).lesson(1, 1, 5, 1);
    ready();
    EXPECT_FALSE(fire_passes(true, recorder()));
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_TRUE(ws().th_data(1).has_sort);
    // Five lessons give two doubles, 2 x 2 = 4 placed; the odd fifth stays unplaced because no
    // pass follows.
    EXPECT_EQ(ws().class_use(1, 1), 4);
    EXPECT_EQ(ws().class_double_used(1, 1), 2);
}

TEST_F(RunCore, RecordsAreUntakenWhenThePassesStartUnlessConsecutive) {
    for (bool consecutive : {false, true}) {
        SCOPED_TRACE(consecutive);
        seed_random(3);
        SchoolBuilder b(4, 6);
        b.classes(2).teachers(2).subjects({"语文", "数学"});
        b.lesson(1, 1, 6, 1).lesson(1, 2, 3, 2).lesson(2, 1, 2, 1);
        ready();
        fired.clear();
        // Marks are appended, so without this the second round would compare six entries with
        // three.
        marks_at_first_pass.clear();
        EXPECT_TRUE(fire_passes(consecutive, recorder()));
        // One mark is expected for each of the three lesson() records. In consecutive mode even
        // the records of 3 and 2 lessons are marked as taken.
        EXPECT_EQ(marks_at_first_pass, std::vector<bool>(3, consecutive));
        EXPECT_EQ(ws().class_use(1, 1), consecutive ? 4 : 0);
        // TearDown sees only the last school and snapshot, so each round has to be checked before
        // the next one replaces them.
        expect_rules_hold();
    }
}

// In consecutive mode every record is taken before the passes: they add nothing to the doubles.
TEST_F(RunCore, ConsecutiveModeLeavesThePlacementPassesNothingToTake) {
    seed_random(4);
    SchoolBuilder b(4, 6);
    b.classes(1).teachers(2).subjects({"语文", "数学"}).lesson(1, 1, 6, 1).lesson(1, 2, 3, 2);
    ready();
    // Only the four-day placement passes get through. The repair is withheld because it fills free
    // cells with missing lessons itself, which would hide whether the placement passes added any.
    const PassLookup placement_only = [](const QString& name) -> std::function<void()> {
        PassFn fn = name.startsWith(QLatin1String("cb_week4")) ? pass_by_name(name) : nullptr;
        if (fn) return fn;
        return {};
    };
    EXPECT_TRUE(fire_passes(true, placement_only));
    EXPECT_EQ(ws().class_use(1, 1), 4);
    EXPECT_EQ(ws().class_use(1, 2), 0);
}

// Whole runs through the registered passes on roomy schools: everything is placed.
TEST_F(RunCore, WholeRunOnRoomySchoolsPlacesEveryLesson) {
    struct Case {
        int days;
        std::vector<int> lessons;  // per subject, for each class
    };
    // Each class needs 1+2+3+4+5 = 15 of 32 cells in the first case and 7+8+9+10 = 34 of 40 in the
    // second.
    const Case cases[] = {{4, {1, 2, 3, 4, 5}}, {5, {7, 8, 9, 10}}};
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(c.days);
            seed_random(seed);
            SchoolBuilder b(c.days, 8);
            const int classes = 3, subjects = static_cast<int>(c.lessons.size());
            // Each class and subject pair gets its own teacher, so classes never compete for one.
            // With five subjects, class 2 starts at teacher (2 - 1) * 5 + 1 = 6.
            b.classes(classes).teachers(classes * subjects).subjects({"语文", "数学", "英语", "物理", "化学"});
            for (int cls = 1; cls <= classes; ++cls)
                for (int s = 1; s <= subjects; ++s) b.lesson(cls, s, c.lessons[s - 1], (cls - 1) * subjects + s);
            ready();
            EXPECT_TRUE(fire_passes(false));
            EXPECT_TRUE(unplaced_lessons().empty());
            expect_rules_hold();
        }
    }
}

TEST_F(RunCore, UnplacedListNamesEveryClassAndSubjectOffThePlanInOrder) {
    SchoolBuilder b(5, 8);
    b.classes(2).subjects({"语文", "数学", "英语"});
    // (class, subject, planned, placed)
    const int rows[][4] = {
        {1, 1, 3, 3},  // complete: no item
        {1, 2, 2, 0},  // two missing
        {1, 3, 0, 0},  // nothing planned, nothing placed: no item
        {2, 1, 1, 2},  // one too many: a negative count
        {2, 3, 4, 1},
    };
    // The counts are written directly, with no cells behind them. ready() is not called, so
    // TearDown skips the hard-rule check.
    for (const auto& r : rows) {
        ws().class_subject(r[0], r[1]) = r[2];
        ws().class_use(r[0], r[1]) = r[3];
    }
    const std::vector<Unplaced> list = unplaced_lessons();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ((std::vector<int>{list[0].class_no, list[0].subject_no, list[0].missing}), (std::vector<int>{1, 2, 2}));
    // The count is planned minus placed, here 1 - 2 = -1, so a surplus is listed as well as a
    // shortage.
    EXPECT_EQ((std::vector<int>{list[1].class_no, list[1].subject_no, list[1].missing}), (std::vector<int>{2, 1, -1}));
    EXPECT_EQ((std::vector<int>{list[2].class_no, list[2].subject_no, list[2].missing}), (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(unplaced_text(QStringLiteral("初一(1)班"), list[0]), QStringLiteral("初一(1)班       数学         2"));
    EXPECT_EQ(unplaced_text(QStringLiteral("初二(3)班"), list[1]), QStringLiteral("初二(3)班       语文         -1"));
}

TEST_F(RunCore, ShownSubjectIsTheTextWithoutItsMarker) {
    const struct {
        const char* cell;
        const char* shown;
    } cases[] = {
        {"数学1", "数学"},
        {"语文*", "语文"},
        {"物理5", "物理"},
        {"未安排", " "},
        {"不安排", " "},
        {"", " "},
        {" 化学 m", "化学"},
        {"1班会1", "1班会"},  // a name holding its marker character keeps it
        {"体育9", "体育"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_subject(QString::fromUtf8(c.cell)), QString::fromUtf8(c.shown)) << c.cell;
}

TEST_F(RunCore, ShownWeekCoversTheSetsCellsInCellOrder) {
    SchoolBuilder b(5, 8);
    b.classes(2).teachers(1).subjects({"语文", "数学"}).lesson(2, 1, 2, 1).lesson(2, 2, 1, 1);
    b.fixed(2, 2, 3, 1).placed(2, 5, 8, 1).no_lesson(2, 1, 1);
    b.placed(2, 1, 2, 2);
    const QStringList week = shown_week(2);
    ASSERT_EQ(week.size(), 40);
    EXPECT_EQ(week[0], " ");
    EXPECT_EQ(week[1], "数学");
    // Days run one after another with eight periods each, so day 2 period 3 is at index 8 + 3 - 1
    // = 10, and day 5 period 8 is the last, 39.
    EXPECT_EQ(week[(2 - 1) * 8 + 3 - 1], "语文");
    EXPECT_EQ(week[39], "语文");
    // Three of the 40 cells hold lessons; the closed cell counts as blank like the free ones.
    EXPECT_EQ(week.count(" "), 37);
    // Class numbers start at 1, and 0 yields an empty list instead of a week of blanks.
    EXPECT_TRUE(shown_week(0).isEmpty());
}

}  // namespace
}  // namespace orv::test
