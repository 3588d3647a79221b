// A whole exam planned by hand, as the timetable officer does it from the navigation bar's group
// "考试安排": the exam and its slots, the rooms proposed from the latest set's classes, the plan of
// every room, the teachers' availability, the invigilation run and its result, each window opened
// by a double-click on its item and closed by its own button, the state checked at every step.
// With ORVANE_SNAPSHOT_DIR set every window (and the screen around the result) is saved as a
// picture, e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/exam_road QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_exams --gtest_filter='*ExamRoad*SQLite'
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>

#include "schema/window_names.h"
#include "exam_fixture.h"
#include "exams/exam_data.h"
#include "exams/setup_windows.h"
#include "exams/w_anpai.h"
#include "navigation/w_outlook.h"
#include "output/print_panel.h"
#include "runtime/grid/datawindow.h"
#include "core/random.h"
#include "support/file_answers.h"
#include "support/snapshot.h"
#include "support/view_output.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

class ExamRoad : public WindowFixture {
protected:
    static bool pictures() { return !qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR"); }
    static void picture(Window* w, const char* stem) {
        if (pictures()) EXPECT_FALSE(save_png(*w, QString::fromLatin1(stem)).isEmpty()) << stem;
    }
    // The whole screen, to see where a window lies on it (a real display only).
    static void screen_picture(const char* stem) {
        if (pictures()) save_screen_png(QString::fromLatin1(stem));
    }

    static void settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }

    // Double-clicks item `index` of the bar's group "考试安排" and answers the window it opened.
    template <class W>
    W* open_item(long index, const char* name) {
        auto* nav = dynamic_cast<w_outlook*>(find_window(win::w_outlook));
        EXPECT_NE(nav, nullptr);
        if (!nav) return nullptr;
        const int group = nav->wf_findlanmu(QStringLiteral("考试安排"));
        EXPECT_GT(group, 0);
        if (group <= 0) return nullptr;
        nav->lanmu()[size_t(group - 1)]->trigger(QStringLiteral("clicked"));
        settle();
        nav->lv_1->trigger(QStringLiteral("doubleclicked"), index);
        auto* w = dynamic_cast<W*>(find_window(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void expect_closed_by(Window* w, const char* button) {
        const QString name = w->name();
        click(*w, QString::fromLatin1(button));
        QCoreApplication::processEvents();
        EXPECT_EQ(find_window(name), nullptr) << name.toStdString();
    }

    static QStringList column(const DataWindow& dw, const char* col) {
        QStringList out;
        for (int r = 1; r <= dw.rowcount(); ++r) out << (dw.isnull(r, col) ? QStringLiteral("<null>") : dw.getitemstring(r, col));
        return out;
    }
    static QStringList visible_slots(const DataWindow& dw) {
        QStringList out;
        for (int s = 1; s <= kMaxExamSlots; ++s)
            if (dw.visible(slot_column(s))) out << slot_column(s);
        return out;
    }
};

TEST_P(ExamRoad, AWholeExamPlannedByHandFromTheNavigationBar) {
    // The latest timetable set: three classes and six teachers with their subjects.
    SetSeed set(QStringLiteral("高一上学期"));
    set.subjects({"语文", "数学", "英语"}).klass("一班", "高一").klass("二班", "高一").klass("三班", "高一");
    ASSERT_TRUE(set.only({SeedPart::SetRow, SeedPart::Subjects, SeedPart::Classes}).write());
    const QStringList teachers{"周敏", "李华", "王强", "赵丽", "孙杰", "钱芳"};
    const QList<QStringList> subjects{{"语文"}, {"数学"}, {"英语"}, {"语文", "数学"}, {"数学"}, {"英语", "语文"}};
    for (int i = 0; i < teachers.size(); ++i) ASSERT_TRUE(seed_teacher("高一上学期", teachers[i], i + 1, subjects[i]));

    ASSERT_NE(open_window(win::w_main), nullptr);
    settle();

    // 1. "考试数据设置": a new exam of three slots.
    auto* exams = open_item<w_kaoshi_data>(1, "w_kaoshi_data");
    ASSERT_NE(exams, nullptr);
    EXPECT_EQ(exams->dw_1->rowcount(), 0);
    click(*exams, "cb_2");  // "增加"
    ASSERT_TRUE(choose_cell(*exams->dw_1, 1, "kaoshi_name", "期中考试"));
    ASSERT_TRUE(choose_cell(*exams->dw_1, 1, "kaoshi_count", "3"));
    click(*exams, "cb_3");  // "保存"
    EXPECT_EQ(table_texts("SELECT kaoshi_name, kaoshi_count FROM kaoshi_data"), (std::vector<QStringList>{{"期中考试", "3"}}));
    picture(exams, "exam_road_1_exams");
    expect_closed_by(exams, "cb_4");

    // 2. "考室管理": one room per class is proposed; the user adds a fourth and stores them.
    auto* rooms = open_item<w_kaoshi_name>(2, "w_kaoshi_name");
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(column(*rooms->dw_1, "kaoshi_name"), (QStringList{"一班教室", "二班教室", "三班教室"}));
    EXPECT_TRUE(rooms->dw_1->visible("hanghao"));
    click(*rooms, "cb_2");  // "  增加　"
    ASSERT_TRUE(choose_cell(*rooms->dw_1, 4, "kaoshi_name", "阶梯教室"));
    ASSERT_TRUE(choose_cell(*rooms->dw_1, 4, "max_student", "120"));
    click(*rooms, "cb_5");  // "保存"
    EXPECT_EQ(table_texts("SELECT kaoshi_name, max_student, hanghao FROM kaoshi_name ORDER BY hanghao"),
              (std::vector<QStringList>{{"一班教室", "30", "1"}, {"二班教室", "30", "2"}, {"三班教室", "30", "3"}, {"阶梯教室", "120", "4"}}));
    picture(rooms, "exam_road_2_rooms");
    expect_closed_by(rooms, "cb_6");

    // 3. "考室数据设置": the subject of each slot (a subject chosen in the first room goes to every
    // room; one chosen below goes to the rooms below the first), two invigilators for the hall.
    auto* plan = open_item<w_kaoshi_anpai>(3, "w_kaoshi_anpai");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(column(*plan->dw_1, "kaoshi_name"), (QStringList{"一班教室", "二班教室", "三班教室", "阶梯教室"}));
    EXPECT_EQ(visible_slots(*plan->dw_1), (QStringList{"anpai_1", "anpai_2", "anpai_3"}));
    EXPECT_TRUE(plan->dw_1->visible("hanghao"));
    ASSERT_TRUE(choose_cell(*plan->dw_1, 1, "anpai_1", "语文"));
    ASSERT_TRUE(choose_cell(*plan->dw_1, 1, "anpai_2", "数学"));
    ASSERT_TRUE(choose_cell(*plan->dw_1, 1, "anpai_3", "英语"));
    ASSERT_TRUE(choose_cell(*plan->dw_1, 2, "anpai_3", "不安排"));
    ASSERT_TRUE(choose_cell(*plan->dw_1, 4, "th_count", "2"));
    EXPECT_EQ(column(*plan->dw_1, "anpai_1"), (QStringList{"语文", "语文", "语文", "语文"}));
    EXPECT_EQ(column(*plan->dw_1, "anpai_3"), (QStringList{"英语", "不安排", "不安排", "不安排"}));
    click(*plan, "cb_2");  // "保存"
    EXPECT_EQ(table_texts("SELECT kaoshi_name, th_count, anpai_1, anpai_2, anpai_3 FROM kaoshi_anpai ORDER BY hanghao"),
              (std::vector<QStringList>{{"一班教室", "1", "语文", "数学", "英语"},
                                        {"二班教室", "1", "语文", "数学", "不安排"},
                                        {"三班教室", "1", "语文", "数学", "不安排"},
                                        {"阶梯教室", "2", "语文", "数学", "不安排"}}));
    picture(plan, "exam_road_3_plan");
    expect_closed_by(plan, "cb_3");

    // 4. "监考教师数据设置": 孙杰 takes no part, 王强 not in the second slot.
    auto* avail = open_item<w_jiankao_anpai>(4, "w_jiankao_anpai");
    ASSERT_NE(avail, nullptr);
    EXPECT_EQ(column(*avail->dw_1, "th_name"), teachers);
    EXPECT_EQ(visible_slots(*avail->dw_1), (QStringList{"anpai_1", "anpai_2", "anpai_3"}));
    EXPECT_FALSE(avail->dw_1->visible("hanghao"));
    ASSERT_TRUE(choose_cell(*avail->dw_1, 5, "anpai_class", "禁止"));
    ASSERT_TRUE(choose_cell(*avail->dw_1, 3, "anpai_2", "禁止"));
    click(*avail, "cb_1");  // "保存"
    EXPECT_EQ(table_texts("SELECT th_name, anpai_class, anpai_1, anpai_2, anpai_3 FROM th_anpai WHERE anpai_1 = '禁止' OR "
                          "anpai_2 = '禁止' ORDER BY hanghao"),
              (std::vector<QStringList>{{"王强", "平均安排", "允许", "禁止", "允许"}, {"孙杰", "禁止", "禁止", "禁止", "禁止"}}));
    picture(avail, "exam_road_4_availability");
    expect_closed_by(avail, "cb_3");

    // 5. "监考安排生成": the run fills the three slots under the rules.
    auto* result = open_item<w_anpai>(5, "w_anpai");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(column(*result->dw_1, "kaoshi_name"), (QStringList{"一班教室", "二班教室", "三班教室", "阶梯教室"}));
    EXPECT_EQ(visible_slots(*result->dw_1), (QStringList{"anpai_1", "anpai_2", "anpai_3"}));
    EXPECT_TRUE(result->dw_1->visible("hanghao"));  // the row order shows here
    seed_random(7);
    click(*result, "cb_1");  // " 开始安排"
    const QStringList needed{"1", "1", "1", "2"};
    for (int s = 1; s <= 3; ++s) {
        QStringList all;
        for (int row = 1; row <= 4; ++row) {
            const QString cell = result->dw_1->getitemstring(row, slot_column(s));
            if (s == 3 && row > 1) {
                EXPECT_EQ(cell, "不安排") << row;
                continue;
            }
            const QStringList names = cell.split('\n', Qt::SkipEmptyParts);
            EXPECT_LE(names.size(), needed[row - 1].toInt()) << row << "/" << s;
            all += names;
        }
        EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size()) << "nobody twice in slot " << s;
        EXPECT_FALSE(all.contains("孙杰")) << s;
        if (s == 2) EXPECT_FALSE(all.contains("王强"));
        for (const QString& n : all) EXPECT_TRUE(teachers.contains(n)) << n.toStdString();
    }
    // Five teachers are free in slot 1 for its five places: the hall, served last, gets both of
    // its invigilators, one name a line, and its row is tall enough to show both.
    EXPECT_EQ(result->dw_1->getitemstring(4, "anpai_1").split('\n').size(), 2);
    EXPECT_GT(result->dw_1->rowheight(4), result->dw_1->rowheight());
    EXPECT_EQ(result->dw_1->rowheight(2), result->dw_1->rowheight());
    picture(result, "exam_road_5_result");
    screen_picture("exam_road_5_screen");
    // The print preview in the grid's place shows the same cells.
    result->panel->cbx_2->set_checked(true);
    result->panel->cbx_2->trigger(QStringLiteral("clicked"));
    picture(result, "exam_road_6_preview");
    result->panel->cbx_2->set_checked(false);
    result->panel->cbx_2->trigger(QStringLiteral("clicked"));
    // The printed plan, for looking at with pdftoppm, and the saved text, for reading back.
    if (pictures()) {
        EXPECT_TRUE(prints_to_pdf(*result, "cb_28", qEnvironmentVariable("ORVANE_SNAPSHOT_DIR") + "/exam_road_6_print.pdf"));
        FileAnswers files;
        EXPECT_EQ(export_lines(*result, "cb_27", files, qEnvironmentVariable("ORVANE_SNAPSHOT_DIR") + "/exam_road_6_plan.txt")
                      .size(),
                  6);
    }

    const QStringList drawn = column(*result->dw_1, "anpai_1");
    click(*result, "cb_26");  // " 保存"
    EXPECT_EQ(table_rows("SELECT COUNT(*) FROM anpai_jieguo")[0][0].toInt(), 4);
    expect_closed_by(result, "cb_29");

    // 6. Opened again, the stored plan shows as it was drawn.
    result = open_item<w_anpai>(5, "w_anpai");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(column(*result->dw_1, "anpai_1"), drawn);
    EXPECT_GT(result->dw_1->rowheight(4), result->dw_1->rowheight());
    EXPECT_EQ(result->dw_1->modifiedcount() + result->dw_1->deletedcount(), 0);
    picture(result, "exam_road_7_reopened");
}

ORVANE_DB_BACKENDS(ExamRoad);

}  // namespace
}  // namespace orv::test
