#include "storage/editortext.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

class TestEditorText : public QObject
{
    Q_OBJECT

private slots:
    void keepsHardSpacesAndBreaksLines();
    void followsEdits();
};

void TestEditorText::keepsHardSpacesAndBreaksLines()
{
    QPlainTextEdit editor;
    const QString header = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0" "1 Obsah");
    editor.setPlainText(header + "\nriadok\n");
    QCOMPARE(DocumentText(editor.document()), header + "\nriadok\n");

    // Shift+Enter makes a soft line break; the file knows only line breaks.
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(DocumentText(editor.document()), header + "\nriadok\n\n");
}

void TestEditorText::followsEdits()
{
    QPlainTextEdit editor;
    editor.setPlainText("abc");
    EditorText text(editor.document());
    QCOMPARE(text.text(), QStringLiteral("abc"));
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(QStringLiteral(u"\u00A0d"));
    QCOMPARE(text.text(), QStringLiteral(u"abc\u00A0d"));
    editor.clear();
    QCOMPARE(text.text(), QString());
}

QTEST_MAIN(TestEditorText)
#include "tst_editortext.moc"
