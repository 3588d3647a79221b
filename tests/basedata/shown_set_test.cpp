// A window stores into the set it shows. Two sets, 甲 and 乙: a window that loaded 甲 keeps
// storing, checking and stepping with 甲 while another window makes 乙 current or ends the current
// set; 乙's rows never change through it.
#include <functional>

#include "entry_fixture.h"
#include "prearrange/w_prior_step.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

const QString A = QStringLiteral("甲");
const QString B = QStringLiteral("乙");

// The row of a grid whose column holds `name`; 0 when none does.
int row_of(const DataWindow& dw, const QString& column, const QString& name) {
    for (int r = 1; r <= dw.rowcount(); ++r)
        if (dw.getitemstring(r, column) == name) return r;
    return 0;
}

class ShownSet : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_scheduling_windows();
        register_prearrange_windows();
        seed_two_whole_sets(A, B);  // 甲 with two classes, 乙 with one of its own
    }

    // Every stored row of a set in a table, each as one line of its values, in a fixed order.
    static QStringList rows_of(const QString& table, const QString& set_column, const QString& set) {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, set_column), {set}, rows))
            << sqlca.sqlerrtext.toStdString();
        sqlca.commit();
        QStringList out;
        for (const QVariantList& r : rows) {
            QStringList values;
            for (const QVariant& v : r) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << values.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    // The user makes 乙 current in "制作课程表".
    static w_class_kechengbiao* choose_in_scheduling(const QString& set) {
        auto* sched = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
        EXPECT_NE(sched, nullptr);
        if (sched) EXPECT_TRUE(test::choose(*sched->ddlb_1, set));
        EXPECT_EQ(current_set().name, set);
        return sched;
    }

    static void press(DataEntryWindow* w, Role role) {
        for (const Item& i : w->layout().items)
            if (i.kind == Kind::Button && i.role == role) return click(w, i.name);
        ADD_FAILURE() << "no button for the role";
    }
};

// A window opened on 甲, an edit, and what 甲 holds afterwards in the table the window stores.
struct ReproCase {
    const char* window;
    const char* table;
    const char* set_column;
    const char* name_column;  // the column whose texts 甲 must hold after the store
    std::function<void(DataWindow&)> edit;
    QStringList expected;  // the name column of 甲's rows after the store, in row order
};

const std::vector<ReproCase>& repro_cases() {
    // The class list comes last: its rename leaves the plan of 二班 without its class.
    static const std::vector<ReproCase> cases = {
        {"w_teacher_subject", "th_subject", "biao_name", "th_name",
         [](DataWindow& dw) { dw.setitem(row_of(dw, QStringLiteral("th_name"), QStringLiteral("李")), QStringLiteral("th_name"), QStringLiteral("王")); },
         {QStringLiteral("张"), QStringLiteral("王")}},
        // The plan: 二班 moves a lesson from 语文 to 数学, so its total still fills 甲's week of ten.
        {"w_class_keshishu", "class_subject", "biao_name", "subject_1",
         [](DataWindow& dw) {
             const int r = row_of(dw, QStringLiteral("class_name"), QStringLiteral("二班"));
             dw.setitem(r, QStringLiteral("subject_1"), 5);
             dw.setitem(r, QStringLiteral("subject_2"), 5);
         },
         {QStringLiteral("6"), QStringLiteral("5")}},
        {"w_class", "data_class", "term", "class_name",
         [](DataWindow& dw) { dw.setitem(row_of(dw, QStringLiteral("class_name"), QStringLiteral("二班")), QStringLiteral("class_name"), QStringLiteral("三班")); },
         {QStringLiteral("一班"), QStringLiteral("三班")}},
    };
    return cases;
}

// Two windows open: the list shows 甲, "制作课程表" makes 乙 current, the list stores its edit.
TEST_P(ShownSet, AnEditStoresIntoTheSetTheWindowShowsWhileAnotherSetIsCurrent) {
    for (const ReproCase& c : repro_cases()) {
        SCOPED_TRACE(c.window);
        close_all_windows();
        clear_current_set();
        const QString table = QString::fromLatin1(c.table), set_column = QString::fromLatin1(c.set_column);
        const QStringList b_before = rows_of(table, set_column, B);
        DataEntryWindow* w = open_entry(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        choose(w, A);
        ASSERT_EQ(w->shown_set().name, A);
        choose_in_scheduling(B);
        // The list still shows 甲, with 甲's week.
        EXPECT_EQ(w->ddlb_1->text(), A);
        EXPECT_EQ(std::pair(w->shown_set().days, w->shown_set().periods), std::pair(5, 2));
        c.edit(*w->dw_1);
        press(w, Role::Save);
        EXPECT_EQ(w->dw_1->modifiedcount(), 0);
        EXPECT_EQ(stored(table, QString::fromLatin1(c.name_column), set_column, A), c.expected);
        EXPECT_EQ(rows_of(table, set_column, B), b_before);
        EXPECT_EQ(current_set().name, B);
    }
}

// "关闭" of the scheduling window ends the current set; the class list that shows 甲 still stores.
TEST_P(ShownSet, AListStoresItsEditAfterAnotherWindowEndedTheCurrentSet) {
    ASSERT_TRUE(choose_current_set(A));
    DataEntryWindow* w = open_entry(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->choosing());
    w_class_kechengbiao* sched = choose_in_scheduling(A);
    ASSERT_NE(sched, nullptr);
    click(sched, "cb_3");
    ASSERT_FALSE(current_set().chosen());

    w->dw_1->setitem(row_of(*w->dw_1, QStringLiteral("class_name"), QStringLiteral("二班")), QStringLiteral("class_name"), QStringLiteral("三班"));
    press(w, Role::Save);  // no box: the set shown is there to store into
    EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), A),
              QStringList({QStringLiteral("一班"), QStringLiteral("三班")}));
    EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), B), QStringList{QStringLiteral("四班")});
    // The step goes on with 甲 too, and hands it to the next window.
    press(w, Role::Next);
    auto* next = dynamic_cast<DataEntryWindow*>(find_window(QStringLiteral("w_teacher_subject")));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->shown_set().name, A);
    EXPECT_EQ(next->ddlb_1->text(), A);
    EXPECT_FALSE(current_set().chosen());
}

// Every window that stores rows of a set: opened on 甲, 乙 made current from another window, an
// edit stored. 甲 holds the edit; 乙's rows are as they were.
struct StoreCase {
    const char* window;
    const char* table;
    const char* set_column;
    const char* key_column;  // the row edited, by its name
    const char* key;
    const char* column;      // the cell edited
    const char* value;
};

const StoreCase kStoreCases[] = {
    {"w_class", "data_class", "term", "class_name", "一班", "grade_name", "初二"},
    {"w_teacher_subject", "th_subject", "biao_name", "th_name", "张", "second_subject", "数学"},
    {"w_subject_class", "subject_class", "biao_name", "subject_name", "语文", "class_1", "禁止安排"},
    {"w_classes", "class_classes", "biao_name", "class_name", "一班", "class_100", "不安排"},
    {"w_class_keshishu", "class_subject", "biao_name", "class_name", "一班", "subject_50", "0"},
    {"w_class_teacher", "class_teacher", "biao_name", "class_name", "一班", "subject_2", "张"},
    {"w_class_classroom", "class_classroom", "biao_name", "class_name", "一班", "subject_1", "固定"},
    {"w_prior_step", "class_kecheng_prior", "term_name", "class_name", "一班", "class_1", "语文"},
};

TEST_P(ShownSet, EveryWindowStoresIntoItsOwnSetWhileAnotherIsCurrent) {
    for (const StoreCase& c : kStoreCases) {
        SCOPED_TRACE(c.window);
        close_all_windows();
        clear_current_set();
        const QString table = QString::fromLatin1(c.table), set_column = QString::fromLatin1(c.set_column);
        const QStringList b_before = rows_of(table, set_column, B);
        ASSERT_TRUE(choose_current_set(A));
        Window* w = open_window(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        auto* prior = dynamic_cast<w_prior_step*>(w);
        // The grid edited: the list of a data-entry window, the fixed lessons of the pre-arrangement.
        DataWindow* dw = prior ? prior->dw_3 : static_cast<DataEntryWindow*>(w)->dw_1;
        ASSERT_NE(dw, nullptr);
        choose_in_scheduling(B);
        const QString key_column = QString::fromUtf8(c.key_column), column = QString::fromUtf8(c.column);
        const int row = row_of(*dw, key_column, QString::fromUtf8(c.key));
        ASSERT_GE(row, 1);
        ASSERT_EQ(dw->setitem(row, column, QString::fromUtf8(c.value)), 1);
        if (prior)
            EXPECT_TRUE(prior->button(QStringLiteral("cb_5"))->trigger(QStringLiteral("clicked")));
        else
            press(static_cast<DataEntryWindow*>(w), Role::Save);
        EXPECT_EQ(dw->modifiedcount(), 0);
        EXPECT_EQ(rows_of(table, set_column, B), b_before);
        std::vector<QVariantList> rows;
        ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?").arg(column, table, set_column, key_column),
                                 {A, QString::fromUtf8(c.key)}, rows));
        sqlca.commit();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8(c.value));
    }
}

// A step hands the next window the set it shows: the neighbour opens on 甲 while 乙 is current.
TEST_P(ShownSet, AStepOpensTheNeighbourOnTheSetShown) {
    struct Step {
        const char* from;
        const char* button;
        const char* to;
    };
    const Step steps[] = {
        {"w_class_keshishu", "cb_4", "w_class_teacher"},
        {"w_class_teacher", "cb_3", "w_class_keshishu"},
        {"w_class_classroom", "cb_4", "w_prior_step"},
        {"w_prior_step", "cb_6", "w_class_classroom"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        close_all_windows();
        clear_current_set();
        ASSERT_TRUE(choose_current_set(A));
        Window* from = open_window(QString::fromLatin1(s.from));
        ASSERT_NE(from, nullptr);
        choose_in_scheduling(B);
        if (auto* prior = dynamic_cast<w_prior_step*>(from))
            EXPECT_TRUE(prior->button(QString::fromLatin1(s.button))->trigger(QStringLiteral("clicked")));
        else
            click(from, s.button);
        EXPECT_EQ(find_window(QString::fromLatin1(s.from)), nullptr);
        const auto* to = dynamic_cast<const ShowsSet*>(find_window(QString::fromLatin1(s.to)));
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->shown_set(), (CurrentSet{A, 5, 2, 2}));
        EXPECT_EQ(current_set().name, B);
    }
}

// The copy into the class list that shows 甲, with 乙 current: the dialog offers every set but 甲,
// and the rows copied from 乙 are 甲's rows once stored.
TEST_P(ShownSet, TheCopyGoesIntoTheSetTheWindowShows) {
    DataEntryWindow* w = open_entry(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    choose(w, A);
    choose_in_scheduling(B);
    w->dw_1->setrow(2);
    QStringList offered;
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你确定是从这儿开始插入吗?"), 1);
        script.expect_response(QStringLiteral("w_class_copy"), [&](Window& dialog) {
            auto& copy = dynamic_cast<w_class_copy&>(dialog);
            for (long i = 1; i <= copy.ddlb_1->total_items(); ++i) offered << copy.ddlb_1->item_text(i);
            copy.ddlb_1->select_item(B);
            copy.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        });
        press(w, Role::Copy);
    }
    EXPECT_EQ(offered, QStringList{B});
    press(w, Role::Save);
    EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), A),
              QStringList({QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("四班")}));
    EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), B), QStringList{QStringLiteral("四班")});
}

// The current set tells its listeners of every change, and only of a change.
TEST_P(ShownSet, TheCurrentSetSignalsItsChanges) {
    std::vector<CurrentSet> heard;
    const QMetaObject::Connection listening =
        QObject::connect(&current_set_signals(), &CurrentSetSignals::changed, [&](const CurrentSet& s) { heard.push_back(s); });
    ASSERT_TRUE(choose_current_set(A));
    ASSERT_TRUE(choose_current_set(A));  // the same set again: no change
    {
        Script script;
        script.expect_box(kWarn, kSetGoneText);
        EXPECT_FALSE(choose_current_set(QStringLiteral("丙")));
    }
    ASSERT_TRUE(choose_current_set(B));
    clear_current_set();
    clear_current_set();
    QObject::disconnect(listening);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (CurrentSet{A, 5, 2, 2}));
    EXPECT_EQ(heard[1], (CurrentSet{B, 6, 2, 2}));
    EXPECT_EQ(heard[2], CurrentSet{});
}

ORVANE_DB_BACKENDS(ShownSet);

}  // namespace
}  // namespace orv::test
