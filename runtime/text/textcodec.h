// Decoding of text files and clipboard bytes that other programs wrote: UTF-8 (with or without a
// byte-order mark), UTF-16/32 with a byte-order mark, and GBK (the legacy Chinese code page,
// decoded as its superset GB18030) for everything that is not valid UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

QString decode_text(const QByteArray& bytes);

// GB18030 through iconv, used when Qt has no codec for it. Invalid bytes become U+FFFD.
QString decode_gb18030_iconv(const QByteArray& bytes);

}  // namespace orv

namespace orv {

// Text as GBK bytes for files that other programs read in that code page (encoded as its
// superset GB18030, which gives the same bytes for every GBK character).
QByteArray encode_gbk(const QString& text);

}  // namespace orv
