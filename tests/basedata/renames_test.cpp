// Names that hold together: a class, a teacher, a special room or a subject renamed in its list takes
// every row that names it along, in the same save, on both databases; two names typed over each
// other are stored swapped and carried both ways; and the set then loads for scheduling whole.
#include "entry_fixture.h"
#include "support/window_fixture.h"
#include "timetable/set_load.h"

namespace orv::test {
namespace {

const QString kFirst = QStringLiteral("甲");
const QString kSecond = QStringLiteral("乙");

// One row of a table, found by its name (within a set, where the table has a set column), and what
// one of its columns holds; `value` nullptr: no such row.
struct Stored {
    const char* table;
    const char* name_column;
    const char* name;
    const char* set;  // "" for a table of every set
    const char* column;
    const char* value;
};

QString set_column_of(const QString& table) {
    if (table == QLatin1String("data_class")) return QStringLiteral("term");
    if (table == QLatin1String("class_kecheng_prior")) return QStringLiteral("term_name");
    return QStringLiteral("biao_name");
}

// The name typed over the name of row `row` of a list, and the warning it gets while another row
// still holds that name (the list's own; nullptr: none).
struct Edit {
    int row;
    const char* name;
    const char* warning = nullptr;
};

struct Case {
    const char* what;
    const char* window;
    const char* column;
    std::vector<Edit> edits;
    std::vector<Stored> after;
    std::vector<const char*> before = {};  // statements that set the case up, after the seed
    bool loads_whole = true;                // the set then loads for scheduling with nothing missing
};

const Case kCases[] = {
    {"a teacher renamed",
     "w_teacher_subject",
     "th_name",
     {{3, "吴老师"}},
     {
         {"class_teacher", "class_name", "一班", "甲", "subject_3", "吴老师"},
         {"class_teacher", "class_name", "二班", "甲", "subject_3", "吴老师"},
         {"disable_teacher", "th_name", "吴老师", "甲", "c_30", "禁止"},
         {"disable_teacher", "th_name", "吴体育", "甲", "c_30", nullptr},
         {"teacher_subject", "th_name", "吴老师", "甲", "class_2", "二班"},
         // The teacher of the same name in another set is another teacher.
         {"class_teacher", "class_name", "一班", "乙", "subject_3", "吴体育"},
         {"disable_teacher", "th_name", "吴体育", "乙", "c_30", "禁止"},
     }},
    {"a class renamed",
     "w_class",
     "class_name",
     {{1, "1班"}},
     {
         {"class_classes", "class_name", "1班", "甲", "class_1", "安排"},
         {"class_subject", "class_name", "1班", "甲", "subject_1", "5"},
         {"class_teacher", "class_name", "1班", "甲", "subject_1", "张"},
         {"class_classroom", "class_name", "1班", "甲", "subject_1", "机房"},
         {"class_kecheng_prior", "class_name", "1班", "甲", "class_1", "语文"},
         {"class_kecheng", "class_name", "1班", "甲", "class_1", "语文"},
         {"class_kecheng", "class_name", "一班", "甲", "class_1", nullptr},
         {"teacher_subject", "th_name", "张", "甲", "class_1", "1班"},
         {"classroom_subject", "class_room", "机房", "甲", "class_1", "1班"},
         {"class_teacher", "class_name", "一班", "乙", "subject_3", "吴体育"},
     }},
    {"a room renamed",
     "w_classroom",
     "class_room",
     {{2, "音乐室"}},
     {
         // Rooms belong to every set.
         {"class_classroom", "class_name", "一班", "甲", "subject_3", "音乐室"},
         {"class_classroom", "class_name", "一班", "乙", "subject_3", "音乐室"},
         {"disable_classroom", "classroom_name", "音乐室", "甲", "c_4", "禁止"},
         {"disable_classroom", "classroom_name", "琴房", "甲", "c_4", nullptr},
         {"classroom_subject", "class_room", "音乐室", "甲", "class_2", "二班"},
     }},
    {"a subject renamed",
     "w_subject_name",
     "subject_name",
     {{3, "体育健康"}},
     {
         // Subjects belong to every set, and to the exams.
         {"th_subject", "th_name", "吴体育", "甲", "first_subject", "体育健康"},
         {"th_subject", "th_name", "吴体育", "乙", "first_subject", "体育健康"},
         {"subject_class", "subject_name", "体育健康", "甲", "class_3", "禁止安排"},
         {"subject_class", "subject_name", "体育健康", "乙", "class_1", "允许安排"},
         {"subject_class", "subject_name", "体育", "甲", "class_3", nullptr},
         {"class_kecheng_prior", "class_name", "二班", "甲", "class_2", "体育健康"},
         {"class_kecheng", "class_name", "一班", "甲", "class_2", "体育健康"},
         {"kaoshi_anpai", "kaoshi_name", "考室1", "", "anpai_1", "体育健康"},
     }},
    {"a teacher stored without a name, named now",
     "w_teacher_subject",
     "th_name",
     {{4, "新老师"}},
     {
         {"th_subject", "th_name", "新老师", "甲", "hanghao", "4"},
         // An empty cell names nobody: it stays empty.
         {"class_teacher", "class_name", "二班", "甲", "subject_4", ""},
     },
     {"INSERT INTO th_subject (th_name, biao_name, hanghao) VALUES ('', '甲', 4)",
      "UPDATE class_teacher SET subject_4 = '' WHERE class_name = '二班'"},
     false},
    {"two rooms swapped",
     "w_classroom",
     "class_room",
     {{1, "琴房", "输入有误,你输入的教室名称与2行的名称重复"}, {2, "机房"}},
     {
         {"class_room", "name", "琴房", "", "limit_count", "1"},
         {"class_room", "name", "机房", "", "limit_count", "2"},
         {"class_classroom", "class_name", "一班", "甲", "subject_1", "琴房"},
         {"class_classroom", "class_name", "一班", "甲", "subject_3", "机房"},
         {"disable_classroom", "classroom_name", "琴房", "甲", "c_5", "禁止"},
         {"disable_classroom", "classroom_name", "机房", "甲", "c_4", "禁止"},
         {"classroom_subject", "class_room", "琴房", "甲", "class_1", "一班"},
         {"classroom_subject", "class_room", "机房", "甲", "class_2", "二班"},
     }},
    {"two teachers swapped",
     "w_teacher_subject",
     "th_name",
     {{1, "李", "输入有误,你输入的教师名称与2行的名称重复"}, {2, "张"}},
     {
         {"class_teacher", "class_name", "一班", "甲", "subject_1", "李"},
         {"class_teacher", "class_name", "一班", "甲", "subject_2", "张"},
         {"disable_teacher", "th_name", "李", "甲", "c_3", "禁止"},
         {"disable_teacher", "th_name", "张", "甲", "c_3", "允许"},
         {"teacher_subject", "th_name", "李", "甲", "class_1", "一班"},
     }},
    {"two classes swapped",
     "w_class",
     "class_name",
     {{1, "二班", "输入有误,你输入的班级名称与2行的名称重复"}, {2, "一班"}},
     {
         {"class_classes", "class_name", "一班", "甲", "class_35", "不安排"},
         {"class_classes", "class_name", "二班", "甲", "class_35", "安排"},
         {"class_kecheng_prior", "class_name", "二班", "甲", "class_1", "语文"},
         {"class_kecheng_prior", "class_name", "一班", "甲", "class_2", "体育"},
         {"teacher_subject", "th_name", "张", "甲", "class_1", "二班"},
         {"teacher_subject", "th_name", "吴体育", "甲", "class_2", "一班"},
     }},
    {"two subjects swapped",
     "w_subject_name",
     "subject_name",
     {{1, "数学"}, {2, "语文"}},
     {
         {"subject_new", "subject_name", "数学", "", "subject_no", "1"},
         {"subject_class", "subject_name", "数学", "甲", "class_2", "优先安排"},
         {"subject_class", "subject_name", "语文", "甲", "class_2", "允许安排"},
         {"th_subject", "th_name", "张", "甲", "first_subject", "数学"},
         {"th_subject", "th_name", "李", "甲", "first_subject", "语文"},
         {"class_kecheng", "class_name", "一班", "甲", "class_1", "数学"},
         {"class_kecheng_prior", "class_name", "一班", "甲", "class_1", "数学"},
         {"kaoshi_anpai", "kaoshi_name", "考室1", "", "anpai_2", "语文"},
     }},
};

class Renames : public EntryTest {
protected:
    // Set 甲: 一班 and 二班 taught 语文 by 张 (in 机房 for 一班), 数学 by 李 and 体育 by 吴体育 (in
    // 琴房); 二班 has no lesson in cell 35; the stored timetables, the unavailable cells, the fixed
    // lessons and an exam room's plan name them. Set 乙 has a class 一班 and a teacher 吴体育 too.
    void seed() {
        SetSeed a(kFirst, 5, 7);
        a.subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("体育")})
            .room(QStringLiteral("机房"), 1)
            .room(QStringLiteral("琴房"), 2)
            .klass(QStringLiteral("一班"))
            .klass(QStringLiteral("二班"))
            .teacher(QStringLiteral("张"))
            .teacher(QStringLiteral("李"))
            .teacher(QStringLiteral("吴体育"))
            .rule(QStringLiteral("语文"), 2, QStringLiteral("优先安排"))
            .rule(QStringLiteral("体育"), 3, QStringLiteral("禁止安排"))
            .no_lesson(QStringLiteral("二班"), 35)
            .fixed(QStringLiteral("一班"), 1, QStringLiteral("语文"))
            .fixed(QStringLiteral("二班"), 2, QStringLiteral("体育"))
            .teacher_off(QStringLiteral("张"), 3)
            .teacher_off(QStringLiteral("吴体育"), 30)
            .room_off(QStringLiteral("琴房"), 4)
            .room_off(QStringLiteral("机房"), 5);
        for (const QString& c : {QStringLiteral("一班"), QStringLiteral("二班")})
            a.lessons(c, QStringLiteral("语文"), 5, QStringLiteral("张"), c == QStringLiteral("一班") ? QStringLiteral("机房") : QString())
                .lessons(c, QStringLiteral("数学"), 4, QStringLiteral("李"))
                .lessons(c, QStringLiteral("体育"), 2, QStringLiteral("吴体育"), QStringLiteral("琴房"));
        ASSERT_TRUE(a.write());
        SetSeed b(kSecond, 5, 7);
        b.subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("体育")})
            .room(QStringLiteral("琴房"), 2)
            .klass(QStringLiteral("一班"))
            .teacher(QStringLiteral("吴体育"))
            .lessons(QStringLiteral("一班"), QStringLiteral("体育"), 2, QStringLiteral("吴体育"), QStringLiteral("琴房"))
            .teacher_off(QStringLiteral("吴体育"), 30);
        ASSERT_TRUE(b.write());
        for (const auto& [teacher, subject] : {std::pair{"张", "语文"}, {"李", "数学"}, {"吴体育", "体育"}})
            ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE th_subject SET first_subject = ? WHERE th_name = ?"),
                                  {QString::fromUtf8(subject), QString::fromUtf8(teacher)}));
        ASSERT_TRUE(seed_timetable_row(kFirst, QStringLiteral("一班"), 1, QStringLiteral("初一"),
                                       {{1, QStringLiteral("语文")}, {2, QStringLiteral("体育")}}));
        ASSERT_TRUE(seed_timetable_row(kFirst, QStringLiteral("二班"), 2, QStringLiteral("初一"), {{2, QStringLiteral("体育")}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kFirst, QStringLiteral("张"), 1, {{1, QStringLiteral("一班")}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kFirst, QStringLiteral("李"), 2));
        ASSERT_TRUE(seed_teacher_timetable_row(kFirst, QStringLiteral("吴体育"), 3, {{2, QStringLiteral("二班")}}));
        ASSERT_TRUE(seed_room_timetable_row(kFirst, QStringLiteral("机房"), 1, {{1, QStringLiteral("一班")}}));
        ASSERT_TRUE(seed_room_timetable_row(kFirst, QStringLiteral("琴房"), 2, {{2, QStringLiteral("二班")}}));
        ASSERT_TRUE(seed_insert(QStringLiteral("kaoshi_anpai"),
                                {QStringLiteral("kaoshi_name"), QStringLiteral("anpai_1"), QStringLiteral("anpai_2"), QStringLiteral("hanghao")},
                                {QStringLiteral("考室1"), QStringLiteral("体育"), QStringLiteral("数学"), 1}));
    }

    // Empties every table the seed writes.
    static void clear_tables() {
        for (const char* table : {"biao_name", "subject_new", "data_class", "th_subject", "class_room", "subject_class",
                                  "class_classes", "class_subject", "class_teacher", "class_classroom", "class_kecheng_prior",
                                  "disable_teacher", "disable_classroom", "class_kecheng", "teacher_subject", "classroom_subject",
                                  "kaoshi_anpai"})
            ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table), {}));
    }

    // What a row holds in a column ("<none>" when there is no such row, "<null>" for a null).
    static QString held(const Stored& s) {
        const QString table = QString::fromUtf8(s.table);
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QString::fromUtf8(s.column), table, QString::fromUtf8(s.name_column));
        QVariantList params{QString::fromUtf8(s.name)};
        if (*s.set) {
            sql += QStringLiteral(" AND %1 = ?").arg(set_column_of(table));
            params << QString::fromUtf8(s.set);
        }
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select(sql, params, rows)) << sqlca.sqlerrtext.toStdString();
        EXPECT_TRUE(sqlca.commit());
        EXPECT_LE(rows.size(), 1u) << sql.toStdString();
        if (rows.empty()) return QStringLiteral("<none>");
        return rows[0][0].isNull() ? QStringLiteral("<null>") : rows[0][0].toString();
    }
};

TEST_P(Renames, EveryRowThatNamesARenamedNameTakesTheNewNameInTheSameSave) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        clear_tables();
        seed();
        for (const char* sql : c.before) ASSERT_TRUE(seed_exec(QString::fromUtf8(sql), {}));
        ASSERT_TRUE(choose_current_set(kFirst));
        DataEntryWindow* w = open_entry(QString::fromUtf8(c.window));
        ASSERT_NE(w, nullptr);
        const QString column = QString::fromUtf8(c.column);
        for (const Edit& e : c.edits) {
            Script script;
            if (e.warning) script.expect_box(kWarn, QString::fromUtf8(e.warning));
            ASSERT_TRUE(choose_cell(*w->dw_1, e.row, column, QString::fromUtf8(e.name)));
        }
        EXPECT_TRUE(w->store());
        for (const Stored& s : c.after)
            EXPECT_EQ(held(s), s.value ? QString::fromUtf8(s.value) : QStringLiteral("<none>"))
                << s.table << " " << s.name << " " << s.set << " " << s.column;
        // Nothing the set holds names a name its lists no longer hold: it loads for scheduling whole.
        SetLoad load;
        load.load(kFirst, nullptr);
        if (c.loads_whole) EXPECT_EQ(load.missing, QStringList());
        w->close();
        clear_current_set();
    }
}

ORVANE_DB_BACKENDS(Renames);

}  // namespace
}  // namespace orv::test
