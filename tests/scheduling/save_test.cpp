// Saving the class and teacher timetables through the real database: what is written for a set
// whose name holds quotes, blanks and wildcard characters, and what is not written when the
// database refuses, a read fails or the set's lists changed since loading.
#include "engine/working_state.h"
#include "timetable/save_timetable.h"
#include "support/read_only_file.h"
#include "support/script.h"
#include "timetable_fixture.h"

namespace orv::test {
namespace {

const QString kSaveFailed = QStringLiteral("发生错误,造成数据无法储存");
const QString B = QStringLiteral(" ");
const QString N;  // no value

// 30 characters: blanks at both ends and inside, quotes, an SQL comment and LIKE wildcards.
const QString kOddSet = QStringLiteral(" 初一 '上' \"期\"%_;--") + QString(13, QChar(0x8868)) + QStringLiteral(" ");
// Sets whose rows no save of kOddSet may touch: another name, one that kOddSet would match as a
// LIKE pattern, and kOddSet without its outer blanks.
const QString kOther = QStringLiteral("其他");
const QString kLookAlike = QStringLiteral(" 初一 '上' \"期\"ab;--") + QString(13, QChar(0x8868)) + QStringLiteral(" ");
const QString kTrimmed = kOddSet.trimmed();
const QStringList kOtherSets = {kOther, kLookAlike, kTrimmed};

// The run's result for the two classes, week cells 1..6.
const std::vector<QStringList> kResult = {
    {QStringLiteral("语文"), QStringLiteral("数学"), B, QStringLiteral("英语"), QStringLiteral("体育"), QStringLiteral("语文")},
    {QStringLiteral("数学"), QStringLiteral("语文"), QStringLiteral("英语"), B, QStringLiteral("语文"), QStringLiteral("体育")},
};

class SaveTimetableTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(kOddSet.size(), 30);
        ASSERT_TRUE(small_timetable_set(kOddSet).write());
        for (const QString& other : kOtherSets) {
            ASSERT_TRUE(small_timetable_set(other).write());
            store_old_teacher_row(other);
            ASSERT_TRUE(seed_timetable_row(other, QStringLiteral("一班"), 1, QStringLiteral("初一"), {{1, QStringLiteral("旧课")}}));
        }
        load_set(kOddSet);
        ASSERT_FALSE(HasFatalFailure());
        show_result(kResult);
    }

    // A teacher row of an earlier save: 张 teaching "旧班" in week cell 1.
    static void store_old_teacher_row(const QString& set) {
        ASSERT_TRUE(seed_insert(QStringLiteral("teacher_subject"),
                                {QStringLiteral("th_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao"), QStringLiteral("class_1")},
                                {QStringLiteral("张"), set, 1, QStringLiteral("旧班")}));
    }

    TimetableSave save_expecting(std::initializer_list<std::pair<QString, QString>> boxes) {
        Script script;
        for (const auto& [title, text] : boxes) script.expect_box(title, text);
        return save_timetables(*dw_1, *dw_2, kOddSet, column_texts(*loaded.ds_teach, QStringLiteral("th_name")));
    }

    QStringList teacher_row(const QString& name) {
        return stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), name, kOddSet, 7);
    }
    QStringList class_row(const QString& name, const QString& set = kOddSet) {
        return stored_cells(QStringLiteral("class_kecheng"), QStringLiteral("class_name"), name, set, 7);
    }
    void expect_other_sets_untouched() {
        for (const QString& other : kOtherSets) {
            EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), other), 1);
            EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("张"), other, 1),
                      QStringList{QStringLiteral("旧班")});
            EXPECT_EQ(class_row(QStringLiteral("一班"), other).value(0), QStringLiteral("旧课"));
        }
    }
};

TEST_P(SaveTimetableTest, StoresBothTimetablesUnderTheWholeName) {
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);

    sqlca.rollback();  // only what was committed counts
    EXPECT_EQ(class_row(QStringLiteral("一班")), (QStringList{QStringLiteral("语文"), QStringLiteral("数学"), B,
                                                                QStringLiteral("英语"), QStringLiteral("体育"),
                                                                QStringLiteral("语文"), N}));
    EXPECT_EQ(class_row(QStringLiteral("二班")), (QStringList{QStringLiteral("数学"), QStringLiteral("语文"),
                                                                QStringLiteral("英语"), B, QStringLiteral("语文"),
                                                                QStringLiteral("体育"), N}));
    EXPECT_EQ(stored_hanghao(QStringLiteral("class_kecheng"), QStringLiteral("class_name"), QStringLiteral("二班"), kOddSet).toInt(), 2);

    // Blank cells, the lesson without a teacher (一班 体育) and the one whose teacher is no teacher
    // of the set (二班 体育) reach no teacher; 赵 teaches nothing and still has a row.
    const QString c1 = QStringLiteral("一班"), c2 = QStringLiteral("二班");
    EXPECT_EQ(teacher_row(QStringLiteral("张")), (QStringList{c1, N, c2, N, N, c1, N}));
    EXPECT_EQ(teacher_row(QStringLiteral("李")), (QStringList{c2, c1, N, N, N, N, N}));
    EXPECT_EQ(teacher_row(QStringLiteral("王")), (QStringList{N, c2, N, c1, c2, N, N}));
    EXPECT_EQ(teacher_row(QStringLiteral("赵")), (QStringList{N, N, N, N, N, N, N}));
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 4);
    for (int t = 1; t <= kTeachers.size(); ++t)
        EXPECT_EQ(stored_hanghao(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), kTeachers[t - 1], kOddSet).toInt(),
                  t * 10);
    expect_other_sets_untouched();
}

TEST_P(SaveTimetableTest, LaterSaveRebuildsTheTeacherRowsAndNothingChangedWritesNothing) {
    ASSERT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    EXPECT_EQ(save_expecting({}), TimetableSave::Unchanged);

    // 一班's first lesson becomes 数学 (李): 张 loses 一班 there, 李 teaches both classes there and
    // keeps the later one.
    dw_1->setitem(1, QStringLiteral("class_1"), QStringLiteral("数学"));
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    sqlca.rollback();
    EXPECT_EQ(teacher_row(QStringLiteral("张")).value(0), N);
    EXPECT_EQ(teacher_row(QStringLiteral("李")).value(0), QStringLiteral("二班"));
    EXPECT_EQ(class_row(QStringLiteral("一班")).value(0), QStringLiteral("数学"));

    // The set reloaded from the stored rows shows them again.
    load_set(kOddSet);
    EXPECT_EQ(dw_1->rowcount(), 2);
    EXPECT_EQ(dw_1->getitemstring(1, QStringLiteral("class_1")), QStringLiteral("数学"));
    EXPECT_EQ(dw_1->getitemstring(2, QStringLiteral("class_4")), B);
}

TEST_P(SaveTimetableTest, EitherRefusedTimetableStoresNeitherAndTheNextPressStoresBoth) {
    for (const QString& table : {QStringLiteral("class_kecheng"), QStringLiteral("teacher_subject")}) {
        SCOPED_TRACE(table.toStdString());
        seed_exec(QStringLiteral("DELETE FROM teacher_subject WHERE biao_name = ?"), {kOddSet});
        seed_exec(QStringLiteral("DELETE FROM class_kecheng WHERE biao_name = ?"), {kOddSet});
        load_set(kOddSet);
        ASSERT_FALSE(HasFatalFailure());
        show_result(kResult);
        store_old_teacher_row(kOddSet);  // which a failed save must keep
        refuse_writes(GetParam(), table);
        EXPECT_EQ(save_expecting({{QStringLiteral("警告"), kSaveFailed}}), TimetableSave::Failed);
        sqlca.rollback();
        // The old pair stays: no class row, the teacher row of the earlier save.
        EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 0);
        EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 1);
        EXPECT_EQ(teacher_row(QStringLiteral("张")).value(0), QStringLiteral("旧班"));
        EXPECT_EQ(dw_1->modifiedcount(), 2);  // kept for the next try

        allow_writes(GetParam(), table);
        EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
        sqlca.rollback();
        EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 2);
        EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 4);
        EXPECT_EQ(teacher_row(QStringLiteral("张")).value(0), QStringLiteral("一班"));
        EXPECT_EQ(save_expecting({}), TimetableSave::Unchanged);
    }
}

TEST_P(SaveTimetableTest, SaveThatFailedOnAReadOnlyFileStoresBothWhenRetried) {
    if (GetParam() != Backend::SQLite) GTEST_SKIP() << "needs a database file of its own";
    store_old_teacher_row(kOddSet);
    {
        ReadOnlyFile read_only(db().dir() + QStringLiteral("/test.db"));
        if (!read_only.ok()) GTEST_SKIP() << "no file can be made read-only here";
        EXPECT_EQ(save_expecting({{QStringLiteral("警告"), kSaveFailed}}), TimetableSave::Failed);
    }
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 0);
    EXPECT_EQ(teacher_row(QStringLiteral("张")).value(0), QStringLiteral("旧班"));

    // Writable again: the same press stores both timetables, and says so.
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    sqlca.rollback();  // only what was committed counts
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 2);
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 4);
    EXPECT_EQ(teacher_row(QStringLiteral("张")).value(0), QStringLiteral("一班"));
    EXPECT_EQ(class_row(QStringLiteral("一班")).value(0), QStringLiteral("语文"));
    expect_other_sets_untouched();
}

TEST_P(SaveTimetableTest, FailedReadStopsBeforeAnythingIsWritten) {
    seed_exec(QStringLiteral("INSERT INTO teacher_subject (th_name, biao_name, hanghao) VALUES (?, ?, 1)"),
             {QStringLiteral("张"), kOddSet});
    // The teacher timetable is read last, after the checks: a failed read of it must still stop
    // the save before the class timetable is written.
    for (const QString& table : {QStringLiteral("th_subject"), QStringLiteral("class_teacher"),
                                 QStringLiteral("subject_new"), QStringLiteral("teacher_subject")}) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table), {}));
        EXPECT_EQ(save_expecting({{kSaveWarnTitle, kReadFailedText}}), TimetableSave::ReadFailed);
        ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(table), {}));
        EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 0);
        EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 1);
    }
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
}

// A change of the set's lists between loading and saving, and the statement that undoes it.
struct ListChange {
    const char* what;
    const char* change;
    const char* undo;
};

TEST_P(SaveTimetableTest, ChangedSubjectsOrTeachersSinceLoadingAreRefused) {
    const ListChange changes[] = {
        {"new teacher", "INSERT INTO th_subject (th_name, biao_name, hanghao) VALUES ('孙', ?, 50)",
         "DELETE FROM th_subject WHERE th_name = '孙' AND biao_name = ?"},
        {"teachers reordered", "UPDATE th_subject SET hanghao = 100 - hanghao WHERE biao_name = ?",
         "UPDATE th_subject SET hanghao = 100 - hanghao WHERE biao_name = ?"},
        {"teacher renamed", "UPDATE th_subject SET th_name = '钱' WHERE th_name = '赵' AND biao_name = ?",
         "UPDATE th_subject SET th_name = '赵' WHERE th_name = '钱' AND biao_name = ?"},
        {"assignment changed", "UPDATE class_teacher SET subject_1 = '赵' WHERE class_name = '一班' AND biao_name = ?",
         "UPDATE class_teacher SET subject_1 = '张' WHERE class_name = '一班' AND biao_name = ?"},
        {"teacher given to a lesson without one",
         "UPDATE class_teacher SET subject_4 = '赵' WHERE class_name = '一班' AND biao_name = ?",
         "UPDATE class_teacher SET subject_4 = NULL WHERE class_name = '一班' AND biao_name = ?"},
        {"subject renamed", "UPDATE subject_new SET subject_name = '国文' WHERE subject_no = 1",
         "UPDATE subject_new SET subject_name = '语文' WHERE subject_no = 1"},
        {"subject added", "INSERT INTO subject_new (subject_name, subject_no) VALUES ('美术', 5)",
         "DELETE FROM subject_new WHERE subject_name = '美术'"},
    };
    const auto params = [](const char* sql) {
        return QString::fromUtf8(sql).contains(QLatin1Char('?')) ? QVariantList{kOddSet} : QVariantList{};
    };
    for (const ListChange& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(seed_exec(QString::fromUtf8(c.change), params(c.change)));
        EXPECT_EQ(save_expecting({{kSaveWarnTitle, kListsChangedText}}), TimetableSave::Refused);
        EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 0);
        EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 0);
        ASSERT_TRUE(seed_exec(QString::fromUtf8(c.undo), params(c.undo)));
    }
    // With the lists as loaded the same grid is saved.
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    expect_other_sets_untouched();
}

ORVANE_DB_BACKENDS(SaveTimetableTest);

}  // namespace
}  // namespace orv::test
