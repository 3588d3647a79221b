// The library's earlier navigation bar and menu bar: other items in the first three groups (the
// lesson change in the first, the special-room timetables among the queries, its own exam
// teachers' window) and a menu bar of three pull-downs without help.
#include "app/application.h"
#include "program/windows.h"
#include "program/w_main.h"
#include "schema/window_names.h"
#include "navigation/m_popmenu.h"
#include "navigation/nav_fixture.h"

namespace orv::test {
namespace {

const NavRow kLibraryDispatch[] = {
    {1, 1, "总控制台", 1, "w_initlize"},
    {1, 2, "学科设置", 2, "w_subject_name"},
    {1, 3, "班级信息", 3, "w_class"},
    {1, 4, "教师信息", 4, "w_teacher_subject"},
    {1, 5, "功能室信息", 5, "w_classroom"},
    {1, 6, "优先关系设置", 6, "w_subject_class"},
    {1, 7, "课时设置", 7, "w_classes"},
    {1, 8, "课程周时数设置", 8, "w_class_keshishu"},
    {1, 9, "科任教师设置", 9, "w_class_teacher"},
    {1, 10, "功能室设置", 10, "w_class_classroom"},
    {1, 11, "特殊安排", 11, "w_prior_step"},
    {1, 12, "制作课程表", 12, "w_class_kechengbiao"},
    {1, 13, "临时调课", 13, "w_diaoke"},
    {2, 1, "班级课程表", 14, "w_class_query"},
    {2, 2, "教师课程表", 15, "w_teacher_kechengbiao"},
    {2, 3, "功能室课程表", 16, "w_classroom_kechengbiao"},
    {2, 4, "科任教师", 17, "w_kerenjiao_query"},
    {3, 1, "考试数据设置", 18, "w_kaoshi_data"},
    {3, 2, "考室数据", 19, "w_kaoshi_name"},
    {3, 3, "考室数据设置", 20, "w_kaoshi_anpai"},
    {3, 4, "监考教师数据设置", 21, "w_teacher_anpai"},
    {3, 5, "监考安排生成", 22, "w_anpai"},
    {4, 1, "关于系统", 23, "w_about"},
    {4, 2, "数据库管理", 24, "w_delete"},
    {4, 3, "退出系统", 25, ""},
};

TEST(LibraryNavCatalogue, ItemsOfTheEarlierBuildUseEveryPicture) {
    const std::multiset<int> pictures = expect_catalogue(kLibraryDispatch);
    for (int n = 1; n <= nav::kPictureCount; ++n) EXPECT_EQ(pictures.count(n), 1u) << n;
    EXPECT_EQ(nav::item(1, 13)->window, std::string_view("w_diaoke"));
    EXPECT_EQ(nav::item(1, 14), nullptr);
}

TEST_F(NavTest, LibraryItemsOpenTheirWindowsAndTheLastEndsTheProgram) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    expect_dispatch(nav, kLibraryDispatch);
    EXPECT_EQ(env().halts, 0);
    show_group(nav, QStringLiteral("系统"));
    nav->lv_1->trigger(QStringLiteral("doubleclicked"), 3L);
    EXPECT_EQ(env().halts, 1);
}

// The whole registration makes the library's own windows known too, so that every item of its bar
// (the special-room timetables among them) opens a real window.
TEST(LibraryWindows, EveryWindowTheBarOffersIsRegistered) {
    register_all_windows();
    for (const nav::NavGroup& g : nav::groups())
        for (const nav::NavItem& item : g.items)
            if (item.window) EXPECT_TRUE(window_registered(QString::fromLatin1(item.window))) << item.window;
    for (const QString& name : {win::w_single_classroom, win::w_print, win::w_teacher_copy})
        EXPECT_TRUE(window_registered(name)) << name.toStdString();
}

TEST_F(NavTest, LibraryMenuBarHasThreePullDownsWithoutHelp) {
    auto menu = make_m_popmenu();
    EXPECT_EQ(children(*menu), (QStringList{QStringLiteral("m_rightclicked 图标管理    "),
                                            QStringLiteral("m_rightclickedontitle 颜色管理     "),
                                            QStringLiteral("m_窗口管理 窗口管理")}));
    EXPECT_EQ(children(*menu->item(QStringLiteral("m_rightclicked"))),
              (QStringList{"m_2 -", "m_3 大图标", "m_1 -", "m_4 小图标", "m_-3 -"}));
    EXPECT_EQ(children(*menu->item(QStringLiteral("m_rightclickedontitle"))),
              (QStringList{"m_-5 -", "m_13 改变前景颜色", "m_5 -", "m_14 改变背景颜色", "m_-6 -"}));
    EXPECT_EQ(children(*menu->item(QStringLiteral("m_窗口管理"))),
              (QStringList{"m_11 -", "m_6 重叠显示", "m_7 -", "m_8 非重叠显示", "m_9 -", "m_10 全视窗"}));
    for (const char* gone : {"m_帮助", "m_帮助文档", "m_关于Orvane", "m_0", "m_12"})
        EXPECT_EQ(menu->item(QString::fromUtf8(gone)), nullptr) << gone;

    // Its icon command acts on the bar as the program's does.
    auto* frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    settle();
    auto* nav = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(frame->menu()->item(QStringLiteral("m_4"))->trigger());
    EXPECT_EQ(nav->lv_1->view(), ListViewMode::SmallIcon);
}

}  // namespace
}  // namespace orv::test
