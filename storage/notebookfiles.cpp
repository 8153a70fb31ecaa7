#include "storage/notebookfiles.h"

#include "storage/textfile.h"
#include "storage/wholefile.h"
#include "text/notebooktext.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace NotebookFiles {

bool IsFile(const QString &name)
{
    return QFileInfo(name).isFile();
}

QString ReadOnlyPrefix(const QStringList &readOnlyLines)
{
    QString prefix;
    for (const QString &line : readOnlyLines) {
        prefix += line;
        prefix += QLatin1Char('\n');
    }
    return prefix;
}

QStringList SectionList(QStringView text)
{
    const QStringView headerPrefix = NotebookText::HeaderPrefix;
    QStringList sections;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.sliced(start, end - start);
        if (line.startsWith(headerPrefix))
            sections.append(line.toString());
        start = end + 1;
    }
    return sections;
}

QStringView WithoutPrefix(QStringView editorText, QStringView prefix)
{
    return editorText.startsWith(prefix) ? editorText.sliced(prefix.size()) : editorText;
}

QString StoredText(QStringView editorText, QStringView prefix, bool hardSpaceVisible)
{
    QString text = WithoutPrefix(editorText, prefix).toString();
    if (hardSpaceVisible)
        text.replace(NotebookText::VisibleHardSpace, NotebookText::Nbsp);
    return text;
}

QString KeepTreeFile(const QString &treeName, QString *error)
{
    QString kept = treeName + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = treeName + QStringLiteral(".bad") + QString::number(n);
    QFile original(treeName);
    if (!original.copy(kept)) {
        if (error)
            *error = original.errorString();
        return {};
    }
    return kept;
}

SaveResult SavePair(const QString &textName, QStringView storedText,
                    const QString &treeName, const QList<TreeFile::Node> &nodes,
                    bool writeTree, bool writeText)
{
    // Both files are written whole and flushed to the disk before either replaces its
    // old version; the two renames then follow each other directly, so a mixed pair
    // (one file new, the other old) can only come of an end within those microseconds.
    // The old tree is kept in memory so a failed second rename can put it back.
    WholeFile::ReadResult previousTree;
    std::optional<WholeFile::PendingWrite> tree;
    if (writeTree) {
        previousTree = WholeFile::ReadWholeFile(treeName);
        if (!previousTree.error.isEmpty())
            return {treeName, previousTree.error};
        QByteArray bytes = TreeFile::SerializeTree(nodes);
        // A tree file that already holds these bytes is left alone.
        if (!previousTree.exists || previousTree.bytes != bytes) {
            tree.emplace(treeName);
            const QString error = tree->write(bytes);
            if (!error.isEmpty())
                return {treeName, error};
        }
    }
    if (!writeText) {
        const QString error = tree ? tree->commit() : QString();
        return error.isEmpty() ? SaveResult{} : SaveResult{treeName, error};
    }
    WholeFile::PendingWrite text(textName);
    const QString textError = text.write(TextFile::EncodeTextFile(storedText));
    if (!textError.isEmpty())
        return {textName, textError};

    if (tree) {
        const QString error = tree->commit();
        if (!error.isEmpty())
            return {treeName, error};
    }
    const QString commitError = text.commit();
    if (commitError.isEmpty())
        return {};
    if (tree) {
        // Put the tree file back as it was: its old bytes, or no file at all.
        QString restoreError;
        if (!previousTree.exists)
            restoreError = QFile::remove(treeName) ? QString() : QStringLiteral("remove failed");
        else
            restoreError = WholeFile::WriteWholeFile(treeName, previousTree.bytes);
        if (!restoreError.isEmpty())
            return {textName, commitError + QStringLiteral("; ") + treeName
                                  + QStringLiteral(": ") + restoreError};
    }
    return {textName, commitError};
}

} // namespace NotebookFiles
