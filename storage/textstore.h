#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// The text of a notebook kept in chunks of about 64 KB, without an object per line:
// each chunk knows how many line breaks it holds and finds where its lines start only
// when a line inside it is asked for.
//
// Positions are 0-based UTF-16 offsets and a line break ('\n') counts one, as in the
// editor's QTextDocument: line n is block n, and the text has one line more than it has
// breaks. Edits are grouped into undo steps; each edit, undo and redo reports the
// stretch it really touched.
class TextStore
{
public:
    // The chunk size in UTF-16 units that loading aims for; edits let a chunk grow to
    // twice that before it is split and merge it with a neighbour below a quarter.
    static constexpr qsizetype ChunkUnits = 32 * 1024;

    // One change of the text: at `position`, `removed` units were replaced by `added`.
    struct Change
    {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype added = 0;

        bool operator==(const Change &) const = default;
    };

    enum class Direction { Forward, Backward };

    // Replaces the whole text by the UTF-8 bytes of a notebook file in the editor's form:
    // CR LF and lone CR become '\n', a leading byte-order mark is dropped and a text that
    // is not empty ends with '\n'. Clears the undo history.
    void load(QByteArrayView utf8);
    // The same in steps, so the first lines can be shown while the rest is read: reads
    // the piece of `utf8` starting at byte `at` (0 first, which empties the store) and
    // returns where the next one starts, utf8.size() after the last. The text is whole
    // only then; edits wait till that.
    qsizetype loadPiece(QByteArrayView utf8, qsizetype at);
    // Reads all of `utf8` from byte `at` on (a value loadPiece returned, or 0), its
    // stretches decoded at once on `threads` threads; returns utf8.size().
    qsizetype loadRest(QByteArrayView utf8, qsizetype at, int threads);
    // Replaces the whole text by `text` (already in the editor's form); clears the undo
    // history.
    void setText(QStringView text);
    // The bytes the notebook file holds for this text: UTF-8, every '\n' written as CR LF.
    QByteArray fileBytes() const;

    qsizetype length() const { return m_length; }
    qsizetype lineCount() const { return m_breaks + 1; }
    QChar at(qsizetype position) const;
    // The units [position, position + count) (clipped to the text).
    QString text(qsizetype position, qsizetype count) const;
    QString text() const { return text(0, m_length); }

    // The line that holds `position` (0 ≤ position ≤ length()).
    qsizetype lineOf(qsizetype position) const;
    // Where line `line` starts (0 ≤ line < lineCount()).
    qsizetype lineStart(qsizetype line) const;
    // The length of line `line` without its break.
    qsizetype lineLength(qsizetype line) const;
    QString lineText(qsizetype line) const;

    // The first match of `needle` without regard to letter case (compared as TextSearch
    // compares) starting at or after `from`, or going backward the last match starting
    // before `from`; -1 when there is none. A match may cross chunks and lines.
    qsizetype find(QStringView needle, qsizetype from, Direction direction = Direction::Forward)
        const;

    // Edits; outside a step each is a step of its own. `typed` lets a single typed
    // character join the step of the character typed just before it.
    Change insert(qsizetype position, QStringView text, bool typed = false);
    Change remove(qsizetype position, qsizetype count);

    // Replaces `count` units at `position` by `text` without keeping anything for undo:
    // for a store that follows the edits of a text whose history is kept elsewhere.
    void follow(qsizetype position, qsizetype count, QStringView text);

    // Edits between these two calls are undone and redone as one step; they nest.
    void beginStep();
    void endStep();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Undoes or redoes the newest step and reports the stretch it touched, in positions
    // of the text before (removed) and after (added) it.
    Change undo();
    Change redo();
    void clearUndo();

    // The chunks in use, for the benchmarks' and tests' look at the structure.
    qsizetype chunkCount() const { return qsizetype(m_chunks.size()); }

private:
    struct Chunk
    {
        QString text;
        qsizetype breaks = 0;
        // Offsets just after each '\n' of `text`; empty until a line inside is asked for.
        mutable std::vector<qint32> lineEnds;
        const std::vector<qint32> &ends() const;
        void changed();
    };

    // One primitive edit as kept for undo: `text` inserted at `position` or removed there.
    struct Edit
    {
        bool inserted = true;
        qsizetype position = 0;
        QString text;
    };
    struct Step
    {
        std::vector<Edit> edits;
        bool typed = false;
    };

    // The chunk holding `position` and the offset in it; the end of the text belongs to
    // the last chunk.
    struct Place
    {
        qsizetype chunk = 0;
        qsizetype offset = 0;
    };
    Place place(qsizetype position) const;
    void refreshStarts() const;
    void invalidateFrom(qsizetype chunk);

    void rawInsert(qsizetype position, QStringView text);
    QString rawRemove(qsizetype position, qsizetype count);
    void splitIfLarge(qsizetype chunk);
    void mergeIfSmall(qsizetype chunk);
    void appendChunk(QString text);
    void appendText(QStringView text);
    // Ends the last line of a loaded text that is not empty.
    void endLoad();
    void record(Edit edit, bool typed);
    Change replay(const Step &step, bool forward);

    std::vector<Chunk> m_chunks;
    qsizetype m_length = 0;
    qsizetype m_breaks = 0;
    // Units and breaks before each chunk, one entry more than chunks; valid for the
    // first m_validStarts entries.
    mutable std::vector<qsizetype> m_unitStarts;
    mutable std::vector<qsizetype> m_breakStarts;
    mutable qsizetype m_validStarts = 0;

    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    int m_stepDepth = 0;
    bool m_stepOpen = false;
};
