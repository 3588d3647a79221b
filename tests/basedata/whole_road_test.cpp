// The data-entry road as a user walks it: a new set in "初始数据", its subjects, classes (one pair
// pasted from a spreadsheet copy, the rest imported from an .xlsx workbook) and teachers, stepping
// on with "下一步" each time. With ORVANE_SNAPSHOT_DIR set, every window is saved as a picture.
#include <QClipboard>
#include <QGuiApplication>

#include "app/w_initlize.h"
#include "basedata/w_class.h"
#include "basedata/w_subject_name.h"
#include "basedata/w_teacher_subject.h"
#include "entry_fixture.h"
#include "support/file_answers.h"
#include "support/snapshot.h"

namespace orv::test {
namespace {

class EntryRoad : public EntryTest {
protected:
    static void picture(Window* w, const char* stem) {
        if (!qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) save_png(*w, QString::fromLatin1(stem));
    }
};

TEST_P(EntryRoad, FromANewSetToItsTeachers) {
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

    EXPECT_EQ(stored(QStringLiteral("subject_new"), QStringLiteral("subject_name"), {}, {}, QStringLiteral("subject_no")),
              QStringList({"语文", "数学", "英语", "物理"}));
    EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), QStringLiteral("高一上学期")),
              QStringList({"实验班", "特长班", "一班", "二班", "三班", "四班"}));
    EXPECT_EQ(stored(QStringLiteral("th_subject"), QStringLiteral("th_name"), QStringLiteral("biao_name"), QStringLiteral("高一上学期")),
              QStringList({"张明", "李华"}));
}

ORVANE_DB_BACKENDS(EntryRoad);

}  // namespace
}  // namespace orv::test
