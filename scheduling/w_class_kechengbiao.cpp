#include "scheduling/w_class_kechengbiao.h"

#include "app/current_set.h"
#include "app/read_failure.h"
#include "app/set_list.h"
#include "schema/window_names.h"
#include "core/edition.h"
#include "runtime/ui/prompter.h"
#include "runtime/db/transaction.h"
#include "timetable/hand_edit.h"
#include "scheduling/passes/difficult.h"
#include "scheduling/run_button.h"
#include "schema/columns.h"
#include "schema/griddefs.h"
#include "scheduling/timetable_commands.h"

namespace orv {

namespace {

const QString kSong = QStringLiteral("宋体");
const QString kClicked = QStringLiteral("clicked");

// What the window creates, in creation order: the next `count` hidden pass buttons of the pass
// table, a visible control, or one of the three grids.
enum class Kind { Passes, Visible, Grid };
struct Item {
    Kind kind;
    const char* name;  // visible controls and grids
    int count;         // pass buttons
};

const Item kCreationOrder[] = {
    {Kind::Passes, nullptr, 19},
    {Kind::Visible, "cb_3", 0},
    {Kind::Visible, "cb_2", 0},
    {Kind::Passes, nullptr, 25},
    {Kind::Visible, "cb_11", 0},
    {Kind::Visible, "cbx_1", 0},
    {Kind::Visible, "st_1", 0},
    {Kind::Visible, "ddlb_1", 0},
    {Kind::Grid, "dw_2", 0},
    {Kind::Grid, "dw_3", 0},
    {Kind::Visible, "lb_1", 0},
    {Kind::Grid, "dw_1", 0},
    {Kind::Visible, "gb_1", 0},
};

}  // namespace

w_class_kechengbiao::w_class_kechengbiao() : Window(WindowKind::Main) {}
w_class_kechengbiao::~w_class_kechengbiao() = default;

bool w_class_kechengbiao::grid_shown() const { return dw_1 && dw_1->visible(); }

void w_class_kechengbiao::show_grid(bool on) {
    if (dw_1) dw_1->set_visible(on);
}

void w_class_kechengbiao::on_create() {
    set_title(QStringLiteral("课程表制作"));
    set_icon(QStringLiteral("CAB.ICO"));
    set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = false});
    move(512, 152);
    resize(4201, 2912);

    const auto button = [this](const QString& name, const QString& caption) {
        CommandButton* b = add<CommandButton>(name, caption);
        b->set_font(kSong, 10);
        return b;
    };
    // The consistency check ("检验") reports through the window's message boxes.
    set_pass_message_sink([](const QString& title, const QString& text) { messagebox(title, text); });
    const auto passes = pass_table();
    size_t next_pass = 0;
    int hidden = 0;
    for (const Item& item : kCreationOrder) {
        const QString name = QString::fromLatin1(item.name);
        switch (item.kind) {
        case Kind::Passes:
            for (int i = 0; i < item.count && next_pass < passes.size(); ++i, ++next_pass) {
                const PassInfo& p = passes[next_pass];
                if (kLibraryEdition && p.program_only) continue;
                const QString pass_name = QString::fromLatin1(p.name);
                const char* caption = kLibraryEdition && p.library_caption ? p.library_caption : p.caption;
                CommandButton* b = button(pass_name, QString::fromUtf8(caption));
                b->set_geometry(100 + (hidden % 11) * 360, 2700 + (hidden / 11) * 40, 340, 108);
                b->set_visible(false);
                ++hidden;
                // The pass is looked up when it is fired; a build without it does nothing.
                b->on(kClicked, [this, pass_name] {
                    UseWorkingState use(*state_);
                    if (PassFn pass = find_pass ? find_pass(pass_name) : nullptr) pass();
                });
            }
            break;
        case Kind::Grid:
            if (name == QLatin1String("dw_1")) {
                dw_1 = add<DataWindow>(name, griddef(QStringLiteral("dw_kechengbiao")));
                dw_1->set_geometry(64, 196, 4105, 2204);
            } else if (name == QLatin1String("dw_2")) {
                dw_2 = add<DataWindow>(name, griddef(QStringLiteral("dw_teacher_subject")));
                dw_2->set_geometry(965, 1096, 494, 360);
                dw_2->set_visible(false);
            } else {
                dw_3 = add<DataWindow>(name, griddef(QStringLiteral("dw_classroom_subject")));
                dw_3->set_geometry(1769, 1080, 494, 360);
                dw_3->set_visible(false);
            }
            break;
        case Kind::Visible:
            if (name == QLatin1String("cb_3")) {
                cb_3 = button(name, QStringLiteral("关闭"));
                cb_3->set_geometry(2528, 2532, 325, 108);
            } else if (name == QLatin1String("cb_2")) {
                cb_2 = button(name, QStringLiteral("保存"));
                cb_2->set_geometry(1797, 2532, 325, 108);
            } else if (name == QLatin1String("cb_11")) {
                cb_11 = button(name, QStringLiteral(" 正式排课"));
                cb_11->set_geometry(1065, 2532, 325, 108);
                // The earlier window offers the run from the start (its run refuses a set that is
                // not loaded whole); the program's waits for a whole set.
                cb_11->set_enabled(kLibraryEdition);
                cb_11->on(kClicked, [this] { run_scheduling(); });
            } else if (name == QLatin1String("cbx_1")) {
                cbx_1 = add<CheckBox>(name, QStringLiteral("连堂模式"));
                cbx_1->set_font(kSong, 10);
                cbx_1->set_geometry(1207, 100, 658, 96);
                if constexpr (kLibraryEdition) {
                    // The earlier window always schedules double lessons and does not offer the choice.
                    cbx_1->set_checked(true);
                    cbx_1->set_visible(false);
                }
            } else if (name == QLatin1String("st_1")) {
                st_1 = add<StaticText>(name, QStringLiteral("选择课程表"));
                st_1->set_font(kSong, 10);
                st_1->set_geometry(37, 64, 329, 96);
                st_1->set_enabled(false);
            } else if (name == QLatin1String("ddlb_1")) {
                ddlb_1 = add<DropDownListBox>(name);
                ddlb_1->set_geometry(366, 32, 622, 352);
                ddlb_1->set_sorted(false);
                ddlb_1->set_enabled(false);
                ddlb_1->on(QStringLiteral("selectionchanged"), [this] { load_picked(); });
            } else if (name == QLatin1String("lb_1")) {
                lb_1 = add<ListBox>(name);
                lb_1->set_font(QStringLiteral("Arial"), 12);
                lb_1->set_geometry(3150, 236, 965, 2088);
                lb_1->set_sorted(false);
                lb_1->set_visible(false);
            } else if (name == QLatin1String("gb_1")) {
                gb_1 = add<GroupBox>(name, QStringLiteral("未排课程"));
                gb_1->set_geometry(3072, 140, 1097, 2296);
                gb_1->set_visible(false);
            }
            break;
        }
    }
    wire_timetable_commands(*this);
}

void w_class_kechengbiao::on_open() {
    dw_1->settransobject(sqlca);
    dw_2->settransobject(sqlca);
    dw_3->settransobject(sqlca);
    for (const char* name : {col::hanghao, col::grade_name, col::term_name}) dw_1->setvisible(name, false);
    ddlb_1->set_enabled(true);
    // Every stored set, in the order the database gives them.
    ds_biao_ = std::make_unique<DataStore>(griddef(QStringLiteral("dw_biaoname")), sqlca);
    retrieve_or_report(*ds_biao_);
    for (int i = 1; i <= ds_biao_->rowcount(); ++i) ddlb_1->add_item(ds_biao_->getitemstring(i, 1));
    // Read again whenever the list opens: a set stored since is offered too.
    ddlb_1->on(QStringLiteral("dropdown"), [this] { refill_set_picker(*ddlb_1, SetOrder::AsRead); });
}

void w_class_kechengbiao::load_picked() {
    // The picked set becomes the current set; a set that is gone (or cannot be read) is refused
    // with a message, and the window stays on the set it had loaded.
    if (!choose_current_set(ddlb_1->text())) {
        if (load_) ddlb_1->select_item(load_->name);
        else ddlb_1->select_item(0L);
        return;
    }
    lb_1->reset();
    lb_1->set_visible(false);
    show_grid(true);

    // The stores of the set loaded before are replaced by this load's.
    UseWorkingState use(*state_);
    auto load = std::make_unique<SetLoad>();
    load->load(current_set().name, dw_1);
    if (load->read_failed) report_read_failure();
    for (const QString& item : load->missing) {
        lb_1->add_item(item);
        gb_1->set_visible(true);
        lb_1->set_visible(true);
        show_grid(false);
    }
    // Only a complete load may be scheduled or saved: anything else would write another set's
    // rows, or a half-loaded one's, under the chosen set's name.
    offer_run(load->complete());
    cb_2->set_enabled(load->complete());
    // The stored timetable the grid now shows is booked, so that hand edits are checked against it
    // before a run too; the run takes it out again and starts from the set's inputs.
    if (load->complete()) book_shown_timetable(*dw_1);
    load_ = std::move(load);
}

void w_class_kechengbiao::offer_run(bool whole_set_loaded) {
    // The earlier window's load leaves its button as it is: once a run has disabled it, it stays
    // disabled while the window is open, whatever set is chosen after.
    if constexpr (!kLibraryEdition) cb_11->set_enabled(whole_set_loaded);
}

void w_class_kechengbiao::run_scheduling() {
    // A run needs a whole set (the earlier window's button is there before any set is loaded).
    if (!load_ || !load_->complete()) {
        messagebox(QStringLiteral("提示"), kRunNeedsASetText);
        return;
    }
    schedule_loaded_set(*this);
}

void register_scheduling_windows() {
    register_window(win::w_class_kechengbiao, [] { return std::make_unique<w_class_kechengbiao>(); });
}

}  // namespace orv
