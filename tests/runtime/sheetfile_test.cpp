// Reading tables that other programs wrote: workbooks made by a spreadsheet program (.xlsx, .xls),
// comma- and tab-separated text in UTF-8 and GBK, and files that are no table at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "runtime/grid/datastore.h"
#include "runtime/files/sheetfile.h"
#include "schema/griddefs.h"

namespace orv {
namespace {

const QString kFixtures = QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/");

class SheetFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(SheetFile, ReadsEveryKnownKindInColumnOrder) {
    const TableRows classes = {{"一班", "初一"}, {"二班", "初一"}, {"三班", "初二"}, {"四班"}};
    struct Case {
        const char* what;
        QString path;
        TableRows rows;
    };
    const Case cases[] = {
        {"xlsx from a spreadsheet program", kFixtures + "classes.xlsx", classes},
        {"xls from a spreadsheet program", kFixtures + "classes.xls", classes},
        {"tab-separated UTF-8", write("t.txt", QStringLiteral("一班\t初一\r\n\r\n二班\t\t甲\n").toUtf8()),
         {{"一班", "初一"}, {"二班", "", "甲"}}},
        {"comma-separated GBK", write("g.csv", QByteArray("\xd2\xbb\xb0\xe0,\xb3\xf5\xd2\xbb\r\n")), {{"一班", "初一"}}},
        {"quoted commas, quotes and line breaks", write("q.csv", QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n\"x\ny\",z\n")),
         {{"a,b", "say \"hi\""}, {"x\ny", "z"}}},
        {"commas in a .txt without tabs", write("c.txt", QByteArray("a,b\nc,d\n")), {{"a", "b"}, {"c", "d"}}},
        {"tabs win over commas", write("m.txt", QByteArray("a,b\tc\n")), {{"a,b", "c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRows rows;
        QString error;
        ASSERT_TRUE(read_table_file(c.path, rows, &error)) << error.toStdString();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(SheetFile, RefusesWhatIsNoTable) {
    const QString paths[] = {
        QString(),
        dir_.filePath("missing.xlsx"),
        write("broken.xlsx", QByteArray("PK\x03\x04 not really a zip archive")),
        write("broken.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not a workbook")),
        write("picture.doc", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        TableRows rows;
        EXPECT_FALSE(read_table_file(path, rows));
        EXPECT_TRUE(rows.empty());
        DataStore ds(griddef(QStringLiteral("dw_class")));
        EXPECT_EQ(ds.importfile(path), -1);
        EXPECT_EQ(ds.rowcount(), 0);
    }
}

TEST_F(SheetFile, WorkbookRowsFillTheGridColumnByColumn) {
    DataStore ds(griddef(QStringLiteral("dw_class")));
    EXPECT_EQ(ds.importfile(kFixtures + "classes.xlsx"), 4);
    EXPECT_EQ(ds.getitemstring(3, "class_name"), "三班");
    EXPECT_EQ(ds.getitemstring(3, "grade_name"), "初二");
    EXPECT_TRUE(ds.isnull(4, "grade_name"));
}

}  // namespace
}  // namespace orv
