/*
 * Shows a data store's rows in a Qt table view and runs the editing of the current cell. The model
 * adapter reads cells straight from the store and turns its change notices into Qt model signals;
 * the view and the delegate turn mouse, key and editor events into calls on the data window. Typed
 * text waits in text_ and dirty_ for the cell row_, col_ until accept_edit checks it, asks the
 * handlers and stores it. move_to pushes the current cell to the view and view_moved takes it from
 * there, with syncing_ keeping the two from answering each other. Rows and columns count from 1
 * here, from 0 in Qt.
 */
#include "runtime/grid/datawindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

#include "runtime/text/strings.h"
#include "core/unknown_name.h"

namespace orv {

// ---------------------------------------------------------------- model adapter

class DataWindow::Model : public QAbstractTableModel, public DataStoreListener {
public:
    explicit Model(DataWindow* dw) : dw_(dw) {}

    // A valid parent asks for the children of a cell; a flat table has none.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : dw_->rowcount(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : dw_->columncount(); }

    // Reads the store at the moment of the call, with no copy kept here. An invalid index has row
    // and column -1, which become 0, and props(0) is null, so the early return covers it.
    QVariant data(const QModelIndex& index, int role) const override {
        const int row = index.row() + 1, col = index.column() + 1;
        const ColumnProps* p = dw_->props(col);
        if (!index.isValid() || !p) return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // A check box cell shows its on-value as a label whatever it holds; the state itself
            // comes from CheckStateRole.
            if (p->checkbox) return role == Qt::DisplayRole ? QVariant(p->on_value) : QVariant();
            // The pending text stands in for the stored value until accept_edit takes or drops it,
            // so that a settext shows at once while the store still holds the old value.
            if (dw_->dirty_ && row == dw_->row_ && col == dw_->col_) return dw_->text_;
            if (role == Qt::DisplayRole) {
                const ColumnDef& c = dw_->definition().columns[static_cast<size_t>(col - 1)];
                // The display format serves DisplayRole alone; EditRole falls through to the plain
                // text form, which the editor can hand back for conversion.
                if (c.type == ColType::DateTime && !c.display_format.isEmpty() && !dw_->isnull(row, col))
                    return dw_->getitemdatetime(row, col).toString(c.display_format);
            }
            return dw_->getitemstring(row, col);
        case Qt::CheckStateRole:
            if (!p->checkbox) return QVariant();
            // A cell that holds nothing yet is neither ticked nor unticked.
            if (dw_->isnull(row, col)) return Qt::PartiallyChecked;
            // Whatever differs from the on-value counts as unticked, not just the off-value: with
            // on "1" and off "0", a stored "2" shows unticked.
            return dw_->getitemstring(row, col) == p->on_value ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole:
            // The highlight follows the row's own selected flag, since the view's selection mode
            // is NoSelection.
            if (dw_->isselected(row)) return QApplication::palette().brush(QPalette::Highlight);
            return QVariant();
        case Qt::ForegroundRole:
            if (dw_->isselected(row)) return QApplication::palette().brush(QPalette::HighlightedText);
            return QVariant();
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
        // Headings come from the column properties, so setheading changes them without touching
        // the definition.
        const ColumnProps* p = dw_->props(section + 1);
        return p ? QVariant(p->heading) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int row = index.row() + 1, col = index.column() + 1;
        const ColumnProps* p = dw_->props(col);
        // A protected cell stays enabled and selectable, so it can still become the current cell;
        // it just gets no tick or editor.
        if (p && dw_->editable(row, col)) f |= p->checkbox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant&, int role) override {
        // Cell edits go through the data window's edit field; only a check box toggles here.
        if (role != Qt::CheckStateRole || !index.isValid()) return false;
        // The state that the view proposes is ignored: toggle_check works out the next value from
        // the stored one.
        dw_->toggle_check(index.row() + 1, index.column() + 1);
        return true;
    }

    // Takes 1-based numbers and ignores a cell outside the data, for which index() would give no
    // valid index.
    void cell_changed(int row, int col) {
        if (row < 1 || col < 1 || row > dw_->rowcount() || col > dw_->columncount()) return;
        // A computed column of the row follows its other cells: the whole row is shown again.
        emit dataChanged(index(row - 1, 0), index(row - 1, dw_->columncount() - 1));
    }
    void everything_changed() {
        // Without rows or columns there is no last cell, and the range would end at index -1.
        if (dw_->rowcount() == 0 || dw_->columncount() == 0) return;
        emit dataChanged(index(0, 0), index(dw_->rowcount() - 1, dw_->columncount() - 1));
    }
    void headings_changed() {
        if (dw_->columncount() > 0) emit headerDataChanged(Qt::Horizontal, 0, dw_->columncount() - 1);
    }

    // Changes of the store.
    void rows_about_to_reset() override { beginResetModel(); }
    // The reset must be ended before the data window picks its current cell again, because
    // sync_view then asks the model for indexes of the new rows.
    void rows_reset() override {
        endResetModel();
        dw_->rows_reset();
    }
    // Qt wants the begin call before the rows change and the end call after it. Store row 3 is
    // announced as Qt row 2, both first and last of the range.
    void row_about_to_insert(int row) override { beginInsertRows(QModelIndex(), row - 1, row - 1); }
    void row_inserted(int row) override {
        endInsertRows();
        // Runs after endInsertRows, when the view knows the new row and can take an index or a
        // height for it.
        dw_->row_inserted(row);
    }
    // As for an insertion, the announcement comes while the row is still there; row_removed ends
    // it and then settles the current cell.
    void row_about_to_remove(int row) override { beginRemoveRows(QModelIndex(), row - 1, row - 1); }
    void row_removed(int row) override {
        endRemoveRows();
        dw_->row_removed(row);
    }
    void item_changed(int row, int col) override {
        // Row 0 stands for the whole primary buffer: all cells are shown again and all heights
        // worked out anew.
        if (row == 0) {
            everything_changed();
            dw_->fit_all_rows();
        } else {
            cell_changed(row, col);
            dw_->fit_rows(row, row);
        }
    }

private:
    // Not owned; the data window owns this adapter through model_.
    DataWindow* dw_;
};

// ---------------------------------------------------------------- cell editor

class DataWindow::Delegate : public QStyledItemDelegate {
public:
    Delegate(DataWindow* dw, QObject* parent) : QStyledItemDelegate(parent), dw_(dw) {}

    // Null means that no editor opens: the column is a check box or the cell is protected.
    // Otherwise the editor reports what the user types or picks to editor_text, which makes it the
    // pending text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int row = index.row() + 1, col = index.column() + 1;
        const ColumnProps* p = dw_->props(col);
        if (!p || p->checkbox || !dw_->editable(row, col)) return nullptr;
        DataWindow* dw = dw_;
        QWidget* editor = nullptr;
        // A list of values is enough to make the column a drop-down, even without the dropdown
        // flag.
        if (p->dropdown || !p->values.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->addItems(p->values);
            // textActivated, like textEdited below, fires for the user's own changes and not for
            // those made by code, so filling the editor through set_text does not mark the cell as
            // edited. The editor is the context object, so the connection ends with it.
            QObject::connect(box, &QComboBox::textActivated, box,
                             [dw, row, col](const QString& t) { dw->editor_text(row, col, t); });
            editor = box;
        } else {
            auto* line = new QLineEdit(parent);
            const int width = dw_->definition().columns[static_cast<size_t>(col - 1)].width;
            // Stops the typing at the column's width. accept_edit tests the width again, because
            // text from settext need not pass through an editor.
            if (dw_->columntype(col) == ColType::Text && width > 0) line->setMaxLength(width);
            QObject::connect(line, &QLineEdit::textEdited, line,
                             [dw, row, col](const QString& t) { dw->editor_text(row, col, t); });
            editor = line;
        }
        // Remembered so that settext, choose_blank and a restored value can reach the open editor;
        // View::closeEditor clears it.
        dw_->editor_ = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const int row = index.row() + 1, col = index.column() + 1;
        // Qt calls this again for an open editor when its cell is reported changed. For the
        // current cell the pending text must win, or the stored value would overwrite what was
        // typed.
        const QString text = row == dw_->row_ && col == dw_->col_ ? dw_->gettext() : dw_->getitemstring(row, col);
        set_text(editor, text);
    }

    // Writes nothing: View::commitData stores the text through accept_edit, and a write here would
    // go round the handlers.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    // With Enter acting as Tab, Enter in a cell editor ends the edit and moves on as Tab does.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (dw_->enter_as_tab_ && ev->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(ev);
            // Alt+Enter is left as it is; other modifiers are dropped, so Shift+Enter moves
            // forward too.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::AltModifier)) {
                // The base filter answers a Tab by committing the edit and closing the editor with
                // the hint to edit the next cell. It does so before it returns, so the event can
                // live on the stack.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                return QStyledItemDelegate::eventFilter(obj, &tab);
            }
        }
        return QStyledItemDelegate::eventFilter(obj, ev);
    }

    static void set_text(QWidget* editor, const QString& text) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Text that the list lacks is added, so that the box can show the stored value: with
            // entries "A" and "B" and text "C", i is -1, "C" becomes entry 2 and is chosen. Empty
            // text that is not in the list leaves nothing chosen (-1). The column's own value list
            // is not changed.
            const int i = box->findText(text);
            if (i < 0 && !text.isEmpty()) box->addItem(text);
            box->setCurrentIndex(i < 0 && !text.isEmpty() ? box->count() - 1 : i);
        }
    }

private:
    DataWindow* dw_;
};

// ---------------------------------------------------------------- view

class DataWindow::View : public QTableView {
public:
    View(DataWindow* dw, QWidget* parent) : QTableView(parent), dw_(dw) {
        // The delegate is a child of the view and is deleted with it.
        setItemDelegate(new Delegate(dw, this));
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        verticalHeader()->hide();
        horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        // Clicks on the headings go to the header's own viewport, not to the table's, so
        // eventFilter has to pick them up there.
        horizontalHeader()->viewport()->installEventFilter(this);
    }

    // Row and column (1-based) under a point of the viewport; 0 outside the data.
    std::pair<int, int> cell_at(const QPoint& p) const {
        const QModelIndex i = indexAt(p);
        // Below the last row the column is still reported with row 0; columnAt gives -1 beside the
        // columns, which becomes 0.
        if (!i.isValid()) return {0, columnAt(p.x()) + 1};
        return {i.row() + 1, i.column() + 1};
    }

protected:
    // The delegate commits before it closes, so the verdict is kept here for the closeEditor that
    // follows. The base version is not called, as the value is stored by accept_edit.
    void commitData(QWidget*) override { keep_editor_ = dw_->accept_edit(true) == EditResult::RejectKeep; }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        if (keep_editor_ || dw_->edit_refused()) {
            // A refused value keeps the focus in the cell; while the handler still runs (its message
            // box has the focus) the editor only stays open.
            keep_editor_ = false;
            if (!dw_->accepting_) editor->setFocus();
            return;
        }
        // Pending text that gets this far is dropped, which is how Escape, closing without a
        // commit, undoes the typing.
        dw_->discard_edit();
        // Must come before the base call: with the hint to edit the next cell, that call may open
        // a new editor, and createEditor then sets editor_ again. Clearing it afterwards would
        // lose the new one.
        dw_->editor_ = nullptr;
        QTableView::closeEditor(editor, hint);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // The view has already moved when this runs, so a refused edit is answered by moving it
        // back. That calls this method once more, and reverting_ takes the nested call straight to
        // the base class instead of asking view_moved again. A lost current index arrives as 0, 0,
        // which view_moved lets through.
        if (!reverting_ && !dw_->view_moved(current.row() + 1, current.column() + 1)) {
            reverting_ = true;
            selectionModel()->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
            reverting_ = false;
            return;
        }
        QTableView::currentChanged(current, previous);
    }

    void mousePressEvent(QMouseEvent* e) override {
        const auto [row, col] = cell_at(e->position().toPoint());
        if (e->button() == Qt::RightButton) {
            // The right button reports the row under the pointer and leaves the current row alone.
            dw_->fire_rbuttondown(row, col);
            // The base class does not see the press, since it would make the cell under the
            // pointer current.
            e->accept();
            return;
        }
        // The table view passes a double-click outside a row on as a press: that is no new click.
        if (e->button() == Qt::LeftButton && !in_double_click_) dw_->fire_clicked(row, col);
        // Comes after fire_clicked: the base class is what moves the current cell, and so may
        // settle a pending edit.
        QTableView::mousePressEvent(e);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const auto [row, col] = cell_at(e->position().toPoint());
        if (e->button() == Qt::LeftButton) dw_->fire_doubleclicked(row, col);
        // Raised just for the base call, during which a press may come back to mousePressEvent.
        in_double_click_ = true;
        QTableView::mouseDoubleClickEvent(e);
        in_double_click_ = false;
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (dw_->enter_as_tab_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            focusNextPrevChild(true);  // the next cell, as Tab moves
            e->accept();
            return;
        }
        // The keypad flag is masked out so that Delete on the number pad counts; with Shift, Ctrl
        // or Alt the key is not a clear.
        const bool clear = (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
                           (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const QModelIndex i = currentIndex();
        // While an editor is open the key belongs to its text. choose_blank answers false for a
        // cell without a blank entry to choose, and the key then goes on to the base class.
        if (clear && state() != EditingState && i.isValid() && dw_->choose_blank(i.row() + 1, i.column() + 1)) {
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (obj == horizontalHeader()->viewport() &&
            (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick)) {
            auto* e = static_cast<QMouseEvent*>(ev);
            // A heading reports as row 0. Past the last column logicalIndexAt gives -1, so the
            // column is 0 as well.
            const int col = horizontalHeader()->logicalIndexAt(e->position().toPoint()) + 1;
            if (e->button() == Qt::RightButton && ev->type() == QEvent::MouseButtonPress) {
                dw_->fire_rbuttondown(0, col);
                return true;
            }
            // The left button is reported but not consumed, so the header still handles it, for
            // example to resize a column.
            if (e->button() == Qt::LeftButton) {
                if (ev->type() == QEvent::MouseButtonPress) dw_->fire_clicked(0, col);
                else dw_->fire_doubleclicked(0, col);
            }
        }
        return QTableView::eventFilter(obj, ev);
    }

    // Another font gives the lines of a cell another height.
    void changeEvent(QEvent* ev) override {
        QTableView::changeEvent(ev);
        if (ev->type() == QEvent::FontChange) dw_->fit_all_rows();
    }

private:
    DataWindow* dw_;
    // Set by commitData, read and cleared by closeEditor.
    bool keep_editor_ = false;
    // Up while currentChanged puts the previous cell back.
    bool reverting_ = false;
    bool in_double_click_ = false;
};

// ---------------------------------------------------------------- data window

DataWindow::DataWindow(const GridDef& def, QWidget* parent, Transaction& tr)
    : DataStore(def, tr), Control(nullptr), model_(std::make_unique<Model>(this)) {
    // The view gets its model before build_props runs, because that sets the widths of columns
    // which the view knows only through the model, and measures with the view's font.
    setlistener(model_.get());
    view_ = new View(this, parent);
    view_->setModel(model_.get());
    set_widget(view_);
    build_props();
}

DataWindow::~DataWindow() {
    // The store is cut off from the adapter first. The view is deleted in the body, while the
    // model and properties it may still ask for exist: members are destroyed after the body.
    setlistener(nullptr);
    delete view_.data();
}


// Drops the handlers before the base class shuts down, so that none can run into objects that
// their owner is taking apart. Rows and view are left alone.
void DataWindow::shutdown() {
    itemchanged = nullptr;
    itemerror = nullptr;
    itemcheck = nullptr;
    clicked = nullptr;
    doubleclicked = nullptr;
    rbuttondown = nullptr;
    rowfocuschanged = nullptr;
    events_.clear();
    Control::shutdown();
}
QTableView* DataWindow::view() const { return view_; }

void DataWindow::setdataobject(const GridDef& def) {
    // The pending edit and the current cell refer to columns of the old definition, so they go
    // before the base class replaces it; build_props needs the new one and comes last.
    discard_edit();
    row_ = col_ = 0;
    DataStore::setdataobject(def);
    build_props();
}

void DataWindow::build_props() {
    // Starts each column over from the definition: headings, widths, protection, values and check
    // boxes set by code before this are lost.
    props_.assign(def_.columns.size(), ColumnProps());
    const QFontMetrics fm = view_ ? view_->fontMetrics() : QFontMetrics(QApplication::font());
    for (size_t i = 0; i < def_.columns.size(); ++i) {
        const ColumnDef& c = def_.columns[i];
        ColumnProps& p = props_[i];
        p.heading = c.heading;  // a column without a heading shows none, never its name
        p.has_heading = !c.heading.isEmpty();
        p.values = c.values;
        p.dropdown = c.dropdown;
        p.protect = c.editable ? Protect::No : Protect::Yes;
        p.checkbox = c.checkbox;
        p.on_value = c.on_value;
        p.off_value = c.off_value;
        int content = 0;
        switch (c.type) {
        case ColType::DateTime: content = fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")); break;
        case ColType::Integer: content = fm.horizontalAdvance(QStringLiteral("00000000")); break;
        // A text column gets room for 4 to 20 average characters. With 7 pixels a character, width
        // 50 counts as 20 and gives 140, or 152 with the padding; width 0 counts as 4 and gives
        // 40, unless the heading is wider.
        case ColType::Text: content = std::clamp(c.width, 4, 20) * fm.averageCharWidth(); break;
        }
        int heading = 0;
        // A heading may have several lines; the widest one counts.
        for (const QString& line : p.heading.split(QLatin1Char('\n'))) heading = std::max(heading, fm.horizontalAdvance(line));
        p.width = std::max(heading, content) + 12;
    }
    for (int col = 1; col <= columncount(); ++col) apply_props(col);
    if (model_) model_->headings_changed();
}

void DataWindow::apply_props(int col) {
    const ColumnProps* p = props(col);
    if (!view_ || !p) return;
    // A hidden column keeps its width in the properties and gets it back when it is shown again.
    view_->setColumnHidden(col - 1, !p->visible);
    if (p->visible) view_->setColumnWidth(col - 1, p->width);
}

const DataWindow::ColumnProps* DataWindow::props(int col) const {
    // Null for a number outside the columns; callers rely on this as their column check.
    if (col < 1 || col > static_cast<int>(props_.size())) return nullptr;
    return &props_[static_cast<size_t>(col - 1)];
}

DataWindow::ColumnProps* DataWindow::props_for(ColRef col) {
    // The reference is resolved against the current definition, so an unknown column ends as null
    // here and as -1 from the setters.
    const int n = col.resolve(*this);
    if (n < 1 || n > static_cast<int>(props_.size())) return nullptr;
    return &props_[static_cast<size_t>(n - 1)];
}

const DataWindow::ColumnProps* DataWindow::props_for(ColRef col) const { return props(col.resolve(*this)); }

// ---------------------------------------------------------------- current cell

void DataWindow::set_row_col(int row, int col) {
    const int old = row_;
    row_ = row;
    col_ = col;
    // Both members are set before the event, so the handler sees the new cell. The event compares
    // row numbers: a move within the row fires nothing, nor does other data arriving under the
    // same number.
    if (row_ != old && rowfocuschanged) rowfocuschanged(row_);
}

void DataWindow::sync_view() {
    if (!view_ || !view_->selectionModel()) return;
    // Tells view_moved that this change comes from the data window, so it neither settles an edit
    // nor sets the cell again. With no current row or column the invalid index takes the view's
    // current cell away.
    syncing_ = true;
    const QModelIndex i = row_ > 0 && col_ > 0 ? model_->index(row_ - 1, col_ - 1) : QModelIndex();
    view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

bool DataWindow::move_to(int row, int col) {
    // The pending text belongs to the old cell and is settled before leaving it. Only RejectKeep
    // stops the move; a value that was rejected and restored does not. Passing false has the
    // handlers asked again even about a text already refused.
    if (dirty_ && (row != row_ || col != col_) && accept_edit(false) == EditResult::RejectKeep) return false;
    set_row_col(row, col);
    sync_view();
    return true;
}

bool DataWindow::view_moved(int row, int col) {
    if (syncing_) return true;
    if (row < 1 || col < 1) return true;  // the view lost its current cell (rows being replaced)
    if (row == row_ && col == col_) return true;
    // Passing true keeps one click from asking twice: closing the editor may already have had this
    // text refused.
    if (dirty_ && accept_edit(true) == EditResult::RejectKeep) return false;
    set_row_col(row, col);
    return true;
}

int DataWindow::first_visible() const {
    for (size_t i = 0; i < props_.size(); ++i)
        if (props_[i].visible) return static_cast<int>(i) + 1;
    // With columns that are all hidden column 1 is still given, so that a cell can be current; 0
    // means there are no columns.
    return props_.empty() ? 0 : 1;
}

void DataWindow::rows_reset() {
    discard_edit();
    const int n = rowcount();
    // Keeps the row number where it can: row 8 becomes 5 when 5 rows are left, and row 0 becomes
    // 1. The empty case is split off because clamp needs a lower bound not above the upper. The
    // column is kept even without rows, so the next rows start in it.
    const int row = n == 0 ? 0 : std::clamp(row_, 1, n);
    const int col = n == 0 ? col_ : (col_ > 0 ? col_ : first_visible());
    set_row_col(row, col);
    sync_view();
    fit_all_rows();
}

void DataWindow::row_inserted(int row) {
    fit_rows(row, row);
    // The first row of an empty grid becomes current, with its event.
    if (row_ == 0) {
        set_row_col(1, col_ > 0 ? col_ : first_visible());
    } else if (row <= row_) {
        // Changed directly, without rowfocuschanged: with row 3 current, an insertion before row 3
        // or above makes it row 4, but it is the same row.
        row_ += 1;  // the current row moved down with its data
    }
    sync_view();
}

void DataWindow::row_removed(int row) {
    // An edit goes only with its own row; when another row is removed it stays pending and follows
    // its row.
    if (row == row_) discard_edit();
    if (row < row_) row_ -= 1;  // the current row moved up with its data
    const int n = rowcount();
    // When the current row itself goes, the next one takes its number, or the new last one if
    // there is none after it. Removing row 5 of 5 gives min(5, 4) = 4 and fires the event;
    // removing row 3 of 5 leaves 3 and fires none. When the last remaining row goes the result is
    // 0.
    int next = std::min(row_, n);
    if (n > 0 && next == 0) next = 1;
    set_row_col(next, col_);
    sync_view();
}

int DataWindow::setrow(int row) {
    if (row < 1 || row > rowcount()) return -1;
    return move_to(row, col_ > 0 ? col_ : first_visible()) ? 1 : -1;
}

int DataWindow::setcolumn(ColRef ref) {
    const int col = ref.resolve(*this);
    if (col < 1 || col > columncount()) return -1;
    // Works without rows too: the column is remembered and used when rows arrive.
    return move_to(row_, col) ? 1 : -1;
}

int DataWindow::scrolltorow(int row) {
    const int n = rowcount();
    if (n == 0) return -1;
    // Unlike setrow, a number outside the rows is brought to the nearest one: of 10 rows, 99 means
    // 10 and 0 means 1.
    row = std::clamp(row, 1, n);
    if (!move_to(row, col_ > 0 ? col_ : first_visible())) return -1;
    if (view_) view_->scrollTo(model_->index(row - 1, std::max(col_, 1) - 1));
    return 1;
}

// At the first row it answers 1 without moving, and a pending edit stays pending; scrollnextrow
// does the same at the last row.
int DataWindow::scrollpriorrow() { return row_ > 1 ? scrolltorow(row_ - 1) : 1; }

int DataWindow::scrollnextrow() { return row_ >= 1 && row_ < rowcount() ? scrolltorow(row_ + 1) : 1; }

void DataWindow::setredraw(bool on) {
    if (!view_) return;
    view_->setUpdatesEnabled(on);
    if (on) view_->viewport()->update();
}

bool DataWindow::setrowheight(int pixels) {
    if (!view_ || pixels < 1) return false;
    // Lowered first, so that the header's minimum cannot stand in the way of a small height.
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->verticalHeader()->setDefaultSectionSize(pixels);
    fit_all_rows();
    return true;
}

int DataWindow::rowheight() const { return view_ ? view_->verticalHeader()->defaultSectionSize() : 0; }

int DataWindow::rowheight(int row) const {
    if (!view_ || row < 1 || row > rowcount()) return 0;
    return view_->rowHeight(row - 1);
}

void DataWindow::fit_rows(int first, int last) {
    // Heights follow the text only where the definition asks for it; otherwise rows keep the
    // default height.
    if (!def_.fit_lines || !view_) return;
    QHeaderView* rows = view_->verticalHeader();
    const int one_line = rows->defaultSectionSize();
    const int line = view_->fontMetrics().lineSpacing();
    for (int row = std::max(first, 1); row <= std::min(last, rowcount()); ++row) {
        int lines = 1;
        for (int col = 1; col <= columncount(); ++col) {
            const ColumnProps* p = props(col);
            // Hidden, check box and non-text columns have no lines that count.
            if (!p || !p->visible || p->checkbox || columntype(col) != ColType::Text) continue;
            lines = std::max(lines, static_cast<int>(getitemstring(row, col).count(QLatin1Char('\n'))) + 1);
        }
        // The default height holds one line and each further line adds the font's spacing: at 22
        // and 15 pixels, a text with two line breaks takes 22 + 2 * 15 = 52.
        const int height = one_line + (lines - 1) * line;
        if (rows->sectionSize(row - 1) != height) rows->resizeSection(row - 1, height);
    }
}

int DataWindow::selectrow(int row, bool select) {
    if (row < 0 || row > rowcount()) return -1;
    // Row 0 means every row of the primary buffer. The flag is kept in the row itself and has
    // nothing to do with the current cell.
    if (row == 0) {
        for (Row& r : primary_) r.selected = select;
        model_->everything_changed();
    } else {
        primary_[static_cast<size_t>(row - 1)].selected = select;
        for (int c = 1; c <= columncount(); ++c) model_->cell_changed(row, c);
    }
    return 1;
}

bool DataWindow::isselected(int row) const {
    return row >= 1 && row <= rowcount() && primary_[static_cast<size_t>(row - 1)].selected;
}

// ---------------------------------------------------------------- edit field

QString DataWindow::gettext() const {
    // The pending text counts even after it was refused, since it is still what the cell shows.
    if (dirty_) return text_;
    if (row_ < 1 || col_ < 1) return QString();
    return getitemstring(row_, col_);
}

int DataWindow::settext(const QString& text) {
    if (row_ < 1 || row_ > rowcount() || col_ < 1 || col_ > columncount()) return -1;
    // Leaves the text pending, as if typed: no check and no handler runs until the edit is
    // accepted or the current cell moves.
    text_ = text;
    dirty_ = true;
    refused_ = false;
    if (editor_) Delegate::set_text(editor_, text);
    model_->cell_changed(row_, col_);
    return 1;
}

void DataWindow::editor_text(int row, int col, const QString& text) {
    // An editor may still report for a cell that is no longer current; its text must not become
    // the edit of another cell.
    if (row != row_ || col != col_) return;
    text_ = text;
    dirty_ = true;
    refused_ = false;
}

void DataWindow::discard_edit() {
    // text_ may keep its old content, which nothing reads while dirty_ is false.
    dirty_ = false;
    refused_ = false;
}

// Settles the pending text in a fixed order: itemcheck, the column's width or type, then itemerror
// or itemchanged, and the store last. In an integer column "12x" passes itemcheck, fails the
// conversion and goes to itemerror; without that handler the result is RejectKeep.
DataWindow::EditResult DataWindow::accept_edit(bool from_view) {
    if (!dirty_) return EditResult::Unchanged;
    // A handler that is still running (its message box took the focus), or a refused text the user
    // has not changed since: keep the focus without asking again.
    if (accepting_ || (from_view && refused_)) return EditResult::RejectKeep;
    // Cell and text are copied because the handlers below may change the members while they run.
    const int row = row_, col = col_;
    if (row < 1 || row > rowcount() || col < 1 || col > columncount()) {
        discard_edit();
        return EditResult::Unchanged;
    }
    const QString text = text_;
    accepting_ = true;
    const int checked = itemcheck ? itemcheck(row, col, text) : kAccept;
    const ColumnDef& c = def_.columns[static_cast<size_t>(col - 1)];
    bool ok = true;
    QVariant value;
    if (c.type == ColType::Text) {
        // A width of 0 or less sets no limit.
        ok = c.width <= 0 || len(text) <= c.width;
        value = QString(text);  // an empty edit is the empty text, not null
    } else {
        value = to_column_type(c.type, text, &ok);
    }
    EditResult result;
    // The answer of itemcheck comes before the type test, so a text it rejects never reaches
    // itemerror. An answer other than kAccept or kRejectRestore keeps the focus.
    if (checked != kAccept) {
        result = checked == kRejectRestore ? EditResult::RejectRestore : EditResult::RejectKeep;
    } else if (!ok) {
        const int answer = itemerror ? itemerror(row, col, text) : kRejectKeepFocus;
        result = answer == kRejectRestore ? EditResult::RejectRestore : EditResult::RejectKeep;
    } else {
        // Asked before the value is stored: the handler gets the new text as an argument while the
        // store still holds the old value. What the handler itself sets in this cell is
        // overwritten by store_item below.
        const int answer = itemchanged ? itemchanged(row, col, text) : kAccept;
        if (answer == kRejectKeepFocus) {
            result = EditResult::RejectKeep;
        } else if (answer == kRejectRestore) {
            result = EditResult::RejectRestore;
        } else {
            store_item(row, col, value);
            result = EditResult::Accepted;
            // A fitted column grows to show the new value whole.
            if (const ColumnProps* p = props(col); p && p->fitted && needed_width(col) > p->width) fitwidth(col);
        }
    }
    accepting_ = false;
    if (result == EditResult::RejectKeep) {
        // dirty_ and text_ stay, so the user can go on from the refused text. The mark lasts until
        // the text is set or typed anew, or dropped.
        refused_ = true;
    } else {
        discard_edit();
        // The editor may still be open and show the rejected text.
        if (editor_ && result == EditResult::RejectRestore) Delegate::set_text(editor_, getitemstring(row, col));
        model_->cell_changed(row, col);
    }
    return result;
}

void DataWindow::setfocus() {
    if (view_) view_->setFocus();
}

int DataWindow::accepttext() {
    const EditResult r = accept_edit(false);
    // A rejected and restored value also answers -1, although the edit is gone by then; a second
    // call finds nothing pending and answers 1.
    return r == EditResult::Accepted || r == EditResult::Unchanged ? 1 : -1;
}

void DataWindow::toggle_check(int row, int col) {
    const ColumnProps* p = props(col);
    if (!p || !p->checkbox || !editable(row, col)) return;
    if ((row != row_ || col != col_) && !move_to(row, col)) return;
    // With on "1" and off "0", "1" turns to "0", while "0", a null or another value turns to "1".
    // The result goes through the pending edit, so a tick meets the same checks and handlers as
    // typed text.
    const QString next = getitemstring(row, col) == p->on_value ? p->off_value : p->on_value;
    text_ = next;
    dirty_ = true;
    refused_ = false;
    // A refused tick leaves the box as it was.
    if (accept_edit(false) == EditResult::RejectKeep) discard_edit();
    model_->cell_changed(row, col);
}

bool DataWindow::choose_blank(int row, int col) {
    const ColumnProps* p = props(col);
    if (!p || p->checkbox || !editable(row, col) || !(p->dropdown || !p->values.isEmpty())) return false;
    QString blank;
    // The blank entry is one made of spaces, such as " "; an empty entry does not count. Without
    // one the answer is false and the key keeps its usual meaning.
    for (const QString& v : p->values)
        if (!v.isEmpty() && v.trimmed().isEmpty()) {
            blank = v;
            break;
        }
    if (blank.isEmpty()) return false;
    // True although nothing was chosen: the refused edit keeps its cell, and the key must not go
    // on to open an editor.
    if ((row != row_ || col != col_) && !move_to(row, col)) return true;
    text_ = blank;
    dirty_ = true;
    refused_ = false;
    if (editor_) Delegate::set_text(editor_, blank);
    // A refused blank leaves the cell as it was.
    if (accept_edit(false) == EditResult::RejectKeep) discard_edit();
    model_->cell_changed(row, col);
    return true;
}

// ---------------------------------------------------------------- column properties

int DataWindow::setvisible(ColRef col, bool visible) {
    ColumnProps* p = props_for(col);
    if (!p) return -1;
    p->visible = visible;
    apply_props(col.resolve(*this));
    // The lines of a hidden column no longer count towards the row heights, and those of a shown
    // one do again.
    fit_all_rows();
    return 1;
}

bool DataWindow::visible(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p && p->visible;
}

int DataWindow::setwidth(ColRef col, int pixels) {
    ColumnProps* p = props_for(col);
    if (!p || pixels < 0) return -1;
    p->width = pixels;
    // A width set by code ends the fitting, so accept_edit no longer widens the column.
    p->fitted = false;
    apply_props(col.resolve(*this));
    return 1;
}

int DataWindow::needed_width(int col) const {
    const ColumnProps* p = props(col);
    if (!p || !view_) return 0;
    // The padding the columns have had from the start (build_props): the header's and the cell's
    // margins on either side.
    constexpr int kPadding = 12;
    const QFontMetrics header = view_->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = view_->fontMetrics();
    const auto widest = [](const QFontMetrics& fm, const QString& text) {
        int w = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    int need = widest(header, p->heading) + kPadding;
    // Measures the text as the model shows it, with the display format and the pending edit. It
    // goes through all primary rows, so the cost grows with their number.
    for (int row = 1; row <= rowcount(); ++row)
        need = std::max(need, widest(cells, model_->data(model_->index(row - 1, col - 1), Qt::DisplayRole).toString()) + kPadding);
    if (p->dropdown || !p->values.isEmpty()) {
        // The cell's editor is a drop-down box: it shows its longest entry whole, beside its arrow.
        int text = 0;
        for (const QString& v : p->values) text = std::max(text, cells.horizontalAdvance(v));
        // Stored values are measured too, because set_text adds one that the list lacks to the
        // box.
        for (int row = 1; row <= rowcount(); ++row) text = std::max(text, cells.horizontalAdvance(getitemstring(row, col)));
        // A box that is never shown, made so that the style can say how much its frame and arrow
        // add to the text.
        QComboBox box;
        box.setFont(view_->font());
        QStyleOptionComboBox opt;
        opt.initFrom(&box);
        opt.editable = false;
        const QSize content(text, cells.height());
        need = std::max(need, box.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, &box).width() + 2);
    }
    return need;
}

int DataWindow::fitwidth(ColRef col) {
    const int n = col.resolve(*this);
    ColumnProps* p = props_for(n);
    if (!p || !view_) return -1;
    p->width = needed_width(n);
    // From now on accept_edit widens the column when a new value needs more room; it does not
    // narrow it.
    p->fitted = true;
    apply_props(n);
    return p->width;
}

int DataWindow::width(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p ? p->width : -1;
}

int DataWindow::setheading(ColRef col, const QString& text) {
    ColumnProps* p = props_for(col);
    if (!p) return -1;
    p->heading = text;
    // Set even for an empty text: hasheading tells whether a heading was given, not whether it has
    // content.
    p->has_heading = true;
    const int n = col.resolve(*this);
    emit model_->headerDataChanged(Qt::Horizontal, n - 1, n - 1);
    return 1;
}

QString DataWindow::heading(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p ? p->heading : QString();
}

bool DataWindow::hasheading(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p && p->has_heading;
}

int DataWindow::setprotect(ColRef col, Protect protect) {
    ColumnProps* p = props_for(col);
    if (!p) return -1;
    p->protect = protect;
    // Cell flags depend on the protection, so the view has to be told about the cells again.
    model_->everything_changed();
    return 1;
}

Protect DataWindow::protect(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p ? p->protect : Protect::No;
}

bool DataWindow::editable(int row, int col) const {
    const ColumnProps* p = props(col);
    if (!p || row < 1 || row > rowcount()) return false;
    switch (p->protect) {
    case Protect::No: return true;
    case Protect::Yes: return false;
    // The answer depends on the row, so one column can be open in new rows and closed in stored
    // ones.
    case Protect::UnlessNew: return isrownew(row);
    }
    return false;
}

int DataWindow::setvalues(ColRef col, const QStringList& values) {
    ColumnProps* p = props_for(col);
    if (!p) return -1;
    // A box is filled when it is created, so an editor already open keeps its old entries. Giving
    // values to a plain column makes its next editor a drop-down.
    p->values = values;
    return 1;
}

int DataWindow::setvalue(ColRef col, int index, const QString& text) {
    ColumnProps* p = props_for(col);
    if (!p || index < 1) return -1;
    // An index past the end appends one entry and leaves no gaps: with 3 values, index 10 adds the
    // fourth.
    if (index <= p->values.size()) p->values[index - 1] = text;
    else p->values.append(text);
    return 1;
}

QStringList DataWindow::values(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p ? p->values : QStringList();
}

int DataWindow::setcheckbox(ColRef col, bool checkbox, const QString& on_value, const QString& off_value) {
    ColumnProps* p = props_for(col);
    if (!p) return -1;
    p->checkbox = checkbox;
    // Switching the check box off leaves the on and off values as they were.
    if (checkbox) {
        p->on_value = on_value;
        p->off_value = off_value;
    }
    model_->everything_changed();
    return 1;
}

bool DataWindow::checkbox(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p && p->checkbox;
}

QString DataWindow::checkon(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p ? p->on_value : QString();
}

QString DataWindow::checkoff(ColRef col) const {
    const ColumnProps* p = props_for(col);
    return p ? p->off_value : QString();
}

// ---------------------------------------------------------------- user events

bool DataWindow::known_event(const QString& name) const {
#define ORVANE_GRID_EVENT(n) QLatin1String(grid_event::n),
    // Built once from the list of event names, so a name added to that list is known here without
    // another change.
    static const QLatin1String kEvents[] = {ORVANE_GRID_EVENTS(ORVANE_GRID_EVENT)};
#undef ORVANE_GRID_EVENT
    if (std::find(std::begin(kEvents), std::end(kEvents), name) != std::end(kEvents)) return true;
    // The three event methods below come through here, so a misspelt name is reported instead of
    // quietly doing nothing.
    report_unknown_name("event", name, definition().name);
    return false;
}

void DataWindow::defineevent(const QString& name, std::function<void()> handler) {
    if (!known_event(name)) return;
    // A new handler replaces the earlier one; an empty one removes the event.
    if (handler) events_[name] = std::move(handler);
    else events_.erase(name);
}

bool DataWindow::hasevent(const QString& name) const { return known_event(name) && events_.count(name) != 0; }

int DataWindow::triggerevent(const QString& name) {
    // 0 means that nothing ran, for an unknown name as for an event without a handler; 1 means
    // that the handler was called.
    if (!known_event(name)) return 0;
    const auto it = events_.find(name);
    if (it == events_.end()) return 0;
    const std::function<void()> handler = it->second;  // the handler may redefine the event
    handler();
    return 1;
}

}  // namespace orv
