#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// What one save wrote of the pair, for those who keep a copy of each saved state: each
// file's bytes when the save had them at hand (shared, not copied), otherwise the file
// as written, opened right after the save. An open file keeps the bytes it was opened
// with: a later save replaces the file by another, it never writes into this one.
struct WrittenPair
{
    QString base;
    QByteArray text;
    QByteArray tree;
    bool textKnown = false;
    bool treeKnown = false;
    std::shared_ptr<QFile> textFile;
    std::shared_ptr<QFile> treeFile;
    // The saves of the window's text file in this session are counted: `serial` is this
    // one's. A text file spliced from the one the save numbered `basedOn` wrote (0: from
    // a file no save of this session wrote) holds that file's first `spliceHead` bytes,
    // `spliceMiddle`, and its bytes from `spliceTailFrom` on (`spliceOldSize` in all).
    quint64 serial = 0;
    quint64 basedOn = 0;
    qint64 spliceHead = -1;
    qint64 spliceTailFrom = 0;
    qint64 spliceOldSize = 0;
    QByteArray spliceMiddle = {};

    // The bytes, read from the open file when they were not at hand; `error` set when
    // neither is there.
    QByteArray textBytes(QString *error) const { return bytes(text, textKnown, textFile, error); }
    QByteArray treeBytes(QString *error) const { return bytes(tree, treeKnown, treeFile, error); }

private:
    static QByteArray bytes(const QByteArray &known, bool isKnown,
                            const std::shared_ptr<QFile> &file, QString *error)
    {
        if (isKnown)
            return known;
        if (!file || !file->isOpen()) {
            *error = file ? file->errorString() : QString();
            return {};
        }
        file->seek(0);
        return file->readAll();
    }
};
