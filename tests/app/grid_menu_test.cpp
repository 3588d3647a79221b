// The grid pop-up menu: item states of the three variants, row navigation through the user events,
// and the column-width dialog with the width it gives to every column.
#include <QTest>
#include "app/dialogs.h"
#include "program/windows.h"
#include "app/grid_menu.h"
#include "core_fixture.h"
#include "support/snapshot.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"
#include "schema/griddefs.h"

namespace orv::test {
namespace {

// The tests drive a DataWindow or the width dialog without a database, playing the user through a
// Script. Expectations are queued on the Script before the action, because a right click runs the
// menu and whatever the chosen item opens before it returns. Results are read back from the grid's
// current row and column widths, or from message.StringParm, which carries the dialog's answer.
// The order of kAll matters: enabled items are collected in this order, so expected lists must
// follow it, and the state test picks items by index.
const QStringList kAll = {QStringLiteral("m_5"), QStringLiteral("m_1"), QStringLiteral("m_2"), QStringLiteral("m_4"),
                          QStringLiteral("m_3")};

class GridMenuTest : public ::testing::Test {
protected:
    // The width dialog is opened by name, so its window has to be registered before a test runs.
    void SetUp() override { register_core_windows(); }

    // A grid of n rows with the menu of the variant attached (no database needed).
    std::unique_ptr<DataWindow> grid(int rows, GridMenuVariant variant) {
        auto dw = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_biaoname")));
        for (int i = 1; i <= rows; ++i) {
            // Row 0 means append, so the new row is number i and the setitem below fills that same
            // row.
            dw->insertrow(0);
            dw->setitem(i, QStringLiteral("biao_name"), QStringLiteral("表%1").arg(i));
        }
        attach_grid_menu(*dw, variant);
        return dw;
    }

    // Right click on `row` and dismiss the pop-up: the names of the enabled items.
    static QStringList enabled_after_click(DataWindow& dw, int row) {
        Script script;
        // An empty item name dismisses the pop-up without choosing, so the click leaves the grid
        // as it was.
        script.expect_popup(QString());
        dw.rbuttondown(row, 1);
        // This marker matches no expected list, so a missing pop-up shows up as a plain mismatch
        // instead of back() being called on an empty list.
        if (script.popups().empty()) return {QStringLiteral("no pop-up")};
        const ShownPopup& p = script.popups().back();
        // m_7 carries the text 操作 and is checked here on every click; it is not in kAll, so it
        // does not appear in the returned list.
        EXPECT_TRUE(p.enabled(QStringLiteral("m_7")));
        const ShownPopup::Item* op = p.find(QStringLiteral("m_7"));
        EXPECT_TRUE(op && op->text == QStringLiteral("操作"));
        QStringList on;
        for (const QString& name : kAll)
            if (p.enabled(name)) on << name;
        return on;
    }
};

TEST_F(GridMenuTest, ItemStatesFollowTheVariantAndTheRowUnderThePointer) {
    using V = GridMenuVariant;
    struct Case {
        V variant;
        int rows, row;
        QStringList enabled;
    };
    const QString first = kAll[0], prior = kAll[1], next = kAll[2], last = kAll[3], width = kAll[4];
    // Row 0 is a click on no row and leaves only the width item. A disables just the jump to where
    // the pointer already is, while B also disables the step past that end. With one row, which is
    // both first and last, A therefore keeps prior and next, and B keeps the width item alone. C
    // never offers navigation.
    const Case cases[] = {
        {V::A, 10, 0, {width}},
        {V::A, 0, 0, {width}},
        {V::A, 10, 1, {prior, next, last, width}},
        {V::B, 10, 1, {next, last, width}},
        {V::A, 10, 10, {first, prior, next, width}},
        {V::B, 10, 10, {first, prior, width}},
        {V::A, 10, 5, kAll},
        {V::B, 10, 5, kAll},
        {V::A, 1, 1, {prior, next, width}},
        {V::B, 1, 1, {width}},
        {V::C, 10, 5, {width}},
        {V::C, 10, 1, {width}},
        {V::C, 0, 0, {width}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << static_cast<int>(c.variant) << ", " << c.rows << " rows, row " << c.row);
        auto dw = grid(c.rows, c.variant);
        EXPECT_EQ(enabled_after_click(*dw, c.row), c.enabled);
    }
}

TEST_F(GridMenuTest, EveryRightClickStartsWithAFreshMenu) {
    auto dw = grid(10, GridMenuVariant::B);
    // Row 1 under B disables first and prior, leaving three items. The click on row 4 must then
    // show all five, so no disabled state may carry over from the earlier pop-up.
    EXPECT_EQ(enabled_after_click(*dw, 1).size(), 3);
    EXPECT_EQ(enabled_after_click(*dw, 4), kAll);
}

TEST_F(GridMenuTest, ItemsMoveTheCurrentRow) {
    // Variant A is needed here: it leaves m_1 enabled on row 1, where the first choice below
    // clicks, while B would disable it.
    auto dw = grid(37, GridMenuVariant::A);
    dw->scrolltorow(5);
    auto choose = [&](int clicked_row, const QString& item) {
        Script script;
        script.expect_popup(item);
        dw->rbuttondown(clicked_row, 1);
        return dw->getrow();
    };
    EXPECT_EQ(choose(1, QStringLiteral("m_1")), 4);  // acts on the current row, not the clicked one
    EXPECT_EQ(choose(4, QStringLiteral("m_2")), 5);
    // Clicking row 4, in the middle, keeps all items enabled whatever the current row is, so the
    // steps past either end can really be chosen.
    EXPECT_EQ(choose(4, QStringLiteral("m_4")), 37);
    EXPECT_EQ(choose(4, QStringLiteral("m_2")), 37);  // past the end: stays
    EXPECT_EQ(choose(4, QStringLiteral("m_5")), 1);
    EXPECT_EQ(choose(4, QStringLiteral("m_1")), 1);   // before the start: stays
    // Dismissing changes nothing.
    dw->scrolltorow(9);
    EXPECT_EQ(choose(4, QString()), 9);
}

TEST_F(GridMenuTest, EmptyGridAndFixedWeekGridsIgnoreNavigation) {
    auto empty = grid(0, GridMenuVariant::A);
    // The events are triggered directly because the menu disables these items on an empty grid.
    for (const char* event : {"ue_first", "ue_prior", "ue_next", "ue_end"}) empty->triggerevent(QString::fromLatin1(event));
    EXPECT_EQ(empty->getrow(), 0);

    auto week = grid(3, GridMenuVariant::C);
    week->scrolltorow(2);
    EXPECT_EQ(week->triggerevent(QStringLiteral("ue_first")), 0);  // not declared
    EXPECT_EQ(week->getrow(), 2);
    EXPECT_TRUE(week->hasevent(QStringLiteral("ue_setcol")));
}

TEST_F(GridMenuTest, WidthFromTheDialogGoesToEveryColumn) {
    struct Case {
        const char* answer;
        int units;
    };
    // 0 and 40 lie below the dialog's spin range, and the grid must still take them as given.
    for (const Case& c : {Case{"300", 300}, Case{"0", 0}, Case{"40", 40}}) {
        SCOPED_TRACE(c.answer);
        auto dw = grid(3, GridMenuVariant::C);
        Script script;
        script.expect_popup(QStringLiteral("m_3"));
        script.expect_response(QStringLiteral("w_defination"), QString::fromLatin1(c.answer));
        dw->rbuttondown(2, 1);
        // The answer is in units but width() is in pixels, so the expected value goes through the
        // same conversion.
        for (int col = 1; col <= dw->columncount(); ++col) EXPECT_EQ(dw->width(col), units_to_pixels_x(c.units)) << col;
    }
}

TEST_F(GridMenuTest, CloseBoxOfTheWidthDialogChangesNothing) {
    auto dw = grid(3, GridMenuVariant::A);
    // Two different widths, so a common width applied by mistake would show on at least one
    // column.
    dw->setwidth(1, 77);
    dw->setwidth(2, 55);
    // If the grid read this stale answer after a dialog closed without one, both columns would
    // change to the width for 400.
    message.StringParm = QStringLiteral("400");  // left by an earlier window
    Script script;
    script.expect_response(QStringLiteral("w_defination"), [](Window&) {});  // closed by its close box
    dw->triggerevent(QStringLiteral("ue_setcol"));
    EXPECT_EQ(dw->width(1), 77);
    EXPECT_EQ(dw->width(2), 55);
}

TEST_F(GridMenuTest, WidthDialogThatCannotOpenChangesNothing) {
    // A factory that returns null makes opening the dialog fail.
    register_window(QStringLiteral("w_defination"), [] { return std::unique_ptr<Window>(); });
    auto dw = grid(3, GridMenuVariant::A);
    dw->setwidth(1, 77);
    message.StringParm = QStringLiteral("400");  // left by an earlier window
    dw->triggerevent(QStringLiteral("ue_setcol"));
    EXPECT_EQ(dw->width(1), 77);
    // Puts the real dialog back, since the registration is not tied to this test's grid.
    register_core_windows();
}

// ------------------------------------------------------------------ the dialog itself

// Opens the dialog, lets `drive` act on it and returns its answer.
QString run_dialog(Script& script, const std::function<void(w_defination&)>& drive) {
    // The callback holds `drive` by reference, which is sound because the dialog runs and closes
    // inside open_response below. The reference cast throws if another kind of window was opened.
    script.expect_response(QStringLiteral("w_defination"), [&](Window& win) { drive(dynamic_cast<w_defination&>(win)); });
    open_response(QStringLiteral("w_defination"));
    return message.StringParm;
}

TEST_F(GridMenuTest, WidthDialogStartsAt250AndSpinsWithinItsRange) {
    Script script;
    const QString answer = run_dialog(script, [](w_defination& w) {
        EXPECT_EQ(w.title(), QStringLiteral("自定义列宽"));
        EXPECT_EQ(w.em_1->text(), QStringLiteral("250"));
        // One spin step is 50: 250 becomes 300, ten more steps would reach 800 but stop at 500,
        // and twenty down would reach -500 but stop at 100.
        w.em_1->spin(1);
        EXPECT_EQ(w.em_1->text(), QStringLiteral("300"));
        w.em_1->spin(10);
        EXPECT_EQ(w.em_1->text(), QStringLiteral("500"));
        w.em_1->spin(-20);
        EXPECT_EQ(w.em_1->text(), QStringLiteral("100"));
        w.em_1->set_text(QStringLiteral("abc"));  // letters are not taken
        EXPECT_EQ(w.em_1->text(), QStringLiteral("100"));
        w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    });
    EXPECT_EQ(answer, QStringLiteral("100"));
}

TEST_F(GridMenuTest, WidthDialogRefusesAnEmptyEntryAndReturnsWhatWasTyped) {
    Script script;
    const QString answer = run_dialog(script, [&](w_defination& w) {
        w.em_1->set_text(QString());
        // Queued from inside the dialog, just before the click that raises it, which is why the
        // lambda captures the script.
        script.expect_box(QStringLiteral("警告"), QStringLiteral("请输入自定义数据!"));
        w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        EXPECT_TRUE(w.is_open());
        EXPECT_EQ(w.em_1->text(), QString());
        w.em_1->set_text(QStringLiteral("40"));  // not tested against the spin range
        w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        EXPECT_FALSE(w.is_open());
    });
    EXPECT_EQ(answer, QStringLiteral("40"));
    // A second opening starts at 250 again, so the 40 typed before is not remembered.
    Script again;
    EXPECT_EQ(run_dialog(again, [](w_defination& w) { w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked")); }),
              QStringLiteral("250"));
}

// Enter in the entry presses " 确定", and the dialog's texts are whole.
TEST_F(GridMenuTest, WidthDialogTakesEnterAndShowsItsLabelWhole) {
    Script script;
    const QString answer = run_dialog(script, [](w_defination& w) {
        EXPECT_TRUE(w.cb_2->is_default());
        w.widget()->show();
        w.em_1->spin(1);
        QTest::keyClick(w.em_1->widget(), Qt::Key_Return);
        // If Enter did nothing, the button closes the dialog so the test ends with a reported
        // failure.
        if (w.is_open()) {
            ADD_FAILURE() << "Enter left the dialog open";
            w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        }
    });
    // 300 is the start value plus one spin step, so Enter returned the entry's current value.
    EXPECT_EQ(answer, QStringLiteral("300"));
    Script look;
    run_dialog(look, [](w_defination& w) {
        w.widget()->show();
        for (StaticText* t : {w.st_1}) {
            const QWidget* label = t->widget();
            // A label narrower than its size hint would cut off its text.
            EXPECT_GE(label->width(), label->sizeHint().width()) << t->text().toStdString();
            EXPECT_GE(label->height(), label->fontMetrics().height()) << t->text().toStdString();
        }
        save_png(w, QStringLiteral("width_dialog"));
        w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    });
}

}  // namespace
}  // namespace orv::test
