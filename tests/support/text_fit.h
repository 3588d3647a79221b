// Whether texts show whole: the font of a Chinese desktop, and checks of grid headings, grid cells
// and drop-down boxes measured the way the toolkit draws them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QComboBox;

namespace orv {
class DataWindow;
}

namespace orv::test {

// While it lives, the program's font is the one a desktop in Chinese gives it: the CJK sans-serif
// face, whose average character is a full-width one (Latin-only faces fall back to it for Chinese
// and measure far narrower). Texts laid out under it are as wide as the user sees them.
class ChineseDesktopFont {
public:
    ChineseDesktopFont();
    ~ChineseDesktopFont();
    ChineseDesktopFont(const ChineseDesktopFont&) = delete;
    ChineseDesktopFont& operator=(const ChineseDesktopFont&) = delete;

private:
    QFont before_;
};

// The width of the text field of a drop-down box of this font, width and height (pixels): what
// its chosen entry is drawn in.
int list_text_width(const QFont& font, int width, int height, bool editable = false);
// The same for a drop-down box as it stands.
int list_text_width(const QComboBox& box);

// What of a grid's visible columns does not show whole, one line each ("" none): a heading
// narrower than its column, a cell's text wider than its column, an entry of a column's list wider
// than the text field of the drop-down box the column's cells edit in, and (when `within_grid`) a
// column that reaches past the grid's visible width.
QStringList clipped_columns(const DataWindow& dw, bool within_grid);

// The width that the widest of what a column shows needs (its heading, its cells, its list in a
// drop-down box), as the checks above measure it.
int shown_width_needed(const DataWindow& dw, int col);

}  // namespace orv::test
