// Data store behaviour that needs no database: row status of inserted rows, null and empty text,
// typed values, filters and finds by value, sort lists, row copies, import and save-as.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "runtime/grid/datastore.h"
#include "runtime/text/textcodec.h"
#include "schema/griddefs.h"
#include "support/testdb.h"
#include "test_columns.h"
#include "support/unknown_names.h"

namespace orv {
namespace {

// A small definition with one column of every type.
GridDef people() {
    // The order matters, since some tests use column numbers: name is 1, grade 2, age 3, born 4
    // and hanghao 5.
    return test::people_definition({test::column("name", ColType::Text, 10), test::column("grade", ColType::Text, 10),
                                    test::column("age", ColType::Integer), test::column("born", ColType::DateTime),
                                    test::column("hanghao", ColType::Integer)});
}

// Appends one filled row per name, with hanghao = position.
void add_names(DataStore& ds, const QStringList& names) {
    // insertrow(0) appends and returns the number of the new row. hanghao keeps the number the row
    // had at that moment, so it still names the row after later inserts or sorts.
    for (const QString& n : names) {
        const int r = ds.insertrow(0);
        ds.setitem(r, "name", n);
        ds.setitem(r, "hanghao", r);
    }
}

// Reads the rows in view only, in their current order. Null and empty text compare equal as
// QString, so a test that must tell them apart asks isnull instead.
QStringList column_texts(const DataStore& ds, const QString& column) {
    QStringList out;
    for (int r = 1; r <= ds.rowcount(); ++r) out << ds.getitemstring(r, column);
    return out;
}

TEST(DataStoreRows, InsertedRowIsCountedOnlyOnceFilled) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")));
    EXPECT_EQ(ds.insertrow(0), 1);
    // Initial values of the definition do not make the row modified.
    EXPECT_EQ(ds.getitemnumber(1, "week_count"), 5);
    EXPECT_EQ(ds.getitemnumber(1, "class_count"), 7);
    // A row stays New until a value is set in it, and New rows are left out of modifiedcount.
    EXPECT_EQ(ds.getitemstatus(1), RowStatus::New);
    EXPECT_EQ(ds.modifiedcount(), 0);
    EXPECT_TRUE(ds.isrownew(1));

    ASSERT_EQ(ds.setitem(1, "biao_name", QStringLiteral("课程表1")), 1);
    EXPECT_EQ(ds.getitemstatus(1), RowStatus::NewModified);
    // Status is also kept per column: the one that was set is DataModified and its neighbour is
    // untouched, while the row as a whole is NewModified because it is not stored yet.
    EXPECT_EQ(ds.getitemstatus(1, 1), RowStatus::DataModified);
    EXPECT_EQ(ds.getitemstatus(1, 2), RowStatus::NotModified);
    EXPECT_EQ(ds.modifiedcount(), 1);

    // A row that was never stored leaves nothing to delete.
    ds.insertrow(0);
    // Row 1 is deleted twice because the second row moves up into its place. One of them was
    // filled and the other was not; neither goes to the delete buffer.
    ASSERT_EQ(ds.deleterow(1), 1);
    ASSERT_EQ(ds.deleterow(1), 1);
    EXPECT_EQ(ds.rowcount(), 0);
    EXPECT_EQ(ds.deletedcount(), 0);
    EXPECT_EQ(ds.modifiedcount(), 0);
}

TEST(DataStoreRows, InsertPositionsAndBadRows) {
    DataStore ds(people());
    add_names(ds, {"b", "d"});
    // A row number inserts before that row: 1 puts "a" ahead of "b", and 3 then puts "c" ahead of
    // "d".
    EXPECT_EQ(ds.insertrow(1), 1);
    ds.setitem(1, "name", "a");
    EXPECT_EQ(ds.insertrow(3), 3);
    ds.setitem(3, "name", "c");
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"a", "b", "c", "d"}));
    // The store has four rows here. Positions out of range are refused, not moved to the nearest
    // end.
    EXPECT_EQ(ds.insertrow(6), -1);
    EXPECT_EQ(ds.insertrow(-1), -1);
    EXPECT_EQ(ds.deleterow(0), -1);
    EXPECT_EQ(ds.deleterow(5), -1);
    EXPECT_EQ(ds.setitem(5, 1, "x"), -1);
    EXPECT_EQ(ds.setitem(1, 6, "x"), -1);
    {
        // The braces end the expectation right after the one call that uses an unknown name.
        test::ExpectUnknownName unknown({"column nosuch"});
        EXPECT_EQ(ds.setitem(1, "nosuch", "x"), -1);
    }
    // Reading a row that does not exist gives null instead of an error.
    EXPECT_TRUE(ds.isnull(9, 1));
}

TEST(DataStoreValues, NullAndEmptyTextStayDistinct) {
    DataStore ds(people());
    add_names(ds, {"a", "b", "c"});
    // QString("") is empty but not null, whereas QString() below is null; the store must keep that
    // difference.
    ds.setitem(1, "grade", QString(""));
    ds.setitem(2, "grade", QVariant());  // stays null
    ds.setitem(3, "grade", QString());   // a null QString is null as well

    EXPECT_FALSE(ds.isnull(1, "grade"));
    EXPECT_TRUE(ds.getitemstring(1, "grade").isEmpty());
    EXPECT_FALSE(ds.getitemstring(1, "grade").isNull());
    EXPECT_TRUE(ds.isnull(2, "grade"));
    EXPECT_TRUE(ds.getitemstring(2, "grade").isNull());
    EXPECT_TRUE(ds.isnull(3, "grade"));

    EXPECT_EQ(ds.find(eq("grade", QString("")), 1, 3), 1);
    // Unlike a comparison with NULL in SQL, a null value in eq matches rows that hold null. Rows 2
    // and 3 both do, and the first of them is returned.
    EXPECT_EQ(ds.find(eq("grade", QVariant()), 1, 3), 2);
    ds.setfilter(eq("grade", QString("")));
    ds.filter();
    // The null grades of "b" and "c" do not match the empty text.
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"a"}));
}

// A refused value returns -1 and leaves the old one in place. That is why the refused age cases
// expect 1 and the refused born case expects the given day: those are the values set before each
// conversion.
TEST(DataStoreValues, SetItemConvertsToTheColumnType) {
    struct Case {
        const char* column;
        QVariant in;
        int result;
        QVariant stored;
    };
    // A date without a time is stored as midnight of that day.
    const QDateTime day(QDate(2024, 3, 1), QTime(0, 0));
    const Case cases[] = {
        {"age", QStringLiteral("12"), 1, QVariant(qlonglong(12))},
        {"age", QStringLiteral(" 7 "), 1, QVariant(qlonglong(7))},
        {"age", 40, 1, QVariant(qlonglong(40))},
        {"age", QStringLiteral(""), 1, QVariant()},
        {"age", QStringLiteral("x1"), -1, QVariant(qlonglong(1))},
        // Digits and signs typed full-width are digits; other characters of their block are not.
        {"age", QStringLiteral("１２"), 1, QVariant(qlonglong(12))},
        {"age", QStringLiteral("　－３　"), 1, QVariant(qlonglong(-3))},
        {"age", QStringLiteral("９９９９９９９９９９"), -1, QVariant(qlonglong(1))},
        {"age", QStringLiteral("１．５"), -1, QVariant(qlonglong(1))},
        {"age", 3.5, -1, QVariant(qlonglong(1))},
        // The tables' integer columns are 32-bit: a wider number is no value of the column.
        {"age", QStringLiteral("2147483647"), 1, QVariant(qlonglong(2147483647))},
        {"age", QStringLiteral("-2147483648"), 1, QVariant(qlonglong(-2147483648LL))},
        {"age", QStringLiteral("99999999999"), -1, QVariant(qlonglong(1))},
        {"age", QStringLiteral("2147483648"), -1, QVariant(qlonglong(1))},
        {"age", qlonglong(-2147483649LL), -1, QVariant(qlonglong(1))},
        {"age", 5e9, -1, QVariant(qlonglong(1))},
        {"born", QStringLiteral("2024-03-01"), 1, day},
        {"born", QDate(2024, 3, 1), 1, day},
        {"born", QStringLiteral("2024-03-01 08:30:00"), 1, QDateTime(QDate(2024, 3, 1), QTime(8, 30))},
        {"born", QStringLiteral("yesterday"), -1, day},
        {"name", 5, 1, QStringLiteral("5")},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps one conversion from affecting the next.
        DataStore ds(people());
        add_names(ds, {"a"});
        ds.setitem(1, "age", 1);
        ds.setitem(1, "born", day);
        EXPECT_EQ(ds.setitem(1, c.column, c.in), c.result) << c.column << " " << c.in.toString().toStdString();
        EXPECT_EQ(ds.getitem(1, c.column), c.stored) << c.column << " " << c.in.toString().toStdString();
    }
}

// Names that would change a textual filter expression are compared as values: each selects exactly
// the rows that hold that very name.
TEST(DataStoreFilter, QuotedAndWildcardNamesMatchOnlyThemselves) {
    // The list also holds pairs that differ only in case (a'b and A'B) or in a trailing blank, and
    // these must stay apart too.
    const QStringList names = {"a'b", "a\"b", "a%b", "a%", "%", "a_b", "ab", "A'B", "a'b ", "a'' or ''1''=''1", "a"};
    DataStore ds(people());
    add_names(ds, names);
    // With eleven names entered twice there are 22 rows; each filter must show exactly 2 and hold
    // back 20.
    add_names(ds, names);  // every name twice
    for (const QString& n : names) {
        // setfilter only stores the condition; filter applies it. Rows held back by the previous
        // round are considered again, otherwise the second name would find nothing.
        ASSERT_EQ(ds.setfilter(eq("name", n)), 1);
        ASSERT_EQ(ds.filter(), 1);
        EXPECT_EQ(ds.rowcount(), 2) << n.toStdString();
        EXPECT_EQ(column_texts(ds, "name"), QStringList({n, n})) << n.toStdString();
        EXPECT_EQ(ds.filteredcount(), 2 * (names.size() - 1));
    }
    // An empty condition lets every row through, so the filter buffer empties.
    ds.setfilter(Criteria());
    ds.filter();
    EXPECT_EQ(ds.rowcount(), 2 * names.size());
    EXPECT_EQ(ds.filteredcount(), 0);
}

TEST(DataStoreFilter, ConjunctionAndHeldRowsAreNotCounted) {
    DataStore ds(people());
    add_names(ds, {"a", "b", "c", "d"});
    ds.setitem(1, "grade", "g1");
    ds.setitem(2, "grade", "g2");
    ds.setitem(3, "grade", "g1");
    ds.setitem(4, "grade", "g1");
    ds.setitem(4, "age", 9);
    // Both conditions must hold: three rows have grade g1, but only the fourth also has age 9.
    ASSERT_EQ(ds.setfilter(eq("grade", "g1") && eq("age", 9)), 1);
    ds.filter();
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"d"}));
    // Every row is new and filled, but only the one in view counts.
    EXPECT_EQ(ds.modifiedcount(), 1);
    EXPECT_EQ(ds.filteredcount(), 3);
    // Rows in the filter buffer are numbered from 1 on their own and can still be read there.
    EXPECT_EQ(ds.getitemstring(1, "name", Buffer::Filter), "a");

    // Rows coming back from the filter buffer follow the ones already in view.
    ds.setfilter(eq("grade", "g1"));
    ds.filter();
    // "d" was in view and keeps its place, "a" and "c" return behind it in their old order, and
    // "b" with grade g2 stays held.
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"d", "a", "c"}));

    // A bad filter is refused and the one in force stays.
    {
        test::ExpectUnknownName unknown({"column nosuch"});
        EXPECT_EQ(ds.setfilter(eq("nosuch", "x")), -1);
    }
    // "nine" cannot become an integer, so the condition is refused when it is set and not when it
    // is applied. The three rows below come from the g1 filter still in force.
    EXPECT_EQ(ds.setfilter(eq("age", "nine")), -1);
    ds.filter();
    EXPECT_EQ(ds.rowcount(), 3);
}

TEST(DataStoreFind, RangesDirectionAndTypes) {
    DataStore ds(people());
    add_names(ds, {"x", "y", "x", "z", "x"});
    // The two numbers are the first and last row to look at, both included. A first row greater
    // than the last searches backwards: from 4 to 2 it passes "z" and stops at row 3.
    EXPECT_EQ(ds.find(eq("name", "x"), 1, 5), 1);
    EXPECT_EQ(ds.find(eq("name", "x"), 2, 5), 3);
    EXPECT_EQ(ds.find(eq("name", "x"), 5, 1), 5);
    EXPECT_EQ(ds.find(eq("name", "x"), 4, 2), 3);
    // A range of one row is valid; row 4 holds "z", so nothing is found.
    EXPECT_EQ(ds.find(eq("name", "x"), 4, 4), 0);
    // An end beyond the last row is cut to the rows there are.
    EXPECT_EQ(ds.find(eq("name", "x"), 2, 99), 3);
    EXPECT_EQ(ds.find(eq("name", "w"), 1, 5), 0);
    EXPECT_EQ(ds.find(eq("hanghao", "04"), 1, 5), 4);  // integer column compares numbers
    // A column can be given by number: this looks for the value 5 in column 5, hanghao.
    EXPECT_EQ(ds.find(eq(5, 5), 1, 5), 5);
    EXPECT_EQ(ds.find(eq("name", "x") && eq("hanghao", 3), 1, 5), 3);
    {
        test::ExpectUnknownName unknown({"column nosuch"});
        // An error gives -1 and a plain miss gives 0, so a caller that tests only for a nonzero
        // result would take the error for a hit.
        EXPECT_EQ(ds.find(eq("nosuch", "x"), 1, 5), -1);
    }
    EXPECT_EQ(ds.find(eq("hanghao", "three"), 1, 5), -1);
    DataStore empty(people());
    // On an empty store a search is a miss, not an error.
    EXPECT_EQ(empty.find(eq("name", "x"), 1, 5), 0);
}

TEST(DataStoreSort, ParsesColumnLists) {
    // Sort keys refer to columns by their place in this list: class_name is 1, hanghao 2,
    // subject_no 3 and create_time 4.
    GridDef def;
    def.columns = {test::column("class_name", ColType::Text, 10), test::column("hanghao", ColType::Integer),
                   test::column("subject_no", ColType::Integer), test::column("create_time", ColType::DateTime)};
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::pair<int, bool>> keys;
    };
    // Each expected key is a column number and whether it is ascending. The direction may be in
    // either case, defaults to ascending and may follow a comma, as in "subject_no,a"; an "a" with
    // no column before it is refused. A blank list is valid and means no keys.
    const Case cases[] = {
        {"hanghao a", true, {{2, true}}},
        {"create_time a", true, {{4, true}}},
        {"subject_no,a", true, {{3, true}}},
        {"class_name A, hanghao d", true, {{1, true}, {2, false}}},
        {"class_name D,hanghao", true, {{1, false}, {2, true}}},
        {"hanghao", true, {{2, true}}},
        {"#2 d", true, {{2, false}}},
        {"  ", true, {}},
        {"nosuch a", false, {}},
        {"hanghao x", false, {}},
        {"a", false, {}},
        {"hanghao a d", false, {}},
        {"hanghao a; drop table data_class", false, {}},
        {"#9 a", false, {}},
    };
    for (const Case& c : cases) {
        // The odd starting key shows what the parser does with the caller's list: success replaces
        // it, even with nothing for a blank text, and failure leaves it there.
        std::vector<SortKey> keys = {{99, false}};
        EXPECT_EQ(parse_sort(def, QString::fromUtf8(c.text), keys), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(keys.size(), 1u) << c.text;  // left untouched
            continue;
        }
        // This must stop the test on a mismatch, because the loop below indexes both lists with
        // the same counter.
        ASSERT_EQ(keys.size(), c.keys.size()) << c.text;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].colno, c.keys[i].first) << c.text;
            EXPECT_EQ(keys[i].ascending, c.keys[i].second) << c.text;
        }
    }
}

TEST(DataStoreSort, TypedStableAndNullsFirst) {
    DataStore ds(people());
    add_names(ds, {"e", "d", "c", "b", "a"});
    // In order of the names e, d, c, b, a. The two tens and the two nines show whether equal keys
    // keep their order, and 10 against 9 shows that they are not compared as text, which would put
    // 10 first.
    const QVariant ages[] = {10, 9, QVariant(), 10, 9};
    for (int r = 1; r <= 5; ++r) ds.setitem(r, "age", ages[r - 1]);
    ASSERT_EQ(ds.setsort("age a"), 1);
    ds.sort();
    // Numbers compare as numbers, null first, equal keys keep their order.
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"c", "d", "a", "e", "b"}));
    ds.setsort("age d, name a");
    ds.sort();
    // Descending order turns the place of null round as well: "c" comes last. The second key
    // orders the ties, "b" before "e" and "a" before "d".
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"b", "e", "a", "d", "c"}));
    EXPECT_EQ(ds.setsort("bogus a"), -1);
    ds.sort();  // the last good sort list stays
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"b", "e", "a", "d", "c"}));
}

TEST(DataStoreCopy, CopiesAreNewRowsOfTheTarget) {
    DataStore from(people()), to(people());
    add_names(from, {"a", "b", "c"});
    from.setitem(2, "grade", "");
    add_names(to, {"z"});
    // Rows 2 to 3 go in before row 1 of the target, ahead of "z". Success is 1, not the number of
    // rows copied.
    ASSERT_EQ(from.rowscopy(2, 3, Buffer::Primary, to, 1, Buffer::Primary), 1);
    EXPECT_EQ(column_texts(to, "name"), QStringList({"b", "c", "z"}));
    EXPECT_EQ(to.getitemstatus(1), RowStatus::NewModified);
    // The copy keeps an empty text empty and a null null.
    EXPECT_FALSE(to.isnull(1, "grade"));
    EXPECT_TRUE(to.isnull(2, "grade"));
    // The current name is "b", yet with the last argument true the call gives null, as befits a
    // row that has never been stored.
    EXPECT_TRUE(to.isnull(1, "name", Buffer::Primary, true));
    EXPECT_EQ(from.rowcount(), 3);
    // The two copies count as changes to be saved, along with "z".
    EXPECT_EQ(to.modifiedcount(), 3);

    // A target row of 0 appends, and rows copied into the filter buffer do not show up in
    // rowcount.
    ASSERT_EQ(from.rowscopy(1, 1, Buffer::Primary, to, 0, Buffer::Filter), 1);
    EXPECT_EQ(to.filteredcount(), 1);
    EXPECT_EQ(to.rowcount(), 3);
    // A start after the end is refused here, whereas find takes it as a backward search. A
    // position far past the target's last row and the delete buffer as a target are refused too.
    EXPECT_EQ(from.rowscopy(3, 2, Buffer::Primary, to, 0, Buffer::Primary), -1);
    EXPECT_EQ(from.rowscopy(1, 1, Buffer::Primary, to, 9, Buffer::Primary), -1);
    EXPECT_EQ(from.rowscopy(1, 1, Buffer::Primary, to, 0, Buffer::Delete), -1);
}

// Gives each test its own temporary directory, which is removed with its files when the fixture is
// destroyed.
class DataStoreFiles : public ::testing::Test {
protected:
    // Each call writes a new file, numbered from 1. The file object closes and flushes when the
    // function returns, so the caller can read the path at once.
    QString write(const QByteArray& bytes) {
        const QString path = dir_.filePath(QString::number(++n_) + ".txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
    int n_ = 0;
};

TEST_F(DataStoreFiles, ImportsUtf8AndGbk) {
    // The same two rows in GBK; the loop below also reads them as UTF-8 with and without a
    // byte-order mark, and the mark must not end up in the first class name.
    const QByteArray gbk("\xd2\xbb\xb0\xe0\t\xb3\xf5\xd2\xbb\r\n\xb6\xfe\xb0\xe0\t\xb3\xf5\xb6\xfe\r\n");
    const QByteArray utf8 = QStringLiteral("一班\t初一\n二班\t初二\n").toUtf8();
    const QByteArray files[] = {gbk, utf8, "\xEF\xBB\xBF" + utf8};
    for (const QByteArray& bytes : files) {
        DataStore ds(griddef(QStringLiteral("dw_class")));
        // The result is the number of rows added. Fields fill the columns from the first one on,
        // so a line with two fields sets class_name and grade_name.
        EXPECT_EQ(ds.importfile(write(bytes)), 2);
        EXPECT_EQ(column_texts(ds, "class_name"), QStringList({"一班", "二班"}));
        EXPECT_EQ(column_texts(ds, "grade_name"), QStringList({"初一", "初二"}));
        // Fields the text does not hold stay as a new row has them.
        EXPECT_TRUE(ds.isnull(1, "term"));
        EXPECT_EQ(ds.getitemstatus(2), RowStatus::NewModified);
        EXPECT_EQ(ds.modifiedcount(), 2);
    }
}

TEST_F(DataStoreFiles, ImportRulesAndRefusals) {
    DataStore ds(people());
    add_names(ds, {"old"});
    // Extra fields are ignored, an empty number is null, an empty text is empty text, blank lines
    // are skipped.
    EXPECT_EQ(ds.importstring("a\t\t\t\t1\textra\n\nb\tg\t12\t2024-05-06\t2\n"), 2);
    EXPECT_EQ(column_texts(ds, "name"), QStringList({"old", "a", "b"}));
    // In the line for "a" the grade and age fields are both empty: the text column gets empty
    // text, the integer column null.
    EXPECT_FALSE(ds.isnull(2, "grade"));
    EXPECT_TRUE(ds.isnull(2, "age"));
    EXPECT_EQ(ds.getitemnumber(3, "age"), 12);
    EXPECT_EQ(ds.getitemdatetime(3, "born"), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));

    // A field that does not fit its column adds nothing at all.
    EXPECT_EQ(ds.importstring("c\tg\t1\nd\tg\tmany\n"), -2);
    // The second line's name has eleven characters for a width of 10, so the first line, which
    // fits, is not added either.
    EXPECT_EQ(ds.importstring("c\tg\t1\nabcdefghijk\tg\t1\n"), -2);
    EXPECT_EQ(ds.importstring("甲乙丙丁戊己庚辛壬癸\tg\n"), 1);  // ten characters fit a width of 10
    // The four rows are "old", "a", "b" and the ten-character name; nothing is left of the two
    // refused imports.
    EXPECT_EQ(ds.rowcount(), 4);

    EXPECT_EQ(ds.importfile(QString()), -1);
    EXPECT_EQ(ds.importfile(dir_.filePath("missing.txt")), -1);
    // Text without any line is no error: 0 rows were added. Failures have negative results, -1 for
    // a file that cannot be read and -2 for a field that does not fit.
    EXPECT_EQ(ds.importstring(""), 0);
}

TEST_F(DataStoreFiles, ImportsTheClipboard) {
    // The clipboard belongs to the Qt application object, which must exist before it is used.
    test::ensure_app();
    QGuiApplication::clipboard()->setText(QStringLiteral("三班\t初三\n"));
    DataStore ds(griddef(QStringLiteral("dw_class")));
    EXPECT_EQ(ds.importclipboard(), 1);
    EXPECT_EQ(ds.getitemstring(1, "class_name"), "三班");

    // Plain-text bytes in GBK, as a program that knows no UTF-8 leaves them.
    auto* gbk = new QMimeData;
    gbk->setData(QStringLiteral("text/plain"), QByteArray("\xcb\xc4\xb0\xe0\t\xb3\xf5\xcb\xc4\r\n"));
    // The clipboard takes ownership of the data object, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(gbk);
    EXPECT_EQ(ds.importclipboard(), 1);
    // The second import appends to the rows already there, so its row is number 2.
    EXPECT_EQ(ds.getitemstring(2, "class_name"), "四班");
    EXPECT_EQ(ds.getitemstring(2, "grade_name"), "初四");
}

TEST_F(DataStoreFiles, SaveAsWritesTabSeparatedTextThatImportsBack) {
    DataStore ds(people());
    add_names(ds, {"一班", "b"});
    ds.setitem(1, "age", 12);
    ds.setitem(1, "born", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    ds.setitem(2, "grade", "初一");
    const QString path = dir_.filePath("out.txt");
    // The second argument asks for a first line with the column names.
    ASSERT_EQ(ds.saveas(path, true), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Null fields are written as nothing between the tabs, lines end in CR LF, and a date always
    // carries its time.
    EXPECT_EQ(text, QStringLiteral("name\tgrade\tage\tborn\thanghao\r\n"
                                   "一班\t\t12\t2024-05-06 07:08:09\t1\r\n"
                                   "b\t初一\t\t\t2\r\n"));

    DataStore back(people());
    // Saved again over the same file without the names, so that it holds the two data rows and
    // nothing else.
    ASSERT_EQ(ds.saveas(path), 1);
    EXPECT_EQ(back.importfile(path), 2);
    // Column 2 is left out because the grade of row 1 is null: it is written as an empty field,
    // and an import reads that back as empty text.
    for (int c = 1; c <= 5; ++c)
        if (c != 2) EXPECT_EQ(back.getitem(1, c), ds.getitem(1, c)) << c;
    EXPECT_EQ(back.getitemstring(2, "grade"), "初一");
    // Saving does not create missing directories; it fails with -1.
    EXPECT_EQ(ds.saveas(dir_.filePath("no/such/dir/x.txt")), -1);
}

// Without a byte-order mark the bytes themselves decide. 0xB0 cannot begin a UTF-8 character, so
// the first sample is read as GBK, while the valid UTF-8 of the second is kept as such.
TEST(TextCodec, DetectsTheEncoding) {
    EXPECT_EQ(decode_text(QByteArray("\xb0\xe0\xbc\xb6")), QStringLiteral("班级"));
    EXPECT_EQ(decode_text(QStringLiteral("班级").toUtf8()), QStringLiteral("班级"));
    EXPECT_EQ(decode_text("\xEF\xBB\xBF" + QStringLiteral("班级").toUtf8()), QStringLiteral("班级"));
    // FF FE marks little-endian UTF-16, so the loop appends the low byte first: U+73ED becomes ED
    // 73.
    QByteArray utf16("\xFF\xFE");
    for (QChar ch : QStringLiteral("班\t级")) {
        utf16.append(static_cast<char>(ch.unicode() & 0xFF));
        utf16.append(static_cast<char>(ch.unicode() >> 8));
    }
    EXPECT_EQ(decode_text(utf16), QStringLiteral("班\t级"));
    EXPECT_EQ(decode_text("plain ascii"), QStringLiteral("plain ascii"));

    // The decoder that stands in when Qt lacks the codec reads the same text.
    EXPECT_EQ(decode_gb18030_iconv(QByteArray("\xd2\xbb\xb0\xe0\t\xb3\xf5")), QStringLiteral("一班\t初"));
    // A byte that cannot begin a character becomes one U+FFFD and decoding goes on with the next
    // byte, so the character after it is not lost.
    EXPECT_EQ(decode_gb18030_iconv(QByteArray("a\xff\xb0\xe0")), QStringLiteral("a\uFFFD班"));
}

}  // namespace
}  // namespace orv
