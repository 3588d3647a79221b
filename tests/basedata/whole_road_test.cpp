// The data-entry road as a user walks it: a new set in "初始数据", its subjects, classes (one pair
// pasted from a spreadsheet copy, the rest imported from an .xlsx workbook), teachers, special
// rooms, period rules, lesson cells, the teaching plan and the teacher and room of every class and
// subject, stepping on with "下一步" each time up to the pre-arrangement window. The set so entered
// (with its unavailable cells and fixed lessons written in SQL) loads in the scheduling window into the same working state as the
// same set written wholly in SQL, and is scheduled there within the hard rules. With
// ORVANE_SNAPSHOT_DIR set, every window is saved as a picture.
#include <QClipboard>
#include <QGuiApplication>

#include "app/w_initlize.h"
#include "basedata/w_class.h"
#include "basedata/w_class_classroom.h"
#include "basedata/w_class_keshishu.h"
#include "basedata/w_class_teacher.h"
#include "basedata/w_classes.h"
#include "basedata/w_classroom.h"
#include "basedata/w_subject_class.h"
#include "basedata/w_subject_name.h"
#include "basedata/w_teacher_subject.h"
#include "entry_fixture.h"
#include "prearrange/w_prior_step.h"
#include "support/file_answers.h"
#include "core/random.h"
#include "support/hard_rules.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/snapshot.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

class EntryRoad : public EntryTest {
protected:
    static void picture(Window* w, const char* stem) {
        if (!qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) save_png(*w, QString::fromLatin1(stem));
    }

    // Types `text` into column `col` of every row that holds something else, as the user does (a
    // value typed for the first class of a grade reaches the grade's later classes at once).
    static void type_down(DataWindow& dw, const QString& col, const QString& text) {
        for (int row = 1; row <= dw.rowcount(); ++row) {
            if (!dw.isnull(row, col) && dw.getitemstring(row, col) == text) continue;
            dw.setrow(row);
            dw.setcolumn(col);
            dw.settext(text);
            EXPECT_EQ(dw.accepttext(), 1) << col.toStdString() << " " << row;
        }
    }

    // What the scheduling load made of a set, element by element within the set's ranges; one line
    // per element that differs between the two states.
    static QStringList differences(const WorkingState& a, const WorkingState& b) {
        QStringList out;
        const auto note = [&](bool same, const QString& what) {
            if (!same) out << what;
        };
        note(a.subject_count == b.subject_count && a.week_count == b.week_count && a.class_count == b.class_count &&
                 a.ban_shu == b.ban_shu && a.teach_count == b.teach_count && a.classroom_count == b.classroom_count &&
                 a.total_th_subject == b.total_th_subject,
             QStringLiteral("counts"));
        for (int d = 1; d <= kMaxDays; ++d)
            for (int p = 1; p <= kMaxPeriods; ++p)
                for (int c = 1; c <= a.ban_shu; ++c)
                    note(a.class_(d, p, c) == b.class_(d, p, c), QStringLiteral("class_(%1,%2,%3)").arg(d).arg(p).arg(c));
        for (int s = 1; s <= a.subject_count; ++s) {
            note(a.subject(s) == b.subject(s), QStringLiteral("subject(%1)").arg(s));
            for (int p = 1; p <= kMaxPeriods; ++p)
                note(a.subject_level(s, p) == b.subject_level(s, p), QStringLiteral("subject_level(%1,%2)").arg(s).arg(p));
            for (int c = 1; c <= a.ban_shu; ++c) {
                note(a.class_subject(c, s) == b.class_subject(c, s), QStringLiteral("class_subject(%1,%2)").arg(c).arg(s));
                note(a.data_class(c, s).th_no == b.data_class(c, s).th_no && a.data_class(c, s).classroom_no == b.data_class(c, s).classroom_no,
                     QStringLiteral("data_class(%1,%2)").arg(c).arg(s));
            }
        }
        for (int r = 1; r <= a.classroom_count; ++r) note(a.limit_count(r) == b.limit_count(r), QStringLiteral("limit_count(%1)").arg(r));
        for (int i = 1; i <= a.total_th_subject; ++i) {
            const th_data_rec &x = a.th_data(i), &y = b.th_data(i);
            note(x.th_no == y.th_no && x.subject_no == y.subject_no && x.week_count == y.week_count && x.class_count == y.class_count &&
                     x.classroom_no == y.classroom_no,
                 QStringLiteral("th_data(%1)").arg(i));
        }
        return out;
    }
};

TEST_P(EntryRoad, FromANewSetToItsRoomsLoadingAsTheSameSetInSqlAndScheduled) {
    auto* sets = open_entry<w_initlize>(QStringLiteral("w_initlize"));
    ASSERT_NE(sets, nullptr);
    click(sets, "cb_2");
    sets->dw_2->setitem(1, QStringLiteral("biao_name"), QStringLiteral("高一上学期"));
    click(sets, "cb_3");
    sets->dw_2->doubleclicked(1, 1);
    ASSERT_EQ(current_set().name, QStringLiteral("高一上学期"));
    click(sets, "cb_4");

    auto* subjects = dynamic_cast<w_subject_name*>(find_window(QStringLiteral("w_subject_name")));
    ASSERT_NE(subjects, nullptr);
    subjects->dw_1->setitem(1, QStringLiteral("subject_name"), QStringLiteral("语文"));
    for (const char* name : {"数学", "英语", "物理"}) {
        click(subjects, "cb_2");
        subjects->dw_1->setitem(subjects->dw_1->rowcount(), QStringLiteral("subject_name"), QString::fromUtf8(name));
    }
    picture(subjects, "road_1_subjects");
    click(subjects, "cb_7");

    auto* classes = dynamic_cast<w_class*>(find_window(QStringLiteral("w_class")));
    ASSERT_NE(classes, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("实验班\t高一\r\n特长班\t高一\r\n"));
    click(classes, "cb_6");
    {
        FileAnswers files;
        files.path(QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/classes.xlsx"));
        click(classes, "cb_9");
    }
    EXPECT_EQ(classes->dw_1->rowcount(), 6);
    picture(classes, "road_2_classes");
    click(classes, "cb_11");

    auto* teachers = dynamic_cast<w_teacher_subject*>(find_window(QStringLiteral("w_teacher_subject")));
    ASSERT_NE(teachers, nullptr);
    click(teachers, "cb_3");
    teachers->dw_1->setitem(1, QStringLiteral("th_name"), QStringLiteral("张明"));
    teachers->dw_1->setitem(1, QStringLiteral("first_subject"), QStringLiteral("语文"));
    click(teachers, "cb_3");
    teachers->dw_1->setitem(2, QStringLiteral("th_name"), QStringLiteral("李华"));
    teachers->dw_1->setitem(2, QStringLiteral("second_subject"), QStringLiteral("物理"));
    picture(teachers, "road_3_teachers");
    click(teachers, "cb_9");

    click(teachers, "cb_11");

    auto* rooms = dynamic_cast<w_classroom*>(find_window(QStringLiteral("w_classroom")));
    ASSERT_NE(rooms, nullptr);
    click(rooms, "cb_2");
    rooms->dw_1->setitem(1, QStringLiteral("class_room"), QStringLiteral("物理实验室"));
    rooms->dw_1->setitem(1, QStringLiteral("limit_count"), 2);
    rooms->dw_1->setitem(1, QStringLiteral("subject"), QStringLiteral("物理实验"));
    click(rooms, "cb_2");
    rooms->dw_1->setitem(2, QStringLiteral("class_room"), QStringLiteral("语音室"));
    click(rooms, "cb_2");  // left untouched: not stored
    picture(rooms, "road_4_rooms");
    click(rooms, "cb_6");

    auto* rules = dynamic_cast<w_subject_class*>(find_window(QStringLiteral("w_subject_class")));
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->dw_1->rowcount(), 4);
    rules->dw_1->setitem(2, QStringLiteral("class_1"), QStringLiteral("优先安排"));  // 数学 first thing
    rules->dw_1->setitem(4, QStringLiteral("class_7"), QStringLiteral("禁止安排"));  // no 物理 last
    picture(rules, "road_5_rules");
    click(rules, "cb_4");

    auto* cells = dynamic_cast<w_classes*>(find_window(QStringLiteral("w_classes")));
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->dw_1->rowcount(), 6);
    // Friday afternoon free for every class (ticked for the first of each grade, copied down).
    for (int row = 1; row <= cells->dw_1->rowcount(); ++row)
        for (int k = 33; k <= 35; ++k)
            if (cells->dw_1->isnull(row, QStringLiteral("class_%1").arg(k))) {
                cells->dw_1->setrow(row);
                cells->dw_1->setcolumn(QStringLiteral("class_%1").arg(k));
                cells->dw_1->settext(QStringLiteral("不安排"));
                ASSERT_EQ(cells->dw_1->accepttext(), 1);
            }
    cells->dw_1->setrow(1);
    cells->dw_1->setcolumn(QStringLiteral("class_name"));
    picture(cells, "road_6_lesson_cells");
    click(cells, "cb_2");
    click(cells, "cb_4");

    // 32 lessons a week for each class: its cells of the week but Friday afternoon.
    auto* plan = dynamic_cast<w_class_keshishu*>(find_window(QStringLiteral("w_class_keshishu")));
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->dw_1->rowcount(), 6);
    const std::pair<const char*, const char*> counts[] = {{"subject_1", "4"}, {"subject_2", "13"}, {"subject_3", "13"}, {"subject_4", "2"}};
    for (const auto& [col, n] : counts) type_down(*plan->dw_1, QString::fromLatin1(col), QString::fromLatin1(n));
    EXPECT_EQ(column(*plan->dw_1, QStringLiteral("keshi_total")), QStringList({"32", "32", "32", "32", "32", "32"}));
    picture(plan, "road_7_plan");
    click(plan, "cb_4");

    // 语文 and 物理 have their teachers; nobody teaches 数学 and 英语, so nothing is asked about them.
    // 李华 took 语文 from the row above as his first subject when he was added.
    auto* assignment = dynamic_cast<w_class_teacher*>(find_window(QStringLiteral("w_class_teacher")));
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->dw_1->values(QStringLiteral("subject_1")), QStringList({" ", "张明", "李华"}));
    EXPECT_EQ(assignment->dw_1->values(QStringLiteral("subject_4")), QStringList({" ", "李华"}));
    type_down(*assignment->dw_1, QStringLiteral("subject_1"), QStringLiteral("张明"));
    type_down(*assignment->dw_1, QStringLiteral("subject_4"), QStringLiteral("李华"));
    picture(assignment, "road_8_teachers_of_classes");
    click(assignment, "cb_4");

    auto* room_of = dynamic_cast<w_class_classroom*>(find_window(QStringLiteral("w_class_classroom")));
    ASSERT_NE(room_of, nullptr);
    EXPECT_EQ(room_of->dw_1->values(QStringLiteral("subject_4")), QStringList({"物理实验室", "语音室", "固定"}));
    type_down(*room_of->dw_1, QStringLiteral("subject_4"), QStringLiteral("物理实验室"));
    picture(room_of, "road_9_rooms_of_classes");
    register_prearrange_windows();
    click(room_of, "cb_4");
    auto* prior = find_window(QStringLiteral("w_prior_step"));
    ASSERT_NE(prior, nullptr);  // it found everything the earlier steps enter
    picture(prior, "road_10_prior_step");
    EXPECT_EQ(stored(QStringLiteral("class_subject"), QStringLiteral("subject_2"), QStringLiteral("biao_name"), QStringLiteral("高一上学期")),
              QStringList({"13", "13", "13", "13", "13", "13"}));
    EXPECT_EQ(count_rows(QStringLiteral("class_teacher"), QStringLiteral("subject_1"), QStringLiteral("张明")), 6);
    EXPECT_EQ(count_rows(QStringLiteral("class_classroom"), QStringLiteral("subject_4"), QStringLiteral("物理实验室")), 6);
    close_all_windows();

    EXPECT_EQ(stored(QStringLiteral("subject_new"), QStringLiteral("subject_name"), {}, {}, QStringLiteral("subject_no")),
              QStringList({"语文", "数学", "英语", "物理"}));
    EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), QStringLiteral("高一上学期")),
              QStringList({"实验班", "特长班", "一班", "二班", "三班", "四班"}));
    EXPECT_EQ(stored(QStringLiteral("th_subject"), QStringLiteral("th_name"), QStringLiteral("biao_name"), QStringLiteral("高一上学期")),
              QStringList({"张明", "李华"}));
    EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("name"), {}, {}), QStringList({"物理实验室", "语音室"}));
    EXPECT_EQ(count_rows(QStringLiteral("subject_class"), QStringLiteral("biao_name"), QStringLiteral("高一上学期")), 4);
    EXPECT_EQ(count_rows(QStringLiteral("class_classes"), QStringLiteral("class_34"), QStringLiteral("不安排")), 6);

    // The same school written in SQL, beside the steps that have no window yet in both.
    std::vector<QVariantList> class_rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_name, grade_name FROM data_class WHERE term = ? ORDER BY hanghao"),
                             {QStringLiteral("高一上学期")}, class_rows));
    sqlca.commit();
    const auto school = [&](SetSeed& s) {
        s.subjects({"语文", "数学", "英语", "物理"}).room("物理实验室", 2).room("语音室").teacher("张明").teacher("李华");
        s.rule("数学", 1, "优先安排").rule("物理", 7, "禁止安排");
        for (const QVariantList& c : class_rows) {
            const QString cls = c[0].toString();
            s.klass(cls, c[1].toString());
            s.lessons(cls, "语文", 4, "张明").lessons(cls, "数学", 13).lessons(cls, "英语", 13).lessons(cls, "物理", 2, "李华", "物理实验室");
            for (int k = 33; k <= 35; ++k) s.no_lesson(cls, k);
        }
        s.teacher_off("李华", 1).room_off("语音室", 2);
    };
    SetSeed by_hand(QStringLiteral("高一上学期"));
    school(by_hand);
    ASSERT_TRUE(by_hand.only({SeedPart::TeacherCells, SeedPart::RoomCells, SeedPart::Fixed}).write());
    SetSeed in_sql(QStringLiteral("高一上学期(SQL)"));
    school(in_sql);
    ASSERT_TRUE(in_sql.write());

    register_scheduling_windows();
    std::unique_ptr<WorkingState> loaded[2];
    int i = 0;
    for (const QString& set : {QStringLiteral("高一上学期"), QStringLiteral("高一上学期(SQL)")}) {
        SCOPED_TRACE(set.toStdString());
        auto* w = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(test::choose(*w->ddlb_1, set));
        ASSERT_NE(w->loaded(), nullptr);
        ASSERT_TRUE(w->loaded()->complete()) << w->loaded()->missing.join(QStringLiteral(", ")).toStdString();
        loaded[i++] = std::make_unique<WorkingState>(w->state());
        w->close();
    }
    EXPECT_EQ(loaded[0]->ban_shu, 6);
    EXPECT_EQ(loaded[0]->class_(5, 6, 1), QStringLiteral("不安排"));
    EXPECT_EQ(loaded[0]->subject_level(2, 1), QStringLiteral("优先安排"));
    EXPECT_EQ(loaded[0]->limit_count(1), 2);
    EXPECT_EQ(differences(*loaded[0], *loaded[1]), QStringList());

    // The set entered by hand is scheduled: every lesson placed, no hard rule broken.
    auto* w = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(test::choose(*w->ddlb_1, QStringLiteral("高一上学期")));
    UseWorkingState use(w->state());
    const FixedSnapshot before = take_snapshot();
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("排课过程正式开始"))
            .expect_box(QStringLiteral("提示"), QStringLiteral("如对排课结果比较满意请保存，否则关闭此窗口后再重新打开此窗口重新编制，直至得到满意结果!"));
        seed_random(20261217);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
    EXPECT_TRUE(hard_rules_hold(&before));
    EXPECT_EQ(w->lb_1->total_items(), 0);
    picture(w, "road_11_scheduled");
}

ORVANE_DB_BACKENDS(EntryRoad);

}  // namespace
}  // namespace orv::test
