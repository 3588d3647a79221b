// The user manual: what it shows must be there, and its pictures are taken from the program's own
// windows. ManualText always runs; ManualPictures runs when ORVANE_MANUAL_PICTURES names a folder
// and writes every picture there (scripts/manual-pictures does so at 1024 x 768 for the manual).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>

#include "exams/exam_fixture.h"
#include "navigation/catalogue.h"
#include "navigation/m_popmenu.h"
#include "navigation/w_outlook.h"
#include "program/w_main.h"
#include "program/windows.h"
#include "core/random.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/window.h"
#include "scheduling/w_class_kechengbiao.h"
#include "app/application.h"
#include "app/current_set.h"
#include "views/class_views.h"
#include "views/teacher_views.h"
#include "views/w_diaoke.h"
#include "support/manual_pictures.h"
#include "support/seed_set.h"
#include "support/testdb.h"

namespace orv::test {
namespace {

const QString kManualDir = QStringLiteral(ORVANE_SOURCE_DIR "/doc/manual");

QString manual_text() {
    QFile f(kManualDir + QLatin1Char('/') + QString::fromUtf8(kManualFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every picture the manual shows lies in its picture folder and fits 1024 x 768; every picture
// there is shown; no section promises what the program does not do or pictures for later.
TEST(ManualText, ShowsItsOwnCurrentPicturesAndPromisesNothingForLater) {
    const QString html = manual_text();
    ASSERT_FALSE(html.isEmpty());
    QSet<QString> shown;
    const QRegularExpression img(QStringLiteral("<img[^>]*src=\"manual-pictures/([^\"]+)\""));
    for (auto it = img.globalMatch(html); it.hasNext();) shown.insert(it.next().captured(1));
    EXPECT_GE(shown.size(), 20);
    const QDir pictures(kManualDir + QStringLiteral("/manual-pictures"));
    const QStringList files = pictures.entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& name : shown) {
        ASSERT_TRUE(files.contains(name)) << name.toStdString() << " is shown but missing";
        const QSize size = QImageReader(pictures.filePath(name)).size();
        EXPECT_TRUE(size.isValid() && size.width() <= kManualPictureMax.width() && size.height() <= kManualPictureMax.height())
            << name.toStdString();
    }
    for (const QString& name : files) EXPECT_TRUE(shown.contains(name)) << name.toStdString() << " is never shown";
    for (const char* promise : {"以后的版本", "尚未提供", "暂时没有反应"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(promise))) << promise;
}

// Answers every message box with its default button and every response window as cancelled,
// keeping what was shown: the pictures need windows, not answers.
class PicturePrompter : public Prompter {
public:
    int messagebox(const Box& box) override {
        shown << box.title + QStringLiteral(": ") + box.text;
        return box.default_button;
    }
    void response(ResponseCall& call) override { call.answer(QString()); }
    void popup(MenuItem&, const QPoint&) override {}
    QStringList shown;
};

class ManualPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (manual_pictures_dir().isEmpty()) GTEST_SKIP() << "ORVANE_MANUAL_PICTURES is not set";
        before_ = set_prompter(&prompter_);
    }
    void TearDown() override {
        if (before_) set_prompter(before_);
        close_all_windows();
    }
    static void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
    void picture(Window* w, const char* stem) {
        ASSERT_NE(w, nullptr) << stem;
        settle();
        EXPECT_FALSE(save_manual_picture(w->widget(), QString::fromLatin1(stem)).isEmpty()) << stem;
    }
    // Opens a window, takes its picture and closes it again.
    void window_picture(const char* name, const char* stem = nullptr) {
        Window* w = open_window(QString::fromLatin1(name));
        picture(w, stem ? stem : name);
        if (w && find_window(QString::fromLatin1(name)) == w) w->close();
        settle();
    }

    PicturePrompter prompter_;
    Prompter* before_ = nullptr;
};

// A small school: one set of four classes, scheduled and stored, and an exam with its rooms.
void seed_school(const QString& set) {
    const QStringList subjects{QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"), QStringLiteral("物理"),
                               QStringLiteral("体育")};
    const QStringList teachers{QStringLiteral("张老师"), QStringLiteral("李老师"), QStringLiteral("王老师"),
                               QStringLiteral("赵老师"), QStringLiteral("陈老师"), QStringLiteral("刘老师")};
    SetSeed s(set, 5, 6);
    s.subjects(subjects).room(QStringLiteral("物理实验室"), 1).room(QStringLiteral("操场"), 2);
    for (const QString& t : teachers) s.teacher(t);
    const QStringList classes{QStringLiteral("初一(1)班"), QStringLiteral("初一(2)班"), QStringLiteral("初一(3)班"),
                              QStringLiteral("初一(4)班")};
    for (int c = 0; c < classes.size(); ++c) {
        s.klass(classes[c], QStringLiteral("初一"));
        s.lessons(classes[c], subjects[0], 6, teachers[c % 2]);
        s.lessons(classes[c], subjects[1], 6, teachers[2 + c % 2]);
        s.lessons(classes[c], subjects[2], 5, teachers[4]);
        s.lessons(classes[c], subjects[3], 3, teachers[5], QStringLiteral("物理实验室"));
        s.lessons(classes[c], subjects[4], 2, teachers[(c + 1) % 2], QStringLiteral("操场"));
    }
    ASSERT_TRUE(s.write());
    SetSeed older(QStringLiteral("2025春季"), 5, 7);
    older.klass(classes[0], QStringLiteral("初一"));
    ASSERT_TRUE(older.write());

    ASSERT_TRUE(seed_exam(QStringLiteral("期中考试"), 3, QDateTime(QDate(2025, 11, 3), QTime(8, 0))));
    for (int c = 0; c < classes.size(); ++c) {
        ASSERT_TRUE(seed_room(classes[c] + QStringLiteral("教室"), c + 1));
        ASSERT_TRUE(seed_plan(classes[c] + QStringLiteral("教室"), 1, c + 1, {subjects[0], subjects[1], subjects[2]}));
    }
}

TEST_F(ManualPictures, EveryWindowTheManualShows) {
    TestDatabase db;
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    register_all_windows();
    const QString set = QStringLiteral("2025秋季");
    seed_school(set);
    if (HasFatalFailure()) return;

    auto* frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    settle();
    auto* bar_window = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
    ASSERT_NE(bar_window, nullptr);
    picture(frame, "frame");

    // The bar: every group in the large-icon view, the first one in the small-icon view, and the
    // first one scrolled to its end.
    {
        std::vector<QPixmap> bars;
        for (const nav::NavGroup& g : nav::groups()) {
            const int n = bar_window->wf_findlanmu(QString::fromUtf8(g.title));
            ASSERT_GT(n, 0);
            bar_window->lanmu()[size_t(n - 1)]->trigger(QStringLiteral("clicked"));
            settle();
            bars.push_back(bar_window->widget()->grab());
        }
        bar_window->wf_smallicon();
        bar_window->lanmu()[0]->trigger(QStringLiteral("clicked"));
        settle();
        bars.push_back(bar_window->widget()->grab());
        bar_window->wf_bigicon();
        // The first group scrolled to its end.
        bar_window->lanmu()[0]->trigger(QStringLiteral("clicked"));
        settle();
        for (int i = 0; i < 2000 && bar_window->pb_2->visible(); ++i) {
            bar_window->pb_2->trigger(QStringLiteral("clicked"));
            bar_window->wf_isscroll();
        }
        settle();
        bars.push_back(bar_window->widget()->grab());
        QPixmap strip(int(bars.size()) * (bars[0].width() + 6), bars[0].height());
        strip.fill(Qt::white);
        QPainter p(&strip);
        for (size_t i = 0; i < bars.size(); ++i) p.drawPixmap(int(i) * (bars[0].width() + 6), 0, bars[i]);
        p.end();
        QLabel label;
        label.setPixmap(strip);
        label.resize(strip.size());
        EXPECT_FALSE(save_manual_picture(&label, QStringLiteral("nav_groups")).isEmpty());
    }

    ASSERT_TRUE(choose_current_set(set));
    window_picture("w_initlize");
    for (const char* name : {"w_subject_name", "w_class", "w_teacher_subject", "w_classroom", "w_subject_class", "w_classes",
                             "w_class_keshishu", "w_class_teacher", "w_class_classroom", "w_prior_step"}) {
        ASSERT_TRUE(choose_current_set(set));
        window_picture(name);
    }

    // The scheduling window after a run, stored.
    auto* w = dynamic_cast<w_class_kechengbiao*>(open_window(QStringLiteral("w_class_kechengbiao")));
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->ddlb_1->select_item(set), 0);
    w->ddlb_1->trigger(QStringLiteral("selectionchanged"));
    seed_random(20250901);
    w->cb_11->trigger(QStringLiteral("clicked"));
    settle();
    picture(w, "w_class_kechengbiao");
    w->cb_2->trigger(QStringLiteral("clicked"));
    w->close();
    settle();

    auto* change = dynamic_cast<w_diaoke*>(open_window(QStringLiteral("w_diaoke")));
    ASSERT_NE(change, nullptr);
    change->show_set(change->lv_1->find_item(set, 0, false));
    picture(change, "w_diaoke");
    change->close();

    auto* classes = dynamic_cast<w_class_query*>(open_window(QStringLiteral("w_class_query")));
    ASSERT_NE(classes, nullptr);
    picture(classes, "w_class_query");
    classes->close();
    auto* teachers = dynamic_cast<w_teacher_kechengbiao*>(open_window(QStringLiteral("w_teacher_kechengbiao")));
    ASSERT_NE(teachers, nullptr);
    teachers->show_set(teachers->lv_1->find_item(set, 0, false));
    picture(teachers, "w_teacher_kechengbiao");
    teachers->close();
    auto* who = dynamic_cast<w_kerenjiao_query*>(open_window(QStringLiteral("w_kerenjiao_query")));
    ASSERT_NE(who, nullptr);
    who->show_set(who->lv_1->find_item(set, 0, false));
    picture(who, "w_kerenjiao_query");
    who->close();
    settle();

    for (const char* name : {"w_kaoshi_data", "w_kaoshi_name", "w_kaoshi_anpai", "w_jiankao_anpai", "w_anpai", "w_delete"})
        window_picture(name);

    // "窗口管理" with two windows open: its pull-down, then the windows arranged by "非重叠显示"
    // (too wide to stand side by side at 1024 x 768, they are cascaded at their full size).
    ASSERT_NE(open_window(QStringLiteral("w_class")), nullptr);
    ASSERT_NE(open_window(QStringLiteral("w_subject_name")), nullptr);
    frame->widget()->activateWindow();
    settle();
    auto* bar = frame->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* action = frame->menu()->item(QStringLiteral("m_窗口管理"))->action();
    bar->setActiveAction(action);
    settle();
    const QPoint origin = frame->widget()->mapToGlobal(QPoint(0, 0));
    EXPECT_FALSE(save_manual_screen_part(QRect(origin, QSize(480, 220)), QStringLiteral("menu_windows")).isEmpty());
    action->menu()->hide();
    settle();
    ASSERT_TRUE(frame->menu()->item(QStringLiteral("m_8"))->trigger());
    settle();
    EXPECT_FALSE(save_manual_screen_part(QRect(QPoint(0, 0), QSize(1024, 768)), QStringLiteral("windows_tiled")).isEmpty());

    // Nothing went wrong on the way: no warning and no error was shown.
    for (const QString& box : prompter_.shown)
        EXPECT_FALSE(box.startsWith(QStringLiteral("警告")) || box.startsWith(QStringLiteral("错误"))) << box.toStdString();
}

}  // namespace
}  // namespace orv::test
