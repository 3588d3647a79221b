#include "output/export.h"

#include <QSaveFile>

#include <algorithm>
#include <functional>

#include "output/text_helpers.h"
#include "runtime/grid/datawindow.h"
#include "core/edition.h"
#include "runtime/ui/file_dialog.h"
#include "runtime/ui/prompter.h"
#include "runtime/text/strings.h"
#include "runtime/text/textcodec.h"
#include "runtime/files/workbook.h"

namespace orv {

namespace {

const QString kDialogTitle = QStringLiteral("请选择导出文件");

void show_failure(const QString& path, const QString& reason) {
    messagebox(QStringLiteral("警告"), QStringLiteral("导出失败，文件“%1”没有写入：%2").arg(path, reason), Icon::StopSign);
}

// A cell of the grid, or false when the grid has no such row or column.
bool grid_value(const DataStore& grid, int row, int col, QVariant& value) {
    if (row < 1 || row > grid.rowcount() || col < 1 || col > grid.columncount()) return false;
    value = grid.getitem(row, col);
    return true;
}

QString range(int first_index, int row_a, int last_index, int row_b) {
    return get_char(first_index) + QString::number(row_a) + QLatin1Char(':') + get_char(last_index) +
           QString::number(row_b);
}

// The title block that both overview sheets open with: centred rows, the merged title in size 25,
// the merged corner A2:A3 with its diagonal and text.
void overview_heading(Worksheet& sheet, int centred_rows, int last_index, const QString& title, const QString& corner) {
    sheet.centre_rows(1, centred_rows + 3);
    sheet.merge(range(0, 1, last_index, 1));
    sheet.merge(QStringLiteral("a2:a3"));
    sheet.set_diagonal(2, 1);
    sheet.set_font_size(1, 1, 25);
    sheet.set_value(1, 1, title);
    sheet.set_value(2, 1, corner);
}

// Row heights and column widths of the week sheets, in points and characters.
constexpr double kLinePoints = 15;     // one line of the default font
constexpr double kTitlePoints = 34;    // one line of the title's size 25
constexpr double kMinColumnWidth = 8;  // about the default width

// One merged block per day across row 2, `width` columns each, captioned "星期一" ….
void day_headers(Worksheet& sheet, int days, int width) {
    int old_pos = 1, curren_pos = width;
    for (int week_no = 1; week_no <= days; ++week_no) {
        sheet.merge(range(old_pos, 2, curren_pos, 2));
        sheet.set_value(2, old_pos + 1, QStringLiteral("星期") + convert_chinese(week_no));
        old_pos = curren_pos + 1;
        curren_pos += width;
    }
}

// Runs a layout into a new workbook and saves it under a name the user picks. The library
// edition's timetable views save their grid as tab-separated text instead.
template <class Layout>
int export_workbook(const DataWindow& grid, Layout&& layout) {
    if constexpr (kLibraryEdition) return export_file(grid);
    QString path, fname;
    if (getfilesavename(kDialogTitle, path, fname, QStringLiteral("xlsx"), QStringLiteral("Excel文件(*.xlsx),*.xlsx")) != 1)
        return 0;
    if (!workbook_writer_available()) {
        messagebox(QStringLiteral("信息提示"), QStringLiteral("连接EXCEL失败，请检查计算机中是否安装了EXCEL!"), Icon::None);
        return -1;
    }
    Workbook book;
    if (!book.activate(QStringLiteral("sheet1")) || !layout(book)) {
        show_failure(path, QStringLiteral("表格中缺少要导出的数据"));
        return -1;
    }
    QString error;
    if (!book.save(path, &error)) {
        show_failure(path, error);
        return -1;
    }
    return 1;
}

}  // namespace

bool write_vertical_sheet(Worksheet& sheet, const QString& set_name, int days, int periods, int centred_rows,
                          const QString& corner, const DataStore& grid) {
    const int cells = days * periods;
    overview_heading(sheet, centred_rows, cells, set_name + QStringLiteral("(竖排)"), corner);
    day_headers(sheet, days, periods);
    for (int col_no = 1; col_no <= cells; ++col_no) {
        const int period = col_no % periods == 0 ? periods : col_no % periods;
        sheet.set_value(3, col_no + 1, period);
    }
    for (int row_no = 1; row_no <= grid.rowcount(); ++row_no)
        for (int col_no = 1; col_no <= cells + 1; ++col_no) {
            QVariant v;
            if (!grid_value(grid, row_no, col_no, v)) return false;
            sheet.set_value(row_no + 3, col_no, v);
        }
    return true;
}

bool write_horizontal_sheet(Worksheet& sheet, const QString& set_name, int days, int periods, int classes,
                            const DataStore& grid) {
    const int columns = days * classes;
    overview_heading(sheet, periods, columns, set_name + QStringLiteral("(横排)"), QStringLiteral("课时 班级"));
    day_headers(sheet, days, classes);
    for (int col_no = 1; col_no <= columns; ++col_no) {
        const int banji_no = col_no % classes == 0 ? classes : col_no % classes;
        QVariant v;
        if (!grid_value(grid, banji_no, 1, v)) return false;
        sheet.set_value(3, col_no + 1, v);
    }
    for (int row_no = 1; row_no <= periods; ++row_no) sheet.set_value(row_no + 3, 1, row_no);
    for (int col_no = 1; col_no <= columns; ++col_no) {
        const int banji_no = col_no % classes == 0 ? classes : col_no % classes;
        const int week_no = (col_no + classes - 1) / classes;  // the day whose block holds this column
        for (int row_no = 1; row_no <= periods; ++row_no) {
            QVariant v;
            if (!grid_value(grid, banji_no, (week_no - 1) * periods + row_no + 1, v)) return false;
            sheet.set_value(row_no + 3, col_no + 1, v);
        }
    }
    return true;
}

bool write_week_sheet(Worksheet& sheet, const QString& set_name, const QString& second_title, int days,
                      int periods, const DataStore& grid) {
    sheet.centre_rows(1, periods + 3);
    sheet.merge(QStringLiteral("A1:") + get_char(days) + QLatin1Char('1'));
    sheet.set_font_size(1, 1, 25);
    sheet.set_value(1, 1, set_name);
    sheet.merge(QStringLiteral("A2:") + get_char(days) + QLatin1Char('2'));
    sheet.set_value(2, 1, second_title);
    sheet.set_diagonal(3, 1);
    sheet.set_value(3, 1, QStringLiteral("节 星期"));
    for (int week_no = 1; week_no <= days; ++week_no)
        sheet.set_value(3, week_no + 1, QStringLiteral("星期") + convert_chinese(week_no));
    for (int class_no = 1; class_no <= periods; ++class_no) {
        sheet.set_value(class_no + 3, 1, class_no);
        sheet.set_wrap(class_no + 3, 1);  // centred from top to bottom, level with the lessons
    }
    int lines = 1;
    for (int class_no = 1; class_no <= periods; ++class_no)
        for (int week_no = 1; week_no <= days; ++week_no) {
            QVariant v;
            if (!grid_value(grid, class_no, week_no + 1, v)) return false;
            if (v.typeId() == QMetaType::QString) {
                // A lesson's lines separated by one line feed, whatever the grid separates them with.
                v = plain_line_breaks(v.toString());
                lines = std::max(lines, static_cast<int>(v.toString().count(QLatin1Char('\n'))) + 1);
            }
            sheet.set_value(class_no + 3, week_no + 1, v);
            sheet.set_wrap(class_no + 3, week_no + 1);
        }
    // Every line of a lesson in sight: the period rows as high as the lesson of most lines needs,
    // the title row as high as its large letters, and each column as wide as its widest text.
    sheet.set_row_height(1, kTitlePoints);
    for (int class_no = 1; class_no <= periods; ++class_no) sheet.set_row_height(class_no + 3, lines * kLinePoints + 4);
    for (int col = 1; col <= days + 1; ++col) {
        double widest = kMinColumnWidth;
        for (int row = 3; row <= periods + 3; ++row)
            widest = std::max(widest, Worksheet::text_width(sheet.value(row, col).toString()) + 2);
        sheet.set_column_width(col, widest);
    }
    return true;
}

int export_class_overview(const DataWindow& grid, const QString& set_name, int days, int periods, int classes) {
    return export_workbook(grid, [&](Workbook& book) {
        if (!write_vertical_sheet(*book.active(), set_name, days, periods, grid.rowcount(),
                                  QStringLiteral("班级 课时"), grid))
            return false;
        return write_horizontal_sheet(book.add_sheet(QStringLiteral("sheet2")), set_name, days, periods, classes, grid);
    });
}

int export_teacher_overview(const DataWindow& grid, const QString& set_name, int days, int periods, int teachers) {
    return export_workbook(grid, [&](Workbook& book) {
        return write_vertical_sheet(*book.active(), set_name, days, periods, teachers, QStringLiteral("教师 课时"), grid);
    });
}

int export_class_week(const DataWindow& grid, const QString& set_name, const QString& name, int days, int periods) {
    return export_workbook(
        grid, [&](Workbook& book) { return write_week_sheet(*book.active(), set_name, name, days, periods, grid); });
}

int export_teacher_week(const DataWindow& grid, const QString& set_name, const QString& name, int days, int periods) {
    return export_workbook(grid, [&](Workbook& book) {
        return write_week_sheet(*book.active(), set_name, name + QStringLiteral("老师"), days, periods, grid);
    });
}

// ---------------------------------------------------------------- text export

namespace {

// A field of the text: each line break inside it (a line feed, a carriage return or the two
// together) and each tab becomes one blank, so that a row stays one line and its fields stay apart.
QString text_field(const QString& value) {
    QString field = plain_line_breaks(value);
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    field.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return field;
}

}  // namespace

bool write_text(const DataWindow& grid, QIODevice& out) {
    // A column goes out when it is shown and has a heading (given by its definition or set since).
    std::vector<int> fields;
    for (int col = 1; col <= grid.columncount(); ++col)
        if (grid.hasheading(col) && grid.visible(col)) fields.push_back(col);
    const QByteArray tab("\t"), end("\r\n");
    auto write_line = [&](const std::function<QString(int col)>& field) {
        QByteArray line;
        for (int col : fields) line += encode_gbk(text_field(field(col))) + tab;
        line += end;
        return out.write(line) == line.size();
    };
    if (!write_line([&](int col) { return grid.heading(col); })) return false;
    for (int row = 1; row <= grid.rowcount(); ++row)
        if (!write_line([&](int col) { return grid.getitemstring(row, col); })) return false;
    return true;
}

int export_file(const DataWindow& ad_dw) {
    QString path, fname;
    // The dialog offers what is written: tab-separated text, in a file whose name ends in ".txt".
    if (getfilesavename(kDialogTitle, path, fname, QStringLiteral("txt"), QStringLiteral("文本文件(*.txt),*.txt")) != 1)
        return 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        show_failure(path, file.errorString());
        return -1;
    }
    if (!write_text(ad_dw, file)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        show_failure(path, reason);
        return -1;
    }
    if (!file.commit()) {
        show_failure(path, file.errorString());
        return -1;
    }
    messagebox(QStringLiteral("提示信息"), QStringLiteral("导出数据成功!"), Icon::Information);
    return 1;
}

}  // namespace orv
