/*
 * Shows the exam plan as a grid with one row per room and one column per slot, and fills it with
 * drawn invigilators. on_create builds the controls and the print panel, on_open loads the stored
 * result and fits its rows to the present rooms, and run reads the inputs, checks them, draws and
 * writes the cells. The grid is what these steps share: run stores nothing itself, and saving and
 * exporting work on the grid as it stands when their button is clicked.
 */
#include "exams/w_anpai.h"

#include "app/read_failure.h"
#include "app/save.h"
#include "entrykit/set_rows.h"
#include "exams/exam_data.h"
#include "exams/invigilation.h"
#include "output/export.h"
#include "output/print_panel.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kRoom = col::kaoshi_name;
// Counted with QString::size over the whole cell, joining line feeds included. With names of three
// characters, 50 names take 150 + 49 = 199 and fit, while 51 take 153 + 50 = 203 and are reported.
constexpr int kCellWidth = 200;  // characters a result cell holds

}  // namespace

w_anpai::w_anpai() : Window(WindowKind::Main) {}
// Defaulted here because the header only forward-declares PrintPanel and PanelColumn; unique_ptr
// needs their complete types to delete them.
w_anpai::~w_anpai() = default;

void w_anpai::on_create() {
    set_title(QStringLiteral("考试监考安排"));
    set_icon(QStringLiteral("CAB.ICO"));
    set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = false});
    move(512, 200);
    resize(4201, 2900);
    dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_anpai_jieguo")));
    dw_1->set_geometry(18, 84, 3401, 2360);
    const QString song = QStringLiteral("宋体");
    cb_1 = add<CommandButton>(QStringLiteral("cb_1"), QStringLiteral(" 开始安排"));
    cb_1->set_geometry(1047, 2516, 325, 108);
    cb_26 = add<CommandButton>(QStringLiteral("cb_26"), QStringLiteral(" 保存"));
    cb_26->set_geometry(1518, 2516, 325, 108);
    cb_27 = add<CommandButton>(QStringLiteral("cb_27"), QStringLiteral("另存为"));
    cb_27->set_geometry(1989, 2516, 325, 108);
    for (CommandButton* b : {cb_1, cb_26, cb_27}) b->set_font(song, 10);
    // The panel's controls under this window's own names, apart from " 开始安排" (cb_1).
    PrintPanel::Host host{.close_name = QStringLiteral("cb_29"), .print_name = QStringLiteral("cb_28")};
    host.names = {.preview = QStringLiteral("cbx_1"),
                  .rulers = QStringLiteral("cbx_11"),
                  .font_label = QStringLiteral("st_11"),
                  .font_box = QStringLiteral("em_6"),
                  .step_down = QStringLiteral("cb_20"),
                  .step_up = QStringLiteral("cb_22"),
                  .scale_label = QStringLiteral("st_12"),
                  .zoom_list = QStringLiteral("ddlb_pre"),
                  .landscape = QStringLiteral("cbx_13"),
                  .printer = QStringLiteral("cb_23"),
                  .options = QStringLiteral("cb_24")};
    // Must exist before add_hidden_panels, which takes the surface, the state and the zoom list
    // from it.
    panel = std::make_unique<PrintPanel>(*this, *dw_1, host);
    add_hidden_panels();
    // The grid ends at x 18 + 3401 = 3419, so a column at 3540 stands clear to its right. The
    // buttons get 2516, the height of this window's own three.
    panel->place_column(3540, 104);
    panel->place_buttons(2459, 2930, 2516);

    // run reports refusals and read failures by message itself, so its result can be dropped here.
    cb_1->on(QStringLiteral("clicked"), [this] { run(); });
    cb_26->on(QStringLiteral("clicked"), [this] { save(*dw_1); });
    cb_27->on(QStringLiteral("clicked"), [this] { export_file(*dw_1); });
}

// The five columns above the client area, each at its one point. Their "打印机" applies the visible
// column's zoom list again, as the visible one's does; the second orientation box is the visible
// column's " 横向打印" (cbx_13), shown whole beside the grid.
void w_anpai::add_hidden_panels() {
    struct Hidden {
        int x, y;
        PanelColumn::Names names;
    };
    const auto n = [](const char* name) { return QString::fromLatin1(name); };
    const Hidden columns[] = {
        {3291, -108, {.preview = {}, .rulers = n("cbx_12"), .font_label = n("st_9"), .font_box = n("em_5"),
                      .step_down = n("cb_16"), .step_up = n("cb_17"), .scale_label = n("st_10"), .zoom_list = n("ddlb_4"),
                      .landscape = {}, .printer = n("cb_18"), .options = n("cb_19")}},
        {3218, -540, {.preview = {}, .rulers = n("cbx_9"), .font_label = n("st_7"), .font_box = n("em_4"),
                      .step_down = n("cb_12"), .step_up = n("cb_13"), .scale_label = n("st_8"), .zoom_list = n("ddlb_3"),
                      .landscape = n("cbx_10"), .printer = n("cb_14"), .options = n("cb_15")}},
        {2926, -624, {.preview = {}, .rulers = n("cbx_7"), .font_label = n("st_5"), .font_box = n("em_3"),
                      .step_down = n("cb_10"), .step_up = n("cb_11"), .scale_label = n("st_6"), .zoom_list = {},
                      .landscape = n("cbx_8"), .printer = {}, .options = {}}},
        {3424, -560, {.preview = {}, .rulers = n("cbx_4"), .font_label = n("st_3"), .font_box = n("em_2"),
                      .step_down = n("cb_6"), .step_up = n("cb_7"), .scale_label = n("st_4"), .zoom_list = n("ddlb_2"),
                      .landscape = n("cbx_6"), .printer = n("cb_8"), .options = n("cb_9")}},
        {3191, -452, {.preview = {}, .rulers = n("cbx_2"), .font_label = n("st_1"), .font_box = n("em_1"),
                      .step_down = n("cb_2"), .step_up = n("cb_3"), .scale_label = n("st_2"), .zoom_list = n("ddlb_1"),
                      .landscape = n("cbx_3"), .printer = n("cb_4"), .options = n("cb_5")}},
    };
    for (const Hidden& h : columns) {
        // The columns work on the panel's surface and state. hidden_panels is declared after panel
        // in the class, so the columns are destroyed first.
        auto column = std::make_unique<PanelColumn>(*this, panel->surface(), panel->state, h.names);
        column->set_printer_list(panel->ddlb_pre);
        column->place_at_one_point(h.x, h.y);
        hidden_panels.push_back(std::move(column));
    }
    // A reference to the panel's own object, so the handlers below may capture it and still use it
    // after this function returns. The panel must not be replaced while they can fire.
    PrintSurface& surface = panel->surface();
    cb_21 = add<CommandButton>(QStringLiteral("cb_21"), QStringLiteral(">"));
    cb_21->set_geometry(2935, -436, 73, 68);
    cb_21->set_font(QStringLiteral("宋体"), 9);
    // The visible column's font box (the panel's em_1, named em_6 in this window).
    cb_21->on(QStringLiteral("clicked"), [this, &surface] { step_font_zoom(*panel->em_1, surface, 5); });
    cbx_5 = add<CheckBox>(QStringLiteral("cbx_5"), QStringLiteral("显示标尺"));
    cbx_5->set_geometry(3310, -328, 320, 72);
    cbx_5->set_font(QStringLiteral("宋体"), 9);
    cbx_5->set_text_color(rgb(0, 0, 128));
    cbx_5->on(QStringLiteral("clicked"), [this, &surface] { surface.set_rulers(cbx_5->checked()); });
}

void w_anpai::on_open() {
    dw_1->settransobject(sqlca);
    int slot_cells = 0;
    QString exam;
    QStringList rooms;
    QList<int> orders;
    // A failed read is reported but does not stop the opening. If the exam cannot be read, the
    // room names are not read either and the list stays empty; the row matching below is then
    // skipped, as it would treat every stored room as departed.
    if (!read_current_exam(exam, slot_cells) || !read_room_names(rooms, orders)) report_read_failure();
    // A printed plan says which exam it is for, on every page.
    dw_1->settitles({{exam, 18, Qt::AlignHCenter}});
    if (dw_1->retrieve() < 0) report_read_failure();
    dw_1->setsort(QStringLiteral("hanghao a"));
    dw_1->sort();
    // The result rows follow the rooms by name and carry their row numbers: a room still listed
    // keeps its cells.
    if (!rooms.isEmpty()) sync_rows_by_name(*dw_1, kRoom, rooms, orders, kRowOrder);
    show_slots(*dw_1, slot_cells);
}

bool w_anpai::run() {
    dw_1->accepttext();
    QStringList rooms;
    for (int row = 1; row <= dw_1->rowcount(); ++row) rooms << dw_1->getitemstring(row, kRoom);
    InvigilationInputs in;
    // The names come from the rows on screen, not from a fresh read of the room list, so the
    // inputs are asked for the rooms the grid can show.
    if (!read_invigilation_inputs(in, &rooms)) {
        report_read_failure();
        return false;
    }
    // Needed before the draw: for inputs that fail this check draw_invigilators returns an empty
    // plan. Both early returns also come before the first cell is written, which keeps the grid
    // unchanged.
    if (const DrawRefusal refusal = check_invigilation(in); refusal != DrawRefusal::None) {
        messagebox(QStringLiteral("警告"), refusal_text(refusal), Icon::Exclamation);
        return false;
    }
    // The plan holds indexes into the rooms and teachers of in, so in must stay unchanged until
    // the last result_cell call.
    const InvigilationPlan plan = draw_invigilators(in);

    // No return may come between this and the matching setredraw(true), or the grid would stay
    // frozen.
    dw_1->setredraw(false);
    // Every room's cells of the current slots are drawn anew; a room without a plan gets none.
    for (int row = 1; row <= dw_1->rowcount(); ++row)
        for (int s = 1; s <= plan.slot_count; ++s) dw_1->setitem(row, slot_column(s), QString());
    QStringList too_long;
    // Plan rooms count from 0, grid rows and slots from 1, and the two room orders need not agree,
    // so the row is found by name. A room with no row in the grid is skipped.
    for (size_t r = 0; r < in.rooms.size(); ++r) {
        const int row = dw_1->find(eq(kRoom, in.rooms[r].name), 1, dw_1->rowcount());
        if (row < 1) continue;
        for (int s = 1; s <= plan.slot_count; ++s) {
            const QString text = result_cell(in, plan, static_cast<int>(r), s);
            dw_1->setitem(row, slot_column(s), text);
            // An overlong text still goes into the grid; the room is only noted, once, even if
            // several of its slots are too long.
            if (text.size() > kCellWidth && !too_long.contains(in.rooms[r].name)) too_long << in.rooms[r].name;
        }
    }
    dw_1->setredraw(true);
    if (!too_long.isEmpty())
        messagebox(QStringLiteral("警告"),
                   QStringLiteral("以下考场的监考教师名单超过%1个字符,无法保存,请减少监考人数: %2")
                       .arg(kCellWidth)
                       .arg(too_long.join(QStringLiteral("、"))),
                   Icon::Exclamation);
    // True also after the length warning, since the grid has been filled.
    return true;
}

}  // namespace orv
