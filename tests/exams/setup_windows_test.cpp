// The exam set-up windows over the real database (SQLite and PostgreSQL): the exam list, the exam
// rooms with their proposal from the latest set's classes, the room plans and the teachers'
// availability that follow the rooms and teachers by name, their slot columns and their rules.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "exam_fixture.h"
#include "app/w_initlize.h"
#include "exams/exam_data.h"
#include "exams/setup_windows.h"
#include "exams/w_anpai.h"
#include "runtime/grid/datastore.h"
#include "runtime/grid/datawindow.h"
#include "schema/griddefs.h"
#include "support/script.h"
#include "support/text_fit.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

class ExamSetupTest : public WindowFixture {};

QStringList column_texts(const DataWindow& dw, const QString& column) {
    QStringList out;
    for (int r = 1; r <= dw.rowcount(); ++r) out << (dw.isnull(r, column) ? QStringLiteral("<null>") : dw.getitemstring(r, column));
    return out;
}

QStringList visible_slots(const DataWindow& dw) {
    QStringList out;
    for (int s = 1; s <= 15; ++s)
        if (dw.visible(slot_column(s))) out << slot_column(s);
    return out;
}

TEST_P(ExamSetupTest, ExamListAddsDatedExamsAndTheLastAddedIsCurrent) {
    ASSERT_TRUE(seed_exam(QStringLiteral("期末"), 6, QDateTime(QDate(2024, 6, 1), QTime(9, 0))));
    ASSERT_TRUE(seed_exam(QStringLiteral("期中"), 4, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    auto* w = open_as<w_kaoshi_data>(QStringLiteral("w_kaoshi_data"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column_texts(*w->dw_1, "kaoshi_name"), (QStringList{"期中", "期末"}));  // by date, latest last

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(*w, "cb_2");
    ASSERT_EQ(w->dw_1->rowcount(), 3);
    EXPECT_EQ(w->dw_1->getitemstring(3, "kaoshi_name"), QString());
    {  // a slot count beyond the 15 slots is refused where it is typed
        Script script;
        script.expect_box("警告", "第3行“考试安排时段数”列:16超出了范围(1至15)!");
        EXPECT_FALSE(choose_cell(*w->dw_1, 3, "kaoshi_count", "16"));
    }
    for (const QString blank : {QStringLiteral(" "), QStringLiteral("\u3000"), QStringLiteral("\u00A0")}) {
        // blanks of every width are no name
        Script script;
        script.expect_box("警告", "第3行“考试名称”列:名称不能为空!");
        EXPECT_FALSE(choose_cell(*w->dw_1, 3, "kaoshi_name", blank));
    }
    {  // a new exam without a name is not stored
        Script script;
        script.expect_box("警告", "第3行“考试名称”列:名称不能为空,没有保存!");
        ASSERT_TRUE(choose_cell(*w->dw_1, 3, "kaoshi_count", "3"));
        click(*w, "cb_3");
    }
    EXPECT_EQ(table_rows("SELECT COUNT(*) FROM kaoshi_data")[0][0].toInt(), 2);
    ASSERT_TRUE(choose_cell(*w->dw_1, 3, "kaoshi_name", " 补考 "));
    click(*w, "cb_3");
    DataStore stored(griddef("dw_kaoshi_data"));
    ASSERT_EQ(stored.retrieve(eq("kaoshi_count", 3)), 1);
    EXPECT_EQ(stored.getitemstring(1, "kaoshi_name"), "补考");  // trimmed once when stored
    // The date keeps the moment it was added, so that it follows an exam of the same day; the
    // grid shows the day.
    EXPECT_GE(stored.getitemdatetime(1, "kaoshi_date"), before);
    EXPECT_EQ(w->dw_1->getitemdatetime(3, "kaoshi_date").date(), QDate::currentDate());
    int slot_cells = 0;
    ASSERT_TRUE(read_current_exam_slots(slot_cells));
    EXPECT_EQ(slot_cells, 3);
    click(*w, "cb_4");
    EXPECT_EQ(find_window("w_kaoshi_data"), nullptr);
}

// Under the Chinese face every heading of the exam list shows whole inside the grid ("数据建立日期"
// stood cut off at its edge), and an exam name typed longer than its column widens it.
TEST_P(ExamSetupTest, TheExamListShowsEveryHeadingWhole) {
    ChineseDesktopFont chinese;
    ASSERT_TRUE(seed_exam(QStringLiteral("期中"), 4, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    auto* w = open_as<w_kaoshi_data>(QStringLiteral("w_kaoshi_data"));
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clipped_columns(*w->dw_1, true).isEmpty()) << clipped_columns(*w->dw_1, true).join(QLatin1Char('\n')).toStdString();
    click(*w, "cb_2");
    ASSERT_TRUE(choose_cell(*w->dw_1, 2, "kaoshi_name", QStringLiteral("二〇二五学年第一学期期末考试")));
    EXPECT_TRUE(clipped_columns(*w->dw_1, false).isEmpty()) << clipped_columns(*w->dw_1, false).join(QLatin1Char('\n')).toStdString();
}

TEST_P(ExamSetupTest, RoomsAreProposedFromTheLatestSetsClasses) {
    ASSERT_TRUE(seed_set_row("旧表", 1));
    ASSERT_TRUE(seed_set_row("新表", 5));
    ASSERT_TRUE(seed_set_row("中表", 3));
    ASSERT_TRUE(seed_class("旧表", "旧班", 1));
    ASSERT_TRUE(seed_class("新表", " 二班", 2));
    ASSERT_TRUE(seed_class("新表", "一班", 1));
    ASSERT_TRUE(seed_class("新表", "三班", 3));
    auto* w = open_as<w_kaoshi_name>("w_kaoshi_name");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column_texts(*w->dw_1, "kaoshi_name"), (QStringList{"一班教室", " 二班教室", "三班教室"}));
    EXPECT_EQ(column_texts(*w->dw_1, "hanghao"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column_texts(*w->dw_1, "max_student"), (QStringList{"30", "30", "30"}));
    EXPECT_TRUE(w->dw_1->visible("hanghao"));  // the row order the buttons keep shows, read-only
    EXPECT_EQ(table_rows("SELECT COUNT(*) FROM kaoshi_name")[0][0].toInt(), 0);  // nothing stored yet
    w->close();
    QCoreApplication::processEvents();

    w = open_as<w_kaoshi_name>("w_kaoshi_name");  // proposed again, then stored
    ASSERT_EQ(w->dw_1->rowcount(), 3);
    click(*w, "cb_5");
    EXPECT_EQ(table_rows("SELECT COUNT(*) FROM kaoshi_name")[0][0].toInt(), 3);
    w->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(seed_class("新表", "四班", 4));
    w = open_as<w_kaoshi_name>("w_kaoshi_name");  // a list with rooms is never extended
    EXPECT_EQ(w->dw_1->rowcount(), 3);
}

// Two sets made on one day, the later one through "初始数据" and named so that it sorts first: it is
// the set created last, so its classes are proposed as rooms and its teachers invigilate.
TEST_P(ExamSetupTest, TheSetAddedLastOnADayIsTheLatestWhateverItsName) {
    // Added earlier today by a version that kept the date only.
    ASSERT_TRUE(seed_insert("biao_name", {"biao_name", "week_count", "class_count", "create_time"},
                            {"2026春季", 5, 7, QDateTime(QDate::currentDate(), QTime(0, 0))}));
    ASSERT_TRUE(seed_class("2026春季", "春一班", 1));
    ASSERT_TRUE(seed_teacher("2026春季", "春老师", 1));
    auto* list = open_as<w_initlize>("w_initlize");
    ASSERT_NE(list, nullptr);
    click(*list, "cb_2");  // "增加"
    list->dw_2->setitem(2, "biao_name", "0新学期");
    click(*list, "cb_3");  // "保存"
    ASSERT_FALSE(list->dw_2->isrownew(2));
    list->close();
    ASSERT_TRUE(seed_class("0新学期", "新一班", 1));
    ASSERT_TRUE(seed_teacher("0新学期", "新老师", 1));

    auto* rooms = open_as<w_kaoshi_name>("w_kaoshi_name");
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(column_texts(*rooms->dw_1, "kaoshi_name"), QStringList{"新一班教室"});
    auto* teachers = open_as<w_jiankao_anpai>("w_jiankao_anpai");
    ASSERT_NE(teachers, nullptr);
    EXPECT_EQ(column_texts(*teachers->dw_1, "th_name"), QStringList{"新老师"});
}

TEST_P(ExamSetupTest, RoomButtonsKeepTheRowOrder) {
    ASSERT_TRUE(seed_room("甲", 1));
    ASSERT_TRUE(seed_room("乙", 2));
    ASSERT_TRUE(seed_room("丙", 5));
    auto* w = open_as<w_kaoshi_name>("w_kaoshi_name");
    ASSERT_NE(w, nullptr);
    click(*w, "cb_2");  // appended with its position
    EXPECT_EQ(column_texts(*w->dw_1, "hanghao"), (QStringList{"1", "2", "5", "4"}));
    ASSERT_TRUE(choose_cell(*w->dw_1, 4, "kaoshi_name", "丁"));
    w->dw_1->setrow(2);
    click(*w, "cb_3");  // inserted above the second: all renumbered
    EXPECT_EQ(column_texts(*w->dw_1, "kaoshi_name"), (QStringList{"甲", "<null>", "乙", "丙", "丁"}));
    EXPECT_EQ(column_texts(*w->dw_1, "hanghao"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column_texts(*w->dw_1, "max_student"), (QStringList{"30", "30", "30", "30", "30"}));
    w->dw_1->setrow(3);
    click(*w, "cb_4");  // 乙 deleted
    EXPECT_EQ(column_texts(*w->dw_1, "hanghao"), (QStringList{"1", "2", "3", "4"}));
    {  // a blank is no name
        Script script;
        script.expect_box("警告", "第1行“考室名称”列:名称不能为空!");
        EXPECT_FALSE(choose_cell(*w->dw_1, 1, "kaoshi_name", QStringLiteral("\u3000")));
    }
    EXPECT_EQ(w->dw_1->getitemstring(1, "kaoshi_name"), "甲");
    {  // a room without a name is not stored
        Script script;
        script.expect_box("警告", "第2行“考室名称”列:名称不能为空,没有保存!");
        click(*w, "cb_5");
    }
    EXPECT_EQ(w->dw_1->getrow(), 2);
    click(*w, "cb_4");
    click(*w, "cb_5");  // the rooms keep the order shown
    EXPECT_EQ(table_texts("SELECT kaoshi_name, hanghao FROM kaoshi_name ORDER BY hanghao"),
              (std::vector<QStringList>{{"甲", "1"}, {"丙", "2"}, {"丁", "3"}}));
}

// Every number typed into the exam lists stays within its limit; what is no number is refused with
// a message too, and the cell keeps its value.
TEST_P(ExamSetupTest, TypedNumbersStayWithinTheirLimits) {
    ASSERT_TRUE(seed_exam("期中", 3, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    ASSERT_TRUE(seed_room("一", 1));
    const struct {
        const char* window;
        const char* column;
        const char* typed;
        const char* message;  // nullptr: taken
    } cases[] = {
        {"w_kaoshi_data", "kaoshi_count", "0", "第1行“考试安排时段数”列:0超出了范围(1至15)!"},
        {"w_kaoshi_data", "kaoshi_count", "15", nullptr},
        {"w_kaoshi_data", "kaoshi_count", "三", "第1行“考试安排时段数”列:“三”不是整数!"},
        {"w_kaoshi_name", "max_student", "0", "第1行“容纳学生数”列:0超出了范围(1至9999)!"},
        {"w_kaoshi_name", "max_student", "9999", nullptr},
        {"w_kaoshi_name", "max_student", "99999999999", "第1行“容纳学生数”列:99999999999超出了范围(1至9999)!"},
        {"w_kaoshi_anpai", "th_count", "0", nullptr},  // a room without invigilators is left out
        {"w_kaoshi_anpai", "th_count", "-1", "第1行“监考人数”列:-1超出了范围(0至1000)!"},
        {"w_kaoshi_anpai", "th_count", "1001", "第1行“监考人数”列:1001超出了范围(0至1000)!"},
        {"w_kaoshi_anpai", "th_count", "x", "第1行“监考人数”列:“x”不是整数!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.typed);
        auto* w = open_as<DataEntryWindow>(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        const QString before = w->dw_1->getitemstring(1, c.column);
        {
            Script script;
            if (c.message) script.expect_box("警告", QString::fromUtf8(c.message));
            EXPECT_EQ(choose_cell(*w->dw_1, 1, c.column, QString::fromUtf8(c.typed)), c.message == nullptr);
        }
        EXPECT_EQ(w->dw_1->getitemstring(1, c.column), c.message ? before : QString::fromUtf8(c.typed));
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_P(ExamSetupTest, RoomPlansFollowTheRoomsByName) {
    ASSERT_TRUE(seed_exam("期中", 3, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    ASSERT_TRUE(SetSeed("表").subjects({"语文", "数学"}).only({SeedPart::Subjects}).write());
    ASSERT_TRUE(seed_room("一", 1));
    ASSERT_TRUE(seed_room("二", 2));
    ASSERT_TRUE(seed_room("三", 3));
    auto* w = open_as<w_kaoshi_anpai>("w_kaoshi_anpai");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column_texts(*w->dw_1, "kaoshi_name"), (QStringList{"一", "二", "三"}));
    EXPECT_EQ(column_texts(*w->dw_1, "grade_name"), (QStringList{"不详", "不详", "不详"}));
    EXPECT_EQ(column_texts(*w->dw_1, "th_count"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(visible_slots(*w->dw_1), (QStringList{"anpai_1", "anpai_2", "anpai_3"}));
    EXPECT_EQ(w->dw_1->values("anpai_1"), (QStringList{"不安排", "语文", "数学"}));
    EXPECT_EQ(w->dw_1->values("anpai_15"), (QStringList{"不安排", "语文", "数学"}));

    // A subject chosen in row 1 goes to every room; chosen in row 3 to rows 2 and 3 only.
    ASSERT_TRUE(choose_cell(*w->dw_1, 1, "anpai_2", "语文"));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_2"), (QStringList{"语文", "语文", "语文"}));
    ASSERT_TRUE(choose_cell(*w->dw_1, 3, "anpai_2", "数学"));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_2"), (QStringList{"语文", "数学", "数学"}));
    ASSERT_TRUE(choose_cell(*w->dw_1, 3, "th_count", "2"));  // other columns copy nothing
    EXPECT_EQ(column_texts(*w->dw_1, "th_count"), (QStringList{"1", "1", "2"}));
    click(*w, "cb_2");
    w->close();
    QCoreApplication::processEvents();

    // 一 removed, 二 renamed 五, 四 added: 三 keeps its plan, the new names start afresh.
    ASSERT_TRUE(seed_exec("DELETE FROM kaoshi_name WHERE kaoshi_name <> ?", {QStringLiteral("三")}));
    ASSERT_TRUE(seed_room("四", 1));
    ASSERT_TRUE(seed_room("五", 3));
    ASSERT_TRUE(seed_exec("UPDATE kaoshi_name SET hanghao = 2 WHERE kaoshi_name = ?", {QStringLiteral("三")}));
    w = open_as<w_kaoshi_anpai>("w_kaoshi_anpai");
    EXPECT_EQ(column_texts(*w->dw_1, "kaoshi_name"), (QStringList{"四", "三", "五"}));
    EXPECT_EQ(column_texts(*w->dw_1, "th_count"), (QStringList{"1", "2", "1"}));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_2"), (QStringList{"<null>", "数学", "<null>"}));
    EXPECT_EQ(column_texts(*w->dw_1, "hanghao"), (QStringList{"1", "2", "3"}));
    click(*w, "cb_2");
    EXPECT_EQ(table_texts("SELECT kaoshi_name, th_count FROM kaoshi_anpai ORDER BY hanghao"),
              (std::vector<QStringList>{{"四", "1"}, {"三", "2"}, {"五", "1"}}));
}

TEST_P(ExamSetupTest, SlotColumnsFollowTheCurrentExam) {
    ASSERT_TRUE(seed_room("一", 1));
    ASSERT_TRUE(seed_set_row("新表", 1));
    ASSERT_TRUE(seed_teacher("新表", "甲", 1));
    struct Case {
        QVariant slot_cells;
        int shown;
        bool teachers_row_order;  // the availability window shows its row order
    };
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    int day = 0;
    for (const Case& c : {Case{QVariant(), 0, false}, Case{0, 0, false}, Case{-2, 0, false}, Case{3, 3, false},
                          Case{15, 15, false}, Case{16, 15, true}}) {
        ASSERT_TRUE(seed_exam(QStringLiteral("考试%1").arg(day), c.slot_cells, base.addDays(++day)));
        for (const char* name : {"w_kaoshi_anpai", "w_jiankao_anpai"}) {
            auto* w = open_as<DataEntryWindow>(name);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(visible_slots(*w->dw_1).size(), c.shown) << name << " with " << c.slot_cells.toString().toStdString();
            // The room plan always shows its row order; the availability hides it with the unused slots.
            const bool row_order = QLatin1String(name) == QLatin1String("w_kaoshi_anpai") || c.teachers_row_order;
            EXPECT_EQ(w->dw_1->visible("hanghao"), row_order) << name << " with " << c.slot_cells.toString().toStdString();
            w->close();
            QCoreApplication::processEvents();
        }
    }
}

// With nothing to bring the rows into line with (no room, no teacher of the latest set), the
// windows show the stored rows as they are and hide no column.
TEST_P(ExamSetupTest, WithoutRoomsOrTeachersNoColumnIsHidden) {
    ASSERT_TRUE(seed_exam("期中", 3, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    for (const char* name : {"w_kaoshi_anpai", "w_jiankao_anpai"}) {
        auto* w = open_as<DataEntryWindow>(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(visible_slots(*w->dw_1).size(), 15) << name;
        EXPECT_TRUE(w->dw_1->visible("hanghao")) << name;
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_P(ExamSetupTest, AvailabilityFollowsTheLatestSetsTeachersByName) {
    ASSERT_TRUE(seed_exam("期中", 3, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    ASSERT_TRUE(seed_set_row("旧表", 1));
    ASSERT_TRUE(seed_set_row("新表", 2));
    ASSERT_TRUE(seed_teacher("旧表", "旧师", 1));
    // Stored out of row order: the rows follow the teachers' order all the same.
    ASSERT_TRUE(seed_teacher("新表", "乙", 2));
    ASSERT_TRUE(seed_teacher("新表", "甲", 1));
    ASSERT_TRUE(seed_teacher("新表", "丙", 3));
    ASSERT_TRUE(seed_availability("乙", "禁止", 1, {"禁止", "允许", "禁止"}));
    ASSERT_TRUE(seed_availability("甲", "平均安排", 2, {"允许", "禁止"}));
    ASSERT_TRUE(seed_availability("丁", "平均安排", 3, {}));

    auto* w = open_as<w_jiankao_anpai>("w_jiankao_anpai");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "监考教师数据管理");
    EXPECT_EQ(w->x(), (4608 - 4201) / 2);  // centred on the 1024 x 768 screen
    EXPECT_EQ(column_texts(*w->dw_1, "th_name"), (QStringList{"甲", "乙", "丙"}));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_class"), (QStringList{"平均安排", "禁止", "平均安排"}));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_2"), (QStringList{"禁止", "允许", "允许"}));
    EXPECT_EQ(visible_slots(*w->dw_1), (QStringList{"anpai_1", "anpai_2", "anpai_3"}));
    EXPECT_FALSE(w->dw_1->visible("hanghao"));
    EXPECT_TRUE(w->dw_1->checkbox("anpai_1"));

    // Ticking the overall rule forbids all fifteen slots; clearing it leaves them forbidden.
    ASSERT_TRUE(choose_cell(*w->dw_1, 3, "anpai_class", "禁止"));
    for (int s = 1; s <= 15; ++s) EXPECT_EQ(w->dw_1->getitemstring(3, slot_column(s)), "禁止") << s;
    ASSERT_TRUE(choose_cell(*w->dw_1, 3, "anpai_class", "随机安排"));
    EXPECT_EQ(w->dw_1->getitemstring(3, "anpai_7"), "禁止");
    click(*w, "cb_1");
    EXPECT_EQ(table_texts("SELECT th_name, anpai_class, anpai_1, hanghao FROM th_anpai ORDER BY hanghao"),
              (std::vector<QStringList>{{"甲", "平均安排", "允许", "1"}, {"乙", "禁止", "禁止", "2"}, {"丙", "随机安排", "禁止", "3"}}));
    w->close();
    QCoreApplication::processEvents();

    // Saved settings survive reopening: nothing is pending.
    w = open_as<w_jiankao_anpai>("w_jiankao_anpai");
    EXPECT_EQ(w->dw_1->modifiedcount() + w->dw_1->deletedcount(), 0);
}

TEST_P(ExamSetupTest, WithoutTeachersTheStoredRowsStay) {
    ASSERT_TRUE(seed_set_row("空表", 1));
    ASSERT_TRUE(seed_availability("甲", "平均安排", 1, {}));
    auto* w = open_as<w_jiankao_anpai>("w_jiankao_anpai");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column_texts(*w->dw_1, "th_name"), QStringList{"甲"});
    EXPECT_EQ(w->dw_1->modifiedcount() + w->dw_1->deletedcount(), 0);
}

// Rows that follow the rooms or the teachers carry the row numbers of the rows they follow, gaps
// included, not their positions.
TEST_P(ExamSetupTest, RowsThatFollowTakeTheRowNumbersOfWhatTheyFollow) {
    ASSERT_TRUE(seed_exam("期中", 3, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    ASSERT_TRUE(seed_room("甲", 1));
    ASSERT_TRUE(seed_room("乙", 2));
    ASSERT_TRUE(seed_room("丙", 5));
    ASSERT_TRUE(seed_set_row("新表", 1));
    ASSERT_TRUE(seed_teacher("新表", "张", 2));
    ASSERT_TRUE(seed_teacher("新表", "王", 4));
    ASSERT_TRUE(seed_teacher("新表", "李", 7));
    const struct {
        const char* window;
        const char* name_column;
        QStringList names, numbers;
    } cases[] = {
        {"w_kaoshi_anpai", "kaoshi_name", {"甲", "乙", "丙"}, {"1", "2", "5"}},
        {"w_jiankao_anpai", "th_name", {"张", "王", "李"}, {"2", "4", "7"}},
        {"w_anpai", "kaoshi_name", {"甲", "乙", "丙"}, {"1", "2", "5"}},
    };
    const auto open_grid = [](const char* name) -> std::pair<Window*, DataWindow*> {
        if (QLatin1String(name) == QLatin1String("w_anpai")) {
            auto* w = open_as<w_anpai>(name);
            return {w, w ? w->dw_1 : nullptr};
        }
        auto* w = open_as<DataEntryWindow>(name);
        return {w, w ? w->dw_1 : nullptr};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const auto [w, dw] = open_grid(c.window);
        ASSERT_NE(dw, nullptr);
        EXPECT_EQ(column_texts(*dw, c.name_column), c.names);
        EXPECT_EQ(column_texts(*dw, "hanghao"), c.numbers);
        w->close();
        QCoreApplication::processEvents();
    }
}

ORVANE_DB_BACKENDS(ExamSetupTest);

}  // namespace
}  // namespace orv::test
