// The text store kept beside the editor's document: the same text after any edit the
// editor and the commands make, and a difference told where the two part.

#include "storage/ui/documentstore.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"

#include "tests/randomedits.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

class TestDocumentStore : public QObject
{
    Q_OBJECT

private slots:
    void followsEdits_data();
    void followsEdits();
    void followsKeys();
    void tellsWhereTheTextsPart_data();
    void tellsWhereTheTextsPart();
};

void TestDocumentStore::followsEdits_data()
{
    QTest::addColumn<bool>("withLayout");
    QTest::newRow("editor's document") << true;
    QTest::newRow("document without layout") << false;
}

// Whatever the edits (undo and redo of steps with pieces far apart, the whole text
// replaced), the store holds the document's text, line for line.
void TestDocumentStore::followsEdits()
{
    QFETCH(bool, withLayout);
    QPlainTextEdit editor;
    QTextDocument bare;
    QTextDocument *document = withLayout ? editor.document() : &bare;
    document->setPlainText(QStringLiteral(u"\u00A7\u00A0\u00A0\u00A01 Obsah\nprv\u00FD riadok\n"));
    NotebookDocument notebook(document);
    DocumentStore kept(document);
    connect(&notebook, &NotebookDocument::edited, this,
            [&kept](const NotebookEdit &edit) { kept.noteEdit(edit); });

    const QStringList pieces = {"a", QStringLiteral(u"\u00A0"), "\n", "dva\ntri", "",
                                QStringLiteral(u"\u017Eltý\u00A0kôň\n\n")};
    QRandomGenerator random(2718);
    for (int step = 0; step < 600; ++step) {
        RandomEdits::apply(document, random, pieces);
        QCOMPARE(kept.store().text(), DocumentText(document));
        QCOMPARE(kept.store().lineCount(), document->blockCount());
    }
}

// Typed letters, line breaks (a soft one too), deletions and their undo, as keys.
void TestDocumentStore::followsKeys()
{
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral(u"riadok\u00A0jeden\nkoniec"));
    NotebookDocument notebook(editor.document());
    DocumentStore kept(editor.document());
    connect(&notebook, &NotebookDocument::edited, this,
            [&kept](const NotebookEdit &edit) { qDebug() << edit.position << edit.removed << edit.added << edit.known; kept.noteEdit(edit); });

    QTextCursor cursor(editor.document());
    cursor.setPosition(3);
    editor.setTextCursor(cursor);
    QTest::keyClicks(&editor, "ab");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(kept.store().text(), QStringLiteral(u"riaab\n\ndok\u00A0jeden\nkoniec"));
    QTest::keyClick(&editor, Qt::Key_End);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QCOMPARE(kept.store().text(), QStringLiteral(u"riaab\n\ndok\u00A0jedekoniec"));
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(kept.store().text(), DocumentText(editor.document()));
    QCOMPARE(kept.difference(), QString());
}

void TestDocumentStore::tellsWhereTheTextsPart_data()
{
    QTest::addColumn<qsizetype>("wholeUnits");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("told");
    QTest::newRow("whole text read") << qsizetype(1 << 20) << "X"
                                     << "the texts part at 8: the store has \"a\ntri\n\", "
                                        "the document \"Xa\ntri\n\"";
    QTest::newRow("lines around the place") << qsizetype(0) << "X"
                                            << "the store holds 14 units, the document 15";
    QTest::newRow("same length, lines around the place")
        << qsizetype(0) << "X\b"
        << "the texts part at 8: the store has \"a\ntri\", the document \"X\ntri\"";
    QTest::newRow("a line more") << qsizetype(0) << "\n\b"
                                 << "the store holds 4 lines, the document 5";
}

// A store not told of an edit says where it parts from the document: "\b" in `edit`
// replaces the letter at the place instead of inserting before it.
void TestDocumentStore::tellsWhereTheTextsPart()
{
    QFETCH(qsizetype, wholeUnits);
    QFETCH(QString, edit);
    QFETCH(QString, told);
    QTextDocument document;
    document.setPlainText(QStringLiteral("jeden\ndva\ntri\n"));
    const DocumentStore kept(&document);
    QCOMPARE(kept.difference(8, wholeUnits), QString());

    QTextCursor cursor(&document);
    cursor.setPosition(8);
    if (edit.endsWith(u'\b')) {
        edit.chop(1);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        cursor.insertText(edit);
    } else {
        cursor.insertText(edit);
    }
    QCOMPARE(kept.difference(8, wholeUnits), told);
}

QTEST_MAIN(TestDocumentStore)
#include "tst_documentstore.moc"
