#include "runtime/ui/prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/ui/environment.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace orv {
namespace {

std::vector<QMessageBox::StandardButton> buttons_of(Buttons b) {
    switch (b) {
        case Buttons::OK: return {QMessageBox::Ok};
        case Buttons::OKCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
        case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
        case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

QMessageBox::Icon icon_of(Icon i) {
    switch (i) {
        case Icon::Information: return QMessageBox::Information;
        case Icon::StopSign: return QMessageBox::Critical;
        case Icon::Exclamation: return QMessageBox::Warning;
        case Icon::Question: return QMessageBox::Question;
        case Icon::None:
        case Icon::ByTitle: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// The window a box belongs to: the active window, or, when the focus is nowhere (right after a
// file dialog closed), the window in use (runtime/ui/window.h). A box without one would leave the
// system to choose what comes to the front when it closes: the maximised frame.
QWidget* box_owner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    Window* in_use = window_in_use();
    return in_use ? in_use->widget() : nullptr;
}

// A message box as wide as its title bar needs. Qt sizes a box by its text, and allows for the
// title alone, without the program's name the window manager adds and without the title bar's
// buttons: a short question under "提示" showed its title cut off. The box works its size out
// again whenever its layout changes, from the layout's minimum width: its row of buttons, which
// spans the box, is given the width the title bar needs.
class TitledMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"))) {
            const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
            buttons->setMinimumWidth(std::max(0, title_bar_width(windowTitle()) - m.left() - m.right()));
        }
        QMessageBox::showEvent(e);
    }
};

QtPrompter qt_prompter;
Prompter* installed = nullptr;

}  // namespace

int button_count(Buttons buttons) { return static_cast<int>(buttons_of(buttons).size()); }

QStringList button_captions(Buttons buttons) {
    QStringList captions;
    for (auto sb : buttons_of(buttons)) {
        switch (sb) {
            case QMessageBox::Ok: captions << QStringLiteral("确定"); break;
            case QMessageBox::Cancel: captions << QStringLiteral("取消"); break;
            case QMessageBox::Yes: captions << QStringLiteral("是"); break;
            case QMessageBox::No: captions << QStringLiteral("否"); break;
            default: break;
        }
    }
    return captions;
}

Icon icon_for_title(const QString& title, Buttons buttons) {
    const QString t = title.trimmed();
    if (t == u"警告") return Icon::Exclamation;
    if (t == u"错误") return Icon::StopSign;
    return buttons == Buttons::OK ? Icon::Information : Icon::Question;
}

int title_bar_width(const QString& title) {
    // The title as Qt hands it to the window manager: followed by the program's display name.
    QString shown = title;
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program)) shown += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // The icon and three buttons, each taken as two lines of the title's font wide, and a margin of
    // a line at either end of the bar.
    constexpr int kPlaces = 4;
    int need = fm.horizontalAdvance(shown) + (2 * kPlaces + 2) * fm.height();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) need = std::min(need, screen->availableGeometry().width());
    return need;
}

QMessageBox* make_message_box(const Box& b, QWidget* parent) {
    auto* box = new TitledMessageBox(parent);
    box->setWindowTitle(b.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(b.text);
    if (!b.reason.isEmpty()) {
        box->setInformativeText(b.reason);
        // A driver's text may hold '<': shown as it is, never read as markup.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    box->setIcon(icon_of(b.icon == Icon::ByTitle ? icon_for_title(b.title, b.buttons) : b.icon));
    const auto order = buttons_of(b.buttons);
    const QStringList captions = button_captions(b.buttons);
    for (size_t i = 0; i < order.size(); ++i) box->addButton(order[i])->setText(captions.value(int(i)));
    int d = std::clamp(b.default_button, 1, static_cast<int>(order.size()));
    box->setDefaultButton(order[static_cast<size_t>(d - 1)]);
    return box;
}

int QtPrompter::messagebox(const Box& b) {
    QPointer<QWidget> owner = box_owner();
    std::unique_ptr<QMessageBox> owned(make_message_box(b, owner));
    QMessageBox& box = *owned;
    const auto order = buttons_of(b.buttons);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    owned.reset();
    // The window the box belonged to stays in front, where the user was working.
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == clicked) return static_cast<int>(i) + 1;
    // Closed without a button (only possible where an escape button exists): its answer.
    return static_cast<int>(order.size());
}

void QtPrompter::response(ResponseCall& call) {
    if (Window* w = call.open()) w->run_modal();
}

void QtPrompter::popup(MenuItem& menu, const QPoint& screen_position) { menu.show_popup(screen_position); }

bool QtPrompter::choose_color(long& color, const std::vector<long>& custom) {
    // The dialog's custom colours are shared by every dialog of the program: put back what was
    // there, so that the places a caller gives start the same at every opening.
    const int places = QColorDialog::customCount();
    std::vector<QColor> before;
    for (int i = 0; i < places; ++i) before.push_back(QColorDialog::customColor(i));
    for (int i = 0; i < places; ++i)
        QColorDialog::setCustomColor(i, size_t(i) < custom.size() ? to_qcolor(custom[size_t(i)]) : QColor(Qt::white));
    QColorDialog dialog(to_qcolor(color), QApplication::activeWindow());
    const bool ok = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
    for (int i = 0; i < places; ++i) QColorDialog::setCustomColor(i, before[size_t(i)]);
    if (!ok) return false;
    const QColor c = dialog.selectedColor();
    color = rgb(c.red(), c.green(), c.blue());
    return true;
}

bool Prompter::wait(Job& job) {
    QEventLoop loop;
    job.when_finished([&loop] { loop.quit(); });
    // The job finishes only through an event that this loop handles, which then wakes it.
    while (!job.finished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    job.when_finished({});
    return true;
}

bool QtPrompter::wait(Job& job) {
    QEventLoop loop;
    job.when_finished([&loop] { loop.quit(); });
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, &QEventLoop::quit);
    later.start(kProgressDelayMs);
    // Until the box shows, what the user does waits in the queue (and reaches the windows after the
    // work), so that nothing reaches a window in the middle of its work.
    while (!job.finished() && later.isActive()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    bool stopped = false;
    if (!job.finished()) {
        QProgressDialog box(job.progress_text(), QStringLiteral("取消"), 0, 0, box_owner());
        box.setWindowTitle(QStringLiteral("请稍候"));
        box.setWindowModality(Qt::ApplicationModal);
        box.setMinimumDuration(0);
        box.setAutoReset(false);
        box.setAutoClose(false);
        // "取消", Esc and the close box all cancel.
        QObject::connect(&box, &QProgressDialog::canceled, &loop, [&] {
            stopped = true;
            loop.quit();
        });
        box.show();
        while (!job.finished() && !stopped) loop.exec();
    }
    job.when_finished({});
    if (job.finished()) return true;
    job.cancel();
    return false;
}

Prompter& prompter() { return installed ? *installed : static_cast<Prompter&>(qt_prompter); }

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
    b.icon = icon == Icon::ByTitle ? icon_for_title(title, buttons) : icon;
    b.buttons = buttons;
    b.default_button = default_button;
    return prompter().messagebox(b);
}

bool wait_for(Job& job) {
    BusyPointer busy;
    return prompter().wait(job);
}

int messagebox_because(const QString& title, const QString& text, const QString& reason) {
    Box b;
    b.title = title;
    b.text = text;
    b.icon = icon_for_title(title, Buttons::OK);
    b.reason = reason;
    return prompter().messagebox(b);
}

int ask_before_destroying(const QString& title, const QString& text, Buttons buttons) {
    // Only the sets that have a "否" make sense here; any other set asks with Yes and No.
    if (buttons != Buttons::YesNoCancel) buttons = Buttons::YesNo;
    constexpr int kNo = 2;
    return messagebox(title, text, Icon::Question, buttons, kNo);
}

}  // namespace orv
