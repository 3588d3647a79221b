#include "runtime/text/textcodec.h"

#include "runtime/text/clean_text.h"

#include <QStringDecoder>

#include <cerrno>
#include <vector>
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

namespace {

// Strict decoders for one line after another: false at the first byte sequence that is not
// valid. GB18030 through iconv when Qt has no codec for it.
class LineDecoders {
public:
    bool utf8(const QByteArray& bytes, QString& text) {
        utf8_.resetState();
        text = utf8_(bytes);
        return !utf8_.hasError();
    }
    bool gbk(const QByteArray& bytes, QString& text) {
        if (gbk_.isValid()) {
            gbk_.resetState();
            text = gbk_(bytes);
            return !gbk_.hasError();
        }
        return gb18030_iconv_clean(bytes, text);
    }

private:
    static bool gb18030_iconv_clean(const QByteArray& bytes, QString& text) {
        iconv_t cd = iconv_open("UTF-8", "GB18030");
        if (cd == reinterpret_cast<iconv_t>(-1)) return false;
        QByteArray in = bytes, out;
        char* inp = in.data();
        size_t inleft = static_cast<size_t>(in.size());
        bool ok = true;
        char buf[4096];
        while (inleft > 0 && ok) {
            char* outp = buf;
            size_t outleft = sizeof buf;
            const size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
            out.append(buf, static_cast<qsizetype>(sizeof buf - outleft));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) ok = false;
        }
        iconv_close(cd);
        text = QString::fromUtf8(out);
        return ok;
    }

    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder gbk_{"GB18030", QStringDecoder::Flag::Stateless};
};

// Chinese characters, as UTF-8 text in Chinese holds them and GBK read as UTF-8 hardly ever does.
bool has_ideograph(const QString& text) {
    for (QChar ch : text)
        if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF) return true;
    return false;
}

// The lines of the bytes (ended by CR, LF or CR LF; neither byte occurs inside a UTF-8 or GBK
// character), without their ends.
std::vector<QByteArray> byte_lines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(bytes.mid(start));
    return lines;
}

bool refuse(int line, const QString& why, int* bad_line, QString* reason) {
    if (bad_line) *bad_line = line;
    if (reason) *reason = why;
    return false;
}

}  // namespace

namespace {

bool decode_one_encoding(const QByteArray& bytes, QString& text, int* bad_line, QString* reason) {
    text.clear();
    if (auto bom = QStringConverter::encodingForData(bytes); bom && *bom != QStringConverter::Utf8) {
        QStringDecoder dec(*bom);  // drops the byte-order mark; invalid units become U+FFFD
        const QString all = dec(bytes);
        if (!dec.hasError()) {
            text = all;
            return true;
        }
        const qsizetype at = all.indexOf(QChar(QChar::ReplacementCharacter));
        return refuse(line_at(all, at < 0 ? all.size() : at), QStringLiteral("不是有效的%1编码").arg(QString::fromLatin1(QStringConverter::nameForEncoding(*bom))),
                      bad_line, reason);
    }
    const bool utf8_bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = utf8_bom ? bytes.mid(3) : bytes;
    LineDecoders decode;
    QString whole;
    if (decode.utf8(body, whole)) {
        text = whole;
        return true;
    }
    const std::vector<QByteArray> lines = byte_lines(body);
    QString as_utf8, as_gbk;
    if (utf8_bom) {
        // The mark says UTF-8: the first line that is not is wrong.
        for (size_t i = 0; i < lines.size(); ++i)
            if (!decode.utf8(lines[i], as_utf8))
                return refuse(static_cast<int>(i) + 1, QStringLiteral("不是有效的UTF-8编码"), bad_line, reason);
    }
    // Not UTF-8 as a whole: GBK, every line of it. A line that reads as Chinese in UTF-8 is one in
    // UTF-8 that happens to be valid GBK bytes too.
    int first_gbk = 0;
    for (size_t i = 0; i < lines.size() && first_gbk == 0; ++i)
        if (!decode.utf8(lines[i], as_utf8) && decode.gbk(lines[i], as_gbk)) first_gbk = static_cast<int>(i) + 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const bool utf8 = decode.utf8(lines[i], as_utf8);
        const bool gbk = decode.gbk(lines[i], as_gbk);
        if (!utf8 && !gbk) return refuse(line, QStringLiteral("既不是UTF-8编码也不是GBK编码"), bad_line, reason);
        if (utf8 && (!gbk || has_ideograph(as_utf8)) && as_utf8 != as_gbk && first_gbk > 0)
            return refuse(line,
                          QStringLiteral("是UTF-8编码,而第%1行是GBK编码(一个文件只能用一种编码)").arg(first_gbk),
                          bad_line, reason);
    }
    return decode.gbk(body, text) || refuse(1, QStringLiteral("不是有效的GBK编码"), bad_line, reason);
}

}  // namespace

bool decode_text_strict(const QByteArray& bytes, QString& text, int* bad_line, QString* reason) {
    if (!decode_one_encoding(bytes, text, bad_line, reason)) return false;
    // UTF-16 lets half of a surrogate pair through on its own: that is no character.
    if (const QString why = lone_surrogate_problem(text, bad_line); !why.isEmpty()) {
        text.clear();
        if (reason) *reason = why;
        return false;
    }
    return true;
}

QString lone_surrogate_problem(const QString& text, int* line) {
    const qsizetype at = first_lone_surrogate(text);
    if (at < 0) return {};
    if (line) *line = line_at(text, at);
    return QStringLiteral("有无效的字符(%1是不成对的代理项,不是一个字符)").arg(code_point_text(text[at].unicode()));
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
