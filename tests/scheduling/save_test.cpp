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
    // The teacher timetable is read inside the save's transaction, after the class rows are
    // written: a failed read of it must still leave nothing stored.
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

// Another copy of the program stores work of its own in the set's class timetable after this
// window loaded it (the test's second connection). Every cell this save writes is compared with
// what the window read: where the other copy's work meets it, the save stops naming the class, the
// day and the period (2 days of 3 periods: cell 4 is day 2, period 1), stores nothing and keeps the
// grid's changes; elsewhere the other copy's work stands and the teacher timetable follows it.
TEST_P(SaveTimetableTest, AnotherCopysWorkInTheCellsASaveWritesStopsIt) {
    const QString c1 = QStringLiteral("一班"), c2 = QStringLiteral("二班");
    const auto refused = [&](const QString& named) {
        Script script;
        script.expect_box(QStringLiteral("警告"), kSaveFailed);
        EXPECT_EQ(save_timetables(*dw_1, *dw_2, kOddSet, column_texts(*loaded.ds_teach, QStringLiteral("th_name"))),
                  TimetableSave::Refused);
        const QString reason = script.boxes().empty() ? QString() : script.boxes().front().box.reason;
        EXPECT_TRUE(reason.contains(named)) << reason.toStdString();
    };

    // The window read no timetable; the other copy stored 一班's first.
    const QString insert = QStringLiteral("INSERT INTO class_kecheng (class_name, biao_name, hanghao, class_2) VALUES (?, ?, 1, ?)");
    ASSERT_EQ(run_elsewhere(db(), {{insert, {c1, kOddSet, kMa}}}), QString());
    refused(QStringLiteral("“一班”星期一第2节的课"));
    EXPECT_EQ(class_row(c1), (QStringList{N, kMa, N, N, N, N, N}));
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 1);
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 0);
    EXPECT_EQ(dw_1->modifiedcount(), 2);
    const QString remove = QStringLiteral("DELETE FROM class_kecheng WHERE class_name = ? AND biao_name = ?");
    ASSERT_EQ(run_elsewhere(db(), {{remove, {c1, kOddSet}}}), QString());
    ASSERT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);

    // A cell changed there and here.
    ASSERT_EQ(lesson_change_elsewhere(db(), kOddSet, c2, 4, kMa, 6), QString());
    dw_1->setitem(2, QStringLiteral("class_4"), kZh);
    refused(QStringLiteral("“二班”星期二第1节的课"));
    EXPECT_EQ(class_row(c2).value(3), kMa);
    expect_teachers_derived(kOddSet, 6);
    EXPECT_EQ(dw_1->getitemstring(2, QStringLiteral("class_4")), kZh);

    // The row deleted there, a cell of it changed here.
    ASSERT_EQ(run_elsewhere(db(), {{remove, {c2, kOddSet}}}), QString());
    refused(QStringLiteral("“二班”的课程表在本窗口读取之后已被另一个用户删除"));
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 1);

    // Taken back by the other copy, with its cell 4 as this window read it, the same grid stores
    // its changes; cell 4 of 一班 (the other copy's 数学 there, in a cell this grid does not write)
    // stays, and its teacher 李 has it.
    const QString reinsert = QStringLiteral("INSERT INTO class_kecheng (class_name, biao_name, hanghao, class_4) VALUES (?, ?, 2, ?)");
    ASSERT_EQ(run_elsewhere(db(), {{reinsert, {c2, kOddSet, B}}}), QString());
    ASSERT_EQ(lesson_change_elsewhere(db(), kOddSet, c1, 4, kMa, 6), QString());
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    sqlca.rollback();
    EXPECT_EQ(class_row(c1).value(3), kMa);
    EXPECT_EQ(class_row(c2).value(3), kZh);
    EXPECT_EQ(teacher_row(QStringLiteral("李")).value(3), c1);
    expect_teachers_derived(kOddSet, 6);
}

// The rows of a class that left the set are deleted by the next save, compared whole as they were
// read: the other copy's lesson in one of them stops the save; a row it deleted already is gone.
TEST_P(SaveTimetableTest, ARowTheSaveDeletesIsComparedWhole) {
    ASSERT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    const QString c2 = QStringLiteral("二班");
    for (const char* table : {"class_subject", "class_teacher", "class_classroom", "class_classes"})
        ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM %1 WHERE class_name = ? AND biao_name = ?").arg(QLatin1String(table)),
                              {c2, kOddSet}));
    ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM data_class WHERE class_name = ? AND term = ?"), {c2, kOddSet}));
    load_set(kOddSet);
    ASSERT_EQ(dw_1->deletedcount(), 1);

    ASSERT_EQ(lesson_change_elsewhere(db(), kOddSet, c2, 3, kMa, 6), QString());
    {
        Script script;
        script.expect_box(QStringLiteral("警告"), kSaveFailed);
        EXPECT_EQ(save_timetables(*dw_1, *dw_2, kOddSet, column_texts(*loaded.ds_teach, QStringLiteral("th_name"))),
                  TimetableSave::Refused);
        ASSERT_FALSE(script.boxes().empty());
        EXPECT_TRUE(script.boxes().front().box.reason.contains(QStringLiteral("“二班”星期一第3节的课")));
    }
    EXPECT_EQ(class_row(c2).value(2), kMa);

    ASSERT_EQ(lesson_change_elsewhere(db(), kOddSet, c2, 0, QVariant(), 6), QString());
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 1);
    EXPECT_EQ(dw_1->deletedcount(), 0);
}

// A save whose first attempt fails after it has written the class rows (here: another
// connection's save of the same rows at the same time, once) is run again whole: the second
// attempt reads the set's rows afresh, compares and writes again, and lays the teacher rows out
// anew, so that every row is stored once.
TEST_P(SaveTimetableTest, ASecondAttemptStartsFromScratch) {
    if (GetParam() != Backend::PostgreSQL) GTEST_SKIP() << "needs a failure a server reports once";
    store_old_teacher_row(kOddSet);
    ASSERT_TRUE(seed_exec(QStringLiteral("CREATE SEQUENCE once_only"), {}));
    ASSERT_TRUE(seed_exec(QStringLiteral("CREATE FUNCTION fail_once() RETURNS trigger AS $$ BEGIN IF nextval('once_only') = 1 "
                                         "THEN RAISE EXCEPTION 'could not serialize access due to concurrent update' USING "
                                         "ERRCODE = '40001'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"),
                          {}));
    ASSERT_TRUE(seed_exec(QStringLiteral("CREATE TRIGGER fail_once BEFORE INSERT ON teacher_subject FOR EACH ROW "
                                         "EXECUTE FUNCTION fail_once()"),
                          {}));
    EXPECT_EQ(save_expecting({{kSavedTitle, kSavedText}}), TimetableSave::Saved);
    sqlca.rollback();
    std::vector<QVariantList> tried;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT last_value FROM once_only"), {}, tried));
    EXPECT_EQ(tried.front().front().toInt(), 1 + kTeachers.size());  // one failed insert, then every teacher's
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kOddSet), 2);
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kOddSet), 4);
    EXPECT_EQ(teacher_row(QStringLiteral("张")), (QStringList{QStringLiteral("一班"), N, QStringLiteral("二班"), N, N, QStringLiteral("一班"), N}));
    expect_teachers_derived(kOddSet, 6);
    EXPECT_EQ(dw_1->modifiedcount(), 0);
    EXPECT_EQ(dw_2->modifiedcount() + dw_2->deletedcount(), 0);
}

ORVANE_DB_BACKENDS(SaveTimetableTest);

}  // namespace
}  // namespace orv::test
