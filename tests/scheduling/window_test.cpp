// The scheduling window: its controls as opened, the set picker, and a load of a complete and of an
// incomplete set as the window shows it.
#include <gtest/gtest.h>

#include "app/current_set.h"
#include "scheduling_window_fixture.h"
#include "support/window_fixture.h"
#include "runtime/ui/window.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/script.h"
#include "support/snapshot.h"

namespace orv::test {
namespace {

class WindowTest : public SchedulingWindowDbTest {};

TEST_P(WindowTest, OpensWithItsControlsAndTheStoredSetsInTheirStoredOrder) {
    for (const char* name : {"乙", "甲 ", "丙"}) {
        ASSERT_TRUE(SetSeed(QString::fromUtf8(name)).only({SeedPart::SetRow}).write());
    }
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("课程表制作"));

    QStringList names;
    for (Control* c : w->controls()) names << c->name();
    EXPECT_EQ(names.size(), 55);
    EXPECT_EQ(names.indexOf(QStringLiteral("dw_2")), names.indexOf(QStringLiteral("ddlb_1")) + 1);
    EXPECT_EQ(names.indexOf(QStringLiteral("dw_1")), names.indexOf(QStringLiteral("lb_1")) + 1);
    EXPECT_EQ(names.first(), QStringLiteral("cb_5other"));
    EXPECT_EQ(names.indexOf(QStringLiteral("cb_3")), 19);
    EXPECT_EQ(names.last(), QStringLiteral("gb_1"));

    // Hidden pass buttons keep their captions; they are enabled.
    const auto* b = w->control_as<CommandButton>(QStringLiteral("cb_week58"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral(" cb_week58"));
    EXPECT_FALSE(b->visible());
    EXPECT_TRUE(b->enabled());
    EXPECT_EQ(w->control(QStringLiteral("cb_last"))->text(), QStringLiteral("一节课调整"));

    EXPECT_FALSE(w->st_1->enabled());
    EXPECT_TRUE(w->ddlb_1->enabled());
    EXPECT_EQ(w->ddlb_1->selected_index(), 0);
    EXPECT_FALSE(w->cbx_1->checked());
    EXPECT_FALSE(w->cb_11->enabled());
    EXPECT_EQ(w->cb_11->text(), QStringLiteral(" 正式排课"));
    EXPECT_TRUE(w->cb_2->enabled());
    EXPECT_TRUE(w->cb_3->enabled());
    EXPECT_FALSE(w->lb_1->visible());
    EXPECT_FALSE(w->gb_1->visible());
    EXPECT_TRUE(w->grid_shown());
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    for (const char* col : {"hanghao", "grade_name", "term_name"}) EXPECT_FALSE(w->dw_1->visible(QString::fromLatin1(col))) << col;
    EXPECT_TRUE(w->dw_2->widget()->isHidden());
    EXPECT_TRUE(w->dw_3->widget()->isHidden());

    // The picker lists the names as stored, in the order the database returns them.
    QStringList stored;
    for (int i = 1; i <= w->ds_biao()->rowcount(); ++i) stored << w->ds_biao()->getitemstring(i, 1);
    ASSERT_EQ(w->ddlb_1->total_items(), 3);
    for (long i = 1; i <= 3; ++i) EXPECT_EQ(w->ddlb_1->item_text(i), stored[i - 1]);
    EXPECT_GT(w->ddlb_1->find_item(QStringLiteral("甲 ")), 0);
    EXPECT_EQ(w->ds_class(), nullptr);
}

// Before a set is chosen the result grid's week cells carry no heading (never their column names);
// the picker is one line high, above the grid, and shows the chosen set's name.
TEST_P(WindowTest, PickerIsOneLineAboveTheGridAndShowsTheChosenSet) {
    ASSERT_TRUE(small_set(kSet).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    for (int k : {1, 2, 35, 100}) EXPECT_EQ(w->dw_1->heading(QStringLiteral("class_%1").arg(k)), QString()) << k;
    w->widget()->show();
    pick(w, kSet);
    const QWidget* picker = w->ddlb_1->widget();
    const QWidget* grid = w->dw_1->widget();
    EXPECT_EQ(picker->height(), picker->sizeHint().height());
    EXPECT_LE(picker->geometry().bottom(), grid->geometry().top());
    EXPECT_EQ(w->ddlb_1->text(), kSet);
    save_png(*w, QStringLiteral("scheduling_window_picked"));
}

TEST_P(WindowTest, PickingACompleteSetLoadsItAndEnablesTheRun) {
    ASSERT_TRUE(small_set(kSet + QLatin1Char(' ')).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, kSet + QLatin1Char(' '));

    EXPECT_EQ(current_set().name, kSet + QLatin1Char(' '));  // stored with the blank, matched as stored
    EXPECT_EQ(w->loaded()->name, kSet + QLatin1Char(' '));
    EXPECT_EQ(ws().ban_shu, 2);
    EXPECT_EQ(ws().total_th_subject, 5);
    EXPECT_EQ(w->lb_1->total_items(), 0);
    EXPECT_FALSE(w->lb_1->visible());
    EXPECT_TRUE(w->grid_shown());
    EXPECT_TRUE(w->cb_11->enabled());
    EXPECT_TRUE(w->cb_2->enabled());
    ASSERT_EQ(w->dw_1->rowcount(), 2);
    EXPECT_EQ(w->dw_1->getitemstring(2, QStringLiteral("class_name")), QStringLiteral("二班"));
    EXPECT_EQ(w->dw_1->heading(QStringLiteral("class_9")), QStringLiteral("2\n星期二"));
    ASSERT_NE(w->ds_class(), nullptr);
    EXPECT_EQ(w->ds_class()->getitemstring(1, QStringLiteral("class_name")), QStringLiteral("一班"));
}

TEST_P(WindowTest, IncompleteSetListsWhatIsMissingAndKeepsRunAndSaveDisabled) {
    ASSERT_TRUE(small_set().write());
    ASSERT_TRUE(small_set(QStringLiteral("缺教师")).without(SeedPart::Teachers).without(SeedPart::LessonCells).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, kSet);
    ASSERT_EQ(w->dw_1->rowcount(), 2);

    pick(w, QStringLiteral("缺教师"));
    EXPECT_EQ(list_items(w->lb_1), (QStringList{missing::kTeachers, missing::kTeacherCells, missing::kLessonCells}));
    EXPECT_TRUE(w->lb_1->visible());
    EXPECT_TRUE(w->gb_1->visible());
    EXPECT_FALSE(w->grid_shown());
    EXPECT_FALSE(w->cb_11->enabled());
    EXPECT_FALSE(w->cb_2->enabled());
    EXPECT_EQ(w->dw_1->rowcount(), 0);  // the rows of the set loaded before are gone

    // A complete set after it: the list empties and hides, its frame stays, the grid and the run return.
    pick(w, kSet);
    EXPECT_EQ(w->lb_1->total_items(), 0);
    EXPECT_FALSE(w->lb_1->visible());
    EXPECT_TRUE(w->gb_1->visible());
    EXPECT_TRUE(w->grid_shown());
    EXPECT_TRUE(w->cb_11->enabled());
    EXPECT_TRUE(w->cb_2->enabled());
    EXPECT_EQ(w->dw_1->rowcount(), 2);
}

int g_fired = 0;
void counting_pass() { ++g_fired; }

TEST_P(WindowTest, HiddenButtonsFireThePassRegisteredUnderTheirName) {
    // A 4-day set with one lesson a week of 语文: the pass for one lesson a week places it.
    SetSeed s(kSet, 4, 6);
    s.subjects({QStringLiteral("语文")}).room(QStringLiteral("实验室")).klass(QStringLiteral("一班")).teacher(QStringLiteral("张"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 1, QStringLiteral("张"));
    ASSERT_TRUE(s.write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, kSet);
    ASSERT_TRUE(w->cb_11->enabled());
    ASSERT_EQ(ws().class_use(1, 1), 0);
    ASSERT_TRUE(w->trigger(QStringLiteral("cb_week41"), QStringLiteral("clicked")));
    EXPECT_EQ(ws().class_use(1, 1), 1);

    // "检验" compares each class's free cells with its lessons still to place: one box under
    // "错误提示" for the class, whose 23 free cells exceed its 0 lessons to place.
    {
        Script script;
        script.expect_box(QStringLiteral("错误提示"), QStringLiteral("未安排的课时数多于未安排的课程数，即某些课程重复安排"));
        ASSERT_TRUE(w->trigger(QStringLiteral("cb_check"), QStringLiteral("clicked")));
    }

    // The lookup is by the button's own name.
    g_fired = 0;
    w->find_pass = [](const QString& name) -> PassFn { return name == QLatin1String("cb_check") ? counting_pass : nullptr; };
    for (Control* c : w->controls())
        if (!c->visible() && c->name().startsWith(QLatin1String("cb_"))) c->trigger(QStringLiteral("clicked"));
    EXPECT_EQ(g_fired, 1);
}

ORVANE_DB_BACKENDS(WindowTest);

}  // namespace
}  // namespace orv::test
