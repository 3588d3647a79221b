/*
 * Routes questions to the user through one replaceable prompter and supplies the Qt one, used
 * while none is installed. The free functions messagebox and choose_color ask prompter() at each
 * call, so a replacement takes effect from the next question on. Button answers are 1-based
 * positions in the lists of buttons_of, which the default button, the result and button_count all
 * share. The installed pointer is shared state without a lock.
 */
#include "runtime/prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <vector>

#include "runtime/menu.h"
#include "runtime/units.h"
#include "runtime/window.h"

namespace orv {
namespace {

// The order here defines the answers: moving a button changes the number callers get for it.
std::vector<QMessageBox::StandardButton> buttons_of(Buttons b) {
    switch (b) {
        case Buttons::OK: return {QMessageBox::Ok};
        case Buttons::OKCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
        case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
        case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    // Reached only by a value outside the enum; the list must not be empty, since messagebox
    // clamps to its size and indexes it.
    return {QMessageBox::Ok};
}

QMessageBox::Icon icon_of(Icon i) {
    switch (i) {
        case Icon::Information: return QMessageBox::Information;
        case Icon::StopSign: return QMessageBox::Critical;
        case Icon::Exclamation: return QMessageBox::Warning;
        case Icon::Question: return QMessageBox::Question;
        case Icon::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QtPrompter qt_prompter;
Prompter* installed = nullptr;

}  // namespace

int button_count(Buttons buttons) { return static_cast<int>(buttons_of(buttons).size()); }

int QtPrompter::messagebox(const Box& b) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(b.title);
    // Plain text keeps Qt from reading markup into a message that happens to contain tags.
    box.setTextFormat(Qt::PlainText);
    box.setText(b.text);
    box.setIcon(icon_of(b.icon));
    const auto order = buttons_of(b.buttons);
    for (auto sb : order) box.addButton(sb);
    // Out-of-range defaults move to the nearest button: with Yes, No, Cancel, 0 becomes 1 (Yes)
    // and 5 becomes 3 (Cancel).
    int d = std::clamp(b.default_button, 1, static_cast<int>(order.size()));
    box.setDefaultButton(order[static_cast<size_t>(d - 1)]);
    box.exec();
    auto clicked = box.standardButton(box.clickedButton());
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == clicked) return static_cast<int>(i) + 1;
    // Closed without a button (only possible where an escape button exists): its answer.
    return static_cast<int>(order.size());
}

void QtPrompter::response(ResponseCall& call) {
    // A null window means there is nothing left to run, so the call simply ends.
    if (Window* w = call.open()) w->run_modal();
}

void QtPrompter::popup(MenuItem& menu, const QPoint& screen_position) { menu.show_popup(screen_position); }

bool QtPrompter::choose_color(long& color, const std::vector<long>& custom) {
    // The dialog's custom colours are shared by every dialog of the program: put back what was
    // there, so that the places a caller gives start the same at every opening.
    const int places = QColorDialog::customCount();
    std::vector<QColor> before;
    for (int i = 0; i < places; ++i) before.push_back(QColorDialog::customColor(i));
    // Colours beyond the dialog's places are dropped, and places the caller leaves unfilled turn
    // white.
    for (int i = 0; i < places; ++i)
        QColorDialog::setCustomColor(i, size_t(i) < custom.size() ? to_qcolor(custom[size_t(i)]) : QColor(Qt::white));
    QColorDialog dialog(to_qcolor(color), QApplication::activeWindow());
    const bool ok = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
    // Restored before the cancel check, so both outcomes put the old colours back.
    for (int i = 0; i < places; ++i) QColorDialog::setCustomColor(i, before[size_t(i)]);
    if (!ok) return false;
    const QColor c = dialog.selectedColor();
    color = rgb(c.red(), c.green(), c.blue());
    return true;
}

Prompter& prompter() { return installed ? *installed : static_cast<Prompter&>(qt_prompter); }

// With nothing installed this returns the Qt prompter, never null, so a caller can hand the result
// back later to restore it. The pointer is kept, not owned: the prompter must outlive its use.
Prompter* set_prompter(Prompter* p) {
    Prompter* before = &prompter();
    installed = p;
    return before;
}

bool choose_color(long& color, const std::vector<long>& custom) { return prompter().choose_color(color, custom); }

int messagebox(const QString& title, const QString& text, Icon icon, Buttons buttons, int default_button) {
    Box b;
    b.title = title;
    b.text = text;
    b.icon = icon;
    b.buttons = buttons;
    b.default_button = default_button;
    return prompter().messagebox(b);
}

}  // namespace orv
