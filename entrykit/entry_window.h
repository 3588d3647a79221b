// The set-bound data-entry window: one grid over a table, a set picker, and a column of buttons
// that each play one role (save, next, previous, close, add, insert, delete, copy, paste, import).
// A window is described by a layout table (its controls in creation order, with texts, places and
// roles) and overrides the hooks where its behaviour differs; everything the windows share lives
// here once:
//
//   - a list that belongs to no set (the exam lists) has no picker and loads when it opens;
//   - the shown set: the set the window loaded (name, days, periods, subjects) is its own value
//     from the load until it loads another. Stores, checks, limits and steps read it (shown_set()),
//     never the current set, so a set chosen or ended in another window changes nothing here;
//   - opening in one of two picker modes: with a starting set (the set a step handed over, else
//     the current set) the picker shows it and stays disabled; without one the picker lists every
//     set and each choice is a set switch;
//   - the set switch: makes the chosen set current (through app/current_set.h, its one writer),
//     takes it as the shown set and reloads the grid, dropping unsaved edits without a question;
//     the picker reads the sets again whenever its list is opened;
//   - a step of another window that hands this open window another set switches it the same way,
//     after asking about edits the switch would drop (app/current_set.h, open_window_on_set);
//   - loading: the set's rows in row order, pre-filled from the set created before when empty;
//   - storing: refused without a shown set (window's own message, focus on the picker), blank new
//     rows dropped, a row without its name refused (naming row and column), rows stamped with
//     their position and the shown set's name, names trimmed, written and committed through `save`
//     (or the window's own write) together with the renames carried into other tables;
//   - step and close buttons that store first and stay where they are when the store failed; a
//     step opens its neighbour on the shown set;
//   - copy from another set (confirmation, w_class_copy, block behind the current row), paste
//     from the clipboard and import from a file, each with clear messages and limits;
//   - one check of what enters a column (value_problem), however it enters: a typed value it
//     refuses is not taken, and a paste or import with one refused value changes nothing; either
//     way the message names the row, the column (its heading) and the reason;
//   - a paste or import fills the columns the grid takes (import_columns): a first row that
//     repeats their headings is left out, a row with more columns refuses the whole of it;
//   - storing refuses two rows of the same name in a key column, naming both rows;
//   - Enter acting as Tab, and the grid pop-up menu with the window's rule of disabled items.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "app/current_set.h"
#include "app/grid_menu.h"
#include "app/renames.h"
#include "app/save.h"
#include "entrykit/set_rows.h"
#include "runtime/ui/controls.h"
#include "runtime/files/sheetfile.h"
#include "runtime/grid/datawindow.h"
#include "core/edition.h"
#include "runtime/ui/window.h"

namespace orv {

// What a button does.
enum class Role { None, Save, Next, Previous, Close, Add, Insert, Delete, Copy, Paste, Import };

// A message box: title and text (no text: none).
struct Prompt {
    const char* title = nullptr;
    const char* text = nullptr;
    bool empty() const { return text == nullptr; }
};

enum class Kind { Label, Picker, Grid, Button };

// The whole numbers a column takes (a column not listed: any that the database's 32-bit integer
// holds).
struct NumberRange {
    QString column;
    long long lo, hi;
};

// One control of the layout, in creation order. Geometry in layout units.
struct Item {
    const char* name;
    Kind kind;
    const char* text = "";
    Role role = Role::None;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    bool bold = false;
    Prompt no_set = {};  // a button that needs a set: the message shown without one
};

struct EntryLayout {
    const char* window;      // name the window is opened by
    const char* title;
    int width, height;       // client area, layout units
    // Where the window opens on the screen (layout units); none: centred on the screen.
    std::optional<QPoint> position = {};
    const char* griddef;     // grid definition of dw_1
    QString set_column = {};    // column holding the set's name; empty: a list shared by all sets
    QString order_column = {};  // row order: "hanghao" (or "subject_no")
    const char* previous_window = nullptr;
    const char* next_window = nullptr;
    SetOrder picker_order = SetOrder::Created;
    bool copy_previous_set = true;        // a set without rows starts from the set created before
    bool number_previous_copy = false;    // ... with each copied row numbered by its position
    bool reload_on_switch = true;         // the set switch loads the grid again
    bool close_clears_set = false;        // "关闭" (without storing) leaves no set current
    bool enter_as_tab = false;
    std::optional<GridMenuVariant> grid_menu = {};  // the grid pop-up menu and its disabled items
    Prompt no_set = {};                   // store and steps without a set
    int row_limit = 0;                    // rows the list may hold (0: none)
    const char* limit_text = nullptr;     // message when a row would pass the limit
    QStringList trim_columns = {};        // names trimmed when stored; what enters them is checked as a name
    QStringList required_columns = {};    // names that may not be empty
    QStringList hidden_columns = {};      // grid columns never shown
    std::vector<NumberRange> number_ranges = {};  // integer columns with a narrower range
    // The list whose names other tables name (its first key column is the name): a store carries
    // the names it changed into them, in the same transaction.
    std::optional<NameList> renames_carried = {};
    std::vector<Item> items = {};
};

// The items of a window whose grid fills the client area (`width` × `height`) below the set picker
// and its caption `label` (disabled), with "保存", "上一步", the next-step button `next` and "关闭"
// (cb_2 .. cb_5) along the bottom; the step buttons show `no_set` without a set.
std::vector<Item> grid_with_buttons_below(int width, int height, const char* label, const char* next, Prompt no_set);

// The columns a paste or import fills, field by field from the first: the leading columns that
// take input and have a heading.
int import_columns(const DataWindow& dw);
// A sheet's heading row: its leading fields, blanks left out, equal the headings of the columns a
// paste or import fills (whatever fields follow them), and one of them at least is not empty.
bool is_heading_row(const DataWindow& dw, const QStringList& fields);
// Said when an import or paste leaves out its first row as the grid's headings.
inline const QString kHeadingRowLeftOutText = QStringLiteral("第一行是表格的列标题,已略去,没有导入这一行。");

class DataEntryWindow : public Window, public ShowsSet {
public:
    explicit DataEntryWindow(const EntryLayout& layout);
    ~DataEntryWindow() override;

    const EntryLayout& layout() const { return layout_; }
    DataWindow* dw_1 = nullptr;
    DropDownListBox* ddlb_1 = nullptr;  // the set picker
    // The button that plays a role (nullptr when the window has none).
    CommandButton* button(Role role) const;

    // Whether the picker chooses among the sets (opened without a starting set).
    bool choosing() const { return choosing_; }
    // The set whose rows the window shows and stores (CurrentSet{} before one was loaded).
    const CurrentSet& shown_set() const override { return shown_; }

    // The store of the step, close and save buttons: true when the rows were stored or nothing
    // needed storing.
    bool store();

    // A step that hands this window another set while it is open (app/current_set.h): the rows a
    // switch would reload are at stake when any of them was added, changed or deleted; they are
    // stored as "保存" stores them; the window then shows the set handed over as its picker's
    // switch does, the picker showing that set.
    bool edits_at_stake() override;
    bool store_edits() override;
    void take_set(const CurrentSet& set) override;

protected:
    void on_create() override;
    void on_open() override;

    // ---- hooks (defaults do the shared thing)
    // Loads the grid for the shown set (also after a switch).
    virtual void load();
    // After the grid was loaded at opening (switched = false) or by a set switch (true).
    virtual void after_load(bool switched) {}
    // Opening without a current set, after the picker was filled.
    virtual void open_without_set() {}
    // Writes the stamped grid: `save` by default.
    virtual SaveResult write();
    // Before the rows are stamped and written (the pending edit is accepted already).
    virtual void before_store() {}
    // The rows about to be stored (blank new rows dropped already): false refuses the store, after
    // the window has said why; nothing is written then.
    virtual bool rows_ok() { return true; }
    // The row buttons.
    virtual void add_row() {}
    virtual void insert_row() {}
    virtual void delete_row() {}
    // Before "保存" or a step stores (the no-set message of the button has passed): a window's own
    // check of its rows; false ends the click without storing.
    virtual bool may_store(Role role) { return true; }
    // After a step's store, before it opens the neighbour: false keeps the window open.
    virtual bool ready_for(Role step) { return true; }
    // The close button: closes without storing by default (and leaves no set current when the
    // layout says so).
    virtual void close_button();
    // Why a value may not enter column `col` of the grid (empty when it may), trimming it in place
    // first: typed values (checked on a copy), pasted and imported ones all come through here. By
    // default a name column's value is checked as a name, any other text as free text, a text
    // against the column's width and a number against its range (number_ranges); windows add
    // their own rules for their columns.
    virtual QString value_problem(int col, QString& value) const;
    // After copy (rows copied or not), paste or import changed or tried to change the rows.
    virtual void after_copy() {}
    virtual void after_import() {}

    // ---- helpers for the windows
    // Shows the prompt and puts the focus on the picker when no set is shown; false then.
    bool require_set(const Prompt& prompt);
    // Whether `more` rows still fit the limit; shows the limit message when not.
    bool room_for(int more);
    // The step (Next or Previous): stores, opens the neighbour on the shown set and closes this
    // window.
    void step(Role role);
    void show(const Prompt& p);
    // The name check of a name column as it is typed: one warning (`text`, "%1" the row) for every
    // other row that holds `data` exactly, the cursor back on the edited name after each. A name
    // never entered matches nothing; the value is taken all the same.
    void warn_repeated_name(int row, const QString& column, const QString& data, const char* text);
    // Without the list this window follows: says so under "提示", opens the window where the list is
    // entered (on the shown set) and closes this one, storing nothing.
    void give_way_to(const char* window, const QString& text);
    // Loads the shown set's rows and keeps them in step with a list by name (one row per name,
    // new rows holding the set's name, each row taking its name's position in hanghao, in that
    // order). False when the read failed (said already).
    bool load_following(const QString& name_column, const QStringList& names);

private:
    void run_role(const Item& item);
    void fill_picker();
    void switch_set();
    // Takes `set` as the shown set and reloads the grid (when the layout's switch reloads it).
    void show_set(const CurrentSet& set);
    void copy_rows();
    void paste_rows();
    void import_rows();
    // Takes the grid's heading row off the front of `rows`, saying so; true when it did.
    bool leave_out_heading_row(std::vector<QStringList>& rows);
    // A row to store whose name (a required column) is missing or blank: says which (row and
    // column), puts the cursor there and answers true. Blank new rows were dropped before.
    bool blank_required_name();
    // Two rows of one name in a key column that the user types: says which (row, column, the row
    // it repeats), puts the cursor there and answers true.
    bool repeated_key_name();
    void report_import(int result);
    // Appends rows that a paste or import brought, when every value passes value_problem (trimmed
    // as it says) and they fit the limit; else says which line and why, and changes nothing.
    // `source` names where they came from, `lines` gives each row's line there.
    void append_checked_rows(TableRows rows, std::vector<int> lines, const QString& source);

    // Opens a neighbouring window on the shown set (plainly when none is shown).
    Window* open_on_shown_set(const char* window);

    const EntryLayout& layout_;
    bool choosing_ = false;
    CurrentSet shown_;
    std::vector<std::pair<Role, CommandButton*>> buttons_;
};

}  // namespace orv
