#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The navigation tree's file: one node per line in depth-first order, each line
// indented by one TAB per level, CR LF line breaks, UTF-8 without a byte-order mark.
namespace TreeFile {

struct Node
{
    // 0 for a root, one more for each step down.
    int level = 0;
    QString text;
};

struct ReadResult
{
    // False when no file of that name exists (a directory does not count).
    bool exists = false;
    // Depth-first; levels are the real tree levels (the first is 0, each at most one
    // deeper than the one before).
    QList<Node> nodes;
    // 1-based number of the line that was indented more than one level deeper than the
    // line before it; reading stopped there and `nodes` holds what came before. 0 when
    // there was no such line.
    int errorLine = 0;
    // The message for that line, or why the file could not be read; "" when all is well.
    QString error;
    // True when writing `nodes` back gives the file's own bytes, apart from the form of
    // its line breaks and a byte-order mark: nothing was guessed, dropped or moved.
    bool clean = false;
};

// Reads the tree from a file's bytes. Lines end at CR LF, CR or LF; a final line break
// makes no extra node. The leading run of TABs and spaces (each counting one) is the
// indentation, the rest of the line the node text. The first line is a root whatever
// its indentation. Bytes that are not well-formed UTF-8 are read in the system's code
// page, as text files are.
ReadResult ParseTree(QByteArrayView bytes);

// Reads and parses `fileName`.
ReadResult ReadTreeFile(const QString &fileName);

// The file form of `nodes`. A level deeper than one below the node before it is
// written one below it (and the first node as a root), line breaks inside a node text
// become spaces and leading TABs and spaces are dropped, so that every tree written
// reads back; trees the reader can produce are written unchanged. A first node text
// that starts with U+FEFF is written behind a byte-order mark, which the reader drops.
QByteArray SerializeTree(const QList<Node> &nodes);

// Writes the file form of `nodes`; returns "" on success, otherwise the error text.
// A failed write leaves the previous file untouched.
QString WriteTreeFile(const QString &fileName, const QList<Node> &nodes);

} // namespace TreeFile
