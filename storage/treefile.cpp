#include "storage/treefile.h"

#include "storage/atomicwrite.h"
#include "storage/textfile.h"

#include <QFile>
#include <QFileInfo>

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
    const QString text = TextFile::DecodeUtf8OrCodePage(bytes);
    const qsizetype size = text.size();
    int previousLevel = -1;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < size) {
        ++lineNumber;
        qsizetype end = start;
        while (end < size && !isLineBreak(text[end]))
            ++end;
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
        start = end;
        if (start < size) {
            const bool crLf = text[start] == u'\r' && start + 1 < size
                && text[start + 1] == u'\n';
            start += crLf ? 2 : 1;
        }
    }
    return result;
}

ReadResult ReadTreeFile(const QString &fileName)
{
    ReadResult result;
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return result;
    result.exists = true;
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read the file \"%1\": %2")
                           .arg(fileName, info.isFile() ? file.errorString()
                                                        : QStringLiteral("not a file"));
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read the file \"%1\": %2")
                           .arg(fileName, file.errorString());
        return result;
    }
    return ParseTree(bytes);
}

QByteArray SerializeTree(const QList<Node> &nodes)
{
    qsizetype length = 0;
    for (const Node &node : nodes)
        length += node.level + node.text.size() + 2;
    QString file;
    file.reserve(length);
    int previousLevel = -1;
    for (const Node &node : nodes) {
        const int level = qBound(0, node.level, previousLevel + 1);
        for (int i = 0; i < level; ++i)
            file.append(u'\t');
        // Line breaks become spaces, so they count as leading blanks too.
        qsizetype from = 0;
        while (from < node.text.size()
               && (isIndent(node.text[from]) || isLineBreak(node.text[from]))) {
            ++from;
        }
        const qsizetype textStart = file.size();
        file.append(QStringView(node.text).sliced(from));
        for (qsizetype i = textStart; i < file.size(); ++i) {
            if (isLineBreak(file[i]))
                file[i] = u' ';
        }
        file.append(u"\r\n");
        previousLevel = level;
    }
    return file.toUtf8();
}

QString WriteTreeFile(const QString &fileName, const QList<Node> &nodes)
{
    return AtomicWrite::WriteWholeFile(fileName, SerializeTree(nodes));
}

} // namespace TreeFile
