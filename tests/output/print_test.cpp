// The grid's print surface: page ranges, the pages of a long and of a wide grid, printing to PDF
// in every mode (all pages, a range, the page of a row), with copies and landscape, and the
// preview shown in the grid's place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QPrinter>
#include <QTemporaryDir>

#include "grids.h"
#include "runtime/print/print_surface.h"
#include "support/printing.h"

namespace orv {
namespace {

using test::pdf_pages;

TEST(PageRange, TextsAndThePagesTheyName) {
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"   ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"1,3,5-7", {1, 3, 5, 6, 7}},
        {" 2 , 2,1", {2, 1}},
        {"7-5", {5, 6, 7}},
        {"10-", {10, 11, 12}},
        {"-2", {1, 2}},
        {"11-20", {11, 12}},
        {"0,13,99", {}},
        {"-", {}},
        {",,", {}},
        {"1-2-3,4", {4}},
    };
    for (const auto& [text, pages] : cases) EXPECT_EQ(pages_in_range(text, 12), pages) << text;
    EXPECT_TRUE(pages_in_range("", 0).empty());
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        current_printer().setPageSize(QPageSize(QPageSize::A4));
        current_printer().setPageOrientation(QPageLayout::Portrait);
    }
    void TearDown() override { print_to_pdf(QString()); }
    // Prints the surface into a new PDF file and answers its pages.
    std::vector<QSizeF> printed(PrintSurface& s, int expected_result = 1) {
        const QString path = dir.filePath(QStringLiteral("p%1.pdf").arg(++n));
        print_to_pdf(path);
        EXPECT_EQ(s.print(), expected_result);
        return pdf_pages(path);
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_F(PrintTest, LongGridPrintsInEveryMode) {
    auto grid = test::week_grid(200);
    PrintSurface s(*grid);
    const int pages = s.page_count();
    ASSERT_GE(pages, 4);
    EXPECT_EQ(s.page_of_row(1), 1);
    EXPECT_EQ(s.page_of_row(200), pages);
    EXPECT_EQ(s.page_of_row(0), 0);
    EXPECT_EQ(s.page_of_row(201), 0);
    for (int row = 2; row <= 200; ++row) EXPECT_LE(s.page_of_row(row) - s.page_of_row(row - 1), 1);

    // 全部
    EXPECT_EQ(printed(s).size(), static_cast<size_t>(pages));
    // 页码范围
    s.set_page_range("1,3");
    EXPECT_EQ(printed(s).size(), 2u);
    s.set_page_range("2-");
    EXPECT_EQ(printed(s).size(), static_cast<size_t>(pages - 1));
    // 当前页: the page of row 150
    s.set_page_range(QString::number(s.page_of_row(150)));
    EXPECT_EQ(printed(s).size(), 1u);
    // copies, collated
    s.set_page_range("1-2");
    s.set_copies(3);
    EXPECT_EQ(printed(s).size(), 6u);
    s.set_copies(0);
    EXPECT_EQ(s.copies(), 1);
    EXPECT_EQ(printed(s).size(), 2u);
    // a range that names no page prints nothing
    s.set_page_range("999");
    EXPECT_TRUE(printed(s, -1).empty());
}

TEST_F(PrintTest, LandscapeTurnsThePagesAndHoldsFewerRows) {
    auto grid = test::week_grid(200);
    PrintSurface s(*grid);
    const std::vector<QSizeF> portrait = printed(s);
    ASSERT_FALSE(portrait.empty());
    EXPECT_LT(portrait[0].width(), portrait[0].height());
    s.set_orientation(1);
    const std::vector<QSizeF> landscape = printed(s);
    ASSERT_FALSE(landscape.empty());
    EXPECT_GT(landscape[0].width(), landscape[0].height());
    EXPECT_GT(landscape.size(), portrait.size());
    EXPECT_EQ(static_cast<int>(landscape.size()), s.page_count());
    // The printer of the run keeps its own orientation for other grids.
    EXPECT_EQ(current_printer().pageLayout().orientation(), QPageLayout::Portrait);
    s.set_orientation(2);
    EXPECT_EQ(printed(s).size(), portrait.size());
}

TEST_F(PrintTest, WideGridGoesOnInBandsAndARowsPageIsItsFirst) {
    auto grid = test::overview_grid(80);  // the name and 100 week cells
    PrintSurface s(*grid);
    const int pages = s.page_count();
    auto one_column = test::overview_grid(80);
    for (int col = 2; col <= one_column->columncount(); ++col) one_column->setvisible(col, false);
    PrintSurface narrow(*one_column);
    const int row_bands = narrow.page_count();
    ASSERT_GE(row_bands, 2);
    ASSERT_EQ(pages % row_bands, 0);
    const int bands = pages / row_bands;
    EXPECT_GE(bands, 2);
    EXPECT_EQ(s.page_of_row(80), (row_bands - 1) * bands + 1);
    EXPECT_EQ(printed(s).size(), static_cast<size_t>(pages));
}

TEST_F(PrintTest, FontZoomStaysWithinItsBoundsAndScalesThePages) {
    auto grid = test::week_grid(200);
    PrintSurface s(*grid);
    const int at_100 = s.page_count();
    EXPECT_EQ(s.set_zoom(30), 50);
    EXPECT_LT(s.page_count(), at_100);
    EXPECT_EQ(s.set_zoom(1200), 999);
    EXPECT_EQ(s.set_zoom(200), 200);
    EXPECT_GT(s.page_count(), at_100);
}

TEST_F(PrintTest, PreviewTakesTheGridsPlaceWithZoomAndRulers) {
    auto grid = test::week_grid(60);
    grid->widget()->resize(600, 400);
    grid->widget()->show();
    PrintSurface s(*grid);
    EXPECT_EQ(s.preview_widget(), nullptr);
    s.set_rulers(true);  // chosen before the preview is on: it holds when it comes
    s.set_preview(true);
    QWidget* pane = s.preview_widget();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->geometry(), grid->widget()->rect());
    EXPECT_FALSE(pane->isHidden());
    grid->widget()->resize(700, 500);
    EXPECT_EQ(pane->geometry(), grid->widget()->rect());

    EXPECT_FALSE(s.set_preview_zoom(0));
    EXPECT_FALSE(s.set_preview_zoom(-5));
    EXPECT_EQ(s.preview_zoom(), 100);
    EXPECT_TRUE(s.set_preview_zoom(150));
    EXPECT_EQ(s.preview_zoom(), 150);

    s.set_preview(false);
    EXPECT_EQ(s.preview_widget(), nullptr);
    EXPECT_TRUE(pane->isHidden());
    s.set_preview(true);
    EXPECT_EQ(s.preview_widget(), pane);
    EXPECT_EQ(s.preview_zoom(), 150);
    EXPECT_TRUE(s.rulers());
}

TEST_F(PrintTest, PreviewFollowsRowsAddedWhileItIsShown) {
    auto grid = test::week_grid(5);
    grid->widget()->resize(600, 400);
    grid->widget()->show();
    PrintSurface s(*grid);
    s.set_preview(true);
    QWidget* pages = s.preview_widget()->findChild<QScrollArea*>()->widget();
    const int before = pages->height();
    for (int k = 0; k < 300; ++k) grid->setitem(grid->insertrow(0), 1, QString::number(k));
    QApplication::processEvents();
    EXPECT_GT(pages->height(), before);
    while (grid->rowcount() > 0) grid->deleterow(1);  // painting after the rows went must not fail
    pages->repaint();
    QApplication::processEvents();
    const int followed = pages->height();
    s.refresh();
    EXPECT_EQ(followed, pages->height());
    EXPECT_EQ(followed, before);  // one page again, as with the first five rows
}

}  // namespace
}  // namespace orv
