// The library edition's timetable views save their grid as tab-separated text: the four
// spreadsheet exports are the text export there, with its dialog, file and message.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "output/export.h"
#include "runtime/grid/datawindow.h"
#include "runtime/text/textcodec.h"
#include "schema/griddefs.h"
#include "support/file_answers.h"
#include "support/script.h"
#include "support/testdb.h"

namespace orv::test {
namespace {

// One grid goes through all four exports and must give the same bytes each time, so the names and
// numbers passed in leave no trace in the text.
TEST(LibraryExport, TimetableViewsWriteTabSeparatedTextInsteadOfAWorkbook) {
    ensure_app();
    DataWindow week(griddef(QStringLiteral("dw_single_kechengbiao")));
    const int row = week.insertrow(0);
    week.setitem(row, 1, QStringLiteral("一"));
    week.setitem(row, 2, QStringLiteral("语文"));
    // Columns 1 to 3 stay visible; a hidden column is left out of the heading line and the data
    // line alike.
    for (int col = 4; col <= 8; ++col) week.setvisible(col, false);
    // A tab follows every field, the last included, and CRLF ends each line. Column 3 was never
    // set, so its field is empty.
    const QByteArray expected = encode_gbk(QStringLiteral("节数\t星期一\t星期二\t\r\n一\t语文\t\t\r\n"));

    QTemporaryDir dir;
    const std::vector<std::function<int()>> exports = {
        [&] { return export_class_overview(week, QStringLiteral("S"), 5, 7, 1); },
        [&] { return export_teacher_overview(week, QStringLiteral("S"), 5, 7, 1); },
        [&] { return export_class_week(week, QStringLiteral("S"), QStringLiteral("初一(1)"), 5, 1); },
        [&] { return export_teacher_week(week, QStringLiteral("S"), QStringLiteral("张三"), 5, 1); },
    };
    for (size_t k = 0; k < exports.size(); ++k) {
        SCOPED_TRACE(k);
        // Each export gets its own file, out0.txt to out3.txt, so none can pass on what an earlier
        // one wrote.
        const QString path = dir.filePath(QStringLiteral("out%1.txt").arg(k));
        // The dialog's answer must be in place before the export runs; a new object each round
        // keeps asked() at one entry.
        FileAnswers files;
        files.path(path);
        Script script;
        script.expect_box(QStringLiteral("提示信息"), QStringLiteral("导出数据成功!"));
        EXPECT_EQ(exports[k](), 1);
        ASSERT_EQ(files.asked().size(), 1u);
        EXPECT_EQ(files.asked()[0].default_extension, QStringLiteral("txt"));
        ASSERT_EQ(files.asked()[0].filters.size(), 1u);
        EXPECT_EQ(files.asked()[0].filters[0].pattern, QStringLiteral("*.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), expected);
    }
}

}  // namespace
}  // namespace orv::test
