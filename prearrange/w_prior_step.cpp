/*
 * Builds the pre-arrangement window from tables of controls, connects its buttons, and carries out
 * the save, step-back, close and clear actions. on_create makes the tab pages, each create_page
 * function then passes its table to make_controls, and the handlers are attached last because
 * button() finds a control only once its page holds it. Edits stay in dw_1, dw_2 and dw_3 until
 * save_grids stores them together, and its result decides whether a step or a saving close may go
 * on. shown_ tells whether there is a set to store at all, while state_ supplies the week's size
 * and holds the bookings made from dw_3.
 */
#include "prearrange/w_prior_step.h"

#include <algorithm>
#include <functional>

#include "app/current_set.h"
#include "app/grid_menu.h"
#include "app/read_failure.h"
#include "app/save.h"
#include "schema/window_names.h"
#include "core/edition.h"
#include "runtime/ui/prompter.h"
#include "schema/griddefs.h"

namespace orv {

namespace {

const QString kSong = QStringLiteral("宋体");
const QString kClicked = QStringLiteral("clicked");

// What a page control is.
enum class C { Button, List, SortedList, EditList, Label, DimLabel, Group, Mask, Grid };

// One control of a page, in creation order; geometry in layout units.
struct Ctl {
    const char* name;
    C kind;
    // The caption of a button, label or group box. For a Grid it is the name of the data
    // definition that make_grid passes to griddef, so changing it changes what the grid is built
    // from. Lists and masks ignore it.
    const char* text = "";
    int x = 0, y = 0, width = 0, height = 0;
    // Font size for set_font. A Grid entry never reaches that step, so a value given there has no
    // effect.
    int points = 10;
    bool program_only = false;  // the earlier build has no such control
};

// "预先安排": the fixed-lesson grid and the two bulk tools of classes.
const Ctl kPage5[] = {
    {"cb_3", C::Button, "确定", 3383, 1990, 325, 108},
    {"cb_15", C::Button, "确定", 3383, 800, 325, 108},
    {"cb_7", C::Button, "　关闭", 2437, 2264, 325, 108},
    {"cb_6", C::Button, "上一步", 1925, 2264, 325, 108},
    {"cb_5", C::Button, " 保存", 841, 2264, 325, 108},
    {"ddlb_20", C::SortedList, "", 3401, 1288, 585, 336},
    // The period range takes two lines, each list as wide as the others: "第14节课" shows whole.
    {"ddlb_19", C::EditList, "", 3401, 1696, 585, 228},
    {"st_22", C::DimLabel, " 至", 3280, 1704, 105, 104},
    {"ddlb_18", C::List, "", 3401, 1560, 585, 228},
    {"st_21", C::DimLabel, "安排课时从", 2930, 1572, 460, 108},
    {"ddlb_17", C::List, "", 3401, 1424, 585, 228},
    {"st_20", C::DimLabel, "安排时间", 2930, 1456, 453, 108},
    {"em_2", C::Mask, "", 3767, 1836, 215, 96},
    {"st_19", C::DimLabel, "最多安排班级数目", 2930, 1844, 530, 128},
    {"st_17", C::DimLabel, "安排课程", 2930, 1312, 443, 116},
    {"ddlb_11", C::List, "", 3401, 1148, 585, 228},
    {"st_10", C::DimLabel, "安排对象", 2930, 1168, 480, 116},
    {"ddlb_10", C::List, "", 3401, 572, 585, 288},
    {"st_9", C::DimLabel, "安排课程", 2930, 592, 425, 116},
    {"ddlb_9", C::List, "", 3401, 412, 585, 352},
    {"st_8", C::DimLabel, "安排课时", 2930, 448, 626, 108},
    {"ddlb_8", C::List, "", 3401, 284, 585, 256},
    {"st_7", C::DimLabel, "安排时间", 2930, 316, 434, 108},
    {"ddlb_7", C::List, "", 3401, 168, 585, 228},
    {"st_6", C::DimLabel, "安排对象", 2930, 176, 462, 116},
    {"cb_21", C::Button, "清空现有数据", 1353, 2264, kLibraryEdition ? 384 : 361, kLibraryEdition ? 128 : 108, 9},
    {"dw_3", C::Grid, "dw_prior_kechengbiao", 187, 72, 2651, 2096},
    {"gb_1", C::Group, "全校(年级)统一安排", 2898, 72, 1170, 940},
    {"gb_2", C::Group, "实验课(按年级)安排", 2903, 1024, 1170, 1124},
};

// "特殊安排" (hidden): fixing one subject for chosen classes.
const Ctl kPage1[] = {
    {"cb_1", C::Button, "    保存", 1400, 900, 400, 108, 9},
    {"ddlb_6", C::List, "", 2200, 180, 585, 228},
    {"ddlb_5", C::List, "", 700, 620, 585, 228},
    {"st_4", C::DimLabel, "安排课程", 200, 636, 450, 108},
    {"ddlb_4", C::List, "", 700, 460, 585, 228},
    {"st_3", C::DimLabel, "安排课时", 200, 476, 450, 108},
    {"ddlb_3", C::List, "", 700, 300, 585, 228},
    {"st_2", C::DimLabel, "安排时间", 200, 316, 450, 108},
    {"ddlb_2", C::List, "", 700, 140, 585, 228},
    {"st_1", C::DimLabel, "安排对象", 200, 156, 450, 108},
};

// "实验课安排" (hidden): a lab course for a grade.
const Ctl kPage3[] = {
    {"cb_2", C::Button, "      保存", 1400, 1000, 400, 108, 12},
    {"em_1", C::Mask, "", 2500, 316, 215, 96},
    {"st_16", C::DimLabel, " 最多安排班级数目", 1500, 324, 900, 108},
    {"ddlb_16", C::EditList, "", 1300, 620, 224, 228},
    {"st_18", C::DimLabel, " 至", 1180, 636, 105, 108},
    {"ddlb_15", C::List, "", 700, 300, 585, 228},
    {"st_15", C::DimLabel, "安排课程", 200, 316, 450, 108},
    {"ddlb_14", C::List, "", 900, 620, 224, 228},
    {"st_14", C::DimLabel, "安排课时从", 200, 636, 650, 108},
    {"ddlb_13", C::List, "", 700, 460, 585, 228},
    {"st_13", C::DimLabel, "安排时间", 200, 476, 450, 108},
    {"ddlb_12", C::List, "", 700, 140, 585, 228},
    {"st_12", C::DimLabel, "安排对象", 200, 156, 450, 108},
};

// "教师安排": the teacher grid and the tool that blocks a subject's teachers.
const Ctl kPage2[] = {
    {"cb_4", C::Button, "清空现有数据", 1353, 2264, 361, 108, 9, true},
    {"cb_14", C::Button, "确定", 3327, 730, 325, 108},
    {"cb_10", C::Button, "关闭", 2437, 2264, 325, 108},
    {"cb_9", C::Button, "上一步", kLibraryEdition ? 1746 : 1925, 2264, 325, 108},
    {"cb_8", C::Button, "保存", 841, 2264, 325, 108},
    // The period range on two lines, as on the fixed-lesson page.
    {"ddlb_24", C::List, "", 3401, 576, 585, 228},
    {"st_26", C::Label, " 至", 3280, 584, 105, 104},
    {"ddlb_23", C::List, "", 3401, 440, 585, 228},
    {"st_25", C::Label, " 安排课时从", 2930, 452, 465, 108},
    {"ddlb_22", C::List, "", 3401, 304, 585, 228},
    {"st_24", C::Label, " 安排时间", 2930, 320, 453, 108},
    {"ddlb_21", C::List, "", 3401, 168, 585, 228},
    {"st_23", C::Label, " 安排科目", 2930, 184, 462, 108},
    {"dw_1", C::Grid, "dis_teacher", 187, 72, 2651, 2096},
    {"st_11", C::Label, "", 2930, 1100, 1100, 108},
    {"gb_3", C::Group, "科组教师统一安排", 2898, 72, 1170, 800},
};

// "功能室安排": the room grid.
const Ctl kPage4[] = {
    {"cb_16", C::Button, "清空现有数据", 1353, 2264, 361, 108, 9, true},
    {"cb_13", C::Button, "关闭", kLibraryEdition ? 2418 : 2437, 2264, 325, 108},
    {"cb_12", C::Button, "上一步", kLibraryEdition ? 1728 : 1925, 2264, 325, 108},
    {"cb_11", C::Button, "保存", 841, 2264, 325, 108},
    {"dw_2", C::Grid, "dis_classroom", 187, 72, 3900, 2096},
};

}  // namespace

// Makes no controls: the page and grid pointers stay nullptr until on_create has run.
w_prior_step::w_prior_step() : Window(WindowKind::Main) {}
w_prior_step::~w_prior_step() = default;

// name and def are separate on purpose: name is what the page knows the control by, def selects
// the layout through griddef. The callers keep the returned pointer in dw_1, dw_2 or dw_3, which
// the buttons use from then on.
DataWindow* w_prior_step::make_grid(TabPage* page, const QString& name, const QString& def, int x, int y, int width,
                                    int height) {
    DataWindow* dw = page->add<DataWindow>(name, griddef(def));
    dw->set_geometry(x, y, width, height);
    attach_grid_menu(*dw, GridMenuVariant::B);
    return dw;
}

namespace {

// Makes the controls of one table in its order. The grid callback must be callable when the table
// has a Grid entry; kPage1 and kPage3 have none, so their pages pass nullptr. Adding a Grid there
// without a callback would throw std::bad_function_call.
void make_controls(TabPage* page, const Ctl* begin, const Ctl* end,
                   const std::function<void(const Ctl&)>& grid) {
    for (const Ctl* c = begin; c != end; ++c) {
        // A skipped entry does not exist in the library edition, so button() returns nullptr for
        // its name there.
        if (kLibraryEdition && c->program_only) continue;
        // Names are plain ASCII, but captions hold Chinese text: read as Latin-1, each character
        // would break into several wrong ones.
        const QString name = QString::fromLatin1(c->name);
        const QString text = QString::fromUtf8(c->text);
        Control* made = nullptr;
        switch (c->kind) {
        case C::Button: made = page->add<CommandButton>(name, text); break;
        case C::List:
        case C::SortedList:
        case C::EditList: {
            // The three list kinds are one control type told apart by two flags. SortedList sorts
            // and refuses typing, EditList keeps the order of insertion and accepts typing, List
            // does neither.
            auto* l = page->add<DropDownListBox>(name);
            l->set_sorted(c->kind == C::SortedList);
            l->set_allow_edit(c->kind == C::EditList);
            made = l;
            break;
        }
        case C::Label:
        case C::DimLabel: {
            auto* l = page->add<StaticText>(name, text);
            // A DimLabel is an ordinary StaticText that is disabled.
            l->set_enabled(c->kind == C::Label);
            made = l;
            break;
        }
        case C::Group: made = page->add<GroupBox>(name, text); break;
        case C::Mask: {
            auto* m = page->add<EditMask>(name, QStringLiteral("##"));
            m->set_spin(1, 1, 100);
            m->set_auto_skip(true);
            made = m;
            break;
        }
        // This continue belongs to the for loop, not the switch: it goes straight to the next
        // entry. made is still nullptr here, so falling through to the lines below would
        // dereference it; make_grid has already set the grid's geometry.
        case C::Grid: grid(*c); continue;
        }
        made->set_geometry(c->x, c->y, c->width, c->height);
        made->set_font(kSong, c->points);
    }
}

}  // namespace

// The order of the steps matters: pages before their controls, and all controls before the
// handlers, because the results of button() are dereferenced without a check.
void w_prior_step::on_create() {
    set_title(QStringLiteral("特殊安排"));
    set_icon(QStringLiteral("CAB.ICO"));
    set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = false});
    move(512, 152);
    resize(4206, 2912);

    st_5 = add<StaticText>(QStringLiteral("st_5"), QStringLiteral(" 选择课程表"));
    st_5->set_font(kSong, 10);
    st_5->set_geometry(37, 32, 347, 72);

    tab_1 = add<Tab>(QStringLiteral("tab_1"));
    tab_1->set_font(kSong, 10);
    tab_1->set_geometry(0, 96, 4187, 2736);
    // The pages are added in the order 5, 1, 3, 2, 4, which does not follow the numbers in their
    // names.
    tabpage_5 = tab_1->add_page(QStringLiteral("tabpage_5"), QStringLiteral("预先安排"));
    tabpage_1 = tab_1->add_page(QStringLiteral("tabpage_1"), QStringLiteral("特殊安排"));
    tabpage_3 = tab_1->add_page(QStringLiteral("tabpage_3"), QStringLiteral("实验课安排"));
    tabpage_2 = tab_1->add_page(QStringLiteral("tabpage_2"), QStringLiteral("教师安排"));
    tabpage_4 = tab_1->add_page(QStringLiteral("tabpage_4"), QStringLiteral("功能室安排"));
    create_page_5();
    create_page_1();
    create_page_3();
    create_page_2();
    create_page_4();
    // Hidden pages keep their controls. cb_1 and cb_2 are still found and connected below, so
    // leaving these pages out would turn those lookups into nullptr.
    tabpage_1->set_visible(false);
    tabpage_3->set_visible(false);
    tab_1->select_tab(1);

    ddlb_1 = add<DropDownListBox>(QStringLiteral("ddlb_1"));
    ddlb_1->set_font(kSong, 10);
    ddlb_1->set_geometry(402, 0, 585, 352);
    ddlb_1->set_sorted(false);
    ddlb_1->set_enabled(false);
    ddlb_1->on(QStringLiteral("selectionchanged"), [this] { switch_set(); });

    // The step buttons of the three pages.
    for (const char* b : {"cb_5", "cb_8", "cb_11"}) button(QString::fromLatin1(b))->on(kClicked, [this] { save_button(); });
    for (const char* b : {"cb_6", "cb_9", "cb_12"})
        button(QString::fromLatin1(b))->on(kClicked, [this] { previous_button(); });
    // The fixed-lesson page's close stores first; the earlier build's, like the other pages', does not.
    button(QStringLiteral("cb_7"))->on(kClicked, [this] { close_button(!kLibraryEdition); });
    for (const char* b : {"cb_10", "cb_13"}) button(QString::fromLatin1(b))->on(kClicked, [this] { close_button(false); });
    button(QStringLiteral("cb_21"))->on(kClicked, [this] { clear_button(*dw_3); });
    // This condition must agree with the program_only flags of cb_4 and cb_16 in the tables.
    // Connecting them in the library edition would dereference nullptr, since make_controls
    // skipped them.
    if constexpr (!kLibraryEdition) {
        button(QStringLiteral("cb_4"))->on(kClicked, [this] { clear_button(*dw_1); });
        button(QStringLiteral("cb_16"))->on(kClicked, [this] { clear_button(*dw_2); });
    }
    // The entry check's result goes back to the grid as the handler's own. Only dw_3 is given such
    // a check here.
    dw_3->itemchanged = [this](int row, int col, const QString& data) { return fixed_lesson_changed(row, col, data); };

    // The bulk tools. The earlier build's shown tools work as its hidden pages' forms do.
    button(QStringLiteral("cb_15"))->on(kClicked, [this] {
        // The names go in the order object, day, period, subject. Passing names instead of
        // pointers lets one function serve both this form and the hidden page's; the last argument
        // makes only the hidden form store the grid afterwards.
        fix_for_classes(QStringLiteral("ddlb_7"), QStringLiteral("ddlb_8"), QStringLiteral("ddlb_9"), QStringLiteral("ddlb_10"), false);
    });
    button(QStringLiteral("cb_1"))->on(kClicked, [this] {
        fix_for_classes(QStringLiteral("ddlb_2"), QStringLiteral("ddlb_3"), QStringLiteral("ddlb_4"), QStringLiteral("ddlb_5"), true);
    });
    button(QStringLiteral("cb_3"))->on(kClicked, [this] {
        // The braces fill LabLists by position: grade, day, first period, last period, course,
        // limit. The list numbers do not help here: the hidden form below passes ddlb_16 as the
        // last period before ddlb_15 as the course. Exactly one of the two flags is true in either
        // edition.
        spread_lab_course({QStringLiteral("ddlb_11"), QStringLiteral("ddlb_17"), QStringLiteral("ddlb_18"), QStringLiteral("ddlb_19"),
                           QStringLiteral("ddlb_20"), QStringLiteral("em_2")},
                          !kLibraryEdition, kLibraryEdition);
    });
    button(QStringLiteral("cb_2"))->on(kClicked, [this] {
        spread_lab_course({QStringLiteral("ddlb_12"), QStringLiteral("ddlb_13"), QStringLiteral("ddlb_14"), QStringLiteral("ddlb_16"),
                           QStringLiteral("ddlb_15"), QStringLiteral("em_1")},
                          false, true);
    });
    button(QStringLiteral("cb_14"))->on(kClicked, [this] { block_subject_teachers(); });
}

void w_prior_step::create_page_5() {
    make_controls(tabpage_5, std::begin(kPage5), std::end(kPage5), [this](const Ctl& c) {
        dw_3 = make_grid(tabpage_5, QString::fromLatin1(c.name), QString::fromLatin1(c.text), c.x, c.y, c.width, c.height);
    });
    // The earlier build letters the lab tool's button larger.
    if constexpr (kLibraryEdition) button(QStringLiteral("cb_3"))->set_font(QStringLiteral("Arial"), 12);
}

// ddlb_6 can be filled only after make_controls has added it, as list() would return nullptr
// before that.
void w_prior_step::create_page_1() {
    make_controls(tabpage_1, std::begin(kPage1), std::end(kPage1), nullptr);
    DropDownListBox* kind = list(QStringLiteral("ddlb_6"));
    kind->add_item(QStringLiteral("强制安排"));
    kind->add_item(QStringLiteral("禁止安排"));
    kind->set_visible(false);
}

// The table already sets size 12, but make_controls gives every control the kSong typeface, so the
// button's font is replaced afterwards.
void w_prior_step::create_page_3() {
    make_controls(tabpage_3, std::begin(kPage3), std::end(kPage3), nullptr);
    button(QStringLiteral("cb_2"))->set_font(QStringLiteral("Arial"), 12);
}

// Grid numbers do not match page numbers: page 2 holds dw_1, page 4 holds dw_2 and page 5 holds
// dw_3.
void w_prior_step::create_page_2() {
    make_controls(tabpage_2, std::begin(kPage2), std::end(kPage2), [this](const Ctl& c) {
        dw_1 = make_grid(tabpage_2, QString::fromLatin1(c.name), QString::fromLatin1(c.text), c.x, c.y, c.width, c.height);
    });
}

void w_prior_step::create_page_4() {
    make_controls(tabpage_4, std::begin(kPage4), std::end(kPage4), [this](const Ctl& c) {
        dw_2 = make_grid(tabpage_4, QString::fromLatin1(c.name), QString::fromLatin1(c.text), c.x, c.y, c.width, c.height);
    });
}

namespace {
// Returns the first match in the order of the pages given. No name occurs in two of the tables, so
// that order does not affect the result; a new control must keep its name unique, or the later
// page's one could not be reached. Pages not yet created are passed over.
template <class T>
T* find_on_pages(std::initializer_list<TabPage*> pages, const QString& name) {
    for (TabPage* p : pages)
        if (p)
            if (T* c = p->control_as<T>(name)) return c;
    return nullptr;
}
}  // namespace

// Searches the tab pages only. The set picker ddlb_1 sits on the window itself and is reached
// through its member.
DropDownListBox* w_prior_step::list(const QString& name) const {
    return find_on_pages<DropDownListBox>({tabpage_5, tabpage_1, tabpage_3, tabpage_2, tabpage_4}, name);
}
CommandButton* w_prior_step::button(const QString& name) const {
    return find_on_pages<CommandButton>({tabpage_5, tabpage_1, tabpage_3, tabpage_2, tabpage_4}, name);
}
EditMask* w_prior_step::mask(const QString& name) const {
    return find_on_pages<EditMask>({tabpage_5, tabpage_1, tabpage_3, tabpage_2, tabpage_4}, name);
}

// ---- the buttons

bool w_prior_step::save_grids() {
    // Without a set there is nothing to store. Returning true lets close_button go on and close
    // the window.
    if (!shown_.chosen()) return true;
    // Commits the cell still being typed in; otherwise the loop and the store below would miss its
    // text.
    dw_3->accepttext();
    // A cell given the blank entry holds no fixed lesson: it is stored as nothing.
    for (int row = 1; row <= dw_3->rowcount(); ++row)
        for (int k = 1; k <= kMaxWeekCells; ++k)
            if (!dw_3->isnull(row, k + 1) && dw_3->getitemstring(row, k + 1).trimmed().isEmpty())
                dw_3->setitem(row, k + 1, QVariant());
    // All three grids go into one call so that they are stored together or not at all.
    return save_ok(save_all({dw_2, dw_1, dw_3}));
}

// The result can be dropped because the window stays open either way.
void w_prior_step::save_button() { save_grids(); }

void w_prior_step::previous_button() {
    // save_grids returns true when no set is shown, so it cannot stand in for this check: without
    // it the step would go on with an empty set.
    if (!shown_.chosen()) {
        messagebox(QStringLiteral("提示"), kChooseSetText);
        ddlb_1->set_focus();
        return;
    }
    if (!save_grids()) return;  // a failed store keeps the user here, with every edit
    // The earlier window is opened before this one closes, so if it cannot be opened the user
    // still has this window.
    if (open_window_on_set(win::w_class_classroom, shown_) == nullptr) return;
    close();
}

// With saving false the grids' edits are not stored. With saving true a failed store returns
// before anything is closed or cleared.
void w_prior_step::close_button(bool saving) {
    if (saving && !save_grids()) return;
    close();
    // Closing gives up the current set too, unlike previous_button, which hands shown_ to the
    // window it opens.
    clear_current_set();
}

// Empties the week cells in the grid only; the database changes at the next store. Any answer
// other than 1 leaves the grid as it is. Blank cells of dw_3 are turned into nulls by save_grids.
void w_prior_step::clear_button(DataWindow& dw) {
    if (ask_before_destroying(QStringLiteral("提示"), kClearQuestionText) != 1) return;
    // Week cells are numbered through the whole week. With week_count 5 and class_count 8 there
    // are 40, provided kMaxWeekCells allows that many; if either count is 0 the loop does nothing.
    const int cells = std::min(state_->week_count * state_->class_count, kMaxWeekCells);
    // Stops repainting while the cells are emptied one by one. There must be no return before the
    // matching call below, or the grid would stay frozen.
    dw.setredraw(false);
    // Cell k sits in column k + 1, as in save_grids, so column 1 is left untouched.
    for (int k = 1; k <= cells; ++k)
        for (int row = 1; row <= dw.rowcount(); ++row) dw.setitem(row, k + 1, QString());
    dw.setredraw(true);
    // The cleared lessons no longer hold their cells.
    if (&dw == dw_3) book_fixed_lessons();
}

// The factory builds a new window at each call and hands its ownership to the caller.
void register_prearrange_windows() {
    register_window(win::w_prior_step, [] { return std::make_unique<w_prior_step>(); });
}

}  // namespace orv
