/*
 * Builds a data-entry window from a layout table, then loads, checks and stores the rows of its
 * grid. Creation turns the layout items into controls, and opening picks the set to show and loads
 * it. Button clicks pass through one dispatcher, which can demand a set and ask a hook before it
 * stores, steps, closes or changes rows. Loads, limits and stores work on the set held in the
 * window, so the order matters: take the set first, then load. Copy, paste and import change only
 * the grid; a later store writes the rows.
 */
#include "entrykit/entry_window.h"

#include "app/current_set.h"
#include "app/entry_values.h"
#include "app/read_failure.h"
#include "app/set_list.h"
#include "schema/window_names.h"
#include "engine/working_state.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/file_dialog.h"
#include "runtime/ui/message.h"
#include "runtime/ui/prompter.h"
#include "runtime/files/sheetfile.h"
#include "runtime/grid/reader_wait.h"
#include "runtime/text/clean_text.h"
#include "schema/griddefs.h"

#include <QFileInfo>
#include <QHash>

#include <limits>

namespace orv {

namespace {

const QString kClicked = QStringLiteral("clicked");
const QString kSong = QStringLiteral("宋体");
const QString kHint = QStringLiteral("提示");
const QString kWarn = QStringLiteral("警告");

// What the file dialog of the import offers: the kinds the import reads.
const QString kImportFilters = QStringLiteral("文本文件(*.txt *.TXT *.csv *.CSV),*.txt,excel文件(*.xlsx *.xls *.XLSX *.XLS),*.xlsx,所有文件(*),*");

}  // namespace

// The four buttons are spaced 700 units apart, left edge to left edge, and centred as a block. For
// a client area of 3000 × 1800, y is 1628 and x is 240, so the buttons start at 240, 940, 1640 and
// 2340, and the last ends at 2760, again 240 from the edge. The grid then runs from 180 down to
// 1568, 60 above the buttons.
std::vector<Item> grid_with_buttons_below(int width, int height, const char* label, const char* next, Prompt no_set) {
    constexpr int kW = 420, kH = 112, kStep = 700;
    const int y = height - kH - 60;
    const int x = (width - 3 * kStep - kW) / 2;
    return {
        {.name = "cb_5", .kind = Kind::Button, .text = "关闭", .role = Role::Close, .x = x + 3 * kStep, .y = y, .width = kW, .height = kH},
        {.name = "cb_4", .kind = Kind::Button, .text = next, .role = Role::Next, .x = x + 2 * kStep, .y = y, .width = kW, .height = kH, .no_set = no_set},
        {.name = "cb_3", .kind = Kind::Button, .text = "上一步", .role = Role::Previous, .x = x + kStep, .y = y, .width = kW, .height = kH, .no_set = no_set},
        {.name = "cb_2", .kind = Kind::Button, .text = "保存", .role = Role::Save, .x = x, .y = y, .width = kW, .height = kH},
        {.name = "st_1", .kind = Kind::Label, .text = label, .x = 60, .y = 56, .width = 400, .height = 80, .enabled = false},
        {.name = "ddlb_1", .kind = Kind::Picker, .x = 470, .y = 40, .width = 1000, .height = 100},
        {.name = "dw_1", .kind = Kind::Grid, .x = 60, .y = 180, .width = width - 120, .height = y - 60 - 180},
    };
}

// The layout is kept by reference, not copied, so it has to outlive the window.
DataEntryWindow::DataEntryWindow(const EntryLayout& layout) : Window(WindowKind::Main), layout_(layout) {}
DataEntryWindow::~DataEntryWindow() = default;

// Returns the first match in creation order, so when two buttons share a role the later one cannot
// be reached this way.
CommandButton* DataEntryWindow::button(Role role) const {
    for (const auto& [r, b] : buttons_)
        if (r == role) return b;
    return nullptr;
}

void DataEntryWindow::show(const Prompt& p) {
    if (!p.empty()) messagebox(QString::fromUtf8(p.title), QString::fromUtf8(p.text));
}

// Sets dw_1, ddlb_1 and buttons_ as it meets their items. Opening uses dw_1 without a test, so a
// layout needs a grid item; a layout without a picker item is allowed and leaves ddlb_1 null.
void DataEntryWindow::on_create() {
    set_title(QString::fromUtf8(layout_.title));
    set_icon(QStringLiteral("CAB.ICO"));
    set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = true});
    resize(layout_.width, layout_.height);
    for (const Item& item : layout_.items) {
        const QString name = QString::fromLatin1(item.name);
        const QString text = QString::fromUtf8(item.text);
        switch (item.kind) {
        case Kind::Grid:
            dw_1 = add<DataWindow>(name, griddef(QString::fromLatin1(layout_.griddef)));
            dw_1->set_geometry(item.x, item.y, item.width, item.height);
            dw_1->set_enter_as_tab(layout_.enter_as_tab);
            // A typed value passes the check of what enters the column: a name that a row needs
            // is refused blank (blanks of every width), as anything else the column cannot take.
            dw_1->itemcheck = [this](int row, int col, const QString& data) {
                // value_problem may trim its argument, so it works on a copy here; the text
                // offered by the grid is not altered by the check.
                QString value = data;
                const QString problem = value_problem(col, value);
                if (problem.isEmpty()) return DataWindow::kAccept;
                messagebox(kWarn, at_cell(row, column_title(*dw_1, col), problem) + QStringLiteral("!"), Icon::Exclamation);
                return DataWindow::kRejectRestore;
            };
            // Columns the definition heads with nothing (the set's name, the row order) stay unheaded.
            for (int col = 1; col <= dw_1->columncount(); ++col)
                if (dw_1->definition().columns[static_cast<size_t>(col - 1)].heading.isEmpty()) dw_1->setheading(col, QString());
            if (layout_.grid_menu) attach_grid_menu(*dw_1, *layout_.grid_menu);
            for (const QString& col : layout_.hidden_columns) dw_1->setvisible(col, false);
            continue;
        case Kind::Picker:
            ddlb_1 = add<DropDownListBox>(name);
            ddlb_1->set_geometry(item.x, item.y, item.width, item.height);
            // The list keeps the order in which list_sets fills it, which follows the layout's
            // picker_order.
            ddlb_1->set_sorted(false);
            // Stays disabled unless on_open finds no starting set and turns the window to
            // choosing.
            ddlb_1->set_enabled(false);
            ddlb_1->on(QStringLiteral("selectionchanged"), [this] { switch_set(); });
            continue;
        case Kind::Label: {
            auto* label = add<StaticText>(name, text);
            label->set_geometry(item.x, item.y, item.width, item.height);
            label->set_font(kSong, 10, item.bold);
            label->set_enabled(item.enabled);
            label->set_visible(item.visible);
            continue;
        }
        case Kind::Button: {
            auto* b = add<CommandButton>(name, text);
            b->set_geometry(item.x, item.y, item.width, item.height);
            b->set_font(kSong, 10);
            b->set_visible(item.visible);
            // The click handler keeps a pointer into layout_.items, so that vector must not grow
            // or be replaced while the window exists.
            const Item* it = &item;
            b->on(kClicked, [this, it] { run_role(*it); });
            buttons_.emplace_back(item.role, b);
            continue;
        }
        }
    }
}

void DataEntryWindow::on_open() {
    if (layout_.position)
        move(layout_.position->x(), layout_.position->y());
    else
        center();
    // Has to come before any load: retrieving needs the transaction, and the stores that load and
    // copy_rows read through take it from dw_1.
    dw_1->settransobject(sqlca);
    const CurrentSet start = starting_set();
    if (ddlb_1 == nullptr) {
        // A list that belongs to no set has no picker: it loads at once.
        load();
        after_load(false);
        return;
    }
    if (start.chosen()) {
        // Fixed to the starting set: the picker shows its name and cannot be opened.
        shown_ = start;
        // The list has not been filled in this mode, so the name is placed as the text of an
        // editable box instead of being selected.
        ddlb_1->set_allow_edit(true);
        ddlb_1->set_text(shown_.name);
        load();
        if (is_open()) after_load(false);  // unless the load sent the user to an earlier step
        return;
    }
    // Set only here and never reset; take_set passes it on so that the picker is updated to suit
    // the mode the window opened in.
    choosing_ = true;
    ddlb_1->set_enabled(true);
    ddlb_1->set_allow_edit(false);
    fill_picker();
    open_without_set();
}

void DataEntryWindow::fill_picker() { list_sets(*ddlb_1, layout_.picker_order); }

void DataEntryWindow::switch_set() {
    if (!choose_current_set(ddlb_1->text())) return;  // it says why; nothing changes
    // The picker yields only a name; the full set is read back after the choice has succeeded.
    show_set(current_set());
}

// The shown set changes even when the layout does not reload. The rows on screen then stay, and
// the next store that has something to write stamps them with the new set's name.
void DataEntryWindow::show_set(const CurrentSet& set) {
    shown_ = set;
    if (!layout_.reload_on_switch) return;
    // Redrawing stays off through after_load too, so the user sees the finished rows and not the
    // steps between.
    dw_1->setredraw(false);
    load();
    if (!is_open()) return;  // the load sent the user to an earlier step
    after_load(true);
    dw_1->setredraw(true);
}

bool DataEntryWindow::edits_at_stake() {
    if (ddlb_1 == nullptr || !layout_.reload_on_switch) return false;  // a switch keeps the rows shown
    // A value still being typed is not yet in the row; without accepting it first, that edit would
    // not count as a change.
    dw_1->accepttext();
    return holds_changes(*dw_1);
}

bool DataEntryWindow::store_edits() { return may_store(Role::Save) && store(); }

// Does not make the set current itself; it only brings the picker and the shown set in line with
// what was handed over.
void DataEntryWindow::take_set(const CurrentSet& set) {
    if (ddlb_1 == nullptr) return;  // a list of no set
    show_in_picker(*ddlb_1, set.name, choosing_, layout_.picker_order);
    show_set(set);
}

// Works in two ways. Without a set column it retrieves the whole table and sorts by the order
// column, "hanghao" giving the sort "hanghao a", ascending. Otherwise it reads the shown set's
// rows, and only a successful read of zero rows goes on to the copy from the previous set. A
// negative count means the read failed and is reported, never taken for an empty set.
void DataEntryWindow::load() {
    if (layout_.set_column.isEmpty()) {
        // A list shared by every set: all of it, in its row order.
        const int n = dw_1->retrieve();
        dw_1->setsort(layout_.order_column + QStringLiteral(" a"));
        dw_1->sort();
        if (n < 0) report_read_failure();
        return;
    }
    const int n = load_set_rows(*dw_1, layout_.set_column, shown_.name);
    if (n < 0) {
        report_read_failure();
        return;
    }
    if (n > 0 || !layout_.copy_previous_set) return;
    const QString source = previous_set(shown_.name);
    if (source.isEmpty()) return;
    // The source rows are read into a separate store with the same definition, so a failed read
    // leaves the grid empty and not half filled.
    DataStore from(dw_1->definition(), dw_1->transobject());
    if (load_set_rows(from, layout_.set_column, source) < 0) {
        report_read_failure();
        return;
    }
    insert_set_rows(*dw_1, 1, from, layout_.set_column, shown_.name);
    if (layout_.number_previous_copy && !layout_.order_column.isEmpty()) renumber(*dw_1, layout_.order_column);
}

// An empty prompt shows no box, yet the answer is still false, so callers must stop on the result
// and not rely on the message.
bool DataEntryWindow::require_set(const Prompt& prompt) {
    if (shown_.chosen()) return true;
    show(prompt);
    if (ddlb_1) ddlb_1->set_focus();
    return false;
}

// Reaching the limit exactly is allowed: with a limit of 50 and 48 rows, 2 more fit and 3 are
// refused. A limit of zero or less means none.
bool DataEntryWindow::room_for(int more) {
    if (layout_.row_limit <= 0 || dw_1->rowcount() + more <= layout_.row_limit) return true;
    messagebox(kWarn, QString::fromUtf8(layout_.limit_text), Icon::Exclamation);
    return false;
}

SaveResult DataEntryWindow::write() {
    if (!layout_.renames_carried) return save(*dw_1);
    // The renames are handed to save as a callback, not run beforehand, so that they share its
    // transaction and the names and their uses change together.
    return save(*dw_1, [this] { return carry_renames(*layout_.renames_carried, *dw_1); });
}

// The order of steps matters. The pending edit is accepted before anything is counted, and blank
// new rows go before the count, so an untouched added row does not force a write. The checks
// follow, and stamping comes after them, so a refused store leaves row numbers and set names as
// they were. The blank rows are gone even when the store is then refused.
bool DataEntryWindow::store() {
    dw_1->accepttext();
    before_store();
    drop_blank_new_rows(*dw_1);
    // With nothing to write the answer is true before any check, so a step can go on without a set
    // or with rows that were already there.
    if (dw_1->modifiedcount() + dw_1->deletedcount() == 0) return true;
    // Evaluated left to right and stopped at the first refusal, so the user gets one problem at a
    // time and the cursor stays on it.
    if (blank_required_name() || !rows_ok() || repeated_key_name()) return false;
    // Rows are never stored under an empty set name.
    if (!layout_.set_column.isEmpty() && !require_set(layout_.no_set)) return false;
    stamp_rows(*dw_1, layout_.order_column, layout_.set_column, shown_.name, layout_.trim_columns);
    return save_ok(write());
}

void DataEntryWindow::step(Role role) {
    if (!store()) return;  // a failed store keeps the user here, with every edit
    if (!ready_for(role)) return;
    const char* target = role == Role::Next ? layout_.next_window : layout_.previous_window;
    // The neighbour is opened before this window closes. If there is no target or it does not
    // open, this window stays, though its rows are stored by then.
    if (target == nullptr || open_on_shown_set(target) == nullptr) return;
    close();
}

Window* DataEntryWindow::open_on_shown_set(const char* window) {
    const QString name = QString::fromLatin1(window);
    // The shown set is passed on explicitly because the current set may have changed elsewhere
    // since this window loaded.
    return shown_.chosen() ? open_window_on_set(name, shown_) : open_window(name);
}

void DataEntryWindow::close_button() {
    close();
    if (layout_.close_clears_set) clear_current_set();
}

// Does not stop at the first match: if row 2 is edited and rows 1 and 5 hold the same name, two
// messages appear, naming 1 and 5. The comparison is exact, blanks included, unlike the trimmed
// one in repeated_key_name.
void DataEntryWindow::warn_repeated_name(int row, const QString& column, const QString& data, const char* text) {
    for (int i = 1; i <= dw_1->rowcount(); ++i) {
        if (i == row || dw_1->isnull(i, column) || dw_1->getitemstring(i, column) != data) continue;
        messagebox(kWarn, QString::fromUtf8(text).arg(i));
        dw_1->setrow(row);
        dw_1->setcolumn(column);
    }
}

// A load override may call this, so the window can be closed when load returns; that is why
// on_open and show_set test is_open before they go on.
void DataEntryWindow::give_way_to(const char* window, const QString& text) {
    messagebox(kHint, text);
    open_on_shown_set(window);
    close();
}

// Unlike load, an empty result is not filled from the previous set: the list of names decides
// which rows exist.
bool DataEntryWindow::load_following(const QString& name_column, const QStringList& names) {
    const QString set = shown_.name;
    if (load_set_rows(*dw_1, layout_.set_column, set) < 0) {
        report_read_failure();
        return false;
    }
    sync_rows_by_name(*dw_1, name_column, names, kRowOrder, [&](int row) { dw_1->setitem(row, layout_.set_column, set); });
    return true;
}

void DataEntryWindow::run_role(const Item& item) {
    // Only buttons that carry a no_set prompt are held back here. A save button without one still
    // reaches store, which asks for a set itself once there are rows to write.
    if (!item.no_set.empty() && !require_set(item.no_set)) return;
    switch (item.role) {
    case Role::Save:
        if (may_store(item.role)) store();
        break;
    case Role::Next:
    case Role::Previous:
        if (may_store(item.role)) step(item.role);
        break;
    case Role::Close: close_button(); break;
    case Role::Add: add_row(); break;
    case Role::Insert: insert_row(); break;
    case Role::Delete: delete_row(); break;
    case Role::Copy: copy_rows(); break;
    case Role::Paste: paste_rows(); break;
    case Role::Import: import_rows(); break;
    case Role::None: break;
    }
}

void DataEntryWindow::copy_rows() {
    BusyPointer busy;
    if (messagebox(kHint, QStringLiteral("你确定是从这儿开始插入吗?"), Icon::Question, Buttons::YesNo, 1) != 1) return;
    // The block goes in right behind this row: with the cursor on row 3 it starts at row 4, and an
    // anchor of 0 puts it at the top.
    const int anchor = dw_1->getrow();
    // A dialog that cannot open, or one closed through its close box, chose nothing.
    const QString source = open_response(win::w_class_copy, this) == 1 ? message.StringParm : QString();
    if (source.isEmpty()) {
        messagebox(kHint, QStringLiteral("你没有选择任何复制的数据源!"));
    } else {
        DataStore from(dw_1->definition(), dw_1->transobject());
        // Read into a separate store first, so the number of rows is known and the limit can be
        // tested before the grid changes.
        const int n = load_set_rows(from, layout_.set_column, source);
        if (n < 0) report_read_failure();
        else if (n == 0) messagebox(kHint, QStringLiteral("没有导入任何数据!"));
        else if (room_for(n)) insert_set_rows(*dw_1, anchor + 1, from, layout_.set_column, shown_.name);
    }
    // Reached after every outcome except a "no" to the first question, so an override cannot
    // assume that rows were added.
    after_copy();
}

void DataEntryWindow::report_import(int result) {
    if (result == -2)
        messagebox(kWarn, QStringLiteral("有数据超出了所在列的宽度或类型,没有导入任何数据!"), Icon::Exclamation);
}

namespace {
// The fields of a row up to its last one that holds something.
qsizetype used_fields(const QStringList& fields) {
    // Gaps inside the row count, only the blank tail does not: "a", "", "b", " " gives 3.
    qsizetype n = fields.size();
    while (n > 0 && fields[n - 1].trimmed().isEmpty()) --n;
    return n;
}
}  // namespace

// Counting stops at the first column that is read-only or unheaded, even if usable ones follow:
// with the third of four columns unheaded the result is 2. The definition's columns count from 0,
// heading() from 1.
int import_columns(const DataWindow& dw) {
    int n = 0;
    while (n < dw.columncount() && dw.definition().columns[static_cast<size_t>(n)].editable &&
           !without_blanks(dw.heading(n + 1)).isEmpty())
        ++n;
    return n;
}

// Fields are compared only as far as both the row and the fillable columns reach, so a row holding
// just the first heading also matches. The counted headings are never blank, so a blank field
// within them fails the comparison; `any` stays false only when there was nothing to compare.
bool is_heading_row(const DataWindow& dw, const QStringList& fields) {
    bool any = false;
    const int columns = import_columns(dw);
    for (int i = 0; i < fields.size() && i < columns; ++i) {
        const QString field = without_blanks(fields[i]);
        if (field != without_blanks(dw.heading(i + 1))) return false;
        any = any || !field.isEmpty();
    }
    return any;
}

bool DataEntryWindow::leave_out_heading_row(std::vector<QStringList>& rows) {
    if (rows.empty() || !is_heading_row(*dw_1, rows.front())) return false;
    rows.erase(rows.begin());
    messagebox(kHint, kHeadingRowLeftOutText);
    return true;
}

// `col` counts from 1. Columns that are neither integer nor text pass unchecked here. The required
// flag has effect only for a column that is also in trim_columns; any other required column is
// caught when blank by blank_required_name at the store.
QString DataEntryWindow::value_problem(int col, QString& value) const {
    const QString column = dw_1->columnname(col);
    const ColumnDef& def = dw_1->definition().columns[static_cast<size_t>(col - 1)];
    if (def.type == ColType::Integer) {
        // What the database's 32-bit column holds, unless the layout says less.
        long long lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
        // If a column is listed twice, the last range wins.
        for (const NumberRange& r : layout_.number_ranges)
            if (r.column == column) lo = r.lo, hi = r.hi;
        return number_problem(value, lo, hi);
    }
    if (def.type != ColType::Text) return {};
    QString problem = layout_.trim_columns.contains(column) ? name_problem(value, layout_.required_columns.contains(column))
                                                           : text_problem(value);
    // The width is tested last, on the value as the earlier check left it, so blanks already
    // trimmed away do not count against it.
    return problem.isEmpty() ? width_problem(value, def.width) : problem;
}

bool DataEntryWindow::blank_required_name() {
    for (int row = 1; row <= dw_1->rowcount(); ++row) {
        for (const QString& column : layout_.required_columns) {
            const int col = dw_1->column_no(column);
            // A required column that the grid does not have is skipped. Null, empty and blank-only
            // values all count as missing.
            if (col < 1 || (!dw_1->isnull(row, col) && !dw_1->getitemstring(row, col).trimmed().isEmpty())) continue;
            // An empty string is run through the name check only to obtain its wording, so the
            // store gives the same reason as typing does.
            QString blank;
            messagebox(kWarn, at_cell(row, column_title(*dw_1, col), name_problem(blank, true)) + QStringLiteral(",没有保存!"),
                       Icon::Exclamation);
            dw_1->setrow(row);
            dw_1->setcolumn(col);
            return true;
        }
    }
    return false;
}

bool DataEntryWindow::repeated_key_name() {
    const GridDef& def = dw_1->definition();
    for (const QString& key : def.keys) {
        const int col = dw_1->column_no(key);
        // The set column holds one name for all rows and would always repeat, and a key that
        // cannot be typed is not the user's to correct. Each remaining key column is tested alone,
        // not in combination with the others.
        if (key == layout_.set_column || col < 1 || !def.columns[static_cast<size_t>(col - 1)].editable) continue;
        // Names are stored trimmed: two that differ by blanks around them are one.
        QHash<QString, int> first_row;
        // One pass with a map from name to its first row: for "A", "B", " A " the third row is
        // reported as repeating row 1. Null and blank names are left out, and case counts.
        for (int row = 1; row <= dw_1->rowcount(); ++row) {
            if (dw_1->isnull(row, col)) continue;
            const QString name = dw_1->getitemstring(row, col).trimmed();
            if (name.isEmpty()) continue;
            const auto it = first_row.constFind(name);
            if (it == first_row.cend()) {
                first_row.insert(name, row);
                continue;
            }
            messagebox(kWarn, at_cell(row, column_title(*dw_1, col), repeated_name_problem(name, *it)), Icon::Exclamation);
            dw_1->setrow(row);
            dw_1->setcolumn(col);
            return true;
        }
    }
    return false;
}

// All rows are checked before the first one reaches the grid, which is what makes a paste or
// import all or nothing. Rows and line numbers arrive by value because both are edited on the way.
void DataEntryWindow::append_checked_rows(TableRows rows, std::vector<int> lines, const QString& source) {
    // The line numbers run parallel to the rows, so dropping the heading row must drop its number
    // too, or each later message would name the wrong line.
    if (leave_out_heading_row(rows) && !lines.empty()) lines.erase(lines.begin());
    const int columns = import_columns(*dw_1);
    const auto line_of = [&](size_t r) { return r < lines.size() ? lines[r] : static_cast<int>(r) + 1; };
    // More columns than the grid takes: the file is not laid out as the grid is.
    size_t widest = 0;
    qsizetype most = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (const qsizetype n = used_fields(rows[r]); n > most) widest = r, most = n;
    // Blank trailing fields are forgiven: with 3 columns, "a,b,c,," passes as 3 fields, while
    // "a,b,c,,x" counts as 5 and refuses the file. Of equally wide rows the first is named.
    if (most > columns) {
        QStringList titles;
        for (int col = 1; col <= columns; ++col) titles << column_title(*dw_1, col);
        messagebox(kWarn,
                   QStringLiteral("%1列太多:第%2行有%3列,而表格只有%4列(%5),没有导入任何数据!")
                       .arg(source, QString::number(line_of(widest)), QString::number(most), QString::number(columns),
                            titles.join(QStringLiteral("、"))),
                   Icon::Exclamation);
        return;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        QStringList& fields = rows[r];
        // After the width test, whatever lies beyond the last column is blank, so cutting it loses
        // nothing.
        fields = fields.mid(0, columns);
        // Columns past the fields stay empty.
        for (int col = 1; col <= columns; ++col) {
            const qsizetype i = col - 1;
            // A missing field is checked as an empty value, so a short row that lacks a required
            // name is refused as well.
            QString value = i < fields.size() ? fields[i] : QString();
            const QString problem = value_problem(col, value);
            if (!problem.isEmpty()) {
                messagebox(kWarn, source + at_cell(line_of(r), column_title(*dw_1, col), problem) + QStringLiteral(",没有导入任何数据!"),
                           Icon::Exclamation);
                return;
            }
            // The trimmed value is written back, so the grid receives exactly what was checked.
            if (i < fields.size()) fields[i] = value;
        }
    }
    // Tested after the heading row is gone, so that row does not use up room; a source with
    // nothing but headings ends here.
    if (rows.empty() || !room_for(static_cast<int>(rows.size()))) return;
    report_import(dw_1->importrows(rows));
    // Runs whatever importrows returned, but not after a refusal above.
    after_import();
}

void DataEntryWindow::paste_rows() {
    TableRows rows;
    QString error;
    if (!clipboard_rows(rows, &error)) {
        messagebox(kWarn, error + QStringLiteral(",没有导入任何数据!"), Icon::Exclamation);
        return;
    }
    // A readable clipboard without rows is not an error and ends silently.
    if (rows.empty()) return;
    // The clipboard gives no line numbers, so messages fall back to a row's position, counted from
    // 1.
    append_checked_rows(std::move(rows), {}, QStringLiteral("剪贴板中的文字"));
}

void DataEntryWindow::import_rows() {
    QString path, file_name;
    // The reader of workbooks gets ready while the user chooses the file.
    ChosenFileRead file;
    // The open dialog's own title ("打开").
    if (getfileopenname(QString(), path, file_name, QStringLiteral("txt"), kImportFilters) != 1) return;
    TableRows rows;
    std::vector<int> lines;
    QString error;
    switch (file.read(path, rows, &error, &lines, wait_in_window(QFileInfo(path).fileName()))) {
    case FileRead::Cancelled: return;  // the user stopped it: nothing to say
    case FileRead::Refused: messagebox(kWarn, error + QStringLiteral(",没有导入任何数据!"), Icon::Exclamation); return;
    case FileRead::Read: break;
    }
    // The line numbers come from the reader, so a message can point at the place in the file even
    // where its rows and lines do not match one to one.
    append_checked_rows(std::move(rows), lines, QStringLiteral("文件") + quoted(QFileInfo(path).fileName()));
}

}  // namespace orv
