// The navigation bar: its catalogue and pictures, start-up, groups, layout, dispatch to every
// window (each open once), the end of the program and the scroll arrows.
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <set>

#include "program/w_main.h"
#include "program/windows.h"
#include "nav_fixture.h"
#include "runtime/db/transaction.h"
#include "support/testdb.h"

namespace orv::test {
namespace {

const QString kMaking = QStringLiteral("课程表制作");
const QString kQueries = QStringLiteral("课程表查询");
const QString kExams = QStringLiteral("考试安排");
const QString kSystem = QStringLiteral("系统");

const NavRow kDispatch[] = {
    {1, 1, "初始数据设置", 1, "w_initlize"},
    {1, 2, "课程管理", 2, "w_subject_name"},
    {1, 3, "班级管理", 3, "w_class"},
    {1, 4, "教师管理", 4, "w_teacher_subject"},
    {1, 5, "功能室管理", 5, "w_classroom"},
    {1, 6, "课程与课时搭配关系设置", 6, "w_subject_class"},
    {1, 7, "班级课时安排设置", 7, "w_classes"},
    {1, 8, "班级课程周时数设置", 8, "w_class_keshishu"},
    {1, 9, "班级课程科任教师设置", 9, "w_class_teacher"},
    {1, 10, "班级课程功能室设置", 10, "w_class_classroom"},
    {1, 11, "特殊安排", 11, "w_prior_step"},
    {1, 12, "制作课程表", 12, "w_class_kechengbiao"},
    {2, 1, "临时调课", 13, "w_diaoke"},
    {2, 2, "班级课程表查询", 14, "w_class_query"},
    {2, 3, "教师课程表查询", 15, "w_teacher_kechengbiao"},
    {2, 4, "科任教师查询", 17, "w_kerenjiao_query"},
    {3, 1, "考试数据设置", 18, "w_kaoshi_data"},
    {3, 2, "考室管理", 19, "w_kaoshi_name"},
    {3, 3, "考室数据设置", 20, "w_kaoshi_anpai"},
    {3, 4, "监考教师数据设置", 21, "w_jiankao_anpai"},
    {3, 5, "监考安排生成", 22, "w_anpai"},
    {4, 1, "关于系统", 23, "w_about"},
    {4, 2, "数据库管理", 24, "w_delete"},
    {4, 3, "退出系统", 25, ""},
};

TEST(NavCatalogue, GroupsItemsAndPictures) {
    const std::multiset<int> pictures_used = expect_catalogue(kDispatch);
    EXPECT_EQ(nav::group(QStringLiteral("系统 ")), nullptr);
    EXPECT_EQ(nav::group(QString()), nullptr);
    for (auto [g, i] : {std::pair{0L, 1L}, {5L, 1L}, {1L, 0L}, {1L, 13L}, {2L, 5L}, {4L, 4L}, {-1L, -1L}})
        EXPECT_EQ(nav::item(g, i), nullptr) << g << "," << i;

    // Every picture but 16 serves exactly one item; each is drawn at 32 and at 16 pixels.
    for (int n = 1; n <= nav::kPictureCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pictures_used.count(n), n == 16 ? 0u : 1u);
        const QImage large(nav::large_picture(n)), small(nav::small_picture(n));
        EXPECT_EQ(large.size(), QSize(32, 32));
        EXPECT_EQ(small.size(), QSize(16, 16));
        EXPECT_NE(large, QImage(nav::large_picture(n == 1 ? 2 : 1)));  // each its own drawing
    }
    EXPECT_EQ(QImage(nav::scroll_up_picture()).size(), QSize(18, 18));
    EXPECT_EQ(QImage(nav::scroll_down_picture()).size(), QSize(18, 18));
    EXPECT_NE(QImage(nav::scroll_up_picture()), QImage(nav::scroll_down_picture()));
}

TEST_F(NavTest, StartUpInTheFrameSettlesOnTheSystemGroup) {
    auto* frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    auto* nav = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
    ASSERT_NE(nav, nullptr);
    settle();
    EXPECT_EQ(nav->parent_window(), frame);
    EXPECT_EQ(titles(nav), (QStringList{kMaking, kQueries, kExams, kSystem}));
    EXPECT_EQ(nav->lanmunum(), 4);
    EXPECT_EQ(nav->nowlanmu(), 4);
    EXPECT_EQ(nav->wf_getlanmu(), kSystem);
    EXPECT_EQ(labels(nav), (QStringList{QStringLiteral("关于系统"), QStringLiteral("数据库管理"), QStringLiteral("退出系统")}));
    EXPECT_EQ(nav->x(), 0);
    EXPECT_EQ(nav->y(), 0);
    EXPECT_EQ(nav->width(), 517);
    // The bar fills the frame's work area from top to bottom: the last title ends at its foot.
    EXPECT_EQ(nav->height(), frame->workspace_height());
    const CommandButton* last = nav->lanmu().back();
    EXPECT_EQ(nav->lv_1->y() + nav->lv_1->height(), nav->height());
    EXPECT_EQ(last->y() + last->height(), nav->lv_1->y());
    EXPECT_EQ(nav->lv_1->view(), ListViewMode::LargeIcon);

    // A bigger work area makes a taller bar, laid out again.
    frame->widget()->resize(frame->widget()->width(), frame->widget()->height() + 100);
    settle();
    EXPECT_EQ(nav->height(), frame->workspace_height());
    EXPECT_EQ(nav->lv_1->y() + nav->lv_1->height(), nav->height());
}

TEST_F(NavTest, LayoutAroundEachShownGroup) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->height(), 2968);
    struct Case {
        QString title;
        int titles_y[4];
        int list_y, up_y, down_y;
        long items;
    };
    const Case cases[] = {
        {kMaking, {0, 2680, 2776, 2872}, 96, 104, 2576, 12},
        {kQueries, {0, 96, 2776, 2872}, 192, 200, 2672, 4},
        {kExams, {0, 96, 192, 2872}, 288, 296, 2768, 5},
        {kSystem, {0, 96, 192, 288}, 384, 392, 2864, 3},
        {kSystem, {0, 96, 192, 288}, 384, 392, 2864, 3},  // the shown group again: the same
        {kMaking, {0, 2680, 2776, 2872}, 96, 104, 2576, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        show_group(nav, c.title);
        EXPECT_EQ(nav->wf_getlanmu(), c.title);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(nav->lanmu()[size_t(k)]->y(), c.titles_y[k]) << k + 1;
        EXPECT_EQ(nav->lv_1->y(), c.list_y);
        EXPECT_EQ(nav->lv_1->height(), 2968 - 4 * 96);
        EXPECT_EQ(nav->pb_1->y(), c.up_y);
        EXPECT_EQ(nav->pb_2->y(), c.down_y);
        EXPECT_EQ(nav->pb_1->x(), 320);
        EXPECT_EQ(nav->lv_1->total_items(), c.items);
        EXPECT_EQ(nav->lv_1->selected_index(), 0);
    }
    // The pictures of "课程表查询": 13, 14, 15 and 17.
    show_group(nav, kQueries);
    std::vector<int> pictures;
    for (long i = 1; i <= nav->lv_1->total_items(); ++i) pictures.push_back(nav->lv_1->item_picture(i));
    EXPECT_EQ(pictures, (std::vector<int>{13, 14, 15, 17}));
}

TEST_F(NavTest, GroupFunctions) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->wf_findlanmu(kMaking), 1);
    EXPECT_EQ(nav->wf_findlanmu(kSystem), 4);
    EXPECT_EQ(nav->wf_findlanmu(QString()), 0);
    EXPECT_EQ(nav->wf_findlanmu(QStringLiteral("考试")), 0);

    // Adding a title that exists changes nothing and queues nothing.
    show_group(nav, kQueries);
    nav->wf_newlanmu(kSystem);
    settle();
    EXPECT_EQ(nav->lanmunum(), 4);
    EXPECT_EQ(nav->wf_getlanmu(), kQueries);

    // Positions outside 2..4 are not deleted.
    for (int p : {-1, 0, 1, 5}) {
        nav->wf_deletelanmu(p);
        EXPECT_EQ(nav->lanmunum(), 4) << p;
    }
    nav->wf_deletelanmu(3);
    EXPECT_EQ(titles(nav), (QStringList{kMaking, kQueries, kSystem}));
    EXPECT_EQ(nav->lanmunum(), 3);
    EXPECT_EQ(nav->wf_getlanmu(), kQueries);
    EXPECT_EQ(nav->lv_1->total_items(), 4);
    EXPECT_EQ(nav->lanmu()[2]->y(), 2968 - 96);

    show_group(nav, kSystem);
    nav->wf_deletelanmu(2);
    EXPECT_EQ(titles(nav), (QStringList{kMaking, kSystem}));
    EXPECT_EQ(nav->wf_getlanmu(), kMaking);
    EXPECT_EQ(nav->lv_1->total_items(), 12);
    EXPECT_EQ(nav->lv_1->height(), 2968 - 2 * 96);

    // A new group is shown once its queued click has run; a caption of no group shows no items.
    nav->wf_newlanmu(QStringLiteral("其他"));
    EXPECT_EQ(nav->nowlanmu(), 3);
    settle();
    EXPECT_EQ(nav->wf_getlanmu(), QStringLiteral("其他"));
    EXPECT_EQ(nav->lv_1->total_items(), 0);
    EXPECT_EQ(nav->lanmu()[2]->y(), 2 * 96);
    EXPECT_EQ(nav->lv_1->y(), 3 * 96);

    // A group deleted before its queued click runs is not shown.
    nav->wf_newlanmu(QStringLiteral("临时"));
    nav->wf_deletelanmu(4);
    settle();
    EXPECT_EQ(nav->lanmunum(), 3);
    EXPECT_EQ(nav->wf_getlanmu(), QStringLiteral("其他"));
}

TEST_F(NavTest, EveryItemOpensItsWindowOnceAndTheLastEndsTheProgram) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    expect_dispatch(nav, kDispatch);
    EXPECT_EQ(env().halts, 0);

    // A double-click beside the items opens nothing.
    const size_t open_before = open_windows().size();
    for (long index : {0L, -1L, 4L}) nav->lv_1->trigger(QStringLiteral("doubleclicked"), index);
    EXPECT_EQ(open_windows().size(), open_before);
    EXPECT_EQ(env().halts, 0);

    show_group(nav, kSystem);
    nav->lv_1->trigger(QStringLiteral("doubleclicked"), 3L);
    EXPECT_EQ(env().halts, 1);
}

// "退出系统" ends the program at once, but rolls back what was not committed and closes the
// connection first.
class NavQuitTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        register_core_windows();
    }
};

TEST_P(NavQuitTest, EndsAtOnceRollingBackAndDisconnecting) {
    auto* nav = dynamic_cast<w_outlook*>(open_window(QStringLiteral("w_outlook")));
    ASSERT_NE(nav, nullptr);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO biao_name (biao_name, week_count, class_count) VALUES (?, ?, ?)"),
                              {QStringLiteral("未提交"), 5, 7}));
    nav->lv_1->trigger(QStringLiteral("doubleclicked"), 3L);  // no question is asked
    EXPECT_EQ(env().halts, 1);
    EXPECT_FALSE(sqlca.connected());

    db().configure(sqlca);
    ASSERT_TRUE(sqlca.connect()) << sqlca.sqlerrtext.toStdString();
    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT COUNT(*) FROM biao_name"), {}, rows));
    EXPECT_EQ(rows[0][0].toInt(), 0);
}

ORVANE_DB_BACKENDS(NavQuitTest);

TEST_F(NavTest, ArrowsFollowTheScrollOfALongList) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    nav->wf_setsize(517, 1400);  // a list of about 250 pixels
    show_group(nav, kMaking);
    ScrollState s = nav->lv_1->vertical_scroll();
    ASSERT_GT(s.content, s.page + 60) << "the twelve items must not fit";

    // At the top only the down arrow shows.
    EXPECT_FALSE(nav->pb_1->visible());
    EXPECT_TRUE(nav->pb_2->visible());

    // Each press first rechecks the arrows, then scrolls a line: the arrows show the state from
    // before the press.
    auto press = [&](uo_scrollbutton* b) {
        const int before = nav->lv_1->vertical_scroll().position;
        b->trigger(QStringLiteral("clicked"));
        return nav->lv_1->vertical_scroll().position - before;
    };
    EXPECT_GT(press(nav->pb_2), 0);
    EXPECT_FALSE(nav->pb_1->visible());
    EXPECT_GT(press(nav->pb_2), 0);
    EXPECT_TRUE(nav->pb_1->visible());  // in the middle both show
    EXPECT_TRUE(nav->pb_2->visible());

    int presses = 0;
    while (press(nav->pb_2) > 0) ASSERT_LT(++presses, 500);
    // The press that found the end hid the down arrow and moved nothing.
    s = nav->lv_1->vertical_scroll();
    EXPECT_EQ(s.position + s.page, s.content);
    EXPECT_FALSE(nav->pb_2->visible());
    EXPECT_TRUE(nav->pb_1->visible());

    presses = 0;
    while (press(nav->pb_1) < 0) ASSERT_LT(++presses, 500);
    EXPECT_EQ(nav->lv_1->vertical_scroll().position, 0);
    EXPECT_FALSE(nav->pb_1->visible());
    EXPECT_TRUE(nav->pb_2->visible());

    // A short list needs neither arrow.
    show_group(nav, kSystem);
    nav->wf_smallicon();
    nav->wf_isscroll();
    EXPECT_FALSE(nav->pb_1->visible());
    EXPECT_FALSE(nav->pb_2->visible());
}

// Wherever the list stands, a shown arrow covers no part of any item that shows (its picture or
// its label), in every group and both views, scrolled from the top to the end.
TEST_F(NavTest, ArrowsCoverNoItem) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    auto* list = qobject_cast<QListWidget*>(nav->lv_1->widget());
    ASSERT_NE(list, nullptr);
    // The shown part of every item and the round part of every shown arrow, in the bar's pixels.
    auto check = [&](const QString& where) {
        QCoreApplication::processEvents();
        const QRect shown = QRect(list->viewport()->mapTo(nav->widget(), QPoint(0, 0)), list->viewport()->size());
        std::vector<QRect> arrows;
        for (const uo_scrollbutton* b : {nav->pb_1, nav->pb_2})
            if (b->visible()) arrows.push_back(b->ellipse().translated(b->widget()->mapTo(nav->widget(), QPoint(0, 0))));
        for (int i = 0; i < list->count(); ++i) {
            const QRect item = QRect(list->viewport()->mapTo(nav->widget(), list->visualItemRect(list->item(i)).topLeft()),
                                     list->visualItemRect(list->item(i)).size())
                                   .intersected(shown);
            for (const QRect& arrow : arrows)
                EXPECT_FALSE(item.intersects(arrow)) << where.toStdString() << ": " << list->item(i)->text().toStdString();
        }
    };
    for (int height : {1400, 2968}) {
        nav->wf_setsize(517, height);
        for (bool large : {true, false}) {
            large ? nav->wf_bigicon() : nav->wf_smallicon();
            for (const nav::NavGroup& g : nav::groups()) {
                const QString title = QString::fromUtf8(g.title);
                show_group(nav, title);
                nav->wf_isscroll();
                const QString where = QStringLiteral("%1 %2 %3").arg(title).arg(large ? "large" : "small").arg(height);
                check(where);
                for (int step = 0; step < 200 && nav->pb_2->visible(); ++step) {
                    nav->pb_2->trigger(QStringLiteral("clicked"));
                    nav->wf_isscroll();
                    check(where);
                }
            }
        }
    }
}

TEST_F(NavTest, ArrowsAreRoundAndActOnThePress) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    uo_scrollbutton plain;  // the default size, 169 x 144
    for (const uo_scrollbutton* b : std::vector<const uo_scrollbutton*>{nav->pb_1, nav->pb_2, &plain})
        EXPECT_EQ(b->ellipse(), QRect(5, 5, 15, 15));
    EXPECT_EQ(plain.width(), 169);
    EXPECT_EQ(nav->pb_1->picture(), nav::scroll_up_picture());
    EXPECT_EQ(nav->pb_2->picture(), nav::scroll_down_picture());
    const QRegion mask = nav->pb_1->widget()->mask();
    EXPECT_TRUE(QRect(5, 5, 15, 15).contains(mask.boundingRect()));
    EXPECT_TRUE(mask.contains(QPoint(12, 12)));
    EXPECT_FALSE(mask.contains(QPoint(6, 6)));  // the circle's corner is cut away

    // The press scrolls once the press has been handled; the release does not scroll again.
    nav->wf_setsize(517, 1400);
    show_group(nav, kMaking);
    auto* button = static_cast<QPushButton*>(nav->pb_2->widget());
    button->setDown(true);
    emit button->pressed();
    EXPECT_EQ(nav->lv_1->vertical_scroll().position, 0);
    QCoreApplication::processEvents();
    const int after_press = nav->lv_1->vertical_scroll().position;
    EXPECT_GT(after_press, 0);
    button->setDown(false);
    emit button->clicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(nav->lv_1->vertical_scroll().position, after_press);
}

TEST_F(NavTest, ListFunctions) {
    w_outlook* nav = open_bar();
    ASSERT_NE(nav, nullptr);
    nav->wf_setpos(100, 200);
    EXPECT_EQ(nav->x(), 100);
    EXPECT_EQ(nav->y(), 200);
    show_group(nav, kMaking);
    EXPECT_EQ(nav->wf_getitemindex(), -1);
    EXPECT_EQ(nav->wf_getitem().label, QString());
    nav->wf_edititem();  // nothing selected: nothing happens

    EXPECT_EQ(nav->wf_finditem(QStringLiteral("班级")), 3);  // the first label that begins so
    EXPECT_EQ(nav->wf_finditem(QStringLiteral("班级课程功能室设置")), 10);
    EXPECT_EQ(nav->wf_finditem(QStringLiteral("级")), -1);
    nav->lv_1->select_item(12);
    EXPECT_EQ(nav->wf_getitemindex(), 12);
    EXPECT_EQ(nav->wf_getitem().label, QStringLiteral("制作课程表"));
    EXPECT_EQ(nav->wf_getitem().picture, 12);
    nav->wf_deleteitem(99);
    EXPECT_EQ(nav->lv_1->total_items(), 12);
    nav->wf_deleteitem(1);
    nav->wf_additem(QStringLiteral("新项目"), 16);
    EXPECT_EQ(nav->lv_1->item_label(1), QStringLiteral("课程管理"));
    EXPECT_EQ(nav->lv_1->item_label(12), QStringLiteral("新项目"));
    EXPECT_EQ(nav->lv_1->item_picture(12), 16);
}

}  // namespace
}  // namespace orv::test
