// Exports of the timetable views: spreadsheet workbooks (.xlsx) laid out for people to read, and
// the tab-separated text of any grid.
//
// Every export asks for a file name first, in a dialog whose filter names the kind of file written
// (a name without its extension gets it); a cancelled dialog writes nothing and shows nothing
// (result 0). A file is written whole through a temporary file and put in place only then; a
// failure is shown under "警告" and never followed by a message of success (result -1).
//
// Spreadsheet layouts (row and column numbers from 1):
//   vertical overview (classes or teachers down the side, the week cells across, one merged block
//     per day, periods numbered in row 3) on "sheet1";
//   horizontal class overview (periods down the side, one column per class in every day's block)
//     on "sheet2";
//   single week (period numbers down the side, one column per day, the set's name and the class's
//     or teacher's name as merged titles) on "sheet1": each lesson's lines joined by a line feed
//     and wrapped, the rows high enough for them and each column as wide as its widest text.
// A workbook holds the sheets its layouts fill and no other.
// A successful spreadsheet export shows no message.
#pragma once

#include <QString>

class QIODevice;

namespace orv {

class DataStore;
class DataWindow;
class Worksheet;

// ---- layouts, written onto a sheet (also used by the tests without a dialog)

// Grid: column 1 the row's name, columns 2.. the week cells in week-cell order.
// `centred_rows` is how many rows below the headings are centred (the grid's row count).
// `corner` is "班级 课时" or "教师 课时". False when the grid lacks a column the layout reads.
bool write_vertical_sheet(Worksheet& sheet, const QString& set_name, int days, int periods, int centred_rows,
                          const QString& corner, const DataStore& grid);
// The class overview grid across the top, `classes` of its rows per day block.
bool write_horizontal_sheet(Worksheet& sheet, const QString& set_name, int days, int periods, int classes,
                            const DataStore& grid);
// Grid: one row per period, columns 2..days+1 the days. `second_title` is the class's name, or
// the teacher's name followed by "老师".
bool write_week_sheet(Worksheet& sheet, const QString& set_name, const QString& second_title, int days,
                      int periods, const DataStore& grid);

// ---- the exports of the view windows' "另存为" buttons (in the library edition each of them
// is the text export of the grid instead, with its dialog and messages)

// Class overview: the vertical sheet on "sheet1" and the horizontal one on "sheet2".
int export_class_overview(const DataWindow& grid, const QString& set_name, int days, int periods, int classes);
// Teacher overview: the vertical sheet on "sheet1"; `teachers` is the row count taken when the set
// was chosen.
int export_teacher_overview(const DataWindow& grid, const QString& set_name, int days, int periods, int teachers);
// Week of one class (`name` is the class) or of one teacher (`name` is the teacher; the sheet
// says "<name>老师").
int export_class_week(const DataWindow& grid, const QString& set_name, const QString& name, int days, int periods);
int export_teacher_week(const DataWindow& grid, const QString& set_name, const QString& name, int days, int periods);

// ---- text export

// Writes the tab-separated text of a grid to `out`, one line at a time: a heading line, then one
// line per row; the visible columns that have a heading (from their definition or set at run
// time, an empty one too), in column order; a tab after every field; CR LF after every line; GBK.
// Values and headings go out as the grid shows them, except that each line break and each tab
// inside one becomes a blank: every row is one line. False when a line could not be written.
bool write_text(const DataWindow& grid, QIODevice& out);
// Asks for the file ("请选择导出文件", a text file: a name that does not end in ".txt" gets it) and
// writes the grid's text into it; 1 after "导出数据成功!", 0 when the dialog was cancelled, -1
// after a failure shown under "警告".
int export_file(const DataWindow& ad_dw);

}  // namespace orv
