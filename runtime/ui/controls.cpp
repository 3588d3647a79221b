/*
 * Implements the concrete controls, each wrapping one Qt widget and turning its signals and mouse
 * events into named events. Indexes handed in and out count from 1, with 0 standing for no item,
 * while Qt counts from 0; the conversion happens at the edge of each method. The setting_ flag is
 * raised while the program itself changes a list, tab or tree, so that the widget's signals then
 * fire no selection event. Mouse hooks watch the viewports of lists and trees. Tab pages and user
 * objects are controls and hosts at once, and pass shutdown on to the controls they hold.
 */
#include "runtime/ui/controls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QRegion>
#include <QScrollBar>
#include <QAbstractItemDelegate>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/text/strings.h"

namespace orv {
namespace {

// Calls a function for the mouse events of a widget (the viewport of a list or tree), so that a
// click outside any item is reported too. A hook that consumes the button events keeps them from
// going on to the widget and from there to its parent.
class MouseHook : public QObject {
public:
    // The hook belongs to its target as a child object and is deleted with it, so callers create
    // it with new and keep no pointer.
    MouseHook(QWidget* target, std::function<void(QMouseEvent*)> fn, bool consume = false)
        : QObject(target), fn_(std::move(fn)), consume_(consume) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                fn_(static_cast<QMouseEvent*>(e));
                // Only the three button events can be held back; other events pass through even
                // when consume_ is set.
                return consume_;
            default:
                break;
        }
        return false;
    }

private:
    std::function<void(QMouseEvent*)> fn_;
    bool consume_;
};

// Calls a function after a widget has changed its size.
class ResizeHook : public QObject {
public:
    ResizeHook(QWidget* target, std::function<void()> fn) : QObject(target), fn_(std::move(fn)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // Qt sends the resize event once the new geometry is in place, so the function can already
        // read the new size.
        if (e->type() == QEvent::Resize) fn_();
        return false;
    }

private:
    std::function<void()> fn_;
};

const QCollator& chinese_collator() {
    // Built once, on first use, since sorted insertion calls it for one comparison after another.
    static const QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    return c;
}

// Whether a 1-based index names an item of a list of `count`.
bool in_list(long index, long count) { return index >= 1 && index <= count; }

}  // namespace

// ---- Button and CommandButton ----

Button::Button(QAbstractButton* button) : Control(button), button_(button) {
    // The connection has no context object, so it lasts until the button is deleted or
    // Control::shutdown disconnects it.
    QObject::connect(button_, &QAbstractButton::clicked, [this] { pressed_by_user(); });
}
QString Button::text() const { return button_->text(); }
void Button::set_text(const QString& text) { button_->setText(text); }
void Button::pressed_by_user() { fire(QStringLiteral("clicked")); }

CommandButton::CommandButton(const QString& text) : Button(new QPushButton(text)) {}
void CommandButton::set_default(bool on) {
    default_ = on;
    // The cast holds because the constructor creates a QPushButton.
    static_cast<QPushButton*>(button_)->setDefault(on);
}

// ---- StaticText ----

StaticText::StaticText(const QString& text) : Control(new QLabel(text)) {
    label_ = static_cast<QLabel*>(widget());
    // Without this Qt guesses the format, and a text that looks like markup would be shown as rich
    // text.
    label_->setTextFormat(Qt::PlainText);
}
QString StaticText::text() const { return label_->text(); }
void StaticText::set_text(const QString& text) { label_->setText(text); }
void StaticText::set_alignment(Qt::Alignment alignment) { label_->setAlignment(alignment); }

// ---- SingleLineEdit ----

SingleLineEdit::SingleLineEdit(const QString& text) : Control(new QLineEdit(text)) {
    edit_ = static_cast<QLineEdit*>(widget());
    QObject::connect(edit_, &QLineEdit::editingFinished, [this] {
        // Qt also sends editingFinished when Return or a loss of focus follows no edit. isModified
        // is true only after the user has typed, since setText clears it.
        if (edit_->isModified()) {
            // Cleared before the handler runs, so that a handler which moves the focus away does
            // not set off a second "modified".
            edit_->setModified(false);
            fire(QStringLiteral("modified"));
        }
    });
}
QString SingleLineEdit::text() const { return edit_->text(); }
void SingleLineEdit::set_text(const QString& text) { edit_->setText(text); }
// 32767 is QLineEdit's own default length, so a limit of 0 or less lifts the restriction.
void SingleLineEdit::set_limit(int characters) { edit_->setMaxLength(characters > 0 ? characters : 32767); }
void SingleLineEdit::set_display_only(bool on) { edit_->setReadOnly(on); }
// Positions count from 1 here: start 1 with length 3 selects the first three characters.
void SingleLineEdit::select_text(int start, int length) { edit_->setSelection(start - 1, length); }
QString SingleLineEdit::selected_text() const { return edit_->selectedText(); }

// ---- EditMask ----

// The field of an EditMask. It keeps the mask's settings itself and tells its owner of events
// through `fire`, which the owner sets once it is whole: Qt calls the box's virtual functions
// (stepEnabled, validate) while the box is still being set up, before the owner exists.
class MaskSpinBox : public QAbstractSpinBox {
public:
    explicit MaskSpinBox(int digits) : digits_(digits) {
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            edited_ = true;
            // textEdited comes only from the user's typing, so filling the field from the program
            // does not move the focus.
            if (auto_skip_ && t.size() >= digits_) focusNextChild();
        });
        QObject::connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
            // edited_ gathers typing and spinning until editing ends, so several changes in a row
            // give one "modified". It is cleared first, in case the handler ends editing again.
            if (edited_) {
                edited_ = false;
                if (fire) fire(QStringLiteral("modified"));
            }
        });
    }
    QValidator::State validate(QString& input, int&) const override {
        // Answering Invalid makes Qt refuse the keystroke, so a letter or one digit too many does
        // not get into the field.
        return fits(input) ? QValidator::Acceptable : QValidator::Invalid;
    }
    void fixup(QString&) const override {}
    void focusOutEvent(QFocusEvent* e) override {
        // The base class goes first because it sends editingFinished on losing focus: "modified"
        // is thus fired before "losefocus".
        QAbstractSpinBox::focusOutEvent(e);
        if (fire) fire(QStringLiteral("losefocus"));
    }
    void stepBy(int steps) override {
        lineEdit()->setText(step_from(lineEdit()->text(), steps));
        // setText does not send textEdited, so a step has to mark the change itself. The
        // "modified" event follows when editing ends, not at each step.
        edited_ = true;
    }
    StepEnabled stepEnabled() const override { return spin_ ? (StepUpEnabled | StepDownEnabled) : StepNone; }
    // An empty text fits, so the field can be cleared; a sign, a blank or a decimal point does
    // not.
    bool fits(const QString& t) const {
        if (t.size() > digits_) return false;
        for (QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        return true;
    }
    void set(const QString& t) { lineEdit()->setText(t); }

    void set_spin(int increment, int minimum, int maximum) {
        spin_ = true;
        increment_ = increment;
        minimum_ = minimum;
        maximum_ = maximum;
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    bool spins() const { return spin_; }
    void set_auto_skip(bool on) { auto_skip_ = on; }
    int digits() const { return digits_; }

    std::function<void(const QString& event)> fire;

private:
    QString step_from(const QString& text, int steps) const {
        // The mask's largest number bounds the range too, so a spun value always fits the field.
        long top = 1;
        for (int i = 0; i < digits_; ++i) top *= 10;
        // With two digits top is 100, so hi is at most 99. Given a range of 1 to 150 and an
        // increment of 5, one step up from 97 makes 102, which is cut to 99.
        long hi = std::min<long>(maximum_, top - 1);
        // std::clamp needs lo to be no greater than hi, so a minimum above the field's largest
        // number is lowered to hi.
        long lo = std::min<long>(minimum_, hi);
        long v = static_cast<long>(integer(text)) + static_cast<long>(steps) * increment_;
        v = std::clamp(v, lo, hi);
        return QString::number(v);
    }

    const int digits_;
    int increment_ = 0, minimum_ = 0, maximum_ = 0;
    bool spin_ = false;
    bool auto_skip_ = false;
    bool edited_ = false;
};

namespace {
// Counts only the # signs, so "##" gives 2 and "##:##" gives 4; other characters of the mask have
// no effect.
int count_places(const QString& mask) {
    int n = 0;
    for (QChar c : mask)
        if (c == QLatin1Char('#')) ++n;
    return n;
}
}  // namespace

EditMask::EditMask(const QString& mask) : EditMask(new MaskSpinBox(count_places(mask))) {}

EditMask::EditMask(MaskSpinBox* box) : Control(box), box_(box) {
    // Set only now, when the owner exists. Until then the box's own checks for an empty fire keep
    // it silent.
    box_->fire = [this](const QString& event) { fire(event); };
}

QString EditMask::text() const { return box_->text(); }

int EditMask::digits() const { return box_->digits(); }

void EditMask::set_text(const QString& text) {
    // A text that is too long or holds anything but digits is ignored, and the field keeps what it
    // had.
    if (box_->fits(text)) box_->set(text);
}

void EditMask::set_spin(int increment, int minimum, int maximum) { box_->set_spin(increment, minimum, maximum); }

void EditMask::spin(int steps) {
    // Without set_spin there is no range to step in, and zero steps must not mark the field as
    // edited.
    if (!box_->spins() || steps == 0) return;
    box_->stepBy(steps);
}

void EditMask::set_auto_skip(bool on) { box_->set_auto_skip(on); }
void EditMask::set_alignment(Qt::Alignment alignment) { box_->setAlignment(alignment); }

// ---- ItemList ----

long ItemList::add_item(const QString& text) {
    long at = count();
    if (sorted_) {
        // Walks past items that sort before the text or equal to it, so a duplicate lands after
        // those already there. This relies on the list being in order.
        at = 0;
        while (at < count() && chinese_collator().compare(text_at(at), text) <= 0) ++at;
    }
    // insert_at changes the widget, which may report a new current item; the flag keeps that from
    // being fired as a user's choice.
    setting_ = true;
    insert_at(at, text);
    setting_ = false;
    return at + 1;
}

long ItemList::insert_item(const QString& text, long index) {
    // A sorted list ignores the index asked for, so the result may differ from it.
    if (sorted_) return add_item(text);
    // An index out of range is moved to the nearest place. In a list of three, index 9 becomes 4
    // and appends, and index 0 becomes 1 and goes to the front.
    long at = std::clamp<long>(index, 1, count() + 1) - 1;
    setting_ = true;
    insert_at(at, text);
    setting_ = false;
    return at + 1;
}

long ItemList::delete_item(long index) {
    if (!in_list(index, count())) return -1;
    setting_ = true;
    remove_at(index - 1);
    setting_ = false;
    // Answers how many items are left, so 0 means the last one was removed and only -1 means a bad
    // index.
    return count();
}

void ItemList::reset() {
    setting_ = true;
    remove_all();
    setting_ = false;
}

QString ItemList::item_text(long index) const { return in_list(index, count()) ? text_at(index - 1) : QString(); }

long ItemList::find_item(const QString& text, long start) const {
    // A start below 1 counts as 1. The search runs to the end without wrapping round, and needs
    // the whole text to match.
    for (long i = std::max<long>(start, 1); i <= count(); ++i)
        if (text_at(i - 1) == text) return i;
    return 0;
}

long ItemList::current_argument(const QString&) const { return selected(); }

// ---- DropDownListBox ----

namespace {

// A drop-down list whose pop-up is made when it is first needed. Qt makes a list's pop-up (a
// window with a list view) at its first font change, and every list changes its font twice while
// it is placed and lettered: for a window of thirty lists that was most of its opening. The font
// changes of a list without a pop-up are let by; a pop-up made later takes the list's font from it,
// and Qt's size hint is brought up to date when it is asked for.
class LazyPopupCombo : public QComboBox {
public:
    // The list's height for one line of text in its font, worked out as Qt works out the height
    // of its size hint (without bringing that up to date, which would make the pop-up).
    int line_height() const {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // The measured height is rounded up, held to at least 14 and given 2 more: 11.3 becomes
        // 12, then 14, then 16, while 17.2 becomes 18, then 20.
        const QSize text(0, std::max(static_cast<int>(std::ceil(QFontMetricsF(fontMetrics()).height())), 14) + 2);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this).height();
    }

    QSize sizeHint() const override {
        // Font changes that were let by must be made good first, or Qt would answer with a size
        // kept from the old font.
        catch_up_font();
        return QComboBox::sizeHint();
    }
    QSize minimumSizeHint() const override {
        catch_up_font();
        return QComboBox::minimumSizeHint();
    }

    // Runs before the list opens, so that what it runs can bring the items up to date first.
    std::function<void()> before_popup;
    void showPopup() override {
        if (before_popup) before_popup();
        QComboBox::showPopup();
    }

protected:
    void changeEvent(QEvent* e) override {
        // Without a pop-up and an edit line there is nothing a new font changes but the list itself.
        if (e->type() == QEvent::FontChange && !lineEdit() && !findChild<QAbstractItemView*>()) {
            font_let_by_ = true;
            // Calling QWidget's version skips QComboBox's handling, which is what would create the
            // pop-up.
            QWidget::changeEvent(e);
            return;
        }
        // From here Qt handles the change in full, which also covers earlier ones that were let
        // by.
        if (e->type() == QEvent::FontChange) font_let_by_ = false;
        QComboBox::changeEvent(e);
    }

private:
    // Lets Qt see the font change it was spared, so that its size hints follow the font.
    void catch_up_font() const {
        if (!font_let_by_) return;
        font_let_by_ = false;
        QEvent change(QEvent::FontChange);
        // The qualified call goes round this class's changeEvent, which would let the change by
        // again. The cast is needed because Qt's size hint functions are const.
        const_cast<LazyPopupCombo*>(this)->QComboBox::changeEvent(&change);
    }

    mutable bool font_let_by_ = false;
};

}  // namespace

DropDownListBox::DropDownListBox() : ItemList(new LazyPopupCombo) {
    combo_ = static_cast<QComboBox*>(widget());
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // An empty choice is the starting state, reported as 0 by selected().
    combo_->setCurrentIndex(-1);
    static_cast<LazyPopupCombo*>(combo_)->before_popup = [this] { fire(QStringLiteral("dropdown")); };
    QObject::connect(combo_, &QComboBox::currentIndexChanged, [this](int index) {
        // Index -1 means the choice was cleared and fires nothing. Otherwise "selectionchanged"
        // precedes "modified", both with the 1-based index: the first row gives 1.
        if (!setting_ && index >= 0) {
            fire(QStringLiteral("selectionchanged"), index + 1);
            fire(QStringLiteral("modified"), index + 1);
        }
    });
}

void DropDownListBox::set_allow_edit(bool on) {
    // Switching the edit line on or off can disturb the current index, so it is saved, put back,
    // and kept from firing events meanwhile.
    setting_ = true;
    int keep = combo_->currentIndex();
    combo_->setEditable(on);
    if (on) {
        combo_->setInsertPolicy(QComboBox::NoInsert);
        QLineEdit* line = combo_->lineEdit();
        // The line edit is the connection's context, so the connection ends when Qt deletes the
        // line on leaving edit mode. Switching on again connects the new one.
        QObject::connect(line, &QLineEdit::editingFinished, line, [this, line] {
            if (!setting_ && line->isModified()) {
                line->setModified(false);
                fire(QStringLiteral("modified"), selected());
            }
        });
    }
    combo_->setCurrentIndex(keep);
    if (on && keep < 0) combo_->setEditText(QString());
    setting_ = false;
}

int DropDownListBox::shown_height(int given) const {
    const int line = static_cast<const LazyPopupCombo*>(combo_)->line_height();
    // The given height is that of the open list, so it only sets the number of rows shown. 200
    // pixels with a font height of 20 give 200 / 20 - 1 = 9 rows; 30 pixels give 0, raised to 1.
    combo_->setMaxVisibleItems(std::max(given / std::max(combo_->fontMetrics().height(), 1) - 1, 1));
    // The closed box itself takes one line, whatever height was given.
    return line;
}

long DropDownListBox::count() const { return combo_->count(); }
QString DropDownListBox::text_at(long i) const { return combo_->itemText(int(i)); }

void DropDownListBox::insert_at(long i, const QString& text) {
    // A list without a choice keeps none (Qt would choose the first item added).
    QString typed = combo_->isEditable() ? combo_->currentText() : QString();
    bool none = combo_->currentIndex() < 0;
    combo_->insertItem(int(i), text);
    if (none) {
        // Setting the index to -1 empties the edit line, so what the user had typed is put back
        // afterwards.
        combo_->setCurrentIndex(-1);
        if (combo_->isEditable()) combo_->setEditText(typed);
    }
}

void DropDownListBox::remove_at(long i) { combo_->removeItem(int(i)); }

void DropDownListBox::remove_all() {
    combo_->clear();
    combo_->setCurrentIndex(-1);
}

long DropDownListBox::selected() const { return combo_->currentIndex() + 1; }

long DropDownListBox::select_item(const QString& text, long start) {
    long i = find_item(text, start);
    // When the text is not found, select_item must not be called: index 0 would clear the present
    // choice.
    return i ? select_item(i) : 0;
}

// Index 0 clears the choice, and an index out of range leaves it as it is; both answer 0.
long DropDownListBox::select_item(long index) {
    setting_ = true;
    long result = 0;
    if (index == 0) {
        combo_->setCurrentIndex(-1);
        if (combo_->isEditable()) combo_->setEditText(QString());
    } else if (in_list(index, combo_->count())) {
        combo_->setCurrentIndex(int(index - 1));
        result = index;
    }
    setting_ = false;
    return result;
}

QString DropDownListBox::text() const {
    if (combo_->isEditable()) return combo_->currentText();
    return combo_->currentIndex() >= 0 ? combo_->currentText() : QString();
}

void DropDownListBox::set_text(const QString& text) {
    if (combo_->isEditable()) {
        setting_ = true;
        int i = combo_->findText(text, Qt::MatchExactly);
        // findText gives -1 for a text not in the list, which clears the choice. The edit text is
        // set after this, because changing the index overwrites it.
        combo_->setCurrentIndex(i);
        combo_->setEditText(text);
        setting_ = false;
    } else {
        // Without an edit line only a listed text can be shown; find_item answers 0 for any other,
        // which clears the choice.
        select_item(find_item(text));
    }
}

// ---- ListBox ----

ListBox::ListBox() : ItemList(new QListWidget) {
    list_ = static_cast<QListWidget*>(widget());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(list_, &QListWidget::currentRowChanged, [this](int row) {
        if (!setting_ && row >= 0) fire(QStringLiteral("selectionchanged"), row + 1);
    });
    // Item views receive mouse input on their viewport, so a hook on the list itself would miss
    // these clicks.
    new MouseHook(list_->viewport(), [this](QMouseEvent* e) {
        if (e->type() != QEvent::MouseButtonDblClick) return;
        QListWidgetItem* item = list_->itemAt(e->position().toPoint());
        // A double click below the last item is reported too, with argument 0.
        fire(QStringLiteral("doubleclicked"), item ? list_->row(item) + 1 : 0);
    });
}

long ListBox::count() const { return list_->count(); }
QString ListBox::text_at(long i) const { return list_->item(int(i))->text(); }
void ListBox::insert_at(long i, const QString& text) { list_->insertItem(int(i), text); }
// takeItem hands the item over to the caller, who has to delete it.
void ListBox::remove_at(long i) { delete list_->takeItem(int(i)); }
void ListBox::remove_all() { list_->clear(); }

long ListBox::select_item(long index) {
    setting_ = true;
    long result = 0;
    if (index == 0) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    } else if (in_list(index, list_->count())) {
        list_->setCurrentRow(int(index - 1));
        result = index;
    }
    setting_ = false;
    return result;
}

long ListBox::selected() const {
    QListWidgetItem* item = list_->currentItem();
    // The current item can be left unselected, and then counts as no choice.
    return item && item->isSelected() ? list_->row(item) + 1 : 0;
}

QString ListBox::text() const { return item_text(selected_index()); }

// ---- CheckBox ----

CheckBox::CheckBox(const QString& text) : Button(new QCheckBox(text)) {}
bool CheckBox::checked() const { return button_->isChecked(); }
// Qt sends clicked only for a press, not for setChecked, so a change made by the program fires no
// event.
void CheckBox::set_checked(bool on) { button_->setChecked(on); }

// ---- RadioButton ----

namespace {
GroupBox* group_of(const Control* c) {
    ControlHost* host = c->host();
    if (!host) return nullptr;
    // Boxes are tried in creation order and the first that encloses the control wins, also where
    // boxes overlap. The result is null outside every box.
    for (Control* other : host->controls())
        if (auto* g = dynamic_cast<GroupBox*>(other); g && g->contains(c->x(), c->y(), c->width(), c->height()))
            return g;
    return nullptr;
}
}  // namespace

// Qt's own exclusion would treat all radio buttons on one surface as a single group, whichever box
// frames them, so clear_group does this work instead.
RadioButton::RadioButton(const QString& text) : Button(new QRadioButton(text)) { button_->setAutoExclusive(false); }

void RadioButton::pressed_by_user() {
    // A click on a radio button always leaves it checked.
    button_->setChecked(true);
    // The others are cleared before the event is fired, so the handler sees exactly the new
    // choice.
    clear_group();
    Button::pressed_by_user();
}

bool RadioButton::checked() const { return button_->isChecked(); }
void RadioButton::set_checked(bool on) {
    button_->setChecked(on);
    // Unchecking a button does not check another, so the program can leave a group with no choice.
    if (on) clear_group();
}

void RadioButton::clear_group() {
    if (!host()) return;
    GroupBox* mine = group_of(this);
    for (Control* other : host()->controls()) {
        auto* r = dynamic_cast<RadioButton*>(other);
        // Buttons outside every box have a null group and so form one group among themselves.
        // setChecked sends no clicked, so the cleared buttons stay silent.
        if (r && r != this && group_of(r) == mine) r->button_->setChecked(false);
    }
}

// ---- GroupBox ----

GroupBox::GroupBox(const QString& text) : Control(new QGroupBox(text)) {
    box_ = static_cast<QGroupBox*>(widget());
    // Drawn behind the controls it frames, and never in the way of their mouse input.
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Puts the frame below controls already on the surface.
    box_->lower();
}
QString GroupBox::text() const { return box_->title(); }
void GroupBox::set_text(const QString& text) { box_->setTitle(text); }
bool GroupBox::contains(int x, int y, int width, int height) const {
    // Touching edges count as inside. A box at 10, 10 sized 100 by 50 holds a control at 20, 20
    // sized 80 by 40, as 20 + 80 <= 110 and 20 + 40 <= 60.
    return x >= this->x() && y >= this->y() && x + width <= this->x() + this->width() &&
           y + height <= this->y() + this->height();
}

// ---- Tab and TabPage ----

Tab::Tab() : Control(new QTabWidget) {
    tabs_ = static_cast<QTabWidget*>(widget());
    QObject::connect(tabs_, &QTabWidget::currentChanged, [this](int) {
        if (!setting_) fire(QStringLiteral("selectionchanged"), selected_tab());
    });
}

Tab::~Tab() {
    // The base destructor can no longer reach this class's shutdown, so the pages are shut down
    // here, before any of them is destroyed.
    Tab::shutdown();
    std::vector<std::unique_ptr<TabPage>> gone;
    // The pages are destroyed as this function ends, ahead of the base destructor that deletes the
    // tab widget. pages_ is already empty by then.
    gone.swap(pages_);
}

void Tab::shutdown() {
    Control::shutdown();
    for (auto& p : pages_) p->shutdown();
}

TabPage* Tab::add_page(const QString& name, const QString& text) {
    auto page = std::make_unique<TabPage>(this, text);
    page->widget()->setObjectName(name);
    TabPage* raw = page.get();
    pages_.push_back(std::move(page));
    // A page is not adopted by a ControlHost, so its name is set directly and its host stays null.
    // apply_geometry therefore leaves it alone, and the tab widget decides its place.
    raw->name_ = name;
    // The first page added becomes the current one, which would otherwise be fired as a selection.
    setting_ = true;
    tabs_->addTab(raw->widget(), text);
    setting_ = false;
    return raw;
}

TabPage* Tab::page(const QString& name) const {
    for (const auto& p : pages_)
        if (p->name() == name) return p.get();
    return nullptr;
}

TabPage* Tab::page(long index) const {
    return in_list(index, total_pages()) ? pages_[size_t(index - 1)].get() : nullptr;
}

long Tab::select_tab(long index) {
    TabPage* p = page(index);
    // An unknown index answers 0 and leaves the current tab in place.
    if (!p) return 0;
    setting_ = true;
    tabs_->setCurrentWidget(p->widget());
    setting_ = false;
    return index;
}

long Tab::selected_tab() const {
    QWidget* w = tabs_->currentWidget();
    // Matches by widget, so the answer is the page's place in creation order, the same numbering
    // page(index) uses.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->widget() == w) return long(i) + 1;
    return 0;
}

long Tab::current_argument(const QString&) const { return selected_tab(); }

void Tab::on_grown(int width, int height) {
    // Every page gets the room, not only the one in front, so a page is already laid out to the
    // new size when it is turned to.
    for (auto& p : pages_) p->give_room(QSize(width, height));
}

TabPage::TabPage(Tab* tab, const QString& text) : Control(new QWidget), tab_(tab), text_(text) {}

// The page's controls go while its own widget still stands; the Control destructor deletes that
// widget afterwards.
TabPage::~TabPage() { destroy_controls(); }

void TabPage::shutdown() {
    Control::shutdown();
    shutdown_controls();
}

// Gives -1 while the page is not in the tab widget, which is why the setters below test it first.
int TabPage::position() const { return tab_->tabs_->indexOf(widget()); }

void TabPage::set_text(const QString& text) {
    text_ = text;
    if (position() >= 0) tab_->tabs_->setTabText(position(), text);
}

void TabPage::set_visible(bool on) {
    // Only the flag is set: the tab widget shows and hides page widgets itself as tabs are turned,
    // and the tab's own visibility is changed below.
    set_visible_flag(on);
    if (position() >= 0) tab_->tabs_->setTabVisible(position(), on);
}

void TabPage::set_enabled(bool on) {
    Control::set_enabled(on);
    if (position() >= 0) tab_->tabs_->setTabEnabled(position(), on);
}

// ---- TreeView ----

TreeView::TreeView() : Control(new QTreeWidget) {
    tree_ = static_cast<QTreeWidget*>(widget());
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    new MouseHook(tree_->viewport(), [this](QMouseEvent* e) {
        // A click outside any item gives handle 0, and the events are fired with it all the same.
        long h = handle_of(tree_->itemAt(e->position().toPoint()));
        if (e->type() == QEvent::MouseButtonDblClick)
            fire(QStringLiteral("doubleclicked"), h);
        else if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton)
            fire(QStringLiteral("clicked"), h);
    });
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        if (!setting_) fire(QStringLiteral("selectionchanged"), handle_of(now));
    });
}

long TreeView::add_picture(const QString& file) {
    pictures_.push_back(file);
    // Pictures are numbered from 1 in the order they were added, so the new count is the new
    // picture's number.
    return long(pictures_.size());
}

QTreeWidgetItem* TreeView::find(long handle) const {
    if (handle <= 0) return nullptr;
    // Walks the whole tree for each lookup, since no table of handles is kept beside it that
    // deletions could put out of date.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (handle_of(*it) == handle) return *it;
    return nullptr;
}

long TreeView::handle_of(QTreeWidgetItem* item) const {
    // The handle is stored in the item itself. The next two user roles hold its picture and its
    // selected picture.
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

long TreeView::insert(long parent, const QString& label, int picture, int selected_picture, bool first) {
    QTreeWidgetItem* p = nullptr;
    // Parent 0 means the top level. An unknown parent is refused before an item is made or a
    // handle used up.
    if (parent != 0 && !(p = find(parent))) return -1;
    auto* item = new QTreeWidgetItem(QStringList{label});
    // Deleting an item does not turn the counter back, so an old handle finds nothing rather than
    // a newer item.
    long h = next_handle_++;
    item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(h));
    item->setData(0, Qt::UserRole + 1, picture);
    item->setData(0, Qt::UserRole + 2, selected_picture);
    // A picture number out of range leaves the item without an icon, but the number stays stored
    // and item() reports it.
    if (in_list(picture, long(pictures_.size()))) item->setIcon(0, QIcon(pictures_[size_t(picture - 1)]));
    setting_ = true;
    if (p) {
        if (first) p->insertChild(0, item); else p->addChild(item);
    } else {
        if (first) tree_->insertTopLevelItem(0, item); else tree_->addTopLevelItem(item);
    }
    setting_ = false;
    return h;
}

long TreeView::insert_item_first(long parent, const QString& label, int picture, int selected_picture) {
    return insert(parent, label, picture, selected_picture, true);
}

long TreeView::insert_item_last(long parent, const QString& label, int picture, int selected_picture) {
    return insert(parent, label, picture, selected_picture, false);
}

int TreeView::delete_item(long handle) {
    setting_ = true;
    int result = 1;
    if (handle == 0) {
        // Handle 0 stands for the root, so this empties the whole tree.
        tree_->clear();
    } else if (QTreeWidgetItem* item = find(handle)) {
        // Deleting an item takes it out of the tree along with everything below it, so the handles
        // of its children stop working too.
        delete item;
    } else {
        result = -1;
    }
    setting_ = false;
    return result;
}

std::optional<TreeItem> TreeView::item(long handle) const {
    QTreeWidgetItem* it = find(handle);
    if (!it) return std::nullopt;
    TreeItem out;
    out.handle = handle;
    out.parent = handle_of(it->parent());
    out.label = it->text(0);
    out.picture = it->data(0, Qt::UserRole + 1).toInt();
    out.selected_picture = it->data(0, Qt::UserRole + 2).toInt();
    out.level = 1;
    // A top-level item has level 1, its child 2 and its grandchild 3: one more for each ancestor.
    for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) ++out.level;
    return out;
}

long TreeView::parent_of(long handle) const {
    QTreeWidgetItem* it = find(handle);
    // 0 says that the item is at the top level, -1 that there is no such item.
    return it ? handle_of(it->parent()) : -1;
}

std::vector<long> TreeView::children(long handle) const {
    std::vector<long> out;
    // Only direct children are listed; handle 0 gives the top-level items.
    if (handle == 0) {
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) out.push_back(handle_of(tree_->topLevelItem(i)));
    } else if (QTreeWidgetItem* it = find(handle)) {
        for (int i = 0; i < it->childCount(); ++i) out.push_back(handle_of(it->child(i)));
    }
    return out;
}

long TreeView::total_items() const {
    long n = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) ++n;
    return n;
}

int TreeView::select_item(long handle) {
    QTreeWidgetItem* it = find(handle);
    if (!it) return -1;
    setting_ = true;
    tree_->setCurrentItem(it);
    setting_ = false;
    return 1;
}

long TreeView::selected_item() const { return handle_of(tree_->currentItem()); }

void TreeView::expand(long handle) {
    // Opens this item alone: inside a closed parent it stays out of sight. An unknown handle is
    // ignored.
    if (QTreeWidgetItem* it = find(handle)) it->setExpanded(true);
}

long TreeView::current_argument(const QString&) const { return selected_item(); }

// ---- ListView ----

namespace {

// Rows of the list and small-icon views. A label holding Latin letters or digits is measured in the
// Latin face, while its Chinese glyphs come from a taller fallback face; every row is therefore made
// at least as tall as the same item with a Chinese label, so rows are of one height. A long label
// wraps at the list's width: the view lays its rows out against that width but asks for an item's
// place against the width of its widest label, and a label wrapping only there would be drawn over
// the next row.
class ListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        const auto* view = qobject_cast<const QListView*>(option.widget);
        // Measures against the viewport's width, so that wrapping is reckoned at the width at
        // which the rows are laid out.
        if (view && view->viewMode() == QListView::ListMode) row.rect.setWidth(view->viewport()->width());
        QSize size = QStyledItemDelegate::sizeHint(row, index);
        QStyleOptionViewItem chinese = row;
        initStyleOption(&chinese, index);
        // Set after initStyleOption, which fills in the item's own label and would overwrite it.
        chinese.text = QStringLiteral("国");
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QSize reference = style->sizeFromContents(QStyle::CT_ItemViewItem, &chinese, QSize(), option.widget);
        // The reference is only a lower limit: a label that wraps over several lines keeps its
        // greater height.
        size.setHeight(std::max(size.height(), reference.height()));
        return size;
    }
};

// A list whose items can be kept off strips along its edges.
class MarginedList : public QListWidget {
public:
    using QListWidget::setViewportMargins;
};

}  // namespace


ListView::ListView() : Control(new MarginedList) {
    list_ = static_cast<QListWidget*>(widget());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    // Turns off every way of starting an edit by mouse or key; edit_label opens the editor itself.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setItemDelegate(new ListRowDelegate(list_));
    set_view(ListViewMode::LargeIcon);
    new ResizeHook(list_->viewport(), [this] {
        const QSize before = list_->gridSize();
        fit_cells();
        // A new layout is made only when the cell size has changed, so a resize that leaves the
        // cells alone costs nothing more.
        if (list_->gridSize() != before) list_->doItemsLayout();
    });
    QObject::connect(list_->itemDelegate(), &QAbstractItemDelegate::commitData, [this](QWidget*) {
        // commitData brings the editor, not the row, so the edited item is taken to be the current
        // one.
        if (QListWidgetItem* it = list_->currentItem()) fire(QStringLiteral("endlabeledit"), list_->row(it) + 1);
    });
    new MouseHook(list_->viewport(), [this](QMouseEvent* e) {
        QListWidgetItem* item = list_->itemAt(e->position().toPoint());
        long index = item ? list_->row(item) + 1 : 0;
        if (e->type() == QEvent::MouseButtonDblClick)
            fire(QStringLiteral("doubleclicked"), index);
        else if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton)
            fire(QStringLiteral("clicked"), index);
        else if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::RightButton)
            fire(QStringLiteral("rightclicked"), index);
    });
    QObject::connect(list_, &QListWidget::currentRowChanged, [this](int row) {
        if (!setting_ && row >= 0) fire(QStringLiteral("itemchanged"), row + 1);
    });
}

long ListView::add_large_picture(const QString& file) {
    large_.push_back(file);
    // Items may already carry the number of a picture that did not exist until now, so all icons
    // are looked up again.
    refresh_icons();
    return long(large_.size());
}

long ListView::add_small_picture(const QString& file) {
    small_.push_back(file);
    refresh_icons();
    return long(small_.size());
}

QString ListView::shown_picture(long index) const {
    const auto& pics = mode_ == ListViewMode::LargeIcon ? large_ : small_;
    const int n = item_picture(index);
    return in_list(n, long(pics.size())) ? pics[size_t(n - 1)] : QString();
}

void ListView::set_extended_selection(bool on) {
    list_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::set_redraw(bool on) {
    list_->setUpdatesEnabled(on);
    // Asks for one repaint, to show what changed while updates were off.
    if (on) list_->viewport()->update();
}

bool ListView::redraw() const { return list_->updatesEnabled(); }

void ListView::set_item_margins(int top, int bottom) {
    // The cast holds because the constructor creates a MarginedList. Negative margins count as 0.
    static_cast<MarginedList*>(list_)->setViewportMargins(0, std::max(0, top), 0, std::max(0, bottom));
}

ScrollState ListView::vertical_scroll() const {
    // The list lays its items out lazily; lay them out now so the scroll bar is current.
    list_->doItemsLayout();
    const QScrollBar* bar = list_->verticalScrollBar();
    ScrollState s;
    s.position = bar->value() - bar->minimum();
    s.page = list_->viewport()->height();
    // A scroll bar's range leaves out the visible page, so that is added back: a range of 0 to 300
    // with a viewport of 200 means a content of 500.
    s.content = bar->maximum() - bar->minimum() + s.page;
    return s;
}

void ListView::scroll_lines(int lines) {
    list_->doItemsLayout();
    QScrollBar* bar = list_->verticalScrollBar();
    const auto action = lines < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    // Each step goes through the scroll bar's own action, which stops at the ends of its range, so
    // a large count does no harm.
    for (int i = 0; i < std::abs(lines); ++i) bar->triggerAction(action);
}

long ListView::find_item(const QString& text, long start, bool partial) const {
    const int n = list_->count();
    if (n == 0) return -1;
    // A start out of range begins at the first item.
    const int first = in_list(start, n) ? int(start - 1) : 0;
    for (int k = 0; k < n; ++k) {
        // Wraps round the end, so every item is tried once: with five items and start 4 the rows
        // are tried in the order 3, 4, 0, 1, 2.
        const int i = (first + k) % n;
        const QString label = list_->item(i)->text();
        if (partial ? label.startsWith(text) : label == text) return i + 1;
    }
    return -1;
}

int ListView::edit_label(long index) {
    if (!in_list(index, list_->count())) return -1;
    QListWidgetItem* it = list_->item(int(index - 1));
    // Qt opens an editor only on an item flagged as editable, and the flag stays set afterwards.
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    list_->editItem(it);
    return 1;
}

void ListView::set_view(ListViewMode mode) {
    mode_ = mode;
    // The view mode goes first because Qt takes defaults for flow, wrapping and other properties
    // from it, and the calls below settle these.
    list_->setViewMode(mode == ListViewMode::LargeIcon ? QListView::IconMode : QListView::ListMode);
    list_->setFlow(mode == ListViewMode::List ? QListView::TopToBottom
                                              : (mode == ListViewMode::LargeIcon ? QListView::LeftToRight
                                                                                 : QListView::TopToBottom));
    list_->setWrapping(mode == ListViewMode::LargeIcon);
    list_->setIconSize(mode == ListViewMode::LargeIcon ? QSize(32, 32) : QSize(16, 16));
    list_->setResizeMode(QListView::Adjust);
    // Comes after setIconSize, since the height of a cell is reckoned from the icon size.
    fit_cells();
    refresh_icons();
}

// In the large-icon view every item takes a cell of the same size: as many columns of at least
// 90 pixels as the list's width holds, sharing that width, and room for the picture and two
// lines of label under it.
void ListView::fit_cells() {
    if (mode_ != ListViewMode::LargeIcon) {
        // An empty size switches the grid off, so the row heights come from the delegate.
        list_->setGridSize(QSize());
        return;
    }
    const int width = std::max(1, list_->viewport()->width());
    // A width of 400 gives 4 columns of 100 pixels each. A width of 80 would give none, so it is
    // raised to one column of 80.
    const int columns = std::max(1, width / 90);
    const int line = list_->fontMetrics().height();
    // With 32-pixel icons and a line height of 15, a cell is 32 + 30 + 18 = 80 pixels high.
    list_->setGridSize(QSize(width / columns, list_->iconSize().height() + 2 * line + 18));
}

void ListView::refresh_icons() {
    const auto& pics = mode_ == ListViewMode::LargeIcon ? large_ : small_;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* it = list_->item(i);
        int n = it->data(Qt::UserRole).toInt();
        // A number without a picture in the list now in use clears the icon, so one from the other
        // view does not linger.
        it->setIcon(in_list(n, long(pics.size())) ? QIcon(pics[size_t(n - 1)]) : QIcon());
    }
}

long ListView::add_item(const QString& label, int picture) {
    auto* item = new QListWidgetItem(label);
    item->setData(Qt::UserRole, picture);
    setting_ = true;
    list_->addItem(item);
    setting_ = false;
    refresh_icons();
    // The item was appended, so the count is also its index.
    return list_->count();
}

int ListView::delete_item(long index) {
    if (!in_list(index, list_->count())) return -1;
    setting_ = true;
    delete list_->takeItem(int(index - 1));
    setting_ = false;
    return 1;
}

void ListView::delete_items() {
    setting_ = true;
    list_->clear();
    setting_ = false;
}

long ListView::total_items() const { return list_->count(); }

QString ListView::item_label(long index) const {
    return in_list(index, list_->count()) ? list_->item(int(index - 1))->text() : QString();
}

int ListView::item_picture(long index) const {
    return in_list(index, list_->count()) ? list_->item(int(index - 1))->data(Qt::UserRole).toInt() : 0;
}

int ListView::select_item(long index) {
    if (!in_list(index, list_->count())) return -1;
    setting_ = true;
    list_->setCurrentRow(int(index - 1));
    setting_ = false;
    return 1;
}

// currentRow is -1 when there is no current item, which makes this 0.
long ListView::selected_index() const { return list_->currentRow() + 1; }

long ListView::current_argument(const QString&) const { return selected_index(); }

// ---- Picture and PictureButton ----

Picture::Picture(const QString& file) : Control(new QLabel) {
    label_ = static_cast<QLabel*>(widget());
    set_picture(file);
    new MouseHook(label_, [this](QMouseEvent* e) {
        // The hook sees the event before the label does, so a disabled picture has to be ruled out
        // here.
        if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton && label_->isEnabled())
            fire(QStringLiteral("clicked"));
    }, true);  // a click on a picture is the picture's, never its window's
}

void Picture::set_picture(const QString& file) {
    file_ = file;
    // An empty name clears the label without trying to load a file.
    label_->setPixmap(file.isEmpty() ? QPixmap() : QPixmap(file));
}

void Picture::set_alignment(Qt::Alignment alignment) { label_->setAlignment(alignment); }

void Picture::set_pointer_through(bool on) { label_->setAttribute(Qt::WA_TransparentForMouseEvents, on); }

// ---- UserObject ----

UserObject::UserObject() : Control(new QFrame) {}

// As with a tab page, the controls inside are destroyed before the base destructor deletes the
// frame they sit on.
UserObject::~UserObject() { destroy_controls(); }

void UserObject::set_border(bool on) {
    border_ = on;
    static_cast<QFrame*>(widget())->setFrameStyle(on ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
}

void UserObject::shutdown() {
    // Drops the object's own handlers first, then those of the controls it holds.
    Control::shutdown();
    shutdown_controls();
}

PictureButton::PictureButton(const QString& text, const QString& picture)
    : Button(new QPushButton(text)), picture_(picture) {
    show_picture();
    QObject::connect(button_, &QAbstractButton::pressed, button_, [this] {
        // Read at each press, so the setting can change while the button exists.
        if (!acts_on_press_) return;
        // Queued, so the press handling of the button itself ends first.
        QMetaObject::invokeMethod(button_, [this] { fire(QStringLiteral("clicked")); }, Qt::QueuedConnection);
    });
}
void PictureButton::set_picture(const QString& file) {
    picture_ = file;
    show_picture();
}
void PictureButton::set_disabled_picture(const QString& file) {
    disabled_picture_ = file;
    show_picture();
}
void PictureButton::set_enabled(bool on) {
    Control::set_enabled(on);
    // Control::set_enabled has stored the new flag by now, and show_picture chooses by it.
    show_picture();
}
void PictureButton::set_ellipse(int left, int top, int right, int bottom) {
    // right and bottom lie just outside the ellipse, while QRect takes its last inner pixel: left
    // 0 and right 20 give a width of 20.
    ellipse_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // The mask cuts both drawing and mouse input to the ellipse, so the corners do not react to
    // clicks.
    button_->setMask(QRegion(ellipse_, QRegion::Ellipse));
}

void PictureButton::pressed_by_user() {
    // A button that acts on the press has already queued its "clicked", so the release must not
    // fire a second one.
    if (!acts_on_press_) Button::pressed_by_user();
}

void PictureButton::show_picture() {
    // A disabled button without a picture of its own for that state keeps showing the normal one.
    const QString& file = (!enabled() && !disabled_picture_.isEmpty()) ? disabled_picture_ : picture_;
    QIcon icon = file.isEmpty() ? QIcon() : QIcon(file);
    button_->setIcon(icon);
    // Shows the picture at its own size, where Qt would otherwise scale it down to the style's
    // icon size.
    if (!icon.isNull()) button_->setIconSize(QPixmap(file).size());
}

}  // namespace orv
