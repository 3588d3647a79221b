// The library's small helpers: centring a window in its parent, the current set's rows in a new
// store (names with quotes compared as values), and the subject and room checks from tables.
#include <gtest/gtest.h>

#include "app/current_set.h"
#include "engine/working_state.h"
#include "library/helpers.h"
#include "runtime/grid/datastore.h"
#include "support/school_builder.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

// Bare windows without controls or a layout of their own, so the sizes and positions checked below
// come from the test alone.
class Plain : public Window {
public:
    Plain() : Window(WindowKind::Main) {}
};
class Child : public Window {
public:
    Child() : Window(WindowKind::Popup) {}
};

class HelpersTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked again here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        register_window(QStringLiteral("w_test_parent"), [] { return std::make_unique<Plain>(); });
        register_window(QStringLiteral("w_test_child"), [] { return std::make_unique<Child>(); });
    }
};

TEST_P(HelpersTest, CenterMovesTheWindowIntoTheMiddleOfItsParent) {
    Window* parent = open_window(QStringLiteral("w_test_parent"));
    ASSERT_NE(parent, nullptr);
    Window* child = open_window(QStringLiteral("w_test_child"), parent);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->parent_window(), parent);
    struct Case {
        // Parent size, child size, then the expected child position: half the difference on each
        // axis. For the first row (4000 - 1733) / 2 = 1133 and (2784 - 1104) / 2 = 840.
        int pw, ph, cw, ch, x, y;
    };
    const std::vector<Case> cases = {
        {4000, 2784, 1733, 1104, 1133, 840},
        {1000, 1000, 1601, 1000, -300, 0},  // a negative half truncates toward zero
        {1500, 900, 1500, 900, 0, 0},
    };
    for (const Case& c : cases) {
        parent->resize(c.pw, c.ph);
        child->resize(c.cw, c.ch);
        f_center(child);
        EXPECT_EQ(child->x(), c.x) << c.cw;
        EXPECT_EQ(child->y(), c.y) << c.ch;
        EXPECT_EQ(child->width(), c.cw);
    }
    // No window, or a window without a parent: nothing moves.
    f_center(nullptr);
    // A position other than 0, 0 shows that the parent really stayed put, not that it was centred
    // at the origin.
    parent->move(10, 20);
    f_center(parent);
    EXPECT_EQ(parent->x(), 10);
    EXPECT_EQ(parent->y(), 20);
}

TEST_P(HelpersTest, DataConnectHoldsTheCurrentSetsRowsInANewStore) {
    // Pasted unescaped into a condition, this name would end the string early and match every row,
    // so 师D of the other set would turn up as well.
    const QString quoted = QStringLiteral("甲' OR '1'='1");
    SetSeed a(quoted, 5, 7);
    // The teachers are added as C, A, B, an order that neither sort below expects, so rows left in
    // the order of entry fail both cases.
    a.subjects({"语文"}).klass("一班").teacher("师C", 1).teacher("师A", 3).teacher("师B", 2);
    ASSERT_TRUE(a.write());
    SetSeed b(QStringLiteral("乙"), 5, 7);
    b.subjects({"语文"}).klass("二班").teacher("师D", 1);
    ASSERT_TRUE(b.write());
    ASSERT_TRUE(choose_current_set(quoted));

    // Passed in only to show that the result is a different store and that this one stays empty.
    DataStore mine;
    struct Case {
        QString sort;
        QStringList classes;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("hanghao"), {"师C", "师B", "师A"}},
        {QStringLiteral("th_name"), {"师A", "师B", "师C"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DataStore> ds = data_connect(&mine, QStringLiteral("dw_teacher"), c.sort);
        ASSERT_NE(ds, nullptr);
        EXPECT_NE(ds.get(), &mine);
        QStringList got;
        for (int r = 1; r <= ds->rowcount(); ++r) got << ds->getitemstring(r, "th_name");
        EXPECT_EQ(got, c.classes) << c.sort.toStdString();
    }
    // Without a sort column the rows are the set's, in any order.
    std::unique_ptr<DataStore> unsorted = data_connect(nullptr, QStringLiteral("dw_teacher"), QString());
    EXPECT_EQ(unsorted->rowcount(), 3);
    // A grid without the set column holds nothing: its rows cannot be told apart by set.
    EXPECT_EQ(data_connect(nullptr, QStringLiteral("dw_class"), QString())->rowcount(), 0);
    EXPECT_EQ(mine.rowcount(), 0);  // the caller's store is left alone
    // Both sets are still in the database; with no current set chosen the store must come back
    // empty, not with everyone's rows.
    clear_current_set();
    EXPECT_EQ(data_connect(nullptr, QStringLiteral("dw_teacher"), QStringLiteral("hanghao"))->rowcount(), 0);
}

TEST(Helpers, DisenableSubject) {
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
    // An empty string and a null one compare equal as QString, yet the function must tell them
    // apart: as s4 after A, B, C, empty gives true and null gives false.
    const QString empty = QStringLiteral(""), null;
    struct Case {
        QString s1, s2, s3, s4;
        bool differs;
    };
    // True means that s4 differs from each of the first three. Repeats among those three do not
    // matter (A, A, A, B is true), and a null in s1 gives false even though A differs from B and
    // C.
    const std::vector<Case> cases = {
        {a, b, c, QStringLiteral("D"), true}, {a, b, c, a, false},         {a, a, a, b, true},
        {a, b, c, empty, true},               {empty, empty, empty, empty, false},
        {null, b, c, a, false},               {a, b, c, null, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(disenable_subject(k.s1, k.s2, k.s3, k.s4), k.differs)
            << k.s1.toStdString() << k.s2.toStdString() << k.s3.toStdString() << k.s4.toStdString();
}

TEST(Helpers, ClassroomUse) {
    // The working state is shared by the whole process, so it is reset before the count is set and
    // again at the end, to keep the 5 rooms out of later tests.
    reset_working_state();
    ws().classroom_count = 5;
    struct Case {
        int16_t room, used, limit;
        bool free;
    };
    // A room within the count is free while used is below limit: 1 of 2 is free, 2 of 2 is not.
    // Room 6 lies past the 5 counted rooms and is free even at 9 of 1, while room 5 is still
    // checked.
    const std::vector<Case> cases = {{3, 1, 1, false}, {3, 0, 1, true},   {3, 1, 2, true},   {3, 2, 2, false},
                                     {6, 9, 1, true},  {0, 1, 1, false},  {5, 32767, 100, false}};
    for (const Case& k : cases) EXPECT_EQ(classroom_use(k.room, k.used, k.limit), k.free) << k.room << "/" << k.used;
    reset_working_state();
}

ORVANE_DB_BACKENDS(HelpersTest);

}  // namespace
}  // namespace orv::test
