#include "output/print_panel.h"

#include "app/window_names.h"
#include "runtime/datawindow.h"
#include "runtime/message.h"
#include "runtime/strings.h"
#include "runtime/units.h"
#include "runtime/window.h"

namespace orv {

PrintPanel::PrintPanel(Window& host, DataWindow& grid, const Host& setup)
    : host_(host), setup_(setup), surface_(grid) {
    const QString song = QStringLiteral("宋体");
    const long blue = rgb(0, 0, 128);
    cbx_2 = host.add<CheckBox>(QStringLiteral("cbx_2"), QStringLiteral("打印预览"));
    cbx_rule = host.add<CheckBox>(QStringLiteral("cbx_rule"), QStringLiteral("显示标尺"));
    st_font = host.add<StaticText>(QStringLiteral("st_font"), QStringLiteral("字体缩放："));
    em_1 = host.add<EditMask>(QStringLiteral("em_1"), QStringLiteral("###"));
    cb_1 = host.add<CommandButton>(QStringLiteral("cb_1"), QStringLiteral("<"));
    cb_3 = host.add<CommandButton>(QStringLiteral("cb_3"), QStringLiteral(">"));  // both over the box's ends
    st_scale = host.add<StaticText>(QStringLiteral("st_scale"), QStringLiteral("显示比例："));
    ddlb_pre = host.add<DropDownListBox>(QStringLiteral("ddlb_pre"));
    cbx_1 = host.add<CheckBox>(QStringLiteral("cbx_1"), QStringLiteral(" 横向打印"));
    cb_printer = host.add<CommandButton>(QStringLiteral("cb_printer"), QStringLiteral("打印机"));
    cb_option = host.add<CommandButton>(QStringLiteral("cb_option"), QStringLiteral("打印参数"));
    cb_5 = host.add<CommandButton>(QStringLiteral("cb_5"), QStringLiteral("打印"));
    cb_close = host.add<CommandButton>(setup.close_name, setup.close_caption);

    for (Control* c : {static_cast<Control*>(cbx_2), static_cast<Control*>(cbx_rule), static_cast<Control*>(st_font),
                       static_cast<Control*>(em_1), static_cast<Control*>(cb_1), static_cast<Control*>(cb_3),
                       static_cast<Control*>(st_scale), static_cast<Control*>(ddlb_pre),
                       static_cast<Control*>(cb_printer), static_cast<Control*>(cb_option)})
        c->set_font(song, 9);
    cbx_1->set_font(QStringLiteral("Arial"), 9);
    cb_5->set_font(song, 10);
    cb_close->set_font(song, 10);
    for (Control* c : {static_cast<Control*>(cbx_2), static_cast<Control*>(cbx_rule), static_cast<Control*>(st_font),
                       static_cast<Control*>(st_scale), static_cast<Control*>(cbx_1)})
        c->set_text_color(blue);
    em_1->set_alignment(Qt::AlignCenter);  // between the step buttons
    ddlb_pre->set_allow_edit(true);
    for (const char* z : {"500%", "200%", "150%", "125%", "100%", "75%", "50%", "25%", "10%"})
        ddlb_pre->add_item(QString::fromLatin1(z));

    cbx_2->on(QStringLiteral("clicked"), [this] { surface_.set_preview(cbx_2->checked()); });
    cbx_rule->on(QStringLiteral("clicked"), [this] { surface_.set_rulers(cbx_rule->checked()); });
    em_1->on(QStringLiteral("modified"), [this] { apply_font_zoom(*em_1, surface_); });
    cb_1->on(QStringLiteral("clicked"), [this] { step_font_zoom(*em_1, surface_, -5); });
    cb_3->on(QStringLiteral("clicked"), [this] { step_font_zoom(*em_1, surface_, 5); });
    ddlb_pre->on(QStringLiteral("modified"), [this] { apply_preview_zoom(ddlb_pre->text(), surface_); });
    cbx_1->on(QStringLiteral("clicked"), [this] { surface_.set_orientation(cbx_1->checked() ? 1 : 2); });
    cb_printer->on(QStringLiteral("clicked"), [this] { printer_setup(surface_, ddlb_pre->text()); });
    cb_option->on(QStringLiteral("clicked"), [this] { ask_print_options(host_, state, surface_); });
    cb_5->on(QStringLiteral("clicked"), [this] {
        print_with(state, surface_, setup_.print_closes);
        if (setup_.print_closes) host_.close();
    });
    cb_close->on(QStringLiteral("clicked"), [this] { host_.close(); });

    place_column(0, 0);
    place_buttons(0, 400, 0);
}

void PrintPanel::place_column(int x, int y) {
    cbx_2->set_geometry(x, y, 439, 60);
    cbx_rule->set_geometry(x, y + 108, 320, 72);
    st_font->set_geometry(x, y + 212, 320, 60);
    em_1->set_geometry(x, y + 280, 283, 84);
    cb_1->set_geometry(x, y + 288, 69, 68);
    cb_3->set_geometry(x + 220, y + 288, 73, 68);
    st_scale->set_geometry(x, y + 372, 320, 60);
    ddlb_pre->set_geometry(x, y + 448, 320, 84);
    cbx_1->set_geometry(x, y + 544, 686, 136);
    cb_printer->set_geometry(x, y + 716, 325, 108);
    cb_option->set_geometry(x, y + 856, 325, 108);
}

void PrintPanel::place_buttons(int print_x, int close_x, int y) {
    cb_5->set_geometry(print_x, y, 325, 108);
    cb_close->set_geometry(close_x, y, 325, 108);
}

void apply_font_zoom(EditMask& box, PrintSurface& surface) {
    int li_scale = 100;
    if (!box.text().isEmpty()) li_scale = integer(box.text());
    if (li_scale < 50) {
        box.set_text(QStringLiteral("50"));
        li_scale = 50;
    }
    surface.set_zoom(li_scale);
}

void step_font_zoom(EditMask& box, PrintSurface& surface, int step) {
    if (box.text().isEmpty()) box.set_text(QStringLiteral("100"));
    // The box holds three digits: a step past 999 stays at 999.
    const int value = std::min(integer(box.text()) + step, 999);
    box.set_text(QString::number(value));
    apply_font_zoom(box, surface);
}

void apply_preview_zoom(const QString& list_text, PrintSurface& surface) {
    const qsizetype percent = list_text.indexOf(QLatin1Char('%'));
    // A typed number without "%" counts as a percentage too.
    const QString number = percent < 0 ? list_text : list_text.left(percent);
    surface.set_preview_zoom(integer(number));  // a zoom that is not positive is ignored
}

void printer_setup(PrintSurface& surface, const QString& list_text) {
    printsetup();
    surface.grid().setredraw(true);
    apply_preview_zoom(list_text, surface);
    surface.refresh();
}

bool ask_print_options(Window& host, PrintState& state, PrintSurface& surface) {
    open_response(win::w_print_setup, &host);
    // A cancel, Esc or the close box leave -1 and no answer.
    if (message.DoubleParm == -1 || message.StringParm.isEmpty()) return false;
    const QString ls_parm = message.StringParm;
    const qsizetype first = ls_parm.indexOf(QLatin1Char('&'));
    const qsizetype second = first < 0 ? -1 : ls_parm.indexOf(QLatin1Char('&'), first + 1);
    if (second < 0) return false;
    state.ii_print_mode = integer(ls_parm.left(first));
    state.is_print_range = ls_parm.mid(first + 1, second - first - 1);
    state.ii_print_copies = std::max(1, integer(ls_parm.mid(second + 1)));
    surface.set_copies(state.ii_print_copies);
    if (state.ii_print_mode == 1) surface.set_page_range(QString());
    if (state.ii_print_mode == 3) {
        const int page = surface.page_of_row(surface.grid().getrow());
        surface.set_page_range(QString::number(page > 0 ? page : 1));
    }
    return true;
}

int print_with(const PrintState& state, PrintSurface& surface, bool apply_copies) {
    if (apply_copies) surface.set_copies(state.ii_print_copies);
    if (state.ii_print_mode == 2) surface.set_page_range(state.is_print_range);
    return surface.print();
}

}  // namespace orv
