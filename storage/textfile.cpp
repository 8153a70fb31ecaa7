#include "storage/textfile.h"

#include "storage/wholefile.h"

#include <QStringDecoder>

#include <cstring>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace TextFile {

namespace {

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView Utf16LeBom("\xFF\xFE");
constexpr QByteArrayView Utf16BeBom("\xFE\xFF");
constexpr QByteArrayView EncodingDeclaration("{%encoding ");
// Longer names are not encoding names; this also keeps the scan of a huge first
// line short.
constexpr qsizetype MaxEncodingNameLength = 64;

QString &codePageOverride()
{
    static QString name;
    return name;
}

QString rawSystemCodePage()
{
#ifdef Q_OS_WIN
    return QStringLiteral("cp%1").arg(GetACP());
#else
    // The environment's locale, whether or not the program has called setlocale().
    QString name;
    if (locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr))) {
        name = QString::fromLatin1(nl_langinfo_l(CODESET, locale));
        freelocale(locale);
    }
    return name;
#endif
}

bool isUtf8Name(QStringView name)
{
    QString letters;
    for (QChar c : name) {
        if (c != u'-' && c != u'_')
            letters.append(c.toLower());
    }
    return letters == QLatin1StringView("utf8");
}

// Decodes all of `bytes` with `decoder` into `out`, keeping one spare character of
// capacity for the final line break. False when the bytes are not valid for it.
bool decodeInto(QStringDecoder &decoder, QByteArrayView bytes, QString &out)
{
    out = QString(decoder.requiredSpace(bytes.size()) + 1, Qt::Uninitialized);
    QChar *end = decoder.appendToBuffer(out.data(), bytes);
    out.truncate(end - out.constData());
    return !decoder.hasError();
}

bool decodeNamed(const char *name, QByteArrayView bytes, QString &out,
                 QStringDecoder::Flags flags = QStringDecoder::Flag::Stateless)
{
    QStringDecoder decoder(name, flags);
    return decoder.isValid() && decodeInto(decoder, bytes, out);
}

// Turns CR LF and lone CR into '\n' and ends a non-empty text with '\n', in place.
void normaliseLineBreaks(QString &text)
{
    qsizetype in = text.indexOf(u'\r');
    if (in >= 0) {
        QChar *data = text.data();
        const qsizetype size = text.size();
        qsizetype out = in;
        while (in < size) {
            // data[in] is a CR here.
            data[out++] = u'\n';
            ++in;
            if (in < size && data[in] == u'\n')
                ++in;
            const qsizetype next = QStringView(data + in, size - in).indexOf(u'\r');
            const qsizetype end = next < 0 ? size : in + next;
            if (out != in)
                std::memmove(data + out, data + in, (end - in) * sizeof(QChar));
            out += end - in;
            in = end;
        }
        text.truncate(out);
    }
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text.append(u'\n');
}

// Decodes UTF-8 into editor form: one call of the converter over all the bytes (which
// validates them too), then one pass over the line breaks. Decoding line by line would
// cost a converter call per line, slower by half. False when the bytes are not
// well-formed UTF-8.
bool decodeUtf8(QByteArrayView bytes, QString &out)
{
    // A U+FEFF after the mark that was already removed is text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless
                               | QStringDecoder::Flag::ConvertInitialBom);
    if (!decodeInto(decoder, bytes, out))
        return false;
    normaliseLineBreaks(out);
    return true;
}

// Decodes UTF-16 after its byte-order mark into editor form. Without the Stateless flag
// an odd last byte would vanish silently; with it, it becomes U+FFFD.
void decodeUtf16(QStringDecoder::Encoding encoding, QByteArrayView bytes, QString &out)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless
                                         | QStringDecoder::Flag::ConvertInitialBom);
    decodeInto(decoder, bytes, out);
    normaliseLineBreaks(out);
}

// Decodes into editor form by the system's code page, or Latin-1 where that cannot;
// returns the name used.
QString decodeCodePage(QByteArrayView bytes, QString &out)
{
    QString name = SystemCodePage();
    if (isUtf8Name(name) || !decodeNamed(name.toLatin1().constData(), bytes, out)) {
        out = QString::fromLatin1(bytes);
        name = LosslessCodePage;
    }
    normaliseLineBreaks(out);
    return name;
}

// The name after "{%encoding " at the start of `bytes`; empty when there is none or it
// cannot be an encoding name.
QByteArray declaredEncoding(QByteArrayView bytes)
{
    if (!bytes.startsWith(EncodingDeclaration))
        return QByteArray();
    QByteArrayView rest = bytes.sliced(EncodingDeclaration.size());
    qsizetype end = 0;
    while (end < rest.size() && end <= MaxEncodingNameLength) {
        const char c = rest[end];
        if (c == ' ' || c == '\t' || c == '}' || c == '\r' || c == '\n')
            break;
        if (uchar(c) < 0x21 || uchar(c) > 0x7E)
            return QByteArray();
        ++end;
    }
    if (end > MaxEncodingNameLength)
        return QByteArray();
    return rest.first(end).toByteArray();
}


ReadResult decoded(QString &&text, const QString &encoding)
{
    ReadResult result;
    result.exists = true;
    result.text = std::move(text);
    result.encoding = encoding;
    return result;
}

// True when `bytes`, read as UTF-8, end every line with CR LF: no lone CR, no lone LF,
// and a line break at the end unless there are no bytes at all.
bool crLfOnly(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    if (bytes.back() != '\n')
        return false;
    qsizetype lineFeeds = 0;
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    for (const char *p = begin; (p = static_cast<const char *>(std::memchr(p, '\n', end - p)));
         ++p) {
        if (p == begin || p[-1] != '\r')
            return false;
        ++lineFeeds;
    }
    return bytes.count('\r') == lineFeeds;
}

} // namespace

QByteArray EncodeText(QStringView text)
{
    // Room for the worst case, three bytes a unit (a line break takes two); pages the
    // text does not need are never touched.
    QByteArray bytes(3 * text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        // Four printable ASCII units at a time: no high bits, none below a space.
        while (end - p >= 4) {
            quint64 four;
            std::memcpy(&four, p, sizeof four);
            constexpr quint64 HighBits = 0xFF80FF80FF80FF80ULL;
            constexpr quint64 SpaceUp = 0x7FE07FE07FE07FE0ULL; // reaches 0x8000 from ' '
            constexpr quint64 Tops = 0x8000800080008000ULL;
            if ((four & HighBits) || ((four + SpaceUp) & Tops) != Tops)
                break;
            out[0] = char(four);
            out[1] = char(four >> 16);
            out[2] = char(four >> 32);
            out[3] = char(four >> 48);
            out += 4;
            p += 4;
        }
        if (p == end)
            break;
        char32_t c = *p++;
        if (c < 0x80) {
            if (c == u'\n' || c == u'\r') {
                // CR LF is one line break, like a lone CR or LF.
                if (c == u'\r' && p < end && *p == u'\n')
                    ++p;
                *out++ = '\r';
                *out++ = '\n';
            } else {
                *out++ = char(c);
            }
            continue;
        }
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
                c = QChar::surrogateToUcs4(char16_t(c), *p++);
                *out++ = char(0xF0 | (c >> 18));
                *out++ = char(0x80 | ((c >> 12) & 0x3F));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
                continue;
            }
            c = QChar::ReplacementCharacter;
        }
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString SystemCodePage()
{
    const QString name = codePageOverride().isEmpty() ? rawSystemCodePage()
                                                      : codePageOverride();
    if (name.isEmpty() || !QStringDecoder(name.toLatin1().constData()).isValid())
        return LosslessCodePage;
    return name;
}

void SetSystemCodePageForTesting(const QString &name)
{
    codePageOverride() = name;
}

QString DecodeUtf8OrCodePage(QByteArrayView bytes, QString *encoding)
{
    QString text;
    QString name = Utf8Encoding;
    if (!decodeUtf8(bytes, text))
        name = decodeCodePage(bytes, text);
    if (encoding)
        *encoding = name;
    return text;
}

ReadResult DecodeText(QByteArrayView bytes)
{
    QString text;
    if (bytes.isEmpty()) {
        ReadResult empty = decoded(std::move(text), QString());
        empty.canonical = true;
        return empty;
    }
    if (bytes.startsWith(Utf8Bom)) {
        const QByteArrayView rest = bytes.sliced(Utf8Bom.size());
        if (decodeUtf8(rest, text))
            return decoded(std::move(text), Utf8BomEncoding);
        const QString name = decodeCodePage(rest, text);
        return decoded(std::move(text), name);
    }
    if (bytes.startsWith(Utf16LeBom)) {
        decodeUtf16(QStringDecoder::Utf16LE, bytes.sliced(Utf16LeBom.size()), text);
        return decoded(std::move(text), Utf16LeEncoding);
    }
    if (bytes.startsWith(Utf16BeBom)) {
        decodeUtf16(QStringDecoder::Utf16BE, bytes.sliced(Utf16BeBom.size()), text);
        return decoded(std::move(text), Utf16BeEncoding);
    }
    const QByteArray declared = declaredEncoding(bytes);
    // The declaration must read back as itself, which rules out encodings such as
    // UTF-16 whose bytes cannot carry it.
    if (!declared.isEmpty() && decodeNamed(declared.constData(), bytes, text)
        && QStringView(text).startsWith(QLatin1StringView(EncodingDeclaration))) {
        normaliseLineBreaks(text);
        return decoded(std::move(text), QString::fromLatin1(declared));
    }
    QString name;
    text = DecodeUtf8OrCodePage(bytes, &name);
    ReadResult result = decoded(std::move(text), name);
    // Well-formed UTF-8 without a mark encodes back to itself; only line breaks can
    // differ.
    result.canonical = name == Utf8Encoding && crLfOnly(bytes);
    return result;
}

ReadResult ReadTextFile(const QString &fileName)
{
    const WholeFile::ReadResult file = WholeFile::ReadWholeFile(fileName);
    ReadResult result;
    result.exists = file.exists;
    if (!file.exists)
        result.encoding = MissingEncoding;
    else if (!file.error.isEmpty())
        result.error = file.error;
    else
        result = DecodeText(file.bytes);
    return result;
}

QString WriteTextFile(const QString &fileName, QStringView editorText)
{
    return WholeFile::WriteWholeFile(fileName, EncodeText(editorText));
}

} // namespace TextFile
