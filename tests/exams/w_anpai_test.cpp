// The invigilation window over the real database: its rows follow the rooms by name, " 开始安排"
// draws under every rule (checked on the grid, apart from the drawing code), refusals leave the grid
// as it was, " 保存" stores the plan and reopening shows it, "打印" prints to PDF and "另存为" writes
// the visible columns as text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include "exam_fixture.h"
#include "exams/exam_data.h"
#include "exams/w_anpai.h"
#include "output/print_panel.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/print/print_surface.h"
#include "core/random.h"
#include "support/file_answers.h"
#include "support/printing.h"
#include "support/script.h"
#include "support/view_output.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

// An exam of 3 slots in four rooms; teachers 甲..己 of the latest set, with subjects.
class AnpaiTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(seed_exam("期中", 3, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
        ASSERT_TRUE(seed_set_row("旧表", 1));
        ASSERT_TRUE(seed_set_row("新表", 2));
        const QStringList rooms{"一", "二", "三", "四"};
        for (int i = 0; i < rooms.size(); ++i) ASSERT_TRUE(seed_room(rooms[i], i + 1));
        ASSERT_TRUE(seed_plan("一", 2, 1, {"语文", "不安排", "数学"}));
        ASSERT_TRUE(seed_plan("二", 1, 2, {"语文", "数学", QVariant()}));
        ASSERT_TRUE(seed_plan("三", QVariant(), 3, {"语文", "数学", "数学"}));  // needs nobody
        ASSERT_TRUE(seed_plan("四", 1, 4, {"英语", "数学", "不安排"}));
        const QStringList teachers{"甲", "乙", "丙", "丁", "戊", "己"};
        const QList<QStringList> subjects{{"语文"}, {"数学", "语文"}, {"", "", "英语"}, {"数学"}, {"物理"}, {"语文"}};
        for (int i = 0; i < teachers.size(); ++i) ASSERT_TRUE(seed_teacher("新表", teachers[i], i + 1, subjects[i]));
        ASSERT_TRUE(seed_teacher("旧表", "甲", 1, {"英语"}));
        ASSERT_TRUE(seed_availability("甲", "平均安排", 1, {"禁止"}));
        ASSERT_TRUE(seed_availability("乙", "随机安排", 2, {}));
        ASSERT_TRUE(seed_availability("丙", "平均安排", 3, {"允许", "禁止", "允许"}));
        ASSERT_TRUE(seed_availability("丁", "平均安排", 4, {}));
        ASSERT_TRUE(seed_availability("戊", "禁止", 5, {}));
        ASSERT_TRUE(seed_availability("己", "平均安排", 6, {QVariant()}));  // slot 1 holds nothing: barred
    }

    w_anpai* open() { return open_as<w_anpai>("w_anpai"); }

    // Every rule, read off the grid: names only where an exam is held and no more than needed,
    // "不安排" where the plan says so, nobody twice in a slot, nobody in a barred slot.
    void expect_rules_kept(const DataWindow& dw) {
        const QMap<QString, int> needed{{"一", 2}, {"二", 1}, {"三", 0}, {"四", 1}};
        const QMap<QString, QStringList> plan{{"一", {"语文", "不安排", "数学"}},
                                              {"二", {"语文", "数学", ""}},
                                              {"三", {"语文", "数学", "数学"}},
                                              {"四", {"英语", "数学", "不安排"}}};
        const QSet<QString> barred_in_1{"甲", "戊", "己"};
        for (int s = 1; s <= 3; ++s) {
            QStringList all;
            for (int row = 1; row <= dw.rowcount(); ++row) {
                const QString room = dw.getitemstring(row, "kaoshi_name");
                const QString cell = dw.getitemstring(row, slot_column(s));
                const QString planned = plan[room][s - 1];
                if (planned == "不安排") {
                    EXPECT_EQ(cell, "不安排") << room.toStdString() << s;
                    continue;
                }
                const QStringList names = cell.split('\n', Qt::SkipEmptyParts);
                EXPECT_FALSE(cell.startsWith('\n') || cell.endsWith('\n'));
                if (planned.isEmpty() || needed[room] == 0) EXPECT_TRUE(names.isEmpty()) << room.toStdString() << s;
                EXPECT_LE(names.size(), needed[room]);
                all += names;
            }
            EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size()) << "slot " << s;
            EXPECT_FALSE(all.contains("戊"));
            if (s == 1) for (const QString& n : barred_in_1) EXPECT_FALSE(all.contains(n)) << n.toStdString();
            if (s == 2) EXPECT_FALSE(all.contains("丙"));
        }
    }
};

QStringList cells(const DataWindow& dw, int slot) {
    QStringList out;
    for (int r = 1; r <= dw.rowcount(); ++r) out << dw.getitemstring(r, slot_column(slot));
    return out;
}

TEST_P(AnpaiTest, OpensOnTheRoomsAndDrawsUnderEveryRule) {
    w_anpai* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "考试监考安排");
    ASSERT_EQ(w->dw_1->rowcount(), 4);
    EXPECT_TRUE(w->dw_1->visible("anpai_3"));
    EXPECT_FALSE(w->dw_1->visible("anpai_4"));
    EXPECT_TRUE(w->dw_1->visible("hanghao"));  // the row order shows, as the text export writes it
    EXPECT_EQ(w->dw_1->heading("hanghao"), "Hanghao");
    for (unsigned seed = 1; seed <= 15; ++seed) {
        seed_random(seed);
        click(*w, "cb_1");
        expect_rules_kept(*w->dw_1);
        // Slot 1 of room 四 examines 英语, which only 丙 teaches (third subject): it is 丙's unless
        // room 一 drew 丙 as its second invigilator before.
        if (!w->dw_1->getitemstring(1, "anpai_1").contains("丙")) EXPECT_EQ(w->dw_1->getitemstring(4, "anpai_1"), "丙");
        // Room 一 needs two for 数学 in slot 3: five teachers are free, both places are filled.
        EXPECT_EQ(w->dw_1->getitemstring(1, "anpai_3").split('\n').size(), 2);
        // Its row is a line taller than a row of one name, so both names show.
        EXPECT_GT(w->dw_1->rowheight(1), w->dw_1->rowheight());
        EXPECT_EQ(w->dw_1->rowheight(2), w->dw_1->rowheight());
    }
    EXPECT_EQ(table_rows("SELECT COUNT(*) FROM anpai_jieguo")[0][0].toInt(), 0);  // the run stores nothing
}

TEST_P(AnpaiTest, SavedPlanComesBackAndRoomsKeepTheirRowsByName) {
    w_anpai* w = open();
    ASSERT_NE(w, nullptr);
    seed_random(5);
    click(*w, "cb_1");
    const QStringList slot1 = cells(*w->dw_1, 1), slot3 = cells(*w->dw_1, 3);
    click(*w, "cb_26");
    EXPECT_EQ(table_rows("SELECT COUNT(*) FROM anpai_jieguo")[0][0].toInt(), 4);
    w->close();
    QCoreApplication::processEvents();

    w = open();
    EXPECT_EQ(cells(*w->dw_1, 1), slot1);
    EXPECT_EQ(cells(*w->dw_1, 3), slot3);
    EXPECT_GT(w->dw_1->rowheight(1), w->dw_1->rowheight());  // the stored names show whole
    EXPECT_EQ(w->dw_1->modifiedcount() + w->dw_1->deletedcount(), 0);
    w->close();
    QCoreApplication::processEvents();

    // Room 二 goes, 五 comes: the other rooms keep their stored cells.
    ASSERT_TRUE(seed_exec("DELETE FROM kaoshi_name WHERE kaoshi_name = ?", {QStringLiteral("二")}));
    ASSERT_TRUE(seed_room("五", 5));
    w = open();
    EXPECT_EQ(cells(*w->dw_1, 1), (QStringList{slot1[0], slot1[2], slot1[3], ""}));
    click(*w, "cb_26");
    EXPECT_EQ(table_texts("SELECT kaoshi_name FROM anpai_jieguo ORDER BY hanghao"),
              (std::vector<QStringList>{{"一"}, {"三"}, {"四"}, {"五"}}));
}

TEST_P(AnpaiTest, RefusedRunsLeaveTheGridAsItWas) {
    struct Case {
        const char* sql;
        QVariantList params;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"UPDATE th_anpai SET anpai_class = ?", {QStringLiteral("禁止")}, "没有可以参加监考的教师,请先在监考教师数据设置中设置!"},
        {"UPDATE th_anpai SET anpai_class = NULL", {}, "没有可以参加监考的教师,请先在监考教师数据设置中设置!"},
        {"UPDATE kaoshi_data SET kaoshi_count = 16", {}, "当前考试的安排时段数超过15,请先在考试数据管理中修改!"},
    };
    for (const Case& c : cases) {
        w_anpai* w = open();
        ASSERT_NE(w, nullptr);
        seed_random(2);
        click(*w, "cb_1");
        const QStringList before = cells(*w->dw_1, 1);
        ASSERT_TRUE(seed_exec(QString::fromUtf8(c.sql), c.params));
        {
            Script script;
            script.expect_box("警告", QString::fromUtf8(c.message));
            click(*w, "cb_1");
        }
        EXPECT_EQ(cells(*w->dw_1, 1), before) << c.sql;
        close_windows();
        ASSERT_TRUE(seed_exec("UPDATE th_anpai SET anpai_class = ? WHERE th_name <> ?", {QStringLiteral("平均安排"), QStringLiteral("戊")}));
        ASSERT_TRUE(seed_exec("UPDATE kaoshi_data SET kaoshi_count = 3", {}));
    }
}

TEST_P(AnpaiTest, PrintsAndExportsTheShownSlots) {
    QTemporaryDir dir;
    w_anpai* w = open();
    ASSERT_NE(w, nullptr);
    // The print panel's controls go by this window's own names; " 开始安排" alone is cb_1.
    const PrintPanel& p = *w->panel;
    const std::pair<const char*, const Control*> named[] = {
        {"cb_1", w->cb_1},          {"cbx_1", p.cbx_2},        {"cbx_11", p.cbx_rule}, {"st_11", p.st_font},
        {"em_6", p.em_1},           {"cb_20", p.cb_1},         {"cb_22", p.cb_3},      {"st_12", p.st_scale},
        {"ddlb_pre", p.ddlb_pre},   {"cb_23", p.cb_printer},   {"cb_24", p.cb_option}, {"cb_28", p.cb_5},
        {"cb_29", p.cb_close}};
    for (const auto& [name, control] : named) EXPECT_EQ(w->control(name), control) << name;
    seed_random(9);
    click(*w, "cb_1");

    const QString pdf = dir.filePath("plan.pdf");
    print_to_pdf(pdf);
    click(*w, "cb_28");  // "打印"
    print_to_pdf(QString());
    EXPECT_FALSE(pdf_pages(pdf).empty());
    // Every page says which exam the plan is for; its text reads as the grid holds it.
    expect_printed(pdf, {"期中", "考室", "第一场", "第三场", "不安排"});

    FileAnswers files;
    const QStringList lines = export_lines(*w, "cb_27", files, dir.filePath("plan.txt"));
    // The heading line holds the room, the three shown slots and the row order, nothing hidden;
    // then one line per room: the room's name, the names of each slot with a blank between two
    // of them, its row order; and the line end after the last.
    ASSERT_EQ(lines.size(), 6) << lines.join("|").toStdString();
    EXPECT_EQ(lines[0], " 考室\t 第一场\t 第二场\t 第三场\tHanghao\t");
    for (int r = 1; r <= 4; ++r) {
        QString line = w->dw_1->getitemstring(r, "kaoshi_name") + "\t";
        for (int s = 1; s <= 3; ++s) line += w->dw_1->getitemstring(r, slot_column(s)).replace('\n', ' ') + "\t";
        EXPECT_EQ(lines[r], line + w->dw_1->getitemstring(r, "hanghao") + "\t") << r;
    }
    EXPECT_EQ(w->dw_1->getitemstring(1, slot_column(3)).count('\n'), 1);  // room 一 has two names in slot 3
    EXPECT_EQ(lines[1].split('\t')[3].split(' ').size(), 2) << lines[1].toStdString();
    EXPECT_TRUE(lines[4].endsWith("\t不安排\t4\t")) << lines[4].toStdString();
    EXPECT_EQ(lines[5], QString());
    files.cancel();
    click(*w, "cb_27");  // cancelled: nothing written, nothing shown
}

// The five columns out of sight: every control above the client area; each step button steps its own
// column's font box only; "打印机" of any column applies the visible column's zoom list again; the
// second ">" steps the visible column's box; every ruler and orientation box acts on the one grid.
TEST_P(AnpaiTest, TheColumnsOutOfSightActOnTheSameGrid) {
    w_anpai* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().size(), 65u);
    for (const char* name : {"cb_16", "cb_17", "em_5", "ddlb_4", "cb_18", "cb_19", "cbx_12", "em_4", "cbx_10", "em_3",
                             "st_6", "cbx_8", "em_2", "cbx_4", "cbx_6", "cb_9", "em_1", "cb_2", "cb_3", "cbx_2", "cbx_3",
                             "cb_4", "cb_5", "cb_21", "cbx_5"}) {
        const Control* c = w->control(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_LE(c->y() + c->height(), 0) << name;
    }

    PrintSurface& surface = w->panel->surface();
    const auto box = [&](const char* name) { return static_cast<EditMask*>(w->control(name))->text(); };
    struct Step {
        const char* button;
        const char* box;
        const char* shows;
    };
    const Step steps[] = {{"cb_16", "em_5", "95"}, {"cb_13", "em_4", "105"}, {"cb_10", "em_3", "95"},
                          {"cb_7", "em_2", "105"}, {"cb_2", "em_1", "95"},   {"cb_21", "em_6", "105"},
                          {"cb_22", "em_6", "110"}, {"cb_20", "em_6", "105"}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.button);
        ASSERT_TRUE(click(*w, st.button));
        EXPECT_EQ(box(st.box), QString::fromLatin1(st.shows));
        EXPECT_EQ(surface.zoom(), QString::fromLatin1(st.shows).toInt());
    }
    EXPECT_EQ(box("em_5"), "95");  // later steps of other columns left it alone

    for (const char* ruler : {"cbx_12", "cbx_9", "cbx_7", "cbx_4", "cbx_5", "cbx_2"}) {
        SCOPED_TRACE(ruler);
        auto* b = static_cast<CheckBox*>(w->control(ruler));
        b->set_checked(true);
        ASSERT_TRUE(click(*w, ruler));
        EXPECT_TRUE(surface.rulers());
        b->set_checked(false);
        ASSERT_TRUE(click(*w, ruler));
        EXPECT_FALSE(surface.rulers());
    }
    for (const char* orientation : {"cbx_13", "cbx_10", "cbx_8", "cbx_6", "cbx_3"}) {
        SCOPED_TRACE(orientation);
        auto* b = static_cast<CheckBox*>(w->control(orientation));
        b->set_checked(true);
        ASSERT_TRUE(click(*w, orientation));
        EXPECT_EQ(surface.orientation(), 1);
        b->set_checked(false);
        ASSERT_TRUE(click(*w, orientation));
        EXPECT_EQ(surface.orientation(), 2);
    }

    w->panel->ddlb_pre->select_item(QString("75%"));
    static_cast<DropDownListBox*>(w->control("ddlb_4"))->select_item(QString("200%"));
    for (const char* printer : {"cb_18", "cb_14", "cb_8", "cb_4"}) {
        SCOPED_TRACE(printer);
        PrintSetupAnswer setup;  // cancelled: the zoom is applied again all the same
        surface.set_preview_zoom(30);
        ASSERT_TRUE(click(*w, printer));
        EXPECT_EQ(setup.shown, 1);
        EXPECT_EQ(surface.preview_zoom(), 75);
    }
    ASSERT_TRUE(w->control("ddlb_4")->trigger(QStringLiteral("modified")));
    EXPECT_EQ(surface.preview_zoom(), 200);  // its own list sets the zoom when it changes
}

ORVANE_DB_BACKENDS(AnpaiTest);

}  // namespace
}  // namespace orv::test
