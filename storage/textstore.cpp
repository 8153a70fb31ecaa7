#include "storage/textstore.h"

#include "text/textsearch.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace {

constexpr qsizetype LargestChunk = 2 * TextStore::ChunkUnits;
constexpr qsizetype SmallestChunk = TextStore::ChunkUnits / 4;

// Where a piece of `text` starting at `from` should end: after the last line break of
// the piece's second half when it has one, never between the halves of a surrogate pair.
qsizetype pieceEnd(QStringView text, qsizetype from)
{
    if (text.size() - from <= TextStore::ChunkUnits)
        return text.size();
    qsizetype end = from + TextStore::ChunkUnits;
    const qsizetype half = from + TextStore::ChunkUnits / 2;
    const qsizetype lineBreak = text.sliced(half, end - half).lastIndexOf(u'\n');
    if (lineBreak >= 0)
        return half + lineBreak + 1;
    if (text[end - 1].isHighSurrogate())
        --end;
    return end;
}

// Turns CR LF and lone CR into '\n', in place; the stretches between CRs move as blocks.
void toLineFeeds(QString &text)
{
    qsizetype in = text.indexOf(u'\r');
    if (in < 0)
        return;
    QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype out = in;
    while (in < size) {
        data[out++] = u'\n';
        if (++in < size && data[in] == u'\n')
            ++in;
        const qsizetype next = QStringView(data + in, size - in).indexOf(u'\r');
        const qsizetype end = next < 0 ? size : in + next;
        std::memmove(data + out, data + in, size_t(end - in) * sizeof(QChar));
        out += end - in;
        in = end;
    }
    text.truncate(out);
}

// Where the piece of file bytes starting at `at` should end: after about ChunkUnits bytes
// (which hold at most as many UTF-16 units), after a line break in its second half, else
// between two characters and never between CR and LF.
qsizetype bytePieceEnd(QByteArrayView utf8, qsizetype at)
{
    const qsizetype size = utf8.size();
    qsizetype end = std::min(size, at + TextStore::ChunkUnits);
    if (end == size)
        return end;
    const qsizetype half = at + TextStore::ChunkUnits / 2;
    const qsizetype lineBreak = utf8.sliced(half, end - half).lastIndexOf('\n');
    if (lineBreak >= 0)
        return half + lineBreak + 1;
    while (end > at + 1 && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    if (utf8[end - 1] == '\r' && utf8[end] == '\n')
        ++end;
    return end;
}

QString decodePiece(QByteArrayView utf8)
{
    QString piece = QString::fromUtf8(utf8);
    toLineFeeds(piece);
    return piece;
}

// Follows the stretch touched by a run of changes: [from, to) of the text before the run
// became [from, to + growth) after it.
struct Window
{
    bool changed = false;
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype growth = 0;

    void note(qsizetype position, qsizetype removed, qsizetype added)
    {
        if (!changed) {
            changed = true;
            from = to = position;
        }
        // Positions after the window are shifted by the growth so far.
        const qsizetype end = std::max(to + growth, position + removed);
        from = std::min(from, position);
        to = end - growth;
        growth += added - removed;
    }

    TextStore::Change change() const
    {
        return changed ? TextStore::Change{from, to - from, to + growth - from}
                       : TextStore::Change{};
    }
};

} // namespace

const std::vector<qint32> &TextStore::Chunk::ends() const
{
    if (lineEnds.empty() && breaks > 0) {
        lineEnds.reserve(size_t(breaks));
        for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
            lineEnds.push_back(qint32(at + 1));
    }
    return lineEnds;
}

void TextStore::Chunk::changed()
{
    lineEnds.clear();
    lineEnds.shrink_to_fit();
}

void TextStore::appendChunk(QString text)
{
    if (text.isEmpty())
        return;
    Chunk chunk;
    chunk.breaks = text.count(u'\n');
    chunk.text = std::move(text);
    m_length += chunk.text.size();
    m_breaks += chunk.breaks;
    m_chunks.push_back(std::move(chunk));
}

void TextStore::load(QByteArrayView utf8)
{
    qsizetype at = 0;
    do
        at = loadPiece(utf8, at);
    while (at < utf8.size());
}

qsizetype TextStore::loadPiece(QByteArrayView utf8, qsizetype at)
{
    if (at == 0) {
        m_chunks.clear();
        m_length = m_breaks = 0;
        m_validStarts = 0;
        clearUndo();
        if (utf8.startsWith("\xEF\xBB\xBF"))
            at = 3;
    }
    const qsizetype end = bytePieceEnd(utf8, at);
    if (end > at) {
        invalidateFrom(qsizetype(m_chunks.size()));
        appendChunk(decodePiece(utf8.sliced(at, end - at)));
    }
    if (end == utf8.size())
        endLoad();
    return end;
}

qsizetype TextStore::loadRest(QByteArrayView utf8, qsizetype at, int threads)
{
    if (at == 0)
        at = loadPiece(utf8, 0);
    const qsizetype size = utf8.size();
    if (at >= size)
        return size;
    // Stretches of about equal size, each ended after a line break, decoded at once.
    threads = std::max(1, threads);
    std::vector<qsizetype> cuts = {at};
    for (int stretch = 1; stretch < threads; ++stretch) {
        const qsizetype cut = std::max(cuts.back(), at + (size - at) * stretch / threads);
        const qsizetype lineBreak = utf8.sliced(cut).indexOf('\n');
        cuts.push_back(lineBreak < 0 ? size : cut + lineBreak + 1);
    }
    cuts.push_back(size);
    std::vector<std::vector<QString>> decoded(static_cast<size_t>(threads));
    const auto decode = [&](int stretch) {
        const QByteArrayView bytes = utf8.first(cuts[stretch + 1]);
        for (qsizetype from = cuts[stretch]; from < bytes.size();) {
            const qsizetype end = bytePieceEnd(bytes, from);
            decoded[stretch].push_back(decodePiece(bytes.sliced(from, end - from)));
            from = end;
        }
    };
    std::vector<std::thread> workers;
    for (int stretch = 1; stretch < threads; ++stretch)
        workers.emplace_back(decode, stretch);
    decode(0);
    for (std::thread &worker : workers)
        worker.join();
    invalidateFrom(qsizetype(m_chunks.size()));
    for (std::vector<QString> &pieces : decoded) {
        for (QString &piece : pieces)
            appendChunk(std::move(piece));
    }
    endLoad();
    return size;
}

void TextStore::endLoad()
{
    if (m_length > 0 && m_chunks.back().text.back() != u'\n') {
        m_chunks.back().text.append(u'\n');
        m_chunks.back().changed();
        ++m_chunks.back().breaks;
        ++m_length;
        ++m_breaks;
        invalidateFrom(qsizetype(m_chunks.size()) - 1);
    }
}

void TextStore::setText(QStringView text)
{
    m_chunks.clear();
    m_length = m_breaks = 0;
    m_validStarts = 0;
    clearUndo();
    appendText(text);
}

void TextStore::appendText(QStringView text)
{
    invalidateFrom(qsizetype(m_chunks.size()));
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = pieceEnd(text, at);
        appendChunk(text.sliced(at, end - at).toString());
        at = end;
    }
}

QByteArray TextStore::fileBytes() const
{
    QByteArray bytes;
    bytes.reserve(m_length + m_breaks);
    for (const Chunk &chunk : m_chunks) {
        const QByteArray utf8 = chunk.text.toUtf8();
        qsizetype from = 0;
        for (qsizetype at = utf8.indexOf('\n'); at >= 0; at = utf8.indexOf('\n', from)) {
            bytes.append(utf8.constData() + from, at - from);
            bytes.append("\r\n", 2);
            from = at + 1;
        }
        bytes.append(utf8.constData() + from, utf8.size() - from);
    }
    return bytes;
}

void TextStore::refreshStarts() const
{
    const qsizetype count = qsizetype(m_chunks.size());
    m_unitStarts.resize(size_t(count + 1));
    m_breakStarts.resize(size_t(count + 1));
    if (m_validStarts < 1) {
        m_unitStarts[0] = m_breakStarts[0] = 0;
        m_validStarts = 1;
    }
    for (qsizetype i = m_validStarts; i <= count; ++i) {
        m_unitStarts[i] = m_unitStarts[i - 1] + m_chunks[i - 1].text.size();
        m_breakStarts[i] = m_breakStarts[i - 1] + m_chunks[i - 1].breaks;
    }
    m_validStarts = count + 1;
}

void TextStore::invalidateFrom(qsizetype chunk)
{
    m_validStarts = std::min(m_validStarts, chunk + 1);
}

TextStore::Place TextStore::place(qsizetype position) const
{
    refreshStarts();
    if (m_chunks.empty())
        return {};
    const auto after = std::upper_bound(m_unitStarts.begin(), m_unitStarts.end(), position);
    const qsizetype chunk =
        std::min(qsizetype(after - m_unitStarts.begin()) - 1, qsizetype(m_chunks.size()) - 1);
    return {chunk, position - m_unitStarts[chunk]};
}

QChar TextStore::at(qsizetype position) const
{
    if (position < 0 || position >= m_length)
        return {};
    const Place where = place(position);
    return m_chunks[where.chunk].text[where.offset];
}

QString TextStore::text(qsizetype position, qsizetype count) const
{
    position = std::clamp<qsizetype>(position, 0, m_length);
    count = std::clamp<qsizetype>(count, 0, m_length - position);
    QString result;
    if (count == 0)
        return result;
    result.reserve(count);
    Place where = place(position);
    while (count > 0) {
        const QString &text = m_chunks[where.chunk].text;
        const qsizetype take = std::min(count, text.size() - where.offset);
        result.append(QStringView(text).sliced(where.offset, take));
        count -= take;
        where = {where.chunk + 1, 0};
    }
    return result;
}

qsizetype TextStore::lineOf(qsizetype position) const
{
    if (m_chunks.empty())
        return 0;
    const Place where = place(std::clamp<qsizetype>(position, 0, m_length));
    const std::vector<qint32> &ends = m_chunks[where.chunk].ends();
    const auto before = std::upper_bound(ends.begin(), ends.end(), qint32(where.offset));
    return m_breakStarts[where.chunk] + qsizetype(before - ends.begin());
}

qsizetype TextStore::lineStart(qsizetype line) const
{
    if (line <= 0)
        return 0;
    if (line > m_breaks)
        return m_length;
    refreshStarts();
    // The line starts after the text's break number `line` (counted from 1): in the first
    // chunk whose breaks, with those before it, reach that number.
    const auto through =
        std::lower_bound(m_breakStarts.begin() + 1, m_breakStarts.end(), line);
    const qsizetype chunk = qsizetype(through - (m_breakStarts.begin() + 1));
    const qsizetype inChunk = line - m_breakStarts[chunk] - 1;
    return m_unitStarts[chunk] + m_chunks[chunk].ends()[size_t(inChunk)];
}

qsizetype TextStore::lineLength(qsizetype line) const
{
    const qsizetype end = line + 1 < lineCount() ? lineStart(line + 1) - 1 : m_length;
    return end - lineStart(line);
}

QString TextStore::lineText(qsizetype line) const
{
    return text(lineStart(line), lineLength(line));
}

qsizetype TextStore::find(QStringView needle, qsizetype from, Direction direction) const
{
    const qsizetype size = needle.size();
    if (size == 0 || size > m_length)
        return -1;
    const QString upper = TextSearch::UpperCase(needle);
    from = std::clamp<qsizetype>(from, 0, m_length);
    const Place where = place(from);
    // A match crossing a chunk's end is found in its seam: the chunk's last size - 1 units
    // and the next chunk's first ones.
    const auto seam = [&](qsizetype chunk, qsizetype seamStart) {
        return QStringView(m_chunks[chunk].text).sliced(seamStart).toString()
            + text(m_unitStarts[chunk + 1], size - 1);
    };
    const qsizetype chunks = qsizetype(m_chunks.size());
    if (direction == Direction::Forward) {
        for (qsizetype chunk = where.chunk; chunk < chunks; ++chunk) {
            const qsizetype offset = chunk == where.chunk ? where.offset : 0;
            const QString &text = m_chunks[chunk].text;
            const qsizetype found = TextSearch::IndexOfUpper(text, upper, offset);
            if (found >= 0)
                return m_unitStarts[chunk] + found;
            if (size > 1 && chunk + 1 < chunks) {
                const qsizetype seamStart = std::max(offset, text.size() - (size - 1));
                const qsizetype inSeam = TextSearch::IndexOfUpper(seam(chunk, seamStart), upper);
                if (inSeam >= 0)
                    return m_unitStarts[chunk] + seamStart + inSeam;
            }
        }
        return -1;
    }
    // Backward: the last match starting before `from`, as QTextDocument finds it; the
    // match may run on past `from`.
    const auto lastIn = [&](QStringView text, qsizetype limit) {
        qsizetype last = -1;
        for (qsizetype at = TextSearch::IndexOfUpper(text, upper, 0); at >= 0 && at < limit;
             at = TextSearch::IndexOfUpper(text, upper, at + 1))
            last = at;
        return last;
    };
    for (qsizetype chunk = place(std::max<qsizetype>(0, from - 1)).chunk; chunk >= 0; --chunk) {
        const qsizetype start = m_unitStarts[chunk];
        const QString &text = m_chunks[chunk].text;
        const qsizetype limit = std::min(text.size(), from - start);
        const qsizetype seamStart = std::max<qsizetype>(0, text.size() - (size - 1));
        if (size > 1 && chunk + 1 < chunks && seamStart < limit) {
            const qsizetype found = lastIn(seam(chunk, seamStart), limit - seamStart);
            if (found >= 0)
                return start + seamStart + found;
        }
        const qsizetype found = lastIn(text, limit);
        if (found >= 0)
            return start + found;
    }
    return -1;
}

void TextStore::splitIfLarge(qsizetype chunk)
{
    if (m_chunks[chunk].text.size() <= LargestChunk)
        return;
    const QString text = std::move(m_chunks[chunk].text);
    std::vector<Chunk> pieces;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = pieceEnd(text, at);
        Chunk piece;
        piece.text = text.sliced(at, end - at);
        piece.breaks = piece.text.count(u'\n');
        pieces.push_back(std::move(piece));
        at = end;
    }
    m_chunks.erase(m_chunks.begin() + chunk);
    m_chunks.insert(m_chunks.begin() + chunk, std::make_move_iterator(pieces.begin()),
                    std::make_move_iterator(pieces.end()));
    invalidateFrom(chunk);
}

void TextStore::mergeIfSmall(qsizetype chunk)
{
    const qsizetype chunks = qsizetype(m_chunks.size());
    if (chunk < 0 || chunk >= chunks || m_chunks[chunk].text.size() >= SmallestChunk)
        return;
    const auto fits = [&](qsizetype other) {
        return other >= 0 && other < chunks
            && m_chunks[chunk].text.size() + m_chunks[other].text.size() <= LargestChunk;
    };
    const qsizetype into = fits(chunk - 1) ? chunk - 1 : fits(chunk + 1) ? chunk : -1;
    if (m_chunks[chunk].text.isEmpty()) {
        m_chunks.erase(m_chunks.begin() + chunk);
    } else if (into >= 0) {
        Chunk &first = m_chunks[into];
        Chunk &second = m_chunks[into + 1];
        first.text += second.text;
        first.breaks += second.breaks;
        first.changed();
        m_chunks.erase(m_chunks.begin() + into + 1);
        chunk = into;
    }
    invalidateFrom(std::max<qsizetype>(0, chunk - 1));
}

void TextStore::rawInsert(qsizetype position, QStringView text)
{
    if (text.isEmpty())
        return;
    const qsizetype breaks = text.count(u'\n');
    if (m_chunks.empty()) {
        appendText(text);
        return;
    }
    const Place where = place(position);
    Chunk &chunk = m_chunks[where.chunk];
    chunk.text.insert(where.offset, text);
    chunk.breaks += breaks;
    chunk.changed();
    m_length += text.size();
    m_breaks += breaks;
    invalidateFrom(where.chunk);
    splitIfLarge(where.chunk);
}

QString TextStore::rawRemove(qsizetype position, qsizetype count)
{
    const QString removed = text(position, count);
    count = removed.size();
    m_length -= count;
    m_breaks -= removed.count(u'\n');
    const Place first = place(position);
    Place where = first;
    while (count > 0) {
        Chunk &chunk = m_chunks[where.chunk];
        const qsizetype take = std::min(count, chunk.text.size() - where.offset);
        if (take == chunk.text.size()) {
            m_chunks.erase(m_chunks.begin() + where.chunk);
        } else {
            chunk.breaks -= QStringView(chunk.text).sliced(where.offset, take).count(u'\n');
            chunk.text.remove(where.offset, take);
            chunk.changed();
            where = {where.chunk + 1, 0};
        }
        count -= take;
    }
    invalidateFrom(first.chunk);
    // The chunk after the removal first, so the one before keeps its index.
    mergeIfSmall(first.chunk + 1);
    mergeIfSmall(first.chunk);
    return removed;
}

void TextStore::record(Edit edit, bool typed)
{
    m_redo.clear();
    if (m_stepDepth > 0 && m_stepOpen) {
        m_undo.back().edits.push_back(std::move(edit));
        return;
    }
    if (m_stepDepth == 0 && typed && !m_undo.empty() && m_undo.back().typed) {
        Edit &last = m_undo.back().edits.back();
        // A typed line break ends the run and is a step of its own.
        if (edit.inserted && last.inserted && edit.text != u"\n" && !last.text.endsWith(u'\n')
            && last.position + last.text.size() == edit.position) {
            last.text += edit.text;
            return;
        }
    }
    m_undo.push_back({{std::move(edit)}, typed && m_stepDepth == 0});
    m_stepOpen = m_stepDepth > 0;
}

TextStore::Change TextStore::insert(qsizetype position, QStringView text, bool typed)
{
    position = std::clamp<qsizetype>(position, 0, m_length);
    if (text.isEmpty())
        return {position, 0, 0};
    rawInsert(position, text);
    record({true, position, text.toString()}, typed && text.size() == 1);
    return {position, 0, text.size()};
}

TextStore::Change TextStore::remove(qsizetype position, qsizetype count)
{
    position = std::clamp<qsizetype>(position, 0, m_length);
    count = std::clamp<qsizetype>(count, 0, m_length - position);
    if (count == 0)
        return {position, 0, 0};
    record({false, position, rawRemove(position, count)}, false);
    return {position, count, 0};
}

void TextStore::follow(qsizetype position, qsizetype count, QStringView text)
{
    position = std::clamp<qsizetype>(position, 0, m_length);
    count = std::clamp<qsizetype>(count, 0, m_length - position);
    if (count > 0)
        rawRemove(position, count);
    if (!text.isEmpty())
        rawInsert(position, text);
}

void TextStore::beginStep()
{
    if (m_stepDepth++ == 0)
        m_stepOpen = false;
}

void TextStore::endStep()
{
    if (m_stepDepth > 0 && --m_stepDepth == 0)
        m_stepOpen = false;
}

TextStore::Change TextStore::replay(const Step &step, bool forward)
{
    Window window;
    const auto apply = [&](const Edit &edit, bool insert) {
        const qsizetype size = edit.text.size();
        if (insert) {
            rawInsert(edit.position, edit.text);
            window.note(edit.position, 0, size);
        } else {
            rawRemove(edit.position, size);
            window.note(edit.position, size, 0);
        }
    };
    if (forward) {
        for (const Edit &edit : step.edits)
            apply(edit, edit.inserted);
    } else {
        for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
            apply(*edit, !edit->inserted);
    }
    return window.change();
}

TextStore::Change TextStore::undo()
{
    if (m_undo.empty())
        return {};
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    const Change change = replay(step, false);
    m_redo.push_back(std::move(step));
    m_stepDepth = 0;
    m_stepOpen = false;
    return change;
}

TextStore::Change TextStore::redo()
{
    if (m_redo.empty())
        return {};
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    const Change change = replay(step, true);
    m_undo.push_back(std::move(step));
    m_stepDepth = 0;
    m_stepOpen = false;
    return change;
}

void TextStore::clearUndo()
{
    m_undo.clear();
    m_redo.clear();
    m_stepDepth = 0;
    m_stepOpen = false;
}
