// The grid control: the edit field and item-changed, column properties, current row, events, and
// the table view driven by mouse and keyboard events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

#include "runtime/grid/datawindow.h"
#include "schema/griddefs.h"
#include "support/testdb.h"
#include "support/text_fit.h"
#include "test_columns.h"
#include "support/unknown_names.h"

namespace orv {
namespace {

// Columns are numbered from 1 by the grid, while `columns` counts from 0, so `columns[2]` is
// column 3, "flag". The trailing blank in its off value is part of the value, and the tests
// compare it exactly.
GridDef people() {
    GridDef g = test::people_definition(
        {test::column("name", ColType::Text, 10), test::column("age", ColType::Integer), test::column("flag", ColType::Text, 4)});
    g.columns[2].checkbox = true;
    g.columns[2].on_value = QStringLiteral("禁止");
    g.columns[2].off_value = QStringLiteral("允许 ");
    return g;
}

// One recorded handler call, with row and column as the grid counts them, from 1. The comparison
// lets a whole list of calls be checked with one EXPECT_EQ; mouse handlers carry no text and leave
// `data` empty.
struct Call {
    int row, col;
    QString data;
    bool operator==(const Call& o) const { return row == o.row && col == o.col && data == o.data; }
};

// Each test gets a shown grid of three new rows, "a", "b" and "c", whose handlers write their
// arguments into the lists below and answer with whatever the test has put in `answer` and
// `error_answer`.
class DataWindowTest : public ::testing::Test {
protected:
    // Some tests call this again to get a fresh grid for each case. Only `dw` is replaced then:
    // the recorded calls and the two answers stay as they were, so a looping test has to clear or
    // set them itself.
    void SetUp() override {
        test::ensure_app();
        dw = std::make_unique<DataWindow>(people());
        for (const char* n : {"a", "b", "c"}) {
            // Row 0 as the position appends, so the names end up in the order a, b, c. The
            // returned row number is also stored as the age, giving 1, 2 and 3.
            const int r = dw->insertrow(0);
            dw->setitem(r, "name", n);
            dw->setitem(r, "age", r);
        }
        // The handlers are attached after the rows are filled, so nothing that happens during the
        // filling gets into the records. `answer` is read at the time of the call, which lets a
        // test change its mind between two edits of the same grid.
        dw->itemchanged = [this](int row, int c, const QString& data) {
            changed.push_back({row, c, data});
            return answer;
        };
        dw->itemerror = [this](int row, int c, const QString& data) {
            errors.push_back({row, c, data});
            return error_answer;
        };
        dw->rowfocuschanged = [this](int row) { focus.push_back(row); };
        // The mouse tests take their positions from the laid-out cells, so the widget needs a real
        // size and has to be shown. At this height there is also empty space below the three rows.
        dw->widget()->resize(500, 300);
        dw->widget()->show();
    }

    QAbstractItemModel* model() const { return dw->view()->model(); }
    // Turns the grid's numbers, counted from 1, into a model index counted from 0. The point is in
    // viewport coordinates, so events using it must go to the view's viewport and not to the view.
    QPoint cell_center(int row, int c) const { return dw->view()->visualRect(model()->index(row - 1, c - 1)).center(); }
    void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at) {
        // `at` is relative to `target`, and the global position is worked out from it. The event
        // is sent and not posted, so its handlers have run when this returns.
        QMouseEvent e(type, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // A double-click as the system delivers it: press, release, double-click, release.
    void double_click(QWidget* target, QPoint at) {
        mouse(target, QEvent::MouseButtonPress, Qt::LeftButton, at);
        mouse(target, QEvent::MouseButtonRelease, Qt::LeftButton, at);
        mouse(target, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
        mouse(target, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }
    void key(QWidget* target, int k, const QString& text = QString()) {
        // A line edit inserts the event's text, not its key code, so typing a letter needs both.
        // Keys such as Return or Escape go without text.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();  // the editor commits Return through the event queue
    }

    std::unique_ptr<DataWindow> dw;
    std::vector<Call> changed, errors;
    std::vector<int> focus;
    int answer = DataWindow::kAccept;
    int error_answer = DataWindow::kRejectKeepFocus;
};

TEST_F(DataWindowTest, AcceptingTheEditFiresItemChangedSettingFromCodeDoesNot) {
    // No test code has chosen a row yet: the grid made the first inserted row current by itself.
    ASSERT_EQ(dw->getrow(), 1);
    ASSERT_EQ(dw->setcolumn("name"), 1);
    EXPECT_EQ(dw->gettext(), "a");
    // Writes by name and by number both go straight to the stored value and pass the handler by,
    // whether or not the row is the current one.
    dw->setitem(1, "name", "code");
    dw->setitem(2, 1, "code");
    EXPECT_TRUE(changed.empty());

    ASSERT_EQ(dw->settext("typed"), 1);
    EXPECT_EQ(dw->getitemstring(1, "name"), "code");  // pending until accepted
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_EQ(changed, std::vector<Call>({{1, 1, "typed"}}));
    EXPECT_EQ(dw->getitemstring(1, "name"), "typed");
    EXPECT_EQ(dw->getitemstatus(1, 1), RowStatus::DataModified);

    // Nothing pending: nothing fires.
    EXPECT_EQ(dw->accepttext(), 1);
    // The count is still one because the first accepttext() left no edit pending. It returns 1 all
    // the same, so having nothing to accept counts as success.
    EXPECT_EQ(changed.size(), 1u);

    // An empty edit is the empty text, not null.
    dw->settext("");
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_FALSE(dw->isnull(1, "name"));
    EXPECT_TRUE(dw->getitemstring(1, "name").isEmpty());
}

// Both refusals keep "a" in the cell and differ in the edit field. Keeping the focus leaves "new"
// there and blocks the move, so setrow(2) gives -1 and row 1 stays current; restoring puts "a"
// back, nothing is pending, and the move to row 2 succeeds.
TEST_F(DataWindowTest, ItemChangedCanRefuseAValue) {
    struct Case {
        int answer;
        QString text_after;  // edit field after the refusal
        int move_result;     // moving to another row afterwards
    };
    const Case cases[] = {
        {DataWindow::kRejectKeepFocus, "new", -1},
        {DataWindow::kRejectRestore, "a", 1},
    };
    for (const Case& c : cases) {
        // The second case must not inherit the first one's pending text or current row, so each
        // case starts on a newly built grid.
        SetUp();
        answer = c.answer;
        dw->setcolumn(1);
        dw->settext("new");
        EXPECT_EQ(dw->accepttext(), -1);
        EXPECT_EQ(dw->getitemstring(1, 1), "a") << c.answer;
        EXPECT_EQ(dw->getitemstatus(1, 1), RowStatus::DataModified);  // from the setup only
        EXPECT_EQ(dw->gettext(), c.text_after) << c.answer;
        EXPECT_EQ(dw->setrow(2), c.move_result) << c.answer;
        EXPECT_EQ(dw->getrow(), c.move_result == 1 ? 2 : 1) << c.answer;
        changed.clear();
    }
    // Once the handler takes the value, the move goes through.
    answer = DataWindow::kRejectKeepFocus;
    // The loop's last case ended on row 2, so the test goes back to row 1 before it edits.
    dw->setrow(1);
    dw->setcolumn(1);
    dw->settext("new");
    dw->accepttext();
    // The refused text is still pending. With only the answer changed, setrow(3) stores "new" on
    // its way out, without another settext().
    answer = DataWindow::kAccept;
    EXPECT_EQ(dw->setrow(3), 1);
    EXPECT_EQ(dw->getitemstring(1, 1), "new");
}

TEST_F(DataWindowTest, ValuesThatDoNotFitFireItemError) {
    struct Case {
        const char* column;
        const char* text;
    };
    // Three ways not to fit: text that is no number, a fraction in an integer column, and 11
    // characters in a column of 10.
    const Case cases[] = {{"age", "abc"}, {"age", "1.5"}, {"name", "abcdefghijk"}};
    for (const Case& c : cases) {
        SetUp();
        dw->setcolumn(c.column);
        dw->settext(c.text);
        // Read after settext() on purpose: the pending text must not show in the stored value,
        // either before or after it is refused.
        const QString before = dw->getitemstring(1, c.column);
        EXPECT_EQ(dw->accepttext(), -1) << c.text;
        EXPECT_EQ(errors.size(), 1u) << c.text;
        // The check for fit comes before itemchanged, so that handler never sees a value the
        // column cannot hold.
        EXPECT_TRUE(changed.empty()) << c.text;
        EXPECT_EQ(dw->getitemstring(1, c.column), before);
        EXPECT_EQ(dw->gettext(), c.text);  // kept for the user to mend
        // SetUp() does not empty this list, and the next case again expects exactly one error.
        errors.clear();
    }
    // The last case left its overlong name pending with the focus kept. The answer is switched to
    // restoring before the column changes, and the refused "abc" then gives way to the stored
    // value in the edit field.
    error_answer = DataWindow::kRejectRestore;
    dw->setcolumn("age");
    dw->settext("abc");
    EXPECT_EQ(dw->accepttext(), -1);
    EXPECT_EQ(dw->gettext(), dw->getitemstring(1, dw->getcolumn()));
    // A blank number is null, which fits.
    dw->setcolumn("age");
    // Blank text means null in a number column, unlike in a text column, where an empty edit is
    // stored as the empty text.
    dw->settext(" ");
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_TRUE(dw->isnull(1, "age"));
}

TEST_F(DataWindowTest, ColumnPropertiesByNameAndNumber) {
    QTableView* v = dw->view();
    EXPECT_EQ(dw->setheading("age", "年\n龄"), 1);
    EXPECT_EQ(dw->heading(2), "年\n龄");
    // The view's header counts sections from 0, so section 1 is column 2. The line break in the
    // heading is passed on unchanged.
    EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), "年\n龄");
    EXPECT_EQ(dw->heading("name"), "NAME");

    EXPECT_EQ(dw->setvisible(2, false), 1);
    EXPECT_FALSE(dw->visible("age"));
    EXPECT_TRUE(v->isColumnHidden(1));
    dw->setvisible("age", true);
    EXPECT_FALSE(v->isColumnHidden(1));

    EXPECT_EQ(dw->setwidth("name", 300), 1);
    EXPECT_EQ(dw->width(1), 300);
    EXPECT_EQ(v->columnWidth(0), 300);
    // Zero is a valid width and is not refused: the column stays in the grid but takes no room.
    EXPECT_EQ(dw->setwidth(1, 0), 1);
    EXPECT_EQ(v->columnWidth(0), 0);

    EXPECT_EQ(dw->setprotect("name", Protect::Yes), 1);
    EXPECT_EQ(dw->protect(1), Protect::Yes);
    // Protection reaches the view through the model's item flags. Only the protected column loses
    // the editable flag; its neighbour in the same row keeps it.
    EXPECT_FALSE(model()->flags(model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable);
    dw->setprotect(1, Protect::UnlessNew);
    EXPECT_TRUE(dw->editable(1, 1));  // every row here is new

    EXPECT_EQ(dw->setvalues("name", {"x", "y"}), 1);
    // Position 2 replaces "y". Position 5 lies past the end of the two entries, so "w" is added as
    // the third with no empty entries put between.
    EXPECT_EQ(dw->setvalue(1, 2, "z"), 1);
    EXPECT_EQ(dw->setvalue(1, 5, "w"), 1);
    EXPECT_EQ(dw->values("name"), QStringList({"x", "z", "w"}));

    EXPECT_TRUE(dw->checkbox("flag"));
    EXPECT_EQ(dw->checkon(3), "禁止");
    EXPECT_EQ(dw->checkoff("flag"), "允许 ");
    dw->setitem(1, "flag", "禁止");
    // The stored text decides the box: the on value shows checked, the off value unchecked, and
    // row 2, whose flag is still null, shows the in-between state.
    EXPECT_EQ(model()->data(model()->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model()->data(model()->index(1, 2), Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);  // nothing yet
    dw->setitem(2, "flag", "允许 ");
    EXPECT_EQ(model()->data(model()->index(1, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(dw->setcheckbox(3, false), 1);
    EXPECT_FALSE(dw->checkbox(3));

    // The numbers 0 and 4 lie just outside columns 1 to 3. They get -1 from each setter as well,
    // but only the unknown name is reported, which makes six reports and not eighteen.
    test::ExpectUnknownName unknown(QStringList(6, QStringLiteral("column nosuch")));  // once per setter below
    for (ColRef bad : {ColRef(0), ColRef(4), ColRef("nosuch")}) {
        EXPECT_EQ(dw->setwidth(bad, 10), -1);
        EXPECT_EQ(dw->setvisible(bad, false), -1);
        EXPECT_EQ(dw->setheading(bad, "x"), -1);
        EXPECT_EQ(dw->setprotect(bad, Protect::Yes), -1);
        EXPECT_EQ(dw->setvalues(bad, {}), -1);
        EXPECT_EQ(dw->setcheckbox(bad, true, "1", "0"), -1);
    }
    EXPECT_EQ(dw->columnname(2), "age");
    EXPECT_EQ(dw->column_no("age"), 2);
}

TEST_F(DataWindowTest, DefinitionGivesProtectionHeadingsAndInitialValues) {
    // Built from a definition of the program itself and not from the fixture's columns, so the
    // expected values are those the definition gives. The blank at the start of the heading
    // belongs to it.
    DataWindow exams(griddef(QStringLiteral("dw_kaoshi_data")));
    EXPECT_EQ(exams.protect("kaoshi_date"), Protect::Yes);
    EXPECT_EQ(exams.protect("kaoshi_name"), Protect::No);
    EXPECT_EQ(exams.heading(1), " 考试名称");
    // A new exam is dated with the moment it is added (two exams of one day still follow each
    // other); the grid shows the day.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const int r = exams.insertrow(0);
    EXPECT_GE(exams.getitemdatetime(r, "kaoshi_date"), before);
    EXPECT_LE(exams.getitemdatetime(r, "kaoshi_date"), QDateTime::currentDateTime());
    EXPECT_EQ(exams.view()->model()->index(r - 1, 2).data().toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    // Values filled in from the definition do not count as an edit: the row stays New until
    // something is set in it.
    EXPECT_EQ(exams.getitemstatus(r), RowStatus::New);
}

TEST_F(DataWindowTest, CurrentRowMovesAndReportsFocusChanges) {
    EXPECT_EQ(dw->scrolltorow(3), 1);
    // Scrolling to the row that is already current succeeds but is no change of focus, so only one
    // 3 is recorded.
    EXPECT_EQ(dw->scrolltorow(3), 1);
    EXPECT_EQ(focus, std::vector<int>({3}));
    // Stepping past the last row, or scrolling to row 99, returns 1 and leaves the grid on row 3.
    // setrow() is stricter and gives -1 for rows 0 and 4.
    EXPECT_EQ(dw->scrollnextrow(), 1);
    EXPECT_EQ(dw->getrow(), 3);
    EXPECT_EQ(dw->scrolltorow(99), 1);
    EXPECT_EQ(dw->getrow(), 3);
    dw->scrolltorow(1);
    dw->scrollpriorrow();
    EXPECT_EQ(dw->getrow(), 1);
    dw->scrollnextrow();
    EXPECT_EQ(dw->getrow(), 2);
    EXPECT_EQ(dw->view()->currentIndex().row(), 1);
    EXPECT_EQ(dw->setrow(0), -1);
    EXPECT_EQ(dw->setrow(4), -1);

    // The current row stays with its data when rows come and go around it.
    dw->insertrow(1);
    // The new row goes in before "a", which pushes "b" from row 2 to row 3, and the current row
    // follows it. Deleting row 1 brings both back to 2, and deleting the row after it changes
    // nothing. Once "b" itself is deleted, only "a" is left and row 1 becomes current.
    EXPECT_EQ(dw->getrow(), 3);
    EXPECT_EQ(dw->getitemstring(dw->getrow(), "name"), "b");
    dw->deleterow(1);
    EXPECT_EQ(dw->getitemstring(dw->getrow(), "name"), "b");
    dw->deleterow(3);
    dw->deleterow(2);
    EXPECT_EQ(dw->getrow(), 1);
    dw->reset();
    // Row 0 means that there is no current row. Without one there is nothing to scroll to or to
    // edit, so both calls below fail with -1.
    EXPECT_EQ(dw->getrow(), 0);
    EXPECT_EQ(dw->scrolltorow(1), -1);
    EXPECT_EQ(dw->settext("x"), -1);
}

TEST_F(DataWindowTest, UserEventsByName) {
    std::vector<QString> ran;
    dw->defineevent("ue_first", [&] { ran.push_back("ue_first"); dw->scrolltorow(1); });
    dw->defineevent("ue_end", [&] { ran.push_back("ue_end"); dw->scrolltorow(dw->rowcount()); });
    EXPECT_TRUE(dw->hasevent("ue_end"));
    EXPECT_FALSE(dw->hasevent("ue_setcol"));
    EXPECT_EQ(dw->triggerevent("ue_end"), 1);
    EXPECT_EQ(dw->getrow(), 3);
    // An event without a handler is no error: triggering it runs nothing and gives 0, where a
    // handler that ran gives 1.
    EXPECT_EQ(dw->triggerevent("ue_setcol"), 0);
    EXPECT_EQ(dw->triggerevent("ue_first"), 1);
    EXPECT_EQ(ran, std::vector<QString>({"ue_end", "ue_first"}));
    EXPECT_EQ(dw->getrow(), 1);
}

// A user event outside the grid's event table is a fault of the calling code: defining, asking for
// or triggering it is reported and does nothing.
TEST_F(DataWindowTest, UserEventOutsideTheTableIsReported) {
    int ran = 0;
    {
        // One report is expected for each of the three calls in this block: defining, asking and
        // triggering. The handler is not kept, so the counter stays at 0.
        test::ExpectUnknownName expect({"event ue_frist", "event ue_frist", "event ue_frist"});
        dw->defineevent("ue_frist", [&] { ++ran; });
        EXPECT_FALSE(dw->hasevent("ue_frist"));
        EXPECT_EQ(dw->triggerevent("ue_frist"), 0);
    }
    EXPECT_EQ(ran, 0);
}

TEST_F(DataWindowTest, MouseEventsReportTheRowUnderThePointer) {
    std::vector<Call> clicks, doubles, rights;
    dw->clicked = [&](int r, int c) { clicks.push_back({r, c, {}}); };
    dw->doubleclicked = [&](int r, int c) { doubles.push_back({r, c, {}}); };
    dw->rbuttondown = [&](int r, int c) { rights.push_back({r, c, {}}); };
    // Cells that cannot be edited open no editor on a double-click, so the clicks that follow
    // still meet the bare viewport.
    dw->setprotect(1, Protect::Yes);
    dw->setprotect(2, Protect::Yes);
    QWidget* vp = dw->view()->viewport();

    double_click(vp, cell_center(2, 1));
    // Two pixels above the bottom edge lies below the last row. The grid reports row 0 there, but
    // still names the column the pointer is in.
    double_click(vp, QPoint(cell_center(3, 1).x(), vp->height() - 2));
    EXPECT_EQ(doubles, std::vector<Call>({{2, 1, {}}, {0, 1, {}}}));

    mouse(vp, QEvent::MouseButtonPress, Qt::LeftButton, cell_center(3, 2));
    mouse(vp, QEvent::MouseButtonRelease, Qt::LeftButton, cell_center(3, 2));
    // Each double-click begins with one click.
    EXPECT_EQ(clicks, std::vector<Call>({{2, 1, {}}, {0, 1, {}}, {3, 2, {}}}));
    EXPECT_EQ(dw->getrow(), 3);
    EXPECT_EQ(dw->getcolumn(), 2);

    // The right button reports the row and leaves the current row alone.
    mouse(vp, QEvent::MouseButtonPress, Qt::RightButton, cell_center(1, 1));
    QHeaderView* header = dw->view()->horizontalHeader();
    // Five pixels into the second section is inside the heading of column 2. A press on a heading
    // reports row 0 with that column.
    const QPoint heading(header->sectionViewportPosition(1) + 5, header->height() / 2);
    mouse(header->viewport(), QEvent::MouseButtonPress, Qt::RightButton, heading);
    EXPECT_EQ(rights, std::vector<Call>({{1, 1, {}}, {0, 2, {}}}));
    EXPECT_EQ(dw->getrow(), 3);
}

TEST_F(DataWindowTest, TypingIntoTheCellAndLeavingItGoesThroughItemChanged) {
    QTableView* v = dw->view();
    dw->setrow(2);
    dw->setcolumn("name");
    v->setFocus();
    v->edit(v->currentIndex());
    // The view deletes an editor some time after closing it. The guarded pointer turns null then,
    // which is why later checks test it before asking whether it is visible.
    QPointer<QLineEdit> editor = v->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "b");
    // With the old text selected, the first typed letter replaces "b" instead of joining it. Each
    // key reaches the grid's edit field at once, before anything is accepted.
    editor->selectAll();
    key(editor, Qt::Key_X, "x");
    key(editor, Qt::Key_Y, "y");
    EXPECT_EQ(dw->gettext(), "xy");

    answer = DataWindow::kRejectKeepFocus;
    key(editor, Qt::Key_Return);
    EXPECT_EQ(changed, std::vector<Call>({{2, 1, "xy"}}));
    EXPECT_EQ(dw->getitemstring(2, "name"), "b");
    EXPECT_TRUE(editor && editor->isVisible());  // the editor stays open
    // Clicking another row does not leave the refused cell.
    v->setCurrentIndex(model()->index(0, 0));
    EXPECT_EQ(dw->getrow(), 2);
    EXPECT_EQ(v->currentIndex().row(), 1);
    EXPECT_EQ(changed.size(), 1u);  // the unchanged refused text is not offered again

    answer = DataWindow::kAccept;
    // One more letter makes the text differ from the refused one, so Return offers it again. This
    // is the second recorded call, and being accepted it closes the editor.
    key(editor, Qt::Key_Z, "z");
    key(editor, Qt::Key_Return);
    EXPECT_EQ(changed.back(), (Call{2, 1, "xyz"}));
    EXPECT_EQ(dw->getitemstring(2, "name"), "xyz");
    EXPECT_FALSE(editor && editor->isVisible());

    // Escape drops what was typed.
    QApplication::processEvents();  // the closed editor is deleted
    v->edit(v->currentIndex());
    // The earlier editor has to be gone by now, or the search could find that one instead of the
    // newly opened one.
    editor = v->findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible());
    key(editor, Qt::Key_Q, "q");
    key(editor, Qt::Key_Escape);
    // Escape left nothing pending, so this succeeds without a call to the handler, and the count
    // stays at two.
    EXPECT_EQ(dw->accepttext(), 1);
    EXPECT_EQ(dw->getitemstring(2, "name"), "xyz");
    EXPECT_EQ(changed.size(), 2u);
}

// Delete and Backspace on a cell chosen from a list that offers the blank take the blank, through
// itemchanged as a choice does; a refusal keeps the cell; a list without the blank ignores them.
TEST_F(DataWindowTest, DeleteAndBackspaceChooseTheListsBlank) {
    QTableView* v = dw->view();
    // The list's blank is a single space, and that is what the keys store: neither null nor the
    // empty text.
    dw->setvalues("name", {QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("b")});
    v->setFocus();
    v->setCurrentIndex(model()->index(1, 0));
    ASSERT_EQ(dw->getrow(), 2);
    key(v, Qt::Key_Delete);
    EXPECT_EQ(changed, std::vector<Call>({{2, 1, " "}}));
    EXPECT_EQ(dw->getitemstring(2, "name"), " ");

    v->setCurrentIndex(model()->index(0, 0));
    // The same key is pressed twice on the same cell. The refused press still reaches the handler
    // but leaves "a"; the accepted one stores the blank, which makes three calls in all.
    answer = DataWindow::kRejectRestore;
    key(v, Qt::Key_Backspace);
    EXPECT_EQ(changed.back(), (Call{1, 1, " "}));
    EXPECT_EQ(dw->getitemstring(1, "name"), "a");
    answer = DataWindow::kAccept;
    key(v, Qt::Key_Backspace);
    EXPECT_EQ(dw->getitemstring(1, "name"), " ");
    EXPECT_EQ(changed.size(), 3u);

    dw->setvalues("name", {QStringLiteral("a"), QStringLiteral("b")});
    v->setCurrentIndex(model()->index(2, 0));
    key(v, Qt::Key_Delete);
    EXPECT_EQ(dw->getitemstring(3, "name"), "c");
    EXPECT_EQ(changed.size(), 3u);
}

TEST_F(DataWindowTest, TickingACheckBoxGoesThroughItemChanged) {
    const QModelIndex cell = model()->index(1, 2);
    answer = DataWindow::kRejectKeepFocus;
    // Setting the check state through the model takes the same path as ticking the box. The
    // handler gets the column's on or off value as text, here for row 2, column 3, and not the
    // state itself.
    model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(changed, std::vector<Call>({{2, 3, "禁止"}}));
    // The refused tick leaves the cell null and no text in the edit field, so there is nothing to
    // undo before the next tick.
    EXPECT_TRUE(dw->isnull(2, "flag"));
    EXPECT_EQ(dw->gettext(), "");
    answer = DataWindow::kAccept;
    model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(dw->getitemstring(2, "flag"), "禁止");
    model()->setData(cell, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(dw->getitemstring(2, "flag"), "允许 ");
    EXPECT_EQ(changed.size(), 3u);
}

TEST_F(DataWindowTest, RowHighlightFollowsItsRow) {
    dw->selectrow(1, true);
    // Sorting by name downwards turns a, b, c into c, b, a. The highlight was put on "a" in row 1
    // and must be found on row 3 afterwards.
    dw->setsort("name d");
    dw->sort();
    EXPECT_TRUE(dw->isselected(3));
    EXPECT_FALSE(dw->isselected(1));
    // Row 0 is accepted here and takes the highlight off row 3. Row 4, one past the end, is
    // refused.
    dw->selectrow(0, false);
    EXPECT_FALSE(dw->isselected(3));
    EXPECT_EQ(dw->selectrow(4, true), -1);
}

TEST(DataWindowLines, RowsOfAGridThatFitsLinesShowEveryLineOfTheirShownCells) {
    test::ensure_app();
    GridDef def = test::people_definition({test::column("name", ColType::Text, 10), test::column("note", ColType::Text, 50)});
    def.fit_lines = true;
    DataWindow dw(def);
    dw.widget()->resize(400, 300);
    for (const char* n : {"a", "b", "c"}) dw.setitem(dw.insertrow(0), "name", n);
    // Without a row number this is the height of a row with one line; every expected height below
    // is this plus whole extra lines.
    const int one = dw.rowheight();
    // A function and not a stored number, because the font changes further down and the line
    // spacing has to be measured anew.
    const auto line = [&dw] { return dw.view()->fontMetrics().lineSpacing(); };
    const auto heights = [&dw] { return std::vector<int>{dw.rowheight(1), dw.rowheight(2), dw.rowheight(3)}; };
    EXPECT_EQ(heights(), (std::vector<int>{one, one, one}));

    dw.setitem(2, "note", "周敏\n李华");
    // Two lines in the note add one line spacing to row 2. The three lines of the name in row 3
    // then add two, since a row is as high as its tallest shown cell.
    EXPECT_EQ(heights(), (std::vector<int>{one, one + line(), one}));
    dw.setitem(3, "name", "c\nd\ne");
    EXPECT_EQ(heights(), (std::vector<int>{one, one + line(), one + 2 * line()}));
    // A hidden column's lines do not count.
    dw.setvisible("note", false);
    EXPECT_EQ(heights(), (std::vector<int>{one, one, one + 2 * line()}));
    dw.setvisible("note", true);
    // The heights go with their rows when rows are sorted, inserted or emptied.
    dw.setsort("name d");
    dw.sort();
    EXPECT_EQ(heights(), (std::vector<int>{one + 2 * line(), one + line(), one}));
    dw.insertrow(1);
    // The empty row takes the first place at the plain height, and the tall row moves to 2 with
    // its height. Cutting its name to one line then shrinks it again.
    EXPECT_EQ(dw.rowheight(1), one);
    EXPECT_EQ(dw.rowheight(2), one + 2 * line());
    dw.setitem(2, "name", "c");
    EXPECT_EQ(dw.rowheight(2), one);
    // Another row height or another font: the extra lines follow.
    ASSERT_TRUE(dw.setrowheight(40));
    // The rows now run empty, "c", "b", "a", so row 3 is the one with the two-line note.
    EXPECT_EQ(dw.rowheight(3), 40 + line());
    QFont big = dw.view()->font();
    big.setPixelSize(40);
    dw.view()->setFont(big);
    EXPECT_GE(line(), 40);
    // The base height set by hand stays 40 under the larger font; only the added line grows. Row 5
    // does not exist and has height 0.
    EXPECT_EQ(dw.rowheight(3), 40 + line());
    EXPECT_EQ(dw.rowheight(4), 40);
    EXPECT_EQ(dw.rowheight(5), 0);

    // Without the setting every row keeps one height.
    def.fit_lines = false;
    DataWindow plain(def);
    plain.setitem(plain.insertrow(0), "note", "周敏\n李华");
    EXPECT_EQ(plain.rowheight(1), plain.rowheight());
}

// A fitted column is as wide as the widest of what it shows and no wider: its heading, its cells
// (a date as shown), or the drop-down box of its list's longest entry. A longer value typed in
// later widens it; a width set by hand stays.
TEST(DataWindowFit, AFittedColumnShowsItsHeadingCellsAndListWholeAndNoMore) {
    test::ensure_app();
    // Made before the grid, so it is in place while the columns are measured and is destroyed only
    // after the grid.
    test::ChineseDesktopFont chinese;
    ColumnDef day = test::column("day", ColType::DateTime);
    day.display_format = QStringLiteral("yyyy-MM-dd");
    GridDef def = test::people_definition(
        {test::column("name", ColType::Text, 20), test::column("note", ColType::Text, 20), test::column("room", ColType::Text, 20), day});
    // Each column has a different widest part: "name" its cell, "note" its heading, "room" the
    // second entry of its list although the cell holds the short first one, and "day" the date as
    // shown, without the stored time.
    def.columns[0].heading = QStringLiteral("名称");
    def.columns[1].heading = QStringLiteral("一个相当长的列标题");
    def.columns[2].heading = QStringLiteral("教室");
    def.columns[2].dropdown = true;
    def.columns[2].values = {QStringLiteral("固定"), QStringLiteral("物理化学生物综合实验室")};
    def.columns[3].heading = QStringLiteral("日");
    DataWindow dw(def);
    dw.widget()->resize(700, 300);
    dw.widget()->show();
    const int row = dw.insertrow(0);
    dw.setitem(row, "name", QStringLiteral("第一中学初一(1)班"));
    dw.setitem(row, "note", QStringLiteral("短"));
    dw.setitem(row, "room", QStringLiteral("固定"));
    dw.setitem(row, "day", QDateTime(QDate(2025, 11, 3), QTime(8, 30)));
    // Laid out for 20 characters of the Chinese face, the four columns would not fit this grid.
    for (int col = 1; col <= 4; ++col) {
        SCOPED_TRACE(col);
        // Fitting again must change nothing, as the column already has its fitted width. The limit
        // of 8 pixels over the needed width catches columns that are too wide; the clipping check
        // after the loop catches those too narrow.
        const int fitted = dw.fitwidth(col);
        EXPECT_EQ(fitted, dw.width(col));
        EXPECT_EQ(dw.view()->columnWidth(col - 1), dw.width(col));
        EXPECT_LE(dw.width(col), test::shown_width_needed(dw, col) + 8);
    }
    EXPECT_TRUE(test::clipped_columns(dw, true).isEmpty()) << test::clipped_columns(dw, true).join(QLatin1Char('\n')).toStdString();

    // A longer name typed in: the column grows to it.
    const int before = dw.width("name");
    dw.setrow(row);
    dw.setcolumn("name");
    // 13 characters against the 10 there before, still within the column's 20, so the value is
    // accepted and the column has to grow.
    dw.settext(QStringLiteral("第一中学初中一年级(1)班"));
    ASSERT_EQ(dw.accepttext(), 1);
    EXPECT_GT(dw.width("name"), before);
    EXPECT_TRUE(test::clipped_columns(dw, false).isEmpty()) << test::clipped_columns(dw, false).join(QLatin1Char('\n')).toStdString();
    // A width set by hand is the column's from then on.
    dw.setwidth("note", 40);
    dw.setcolumn("note");
    dw.settext(QStringLiteral("一段比四十像素宽得多的说明文字"));
    ASSERT_EQ(dw.accepttext(), 1);
    EXPECT_EQ(dw.width("note"), 40);
}

TEST(DataWindowDb, UpdateTakesThePendingEditAndStoredRowsLoseNewRowProtection) {
    test::ensure_app();
    test::TestDatabase db;
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    DataWindow dw(griddef(QStringLiteral("dw_biaoname")));
    ASSERT_EQ(dw.retrieve(), 0);
    for (const char* c : {"biao_name", "week_count", "class_count"}) dw.setprotect(c, Protect::UnlessNew);
    const int r = dw.insertrow(0);
    dw.setitem(r, "biao_name", QStringLiteral("课程表1"));
    dw.setrow(r);
    dw.setcolumn("week_count");
    // Left pending on purpose: update() has to accept it first, and the 6 read back from the table
    // shows that it did.
    dw.settext("6");
    EXPECT_TRUE(dw.editable(r, 1));
    ASSERT_EQ(dw.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    // Once stored, the row is no longer new, so the same protection that left it open before the
    // update now closes it.
    EXPECT_FALSE(dw.editable(r, 1));
    EXPECT_FALSE(dw.editable(r, 2));
    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select("SELECT week_count, class_count FROM biao_name", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 6);
    // The test never sets this column, so the 7 comes from a default and not from the edit.
    EXPECT_EQ(rows[0][1].toInt(), 7);

    // A refused pending edit stops the update before anything is sent.
    dw.itemchanged = [](int, int, const QString&) { return DataWindow::kRejectKeepFocus; };
    // The stored row is protected by now, so the column is opened first to allow another edit. Row
    // and column are still the current ones from before.
    dw.setprotect("week_count", Protect::No);
    dw.settext("3");
    EXPECT_EQ(dw.update(), -1);
    EXPECT_EQ(dw.getitemnumber(r, "week_count"), 6);
    // The refused text never became the cell's value, so the row still counts as unmodified since
    // the first update.
    EXPECT_EQ(dw.modifiedcount(), 0);
}

}  // namespace
}  // namespace orv
