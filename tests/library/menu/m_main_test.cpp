// The library's full menu bar on the frame w_main, over the real database: its item tree with the
// fields every item carries, the toolbar made of its pictured items, every opening item opening
// its window as a sheet of the frame (the set deletion as a window of its own), the frame's list
// of open sheets under the bar item the latest opening names, the three arrangements with the
// window items' check marks, and "退出".
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>

#include "app/application.h"
#include "program/windows.h"
#include "program/w_main.h"
#include "library/m_main.h"
#include "navigation/m_popmenu.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/units.h"
#include "support/snapshot.h"
#include "support/test_environment.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

struct ItemRow {
    const char* name;
    const char* text;
    int shortcut;
    const char* picture;  // "" when the item has no toolbar button
    const char* tip;
    int order;
    MenuItem::ItemType type = MenuItem::ItemType::Normal;
};

const ItemRow kItems[] = {
    {"m_1", "文件", 0, "", "开始制作新课程表", 0},
    {"m_data", "数据库维护", 256, "Prior5!", "数据库简单维护 ", 18},
    {"m_-", "", 0, "", "", 0},
    {"m_-1", "", 0, "", "", 0},
    {"m_exit", "退出", 256, "Run!", "退出本系统", 30, MenuItem::ItemType::Exit},
    {"m_13", "设置", 0, "", "", 0},
    {"m_26", "数据总控台", 1024, "Cursor!", "设置课程表初始数据", 1},
    {"m_21", "科目设置", 256, "Custom005!", "设置课程名称", 2},
    {"m_6", "相关资料设置", 0, "", "输入与课程表相关的资料", 0},
    {"m_8", "班级资料设置", 512, "Custom050!", "输入相关班级资料", 5},
    {"m_7", "科任教师设置", 512, "Custom046!", "输入教师资料", 4},
    {"m_9", "功能室设置", 512, "Custom048!", "输入功能室的有关资料", 6},
    {"m_-3", "", 0, "", "", 0},
    {"m_搭配关系设置", "搭配关系设置", 0, "ArrangeTables5!", "课程与课时搭配关系设置", 7},
    {"m_18", "班级课时安排", 256, "Custom057!", "班级课时安排", 8},
    {"m_11", "课程课时数设置", 512, "Open!", "设置各门课程的课时数", 9},
    {"m_10", "科任教师设置", 256, "Tables!", "设置各门课程的科任教师", 10},
    {"m_12", "课程教室设置", 256, "Window!", "设置各门课程的教室", 11},
    {"m_24", "预先安排", 256, "PlaceColumn!", "进行特殊设置", 12},
    {"m_-4", "", 0, "", "", 0},
    {"m_25", "课程表生成", 256, "Database!", "生成课程表", 13},
    {"m_14", "查询", 0, "", "", 0},
    {"m_28", "临时调课", 0, "", "", 0},
    {"m_27", "", 0, "", "", 0},
    {"m_15", "班级查询", 512, "RunReport5!", "查询班级的课程表", 14},
    {"m_16", "教师查询", 256, "Destination!", "教师课程表查询", 15},
    {"m_17", "功能室查询", 256, "Custom085!", "功能室的课程表查询", 16},
    {"m_2", "窗口", 0, "", "", 0},
    {"m_3", "重叠显示", 0, "", "", 0},
    {"m_4", "非重叠显示", 0, "", "", 0},
    {"m_5", "全视窗显示", 0, "", "", 0},
    {"m_19", "帮助", 0, "", "", 0},
    {"m_20", "关于本系统", 256, "Custom087!", "系统信息", 19, MenuItem::ItemType::About},
};

QStringList children(const MenuItem& item) {
    QStringList out;
    for (const auto& c : item.items()) out << c->name();
    return out;
}

TEST(LibraryMenuBar, ItemTreeAndFields) {
    m_main menu;
    EXPECT_EQ(m_main::current(), &menu);
    EXPECT_EQ(children(menu), (QStringList{"m_1", "m_13", "m_14", "m_2", "m_19"}));
    EXPECT_EQ(children(*menu.item("m_1")), (QStringList{"m_data", "m_-", "m_-1", "m_exit"}));
    EXPECT_EQ(children(*menu.item("m_13")), (QStringList{"m_26", "m_21", "m_6", "m_-3", QString::fromUtf8("m_搭配关系设置"), "m_18",
                                                         "m_11", "m_10", "m_12", "m_24", "m_-4", "m_25"}));
    EXPECT_EQ(children(*menu.item("m_6")), (QStringList{"m_8", "m_7", "m_9"}));
    EXPECT_EQ(children(*menu.item("m_14")), (QStringList{"m_28", "m_27", "m_15", "m_16", "m_17"}));
    EXPECT_EQ(children(*menu.item("m_2")), (QStringList{"m_3", "m_4", "m_5"}));
    EXPECT_EQ(children(*menu.item("m_19")), (QStringList{"m_20"}));

    int nodes = 0;
    for (const ItemRow& r : kItems) {
        SCOPED_TRACE(r.name);
        MenuItem* i = menu.item(QString::fromUtf8(r.name));
        ASSERT_NE(i, nullptr);
        ++nodes;
        EXPECT_EQ(i->separator(), QString::fromUtf8(r.text).isEmpty());
        EXPECT_EQ(i->text(), QString::fromUtf8(r.text));
        EXPECT_FALSE(i->text().contains('&'));
        EXPECT_EQ(i->shortcut(), r.shortcut);
        EXPECT_EQ(i->shortcut() & 0xff, 0) << "a shortcut naming a key";
        EXPECT_EQ(i->toolbar_picture(), QString::fromLatin1(r.picture));
        EXPECT_EQ(i->toolbar_text(), QString::fromUtf8(r.tip));
        EXPECT_EQ(i->toolbar_order(), r.order);
        EXPECT_EQ(i->item_type(), r.type);
        EXPECT_TRUE(i->enabled());
        EXPECT_TRUE(i->visible());
        EXPECT_FALSE(i->checked());
        // Separators and the items that open a pull-down do nothing when chosen (what the other
        // items do is shown on a frame below).
        if (i->separator() || !i->items().empty()) {
            EXPECT_FALSE(i->trigger());
        }
    }
    EXPECT_EQ(menu.item("m_19")->toolbar_down_picture(), "ArrangeIcons!");
    // Every node of the tree is in the table.
    std::function<int(const MenuItem&)> count = [&](const MenuItem& m) {
        int n = 0;
        for (const auto& c : m.items()) n += 1 + count(*c);
        return n;
    };
    EXPECT_EQ(count(menu), nodes);
}

TEST(LibraryMenuBar, TheMenuVariableNamesTheMenuWhileItLives) {
    {
        m_main first;
        {
            m_main second;
            EXPECT_EQ(m_main::current(), &second);
        }
        EXPECT_EQ(m_main::current(), nullptr);
    }
    EXPECT_EQ(m_main::current(), nullptr);
}

// A sheet-opening item: the window it opens, that window's title and the window-list position.
struct SheetRow {
    const char* item;
    const char* window;
    const char* title;
    int position;
};

const SheetRow kSheets[] = {
    {"m_26", "w_initlize", "初始数据", 4},
    {"m_21", "w_subject_name", "课程管理", 4},
    {"m_8", "w_class", "班级资料管理", 3},
    {"m_7", "w_teacher_subject", "科任教师管理", 3},
    {"m_9", "w_classroom", "功能室管理", 3},
    {"m_搭配关系设置", "w_subject_class", "课程与课时搭配关系设置", 4},
    {"m_18", "w_classes", "班级课时安排", 4},
    {"m_11", "w_class_keshishu", "课程课时数设置", 4},
    {"m_10", "w_class_teacher", "科任教师设置", 4},
    {"m_12", "w_class_classroom", "课程教室安排", 4},
    {"m_24", "w_prior_step", "特殊安排", 4},
    {"m_25", "w_class_kechengbiao", "课程表制作", 3},
    {"m_28", "w_diaoke", "临时调课", 4},
    {"m_15", "w_class_query", "班级课程表查询", 4},
    {"m_16", "w_teacher_kechengbiao", "教师课程表查询", 4},
    {"m_17", "w_classroom_kechengbiao", "功能室课程表查询", 4},
    {"m_20", "w_about", " 系统信息", 4},
};

TEST(LibraryMenuBar, WithoutTheFrameTheOpeningItemsOpenNothing) {
    m_main menu;
    for (const SheetRow& r : kSheets) {
        SCOPED_TRACE(r.item);
        EXPECT_TRUE(menu.item(QString::fromUtf8(r.item))->trigger());
        EXPECT_TRUE(open_windows().empty());
    }
    EXPECT_TRUE(menu.item("m_exit")->trigger());
    EXPECT_TRUE(menu.item("m_5")->trigger());
    EXPECT_TRUE(menu.item("m_5")->checked());
}

class MainMenuTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_all_windows();
        frame = open_as<MdiFrame>(QStringLiteral("w_main"));
        ASSERT_NE(frame, nullptr);
        frame->set_menu(std::make_unique<m_main>());
        menu = frame->menu();
    }

    MenuItem* item(const char* name) { return menu->item(QString::fromUtf8(name)); }
    bool choose(const char* name) {
        MenuItem* i = item(name);
        EXPECT_NE(i, nullptr) << name;
        return i && i->trigger();
    }
    // The sheet entries the menu lists under bar item `position` (1-based), by caption.
    QStringList listed_under(int position) {
        QStringList out;
        for (const auto& c : menu->items()[size_t(position - 1)]->items())
            if (c->name().startsWith("sheet:") && !c->separator()) out << c->text();
        return out;
    }
    std::vector<QRect> places() {
        std::vector<QRect> out;
        for (Window* w : frame->sheets()) out.push_back(frame->sheet_geometry(*w));
        return out;
    }
    QStringList checked_window_items() {
        QStringList out;
        for (const char* n : {"m_3", "m_4", "m_5"})
            if (item(n)->checked()) out << n;
        return out;
    }
    void open_three() {
        for (const char* n : {"m_26", "m_21", "m_15"}) ASSERT_TRUE(choose(n));
        ASSERT_EQ(frame->sheets().size(), 3u);
    }

    MdiFrame* frame = nullptr;
    Menu* menu = nullptr;
};

TEST_P(MainMenuTest, EveryOpeningItemOpensItsWindowAsASheetOfTheFrame) {
    size_t open = 0;
    for (const SheetRow& r : kSheets) {
        SCOPED_TRACE(r.item);
        ASSERT_TRUE(choose(r.item));
        Window* w = find_window(QString::fromLatin1(r.window));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->sheet_frame(), frame);
        EXPECT_EQ(w->title(), QString::fromUtf8(r.title));
        EXPECT_EQ(frame->sheets().size(), ++open);
        EXPECT_EQ(frame->active_sheet(), w);
        EXPECT_FALSE(frame->sheet_geometry(*w).isEmpty());
        EXPECT_TRUE(frame->sheet_area().contains(frame->sheet_geometry(*w)));
        // The list of open sheets stands under the bar item the item names, and only there.
        EXPECT_EQ(frame->sheet_list_position(), r.position);
        EXPECT_EQ(listed_under(r.position).size(), qsizetype(open));
        EXPECT_TRUE(listed_under(r.position).contains(w->title().trimmed()));
        for (int p = 1; p <= 5; ++p) {
            if (p != r.position) {
                EXPECT_TRUE(listed_under(p).isEmpty()) << p;
            }
        }
    }
    // Choosing an item again brings its open sheet to the front; no second copy opens.
    Window* first = find_window("w_initlize");
    ASSERT_TRUE(choose("m_26"));
    EXPECT_EQ(frame->sheets().size(), open);
    EXPECT_EQ(frame->active_sheet(), first);
    // A listed sheet comes to the front when its entry is chosen.
    MenuItem* entry = menu->item(QStringLiteral("sheet:w_class"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->trigger());
    EXPECT_EQ(frame->active_sheet(), find_window("w_class"));

    // A sheet that closes leaves the list.
    ASSERT_EQ(find_window("w_class")->close(), 1);
    EXPECT_EQ(frame->sheets().size(), open - 1);
    EXPECT_EQ(menu->item(QStringLiteral("sheet:w_class")), nullptr);

    // "数据库维护" opens the deletion as a window of its own, outside the list.
    ASSERT_TRUE(choose("m_data"));
    Window* deletion = find_window("w_delete");
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->sheet_frame(), nullptr);
    EXPECT_EQ(frame->sheets().size(), open - 1);
    EXPECT_EQ(menu->item(QStringLiteral("sheet:w_delete")), nullptr);
}

TEST_P(MainMenuTest, ToolbarButtonsFollowTheirOrderAndChooseTheirItems) {
    auto* toolbar = frame->widget()->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    QStringList tips;
    for (QAction* a : toolbar->actions()) {
        tips << a->toolTip();
        EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
        EXPECT_TRUE(a->isVisible());
    }
    EXPECT_EQ(tips, (QStringList{"设置课程表初始数据", "设置课程名称", "输入教师资料", "输入相关班级资料", "输入功能室的有关资料",
                                 "课程与课时搭配关系设置", "班级课时安排", "设置各门课程的课时数", "设置各门课程的科任教师",
                                 "设置各门课程的教室", "进行特殊设置", "生成课程表", "查询班级的课程表", "教师课程表查询",
                                 "功能室的课程表查询", "数据库简单维护", "系统信息", "退出本系统"}));
    // Pressing a button does what choosing its item does.
    toolbar->actions()[2]->trigger();
    Window* teachers = find_window("w_teacher_subject");
    ASSERT_NE(teachers, nullptr);
    EXPECT_EQ(teachers->sheet_frame(), frame);
    EXPECT_EQ(frame->sheet_list_position(), 3);
    toolbar->actions()[15]->trigger();
    ASSERT_NE(find_window("w_delete"), nullptr);
    EXPECT_EQ(find_window("w_delete")->sheet_frame(), nullptr);

    // The program's own menu bar names no picture: the frame shows no toolbar with it.
    frame->set_menu(make_m_popmenu());
    EXPECT_EQ(frame->widget()->findChild<QToolBar*>(), nullptr);
}

TEST_P(MainMenuTest, WindowItemsArrangeTheSheetsAndKeepAtMostOneCheckMark) {
    open_three();
    const QRect area = frame->sheet_area();
    // The navigation bar at the frame's left edge stays in sight.
    Window* nav = find_window("w_outlook");
    ASSERT_NE(nav, nullptr);
    EXPECT_GT(area.left(), 0);
    EXPECT_TRUE(checked_window_items().isEmpty());

    // Every control the sheet laid out inside its size lies whole inside its sheet (in sight, or
    // scrolled into sight).
    const auto expect_controls_whole = [this] {
        for (const Window* sheet : frame->sheets()) {
            const QRect laid_out(0, 0, units_to_pixels_x(sheet->width()), units_to_pixels_y(sheet->height()));
            for (const Control* c : sheet->controls()) {
                if (!c->widget() || c->widget()->isHidden() || !laid_out.contains(c->laid_out_rect())) continue;
                EXPECT_TRUE(sheet->surface()->rect().contains(c->widget()->geometry())) << sheet->name().toStdString() << " "
                                                                                         << c->name().toStdString();
            }
        }
    };
    // Each sheet lies inside the area, lower than the one before by at least its title bar, so
    // that every title bar is in sight; the last one in front.
    const auto expect_cascaded = [&](const std::vector<QRect>& at) {
        ASSERT_EQ(at.size(), 3u);
        EXPECT_EQ(at[0].topLeft(), area.topLeft());
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_TRUE(area.contains(at[i])) << i;
            if (i > 0) EXPECT_GE(at[i].top() - at[i - 1].top(), frame->sheets()[i - 1]->widget()->geometry().top()) << i;
        }
        expect_controls_whole();
        EXPECT_EQ(frame->active_sheet(), frame->sheets().back());
    };

    // "非重叠显示": the three sheets (the set list, the subject list and the class query) are each
    // wider than half the area, so a grid would cut their controls: they are cascaded instead, one
    // step apart from the area's top left, the last in front. The class query is wider than the
    // area itself: it takes the area's width and scrolls the rest of it into sight.
    for (const QRect& own : places()) ASSERT_GT(own.width(), area.width() / 2);
    ASSERT_TRUE(menu->item("sheet:" + frame->sheets()[0]->name())->trigger());  // the first one in front
    ASSERT_TRUE(choose("m_4"));
    EXPECT_EQ(checked_window_items(), QStringList{"m_4"});
    const std::vector<QRect> tiled = places();
    expect_cascaded(tiled);
    EXPECT_EQ(tiled[2].width(), area.width());
    Window* query = frame->sheets()[2];
    EXPECT_GT(query->surface()->width(), query->surface()->parentWidget()->width());

    // "重叠显示": cascaded, each one step lower and further right as far as the area allows, the
    // last in front, all of one size but none smaller than its controls need (the class query is
    // wider than the others); the tiled item's check mark goes.
    ASSERT_TRUE(choose("m_3"));
    EXPECT_EQ(checked_window_items(), QStringList{"m_3"});
    const std::vector<QRect> cascaded = places();
    expect_cascaded(cascaded);
    EXPECT_GT(cascaded[1].left(), cascaded[0].left());
    EXPECT_EQ(cascaded[1].size(), cascaded[0].size());
    EXPECT_GT(cascaded[2].width(), cascaded[0].width());

    // Choosing the checked item again clears it and leaves every sheet where it is.
    Window* moved = frame->sheets()[0];
    ASSERT_TRUE(choose("m_3"));
    EXPECT_TRUE(checked_window_items().isEmpty());
    EXPECT_EQ(places(), cascaded);
    // A third time checks it and arranges again: a sheet moved meanwhile goes back.
    moved->move(300, 300);
    EXPECT_NE(places(), cascaded);
    ASSERT_TRUE(choose("m_3"));
    EXPECT_EQ(checked_window_items(), QStringList{"m_3"});
    EXPECT_EQ(places(), cascaded);

    // "全视窗显示": every sheet fills the area; the sheet in front stays in front.
    Window* front = frame->sheets()[1];
    ASSERT_NE(menu->item("sheet:" + front->name()), nullptr);
    menu->item("sheet:" + front->name())->trigger();
    ASSERT_TRUE(choose("m_5"));
    EXPECT_EQ(checked_window_items(), QStringList{"m_5"});
    for (const QRect& r : places()) EXPECT_EQ(r, area);
    EXPECT_EQ(frame->active_sheet(), front);

    // Pictures of the frame in each arrangement, for looking at, at the size of the screen.
    frame->move(0, 0);
    frame->resize(pixels_to_units_x(screen_width()), pixels_to_units_y(screen_height() - 60));
    ASSERT_TRUE(choose("m_5"));
    ASSERT_TRUE(choose("m_5"));
    EXPECT_FALSE(save_png(*frame, "m_main_layered").isEmpty());
    ASSERT_TRUE(choose("m_4"));
    EXPECT_FALSE(save_png(*frame, "m_main_tiled").isEmpty());
    ASSERT_TRUE(choose("m_3"));
    EXPECT_FALSE(save_png(*frame, "m_main_cascaded").isEmpty());
    // The window pull-down: its three items, then the open sheets.
    QMenu* pulldown = item("m_2")->action()->menu();
    ASSERT_NE(pulldown, nullptr);
    pulldown->popup(frame->widget()->mapToGlobal(QPoint(120, 20)));
    EXPECT_FALSE(save_png(pulldown, "m_main_window_menu").isEmpty());
    pulldown->hide();
}

TEST_P(MainMenuTest, WindowItemsWithNoSheetOpenStillCheck) {
    ASSERT_TRUE(choose("m_4"));
    ASSERT_TRUE(choose("m_5"));
    EXPECT_EQ(checked_window_items(), QStringList{"m_5"});
    EXPECT_TRUE(frame->sheets().empty());
}

TEST_P(MainMenuTest, ExitClosesTheFrameAndItsSheetsWithoutAQuestion) {
    open_three();
    ASSERT_TRUE(choose("m_data"));
    EXPECT_EQ(env().halts, 0);
    ASSERT_TRUE(choose("m_exit"));  // the standing script fails the test on any box
    EXPECT_EQ(find_window("w_main"), nullptr);
    for (const char* n : {"w_initlize", "w_subject_name", "w_class_query"}) EXPECT_EQ(find_window(n), nullptr) << n;
    EXPECT_GE(env().halts, 1);
}

ORVANE_DB_BACKENDS(MainMenuTest);

}  // namespace
}  // namespace orv::test
