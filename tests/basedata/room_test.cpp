// The special rooms "功能室管理": one list for every set, shown with or without a set and left alone
// by a set switch; the count after add and delete; the room-name check; stores that leave untouched
// new rows out, refuse a room without a name and renumber the rest; "关闭" ends the current set.
// Rooms that another copy of the program changed or deleted after the window read them, and a table
// or column that went missing after start.
#include "app/read_failure.h"
#include "basedata/w_classroom.h"
#include "entry_fixture.h"
#include "support/text_fit.h"
#include "schema/schema.h"
#include "support/log_capture.h"

namespace orv::test {
namespace {

const QString kRoom = QStringLiteral("class_room");

class RoomList : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        add_set(QStringLiteral("乙"), 6, 8, QStringLiteral("2024-02-01 00:00:00"));
        // Stored out of row order: the grid follows hanghao.
        seed_room(QStringLiteral("机房"), 2, 2);
        seed_room(QStringLiteral("实验室"), 1, 1);
        seed_room(QStringLiteral("音乐室"), 3, 3);
    }
    static void seed_room(const QString& name, int limit, int hanghao) {
        seed_insert(QStringLiteral("class_room"), {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")},
                    {name, limit, hanghao});
    }
    static QStringList rooms_stored() { return stored(QStringLiteral("class_room"), QStringLiteral("name"), {}, {}); }
    w_classroom* open_rooms() { return open_entry<w_classroom>(QStringLiteral("w_classroom")); }
};

TEST_P(RoomList, ShowsEveryRoomWithOrWithoutASetAndTheSwitchLeavesThemAlone) {
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("功能室管理"));
    EXPECT_TRUE(w->choosing());
    EXPECT_EQ(column(*w->dw_1, kRoom), QStringList({"实验室", "机房", "音乐室"}));
    EXPECT_EQ(w->st_2->text(), QStringLiteral(" "));  // the count shows after the first add or delete
    w->dw_1->setitem(1, QStringLiteral("limit_count"), 4);
    choose(w, QStringLiteral("乙"));
    EXPECT_EQ(current_set().name, QStringLiteral("乙"));
    EXPECT_EQ(current_set().periods, 8);
    EXPECT_EQ(w->dw_1->getitemnumber(1, QStringLiteral("limit_count")), 4);  // not read again
    w->close();

    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    w = open_rooms();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->choosing());
    EXPECT_EQ(column(*w->dw_1, kRoom), QStringList({"实验室", "机房", "音乐室"}));
}

TEST_P(RoomList, AddAndDeleteCountTheRooms) {
    exec(QStringLiteral("DELETE FROM class_room"));
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    w->dw_1->setrow(0);
    click(w, "cb_3");  // delete on an empty list: nothing to remove
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有0间功能室"));
    click(w, "cb_2");
    EXPECT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_EQ(w->dw_1->getitemnumber(1, QStringLiteral("limit_count")), 1);
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有1间功能室"));
    click(w, "cb_2");
    w->dw_1->setrow(1);
    click(w, "cb_3");
    EXPECT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有1间功能室"));
}

TEST_P(RoomList, TheNameCheckWarnsAboutEveryOtherRowOfTheNameExactly) {
    seed_room(QStringLiteral("机房 "), 1, 4);
    seed_room(QStringLiteral("美术室"), 1, 5);
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");
    click(w, "cb_2");
    ASSERT_EQ(w->dw_1->rowcount(), 7);
    w->dw_1->setitem(6, kRoom, QStringLiteral("美术室"));
    {
        // Row 4 differs by a trailing blank: no match.
        Script script;
        script.expect_box(kWarn, QStringLiteral("输入有误,你输入的教室名称与5行的名称重复"));
        script.expect_box(kWarn, QStringLiteral("输入有误,你输入的教室名称与6行的名称重复"));
        w->dw_1->setrow(7);
        w->dw_1->setcolumn(kRoom);
        w->dw_1->settext(QStringLiteral("美术室"));
        w->dw_1->accepttext();
    }
    EXPECT_EQ(w->dw_1->getitemstring(7, kRoom), QStringLiteral("美术室"));  // kept all the same
    EXPECT_EQ(w->dw_1->getrow(), 7);
    // Another column never warns, whatever it holds.
    w->dw_1->setcolumn(QStringLiteral("limit_count"));
    w->dw_1->settext(QStringLiteral("1"));
    EXPECT_EQ(w->dw_1->accepttext(), 1);
}

TEST_P(RoomList, StoresLeaveUntouchedRowsOutRefuseANamelessRoomAndRenumber) {
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    // An untouched new row alone: nothing is sent, nothing said.
    click(w, "cb_2");
    click(w, "cb_4");
    EXPECT_EQ(count_all(QStringLiteral("class_room")), 3);

    // A room whose name was never typed but whose capacity was: refused, nothing written.
    click(w, "cb_2");
    w->dw_1->setitem(w->dw_1->rowcount(), QStringLiteral("limit_count"), 2);
    w->dw_1->setitem(1, QStringLiteral("subject"), QStringLiteral("物理"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第4行“教室名称”列:名称不能为空,没有保存!"));
        click(w, "cb_6");  // a step stays where it is
    }
    EXPECT_EQ(find_window(QStringLiteral("w_classroom")), w);
    EXPECT_EQ(w->dw_1->getrow(), 4);
    EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("subject"), {}, {}), QStringList({"<null>", "<null>", "<null>"}));

    // Named and one room deleted: the rest are numbered 1..n, the untouched row is left out.
    w->dw_1->setitem(4, kRoom, QStringLiteral(" 舞蹈室 "));
    w->dw_1->setrow(2);
    click(w, "cb_3");
    click(w, "cb_4");
    EXPECT_EQ(rooms_stored(), QStringList({"实验室", "音乐室", "舞蹈室"}));
    EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("hanghao"), {}, {}), QStringList({"1", "2", "3"}));
    EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("limit_count"), {}, {}), QStringList({"1", "3", "2"}));
}

// A capacity is a whole number from 1 to 200 (the classes a room can take); anything else is
// refused as it is typed, with a message, and the room keeps what it had.
TEST_P(RoomList, CapacityIsAWholeNumberFrom1To200) {
    const QString kLimit = QStringLiteral("limit_count");
    const struct {
        const char* typed;
        const char* message;  // nullptr: taken
        const char* stored;
    } cases[] = {
        {"-5", "第1行“最大容纳班级数目”列:-5超出了范围(1至200)!", "1"},
        {"0", "第1行“最大容纳班级数目”列:0超出了范围(1至200)!", "1"},
        {"201", "第1行“最大容纳班级数目”列:201超出了范围(1至200)!", "1"},
        {"99999999999", "第1行“最大容纳班级数目”列:99999999999超出了范围(1至200)!", "1"},
        {"99999999999999999999", "第1行“最大容纳班级数目”列:“99999999999999999999”超出了范围(1至200)!", "1"},
        {"abc", "第1行“最大容纳班级数目”列:“abc”不是整数!", "1"},
        {"2.5", "第1行“最大容纳班级数目”列:“2.5”不是整数!", "1"},
        {"1", nullptr, "1"},
        {" 200 ", nullptr, "200"},
        // Typed with a Chinese input method: full-width digits are digits.
        {"１２", nullptr, "12"},
        {"２０１", "第1行“最大容纳班级数目”列:201超出了范围(1至200)!", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        exec(QStringLiteral("UPDATE class_room SET limit_count = 1"));
        w_classroom* w = open_rooms();
        ASSERT_NE(w, nullptr);
        w->dw_1->setrow(1);
        w->dw_1->setcolumn(kLimit);
        w->dw_1->settext(QString::fromUtf8(c.typed));
        {
            Script script;
            if (c.message) script.expect_box(kWarn, QString::fromUtf8(c.message));
            EXPECT_EQ(w->dw_1->accepttext(), c.message ? -1 : 1);
        }
        click(w, "cb_4");
        EXPECT_EQ(stored(QStringLiteral("class_room"), kLimit, QStringLiteral("name"), QStringLiteral("实验室")),
                  QStringList({QString::fromUtf8(c.stored)}));
        w->close();
    }
}

// The main use is free text, but no character that cannot be seen.
TEST_P(RoomList, TheMainUseHoldsNoInvisibleCharacter) {
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    w->dw_1->setrow(2);
    w->dw_1->setcolumn(QStringLiteral("subject"));
    w->dw_1->settext(QStringLiteral("物理") + QChar(0) + QStringLiteral("实验"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第2行“主要用途”列:文字“物理\uFFFD实验”中不能有控制字符(第3个字符是U+0000)!"));
        EXPECT_EQ(w->dw_1->accepttext(), -1);
    }
    w->dw_1->settext(QStringLiteral("=物理实验"));  // no name: may begin as it likes
    EXPECT_EQ(w->dw_1->accepttext(), 1);
    click(w, "cb_4");
    EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("subject"), {}, {}), QStringList({"<null>", "=物理实验", "<null>"}));
}

TEST_P(RoomList, AFailedStoreSaysSoAndKeepsTheRowsForTheNextTry) {
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    // Another copy stores a room of the name this one gives a room meanwhile.
    w->dw_1->setitem(3, kRoom, QStringLiteral("化学室"));
    seed_room(QStringLiteral("化学室"), 1, 9);
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        click(w, "cb_4");
    }
    EXPECT_EQ(rooms_stored(), QStringList({"实验室", "机房", "音乐室", "化学室"}));
    w->dw_1->setitem(3, kRoom, QStringLiteral("美术室"));
    click(w, "cb_4");
    EXPECT_EQ(rooms_stored(), QStringList({"实验室", "机房", "美术室", "化学室"}));
}

// Two rooms of one name are refused before anything is sent, naming both rows.
TEST_P(RoomList, ARoomNameTwiceIsRefusedOnStoring) {
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    w->dw_1->setitem(3, kRoom, QStringLiteral("实验室"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第3行“教室名称”列:名称“实验室”与第1行重复(这一列的名称不能重复),没有保存!"));
        click(w, "cb_4");
    }
    EXPECT_EQ(rooms_stored(), QStringList({"实验室", "机房", "音乐室"}));
}

TEST_P(RoomList, CloseDropsEditsAndEndsTheSetTheTitleBarKeepsIt) {
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    w->close();  // the title bar
    EXPECT_EQ(current_set().name, QStringLiteral("甲"));
    w = open_rooms();
    ASSERT_NE(w, nullptr);
    w->dw_1->setitem(1, kRoom, QStringLiteral("改名"));
    click(w, "cb_7");
    EXPECT_EQ(find_window(QStringLiteral("w_classroom")), nullptr);
    EXPECT_EQ(current_set(), CurrentSet{});
    EXPECT_EQ(rooms_stored(), QStringList({"实验室", "机房", "音乐室"}));
}

// Under the Chinese face every heading shows whole inside the grid ("主要用途" stood cut off at its
// edge), with the rooms' names and uses; a longer name typed in widens its column.
TEST_P(RoomList, EveryHeadingShowsWholeInTheGrid) {
    ChineseDesktopFont chinese;
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clipped_columns(*w->dw_1, true).isEmpty()) << clipped_columns(*w->dw_1, true).join(QLatin1Char('\n')).toStdString();
    w->dw_1->setrow(1);
    w->dw_1->setcolumn(kRoom);
    w->dw_1->settext(QStringLiteral("物理化学生物综合实验室"));
    ASSERT_EQ(w->dw_1->accepttext(), 1);
    EXPECT_TRUE(clipped_columns(*w->dw_1, false).isEmpty()) << clipped_columns(*w->dw_1, false).join(QLatin1Char('\n')).toStdString();
}

// Another copy of the program deletes or changes a room after this window read the list: the
// save names the room and says what the other user did, stores nothing of the save, and leaves
// every edit on screen. Taking the deleted room out lets the rest be stored, also when the other
// copy's save renumbered the rooms after it as this one's does (each copy's row order is its own).
TEST_P(RoomList, ARoomAnotherUserDeletedOrChangedStopsTheSaveAndIsNamed) {
    struct Case {
        const char* what;
        std::vector<const char*> other;  // the other copy's statements, committed after the window read the rooms
        bool deleted;
        QString reason;
        QStringList limits_stored;  // limit_count of the stored rooms in row order afterwards
    };
    const QString deleted = QStringLiteral("“机房”已被另一个用户删除(在本窗口读取之后),本次没有保存任何数据。"
                                           "可以在本窗口删除这一行,再保存其余的修改。");
    const Case cases[] = {
        {"deleted", {"DELETE FROM class_room WHERE name = '机房'"}, true, deleted, {"1", "3"}},
        {"deleted, the rooms after it renumbered",
         {"DELETE FROM class_room WHERE name = '机房'", "UPDATE class_room SET hanghao = 2 WHERE name = '音乐室'"}, true, deleted,
         {"1", "3"}},
        {"changed", {"UPDATE class_room SET limit_count = 5 WHERE name = '机房'"}, false,
         QStringLiteral("“机房”已被另一个用户修改(在本窗口读取之后),为了不覆盖对方的修改,本次没有保存任何数据。"
                        "请关闭窗口再重新打开,看过对方的修改后再改。"),
         {"1", "5", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_all_windows();
        exec(QStringLiteral("DELETE FROM class_room"));
        seed_room(QStringLiteral("机房"), 2, 2);
        seed_room(QStringLiteral("实验室"), 1, 1);
        seed_room(QStringLiteral("音乐室"), 3, 3);
        w_classroom* w = open_rooms();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(column(*w->dw_1, kRoom), QStringList({"实验室", "机房", "音乐室"}));
        ASSERT_NO_FATAL_FAILURE(elsewhere(c.other));
        w->dw_1->setitem(2, QStringLiteral("limit_count"), 4);
        w->dw_1->setitem(1, QStringLiteral("subject"), QStringLiteral("物理"));
        {
            Script script;
            script.expect_box(kWarn, kSaveFailed);
            click(w, "cb_4");
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].box.reason, c.reason);
        }
        EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("limit_count"), {}, {}), c.limits_stored);
        EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("subject"), {}, {}),
                  QStringList(c.limits_stored.size(), QStringLiteral("<null>")));
        // The edits are still there, marked, for the user to see.
        EXPECT_EQ(w->dw_1->getitemnumber(2, QStringLiteral("limit_count")), 4);
        EXPECT_EQ(w->dw_1->getitemstring(1, QStringLiteral("subject")), QStringLiteral("物理"));
        EXPECT_EQ(w->dw_1->modifiedcount(), 2);
        if (!c.deleted) continue;  // a changed room: the user opens the list again to see the change
        // The deleted room taken out: the rest is stored, and renumbered.
        w->dw_1->setrow(2);
        click(w, "cb_3");
        click(w, "cb_4");  // no message now
        EXPECT_EQ(rooms_stored(), QStringList({"实验室", "音乐室"}));
        EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("subject"), {}, {}), QStringList({"物理", "<null>"}));
        EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("hanghao"), {}, {}), QStringList({"1", "2"}));
        EXPECT_EQ(w->dw_1->modifiedcount() + w->dw_1->deletedcount(), 0);
    }
}

// A room deleted here that another copy changed after this window read it is not deleted unseen:
// the save stops, naming it, and keeps the other copy's change.
TEST_P(RoomList, DeletingARoomAnotherUserChangedStopsTheSave) {
    w_classroom* w = open_rooms();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(column(*w->dw_1, kRoom), QStringList({"实验室", "机房", "音乐室"}));
    ASSERT_NO_FATAL_FAILURE(elsewhere({"UPDATE class_room SET limit_count = 5 WHERE name = '机房'"}));
    w->dw_1->setrow(2);
    click(w, "cb_3");
    EXPECT_EQ(failed_save_reason(w, "cb_4"), QStringLiteral("“机房”已被另一个用户修改(在本窗口读取之后),为了不覆盖对方的修改,本次没有保存任何数据。"
                                                          "请关闭窗口再重新打开,看过对方的修改后再改。"));
    EXPECT_EQ(rooms_stored(), QStringList({"实验室", "机房", "音乐室"}));
    EXPECT_EQ(stored(QStringLiteral("class_room"), QStringLiteral("limit_count"), {}, {}), QStringList({"1", "5", "3"}));
    EXPECT_EQ(w->dw_1->deletedcount(), 1);
}

// A table or a column that went missing after start: the window's read and its save name it, with
// scripts/initdb as the way out, and the driver's own text is in the log only. What initdb does
// (create the table, add the column) mends it.
TEST_P(RoomList, AMissingTableOrColumnIsNamedWithInitdbByTheReadAndTheSave) {
    const QString initdb = QStringLiteral("请运行 scripts/initdb 补建缺少的数据表和列。");
    struct Case {
        const char* what;
        const char* drop;
        QString reason;
        QStringList driver_words;  // in the driver's text, in the log
    };
    const bool sqlite = GetParam() == Backend::SQLite;
    const Case cases[] = {
        {"table", "DROP TABLE class_room", QStringLiteral("数据表“class_room”不存在。") + initdb,
         {QStringLiteral("class_room"), sqlite ? QStringLiteral("no such table") : QStringLiteral("does not exist")}},
        {"column", "ALTER TABLE class_room DROP COLUMN subject", QStringLiteral("数据表“class_room”缺少列“subject”。") + initdb,
         {QStringLiteral("subject"), sqlite ? QStringLiteral("no such column") : QStringLiteral("does not exist")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_all_windows();
        w_classroom* w = open_rooms();
        ASSERT_NE(w, nullptr);
        exec(QString::fromUtf8(c.drop));
        w->dw_1->setitem(1, QStringLiteral("subject"), QStringLiteral("物理"));
        {
            LogCapture log;
            Script script;
            script.expect_box(kWarn, kSaveFailed);
            click(w, "cb_4");
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].box.reason, c.reason);
            EXPECT_TRUE(log.has(c.driver_words)) << log.messages().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(w->dw_1->modifiedcount(), 1);
        close_all_windows();
        {
            LogCapture log;
            Script script;
            script.expect_box(kWarn, kReadFailedText);
            w = open_rooms();
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].box.reason, c.reason);
            EXPECT_TRUE(log.has(c.driver_words)) << log.messages().join(QLatin1Char('\n')).toStdString();
        }
        close_all_windows();
        const SchemaResult mended = create_missing_tables(sqlca);
        ASSERT_TRUE(mended.ok) << mended.error.toStdString();
        if (QLatin1String(c.what) == QLatin1String("table")) {
            const QStringList rooms = {QStringLiteral("实验室"), QStringLiteral("机房"), QStringLiteral("音乐室")};
            for (int i = 0; i < rooms.size(); ++i) seed_room(rooms[i], 1, i + 1);
        }
        w = open_rooms();  // no message now
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_1->rowcount(), 3);
    }
}

ORVANE_DB_BACKENDS(RoomList);

}  // namespace
}  // namespace orv::test
