#include "runtime/text/textcodec.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace orv {

// Converts bytes between two encodings through iconv; an invalid or truncated input sequence is
// replaced by `replacement` and skipped. Returns false when iconv cannot convert between the two.
static bool iconv_convert(const char* to, const char* from, const QByteArray& bytes, const char* replacement,
                   QByteArray& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    QByteArray in = bytes;
    char* inp = in.data();
    size_t inleft = static_cast<size_t>(in.size());
    char buf[4096];
    while (inleft > 0) {
        char* outp = buf;
        size_t outleft = sizeof buf;
        size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
        out.append(buf, static_cast<qsizetype>(sizeof buf - outleft));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.append(replacement);
            ++inp;
            --inleft;
        }
    }
    iconv_close(cd);
    return true;
}

QString decode_gb18030_iconv(const QByteArray& bytes) {
    QByteArray out;
    if (!iconv_convert("UTF-8", "GB18030", bytes, "\xEF\xBF\xBD", out)) return QString::fromLocal8Bit(bytes);
    return QString::fromUtf8(out);
}

QString decode_text(const QByteArray& bytes) {
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*bom);  // drops the byte-order mark
        return dec(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bytes);
    if (!utf8.hasError()) return s;
    QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
    if (gbk.isValid()) return gbk(bytes);
    return decode_gb18030_iconv(bytes);
}

}  // namespace orv

#include <QStringEncoder>

namespace orv {

QByteArray encode_gbk(const QString& text) {
    QStringEncoder enc("GB18030", QStringEncoder::Flag::Stateless);
    if (enc.isValid()) return enc(text);
    // Qt without ICU: through iconv.
    QByteArray out;
    if (!iconv_convert("GB18030", "UTF-8", text.toUtf8(), "?", out)) return text.toLocal8Bit();
    return out;
}

}  // namespace orv
