/*
 * Builds the print and preview controls on a host window and turns their events into calls on one
 * print surface. PanelColumn makes the parts and wires their handlers to the free functions below,
 * which windows with their own controls can call too. PrintPanel owns the surface, the print state
 * and one column, and adds the print and close buttons. The options dialog's answer goes into the
 * shared PrintState: copies, "all pages" and "current page" reach the surface at once, while a
 * typed range waits in the state until print_with hands it over just before printing.
 */
#include "output/print_panel.h"

#include "schema/window_names.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/text/strings.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace orv {

namespace {

// A part whose name is empty is not made.
template <typename T, typename... Text>
T* make_part(Window& host, const QString& name, const Text&... text) {
    // Null stands for a part the host left out, so code that uses a part tests its pointer first.
    return name.isEmpty() ? nullptr : host.add<T>(name, text...);
}

}  // namespace

// The handlers capture this and references to the host, surface and state, so these must stay
// alive as long as the controls can raise events.
PanelColumn::PanelColumn(Window& host, PrintSurface& surface, PrintState& state, const Names& names,
                         DropDownListBox* shared_zoom_list)
    : own_list_(shared_zoom_list == nullptr) {
    const QString song = QStringLiteral("宋体");
    const long blue = rgb(0, 0, 128);
    preview = make_part<CheckBox>(host, names.preview, QStringLiteral("打印预览"));
    rulers = make_part<CheckBox>(host, names.rulers, QStringLiteral("显示标尺"));
    font_label = make_part<StaticText>(host, names.font_label, QStringLiteral("字体缩放："));
    font_box = make_part<EditMask>(host, names.font_box, QStringLiteral("###"));
    step_down = make_part<CommandButton>(host, names.step_down, QStringLiteral("<"));
    step_up = make_part<CommandButton>(host, names.step_up, QStringLiteral(">"));  // both over the box's ends
    scale_label = make_part<StaticText>(host, names.scale_label, QStringLiteral("显示比例："));
    // A borrowed list stays its owner's: this column neither fills, styles, wires nor moves it,
    // and own_list_ guards those steps. Wiring it here as well would apply each zoom change twice.
    zoom_list = own_list_ ? make_part<DropDownListBox>(host, names.zoom_list) : shared_zoom_list;
    landscape = make_part<CheckBox>(host, names.landscape, QStringLiteral(" 横向打印"));
    printer = make_part<CommandButton>(host, names.printer, QStringLiteral("打印机"));
    options = make_part<CommandButton>(host, names.options, QStringLiteral("打印参数"));
    // Only the starting choice. The printer handler reads printer_list_ at the click, so a later
    // set_printer_list takes effect without wiring anything again.
    printer_list_ = zoom_list;

    for (Control* c : {static_cast<Control*>(preview), static_cast<Control*>(rulers), static_cast<Control*>(font_label),
                       static_cast<Control*>(font_box), static_cast<Control*>(step_down), static_cast<Control*>(step_up),
                       static_cast<Control*>(scale_label), static_cast<Control*>(printer), static_cast<Control*>(options)})
        if (c) c->set_font(song, 9);
    if (landscape) landscape->set_font(QStringLiteral("Arial"), 9);
    for (Control* c : labels()) c->set_text_color(blue);
    if (font_box) font_box->set_alignment(Qt::AlignCenter);  // between the step buttons
    if (own_list_ && zoom_list) {
        zoom_list->set_font(song, 9);
        zoom_list->set_allow_edit(true);
        for (const char* z : {"500%", "200%", "150%", "125%", "100%", "75%", "50%", "25%", "10%"})
            zoom_list->add_item(QString::fromLatin1(z));
        zoom_list->on(QStringLiteral("modified"), [this, &surface] { apply_preview_zoom(zoom_list->text(), surface); });
    }

    if (preview) preview->on(QStringLiteral("clicked"), [this, &surface] { surface.set_preview(preview->checked()); });
    if (rulers) rulers->on(QStringLiteral("clicked"), [this, &surface] { surface.set_rulers(rulers->checked()); });
    // The step handlers dereference font_box, so without the box the step buttons get no handler
    // even if they were made.
    if (font_box) {
        font_box->on(QStringLiteral("modified"), [this, &surface] { apply_font_zoom(*font_box, surface); });
        if (step_down) step_down->on(QStringLiteral("clicked"), [this, &surface] { step_font_zoom(*font_box, surface, -5); });
        if (step_up) step_up->on(QStringLiteral("clicked"), [this, &surface] { step_font_zoom(*font_box, surface, 5); });
    }
    // The surface takes 1 for landscape and 2 for portrait.
    if (landscape)
        landscape->on(QStringLiteral("clicked"), [this, &surface] { surface.set_orientation(landscape->checked() ? 1 : 2); });
    if (printer)
        printer->on(QStringLiteral("clicked"), [this, &surface] {
            printer_setup(surface, printer_list_ ? printer_list_->text() : QString());
        });
    if (options) options->on(QStringLiteral("clicked"), [&host, &state, &surface] { ask_print_options(host, state, surface); });
    place(0, 0);
}

// Offsets are measured from the preview box. The step buttons overlap the 283 wide font box: "<"
// covers its first 69 units and ">" starts at 220. The last button ends at 856 + 108 = 964, which
// is kColumnHeight, and the widest part is 686, kColumnWidth; change them together.
void PanelColumn::place(int x, int y) {
    const auto put = [](Control* c, int cx, int cy, int w, int h) {
        if (c) c->set_geometry(cx, cy, w, h);
    };
    put(preview, x, y, 439, 60);
    put(rulers, x, y + 108, 320, 72);
    put(font_label, x, y + 212, 320, 60);
    put(font_box, x, y + 280, 283, 84);
    put(step_down, x, y + 288, 69, 68);
    put(step_up, x + 220, y + 288, 73, 68);
    put(scale_label, x, y + 372, 320, 60);
    if (own_list_) put(zoom_list, x, y + 448, 320, 84);
    put(landscape, x, y + 544, 686, 136);
    put(printer, x, y + 716, 325, 108);
    put(options, x, y + 856, 325, 108);
}

// place must run first because the second pass reads back the width and height it set. A borrowed
// zoom list is left out, so it stays where its owner put it.
void PanelColumn::place_at_one_point(int x, int y) {
    place(0, 0);  // the sizes
    for (Control* c : {static_cast<Control*>(preview), static_cast<Control*>(rulers), static_cast<Control*>(font_label),
                       static_cast<Control*>(font_box), static_cast<Control*>(step_down), static_cast<Control*>(step_up),
                       static_cast<Control*>(scale_label), static_cast<Control*>(own_list_ ? zoom_list : nullptr),
                       static_cast<Control*>(landscape), static_cast<Control*>(printer), static_cast<Control*>(options)})
        if (c) c->set_geometry(x, y, c->width(), c->height());
}

void PanelColumn::set_label_background(long color) {
    for (Control* c : labels()) c->set_background_color(color);
}

std::vector<Control*> PanelColumn::labels() const {
    std::vector<Control*> out;
    for (Control* c : {static_cast<Control*>(preview), static_cast<Control*>(rulers), static_cast<Control*>(font_label),
                       static_cast<Control*>(scale_label), static_cast<Control*>(landscape)})
        if (c) out.push_back(c);
    return out;
}

// Members are built in declaration order: surface_ before column_, which keeps a reference to it,
// and column_ before the public control pointers, which are copied from it. Reordering them in the
// class would break this.
PrintPanel::PrintPanel(Window& host, DataWindow& grid, const Host& setup)
    : host_(host), setup_(setup), surface_(grid), column_(host, surface_, state, setup.names) {
    cb_5 = host.add<CommandButton>(setup.print_name, QStringLiteral("打印"));
    cb_close = host.add<CommandButton>(setup.close_name, setup.close_caption);
    cb_5->set_font(QStringLiteral("宋体"), 10);
    cb_close->set_font(QStringLiteral("宋体"), 10);
    // print_closes decides two things: whether the copies are set again before printing, and
    // whether the window closes afterwards.
    cb_5->on(QStringLiteral("clicked"), [this] {
        print_with(state, surface_, setup_.print_closes);
        if (setup_.print_closes) host_.close();
    });
    cb_close->on(QStringLiteral("clicked"), [this] { host_.close(); });
    // Starting positions that only keep the two buttons apart until the host calls place_buttons.
    place_buttons(0, 400, 0);
}

void PrintPanel::place_column(int x, int y) { column_.place(x, y); }

void PrintPanel::place_buttons(int print_x, int close_x, int y) {
    cb_5->set_geometry(print_x, y, 325, 108);
    cb_close->set_geometry(close_x, y, 325, 108);
}

void apply_font_zoom(EditMask& box, PrintSurface& surface) {
    int li_scale = 100;
    // An empty box skips this, so 100 is applied without being written into the box. A typed 30
    // becomes 50 both in the box and on the surface.
    if (!box.text().isEmpty()) li_scale = integer(box.text());
    if (li_scale < 50) {
        box.set_text(QStringLiteral("50"));
        li_scale = 50;
    }
    surface.set_zoom(li_scale);
}

// The lower limit is left to apply_font_zoom: 52 stepped by -5 puts 47 in the box, which is then
// raised to 50. The upper limit is applied here: 997 stepped by 5 gives 1002, cut to 999.
void step_font_zoom(EditMask& box, PrintSurface& surface, int step) {
    if (box.text().isEmpty()) box.set_text(QStringLiteral("100"));
    // The box holds three digits: a step past 999 stays at 999.
    const int value = std::min(integer(box.text()) + step, 999);
    box.set_text(QString::number(value));
    apply_font_zoom(box, surface);
}

// For "75%" the sign is at index 2, so the two characters before it, "75", are converted.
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

// The answer arrives in the global message object as mode, range and copies joined by "&". For
// "2&1,3,5-12&2" the separators are at 1 and 10, which gives mode 2, range "1,3,5-12" and 2
// copies. The state is written only after both separators are found, so a refused answer leaves
// the earlier choices in place.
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
    // An empty range means all pages to the surface; the "0" the dialog sends in this mode stays
    // in the state only.
    if (state.ii_print_mode == 1) surface.set_page_range(QString());
    if (state.ii_print_mode == 3) {
        // The page is worked out now, so moving to another row before printing does not change it.
        const int page = surface.page_of_row(surface.grid().getrow());
        surface.set_page_range(QString::number(page > 0 ? page : 1));
    }
    return true;
}

int print_with(const PrintState& state, PrintSurface& surface, bool apply_copies) {
    if (apply_copies) surface.set_copies(state.ii_print_copies);
    // Modes 1 and 3 need nothing here, since ask_print_options has already set their range on the
    // surface.
    if (state.ii_print_mode == 2) surface.set_page_range(state.is_print_range);
    return surface.print();
}

}  // namespace orv
