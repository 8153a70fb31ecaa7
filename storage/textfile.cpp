#include "storage/textfile.h"

#include "storage/storagetexts.h"
#include "storage/utf8units.h"
#include "storage/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// Larger files with NUL bytes are not opened: as text they would take the editor
// minutes and gigabytes to lay out, and no notebook looks like that.
constexpr qsizetype MaxBinarySize = 16 * 1024 * 1024;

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

// Length of the well-formed UTF-8 sequence at `p` (1 for ASCII), 0 when the byte at
// `p` starts none.
int utf8SequenceLength(const uchar *p, const uchar *end)
{
    const uchar b = *p;
    if (b < 0x80)
        return 1;
    const auto continuation = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    if (b >= 0xC2 && b <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const uchar low = b == 0xE0 ? 0xA0 : 0x80;
        const uchar high = b == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const uchar low = b == 0xF0 ? 0x90 : 0x80;
        const uchar high = b == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// The character of each byte by itself in the system's code page; Latin-1 for the
// bytes it does not define (and for all of them when the code page is not single-byte).
std::array<char16_t, 256> singleByteTable()
{
    std::array<char16_t, 256> table;
    const QByteArray name = SingleByteCodePage().toLatin1();
    for (int b = 0; b < 256; ++b) {
        table[b] = char16_t(b);
        if (b < 0x80)
            continue;
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        const QString one = decoder.decode(QByteArrayView(QByteArray(1, char(b))));
        if (!decoder.hasError() && one.size() == 1 && one[0] != QChar::ReplacementCharacter)
            table[b] = one[0].unicode();
    }
    return table;
}

struct Utf8Census
{
    qsizetype multiByte = 0; // well-formed sequences of two bytes or more
    qsizetype stray = 0;     // bytes that belong to no well-formed sequence
};

Utf8Census countUtf8(QByteArrayView bytes)
{
    Utf8Census census;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = utf8SequenceLength(p, end);
        if (length == 0) {
            ++census.stray;
            ++p;
        } else {
            ++census.multiByte;
            p += length;
        }
    }
    return census;
}

// Decodes UTF-8 with stray bytes into editor form: every well-formed sequence as UTF-8,
// every other byte by itself in the system's code page, so one bad byte costs one
// character and not the whole text.
QString decodeUtf8WithStrayBytes(QByteArrayView bytes)
{
    const std::array<char16_t, 256> table = singleByteTable();
    QString out;
    out.reserve(bytes.size() + 1);
    const uchar *const begin = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = begin + bytes.size();
    const uchar *run = begin;
    const uchar *p = begin;
    while (p < end) {
        const int length = *p < 0x80 ? 1 : utf8SequenceLength(p, end);
        if (length > 0) {
            p += length;
            continue;
        }
        out.append(QString::fromUtf8(reinterpret_cast<const char *>(run), p - run));
        out.append(QChar(table[*p]));
        run = ++p;
    }
    out.append(QString::fromUtf8(reinterpret_cast<const char *>(run), end - run));
    normaliseLineBreaks(out);
    return out;
}

// True when the start of `bytes` holds a NUL or many other control characters than
// TAB, line breaks and form feed, as program and picture files do and texts do not.
bool looksBinary(QByteArrayView bytes)
{
    const QByteArrayView sample = bytes.first(std::min<qsizetype>(bytes.size(), 64 * 1024));
    qsizetype controls = 0;
    for (const char c : sample) {
        if (c == 0)
            return true;
        controls += uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f';
    }
    return controls * 20 > sample.size();
}

// UTF-16 without a byte-order mark: in a text of mostly Latin letters every other byte
// is zero, in the high half of each unit. Looks at the first 64 KiB.
std::optional<QStringDecoder::Encoding> unmarkedUtf16(QByteArrayView bytes)
{
    // Too short to tell from a text with a few NUL bytes.
    if (bytes.size() < 16 || bytes.size() % 2 != 0)
        return std::nullopt;
    const QByteArrayView sample = bytes.first(std::min<qsizetype>(bytes.size(), 64 * 1024));
    qsizetype evenZero = 0;
    qsizetype oddZero = 0;
    for (qsizetype i = 0; i + 1 < sample.size(); i += 2) {
        evenZero += sample[i] == 0;
        oddZero += sample[i + 1] == 0;
    }
    const qsizetype units = sample.size() / 2;
    if (oddZero * 10 >= units * 4 && evenZero * 100 <= units)
        return QStringDecoder::Utf16LE;
    if (evenZero * 10 >= units * 4 && oddZero * 100 <= units)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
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


ReadResult decoded(QString &&text, const QString &encoding, Guess guess = Guess::None,
                   qsizetype strayBytes = 0)
{
    ReadResult result;
    result.exists = true;
    result.text = std::move(text);
    result.encoding = encoding;
    result.guess = guess;
    result.strayBytes = strayBytes;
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

// Writes the unit at `p` and what belongs to it as UTF-8 at `out`, a line break as CR LF.
Q_ALWAYS_INLINE char *encodeOne(char *out, const char16_t *&p, const char16_t *end)
{
    const char32_t c = *p++;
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
        return out;
    }
    return Utf8Units::AppendNonAscii(out, c, p, end);
}

// UTF-8 with every line break (LF, CR LF or a lone CR) written as CR LF, in one pass
// over the units; a surrogate without its partner becomes U+FFFD, as Qt's encoder has it.
QByteArray encodeForFile(QStringView text)
{
    // Room for the worst case, three bytes a unit (a line break takes two); pages the
    // text does not need are never touched. Since every unit takes at most three bytes,
    // while eight units are left there is room for the eight bytes PlainAsciiRun writes.
    QByteArray bytes(3 * text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    // Runs of plain ASCII eight units at a time, each stopped by one unit written alone:
    // a line break, a letter beyond ASCII or a control character.
    while (end - p >= 8) {
        const int run = Utf8Units::PlainAsciiRun(p, out);
        p += run;
        out += run;
        if (run < 8)
            out = encodeOne(out, p, end);
    }
    while (p < end)
        out = encodeOne(out, p, end);
    bytes.truncate(out - bytes.constData());
    return bytes;
}

// The bytes the unit at `p` and what belongs to it take in the file form; moves `p` past
// them as encodeOne does.
Q_ALWAYS_INLINE qint64 sizeOfOne(const char16_t *&p, const char16_t *end)
{
    const char16_t c = *p++;
    if (c < 0x80) {
        if (c == u'\r' && p < end && *p == u'\n')
            ++p;
        return c == u'\n' || c == u'\r' ? 2 : 1;
    }
    if (c < 0x800)
        return 2;
    if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
        ++p;
        return 4;
    }
    return 3;
}

// The size of encodeForFile(text), counted without writing it.
qint64 encodedSize(QStringView text)
{
    qint64 size = 0;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
#if defined(__SSE2__)
    // Eight units at a time while none of them depends on the next (a CR, a surrogate):
    // each takes 3 bytes, one less below 0x800, one less again below 0x80, and an LF one
    // more than ASCII. The per-lane sums are taken out before they could overflow.
    const __m128i zero = _mm_setzero_si128();
    const __m128i high5 = _mm_set1_epi16(short(0xF800));
    __m128i sums = zero;
    const auto takeSums = [&] {
        const __m128i wide = _mm_madd_epi16(sums, _mm_set1_epi16(1));
        alignas(16) qint32 lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), wide);
        size += qint64(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
        sums = zero;
    };
    int blocks = 0;
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i top = _mm_and_si128(units, high5);
        const __m128i peeking = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('\r')),
                                             _mm_cmpeq_epi16(top, _mm_set1_epi16(short(0xD800))));
        if (_mm_movemask_epi8(peeking) != 0) {
            size += sizeOfOne(p, end);
            continue;
        }
        const __m128i ascii =
            _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))), zero);
        const __m128i belowTwoBytes = _mm_cmpeq_epi16(top, zero);
        const __m128i lineFeeds = _mm_cmpeq_epi16(units, _mm_set1_epi16('\n'));
        // The masks are -1 where they hold.
        sums = _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(sums, ascii), belowTwoBytes), lineFeeds);
        size += 24;
        p += 8;
        if (++blocks == 8192) {
            takeSums();
            blocks = 0;
        }
    }
    takeSums();
#endif
    while (p < end)
        size += sizeOfOne(p, end);
    return size;
}

// Plain UTF-8 decoded piece by piece, as DecodeUtf8InPieces describes. Each piece ends
// after a line feed (or the file): no character and no CR LF pair is cut, so each
// decodes and has its line breaks made '\n' as the whole would.
class PlainUtf8Pieces
{
public:
    PlainUtf8Pieces(const std::function<bool(const QString &)> &take, QString text)
        : m_take(take)
        , m_text(std::move(text))
    {
    }

    // Whether a file of `size` bytes that begin with `head` (at least 64 KiB of them, or
    // all) is read so; then how many bytes its mark takes.
    std::optional<qsizetype> begin(QByteArrayView head, qint64 size)
    {
        if (size == 0 || head.startsWith(Utf16LeBom) || head.startsWith(Utf16BeBom)
            || head.startsWith(EncodingDeclaration)
            || (size > MaxBinarySize && looksBinary(head))) {
            return std::nullopt;
        }
        m_marked = head.startsWith(Utf8Bom);
        m_text.reserve(m_text.size() + qsizetype(size));
        return m_marked ? Utf8Bom.size() : 0;
    }
    // Decodes the next piece and hands it over; false when it is not plain UTF-8 or was
    // declined.
    bool take(QByteArrayView bytes)
    {
        QString piece;
        if (bytes.contains('\0') || !decodeUtf8(bytes, piece) || !m_take(piece))
            return false;
        m_canonical = m_canonical && crLfOnly(bytes);
        m_text.append(piece);
        return true;
    }
    ReadResult result() &&
    {
        ReadResult result =
            decoded(std::move(m_text), m_marked ? Utf8BomEncoding : Utf8Encoding);
        result.canonical = m_canonical && !m_marked;
        // Room was kept for a unit per byte; the text is kept long after the reading, and
        // giving back the rest moves nothing.
        result.text.squeeze();
        return result;
    }

private:
    const std::function<bool(const QString &)> &m_take;
    QString m_text;
    bool m_marked = false;
    bool m_canonical = true;
};

// Hands `pieces` the bytes `pending` and then those `next` gives, a block at a time (an
// empty block at the end, no value when it cannot be read), cut after the first line
// feed at least `pieceBytes` into each piece, or at the end. False when a block could not
// be read or a piece was not taken.
bool cutIntoLines(QByteArray pending, const std::function<std::optional<QByteArray>()> &next,
                  qsizetype pieceBytes, PlainUtf8Pieces &pieces)
{
    bool atEnd = false;
    qsizetype at = 0; // where the next piece starts in `pending`
    for (;;) {
        qsizetype end = -1;
        if (pending.size() - at > pieceBytes) {
            const qsizetype lineFeed = pending.indexOf('\n', at + pieceBytes);
            if (lineFeed >= 0)
                end = lineFeed + 1;
        }
        if (end < 0 && !atEnd) {
            const std::optional<QByteArray> more = next();
            if (!more)
                return false;
            atEnd = more->isEmpty();
            pending.remove(0, at);
            pending.append(*more);
            at = 0;
            continue;
        }
        if (end < 0)
            end = pending.size();
        if (end == at)
            return true;
        if (!pieces.take(QByteArrayView(pending).sliced(at, end - at)))
            return false;
        at = end;
    }
}

// DecodeUtf8InPieces of the file `fileName`, read a piece at a time, so that only the
// text is held whole. No value for a file that cannot be read so (ReadWholeFile then
// says why).
std::optional<ReadResult> readUtf8InPieces(const QString &fileName, qsizetype pieceBytes,
                                           const std::function<bool(const QString &)> &take,
                                           QString text)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qsizetype blockBytes = std::max<qsizetype>(pieceBytes, 64 * 1024);
    QByteArray head = file.read(blockBytes);
    PlainUtf8Pieces pieces(take, std::move(text));
    const std::optional<qsizetype> mark = pieces.begin(head, file.size());
    if (!mark || file.error() != QFileDevice::NoError)
        return std::nullopt;
    head.remove(0, *mark);
    const auto next = [&file, blockBytes]() -> std::optional<QByteArray> {
        QByteArray block = file.read(blockBytes);
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return block;
    };
    if (!cutIntoLines(std::move(head), next, pieceBytes, pieces))
        return std::nullopt;
    return std::move(pieces).result();
}

} // namespace

QString SystemCodePage()
{
    const QString name = codePageOverride().isEmpty() ? rawSystemCodePage()
                                                      : codePageOverride();
    if (name.isEmpty() || !QStringDecoder(name.toLatin1().constData()).isValid())
        return LosslessCodePage;
    return name;
}

QString SingleByteCodePage()
{
    const QString name = SystemCodePage();
    return isUtf8Name(name) ? QString(LosslessCodePage) : name;
}

void SetSystemCodePageForTesting(const QString &name)
{
    codePageOverride() = name;
}

QString DecodeUtf8OrCodePage(QByteArrayView bytes, QString *encoding)
{
    QString text;
    QString name = Utf8Encoding;
    if (!decodeUtf8(bytes, text)) {
        const Utf8Census census = countUtf8(bytes);
        if (census.multiByte >= census.stray)
            text = decodeUtf8WithStrayBytes(bytes);
        else
            name = decodeCodePage(bytes, text);
    }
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
        return decoded(std::move(text), name, Guess::CodePage, countUtf8(rest).stray);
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
    const bool hasNul = bytes.contains('\0');
    if (hasNul || bytes.size() > MaxBinarySize) {
        if (const auto utf16 = unmarkedUtf16(bytes)) {
            decodeUtf16(*utf16, bytes, text);
            return decoded(std::move(text),
                           *utf16 == QStringDecoder::Utf16LE ? Utf16LeEncoding
                                                             : Utf16BeEncoding,
                           Guess::Utf16WithoutMark);
        }
        if (bytes.size() > MaxBinarySize && looksBinary(bytes)) {
            ReadResult refused;
            refused.exists = true;
            refused.guess = Guess::Binary;
            refused.error = StorageText::BinaryRefused(bytes.size());
            return refused;
        }
    }
    if (decodeUtf8(bytes, text)) {
        ReadResult result =
            decoded(std::move(text), Utf8Encoding, hasNul ? Guess::NulBytes : Guess::None);
        // Well-formed UTF-8 without a mark encodes back to itself; only line breaks can
        // differ, and a declaration that the writer would follow.
        result.canonical = crLfOnly(bytes) && !bytes.startsWith(EncodingDeclaration);
        return result;
    }
    const Utf8Census census = countUtf8(bytes);
    if (census.multiByte >= census.stray) {
        return decoded(decodeUtf8WithStrayBytes(bytes), Utf8Encoding, Guess::StrayBytes,
                       census.stray);
    }
    const QString name = decodeCodePage(bytes, text);
    return decoded(std::move(text), name, Guess::CodePage, census.stray);
}

ReadResult ReadTextFile(const QString &fileName)
{
    bool inPieces = false;
    return ReadTextFileInPieces(fileName, 0, nullptr, {}, inPieces);
}

ReadResult ReadTextFileInPieces(const QString &fileName, qsizetype pieceBytes,
                                const std::function<bool(const QString &)> &take, QString text,
                                bool &inPieces)
{
    inPieces = false;
    if (take) {
        if (std::optional<ReadResult> read =
                readUtf8InPieces(fileName, pieceBytes, take, std::move(text))) {
            inPieces = true;
            return std::move(*read);
        }
    }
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

std::optional<ReadResult> DecodeUtf8InPieces(QByteArrayView bytes, qsizetype pieceBytes,
                                             const std::function<bool(const QString &)> &take,
                                             QString text)
{
    PlainUtf8Pieces pieces(take, std::move(text));
    const std::optional<qsizetype> mark = pieces.begin(bytes, bytes.size());
    if (!mark)
        return std::nullopt;
    const auto noMore = []() -> std::optional<QByteArray> { return QByteArray(); };
    if (!cutIntoLines(bytes.sliced(*mark).toByteArray(), noMore, pieceBytes, pieces))
        return std::nullopt;
    return std::move(pieces).result();
}

std::optional<QString> ReadFirstLines(const QString &fileName, qsizetype maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= maxBytes)
        return std::nullopt;
    const QByteArray start = file.read(maxBytes);
    QByteArrayView bytes(start);
    if (bytes.startsWith(Utf8Bom))
        bytes = bytes.sliced(Utf8Bom.size());
    else if (bytes.startsWith(Utf16LeBom) || bytes.startsWith(Utf16BeBom)
             || bytes.startsWith(EncodingDeclaration))
        return std::nullopt;
    // Up to the last line break: no character is cut, and a CR whose LF was not read
    // ends its line as the pair does.
    const qsizetype end = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    if (end < 0 || looksBinary(bytes))
        return std::nullopt;
    QString text;
    if (!decodeUtf8(bytes.first(end + 1), text))
        return std::nullopt;
    return text;
}

QByteArray EncodeTextFile(QStringView editorText)
{
    QByteArray utf8 = encodeForFile(editorText);
    // A text that starts with U+FEFF keeps it behind a mark of its own: the reader takes
    // the first one for the mark.
    if (editorText.startsWith(QChar(QChar::ByteOrderMark)))
        return Utf8Bom.toByteArray() + utf8;
    // NUL in every other byte would be read as UTF-16; the mark says it is UTF-8.
    if (editorText.contains(QChar(0)) && unmarkedUtf16(utf8))
        return Utf8Bom.toByteArray() + utf8;
    if (!editorText.startsWith(QLatin1StringView(EncodingDeclaration)))
        return utf8;
    // The text declares its encoding: the bytes must read back as this very text,
    // declaration and all, or each open and save would garble it a little more.
    QString expected = editorText.toString();
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!expected.endsWith(u'\n'))
        expected.append(u'\n');
    const auto readsBack = [&expected](const QByteArray &bytes) {
        return DecodeText(bytes).text == expected;
    };
    const QByteArray declared = declaredEncoding(utf8);
    QStringEncoder encoder(declared.constData(), QStringEncoder::Flag::Stateless);
    if (encoder.isValid()) {
        QByteArray inDeclared = encoder.encode(expected);
        if (!encoder.hasError()) {
            inDeclared.replace("\n", "\r\n");
            if (readsBack(inDeclared))
                return inDeclared;
        }
    }
    if (readsBack(utf8))
        return utf8;
    // Characters the declared encoding cannot hold: UTF-8 with its mark, which the
    // reader takes before any declaration.
    return Utf8Bom.toByteArray() + utf8;
}

namespace {

// Units between two recorded places: few enough that counting from the nearest place
// costs little, many enough that a large notebook has only a few hundred.
constexpr qsizetype PlaceSpacing = 64 * 1024;

// encodedSize() of text[from, to), which starts `base` bytes into the file; records a
// place after a line break every PlaceSpacing units or so.
qint64 countRecording(const TextPieces &text, qsizetype from, qsizetype to, qint64 base,
                      FilePlaces &places)
{
    QString holder;
    const QStringView piece = text.read(from, to, holder);
    qint64 size = 0;
    qsizetype at = 0;
    while (piece.size() - at > PlaceSpacing) {
        const qsizetype lineBreak = piece.indexOf(u'\n', at + PlaceSpacing);
        if (lineBreak < 0 || lineBreak + 1 >= piece.size())
            break;
        size += encodedSize(piece.sliced(at, lineBreak + 1 - at));
        at = lineBreak + 1;
        places.units.append(from + at);
        places.bytes.append(base + size);
    }
    return size + encodedSize(piece.sliced(at));
}

QChar unitAt(const TextPieces &text, qsizetype at)
{
    QString holder;
    return text.read(at, at + 1, holder).front();
}

} // namespace

TextPieces PiecesOf(QStringView text)
{
    return {text.size(), [text](qsizetype from, qsizetype to, QString &) {
                return text.sliced(from, to - from);
            }};
}

std::optional<Splice> SpliceTextFile(QStringView editorText, qsizetype from, qsizetype to,
                                     qsizetype oldTo, QByteArrayView oldStart, qint64 oldSize,
                                     const FilePlaces &places)
{
    return SpliceTextFile(PiecesOf(editorText), from, to, oldTo, oldStart, oldSize, places);
}

std::optional<Splice> SpliceTextFile(const TextPieces &editorText, qsizetype from, qsizetype to,
                                     qsizetype oldTo, QByteArrayView oldStart, qint64 oldSize,
                                     const FilePlaces &places)
{
    // Only the plain form (UTF-8, no mark, no declaration) is the same bytes piece by
    // piece. A text is written plainly unless it starts with U+FEFF or a declaration, or
    // NUL bytes near its start would read as UTF-16 (beyond the first 64 Ki units they
    // cannot: the reader looks at the first 64 KiB).
    if (oldStart.startsWith(Utf8Bom) || oldStart.startsWith(EncodingDeclaration)
        || oldStart.size() < std::min<qint64>(oldSize, EncodingDeclaration.size()))
        return std::nullopt;
    const qsizetype length = editorText.length;
    QString startHolder;
    const QStringView start =
        editorText.read(0, std::min<qsizetype>(length, 64 * 1024), startHolder);
    if (start.startsWith(QChar(QChar::ByteOrderMark))
        || start.startsWith(QLatin1StringView(EncodingDeclaration)) || start.contains(QChar(0)))
        return std::nullopt;
    if (from < 0 || from > to || to > length || from > oldTo)
        return std::nullopt;
    // The pieces are encoded apart, so no piece may end with a unit whose bytes depend on
    // the next one (CR before LF, a surrogate pair), nor begin with such a next unit.
    while (from > 0) {
        const QChar before = unitAt(editorText, from - 1);
        if (before != u'\r' && !before.isHighSurrogate())
            break;
        --from;
    }
    while (to < length) {
        const QChar after = unitAt(editorText, to);
        if (after != u'\n' && !after.isLowSurrogate())
            break;
        ++to;
        ++oldTo;
    }
    const qsizetype growth = to - oldTo;
    const bool placesFit = places.length == length - growth
                           && places.units.size() == places.bytes.size();
    Splice splice;
    splice.places.length = length;

    // The head: counted from the last known place in it.
    qsizetype known = 0;
    if (placesFit)
        known = std::upper_bound(places.units.cbegin(), places.units.cend(), from)
                - places.units.cbegin();
    splice.places.units = places.units.first(known);
    splice.places.bytes = places.bytes.first(known);
    const qsizetype headFrom = known > 0 ? places.units[known - 1] : 0;
    const qint64 headBase = known > 0 ? places.bytes[known - 1] : 0;
    splice.headBytes = headBase + countRecording(editorText, headFrom, from, headBase, splice.places);
    {
        QString holder;
        splice.middle = encodeForFile(editorText.read(from, to, holder));
    }

    // The tail: counted up to the first known place after the stretch, whose bytes are
    // the old file's; from there on the places only move.
    const qint64 tailBase = splice.headBytes + splice.middle.size();
    qsizetype next = placesFit ? std::upper_bound(places.units.cbegin(), places.units.cend(), oldTo)
                                     - places.units.cbegin()
                               : 0;
    const bool placeAfter = placesFit && next < places.units.size();
    const qsizetype tailTo = placeAfter ? places.units[next] + growth : length;
    const qint64 tailToByte = placeAfter ? places.bytes[next] : oldSize;
    splice.tailFrom = tailToByte - countRecording(editorText, to, tailTo, tailBase, splice.places);
    if (splice.tailFrom < splice.headBytes || splice.tailFrom > oldSize)
        return std::nullopt;
    const qint64 shift = tailBase - splice.tailFrom;
    for (; placeAfter && next < places.units.size(); ++next) {
        splice.places.units.append(places.units[next] + growth);
        splice.places.bytes.append(places.bytes[next] + shift);
    }
    return splice;
}

FilePlaces PlacesOf(QStringView editorText)
{
    FilePlaces places;
    places.length = editorText.size();
    countRecording(PiecesOf(editorText), 0, editorText.size(), 0, places);
    return places;
}

QString WriteTextFile(const QString &fileName, QStringView editorText)
{
    return WholeFile::WriteWholeFile(fileName, EncodeTextFile(editorText));
}

} // namespace TextFile
