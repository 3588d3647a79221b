// The data-entry road as a user walks it: a new set in "初始数据", its subjects, classes (one pair
// pasted from a spreadsheet copy, the rest imported from an .xlsx workbook), teachers, special
// rooms, period rules and lesson cells, stepping on with "下一步" each time. The set so entered
// (with the steps not built as windows yet written in SQL) loads in the scheduling window into the
// same working state as the same set written wholly in SQL. With ORVANE_SNAPSHOT_DIR set, every
// window is saved as a picture.
#include <QClipboard>
#include <QGuiApplication>

#include "app/w_initlize.h"
#include "basedata/w_class.h"
#include "basedata/w_classes.h"
#include "basedata/w_classroom.h"
#include "basedata/w_subject_class.h"
#include "basedata/w_subject_name.h"
#include "basedata/w_teacher_subject.h"
#include "entry_fixture.h"
#include "support/file_answers.h"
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

TEST_P(EntryRoad, FromANewSetToItsLessonCellsLoadingAsTheSameSetInSql) {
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
            s.lessons(cls, "语文", 5, "张明").lessons(cls, "物理", 2, "李华", "物理实验室");
            for (int k = 33; k <= 35; ++k) s.no_lesson(cls, k);
        }
        s.teacher_off("李华", 1).room_off("语音室", 2);
    };
    SetSeed by_hand(QStringLiteral("高一上学期"));
    school(by_hand);
    ASSERT_TRUE(by_hand.only({SeedPart::Counts, SeedPart::TeacherOfClass, SeedPart::RoomOfClass, SeedPart::TeacherCells,
                              SeedPart::RoomCells, SeedPart::Fixed})
                    .write());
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
}

ORVANE_DB_BACKENDS(EntryRoad);

}  // namespace
}  // namespace orv::test
