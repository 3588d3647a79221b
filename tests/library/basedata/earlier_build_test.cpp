// The earlier build of the subject, class and teacher lists that the shared library carries: the
// subject list shows itself without a set and its switch leaves the grid alone, the class and
// teacher lists list the sets as read and start an empty set empty, the class list steps back to
// the subjects and carries no grade down, the teacher grid has three subject columns, and the
// period rules grid holds the set column before the row order. The library's import reads
// workbooks with the reader that lies beside the library.
#include "support/unknown_names.h"
#include "basedata/entry_fixture.h"
#include "basedata/w_class.h"
#include "basedata/w_subject_class.h"
#include "basedata/w_subject_name.h"
#include "basedata/w_teacher_subject.h"
#include "support/file_answers.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

static_assert(kLibraryEdition);

class EarlierBuild : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Stored newest first: the earlier build lists them as read.
        add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2024-02-01 00:00:00"));
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        seed_subjects({QStringLiteral("语文"), QStringLiteral("数学")});
        seed_class(QStringLiteral("甲"), QStringLiteral("一班"), QStringLiteral("初一"), 1);
        seed_class(QStringLiteral("甲"), QStringLiteral("二班"), QStringLiteral("初一"), 2);
        seed_teacher(QStringLiteral("甲"), QStringLiteral("张"), QStringLiteral("语文"), 1);
    }
};

TEST_P(EarlierBuild, TheSubjectListShowsWithoutASetAndItsSwitchLeavesTheGridAlone) {
    auto* w = open_entry<w_subject_name>(QStringLiteral("w_subject_name"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->choosing());
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("subject_name")), QStringList({"语文", "数学"}));
    w->dw_1->setitem(1, QStringLiteral("subject_name"), QStringLiteral("国文"));
    choose(w, QStringLiteral("甲"));
    EXPECT_EQ(current_set().name, QStringLiteral("甲"));
    EXPECT_EQ(w->dw_1->getitemstring(1, QStringLiteral("subject_name")), "国文");  // not read again
    click(w, "cb_2");  // add: a number, no name
    EXPECT_EQ(w->dw_1->getitemnumber(3, QStringLiteral("subject_no")), 3);
    EXPECT_TRUE(w->dw_1->isnull(3, QStringLiteral("subject_name")));
    EXPECT_FALSE(w->dw_1->isselected(3));
}

TEST_P(EarlierBuild, TheClassListStartsEmptyStepsBackAndCarriesNoGradeDown) {
    auto* w = open_entry<w_class>(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(picker_items(w), QStringList({"乙", "甲"}));
    choose(w, QStringLiteral("乙"));  // created after 甲, yet nothing is copied
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    choose(w, QStringLiteral("甲"));
    w->dw_1->setrow(1);
    w->dw_1->setcolumn(QStringLiteral("grade_name"));
    w->dw_1->settext(QStringLiteral("初二"));
    w->dw_1->accepttext();
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("grade_name")), QStringList({"初二", "初一"}));
    EXPECT_TRUE(w->button(Role::Previous)->visible());
    click(w, "cb_10");
    EXPECT_EQ(find_window(QStringLiteral("w_class")), nullptr);
    EXPECT_NE(find_window(QStringLiteral("w_subject_name")), nullptr);
    EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("grade_name"), QStringLiteral("term"), QStringLiteral("甲")),
              QStringList({"初二", "初一"}));
}

TEST_P(EarlierBuild, TheClassListImportsAWorkbook) {
    auto* w = open_entry<w_class>(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    choose(w, QStringLiteral("乙"));
    FileAnswers files;
    files.path(QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/classes.xls"));
    click(w, "cb_9");
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_name")), QStringList({"一班", "二班", "三班", "四班"}));
    // A short list as a common .xls writer lays it out (Perl's Spreadsheet::WriteExcel).
    files.path(QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/writers/classes-writeexcel.xls"));
    click(w, "cb_9");
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_name")),
              QStringList({"一班", "二班", "三班", "四班", "七班", "八班", "九班", "十班"}));
}

TEST_P(EarlierBuild, TheTeacherGridHasThreeSubjectColumnsAndAnEmptySetStartsEmpty) {
    ASSERT_TRUE(choose_current_set(QStringLiteral("乙")));
    auto* w = open_entry<w_teacher_subject>(QStringLiteral("w_teacher_subject"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有0名教师"));
    EXPECT_EQ(w->dw_1->columncount(), 6);
    {
        ExpectUnknownName unknown({QStringLiteral("column forth_subject")});
        EXPECT_EQ(w->dw_1->column_no(QStringLiteral("forth_subject")), 0);
    }
    for (const char* col : {"first_subject", "second_subject", "third_subject"})
        EXPECT_EQ(w->dw_1->values(QString::fromLatin1(col)), QStringList({"语文", "数学"})) << col;
    w->dw_1->setrow(0);
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你确定是从这儿开始插入吗?"), 1);
        script.expect_response(QStringLiteral("w_class_copy"), QStringLiteral("甲"));
        click(w, "cb_6");
    }
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("th_name")), QStringList({"张"}));
    click(w, "cb_9");
    EXPECT_EQ(stored(QStringLiteral("th_subject"), QStringLiteral("first_subject"), QStringLiteral("biao_name"), QStringLiteral("乙")),
              QStringList({"语文"}));
}

TEST_P(EarlierBuild, TheRulesGridHoldsTheSetColumnBeforeTheRowOrder) {
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    auto* w = open_entry<w_subject_class>(QStringLiteral("w_subject_class"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->columncount(), 17);
    EXPECT_EQ(w->dw_1->columnname(2), QStringLiteral("class_1"));
    EXPECT_EQ(w->dw_1->columnname(15), QStringLiteral("class_14"));
    EXPECT_EQ(w->dw_1->columnname(16), QStringLiteral("term_name"));
    EXPECT_EQ(w->dw_1->columnname(17), QStringLiteral("hanghao"));
    EXPECT_FALSE(w->dw_1->visible(16));
    EXPECT_FALSE(w->dw_1->visible(17));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("subject_name")), QStringList({"语文", "数学"}));
    w->dw_1->setitem(2, QStringLiteral("class_7"), QStringLiteral("禁止安排"));
    click(w, "cb_4");  // " 下一步" stores, then the lesson cells open
    EXPECT_NE(find_window(QStringLiteral("w_classes")), nullptr);
    EXPECT_EQ(stored(QStringLiteral("subject_class"), QStringLiteral("class_7"), QStringLiteral("biao_name"), QStringLiteral("甲")),
              QStringList({"允许安排", "禁止安排"}));
    EXPECT_EQ(stored(QStringLiteral("subject_class"), QStringLiteral("hanghao"), QStringLiteral("biao_name"), QStringLiteral("甲")),
              QStringList({"1", "2"}));
}

// The earlier build's fixed lessons have no set column (one row per class name): classes renamed
// in their list take their rows of fixed lessons along by the name alone, two swapped ones too.
TEST_P(EarlierBuild, RenamedClassesTakeTheirFixedLessonsAlong) {
    for (const auto& [cls, lesson] : {std::pair{"一班", "语文"}, {"二班", "数学"}})
        ASSERT_TRUE(seed_insert(QStringLiteral("class_kecheng_prior"),
                                {QStringLiteral("class_name"), QStringLiteral("class_1"), QStringLiteral("hanghao")},
                                {QString::fromUtf8(cls), QString::fromUtf8(lesson), 1}));
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    auto* w = open_entry<w_class>(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("输入有误,你输入的班级名称与2行的名称重复"));
        ASSERT_TRUE(choose_cell(*w->dw_1, 1, QStringLiteral("class_name"), QStringLiteral("二班")));
    }
    ASSERT_TRUE(choose_cell(*w->dw_1, 2, QStringLiteral("class_name"), QStringLiteral("一班")));
    EXPECT_TRUE(w->store());
    EXPECT_EQ(stored(QStringLiteral("class_kecheng_prior"), QStringLiteral("class_1"), QStringLiteral("class_name"), QStringLiteral("二班")),
              QStringList{"语文"});
    EXPECT_EQ(stored(QStringLiteral("class_kecheng_prior"), QStringLiteral("class_1"), QStringLiteral("class_name"), QStringLiteral("一班")),
              QStringList{"数学"});
}

ORVANE_DB_BACKENDS(EarlierBuild);

}  // namespace
}  // namespace orv::test
