/*
 * A modal dialog that asks which pages to print and how many copies. The radio buttons set the
 * mode through choose_mode, and the confirm button checks the fields again and closes with one
 * string, "mode&range&copies", which ask_print_options splits. Cancelling returns -1 instead. The
 * flag answered_ tells on_close whether a button has already given the result; it must be set
 * before close_with_return, or on_close would overwrite the answer with a cancel.
 */
#include "output/w_print_setup.h"

#include "runtime/ui/message.h"
#include "runtime/ui/prompter.h"
#include "runtime/text/strings.h"
#include "runtime/ui/units.h"

namespace orv {

w_print_setup::w_print_setup() : Window(WindowKind::Response) {}

void w_print_setup::on_create() {
    set_title(QStringLiteral("打印机设置"));
    set_icon(QStringLiteral("CAB.ICO"));
    set_style({true, true, false, false, false});
    resize(1737, 1052);

    gb_2 = add<GroupBox>(QStringLiteral("gb_2"), QStringLiteral("副本"));
    gb_2->set_geometry(46, 632, 1243, 184);
    gb_1 = add<GroupBox>(QStringLiteral("gb_1"), QStringLiteral("页面范围"));
    gb_1->set_geometry(46, 36, 1243, 560);
    rb_all = add<RadioButton>(QStringLiteral("rb_all"), QStringLiteral("全部(&A)"));
    rb_all->set_geometry(114, 120, 302, 76);
    // Matches the mode 1 that on_open sets; the two must agree, because checking the button here
    // does not go through choose_mode.
    rb_all->set_checked(true);
    rb_range = add<RadioButton>(QStringLiteral("rb_range"), QStringLiteral("页码范围(&G)"));
    rb_range->set_geometry(110, 288, 411, 76);
    sle_page_range = add<SingleLineEdit>(QStringLiteral("sle_page_range"));
    sle_page_range->set_geometry(503, 288, 709, 76);
    sle_page_range->set_background_color(rgb(192, 220, 192));
    sle_page_range->set_enabled(false);
    st_1 = add<StaticText>(QStringLiteral("st_1"), QStringLiteral("请键入页码和用“－”或“，”分隔的页码范"));
    st_1->set_geometry(119, 412, 1111, 76);
    st_1->set_enabled(false);
    st_2 = add<StaticText>(QStringLiteral("st_2"), QStringLiteral("围（例如：1，3，5-12）。"));
    st_2->set_geometry(119, 468, 672, 76);
    st_2->set_enabled(false);
    st_3 = add<StaticText>(QStringLiteral("st_3"), QStringLiteral("打印份数"));
    st_3->set_geometry(142, 712, 247, 64);
    st_3->set_enabled(false);
    em_copy = add<EditMask>(QStringLiteral("em_copy"), QStringLiteral("###"));
    em_copy->set_geometry(407, 700, 475, 76);
    em_copy->set_spin(1, 1, 999);
    em_copy->set_text(QStringLiteral("1"));
    rb_curr = add<RadioButton>(QStringLiteral("rb_curr"), QStringLiteral("当前页(&e)"));
    rb_curr->set_geometry(114, 204, 357, 76);
    cb_1 = add<CommandButton>(QStringLiteral("cb_1"), QStringLiteral("确定"));
    cb_1->set_geometry(1353, 64, 334, 100);
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral("放弃"));
    cb_2->set_geometry(1353, 188, 334, 100);
    cb_2->set_cancel(true);
    // Runs after the last add, so that it reaches every control of the dialog.
    for (Control* c : controls()) c->set_font(QStringLiteral("宋体"), 9);

    // The numbers are the modes ask_print_options reads: 1 all pages, 2 a typed range, 3 the
    // current page.
    rb_all->on(QStringLiteral("clicked"), [this] { choose_mode(1); });
    rb_curr->on(QStringLiteral("clicked"), [this] { choose_mode(3); });
    rb_range->on(QStringLiteral("clicked"), [this] { choose_mode(2); });
    sle_page_range->on(QStringLiteral("modified"), [this] { check_range(); });
    em_copy->on(QStringLiteral("losefocus"), [this] { check_copies(); });
    cb_1->on(QStringLiteral("clicked"), [this] {
        // The typed range counts only in mode 2; the copies always.
        if (ii_print_mode == 2 && !check_range()) return;
        if (!check_copies()) return;
        if (ii_print_mode == 1) is_print_range = QStringLiteral("0");
        if (ii_print_mode == 2) {
            is_print_range = sle_page_range->text();
            // An empty box passes check_range, so choosing a range and typing nothing ends up as
            // all pages, with "0" as the range.
            if (is_print_range.isEmpty()) {
                ii_print_mode = 1;
                is_print_range = QStringLiteral("0");
            }
        }
        ii_print_copies = static_cast<int>(integer(em_copy->text()));
        answered_ = true;
        // The range cannot contain "&" in mode 2, since check_range refuses it, so the two
        // separators stay unambiguous. In mode 3 the middle field is not used for printing.
        close_with_return(QString::number(ii_print_mode) + QLatin1Char('&') + is_print_range + QLatin1Char('&') +
                          QString::number(ii_print_copies));
    });
    cb_2->on(QStringLiteral("clicked"), [this] {
        answered_ = true;
        close_with_return(-1.0);
    });
}

void w_print_setup::on_open() {
    ii_print_mode = 1;
    ii_print_copies = 1;
    center();
    em_copy->set_focus();
}

void w_print_setup::on_close() {
    // The close box is a cancel as well.
    if (!answered_) {
        message.StringParm.clear();
        message.DoubleParm = -1;
    }
}

// Text typed for a range stays in the disabled box when another mode is chosen, and is there again
// on return to mode 2.
void w_print_setup::choose_mode(int mode) {
    ii_print_mode = mode;
    sle_page_range->set_enabled(mode == 2);
    if (mode == 2) sle_page_range->set_focus();
}

// Stops at the first character that is not a digit, blank, hyphen or comma, and selects it.
// Positions count from 1, as the message shows them: "1;3" reports position 2. It runs on each
// change and again on confirming.
bool w_print_setup::check_range() {
    const QString text = sle_page_range->text();
    for (int n = 1; n <= text.size(); ++n) {
        const QChar c = text[n - 1];
        const bool passes = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') ||
                            c == QLatin1Char('-') || c == QLatin1Char(',');
        if (passes) continue;
        messagebox(QStringLiteral("提示"), QStringLiteral("页码范围中第%1位是非法字符，请修改!!!").arg(n), Icon::Information);
        sle_page_range->set_focus();
        sle_page_range->select_text(n, 1);
        return false;
    }
    return true;
}

// Called when the box loses focus and again on confirming, where a false result keeps the dialog
// open.
bool w_print_setup::check_copies() {
    if (integer(em_copy->text()) >= 1) return true;
    messagebox(QStringLiteral("提示"), QStringLiteral("打印份数应该是大于或等于1的数值!!!"), Icon::Information);
    em_copy->set_focus();
    return false;
}

}  // namespace orv
