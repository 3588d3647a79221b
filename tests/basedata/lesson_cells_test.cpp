// The class lesson cells "班级课时安排": the set's cells headed by period and weekday, one row per
// class kept in step with the class list by name (added, renamed, reordered), cells that stay
// empty until clicked, the first class of a grade as the template of its grade, the switch, the
// empty class list, and "关闭".
#include "basedata/w_classes.h"
#include "entry_fixture.h"
#include "support/script.h"

namespace orv::test {
namespace {

const QString kClass = QStringLiteral("class_name");
const QString kNo = QStringLiteral("不安排");
const QString kYes = QStringLiteral("安排");
const QString kNull = QStringLiteral("<null>");

class LessonCells : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        add_set(QStringLiteral("乙"), 7, 14, QStringLiteral("2024-02-01 00:00:00"));
        add_set(QStringLiteral("丙"), 3, 1, QStringLiteral("2024-03-01 00:00:00"));
        add_set(QStringLiteral("丁"), 9, 20, QStringLiteral("2024-04-01 00:00:00"));  // beyond the week's limits
        seed_subjects({QStringLiteral("语文")});
        // 甲: A (初一), B (初一), C (初二), D (初一), E (no grade), in this row order.
        seed_class(QStringLiteral("甲"), QStringLiteral("A"), QStringLiteral("初一"), 1);
        seed_class(QStringLiteral("甲"), QStringLiteral("B"), QStringLiteral("初一"), 2);
        seed_class(QStringLiteral("甲"), QStringLiteral("C"), QStringLiteral("初二"), 3);
        seed_class(QStringLiteral("甲"), QStringLiteral("D"), QStringLiteral("初一"), 4);
        seed_class(QStringLiteral("甲"), QStringLiteral("E"), QString(), 5);
        seed_class(QStringLiteral("乙"), QStringLiteral("一班"), QStringLiteral("高一"), 1);
        seed_class(QStringLiteral("丙"), QStringLiteral("一班"), QStringLiteral("高一"), 1);
        seed_class(QStringLiteral("丁"), QStringLiteral("一班"), QStringLiteral("高一"), 1);
    }
    static void seed_cells(const QString& set, const QString& cls, int hanghao, int cell, const QVariant& text) {
        seed_insert(QStringLiteral("class_classes"), {kClass, QStringLiteral("biao_name"), QStringLiteral("hanghao"), QStringLiteral("class_%1").arg(cell)},
                    {cls, set, hanghao, text});
    }
    w_classes* open_cells(const QString& set) {
        EXPECT_TRUE(choose_current_set(set));
        return open_entry<w_classes>(QStringLiteral("w_classes"));
    }
    static int shown_cells(w_classes* w) {
        int n = 0;
        for (int k = 1; k <= 100; ++k) n += w->dw_1->visible(QStringLiteral("class_%1").arg(k)) ? 1 : 0;
        return n;
    }
    // Ticks or unticks a cell as the user clicks its box.
    static void click_cell(w_classes* w, int row, int cell) {
        w->dw_1->setrow(row);
        w->dw_1->setcolumn(QStringLiteral("class_%1").arg(cell));
        const QString now = w->dw_1->getitemstring(row, QStringLiteral("class_%1").arg(cell));
        w->dw_1->settext(now == kNo ? kYes : kNo);
        ASSERT_EQ(w->dw_1->accepttext(), 1);
    }
    static QStringList cells(const DataStore& ds, int cell) { return column(ds, QStringLiteral("class_%1").arg(cell)); }
};

TEST_P(LessonCells, ShowsTheSetsCellsHeadedByPeriodAndWeekday) {
    struct Case {
        const char* set;
        int cells;
        int probe;
        const char* heading;
    };
    for (const Case& c : {Case{"甲", 35, 8, "1\n星期二"}, Case{"甲", 35, 35, "7\n星期五"}, Case{"乙", 98, 98, "14\n星期七"},
                          Case{"丙", 3, 3, "1\n星期三"}, Case{"丁", 98, 98, "14\n星期七"}}) {
        SCOPED_TRACE(std::string(c.set) + " " + std::to_string(c.probe));
        w_classes* w = open_cells(QString::fromUtf8(c.set));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->title(), QStringLiteral("班级课时安排"));
        EXPECT_EQ(shown_cells(w), c.cells);
        EXPECT_TRUE(w->dw_1->visible(QStringLiteral("class_%1").arg(c.cells)));
        EXPECT_EQ(w->dw_1->heading(QStringLiteral("class_%1").arg(c.probe)), QString::fromUtf8(c.heading));
        EXPECT_FALSE(w->dw_1->visible(QStringLiteral("term_name")));
        w->close();
    }
}

TEST_P(LessonCells, ANewSetGetsOneEmptyRowPerClassAndCellsStayEmptyUntilClicked) {
    w_classes* w = open_cells(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("hanghao")), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(cells(*w->dw_1, 1), QStringList(5, kNull));
    click_cell(w, 3, 2);  // C: ticked, no lesson
    click_cell(w, 3, 4);
    click_cell(w, 3, 4);  // and unticked again: a lesson
    click(w, "cb_2");
    EXPECT_EQ(stored(QStringLiteral("class_classes"), kClass, QStringLiteral("biao_name"), QStringLiteral("甲")), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(stored(QStringLiteral("class_classes"), QStringLiteral("class_2"), QStringLiteral("biao_name"), QStringLiteral("甲")),
              QStringList({kNull, kNull, kNo, kNull, kNull}));
    EXPECT_EQ(stored(QStringLiteral("class_classes"), QStringLiteral("class_4"), QStringLiteral("biao_name"), QStringLiteral("甲")),
              QStringList({kNull, kNull, kYes, kNull, kNull}));
    w->close();
    // Read back: the empty cells are still empty.
    w = open_cells(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(cells(*w->dw_1, 2), QStringList({kNull, kNull, kNo, kNull, kNull}));
    EXPECT_EQ(w->dw_1->modifiedcount() + w->dw_1->deletedcount(), 0);
}

TEST_P(LessonCells, RowsFollowTheClassListByName) {
    // Stored: B (with a cell), A, and 旧 whose class has been renamed to E in the class list.
    seed_cells(QStringLiteral("甲"), QStringLiteral("B"), 1, 5, kNo);
    seed_cells(QStringLiteral("甲"), QStringLiteral("A"), 2, 5, kYes);
    seed_cells(QStringLiteral("甲"), QStringLiteral("旧"), 3, 5, kNo);
    seed_cells(QStringLiteral("乙"), QStringLiteral("A"), 1, 5, kNo);  // another set's row of the same name
    w_classes* w = open_cells(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(cells(*w->dw_1, 5), QStringList({kYes, kNo, kNull, kNull, kNull}));
    EXPECT_EQ(w->dw_1->deletedcount(), 1);
    click(w, "cb_2");
    EXPECT_EQ(stored(QStringLiteral("class_classes"), kClass, QStringLiteral("biao_name"), QStringLiteral("甲")), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(stored(QStringLiteral("class_classes"), QStringLiteral("class_5"), QStringLiteral("biao_name"), QStringLiteral("乙")), QStringList({kNo}));
    w->close();

    // A class moved to the front of the class list, with a gap in the numbers: the row takes the
    // class's number and its place.
    exec(QStringLiteral("UPDATE data_class SET hanghao = 9 WHERE class_name = ? AND term = ?"), {QStringLiteral("A"), QStringLiteral("甲")});
    exec(QStringLiteral("UPDATE data_class SET hanghao = 0 WHERE class_name = ? AND term = ?"), {QStringLiteral("D"), QStringLiteral("甲")});
    w = open_cells(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"D", "B", "C", "E", "A"}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("hanghao")), QStringList({"0", "2", "3", "5", "9"}));
    EXPECT_EQ(cells(*w->dw_1, 5), QStringList({kNull, kNo, kNull, kNull, kYes}));
}

TEST_P(LessonCells, TheFirstClassOfAGradeIsTheTemplateOfItsGrade) {
    w_classes* w = open_cells(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click_cell(w, 1, 5);  // A, first of 初一: B and D follow, C (初二) and E (no grade) do not
    EXPECT_EQ(cells(*w->dw_1, 5), QStringList({kNo, kNo, kNull, kNo, kNull}));
    EXPECT_EQ(cells(*w->dw_1, 6), QStringList(5, kNull));  // only the changed cell
    click_cell(w, 2, 5);  // B is not the first of its grade: B alone
    EXPECT_EQ(cells(*w->dw_1, 5), QStringList({kNo, kYes, kNull, kNo, kNull}));
    click_cell(w, 5, 7);  // E has no grade
    EXPECT_EQ(cells(*w->dw_1, 7), QStringList({kNull, kNull, kNull, kNull, kNo}));
    click_cell(w, 3, 7);  // C is the only class of 初二
    EXPECT_EQ(cells(*w->dw_1, 7), QStringList({kNull, kNull, kNo, kNull, kNo}));
    click_cell(w, 1, 5);  // A again overwrites what was changed by hand in B
    click_cell(w, 1, 5);
    EXPECT_EQ(cells(*w->dw_1, 5), QStringList({kNo, kNo, kNull, kNo, kNull}));

    // The first class of a grade need not be the first row; classes are found by name.
    exec(QStringLiteral("UPDATE data_class SET hanghao = 0 WHERE class_name = ? AND term = ?"), {QStringLiteral("C"), QStringLiteral("甲")});
    exec(QStringLiteral("DELETE FROM data_class WHERE class_name = ? AND term = ?"), {QStringLiteral("B"), QStringLiteral("甲")});
    click_cell(w, 1, 9);  // A is still the first of 初一 although the grid still shows B
    EXPECT_EQ(cells(*w->dw_1, 9), QStringList({kNo, kNull, kNull, kNo, kNull}));
}

TEST_P(LessonCells, TheSwitchReloadsAndAnEmptyClassListGivesWay) {
    seed_cells(QStringLiteral("乙"), QStringLiteral("一班"), 1, 90, kNo);
    auto* w = open_entry<w_classes>(QStringLiteral("w_classes"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->choosing());
    EXPECT_EQ(shown_cells(w), 100);
    EXPECT_EQ(w->dw_1->heading(QStringLiteral("class_42")), QStringLiteral("42"));
    choose(w, QStringLiteral("甲"));
    EXPECT_EQ(shown_cells(w), 35);
    click_cell(w, 1, 1);
    choose(w, QStringLiteral("乙"));
    EXPECT_EQ(shown_cells(w), 98);
    EXPECT_EQ(cells(*w->dw_1, 90), QStringList({kNo}));
    choose(w, QStringLiteral("甲"));
    EXPECT_EQ(cells(*w->dw_1, 1), QStringList(5, kNull));  // the unsaved tick is gone

    exec(QStringLiteral("DELETE FROM data_class WHERE term = ?"), {QStringLiteral("丙")});
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("请输入班级资料"));
        choose(w, QStringLiteral("丙"));
    }
    EXPECT_EQ(find_window(QStringLiteral("w_classes")), nullptr);
    EXPECT_NE(find_window(QStringLiteral("w_class")), nullptr);
    EXPECT_EQ(current_set().name, QStringLiteral("丙"));
    close_all_windows();
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你须先输入丙班级资料!"));
        EXPECT_EQ(open_window(QStringLiteral("w_classes")), nullptr);
    }
    EXPECT_NE(find_window(QStringLiteral("w_class")), nullptr);
}

TEST_P(LessonCells, StepsStoreAndMoveOnCloseEndsTheSet) {
    register_window(QStringLiteral("w_class_keshishu"), [] { return std::make_unique<Window>(WindowKind::Main); });
    w_classes* w = open_cells(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_4");
    EXPECT_EQ(find_window(QStringLiteral("w_classes")), nullptr);
    EXPECT_NE(find_window(QStringLiteral("w_class_keshishu")), nullptr);
    EXPECT_EQ(count_rows(QStringLiteral("class_classes"), QStringLiteral("biao_name"), QStringLiteral("甲")), 5);

    w = open_cells(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click_cell(w, 1, 1);
    click(w, "cb_5");
    EXPECT_EQ(find_window(QStringLiteral("w_classes")), nullptr);
    EXPECT_EQ(current_set(), CurrentSet{});
    EXPECT_EQ(stored(QStringLiteral("class_classes"), QStringLiteral("class_1"), QStringLiteral("biao_name"), QStringLiteral("甲")),
              QStringList(5, kNull));
}

ORVANE_DB_BACKENDS(LessonCells);

}  // namespace
}  // namespace orv::test
