/*
 * Cuts a notebook into consecutive pieces, each running from one header line to the next, and keys
 * them by section address. OfFile works on UTF-8 bytes and OfText on decoded text, so their
 * offsets are in different units and must not be mixed. Both share the key counter and the closing
 * rule; text before the first header becomes a piece with an empty key.
 */
#include "versions/sectioncut.h"

#include "text/notebooktext.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <string_view>

namespace SectionCut {

namespace {

// Gives each header its key, counting the addresses seen before it.
class Keys
{
public:
    QString next(QString address)
    {
        // The first "A" keeps its address, the second becomes "A#1" and the third "A#2", so keys
        // depend on the order of headers.
        const int repeat = m_seen[address]++;
        if (repeat > 0)
            address += u'#' + QString::number(repeat);
        return address;
    }

private:
    QHash<QString, int> m_seen;
};

// Closes the piece that started at `start` before `end`, unless it is an empty prologue.
void close(QList<Piece> &pieces, const QString &key, qsizetype start, qsizetype end,
           bool header)
{
    if (end > start || header)
        pieces.append({key, start, end - start});
}

} // namespace

QList<Piece> OfFile(QByteArrayView bytes)
{
    static const QByteArray prefix = NotebookText::HeaderPrefix.toString().toUtf8();
    // The line break in the needle restricts matches to the start of a line.
    static const QByteArray needle = '\n' + prefix;
    const std::string_view all(bytes.data(), size_t(bytes.size()));
    const std::boyer_moore_horspool_searcher search(needle.cbegin(), needle.cend());
    QList<Piece> pieces;
    Keys keys;
    QString key;
    bool header = false;
    qsizetype start = 0;
    const auto headerAt = [&](qsizetype line) {
        close(pieces, key, start, line, header);
        qsizetype end = bytes.indexOf('\n', line);
        if (end < 0)
            end = bytes.size();
        QByteArrayView lineBytes = bytes.sliced(line, end - line);
        // A carriage return is left out of the header, so both line ending styles give the same
        // key.
        if (lineBytes.endsWith('\r'))
            lineBytes.chop(1);
        key = keys.next(NotebookText::SectionAddress(QString::fromUtf8(lineBytes)));
        header = true;
        start = line;
    };
    // The first line has no line break before it, so the search below would miss a header there.
    if (bytes.startsWith(prefix))
        headerAt(0);
    auto from = all.cbegin();
    while (true) {
        const auto found = std::search(from, all.cend(), search);
        if (found == all.cend())
            break;
        // The match starts at the line break: found at 10, the header line begins at 11.
        headerAt(qsizetype(found - all.cbegin()) + 1);
        from = found + 1;
    }
    close(pieces, key, start, bytes.size(), header);
    return pieces;
}

QList<Piece> OfText(QStringView text)
{
    QList<Piece> pieces;
    Keys keys;
    QString key;
    bool header = false;
    qsizetype start = 0;
    qsizetype line = 0;
    while (line < text.size()) {
        qsizetype end = text.indexOf(u'\n', line);
        if (end < 0)
            end = text.size();
        const QStringView lineText = text.sliced(line, end - line);
        if (lineText.startsWith(NotebookText::HeaderPrefix)) {
            close(pieces, key, start, line, header);
            key = keys.next(NotebookText::SectionAddress(lineText));
            header = true;
            start = line;
        }
        // Without a final line break this lands one past the end, which ends the loop.
        line = end + 1;
    }
    // The last piece has no following header to close it.
    close(pieces, key, start, text.size(), header);
    return pieces;
}

// Returns the position in the list, or -1 when no piece has the key.
qsizetype IndexOf(const QList<Piece> &pieces, const QString &key)
{
    const auto found = std::find_if(pieces.cbegin(), pieces.cend(),
                                    [&key](const Piece &piece) { return piece.key == key; });
    return found == pieces.cend() ? -1 : qsizetype(found - pieces.cbegin());
}

} // namespace SectionCut
