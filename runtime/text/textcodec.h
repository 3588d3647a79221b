// Decoding of text files and clipboard bytes that other programs wrote: UTF-8 (with or without a
// byte-order mark), UTF-16/32 with a byte-order mark, and GBK (the legacy Chinese code page,
// decoded as its superset GB18030) for everything that is not valid UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// Lenient: bytes that are not valid in the encoding chosen become U+FFFD. For files this program
// wrote itself.
QString decode_text(const QByteArray& bytes);

// Strict, for what is imported: one encoding for all the bytes. A byte-order mark decides it; else
// UTF-8 when every line is clean UTF-8, else GBK when every line is clean GBK. Lines end at CR, LF
// or CR LF. False when a line is in neither encoding, or when lines in UTF-8 stand among lines in
// GBK (which would turn one of them into wrong characters): `bad_line` (from 1) is that line and
// `reason` says why, for a message.
// A text whose lines hold half of a surrogate pair without the other half (UTF-16 lets one
// through) is refused too, naming the line.
bool decode_text_strict(const QByteArray& bytes, QString& text, int* bad_line = nullptr, QString* reason = nullptr);

// Why a decoded text cannot be taken because it holds a lone surrogate (empty when it holds none);
// `line` gets the line (from 1) it stands on.
QString lone_surrogate_problem(const QString& text, int* line);

// GB18030 through iconv, used when Qt has no codec for it. Invalid bytes become U+FFFD.
QString decode_gb18030_iconv(const QByteArray& bytes);

}  // namespace orv

namespace orv {

// Text as GBK bytes for files that other programs read in that code page (encoded as its
// superset GB18030, which gives the same bytes for every GBK character).
QByteArray encode_gbk(const QString& text);

}  // namespace orv
