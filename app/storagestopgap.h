#pragma once

// Stand-in for the text and tree file readers and writers until the storage
// subsystem joins this branch; same names and shapes, removed then.

#include <QList>
#include <QString>

namespace TextFile {

struct ReadResult
{
    bool exists = false;
    // The text with '\n' line breaks, every line ended by one.
    QString text;
    QString encoding;
    QString error;
};

ReadResult ReadTextFile(const QString &name);
// Writes the editor text ('\n' breaks) as UTF-8 with CR LF; returns the error or "".
QString WriteTextFile(const QString &name, const QString &editorText);

} // namespace TextFile

namespace TreeFile {

struct Node
{
    int level = 0;
    QString text;
    bool operator==(const Node &) const = default;
};

struct ReadResult
{
    bool exists = false;
    QList<Node> nodes;
    // 1-based line that stopped the reading, 0 when all was read.
    int errorLine = 0;
    QString error;
};

ReadResult ReadTreeFile(const QString &name);
QString WriteTreeFile(const QString &name, const QList<Node> &nodes);

} // namespace TreeFile
