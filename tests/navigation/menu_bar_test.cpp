// The frame's menu bar: its tree, the icon and colour commands on the navigation bar, the manual,
// the about box and the list of open windows.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "program/w_main.h"
#include "nav_fixture.h"
#include "navigation/m_popmenu.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/units.h"

namespace orv::test {
namespace {

TEST(MenuBar, TreeOfEntriesAndItems) {
    auto menu = make_m_popmenu();
    EXPECT_EQ(children(*menu), (QStringList{QStringLiteral("m_rightclicked 图标管理    "),
                                            QStringLiteral("m_rightclickedontitle 颜色管理     "), QStringLiteral("m_帮助 帮助  "),
                                            QStringLiteral("m_窗口管理 窗口管理"), QStringLiteral("m_0 "), QStringLiteral("m_12 ")}));
    EXPECT_EQ(children(*menu->item(QStringLiteral("m_rightclicked"))),
              (QStringList{"m_2 -", "m_3 大图标", "m_1 -", "m_4 小图标", "m_-3 -"}));
    EXPECT_EQ(children(*menu->item(QStringLiteral("m_rightclickedontitle"))),
              (QStringList{"m_-5 -", "m_13 改变前景颜色", "m_5 -", "m_14 改变背景颜色", "m_-6 -"}));
    EXPECT_EQ(children(*menu->item(QStringLiteral("m_帮助"))), (QStringList{"m_帮助文档 帮助文档", "m_关于Orvane 关于Orvane"}));
    EXPECT_EQ(children(*menu->item(QStringLiteral("m_窗口管理"))),
              (QStringList{"m_11 -", "m_6 重叠显示", "m_7 -", "m_8 非重叠显示", "m_9 -", "m_10 全视窗"}));
    // Every entry shows and can be chosen; the caption-less ones and the separators do nothing.
    for (const char* name : {"m_0", "m_12", "m_2", "m_11"}) {
        MenuItem* item = menu->item(QString::fromUtf8(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->enabled() && item->visible()) << name;
        EXPECT_FALSE(item->trigger()) << name;
    }
}

class MenuBarTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
        ASSERT_NE(frame, nullptr);
        settle();
        nav = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
        ASSERT_NE(nav, nullptr);
    }
    bool choose(const char* name) { return frame->menu()->item(QString::fromUtf8(name))->trigger(); }

    w_main* frame = nullptr;
    w_outlook* nav = nullptr;
};

TEST_F(MenuBarTest, IconCommandsSwitchTheViewAndRecheckTheArrows) {
    nav->wf_setsize(517, 1400);
    show_group(nav, QStringLiteral("课程表制作"));
    ASSERT_TRUE(nav->pb_2->visible());  // twelve large icons do not fit

    ASSERT_TRUE(choose("m_4"));
    EXPECT_EQ(nav->lv_1->view(), ListViewMode::SmallIcon);
    EXPECT_TRUE(nav->lv_1->redraw());
    EXPECT_EQ(nav->lv_1->shown_picture(12), nav::small_picture(12));
    EXPECT_EQ(nav->pb_2->visible(), nav->lv_1->vertical_scroll().can_scroll_down());

    // Large icons again, twice: the same view, the arrows rechecked each time.
    for (int i = 0; i < 2; ++i) {
        nav->pb_1->set_visible(true);
        ASSERT_TRUE(choose("m_3"));
        EXPECT_EQ(nav->lv_1->view(), ListViewMode::LargeIcon);
        EXPECT_EQ(nav->lv_1->shown_picture(12), nav::large_picture(12));
        EXPECT_FALSE(nav->pb_1->visible());
        EXPECT_TRUE(nav->pb_2->visible());
    }
}

TEST_F(MenuBarTest, ColourCommandsGoThroughTheColourDialog) {
    const long navy = rgb(0, 0, 128), white = rgb(255, 255, 255);
    ASSERT_EQ(nav->lv_1->text_color(), navy);
    ASSERT_EQ(nav->lv_1->background_color(), white);
    const std::vector<long> custom{rgb(255, 200, 0), rgb(160, 84, 127)};
    struct Case {
        const char* item;
        std::optional<long> answer;
        long text, back;
    };
    const Case cases[] = {
        {"m_13", std::nullopt, navy, white},                        // cancelled: nothing changes
        {"m_13", rgb(0, 128, 0), rgb(0, 128, 0), white},
        {"m_14", rgb(255, 255, 192), rgb(0, 128, 0), rgb(255, 255, 192)},
        {"m_14", std::nullopt, rgb(0, 128, 0), rgb(255, 255, 192)},
        {"m_14", rgb(0, 128, 0), rgb(0, 128, 0), rgb(0, 128, 0)},  // text and background may agree
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.answer.value_or(-1));
        Script script;
        script.expect_color(c.answer);
        ASSERT_TRUE(choose(c.item));
        ASSERT_EQ(script.colors().size(), 1u);
        // Every opening starts from pure red and the same two custom colours.
        EXPECT_EQ(script.colors()[0].initial, rgb(255, 0, 0));
        EXPECT_EQ(script.colors()[0].custom, custom);
        EXPECT_EQ(nav->lv_1->text_color(), c.text);
        EXPECT_EQ(nav->lv_1->background_color(), c.back);
    }
}

TEST_F(MenuBarTest, WindowListFollowsTheOpenWindows) {
    MenuItem* windows = frame->menu()->item(QStringLiteral("m_窗口管理"));
    auto listed = [&] {
        windows->opening();
        QStringList out;
        for (size_t i = 6; i < windows->items().size(); ++i) out << windows->items()[i]->text();
        return out;
    };
    EXPECT_EQ(listed(), QStringList());  // neither the frame nor the bar is listed
    EXPECT_EQ(windows->items().size(), 6u);

    Window* query = open_window(QStringLiteral("w_class_query"));
    Window* exam = open_window(QStringLiteral("w_kaoshi_data"));
    ASSERT_TRUE(query && exam);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("窗口 w_class_query"), QStringLiteral("窗口 w_kaoshi_data")}));
    EXPECT_EQ(listed().size(), 2);  // listed once however often the pull-down opens

    // Choosing an entry brings that window forward; it stays the one window of its name.
    ASSERT_TRUE(windows->items()[6]->trigger());
    EXPECT_EQ(find_window(QStringLiteral("w_class_query")), query);
    EXPECT_EQ(StandIn::opened, 2);

    query->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("窗口 w_kaoshi_data")});
}

// A window the user cannot resize, wider than half the frame, as most data-entry windows are.
class FixedStandIn : public StandIn {
protected:
    void on_create() override {
        StandIn::on_create();
        set_style({.resizable = false});
        resize(3600, 2000);
    }
};

TEST_F(MenuBarTest, WindowCommandsArrangeTheOpenWindows) {
    for (const char* name : {"w_anpai", "w_class"})
        register_window(QString::fromLatin1(name), [] { return std::make_unique<FixedStandIn>(); });
    std::vector<QWidget*> shown;
    for (const char* name : {"w_class_query", "w_kaoshi_data", "w_anpai", "w_diaoke", "w_class"})
        shown.push_back(open_window(QString::fromLatin1(name))->widget());
    // The frame's work area right of the navigation bar, below the frame's menu bar.
    const QPoint corner = frame->surface()->mapToGlobal(QPoint(0, 0));
    const QRect screen(QPoint(nav->widget()->mapToGlobal(QPoint(nav->widget()->width(), 0)).x(), corner.y()),
                       QPoint(corner.x() + frame->surface()->width() - 1, corner.y() + frame->surface()->height() - 1));
    ASSERT_GT(screen.width(), 200);

    ASSERT_TRUE(choose("m_6"));  // overlapping, one step apart, in the work area
    const auto fixed = [](size_t i) { return i == 2 || i == 4; };
    for (size_t i = 1; i < shown.size(); ++i) {
        const QRect a = shown[i - 1]->frameGeometry(), b = shown[i]->frameGeometry();
        EXPECT_GT(b.x(), a.x());
        EXPECT_GT(b.y(), a.y());
        EXPECT_TRUE(a.intersects(b));
        EXPECT_TRUE(screen.contains(b)) << i;
        // The resizable ones all of one size; a fixed one keeps its size where that fits.
        if (!fixed(i) && !fixed(i - 1)) EXPECT_EQ(b.size(), a.size());
        if (fixed(i)) EXPECT_LE(b.width(), 800) << i;
    }

    ASSERT_TRUE(choose("m_8"));  // side by side in the work area, none over another, fixed ones too
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(screen.contains(shown[i]->frameGeometry())) << i;
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(shown[i]->frameGeometry().intersects(shown[j]->frameGeometry())) << i << "," << j;
    }

    ASSERT_TRUE(choose("m_10"));  // each fills the work area, fixed ones too
    for (QWidget* w : shown) EXPECT_EQ(w->frameGeometry(), screen);
    ASSERT_TRUE(choose("m_8"));  // arranging again brings them back from full size
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_FALSE(shown[0]->frameGeometry().intersects(shown[i]->frameGeometry())) << i;
}

// Two windows of fixed size, each wider than half the work area: side by side, neither over the
// other nor over the frame's menu bar or the navigation bar.
TEST_F(MenuBarTest, TilingTwoWideFixedWindowsPutsThemSideBySide) {
    for (const char* name : {"w_class", "w_teacher_subject"})
        register_window(QString::fromLatin1(name), [] { return std::make_unique<FixedStandIn>(); });
    QWidget* a = open_window(QStringLiteral("w_class"))->widget();
    QWidget* b = open_window(QStringLiteral("w_teacher_subject"))->widget();
    ASSERT_TRUE(choose("m_8"));
    QCoreApplication::processEvents();
    const QRect work(frame->surface()->mapToGlobal(QPoint(0, 0)), frame->surface()->size());
    const int nav_right = nav->widget()->mapToGlobal(QPoint(nav->widget()->width(), 0)).x();
    for (QWidget* w : {a, b}) {
        EXPECT_TRUE(work.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y();
        EXPECT_GE(w->frameGeometry().left(), nav_right);
    }
    EXPECT_FALSE(a->frameGeometry().intersects(b->frameGeometry()));
    EXPECT_EQ(a->frameGeometry().top(), b->frameGeometry().top());
    EXPECT_LT(a->frameGeometry().left(), b->frameGeometry().left());
}

TEST_F(MenuBarTest, AboutOpensTheAboutBoxOnce) {
    ASSERT_TRUE(choose("m_关于Orvane"));
    Window* about = find_window(QStringLiteral("w_about"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->kind(), WindowKind::Main);
    ASSERT_TRUE(choose("m_关于Orvane"));
    EXPECT_EQ(find_window(QStringLiteral("w_about")), about);
}

TEST(Manual, OpensBesideTheProgramOrSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString manual = QDir(dir.path()).filePath(QString::fromUtf8(kManualFile));

    {  // missing: a clear message, nothing started
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("找不到使用手册：%1\n请把“Orvane使用手册.html”放回程序所在的文件夹。")
                                                    .arg(QDir::toNativeSeparators(manual)));
        EXPECT_FALSE(open_manual(dir.path()));
        EXPECT_TRUE(env().documents.isEmpty());
    }
    QFile f(manual);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.close();
    {  // present: handed to the desktop's viewer by its absolute path, again at every choice
        EXPECT_TRUE(open_manual(dir.path()));
        EXPECT_TRUE(open_manual(dir.path()));
        EXPECT_EQ(env().documents, (QStringList{manual, manual}));
        EXPECT_TRUE(env().started.empty());
    }
    {  // no viewer takes it: said so, with the reason
        env().open_failure = QStringLiteral("系统中没有能打开这种文件的程序");
        Script script;
        script.expect_box(QStringLiteral("提示"),
                          QStringLiteral("无法打开使用手册：%1\n系统中没有能打开这种文件的程序，请用浏览器打开这个文件。")
                              .arg(QDir::toNativeSeparators(manual)));
        open_manual(dir.path());
    }
}

// The build puts the manual beside the program, where "帮助文档" looks for it.
TEST_F(MenuBarTest, HelpOpensTheManualBesideTheProgram) {
    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(kManualFile));
    ASSERT_TRUE(QFile::exists(manual));
    ASSERT_TRUE(choose("m_帮助文档"));
    EXPECT_EQ(env().documents, QStringList{manual});
}

// "帮助文档" on a desktop whose opener finds no program for web pages: xdg-open gives up, and the
// message says so once it has ended.
TEST_F(MenuBarTest, HelpSaysWhyTheDesktopCouldNotShowTheManual) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    Environment desktop;
    Environment* before = set_environment(&desktop);

    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(kManualFile));
    Script script;
    script.expect_box(QStringLiteral("提示"), QStringLiteral("无法打开使用手册：%1\n系统中没有能打开这种文件的程序，请用浏览器打开这个文件。")
                                                .arg(QDir::toNativeSeparators(manual)));
    EXPECT_TRUE(choose("m_帮助文档"));
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.pending() == 0; }, 10000));

    set_environment(before);
    qputenv("PATH", path);
}

}  // namespace
}  // namespace orv::test
