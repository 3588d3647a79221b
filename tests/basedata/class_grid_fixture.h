// A set for the class x subject windows (the teaching plan, the teacher and the room assignment):
// 甲 with one school day of four periods, the subjects 语文, 数学, 英语, and four classes, three of
// grade 初一 and one of 初二 between them.
#pragma once

#include <functional>
#include <vector>

#include "entry_fixture.h"

namespace orv::test {

class ClassGridTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(kSet, 1, 4, QStringLiteral("2024-01-01 00:00:00"));
        seed_base();
    }

    // The subjects and the classes, in place of what the tables hold.
    static void seed_base() {
        exec(QStringLiteral("DELETE FROM subject_new"));
        exec(QStringLiteral("DELETE FROM data_class"));
        seed_subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")});
        seed_class(kSet, QStringLiteral("一班"), QStringLiteral("初一"), 1);
        seed_class(kSet, QStringLiteral("二班"), QStringLiteral("初一"), 2);
        seed_class(kSet, QStringLiteral("三班"), QStringLiteral("初二"), 3);
        seed_class(kSet, QStringLiteral("四班"), QStringLiteral("初一"), 4);
    }

    template <class W>
    W* open_on(const QString& window, const QString& set = kSet) {
        EXPECT_TRUE(choose_current_set(set));
        return open_entry<W>(window);
    }

    // Types `text` into a cell as the user does and leaves the cell.
    static void type(DataWindow& dw, int row, const QString& col, const QString& text) {
        dw.setrow(row);
        dw.setcolumn(col);
        dw.settext(text);
        dw.accepttext();
    }

    // A stored row of a class x subject table: the class and its values of subject_1.. in order;
    // the teaching plan's other counts are 0, as the window stores them.
    static void seed_row(const QString& table, const QString& set, const QString& cls, int hanghao, const QVariantList& subjects) {
        QStringList cols = {QStringLiteral("class_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao")};
        QVariantList values = {cls, set, hanghao};
        const bool plan = table == QLatin1String("class_subject");
        for (int k = 0; k < (plan ? 50 : subjects.size()); ++k) {
            cols << QStringLiteral("subject_%1").arg(k + 1);
            values << (k < subjects.size() ? subjects[k] : QVariant(0));
        }
        seed_insert(table, cols, values);
    }

    // Opens `window` on the set (switched: chooses the set in its picker) and expects it to say
    // `text` under "提示", close itself and open `sent_to`, with the set current.
    void expect_sent_away(const QString& window, bool switched, const char* text, const char* sent_to) {
        close_all_windows();
        clear_current_set();
        {
            Script script;
            if (switched) {
                DataEntryWindow* w = open_entry(window);
                ASSERT_NE(w, nullptr);
                script.expect_box(QStringLiteral("提示"), QString::fromUtf8(text));
                choose(w, kSet);
            } else {
                ASSERT_TRUE(choose_current_set(kSet));
                script.expect_box(QStringLiteral("提示"), QString::fromUtf8(text));
                EXPECT_EQ(open_window(window), nullptr);  // it closed itself
            }
        }
        EXPECT_EQ(find_window(window), nullptr);
        EXPECT_NE(find_window(QString::fromLatin1(sent_to)), nullptr) << sent_to;
        EXPECT_EQ(current_set().name, kSet);
    }

    // Data of an earlier step missing: the tables emptied, and what the window says and opens at
    // opening and after a switch.
    struct Missing {
        const char* what;
        std::vector<const char*> emptied;
        const char* opening;
        const char* opening_to;
        const char* switched;
        const char* switched_to;
    };
    // Runs each case with its tables emptied; `restore` fills them again (in place of what they hold).
    void expect_missing(const QString& window, const std::vector<Missing>& cases, const std::function<void()>& restore) {
        for (const Missing& c : cases) {
            SCOPED_TRACE(c.what);
            for (const char* table : c.emptied) exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
            expect_sent_away(window, false, c.opening, c.opening_to);
            expect_sent_away(window, true, c.switched, c.switched_to);
            restore();
        }
    }

    static inline const QString kSet = QStringLiteral("甲");
    static inline const QStringList kClasses = {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班"), QStringLiteral("四班")};
};

}  // namespace orv::test
