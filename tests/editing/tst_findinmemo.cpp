/*
 * Checks where FindInMemo leaves the selection, mostly against searched(), a plain search through
 * the whole text that serves as the model. The notebook keeps the places of section signs for
 * quick lookup, so after edits its entries are also compared with those of a second
 * NotebookDocument made from the same document. Each row works on a new memo and notebook, set up
 * by init(). FindInMemo moves the selection it starts from, so the tests take the caret and the
 * model's answer before they call it.
 */
#include "editing/ui/findinmemo.h"

#include "storage/defaultnotebook.h"
#include "storage/textfile.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/editortext.h"
#include "storage/ui/memoedit.h"
#include "storage/ui/notebookdocument.h"
#include "text/textsearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Puts the anchor at `from` and the caret at `to`; equal values leave a bare caret. The cursor
// made here is separate from the memo's own and takes effect through setTextCursor().
void select(QPlainTextEdit &memo, int from, int to)
{
    QTextCursor cursor(memo.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// The line at the top of the editor's view.
int topLine(const QPlainTextEdit &memo)
{
    // Each line of a QPlainTextEdit is a block of its own, so the block's number is the line's
    // number even when lines above it wrap.
    return memo.cursorForPosition(QPoint(0, 0)).blockNumber();
}

// Types `text` into `widget` as the keyboard would, a key press for each character.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Return is the key that starts a new block; a line break is therefore not sent as the
        // text of an unknown key.
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        // The character travels as the event's text, so no key code is needed for signs such as
        // the section sign. sendEvent() delivers at once and does not take the events over: they
        // may live on the stack, and the memo has changed by the time type() returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Four units: the section sign and three hard spaces. The data function below cuts them off with
// mid(4) to name its rows.
const QString HeaderPrefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// Every address written in `text` (headers, fragment addresses, links that carry the
// header prefix), each identifier's shorter forms at its dots and its first letter,
// the same in small letters, and an address found nowhere.
QStringList addressesIn(const QString &text)
{
    QStringList addresses;
    // Keeps the first of equal addresses. Shorter forms repeat often: "9.1" and "9.2" both give
    // "9" and "9.".
    const auto add = [&addresses](const QString &address) {
        if (!addresses.contains(address))
            addresses << address;
    };
    for (qsizetype at = text.indexOf(HeaderPrefix); at >= 0;
         at = text.indexOf(HeaderPrefix, at + 1)) {
        // The identifier runs to a space, a closing bracket, a line break or the end of the text,
        // so a bracketed link to 9.1 gives "9.1" without the bracket.
        qsizetype end = at + HeaderPrefix.size();
        while (end < text.size() && !QStringLiteral(" )\n").contains(text[end]))
            ++end;
        const QString identifier = text.mid(at + HeaderPrefix.size(),
                                            end - at - HeaderPrefix.size());
        add(HeaderPrefix + identifier);
        add((HeaderPrefix + identifier).toLower());
        if (!identifier.isEmpty())
            add(HeaderPrefix + identifier.front());
        // For "9.1" the dot at 1 gives "9" and "9."; an identifier with two dots gives four such
        // forms. A dot at 0 ends the loop just as a missing one does, because nothing stands
        // before it.
        for (qsizetype dot = identifier.indexOf(u'.'); dot > 0;
             dot = identifier.indexOf(u'.', dot + 1)) {
            add(HeaderPrefix + identifier.left(dot));
            add(HeaderPrefix + identifier.left(dot + 1));
        }
    }
    add(HeaderPrefix + "99.99");
    // The bare prefix and the bare sign match at every header, so they make the longest walks
    // through "next".
    add(HeaderPrefix);
    add(QStringLiteral(u"\u00A7"));
    return addresses;
}

// Where FindInMemo must leave the selection for `needle` searched from `start` (as
// FindInMemo takes it) with the caret at `caret`: the search through the whole text.
std::pair<int, int> searched(const QString &text, const QString &needle, int start, int caret)
{
    // A negative start means just after the caret, so a match under the caret is left for the wrap
    // round. A start beyond the end is cut to the text's size: 99 in "dom" becomes 3, where
    // nothing is left ahead and the search wraps.
    const qsizetype from = start < 0 ? caret + 1 : std::min<qsizetype>(start, text.size());
    qsizetype match = TextSearch::IndexOf(text, needle, from);
    // The wrap round covers matches that begin before `from` and no others, which is why the part
    // searched reaches needle.size() - 1 units past it. In "xdom\nx" with the caret at 1, `from`
    // is 2 and the first 4 units, "xdom", are searched: "dom" is found at 1 although it runs
    // across `from`.
    if (match < 0 && from > 0)
        match = TextSearch::IndexOf(QStringView(text).left(from + needle.size() - 1), needle);
    // Nothing found leaves an empty range: at the caret for a negative start, otherwise at the
    // start as cut to the text.
    if (match < 0) {
        const int s = start < 0 ? caret : int(from);
        return {s, s};
    }
    return {int(match), int(match + needle.size())};
}

} // namespace

// Holds the memo and its notebook for one row. The tests with expected ranges written by hand come
// first; the later ones rely on searched().
class TestFindInMemo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startModes_data();
    void startModes();
    void matchLineAtTop_data();
    void matchLineAtTop();
    void seesEditsMadeBetweenSearches();
    void addressesLandWhereTheSearchLands_data();
    void addressesLandWhereTheSearchLands();
    void addressPlacesFollowEdits();
    void placesFollowAnUndoSpanningMuch();
    void addressesInAnyText_data();
    void addressesInAnyText();

private:
    QPlainTextEdit *m_memo = nullptr;
    NotebookDocument *m_notebook = nullptr;
};

void TestFindInMemo::init()
{
    m_memo = new QPlainTextEdit;
    // Made while the document is still empty, so whatever a test puts into the memo afterwards has
    // to reach the notebook as a change of the document.
    m_notebook = new NotebookDocument(m_memo->document(), m_memo);
}

void TestFindInMemo::cleanup()
{
    // m_notebook keeps its old value here and must not be used until init() has set a new one.
    delete m_memo;
    m_memo = nullptr;
}

void TestFindInMemo::startModes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selFrom");
    QTest::addColumn<int>("selTo");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("expFrom"); // selection after the search
    QTest::addColumn<int>("expTo");

    // The selection 0 to 3 counts as a caret at 0. The search begins at 1, passes over the
    // selected "dom" and finds the one at 4, in spite of the needle's capitals.
    QTest::newRow("-1 starts after the caret") << "dom\ndom" << 0 << 3 << "DOM" << -1 << true << 4
                                               << 7;
    QTest::newRow("-1 only match before the caret") << "dom\nxyz" << 5 << 5 << "dom" << -1 << true
                                                    << 0 << 3;
    QTest::newRow("-1 caret at 0, match at 0") << "dom\nxyz" << 0 << 0 << "dom" << -1 << true << 0
                                               << 3;
    // The only match begins right at the caret, so it is found last, after going round the whole
    // text.
    QTest::newRow("-1 only match under the caret") << "xdom\nx" << 1 << 1 << "dom" << -1
                                                   << true << 1 << 4;
    QTest::newRow("0 from the beginning") << "dom\ndom" << 6 << 6 << "dom" << 0 << true << 0 << 3;
    QTest::newRow(">0 includes the start") << "dom\ndom" << 0 << 0 << "dom" << 4 << true << 4 << 7;
    QTest::newRow(">0 wraps to an earlier match") << "dom\nxyz" << 0 << 0 << "dom" << 2 << true
                                                  << 0 << 3;
    QTest::newRow(">0 beyond the end") << "dom" << 0 << 0 << "dom" << 99 << true << 0 << 3;
    QTest::newRow("small a acute finds capital") << "a \u00C1" << 0 << 0 << u"\u00E1"_qs << -1
                                                 << true << 2 << 3;
    // Case is ignored but accents are not: the previous row finds a capital with the same accent,
    // this one must not find a plain "a".
    QTest::newRow("a acute misses plain a") << "xa a" << 1 << 1 << u"\u00E1"_qs << -1 << false
                                            << 1 << 1;
    // The first line has ordinary spaces and must not match. It takes 5 units and a break, so the
    // header with hard spaces begins at 6 and ends at 11.
    QTest::newRow("hard spaces of a header") << u"\u00A7   1\n\u00A7\u00A0\u00A0\u00A01"_qs << 0
                                             << 0 << u"\u00A7\u00A0\u00A0\u00A01"_qs << 0 << true
                                             << 6 << 11;
    // The old selection is dropped and the caret goes to its beginning, 5, not to its end, 7.
    QTest::newRow("-1 nothing: caret stays") << "abc\ndef" << 5 << 7 << "x" << -1 << false << 5
                                             << 5;
    QTest::newRow(">0 nothing: caret at start") << "abc\ndef" << 0 << 2 << "x" << 5 << false << 5
                                                << 5;
    // An empty needle is no match at the caret: the result is false, and the selection 1 to 2
    // shrinks to a caret at 1.
    QTest::newRow("empty text never matches") << "abc" << 1 << 2 << "" << -1 << false << 1 << 1;
}

void TestFindInMemo::startModes()
{
    QFETCH(QString, text);
    QFETCH(int, selFrom);
    QFETCH(int, selTo);
    QFETCH(QString, needle);
    QFETCH(int, start);
    QFETCH(bool, found);
    QFETCH(int, expFrom);
    QFETCH(int, expTo);

    m_memo->setPlainText(text);
    select(*m_memo, selFrom, selTo);
    // The return value is checked on its own, since an unchanged caret alone would not tell a miss
    // from a match.
    QCOMPARE(FindInMemo(m_memo, *m_notebook, needle, start), found);
    QCOMPARE(m_memo->textCursor().selectionStart(), expFrom);
    QCOMPARE(m_memo->textCursor().selectionEnd(), expTo);
}

void TestFindInMemo::matchLineAtTop_data()
{
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("matchLine");

    QTest::newRow("far below") << 0 << 250;
    QTest::newRow("already in view") << 0 << 3;
    QTest::newRow("above the view, by wrapping") << 400 << 20;
    QTest::newRow("in the last screen") << 0 << 499;
}

void TestFindInMemo::matchLineAtTop()
{
    QFETCH(int, caretLine);
    QFETCH(int, matchLine);

    QStringList lines;
    // Numbers are padded to three digits, so the first 10 characters, such as "riadok 003", are
    // the word and the whole number and name a single line.
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("riadok %1 koniec").arg(i, 3, 10, QChar('0'));
    m_memo->setPlainText(lines.join('\n'));
    // A small fixed size makes sure that 500 lines do not fit, so the view has to scroll.
    m_memo->setFixedSize(300, 200);
    m_memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_memo));
    QTextCursor cursor(m_memo->document()->findBlockByNumber(caretLine));
    m_memo->setTextCursor(cursor);

    QVERIFY(FindInMemo(m_memo, *m_notebook, lines[matchLine].left(10), -1));
    QCOMPARE(m_memo->textCursor().blockNumber(), matchLine);
    QScrollBar *bar = m_memo->verticalScrollBar();
    // The bar of a QPlainTextEdit counts lines, so its maximum is the last line that can stand at
    // the top. A match beyond that can merely be in view.
    if (matchLine <= bar->maximum()) {
        QCOMPARE(topLine(*m_memo), matchLine);
    } else {
        // The view cannot go past the end: it shows the last screen with the match.
        QVERIFY(topLine(*m_memo) < matchLine);
        QVERIFY(m_memo->viewport()->rect().contains(m_memo->cursorRect()));
    }
}

void TestFindInMemo::seesEditsMadeBetweenSearches()
{
    m_memo->setPlainText("abc");
    // This miss comes first on purpose: anything remembered from it about the text would make the
    // second search fail.
    QVERIFY(!FindInMemo(m_memo, *m_notebook, u"xyz", 0));
    m_memo->moveCursor(QTextCursor::End);
    m_memo->insertPlainText(" XYZ");
    QVERIFY(FindInMemo(m_memo, *m_notebook, u"xyz", 0));
    // The text is now "abc XYZ", so the match begins at 4, after the inserted space.
    QCOMPARE(m_memo->textCursor().selectionStart(), 4);
}

void TestFindInMemo::addressesLandWhereTheSearchLands_data()
{
    QTest::addColumn<QString>("address");
    const QString text = TextFile::DecodeText(DefaultNotebook::text()).text;
    // The prefix is cut from the row's name. The bare prefix and the bare sign would be left with
    // no name, so they keep their full text.
    for (const QString &address : addressesIn(text))
        QTest::newRow(qPrintable(address.mid(4).isEmpty() ? address : address.mid(4)))
            << address;
}

// Addresses are looked up among the places of the section signs, not in the whole
// text; over every address of the built-in notebook, loaded as the window loads it,
// from the start, through every "next" and from the end, the lookup lands where the
// search through the whole text lands.
void TestFindInMemo::addressesLandWhereTheSearchLands()
{
    QFETCH(QString, address);
    QTemporaryDir dir;
    const QString name = dir.filePath("Notepad.text");
    {
        // The inner block closes the file, and so writes it out in full, before it is loaded by
        // name below.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DefaultNotebook::text());
    }
    TMemoEdit editor;
    editor.Memo = m_memo;
    editor.Notebook = m_notebook;
    const QString prefix = DefaultNotebook::readOnlyLines().join(u'\n') + u'\n';
    QCOMPARE(editor.LoadTextFile(name, prefix), TMemoEdit::LoadResult::Loaded);
    // Taken from the document after loading, not from the bytes written, so that expected
    // positions are counted in the text FindInMemo works on.
    const QString text = DocumentText(m_memo->document());

    // From the start, then "next" until the first place comes round again.
    m_memo->moveCursor(QTextCursor::Start);
    QList<int> visited;
    // Ends at the first miss or when a place comes round again. The limit of 400 steps bounds the
    // time for addresses with more matches than that.
    for (int step = 0; step < 400; ++step) {
        // Read before the search, which moves the selection. Its start is what FindInMemo counts
        // from, so each step goes on one unit after the beginning of the last match.
        const int caret = m_memo->textCursor().selectionStart();
        const auto expected = searched(text, address, -1, caret);
        FindInMemo(m_memo, *m_notebook, address, -1);
        QCOMPARE(std::pair(m_memo->textCursor().selectionStart(),
                           m_memo->textCursor().selectionEnd()),
                 expected);
        // No address is empty, so an empty range can only mean that nothing was found.
        if (expected.first == expected.second || visited.contains(expected.first))
            break;
        visited << expected.first;
    }
    // From the end and from given places, where the search wraps round.
    for (const int start : {int(text.size()), int(text.size()) - 1, 0, int(text.size()) / 2}) {
        // The caret is put at 3 each time: with a start given, the caret must have no say in where
        // the search begins.
        select(*m_memo, 3, 3);
        const auto expected = searched(text, address, start, 3);
        FindInMemo(m_memo, *m_notebook, address, start);
        QCOMPARE(std::pair(m_memo->textCursor().selectionStart(),
                           m_memo->textCursor().selectionEnd()),
                 expected);
    }
}

// Typing, deleting and pasting keep the places of the section signs as the text has
// them: the same as found afresh in the whole text, and the same search results.
void TestFindInMemo::addressPlacesFollowEdits()
{
    // Every one of the 150 rounds looks for the places afresh in this whole text, so a longer
    // piece would slow the test 150 times over.
    m_memo->setPlainText(TextFile::DecodeText(DefaultNotebook::text()).text.left(20000));
    m_memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_memo));
    // Besides whole headers there are single signs, hard spaces, letters and breaks, which can
    // complete, split or change a head that is already there.
    const QString pieces[] = {HeaderPrefix + "9 New", "(" + HeaderPrefix + "9.1)", "\n",
                              QStringLiteral(u"\u00A7"), "x", QStringLiteral(u"\u00A0")};
    // A fixed seed gives the same numbers in each run. One more or one fewer call to `random`
    // changes all the rounds that follow it.
    QRandomGenerator random(1215);
    for (int round = 0; round < 150; ++round) {
        // characterCount() includes the separator that ends the last block, so one less is the
        // last position of the caret. bounded() leaves out its upper limit, hence length + 1 to
        // reach the end too.
        const int length = m_memo->document()->characterCount() - 1;
        QTextCursor cursor(m_memo->document());
        cursor.setPosition(random.bounded(length + 1));
        m_memo->setTextCursor(cursor);
        switch (random.bounded(3)) {
        case 0:
            type(m_memo, pieces[random.bounded(int(std::size(pieces)))]);
            break;
        case 1:
            for (int n = random.bounded(1, 6); n > 0; --n)
                QTest::keyClick(m_memo, random.bounded(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        default:
            // Selects up to 199 units, cut at the end of the text. The selection may be empty;
            // cut() then does nothing and paste() brings in what the clipboard already held.
            cursor.setPosition(std::min(length, cursor.position() + random.bounded(200)),
                               QTextCursor::KeepAnchor);
            m_memo->setTextCursor(cursor);
            m_memo->cut();
            m_memo->moveCursor(QTextCursor::Start);
            m_memo->paste();
            break;
        }
        // Read here but compared after the typing below, so it has to show the entries as the
        // notebook has them by then.
        const auto &kept = m_notebook->addresses().entries();
        // Now and then right into a head, which changes it without moving any place: the
        // head as it now reads, from its place, finds that place.
        int changedPlace = -1;
        int changedLength = 0;
        if (!kept.empty() && random.bounded(3) == 0) {
            changedPlace = kept[random.bounded(int(kept.size()))].position;
            // At least 1, so the piece goes in behind the sign at changedPlace and that place
            // itself stays where it is.
            changedLength = random.bounded(1, 12);
            cursor.setPosition(std::min(m_memo->document()->characterCount() - 1,
                                        changedPlace + changedLength));
            m_memo->setTextCursor(cursor);
            const QString piece = pieces[random.bounded(int(std::size(pieces)))];
            type(m_memo, piece);
            // The head to look for ends right after the typed piece: with 5 units before it and
            // "x" typed, it is 6 units long.
            changedLength += int(piece.size());
        }
        NotebookDocument fresh(m_memo->document());
        const auto &found = fresh.addresses().entries();
        // Sizes first: the loop uses the same index in both lists.
        QCOMPARE(kept.size(), found.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            QCOMPARE(kept[i].position, found[i].position);
            QCOMPARE(kept[i].before, found[i].before);
            QCOMPARE(kept[i].head, found[i].head);
        }
        // The ordered heads follow too: a few addresses from a place in the middle.
        const QString text = DocumentText(m_memo->document());
        // From the middle, matches lie both ahead of the caret and behind it, so the wrap round is
        // tried as well.
        const int caret = int(text.size()) / 2;
        for (const QString &address : {HeaderPrefix + "9", HeaderPrefix + "9.1", HeaderPrefix,
                                       QStringLiteral(u"\u00A7x")}) {
            select(*m_memo, caret, caret);
            const auto expected = searched(text, address, -1, caret);
            FindInMemo(m_memo, *m_notebook, address, -1);
            QCOMPARE(std::pair(m_memo->textCursor().selectionStart(),
                               m_memo->textCursor().selectionEnd()),
                     expected);
        }
        if (changedPlace >= 0) {
            // In small letters, so the lookup must ignore case in a head that has just changed.
            // Near the end of the text mid() gives fewer units than asked for, which is why
            // head.size() is used below.
            const QString head = text.mid(changedPlace, changedLength).toLower();
            const auto expected = searched(text, head, changedPlace, 0);
            // Checks the model itself: the head was read from changedPlace, so a search that
            // starts there must find it at that very place.
            QCOMPARE(expected, std::pair(changedPlace, changedPlace + int(head.size())));
            FindInMemo(m_memo, *m_notebook, head, changedPlace);
            QCOMPARE(std::pair(m_memo->textCursor().selectionStart(),
                               m_memo->textCursor().selectionEnd()),
                     expected);
        }
    }
    const QString text = DocumentText(m_memo->document());
    for (const QString &address : addressesIn(text)) {
        // From 0 the search begins at 1, so a match at the very beginning of the text would come
        // last.
        select(*m_memo, 0, 0);
        const auto expected = searched(text, address, -1, 0);
        FindInMemo(m_memo, *m_notebook, address, -1);
        QCOMPARE(m_memo->textCursor().selectionStart(), expected.first);
    }
}

// Ctrl+Z of one step that wrote at two places far apart is announced as one change
// spanning both, larger than the part read piece by piece; the places still follow it.
void TestFindInMemo::placesFollowAnUndoSpanningMuch()
{
    const QString manual = TextFile::DecodeText(DefaultNotebook::text()).text;
    QString text;
    // The length matters: the header goes in at two thirds, about 2,670,000, and the stretch from
    // there to the end, some 1,330,000 units, has to exceed the 1 << 20, or 1,048,576, checked
    // below.
    while (text.size() < 4'000'000)
        text += manual;
    m_memo->setPlainText(text);
    m_memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_memo));
    QVERIFY(!m_notebook->addresses().entries().empty());

    // One undo step: lines at the end, then a header far above them.
    QTextCursor cursor(m_memo->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n\n"));
    cursor.endEditBlock();
    // Joins the second insertion to the first one, so a single Ctrl+Z takes back both. As the
    // first was made at the end, the position below still counts in the original text.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(int(text.size()) / 3 * 2);
    cursor.insertText(HeaderPrefix + "9 New\n");
    cursor.endEditBlock();
    // Counted with the new header in, so after the undo there must be exactly one entry fewer.
    const qsizetype before = m_notebook->addresses().entries().size();

    int largestAdded = 0;
    connect(m_memo->document(), &QTextDocument::contentsChange, this,
            [&](int, int, int added) { largestAdded = std::max(largestAdded, added); });
    QTest::keyClick(m_memo, Qt::Key_Z, Qt::ControlModifier);
    // Makes sure the case meant was really met: had Qt announced the undo in small pieces, the
    // comparisons below would pass without trying the large one.
    QVERIFY2(largestAdded > 1 << 20, "the undo was announced as a small change");

    const auto &kept = m_notebook->addresses().entries();
    NotebookDocument fresh(m_memo->document());
    const auto &found = fresh.addresses().entries();
    QCOMPARE(qsizetype(kept.size()), before - 1);
    QCOMPARE(kept.size(), found.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        QCOMPARE(kept[i].position, found[i].position);
        QCOMPARE(kept[i].before, found[i].before);
        QCOMPARE(kept[i].head, found[i].head);
    }
}

void TestFindInMemo::addressesInAnyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("needles");

    const QString sign = QStringLiteral(u"\u00A7");
    const QString deseret = QStringLiteral(u"\U00010428"); // small; its capital is U+10400
    // Letters with more than a plain pair of cases: U+01C5 stands between a capital and a small
    // form, sigma has two small forms for one capital, and the sharp s has a capital of its own
    // beside the spelling "SS". Which of them match is left to searched().
    QTest::newRow("letters with case beyond ASCII")
        << (u"\u00A7\u00A0\u010C.1 a\n\u00A7\u00A0\u010D.1 b\n\u00A7\u00A0\u01C5 "
            "\u01C6 \u00A7\u00A0\u03C2\u03C3 \u00A7\u00A0\u00DF\n\u00A7\u00A0\u1E9E"_qs)
        << QStringList{u"\u00A7\u00A0\u010D"_qs, u"\u00A7\u00A0\u010C.1"_qs,
                       u"\u00A7\u00A0\u01C4"_qs, u"\u00A7\u00A0\u01C6"_qs,
                       u"\u00A7\u00A0\u03A3\u03A3"_qs, u"\u00A7\u00A0\u03C3\u03C2"_qs,
                       u"\u00A7\u00A0\u00DF"_qs, u"\u00A7\u00A0\u1E9E"_qs,
                       u"\u00A7\u00A0SS"_qs};
    // Each of these letters takes two units. The needle with deseret.left(1) ends in the middle of
    // one.
    QTest::newRow("letters outside the basic plane")
        << sign + deseret + "1 " + sign + QStringLiteral(u"\U00010400") + "1\n" + sign + deseret
        << QStringList{sign + deseret, sign + deseret + "1", sign + QStringLiteral(u"\U00010400"),
                       sign + deseret.left(1), sign + deseret + "1 "};
    // Heads are kept to 40 units: needles up to that length and beyond it.
    const QString longHead = sign + QString(38, u'a') + "bcd";
    QStringList aroundTheCut;
    // longHead has 42 units: the sign, 38 times "a", then "b", "c" and "d" as units 40, 41 and 42.
    // Needles of 41 and 42 units therefore agree with a kept head to its end, and the text beyond
    // it must decide, also for the copies whose last unit is "x".
    for (const int length : {38, 39, 40, 41, 42})
        aroundTheCut << longHead.left(length) << longHead.left(length - 1) + "x";
    QTest::newRow("needles around the kept length")
        << "x" + longHead + "\n" + longHead.left(39) + "\n" + longHead.left(40) + " " + longHead
        << aroundTheCut;
    // Heads may run over a line break: "1\nab" has to match across it, while "1 x\ny" fails on the
    // first unit of the next line.
    QTest::newRow("line breaks in needles")
        << sign + "1\n" + sign + "1 x\n" + sign + "1\nab " + sign + "1"
        << QStringList{sign + "1\n", sign + "1\na", sign + "1\nab", sign + "1 x\n", sign + "1 x\ny"};
    QTest::newRow("signs next to each other")
        << sign + sign + sign + "a" + sign + "\n" + sign
        << QStringList{sign, sign + sign, sign + sign + sign + sign, sign + "A", sign + "\n"};

    // Long runs of places that match one needle and not the other: matches far from the
    // start, and the wrap round, among many places.
    QTest::newRow("many places, the matches far apart")
        << (sign + "a ").repeated(40) + (sign + "b\n").repeated(40) + (sign + "ab ").repeated(20)
               + (sign + "b\n").repeated(40)
        << QStringList{sign + "a", sign + "b", sign + "AB", sign + "b\n", sign + "c"};
    // Random texts of a few letters, and needles taken from them at their signs.
    const QStringList letters = {sign, sign, u"\u00A0"_qs, "1", "2", ".", "a", "A", u"\u010D"_qs,
                                 u"\u010C"_qs, "\n", " ", deseret};
    // Seeded, so the random rows hold the same texts and needles in every run.
    QRandomGenerator random(4096);
    for (int row = 0; row < 24; ++row) {
        QString text;
        for (int i = random.bounded(10, 80); i > 0; --i)
            text += letters[random.bounded(int(letters.size()))];
        QStringList needles{sign};
        for (int i = 0; i < 6; ++i) {
            // The text has at least 10 units here, so bounded() is given a limit above 0.
            const qsizetype at = text.indexOf(sign, random.bounded(int(text.size())));
            const QString piece = text.mid(at < 0 ? text.indexOf(sign) : at, random.bounded(1, 8));
            // With no sign after the chosen point the first one in the text is taken. A text
            // without any sign gives a piece that begins otherwise; it is left out, and the bare
            // sign stays as the needle.
            if (piece.startsWith(sign))
                needles << (i % 2 ? piece.toLower() : piece) << piece + "1";
        }
        QTest::addRow("random %d", row) << text << needles;
    }
}

// The ordered heads answer for any text and needle as the search through the text does,
// from every place of the caret and every start.
void TestFindInMemo::addressesInAnyText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, needles);
    m_memo->setPlainText(text);
    const QString shown = DocumentText(m_memo->document());
    for (const QString &needle : std::as_const(needles)) {
        // Includes shown.size(), the caret behind the last unit, where nothing lies ahead and the
        // answer comes from the wrap round.
        for (int at = 0; at <= shown.size(); ++at) {
            // With -1 the search begins after `at`, with `at` it begins on it: a match right there
            // comes last in the first case and first in the second.
            for (const int start : {-1, at}) {
                // Set again for each search, because the one before has moved the selection.
                select(*m_memo, at, at);
                const auto expected = searched(shown, needle, start, at);
                FindInMemo(m_memo, *m_notebook, needle, start);
                QCOMPARE(std::pair(m_memo->textCursor().selectionStart(),
                                   m_memo->textCursor().selectionEnd()),
                         expected);
            }
        }
    }
}

QTEST_MAIN(TestFindInMemo)
#include "tst_findinmemo.moc"
