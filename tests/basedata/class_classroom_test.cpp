// The room assignment "课程教室安排": its opening and switch with their missing-data messages, the
// room lists ("固定" after the rooms at opening, before them after a switch), rows that follow the
// classes by name with "固定" for a new class, the grade-wide copy of a room, and the buttons.
#include "basedata/w_class_classroom.h"
#include "class_grid_fixture.h"
#include "support/text_fit.h"

namespace orv::test {
namespace {

const QString kHint = QStringLiteral("提示");

class Rooms : public ClassGridTest {
protected:
    void SetUp() override {
        ClassGridTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed_rooms();
        seed_teacher(kSet, QStringLiteral("张"), QStringLiteral("语文"), 1);
    }
    // Stored out of row order: the lists follow hanghao.
    static void seed_rooms() {
        exec(QStringLiteral("DELETE FROM class_room"));
        const QStringList cols = {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")};
        seed_insert(QStringLiteral("class_room"), cols, {QStringLiteral("实验室"), 1, 2});
        seed_insert(QStringLiteral("class_room"), cols, {QStringLiteral("机房"), 2, 1});
    }
    w_class_classroom* open_rooms() { return open_on<w_class_classroom>(QStringLiteral("w_class_classroom")); }
};

TEST_P(Rooms, OpeningAndSwitchSendTheUserToTheMissingDataInTheirOwnOrder) {
    expect_missing(QStringLiteral("w_class_classroom"),
                   {
                       {"no classes", {"data_class"}, "你须先输入甲班级资料!", "w_class", "你须先输入甲班级资料!", "w_class"},
                       {"no subjects", {"subject_new"}, "你须先输入甲课程名称", "w_subject_name", "你须先输入课程名称", "w_subject_name"},
                       {"no rooms", {"class_room"}, "你须先输入功能室的资料!", "w_classroom", "你须先输入功能室的资料!", "w_classroom"},
                       {"no subjects and no classes", {"subject_new", "data_class"}, "你须先输入甲班级资料!", "w_class", "你须先输入课程名称", "w_subject_name"},
                   },
                   [] { seed_base(); seed_rooms(); });
}

TEST_P(Rooms, RoomListsAndRowsThatFollowTheClasses) {
    seed_row(QStringLiteral("class_classroom"), kSet, QStringLiteral("三班"), 1, {QStringLiteral("机房"), QStringLiteral("固定")});
    seed_row(QStringLiteral("class_classroom"), kSet, QStringLiteral("旧班"), 2, {QStringLiteral("机房")});
    w_class_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("课程教室安排"));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_name")), kClasses);
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("subject_1")), QStringList({"固定", "固定", "机房", "固定"}));
    const QStringList opening = kLibraryEdition ? QStringList({"机房", "实验室"}) : QStringList({"机房", "实验室", "固定"});
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_%1").arg(n)), opening) << n;
    EXPECT_FALSE(w->dw_1->visible(QStringLiteral("subject_4")));
    click(w, "cb_2");
    EXPECT_EQ(stored(QStringLiteral("class_classroom"), QStringLiteral("class_name"), QStringLiteral("biao_name"), kSet), kClasses);
    click(w, "cb_5");  // closes and keeps the set
    EXPECT_EQ(current_set().name, kSet);

    // After a switch "固定" comes first; lists are made anew for the rooms there are now.
    clear_current_set();
    w = open_entry<w_class_classroom>(QStringLiteral("w_class_classroom"));
    ASSERT_NE(w, nullptr);
    choose(w, kSet);
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_2")), QStringList({"固定", "机房", "实验室"}));
    exec(QStringLiteral("DELETE FROM class_room WHERE name = ?"), {QStringLiteral("机房")});
    choose(w, kSet);
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_2")), QStringList({"固定", "实验室"}));
}

TEST_P(Rooms, ARoomOfAGradesFirstClassGoesToItsLaterClasses) {
    w_class_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    const QString col = QStringLiteral("subject_2");
    type(*w->dw_1, 1, col, QStringLiteral("机房"));
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"机房", "机房", "固定", "机房"}));
    type(*w->dw_1, 2, col, QStringLiteral("实验室"));  // not the first of 初一
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"机房", "实验室", "固定", "机房"}));
    type(*w->dw_1, 1, col, QStringLiteral("固定"));
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"固定", "固定", "固定", "固定"}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("subject_1")), QStringList({"固定", "固定", "固定", "固定"}));
}

TEST_P(Rooms, StepsStoreFirst) {
    if (!window_registered(QStringLiteral("w_prior_step")))
        register_window(QStringLiteral("w_prior_step"), [] { return std::make_unique<Window>(WindowKind::Main); });
    for (const auto& [button, target] : {std::pair{"cb_4", "w_prior_step"}, std::pair{"cb_3", "w_class_teacher"}}) {
        SCOPED_TRACE(button);
        close_all_windows();
        exec(QStringLiteral("DELETE FROM class_classroom"));
        w_class_classroom* w = open_rooms();
        ASSERT_NE(w, nullptr);
        click(w, button);
        EXPECT_EQ(find_window(QStringLiteral("w_class_classroom")), nullptr);
        EXPECT_NE(find_window(QString::fromLatin1(target)), nullptr);
        EXPECT_EQ(count_rows(QStringLiteral("class_classroom"), QStringLiteral("biao_name"), kSet), 4);
    }
}

// Under the Chinese face the columns are as wide as their subject and the box of the longest room,
// no wider: eight subjects stand side by side in the grid (laid out for 20 characters, four filled
// it), each room shows whole in its list, and a switch lays the columns out for the set shown.
TEST_P(Rooms, ColumnsAsWideAsTheirSubjectAndLongestRoom) {
    ChineseDesktopFont chinese;
    exec(QStringLiteral("DELETE FROM subject_new"));
    const QStringList subjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"), QStringLiteral("物理"),
                                  QStringLiteral("化学"), QStringLiteral("生物"), QStringLiteral("历史"), QStringLiteral("信息技术")};
    seed_subjects(subjects);
    w_class_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clipped_columns(*w->dw_1, true).isEmpty()) << clipped_columns(*w->dw_1, true).join(QLatin1Char('\n')).toStdString();
    const auto no_wider_than_needed = [&] {
        for (int n = 0; n <= subjects.size(); ++n) {
            const QString col = n == 0 ? QStringLiteral("class_name") : QStringLiteral("subject_%1").arg(n);
            EXPECT_LE(w->dw_1->width(col), shown_width_needed(*w->dw_1, w->dw_1->column_no(col)) + 8) << col.toStdString();
        }
    };
    no_wider_than_needed();

    // A room of a long name: every list shows it whole; the columns fit it, scrolling if they must.
    const QString lab = QStringLiteral("物理化学生物综合实验室");
    seed_insert(QStringLiteral("class_room"), {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")},
                {lab, 1, 3});
    clear_current_set();
    w->close();
    w = open_entry<w_class_classroom>(QStringLiteral("w_class_classroom"));
    ASSERT_NE(w, nullptr);
    choose(w, kSet);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clipped_columns(*w->dw_1, false).isEmpty()) << clipped_columns(*w->dw_1, false).join(QLatin1Char('\n')).toStdString();
    no_wider_than_needed();
}

ORVANE_DB_BACKENDS(Rooms);

}  // namespace
}  // namespace orv::test
