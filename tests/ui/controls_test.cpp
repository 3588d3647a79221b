/*
 * Exercises the controls of a window, Qt's translated texts and the file dialogs, both by calls
 * from code and by mouse and key input sent to the Qt widget behind a control. The control tests
 * share a fixture that opens a window; a test adds controls to it, and handlers note what they
 * receive in local variables that the expectations then read. Positions in lists, tabs and trees'
 * siblings differ from Qt's: the controls count from 1 and use 0 for none, while the Qt widgets
 * count from 0. The file dialog tests call functions that block while a dialog is open, so a timer
 * started before the call looks for the dialog and works it from inside its event loop.
 */
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "runtime/ui/controls.h"
#include "runtime/ui/file_dialog.h"
#include "runtime/startup/startup.h"
#include "runtime/ui/window.h"
#include "support/unknown_names.h"

namespace orv {
namespace {

// Adds nothing to Window; it gives the factory in SetUp a type to make.
class Panel : public Window {};

// Googletest makes a new fixture for each test and runs SetUp before the body, so a test starts
// with a newly opened window and may reuse control names such as "ddlb_1" that other tests use.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is opened by name, so its factory has to be registered first.
        register_window(QStringLiteral("w_panel"), [] { return std::make_unique<Panel>(); });
        w = open_window(QStringLiteral("w_panel"));
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use w
        // without checking it for null.
        ASSERT_NE(w, nullptr);
        w->resize(4000, 2800);
    }
    // A plain pointer to what open_window returned; the tests use it and do not delete it.
    Window* w = nullptr;
};

// Firing an event by name reaches the handler of a hidden or disabled button, while a mouse click
// on a disabled one does not. The same handlers serve both routes, and `ran` keeps the order in
// which they ran.
TEST_F(ControlsTest, HiddenAndDisabledButtonsFireByName) {
    std::vector<QString> ran;
    for (const char* name : {"cb_week41", "cb_week42", "cb_11"}) {
        auto* b = w->add<CommandButton>(QString::fromLatin1(name), QString::fromLatin1(name));
        b->set_geometry(100, 100, 325, 108);
        // `name` is captured by value because the loop variable is gone when the handler runs; the
        // pointer it copies is to a string literal, which lasts as long as the program. `ran` can
        // be held by reference, since the handlers are fired only within this test.
        b->on(QStringLiteral("clicked"), [&ran, name] { ran.push_back(QString::fromLatin1(name)); });
    }
    w->control(QStringLiteral("cb_week41"))->set_visible(false);
    w->control(QStringLiteral("cb_week42"))->set_visible(false);
    w->control(QStringLiteral("cb_11"))->set_enabled(false);

    // Fired in another order than the buttons were made (42, 41, 11 against 41, 42, 11), so the
    // recorded order shows that a name reached its own handler and not just the next one.
    EXPECT_TRUE(w->trigger(QStringLiteral("cb_week42"), QStringLiteral("clicked")));
    EXPECT_TRUE(w->trigger(QStringLiteral("cb_week41"), QStringLiteral("clicked")));
    EXPECT_TRUE(w->trigger(QStringLiteral("cb_11"), QStringLiteral("clicked")));
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("cb_week42"), QStringLiteral("cb_week41"), QStringLiteral("cb_11")}));

    // A missing control or event fires nothing.
    {
        // The braces end the guard's life after this one call, so the "doubleclicked" firing that
        // follows is outside it: that is a proper event name which merely has no handler.
        test::ExpectUnknownName unknown({"control cb_none"});
        EXPECT_FALSE(w->trigger(QStringLiteral("cb_none"), QStringLiteral("clicked")));
    }
    EXPECT_FALSE(w->trigger(QStringLiteral("cb_11"), QStringLiteral("doubleclicked")));
    // A misspelt event name is a fault, whether a handler is set under it or it is fired.
    {
        // The name is listed twice because it is used twice, once by on() and once by trigger().
        test::ExpectUnknownName unknown({"event clicekd", "event clicekd"});
        w->control(QStringLiteral("cb_11"))->on(QStringLiteral("clicekd"), [] {});
        EXPECT_FALSE(w->trigger(QStringLiteral("cb_11"), QStringLiteral("clicekd")));
    }

    // The user cannot press the disabled button, but can press an enabled one.
    ran.clear();
    QTest::mouseClick(w->control(QStringLiteral("cb_11"))->widget(), Qt::LeftButton);
    EXPECT_TRUE(ran.empty());
    w->control(QStringLiteral("cb_11"))->set_enabled(true);
    QTest::mouseClick(w->control(QStringLiteral("cb_11"))->widget(), Qt::LeftButton);
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("cb_11")}));
    EXPECT_FALSE(w->control(QStringLiteral("cb_week41"))->widget()->isVisible());
}

// Takes the pointer capture through its whole course: none held, taken, taken over by another
// control, released, and ended by a modal window. Posted events are checked at the end, on the
// same button.
TEST_F(ControlsTest, PointerCaptureAndPointerEvents) {
    auto* a = w->add<CommandButton>(QStringLiteral("cb_a"), QStringLiteral("甲"));
    auto* b = w->add<CommandButton>(QStringLiteral("cb_b"), QStringLiteral("乙"));
    a->set_geometry(100, 100, 325, 108);
    b->set_geometry(600, 100, 325, 108);
    EXPECT_FALSE(releasecapture());  // none held
    EXPECT_TRUE(setcapture(*a));
    EXPECT_TRUE(a->has_capture());
    // The capture holder gets the pointer moves made over another control, relative to itself.
    std::vector<std::pair<int, int>> moves;
    a->on_mouse(QStringLiteral("mousemove"), [&](unsigned long, int x, int y) { moves.emplace_back(x, y); });
    // The move is sent to the top-level window's handle, not to b's widget, so that Qt chooses who
    // receives it. The point therefore has to be mapped from b into that window's coordinates.
    QWindow* handle = w->widget()->window()->windowHandle();
    QTest::mouseMove(handle, b->widget()->mapTo(w->widget()->window(), QPoint(10, 10)));
    // Stops the test here if no move came, since the next line reads moves[0].
    ASSERT_EQ(moves.size(), 1u);
    // a is 325 wide, and b starts 500 to the right of a's left edge. A position over b counted
    // from a is thus beyond 325, while one counted from b itself would be about 10 pixels.
    EXPECT_GT(moves[0].first, 325);
    EXPECT_TRUE(setcapture(*b));  // taken over
    EXPECT_FALSE(a->has_capture());
    EXPECT_TRUE(releasecapture());
    EXPECT_FALSE(b->has_capture());

    // A modal window opening over the holder's window ends the capture, so that it gets the pointer.
    ASSERT_TRUE(setcapture(*a));
    {
        // The dialog lives only within these braces. The events are processed before the checks so
        // that its opening has taken effect, and both the control's own answer and Qt's mouse
        // grabber are looked at, as either could be left behind without the other.
        QDialog modal(w->widget());
        modal.setModal(true);
        modal.show();
        QApplication::processEvents();
        EXPECT_FALSE(a->has_capture());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // A posted event runs after the current one; a pointer event posted carries nothing.
    int clicks = 0;
    a->on(QStringLiteral("clicked"), [&] { ++clicks; });
    a->post(QStringLiteral("clicked"));
    // Still 0, because post() only queues the event; processEvents() below delivers it.
    EXPECT_EQ(clicks, 0);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    // Lives to the end of the test and covers the on_mouse call after it: "clicked" is an event of
    // the button, as used above, but not one that on_mouse accepts.
    test::ExpectUnknownName unknown({"pointer event clicked"});
    a->on_mouse(QStringLiteral("clicked"), [](unsigned long, int, int) {});
}

TEST_F(ControlsTest, ControlsKeepCreationOrder) {
    w->add<CommandButton>(QStringLiteral("cb_5other"));
    w->add<StaticText>(QStringLiteral("st_1"), QStringLiteral("选择课程表"));
    w->add<DropDownListBox>(QStringLiteral("ddlb_1"));
    std::vector<QString> names;
    for (Control* c : w->controls()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("cb_5other"), QStringLiteral("st_1"), QStringLiteral("ddlb_1")}));
    // "st_1" exists but is a StaticText, so asking for it as another type gives null, just as a
    // missing control would need to be handled by the caller.
    EXPECT_EQ(w->control_as<DropDownListBox>(QStringLiteral("st_1")), nullptr);
    EXPECT_NE(w->control_as<StaticText>(QStringLiteral("st_1")), nullptr);
}

TEST_F(ControlsTest, DropDownListKeepsOrderUnlessSortedAndSelectsWholeNames) {
    auto* plain = w->add<DropDownListBox>(QStringLiteral("ddlb_1"));
    // The longer name goes in before its own prefix. A list that sorted would swap the two, and a
    // search that took prefixes would find "课程表10" at 1 when asked for "课程表1", which is at 2.
    for (const char* n : {"课程表10", "课程表1", "初一"}) plain->add_item(QString::fromUtf8(n));
    EXPECT_EQ(plain->total_items(), 3);
    EXPECT_EQ(plain->item_text(1), QStringLiteral("课程表10"));
    EXPECT_EQ(plain->item_text(3), QStringLiteral("初一"));
    // 0 and 4 lie just outside the positions 1 to 3, and give an empty text.
    EXPECT_EQ(plain->item_text(0), QString());
    EXPECT_EQ(plain->item_text(4), QString());
    // Nothing is chosen until something is selected.
    EXPECT_EQ(plain->selected_index(), 0);
    EXPECT_EQ(plain->text(), QString());

    EXPECT_EQ(plain->select_item(QStringLiteral("课程表1")), 2);
    EXPECT_EQ(plain->text(), QStringLiteral("课程表1"));
    // A name that is not found returns 0 and leaves the earlier choice as it was, whereas
    // selecting position 0, below, clears it.
    EXPECT_EQ(plain->select_item(QStringLiteral("课程表")), 0);  // no prefix match
    EXPECT_EQ(plain->text(), QStringLiteral("课程表1"));
    EXPECT_EQ(plain->select_item(0L), 0);
    EXPECT_EQ(plain->text(), QString());

    // Sorted: the order does not depend on the order of adding.
    auto order_after = [this](std::vector<const char*> adds) {
        // Both calls of the lambda add a list under the same name, so the results are read through
        // the pointer that add() returned and not looked up by name.
        auto* d = w->add<DropDownListBox>(QStringLiteral("ddlb_s"));
        d->set_sorted(true);
        for (const char* n : adds) d->add_item(QString::fromUtf8(n));
        std::vector<QString> out;
        for (long i = 1; i <= d->total_items(); ++i) out.push_back(d->item_text(i));
        // Filling a sorted list selects nothing either.
        EXPECT_EQ(d->text(), QString());
        return out;
    };
    auto a = order_after({"课程表2", "课程表1", "B", "A"});
    auto b = order_after({"A", "课程表1", "B", "课程表2"});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 4u);
    // Pins only the order of the two Chinese names to each other; where "A" and "B" fall among
    // them is left open. The size check before it makes sure that neither name was lost.
    EXPECT_LT(std::find(a.begin(), a.end(), QStringLiteral("课程表1")), std::find(a.begin(), a.end(), QStringLiteral("课程表2")));
}

// Changes made from code (adding, selecting, setting the text, resetting) are silent, and only a
// key press by the user or a firing by name runs the "selectionchanged" handler.
TEST_F(ControlsTest, DropDownListReportsOnlyTheUsersChanges) {
    auto* d = w->add<DropDownListBox>(QStringLiteral("ddlb_1"));
    std::vector<long> changes;
    d->on(QStringLiteral("selectionchanged"), [&](long index) { changes.push_back(index); });
    d->add_item(QStringLiteral("课程表1"));
    d->add_item(QStringLiteral("课程表2"));
    d->select_item(1L);
    d->set_text(QStringLiteral("课程表2"));
    d->reset();
    EXPECT_TRUE(changes.empty());

    // reset() emptied the list, so the items are added again before the key press.
    d->add_item(QStringLiteral("课程表1"));
    d->add_item(QStringLiteral("课程表2"));
    // Starts from position 1, so that the Down key moves to 2, the one change reported.
    d->select_item(1L);
    QTest::keyClick(d->widget(), Qt::Key_Down);
    EXPECT_EQ(changes, (std::vector<long>{2}));
    EXPECT_EQ(d->text(), QStringLiteral("课程表2"));

    // Fired by name, the event carries the selected position.
    EXPECT_TRUE(d->trigger(QStringLiteral("selectionchanged")));
    EXPECT_EQ(changes.back(), 2);

    // Returns how many items are left, here 1 of 2, or -1 for a position that does not exist.
    EXPECT_EQ(d->delete_item(1), 1);
    EXPECT_EQ(d->delete_item(5), -1);
    EXPECT_EQ(d->total_items(), 1);
}

// An editable list takes text that is none of its items and keeps it as given, blanks included.
// Its selected position is then 0; when the text equals an item, as "初一" does, it is that item's
// position.
TEST_F(ControlsTest, EditableDropDownListGivesTheTypedText) {
    auto* d = w->add<DropDownListBox>(QStringLiteral("ddlb_1"));
    d->set_allow_edit(true);
    d->add_item(QStringLiteral("初一"));
    EXPECT_EQ(d->text(), QString());
    d->set_text(QStringLiteral(" 初二 "));
    EXPECT_EQ(d->text(), QStringLiteral(" 初二 "));
    EXPECT_EQ(d->selected_index(), 0);
    d->set_text(QStringLiteral("初一"));
    EXPECT_EQ(d->selected_index(), 1);
}

// "dropdown" runs before the list opens, so that the list shows the items its handler leaves; a
// change of the items there fires no selection event and keeps the item chosen.
TEST_F(ControlsTest, DropDownListOpensWithTheItemsItsDropdownHandlerLeaves) {
    auto* d = w->add<DropDownListBox>(QStringLiteral("ddlb_1"));
    d->add_item(QStringLiteral("课程表1"));
    d->select_item(1L);
    std::vector<long> changes;
    d->on(QStringLiteral("selectionchanged"), [&](long index) { changes.push_back(index); });
    // Stays -1 if the handler does not run at all, so that this can be told from 0, run while the
    // list was closed, and 1, run while it was open.
    int shown_when_run = -1;
    auto* combo = static_cast<QComboBox*>(d->widget());
    d->on(QStringLiteral("dropdown"), [&] {
        shown_when_run = combo->view()->isVisible() ? 1 : 0;
        // The handler replaces the items while "课程表1" is chosen. That name moves from position 1
        // to 2, so it is selected again by name; the position would now mean "课程表0".
        d->reset();
        d->add_item(QStringLiteral("课程表0"));
        d->add_item(QStringLiteral("课程表1"));
        d->select_item(QStringLiteral("课程表1"));
    });
    w->widget()->show();
    // The handler runs inside this call, so the checks below can follow without processing events.
    combo->showPopup();
    EXPECT_EQ(shown_when_run, 0);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->view()->model()->rowCount(), 2);
    combo->hidePopup();
    EXPECT_EQ(d->text(), QStringLiteral("课程表1"));
    EXPECT_TRUE(changes.empty());
}

// Adding and inserting return the position the item got. Inserting at 1 pushes the others down, so
// the first line added is at 2 afterwards, which is what selecting position 2 shows.
TEST_F(ControlsTest, ListBoxAddsDeletesAndCounts) {
    auto* lb = w->add<ListBox>(QStringLiteral("lb_1"));
    EXPECT_EQ(lb->add_item(QStringLiteral("初一(1)班 语文 还有2节")), 1);
    EXPECT_EQ(lb->add_item(QStringLiteral("初一(2)班 数学 还有1节")), 2);
    EXPECT_EQ(lb->insert_item(QStringLiteral("缺少教师数据"), 1), 1);
    EXPECT_EQ(lb->total_items(), 3);
    EXPECT_EQ(lb->item_text(1), QStringLiteral("缺少教师数据"));
    EXPECT_EQ(lb->item_text(3), QStringLiteral("初一(2)班 数学 还有1节"));
    EXPECT_EQ(lb->find_item(QStringLiteral("缺少教师数据")), 1);
    // The match is at 1, and a search begun at 2 does not wrap round to it.
    EXPECT_EQ(lb->find_item(QStringLiteral("缺少教师数据"), 2), 0);

    EXPECT_EQ(lb->text(), QString());
    lb->select_item(2);
    EXPECT_EQ(lb->text(), QStringLiteral("初一(1)班 语文 还有2节"));

    // Returns the number left, 3 - 1 = 2. The two calls after it try 0 and 3, the positions just
    // outside 1 to 2, and get -1.
    EXPECT_EQ(lb->delete_item(1), 2);
    EXPECT_EQ(lb->delete_item(0), -1);
    EXPECT_EQ(lb->delete_item(3), -1);
    EXPECT_EQ(lb->total_items(), 2);
    lb->reset();
    EXPECT_EQ(lb->total_items(), 0);
    EXPECT_EQ(lb->item_text(1), QString());

    auto* sorted = w->add<ListBox>(QStringLiteral("lb_2"));
    sorted->set_sorted(true);
    sorted->add_item(QStringLiteral("b"));
    EXPECT_EQ(sorted->add_item(QStringLiteral("a")), 1);
    // A sorted list puts the item where it belongs and not at the position asked for: "c" comes
    // after "a" and "b", at 3.
    EXPECT_EQ(sorted->insert_item(QStringLiteral("c"), 1), 3);
}

TEST_F(ControlsTest, ListBoxDoubleClickCarriesThePosition) {
    auto* lb = w->add<ListBox>(QStringLiteral("lb_1"));
    lb->set_geometry(0, 0, 1000, 1000);
    lb->add_item(QStringLiteral("甲"));
    lb->add_item(QStringLiteral("乙"));
    long got = -1;
    lb->on(QStringLiteral("doubleclicked"), [&](long i) { got = i; });
    // The item's rectangle is in the coordinates of the list's viewport, so the double click has
    // to be sent to the viewport. Qt's item 1 is the control's position 2.
    auto* list = static_cast<QListWidget*>(lb->widget());
    QRect r = list->visualItemRect(list->item(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(got, 2);
}

TEST_F(ControlsTest, EditMaskSpinsWithinItsRangeAndTakesOnlyDigits) {
    auto* em = w->add<EditMask>(QStringLiteral("em_1"), QStringLiteral("####"));
    // Step 50, lowest 100, highest 500. From 250 one step gives 300; ten more would give 800 and
    // stop at 500; twenty back would give -500 and stop at 100.
    em->set_spin(50, 100, 500);
    em->set_text(QStringLiteral("250"));
    em->spin(1);
    EXPECT_EQ(em->text(), QStringLiteral("300"));
    em->spin(10);
    EXPECT_EQ(em->text(), QStringLiteral("500"));
    em->spin(-20);
    EXPECT_EQ(em->text(), QStringLiteral("100"));

    // A typed value is not tested against the range; spinning brings it back into it.
    em->set_text(QStringLiteral("40"));
    EXPECT_EQ(em->text(), QStringLiteral("40"));
    em->set_text(QStringLiteral("0"));
    EXPECT_EQ(em->text(), QStringLiteral("0"));
    // 0 + 50 is 50, still under the lowest value, so the result is 100.
    em->spin(1);
    EXPECT_EQ(em->text(), QStringLiteral("100"));

    // Text that does not fit the mask is not taken.
    em->set_text(QStringLiteral("12345"));
    // The refused text changes nothing: the 100 left by the last spin is still there.
    EXPECT_EQ(em->text(), QStringLiteral("100"));
    em->set_text(QStringLiteral("abc"));
    EXPECT_EQ(em->text(), QStringLiteral("100"));

    // Typed keys: letters and a fifth digit are refused.
    em->set_text(QString());
    // The letters are dropped and 1, 2, 3 and 4 fill the four places, so the 5 finds no room.
    QTest::keyClicks(em->widget(), QStringLiteral("a1b2c3d45"));
    EXPECT_EQ(em->text(), QStringLiteral("1234"));

    // The spin buttons step the same way.
    em->set_text(QStringLiteral("250"));
    // Goes through Qt's spin box, as a press on its button does, and not through spin(): 250 + 50
    // is 300.
    static_cast<QAbstractSpinBox*>(em->widget())->stepUp();
    EXPECT_EQ(em->text(), QStringLiteral("300"));
}

// Two limits meet here. The range goes up to 100, but the mask has two places and holds at most
// 99, so 98 + 5 ends at 99 and not at 100.
TEST_F(ControlsTest, TwoPlaceMaskCapsTheSpinAtItsLargestNumber) {
    auto* em = w->add<EditMask>(QStringLiteral("em_2"), QStringLiteral("##"));
    em->set_spin(1, 1, 100);
    // Setting the range does not fill in the field: it stays empty until the first spin, which
    // gives 1.
    EXPECT_EQ(em->text(), QString());
    em->spin(1);
    EXPECT_EQ(em->text(), QStringLiteral("1"));
    em->set_text(QStringLiteral("98"));
    em->spin(5);
    EXPECT_EQ(em->text(), QStringLiteral("99"));
}

TEST_F(ControlsTest, EditMaskReportsModifiedAndSkipsWhenFull) {
    w->widget()->show();
    // A widget has the keyboard focus only in the active window, and the checks of has_focus()
    // below rest on that.
    QApplication::setActiveWindow(w->widget());
    auto* em = w->add<EditMask>(QStringLiteral("em_1"), QStringLiteral("####"));
    auto* ok = w->add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral(" 确定"));
    // With this on, the fourth digit fills the mask and moves the focus to the button, with no Tab
    // pressed.
    em->set_auto_skip(true);
    int modified = 0;
    em->on(QStringLiteral("modified"), [&] { ++modified; });
    em->set_focus();
    ASSERT_TRUE(em->has_focus());
    QTest::keyClicks(em->widget(), QStringLiteral("1234"));
    EXPECT_TRUE(ok->has_focus());
    // Four keys were typed but the event came once, so it stands for the finished entry and not
    // for a single key.
    EXPECT_EQ(modified, 1);
}

// The buttons are added to the window itself, and only their geometry ties them to a box. "gb_1"
// spans 50 to 650 across and 50 to 450 down, which holds "rb_all" and "rb_range"; "rb_p" lies in
// "gb_2", which starts at 700, and "rb_x" lies in neither box.
TEST_F(ControlsTest, RadioButtonsGroupByTheirGroupBox) {
    w->add<GroupBox>(QStringLiteral("gb_1"), QStringLiteral("打印范围"))->set_geometry(50, 50, 600, 400);
    w->add<GroupBox>(QStringLiteral("gb_2"), QStringLiteral("方向"))->set_geometry(700, 50, 600, 400);
    auto* all = w->add<RadioButton>(QStringLiteral("rb_all"), QStringLiteral("全部(&A)"));
    all->set_geometry(114, 120, 302, 76);
    auto* range = w->add<RadioButton>(QStringLiteral("rb_range"), QStringLiteral("页码范围(&G)"));
    range->set_geometry(110, 288, 411, 76);
    auto* portrait = w->add<RadioButton>(QStringLiteral("rb_p"), QStringLiteral("纵向"));
    portrait->set_geometry(750, 120, 300, 76);
    auto* outside = w->add<RadioButton>(QStringLiteral("rb_x"), QStringLiteral("外"));
    outside->set_geometry(2000, 2000, 300, 76);

    // Three buttons can be checked at once because they belong to three groups: the two boxes and
    // the space outside them. The click on `range` then unchecks `all` alone.
    all->set_checked(true);
    portrait->set_checked(true);
    outside->set_checked(true);
    int clicks = 0;
    range->on(QStringLiteral("clicked"), [&] { ++clicks; });
    QTest::mouseClick(range->widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(range->checked());
    EXPECT_FALSE(all->checked());
    EXPECT_TRUE(portrait->checked());
    EXPECT_TRUE(outside->checked());

    // Checking from code clears the rest of the group just as a click does.
    all->set_checked(true);
    EXPECT_FALSE(range->checked());

    // A second click leaves it checked.
    QTest::mouseClick(all->widget(), Qt::LeftButton);
    EXPECT_TRUE(all->checked());
}

TEST_F(ControlsTest, CheckBox) {
    auto* cbx = w->add<CheckBox>(QStringLiteral("cbx_1"), QStringLiteral("连堂模式"));
    EXPECT_FALSE(cbx->checked());
    cbx->set_checked(true);
    EXPECT_TRUE(cbx->checked());
    EXPECT_EQ(cbx->text(), QStringLiteral("连堂模式"));
}

// A page is a name space of its own: both pages have a "cb_3", each page finds its own, and the
// window finds neither. A page can be fetched by name or by position, and position 2 is
// "tabpage_5", as the number in a name has no bearing on it.
TEST_F(ControlsTest, TabPagesHoldTheirOwnControls) {
    auto* tab = w->add<Tab>(QStringLiteral("tab_1"));
    tab->set_geometry(0, 0, 4000, 2600);
    TabPage* p1 = tab->add_page(QStringLiteral("tabpage_1"), QStringLiteral("特殊安排"));
    TabPage* p5 = tab->add_page(QStringLiteral("tabpage_5"), QStringLiteral("预先安排"));
    auto* b1 = p1->add<CommandButton>(QStringLiteral("cb_3"), QStringLiteral("一"));
    auto* b5 = p5->add<CommandButton>(QStringLiteral("cb_3"), QStringLiteral("五"));
    EXPECT_EQ(p1->control(QStringLiteral("cb_3")), b1);
    EXPECT_EQ(p5->control(QStringLiteral("cb_3")), b5);
    EXPECT_EQ(w->control(QStringLiteral("cb_3")), nullptr);
    EXPECT_EQ(tab->page(QStringLiteral("tabpage_5")), p5);
    EXPECT_EQ(tab->page(2L), p5);
    EXPECT_EQ(tab->page(3L), nullptr);

    std::vector<long> shown;
    tab->on(QStringLiteral("selectionchanged"), [&](long i) { shown.push_back(i); });
    p1->set_visible(false);
    EXPECT_EQ(tab->select_tab(2), 2);
    EXPECT_EQ(tab->selected_tab(), 2);
    // No seventh page exists, so the call returns 0, where a successful one returns the page's
    // position.
    EXPECT_EQ(tab->select_tab(7), 0);
    EXPECT_TRUE(shown.empty() || shown == std::vector<long>{2});  // hiding page 1 may move the user to page 2
    auto* tabs = static_cast<QTabWidget*>(tab->widget());
    // Qt's tab 0 is the control's page 1.
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_FALSE(p1->visible());
    // The hidden page's controls exist and fire by name.
    bool ran = false;
    b1->on(QStringLiteral("clicked"), [&] { ran = true; });
    EXPECT_TRUE(p1->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked")));
    EXPECT_TRUE(ran);
}

// Items are known by the handles that inserting returns, and handle 0 as a parent means the top of
// the tree. The tree built here is root, then `newer` and `older` under it, with g1 and g2 under
// `newer`.
TEST_F(ControlsTest, TreeViewItemsLevelsAndParents) {
    auto* tv = w->add<TreeView>(QStringLiteral("tv_1"));
    tv->set_geometry(0, 128, 640, 2176);
    long root = tv->insert_item_first(0, QStringLiteral("全部课程表"), 1, 1);
    long older = tv->insert_item_first(root, QStringLiteral("课程表1"), 2, 2);
    long newer = tv->insert_item_first(root, QStringLiteral("课程表2"), 2, 2);
    long g1 = tv->insert_item_last(newer, QStringLiteral("初一"), 3, 3);
    long g2 = tv->insert_item_last(newer, QStringLiteral("初二"), 3, 3);
    // No item has the handle 999, so nothing is inserted and -1 comes back; the total of 5 below
    // confirms it.
    EXPECT_EQ(tv->insert_item_last(999, QStringLiteral("x"), 1, 1), -1);

    // Both were inserted first under the root, so the later one stands in front. The two added
    // with insert_item_last keep their order.
    EXPECT_EQ(tv->children(root), (std::vector<long>{newer, older}));
    EXPECT_EQ(tv->children(newer), (std::vector<long>{g1, g2}));
    EXPECT_EQ(tv->children(0), (std::vector<long>{root}));
    auto item = tv->item(g2);
    ASSERT_TRUE(item.has_value());
    // Levels count from 1 at the top: root is 1, `newer` 2 and g2 3.
    EXPECT_EQ(item->level, 3);
    EXPECT_EQ(item->label, QStringLiteral("初二"));
    EXPECT_EQ(item->picture, 3);
    EXPECT_EQ(item->parent, newer);
    EXPECT_EQ(tv->parent_of(newer), root);
    // 0 says that the item is at the top; an unknown handle gives -1 instead, so the two can be
    // told apart.
    EXPECT_EQ(tv->parent_of(root), 0);
    EXPECT_EQ(tv->parent_of(12345), -1);
    EXPECT_FALSE(tv->item(12345).has_value());
    EXPECT_EQ(tv->total_items(), 5);

    // Deleting an item takes its children along: `newer`, g1 and g2 go, and 5 - 3 = 2 remain.
    // Their handles are unknown from then on, so deleting `newer` again gives -1.
    EXPECT_EQ(tv->delete_item(newer), 1);
    EXPECT_EQ(tv->total_items(), 2);
    EXPECT_FALSE(tv->item(g1).has_value());
    EXPECT_EQ(tv->delete_item(newer), -1);
    // Handle 0 stands for the whole tree, so this empties it.
    EXPECT_EQ(tv->delete_item(0), 1);
    EXPECT_EQ(tv->total_items(), 0);
}

TEST_F(ControlsTest, TreeViewDoubleClickCarriesTheHandleOrZero) {
    auto* tv = w->add<TreeView>(QStringLiteral("tv_1"));
    tv->set_geometry(0, 0, 2000, 2000);
    long root = tv->insert_item_first(0, QStringLiteral("全部课程表"), 1, 1);
    long set = tv->insert_item_first(root, QStringLiteral("课程表1"), 2, 2);
    // The child has no place on the screen while its parent is closed, and the click below needs
    // its rectangle.
    tv->expand(root);
    std::vector<long> got;
    tv->on(QStringLiteral("doubleclicked"), [&](long h) { got.push_back(h); });
    auto* tree = static_cast<QTreeWidget*>(tv->widget());
    QTreeWidgetItem* set_item = tree->topLevelItem(0)->child(0);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(set_item).center());
    // Five pixels above the bottom edge, well below the two rows, so the click hits no item and
    // the handler gets 0.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 5));
    EXPECT_EQ(got, (std::vector<long>{set, 0}));
}

TEST_F(ControlsTest, ListViewItemsAndClicks) {
    auto* lv = w->add<ListView>(QStringLiteral("lv_1"));
    lv->set_geometry(0, 0, 2000, 2000);
    lv->set_view(ListViewMode::List);
    EXPECT_EQ(lv->add_item(QStringLiteral("课程表1"), 1), 1);
    EXPECT_EQ(lv->add_item(QStringLiteral("课程表2"), 1), 2);
    EXPECT_EQ(lv->add_item(QStringLiteral("退出系统"), 7), 3);
    EXPECT_EQ(lv->total_items(), 3);
    EXPECT_EQ(lv->item_label(3), QStringLiteral("退出系统"));
    EXPECT_EQ(lv->item_picture(3), 7);
    EXPECT_EQ(lv->item_picture(4), 0);

    std::vector<long> dbl;
    lv->on(QStringLiteral("doubleclicked"), [&](long i) { dbl.push_back(i); });
    auto* list = static_cast<QListWidget*>(lv->widget());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // Hits the empty space under the three items, which is reported as position 0.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
    EXPECT_EQ(dbl, (std::vector<long>{2, 0}));

    // The 1 here means done, as two items are left; ListBox and DropDownListBox return the number
    // left instead. The items behind the deleted one move up, so "课程表2" is now at 1.
    EXPECT_EQ(lv->delete_item(1), 1);
    EXPECT_EQ(lv->item_label(1), QStringLiteral("课程表2"));
    EXPECT_EQ(lv->delete_item(9), -1);
    lv->delete_items();
    EXPECT_EQ(lv->total_items(), 0);
}

// Labels with Latin letters and labels of Chinese alone give rows of one height that do not overlap,
// in the views that lay items out in rows.
TEST_F(ControlsTest, ListViewRowsAreOneHeightWhateverTheLabelsLetters) {
    auto* lv = w->add<ListView>(QStringLiteral("lv_rows"));
    lv->set_geometry(0, 0, 2000, 2000);
    for (const QString& label : {QStringLiteral("甲, \"O'x\""), QStringLiteral("乙"), QStringLiteral("2026春季"),
                                 QStringLiteral("课程表")})
        lv->add_item(label, 1);
    auto* list = static_cast<QListWidget*>(lv->widget());
    for (ListViewMode mode : {ListViewMode::List, ListViewMode::SmallIcon}) {
        lv->set_view(mode);
        // Lays the items out now in the mode just set, so that the rectangles read below belong to
        // it.
        list->doItemsLayout();
        QRect before;
        for (int i = 0; i < list->count(); ++i) {
            const QRect r = list->visualItemRect(list->item(i));
            SCOPED_TRACE(list->item(i)->text().toStdString());
            EXPECT_EQ(r.height(), list->visualItemRect(list->item(0)).height());
            // Compares only neighbours in the same column, as an item that starts a new one has
            // another left edge. QRect's bottom() is top + height - 1: a row at 0 of height 20
            // ends at 19, and the next one at 20 touches it without overlapping.
            if (i > 0 && r.left() == before.left()) EXPECT_GE(r.top(), before.bottom());
            before = r;
        }
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A drop-down takes one line whatever height it is given; the given height is its list's.
TEST_F(ControlsTest, DropDownListIsOneLineHighAndItsGivenHeightIsTheLists) {
    auto* tall = w->add<DropDownListBox>(QStringLiteral("ddlb_tall"));
    tall->set_geometry(366, 32, 622, 352);
    for (int i = 1; i <= 30; ++i) tall->add_item(QStringLiteral("课程表%1").arg(i));
    auto* combo = static_cast<QComboBox*>(tall->widget());
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
    EXPECT_EQ(tall->height(), 352);  // the layout value stays what was given
    // The given height goes into how many items the opened list shows, here at least three of the
    // thirty.
    EXPECT_GE(combo->maxVisibleItems(), 3);
    // A larger font makes the line taller, not the list shorter than a line.
    tall->set_font(QStringLiteral("宋体"), 16);
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
}

// The list's line is as high as Qt makes a list of that font, whatever fonts it had before, and its
// pop-up, made only when it is first opened, shows the list's font.
TEST_F(ControlsTest, DropDownListLineAndPopupFollowTheLatestFont) {
    // One round of the test: the font size to end with, and whether the list can be typed in,
    // which also bears on the height Qt asks for.
    struct Case {
        int points;
        bool editable;
    };
    for (const Case c : {Case{9, false}, Case{12, false}, Case{20, false}, Case{10, true}, Case{16, true}}) {
        SCOPED_TRACE(testing::Message() << c.points << " points, editable " << c.editable);
        auto* list = w->add<DropDownListBox>(QStringLiteral("ddlb_font"));
        list->set_allow_edit(c.editable);
        list->set_geometry(366, 32, 622, 352);
        list->add_item(QStringLiteral("星期一"));
        list->set_font(QStringLiteral("宋体"), 30);  // a height worked out for this font must not stay
        list->set_font(QStringLiteral("宋体"), c.points);
        auto* combo = static_cast<QComboBox*>(list->widget());

        // The yardstick: a new box with the same item, the same font and the same editable setting
        // that has had no other size, so a height kept from the 30-point font would show as a
        // difference.
        QComboBox fresh;
        fresh.setEditable(c.editable);
        fresh.addItem(QStringLiteral("星期一"));
        fresh.setFont(combo->font());
        EXPECT_EQ(combo->height(), fresh.sizeHint().height());

        // The pop-up is opened before its font is read, as it is made only then.
        combo->showPopup();
        EXPECT_EQ(combo->view()->font(), combo->font());
        EXPECT_EQ(combo->view()->font().pointSize(), c.points);
        combo->hidePopup();
        // A font change after the pop-up is made reaches it too.
        list->set_font(QStringLiteral("宋体"), c.points + 2);
        EXPECT_EQ(combo->view()->font().pointSize(), c.points + 2);
        EXPECT_EQ(combo->height(), combo->sizeHint().height());
        // Removes the list at the end of the round, so that the next one starts with a new control
        // under the same name and a pop-up not yet made.
        ASSERT_TRUE(w->destroy_control(list));
    }
}

// Qt's own texts (the edit fields' context menus, the standard dialogs) come in Chinese.
TEST(Translations, QtsOwnTextsAreChinese) {
    ASSERT_TRUE(install_chinese_translations());
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("复制(&C)"));
    // translate() returns the source text when it finds no translation, so any other result shows
    // that one was found, without fixing its wording.
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Select All"));
}

// The file dialogs are Qt's own, in Chinese: the export's under its own title, the import's
// under the title Qt gives a dialog that opens a file.
TEST(Translations, FileDialogsAreTitledInChinese) {
    ASSERT_TRUE(install_chinese_translations());
    // Both texts stay empty if the dialog or its Cancel button is not found, and the comparisons
    // below then fail.
    struct Seen {
        QString title, cancel;
    };
    // Shows a dialog through `ask` and notes what it showed (with ORVANE_SNAPSHOT_DIR set, saving a
    // picture of it there to look at), then cancels it.
    auto shown = [](const std::function<int()>& ask) {
        Seen seen;
        // ask() does not return while the dialog is open, but the dialog's event loop goes on
        // firing timers, so this one can inspect the dialog and close it. It is local, so its
        // connection, which holds references to local variables, ends with it.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Nothing to do until a QFileDialog is the active modal window; the next tick looks
            // again.
            if (!dialog) return;
            seen.title = dialog->windowTitle();
            // The accept mode is 0 for opening and 1 for saving, which gives the two pictures
            // different names.
            if (const QString shots = qEnvironmentVariable("ORVANE_SNAPSHOT_DIR"); !shots.isEmpty())
                dialog->grab().save(shots + QStringLiteral("/file_dialog_%1.png").arg(dialog->acceptMode()));
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) seen.cancel = cancel->text();
            dialog->reject();
        });
        // Has to be started before ask(), which blocks until the timer has cancelled the dialog.
        poll.start(20);
        EXPECT_EQ(ask(), 0);  // cancelled
        return seen;
    };
    QString path, name;
    const Seen save = shown([&] {
        return getfilesavename(QStringLiteral("请选择导出文件"), path, name, QStringLiteral("txt"),
                               QStringLiteral("文本文件(*.txt),*.txt"));
    });
    EXPECT_EQ(save.title, QStringLiteral("请选择导出文件"));
    EXPECT_EQ(save.cancel, QStringLiteral("取消"));
    // An empty title is passed, so the one seen is Qt's own.
    const Seen open = shown([&] {
        return getfileopenname(QString(), path, name, QStringLiteral("txt"), QStringLiteral("文本文件 (*.TXT),*.txt,"));
    });
    EXPECT_EQ(open.title, QStringLiteral("打开"));
    EXPECT_EQ(open.cancel, QStringLiteral("取消"));
}

// A saved file's name ends in the extension of the dialog's filter: a name typed with another one,
// or none, gets it added, with nothing of what was typed dropped.
TEST(FileDialogs, SavedNamesTakeTheExtensionOfTheFilter) {
    const std::vector<FileFilter> book = parse_filters(QStringLiteral("Excel文件(*.xlsx),*.xlsx"));
    const std::vector<FileFilter> text = parse_filters(QStringLiteral("文本文件(*.txt),*.txt"));
    struct Case {
        const char* typed;
        // A reference, so the last case can bind to the temporary that parse_filters returns.
        // Brace-initialising the array keeps that temporary alive as long as the array itself.
        const std::vector<FileFilter>& filters;
        const char* saved;
    };
    // Besides a missing or different extension, the cases cover one in capitals, which counts as
    // present; a dot inside a name ("高一.3班"), which is no extension to replace; a dot in the
    // folder's name, which does not count; and the filter "*", which adds nothing.
    const Case cases[] = {
        {"/d/计划", book, "/d/计划.xlsx"},
        {"/d/计划.txt", book, "/d/计划.txt.xlsx"},
        {"/d/计划.XLSX", book, "/d/计划.XLSX"},
        {"/d/高一.3班", book, "/d/高一.3班.xlsx"},
        {"/d.xlsx/计划", book, "/d.xlsx/计划.xlsx"},
        {"/d/计划.xls", text, "/d/计划.xls.txt"},
        {"/d/计划.txt", text, "/d/计划.txt"},
        {"/d/计划", parse_filters(QStringLiteral("所有文件(*),*")), "/d/计划"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(path_with_extension(QString::fromUtf8(c.typed), c.filters), QString::fromUtf8(c.saved)) << c.typed;
}

// Qt's save dialog settles the name before it accepts, so the question whether to replace a file
// names the file that will be written.
TEST(FileDialogs, TheSaveDialogAsksAboutTheFileItWillWrite) {
    QTemporaryDir dir;
    // The file on disk bears the full name, while the name entered below is only "计划.txt". The
    // question about replacing can thus come up only if the extension was added before the dialog
    // looked for the file.
    QFile existing(dir.filePath(QStringLiteral("计划.txt.xlsx")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString asked;
    QTimer poll;
    int ticks = 0;
    // Works the dialogs over several ticks: the first that finds the file dialog enters the name
    // and queues the accept, and a later one finds the question and answers it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // 250 ticks of 20 ms make the five seconds. Later ticks go on closing whatever is in
        // front, so a question box goes first and the file dialog under it next, and the blocked
        // call can return.
        if (++ticks > 250) {  // five seconds: fail rather than wait for ever
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            return;
        }
        // While the question is open it is the active modal window, in front of the file dialog.
        // Its text is kept for the last check, and once `asked` is filled the branch below enters
        // no name again.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && asked.isEmpty()) {
            // Puts the dialog in the temporary folder, where the existing file is.
            dialog->setDirectory(dir.path());
            // The dialog types a chosen name into its name field only while the field has no focus.
            if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
            dialog->selectFile(QStringLiteral("计划.txt"));
            // Called directly, accept would open the question inside this handler, and the timer
            // that has to answer it would still be busy here. Queued, it runs after the handler
            // has returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);  // after this timer's turn
        }
    });
    poll.start(20);
    QString path, name;
    // 1 means a name was chosen, as against the 0 of a cancelled dialog. Both strings are filled
    // in by the call: `path` with the whole path and `name` with its last part.
    ASSERT_EQ(getfilesavename(QStringLiteral("请选择导出文件"), path, name, QStringLiteral("xlsx"),
                              QStringLiteral("Excel文件(*.xlsx),*.xlsx")),
              1);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("计划.txt.xlsx")));
    EXPECT_EQ(name, QStringLiteral("计划.txt.xlsx"));
    EXPECT_TRUE(asked.contains(QStringLiteral("计划.txt.xlsx"))) << asked.toStdString();
}

}  // namespace
}  // namespace orv
