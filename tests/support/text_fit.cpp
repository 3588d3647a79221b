/*
 * Measures how wide a grid column must be for its heading, cells and drop-down entries to show
 * whole, asking the widget style for the sizes instead of drawing anything. needs_of gathers the
 * widths for one column; shown_width_needed returns the largest, and clipped_columns compares each
 * with the column's actual width to build its messages. DataWindow counts rows and columns from 1
 * while the Qt model, view and header count from 0, hence the "- 1" wherever one meets the other.
 */
#include "support/text_fit.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

#include "runtime/grid/datawindow.h"

namespace orv::test {

// The old font is saved before the new one is set, so scopes that nest restore correctly in
// reverse order. A QApplication must already exist.
ChineseDesktopFont::ChineseDesktopFont() : before_(QApplication::font()) {
    QFont font = before_;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
}

ChineseDesktopFont::~ChineseDesktopFont() { QApplication::setFont(before_); }

int list_text_width(const QFont& font, int width, int height, bool editable) {
    QComboBox box;
    box.setFont(font);
    box.setEditable(editable);
    QStyleOptionComboBox opt;
    opt.initFrom(&box);
    opt.editable = editable;
    opt.frame = true;
    // Replaces the rectangle initFrom took from the box, which is never laid out or shown; the
    // style then works from the size passed in.
    opt.rect = QRect(0, 0, width, height);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &box);
    // The chosen entry is drawn a pixel in from either side of the field; an edit line keeps its
    // own margin of two.
    return field.width() - (editable ? 4 : 2);
}

int list_text_width(const QComboBox& box) { return list_text_width(box.font(), box.width(), box.height(), box.isEditable()); }

namespace {

struct Needs {
    int heading = 0, cells = 0, list = 0;
    QString widest_cell, longest_entry;
};

// A cell may hold several lines, so its width is that of the widest line, not of the whole string.
// Empty text gives 0.
int widest_line(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

Needs needs_of(const DataWindow& dw, int col) {
    Needs n;
    const QTableView* view = dw.view();
    const QHeaderView* header = view->horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.orientation = Qt::Horizontal;
    opt.section = col - 1;
    opt.text = dw.heading(col);
    n.heading = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
    // A cell's text stands a focus frame's margin and a pixel in from either side.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QFontMetrics fm = view->fontMetrics();
    const QAbstractItemModel* model = view->model();
    // Below any real width, so that even an empty first entry is recorded.
    int longest = -1;
    for (int row = 1; row <= dw.rowcount(); ++row) {
        const QString text = model->data(model->index(row - 1, col - 1), Qt::DisplayRole).toString();
        const int w = widest_line(fm, text) + margin;
        if (w > n.cells) {
            n.cells = w;
            n.widest_cell = text;
        }
        // Values already in the cells count as entries too, since a row may hold one that the
        // column's list does not offer.
        if (fm.horizontalAdvance(dw.getitemstring(row, col)) > longest) {
            longest = fm.horizontalAdvance(dw.getitemstring(row, col));
            n.longest_entry = dw.getitemstring(row, col);
        }
    }
    const QStringList values = dw.values(col);
    // Without a list the column needs no drop-down box: list stays 0, which never exceeds a column
    // width and never wins the maximum.
    if (values.isEmpty()) return n;
    for (const QString& v : values)
        if (fm.horizontalAdvance(v) > longest) {
            longest = fm.horizontalAdvance(v);
            n.longest_entry = v;
        }
    // The box's text field grows pixel for pixel with the box: what it lacks at one width is what
    // the box lacks.
    const int height = view->verticalHeader()->defaultSectionSize();
    constexpr int kSome = 300;
    // If a box of 300 leaves 270 for text, it loses 30 to frame and arrow, so an entry 80 wide
    // needs 80 + 300 - 270 = 110.
    n.list = longest + kSome - list_text_width(view->font(), kSome, height);
    return n;
}

}  // namespace

int shown_width_needed(const DataWindow& dw, int col) {
    const Needs n = needs_of(dw, col);
    return std::max({n.heading, n.cells, n.list});
}

QStringList clipped_columns(const DataWindow& dw, bool within_grid) {
    QStringList out;
    const QTableView* view = dw.view();
    const QHeaderView* header = view->horizontalHeader();
    for (int col = 1; col <= dw.columncount(); ++col) {
        if (!dw.visible(col)) continue;
        const QString name = QStringLiteral("%1 (\"%2\")").arg(dw.columnname(col), dw.heading(col).trimmed());
        const int width = view->columnWidth(col - 1);
        const Needs n = needs_of(dw, col);
        // The comparisons are strict: a text exactly as wide as its column counts as whole.
        if (n.heading > width) out << QStringLiteral("%1: the heading needs %2, the column is %3").arg(name).arg(n.heading).arg(width);
        if (n.cells > width)
            out << QStringLiteral("%1: \"%2\" needs %3, the column is %4").arg(name, n.widest_cell).arg(n.cells).arg(width);
        if (n.list > width)
            out << QStringLiteral("%1: the list's \"%2\" needs a box of %3, the column is %4").arg(name, n.longest_entry).arg(n.list).arg(width);
        // sectionPosition ignores horizontal scrolling, so this tests the unscrolled grid: a
        // column starting at 560 and 90 wide ends at 650, past a viewport of 640.
        if (within_grid && header->sectionPosition(col - 1) + width > view->viewport()->width())
            out << QStringLiteral("%1: ends at %2, past the grid's %3").arg(name).arg(header->sectionPosition(col - 1) + width).arg(view->viewport()->width());
    }
    return out;
}

}  // namespace orv::test
