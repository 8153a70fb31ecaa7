/*
 * Checks that the text kept by a NotebookDocument equals the document's text as DocumentText()
 * reads it afresh. The tests edit only through the editor or its document and never tell the
 * notebook, so changes have to reach it by themselves. Each test takes the reference from text()
 * once and expects it to show all later edits.
 */
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"

#include "tests/randomedits.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

class TestEditorText : public QObject
{
    Q_OBJECT

private slots:
    void keepsHardSpacesAndBreaksLines();
    void followsEdits();
    void followsRandomEdits_data();
    void followsRandomEdits();
    void followsTyping();
};

void TestEditorText::keepsHardSpacesAndBreaksLines()
{
    QPlainTextEdit editor;
    const QString header = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0" "1 Obsah");
    editor.setPlainText(header + "\nriadok\n");
    // QPlainTextEdit::toPlainText() would turn the hard spaces into plain ones; here the three
    // after the section sign must survive.
    QCOMPARE(DocumentText(editor.document()), header + "\nriadok\n");

    // Shift+Enter makes a soft line break; the file knows only line breaks.
    editor.moveCursor(QTextCursor::End);
    // Qt stores this break as U+2028 inside one block, so both it and the ends of blocks have to
    // come out as "\n".
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(DocumentText(editor.document()), header + "\nriadok\n\n");
}

void TestEditorText::followsEdits()
{
    QPlainTextEdit editor;
    editor.setPlainText("abc");
    NotebookDocument notebook(editor.document());
    const EditorText &text = notebook.text();
    QCOMPARE(text.text(), QStringLiteral("abc"));
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(QStringLiteral(u"\u00A0d"));
    QCOMPARE(text.text(), QStringLiteral(u"abc\u00A0d"));
    editor.clear();
    QCOMPARE(text.text(), QString());
}

void TestEditorText::followsRandomEdits_data()
{
    QTest::addColumn<bool>("withLayout");
    QTest::newRow("editor's document") << true;
    QTest::newRow("document without layout") << false;
}

// Whatever the edits, and however many come between two reads, the kept text is the
// document's text read afresh.
void TestEditorText::followsRandomEdits()
{
    QFETCH(bool, withLayout);
    QPlainTextEdit editor;
    QTextDocument bare;
    QTextDocument *document = withLayout ? editor.document() : &bare;
    document->setPlainText(QStringLiteral(u"\u00A7\u00A0\u00A0\u00A01 Obsah\nprv\u00FD riadok\n"));
    // The notebook is declared after both documents, so it is destroyed before the one it follows.
    NotebookDocument notebook(document);
    const EditorText &text = notebook.text();

    const QStringList pieces = {"a", QStringLiteral(u"\u00A0"), "\n", "dva\ntri", "",
                                QStringLiteral(u"\u017Eltý\u00A0kôň\n\n")};
    // A fixed seed repeats the same edits on each run, so a failing step can be reproduced.
    QRandomGenerator random(4242);
    for (int step = 0; step < 600; ++step) {
        RandomEdits::apply(document, random, pieces);
        // Reading after about one step in three lets several edits pile up unread; the comparison
        // after the loop covers those behind the last read.
        if (random.bounded(3) == 0)
            QCOMPARE(text.text(), DocumentText(document));
    }
    QCOMPARE(text.text(), DocumentText(document));
}

void TestEditorText::followsTyping()
{
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral(u"riadok\nkoniec"));
    NotebookDocument notebook(editor.document());
    const EditorText &text = notebook.text();
    QCOMPARE(text.text(), QStringLiteral(u"riadok\nkoniec"));

    QTextCursor cursor(editor.document());
    // Position 3 splits "riadok" into "ria" and "dok", so the typed letters and Return give
    // "riaab", then "dok".
    cursor.setPosition(3);
    editor.setTextCursor(cursor);
    QTest::keyClicks(&editor, "ab");
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(text.text(), QStringLiteral(u"riaab\ndok\nkoniec"));
    // The first Backspace joins the lines again and the second takes the "b"; End then goes behind
    // "dok", where Delete removes the break before "koniec".
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_End);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QCOMPARE(text.text(), QStringLiteral(u"riaadokkoniec"));
    // How many keys one undo takes back is up to Qt, so the result is compared with the document
    // and not with a fixed string.
    editor.undo();
    QCOMPARE(text.text(), DocumentText(editor.document()));
}

QTEST_MAIN(TestEditorText)
#include "tst_editortext.moc"
