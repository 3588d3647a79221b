#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <memory>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QProgressDialog>

#include "runtime/ui/environment.h"
#include "runtime/ui/prompter.h"
#include "support/scripted_prompter.h"
#include "support/script.h"
#include "support/snapshot.h"

namespace orv {
namespace {

TEST(ScriptedPrompter, AnswersFromTheScriptAndRecordsEveryBox) {
    test::Script script;
    script.expect_box(QStringLiteral("提示"), QStringLiteral("你确实想删除课程表1的所有资料吗？"), 1)
        .expect_box(QStringLiteral("提示"), QStringLiteral("保存吗？"), 2)
        .expect_box(QStringLiteral("提示"), QStringLiteral("继续吗？"), 3)
        .expect_box(QStringLiteral("警告"), QStringLiteral("发生错误,造成数据无法储存"));

    EXPECT_EQ(messagebox(QStringLiteral("提示"), QStringLiteral("你确实想删除课程表1的所有资料吗？"), Icon::Question,
                         Buttons::YesNoCancel),
              1);
    EXPECT_EQ(messagebox(QStringLiteral("提示"), QStringLiteral("保存吗？"), Icon::Question, Buttons::YesNo), 2);
    EXPECT_EQ(messagebox(QStringLiteral("提示"), QStringLiteral("继续吗？"), Icon::Question, Buttons::YesNoCancel, 2), 3);
    EXPECT_EQ(messagebox(QStringLiteral("警告"), QStringLiteral("发生错误,造成数据无法储存")), 1);

    ASSERT_EQ(script.boxes().size(), 4u);
    EXPECT_EQ(script.boxes()[0].box.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(script.boxes()[0].box.icon, Icon::Question);
    EXPECT_EQ(script.boxes()[2].box.default_button, 2);
    EXPECT_EQ(script.boxes()[2].answer, 3);
    // A box shown with a title and a text only has one OK button and its title's icon.
    EXPECT_EQ(script.boxes()[3].box.buttons, Buttons::OK);
    EXPECT_EQ(script.boxes()[3].box.icon, Icon::Exclamation);
    EXPECT_EQ(script.pending(), 0u);
}

TEST(ScriptedPrompter, ButtonCounts) {
    EXPECT_EQ(button_count(Buttons::OK), 1);
    EXPECT_EQ(button_count(Buttons::OKCancel), 2);
    EXPECT_EQ(button_count(Buttons::YesNo), 2);
    EXPECT_EQ(button_count(Buttons::YesNoCancel), 3);
}

// The failure reporting itself, seen through a failure function that collects what it is told.
struct Collected {
    std::vector<QString> failures;
    ScriptedPrompter prompter{[this](const QString& f) { failures.push_back(f); }};
    Prompter* previous = set_prompter(&prompter);
    ~Collected() { set_prompter(previous); }
};

TEST(ScriptedPrompter, BoxesOutOfOrderAreReportedAndTheWaitingOneToo) {
    Collected c;
    c.prompter.expect_box(QStringLiteral("提示"), QStringLiteral("A")).expect_box(QStringLiteral("提示"), QStringLiteral("B"));
    messagebox(QStringLiteral("提示"), QStringLiteral("B"));  // B before A: not expected here
    messagebox(QStringLiteral("提示"), QStringLiteral("A"));
    c.prompter.finish();
    ASSERT_EQ(c.failures.size(), 2u);
    EXPECT_TRUE(c.failures[0].contains(QStringLiteral("unexpected message box \"提示\": \"B\"")));
    EXPECT_TRUE(c.failures[1].contains(QStringLiteral("\"B\", but it was never shown")));
}

TEST(ScriptedPrompter, TitleMustMatchToo) {
    Collected c;
    c.prompter.expect_box(QStringLiteral("提示"), QStringLiteral("请输入自定义数据!"));
    messagebox(QStringLiteral("警告"), QStringLiteral("请输入自定义数据!"));
    EXPECT_EQ(c.failures.size(), 1u);
    EXPECT_EQ(c.prompter.pending(), 1u);
}

TEST(ScriptedPrompter, AnswerThatIsNoButtonOfTheBoxIsReported) {
    Collected c;
    c.prompter.expect_box(QStringLiteral("提示"), QStringLiteral("保存吗？"), 3);
    int answer = messagebox(QStringLiteral("提示"), QStringLiteral("保存吗？"), Icon::Question, Buttons::YesNo, 2);
    ASSERT_EQ(c.failures.size(), 1u);
    EXPECT_TRUE(c.failures[0].contains(QStringLiteral("not a button")));
    EXPECT_EQ(answer, 2);  // the default button
}

TEST(ScriptedPrompter, UnexpectedBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::Script script;
            messagebox(QStringLiteral("提示"), QStringLiteral("请双击课程表所在的行!"));
        },
        "unexpected message box \"提示\": \"请双击课程表所在的行!\"");
}

TEST(ScriptedPrompter, ExpectedBoxNeverShownFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::Script script;
            script.expect_box(QStringLiteral("提示"), QStringLiteral("请双击你想删除的课程表所在的行!"));
        },
        "\"请双击你想删除的课程表所在的行!\", but it was never shown");
}

TEST(ScriptedPrompter, BoxOutsideAnyScriptFailsTheTest) {
    // The test main keeps a script without expectations installed.
    EXPECT_NONFATAL_FAILURE(messagebox(QStringLiteral("提示"), QStringLiteral("意外")), "unexpected message box");
}

TEST(ScriptedPrompter, ScriptsNestAndRestoreTheOneBefore) {
    test::Script outer;
    outer.expect_box(QStringLiteral("提示"), QStringLiteral("外"));
    {
        test::Script inner;
        inner.expect_box(QStringLiteral("提示"), QStringLiteral("内"));
        messagebox(QStringLiteral("提示"), QStringLiteral("内"));
    }
    messagebox(QStringLiteral("提示"), QStringLiteral("外"));
    EXPECT_EQ(outer.boxes().size(), 1u);
}

// The Qt prompter: the number it answers for each button of each button set.
TEST(QtPrompter, AnswersTheNumberOfTheButtonPressed) {
    struct Case {
        Buttons buttons;
        QMessageBox::StandardButton press;
        int want;
    } cases[] = {
        {Buttons::OK, QMessageBox::Ok, 1},          {Buttons::OKCancel, QMessageBox::Ok, 1},
        {Buttons::OKCancel, QMessageBox::Cancel, 2}, {Buttons::YesNo, QMessageBox::Yes, 1},
        {Buttons::YesNo, QMessageBox::No, 2},        {Buttons::YesNoCancel, QMessageBox::Yes, 1},
        {Buttons::YesNoCancel, QMessageBox::No, 2},  {Buttons::YesNoCancel, QMessageBox::Cancel, 3},
    };
    QtPrompter qt;
    for (const auto& c : cases) {
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                if (QAbstractButton* b = box->button(c.press)) {
                    pressed = true;
                    b->click();
                }
            }
        });
        Box b;
        b.title = QStringLiteral("提示");
        b.text = QStringLiteral("问题");
        b.buttons = c.buttons;
        EXPECT_EQ(qt.messagebox(b), c.want);
        EXPECT_TRUE(pressed);
    }
}

TEST(QtPrompter, ShowsTitleTextAndDefaultButton) {
    QtPrompter qt;
    QString title, text;
    bool no_is_default = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            title = box->windowTitle();
            text = box->text();
            no_is_default = box->defaultButton() == box->button(QMessageBox::No);
            box->button(QMessageBox::Cancel)->click();
        }
    });
    Box b;
    b.title = QStringLiteral("提示");
    b.text = QStringLiteral("你确实想删除课程表1的所有资料吗？");
    b.icon = Icon::Question;
    b.buttons = Buttons::YesNoCancel;
    b.default_button = 2;
    EXPECT_EQ(qt.messagebox(b), 3);
    EXPECT_EQ(title, b.title);
    EXPECT_EQ(text, b.text);
    EXPECT_TRUE(no_is_default);
}

// A question before destroying data: Enter alone answers "否", with either button set; only a
// deliberate "是" goes on.
TEST(QtPrompter, EnterOnADestructiveQuestionAnswersNo) {
    QtPrompter qt;
    Prompter* before = set_prompter(&qt);
    for (Buttons buttons : {Buttons::YesNo, Buttons::YesNoCancel}) {
        QString default_caption;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                if (box->defaultButton()) default_caption = box->defaultButton()->text();
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(box, &enter);
            }
        });
        EXPECT_EQ(ask_before_destroying(QStringLiteral("提示"), QStringLiteral("你确实想删除课程表1的所有资料吗？"), buttons), 2);
        EXPECT_EQ(default_caption, QStringLiteral("否"));
    }
    set_prompter(before);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The Qt box: Chinese captions on every button set, the icon the title calls for, the reason under
// the text as plain text.
TEST(QtPrompter, ButtonsInChineseAndTheTitlesIcon) {
    struct Case {
        const char* title;
        Buttons buttons;
        Icon icon;  // as the caller gives it
        QStringList captions;
        QMessageBox::Icon shown;
    };
    const Case cases[] = {
        {"提示", Buttons::OK, Icon::ByTitle, {QStringLiteral("确定")}, QMessageBox::Information},
        {"警告", Buttons::OK, Icon::ByTitle, {QStringLiteral("确定")}, QMessageBox::Warning},
        {"错误", Buttons::OKCancel, Icon::ByTitle, {QStringLiteral("确定"), QStringLiteral("取消")}, QMessageBox::Critical},
        {"提示", Buttons::YesNo, Icon::ByTitle, {QStringLiteral("是"), QStringLiteral("否")}, QMessageBox::Question},
        {"提示", Buttons::YesNoCancel, Icon::ByTitle,
         {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")}, QMessageBox::Question},
        {"警告", Buttons::OK, Icon::Information, {QStringLiteral("确定")}, QMessageBox::Information},  // the caller's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " " << c.captions.join(QLatin1Char(' ')).toStdString());
        Box b;
        b.title = QString::fromUtf8(c.title);
        b.text = QStringLiteral("文本");
        b.buttons = c.buttons;
        b.icon = c.icon;
        std::unique_ptr<QMessageBox> box(make_message_box(b));
        QStringList shown;
        for (QAbstractButton* button : box->buttons()) shown << button->text();
        // Qt orders the buttons by the platform's rule; the set of captions is what counts here.
        shown.sort();
        QStringList want = c.captions;
        want.sort();
        EXPECT_EQ(shown, want);
        EXPECT_EQ(box->icon(), c.shown);
        EXPECT_EQ(button_captions(c.buttons), c.captions);
    }
}

TEST(QtPrompter, TheReasonStandsUnderTheTextAsPlainText) {
    Box b;
    b.title = QStringLiteral("警告");
    b.text = QStringLiteral("登录数据库失败!");
    b.reason = QStringLiteral("<b>not bold</b> [driver] refused");
    std::unique_ptr<QMessageBox> box(make_message_box(b));
    EXPECT_EQ(box->text(), b.text);
    EXPECT_EQ(box->informativeText(), b.reason);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    box->show();
    test::save_png(box.get(), QStringLiteral("message_box_reason"));
}

// A window manager shows a box's title in a bar beside the window's icon and its buttons, with the
// program's name after it: the box is as wide as that bar needs, however short its text, so the
// title never shows cut off.
TEST(QtPrompter, ABoxIsWideEnoughForItsTitleBar) {
    const QString program_before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvane"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const struct {
        const char* title;
        const char* text;
        Buttons buttons;
    } cases[] = {
        {"提示", "好", Buttons::OK},
        {"警告", "请选择课程表名称!", Buttons::OK},
        {"友情提示", "保存吗？", Buttons::YesNo},
        {"信息提示", "继续吗？", Buttons::YesNoCancel},
        {"提示信息", "是", Buttons::OKCancel},
        {"错误提示", "该班级的课程与可排课时不符,还有很多课程未排,请检查后再排课程表!该班级的课程与可排课时不符", Buttons::OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Box b;
        b.title = QString::fromUtf8(c.title);
        b.text = QString::fromUtf8(c.text);
        b.buttons = c.buttons;
        std::unique_ptr<QMessageBox> box(make_message_box(b));
        box->show();
        QCoreApplication::processEvents();
        // The title as the bar shows it, and the bar's icon and three buttons of at least 24 pixels.
        const int bar_text = fm.horizontalAdvance(b.title + QStringLiteral(" \u2014 Orvane"));
        EXPECT_GE(title_bar_width(b.title), bar_text + 4 * 24);
        EXPECT_GE(box->width(), title_bar_width(b.title));
    }
    QGuiApplication::setApplicationDisplayName(program_before);
}

// Pictures of the whole screen with a box of each title shown over it, for looking at the title
// bars a window manager draws: run under a real X display with ORVANE_SNAPSHOT_DIR set (skipped
// otherwise).
TEST(QtPrompter, ScreensOfBoxesOfEveryTitle) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR") || QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set or no real screen";
    const QString program_before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvane"));
    QtPrompter qt;
    const char* titles[] = {"提示", "警告", "友情提示", "信息提示", "提示信息", "错误提示"};
    for (const char* title : titles) {
        QString saved;
        QTimer::singleShot(400, [&] {
            saved = test::save_screen_png(QStringLiteral("message_box_%1").arg(QString::fromUtf8(title)));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->buttons().first()->click();
        });
        Box b;
        b.title = QString::fromUtf8(title);
        b.text = QStringLiteral("请选择课程表名称!");
        qt.messagebox(b);
        EXPECT_FALSE(saved.isEmpty()) << title;
    }
    QGuiApplication::setApplicationDisplayName(program_before);
}

// Work whose end the test decides.
class ManualJob : public Job {
public:
    QString progress_text() const override { return QStringLiteral("正在读取文件“课表.xls”……"); }
    bool finished() const override { return done; }
    void when_finished(std::function<void()> w) override { wake = std::move(w); }
    void cancel() override {
        cancelled = true;
        done = true;
    }
    void end() {
        done = true;
        if (wake) wake();
    }
    bool done = false, cancelled = false;
    std::function<void()> wake;
};

// The progress box shown over the windows, if one is.
QProgressDialog* shown_progress_box() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Work that ends within a second is waited for without a box; work that goes on shows one after a
// second, which stops it with "取消" (its text, title and button in Chinese). The hourglass shows
// throughout.
TEST(QtPrompter, WaitsForWorkAndOffersToStopItAfterASecond) {
    QtPrompter qt;
    Prompter* before = set_prompter(&qt);
    {
        ManualJob job;
        bool box_before_the_end = true;
        Pointer during = Pointer::Arrow;
        QTimer::singleShot(200, [&] {
            box_before_the_end = shown_progress_box() != nullptr;
            during = current_pointer();
            job.end();
        });
        EXPECT_TRUE(wait_for(job));
        EXPECT_FALSE(box_before_the_end);
        EXPECT_EQ(during, Pointer::HourGlass);
        EXPECT_FALSE(job.cancelled);
    }
    {
        ManualJob job;
        QString title, text, button;
        // Timers run in the order they fall due: this one after the box's.
        QTimer::singleShot(kProgressDelayMs + 200, [&] {
            QProgressDialog* box = shown_progress_box();
            if (!box) return job.end();
            title = box->windowTitle();
            text = box->labelText();
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                button = b->text();
                b->click();
            }
        });
        EXPECT_FALSE(wait_for(job));
        EXPECT_TRUE(job.cancelled);
        EXPECT_EQ(title, QStringLiteral("请稍候"));
        EXPECT_EQ(text, QStringLiteral("正在读取文件“课表.xls”……"));
        EXPECT_EQ(button, QStringLiteral("取消"));
        EXPECT_EQ(shown_progress_box(), nullptr);
    }
    EXPECT_EQ(current_pointer(), Pointer::Arrow);
    set_prompter(before);
}

// The scripted prompter waits for work to its end, or stops it where the script says the user does.
TEST(ScriptedPrompter, WaitsForWorkOrStopsItAsTheScriptSays) {
    test::Script script;
    script.expect_cancel(QStringLiteral("正在读取文件“课表.xls”……"));
    ManualJob stopped;
    EXPECT_FALSE(wait_for(stopped));
    EXPECT_TRUE(stopped.cancelled);
    ManualJob waited;
    QTimer::singleShot(0, [&] { waited.end(); });
    EXPECT_TRUE(wait_for(waited));
    EXPECT_FALSE(waited.cancelled);
    EXPECT_EQ(script.waits().size(), 2u);
}

TEST(Messagebox, AnIconLeftToTheTitleIsTheTitles) {
    test::Script script;
    script.expect_box(QStringLiteral("警告"), QStringLiteral("a")).expect_box(QStringLiteral("提示"), QStringLiteral("b"), 2);
    messagebox(QStringLiteral("警告"), QStringLiteral("a"));
    messagebox(QStringLiteral("提示"), QStringLiteral("b"), Icon::ByTitle, Buttons::YesNo);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].box.icon, Icon::Exclamation);
    EXPECT_EQ(script.boxes()[1].box.icon, Icon::Question);
}

}  // namespace
}  // namespace orv
