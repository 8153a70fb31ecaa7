#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The notebook's text cut at its section boundaries, in its file form (bytes) or in the
// editor's form ('\n' line breaks). Each piece runs from a header line to the next one;
// the lines before the first header make one more piece, when there are any.
namespace SectionCut {

struct Piece
{
    // The section's address; a repeated address gets "#" and its count among the earlier
    // ones ("§   a#1"); "" for the lines before the first header.
    QString key;
    qsizetype from = 0;   // in bytes or in UTF-16 units, by the form cut
    qsizetype length = 0;
};

// The file form: UTF-8, lines ended by CR LF or LF. Bytes in another encoding are cut
// where their header lines read as UTF-8; the pieces always join into the whole.
QList<Piece> OfFile(QByteArrayView bytes);

// The editor's form of the text.
QList<Piece> OfText(QStringView text);

// The piece of `pieces` with key `key`, or -1.
qsizetype IndexOf(const QList<Piece> &pieces, const QString &key);

} // namespace SectionCut
