// The prototype view of bench/engine driven by real key and mouse events: the same keys
// give the same text, caret and selection as the editor's QPlainTextEdit; undo and redo
// by their keys; only lines on screen are laid out; hard spaces are marked.

#include "storage/textstore.h"
#include "engine/textview.h"

#include "storage/textfile.h"
#include "storage/ui/editortext.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// Plays `script` on `widget`: words in angle brackets are keys ("<S-Left>" with Shift,
// "<C-End>" with Ctrl), anything else is typed as it stands.
void play(QWidget *widget, const QString &script)
{
    // Built on the first call and kept for later ones. The names are what is left of a word once
    // its brackets and modifier prefixes are gone, so a key new to the scripts needs an entry
    // here.
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Home"), Qt::Key_Home},     {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("BS"), Qt::Key_Backspace},  {QStringLiteral("Del"), Qt::Key_Delete},
        {QStringLiteral("Ret"), Qt::Key_Return},    {QStringLiteral("Z"), Qt::Key_Z},
        {QStringLiteral("Y"), Qt::Key_Y},
    };
    for (const QString &token : script.split(u' ', Qt::SkipEmptyParts)) {
        if (!token.startsWith(u'<')) {
            // A letter outside ASCII comes as a key with that text, as a keyboard sends it.
            for (const QChar c : token) {
                // The loop goes by UTF-16 units, so a character outside the basic plane would
                // reach the widget as two key events, one for each half of its pair.
                if (c.unicode() < 128)
                    QTest::keyClick(widget, char(c.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
            }
            continue;
        }
        // Takes off the first and last character: "<S-Left>" has 8, and sliced(1, 6) leaves
        // "S-Left". The word must therefore have at least both its brackets.
        QString name = token.sliced(1, token.size() - 2);
        Qt::KeyboardModifiers modifiers;
        // Shift is looked for before Ctrl, so a key with both is written "<S-C-End>". "<C-S-End>"
        // would lose its "C-", stay "S-End" and be refused below as an unknown name.
        if (name.startsWith(QStringLiteral("S-"))) {
            modifiers |= Qt::ShiftModifier;
            name.remove(0, 2);
        }
        if (name.startsWith(QStringLiteral("C-"))) {
            modifiers |= Qt::ControlModifier;
            name.remove(0, 2);
        }
        // A failed check returns from play() alone: the test function that called it goes on with
        // its next lines, though it already counts as failed.
        QVERIFY2(keys.contains(name), qPrintable(token));
        QTest::keyClick(widget, keys.value(name), modifiers);
    }
}

} // namespace

// Runs each test, and each data row, on a store and a view of its own. Where behaviour should
// equal the editor's, the same script is played on a QPlainTextEdit and the results are compared.
class TstTextView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysAsTheEditor_data();
    void keysAsTheEditor();
    void undoRedoKeys_data();
    void undoRedoKeys();
    void clickAndDrag();
    void onlyLinesOnScreenLaidOut();
    void wrappedLine();
    void hardSpaceMarks();
    void keysWaitForTheLoad();
    void editedAndSaved_data();
    void editedAndSaved();

private:
    // Declared before the view, which is given a bare pointer to it: members are destroyed in
    // reverse order, so the store outlasts the view here just as it does in cleanup().
    std::unique_ptr<TextStore> m_store;
    std::unique_ptr<TextView> m_view;

    // Kept out of the private slots, since Qt Test would run a slot without parameters as a test
    // and this is a helper for the tests.
    void show(const QString &text);
};

void TstTextView::init()
{
    m_store = std::make_unique<TextStore>();
    m_view = std::make_unique<TextView>(m_store.get());
    // The tests count on this size: fewer than 40 lines fit the height, and a line of 360
    // characters wraps within the width.
    m_view->resize(500, 300);
}

void TstTextView::cleanup()
{
    // The view goes first, because it was made with a pointer to the store.
    m_view.reset();
    m_store.reset();
}

void TstTextView::show(const QString &text)
{
    m_store->setText(text);
    // The test changes the store directly and then hands the change to the view itself. It starts
    // at 0 and ends with the length of the whole new text, so it must be built after setText().
    m_view->storeChanged({0, 0, m_store->length()});
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->setFocus();
}

void TstTextView::keysAsTheEditor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("script");
    // The lines start at 0, 12 and 18, and the whole text has 29 units, which leaves an empty
    // fourth line at 29. The carets in the rows below are counted on these numbers: 11 is the end
    // of the first line, 15 lies inside "druhý".
    const QString lines = QStringLiteral("prvý riadok\ndruhý\n\u00A7\u00A0\u00A0\u00A0Nadpis\n");
    QTest::newRow("typing") << lines << 0 << QStringLiteral("ab");
    QTest::newRow("typing letters outside ASCII")
        << lines << 4 << QStringLiteral("\u010D\u00A0\u00E1 <BS> \u00E4");
    QTest::newRow("left, right, typing")
        << lines << 3 << QStringLiteral("<Left> <Left> x <Right> y");
    QTest::newRow("home and end") << lines << 15 << QStringLiteral("<Home> a <End> b");
    // From 12, the start of the second line, the first Backspace takes the line break at 11 and
    // joins the lines; the second takes the "k" before it. The next row does the same forwards
    // from 11.
    QTest::newRow("backspace over a line break") << lines << 12 << QStringLiteral("<BS> <BS>");
    QTest::newRow("delete at a line's end") << lines << 11 << QStringLiteral("<Del> <Del>");
    QTest::newRow("return") << lines << 4 << QStringLiteral("<Ret> z");
    QTest::newRow("up and down") << lines << 14 << QStringLiteral("<Up> u <Down> <Down> d");
    // Column 10 lies beyond the 5 letters of "druhý", so Down has to stop short. Where "q" lands
    // after Up shows whether the view remembers the column it came from as the editor does.
    QTest::newRow("down to a shorter line and back")
        << lines << 10 << QStringLiteral("<Down> <Up> q");
    QTest::newRow("shift selects, typing replaces")
        << lines << 5 << QStringLiteral("<S-Right> <S-Right> <S-Right> X");
    QTest::newRow("selection over lines deleted")
        << lines << 2 << QStringLiteral("<S-Down> <S-Down> <Del>");
    QTest::newRow("shift+home, backspace") << lines << 16 << QStringLiteral("<S-Home> <BS>");
    // Shift+End selects 5 to 11. Where "w" lands tells where a plain Left leaves the caret when it
    // ends a selection.
    QTest::newRow("left ends a selection") << lines << 5 << QStringLiteral("<S-End> <Left> w");
    QTest::newRow("ctrl+end, ctrl+home") << lines << 5 << QStringLiteral("<C-End> e <C-Home> s");
    // The pair takes units 1 and 2. A caret moved by single units would stop at 2, between the
    // halves, and Delete there would leave half a character behind.
    QTest::newRow("across a surrogate pair")
        << QStringLiteral("a\U0001F600b\n") << 1
        << QStringLiteral("<Right> x <Left> <Left> <Del>");
    QTest::newRow("empty text") << QString() << 0 << QStringLiteral("<BS> <Del> ab <Ret> <BS>");
}

// The rows hold no expected text: the editor, given the same text, caret and script, supplies it.
void TstTextView::keysAsTheEditor()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, script);
    show(text);
    m_view->setCaret(caret);
    play(m_view.get(), script);

    QPlainTextEdit editor;
    // The same size for both, since Up, Down, Home and End depend on where lines wrap.
    editor.resize(m_view->size());
    editor.setPlainText(text);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // textCursor() returns a copy, so the new position counts once it is set back with
    // setTextCursor().
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(caret);
    editor.setTextCursor(cursor);
    play(&editor, script);

    // Not the editor's toPlainText(), which gives hard spaces as ordinary ones and could not equal
    // the store's text.
    QCOMPARE(m_store->text(), DocumentText(editor.document()));
    QCOMPARE(m_view->caret(), editor.textCursor().position());
    // Text and caret alone would not show a selection left standing or one made in the other
    // direction.
    QCOMPARE(m_view->anchor(), editor.textCursor().anchor());
}

void TstTextView::undoRedoKeys_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::newRow("typed word undone at once") << QStringLiteral("abc <C-Z>") << "x\n" << 0;
    // Before the undo the text is "abc\ndex\n". One undo takes "de" and leaves the caret at 4,
    // after the break; the next row's second undo takes the break too and leaves it at 3.
    QTest::newRow("line break its own step")
        << QStringLiteral("abc <Ret> de <C-Z>") << "abc\nx\n" << 4;
    QTest::newRow("two undos") << QStringLiteral("abc <Ret> de <C-Z> <C-Z>") << "abcx\n" << 3;
    QTest::newRow("undo, redo") << QStringLiteral("abc <Ret> de <C-Z> <C-Y>") << "abc\ndex\n" << 6;
    // Typing over a selection is one step: a single undo takes "q" away and brings "x" back.
    QTest::newRow("replaced selection undone")
        << QStringLiteral("<S-Right> q <C-Z>") << "x\n" << 1;
    QTest::newRow("backspace undone") << QStringLiteral("ab <BS> <C-Z>") << "abx\n" << 2;
    // After "a" the caret goes over "x" and back to 1, where "b" is typed. One undo removes both
    // letters, so moving away and returning does not split the run.
    QTest::newRow("a typed run goes on where it ended")
        << QStringLiteral("a <Right> <Left> b <C-Z>") << "x\n" << 0;
    QTest::newRow("nothing to undo") << QStringLiteral("<C-Z> <C-Y>") << "x\n" << 0;
}

void TstTextView::undoRedoKeys()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    show(QStringLiteral("x\n"));
    play(m_view.get(), script);
    QCOMPARE(m_store->text(), expected);
    QCOMPARE(m_view->caret(), caret);
    // The editor's undo steps are the same.
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("x\n"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The expected values were written by hand; playing the script on the editor proves that they
    // are also what Qt does.
    play(&editor, script);
    QCOMPARE(DocumentText(editor.document()), expected);
    QCOMPARE(editor.textCursor().position(), caret);
}

void TstTextView::clickAndDrag()
{
    show(QStringLiteral("prvý riadok\ndruhý riadok\ntretí\n"));
    // Finds the pixel of a text position by putting the caret there and reading its rectangle. The
    // caret is then put back to 0, so that a later click has to move it by itself. As this
    // disturbs caret and selection, both points are taken before the first click.
    const auto pointOf = [&](qsizetype position) {
        m_view->setCaret(position);
        const QRect caret = m_view->caretRect();
        m_view->setCaret(0);
        return caret.center() + QPoint(1, 0);
    };
    const QPoint second = pointOf(15);
    const QPoint third = pointOf(28);
    // Mouse events go to the viewport, whose coordinates the points are in, while keys go to the
    // view itself.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(m_view->caret(), 15);
    QCOMPARE(m_view->anchor(), 15);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, third);
    QCOMPARE(m_view->caret(), 28);
    QCOMPARE(m_view->anchor(), 15);
    // A drag selects from the press to the release.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseMove(m_view->viewport(), second);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, second);
    // The drag ran backwards, so the anchor stays at 28, behind the caret. "Z" then replaces units
    // 15 to 27, which joins "dru" of the second line with "tí" of the third.
    QCOMPARE(m_view->anchor(), 28);
    QCOMPARE(m_view->caret(), 15);
    QTest::keyClicks(m_view.get(), QStringLiteral("Z"));
    QCOMPARE(m_store->text(), QStringLiteral("prvý riadok\ndruZtí\n"));
    // Below the last line: the end of the text.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                      QPoint(5, m_view->viewport()->height() - 2));
    QCOMPARE(m_view->caret(), m_store->length());
}

void TstTextView::onlyLinesOnScreenLaidOut()
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("riadok %1\n").arg(i);
    show(text);
    // Paints at once rather than at the next turn of the event loop, so that the count read below
    // belongs to this state of the view.
    m_view->viewport()->repaint();
    const qsizetype shown = m_view->laidOutLines();
    QVERIFY(shown > 5);
    QVERIFY(shown < 40);
    // The break after "riadok 19999" opens an empty line numbered 20000, and the bar can bring
    // even that line to the top.
    QCOMPARE(m_view->verticalScrollBar()->maximum(), 20000);
    QTest::keyClick(m_view.get(), Qt::Key_PageDown);
    m_view->viewport()->repaint();
    // A page on, the caret on the same row of the screen.
    QVERIFY(m_view->firstLine() >= shown - 3);
    QCOMPARE(m_store->lineOf(m_view->caret()), m_view->firstLine());
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    m_view->viewport()->repaint();
    QCOMPARE(m_view->caret(), m_store->length());
    QVERIFY(m_view->firstLine() > 19960);
    // The last line, number 20000, is among those laid out: the first one plus their count must go
    // beyond it.
    QVERIFY(m_view->firstLine() + m_view->laidOutLines() > 20000);
    QVERIFY(m_view->laidOutLines() < 40);
    QTest::keyClicks(m_view.get(), QStringLiteral("koniec"));
    QVERIFY(m_store->text().endsWith(QStringLiteral("riadok 19999\nkoniec")));
    // The wheel scrolls by lines.
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ControlModifier);
    m_view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(m_view->firstLine(), 1);
    QCOMPARE(m_view->positionAt(QPoint(5, 5)), m_store->lineStart(1));
}

void TstTextView::wrappedLine()
{
    const QString words = QStringLiteral("slovo ").repeated(60) + QStringLiteral("\nďalší\n");
    show(words);
    m_view->setCaret(0);
    // The first line has 60 times 6, so 360 characters, and takes several rows.
    QTest::keyClick(m_view.get(), Qt::Key_End);
    // The end of the first row on screen, not of the line.
    QVERIFY(m_view->caret() > 10);
    QVERIFY(m_view->caret() < 300);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QCOMPARE(m_store->lineOf(m_view->caret()), 0);
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QCOMPARE(m_store->lineOf(m_view->caret()), 0);
    QVERIFY(m_view->caret() > 300);
}

void TstTextView::hardSpaceMarks()
{
    show(QStringLiteral("a\u00A0b c\n"));
    // Without focus, so that a blinking caret cannot make the two images differ.
    m_view->clearFocus();
    const QImage marked = m_view->viewport()->grab().toImage();
    m_view->setShowHardSpaces(false);
    const QImage plain = m_view->viewport()->grab().toImage();
    // Needed for the loop below, which would pass without a single check if the marks drew
    // nothing.
    QVERIFY(marked != plain);
    // The marks sit in the hard space's cell, between "a" and "b" only.
    m_view->setCaret(1);
    const QRect before = m_view->caretRect();
    m_view->setCaret(2);
    const QRect after = m_view->caretRect();
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != plain.pixel(x, y))
                // (a pixel either side for the lines' smoothing; the lower line may sit
                // just under the row, as the editor's marks do)
                QVERIFY2(x >= before.left() - 1 && x <= after.left() + 1 && y >= before.top()
                             && y <= before.bottom() + 3,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // A text without hard spaces looks the same either way.
    m_store->setText(u"a b c\n");
    // The old and the new text both have 6 units, so the change covers six for six.
    m_view->storeChanged({0, 6, 6});
    const QImage without = m_view->viewport()->grab().toImage();
    m_view->setShowHardSpaces(true);
    QCOMPARE(m_view->viewport()->grab().toImage(), without);
}

void TstTextView::keysWaitForTheLoad()
{
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "riadok " + QByteArray::number(i) + "\r\n";
    // The first piece is shown while the rest waits to be read.
    qsizetype loaded = m_store->loadPiece(bytes, 0);
    // The 20000 lines make 268,890 bytes. If one piece took them all, nothing would be left to
    // wait for and the test would prove nothing.
    QVERIFY(loaded < bytes.size());
    m_view->setWaiting(true);
    show(m_store->text());
    const QString firstPiece = m_store->text();
    m_view->setCaret(2);
    QTest::keyClicks(m_view.get(), QStringLiteral("ab"));
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QTest::keyClicks(m_view.get(), QStringLiteral("Z"));
    // Unlike the keys, the click is not carried out later: at the end the caret stands at the end
    // of the text, not where the click pointed.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(m_store->text(), firstPiece);
    QCOMPARE(m_view->caret(), 2);

    while (loaded < bytes.size())
        loaded = m_store->loadPiece(bytes, loaded);
    m_view->storeChanged({0, 0, m_store->length()});
    // Comes after the store is complete and the view knows of it. The waiting Ctrl+End has to
    // reach the end of the whole text, not of the first piece.
    m_view->setWaiting(false);
    // Typed at the caret, then at the end of the whole text, in the order typed.
    QString expected = TextFile::DecodeText(bytes).text;
    // Replays the keys by hand: "ab" at the caret 2, then Backspace at the end takes the last line
    // break and "Z" follows "riadok 19999".
    expected.insert(2, QStringLiteral("ab"));
    expected.chop(1);
    expected += u'Z';
    QCOMPARE(m_store->text(), expected);
    QCOMPARE(m_view->caret(), m_store->length());
    // Typing goes on as usual.
    QTest::keyClicks(m_view.get(), QStringLiteral("!"));
    QVERIFY(m_store->text().endsWith(QStringLiteral("riadok 19999Z!")));
}

void TstTextView::editedAndSaved_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("a line added at the end")
        << QByteArray("prv\xC3\xBD\r\ndruh\xC3\xBD\r\n")
        << QStringLiteral("<C-End> tret\u00ED <Ret>")
        << QByteArray("prv\xC3\xBD\r\ndruh\xC3\xBD\r\ntret\xC3\xAD\r\n");
    // Line breaks are saved as CR LF even when the file came with LF alone. The next row shows
    // that a missing last break is added on saving.
    QTest::newRow("a line joined, LF file")
        << QByteArray("a\nb\n") << QStringLiteral("<End> <Del>") << QByteArray("ab\r\n");
    QTest::newRow("typed into a file without the last break")
        << QByteArray("a\r\nb") << QStringLiteral("<Down> <End> c")
        << QByteArray("a\r\nbc\r\n");
    QTest::newRow("everything removed") << QByteArray("a\r\nb\r\n")
                                        << QStringLiteral("<S-C-End> <Del>") << QByteArray();
}

void TstTextView::editedAndSaved()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, script);
    QFETCH(QByteArray, saved);
    // Loads bytes instead of calling show(), which takes decoded text, so that the way from file
    // to text is covered as well.
    m_store->load(bytes);
    m_view->storeChanged({0, 0, m_store->length()});
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    play(m_view.get(), script);
    QCOMPARE(m_store->fileBytes(), saved);
    // What was saved reads back as the text that was edited.
    TextStore reloaded;
    reloaded.load(m_store->fileBytes());
    QCOMPARE(reloaded.text(), m_store->text());
    // Saving what was just read back must give the same bytes; otherwise a file would change with
    // each load and save.
    QCOMPARE(reloaded.fileBytes(), saved);
}

// Makes the QApplication that widgets need and runs the tests. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstTextView)
#include "tst_textview.moc"
