// The library's six picture buttons, placed on a plain window and driven by real pointer events
// through the window (so that the pointer capture routes them): their stored captions, sizes and
// layout, one "clicked" of the object per click on the picture or the button, nothing from a
// disabled button, and the capture handed to the button over the picture and given up outside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

#include "library/picture_buttons.h"
#include "runtime/ui/window.h"
#include "support/snapshot.h"

namespace orv::test {
namespace {

class Harness : public Window {};

const QString kHarness = QStringLiteral("w_picbutton_harness");

// A factory of each member, for the tables below.
using Make = std::function<uo_picbutton*(Window&, const QString&, const PicButtonPlacement&)>;
template <class T>
Make maker() {
    return [](Window& w, const QString& name, const PicButtonPlacement& placement) { return w.add<T>(name, placement); };
}

class PictureButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_window(kHarness, [] { return std::make_unique<Harness>(); });
        w = open_window(kHarness);
        ASSERT_NE(w, nullptr);
        w->resize(3000, 1200);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget()));
    }
    void TearDown() override { releasecapture(); }

    uo_picbutton* place(const Make& make, const PicButtonPlacement& placement = {}) {
        uo_picbutton* b = make(*w, QStringLiteral("uo_1"), placement);
        b->move(200, 200);
        b->on(QStringLiteral("clicked"), [this] { ++clicks; });
        return b;
    }

    // The pointer as the user moves it: a window-system event at a pixel of a control, routed by
    // the window to the control under the pointer or to the capture holder.
    QPoint in_window(const Control& c, QPoint at) const { return c.widget()->mapTo(w->widget()->window(), at); }
    QWindow* handle() const { return w->widget()->window()->windowHandle(); }
    void move_to(const Control& c, QPoint at) { QTest::mouseMove(handle(), in_window(c, at)); }
    void click_at(const Control& c, QPoint at) { QTest::mouseClick(handle(), Qt::LeftButton, {}, in_window(c, at)); }
    static QPoint middle(const Control& c) { return c.widget()->rect().center(); }

    Window* w = nullptr;
    int clicks = 0;
};

TEST_F(PictureButtonsTest, EachMemberHasItsCaptionSizeAndLayout) {
    struct Row {
        const char* member;
        Make make;
        const char* caption;
        int width, height;
        int picture_width, picture_height;
        int picture_x, picture_y;  // after the object was made
        bool picture_enabled;
    };
    const Row rows[] = {
        {"add", maker<uo_picbutton_add>(), "    增加", 311, 136, 133, 96, 19, 19, true},
        {"back", maker<uo_picbutton_back>(), "    关闭", 302, 132, 133, 92, 18, 18, false},
        {"backup", maker<uo_picbutton_backup>(), "    备份", 311, 136, 142, 112, 19, 19, true},
        {"cencer", maker<uo_picbutton_cencer>(), "    取消", 315, 136, 114, 104, 19, 19, true},
        {"del", maker<uo_picbutton_del>(), "    删除", 306, 132, 137, 104, 19, 18, true},
        {"next", maker<uo_picbutton_next>(), "    下步", 315, 140, 137, 112, 19, 20, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        uo_picbutton* b = place(r.make);
        EXPECT_EQ(b->cb_1->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(b->width(), r.width);
        EXPECT_EQ(b->height(), r.height);
        EXPECT_TRUE(b->border());
        EXPECT_TRUE(b->enabled());
        // The button covers the object; the picture keeps its size at width/16, height/7.
        EXPECT_EQ(std::vector<int>({b->cb_1->x(), b->cb_1->y(), b->cb_1->width(), b->cb_1->height()}),
                  std::vector<int>({0, 0, r.width, r.height}));
        EXPECT_EQ(std::vector<int>({b->p_1->x(), b->p_1->y(), b->p_1->width(), b->p_1->height()}),
                  std::vector<int>({r.picture_x, r.picture_y, r.picture_width, r.picture_height}));
        EXPECT_EQ(b->p_1->enabled(), r.picture_enabled);
        EXPECT_TRUE(b->cb_1->enabled());
        EXPECT_FALSE(b->capturemouse);
        // The picture first, then the button; the picture lies in front and shows a drawing.
        ASSERT_EQ(b->controls().size(), 2u);
        EXPECT_EQ(b->controls()[0], b->p_1);
        EXPECT_EQ(b->controls()[1], b->cb_1);
        EXPECT_EQ(b->widget()->childAt(b->p_1->widget()->geometry().center()), b->p_1->widget());
        EXPECT_FALSE(QPixmap(b->p_1->picture()).isNull()) << b->p_1->picture().toStdString();
        EXPECT_EQ(b->cb_1->widget()->font().family(), QStringLiteral("宋体"));
        EXPECT_EQ(b->cb_1->widget()->font().pointSize(), 10);
        w->destroy_control(b);
    }
}

TEST_F(PictureButtonsTest, TheObjectLaysOutItsChildrenFromTheSizeItIsMadeWith) {
    uo_picbutton* narrow = place(maker<uo_picbutton_add>(), {.width = 15, .height = 136});
    EXPECT_EQ(narrow->p_1->x(), 0);
    EXPECT_EQ(narrow->cb_1->width(), 15);
    w->destroy_control(narrow);
    uo_picbutton* wide = place(maker<uo_picbutton_add>(), {.width = 315, .height = 140});
    EXPECT_EQ(wide->p_1->x(), 19);
    EXPECT_EQ(wide->p_1->y(), 20);
    EXPECT_EQ(wide->cb_1->height(), 140);
    // Moving the object later leaves its children where they are on it.
    wide->move(900, 300);
    EXPECT_EQ(wide->cb_1->x(), 0);
    EXPECT_EQ(wide->p_1->x(), 19);
}

TEST_F(PictureButtonsTest, AClickOnThePictureOrTheButtonPostsOneClicked) {
    for (const Make& make : {maker<uo_picbutton_add>(), maker<uo_picbutton_backup>(), maker<uo_picbutton_next>()}) {
        uo_picbutton* b = place(make);
        SCOPED_TRACE(b->cb_1->text().toStdString());
        clicks = 0;
        click_at(*b->p_1, middle(*b->p_1));
        QApplication::processEvents();
        EXPECT_EQ(clicks, 1);
        // The right part of the button, beside the picture.
        click_at(*b->cb_1, QPoint(b->cb_1->widget()->width() - 6, b->cb_1->widget()->height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(clicks, 2);
        // Clicked is posted: it runs once the click's own handling is over.
        b->p_1->trigger(QStringLiteral("clicked"));
        EXPECT_EQ(clicks, 2);
        QApplication::processEvents();
        EXPECT_EQ(clicks, 3);
        releasecapture();
        w->destroy_control(b);
    }
}

TEST_F(PictureButtonsTest, ADisabledButtonPostsNothingAndStaysDisabled) {
    uo_picbutton* b = place(maker<uo_picbutton_del>(), {.enabled = false});
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(b->cb_1->enabled());
    EXPECT_FALSE(b->p_1->enabled());
    move_to(*b->p_1, middle(*b->p_1));
    click_at(*b->p_1, middle(*b->p_1));
    click_at(*b->cb_1, QPoint(b->cb_1->widget()->width() - 6, 8));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->capturemouse);
    EXPECT_FALSE(b->cb_1->has_capture());

    // Enabling the object later leaves both children disabled.
    b->set_enabled(true);
    EXPECT_FALSE(b->cb_1->widget()->isEnabled());
    EXPECT_FALSE(b->p_1->widget()->isEnabled());
    click_at(*b->cb_1, QPoint(b->cb_1->widget()->width() - 6, 8));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
}

TEST_F(PictureButtonsTest, ThePictureHandsTheCaptureToTheButtonUntilThePointerLeavesIt) {
    uo_picbutton* b = place(maker<uo_picbutton_add>());
    QPoint beside(b->cb_1->widget()->width() - 6, b->cb_1->widget()->height() / 2);

    // Over the button without having been over the picture: nothing.
    move_to(*b->cb_1, beside);
    EXPECT_FALSE(b->capturemouse);
    EXPECT_FALSE(b->cb_1->has_capture());

    move_to(*b->p_1, middle(*b->p_1));
    EXPECT_TRUE(b->capturemouse);
    EXPECT_TRUE(b->cb_1->has_capture());
    // Still over the picture: the moves now reach the button, inside the picture, and it keeps it.
    move_to(*b->p_1, middle(*b->p_1) + QPoint(2, 1));
    EXPECT_TRUE(b->capturemouse);
    EXPECT_TRUE(b->cb_1->has_capture());

    move_to(*b->cb_1, beside);
    EXPECT_FALSE(b->capturemouse);
    EXPECT_FALSE(b->cb_1->has_capture());

    // While held, the button also gets the moves made far outside itself, and the first one ends it.
    move_to(*b->p_1, middle(*b->p_1));
    ASSERT_TRUE(b->cb_1->has_capture());
    move_to(*b->cb_1, QPoint(-40, 200));
    EXPECT_FALSE(b->capturemouse);
    EXPECT_FALSE(b->cb_1->has_capture());
}

TEST_F(PictureButtonsTest, ThePictureRectangleDecidesWithItsEdgesInside) {
    uo_picbutton* b = place(maker<uo_picbutton_add>());
    const int x = b->p_1->x(), y = b->p_1->y(), r = x + b->p_1->width(), bottom = y + b->p_1->height();
    struct Move {
        const char* where;
        int xpos, ypos;
        bool keeps;
    };
    const Move moves[] = {
        {"left edge", x, y + 10, true},
        {"right edge", r, y + 10, true},
        {"top edge", x + 10, y, true},
        {"bottom edge", x + 10, bottom, true},
        {"left of it", x - 1, y + 10, false},
        {"right of it", r + 1, y + 10, false},
        {"above it", x + 10, y - 1, false},
        {"below it", x + 10, bottom + 1, false},
        {"far off, negative", -300, -50, false},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.where);
        b->p_1->trigger_mouse(QStringLiteral("mousemove"), 0, 5, 5);
        ASSERT_TRUE(b->capturemouse);
        b->cb_1->trigger_mouse(QStringLiteral("mousemove"), 0, m.xpos, m.ypos);
        EXPECT_EQ(b->capturemouse, m.keeps);
        EXPECT_EQ(b->cb_1->has_capture(), m.keeps);
    }
}

TEST_F(PictureButtonsTest, TheButtonGivesUpNoCaptureItWasNotHanded) {
    uo_picbutton* b = place(maker<uo_picbutton_add>());
    Control* other = w->add<Picture>(QStringLiteral("p_other"));
    ASSERT_TRUE(setcapture(*other));
    b->cb_1->trigger_mouse(QStringLiteral("mousemove"), 0, 2000, 2000);
    EXPECT_TRUE(other->has_capture());
    EXPECT_FALSE(b->capturemouse);
}

TEST_F(PictureButtonsTest, TheClosePictureIsDisabledAndDoesNothing) {
    uo_picbutton* b = place(maker<uo_picbutton_back>());
    move_to(*b->p_1, middle(*b->p_1));
    EXPECT_FALSE(b->capturemouse);
    EXPECT_FALSE(b->cb_1->has_capture());
    click_at(*b->p_1, middle(*b->p_1));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    click_at(*b->cb_1, QPoint(b->cb_1->widget()->width() - 6, 8));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PictureButtonsTest, TheBackupPicturePostsMousedownInsteadOfHandingTheCaptureOver) {
    uo_picbutton* b = place(maker<uo_picbutton_backup>());
    int downs = 0;
    b->on_mouse(QStringLiteral("mousedown"), [&downs](unsigned long flags, int x, int y) {
        ++downs;
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    });
    move_to(*b->p_1, middle(*b->p_1));
    EXPECT_FALSE(b->capturemouse);
    EXPECT_FALSE(b->cb_1->has_capture());
    // So the button's moves never end a capture either.
    move_to(*b->cb_1, QPoint(b->cb_1->widget()->width() - 6, 8));
    EXPECT_FALSE(b->capturemouse);

    QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(*b->p_1, middle(*b->p_1)));
    QApplication::processEvents();
    EXPECT_EQ(downs, 1);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(*b->p_1, middle(*b->p_1)));
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(PictureButtonsTest, AButtonThatIsGoneLeavesNoClickAndNoCapture) {
    uo_picbutton* b = place(maker<uo_picbutton_next>());
    move_to(*b->p_1, middle(*b->p_1));
    ASSERT_TRUE(b->cb_1->has_capture());
    b->cb_1->trigger(QStringLiteral("clicked"));
    w->destroy_control(b);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// All six on one window (the fifth stored disabled), for looking at under a real X display: run with
// ORVANE_SNAPSHOT_DIR set (skipped otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_library_picbuttons --gtest_filter='*Pictures*'
TEST_F(PictureButtonsTest, Pictures) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    w->set_title(QStringLiteral("图片按钮"));
    const Make makes[] = {maker<uo_picbutton_add>(),    maker<uo_picbutton_back>(), maker<uo_picbutton_backup>(),
                          maker<uo_picbutton_cencer>(), maker<uo_picbutton_del>(),  maker<uo_picbutton_next>()};
    int i = 0;
    for (const Make& make : makes) {
        uo_picbutton* b = make(*w, QStringLiteral("uo_%1").arg(i + 1), {.enabled = i != 4});
        b->move(100 + (i % 3) * 450, 100 + (i / 3) * 300);
        ++i;
    }
    EXPECT_FALSE(save_png(*w, QStringLiteral("picture_buttons")).isEmpty());
}

}  // namespace
}  // namespace orv::test
