// The earlier build of the pre-arrangement window: its switch checks the chosen set's data as the
// opening does (subjects first), its fixed lessons are kept by class name alone, and its teacher
// and room pages have no clear button.
#include "prearrange/prior_fixture.h"

#include "core/edition.h"

namespace orv::test {
namespace {

// Stops the compilation where the edition flag is off, since the expectations below hold only for
// the earlier build.
static_assert(kLibraryEdition);

const QString kHint = QStringLiteral("提示");

// Adds nothing to the fixture; it gives these tests a suite name of their own, which the
// instantiation at the end refers to.
class EarlierBuild : public PriorTest {};

TEST_P(EarlierBuild, TheSwitchChecksTheChosenSetsData) {
    struct Case {
        SeedPart left_out;
        QString text;
        const char* window;
    };
    const std::vector<Case> cases = {
        {SeedPart::Subjects, QStringLiteral("请输入高一上学期课程资料!"), "w_subject_name"},
        {SeedPart::Classes, QStringLiteral("请输入高一上学期班级资料"), "w_class"},
        {SeedPart::RoomOfClass, QStringLiteral("请输入功能室安排资料"), "w_class_classroom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // All cases share one test and its database, so rows written for the previous case would
        // supply the very part this one leaves out.
        for (const char* table : {"biao_name", "subject_new", "data_class", "th_subject", "class_room", "class_teacher",
                                  "class_classroom", "class_subject", "subject_class", "class_classes", "class_kecheng_prior",
                                  "disable_teacher", "disable_classroom"})
            ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)), {}));
        // Subjects and classes missing at once: the subjects are asked for first.
        SetSeed s = small_set();
        s.without(c.left_out);
        if (c.left_out == SeedPart::Subjects) s.without(SeedPart::Classes);
        ASSERT_TRUE(s.write());
        // Opened with no set chosen, so the check under test is the one made by the choice in
        // ddlb_1 and not the one made on opening.
        auto* w = open_without_set();
        ASSERT_NE(w, nullptr);
        Script script;
        // Announced before the choice, because the box comes up while choose is still running.
        script.expect_box(kHint, c.text);
        ASSERT_TRUE(choose(*w->ddlb_1, kSet));
        script.finish();
        // A failed check leaves the pre-arrangement window gone and the window for the missing
        // data open, for example w_class when the classes were left out.
        EXPECT_EQ(find_window(QStringLiteral("w_prior_step")), nullptr);
        EXPECT_NE(find_window(QString::fromLatin1(c.window)), nullptr);
        // The next case must find only the windows its own choice opens.
        close_windows();
    }
}

TEST_P(EarlierBuild, FixedLessonsAreKeptByClassNameForEverySet) {
    ASSERT_TRUE(small_set().write());  // 一班 has 语文 fixed in cells 1 and 2
    SetSeed other(QStringLiteral("乙"), 5, 7);
    // Only the parts named in only() are written and fixed lessons are not among them, so any that
    // show up in 乙 come from the first set.
    other.subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("物理")})
        .klass(QStringLiteral("一班")).klass(QStringLiteral("三班")).teacher(QStringLiteral("张老师"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 5, QStringLiteral("张老师"))
        .only({SeedPart::SetRow, SeedPart::Classes, SeedPart::Teachers, SeedPart::TeacherOfClass, SeedPart::RoomOfClass});
    ASSERT_TRUE(other.write());
    auto* w = open_on(QStringLiteral("乙"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_3, QStringLiteral("class_name")), QStringList({"一班", "三班"}));
    EXPECT_EQ(w->dw_3->getitemstring(1, QStringLiteral("class_1")), QStringLiteral("语文"));
    // The count takes in both inherited cells, 1 and 2.
    EXPECT_EQ(w->state().th_used(1, 1), 2);
    press(*w, QStringLiteral("cb_5"));
    // 一班 belongs to both sets but has one row here; rows kept per set would list it twice.
    EXPECT_EQ(stored(QStringLiteral("class_kecheng_prior"), QStringLiteral("class_name"), QString(), QVariant(),
                     QStringLiteral("class_name")),
              QStringList({"一班", "三班"}));
}

TEST_P(EarlierBuild, Layout) {
    ASSERT_TRUE(small_set().write());
    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    // The lookup by name must give null: the buttons are absent, not merely hidden.
    EXPECT_EQ(w->button(QStringLiteral("cb_4")), nullptr);
    EXPECT_EQ(w->button(QStringLiteral("cb_16")), nullptr);
    EXPECT_EQ(w->button(QStringLiteral("cb_9"))->x(), 1746);
    EXPECT_EQ(w->button(QStringLiteral("cb_12"))->x(), 1728);
    EXPECT_EQ(w->button(QStringLiteral("cb_13"))->x(), 2418);
    EXPECT_EQ(w->button(QStringLiteral("cb_21"))->width(), 384);
    EXPECT_EQ(w->button(QStringLiteral("cb_21"))->height(), 128);
}

// TEST_P only defines the tests; without this instantiation none of them would run.
ORVANE_DB_BACKENDS(EarlierBuild);

}  // namespace
}  // namespace orv::test
