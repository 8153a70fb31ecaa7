#include "storage/treefile.h"

#include "storage/wholefile.h"
#include "storage/textfile.h"
#include "storage/utf8units.h"


#include <algorithm>

namespace TreeFile {

namespace {

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

bool isIndent(QChar c)
{
    return c == u'\t' || c == u' ';
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Appends `text` as UTF-8 with its line breaks as spaces, so that it stays one line.
// A surrogate without its partner becomes U+FFFD. Needs room for three bytes a unit.
char *appendUtf8Line(char *out, QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    const auto one = [&p, end](char *out) {
        const char32_t c = *p++;
        if (c < 0x80) {
            *out++ = (c == u'\r' || c == u'\n') ? ' ' : char(c);
            return out;
        }
        return Utf8Units::AppendNonAscii(out, c, p, end);
    };
    // Plain ASCII eight units at a time; with eight units left there is room for the
    // eight bytes PlainAsciiRun writes.
    while (end - p >= 8) {
        const int run = Utf8Units::PlainAsciiRun(p, out);
        p += run;
        out += run;
        if (run < 8)
            out = one(out);
    }
    while (p < end)
        out = one(out);
    return out;
}

// `bytes` with every line break as CR LF, the last line ended too.
QByteArray withCrLf(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            out.append("\r\n");
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out.append("\r\n");
    return out;
}

// True when `nodes` are written as `bytes` (which come after their byte-order mark),
// line breaks aside.
bool writesBackAs(const QList<Node> &nodes, QByteArrayView bytes)
{
    QByteArrayView written;
    const QByteArray serialized = SerializeTree(nodes);
    written = serialized;
    if (written.startsWith(Utf8Bom))
        written = written.sliced(Utf8Bom.size());
    return written == withCrLf(bytes);
}

QString tooDeep(int line)
{
    return QStringLiteral("Line %1 of the tree file is indented more than one level "
                          "deeper than the line before it; the tree was read up to the "
                          "line before it.")
        .arg(line);
}

} // namespace

ReadResult ParseTree(QByteArrayView bytes)
{
    ReadResult result;
    result.exists = true;
    if (bytes.startsWith(Utf8Bom))
        bytes = bytes.sliced(Utf8Bom.size());
    // Editor form: every line, the last included, ends with '\n'.
    const QString text = TextFile::DecodeUtf8OrCodePage(bytes);
    int previousLevel = -1;
    int lineNumber = 0;
    for (qsizetype start = 0; start < text.size();) {
        ++lineNumber;
        const qsizetype end = text.indexOf(u'\n', start);
        qsizetype textStart = start;
        while (textStart < end && isIndent(text[textStart]))
            ++textStart;
        const qsizetype indent = textStart - start;
        if (previousLevel >= 0 && indent > previousLevel + 1) {
            result.errorLine = lineNumber;
            result.error = tooDeep(lineNumber);
            return result;
        }
        const int level = previousLevel < 0 ? 0 : int(indent);
        result.nodes.append(Node{level, text.sliced(textStart, end - textStart)});
        previousLevel = level;
        start = end + 1;
    }
    result.clean = writesBackAs(result.nodes, bytes);
    return result;
}

ReadResult ReadTreeFile(const QString &fileName)
{
    const WholeFile::ReadResult file = WholeFile::ReadWholeFile(fileName);
    ReadResult result;
    result.exists = file.exists;
    if (!file.exists || !file.error.isEmpty()) {
        result.error = file.error;
        return result;
    }
    return ParseTree(file.bytes);
}

QByteArray SerializeTree(const QList<Node> &nodes)
{
    // One pass over the nodes: the buffer grows when a node might not fit, with room for
    // its worst case, three bytes a UTF-16 unit, its indentation and CR LF.
    const bool marked = !nodes.isEmpty() && nodes.first().text.startsWith(QChar::ByteOrderMark);
    QByteArray file(Utf8Bom.size() + 64 * nodes.size(), Qt::Uninitialized);
    char *out = file.data();
    if (marked)
        out = std::copy(Utf8Bom.begin(), Utf8Bom.end(), out);
    int previousLevel = -1;
    for (const Node &node : nodes) {
        const int level = qBound(0, node.level, previousLevel + 1);
        previousLevel = level;
        // Line breaks become spaces, so they count as leading blanks too.
        QStringView text = node.text;
        while (!text.isEmpty() && (isIndent(text.front()) || isLineBreak(text.front())))
            text = text.sliced(1);
        const qsizetype needed = level + 3 * text.size() + 2;
        if (file.constData() + file.size() - out < needed) {
            const qsizetype written = out - file.constData();
            file.resize(std::max(2 * file.size(), written + needed));
            out = file.data() + written;
        }
        out = std::fill_n(out, level, '\t');
        out = appendUtf8Line(out, text);
        *out++ = '\r';
        *out++ = '\n';
    }
    file.truncate(out - file.constData());
    return file;
}

QString WriteTreeFile(const QString &fileName, const QList<Node> &nodes)
{
    return WholeFile::WriteWholeFile(fileName, SerializeTree(nodes));
}

} // namespace TreeFile
