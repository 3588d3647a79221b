// draw_pictures: draws the program's pictures as PNG files, run by the build. Every picture is
// drawn on a 32 x 32 design grid.
//   draw_pictures <output folder>: the navigation bar's pictures, painted at 32 pixels (large
//     view) and 16 pixels (small view): large/NN.png and small/NN.png for NN = 01..25, and the two
//     18 x 18 scroll arrows scroll_up.png and scroll_down.png.
//   draw_pictures --library <output folder>: the pictures of the shared library's buttons, painted
//     at 22 pixels: add, close, backup, cancel, delete and next .png (the picture buttons), and
//     filesave.png at 16 pixels (over a window's "另存为" button).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Both picture sets share this palette. Outlines, highlights and shades are derived from these
// colours with darker() and lighter(), so changing one shifts the fill and the shades derived from
// it.
const QColor kBlue(47, 109, 181);
const QColor kGreen(46, 154, 79);
const QColor kOrange(224, 138, 30);
const QColor kRed(200, 60, 60);
const QColor kPurple(122, 79, 181);
const QColor kTeal(31, 143, 143);
const QColor kGrey(85, 85, 85);
const QColor kGold(236, 190, 40);
const QColor kBrown(150, 95, 50);
const QColor kPaper(250, 250, 244);

// The width is in design units, because paint() scales the painter: 1.5 gives 1.5 pixels in the
// large view and 0.75 in the small one.
QPen outline(const QColor& c, double width = 1.5) { return QPen(c.darker(140), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A timetable: a header row in `head` and a grid of cells; `filled` cells (row, column) coloured.
void grid(QPainter& p, QRectF r, int cols, int rows, const QColor& head, std::initializer_list<std::pair<int, int>> filled = {},
          const QColor& fill = kGreen) {
    p.setPen(outline(kGrey, 1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
    // The header takes one row's height, hence rows + 1. A 20 x 18 rectangle with 3 columns and 3
    // rows has cells about 6.7 wide and 4.5 high.
    const double cw = r.width() / cols, rh = r.height() / (rows + 1);
    p.setBrush(head);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), rh));
    p.setBrush(fill.lighter(120));
    // Row 0 is the first row under the header, hence row + 1. With 4 x 4 cells in QRectF(3, 4, 26,
    // 24), the pair {1, 2} starts at x = 3 + 2 * 6.5 = 16 and y = 4 + 2 * 4.8 = 13.6.
    for (auto [row, col] : filled) p.drawRect(QRectF(r.left() + col * cw, r.top() + (row + 1) * rh, cw, rh));
    p.setPen(QPen(kGrey, 0.8));
    // The inner lines come last so that they run over the edges of the filled cells.
    for (int c = 1; c < cols; ++c) p.drawLine(QPointF(r.left() + c * cw, r.top() + rh), QPointF(r.left() + c * cw, r.bottom()));
    // Starts at 2 because the line at k = 1 is the header's lower edge, already drawn with its
    // rectangle.
    for (int k = 2; k <= rows; ++k) p.drawLine(QPointF(r.left(), r.top() + k * rh), QPointF(r.right(), r.top() + k * rh));
}

// `at` is the middle of the figure and `size` roughly its height: the head's top lies 0.52 * size
// above it, the shoulders end 0.5 * size below it, and the body is 0.8 * size wide.
void person(QPainter& p, QPointF at, double size, const QColor& c) {
    p.setPen(outline(c, 1.2));
    p.setBrush(c);
    p.drawEllipse(QPointF(at.x(), at.y() - size * 0.3), size * 0.22, size * 0.22);
    QPainterPath body;
    body.moveTo(at.x() - size * 0.4, at.y() + size * 0.5);
    // The control points sit straight above the two ends, which gives a dome. Its top lies about
    // 0.09 * size below `at`, while the head ends 0.08 * size above it, so a gap stays between
    // them.
    body.cubicTo(at.x() - size * 0.4, at.y() - size * 0.05, at.x() + size * 0.4, at.y() - size * 0.05, at.x() + size * 0.4,
                 at.y() + size * 0.5);
    body.closeSubpath();
    p.drawPath(body);
}

// Two rectangles of equal size, 2 units apart, fill `r` together. The cover goes on second, so of
// the paper only a strip at the right and bottom shows, as the edges of the pages.
void book(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(outline(c));
    p.setBrush(kPaper);
    p.drawRoundedRect(r.adjusted(2, 2, 0, 0), 1.5, 1.5);
    p.setBrush(c);
    p.drawRoundedRect(r.adjusted(0, 0, -2, -2), 1.5, 1.5);
    p.setPen(QPen(c.lighter(170), 1.5));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1), QPointF(r.left() + 3, r.bottom() - 3));
}

// `at` is the centre of the lens, and the handle reaches well beyond it to the lower right. With
// radius 6 at (20, 19) it ends at (30.2, 29.2), and its round cap still fits the 32-unit grid. The
// lens is drawn after the handle to cover where it starts, and is slightly transparent so the
// picture below shows through.
void magnifier(QPainter& p, QPointF at, double radius) {
    p.setPen(QPen(kGrey, radius * 0.45, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at + QPointF(radius * 0.7, radius * 0.7), at + QPointF(radius * 1.7, radius * 1.7));
    p.setPen(outline(kGrey, radius * 0.3));
    p.setBrush(QColor(200, 225, 250, 220));
    p.drawEllipse(at, radius, radius);
}

void flask(QPainter& p, QRectF r, const QColor& c) {
    QPainterPath path;
    const double cx = r.center().x();
    path.moveTo(cx - r.width() * 0.15, r.top());
    path.lineTo(cx - r.width() * 0.15, r.top() + r.height() * 0.35);
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(cx + r.width() * 0.15, r.top() + r.height() * 0.35);
    path.lineTo(cx + r.width() * 0.15, r.top());
    path.closeSubpath();
    p.setPen(outline(kGrey, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    QPainterPath liquid;
    // The liquid's upper corners must lie close to the slanted walls. The walls run from 0.35 of
    // the width at 0.35 of the height to the bottom corner, so at 0.68 they are about 0.17 in,
    // near the 0.16 used here. Changing the neck means adjusting these two numbers too.
    liquid.moveTo(r.left() + r.width() * 0.16, r.top() + r.height() * 0.68);
    liquid.lineTo(r.left(), r.bottom());
    liquid.lineTo(r.right(), r.bottom());
    liquid.lineTo(r.right() - r.width() * 0.16, r.top() + r.height() * 0.68);
    liquid.closeSubpath();
    p.setBrush(c);
    p.drawPath(liquid);
}

// The cut corner is a fixed 6 units, whatever the size of the sheet, so `r` has to be wider and
// higher than that.
void paper(QPainter& p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(outline(kGrey, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
}

void lines(QPainter& p, QRectF r, int count, const QColor& c) {
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Each line sits in the middle of one of `count` equal bands, and every second one is 30%
        // shorter, like the uneven ends of text. For QRectF(10, 10, 12, 15) and 4 lines the first
        // is at y = 11.875, and the second ends at x = 18.4 instead of 22.
        const double y = r.top() + (i + 0.5) * r.height() / count;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * r.width() * 0.3, y));
    }
}

void check(QPainter& p, QPointF at, double s, const QColor& c) {
    p.setPen(QPen(c, s * 0.35, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills an open path, so the brush left by an earlier shape, such as the sheet
    // of paper(), would colour the inside of the tick.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(at + QPointF(-s * 0.5, 0));
    path.lineTo(at + QPointF(-s * 0.1, s * 0.4));
    path.lineTo(at + QPointF(s * 0.6, -s * 0.5));
    p.drawPath(path);
}

void gear(QPainter& p, QPointF at, double r, const QColor& c) {
    p.setPen(outline(c, 1.2));
    p.setBrush(c);
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // The rim is 16 sectors of 22.5 degrees, alternately at the full radius (a tooth) and at
        // 0.75 of it (a gap). Both ends of each sector are added, so the line joining one sector
        // to the next is the tooth's radial side.
        const double a0 = (i * M_PI) / teeth, a1 = ((i + 1) * M_PI) / teeth;
        const double rr = i % 2 == 0 ? r : r * 0.75;
        const QPointF p0 = at + QPointF(std::cos(a0) * rr, std::sin(a0) * rr);
        const QPointF p1 = at + QPointF(std::cos(a1) * rr, std::sin(a1) * rr);
        if (i == 0) path.moveTo(p0); else path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    path.addEllipse(at, r * 0.32, r * 0.32);
    // Under the odd-even rule the inner circle, being inside the rim as well, stays unfilled: a
    // real hole through which the picture below shows.
    path.setFillRule(Qt::OddEvenFill);
    p.drawPath(path);
}

void eye(QPainter& p, QPointF at, double w, const QColor& c) {
    QPainterPath path;
    path.moveTo(at + QPointF(-w / 2, 0));
    // A quadratic curve rises only half as far as its control point, so each lid reaches 0.275 * w
    // from the middle: 4.4 units for an eye 16 wide.
    path.quadTo(at + QPointF(0, -w * 0.55), at + QPointF(w / 2, 0));
    path.quadTo(at + QPointF(0, w * 0.55), at + QPointF(-w / 2, 0));
    p.setPen(outline(kGrey, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setBrush(c);
    p.drawEllipse(at, w * 0.17, w * 0.17);
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // `d` is the unit vector along the arrow and `n` the one across it. The two ends must differ,
    // or this divides by a length of zero.
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    // The tip lies 3 units beyond `to`, so callers leave room for it. From (9, 16) to (21, 16) the
    // tip is at (24, 16) and the base corners are at (17, 20) and (17, 12).
    QPolygonF head{to + d * 3, to - d * 4 + n * 4, to - d * 4 - n * 4};
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

void cylinder(QPainter& p, QRectF r, const QColor& c) {
    const double eh = r.height() * 0.25;
    p.setPen(outline(c, 1.2));
    p.setBrush(c);
    QPainterPath body;
    body.moveTo(r.left(), r.top() + eh / 2);
    body.lineTo(r.left(), r.bottom() - eh / 2);
    // arcTo takes whole degrees, counter-clockwise from three o'clock, so 180 plus a sweep of 180
    // follows the lower half of the ellipse from left to right. The path stays open at the top,
    // where the lid drawn next covers the straight edge of the fill.
    body.arcTo(QRectF(r.left(), r.bottom() - eh, r.width(), eh), 180, 180);
    body.lineTo(r.right(), r.top() + eh / 2);
    p.drawPath(body);
    p.setBrush(c.lighter(140));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), eh));
    p.setPen(QPen(c.lighter(150), 1.2));
    p.setBrush(Qt::NoBrush);
    // drawArc, unlike arcTo, counts in sixteenths of a degree, hence the factor 16.
    for (double k : {0.42, 0.68}) p.drawArc(QRectF(r.left(), r.top() + r.height() * k - eh / 2, r.width(), eh), 180 * 16, 180 * 16);
}

using Design = std::function<void(QPainter&)>;

// Picture n, drawn on the 32 x 32 grid.
Design design(int n) {
    // Within a design later shapes cover earlier ones, so the order of the calls is part of the
    // picture. Helpers leave their pen and brush set, so each step sets what it needs. A new
    // number also needs the loop in main() extended.
    switch (n) {
        case 1: return [](QPainter& p) { grid(p, QRectF(2, 4, 20, 18), 3, 3, kBlue); gear(p, QPointF(22, 22), 9, kOrange); };
        case 2: return [](QPainter& p) { book(p, QRectF(6, 3, 20, 26), kBlue); };
        case 3: return [](QPainter& p) {
            person(p, QPointF(9, 18), 12, kGreen.lighter(115));
            person(p, QPointF(23, 18), 12, kGreen.lighter(115));
            // The middle figure comes last and is larger and darker, so it stands in front of the
            // other two.
            person(p, QPointF(16, 20), 14, kGreen);
        };
        case 4: return [](QPainter& p) {
            p.setPen(outline(kGreen.darker(150), 1.2));
            p.setBrush(QColor(40, 90, 60));
            p.drawRect(QRectF(3, 3, 20, 14));
            person(p, QPointF(22, 21), 16, kPurple);
        };
        case 5: return [](QPainter& p) { flask(p, QRectF(6, 3, 20, 26), kTeal); };
        case 6: return [](QPainter& p) {
            book(p, QRectF(2, 8, 15, 20), kBlue);
            p.setPen(outline(kGrey, 1.2));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(21, 12), 9, 9);
            p.setPen(QPen(kGrey, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(21, 12), QPointF(21, 6));
            p.drawLine(QPointF(21, 12), QPointF(25, 14));
        };
        case 7: return [](QPainter& p) { grid(p, QRectF(3, 4, 26, 24), 4, 4, kRed, {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {0, 3}}); };
        case 8: return [](QPainter& p) {
            grid(p, QRectF(3, 4, 26, 24), 4, 4, kRed);
            p.setPen(Qt::NoPen);
            p.setBrush(kOrange);
            const double heights[] = {8, 14, 11, 17};
            // The bars stand on a common baseline at y = 27, just above the table's bottom edge at
            // 28. The tallest starts at y = 10, still below the header, which ends at 8.8.
            for (int i = 0; i < 4; ++i) p.drawRect(QRectF(5 + i * 6.3, 27 - heights[i], 4, heights[i]));
        };
        case 9: return [](QPainter& p) { book(p, QRectF(14, 12, 15, 18), kBlue); person(p, QPointF(11, 17), 16, kPurple); };
        case 10: return [](QPainter& p) { grid(p, QRectF(2, 3, 20, 18), 3, 3, kRed); flask(p, QRectF(16, 12, 14, 18), kTeal); };
        case 11: return [](QPainter& p) {
            paper(p, QRectF(5, 6, 22, 24));
            lines(p, QRectF(9, 16, 14, 12), 3, kGrey);
            p.setPen(outline(kRed, 1.2));
            p.setBrush(kRed);
            p.drawEllipse(QPointF(16, 7), 5, 5);
            p.setPen(QPen(kGrey, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, 12), QPointF(16, 17));
        };
        case 12: return [](QPainter& p) {
            grid(p, QRectF(2, 6, 24, 22), 4, 4, kBlue, {{0, 1}, {1, 3}, {2, 0}, {3, 2}}, kBlue);
            p.setPen(outline(kGold.darker(120), 1));
            p.setBrush(kGold);
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart, alternate between the outer radius 7.5 and the
                // inner 3. As y grows downwards, -90 degrees points up: the first point is (24,
                // 0.5), the second about (25.8, 5.6).
                const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 == 0 ? 7.5 : 3;
                star << QPointF(24 + std::cos(a) * rr, 8 + std::sin(a) * rr);
            }
            p.drawPolygon(star);
        };
        case 13: return [](QPainter& p) {
            grid(p, QRectF(3, 3, 26, 26), 2, 2, kOrange);
            // Below the header the two rows span y = 11.7 to 20.3 and 20.3 to 29, so each arrow
            // lies in a row of its own, and both cross the column border at x = 16.
            arrow(p, QPointF(9, 16), QPointF(21, 16), kBlue);
            arrow(p, QPointF(23, 24), QPointF(11, 24), kRed);
        };
        case 14: return [](QPainter& p) { grid(p, QRectF(2, 3, 22, 20), 3, 3, kGreen); magnifier(p, QPointF(20, 19), 6); };
        case 15: return [](QPainter& p) { person(p, QPointF(12, 15), 18, kPurple); magnifier(p, QPointF(20, 19), 6); };
        case 16: return [](QPainter& p) { paper(p, QRectF(6, 3, 20, 26)); lines(p, QRectF(10, 10, 12, 15), 4, kBlue); };
        case 17: return [](QPainter& p) { book(p, QRectF(3, 3, 17, 22), kBlue); magnifier(p, QPointF(20, 19), 6); };
        case 18: return [](QPainter& p) {
            paper(p, QRectF(4, 3, 20, 26));
            lines(p, QRectF(8, 9, 12, 14), 4, kGrey);
            // The flat cap ends the pencil's body exactly at (17, 26), where the thinner lead
            // begins.
            p.setPen(QPen(kOrange.darker(130), 4.5, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(28, 10), QPointF(17, 26));
            p.setPen(QPen(kGrey, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(17, 26), QPointF(15.5, 29));
        };
        case 19: return [](QPainter& p) {
            p.setPen(outline(kBrown, 1.2));
            p.setBrush(kBrown.lighter(140));
            p.drawRect(QRectF(5, 3, 22, 27));
            p.setBrush(kBrown);
            p.drawRect(QRectF(9, 7, 14, 23));
            p.setBrush(kGold);
            p.drawEllipse(QPointF(20, 19), 1.8, 1.8);
        };
        case 20: return [](QPainter& p) { paper(p, QRectF(4, 3, 24, 27)); grid(p, QRectF(8, 10, 16, 16), 3, 3, kBrown); };
        case 21: return [](QPainter& p) { person(p, QPointF(11, 20), 18, kPurple); eye(p, QPointF(21, 9), 16, kBlue); };
        case 22: return [](QPainter& p) {
            paper(p, QRectF(4, 3, 24, 27));
            for (int i = 0; i < 3; ++i) {
                check(p, QPointF(10, 11 + i * 7), 5, kGreen);
                // check() leaves its own thick green pen set, so the grey one is chosen again for
                // each line.
                p.setPen(QPen(kGrey, 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(15, 11 + i * 7), QPointF(24, 11 + i * 7));
            }
        };
        case 23: return [](QPainter& p) {
            p.setPen(outline(kBlue, 1.2));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(16, 16), 13, 13);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(16, 9), 2.4, 2.4);
            p.drawRoundedRect(QRectF(13.8, 13, 4.4, 12), 1.5, 1.5);
        };
        case 24: return [](QPainter& p) { cylinder(p, QRectF(6, 3, 20, 26), kTeal.darker(110)); };
        case 25: return [](QPainter& p) {
            p.setPen(QPen(kRed, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // The arc starts at 120 degrees and sweeps 300 counter-clockwise to 60, leaving a gap
            // of 60 degrees centred on the top, through which the upright stroke passes.
            p.drawArc(QRectF(5, 6, 22, 22), 120 * 16, 300 * 16);
            p.drawLine(QPointF(16, 3), QPointF(16, 15));
        };
        // An unknown number gives a design that draws nothing, so its picture comes out fully
        // transparent rather than as an error.
        default: return [](QPainter&) {};
    }
}

QImage paint(const Design& d, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted over
    // it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid onto the picture: a factor of 1 at 32 pixels, 0.6875 at 22 and 0.5 at
    // 16. Pen widths shrink with it.
    p.scale(pixels / 32.0, pixels / 32.0);
    d(p);
    return image;
}

// A round arrow button face: a blue disc with a white triangle pointing up or down, inside the
// middle of the 18-pixel picture.
QImage scroll_arrow(bool up) {
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue.darker(140), 1));
    p.setBrush(kBlue);
    // Coordinates here are real pixels, not design units. The half-pixel box puts the 1-pixel
    // outline exactly on whole pixels, which keeps it crisp at the four extremes.
    p.drawEllipse(QRectF(2.5, 2.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The two triangles mirror each other about the middle, y = 9: the tip at 5.5 becomes 12.5 and
    // the base at 11.5 becomes 6.5.
    QPolygonF tri = up ? QPolygonF{QPointF(9, 5.5), QPointF(13, 11.5), QPointF(5, 11.5)}
                       : QPolygonF{QPointF(9, 12.5), QPointF(13, 6.5), QPointF(5, 6.5)};
    p.drawPolygon(tri);
    return image;
}

// A round badge: a disc of colour c with a white mark of thick strokes.
void badge(QPainter& p, const QColor& c, std::initializer_list<std::pair<QPointF, QPointF>> strokes) {
    p.setPen(outline(c, 1.5));
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
    // The strokes are given in grid coordinates, not relative to the disc. Their round caps merge
    // where strokes meet, and add 2.25 units beyond each end.
    p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& [from, to] : strokes) p.drawLine(from, to);
}

// The pictures of the library's buttons, by file name.
std::vector<std::pair<QString, Design>> library_designs() {
    // The name is also the file name that draw_library() writes, so "add" becomes add.png.
    return {
        {QStringLiteral("add"),
         [](QPainter& p) { badge(p, kGreen, {{QPointF(16, 9), QPointF(16, 23)}, {QPointF(9, 16), QPointF(23, 16)}}); }},
        {QStringLiteral("close"), [](QPainter& p) {
             // A door standing open, an arrow leaving through it.
             p.setPen(outline(kBrown, 1.2));
             p.setBrush(kBrown.lighter(150));
             p.drawRect(QRectF(4, 3, 16, 26));
             p.setBrush(kBrown);
             // The door leaf hangs on the frame's left edge, and its free edge sits lower (y = 6
             // to 31 against 3 to 29), which makes it look swung open.
             p.drawPolygon(QPolygonF{QPointF(4, 3), QPointF(13, 6), QPointF(13, 31), QPointF(4, 29)});
             arrow(p, QPointF(15, 16), QPointF(26, 16), kRed);
         }},
        {QStringLiteral("backup"), [](QPainter& p) {
             cylinder(p, QRectF(3, 5, 17, 23), kTeal.darker(110));
             arrow(p, QPointF(26, 27), QPointF(26, 9), kOrange);
         }},
        {QStringLiteral("cancel"),
         [](QPainter& p) { badge(p, kRed, {{QPointF(11, 11), QPointF(21, 21)}, {QPointF(21, 11), QPointF(11, 21)}}); }},
        {QStringLiteral("delete"), [](QPainter& p) {
             // A waste bin with its lid.
             p.setPen(outline(kGrey, 1.2));
             p.setBrush(QColor(190, 196, 204));
             p.drawPolygon(QPolygonF{QPointF(7, 10), QPointF(25, 10), QPointF(23, 30), QPointF(9, 30)});
             p.drawRoundedRect(QRectF(5, 6, 22, 4), 1, 1);
             p.drawRect(QRectF(13, 3, 6, 3));
             p.setPen(QPen(kGrey, 1.6, Qt::SolidLine, Qt::RoundCap));
             for (double x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 13), QPointF(x, 27));
         }},
        {QStringLiteral("next"), [](QPainter& p) {
             badge(p, kBlue, {{QPointF(9, 16), QPointF(22, 16)}, {QPointF(17, 10), QPointF(23, 16)}, {QPointF(17, 22), QPointF(23, 16)}});
         }},
    };
}

// A diskette: the picture of saving to a file.
void diskette(QPainter& p) {
    p.setPen(outline(kBlue, 1.5));
    p.setBrush(kBlue);
    QPainterPath body;
    body.moveTo(3, 3);
    body.lineTo(25, 3);
    body.lineTo(29, 7);
    body.lineTo(29, 29);
    body.lineTo(3, 29);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // Starts at 3.8 because the body's outline, 1.5 wide around y = 3, reaches down to 3.75 and
    // would otherwise be painted over.
    p.drawRect(QRectF(8, 3.8, 15, 9));
    p.setBrush(kBlue.darker(130));
    p.drawRect(QRectF(18, 5, 3, 6.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 18, 18, 10));
    p.setPen(QPen(kGrey, 1.2));
    for (double y : {21.5, 24.5}) p.drawLine(QPointF(9.5, y), QPointF(22.5, y));
}

bool draw_library(const QDir& out) {
    bool ok = true;
    // &= does not short-circuit, so one picture that cannot be saved does not keep the others from
    // being written. The folder must exist already, since save() does not create it.
    for (const auto& [name, design] : library_designs()) ok &= paint(design, 22).save(out.filePath(name + QStringLiteral(".png")));
    ok &= paint(diskette, 16).save(out.filePath(QStringLiteral("filesave.png")));
    return ok;
}

}  // namespace

// Exit codes for the build: 0 when every picture was written, 1 when a folder or a picture could
// not be, 2 for wrong arguments.
int main(int argc, char** argv) {
    // Painting needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable has to be set before it. It also
    // removes the options Qt itself understands from argc and argv, which is why the arguments are
    // counted only afterwards.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const bool library = argc == 3 && QByteArray(argv[1]) == "--library";
    if (argc != 2 && !library) {
        err << "usage: draw_pictures [--library] <output folder>" << Qt::endl;
        return 2;
    }
    // The folder is the last argument in both forms of the call.
    const QDir out(QString::fromLocal8Bit(argv[argc - 1]));
    if (library) {
        if (!out.mkpath(QStringLiteral(".")) || !draw_library(out)) {
            err << "draw_pictures: cannot write the pictures to " << out.path() << Qt::endl;
            return 1;
        }
        return 0;
    }
    // mkpath creates missing parents too, so the output folder itself, where the scroll arrows go,
    // exists after this.
    if (!out.mkpath(QStringLiteral("large")) || !out.mkpath(QStringLiteral("small"))) {
        err << "draw_pictures: cannot create " << out.path() << Qt::endl;
        return 1;
    }
    bool ok = true;
    for (int n = 1; n <= 25; ++n) {
        // Pads the number to two digits: 1 gives 01.png, 12 gives 12.png.
        const QString name = QStringLiteral("%1.png").arg(n, 2, 10, QLatin1Char('0'));
        ok &= paint(design(n), 32).save(out.filePath(QStringLiteral("large/") + name));
        // The small view is painted anew from the design rather than shrunk from the large
        // picture.
        ok &= paint(design(n), 16).save(out.filePath(QStringLiteral("small/") + name));
    }
    ok &= scroll_arrow(true).save(out.filePath(QStringLiteral("scroll_up.png")));
    ok &= scroll_arrow(false).save(out.filePath(QStringLiteral("scroll_down.png")));
    // One message covers all failures, and the pictures that could be saved stay in place.
    if (!ok) err << "draw_pictures: cannot write the pictures to " << out.path() << Qt::endl;
    return ok ? 0 : 1;
}
