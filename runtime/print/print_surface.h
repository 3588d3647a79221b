// The print surface of a grid: its printed pages, its print settings, printing through the
// system's printers (or to a PDF file) and a print preview that is shown in place of the grid.
//
// The pages: the grid's visible columns with their headings, the rows in the grid's order, at the
// font zoom. Rows that do not fit a page go on to the next one, with the headings repeated;
// columns that do not fit the page's width go on to further pages ("bands"), the first column
// repeated at the left of each so that every line keeps its name. Pages are numbered down each
// band of rows first: the rows of page 1 are followed by their further columns on page 2 (when
// the grid is that wide), then come the next rows. The page of a row is the first page it is on.
//
// Settings (each kept until it is set again):
//   preview          the grid is shown as its pages, in its own place, with a preview zoom and
//                    optional rulers (centimetres) along the top and the left;
//   preview zoom     magnification of the preview in percent; a value that is not positive is
//                    ignored;
//   font zoom        scale of the grid's content in percent, on screen and on paper; kept within
//                    50..999;
//   orientation      0 the printer's own, 1 landscape, 2 portrait;
//   copies           how many times the pages are printed (collated); below 1 counts as 1;
//   page range       the pages to print, as "1,3,5-12"; an empty range prints every page.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace orv {

class DataWindow;

// The printer of the run: every grid prints on it, and the printer-setup dialog changes it.
QPrinter& current_printer();
// Points the printer of the run at a PDF file (tests; a user picks "print to file" in the setup
// dialog instead). An empty path goes back to the system's default printer.
void print_to_pdf(const QString& path);

// Shows the system's printer-setup dialog for the printer of the run. Tests install their own.
class PrintService {
public:
    virtual ~PrintService() = default;
    // True when the user confirmed a printer and its settings.
    virtual bool setup(QPrinter& printer);
};
PrintService& print_service();
PrintService* set_print_service(PrintService* service);
// The printer-setup dialog: 1 when confirmed, -1 when cancelled.
int printsetup();

// The pages a range text names, in order and without repeats, within 1..page_count. Parts are
// separated by commas; a part is a page ("3"), a span ("5-12", "12-5" the same), or an open span
// ("5-" to the last page, "-3" from the first). Blanks are ignored; parts that name no page are
// left out. An empty or blank text names every page.
std::vector<int> pages_in_range(const QString& range, int page_count);

// Prints a grid as its print button would: with the settings of the print surface that a window
// keeps over it (the first one made and still alive), or with the default settings when no window
// keeps one. 1 when printed, -1 when not (see PrintSurface::print).
int print_grid(DataWindow& grid);

class PrintSurface {
public:
    explicit PrintSurface(DataWindow& grid);
    ~PrintSurface();
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    DataWindow& grid() const { return grid_; }

    void set_preview(bool on);
    bool preview() const { return preview_; }
    // False (and nothing changes) for a zoom that is not positive.
    bool set_preview_zoom(int percent);
    int preview_zoom() const { return preview_zoom_; }
    void set_rulers(bool on);
    bool rulers() const { return rulers_; }
    // Returns the zoom applied (the percent kept within 50..999).
    int set_zoom(int percent);
    int zoom() const { return zoom_; }
    void set_orientation(int orientation);
    int orientation() const { return orientation_; }
    void set_copies(int copies);
    int copies() const { return copies_; }
    void set_page_range(const QString& range) { page_range_ = range; }
    const QString& page_range() const { return page_range_; }

    // Pages of the grid as it is now, on the printer of the run with this surface's orientation.
    int page_count() const;
    // The first page on which the row stands; 0 for a row the grid does not have.
    int page_of_row(int row) const;

    // Prints the pages of the range, `copies` times, on the printer of the run. 1 when printed;
    // -1 when the range names no page or the printer could not be started.
    int print();

    // The preview's widget (for looking at it in tests); nullptr while preview is off.
    QWidget* preview_widget() const;
    // Repaints the preview after the grid's rows or the printer changed.
    void refresh();

    // Layout of the pages, in pixels of 1/96 inch.
    struct Layout;

private:
    class Pane;
    std::unique_ptr<Layout> layout() const;
    void draw_page(QPainter& p, const Layout& l, int page) const;
    void apply_zoom_to_view();

    DataWindow& grid_;
    bool preview_ = false, rulers_ = false;
    int preview_zoom_ = 100, zoom_ = 100, orientation_ = 0, copies_ = 1;
    QString page_range_;
    QPointer<QWidget> pane_;  // a child of the grid's widget
    double base_pixels_ = 12;  // the grid's font size before the font zoom
    friend class Pane;
};

}  // namespace orv
