/*
 * Lays a grid out over pages and draws them on the printer or in an on-screen preview. layout()
 * measures the grid at the current zoom into bands of columns and bands of rows, and draw_page()
 * paints the crossing of one of each, so print and preview break pages alike. Lengths are in units
 * of 1/96 inch until a painter's scale turns them into printer dots or preview pixels. One printer
 * object serves the whole run, so print() puts its page layout back when done. Settings that alter
 * the picture end in refresh(), which lays out the preview again while it is on.
 */
#include "runtime/print/print_surface.h"

#include <QHash>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <set>

#include "runtime/grid/datawindow.h"

namespace orv {

// ---------------------------------------------------------------- the printer of the run

namespace {

QPrinter*& printer_slot() {
    static QPrinter* p = nullptr;
    return p;
}

// Null means that no replacement is set and print_service() answers with the system one.
PrintService*& service_slot() {
    static PrintService* s = nullptr;
    return s;
}

// Page rectangles are read in points, 72 to the inch, while the layout counts 96 to the inch: a
// sheet 595 points wide becomes about 793 units.
constexpr double kPointsToPixels = 96.0 / 72.0;
constexpr double kPixelsPerCm = 96.0 / 2.54;

}  // namespace

// The printer is made at the first call, since a QPrinter needs the application object to exist.
// Later calls return the same one, so the choices of the setup dialog, the PDF output and the
// paper size carry over to every later layout and print.
QPrinter& current_printer() {
    QPrinter*& p = printer_slot();
    if (!p) p = new QPrinter(QPrinter::HighResolution);
    return *p;
}

// The setting stays on the shared printer for all later prints, until a call with an empty path
// goes back to the native output.
void print_to_pdf(const QString& path) {
    QPrinter& p = current_printer();
    if (path.isEmpty()) {
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::NativeFormat);
    } else {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
    }
}

bool PrintService::setup(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("打印机设置"));
    // Pages and copies come from the print options; here the user picks the printer and its paper.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog chooses a printer and prints nothing: its button says so.
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("确定"));
    // The dialog works on the printer it was given, so accepted choices are already in that object
    // when this returns.
    return dialog.exec() == QDialog::Accepted;
}

PrintService& print_service() {
    static PrintService system;
    return service_slot() ? *service_slot() : system;
}

// Returns the service set before, possibly null, so that a caller can put it back later. The
// pointer is only stored: the caller keeps the ownership and must replace it here before
// destroying the service.
PrintService* set_print_service(PrintService* service) {
    PrintService* was = service_slot();
    service_slot() = service;
    return was;
}

int printsetup() { return print_service().setup(current_printer()) ? 1 : -1; }

// Reads a range such as "3,1-2,2" into page numbers in the order typed, each page once: that text
// gives 3, 1, 2. An empty range means every page; parts that are not numbers are skipped, so the
// result can be empty.
std::vector<int> pages_in_range(const QString& range, int page_count) {
    std::vector<int> out;
    if (page_count < 1) return out;
    QString text = range;
    text.remove(QLatin1Char(' '));
    if (text.isEmpty()) {
        for (int k = 1; k <= page_count; ++k) out.push_back(k);
        return out;
    }
    // Remembers the pages already listed, because `out` has to keep the typed order and cannot be
    // sorted to find duplicates.
    std::set<int> seen;
    auto add = [&](long from, long to) {
        // A span typed backwards counts as the same span, so "5-3" adds 3, 4, 5. Clipping to 1 ..
        // page_count comes before the loop, so a huge number cannot make it run long.
        if (from > to) std::swap(from, to);
        from = std::max(from, 1L);
        to = std::min(to, static_cast<long>(page_count));
        for (long k = from; k <= to; ++k)
            if (seen.insert(static_cast<int>(k)).second) out.push_back(static_cast<int>(k));
    };
    for (const QString& part : text.split(QLatin1Char(','))) {
        if (part.isEmpty()) continue;
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        bool ok1 = true, ok2 = true;
        if (dash < 0) {
            const long k = part.toLong(&ok1);
            if (ok1) add(k, k);
            continue;
        }
        const QString a = part.left(dash), b = part.mid(dash + 1);
        if (b.contains(QLatin1Char('-'))) continue;  // "1-2-3" names no span
        if (a.isEmpty() && b.isEmpty()) continue;
        // An open end reaches to the first or last page: of 5 pages, "-3" gives 1 to 3 and "4-"
        // gives 4 and 5. The flag of an empty side stays true, as nothing is parsed there.
        const long from = a.isEmpty() ? 1 : a.toLong(&ok1);
        const long to = b.isEmpty() ? page_count : b.toLong(&ok2);
        if (ok1 && ok2) add(from, to);
    }
    return out;
}

// ---------------------------------------------------------------- page layout

struct PrintSurface::Layout {
    // The grid's font at its zoomed pixel size; the row heights are measured with it, so drawing
    // must use the same one.
    QFont font;
    double line = 16;          // height of one text line
    QSizeF paper;              // the whole sheet
    QRectF printable;          // within the sheet
    std::vector<int> cols;     // visible column numbers
    // Widths and headings run parallel to cols: all three are indexed by position in cols, not by
    // column number.
    std::vector<double> widths;
    std::vector<QString> headings;
    double header_height = 0;
    std::vector<double> row_heights;               // by row - 1
    std::vector<std::vector<int>> bands;           // positions in cols
    std::vector<std::pair<int, int>> row_bands;    // first and last row; last < first when empty
    // At least 1, since layout() leaves neither list of bands empty.
    int pages() const { return static_cast<int>(bands.size() * row_bands.size()); }
    // Pages run across the column bands first, then down: with 3 column bands, row band 1 and band
    // 1 (both from 0) make page 1 * 3 + 1 + 1 = 5. draw_page() undoes this sum, so the two must
    // change together.
    int page_of(int row_band, int band) const { return row_band * static_cast<int>(bands.size()) + band + 1; }
};

namespace {

// An empty text still counts as one line, so an empty row keeps its height.
int text_lines(const QString& text) { return static_cast<int>(text.count(QLatin1Char('\n'))) + 1; }

// Carriage returns are dropped so that only line feeds break lines, both when a cell is measured
// and when it is drawn.
QString printable_text(QString text) {
    text.remove(QLatin1Char('\r'));
    return text;
}

}  // namespace

namespace {

// The print surface that keeps each grid's settings: the first made over it.
QHash<const DataWindow*, PrintSurface*>& grid_surfaces() {
    // The key is the grid's address, so an entry must go when its surface does; otherwise
    // print_grid() would call a destroyed surface.
    static QHash<const DataWindow*, PrintSurface*> surfaces;
    return surfaces;
}

}  // namespace

// Prints with the settings of the surface registered for the grid. Without one, a temporary
// surface with default settings does the work and takes itself off the register when it is
// destroyed.
int print_grid(DataWindow& grid) {
    if (PrintSurface* kept = grid_surfaces().value(&grid)) return kept->print();
    PrintSurface defaults(grid);
    return defaults.print();
}

PrintSurface::PrintSurface(DataWindow& grid) : grid_(grid) {
    const QFont f = grid_.view() ? grid_.view()->font() : QApplication::font();
    // A font set in points reports a pixel size of -1, so its point size is converted: 10 points
    // become 13.3 pixels. The base is taken once, and every zoom is worked out from it, so
    // repeated zooming does not compound.
    base_pixels_ = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * kPointsToPixels;
    if (base_pixels_ <= 0) base_pixels_ = 12;
    if (!grid_surfaces().contains(&grid_)) grid_surfaces().insert(&grid_, this);
}

PrintSurface::~PrintSurface() {
    // A second surface over the same grid was never registered and must leave the first one's
    // entry alone.
    if (grid_surfaces().value(&grid_) == this) grid_surfaces().remove(&grid_);
    // The pane is a child of the grid's widget but points back at this surface, so it cannot be
    // left for the widget to delete later.
    delete pane_.data();
}

// Measures the whole grid afresh on each call, reading the text of every visible cell, so its cost
// grows with the rows. Callers that need several answers should keep one result, as print() does.
std::unique_ptr<PrintSurface::Layout> PrintSurface::layout() const {
    auto l = std::make_unique<Layout>();
    // This is a copy: the orientation asked for shapes the layout without touching the shared
    // printer.
    QPageLayout page = current_printer().pageLayout();
    if (orientation_ == 1) page.setOrientation(QPageLayout::Landscape);
    if (orientation_ == 2) page.setOrientation(QPageLayout::Portrait);
    const QRectF full = page.fullRect(QPageLayout::Point);
    const QRectF paint = page.paintRect(QPageLayout::Point);
    l->paper = QSizeF(full.width() * kPointsToPixels, full.height() * kPointsToPixels);
    l->printable = QRectF(paint.x() * kPointsToPixels, paint.y() * kPointsToPixels, paint.width() * kPointsToPixels,
                          paint.height() * kPointsToPixels);

    const double scale = zoom_ / 100.0;
    l->font = grid_.view() ? grid_.view()->font() : QApplication::font();
    l->font.setPixelSize(std::max(1, static_cast<int>(std::lround(base_pixels_ * scale))));
    const QFontMetricsF fm(l->font);
    l->line = fm.height();
    const double pad = 6 * scale;

    int heading_lines = 1;
    for (int col = 1; col <= grid_.columncount(); ++col) {
        if (!grid_.visible(col)) continue;
        l->cols.push_back(col);
        l->widths.push_back(std::max(4.0, grid_.width(col) * scale));
        l->headings.push_back(grid_.heading(col));
        heading_lines = std::max(heading_lines, text_lines(grid_.heading(col)));
    }
    l->header_height = heading_lines * l->line + pad;
    for (int row = 1; row <= grid_.rowcount(); ++row) {
        int lines = 1;
        // A row is as tall as its cell with the most lines. Long text is not wrapped, so only line
        // feeds add height.
        for (int col : l->cols) lines = std::max(lines, text_lines(printable_text(grid_.getitemstring(row, col))));
        l->row_heights.push_back(lines * l->line + pad);
    }

    // Bands of columns across.
    const double page_w = l->printable.width();
    const int n = static_cast<int>(l->cols.size());
    // The first column is repeated on the later bands so that their rows can still be told apart,
    // unless it would take more than half of the page's width.
    const bool repeat_first = n > 0 && l->widths[0] <= page_w / 2;
    for (int i = 0; i < n;) {
        std::vector<int> band;
        double used = 0;
        if (i > 0 && repeat_first) {
            band.push_back(0);
            used = l->widths[0];
        }
        // The body runs before the width is tested, so each band takes at least one new column and
        // the loop ends even when a column is wider than the page. With a width of 700 and columns
        // of 100, 300, 300 and 300, the bands are {0, 1, 2} and {0, 3}.
        do {
            band.push_back(i);
            used += l->widths[static_cast<size_t>(i)];
            ++i;
        } while (i < n && used + l->widths[static_cast<size_t>(i)] <= page_w);
        l->bands.push_back(band);
    }
    // A grid without visible columns still gets one empty band, which keeps pages() above 0 and
    // the division in draw_page() valid.
    if (l->bands.empty()) l->bands.emplace_back();

    // Bands of rows down.
    const double page_h = l->printable.height();
    int first = 1;
    // Every page starts below a repeated header, so its height is used up before the first row.
    double y = l->header_height;
    for (int row = 1; row <= grid_.rowcount(); ++row) {
        const double h = l->row_heights[static_cast<size_t>(row - 1)];
        // The test `row > first` lets a row taller than the page stand on a page of its own
        // instead of closing an empty band. With a page height of 100, a header of 20 and rows of
        // 30, rows 1 and 2 reach 80 and row 3 would reach 110, so it starts the next page.
        if (row > first && y + h > page_h) {
            l->row_bands.emplace_back(first, row - 1);
            first = row;
            y = l->header_height;
        }
        y += h;
    }
    // Closes the last band. For a grid without rows this is (1, 0), which still yields a page with
    // the headings.
    l->row_bands.emplace_back(first, grid_.rowcount());
    return l;
}

// Draws one page, counted from 1, with its origin at the top left of the printable area. The
// caller has already set the scale and the origin; the painter's state is saved and restored here.
void PrintSurface::draw_page(QPainter& p, const Layout& l, int page) const {
    const int nb = static_cast<int>(l.bands.size());
    const int row_band = (page - 1) / nb, band = (page - 1) % nb;
    if (row_band < 0 || row_band >= static_cast<int>(l.row_bands.size())) return;
    const auto [first, last] = l.row_bands[static_cast<size_t>(row_band)];
    const double scale = zoom_ / 100.0;
    const double pad = 3 * scale;
    p.save();
    p.setFont(l.font);
    // A pen of width 0 is cosmetic: its lines stay one device dot thick whatever the painter's
    // scale.
    p.setPen(QPen(Qt::black, 0));
    double x = 0;
    for (int i : l.bands[static_cast<size_t>(band)]) {
        const size_t k = static_cast<size_t>(i);
        const double w = l.widths[k];
        QRectF head(x, 0, w, l.header_height);
        p.fillRect(head, QColor(235, 235, 235));
        p.drawRect(head);
        p.drawText(head, Qt::AlignCenter, l.headings[k]);
        double y = l.header_height;
        // The bound on row_heights guards against reading past the heights that were measured. The
        // cell texts are read from the grid now, not from the layout.
        for (int row = first; row <= last && row <= static_cast<int>(l.row_heights.size()); ++row) {
            const double h = l.row_heights[static_cast<size_t>(row - 1)];
            const QRectF cell(x, y, w, h);
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       printable_text(grid_.getitemstring(row, l.cols[k])));
            y += h;
        }
        x += w;
    }
    p.restore();
}

int PrintSurface::page_count() const { return layout()->pages(); }

// Gives the page with the row's first column band, the leftmost of the pages the row spreads over,
// or 0 when there is no such row.
int PrintSurface::page_of_row(int row) const {
    if (row < 1 || row > grid_.rowcount()) return 0;
    const auto l = layout();
    for (size_t b = 0; b < l->row_bands.size(); ++b)
        if (row >= l->row_bands[b].first && row <= l->row_bands[b].second) return l->page_of(static_cast<int>(b), 0);
    return 0;
}

// Returns 1 when all pages went out, and -1 when the range names no page or the printer fails. The
// layout is made once, before the printer is touched, and serves every copy.
int PrintSurface::print() {
    const auto l = layout();
    const std::vector<int> pages = pages_in_range(page_range_, l->pages());
    if (pages.empty()) return -1;
    QPrinter& printer = current_printer();
    const QPageLayout kept = printer.pageLayout();
    // The printer gets the same orientation that layout() assumed, before the painter begins;
    // otherwise the bands would not fit the sheet.
    if (orientation_ == 1) printer.setPageOrientation(QPageLayout::Landscape);
    if (orientation_ == 2) printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);  // the copies are printed here, collated
    QPainter p;
    if (!p.begin(&printer)) {
        printer.setPageLayout(kept);
        return -1;
    }
    // Turns layout units into printer dots: at 1200 dots per inch the factor is 12.5.
    p.scale(printer.logicalDpiX() / 96.0, printer.logicalDpiY() / 96.0);
    bool first = true;
    bool ok = true;
    for (int copy = 0; copy < copies_ && ok; ++copy)
        for (int page : pages) {
            // The painter begins on a fresh page, so a new one is asked for before each page but
            // the very first, also between copies.
            if (!first && !printer.newPage()) {
                ok = false;
                break;
            }
            first = false;
            draw_page(p, *l, page);
        }
    // end() comes first in the expression so that it runs even after a failed page; the other way
    // round it would be skipped and the painter would still be active when the page layout is put
    // back.
    ok = p.end() && ok;
    printer.setPageLayout(kept);
    return ok ? 1 : -1;
}

// ---------------------------------------------------------------- settings

void PrintSurface::set_rulers(bool on) {
    rulers_ = on;
    refresh();
}

// Changes only how large the sheets appear on the screen; the page breaks stay as they are. A
// percentage of 0 or less is refused and changes nothing.
bool PrintSurface::set_preview_zoom(int percent) {
    if (percent <= 0) return false;
    preview_zoom_ = percent;
    refresh();
    return true;
}

// Scales the printed text and columns, and with them the grid on the screen, so the page breaks
// move. The value is held within 50 to 999, and the one used is returned: 20 gives 50.
int PrintSurface::set_zoom(int percent) {
    zoom_ = std::clamp(percent, 50, 999);
    apply_zoom_to_view();
    refresh();
    return zoom_;
}

// 1 is landscape, 2 is portrait and 0 leaves the printer's own orientation; other values are
// ignored.
void PrintSurface::set_orientation(int orientation) {
    if (orientation < 0 || orientation > 2) return;
    orientation_ = orientation;
    refresh();
}

void PrintSurface::set_copies(int copies) { copies_ = std::max(1, copies); }

// Without a view nothing is done here, yet layout() still applies the zoom to the printed pages.
void PrintSurface::apply_zoom_to_view() {
    QTableView* view = grid_.view();
    if (!view) return;
    const double scale = zoom_ / 100.0;
    QFont f = view->font();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(base_pixels_ * scale))));
    view->setFont(f);
    view->horizontalHeader()->setFont(f);
    grid_.setrowheight(static_cast<int>(std::lround(QFontMetricsF(f).height() + 8)));
    // Grid columns count from 1 and those of the view from 0.
    for (int col = 1; col <= grid_.columncount(); ++col)
        if (grid_.visible(col)) view->setColumnWidth(col - 1, static_cast<int>(std::lround(grid_.width(col) * scale)));
}

// ---------------------------------------------------------------- preview

namespace {

constexpr int kGap = 16;       // between the pages and around them, in screen pixels
constexpr int kRuler = 22;     // thickness of a ruler

}  // namespace

// The preview shown over the grid's widget: a scroll area with the sheets, and a ruler above and
// to the left of it. refresh() makes the layout that the sheets and both rulers paint from, so the
// three agree.
class PrintSurface::Pane : public QWidget {
public:
    Pane(PrintSurface* surface, QWidget* over) : QWidget(over), surface_(surface) {
        setAutoFillBackground(true);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        top_ = new Ruler(this, Qt::Horizontal);
        left_ = new Ruler(this, Qt::Vertical);
        corner_ = new QWidget(this);
        corner_->setFixedSize(kRuler, kRuler);
        scroll_ = new QScrollArea(this);
        scroll_->setBackgroundRole(QPalette::Dark);
        pages_ = new Pages(this);
        scroll_->setWidget(pages_);
        grid->addWidget(corner_, 0, 0);
        grid->addWidget(top_, 0, 1);
        grid->addWidget(left_, 1, 0);
        grid->addWidget(scroll_, 1, 1);
        // The rulers lie outside the scroll area and do not move with it, so each is repainted
        // when its scroll bar moves.
        QObject::connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, top_, [this] { top_->update(); });
        QObject::connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, left_, [this] { left_->update(); });
        // The pane is not in a layout of the widget it covers; watching that widget's resize
        // events keeps it the same size.
        over->installEventFilter(this);
        setGeometry(over->rect());
        // Rows and headings that change while the preview is shown are laid out again.
        if (QTableView* view = surface->grid_.view(); view && view->model()) {
            QAbstractItemModel* m = view->model();
            QObject::connect(m, &QAbstractItemModel::modelReset, this, [this] { schedule_refresh(); });
            QObject::connect(m, &QAbstractItemModel::layoutChanged, this, [this] { schedule_refresh(); });
            QObject::connect(m, &QAbstractItemModel::rowsInserted, this, [this] { schedule_refresh(); });
            QObject::connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { schedule_refresh(); });
            QObject::connect(m, &QAbstractItemModel::dataChanged, this, [this] { schedule_refresh(); });
            QObject::connect(m, &QAbstractItemModel::headerDataChanged, this, [this] { schedule_refresh(); });
        }
        // The paint events read layout_ without a null test, so it has to exist before the pane is
        // first shown.
        refresh();
    }

    // Gathers a burst of model signals into one layout, made once control is back in the event
    // loop. Filling a grid row by row would otherwise measure all its rows again for each one. A
    // hidden pane skips the work, since set_preview() refreshes before showing it.
    void schedule_refresh() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (isVisible()) refresh();
        });
    }

    void refresh() {
        layout_ = surface_->layout();
        const double z = surface_->preview_zoom_ / 100.0;
        const int w = static_cast<int>(std::ceil(layout_->paper.width() * z)) + 2 * kGap;
        const int pages = layout_->pages();
        // One gap above each sheet and one below the last: 3 sheets of 1000 pixels need 3 * 1016 +
        // 16 = 3064.
        const int h = pages * (page_height() + kGap) + kGap;
        pages_->resize(w, h);
        const bool rulers = surface_->rulers_;
        top_->setVisible(rulers);
        left_->setVisible(rulers);
        corner_->setVisible(rulers);
        pages_->update();
        top_->update();
        left_->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // Returning false lets the watched widget handle its own events as usual.
        return false;
    }

private:
    int page_height() const {
        return static_cast<int>(std::ceil(layout_->paper.height() * surface_->preview_zoom_ / 100.0));
    }
    int page_width() const {
        return static_cast<int>(std::ceil(layout_->paper.width() * surface_->preview_zoom_ / 100.0));
    }

    class Pages : public QWidget {
    public:
        explicit Pages(Pane* pane) : pane_(pane) {}

    protected:
        void paintEvent(QPaintEvent* e) override {
            QPainter p(this);
            p.fillRect(e->rect(), palette().color(QPalette::Dark));
            const Layout& l = *pane_->layout_;
            const double z = pane_->surface_->preview_zoom_ / 100.0;
            const int ph = pane_->page_height(), pw = pane_->page_width();
            for (int page = 1; page <= l.pages(); ++page) {
                const int top = kGap + (page - 1) * (ph + kGap);
                const QRect sheet(kGap, top, pw, ph);
                // Only sheets touching the exposed area are drawn, so scrolling through many pages
                // stays quick.
                if (!sheet.intersects(e->rect())) continue;
                p.fillRect(sheet.translated(3, 3), QColor(90, 90, 90));
                p.fillRect(sheet, Qt::white);
                p.save();
                // The order matters: the clip to the sheet and the move to its corner are in
                // screen pixels, while after the scale the move to the printable area is in layout
                // units. The second clip then cuts off what would not fit on paper.
                p.setClipRect(sheet);
                p.translate(sheet.topLeft());
                p.scale(z, z);
                p.translate(l.printable.topLeft());
                p.setClipRect(QRectF(QPointF(0, 0), l.printable.size()), Qt::IntersectClip);
                pane_->surface_->draw_page(p, l, page);
                p.restore();
            }
        }

    private:
        Pane* pane_;
    };

    // Centimetres from the sheet's edge: across from its left edge, down from the top of each sheet.
    class Ruler : public QWidget {
    public:
        Ruler(Pane* pane, Qt::Orientation o) : pane_(pane), o_(o) {
            if (o == Qt::Horizontal) setFixedHeight(kRuler);
            else setFixedWidth(kRuler);
            setAutoFillBackground(true);
            setBackgroundRole(QPalette::Base);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            QFont f = font();
            f.setPixelSize(9);
            p.setFont(f);
            p.setPen(palette().color(QPalette::Text));
            const double step = kPixelsPerCm * pane_->surface_->preview_zoom_ / 100.0;
            if (o_ == Qt::Horizontal) {
                // The same sum that places the sheets, less the distance scrolled, so that zero
                // stands at the sheet's left edge.
                const int origin = kGap - pane_->scroll_->horizontalScrollBar()->value();
                draw_scale(p, origin, pane_->page_width(), step, width());
                p.drawLine(0, height() - 1, width(), height() - 1);
            } else {
                const int ph = pane_->page_height();
                const int scroll = pane_->scroll_->verticalScrollBar()->value();
                for (int page = 0; page < pane_->layout_->pages(); ++page) {
                    const int origin = kGap + page * (ph + kGap) - scroll;
                    // Sheets wholly above or below the visible part of the ruler need no scale.
                    if (origin > height() || origin + ph < 0) continue;
                    draw_scale(p, origin, ph, step, height());
                }
                p.drawLine(width() - 1, 0, width() - 1, height());
            }
        }

    private:
        // Draws a mark each half centimetre, with long ones and a number at the whole ones: k = 6
        // is the mark for 3, k = 5 a short mark at 2.5. At 100 percent a centimetre is about 37.8
        // pixels.
        void draw_scale(QPainter& p, int origin, int length, double step, int visible) {
            if (step <= 0) return;
            const int thick = o_ == Qt::Horizontal ? height() : width();
            for (int k = 0; k * step / 2 <= length; ++k) {
                const int at = origin + static_cast<int>(std::lround(k * step / 2));
                // The margin of 20 pixels keeps a mark just outside the view whose number still
                // reaches into it.
                if (at < -20 || at > visible + 20) continue;
                const bool whole = k % 2 == 0;
                const int len = whole ? thick / 2 : thick / 4;
                if (o_ == Qt::Horizontal) {
                    p.drawLine(at, thick - len, at, thick);
                    if (whole && k > 0) p.drawText(QPoint(at + 2, thick / 2), QString::number(k / 2));
                } else {
                    p.drawLine(thick - len, at, thick, at);
                    if (whole && k > 0) p.drawText(QPoint(1, at - 2), QString::number(k / 2));
                }
            }
        }
        Pane* pane_;
        Qt::Orientation o_;
    };

    // Not owned; the surface deletes the pane in its destructor, so the pointer holds for the
    // pane's whole life.
    PrintSurface* surface_;
    // True while a refresh waits in the event loop, so that no second one is queued.
    bool pending_ = false;
    std::unique_ptr<Layout> layout_;
    QScrollArea* scroll_;
    Pages* pages_;
    Ruler* top_;
    Ruler* left_;
    QWidget* corner_;
};

void PrintSurface::set_preview(bool on) {
    preview_ = on;
    if (on) {
        QWidget* over = grid_.widget();
        if (!over) return;
        // The pane is made at the first showing and then kept: turning the preview off only hides
        // it.
        if (!pane_) pane_ = new Pane(this, over);
        static_cast<Pane*>(pane_.data())->refresh();
        pane_->setGeometry(over->rect());
        pane_->show();
        pane_->raise();
    } else if (pane_) {
        pane_->hide();
    }
}

QWidget* PrintSurface::preview_widget() const { return preview_ ? pane_.data() : nullptr; }

void PrintSurface::refresh() {
    // While the preview is off nothing is laid out; set_preview() catches up when it is turned on.
    if (pane_ && preview_) static_cast<Pane*>(pane_.data())->refresh();
}

}  // namespace orv
