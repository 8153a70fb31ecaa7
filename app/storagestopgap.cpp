/*
 * Reads and writes the notebook's text and tree as whole files held in memory. Both readers go
 * through splitLines, which accepts CR LF, LF and lone CR breaks, and both writers put CR LF and
 * go through writeBytes. In the tree file a line's leading tabs or spaces give the node's level
 * and the rest is its text. Failures are returned as strings, and a missing file is told by
 * `exists`, not by an error.
 */
#include "app/storagestopgap.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QStringList splitLines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // CR LF has to be replaced before the lone CR, or each pair would turn into two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Empty bytes give no lines, but a file with a single break gives one empty line; hence the
    // test of `bytes` as well.
    if (text.isEmpty() && bytes.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

QString writeBytes(const QString &name, const QByteArray &bytes)
{
    // QSaveFile collects the bytes aside and replaces the target only in commit(), so a failed
    // write leaves the old file as it was.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

namespace TextFile {

ReadResult ReadTextFile(const QString &name)
{
    ReadResult result;
    if (!QFileInfo(name).isFile()) {
        result.encoding = QStringLiteral("???");
        return result;
    }
    result.exists = true;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QStringList lines = splitLines(file.readAll());
    for (const QString &line : lines)
        result.text += line + QLatin1Char('\n');
    result.encoding = QStringLiteral("utf8");
    return result;
}

QString WriteTextFile(const QString &name, const QString &editorText)
{
    QString text = editorText;
    // Expects '\n' breaks only; a "\r\n" already in the text would become "\r\r\n".
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return writeBytes(name, text.toUtf8());
}

} // namespace TextFile

namespace TreeFile {

ReadResult ReadTreeFile(const QString &name)
{
    ReadResult result;
    if (!QFileInfo(name).isFile())
        return result;
    result.exists = true;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QStringList lines = splitLines(file.readAll());
    int previous = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        int n = 0;
        while (n < line.size() && (line.at(n) == QLatin1Char('\t') || line.at(n) == u' '))
            ++n;
        int level = n;
        // The first line becomes level 0 whatever its indentation. Later lines may go one level
        // deeper at most, or back up by any number: after level 1, two tabs are accepted and three
        // stop the reading, with the nodes so far kept in the result.
        if (previous < 0)
            level = 0;
        else if (n > previous + 1) {
            result.errorLine = i + 1;
            result.error = QStringLiteral("indented too deep");
            return result;
        }
        result.nodes.append({level, line.mid(n)});
        previous = level;
    }
    return result;
}

QString WriteTreeFile(const QString &name, const QList<Node> &nodes)
{
    QString text;
    for (const Node &node : nodes)
        text += QString(node.level, QLatin1Char('\t')) + node.text + QLatin1String("\r\n");
    return writeBytes(name, text.toUtf8());
}

} // namespace TreeFile
