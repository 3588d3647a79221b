// Working in the pre-arrangement window: the check of a fixed lesson typed into the grid (teacher,
// room, and a cell where the class has no lesson), taking
// one out again, the set picker's switch, the save, step, close and clear buttons, and a
// scheduling run that honours what the window stored.
#include "prearrange/prior_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "core/edition.h"
#include "support/hard_rules.h"

namespace orv::test {
namespace {

const QString kWarn = QStringLiteral("警告");
const QString kHint = QStringLiteral("提示");
const QString kSaveFailed = QStringLiteral("发生错误,造成数据无法储存");
const QString A = QStringLiteral("甲");
const QString B = QStringLiteral("乙");

QString cell(int k) { return QStringLiteral("class_%1").arg(k); }
QString mark(int k) { return QStringLiteral("c_%1").arg(k); }

// Two classes of 5 days x 5 periods sharing 张 for 语文 and the one-class 实验室 for 物理, which is
// closed in cell 7.
SetSeed shared_teacher_set(const QString& name) {
    SetSeed s(name, 5, 5);
    s.subjects({QStringLiteral("语文"), QStringLiteral("物理")})
        .room(QStringLiteral("实验室"), 1)
        .klass(QStringLiteral("一班"))
        .klass(QStringLiteral("二班"))
        .teacher(QStringLiteral("张"))
        .teacher(QStringLiteral("王"))
        .teacher(QStringLiteral("李"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 4, QStringLiteral("张"))
        .lessons(QStringLiteral("一班"), QStringLiteral("物理"), 2, QStringLiteral("王"), QStringLiteral("实验室"))
        .lessons(QStringLiteral("二班"), QStringLiteral("语文"), 4, QStringLiteral("张"))
        .lessons(QStringLiteral("二班"), QStringLiteral("物理"), 2, QStringLiteral("李"), QStringLiteral("实验室"))
        .room_off(QStringLiteral("实验室"), 7);
    return s;
}


class Editing : public PriorTest {
protected:
    // "清空现有数据" asks first, "否" being the default; "否" keeps every lesson.
    static void clear(w_prior_step& w, const char* button, int answer) {
        Script script;
        script.expect_box(kHint, kClearQuestionText, answer);
        press(w, QString::fromLatin1(button));
        script.finish();
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].box.buttons, Buttons::YesNo);
        EXPECT_EQ(script.boxes()[0].box.default_button, 2);
    }
};

TEST_P(Editing, AFixedLessonIsCheckedAgainstTeachersAndRoomsAndKeptAfterAWarning) {
    ASSERT_TRUE(shared_teacher_set(A).no_lesson(QStringLiteral("二班"), 10).write());
    auto* w = open_on(A);
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_3;
    WorkingState& st = w->state();
    struct Case {
        int row, k;
        QString subject;
        QString warning;  // empty: booked without a box
    };
    const std::vector<Case> cases = {
        {1, 1, QStringLiteral("语文"), {}},
        {2, 1, QStringLiteral("语文"), kTeacherConflictText},  // 张 teaches 一班 then
        {1, 2, QStringLiteral("物理"), {}},
        {2, 2, QStringLiteral("物理"), kRoomConflictText},  // the room takes one class
        {1, 7, QStringLiteral("物理"), kRoomConflictText},  // the room is closed then
        {2, 6, QStringLiteral("语文"), {}},                 // day 2, period 1
        {2, 10, QStringLiteral("物理"), kClosedCellText},   // 二班 has no lesson then
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.k);
        Script script;
        if (!c.warning.isEmpty()) script.expect_box(kWarn, c.warning);
        EXPECT_TRUE(type(dw, c.row, cell(c.k), c.subject));
        script.finish();
        EXPECT_EQ(dw.getitemstring(c.row, cell(c.k)), c.subject);  // a warning never refuses
    }
    // Every lesson the grid holds is booked, those warned about included.
    EXPECT_EQ(st.class_use(1, 1), 1);
    EXPECT_EQ(st.class_use(2, 1), 2);
    EXPECT_EQ(st.th_used(1, 1), 2);
    EXPECT_EQ(st.th_used(1, 2), 1);
    EXPECT_TRUE(st.th_using(1, 2, 1));
    EXPECT_EQ(st.classroom_used(1, 1, 2), 2);
    EXPECT_EQ(st.classroom_used(1, 2, 2), 1);
    EXPECT_EQ(st.class_(2, 1, 2), QStringLiteral("语文"));

    // Replacing a lesson gives its cell back: 张 is free in cell 1 once 一班 has 物理 there.
    {
        Script script;
        EXPECT_TRUE(type(dw, 1, cell(1), QStringLiteral("物理")));
        script.finish();
    }
    EXPECT_EQ(st.th_used(1, 1), 1);  // 二班's 语文 only
    EXPECT_EQ(st.class_use(1, 1), 0);

    // A text that names no subject of the list (a subject renamed since) holds its cell unbooked.
    EXPECT_EQ(dw.itemchanged(1, 4, QStringLiteral("美术")), DataWindow::kAccept);
    EXPECT_EQ(st.class_(1, 3, 1), QStringLiteral("美术"));
    EXPECT_EQ(st.class_use(1, 2), 3);  // the three 物理 lessons only

    // A cell past the set's week (25 cells) is taken without a test or a booking.
    EXPECT_EQ(dw.itemchanged(1, 27, QStringLiteral("语文")), DataWindow::kAccept);
    EXPECT_EQ(st.class_use(1, 1), 0);
}

TEST_P(Editing, ClearingTheFixedLessonsAsksFirstAndGivesTheirCellsBack) {
    ASSERT_TRUE(shared_teacher_set(A).write());
    auto* w = open_on(A);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(type(*w->dw_3, 1, cell(1), QStringLiteral("语文")));
    w->dw_3->setitem(2, cell(30), QStringLiteral("语文"));  // past the week: kept
    clear(*w, "cb_21", 2);
    EXPECT_EQ(w->dw_3->getitemstring(1, cell(1)), QStringLiteral("语文"));
    EXPECT_EQ(w->state().th_used(1, 1), 1);
    clear(*w, "cb_21", 1);
    EXPECT_EQ(w->dw_3->getitemstring(1, cell(1)), QString());
    EXPECT_EQ(w->dw_3->getitemstring(2, cell(30)), QStringLiteral("语文"));
    EXPECT_EQ(w->state().th_used(1, 1), 0);
    Script script;
    EXPECT_TRUE(type(*w->dw_3, 2, cell(1), QStringLiteral("语文")));  // no conflict left
    script.finish();
    if constexpr (!kLibraryEdition) {
        w->dw_1->setitem(1, mark(3), QStringLiteral("禁止"));
        clear(*w, "cb_4", 2);
        EXPECT_EQ(w->dw_1->getitemstring(1, mark(3)), QStringLiteral("禁止"));
        clear(*w, "cb_4", 1);
        EXPECT_EQ(w->dw_1->getitemstring(1, mark(3)), QString());
    }
}

// One fixed lesson leaves its cell through the list's blank entry or through Delete and Backspace;
// its teacher is free there again, and the store keeps nothing of it.
TEST_P(Editing, TheBlankEntryAndDeleteTakeOneFixedLessonOut) {
    ASSERT_TRUE(shared_teacher_set(A).write());
    auto* w = open_on(A);
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_3;
    EXPECT_EQ(dw.values(cell(1)).value(0), kNoFixedLesson);
    for (int k : {1, 2, 3}) EXPECT_TRUE(type(dw, 1, cell(k), QStringLiteral("语文")));
    ASSERT_EQ(w->state().class_use(1, 1), 3);

    EXPECT_TRUE(choose_cell(dw, 1, cell(1), kNoFixedLesson));
    EXPECT_EQ(w->state().class_use(1, 1), 2);
    EXPECT_FALSE(w->state().th_using(1, 1, 1));
    EXPECT_EQ(w->state().class_(1, 1, 1), kFree);
    QTableView* view = dw.view();
    for (const auto& [key, k] : {std::pair{Qt::Key_Delete, 2}, std::pair{Qt::Key_Backspace, 3}}) {
        SCOPED_TRACE(k);
        view->setCurrentIndex(view->model()->index(0, dw.column_no(cell(k)) - 1));
        QKeyEvent press_key(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press_key);
        EXPECT_TRUE(dw.getitemstring(1, cell(k)).trimmed().isEmpty());
        EXPECT_FALSE(w->state().th_using(1, 1, k));
    }
    EXPECT_EQ(w->state().class_use(1, 1), 0);

    press(*w, QStringLiteral("cb_5"));
    for (int k : {1, 2, 3})
        EXPECT_EQ(stored(QStringLiteral("class_kecheng_prior"), cell(k), QStringLiteral("class_name"), QStringLiteral("一班")),
                  QStringList({"<null>"}))
            << k;
}

TEST_P(Editing, TheSwitchShowsTheChosenSetAndChecksFollowIt) {
    // 一班 has 语文 fixed in cell 1 in both sets; in 乙 the two classes have different 语文 teachers.
    ASSERT_TRUE(shared_teacher_set(A).fixed(QStringLiteral("一班"), 1, QStringLiteral("语文")).write());
    SetSeed b = second(shared_teacher_set(B).fixed(QStringLiteral("一班"), 1, QStringLiteral("语文")));
    b.teacher(QStringLiteral("赵")).lessons(QStringLiteral("二班"), QStringLiteral("语文"), 4, QStringLiteral("赵"));
    ASSERT_TRUE(b.write());

    auto* w = open_without_set();
    ASSERT_NE(w, nullptr);
    for (const QString& set : {A, B, A}) {
        SCOPED_TRACE(set.toStdString());
        Script script;
        ASSERT_TRUE(choose(*w->ddlb_1, set));
        EXPECT_EQ(current_set().name, set);
        EXPECT_EQ(w->shown_set().name, set);
        EXPECT_EQ(w->ll_teacher_count, set == A ? 3 : 4);
        EXPECT_EQ(w->state().th_used(1, 1), 1);  // 一班's fixed 语文, booked once
        if (set == A) script.expect_box(kWarn, kTeacherConflictText);
        EXPECT_TRUE(type(*w->dw_3, 2, cell(1), QStringLiteral("语文")));
        script.finish();
        EXPECT_EQ(w->state().th_used(4, 1), set == B ? 1 : 0);  // 赵 in 乙
    }
    // The program's switch offers no whole week; the earlier build's does.
    EXPECT_EQ(items(w->list(QStringLiteral("ddlb_8"))).contains(kWholeWeek), kLibraryEdition);
}

TEST_P(Editing, ASetThatIsGoneIsRefusedAndTheWindowStaysAsItWas) {
    ASSERT_TRUE(shared_teacher_set(A).write());
    ASSERT_TRUE(second(shared_teacher_set(B)).write());
    auto* w = open_without_set();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, A));
    ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {B}));
    Script script;
    script.expect_box(kWarn, kSetGoneText);
    ASSERT_TRUE(choose(*w->ddlb_1, B));
    script.finish();
    EXPECT_EQ(w->shown_set().name, A);
    EXPECT_EQ(current_set().name, A);
    EXPECT_EQ(w->ddlb_1->text(), A);
    EXPECT_EQ(w->dw_3->rowcount(), 2);
}

TEST_P(Editing, SaveStoresTheThreeGridsOrKeepsEveryEditWhenItFails) {
    const QString odd = QStringLiteral("初一'上");  // a set name with a quote
    ASSERT_TRUE(shared_teacher_set(odd).write());
    ASSERT_TRUE(second(shared_teacher_set(B)).write());
    auto* w = open_on(odd);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(type(*w->dw_3, 1, cell(3), QStringLiteral("语文")));
    w->dw_1->setitem(2, mark(4), QStringLiteral("禁止"));
    w->dw_2->setitem(1, mark(5), QStringLiteral("禁止"));

    // The room table refuses: nothing of the three grids is stored, the window stays with its edits.
    ASSERT_TRUE(seed_exec(QStringLiteral("DROP TABLE disable_classroom"), {}));
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        press(*w, QStringLiteral("cb_8"));
        script.finish();
    }
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), mark(4), QStringLiteral("th_name"), QStringLiteral("王"),
                     QStringLiteral("biao_name")),
              QStringList({"允许", "允许"}));
    EXPECT_GT(w->dw_1->modifiedcount(), 0);
    // Neither a step nor a close that stores first leaves.
    QStringList storing = {QStringLiteral("cb_6")};
    if constexpr (!kLibraryEdition) storing << QStringLiteral("cb_7");
    for (const QString& b : storing) {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        press(*w, b);
        script.finish();
        ASSERT_EQ(find_window(QStringLiteral("w_prior_step")), w) << b.toStdString();
    }
}

TEST_P(Editing, SaveOfASetNameWithAQuoteTouchesOnlyThatSet) {
    const QString odd = QStringLiteral("初一'上");
    ASSERT_TRUE(shared_teacher_set(odd).write());
    ASSERT_TRUE(second(shared_teacher_set(QStringLiteral("初一"))).write());
    auto* w = open_on(odd);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowcount(), 3);
    w->dw_1->setitem(2, mark(4), QStringLiteral("禁止"));
    w->dw_2->setitem(1, mark(5), QStringLiteral("禁止"));
    EXPECT_TRUE(type(*w->dw_3, 1, cell(3), QStringLiteral("语文")));
    press(*w, QStringLiteral("cb_11"));
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), mark(4), QStringLiteral("biao_name"), odd), QStringList({"允许", "禁止", "允许"}));
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), mark(4), QStringLiteral("biao_name"), QStringLiteral("初一")),
              QStringList({"允许", "允许", "允许"}));
    EXPECT_EQ(stored(QStringLiteral("disable_classroom"), mark(5), QStringLiteral("biao_name"), odd), QStringList({"禁止"}));
    if constexpr (!kLibraryEdition) {
        EXPECT_EQ(stored(QStringLiteral("class_kecheng_prior"), cell(3), QStringLiteral("term_name"), odd),
                  QStringList({"语文", "<null>"}));
    }
}

TEST_P(Editing, StepBackStoresAndOpensTheRoomAssignmentCloseEndsTheSet) {
    ASSERT_TRUE(shared_teacher_set(A).write());
    auto* w = open_on(A);
    ASSERT_NE(w, nullptr);
    w->dw_1->setitem(1, mark(2), QStringLiteral("禁止"));
    press(*w, QStringLiteral("cb_12"));
    EXPECT_EQ(find_window(QStringLiteral("w_prior_step")), nullptr);
    EXPECT_NE(find_window(QStringLiteral("w_class_classroom")), nullptr);
    EXPECT_EQ(current_set().name, A);
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), mark(2), QStringLiteral("th_name"), QStringLiteral("张")), QStringList({"禁止"}));

    // The teacher page's close drops the edits and ends the set.
    w = open_on(A);
    ASSERT_NE(w, nullptr);
    w->dw_1->setitem(1, mark(2), QStringLiteral("允许 "));
    press(*w, QStringLiteral("cb_10"));
    EXPECT_EQ(find_window(QStringLiteral("w_prior_step")), nullptr);
    EXPECT_FALSE(current_set().chosen());
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), mark(2), QStringLiteral("th_name"), QStringLiteral("张")), QStringList({"禁止"}));

    // The fixed-lesson page's close stores first (not in the earlier build).
    w = open_on(A);
    ASSERT_NE(w, nullptr);
    w->dw_1->setitem(1, mark(2), QStringLiteral("允许 "));
    press(*w, QStringLiteral("cb_7"));
    EXPECT_FALSE(current_set().chosen());
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), mark(2), QStringLiteral("th_name"), QStringLiteral("张")),
              QStringList({kLibraryEdition ? "禁止" : "允许 "}));
}

TEST_P(Editing, TheSchedulingWindowAndThisWindowKeepTheirOwnStates) {
    ASSERT_TRUE(small_set(A).write());
    ASSERT_TRUE(second(small_set(B)).only({SeedPart::SetRow, SeedPart::Classes, SeedPart::Teachers, SeedPart::TeacherOfClass,
                                   SeedPart::RoomOfClass}).write());
    auto* sched = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
    ASSERT_NE(sched, nullptr);
    ASSERT_TRUE(choose(*sched->ddlb_1, A));
    const WorkingState& s = sched->state();
    const QString first = s.class_(1, 1, 1);
    const int used = s.th_used(1, 1);

    auto* w = open_without_set();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, B));
    EXPECT_TRUE(type(*w->dw_3, 2, cell(10), QStringLiteral("语文")));
    EXPECT_EQ(w->state().th_used(1, 2), 1);
    // The scheduling window's state is untouched, and this window's is its own.
    EXPECT_EQ(s.class_(1, 1, 1), first);
    EXPECT_EQ(s.th_used(1, 1), used);
    EXPECT_EQ(sched->loaded()->name, A);
    EXPECT_NE(&w->state(), &sched->state());
}

TEST_P(Editing, ARunHonoursTheFixedLessonsAndUnavailableCellsEnteredHere) {
    ASSERT_TRUE(shared_teacher_set(A).write());
    auto* w = open_on(A);
    ASSERT_NE(w, nullptr);
    {
        Script script;
        EXPECT_TRUE(type(*w->dw_3, 1, cell(4), QStringLiteral("物理")));
        EXPECT_TRUE(type(*w->dw_3, 2, cell(9), QStringLiteral("语文")));
        script.finish();
    }
    // 张 is away on day 1; the room is closed in cells 11 to 15.
    for (int k = 1; k <= 5; ++k) w->dw_1->setitem(1, mark(k), QStringLiteral("禁止"));
    for (int k = 11; k <= 15; ++k) w->dw_2->setitem(1, mark(k), QStringLiteral("禁止"));
    press(*w, QStringLiteral("cb_5"));

    auto* sched = load_for_scheduling(A);
    ASSERT_NE(sched, nullptr);
    const FixedSnapshot before = take_snapshot();
    EXPECT_EQ(ws().class_(1, 4, 1), QStringLiteral("物理*"));
    EXPECT_EQ(ws().class_(2, 4, 2), QStringLiteral("语文*"));
    run(*sched, 18);
    EXPECT_TRUE(hard_rules_hold(&before));
    EXPECT_EQ(ws().class_(1, 4, 1), QStringLiteral("物理*"));
    for (int c = 1; c <= 2; ++c)
        for (int p = 1; p <= 5; ++p) {
            const QString t = ws().class_(1, p, c);
            EXPECT_FALSE(t.startsWith(QStringLiteral("语文")) && !t.endsWith(QLatin1Char('*'))) << "张 on day 1, period " << p;
        }
}

ORVANE_DB_BACKENDS(Editing);

}  // namespace
}  // namespace orv::test
