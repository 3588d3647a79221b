/*
 * Turns bytes of unknown encoding into text, and text into GB18030 bytes. Decoding looks for a
 * byte-order mark first, then tries UTF-8, and takes GB18030 only when UTF-8 reports an error.
 * Both directions use Qt's converter for GB18030 where Qt has one, else iconv, and the local 8-bit
 * encoding when iconv cannot open the conversion either.
 */
#include "runtime/textcodec.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace orv {

QString decode_gb18030_iconv(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLocal8Bit(bytes);
    QByteArray out;
    QByteArray in = bytes;
    char* inp = in.data();
    size_t inleft = static_cast<size_t>(in.size());
    char buf[4096];
    // Each pass converts at most one buffer of output; E2BIG only means the buffer is full, and
    // iconv has already moved inp and inleft on.
    while (inleft > 0) {
        char* outp = buf;
        size_t outleft = sizeof buf;
        size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
        out.append(buf, static_cast<qsizetype>(sizeof buf - outleft));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or truncated sequence: replace one byte and go on.
            out.append("\xEF\xBF\xBD");
            ++inp;
            --inleft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

QString decode_text(const QByteArray& bytes) {
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*bom);  // drops the byte-order mark
        return dec(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bytes);
    // UTF-8 goes before GB18030 because its strict byte patterns make a wrong match unlikely.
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
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return text.toLocal8Bit();
    QByteArray in = text.toUtf8();
    char* inp = in.data();
    size_t inleft = static_cast<size_t>(in.size());
    QByteArray out;
    char buf[4096];
    while (inleft > 0) {
        char* outp = buf;
        size_t outleft = sizeof buf;
        size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
        out.append(buf, static_cast<qsizetype>(sizeof buf - outleft));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.append('?');
            // iconv stops at the sequence it cannot convert, so without this step the loop would
            // not end.
            ++inp;
            --inleft;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace orv
