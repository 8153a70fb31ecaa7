// The text store against the editor's QTextDocument: the same
// text after every edit, the same lines and positions, the same finds, and undo and redo
// back to the exact earlier texts with only the touched stretch reported.

#include "storage/textstore.h"

#include "notebookgenerator.h"
#include "storage/defaultnotebook.h"
#include "storage/textfile.h"
#include "storage/ui/editortext.h"
#include "navigation/linkscan.h"
#include "navigation/storequeries.h"
#include "text/notebooktext.h"
#include "text/textsearch.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// Where QTextDocument finds `needle` without regard to case, -1 when it does not. (It
// reads every hard space as a space, so only needles of letters compare.)
qsizetype documentFind(const QTextDocument &document, const QString &needle, qsizetype from,
                       TextStore::Direction direction)
{
    const QTextCursor found = document.find(
        needle, int(from),
        direction == TextStore::Direction::Backward ? QTextDocument::FindBackward
                                                    : QTextDocument::FindFlags());
    return found.isNull() ? -1 : found.selectionStart();
}

// The notebook's own find over the whole text: forward as FindInMemo searches, backward
// the last match starting before `from`.
qsizetype textFind(const QString &text, const QString &needle, qsizetype from,
                   TextStore::Direction direction)
{
    if (direction == TextStore::Direction::Forward)
        return TextSearch::IndexOf(text, needle, from);
    qsizetype last = -1;
    for (qsizetype at = TextSearch::IndexOf(text, needle); at >= 0 && at < from;
         at = TextSearch::IndexOf(text, needle, at + 1))
        last = at;
    return last;
}

// Compares every position computation of `store` at `position` with the notebook's own
// on `document` and its text: the line and its text (QTextDocument's block, LineAt), the
// section header above (Sections), the next header and the one before (TextSearch).
void comparePositionAt(const TextStore &store, const QTextDocument &document,
                       const QString &text, const QList<LinkScan::Section> &sections,
                       qsizetype position)
{
    const QTextBlock block = document.findBlock(int(position));
    const qsizetype line = store.lineOf(position);
    QCOMPARE(line, block.blockNumber());
    QCOMPARE(store.lineStart(line), block.position());
    QCOMPARE(store.lineText(line), block.text());
    const LinkScan::LineSpan span = LinkScan::LineAt(text, position);
    QCOMPARE(store.lineStart(line), span.start);
    QCOMPARE(store.lineLength(line), span.length);
    const qsizetype section = LinkScan::SectionAt(sections, position);
    QCOMPARE(StoreQueries::SectionHeaderAt(store, position),
             section < 0 ? -1 : sections[section].position);
    const QString header = NotebookText::HeaderPrefix.toString();
    for (const auto direction : {TextStore::Direction::Backward, TextStore::Direction::Forward})
        QCOMPARE(store.find(header, position, direction),
                 textFind(text, header, position, direction));
}

// Compares the whole text, the lines and a sample of positions.
void compareWhole(const TextStore &store, const QTextDocument &document,
                  QRandomGenerator &random)
{
    const QString text = DocumentText(&document);
    QCOMPARE(store.text(), text);
    QCOMPARE(store.length(), document.characterCount() - 1);
    QCOMPARE(store.lineCount(), document.blockCount());
    const QList<LinkScan::Section> sections = LinkScan::Sections(text);
    for (int i = 0; i < 8; ++i) {
        comparePositionAt(store, document, text, sections,
                          random.bounded(int(store.length() + 1)));
        if (QTest::currentTestFailed())
            return;
    }
    comparePositionAt(store, document, text, sections, store.length());
    QCOMPARE(store.lineStart(store.lineCount() - 1), document.lastBlock().position());
}

// One text to insert: a letter, a word, a line break, lines, or a piece long enough to
// make chunks split.
QString piece(QRandomGenerator &random)
{
    static const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("\n"), QStringLiteral("Č"),
        QStringLiteral("slovo "), QStringLiteral("\u00A7\u00A0\u00A0\u00A0Nadpis\n"),
        QStringLiteral("riadok\ndruhý\n\n"), QStringLiteral("\u00A0"),
        QStringLiteral("x\U0001F600y"),
    };
    if (random.bounded(12) == 0) {
        QString lines;
        const int count = random.bounded(1, 3000);
        for (int i = 0; i < count; ++i)
            lines += QStringLiteral("vložený riadok %1 so\u00A0slovami\n").arg(i);
        return lines;
    }
    return pieces[random.bounded(int(pieces.size()))];
}

} // namespace

class TstTextStore : public QObject
{
    Q_OBJECT

private slots:
    void builtInNotebook();
    void loadAndSave_data();
    void loadAndSave();
    void findAcrossChunks_data();
    void findAcrossChunks();
    void randomEdits_data();
    void randomEdits();
    void typingJoinsOneStep();
};

void TstTextStore::builtInNotebook()
{
    const QByteArray bytes = DefaultNotebook::text();
    TextStore store;
    store.load(bytes);
    QTextDocument document;
    document.setPlainText(TextFile::DecodeText(bytes).text);
    QVERIFY(store.chunkCount() > 3);
    QCOMPARE(store.text(), DocumentText(&document));
    QCOMPARE(store.lineCount(), document.blockCount());
    // Every line: its start, its text, the line of its first and last position.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int line = block.blockNumber();
        QCOMPARE(store.lineStart(line), block.position());
        QCOMPARE(store.lineLength(line), block.length() - 1);
        QCOMPARE(store.lineText(line), block.text());
        QCOMPARE(store.lineOf(block.position()), line);
        QCOMPARE(store.lineOf(block.position() + block.length() - 1), line);
    }
    // The positions in the middle of every line.
    const QString text = DocumentText(&document);
    const QList<LinkScan::Section> sections = LinkScan::Sections(text);
    QVERIFY(sections.size() > 20);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        comparePositionAt(store, document, text, sections,
                          block.position() + block.length() / 2);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(store.fileBytes(), TextFile::EncodeTextFile(DocumentText(&document)));
}

void TstTextStore::loadAndSave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one letter, no line end") << QByteArray("a");
    QTest::newRow("CR LF lines") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF lines, last unended") << QByteArray("a\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb\r\n\r");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFko\xC4\x8D" "ka\r\n");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n");
    // A line longer than a chunk, so pieces are cut inside a line: between the halves of
    // a two-byte letter, and between CR and LF.
    QTest::newRow("long line of two-byte letters")
        << QByteArray(100001, 'x').replace(0, 1, "y").append(QByteArray("\xC4\x8D").repeated(
               40000)) + "\r\n";
    QByteArray crLfSeam(TextStore::ChunkUnits - 1, 'x');
    crLfSeam += "\r\nend\r\n";
    QTest::newRow("CR LF on a piece's edge") << crLfSeam;
    QTest::newRow("generated 1 MB") << NotebookGenerator::text(NotebookGenerator::OneMB, 3);
    QTest::newRow("generated 1 MB, LF, no last break")
        << NotebookGenerator::text(NotebookGenerator::OneMB, 4).replace("\r\n", "\n").chopped(1);
}

void TstTextStore::loadAndSave()
{
    QFETCH(QByteArray, bytes);
    TextStore store;
    store.load(bytes);
    const QString expected = TextFile::DecodeText(bytes).text;
    QCOMPARE(store.text(), expected);
    QCOMPARE(store.lineCount(), expected.count(u'\n') + 1);
    QCOMPARE(store.fileBytes(), TextFile::EncodeTextFile(expected));
    // Read in pieces, the first one alone and the rest on three threads at once.
    for (const int threads : {1, 3}) {
        TextStore inPieces;
        const qsizetype first = inPieces.loadPiece(bytes, 0);
        QCOMPARE(inPieces.loadRest(bytes, first, threads), bytes.size());
        QCOMPARE(inPieces.text(), expected);
        QCOMPARE(inPieces.lineCount(), store.lineCount());
        QCOMPARE(inPieces.lineStart(inPieces.lineCount() - 1),
                 store.lineStart(store.lineCount() - 1));
    }
    // What the save writes loads back to the same text.
    TextStore reloaded;
    reloaded.load(store.fileBytes());
    QCOMPARE(reloaded.text(), expected);
}

void TstTextStore::findAcrossChunks_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("needle");
    // A line longer than a chunk is cut at ChunkUnits; the needle has `before` of its
    // units in front of that cut.
    QTest::newRow("header starting a chunk") << 0 << NotebookText::HeaderPrefix.toString();
    QTest::newRow("header over a cut") << 2 << NotebookText::HeaderPrefix.toString();
    QTest::newRow("word over a cut") << 1 << QStringLiteral("ZÁHADA");
    QTest::newRow("word ending a chunk") << 6 << QStringLiteral("ZÁHADA");
}

void TstTextStore::findAcrossChunks()
{
    QFETCH(int, before);
    QFETCH(QString, needle);
    QString text = QStringLiteral("prvý riadok\n") + QString(3 * TextStore::ChunkUnits, u'x')
        + QStringLiteral("\n");
    const qsizetype start = TextStore::ChunkUnits - before;
    text.replace(start, needle.size(), needle.toLower());
    TextStore store;
    store.setText(text);
    QCOMPARE(store.chunkCount(), 4);
    QTextDocument document;
    document.setPlainText(text);
    const qsizetype end = store.length();
    QCOMPARE(store.find(needle, 0), start);
    QCOMPARE(store.find(needle, start), start);
    QCOMPARE(store.find(needle, start + 1), -1);
    QCOMPARE(store.find(needle, start + 1, TextStore::Direction::Backward), start);
    QCOMPARE(store.find(needle, start, TextStore::Direction::Backward), -1);
    QCOMPARE(store.find(needle, end, TextStore::Direction::Backward), start);
    const bool letters =
        std::all_of(needle.begin(), needle.end(), [](QChar c) { return c.isLetter(); });
    for (const qsizetype from : {qsizetype(0), start, start + 1, end}) {
        for (const auto direction :
             {TextStore::Direction::Forward, TextStore::Direction::Backward}) {
            const qsizetype found = store.find(needle, from, direction);
            QCOMPARE(found, textFind(text, needle, from, direction));
            if (letters)
                QCOMPARE(found, documentFind(document, needle, from, direction));
        }
    }
}

void TstTextStore::randomEdits_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("builtIn");
    QTest::newRow("built-in notebook, seed 1") << 1u << true;
    QTest::newRow("built-in notebook, seed 2") << 2u << true;
    QTest::newRow("built-in notebook, seed 3") << 3u << true;
    QTest::newRow("empty text, seed 4") << 4u << false;
    QTest::newRow("empty text, seed 5") << 5u << false;
}

void TstTextStore::randomEdits()
{
    QFETCH(quint32, seed);
    QFETCH(bool, builtIn);
    QRandomGenerator random(seed);
    TextStore store;
    QTextDocument document;
    if (builtIn) {
        store.load(DefaultNotebook::text());
        document.setPlainText(TextFile::DecodeText(DefaultNotebook::text()).text);
    }
    // The texts after every step still on the undo stack, the first one at its bottom.
    QStringList history = {store.text()};
    // What each step of the history made, when it was one edit: history[i + 1] is
    // history[i] changed by madeBy[i].
    QList<std::optional<TextStore::Change>> madeBy;
    qsizetype undone = 0;
    for (int step = 0; step < 400; ++step) {
        const QString before = store.text();
        const qsizetype length = store.length();
        const qsizetype from = random.bounded(int(length + 1));
        // Short removals mostly, now and then most of a chunk or several.
        const qsizetype span = random.bounded(8) == 0 ? random.bounded(80000) : random.bounded(6);
        const qsizetype to = std::min(length, from + span);
        QTextCursor cursor(&document);
        const int action = random.bounded(10);
        TextStore::Change change;
        bool undoOrRedo = false;
        qsizetype stepIndex = 0;
        if (action == 0 && undone + 1 < history.size()) {
            stepIndex = history.size() - 2 - undone;
            change = store.undo();
            document.undo();
            ++undone;
            QCOMPARE(store.text(), history[history.size() - 1 - undone]);
            undoOrRedo = true;
        } else if (action == 1 && undone > 0) {
            stepIndex = history.size() - 1 - undone;
            change = store.redo();
            document.redo();
            --undone;
            QCOMPARE(store.text(), history[history.size() - 1 - undone]);
            undoOrRedo = true;
        } else if (action <= 1) {
            continue;
        } else {
            history.resize(history.size() - undone);
            madeBy.resize(history.size() - 1);
            undone = 0;
            qsizetype added = 0;
            cursor.beginEditBlock();
            store.beginStep();
            cursor.setPosition(int(from));
            cursor.setPosition(int(to), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            store.remove(from, to - from);
            if (action != 2) {
                const QString text = piece(random);
                cursor.insertText(text);
                store.insert(from, text);
                added = text.size();
            }
            if (action == 3) {
                // A second edit far away in the same step.
                const qsizetype elsewhere = random.bounded(int(store.length() + 1));
                const QString text = piece(random);
                cursor.setPosition(int(elsewhere));
                cursor.insertText(text);
                store.insert(elsewhere, text);
            }
            store.endStep();
            cursor.endEditBlock();
            if (action == 2 && from == to)
                continue; // nothing was done, no step made
            history.append(store.text());
            madeBy.append(action == 3 ? std::nullopt
                                      : std::optional(TextStore::Change{from, to - from, added}));
        }
        compareWhole(store, document, random);
        if (QTest::currentTestFailed())
            return;
        const QString now = store.text();
        if (undoOrRedo) {
            // Only the reported stretch differs; a step of one edit reports that edit.
            QCOMPARE(before.left(change.position), now.left(change.position));
            QCOMPARE(before.sliced(change.position + change.removed),
                     now.sliced(change.position + change.added));
            const std::optional<TextStore::Change> made = madeBy[stepIndex];
            if (made) {
                QCOMPARE(change.position, made->position);
                QCOMPARE(change.removed, action == 0 ? made->added : made->removed);
                QCOMPARE(change.added, action == 0 ? made->removed : made->added);
            }
        }
        // Finds of a piece of the text in capitals, both ways, from anywhere; QTextDocument
        // where the piece is all letters.
        if (store.length() > 10) {
            const qsizetype at = random.bounded(int(store.length() - 8));
            const QString needle = store.text(at, random.bounded(1, 8)).toUpper();
            const qsizetype start = random.bounded(int(store.length() + 1));
            const bool letters = std::all_of(needle.begin(), needle.end(),
                                             [](QChar c) { return c.isLetter(); });
            for (const auto direction :
                 {TextStore::Direction::Forward, TextStore::Direction::Backward}) {
                const qsizetype found = store.find(needle, start, direction);
                QCOMPARE(found, textFind(now, needle, start, direction));
                if (letters)
                    QCOMPARE(found, documentFind(document, needle, start, direction));
            }
        }
    }
    // All the way back and forward again.
    while (store.canUndo()) {
        store.undo();
        document.undo();
    }
    QCOMPARE(store.text(), history.first());
    QCOMPARE(store.text(), DocumentText(&document));
    while (store.canRedo()) {
        store.redo();
        document.redo();
    }
    QCOMPARE(store.text(), history[history.size() - 1]);
    QCOMPARE(store.text(), DocumentText(&document));
}

void TstTextStore::typingJoinsOneStep()
{
    TextStore store;
    store.setText(u"ab\n");
    const QString typed = QStringLiteral("xyz");
    for (qsizetype i = 0; i < typed.size(); ++i)
        store.insert(1 + i, typed.sliced(i, 1), true);
    QCOMPARE(store.text(), QStringLiteral("axyzb\n"));
    // One undo takes back the typed run, and reports just that run.
    QCOMPARE(store.undo(), (TextStore::Change{1, 3, 0}));
    QCOMPARE(store.text(), QStringLiteral("ab\n"));
    QVERIFY(!store.canUndo());
    QCOMPARE(store.redo(), (TextStore::Change{1, 0, 3}));
    // A line break typed is a step of its own.
    store.insert(4, u"\n", true);
    store.insert(5, u"q", true);
    store.undo();
    QCOMPARE(store.text(), QStringLiteral("axyz\nb\n"));
    store.undo();
    QCOMPARE(store.text(), QStringLiteral("axyzb\n"));
}

QTEST_MAIN(TstTextStore)
#include "tst_textstore.moc"
