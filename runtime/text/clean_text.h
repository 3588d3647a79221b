// Characters that a name may not hold, and the way a message shows a value.
//
// A name is read by people and written to files for other programs: it holds no character that
// cannot be seen or that changes how the text around it is shown. Those are the control
// characters (C0, DEL, C1), the format characters (zero-width marks, direction overrides, the
// byte-order mark), a surrogate without its partner (no character at all) and the replacement
// character U+FFFD (what a decoder puts where it could not read the bytes).
#pragma once

#include <QString>

namespace orv {

// Why a character may not stand in a name.
enum class Unclean {
    None,
    Break,          // a tab, line feed, carriage return, line or paragraph separator
    Control,        // any other control character: U+0000..U+001F, U+007F, U+0080..U+009F
    Format,         // an invisible format character (Unicode category Cf)
    LoneSurrogate,  // half of a surrogate pair without the other half
    Replacement,    // U+FFFD
};

// The first character of a text that a name may not hold.
struct UncleanChar {
    Unclean kind = Unclean::None;
    long position = 0;  // from 1, in characters (a pair of surrogates counts once)
    char32_t code = 0;  // the character (of a lone surrogate: the surrogate itself)
    explicit operator bool() const { return kind != Unclean::None; }
};
UncleanChar first_unclean(const QString& text);

// "U+0085": a character's code as a message names it.
QString code_point_text(char32_t code);

// The UTF-16 index of the first surrogate without its partner; -1 when there is none.
qsizetype first_lone_surrogate(const QString& text);

// The line (from 1) that UTF-16 index `at` of `text` stands on; lines end at CR, LF or CR LF.
int line_at(const QString& text, qsizetype at);

// How many characters of a value a message quotes.
inline constexpr long kQuotedChars = 40;

// A value as a message quotes it, between “ and ”: at most kQuotedChars characters, then "…";
// a tab or line break shows as a blank, every other character that a name may not hold as
// U+FFFD, so that the message shows where it stands.
QString quoted(const QString& value);

}  // namespace orv
