/*
 * Classifies characters and builds on that to find the first unclean one and to quote values in
 * messages. Both go through one walk over the UTF-16 text that joins surrogate pairs, so they
 * agree on what one character is. The functions that return or take an index work on UTF-16 units
 * instead, and the two kinds of position must not be mixed.
 */
#include "runtime/text/clean_text.h"

namespace orv {

namespace {

Unclean kind_of(char32_t c) {
    // Must come before the control test: tab, line feed and carriage return also lie below 0x20
    // and would otherwise be reported as Control.
    if (c == U'\t' || c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029) return Unclean::Break;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return Unclean::Control;
    if (c == 0xFFFD) return Unclean::Replacement;
    if (QChar::category(c) == QChar::Other_Format) return Unclean::Format;
    return Unclean::None;
}

// Calls `each(code, kind)` for every character of the text in turn (a lone surrogate as itself,
// of kind LoneSurrogate) until it answers false.
template <class F>
void for_each_char(const QString& text, F each) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            // Steps over the low half, which would otherwise be visited again as a lone surrogate.
            ++i;
            if (!each(c, kind_of(c))) return;
        } else if (QChar::isSurrogate(u)) {
            if (!each(char32_t(u), Unclean::LoneSurrogate)) return;
        } else if (!each(char32_t(u), kind_of(u))) {
            return;
        }
    }
}

}  // namespace

UncleanChar first_unclean(const QString& text) {
    UncleanChar found;
    long position = 0;
    for_each_char(text, [&](char32_t c, Unclean kind) {
        ++position;
        if (kind == Unclean::None) return true;
        found = {kind, position, c};
        return false;
    });
    return found;
}

QString code_point_text(char32_t code) {
    // Four is a minimum width: 0x85 gives "U+0085", while 0x1F600 keeps its five digits.
    return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
}

qsizetype first_lone_surrogate(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
        else if (c.isSurrogate()) return i;
    }
    return -1;
}

int line_at(const QString& text, qsizetype at) {
    int line = 1;
    for (qsizetype i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n')) ++line;
        else if (text[i] == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))) ++line;
    }
    return line;
}

QString quoted(const QString& value) {
    QString out = QStringLiteral("“");
    long shown = 0;
    bool cut = false;
    for_each_char(value, [&](char32_t c, Unclean kind) {
        // Tested before counting, so a value of exactly 40 characters gets no ellipsis; only a
        // 41st character sets the cut.
        if (shown == kQuotedChars) {
            cut = true;
            return false;
        }
        ++shown;
        if (kind == Unclean::Break) out += QLatin1Char(' ');
        else if (kind != Unclean::None) out += QChar(QChar::ReplacementCharacter);
        else if (QChar::requiresSurrogates(c)) out += QChar(QChar::highSurrogate(c)), out += QChar(QChar::lowSurrogate(c));
        else out += QChar(char16_t(c));
        return true;
    });
    if (cut) out += QStringLiteral("…");
    return out + QStringLiteral("”");
}

}  // namespace orv
