// Deleting a timetable set with all its rows, through the real ODBC connection.
#include "app/w_delete.h"

#include <QCoreApplication>

#include "core_fixture.h"
#include "schema/griddefs.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("O'Neil \"甲\"");  // quotes must be compared as a value
const QString kOther = QStringLiteral("乙");

// Table, row-name column and set column of a definition's key.
struct KeyCols {
    QString table, row_col, set_col;
};

KeyCols key_cols(const GridDef& def) {
    KeyCols k{def.table, {}, {}};
    for (const QString& key : def.keys) {
        const ColumnDef& c = def.columns[static_cast<size_t>(def.column_no(key) - 1)];
        if (key == QLatin1String("term_name") || key == QLatin1String("term")) k.set_col = c.column();
        else k.row_col = c.column();
    }
    return k;
}

// The set's row in biao_name, two rows in every per-set table, and one stored room timetable row.
void seed_set(const QString& set) {
    add_set(set);
    for (const SetTable& t : kSetTables) {
        const KeyCols k = key_cols(griddef(QString::fromLatin1(t.griddef)));
        ASSERT_FALSE(k.row_col.isEmpty()) << t.griddef;
        for (const char* row : {"一班", "二班"})
            exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(k.table, k.row_col, k.set_col),
                 {QString::fromUtf8(row), set});
    }
    exec(QStringLiteral("INSERT INTO classroom_subject (class_room, biao_name) VALUES (?, ?)"), {QStringLiteral("实验室"), set});
}

// Rows of the set in every per-set table, -1 where the count failed.
std::vector<int> set_rows(const QString& set) {
    std::vector<int> counts;
    for (const SetTable& t : kSetTables) {
        const KeyCols k = key_cols(griddef(QString::fromLatin1(t.griddef)));
        counts.push_back(count_rows(k.table, k.set_col, set));
    }
    return counts;
}

class DeleteSetTest : public CoreDbTest {
protected:
    void SetUp() override {
        CoreDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed_set(kSet);
        seed_set(kOther);
    }
    w_delete* open_delete() {
        w_delete* w = open_as<w_delete>(QStringLiteral("w_delete"));
        if (w) {
            EXPECT_EQ(w->title(), QStringLiteral("数据处理"));
        }
        return w;
    }
    static int row_of(w_delete* w, const QString& set) {
        return w->dw_1->find(eq(QStringLiteral("biao_name"), set), 1, w->dw_1->rowcount());
    }
    static QString question(const QString& set) { return QStringLiteral("你确实想删除") + set + QStringLiteral("的所有资料吗？"); }
};

TEST_P(DeleteSetTest, DeletesExactlyTheChosenSetsRowsAndKeepsRoomTimetables) {
    ASSERT_TRUE(choose_current_set(kSet));
    const CurrentSet chosen = current_set();
    w_delete* w = open_delete();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->rowcount(), 2);
    for (int col = 1; col <= 3; ++col) EXPECT_FALSE(w->dw_1->editable(1, col));

    const int row = row_of(w, kSet);
    w->dw_1->doubleclicked(row, 1);
    EXPECT_EQ(w->biao, kSet);
    EXPECT_TRUE(w->dw_1->isselected(row));
    w->dw_1->clicked(row, 1);  // a click only removes the highlight
    EXPECT_FALSE(w->dw_1->isselected(row));
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), question(kSet), 1);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        // Deleting a whole set is never one Enter away: "否" is the default button.
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].box.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(script.boxes()[0].box.default_button, 2);
    }
    EXPECT_EQ(set_rows(kSet), std::vector<int>(12, 0));
    EXPECT_EQ(set_rows(kOther), std::vector<int>(12, 2));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), kSet), 0);
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), kOther), 1);
    EXPECT_EQ(count_rows(QStringLiteral("classroom_subject"), QStringLiteral("biao_name"), kSet), 1);
    EXPECT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_EQ(row_of(w, kSet), 0);
    EXPECT_TRUE(w->biao.isEmpty());
    EXPECT_EQ(w->selected_row, 0);
    // The current set is not this window's business.
    EXPECT_EQ(current_set(), chosen);

    // The choice was cleared.
    Script script;
    script.expect_box(QStringLiteral("提示"), QStringLiteral("请双击你想删除的课程表所在的行!"));
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
}

// A class that another copy adds to the set after the deletion collected the set's rows, just
// before the deletion's transaction holds the set, goes with the set: no row is left without it.
TEST_P(DeleteSetTest, ARowAddedToTheSetMeanwhileGoesWithIt) {
    w_delete* w = open_delete();
    ASSERT_NE(w, nullptr);
    w->dw_1->doubleclicked(row_of(w, kSet), 1);
    bool added = false;
    // The first statement that holds the set's row: SQLite's write lock, PostgreSQL's locked read.
    sqlca.before_statement = [&](const QString& sql) {
        if (added || !sql.contains(QLatin1String("FROM biao_name")) ||
            !(sql.startsWith(QLatin1String("DELETE")) || sql.endsWith(QLatin1String("FOR UPDATE"))))
            return;
        added = true;
        const QString set = QString(kSet).replace(QLatin1Char('\''), QLatin1String("''"));
        const QString error = db().execute_elsewhere(
            QStringLiteral("INSERT INTO data_class (class_name, term, hanghao) VALUES ('新班', '%1', 3)").arg(set));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    };
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), question(kSet), 1);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    }
    sqlca.before_statement = nullptr;
    EXPECT_TRUE(added);
    EXPECT_EQ(set_rows(kSet), std::vector<int>(12, 0));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), kSet), 0);
    EXPECT_EQ(set_rows(kOther), std::vector<int>(12, 2));
}

TEST_P(DeleteSetTest, NothingChangesWithoutAChoiceOrAYes) {
    w_delete* w = open_delete();
    ASSERT_NE(w, nullptr);
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("请双击你想删除的课程表所在的行!"));
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    }
    w->dw_1->doubleclicked(row_of(w, kOther), 1);
    w->dw_1->doubleclicked(0, 1);  // heading: the choice stays
    w->dw_1->doubleclicked(3, 1);  // below the rows
    EXPECT_EQ(w->biao, kOther);
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), question(kOther), 2);  // No
        script.expect_box(QStringLiteral("提示"), question(kOther), 3);  // Cancel
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    }
    EXPECT_EQ(set_rows(kOther), std::vector<int>(12, 2));
    EXPECT_EQ(w->dw_1->rowcount(), 2);
    EXPECT_EQ(w->biao, kOther);
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 2);
}

TEST_P(DeleteSetTest, SetWithoutRowsInSomeTablesDeletesWhatThereIs) {
    exec(QStringLiteral("DELETE FROM class_kecheng WHERE biao_name = ?"), {kOther});
    exec(QStringLiteral("DELETE FROM disable_teacher WHERE biao_name = ?"), {kOther});
    w_delete* w = open_delete();
    ASSERT_NE(w, nullptr);
    w->dw_1->doubleclicked(row_of(w, kOther), 1);
    Script script;
    script.expect_box(QStringLiteral("提示"), question(kOther), 1);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    EXPECT_EQ(set_rows(kOther), std::vector<int>(12, 0));
    EXPECT_EQ(set_rows(kSet), std::vector<int>(12, 2));
}

// A table that refuses the deletion: nothing of the set is deleted, and the failure is told once.
TEST_P(DeleteSetTest, AnyFailedWriteDeletesNothing) {
    if (db().backend() == Backend::SQLite) {
        exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON disable_classroom "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        exec(QStringLiteral("CREATE FUNCTION refuse_delete() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                            "LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON disable_classroom "
                            "FOR EACH ROW EXECUTE FUNCTION refuse_delete()"));
    }
    w_delete* w = open_delete();
    ASSERT_NE(w, nullptr);
    w->dw_1->doubleclicked(row_of(w, kSet), 1);
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), question(kSet), 1);
        script.expect_box(kWarn, kSaveFailed);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    }
    EXPECT_EQ(set_rows(kSet), std::vector<int>(12, 2));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), kSet), 1);
    // The list shows the set again, still chosen, so the user can try again.
    EXPECT_EQ(w->dw_1->rowcount(), 2);
    EXPECT_EQ(w->biao, kSet);
    EXPECT_EQ(w->selected_row, row_of(w, kSet));
    EXPECT_TRUE(w->dw_1->isselected(w->selected_row));
}

// The list is read again when the window comes to the front: one opened before a set existed
// shows the set added since, one deleted elsewhere is gone, and the chosen set stays chosen.
TEST_P(DeleteSetTest, TheListShowsTheSetsStoredSinceWhenTheWindowComesToTheFront) {
    exec(QStringLiteral("DELETE FROM biao_name"));
    w_delete* w = open_delete();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->rowcount(), 0);
    add_set(kSet);
    add_set(kOther, 5, 7, QStringLiteral("2024-02-01 00:00:00"));
    ASSERT_EQ(open_delete(), w);  // from the navigation bar again: brought to the front
    QCoreApplication::processEvents();
    ASSERT_EQ(w->dw_1->rowcount(), 2);
    w->dw_1->doubleclicked(row_of(w, kOther), 1);
    // The user works in the set list meanwhile (where another copy deletes a set), then clicks
    // back into this window.
    ASSERT_NE(open_as<Window>(QStringLiteral("w_initlize")), nullptr);
    QCoreApplication::processEvents();
    exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {kSet});
    w->widget()->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_EQ(w->biao, kOther);
    EXPECT_EQ(w->selected_row, 1);
    EXPECT_TRUE(w->dw_1->isselected(1));
}

ORVANE_DB_BACKENDS(DeleteSetTest);

}  // namespace
}  // namespace orv::test
