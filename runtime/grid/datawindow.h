// The grid control: a data store shown in a table view. It keeps the current row and column, the
// edit field (the text being typed into the current cell, pending until accepted), the column
// properties that windows change at run time, and the grid events.
//
// It is a control like the others: a window creates it with `add<DataWindow>(name, griddef)` and
// places, shows, hides and focuses it through the control's calls, in layout units. A grid made
// on its own (for printing or exporting, or in a test) works the same without a host.
//
// Accepting the pending edit (accepttext, or the user leaving the cell) fires itemcheck, checks the
// text against the column's type and width, fires itemerror when it does not fit, and otherwise
// fires itemchanged before the value is stored; setitem from code fires none of them.
#pragma once

#include "runtime/ui/control.h"
#include "runtime/grid/datastore.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTableView;
class QWidget;

namespace orv {

// A column given by number (1..n) or by name.
class ColRef {
public:
    ColRef(int no) : no_(no) {}
    ColRef(const QString& name) : name_(name) {}
    ColRef(const char* name) : name_(QString::fromUtf8(name)) {}
    int resolve(const DataStore& ds) const { return name_.isEmpty() ? no_ : ds.column_no(name_); }

private:
    int no_ = 0;
    QString name_;
};

// The grid's user events, in one table: the grid menu triggers them and the windows define them
// through these constants (`grid_event::ue_first`); defineevent, hasevent and triggerevent report
// any other name as unknown.
#define ORVANE_GRID_EVENTS(X) X(ue_first) X(ue_prior) X(ue_next) X(ue_end) X(ue_setcol)

namespace grid_event {
#define ORVANE_GRID_EVENT(n) inline constexpr char n[] = #n;
ORVANE_GRID_EVENTS(ORVANE_GRID_EVENT)
#undef ORVANE_GRID_EVENT
}  // namespace grid_event

enum class Protect {
    No,         // editable
    Yes,        // read-only
    UnlessNew,  // editable on rows inserted and not yet stored only
};

class DataWindow : public DataStore, public Control {
public:
    // Answers of itemchanged and itemerror.
    static constexpr int kAccept = 0;            // itemchanged: take the value
    static constexpr int kRejectKeepFocus = 1;   // refuse; the text stays in the edit field
    static constexpr int kRejectRestore = 2;     // refuse; the edit field shows the old value again

    explicit DataWindow(const GridDef& def = GridDef(), QWidget* parent = nullptr, Transaction& tr = sqlca);
    ~DataWindow() override;

    // The table view (for the print surface and for tests that inspect the grid).
    QTableView* view() const;

    // Column properties and the control share names: both stay usable.
    using Control::visible;
    using Control::width;

    // Drops the grid's event handlers with the control's (see Control::shutdown).
    void shutdown() override;
    // A window made larger gives its grid the room (see runtime/ui/control.h).
    bool takes_room() const override { return true; }

    void setdataobject(const GridDef& def) override;

    // ---- current cell (0 when the grid has no rows)
    int getrow() const { return row_; }
    int getcolumn() const { return col_; }
    QString getcolumnname() const { return columnname(col_); }
    // Each accepts the pending edit first; a refused edit keeps the current cell (result -1).
    int setrow(int row);
    int setcolumn(ColRef col);
    int scrolltorow(int row);
    int scrollpriorrow();
    int scrollnextrow();
    void setredraw(bool on);
    // Gives the grid the keyboard focus.
    void setfocus();
    // Height of a row in pixels; false for a height below 1. With a definition that fits lines
    // (GridDef::fit_lines) this is the height of a row of one line, and a row whose shown cells
    // hold more lines grows by a line's height for each.
    bool setrowheight(int pixels);
    int rowheight() const;
    // The height of row `row` as shown (0 for a row that does not exist).
    int rowheight(int row) const;
    // The Enter key moves on to the next cell as the Tab key does (off: the view's own Enter).
    void set_enter_as_tab(bool on) { enter_as_tab_ = on; }
    bool enter_as_tab() const { return enter_as_tab_; }
    // Highlight of rows (row 0: every row).
    int selectrow(int row, bool select);
    bool isselected(int row) const;

    // ---- the edit field of the current cell
    QString gettext() const;
    int settext(const QString& text);  // as if the user had typed it
    int accepttext() override;         // 1 taken or nothing pending, -1 refused

    // ---- column properties; setters return 1, or -1 for an unknown column
    int setvisible(ColRef col, bool visible);
    bool visible(ColRef col) const;
    int setwidth(ColRef col, int pixels);
    int width(ColRef col) const;
    // Makes a column as wide as what it shows needs, no wider: its heading, the text of every row
    // and, for a column edited from a list, the drop-down box of its longest entry. A value typed
    // into the column later widens it again when it needs more. setwidth ends that. Returns the
    // width set, or -1 for an unknown column.
    int fitwidth(ColRef col);
    int setheading(ColRef col, const QString& text);  // may hold line feeds
    QString heading(ColRef col) const;
    // Whether the column has a heading: one its definition gives, or one set since (even empty).
    bool hasheading(ColRef col) const;
    int setprotect(ColRef col, Protect p);
    Protect protect(ColRef col) const;
    bool editable(int row, int col) const;
    // The drop-down list of a column; a column with a list is edited by choosing from it.
    int setvalues(ColRef col, const QStringList& values);
    // Sets entry `index` (1-based) of the list; an index past the end appends.
    int setvalue(ColRef col, int index, const QString& text);
    QStringList values(ColRef col) const;
    // Check box with the values stored when ticked and when not.
    int setcheckbox(ColRef col, bool checkbox, const QString& on_value = QString(), const QString& off_value = QString());
    bool checkbox(ColRef col) const;
    QString checkon(ColRef col) const;
    QString checkoff(ColRef col) const;

    // ---- the title lines of the grid's header band, above the headings: every printed page
    // carries them (the screen shows its titles in the window's own texts)
    struct TitleLine {
        QString text;
        double points = 12;                      // size on paper at a font zoom of 100 %
        Qt::Alignment align = Qt::AlignHCenter;  // left, centred or right across the printed columns
    };
    void settitles(std::vector<TitleLine> lines) { titles_ = std::move(lines); }
    const std::vector<TitleLine>& titles() const { return titles_; }

    // ---- events (row 0 / column 0: not over a data row / column)
    // itemchanged: a typed value that fits its column, before it is stored; answers kAccept,
    // kRejectKeepFocus or kRejectRestore. itemerror: a typed value that does not fit the column's
    // type or width; kRejectRestore shows the old value again, any other answer keeps the text.
    std::function<int(int row, int col, const QString& data)> itemchanged;
    std::function<int(int row, int col, const QString& data)> itemerror;
    // itemcheck: the checks a typed value passes before the others (the owner's rule of what may
    // enter a column, shared with what enters by other ways). Answers as itemchanged; a refusal
    // ends the edit there.
    std::function<int(int row, int col, const QString& data)> itemcheck;
    std::function<void(int row, int col)> clicked;
    std::function<void(int row, int col)> doubleclicked;
    std::function<void(int row, int col)> rbuttondown;
    std::function<void(int row)> rowfocuschanged;

    // User events by name (the grid_event table). Triggering runs the handler at once and returns
    // 1; an event the grid does not declare is ignored (0). A name outside the table is reported as
    // unknown and does nothing.
    void defineevent(const QString& name, std::function<void()> handler);
    bool hasevent(const QString& name) const;
    int triggerevent(const QString& name);

private:
    class Model;
    class View;
    class Delegate;

    // ---- used by the view, its cell editor and the model adapter
    enum class EditResult { Accepted, Unchanged, RejectKeep, RejectRestore };
    struct ColumnProps {
        bool visible = true;
        int width = 0;
        bool fitted = false;  // follows what the column shows (fitwidth)
        QString heading;
        bool has_heading = false;
        Protect protect = Protect::No;
        QStringList values;
        bool dropdown = false;  // edited by choosing from `values`, even while the list is empty
        bool checkbox = false;
        QString on_value, off_value;
    };
    const ColumnProps* props(int col) const;
    // Whether the name is in the grid_event table; reports it when not.
    bool known_event(const QString& name) const;
    bool edit_refused() const { return refused_; }
    void editor_text(int row, int col, const QString& text);
    EditResult accept_edit(bool from_view);
    void discard_edit();
    void toggle_check(int row, int col);
    // Delete or Backspace on a cell: a cell edited from a list that offers a blank entry (a text
    // of blanks only) takes that entry, as if the user had chosen it. False when the cell has no
    // such entry (the key then does what it does elsewhere).
    bool choose_blank(int row, int col);
    // The view's current cell moved; false when the pending edit refused the move.
    bool view_moved(int row, int col);
    void fire_clicked(int row, int col) { if (clicked) clicked(row, col); }
    void fire_doubleclicked(int row, int col) { if (doubleclicked) doubleclicked(row, col); }
    void fire_rbuttondown(int row, int col) { if (rbuttondown) rbuttondown(row, col); }
    // After a change of the rows: keep the current cell on its row and valid.
    void rows_reset();
    void row_inserted(int row);
    void row_removed(int row);
    int first_visible() const;
    // Rows first..last (all rows: 1..rowcount()) take the height their lines need, when the
    // definition fits lines.
    void fit_rows(int first, int last);
    void fit_all_rows() { fit_rows(1, rowcount()); }

    ColumnProps* props_for(ColRef col);
    const ColumnProps* props_for(ColRef col) const;
    void build_props();
    // The width column `col` needs for its heading, its rows and its list's entries.
    int needed_width(int col) const;
    void apply_props(int col);
    bool move_to(int row, int col);
    void sync_view();
    void set_row_col(int row, int col);

    std::vector<ColumnProps> props_;
    std::vector<TitleLine> titles_;
    std::map<QString, std::function<void()>> events_;
    int row_ = 0, col_ = 0;
    QString text_;          // edit field text of the current cell while dirty_
    bool dirty_ = false;    // the edit field holds a change not yet accepted
    bool refused_ = false;  // the pending text was refused and not changed since
    bool accepting_ = false;
    bool syncing_ = false;
    bool enter_as_tab_ = false;
    std::unique_ptr<Model> model_;
    QPointer<View> view_;
    QPointer<QWidget> editor_;  // the open cell editor, if any
};

}  // namespace orv
