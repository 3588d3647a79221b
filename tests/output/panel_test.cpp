// The print-setup dialog's answers and checks, and the print panel on a host window: its zoom,
// ruler, orientation and font-zoom rules, the print options it takes from the dialog, and what
// it prints.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/application.h"
#include "program/windows.h"
#include "grids.h"
#include "output/print_panel.h"
#include "output/w_print_setup.h"
#include "runtime/ui/message.h"
#include "schema/griddefs.h"
#include "support/printing.h"
#include "support/script.h"

namespace orv {
namespace {

// ---------------------------------------------------------------- the dialog

using Steps = std::function<void(w_print_setup&)>;

// The answer is three fields joined by "&": mode (1 全部, 2 页码范围, 3 当前页), range and copies. The
// middle field is "0" for 全部, empty for 当前页 and the typed text for a range, so two copies of the
// current page read "3&&2".
struct DialogCase {
    const char* what;
    Steps steps;
    QString answer;  // empty: cancelled (-1)
};

class PrintSetupTest : public ::testing::Test {
protected:
    void SetUp() override { register_core_windows(); }
    // Opens the dialog, runs the steps on it, and answers what it closed with.
    // `boxes` are the texts of the "提示" boxes the steps are expected to bring up.
    void run(const Steps& steps, const QStringList& boxes = {}) {
        // The steps and boxes are queued before open_response, because the dialog runs its course
        // inside that call: when run returns, the answer already stands in message. The lambda
        // holds steps by reference, which lasts long enough for the same reason.
        script.expect_response("w_print_setup", [&](Window& w) { steps(static_cast<w_print_setup&>(w)); });
        for (const QString& text : boxes) script.expect_box("提示", text);
        open_response("w_print_setup");
    }
    test::Script script;
};

void press(Button* b) { b->trigger("clicked"); }
void choose(RadioButton* rb) {
    rb->set_checked(true);
    rb->trigger("clicked");
}

TEST_F(PrintSetupTest, AnswersForEachModeAndEveryWayOut) {
    const std::vector<DialogCase> cases = {
        {"确定 at once", [](w_print_setup& d) { press(d.cb_1); }, "1&0&1"},
        {"当前页, two copies",
         [](w_print_setup& d) {
             choose(d.rb_curr);
             d.em_copy->set_text("2");
             press(d.cb_1);
         },
         "3&&2"},
        {"页码范围 left empty",
         [](w_print_setup& d) {
             // An empty range falls back to 全部: mode 1 with "0" in the middle, not mode 2 with
             // nothing.
             choose(d.rb_range);
             press(d.cb_1);
         },
         "1&0&1"},
        {"页码范围 1,3,5-12",
         [](w_print_setup& d) {
             choose(d.rb_range);
             d.sle_page_range->set_text("1,3,5-12");
             press(d.cb_1);
         },
         "2&1,3,5-12&1"},
        {"页码范围 of blanks goes out unchanged",
         [](w_print_setup& d) {
             choose(d.rb_range);
             d.sle_page_range->set_text("   ");
             press(d.cb_1);
         },
         "2&   &1"},
        {"全部 after a typed range",
         [](w_print_setup& d) {
             choose(d.rb_range);
             d.sle_page_range->set_text("4-5");
             choose(d.rb_all);
             // The typed text stays in the disabled box but does not reach the answer, which comes
             // out as "1&0&12".
             EXPECT_FALSE(d.sle_page_range->enabled());
             EXPECT_EQ(d.sle_page_range->text(), QString("4-5"));
             d.em_copy->set_text("12");
             press(d.cb_1);
         },
         "1&0&12"},
        {"当前页 after a typed range",
         [](w_print_setup& d) {
             choose(d.rb_range);
             d.sle_page_range->set_text("4-5");
             choose(d.rb_curr);
             press(d.cb_1);
         },
         "3&&1"},
        {"放弃", [](w_print_setup& d) { press(d.cb_2); }, ""},
        {"Esc presses 放弃", [](w_print_setup& d) { EXPECT_TRUE(d.cb_2->is_cancel()); press(d.cb_2); }, ""},
        {"close box", [](w_print_setup& d) { d.close(); }, ""},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers planted so that a dialog which leaves message alone fails: a cancel has to put
        // -1 in the number and empty the text.
        message.StringParm = "an older answer";
        message.DoubleParm = 7;
        run(c.steps);
        if (c.answer.isEmpty()) {
            EXPECT_EQ(message.DoubleParm, -1);
            EXPECT_EQ(message.StringParm, QString());
        } else {
            EXPECT_EQ(message.StringParm, c.answer);
            EXPECT_NE(message.DoubleParm, -1);
        }
    }
}

TEST_F(PrintSetupTest, ModesEnableTheRangeBox) {
    run([](w_print_setup& d) {
        EXPECT_EQ(d.ii_print_mode, 1);
        EXPECT_EQ(d.ii_print_copies, 1);
        EXPECT_FALSE(d.sle_page_range->enabled());
        EXPECT_TRUE(d.rb_all->checked());
        EXPECT_EQ(d.em_copy->text(), QString("1"));
        choose(d.rb_range);
        EXPECT_EQ(d.ii_print_mode, 2);
        EXPECT_TRUE(d.sle_page_range->enabled());
        choose(d.rb_curr);
        EXPECT_EQ(d.ii_print_mode, 3);
        EXPECT_FALSE(d.sle_page_range->enabled());
        press(d.cb_2);
    });
}

TEST_F(PrintSetupTest, RangeCheckNamesTheFirstBadCharacterAndOKStaysOpen) {
    // Text, position counted from 1, and the character there. The full-width comma and hyphen are
    // refused along with letters, and so is "&", the answer's own separator. The first text has a
    // second wrong comma at position 4, which goes unreported.
    const std::vector<std::tuple<QString, int, QString>> bad = {
        {"1，3，5-12", 2, "，"}, {"1－3", 2, "－"}, {"12a4b", 3, "a"}, {"1&2", 2, "&"}, {"一", 1, "一"}};
    for (const auto& [text, position, character] : bad) {
        SCOPED_TRACE(text.toStdString());
        const QString msg = QString("页码范围中第%1位是非法字符，请修改!!!").arg(position);
        run([&](w_print_setup& d) {
            choose(d.rb_range);
            d.sle_page_range->set_text(text);
            d.sle_page_range->trigger("modified");
            EXPECT_EQ(d.sle_page_range->selected_text(), character);
            EXPECT_EQ(d.sle_page_range->text(), text);
            press(d.cb_1);  // checked again: the dialog stays open
            EXPECT_TRUE(d.is_open());
            d.sle_page_range->set_text("1,3,5-12");
            press(d.cb_1);
        }, {msg, msg});
        EXPECT_EQ(message.StringParm, QString("2&1,3,5-12&1"));
        script.finish();
    }
}

TEST_F(PrintSetupTest, CopiesBelowOneAreRefusedWhenLeavingTheBoxAndByOK) {
    const QString msg = "打印份数应该是大于或等于1的数值!!!";
    for (const QString text : {"0", ""}) {
        SCOPED_TRACE(text.toStdString());
        run([&](w_print_setup& d) {
            d.em_copy->set_text(text);
            // Leaving the box brings up one message and cb_1 the other. The refused text is not
            // reset to 1, and once "3" is typed the third field of the answer is 3.
            d.em_copy->trigger("losefocus");
            EXPECT_EQ(d.em_copy->text(), text);
            press(d.cb_1);
            EXPECT_TRUE(d.is_open());
            d.em_copy->set_text("3");
            d.em_copy->trigger("losefocus");
            press(d.cb_1);
        }, {msg, msg});
        EXPECT_EQ(message.StringParm, QString("1&0&3"));
        script.finish();
    }
}

// ---------------------------------------------------------------- the panel on a host window

class GridHost : public Window {
public:
    GridHost() : Window(WindowKind::Main) {}
    // The factory that register_window takes has no arguments, so a test hands the panel its
    // options through this static. on_create reads it, so a change has to be made before the
    // window opens.
    static PrintPanel::Host setup;
    DataWindow* dw_1 = nullptr;
    // Destroyed ahead of the Window base, so the base part the panel was given is still there
    // while the panel goes.
    std::unique_ptr<PrintPanel> panel;

protected:
    void on_create() override {
        set_title("grid");
        resize(4400, 2900);
        dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_single_kechengbiao")));
        // 200 rows run to at least four A4 portrait pages, enough for the range "1,3" and for a
        // current row of 150.
        test::fill_week_grid(*dw_1, 200);
        dw_1->set_geometry(20, 20, 3540, 2600);
        panel = std::make_unique<PrintPanel>(*this, *dw_1, setup);
        panel->place_column(3666, 256);
        panel->place_buttons(2870, 3240, 2700);
    }
};
PrintPanel::Host GridHost::setup;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_core_windows();
        // Statics and the current printer outlast a test, so both are put back here: one test
        // changes setup, and the page counts depend on paper size and orientation.
        GridHost::setup = PrintPanel::Host();
        register_window("test_grid_host", [] { return std::make_unique<GridHost>(); });
        current_printer().setPageSize(QPageSize(QPageSize::A4));
        current_printer().setPageOrientation(QPageLayout::Portrait);
    }
    // Drops the path print_pages set, which would otherwise go on naming a file in a temporary
    // directory that is removed with the fixture.
    void TearDown() override { print_to_pdf(QString()); }
    // Opens the window at first use, which leaves a test time to change GridHost::setup
    // beforehand. Later calls answer the same window until win is set to null.
    GridHost& host() {
        if (!win) win = static_cast<GridHost*>(open_window("test_grid_host"));
        return *win;
    }
    PrintPanel& panel() { return *host().panel; }
    PrintSurface& surface() { return panel().surface(); }
    // Prints through the panel's own button into a fresh file (p1.pdf, p2.pdf and so on) and
    // counts the pages written, so copies count too: two copies of 5 pages give 10.
    int print_pages() {
        const QString path = dir.filePath(QString("p%1.pdf").arg(++n));
        print_to_pdf(path);
        panel().cb_5->trigger("clicked");
        return static_cast<int>(test::pdf_pages(path).size());
    }
    GridHost* win = nullptr;
    QTemporaryDir dir;
    int n = 0;
    test::Script script;
};

TEST_F(PanelTest, FontZoomBoxAndStepButtons) {
    struct Step {
        const char* start;
        const char* action;  // "<", ">" or a committed text
        const char* box;
        int zoom;
    };
    // The steps share one panel, and the arithmetic starts from the text in the box, not from the
    // zoom in force: the second step finds the zoom at 105, yet an empty box and "<" give 95, as
    // empty counts as 100. Results are held within 50 to 999, so 52 - 5 = 47 becomes 50.
    const std::vector<Step> steps = {
        {"", ">", "105", 105}, {"", "<", "95", 95},   {"50", "<", "50", 50},  {"52", "<", "50", 50},
        {"", "30", "50", 50},  {"", "50", "50", 50},  {"", "999", "999", 999}, {"999", ">", "999", 999},
        {"120", "", "", 100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.start) + " " + s.action);
        EditMask* em = panel().em_1;
        em->set_text(s.start);
        const QString action = s.action;
        if (action == "<") panel().cb_1->trigger("clicked");
        else if (action == ">") panel().cb_3->trigger("clicked");
        else {
            em->set_text(action);
            em->trigger("modified");
        }
        EXPECT_EQ(em->text(), QString(s.box));
        EXPECT_EQ(surface().zoom(), s.zoom);
    }
}

TEST_F(PanelTest, PreviewZoomListAppliesPositiveNumbersOnly) {
    // Run in order on one panel, so a refused text has to leave the zoom of the step before:
    // "abc%", "" and "0%" keep the 80. The percent sign may be missing, as in "60".
    const std::vector<std::pair<const char*, int>> texts = {
        {"150%", 150}, {"10%", 10}, {"80%", 80}, {"abc%", 80}, {"", 80}, {"0%", 80}, {"60", 60}};
    for (const auto& [text, zoom] : texts) {
        SCOPED_TRACE(text);
        if (panel().ddlb_pre->select_item(QString(text)) == 0) panel().ddlb_pre->set_text(text);
        panel().ddlb_pre->trigger("modified");
        EXPECT_EQ(surface().preview_zoom(), zoom);
    }
}

TEST_F(PanelTest, CheckBoxesSwitchPreviewRulersAndOrientation) {
    EXPECT_EQ(surface().orientation(), 0);  // the printer's own until the box is first clicked
    auto click = [](CheckBox* b) {
        b->set_checked(!b->checked());
        b->trigger("clicked");
    };
    click(panel().cbx_1);
    EXPECT_EQ(surface().orientation(), 1);
    click(panel().cbx_1);
    EXPECT_EQ(surface().orientation(), 2);
    click(panel().cbx_rule);
    EXPECT_TRUE(surface().rulers());
    click(panel().cbx_2);
    EXPECT_TRUE(surface().preview());
    ASSERT_NE(surface().preview_widget(), nullptr);
    EXPECT_TRUE(surface().preview_widget()->isVisible());
    click(panel().cbx_2);
    EXPECT_EQ(surface().preview_widget(), nullptr);
    EXPECT_TRUE(surface().rulers());
}

TEST_F(PanelTest, PrinterButtonShowsTheSetupAndAppliesTheListAgain) {
    test::PrintSetupAnswer setup;  // cancelled: the panel goes on all the same
    panel().ddlb_pre->select_item(QString("75%"));
    // Moves the zoom away from the list's 75 behind the panel's back, so that 75 afterwards shows
    // the button applied the list again.
    surface().set_preview_zoom(30);
    panel().cb_printer->trigger("clicked");
    EXPECT_EQ(setup.shown, 1);
    EXPECT_EQ(surface().preview_zoom(), 75);
}

TEST_F(PanelTest, PrintsWithTheOptionsOfTheDialog) {
    // The sections below build on each other: the options chosen in one stay in force for the
    // next, so their order matters.
    const int all = surface().page_count();
    ASSERT_GE(all, 4);
    EXPECT_EQ(print_pages(), all);

    script.expect_response("w_print_setup", QString("1&0&2"));
    panel().cb_option->trigger("clicked");
    EXPECT_EQ(panel().state.ii_print_copies, 2);
    EXPECT_EQ(print_pages(), 2 * all);

    script.expect_response("w_print_setup", QString("2&1,3&1"));
    panel().cb_option->trigger("clicked");
    EXPECT_EQ(panel().state.is_print_range, QString("1,3"));
    EXPECT_EQ(surface().page_range(), QString());  // the range waits for the print button
    EXPECT_EQ(print_pages(), 2);

    // Set before the dialog is answered, because the page of the current row is worked out at that
    // moment, unlike a typed range: page_range is already filled before anything is printed.
    host().dw_1->setrow(150);
    script.expect_response("w_print_setup", QString("3&&1"));
    panel().cb_option->trigger("clicked");
    EXPECT_EQ(surface().page_range(), QString::number(surface().page_of_row(150)));
    EXPECT_EQ(print_pages(), 1);

    script.expect_response("w_print_setup", -1.0);  // a cancel changes nothing
    panel().cb_option->trigger("clicked");
    EXPECT_EQ(panel().state.ii_print_mode, 3);
    EXPECT_EQ(print_pages(), 1);

    script.expect_response("w_print_setup", QString("1&0&0"));  // 全部 clears the range; copies at least 1
    panel().cb_option->trigger("clicked");
    EXPECT_EQ(panel().state.ii_print_copies, 1);
    EXPECT_EQ(print_pages(), all);

    panel().cbx_1->set_checked(true);
    panel().cbx_1->trigger("clicked");
    EXPECT_GT(print_pages(), all);
    EXPECT_TRUE(host().is_open());
}

TEST_F(PanelTest, PrintAndCloseVariantAndTheHostsCloseButton) {
    // Has to come before the first panel() call, which opens the window. The third value makes the
    // print button close the host after printing.
    GridHost::setup = PrintPanel::Host{"cb_6", " 关闭", true};
    EXPECT_EQ(panel().cb_close->name(), QString("cb_6"));
    EXPECT_EQ(panel().cb_close->text(), QString(" 关闭"));
    EXPECT_EQ(host().control("cb_6"), panel().cb_close);
    const int all = surface().page_count();
    EXPECT_EQ(print_pages(), all);
    EXPECT_FALSE(win->is_open());

    // Without this host() would go on answering the closed window, and the new setup would not be
    // used.
    win = nullptr;
    GridHost::setup = PrintPanel::Host();
    EXPECT_EQ(panel().cb_close->name(), QString("cb_7"));
    panel().cb_close->trigger("clicked");
    EXPECT_FALSE(win->is_open());
}

}  // namespace
}  // namespace orv
